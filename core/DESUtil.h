#pragma once
#include <optional>
#include <string>
#include <string_view>

// Enciphers texts so that level files ship unreadable at a glance: DES-CBC with PKCS#7
// padding, the 8-byte key doubling as the IV, the cipher bytes written as upper-case hex.
// This only hides the files from casual reading; the key ships inside the game.
// The built-in key is the build setting BG_LEVEL_CIPHER_KEY; it is never logged.
class DESUtil {
public:
    // Hex text with the built-in key.
    static std::string Encrypt(std::string_view plain);
    // Hex text with the given key (its UTF-8 bytes must be 8); the empty text for a key of any
    // other length.
    static std::string Encrypt(std::string_view plain, std::string_view key);

    // The plain text, or nothing when the text is not hex, the padding is wrong (a wrong key, a
    // damaged file) or the key is not 8 bytes. Surrounding white space and a last odd
    // character are ignored.
    static std::optional<std::string> Decrypt(std::string_view hex);
    static std::optional<std::string> Decrypt(std::string_view hex, std::string_view key);
};
