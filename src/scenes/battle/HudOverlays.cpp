/*
 * Drives the short-lived texts, the speech bubble and the counting numbers over the battle, and
 * makes parts of a text clickable. Floating texts set up one tween sequence on their node, which
 * destroys that node when it ends; the bubble is kept and merely switched on and off. Running
 * tweens are found again by their target, so code that restarts an effect kills by that same
 * target first. In the clickable text, parsing yields character spans, layout turns each span into
 * a box with the same index, and clicks are tested against those boxes.
 */
#include "scenes/battle/HudOverlays.h"

#include <algorithm>
#include <cstdlib>

#include "base/Log.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Text.h"
#include "engine/Tween.h"

namespace hex {

// ------------------------------------------------------------------ HudFloatingCtrl

RandomX& HudFloatingCtrl::Rand() {
    // One generator, made on the first call. Because it is handed out by reference, reseeding it
    // changes the delays that later PlayJump calls draw.
    static RandomX rand;
    return rand;
}

// The move takes 0 to 0.6 s and the fade 0.4 to 0.9 s, so they overlap and the node is destroyed
// after 0.9 s.
void HudFloatingCtrl::Play(Vec3 start, const std::string& text, Color color, float size) {
    Node* self = GetNode();
    Label->Text = text;
    Label->SetColor(color);
    Label->FontSize = size;
    self->SetWorldPosition(start);
    self->SetLocalScale(WORLD_SCALE);
    auto seq = Tweens::NewSequence();
    seq->SetTarget(self);
    seq->Insert(0, Tweens::Move(self, start + END_OFFSET, MOVE_DURATION)->SetEase(Ease::OutExpo).shared_from_this());
    seq->Insert(FADE_DELAY, Tweens::Fade(Label, 0, FADE_DURATION)->SetEase(Ease::Linear).shared_from_this());
    seq->OnComplete([self] { self->Destroy(); });
}

void HudFloatingCtrl::Rise(Vec3 start, const std::string& text) {
    Node* self = GetNode();
    // The earlier sequence has to go first: its end would destroy the node in the middle of the
    // new rise. The position is left alone on purpose of the move below, which starts from the
    // current place, while the alpha is put back to 1.
    Tweens::Kill(self);
    Tweens::Kill(Label);
    Label->Text = text;
    Label->SetColor(Label->GetColor().WithAlpha(1));
    auto seq = Tweens::NewSequence();
    seq->SetTarget(self);
    seq->Insert(0, Tweens::Move(self, start + END_OFFSET, MOVE_DURATION)->SetEase(Ease::OutExpo).shared_from_this());
    seq->Insert(FADE_DELAY, Tweens::Fade(Label, 0, FADE_DURATION)->SetEase(Ease::Linear).shared_from_this());
    seq->OnComplete([self] { self->Destroy(); });
}

// Both numeric flights run through here. With a delay of 0.25 the label is hidden until 0.25 s,
// climbs 3 units above `start` by 0.75 s and reaches `end` at 1.25 s.
void HudFloatingCtrl::Travel(Vec3 start, Vec3 end, const std::string& text, Color color, float delay) {
    Node* self = GetNode();
    Label->Text = text;
    Label->SetColor(color);
    Label->FontSize = NUMBER_SIZE;
    self->SetWorldPosition(start);
    self->SetLocalScale(WORLD_SCALE);
    auto seq = Tweens::NewSequence();
    seq->SetTarget(self);
    if (delay > 0) {
        Label->SetActive(false);
        seq->AppendInterval(delay);
        seq->AppendCallback([label = Label] { label->SetActive(true); });
    }
    const float half = 0.5f;
    seq->Append(Tweens::Move(self, start + END_OFFSET * 1.5f, half)->SetEase(Ease::OutExpo).shared_from_this());
    const float second = delay + half;
    seq->Append(Tweens::Move(self, end, half)->SetEase(Ease::InCirc).shared_from_this());
    // Inserted at an absolute time, so the delay must be part of it: for a delay of 0.25 the fade
    // runs from 1.05 to 1.25 s and ends at half alpha just as the text arrives.
    seq->Insert(second + 0.3f, Tweens::Fade(Label, 0.5f, 0.2f)->SetEase(Ease::Linear).shared_from_this());
    seq->OnComplete([self] { self->Destroy(); });
}

void HudFloatingCtrl::Play(Vec3 start, Vec3 end, const std::string& text, Color color) {
    Travel(start, end, text, color, 0);
}

void HudFloatingCtrl::PlayJump(Vec3 start, Vec3 end, const std::string& text, Color color) {
    // Whole thousandths of a second, up to about one second, so texts started together do not fly
    // as one.
    const float delay = static_cast<float>(Rand().Range(0, 1000)) / 1000.0f;
    Travel(start, end, text, color, delay);
}

// ------------------------------------------------------------------ HudBubbleCtrl

void HudBubbleCtrl::Show(Vec2 position, const std::string& text) {
    Node* self = GetNode();
    self->SetWorldPosition(Vec3{position.x, position.y, 0});
    Tips->Text = text;
    if (Back != nullptr && Back->Picture) {
        // The back grows with the text (label units are pixels of the 1/100 scale).
        TextStyle style;
        style.PixelSize = static_cast<int>(Tips->FontSize);
        style.Bold = Tips->Bold;
        // Without fonts the width is estimated at 0.6 of the font size per byte of text.
        const Vec2 size = Fonts::Ready() ? Fonts::Measure(text, style) : Vec2{Tips->FontSize * 0.6f * static_cast<float>(text.size()), Tips->FontSize};
        const Vec2 sprite = Back->Picture->WorldSize();
        // Leaves 24 units at each side and 16 above and below. A text 352 wide on a sprite 4 wide
        // gives (352 + 48) / 4 = 100.
        Back->SetLocalScale(Vec2{(size.x + 48) / sprite.x, (size.y + 32) / sprite.y});
    }
    // A bubble shown again while it is still popping up starts over from the tiny scale, with no
    // older scale tween pulling against it.
    Tweens::Kill(self);
    self->SetActive(true);
    self->SetLocalScale(Vec2{0.001f, 0.001f});
    Tweens::Scale(self, Vec2{0.01f, 0.01f}, 0.2f)->SetEase(Ease::OutBack);
    AudioManager::Instance().LoadSound(AssetName::UI_Bubble);
}

void HudBubbleCtrl::Hide() {
    Tweens::Kill(GetNode());
    GetNode()->SetActive(false);
}

// ------------------------------------------------------------------ NumberAnimator

void NumberAnimator::SetValue(int value) { Number->Text = std::to_string(value); }

// The whole label must be a number: an empty text, or one like "12a", counts as 0.
int NumberAnimator::CurrentNumber() const {
    const std::string& s = Number->Text;
    if (s.empty()) return 0;
    char* end = nullptr;
    const long v = std::strtol(s.c_str(), &end, 10);
    if (end == s.c_str() || *end != '\0') return 0;
    return static_cast<int>(v);
}

void NumberAnimator::SetTween(int fromValue, int toValue, float duration, std::function<void()> onComplete) {
    Label* label = Number;
    // The count is tied to this animator and the shake to Shaker, so each can be stopped without
    // touching the other.
    Tweens::Kill(this);
    Tweens::Number(static_cast<float>(fromValue), static_cast<float>(toValue), duration,
                   [label](float v) { label->Text = std::to_string(static_cast<int>(std::lround(v))); })
        ->SetEase(Ease::Linear)
        .SetTarget(this)
        .OnComplete([label, toValue, done = std::move(onComplete)] {
            // The count runs in floats, which cannot hold every int above 16777216, so the last
            // text is written from the integer itself.
            label->Text = std::to_string(toValue);
            if (done) done();
        });
    if (Shaker != nullptr) {
        // A count that starts before the last one ended must not shake from a shaken place.
        Tweens::Kill(Shaker, true);
        Tweens::ShakePosition(Shaker, duration, Vec2{0, 32}, 10, 0, true);
    }
}

// ------------------------------------------------------------------ InfoText

void InfoText::Box::Add(Vec2 p) {
    // A fresh box has its limits inside out, so the first point sets both corners; a box without
    // points contains nothing.
    Min = {std::min(Min.x, p.x), std::min(Min.y, p.y)};
    Max = {std::max(Max.x, p.x), std::max(Max.y, p.y)};
}

// "See [Map]" shows "See Map" with the span (4, 7). Unpaired brackets are dropped without a span,
// and "[]" still gives an empty one, which keeps later spans in step with their links.
void InfoText::SetMarkedText(const std::string& marked) {
    std::string shown;
    _spans.clear();
    int open = -1;
    int position = 0;  // characters, not bytes
    for (std::size_t i = 0; i < marked.size(); ++i) {
        const char ch = marked[i];
        if (ch == '[') {
            open = position;
            continue;
        }
        if (ch == ']') {
            if (open >= 0) _spans.emplace_back(open, position);
            open = -1;
            continue;
        }
        shown.push_back(ch);
        // UTF-8 continuation bytes start with the bits 10 and are not counted, so "é" takes two
        // bytes but moves the position by one.
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80) ++position;
    }
    Text = shown;
    RebuildBounds();
}

void InfoText::RebuildBounds() {
    // There is one box per span even when nothing can be measured, so indices stay valid. The
    // boxes depend on the rectangle, font size and alignment, so a change to these needs another
    // call.
    bounds.assign(_spans.size(), Box{});
    if (!Fonts::Ready() || _spans.empty()) return;
    TextStyle style;
    style.PixelSize = std::max(1, static_cast<int>(FontSize));
    style.Bold = Bold;
    const std::vector<char32_t> chars = DecodeUtf8(Text);
    // Lines of the shown text, each laid out like the label lays it out.
    std::vector<std::pair<int, int>> lines;
    int begin = 0;
    // Running one step past the end closes the last line: "ab\ncd" gives (0, 2) and (3, 5), and
    // the break belongs to neither.
    for (int i = 0; i <= static_cast<int>(chars.size()); ++i) {
        if (i == static_cast<int>(chars.size()) || chars[static_cast<std::size_t>(i)] == U'\n') {
            lines.emplace_back(begin, i);
            begin = i + 1;
        }
    }
    const float lineHeight = Fonts::Measure("Ag", style).y * LineSpacing;
    const float blockHeight = lineHeight * static_cast<float>(lines.size());
    const Rect r = _rect;
    auto measure = [&](int from, int to) {
        if (to <= from) return 0.0f;
        return Fonts::Measure(EncodeUtf8({chars.begin() + from, chars.begin() + to}), style).x;
    };
    for (std::size_t line = 0; line < lines.size(); ++line) {
        const auto [a, b] = lines[line];
        const float width = measure(a, b);
        float x0 = r.x + (r.w - width) / 2;
        if (Align == TextAlign::TopLeft || Align == TextAlign::Left || Align == TextAlign::BottomLeft) x0 = r.x;
        if (Align == TextAlign::TopRight || Align == TextAlign::Right || Align == TextAlign::BottomRight)
            x0 = r.x + r.w - width;
        // Y points up. In a rectangle from -50 to 50, a block 80 high starts at -50 + (100 + 80) /
        // 2 = 40, leaving 10 above and below.
        float top = r.y + (r.h + blockHeight) / 2;
        if (Align == TextAlign::TopLeft || Align == TextAlign::Top || Align == TextAlign::TopRight) top = r.y + r.h;
        if (Align == TextAlign::BottomLeft || Align == TextAlign::Bottom || Align == TextAlign::BottomRight)
            top = r.y + blockHeight;
        const float y1 = top - lineHeight * static_cast<float>(line), y0 = y1 - lineHeight;
        for (std::size_t s = 0; s < _spans.size(); ++s) {
            // Cuts the span to this line. The span (1, 4) in "ab\ncd" gives 1 to 2 and then 3 to
            // 4, and both parts widen the same box.
            const int from = std::max(_spans[s].first, a), to = std::min(_spans[s].second, b);
            if (from >= to) continue;
            bounds[s].Add({x0 + measure(a, from), y0});
            bounds[s].Add({x0 + measure(a, to), y1});
        }
    }
}

int InfoText::LinkAt(Vec2 local) const {
    for (std::size_t i = 0; i < bounds.size(); ++i)
        if (bounds[i].StrictlyContains(local)) return static_cast<int>(i);
    return -1;
}

void InfoText::OnClick(PointerEvent& e) {
    const Vec2 local = ScreenToLocal(e.Screen);
    // Spans beyond the list of links are ignored. Unlike LinkAt, which returns the first hit, this
    // logs each box that holds the point.
    for (std::size_t i = 0; i < bounds.size() && i < links.size(); ++i)
        if (bounds[i].StrictlyContains(local)) Log::Info(links[i]);
}

// ------------------------------------------------------------------ helpers

namespace GameHelper {

void ShakerTips(Label* tips, const std::string& text, float from, float to, UiNode* shaker) {
    // A notice still on screen wins and the new one is dropped, shake included. The move's end
    // hides the label after 0.8 s, which lets the next notice in.
    if (tips->ActiveSelf()) return;
    tips->Text = text;
    tips->AnchoredPosition = {0, from};
    tips->SetColor(Color::White());
    tips->SetActive(true);
    Tweens::Kill(tips);
    Tweens::AnchorMove(tips, Vec2{0, to}, 0.8f)->SetEase(Ease::OutCubic).OnComplete([tips] { tips->SetActive(false); });
    Tweens::Fade(tips, 0, 0.2f)->SetDelay(0.6f).SetEase(Ease::Linear);
    if (shaker != nullptr) Tweens::ShakePosition(shaker, 0.75f, Vec2{64, 0}, 10, 0, true);
}

Vec2 ScreenPointToLocalPointInCanvas(const UiNode* canvasTransform, Vec2 screenPoint) {
    return canvasTransform->ScreenToLocal(screenPoint);
}

// The result depends on the parent alone; the canvas argument is not used.
Vec2 ScreenPointToLocalPointInCanvas(const UiNode* /*canvasTransform*/, const UiNode* parentTransform, Vec2 screenPoint) {
    return parentTransform->ScreenToLocal(screenPoint);
}

bool RectangleContainsScreenPoint(const UiNode* rect, Vec2 screenPoint) { return rect->ContainsScreenPoint(screenPoint); }

}  // namespace GameHelper
}  // namespace hex
