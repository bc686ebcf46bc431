/*
 * Turns digests and random bytes from OpenSSL into lower-case hex text, and throws when OpenSSL
 * reports a failure.
 */
#include "Credentials.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <stdexcept>
#include <vector>

namespace hex::backend {

namespace {

// Two digits per byte, high half first: 0xAF becomes "af", and a zero byte keeps both its digits
// as "00".
std::string Hex(const unsigned char* data, std::size_t n) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(n * 2);
    for (std::size_t k = 0; k < n; ++k) {
        out += kDigits[data[k] >> 4];
        out += kDigits[data[k] & 15];
    }
    return out;
}

}  // namespace

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    return Hex(digest, size);
}

// Gives two characters per byte, so 16 bytes make 32. `bytes` must not be negative, as the cast
// would turn it into a huge size.
std::string RandomHex(int bytes) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(bytes));
    if (RAND_bytes(buffer.data(), bytes) != 1) throw std::runtime_error("no random bytes");
    return Hex(buffer.data(), buffer.size());
}

}  // namespace hex::backend
