// The campaign's chapter list and the gate list of a chapter.
#include "scenes/frontend/GatePages.h"

#include "base/Log.h"
#include "battle/Battle.h"
#include "battle/BattleSetup.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/editor/MapThumbCtrl.h"
#include "scenes/frontend/GateResultCtrl.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

void Sound(const std::string& name) { AudioManager::Instance().LoadSound(name); }

// Every gate row but the placeholder row 0, in table order.
std::vector<const GateMapTableData*> GateRows() {
    // The pointers are borrowed from the table, which keeps owning the rows. A missing table gives
    // an empty list, so the callers' loops simply do nothing.
    std::vector<const GateMapTableData*> out;
    if (const auto* table = TableDataManager::GetRawDataTable(TableDataSheet::GateMap)) {
        for (const auto& [entry, row] : *table) {
            const auto* gate = dynamic_cast<const GateMapTableData*>(row.get());
            if (gate != nullptr && entry != 0) out.push_back(gate);
        }
    }
    return out;
}

// The stars saved in the profile for a gate. A gate with no stored entry counts as 0, so callers
// cannot tell "not played" from "played without a star".
int StoredStars(int entry) {
    const int* stars = GameData::Instance().TheProfile.GateStars.Find(entry);
    return stars != nullptr ? *stars : 0;
}

Label* AddTips(UiNode* parent) {
    Label* tips = AddText(parent, "Tips", {0, 0}, {900, 90}, 44, Color::White(), true);
    tips->Outline = 4;
    tips->SetActive(false);
    return tips;
}

// Thumbnails in rows of `columns`, centred on the content node, `step` apart.
void PlaceInGrid(UiNode* item, int index, int columns, Vec2 step, float top) {
    const int row = index / columns, col = index % columns;
    const float left = -step.x * static_cast<float>(columns - 1) / 2;
    item->AnchoredPosition = {left + step.x * static_cast<float>(col), top - step.y * static_cast<float>(row)};
}

}  // namespace

// ------------------------------------------------------------------------ chapter list

void GateCatalogPage::Start() {
    if (Title) Title->Text = LocalText::CHALLENGE();
    if (Tips) Tips->SetActive(false);
    // Both maps are filled through operator[], which starts a chapter at 0. A chapter without
    // stars therefore reads as 0 below and needs no special case.
    std::map<int, int> chapterMax, chapterStars;
    for (const GateMapTableData* gate : GateRows()) {
        chapterMax[gate->Chapter()] += 3;
        // The boss gate stands for its chapter: a chapter whose rows have no boss gets no
        // thumbnail, and the thumbnails follow the table's order.
        if (gate->Boss()) _bosses.push_back(gate);
    }
    const auto* table = TableDataManager::GetRawDataTable(TableDataSheet::GateMap);
    const int rows = table != nullptr ? static_cast<int>(table->size()) : 0;
    _total = 0;
    for (const auto& [entry, stars] : GameData::Instance().TheProfile.GateStars) {
        // Stars saved for entry 0, or for a gate that the table no longer has, are left out, so
        // they neither raise the total nor help to unlock a chapter.
        const auto* gate = entry != 0 ? TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, entry) : nullptr;
        if (gate == nullptr) continue;
        chapterStars[gate->Chapter()] += stars;
        _total += stars;
    }
    // The table's row 0 is no gate: its three stars come off the maximum.
    if (Status) Status->Text = Format("{0}/{1}", _total, rows * 3 - 3);
    const Vec2 room = CanvasUnits(GetNode());
    const bool wide = room.x > room.y;
    for (std::size_t i = 0; i < _bosses.size(); ++i) {
        const int chapter = _bosses[i]->Chapter();
        auto thumb = MapThumbCtrl::Build("Chapter" + std::to_string(chapter));
        auto* ctrl = thumb->Get<MapThumbCtrl>();
        // The need grows by UNLOCK_NEED with each chapter: chapter 1 needs 0 stars, chapter 2
        // needs 24 and chapter 3 needs 48. ShowGateChapterPage computes the same value again, so
        // the two must be changed together.
        const int needed = (chapter - 1) * UNLOCK_NEED;
        std::string status = Format("{0}/{1}", chapterStars[chapter], chapterMax[chapter]);
        bool locked = false;
        if (_total < needed) {
            status = Format(LocalText::CHAPTER_UNLOCK(), needed);
            locked = true;
        }
        std::string title = Format(LocalText::CHAPTER_N(), chapter);
        // A chapter past OPEN_CHAPTERS is locked whatever the star total is. Only its title
        // changes; the status line keeps what was chosen above.
        if (chapter > OPEN_CHAPTERS) {
            title = LocalText::IN_DEVELOPMENT();
            locked = true;
        }
        ctrl->InitChapter(title, status, locked);
        // Locked thumbnails get the listener too. The click itself decides, and that is how a
        // player learns how many stars are missing.
        thumb->AddListener([this, chapter] { ShowGateChapterPage(chapter); });
        // Two by two on a phone held upright, one row on a wide screen.
        if (wide) PlaceInGrid(thumb.get(), static_cast<int>(i), 4, {470, 480}, -60);
        else PlaceInGrid(thumb.get(), static_cast<int>(i), 2, {470, 480}, 240);
        // Pushed in step with _bosses, so the same index means the same chapter in both lists.
        // DrawThumbs and the search for the node to shake depend on that.
        _items.push_back(ctrl);
        if (Content) Content->AddChild(std::move(thumb));
    }
    // Started with this page as owner, which is what lets OnDestroy stop it.
    Routines::Start(DrawThumbs(), this);
}

// DrawThumbs reads _bosses and _items again after every frame's wait, so it must not go on once
// the page is gone.
void GateCatalogPage::OnDestroy() { Routines::StopAll(this); }

// Reads one chapter's map per frame, so the thumbnails fill in one after another instead of all
// the parsing falling into a single frame. A map that cannot be parsed reaches InitThumb as null.
Routine GateCatalogPage::DrawThumbs() {
    for (std::size_t i = 0; i < _bosses.size(); ++i) {
        const std::optional<MapInfo> info = GameHelper::ParseMapData(_bosses[i]->Data());
        _items[i]->InitThumb(info ? &*info : nullptr);
        co_await WaitFrame();
    }
}

void GateCatalogPage::ShowGateChapterPage(int chapter) {
    // Chapters past OPEN_CHAPTERS ignore the click without a tip or a sound.
    if (chapter > OPEN_CHAPTERS) return;
    const int needed = (chapter - 1) * UNLOCK_NEED;
    if (_total < needed) {
        // Finds the clicked chapter's thumbnail, so that the tip can be tied to it. It stays null
        // when no thumbnail with a Root matches.
        UiNode* shaker = nullptr;
        for (std::size_t i = 0; i < _bosses.size(); ++i)
            if (_bosses[i]->Chapter() == chapter && _items[i]->Root != nullptr) shaker = _items[i]->Root;
        if (Tips) GameHelper::ShakerTips(Tips, Format(LocalText::NEED_STARS_TO_UNLOCK(), needed), 0, 300, shaker);
        Sound(AssetName::UI_Error);
        return;
    }
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    auto panel = LoadHudTemplate(AssetName::GateChapterPage);
    // Both the popup layer and the template are needed. Without either of them the click is logged
    // and the chapter list stays as it is.
    if (root == nullptr || !panel) {
        Log::Error("GateCatalogPage: the chapter page cannot be opened");
        return;
    }
    // Init has to come before the push: PushSubPanel takes the panel over, and the pointer here is
    // empty afterwards.
    if (auto* page = panel->Get<GateChapterPage>()) page->Init(chapter);
    root->PushSubPanel(std::move(panel), true, false, 0.25f);
    Sound(AssetName::UI_Click);
}

// ------------------------------------------------------------------------ gate list

void GateChapterPage::Init(int chapter) {
    // Call once per page. The gates and thumbnails are appended without clearing, so a second call
    // would list them twice.
    _chapter = chapter;
    if (Title) Title->Text = Format(LocalText::CHAPTER_N(), chapter);
    if (Tips) Tips->SetActive(false);
    for (const GateMapTableData* gate : GateRows())
        if (gate->Chapter() == chapter) _gates.push_back(gate);
    // One slot per gate, sized before DrawThumbs starts. The vector is not resized later, so the
    // map pointers taken from it stay valid as long as the page lives.
    _infos.assign(_gates.size(), std::nullopt);
    _parsed.assign(_gates.size(), false);
    for (std::size_t i = 0; i < _gates.size(); ++i) {
        auto thumb = MapThumbCtrl::Build("Gate" + std::to_string(_gates[i]->Entry()));
        thumb->SetLocalScale(0.75f);
        auto* ctrl = thumb->Get<MapThumbCtrl>();
        ctrl->InitGate(_gates[i]->Name(), StoredStars(_gates[i]->Entry()));
        // One index serves _gates, _items, _infos and _parsed alike, so the click needs nothing
        // else to find the gate and its map.
        const int index = static_cast<int>(i);
        thumb->AddListener([this, index] { GateTest(index); });
        // Three columns with a step of 320: x is -320, 0 or 320, and index 4 lands at {0, 180}.
        PlaceInGrid(thumb.get(), index, 3, {320, 320}, 500);
        _items.push_back(ctrl);
        if (Content) Content->AddChild(std::move(thumb));
    }
    Routines::Start(DrawThumbs(), this);
}

void GateChapterPage::Start() { FitPanel(Body, PANEL_SIZE); }

void GateChapterPage::OnDestroy() { Routines::StopAll(this); }

// Unlike the chapter list's routine, this one keeps each parsed map in _infos, because GateTest
// hands it on to the battle. Gates become playable one per frame, in list order.
Routine GateChapterPage::DrawThumbs() {
    for (std::size_t i = 0; i < _gates.size(); ++i) {
        _infos[i] = GameHelper::ParseMapData(_gates[i]->Data());
        _items[i]->InitThumb(_infos[i] ? &*_infos[i] : nullptr);
        // Set for a map that failed to parse as well. That separates "not read yet", where a click
        // is ignored, from "read but damaged", where it is logged.
        _parsed[i] = true;
        co_await WaitFrame();
    }
}

void GateChapterPage::GateTest(int index) {
    if (index < 0 || index >= static_cast<int>(_gates.size()) || !_parsed[static_cast<std::size_t>(index)]) return;
    const GateMapTableData& gate = *_gates[static_cast<std::size_t>(index)];
    const std::optional<MapInfo>& info = _infos[static_cast<std::size_t>(index)];
    if (!info) {
        // A damaged row shows an empty picture and cannot be played.
        Log::Warning("GateChapterPage: gate " + std::to_string(gate.Entry()) + " has no readable map");
        return;
    }
    // Gates after entry 1001 need at least one star on the entry just before: 1005 opens once 1004
    // has a star. An entry number without stored stars counts as 0 and keeps the next one closed.
    if (gate.Entry() > 1001 && StoredStars(gate.Entry() - 1) <= 0) {
        if (Tips) GameHelper::ShakerTips(Tips, LocalText::NEED_PASS_PREV_GATE(), 0, 300);
        Sound(AssetName::UI_Error);
        return;
    }
    // Passes the map that DrawThumbs has already read.
    GameHelper::EnterGateBattle(Battle::Current(), gate, &*info);
}

void GateChapterPage::Close() {
    Sound(AssetName::UI_Click);
    if (PopupRootCtrl* root = PopupRootCtrl::Instance()) root->PopSubPanel(GetNode());
}

// ------------------------------------------------------------------------ templates

std::unique_ptr<UiNode> BuildGateCatalogPage(std::function<void()> back) {
    auto page = std::make_unique<Image>("GateCatalogPage");
    page->Stretch();
    page->SetColor(Color::Hex(0x20344A));
    page->RaycastTarget = true;  // what lies underneath takes no taps
    auto* ctrl = page->Add<GateCatalogPage>();
    // Without a callback no back button is made, and the page then offers no way out of its own.
    if (back) {
        Button* button = AddButton(page.get(), "Back", {0, 0}, {130, 130}, "\u2190", PanelStyle::ACCENT);
        button->Place({0, 1}, {110, -200}, {130, 130});
        button->AddListener([back] {
            AudioManager::Instance().LoadSound(AssetName::UI_Click);
            back();
        });
    }
    // The title and the star total hang from the top edge, upright or wide.
    ctrl->Title = AddText(page.get(), "Title", {0, 0}, {900, 120}, 84, Color::White(), true);
    ctrl->Title->Place({0.5f, 1}, {0, -200}, {900, 120});
    ctrl->Title->Outline = 4;
    auto* star = AddImage(page.get(), "StarIcon", {0, 0}, {80, 80}, PanelStyle::GOLD, SpriteName::IconStar);
    star->Place({0.5f, 1}, {-120, -320}, {80, 80});
    star->RaycastTarget = false;
    ctrl->Status = AddText(page.get(), "Status", {0, 0}, {300, 80}, 56, Color::White(), true, TextAlign::Left);
    ctrl->Status->Place({0.5f, 1}, {40, -320}, {300, 80});
    ctrl->Status->Outline = 3;
    auto* content = page->Create<UiNode>("Content");
    content->Stretch();
    // The thumbnails are added in Start, so Content must be set before Start runs; the same holds
    // for the labels it fills.
    ctrl->Content = content;
    ctrl->Tips = AddTips(page.get());
    return page;
}

// The outer node is what the popup layer receives, while the paper in Body is what Start shrinks.
// Title, close button, thumbnails and tips all hang under Body and so shrink with it.
std::unique_ptr<Node> BuildGateChapterPage() {
    auto panel = std::make_unique<UiNode>("GateChapterPage");
    panel->SizeDelta = GateChapterPage::PANEL_SIZE;
    auto* ctrl = panel->Add<GateChapterPage>();
    UiNode* p = static_cast<UiNode*>(panel->AddChild(MakePanel("Body", GateChapterPage::PANEL_SIZE)));
    p->SetColor(Color::Hex(0x1B2838));
    ctrl->Body = p;
    ctrl->Title = AddText(p, "Title", {0, 680}, {700, 100}, 68, Color::White(), true);
    Button* close = AddButton(p, "Close", {420, 680}, {110, 110}, "X", PanelStyle::NEGATIVE, SpriteName::IconClose);
    // The raw pointer is good here because the panel owns both the button and the controller.
    close->AddListener([ctrl] { ctrl->Close(); });
    auto* content = p->Create<UiNode>("Content");
    content->Place({0.5f, 0.5f}, {0, -40}, {1000, 1360});
    ctrl->Content = content;
    ctrl->Tips = AddTips(p);
    return panel;
}

// ShowGateChapterPage loads its panel under the same asset name, so the two must agree.
void RegisterCampaignTemplates() {
    Templates::Register(AssetName::GateChapterPage, BuildGateChapterPage);
    Templates::Register(AssetName::GateResult, BuildGateResult);
}

void RegisterChallengeScene() {
    RegisterCampaignTemplates();
    App::RegisterScene("Challenge", [](Scene& scene) {
        // This runs each time the scene is built, after a first registration outside, so
        // registering a name again has to be harmless.
        RegisterHudTemplates();
        RegisterCampaignTemplates();
        Canvas& ui = scene.Ui();
        Node* catalog = ui.AddChild(BuildGateCatalogPage(
            [] { NotificationCenter::Instance().Post(NotificationName::NotifySceneJump, std::string("Home")); }));
        if (auto* page = dynamic_cast<UiNode*>(catalog)) page->KeepInSafeArea = true;
        if (auto root = LoadHudTemplate(AssetName::PopupRoot)) {
            // The popup layer goes in after the chapter list and is made the last sibling, which
            // places popups above it. It starts inactive.
            Node* layer = ui.AddChild(std::move(root));
            layer->SetAsLastSibling();
            layer->SetActive(false);
        }
    });
}

}  // namespace hex
