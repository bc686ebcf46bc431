#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ui.h"
#include "records/Record.h"

namespace hex {

namespace GameHelper {
// Fills the map icon and the mode, size and grade texts with the summary of a record. Nothing
// changes without a record or for a mode that is not a played battle.
void FillRecordSummary(const Record* record, Image* icon, Label* mode, Label* size, Label* grade);
}  // namespace GameHelper

// One bar of a record's score graph, in the units of the graph row.
struct GraphBar {
    float X = 0;       // left edge
    float Width = 0;
    float Height = 0;
};

// The bars of a score-per-round graph `width` wide and `height` tall: one slot per section,
// a sixth of the slot as spacing, heights relative to the best section (at least 1).
std::vector<GraphBar> LayoutScoreGraph(const std::vector<Section>& sections, float width, float height);

// Inner margin of a score graph: the bars keep this far from the frame.
inline constexpr float GRAPH_MARGIN = 24;

// Builds the bars under `row` from its first child (the bar template), in order, bottom-aligned;
// `animate` grows them from 0 over `duration` seconds, inside an inner margin, over a scale (the
// zero line and the best round's value). Returns the bars.
std::vector<Image*> BuildScoreGraph(UiNode* row, Image* barTemplate, const std::vector<Section>& sections,
                                    float width, float height, float duration);

// The touch on a score graph, the same on every result panel: a finger down on a bar marks it and
// shows what its round was in the detail box, a finger up clears both.
struct ScoreGraphTouch {
    UiNode* Board = nullptr;  // the bar row
    UiNode* Info = nullptr;   // the detail box
    Label* InfoText = nullptr;

    // The first `count` bars take a finger anywhere in their slot's column (a bar still growing
    // is hard to hit). The one under `screen` takes `selected` and the box shows `detail(k)`, 160
    // units above the finger. Returns its index, -1 when the finger is on no bar.
    int Down(const std::vector<Image*>& bars, std::size_t count, Vec2 screen, Color selected,
             const std::function<std::string(std::size_t)>& detail) const;
    void Up(const std::vector<Image*>& bars, Color unselected) const;
};

}  // namespace hex
