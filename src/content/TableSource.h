#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "base/Bytes.h"

namespace hex::TableSource {

// The readable form of the content table file. One sheet is
//   {"sheet": "TileStyleTableData", "grouped": false, "rows": [{"Entry": 1001, "Image": "...", ...}]}
// with each row's fields by their property names. Fields left out take 0 / false / "" / [];
// a localization row may leave out its Entry (its position, counted from 1). A whole file is
//   {"sheets": [sheet, ...]}.

// Appends one sheet to the file bytes; false (and a message naming the row and field) on a
// name that is not a sheet, an unknown field, or a value of the wrong type or range.
bool CompileSheet(const nlohmann::json& sheet, ByteWriter& out, std::string* error);

// A folder of sheet files (*.json, in name order) or one file holding a sheet or a whole dump.
// Each of `replacements` stands in for the folder's file of the same name (a sheet built from
// other sources, such as the gate sheet); one with no namesake is added.
std::optional<Bytes> CompilePath(const std::filesystem::path& path, std::string* error,
                                 const std::vector<std::filesystem::path>& replacements = {});

// The whole file as {"sheets": [...]}, every field of every row written out; none when the
// bytes do not read as a table file.
std::optional<nlohmann::ordered_json> Decompile(const Bytes& bytes, std::string* error);

}  // namespace hex::TableSource
