#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Ui.h"
#include "records/Profile.h"

namespace hex {

class AchievementTableData;
class NumberAnimator;

// One achievement: icon, name, description, progress, and its reward to collect.
class AchievementItem final : public Behaviour {
public:
    static constexpr Color COLLECTED = Color::Rgba8(0, 0, 0, 128);
    static constexpr Color COLLECTABLE = Color::Rgba8(32, 180, 32, 128);

    Image* Background = nullptr;
    Image* Icon = nullptr;
    Label* Name = nullptr;
    Label* Description = nullptr;
    Image* ProgressFill = nullptr;
    Label* ProgressText = nullptr;
    Image* RewardIcon = nullptr;
    Label* RewardText = nullptr;
    Color NormalColor = Color::Rgba8(38, 58, 82, 255);

    void Init(const AchievementTableData& row, const Achieve& achieve);
    void Reset();
    const AchievementTableData* TableData() const { return _row; }
    // The profile's record of the achievement (a fresh one when the profile has none).
    const Achieve& TheAchieve() const;
    bool Completed() const;
    bool Collectable() const { return Completed() && !TheAchieve().Received; }

private:
    const AchievementTableData* _row = nullptr;
    int _entry = 0;
    Achieve _fallback;
};

// The achievements, collectable first; a tap on a completed row collects its coins.
class AchievementsPage final : public Behaviour {
public:
    static constexpr float ROW_HEIGHT = 200;
    static constexpr float ROW_SPACING = 20;

    Label* Title = nullptr;
    NumberAnimator* Coin = nullptr;
    UiNode* Content = nullptr;
    UiNode* ItemTemplate = nullptr;

    void Start() override;
    void Update(float dt) override;
    // Each showing: the coin counter, then Init().
    void OnShow();
    void Init();
    void Receive(AchievementItem* row);

    // The rows in their shown order.
    const std::vector<AchievementItem*>& Rows() const { return _sorted; }

private:
    bool _built = false;
    std::vector<AchievementItem*> _items;   // table order
    std::vector<AchievementItem*> _sorted;  // shown order
    std::int64_t _lastFrame = -2;
};

std::unique_ptr<UiNode> BuildAchievementItem();
std::unique_ptr<Node> BuildAchievementsPage();

}  // namespace hex
