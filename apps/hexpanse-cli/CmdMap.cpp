/*
 * Converts maps between their text form and JSON, in the direction named by the first argument.
 * Decoding goes through the plain parser, or with --check through the editor's paste check, and
 * both paths end in the same optional MapInfo and the same JSON output. Encoding parses JSON,
 * fills a MapInfo and writes its text. Input that cannot be converted ends in a UsageError.
 */
#include <iostream>
#include <nlohmann/json.hpp>

#include "Cli.h"
#include "CliInput.h"
#include "CliTables.h"
#include "battle/MapInfo.h"
#include "battle/MapInfoJson.h"
#include "battle/MapTextCheck.h"

namespace hex::cli {
namespace {

int RunMap(Args& args) {
    const std::string action = args.Next("action (decode, encode)");
    if (action == "decode") {
        const bool check = args.Flag("--check");
        if (check) LoadTables(args);  // the participants' styles are checked against the style table
        const std::string source = args.Next("TEXT or -");
        args.Finish();
        const std::string text = source == "-" ? ReadInput("-") : source;
        std::optional<MapInfo> info;
        if (check) {
            // The editor's paste check, so a shared text can be tried before anyone pastes it.
            std::string reason;
            // The check needs the style table, which is why the tables were loaded above. A
            // refusal comes back as an empty optional, with the explanation in reason.
            info = MapTextCheck::Read(text, reason);
            if (!info) throw UsageError("refused map text: " + reason);
        } else {
            // The parser gives no reason of its own to the caller, so what it logs is collected
            // for the error text.
            const std::string log = CollectLog([&] { info = GameHelper::ParseMapData(text); });
            if (!info) throw UsageError("not a map text: " + log);
        }
        // Names from other editors may hold bytes that are not UTF-8: show them replaced.
        std::cout << MapInfoJson::ToJson(*info).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (action == "encode") {
        const std::string source = args.Next("FILE or -");
        args.Finish();
        // The last argument turns off exceptions: bad JSON comes back as a discarded value, which
        // has to be tested before the object is used.
        const nlohmann::json object = nlohmann::json::parse(ReadInput(source), nullptr, false);
        if (object.is_discarded()) throw UsageError(source + ": not valid JSON");
        MapInfo info;
        std::string error;
        // Fields absent from the JSON keep the values of the freshly made MapInfo, so info must
        // start as a default one.
        if (!MapInfoJson::FromJson(object, info, &error)) throw UsageError(source + ": " + error);
        std::cout << info.ToText() << "\n";
        return 0;
    }
    throw UsageError("unknown map action '" + action + "' (decode, encode)");
}

const RegisterCommand kMap("map",
                           "  map decode [--check [--tables FILE]] TEXT|-\n"
                           "      Prints a map text form (the argument, or stdin for -) as JSON: every MapInfo field\n"
                           "      by its name, MapData as words, and Players. --check applies the editor's paste\n"
                           "      check first (sizes, cells, participants, styles of the content tables, names)\n"
                           "      and refuses the text with its reason on stderr (exit 2).\n"
                           "  map encode FILE|-\n"
                           "      Turns such JSON (fields left out keep their defaults) into the map text form.",
                           RunMap);

}  // namespace
}  // namespace hex::cli
