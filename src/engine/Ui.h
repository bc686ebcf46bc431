#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace hex {

// A finger or mouse pointer over the interface; positions in screen pixels, y up.
struct PointerEvent {
    int Finger = 0;
    Vec2 Screen;
    Vec2 PressScreen;
    Vec2 Delta;
    bool Used = false;
};

class Canvas;

// An interface object: placed inside its parent's rectangle by anchors, a pivot, an anchored
// position and a size (canvas units; the canvas is 1080 x 1920 in portrait, scaled to the window).
class UiNode : public Node {
public:
    explicit UiNode(std::string name = "Ui");
    ~UiNode() override;
    bool IsUi() const override { return true; }

    Vec2 AnchorMin{0.5f, 0.5f}, AnchorMax{0.5f, 0.5f}, Pivot{0.5f, 0.5f};
    Vec2 AnchoredPosition;
    Vec2 SizeDelta{100, 100};
    // Helpers: a fixed-size box at one anchor point, or stretched over the parent with insets.
    UiNode& Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
    UiNode& Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0);

    // The laid-out rectangle around the pivot (local units) and its size.
    Rect LocalRect() const { return _rect; }
    Vec2 Size() const { return {_rect.w, _rect.h}; }
    Rect ScreenRect() const;  // bounds on screen (pixels, y up)
    bool ContainsScreenPoint(Vec2 screen) const;
    Vec2 ScreenToLocal(Vec2 screen) const;

    // Moving a UI object by position moves its anchored position with it.
    void SetLocalPosition(Vec3 p) override;
    Affine LocalMatrix() const override;

    bool RaycastTarget = false;
    bool Interactable = true;
    bool ClipChildren = false;  // a mask: children draw and take touches only inside
    bool IgnoreLayout = false;  // layout groups leave it alone
    // A child of the canvas laid out inside the screen's safe area (clear of notches and
    // system bars) instead of the whole screen.
    bool KeepInSafeArea = false;

    // Any node may take taps: called on pointer down / on a click over it.
    std::function<void(PointerEvent&)> PointerDownHandler;
    std::function<void()> ClickHandler;

    virtual bool WantsPointer() const { return PointerDownHandler || ClickHandler; }
    virtual bool WantsDrag() const { return false; }
    virtual bool WantsScroll() const { return false; }
    virtual void OnPointerDown(PointerEvent& e) {
        if (PointerDownHandler) PointerDownHandler(e);
    }
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnClick(PointerEvent&) {
        if (ClickHandler) ClickHandler();
    }
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnScroll(float /*steps*/) {}
    virtual void Tick(float /*realDt*/) {}

    // Layout: the size a layout group should give it, and the arrangement of its children.
    virtual Vec2 PreferredSize() const { return SizeDelta; }
    virtual void ArrangeChildren() {}
    // Lays out this node inside `parentRect` (its parent's local rectangle) and then its children.
    void ComputeLayout(Rect parentRect);
    // Lays out again from the parent's last rectangle (after changes in the same frame).
    void ForceLayout();
    Canvas* GetCanvas() const;

protected:
    // Whether the node sizes itself to PreferredSize on its fixed (non-stretched) axes.
    virtual bool FitContentAxes() const;
    Rect _rect;
};

class TextInput;

// The root of a scene's interface: scales the reference resolution to the window and routes
// pointer events to widgets.
class Canvas final : public UiNode {
public:
    explicit Canvas(Vec2 reference = {1080, 1920});
    ~Canvas() override;
    Vec2 Reference() const { return _reference; }
    void Resize(int screenW, int screenH);
    float Scale() const { return _scale; }
    Vec2 ScreenSize() const { return _screen; }
    // The parts of the screen a notch or system bar covers, in pixels.
    void SetSafeInsets(Insets pixels) { _safePixels = pixels; }
    Insets SafeInsetsPixels() const { return _safePixels; }
    // The rest of the screen in canvas units (what KeepInSafeArea children fill).
    Rect SafeRect() const;
    void Layout();
    void TickAll(float realDt);
    Affine LocalMatrix() const override;

    UiNode* Raycast(Vec2 screen) const;
    bool IsOverGui(Vec2 screen) const { return Raycast(screen) != nullptr; }
    void PointerDown(int finger, Vec2 screen);
    void PointerMove(int finger, Vec2 screen);
    void PointerUp(int finger, Vec2 screen);
    void Scroll(Vec2 screen, float steps);
    static constexpr float DRAG_THRESHOLD = 12;  // pixels

    // Keyboard focus (text inputs).
    void Focus(TextInput* input);
    TextInput* Focused() const { return _focus; }
    void TextTyped(const std::string& utf8);
    void TextComposing(const std::string& utf8);
    void KeyBackspace();
    void KeyReturn();
    void Forget(const Node* n);
    static void ForgetEverywhere(const Node* n);

private:
    struct Press {
        UiNode* Hit = nullptr;
        UiNode* Pressed = nullptr;
        UiNode* Dragging = nullptr;
        Vec2 Start, Last;
        bool Moved = false;
    };
    UiNode* RaycastIn(const UiNode& n, Vec2 screen) const;
    Vec2 _reference;
    Vec2 _screen{1080, 1920};
    float _scale = 1;
    Insets _safePixels;
    std::map<int, Press> _presses;
    TextInput* _focus = nullptr;
};

// --------------------------------------------------------------------------- widgets

enum class ImageType { Simple, Sliced, Filled };

class Image : public UiNode {
public:
    explicit Image(std::string name = "Image");
    SpritePtr Picture;        // none: a plain (optionally rounded) box of the colour
    ImageType Type = ImageType::Simple;
    float FillAmount = 1;     // Filled: the part shown, from the left
    float CornerRadius = 0;   // a box without a picture gets rounded corners
    bool PreserveAspect = false;
    void SetNativeSize();
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;
    bool HasPicture() const override { return true; }

protected:
    void DrawWith(DrawContext& ctx, const Affine& world, Color tint);
};

class Label : public UiNode {
public:
    explicit Label(std::string text = {}, float fontSize = 40, std::string name = "Text");
    std::string Text;
    float FontSize;
    TextAlign Align = TextAlign::Center;
    bool Wrap = true;
    bool Bold = false;
    float Outline = 0;  // canvas units
    Color OutlineColor = Color::Black();
    float LineSpacing = 1;
    // Grows the rectangle to the text (for layouts).
    bool FitContent = false;
    // Draws the text smaller (down to half its size) rather than cut or wrap it when it is
    // wider than the rectangle; for one-line labels: numbers, names, titles on a phone.
    bool ShrinkToFit = false;
    // Draws wrapped text smaller (down to half its size) when its lines stand taller than the
    // rectangle: for paragraphs of any length in a fixed box.
    bool ShrinkToHeight = false;
    // The text block as last drawn, in canvas units (zero before its first frame).
    Vec2 DrawnSize() const { return _drawnSize; }
    Vec2 PreferredSize() const override;
    bool FitContentAxes() const override { return FitContent; }
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;
    bool HasPicture() const override { return true; }

private:
    int FittedPixels(int pixels, float scale);
    int FittedLines(int pixels, float scale);
    RenderedTextPtr _cache;
    Vec2 _drawnSize;
    TextStyle _style;
    std::string _cachedText;
    // The last fit: the size asked for, the width it had to fit and what it became.
    std::string _fitText;
    int _fitAsked = 0, _fitWidth = 0, _fitHeight = 0, _fitPixels = 0;
};

class Button : public Image {
public:
    explicit Button(std::string name = "Button");
    Color NormalTint = Color::White();
    Color PressedTint{0.82f, 0.82f, 0.82f, 1};
    Color DisabledTint{0.6f, 0.6f, 0.6f, 0.7f};
    void AddListener(std::function<void()> fn) { _listeners.push_back(std::move(fn)); }
    void RemoveAllListeners() { _listeners.clear(); }
    Label* SetLabel(const std::string& text, float fontSize = 44, Color color = Color::White());
    Label* GetLabel() const;
    bool IsPressed() const { return _pressed; }
    // Acts as if tapped (keys, tests).
    void Press();

    bool WantsPointer() const override { return true; }
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;
    void OnClick(PointerEvent& e) override;
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;

private:
    std::vector<std::function<void()>> _listeners;
    bool _pressed = false;
};

// A button that sinks a little while it is held down.
class SunkenButton final : public Button {
public:
    static constexpr float SUNKEN_SCALE = 0.96f;
    explicit SunkenButton(std::string name = "SunkenButton") : Button(std::move(name)) {}
    void OnPointerDown(PointerEvent& e) override;
    void OnPointerUp(PointerEvent& e) override;

private:
    Vec2 _scaleBefore{1, 1};
    bool _sunk = false;
};

// An on/off switch: a rounded track with a knob.
class Toggle final : public UiNode {
public:
    explicit Toggle(std::string name = "Toggle");
    bool IsOn() const { return _on; }
    void SetIsOn(bool on, bool notify = true);
    Color OnColor = Color::Rgba8(0, 198, 91);
    Color OffColor = Color::Rgba8(243, 65, 80);
    std::function<void(bool)> OnValueChanged;
    bool WantsPointer() const override { return true; }
    void OnClick(PointerEvent& e) override;
    void Tick(float dt) override;
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;
    bool HasPicture() const override { return true; }

private:
    bool _on = false;
    float _knob = 0;  // 0 off .. 1 on, eased
};

class Slider final : public UiNode {
public:
    explicit Slider(std::string name = "Slider");
    float MinValue = 0, MaxValue = 1;
    bool WholeNumbers = false;
    float Value() const { return _value; }
    void SetValue(float v, bool notify = true);
    Color TrackColor = Color::Hex(0xD8DEE9);
    Color FillColor = Color::Hex(0x3BA7E0);
    Color HandleColor = Color::White();
    std::function<void(float)> OnValueChanged;
    bool WantsPointer() const override { return true; }
    bool WantsDrag() const override { return true; }
    void OnPointerDown(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;
    bool HasPicture() const override { return true; }

private:
    void SetFromScreen(Vec2 screen);
    float _value = 0;
};

// One choice out of a list, stepped with arrows on both sides.
class OptionSelector final : public UiNode {
public:
    explicit OptionSelector(std::string name = "OptionSelector");
    void SetOptions(std::vector<std::string> options, int value = 0);
    const std::vector<std::string>& Options() const { return _options; }
    int Value() const { return _value; }
    void SetValue(int v, bool notify = true);
    void Step(int delta);
    bool WrapAround = true;
    std::function<void(int)> OnValueChanged;
    Label* ValueLabel() const { return _label; }

private:
    std::vector<std::string> _options;
    int _value = 0;
    Label* _label = nullptr;
};

enum class ContentType { Standard, Integer, Alphanumeric };

class TextInput final : public Image {
public:
    explicit TextInput(std::string name = "TextInput");
    const std::string& Text() const { return _text; }
    void SetText(const std::string& t, bool notify = true);
    std::string Placeholder;
    int CharacterLimit = 0;  // characters; 0 = no limit
    ContentType Content = ContentType::Standard;
    std::function<void(const std::string&)> OnValueChanged;
    std::function<void(const std::string&)> OnEndEdit;
    bool IsFocused() const;
    const std::string& Composition() const { return _composition; }
    Label* TextLabel() const { return _label; }

    // Keyboard (called by the canvas while focused).
    void Insert(const std::string& utf8);
    void Compose(const std::string& utf8);
    void Backspace();
    void EndEdit();

    bool WantsPointer() const override { return true; }
    void OnClick(PointerEvent& e) override;
    void Tick(float dt) override;
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;

private:
    void Refresh();
    std::string _text, _composition;
    Label* _label = nullptr;
    float _blink = 0;
};

// Places its children in a row, a column or a grid (top-left first).
class LayoutGroup : public UiNode {
public:
    using UiNode::UiNode;
    float PaddingLeft = 0, PaddingRight = 0, PaddingTop = 0, PaddingBottom = 0;
    float Spacing = 0;
    TextAlign ChildAlignment = TextAlign::TopLeft;
    bool ControlChildWidth = false, ControlChildHeight = false;  // stretch children across
    bool FitContent = false;  // the group takes the size of its content
    void Padding(float all) { PaddingLeft = PaddingRight = PaddingTop = PaddingBottom = all; }

protected:
    bool FitContentAxes() const override;
    std::vector<UiNode*> LaidOut() const;
};

class HorizontalLayout final : public LayoutGroup {
public:
    explicit HorizontalLayout(std::string name = "HorizontalLayout") : LayoutGroup(std::move(name)) {}
    Vec2 PreferredSize() const override;
    void ArrangeChildren() override;
};

class VerticalLayout final : public LayoutGroup {
public:
    explicit VerticalLayout(std::string name = "VerticalLayout") : LayoutGroup(std::move(name)) {}
    Vec2 PreferredSize() const override;
    void ArrangeChildren() override;
};

class GridLayout final : public LayoutGroup {
public:
    explicit GridLayout(std::string name = "GridLayout") : LayoutGroup(std::move(name)) {}
    Vec2 CellSize{200, 200};
    Vec2 CellSpacing{10, 10};
    int Columns = 0;  // 0: as many as fit
    Vec2 PreferredSize() const override;
    void ArrangeChildren() override;

private:
    int ColumnCount() const;
};

// A clipped viewport over a larger content; dragged or wheeled, with some inertia.
class ScrollView final : public UiNode {
public:
    explicit ScrollView(std::string name = "ScrollView");
    UiNode* Viewport() const { return _viewport; }
    UiNode* Content() const { return _content; }
    bool Horizontal = false, Vertical = true;
    float Deceleration = 0.135f;  // velocity kept after one second
    float WheelStep = 80;
    // 0 = top/left .. 1 = bottom/right
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);

    bool WantsDrag() const override { return true; }
    bool WantsScroll() const override { return true; }
    void OnPointerDown(PointerEvent& e) override;
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(float steps) override;
    void Tick(float dt) override;

private:
    void Clamp();
    Vec2 Range() const;
    UiNode* _viewport;
    UiNode* _content;
    Vec2 _velocity;
    bool _dragging = false;
};

}  // namespace hex
