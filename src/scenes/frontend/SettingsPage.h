#pragma once
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

class StandardHintCtrl;

// Settings: language, sound, the power-1 numbers, the rules help, the credits, deleting the
// profile, and the sign-in state of the platform's game service.
class SettingsPage final : public Behaviour {
public:
    static constexpr Color OPTION_GREEN = Color::Rgba8(0, 198, 91, 255);
    static constexpr Color OPTION_RED = Color::Rgba8(243, 65, 80, 255);

    Label* Title = nullptr;
    Label* LanguageText = nullptr;
    Label* LanguageValue = nullptr;
    Label* SoundText = nullptr;
    Image* SoundSwitch = nullptr;
    Label* SoundValue = nullptr;
    Label* ShowNumberText = nullptr;
    Image* ShowNumberSwitch = nullptr;
    Label* ShowNumberValue = nullptr;
    Label* GameRulesText = nullptr;
    Label* ProductionStaffText = nullptr;
    Label* DeleteProfileText = nullptr;
    Image* SignSwitch = nullptr;
    Label* SignValue = nullptr;

    void Start() override;
    ~SettingsPage() override { *_alive = false; }
    void OnDestroy() override { *_alive = false; }
    void Refresh();

    void SwitchSoundEnabled();
    void SwitchShowNumber1();
    void OpenLanguageSelector();
    void GameRules();
    void ProductionStaff();
    StandardHintCtrl* DeleteProfile();
    void Sign();

    // What deleting the profile removes from the store: the profile, the options, their
    // damaged-save copies, the current records of every mode and the recent games. Editor
    // maps, the device identifier and the video counters stay.
    static void DeleteStoredProfile();
    // Ends the game after the profile is deleted (the next start makes a new one).
    static inline std::function<void()> QuitApplication;

private:
    void ShowSignState(bool signedIn);
    // The game service answers later; the page may be gone by then.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

// The language picker: six buttons, every language named in itself.
class LanguageSelectorCtrl final : public Behaviour {
public:
    static constexpr Color SELECTED{0.8f, 0.55f, 0.14f, 1};
    static constexpr Color UNSELECTED{0.2f, 0.58f, 0.7f, 1};
    static constexpr int LANGUAGES = 6;

    std::array<Button*, LANGUAGES> Buttons{};

    void Start() override;
    void OnSetLanguage(int language);
    void Confirm();
    void Cancel();
    int Chosen() const { return _chosen; }

private:
    void Recolour();
    int _chosen = 0;
    bool _started = false;
};

std::unique_ptr<Node> BuildSettingsPage();
std::unique_ptr<Node> BuildLanguageSelector();
std::unique_ptr<Node> BuildProductionStaff();
// The credits: the game and the libraries it is made with, with their licences.
std::string CreditsText();

}  // namespace hex
