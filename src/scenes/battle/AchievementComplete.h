#pragma once
#include <memory>

#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

// The banner that announces one completed achievement: it slides down from above the top
// edge, stays three seconds and removes itself; while it shows, the next one waits.
class AchievementComplete final : public Behaviour {
public:
    static constexpr float START_Y = 140;
    static constexpr float SLIDE = 0.5f;
    static constexpr double STAY = 3.0;

    Image* Icon = nullptr;
    Label* Name = nullptr;
    Label* Reward = nullptr;

    void Awake() override;
    void Init(int entry);
    void OnDestroy() override;
    int Entry() const { return _entry; }

private:
    int _entry = 0;
};

std::unique_ptr<Node> BuildAchievementComplete();

}  // namespace hex
