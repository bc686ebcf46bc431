/*
 * Checks the UI layer against rectangles and values worked out by hand: placement under anchors
 * and pivots, canvas scaling, layout groups, pointer input, text entry and option stepping. The
 * layout and pointer tests build a small tree on a Canvas, call Resize and then Layout, and only
 * then read rectangles or send taps, because positions depend on both calls. At 1080x1920 the
 * scale is 1, so canvas units and window pixels agree there.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Ui.h"

namespace hex {
namespace {

class UiTest : public EngineTest {};

// Screen rectangle of a node as pixels from the bottom-left.
Rect OnScreen(const UiNode& n) { return n.ScreenRect(); }

// Uses non-fatal checks, so one wrong box reports all of its wrong sides, each labelled with the
// given text.
void ExpectRect(const Rect& r, Rect want, const std::string& what) {
    EXPECT_NEAR(r.x, want.x, 0.01f) << what;
    EXPECT_NEAR(r.y, want.y, 0.01f) << what;
    EXPECT_NEAR(r.w, want.w, 0.01f) << what;
    EXPECT_NEAR(r.h, want.h, 0.01f) << what;
}

TEST_F(UiTest, AnchorsAndPivotsPlaceBoxesAtTwoWindowSizes) {
    Canvas canvas;
    auto* corner = canvas.Create<UiNode>("TopRight");
    // The pivot is the box's own top right corner, so the offset is measured from there: right
    // edge 1080 - 20 = 1060, left edge 860, top 1920 - 40 = 1880, bottom 1780.
    corner->Place({1, 1}, {-20, -40}, {200, 100}, {1, 1});
    auto* band = canvas.Create<UiNode>("Band");
    band->AnchorMin = {0, 0};
    band->AnchorMax = {1, 0};
    band->Pivot = {0.5f, 0};
    // On a stretched axis the size is added to the anchored span: 1080 - 100 = 980 wide, centred
    // by the pivot at x = 50. Vertically the anchors coincide, so 300 is the plain height.
    band->SizeDelta = {-100, 300};
    auto* inner = band->Create<UiNode>("Inner");
    // The insets go left, bottom, right, top: inside the 980 x 300 band this leaves 980 - 10 - 30
    // = 940 by 300 - 20 - 40 = 240.
    inner->Stretch(10, 20, 30, 40);

    struct Case {
        int W, H;
        float Scale;
        Rect Corner, Band, Inner;
    };
    // The rectangles are in window pixels. At 540x1200 the scale is 540 / 1080 = 0.5, so the
    // corner's top edge lies 40 * 0.5 = 20 pixels below 1200.
    const Case cases[] = {
        // the reference size: one canvas unit per pixel
        {1080, 1920, 1, {860, 1780, 200, 100}, {50, 0, 980, 300}, {60, 20, 940, 240}},
        // half size, and a taller phone that keeps the width: more canvas height
        {540, 1200, 0.5f, {430, 1130, 100, 50}, {25, 0, 490, 150}, {30, 10, 470, 120}},
    };
    for (const Case& c : cases) {
        canvas.Resize(c.W, c.H);
        canvas.Layout();
        const std::string at = std::to_string(c.W) + "x" + std::to_string(c.H);
        EXPECT_FLOAT_EQ(canvas.Scale(), c.Scale) << at;
        ExpectRect(OnScreen(*corner), c.Corner, "corner " + at);
        ExpectRect(OnScreen(*band), c.Band, "band " + at);
        ExpectRect(OnScreen(*inner), c.Inner, "inner " + at);
    }
}

TEST_F(UiTest, LandscapeTurnsTheReferenceSoItStillFits) {
    Canvas canvas;
    canvas.Resize(1920, 1080);
    EXPECT_FLOAT_EQ(canvas.Scale(), 1);
    // The width ratio 2400 / 1920 is 1.25 and the height ratio 1; the smaller one is the scale,
    // and the spare width becomes extra canvas units.
    canvas.Resize(2400, 1080);  // wider than 16:9: the height decides
    EXPECT_FLOAT_EQ(canvas.Scale(), 1);
    EXPECT_FLOAT_EQ(canvas.Size().x, 2400);
}

TEST_F(UiTest, LayoutGroupsStackChildrenFromTheTopLeft) {
    Canvas canvas;
    canvas.Resize(1080, 1920);
    auto* col = canvas.Create<VerticalLayout>("Col");
    col->Place({0, 1}, {0, 0}, {400, 600}, {0, 1});
    col->Padding(10);
    col->Spacing = 5;
    auto* a = col->Create<UiNode>("A");
    a->SizeDelta = {100, 50};
    auto* b = col->Create<UiNode>("B");
    b->SizeDelta = {200, 70};
    auto* grid = canvas.Create<GridLayout>("Grid");
    grid->Place({0, 0}, {0, 0}, {330, 500}, {0, 0});
    grid->CellSize = {100, 100};
    grid->CellSpacing = {10, 10};
    // Three cells need 3 * 100 + 2 * 10 = 320 units and a fourth would need 430. It therefore goes
    // one row down, with its bottom at 500 - 100 - 10 - 100 = 290.
    for (int i = 0; i < 4; ++i) grid->Create<UiNode>("Cell");
    canvas.Layout();
    ExpectRect(OnScreen(*a), {10, 1920 - 10 - 50, 100, 50}, "first");
    ExpectRect(OnScreen(*b), {10, 1920 - 10 - 50 - 5 - 70, 200, 70}, "second");
    // The widest child plus padding gives 200 + 20 = 220; the heights give 10 + 50 + 5 + 70 + 10 =
    // 145. The column's own 400 x 600 plays no part.
    EXPECT_EQ(col->PreferredSize(), (Vec2{220, 145}));
    // three columns fit in 330: the fourth cell starts the second row
    ExpectRect(OnScreen(*static_cast<UiNode*>(grid->Child(3))), {0, 500 - 210, 100, 100}, "grid cell 4");
}

TEST_F(UiTest, TapsClickButtonsAndDragsGoToTheSliderOrTheScrollView) {
    Canvas canvas;
    canvas.Resize(1080, 1920);
    int clicks = 0;
    auto* button = canvas.Create<Button>("B");
    button->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    button->AddListener([&] { ++clicks; });
    auto* slider = canvas.Create<Slider>("S");
    slider->Place({0.5f, 0}, {0, 200}, {600, 80});
    auto* scroll = canvas.Create<ScrollView>("Scroll");
    scroll->Place({0.5f, 1}, {0, -300}, {600, 400});
    int inner = 0;
    for (int i = 0; i < 10; ++i) {
        auto* row = scroll->Content()->Create<Button>("Row");
        row->SizeDelta = {0, 100};
        row->AddListener([&] { ++inner; });
    }
    canvas.Layout();

    canvas.PointerDown(0, {540, 960});
    // A few pixels of movement between press and release still count as a click.
    canvas.PointerUp(0, {545, 962});
    EXPECT_EQ(clicks, 1);
    canvas.PointerDown(0, {540, 960});
    canvas.PointerUp(0, {900, 960});  // released away from the button
    EXPECT_EQ(clicks, 1);

    canvas.PointerDown(0, {540, 200});  // middle of the slider track
    // The press alone already sets the value, before any move.
    EXPECT_NEAR(slider->Value(), 0.5f, 0.01f);
    // The track runs from x = 240 to 840, so 800 is (800 - 240) / 600 = 0.93 of the way.
    canvas.PointerMove(0, {800, 200});
    canvas.PointerUp(0, {800, 200});
    EXPECT_GT(slider->Value(), 0.9f);

    // A drag that starts on a row scrolls the list and does not click the row.
    const Vec2 start{540, 1920 - 300 - 50};
    canvas.PointerDown(0, start);
    canvas.PointerMove(0, start + Vec2{0, 40});
    // The content follows the distance from the press point, so the two moves leave it at 120, not
    // at 40 + 120.
    canvas.PointerMove(0, start + Vec2{0, 120});
    canvas.PointerUp(0, start + Vec2{0, 120});
    canvas.Layout();
    EXPECT_EQ(inner, 0);
    EXPECT_NEAR(scroll->Content()->AnchoredPosition.y, 120, 1);
    // rows hidden by the mask take no taps
    EXPECT_EQ(canvas.Raycast({540, 1920 - 300 - 400 - 50}), nullptr);
}

TEST_F(UiTest, TextInputFiltersAndLimitsWhatIsTyped) {
    Canvas canvas;
    auto* input = canvas.Create<TextInput>("In");
    std::vector<std::string> ends;
    input->OnEndEdit = [&](const std::string& t) { ends.push_back(t); };
    canvas.Focus(input);
    input->CharacterLimit = 5;
    // The limit counts characters, not bytes: these are four, so of the next text only "c" still
    // fits and the rest is dropped.
    canvas.TextTyped("咯咯ab");
    canvas.TextTyped("cdef");
    EXPECT_EQ(input->Text(), "咯咯abc");
    canvas.KeyBackspace();
    EXPECT_EQ(input->Text(), "咯咯ab");
    canvas.KeyBackspace();
    canvas.KeyBackspace();
    canvas.KeyBackspace();
    EXPECT_EQ(input->Text(), "咯");  // a whole character goes, never half of one
    // Return ends the edit: the listener hears the final text once and the field loses focus.
    canvas.KeyReturn();
    EXPECT_EQ(ends, (std::vector<std::string>{"咯"}));
    EXPECT_EQ(canvas.Focused(), nullptr);

    input->Content = ContentType::Integer;
    input->SetText("");
    // A minus is kept only at the front, so the letter and the trailing minus are dropped. Insert
    // is called directly because the field no longer has the focus.
    input->Insert("-12a3-");
    EXPECT_EQ(input->Text(), "-123");
}

TEST_F(UiTest, OptionSelectorStepsAndWraps) {
    OptionSelector sel;
    std::vector<int> seen;
    sel.OnValueChanged = [&](int v) { seen.push_back(v); };
    sel.SetOptions({"a", "b", "c"}, 2);
    sel.Step(1);
    sel.Step(-1);
    sel.WrapAround = false;
    sel.Step(1);
    sel.Step(1);
    // Setting the options reports nothing. The first step wraps from 2 to 0 and the second back to
    // 2; with wrapping off, both further steps stay at 2 and stay silent.
    EXPECT_EQ(seen, (std::vector<int>{0, 2}));
    EXPECT_EQ(sel.ValueLabel()->Text, "c");
}

}  // namespace
}  // namespace hex
