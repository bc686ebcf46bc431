/*
 * Shows the leaderboards in tabs, with the player's own line under each, and opens the summary of
 * a downloaded replay. Selecting a tab makes its rows once and asks BackendNetwork for the top
 * list and the player's entry; the answers return through Notify, which reads them from LadderData
 * and fills the rows. Update fits the page to the screen and fetches the open board again when its
 * period ends. A replay click is remembered in _request, _rank and _username until the record
 * arrives. BuildLeaderboardPage makes the nodes and sets the pointers that these methods work on.
 */
#include "online/backend/LeaderboardPage.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "base/Base64.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "battle/Battle.h"
#include "battle/NotificationCenter.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "online/backend/BackendNetwork.h"
#include "online/backend/LadderData.h"
#include "records/Recorder.h"
#include "records/Session.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/battle/GameResultCtrl.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/GameData.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/UiNotificationName.h"

namespace hex {

namespace {

// One tick is 100 nanoseconds, so a millisecond is 10,000 ticks, the factor used in UtcNow.
constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;
// Added to a time counted from 1970, this moves it onto the scale of the backend's reset times, so
// the two can be subtracted.
constexpr std::int64_t TICKS_AT_1970 = 621355968000000000LL;
constexpr float SUMMARY_DIM = 0.001f;

// An empty string counts as blank too, since the search finds nothing in it.
bool Blank(const std::string& s) { return s.find_first_not_of(" \t\r\n") == std::string::npos; }

// The table must give four components. A missing row or a shorter list returns nullopt, and
// SelectTab then uses TAB_OVERALL_COLOR.
std::optional<Color> LadderColor(int entry) {
    const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, entry);
    if (map == nullptr || map->Color().size() < 4) return std::nullopt;
    const auto& c = map->Color();
    return Color::Rgba8(c[0], c[1], c[2], c[3]);
}

}  // namespace

// ------------------------------------------------------------------------ page

std::int64_t LeaderboardPage::UtcNow() {
    // When NowUtcTicks is set it replaces the system clock, which lets the countdown run on a
    // chosen time.
    if (NowUtcTicks) return NowUtcTicks();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    return TICKS_AT_1970 + static_cast<std::int64_t>(ms) * 10'000;
}

// A time already past counts as zero and shows 00:00:00. For 93,784 seconds the parts are 1 day,
// 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds, shown as "1d 02:03:04"; under one day
// the day part is left out.
std::string LeaderboardPage::ResetAfter(std::int64_t ticksLeft) {
    const std::int64_t total = ticksLeft > 0 ? ticksLeft / TICKS_PER_SECOND : 0;
    const std::int64_t days = total / 86400, h = total / 3600 % 24, m = total / 60 % 60, s = total % 60;
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02lld:%02lld:%02lld", static_cast<long long>(h), static_cast<long long>(m),
                  static_cast<long long>(s));
    if (days == 0) return LocalText::RESET_AFTER() + " " + clock;
    return LocalText::RESET_AFTER() + " " + std::to_string(days) + "d " + clock;
}

void LeaderboardPage::Awake() {
    _bus = &NotificationCenter::Instance();
    _bus->AddSubscriber(this);
}

void LeaderboardPage::OnDestroy() {
    // The bus of the battle current when the page opened, even if another is current now.
    if (_bus != nullptr) _bus->RemoveSubscriber(this);
    _bus = nullptr;
}

std::vector<std::string> LeaderboardPage::AttentionList() {
    // These names match the branches of Notify and have to be kept in step with them.
    return {NotificationName::BackendGetStatistics, NotificationName::BackendGetLeaderboardTop,
            NotificationName::BackendGetLeaderboardAround, NotificationName::BackendGetUserData};
}

void LeaderboardPage::Start() {
    if (Title) Title->Text = LocalText::LEADERBOARDS();
    if (Tabs[0])
        if (Label* l = Tabs[0]->GetLabel()) l->Text = LocalText::OVERALL();
    if (VerifiedText) VerifiedText->Text = LocalText::VERIFIED_SCORES();
    // Both sets of flags are cleared before SelectTab, which sets them for the first tab.
    _initialized.fill(false);
    _downloaded.fill(false);
    for (int i = 0; i < TABS; ++i)
        if (Tabs[static_cast<std::size_t>(i)]) Tabs[static_cast<std::size_t>(i)]->AddListener([this, i] { SelectTab(i); });
    SelectTab(0);
    // Gives the size, the status line and the countdown their proper values without waiting for
    // the first frame.
    Update(0);
}

// Makes one tab current: colours the tabs, shows only its panel, and on the first visit makes the
// rows and requests the data. Returning to a tab shows its rows as they were last filled.
void LeaderboardPage::SelectTab(int index) {
    if (index < 0 || index >= TABS) return;
    _index = index;
    // Tab 3 asks the table for map 1003. Tab 0 asks for 1000, which is the overall board and not a
    // map.
    const Color tab = LadderColor(index + 1000).value_or(TAB_OVERALL_COLOR);
    for (int i = 0; i < TABS; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (Tabs[k]) {
            Tabs[k]->SetColor(i == index ? tab : TAB_DEFAULT_COLOR);
            Tabs[k]->NormalTint = Color::White();
        }
        if (Panels[k] && Panels[k]->GetNode()) Panels[k]->GetNode()->SetActive(i == index);
    }
    LeaderboardPanel* panel = Panels[static_cast<std::size_t>(index)];
    if (panel == nullptr) return;
    if (panel->Background) panel->Background->SetColor(tab);
    const auto k = static_cast<std::size_t>(index);
    // Rows are made on the first visit, so tabs that are never opened cost nothing. All of them
    // start hidden and appear when an answer fills them.
    if (!_initialized[k]) {
        _initialized[k] = true;
        if (panel->MySelf) panel->MySelf->SetActive(false);
        if (panel->Template) {
            panel->Template->SetActive(false);
            auto* list = dynamic_cast<UiNode*>(panel->Template->Parent());
            // The template is itself the first row, so the loop starts at 1 and ends with ROWS
            // rows in total.
            for (int i = 1; i < ROWS && list != nullptr && panel->MakeRow; ++i)
                if (UiNode* row = panel->MakeRow(list)) row->SetActive(false);
        }
    }
    // While logged out the flag stays unset, so the board is fetched by Notify once the login's
    // statistics arrive, or on the next click on the tab. It is set when the request goes out, not
    // when the answer comes.
    if (!_downloaded[k] && BackendNetwork::Instance().Logined()) {
        _downloaded[k] = true;
        Download(index);
    }
}

// The two answers arrive separately and fill different parts: the first the scrolling rows, the
// second the MySelf line. The count of 1 matters, because GetLeaderboardAround stores the first
// row it receives as the player's own.
void LeaderboardPage::Download(int index) {
    const std::string& name = LadderData::LeaderboardNames()[static_cast<std::size_t>(index)];
    BackendNetwork& net = BackendNetwork::Instance();
    net.GetLeaderboardTop(name, ROWS);
    net.GetLeaderboardAround(name, 1);
}

void LeaderboardPage::Update(float) {
    // A landscape screen (or one turned) has less height: the board gets shorter, and only
    // below a useful height does the whole page shrink (scaled rounded boxes show seams).
    if (auto* panel = dynamic_cast<UiNode*>(GetNode())) {
        const Vec2 room = CanvasUnits(panel);
        // Leaves 40 units free. While the remaining height is at least MIN_HEIGHT the panel takes
        // it, up to its full size, and the height term of fit below is 1 or more, so only a narrow
        // screen shrinks the page. With less room the height stays at MIN_HEIGHT and that term
        // drops under 1.
        const float height = std::clamp(room.y - 40, MIN_HEIGHT, PANEL_SIZE.y);
        panel->SizeDelta = {PANEL_SIZE.x, height};
        const float fit = std::min({1.0f, (room.x - 40) / PANEL_SIZE.x, (room.y - 40) / height});
        // A screen no larger than the 40 units of margin would give a zero or negative scale; the
        // last usable one is kept instead.
        if (fit > 0) panel->SetLocalScale(fit);
    }
    const bool logined = BackendNetwork::Instance().Logined();
    if (StatusText) {
        StatusText->Text = LocalText::DISCONNECTED();
        StatusText->SetActive(!logined);
    }
    if (ResetText == nullptr) return;
    const std::string& name = LadderData::LeaderboardNames()[static_cast<std::size_t>(_index)];
    auto it = LadderData::LeaderboardReset.find(name);
    // Zero stands for a board whose reset time is not known, and its countdown is left blank.
    // Using find avoids adding an empty entry for each board that is looked at.
    _reset = it != LadderData::LeaderboardReset.end() ? it->second : 0;
    if (_reset <= 0) {
        ResetText->Text.clear();
        return;
    }
    const std::int64_t left = _reset - UtcNow();
    ResetText->Text = ResetAfter(left);
    // The board's period is over: its new one is fetched once.
    if (left <= 0 && _passedReset != _reset && logined) {
        // Remembers which period end was acted on. Without it each frame would send two more
        // requests until the answer brought a new reset time.
        _passedReset = _reset;
        _downloaded[static_cast<std::size_t>(_index)] = true;
        Download(_index);
    }
}

// The index in the name list is the tab number. A name that is not a board gives -1, and the
// refresh methods then do nothing.
int LeaderboardPage::TabOf(const std::string& name) const {
    const auto& names = LadderData::LeaderboardNames();
    for (int i = 0; i < TABS; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::vector<LeaderboardItem*> LeaderboardPage::Rows(int index) const {
    std::vector<LeaderboardItem*> rows;
    if (index < 0 || index >= TABS) return rows;
    const LeaderboardPanel* panel = Panels[static_cast<std::size_t>(index)];
    if (panel == nullptr || panel->Template == nullptr || panel->Template->Parent() == nullptr) return rows;
    // The template goes in first and the loop skips it, so it appears once and rows[0] is the top
    // line. The others follow in the order they were made, which is also their order on screen.
    if (auto* first = panel->Template->Get<LeaderboardItem>()) rows.push_back(first);
    for (const auto& child : panel->Template->Parent()->Children())
        if (child.get() != panel->Template)
            if (auto* row = child->Get<LeaderboardItem>()) rows.push_back(row);
    return rows;
}

LeaderboardItem* LeaderboardPage::MyRow(int index) const {
    if (index < 0 || index >= TABS) return nullptr;
    const LeaderboardPanel* panel = Panels[static_cast<std::size_t>(index)];
    return panel != nullptr && panel->MySelf != nullptr ? panel->MySelf->Get<LeaderboardItem>() : nullptr;
}

// Fills the rows of a board from its list, whether or not its tab is the open one. A name without
// a tab is ignored.
void LeaderboardPage::RefreshBoard(const std::string& name, const std::vector<LeaderboardEntry>& list) {
    const int tab = TabOf(name);
    if (tab < 0) return;
    // One line per board: what a player saw, for a maintainer reading the log.
    std::string seen;
    // Each entry adds a piece such as " 1:ABC=300(verified)", with the rank counted from 1.
    for (const LeaderboardEntry& e : list)
        seen += " " + std::to_string(e.Position + 1) + ":" + e.BackendId + "=" + std::to_string(e.StatValue) +
                (e.Verified ? "(verified)" : "");
    Log::Info("LeaderboardPage: " + name + " shows" + (seen.empty() ? std::string(" nothing") : seen));
    const std::vector<LeaderboardItem*> rows = Rows(tab);
    // Rows without an entry are hidden, as they may still show an earlier, longer list. Entries
    // beyond the last row are not shown.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (i < list.size()) SetLeaderboardItem(tab, rows[i], &list[i], false);
        else if (rows[i]->GetNode()) rows[i]->GetNode()->SetActive(false);
    }
    // Rows start 10 units down and are ROW_HEIGHT - 10 tall, so three of them end at 3 *
    // ROW_HEIGHT, and the added 10 leaves a gap below the last.
    const LeaderboardPanel* panel = Panels[static_cast<std::size_t>(tab)];
    if (panel && panel->Template)
        if (auto* parent = dynamic_cast<UiNode*>(panel->Template->Parent()))
            parent->SizeDelta = {LIST_WIDTH, ROW_HEIGHT * static_cast<float>(list.size()) + 10};
}

void LeaderboardPage::RefreshMy(const std::string& name, const LeaderboardEntry* entry) {
    const int tab = TabOf(name);
    if (tab < 0) return;
    if (LeaderboardItem* row = MyRow(tab)) SetLeaderboardItem(tab, row, entry, true);
}

// Fills one row, either in the list or, with self set, the player's own line. Without an entry, or
// with a score of 0 or less, a list row is hidden, while the own line stays visible with the
// profile's name, "--" and 0.
void LeaderboardPage::SetLeaderboardItem(int index, LeaderboardItem* row, const LeaderboardEntry* entry, bool self) {
    if (row == nullptr || row->GetNode() == nullptr) return;
    const std::string& ownName = GameData::Instance().TheProfile.UserName;
    if (entry == nullptr || entry->StatValue <= 0) {
        if (!self) {
            row->GetNode()->SetActive(false);
            return;
        }
        row->BackendId.clear();
        row->Rank = 0;
        if (row->Frame) row->Frame->SetActive(false);
        if (row->No) {
            row->No->Text = "--";
            row->No->SetColor(Color::White());
        }
        if (row->Username) row->Username->Text = ownName;
        if (row->Score) row->Score->Text = "0";
        if (row->Verified) row->Verified->SetActive(false);
        // Without a score there is no record to ask for, so the button goes along with the id.
        if (row->Replay) row->Replay->SetActive(false);
        row->GetNode()->SetActive(true);
        return;
    }
    // Kept on the row because OnClickReplay uses it as the key of the record to fetch.
    row->Ladder = LadderData::LeaderboardNames()[static_cast<std::size_t>(index)];
    row->BackendId = entry->BackendId;
    row->Rank = entry->Position + 1;
    // An unknown rank, Position -1, leaves the number empty instead of showing 0.
    if (row->No) row->No->Text = entry->Position < 0 ? std::string() : std::to_string(row->Rank);
    const Color badge[] = {NO_1_COLOR, NO_2_COLOR, NO_3_COLOR};
    // Positions 0 to 2 become ranks 1 to 3 and badge[0] to badge[2]. The test for a negative
    // position is needed: -1 gives rank 0, which would pass the second test and index before the
    // array.
    const bool podium = entry->Position >= 0 && row->Rank <= 3;
    if (row->Frame) {
        row->Frame->SetActive(podium);
        if (podium) row->Frame->SetColor(badge[row->Rank - 1]);
    }
    // The number sits on the badge: on the podium it takes the badge's colour as its outline.
    if (row->No) {
        row->No->SetColor(Color::White());
        row->No->OutlineColor = podium ? badge[row->Rank - 1] : Color::Black().WithAlpha(0);
    }
    // While logged out the own id is empty, so without the first test each entry lacking an id
    // would count as the player's.
    const bool mine = !entry->BackendId.empty() && entry->BackendId == BackendNetwork::Instance().BackendId();
    std::string shown = entry->DisplayName;
    // Another player without a name is shown by the start of the id: "A1B2C3D4" becomes "LORD
    // A1B2C3". An id shorter than six characters is used whole.
    if (Blank(shown)) shown = mine ? ownName : "LORD " + entry->BackendId.substr(0, 6);
    if (row->Username) row->Username->Text = shown;
    if (row->Score) row->Score->Text = std::to_string(entry->StatValue);
    if (row->Verified) row->Verified->SetActive(entry->Verified);
    if (row->Replay) {
        // The overall board is a sum over the maps, so it has no single game to replay.
        row->Replay->SetActive(index > 0);
        // A row is filled again with each answer; if the old listeners stayed, one click would
        // call OnClickReplay several times.
        row->Replay->RemoveAllListeners();
        row->Replay->AddListener([this, row] { OnClickReplay(row); });
    }
    // The player's entry in the list gets a stronger background than the others. The separate own
    // line keeps the one set in BuildRow.
    if (!self && row->Background) row->Background->SetColor(Color::Black().WithAlpha(mine ? 96 / 255.0f : 48 / 255.0f));
    row->GetNode()->SetActive(true);
}

// Allows one download at a time: further clicks are ignored until Notify clears _request. Rank and
// name are copied now because a refresh may put another entry into the row before the answer
// arrives.
void LeaderboardPage::OnClickReplay(LeaderboardItem* row) {
    BackendNetwork& net = BackendNetwork::Instance();
    if (row == nullptr || !net.Logined() || _request) return;
    _rank = row->Rank;
    _username = row->Username ? row->Username->Text : std::string();
    // Notify ignores user data while this is false, so it is set before the request goes out.
    _request = true;
    net.GetUserData(row->BackendId, row->Ladder);
}

// Turns downloaded text into a record in three steps: Base64, deserializing, and a trial start
// under the game's rules. A failure at any of them returns nullopt and, if why is given, the
// reason for the log.
std::optional<Record> LeaderboardPage::GetRecord(const std::string& text, std::string* why) {
    std::optional<Bytes> bytes = Base64::Decode(text);
    Record record;
    if (!bytes || !Recorder::DeserializeRecord(*bytes, record)) {
        if (why) *why = "not a readable record";
        return std::nullopt;
    }
    // Set up on a battle of its own: a record the rules refuse never reaches the game's battle.
    MemoryKeyValueStore store;
    Session session;
    Battle scratch(store, session);
    std::string refused;
    if (!scratch.Core().InitReplay(record, &refused)) {
        if (why) *why = "the rules refuse it: " + refused;
        return std::nullopt;
    }
    return record;
}

void LeaderboardPage::ShowRecordRefused() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (root == nullptr) return;
    // A loaded template is preferred, with the hint built in code as the fallback; the summary in
    // Notify is chosen the same way.
    std::unique_ptr<Node> made =
        Templates::Has(AssetName::StandardHint) ? LoadHudTemplate(AssetName::StandardHint) : BuildStandardHint();
    auto* hint = made ? made->Get<StandardHintCtrl>() : nullptr;
    if (hint == nullptr) return;
    hint->Init(LocalText::LEADERBOARDS(), LocalText::RECORD_REFUSED());
    // The message offers no choice, so both callbacks just close it, the cancel button is hidden
    // and the confirm button moves to the middle.
    hint->OnConfirm = [hint] { hint->Close(); };
    hint->OnCancel = [hint] { hint->Close(); };
    if (hint->CancelButton) hint->CancelButton->SetActive(false);
    if (hint->ConfirmButton) hint->ConfirmButton->AnchoredPosition.x = 0;
    // Ownership of the node passes to the popup root here. The callbacks hold hint as a plain
    // pointer into that node, so they must not outlive it.
    root->PushSubPanel(std::move(made), true, true, PopupRootCtrl::DEFAULT_ALPHA);
    Frontend::Sound(AssetName::UI_Error);
}

// Routes the backend's answers. For boards and user data a null string means the request failed or
// had nothing to give, and what is on screen stays as it is.
void LeaderboardPage::Notify(const Notification& n) {
    if (n.name == NotificationName::BackendGetStatistics) {
        const bool* ok = n.Data<bool>();
        const auto k = static_cast<std::size_t>(_index);
        // A login is followed by a statistics request, so this answer tells a page opened before
        // the login that it can load. Only the open tab is fetched; the others follow when they
        // are selected.
        if (ok != nullptr && *ok && !_downloaded[k]) {
            _downloaded[k] = true;
            Download(_index);
        }
    } else if (n.name == NotificationName::BackendGetLeaderboardTop) {
        if (const std::string* name = n.Data<std::string>()) RefreshBoard(*name, LadderData::LeaderboardTop[*name]);
    } else if (n.name == NotificationName::BackendGetLeaderboardAround) {
        if (const std::string* name = n.Data<std::string>()) {
            auto it = LadderData::LeaderboardMy.find(*name);
            RefreshMy(*name, it != LadderData::LeaderboardMy.end() ? &it->second : nullptr);
        }
    } else if (n.name == NotificationName::BackendGetUserData) {
        if (!_request) return;  // a fetch of another page
        // Cleared before any of the returns below, so a failed download or a refused record does
        // not block the next click.
        _request = false;
        const std::string* text = n.Data<std::string>();
        if (text == nullptr) return;
        std::string why;
        std::optional<Record> record = GetRecord(*text, &why);
        if (!record) {
            Log::Warning("LeaderboardPage: the downloaded record is refused: " + why);
            ShowRecordRefused();
            return;
        }
        PopupRootCtrl* root = PopupRootCtrl::Instance();
        std::unique_ptr<Node> made =
            Templates::Has(AssetName::GameSummary) ? LoadHudTemplate(AssetName::GameSummary) : BuildGameSummary();
        auto* summary = made ? made->Get<GameSummaryCtrl>() : nullptr;
        // The root is checked before Init, and made still owns the node at this point, so
        // returning here frees the new summary.
        if (root == nullptr || summary == nullptr) return;
        summary->Init(_rank, _username, *record);
        root->PushSubPanel(std::move(made), false, true, SUMMARY_DIM);
    }
}

void LeaderboardPage::Close() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::ClosePanel(GetNode());
}

// ------------------------------------------------------------------------ template

namespace {

// Makes both the list rows and the player's own line; self changes only the strength of the
// background. The texts and marks are filled in later by SetLeaderboardItem.
UiNode* BuildRow(UiNode* parent, const std::string& name, bool self) {
    auto* row = parent->Create<UiNode>(name);
    row->Place({0.5f, 1}, {0, 0}, {LeaderboardPage::LIST_WIDTH, LeaderboardPage::ROW_HEIGHT - 10}, {0.5f, 1});
    auto* item = row->Add<LeaderboardItem>();
    item->Background = row->Create<Image>("Background");
    item->Background->Stretch();
    item->Background->CornerRadius = 22;
    item->Background->SetColor(Color::Black().WithAlpha(self ? 0.45f : 48 / 255.0f));
    item->Background->RaycastTarget = false;
    item->Frame = AddImage(row, "Frame", {-385, 0}, {92, 92}, LeaderboardPage::NO_1_COLOR);
    // Half of the 92-unit side, which makes the badge a circle. The rank number below shares its
    // centre at -385.
    item->Frame->CornerRadius = 46;
    item->No = AddText(row, "No", {-385, 0}, {110, 80}, 40, Color::White(), true);
    item->No->Outline = 3;
    item->Username = AddText(row, "Username", {-95, 0}, {460, 80}, 42, Color::White(), false, TextAlign::Left);
    item->Username->ShrinkToFit = true;
    item->Username->Outline = 2;
    item->Username->OutlineColor = Color::Black().WithAlpha(0.5f);
    item->Verified = AddImage(row, "Verified", {168, 0}, {52, 52}, Color::White(), "IconChecked");
    item->Score = AddText(row, "Score", {262, 0}, {160, 80}, 44, Color::White(), true, TextAlign::Right);
    item->Score->Outline = 2;
    item->Score->OutlineColor = Color::Black().WithAlpha(0.5f);
    item->Replay = AddButton(row, "Replay", {392, 0}, {96, 96}, "▶", PanelStyle::POSITIVE);
    return row;
}

}  // namespace

// Builds the page with all its boards. The returned node owns everything, and the pointers stored
// in ctrl refer to nodes inside it.
std::unique_ptr<Node> BuildLeaderboardPage() {
    auto panel = MakePanel("LeaderboardPage", LeaderboardPage::PANEL_SIZE);
    UiNode* p = panel.get();
    panel->SetColor(Color::Hex(0x22364C));
    auto* ctrl = panel->Add<LeaderboardPage>();
    ctrl->Title = AddText(p, "Title", {-60, 775}, {700, 100}, 58, Color::White(), true);
    // Anchored to the top edge, as are the close button, the tabs and the countdown, so they stay
    // in place there when Update changes the panel's height.
    ctrl->Title->Place({0.5f, 1}, {-60, -85}, {700, 100});
    Button* close = AddButton(p, "Close", {430, 775}, {90, 90}, "X", PanelStyle::NEGATIVE, "IconClose");
    close->Place({0.5f, 1}, {430, -85}, {90, 90});
    close->AddListener([ctrl] { ctrl->Close(); });

    const auto& names = LadderData::LeaderboardNames();
    for (int i = 0; i < LeaderboardPage::TABS; ++i) {
        // The centres run from -400 for tab 0 to 400 for tab 5; a step of 160 with a width of 150
        // leaves gaps of 10.
        const float x = -400 + 160 * static_cast<float>(i);
        Button* tab = AddButton(p, "Tab" + std::to_string(i), {x, 655}, {150, 110}, i == 0 ? "Σ" : "",
                                LeaderboardPage::TAB_DEFAULT_COLOR);
        tab->Place({0.5f, 1}, {x, -205}, {150, 110});
        if (i == 0) {
            if (Label* l = tab->GetLabel()) {
                l->FontSize = 30;
                l->Bold = true;
                l->ShrinkToFit = true;
            }
        } else {
            // Tab i belongs to table row 1000 + i. Without that row the board's own name is used
            // as the image name.
            const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, 1000 + i);
            AddImage(tab, "Icon", {0, 0}, {84, 84}, Color::White(), map ? map->Icon() : names[static_cast<std::size_t>(i)]);
        }
        ctrl->Tabs[static_cast<std::size_t>(i)] = tab;
    }
    ctrl->ResetText = AddText(p, "ResetText", {0, 565}, {900, 56}, 34, Color::Hex(0xC9D4E0));
    ctrl->ResetText->Place({0.5f, 1}, {0, -295}, {900, 56});

    for (int i = 0; i < LeaderboardPage::TABS; ++i) {
        auto* area = p->Create<UiNode>("Board" + std::to_string(i));
        area->Stretch(20, 150, 20, 330);
        auto* board = area->Add<LeaderboardPanel>();
        board->Background = area->Create<Image>("Background");
        board->Background->Stretch();
        board->Background->CornerRadius = 30;
        board->Background->RaycastTarget = false;
        auto* scroll = area->Create<ScrollView>("Scroll");
        scroll->Stretch(10, 170, 10, 20);
        // The scroll content lays out its children and fits their height: the list's height,
        // set from the entries, is the scroll range.
        auto* list = scroll->Content()->Create<UiNode>("List");
        list->SizeDelta = {LeaderboardPage::LIST_WIDTH, 10};
        // This row is both the pattern and the first line, so its offset of -10 is where the list
        // begins.
        board->Template = BuildRow(list, "Row0", false);
        board->Template->AnchoredPosition = {0, -10};
        board->MakeRow = [](UiNode* parent) {
            // The count includes the template, so the first row made here has n = 1 and sits one
            // ROW_HEIGHT below it. Adding other children to the list would shift the rows that
            // follow.
            const std::size_t n = parent->Children().size();
            UiNode* row = BuildRow(parent, "Row" + std::to_string(n), false);
            row->AnchoredPosition = {0, -10 - LeaderboardPage::ROW_HEIGHT * static_cast<float>(n)};
            return row;
        };
        // Created beside the scroll view and not inside its list, so the player's line stays
        // visible while the rows scroll.
        board->MySelf = BuildRow(area, "MySelf", true);
        board->MySelf->Place({0.5f, 0}, {0, 30}, {LeaderboardPage::LIST_WIDTH, LeaderboardPage::ROW_HEIGHT - 10},
                             {0.5f, 0});
        ctrl->Panels[static_cast<std::size_t>(i)] = board;
        // Starts with the overall board showing, the same tab that Start selects.
        area->SetActive(i == 0);
    }
    ctrl->StatusText = AddText(p, "Status", {0, -700}, {900, 56}, 36, PanelStyle::NEGATIVE, true);
    // Anchored to the bottom edge, so that this line and the one below follow it when the panel
    // gets shorter.
    ctrl->StatusText->Place({0.5f, 0}, {0, 105}, {900, 56});
    ctrl->VerifiedText = AddText(p, "Verified", {0, -775}, {900, 50}, 30, Color::Hex(0xC9D4E0));
    ctrl->VerifiedText->Place({0.5f, 0}, {0, 45}, {900, 50});
    return panel;
}

}  // namespace hex
