/*
 * Builds the page on which a player picks the map, size, teams, round time and two switches of an
 * online room, and sends the request to create it. The builder at the end makes the widgets and
 * stores pointers to them in the controller, which has to happen before Start fills the selectors.
 * From then on each selector reports changes to a handler that updates its text or picture, and a
 * new size also rebuilds the team choices. Nothing is copied into a separate settings object:
 * creating the room reads the current value of each selector and switch.
 */
#include "online/CreateRoomPage.h"

#include <algorithm>
#include <tuple>

#include "base/Log.h"
#include "battle/Battle.h"
#include "battle/BattleSetup.h"
#include "battle/RandomX.h"
#include "scenes/battle/TestRun.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/PlaygroundPage.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "online/net/GlobalNetwork.h"
#include "scenes/frontend/GameData.h"
#include "scenes/frontend/ConfigItemCtrl.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {

namespace {

const LadderMapTableData* LadderRow(int entry) {
    return TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, entry);
}
const MapSizeTableData* SizeRow(int entry) { return TableDataManager::Get<MapSizeTableData>(TableDataSheet::MapSize, entry); }

}  // namespace

// Returns table entries, not seat counts. A size needs at least two seats and no more seats than
// there are base styles, and only the first row for a seat count is kept. With 6 styles, rows of
// 2, 4, 4 and 8 seats yield the entries of the first three rows less the repeated 4, so two sizes.
std::vector<int> CreateRoomPage::OfferedSizes() {
    const std::size_t styles = GameHelper::BaseStyles().size();
    std::vector<int> sizes, seen;
    for (const auto* row : TableRows<MapSizeTableData>(TableDataSheet::MapSize)) {
        const int seats = row->MaxPlayers();
        if (seats < 2 || static_cast<std::size_t>(seats) > styles) continue;
        if (std::find(seen.begin(), seen.end(), seats) != seen.end()) continue;  // the battle takes the first
        seen.push_back(seats);
        sizes.push_back(row->Entry());
    }
    return sizes;
}

// The selector's value is used as an index into _groups. The result is null when there are no
// options, and it points into the vector, so it must not be kept across a call to BuildGroups,
// which replaces the contents.
const GroupsItem* CreateRoomPage::CurrentGroups() const {
    if (GroupsConfig == nullptr) return nullptr;
    const int k = GroupsConfig->Current();
    return k >= 0 && k < static_cast<int>(_groups.size()) ? &_groups[static_cast<std::size_t>(k)] : nullptr;
}

void CreateRoomPage::Start() {
    // A second call does nothing, so the handlers are not registered again and the player's
    // choices are not reset.
    if (_started) return;
    _started = true;
    std::vector<int> maps;
    // Rows marked as test maps are left out of the choice.
    for (const auto* row : TableRows<LadderMapTableData>(TableDataSheet::LadderMap))
        if (!row->Test()) maps.push_back(row->Entry());
    // Each handler is registered before Init, so a change reported while the list is being filled
    // already reaches it.
    MapConfig->OnSetCurrent([this](int dir) { OnMapChanged(dir); });
    MapConfig->Init(maps, 0, true);
    SizeConfig->OnSetCurrent([this](int dir) { OnSizeChanged(dir); });
    SizeConfig->Init(OfferedSizes(), 0, false);
    // The selector's value is the round time itself, shown here with "s" and handed unchanged to
    // the room properties.
    TimeConfig->OnSetCurrent([this](int dir) {
        if (TimeName) TimeName->Text = std::to_string(TimeConfig->Current()) + " s";
        if (dir != ConfigItemCtrl::DIR_NONE) Frontend::Sound(AssetName::UI_Click);
    });
    TimeConfig->Init(RoomRules::ROUND_TIMES, 3, false);
}

// Animates a change with two widgets: `second` carries the new content in while `main` carries the
// old content out. A negative dir brings the new one in from the left and sends the old one to the
// right; otherwise the sides are swapped. `done` must put the new content into `main`, which is
// the widget left showing afterwards. If either widget is null, `done` runs at once, with no
// animation or sound.
void CreateRoomPage::Slide(UiNode* main, UiNode* second, int dir, ConfigItemCtrl* lock, const std::function<void()>& done) {
    if (main == nullptr || second == nullptr) {
        done();
        return;
    }
    // Turning is locked until the move ends, because another turn would start a second animation
    // on the same two widgets.
    lock->SetTurnable(false);
    second->SetActive(true);
    second->AnchoredPosition = {dir < 0 ? CONFIG_X_L : CONFIG_X_R, CONFIG_Y};
    Tweens::AnchorMove(second, {0, CONFIG_Y}, CONFIG_DURATION)->SetEase(CONFIG_EASE);
    // The order at the end matters: `main` takes the new content while still off to the side, then
    // returns to the middle, and only then is `second` hidden, so the old content does not flash
    // up. The lambda holds its own copy of `done`, since it runs after this function has returned.
    Tweens::AnchorMove(main, {dir < 0 ? CONFIG_X_R : CONFIG_X_L, CONFIG_Y}, CONFIG_DURATION)
        ->SetEase(CONFIG_EASE)
        .OnComplete([main, second, lock, done] {
            done();
            main->AnchoredPosition = {0, CONFIG_Y};
            second->SetActive(false);
            lock->SetTurnable(true);
        });
    Frontend::Sound(AssetName::UI_Switch);
}

void CreateRoomPage::OnMapChanged(int dir) {
    const LadderMapTableData* row = LadderRow(MapConfig->Current());
    if (row == nullptr) return;
    if (MapName) MapName->Text = row->Name();
    const std::string icon = row->Icon();
    // Without a direction there is nothing to slide, so the picture is set directly and silently.
    // The name above has changed at once in either case.
    if (dir == ConfigItemCtrl::DIR_NONE) {
        SetSprite(MapIcon, icon);
        return;
    }
    SetSprite(MapIcon2, icon);
    Image* main = MapIcon;
    Slide(MapIcon, MapIcon2, dir, MapConfig, [main, icon] { SetSprite(main, icon); });
}

void CreateRoomPage::OnSizeChanged(int dir) {
    const MapSizeTableData* row = SizeRow(SizeConfig->Current());
    if (row == nullptr) return;
    if (SizeLabel) SizeLabel->Text = Format(LocalText::PLAYER_NUMBER(), row->MaxPlayers());
    const std::string name = row->Name();
    if (dir == ConfigItemCtrl::DIR_PREV || dir == ConfigItemCtrl::DIR_NEXT) {
        if (SizeName2) SizeName2->Text = name;
        Label* main = SizeName;
        // The label is tested inside because Slide also calls this when one of the two labels is
        // null.
        Slide(SizeName, SizeName2, dir, SizeConfig, [main, name] {
            if (main) main->Text = name;
        });
    } else if (dir == ConfigItemCtrl::DIR_NONE) {
        if (SizeName) SizeName->Text = name;
    } else {
        Frontend::Sound(AssetName::UI_Click);
    }
    // The possible teams depend on the number of seats, so each size change replaces the list and
    // starts again from its first option.
    BuildGroups(row->MaxPlayers());
}

void CreateRoomPage::BuildGroups(int seats) {
    _groups = RoomRules::GroupsOptions(seats);
    std::vector<int> indices;
    // The selector gets positions 0, 1, 2 and so on rather than table entries, which is what
    // CurrentGroups relies on.
    for (int k = 0; k < static_cast<int>(_groups.size()); ++k) indices.push_back(k);
    GroupsConfig->OnSetCurrent([this](int dir) {
        if (const GroupsItem* g = CurrentGroups(); g && GroupsName) GroupsName->Text = g->label;
        if (dir != ConfigItemCtrl::DIR_NONE) Frontend::Sound(AssetName::UI_Click);
    });
    GroupsConfig->Init(indices, 0, false);
}

void CreateRoomPage::CreateRoom() {
    GlobalNetwork& net = GlobalNetwork::Instance();
    if (!net.IsConnected()) return;
    const LadderMapTableData* map = LadderRow(MapConfig->Current());
    const MapSizeTableData* size = SizeRow(SizeConfig->Current());
    const GroupsItem* groups = CurrentGroups();
    if (map == nullptr || size == nullptr || groups == nullptr) {
        Log::Error("CreateRoomPage.CreateRoom: no map, size or teams to create a room with");
        return;
    }
    std::int32_t mapSeed = Battle::Current().NewSeed();
    std::int32_t battleSeed = Battle::Current().NewSeed();
    // Preset seeds replace both values together, so the map and the battle stay a matching pair.
    if (TestRun::RoomSeeds) std::tie(mapSeed, battleSeed) = *TestRun::RoomSeeds;
    // The number of seats is not among these properties; it goes to the network call separately
    // below. A switch that does not exist counts as off.
    const net::Properties props =
        RoomRules::MakeRoomProperties(Device::AppVersion(), mapSeed, battleSeed, map->Entry(), groups->groups,
                                      TimeConfig->Current(), LockFog && LockFog->IsOn(), ClientMore && ClientMore->IsOn());
    // The name draws on a seed of its own, leaving the map and battle seeds as they are. User
    // "Ann", number 4821 and map entry 3 give "Ann 4821-3".
    RandomX number(Battle::Current().NewSeed());
    const std::string name = GameData::Instance().TheProfile.UserName + " " + std::to_string(number.Range(1000, 10000)) +
                             "-" + std::to_string(map->Entry());
    Frontend::Sound(AssetName::UI_Click);
    net.CreateRoom(name, size->MaxPlayers(), props);
}

void CreateRoomPage::ShowMapDetail() {
    const LadderMapTableData* map = LadderRow(MapConfig ? MapConfig->Current() : 0);
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (map == nullptr || root == nullptr) return;
    std::unique_ptr<Node> made = Templates::Build(AssetName::MapDetail);
    auto* detail = made ? made->Get<MapDetailCtrl>() : nullptr;
    if (detail == nullptr) return;
    // The details are filled in before the push, which takes over ownership of the built panel.
    detail->Init(*map);
    root->PushSubPanel(std::move(made), false, true, 0.75f);
    Frontend::Sound(AssetName::UI_Click);
}

void CreateRoomPage::Close() {
    Frontend::Sound(AssetName::UI_Click);
    // The page is only deactivated, so its selectors and switches keep their state.
    GetNode()->SetActive(false);
}

// ------------------------------------------------------------------------ template

namespace {

// Builds one selector row and returns its controller; `display` receives the clipped area in which
// the caller puts the changing content.
ConfigItemCtrl* AddSelector(UiNode* body, const std::string& name, float y, float height, UiNode** display) {
    auto* row = body->Create<UiNode>(name);
    row->Place({0.5f, 0.5f}, {0, y}, {980, height});
    auto* ctrl = row->Add<ConfigItemCtrl>();
    auto* back = row->Create<Image>("Back");
    back->Stretch();
    back->SetColor(Color::Hex(0x263A52));
    back->CornerRadius = 40;
    ctrl->PrevGo = AddButton(row, "Prev", {-400, 0}, {120, 120}, "<", PanelStyle::ACCENT);
    ctrl->NextGo = AddButton(row, "Next", {400, 0}, {120, 120}, ">", PanelStyle::ACCENT);
    auto* d = row->Create<UiNode>("Display");
    // The area is shifted by -CONFIG_Y and its content sits at +CONFIG_Y, the height Slide uses,
    // so the two cancel and the content is centred in the row. Clipping hides whatever slides past
    // the 640 units between the arrows.
    d->Place({0.5f, 0.5f}, {0, -CreateRoomPage::CONFIG_Y}, {640, height});
    d->ClipChildren = true;
    *display = d;
    return ctrl;
}

// Returns the switch, while `name` belongs to the box around it; looking the name up later
// therefore finds the whole box, caption included.
Toggle* AddToggle(UiNode* body, const std::string& name, Vec2 at, const std::string& caption) {
    auto* box = body->Create<Image>(name);
    box->Place({0.5f, 0.5f}, at, {470, 130});
    box->SetColor(Color::Hex(0x263A52));
    box->CornerRadius = 36;
    AddText(box, "Caption", {-60, 0}, {300, 70}, 40, Color::White(), true, TextAlign::Left)->Text = caption;
    auto* t = box->Create<Toggle>("Toggle");
    t->Place({0.5f, 0.5f}, {150, 0}, {140, 70});
    return t;
}

}  // namespace

std::unique_ptr<Node> BuildCreateRoomPage() {
    auto page = std::make_unique<Image>("CreateRoomPage");
    page->Stretch();
    page->SetColor(Color::Hex(0x1B2838));
    page->RaycastTarget = true;
    auto* body = page->Create<UiNode>("Body");
    body->Place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto* fit = body->Add<FitToParent>();
    auto* ctrl = page->Add<CreateRoomPage>();
    constexpr float Y = CreateRoomPage::CONFIG_Y;

    AddText(body, "Title", {0, 860}, {800, 110}, 68, Color::White(), true)->Text = LocalText::CREATE_ROOM();
    Button* close = AddButton(body, "Close", {-440, 860}, {130, 130}, "←", PanelStyle::ACCENT);
    // The captured pointer stays valid because the controller belongs to the same page as the
    // button.
    close->AddListener([ctrl] { ctrl->Close(); });

    // Each AddSelector call overwrites this, so a row's content has to be added before the next
    // row is made.
    UiNode* d = nullptr;
    ctrl->MapConfig = AddSelector(body, "MapConfig", 580, 300, &d);
    ctrl->MapIcon = AddImage(d, "MapIcon", {0, Y}, {180, 180}, Color::White());
    ctrl->MapIcon2 = AddImage(d, "MapIcon2", {0, Y}, {180, 180}, Color::White());
    ctrl->MapIcon->PreserveAspect = ctrl->MapIcon2->PreserveAspect = true;
    // The spare icon stays hidden except during a slide.
    ctrl->MapIcon2->SetActive(false);
    // The name goes on the row rather than in the clipped area, so it stays put while the icon
    // slides.
    ctrl->MapName = AddText(static_cast<UiNode*>(body->Find("MapConfig")), "MapName", {0, -115}, {600, 60}, 42,
                            Color::White(), true);
    Button* detail = AddButton(static_cast<UiNode*>(body->Find("MapConfig")), "Detail", {250, -115}, {64, 64}, "i",
                               PanelStyle::ACCENT);
    detail->AddListener([ctrl] { ctrl->ShowMapDetail(); });

    ctrl->SizeConfig = AddSelector(body, "SizeConfig", 280, 200, &d);
    ctrl->SizeName = AddText(d, "SizeName", {0, Y}, {600, 90}, 50, Color::White(), true);
    ctrl->SizeName2 = AddText(d, "SizeName2", {0, Y}, {600, 90}, 50, Color::White(), true);
    ctrl->SizeName2->SetActive(false);
    ctrl->SizeLabel = AddText(static_cast<UiNode*>(body->Find("SizeConfig")), "SizeLabel", {0, -60}, {600, 50}, 32,
                              Color::Hex(0xC9D4E0));

    ctrl->GroupsConfig = AddSelector(body, "GroupsConfig", 50, 180, &d);
    // One label is enough here and for the time: their handlers change the text in place instead
    // of calling Slide.
    ctrl->GroupsName = AddText(d, "GroupsName", {0, Y}, {600, 90}, 50, Color::White(), true);

    ctrl->TimeConfig = AddSelector(body, "TimeConfig", -170, 180, &d);
    ctrl->TimeName = AddText(d, "TimeName", {0, Y}, {600, 90}, 50, Color::White(), true);
    AddText(static_cast<UiNode*>(body->Find("TimeConfig")), "TimeLabel", {0, -55}, {600, 50}, 32, Color::Hex(0xC9D4E0))
        ->Text = LocalText::ROUND_TIME();

    ctrl->LockFog = AddToggle(body, "LockFog", {-250, -380}, LocalText::FOG());
    ctrl->ClientMore = AddToggle(body, "ClientMore", {250, -380}, LocalText::CLIENT_MORE());

    Button* create = AddButton(body, "Create", {0, -790}, {560, 150}, LocalText::CREATE(), PanelStyle::POSITIVE);
    create->AddListener([ctrl] { ctrl->CreateRoom(); });

    // In landscape the single column becomes two: title, map and size on the left, the rest on the
    // right. The new places are offsets from the portrait ones, so this must come after all the
    // placing above. MapConfig, for example, goes from (0, 580) to (-480, 220), and GroupsConfig
    // from (0, 50) to (480, 360).
    fit->LandscapeDesign = {1960, 1040};
    const Vec2 left{-480, -360}, right{480, 310};
    for (const char* name : {"Title", "Close"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + Vec2{-480, -400});
    for (const char* name : {"MapConfig", "SizeConfig"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + left);
    for (const char* name : {"GroupsConfig", "TimeConfig", "LockFog", "ClientMore"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + right);
    fit->Landscape(create, {480, -400});
    return page;
}

}  // namespace hex
