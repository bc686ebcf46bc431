// Records verified per second on one core: the backend's replay (Verifier::Replay, a battle of
// its own per record) over 200 real ladder records of the five maps and sizes 1-6, beside the
// baseline `hexpanse-cli replay` of the same records, one process each, in the same run.
// Counter records_per_s. Run: build/release/bench/hexserver_bench
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "LadderRecords.h"
#include "Verifier.h"
#include "base/Log.h"
#include "content/TableFile.h"

namespace {

constexpr int RECORDS = 200;

std::filesystem::path BuildDir() {
    std::error_code ec;
    return std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

std::string Cli() { return hex::test::CliIn(BuildDir()); }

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
            std::string record = hex::test::LadderRecord(Cli(), map, size, 1 + k % 3, k + 1);
            if (record.empty()) continue;
            Sample s{"LADDER" + std::to_string(map), std::move(record), dir / (std::to_string(k) + ".b64")};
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
        benchmark::DoNotOptimize(hex::test::CommandOutput(Cli() + " replay --record @" + s.file.string() + " 2>/dev/null"));
    }
    state.counters["records_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Baseline_CliReplay)->Iterations(RECORDS)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
