#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scenes/HudFixture.h"
#include "scenes/battle/MultiplayerListCtrl.h"

namespace hex::test {
namespace {

// A notch or a system bar covers part of the screen: every control a finger needs and every
// text of the battle page and its pause panel stays clear of it.
class SafeAreaTest : public HudTest {
protected:
    // Twelve seats, so the participants column is full: the person and eleven idle computers.
    void StartTwelve() {
        std::string row;
        for (int seat = 1; seat <= 12; ++seat) row += "S" + std::to_string(seat) + ":3 P ";
        MapInfo info = MakeMap({row});
        info.RoundTime = 60;
        std::vector<int> automators(12, Player::AUTOMATOR_IDLE);
        automators[0] = 0;
        std::string error;
        ASSERT_TRUE(core.InitNew(BattleMode::Tournament, info, Seats(12, {}, automators), 1, &error)) << error;
    }
    static bool Overlap(Rect a, Rect b) {
        constexpr float slack = 0.5f;
        return a.x + slack < b.x + b.w && b.x + slack < a.x + a.w && a.y + slack < b.y + b.h && b.y + slack < a.y + a.h;
    }
    // What a person needs to reach or read and a notch covers, by name and screen rectangle.
    static void Uncovered(const UiNode& n, Rect screen, Rect safe, Rect clip, std::vector<std::string>* out) {
        if (!n.ActiveSelf() || n.IsDestroyed() || n.GroupAlpha() <= 0.01f) return;
        const Rect r = n.ScreenRect();
        const bool seen = r.x < clip.x + clip.w && r.x + r.w > clip.x && r.y < clip.y + clip.h && r.y + r.h > clip.y;
        const auto* label = dynamic_cast<const Label*>(&n);
        // A backdrop over the whole screen (a panel's mask) may well reach under a notch.
        const bool backdrop = r.x <= 0 && r.y <= 0 && r.x + r.w >= screen.w && r.y + r.h >= screen.h;
        const bool matters = !backdrop && (n.WantsPointer() || (label != nullptr && !label->Text.empty()));
        constexpr float slack = 0.5f;  // rounding of the canvas scale
        if (seen && matters &&
            (r.x < safe.x - slack || r.y < safe.y - slack || r.x + r.w > safe.x + safe.w + slack ||
             r.y + r.h > safe.y + safe.h + slack))
            out->push_back(n.Name() + " at " + std::to_string(static_cast<int>(r.x)) + "," +
                           std::to_string(static_cast<int>(r.y)) + " " + std::to_string(static_cast<int>(r.w)) + "x" +
                           std::to_string(static_cast<int>(r.h)));
        if (n.ClipChildren) {
            const float x0 = std::max(clip.x, r.x), y0 = std::max(clip.y, r.y);
            const float x1 = std::min(clip.x + clip.w, r.x + r.w), y1 = std::min(clip.y + clip.h, r.y + r.h);
            clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        for (const auto& c : n.Children())
            if (c->IsUi()) Uncovered(static_cast<const UiNode&>(*c), screen, safe, clip, out);
    }
};

TEST_F(SafeAreaTest, NoControlOrTextOfTheHudOrThePausePanelSitsUnderTheInsets) {
    struct Case {
        int W, H;
        Insets Px;
    };
    const Case cases[] = {
        {1080, 1920, {96, 0, 48, 0}},  // a notch above, the gesture bar below
        {360, 640, {32, 0, 16, 0}},    // the smallest phone
        {1920, 1080, {0, 88, 0, 88}},  // landscape: the notch on one side, mirrored on the other
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
        canvas = std::make_unique<Canvas>();
        canvas->Resize(c.W, c.H);
        canvas->SetSafeInsets(c.Px);
        StartTwelve();
        OpenPage();
        SkipOpening();
        const Rect screen{0, 0, static_cast<float>(c.W), static_cast<float>(c.H)};
        const Rect safe{c.Px.Left, c.Px.Bottom, c.W - c.Px.Left - c.Px.Right, c.H - c.Px.Top - c.Px.Bottom};
        std::vector<std::string> covered;
        Uncovered(*canvas, screen, safe, screen, &covered);
        EXPECT_TRUE(covered.empty()) << "the HUD: " << testing::PrintToString(covered);
        // The column shrinks to the room the safe area leaves above the bottom bar.
        ASSERT_EQ(page->Left->Rows().size(), 12u);
        for (const MultiplayerClockCtrl* r : page->Left->Rows())
            EXPECT_FALSE(Overlap(static_cast<const UiNode*>(r->GetNode())->ScreenRect(), page->Bottom->ScreenRect()))
                << "a participant under the bottom bar";

        page->Pause();
        Seconds(1);
        ASSERT_NE(PopupRootCtrl::Instance(), nullptr);
        ASSERT_FALSE(PopupRootCtrl::Instance()->IsEmpty());
        covered.clear();
        Uncovered(*canvas, screen, safe, screen, &covered);
        EXPECT_TRUE(covered.empty()) << "with the pause panel: " << testing::PrintToString(covered);
        canvas.reset();
        Node::FlushDestroyed();
        ResetEngine();
        RegisterHudTemplates();
    }
}

}  // namespace
}  // namespace hex::test
