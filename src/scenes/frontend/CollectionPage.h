#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "battle/Notification.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "engine/Ui.h"

namespace hex {

class NumberAnimator;
class TileStyleTableData;
enum class ShowResult;

// The video offers of the collection go through these, so a test can stand in for the
// advertising service; by default they ask the rewarded-video helper.
namespace VideoOffer {
bool Ready();
void Show(int id, std::function<void(ShowResult)> onFinish);
inline std::function<bool()> ReadyOverride;
inline std::function<void(int, std::function<void(ShowResult)>)> ShowOverride;
inline constexpr int STYLE_UNLOCK = 5;
}  // namespace VideoOffer

// One tile style of the collection: its picture, a coloured bottom bar with an icon and the
// price (or the new mark), and a shine sweeping over styles that can be unlocked now.
class TileStyleItemCtrl final : public Behaviour {
public:
    static constexpr Color Green = Color::Rgba8(92, 164, 74, 128);
    static constexpr Color Cyan = Color::Rgba8(52, 150, 178, 128);
    static constexpr Color Orange = Color::Rgba8(204, 140, 35, 160);
    static constexpr float SHINE_FROM = -180, SHINE_TO = 180, SHINE_TIME = 1.5f;
    static constexpr float SELECTED_ALPHA = 0.5f, UNSELECTED_ALPHA = 0.375f;

    Image* Background = nullptr;
    Image* Photo = nullptr;
    Image* Bottom = nullptr;
    Image* Icon = nullptr;
    Label* Price = nullptr;
    UiNode* Shine = nullptr;

    void Init(const TileStyleTableData& row, bool ad);
    void Reset();
    void SetSelected(bool selected);
    int Entry() const { return _entry; }
    bool Ad() const { return _ad; }
    bool Owned() const;
    bool ShineOn() const { return _shine; }

private:
    void SetShine(bool on);
    void ShowIcon(const std::string& sprite);
    int _entry = 0;
    int _price = 0;
    bool _ad = false;
    bool _shine = false;
};

// The tile-style collection: owned styles first, then a divider and the locked ones.
class CollectionPage final : public Behaviour, public INotificationSubscriber {
public:
    static constexpr int column = 3;
    static constexpr float padding_top = 200, padding_bottom = 200, divide_height = 200;
    static constexpr Vec2 CELL{280, 370};
    static constexpr Vec2 SPACING{20, 20};
    static constexpr float COUNT_DOWN = 1.5f;

    Label* Title = nullptr;
    NumberAnimator* Coin = nullptr;
    UiNode* ItemTemplate = nullptr;
    UiNode* Content = nullptr;
    UiNode* Divider = nullptr;
    Label* DividerText = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    std::vector<std::string> AttentionList() override;
    void Notify(const Notification& n) override;

    void Init();
    void Layout();
    void TileStyleItemClicked(int key);
    void Close();

    TileStyleItemCtrl* Item(int entry) const;
    const std::vector<TileStyleItemCtrl*>& Items() const { return _order; }
    float ContentHeight() const;

private:
    bool _subscribed = false;
    bool _initialised = false;
    bool _adsReady = false;
    std::vector<TileStyleItemCtrl*> _order;  // table order
};

// The unlock prompt of one style: coins, or a video for styles that allow it.
class PurchasePromptCtrl final : public Behaviour {
public:
    Label* Title = nullptr;
    Image* Photo = nullptr;
    Image* CoinIcon = nullptr;
    Label* Price = nullptr;
    Label* Tip = nullptr;
    Image* TickIcon = nullptr;

    void Init(const TileStyleTableData& style, bool ad);
    void Confirm();
    void Close();
    ~PurchasePromptCtrl() override { *_alive = false; }
    void OnDestroy() override { *_alive = false; }
    int Entry() const { return _entry; }
    bool Ad() const { return _ad; }

private:
    void Own(int paid);
    // The video's answer may come after the prompt is gone.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
    int _entry = 0;
    int _price = 0;
    bool _ad = false;
};

// The compact style picker of the map editor: one button per offered style.
class CollectionLiteCtrl final : public Behaviour {
public:
    UiNode* Grid = nullptr;
    Button* ItemTemplate = nullptr;

    void Init(const std::vector<int>& entries);
    void Select(int entry);
    const std::vector<Button*>& Buttons() const { return _buttons; }

private:
    std::vector<Button*> _buttons;
};

std::unique_ptr<UiNode> BuildTileStyleItem();
std::unique_ptr<Node> BuildCollectionPage();
std::unique_ptr<Node> BuildPurchasePrompt();
std::unique_ptr<Node> BuildCollectionLite();

}  // namespace hex
