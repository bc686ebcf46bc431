/*
 * Holds the widget pointers, layout constants and state of one popup component that serves both as
 * a pause panel and as a result panel, and declares the builder that hands its node tree to the
 * caller. Pause and Result are the two ways in, and AsResult reads the flag that tells them apart.
 * The public pointers start null and own nothing, so they have to be filled in before the
 * component can use them.
 */
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "engine/Node.h"
#include "engine/Ui.h"
#include "records/Record.h"

namespace hex {

// Forward declarations are enough because this header uses these types in declarations alone; a
// file that looks inside them needs their full headers.
class GateMapTableData;
class NumberAnimator;
enum class ShowResult;

// The campaign's pause and result popup: the gate's stars or what wins them, the first-win
// reward, the score per round, and the ways on: home, again, the next gate, a video star.
class GateResultCtrl final : public Behaviour {
public:
    static constexpr float GRAPH_WIDTH = 900;
    static constexpr float GRAPH_HEIGHT = 600;
    static constexpr float GRAPH_GROW = 2.5f;
    static constexpr float STAR_GROW = 0.5f;
    static constexpr float COUNT = 1.5f;
    static constexpr int ADS_OFFER = 3;
    static constexpr Vec2 PANEL_SIZE{960, 1420};
    // Unlike the constants above, these two are ordinary members, so each popup carries its own
    // copy. Alpha 48 of 255 is about 19 percent.
    Color SELECTED = Color::Rgba8(255, 255, 255, 48);
    Color UNSELECTED = Color::Rgba8(0, 0, 0, 48);

    UiNode* Body = nullptr;  // the paper, shrunk to fit a wide screen
    Label* Title = nullptr;
    Image* Icon = nullptr;
    Label* Mode = nullptr;
    Label* Size = nullptr;
    Label* Grade = nullptr;
    Label* Round = nullptr;
    UiNode* StarRow = nullptr;
    std::array<Image*, 3> Stars{};
    UiNode* Conditions = nullptr;
    std::array<Label*, 3> ConditionLines{};
    Label* CoinLabel = nullptr;
    NumberAnimator* Coin = nullptr;
    Label* RewardText = nullptr;
    UiNode* GraphBoard = nullptr;
    Image* GraphItem = nullptr;
    UiNode* ItemInfo = nullptr;
    Label* ItemInfoText = nullptr;
    Button* VideoButton = nullptr;
    Button* NextButton = nullptr;
    Button* ResumeButton = nullptr;

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    void Pause();
    void Result(bool win);
    void Exit();
    void Retry();
    void Next();
    void Resume();
    void WatchVideo();
    void OnVideoResult(ShowResult result);
    void FingerDown(Vec2 screen);
    void FingerUp();

    bool AsResult() const { return _asResult; }
    bool OfferOn() const { return _adsShow; }
    int ShownStars() const { return _shownStars; }
    const std::vector<Image*>& Bars() const { return _items; }

private:
    void Labels();
    void SetMainInfo(const GateMapTableData& gate, bool asResult);
    void GrowStar(int index);
    void ReleaseHold();
    const GateMapTableData* NextGate() const;

    bool _asResult = false;
    bool _adsShow = false;
    bool _holding = false;
    bool _labelled = false;
    int _shownStars = 0;
    Record _record;
    // Bars hands out a reference to this list, which is good only as long as the component lives.
    std::vector<Image*> _items;
};

std::unique_ptr<Node> BuildGateResult();

}  // namespace hex
