/*
 * Plays headless battles, converts records to and from text and connects a run to its data folder.
 * PlayOut leaves the moves to the battle library and turns the moments it collected into trace
 * rows, with HashText writing the digests. It does not check its own limits, so CheckPlayLimits
 * has to be called before it. What OpenDataDir installs is shared by the whole process.
 */
#include "BattleDrive.h"

#include <cinttypes>
#include <cstdio>
#include <memory>
#include <vector>

#include "CliInput.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/BattleDrive.h"
#include "base/Storage.h"
#include "records/Recorder.h"
#include "store/AnalyticsFile.h"
#include "store/KeyValueStore.h"

namespace hex::cli {

void CheckPlayLimits(int maxRounds, int humanSeed) {
    if (maxRounds < 1) throw UsageError("--max-rounds must be at least 1");
    if (humanSeed < 0) throw UsageError("--human-seed must not be negative");
}

bool PlayOut(Battle& battle, int humanSeed, int maxRounds, nlohmann::ordered_json* trace) {
    std::vector<BattleDrive::Moment> moments;
    const bool ended = BattleDrive::PlayAtRandom(battle, humanSeed, maxRounds, trace != nullptr ? &moments : nullptr);
    // A number and a text in braces become a two-element JSON array, so each moment adds one row.
    if (trace != nullptr)
        for (const BattleDrive::Moment& m : moments) trace->push_back({m.instrs, HashText(m.digest)});
    return ended;
}

Record ReadRecordArg(const std::string& value) {
    // A lone "@" names no file and is decoded as record text.
    std::string text = value.size() > 1 && value[0] == '@' ? ReadInput(value.substr(1)) : value;
    // A file written by a shell or an editor ends with a line break.
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    std::string error;
    std::optional<Record> record = Recorder::DecodeRecord(text, &error);
    if (!record) throw UsageError("--record: " + error);
    return std::move(*record);
}

bool OpenDataDir(Args& args) {
    // Storage and Analytics are handed raw pointers, so the owners are static and outlive this
    // call.
    static std::unique_ptr<KeyValueStore> store;
    static std::unique_ptr<AnalyticsFile> analytics;
    const std::optional<std::string> folder = args.Option("--data-dir");
    if (!folder) return false;
    if (folder->empty()) throw UsageError("--data-dir needs a folder");
    std::string error;
    store = KeyValueStore::Open(*folder, &error);
    if (!store) throw UsageError("--data-dir: " + error);
    Storage::Install(store.get());
    analytics = std::make_unique<AnalyticsFile>(*folder);
    Analytics::Install(analytics.get());
    return true;
}

std::string HashText(std::uint64_t digest) {
    // Sixteen hex digits and the closing null: 255 gives 00000000000000ff.
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, digest);
    return hash;
}

std::string HashText(const BattleCore& core) { return HashText(core.StateDigest()); }

std::string CurrentRecordText(Battle& battle) { return Recorder::EncodeRecord(battle.TheRecorder().TheRecord()); }

}  // namespace hex::cli
