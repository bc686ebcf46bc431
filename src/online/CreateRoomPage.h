#pragma once
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/Ui.h"
#include "online/net/RoomRules.h"

namespace hex {

class ConfigItemCtrl;
class LobbyPage;

// The form for a new room: map, size, teams, turn time, fog and the client flag.
class CreateRoomPage final : public Behaviour {
public:
    static constexpr float CONFIG_DURATION = 0.35f;
    static constexpr float CONFIG_X_L = -346;
    static constexpr float CONFIG_X_R = 346;
    static constexpr float CONFIG_Y = 30;
    static constexpr Ease CONFIG_EASE = Ease::OutQuint;

    ConfigItemCtrl* MapConfig = nullptr;
    ConfigItemCtrl* SizeConfig = nullptr;
    ConfigItemCtrl* GroupsConfig = nullptr;
    ConfigItemCtrl* TimeConfig = nullptr;
    Toggle* LockFog = nullptr;
    Toggle* ClientMore = nullptr;
    Image* MapIcon = nullptr;
    Image* MapIcon2 = nullptr;
    Label* MapName = nullptr;
    Label* SizeName = nullptr;
    Label* SizeName2 = nullptr;
    Label* SizeLabel = nullptr;
    Label* GroupsName = nullptr;
    Label* TimeName = nullptr;
    LobbyPage* Lobby = nullptr;

    void Start() override;
    void CreateRoom();
    void Close();
    // The selected map's detail on the popup layer.
    void ShowMapDetail();

    // The sizes offered: one per number of seats, no more seats than base styles.
    static std::vector<int> OfferedSizes();
    const std::vector<GroupsItem>& Groups() const { return _groups; }
    const GroupsItem* CurrentGroups() const;

private:
    void OnMapChanged(int dir);
    void OnSizeChanged(int dir);
    void BuildGroups(int seats);
    void Slide(UiNode* main, UiNode* second, int dir, ConfigItemCtrl* lock, const std::function<void()>& done);
    std::vector<GroupsItem> _groups;
    bool _started = false;
};

std::unique_ptr<Node> BuildCreateRoomPage();

}  // namespace hex
