#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "battle/GateSource.h"

namespace hex::GateSources {

// Every *.gate file of `dir`, parsed, in name order; false and the first fault with its place.
bool ReadFolder(const std::filesystem::path& dir, std::vector<GateSource>& out, std::string* error);

// The grades and styles of the table sheets in `tablesDir` (content/tables), for the checks.
bool ReadContext(const std::filesystem::path& tablesDir, GateCheckContext& out, std::string* error);

// Reads and checks the sources of `dir` (with the tables' grades and styles when `tablesDir`
// is given) and writes the gate sheet to `out`, beside it first and then renamed; the same sheet
// again leaves the file untouched. A fault leaves `out` as it was.
bool BuildSheetFile(const std::filesystem::path& dir, const std::filesystem::path& tablesDir,
                    const std::filesystem::path& out, std::string* error);

}  // namespace hex::GateSources
