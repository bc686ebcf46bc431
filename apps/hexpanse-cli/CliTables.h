#pragma once
#include "Cli.h"

namespace hex::cli {

// Loads the content tables for a command: "--tables FILE" when given, else the built
// AllTables.bytes found from the executable (the build tree's content/AllTables.bytes, see
// DefaultTablesFile). UsageError when the file is missing or damaged.
void LoadTables(Args& args);

// The same, but without --tables a missing default file is no error: false, nothing loaded
// (commands that have built-in rows to fall back on). A damaged file is still an error.
bool LoadTablesIfPresent(Args& args);

}  // namespace hex::cli
