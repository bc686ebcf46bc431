#pragma once
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Ui.h"
#include "online/net/GlobalNetwork.h"

namespace hex {

// Getting back into an online battle: the home page's offer of a stored one, and the modal
// "reconnecting" banner that retries while the battle's link is lost. The room's log is the
// truth: moves this copy made while cut off and the room never got are lost. Lives on the
// global object for the whole run.
class RejoinFlow final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr double RETRY_EVERY = 2;

    static RejoinFlow* Instance() { return _instance; }

    void Awake() override;
    void OnDestroy() override;
    void Update(float dt) override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    // The home page: a battle stored to rejoin is offered; declining leaves it for good.
    // False when there is none to offer.
    bool OfferOnHome();
    bool Reconnecting() const { return _active; }

    // The banner's node goes with its scene.
    void BannerGone() { _banner = nullptr, _bannerText = nullptr; }

private:
    void Begin(const RejoinTicket& ticket);
    void Attempt();
    void ShowBanner();
    void HideBanner();
    void GiveUp(const std::string& why);
    static bool InOnlineBattle();

    static inline RejoinFlow* _instance = nullptr;
    bool _subscribed = false;
    bool _active = false;
    bool _waiting = false;  // an attempt is on its way
    double _window = 60;  // how long to keep trying: as long as the service keeps the seat
    double _deadline = 0, _retryAt = 0;
    RejoinTicket _ticket;
    UiNode* _banner = nullptr;
    Label* _bannerText = nullptr;
};

}  // namespace hex
