// The editor's panels and scene as their templates build them.
#include "engine/App.h"
#include "engine/Assets.h"
#include "scenes/frontend/FrontendCommon.h"
#include "scenes/frontend/GameData.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/CameraCtrl.h"
#include "scenes/battle/EdgeVisors.h"
#include "scenes/editor/CreatorFormCtrl.h"
#include "scenes/editor/EditorPage.h"
#include "scenes/frontend/PanelStyle.h"
#include "scenes/frontend/PopupRootCtrl.h"

namespace hex {
namespace {

constexpr Color FIELD = Color::Hex(0xE4DED0);
// Used by the camera and by the edge visors, so the visors blend into the empty space around the
// board.
constexpr Color BACKGROUND = Color::Hex(0x1B2838);

// A caption that shows its field's tip while it is held.
class TipCaption final : public Label {
public:
    // The label starts without text; the field key becomes its node name and is also what
    // ShowFieldDetail receives. The base class is initialised before the members, so Label has
    // read field before std::move empties it.
    TipCaption(CreatorFormCtrl* form, std::string field) : Label({}, 40, field), _form(form), _field(std::move(field)) {}
    bool WantsPointer() const override { return true; }
    void OnPointerDown(PointerEvent&) override { _form->ShowFieldDetail(_field); }
    void OnPointerUp(PointerEvent&) override { _form->HideFieldDetail(); }

private:
    CreatorFormCtrl* _form;
    std::string _field;
};

// Makes a text field placed by its middle, counted from the parent's middle. The caller sets
// OnEndEdit afterwards, since the rows of the participant list and the form wire their fields
// differently.
TextInput* AddField(UiNode* parent, const std::string& name, Vec2 at, Vec2 size, ContentType content, int limit) {
    auto* f = parent->Create<TextInput>(name);
    f->Place({0.5f, 0.5f}, at, size);
    f->CornerRadius = 20;
    f->SetColor(FIELD);
    f->Content = content;
    f->CharacterLimit = limit;
    if (Label* l = f->TextLabel()) l->SetColor(PanelStyle::INK);
    return f;
}

// The parent owns the caption, while form->Captions keeps a plain pointer to it. Pointers are
// appended in call order, so the six calls in BuildCreatorForm put MaxPlayers first and
// DefaultTileType last.
Label* AddCaption(UiNode* parent, CreatorFormCtrl* form, const std::string& field, float y) {
    auto caption = std::make_unique<TipCaption>(form, field);
    // With its middle at -250 and a width of 420 the caption covers x from -460 to -40, which
    // leaves the right half of the row to the field or toggle.
    caption->Place({0.5f, 0.5f}, {-250, y}, {420, 90});
    caption->SetColor(PanelStyle::INK);
    caption->Align = TextAlign::Left;
    // The tip depends on OnPointerDown and OnPointerUp, so the caption has to take pointer hits.
    caption->RaycastTarget = true;
    auto* added = static_cast<Label*>(parent->AddChild(std::move(caption)));
    form->Captions.push_back(added);
    return added;
}

Toggle* AddToggle(UiNode* parent, const std::string& name, float y) {
    // The suffix keeps the toggle's node name apart from the caption's, which is the plain key
    // under the same parent.
    auto* t = parent->Create<Toggle>(name + "Toggle");
    t->Place({0.5f, 0.5f}, {250, y}, {150, 76});
    return t;
}

OptionSelector* AddSelector(UiNode* parent, const std::string& name, Vec2 at, Vec2 size) {
    auto* s = parent->Create<OptionSelector>(name);
    s->Place({0.5f, 0.5f}, at, size);
    // Narrow arrows so a short list keeps room for its text.
    for (const char* arrow : {"Prev", "Next"})
        if (auto* b = dynamic_cast<UiNode*>(s->Find(arrow))) b->SizeDelta = {50, 0};
    if (Label* l = s->ValueLabel()) {
        l->SetColor(PanelStyle::INK);
        l->FontSize = 30;
        // The inset of 52 on both sides clears the arrows, which are 50 wide. In the terrain list,
        // 320 wide, that leaves 216 for the text.
        l->Stretch(52, 0, 52, 0);
    }
    return s;
}

// A short list turned by two arrows, as the ladder page's lists are: the control keeps the
// entry, the text shows it.
ConfigItemCtrl* AddList(UiNode* parent, const std::string& name, Vec2 at, Vec2 size, Label** text) {
    // The control is a component of the box, and the label is a child of it. The caller receives
    // the control as the result and the label through text, which must not be null.
    auto* box = parent->Create<UiNode>(name);
    box->Place({0.5f, 0.5f}, at, size);
    auto* ctrl = box->Add<ConfigItemCtrl>();
    // The first pass builds Prev on the left edge, the second Next on the right. Anchors from 0 to
    // 1 in y with a height delta of 0 make each arrow as tall as the box.
    for (const bool next : {false, true}) {
        auto* arrow = box->Create<Button>(next ? "Next" : "Prev");
        arrow->AnchorMin = {next ? 1.0f : 0.0f, 0};
        arrow->AnchorMax = {next ? 1.0f : 0.0f, 1};
        arrow->Pivot = {next ? 1.0f : 0.0f, 0.5f};
        arrow->SizeDelta = {50, 0};
        arrow->SetLabel(next ? "\u25B6" : "\u25C0", 40);
        (next ? ctrl->NextGo : ctrl->PrevGo) = arrow;
    }
    auto* label = box->Create<Label>("", 30, "Value");
    // The same inset as in AddSelector. The strength list is 200 wide, so only 96 remains for its
    // text, which is why the label may shrink but not wrap.
    label->Stretch(52, 0, 52, 0);
    label->SetColor(PanelStyle::INK);
    label->Wrap = false;
    label->ShrinkToFit = true;  // longer words of other languages
    *text = label;
    return ctrl;
}

PlayerConfigCtrl* AddConfigRow(UiNode* parent, int index) {
    auto* row = parent->Create<Image>("Config" + std::to_string(index));
    // Only the size is set here; the row's position comes from the vertical layout it is added to.
    row->SizeDelta = {900, 96};
    // Rows 0, 2, 4 and so on get a faint dark tint and the others none, so neighbouring rows can
    // be told apart.
    row->SetColor(Color::Black().WithAlpha(index % 2 == 0 ? 0.06f : 0.0f));
    auto* ctrl = row->Add<PlayerConfigCtrl>();
    // The children fill the 900 wide row from left to right without overlap: star -440 to -400,
    // style -392 to -308, name -290 to 20, strength 30 to 230, team 240 to 450, which is the row's
    // edge. Widening one means moving its neighbours.
    ctrl->Host = AddImage(row, "Host", {-420, 0}, {40, 40}, PanelStyle::GOLD, "IconStar");
    ctrl->Style = AddButton(row, "Style", {-350, 0}, {84, 84}, "", Color::White());
    ctrl->Style->PreserveAspect = true;
    ctrl->Name = AddField(row, "Name", {-135, 0}, {310, 80}, ContentType::Standard, 32);
    ctrl->Strength = AddList(row, "Strength", {130, 0}, {200, 80}, &ctrl->StrengthText);
    ctrl->Team = AddList(row, "Team", {345, 0}, {210, 80}, &ctrl->TeamText);
    return ctrl;
}

}  // namespace

// Builds the whole tree, stores a pointer to each control the form works with and wires the events
// to the form's methods. The handlers capture the form as a plain pointer; that holds because the
// form is a component of the panel at the root of the same tree.
std::unique_ptr<Node> BuildCreatorForm() {
    // The popup is the whole layer; the paper inside keeps to the screen (a landscape screen is
    // shorter than the form), and taps beside it still reach the popup layer's mask.
    auto panel = std::make_unique<UiNode>("CreatorForm");
    panel->Stretch();
    auto* form = panel->Add<CreatorFormCtrl>();
    auto* p = static_cast<UiNode*>(panel->AddChild(MakePanel("Body", {1000, 1700})));
    // The design size is 20 larger than the paper on each side, so the fit counts a margin around
    // it.
    p->Add<FitToParent>()->Design = {1040, 1740};

    form->CloseButton = AddButton(p, "Close", {430, 790}, {100, 100}, "×", PanelStyle::NEGATIVE, "IconClose");
    form->CloseButton->AddListener([form] { form->Close(); });
    form->NameField = AddField(p, "Name", {-40, 700}, {760, 100}, ContentType::Standard, 32);
    // The text passed to the callback is dropped, here and in the other fields, because the form's
    // methods take no argument. The field pointer must therefore be stored in the form before an
    // edit can end.
    form->NameField->OnEndEdit = [form](const std::string&) { form->OnName(); };
    form->AuthorButton = AddButton(p, "Author", {0, 590}, {760, 80}, "", Color::White().WithAlpha(0));
    // Held like the captions: the tip shows while the finger is down.
    form->AuthorButton->PointerDownHandler = [form](PointerEvent&) { form->ShowFieldDetail("Author"); };
    form->AuthorButton->AddListener([form] { form->HideFieldDetail(); });

    // Positions count from the paper's middle with y upwards, from 850 at the top edge to -850 at
    // the bottom. The setting rows step down by 110, from 480 here to -70 for the terrain type.
    AddCaption(p, form, "MaxPlayers", 480);
    form->MaxPlayersField = AddField(p, "MaxPlayersField", {250, 480}, {200, 90}, ContentType::Integer, 3);
    form->MaxPlayersField->OnEndEdit = [form](const std::string&) { form->OnMaxPlayers(); };
    AddCaption(p, form, "MapSize", 370);
    form->MapColField = AddField(p, "MapColField", {150, 370}, {160, 90}, ContentType::Integer, 3);
    form->MapColField->OnEndEdit = [form](const std::string&) { form->OnMapCol(); };
    // Fills the gap between the two size fields exactly: the column field ends at 150 + 80 = 230
    // and the row field starts at 360 - 80 = 280.
    AddText(p, "Times", {255, 370}, {50, 90}, 44, PanelStyle::INK)->Text = "×";
    form->MapRowField = AddField(p, "MapRowField", {360, 370}, {160, 90}, ContentType::Integer, 3);
    form->MapRowField->OnEndEdit = [form](const std::string&) { form->OnMapRow(); };
    AddCaption(p, form, "Cylinder", 260);
    form->CylinderToggle = AddToggle(p, "Cylinder", 260);
    form->CylinderToggle->OnValueChanged = [form](bool) { form->OnCylinder(); };
    AddCaption(p, form, "RandomSeat", 150);
    form->RandomSeatToggle = AddToggle(p, "RandomSeat", 150);
    form->RandomSeatToggle->OnValueChanged = [form](bool) { form->OnRandomSeat(); };
    AddCaption(p, form, "HasFog", 40);
    form->HasFogToggle = AddToggle(p, "HasFog", 40);
    form->HasFogToggle->OnValueChanged = [form](bool) { form->OnHasFog(); };
    // Caption and list share one node, kept as DefaultTileTypeRow, so that both can be shown or
    // hidden together. The node carries the -70, which is why its children use y = 0.
    auto* terrainRow = p->Create<UiNode>("DefaultTileTypeRow");
    terrainRow->Place({0.5f, 0.5f}, {0, -70}, {1000, 100});
    AddCaption(terrainRow, form, "DefaultTileType", 0);
    form->DefaultTileType = AddSelector(terrainRow, "DefaultTileTypeList", {250, 0}, {320, 90});
    form->DefaultTileTypeRow = terrainRow;

    const Color gray = Color::Rgba8(160, 160, 160);
    form->DataStringButton = AddButton(p, "DataString", {-230, -190}, {420, 100}, "Text", PanelStyle::ACCENT, "IconShare");
    // Both switch buttons start gray, in step with their two panels, which are built inactive.
    form->DataStringButton->NormalTint = gray;
    form->DataStringButton->AddListener([form] { form->SwitchDataString(); });
    form->PlayerTeamButton = AddButton(p, "PlayerTeam", {230, -190}, {420, 100}, "Players", PanelStyle::ACCENT, "IconProfile");
    form->PlayerTeamButton->NormalTint = gray;
    form->PlayerTeamButton->AddListener([form] { form->SwitchPlayerTeam(); });

    // The text panel: the map text, copy and paste.
    auto* text = p->Create<Image>("DataStringPanel");
    // PlayerTeamPanel has the same place and size, so showing one requires hiding the other. The
    // shared area runs from y = -260 to -680, between the switch buttons, which end at -240, and
    // the bottom buttons, which start at -705.
    text->Place({0.5f, 0.5f}, {0, -470}, {940, 420});
    text->CornerRadius = 24;
    text->SetColor(Color::Hex(0xEDE7DA));
    form->DataStringPanel = text;
    form->DataStringField = AddField(text, "DataStringField", {0, 60}, {880, 260}, ContentType::Standard, 0);
    if (Label* l = form->DataStringField->TextLabel()) {
        l->FontSize = 24;
        l->Wrap = true;
    }
    form->DataStringField->OnEndEdit = [form](const std::string&) { form->OnDataString(); };
    form->CopyButton = AddButton(text, "Copy", {-220, -145}, {380, 100}, "", PanelStyle::POSITIVE);
    form->CopyButton->AddListener([form] { form->CopyDataString(); });
    form->PasteButton = AddButton(text, "Paste", {220, -145}, {380, 100}, "", PanelStyle::ACCENT);
    form->PasteButton->AddListener([form] { form->PasteDataString(); });
    text->SetActive(false);

    // The participant panel: twelve rows in a scroll view.
    auto* team = p->Create<ScrollView>("PlayerTeamPanel");
    team->Place({0.5f, 0.5f}, {0, -470}, {940, 420});
    form->PlayerTeamPanel = team;
    // The cast is unchecked: the scroll view's content has to be a VerticalLayout, or setting
    // Spacing writes into an object of another type.
    auto* list = static_cast<VerticalLayout*>(team->Content());
    list->Spacing = 4;
    // Row i stands for participant index i, both in Bind and in Configs, so Configs needs at least
    // ROWS entries. Twelve rows of 96 with gaps of 4 are 1196 high in a view of 420.
    for (int i = 0; i < CreatorFormCtrl::ROWS; ++i) {
        PlayerConfigCtrl* row = AddConfigRow(list, i);
        // Bind comes after AddConfigRow, when the row's control pointers are already set.
        row->Bind(form, i);
        form->Configs[static_cast<std::size_t>(i)] = row;
    }
    team->SetActive(false);

    form->TestButton = AddButton(p, "Test", {-320, -760}, {280, 110}, "", Color::Hex(0x8E6BD9));
    form->TestButton->AddListener([form] { form->Test(); });
    form->DeleteButton = AddButton(p, "Delete", {0, -760}, {280, 110}, "", PanelStyle::NEGATIVE, "IconDelete");
    form->DeleteButton->AddListener([form] { form->Delete(); });
    form->EnterButton = AddButton(p, "Enter", {320, -760}, {280, 110}, "✓", PanelStyle::POSITIVE, "IconChecked");
    form->EnterButton->AddListener([form] { form->Enter(); });
    // Lies exactly on the Enter button and starts inactive. Code that activates it has to hide
    // Enter, or the two cover each other.
    form->ExitButton = AddButton(p, "Exit", {320, -760}, {280, 110}, "⌂", PanelStyle::INK_SOFT, "IconHome");
    form->ExitButton->AddListener([form] { form->Exit(); });
    form->ExitButton->SetActive(false);

    // A dark bubble behind the tip: light text alone is lost on the paper and the captions.
    form->TipBack = AddImage(p, "TipBack", {0, 0}, {920, 150}, Color::Hex(0x1B2838));
    form->TipBack->CornerRadius = 40;
    form->TipBubble = AddText(form->TipBack, "TipBubble", {0, 0}, {880, 140}, 40, Color::White(), true);
    form->TipBubble->Outline = 3;
    form->TipBubble->OutlineColor = Color::Hex(0x0D1620);
    // Hides the tip's text as well, since TipBubble is a child of TipBack.
    form->TipBack->SetActive(false);
    return panel;
}

// Builds the world side first (camera rig, tile root, edge visors), because the page created
// afterwards is handed pointers to those nodes. The bars and panels then send their events to that
// page through a captured pointer.
void BuildEditorScene(Scene& scene) {
    Node& world = scene.World();
    Camera& camera = scene.MainCamera();
    camera.Background = BACKGROUND;
    Node* rig = world.Create<Node>("CameraRig");
    auto* zoom = rig->Add<CameraZoomCtrl>(&camera);
    auto* move = rig->Add<CameraMoveCtrl>(&camera);
    // The camera takes over the zoom controller's own value, so the two agree from the start.
    camera.OrthographicSize = zoom->Zoom;
    Node* tileRoot = world.Create<Node>("TileRoot");
    const EdgeVisors visors = MakeEdgeVisors(world, camera, BACKGROUND);

    Canvas& ui = scene.Ui();
    auto* screen = ui.Create<UiNode>("Screen");
    screen->Stretch();
    auto* orthographic = screen->Add<OrthographicCtrl>();
    orthographic->Zoom = zoom;
    orthographic->portraitOrthographic = 12;

    auto* root = ui.Create<UiNode>("EditorPage");
    root->Stretch();
    root->KeepInSafeArea = true;
    auto* page = root->Add<EditorPage>();
    // The three controllers share the address of the page's one limits object, so a change the
    // page makes there reaches all of them without further calls. The page must stay alive as long
    // as they use it.
    move->Frame = zoom->Frame = orthographic->Frame = &page->CameraLimits();
    page->TileRoot = tileRoot;
    page->MainCamera = &camera;
    page->VisorRoot = visors.Root;
    page->Visor_L = visors.Left;
    page->Visor_R = visors.Right;

    // Top bar: mode, brush, menu.
    auto* top = root->Create<Image>("TopBar");
    // The anchors span the parent's full width, so the width in SizeDelta is 0, and the pivot at
    // the top makes the 150 of height hang down from the upper edge.
    top->AnchorMin = {0, 1};
    top->AnchorMax = {1, 1};
    top->Pivot = {0.5f, 1};
    top->SizeDelta = {0, 150};
    top->SetColor(PanelStyle::BAR);
    top->RaycastTarget = true;
    auto addList = [](UiNode* parent, const std::string& name, Vec2 anchor, Vec2 at) {
        auto* s = parent->Create<OptionSelector>(name);
        s->Place(anchor, at, {380, 110});
        if (Label* l = s->ValueLabel()) {
            l->SetColor(Color::White());
            l->FontSize = 38;
        }
        return s;
    };
    // Lists are placed by their middle: 220 from the left edge less half of 380 leaves a margin of
    // 30. The menu button has the same margin on the right, 90 less half of 120.
    page->ModeList = addList(top, "ModeList", {0, 0.5f}, {220, 0});
    page->ModeList->OnValueChanged = [page](int) { page->SwitchMode(); };
    page->BrushList = addList(top, "BrushList", {0.5f, 0.5f}, {90, 0});
    page->BrushList->OnValueChanged = [page](int) { page->SwitchBrush(); };
    page->MenuButton = AddButton(top, "Menu", {0, 0}, {120, 120}, "≡", PanelStyle::ACCENT, "IconMenu");
    // AddButton has placed the button from the bar's middle; this second call ties it to the right
    // edge, so it stays there at any width.
    page->MenuButton->Place({1, 0.5f}, {-90, 0}, {120, 120});
    page->MenuButton->AddListener([page] { page->ShowMenu(); });

    // Bottom: the terrain panel and the force panel share the place.
    auto makePanel = [root](const std::string& name) {
        auto* panel = root->Create<Image>(name);
        panel->AnchorMin = {0, 0};
        panel->AnchorMax = {1, 0};
        panel->Pivot = {0.5f, 0};
        panel->SizeDelta = {0, 260};
        panel->SetColor(PanelStyle::BAR);
        panel->RaycastTarget = true;
        return panel;
    };
    auto* terrain = makePanel("TerrainPanel");
    page->TerrainPanel = terrain;
    // The index is the type number handed to SwitchType and the position in TypeButtons, so
    // sprites and colors must be kept in the same order.
    const std::array<std::string, 5> sprites{SpriteName::Tile, SpriteName::TileStronghold, SpriteName::TileMountain,
                                             SpriteName::TileWater, ""};
    const std::array<Color, 5> colors{Color::Hex(0x9BC26B), Color::Hex(0xC9A15B), Color::Hex(0x8C8C8C), Color::Hex(0x4D8FD6),
                                      Color::Hex(0x2B3440)};
    for (int i = 0; i < 5; ++i) {
        auto* holder = terrain->Create<UiNode>("Type" + std::to_string(i));
        // The middles run from -400 to 400 in steps of 200, for example -400 + 200 * 3 = 200 for
        // type 3. Holders are 180 wide, which leaves gaps of 20.
        holder->Place({0.5f, 0.5f}, {-400.0f + 200.0f * static_cast<float>(i), 10}, {180, 180});
        Button* b = AddButton(holder, "Button", {0, 0}, {160, 160}, "", colors[static_cast<std::size_t>(i)]);
        b->CornerRadius = 30;
        // A type with an empty sprite name gets a plain coloured button without an icon.
        if (!sprites[static_cast<std::size_t>(i)].empty()) {
            Image* icon = AddImage(b, "Icon", {0, 10}, {110, 110}, Color::White(), sprites[static_cast<std::size_t>(i)]);
            icon->PreserveAspect = true;
            // The icon covers most of the button and must let presses through to it.
            icon->RaycastTarget = false;
        }
        // i is captured by value, because the loop variable is gone by the time the button is
        // pressed.
        b->AddListener([page, i] { page->SwitchType(i); });
        page->TypeButtons[static_cast<std::size_t>(i)] = b;
    }

    // Neither panel is hidden here although both fill the same strip; the page keeps both
    // pointers.
    auto* force = makePanel("ForcePanel");
    page->ForcePanel = force;
    page->PlayerList = force->Create<OptionSelector>("PlayerList");
    page->PlayerList->Place({0.5f, 1}, {-120, -55}, {560, 100});
    if (Label* l = page->PlayerList->ValueLabel()) l->SetColor(Color::White());
    page->PlayerList->OnValueChanged = [page](int) { page->SwitchPlayer(); };
    page->ForceStyle = AddImage(force, "Style", {-470, 0}, {110, 110}, Color::White());
    // Replaces the place and size given above and ties the picture to the panel's top edge, in
    // line with the player list. It ends at -410, just left of the list, which starts at -400.
    page->ForceStyle->Place({0.5f, 1}, {-460, -55}, {100, 100});
    page->ForceStyle->PreserveAspect = true;
    // The lower row's first three parts touch each other: decrease -435 to -325, power -325 to
    // -195, increase -195 to -85. The place button starts at 60 and the erase button at 300.
    page->DecreaseButton = AddButton(force, "Decrease", {-380, -60}, {110, 110}, "−", PanelStyle::INK_SOFT);
    page->PowerText = AddText(force, "Power", {-260, -60}, {130, 100}, 56, Color::White(), true);
    page->IncreaseButton = AddButton(force, "Increase", {-140, -60}, {110, 110}, "+", PanelStyle::INK_SOFT);
    for (auto [button, incr] : {std::pair{page->IncreaseButton, true}, std::pair{page->DecreaseButton, false}}) {
        Button* b = button;
        // Copied to a plain variable, since lambdas could not capture structured bindings before
        // C++20.
        const bool up = incr;
        b->AddListener([page, up] { page->PowerClick(up); });
        // One tap runs Press when the finger goes down and PowerClick when it completes as a
        // click, so a step counted in both would be taken twice.
        b->PointerDownHandler = [page, up](PointerEvent&) { page->Press(up); };
    }
    // Each in a holder, so raising the selected one is a move from 0 inside it.
    auto* placeAt = force->Create<UiNode>("PlaceHolder");
    placeAt->Place({0.5f, 0.5f}, {170, -60}, {220, 110});
    page->PlaceButton = AddButton(placeAt, "Place", {0, 0}, {220, 110}, "", PanelStyle::POSITIVE);
    page->PlaceButton->AddListener([page] { page->BrushForce(); });
    auto* eraseAt = force->Create<UiNode>("EraseHolder");
    eraseAt->Place({0.5f, 0.5f}, {410, -60}, {220, 110});
    page->EraseButton = AddButton(eraseAt, "Erase", {0, 0}, {220, 110}, "", PanelStyle::NEGATIVE);
    page->EraseButton->AddListener([page] { page->ClearForce(); });

    ui.AddChild(BuildPopupRoot());
}

// Only hands over the two build functions. It has to run before the scene named Editor is opened
// or the form's template is asked for.
void RegisterEditorScene() {
    Templates::Register(AssetName::CreatorForm, BuildCreatorForm);
    App::RegisterScene("Editor", BuildEditorScene);
}

}  // namespace hex
