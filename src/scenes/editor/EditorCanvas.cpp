/*
 * Holds the map being painted in the editor and keeps battle tiles and stored description in step.
 * Init turns the words of MapInfo::MapData into tiles, Pick finds the tile under a point, Apply
 * paints a brush stroke, and Save packs the tiles back into words and stores them. Init has to
 * come first, because the core, the map description and the slot used by the others are set there.
 * The power to place is changed in single steps or by holding a button through Press, FixedStep
 * and Release. EditorMapTestReady reads the same packed words without needing a canvas.
 */
#include "base/Storage.h"
#include "scenes/editor/EditorCanvas.h"

#include <cmath>

#include "base/Log.h"
#include "battle/BattleCore.h"
#include "battle/Electric.h"
#include "battle/Map.h"
#include "battle/Tile.h"
#include "content/LocalText.h"

namespace hex {

void EditorCanvas::Init(BattleCore& core, MapInfo& info, TileType defaultType, int slot) {
    _core = &core;
    _info = &info;
    _slot = slot;
    SeatList.clear();
    // Players are registered before the cells are read, because each owned cell looks up its seat
    // below. Creeps and blocks follow the participants, so that their cells find an owner too.
    core.ClearPlayers();
    for (const Player& p : info.Players) {
        core.AddPlayer(p);
        SeatList.push_back(p.Seat);
    }
    Player creeps;
    creeps.Seat = Player::CREEPS;
    creeps.Ally = 0;
    creeps.Name = LocalText::CREEPS();
    creeps.Style = 0;
    core.AddPlayer(creeps);
    SeatList.push_back(Player::CREEPS);
    Player blocks;
    blocks.Seat = Player::BLOCKS;
    blocks.Ally = 0;
    blocks.Name = LocalText::BLOCKS();
    blocks.Style = 255;
    core.AddPlayer(blocks);
    SeatList.push_back(Player::BLOCKS);

    Map& map = core.TheMap();
    map.Init(info.MapCol, info.MapRow, info.Cylinder);
    const std::size_t count = static_cast<std::size_t>(info.MapCol) * static_cast<std::size_t>(info.MapRow);
    bool rebuilt = false;
    // A map without cells, or with a number that does not fit its size, is filled with the default
    // terrain, unowned and without power. This replaces the old cells.
    if (info.MapData.size() != count) {
        info.MapData.assign(count, static_cast<std::uint32_t>(defaultType) | (std::uint32_t{Player::NONE} << 8));
        rebuilt = true;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Tile* tile = map.GetTile(static_cast<int>(i));
        // A word holds the type in bits 0 to 7, the seat in 8 to 15 and the power in 16 to 23:
        // type 2, seat 3 and power 10 are 0x0A0302.
        const std::uint32_t word = info.MapData[i];
        tile->Clear();
        tile->Type = static_cast<TileType>(word & 0xFF);
        const auto seat = static_cast<std::uint8_t>((word >> 8) & 0xFF);
        // Power counts only with an owner; an unowned cell stays as Clear left it.
        if (seat == Player::NONE) continue;
        const Player* owner = core.GetPlayer(seat);
        if (owner == nullptr) {
            Log::Warning("Editor: cell " + std::to_string(i) + " belongs to seat " + std::to_string(seat) +
                         ", which has no player; it loads unowned");
            continue;
        }
        tile->SetOwner(seat, owner->Ally);
        tile->Power = static_cast<int>((word >> 16) & 0xFF);
    }
    // Supply depends on the whole map, so it is calculated once after all cells are in place.
    Electric::Instance().Calculate(core);
    _bound = count > 0 ? map.GetTileCenter(static_cast<int>(count - 1)) : Vec2{};
    if (rebuilt) Save();
    // The first participant, or the creeps when the map has no participants.
    CurrentSeat = SeatList.empty() ? Player::CREEPS : SeatList.front();
}

// The distance after which a cylinder map repeats: the centre of the last tile plus one tile
// width.
float EditorCanvas::WrapWidth() const { return _bound.x + Map::TILE_W; }

std::uint32_t EditorCanvas::AllyOf(std::uint8_t seat) const {
    const Player* p = _core != nullptr ? _core->GetPlayer(seat) : nullptr;
    return p != nullptr ? p->Ally : 0;
}

Tile* EditorCanvas::Pick(Vec2 at) const {
    if (_core == nullptr || _info == nullptr) return nullptr;
    Map& map = _core->TheMap();
    const bool wraps = _info->Cylinder;
    const float w = WrapWidth();
    // The span starts half a tile left of x = 0. With a tile width of 1 and w = 10, x = 10.2
    // becomes 0.2 and x = -0.7 becomes 9.3.
    if (wraps && w > 0) at.x -= std::floor((at.x + Map::TILE_W / 2) / w) * w;  // into the map's own span
    Tile* tile = map.GetTile(at.x, at.y);
    if (tile == nullptr) return nullptr;
    const Vec2 c = map.GetTileCenter(tile->Index);
    float dx = at.x - c.x;
    // Measures to the nearest copy of the tile across the seam: with w = 10 a distance of 9.6
    // becomes -0.4.
    if (wraps && w > 0) dx -= std::nearbyint(dx / w) * w;
    const float dy = at.y - c.y;
    if (std::sqrt(dx * dx + dy * dy) >= PICK_RADIUS) return nullptr;
    // Force can stand only on accessible tiles, so others cannot be picked in this mode; terrain
    // can be painted anywhere.
    if (Mode == EditorMode::Force && !tile->Accessible()) return nullptr;
    return tile;
}

// Paints the brush around `centre` and reports the touched tiles and those whose supply moved.
// Changed means that a tile was touched, even if it already had the same values.
EditorCanvas::Stroke EditorCanvas::Apply(Tile* centre) {
    Stroke stroke;
    if (_core == nullptr || centre == nullptr) return stroke;
    const std::vector<Tile*> tiles = _core->TheMap().GetTiles(centre, CurrentBrush);
    if (Mode == EditorMode::Force) {
        for (Tile* t : tiles) {
            if (!t->Accessible()) continue;
            // Cleared first so a tile that was fed for its old owner keeps the power just placed.
            t->Clear();
            if (!ClearForce) {
                t->SetOwner(CurrentSeat, AllyOf(CurrentSeat));
                t->Power = CurrentPower;
            }
            stroke.Touched.push_back(t);
        }
    } else {
        for (Tile* t : tiles) {
            t->Type = CurrentType;
            // Terrain that cannot be entered loses its owner and power; on other terrain they
            // survive the repaint.
            if (!t->Accessible()) t->Clear();
            stroke.Touched.push_back(t);
        }
    }
    stroke.Changed = !stroke.Touched.empty();
    Electric& electric = Electric::Instance();
    electric.Calculate(*_core);
    // Copied and then extended by the tiles that lost supply, so the caller gets both directions
    // in one list.
    stroke.SupplyMoved = electric.Ups();
    stroke.SupplyMoved.insert(stroke.SupplyMoved.end(), electric.Off().begin(), electric.Off().end());
    if (stroke.Changed) Save();
    return stroke;
}

void EditorCanvas::Save() {
    if (_core == nullptr || _info == nullptr) return;
    const std::vector<Tile>& tiles = _core->TheMap().Tiles();
    _info->MapData.resize(tiles.size());
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        const Tile& t = tiles[i];
        // The counterpart of the unpacking in Init. The mask keeps power out of the bits above its
        // own: 300 would be stored as 44.
        _info->MapData[i] = static_cast<std::uint32_t>(t.Type) | (std::uint32_t{t.Seat()} << 8) |
                            ((static_cast<std::uint32_t>(t.Power) & 0xFF) << 16);
    }
    MapInfo::Save(Storage::Instance(), _slot, *_info);
}

bool EditorCanvas::IncreasePower() {
    if (CurrentPower >= MAX_POWER) return false;
    ++CurrentPower;
    return true;
}

bool EditorCanvas::DecreasePower() {
    if (CurrentPower < MIN_POWER + 1) return false;
    --CurrentPower;
    return true;
}

// Starts the count anew, so each hold waits the full delay. The press itself does not change the
// power.
void EditorCanvas::Press(bool incr) {
    if (incr) {
        _holdIncr = true;
        _holdIncrSteps = 0;
    } else {
        _holdDecr = true;
        _holdDecrSteps = 0;
    }
}

void EditorCanvas::Release(bool incr) {
    if (incr) _holdIncr = false;
    else _holdDecr = false;
}

// Meant to be called at a steady rate. With HOLD_STEPS at 20, the first 21 calls only count, and
// from the 22nd on each call moves the power by one. Returns whether a step was taken, which stops
// at the limits.
bool EditorCanvas::FixedStep() {
    bool changed = false;
    if (_holdIncr) {
        if (_holdIncrSteps > HOLD_STEPS) changed |= IncreasePower();
        ++_holdIncrSteps;
    }
    if (_holdDecr) {
        if (_holdDecrSteps > HOLD_STEPS) changed |= DecreasePower();
        ++_holdDecrSteps;
    }
    return changed;
}

bool EditorMapTestReady(const MapInfo& info, const std::vector<Player>& players) {
    // Negative sizes become 0 before the cast, which would otherwise turn them into huge counts.
    const std::size_t count = static_cast<std::size_t>(std::max(info.MapCol, 0)) * static_cast<std::size_t>(std::max(info.MapRow, 0));
    if (count == 0 || info.MapData.size() != count || players.empty()) return false;
    auto participant = [&](std::uint32_t seat) {
        for (const Player& p : players)
            if (p.Seat == seat) return true;
        return false;
    };
    bool firstHolds = false, otherHolds = false;
    for (std::uint32_t word : info.MapData) {
        const std::uint32_t seat = (word >> 8) & 0xFF;
        if (seat == Player::NONE || seat == Player::CREEPS || seat == Player::BLOCKS) continue;
        // One cell owned by a seat outside the participants refuses the whole map.
        if (!participant(seat)) return false;
        if ((word & 0xFF) != static_cast<std::uint32_t>(TileType::Stronghold)) continue;
        if (seat == players.front().Seat) firstHolds = true;
        else otherHolds = true;
    }
    // With participants on seats 1 and 2, each needs a stronghold. A map with a single participant
    // can never pass.
    return firstHolds && otherHolds;
}

}  // namespace hex
