/*
 * Turns a game record into a short summary and its section scores into a bar graph that can be
 * touched. FillRecordSummary picks icon, texts and colours by battle mode. LayoutScoreGraph only
 * computes positions and sizes; BuildScoreGraph turns them into images and adds the scale.
 * ScoreGraphTouch works on the bars that were returned, with Down marking one and Up restoring
 * them all, so the list must keep the order of the sections.
 */
#include "scenes/frontend/RecordSummary.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>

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

// A null label is skipped, so callers may leave parts out. Setting a text also shows a label that
// was hidden before; without a colour the label keeps the one it has.
void SetText(Label* label, const std::string& text, const Color* color = nullptr) {
    if (label == nullptr) return;
    label->Text = text;
    label->SetActive(true);
    if (color != nullptr) label->SetColor(*color);
}

// The second player is taken as the opponent; a record with fewer than two players counts as not
// idle.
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

// Searches the size table for the first row with the record's player limit. Without a match the
// label keeps its text.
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

// GameEntry is looked up in a different table depending on the mode: the gate maps for a
// challenge, the ladder maps for tournament and multiplayer games. A mode not listed leaves the
// parts untouched.
void FillRecordSummary(const Record* record, Image* icon, Label* mode, Label* size, Label* grade) {
    if (record == nullptr) return;
    const Record& r = *record;
    switch (r.Mode) {
        case BattleMode::Challenge:
            SetSprite(icon, "TST");
            SetText(mode, LocalText::CHALLENGE(), &HIGHLIGHT);
            // A challenge shows the name of its gate map where the other modes show a size.
            if (const auto* gate = TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, r.TheMapInfo.GameEntry))
                SetText(size, gate->Name());
            if (IdleOpponent(r)) SetText(grade, LocalText::IDLE());
            else GradeName(r, grade);
            break;
        case BattleMode::Tournament:
            LadderIcon(r, icon);
            // Hidden because these modes are told apart by the map's icon and the grade text; a
            // later SetText shows the label again.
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
            // Columns come first: 8 columns and 6 rows read "8x6".
            SetText(size, Format("{0}x{1}", r.TheMapInfo.MapCol, r.TheMapInfo.MapRow), &GREY);
            if (IdleOpponent(r)) SetText(grade, LocalText::IDLE());
            else GradeName(r, grade);
            break;
        default:
            break;
    }
}

}  // namespace GameHelper

// Each section gets an equal slot, a sixth of which stays free, and heights are scaled to the best
// score. For scores 10, -5 and 20 in 300 by 100, the slots are 100 wide, the bars about 83.3, and
// the heights 50, 0 and 100.
std::vector<GraphBar> LayoutScoreGraph(const std::vector<Section>& sections, float width, float height) {
    std::vector<GraphBar> bars;
    if (sections.empty()) return bars;
    const int n = static_cast<int>(sections.size());
    // Starting at 1 avoids a division by zero when no section scored above zero.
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

namespace {
// A thin line or a label of the graph's scale, made once per row and reused.
template <typename T>
T* ScalePart(UiNode* row, const std::string& name) {
    if (Node* n = row->Find(name)) return dynamic_cast<T*>(n);
    // The two kinds take different Create arguments. The constexpr branch lets only the matching
    // call be compiled for each type.
    if constexpr (std::is_same_v<T, Label>) return row->Create<Label>(std::string(), 30.0f, name);
    else return row->Create<T>(name);
}
}  // namespace

// Returns the bars in section order, with the template as the first and copies of it for the rest.
// Without a row or a template the list is empty and nothing is drawn.
std::vector<Image*> BuildScoreGraph(UiNode* row, Image* barTemplate, const std::vector<Section>& sections,
                                    float width, float height, float duration) {
    std::vector<Image*> out;
    if (row == nullptr || barTemplate == nullptr) return out;
    // The bars keep clear of the frame, with room above for the top value.
    const float top = std::max(GRAPH_MARGIN, height * 0.1f);
    const float innerW = width - 2 * GRAPH_MARGIN, innerH = height - GRAPH_MARGIN - top;
    const std::vector<GraphBar> bars = LayoutScoreGraph(sections, innerW, innerH);
    barTemplate->SetActive(!bars.empty());
    // The same gap as in the layout; half of it goes before each bar to centre it in its slot.
    // With three bars in 300 units, the second moves from 100 to about 108, the margin left aside.
    const float spacing = bars.empty() ? 0 : (innerW / static_cast<float>(bars.size())) / 6;
    for (std::size_t k = 0; k < bars.size(); ++k) {
        Image* bar = barTemplate;
        if (k > 0) {
            bar = row->Create<Image>(barTemplate->Name() + std::to_string(k));
            bar->Picture = barTemplate->Picture;
            bar->CornerRadius = barTemplate->CornerRadius;
            bar->SetColor(barTemplate->GetColor());
        }
        bar->AnchorMin = bar->AnchorMax = {0, 0};
        // The pivot at the lower left keeps the foot of the bar in place while its height is
        // animated.
        bar->Pivot = {0, 0};
        bar->AnchoredPosition = {std::round(GRAPH_MARGIN + bars[k].X + spacing / 2), GRAPH_MARGIN};
        // The section's index travels with the bar.
        bar->Tag = static_cast<int>(k);
        bar->RaycastTarget = false;
        // Whole units, so neighbouring bars and their rounded corners never blur into seams.
        const float w = std::round(bars[k].Width), h = std::round(bars[k].Height);
        if (duration > 0) {
            bar->SizeDelta = {w, 0};
            Tweens::Size(bar, {w, h}, duration)->SetEase(Ease::OutSine);
        } else {
            bar->SizeDelta = {w, h};
        }
        out.push_back(bar);
    }

    // The scale: the zero line, a faint line at the best round and its value.
    int best = 0;
    for (const Section& s : sections) best = std::max(best, s.Score);
    const Color ink = PanelStyle::INK_SOFT;
    auto* zero = ScalePart<Image>(row, "GraphZero");
    zero->AnchorMin = zero->AnchorMax = zero->Pivot = {0, 0};
    // The line is 2 thick and starts 2 below the margin, so its upper edge meets the feet of the
    // bars. It reaches half a margin past them on either side.
    zero->AnchoredPosition = {GRAPH_MARGIN / 2, GRAPH_MARGIN - 2};
    zero->SizeDelta = {width - GRAPH_MARGIN, 2};
    zero->SetColor(ink.WithAlpha(0.7f));
    zero->RaycastTarget = false;
    auto* topLine = ScalePart<Image>(row, "GraphTop");
    topLine->AnchorMin = topLine->AnchorMax = topLine->Pivot = {0, 0};
    // The tallest bar is scaled to innerH, so this is where it ends.
    topLine->AnchoredPosition = {GRAPH_MARGIN / 2, GRAPH_MARGIN + innerH};
    topLine->SizeDelta = {width - GRAPH_MARGIN, 1};
    topLine->SetColor(ink.WithAlpha(0.3f));
    topLine->RaycastTarget = false;
    topLine->SetActive(best > 0);
    auto* topValue = ScalePart<Label>(row, "GraphTopValue");
    topValue->AnchorMin = topValue->AnchorMax = {0, 0};
    topValue->Pivot = {0, 0};
    topValue->AnchoredPosition = {GRAPH_MARGIN, GRAPH_MARGIN + innerH + 2};
    topValue->SizeDelta = {innerW, top - 4};
    // Keeps the text inside its strip: with top at 30 the box is 26 high and the font 22.
    topValue->FontSize = std::min(30.0f, top - 8);
    topValue->Align = TextAlign::Left;
    topValue->SetColor(ink);
    topValue->Text = std::to_string(best);
    topValue->RaycastTarget = false;
    topValue->SetActive(best > 0);
    return out;
}

// Returns the index of the touched bar, or -1 for a gap, a touch off the board or a missing Board.
// Only the first count bars can be hit, and detail is asked for a text just when there is a label
// for it.
int ScoreGraphTouch::Down(const std::vector<Image*>& bars, std::size_t count, Vec2 screen, Color selected,
                          const std::function<std::string(std::size_t)>& detail) const {
    if (Board == nullptr) return -1;
    const Rect board = Board->ScreenRect();
    for (std::size_t i = 0; i < bars.size() && i < count; ++i) {
        Image* bar = bars[i];
        const Rect r = bar->ScreenRect();
        // Horizontally the bar counts, vertically the whole board, so a low bar or one of zero
        // height can still be touched.
        if (!(screen.x >= r.x && screen.x <= r.x + r.w && screen.y >= board.y && screen.y <= board.y + board.h)) continue;
        bar->SetColor(selected);
        if (InfoText) InfoText->Text = detail(i);
        if (Info) {
            Vec2 at = Board->ScreenToLocal(screen) + Vec2{0, 160};
            // Over the graph, whichever bar: the end bars must not push the box off the panel.
            const Rect area = Board->LocalRect();
            const float half = Info->SizeDelta.x / 2;
            // With a board 540 wide and a box of 200, the centre stays at least 100 from either
            // edge. A box wider than the board is left alone, because std::clamp needs its lower
            // limit not to exceed the upper.
            if (area.w >= 2 * half) at.x = std::clamp(at.x, area.x + half, area.x + area.w - half);
            Info->SetWorldPosition(Board->WorldMatrix().Apply(at));
            Info->SetActive(true);
        }
        return static_cast<int>(i);
    }
    return -1;
}

// Resets every bar, since Down does not remember which one it coloured.
void ScoreGraphTouch::Up(const std::vector<Image*>& bars, Color unselected) const {
    for (Image* bar : bars) bar->SetColor(unselected);
    if (Info) Info->SetActive(false);
}

}  // namespace hex
