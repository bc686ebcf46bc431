#include "scenes/frontend/SceneJumpCtrl.h"

#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"
#include "engine/App.h"

namespace hex {

void SceneJumpCtrl::Awake() { NotificationCenter::Instance().AddSubscriber(this); }

void SceneJumpCtrl::OnDestroy() { NotificationCenter::Instance().RemoveSubscriber(this); }

std::vector<std::string> SceneJumpCtrl::AttentionList() {
    return {NotificationName::NotifySceneJump, NotificationName::NotifySceneLoad};
}

void SceneJumpCtrl::Notify(const Notification& n) {
    if (n.name != NotificationName::NotifySceneJump) return;  // a scene load needs nothing here
    if (const auto* name = n.Data<std::string>()) JumpScene(*name);
}

void SceneJumpCtrl::JumpScene(const std::string& name) {
    if (App::HasScene(name)) {
        App::Instance().LoadScene(name);
        return;
    }
    // A page that asks for a scene we do not have stays where it is.
    Log::Error("SceneJumpCtrl: no scene named '" + name + "'; the scene stays");
}

}  // namespace hex
