/*
 * Builds and runs the online lobby screen, with its region selector, connection sign and list of
 * open rooms. Start asks the session to connect, and notifications drive the page from there: the
 * region list is stored, the connected message fills the selector and joins the lobby, and room
 * list updates fill the rows. Clicking a row only sends a request; the room page opens when the
 * joined notification arrives. The region list has to come before the connected message, because
 * the options are built from the stored list at that moment.
 */
#include "online/LobbyPage.h"

#include "base/Log.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "online/CreateRoomPage.h"
#include "online/RoomPage.h"
#include "online/RoomRules.h"
#include "online/net/GlobalNetwork.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/GlobalScript.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex {

namespace N = NotificationName;

// Title and map entry are both parsed out of the room's name. Rows are reused, so a map entry
// missing from the table leaves the thumbnail as it was.
void RoomItemCtrl::Init(const net::RoomInfo& info) {
    _info = info;
    const RoomRules::RoomTitle t = RoomRules::ParseRoomName(info.name);
    if (Title) Title->Text = t.title;
    if (Status) Status->Text = std::to_string(info.players) + "/" + std::to_string(info.capacity);
    if (const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, t.mapEntry))
        SetSprite(Thumbnail, map->Icon());
}

std::string LobbyPage::RegionOption(const net::RegionPing& region) {
    std::string mark;
    if (region.ping >= 1000) mark = "<color=red>unstable</color>";
    else if (region.ping > 100) mark = "<color=yellow>" + std::to_string(region.ping) + "ms</color>";
    else mark = "<color=green>" + std::to_string(region.ping) + "ms</color>";
    // The space after the code is what SelectRegion cuts at, so a code must not contain one. Code
    // "eu" with a ping of 100 gives "eu" and a green 100ms; 101 turns it yellow.
    return region.code + " " + mark;
}

void LobbyPage::Awake() {
    _instance = this;
    if (!_subscribed) NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
    // The handler captures nothing and looks the page up on each press, so it cannot hold a dead
    // pointer. Its result is read after Back has run, and tells whether a lobby page still exists.
    GlobalScript::SetBackHandler([] {
        if (LobbyPage* page = LobbyPage::Instance()) page->Back();
        return LobbyPage::Instance() != nullptr;
    });
}

void LobbyPage::OnDestroy() {
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
    // If another lobby page has already woken and taken the instance, its back handler must
    // survive the end of this one.
    if (_instance == this) {
        _instance = nullptr;
        GlobalScript::SetBackHandler(nullptr);
    }
}

void LobbyPage::Start() {
    Node* page = GetNode();
    // The popup layer becomes a sibling of the page, placed last and inactive, and is built only
    // if no popup root exists yet.
    if (page->Parent() != nullptr && PopupRootCtrl::Instance() == nullptr) {
        Node* layer = page->Parent()->AddChild(BuildPopupRoot());
        layer->SetAsLastSibling();
        layer->SetActive(false);
    }
    if (RowTemplate) {
        // The template doubles as the first row: ShowRooms fills it like the others and builds
        // copies only from the second room on.
        _rows.push_back(RowTemplate);
        RowTemplate->GetNode()->SetActive(false);
    }
    if (StatusLine) StatusLine->Text = LocalText::ROOMS_NOT_CONNECTED();
    if (EmptyLine) {
        EmptyLine->Text = LocalText::ROOMS_EMPTY();
        EmptyLine->SetActive(false);
    }
    if (Region) Region->OnValueChanged = [this](int v) {
        // The index is checked against both ends before the cast, since a negative value would
        // turn into a huge unsigned one.
        if (v >= 0 && v < static_cast<int>(Region->Options().size())) SelectRegion(Region->Options()[static_cast<std::size_t>(v)]);
    };
    GlobalNetwork& net = GlobalNetwork::Instance();
    // Back from a battle the session is still connected, but this page has seen neither the
    // regions nor the rooms: connect to the same region again to hear them.
    if (net.IsConnected()) net.Connect(net.CloudRegion());
    else net.Connect();
}

void LobbyPage::Update(float) {
    GlobalNetwork& net = GlobalNetwork::Instance();
    const bool connected = net.IsConnected();
    if (Sign) Sign->SetColor(connected ? OPTION_GREEN : OPTION_RED);
    // This only hides the line; the disconnected branch of Notify sets its text and shows it
    // again.
    if (StatusLine && connected) StatusLine->SetActive(false);
    // Written each frame, so the selector shows the bare code of the session's region instead of
    // the coloured option text.
    if (Region && Region->ValueLabel()) Region->ValueLabel()->Text = net.CloudRegion();
}

std::vector<std::string> LobbyPage::AttentionList() {
    // A name listed here needs its branch in Notify, and a new branch there needs its name here.
    return {N::NotifyConnected,    N::NotifyDisconnected,   N::NotifyJoinedLobby,    N::NotifyRegionListReceived,
            N::NotifyRoomListUpdate, N::NotifyJoinedRoom, N::NotifyJoinRandomFailed};
}

void LobbyPage::Notify(const Notification& n) {
    if (n.name == N::NotifyRegionListReceived) {
        if (const auto* regions = n.Data<std::vector<net::RegionPing>>()) _regions = *regions;
    } else if (n.name == N::NotifyConnected) {
        std::vector<std::string> options;
        int current = 0;
        const std::string region = GlobalNetwork::Instance().CloudRegion();
        for (const net::RegionPing& r : _regions) {
            if (r.ping >= 1000) continue;  // never answered
            // The index counts the options kept so far, not the regions, because skipped ones
            // leave no option. With pings 40, 1000 and 120 and the third region connected, current
            // is 1.
            if (r.code == region) current = static_cast<int>(options.size());
            options.push_back(RegionOption(r));
        }
        if (Region) {
            // The handler is taken off while the options are replaced, so a value change reported
            // by SetOptions cannot reach SelectRegion and start another connection.
            auto keep = std::move(Region->OnValueChanged);
            Region->SetOptions(options, current);
            Region->OnValueChanged = std::move(keep);
        }
        GlobalNetwork::Instance().JoinLobby();
    } else if (n.name == N::NotifyJoinedLobby) {
        if (Room) Room->Hide();
    } else if (n.name == N::NotifyRoomListUpdate) {
        if (const auto* rooms = n.Data<std::vector<net::RoomInfo>>()) ShowRooms(*rooms);
    } else if (n.name == N::NotifyJoinedRoom) {
        // The form closes here and not when it sends its request, so it gives way to the room page
        // only once the room is really joined.
        if (CreatePage) CreatePage->GetNode()->SetActive(false);
        if (Room) Room->Show();
    } else if (n.name == N::NotifyDisconnected) {
        const std::string* cause = n.Data<std::string>();
        Log::Info("LobbyPage: disconnected (" + (cause ? *cause : std::string("?")) + ")");
        if (StatusLine) {
            StatusLine->Text = cause && *cause == "NotConfigured" ? LocalText::ROOMS_NOT_CONFIGURED()
                                                                  : LocalText::ROOMS_NOT_CONNECTED();
            StatusLine->SetActive(true);
        }
        // A disconnect with the cause "Kicked", or with no cause at all, keeps the rows on screen;
        // other causes clear the list.
        if (cause && *cause != "Kicked") ShowRooms({});
    } else if (n.name == N::NotifyJoinRandomFailed) {
        const std::string* text = n.Data<std::string>();
        Log::Info("LobbyPage: joining failed: " + (text ? *text : std::string()));
    }
}

// Fits the row pool to the list: rooms with zero capacity are dropped, missing rows are built, and
// surplus rows are hidden for later use. Going from five rooms to two leaves five rows, three of
// them inactive.
void LobbyPage::ShowRooms(const std::vector<net::RoomInfo>& all) {
    std::vector<net::RoomInfo> rooms;
    for (const net::RoomInfo& r : all)
        if (r.capacity != 0) rooms.push_back(r);
    while (RowTemplate && _rows.size() < rooms.size()) {
        std::unique_ptr<Node> copy = BuildRoomRow();
        Node* added = RoomRoot->AddChild(std::move(copy));
        _rows.push_back(added->Get<RoomItemCtrl>());
    }
    for (std::size_t k = 0; k < _rows.size(); ++k) {
        RoomItemCtrl* row = _rows[k];
        auto* node = static_cast<UiNode*>(row->GetNode());
        if (k >= rooms.size()) {
            node->SetActive(false);
            continue;
        }
        node->SetActive(true);
        // Rows hang from the top edge and y grows upwards, so the third row (k = 2) sits at -300.
        node->AnchoredPosition = {0, -static_cast<float>(k) * ROOM_ROW_STEP};
        row->Init(rooms[k]);
        if (row->Click) {
            // A reused row still carries the listener of the room it showed before; without this a
            // click would join that one too.
            row->Click->RemoveAllListeners();
            // The listener needs its own copy, because the filtered vector is gone by the time of
            // a click.
            const net::RoomInfo info = rooms[k];
            row->Click->AddListener([this, info] { JoinRoom(info); });
        }
    }
    // An empty list says "no rooms" only while connected; otherwise the status line explains the
    // situation.
    if (EmptyLine) EmptyLine->SetActive(rooms.empty() && GlobalNetwork::Instance().IsConnected());
}

void LobbyPage::SelectRegion(const std::string& caption) {
    // Undoes RegionOption by keeping the text before the first space. A caption without a space is
    // taken whole, as find then returns npos.
    const std::string code = caption.substr(0, caption.find(' '));
    // Choosing the region already in use must not drop and rebuild the connection.
    if (code.empty() || code == GlobalNetwork::Instance().CloudRegion()) return;
    GlobalNetwork::Instance().Connect(code);
}

void LobbyPage::Exit() {
    Frontend::Sound(AssetName::UI_Click);
    GlobalNetwork::Instance().Disconnect();
    NotificationCenter::Instance().Post(N::NotifySceneJump, std::string("Home"));
}

void LobbyPage::CreateRoom() {
    if (!GlobalNetwork::Instance().IsConnected() || CreatePage == nullptr) return;
    Frontend::Sound(AssetName::UI_Click);
    CreatePage->GetNode()->SetActive(true);
}

void LobbyPage::JoinRoom(const net::RoomInfo& info) {
    if (!GlobalNetwork::Instance().IsConnected()) return;
    Frontend::Sound(AssetName::UI_Click);
    // The room's full name, not the parsed title, identifies it to the session.
    GlobalNetwork::Instance().JoinRoom(info.name);
}

// Each press undoes one layer, tested in a fixed order: popup, room page, form, then the lobby
// itself. The early returns keep one press from closing two.
void LobbyPage::Back() {
    if (!PopupRootCtrl::NoPopup()) {
        if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel();
        return;
    }
    if (Room && Room->GetNode()->ActiveSelf()) {
        Room->LeaveRoom();
        return;
    }
    if (CreatePage && CreatePage->GetNode()->ActiveSelf()) {
        CreatePage->Close();
        return;
    }
    Exit();
}

// ------------------------------------------------------------------------ the scene

std::unique_ptr<Node> BuildRoomRow() {
    auto row = std::make_unique<UiNode>("RoomItem");
    // The pivot is at the top centre, so the y set by ShowRooms is the row's upper edge. The
    // height is 20 less than the step, which leaves the gap between rows.
    row->Place({0.5f, 1}, {0, 0}, {960, ROOM_ROW_STEP - 20}, {0.5f, 1});
    auto* ctrl = row->Add<RoomItemCtrl>();
    ctrl->Click = AddButton(row.get(), "Click", {0, 0}, {960, ROOM_ROW_STEP - 20}, "", Color::Hex(0x263A52));
    ctrl->Click->CornerRadius = 30;
    ctrl->Thumbnail = AddImage(ctrl->Click, "Thumbnail", {-390, 0}, {110, 110}, Color::White());
    ctrl->Thumbnail->PreserveAspect = true;
    ctrl->Title = AddText(ctrl->Click, "Title", {40, 0}, {640, 80}, 46, Color::White(), true, TextAlign::Left);
    ctrl->Status = AddText(ctrl->Click, "Status", {380, 0}, {160, 80}, 44, PanelStyle::GOLD, true, TextAlign::Right);
    return row;
}

namespace {

void BuildLobbyScene(Scene& scene) {
    scene.MainCamera().Background = Color::Hex(0x1B2838);
    Canvas& ui = scene.Ui();
    auto* root = ui.Create<UiNode>("Lobby");
    root->Stretch();
    root->KeepInSafeArea = true;
    UiNode* body = nullptr;
    root->AddChild(MakePage("LobbyPage", &body));
    auto* lobby = static_cast<UiNode*>(root->Find("LobbyPage"))->Add<LobbyPage>();

    auto* title = AddText(body, "Title", {0, 860}, {700, 110}, 68, Color::White(), true);
    title->Text = LocalText::LOBBY_TITLE();
    Button* back = AddButton(body, "Back", {-440, 860}, {130, 130}, "←", PanelStyle::ACCENT);
    // The on-screen button leaves the lobby at once, while the back key goes through Back and its
    // layers.
    back->AddListener([lobby] { lobby->Exit(); });

    // Region with the connection sign beside it.
    auto* regionBar = body->Create<Image>("RegionBar");
    regionBar->Place({0.5f, 0.5f}, {0, 700}, {980, 130});
    regionBar->SetColor(Color::Hex(0x263A52));
    regionBar->CornerRadius = 36;
    lobby->Sign = AddImage(regionBar, "Sign", {-420, 0}, {70, 70}, LobbyPage::OPTION_RED);
    lobby->Sign->CornerRadius = 35;
    auto* region = regionBar->Create<OptionSelector>("Region");
    region->Place({0.5f, 0.5f}, {40, 0}, {780, 110});
    region->WrapAround = true;
    if (Label* caption = region->ValueLabel()) {
        caption->SetColor(Color::White());
        caption->Bold = true;
    }
    lobby->Region = region;
    lobby->StatusLine = AddText(body, "StatusLine", {0, 580}, {980, 80}, 36, LobbyPage::OPTION_RED, true);

    // The rooms.
    auto* list = body->Create<UiNode>("RoomList");
    list->Place({0.5f, 0.5f}, {0, -60}, {980, 1100});
    // Rows outside the list's area are cut off. At a height of 1100 seven rows fit whole, the
    // seventh ending at 1030, and the eighth is cut.
    list->ClipChildren = true;
    auto* rows = list->Create<UiNode>("Rows");
    rows->Place({0.5f, 1}, {0, 0}, {980, 1100}, {0.5f, 1});
    lobby->RoomRoot = rows;
    lobby->RowTemplate = rows->AddChild(BuildRoomRow())->Get<RoomItemCtrl>();
    lobby->EmptyLine = AddText(list, "EmptyLine", {0, 300}, {900, 80}, 40, Color::White().WithAlpha(0.6f));

    Button* create = AddButton(body, "CreateRoom", {0, -790}, {560, 150}, LocalText::CREATE_ROOM(), PanelStyle::POSITIVE);
    create->AddListener([lobby] { lobby->CreateRoom(); });

    // The form and the room cover the list.
    Node* form = root->AddChild(BuildCreateRoomPage());
    // Both pages are added to the root after the lobby page and start inactive; CreateRoom and
    // Notify switch them on.
    lobby->CreatePage = form->Get<CreateRoomPage>();
    form->SetActive(false);
    Node* room = root->AddChild(BuildRoomPage());
    lobby->Room = room->Get<RoomPage>();
    lobby->CreatePage->Lobby = lobby;
    room->SetActive(false);

    auto* fit = body->Get<FitToParent>();
    fit->LandscapeDesign = {1960, 1040};
    // In landscape these four move together by the same offset, keeping their spacing: the title
    // goes from (0, 860) to (-480, 440). They form the left half with the create button, and the
    // list takes the right.
    for (const char* name : {"Title", "Back", "RegionBar", "StatusLine"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + Vec2{-480, -420});
    fit->Landscape(create, {-480, -300});
    fit->Landscape(list, {480, 0}, {980, 1000});
}

}  // namespace

void RegisterLobbyScene() { App::RegisterScene("Lobby", BuildLobbyScene); }

}  // namespace hex
