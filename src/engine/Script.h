#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hex {

class App;

// A timed list of input for headless runs. One command a line, '#' starts a comment:
//   TIME tap X Y | down X Y [F] | move X Y [F] | up X Y [F] | hold X Y SECONDS
//   TIME drag X1 Y1 X2 Y2 SECONDS | pinch CX CY FROM TO SECONDS | wheel X Y STEPS
//   TIME key NAME | text "TEXT" | compose "TEXT" | shot FILE.png | timescale K | quit
// TIME is seconds from the start, or +SECONDS after the previous line. Positions are window
// pixels from the top-left (as in a screenshot). The run quits after the last line.
class Script {
public:
    struct Step {
        double At = 0;
        enum Kind { Down, Move, Up, Wheel, Key, Text, Compose, Shot, TimeScale, Quit } K = Down;
        float X = 0, Y = 0, Value = 0;
        int Finger = 0;
        std::string Arg;
        int Line = 0;
    };
    static std::optional<Script> Parse(const std::string& text, std::string* error);
    static std::optional<Script> Load(const std::filesystem::path& file, std::string* error);
    const std::vector<Step>& Steps() const { return _steps; }

    // Plays the script on the app: injects input before frames, takes shots after drawing.
    void Attach(App& app, std::filesystem::path shotDir);
    bool Done() const { return _next >= _steps.size(); }
    int ShotsTaken() const { return _shots; }

private:
    void Inject(App& app, const Step& s);
    std::vector<Step> _steps;
    std::size_t _next = 0;
    std::vector<std::string> _pendingShots;
    bool _quitAfterRender = false;
    int _shots = 0;
    std::filesystem::path _shotDir;
};

}  // namespace hex
