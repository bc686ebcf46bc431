#pragma once
#include <functional>
#include <string>
#include <vector>

#include "battle/RandomX.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "engine/World.h"

namespace hex {

// The speech bubble's request: where (world units) and what it says.
struct Bubble {
    Vec2 Position;
    std::string Content;
};

// A floating text over the map: it rises, or travels to a counter, then fades and removes
// itself. Lives in the world, scaled to 1/100 so font sizes read as pixels.
class HudFloatingCtrl final : public Behaviour {
public:
    static constexpr Vec3 END_OFFSET{0, 2, 0};
    static constexpr float MOVE_DURATION = 0.6f;
    static constexpr float FADE_DURATION = 0.5f;
    static constexpr float FADE_DELAY = 0.4f;
    static constexpr float WORLD_SCALE = 0.01f;
    static constexpr float NUMBER_SIZE = 64;

    TextLabel* Label = nullptr;
    // Called when the text removes itself (or its scene goes).
    std::function<void()> OnGone;
    void OnDestroy() override {
        if (OnGone) OnGone();
    }

    void Play(Vec3 start, const std::string& text, Color color, float size);
    // A rising text that shows a new text: it goes on up from where it is to its top over
    // `start` and fades from there, as a fresh one would.
    void Rise(Vec3 start, const std::string& text);
    void Play(Vec3 start, Vec3 end, const std::string& text, Color color);
    void PlayJump(Vec3 start, Vec3 end, const std::string& text, Color color);

    // The staggered starts of income texts; shared by all floating texts. Headless runs reseed it.
    static RandomX& Rand();

private:
    void Travel(Vec3 start, Vec3 end, const std::string& text, Color color, float delay);
};

// The single speech bubble of the battle scene (world space, scaled like floating texts).
class HudBubbleCtrl final : public Behaviour {
public:
    TextLabel* Tips = nullptr;
    SpriteNode* Back = nullptr;
    void Show(Vec2 position, const std::string& text);
    void Hide();
};

// A number label that counts to a new value; the label's text is the current number.
class NumberAnimator final : public Behaviour {
public:
    Label* Number = nullptr;
    UiNode* Shaker = nullptr;

    void SetValue(int value);
    void SetTween(int fromValue, int toValue, float duration, std::function<void()> onComplete = {});
    int CurrentNumber() const;
    UiNode* TheShaker() const { return Shaker; }
};

// A text control whose bracketed parts ("[like this]") can be clicked; a click logs the link
// of the span under it. Spans are measured per line of the text (explicit line breaks).
class InfoText final : public Label {
public:
    explicit InfoText(std::string name = "InfoText") : Label({}, 40, std::move(name)) {}
    std::vector<std::string> links;
    struct Box {
        Vec2 Min{1e30f, 1e30f}, Max{-1e30f, -1e30f};
        void Add(Vec2 p);
        bool StrictlyContains(Vec2 p) const { return p.x > Min.x && p.x < Max.x && p.y > Min.y && p.y < Max.y; }
    };
    std::vector<Box> bounds;

    // Sets the text: the brackets are removed from what is shown and their spans remembered.
    void SetMarkedText(const std::string& marked);
    // Rebuilds the span boxes from the laid-out text (local units around the pivot).
    void RebuildBounds();
    // The link index under a local point, or -1.
    int LinkAt(Vec2 local) const;
    // Spans as [start, end) character positions in the shown text.
    const std::vector<std::pair<int, int>>& Spans() const { return _spans; }

    bool WantsPointer() const override { return true; }
    void OnClick(PointerEvent& e) override;

private:
    std::vector<std::pair<int, int>> _spans;
};

namespace GameHelper {
// A short rising notice on a text control, with an optional horizontal shake of a control.
void ShakerTips(Label* tips, const std::string& text, float from, float to, UiNode* shaker = nullptr);
// A screen point (pixels, y up) in the local coordinates of the canvas's or a parent's rectangle.
Vec2 ScreenPointToLocalPointInCanvas(const UiNode* canvasTransform, Vec2 screenPoint);
Vec2 ScreenPointToLocalPointInCanvas(const UiNode* canvasTransform, const UiNode* parentTransform, Vec2 screenPoint);
bool RectangleContainsScreenPoint(const UiNode* rect, Vec2 screenPoint);
}  // namespace GameHelper

}  // namespace hex
