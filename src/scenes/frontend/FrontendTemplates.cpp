#include "scenes/frontend/FrontendTemplates.h"

#include "content/LocalText.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "records/GameData.h"
#include "scenes/battle/GamePauseCtrl.h"
#include "scenes/frontend/AchievementsPage.h"
#include "scenes/frontend/CollectionPage.h"
#include "scenes/frontend/CreateGamePage.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PlaygroundPage.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/ProfilePage.h"
#include "scenes/frontend/SettingsPage.h"
#include "scenes/frontend/StandardHintCtrl.h"

namespace hex {

void RegisterPageTemplates() {
    Templates::Register(AssetName::PlaygroundPage, BuildPlaygroundPage);
    Templates::Register(AssetName::CollectionPage, BuildCollectionPage);
    Templates::Register(AssetName::PurchasePrompt, BuildPurchasePrompt);
    Templates::Register(AssetName::CollectionLite, BuildCollectionLite);
    Templates::Register(AssetName::LanguageSelector, BuildLanguageSelector);
    Templates::Register(AssetName::ProductionStaff, BuildProductionStaff);
    Templates::Register(AssetName::StandardHint, BuildStandardHint);
    Templates::Register(AssetName::GameAssistant, BuildGameAssistant);
    Templates::Register(AssetName::PopupRoot, BuildPopupRoot);
    Templates::Register(AssetName::Coin, BuildCoin);
}

const std::vector<std::string>& FrontendPageNames() {
    static const std::vector<std::string> names{"CreateGame", "Settings", "Profile", "Achievements"};
    return names;
}

std::unique_ptr<Node> BuildFrontendPage(const std::string& name) {
    if (name == "CreateGame") return BuildCreateGamePage();
    if (name == "Settings") return BuildSettingsPage();
    if (name == "Profile") return BuildProfilePage();
    if (name == "Achievements") return BuildAchievementsPage();
    return nullptr;
}

namespace {

// Shows one page at a time; the tabs switch between them.
class PagesTabs final : public Behaviour {
public:
    std::vector<UiNode*> Pages;
    void Show(int index) {
        for (std::size_t i = 0; i < Pages.size(); ++i) Pages[i]->SetActive(static_cast<int>(i) == index);
    }
};

std::string TabText(const std::string& name) {
    if (name == "CreateGame") return LocalText::TOURNAMENT();
    if (name == "Settings") return LocalText::SETTINGS();
    if (name == "Profile") return LocalText::PROFILE();
    return LocalText::ACHIEVEMENTS();
}

}  // namespace

void BuildPagesScene(Scene& scene) {
    // The pages show the chosen language, as the home page does when it starts.
    TableDataManager::SetLanguage(GameData::Instance().TheOptions.Language);
    scene.MainCamera().Background = Color::Hex(0x1B2838);
    auto* screen = scene.Ui().Create<Image>("Screen");
    screen->Stretch();
    screen->SetColor(Color::Hex(0x24405C));
    auto* holder = screen->Create<UiNode>("Pages");
    holder->Stretch(0, 150, 0, 0);
    auto* tabs = screen->Add<PagesTabs>();
    int first = 0;
    const auto& names = FrontendPageNames();
    auto* bar = screen->Create<Image>("Tabs");
    bar->Place({0.5f, 0}, {0, 0}, {1080, 150}, {0.5f, 0});
    bar->AnchorMin = {0, 0};
    bar->AnchorMax = {1, 0};
    bar->SetColor(PanelStyle::BAR);
    for (std::size_t i = 0; i < names.size(); ++i) {
        auto page = BuildFrontendPage(names[i]);
        tabs->Pages.push_back(static_cast<UiNode*>(holder->AddChild(std::move(page))));
        if (names[i] == PagesSceneFirstPage) first = static_cast<int>(i);
        const float x = (static_cast<float>(i) - 1.5f) * 255;
        Button* b = AddButton(bar, names[i] + "Tab", {0, 0}, {240, 110}, "", PanelStyle::ACCENT);
        b->SetLabel(TabText(names[i]), 30)->Wrap = false;
        b->AnchorMin = b->AnchorMax = {0.5f, 0.5f};
        b->AnchoredPosition = {x, 0};
        const int index = static_cast<int>(i);
        b->AddListener([tabs, index] { tabs->Show(index); });
    }
    tabs->Show(first);
    std::unique_ptr<Node> popup = GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::PopupRoot);
    screen->AddChild(popup ? std::move(popup) : BuildPopupRoot());
}

void RegisterPagesScene() {
    RegisterPageTemplates();
    App::RegisterScene("Pages", BuildPagesScene);
}

}  // namespace hex
