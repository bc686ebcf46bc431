// Records verified per second on one core: the backend's replay (Verifier::Replay, a battle of
// its own per record) over 200 real ladder records of the five maps and sizes 1-6, beside the
// baseline `hexpanse-cli replay` of the same records, one process each, in the same run.
// Counter records_per_s. Run: build/release/bench/hexserver_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "Verifier.h"
#include "base/Log.h"
#include "content/TableFile.h"

namespace {

constexpr int RECORDS = 200;

std::filesystem::path BuildDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

std::string Cli() { return (BuildDir() / "apps" / "hexpanse-cli" / "hexpanse-cli").string(); }

std::string Run(const std::string& command) {
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[8192];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    return out;
}

struct Sample {
    std::string board;
    std::string record;
    std::filesystem::path file;  // the record for the CLI
};

// Played once by the CLI (its random person on seat 1), kept in a scratch folder.
const std::vector<Sample>& Samples() {
    static std::vector<Sample> samples = [] {
        std::vector<Sample> out;
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / "hexpanse-verify-bench";
        std::filesystem::create_directories(dir);
        for (int k = 0; k < RECORDS; ++k) {
            const int map = 1001 + k % 5, size = 1 + (k / 5) % 6;
            const std::string command = Cli() + " ladder --map " + std::to_string(map) + " --size " +
                                        std::to_string(size) + " --grade " + std::to_string(1 + k % 3) +
                                        " --human-seed " + std::to_string(k + 1) + " --seed " + std::to_string(k + 1) +
                                        " --record 2>/dev/null";
            const nlohmann::json state = nlohmann::json::parse(Run(command), nullptr, false);
            if (!state.is_object() || !state.contains("record")) continue;
            Sample s{"LADDER" + std::to_string(map), state["record"].get<std::string>(), dir / (std::to_string(k) + ".b64")};
            std::ofstream(s.file) << s.record;
            out.push_back(std::move(s));
        }
        return out;
    }();
    return samples;
}

bool Tables() {
    static const bool ready = hex::LoadTablesFile(BuildDir() / "content" / "AllTables.bytes");
    return ready;
}

void BM_VerifierReplay(benchmark::State& state) {
    const auto& samples = Samples();
    if (!Tables() || samples.size() != RECORDS) {
        state.SkipWithError("no tables or records (build hexpanse-cli and the content tables)");
        return;
    }
    hex::Log::SetSink([](hex::LogLevel, std::string_view) {});
    std::size_t k = 0;
    for (auto _ : state) {
        const Sample& s = samples[k++ % samples.size()];
        hex::backend::ReplayStore store;
        std::string why;
        benchmark::DoNotOptimize(hex::backend::Verifier::Replay(s.record, s.board, store, why));
    }
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_VerifierReplay)->Iterations(RECORDS)->Unit(benchmark::kMillisecond);

void BM_Baseline_CliReplay(benchmark::State& state) {
    const auto& samples = Samples();
    if (samples.size() != RECORDS) {
        state.SkipWithError("no records");
        return;
    }
    std::size_t k = 0;
    for (auto _ : state) {
        const Sample& s = samples[k++ % samples.size()];
        benchmark::DoNotOptimize(Run(Cli() + " replay --record @" + s.file.string() + " 2>/dev/null"));
    }
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Baseline_CliReplay)->Iterations(RECORDS)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
