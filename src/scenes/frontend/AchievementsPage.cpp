/*
 * Lists the achievements of the table as rows and pays out the coins of completed ones. The rows
 * are built once, by the first Init; later calls refresh, sort and place the same rows. Progress
 * and the received flag are looked up in the profile at each use, with a fallback record in the
 * row for when the profile has none. Receive changes and saves the profile and then runs Init
 * again, which moves the paid row to its new place. Update notices a new showing of the page by a
 * gap in the frame numbers.
 */
#include "scenes/frontend/AchievementsPage.h"

#include <algorithm>

#include "content/LocalText.h"
#include "content/TableData.h"
#include "engine/Assets.h"
#include "engine/Time.h"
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

// The group of a row in the shown order: collectable, then running, then collected.
int Group(const AchievementItem& item) {
    // Collectable implies Completed, so a row that passes both tests is completed and already
    // received.
    if (item.Collectable()) return 0;
    if (!item.Completed()) return 1;
    return 2;
}

}  // namespace

// ------------------------------------------------------------------------ one achievement

void AchievementItem::Init(const AchievementTableData& row, const Achieve& achieve) {
    // The table row is kept by address, so it has to outlive the item.
    _row = &row;
    _entry = row.Entry();
    _fallback = achieve;
}

// Looked up on each call, so a record that Receive adds later takes over from the fallback by
// itself. The result refers into the profile or this item and should not be held across a change
// to either.
const Achieve& AchievementItem::TheAchieve() const {
    if (const Achieve* a = TheProfile().Achievements.Find(_entry)) return *a;
    return _fallback;
}

bool AchievementItem::Completed() const { return _row != nullptr && TheAchieve().Progress >= _row->MaxValue(); }

void AchievementItem::Reset() {
    if (_row == nullptr) return;
    const AchievementTableData& r = *_row;
    const Achieve& a = TheAchieve();
    SetSprite(Icon, r.Icon());
    if (Name != nullptr) Name->Text = r.Param0() > 0 ? Format(r.Name(), r.Param0()) : r.Name();
    if (Description != nullptr) {
        // The leading parameters the text uses: up to the last one that is set.
        const std::string d = r.Description();
        // The tests run from the last parameter down, so a zero in the middle is still passed:
        // parameters 5, 0, 3, 0 reach the second test and format with 5, 0 and 3.
        if (r.Param3() > 0) Description->Text = Format(d, r.Param0(), r.Param1(), r.Param2(), r.Param3());
        else if (r.Param2() > 0) Description->Text = Format(d, r.Param0(), r.Param1(), r.Param2());
        else if (r.Param1() > 0) Description->Text = Format(d, r.Param0(), r.Param1());
        else if (r.Param0() > 0) Description->Text = Format(d, r.Param0());
        else Description->Text = d;
    }
    const int max = r.MaxValue();
    if (ProgressFill != nullptr) {
        ProgressFill->Type = ImageType::Filled;
        // 30 of 120 fills 0.25 of the bar, and 150 of 120 is clamped to 1 while the text below
        // still says 150. A maximum of 0 would divide by zero, so it shows a full bar.
        ProgressFill->FillAmount =
            max > 0 ? std::clamp(static_cast<float>(a.Progress) / static_cast<float>(max), 0.0f, 1.0f) : 1.0f;
    }
    if (ProgressText != nullptr) ProgressText->Text = std::to_string(a.Progress) + LocalText::DIV() + std::to_string(max);
    // Rows are refreshed in place after a reward is collected, so both branches set the
    // background, the icon and the text.
    if (Completed() && a.Received) {
        if (Background != nullptr) Background->SetColor(COLLECTED);
        SetSprite(RewardIcon, SpriteName::IconChecked);
        if (RewardText != nullptr) RewardText->Text = LocalText::RECEIVED();
    } else {
        if (Background != nullptr) Background->SetColor(Completed() ? COLLECTABLE : NormalColor);
        SetSprite(RewardIcon, SpriteName::IconCoin);
        if (RewardText != nullptr) RewardText->Text = std::to_string(r.Reward());
    }
}

// ------------------------------------------------------------------------ page

void AchievementsPage::Start() {
    if (Title != nullptr) Title->Text = LocalText::ACHIEVEMENTS();
}

void AchievementsPage::Update(float) {
    const std::int64_t frame = Time::FrameCount();
    // Seen in frame 100 and again in 101, the page was simply running; seen next in 160, it was
    // away and is showing again. The start value of -2 makes even frame 0 count as a showing.
    if (frame > _lastFrame + 1) OnShow();
    _lastFrame = frame;
}

void AchievementsPage::OnShow() {
    if (Coin != nullptr) Coin->SetValue(TheProfile().Coin);
    Init();
}

void AchievementsPage::Init() {
    if (!_built) {
        _built = true;
        for (const auto* row : TableRows<AchievementTableData>(TableDataSheet::Achievement)) {
            if (Content == nullptr) break;
            Node* made = Content->AddChild(BuildAchievementItem());
            auto* item = made->Get<AchievementItem>();
            const Achieve* a = TheProfile().Achievements.Find(row->Entry());
            item->Init(*row, a != nullptr ? *a : Achieve(row->Entry()));
            if (item->Background != nullptr) item->Background->ClickHandler = [this, item] { Receive(item); };
            _items.push_back(item);
        }
        // The rows above are built from code and the template is not one of them, so it is removed
        // once they exist.
        if (ItemTemplate != nullptr) {
            ItemTemplate->Destroy();
            ItemTemplate = nullptr;
        }
    }
    _sorted = _items;
    // The group comes from the profile as it is now, so a row that has just been collected sorts
    // to the end; within a group the table entry decides.
    std::stable_sort(_sorted.begin(), _sorted.end(), [](const AchievementItem* a, const AchievementItem* b) {
        const int ga = Group(*a), gb = Group(*b);
        if (ga != gb) return ga < gb;
        return a->TableData()->Entry() < b->TableData()->Entry();
    });
    for (std::size_t i = 0; i < _sorted.size(); ++i) {
        _sorted[i]->Reset();
        if (auto* ui = dynamic_cast<UiNode*>(_sorted[i]->GetNode())) {
            ui->AnchorMin = ui->AnchorMax = {0.5f, 1};
            ui->Pivot = {0.5f, 1};
            // Measured down from the top of the content: with rows of 200 and gaps of 20, row 0
            // starts at -20 and row 1 at -240.
            ui->AnchoredPosition = {0, -(ROW_SPACING + (ROW_HEIGHT + ROW_SPACING) * static_cast<float>(i))};
        }
    }
    if (Content != nullptr)
        Content->SizeDelta = {Content->SizeDelta.x, ROW_SPACING + (ROW_HEIGHT + ROW_SPACING) * static_cast<float>(_sorted.size())};
}

void AchievementsPage::Receive(AchievementItem* row) {
    // A received row is no longer collectable, so a second tap on it pays nothing.
    if (row == nullptr || row->TableData() == nullptr || !row->Collectable()) return;
    Profile& profile = TheProfile();
    const int reward = row->TableData()->Reward();
    profile.Coin += reward;
    Achieve* a = profile.Achievements.Find(row->TableData()->Entry());
    if (a == nullptr) {
        // A row can be completed on its fallback alone, for example with a maximum of 0. The
        // profile then needs a record of its own to carry the received flag.
        profile.Achievements[row->TableData()->Entry()] = row->TheAchieve();
        a = profile.Achievements.Find(row->TableData()->Entry());
    }
    // Coins and flag both change before the save, so the stored profile holds the payment together
    // with the mark that stops a repeat.
    a->Received = true;
    GameHelper::SaveArchive(ArchiveKey::Profile);
    Frontend::Sound(AssetName::UI_Click, 100);
    // The row's position is read before Init below moves the row. With no popup root the counter
    // is set directly.
    if (PopupRootCtrl* popup = PopupRootCtrl::Instance())
        popup->AbsorbingCoins(row->GetNode()->WorldPosition(), reward, Coin);
    else if (Coin != nullptr)
        Coin->SetValue(profile.Coin);
    Init();
}

// ------------------------------------------------------------------------ templates

std::unique_ptr<UiNode> BuildAchievementItem() {
    auto root = std::make_unique<Image>("AchievementItem");
    root->SizeDelta = {940, AchievementsPage::ROW_HEIGHT};
    root->CornerRadius = 30;
    root->RaycastTarget = true;
    auto* ctrl = root->Add<AchievementItem>();
    root->SetColor(ctrl->NormalColor);
    UiNode* p = root.get();
    // The background is the root itself, so the click handler that Init sets on it covers the
    // whole row; the track and fill do not take part in raycasts.
    ctrl->Background = root.get();
    ctrl->Icon = AddImage(p, "Icon", {-380, 0}, {140, 140}, Color::White());
    ctrl->Name = AddText(p, "Name", {-40, 55}, {500, 60}, 40, Color::White(), true, TextAlign::Left);
    ctrl->Description = AddText(p, "Description", {-40, -5}, {500, 60}, 28, Color::Hex(0xD8E0EA), false, TextAlign::Left);
    auto* track = p->Create<Image>("ProgressTrack");
    track->Place({0.5f, 0.5f}, {-90, -62}, {400, 28});
    track->SetColor(Color::Black().WithAlpha(0.35f));
    track->RaycastTarget = false;
    auto* fill = track->Create<Image>("Fill");
    // Stretched over the track, so that the fill amount set in Reset is a share of the track's
    // full width.
    fill->Stretch();
    fill->SetColor(PanelStyle::GOLD);
    fill->Picture = BuiltinSprites::WhitePixel();
    fill->RaycastTarget = false;
    ctrl->ProgressFill = fill;
    ctrl->ProgressText = AddText(p, "ProgressText", {180, -62}, {140, 40}, 28, Color::White(), false, TextAlign::Left);
    ctrl->RewardIcon = AddImage(p, "RewardIcon", {340, 25}, {80, 80}, Color::White(), "IconCoin");
    ctrl->RewardText = AddText(p, "RewardText", {340, -50}, {180, 50}, 34, PanelStyle::GOLD, true);
    return root;
}

std::unique_ptr<Node> BuildAchievementsPage() {
    UiNode* body = nullptr;
    auto page = MakePage("AchievementsPage", &body);
    auto* ctrl = page->Add<AchievementsPage>();
    ctrl->Title = AddText(body, "Title", {-120, 860}, {700, 110}, 68, Color::White(), true, TextAlign::Left);
    CoinCounter coins = AddCoinCounter(body, {340, 860}, {300, 100}, 56);
    ctrl->Coin = coins.Counter;
    auto* scroll = body->Create<ScrollView>("Scroll");
    scroll->Place({0.5f, 0.5f}, {0, -60}, {980, 1680});
    auto* area = scroll->Content()->Create<UiNode>("Area");
    area->SizeDelta = {980, 1000};
    ctrl->Content = area;
    // Stands in the list until the first Init destroys it.
    ctrl->ItemTemplate = static_cast<UiNode*>(area->AddChild(BuildAchievementItem()));

    // Landscape: the same column, shorter.
    auto* fit = body->Get<FitToParent>();
    fit->LandscapeDesign = {1080, 1040};
    // Title and coin box share the height 460 here, as they share 860 in portrait; move them
    // together to keep them in line.
    fit->Landscape(ctrl->Title, {-120, 460});
    fit->Landscape(coins.Box, {340, 460});
    fit->Landscape(scroll, {0, -60}, {980, 900});
    return page;
}

}  // namespace hex
