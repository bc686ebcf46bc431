// Records stored under a board's key are replayed off the I/O threads; only a won ladder battle
// on that board's map, with the score it claims, marks the entry.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "BackendKit.h"
#include "LadderRecords.h"
#include "Verifier.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "content/TableFile.h"
#include "store/Executable.h"

namespace hex::test {
namespace {

// A ladder battle played by the CLI's random person (who loses it).
std::string LostLadderRecord(int map = 1001, int size = 1, int seed = 1) {
    return LadderRecord(CliIn(HEX_BINARY_DIR), map, size, 1, seed);
}

struct VerifierTest : ::testing::TestWithParam<StoreKind> {
    BackendHarness h{{}, GetParam()};
    HttpClient c{h.Port()};
    backend::Verifier verifier{*h.service, DefaultTablesFile(std::filesystem::path(HEX_BINARY_DIR) / "tests"), 3};

    void Settle() {
        for (int k = 0; k < 500 && verifier.Pending() > 0; ++k) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_EQ(verifier.Pending(), 0);
    }
};

TEST_P(VerifierTest, RecordsThatAreNoWonBattleOnTheBoardsMapMarkNothing) {
    const std::string lost = LostLadderRecord();
    ASSERT_FALSE(lost.empty()) << "hexpanse-cli gave no record";
    const auto [a, ta] = h.Login("device-verifier-0001ANDROID");
    LogCapture log;
    const struct {
        const char* board;
        std::string text;
        const char* why;
    } cases[] = {
        {"LADDER1001", lost, "not a win"},
        {"LADDER1002", lost, "a battle on another map"},
        {"LADDER1001", "not base64 at all", ""},
        {"LADDER1001", lost.substr(0, lost.size() / 2), ""},
    };
    for (const auto& k : cases) {
        ASSERT_EQ(c.Post("/v1/statistics/update", {{"statistics", {{{"name", k.board}, {"value", 10}}}}}, ta).status, 200);
        ASSERT_EQ(c.Post("/v1/user-data/update", {{"data", {{k.board, k.text}}}, {"permission", "public"}}, ta).status, 200);
        Settle();
        EXPECT_TRUE(log.Contains(LogLevel::Info, "is not verified: " + std::string(k.why)))
            << k.board << " " << k.why << ": " << (log.Lines().empty() ? "" : log.Lines().back().text);
        const Reply top = c.Post("/v1/leaderboard/top", {{"name", k.board}}, ta);
        EXPECT_FALSE(top.body["entries"][0]["verified"].get<bool>());
        // The data is stored as sent all the same.
        EXPECT_EQ(c.Post("/v1/user-data/get", {{"keys", {k.board}}}, ta).body["data"][k.board]["value"], k.text);
    }
    // Keys that name no board are never replayed.
    ASSERT_EQ(c.Post("/v1/user-data/update", {{"data", {{"Notes", lost}}}}, ta).status, 200);
    EXPECT_EQ(verifier.Pending(), 0);
}

// Counts every use of the process-wide store: replays must keep off it.
class SpyStore final : public IKeyValueStore {
public:
    bool Has(const std::string&) const override { return ++uses, false; }
    std::optional<std::string> Get(const std::string&) const override { return ++uses, std::nullopt; }
    bool Set(const std::string&, const std::string&) override { return ++uses, true; }
    bool Delete(const std::string&) override { return ++uses, true; }
    mutable std::atomic<int> uses{0};
};

TEST_P(VerifierTest, ReplaysOnSeveralWorkersShareNothingAndNeverWrite) {
    std::vector<std::pair<std::string, std::string>> records;  // board, record
    for (int k = 0; k < 6; ++k) {
        const int map = 1001 + k % 5;
        records.emplace_back("LADDER" + std::to_string(map), LostLadderRecord(map, 1 + k % 3, k + 2));
        ASSERT_FALSE(records.back().second.empty());
    }
    // Alone, one after another: the digest each replay ends on.
    std::vector<std::uint64_t> alone;
    for (const auto& [board, record] : records) {
        backend::ReplayStore store;
        std::string why;
        std::uint64_t digest = 0;
        backend::Verifier::Replay(record, board, store, why, &digest);
        alone.push_back(digest);
    }
    // All at once on threads of their own: the same digests.
    std::vector<std::uint64_t> together(records.size());
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < records.size(); ++k) {
        threads.emplace_back([&, k] {
            backend::ReplayStore store;
            std::string why;
            backend::Verifier::Replay(records[k].second, records[k].first, store, why, &together[k]);
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(together, alone);

    // Uploaded at once, the workers replay them all, and neither they nor the process-wide
    // store see a write.
    SpyStore spy;
    Storage::Install(&spy);
    LogCapture log;
    std::vector<std::pair<std::string, std::string>> players;
    for (std::size_t k = 0; k < records.size(); ++k) players.push_back(h.Login("device-verifier-1" + std::to_string(k) + "00ANDROID"));
    threads.clear();
    for (std::size_t k = 0; k < records.size(); ++k) {
        threads.emplace_back([&, k] {
            HttpClient own(h.Port());
            own.Post("/v1/user-data/update", {{"data", {{records[k].first, records[k].second}}}, {"permission", "public"}},
                     players[k].second);
        });
    }
    for (auto& t : threads) t.join();
    Settle();
    Storage::Install(nullptr);
    int replayed = 0;
    for (const auto& line : log.Lines()) replayed += line.text.find("is not verified: not a win") != std::string::npos;
    EXPECT_EQ(replayed, static_cast<int>(records.size()));
    EXPECT_EQ(verifier.StoreWrites(), 0);
    EXPECT_EQ(spy.uses.load(), 0);
}

TEST_P(VerifierTest, AMarkBacksOnlyTheValueItWasMadeFor) {
    const auto [a, ta] = h.Login("device-verifier-0002ANDROID");
    ASSERT_EQ(c.Post("/v1/statistics/update", {{"statistics", {{{"name", "LADDER1003"}, {"value", 640}}}}}, ta).status, 200);
    h.service->Store().MarkVerified(a, "LADDER1003", h.service->VersionNow("hexpanse", "LADDER1003"), 640);
    EXPECT_TRUE(c.Post("/v1/leaderboard/top", {{"name", "LADDER1003"}}, ta).body["entries"][0]["verified"].get<bool>());
    ASSERT_EQ(c.Post("/v1/statistics/update", {{"statistics", {{{"name", "LADDER1003"}, {"value", 700}}}}}, ta).status, 200);
    EXPECT_FALSE(c.Post("/v1/leaderboard/top", {{"name", "LADDER1003"}}, ta).body["entries"][0]["verified"].get<bool>());
}

INSTANTIATE_TEST_SUITE_P(Store, VerifierTest, ::testing::ValuesIn(TestedStores()), StoreNamer());

}  // namespace
}  // namespace hex::test
