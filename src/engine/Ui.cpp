/*
 * Lays out, draws and feeds input to a tree of UI nodes under a Canvas. Layout runs from the
 * canvas downwards: each node's rectangle is settled first, then its children are arranged and
 * laid out against it, and drawing relies on those rectangles. Pointer events arrive in screen
 * pixels, are hit-tested through the tree and bubble up to the nearest interactable node that
 * wants them, with one press record per finger linking down, move and up. Typed text goes to the
 * canvas's single focused input. A shared list of canvases lets a node being destroyed clear
 * itself from focus and press records.
 */
#include "engine/Ui.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/Draw.h"

namespace hex {
namespace {

// A function-local static is built on first use, so a canvas can register whatever the order in
// which other static objects are initialised.
std::vector<Canvas*>& Canvases() {
    static std::vector<Canvas*> list;
    return list;
}

// Accepts null, so Parent() of a root can be passed straight in. The static_cast relies on IsUi()
// being true just for UiNode and its subclasses.
UiNode* AsUi(Node* n) { return n && n->IsUi() ? static_cast<UiNode*>(n) : nullptr; }

// Climbs from the hit node and returns the first one that is interactable and passes pred. A node
// that fails either test is passed over rather than ending the search, so a disabled child still
// lets an ancestor take the event.
template <typename Pred>
UiNode* Bubble(UiNode* from, Pred pred) {
    for (Node* n = from; n; n = n->Parent()) {
        UiNode* u = AsUi(n);
        if (!u) break;
        if (u->Interactable && pred(u)) return u;
    }
    return nullptr;
}

// Position of v between lo and hi, held to 0..1: v = 3 between 1 and 5 gives 0.5. An empty span
// gives 0 instead of dividing by zero.
float Fraction(float v, float lo, float hi) { return hi > lo ? Clamp01((v - lo) / (hi - lo)) : 0; }

}  // namespace

// --------------------------------------------------------------------------- UiNode

UiNode::UiNode(std::string name) : Node(std::move(name)) {}

// With both anchors on one point the parent's size drops out, so size is the real size and
// position is the offset from the anchor to the pivot.
UiNode& UiNode::Place(Vec2 anchor, Vec2 position, Vec2 size, Vec2 pivot) {
    AnchorMin = AnchorMax = anchor;
    AnchoredPosition = position;
    SizeDelta = size;
    Pivot = pivot;
    return *this;
}

// The arguments are insets from the parent's edges. In a parent 200 wide, left 30 and right 10
// give SizeDelta.x = -40 and an offset of +10: a width of 160 centred at 110, which spans 30 to
// 190.
UiNode& UiNode::Stretch(float left, float bottom, float right, float top) {
    AnchorMin = {0, 0};
    AnchorMax = {1, 1};
    Pivot = {0.5f, 0.5f};
    SizeDelta = {-(left + right), -(bottom + top)};
    AnchoredPosition = {(left - right) / 2, (bottom - top) / 2};
    return *this;
}

// Returns the upright box around the four transformed corners, so for a rotated node it is larger
// than the node itself.
Rect UiNode::ScreenRect() const {
    const Affine m = WorldMatrix();
    const Vec2 c[4] = {m.Apply(_rect.Min()), m.Apply({_rect.x + _rect.w, _rect.y}), m.Apply(_rect.Max()),
                       m.Apply({_rect.x, _rect.y + _rect.h})};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 UiNode::ScreenToLocal(Vec2 screen) const { return WorldMatrix().Inverse().Apply(screen); }

// Brings the point into local space instead of testing ScreenRect, so a rotated node is hit on its
// real shape and not on its bounding box.
bool UiNode::ContainsScreenPoint(Vec2 screen) const { return _rect.Contains(ScreenToLocal(screen)); }

// ComputeLayout derives the local position from the anchors again on each pass. Shifting
// AnchoredPosition by the same amount makes the move survive the next layout instead of snapping
// back.
void UiNode::SetLocalPosition(Vec3 p) {
    const Vec3 now = LocalPosition();
    AnchoredPosition += Vec2{p.x - now.x, p.y - now.y};
    Node::SetLocalPosition(p);
}

Affine UiNode::LocalMatrix() const { return Node::LocalMatrix(); }

// parent is the parent's rectangle in its own local space, where the origin is the parent's pivot.
// The order matters: content size, then the rectangle, then the arrangement of children, then the
// recursion.
void UiNode::ComputeLayout(Rect parent) {
    // Works for direct children of a canvas alone; deeper nodes inherit the effect through their
    // parent's rectangle.
    if (KeepInSafeArea)
        if (const auto* canvas = dynamic_cast<const Canvas*>(Parent())) parent = canvas->SafeRect();
    // Content size is written just on axes whose anchors coincide. On a stretched axis SizeDelta
    // is a difference from the parent's span, so storing a full size there would make the node too
    // big.
    if (FitContentAxes()) {
        const Vec2 pref = PreferredSize();
        if (AnchorMin.x == AnchorMax.x) SizeDelta.x = pref.x;
        if (AnchorMin.y == AnchorMax.y) SizeDelta.y = pref.y;
    }
    const Vec2 amin{parent.x + parent.w * AnchorMin.x, parent.y + parent.h * AnchorMin.y};
    const Vec2 amax{parent.x + parent.w * AnchorMax.x, parent.y + parent.h * AnchorMax.y};
    // Anchor span plus SizeDelta: anchors 0 and 1 in a parent 200 wide with SizeDelta -40 give
    // 160, while coinciding anchors give SizeDelta itself.
    const Vec2 size = (amax - amin) + SizeDelta;
    const Vec2 at = Vec2{Lerp(amin.x, amax.x, Pivot.x), Lerp(amin.y, amax.y, Pivot.y)} + AnchoredPosition;
    // The rectangle is stored relative to the pivot, which is the local origin. A width of 200
    // with pivot 0.5 runs from -100 to 100, so scale and rotation act about the pivot.
    _rect = {-size.x * Pivot.x, -size.y * Pivot.y, size.x, size.y};
    // Calls the base version on purpose: the override above would also add the change to
    // AnchoredPosition, and the node would drift with each layout.
    Node::SetLocalPosition({at.x, at.y, LocalPosition().z});
    // Has to sit between setting _rect and the recursion. Layout groups read _rect here and write
    // their children's anchors and sizes, which the loop below turns into rectangles.
    ArrangeChildren();
    for (auto& c : Children())
        if (UiNode* u = AsUi(c.get())) u->ComputeLayout(_rect);
}

// Lays out this subtree alone against the parent's current rectangle, so the parent must have been
// laid out already.
void UiNode::ForceLayout() {
    if (UiNode* p = AsUi(Parent())) ComputeLayout(p->LocalRect());
    else ComputeLayout(_rect);
}

// The search starts at the node itself, so a canvas returns itself. The result is null while the
// node hangs under no canvas, and callers check for that.
Canvas* UiNode::GetCanvas() const {
    for (const Node* n = this; n; n = n->Parent())
        if (auto* c = dynamic_cast<const Canvas*>(n)) return const_cast<Canvas*>(c);
    return nullptr;
}

bool UiNode::FitContentAxes() const { return false; }

// --------------------------------------------------------------------------- Canvas

Canvas::Canvas(Vec2 reference) : UiNode("Canvas"), _reference(reference) {
    // Anchors and pivot at zero put the canvas origin in the bottom-left corner, in line with the
    // _rect that Resize and Layout build from (0, 0).
    AnchorMin = AnchorMax = Pivot = {0, 0};
    Canvases().push_back(this);
    // Gives _scale and _rect usable values before the first real window size arrives.
    Resize(static_cast<int>(reference.x), static_cast<int>(reference.y));
}

Canvas::~Canvas() {
    if (_focus) SDL_StopTextInput();
    // ~UiNode runs after this body and calls ForgetEverywhere. Leaving the list here keeps that
    // walk away from a canvas whose own members are already gone.
    std::erase(Canvases(), this);
}

void Canvas::Resize(int w, int h) {
    // A window reported as 0 by 0 becomes 1 by 1, which keeps _scale above zero; much of the code
    // divides by it.
    _screen = {static_cast<float>(std::max(1, w)), static_cast<float>(std::max(1, h))};
    // Portrait keeps the reference; landscape turns it. The whole reference always fits.
    const bool landscape = _screen.x > _screen.y;
    const Vec2 ref = landscape ? Vec2{_reference.y, _reference.x} : _reference;
    // The smaller ratio wins and the spare room widens the canvas instead of adding bars. With a
    // 1080x1920 reference, a 1080x2400 screen gives min(1, 1.25) = 1 and a canvas of 1080x2400
    // units. Children keep their old rectangles until Layout runs.
    _scale = std::min(_screen.x / ref.x, _screen.y / ref.y);
    SizeDelta = {_screen.x / _scale, _screen.y / _scale};
    _rect = {0, 0, SizeDelta.x, SizeDelta.y};
}

// Turns the pixel insets into canvas units. Negative insets count as zero, and y starts from the
// bottom inset because the canvas's y axis points up.
Rect Canvas::SafeRect() const {
    // Insets larger than the screen leave at least a point, never a negative size.
    const float l = std::max(0.0f, _safePixels.Left) / _scale, r = std::max(0.0f, _safePixels.Right) / _scale;
    const float t = std::max(0.0f, _safePixels.Top) / _scale, b = std::max(0.0f, _safePixels.Bottom) / _scale;
    const float w = std::max(1.0f, SizeDelta.x - l - r), h = std::max(1.0f, SizeDelta.y - t - b);
    // The corner is limited too, so the rectangle stays on the canvas. At scale 1 on a canvas 100
    // wide, a left inset of 150 leaves w = 1 and x = min(150, 99) = 99.
    return {std::min(l, SizeDelta.x - w), std::min(b, SizeDelta.y - h), w, h};
}

// This scale is the sole step from reference units to pixels, so nodes below can use reference
// units throughout.
Affine Canvas::LocalMatrix() const { return Affine{_scale, 0, 0, _scale, 0, 0}; }

// Entry point for laying out the whole tree. The canvas sets its own rectangle from SizeDelta
// because it has no parent rectangle to derive it from.
void Canvas::Layout() {
    _rect = {0, 0, SizeDelta.x, SizeDelta.y};
    for (auto& c : Children())
        if (UiNode* u = AsUi(c.get())) u->ComputeLayout(_rect);
}

// Walks the tree with an explicit stack. An inactive or destroyed node drops out with its whole
// subtree, and the canvas itself is not ticked.
void Canvas::TickAll(float dt) {
    std::vector<UiNode*> stack{this};
    while (!stack.empty()) {
        UiNode* n = stack.back();
        stack.pop_back();
        if (!n->ActiveSelf() || n->IsDestroyed()) continue;
        if (n != this) n->Tick(dt);
        // Children are read after the node's Tick, so those it has just added are ticked in the
        // same pass.
        for (auto& c : n->Children())
            if (UiNode* u = AsUi(c.get())) stack.push_back(u);
    }
}

// Searches children before their parent and later siblings before earlier ones, and returns the
// first hit.
UiNode* Canvas::RaycastIn(const UiNode& n, Vec2 screen) const {
    if (!n.ActiveSelf() || n.IsDestroyed()) return nullptr;
    const bool inside = n.ContainsScreenPoint(screen);
    // A clipping node hides its subtree outside its rectangle. Without clipping the search goes
    // on, since a child may stick out of its parent and still be hit there.
    if (n.ClipChildren && !inside) return nullptr;
    const auto& kids = n.Children();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it)
        if (const UiNode* u = AsUi(it->get()))
            if (UiNode* hit = RaycastIn(*u, screen)) return hit;
    // The canvas does not count as a hit, so a press on empty space yields null.
    if (&n != this && n.RaycastTarget && inside) return const_cast<UiNode*>(&n);
    return nullptr;
}

UiNode* Canvas::Raycast(Vec2 screen) const {
    if (!ActiveSelf()) return nullptr;
    return RaycastIn(*this, screen);
}

void Canvas::PointerDown(int finger, Vec2 screen) {
    Press p;
    p.Start = p.Last = screen;
    UiNode* hit = Raycast(screen);
    p.Hit = hit;
    // Pressing anywhere but the focused input commits the edit before the new press is delivered.
    if (_focus && hit != _focus) _focus->EndEdit();
    PointerEvent e{finger, screen, screen, {}, false};
    if (hit) {
        // The target may be an ancestor of the node under the finger. Hit is kept apart from
        // Pressed because PointerMove starts its own search for a drag target from Hit.
        if (UiNode* target = Bubble(hit, [](UiNode* u) { return u->WantsPointer(); })) {
            p.Pressed = target;
            target->OnPointerDown(e);
        }
    }
    _presses[finger] = p;
}

void Canvas::PointerMove(int finger, Vec2 screen) {
    auto it = _presses.find(finger);
    // Moves of a finger that is not down, such as a hovering mouse, have no record and are
    // ignored.
    if (it == _presses.end()) return;
    Press& p = it->second;
    PointerEvent e{finger, screen, p.Start, screen - p.Last, false};
    p.Last = screen;
    // The distance is measured in screen pixels from the start of the press. Moved stays set
    // afterwards, so a drag target is looked for once per press; if none is found, the press can
    // still end as a click.
    if (!p.Moved && (screen - p.Start).Length() > DRAG_THRESHOLD) {
        p.Moved = true;
        if (p.Hit) {
            if (UiNode* d = Bubble(p.Hit, [](UiNode* u) { return u->WantsDrag(); })) {
                p.Dragging = d;
                // When an ancestor takes the drag, as a list does from a button inside it, the
                // pressed node gets its pointer-up so that it stops looking pressed.
                if (p.Pressed && p.Pressed != d) {
                    p.Pressed->OnPointerUp(e);
                    p.Pressed = nullptr;  // the drag took over: no click
                }
                // Covers the whole way from the press, and the same event goes on to OnDrag below.
                // If the last step was 3 pixels but the finger is 12 from its start, Delta becomes
                // 12 and the content catches up with the finger.
                e.Delta = screen - p.Start;
                d->OnBeginDrag(e);
            }
        }
    }
    if (p.Dragging) p.Dragging->OnDrag(e);
}

void Canvas::PointerUp(int finger, Vec2 screen) {
    auto it = _presses.find(finger);
    if (it == _presses.end()) return;
    // Copied and erased before the callbacks run, so handlers find the finger already released and
    // may change the map.
    Press p = it->second;
    _presses.erase(it);
    PointerEvent e{finger, screen, p.Start, screen - p.Last, false};
    if (p.Dragging) p.Dragging->OnEndDrag(e);
    if (p.Pressed) {
        UiNode* pressed = p.Pressed;
        pressed->OnPointerUp(e);
        // A node that was dragged gets no click. Otherwise the release must land on the pressed
        // node or one of its descendants.
        if (p.Dragging != pressed) {
            // The ray is cast after OnPointerUp, so a button that restores its scale there is
            // tested at full size.
            UiNode* over = Raycast(screen);
            if (over && (over == pressed || over->IsChildOf(pressed)) && pressed->Interactable) pressed->OnClick(e);
        }
    }
}

void Canvas::Scroll(Vec2 screen, float steps) {
    if (UiNode* hit = Raycast(screen))
        if (UiNode* s = Bubble(hit, [](UiNode* u) { return u->WantsScroll(); })) s->OnScroll(steps);
}

void Canvas::Focus(TextInput* input) {
    if (_focus == input) return;
    TextInput* old = _focus;
    // Switched before EndEdit so that the old input sees it has lost focus and reports the end of
    // editing, instead of asking for the focus to be cleared again.
    _focus = input;
    if (old) old->EndEdit();
    if (input) {
        const Rect r = input->ScreenRect();
        // SDL counts y from the top of the window while node rectangles count from the bottom. On
        // a screen 1000 high, a box at y 200 with height 100 starts at 1000 - 300 = 700.
        SDL_Rect sr{static_cast<int>(r.x), static_cast<int>(_screen.y - (r.y + r.h)), static_cast<int>(r.w),
                    static_cast<int>(r.h)};
        SDL_SetTextInputRect(&sr);
        SDL_StartTextInput();
    } else {
        SDL_StopTextInput();
    }
}

void Canvas::TextTyped(const std::string& utf8) {
    if (_focus) _focus->Insert(utf8);
}
void Canvas::TextComposing(const std::string& utf8) {
    if (_focus) _focus->Compose(utf8);
}
void Canvas::KeyBackspace() {
    if (_focus) _focus->Backspace();
}
// Return commits the text. Inputs hold a single line, as Insert drops control characters, newlines
// among them.
void Canvas::KeyReturn() {
    if (_focus) _focus->EndEdit();
}

// Compares addresses and does not touch n, which may be partly destroyed by now. Clearing Hit also
// stops a later move from searching for a drag target from a dead node.
void Canvas::Forget(const Node* n) {
    if (_focus == n) _focus = nullptr;
    for (auto& [f, p] : _presses) {
        if (p.Pressed == n) p.Pressed = nullptr;
        if (p.Dragging == n) p.Dragging = nullptr;
        if (p.Hit == n) p.Hit = nullptr;
    }
}

void Canvas::ForgetEverywhere(const Node* n) {
    for (Canvas* c : Canvases())
        if (c != n) c->Forget(n);
}

// Runs for each UI node that dies, because canvases hold plain pointers to nodes in _focus and
// _presses.
UiNode::~UiNode() { Canvas::ForgetEverywhere(this); }

// --------------------------------------------------------------------------- Image

Image::Image(std::string name) : UiNode(std::move(name)) { RaycastTarget = true; }

// At 100 pixels per unit one texel becomes one canvas unit; 300 texels at 200 per unit become 150.
// The result is the real size when the anchors coincide.
void Image::SetNativeSize() {
    if (Picture) SizeDelta = {Picture->Src.w * 100 / Picture->PixelsPerUnit, Picture->Src.h * 100 / Picture->PixelsPerUnit};
}

// Takes the tint as an argument so Button can pass a colour for its state without changing the
// stored one.
void Image::DrawWith(DrawContext& ctx, const Affine& world, Color tint) {
    if (tint.a <= 0.002f) return;
    if (!Picture) {
        if (CornerRadius > 0) {
            auto rr = BuiltinSprites::RoundedRect();
            // The last argument scales the sprite's border so that its corners come out at
            // CornerRadius whatever the size of the rectangle.
            DrawSprite(ctx, *rr, _rect, world, tint, CornerRadius / rr->Border[0]);
        } else {
            FillRect(ctx, _rect, world, tint);
        }
        return;
    }
    const Sprite& sp = *Picture;
    Rect r = _rect;
    if (PreserveAspect && sp.Src.w > 0 && sp.Src.h > 0) {
        // The smaller ratio shows the whole picture. A 200x100 source in a 300x300 box gets k =
        // 1.5, so it is drawn at 300x150 with 75 free above and below.
        const float k = std::min(r.w / sp.Src.w, r.h / sp.Src.h);
        const float w = sp.Src.w * k, h = sp.Src.h * k;
        r = {r.x + (r.w - w) / 2, r.y + (r.h - h) / 2, w, h};
    }
    switch (Type) {
    // Uses the same 100-per-unit base as SetNativeSize, so borders keep their native size while
    // the middle stretches.
    case ImageType::Sliced: DrawSprite(ctx, sp, r, world, tint, 100 / sp.PixelsPerUnit); break;
    case ImageType::Filled: DrawSpriteFilled(ctx, sp, r, world, tint, FillAmount); break;
    case ImageType::Simple: {
        const SDL_Rect src{static_cast<int>(sp.Src.x), static_cast<int>(sp.Src.y), static_cast<int>(sp.Src.w),
                           static_cast<int>(sp.Src.h)};
        if (sp.Tex) DrawTexture(ctx, sp.Tex->Raw(), src, r, world, tint);
        break;
    }
    }
}

void Image::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    Color c = GetColor();
    c.a *= alpha;
    DrawWith(ctx, world, c);
}

// --------------------------------------------------------------------------- Label

Label::Label(std::string text, float fontSize, std::string name)
    : UiNode(std::move(name)), Text(std::move(text)), FontSize(fontSize) {}

Vec2 Label::PreferredSize() const {
    // Without FitContent the label reports its set size, and that is what layout groups place it
    // with.
    if (!FitContent) return SizeDelta;
    const Canvas* c = GetCanvas();
    const float scale = c ? c->Scale() : 1;
    TextStyle st;
    // Measures at the pixel size Draw will use and divides back afterwards, since rounding makes
    // text at 66 pixels not exactly 1.5 times text at 44. Without a canvas the scale is 1.
    st.PixelSize = std::max(1, static_cast<int>(std::lround(FontSize * scale)));
    st.Bold = Bold;
    st.Outline = static_cast<int>(std::lround(Outline * scale));
    st.LineSpacing = LineSpacing;
    const Vec2 px = Fonts::Measure(Text, st);
    return {px.x / scale, px.y / scale};
}

int Label::FittedPixels(int pixels, float scale) {
    const int width = static_cast<int>(_rect.w * scale);
    // Draw asks on each call, so the text is measured again just when the text, the asked size or
    // the width has changed.
    if (Text == _fitText && pixels == _fitAsked && width == _fitWidth) return _fitPixels;
    _fitText = Text;
    _fitAsked = pixels;
    _fitWidth = width;
    TextStyle st;
    st.PixelSize = pixels;
    st.Bold = Bold;
    st.Outline = static_cast<int>(std::lround(Outline * scale));
    const float measured = Fonts::Measure(Text, st).x;
    int fitted = pixels;
    // Line width grows about in step with font size, so one measurement is enough. Asked 40 with
    // 100 pixels of room and 160 measured gives 25. The floor is half the asked size: 400 measured
    // would give 10 but is held at 20, and the text then overflows.
    if (measured > static_cast<float>(width) && measured > 0)
        fitted = std::max((pixels + 1) / 2, static_cast<int>(static_cast<float>(pixels) * static_cast<float>(width) / measured));
    _fitPixels = std::max(1, fitted);
    return _fitPixels;
}

int Label::FittedLines(int pixels, float scale) {
    const int width = std::max(1, static_cast<int>(_rect.w * scale)), height = static_cast<int>(_rect.h * scale);
    if (Text == _fitText && pixels == _fitAsked && width == _fitWidth && height == _fitHeight) return _fitPixels;
    _fitText = Text;
    _fitAsked = pixels;
    _fitWidth = width;
    _fitHeight = height;
    TextStyle st;
    st.Bold = Bold;
    st.Outline = static_cast<int>(std::lround(Outline * scale));
    st.WrapWidth = width;
    st.LineSpacing = LineSpacing;
    auto measure = [&](int px) {
        st.PixelSize = px;
        return Fonts::Measure(Text, st).y;
    };
    // Text shrinks to half the asked size at the least, rounded up; longer text overflows the box.
    const int least = std::max(1, (pixels + 1) / 2);
    int fitted = pixels;
    // Asked 40 with a height of 100 and 160 measured, the guess is 40 * sqrt(0.625) = 31, lowered
    // one pixel at a time until it fits or reaches 20. A guess that fits at once is kept, without
    // trying larger sizes.
    if (const float measured = measure(pixels); measured > static_cast<float>(height)) {
        // A wrapped block's height grows about with the square of its size: guess, then step down.
        fitted = std::max(least, static_cast<int>(static_cast<float>(pixels) * std::sqrt(static_cast<float>(height) / measured)));
        while (fitted > least && measure(fitted) > static_cast<float>(height)) --fitted;
    }
    _fitPixels = fitted;
    return _fitPixels;
}

void Label::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    if (Text.empty()) {
        _drawnSize = {};
        return;
    }
    const float scale = ctx.CanvasScale;
    TextStyle st;
    st.PixelSize = std::max(1, static_cast<int>(std::lround(FontSize * scale)));
    // FitContent rules out shrinking, as the box then follows the text. ShrinkToFit goes before
    // ShrinkToHeight and also turns wrapping off below.
    if (ShrinkToFit && !FitContent) st.PixelSize = FittedPixels(st.PixelSize, scale);
    else if (ShrinkToHeight && Wrap && !FitContent) st.PixelSize = FittedLines(st.PixelSize, scale);
    st.Bold = Bold;
    st.Outline = static_cast<int>(std::lround(Outline * scale));
    st.WrapWidth = Wrap && !FitContent && !ShrinkToFit ? std::max(1, static_cast<int>(_rect.w * scale)) : 0;
    st.Align = Align;
    st.LineSpacing = LineSpacing;
    // Rendering is redone when the text or style differs. Colours are not part of the style and
    // are applied while drawing, so fades and tints reuse the cached bitmap.
    if (!_cache || st != _style || Text != _cachedText) {
        _cache = Fonts::Render(Text, st);
        _style = st;
        _cachedText = Text;
    }
    if (!_cache || !_cache->Fill) return;
    // Turns bitmap pixels into canvas units, which the world matrix scales up again. At scale 1.5
    // a bitmap 150 pixels wide becomes 100 units and lands on 150 pixels.
    const float w = static_cast<float>(_cache->Width) / scale, h = static_cast<float>(_cache->Height) / scale;
    _drawnSize = {w, h};
    float x = _rect.x + (_rect.w - w) / 2, y = _rect.y + (_rect.h - h) / 2;
    switch (Align) {
    case TextAlign::TopLeft:
    case TextAlign::Left:
    case TextAlign::BottomLeft: x = _rect.x; break;
    case TextAlign::TopRight:
    case TextAlign::Right:
    case TextAlign::BottomRight: x = _rect.x + _rect.w - w; break;
    default: break;
    }
    // y points up, so the top row sits at the rectangle's upper edge minus the text height.
    // Alignments not listed keep the centred position from above.
    switch (Align) {
    case TextAlign::TopLeft:
    case TextAlign::Top:
    case TextAlign::TopRight: y = _rect.y + _rect.h - h; break;
    case TextAlign::BottomLeft:
    case TextAlign::Bottom:
    case TextAlign::BottomRight: y = _rect.y; break;
    default: break;
    }
    const Rect at{x, y, w, h};
    Color outline = OutlineColor;
    // The outline fades with the label's own alpha as well: an opaque outline at label alpha 0.5
    // under an inherited alpha of 0.5 ends at 0.25.
    outline.a *= alpha * GetColor().a;
    Color fill = GetColor();
    fill.a *= alpha;
    DrawRenderedText(ctx, *_cache, at, world, fill, outline);
}

// --------------------------------------------------------------------------- Button

Button::Button(std::string name) : Image(std::move(name)) {
    CornerRadius = 28;
    SetColor(Color::Hex(0x3BA7E0));
}

// Reuses the existing label when there is one. Insets and bold are set at creation alone, so later
// changes to them outlast further calls.
Label* Button::SetLabel(const std::string& text, float fontSize, Color color) {
    Label* l = GetLabel();
    if (!l) {
        l = Create<Label>(text, fontSize, "Label");
        l->Stretch(16, 8, 16, 8);
        l->Bold = true;
    }
    l->Text = text;
    l->FontSize = fontSize;
    l->SetColor(color);
    return l;
}

// Matches both type and name, so a button can hold other labels without SetLabel overwriting them.
Label* Button::GetLabel() const {
    for (auto& c : Children())
        if (auto* l = dynamic_cast<Label*>(c.get()); l && l->Name() == "Label") return l;
    return nullptr;
}

// Calls the listeners in order and then ClickHandler. Unlike OnClick it does not look at
// Interactable, so code can press a disabled button.
void Button::Press() {
    auto listeners = _listeners;  // a listener may change the list
    for (auto& fn : listeners)
        if (fn) fn();
    if (ClickHandler) ClickHandler();
}

void Button::OnPointerDown(PointerEvent& e) {
    _pressed = true;
    UiNode::OnPointerDown(e);
}
// Also reached when a drag takes over, so the pressed tint goes away without a click.
void Button::OnPointerUp(PointerEvent&) { _pressed = false; }
void Button::OnClick(PointerEvent&) {
    if (Interactable) Press();
}

void Button::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    // Disabled is checked first, so a button disabled while held shows the disabled tint.
    Color c = GetColor() * (!Interactable ? DisabledTint : _pressed ? PressedTint : NormalTint);
    c.a *= alpha;
    DrawWith(ctx, world, c);
}

void SunkenButton::OnPointerDown(PointerEvent& e) {
    Button::OnPointerDown(e);
    // The scale is remembered at the press, so a button whose normal scale is not 1 returns to
    // exactly that.
    _scaleBefore = LocalScale();
    _sunk = true;
    SetLocalScale(_scaleBefore * SUNKEN_SCALE);
}

void SunkenButton::OnPointerUp(PointerEvent& e) {
    Button::OnPointerUp(e);
    // The flag makes an up without a matching down leave the scale alone.
    if (_sunk) SetLocalScale(_scaleBefore);
    _sunk = false;
}

// --------------------------------------------------------------------------- Toggle

Toggle::Toggle(std::string name) : UiNode(std::move(name)) {
    RaycastTarget = true;
    SizeDelta = {160, 80};
}

// Fires the callback on a real change alone, after the state is stored, so a handler that sets the
// same value again ends here.
void Toggle::SetIsOn(bool on, bool notify) {
    if (_on == on) return;
    _on = on;
    if (notify && OnValueChanged) OnValueChanged(_on);
}

void Toggle::OnClick(PointerEvent&) { SetIsOn(!_on); }

void Toggle::Tick(float dt) {
    const float target = _on ? 1.0f : 0.0f;
    const float step = dt * 8;
    // The knob crosses in 1/8 second, and min and max stop it overshooting: from 0.95 a step of
    // 0.128 lands on 1, not 1.078.
    _knob = _knob < target ? std::min(target, _knob + step) : std::max(target, _knob - step);
}

void Toggle::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    auto rr = BuiltinSprites::RoundedRect();
    Color track = LerpColor(OffColor, OnColor, _knob) * GetColor();
    track.a *= alpha * (Interactable ? 1.0f : 0.5f);
    DrawSprite(ctx, *rr, _rect, world, track, (_rect.h / 2) / rr->Border[0]);
    const float pad = _rect.h * 0.1f, d = _rect.h - 2 * pad;
    // For a 160x80 toggle, pad is 8 and d is 64, so the knob's left edge travels from 8 to 88
    // measured from the track's left.
    const float x = Lerp(_rect.x + pad, _rect.x + _rect.w - pad - d, _knob);
    auto circle = BuiltinSprites::Circle();
    DrawSprite(ctx, *circle, {x, _rect.y + pad - d * 0.04f, d, d}, world, Color(0, 0, 0, 0.18f * track.a));
    DrawSprite(ctx, *circle, {x, _rect.y + pad, d, d}, world, Color(1, 1, 1, track.a));
}

// --------------------------------------------------------------------------- Slider

Slider::Slider(std::string name) : UiNode(std::move(name)) {
    RaycastTarget = true;
    SizeDelta = {600, 80};
}

void Slider::SetValue(float v, bool notify) {
    // std::clamp needs its bounds in order, so the limits are sorted first.
    v = std::clamp(v, std::min(MinValue, MaxValue), std::max(MinValue, MaxValue));
    if (WholeNumbers) v = std::nearbyint(v);
    // Compared after rounding, so dragging within one whole step sends no notifications.
    if (v == _value) return;
    _value = v;
    if (notify && OnValueChanged) OnValueChanged(_value);
}

void Slider::SetFromScreen(Vec2 screen) {
    const Vec2 local = ScreenToLocal(screen);
    const float r = _rect.h / 2;
    // The handle's centre travels between points half a height in from each end. On a 600x80
    // slider that is 40 to 560, so a touch 170 from the left gives 130 / 520 = 0.25.
    const float t = Fraction(local.x, _rect.x + r, _rect.x + _rect.w - r);
    SetValue(MinValue + (MaxValue - MinValue) * t);
}

void Slider::OnPointerDown(PointerEvent& e) { SetFromScreen(e.Screen); }
void Slider::OnDrag(PointerEvent& e) { SetFromScreen(e.Screen); }

void Slider::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    auto rr = BuiltinSprites::RoundedRect();
    auto circle = BuiltinSprites::Circle();
    const float r = _rect.h / 2, barH = _rect.h * 0.32f;
    const float t = Fraction(_value, MinValue, MaxValue);
    const Rect bar{_rect.x + r * 0.5f, _rect.y + (_rect.h - barH) / 2, _rect.w - r, barH};
    auto tint = [&](Color c) {
        c = c * GetColor();
        c.a *= alpha * (Interactable ? 1.0f : 0.5f);
        return c;
    };
    DrawSprite(ctx, *rr, bar, world, tint(TrackColor), (barH / 2) / rr->Border[0]);
    // The same mapping as in SetFromScreen, run backwards, which keeps the handle under the
    // finger.
    const float hx = _rect.x + r + (_rect.w - 2 * r) * t;
    // The minimum width leaves room for both rounded ends. At height 80 and t = 0 the distance to
    // the handle is 20, so barH = 25.6 is used.
    const Rect fill{bar.x, bar.y, std::max(barH, hx - bar.x), barH};
    DrawSprite(ctx, *rr, fill, world, tint(FillColor), (barH / 2) / rr->Border[0]);
    DrawSprite(ctx, *circle, {hx - r, _rect.y - r * 0.08f, 2 * r, 2 * r}, world, tint(Color(0, 0, 0, 0.2f)));
    DrawSprite(ctx, *circle, {hx - r, _rect.y, 2 * r, 2 * r}, world, tint(HandleColor));
    DrawSprite(ctx, *circle, {hx - r * 0.45f, _rect.y + r * 0.55f, r * 0.9f, r * 0.9f}, world, tint(FillColor));
}

// --------------------------------------------------------------------------- OptionSelector

OptionSelector::OptionSelector(std::string name) : UiNode(std::move(name)) {
    SizeDelta = {600, 100};
    auto* prev = Create<Button>("Prev");
    // Anchors spanning y from 0 to 1 with a SizeDelta height of 0 make the button as tall as the
    // selector; x is pinned to the left edge.
    prev->AnchorMin = {0, 0};
    prev->AnchorMax = {0, 1};
    prev->Pivot = {0, 0.5f};
    prev->SizeDelta = {100, 0};
    prev->SetLabel("\u25C0", 40);
    prev->AddListener([this] { Step(-1); });
    auto* next = Create<Button>("Next");
    next->AnchorMin = {1, 0};
    next->AnchorMax = {1, 1};
    next->Pivot = {1, 0.5f};
    next->SizeDelta = {100, 0};
    next->SetLabel("\u25B6", 40);
    next->AddListener([this] { Step(1); });
    _label = Create<Label>("", 44, "Value");
    // Clears the 100-unit buttons on both sides with 10 units to spare.
    _label->Stretch(110, 0, 110, 0);
    _label->SetColor(Color::Hex(0x2E3440));
    _label->Wrap = false;
}

// Replaces the list and picks an entry without notifying; value is clamped to the new list.
void OptionSelector::SetOptions(std::vector<std::string> options, int value) {
    _options = std::move(options);
    _value = -1;
    SetValue(value, false);
}

void OptionSelector::SetValue(int v, bool notify) {
    if (_options.empty()) {
        _value = 0;
        _label->Text.clear();
        return;
    }
    v = std::clamp(v, 0, static_cast<int>(_options.size()) - 1);
    const bool changed = v != _value;
    _value = v;
    // Written even when the index stays the same, because the option behind that index may have
    // changed.
    _label->Text = _options[static_cast<std::size_t>(v)];
    if (changed && notify && OnValueChanged) OnValueChanged(_value);
}

void OptionSelector::Step(int delta) {
    if (_options.empty() || !Interactable) return;
    const int n = static_cast<int>(_options.size());
    int v = _value + delta;
    // % keeps the sign of its left side, hence the added n. With 5 options, -1 becomes 4 and 5
    // becomes 0. Without WrapAround, SetValue clamps, so a step past the end changes nothing.
    if (WrapAround) v = ((v % n) + n) % n;
    SetValue(v);
}

// --------------------------------------------------------------------------- TextInput

TextInput::TextInput(std::string name) : Image(std::move(name)) {
    CornerRadius = 20;
    SizeDelta = {600, 110};
    _label = Create<Label>("", 44, "Text");
    // Draw starts the caret from the same left inset of 28, so the two must change together.
    _label->Stretch(28, 6, 28, 6);
    _label->Align = TextAlign::Left;
    _label->Wrap = false;
    _label->SetColor(Color::Hex(0x2E3440));
}

// Focus is stored on the canvas alone, so two inputs on one canvas cannot both hold it.
bool TextInput::IsFocused() const {
    const Canvas* c = GetCanvas();
    return c && c->Focused() == this;
}

void TextInput::SetText(const std::string& t, bool notify) {
    if (t == _text) return;
    _text = t;
    Refresh();
    if (notify && OnValueChanged) OnValueChanged(_text);
}

void TextInput::Insert(const std::string& utf8) {
    // Committed text takes the place of whatever was being composed.
    _composition.clear();
    std::string add;
    for (char32_t cp : DecodeUtf8(utf8)) {
        if (cp < 0x20 || cp == 0x7F) continue;
        // A minus is accepted as the very first character alone; checking add as well covers
        // pasted text, so "-12-3" typed into an empty field becomes "-123".
        if (Content == ContentType::Integer && !((cp >= U'0' && cp <= U'9') || (cp == U'-' && _text.empty() && add.empty())))
            continue;
        if (Content == ContentType::Alphanumeric &&
            !((cp >= U'0' && cp <= U'9') || (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z')))
            continue;
        // The limit counts text already present plus what was accepted so far: with a limit of 5,
        // "defg" added to "abc" yields "abcde". Zero means no limit.
        if (CharacterLimit > 0 && Utf8Length(_text) + Utf8Length(add) >= CharacterLimit) break;
        add += EncodeUtf8({cp});
    }
    // Even when nothing was accepted the label must be redrawn, since it may still show the
    // composition cleared above.
    if (add.empty()) {
        Refresh();
        return;
    }
    SetText(_text + add);
}

void TextInput::Compose(const std::string& utf8) {
    _composition = utf8;
    Refresh();
}

void TextInput::Backspace() {
    if (!_composition.empty()) return;  // the IME edits its own text
    if (_text.empty()) return;
    // Edits a copy, so SetText sees a difference, refreshes and notifies.
    std::string t = _text;
    PopUtf8(t);
    SetText(t);
}

// A focused input reports its end in two passes: the first clears the focus through the canvas,
// which calls back here, and that second, unfocused pass fires OnEndEdit. The callback thus runs
// once per edit.
void TextInput::EndEdit() {
    Canvas* c = GetCanvas();
    const bool wasFocused = c && c->Focused() == this;
    _composition.clear();
    Refresh();
    if (wasFocused) {
        c->Focus(nullptr);
        return;  // Focus(nullptr) calls back here with the focus already gone
    }
    if (OnEndEdit) OnEndEdit(_text);
}

void TextInput::OnClick(PointerEvent&) {
    if (Canvas* c = GetCanvas()) c->Focus(this);
    // Restarts the blink cycle in its visible part, so the caret shows at once.
    _blink = 0;
    Refresh();
}

// One label serves both the text and the placeholder, so the colour is set along with the string
// in both branches.
void TextInput::Refresh() {
    if (_text.empty() && _composition.empty() && !IsFocused()) {
        _label->Text = Placeholder;
        _label->SetColor(Color::Hex(0x2E3440, 0.45f));
    } else {
        _label->Text = _text + _composition;
        _label->SetColor(Color::Hex(0x2E3440));
    }
}

void TextInput::Tick(float dt) {
    _blink += dt;
    const bool showPlaceholder = _text.empty() && _composition.empty() && !IsFocused();
    // Compares what should be shown with what the label holds, which catches focus changes and a
    // new Placeholder that came without a Refresh.
    if (showPlaceholder != (_label->Text == Placeholder && !Placeholder.empty())) Refresh();
}

void TextInput::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    const bool focused = IsFocused();
    if (focused) {  // a focus ring under the box
        auto rr = BuiltinSprites::RoundedRect();
        const Rect ring{_rect.x - 6, _rect.y - 6, _rect.w + 12, _rect.h + 12};
        // The ring is 6 units larger on each side, and so is its radius, which keeps its corners
        // parallel to the box's.
        DrawSprite(ctx, *rr, ring, world, Color::Hex(0x3BA7E0, alpha), (CornerRadius + 6) / rr->Border[0]);
    }
    Image::Draw(ctx, world, alpha);
    // The caret is visible for the first 0.55 of each second.
    if (focused && std::fmod(_blink, 1.0f) < 0.55f) {
        TextStyle st;
        st.PixelSize = std::max(1, static_cast<int>(std::lround(_label->FontSize * ctx.CanvasScale)));
        const float w = Fonts::Measure(_text + _composition, st).x / ctx.CanvasScale;
        // Stops the caret 24 units short of the right edge when the text is longer than the box.
        const float x = std::min(_rect.x + 28 + w + 2, _rect.x + _rect.w - 24);
        FillRect(ctx, {x, _rect.y + _rect.h * 0.2f, 4, _rect.h * 0.6f}, world, Color::Hex(0x3BA7E0, alpha));
    }
}

// --------------------------------------------------------------------------- layouts

std::vector<UiNode*> LayoutGroup::LaidOut() const {
    // Measuring and arranging both go through this filter, so hidden or ignored children leave no
    // gap and the two agree on the count.
    std::vector<UiNode*> out;
    for (auto& c : Children())
        if (UiNode* u = AsUi(c.get()); u && u->ActiveSelf() && !u->IgnoreLayout && !u->IsDestroyed()) out.push_back(u);
    return out;
}

// Makes ComputeLayout size the group from its PreferredSize on axes that are not stretched.
bool LayoutGroup::FitContentAxes() const { return FitContent; }

namespace {
// The share of the free space that goes before the content: 0, 0.5 or 1.
float AlignFactorX(TextAlign a) {
    switch (a) {
    case TextAlign::TopLeft:
    case TextAlign::Left:
    case TextAlign::BottomLeft: return 0;
    case TextAlign::TopRight:
    case TextAlign::Right:
    case TextAlign::BottomRight: return 1;
    default: return 0.5f;
    }
}
float AlignFactorY(TextAlign a) {  // 0 = top
    switch (a) {
    case TextAlign::TopLeft:
    case TextAlign::Top:
    case TextAlign::TopRight: return 0;
    case TextAlign::BottomLeft:
    case TextAlign::Bottom:
    case TextAlign::BottomRight: return 1;
    default: return 0.5f;
    }
}
// Puts a child's rectangle with its top-left corner at (x, -y) from the parent's top-left.
void PlaceTopLeft(UiNode* c, float x, float y, Vec2 size) {
    c->AnchorMin = c->AnchorMax = {0, 1};
    c->SizeDelta = size;
    // Moves from the wanted corner to the pivot. At x 10, y 20, size 100x40 and pivot 0.5 the
    // position is (60, -40), negative because y points up from the parent's top edge.
    c->AnchoredPosition = {x + size.x * c->Pivot.x, -y - size.y * (1 - c->Pivot.y)};
}
}  // namespace

Vec2 HorizontalLayout::PreferredSize() const {
    float w = PaddingLeft + PaddingRight, h = 0;
    auto kids = LaidOut();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Vec2 s = kids[i]->PreferredSize();
        // Spacing goes between children, not before the first: three children 100 wide with
        // spacing 10 and padding 5 on each side need 330.
        w += s.x + (i ? Spacing : 0);
        h = std::max(h, s.y);
    }
    return {w, h + PaddingTop + PaddingBottom};
}

void HorizontalLayout::ArrangeChildren() {
    auto kids = LaidOut();
    const Vec2 content = PreferredSize();
    const float innerH = _rect.h - PaddingTop - PaddingBottom;
    // content already includes both paddings, so the difference is the free space. A row 400 wide
    // with 330 of content, centred, starts at 5 + 35 = 40.
    float x = PaddingLeft + (_rect.w - content.x) * AlignFactorX(ChildAlignment);
    for (UiNode* c : kids) {
        Vec2 s = c->PreferredSize();
        if (ControlChildHeight) s.y = innerH;
        const float y = PaddingTop + (innerH - s.y) * AlignFactorY(ChildAlignment);
        PlaceTopLeft(c, x, y, s);
        x += s.x + Spacing;
    }
}

Vec2 VerticalLayout::PreferredSize() const {
    float w = 0, h = PaddingTop + PaddingBottom;
    auto kids = LaidOut();
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const Vec2 s = kids[i]->PreferredSize();
        h += s.y + (i ? Spacing : 0);
        w = std::max(w, s.x);
    }
    return {w + PaddingLeft + PaddingRight, h};
}

// The horizontal arrangement with the axes exchanged: y runs down from the top, and
// ControlChildWidth overrides the preferred width with the inner one.
void VerticalLayout::ArrangeChildren() {
    auto kids = LaidOut();
    const Vec2 content = PreferredSize();
    const float innerW = _rect.w - PaddingLeft - PaddingRight;
    float y = PaddingTop + (_rect.h - content.y) * AlignFactorY(ChildAlignment);
    for (UiNode* c : kids) {
        Vec2 s = c->PreferredSize();
        if (ControlChildWidth) s.x = innerW;
        const float x = PaddingLeft + (innerW - s.x) * AlignFactorX(ChildAlignment);
        PlaceTopLeft(c, x, y, s);
        y += s.y + Spacing;
    }
}

int GridLayout::ColumnCount() const {
    if (Columns > 0) return Columns;
    const float inner = _rect.w - PaddingLeft - PaddingRight;
    // n cells have n - 1 gaps, so one spacing is added to the inner width to make each cell count
    // as cell plus gap: (320 + 10) / (100 + 10) = 3 columns. At least one column remains in a grid
    // that is too narrow.
    return std::max(1, static_cast<int>((inner + CellSpacing.x) / (CellSize.x + CellSpacing.x)));
}

Vec2 GridLayout::PreferredSize() const {
    const int n = static_cast<int>(LaidOut().size());
    // Columns are capped at the number of children, so two children in a five-column grid ask for
    // two columns of width.
    const int cols = std::max(1, std::min(ColumnCount(), std::max(1, n)));
    // Rounds up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows. No children give 0 rows.
    const int rows = (n + cols - 1) / cols;
    return {PaddingLeft + PaddingRight + static_cast<float>(cols) * CellSize.x + static_cast<float>(cols - 1) * CellSpacing.x,
            PaddingTop + PaddingBottom + static_cast<float>(rows) * CellSize.y +
                static_cast<float>(std::max(0, rows - 1)) * CellSpacing.y};
}

void GridLayout::ArrangeChildren() {
    auto kids = LaidOut();
    const int cols = ColumnCount();
    // Aligns the full set of columns as one block, so a short last row stays in line with the rows
    // above.
    const float usedW = static_cast<float>(cols) * CellSize.x + static_cast<float>(cols - 1) * CellSpacing.x;
    const float x0 = PaddingLeft + (_rect.w - PaddingLeft - PaddingRight - usedW) * AlignFactorX(ChildAlignment);
    for (std::size_t i = 0; i < kids.size(); ++i) {
        const int col = static_cast<int>(i) % cols, row = static_cast<int>(i) / cols;
        PlaceTopLeft(kids[i], x0 + static_cast<float>(col) * (CellSize.x + CellSpacing.x),
                     PaddingTop + static_cast<float>(row) * (CellSize.y + CellSpacing.y), CellSize);
    }
}

// --------------------------------------------------------------------------- ScrollView

ScrollView::ScrollView(std::string name) : UiNode(std::move(name)) {
    RaycastTarget = true;
    SizeDelta = {800, 800};
    _viewport = Create<UiNode>("Viewport");
    _viewport->Stretch();
    _viewport->ClipChildren = true;
    // Lets a press in the gaps between items hit something inside the view and bubble up from
    // there.
    _viewport->RaycastTarget = true;
    auto* content = _viewport->Create<VerticalLayout>("Content");
    // Hangs the content from the viewport's top edge at full width. With the pivot at the top
    // left, a positive AnchoredPosition.y is the distance scrolled down, and FitContent affects
    // the height alone because x is stretched.
    content->AnchorMin = {0, 1};
    content->AnchorMax = {1, 1};
    content->Pivot = {0, 1};
    content->SizeDelta = {0, 0};
    content->FitContent = true;
    content->ControlChildWidth = true;
    _content = content;
}

// How far the content can travel on each axis, zero when it fits. It reads laid-out rectangles, so
// newly added children count after the next layout.
Vec2 ScrollView::Range() const {
    const Rect v = _viewport->LocalRect(), c = _content->LocalRect();
    return {std::max(0.0f, c.w - v.w), std::max(0.0f, c.h - v.h)};
}

// Showing lower content moves it up (positive y), showing content further right moves it left
// (negative x). A range of 500 allows y from 0 to 500 and x from -500 to 0. A locked axis is put
// back to 0.
void ScrollView::Clamp() {
    const Vec2 r = Range();
    Vec2& p = _content->AnchoredPosition;
    p.x = Horizontal ? std::clamp(p.x, -r.x, 0.0f) : 0;
    p.y = Vertical ? std::clamp(p.y, 0.0f, r.y) : 0;
}

// 0 is the top or left end and 1 the far end. Content that fits reports 0 rather than dividing by
// zero.
Vec2 ScrollView::NormalizedPosition() const {
    const Vec2 r = Range();
    const Vec2 p = _content->AnchoredPosition;
    return {r.x > 0 ? -p.x / r.x : 0, r.y > 0 ? p.y / r.y : 0};
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
    const Vec2 r = Range();
    _content->AnchoredPosition = {-Clamp01(n.x) * r.x, Clamp01(n.y) * r.y};
    _velocity = {};
}

// Touching a list that is still gliding stops it.
void ScrollView::OnPointerDown(PointerEvent&) { _velocity = {}; }

void ScrollView::OnBeginDrag(PointerEvent&) {
    _dragging = true;
    _velocity = {};
}

void ScrollView::OnDrag(PointerEvent& e) {
    const Canvas* c = GetCanvas();
    const float k = c ? c->Scale() : 1;
    // Pointer deltas are screen pixels while positions are canvas units, so dividing by the scale
    // keeps the content under the finger.
    const Vec2 d{Horizontal ? e.Delta.x / k : 0, Vertical ? e.Delta.y / k : 0};
    _content->AnchoredPosition += d;
    Clamp();
    // Averages the old speed with the new one, counting 60 events a second. Steady moves of 10
    // units give 300, 450, 525 and so on towards 600.
    _velocity = _velocity * 0.5f + d * (0.5f * 60.0f);  // per second, smoothed
}

void ScrollView::OnEndDrag(PointerEvent&) { _dragging = false; }

void ScrollView::OnScroll(float steps) {
    // Positive steps move back towards the top. The wheel drives x when vertical scrolling is off.
    if (Vertical) _content->AnchoredPosition.y -= steps * WheelStep;
    else _content->AnchoredPosition.x += steps * WheelStep;
    _velocity = {};
    Clamp();
}

void ScrollView::Tick(float dt) {
    if (_dragging || (_velocity.x == 0 && _velocity.y == 0)) {
        // Clamps even at rest, because the content may have shrunk or the viewport grown since the
        // last tick.
        Clamp();
        return;
    }
    _content->AnchoredPosition += _velocity * dt;
    // Deceleration is the share of speed left after one second, so the glide does not depend on
    // frame rate: at 0.25, half a second leaves 0.5 however many ticks it took.
    _velocity = _velocity * static_cast<float>(std::pow(static_cast<double>(Deceleration), static_cast<double>(dt)));
    // Exponential decay would creep on for a long time, so speeds under 5 units a second are cut
    // to zero.
    if (_velocity.Length() < 5) _velocity = {};
    Clamp();
}

}  // namespace hex
