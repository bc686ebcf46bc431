#pragma once
#include <filesystem>
#include <functional>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ui.h"
#include "engine/World.h"

union SDL_Event;

namespace hex {

// One scene: its world objects, its camera and its interface canvas.
class Scene {
public:
    explicit Scene(std::string name);
    const std::string& Name() const { return _name; }
    Node& World() { return *_world; }
    Canvas& Ui() { return *_canvas; }
    Camera& MainCamera() { return _camera; }

private:
    std::string _name;
    std::unique_ptr<Node> _world;
    std::unique_ptr<Canvas> _canvas;
    Camera _camera;
};

struct AppOptions {
    std::string Title = "Hexpanse";
    int Width = 540, Height = 960;
    bool Headless = false;
    float FixedDt = 0;            // seconds per frame; 0 = the real clock
    std::string ScriptFile;       // timed input; the app quits when it ends
    std::filesystem::path ShotDir = ".";
    double MaxSeconds = 0;        // quit after this much game time (0 = never)
    bool Vsync = true;
    // With a fixed step, a frame lasts at least its step in real time (headless copies that
    // talk to a server keep to the clock the server and the other copies live by).
    bool Paced = false;
    bool Audio = true;
    // Between frames that change nothing on screen the loop sleeps until the next input, timer
    // or animation (real-clock runs only; scripted --fixed-dt runs draw every frame). Code that
    // drives frames itself and reads every one back turns it off.
    bool Rest = true;
    // Pixels of the screen a notch or system bar covers; the interface keeps clear of them.
    Insets SafeInsets;
};

// The window, the loop and the scenes.
struct DrawContext;

class App {
public:
    static constexpr double MAX_FPS = 60;          // without vsync
    static constexpr double MAX_REST = 0.1;        // seconds asleep at most: fixed steps catch up
    static constexpr double REDRAW_AT_LEAST = 2;   // seconds between drawn frames while resting
    static App& Instance();
    ~App();
    bool Init(const AppOptions& options);
    void Shutdown();
    int Run();
    void Quit() { _quit = true; }
    // Safe to call from a signal handler: the loop quits before its next frame.
    static void RequestStop();
    bool Running() const { return _initialised && !_quit; }
    bool Headless() const { return _options.Headless; }
    const AppOptions& Options() const { return _options; }

    using SceneBuilder = std::function<void(Scene&)>;
    static void RegisterScene(const std::string& name, SceneBuilder build);
    static bool HasScene(const std::string& name);
    // Switches at the end of the frame; the old scene's objects are destroyed.
    void LoadScene(const std::string& name);
    Scene* ActiveScene() { return _scene.get(); }
    std::string ActiveSceneName() const { return _scene ? _scene->Name() : std::string(); }
    // Objects that survive scene changes.
    Node& Global() { return *_global; }

    // One frame of `dt` real seconds: input, callbacks, routines, tweens, drawing.
    void Frame(float dt);
    // Draws the frame; when resting, only if it differs from the last one drawn. True when drawn.
    bool Render();
    // Resting on or off while running (the rest benchmark compares both).
    void SetResting(bool on) { _options.Rest = on; }
    bool Resting() const { return _options.Rest && _options.FixedDt <= 0; }
    // Frames drawn and frames skipped because nothing changed (since Init).
    long long FramesDrawn() const { return _drawn; }
    long long FramesSkipped() const { return _skipped; }
    // The seconds the loop may sleep after this frame: 0 when something moves.
    double IdleSeconds() const;
    // Waits up to `seconds` for an input event (the loop's rest).
    static void WaitForInput(double seconds);
    // After a frame that began at `began` (steady clock): rests or keeps to the frame rate.
    void Pace(std::chrono::steady_clock::time_point began);
    bool Screenshot(const std::filesystem::path& file);
    // The last frame's pixels, RGBA, rows from the top; empty without a renderer.
    std::vector<std::uint8_t> ReadPixels();
    int ScreenWidth() const { return _w; }
    int ScreenHeight() const { return _h; }
    void Resize(int w, int h);
    void SetSafeInsets(Insets pixels);
    Insets SafeInsets() const { return _options.SafeInsets; }
    void HandleEvent(const SDL_Event& e);

    // Frame hooks for code outside the node tree (the headless script).
    std::function<void(float)> BeforeFrame;
    std::function<void()> AfterRender;
    long long LastFrameQuads() const { return _quads; }

private:
    void SwitchScene();
    AppOptions _options;
    bool _initialised = false;
    bool _quit = false;
    int _w = 540, _h = 960;
    std::unique_ptr<Node> _global;
    std::unique_ptr<Scene> _scene;
    std::optional<std::string> _nextScene;
    long long _quads = 0;
    std::vector<std::pair<Node*, Affine>> _drawList;
    void DrawPass(DrawContext& ctx);
    std::uint64_t _lastHash = 0;
    bool _haveLast = false;
    bool _lastFrameDrew = true;
    bool _eventsThisFrame = false;
    double _lastDrawTime = 0;
    long long _drawn = 0, _skipped = 0;
    bool _vsyncActive = false;
};

}  // namespace hex
