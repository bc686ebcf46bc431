/*
 * Shows an online room, lets its slots be changed and turns it into a battle. Show activates the
 * page and Init reads the room's properties into _values; while these are empty the page ignores
 * notifications and cannot start. Slot changes go through HandlePlayerItem, which has a member ask
 * for a move and gives the master a panel whose choice SetMultiplayerState applies and sends. The
 * master starts through EnterBattle(), the others through the battle message in Notify, and both
 * meet in EnterBattle(bool). BuildRoomPage makes the node tree and wires its buttons to these
 * methods.
 */
#include "online/RoomPage.h"

#include <algorithm>

#include "base/Log.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/BattleSetup.h"
#include "battle/Hub.h"
#include "battle/Instr.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Device.h"
#include "online/OnlineBattle.h"
#include "online/net/GlobalNetwork.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {

namespace N = NotificationName;

std::string SlotStateText(MultiplayerState state) {
    switch (state) {
        case MultiplayerState::Open: return LocalText::SLOT_OPEN();
        case MultiplayerState::Close: return LocalText::SLOT_CLOSE();
        case MultiplayerState::Easy: return LocalText::SLOT_EASY();
        case MultiplayerState::Normal: return LocalText::SLOT_NORMAL();
        case MultiplayerState::Hard: return LocalText::SLOT_HARD();
        case MultiplayerState::Crazy: return LocalText::SLOT_CRAZY();
        case MultiplayerState::Human: return {};
    }
    // Reached only by a value outside the enum. With no default above, a compiler can warn when a
    // new state lacks a case.
    return {};
}

namespace {
// The wire's name of a computer slot; each copy shows its own language's.
constexpr const char* COMPUTER_NAME = "电脑";

bool IsComputer(MultiplayerState s) {
    return s == MultiplayerState::Easy || s == MultiplayerState::Normal || s == MultiplayerState::Hard ||
           s == MultiplayerState::Crazy;
}
}  // namespace

// Fills the row from a slot and keeps a share of it. The handled flag is true only for the master
// looking at somebody else's slot. The row has no subscription of its own, so later changes show
// only after RoomPage::RefreshItems calls this again.
void MultiplayerItemCtrl::Init(const std::shared_ptr<Multiplayer>& slot, int team, bool handled) {
    _slot = slot;
    if (Team) Team->Text = Format(LocalText::TEAM(), team);
    if (const auto* style = TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, slot->Style))
        SetSprite(Style, style->Image());
    // The slot's own name for a computer is the fixed wire text, so it is replaced here by the
    // local word.
    if (Name) Name->Text = IsComputer(slot->State) ? LocalText::COMPUTER() : slot->Name;
    if (StateText) StateText->Text = SlotStateText(slot->State);
    if (HandleIcon) HandleIcon->SetActive(handled);
    // A person's row has nothing to press unless the master may handle it.
    if (Handle) Handle->SetActive(handled || slot->State != MultiplayerState::Human);
}

// Does nothing when there is no popup root or hint control, so callers must not rely on the player
// having seen the text.
void ShowOnlineHint(const std::string& title, const std::string& text) {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (root == nullptr) return;
    std::unique_ptr<Node> made = BuildStandardHint();
    auto* hint = made->Get<StandardHintCtrl>();
    if (hint == nullptr) return;
    hint->Init(title, text);
    hint->OnConfirm = [hint] { hint->Close(); };
    hint->OnCancel = [hint] { hint->Close(); };
    root->PushSubPanel(std::move(made), false, true, PopupRootCtrl::DEFAULT_ALPHA);
}

void RoomPage::Awake() {
    // The flag keeps a repeated Awake from subscribing twice, and OnDestroy from removing a
    // subscription that was never made.
    if (!_subscribed) NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
}

void RoomPage::OnDestroy() {
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
}

std::vector<std::string> RoomPage::AttentionList() {
    return {N::ProtocolPlayerList, N::ProtocolPlayerInfo, N::ProtocolBattleInit};
}

void RoomPage::Notify(const Notification& n) {
    // A hidden page stays subscribed, so messages can arrive when no room is shown. Without this
    // check a battle message could start a battle from a page already left.
    if (!GetNode()->ActiveSelf() || !_values) return;
    if (n.name == N::ProtocolBattleInit) {
        // The master is already entering through its own start button; acting on this message too
        // would build the battle a second time.
        if (!GlobalNetwork::Instance().IsMasterClient()) EnterBattle(false);
        return;
    }
    // Both the whole list and a single player's change redraw all rows, since the slots are read
    // afresh from the network object.
    RefreshItems();
}

void RoomPage::Show() {
    // Activated before Init, because a failing Init hides the page again; the other order would
    // bring a rejected room back on screen.
    GetNode()->SetActive(true);
    Init();
}

void RoomPage::Hide() {
    CancelHandle();
    GetNode()->SetActive(false);
    // Dropping the values also makes Notify and both EnterBattle methods refuse until the next
    // Init.
    _values.reset();
}

void RoomPage::LeaveWithHint(const std::string& title, const std::string& text) {
    // The room is left and the page hidden before the hint appears, so closing the hint needs no
    // further step.
    GlobalNetwork::Instance().LeaveRoom();
    Hide();
    ShowOnlineHint(title, text);
}

// Checks in order: the version, then the presence and types of the values, then whether they
// describe a playable map. _values is set only after all of them pass, so other methods may take a
// filled _values as checked.
bool RoomPage::Init() {
    GlobalNetwork& net = GlobalNetwork::Instance();
    _values.reset();
    CancelHandle();
    const net::Properties* props = net.RoomProperties();
    // Stands as the reason when there are no properties at all; otherwise the failing check
    // overwrites it.
    std::string why = "not in a room";
    std::optional<RoomRules::RoomValues> values = props ? RoomRules::ReadRoomValues(*props, &why) : std::nullopt;
    // The version first: a newer creator may have values this copy does not know.
    if (props != nullptr) {
        const net::PropertyValue* v = net::FindProperty(*props, RoomProperty::Version);
        // A missing or wrongly typed version counts as a different one. The comparison is for
        // exact equality, so even a minor difference turns the player away.
        if (v == nullptr || v->type != net::PropertyValue::Type::Text || v->s != Device::AppVersion()) {
            Log::Info("RoomPage: room '" + net.RoomName() + "' is of another version");
            LeaveWithHint(LocalText::VERSION_ERROR_TITLE(), LocalText::VERSION_ERROR_CONTENT());
            return false;
        }
    }
    // The map itself is thrown away here; only the verdict and its reason are used. EnterBattle
    // makes it again when the battle is started.
    if (values && !RoomRules::RoomMapInfo(*values, net.RoomCapacity(), &why)) values.reset();
    if (!values) {
        Log::Warning("RoomPage: room '" + net.RoomName() + "' cannot be played: " + why);
        LeaveWithHint(LocalText::ROOM_ERROR_TITLE(), Format(LocalText::ROOM_ERROR_CONTENT(), why));
        return false;
    }
    _values = values;
    const std::string name = net.RoomName();
    Log::Info("RoomPage: in room '" + name + "'");
    // The last dash splits title from suffix, so a title may hold dashes itself: "a-b-7" shows as
    // "a-b".
    const std::size_t dash = name.rfind('-');
    if (Title) Title->Text = dash == std::string::npos ? name : name.substr(0, dash);
    if (Subtitle) Subtitle->Text = net.CloudRegion();
    if (const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, _values->mapEntry))
        SetSprite(MapIcon, map->Icon());
    if (RoundTime) RoundTime->Text = std::to_string(_values->roundTime);
    const auto flag = [](Image* icon, bool on) {
        if (icon == nullptr) return;
        SetSprite(icon, on ? "IconChecked" : "IconClose");
        icon->SetColor(on ? PanelStyle::POSITIVE : PanelStyle::NEGATIVE);
    };
    flag(FogIcon, _values->lockFog);
    flag(ClientMoreIcon, _values->clientMore);
    RefreshItems();
    return true;
}

// Redraws the rows from the current slots. Row k shows slot k, the same index the row's button
// passes to HandlePlayerItem, so rows must not be reordered on their own.
void RoomPage::RefreshItems() {
    GlobalNetwork& net = GlobalNetwork::Instance();
    const auto slots = net.Multiplayers();
    const int s = static_cast<int>(slots.size());
    // Without usable values each slot counts as its own team; the minimum of one avoids a division
    // by zero for an empty list.
    const int groups = _values && _values->groups > 0 ? _values->groups : std::max(1, s);
    // Six slots in three teams give two per team, so rows 0 and 1 show team 1 and rows 4 and 5
    // show team 3.
    const int perTeam = std::max(1, s / groups);
    const bool master = net.IsMasterClient();
    for (int k = 0; k < static_cast<int>(Items.size()); ++k) {
        MultiplayerItemCtrl* item = Items[static_cast<std::size_t>(k)];
        if (k >= s) {
            item->GetNode()->SetActive(false);
            continue;
        }
        item->GetNode()->SetActive(true);
        const bool own = k == net.MyIndex();
        item->Init(slots[static_cast<std::size_t>(k)], k / perTeam + 1, master && !own);
    }
    // Set again on each refresh, so a new master gets the button once a list or player message
    // arrives.
    if (StartButton) StartButton->SetActive(master);
}

// For a member, a press on an open slot is a request to move there; for the master it opens the
// state panel. The index is checked against the current list, which may have changed since the row
// was drawn.
void RoomPage::HandlePlayerItem(int index) {
    GlobalNetwork& net = GlobalNetwork::Instance();
    const auto slots = net.Multiplayers();
    if (index < 0 || index >= static_cast<int>(slots.size())) return;
    const Multiplayer& clicked = *slots[static_cast<std::size_t>(index)];
    if (!net.IsMasterClient()) {
        std::shared_ptr<Multiplayer> mine = net.MyMultiplayer();
        if (clicked.State != MultiplayerState::Open || mine == nullptr) return;
        // The request is a separate object with the target's index and style and the player's own
        // identity. The listed slots stay as they are here; the rows change when a player message
        // causes a refresh.
        Multiplayer ask(clicked.Index, clicked.Style);
        ask.State = MultiplayerState::Human;
        ask.Token = mine->Token;
        ask.Seat = mine->Seat;
        ask.Name = mine->Name;
        Frontend::Sound(AssetName::UI_Click);
        net.SendPlayerModify(ask);
        return;
    }
    // The master's own slot is not handled (after a master change it need not be slot 0).
    if (index == net.MyIndex() || HandlePanel == nullptr) return;
    _handled = index;
    // Beside the row, kept inside the list.
    const float lowest = -(static_cast<float>(MAX_ROWS) * ROW_STEP - HandlePanel->SizeDelta.y);
    HandlePanel->AnchoredPosition = {300, std::max(lowest, -static_cast<float>(index) * ROW_STEP)};
    HandlePanel->SetActive(true);
    // Later siblings are drawn on top, so the panel covers the rows it overlaps.
    HandlePanel->SetAsLastSibling();
    Frontend::Sound(AssetName::UI_Click);
}

void RoomPage::CancelHandle() {
    // The index -1 means no slot is being handled and makes SetMultiplayerState refuse.
    _handled = -1;
    if (HandlePanel) HandlePanel->SetActive(false);
}

// Applies the master's choice to the slot picked in HandlePlayerItem. Everything is checked again,
// since the master role or the list may have changed while the panel was open.
void RoomPage::SetMultiplayerState(MultiplayerState state) {
    GlobalNetwork& net = GlobalNetwork::Instance();
    const auto slots = net.Multiplayers();
    if (!net.IsMasterClient() || _handled < 0 || _handled >= static_cast<int>(slots.size())) return;
    // The list holds shared pointers, so writing through this reference changes the slot itself
    // and not a copy. It also stays valid after CancelHandle resets the index.
    Multiplayer& slot = *slots[static_cast<std::size_t>(_handled)];
    if (slot.State == state) {
        CancelHandle();
        return;
    }
    const bool wasHuman = slot.State == MultiplayerState::Human;
    // The kick comes before the token and state are overwritten, while the slot still describes
    // the person to remove.
    if (wasHuman) net.KickPlayer(slot);
    slot.State = state;
    slot.Token.clear();
    // An open or closed slot gets an empty name; a computer gets the wire name, whatever language
    // this copy runs in.
    slot.Name = IsComputer(state) ? COMPUTER_NAME : "";
    CancelHandle();
    RefreshItems();
    // Sent last, when state, token and name agree, so the others do not receive a half-changed
    // slot.
    net.SendPlayerInfo(slot);
    Frontend::Sound(AssetName::UI_Click);
}

void RoomPage::EnterBattle() {
    GlobalNetwork& net = GlobalNetwork::Instance();
    if (!net.IsMasterClient() || !_values) return;
    // Checked before the lock, so a refused start leaves the room open for more players.
    if (!RoomRules::StartAllowed(net.Multiplayers(), _values->groups)) {
        Log::Info("RoomPage: the start needs two teams that hold a person or a computer");
        if (Tips) GameHelper::ShakerTips(Tips, LocalText::START_NEED_TEAMS(), -620, -560, StartButton);
        Frontend::Sound(AssetName::UI_Error);
        return;
    }
    Frontend::Sound(AssetName::UI_Click);
    // Locked first, so that the list sent next is not made outdated by somebody joining in
    // between.
    net.LockRoom();
    // Once more after the lock: the room's log then holds the slots the battle is built from.
    net.SendPlayerList();
    EnterBattle(true);
}

// The common path of host and guests. Each copy builds the battle itself from the room's values
// and slots, so all of them must work from the same data. Any failure leaves the room with a hint
// instead of jumping to the scene.
void RoomPage::EnterBattle(bool host) {
    GlobalNetwork& net = GlobalNetwork::Instance();
    if (!_values) return;
    // Only the host announces the start; the guests get here because of that message, and sending
    // it again would repeat the start for everyone.
    if (host) net.SendBattleInit();
    std::string why;
    std::optional<MapInfo> info = RoomRules::RoomMapInfo(*_values, net.RoomCapacity(), &why);
    if (!info) {
        Log::Warning("RoomPage.EnterBattle: " + why);
        LeaveWithHint(LocalText::ROOM_ERROR_TITLE(), Format(LocalText::ROOM_ERROR_CONTENT(), why));
        return;
    }
    const auto slots = net.Multiplayers();
    std::shared_ptr<Multiplayer> mine = net.MyMultiplayer();
    // The slot must still carry this copy's token and be held by a person. A player whose place
    // was given away, or changed to a computer, just before the start is turned back here.
    if (mine == nullptr || mine->Token != net.Token() || mine->State != MultiplayerState::Human) {
        Log::Info("RoomPage.EnterBattle: this copy has no seat in the battle");
        LeaveWithHint(LocalText::ROOM_ERROR_TITLE(), LocalText::NO_SEAT_CONTENT());
        return;
    }
    GameHelper::AnalyticsGameStart(BattleMode::Multiplayer, GameData::Instance().TheProfile.UseTileStyle,
                                   info->GameEntry, GameHelper::AnalyticsMapSize(info->MapCol, info->MapRow),
                                   info->MaxPlayers, 1);
    // Lets the setup ask whether the holder of a token is still in the room. The reference is to
    // the network singleton, not to a local object.
    const auto present = [&net](const std::string& token) { return net.MemberPresent(token); };
    if (!RoomRules::BuildBattle(Battle::Current(), *_values, net.RoomCapacity(), slots, *mine, present, &why)) {
        Log::Error("RoomPage.EnterBattle: the room's battle cannot be set up: " + why);
        LeaveWithHint(LocalText::ROOM_ERROR_TITLE(), Format(LocalText::ROOM_ERROR_CONTENT(), why));
        return;
    }
    // Reached only when the battle has been set up; each failure above returns first and skips
    // both the flag and the rejoin data.
    net.SetBattleBuilt(true);
    net.SaveRejoin();
    Log::Info("RoomPage.EnterBattle: seat " + std::to_string(mine->Seat) + " of " + std::to_string(BattleCore::Instance().ParticipantCount()) +
              (host ? " (host)" : ""));
    NotificationCenter::Instance().Post(N::NotifySceneJump, std::string("Battle"));
}

void RoomPage::LeaveRoom() {
    Frontend::Sound(AssetName::UI_Click);
    Log::Info("RoomPage: leaving room '" + GlobalNetwork::Instance().RoomName() + "'");
    GlobalNetwork::Instance().LeaveRoom();
    Hide();
}

// ------------------------------------------------------------------------ template

namespace {

// Builds row k under the list, 92 high in steps of 102, which leaves a gap of 10; row 3 starts at
// -306. The nodes belong to the tree, and the control only keeps plain pointers to them.
MultiplayerItemCtrl* AddItem(UiNode* root, RoomPage* page, int k) {
    auto* row = root->Create<UiNode>("Item" + std::to_string(k));
    row->Place({0.5f, 1}, {0, -static_cast<float>(k) * RoomPage::ROW_STEP}, {980, RoomPage::ROW_STEP - 10}, {0.5f, 1});
    auto* ctrl = row->Add<MultiplayerItemCtrl>();
    auto* back = row->Create<Image>("Back");
    back->Stretch();
    back->SetColor(Color::Hex(0x263A52));
    back->CornerRadius = 24;
    ctrl->Team = AddText(row, "Team", {-380, 0}, {200, 60}, 32, Color::Hex(0xC9D4E0), false, TextAlign::Left);
    ctrl->Style = AddImage(row, "Style", {-220, 0}, {76, 76}, Color::White());
    ctrl->Style->PreserveAspect = true;
    ctrl->Name = AddText(row, "Name", {30, 0}, {400, 60}, 38, Color::White(), true, TextAlign::Left);
    ctrl->Handle = AddButton(row, "Handle", {330, 0}, {300, 80}, "", PanelStyle::INK_SOFT);
    ctrl->StateText = AddText(ctrl->Handle, "State", {-36, 0}, {210, 60}, 30, Color::White(), true);
    ctrl->HandleIcon = AddImage(ctrl->Handle, "Icon", {120, 0}, {44, 44}, Color::White(), "IconGear");
    // The row's number is captured by value; it is the slot index that HandlePlayerItem expects.
    ctrl->Handle->AddListener([page, k] { page->HandlePlayerItem(k); });
    return ctrl;
}

}  // namespace

// Builds the whole page and returns its ownership to the caller, with the rows and the panel
// already hooked up. It reads no room data, so the page shows nothing useful until Show is called.
std::unique_ptr<Node> BuildRoomPage() {
    auto page = std::make_unique<Image>("RoomPage");
    page->Stretch();
    page->SetColor(Color::Hex(0x1B2838));
    page->RaycastTarget = true;
    auto* body = page->Create<UiNode>("Body");
    body->Place({0.5f, 0.5f}, {0, 0}, {1080, 1920});
    auto* fit = body->Add<FitToParent>();
    // The control sits on the page's own node, so the listeners below that capture it live no
    // longer than the tree they belong to.
    auto* ctrl = page->Add<RoomPage>();

    ctrl->Title = AddText(body, "Title", {40, 880}, {760, 90}, 58, Color::White(), true);
    ctrl->Subtitle = AddText(body, "Subtitle", {40, 810}, {760, 50}, 34, Color::Hex(0xC9D4E0));
    Button* leave = AddButton(body, "Leave", {-440, 860}, {130, 130}, "←", PanelStyle::ACCENT);
    leave->AddListener([ctrl] { ctrl->LeaveRoom(); });

    auto* info = body->Create<Image>("Info");
    info->Place({0.5f, 0.5f}, {0, 670}, {980, 160});
    info->SetColor(Color::Hex(0x263A52));
    info->CornerRadius = 36;
    ctrl->MapIcon = AddImage(info, "MapIcon", {-390, 0}, {130, 130}, Color::White());
    ctrl->MapIcon->PreserveAspect = true;
    AddImage(info, "ClockIcon", {-190, 0}, {60, 60}, Color::White(), "IconClock");
    ctrl->RoundTime = AddText(info, "RoundTime", {-100, 0}, {120, 70}, 46, Color::White(), true);
    AddText(info, "FogCaption", {70, 0}, {160, 60}, 36, Color::Hex(0xC9D4E0))->Text = LocalText::FOG();
    ctrl->FogIcon = AddImage(info, "FogIcon", {170, 0}, {56, 56}, Color::White(), "IconChecked");
    AddText(info, "ClientMoreCaption", {320, 0}, {200, 60}, 30, Color::Hex(0xC9D4E0))->Text = LocalText::CLIENT_MORE();
    ctrl->ClientMoreIcon = AddImage(info, "ClientMoreIcon", {440, 0}, {56, 56}, Color::White(), "IconChecked");

    auto* items = body->Create<UiNode>("ItemRoot");
    items->Place({0.5f, 0.5f}, {0, 560}, {980, RoomPage::ROW_STEP * RoomPage::MAX_ROWS}, {0.5f, 1});
    ctrl->ItemRoot = items;
    // All rows are made once, up to the maximum; RefreshItems only hides or fills them and never
    // creates one.
    for (int k = 0; k < RoomPage::MAX_ROWS; ++k) ctrl->Items.push_back(AddItem(items, ctrl, k));

    // The handling panel: what the master may put in a slot.
    auto* panel = items->Create<Image>("HandlePanel");
    // A child of the list, placed like the rows, so HandlePlayerItem can use row offsets directly.
    // The height holds seven buttons, six states and the cancel, in steps of 92, plus 20.
    panel->Place({0.5f, 1}, {300, 0}, {360, 7 * 92 + 20}, {0.5f, 1});
    panel->SetColor(PanelStyle::PAPER);
    panel->CornerRadius = 30;
    panel->RaycastTarget = true;
    // Human is not among the choices: a person gets a slot by joining or asking, not by the
    // master's setting.
    const std::pair<MultiplayerState, std::string> choices[] = {
        {MultiplayerState::Open, LocalText::SLOT_OPEN()},     {MultiplayerState::Close, LocalText::SLOT_CLOSE()},
        {MultiplayerState::Easy, LocalText::SLOT_EASY()},     {MultiplayerState::Normal, LocalText::SLOT_NORMAL()},
        {MultiplayerState::Hard, LocalText::SLOT_HARD()},     {MultiplayerState::Crazy, LocalText::SLOT_CRAZY()}};
    float y = -56;
    for (const auto& [state, text] : choices) {
        Button* b = AddButton(panel, "State" + std::to_string(static_cast<int>(state)), {0, 0}, {320, 80}, text,
                              PanelStyle::ACCENT);
        b->Place({0.5f, 1}, {0, y}, {320, 80});
        // A plain copy, because before C++20 a lambda cannot capture a structured binding.
        const MultiplayerState s = state;
        b->AddListener([ctrl, s] { ctrl->SetMultiplayerState(s); });
        y -= 92;
    }
    // After six steps of 92 from -56, the cancel button stands at -608.
    Button* cancel = AddButton(panel, "Cancel", {0, 0}, {320, 80}, "×", PanelStyle::INK_SOFT);
    cancel->Place({0.5f, 1}, {0, y}, {320, 80});
    cancel->AddListener([ctrl] { ctrl->CancelHandle(); });
    panel->SetActive(false);
    ctrl->HandlePanel = panel;

    ctrl->StartButton = AddButton(body, "Start", {0, -820}, {560, 140}, LocalText::START(), PanelStyle::POSITIVE);
    ctrl->StartButton->AddListener([ctrl] { ctrl->EnterBattle(); });
    // The landscape layout moves this anchor and not the label, so the heights that EnterBattle
    // gives to ShakerTips, -620 and -560, keep their meaning in both layouts.
    auto* tipsAnchor = body->Create<UiNode>("TipsAnchor");
    tipsAnchor->Place({0.5f, 0.5f}, {0, 0}, {1080, 10});
    ctrl->Tips = AddText(tipsAnchor, "Tips", {0, -620}, {960, 80}, 40, Color::White(), true);
    ctrl->Tips->Outline = 3;
    ctrl->Tips->OutlineColor = Color::Hex(0x0D1620);
    ctrl->Tips->SetActive(false);

    fit->LandscapeDesign = {1960, 1040};
    for (const char* name : {"Title", "Subtitle", "Leave", "Info"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + Vec2{-480, -420});
    fit->Landscape(ctrl->StartButton, {-480, -380});
    fit->Landscape(tipsAnchor, {-480, 200});
    fit->Landscape(items, {480, 500});
    return page;
}

}  // namespace hex
