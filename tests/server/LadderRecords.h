#pragma once
// Real ladder records, played by hexpanse-cli, for the backend's tests and its benchmarks. Header
// only and on nothing but the standard library and JSON, so the load programs take it as it is.
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace hex::test {

// hexpanse-cli in the build tree `build`.
inline std::string CliIn(const std::filesystem::path& build) {
    return (build / "apps" / "hexpanse-cli" / "hexpanse-cli").string();
}

// What `command` writes to its standard output; empty when it cannot be started.
inline std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[8192];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

// The record of a ladder battle on `map` (`size`, `grade`) that the CLI's random person plays
// with `seed`; empty when the CLI gave none.
inline std::string LadderRecord(const std::string& cli, int map, int size, int grade, int seed) {
    const std::string command = cli + " ladder --map " + std::to_string(map) + " --size " + std::to_string(size) +
                                " --grade " + std::to_string(grade) + " --human-seed " + std::to_string(seed) +
                                " --seed " + std::to_string(seed) + " --record 2>/dev/null";
    const nlohmann::json state = nlohmann::json::parse(CommandOutput(command), nullptr, false);
    if (!state.is_object() || !state.contains("record") || !state["record"].is_string()) return {};
    return state["record"].get<std::string>();
}

}  // namespace hex::test
