#pragma once
#include <string>
#include <vector>

#include "content/TableDataManager.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

// The rows of a plain content sheet in table order (entries ascending), cast to their type.
template <typename T>
std::vector<const T*> TableRows(const char* sheet) {
    std::vector<const T*> out;
    if (const TableDataManager::Table* table = TableDataManager::GetRawDataTable(sheet))
        for (const auto& [entry, row] : *table)
            if (const auto* t = dynamic_cast<const T*>(row.get())) out.push_back(t);
    return out;
}

namespace Frontend {
void Sound(const std::string& name, int priority = 100);
// Pops the panel holding `node` (or the node itself) off the scene's popup layer.
void ClosePanel(Node* panel);
// The panel template from the templates package, pushed on the popup layer; none without a layer.
UiNode* OpenPanel(const std::string& templateName, bool modal, bool animator, float alpha);
// Owned tile styles that the style table has.
int OwnedStyleCount();
}  // namespace Frontend

// Keeps a page's body (laid out for a 1080 x 1920 portrait screen) whole on any screen: it is
// scaled down to fit its parent. A page may give a landscape arrangement: its own design size
// and, for some of its parts, other places and sizes; a wide parent gets that one.
class FitToParent final : public Behaviour {
public:
    Vec2 Design{1080, 1920};
    Vec2 LandscapeDesign;  // none: the portrait arrangement everywhere
    struct Part {
        UiNode* Node = nullptr;
        Vec2 Position;      // anchored position in landscape
        Vec2 Size;          // size in landscape; none keeps it
        Vec2 PortraitPosition, PortraitSize;
    };
    // Where `node` goes in landscape (its portrait place is remembered now).
    void Landscape(UiNode* node, Vec2 position, Vec2 size = {});
    bool IsLandscape() const { return _landscape; }
    // How far a part moved from its portrait place (tips that follow a control).
    Vec2 Shift(const UiNode* node) const;
    void LateUpdate(float dt) override;
    void Fit();

private:
    void Arrange(bool landscape);
    std::vector<Part> _parts;
    bool _landscape = false;
};

// A page filling its parent with a body of the design size that FitToParent keeps on screen.
// Returns the page; `body` receives the body.
std::unique_ptr<UiNode> MakePage(const std::string& name, UiNode** body);

}  // namespace hex
