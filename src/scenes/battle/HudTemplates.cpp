// The battle screen's page and panels as their templates build them.
#include <algorithm>
#include <memory>
#include <string>

#include "content/LocalText.h"
#include "engine/Assets.h"
#include "engine/Text.h"
#include "engine/Tween.h"
#include "scenes/battle/AchievementComplete.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/battle/GamePauseCtrl.h"
#include "scenes/battle/GameResultCtrl.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/battle/MultiplayerListCtrl.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"

namespace hex {
namespace {

constexpr Color BAR = Color::Hex(0x10161F, 0.78f);
constexpr Color TITLE = Color::Hex(0xB8C4D6);
// On a 1080 canvas this leaves 130 units at each side: the pause button ends 120 from the left
// edge and the tools' handle begins 130 from the right one.
constexpr float TOP_WIDTH = 820;  // between the corner buttons of a 1080-wide canvas

// A glyph when some font can draw it, else the plain fallback.
std::string Glyph(const std::string& wanted, const std::string& fallback) {
    // The choice is made once, while the template is being built, and a tree that already exists
    // keeps its text. Fonts that are not ready also lead to the fallback.
    return Fonts::Ready() && Fonts::Covers(wanted) ? wanted : fallback;
}

// Mind the order: the pivot comes second here but last in Place. All four values are Vec2, so
// swapped arguments still compile and only show up as a misplaced group.
UiNode* Group(UiNode* parent, const std::string& name, Vec2 anchor, Vec2 pivot, Vec2 at, Vec2 size) {
    auto* g = parent->Create<UiNode>(name);
    g->Place(anchor, at, size, pivot);
    return g;
}

Image* Box(UiNode* parent, const std::string& name, Color color, float corner) {
    auto* b = parent->Create<Image>(name);
    b->Stretch();
    b->SetColor(color);
    b->CornerRadius = corner;
    // A backing must not take presses, or it would block what lies under it.
    b->RaycastTarget = false;
    return b;
}

// Builds a wrapper node with the number label stretched inside it. The animator writes to the
// label but shakes the wrapper, so the label's own layout is never moved.
NumberAnimator* Counter(UiNode* parent, const std::string& name, Vec2 at, float size, Color color) {
    auto* shaker = parent->Create<UiNode>(name);
    shaker->Place({0.5f, 0.5f}, at, {240, size * 1.2f});
    auto* number = shaker->Create<Label>("0", size, "Number");
    number->Stretch();
    number->Bold = true;
    number->ShrinkToFit = true;  // a five-digit score on the smallest phone
    number->Outline = 3;
    number->OutlineColor = Color::Hex(0x0D1620);
    number->SetColor(color);
    auto* anim = shaker->Add<NumberAnimator>();
    anim->Number = number;
    anim->Shaker = shaker;
    return anim;
}

Label* Caption(UiNode* parent, const std::string& name, Vec2 at, float size = 30) {
    // Starts without text; whoever holds the returned label has to fill it in.
    auto* l = parent->Create<Label>(std::string(), size, name);
    l->Place({0.5f, 0.5f}, at, {220, size * 1.3f});
    l->ShrinkToFit = true;
    l->SetColor(TITLE);
    return l;
}

Button* RoundButton(UiNode* parent, const std::string& name, Vec2 anchor, Vec2 at, float size, Color color,
                    const std::string& text, const std::string& icon = {}) {
    Button* b = AddButton(parent, name, at, {size, size}, text, color, icon);
    // Both anchors get the same point, so the button keeps its given size and `at` is measured
    // from that point of the parent.
    b->AnchorMin = b->AnchorMax = anchor;
    return b;
}

// A counter's title takes presses: the explanation box shows while it is held.
void HoldForDetail(UiNode* over, BattlePage* page, const std::string& label) {
    auto* hold = over->Create<HoldArea>("Hold");
    // Negative insets push the press area past the title on every side, which makes a much larger
    // target than the small line of text.
    hold->Stretch(-20, -60, -20, -10);
    // The handler outlives this call, so it keeps its own copy of the label key and does not hold
    // the reference.
    hold->OnDown = [page, label] { page->ShowFieldDetail(label); };
    hold->OnUp = [page] { page->HideFieldDetail(); };
}

// Keeps the participants column inside the screen: twelve rows shrink together to the height
// left between the column's top and the bottom bar (portrait) or the screen's foot (landscape).
class ColumnFit final : public Behaviour {
public:
    static constexpr float PORTRAIT_TOP = -330, LANDSCAPE_TOP = -150;
    MultiplayerListCtrl* List = nullptr;
    UiNode* Bottom = nullptr;
    // Runs every frame, so it follows screen turns, added rows and sliding. In landscape on a page
    // 1080 high the room is 1080 - 150 - 20 = 910. Twelve rows of 100 + 8 need 1296, so the column
    // shrinks to about 0.70; eight rows need 864 and stay at full size.
    void LateUpdate(float) override {
        auto* column = static_cast<UiNode*>(GetNode());
        const Canvas* canvas = column->GetCanvas();
        if (canvas == nullptr || List == nullptr) return;
        const Vec2 size = canvas->SizeDelta;
        const bool landscape = size.x > size.y;
        // In landscape the top bar sits in the middle: the column can start under the pause button.
        const float top = landscape ? LANDSCAPE_TOP : PORTRAIT_TOP;
        // The resting height is set only while no tween works on the column; otherwise this would
        // fight a running slide.
        if (column->AnchoredPosition.y != top && Tweens::Count(column) == 0) column->AnchoredPosition.y = top;
        // Uses the bar's raised position and not its current one, so the rows do not change size
        // while the bar slides. In landscape the bar takes no room from the column.
        const float foot = !landscape && Bottom != nullptr ? BattlePage::BOTTOM_UP_Y + Bottom->SizeDelta.y : 0;
        // The page's own height: inside the safe area, not the whole screen.
        const auto* page = dynamic_cast<const UiNode*>(column->Parent());
        const float height = page != nullptr ? page->Size().y : size.y;
        // Counts from where the column is right now, so the scale also fits during a slide. The
        // last 20 units are a margin.
        const float room = height + column->AnchoredPosition.y - foot - 20;
        const float rows = static_cast<float>(std::max<std::size_t>(1, List->Rows().size()));
        const float needed = rows * (List->RowHeight + List->RowSpacing);
        // Never enlarges. Without the check on `room`, a tiny page would give a zero or negative
        // scale. The column's pivot is its top left corner, so shrinking leaves that corner in
        // place.
        const float k = needed > room && room > 0 ? room / needed : 1;
        if (column->LocalScale().x != k) column->SetLocalScale(Vec2{k, k});
    }
};

}  // namespace

// Builds the whole tree under the canvas and fills in the page's pointers along the way. The nodes
// belong to the tree, so the returned pointer is for use and not for deleting. The handlers
// capture `page` bare, which works because the buttons live under the same root as the page.
BattlePage* BuildBattlePage(Canvas& canvas) {
    auto* root = canvas.Create<UiNode>("BattlePage");
    root->Stretch();
    root->KeepInSafeArea = true;
    auto* page = root->Add<BattlePage>();

    // ---- top: score and points, the campaign goal and the online turn line
    // Fixed canvas units, so the bar fits between the corner buttons on every screen; the map's
    // floating numbers fly to wherever the counters are.
    UiNode* top = Group(root, "Top", {0.5f, 1}, {0.5f, 1}, {0, 0}, {TOP_WIDTH, 200});
    Box(top, "Back", BAR, 40)->Stretch(0, 0, 0, -20);
    // Measured from the bar's middle, the score takes -385 to -145, the round -100 to 80 and the
    // points 125 to 365. That leaves 45 units between neighbours, so moving or widening one group
    // means checking the others.
    UiNode* scoreGroup = Group(top, "ScoreGroup", {0.5f, 1}, {0.5f, 0.5f}, {-265, -80}, {240, 150});
    page->ScoreTitle = Caption(scoreGroup, "ScoreTitle", {0, 48});
    page->Score = Counter(scoreGroup, "Score", {0, -12}, 72, Color::White());
    HoldForDetail(page->ScoreTitle, page, "Score");
    UiNode* pointsGroup = Group(top, "PointsGroup", {0.5f, 1}, {0.5f, 0.5f}, {245, -80}, {240, 150});
    page->PointsTitle = Caption(pointsGroup, "PointsTitle", {0, 48});
    page->Points = Counter(pointsGroup, "Points", {-20, -12}, 72, Color::Hex(0x9BE37B));
    page->PointAdd = pointsGroup->Create<Label>("(+0)", 34, "PointAdd");
    // This label sticks out of its group on the right: 245 + 95 + 60 = 400, which is still inside
    // the bar's half width of 410.
    page->PointAdd->Place({0.5f, 0.5f}, {95, -22}, {120, 50});
    page->PointAdd->Align = TextAlign::Left;
    page->PointAdd->ShrinkToFit = true;
    page->PointAdd->SetColor(BattlePage::GAIN_COLOR);
    HoldForDetail(page->PointsTitle, page, "Points");

    // Anchored to the bar's lower edge with its own pivot on top, so the strip hangs 8 units below
    // the bar and moves along with it.
    page->GateGroup = Group(top, "Gate", {0.5f, 0}, {0.5f, 1}, {0, -8}, {600, 70});
    Box(page->GateGroup, "Back", BAR, 30);
    page->GateInfo = AddText(page->GateGroup, "GateInfo", {-60, 0}, {400, 60}, 34, Color::White());
    for (int i = 0; i < 3; ++i) {
        // The stars' centres are at 170, 215 and 260. The first begins at 150, past the text's end
        // at 140, and the last ends at 280, inside the strip's half width of 300.
        Image* star = AddImage(page->GateGroup, "Star" + std::to_string(i), {170.0f + 45.0f * static_cast<float>(i), 0},
                               {40, 40}, PanelStyle::GOLD);
        // Half of the 40 unit side, which turns the square into a disc.
        star->CornerRadius = 20;
        page->GateStars.push_back(star);
    }
    page->Line = top->Create<Image>("Line");
    page->Line->Place({0.5f, 0}, {0, -20}, {BattlePage::LINE_WIDTH, BattlePage::LINE_HEIGHT});
    page->Line->CornerRadius = 6;
    page->Line->SetColor(PanelStyle::GOLD);
    page->Line->RaycastTarget = false;
    page->Top = top;

    // ---- the round sits between the two counters
    UiNode* roundGroup = Group(top, "RoundGroup", {0.5f, 1}, {0.5f, 0.5f}, {-10, -80}, {180, 150});
    page->RoundTitle = Caption(roundGroup, "RoundTitle", {0, 48}, 26);
    page->Round = Counter(roundGroup, "Round", {0, -12}, 56, Color::Hex(0xDDE6F2));
    HoldForDetail(page->RoundTitle, page, "Round");

    // ---- top left: pause
    UiNode* topLeft = Group(root, "TopLeft", {0, 1}, {0, 1}, {20, -10}, {100, 100});
    Button* pause = RoundButton(topLeft, "PauseButton", {0.5f, 0.5f}, {0, 0}, 100, Color::Hex(0x3B4A5E), "");
    // Two drawn bars: a font's pause glyph broke apart at some sizes.
    for (const float x : {-13.0f, 13.0f}) {
        Image* bar = AddImage(pause, "Bar", {x, 0}, {14, 44}, Color::White());
        bar->CornerRadius = 4;
        // The bars cover the middle of the button, so they must let the press through to it.
        bar->RaycastTarget = false;
    }
    pause->AddListener([page] { page->Pause(); });
    page->TopLeft = topLeft;

    // ---- top right: the fold-out tools
    UiNode* topRight = Group(root, "TopRight", {1, 1}, {1, 1}, {-20, -10}, {120, 640});
    Button* handle = RoundButton(topRight, "Handle", {0.5f, 1}, {0, -50}, 100, Color::Hex(0x3B4A5E), "+", "IconPlus");
    // The icon is a child found by name. If there is none, or it is not an Image, HandleIcon gets
    // no picture, so its users have to allow for null.
    if (Node* icon = handle->Find("Icon")) page->HandleIcon = dynamic_cast<Image*>(icon);
    handle->AddListener([page] { page->SwitchHandle(); });
    page->HandleViewport = Group(topRight, "HandleViewport", {0.5f, 1}, {0.5f, 1}, {0, -110},
                                 {BattlePage::HANDLE_CONTENT_WIDTH, 0});
    // The viewport starts with no height, so clipping hides all the tools. Its pivot is on the top
    // edge, which makes a growing height uncover them from the top down.
    page->HandleViewport->ClipChildren = true;
    auto tool = [&](const std::string& name, int row, const std::string& icon, const std::string& text) {
        // Rows sit 120 apart, at -60, -180, -300 and -420, so four of them need a viewport 480
        // high. Another tool needs the next row number and a taller opening.
        Button* b = RoundButton(page->HandleViewport, name, {0.5f, 1}, {0, -60.0f - 120.0f * static_cast<float>(row)},
                                96, Color::Hex(0x3B4A5E), text, icon);
        return b;
    };
    page->EyeButton = tool("EyeButton", 0, "IconEyeOn", "o");
    if (Node* icon = page->EyeButton->Find("Icon")) page->EyeIcon = dynamic_cast<Image*>(icon);
    page->EyeButton->AddListener([page] { page->SwitchFog(); });
    Button* rotation = tool("RotationLock", 1, "IconRotatableOn", "R");
    // Despite its name, RotationLock points at the icon and not at the button; the eye tool keeps
    // both.
    if (Node* icon = rotation->Find("Icon")) page->RotationLock = dynamic_cast<Image*>(icon);
    rotation->AddListener([page] { page->SwitchRotation(); });
    Button* powers = tool("PowersButton", 2, {}, Glyph("≡", "="));
    powers->AddListener([page] { page->SwitchPowers(); });
    Button* help = tool("AssistantButton", 3, {}, "?");
    help->AddListener([page] { page->ShowAssistant(); });
    page->TopRight = topRight;

    // ---- left: the participants
    const bool landscape = canvas.SizeDelta.x > canvas.SizeDelta.y;
    // The orientation is read once here to give a correct first frame; ColumnFit corrects the
    // height when the screen turns later.
    UiNode* left = Group(root, "Left", {0, 1}, {0, 1}, {0, landscape ? ColumnFit::LANDSCAPE_TOP : ColumnFit::PORTRAIT_TOP},
                         {160, 1300});
    auto* list = left->Add<MultiplayerListCtrl>();
    // These sizes must be set before the row is built, since the builder is given them. ColumnFit
    // also works out the needed height from them.
    list->RowWidth = 150;
    list->RowHeight = 100;
    list->RowSpacing = 8;
    list->Content = left;
    auto firstRow = BuildParticipantRow(list->RowWidth, list->RowHeight);
    // The column takes ownership of the row, and Template keeps pointing at it. The cast relies on
    // the row's root being a UiNode.
    list->Template = static_cast<UiNode*>(left->AddChild(std::move(firstRow)));
    page->Left = list;
    page->LeftGroup = left;
    auto* fit = left->Add<ColumnFit>();
    fit->List = list;

    // ---- bottom: the tip and the next-step button
    UiNode* bottom = Group(root, "Bottom", {0.5f, 0}, {0.5f, 0}, {0, BattlePage::BOTTOM_UP_Y}, {1000, 200});
    Box(bottom, "Back", BAR, 44);
    // The texts run from -480 to 220 and the button from 250 to 480, so a longer text box would
    // slide under the button.
    page->BottomText = AddText(bottom, "BottomText", {-130, 28}, {700, 110}, 44, Color::White(), true, TextAlign::Left);
    page->BottomTips = AddText(bottom, "BottomTips", {-130, -58}, {700, 60}, 32, TITLE, false, TextAlign::Left);
    page->NextButton = AddButton(bottom, "NextButton", {365, 0}, {230, 150}, Glyph("»", ">>"), PanelStyle::POSITIVE);
    page->NextButton->CornerRadius = 40;
    if (Label* l = page->NextButton->GetLabel()) {
        l->FontSize = 88;
        l->Bold = true;
    }
    // Press and click are wired separately: the pointer going down reaches NextStepDown, while the
    // button's own listener calls NextStepUp.
    page->NextButton->PointerDownHandler = [page](PointerEvent&) { page->NextStepDown(); };
    page->NextButton->AddListener([page] { page->NextStepUp(); });
    page->Bottom = bottom;
    // The fitter was made before this bar existed; until this line it counts no room for a bar.
    fit->Bottom = bottom;

    // ---- the replay console
    UiNode* console = Group(root, "PlaybackConsole", {0.5f, 0}, {0.5f, 0}, {0, BattlePage::BOTTOM_UP_Y}, {1000, 230});
    // The console has the same anchor and height above the edge as the bottom bar, so the two
    // overlap if both are shown.
    Box(console, "Back", BAR, 44);
    page->VideoStep = AddText(console, "VideoStep", {-330, 70}, {300, 60}, 36, Color::White(), true);
    page->VideoSpeed = AddText(console, "VideoSpeed", {330, 70}, {200, 60}, 40, PanelStyle::GOLD, true);
    page->VideoProgress = console->Create<Slider>("VideoProgress");
    page->VideoProgress->Place({0.5f, 0.5f}, {0, 70}, {300, 40});
    // The slider only displays progress; dragging it must not move the replay.
    page->VideoProgress->Interactable = false;
    struct Key {
        const char* Name;
        float X;
        // An owning string, because Glyph returns a temporary that a bare pointer would outlive.
        std::string Text;
    };
    // Play and pause share the place at X = 0, so only one of them should be visible at a time.
    // That is why the page keeps pointers to these two and not to the other keys.
    const Key keys[] = {{"VideoPrev", -380, Glyph("‹", "<")},     {"VideoSlower", -190, "−"},
                        {"VideoPlayBtn", 0, Glyph("▶", ">")},     {"VideoPauseBtn", 0, Glyph("❚❚", "II")},
                        {"VideoFaster", 190, "+"},                {"VideoNext", 380, Glyph("›", ">")}};
    for (const Key& k : keys) {
        Button* b = AddButton(console, k.Name, {k.X, -45}, {150, 110}, k.Text, Color::Hex(0x3B4A5E));
        b->CornerRadius = 30;
        // Made into a string so that the comparisons below look at the letters and not at the
        // addresses.
        const std::string name = k.Name;
        if (name == "VideoPrev") b->AddListener([page] { page->VideoPrevStep(); });
        if (name == "VideoSlower") b->AddListener([page] { page->VideoSpeedDown(); });
        if (name == "VideoPlayBtn") {
            b->AddListener([page] { page->VideoPlay(); });
            page->VideoPlayBtn = b;
        }
        if (name == "VideoPauseBtn") {
            b->AddListener([page] { page->VideoPause(); });
            page->VideoPauseBtn = b;
        }
        if (name == "VideoFaster") b->AddListener([page] { page->VideoSpeedUp(); });
        if (name == "VideoNext") b->AddListener([page] { page->VideoNextStep(); });
    }
    page->PlaybackConsole = console;

    // ---- overlays: defeat notices, the explanation box, the curtain
    page->DefeatTips = AddText(root, "DefeatTips", {0, 360}, {1000, 100}, 54, Color::White(), true);
    page->DefeatTips->Outline = 4;
    page->DefeatTips->OutlineColor = Color::Hex(0x0D1620);
    // Lets presses pass through the wide notice to what is behind it.
    page->DefeatTips->RaycastTarget = false;

    // With the pivot in the middle of the top edge, the box hangs down from whatever point it is
    // moved to.
    page->FieldDetail = Group(root, "FieldDetail", {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {620, 220});
    Box(page->FieldDetail, "Back", Color::Hex(0xF7F4EC, 0.97f), 30);
    page->FieldDetailText = AddText(page->FieldDetail, "FieldDetailText", {0, 0}, {560, 190}, 36, PanelStyle::INK);
    page->FieldDetail->SetActive(false);

    page->Curtain = root->Create<Image>("Curtain");
    // The member is declared with a more general type, so the colour needs the cast; it holds
    // because the node was created as an Image one line above.
    static_cast<Image*>(page->Curtain)->SetColor(Color::Hex(0x0D1620, 0.9f));
    // Anchored to both sides at half height: a width of 0 then means the full width of the page,
    // and 320 is the height of the band.
    page->Curtain->AnchorMin = {0, 0.5f};
    page->Curtain->AnchorMax = {1, 0.5f};
    page->Curtain->SizeDelta = {0, 320};
    // Unlike the other backings, the band takes the presses that land on it while it is shown.
    page->Curtain->RaycastTarget = true;
    page->CurtainText = AddText(page->Curtain, "CurtainText", {0, 0}, {1000, 200}, 80, Color::White(), true);
    page->CurtainText->Outline = 4;
    page->CurtainText->OutlineColor = Color::Hex(0x0D1620);
    page->Curtain->SetActive(false);
    return page;
}

// ------------------------------------------------------------------------ result panels

std::unique_ptr<Node> BuildGameResult() {
    // The handlers keep a bare pointer to the controller. Handing the panel to the caller moves
    // only the ownership and not the nodes, so these pointers stay good for as long as the panel
    // lives.
    auto panel = MakePanel("GameResult", {960, 1040});
    UiNode* p = panel.get();
    auto* ctrl = panel->Add<GameResultCtrl>();
    // Despite the capitals these are fields of this controller, set for each panel that is built.
    ctrl->UNSELECTED = Color::Hex(0x3BA7E0, 0.6f);
    ctrl->SELECTED = PanelStyle::GOLD;
    ctrl->Title = AddText(p, "Title", {0, 455}, {800, 100}, 76, PanelStyle::INK, true);
    ctrl->Icon = AddImage(p, "Icon", {-380, 370}, {80, 80}, Color::White());
    // Side by side with a gap, clear of the panel's edge.
    ctrl->Mode = AddText(p, "Mode", {-215, 370}, {170, 60}, 36, PanelStyle::INK, true);
    // The four boxes cover -300 to -130, -120 to 50, 60 to 230 and 240 to 440: 10 units between
    // neighbours and 40 to the panel's edge.
    ctrl->Size = AddText(p, "Size", {-35, 370}, {170, 60}, 36, PanelStyle::INK);
    ctrl->Grade = AddText(p, "Grade", {145, 370}, {170, 60}, 36, PanelStyle::INK);
    ctrl->Round = AddText(p, "Round", {340, 370}, {200, 60}, 36, PanelStyle::INK);
    for (Label* l : {ctrl->Mode, ctrl->Size, ctrl->Grade, ctrl->Round}) l->ShrinkToFit = true;

    auto* board = p->Create<Image>("GraphBoard");
    board->Place({0.5f, 0.5f}, {0, 30}, {GameResultCtrl::GRAPH_WIDTH, GameResultCtrl::GRAPH_HEIGHT});
    board->SetColor(Color::Hex(0x20344A, 0.08f));
    board->CornerRadius = 20;
    board->RaycastTarget = false;
    ctrl->GraphBoard = board;
    ctrl->GraphItem = board->Create<Image>("GraphItem");
    ctrl->GraphItem->CornerRadius = 8;
    // With no size the item draws nothing until it is given one.
    ctrl->GraphItem->SizeDelta = {0, 0};

    auto* scoreArea = p->Create<UiNode>("ScoreDetail");
    scoreArea->Place({0.5f, 0.5f}, {-300, -385}, {300, 150});
    // A plain node shows nothing itself, so it is marked to take presses for the whole area around
    // the score.
    scoreArea->RaycastTarget = true;
    ctrl->ScoreDetail = scoreArea;
    ctrl->ScoreLabel = AddText(scoreArea, "ScoreLabel", {0, 48}, {300, 50}, 32, PanelStyle::INK_SOFT);
    auto* scoreShaker = scoreArea->Create<UiNode>("Score");
    scoreShaker->Place({0.5f, 0.5f}, {0, -22}, {300, 100});
    auto* scoreNumber = scoreShaker->Create<Label>("0", 72, "Number");
    scoreNumber->Stretch();
    scoreNumber->Bold = true;
    scoreNumber->SetColor(PanelStyle::INK);
    // The same pairing as in Counter, written out here because these numbers have no outline and
    // do not shrink: the animator sits on the wrapper and the label inside it.
    ctrl->Score = scoreShaker->Add<NumberAnimator>();
    ctrl->Score->Number = scoreNumber;
    ctrl->Score->Shaker = scoreShaker;
    ctrl->NewHighestScore = AddText(p, "NewHighestScore", {-300, -292}, {330, 44}, 30, PanelStyle::NEGATIVE, true);

    ctrl->CoinLabel = AddText(p, "CoinLabel", {0, -337}, {240, 50}, 32, PanelStyle::INK_SOFT);
    auto* coinShaker = p->Create<UiNode>("Coin");
    coinShaker->Place({0.5f, 0.5f}, {0, -407}, {240, 100});
    auto* coinNumber = coinShaker->Create<Label>("0", 72, "Number");
    coinNumber->Stretch();
    coinNumber->Bold = true;
    coinNumber->SetColor(PanelStyle::GOLD);
    ctrl->Coin = coinShaker->Add<NumberAnimator>();
    ctrl->Coin->Number = coinNumber;
    ctrl->Coin->Shaker = coinShaker;

    ctrl->VideoButton = AddButton(p, "VideoButton", {-370, -478}, {160, 70}, "x2", PanelStyle::GOLD, "IconVideo");
    ctrl->VideoButton->AddListener([ctrl] { ctrl->WatchVideo(); });
    ctrl->DoubleCoinReward = AddText(p, "DoubleCoinReward", {-160, -478}, {240, 70}, 26, PanelStyle::INK_SOFT);
    Button* exit = AddButton(p, "Exit", {300, -385}, {280, 110}, Glyph("⌂", "OK"), PanelStyle::ACCENT, "IconChecked");
    exit->AddListener([ctrl] { ctrl->Exit(); });
    ctrl->LeaderboardText = AddText(p, "LeaderboardText", {150, -478}, {440, 36}, 26, PanelStyle::INK_SOFT);
    ctrl->Version = AddText(p, "Version", {390, -503}, {140, 30}, 22, PanelStyle::INK_SOFT);

    auto* info = p->Create<Image>("ItemInfo");
    info->Place({0.5f, 0.5f}, {0, 280}, {560, 150});
    info->SetColor(Color::Hex(0x10161F, 0.92f));
    info->CornerRadius = 24;
    // The box can lie over other parts of the panel, so it must not take their presses.
    info->RaycastTarget = false;
    ctrl->ItemInfo = info;
    ctrl->ItemInfoText = AddText(info, "ItemInfoText", {0, 0}, {520, 130}, 32, Color::White());
    info->SetActive(false);
    return panel;
}

std::unique_ptr<Node> BuildGameSummary() {
    auto panel = MakePanel("GameSummary", {940, 800});
    UiNode* p = panel.get();
    auto* ctrl = panel->Add<GameSummaryCtrl>();
    ctrl->Rank = AddText(p, "Rank", {-330, 330}, {200, 80}, 52, PanelStyle::GOLD, true);
    ctrl->Username = AddText(p, "Username", {40, 330}, {500, 80}, 48, PanelStyle::INK, true, TextAlign::Left);
    ctrl->Date = AddText(p, "Date", {330, 330}, {220, 60}, 30, PanelStyle::INK_SOFT);
    ctrl->Icon = AddImage(p, "Icon", {-380, 240}, {80, 80}, Color::White());
    ctrl->Mode = AddText(p, "Mode", {-220, 240}, {200, 60}, 34, PanelStyle::INK, true);
    ctrl->Size = AddText(p, "Size", {-20, 240}, {200, 60}, 34, PanelStyle::INK);
    ctrl->Grade = AddText(p, "Grade", {170, 240}, {180, 60}, 34, PanelStyle::INK);
    ctrl->Round = AddText(p, "Round", {350, 240}, {160, 60}, 34, PanelStyle::INK);
    auto* board = p->Create<Image>("GraphBoard");
    board->Place({0.5f, 0.5f}, {0, 0}, {GameSummaryCtrl::GRAPH_WIDTH, GameSummaryCtrl::GRAPH_HEIGHT});
    board->SetColor(Color::Hex(0x20344A, 0.08f));
    board->RaycastTarget = false;
    ctrl->GraphBoard = board;
    ctrl->GraphItem = board->Create<Image>("GraphItem");
    ctrl->GraphItem->SetColor(PanelStyle::ACCENT);
    ctrl->GraphItem->CornerRadius = 6;
    ctrl->Score = AddText(p, "Score", {0, -220}, {400, 90}, 64, PanelStyle::INK, true);
    ctrl->Replay = AddButton(p, "Replay", {0, -320}, {320, 100}, Glyph("▶", ">"), PanelStyle::POSITIVE);
    ctrl->Replay->AddListener([ctrl] { ctrl->Playback(); });
    // Lies on the same spot as the Replay button, so the controller has to show one and hide the
    // other.
    ctrl->OldVersion = AddText(p, "OldVersion", {0, -320}, {600, 60}, 32, PanelStyle::INK_SOFT);
    return panel;
}

// A foldable block: a header, and below it a clipped viewport that starts with no height. The
// layout fits its own height to its children, so unfolding the viewport makes the block taller and
// whatever is stacked below it can move down.
std::unique_ptr<Node> BuildSubtotal() {
    auto block = std::make_unique<VerticalLayout>("Subtotal");
    block->Place({0.5f, 1}, {0, 0}, {SubtotalCtrl::ITEM_WIDTH, 120}, {0.5f, 1});
    block->FitContent = true;
    auto* ctrl = block->Add<SubtotalCtrl>();
    auto* top = block->Create<Image>("Top");
    top->SizeDelta = {SubtotalCtrl::ITEM_WIDTH, 120};
    top->SetColor(PanelStyle::ACCENT);
    top->CornerRadius = 24;
    top->ClickHandler = [ctrl] { ctrl->Unfold(); };
    top->RaycastTarget = true;
    ctrl->Top = top;
    ctrl->Icon = AddImage(top, "Icon", {-390, 0}, {90, 90}, Color::White());
    ctrl->Title = AddText(top, "Title", {-220, 0}, {220, 80}, 40, Color::White(), true);
    ctrl->Name = AddText(top, "Name", {20, 0}, {260, 80}, 36, Color::White());
    ctrl->Value = AddText(top, "Value", {240, 0}, {200, 80}, 48, Color::White(), true);
    ctrl->Handle = AddImage(top, "Handle", {390, 0}, {64, 64}, Color::White(), "IconPlus");
    auto* viewport = block->Create<UiNode>("Viewport");
    viewport->SizeDelta = {SubtotalCtrl::ITEM_WIDTH, 0};
    viewport->ClipChildren = true;
    ctrl->Viewport = viewport;
    auto* content = viewport->Create<UiNode>("Content");
    // Held at the top of the viewport, so the first row appears first as the block opens.
    content->Place({0.5f, 1}, {0, 0}, {SubtotalCtrl::ITEM_WIDTH, SubtotalCtrl::ITEM_HEIGHT}, {0.5f, 1});
    ctrl->Content = content;
    auto* item = content->Create<UiNode>("Item");
    item->Place({0.5f, 1}, {0, 0}, {SubtotalCtrl::ITEM_WIDTH, SubtotalCtrl::ITEM_HEIGHT}, {0.5f, 1});
    auto* row = item->Add<ProfileItemCtrl>();
    // The title ends at 20 exactly where the value begins, and they are aligned to opposite sides,
    // so the two columns can fill their boxes without overlapping.
    row->Title = AddText(item, "Title", {-200, 0}, {440, 90}, 40, PanelStyle::INK_SOFT, false, TextAlign::Left);
    row->Value = AddText(item, "Value", {220, 0}, {400, 90}, 40, PanelStyle::INK, true, TextAlign::Right);
    // The pattern row is a real child of the content and not a separate tree, so it takes up the
    // first row's place as long as it is active.
    ctrl->ItemTemplate = item;
    return block;
}

// Registers the builders and not finished panels, so this has to run before one of these names is
// asked for. The battle page is not among them: it needs a canvas to be built on and returns a
// pointer it does not own.
void RegisterHudTemplates() {
    Templates::Register(AssetName::PopupRoot, BuildPopupRoot);
    Templates::Register(AssetName::StandardHint, BuildStandardHint);
    Templates::Register(AssetName::GamePause, BuildGamePause);
    Templates::Register(AssetName::GameAssistant, BuildGameAssistant);
    Templates::Register(AssetName::GameResult, BuildGameResult);
    Templates::Register(AssetName::GameSummary, BuildGameSummary);
    Templates::Register(AssetName::AchievementComplete, BuildAchievementComplete);
    Templates::Register(AssetName::Coin, BuildCoin);
}

}  // namespace hex
