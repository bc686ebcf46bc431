/*
 * Chooses the tutorial bubble for challenge gates 1001 to 1007 during the local player's turn. The
 * object subscribes itself for its whole lifetime; Notify sorts the incoming notifications into "a
 * tile is focused" and "nothing is focused" and passes that to NotifyTutorial. There the gate, the
 * battle step and the state of certain cells pick a text, and ShowAt or Hide posts the outcome as
 * another notification. No lesson progress is stored: each call works it out again from the
 * battle.
 */
#include "scenes/battle/Tutorial.h"

#include "battle/BattleCore.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "scenes/frontend/UiNotificationName.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "scenes/battle/HudOverlays.h"

namespace hex {
namespace N = NotificationName;

Tutorial::Tutorial() { NotificationCenter::Instance().AddSubscriber(this); }

// The notification centre was given this raw pointer, so it has to be taken back before the object
// goes.
Tutorial::~Tutorial() { NotificationCenter::Instance().RemoveSubscriber(this); }

BattleCore& Tutorial::Core() const { return BattleCore::Instance(); }

// These are the names Notify branches on; a new trigger needs an entry here and a branch there.
std::vector<std::string> Tutorial::AttentionList() {
    return {N::NotifyCurtainOpened, N::NotifyBottomActived, N::NotifyTileFocused, N::NotifyNoneFocused};
}

void Tutorial::Notify(const Notification& n) {
    BattleCore& core = Core();
    if (core.Mode() != BattleMode::Challenge || !core.IsMyTurn()) return;
    if (n.name == N::NotifyCurtainOpened || n.name == N::NotifyNoneFocused) {
        NotifyTutorial(false, nullptr);
    } else if (n.name == N::NotifyBottomActived) {
        // The bar returns at the start of the person's turn and after an unfocused step end:
        // the grow step's lessons need the second one too.
        NotifyTutorial(false, nullptr);
    } else if (n.name == N::NotifyTileFocused) {
        if (const auto* tile = n.Data<Tile*>()) NotifyTutorial(true, *tile);
    }
}

// Accepts null, as does IsMyGrowableTile, so the lesson rows can pass a looked-up cell straight
// in. The cast is there because GetTargets takes a non-const tile.
bool Tutorial::IsMyExpandableTile(const Tile* tile) const {
    if (tile == nullptr || tile->Seat() != Core().MySeat()) return false;
    return !Core().GetTargets(const_cast<Tile*>(tile)).empty();
}

bool Tutorial::IsMyGrowableTile(const Tile* tile) const {
    return tile != nullptr && tile->Seat() == Core().MySeat() && tile->Growable();
}

// The index names the map cell the bubble belongs to; OFFSET then shifts it from that cell's
// centre.
void Tutorial::ShowAt(int index, const std::string& text) {
    const Vec2 centre = Core().TheMap().GetTileCenter(index);
    Bubble bubble{Vec2{centre.x + OFFSET.x, centre.y + OFFSET.y}, text};
    NotificationCenter::Instance().Post(N::NotifyShowBubble, bubble);
}

void Tutorial::Hide() { NotificationCenter::Instance().Post(N::NotifyHideBubble); }

void Tutorial::NotifyTutorial(bool focus, const Tile* tile) {
    BattleCore& core = Core();
    const GateMapTableData* gate = core.GateData();
    if (gate == nullptr) return;
    const int entry = gate->Entry();
    // Gates outside the range have no lessons, and returning here neither shows nor hides a
    // bubble.
    if (entry < 1001 || entry > 1007) return;
    const Map& map = core.TheMap();
    auto at = [&](int index) -> const Tile* { return map.GetTile(index); };
    const std::uint8_t me = core.MySeat();
    // Both lambdas treat a missing cell as false, so a true result also proves the pointer can be
    // followed.
    auto mine = [&](const Tile* t) { return t != nullptr && t->Seat() == me; };
    auto isFree = [&](const Tile* t) { return t != nullptr && t->IsFree(); };
    const bool expand = core.Step() == BattleStep::Expand;
    const bool grow = core.Step() == BattleStep::Growup;
    const int myTiles = static_cast<int>(core.GetTiles(me).size());

    if (focus) {
        // Focus rows need the expand step and a tile of mine that can attack; otherwise the
        // bubble stays as it is.
        if (!expand || !IsMyExpandableTile(tile)) return;
        switch (entry) {
            case 1001:
                // The bubble goes to the next cell, not the focused one: focusing 17 points at 24,
                // and focusing 24 points at 32.
                if (tile == at(17)) ShowAt(24, LocalText::BUBBLE_1_1());
                else if (tile == at(24)) ShowAt(32, LocalText::BUBBLE_1_2());
                return;
            case 1002:
                // Shown when the attack would be too weak: attack 2 against defence 3 brings the
                // bubble up, 3 against 3 doesn't.
                if (tile == at(39) && at(40) != nullptr && tile->AttackPower() < at(40)->DefendPower())
                    ShowAt(40, LocalText::BUBBLE_2_1());
                return;
            case 1003:
                // Holding a single tile stands for "nothing captured yet", so the hint ends with
                // the first gain.
                if (tile == at(16) && myTiles == 1) ShowAt(31, LocalText::BUBBLE_3_1());
                return;
            case 1004:
                if (tile == at(17) && isFree(at(24))) ShowAt(24, LocalText::BUBBLE_4_1());
                else if (tile == at(24) && isFree(at(32))) ShowAt(32, LocalText::BUBBLE_4_2());
                return;
            case 1005: return;
            case 1006:
                if (tile == at(8) && myTiles == 1) ShowAt(9, LocalText::BUBBLE_6_1());
                return;
            case 1007: {
                // Unlike the other gates, any attacking tile of the player will do here. What
                // counts is that cell 17 belongs to someone else; its Defend value picks the text.
                const Tile* a = at(17);
                if (a == nullptr || mine(a) || isFree(a)) return;
                ShowAt(17, a->Defend >= 1 ? LocalText::BUBBLE_7_1() : LocalText::BUBBLE_7_2());
                return;
            }
        }
        return;
    }

    // With nothing focused, the first matching row wins and a gate without a match hides the
    // bubble, so an outdated hint doesn't linger.
    switch (entry) {
        case 1001:
            // Cell 24 is asked before 17 in both steps, so when both qualify the bubble sits on
            // 24.
            if (expand && IsMyExpandableTile(at(24))) return ShowAt(24, LocalText::BUBBLE_1_3());
            if (expand && IsMyExpandableTile(at(17))) return ShowAt(17, LocalText::BUBBLE_1_4());
            if (grow && IsMyGrowableTile(at(24))) return ShowAt(24, LocalText::BUBBLE_1_5());
            if (grow && IsMyGrowableTile(at(17))) return ShowAt(17, LocalText::BUBBLE_1_5());
            return Hide();
        case 1002:
            if (expand && !mine(at(39))) return ShowAt(39, LocalText::BUBBLE_2_2());
            // The growable test comes first because it also rules out a null cell before Active is
            // called.
            if (grow && IsMyGrowableTile(at(39)) && !at(39)->Active()) return ShowAt(39, LocalText::BUBBLE_2_3());
            return Hide();
        case 1003:
            if (expand && myTiles == 1) return ShowAt(18, LocalText::BUBBLE_3_2());
            return Hide();
        case 1004:
            // Appears in the grow step when the player's cell 32 can't grow any more while 39 is
            // still free.
            if (grow && mine(at(32)) && !at(32)->Growable() && isFree(at(39))) return ShowAt(32, LocalText::BUBBLE_4_3());
            return Hide();
        case 1005:
            // In the grow step the hint depends on cell 33 not being the player's; in the expand
            // step it depends on the player having one tile.
            if (grow && !mine(at(33))) return ShowAt(33, LocalText::BUBBLE_5_2());
            if (expand && myTiles == 1) return ShowAt(33, LocalText::BUBBLE_5_1());
            return Hide();
        case 1006:
            if (expand && myTiles == 1) return ShowAt(8, LocalText::BUBBLE_6_2());
            return Hide();
        case 1007: {
            const Tile* a = at(17);
            // The null test must stand on its own: both lambdas return false for a missing cell,
            // so their negations would let it through to a->Defend.
            if (expand && a != nullptr && !mine(a) && !isFree(a))
                return ShowAt(17, a->Defend >= 1 ? LocalText::BUBBLE_7_3() : LocalText::BUBBLE_7_4());
            return Hide();
        }
    }
}

}  // namespace hex
