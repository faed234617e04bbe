/*
 * Turns text into padded Base64 and back, with an encoding check around the raw byte conversion.
 * Encoding checks the text first and then packs three bytes into four characters; decoding unpacks
 * first and then checks or repairs the bytes. The UTF-8 check and the repair both advance by the
 * length that Utf8SequenceAt reports. No state is kept between calls.
 */
#include "core/Base64Util.h"

#include <cstdint>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The inverse of kAlphabet: capitals give 0..25, small letters 26..51, digits 52..61. Any other
// character, '=' included, gives -1.
int Sextet(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

// Length of the valid UTF-8 sequence at s[i], or 0 when it is broken (overlong forms,
// surrogates and values above U+10FFFF included).
size_t Utf8SequenceAt(std::string_view s, size_t i) {
    // Read as unsigned, because a plain char may be signed and bytes from 0x80 up would then turn
    // negative.
    auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
    uint8_t c = b(i);
    if (c < 0x80) return 1;
    size_t n;
    uint32_t cp;
    if ((c & 0xE0) == 0xC0) n = 2, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 3, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 4, cp = c & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    // For the bytes E2 82 AC the first leaves cp = 2 and n = 3; the next makes it 0x82 and the
    // last 0x20AC.
    for (size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (b(i + k) & 0x3F);
    }
    // The smallest value that needs n bytes, indexed by n. C0 80 decodes to 0, which is below
    // 0x80, so it is refused.
    static constexpr uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

bool IsValid(std::string_view s, TextEncoding encoding) {
    for (size_t i = 0; i < s.size();) {
        if (encoding == TextEncoding::Ascii) {
            if (static_cast<uint8_t>(s[i]) >= 0x80) return false;
            ++i;
            continue;
        }
        size_t n = Utf8SequenceAt(s, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::string RawEncode(std::string_view bytes) {
    std::string out;
    // Rounds up to whole groups: 4 bytes reserve (4 + 2) / 3 * 4 = 8 characters.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // "Hi" is 48 69, so v is 0x486900. Its sextets 18, 6 and 36 give "SGk", and the missing
        // third byte becomes '='.
        uint32_t v = static_cast<uint8_t>(bytes[i]) << 16;
        if (i + 1 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 1]) << 8;
        if (i + 2 < bytes.size()) v |= static_cast<uint8_t>(bytes[i + 2]);
        out.push_back(kAlphabet[v >> 18 & 63]);
        out.push_back(kAlphabet[v >> 12 & 63]);
        out.push_back(i + 1 < bytes.size() ? kAlphabet[v >> 6 & 63] : '=');
        out.push_back(i + 2 < bytes.size() ? kAlphabet[v & 63] : '=');
    }
    return out;
}

std::optional<std::string> RawDecode(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') clean.push_back(c);
    // Counted without white space. An empty input passes and decodes to an empty text.
    if (clean.size() % 4 != 0) return std::nullopt;
    // At most two '=' count as padding; a third one is left for Sextet to refuse.
    size_t pad = 0;
    while (pad < 2 && pad < clean.size() && clean[clean.size() - 1 - pad] == '=') ++pad;
    std::string out;
    out.reserve(clean.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    for (size_t i = 0; i < clean.size() - pad; ++i) {
        int v = Sextet(clean[i]);
        if (v < 0) return std::nullopt;  // also a '=' before the end
        // Old bits are never cleared: they shift out at the top, and the mask below picks the
        // newest whole byte. "SGk=" brings 18 bits, which yield two bytes, and the last 2 bits are
        // dropped.
        acc = acc << 6 | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<char>(acc >> bits & 0xFF));
        }
    }
    return out;
}

std::string ReplaceBroken(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        size_t n = Utf8SequenceAt(s, i);
        if (n == 0) {
            out += "\xEF\xBF\xBD";
            // Moves on by one byte only, so a valid character right after the broken byte
            // survives. A cut-off E2 82 therefore becomes two replacement characters.
            ++i;
        } else {
            out.append(s.substr(i, n));
            i += n;
        }
    }
    return out;
}

}  // namespace

std::string Base64Util::Encode(std::string_view text) { return Encode(text, TextEncoding::Utf8); }

std::string Base64Util::Encode(std::string_view text, TextEncoding encoding) {
    if (!IsValid(text, encoding)) return std::string(text);
    return RawEncode(text);
}

std::optional<std::string> Base64Util::Decode(std::string_view base64) {
    auto bytes = RawDecode(base64);
    if (!bytes) return std::nullopt;
    return ReplaceBroken(*bytes);
}

std::optional<std::string> Base64Util::Decode(std::string_view base64, TextEncoding encoding) {
    auto bytes = RawDecode(base64);
    if (!bytes) return std::nullopt;
    if (!IsValid(*bytes, encoding)) return std::string(base64);
    return bytes;
}
