/*
 * Builds one tile view and one fog node per map cell, keyed by cell index, then runs the battle on
 * top of them. Touches become Hub instructions, and notifications from the bus come back through
 * Notify to redraw tiles, markers, ripples and floating numbers. Awake has to subscribe before
 * Start launches the core, and Start has to fill the dictionaries and pools before anything looks
 * a view up. Between touches the shared state is _selected (the pressed tile), _focused with
 * _targets (the chosen source and where it can go) and _virtualGrowup (points poured but not yet
 * sent).
 */
#include "scenes/battle/MonoBattle.h"

#include <algorithm>
#include <cmath>

#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "content/LocalText.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Tween.h"
#include "engine/Touch.h"
#include "engine/Time.h"
#include "records/Achievements.h"
#include "scenes/frontend/GameData.h"
#include "records/Recorder.h"

namespace hex {
namespace N = NotificationName;

namespace {
// Fingers on the screen, counting one that is lifting this frame.
int Touching(const Finger& finger) { return Touch::TouchCount() + (finger.Set ? 0 : 1); }

// Left squared because DRAG_THRESHOLD is squared too, which spares a square root. An offset of
// (12, 10) gives 244 and is still a tap; (12, 11) gives 265 and is a drag.
float SquaredOffset(const Finger& finger) {
    const Vec2 d = finger.SwipeScreenDelta();
    return d.x * d.x + d.y * d.y;
}
}  // namespace

MonoBattle::MonoBattle() = default;

// Covers a controller destroyed without OnDestroy. After OnDestroy the bus pointer is null and the
// flag false, so neither removal runs twice.
MonoBattle::~MonoBattle() {
    if (_bus != nullptr) _bus->RemoveSubscriber(this);
    if (_touchRegistered) Touch::RemoveHandlers(this);
}

// ------------------------------------------------------------------ lifecycle

void MonoBattle::Awake() {
    // The pointer is kept so that unsubscribing goes to the same bus that was joined here.
    _bus = &NotificationCenter::Instance();
    _bus->AddSubscriber(this);
}

void MonoBattle::OnDestroy() {
    if (_bus != nullptr) _bus->RemoveSubscriber(this);
    _bus = nullptr;
    if (_touchRegistered) Touch::RemoveHandlers(this);
    _touchRegistered = false;
    // The floater is a node of its own, so its callback is cut before this controller goes away.
    if (_growFloater != nullptr) _growFloater->OnGone = nullptr;
    _growFloater = nullptr;
}

// The result can be empty, so callers test it before use; a missing template costs its view and
// not the whole battle.
std::unique_ptr<Node> MonoBattle::Load(const std::string& name) const {
    return GameHelper::LoadTemplate(AssetBundleKey::Templates, name);
}

void MonoBattle::Start() {
    BattleCore& core = BattleCore::Instance();
    _tileDict.clear();
    _fogDict.clear();
    _targetDict.clear();
    _targetStack.clear();
    _rippleDict.clear();
    _rippleStack.clear();
    _waveDict.clear();
    _waveStack.clear();
    _stepByStep = false;
    _skipAIShow = false;

    if (auto bubble = Load(AssetName::HudBubble)) {
        _bubble = bubble->Get<HudBubbleCtrl>();
        HudRoot->AddChild(std::move(bubble))->SetActive(false);
    }

    Map& map = core.TheMap();
    const bool wraps = Wraps();
    const int count = map.TotalCol() * map.TotalRow();
    for (int index = 0; index < count; ++index) {
        const Vec2 center = map.GetTileCenter(index);
        if (auto fog = Load(AssetName::Fog)) {
            fog->SetLocalPosition(Vec3{center.x, center.y, 0});
            _fogDict[index] = FogRoot->AddChild(std::move(fog));
        }
        if (auto tile = Load(AssetName::Tile)) {
            // On a wrapping map the position depends on the camera, so it is left to
            // PlaceAroundCamera, which LateUpdate runs each frame.
            if (!wraps) tile->SetLocalPosition(Vec3{center.x, center.y, 0});
            // Fetched before the move below, which leaves tile empty. The raw pointer stays usable
            // because TileRoot now owns the node.
            MonoTile* view = tile->Get<MonoTile>();
            TileRoot->AddChild(std::move(tile));
            if (view != nullptr) {
                view->Init(map.GetTile(index));
                _tileDict[index] = view;
            }
        }
    }
    // Fog nodes are built even on maps without fog; only their root is switched, which is also how
    // NotifySwitchFog turns the layer on or off later.
    FogRoot->SetActive(core.TheMapInfo().HasFog);

    // Markers are made once, hidden, and then travel between _targetStack and _targetDict. With
    // POOL_SIZE at 6, a seventh target would get no marker but would still be in _targets and
    // accept a tap.
    for (int i = 0; i < POOL_SIZE; ++i)
        if (auto marker = Load(AssetName::Target)) {
            marker->SetActive(false);
            _targetStack.push_back(TargetRoot->AddChild(std::move(marker)));
        }
    for (int i = 0; i < POOL_SIZE; ++i)
        if (auto ripple = Load(AssetName::Ripple)) {
            ripple->SetActive(false);
            _rippleStack.push_back(TargetRoot->AddChild(std::move(ripple)));
        }
    // Waves use the ripple template but keep their own stack, so a burst of waves can't use up the
    // ripples.
    for (int i = 0; i < POOL_SIZE; ++i)
        if (auto wave = Load(AssetName::Ripple)) {
            wave->SetActive(false);
            _waveStack.push_back(TargetRoot->AddChild(std::move(wave)));
        }
    _pooledRipples = static_cast<int>(_rippleStack.size() + _waveStack.size());

    SetFog();
    ShowRipple();
    _camera = FrameCamera(core.TheMap(), core.TheMapInfo().Cylinder, core.MySeat());
    // Comes after the views, pools and camera limits are ready, so that notifications from here on
    // find tiles to update.
    core.Start();
    Routines::Start(AutomatorRoutine(), this);
    // A playback takes no instructions from fingers, so _selected is not set by touch there.
    // LateUpdate reads the touch count directly to notice someone looking around.
    if (core.Mode() != BattleMode::Playback) {
        Touch::OnFingerDown(this, [this](Finger& f) { OnFingerDown(f); });
        Touch::OnFingerUpdate(this, [this](Finger& f) { OnFingerSet(f); });
        Touch::OnFingerUp(this, [this](Finger& f) { OnFingerUp(f); });
        _touchRegistered = true;
    }
}

void MonoBattle::Update(float dt) {
    BattleCore& core = BattleCore::Instance();
    // The map waits while a panel is open; its ripples rest with it (and so does the screen).
    if (const bool popup = !PopupEmpty(); popup != _popupOpen) {
        // Reached only when the popup state changes, so the ripples are not restarted on each
        // frame. Closing a panel brings them back only in the player's own turn.
        _popupOpen = popup;
        if (popup) HideRipple();
        else if (core.IsMyTurn()) ShowRipple();
    }
    if (core.Mode() == BattleMode::Multiplayer) {
        Hub::Instance().Update();
        core.Update(dt);
    }
    if (core.Mode() == BattleMode::Playback && core.IsMyTurn() && PopupEmpty()) {
        // The countdown stands still while a panel is open or the turn is not ours. It is reset to
        // the full interval, not increased by it, so a late frame delays later steps and never
        // causes two in a row.
        _timer -= dt;
        if (_timer <= 0) {
            _timer = REPLAY_INTERVAL;
            Recorder& recorder = Recorder::Instance();
            if (!recorder.IsEnd()) Hub::Instance().Input(recorder.NextStep(), false);
        }
    }
}

void MonoBattle::FollowInReplay(const Tile* tile) {
    if (MainCamera == nullptr || tile == nullptr || BattleCore::Instance().Mode() != BattleMode::Playback) return;
    // The person's own look around wins for a while; hidden moves are not followed.
    if (Time::RealTime() < _followPausedUntil || HasFog(tile)) return;
    const Vec3 at = TilePosition(tile);
    const Vec3 from = MainCamera->Position;
    // Only when the move happens away from the middle of the view: the camera does not twitch.
    const float halfH = MainCamera->OrthographicSize;
    // A screen height of zero would divide by zero, so the view is then taken as square.
    const float halfW = MainCamera->ScreenSize.y > 0 ? halfH * MainCamera->ScreenSize.x / MainCamera->ScreenSize.y : halfH;
    // With an orthographic size of 300 on a 1600 by 900 screen the half view is about 533 by 300,
    // and the quiet zone 320 by 180. A move 300 to the side leaves the camera alone; one 350 to
    // the side starts a glide.
    if (std::fabs(at.x - from.x) < halfW * FOLLOW_SLACK && std::fabs(at.y - from.y) < halfH * FOLLOW_SLACK) return;
    Camera* camera = MainCamera;
    // An earlier glide is stopped first, or two tweens would write the position in turn. Using the
    // camera as the target is also what lets LateUpdate stop a glide on touch.
    Tweens::Kill(camera);
    Tweens::Number(0, 1, FOLLOW_DURATION, [camera, from, at](float k) {
        camera->Position = {from.x + (at.x - from.x) * k, from.y + (at.y - from.y) * k, from.z};
    })->SetTarget(camera).SetEase(Ease::OutCubic);
}

void MonoBattle::LateUpdate(float /*dt*/) {
    // A finger on the map in a replay: the person looks around; the camera stops following.
    if (BattleCore::Instance().Mode() == BattleMode::Playback && Touch::TouchCount() > 0) {
        // Renewed on each frame with a finger down, so the pause counts from the end of the touch
        // and not from its start.
        _followPausedUntil = Time::RealTime() + FOLLOW_PAUSE;
        if (MainCamera != nullptr) Tweens::Kill(MainCamera);
    }
    if (Wraps()) PlaceAroundCamera();
    HideCoveredViews();
}

Routine MonoBattle::AutomatorRoutine() {
    for (;;) {
        // An open panel stops the computer players but not the loop: it still waits below, so it
        // never spins without yielding.
        if (PopupEmpty()) {
            if (TickAutomators) TickAutomators();
            else BattleCore::Instance().AI_Tick();
        }
        // Read after the tick, so a step-by-step flag raised by that action already slows the next
        // one. Skipping the show drops the wait to one fixed step.
        if (_stepByStep && !_skipAIShow) co_await WaitSeconds(AI_SHOW_INTERVAL);
        else co_await WaitFixedStep();
    }
}

// ------------------------------------------------------------------ touch

bool MonoBattle::TouchGuards(const Finger& finger) const {
    // Touching adds one for a lifting finger, so the last finger going up still counts as 1 and
    // passes, while two fingers fail. The final test is what lets the callers use _selected
    // without checking it again.
    return _operational && !finger.IsOverGui && Touching(finger) == 1 && _selected != nullptr;
}

bool MonoBattle::DragCancel(const Finger& finger) {
    if (SquaredOffset(finger) <= DRAG_THRESHOLD) return false;
    // Points already poured are sent, not lost, when the finger slides away. This must come before
    // _selected is cleared, since it names the tile to grow.
    RealizeVirtualGrowup();
    // The focused tile keeps its pressed look, because its targets are still on offer.
    if (_selected != _focused) _tileDict[_selected->Index]->Released();
    _selected = nullptr;
    return true;
}

void MonoBattle::OnFingerDown(const Finger& finger) {
    // A press left over from a touch the guards ignored (a second finger came down) is undone.
    if (_selected != nullptr && _selected != _focused) _tileDict[_selected->Index]->Released();
    // Points left from an ignored touch are dropped here without being sent; they belonged to a
    // tile that is no longer selected.
    _virtualGrowup = 0;
    _selected = nullptr;
    if (!PopupEmpty() || GameData::Instance().SceneOpening || !_operational || finger.IsOverGui) return;
    if (Touching(finger) != 1) return;
    const Vec3 world = ScreenPointToWorld(finger.ScreenPosition);
    Tile* tile = BattleCore::Instance().TheMap().GetTile(world.x, world.y);
    if (tile == nullptr || !tile->Accessible()) return;
    // Only tiles with a view can be selected. Later code indexes _tileDict with the selection
    // directly, and a missing key there would insert a null view.
    auto it = _tileDict.find(tile->Index);
    if (it == _tileDict.end()) return;
    const Vec3 at = it->second->GetNode()->WorldPosition();
    const float dx = world.x - at.x, dy = world.y - at.y;
    // The tap must also fall within SIZE_X of where the view is drawn, since on a wrapping map the
    // drawn copy may stand a map width away from the cell's own centre.
    if (dx * dx + dy * dy >= static_cast<float>(Map::SIZE_X * Map::SIZE_X)) return;
    _selected = tile;
    it->second->Pressed();
}

void MonoBattle::OnFingerSet(const Finger& finger) {
    if (!finger.Set || !TouchGuards(finger)) return;
    if (DragCancel(finger)) return;
    BattleCore& core = BattleCore::Instance();
    const Player* my = core.My();
    // One point at most is added per call, so after a slow frame the count catches up over the
    // next updates. The player's Point is not reduced while pouring, which is why the running
    // count is compared with it.
    if (finger.Age >= Touch::TapThreshold && core.Step() == BattleStep::Growup && my != nullptr &&
        _selected->Seat() == core.MySeat() && _selected->Growable() && _virtualGrowup < my->Point &&
        _virtualGrowup < PouredPoints(finger.Age - Touch::TapThreshold)) {
        _virtualGrowup += 1;
        NotificationCenter::Instance().Post(N::NotifyVirtualGrowup, _virtualGrowup);
        _tileDict[_selected->Index]->VirtualGrowup();
        HintGrowth(_selected, 1);
        Play(AssetName::UI_Click);
    }
}

// The first point is due at once: 0 seconds gives 1, 0.5 gives 1 + 2 = 3. From one second on the
// fast rate adds to the slow total, so 1.25 gives 6 + 2 = 8.
int MonoBattle::PouredPoints(float seconds) {
    if (seconds < 0) return 0;
    if (seconds < POUR_FAST_AFTER) return 1 + static_cast<int>(seconds / POUR_INTERVAL);
    // The small addition keeps a quotient that lands just under 5 from being cut to 4, which would
    // make the count fall back at the switch of rates.
    const int slow = 1 + static_cast<int>(POUR_FAST_AFTER / POUR_INTERVAL + 1e-4f);
    return slow + static_cast<int>((seconds - POUR_FAST_AFTER) / POUR_FAST_INTERVAL);
}

void MonoBattle::OnFingerUp(const Finger& finger) {
    if (!TouchGuards(finger)) return;
    if (DragCancel(finger)) return;
    BattleCore& core = BattleCore::Instance();
    // Posted in any step, before the tap is acted on. A fogged tile is left out, so that a tap
    // does not reveal who holds it.
    if (!HasFog(_selected) && !_selected->IsFree() && _selected->Seat() != core.MySeat())
        NotificationCenter::Instance().Post(N::NotifyTileClicked, _selected);
    switch (core.Step()) {
    case BattleStep::Expand:
        // A tap on the source itself cancels the choice.
        if (_selected == _focused) {
            ClearExpand();
            Play(AssetName::UI_Switch);
        } else if (std::find(_targets.begin(), _targets.end(), _selected) != _targets.end()) {
            Hub::Instance().Expand(_focused->Index, _selected->Index);
            // Tested again because an NotifyExpandEnd handled during the call above has already
            // cleared the focus. TestExpand then tries the tile just attacked, so a captured tile
            // with targets of its own becomes the next source.
            if (_focused != nullptr) ClearExpand();
            TestExpand();
        } else {
            // The old choice goes first, because TestExpand appends to _targets and would mix in
            // the previous tile's targets.
            if (_focused != nullptr) ClearExpand();
            if (TestExpand()) Play(AssetName::UI_Switch);
        }
        break;
    case BattleStep::Growup: {
        _tileDict[_selected->Index]->Released();
        const Player* my = core.My();
        // A short tap is worth exactly one point, and nothing is sent when the player has none. A
        // longer press has been counting in OnFingerSet and sends its total here.
        if (finger.Age < Touch::TapThreshold) {
            if (_selected->Seat() == core.MySeat() && my != nullptr) {
                if (!_selected->Growable()) HintTileEvent(_selected, LocalText::NEEDS_STRONGHOLD_LINK(), WHITE);
                else if (my->Point >= 1) Hub::Instance().Growup(_selected->Index, 1);
            }
        } else {
            RealizeVirtualGrowup();
        }
        break;
    }
    case BattleStep::Finish: break;
    }
}

// ------------------------------------------------------------------ selection

bool MonoBattle::TestExpand() {
    if (_selected == nullptr) return false;
    BattleCore& core = BattleCore::Instance();
    if (_selected->Seat() == core.MySeat() && _selected->Active()) {
        std::vector<Tile*> targets = core.GetTargets(_selected);
        if (!targets.empty()) {
            _focused = _selected;
            _targets.insert(_targets.end(), targets.begin(), targets.end());
            MarkExpand();
            NotificationCenter::Instance().Post(N::NotifyTileFocused, _focused);
            return true;
        }
    }
    // Undoes the press from OnFingerDown. On success the tile stays pressed until ClearExpand
    // releases it.
    _tileDict[_selected->Index]->Released();
    return false;
}

void MonoBattle::MarkExpand() {
    // Markers still out go back to the pool first, so that a second call has the full set to hand
    // out.
    for (auto& [index, marker] : _targetDict) {
        marker->SetActive(false);
        _targetStack.push_back(marker);
    }
    _targetDict.clear();
    for (Tile* target : _targets) {
        if (_targetStack.empty()) break;
        Node* marker = _targetStack.back();
        _targetStack.pop_back();
        marker->SetActive(true);
        // White marks a target with no defence left; a Defend of 1 or more shows red.
        marker->SetColor(target->Defend <= 0 ? WHITE : RED);
        PlaceAtCell(marker, target->Index);
        _targetDict[target->Index] = marker;
    }
}

void MonoBattle::ClearExpand() {
    if (_focused != nullptr) _tileDict[_focused->Index]->Released();
    for (Tile* target : _targets) {
        auto it = _targetDict.find(target->Index);
        // A target that found the pool empty has no marker to return.
        if (it == _targetDict.end()) continue;
        it->second->SetActive(false);
        _targetStack.push_back(it->second);
        _targetDict.erase(it);
    }
    _targetDict.clear();
    _targets.clear();
    // Cleared before the post, so a subscriber that asks for Focused() or Targets() sees that
    // nothing is chosen.
    _focused = nullptr;
    NotificationCenter::Instance().Post(N::NotifyNoneFocused);
}

void MonoBattle::RealizeVirtualGrowup() {
    if (_virtualGrowup > 0 && _selected != nullptr) {
        const Player* my = BattleCore::Instance().My();
        const int points = my != nullptr ? my->Point : 0;
        // Points may have dropped since they were poured: 5 poured with 3 left sends 3, and with
        // no player it sends 0.
        Hub::Instance().Growup(_selected->Index, static_cast<std::uint16_t>(std::min(_virtualGrowup, points)));
    }
    // Reset only after the Hub call. While the count is above zero, NotifyGrowup shows no hint of
    // its own, because HintGrowth already showed these points as they were poured.
    _virtualGrowup = 0;
}

// ------------------------------------------------------------------ bus

std::vector<std::string> MonoBattle::AttentionList() {
    // Each name here has a branch in Notify; a new notification needs both.
    return {N::NotifyBattleStart, N::NotifyExpandStart, N::NotifyExpand,       N::NotifyExpandEnd,
            N::NotifyGrowup,      N::NotifyGrowupEnd,   N::NotifyOperatorSet,  N::NotifyTileClear,
            N::NotifyTileDestroy, N::NotifyBattleEnd,   N::NotifySwitchFog,    N::NotifyNextExpandable,
            N::NotifyTileAlpha,   N::NotifyAddScore,    N::NotifySkipAIShow,   N::NotifySubPower,
            N::NotifyShowBubble,  N::NotifyHideBubble};
}

void MonoBattle::Notify(const Notification& n) {
    BattleCore& core = BattleCore::Instance();
    const std::string& name = n.name;
    if (name == N::NotifyBattleStart) {
        OnGameStart();
    } else if (name == N::NotifyExpandStart) {
        const TileExpand* e = n.Data<TileExpand>();
        // Taking a free tile is no fight with another seat, so it does not count towards
        // achievements.
        if (e == nullptr || e->Target->IsFree()) return;
        const std::uint8_t me = core.MySeat();
        if (e->Source->Seat() != me && e->Target->Seat() != me) return;
        // Collects, without duplicates, the seats that fought ours. If we are seat 1 and attack
        // seat 3 twice, 3 is stored once. OnOperatorSet empties the list when our turn comes.
        std::vector<std::uint8_t>& seats = GameData::Instance().AchieveSeats;
        for (const std::uint8_t seat : {e->Source->Seat(), e->Target->Seat()})
            if (seat != me && std::find(seats.begin(), seats.end(), seat) == seats.end()) seats.push_back(seat);
        GameHelper::CheckAchievements(GameData::Instance());
    } else if (name == N::NotifyExpand) {
        if (const TileExpand* e = n.Data<TileExpand>()) {
            OnExpand(*e);
            FollowInReplay(e->Target);
        }
    } else if (name == N::NotifyExpandEnd) {
        _stepByStep = false;
        if (core.Operator() != nullptr) ReForce(core.Operator()->Seat);
        if (_focused != nullptr) ClearExpand();
        HideRipple();
    } else if (name == N::NotifyGrowup) {
        const TileGrowup* g = n.Data<TileGrowup>();
        if (g == nullptr) return;
        if (MonoTile* view = TileView(g->Source->Index)) view->RePower();
        if (_virtualGrowup == 0) HintTileGrowup(*g);
    } else if (name == N::NotifyGrowupEnd) {
        _stepByStep = false;
    } else if (name == N::NotifyOperatorSet) {
        OnOperatorSet();
    } else if (name == N::NotifyTileClear) {
        ReForce();
    } else if (name == N::NotifyTileDestroy) {
        if (const auto* tiles = n.Data<std::vector<Tile*>>())
            for (const Tile* t : *tiles) {
                if (MonoTile* view = TileView(t->Index)) view->ReTerrain();
                HideRipple(t);
            }
        ReForce();
        Play(AssetName::UI_Collapse);
    } else if (name == N::NotifyBattleEnd || name == N::NotifyHideBubble) {
        if (_bubble != nullptr) _bubble->Hide();
    } else if (name == N::NotifySwitchFog) {
        if (const bool* on = n.Data<bool>()) FogRoot->SetActive(*on);
    } else if (name == N::NotifyNextExpandable) {
        JumpToNextExpandable();
    } else if (name == N::NotifyTileAlpha) {
        // Tiles absent from the map keep the alpha they have.
        if (const auto* alpha = n.Data<std::map<int, float>>())
            for (auto& [index, view] : _tileDict) {
                auto it = alpha->find(index);
                if (it != alpha->end()) view->SetAlpha(it->second);
            }
    } else if (name == N::NotifyAddScore) {
        const ShowValue* v = n.Data<ShowValue>();
        if (v == nullptr || MainCamera == nullptr) return;
        auto floating = Load(AssetName::HudFloating);
        if (!floating) return;
        // Taken before the node is moved into HudRoot, as floating is empty afterwards.
        HudFloatingCtrl* ctrl = floating->Get<HudFloatingCtrl>();
        HudRoot->AddChild(std::move(floating));
        const Vec2 screen = MainCamera->ScreenSize;
        const std::optional<Vec2> at = ScoreCounterAt ? ScoreCounterAt() : std::nullopt;
        // Without a counter position, a 1600 by 900 screen sends the number to pixel (640, 800),
        // converted to world space because the floater moves there.
        const Vec3 end = ScreenPointToWorld(at ? *at : Vec2{screen.x / 2 - 160, screen.y - 100});
        const Vec3 start = TilePosition(v->Source);
        ctrl->Play(Vec3{start.x, start.y, 0}, end, "+" + std::to_string(v->Value), ORANGE);
    } else if (name == N::NotifySkipAIShow) {
        _skipAIShow = true;
    } else if (name == N::NotifySubPower) {
        const ShowValue* v = n.Data<ShowValue>();
        // Changes under fog are not shown, as the number would give away what happens there.
        if (v != nullptr && !HasFog(v->Source)) HintTileEvent(v->Source, v->Value, v->Value < 0 ? RED : WHITE);
    } else if (name == N::NotifyShowBubble) {
        const Bubble* b = n.Data<Bubble>();
        if (b != nullptr && _bubble != nullptr) _bubble->Show(b->Position, b->Content);
    }
}

void MonoBattle::OnOperatorSet() {
    BattleCore& core = BattleCore::Instance();
    // This is the switch TouchGuards and OnFingerDown read, so touches on the map do nothing in
    // other players' turns.
    _operational = core.IsMyTurn();
    if (core.IsMyTurn()) {
        if (MainCamera != nullptr) {
            const Vec2 screen = MainCamera->ScreenSize;
            const std::optional<Vec2> at = PointsCounterAt ? PointsCounterAt() : std::nullopt;
            const Vec3 end = ScreenPointToWorld(at ? *at : Vec2{screen.x / 2 + 160, screen.y - 100});
            // Each taxable tile sends its own "+1" to the points counter. This is display only; no
            // points are changed here.
            for (const Tile* t : core.GetTaxableTiles(core.MySeat())) {
                auto floating = Load(AssetName::HudFloating);
                if (!floating) break;
                HudFloatingCtrl* ctrl = floating->Get<HudFloatingCtrl>();
                HudRoot->AddChild(std::move(floating));
                const Vec3 start = TilePosition(t);
                ctrl->PlayJump(Vec3{start.x, start.y, 0}, end, "+1", MAGENTA);
            }
        }
        // A request to skip the computer players' show lasts until our next turn and then has to
        // be made again.
        _skipAIShow = false;
    }
    if (core.Operator() != nullptr) RePower(core.Operator()->Seat);
    if (core.IsMyTurn()) {
        ShowRipple();
        GameData::Instance().AchieveSeats.clear();
    }
    if (_bubble != nullptr) _bubble->Hide();
}

// ------------------------------------------------------------------ helpers

MonoTile* MonoBattle::TileView(int index) const {
    // Uses find, since indexing would add a null entry for an unknown cell. In the lookups below
    // null also means that nothing is shown on that cell right now.
    auto it = _tileDict.find(index);
    return it == _tileDict.end() ? nullptr : it->second;
}
Node* MonoBattle::FogView(int index) const {
    auto it = _fogDict.find(index);
    return it == _fogDict.end() ? nullptr : it->second;
}
Node* MonoBattle::TargetMarker(int index) const {
    auto it = _targetDict.find(index);
    return it == _targetDict.end() ? nullptr : it->second;
}
Node* MonoBattle::RippleOn(int index) const {
    auto it = _rippleDict.find(index);
    return it == _rippleDict.end() ? nullptr : it->second;
}
Node* MonoBattle::WaveOn(int index) const {
    auto it = _waveDict.find(index);
    return it == _waveDict.end() ? nullptr : it->second;
}

Vec3 MonoBattle::CameraPosition() const { return MainCamera != nullptr ? MainCamera->Position : Vec3{}; }
void MonoBattle::SetCameraPosition(Vec3 p) {
    if (MainCamera != nullptr) MainCamera->Position = p;
}

Vec3 MonoBattle::ScreenPointToWorld(Vec2 screen) const {
    // Without a camera the pixels are passed through as world coordinates.
    return MainCamera != nullptr ? MainCamera->ScreenToWorld(screen) : Vec3{screen.x, screen.y, 0};
}

bool MonoBattle::Wraps() const { return BattleCore::Instance().TheMap().Cylinder(); }

void MonoBattle::Play(const std::string& sound) const { AudioManager::Instance().LoadSound(sound); }

}  // namespace hex
