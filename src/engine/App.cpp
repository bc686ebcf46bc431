/*
 * Runs the program: sets up SDL with a window or an off-screen surface, owns the current scene and
 * a global node tree that outlives scene changes, and repeats frames until something asks it to
 * quit. A frame handles events, runs the fixed steps, then updates, routines, tweens and late
 * updates, and after those changes scene, lays out and renders. While the program is resting,
 * rendering first records the draw calls as a hash and skips a picture that would repeat the last
 * one. The wait between frames builds on that skip to sleep longer. Init must succeed before
 * frames run, and Shutdown undoes it in an order that matters.
 */
#include "engine/App.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

#include "base/Log.h"
#include "engine/Audio.h"
#include "engine/Draw.h"
#include "engine/Events.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Time.h"
#include "engine/Touch.h"
#include "engine/Tween.h"

namespace hex {
namespace {
// Being local to the function, the map is created at first use, so scenes can be registered from
// static initialisers in any order.
std::map<std::string, App::SceneBuilder>& Builders() {
    static std::map<std::string, App::SceneBuilder> b;
    return b;
}
// Stays null in a headless run, which the code below uses to tell that there is no window.
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Surface* g_surface = nullptr;  // headless target
}  // namespace

Scene::Scene(std::string name)
    : _name(std::move(name)), _world(std::make_unique<Node>("World")), _canvas(std::make_unique<Canvas>()) {}

App& App::Instance() {
    static App app;
    return app;
}

namespace {
// Where a program that never called Shutdown leaves its last scene at exit (kept reachable).
Node* g_unreleasedGlobal = nullptr;
Scene* g_unreleasedScene = nullptr;
}  // namespace

App::~App() {
    // At process exit the routines, tweens and fonts the scene's objects would touch while
    // being destroyed may already be gone: a program that skipped Shutdown leaves them be.
    if (!_initialised) return;
    // release() gives up the pointers without running the destructors. After Shutdown this point
    // is not reached, as it clears _initialised.
    g_unreleasedGlobal = _global.release();
    g_unreleasedScene = _scene.release();
}

// Registering a name again replaces its builder.
void App::RegisterScene(const std::string& name, SceneBuilder build) { Builders()[name] = std::move(build); }
bool App::HasScene(const std::string& name) { return Builders().count(name) != 0; }

bool App::Init(const AppOptions& options) {
    _options = options;
    _w = std::max(16, options.Width);
    _h = std::max(16, options.Height);
    if (options.Headless) {
        // Must be set before SDL_Init, which chooses its drivers from these variables.
        SDL_setenv("SDL_VIDEODRIVER", "dummy", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Stops SDL from inventing touches out of mouse events, and the next hint the reverse, so one
    // press does not arrive twice.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0) {
        Log::Error(std::string("Cannot start SDL: ") + SDL_GetError());
        return false;
    }
    IMG_Init(IMG_INIT_PNG);
    if (options.Headless) {
        g_surface = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_ARGB8888);
        // The software renderer draws into the surface, so pixels can be read back without a
        // window.
        g_renderer = g_surface ? SDL_CreateSoftwareRenderer(g_surface) : nullptr;
    } else {
        g_window = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _w, _h,
                                    SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
        if (!g_window) {
            Log::Error(std::string("Cannot open a window: ") + SDL_GetError());
            return false;
        }
        g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_ACCELERATED | (options.Vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
        // Falls back to software drawing when no accelerated renderer can be made.
        if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
        // On a high-density screen the output has more pixels than the window size asked for. From
        // here on _w and _h count pixels.
        if (g_renderer) SDL_GetRendererOutputSize(g_renderer, &_w, &_h);
        SDL_RendererInfo info;
        // Asks what the renderer really got, not what the options wanted: Pace limits the frame
        // rate itself when vsync is not active.
        _vsyncActive = g_renderer && SDL_GetRendererInfo(g_renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    }
    if (!g_renderer) {
        Log::Error(std::string("Cannot create a renderer: ") + SDL_GetError());
        return false;
    }
    SDL_SetRenderDrawBlendMode(g_renderer, SDL_BLENDMODE_BLEND);
    SetCurrentRenderer(g_renderer);
    // SDL may start with text input already on.
    SDL_StopTextInput();
    Fonts::Init();
    if (options.Audio) MixerTrack::OpenDevice();
    _global = std::make_unique<Node>("Global");
    _initialised = true;
    _quit = false;
    _haveLast = false;
    _lastFrameDrew = true;
    _drawn = _skipped = 0;
    Time::Reset();
    return true;
}

// The order matters. Nodes go first, while the routines, tweens and fonts they may touch still
// exist; fonts and sprites go before the renderer, and the renderer before the surface or window
// it draws to. A second call does nothing.
void App::Shutdown() {
    if (!_initialised) return;
    Node::FlushDestroyed();
    _scene.reset();
    _global.reset();
    Routines::Reset();
    Tweens::Reset();
    Touch::Reset();
    AudioManager::Instance().Reset();
    MixerTrack::CloseDevice();
    Fonts::Shutdown();
    BuiltinSprites::Reset();
    SetCurrentRenderer(nullptr);
    if (g_renderer) SDL_DestroyRenderer(g_renderer);
    if (g_surface) SDL_FreeSurface(g_surface);
    if (g_window) SDL_DestroyWindow(g_window);
    g_renderer = nullptr;
    g_surface = nullptr;
    g_window = nullptr;
    IMG_Quit();
    SDL_Quit();
    _initialised = false;
}

// With a scene running, the change waits until the end of the frame, so the node that asked for it
// is not destroyed in the middle of its own update. Of several requests in one frame, the last
// wins. An unknown name is logged and the current scene stays.
void App::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("No scene named " + name);
        return;
    }
    _nextScene = name;
    if (!_scene) SwitchScene();
}

void App::SwitchScene() {
    if (!_nextScene) return;
    // The request is copied and cleared before the builder runs, so a LoadScene call from inside
    // the builder stays queued for a later frame.
    const std::string name = *_nextScene;
    _nextScene.reset();
    Node::FlushDestroyed();
    // The callback holds a bare pointer to the old canvas, so it must go before that canvas does.
    if (_scene) Touch::OverGui = nullptr;
    // A finger still down (or a press not yet handled) belongs to the scene that goes; the
    // new canvas starts without presses alike.
    Touch::ForgetFingers();
    _scene.reset();
    // Flushed again for nodes queued while the old scene was being destroyed.
    Node::FlushDestroyed();
    _scene = std::make_unique<Scene>(name);
    // Gives the new canvas and camera their size before the builder runs. The layout after the
    // builder then places what it added.
    Resize(_w, _h);
    Canvas* canvas = &_scene->Ui();
    Touch::OverGui = [canvas](Vec2 p) { return canvas->IsOverGui(p); };
    Builders()[name](*_scene);
    _scene->Ui().Layout();
    Log::Info("Scene " + name);
}

// The size is kept at 1 or more, so a window reported as 0 wide cannot lead to a division by zero.
void App::Resize(int w, int h) {
    _w = std::max(1, w);
    _h = std::max(1, h);
    if (_scene) {
        _scene->Ui().Resize(_w, _h);
        _scene->Ui().SetSafeInsets(_options.SafeInsets);
        _scene->MainCamera().ScreenSize = {static_cast<float>(_w), static_cast<float>(_h)};
        _scene->Ui().Layout();
    }
}

void App::SetSafeInsets(Insets pixels) {
    // Kept in the options so that the Resize in SwitchScene applies them to later scenes too.
    _options.SafeInsets = pixels;
    Resize(_w, _h);
}

void App::HandleEvent(const SDL_Event& e) {
    if (e.type == SDL_QUIT) {
        _quit = true;
        return;
    }
    if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED && g_renderer && g_window) {
        int w = 0, h = 0;
        // The size is asked from the renderer because the event carries window units, not pixels.
        SDL_GetRendererOutputSize(g_renderer, &w, &h);
        Resize(w, h);
        return;
    }
    // Window coordinates may differ from pixels on high-density screens.
    SDL_Event scaled = e;
    if (g_window) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(g_window, &ww, &wh);
        if (ww > 0 && wh > 0 && (ww != _w || wh != _h)) {
            // With a window 800 wide and an output of 1600 pixels, kx is 2 and a click at x = 100
            // becomes 200. Finger events are not scaled here, as SDL gives their positions as
            // fractions of the window.
            const float kx = static_cast<float>(_w) / static_cast<float>(ww), ky = static_cast<float>(_h) / static_cast<float>(wh);
            if (e.type == SDL_MOUSEBUTTONDOWN || e.type == SDL_MOUSEBUTTONUP) {
                scaled.button.x = static_cast<int>(static_cast<float>(e.button.x) * kx);
                scaled.button.y = static_cast<int>(static_cast<float>(e.button.y) * ky);
            } else if (e.type == SDL_MOUSEMOTION) {
                scaled.motion.x = static_cast<int>(static_cast<float>(e.motion.x) * kx);
                scaled.motion.y = static_cast<int>(static_cast<float>(e.motion.y) * ky);
            }
        }
    }
    DispatchEvent(scaled, {static_cast<float>(_w), static_cast<float>(_h)}, _scene ? &_scene->Ui() : nullptr);
}

void App::Frame(float dt) {
    // Runs before the events are polled, so input pushed from this hook is handled in the same
    // frame.
    if (BeforeFrame) BeforeFrame(dt);
    SDL_Event e;
    _eventsThisFrame = false;
    while (SDL_PollEvent(&e)) {
        _eventsThisFrame = true;
        HandleEvent(e);
    }
    // A frame may run no fixed step or several, depending on what Advance makes of dt.
    const int steps = Time::Advance(dt);
    const float gameDt = Time::DeltaTime(), realDt = Time::UnscaledDeltaTime();
    for (int i = 0; i < steps; ++i) {
        Time::BeginFixedStep();
        Node::RunFixedUpdate(*_global, Time::FIXED_DELTA_TIME);
        if (_scene) {
            Node::RunFixedUpdate(_scene->World(), Time::FIXED_DELTA_TIME);
            Node::RunFixedUpdate(_scene->Ui(), Time::FIXED_DELTA_TIME);
        }
        Routines::RunFixedStep();
        Time::EndFixedStep();
    }
    Touch::Update(realDt);
    Node::RunUpdate(*_global, gameDt);
    if (_scene) {
        Node::RunUpdate(_scene->World(), gameDt);
        Node::RunUpdate(_scene->Ui(), gameDt);
    }
    Routines::RunFrame();
    Tweens::Update(gameDt, realDt);
    Node::RunLateUpdate(*_global, gameDt);
    if (_scene) {
        Node::RunLateUpdate(_scene->World(), gameDt);
        Node::RunLateUpdate(_scene->Ui(), gameDt);
        _scene->Ui().TickAll(realDt);
    }
    Node::FlushDestroyed();
    // The updates are over here, so no node of the old scene is still running when it is
    // destroyed.
    if (_nextScene) SwitchScene();
    if (_scene) _scene->Ui().Layout();
    _lastFrameDrew = Render();
    // Called before presenting, since SDL leaves the back buffer undefined afterwards. It also
    // runs on frames whose drawing was skipped.
    if (AfterRender) AfterRender();
    // Present only a new picture: the window keeps the last one.
    if (_lastFrameDrew && g_renderer && !g_surface) SDL_RenderPresent(g_renderer);
    Keys::EndFrame();
}

namespace {
// Adds to both lists together, so index i means the same node in each. Alpha multiplies down the
// tree: 0.5 inside 0.5 gives 0.25. An inactive or destroyed node hides its whole subtree.
void CollectWorld(Node& n, const Affine& parent, float alpha, std::vector<std::pair<Node*, Affine>>& out,
                  std::vector<float>& alphas) {
    if (!n.ActiveSelf() || n.IsDestroyed()) return;
    const Affine m = parent * n.LocalMatrix();
    const float a = alpha * n.GroupAlpha();
    if (n.HasPicture()) {
        out.emplace_back(&n, m);
        alphas.push_back(a);
    }
    for (auto& c : n.Children()) CollectWorld(*c, m, a, out, alphas);
}

// Draws a node before its children, so children lie on top and later siblings cover earlier ones.
void DrawUi(DrawContext& ctx, Node& n, const Affine& parent, float alpha) {
    if (!n.ActiveSelf() || n.IsDestroyed()) return;
    const Affine m = parent * n.LocalMatrix();
    const float a = alpha * n.GroupAlpha();
    // 0.002 is about half of one step in an 8-bit channel (0.002 * 255 = 0.51). The children are
    // skipped along with the node.
    if (a <= 0.002f) return;
    n.Draw(ctx, m, a);
    const bool clip = n.IsUi() && static_cast<UiNode&>(n).ClipChildren;
    // The clip goes on after the node's own drawing, so it limits the children and not the node.
    // Each push needs its pop, so do not return in between.
    if (clip) ctx.PushClip(static_cast<UiNode&>(n).ScreenRect());
    for (auto& c : n.Children()) DrawUi(ctx, *c, m, a);
    if (clip) ctx.PopClip();
}
}  // namespace

// Serves both the recording and the real drawing. What affects the picture must reach the hash in
// the recording pass, or a change to it may go unnoticed while resting.
void App::DrawPass(DrawContext& ctx) {
    const Color bg = _scene ? _scene->MainCamera().Background : Color::Black();
    if (ctx.Recording) {
        // Background and size are not draw calls of a node, so they are mixed into the hash by
        // hand.
        ctx.Mix(&bg, sizeof(bg));
        ctx.Mix(&_w, sizeof(_w));
        ctx.Mix(&_h, sizeof(_h));
    } else {
        SDL_SetRenderDrawColor(g_renderer, static_cast<Uint8>(bg.r * 255), static_cast<Uint8>(bg.g * 255),
                               static_cast<Uint8>(bg.b * 255), 255);
        SDL_RenderClear(g_renderer);
    }
    if (_scene) {
        // World: by sorting order, then tree order.
        static std::vector<float> alphas;
        _drawList.clear();
        alphas.clear();
        Camera& cam = _scene->MainCamera();
        ctx.PixelsPerUnit = cam.PixelsPerUnit();
        CollectWorld(_scene->World(), cam.ViewMatrix(), 1, _drawList, alphas);
        // Sorts indices instead of the list, so the matrices and alphas stay paired. Orders 1, 0,
        // 1 draw nodes 1, 0, 2: the stable sort keeps tree order among equals.
        std::vector<std::size_t> order(_drawList.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [this](std::size_t a, std::size_t b) {
            return _drawList[a].first->SortingOrder() < _drawList[b].first->SortingOrder();
        });
        for (std::size_t i : order) _drawList[i].first->Draw(ctx, _drawList[i].second, alphas[i]);
        // Interface on top, in tree order.
        ctx.CanvasScale = _scene->Ui().Scale();
        DrawUi(ctx, _scene->Ui(), Affine{}, 1);
    }
}

// Returns true when a new picture was drawn, which tells Frame whether to present.
bool App::Render() {
    if (!g_renderer) return false;
    if (Resting()) {
        // The frame's draw calls, without drawing: the same calls make the same picture. Now and
        // then it is drawn anyway, in case something changed that no draw call shows.
        DrawContext probe;
        probe.Renderer = g_renderer;
        probe.Recording = true;
        probe.ScreenW = static_cast<float>(_w);
        probe.ScreenH = static_cast<float>(_h);
        DrawPass(probe);
        const bool stale = Time::RealTime() - _lastDrawTime > REDRAW_AT_LEAST;
        // All three must hold to skip: a hash from an earlier resting frame, the same hash now,
        // and a last drawing that is recent enough.
        if (_haveLast && probe.Hash == _lastHash && !stale) {
            ++_skipped;
            return false;
        }
        _lastHash = probe.Hash;
        _haveLast = true;
    } else {
        // Frames drawn while not resting are not hashed, so an older hash no longer describes the
        // picture. The first resting frame afterwards therefore draws.
        _haveLast = false;
    }
    DrawContext ctx;
    ctx.Renderer = g_renderer;
    ctx.ScreenW = static_cast<float>(_w);
    ctx.ScreenH = static_cast<float>(_h);
    DrawPass(ctx);
    _quads = ctx.Quads;
    _lastDrawTime = Time::RealTime();
    ++_drawn;
    return true;
}

// Gives 0 unless the last frame was skipped and had no events, no finger is down and no scene
// waits. Otherwise the rest ends at the nearest of the limit, the next routine wake and the next
// tween change.
double App::IdleSeconds() const {
    if (!Resting() || _lastFrameDrew || _eventsThisFrame) return 0;
    if (Touch::TouchCount() > 0 || _nextScene) return 0;
    return std::min({MAX_REST, Routines::SecondsToNextWake(), Tweens::SecondsToNextChange()});
}

void App::WaitForInput(double seconds) {
    if (seconds <= 0) return;
    // Without a window no input comes, and SDL's wait would poll every millisecond.
    if (g_window == nullptr) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return;
    }
    // Rounded up, because 0.4 ms cut to 0 would return at once and keep the loop spinning. The
    // null event leaves the input in the queue for the next frame to poll.
    SDL_WaitEventTimeout(nullptr, static_cast<int>(std::ceil(seconds * 1000)));
}

bool App::Screenshot(const std::filesystem::path& file) {
    if (!g_renderer) return false;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, _w, _h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    bool ok = SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0;
    // The picture is opaque, whatever the renderer left in alpha.
    if (ok) {
        auto* px = static_cast<Uint8*>(s->pixels);
        // RGBA32 stores the bytes as R, G, B, A, so offset 3 is alpha. Rows are stepped by pitch,
        // which may be wider than the picture.
        for (int y = 0; y < _h; ++y)
            for (int x = 0; x < _w; ++x) px[y * s->pitch + x * 4 + 3] = 255;
    }
    if (file.has_parent_path()) {
        std::error_code ec;
        std::filesystem::create_directories(file.parent_path(), ec);
    }
    ok = ok && IMG_SavePNG(s, file.string().c_str()) == 0;
    SDL_FreeSurface(s);
    if (ok) Log::Info("Screenshot " + file.string());
    else Log::Error("Cannot save screenshot " + file.string() + ": " + SDL_GetError());
    return ok;
}

// Four bytes per pixel, rows packed without padding, alpha as the renderer left it. Empty without
// a renderer or when reading fails.
std::vector<std::uint8_t> App::ReadPixels() {
    std::vector<std::uint8_t> px;
    if (!g_renderer) return px;
    px.resize(static_cast<std::size_t>(_w) * static_cast<std::size_t>(_h) * 4);
    if (SDL_RenderReadPixels(g_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), _w * 4) != 0) px.clear();
    return px;
}

namespace {
// A type that a signal handler may write; Run looks at it after each frame, so the current frame
// is finished first.
volatile std::sig_atomic_t g_stopRequested = 0;
}  // namespace

void App::RequestStop() { g_stopRequested = 1; }

int App::Run() {
    using clock = std::chrono::steady_clock;
    auto last = clock::now();
    while (!_quit) {
        // A positive FixedDt replaces the measured time, so a scripted run advances by the same
        // step however long its frames take.
        float dt = _options.FixedDt;
        const auto now = clock::now();
        if (dt <= 0) dt = std::chrono::duration<float>(now - last).count();
        last = now;
        Frame(dt);
        if (g_stopRequested != 0) _quit = true;
        // Measured in game time, not wall time. A limit of 0 means none.
        if (_options.MaxSeconds > 0 && Time::GameTime() >= _options.MaxSeconds) _quit = true;
        if (_options.FixedDt > 0) {
            // A scripted run goes as fast as it can headless, unless paced to the real clock.
            if (_options.Paced)
                std::this_thread::sleep_until(now + std::chrono::duration_cast<clock::duration>(
                                                        std::chrono::duration<float>(_options.FixedDt)));
            else if (!_options.Headless && !_options.Vsync)
                std::this_thread::sleep_for(std::chrono::duration<float>(_options.FixedDt));
            continue;
        }
        Pace(now);
    }
    return 0;
}

void App::Pace(std::chrono::steady_clock::time_point began) {
    using clock = std::chrono::steady_clock;
    // Nothing moves: sleep until an input, a timer or the rest's end. Otherwise at most
    // 60 frames a second where the driver gives no vsync (the software renderer, headless).
    if (const double idle = IdleSeconds(); idle > 0) {
        WaitForInput(idle);
    } else if (!_vsyncActive) {
        // Counted from the start of the frame, so its own cost is included: at 60 frames a second,
        // one that took 5 ms waits about 11.7 ms more. A frame that is already late does not wait.
        const auto next = began + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(1.0 / MAX_FPS));
        if (clock::now() < next) std::this_thread::sleep_until(next);
    }
}

}  // namespace hex
