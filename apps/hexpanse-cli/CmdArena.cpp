#include <fstream>
#include <iostream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "Cli.h"
#include "battle/BattleCore.h"
#include "battle/Factory.h"
#include "battle/NotificationCenter.h"
#include "battle/automators/Arena.h"
#include "battle/base/Rounding.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex::cli {
namespace {

struct Setup {
    MapInfo info;
    std::vector<Player> players;
};

Setup ReadSetup(const std::string& path) {
    std::ifstream in(path);
    if (!in) throw UsageError("--setup: cannot read " + path);
    nlohmann::json j;
    try {
        in >> j;
        Setup s;
        const nlohmann::json& m = j.at("map");
        MapInfo& info = s.info;
        info.Name = m.value("Name", info.Name);
        info.MapCol = m.value("MapCol", info.MapCol);
        info.MapRow = m.value("MapRow", info.MapRow);
        info.MapSeed = m.value("MapSeed", info.MapSeed);
        info.Cylinder = m.value("Cylinder", info.Cylinder);
        info.RandomSeat = m.value("RandomSeat", info.RandomSeat);
        info.BattleSeed = m.value("BattleSeed", info.BattleSeed);
        info.GameGrade = m.value("GameGrade", info.GameGrade);
        info.Balance = m.value("Balance", info.Balance);
        info.Creator = m.value("Creator", info.Creator);
        info.Director = m.value("Director", info.Director);
        info.MaxPlayers = m.value("MaxPlayers", info.MaxPlayers);
        info.RoundTime = m.value("RoundTime", info.RoundTime);
        info.MapData = m.value("MapData", info.MapData);
        for (const nlohmann::json& p : j.at("players")) {
            Player player;
            player.Seat = p.at("Seat").get<std::uint8_t>();
            player.Ally = p.value("Ally", 1u << ((player.Seat - 1) & 31));
            player.Name = p.value("Name", player.Name);
            player.Automator = p.value("Automator", player.Automator);
            player.Style = p.value("Style", player.Style);
            s.players.push_back(player);
        }
        return s;
    } catch (const nlohmann::json::exception& e) {
        throw UsageError("--setup: " + path + ": " + e.what());
    }
}

// Without a content table file the grades fall back to plain rows.
void EnsureGradeRows() {
    for (int grade = 1; grade <= 4; ++grade) {
        if (TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, grade) != nullptr) continue;
        GameGradeTableData::Fields f;
        f.entry = grade;
        f.scoreBonus = 100;
        f.name = "grade " + std::to_string(grade);
        TableDataManager::AddRow(TableDataSheet::GameGrade, std::make_shared<GameGradeTableData>(GameGradeTableData::Make(f)));
    }
}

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

double TwoDecimals(double x) { return RoundToInt(static_cast<float>(x * 100.0)) / 100.0; }

int RunArena(Args& args) {
    const auto setupPath = args.Option("--setup");
    if (!setupPath) throw UsageError("--setup FILE is required");
    const std::vector<int> strengths = ParseStrengths(args.Option("--strengths").value_or("1,2,3,5"));
    const int battles = args.IntOption("--battles", 10);
    const int maxRounds = args.IntOption("--max-rounds", 200);
    args.Finish();
    if (battles < 1) throw UsageError("--battles must be at least 1");
    if (maxRounds < 1) throw UsageError("--max-rounds must be at least 1");

    Setup setup = ReadSetup(*setupPath);
    EnsureGradeRows();
    NotificationCenter::Instance().SetEnabled(false);  // nothing listens

    struct Tally {
        int seats = 0;
        int wins = 0;
        long long survived = 0;
        long long winRounds = 0;
    };
    std::map<int, Tally> tally;
    for (int s : strengths) tally[s];
    int draws = 0;
    long long rounds = 0;
    const int k = static_cast<int>(strengths.size());
    for (int b = 1; b <= battles; ++b) {
        std::vector<Player> players = setup.players;
        for (std::size_t i = 0; i < players.size(); ++i)
            players[i].Automator = strengths[static_cast<std::size_t>((static_cast<int>(i) + b - 1) % k)];
        MapInfo info = setup.info;
        info.BattleSeed = b;
        std::string error;
        const auto outcome = Arena::PlayOut(info, players, maxRounds, &error);
        if (!outcome) throw UsageError("battle " + std::to_string(b) + ": " + error);
        rounds += outcome->Rounds;
        if (outcome->Winners.empty()) ++draws;
        for (std::size_t i = 0; i < players.size(); ++i) {
            Tally& t = tally[players[i].Automator];
            ++t.seats;
            t.survived += outcome->SurvivedRounds[i];
        }
        // One win per battle and strength, whoever of its seats won.
        std::map<int, bool> won;
        for (std::uint8_t seat : outcome->Winners) {
            for (const Player& p : players)
                if (p.Seat == seat) won[p.Automator] = true;
        }
        for (const auto& [strength, _] : won) {
            ++tally[strength].wins;
            tally[strength].winRounds += outcome->Rounds;
        }
    }

    nlohmann::json out;
    out["setup"] = setup.info.Name;
    out["battles"] = battles;
    out["maxRounds"] = maxRounds;
    out["draws"] = draws;
    out["averageRounds"] = TwoDecimals(static_cast<double>(rounds) / battles);
    nlohmann::json list = nlohmann::json::array();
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
    "      Prints per strength the seats played, battles won, average rounds its seats stayed in\n"
    "      the battle, and the average length of its wins.",
    RunArena);

}  // namespace
}  // namespace hex::cli
