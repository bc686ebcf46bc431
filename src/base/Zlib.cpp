/*
 * Compresses a buffer in one call, and inflates chunk by chunk because the output size is not
 * known beforehand.
 */
#include "base/Zlib.h"

#include <zlib.h>

namespace hex::Zlib {

Bytes Compress(const Bytes& data, int level) {
    // The worst-case size, so the buffer cannot be too small; compress2 then puts the real length
    // into size.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    Bytes out(size);
    int rc = compress2(out.data(), &size, data.data(), static_cast<uLong>(data.size()), level);
    if (rc != Z_OK) return {};
    out.resize(size);
    return out;
}

std::optional<Bytes> Inflate(const Bytes& stream, std::size_t maxOutput) {
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK) return std::nullopt;
    zs.next_in = const_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(stream.size());

    Bytes out;
    std::uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = chunk;
        zs.avail_out = sizeof chunk;
        rc = inflate(&zs, Z_NO_FLUSH);
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), chunk, chunk + (sizeof chunk - zs.avail_out));
        // Tested after each chunk, so the output passes the limit by at most one chunk before the
        // call gives up.
        if (out.size() > maxOutput) {
            rc = Z_MEM_ERROR;
            break;
        }
        if (rc == Z_OK && zs.avail_in == 0 && zs.avail_out != 0) {
            rc = Z_BUF_ERROR;  // input ended before the stream did
            break;
        }
    }
    // Input left over after the end of the stream makes the whole text invalid.
    const bool trailing = zs.avail_in != 0;
    inflateEnd(&zs);
    if (rc != Z_STREAM_END || trailing) return std::nullopt;
    return out;
}

}  // namespace hex::Zlib
