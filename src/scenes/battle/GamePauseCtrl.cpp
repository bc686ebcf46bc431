/*
 * Runs the battle's pause panel and the paged help panel, and builds the node trees for both. Each
 * Build function creates the widgets, stores them in a controller on the panel and connects the
 * buttons. The pause controller's Init then fills in the battle's summary and the ranked player
 * rows, while the help controller loads its page list in Start and redraws through OnPageSet.
 * Leaving a multiplayer battle or surrendering first goes through a shared confirmation popup,
 * whose callbacks carry out the choice.
 */
#include "scenes/battle/GamePauseCtrl.h"

#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Sort.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "scenes/battle/HelpPictures.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "online/net/GlobalNetwork.h"
#include "online/PlayerItemCtrl.h"
#include "scenes/frontend/GameData.h"
#include "records/Recorder.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/RecordSummary.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {

// Participants that come back null are left out, so the list can be shorter than ParticipantCount.
std::vector<Player*> GamePauseCtrl::Ranking() {
    BattleCore& core = BattleCore::Instance();
    std::vector<Player*> list;
    for (int i = 0; i < core.ParticipantCount(); ++i)
        if (Player* p = core.GetParticipant(i)) list.push_back(p);
    hex::Sort(list, [](const Player* a, const Player* b) {
        // Highest first; compared without subtracting, scores can be far apart.
        return a->Score == b->Score ? 0 : (a->Score > b->Score ? -1 : 1);
    });
    return list;
}

void GamePauseCtrl::Init() {
    BattleCore& core = BattleCore::Instance();
    if (Title) Title->Text = LocalText::PAUSE();
    GameHelper::FillRecordSummary(&Recorder::Instance().TheRecord(), Icon, Mode, Size, Grade);
    if (Round) Round->Text = Format(LocalText::ROUND_S(), core.Round());
    if (Power) Power->Text = LocalText::POWER();
    if (Score) Score->Text = LocalText::SCORE();

    const std::vector<Player*> ranking = Ranking();
    // Rows are built once, on the first Init that finds players; later calls only refill them.
    if (Template != nullptr && _items.empty() && !ranking.empty()) {
        auto* parent = dynamic_cast<UiNode*>(Template->Parent());
        // The template itself serves as the first row, which is why the loop starts at 1.
        _items.push_back(Template->Get<PlayerItemCtrl>());
        for (std::size_t i = 1; i < ranking.size(); ++i) {
            auto row = BuildPlayerItem(ROWS_WIDTH, ROW_HEIGHT);
            auto* ui = static_cast<UiNode*>(parent->AddChild(std::move(row)));
            // Negative y goes down from the top of the list, so row 2 sits two row heights below
            // the first.
            ui->AnchoredPosition = {0, -ROW_HEIGHT * static_cast<float>(i)};
            _items.push_back(ui->Get<PlayerItemCtrl>());
        }
        Template->AnchoredPosition = {0, 0};
        // The content grows with the players, five rows making it five row heights tall, which
        // gives the scroll view its range.
        if (parent) parent->SizeDelta = {ROWS_WIDTH, static_cast<float>(ranking.size()) * ROW_HEIGHT};
    }
    // Bounded by both lists, because rows kept from an earlier Init need not match the present
    // ranking in number.
    for (std::size_t i = 0; i < _items.size() && i < ranking.size(); ++i) {
        PlayerItemCtrl* item = _items[i];
        if (item == nullptr) continue;
        item->Init(ranking[i]);
        item->GetNode()->SetColor(ranking[i]->Seat == core.MySeat() ? MINE : OTHERS);
    }
    // Surrendering is offered in multiplayer only.
    if (SurrenderButton) SurrenderButton->SetActive(core.Mode() == BattleMode::Multiplayer);
}

// Shows a question popup and returns its controller, or null when there is no popup root or no
// template. The caller has to set OnConfirm and OnCancel, since nothing here closes the popup.
StandardHintCtrl* GamePauseCtrl::Confirmation(const std::string& title, const std::string& question) {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (root == nullptr) return nullptr;
    auto panel = LoadHudTemplate(AssetName::StandardHint);
    if (!panel) return nullptr;
    // Taken before the panel is moved away on the next line, after which the unique_ptr is empty
    // and only this raw pointer still reaches the controller.
    auto* hint = panel->Get<StandardHintCtrl>();
    root->PushSubPanel(std::move(panel), false, true, 0.25f);
    if (hint) hint->Init(title, question);
    return hint;
}

void GamePauseCtrl::Exit() {
    AudioManager::Instance().LoadSound(AssetName::UI_Click);
    // Outside multiplayer there is no room to leave, so the jump home needs no confirmation.
    if (BattleCore::Instance().Mode() != BattleMode::Multiplayer) {
        NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Home"));
        return;
    }
    StandardHintCtrl* hint = Confirmation(LocalText::LEAVE_ROOM_TITLE(), LocalText::LEAVE_ROOM_CONTENT());
    if (hint == nullptr) return;
    // Captures the popup rather than this controller, so the callback does not depend on the pause
    // panel. The room is left before the scene change is posted.
    hint->OnConfirm = [hint] {
        GlobalNetwork::Instance().LeaveRoom();
        hint->Close();
        NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Home"));
    };
    hint->OnCancel = [hint] { hint->Close(); };
}

void GamePauseCtrl::Surrender() {
    AudioManager::Instance().LoadSound(AssetName::UI_Click);
    StandardHintCtrl* hint = Confirmation(LocalText::SURRENDER_TITLE(), LocalText::SURRENDER_CONTENT());
    if (hint == nullptr) return;
    hint->OnConfirm = [hint] {
        Hub::Instance().Surrender();
        hint->Close();
    };
    hint->OnCancel = [hint] { hint->Close(); };
}

// ------------------------------------------------------------------------ help

void GameAssistantCtrl::Start() {
    if (Title) Title->Text = LocalText::ASSIST_TITLE();
    // Page numbers index this list of table keys, so it is rebuilt from empty together with the
    // labels.
    _pages.clear();
    std::vector<std::string> labels;
    if (const TableDataManager::Table* table = TableDataManager::GetRawDataTable(TableDataSheet::Assistant)) {
        for (const auto& [entry, row] : *table) {
            _pages.push_back(entry);
            // Counted after the push, so labels start at 1 while page indexes start at 0.
            labels.push_back(std::to_string(static_cast<int>(_pages.size())));
        }
    }
    const int start = GameData::Instance().AssistantPage;
    if (PageCtrl) {
        PageCtrl->WrapAround = false;
        // The new value is ignored here because OnPageSet reads the current page from the selector
        // itself.
        PageCtrl->OnValueChanged = [this](int) { OnPageSet(0); };
        // A remembered page outside the list falls back to the first: with 7 pages, 9 becomes 0.
        PageCtrl->SetOptions(labels, start >= 0 && start < static_cast<int>(labels.size()) ? start : 0);
        // The page text says where the reader is; the selector keeps only its arrows.
        if (Label* own = PageCtrl->ValueLabel()) own->SetActive(false);
    }
    // Draws the opening page the same way as a page turn, switch sound included.
    OnPageSet(0);
}

int GameAssistantCtrl::CurrentPage() const { return PageCtrl != nullptr ? PageCtrl->Value() : 0; }

void GameAssistantCtrl::OnPageSet(int) {
    const int page = CurrentPage();
    if (PageText) PageText->Text = Format("{0} / {1}", page + 1, PageCount());
    // Also protects the lookup when the table gave no pages and the list is empty.
    if (page >= 0 && page < PageCount()) {
        const auto* row = TableDataManager::Get<AssistantTableData>(TableDataSheet::Assistant,
                                                                     _pages[static_cast<std::size_t>(page)]);
        // Without a row the previous texts stay, but the picture is still rebuilt for the page's
        // key.
        if (row) {
            if (SubTitle) SubTitle->Text = row->Name();
            if (Description) Description->Text = row->Description();
        }
        BuildHelpPicture(Picture, _pages[static_cast<std::size_t>(page)]);
    }
    AudioManager::Instance().LoadSound(AssetName::UI_Switch);
}

void GameAssistantCtrl::Close() {
    AudioManager::Instance().LoadSound(AssetName::UI_Click);
    // Names its own node, so the popup root knows which panel to remove.
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(GetNode());
}

// ------------------------------------------------------------------------ templates

namespace {

Label* Header(UiNode* parent, const std::string& name, Vec2 at, Vec2 size, float font = 38) {
    return AddText(parent, name, at, size, font, PanelStyle::INK_SOFT);
}

}  // namespace

// Returns the finished panel to the caller, who owns it. Texts such as the title and the player
// rows stay unfilled until Init runs.
std::unique_ptr<Node> BuildGamePause() {
    auto panel = MakePanel("GamePause", {940, 1000});
    UiNode* p = panel.get();
    auto* ctrl = panel->Add<GamePauseCtrl>();
    ctrl->Title = AddText(p, "Title", {0, 430}, {800, 90}, 64, PanelStyle::INK, true);
    ctrl->Icon = AddImage(p, "Icon", {-360, 330}, {96, 96}, Color::White());
    // Side by side with a gap, clear of the panel's edge.
    ctrl->Mode = AddText(p, "Mode", {-205, 330}, {170, 70}, 38, PanelStyle::INK, true);
    ctrl->Size = AddText(p, "Size", {-25, 330}, {170, 70}, 38, PanelStyle::INK);
    ctrl->Grade = AddText(p, "Grade", {150, 330}, {160, 70}, 38, PanelStyle::INK);
    ctrl->Round = AddText(p, "Round", {335, 330}, {190, 70}, 38, PanelStyle::INK);
    // The summary fits its places in every language: long words shrink instead of spilling.
    for (Label* l : {ctrl->Mode, ctrl->Size, ctrl->Grade, ctrl->Round}) l->ShrinkToFit = true;
    ctrl->Power = Header(p, "Power", {95, 250}, {150, 60});
    ctrl->Score = Header(p, "Score", {255, 250}, {170, 60});

    auto* scroll = p->Create<ScrollView>("Players");
    scroll->Place({0.5f, 0.5f}, {0, -20}, {GamePauseCtrl::ROWS_WIDTH, 500});
    scroll->Horizontal = false;
    UiNode* rows = scroll->Content();
    // Anchor and pivot at the top centre keep the first row in place and let the list grow
    // downwards, as the negative offsets in Init expect.
    rows->AnchorMin = rows->AnchorMax = {0.5f, 1};
    rows->Pivot = {0.5f, 1};
    rows->SizeDelta = {GamePauseCtrl::ROWS_WIDTH, GamePauseCtrl::ROW_HEIGHT};
    auto first = BuildPlayerItem(GamePauseCtrl::ROWS_WIDTH, GamePauseCtrl::ROW_HEIGHT);
    // The first row has to be a child of the scroll content, because Init finds the parent for
    // further rows through it.
    ctrl->Template = static_cast<UiNode*>(rows->AddChild(std::move(first)));

    // The surrender button carries the confirmation's own fixed title.
    ctrl->SurrenderButton = AddButton(p, "Surrender", {-220, -400}, {360, 120}, LocalText::SURRENDER_TITLE(), PanelStyle::GOLD);
    ctrl->ExitButton = AddButton(p, "Exit", {220, -400}, {360, 120}, "×", PanelStyle::NEGATIVE, "IconClose");
    // The raw pointer stays valid for the listeners because the controller and the buttons belong
    // to the same panel.
    ctrl->SurrenderButton->AddListener([ctrl] { ctrl->Surrender(); });
    ctrl->ExitButton->AddListener([ctrl] { ctrl->Exit(); });
    return panel;
}

std::unique_ptr<Node> BuildGameAssistant() {
    auto panel = MakePanel("GameAssistant", {940, 1000});
    UiNode* p = panel.get();
    auto* ctrl = panel->Add<GameAssistantCtrl>();
    ctrl->Title = AddText(p, "Title", {0, 430}, {800, 90}, 60, PanelStyle::INK, true);
    ctrl->Picture = AddImage(p, "Picture", {0, 230}, {820, 260}, Color::Hex(0x20344A));
    ctrl->Picture->CornerRadius = 24;
    // Keeps whatever BuildHelpPicture puts inside from showing beyond the frame.
    ctrl->Picture->ClipChildren = true;
    ctrl->SubTitle = AddText(p, "SubTitle", {0, 50}, {820, 80}, 48, PanelStyle::ACCENT, true);
    ctrl->Description = AddText(p, "Description", {0, -140}, {840, 330}, 34, PanelStyle::INK, false, TextAlign::Top);
    ctrl->PageCtrl = p->Create<OptionSelector>("PageCtrl");
    ctrl->PageCtrl->Place({0.5f, 0.5f}, {-140, -400}, {420, 110});
    // Shares the selector's centre and is narrower than it, so the page count stands between the
    // arrows in place of the label that Start hides.
    ctrl->PageText = AddText(p, "PageText", {-140, -400}, {200, 80}, 40, PanelStyle::INK, true);
    auto* close = AddButton(p, "Close", {300, -400}, {220, 110}, "OK", PanelStyle::ACCENT, "IconClose");
    close->AddListener([ctrl] { ctrl->Close(); });
    return panel;
}

}  // namespace hex
