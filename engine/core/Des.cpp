/*
 * Encrypts and decrypts byte strings with nettle's DES in CBC mode. Each call builds its own key
 * schedule and keeps no state, and decrypting checks and strips the padding that encrypting added.
 */
#include "engine/core/Des.h"

#include <nettle/cbc.h>
#include <nettle/des.h>

#include <cstring>

namespace eng {

std::vector<uint8_t> DesCbcEncrypt(std::string_view plain, const uint8_t key[8], const uint8_t iv[8]) {
    des_ctx ctx;
    des_set_key(&ctx, key);  // weak or parity-broken keys still work: parity is ignored
    // At least one byte is added: 5 bytes of text get three 3s, and 8 bytes get a whole extra
    // block of 8s, so the last byte always tells the count.
    size_t pad = 8 - plain.size() % 8;
    std::vector<uint8_t> buf(plain.size() + pad);
    std::memcpy(buf.data(), plain.data(), plain.size());
    std::memset(buf.data() + plain.size(), static_cast<int>(pad), pad);
    uint8_t ivCopy[8];
    // nettle advances the iv buffer in place, so it works on a copy of the caller's const one.
    std::memcpy(ivCopy, iv, 8);
    std::vector<uint8_t> out(buf.size());
    cbc_encrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_encrypt), DES_BLOCK_SIZE, ivCopy, buf.size(), out.data(),
                buf.data());
    return out;
}

std::optional<std::string> DesCbcDecrypt(const std::vector<uint8_t>& cipher, const uint8_t key[8], const uint8_t iv[8]) {
    if (cipher.empty() || cipher.size() % 8 != 0) return std::nullopt;
    des_ctx ctx;
    des_set_key(&ctx, key);
    uint8_t ivCopy[8];
    std::memcpy(ivCopy, iv, 8);
    std::vector<uint8_t> out(cipher.size());
    cbc_decrypt(&ctx, reinterpret_cast<nettle_cipher_func*>(des_decrypt), DES_BLOCK_SIZE, ivCopy, cipher.size(),
                out.data(), cipher.data());
    uint8_t pad = out.back();
    // This range also keeps the subtraction below within the buffer, which holds at least 8 bytes
    // here.
    if (pad < 1 || pad > 8) return std::nullopt;
    for (size_t i = out.size() - pad; i < out.size(); ++i)
        if (out[i] != pad) return std::nullopt;
    return std::string(reinterpret_cast<const char*>(out.data()), out.size() - pad);
}

}  // namespace eng
