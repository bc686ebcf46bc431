/*
 * Turns a JSON setup into a running battle and the battle's state back into JSON. ReadSetup loads
 * the file and ParseSetup checks it field by field, raising UsageError at the first fault;
 * InitBattle then adds grade rows if there are none and starts the core. BattleSession owns the
 * session, the battle and a watcher that notes the result from the battle's bus. It also replaces
 * the process-wide log sink while it lives.
 */
#include "BattleSetup.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <nlohmann/json.hpp>

#include "Cli.h"
#include "battle/BattleCore.h"
#include "battle/MapInfoJson.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex::cli {
namespace {

using nlohmann::json;

// Refuses fields outside the known set, so a misspelt optional field is reported instead of
// quietly leaving its default in place.
void CheckKeys(const json& obj, const std::set<std::string>& known, const std::string& where) {
    if (!obj.is_object()) throw UsageError(where + " must be a JSON object");
    for (auto it = obj.begin(); it != obj.end(); ++it)
        if (known.count(it.key()) == 0) throw UsageError(where + ": unknown field '" + it.key() + "'");
}

std::int64_t Integer(const json& v, const std::string& what, std::int64_t min, std::int64_t max) {
    if (!v.is_number_integer()) throw UsageError(what + " must be an integer");
    // The parser stores non-negative integers as unsigned. They are compared before the cast,
    // because a value above the signed 64-bit range would turn negative and slip under max. This
    // branch does not look at min, which is enough while callers pass a min of 0.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) throw UsageError(what + " is out of range");
        return static_cast<std::int64_t>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < min || i > max) throw UsageError(what + " is out of range");
    return i;
}

// Player lists and the map read as the map's JSON form reads them; a fault is one usage line.
std::vector<Player> ParsePlayers(const json& list, const std::string& where) {
    if (!list.is_array()) throw UsageError(where + " must be a list");
    std::vector<Player> players;
    std::string error;
    if (!MapInfoJson::PlayersFromJson(list, players, &error)) throw UsageError(where + ": " + error);
    return players;
}

MapInfo ParseMap(const json& obj) {
    MapInfo m;
    std::string error;
    if (!MapInfoJson::FromJson(obj, m, &error)) throw UsageError("map: " + error);
    return m;
}

}  // namespace

void InstallBuiltInGrades() {
    // A sheet that is already there is left alone, so built-in rows are never mixed into loaded
    // ones.
    if (TableDataManager::GetRawDataTable(TableDataSheet::GameGrade) != nullptr) return;
    for (int entry = 1; entry <= 4; ++entry) {
        GameGradeTableData::Fields f;
        f.entry = entry;
        f.scoreBonus = 100;
        TableDataManager::AddRow(TableDataSheet::GameGrade,
                                 std::make_shared<GameGradeTableData>(GameGradeTableData::Make(f)));
    }
}

namespace {

}  // namespace

// Each field is optional and an absent one keeps the default from BattleSetup. The ranges are
// checked before the narrowing casts: a mySeat of 256 is refused rather than wrapping to 0.
BattleSetup ParseSetup(const json& doc) {
    CheckKeys(doc, {"mode", "map", "players", "mySeat"}, "setup");
    BattleSetup s;
    if (doc.contains("mode")) s.mode = static_cast<BattleMode>(Integer(doc["mode"], "mode", 0, 4));
    if (doc.contains("map")) s.map = ParseMap(doc["map"]);
    if (doc.contains("players")) s.players = ParsePlayers(doc["players"], "players");
    if (doc.contains("mySeat")) s.mySeat = static_cast<std::uint8_t>(Integer(doc["mySeat"], "mySeat", 0, 255));
    return s;
}

BattleSetup ReadSetup(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read setup file '" + path + "'");
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions turned off, bad JSON comes back as a discarded value, which becomes a usage
    // error below.
    const json doc = json::parse(text.str(), nullptr, false);
    if (doc.is_discarded()) throw UsageError("setup file '" + path + "' is not valid JSON");
    return ParseSetup(doc);
}

void InitBattle(Battle& battle, const BattleSetup& setup, bool newRecord) {
    // The grade rows go in before the core starts, so they are present during its set-up.
    InstallBuiltInGrades();
    std::string error;
    BattleCore& core = battle.Core();
    if (!(newRecord ? core.InitNew(setup.mode, setup.map, setup.players, setup.mySeat, &error)
                    : core.Init(setup.mode, setup.map, setup.players, setup.mySeat, &error)))
        throw UsageError("the battle cannot be set up: " + error);
}

nlohmann::ordered_json StateJson(const BattleCore& core, int result) {
    nlohmann::ordered_json out;
    out["round"] = core.Round();
    out["step"] = static_cast<int>(core.Step());
    // Between operators the pointer can be null; the field is then written as Player::NONE, so it
    // is present in every state.
    out["operator"] = core.Operator() != nullptr ? core.Operator()->Seat : Player::NONE;
    out["mySeat"] = core.MySeat();
    out["result"] = result;
    auto players = nlohmann::ordered_json::array();
    for (int i = 0; i < core.ParticipantCount(); ++i) {
        const Player* p = core.GetParticipant(i);
        nlohmann::ordered_json j;
        j["Seat"] = p->Seat;
        j["Ally"] = p->Ally;
        j["Point"] = p->Point;
        j["Power"] = p->Power;
        j["Score"] = p->Score;
        j["TileScore"] = p->TileScore;
        j["Kill"] = p->Kill;
        j["Defeated"] = p->Defeated;
        players.push_back(std::move(j));
    }
    out["players"] = std::move(players);
    // Tiles are plain arrays in map order to keep the output short: type, seat, power, voltage,
    // attack, defend. Readers depend on these positions.
    auto tiles = nlohmann::ordered_json::array();
    for (const Tile& t : core.TheMap().Tiles())
        tiles.push_back({static_cast<int>(t.Type), t.Seat(), t.Power, t.Voltage, t.Attack, t.Defend});
    out["tiles"] = std::move(tiles);
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, core.StateDigest());
    out["hash"] = hash;
    return out;
}

std::vector<std::string> BattleSession::EndWatcher::AttentionList() { return {NotificationName::NotifyBattleEnd}; }

void BattleSession::EndWatcher::Notify(const Notification& n) {
    // A notification without a bool leaves the result at 0, which reads as still going.
    if (const bool* won = n.Data<bool>()) result = *won ? 1 : -1;
}

// The battle takes its store from Storage::Instance() here, so a data folder has to be opened
// before the session is constructed.
BattleSession::BattleSession() : _battle(Storage::Instance(), _session) {
    Log::SetSink([](LogLevel, std::string_view) {});
    _battle.Bus().AddSubscriber(&_watcher);
}

BattleSession::~BattleSession() {
    // The watcher is declared after the battle and destroyed before it, so it has to leave the bus
    // first.
    _battle.Bus().RemoveSubscriber(&_watcher);
    Log::SetSink({});
}

int BattleSession::Result() const { return _watcher.result; }

}  // namespace hex::cli
