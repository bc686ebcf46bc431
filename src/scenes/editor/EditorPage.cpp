/*
 * Connects the editor screen's controls and touches to an EditorCanvas and redraws the tile views
 * after a change. Init depends on its order: the canvas sets up the battle core's map and the seat
 * list, views, camera and option lists are built from them, and last the Switch methods copy the
 * lists' values into the canvas. A stroke starts in OnFingerDown with a picked tile, may be
 * cancelled in OnFingerSet, and is applied in OnFingerUp, which refreshes only the tiles the
 * canvas reports.
 */
#include "scenes/frontend/UiNotificationName.h"
#include "scenes/editor/EditorPage.h"

#include <cmath>

#include "base/Log.h"
#include "battle/BattleCore.h"
#include "battle/Map.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/CameraCtrl.h"
#include "scenes/battle/MonoTile.h"
#include "scenes/editor/CreatorFormCtrl.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

void Sound(const std::string& name) { AudioManager::Instance().LoadSound(name); }

// The five terrain buttons, in their order.
constexpr std::array<TileType, 5> BUTTON_TYPES{TileType::Plain, TileType::Stronghold, TileType::Mountain, TileType::Water,
                                                TileType::Hollow};

// Takes the rest position rather than the present one, so raising twice does not add up: with a
// rest y of 0 the button stands at 20 or 0, whatever it was before.
void Raise(Button* button, bool raised, Vec2 rest) {
    if (button == nullptr) return;
    button->AnchoredPosition = {rest.x, raised ? rest.y + EditorPage::SELECT_Y : rest.y};
    if (Label* label = button->GetLabel()) label->SetActive(raised);
}

}  // namespace

std::string EditorPage::StyleSprite(int style) {
    if (const auto* row = TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, style)) return row->Image();
    if (style == 0) return SpriteName::Creep;
    if (style == 255) return SpriteName::Neutral;
    return {};
}

void EditorPage::Start() {
    NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
    Touch::OnFingerDown(this, [this](Finger& f) { OnFingerDown(f); });
    Touch::OnFingerUpdate(this, [this](Finger& f) { OnFingerSet(f); });
    Touch::OnFingerUp(this, [this](Finger& f) { OnFingerUp(f); });
    _touchRegistered = true;
    const std::array<std::string, 5> labels{LocalText::EDITOR_PLAIN(), LocalText::EDITOR_STRONGHOLD(),
                                            LocalText::EDITOR_MOUNTAIN(), LocalText::EDITOR_OCEAN(), LocalText::EDITOR_HOLLOW()};
    for (std::size_t i = 0; i < TypeButtons.size(); ++i)
        if (TypeButtons[i] != nullptr) TypeButtons[i]->SetLabel(labels[i], 34, PanelStyle::INK)->Place({0.5f, 0}, {0, -30}, {220, 50});
    if (PlaceButton) PlaceButton->SetLabel(LocalText::PLACE(), 36);
    if (EraseButton) EraseButton->SetLabel(LocalText::ERASE(), 36);
    GameData& data = GameData::Instance();
    // The canvas keeps a reference to this map and strokes write into it, so it has to live in
    // GameData and not in a local.
    if (!data.EditorMapInfo) data.EditorMapInfo = MapInfo{};
    Init(*data.EditorMapInfo, data.EditorTileType);
}

void EditorPage::OnDestroy() {
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
    if (_touchRegistered) Touch::RemoveHandlers(this);
    _touchRegistered = false;
}

void EditorPage::Init(MapInfo& info, TileType defaultType) {
    GameData& data = GameData::Instance();
    BattleCore& core = BattleCore::Instance();
    _canvas.Init(core, info, defaultType, data.EditorMapSlot);

    // One view per tile.
    if (TileRoot != nullptr)
        while (TileRoot->ChildCount() > 0) TileRoot->Child(0)->Detach();
    // These are raw pointers to the views just detached, so they must go before new ones are
    // added.
    _tileList.clear();
    Map& map = core.TheMap();
    const int count = map.TotalCol() * map.TotalRow();
    // Index order is a rule: PlaceViews and the stroke code take _tileList[i] to be the view of
    // tile i.
    for (int index = 0; index < count && TileRoot != nullptr; ++index) {
        auto tile = GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::Tile);
        if (!tile) break;
        MonoTile* view = tile->Get<MonoTile>();
        const Vec2 c = map.GetTileCenter(index);
        tile->SetLocalPosition(Vec3{c.x, c.y, 0});
        TileRoot->AddChild(std::move(tile));
        if (view != nullptr) {
            view->Init(map.GetTile(index));
            _tileList.push_back(view);
        }
    }

    // The camera over the middle tile.
    const Vec2 middle = map.GetTileCenter(info.MapCol * info.MapRow / 2);
    _camera = CameraFrame{_canvas.Bound(), info.Cylinder, middle};
    if (MainCamera != nullptr) MainCamera->Position = Vec3{middle.x, middle.y, CAMERA_Z};

    // The lists.
    if (PlayerList) {
        std::vector<std::string> names;
        // Keeps SeatList's order, because SwitchPlayer and Notify use the list position as the
        // index into SeatList. A seat without a player shows its number.
        for (std::uint8_t seat : _canvas.SeatList) {
            const Player* p = core.GetPlayer(seat);
            names.push_back(p != nullptr ? p->Name : std::to_string(seat));
        }
        PlayerList->SetOptions(names, 0);
    }
    if (ModeList) ModeList->SetOptions({LocalText::TERRAIN(), LocalText::FORCE()}, 0);
    if (BrushList)
        BrushList->SetOptions({Format(LocalText::N_TILE(), 1), Format(LocalText::N_TILE(), 7), Format(LocalText::N_TILE(), 19)}, 0);
    SwitchMode();
    SwitchBrush();
    // Index 2 in BUTTON_TYPES is Mountain, so the editor opens with that terrain chosen instead of
    // the canvas default, Plain.
    SwitchType(2);
    SwitchPlayer();
    BrushForce();
    const float w = _canvas.WrapWidth();
    for (auto [visor, side] : {std::pair{Visor_L, -1.0f}, std::pair{Visor_R, 1.0f}}) {
        if (visor == nullptr) continue;
        visor->SetActive(info.Cylinder);
        visor->SetLocalPosition(Vec3{side * w / 2, 0, 1});
    }
    if (info.Cylinder) PlaceViews();
}

void EditorPage::SwitchMode() {
    _canvas.Mode = ModeList != nullptr && ModeList->Value() == 1 ? EditorMode::Force : EditorMode::Terrain;
    if (TerrainPanel) TerrainPanel->SetActive(_canvas.Mode == EditorMode::Terrain);
    if (ForcePanel) ForcePanel->SetActive(_canvas.Mode == EditorMode::Force);
    Sound(AssetName::UI_Switch);
}

// The list position is the brush radius: 0, 1 and 2 match the 1, 7 and 19 tiles offered, as a hex
// disc of radius r has 1 + 3r(r + 1) tiles. A missing list gives radius 0.
void EditorPage::SwitchBrush() {
    _canvas.CurrentBrush = BrushList != nullptr ? std::clamp(BrushList->Value(), 0, 2) : 0;
    Sound(AssetName::UI_Switch);
}

// An index outside the five buttons keeps the current type but still lines the buttons up with it.
void EditorPage::SwitchType(int index) {
    if (index >= 0 && index < static_cast<int>(BUTTON_TYPES.size())) _canvas.CurrentType = BUTTON_TYPES[static_cast<std::size_t>(index)];
    for (std::size_t i = 0; i < TypeButtons.size(); ++i) {
        Button* b = TypeButtons[i];
        if (b == nullptr) continue;
        const bool selected = BUTTON_TYPES[i] == _canvas.CurrentType;
        Raise(b, selected, {b->AnchoredPosition.x, 0});
    }
    Sound(AssetName::UI_Switch);
}

void EditorPage::SwitchPlayer() {
    const int v = PlayerList != nullptr ? PlayerList->Value() : 0;
    if (v >= 0 && v < static_cast<int>(_canvas.SeatList.size())) _canvas.CurrentSeat = _canvas.SeatList[static_cast<std::size_t>(v)];
    RefreshForceSprite();
    ShowPower();
    Sound(AssetName::UI_Switch);
}

void EditorPage::RefreshForceSprite() {
    const Player* p = BattleCore::Instance().GetPlayer(_canvas.CurrentSeat);
    if (ForceStyle != nullptr && p != nullptr) SetSprite(ForceStyle, StyleSprite(p->Style));
}

void EditorPage::ShowPower() {
    if (PowerText) PowerText->Text = std::to_string(_canvas.CurrentPower);
}

void EditorPage::IncreasePower() {
    _canvas.IncreasePower();
    ShowPower();
    Sound(AssetName::UI_Click);
}

void EditorPage::DecreasePower() {
    _canvas.DecreasePower();
    ShowPower();
    Sound(AssetName::UI_Click);
}

void EditorPage::Press(bool incr) { _canvas.Press(incr); }
void EditorPage::Release(bool incr) { _canvas.Release(incr); }

// Repeating must be asked before Release, as it is true only while the hold flag is set. A hold of
// up to 25 steps (half a second at 50 Hz) still counts as a click and moves the power by one; from
// step 26 on the click adds nothing.
void EditorPage::PowerClick(bool incr) {
    const bool repeated = _canvas.Repeating(incr);
    Release(incr);
    if (repeated) return;
    incr ? IncreasePower() : DecreasePower();
}

void EditorPage::FixedUpdate(float) {
    // A finger that left the button without a click ends the hold too.
    if (_canvas.Holding(true) && (IncreaseButton == nullptr || !IncreaseButton->IsPressed())) Release(true);
    if (_canvas.Holding(false) && (DecreaseButton == nullptr || !DecreaseButton->IsPressed())) Release(false);
    // Runs after both releases, so a button the finger has left does not repeat once more.
    if (_canvas.FixedStep()) ShowPower();
}

void EditorPage::BrushForce() {
    _canvas.ClearForce = false;
    Raise(PlaceButton, true, {0, 0});
    Raise(EraseButton, false, {0, 0});
    Sound(AssetName::UI_Click);
}

void EditorPage::ClearForce() {
    _canvas.ClearForce = true;
    Raise(PlaceButton, false, {0, 0});
    Raise(EraseButton, true, {0, 0});
    Sound(AssetName::UI_Click);
}

void EditorPage::ShowMenu() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    auto form = GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::CreatorForm);
    if (root == nullptr || !form) return;
    CreatorFormCtrl* ctrl = form->Get<CreatorFormCtrl>();
    root->PushSubPanel(std::move(form), false, true, PopupRootCtrl::DEFAULT_ALPHA);
    if (ctrl != nullptr && _canvas.Info() != nullptr) ctrl->Detail(*_canvas.Info());
    Sound(AssetName::UI_Click);
}

void EditorPage::LateUpdate(float) {
    if (_canvas.Info() != nullptr && _canvas.Info()->Cylinder) PlaceViews();
}

// Shows each tile at the copy of its place nearest the camera. With a width of 20 and the camera
// at x 9, a tile at -5 is 14 to the left, more than 10, so it is drawn at 15, 6 to the right. At
// most one shift is made, which is enough while a tile lies within one and a half widths of the
// camera.
void EditorPage::PlaceViews() {
    if (MainCamera == nullptr) return;
    const float w = _canvas.WrapWidth();
    const float a = MainCamera->Position.x;
    const Map& map = BattleCore::Instance().TheMap();
    for (std::size_t i = 0; i < _tileList.size(); ++i) {
        // Starts from the map's own centre and not from the view's last position, so shifts do not
        // add up over frames.
        Vec2 c = map.GetTileCenter(static_cast<int>(i));
        if (c.x - a < -w / 2) c.x += w;
        else if (c.x - a > w / 2) c.x -= w;
        _tileList[i]->GetNode()->SetLocalPosition(Vec3{c.x, c.y, 0});
    }
    if (VisorRoot != nullptr) VisorRoot->SetLocalPosition(Vec3{a, MainCamera->Position.y, 0});
}

// Forgets the previous tile first, so that a press rejected here (popup open, over a control,
// second finger) leaves nothing for OnFingerUp to paint.
void EditorPage::OnFingerDown(const Finger& finger) {
    _brushCenter = nullptr;
    if (!PopupRootCtrl::NoPopup() || finger.IsOverGui || Touch::TouchCount() > 1 || MainCamera == nullptr) return;
    const Vec3 world = MainCamera->ScreenToWorld(finger.ScreenPosition);
    _brushCenter = _canvas.Pick({world.x, world.y});
}

void EditorPage::OnFingerSet(const Finger& finger) {
    if (!finger.Set || finger.Up) return;  // the up event decides
    const Vec2 d = finger.SwipeScreenDelta();
    // The squared swipe is compared with 256, a distance of 16: a move of (12, 10) gives 244 and
    // keeps the stroke, (12, 11) gives 265 and drops it. Nothing here sets the tile again, so
    // sliding back does not revive the stroke.
    if (finger.IsOverGui || Touch::TouchCount() != 1 || d.x * d.x + d.y * d.y > EditorCanvas::DRAG_THRESHOLD) _brushCenter = nullptr;
}

void EditorPage::OnFingerUp(const Finger& finger) {
    // Taken and cleared before the checks, so each way out leaves no stroke pending.
    Tile* centre = _brushCenter;
    _brushCenter = nullptr;
    if (centre == nullptr || finger.IsOverGui || Touch::TouchCount() > 1 || !PopupRootCtrl::NoPopup()) return;
    const EditorCanvas::Stroke stroke = _canvas.Apply(centre);
    for (Tile* t : stroke.Touched) {
        MonoTile* view = _tileList.at(t->Index);
        view->ReTerrain();
        view->ReForce();
    }
    // A supply change leaves the terrain alone, so redrawing the force is enough here.
    for (Tile* t : stroke.SupplyMoved) _tileList.at(t->Index)->ReForce();
    if (!stroke.Changed) return;
    if (_canvas.Mode == EditorMode::Force) Sound(_canvas.ClearForce ? AssetName::UI_Fight : AssetName::UI_Placed);
    else Sound(_canvas.CurrentType == TileType::Hollow ? AssetName::UI_Fight : AssetName::UI_Placed);
}

std::vector<std::string> EditorPage::AttentionList() {
    return {NotificationName::NotifyEditorTileStyle, NotificationName::NotifyEditorPlayerName};
}

// EditorPlayerIndex is a position in SeatList, not a seat number, so it is turned into the seat
// before the player is looked up; the style or name itself comes as the notification's data. An
// index outside the list, or a seat without a player, ends the call.
void EditorPage::Notify(const Notification& n) {
    BattleCore& core = BattleCore::Instance();
    const int index = GameData::Instance().EditorPlayerIndex;
    if (index < 0 || index >= static_cast<int>(_canvas.SeatList.size())) return;
    const std::uint8_t seat = _canvas.SeatList[static_cast<std::size_t>(index)];
    Player* p = core.GetPlayer(seat);
    if (p == nullptr) return;
    if (n.name == NotificationName::NotifyEditorTileStyle) {
        const int* style = n.Data<int>();
        if (style == nullptr || TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, *style) == nullptr) return;
        p->Style = *style;  // the battle keeps copies of the participants
        if (_canvas.CurrentSeat == seat) RefreshForceSprite();
        for (MonoTile* view : _tileList)
            if (view->GetTile()->Seat() == seat) view->ReForce();
    } else if (n.name == NotificationName::NotifyEditorPlayerName) {
        const std::string* name = n.Data<std::string>();
        if (name == nullptr) return;
        p->Name = *name;
        if (PlayerList) {
            std::vector<std::string> names = PlayerList->Options();
            if (index < static_cast<int>(names.size())) names[static_cast<std::size_t>(index)] = *name;
            // Passes the present value back, so the rename does not move the selection.
            PlayerList->SetOptions(names, PlayerList->Value());
        }
    }
}

}  // namespace hex
