/*
 * Reads a whole file into memory under a byte cap, checking the file's kind and size before
 * opening it and the byte count again after reading.
 */
#include "store/BoundedFile.h"

#include <fstream>
#include <system_error>

namespace hex::BoundedFile {

std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes, std::string* error) {
    // Each refusal goes through here, so `error` is written only on failure and may be null.
    auto fail = [&](const std::string& why) -> std::optional<std::string> {
        if (error != nullptr) *error = why;
        return std::nullopt;
    };
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(file, ec);
    if (ec || !std::filesystem::exists(status)) return fail("cannot read " + file.string() + ": no such file");
    if (!std::filesystem::is_regular_file(status)) return fail(file.string() + " is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot read " + file.string());
    if (size > maxBytes) return fail(file.string() + " is larger than " + Describe(maxBytes));
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot read " + file.string());
    // The file may grow between the size check and the read: never take more than the cap.
    std::string out(maxBytes + 1, '\0');
    // The buffer is one byte longer than the cap, so filling it proves the file is too large.
    in.read(out.data(), static_cast<std::streamsize>(out.size()));
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got > maxBytes) return fail(file.string() + " is larger than " + Describe(maxBytes));
    // A file shorter than the buffer sets eof and fail, which is normal here; only bad() means a
    // real read error.
    if (in.bad()) return fail("cannot read " + file.string());
    out.resize(got);
    return out;
}

std::string Describe(std::size_t maxBytes) {
    // The largest exact unit wins: 1572864 gives "1536 KiB", 1500 gives "1500 bytes".
    if (maxBytes % (1 << 20) == 0) return std::to_string(maxBytes >> 20) + " MiB";
    if (maxBytes % (1 << 10) == 0) return std::to_string(maxBytes >> 10) + " KiB";
    return std::to_string(maxBytes) + " bytes";
}

}  // namespace hex::BoundedFile
