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
// scaled down to fit its parent, so a landscape window shows the same page smaller.
class FitToParent final : public Behaviour {
public:
    Vec2 Design{1080, 1920};
    void LateUpdate(float dt) override;
    void Fit();
};

// A page filling its parent with a body of the design size that FitToParent keeps on screen.
// Returns the page; `body` receives the body.
std::unique_ptr<UiNode> MakePage(const std::string& name, UiNode** body);

}  // namespace hex
