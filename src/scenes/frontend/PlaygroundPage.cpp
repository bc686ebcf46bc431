/*
 * Shows the ladder maps as a scrolling gallery in which a map is chosen or bought with coins. A
 * tap on a row goes to the page, which announces an owned map and closes, or has the row ask for
 * confirmation. Rows and page share the profile's coins and owned maps, and a row reports back
 * through one notification: with the map's entry after a purchase, without it when coins are
 * short. The page then updates the counter and refreshes its rows, since one purchase can open the
 * way to another.
 */
#include "scenes/frontend/PlaygroundPage.h"

#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "engine/Assets.h"
#include "engine/Tween.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

Profile& TheProfile() { return GameData::Instance().TheProfile; }

// A map with no record and one recorded as false both count as not owned.
bool Owns(int map) {
    const bool* owned = TheProfile().Maps.Find(map);
    return owned != nullptr && *owned;
}

const LadderMapTableData* LadderRow(int entry) {
    return TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, entry);
}

}  // namespace

// ------------------------------------------------------------------------ map row

void MapItemCtrl::ShowDetail(const LadderMapTableData& row) {
    // The other methods find their table row through this entry, so details must be shown before a
    // refresh, an unlock or a purchase.
    _entry = row.Entry();
    SetSprite(Icon, row.Icon());
    if (Name != nullptr) Name->Text = row.Name();
    if (Desc != nullptr) Desc->Text = row.Description();
}

// Fills in the icon and texts only; the background and the lock mask stay as they are.
void MapItemCtrl::InitDetail(const LadderMapTableData& row) { ShowDetail(row); }

// The highlight of the map in use is set here and not in Refresh, so it shows the choice at the
// time the row was filled.
void MapItemCtrl::Init(const LadderMapTableData& row) {
    ShowDetail(row);
    if (Background != nullptr)
        Background->SetColor(Color::Black().WithAlpha(row.Entry() == TheProfile().UseLadderMap ? CURRENT_ALPHA : OTHER_ALPHA));
    Refresh();
}

bool MapItemCtrl::Owned() const { return Owns(_entry); }

// Brings the row back to its resting state from the profile. For a locked map this also closes an
// open confirmation, so a purchase in one row ends the question in another.
void MapItemCtrl::Refresh() {
    const LadderMapTableData* row = LadderRow(_entry);
    // Without a table row there is no condition or price to show, so the mask goes as well.
    if (Owned() || row == nullptr) {
        if (UnlockMask != nullptr) UnlockMask->SetActive(false);
        return;
    }
    if (UnlockConfirm != nullptr) UnlockConfirm->Text = LocalText::CONFIRM_UNLOCK();
    if (UnlockMask != nullptr) UnlockMask->SetActive(true);
    if (UnlockConfirmPanel != nullptr) UnlockConfirmPanel->SetActive(false);
    if (UnlockRequire != nullptr) {
        UnlockRequire->SetActive(true);
        const LadderMapTableData* required = LadderRow(row->RequireMap());
        // The required map comes before the price, and 0 means none is required. If map 3 needs
        // map 2, the row names map 2 until that is owned and shows the coins from then on.
        if (row->RequireMap() != 0 && !Owns(row->RequireMap()))
            UnlockRequire->Text = Format(LocalText::MAP_UNLOCK_PRECONDITION(), required ? required->Name() : std::string());
        else
            UnlockRequire->Text = Format(LocalText::MAP_UNLOCK_COIN(), row->RequireCoin());
    }
}

// Works as a toggle: the first tap opens the confirmation, the next one closes it. Coins are not
// checked here but in Confirm, so a player who is short can still open the question.
void MapItemCtrl::Unlock() {
    if (UnlockConfirmPanel == nullptr) return;
    if (UnlockConfirmPanel->ActiveSelf()) {
        Cancel();
        return;
    }
    const LadderMapTableData* row = LadderRow(_entry);
    // While the required map is not owned the tap changes nothing, and the condition stays
    // readable.
    if (row == nullptr || (row->RequireMap() != 0 && !Owns(row->RequireMap()))) return;
    UnlockConfirmPanel->SetActive(true);
    if (UnlockRequire != nullptr) UnlockRequire->SetActive(false);
}

// The one place that spends coins. The confirmation stays open when coins are short and closes
// otherwise.
void MapItemCtrl::Confirm() {
    const LadderMapTableData* row = LadderRow(_entry);
    if (row == nullptr) return;
    Profile& profile = TheProfile();
    if (profile.Coin < row->RequireCoin()) {
        // Posted without an entry, which the page takes as the sign for too few coins and answers
        // by shaking its counter.
        NotificationCenter::Instance().Post(NotificationName::NotifyMapUnlocked);
        Frontend::Sound(AssetName::UI_Error);
        return;
    }
    if (UnlockConfirmPanel != nullptr) UnlockConfirmPanel->SetActive(false);
    if (UnlockRequire != nullptr) UnlockRequire->SetActive(true);
    if (Owned()) return;  // bought meanwhile (another page, another row)
    // Coins and ownership change before the notification is posted, because the page reads both
    // from the profile while handling it. Posting first would show the old balance and leave the
    // row locked.
    profile.Coin -= row->RequireCoin();
    profile.Maps[_entry] = true;
    GameHelper::SaveArchive(ArchiveKey::Profile);
    if (UnlockMask != nullptr) UnlockMask->SetActive(false);
    NotificationCenter::Instance().Post(NotificationName::NotifyMapUnlocked, _entry);
    Frontend::Sound(AssetName::UI_Pay);
}

void MapItemCtrl::Cancel() {
    if (UnlockRequire != nullptr) UnlockRequire->SetActive(true);
    if (UnlockConfirmPanel != nullptr) UnlockConfirmPanel->SetActive(false);
}

// ------------------------------------------------------------------------ gallery

void PlaygroundPage::Awake() {
    // The flag keeps a repeated call from subscribing twice and tells OnDestroy whether there is
    // anything to remove.
    if (_subscribed) return;
    NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
}

void PlaygroundPage::OnDestroy() {
    // The centre was given a pointer to this page, so it has to be withdrawn before the page goes
    // away.
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
}

void PlaygroundPage::Start() {
    if (!_initialised) Init();
}

std::vector<std::string> PlaygroundPage::AttentionList() { return {NotificationName::NotifyMapUnlocked}; }

// Ignored until Init has run, since the counter and rows are not filled before that.
void PlaygroundPage::Notify(const Notification& n) {
    if (n.name != NotificationName::NotifyMapUnlocked || !_initialised) return;
    const int* entry = n.Data<int>();
    if (entry == nullptr) {
        // Too few coins: the counter says so.
        if (Coin != nullptr && Coin->TheShaker() != nullptr) {
            // A shake still running is ended first, so that quick repeated taps do not run several
            // on the same node.
            Tweens::Kill(Coin->TheShaker(), true);
            Tweens::ShakePosition(Coin->TheShaker(), 1.0f, Vec2{32, 0}, 10, 90, true);
        }
        return;
    }
    const LadderMapTableData* row = LadderRow(*entry);
    const int coins = TheProfile().Coin;
    // The price is already paid, so it is added back for the starting value: with 700 coins left
    // after a price of 300, the counter runs from 1000 to 700.
    if (Coin != nullptr) Coin->SetTween(coins + (row != nullptr ? row->RequireCoin() : 0), coins, COUNT_DOWN);
    // Every row is refreshed, not just the bought one, because others may name that map as their
    // condition.
    for (MapItemCtrl* item : _items) item->Refresh();
}

// Run this once: it appends rows without clearing earlier ones. Start checks the flag, this method
// does not.
void PlaygroundPage::Init() {
    _initialised = true;
    if (Title != nullptr) Title->Text = LocalText::MAPS();
    if (Coin != nullptr) Coin->SetValue(TheProfile().Coin);
    if (ItemTemplate == nullptr || Rows == nullptr) return;
    int index = 0;
    for (const auto* row : TableRows<LadderMapTableData>(TableDataSheet::LadderMap)) {
        if (row->Test()) continue;
        Node* made = Rows->AddChild(BuildMapItem());
        auto* item = made->Get<MapItemCtrl>();
        if (item == nullptr) continue;
        // Counted only for rows that are kept, so the index matches the position in the item list.
        // If the second of three table rows is a test row, the third gets index 1.
        const int i = index++;
        const int entry = row->Entry();
        auto click = [this, i, entry] { OnItemClicked(i, entry); };
        // Both need the handler: the mask covers a locked row and takes its taps, while an owned
        // row has no mask and is tapped on its background.
        if (item->Background != nullptr) item->Background->ClickHandler = click;
        if (item->UnlockMask != nullptr) item->UnlockMask->ClickHandler = click;
        item->Init(*row);
        _items.push_back(item);
    }
    ItemTemplate->SetActive(false);
}

// Choosing a map is only announced here; the profile's map in use is not written. The notification
// goes out before the panel is closed.
void PlaygroundPage::OnItemClicked(int index, int map) {
    if (index < 0 || index >= static_cast<int>(_items.size())) return;
    MapItemCtrl* item = _items[static_cast<std::size_t>(index)];
    if (Owns(map)) {
        NotificationCenter::Instance().Post(NotificationName::NotifyMapSelected, map);
        Frontend::Sound(AssetName::UI_Click);
        Frontend::ClosePanel(GetNode());
        return;
    }
    item->Unlock();
}

void PlaygroundPage::Close() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::ClosePanel(GetNode());
}

// ------------------------------------------------------------------------ templates

std::unique_ptr<UiNode> BuildMapItem() {
    auto root = std::make_unique<Image>("MapItem");
    root->SizeDelta = {900, 230};
    root->CornerRadius = 30;
    root->SetColor(Color::Black().WithAlpha(MapItemCtrl::OTHER_ALPHA));
    root->RaycastTarget = true;
    // The button listeners below keep this plain pointer; the controller sits on the root that
    // also holds the buttons.
    auto* ctrl = root->Add<MapItemCtrl>();
    ctrl->Background = root.get();
    ctrl->Icon = AddImage(root.get(), "Icon", {-335, 0}, {170, 170}, Color::White());
    ctrl->Name = AddText(root.get(), "Name", {90, 62}, {620, 64}, 44, Color::White(), true, TextAlign::Left);
    ctrl->Desc = AddText(root.get(), "Desc", {90, -30}, {620, 120}, 30, Color::Hex(0xD8E0EA), false, TextAlign::TopLeft);

    auto* mask = root->Create<Image>("UnlockMask");
    mask->Stretch();
    mask->CornerRadius = 30;
    mask->SetColor(Color::Hex(0x0D1620, 0.78f));
    mask->RaycastTarget = true;
    ctrl->UnlockMask = mask;
    // The condition and the confirmation are children of the mask, so hiding the mask removes
    // both.
    ctrl->UnlockRequire = AddText(mask, "UnlockRequire", {0, 0}, {820, 100}, 40, PanelStyle::GOLD, true);
    auto* confirm = mask->Create<UiNode>("UnlockConfirmPanel");
    confirm->Stretch();
    ctrl->UnlockConfirmPanel = confirm;
    ctrl->UnlockConfirm = AddText(confirm, "UnlockConfirm", {-170, 0}, {500, 90}, 40, Color::White(), true);
    Button* yes = AddButton(confirm, "Confirm", {200, 0}, {180, 100}, "OK", PanelStyle::POSITIVE, "IconChecked");
    yes->AddListener([ctrl] { ctrl->Confirm(); });
    Button* no = AddButton(confirm, "Cancel", {370, 0}, {100, 100}, "X", PanelStyle::NEGATIVE, "IconClose");
    no->AddListener([ctrl] { ctrl->Cancel(); });
    // Unlock reads this state to tell a first tap from a second, so the panel has to start hidden.
    confirm->SetActive(false);
    return root;
}

std::unique_ptr<Node> BuildPlaygroundPage() {
    auto panel = MakePanel("PlaygroundPage", {1000, 1040});
    UiNode* p = panel.get();
    panel->SetColor(Color::Hex(0x22364C));
    auto* ctrl = panel->Add<PlaygroundPage>();
    ctrl->Title = AddText(p, "Title", {-150, 445}, {600, 100}, 60, Color::White(), true, TextAlign::Left);
    ctrl->Coin = AddCoinCounter(p, {230, 445}, {260, 90}, 50).Counter;
    Button* close = AddButton(p, "Close", {430, 445}, {90, 90}, "X", PanelStyle::NEGATIVE, "IconClose");
    close->AddListener([ctrl] { ctrl->Close(); });

    auto* scroll = p->Create<ScrollView>("Scroll");
    // Spans -490 to 390 from the panel's centre, which keeps it below the title row that starts at
    // 395.
    scroll->Place({0.5f, 0.5f}, {0, -50}, {940, 880});
    auto* content = static_cast<LayoutGroup*>(scroll->Content());
    content->Spacing = 20;
    // Leaves 900 of the 940 units, the width for which a row's parts are placed.
    content->PaddingLeft = content->PaddingRight = 20;
    content->ControlChildWidth = true;
    ctrl->Rows = content;
    // The row template stays hidden; the rows are made from the same builder.
    ctrl->ItemTemplate = static_cast<UiNode*>(content->AddChild(BuildMapItem()));
    ctrl->ItemTemplate->SetName("ItemTemplate");
    return panel;
}

}  // namespace hex
