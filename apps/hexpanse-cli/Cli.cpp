/*
 * Holds the argument list that commands consume and the registry they are listed in. Option and
 * Flag remove what they find wherever it stands, while Next takes whatever is in front. A command
 * therefore reads its options first, then its positional arguments, and calls Finish last to
 * refuse leftovers.
 */
#include "Cli.h"

#include <algorithm>
#include <charconv>

namespace hex::cli {

int ParseInt(const std::string& text, const std::string& what) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text must be one number in int range: "12x" stops before the end, and "", "+5" and
    // " 5" do not parse.
    if (ec != std::errc() || ptr != end) throw UsageError(what + ": not an integer: '" + text + "'");
    return value;
}

std::optional<std::string> Args::Option(const std::string& name) {
    auto it = std::find(_args.begin(), _args.end(), name);
    if (it == _args.end()) return std::nullopt;
    if (it + 1 == _args.end()) throw UsageError(name + " needs a value");
    // The next argument is taken as the value even if it starts with dashes. Only the first
    // occurrence is removed; a repeated option stays in the list.
    std::string value = *(it + 1);
    _args.erase(it, it + 2);
    return value;
}

bool Args::Flag(const std::string& name) {
    auto it = std::find(_args.begin(), _args.end(), name);
    if (it == _args.end()) return false;
    _args.erase(it);
    return true;
}

int Args::IntOption(const std::string& name, int fallback) {
    auto v = Option(name);
    return v ? ParseInt(*v, name) : fallback;
}

std::string Args::Next(const std::string& what) {
    if (_args.empty()) throw UsageError("missing " + what);
    std::string v = _args.front();
    _args.erase(_args.begin());
    return v;
}

int Args::NextInt(const std::string& what) { return ParseInt(Next(what), what); }

void Args::Finish() const {
    if (!_args.empty()) throw UsageError("unexpected argument '" + _args.front() + "'");
}

std::vector<Command>& Commands() {
    // Created on first use, because RegisterCommand statics in other source files may run before
    // this file's own statics.
    static std::vector<Command> commands;
    return commands;
}

RegisterCommand::RegisterCommand(std::string name, std::string usage, std::function<int(Args&)> run) {
    Commands().push_back({std::move(name), std::move(usage), std::move(run)});
}

}  // namespace hex::cli
