/*
 * Holds core.StateDigest() to two promises: one set-up started twice gives one value, and any
 * single change from the list, be it to a tile, a player or the turn state, gives another.
 */
#include "BattleFixture.h"

namespace hex::test {
namespace {

TEST_F(BattleTest, DigestCoversTheWholeBattleState) {
    const std::vector<std::string> rows = {"S1:3 P1:2 P M P2:2 S2:3"};
    Start(rows, Seats(2));
    const std::uint64_t first = core.StateDigest();
    core.Reset();
    Start(rows, Seats(2));
    ASSERT_EQ(core.StateDigest(), first) << "the same set-up gives the same digest";

    const std::function<void()> changes[] = {
        [&] { At(1)->Power += 1; },
        [&] { At(1)->Voltage -= 1; },
        [&] { At(1)->Attack = 0; },
        [&] { At(1)->Defend = 0; },
        [&] { At(1)->Type = TileType::Water; },
        [&] { At(1)->SetOwner(1, 7); },
        [&] { At(2)->SetOwner(2, At(2)->Ally()); },
        [&] { P(2)->Point += 1; },
        [&] { P(2)->Power += 1; },
        [&] { P(2)->Score += 1; },
        [&] { P(2)->TileScore += 1; },
        [&] { P(2)->Kill += 1; },
        [&] { P(2)->Defeated = true; },
        [&] { P(2)->Ally = 8; },
        [&] { core.ExpandEnd(1); },
        [&] { core.SetOperator(2); },
        [&] { core.NextPlayer(); },
    };
    // Every change gets a fresh Start, since edits left from earlier rounds would make the digest
    // differ anyway and hide a field it leaves out.
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        core.Reset();
        Start(rows, Seats(2));
        changes[i]();
        EXPECT_NE(core.StateDigest(), first) << "change " << i;
    }
}

}  // namespace
}  // namespace hex::test
