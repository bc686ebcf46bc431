#include <filesystem>
#include <iostream>
#include <vector>
#include <nlohmann/json.hpp>

#include "Cli.h"
#include "CliInput.h"
#include "content/TableFile.h"
#include "content/TableSource.h"

namespace hex::cli {
namespace {

int RunTables(Args& args) {
    const std::string action = args.Next("action (build, dump)");
    if (action == "build") {
        const std::string out = args.Option("-o").value_or("");
        std::vector<std::filesystem::path> replacements;
        while (const auto with = args.Option("--with")) replacements.emplace_back(*with);
        const std::string source = args.Next("DIR (or one JSON file)");
        args.Finish();
        if (out.empty()) throw UsageError("-o FILE is required");
        std::string error;
        if (!BuildTablesFile(source, out, &error, replacements)) throw UsageError(error);
        return 0;
    }
    if (action == "dump") {
        const std::string source = args.Next("FILE or -");
        args.Finish();
        const std::string data = ReadInput(source);
        std::string error;
        const auto json = TableSource::Decompile(Bytes(data.begin(), data.end()), &error);
        if (!json) throw UsageError(source + ": " + error);
        std::cout << json->dump(1) << "\n";
        return 0;
    }
    throw UsageError("unknown tables action '" + action + "' (build, dump)");
}

const RegisterCommand kTables("tables",
                              "  tables build DIR -o FILE [--with SHEET.json ...]\n"
                              "      Compiles the sheet files DIR/*.json (or one JSON file: a sheet, or a dump) into the\n"
                              "      content table file FILE (AllTables.bytes). Each --with file stands in for DIR's file\n"
                              "      of the same name (the gate sheet built by gates build).\n"
                              "  tables dump FILE|-\n"
                              "      Prints a content table file as JSON: {\"sheets\": [...]}, every field of every row;\n"
                              "      tables build reads it back.",
                              RunTables);

}  // namespace
}  // namespace hex::cli
