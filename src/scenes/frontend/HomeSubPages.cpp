/*
 * Builds the pages that the home page shows in front of its main page and lists them in one table
 * of name, title and builder. Except for the editor's entry, a builder first makes a frame with a
 * title bar, then builds the page itself, hides that page's own heading and moves it into the
 * frame's content area. The frame's back arrow hands control back to the home page.
 */
#include "scenes/frontend/HomeSubPages.h"

#include "content/LocalText.h"
#include "scenes/editor/EditorHomePage.h"
#include "scenes/frontend/GatePages.h"
#include "scenes/frontend/HomePage.h"
#include "scenes/frontend/AchievementsPage.h"
#include "scenes/frontend/CreateGamePage.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/ProfilePage.h"
#include "scenes/frontend/SettingsPage.h"

namespace hex {

namespace {

// A page of its own inside the home's frame: the frame's title bar and back arrow replace the
// page's own title.
HomeSubPageBuilder Framed(const std::string& name, std::string (*title)(), std::unique_ptr<Node> (*build)()) {
    // The title function is called when the page is built, not when the table is made, so the text
    // is looked up afresh for each build.
    return [name, title, build](HomePage& home) {
        std::unique_ptr<UiNode> frame = BuildTitledPage(name, title(), home);
        std::unique_ptr<Node> page = build();
        if (Node* own = page->Find("Body/Title")) own->SetActive(false);
        // The move makes the frame the owner; a page that is not moved is destroyed on return.
        if (Node* content = frame->Find("Content")) content->AddChild(std::move(page));
        return frame;
    };
}

}  // namespace

const std::vector<HomeSubPageEntry>& HomeSubPages() {
    // Made on the first call and kept until the program ends, so references to the entries stay
    // valid.
    static const std::vector<HomeSubPageEntry> pages{
        {HomeSubPage::GateCatalog, LocalText::CHALLENGE,
         [](HomePage& home) {
             // The frame's title bar stands for the chapter list's own title.
             std::unique_ptr<UiNode> frame = BuildTitledPage(HomeSubPage::GateCatalog, LocalText::CHALLENGE(), home);
             std::unique_ptr<UiNode> page = BuildGateCatalogPage();
             if (Node* own = page->Find("Title")) own->SetActive(false);
             // The cast gives null for a part that is missing or is no UiNode, and such a part is
             // left out.
             for (const char* part : {"Status", "StarIcon"})  // up into the title's place
                 if (auto* node = dynamic_cast<UiNode*>(page->Find(part))) node->AnchoredPosition.y += 180;
             if (Node* content = frame->Find("Content")) content->AddChild(std::move(page));
             return frame;
         }},
        {HomeSubPage::CreateGame, LocalText::CREATE_GAME,
         Framed(HomeSubPage::CreateGame, LocalText::CREATE_GAME, BuildCreateGamePage)},
        {HomeSubPage::EditorHome, LocalText::EDITOR, BuildEditorHomePage},
        {HomeSubPage::Profile, LocalText::PROFILE, Framed(HomeSubPage::Profile, LocalText::PROFILE, BuildProfilePage)},
        {HomeSubPage::Achievements, LocalText::ACHIEVEMENTS,
         Framed(HomeSubPage::Achievements, LocalText::ACHIEVEMENTS, BuildAchievementsPage)},
        {HomeSubPage::Settings, LocalText::SETTINGS, Framed(HomeSubPage::Settings, LocalText::SETTINGS, BuildSettingsPage)},
    };
    return pages;
}

std::unique_ptr<UiNode> BuildTitledPage(const std::string& name, const std::string& title, HomePage& home) {
    auto page = std::make_unique<Image>(name);
    page->Stretch();
    page->SetColor(Color::Hex(0x1B2838));
    page->RaycastTarget = true;  // the main page underneath takes no taps
    auto* bar = page->Create<Image>("TitleBar");
    bar->AnchorMin = {0, 1};
    bar->AnchorMax = {1, 1};
    bar->Pivot = {0.5f, 1};
    bar->SizeDelta = {0, 180};
    bar->SetColor(Color::Hex(0x263A52));
    Label* label = AddText(bar, "Title", {0, 0}, {800, 120}, 64, Color::White(), true);
    label->Text = title;
    Button* back = AddButton(bar, "Back", {0, 0}, {130, 130}, "←", PanelStyle::ACCENT);
    back->Place({0, 0.5f}, {100, 0}, {130, 130});
    // The listener keeps a plain pointer, so the page must not outlive the home page it was built
    // for.
    HomePage* owner = &home;
    back->AddListener([owner] { owner->GotoMainPage(); });
    auto* content = page->Create<UiNode>("Content");
    // The 180 is the title bar's height; change both together or the content slides under the bar
    // or leaves a gap.
    content->Stretch(0, 0, 0, 180);
    return page;
}

}  // namespace hex
