// The backend over loopback: real sockets, the server in process, a settable clock, on each store.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "BackendKit.h"
#include "Credentials.h"
#include "Periods.h"
#include "base/Log.h"

namespace hex::test {
namespace {

using nlohmann::json;
// Milliseconds, the unit of the harness clock and of the period functions; a day is 86400000.
constexpr std::int64_t HOUR = 3600000;
constexpr std::int64_t DAY = 24 * HOUR;

// Adding to 100000 keeps the number at six digits, so Id(1) is "device-100001ANDROID" and the
// small indexes used here all give ids of 20 characters, long enough for the login to accept.
std::string Id(int k) { return "device-" + std::to_string(100000 + k) + "ANDROID"; }

// Each test runs once per store kind, with a harness and client of its own. The harness has to be
// declared before the client, since members are initialised in that order and the client needs its
// port.
struct BackendApiTest : ::testing::TestWithParam<StoreKind> {
    BackendHarness h{{}, GetParam()};
    HttpClient c{h.Port()};

    // The innermost pairs form one object and the braces around it make a list of one. With one
    // brace level fewer the JSON library would build a plain object instead of the array the
    // endpoint takes.
    Reply Stat(const std::string& token, const std::string& name, std::int64_t value) {
        return c.Post("/v1/statistics/update", {{"statistics", {{{"name", name}, {"value", value}}}}}, token);
    }
    // The default of 100 is also the largest count the endpoint accepts; 101 is answered with 400.
    Reply Top(const std::string& token, const std::string& name, int count = 100) {
        return c.Post("/v1/leaderboard/top", {{"name", name}, {"count", count}}, token);
    }
    // No player is named in the request: the window is placed around the owner of the token.
    Reply Around(const std::string& token, const std::string& name, int count) {
        return c.Post("/v1/leaderboard/around", {{"name", name}, {"count", count}}, token);
    }
    // Keeps the order of the answer, so comparing the result checks the ranking as well as who is
    // on the board. Use it only on replies that carry entries.
    static std::vector<std::string> Players(const Reply& r) {
        std::vector<std::string> out;
        for (const auto& e : r.body["entries"]) out.push_back(e["playerId"]);
        return out;
    }
};

TEST_P(BackendApiTest, LoginTwiceWithOneIdIsOneAccountAndAnUnknownIdNeedsCreate) {
    const json body = {{"titleId", "hexpanse"}, {"customId", Id(1)}, {"createAccount", true}};
    const Reply first = c.Post("/v1/login", body);
    const Reply second = c.Post("/v1/login", body);
    ASSERT_EQ(first.status, 200) << first.body;
    EXPECT_EQ(first.body["playerId"], second.body["playerId"]);
    EXPECT_NE(first.body["sessionToken"], second.body["sessionToken"]);
    EXPECT_EQ(first.body["playerId"].get<std::string>().size(), 16u);
    EXPECT_EQ(first.body["sessionToken"].get<std::string>().size(), 64u);
    EXPECT_TRUE(first.body["newlyCreated"].get<bool>());
    EXPECT_FALSE(second.body["newlyCreated"].get<bool>());
    // A token lives 24 hours, so this value also fixes the harness's starting clock at noon UTC on
    // 24 December 2026.
    EXPECT_EQ(first.body["expiresAt"], "2026-12-25T12:00:00Z");

    // Id(2) has never logged in, so without createAccount it is not found. An unknown title gives
    // 404 even with createAccount, and a too short id gives 400.
    EXPECT_EQ(c.Post("/v1/login", {{"titleId", "hexpanse"}, {"customId", Id(2)}}).status, 404);
    EXPECT_EQ(c.Post("/v1/login", {{"titleId", "other"}, {"customId", Id(2)}, {"createAccount", true}}).status, 404);
    EXPECT_EQ(c.Post("/v1/login", {{"titleId", "hexpanse"}, {"customId", "short"}, {"createAccount", true}}).status, 400);
}

// The shared store serves several connections at once: first logins of one id that race make
// one account, and racing updates of one statistic keep the highest value.
TEST_P(BackendApiTest, RacingFirstLoginsAndUpdatesOfOnePlayerStayConsistent) {
    constexpr int N = 8;
    // Sized up front so that each thread writes only its own slot and no vector grows while others
    // use it. That needs no lock, as the slots are read only after the joins.
    std::vector<std::string> ids(N);
    std::vector<std::string> tokens(N);
    std::vector<std::thread> threads;
    for (int k = 0; k < N; ++k) {
        threads.emplace_back([&, k] {
            HttpClient own(h.Port());
            const Reply r = own.Post("/v1/login", {{"titleId", "hexpanse"}, {"customId", Id(1)}, {"createAccount", true}});
            // A failed login leaves its slot empty, which shows after the joins, either as an id
            // that differs from the first or as a board that cannot be read with an empty token.
            if (r.status != 200) return;
            ids[k] = r.body["playerId"];
            tokens[k] = r.body["sessionToken"];
            // The threads send 100 to 800 in no fixed order. If 300 arrives after 800, the board
            // must still hold 800, which is 100 * N.
            own.Post("/v1/statistics/update", {{"statistics", {{{"name", "LADDER1004"}, {"value", 100 * (k + 1)}}}}},
                     tokens[k]);
        });
    }
    for (auto& t : threads) t.join();
    for (int k = 0; k < N; ++k) EXPECT_EQ(ids[k], ids[0]) << k;
    const Reply top = Top(tokens[0], "LADDER1004");
    ASSERT_EQ(top.body["entries"].size(), 1u) << top.body;
    EXPECT_EQ(top.body["entries"][0]["value"], 100 * N);
}

TEST_P(BackendApiTest, BadMissingOrExpiredTokensAre401WithTheErrorShape) {
    const auto [id, token] = h.Login(Id(1));
    EXPECT_EQ(c.Post("/v1/statistics/get", {{"names", {"LADDER1001"}}}, token).status, 200);
    // A token of the right length that was never issued, an empty one, and a real one with a
    // character added: the whole token has to match, not just its beginning.
    for (const std::string& bad : {std::string(64, 'a'), std::string(), token + "x"}) {
        const Reply r = c.Post("/v1/statistics/get", {{"names", {"LADDER1001"}}}, bad);
        EXPECT_EQ(r.status, 401);
        EXPECT_EQ(r.body["error"]["code"], "Unauthorized");
        EXPECT_TRUE(r.body["error"]["message"].is_string());
    }
    // The last valid millisecond is 86399999 after login, and one more makes the token expire. The
    // successful requests in between must not extend it.
    h.Advance(24 * HOUR - 1);
    EXPECT_EQ(c.Post("/v1/statistics/get", {{"names", {"LADDER1001"}}}, token).status, 200);
    h.Advance(1);
    EXPECT_EQ(c.Post("/v1/statistics/get", {{"names", {"LADDER1001"}}}, token).status, 401);
}

TEST_P(BackendApiTest, SessionsOutliveARestartOfTheService) {
    // The store looks a session up by the SHA-256 of its token, so the second store finds it by
    // the hash, at the harness's current time.
    const auto [id, token] = h.Login(Id(1));
    // A second store on the same database stands for the restarted server.
    EXPECT_TRUE(h.OpenAgain()->FindSession(backend::Sha256Hex(token), h.clock.load()).has_value());
}

TEST_P(BackendApiTest, InjectionStringsAndEmojiAreReadBackAsSent) {
    const auto [a, ta] = h.Login(Id(1));
    const auto [b, tb] = h.Login(Id(2));
    // Quotes and a comment mark for SQL, characters JSON has to escape, multi-byte UTF-8, and
    // marks that formatting or SQL parameters use.
    const std::vector<std::string> texts = {"'; DROP TABLE x;--", "\"quoted\" \\ back", "Lord 🐉 ☃ é", "%s %n ?1 $1"};
    for (const std::string& t : texts) {
        // The spaces around the name are trimmed and those inside it stay, so the answer has to
        // equal t exactly.
        const Reply set = c.Post("/v1/display-name/update", {{"displayName", "  " + t + " "}}, ta);
        ASSERT_EQ(set.status, 200) << t << set.body;
        EXPECT_EQ(set.body["displayName"], t);
        // A player needs a score to appear on the board. From the second round on, 10 is no
        // improvement, yet the row must show the new name.
        ASSERT_EQ(Stat(ta, "LADDER1001", 10).status, 200);
        EXPECT_EQ(Top(tb, "LADDER1001").body["entries"][0]["displayName"], t);
        ASSERT_EQ(c.Post("/v1/user-data/update", {{"data", {{"LADDER1001", t}}}, {"permission", "public"}}, ta).status, 200);
        const Reply got = c.Post("/v1/user-data/get", {{"playerId", a}, {"keys", {"LADDER1001"}}}, tb);
        EXPECT_EQ(got.body["data"]["LADDER1001"]["value"], t);
    }
    EXPECT_EQ(h.Login(Id(3)).first.size(), 16u);  // every table is still there
}

TEST_P(BackendApiTest, PlayerDataLimitsAndVisibility) {
    const auto [a, ta] = h.Login(Id(1));
    const auto [b, tb] = h.Login(Id(2));
    std::string longest;
    // Each é takes two bytes in UTF-8, so this is 17998 bytes but 8999 characters and passes. One
    // more character makes 9000 and is refused with 413.
    for (int k = 0; k < 8999; ++k) longest += "é";  // characters, not bytes
    EXPECT_EQ(c.Post("/v1/user-data/update", {{"data", {{"Best", longest}}}, {"permission", "public"}}, ta).status, 200);
    const Reply tooLong = c.Post("/v1/user-data/update", {{"data", {{"Other", longest + "e"}}}}, ta);
    EXPECT_EQ(tooLong.status, 413);
    const Reply huge = c.Post("/v1/user-data/update", {{"data", {{"Other", std::string(65 * 1024, 'x')}}}}, ta);
    EXPECT_EQ(huge.status, 413);
    const Reply mine = c.Post("/v1/user-data/get", {{"keys", {"Best", "Other"}}}, ta);
    EXPECT_EQ(mine.body["data"]["Best"]["value"], longest);
    // Neither of the two refused updates may leave a shortened or partial value behind.
    EXPECT_FALSE(mine.body["data"].contains("Other"));

    EXPECT_EQ(c.Post("/v1/user-data/update", {{"data", {{"bad-key", "x"}}}}, ta).status, 400);
    EXPECT_EQ(c.Post("/v1/user-data/update", {{"data", {{std::string(65, 'k'), "x"}}}}, ta).status, 400);
    // Sent without a permission, so the key has to be private. The other player's answer simply
    // leaves it out, whereas an unknown player id gives 404.
    EXPECT_EQ(c.Post("/v1/user-data/update", {{"data", {{"Secret", "mine"}}}}, ta).status, 200);
    const Reply other = c.Post("/v1/user-data/get", {{"playerId", a}, {"keys", {"Best", "Secret"}}}, tb);
    EXPECT_TRUE(other.body["data"].contains("Best"));
    EXPECT_FALSE(other.body["data"].contains("Secret"));
    EXPECT_EQ(c.Post("/v1/user-data/get", {{"playerId", "0000000000000000"}, {"keys", {"Best"}}}, tb).status, 404);

    // 32 keys per player: the update that would pass them stores none of its keys.
    json many = json::object();
    // Best and Secret already count, so 31 more would make 33. K0 alone would have fitted, and its
    // absence afterwards shows that the update is all or nothing.
    for (int k = 0; k < 31; ++k) many["K" + std::to_string(k)] = "v";
    EXPECT_EQ(c.Post("/v1/user-data/update", {{"data", many}}, ta).status, 409);
    EXPECT_FALSE(c.Post("/v1/user-data/get", {{"keys", {"K0"}}}, ta).body["data"].contains("K0"));
    many.erase("K30");
    EXPECT_EQ(c.Post("/v1/user-data/update", {{"data", many}}, ta).status, 200);  // 2 + 30 = 32
}

TEST_P(BackendApiTest, BoardOrderIsValueThenEarlierReachedThenPlayerId) {
    std::vector<std::pair<std::string, std::string>> p;
    for (int k = 0; k < 5; ++k) p.push_back(h.Login(Id(k)));
    // Values 300, 500, 500 (reached later), 100, 500 (reached at the same moment as the second).
    Stat(p[0].second, "LADDER1002", 300);
    Stat(p[1].second, "LADDER1002", 500);
    // Sent before the clock moves, so players 1 and 4 tie on both value and time and only the
    // player id can separate them.
    Stat(p[4].second, "LADDER1002", 500);
    h.Advance(1000);
    Stat(p[2].second, "LADDER1002", 500);
    Stat(p[3].second, "LADDER1002", 100);
    const Reply top = Top(p[0].second, "LADDER1002");
    ASSERT_EQ(top.status, 200);
    // The server hands out the ids, so the test has to work out here which of the tied players has
    // the smaller one and comes first.
    const std::string first = std::min(p[1].first, p[4].first), second = std::max(p[1].first, p[4].first);
    EXPECT_EQ(Players(top), (std::vector<std::string>{first, second, p[2].first, p[0].first, p[3].first}));
    for (int k = 0; k < 5; ++k) EXPECT_EQ(top.body["entries"][k]["position"], k);
    EXPECT_EQ(Players(Top(p[0].second, "LADDER1002", 2)).size(), 2u);
    EXPECT_EQ(c.Post("/v1/leaderboard/top", {{"name", "LADDER1002"}, {"count", 101}}, p[0].second).status, 400);
    EXPECT_EQ(c.Post("/v1/leaderboard/top", {{"name", "LADDER1002"}, {"count", 0}}, p[0].second).status, 400);
    EXPECT_EQ(Top(p[0].second, "NOSUCHBOARD").status, 404);

    // Around, count 3: the top player's window starts at 0, the last one's ends at the end,
    // the middle one is centred; a player without a value gets none.
    const auto around = [&](int k) { return Around(p[k].second, "LADDER1002", 3); };
    // The smaller id of the tied pair holds position 0. Nobody stands above it, so the window
    // cannot be centred and starts with that player.
    EXPECT_EQ(around(p[1].first < p[4].first ? 1 : 4).body["entries"][0]["position"], 0);
    // Player 3 is last at position 4, so a window of three covers 2, 3 and 4 and the player is its
    // final entry, not its middle one.
    EXPECT_EQ(around(3).body["entries"][0]["position"], 2);
    EXPECT_EQ(around(3).body["entries"][2]["playerId"], p[3].first);
    EXPECT_EQ(around(2).body["entries"][0]["position"], 1);
    EXPECT_EQ(around(2).body["entries"][1]["playerId"], p[2].first);
    // Player 0 stands at position 3, and a window of one holds just that player.
    EXPECT_EQ(Around(p[0].second, "LADDER1002", 1).body["entries"][0]["position"], 3);
    const auto none = h.Login(Id(9));
    // Having no value on a known board is no error: the answer is 200 with an empty list.
    const Reply empty = Around(none.second, "LADDER1002", 3);
    EXPECT_EQ(empty.status, 200);
    EXPECT_TRUE(empty.body["entries"].empty());
}

TEST_P(BackendApiTest, MaxAggregationAnswersTheStoredValue) {
    const auto [a, ta] = h.Login(Id(1));
    EXPECT_EQ(Stat(ta, "LADDER1003", 500).body["statistics"][0]["value"], 500);
    // The lower value is accepted without an error, but the answer carries the stored 500 and not
    // the 300 that was sent.
    EXPECT_EQ(Stat(ta, "LADDER1003", 300).body["statistics"][0]["value"], 500);
    EXPECT_EQ(Stat(ta, "LADDER1003", 800).body["statistics"][0]["value"], 800);
    // LADDER1004 exists but has no value for this player, so it is left out of the answer. A name
    // the title does not know makes the request fail with 404.
    const Reply got = c.Post("/v1/statistics/get", {{"names", {"LADDER1003", "LADDER1004"}}}, ta);
    ASSERT_EQ(got.body["statistics"].size(), 1u);
    EXPECT_EQ(got.body["statistics"][0]["value"], 800);
    EXPECT_EQ(c.Post("/v1/statistics/get", {{"names", {"NOPE"}}}, ta).status, 404);
}

TEST_P(BackendApiTest, PassingMonday0000UtcEmptiesAWeeklyBoardAndMovesNextReset) {
    // Set the clock before logging in: the jump is longer than a token lives, so one issued
    // earlier would be refused. This token is still valid across the reset one millisecond later.
    h.SetClock(MONDAY_2026_12_21_MS + 7 * DAY - 1);  // Sunday 23:59:59.999
    const auto [a, ta] = h.Login(Id(1));
    ASSERT_EQ(Stat(ta, "LADDER1001", 700).status, 200);
    // This board never resets and serves as the control: its entry has to survive the step that
    // empties the weekly one.
    ASSERT_EQ(Stat(ta, "PLATFORM_OVERALL", 900).status, 200);
    Reply before = Top(ta, "LADDER1001");
    ASSERT_EQ(before.body["entries"].size(), 1u) << before.body;
    EXPECT_EQ(before.body["nextReset"], "2026-12-28T00:00:00Z");
    h.Advance(1);
    const Reply after = Top(ta, "LADDER1001");
    EXPECT_TRUE(after.body["entries"].empty());
    EXPECT_EQ(after.body["nextReset"], "2027-01-04T00:00:00Z");
    // The period's version goes up by exactly one per reset.
    EXPECT_EQ(after.body["version"].get<std::int64_t>(), before.body["version"].get<std::int64_t>() + 1);
    EXPECT_TRUE(c.Post("/v1/statistics/get", {{"names", {"LADDER1001"}}}, ta).body["statistics"].empty());
    // A new period starts empty: a lower value than last week's counts again.
    EXPECT_EQ(Stat(ta, "LADDER1001", 100).body["statistics"][0]["value"], 100);
    const Reply never = Top(ta, "PLATFORM_OVERALL");
    EXPECT_EQ(never.body["entries"].size(), 1u);
    EXPECT_TRUE(never.body["nextReset"].is_null());
}

// The shared store's own case: connections the database drops while idle are opened again,
// and no request fails for it.
using PostgresStoreTest = BackendApiTest;
// The alias gives this test a suite name of its own, so it can be run on Postgres alone while the
// fixture stays the same.
TEST_P(PostgresStoreTest, ConnectionsTheDatabaseDroppedAreOpenedAgain) {
    const auto [a, ta] = h.Login(Id(1));
    ASSERT_EQ(Stat(ta, "LADDER1005", 300).status, 200);
    // At least one connection must really have been cut, or the requests below would prove nothing
    // about opening them again.
    ASSERT_GT(h.CutStoreConnections(), 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Several requests in a row, so that more than one connection may get used. The values rise
    // from 300 to 307, and the board's 307 shows that the last write was stored, not just
    // answered.
    for (int k = 0; k < 8; ++k) ASSERT_EQ(Stat(ta, "LADDER1005", 300 + k).status, 200) << k;
    EXPECT_EQ(Top(ta, "LADDER1005").body["entries"][0]["value"], 307);
}

// Empty when Postgres is not among the tested stores. The suite then has no instances, which
// GoogleTest reports as a failure unless the suite is allowed to be uninstantiated, as it is
// below.
std::vector<StoreKind> SharedStores() {
    std::vector<StoreKind> out;
    for (StoreKind k : TestedStores())
        if (k == StoreKind::Postgres) out.push_back(k);
    return out;
}
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(PostgresStoreTest);
INSTANTIATE_TEST_SUITE_P(Store, PostgresStoreTest, ::testing::ValuesIn(SharedStores()), StoreNamer());

// The tests defined further down run on each store too, since GoogleTest expands the instances at
// startup and not at this line.
INSTANTIATE_TEST_SUITE_P(Store, BackendApiTest, ::testing::ValuesIn(TestedStores()), StoreNamer());

TEST(BackendPeriods, ResetMomentsAreMidnightUtc) {
    using backend::Reset;
    // A boundary belongs to the period it starts: at Monday midnight the next weekly reset is a
    // week away, while one millisecond earlier it is that same midnight. Moment 0 is a Thursday,
    // so its next Monday is 5 January 1970.
    struct Case {
        Reset reset;
        std::int64_t at;
        const char* next;
    } cases[] = {
        {Reset::Daily, MONDAY_2026_12_21_MS + 5, "2026-12-22T00:00:00Z"},
        {Reset::Daily, MONDAY_2026_12_21_MS - 1, "2026-12-21T00:00:00Z"},
        {Reset::Weekly, MONDAY_2026_12_21_MS, "2026-12-28T00:00:00Z"},
        {Reset::Weekly, MONDAY_2026_12_21_MS - 1, "2026-12-21T00:00:00Z"},
        {Reset::Monthly, MONDAY_2026_12_21_MS, "2027-01-01T00:00:00Z"},
        {Reset::Monthly, MONDAY_2026_12_21_MS - 21 * DAY, "2026-12-01T00:00:00Z"},  // 30 November
        {Reset::Weekly, 0, "1970-01-05T00:00:00Z"},
    };
    for (const Case& k : cases) EXPECT_EQ(backend::IsoUtc(backend::PeriodAt(k.reset, k.at).nextResetMs), k.next) << k.at;
    // Zero stands for a period that never ends; the leaderboard answer shows such a board's
    // nextReset as null.
    EXPECT_EQ(backend::PeriodAt(Reset::Never, MONDAY_2026_12_21_MS).nextResetMs, 0);
    // Eleven days after 21 December is 1 January, so the two moments lie in different months and
    // must not share a version.
    EXPECT_NE(backend::PeriodAt(Reset::Monthly, MONDAY_2026_12_21_MS).version,
              backend::PeriodAt(Reset::Monthly, MONDAY_2026_12_21_MS + 11 * DAY).version);
}

TEST_P(BackendApiTest, RateLimitsAnswer429WithRetryAfter) {
    const json login = {{"titleId", "hexpanse"}, {"customId", Id(1)}, {"createAccount", true}};
    // The clock stands still during the loop, so no allowance comes back and the 31st login is the
    // first to be refused.
    for (int k = 0; k < 30; ++k) ASSERT_EQ(c.Post("/v1/login", login).status, 200) << k;
    const Reply refused = c.Post("/v1/login", login);
    EXPECT_EQ(refused.status, 429);
    EXPECT_EQ(refused.body["error"]["code"], "TooManyRequests");
    EXPECT_EQ(refused.retryAfter, "2");
    // Waiting exactly the two seconds that Retry-After names has to be enough for one more login.
    h.Advance(2000);
    EXPECT_EQ(c.Post("/v1/login", login).status, 200);
    h.Advance(60000);

    const auto [a, ta] = h.Login(Id(2));
    int ok = 0;
    Reply last;
    // The clock stands still here as well: the first 20 requests pass and the last five are
    // refused, so the final reply is a 429.
    for (int k = 0; k < 25; ++k) {
        last = c.Post("/v1/statistics/get", {{"names", {"LADDER1001"}}}, ta);
        if (last.status == 200) ++ok;
    }
    EXPECT_EQ(ok, 20);
    EXPECT_EQ(last.status, 429);
    EXPECT_EQ(last.retryAfter, "1");
}

TEST_P(BackendApiTest, MalformedRequestsAreRefusedWithoutHarm) {
    const auto [a, ta] = h.Login(Id(1));
    EXPECT_NE(HttpClient::Raw(h.Port(), "GARBAGE \x01\x02 nonsense\r\n\r\n").find("HTTP/1.1 400"), std::string::npos);
    std::string deep;
    // The enclosing object counts as a level, so these 17 arrays make 18 and are refused. The
    // accepted body further down has 15 arrays, which with its object make exactly 16.
    for (int k = 0; k < 17; ++k) deep += "[";
    // Bodies are kept as raw text because several of them, such as broken JSON or bytes that are
    // not UTF-8, could not be built as a JSON value. The name cases cover an embedded zero
    // character, only spaces, and 21 characters.
    const struct {
        const char* path;
        std::string body;
        int status;
    } cases[] = {
        {"/v1/statistics/get", "{not json", 400},
        {"/v1/statistics/get", "[1]", 400},
        {"/v1/statistics/get", R"({"names": "LADDER1001"})", 400},
        {"/v1/statistics/get", "{\"names\": [\"LADDER1001\"], \"x\": " + deep + std::string(17, ']') + "}", 400},
        {"/v1/display-name/update", R"({"displayName": "a\u0000b"})", 400},
        {"/v1/display-name/update", "{\"displayName\": \"\xff\xfe\"}", 400},
        {"/v1/display-name/update", R"({"displayName": "   "})", 400},
        {"/v1/display-name/update", R"({"displayName": "twenty-one characters"})", 400},
        {"/v1/statistics/update", R"({"statistics": [{"name": "LADDER1001", "value": 1.5}]})", 400},
        {"/v1/nothing/here", "{}", 404},
    };
    for (const auto& k : cases) {
        const Reply r = c.Send("POST", k.path, k.body, ta);
        EXPECT_EQ(r.status, k.status) << k.path << " " << k.body;
        EXPECT_TRUE(r.body["error"]["code"].is_string()) << k.body;
    }
    EXPECT_EQ(c.Send("GET", "/v1/statistics/get", "", ta).status, 405);
    EXPECT_EQ(c.Send("POST", "/v1/no/such", "{}", "").status, 404);  // before any token is asked for
    EXPECT_EQ(c.Send("GET", "/v1/health", "", "").body["status"], "ok");
    // Exactly 16 levels are fine.
    std::string sixteen = "{\"names\": [\"LADDER1001\"], \"x\": " + std::string(15, '[') + std::string(15, ']') + "}";
    // The extra field x is no problem in itself, so the earlier refusal of a similar body was due
    // to its depth.
    EXPECT_EQ(c.Send("POST", "/v1/statistics/get", sixteen, ta).status, 200);
}

TEST_P(BackendApiTest, ABodyCutOffMidwayStoresNothing) {
    const auto [a, ta] = h.Login(Id(1));
    const std::string body = json{{"data", {{"Cut", std::string(400, 'v')}}}}.dump();
    // Content-Length announces the whole body, but only half of it is sent, so the server can tell
    // that the rest never came.
    const std::string head = "POST /v1/user-data/update HTTP/1.1\r\nHost: x\r\nAuthorization: Bearer " + ta +
                             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n";
    HttpClient::Raw(h.Port(), head + body.substr(0, body.size() / 2), true);
    // Gives the server time to deal with the broken request; otherwise the key could be missing
    // only because nothing had been processed yet.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(c.Post("/v1/user-data/get", {{"keys", {"Cut"}}}, ta).body["data"].contains("Cut"));
}

TEST_P(BackendApiTest, NoLogLineOrDatabaseFileHoldsACustomIdOrAToken) {
    // Has to exist before the login, so that the lines written while the id and the token are
    // handled are captured.
    LogCapture log;
    const std::string custom = "SecretDevice0123456789ANDROID";
    const auto [a, ta] = h.Login(custom);
    Stat(ta, "LADDER1001", 5);
    // The altered token still contains the real one, so the same search finds it if a failed
    // request is logged.
    c.Post("/v1/statistics/get", {{"names", {"LADDER1001"}}}, ta + "0");  // a failed one too
    const std::string bytes = h.DatabaseBytes();
    EXPECT_EQ(bytes.find(custom), std::string::npos);
    EXPECT_EQ(bytes.find(ta), std::string::npos);
    // Finding the player id also proves that the bytes really include this player's data; without
    // it, the two searches above would pass on an empty read.
    ASSERT_NE(bytes.find(a), std::string::npos);  // the player id is stored in the clear, as it should
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(custom), std::string::npos) << line.text;
        EXPECT_EQ(line.text.find(ta), std::string::npos) << line.text;
    }
}

TEST_P(BackendApiTest, TitleDataAchievementsAndPlatformScore) {
    const auto [a, ta] = h.Login(Id(1));
    // An unknown key is left out of the answer and does not make the request fail.
    const Reply data = c.Post("/v1/title-data/get", {{"keys", {"LeaderboardVersion", "Missing"}}}, ta);
    EXPECT_EQ(data.body["data"], (json{{"LeaderboardVersion", "1"}}));
    EXPECT_EQ(c.Post("/v1/achievements/unlock", {{"achievementId", "ACH_1001"}}, ta).status, 200);
    EXPECT_EQ(c.Post("/v1/achievements/unlock", {{"achievementId", "ACH_NONE"}}, ta).status, 404);
    const Reply list = c.Post("/v1/achievements/get", json::object(), ta);
    int completed = 0;
    // The list also carries achievements that are not unlocked, so the flags are counted and not
    // the entries.
    for (const auto& e : list.body["achievements"]) completed += e["completed"].get<bool>() ? 1 : 0;
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(c.Post("/v1/score/report", {{"leaderboard", "PLATFORM_OVERALL"}, {"score", 1234}}, ta).body["statistics"][0]["value"], 1234);
}

TEST(BackendTitles, TheShippedTitleMatchesTheGamesTables) {
    std::map<std::string, backend::Title> titles;
    std::string error;
    ASSERT_TRUE(backend::LoadTitles({}, titles, error)) << error;
    const backend::Title& t = titles.at("hexpanse");
    EXPECT_EQ(t.titleData.at("LeaderboardVersion"), "1");
    // A weekly board per ladder map of the tables, and the overall one.
    std::ifstream maps(std::string(HEX_SOURCE_DIR) + "/content/tables/LadderMapTableData.json");
    const json mapTable = json::parse(maps);
    std::vector<std::string> boards = {"LADDER1000"};
    for (const auto& row : mapTable.at("rows")) boards.push_back("LADDER" + std::to_string(row["Entry"].get<int>()));
    // Makes sure the table gave at least one map; otherwise the loop would check only the board
    // added by hand.
    ASSERT_GT(boards.size(), 1u);
    for (const std::string& board : boards) {
        // Stops with the board's name if it is missing, before at() below would throw without
        // saying which one.
        ASSERT_TRUE(t.statistics.count(board)) << board;
        const auto& s = t.statistics.at(board);
        EXPECT_EQ(s.aggregation, backend::Aggregation::Max) << board;
        EXPECT_EQ(s.reset, backend::Reset::Weekly) << board;
    }
    EXPECT_EQ(t.statistics.at("PLATFORM_OVERALL").reset, backend::Reset::Never);
    std::ifstream in(std::string(HEX_SOURCE_DIR) + "/content/tables/AchievementTableData.json");
    const json table = json::parse(in);
    std::vector<std::string> ids;
    for (const auto& row : table.at("rows")) ids.push_back(row["Id"]);
    // Compares the sequence too: the title has to list the ids in the order of the table's rows.
    EXPECT_EQ(t.achievements, ids);
}

}  // namespace
}  // namespace hex::test
