/*
 * Pits computer strengths against each other over a series of battles on one map and prints a JSON
 * summary. RunArena reads and checks its arguments, tries the setup once in a BattleSession, then
 * hands each battle to Arena::PlayOut with its own seed and seat assignment. The outcomes are
 * added up in one tally per strength, from which the averages are computed at the end.
 */
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "BattleSetup.h"
#include "Cli.h"
#include "battle/Factory.h"
#include "battle/NotificationCenter.h"
#include "battle/automators/Arena.h"
#include "base/Rounding.h"

namespace hex::cli {
namespace {

// An empty item as in "1,,2" fails in ParseInt, while one trailing comma adds no item. Repeats are
// kept: "3,3,5" gives strength 3 two places in the rotation but still one line in the output.
std::vector<int> ParseStrengths(const std::string& text) {
    std::vector<int> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        const int n = ParseInt(item, "--strengths");
        if (n == 0 || !Factory::IsKnownAutomator(n)) throw UsageError("--strengths: " + item + " is not a computer player");
        out.push_back(n);
    }
    if (out.empty()) throw UsageError("--strengths: at least one strength");
    return out;
}

// For example 7 / 3 becomes 233.33, rounds to 233 and gives 2.33.
double TwoDecimals(double x) { return RoundToInt(static_cast<float>(x * 100.0)) / 100.0; }

int RunArena(Args& args) {
    const auto setupPath = args.Option("--setup");
    if (!setupPath) throw UsageError("--setup FILE is required");
    const std::vector<int> strengths = ParseStrengths(args.Option("--strengths").value_or("1,2,3,5"));
    const int battles = args.IntOption("--battles", 10);
    const int maxRounds = args.IntOption("--max-rounds", 200);
    args.Finish();
    // At least one battle is also what keeps the averageRounds division below from dividing by
    // zero.
    if (battles < 1) throw UsageError("--battles must be at least 1");
    if (maxRounds < 1) throw UsageError("--max-rounds must be at least 1");

    const BattleSetup setup = ReadSetup(*setupPath);
    BattleSession session;
    // A faulty setup is reported here, before the first battle is played.
    InitBattle(session.TheBattle(), setup);  // checks the setup once and brings the built-in grade rows
    session.TheBattle().Bus().SetEnabled(false);  // nothing listens

    struct Tally {
        int seats = 0;
        int wins = 0;
        long long survived = 0;
        long long winRounds = 0;
    };
    std::map<int, Tally> tally;
    // Creates an entry for each strength up front, so one that never gets a seat is still printed,
    // with zeros.
    for (int s : strengths) tally[s];
    int draws = 0;
    long long rounds = 0;
    const int k = static_cast<int>(strengths.size());
    for (int b = 1; b <= battles; ++b) {
        std::vector<Player> players = setup.players;
        // With four strengths, seat index 3 gets index (3 + 1 - 1) % 4 = 3 in battle 1 and (3 + 2
        // - 1) % 4 = 0 in battle 2. Over the battles a strength thus moves through different
        // places on the map.
        for (std::size_t i = 0; i < players.size(); ++i)
            players[i].Automator = strengths[static_cast<std::size_t>((static_cast<int>(i) + b - 1) % k)];
        MapInfo info = setup.map;
        // Seeds run from 1 to the number of battles, so a longer series begins with the same seeds
        // as a shorter one.
        info.BattleSeed = b;
        std::string error;
        const auto outcome = Arena::PlayOut(info, players, maxRounds, &error);
        if (!outcome) throw UsageError("battle " + std::to_string(b) + ": " + error);
        rounds += outcome->Rounds;
        // No winner when the battle stops counts as a draw; its rounds still go into
        // averageRounds.
        if (outcome->Winners.empty()) ++draws;
        // SurvivedRounds is read by the same index as players, so the two lists have to stay in
        // the same order.
        for (std::size_t i = 0; i < players.size(); ++i) {
            Tally& t = tally[players[i].Automator];
            ++t.seats;
            t.survived += outcome->SurvivedRounds[i];
        }
        // One win per battle and strength, whoever of its seats won.
        std::map<int, bool> won;
        // Winners holds seat numbers, not indexes, so each one is looked up in the player list to
        // find its strength.
        for (std::uint8_t seat : outcome->Winners) {
            for (const Player& p : players)
                if (p.Seat == seat) won[p.Automator] = true;
        }
        // If two seats of strength 3 win together after 20 rounds, that strength gains one win and
        // 20 win rounds, not two and 40. Allied winners of different strengths each get a win, so
        // the wins can add up to more than the battles.
        for (const auto& [strength, _] : won) {
            ++tally[strength].wins;
            tally[strength].winRounds += outcome->Rounds;
        }
    }

    nlohmann::json out;
    out["setup"] = setup.map.Name;
    out["battles"] = battles;
    out["maxRounds"] = maxRounds;
    out["draws"] = draws;
    out["averageRounds"] = TwoDecimals(static_cast<double>(rounds) / battles);
    nlohmann::json list = nlohmann::json::array();
    // The map is ordered by strength, so the lines come out ascending whatever order --strengths
    // had.
    for (const auto& [strength, t] : tally) {
        list.push_back({{"strength", strength},
                        {"seats", t.seats},
                        {"wins", t.wins},
                        {"averageRounds", t.seats == 0 ? 0.0 : TwoDecimals(static_cast<double>(t.survived) / t.seats)},
                        {"averageWinRounds", t.wins == 0 ? 0.0 : TwoDecimals(static_cast<double>(t.winRounds) / t.wins)}});
    }
    out["strengths"] = list;
    std::cout << out.dump() << "\n";
    return 0;
}

const RegisterCommand kArena(
    "arena",
    "  arena --setup FILE [--strengths 1,2,3,5] [--battles N] [--max-rounds R]\n"
    "      N battles (default 10) of computer players on the setup's map: the seats take the listed\n"
    "      strengths in rotation (shifted by one each battle), battle b uses battle seed b, and each\n"
    "      battle is played until one side holds every stronghold or round R (default 200) ends.\n"
    "      Seats keep their places (RandomSeat is ignored); the setup's own strengths are replaced.\n"
    "      Prints per strength the seats played, battles won, average rounds its seats stayed in\n"
    "      the battle, and the average length of its wins.",
    RunArena);

}  // namespace
}  // namespace hex::cli
