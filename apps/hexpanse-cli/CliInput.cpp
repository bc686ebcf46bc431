#include "CliInput.h"

#include <iostream>

#include "Cli.h"
#include "store/BoundedFile.h"

namespace hex::cli {

std::string ReadInput(const std::string& fileOrDash, std::size_t maxBytes) {
    if (fileOrDash == "-") {
        // A pipe has no size to check first: read at most one byte past the cap.
        std::string out;
        char chunk[65536];
        while (out.size() <= maxBytes && (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0))
            out.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
        if (out.size() > maxBytes) throw UsageError("stdin holds more than " + BoundedFile::Describe(maxBytes));
        return out;
    }
    std::string error;
    std::optional<std::string> text = BoundedFile::Read(fileOrDash, maxBytes, &error);
    if (!text) throw UsageError(error);
    return std::move(*text);
}

}  // namespace hex::cli
