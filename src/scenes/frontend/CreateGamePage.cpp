/*
 * Lets the player choose map, size, grade and tile style, and starts a ladder battle from the
 * choice. Each selector is filled with the table rows the profile qualifies for, and its callback
 * shows the current row and writes it to the profile. A map change rebuilds the grades, which
 * depend on the result reached on that map; an unlocked style rebuilds the sizes, which depend on
 * the number of styles owned. Notifications feed the same methods. The builder at the end creates
 * the nodes and sets the selector pointers, which Init() uses without checking.
 */
#include "scenes/frontend/CreateGamePage.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleSetup.h"
#include "battle/GameConstant.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "engine/Assets.h"
#include "engine/Time.h"
#include "records/Achievements.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/ConfigItemCtrl.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

Profile& TheProfile() { return GameData::Instance().TheProfile; }

const LadderMapTableData* LadderRow(int entry) {
    return TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, entry);
}
const MapSizeTableData* SizeRow(int entry) { return TableDataManager::Get<MapSizeTableData>(TableDataSheet::MapSize, entry); }
const GameGradeTableData* GradeRow(int entry) {
    return TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, entry);
}

// A value that is not in the list gives 0, so a stored choice that is no longer offered falls back
// to the first entry. The selector's callback then writes that entry to the profile.
int IndexOf(const std::vector<int>& values, int value) {
    auto it = std::find(values.begin(), values.end(), value);
    return it == values.end() ? 0 : static_cast<int>(it - values.begin());
}

// An entry can exist and still hold false, so finding the map is not enough.
bool Owns(const Profile& profile, int map) {
    const bool* owned = profile.Maps.Find(map);
    return owned != nullptr && *owned;
}

// A map without a record counts as 0, which leaves the grades up to entry 1 open in
// BuildGradeSelector().
int HighestGrade(int map) {
    const Subtotal* s = TheProfile().Subtotals.Find(map);
    return s == nullptr ? 0 : s->HighestGrade;
}

}  // namespace

void CreateGamePage::Awake() {
    if (_subscribed) return;
    NotificationCenter::Instance().AddSubscriber(this);
    _subscribed = true;
}

void CreateGamePage::OnDestroy() {
    // The flag pairs each removal with an earlier subscription, so a page that never woke up, or
    // is destroyed twice, does not touch the center.
    if (_subscribed) NotificationCenter::Instance().RemoveSubscriber(this);
    _subscribed = false;
}

void CreateGamePage::Start() {
    if (!_initialised) Init();
}

void CreateGamePage::Update(float) {
    // A page hidden and shown again skips frames: that is a new showing.
    const std::int64_t frame = Time::FrameCount();
    // With _lastFrame at 11, frame 12 passes quietly, while frame 40 counts as a new showing and
    // refreshes the badge.
    if (frame > _lastFrame + 1) OnShow();
    _lastFrame = frame;
}

std::vector<std::string> CreateGamePage::AttentionList() {
    return {NotificationName::NotifyStyleSelected, NotificationName::NotifyStyleUnlocked,
            NotificationName::NotifyMapSelected, NotificationName::NotifyMapUnlocked};
}

void CreateGamePage::Notify(const Notification& n) {
    // Nothing is lost by ignoring messages before Init(), because Init() reads the profile afresh.
    if (!_initialised) return;
    if (n.name == NotificationName::NotifyStyleSelected) {
        if (const int* entry = n.Data<int>()) ShowStyle(*entry);
    } else if (n.name == NotificationName::NotifyStyleUnlocked) {
        // The style in use is read from the profile, not from the message. The sizes are rebuilt
        // because one more owned style can open another size.
        ShowStyle(TheProfile().UseTileStyle);
        BuildSizeSelector();
        OnShow();
    } else if (n.name == NotificationName::NotifyMapSelected) {
        // This arrives in OnMapChanged() with DIR_NONE, so the map changes without a slide or a
        // sound. A map that is not among the offered ones changes nothing.
        if (const int* entry = n.Data<int>()) MapConfig->SetCurrentDirect(*entry);
    } else if (n.name == NotificationName::NotifyMapUnlocked) {
        BuildMapSelector();
        OnShow();
    }
}

void CreateGamePage::Init() {
    _initialised = true;
    ShowStyle(TheProfile().UseTileStyle);
    // The grade selector needs no call of its own: filling the map selector fires OnMapChanged(),
    // which builds the grades for the current map.
    BuildMapSelector();
    BuildSizeSelector();
    OnShow();
}

void CreateGamePage::OnShow() {
    const int points = GameHelper::CalCollectionPoints(GameData::Instance());
    if (BadgeText != nullptr) BadgeText->Text = std::to_string(points);
    if (Badge != nullptr) Badge->SetActive(points > 0);
}

bool CreateGamePage::RedDotShown() const { return RedDot != nullptr && RedDot->ActiveSelf(); }

int CreateGamePage::BadgeCount() const {
    // Reads the number back from the label, so it reports what is on display; a hidden badge
    // counts as 0.
    return Badge != nullptr && Badge->ActiveSelf() && BadgeText != nullptr ? std::atoi(BadgeText->Text.c_str()) : 0;
}

void CreateGamePage::ShowStyle(int entry) {
    // A missing row keeps the picture the image had.
    const auto* row = TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, entry);
    if (row != nullptr) SetSprite(TileStyle, row->Image());
}

void CreateGamePage::BuildMapSelector() {
    const Profile& profile = TheProfile();
    std::vector<int> offered;
    bool dot = false;
    for (const auto* row : TableRows<LadderMapTableData>(TableDataSheet::LadderMap)) {
        const bool owned = Owns(profile, row->Entry());
        if (owned && !row->Test()) {
            offered.push_back(row->Entry());
            continue;
        }
        // Only what the gallery lists and could sell now.
        if (row->Test() || owned) continue;
        // A RequireMap of 0 means that no other map has to be owned first. A map that costs 500
        // without such a condition lights the dot from exactly 500 coins on.
        const bool required = row->RequireMap() == 0 || Owns(profile, row->RequireMap());
        if (required && profile.Coin >= row->RequireCoin()) dot = true;
    }
    if (RedDot != nullptr) RedDot->SetActive(dot);
    // -1 marks the first callback after a rebuild, which must neither slide nor show a tip. It has
    // to be set before Init(), because Init() already fires the callback.
    _mapIndex = -1;
    MapConfig->OnSetCurrent([this](int dir) { OnMapChanged(dir); });
    // A single map does not loop. Its arrows then report an end, which OnMapChanged() answers with
    // a hint to the gallery.
    MapConfig->Init(offered, IndexOf(offered, profile.UseLadderMap), offered.size() > 1);
}

void CreateGamePage::OnMapChanged(int dir) {
    const bool end = dir == ConfigItemCtrl::DIR_PREV_HEAD || dir == ConfigItemCtrl::DIR_NEXT_TAIL;
    const LadderMapTableData* row = LadderRow(MapConfig->Current());
    // With one map, Next moves the index to 1, the selector puts it back to 0 and reports
    // DIR_NEXT_TAIL. The map is the same as before, so leaving early skips no update. An empty
    // list reports the same end from Init(), but _mapIndex is still -1 then and the code goes on
    // to the missing row.
    if (!MapConfig->Loop() && end && _mapIndex >= 0) {
        // One map: the gallery is where more come from.
        Tip(LocalText::CLICK_VIEW(), 530, 830, MapDisplay, MapConfig->GetNode());
        Frontend::Sound(AssetName::UI_Error);
        return;
    }
    // The map selector can wrap, so an end direction may still be a real move: from the last of
    // three maps, Next goes from index 2 to 0 with DIR_NEXT_TAIL. Comparing the indexes catches
    // this.
    const bool moved = _mapIndex >= 0 && MapConfig->CurrentIndex() != _mapIndex && dir != ConfigItemCtrl::DIR_NONE;
    _mapIndex = MapConfig->CurrentIndex();
    if (row == nullptr) {
        if (MapName != nullptr) MapName->Text.clear();
        BuildGradeSelector();
        return;
    }
    if (MapName != nullptr) MapName->Text = row->Name();
    if (moved) {
        const bool forward = dir == ConfigItemCtrl::DIR_NEXT || dir == ConfigItemCtrl::DIR_NEXT_TAIL;
        // The slide comes before the new sprite is set, because its ghost copies the picture the
        // icon still has.
        Slide(MapIcon, forward, MapConfig);
        Frontend::Sound(AssetName::UI_Switch);
    }
    SetSprite(MapIcon, row->Icon());
    TheProfile().UseLadderMap = row->Entry();
    // Comes last because the offered grades are looked up for the map that is current now.
    BuildGradeSelector();
}

void CreateGamePage::BuildSizeSelector() {
    const int styles = Frontend::OwnedStyleCount();
    std::vector<int> offered;
    for (const auto* row : TableRows<MapSizeTableData>(TableDataSheet::MapSize))
        if (row->MaxPlayers() <= styles) offered.push_back(row->Entry());
    _sizeIndex = -1;
    SizeConfig->OnSetCurrent([this](int dir) { OnSizeChanged(dir); });
    SizeConfig->Init(offered, IndexOf(offered, TheProfile().UseMapSize), false);
}

void CreateGamePage::OnSizeChanged(int dir) {
    const MapSizeTableData* row = SizeRow(SizeConfig->Current());
    // The selector does not loop, so after a push past the end the row is still the last offered
    // one. The tip needs a larger size in the table and a row below MAX_PLAYERS; otherwise there
    // is just the click sound.
    if (dir == ConfigItemCtrl::DIR_NEXT_TAIL) {
        // More styles open bigger sizes, when the table has a bigger one.
        bool bigger = false;
        for (const auto* s : TableRows<MapSizeTableData>(TableDataSheet::MapSize))
            bigger = bigger || (row != nullptr && s->MaxPlayers() > row->MaxPlayers());
        if (row != nullptr && row->MaxPlayers() <= GameConstant::MAX_PLAYERS - 1 && bigger) {
            Tip(LocalText::TIPS_NEED_MORE_STYLE(), 100, 400, TileStyle, TileStyle != nullptr ? TileStyle->Parent() : nullptr);
            Frontend::Sound(AssetName::UI_Error);
        } else {
            Frontend::Sound(AssetName::UI_Click);
        }
    } else if (dir == ConfigItemCtrl::DIR_PREV_HEAD) {
        Frontend::Sound(AssetName::UI_Click);
    }
    // End directions are left out, since without looping they leave the value where it was. A jump
    // with DIR_NONE does not slide either.
    const bool moved = _sizeIndex >= 0 && (dir == ConfigItemCtrl::DIR_PREV || dir == ConfigItemCtrl::DIR_NEXT);
    _sizeIndex = SizeConfig->CurrentIndex();
    if (row == nullptr) return;
    if (moved) {
        // Like the map icon, the label has to slide while it still holds the old text, which the
        // ghost takes over.
        Slide(SizeName, dir == ConfigItemCtrl::DIR_NEXT, SizeConfig);
        Frontend::Sound(AssetName::UI_Switch);
    }
    if (SizeName != nullptr) SizeName->Text = row->Name();
    if (SizeLabel != nullptr) SizeLabel->Text = Format(LocalText::PLAYER_NUMBER(), row->MaxPlayers());
    TheProfile().UseMapSize = row->Entry();
}

void CreateGamePage::BuildGradeSelector() {
    const int highest = HighestGrade(MapConfig->Current());
    std::vector<int> offered;
    for (const auto* row : TableRows<GameGradeTableData>(TableDataSheet::GameGrade))
        if (row->Entry() <= highest + 1) offered.push_back(row->Entry());
    // A change of map comes through here as well. The reset keeps the grade name from sliding when
    // the player has turned the map, not the grade.
    _gradeIndex = -1;
    GradeConfig->OnSetCurrent([this](int dir) { OnGradeChanged(dir); });
    // Grades are limited per map, so the stored choice may not be on offer: with grade 4 in the
    // profile and a map whose highest is 1, the list ends at 2. The first entry is taken then, and
    // OnGradeChanged() stores it in place of the 4.
    GradeConfig->Init(offered, IndexOf(offered, TheProfile().UseGameGrade), false);
}

void CreateGamePage::OnGradeChanged(int dir) {
    const GameGradeTableData* row = GradeRow(GradeConfig->Current());
    if (dir == ConfigItemCtrl::DIR_NEXT_TAIL) {
        bool higher = false;
        for (const auto* g : TableRows<GameGradeTableData>(TableDataSheet::GameGrade))
            higher = higher || (row != nullptr && g->Entry() > row->Entry());
        // The tip names the grade to be passed first. It is left out above entry 3, or when the
        // table has no higher grade, and the plain click sounds instead.
        if (row != nullptr && row->Entry() <= 3 && higher) {
            Tip(Format(LocalText::TIPS_NEED_PASS_DIFF(), GameConstant::UPGRADE_NEED_PLAYERS, row->Name()), -330, -30,
                SizeLabel, SizeConfig->GetNode());
            Frontend::Sound(AssetName::UI_Error);
        } else {
            Frontend::Sound(AssetName::UI_Click);
        }
    } else if (dir == ConfigItemCtrl::DIR_PREV_HEAD) {
        Frontend::Sound(AssetName::UI_Click);
    }
    const bool moved = _gradeIndex >= 0 && (dir == ConfigItemCtrl::DIR_PREV || dir == ConfigItemCtrl::DIR_NEXT);
    _gradeIndex = GradeConfig->CurrentIndex();
    if (row == nullptr) return;
    if (moved) {
        Slide(GradeName, dir == ConfigItemCtrl::DIR_NEXT, GradeConfig);
        Frontend::Sound(AssetName::UI_Switch);
    }
    if (GradeName != nullptr) GradeName->Text = row->Name();
    TheProfile().UseGameGrade = row->Entry();
    if (FogNotice != nullptr) {
        FogNotice->Text = LocalText::UNABLE_TO_CLOSE_THE_FOG();
        FogNotice->SetActive(row->HasFog());
    }
    // Both counters run from the number CurrentNumber() gives to the bonus of the new row, so the
    // previous grade need not be remembered.
    if (ScoreBonus != nullptr) ScoreBonus->SetTween(ScoreBonus->CurrentNumber(), row->ScoreBonus(), BONUS_DURATION);
    if (CoinBonus != nullptr) CoinBonus->SetTween(CoinBonus->CurrentNumber(), row->CoinBonus(), BONUS_DURATION);
}

void CreateGamePage::Tip(const std::string& text, float from, float to, UiNode* shaker, Node* over) {
    if (Tips == nullptr) return;
    // In landscape the controls stand elsewhere; the tip's frame moves with the one it names.
    if (TipsAnchor != nullptr && Fit != nullptr && !Tips->ActiveSelf())
        TipsAnchor->AnchoredPosition = Fit->Shift(dynamic_cast<UiNode*>(over));
    GameHelper::ShakerTips(Tips, text, from, to, shaker);
}

// Swaps the content of a display with a sideways movement. A copy of the old content leaves on one
// side while the node itself comes in from the other, so the caller must call this first and set
// the new text or picture afterwards. Both use the same duration and easing and so move as one
// strip.
void CreateGamePage::Slide(UiNode* shown, bool forward, ConfigItemCtrl* lock) {
    if (shown == nullptr || shown->Parent() == nullptr) return;
    // The old picture as a ghost that leaves; the control itself comes in with the new one.
    UiNode* ghost = nullptr;
    // Labels and images are the two kinds that can be copied. Another node would slide in without
    // a ghost.
    if (auto* label = dynamic_cast<Label*>(shown)) {
        auto* l = shown->Parent()->Create<Label>(label->Text, label->FontSize, shown->Name() + "Old");
        l->Bold = label->Bold;
        l->Align = label->Align;
        l->Wrap = label->Wrap;
        ghost = l;
    } else if (auto* image = dynamic_cast<Image*>(shown)) {
        auto* i = shown->Parent()->Create<Image>(shown->Name() + "Old");
        i->Picture = image->Picture;
        i->PreserveAspect = image->PreserveAspect;
        ghost = i;
    }
    if (ghost != nullptr) {
        ghost->AnchorMin = shown->AnchorMin;
        ghost->AnchorMax = shown->AnchorMax;
        ghost->Pivot = shown->Pivot;
        ghost->SizeDelta = shown->SizeDelta;
        ghost->AnchoredPosition = {0, CONFIG_Y};
        ghost->SetColor(shown->GetColor());
        // The ghost is decoration and must not catch taps during its way out.
        ghost->RaycastTarget = false;
        // Going forward, the old content leaves towards CONFIG_X_L and the new one enters from
        // CONFIG_X_R; going back, the sides are exchanged. The ghost destroys itself on arrival,
        // so none pile up in the display.
        Tweens::AnchorMove(ghost, {forward ? CONFIG_X_L : CONFIG_X_R, CONFIG_Y}, CONFIG_DURATION)
            ->SetEase(CONFIG_EASE)
            .OnComplete([ghost] { ghost->Destroy(); });
    }
    // An earlier movement of this node is ended before its position is set, as two tweens would
    // both write AnchoredPosition.
    Tweens::Kill(shown, true);
    shown->AnchoredPosition = {forward ? CONFIG_X_R : CONFIG_X_L, CONFIG_Y};
    // Prev() and Next() ignore the arrows until the slide has ended, so quick taps cannot start a
    // second slide over the first. SetCurrentDirect() is not held back by this.
    if (lock != nullptr) lock->SetTurnable(false);
    Tweens::AnchorMove(shown, {0, CONFIG_Y}, CONFIG_DURATION)->SetEase(CONFIG_EASE).OnComplete([lock] {
        if (lock != nullptr) lock->SetTurnable(true);
    });
}

void CreateGamePage::StartGame() {
    Frontend::Sound(AssetName::UI_Click);
    // The selectors change the profile in memory. Saving here keeps the choices even when the
    // battle does not start.
    GameHelper::SaveArchive(ArchiveKey::Profile);
    const LadderMapTableData* map = LadderRow(MapConfig->Current());
    const MapSizeTableData* size = SizeRow(SizeConfig->Current());
    const GameGradeTableData* grade = GradeRow(GradeConfig->Current());
    // A selector with an empty list has 0 as its current value, so a row can be missing here;
    // without all three there is nothing to set up.
    if (map == nullptr || size == nullptr || grade == nullptr) {
        Log::Error("CreateGamePage.StartGame: no map, size or grade to start with");
        return;
    }
    // A refused set-up is logged by the set-up; the page stays.
    GameHelper::EnterLadderBattle(Battle::Current(), *map, *size, *grade, TheProfile().UseTileStyle);
}

void CreateGamePage::ShowPlaygroundPage() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::OpenPanel(AssetName::PlaygroundPage, true, false, PopupRootCtrl::DEFAULT_ALPHA);
}

void CreateGamePage::ShowCollectionPage() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::OpenPanel(AssetName::CollectionPage, true, false, PopupRootCtrl::DEFAULT_ALPHA);
}

void CreateGamePage::ShowLeaderboardPage() {
    Frontend::Sound(AssetName::UI_Click);
    Frontend::OpenPanel(AssetName::LeaderboardPage, true, false, PopupRootCtrl::DEFAULT_ALPHA);
}

// ------------------------------------------------------------------------ template

namespace {

// One selector row: a caption, arrows on both sides and a clipped display in between.
ConfigItemCtrl* AddSelector(UiNode* body, const std::string& name, float y, UiNode** display) {
    auto* row = body->Create<UiNode>(name);
    row->Place({0.5f, 0.5f}, {0, y}, {980, 200});
    auto* ctrl = row->Add<ConfigItemCtrl>();
    auto* back = row->Create<Image>("Back");
    back->Place({0.5f, 0.5f}, {0, 0}, {980, 200});
    back->SetColor(Color::Hex(0x263A52));
    back->CornerRadius = 40;
    // The arrows are set after the control was added to the row. ConfigItemCtrl::Start() attaches
    // the listeners later, so nothing is wired here.
    ctrl->PrevGo = AddButton(row, "Prev", {-400, 0}, {130, 130}, "<", PanelStyle::ACCENT);
    ctrl->NextGo = AddButton(row, "Next", {400, 0}, {130, 130}, ">", PanelStyle::ACCENT);
    auto* d = row->Create<UiNode>("Display");
    // The display is shifted by -CONFIG_Y and its content rests at +CONFIG_Y, so the two cancel
    // out and the content stands in the middle of the row.
    d->Place({0.5f, 0.5f}, {0, -CreateGamePage::CONFIG_Y}, {620, 200});
    // Clipping hides the ghost and the incoming content where they are outside the 620 units
    // between the arrows.
    d->ClipChildren = true;
    *display = d;
    return ctrl;
}

Label* AddSlidingText(UiNode* display, const std::string& name, float size) {
    // Starts at the resting place Slide() returns to; with another value here the text would stand
    // elsewhere until its first slide.
    Label* l = AddText(display, name, {0, CreateGamePage::CONFIG_Y}, {600, 90}, size, Color::White(), true);
    return l;
}

NumberAnimator* AddCounter(UiNode* body, const std::string& name, Vec2 at, const std::string& caption, Color color,
                           const std::string& icon) {
    auto* box = body->Create<Image>(name);
    box->Place({0.5f, 0.5f}, at, {440, 150});
    box->SetColor(Color::Hex(0x263A52));
    box->CornerRadius = 36;
    AddImage(box, "Icon", {-150, 0}, {80, 80}, Color::White(), icon);
    AddText(box, "Caption", {50, 38}, {300, 50}, 30, Color::Hex(0xC9D4E0), false, TextAlign::Left)->Text = caption;
    auto* shaker = box->Create<UiNode>("Counter");
    // The number sits in a node of its own, which is handed over as the Shaker, so the icon,
    // caption and box are not part of what the animator gets.
    shaker->Place({0.5f, 0.5f}, {50, -22}, {300, 70});
    auto* number = shaker->Create<Label>("0", 52, "Number");
    number->Stretch();
    number->Bold = true;
    number->Align = TextAlign::Left;
    number->SetColor(color);
    auto* anim = shaker->Add<NumberAnimator>();
    anim->Number = number;
    anim->Shaker = shaker;
    return anim;
}

}  // namespace

std::unique_ptr<Node> BuildCreateGamePage() {
    UiNode* body = nullptr;
    auto page = MakePage("CreateGamePage", &body);
    auto* ctrl = page->Add<CreateGamePage>();
    auto* title = AddText(body, "Title", {0, 860}, {900, 110}, 68, Color::White(), true);
    title->Text = LocalText::CREATE_GAME();

    // Map: the icon slides inside its display; the gallery button sits beside it.
    UiNode* mapDisplay = nullptr;
    ctrl->MapConfig = AddSelector(body, "MapConfig", 620, &mapDisplay);
    auto* mapRow = static_cast<UiNode*>(body->Find("MapConfig"));
    // AddSelector() makes rows 200 high. The map row needs 300, and the row, its background and
    // its display have fixed sizes, so all three are enlarged.
    mapRow->SizeDelta = {980, 300};
    static_cast<UiNode*>(mapRow->Find("Back"))->SizeDelta = {980, 300};
    mapDisplay->SizeDelta = {620, 300};
    // The CONFIG_Y of the icon cancels the one subtracted here, which leaves the icon 40 above the
    // middle of the row and makes room for the name at -115.
    mapDisplay->AnchoredPosition = {0, 40 - CreateGamePage::CONFIG_Y};
    ctrl->MapDisplay = mapDisplay;
    ctrl->MapIcon = AddImage(mapDisplay, "MapIcon", {0, CreateGamePage::CONFIG_Y}, {170, 170}, Color::White());
    ctrl->MapName = AddText(mapRow, "MapName", {0, -115}, {600, 60}, 42, Color::White(), true);
    Button* gallery = AddButton(body, "Gallery", {380, 820}, {220, 80}, LocalText::MAPS(), PanelStyle::GOLD);
    gallery->AddListener([ctrl] { ctrl->ShowPlaygroundPage(); });
    // The boards of the maps chosen here, one tap away.
    Button* boards = AddButton(body, "Leaderboards", {-380, 820}, {140, 80}, "", Color::Hex(0x8E6BD9), "IconRanking");
    boards->AddListener([ctrl] { ctrl->ShowLeaderboardPage(); });
    auto* dot = gallery->Create<Image>("RedDot");
    dot->Place({1, 1}, {-12, -12}, {36, 36});
    dot->CornerRadius = 18;
    dot->SetColor(Color::Rgba8(230, 40, 40));
    // The dot lies on the gallery button and lets taps through to it.
    dot->RaycastTarget = false;
    ctrl->RedDot = dot;

    // Tile style with the collection badge; a tap opens the collection.
    auto* styleBack = body->Create<Image>("StyleBack");
    styleBack->Place({0.5f, 0.5f}, {0, 250}, {300, 300});
    styleBack->SetColor(Color::Hex(0x263A52));
    styleBack->CornerRadius = 40;
    // The background is a plain image, not a button, so it has to accept taps itself for the
    // ClickHandler to be reached. The badge on top is taken out of the way below.
    styleBack->RaycastTarget = true;
    styleBack->ClickHandler = [ctrl] { ctrl->ShowCollectionPage(); };
    auto* styleCaption = AddText(styleBack, "Caption", {0, 120}, {280, 50}, 32, Color::Hex(0xC9D4E0));
    styleCaption->Text = LocalText::TILE_STYLE();
    ctrl->TileStyle = AddImage(styleBack, "TileStyle", {0, -15}, {200, 200}, Color::White());
    auto* badge = styleBack->Create<Image>("Badge");
    badge->Place({1, 1}, {-20, -20}, {70, 70});
    badge->CornerRadius = 35;
    badge->SetColor(Color::Rgba8(230, 40, 40));
    badge->RaycastTarget = false;
    ctrl->Badge = badge;
    ctrl->BadgeText = AddText(badge, "Count", {0, 0}, {70, 70}, 36, Color::White(), true);

    UiNode* sizeDisplay = nullptr;
    ctrl->SizeConfig = AddSelector(body, "SizeConfig", -100, &sizeDisplay);
    ctrl->SizeDisplay = sizeDisplay;
    ctrl->SizeName = AddSlidingText(sizeDisplay, "SizeName", 50);
    // The label belongs to the row and not to the display, so it stays in place and unclipped
    // while the size name slides.
    ctrl->SizeLabel = AddText(static_cast<UiNode*>(body->Find("SizeConfig")), "SizeLabel", {0, -60}, {600, 50}, 32,
                              Color::Hex(0xC9D4E0));

    UiNode* gradeDisplay = nullptr;
    ctrl->GradeConfig = AddSelector(body, "GradeConfig", -340, &gradeDisplay);
    ctrl->GradeDisplay = gradeDisplay;
    ctrl->GradeName = AddSlidingText(gradeDisplay, "GradeName", 50);
    auto* gradeLabel = AddText(static_cast<UiNode*>(body->Find("GradeConfig")), "GradeLabel", {0, -60}, {600, 50}, 32,
                               Color::Hex(0xC9D4E0));
    gradeLabel->Text = LocalText::GAME_GRADE();
    ctrl->FogNotice = AddText(body, "FogNotice", {0, -475}, {900, 50}, 32, Color::Rgba8(255, 190, 90), true);
    // Hidden until OnGradeChanged() meets a grade with fog.
    ctrl->FogNotice->SetActive(false);

    ctrl->ScoreBonus = AddCounter(body, "ScoreBonus", {-240, -600}, LocalText::SCORE() + " %", Color::White(), "IconChecked");
    ctrl->CoinBonus = AddCounter(body, "CoinBonus", {240, -600}, LocalText::COIN() + " %", PanelStyle::GOLD, "IconCoin");

    Button* start = AddButton(body, "Start", {0, -790}, {560, 150}, LocalText::START(), PanelStyle::POSITIVE);
    start->AddListener([ctrl] { ctrl->StartGame(); });

    // The tip hangs on an anchor of its own: Tip() shifts the anchor to follow the control in
    // landscape, while the from and to heights stay the same in both layouts.
    auto* tipsAnchor = body->Create<UiNode>("TipsAnchor");
    tipsAnchor->Place({0.5f, 0.5f}, {0, 0}, {1080, 10});
    ctrl->TipsAnchor = tipsAnchor;
    ctrl->Tips = AddText(tipsAnchor, "Tips", {0, 0}, {960, 80}, 40, Color::White(), true);
    ctrl->Tips->Outline = 3;
    ctrl->Tips->OutlineColor = Color::Hex(0x0D1620);
    ctrl->Tips->SetActive(false);

    // Landscape: map and style on the left, the rest on the right.
    auto* fit = body->Get<FitToParent>();
    ctrl->Fit = fit;
    fit->LandscapeDesign = {1960, 1040};
    // The portrait column is split in two by adding one offset per group: the map row goes from
    // (0, 620) to (-480, 200) and the start button from (0, -790) to (480, -430). The positions
    // are read from the nodes, so this has to stay after they are placed.
    const Vec2 left{-480, -420}, right{480, 360};
    // The names must match those given above, because a name that is not found is skipped
    // silently. Nodes inside a listed one, such as the map name in its row, move along and need no
    // entry.
    for (const char* name : {"Title", "MapConfig", "Gallery", "Leaderboards", "StyleBack"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + left);
    for (const char* name : {"SizeConfig", "GradeConfig", "FogNotice", "ScoreBonus", "CoinBonus", "Start"})
        if (auto* n = dynamic_cast<UiNode*>(body->Find(name))) fit->Landscape(n, n->AnchoredPosition + right);
    return page;
}

}  // namespace hex
