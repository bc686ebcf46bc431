/*
 * Gives a tile style as a present and shows it in a small popup. GiftTileStyle picks the style and
 * records it in the profile, and RewardHomeVideo adds coins and calls it on some breaks. The popup
 * displays an entry it is given, and closing it changes nothing in the profile. None of this
 * writes the archive, which is left to the caller.
 */
#include "scenes/frontend/GetTileStyle.h"

#include <algorithm>

#include "battle/GameConstant.h"
#include "battle/GameHelper.h"
#include "battle/RandomX.h"
#include "base/Log.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Tween.h"
#include "scenes/frontend/GameData.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex {

// An unknown entry still gets the title but leaves the photo as built. Otherwise the photo starts
// at 0.1 of its size and reaches full size in half a second, with OutBack overshooting a little
// before it settles.
void GetTileStyleCtrl::Init(int entry) {
    _entry = entry;
    if (Title) Title->Text = LocalText::NEW_TILE_STYLE();
    const auto* row = TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, entry);
    if (Photo != nullptr && row != nullptr) {
        SetSprite(Photo, row->Image());
        Photo->SetLocalScale(START_SCALE);
        Tweens::Scale(Photo, 1.0f, GROW_TIME)->SetEase(Ease::OutBack).SetRealTime();
    }
}

void GetTileStyleCtrl::Close() {
    AudioManager::Instance().LoadSound(AssetName::UI_Click);
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(GetNode());
    else GetNode()->Destroy();
}

std::unique_ptr<Node> BuildGetTileStyle() {
    auto panel = MakePanel("GetTileStyle", {760, 860});
    auto* ctrl = panel->Add<GetTileStyleCtrl>();
    ctrl->Title = AddText(panel.get(), "Title", {0, 330}, {680, 90}, 58, PanelStyle::INK, true);
    auto* glow = AddImage(panel.get(), "Glow", {0, 40}, {420, 420}, Color::Hex(0xF5E2BC));  // opaque: a translucent disc shows seams
    glow->CornerRadius = 200;  // under half the size: no seam across the disc
    glow->PreserveAspect = false;
    ctrl->Photo = AddImage(panel.get(), "Photo", {0, 40}, {360, 360}, Color::White());
    ctrl->CloseButton = AddButton(panel.get(), "Close", {0, -320}, {380, 120}, "✓", PanelStyle::POSITIVE, "IconChecked");
    ctrl->CloseButton->AddListener([ctrl] { ctrl->Close(); });
    return panel;
}

namespace GameHelper {

int GiftTileStyle(GameData& data, RandomX& rand) {
    std::vector<int> candidates;
    if (const auto* table = TableDataManager::GetRawDataTable(TableDataSheet::TileStyle)) {
        for (const auto& [entry, row] : *table) {
            const auto* style = dynamic_cast<const TileStyleTableData*>(row.get());
            if (style != nullptr && style->Price() >= GIFT_STYLE_MIN_PRICE && data.TheProfile.GetTileStyle(style->Entry()) == 0)
                candidates.push_back(style->Entry());
        }
    }
    // Has to return before front(), which is undefined on an empty list. 0 doubles as the answer
    // for no gift, so a caller tests for it before showing a popup.
    if (candidates.empty()) return 0;
    const int entry = ConfuseList(candidates, rand).front();
    data.TheProfile.SetTileStyle(entry, 1);
    // Keeps an entry that is already marked new from being listed twice.
    if (std::find(data.NewStyles.begin(), data.NewStyles.end(), entry) == data.NewStyles.end())
        data.NewStyles.push_back(entry);
    return entry;
}

int RewardHomeVideo(GameData& data, RandomX& rand) {
    Profile& profile = data.TheProfile;
    profile.Coin += GameConstant::ADS_COIN;
    int style = 0;
    // Tested before the increment: if ADS_BONUS_COUNT were 3, counts 0, 3 and 6 would give a
    // style, which are breaks 1, 4 and 7.
    if (profile.AdsCount % GameConstant::ADS_BONUS_COUNT == 0) style = GiftTileStyle(data, rand);
    profile.AdsCount += 1;
    return style;
}

}  // namespace GameHelper
}  // namespace hex
