#pragma once
#include <functional>
#include <filesystem>
#include <string>

#include "engine/Node.h"

namespace hex {

class App;
class StandardHintCtrl;

// The object that lives for the whole run: keys that work in every scene (P saves a
// screenshot in the data folder, Escape / Back asks whether to quit) beside the scene jumps.
class GlobalScript final : public Behaviour {
public:
    static constexpr const char* SCREENSHOT = "Screenshot.png";
    static GlobalScript* Instance() { return _instance; }

    std::filesystem::path DataFolder;

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;

    bool QuitPromptShowing() const { return _quitPrompt; }
    // The back key on the scene of that name: the quit prompt on any scene but the cover, one
    // at a time.
    void BackPressed(const std::string& scene);
    static void JumpScene(const std::string& name);
    // A scene that handles the back key itself (true: handled); none: the quit prompt.
    static void SetBackHandler(std::function<bool()> handler) { _backHandler = std::move(handler); }

private:
    static inline GlobalScript* _instance = nullptr;
    static inline std::function<bool()> _backHandler;
    bool _quitPrompt = false;
};

// Start of the program: sound tracks under the global object, the global script and the scene
// jumps, the package heads; returns the script.
GlobalScript* InstallGlobalScript(App& app, const std::filesystem::path& dataFolder);

}  // namespace hex
