#pragma once
#include <memory>
#include <string>
#include <vector>

#include "battle/Instr.h"
#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "records/Record.h"

namespace hex {

class NotificationCenter;

class NumberAnimator;
struct Finger;
enum class ShowResult;

// Folds the grow instructions of one tile within one round into the first of them, so an
// uploaded record stays small; round markers separate the rounds.
void MergeGrowupInstrs(std::vector<Instr>& instrs);

// The result panel of every battle outside the campaign: victory or defeat, the score and its
// parts, the score per round, coins, statistics, the leaderboard and the finished record.
class GameResultCtrl final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr float GRAPH_WIDTH = 900;
    static constexpr float GRAPH_HEIGHT = 600;
    static constexpr int MAX_UPDATE_SIZE = 9000;
    static constexpr float GRAPH_GROW = 2.5f;
    static constexpr float COUNT = 1.5f;
    static constexpr int ADS_OFFER = 2;

    Label* Title = nullptr;
    Image* Icon = nullptr;
    Label* Mode = nullptr;
    Label* Size = nullptr;
    Label* Grade = nullptr;
    Label* Round = nullptr;
    UiNode* GraphBoard = nullptr;
    Image* GraphItem = nullptr;
    NumberAnimator* Score = nullptr;
    NumberAnimator* Coin = nullptr;
    Label* ScoreLabel = nullptr;
    Label* CoinLabel = nullptr;
    Label* NewHighestScore = nullptr;
    UiNode* ScoreDetail = nullptr;
    Button* VideoButton = nullptr;
    Label* DoubleCoinReward = nullptr;
    Label* LeaderboardText = nullptr;
    Label* Version = nullptr;
    UiNode* ItemInfo = nullptr;
    Label* ItemInfoText = nullptr;
    Color SELECTED = Color::Rgba8(255, 255, 255, 48);
    Color UNSELECTED = Color::Rgba8(0, 0, 0, 48);

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void Init(bool result);
    void Exit();
    void WatchVideo();
    void Report();
    void OnVideoResult(ShowResult result);
    // Finger handlers (registered while the panel is enabled).
    void FingerDown(Vec2 screen);
    void FingerUp();

    int TheScore() const { return _score; }
    int AddCoin() const { return _addCoin; }
    const std::vector<Image*>& Bars() const { return _items; }
    // The scores the bars show: one per round, and the battle's end when it changed since the
    // last round began (a stronghold lost in the final round shows as a lower last bar).
    const std::vector<Section>& GraphSections() const { return _graph; }
    static std::vector<Section> GraphOf(const std::vector<Section>& rounds, const Section& end);

private:
    void CoinCountDone();
    bool _result = false;
    int _score = 0, _tileScore = 0, _tileNumber = 0, _killScore = 0, _killNumber = 0, _addCoin = 0;
    int _oldBest = 0;
    bool _adsShow = true;
    NotificationCenter* _bus = nullptr;  // the bus subscribed to, the battle's of its time
    Record _record;
    std::vector<Image*> _items;
    std::vector<Section> _graph;
    int _endRound = 0;
};

// The summary of a downloaded leaderboard record.
class GameSummaryCtrl final : public Behaviour {
public:
    static constexpr float GRAPH_WIDTH = 540;
    static constexpr float GRAPH_HEIGHT = 300;

    Label* Rank = nullptr;
    Label* Username = nullptr;
    Label* Date = nullptr;
    Image* Icon = nullptr;
    Label* Mode = nullptr;
    Label* Size = nullptr;
    Label* Grade = nullptr;
    Label* Round = nullptr;
    UiNode* GraphBoard = nullptr;
    Image* GraphItem = nullptr;
    Label* Score = nullptr;
    Button* Replay = nullptr;
    Label* OldVersion = nullptr;

    void Init(int rank, const std::string& username, const Record& record);
    void Playback();

private:
    Record _record;
};

// A title/value row.
class ProfileItemCtrl final : public Behaviour {
public:
    Label* Title = nullptr;
    Label* Value = nullptr;
    void Init(const std::string& title, const std::string& value);
};

struct Subtotal;

// The statistics block of one ladder map (or the overall one) on the profile page.
class SubtotalCtrl final : public Behaviour {
public:
    static constexpr float ITEM_WIDTH = 900;
    static constexpr float ITEM_HEIGHT = 100;

    Image* Top = nullptr;
    Image* Icon = nullptr;
    Label* Title = nullptr;
    Label* Name = nullptr;
    Label* Value = nullptr;
    Image* Handle = nullptr;
    UiNode* Viewport = nullptr;
    UiNode* Content = nullptr;
    UiNode* ItemTemplate = nullptr;

    void Init(int map, const Subtotal& subtotal);
    void Unfold();
    float ContentHeight() const { return _contentHeight; }
    bool Unfolded() const { return _unfold; }
    // The rows as (title, value), in order.
    std::vector<std::pair<std::string, std::string>> RowTexts() const;

private:
    std::vector<ProfileItemCtrl*> _rows;
    float _contentHeight = 100;
    bool _unfold = false;
    bool _stable = true;
};

// "yyyy.MM.dd" of record ticks (100 ns since 0001-01-01, local time).
std::string TicksToDate(std::int64_t ticks);

std::unique_ptr<Node> BuildGameResult();
std::unique_ptr<Node> BuildGameSummary();
std::unique_ptr<Node> BuildSubtotal();

}  // namespace hex
