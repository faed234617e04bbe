#pragma once
#include <optional>
#include <string>
#include <string_view>

// The encodings a text can be turned into bytes with (and back).
enum class TextEncoding : int {
    Utf8 = 0,
    Ascii = 1,  // 7-bit only: any other character fails
};

// Standard Base64 (RFC 4648, with padding) of texts.
class Base64Util {
public:
    // The Base64 of the text's UTF-8 bytes.
    static std::string Encode(std::string_view text);
    // The Base64 of the text's bytes in `encoding`; the input unchanged when the text cannot be
    // encoded so (not valid UTF-8, or not 7-bit for Ascii).
    static std::string Encode(std::string_view text, TextEncoding encoding);

    // The decoded bytes as UTF-8 text (broken sequences become U+FFFD); nothing when the
    // input is not Base64. White space inside the input is skipped.
    static std::optional<std::string> Decode(std::string_view base64);
    // The decoded bytes read in `encoding`; nothing when the input is not Base64, the input
    // unchanged when the bytes are not valid in the encoding.
    static std::optional<std::string> Decode(std::string_view base64, TextEncoding encoding);
};
