// The set-up entry points: a campaign gate, a ladder game and an editor test each complete the
// map description, build the participants, report the start and set the battle up with its record.
#include "battle/BattleSetup.h"

#include <cmath>

#include "base/Analytics.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/GameHelper.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "battle/RandomX.h"
#include "base/Log.h"
#include "base/Rounding.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Session.h"

namespace hex {
namespace {

// Computer players are numbered from 1 starting at seat 2, so seat 3 is shown as number 2. The
// search resumes behind the inserted number, so replaced text is never scanned again.
std::string ComputerName(int seat) {
    std::string text = LocalText::PLAYER_N();
    const std::string number = std::to_string(seat - 1);
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + number.size()))
        text.replace(at, 3, number);
    return text;
}

// Seats count from 1, and each gets an alliance bit of its own: seat 3 has 1 << 2 = 4. Players
// made here therefore start with no shared alliance. Seat 0 would shift by a negative amount and
// must not be passed.
Player Seat(int seat) {
    Player p;
    p.Seat = static_cast<std::uint8_t>(seat);
    p.Ally = 1u << (seat - 1);
    return p;
}

// Every set-up ends the same way: the battle scene is asked for.
void JumpToBattle(Battle& battle) { battle.Bus().Post(NotificationName::NotifySceneJump, std::string("Battle")); }

}  // namespace

namespace GameHelper {

int AnalyticsMapSize(int mapCol, int mapRow) {
    // Multiplying as doubles keeps a large map from overflowing int. A map of 20 by 30 gives the
    // root of 600, about 24.49, reported as 24.
    return RoundToInt(std::sqrt(static_cast<double>(mapCol) * static_cast<double>(mapRow)));
}

// Returns the entry keys, not the rows. A missing table gives an empty list, and a row of another
// type is skipped, so callers must cope with fewer styles than seats.
std::vector<int> BaseStyles() {
    std::vector<int> out;
    if (const TableDataManager::Table* table = TableDataManager::GetRawDataTable(TableDataSheet::TileStyle)) {
        for (const auto& [entry, row] : *table) {
            const auto* style = dynamic_cast<const TileStyleTableData*>(row.get());
            if (style != nullptr && style->Base()) out.push_back(entry);
        }
    }
    return out;
}

void AnalyticsGameStart(BattleMode mode, int style, int map, int size, int player, int grade) {
    Analytics::Send(Analytics::GAME_OVER, {{"mode", static_cast<int>(mode)},
                                           {"style", style},
                                           {"map", map},
                                           {"size", size},
                                           {"player", player},
                                           {"grade", grade}});
}

void AnalyticsGameOver(BattleMode mode, int result, int map, int size, int player, int grade) {
    Analytics::Send(Analytics::GAME_OVER, {{"mode", static_cast<int>(mode)},
                                           {"result", result},
                                           {"map", map},
                                           {"size", size},
                                           {"player", player},
                                           {"grade", grade}});
}

// A map that lists players decides the seats alone: neither `gateAutomator` nor `MaxPlayers` is
// used then. Otherwise seats 1 to `MaxPlayers` are built here.
std::vector<Player> GateParticipants(int gateAutomator, const MapInfo& info, const std::string& personName) {
    std::vector<Player> participants;
    if (!info.Players.empty()) {
        // The map's own players, unchanged but for names a gate leaves to the game.
        participants = info.Players;
        for (Player& p : participants) {
            if (!p.Name.empty()) continue;
            // An automator of 0 marks a person, who gets the profile name; other players are
            // numbered by seat.
            p.Name = p.Automator == 0 ? personName : ComputerName(p.Seat);
        }
        return participants;
    }
    const std::vector<int> styles = BaseStyles();
    for (int s = 1; s <= info.MaxPlayers; ++s) {
        Player p = Seat(s);
        // Seat 1 takes the first base style, seat 2 the second, and so on. Seats past the end of
        // the list keep the style a new `Player` has.
        if (s - 1 < static_cast<int>(styles.size())) p.Style = styles[static_cast<std::size_t>(s - 1)];
        if (s == 1) {
            p.Automator = 0;
            p.Name = personName;
        } else {
            p.Automator = gateAutomator;
            p.Name = ComputerName(s);
        }
        participants.push_back(p);
    }
    return participants;
}

// Works on its own copy of the map description, so the caller's parsed map keeps its seed and
// entry. The steps run in order: read the map, fill in seed and entry, build the participants, set
// up the core, and ask for the scene only if that succeeded.
bool EnterGateBattle(Battle& battle, const GateMapTableData& gate, const MapInfo* parsed) {
    MapInfo info;
    if (parsed != nullptr) {
        info = *parsed;
    } else {
        std::optional<MapInfo> read = ParseMapData(gate.Data());
        if (!read) {
            Log::Error("EnterGateBattle PasteMapData failed!!!");
            // Leaves before a seed is drawn or the core is touched.
            return false;
        }
        info = std::move(*read);
    }
    // Replaces whatever seed the map description carried, so each entry into the gate draws its
    // own.
    info.BattleSeed = battle.NewSeed();
    info.GameEntry = gate.Entry();

    const Profile& profile = battle.TheSession().TheProfile;
    const std::vector<Player> participants = GateParticipants(gate.Automator(), info, profile.UserName);
    AnalyticsGameStart(BattleMode::Challenge, profile.UseTileStyle, info.GameEntry,
                       AnalyticsMapSize(info.MapCol, info.MapRow), info.MaxPlayers, info.GameGrade);

    // The set-up's own notifications are not delivered: the battle scene draws the state it finds.
    NotificationCenter& bus = battle.Bus();
    bus.SetEnabled(false);
    std::string error;
    const bool ok = battle.Core().InitNew(BattleMode::Challenge, info, participants, 1, &error);
    // Attached only once the set-up has succeeded, and while the bus is still off.
    if (ok) battle.Core().SetGateData(&gate);
    // Switched on again before the result is checked, so the failure path does not leave the bus
    // silent and the scene jump below is delivered.
    bus.SetEnabled(true);
    if (!ok) {
        Log::Error("EnterGateBattle: gate " + std::to_string(gate.Entry()) + " cannot be set up: " + error);
        return false;
    }
    JumpToBattle(battle);
    return true;
}

bool EnterLadderBattle(Battle& battle, const LadderMapTableData& map, const MapSizeTableData& size, const GameGradeTableData& grade,
                       int useStyle) {
    // The description is put together from three tables: the size gives player count and
    // dimensions, the grade gives the starts and the fog, and the map gives the rest.
    MapInfo info;
    info.Name = map.Name();
    info.MaxPlayers = size.MaxPlayers();
    info.MapCol = size.MapCol();
    info.MapRow = size.MapRow();
    info.Cylinder = map.Cylinder();
    // Three seeds are drawn in a fixed order: map, battle, then the style shuffle further down.
    // Reordering the calls would hand each use a different seed.
    info.MapSeed = battle.NewSeed();
    info.RandomSeat = false;
    info.MyStart = grade.MyStart();
    info.AIStart = grade.AiStart();
    info.Balance = map.Balance();
    info.Creator = map.Creator();
    info.Director = map.Director();
    info.BattleSeed = battle.NewSeed();
    info.GameEntry = map.Entry();
    info.GameGrade = grade.Entry();
    info.HasFog = grade.HasFog();

    std::vector<int> styles;
    // The person's style is taken out before the shuffle, so no computer player is dealt it.
    for (const int s : BaseStyles())
        if (s != useStyle) styles.push_back(s);
    RandomX dealer(battle.NewSeed());
    styles = ConfuseList(styles, dealer);

    const Profile& profile = battle.TheSession().TheProfile;
    std::vector<Player> participants;
    for (int s = 1; s <= info.MaxPlayers; ++s) {
        Player p = Seat(s);
        if (s == 1) {
            p.Automator = 0;
            p.Name = profile.UserName;
            p.Style = useStyle;
        } else {
            // A map may name its own automator. Zero there means a person, so it is read as "not
            // set" and the grade's value is used.
            p.Automator = map.Automator() != 0 ? map.Automator() : grade.Automator();
            p.Name = ComputerName(s);
            // Seat 2 takes the first shuffled style, hence the offset of 2; seats beyond the list
            // keep the default style.
            if (s - 2 < static_cast<int>(styles.size())) p.Style = styles[static_cast<std::size_t>(s - 2)];
        }
        participants.push_back(p);
    }
    AnalyticsGameStart(BattleMode::Tournament, profile.UseTileStyle, info.GameEntry,
                       AnalyticsMapSize(info.MapCol, info.MapRow), info.MaxPlayers, info.GameGrade);
    std::string error;
    // Unlike the gate set-up, the bus stays enabled during this call.
    if (!battle.Core().InitNew(BattleMode::Tournament, info, participants, 1, &error)) {
        Log::Error("EnterLadderBattle: map " + std::to_string(map.Entry()) + " cannot be set up: " + error);
        return false;
    }
    JumpToBattle(battle);
    return true;
}

// `info` is taken by value, so the new seed and the slot number do not reach the editor's own
// copy. The players go to the core exactly as configured, with no names or styles filled in.
bool EnterEditorBattle(Battle& battle, MapInfo info, int slot, const std::vector<Player>& players) {
    info.BattleSeed = battle.NewSeed();
    info.GameEntry = slot;
    AnalyticsGameStart(BattleMode::Debugging, battle.TheSession().TheProfile.UseTileStyle, slot,
                       AnalyticsMapSize(info.MapCol, info.MapRow), info.MaxPlayers, info.GameGrade);
    std::string error;
    if (!battle.Core().InitNew(BattleMode::Debugging, info, players, 1, &error)) {
        Log::Error("EnterEditorBattle: slot " + std::to_string(slot) + " cannot be set up: " + error);
        return false;
    }
    JumpToBattle(battle);
    return true;
}

}  // namespace GameHelper
}  // namespace hex
