// hexpanse-cli: the headless tool for battles, replays, maps and content tables.
#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>

#include "Cli.h"

namespace {

void PrintHelp() {
    std::cout << "hexpanse-cli: Hexpanse without a screen.\n\nUsage: hexpanse-cli COMMAND [ARGS]\n\nCommands:\n";
    auto commands = hex::cli::Commands();
    std::sort(commands.begin(), commands.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (const auto& c : commands) std::cout << c.usage << "\n";
    std::cout << "Files (FILE, @FILE, - for stdin) must be regular files of at most 1 MiB (records, map texts,\n"
                 "set-ups), or 16 MiB for content table files; anything else is refused.\n"
                 "Errors in arguments or input print one line on stderr and exit with code 2.\n"
                 "--version prints the version.\n";
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty() || args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        PrintHelp();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "hexpanse-cli " HEXPANSE_VERSION "\n";
        return 0;
    }
    const std::string name = args[0];
    args.erase(args.begin());
    for (const auto& c : hex::cli::Commands()) {
        if (c.name != name) continue;
        try {
            hex::cli::Args a(args);
            return c.run(a);
        } catch (const hex::cli::UsageError& e) {
            std::cerr << "hexpanse-cli " << name << ": " << e.what() << "\n";
            return 2;
        } catch (const std::exception& e) {
            std::cerr << "hexpanse-cli " << name << ": " << e.what() << "\n";
            return 2;
        }
    }
    std::cerr << "hexpanse-cli: unknown command '" << name << "' (see --help)\n";
    return 2;
}
