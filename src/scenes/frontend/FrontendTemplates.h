#pragma once
#include <memory>
#include <string>
#include <vector>

namespace hex {

class Node;
class Scene;

// Registers the panel templates of the front-end pages: "PlaygroundPage", "CollectionPage",
// "PurchasePrompt", "CollectionLite", "LanguageSelector", "ProductionStaff", and the shared
// ones they open ("StandardHint", "GameAssistant", "PopupRoot", "Coin").
void RegisterPageTemplates();

// The home's sub-pages by name ("CreateGame", "Settings", "Profile", "Achievements"); none for
// another name.
std::unique_ptr<Node> BuildFrontendPage(const std::string& name);
const std::vector<std::string>& FrontendPageNames();

// A scene of its own for the sub-pages, with a tab bar and the popup layer: the pages can be
// opened and used without the home page ("Pages"; the first page shown is FirstPage).
void RegisterPagesScene();
void BuildPagesScene(Scene& scene);
inline std::string PagesSceneFirstPage = "CreateGame";

}  // namespace hex
