/*
 * Turns text into upper-case hex of its DES-CBC cipher bytes and back. The forms without a key
 * pass the built-in one to the forms with a key, which check its length before the cipher reads it
 * through a raw pointer.
 */
#include "core/DESUtil.h"

#include <cstdint>
#include <vector>

#include "BuildSettings.h"
#include "core/ZLog.h"
#include "engine/core/Des.h"

namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

std::string DESUtil::Encrypt(std::string_view plain) { return Encrypt(plain, eng::build::kLevelCipherKey); }

std::string DESUtil::Encrypt(std::string_view plain, std::string_view key) {
    if (key.size() != 8) {
        // The empty text is a distinct failure mark, since padding makes even an empty plain text
        // 8 cipher bytes, or 16 hex digits.
        ZLog::Error("DESUtil.Encrypt failed, the key is not 8 bytes");
        return {};
    }
    const auto* k = reinterpret_cast<const uint8_t*>(key.data());
    std::vector<uint8_t> cipher = eng::DesCbcEncrypt(plain, k, k);
    std::string hex;
    hex.reserve(cipher.size() * 2);
    for (uint8_t b : cipher) {
        hex.push_back(kHexDigits[b >> 4]);
        hex.push_back(kHexDigits[b & 15]);
    }
    return hex;
}

std::optional<std::string> DESUtil::Decrypt(std::string_view hex) { return Decrypt(hex, eng::build::kLevelCipherKey); }

std::optional<std::string> DESUtil::Decrypt(std::string_view hex, std::string_view key) {
    if (key.size() != 8) return std::nullopt;
    // Trimming must come before pairing, or one leading space would shift each pair by a digit.
    hex = Trim(hex);
    // Halving rounds down, which drops a last odd digit and keeps 2 * i + 1 in range.
    std::vector<uint8_t> cipher(hex.size() / 2);
    for (size_t i = 0; i < cipher.size(); ++i) {
        int hi = HexValue(hex[2 * i]);
        int lo = HexValue(hex[2 * i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // "4A" gives 4 << 4 | 10 = 74.
        cipher[i] = static_cast<uint8_t>(hi << 4 | lo);
    }
    const auto* k = reinterpret_cast<const uint8_t*>(key.data());
    return eng::DesCbcDecrypt(cipher, k, k);
}
