// Battle set-up, state, the turn cycle, tile operations and queries.
#include "battle/BattleCore.h"

#include "battle/Battle.h"

#include <set>

#include "battle/Electric.h"
#include "battle/Factory.h"
#include "battle/GameHelper.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Recorder.h"

namespace hex {
namespace {

constexpr std::int64_t MAX_TILES = 65536;  // tile indices are 16-bit

// Leaves out 0 and 255 as well as NONE. Init uses it to refuse participants, and again when it
// counts starting Power, so only participants' tiles are counted.
bool IsParticipantSeat(std::uint8_t seat) { return seat >= 1 && seat <= 254 && seat != Player::NONE; }

// Logs the message and returns false, so a check can report and leave Init in a single return
// statement. A null error pointer just skips the copy.
bool Fail(std::string* error, const std::string& message) {
    Log::Error("BattleCore.Init: " + message);
    if (error != nullptr) *error = message;
    return false;
}

}  // namespace

BattleCore& BattleCore::Instance() { return Battle::Current().Core(); }

NotificationCenter& BattleCore::Bus() const { return _battle.Bus(); }

// Puts back this object's own members only; the supply network and the recorder belong to Battle
// and are not touched here.
void BattleCore::Reset() {
    _mode = BattleMode::Tournament;
    _step = BattleStep::Expand;
    _mapDice.SetSeed(0);
    _battleDice.SetSeed(0);
    _map.Init(0, 0, false);
    _mapInfo = MapInfo{};
    ClearPlayers();
    _mySeat = 1;
    _round = 1;
    _gateData = nullptr;
    _synchronizing = false;
    _automatorDict.clear();
    _balance.reset();
    _creator.reset();
    _director.reset();
    _tileWorth = 0;
    _grade.reset();
}

// ---- set-up ----

bool BattleCore::Init(BattleMode mode, const MapInfo& info, const std::vector<Player>& participants, std::uint8_t mySeat,
                      std::string* error) {
    // Everything that can make the set-up fail is checked before the running battle is touched.
    if (participants.empty()) return Fail(error, "the battle has no participants");
    // A negative seed keeps the dice negative for good, and every draw would then index
    // before the start of a list. Our seeds are never negative; a damaged record or a bad
    // room property can be.
    if (info.BattleSeed < 0) return Fail(error, "battle seed " + std::to_string(info.BattleSeed) + " is negative");
    // The shuffle renumbers seats, so it works on a copy. InitNew hands the caller's unshuffled
    // list and seat to the recorder, and a later Init with the same seed can then draw the same
    // order again.
    std::vector<Player> list = participants;
    // Local dice, copied into _battleDice once every check has passed, so a refused set-up does
    // not advance the running battle's dice.
    RandomX battleDice(info.BattleSeed);
    std::uint8_t seat = mySeat;
    if (info.RandomSeat) {
        // With random seats mySeat is a position in the list counted from 1, not a seat number;
        // the search for the local player below compares it with list positions.
        if (mySeat < 1 || mySeat > list.size())
            return Fail(error, "the local seat " + std::to_string(mySeat) + " is not a position in the participant list");
        // Shuffle positions rather than players, so the local one can be found again.
        std::vector<int> order(list.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
        order = GameHelper::ConfuseList(order, battleDice);
        std::vector<Player> shuffled;
        shuffled.reserve(list.size());
        // Place k gets seat k + 1. With three participants, order {2, 0, 1} and mySeat 1, the
        // first listed player lands at k = 1, because order[1] is 0, and the local seat becomes 2.
        for (std::size_t k = 0; k < order.size(); ++k) {
            shuffled.push_back(list[static_cast<std::size_t>(order[k])]);
            shuffled.back().Seat = static_cast<std::uint8_t>(k + 1);
            if (order[k] == mySeat - 1) seat = static_cast<std::uint8_t>(k + 1);
        }
        list = std::move(shuffled);
    }
    // Collects the final seats, after the shuffle. It finds duplicates here and later answers
    // whether seat 1, the local seat and each tile owner in the map data exist.
    std::set<std::uint8_t> seats;
    for (const Player& p : list) {
        if (!IsParticipantSeat(p.Seat))
            return Fail(error, "participant '" + p.Name + "' has seat " + std::to_string(p.Seat) +
                                   "; participants sit on seats 1 to 254 other than 128");
        if (!seats.insert(p.Seat).second) return Fail(error, "two participants have seat " + std::to_string(p.Seat));
        if (!Factory::IsKnownAutomator(p.Automator))
            return Fail(error, "participant '" + p.Name + "' on seat " + std::to_string(p.Seat) +
                                   " names computer player " + std::to_string(p.Automator) + ", which does not exist");
    }
    // The set-up ends with SetOperator(1), which would only log an error and leave the battle
    // without an operator if that seat were empty.
    if (seats.count(1) == 0) return Fail(error, "no participant has seat 1, which moves first");
    if (seats.count(seat) == 0) return Fail(error, "the local seat " + std::to_string(seat) + " has no participant");
    const auto* gradeRow = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, info.GameGrade);
    if (gradeRow == nullptr) return Fail(error, "there is no grade row " + std::to_string(info.GameGrade));
    // A seed other than 0 means the map is generated; seed 0 means it is read word by word from
    // MapData. The same test chooses the branch again when the map is built.
    if (info.MapSeed != 0) {
        // This generator is dropped at once and only shows that the entry exists. The one that
        // builds the map is created in InitModules.
        if (Factory::CreateCreator(*this, info.Creator) == nullptr)
            return Fail(error, "map seed " + std::to_string(info.MapSeed) + " needs generator " +
                                   std::to_string(info.Creator) + ", which does not exist");
        std::string why;
        if (!Factory::CanGenerate(info, static_cast<int>(list.size()), &why)) return Fail(error, why);
    } else {
        // Multiplied in 64 bits, because 65536 x 65536 does not fit in 32. The check that each
        // side is at least 1 is still needed: -2 x -3 would give a plausible 6.
        const std::int64_t count = static_cast<std::int64_t>(info.MapCol) * info.MapRow;
        if (info.MapCol < 1 || info.MapRow < 1 || count > MAX_TILES)
            return Fail(error, "a map of " + std::to_string(info.MapCol) + " x " + std::to_string(info.MapRow) +
                                   " tiles cannot be built");
        // The count must match exactly, as the loading loop reads MapData at each tile's index
        // without checking the range.
        if (static_cast<std::int64_t>(info.MapData.size()) != count)
            return Fail(error, "the map data holds " + std::to_string(info.MapData.size()) + " words for " +
                                   std::to_string(count) + " tiles");
        for (std::size_t i = 0; i < info.MapData.size(); ++i) {
            const std::uint32_t word = info.MapData[i];
            // The low byte of a word is the tile type, the next the owner's seat, the third the
            // power; the top byte is not read. For example 0x00050201 is type 1, seat 2, power 5.
            const std::uint32_t type = word & 0xFF;
            const auto owner = static_cast<std::uint8_t>((word >> 8) & 0xFF);
            if (type > static_cast<std::uint32_t>(TileType::Water))
                return Fail(error, "map word " + std::to_string(i) + " has tile type " + std::to_string(type));
            // CREEPS and BLOCKS pass without being in the set because Init adds those two players
            // itself. Every other owner must be a participant, since loading reads
            // GetPlayer(owner)->Ally without a null check.
            if (owner != Player::NONE && owner != Player::CREEPS && owner != Player::BLOCKS && seats.count(owner) == 0)
                return Fail(error, "map word " + std::to_string(i) + " names seat " + std::to_string(owner) +
                                       ", which has no player");
        }
    }

    // 1. The battle's description and dice.
    _mapInfo = info;
    _mode = mode;
    _mySeat = seat;
    _mapDice.SetSeed(info.MapSeed);
    _battleDice = battleDice;  // already past the seat shuffle
    _grade = std::make_shared<const GameGradeTableData>(*gradeRow);
    _step = BattleStep::Expand;
    _round = 1;
    // 2-4. The seats.
    ClearPlayers();
    // The order of this list becomes the turn order, because NextPlayer walks _participants from
    // front to back.
    for (const Player& p : list) AddPlayer(p);
    // These two extra players let GetPlayer find an owner for CREEPS and BLOCKS tiles. They must
    // exist before the map is loaded, which looks up each owner's Ally.
    Player creeps;
    creeps.Seat = Player::CREEPS;
    creeps.Name = "CREEP";
    creeps.Style = 0;
    AddPlayer(creeps);
    Player blocks;
    blocks.Seat = Player::BLOCKS;
    blocks.Name = "NEUTRAL";
    blocks.Style = 255;
    AddPlayer(blocks);
    // 5-6. Modules and the map.
    InitModules();
    if (info.MapSeed != 0) {
        _creator->Generate(_mapInfo);
    } else {
        _map.Init(info.MapCol, info.MapRow, info.Cylinder);
        std::vector<Tile>& tiles = _map.Tiles();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const std::uint32_t word = info.MapData[i];
            Tile& t = tiles[i];
            t.Type = static_cast<TileType>(word & 0xFF);
            const auto owner = static_cast<std::uint8_t>((word >> 8) & 0xFF);
            if (owner != Player::NONE) t.SetOwner(owner, GetPlayer(owner)->Ally);
            t.Power = static_cast<int>((word >> 16) & 0xFF);
        }
    }
    // 7-8. Tile worth and the first supply: every supplied tile counts as newly supplied.
    _tileWorth = CalTileWorth();
    _round = 1;
    _battle.Supply().Calculate(*this);
    // 9-10.
    _director->Ready();
    // The argument is the round. NextPlayer calls the director only when the round number rises,
    // so round 1 has to be started here.
    _director->Action(1);
    // Here 1 is a seat. Its player collects the first income at once, so the tiles must already
    // have their owners and supply.
    SetOperator(1);
    // 11.
    for (const Tile& t : _map.Tiles()) {
        if (t.IsFree()) continue;
        Player* owner = GetPlayer(t.Seat());
        // Adds to whatever Power the player already holds, so participants should come in with
        // none counted; FreshPlayers builds them that way. Tiles of 3 and 2 units raise a fresh
        // player's Power by 5.
        if (owner != nullptr && IsParticipantSeat(owner->Seat)) owner->Power += t.Power;
    }
    // InitContinue raises this flag only after Init has returned; set any earlier, it would be
    // lost here.
    _synchronizing = false;
    return true;
}

bool BattleCore::InitNew(BattleMode mode, const MapInfo& info, const std::vector<Player>& participants,
                         std::uint8_t mySeat, std::string* error) {
    if (!Init(mode, info, participants, mySeat, error)) return false;
    Recorder& recorder = _battle.TheRecorder();
    // Receives the arguments as they were before any seat shuffle, while My() and _mySeat below
    // already use the shuffled seat.
    recorder.Create(mode, info, participants, mySeat);
    const Player* my = My();
    // The opening section, for round 1. NextPlayer adds a further one each time the round number
    // rises.
    recorder.AddSection(ConvertScore(my->Score), my->Power, static_cast<int>(GetGrowableTiles(_mySeat).size()));
    return true;
}

// InitContinue and InitReplay: BattleContinue.cpp, beside the records they start from.

void BattleCore::InitModules() {
    // The modules are picked by entries in _mapInfo, so Init must store the new description before
    // it calls this. The computer players are all created, whether or not a participant uses them.
    _automatorDict.clear();
    for (const int entry : {1, 2, 3, 255, 5}) _automatorDict[entry] = Factory::CreateAutomator(*this, entry);
    _balance = Factory::CreateBalance(*this, _mapInfo.Balance);
    _creator = Factory::CreateCreator(*this, _mapInfo.Creator);
    _director = Factory::CreateDirector(*this, _mapInfo.Director);
}

// The scene places its camera itself (FrameCamera) before it calls this.
void BattleCore::Start() {
    Bus().Post(NotificationName::NotifyBattleStart);
}

// _participants and _operator point at the objects _players owns, so the three are emptied
// together; otherwise they would be left dangling.
void BattleCore::ClearPlayers() {
    _participants.clear();
    _players.clear();
    _operator = nullptr;
}

// Each Player sits in its own allocation, so pointers to it stay valid while the map grows.
// Replacing a seat also keeps its place in the turn order.
void BattleCore::AddPlayer(const Player& player) {
    auto it = _players.find(player.Seat);
    if (it != _players.end()) {
        // Same seat again: replace the record in place so no list keeps a stale one.
        *it->second = player;
        return;
    }
    auto& slot = _players[player.Seat];
    slot = std::make_unique<Player>(player);
    // Seats 0 and 255 can be found through GetPlayer but take no turns and are not part of the
    // digest.
    if (player.Seat >= 1 && player.Seat <= 254) _participants.push_back(slot.get());
}

// ---- state ----

Player* BattleCore::GetPlayer(std::uint8_t seat) const {
    auto it = _players.find(seat);
    return it == _players.end() ? nullptr : it->second.get();
}

// The index is a place in the turn order counted from 0, not a seat; out of range gives null.
Player* BattleCore::GetParticipant(int index) const {
    if (index < 0 || index >= ParticipantCount()) return nullptr;
    return _participants[static_cast<std::size_t>(index)];
}

const GameGradeTableData* BattleCore::Grade() const { return _grade.get(); }

bool BattleCore::IsPlayerTurn(std::uint8_t seat) const {
    return _step != BattleStep::Finish && _operator != nullptr && _operator->Seat == seat;
}

// ---- turn cycle ----

void BattleCore::SetOperator(std::uint8_t seat) {
    // Starts a turn. Income is one Point for each taxable tile, so 5 such tiles add 5. An unknown
    // seat changes nothing: operator, step and clock stay as they were.
    Player* player = GetPlayer(seat);
    if (player == nullptr) {
        Log::Error("BattleCore.SetOperator: seat " + std::to_string(seat) + " has no player");
        return;
    }
    _operator = player;
    player->Point += static_cast<int>(GetTaxableTiles(seat).size());
    player->RoundRemainTime = static_cast<float>(_mapInfo.RoundTime);
    // Resets the tiles of all seats, not just the new operator's.
    RestTiles();
    _step = BattleStep::Expand;
}

void BattleCore::NextPlayer() {
    const int count = ParticipantCount();
    if (count == 0 || _operator == nullptr) return;
    const int round = _round;
    int position = 0;
    for (int i = 0; i < count; ++i) {
        if (_participants[static_cast<std::size_t>(i)] == _operator) {
            position = i;
            break;
        }
    }
    // Moves on at least one place, skips defeated players and raises the round when passing the
    // end of the list. With three participants, going from position 2 reaches 0 and a new round;
    // if 0 is defeated, 1 plays. The bound ends the search after one full lap, even when nobody is
    // left.
    for (int k = 0; k < count; ++k) {
        if (++position >= count) {
            position = 0;
            ++_round;
        }
        if (!_participants[static_cast<std::size_t>(position)]->Defeated) break;
    }
    SetOperator(_participants[static_cast<std::size_t>(position)]->Seat);
    Bus().Post(NotificationName::NotifyOperatorSet);
    if (_round > round) {
        // In a replay or a catch-up the recorder was already filled from the record, so adding
        // sections would store those rounds twice.
        if (_mode != BattleMode::Playback && !_synchronizing) {
            const Player* my = My();
            _battle.TheRecorder().AddSection(ConvertScore(my->Score), my->Power,
                                            static_cast<int>(GetGrowableTiles(_mySeat).size()));
        }
        // Comes after SetOperator, so the round's first player has been paid before the director
        // changes anything.
        _director->Action(_round);
        Examine(Instr(Instr::CODE_ACTION, _operator->Seat, 0, 0));
    }
}

// ---- tile operations ----

void BattleCore::RestTiles() {
    for (Tile& t : _map.Tiles()) t.Reset();
}

void BattleCore::FreeTile(Tile* tile) {
    if (!tile->IsFree()) {
        if (Player* owner = GetPlayer(tile->Seat())) {
            // Only a supplied tile still has its score counted. One that lost supply had it taken
            // back in TilePowerOff, and subtracting it here again would count it twice.
            if (tile->Voltage > 0) {
                const int s = CalTileScore(tile, false);
                owner->Score -= s;
                owner->TileScore -= s;
            }
            owner->Power -= tile->Power;
        }
    }
    // Must come last: the owner, Voltage and Power read above are needed to correct the owner's
    // totals.
    tile->Clear();
}

// Frees all tiles first and then posts once, so receivers see the finished state. The post happens
// even when the seat held no tile, with an empty list.
void BattleCore::ClearTiles(std::uint8_t seat) {
    std::vector<int> indices;
    for (Tile& t : _map.Tiles()) {
        if (t.Seat() != seat) continue;
        FreeTile(&t);
        indices.push_back(t.Index);
    }
    Bus().Post(NotificationName::NotifyTileClear, indices);
}

void BattleCore::DestroyTiles(const std::vector<Tile*>& tiles) {
    for (Tile* t : tiles) {
        // Settles the owner's score and Power before the tile is destroyed.
        FreeTile(t);
        t->Destroy();
    }
    Bus().Post(NotificationName::NotifyTileDestroy, tiles);
}

// Giving a tile to NONE goes through FreeTile, which corrects the old owner's totals. Any other
// seat changes ownership alone, so the caller has to settle Power and Score of both sides.
void BattleCore::SetTileSeat(Tile* tile, std::uint8_t seat) {
    if (seat == Player::NONE) {
        FreeTile(tile);
        return;
    }
    const Player* owner = GetPlayer(seat);
    tile->SetOwner(seat, owner != nullptr ? owner->Ally : 0);
}

void BattleCore::TilePowerUps(const std::vector<Tile*>& tiles) {
    for (Tile* t : tiles) {
        if (t->IsFree()) continue;
        Player* owner = GetPlayer(t->Seat());
        if (owner == nullptr) continue;
        // The same amount FreeTile later takes back from a supplied tile. The event is posted for
        // the local seat only and carries the converted score.
        const int s = CalTileScore(t, false);
        owner->Score += s;
        owner->TileScore += s;
        if (owner->Seat == _mySeat)
            Bus().Post(NotificationName::NotifyAddScore, ShowValue{t, ConvertScore(s)});
    }
}

void BattleCore::TilePowerOff(const std::vector<Tile*>& tiles) {
    for (Tile* t : tiles) {
        if (t->IsFree()) continue;
        Player* owner = GetPlayer(t->Seat());
        if (owner == nullptr) continue;
        // The tile's Voltage is already 0 here: take back its worth as a supplied tile.
        const int s = CalTileScore(t, true);
        owner->Score -= s;
        owner->TileScore -= s;
        // A tile cut off from supply loses one unit per call, and its owner's Power falls with it.
        // A tile of 3 stays with 2; a tile of 1 reaches 0 and is cleared. Tiles of a defeated
        // owner are cleared whatever is left.
        if (t->Power >= 1) {
            owner->Power -= 1;
            t->Power -= 1;
        }
        if (t->Power == 0 || owner->Defeated) t->Clear();
    }
}

// ---- tile queries ----

std::vector<Tile*> BattleCore::GetTiles(std::uint8_t seat) {
    // The pointers lead into the map's own tiles, so they should not be kept across another set-up
    // of the map.
    std::vector<Tile*> out;
    for (Tile& t : _map.Tiles())
        if (t.Seat() == seat) out.push_back(&t);
    return out;
}

std::vector<Tile*> BattleCore::GetTaxableTiles(std::uint8_t seat) {
    std::vector<Tile*> out;
    for (Tile& t : _map.Tiles())
        if (t.Seat() == seat && t.Taxable()) out.push_back(&t);
    return out;
}

std::vector<Tile*> BattleCore::GetGrowableTiles(std::uint8_t seat) { return GetTaxableTiles(seat); }

std::vector<Tile*> BattleCore::GetExpandableTiles(std::uint8_t seat) {
    std::vector<Tile*> out;
    for (Tile& t : _map.Tiles()) {
        if (t.Seat() != seat || !t.Active()) continue;
        // One hostile neighbour is enough, and the break keeps a tile from being listed twice.
        // GetTile's result is used unchecked, so AdjacentIndices must yield only indices on the
        // map.
        for (const std::int32_t n : _map.AdjacentIndices(t.Index)) {
            const Tile* other = _map.GetTile(n);
            if (other->Accessible() && other->IsHostile(t)) {
                out.push_back(&t);
                break;
            }
        }
    }
    return out;
}

// Hostility is judged from the owner of center. Whether center itself is able to act is not
// checked, unlike in GetExpandableTiles.
std::vector<Tile*> BattleCore::GetTargets(const Tile* center) {
    std::vector<Tile*> out;
    for (Tile* t : _map.GetTilesAround(center, 1))
        if (t->Accessible() && t->IsHostile(*center)) out.push_back(t);
    return out;
}

std::vector<Tile*> BattleCore::GetNeighbors(const Tile* center) {
    std::vector<Tile*> out;
    for (Tile* t : _map.GetTilesAround(center, 1))
        if (t->Accessible()) out.push_back(t);
    return out;
}

// ---- digest ----

std::uint64_t BattleCore::StateDigest() const {
    // FNV-1a over a fixed little-endian serialisation; no pointers, no floats.
    std::uint64_t h = 14695981039346656037ull;
    // FNV-1a mixes the byte in before it multiplies. The unsigned product wraps modulo 2^64, which
    // is well defined.
    auto byte = [&h](std::uint8_t b) {
        h ^= b;
        h *= 1099511628211ull;
    };
    // Shifting instead of copying memory makes the order independent of the machine: 0x01020304
    // goes in as 04, 03, 02, 01.
    auto u32 = [&byte](std::uint32_t v) {
        for (int i = 0; i < 4; ++i) byte(static_cast<std::uint8_t>(v >> (8 * i)));
    };
    auto i32 = [&u32](std::int32_t v) { u32(static_cast<std::uint32_t>(v)); };
    // The order and width of everything fed in below are part of the digest; adding, dropping or
    // moving a field changes the result for the same state. The dice are not included.
    u32(static_cast<std::uint32_t>(_map.TileCount()));
    for (const Tile& t : _map.Tiles()) {
        i32(static_cast<std::int32_t>(t.Type));
        byte(t.Seat());
        u32(t.Ally());
        i32(t.Power);
        i32(t.Voltage);
        i32(t.Attack);
        i32(t.Defend);
    }
    u32(static_cast<std::uint32_t>(_participants.size()));
    for (const Player* p : _participants) {
        byte(p->Seat);
        u32(p->Ally);
        i32(p->Point);
        i32(p->Power);
        i32(p->Score);
        i32(p->TileScore);
        i32(p->Kill);
        byte(p->Defeated ? 1 : 0);
    }
    i32(_round);
    i32(static_cast<std::int32_t>(_step));
    // NONE can stand for a missing operator because Init refuses it as a participant's seat.
    byte(_operator != nullptr ? _operator->Seat : Player::NONE);
    return h;
}

}  // namespace hex
