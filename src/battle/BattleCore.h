#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Instr.h"
#include "battle/Map.h"
#include "battle/MapInfo.h"
#include "battle/Modules.h"
#include "battle/Player.h"
#include "battle/RandomX.h"
#include "battle/SearchMarks.h"
#include "battle/Tile.h"

namespace hex {

class Battle;
class GameGradeTableData;
class GateMapTableData;
class NotificationCenter;
struct Record;

// Event payloads, created per event and shared read-only by the receivers.
struct TileExpand {
    Tile* Source = nullptr;
    Tile* Target = nullptr;
    int TargetAdd = 0;  // units that arrived on the target
    int TargetSub = 0;  // units the target lost
    int SourceSub = 0;  // units the source lost
};

struct TileGrowup {
    Tile* Source = nullptr;
    int SourceAdd = 0;
};

struct ShowValue {
    Tile* Source = nullptr;
    int Value = 0;
};

// Payloads posted by the battle (read with Notification::Data<T>()):
//   "NotifyExpandStart", "NotifyExpand"    TileExpand
//   "NotifyGrowup"                         TileGrowup
//   "NotifyAddScore", "NotifySubPower"     ShowValue
//   "NotifyClearTiles"                     std::vector<int> (tile indices)
//   "NotifyDestroyTiles"                   std::vector<Tile*>
//   "NotifyPlayerDefeated", "NotifyPlayerSurrender"   Player*
//   "NotifyBattleEnd"                      bool (true: the local side won)
//   "NotifyGameStart", "NotifyExpandEnd", "NotifyGrowupEnd", "NotifyOperatorSet"   none

// The rules engine of one battle: the map, the participants, whose turn and which step,
// and the two actions, expand and grow. Part of one Battle, which it reaches for its supply
// network, record and bus.
class BattleCore {
public:
    explicit BattleCore(Battle& battle) : _battle(battle) {}
    BattleCore(const BattleCore&) = delete;
    BattleCore& operator=(const BattleCore&) = delete;

    // The game's current battle (scene code).
    static BattleCore& Instance();

    Battle& TheBattle() const { return _battle; }
    NotificationCenter& Bus() const;

    // ---- set-up ----
    // Prepares a battle. False (and a message in `error`) when the set-up cannot be built;
    // then nothing half-built is left in use.
    bool Init(BattleMode mode, const MapInfo& info, const std::vector<Player>& participants, std::uint8_t mySeat,
              std::string* error = nullptr);
    bool InitNew(BattleMode mode, const MapInfo& info, const std::vector<Player>& participants, std::uint8_t mySeat,
                 std::string* error = nullptr);
    bool InitContinue(const Record& record, std::string* error = nullptr);
    bool InitReplay(const Record& record, std::string* error = nullptr);
    void InitModules();
    void Start();
    void ClearPlayers();
    void AddPlayer(const Player& player);
    // Back to the state before the first set-up (tests).
    void Reset();

    // ---- state ----
    BattleMode Mode() const { return _mode; }
    BattleStep Step() const { return _step; }
    RandomX& MapDice() { return _mapDice; }
    RandomX& BattleDice() { return _battleDice; }
    Map& TheMap() { return _map; }
    const Map& TheMap() const { return _map; }
    const MapInfo& TheMapInfo() const { return _mapInfo; }
    int Round() const { return _round; }
    Player* Operator() const { return _operator; }
    std::uint8_t MySeat() const { return _mySeat; }
    Player* My() const { return GetPlayer(_mySeat); }
    int PlayerCount() const { return static_cast<int>(_players.size()); }
    int ParticipantCount() const { return static_cast<int>(_participants.size()); }
    Player* GetPlayer(std::uint8_t seat) const;
    Player* GetParticipant(int index) const;
    const GateMapTableData* GateData() const { return _gateData; }
    void SetGateData(const GateMapTableData* gate) { _gateData = gate; }
    bool Synchronizing() const { return _synchronizing; }
    void SetSynchronizing(bool value) { _synchronizing = value; }
    float TileWorth() const { return _tileWorth; }
    // The grade row of MapInfo.GameGrade that scoring uses.
    const GameGradeTableData* Grade() const;

    bool IsMyTurn() const { return IsPlayerTurn(_mySeat); }
    bool IsPlayerTurn(std::uint8_t seat) const;

    // ---- actions (each returns whether it was accepted) ----
    bool Expand(std::uint8_t seat, std::uint16_t source, std::uint16_t target);
    bool ExpandEnd(std::uint8_t seat);
    bool Growup(std::uint8_t seat, std::uint16_t source, std::uint16_t value);
    bool GrowupEnd(std::uint8_t seat);
    bool Surrender(std::uint8_t seat);
    // Unchecked forms, also used by the computer players.
    void Expand(Player* player, Tile* source, Tile* target);
    void Growup(Player* player, Tile* source, std::uint16_t value);

    // ---- turn cycle ----
    void SetOperator(std::uint8_t seat);
    void NextPlayer();

    // ---- tile operations ----
    void RestTiles();
    void FreeTile(Tile* tile);
    void ClearTiles(std::uint8_t seat);
    void DestroyTiles(const std::vector<Tile*>& tiles);
    void SetTileSeat(Tile* tile, std::uint8_t seat);
    void TilePowerUps(const std::vector<Tile*>& tiles);
    void TilePowerOff(const std::vector<Tile*>& tiles);
    void Restrict(const Tile* source, Tile* target);

    // ---- tile queries (map index order, fresh lists) ----
    std::vector<Tile*> GetTiles(std::uint8_t seat);
    std::vector<Tile*> GetTaxableTiles(std::uint8_t seat);
    std::vector<Tile*> GetGrowableTiles(std::uint8_t seat);
    std::vector<Tile*> GetExpandableTiles(std::uint8_t seat);
    std::vector<Tile*> GetTargets(const Tile* center);
    std::vector<Tile*> GetNeighbors(const Tile* center);

    // ---- evaluation helpers for the computer players ----
    int CalThreat(const Tile* center, std::uint32_t& ally);
    int CalSiege(const Tile* center, std::uint32_t ally);
    int CalAssist(const Tile* center);

    // ---- instructions ----
    bool Execute(const Instr& instr);
    void Examine(const Instr& instr);
    void AI_Tick();
    void Update(float deltaTime);

    // ---- scoring ----
    float CalTileWorth();
    int CalTileScore(const Tile* tile, bool final);
    int CalKillScore(int kill) const;
    int CalScore(std::uint8_t seat) const;
    int CalTileScore(std::uint8_t seat) const;
    int ConvertScore(int score) const;
    int CalCoins(std::uint8_t seat) const;
    void End(bool winOrLose);

    // A stable 64-bit digest of the battle state (tiles, participants, round, step, operator):
    // the same state gives the same digest on every machine.
    std::uint64_t StateDigest() const;

    // Scratch of the path search (computer players), kept with the battle so each battle
    // searches on its own.
    SearchMarks& PathMarks() { return _pathMarks; }

private:
    Battle& _battle;
    BattleMode _mode = BattleMode::Tournament;
    BattleStep _step = BattleStep::Expand;
    RandomX _mapDice{0};
    RandomX _battleDice{0};
    Map _map;
    MapInfo _mapInfo;
    std::map<std::uint8_t, std::unique_ptr<Player>> _players;
    std::vector<Player*> _participants;
    std::uint8_t _mySeat = 1;
    int _round = 1;
    Player* _operator = nullptr;
    const GateMapTableData* _gateData = nullptr;
    bool _synchronizing = false;
    std::map<int, std::unique_ptr<IAutomator>> _automatorDict;
    std::unique_ptr<IBalance> _balance;
    std::unique_ptr<ICreator> _creator;
    std::unique_ptr<IDirector> _director;
    float _tileWorth = 0;
    // A copy of the grade row, taken at set-up: scoring must not depend on the tables staying put.
    std::shared_ptr<const GameGradeTableData> _grade;
    SearchMarks _pathMarks;
};

}  // namespace hex
