#pragma once
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace hex::BoundedFile {

// Caps for what the programs read from files the user names: far above any real record, map
// text, set-up or script, and far below what would make a read take minutes or memory run out.
inline constexpr std::size_t MAX_TEXT_BYTES = 1 << 20;     // records, map texts, set-ups, scripts
inline constexpr std::size_t MAX_TABLES_BYTES = 16 << 20;  // the content table file and its sources

// The whole file when it is a regular file of at most `maxBytes` bytes; otherwise none and
// `error` says why (a device, a pipe or a folder is refused before anything is read).
std::optional<std::string> Read(const std::filesystem::path& file, std::size_t maxBytes, std::string* error);

// "1 MiB", "16 MiB": the cap as the help texts say it.
std::string Describe(std::size_t maxBytes);

}  // namespace hex::BoundedFile
