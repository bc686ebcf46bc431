// Storing the current record after an instruction (body bytes, Base64, store) against only
// writing the body bytes, for records of a few thousand instructions, in the same run.
#include <benchmark/benchmark.h>

#include "base/Storage.h"
#include "records/Recorder.h"

namespace {

using namespace hex;

Record LongRecord(int instrs) {
    Record r;
    r.Mode = BattleMode::Tournament;
    for (int i = 0; i < instrs / 20; ++i) r.Sections.push_back({i * 10, i * 3, i});
    for (int i = 0; i < instrs; ++i)
        r.Instrs.emplace_back(Instr::CODE_EXPAND, 1, static_cast<std::uint16_t>(i % 900), static_cast<std::uint16_t>(i % 901));
    return r;
}

void BM_Baseline_SerializeBody(benchmark::State& state) {
    const Record r = LongRecord(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(Recorder::SerializeRecordBody(r));
}
BENCHMARK(BM_Baseline_SerializeBody)->Arg(500)->Arg(3000);

void BM_AddInstrAndStore(benchmark::State& state) {
    Storage::Install(nullptr);
    Recorder& recorder = Recorder::Instance();
    recorder.Insert(LongRecord(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        recorder.AddInstr(Instr(Instr::CODE_GROWUP_END, 1, 0, 0));
        state.PauseTiming();
        recorder.TheRecord().Instrs.pop_back();
        state.ResumeTiming();
    }
    recorder.Reset();
    Storage::Install(nullptr);
}
BENCHMARK(BM_AddInstrAndStore)->Arg(500)->Arg(3000);

}  // namespace
