#pragma once
#include <optional>

#include "base/Bytes.h"

namespace hex::Zlib {

// A complete zlib stream (RFC 1950) at the given level (the map text form uses 9).
Bytes Compress(const Bytes& data, int level = 9);

// Inflates one whole zlib stream. A damaged, truncated or over-long stream gives none.
// maxOutput guards against inflation bombs from pasted text.
std::optional<Bytes> Inflate(const Bytes& stream, std::size_t maxOutput = 64u << 20);

}  // namespace hex::Zlib
