#pragma once
#include <string>

#include "content/ITableData.h"

namespace hex::TableCheck {

// What each value of a content row may be, for the rows whose values reach the rules'
// arithmetic, an index or a loop (grades, sizes, ladder maps, gates, styles, achievements).
// A table file with a row outside them is damaged: the battles it would set up cannot be played.
bool CheckRow(const ITableData& row, std::string* why);

}  // namespace hex::TableCheck
