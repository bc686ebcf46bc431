#pragma once
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"

namespace hex {

// Loads the scene a page asks for on the bus ("NotifySceneJump" with its name). An unknown
// name is logged as an error and nothing changes.
class SceneJumpCtrl final : public Behaviour, public INotificationSubscriber {
public:
    void Awake() override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;
    static void JumpScene(const std::string& name);
};

}  // namespace hex
