#include "scenes/frontend/RecordSummary.h"

#include <algorithm>

#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Tween.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

constexpr Color HIGHLIGHT = Color::Rgba8(240, 180, 60, 255);
constexpr Color GREY = Color::Rgba8(160, 160, 160, 255);

void SetText(Label* label, const std::string& text, const Color* color = nullptr) {
    if (label == nullptr) return;
    label->Text = text;
    label->SetActive(true);
    if (color != nullptr) label->SetColor(*color);
}

bool IdleOpponent(const Record& record) {
    return record.Players.size() >= 2 && record.Players[1].Automator == Player::AUTOMATOR_IDLE;
}

void GradeName(const Record& record, Label* grade) {
    if (const auto* row = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, record.TheMapInfo.GameGrade))
        SetText(grade, row->Name());
}

void LadderIcon(const Record& record, Image* icon) {
    if (const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, record.TheMapInfo.GameEntry))
        SetSprite(icon, map->Icon());
}

void SizeName(const Record& record, Label* size) {
    const TableDataManager::Table* sizes = TableDataManager::GetRawDataTable(TableDataSheet::MapSize);
    if (sizes == nullptr) return;
    for (const auto& [entry, row] : *sizes) {
        const auto* s = dynamic_cast<const MapSizeTableData*>(row.get());
        if (s != nullptr && s->MaxPlayers() == record.TheMapInfo.MaxPlayers) {
            SetText(size, s->Name());
            return;
        }
    }
}

}  // namespace

namespace GameHelper {

void FillRecordSummary(const Record* record, Image* icon, Label* mode, Label* size, Label* grade) {
    if (record == nullptr) return;
    const Record& r = *record;
    switch (r.Mode) {
        case BattleMode::Challenge:
            SetSprite(icon, "TST");
            SetText(mode, LocalText::CHALLENGE(), &HIGHLIGHT);
            if (const auto* gate = TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, r.TheMapInfo.GameEntry))
                SetText(size, gate->Name());
            if (IdleOpponent(r)) SetText(grade, LocalText::IDLE());
            else GradeName(r, grade);
            break;
        case BattleMode::Tournament:
            LadderIcon(r, icon);
            if (mode != nullptr) mode->SetActive(false);
            SizeName(r, size);
            GradeName(r, grade);
            break;
        case BattleMode::Multiplayer:
            LadderIcon(r, icon);
            if (mode != nullptr) mode->SetActive(false);
            SizeName(r, size);
            SetText(grade, LocalText::ONLINE(), &HIGHLIGHT);
            break;
        case BattleMode::Debugging:
            SetSprite(icon, "TST");
            SetText(mode, LocalText::TEST(), &GREY);
            SetText(size, Format("{0}x{1}", r.TheMapInfo.MapCol, r.TheMapInfo.MapRow), &GREY);
            if (IdleOpponent(r)) SetText(grade, LocalText::IDLE());
            else GradeName(r, grade);
            break;
        default:
            break;
    }
}

}  // namespace GameHelper

std::vector<GraphBar> LayoutScoreGraph(const std::vector<Section>& sections, float width, float height) {
    std::vector<GraphBar> bars;
    if (sections.empty()) return bars;
    const int n = static_cast<int>(sections.size());
    int best = 1;
    for (const Section& s : sections) best = std::max(best, s.Score);
    const float slot = width / static_cast<float>(n);
    const float spacing = slot / 6;
    for (int k = 0; k < n; ++k) {
        GraphBar b;
        b.X = static_cast<float>(k) * slot;
        b.Width = slot - spacing;
        // A negative section score (a lost round) draws no bar rather than one below the row.
        b.Height = static_cast<float>(std::max(0, sections[static_cast<std::size_t>(k)].Score)) * height /
                   static_cast<float>(best);
        bars.push_back(b);
    }
    return bars;
}

std::vector<Image*> BuildScoreGraph(UiNode* row, Image* barTemplate, const std::vector<Section>& sections,
                                    float width, float height, float duration) {
    std::vector<Image*> out;
    if (row == nullptr || barTemplate == nullptr) return out;
    const std::vector<GraphBar> bars = LayoutScoreGraph(sections, width, height);
    barTemplate->SetActive(!bars.empty());
    const float spacing = bars.empty() ? 0 : (width / static_cast<float>(bars.size())) / 6;
    for (std::size_t k = 0; k < bars.size(); ++k) {
        Image* bar = barTemplate;
        if (k > 0) {
            bar = row->Create<Image>(barTemplate->Name() + std::to_string(k));
            bar->Picture = barTemplate->Picture;
            bar->CornerRadius = barTemplate->CornerRadius;
            bar->SetColor(barTemplate->GetColor());
        }
        bar->AnchorMin = bar->AnchorMax = {0, 0};
        bar->Pivot = {0, 0};
        bar->AnchoredPosition = {bars[k].X + spacing / 2, 0};
        bar->Tag = static_cast<int>(k);
        bar->RaycastTarget = false;
        if (duration > 0) {
            bar->SizeDelta = {bars[k].Width, 0};
            Tweens::Size(bar, {bars[k].Width, bars[k].Height}, duration)->SetEase(Ease::OutSine);
        } else {
            bar->SizeDelta = {bars[k].Width, bars[k].Height};
        }
        out.push_back(bar);
    }
    return out;
}

}  // namespace hex
