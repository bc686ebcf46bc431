#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "records/Record.h"

namespace hex {

struct LeaderboardEntry;
class NotificationCenter;

// One row of a board: rank badge, number, name, the check of a verified score, the score, and
// on map boards a button that replays the player's best game.
class LeaderboardItem final : public Behaviour {
public:
    std::string Ladder;
    std::string BackendId;
    int Rank = 0;
    Image* Background = nullptr;
    Image* Frame = nullptr;
    Label* No = nullptr;
    Label* Username = nullptr;
    Label* Score = nullptr;
    Image* Verified = nullptr;
    Button* Replay = nullptr;
};

// One tab's board: the rows under `Template`'s parent and the player's own row.
class LeaderboardPanel final : public Behaviour {
public:
    Image* Background = nullptr;
    UiNode* Template = nullptr;
    UiNode* MySelf = nullptr;
    // Rows beyond the template, made on the tab's first showing (the page builds them).
    std::function<UiNode*(UiNode* list)> MakeRow;
};

// The ladder leaderboards: the overall board and one per ladder map, 100 top entries each and
// the player's own entry; a map board's row replays that player's best game.
class LeaderboardPage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr int TABS = 6;
    static constexpr int ROWS = 100;
    static constexpr float ROW_HEIGHT = 130;
    static constexpr float LIST_WIDTH = 900;
    static constexpr Vec2 PANEL_SIZE{1000, 1720};
    static constexpr float MIN_HEIGHT = 1000;  // about four rows and the player's own
    static constexpr Color TAB_OVERALL_COLOR = Color::Rgba8(128, 64, 64, 128);
    static constexpr Color TAB_DEFAULT_COLOR = Color::Rgba8(0, 0, 0, 64);
    static constexpr Color NO_1_COLOR = Color::Rgba8(255, 160, 0, 255);
    static constexpr Color NO_2_COLOR = Color::Rgba8(0, 160, 255, 255);
    static constexpr Color NO_3_COLOR = Color::Rgba8(0, 200, 0, 255);

    Label* Title = nullptr;
    Label* ResetText = nullptr;
    // Shown while the backend cannot be reached.
    Label* StatusText = nullptr;
    Label* VerifiedText = nullptr;
    std::array<Button*, TABS> Tabs{};
    std::array<LeaderboardPanel*, TABS> Panels{};

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void SelectTab(int index);
    void Download(int index);
    void RefreshBoard(const std::string& name, const std::vector<LeaderboardEntry>& list);
    void RefreshMy(const std::string& name, const LeaderboardEntry* entry);
    void SetLeaderboardItem(int index, LeaderboardItem* row, const LeaderboardEntry* entry, bool self);
    void OnClickReplay(LeaderboardItem* row);
    void Close();
    // A downloaded record's text (Base64) as a full record the game can replay; none otherwise,
    // with the reason.
    static std::optional<Record> GetRecord(const std::string& text, std::string* why = nullptr);

    // "RESET_AFTER 1d 02:03:04" for `ticksLeft` (100 ns) until the reset.
    static std::string ResetAfter(std::int64_t ticksLeft);
    // UTC now as date-time ticks; tests set another clock.
    static inline std::function<std::int64_t()> NowUtcTicks;

    int Index() const { return _index; }
    bool Requesting() const { return _request; }
    // The rows of a tab, the template first (inactive ones included).
    std::vector<LeaderboardItem*> Rows(int index) const;
    LeaderboardItem* MyRow(int index) const;

private:
    static std::int64_t UtcNow();
    int TabOf(const std::string& name) const;
    void ShowRecordRefused();

    int _index = 0;
    std::int64_t _reset = 0;
    std::array<bool, TABS> _initialized{};
    std::array<bool, TABS> _downloaded{};
    int _rank = 0;
    std::string _username;
    bool _request = false;
    // The reset moment whose passing already asked for the new period.
    std::int64_t _passedReset = 0;
    NotificationCenter* _bus = nullptr;
};

std::unique_ptr<Node> BuildLeaderboardPage();

}  // namespace hex
