#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// DES-CBC with PKCS#7 padding. key and iv are 8 bytes each.
std::vector<uint8_t> DesCbcEncrypt(std::string_view plain, const uint8_t key[8], const uint8_t iv[8]);
// Nothing when the length is not a multiple of 8 or the padding is wrong (a wrong key, a damaged text).
std::optional<std::string> DesCbcDecrypt(const std::vector<uint8_t>& cipher, const uint8_t key[8], const uint8_t iv[8]);

}  // namespace eng
