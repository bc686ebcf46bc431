/*
 * Shows the tile styles in two groups, owned and locked, and lets the player choose an owned one
 * or unlock a locked one with coins or a video. The profile holds the coins, the ownership and the
 * choice: a click or a purchase changes it first and then posts a notification, on which the page
 * updates its items. The unlock prompt is a separate panel and reaches the page through that
 * notification. A shared list of newly unlocked styles drives their label until they are selected.
 * A compact picker offers a given list of styles and posts the choice without changing the
 * profile.
 */
#include "scenes/frontend/CollectionPage.h"

#include <algorithm>

#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "engine/Assets.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

Profile& TheProfile() { return GameData::Instance().TheProfile; }
// Shared state: the prompt adds an entry on unlocking, and selecting the style takes it out again.
std::vector<int>& NewStyles() { return GameData::Instance().NewStyles; }
bool IsNew(int entry) {
    const auto& n = NewStyles();
    return std::find(n.begin(), n.end(), entry) != n.end();
}
// Callers test the result for null before using the row.
const TileStyleTableData* StyleRow(int entry) {
    return TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, entry);
}
// Rounds up for counts of zero or more: 7 items in rows of 3 give (7 + 2) / 3 = 3 rows, and 0
// items give 0 rows.
int CeilDiv(int n, int d) { return (n + d - 1) / d; }

}  // namespace

namespace VideoOffer {
// Ready and Show are overridden separately, so replacing the video helper entirely takes both
// overrides.
bool Ready() { return ReadyOverride ? ReadyOverride() : RewardedVideoHelper::Instance().IsReady(); }
void Show(int id, std::function<void(ShowResult)> onFinish) {
    if (ShowOverride) ShowOverride(id, std::move(onFinish));
    else RewardedVideoHelper::Instance().ShowRewardedAds(id, std::move(onFinish));
}
}  // namespace VideoOffer

// ------------------------------------------------------------------------ one style

void TileStyleItemCtrl::Init(const TileStyleTableData& row, bool ad) {
    _entry = row.Entry();
    _price = row.Price();
    _ad = ad;
    SetSprite(Photo, row.Image());
}

bool TileStyleItemCtrl::Owned() const { return TheProfile().GetTileStyle(_entry) == 1; }

void TileStyleItemCtrl::ShowIcon(const std::string& sprite) {
    if (Icon == nullptr) return;
    if (sprite.empty()) Icon->SetActive(false);
    else SetSprite(Icon, sprite);
}

// The sweep starts on a change from off to on, so repeated calls from Reset do not throw it back
// to its first position. It loops, so switching off has to kill the tween as well as hide the
// node. Without a node, just the wish is noted.
void TileStyleItemCtrl::SetShine(bool on) {
    if (Shine == nullptr) {
        _shine = on;
        return;
    }
    if (on && !_shine) {
        Tweens::Kill(Shine);
        Shine->SetActive(true);
        auto* ui = static_cast<UiNode*>(Shine);
        ui->AnchoredPosition = {SHINE_FROM, ui->AnchoredPosition.y};
        Tweens::AnchorMove(ui, {SHINE_TO, ui->AnchoredPosition.y}, SHINE_TIME)->SetEase(Ease::Linear).SetLoops(-1);
    } else if (!on) {
        Tweens::Kill(Shine);
        Shine->SetActive(false);
    }
    _shine = on;
}

// Puts the item in one of three states: owned, locked behind a video, or locked behind a price.
// Each branch sets the strip, icon, text and shine again, because Layout calls this on items that
// may have changed state since the last time.
void TileStyleItemCtrl::Reset() {
    if (Price != nullptr) Price->SetColor(Color::White());
    if (Owned()) {
        if (Bottom != nullptr) Bottom->SetColor(Cyan);
        ShowIcon({});
        SetShine(false);
        if (Price != nullptr) Price->Text = IsNew(_entry) ? LocalText::NEW_STYLE() : std::string();
    } else if (_ad) {
        if (Bottom != nullptr) Bottom->SetColor(Green);
        ShowIcon(SpriteName::IconVideo);
        if (Price != nullptr) Price->Text.clear();
        SetShine(true);
    } else {
        if (Bottom != nullptr) Bottom->SetColor(Green);
        ShowIcon(SpriteName::IconCoin);
        if (Price != nullptr) Price->Text = std::to_string(_price);
        // The shine marks a style the player can afford: at a price of 200 it runs with 250 coins
        // and stops with 150. It is worked out here, so a change in coins shows at the next Reset.
        SetShine(TheProfile().Coin >= _price);
    }
}

void TileStyleItemCtrl::SetSelected(bool selected) {
    // Locked items keep the look Reset gave them, as they cannot be selected.
    if (!Owned()) return;
    if (selected) {
        if (Background != nullptr) Background->SetColor(Color::Black().WithAlpha(SELECTED_ALPHA));
        if (Bottom != nullptr) Bottom->SetColor(Orange);
        ShowIcon(SpriteName::IconChecked);
        if (Price != nullptr) Price->Text.clear();
        // Choosing a style ends its time as new, so when another one is selected later its label
        // comes back empty.
        std::erase(NewStyles(), _entry);
    } else {
        if (Background != nullptr) Background->SetColor(Color::Black().WithAlpha(UNSELECTED_ALPHA));
        if (Bottom != nullptr) Bottom->SetColor(Cyan);
        ShowIcon({});
        if (Price != nullptr) Price->Text = IsNew(_entry) ? LocalText::NEW_STYLE() : std::string();
    }
}

// ------------------------------------------------------------------------ collection

void CollectionPage::Awake() {
    // The flag keeps a second call from subscribing the page twice, which would have it listed
    // again in the centre.
    if (_subscribed) return;
    NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
}

void CollectionPage::OnDestroy() {
    // The centre was given a plain pointer to this page, so it has to be taken out before the page
    // is gone.
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
}

void CollectionPage::Start() {
    // Init adds an item for each row, so running it again after an earlier call would double the
    // list.
    if (!_initialised) Init();
}

std::vector<std::string> CollectionPage::AttentionList() {
    return {NotificationName::NotifyStyleSelected, NotificationName::NotifyStyleUnlocked};
}

void CollectionPage::Notify(const Notification& n) {
    // Before Init there are no items to update, and Init reads the current profile itself.
    if (!_initialised) return;
    if (n.name == NotificationName::NotifyStyleSelected) {
        // The choice is read from the profile and not from the notification, so whoever posts must
        // have set UseTileStyle already.
        const int chosen = TheProfile().UseTileStyle;
        for (TileStyleItemCtrl* item : _order)
            if (item->Owned()) item->SetSelected(item->Entry() == chosen);
    } else if (n.name == NotificationName::NotifyStyleUnlocked) {
        const int* paid = n.Data<int>();
        const int coins = TheProfile().Coin;
        // The coins are already paid at this point: with 500 coins and a price of 200 the profile
        // says 300, and the counter runs from 500 down to 300. A video unlock posts 0 and leaves
        // the counter alone.
        if (paid != nullptr && *paid > 0 && Coin != nullptr) Coin->SetTween(coins + *paid, coins, COUNT_DOWN);
        // The unlocked style changes group, which shifts the items after it, the divider and the
        // content height, so everything is placed again.
        Layout();
    }
}

void CollectionPage::Init() {
    _initialised = true;
    if (DividerText != nullptr) DividerText->Text = LocalText::LOCKED();
    // Asked once before the loop, so the items agree on whether videos are on offer.
    _adsReady = VideoOffer::Ready();
    bool first = true;
    for (const auto* row : TableRows<TileStyleTableData>(TableDataSheet::TileStyle)) {
        UiNode* node = nullptr;
        // The template serves as the first item; later rows get nodes of their own from the same
        // builder.
        if (first && ItemTemplate != nullptr) {
            node = ItemTemplate;
        } else if (Content != nullptr) {
            node = static_cast<UiNode*>(Content->AddChild(BuildTileStyleItem()));
        }
        first = false;
        auto* item = node != nullptr ? node->Get<TileStyleItemCtrl>() : nullptr;
        if (item == nullptr) continue;
        item->Init(*row, row->Ads() && _adsReady);
        const int entry = row->Entry();
        // Captures the entry, so the click looks the style up again and judges its ownership at
        // that moment.
        if (item->Background != nullptr) item->Background->ClickHandler = [this, entry] { TileStyleItemClicked(entry); };
        _order.push_back(item);
    }
    // With no items made, the template would stand there as a card without data.
    if (ItemTemplate != nullptr && _order.empty()) ItemTemplate->SetActive(false);
    if (Coin != nullptr) Coin->SetValue(TheProfile().Coin);
    Layout();
}

TileStyleItemCtrl* CollectionPage::Item(int entry) const {
    for (TileStyleItemCtrl* item : _order)
        if (item->Entry() == entry) return item;
    return nullptr;
}

float CollectionPage::ContentHeight() const {
    return Content != nullptr ? Content->SizeDelta.y : 0;
}

void CollectionPage::Layout() {
    std::vector<TileStyleItemCtrl*> owned, locked;
    // Both lists follow _order, so each group keeps the order of the table.
    for (TileStyleItemCtrl* item : _order) (item->Owned() ? owned : locked).push_back(item);
    if (Title != nullptr)
        Title->Text = LocalText::COLLECTION() +
                      Format(" <color=#3496B2FF>{0}/{1}</color>", static_cast<int>(owned.size()), static_cast<int>(_order.size()));
    const int chosen = TheProfile().UseTileStyle;
    const float stepX = CELL.x + SPACING.x, stepY = CELL.y + SPACING.y;
    const float firstY = padding_top + CELL.y / 2;  // 385
    auto place = [&](TileStyleItemCtrl* item, int i, float top) {
        auto* ui = dynamic_cast<UiNode*>(item->GetNode());
        if (ui == nullptr) return;
        ui->AnchorMin = ui->AnchorMax = {0.5f, 1};
        ui->Pivot = {0.5f, 0.5f};
        // The -1 puts the second column at x = 0, so with three columns the offsets are -1, 0 and
        // 1 steps. Another column count would need another offset to stay centred. Rows count down
        // from the top, hence the minus on y.
        ui->AnchoredPosition = {stepX * static_cast<float>(i % column - 1), -(top + stepY * static_cast<float>(i / column))};
    };
    for (std::size_t i = 0; i < owned.size(); ++i) {
        owned[i]->Reset();
        // Selection goes on after Reset, because it replaces the strip colour, icon and text that
        // Reset has just set.
        owned[i]->SetSelected(owned[i]->Entry() == chosen);
        place(owned[i], static_cast<int>(i), firstY);
    }
    // The depth at which the centre of the next owned row would lie. With 3 columns, 4 owned
    // styles take two rows, so it is firstY plus two steps; the locked group starts divide_height
    // below it.
    const float a = firstY + stepY * static_cast<float>(CeilDiv(static_cast<int>(owned.size()), column));
    if (auto* divider = dynamic_cast<UiNode*>(Divider)) {
        divider->AnchorMin = divider->AnchorMax = {0.5f, 1};
        // Lies 90 above depth a, in the gap between the groups, and is hidden once nothing is left
        // to unlock.
        divider->AnchoredPosition = {0, 90 - a};
        divider->SetActive(!locked.empty());
    }
    for (std::size_t j = 0; j < locked.size(); ++j) {
        locked[j]->Reset();
        place(locked[j], static_cast<int>(j), a + divide_height);
    }
    // The scrolled height follows from both groups: a carries the owned rows, and the locked rows
    // and the bottom padding are added to it.
    if (Content != nullptr)
        Content->SizeDelta = {Content->SizeDelta.x,
                              a + divide_height + stepY * static_cast<float>(CeilDiv(static_cast<int>(locked.size()), column)) +
                                  padding_bottom};
}

void CollectionPage::TileStyleItemClicked(int key) {
    Frontend::Sound(AssetName::UI_Click);
    const TileStyleTableData* row = StyleRow(key);
    if (row == nullptr) return;
    if (TheProfile().GetTileStyle(key) == 1) {
        // Set before the post, since Notify compares the items with this value.
        TheProfile().UseTileStyle = key;
        NotificationCenter::Instance().Post(NotificationName::NotifyStyleSelected, key);
        return;
    }
    UiNode* panel = Frontend::OpenPanel(AssetName::PurchasePrompt, false, true, PopupRootCtrl::DEFAULT_ALPHA);
    if (panel == nullptr) return;
    // Readiness is asked again here, as it may have changed since Init chose the item's icon.
    // Without a video on offer the prompt asks for the price.
    if (auto* prompt = panel->Get<PurchasePromptCtrl>()) prompt->Init(*row, VideoOffer::Ready() && row->Ads());
}

void CollectionPage::Close() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::ClosePanel(GetNode());
}

// ------------------------------------------------------------------------ unlock prompt

void PurchasePromptCtrl::Init(const TileStyleTableData& style, bool ad) {
    _entry = style.Entry();
    _price = style.Price();
    _ad = ad;
    if (Title != nullptr) Title->Text = LocalText::CONFIRM_UNLOCK();
    if (Tip != nullptr) Tip->Text = LocalText::NOT_ENOUGH_COINS();
    SetSprite(Photo, style.Image());
    if (Price != nullptr) {
        Price->Text = std::to_string(_price);
        Price->SetActive(!ad);
    }
    // A video needs no coins: the shortage is only told for a price.
    if (Tip != nullptr) Tip->SetActive(!ad && TheProfile().Coin < _price);
    SetSprite(CoinIcon, ad ? SpriteName::IconVideo : SpriteName::IconCoin);
    SetSprite(TickIcon, ad ? SpriteName::IconVideo : SpriteName::IconChecked);
}

void PurchasePromptCtrl::Own(int paid) {
    Profile& profile = TheProfile();
    // Confirm has checked the coins for a price, and a video passes 0, so nothing is taken for it.
    profile.Coin -= paid;
    profile.SetTileStyle(_entry, 1);
    GameHelper::SaveArchive(ArchiveKey::Profile);
    // The style must be in this list before the post below, because the page's Layout reads it to
    // label the item as new. The search keeps the entry from being listed twice.
    if (std::find(NewStyles().begin(), NewStyles().end(), _entry) == NewStyles().end()) NewStyles().push_back(_entry);
    // Profile and save come first: the page answers by reading ownership and coins from the
    // profile, and gets the amount paid to count down from.
    NotificationCenter::Instance().Post(NotificationName::NotifyStyleUnlocked, paid);
    Frontend::Sound(AssetName::UI_Pay);
    Frontend::ClosePanel(GetNode());
}

void PurchasePromptCtrl::Confirm() {
    // Once the style is owned, another press closes the prompt without paying a second time.
    if (TheProfile().GetTileStyle(_entry) == 1) {
        Frontend::ClosePanel(GetNode());
        return;
    }
    if (_ad) {
        VideoOffer::Show(VideoOffer::STYLE_UNLOCK, [this, alive = _alive](ShowResult result) {
            // The video's answer can arrive after the prompt has gone. The flag is tested first
            // and the || stops there, so neither GetNode nor Own is called on a dead prompt.
            if (!*alive || GetNode()->IsDestroyed()) return;
            // A finished video unlocks at a cost of 0. After a skip or a failure the prompt stays
            // open, so the player can try again or close it.
            if (result == ShowResult::Finished) Own(0);
            else if (result == ShowResult::Skipped) Log::Warning("Video was skipped - Do NOT reward the player");
            else Log::Error("Video failed to show");
        });
        return;
    }
    if (TheProfile().Coin < _price) {
        if (Tip != nullptr) {
            Tip->SetActive(true);
            // Ends a shake that is still running, so that quick presses do not pile several on the
            // same label.
            Tweens::Kill(Tip, true);
            Tweens::ShakePosition(Tip, 1.0f, Vec2{32, 0}, 10, 90, true);
        }
        Frontend::Sound(AssetName::UI_Error);
        return;
    }
    Own(_price);
}

void PurchasePromptCtrl::Close() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::ClosePanel(GetNode());
}

// ------------------------------------------------------------------------ compact picker

void CollectionLiteCtrl::Init(const std::vector<int>& entries) {
    // Index 0 is the template, which is reused for each list; the buttons made by an earlier call
    // are destroyed.
    for (std::size_t i = 1; i < _buttons.size(); ++i) _buttons[i]->Destroy();
    if (!_buttons.empty()) _buttons.resize(1);
    bool first = true;
    for (int entry : entries) {
        const TileStyleTableData* row = StyleRow(entry);
        // Unknown entries are passed over while first stays true, so the template goes to the
        // first entry that has a row.
        if (row == nullptr) continue;
        Button* b = nullptr;
        if (first && ItemTemplate != nullptr) {
            b = ItemTemplate;
            // The template may still hold the listener of an earlier list; left in place, a tap
            // would select that old style too.
            b->RemoveAllListeners();
            if (_buttons.empty()) _buttons.push_back(b);
        } else if (Grid != nullptr) {
            b = Grid->Create<Button>("Style" + std::to_string(entry));
            // The new buttons copy the template's size, corners and colour, so a change to the
            // template carries over to them.
            b->SizeDelta = ItemTemplate != nullptr ? ItemTemplate->SizeDelta : Vec2{160, 160};
            b->CornerRadius = ItemTemplate != nullptr ? ItemTemplate->CornerRadius : 24;
            b->SetColor(ItemTemplate != nullptr ? ItemTemplate->GetColor() : Color::White());
            _buttons.push_back(b);
        }
        if (b == nullptr) continue;
        first = false;
        // A previous list without a valid entry leaves the template hidden, so it has to be shown
        // again.
        b->SetActive(true);
        b->Tag = entry;
        // The template may still carry the picture of an earlier list, so that is let go before
        // the new one is set.
        b->Picture = nullptr;
        SetSprite(b, row->Image());
        b->AddListener([this, entry] { Select(entry); });
    }
    // Reached with first still true when no entry could be shown, so the template would be an
    // empty button.
    if (first && ItemTemplate != nullptr) ItemTemplate->SetActive(false);
}

void CollectionLiteCtrl::Select(int entry) {
    // The choice goes out as a notification, leaving the subscriber to decide what it applies to;
    // the profile's own style stays as it is.
    NotificationCenter::Instance().Post(NotificationName::NotifyEditorPlayerStyle, entry);
    Frontend::Sound(AssetName::UI_Click);
    Frontend::ClosePanel(GetNode());
}

// ------------------------------------------------------------------------ templates

std::unique_ptr<UiNode> BuildTileStyleItem() {
    auto root = std::make_unique<Image>("TileStyleItem");
    root->SizeDelta = CollectionPage::CELL;
    root->CornerRadius = 28;
    root->SetColor(Color::Black().WithAlpha(TileStyleItemCtrl::UNSELECTED_ALPHA));
    root->RaycastTarget = true;
    // The shine is a tilted band 420 high that sweeps across the card; clipping keeps it from
    // being drawn outside the card's bounds.
    root->ClipChildren = true;
    auto* ctrl = root->Add<TileStyleItemCtrl>();
    ctrl->Background = root.get();
    ctrl->Photo = AddImage(root.get(), "Photo", {0, 40}, {230, 230}, Color::White());
    auto* shine = root->Create<Image>("Shine");
    shine->Place({0.5f, 0.5f}, {TileStyleItemCtrl::SHINE_FROM, 0}, {60, 420});
    shine->SetLocalRotation(-20);
    shine->SetColor(Color::White().WithAlpha(0.22f));
    shine->RaycastTarget = false;
    shine->SetActive(false);
    ctrl->Shine = shine;
    auto* bottom = root->Create<Image>("Bottom");
    bottom->Place({0.5f, 0}, {0, 0}, {CollectionPage::CELL.x, 90}, {0.5f, 0});
    bottom->SetColor(TileStyleItemCtrl::Cyan);
    bottom->RaycastTarget = false;
    ctrl->Bottom = bottom;
    // Icon and price are children of the strip, so their positions are relative to it and they
    // move with it.
    ctrl->Icon = AddImage(bottom, "Icon", {-80, 0}, {60, 60}, Color::White());
    ctrl->Price = AddText(bottom, "Price", {30, 0}, {200, 70}, 40, Color::White(), true);
    return root;
}

std::unique_ptr<Node> BuildCollectionPage() {
    auto panel = MakePanel("CollectionPage", {1000, 1040});
    UiNode* p = panel.get();
    panel->SetColor(Color::Hex(0x22364C));
    auto* ctrl = panel->Add<CollectionPage>();
    ctrl->Title = AddText(p, "Title", {-150, 445}, {600, 100}, 56, Color::White(), true, TextAlign::Left);
    ctrl->Coin = AddCoinCounter(p, {230, 445}, {260, 90}, 50).Counter;
    Button* close = AddButton(p, "Close", {430, 445}, {90, 90}, "X", PanelStyle::NEGATIVE, "IconClose");
    close->AddListener([ctrl] { ctrl->Close(); });

    auto* scroll = p->Create<ScrollView>("Scroll");
    scroll->Place({0.5f, 0.5f}, {0, -50}, {960, 880});
    auto* area = scroll->Content()->Create<UiNode>("Area");
    area->SizeDelta = {960, 1000};
    ctrl->Content = area;
    auto* divider = area->Create<UiNode>("Divider");
    divider->Place({0.5f, 1}, {0, 0}, {900, 80});
    auto* line = divider->Create<Image>("Line");
    line->Place({0.5f, 0.5f}, {0, 0}, {880, 4});
    line->SetColor(Color::White().WithAlpha(0.35f));
    line->RaycastTarget = false;
    auto* textBack = divider->Create<Image>("TextBack");
    textBack->Place({0.5f, 0.5f}, {0, 0}, {260, 64});
    // The same colour as the panel, and created after the line and before the text, so the line
    // seems to break around the caption. Change both colours together.
    textBack->SetColor(Color::Hex(0x22364C));
    textBack->CornerRadius = 32;
    textBack->RaycastTarget = false;
    ctrl->DividerText = AddText(divider, "Text", {0, 0}, {260, 64}, 36, Color::Hex(0xC9D4E0), true);
    ctrl->Divider = divider;
    // Unlike a throwaway template, this card stays in use: Init turns it into the first style.
    ctrl->ItemTemplate = static_cast<UiNode*>(area->AddChild(BuildTileStyleItem()));
    return panel;
}

std::unique_ptr<Node> BuildPurchasePrompt() {
    auto panel = MakePanel("PurchasePrompt", {760, 760});
    UiNode* p = panel.get();
    auto* ctrl = panel->Add<PurchasePromptCtrl>();
    ctrl->Title = AddText(p, "Title", {0, 300}, {680, 90}, 52, PanelStyle::INK, true);
    ctrl->Photo = AddImage(p, "Photo", {0, 60}, {300, 300}, Color::White());
    ctrl->CoinIcon = AddImage(p, "CoinIcon", {-70, -150}, {70, 70}, Color::White(), "IconCoin");
    ctrl->Price = AddText(p, "Price", {40, -150}, {200, 80}, 52, PanelStyle::GOLD, true, TextAlign::Left);
    ctrl->Tip = AddText(p, "Tip", {0, -225}, {680, 50}, 32, PanelStyle::NEGATIVE, true);
    Button* confirm = AddButton(p, "Confirm", {-150, -310}, {260, 100}, "", PanelStyle::POSITIVE);
    // The button has no caption of its own; this icon is its face, and Init swaps it for the video
    // icon when a video pays.
    ctrl->TickIcon = AddImage(confirm, "Tick", {0, 0}, {64, 64}, Color::White(), "IconChecked");
    // The plain pointer holds because the button and the control belong to the same panel.
    confirm->AddListener([ctrl] { ctrl->Confirm(); });
    Button* close = AddButton(p, "Close", {150, -310}, {260, 100}, "X", PanelStyle::NEGATIVE, "IconClose");
    close->AddListener([ctrl] { ctrl->Close(); });
    return panel;
}

std::unique_ptr<Node> BuildCollectionLite() {
    auto panel = MakePanel("CollectionLite", {880, 720});
    UiNode* p = panel.get();
    auto* ctrl = panel->Add<CollectionLiteCtrl>();
    auto* title = AddText(p, "Title", {0, 300}, {800, 80}, 48, PanelStyle::INK, true);
    title->Text = LocalText::TILE_STYLE();
    auto* grid = p->Create<GridLayout>("Grid");
    grid->Place({0.5f, 0.5f}, {0, -40}, {800, 560});
    grid->CellSize = {180, 180};
    grid->CellSpacing = {26, 26};
    // Four cells of 180 and three gaps of 26 make 798, which just fits the width of 800.
    grid->Columns = 4;
    ctrl->Grid = grid;
    auto* item = grid->Create<Button>("ItemTemplate");
    item->SizeDelta = {180, 180};
    item->CornerRadius = 24;
    item->SetColor(Color::White());
    ctrl->ItemTemplate = item;
    return panel;
}

}  // namespace hex
