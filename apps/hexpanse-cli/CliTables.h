#pragma once
#include "Cli.h"

namespace hex::cli {

// Loads the content tables for a command: "--tables FILE" when given, else the built
// AllTables.bytes found from the executable (build tree content/AllTables.bytes).
// UsageError when the file is missing or damaged.
void LoadTables(Args& args);

}  // namespace hex::cli
