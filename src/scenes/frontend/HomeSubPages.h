#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Ui.h"

namespace hex {

class HomePage;

// The home page's sub-pages by name.
namespace HomeSubPage {
inline const std::string Main = "MainPage", GateCatalog = "GateCatalogPage", CreateGame = "CreateGamePage",
                         EditorHome = "EditorHomePage", Profile = "ProfilePage", Achievements = "AchievementsPage",
                         Settings = "SettingsPage";
}

// Builds a sub-page: a full-screen node under the home page (the home shows and hides it).
using HomeSubPageBuilder = std::function<std::unique_ptr<UiNode>(HomePage& home)>;

struct HomeSubPageEntry {
    std::string Name;
    std::function<std::string()> Title;  // the localized title of a page not built yet
    HomeSubPageBuilder Build;            // none: a titled empty page with a way back
};

// The one table of the sub-pages. A page plugs in by naming its builder on its line.
const std::vector<HomeSubPageEntry>& HomeSubPages();

// The popups the home opens from the panel templates; a button whose template is not
// registered stays hidden.
namespace HomePopup {
inline const std::string Collection = "CollectionPage", Leaderboard = "LeaderboardPage";
}

// A page with a title bar and a back button to the main page: the frame of the sub-pages.
// Returns the page; its content area is the child "Content".
std::unique_ptr<UiNode> BuildTitledPage(const std::string& name, const std::string& title, HomePage& home);

}  // namespace hex
