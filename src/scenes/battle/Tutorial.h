#pragma once
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "base/Vec2.h"
#include "engine/Node.h"

namespace hex {

class BattleCore;
struct Tile;

// The first campaign gates teach through speech bubbles over tiles of their maps. Listens to
// the screen events of the person's progress and asks the scene to show or hide the bubble;
// it never changes the battle and keeps no state: every decision is made from the battle as
// it stands. Does nothing outside the campaign and on gates without a lesson.
class Tutorial final : public INotificationSubscriber {
public:
    static constexpr Vec2 DEFAULT_OFFSET{0, 0.56f};
    Vec2 OFFSET = DEFAULT_OFFSET;  // the bubble stands this far above its tile's centre

    Tutorial();
    ~Tutorial() override;
    Tutorial(const Tutorial&) = delete;
    Tutorial& operator=(const Tutorial&) = delete;

    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& notification) override;

    bool IsMyExpandableTile(const Tile* tile) const;
    bool IsMyGrowableTile(const Tile* tile) const;
    // Runs the current gate's script for a focus on `tile` (focus) or a cleared focus.
    void NotifyTutorial(bool focus, const Tile* tile);

private:
    BattleCore& Core() const;
    void ShowAt(int index, const std::string& text);
    void Hide();
};

// The tutorial as a part of the battle scene: lives and dies with its node.
class TutorialBehaviour final : public Behaviour {
public:
    Tutorial Script;
};

}  // namespace hex
