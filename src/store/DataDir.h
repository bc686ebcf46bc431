#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hex::DataDir {

// Takes "--data-dir DIR" or "--data-dir=DIR" out of a program's arguments. The folder to keep
// the store in: DIR when given, else KeyValueStore::DefaultFolder(). A flag without a value
// gives none and a message in *error.
std::optional<std::filesystem::path> FromArgs(std::vector<std::string>& args, std::string* error = nullptr);

}  // namespace hex::DataDir
