// Records stored under a board's key are replayed off the I/O threads; only a won ladder battle
// on that board's map, with the score it claims, marks the entry.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <thread>

#include "BackendKit.h"
#include "Verifier.h"
#include "base/Log.h"
#include "content/TableFile.h"
#include "store/Executable.h"

namespace hex::test {
namespace {

using nlohmann::json;

// A ladder battle on map 1001 played by the CLI's random person (who loses it).
std::string LostLadderRecord() {
    const std::string cli = std::string(HEX_BINARY_DIR) + "/apps/hexpanse-cli/hexpanse-cli";
    const std::string command = cli + " ladder --map 1001 --size 1 --grade 1 --human-seed 1 --seed 1 --record";
    std::string out;
    if (FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n = 0;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        pclose(p);
    }
    const json state = json::parse(out, nullptr, false);
    return state.is_object() && state.contains("record") ? state["record"].get<std::string>() : std::string();
}

struct VerifierTest : ::testing::TestWithParam<StoreKind> {
    BackendHarness h{{}, GetParam()};
    HttpClient c{h.Port()};
    backend::Verifier verifier{*h.service, DefaultTablesFile(std::filesystem::path(HEX_BINARY_DIR) / "tests")};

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
