// The visual routines of the battle scene: refreshes, fog, ripples, waves, floating hints,
// the expand presentation, wrap-around placement and camera placement.
#include <set>

#include "battle/Electric.h"
#include "engine/Assets.h"
#include "engine/Tween.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/BattleTemplates.h"
#include "scenes/battle/MonoBattle.h"

namespace hex {
namespace {
constexpr float FOG_FADE = 0.3f;
constexpr int FOG_CLEARING = 1;  // the fog view's Tag while it fades out
}  // namespace

// Goes through the seat's tiles in the core and skips those without a view.
void MonoBattle::RePower(std::uint8_t seat) {
    for (const Tile* t : BattleCore::Instance().GetTiles(seat))
        if (MonoTile* view = TileView(t->Index)) view->RePower();
}

void MonoBattle::RePower() {
    for (auto& [index, view] : _tileDict) view->RePower();
}

void MonoBattle::ReForce(std::uint8_t seat) {
    for (const Tile* t : BattleCore::Instance().GetTiles(seat))
        if (MonoTile* view = TileView(t->Index)) view->ReForce();
}

void MonoBattle::ReForce() {
    for (auto& [index, view] : _tileDict) view->ReForce();
}

// ------------------------------------------------------------------ fog

void MonoBattle::SetFog() {
    BattleCore& core = BattleCore::Instance();
    Map& map = core.TheMap();
    const Player* my = core.My();
    // Tiles start as unseen, and those around each tile of the person's alliance are then marked.
    // With no person's player nothing gets marked, so the fog closes everywhere.
    std::vector<bool> visible(static_cast<std::size_t>(map.TileCount()), false);
    if (my != nullptr)
        for (Tile& t : map.Tiles())
            if (t.Ally() == my->Ally)
                for (const Tile* near : map.GetTiles(&t, 1)) visible[near->Index] = true;
    for (auto& [index, fog] : _fogDict) {
        // A fog view whose index lies beyond the map's tiles counts as unseen instead of reading
        // past the vector.
        const bool seen = index < static_cast<int>(visible.size()) && visible[static_cast<std::size_t>(index)];
        if (!seen) {
            if (!fog->ActiveSelf()) {
                fog->SetActive(true);
                // Alpha starts at 0, so the fog fades in from clear instead of appearing at once.
                fog->SetColor(Color{1, 1, 1, 0});
                Tweens::Fade(fog, 1, FOG_FADE)->SetEase(Ease::Linear);
            } else if (fog->Tag == FOG_CLEARING) {
                // Hidden again while clearing: fade back instead of ending up clear.
                Tweens::Kill(fog);
                // The fade that would have reset the tag has just been stopped, so it is reset
                // here; left set, the fog would count as still clearing.
                fog->Tag = 0;
                Tweens::Fade(fog, 1, FOG_FADE)->SetEase(Ease::Linear);
            }
        } else if (fog->ActiveSelf() && fog->Tag != FOG_CLEARING) {
            // The tag keeps later calls from restarting a fade that is under way, which matters
            // because OnExpand calls SetFog after every expansion. The node stays active until the
            // fade completes, so HasFog reports fog until then.
            fog->Tag = FOG_CLEARING;
            Tweens::Kill(fog);
            Tweens::Fade(fog, 0, FOG_FADE)->SetEase(Ease::Linear).OnComplete([fog = fog] {
                fog->Tag = 0;
                fog->SetActive(false);
            });
        }
    }
}

bool MonoBattle::HasFog(const Tile* tile) const {
    // No tile, no fog root or a hidden fog root all mean a clear view. A fog that is still fading,
    // in or out, counts as fog.
    if (tile == nullptr || FogRoot == nullptr || !FogRoot->ActiveSelf()) return false;
    const Node* fog = FogView(tile->Index);
    return fog != nullptr && fog->ActiveSelf();
}

// Switches off the tile views that lie under fully opaque fog. The opacity is the same product
// TintedSprite draws with, so at a fade of 0.5 the tile below still shows. The tag is tested too,
// because a fog that has just begun to clear can still have full alpha.
void MonoBattle::HideCoveredViews() {
    const bool fogOn = FogRoot != nullptr && FogRoot->ActiveSelf();
    for (auto& [index, view] : _tileDict) {
        const Node* fog = FogView(index);
        const auto* tinted = dynamic_cast<const TintedSprite*>(fog);
        const float opacity = fog == nullptr ? 0 : fog->GetColor().a * (tinted != nullptr ? tinted->Base.a : 1.0f);
        const bool covered = fogOn && fog != nullptr && fog->ActiveSelf() && fog->Tag != FOG_CLEARING && opacity >= 1.0f;
        view->GetNode()->SetActive(!covered);
    }
}

// ------------------------------------------------------------------ ripples and waves

Node* MonoBattle::PopPooled(std::vector<Node*>& stack) {
    // The pools never run dry: with one left, another joins first.
    if (stack.size() <= 1) {
        // TargetRoot owns the node, and the stacks only lend it out. With A alone in the stack, a
        // new B is pushed and handed out, and A stays in reserve. If the template cannot be
        // loaded, the last node is used up and then null is returned.
        if (auto more = Load(AssetName::Ripple)) {
            more->SetActive(false);
            stack.push_back(TargetRoot->AddChild(std::move(more)));
            ++_pooledRipples;
        }
    }
    if (stack.empty()) return nullptr;
    Node* n = stack.back();
    stack.pop_back();
    return n;
}

void MonoBattle::ShowRipple() {
    BattleCore& core = BattleCore::Instance();
    // The wanted cells are collected first and compared with the ripples on show, so a ripple that
    // stays wanted keeps running and only the differences go to or come from the pool.
    std::set<int> wanted;
    for (auto& [index, view] : _tileDict)
        if (view->GetTile()->Seat() == core.MySeat() && view->Expandable()) wanted.insert(index);
    for (auto it = _rippleDict.begin(); it != _rippleDict.end();) {
        if (wanted.count(it->first) != 0) {
            ++it;
            continue;
        }
        Tweens::Kill(it->second);
        it->second->SetActive(false);
        _rippleStack.push_back(it->second);
        // erase returns the next entry, so the loop must not advance it again.
        it = _rippleDict.erase(it);
    }
    for (const int index : wanted) {
        if (_rippleDict.count(index) != 0) continue;
        Node* ripple = PopPooled(_rippleStack);
        if (ripple == nullptr) return;
        ripple->SetActive(true);
        PlaceAtCell(ripple, index);
        ShowRippleStep(ripple);  // joins the beat where it stands
        _rippleDict[index] = ripple;
    }
    if (_rippleDict.empty()) {
        StopRippleBeat();
    } else if (!_rippleBeat || !_rippleBeat->IsActive()) {
        _rippleGrowth = 0;
        // One endless tween drives every ripple, which keeps them in step however late they
        // joined. It holds this and never ends on its own, so StopRippleBeat has to kill it once
        // no ripple is left.
        _rippleBeat = Tweens::Number(0, 1, RIPPLE_SECONDS, [this](float growth) {
            _rippleGrowth = growth;
            for (auto& [index, ripple] : _rippleDict) ShowRippleStep(ripple);
        });
        _rippleBeat->SetEase(Ease::OutCubic).SetLoops(-1, LoopType::Restart).SetSteps(RIPPLE_STEPS).SetTarget(this);
    }
}

// Size and alpha run against each other: at a growth of 0.25 the ripple has scale 0.25 and alpha
// 0.75, and at 1 it is full size and invisible.
void MonoBattle::ShowRippleStep(Node* ripple) const {
    ripple->SetLocalScale(_rippleGrowth);
    ripple->SetColor(Color{WHITE.r, WHITE.g, WHITE.b, 1 - _rippleGrowth});
}

// Growth goes back to 0 so that the next ripple, placed before a new beat starts, does not appear
// at the old size.
void MonoBattle::StopRippleBeat() {
    if (_rippleBeat) _rippleBeat->Kill();
    _rippleBeat.reset();
    _rippleGrowth = 0;
}

void MonoBattle::HideRipple() {
    for (auto& [index, ripple] : _rippleDict) {
        Tweens::Kill(ripple);
        ripple->SetActive(false);
        _rippleStack.push_back(ripple);
    }
    _rippleDict.clear();
    StopRippleBeat();
}

// Takes one ripple away and leaves the beat to the others; it stops only with the last one.
void MonoBattle::HideRipple(const Tile* tile) {
    auto it = _rippleDict.find(tile->Index);
    if (it == _rippleDict.end()) return;
    Tweens::Kill(it->second);
    it->second->SetActive(false);
    _rippleStack.push_back(it->second);
    _rippleDict.erase(it);
    if (_rippleDict.empty()) StopRippleBeat();
}

void MonoBattle::BurstWave(const Tile* tile) {
    const int index = tile->Index;
    // One wave per tile: a second burst is dropped while the first still runs.
    if (_waveDict.count(index) != 0) return;
    Node* wave = PopPooled(_waveStack);
    if (wave == nullptr) return;
    wave->SetActive(true);
    PlaceAtCell(wave, index);
    wave->SetLocalScale(0);
    wave->SetColor(WHITE);
    _waveDict[index] = wave;
    Tweens::Scale(wave, 2, 0.7f)->SetEase(Ease::OutExpo);
    // The node goes back to the pool from the fade, since at 0.8 seconds it outlasts the 0.7 of
    // the growth; returned earlier, it could be lent out while still being animated.
    Tweens::Fade(wave, 0, 0.8f)->SetEase(Ease::OutExpo).OnComplete([this, wave, index] {
        Tweens::Kill(wave);
        wave->SetActive(false);
        _waveStack.push_back(wave);
        _waveDict.erase(index);
    });
}

// ------------------------------------------------------------------ floating hints

Vec3 MonoBattle::TilePosition(const Tile* tile) const {
    // The view's position comes first because on a wrapping map the view may stand one map width
    // away from the tile's own center.
    if (const MonoTile* view = TileView(tile->Index)) return view->GetNode()->WorldPosition();
    const Vec2 c = BattleCore::Instance().TheMap().GetTileCenter(tile->Index);
    return {c.x, c.y, 0};
}

void MonoBattle::HintTileEvent(const Tile* tile, int change, Color color) {
    // Negative numbers bring their own sign, so only gains need one added: 3 gives "+3", -2 gives
    // "-2" and 0 stays "0".
    HintTileEvent(tile, change > 0 ? "+" + std::to_string(change) : std::to_string(change), color);
}

void MonoBattle::HintTileEvent(const Tile* tile, const std::string& text, Color color) {
    auto floating = Load(AssetName::HudFloating);
    if (!floating) return;
    // The controller is fetched before the node is moved into HudRoot, as floating is null
    // afterwards; the node itself stays the same, so the pointer remains good.
    HudFloatingCtrl* ctrl = floating->Get<HudFloatingCtrl>();
    HudRoot->AddChild(std::move(floating));
    const Vec3 at = TilePosition(tile);
    // Numbers are signed; anything else is a message.
    const bool number = !text.empty() && (text[0] == '+' || text[0] == '-' || (text[0] >= '0' && text[0] <= '9'));
    ctrl->Play(Vec3{at.x, at.y, -1}, text, color, number ? HudFloatingCtrl::NUMBER_SIZE : TEXT_SIZE);
}

void MonoBattle::HintTileGrowup(const TileGrowup& growup) {
    _stepByStep = false;
    if (HasFog(growup.Source)) return;
    HintGrowth(growup.Source, growup.SourceAdd);
    Play(AssetName::UI_Click);
}

void MonoBattle::HintGrowth(const Tile* tile, int added) {
    // Still rising over the same tile: it counts on instead of a second number over the first.
    if (_growFloater != nullptr && _growFloaterTile == tile->Index) {
        // Adding 1 and then 2 while the number still rises gives one "+3" that starts over from
        // the tile.
        _growFloaterValue += added;
        const Vec3 at = TilePosition(tile);
        _growFloater->Rise(Vec3{at.x, at.y, -1}, "+" + std::to_string(_growFloaterValue));
        return;
    }
    auto floating = Load(AssetName::HudFloating);
    if (!floating) return;
    HudFloatingCtrl* ctrl = floating->Get<HudFloatingCtrl>();
    HudRoot->AddChild(std::move(floating));
    const Vec3 at = TilePosition(tile);
    ctrl->Play(Vec3{at.x, at.y, -1}, "+" + std::to_string(added), GREEN, HudFloatingCtrl::NUMBER_SIZE);
    if (_growFloater != nullptr) _growFloater->OnGone = nullptr;  // one tile's rise at a time
    _growFloater = ctrl;
    _growFloaterTile = tile->Index;
    _growFloaterValue = added;
    // The pointer must be dropped when the floating text goes, or the next growth would call into
    // a node that is gone. The comparison keeps an older text from clearing a newer one.
    ctrl->OnGone = [this, ctrl] {
        if (_growFloater == ctrl) _growFloater = nullptr;
    };
}

void MonoBattle::HintTileExpand(const TileExpand& e) {
    const bool fogOn = FogRoot != nullptr && FogRoot->ActiveSelf();
    // With a visible attacker _stepByStep is true; with a fogged one it depends on whether the
    // target can be seen.
    if (fogOn && HasFog(e.Source)) _stepByStep = !HasFog(e.Target);
    else _stepByStep = true;
    // Every loss is red, the attacker's own too: a player reads the colour before the number.
    if (!HasFog(e.Source) && e.SourceSub != 0) HintTileEvent(e.Source, -e.SourceSub, RED);
    // Nothing about a fogged target is given away: no number, no wave and no sound.
    if (HasFog(e.Target)) return;
    if (e.TargetSub != 0) HintTileEvent(e.Target, -e.TargetSub, RED);
    if (e.TargetAdd != 0) {
        Play(e.Target->Type == TileType::Water ? AssetName::UI_Ocean : AssetName::UI_Placed);
        BurstWave(e.Target);
    } else {
        Play(AssetName::UI_Fight);
    }
}

// ------------------------------------------------------------------ expand presentation

void MonoBattle::OnExpand(const TileExpand& e) {
    BattleCore& core = BattleCore::Instance();
    Map& map = core.TheMap();
    // Source and target are in the list from the start and skipped in both loops, so they are not
    // added twice; HintTileExpand shows what happens to them.
    std::vector<Tile*> affected{e.Source, e.Target};
    bool placed = false, error = false;
    const Electric& electric = Electric::Instance();
    for (Tile* t : electric.Ups()) {
        if (t == e.Source || t == e.Target) continue;
        if (MonoTile* view = TileView(t->Index)) view->PowerUps();
        affected.push_back(t);
        if (!HasFog(t)) placed = true;
    }
    for (Tile* t : electric.Off()) {
        if (t == e.Source || t == e.Target) continue;
        if (MonoTile* view = TileView(t->Index)) view->PowerOff();
        affected.push_back(t);
        if (!HasFog(t)) {
            HintTileEvent(t, -1, RED);
            error = true;
        }
    }
    // The areas around affected tiles overlap, and the set makes sure that a tile shared by
    // several of them is refreshed once.
    std::set<int> done;
    for (Tile* t : affected)
        for (const Tile* near : map.GetTiles(t, 1))
            if (done.insert(near->Index).second)
                if (MonoTile* view = TileView(near->Index)) view->ReForce();
    if (placed) Play(AssetName::UI_Placed);
    if (error) Play(AssetName::UI_Error);
    // The loops above still judge by the fog from before the move, and the hints below by the new
    // one: a tile just hidden counts as fogged at once, a tile just uncovered only after its fade.
    SetFog();
    HintTileExpand(e);
    if (core.IsMyTurn()) ShowRipple();
}

// ------------------------------------------------------------------ camera and placement

void MonoBattle::OnGameStart() {
    SetCameraPosition(Vec3{_camera.Start.x, _camera.Start.y, CAMERA_Z});
    if (BattleCore::Instance().TheMapInfo().Cylinder) {
        // The width of one full turn of the map, as in PlaceAtCell and PlaceAroundCamera. With the
        // visors at plus and minus half of it, they stand where WrapAround moves tiles from one
        // side to the other.
        const float w = _camera.Bound.x + Map::TILE_W;
        if (Visor_L != nullptr) {
            Visor_L->SetActive(true);
            Visor_L->SetLocalPosition(Vec3{-w / 2, 0, 1});
        }
        if (Visor_R != nullptr) {
            Visor_R->SetActive(true);
            Visor_R->SetLocalPosition(Vec3{w / 2, 0, 1});
        }
        PlaceAroundCamera();
    } else {
        if (Visor_L != nullptr) Visor_L->SetActive(false);
        if (Visor_R != nullptr) Visor_R->SetActive(false);
    }
    // Set last, when camera, visors and tiles are in place.
    _operational = true;
}

void MonoBattle::JumpToNextExpandable() {
    if (_rippleDict.empty()) {
        _pin = -1;
        return;
    }
    auto it = _rippleDict.find(_pin);
    // Steps to the ripple after the pinned one and returns to the first at the end. If the pinned
    // tile has no ripple any more, the left test is true and the iterator is not advanced, so it
    // also starts from the first.
    if (it == _rippleDict.end() || ++it == _rippleDict.end()) it = _rippleDict.begin();
    _pin = it->first;
    const Vec2 c = BattleCore::Instance().TheMap().GetTileCenter(_pin);
    SetCameraPosition(Vec3{c.x, c.y, CAMERA_Z});
}

// Moves a center by one map width when it lies more than half a width from the camera. With a
// width of 20 and the camera at 8, a center at -7 is 15 to the left and becomes 13. It shifts once
// only, so the result is within half a width just when the distance was at most one and a half.
Vec2 MonoBattle::WrapAround(Vec2 center, float cameraX, float mapWidth) {
    float x = center.x;
    if (x - cameraX < -mapWidth / 2) x += mapWidth;
    else if (x - cameraX > mapWidth / 2) x -= mapWidth;
    return {x, center.y};
}

void MonoBattle::PlaceAtCell(Node* view, int index) const {
    const Vec2 c = BattleCore::Instance().TheMap().GetTileCenter(index);
    if (!Wraps()) {
        view->SetLocalPosition(Vec3{c.x, c.y, 0});
        return;
    }
    const float w = _camera.Bound.x + Map::TILE_W;
    const Vec2 p = WrapAround(c, CameraPosition().x, w);
    view->SetLocalPosition(Vec3{p.x, p.y, 0});
}

// Puts fog, tile, marker, ripple and wave of a cell at the same point, so a cell crossing the seam
// moves as a whole. A layer left out would stay behind on the other side. Cells that lack one of
// these are skipped by the null tests.
void MonoBattle::PlaceAroundCamera() {
    const Map& map = BattleCore::Instance().TheMap();
    const float a = CameraPosition().x;
    const float w = _camera.Bound.x + Map::TILE_W;
    const int count = map.TotalCol() * map.TotalRow();
    for (int index = 0; index < count; ++index) {
        const Vec2 p = WrapAround(map.GetTileCenter(index), a, w);
        const Vec3 at{p.x, p.y, 0};
        if (Node* fog = FogView(index)) fog->SetLocalPosition(at);
        if (MonoTile* view = TileView(index)) view->GetNode()->SetLocalPosition(at);
        if (Node* marker = TargetMarker(index)) marker->SetLocalPosition(at);
        if (Node* ripple = RippleOn(index)) ripple->SetLocalPosition(at);
        if (Node* wave = WaveOn(index)) wave->SetLocalPosition(at);
    }
    // The edge masks travel with the camera.
    if (VisorRoot != nullptr) VisorRoot->SetLocalPosition(Vec3{a, CameraPosition().y, 0});
}

}  // namespace hex
