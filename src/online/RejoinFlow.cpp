/*
 * Brings a player back into an online battle after its link is lost. Begin opens a limited time
 * window, either from a disconnect noticed during a battle or from the confirm button of the home
 * page's offer. Update then starts the attempts, redraws the countdown and ends the window, while
 * the outcome of an attempt comes back through Notify. _active spans the whole window and _waiting
 * a single attempt inside it, so Begin must run before either means anything.
 */
#include "online/RejoinFlow.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "engine/App.h"
#include "engine/Time.h"
#include "online/net/RoomRules.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {

namespace N = NotificationName;

namespace {

// Tells the flow when the banner's scene takes it away.
class BannerCtrl final : public Behaviour {
public:
    void OnDestroy() override {
        // The flow may already be destroyed when a scene is torn down, hence the check on
        // Instance.
        if (RejoinFlow* flow = RejoinFlow::Instance()) flow->BannerGone();
    }
};

void GoHome() { NotificationCenter::Instance().Post(N::NotifySceneJump, std::string("Home")); }

// A hint whose either button goes Home.
void HintThenHome(const std::string& title, const std::string& text) {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    std::unique_ptr<Node> made = BuildStandardHint();
    auto* hint = made->Get<StandardHintCtrl>();
    // With no popup root or no hint control there is nothing to press, so the jump happens at once
    // and the player is not left in a dead battle.
    if (root == nullptr || hint == nullptr) {
        GoHome();
        return;
    }
    hint->Init(title, text);
    // The raw pointer stays good after the move below: moving the unique_ptr hands over the node
    // without relocating it.
    hint->OnConfirm = [hint] {
        hint->Close();
        GoHome();
    };
    hint->OnCancel = hint->OnConfirm;
    if (hint->CancelButton) hint->CancelButton->SetActive(false);
    // With Cancel hidden, Confirm moves to x = 0 and keeps its height.
    if (hint->ConfirmButton) hint->ConfirmButton->AnchoredPosition = {0, hint->ConfirmButton->AnchoredPosition.y};
    root->PushSubPanel(std::move(made), true, true, PopupRootCtrl::DEFAULT_ALPHA);
}

}  // namespace

void RejoinFlow::Awake() {
    _instance = this;
    NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
}

void RejoinFlow::OnDestroy() {
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
    // Cleared only by its current holder, so destroying an older instance does not unregister a
    // newer one.
    if (_instance == this) _instance = nullptr;
}

std::vector<std::string> RejoinFlow::AttentionList() {
    return {N::NotifyDisconnected, N::NotifyRejoined, N::NotifyRejoinFailed};
}

// All three conditions matter: a finished battle or another battle mode has no seat to return to,
// and a link lost outside the Battle scene is not this flow's concern.
bool RejoinFlow::InOnlineBattle() {
    const BattleCore& core = Battle::Current().Core();
    return App::Instance().ActiveSceneName() == "Battle" && core.Mode() == BattleMode::Multiplayer &&
           core.Step() != BattleStep::Finish;
}

void RejoinFlow::Notify(const Notification& n) {
    GlobalNetwork& net = GlobalNetwork::Instance();
    if (n.name == N::NotifyRejoined) {
        if (_active) Log::Info("RejoinFlow: back in the battle");
        _active = _waiting = false;
        HideBanner();
        return;
    }
    if (n.name == N::NotifyRejoinFailed) {
        // Without a running window the failure concerns nobody here, and GiveUp would send the
        // player Home for no reason.
        if (!_active) return;
        _active = _waiting = false;
        HideBanner();
        const std::string* why = n.Data<std::string>();
        GiveUp(why ? *why : std::string());
        return;
    }
    // Disconnected.
    if (_active) {
        _waiting = false;  // this attempt failed; the next one comes after a pause
        return;
    }
    if (!InOnlineBattle()) return;
    const std::string* cause = n.Data<std::string>();
    if (cause && *cause == "Replaced") {
        // The same player took the seat from another copy: this one is out of the battle.
        Log::Info("RejoinFlow: the seat went to a newer link of this player");
        GiveUp(LocalText::REJOIN_REPLACED());
        return;
    }
    std::optional<RejoinTicket> ticket = net.StoredRejoin();
    // Without a ticket there is nothing to rejoin with, and a kicked player is not brought back,
    // so both end here without a banner.
    if (!ticket || (cause && *cause == "Kicked")) return;
    Log::Info("RejoinFlow: the battle's link is lost (" + (cause ? *cause : std::string("?")) + "); reconnecting");
    Begin(*ticket);
}

void RejoinFlow::Begin(const RejoinTicket& ticket) {
    _ticket = ticket;
    _active = true;
    _waiting = false;
    // At least one second, so a grace of zero or less still leaves time for the first attempt.
    _window = std::max(1, GlobalNetwork::Instance().RejoinGrace());
    _deadline = Time::RealTime() + _window;
    // Due immediately: the next Update makes the first attempt without the usual pause.
    _retryAt = Time::RealTime();
    ShowBanner();
}

void RejoinFlow::Attempt() {
    _waiting = true;
    // The pause counts from the start of an attempt. One that fails after 0.5 s is followed by the
    // next 1.5 s later; one that fails after 3 s is followed on the next Update.
    _retryAt = Time::RealTime() + RETRY_EVERY;
    GlobalNetwork::Instance().Rejoin(_ticket);
}

void RejoinFlow::Update(float) {
    if (!_active) return;
    const double now = Time::RealTime();
    // Checked before anything else, so an attempt that never gets an answer still ends with the
    // window.
    if (now >= _deadline) {
        Log::Info("RejoinFlow: no way back within " + std::to_string(static_cast<int>(_window)) + " s");
        // The flow goes idle before the network calls, so nothing they trigger is taken for a
        // failed attempt of this window.
        _active = _waiting = false;
        GlobalNetwork::Instance().ForgetRejoin();
        GlobalNetwork::Instance().Disconnect();
        HideBanner();
        GiveUp(LocalText::REJOIN_TIMEOUT());
        return;
    }
    if (!_waiting && now >= _retryAt) Attempt();
    if (_banner == nullptr) ShowBanner();  // a scene came and took it
    // Rounded up: 59.2 s left shows 60, and the count reaches 1, not 0, in the last second.
    if (_bannerText) _bannerText->Text = Format(LocalText::RECONNECTING(), static_cast<int>(std::ceil(_deadline - now)));
}

void RejoinFlow::ShowBanner() {
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    // Callable again at any time: an existing banner is kept, and a missing root only delays it,
    // since Update asks again on each frame of the window.
    if (root == nullptr || _banner != nullptr) return;
    std::unique_ptr<UiNode> panel = MakePanel("ReconnectBanner", {760, 220});
    panel->Add<BannerCtrl>();
    _bannerText = AddText(panel.get(), "Text", {0, 0}, {700, 160}, 48, PanelStyle::INK, true);
    _bannerText->Text = Format(LocalText::RECONNECTING(), static_cast<int>(_window));
    // Modal: the map and the computers wait while this copy is cut off.
    _banner = root->PushSubPanel(std::move(panel), true, false, PopupRootCtrl::DEFAULT_ALPHA);
}

void RejoinFlow::HideBanner() {
    if (_banner == nullptr) return;
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(_banner);
    // Cleared so that a later ShowBanner builds a new panel and does not take the old one for
    // present.
    _banner = nullptr;
    _bannerText = nullptr;
}

void RejoinFlow::GiveUp(const std::string& why) {
    HintThenHome(LocalText::REJOIN_FAILED_TITLE(), Format(LocalText::REJOIN_FAILED_CONTENT(), why));
}

bool RejoinFlow::OfferOnHome() {
    GlobalNetwork& net = GlobalNetwork::Instance();
    std::optional<RejoinTicket> ticket = net.StoredRejoin();
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    if (!ticket || _active || root == nullptr || !App::HasScene("Lobby")) return false;
    std::unique_ptr<Node> made = BuildStandardHint();
    auto* hint = made->Get<StandardHintCtrl>();
    if (hint == nullptr) return false;
    Log::Info("RejoinFlow: offering the battle in room '" + ticket->room + "'");
    hint->Init(LocalText::REJOIN_TITLE(), Format(LocalText::REJOIN_CONTENT(), RoomRules::ParseRoomName(ticket->room).title));
    // The callbacks outlive this call, so they hold their own copy of the ticket and not the local
    // optional.
    const RejoinTicket t = *ticket;
    hint->OnConfirm = [this, hint, t] {
        hint->Close();
        Begin(t);
    };
    hint->OnCancel = [hint, t] {
        hint->Close();
        Log::Info("RejoinFlow: the stored battle is declined");
        GlobalNetwork::Instance().DeclineRejoin(t);
    };
    root->PushSubPanel(std::move(made), true, true, PopupRootCtrl::DEFAULT_ALPHA);
    return true;
}

}  // namespace hex
