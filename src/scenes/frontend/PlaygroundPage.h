#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

class LadderMapTableData;
class NumberAnimator;

// One ladder map row of the gallery (the editor's map detail shows the same row): icon, name,
// description, and for a map not owned the lock mask with its price or requirement and the
// confirm panel.
class MapItemCtrl final : public Behaviour {
public:
    static constexpr float CURRENT_ALPHA = 0.375f;
    static constexpr float OTHER_ALPHA = 0.1875f;

    Image* Background = nullptr;
    Image* Icon = nullptr;
    Label* Name = nullptr;
    Label* Desc = nullptr;
    UiNode* UnlockMask = nullptr;
    Label* UnlockRequire = nullptr;
    UiNode* UnlockConfirmPanel = nullptr;
    Label* UnlockConfirm = nullptr;

    void Init(const LadderMapTableData& row);
    void Refresh();
    // Icon, name and description only.
    void InitDetail(const LadderMapTableData& row);
    // A tap on the mask: closes an open confirm panel; opens it only when the required map is owned.
    void Unlock();
    void Confirm();
    void Cancel();

    int Entry() const { return _entry; }
    bool Owned() const;
    bool ConfirmOpen() const { return UnlockConfirmPanel != nullptr && UnlockConfirmPanel->ActiveSelf(); }

private:
    void ShowDetail(const LadderMapTableData& row);
    int _entry = 0;
};

// The map gallery: every ladder map that is offered, to pick an owned one or buy the next.
class PlaygroundPage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr float COUNT_DOWN = 1.5f;

    Label* Title = nullptr;
    NumberAnimator* Coin = nullptr;
    UiNode* Rows = nullptr;        // the scrolled content
    UiNode* ItemTemplate = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void Init();
    void OnItemClicked(int index, int map);
    void Close();
    const std::vector<MapItemCtrl*>& Items() const { return _items; }

private:
    bool _subscribed = false;
    bool _initialised = false;
    std::vector<MapItemCtrl*> _items;
};

// The row as the gallery's template builds it (also the editor's map detail).
// A ladder map's detail in a popup: its row with icon, name and description only.
class MapDetailCtrl final : public Behaviour {
public:
    MapItemCtrl* Item = nullptr;
    void Init(const LadderMapTableData& row);
    void Close();
};

std::unique_ptr<UiNode> BuildMapItem();
// The "MapDetail" panel template.
std::unique_ptr<Node> BuildMapDetail();
std::unique_ptr<Node> BuildPlaygroundPage();

}  // namespace hex
