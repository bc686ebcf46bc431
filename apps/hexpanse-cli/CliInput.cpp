#include "CliInput.h"

#include <fstream>
#include <iostream>

#include "Cli.h"

namespace hex::cli {
namespace {

std::string ReadAll(std::istream& in) {
    std::string out;
    char chunk[65536];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0) out.append(chunk, static_cast<std::size_t>(in.gcount()));
    return out;
}

}  // namespace

std::string ReadInput(const std::string& fileOrDash) {
    if (fileOrDash == "-") return ReadAll(std::cin);
    std::ifstream in(fileOrDash, std::ios::binary);
    if (!in) throw UsageError("cannot read " + fileOrDash);
    return ReadAll(in);
}

}  // namespace hex::cli
