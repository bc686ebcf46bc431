/*
 * Runs the start-up loading as a routine that feeds a progress bar, and then takes one of three
 * ways: an error opens the failure panel, a pending store notice opens the notice panel, and
 * otherwise the jump to "Home" is posted. The notice and the loading pace are static, so they can
 * be set before a cover exists, but they must be set before Load() reads them. The scene builder
 * creates both panels hidden and wires their buttons back to the page.
 */
#include "scenes/frontend/CoverPage.h"

#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"
#include "engine/App.h"
#include "engine/Tween.h"
#include "scenes/frontend/GameLoading.h"
#include "scenes/frontend/PanelStyle.h"

namespace hex {
namespace {
constexpr Color BACKGROUND = Color::Hex(0x1B2838);
constexpr float BAR_WIDTH = 720;

std::string& StoreNotice() {
    static std::string file;
    return file;
}
GameLoading::Pace& LoadingPace() {
    static GameLoading::Pace pace = GameLoading::Pace::FrameBudget;
    return pace;
}
}  // namespace

void CoverPage::SetStoreNotice(const std::string& file) { StoreNotice() = file; }
void CoverPage::SetLoadingPace(GameLoading::Pace pace) { LoadingPace() = pace; }

void CoverPage::Start() { Routines::Start(Load(), this); }

Routine CoverPage::Load() {
    // A retry runs this same routine again, so the traces of the failed attempt are cleared before
    // anything is loaded.
    _failed = false;
    if (Failure) Failure->SetActive(false);
    SetProgress(0);
    // The texts are part of what is loaded: until then the cover speaks plain English.
    const std::string error = co_await GameLoading::Run([this](int p) { SetProgress(p); }, LoadingPace());
    if (!error.empty()) {
        _failed = true;
        _message = error;
        Log::Error("Cover: loading stopped: " + error);
        if (FailureText) FailureText->Text = error;
        if (Failure) Failure->SetActive(true);
        co_return;
    }
    // Without a Notice node the text is not consumed, and the game goes straight on to "Home".
    if (!StoreNotice().empty() && Notice != nullptr) {
        const std::string text = "The saved games could not be read. They were kept as " + StoreNotice() +
                                 " in the data folder, and the game starts afresh.";
        // Cleared after the text has been put together from it; from then on a later cover finds
        // nothing to tell.
        StoreNotice().clear();
        Log::Warning("Cover: " + text);
        if (NoticeText) NoticeText->Text = text;
        Notice->SetActive(true);
        co_return;  // its button goes on
    }
    GoHome();
}

void CoverPage::GoHome() { NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Home")); }

void CoverPage::SetProgress(int percent) {
    _progress = percent;
    // The fill grows by width alone: 50 percent gives 720 * 50 / 100 = 360 units.
    if (ProgressFill) ProgressFill->SizeDelta = {BAR_WIDTH * static_cast<float>(percent) / 100, 0};
    // The mark is still inactive until the percentage passes PROGRESS_SHEET, and it is never
    // hidden again here, so the fade runs once even when a retry takes the progress back to 0.
    if (Mark != nullptr && !Mark->ActiveSelf() && percent > GameLoading::PROGRESS_SHEET) {
        // The hexes of the mark come with the sprite sheet.
        for (const auto& child : Mark->Children())
            if (auto* cell = dynamic_cast<Image*>(child.get())) cell->Picture = UiSprite("Tile");
        Mark->SetActive(true);
        Mark->SetGroupAlpha(0);
        Tweens::FadeGroup(Mark, 1, 0.4f)->SetEase(Ease::OutCubic);
    }
    if (Percent) Percent->Text = std::to_string(percent) + " %";
}

void CoverPage::Retry() {
    // Any load of this page that is still running is stopped first; two of them would drive the
    // same bar and panels.
    Routines::StopAll(this);
    Log::Info("Cover: retry");
    Routines::Start(Load(), this);
}

void CoverPage::QuitGame() { App::Instance().Quit(); }

void BuildCoverScene(Scene& scene) {
    scene.MainCamera().Background = BACKGROUND;
    Canvas& ui = scene.Ui();
    auto* page = ui.Create<UiNode>("CoverPage");
    page->Stretch();
    page->KeepInSafeArea = true;
    auto* cover = page->Add<CoverPage>();

    // A cluster of hexes over the title, drawn from plain rounded boxes.
    auto* mark = page->Create<UiNode>("Mark");
    mark->Place({0.5f, 0.69f}, {0, 0}, {400, 460});
    const Color tints[] = {PanelStyle::ACCENT, PanelStyle::POSITIVE, PanelStyle::GOLD, PanelStyle::NEGATIVE};
    // Four neighbouring hexes in a diamond.
    const Vec2 cells[] = {{-80, 0}, {0, 139}, {80, 0}, {0, -139}};
    for (int i = 0; i < 4; ++i) {
        Image* cell = AddImage(mark, "Cell" + std::to_string(i), cells[i], {150, 173}, tints[i]);
        cell->PreserveAspect = true;
    }
    // Hidden until SetProgress() has given the cells their picture, which is not available before
    // the sprite sheet is loaded.
    mark->SetActive(false);
    cover->Mark = mark;
    Label* title = AddText(page, "Title", {0, 0}, {1000, 200}, 150, Color::White(), true);
    title->Place({0.5f, 0.5f}, {0, 0}, {1000, 200});
    title->Text = "Hexpanse";
    title->Outline = 6;
    title->OutlineColor = Color::Hex(0x0D1620);

    auto* bar = AddImage(page, "Progress", {0, 0}, {BAR_WIDTH, 34}, Color::Hex(0x3E4A5A));  // opaque: no seams
    bar->Place({0.5f, 0.36f}, {0, 0}, {BAR_WIDTH, 34});
    bar->CornerRadius = 17;
    bar->PreserveAspect = false;
    cover->ProgressFill = AddImage(bar, "Fill", {0, 0}, {0, 0}, PanelStyle::ACCENT);
    // Anchored to the left edge over the bar's full height, with the pivot on that edge, so the x
    // of SizeDelta is the width in units and a y of 0 keeps the height of the bar. SetProgress()
    // relies on this.
    cover->ProgressFill->AnchorMin = {0, 0};
    cover->ProgressFill->AnchorMax = {0, 1};
    cover->ProgressFill->Pivot = {0, 0.5f};
    cover->ProgressFill->CornerRadius = 17;
    cover->ProgressFill->PreserveAspect = false;
    cover->Percent = AddText(page, "Percent", {0, 0}, {400, 70}, 44, Color::White().WithAlpha(0.8f));
    cover->Percent->Place({0.5f, 0.36f}, {0, -70}, {400, 70});

    // The failure screen: what went wrong, and the two ways on.
    auto failure = MakePanel("Failure", {900, 700});
    auto* panel = static_cast<UiNode*>(page->AddChild(std::move(failure)));
    panel->Place({0.5f, 0.5f}, {0, -80}, {900, 700});
    Label* heading = AddText(panel, "Heading", {0, 250}, {800, 90}, 56, PanelStyle::NEGATIVE, true);
    heading->Text = "Hexpanse cannot start";
    cover->FailureText = AddText(panel, "Message", {0, 40}, {800, 300}, 42, PanelStyle::INK);
    cover->QuitButton = AddButton(panel, "Quit", {-200, -240}, {340, 120}, "Quit", PanelStyle::INK_SOFT);
    cover->RetryButton = AddButton(panel, "Retry", {200, -240}, {340, 120}, "Retry", PanelStyle::POSITIVE);
    cover->QuitButton->AddListener([cover] { cover->QuitGame(); });
    cover->RetryButton->AddListener([cover] { cover->Retry(); });
    panel->SetActive(false);
    cover->Failure = panel;

    // The notice of a damaged store that was kept aside: shown once, then on to the home page.
    auto notice = MakePanel("Notice", {900, 640});
    auto* note = static_cast<UiNode*>(page->AddChild(std::move(notice)));
    note->Place({0.5f, 0.5f}, {0, -80}, {900, 640});
    Label* noteHeading = AddText(note, "Heading", {0, 220}, {800, 90}, 56, PanelStyle::GOLD, true);
    noteHeading->Text = "A fresh start";
    cover->NoticeText = AddText(note, "Message", {0, 20}, {800, 300}, 42, PanelStyle::INK);
    cover->NoticeButton = AddButton(note, "Ok", {0, -220}, {340, 120}, "OK", PanelStyle::POSITIVE);
    cover->NoticeButton->AddListener([cover] { cover->GoHome(); });
    note->SetActive(false);
    cover->Notice = note;
}

void RegisterCoverScene() { App::RegisterScene("Cover", BuildCoverScene); }

}  // namespace hex
