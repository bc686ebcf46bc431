#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hex {

// Reads a built AllTables.bytes into TableDataManager. False (with the reason in *error and a
// log line) when the file cannot be read or is damaged; the sheets read before the damage stay.
bool LoadTablesFile(const std::filesystem::path& file, std::string* error = nullptr);

// Compiles the sheet files of `source` (a folder of *.json, or one JSON file) into the table
// file `out`, and reads the result back as the game will: a repeated entry or text key fails
// the build, not the game. Writes beside `out` and renames, so a failed build never leaves half
// a file. Each of `replacements` stands in for the source's sheet file of the same name (the
// gate sheet built from the campaign's sources). False with the reason in *error.
bool BuildTablesFile(const std::filesystem::path& source, const std::filesystem::path& out, std::string* error,
                     const std::vector<std::filesystem::path>& replacements = {});

// Where the programs look for the table file when no --tables FILE is given: content/AllTables.bytes
// in the build tree, searched from the executable's folder upwards (build/<preset>/apps/<tool>/ ->
// build/<preset>/content/), then share/hexpanse/AllTables.bytes beside an installed bin/ folder.
// Gives the first candidate when none exists, so the error names a sensible path.
std::filesystem::path DefaultTablesFile(const std::filesystem::path& executableDir);

}  // namespace hex
