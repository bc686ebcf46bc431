// The game's reading of backend answers: the real shapes, and damaged ones that must give
// "nothing" instead of throwing on the main thread.
#include <gtest/gtest.h>

#include "online/net/BackendAnswers.h"

namespace hex::net {
namespace {

// Feeds literal JSON bodies to the answer decoders and checks what they return. The first test
// uses well-formed bodies and compares single decoded fields; the second runs each damaged body
// through seven decoders, whichever call the body was made for. The tests share no state.
TEST(BackendAnswers, ReadsTheServicesShapes) {
    const auto board = DecodeBoardAnswer(
        R"({"version":3,"nextReset":"2026-12-28T00:00:00Z","entries":[
             {"position":0,"playerId":"a1","displayName":"Ann","value":640,"verified":true},
             {"position":1,"playerId":"b2","displayName":"Bo","value":90}]})");
    ASSERT_TRUE(board);
    // Fatal on a wrong size, because entries 0 and 1 are indexed below.
    ASSERT_EQ(board->entries.size(), 2u);
    EXPECT_EQ(board->entries[0].playerId, "a1");
    EXPECT_EQ(board->entries[0].value, 640);
    EXPECT_TRUE(board->entries[0].verified);
    // The second entry has no "verified" key, and a missing flag reads as false.
    EXPECT_FALSE(board->entries[1].verified);
    EXPECT_EQ(board->entries[1].position, 1);
    EXPECT_EQ(board->nextResetTicks, IsoToTicks("2026-12-28T00:00:00Z"));
    // 1970-01-01 is tick 621355968000000000; one day later 864000000000 more.
    EXPECT_EQ(IsoToTicks("1970-01-02T00:00:00Z"), 621355968000000000LL + 864000000000LL);

    // Starts as true so that the check below proves a good answer clears it.
    bool bad = true;
    EXPECT_EQ(DecodeTitleNumber(R"({"data":{"LeaderboardVersion":"1"}})", "LeaderboardVersion", bad), 1);
    EXPECT_FALSE(bad);
    // The number may come as JSON text, as above, or as a plain number.
    EXPECT_EQ(DecodeTitleNumber(R"({"data":{"LeaderboardVersion":2}})", "LeaderboardVersion", bad), 2);
    EXPECT_EQ(DecodeUserDataValue(R"({"data":{"K":{"value":"v","permission":"public"}}})", "K"), "v");
    const auto stats = DecodeStatistics(R"({"statistics":[{"name":"LADDER1001","value":700},{"value":5}]})");
    // The element without a name is dropped, so one of the two is left.
    ASSERT_EQ(stats.size(), 1u);
    EXPECT_EQ(stats[0].value, 700);
    EXPECT_EQ(DecodeErrorAnswer(R"({"error":{"code":"Unauthorized","message":"no session"}})"),
              " Unauthorized: no session");
    EXPECT_EQ(DecodeLoginAnswer(R"({"playerId":"p","sessionToken":"t"})")->sessionToken, "t");
}

TEST(BackendAnswers, DamagedAnswersGiveNothingAndNeverThrow) {
    // Every decoder sees every body, so a new body must be useless to all of them: one with a
    // valid displayName, for example, would fail the DecodeDisplayName check.
    const char* bodies[] = {
        "",
        "not json",
        "[]",
        "null",
        R"({"entries":[{"value":"640","position":"first","verified":"yes","playerId":7}]})",
        R"({"entries":{"a":1},"nextReset":12})",
        R"({"entries":[1,"x",null,{"position":-5,"value":18446744073709551615}]})",
        R"({"statistics":[{"name":"LADDER1001","value":"700"},{"name":3}]})",
        R"({"statistics":{"name":"LADDER1001"}})",
        R"({"data":{"LeaderboardVersion":"1x"}})",
        R"({"data":{"LeaderboardVersion":99999999999}})",
        R"({"data":{"LeaderboardVersion":[1]}})",
        R"({"data":{"K":"flat"}})",
        R"({"data":[{"K":{"value":"v"}}]})",
        R"({"playerId":1,"sessionToken":"t"})",
        R"({"error":"flat"})",
        R"({"displayName":["x"]})",
        R"({"displayName":"   "})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        bool bad = false;
        // A throw is reported as a failure of this body, and the loop goes on to the next.
        EXPECT_NO_THROW({
            EXPECT_FALSE(DecodeLoginAnswer(body));
            (void)DecodeErrorAnswer(body);
            EXPECT_FALSE(DecodeTitleNumber(body, "LeaderboardVersion", bad));
            EXPECT_FALSE(DecodeDisplayName(body));
            EXPECT_FALSE(DecodeUserDataValue(body, "K"));
            for (const auto& s : DecodeStatistics(body)) EXPECT_EQ(s.value, 0);
            if (const auto board = DecodeBoardAnswer(body)) {
                // A board may still decode from a damaged body, but its bad fields must hold
                // defaults: a numeric nextReset gives 0 ticks, and position -5 gives -1.
                EXPECT_EQ(board->nextResetTicks, 0);
                for (const auto& r : board->entries) {
                    // 18446744073709551615 is 2^64 - 1, too large for a signed 64-bit integer, and
                    // must not wrap to -1.
                    EXPECT_EQ(r.value, 0);
                    EXPECT_EQ(r.position, -1);
                    EXPECT_FALSE(r.verified);
                }
            }
        });
    }
    // In order: month 13, no closing Z, text after the Z, and year 0, which lies before the first
    // tick.
    for (const char* iso : {"2026-13-01T00:00:00Z", "2026-12-28T00:00:00", "2026-12-28T00:00:00Zjunk", "0000-01-01T00:00:00Z"})
        EXPECT_EQ(IsoToTicks(iso), 0) << iso;
}

}  // namespace
}  // namespace hex::net
