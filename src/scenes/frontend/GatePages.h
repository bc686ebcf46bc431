#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "battle/MapInfo.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

namespace hex {

class GateMapTableData;
class MapThumbCtrl;

// The campaign's chapter list: one thumbnail per chapter (its boss gate's map), the stars
// obtained and what each chapter needs.
class GateCatalogPage final : public Behaviour {
public:
    static constexpr int OPEN_CHAPTERS = 4;
    static constexpr int UNLOCK_NEED = 24;

    Label* Title = nullptr;
    Label* Status = nullptr;
    Label* Tips = nullptr;
    UiNode* Content = nullptr;  // the thumbnails' parent

    void Start() override;
    void OnDestroy() override;
    // A chapter thumbnail's click.
    void ShowGateChapterPage(int chapter);

    int TotalStars() const { return _total; }
    const std::vector<MapThumbCtrl*>& Items() const { return _items; }
    const std::vector<const GateMapTableData*>& Bosses() const { return _bosses; }

private:
    Routine DrawThumbs();
    std::vector<const GateMapTableData*> _bosses;
    std::vector<MapThumbCtrl*> _items;
    int _total = 0;
};

// The gates of one chapter, as a popup over the chapter list.
class GateChapterPage final : public Behaviour {
public:
    UiNode* Body = nullptr;  // the panel, shrunk to fit a wide screen
    Label* Title = nullptr;
    Label* Tips = nullptr;
    UiNode* Content = nullptr;

    static constexpr Vec2 PANEL_SIZE{1020, 1520};

    void Init(int chapter);
    void Start() override;
    void OnDestroy() override;
    // A gate thumbnail's click: plays the gate when it is open and its map is read.
    void GateTest(int index);
    void Close();

    const std::vector<MapThumbCtrl*>& Items() const { return _items; }
    const std::vector<const GateMapTableData*>& Gates() const { return _gates; }
    bool Parsed(int index) const { return _parsed.at(static_cast<std::size_t>(index)); }

private:
    Routine DrawThumbs();
    int _chapter = 0;
    std::vector<const GateMapTableData*> _gates;
    std::vector<MapThumbCtrl*> _items;
    std::vector<std::optional<MapInfo>> _infos;
    std::vector<bool> _parsed;
};

// The chapter list as a page of its own: the home page shows it as its challenge sub-page,
// with `back` behind a back button.
std::unique_ptr<UiNode> BuildGateCatalogPage(std::function<void()> back = {});
std::unique_ptr<Node> BuildGateChapterPage();
// The campaign's panel templates ("GateChapterPage", "GateResult").
void RegisterCampaignTemplates();
// A scene with the chapter list alone ("Challenge"), for a run that starts there.
void RegisterChallengeScene();

}  // namespace hex
