#pragma once
#include <memory>

#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

class GameData;
class RandomX;

// The gift popup for a new tile style (template "GetTileStyle").
class GetTileStyleCtrl final : public Behaviour {
public:
    static constexpr float GROW_TIME = 0.5f;
    static constexpr float START_SCALE = 0.1f;
    Label* Title = nullptr;
    Image* Photo = nullptr;
    Button* CloseButton = nullptr;

    void Init(int entry);
    void Close();
    int Entry() const { return _entry; }

private:
    int _entry = 0;
};

std::unique_ptr<Node> BuildGetTileStyle();

namespace GameHelper {
// Styles priced this high or more are the ones a gift can give.
inline constexpr int GIFT_STYLE_MIN_PRICE = 2000;
// Gives one tile style the profile does not own, priced GIFT_STYLE_MIN_PRICE or more: the rows
// in table order, shuffled with `rand`, the first. The profile owns it from now on and the
// session marks it new. 0 when every such style is owned.
int GiftTileStyle(GameData& data, RandomX& rand);
// The reward of a finished break on the home page: ADS_COIN coins, and a style on the first
// break and every ADS_BONUS_COUNT-th after it (counted before this one). The style or 0.
int RewardHomeVideo(GameData& data, RandomX& rand);
}  // namespace GameHelper

}  // namespace hex
