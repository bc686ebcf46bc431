#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace hex::cli {

// Bad arguments or input: main prints the message on one line of stderr and exits 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The arguments of one command, consumed as they are read.
class Args {
public:
    explicit Args(std::vector<std::string> args) : _args(std::move(args)) {}

    // Removes "--name VALUE" and returns VALUE; none when the flag is absent.
    std::optional<std::string> Option(const std::string& name);
    // Removes "--name" and returns whether it was there.
    bool Flag(const std::string& name);
    int IntOption(const std::string& name, int fallback);
    // Removes and returns the next positional argument.
    std::string Next(const std::string& what);
    int NextInt(const std::string& what);
    bool Empty() const { return _args.empty(); }
    // Fails on anything left over (a mistyped flag must not be ignored silently).
    void Finish() const;

private:
    std::vector<std::string> _args;
};

int ParseInt(const std::string& text, const std::string& what);

struct Command {
    std::string name;
    std::string usage;  // lines for --help
    std::function<int(Args&)> run;
};

std::vector<Command>& Commands();

// Each command file registers itself with one static of this type.
struct RegisterCommand {
    RegisterCommand(std::string name, std::string usage, std::function<int(Args&)> run);
};

}  // namespace hex::cli
