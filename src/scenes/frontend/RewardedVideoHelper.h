#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/Node.h"
#include "engine/Ui.h"
#include "store/GameConfig.h"

namespace hex {

enum class ShowResult { Failed, Skipped, Finished };

// Every rewarded-video offer goes through here. There is no advertising network: a "video" is
// an honest sponsor break, a panel on the scene's popup layer that says no advert is shown,
// shows a rules tip and counts down in real time. Waiting to the end is Finished, closing it
// earlier Skipped; no break ready, no popup layer or a scene change is Failed.
class RewardedVideoHelper {
public:
    static constexpr const char* PLACEMENT = "rewardedVideo";
    static constexpr const char* STATE_KEY = "Adverts_State";
    static constexpr const char* AD_START = "ad_start";
    static constexpr const char* AD_COMPLETE = "ad_complete";

    static RewardedVideoHelper& Instance();

    void Configure(const AdvertsConfig& config) { _config = config; }
    const AdvertsConfig& Config() const { return _config; }
    // Seconds one break lasts (short in test mode).
    int CountdownSeconds() const;

    // Enabled, no break showing, the cooldown passed since the last one, and fewer than the
    // daily limit finished on this local date.
    bool IsReady() const;
    bool IsShowing() const { return _showing; }
    int ShowingId() const { return _id; }

    // Opens a break for offer `id`; `onFinish` gets its result. With a `caller`, the call is
    // dropped when that node is destroyed before the break ends.
    void ShowRewardedAds(int id, std::function<void(ShowResult)> onFinish, const Node* caller = nullptr);
    // The panel reports its end (once).
    void End(ShowResult result);

    // Real time in seconds since 1970 and the local date "YYYY-MM-DD"; tests replace them.
    std::function<std::int64_t()> Clock;
    std::function<std::string()> Today;

    // Stored counters.
    struct State {
        std::int64_t Last = 0;  // when the last break ended (0: never)
        std::string Date;       // the local date the count belongs to
        int Finished = 0;       // breaks finished on that date
    };
    State LoadState() const;
    bool SaveState(const State& state) const;

    // Back to the start: default configuration, nothing showing, the system clock (tests).
    void Reset();

private:
    RewardedVideoHelper();
    void Report(int id, std::function<void(ShowResult)> onFinish, std::weak_ptr<const void> caller, bool hasCaller,
                ShowResult result);
    AdvertsConfig _config;
    bool _showing = false;
    int _id = 0;
    std::function<void(ShowResult)> _onFinish;
    std::weak_ptr<const void> _caller;
    bool _hasCaller = false;
};

// The sponsor break's panel (template "SponsorBreak").
class SponsorBreakCtrl final : public Behaviour {
public:
    Label* Title = nullptr;
    Label* Note = nullptr;
    Label* TipTitle = nullptr;
    Label* Tip = nullptr;
    Label* Countdown = nullptr;
    Label* TestMark = nullptr;
    Button* CloseButton = nullptr;
    Image* Bar = nullptr;  // the part of the wait still to go

    void Awake() override;
    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;
    // The close / collect button.
    void Close();
    int Remaining() const;
    bool Ended() const { return _ended; }

private:
    void Refresh();
    double _startedAt = 0;
    int _seconds = 15;
    int _shown = -1;
    bool _ended = false;
};

std::unique_ptr<Node> BuildSponsorBreak();

}  // namespace hex
