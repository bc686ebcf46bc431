#pragma once
#include <filesystem>
#include <string>

namespace hex {

// The folder of the running program (from /proc/self/exe); the current folder when unknown.
std::filesystem::path ExecutableDir();

// A file or folder the game ships: beside the program (a build tree or an unpacked folder), else
// in the installed data folder (PREFIX/share/hexpanse beside PREFIX/bin). Relative to the program,
// so a package unpacked anywhere finds its own files. The path beside the program when neither is there.
std::filesystem::path ShippedPath(const std::string& name);

}  // namespace hex
