/*
 * Fills a scrolled column with statistics blocks for the owned maps and a card for each recent
 * game that can be loaded, all read from the player's profile. ProfilePage::Init does the work and
 * may run again: map blocks are kept in a pool and reused, while record cards are destroyed and
 * rebuilt. Each card keeps its own copy of the record, from which Playback can later start a
 * replay and request the battle scene. The Build functions create the node trees and set the
 * pointers that the Init methods fill, with null checks for most parts.
 */
#include "scenes/frontend/ProfilePage.h"

#include <algorithm>
#include <cstdio>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/GameConstant.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "scenes/frontend/GameData.h"
#include "records/Recorder.h"
#include "scenes/battle/GameResultCtrl.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/RecordSummary.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {

// Ticks count from a midnight, so the remainder after whole days is the time of day:
// 372,300,000,000 ticks are 37,230 s, which prints as 10:20:30. The date part comes from
// TicksToDate.
std::string TicksToDateTime(std::int64_t ticks) {
    constexpr std::int64_t TICKS_PER_SECOND = 10'000'000LL;
    constexpr std::int64_t SECONDS_PER_DAY = 86'400;
    std::int64_t seconds = (ticks / TICKS_PER_SECOND) % SECONDS_PER_DAY;
    // In C++ the remainder of a negative number is negative or zero; adding a day brings it back
    // into 0 to 86,399.
    if (seconds < 0) seconds += SECONDS_PER_DAY;
    char time[16];
    std::snprintf(time, sizeof time, " %02d:%02d:%02d", static_cast<int>(seconds / 3600),
                  static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60));
    return TicksToDate(ticks) + time;
}

// ------------------------------------------------------------------------ one recent game

void RecordItemCtrl::Init(const Record& record) {
    // A copy, because the page's list of loaded records is gone once its Init returns, while
    // Playback needs the record on a later tap.
    _record = record;
    _hasRecord = true;
    GameHelper::FillRecordSummary(&_record, Icon, Mode, Size, Grade);
    // The bar colour has to be set before the graph is built below, since the further bars copy it
    // from GraphItem.
    if (GraphItem != nullptr) {
        switch (record.Mode) {
            case BattleMode::Debugging: GraphItem->SetColor(Color::Rgba8(80, 80, 80, 128)); break;
            case BattleMode::Challenge: GraphItem->SetColor(Color::Rgba8(240, 180, 60, 128)); break;
            case BattleMode::Tournament:
                // A map without a table row, or a colour with fewer than four channels, leaves the
                // bar colour as it was.
                if (const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap,
                                                                                 record.TheMapInfo.GameEntry)) {
                    const auto& c = map->Color();
                    if (c.size() >= 4) GraphItem->SetColor(Color::Rgba8(c[0], c[1], c[2], c[3]));
                }
                break;
            default: break;
        }
    }
    if (Round != nullptr) Round->Text = Format(LocalText::S_ROUND(), record.Turns);
    // GraphItem itself serves as the first bar, so a record without sections has to hide it. The
    // duration of 0 draws the bars at full height at once.
    if (!record.Sections.empty())
        _bars = BuildScoreGraph(GraphBoard, GraphItem, record.Sections, GRAPH_WIDTH, GRAPH_HEIGHT, 0);
    else if (GraphItem != nullptr)
        GraphItem->SetActive(false);
    if (Date != nullptr) Date->Text = TicksToDateTime(record.Ticks);
    if (Score != nullptr) Score->Text = std::to_string(record.Score);
    // A replay needs both the same battle version and recorded instructions. A record of the
    // current version without instructions shows neither the button nor the old version text.
    const bool current = record.Version == GameConstant::BATTLE_VERSION;
    if (Replay != nullptr) Replay->SetActive(current && !record.Instrs.empty());
    if (OldVersion != nullptr) {
        OldVersion->Text = LocalText::OLD_VERSION();
        OldVersion->SetActive(!current);
    }
}

// The battle core must accept the record before the scene jump is posted; if it refuses, the error
// is logged and the player stays on the page.
void RecordItemCtrl::Playback() {
    if (!_hasRecord) return;
    std::string error;
    if (!BattleCore::Instance().InitReplay(_record, &error)) {
        Log::Error("RecordItemCtrl.Playback: " + error);
        return;
    }
    NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Battle"));
}

// ------------------------------------------------------------------------ profile page

namespace {

// The statistics rows are dark text: they unfold over a paper card, as the recent games do.
void AddPaper(SubtotalCtrl* block) {
    // The search for an existing "Paper" makes repeated calls harmless, which matters because the
    // overall block passes here on every Init.
    if (block == nullptr || block->Viewport == nullptr || block->Viewport->Find("Paper") != nullptr) return;
    auto* paper = block->Viewport->Create<Image>("Paper");
    paper->Stretch();
    paper->SetColor(PanelStyle::PAPER);
    paper->RaycastTarget = false;
    // First among its siblings, so it is drawn behind the rows it serves as background for.
    paper->SetAsFirstSibling();
}

}  // namespace

// Init may already have been called directly; the flag keeps Start from building the record cards
// a second time.
void ProfilePage::Start() {
    if (!_initialised) Init();
}

void ProfilePage::Init() {
    _initialised = true;
    if (Title != nullptr) Title->Text = LocalText::PROFILE();
    if (RecordsTitle != nullptr) RecordsTitle->Text = LocalText::RECENT_GAMES();
    const Profile& profile = GameData::Instance().TheProfile;

    // Statistics: the owned maps in entry order, and their sum.
    std::vector<int> owned;
    for (const auto& [map, has] : profile.Maps)
        if (has) owned.push_back(map);
    std::sort(owned.begin(), owned.end());
    // Every field is added up, the highest score included: two maps with best scores of 300 and
    // 500 give an overall 800. An owned map without a subtotal adds nothing.
    Subtotal total;
    for (int map : owned)
        if (const Subtotal* s = profile.Subtotals.Find(map)) {
            total.HighestScore += s->HighestScore;
            total.TotalWins += s->TotalWins;
            total.TotalTurns += s->TotalTurns;
            total.TotalScore += s->TotalScore;
            total.TotalCoins += s->TotalCoins;
        }
    if (Overall != nullptr) {
        Overall->Init(0, total);
        AddPaper(Overall);
        // The overall block has no map, so no map icon either.
        if (Overall->Icon != nullptr && !Overall->Icon->Picture) Overall->Icon->SetActive(false);
    }
    // Marks the block after which the next new one goes. Without it new blocks would stay at the
    // end of the column, behind the records title and the cards.
    Node* insertAfter = Overall != nullptr ? Overall->GetNode() : nullptr;
    std::size_t used = 0;
    for (int map : owned) {
        // A map the tables do not know has no block to show.
        if (TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, map) == nullptr) {
            Log::Warning("ProfilePage: owned map " + std::to_string(map) + " has no ladder row");
            continue;
        }
        // The pool grows only when its blocks are used up. The new node is appended first and then
        // moved to its place behind the previous block.
        if (used == _blocks.size() && Content != nullptr) {
            Node* made = Content->AddChild(BuildSubtotal());
            if (insertAfter != nullptr) made->SetSiblingIndex(insertAfter->SiblingIndex() + 1);
            _blocks.push_back(made->Get<SubtotalCtrl>());
            AddPaper(_blocks.back());
        }
        // Reached with no free block only when there is no Content to create one in.
        if (used >= _blocks.size()) break;
        // An owned map that has no statistics yet still gets its block, filled from a default
        // Subtotal.
        const Subtotal* s = profile.Subtotals.Find(map);
        _blocks[used]->Init(map, s != nullptr ? *s : Subtotal{});
        _blocks[used]->GetNode()->SetActive(true);
        insertAfter = _blocks[used]->GetNode();
        ++used;
    }
    // Left over blocks are hidden rather than destroyed: after three maps and then two, the third
    // block waits for the next Init.
    for (std::size_t i = used; i < _blocks.size(); ++i) _blocks[i]->GetNode()->SetActive(false);

    // Recent games, newest first; a key that cannot be read is skipped.
    std::vector<Record> records;
    for (const std::string& key : profile.RecordKeys) {
        if (!Storage::Instance().Has(key)) {
            Log::Warning("ProfilePage: recent game " + key + " is missing");
            continue;
        }
        if (std::optional<Record> r = Recorder::LoadArchived(Battle::Current().Store(), key)) records.push_back(std::move(*r));
    }
    // The stable sort keeps games with equal ticks in the order of the profile's keys.
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) { return a.Ticks > b.Ticks; });
    // The cards are requested for destruction and their pointers dropped at once, so _records does
    // not hold on to rows that are going away.
    for (RecordItemCtrl* row : _records) row->GetNode()->Destroy();
    _records.clear();
    if (Content == nullptr) return;
    for (const Record& r : records) {
        Node* made = Content->AddChild(BuildRecordItem());
        auto* row = made->Get<RecordItemCtrl>();
        row->Init(r);
        _records.push_back(row);
    }
    if (RecordTemplate != nullptr) RecordTemplate->SetActive(false);
}

// ------------------------------------------------------------------------ templates

std::unique_ptr<UiNode> BuildRecordItem() {
    auto root = std::make_unique<Image>("RecordItem");
    root->SizeDelta = {940, 520};
    root->CornerRadius = 32;
    root->SetColor(PanelStyle::PAPER);
    auto* ctrl = root->Add<RecordItemCtrl>();
    UiNode* p = root.get();
    ctrl->Icon = AddImage(p, "Icon", {-400, 200}, {80, 80}, Color::White());
    ctrl->Mode = AddText(p, "Mode", {-240, 200}, {200, 60}, 34, PanelStyle::INK, true);
    ctrl->Size = AddText(p, "Size", {-40, 200}, {200, 60}, 34, PanelStyle::INK);
    ctrl->Grade = AddText(p, "Grade", {150, 200}, {180, 60}, 34, PanelStyle::INK);
    ctrl->Round = AddText(p, "Round", {340, 200}, {200, 60}, 34, PanelStyle::INK);
    auto* board = p->Create<Image>("GraphBoard");
    board->Place({0.5f, 0.5f}, {-150, -10}, {RecordItemCtrl::GRAPH_WIDTH, RecordItemCtrl::GRAPH_HEIGHT});
    board->SetColor(Color::Hex(0x20344A, 0.08f));
    board->RaycastTarget = false;
    ctrl->GraphBoard = board;
    // Created inside the board because the graph builder places its bars from the lower left
    // corner of their parent and adds the further ones to the board.
    ctrl->GraphItem = board->Create<Image>("GraphItem");
    ctrl->GraphItem->SetColor(PanelStyle::ACCENT);
    ctrl->GraphItem->CornerRadius = 6;
    ctrl->Score = AddText(p, "Score", {300, 60}, {280, 90}, 64, PanelStyle::INK, true);
    ctrl->Replay = AddButton(p, "Replay", {300, -80}, {260, 100}, "▶", PanelStyle::POSITIVE);
    ctrl->Replay->AddListener([ctrl] { ctrl->Playback(); });
    // Sits at the same spot as the replay button; Init never shows both, as one needs the current
    // version and the other an older or different one.
    ctrl->OldVersion = AddText(p, "OldVersion", {300, -80}, {300, 60}, 30, PanelStyle::INK_SOFT);
    ctrl->OldVersion->SetActive(false);
    ctrl->Date = AddText(p, "Date", {0, -210}, {880, 50}, 30, PanelStyle::INK_SOFT, false, TextAlign::Left);
    return root;
}

std::unique_ptr<Node> BuildProfilePage() {
    UiNode* body = nullptr;
    auto page = MakePage("ProfilePage", &body);
    auto* ctrl = page->Add<ProfilePage>();
    ctrl->Title = AddText(body, "Title", {0, 860}, {900, 110}, 68, Color::White(), true);
    auto* scroll = body->Create<ScrollView>("Scroll");
    scroll->Place({0.5f, 0.5f}, {0, -60}, {980, 1680});
    // The cast is unchecked, so the scroll view's content has to be a LayoutGroup.
    auto* content = static_cast<LayoutGroup*>(scroll->Content());
    content->Spacing = 24;
    content->PaddingLeft = content->PaddingRight = 20;
    content->PaddingTop = content->PaddingBottom = 20;
    // Children keep their own width: 980 for the view less 20 of padding on either side leaves
    // exactly the 940 of a record card.
    content->ControlChildWidth = false;
    content->ChildAlignment = TextAlign::Top;
    ctrl->Content = content;
    // The order of creation is the order in the column: overall block, records title, template.
    // Init later inserts the map blocks after the first and appends the cards at the end.
    ctrl->Overall = content->AddChild(BuildSubtotal())->Get<SubtotalCtrl>();
    auto* recent = content->Create<Label>("", 52, "RecordsTitle");
    recent->SizeDelta = {940, 100};
    recent->Bold = true;
    recent->SetColor(Color::White());
    ctrl->RecordsTitle = recent;
    ctrl->RecordTemplate = static_cast<UiNode*>(content->AddChild(BuildRecordItem()));
    ctrl->RecordTemplate->SetName("RecordTemplate");

    // Landscape: the same column, shorter.
    auto* fit = body->Get<FitToParent>();
    // The design is 1040 high, so 520 to either side of the centre. The title then covers 405 to
    // 515 and the list 390 down to -510, which keeps them apart and inside.
    fit->LandscapeDesign = {1080, 1040};
    fit->Landscape(ctrl->Title, {0, 460});
    fit->Landscape(scroll, {0, -60}, {980, 900});
    return page;
}

}  // namespace hex
