#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "battle/MapInfo.h"
#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Ui.h"

namespace hex {

class HomePage;
class MapThumbCtrl;
enum class ShowResult;

// The editor's entry on the home page: ten map slots as thumbnails. A locked slot is opened by
// a sponsor break or 1000 coins; an empty one creates a map, a filled one continues it.
class EditorHomePage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr int SLOTS_COUNT = 10;
    static constexpr int VIDEO_OFFER = 4;

    Label* Title = nullptr;
    Label* Tip = nullptr;
    Button* ShareButton = nullptr;
    UiNode* Grid = nullptr;
    std::vector<MapThumbCtrl*> Items;  // one per slot

    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void ShowDetail(int slot);
    void CreateNewMap(int slot, MapInfo& info);
    void ContinueEdit(int slot, MapInfo& info);
    void AdsHint(int slot);
    void WatchVideo();
    void AdFinished(ShowResult result);
    void UseCoin();
    void Share();

    const MapInfo& InfoOf(int slot) const { return _infoList.at(static_cast<std::size_t>(slot)); }
    // Whether the thumbnail routine has drawn every slot.
    bool ThumbsDone() const { return _thumbsDone; }

private:
    void OpenForm(int slot, MapInfo& info, bool create);
    void ShowSlot(int slot);
    Routine DrawThumbs();
    std::array<MapInfo, SLOTS_COUNT> _infoList;
    bool _subscribed = false;
    bool _thumbsDone = false;
};

// The sub-page as the home builds it.
std::unique_ptr<UiNode> BuildEditorHomePage(HomePage& home);

}  // namespace hex
