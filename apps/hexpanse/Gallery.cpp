#include "Gallery.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "base/Log.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Routine.h"
#include "engine/Text.h"
#include "engine/Touch.h"
#include "engine/Tween.h"

namespace hex {
namespace {

constexpr float TILE_W = 1.94f;    // flat-to-flat width of a tile in world units
constexpr float ROW_STEP = 1.68f;  // 1.5 x the hex size 1.12

const Color INK = Color::Hex(0x2E3440);
const Color PANEL = Color::Hex(0xF7F4EC);
const Color ACCENT = Color::Hex(0x3BA7E0);

// Loads the four packages and the sprite sheet (what the cover page does before Home).
Routine LoadPackages(std::function<void(float)> progress, std::function<void(bool)> done) {
    GameSetting::Init();
    const std::string keys[] = {AssetBundleKey::Tables, AssetBundleKey::UiAtlas, AssetBundleKey::Templates,
                                AssetBundleKey::Sounds};
    bool ok = true;
    float p = 0;
    for (const auto& key : keys) {
        const auto& head = GameSetting::AbHeadDict[key];
        const std::string error = co_await AssetBundleManager::DownloadAssetBundle(head.Name, head.Version);
        if (!error.empty()) ok = false;
        p += 0.25f;
        if (progress) progress(p);
    }
    GlobalAsset::LoadSpriteSheet(AssetBundleKey::UiAtlas, AssetName::UISheet);
    if (done) done(ok);
}

SpritePtr Sheet(const std::string& name) { return GlobalAsset::GetSpriteFromSheet(AssetName::UISheet, name); }

Label* AddLabel(UiNode* parent, const std::string& text, float size, Color color, TextAlign align = TextAlign::Center) {
    auto* l = parent->Create<Label>(text, size);
    l->SetColor(color);
    l->Align = align;
    return l;
}

Image* Panel(UiNode* parent, const std::string& name, float top, float height) {
    auto* p = parent->Create<Image>(name);
    p->AnchorMin = {0, 1};
    p->AnchorMax = {1, 1};
    p->Pivot = {0.5f, 1};
    p->SizeDelta = {-40, height};
    p->AnchoredPosition = {0, -top};
    p->CornerRadius = 36;
    p->SetColor(PANEL.WithAlpha(0.96f));
    p->RaycastTarget = false;
    return p;
}

// One finger pans the map, two fingers (or the wheel) zoom it; fingers that start on the
// interface are left to the widgets.
struct MapControl final : Behaviour {
    Camera* Cam = nullptr;
    float MinSize = 1, MaxSize = 100;
    float Logged = 0;
    void Start() override {
        Logged = Cam->OrthographicSize;
        Touch::OnFingerUp(this, [this](Finger&) {
            if (std::fabs(Cam->OrthographicSize - Logged) > 0.01f) {
                Logged = Cam->OrthographicSize;
                char text[64];
                std::snprintf(text, sizeof text, "Gallery: zoom %.2f", static_cast<double>(Logged));
                Log::Info(text);
            }
        });
    }
    void OnDestroy() override { Touch::RemoveHandlers(this); }
    void Update(float) override {
        auto fingers = Touch::GetFingers(true);
        if (fingers.size() == 1) {
            const Vec3 now = Cam->ScreenToWorld(Touch::ScreenCenter(fingers));
            const Vec3 last = Cam->ScreenToWorld(Touch::LastScreenCenter(fingers));
            Cam->Position = Cam->Position - (now - last);
        }
        const float ratio = Touch::PinchRatio(fingers, 0.1f);
        if (ratio != 1) {
            // zoom about the fingers (or the middle of the screen for the wheel)
            const Vec2 at = fingers.empty() ? Cam->ScreenSize / 2 : Touch::ScreenCenter(fingers);
            const Vec3 before = Cam->ScreenToWorld(at);
            Cam->OrthographicSize = std::clamp(Cam->OrthographicSize * ratio, MinSize, MaxSize);
            const Vec3 after = Cam->ScreenToWorld(at);
            Cam->Position = Cam->Position + (before - after);
        }
    }
};

void BuildWorld(Scene& scene) {
    Camera& cam = scene.MainCamera();
    cam.Background = Color::Hex(0x20344A);
    const int cols = 6, rows = 5;
    // Fit the map across the width of the screen, in the band under the title.
    const float mapW = (static_cast<float>(cols) + 0.5f) * TILE_W;
    const float mapH = (static_cast<float>(rows) - 1) * ROW_STEP + 2.24f;
    const float W = cam.ScreenSize.x, H = cam.ScreenSize.y;
    const bool landscape = W > H;
    const float canvasScale = landscape ? std::min(W / 1920, H / 1080) : std::min(W / 1080, H / 1920);
    // The band under the title in portrait, the left half in landscape (pixels, y up).
    const float top = H - 150 * canvasScale;
    const Rect band = landscape ? Rect{0, 0, W / 2, top} : Rect{0, top - 680 * canvasScale, W, 680 * canvasScale};
    const float k = std::min(band.w * 0.94f / mapW, band.h * 0.94f / mapH);
    cam.OrthographicSize = H / (2 * k);
    const float centreX = (static_cast<float>(cols) - 0.5f) * TILE_W / 2;
    const float centreY = -(static_cast<float>(rows) - 1) * ROW_STEP / 2;
    cam.Position = {centreX - (band.Center().x - W / 2) / k, centreY - (band.Center().y - H / 2) / k, -100};

    Node* map = scene.World().Create<Node>("Map");
    auto* control = map->Add<MapControl>();
    control->Cam = &cam;
    control->MinSize = cam.OrthographicSize * 0.4f;
    control->MaxSize = cam.OrthographicSize * 2;
    std::vector<std::string> styles;
    for (auto& s : GlobalAsset::GetSpritesFromSheet(AssetName::UISheet, "TileStyle")) styles.push_back(s->Name);
    styles.push_back(SpriteName::Creep);
    styles.push_back(SpriteName::Neutral);
    int next = 0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int i = r * cols + c;
            Node* cell = map->Create<Node>("Cell" + std::to_string(i));
            cell->SetLocalPosition({static_cast<float>(c) * TILE_W + (r % 2 ? TILE_W / 2 : 0), -static_cast<float>(r) * ROW_STEP, 0});
            std::string terrain = SpriteName::Tile0;
            if (i == 28) terrain = SpriteName::TileWater;
            if (i == 29) terrain = SpriteName::TileMountain;
            cell->Create<SpriteNode>("Terrain", Sheet(terrain));
            if (i < 28 && next < static_cast<int>(styles.size())) {
                auto* style = cell->Create<SpriteNode>("Style", Sheet(styles[static_cast<std::size_t>(next++)]));
                style->SetSortingOrder(1);
                if (i % 7 == 3) {
                    auto* castle = cell->Create<SpriteNode>("Construct", Sheet(SpriteName::TileStronghold));
                    castle->SetSortingOrder(2);
                    castle->SetLocalScale(0.8f);
                    castle->SetLocalPosition({0, 0.1f, 0});
                }
                if (i % 5 == 1) {
                    // a supply animation: spin and grow back, on real time
                    auto seq = Tweens::NewSequence();
                    seq->AppendInterval(1.5f + 0.2f * static_cast<float>(i % 4))
                        .Append(Tweens::RotateBy(style, 360, 0.27f))
                        .Join(Tweens::Scale(style, 1, 0.3f))
                        .AppendCallback([style] { style->SetLocalScale(0.75f); });
                    seq->SetLoops(-1).SetRealTime().SetTarget(style);
                }
                auto* power = cell->Create<TextLabel>("Power", std::to_string(1 + (i * 7) % 23), 0.62f);
                power->SetLocalPosition({0, -0.42f, 0});
                power->Outline = 0.07f;
                power->OutlineColor = Color::Hex(0x1F2430);
                power->SetSortingOrder(3);
            }
            if (i == 29) {
                auto* target = cell->Create<SpriteNode>("Target", Sheet(SpriteName::TileTarget));
                target->SetSortingOrder(4);
                Tweens::Scale(target, 1.12f, 0.6f)->SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
            }
        }
}

void BuildTitle(Canvas& ui) {
    auto* bar = ui.Create<Image>("TitleBar");
    bar->AnchorMin = {0, 1};
    bar->AnchorMax = {1, 1};
    bar->Pivot = {0.5f, 1};
    bar->SizeDelta = {0, 150};
    bar->SetColor(Color::Hex(0x172535, 0.92f));
    bar->RaycastTarget = false;
    auto* coin = bar->Create<Image>("Coin");
    coin->Picture = Sheet(SpriteName::IconCoin);
    coin->Place({0, 0.5f}, {90, 0}, {96, 96});
    coin->PreserveAspect = true;
    Tweens::RotateBy(coin, -360, 4)->SetEase(Ease::Linear).SetLoops(-1);
    auto* title = AddLabel(bar, "Hexpanse Gallery", 64, Color::White());
    title->Stretch(160, 0, 160, 0);
    title->Bold = true;
    title->Outline = 3;
    title->OutlineColor = Color::Hex(0x0D1620);
}

struct GalleryState {
    int Taps = 0;
    Label* TapLabel = nullptr;
    Label* SliderLabel = nullptr;
    Label* InputLabel = nullptr;
};

void BuildWidgets(UiNode* page, GalleryState& st) {
    auto* panel = Panel(page, "Widgets", 830, 470);
    auto* rows = panel->Create<VerticalLayout>("Rows");
    rows->Stretch(30, 20, 30, 20);
    rows->Spacing = 22;
    rows->ControlChildWidth = true;

    auto* row1 = rows->Create<HorizontalLayout>("Row1");
    row1->SizeDelta = {0, 110};
    row1->Spacing = 24;
    row1->ChildAlignment = TextAlign::Left;
    auto* button = row1->Create<Button>("TapButton");
    button->SizeDelta = {300, 110};
    button->SetLabel("Tap me");
    auto* sunk = row1->Create<SunkenButton>("SunkenButton");
    sunk->SizeDelta = {300, 110};
    sunk->SetColor(Color::Hex(0xF08C2E));
    sunk->SetLabel("Shake");
    st.TapLabel = AddLabel(row1, "taps: 0", 44, INK, TextAlign::Left);
    st.TapLabel->SizeDelta = {300, 110};
    button->AddListener([&st] {
        ++st.Taps;
        st.TapLabel->Text = "taps: " + std::to_string(st.Taps);
        AudioManager::Instance().LoadSound(AssetName::UI_Click);
        Tweens::Kill(st.TapLabel);
        st.TapLabel->SetLocalScale(1);
        Tweens::ShakeScale(st.TapLabel, 0.4f, {0.25f, 0.25f}, 12);
        Log::Info("Gallery: button tapped " + std::to_string(st.Taps));
    });
    sunk->AddListener([sunk] {
        AudioManager::Instance().LoadSound(AssetName::UI_Error);
        Tweens::ShakePosition(sunk->Parent()->Parent()->Parent(), 0.45f, {18, 0}, 14, 30);
        Log::Info("Gallery: shake");
    });

    auto* row2 = rows->Create<HorizontalLayout>("Row2");
    row2->SizeDelta = {0, 90};
    row2->Spacing = 30;
    row2->ChildAlignment = TextAlign::Left;
    auto* toggle = row2->Create<Toggle>("Toggle");
    toggle->SizeDelta = {170, 86};
    toggle->OnValueChanged = [](bool on) {
        AudioManager::Instance().LoadSound(AssetName::UI_Switch);
        Log::Info(std::string("Gallery: toggle ") + (on ? "on" : "off"));
    };
    auto* slider = row2->Create<Slider>("Slider");
    slider->SizeDelta = {520, 86};
    slider->MinValue = 0;
    slider->MaxValue = 100;
    slider->WholeNumbers = true;
    slider->SetValue(30, false);
    st.SliderLabel = AddLabel(row2, "30", 44, INK, TextAlign::Left);
    st.SliderLabel->SizeDelta = {150, 86};
    slider->OnValueChanged = [&st](float v) {
        st.SliderLabel->Text = std::to_string(static_cast<int>(v));
        Log::Info("Gallery: slider " + std::to_string(static_cast<int>(v)));
    };

    auto* row3 = rows->Create<HorizontalLayout>("Row3");
    row3->SizeDelta = {0, 100};
    row3->Spacing = 24;
    row3->ChildAlignment = TextAlign::Left;
    auto* selector = row3->Create<OptionSelector>("Selector");
    selector->SizeDelta = {470, 100};
    selector->SetOptions({"Small", "Medium", "Large", "Huge"}, 1);
    selector->OnValueChanged = [selector](int v) {
        AudioManager::Instance().LoadSound(AssetName::UI_Click);
        Log::Info("Gallery: option " + selector->Options()[static_cast<std::size_t>(v)]);
    };
    auto* input = row3->Create<TextInput>("Input");
    input->SizeDelta = {480, 100};
    input->Placeholder = "Your name";
    input->CharacterLimit = 16;
    input->SetColor(Color::White());
    input->OnEndEdit = [](const std::string& t) { Log::Info("Gallery: name '" + t + "'"); };
    input->OnValueChanged = [](const std::string& t) { Log::Info("Gallery: typing '" + t + "'"); };

    // Icons of the sheet on coloured buttons.
    auto* icons = rows->Create<GridLayout>("Icons");
    icons->SizeDelta = {0, 84};
    icons->CellSize = {84, 84};
    icons->CellSpacing = {12, 12};
    icons->Columns = 10;
    const std::string names[] = {SpriteName::IconEyeOn,     SpriteName::IconEyeOff, SpriteName::IconRotatableOn,
                                 SpriteName::IconRotatableOff, SpriteName::IconPlus, SpriteName::IconMinus,
                                 SpriteName::IconChecked,   SpriteName::IconClose,  SpriteName::IconVideo,
                                 SpriteName::IconCoin};
    const unsigned colours[] = {0x3BA7E0, 0x64748B, 0x22A35A, 0x8B5CF6, 0x14B8A6, 0xE5484D, 0x22A35A, 0xE5484D, 0xF08C2E, 0x172535};
    for (int i = 0; i < 10; ++i) {
        auto* b = icons->Create<Button>(names[i]);
        b->SetColor(Color::Hex(colours[i]));
        b->CornerRadius = 20;
        auto* img = b->Create<Image>("Icon");
        img->Picture = Sheet(names[i]);
        img->Stretch(14, 14, 14, 14);
        img->PreserveAspect = true;
        img->RaycastTarget = false;
        const std::string n = names[i];
        b->AddListener([n] { Log::Info("Gallery: icon " + n); });
    }
}

void BuildLanguages(UiNode* page) {
    auto* panel = Panel(page, "Languages", 1320, 300);
    auto* col = panel->Create<VerticalLayout>("Lines");
    col->Stretch(36, 16, 36, 16);
    col->Spacing = 4;
    col->ControlChildWidth = true;
    const char* lines[] = {"English: Conquer the hexes, grow your realm!", "Deutsch: Erobere die Felder – größer, stärker!",
                           "Français : Conquérez les hexagones, ça commence !", "日本語：六角形の世界を制覇しよう！",
                           "简体中文：占领六边形，成为霸主！咯咯", "繁體中文：佔領六邊形，成為霸主！"};
    bool covered = true;
    for (const char* line : lines) {
        auto* l = AddLabel(col, line, 36, INK, TextAlign::Left);
        l->SizeDelta = {0, 44};
        l->Wrap = false;
        covered = covered && Fonts::Covers(line);
    }
    Log::Info(covered ? "Gallery: all languages covered by fonts" : "Gallery: some text has no font");
}

void BuildEasings(UiNode* page) {
    auto* panel = Panel(page, "Easings", 1640, 260);
    auto* scroll = panel->Create<ScrollView>("EaseScroll");
    scroll->Stretch(20, 16, 20, 16);
    auto* content = static_cast<VerticalLayout*>(scroll->Content());
    content->Spacing = 6;
    content->PaddingTop = content->PaddingBottom = 6;
    for (int e = 0; e < static_cast<int>(Ease::Count); ++e) {
        auto* row = content->Create<UiNode>(std::string("Ease") + EaseName(static_cast<Ease>(e)));
        row->SizeDelta = {0, 52};
        auto* name = AddLabel(row, EaseName(static_cast<Ease>(e)), 34, INK, TextAlign::Left);
        name->AnchorMin = {0, 0};
        name->AnchorMax = {0, 1};
        name->Pivot = {0, 0.5f};
        name->SizeDelta = {260, 0};
        name->AnchoredPosition = {16, 0};
        auto* track = row->Create<Image>("Track");
        track->AnchorMin = {0, 0.5f};
        track->AnchorMax = {1, 0.5f};
        track->SizeDelta = {-320, 14};
        track->AnchoredPosition = {140, 0};
        track->CornerRadius = 7;
        track->SetColor(Color::Hex(0xD8DEE9));
        track->RaycastTarget = false;
        auto* dot = track->Create<Image>("Dot");
        dot->AnchorMin = dot->AnchorMax = {0, 0.5f};
        dot->SizeDelta = {40, 40};
        dot->CornerRadius = 20;
        dot->SetColor(Color::Hex(e % 2 ? 0xF08C2E : 0x3BA7E0));
        dot->RaycastTarget = false;
        // The track is 1080 - 40 - 40 - 320 = 680 wide in the reference layout.
        Tweens::AnchorMove(dot, {680, 0}, 1.6f)->SetEase(static_cast<Ease>(e)).SetLoops(-1, LoopType::Yoyo).SetDelay(0.3f);
    }
}

}  // namespace

void BuildGallery(Scene& scene) {
    auto state = std::make_shared<GalleryState>();
    Node* keeper = scene.World().Create<Node>("GalleryState");
    Scene* s = &scene;
    Routines::Start(LoadPackages(nullptr,
                                 [s, state](bool ok) {
                                     if (!ok) Log::Warning("Gallery: some packages are missing");
                                     BuildWorld(*s);
                                     BuildTitle(s->Ui());
                                     UiNode* page = &s->Ui();
                                     if (s->MainCamera().ScreenSize.x > s->MainCamera().ScreenSize.y) {
                                         // Landscape: the panels scroll in the right half.
                                         auto* side = s->Ui().Create<ScrollView>("Page");
                                         side->AnchorMin = {0.5f, 0};
                                         side->AnchorMax = {1, 1};
                                         side->Pivot = {0.5f, 0};
                                         side->SizeDelta = {0, -160};
                                         auto* content = static_cast<VerticalLayout*>(side->Content());
                                         content->Spacing = 20;
                                         content->PaddingLeft = content->PaddingRight = 20;
                                         content->PaddingTop = 20;
                                         page = content;
                                     }
                                     BuildWidgets(page, *state);
                                     BuildLanguages(page);
                                     BuildEasings(page);
                                     s->Ui().Layout();
                                     Log::Info("Gallery: ready");
                                 }),
                    keeper);
    // keep the state as long as the scene
    struct Holder : Behaviour {
        std::shared_ptr<GalleryState> State;
    };
    keeper->Add<Holder>()->State = state;
}

}  // namespace hex
