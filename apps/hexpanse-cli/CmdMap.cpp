#include <iostream>
#include <nlohmann/json.hpp>

#include "Cli.h"
#include "CliInput.h"
#include "battle/MapInfo.h"
#include "battle/MapInfoJson.h"

namespace hex::cli {
namespace {

int RunMap(Args& args) {
    const std::string action = args.Next("action (decode, encode)");
    if (action == "decode") {
        const std::string source = args.Next("TEXT or -");
        args.Finish();
        const std::string text = source == "-" ? ReadInput("-") : source;
        std::optional<MapInfo> info;
        const std::string log = CollectLog([&] { info = GameHelper::ParseMapData(text); });
        if (!info) throw UsageError("not a map text: " + log);
        // Names from other editors may hold bytes that are not UTF-8: show them replaced.
        std::cout << MapInfoJson::ToJson(*info).dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
        return 0;
    }
    if (action == "encode") {
        const std::string source = args.Next("FILE or -");
        args.Finish();
        const nlohmann::json object = nlohmann::json::parse(ReadInput(source), nullptr, false);
        if (object.is_discarded()) throw UsageError(source + ": not valid JSON");
        MapInfo info;
        std::string error;
        if (!MapInfoJson::FromJson(object, info, &error)) throw UsageError(source + ": " + error);
        std::cout << info.ToText() << "\n";
        return 0;
    }
    throw UsageError("unknown map action '" + action + "' (decode, encode)");
}

const RegisterCommand kMap("map",
                           "  map decode TEXT|-\n"
                           "      Prints a map text form (the argument, or stdin for -) as JSON: every MapInfo field\n"
                           "      by its name, MapData as words, and Players.\n"
                           "  map encode FILE|-\n"
                           "      Turns such JSON (fields left out keep their defaults) into the map text form.",
                           RunMap);

}  // namespace
}  // namespace hex::cli
