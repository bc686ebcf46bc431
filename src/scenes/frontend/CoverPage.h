#pragma once
#include <string>

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Ui.h"
#include "scenes/frontend/GameLoading.h"

namespace hex {

class Scene;

// The cover scene: loads the game (packages, tables, profile, achievements, sound switch) with
// a progress bar, then asks for "Home". When a package or the tables are missing or damaged it
// stops there with a plain message, Retry and Quit; nothing is stored.
class CoverPage final : public Behaviour {
public:
    Image* ProgressFill = nullptr;
    UiNode* Mark = nullptr;
    Label* Percent = nullptr;
    UiNode* Failure = nullptr;
    Label* FailureText = nullptr;
    Button* RetryButton = nullptr;
    Button* QuitButton = nullptr;
    UiNode* Notice = nullptr;
    Label* NoticeText = nullptr;
    Button* NoticeButton = nullptr;

    // The store was damaged at start-up and kept aside under `file`: the next cover says so once,
    // after loading, and goes on to "Home" when the player has read it.
    static void SetStoreNotice(const std::string& file);
    // How the loading shares frames with the drawing (a player's window: as much as fits).
    static void SetLoadingPace(GameLoading::Pace pace);

    void Start() override;
    void Retry();
    void QuitGame();
    void GoHome();
    int Progress() const { return _progress; }
    void SetProgress(int percent);
    bool HasFailed() const { return _failed; }
    const std::string& FailureMessage() const { return _message; }

private:
    Routine Load();
    int _progress = 0;
    bool _failed = false;
    std::string _message;
};

void BuildCoverScene(Scene& scene);
// Registers "Cover" with the engine.
void RegisterCoverScene();

}  // namespace hex
