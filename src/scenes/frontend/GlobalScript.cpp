/*
 * Sets up what has to outlast single scenes and then serves it every frame. InstallGlobalScript
 * builds the sound tracks, starts the settings and adds the script to the global node. Awake
 * points two backend clients at the same address and custom id, and Update drives both and watches
 * the keys. A back press goes through BackPressed, where _quitPrompt keeps a second prompt from
 * opening over the first.
 */
#include "scenes/frontend/GlobalScript.h"

#include <ctime>

#include "base/Log.h"
#include "content/LocalText.h"
#include "online/backend/BackendGameService.h"
#include "online/backend/BackendNetwork.h"
#include "store/GameConfig.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Device.h"
#include "engine/Touch.h"
#include "records/GameService.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/SceneJumpCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"

namespace hex {

namespace {

// The platform's game service lives on the same backend, for the whole run.
BackendGameService& PlatformService() {
    // Built on the first call and kept until the program ends, so the pointer handed to
    // GameService::Install stays good across scenes.
    static BackendGameService service;
    return service;
}

}  // namespace

void GlobalScript::Awake() {
    _instance = this;
    // The custom id is the device id followed by "ANDROID" on every platform.
    const BackendConfig& backend = GameConfig::Current().Backend;
    const std::string customId = Device::UniqueIdentifier() + "ANDROID";
    BackendNetwork::Instance().Configure(backend.Url, backend.TitleId, customId);
    PlatformService().Configure(backend.Url, backend.TitleId, customId, backend.PlatformLeaderboard);
    GameService::Install(&PlatformService());
}

void GlobalScript::OnDestroy() {
    // The test keeps a script destroyed late from clearing the pointer of a newer one.
    if (_instance == this) _instance = nullptr;
    GameService::Install(nullptr);
}

void GlobalScript::Update(float dt) {
    BackendNetwork::Instance().Update(dt);
    PlatformService().Update();
    App& app = App::Instance();
    if (Keys::Pressed(Key::P)) {
        // Typing a name must not take pictures.
        Scene* scene = app.ActiveScene();
        if (scene == nullptr || scene->Ui().Focused() == nullptr) Device::Screenshot(DataFolder / SCREENSHOT);
    }
    if (Keys::Pressed(Key::Escape) || Keys::Pressed(Key::Back)) BackPressed(app.ActiveSceneName());
}

void GlobalScript::BackPressed(const std::string& scene) {
    App& app = App::Instance();
    if (scene == "Cover" || _quitPrompt) return;
    // The handler is asked before the popup layer is looked at, so a scene can use the key for
    // itself; returning false falls through to the prompt.
    if (_backHandler && _backHandler()) return;
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (root == nullptr) {
        // A scene without a popup layer (the gallery) has nothing to lose.
        app.Quit();
        return;
    }
    std::unique_ptr<Node> made =
        Templates::Has(AssetName::StandardHint) ? LoadHudTemplate(AssetName::StandardHint) : BuildStandardHint();
    auto* hint = made ? made->Get<StandardHintCtrl>() : nullptr;
    if (hint == nullptr) {
        app.Quit();
        return;
    }
    _quitPrompt = true;
    hint->Init(LocalText::QUIT_GAME_TITLE(), LocalText::QUIT_GAME_CONTENT());
    hint->OnConfirm = [hint] {
        Log::Info("GlobalScript: quit");
        App::Instance().Quit();
        hint->Close();
    };
    hint->OnCancel = [hint] {
        // Looked up through Instance() rather than captured, because the prompt may go after the
        // script does, and by then Instance() is null.
        if (GlobalScript* g = Instance()) g->_quitPrompt = false;
        hint->Close();
    };
    // Closed by a tap outside, or with its scene: the prompt may open again.
    hint->AfterDestroy = [] {
        if (GlobalScript* g = Instance()) g->_quitPrompt = false;
    };
    // Ownership moves to the popup layer here, so the callbacks are set first; hint still points
    // at the same component afterwards.
    root->PushSubPanel(std::move(made), false, true, PopupRootCtrl::DEFAULT_ALPHA);
    AudioManager::Instance().LoadSound(AssetName::UI_Click);
}

void GlobalScript::JumpScene(const std::string& name) { SceneJumpCtrl::JumpScene(name); }

GlobalScript* InstallGlobalScript(App& app, const std::filesystem::path& dataFolder) {
    Device::RunInBackground = true;
    Device::MultiTouchEnabled = true;
    Node& global = app.Global();
    Node* tracks = global.Create<Node>("SoundTracks");
    // The tracks have to exist before InitSound receives their parent.
    for (int i = 0; i < 8; ++i) tracks->Create<Node>("Track" + std::to_string(i))->Add<AudioSource>();
    AudioManager::Instance().InitSound(tracks);
    GameSetting::Init();
    AssetBundleManager::ClearCache();
    auto* script = global.Add<GlobalScript>();
    script->DataFolder = dataFolder;
    global.Add<SceneJumpCtrl>();
    const std::time_t now = std::time(nullptr);
    // The format yields 19 characters and a terminator, which fits in 32.
    char when[32];
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    Log::Info(std::string("Started at ") + when);
    return script;
}

}  // namespace hex
