/*
 * Finds and loads the content tables for a command, with one routine behind both the strict and
 * the lenient entry point. They differ only when no --tables is given and the default file is
 * absent.
 */
#include "CliTables.h"

#include <system_error>

#include "CliInput.h"
#include "content/TableFile.h"
#include "store/Executable.h"

namespace hex::cli {
namespace {

bool Load(Args& args, bool required) {
    const std::optional<std::string> given = args.Option("--tables");
    const std::filesystem::path file = given ? std::filesystem::path(*given) : DefaultTablesFile(ExecutableDir());
    std::error_code ec;
    // The error code keeps exists from throwing; a path that cannot be examined counts as absent.
    if (!given && !required && !std::filesystem::exists(file, ec)) return false;
    std::string error;
    bool ok = false;
    const std::string log = CollectLog([&] { ok = LoadTablesFile(file, &error); });
    // Collected log lines are preferred over the loader's error text, and the hint appears only
    // when the default path was used.
    if (!ok) throw UsageError((log.empty() ? error : log) + (given ? "" : " (give --tables FILE)"));
    return true;
}

}  // namespace

void LoadTables(Args& args) { Load(args, true); }

bool LoadTablesIfPresent(Args& args) { return Load(args, false); }

}  // namespace hex::cli
