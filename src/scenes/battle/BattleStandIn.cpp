/*
 * Shows the battle's step, score and points as text and lets one button or key move the battle on.
 * Build creates the nodes and stores them in the component, Update rewrites their text and
 * positions from BattleCore, and NextStep passes the request to the Hub or the notification
 * center. No battle state is kept here, so each update starts from what the core says.
 */
#include "scenes/battle/BattleStandIn.h"

#include <string>

#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "engine/Touch.h"

namespace hex {
namespace {
constexpr Color PANEL = Color::Hex(0x10161F, 0.72f);
constexpr Color ACCENT = Color::Hex(0x3BA7E0);
}  // namespace

// The order of the tests matters: the turn is checked before the playback mode, so in a replay the
// other players' pauses can still be skipped, while the person's own turn cannot be ended by hand.
void BattleStandIn::NextStep() {
    BattleCore& core = BattleCore::Instance();
    if (core.Step() == BattleStep::Finish) return;
    if (!core.IsMyTurn()) {
        NotificationCenter::Instance().Post(NotificationName::NotifySkipAIShow);
        return;
    }
    if (core.Mode() == BattleMode::Playback) return;
    if (core.Step() == BattleStep::Expand) Hub::Instance().ExpandEnd();
    else Hub::Instance().GrowupEnd();
}

void BattleStandIn::Update(float /*dt*/) {
    if (Keys::Pressed(Key::Space) || Keys::Pressed(Key::Return)) NextStep();
    BattleCore& core = BattleCore::Instance();
    const Player* my = core.My();
    const Player* op = core.Operator();
    std::string status = "Round " + std::to_string(core.Round()) + "  ";
    std::string button;
    if (core.Step() == BattleStep::Finish) {
        status += "Battle over";
        button = "";
    } else if (core.IsMyTurn()) {
        const bool replay = core.Mode() == BattleMode::Playback;
        status += core.Step() == BattleStep::Expand ? "Attack: tap your tile, then a target" : "Grow: tap or hold your tiles";
        if (replay) status = "Round " + std::to_string(core.Round()) + "  Replay";
        button = replay ? "" : (core.Step() == BattleStep::Expand ? "End attack" : "End turn");
    } else {
        status += op != nullptr ? op->Name + " is playing" : "";
        button = "Skip";
    }
    Status->Text = status;
    if (my != nullptr) {
        Score->Text = "Score " + std::to_string(core.ConvertScore(my->Score));
        Points->Text = "Points " + std::to_string(my->Point);
    }
    // The counters sit where the score and income texts fly to: 160 px either side of the
    // middle, 100 px below the top.
    if (const Canvas* canvas = Status->GetCanvas(); canvas != nullptr && canvas->Scale() > 0) {
        // Positions are in canvas units, so pixels are divided by the scale: at a scale of 0.5, k
        // is 2, the bar is 268 units high and the score sits at (-320, -200). The sizes given in
        // Build hold only until this has run.
        const float k = 1 / canvas->Scale();
        // The cast relies on Build, which adds this component to an Image.
        auto* bar = static_cast<UiNode*>(GetNode());
        bar->SizeDelta = {0, 134 * k};
        Score->AnchoredPosition = {-160 * k, -100 * k};
        Points->AnchoredPosition = {160 * k, -100 * k};
        Status->AnchoredPosition = {0, -40 * k};
    }
    // The button is hidden when the battle is over and during the person's own turn in a replay,
    // the states that give it no label.
    Next->SetActive(!button.empty());
    if (!button.empty()) Next->SetLabel(button, 44);
}

BattleStandIn* BattleStandIn::Build(Canvas& canvas) {
    auto* bar = canvas.Create<Image>("StandInTop");
    bar->Stretch(0, 0, 0, 0);
    // Both anchors on the top edge and a pivot at the top let the bar span the width and hang down
    // by its height.
    bar->AnchorMin = {0, 1};
    bar->AnchorMax = {1, 1};
    bar->Pivot = {0.5f, 1};
    bar->SizeDelta = {0, 170};
    bar->AnchoredPosition = {0, 0};
    bar->SetColor(PANEL);
    bar->RaycastTarget = true;
    auto* self = bar->Add<BattleStandIn>();

    auto counter = [&](const char* name, float x) {
        auto* l = bar->Create<Label>("", 50, name);
        l->Place({0.5f, 1}, {x, -55}, {360, 70});
        l->Bold = true;
        return l;
    };
    self->Score = counter("Score", -220);
    self->Points = counter("Points", 220);
    self->Score->SetColor(Color::Rgba8(255, 160, 0));
    self->Points->SetColor(Color::Rgba8(255, 120, 255));
    self->Status = bar->Create<Label>("", 40, "Status");
    self->Status->Place({0.5f, 1}, {0, -128}, {1040, 56});

    // A child of the canvas and not of the bar, so it can be anchored to the bottom right corner.
    auto* next = canvas.Create<Button>("StandInNext");
    next->Place({1, 0}, {-40, 60}, {340, 120}, {1, 0});
    next->CornerRadius = 28;
    next->SetColor(ACCENT);
    next->AddListener([] { NextStep(); });
    next->SetLabel("End attack", 44);
    self->Next = next;
    return self;
}

}  // namespace hex
