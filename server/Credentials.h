#pragma once
#include <string>
#include <string_view>

namespace hex::backend {

// Lower-case hex of SHA-256 of the bytes.
std::string Sha256Hex(std::string_view bytes);
// `bytes` random bytes from OpenSSL's generator, as lower-case hex. Throws when it has no entropy.
std::string RandomHex(int bytes);
// The custom id is a credential: only this digest of title and id is ever stored.
inline std::string CustomIdHash(std::string_view titleId, std::string_view customId) {
    std::string s(titleId);
    s += '\n';
    s += customId;
    return Sha256Hex(s);
}

}  // namespace hex::backend
