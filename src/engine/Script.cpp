/*
 * Turns a text script into a time-sorted list of input steps and plays it into the app. Parse
 * expands a line into one or more steps, so that a drag becomes a press, some moves and a release,
 * and it gives up at the first bad line. Attach hooks two app callbacks: the one before a frame
 * injects the steps that are due, and the one after drawing takes the requested shots and ends the
 * run. Playback follows Time::RealTime, not the game clock.
 */
#include "engine/Script.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include "base/Log.h"
#include "engine/App.h"
#include "engine/Time.h"
#include "engine/Touch.h"

namespace hex {
namespace {

// Approximate seconds between the moves made for a drag or pinch, and the pause before their
// release.
constexpr double MOVE_STEP = 1.0 / 30;

// Reads a bare word, or a quoted text in which \n is a line break and a backslash keeps another
// character as it is. False when nothing is left or the closing quote is absent; an empty quoted
// text counts as read.
bool ReadQuoted(std::istringstream& in, std::string& out) {
    in >> std::ws;
    if (in.peek() != '"') return static_cast<bool>(in >> out);
    in.get();
    out.clear();
    char c;
    while (in.get(c)) {
        if (c == '\\' && in.get(c)) {
            out += c == 'n' ? '\n' : c;
            continue;
        }
        if (c == '"') return true;
        out += c;
    }
    return false;
}

// Parse uses this to reject names and Inject uses it again to fill the event. SDL answers
// SDLK_UNKNOWN for a name it does not know.
SDL_Keycode KeyCodeOf(const std::string& name) {
    if (name == "back") return SDLK_AC_BACK;
    if (name == "escape") return SDLK_ESCAPE;
    if (name == "return" || name == "enter") return SDLK_RETURN;
    if (name == "backspace") return SDLK_BACKSPACE;
    return SDL_GetKeyFromName(name.c_str());
}

}  // namespace

// error may be null. Whatever follows a command's arguments on its line is ignored.
std::optional<Script> Script::Parse(const std::string& text, std::string* error) {
    Script s;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    double previous = 0;
    auto fail = [&](const std::string& why) -> std::optional<Script> {
        if (error) *error = "line " + std::to_string(number) + ": " + why;
        return std::nullopt;
    };
    while (std::getline(lines, line)) {
        ++number;
        // A # with a quote before it stays, so text "a#b" keeps its whole argument. A remark after
        // the closing quote then stays in the line too, but is not read.
        if (auto hash = line.find('#'); hash != std::string::npos && line.find('"') > hash) line.erase(hash);
        std::istringstream in(line);
        std::string timeText, cmd;
        if (!(in >> timeText)) continue;
        if (!(in >> cmd)) return fail("a time needs a command");
        double at = 0;
        try {
            // A + counts from the start of the previous command, not its end: after a 2 second
            // drag at 1, a line at +0.5 runs at 1.5, during the drag.
            at = timeText[0] == '+' ? previous + std::stod(timeText.substr(1)) : std::stod(timeText);
        } catch (const std::exception&) {
            return fail("bad time '" + timeText + "'");
        }
        // std::stod accepts nan and inf as well; a nan would break the ordering that the sort
        // relies on.
        if (!std::isfinite(at) || at < 0) return fail("bad time '" + timeText + "'");
        previous = at;
        auto add = [&](Step st) {
            st.Line = number;
            s._steps.push_back(st);
        };
        auto nums = [&](int count, float* out) {
            for (int i = 0; i < count; ++i)
                if (!(in >> out[i]) || !std::isfinite(out[i])) return false;
            return true;
        };
        float v[5] = {};
        if (cmd == "tap" || cmd == "hold") {
            const int n = cmd == "tap" ? 2 : 3;
            if (!nums(n, v)) return fail(cmd + " needs " + std::to_string(n) + " numbers");
            // A negative hold counts as 0. Press and release then share one time, and the stable
            // sort keeps them in order.
            const double len = cmd == "tap" ? 0.05 : std::max(0.0f, v[2]);
            add({at, Step::Down, v[0], v[1], 0, 0, {}, 0});
            add({at + len, Step::Up, v[0], v[1], 0, 0, {}, 0});
        } else if (cmd == "down" || cmd == "move" || cmd == "up") {
            if (!nums(2, v)) return fail(cmd + " needs x and y");
            // Stays 0 when the line gives no finger; a given one is limited to 0..9 below.
            int finger = 0;
            in >> finger;
            const auto k = cmd == "down" ? Step::Down : cmd == "move" ? Step::Move : Step::Up;
            add({at, k, v[0], v[1], 0, std::clamp(finger, 0, 9), {}, 0});
        } else if (cmd == "drag") {
            if (!nums(5, v)) return fail("drag needs x1 y1 x2 y2 seconds");
            const double len = std::max(0.0f, v[4]);
            add({at, Step::Down, v[0], v[1], 0, 0, {}, 0});
            // A drag of 0.25 seconds holds 7.5 steps, which gives 7 moves, the last one at the end
            // point. A zero length still gets one move.
            const int moves = std::max(1, static_cast<int>(len / MOVE_STEP));
            for (int i = 1; i <= moves; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(moves);
                add({at + len * t, Step::Move, Lerp(v[0], v[2], t), Lerp(v[1], v[3], t), 0, 0, {}, 0});
            }
            // Released one step after the last move, when the pointer already rests on the end
            // point.
            add({at + len + MOVE_STEP, Step::Up, v[2], v[3], 0, 0, {}, 0});
        } else if (cmd == "pinch") {
            if (!nums(5, v)) return fail("pinch needs cx cy from to seconds");
            const double len = std::max(0.0f, v[4]);
            // The fingers lie on a horizontal line around the centre. They are 1 and 2 because
            // Inject sends finger 0 as the mouse. With cx 400 and a spread from 100 to 300 they go
            // from 350 and 450 to 250 and 550.
            add({at, Step::Down, v[0] - v[2] / 2, v[1], 0, 1, {}, 0});
            add({at, Step::Down, v[0] + v[2] / 2, v[1], 0, 2, {}, 0});
            const int moves = std::max(1, static_cast<int>(len / MOVE_STEP));
            for (int i = 1; i <= moves; ++i) {
                const float t = static_cast<float>(i) / static_cast<float>(moves);
                const float spread = Lerp(v[2], v[3], t);
                add({at + len * t, Step::Move, v[0] - spread / 2, v[1], 0, 1, {}, 0});
                add({at + len * t, Step::Move, v[0] + spread / 2, v[1], 0, 2, {}, 0});
            }
            add({at + len + MOVE_STEP, Step::Up, v[0] - v[3] / 2, v[1], 0, 1, {}, 0});
            add({at + len + MOVE_STEP, Step::Up, v[0] + v[3] / 2, v[1], 0, 2, {}, 0});
        } else if (cmd == "wheel") {
            if (!nums(3, v)) return fail("wheel needs x y steps");
            add({at, Step::Wheel, v[0], v[1], v[2], 0, {}, 0});
        } else if (cmd == "key" || cmd == "text" || cmd == "compose" || cmd == "shot") {
            std::string arg;
            if (!ReadQuoted(in, arg)) return fail(cmd + " needs an argument");
            // Joining a name that starts with / to the shot folder would replace the folder. Two
            // dots are refused anywhere, even in a..b.png.
            if (cmd == "shot" && (arg.find("..") != std::string::npos || arg.empty() || arg[0] == '/'))
                return fail("a shot is a file name inside the shot folder");
            // Checked while parsing, so that the error can name the line.
            if (cmd == "key" && KeyCodeOf(arg) == SDLK_UNKNOWN) return fail("unknown key '" + arg + "'");
            const auto k = cmd == "key" ? Step::Key : cmd == "text" ? Step::Text : cmd == "compose" ? Step::Compose : Step::Shot;
            add({at, k, 0, 0, 0, 0, arg, 0});
        } else if (cmd == "timescale") {
            if (!nums(1, v) || v[0] < 0) return fail("timescale needs a factor >= 0");
            add({at, Step::TimeScale, 0, 0, v[0], 0, {}, 0});
        } else if (cmd == "quit") {
            add({at, Step::Quit, 0, 0, 0, 0, {}, 0});
        } else {
            return fail("unknown command '" + cmd + "'");
        }
    }
    // Steps are not created in time order: a 2 second hold at 1 releases at 3, after a tap that
    // the next line puts at 2. Steps with equal times keep the order of the script.
    std::stable_sort(s._steps.begin(), s._steps.end(), [](const Step& a, const Step& b) { return a.At < b.At; });
    return s;
}

// An empty file gives a script without steps; once attached, it quits after the first drawn frame.
std::optional<Script> Script::Load(const std::filesystem::path& file, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot read " + file.string();
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

void Script::Inject(App& app, const Step& s) {
    SDL_Event e{};
    const float w = static_cast<float>(app.ScreenWidth()), h = static_cast<float>(app.ScreenHeight());
    switch (s.K) {
    case Step::Down:
    case Step::Move:
    case Step::Up:
        // Finger 0 plays as the left mouse button, the others as touches.
        if (s.Finger == 0) {
            if (s.K == Step::Move) {
                e.type = SDL_MOUSEMOTION;
                e.motion.x = static_cast<int>(s.X);
                e.motion.y = static_cast<int>(s.Y);
                // A move is sent with the button held, whether or not a down step came before it.
                e.motion.state = SDL_BUTTON_LMASK;
                e.motion.which = 0;
            } else {
                e.type = s.K == Step::Down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
                e.button.button = SDL_BUTTON_LEFT;
                e.button.x = static_cast<int>(s.X);
                e.button.y = static_cast<int>(s.Y);
                e.button.which = 0;
            }
        } else {
            e.type = s.K == Step::Down ? SDL_FINGERDOWN : s.K == Step::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
            e.tfinger.touchId = 1;
            e.tfinger.fingerId = s.Finger;
            // SDL gives touch positions as fractions of the window: x 400 at width 800 is 0.5.
            e.tfinger.x = s.X / w;
            e.tfinger.y = s.Y / h;
        }
        app.HandleEvent(e);
        break;
    case Step::Wheel: {
        // Goes straight to Touch and the scene's UI instead of through an SDL event, with y
        // counted from the bottom: 100 at height 720 becomes 620.
        Touch::Wheel(s.Value, {s.X, h - s.Y});
        if (Scene* scene = app.ActiveScene()) scene->Ui().Scroll({s.X, h - s.Y}, s.Value);
        break;
    }
    case Step::Key:
        // Press and release are both sent before the same frame.
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = KeyCodeOf(s.Arg);
        app.HandleEvent(e);
        e.type = SDL_KEYUP;
        app.HandleEvent(e);
        break;
    case Step::Text:
        e.type = SDL_TEXTINPUT;
        // The event has a fixed buffer, so a longer argument is cut to fit and still ends with a
        // zero.
        SDL_strlcpy(e.text.text, s.Arg.c_str(), sizeof e.text.text);
        app.HandleEvent(e);
        break;
    case Step::Compose:
        e.type = SDL_TEXTEDITING;
        SDL_strlcpy(e.edit.text, s.Arg.c_str(), sizeof e.edit.text);
        app.HandleEvent(e);
        break;
    // Shots and quit wait until the frame is drawn, so a picture can show the input injected just
    // before it.
    case Step::Shot: _pendingShots.push_back(s.Arg); break;
    case Step::TimeScale: Time::SetTimeScale(s.Value); break;
    case Step::Quit: _quitAfterRender = true; break;
    }
}

// The callbacks keep this and a reference to app, so the script must neither move nor be destroyed
// while they can still be called.
void Script::Attach(App& app, std::filesystem::path shotDir) {
    _shotDir = std::move(shotDir);
    _next = 0;
    app.BeforeFrame = [this, &app](float dt) {
        // Steps due by the end of this frame run before it.
        const double until = Time::RealTime() + dt + 1e-6;
        while (_next < _steps.size() && _steps[_next].At <= until) {
            Inject(app, _steps[_next]);
            ++_next;
        }
    };
    app.AfterRender = [this, &app] {
        for (auto& name : _pendingShots)
            if (app.Screenshot(_shotDir / name)) ++_shots;
        _pendingShots.clear();
        // Tested after the shots, so those requested by the last steps are still taken.
        if (_quitAfterRender || Done()) {
            Log::Info("Script finished");
            app.Quit();
        }
    };
}

}  // namespace hex
