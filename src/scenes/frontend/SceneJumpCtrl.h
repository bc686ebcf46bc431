#pragma once
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"

namespace hex {

// Loads the scene a page asks for on the bus ("NotifySceneJump" with its name). A scene that
// this build does not have yet ends the game cleanly instead: everything a page stores is
// stored before it asks to leave.
class SceneJumpCtrl final : public Behaviour, public INotificationSubscriber {
public:
    void Awake() override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;
    static void JumpScene(const std::string& name);
};

}  // namespace hex
