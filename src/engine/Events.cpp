/*
 * Turns each SDL event into calls on Touch or Keys and, when there is a canvas, on its widgets.
 * Mouse and fingers end in the same press, move and release calls, told apart by a number: 0 for
 * the mouse, from 1 up for fingers. Positions are flipped first, since SDL measures y down from
 * the top and the game up from the bottom. Touch hears of a pointer before the canvas does. The
 * finger table lives on between calls, so a finger keeps its number until it is released.
 */
#include "engine/Events.h"

#include <map>

#include "engine/Touch.h"
#include "engine/Ui.h"

namespace hex {
namespace {

// Keys outside this table become Unknown, which DispatchEvent keeps out of Keys.
Key KeyOf(SDL_Keycode k) {
    switch (k) {
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_AC_BACK: return Key::Back;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_SPACE: return Key::Space;
    case SDLK_TAB: return Key::Tab;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_p: return Key::P;
    case SDLK_F1: return Key::F1;
    case SDLK_F12: return Key::F12;
    default: return Key::Unknown;
    }
}

// SDL finger ids are long numbers; the game counts fingers from 1 (0 is the mouse).
int FingerIndex(SDL_FingerID id, bool release) {
    static std::map<SDL_FingerID, int> ids;
    static int next = 1;
    auto it = ids.find(id);
    if (it == ids.end()) {
        // A release of a finger not in the table has nothing to end: -1 makes DispatchEvent drop
        // it.
        if (release) return -1;
        it = ids.emplace(id, next++).first;
        if (next > 1000) next = 1;
    }
    const int index = it->second;
    if (release) ids.erase(it);
    return index;
}

}  // namespace

void DispatchEvent(const SDL_Event& e, Vec2 screen, Canvas* canvas) {
    auto flip = [&](float x, float y) { return Vec2{x, screen.y - y}; };
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEMOTION: {
        // SDL_Event is a union, so the event type decides which member holds the mouse id.
        if (e.type == SDL_MOUSEMOTION ? e.motion.which == SDL_TOUCH_MOUSEID : e.button.which == SDL_TOUCH_MOUSEID)
            break;  // SDL's copy of a touch: the finger event already counts
        if (e.type != SDL_MOUSEMOTION && e.button.button != SDL_BUTTON_LEFT) break;
        const Vec2 p = e.type == SDL_MOUSEMOTION ? flip(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y))
                                                  : flip(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
        if (e.type == SDL_MOUSEBUTTONDOWN) {
            Touch::Press(0, p);
            if (canvas) canvas->PointerDown(0, p);
        } else if (e.type == SDL_MOUSEBUTTONUP) {
            Touch::Release(0, p);
            if (canvas) canvas->PointerUp(0, p);
        } else if (e.motion.state & SDL_BUTTON_LMASK) {
            Touch::Move(0, p);
            if (canvas) canvas->PointerMove(0, p);
        }
        break;
    }
    case SDL_MOUSEWHEEL: {
        if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
        // preciseY holds fractions of a step from smooth wheels; the whole-step y serves when it
        // is 0.
        const float steps = e.wheel.preciseY != 0 ? e.wheel.preciseY : static_cast<float>(e.wheel.y);
        int mx = 0, my = 0;
        SDL_GetMouseState(&mx, &my);
        const Vec2 at = flip(static_cast<float>(mx), static_cast<float>(my));
        Touch::Wheel(steps, at);
        if (canvas) canvas->Scroll(at, steps);
        break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions come as 0..1 of the window: on 1280 x 720, (0.25, 0.25) is 320 across
        // and 540 up.
        const Vec2 p = flip(e.tfinger.x * screen.x, e.tfinger.y * screen.y);
        const int id = FingerIndex(e.tfinger.fingerId, e.type == SDL_FINGERUP);
        if (id < 0) break;
        if (e.type == SDL_FINGERDOWN) {
            Touch::Press(id, p);
            if (canvas) canvas->PointerDown(id, p);
        } else if (e.type == SDL_FINGERUP) {
            Touch::Release(id, p);
            if (canvas) canvas->PointerUp(id, p);
        } else {
            Touch::Move(id, p);
            if (canvas) canvas->PointerMove(id, p);
        }
        break;
    }
    case SDL_KEYDOWN: {
        const Key k = KeyOf(e.key.keysym.sym);
        // Auto-repeat is kept from Keys, yet the Backspace below still sees it, so holding the key
        // goes on deleting in the focused field.
        if (k != Key::Unknown && !e.key.repeat) Keys::Press(k);
        if (canvas && canvas->Focused()) {
            if (k == Key::Backspace) canvas->KeyBackspace();
            if (k == Key::Return) canvas->KeyReturn();
        }
        break;
    }
    case SDL_KEYUP: {
        const Key k = KeyOf(e.key.keysym.sym);
        if (k != Key::Unknown) Keys::Release(k);
        break;
    }
    case SDL_TEXTINPUT:
        if (canvas) canvas->TextTyped(e.text.text);
        break;
    case SDL_TEXTEDITING:
        if (canvas) canvas->TextComposing(e.edit.text);
        break;
    default: break;
    }
}

}  // namespace hex
