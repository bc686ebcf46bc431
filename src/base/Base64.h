#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "base/Bytes.h"

namespace hex::Base64 {

// Standard alphabet (RFC 4648), "=" padding, no line breaks.
std::string Encode(const std::uint8_t* data, std::size_t size);
inline std::string Encode(const Bytes& bytes) { return Encode(bytes.data(), bytes.size()); }

// Rejects characters outside the alphabet, a length that is not a multiple of four,
// misplaced padding and non-zero bits hidden in the padding.
std::optional<Bytes> Decode(std::string_view text);

}  // namespace hex::Base64
