#pragma once
#include <filesystem>

namespace hex {

// The folder of the running program (from /proc/self/exe); the current folder when unknown.
std::filesystem::path ExecutableDir();

}  // namespace hex
