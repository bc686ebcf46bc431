#include "CliTables.h"

#include "CliInput.h"
#include "content/TableFile.h"
#include "store/Executable.h"

namespace hex::cli {

void LoadTables(Args& args) {
    const std::optional<std::string> given = args.Option("--tables");
    const std::filesystem::path file = given ? std::filesystem::path(*given) : DefaultTablesFile(ExecutableDir());
    std::string error;
    bool ok = false;
    const std::string log = CollectLog([&] { ok = LoadTablesFile(file, &error); });
    if (!ok) throw UsageError(log + (given ? "" : " (give --tables FILE)"));
}

}  // namespace hex::cli
