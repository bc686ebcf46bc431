// Seeds and reads the game's key-value store, for end-to-end runs and for looking at saves.
#include <iostream>

#include "Cli.h"
#include "CliInput.h"
#include "store/KeyValueStore.h"

namespace hex::cli {
namespace {

int RunStore(Args& args) {
    const std::string action = args.Next("action (keys, get, set, delete)");
    const std::optional<std::string> folder = args.Option("--data-dir");
    if (!folder || folder->empty()) throw UsageError("--data-dir DIR is required");
    std::string key, value;
    if (action == "get" || action == "set" || action == "delete") key = args.Next("KEY");
    if (action == "set") {
        const std::string source = args.Next("VALUE, @FILE or -");
        value = source == "-" ? ReadInput("-") : !source.empty() && source[0] == '@' ? ReadInput(source.substr(1)) : source;
    }
    args.Finish();
    if (action != "keys" && action != "get" && action != "set" && action != "delete")
        throw UsageError("unknown store action '" + action + "' (keys, get, set, delete)");
    std::string error;
    std::unique_ptr<KeyValueStore> store = KeyValueStore::Open(*folder, &error);
    if (!store) throw UsageError("--data-dir: " + error);
    if (action == "keys") {
        const auto keys = store->Keys();
        if (!keys) throw UsageError("the keys cannot be read (see the log)");
        for (const std::string& k : *keys) std::cout << k << "\n";
        return 0;
    }
    if (action == "get") {
        std::string stored;
        switch (store->TryGet(key, stored)) {
            case IKeyValueStore::ReadResult::Found: std::cout << stored << "\n"; return 0;
            case IKeyValueStore::ReadResult::Missing: std::cerr << "hexpanse-cli store: no key '" << key << "'\n"; return 1;
            case IKeyValueStore::ReadResult::Failed: throw UsageError("'" + key + "' cannot be read (see the log)");
        }
    }
    if (action == "set") {
        if (!store->Set(key, value)) throw UsageError("'" + key + "' cannot be stored (see the log)");
        return 0;
    }
    if (!store->Delete(key)) throw UsageError("'" + key + "' cannot be deleted (see the log)");
    return 0;
}

const RegisterCommand kStore("store",
                             "  store keys --data-dir DIR | store get KEY --data-dir DIR\n"
                             "  store set KEY VALUE|@FILE|- --data-dir DIR | store delete KEY --data-dir DIR\n"
                             "      The game's key-value store in DIR (created when missing): lists its keys in byte\n"
                             "      order, prints a value (exit 1 when the key is missing), stores a value (the\n"
                             "      argument, a file's bytes, or stdin), or deletes a key.",
                             RunStore);

}  // namespace
}  // namespace hex::cli
