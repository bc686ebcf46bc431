// A frame of 2,000 sprites and 1,000 world text labels through the node tree, against the
// same textures drawn straight with SDL, both on the software renderer.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "engine/App.h"
#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/Text.h"
#include "engine/World.h"

namespace hex {
namespace {

// Draws one scene in two ways and times a frame of each. The fixture starts a headless app, builds
// the scene from sprites and labels, then walks the finished nodes to work out a flat list of
// textures and screen rectangles. One benchmark renders the node tree, the other loops over that
// flat list. Both must fetch the fixture first, since it sets up the app and fills the list they
// depend on.
constexpr int SPRITES = 2000, LABELS = 1000;

// One textured rectangle, in the form SDL_RenderCopyF takes. The texture pointer is borrowed: an
// item does not keep its texture alive.
struct Item {
    SDL_Texture* Tex;
    SDL_Rect Src;
    SDL_FRect Dst;
    Uint8 R, G, B;
};

struct Fixture {
    std::vector<SpritePtr> Sprites;
    std::vector<Item> Straight;
    bool Ready = false;

    static Fixture& Get() {
        static Fixture f;
        if (!f.Ready) f.Build();
        return f;
    }

    void Build() {
        // Set before the work, so it means the build was tried, not that it succeeded. If Init
        // fails, the list stays empty and later calls do not try again.
        Ready = true;
        AppOptions o;
        o.Headless = true;
        o.Width = 540;
        o.Height = 960;
        o.Rest = false;  // every frame drawn: the drawing is what is measured
        App& app = App::Instance();
        if (!app.Init(o)) return;
        // Four pictures on one texture, like a sprite sheet.
        std::vector<std::uint32_t> px(128 * 128);
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 128; ++x) {
                // Quadrant number, row first: x = 70, y = 10 gives 0 * 2 + 1 = 1, the top-right
                // picture.
                const int q = (y / 64) * 2 + x / 64;
                // Pixels in a quadrant run from 0 to 63, so 31.5 is the centre. Quadrants 0 to 2
                // become discs of radius 30 with clear corners; quadrant 3 is a full square.
                const float dx = static_cast<float>(x % 64) - 31.5f, dy = static_cast<float>(y % 64) - 31.5f;
                const bool in = dx * dx + dy * dy < 30 * 30 || q == 3;
                const std::uint32_t colours[4] = {0xE5484DFFu, 0x3B82F6FFu, 0x22A35AFFu, 0xF08C2EFFu};
                px[static_cast<std::size_t>(y * 128 + x)] = in ? colours[q] : 0;
            }
        TexturePtr sheet = Texture::FromRgba(128, 128, px.data());
        for (int q = 0; q < 4; ++q) {
            auto s = std::make_shared<Sprite>();
            s->Tex = sheet;
            s->Src = {static_cast<float>((q % 2) * 64), static_cast<float>((q / 2) * 64), 64, 64};
            s->PixelsPerUnit = 128;  // half a unit wide
            Sprites.push_back(s);
        }
        // The builder captures this, which stays valid because the fixture is a static. It reads
        // the sprites, so they must be filled before the scene is loaded.
        App::RegisterScene("Bench", [this](Scene& scene) {
            Camera& cam = scene.MainCamera();
            cam.OrthographicSize = 5;
            cam.Position = {0, 0, -10};
            // A fixed seed repeats the same layout on every run with the same library. Braces
            // evaluate left to right, so x is drawn before y.
            std::mt19937 rng(7);
            std::uniform_real_distribution<float> x(-2.6f, 2.6f), y(-4.8f, 4.8f);
            Node* root = scene.World().Create<Node>("Map");
            for (int i = 0; i < SPRITES; ++i) {
                auto* n = root->Create<SpriteNode>("S", Sprites[static_cast<std::size_t>(i % 4)]);
                n->SetLocalPosition({x(rng), y(rng), 0});
                n->SetColor(Color(1, 1, 1, 1));
            }
            for (int i = 0; i < LABELS; ++i) {
                // Only 50 different texts, each shared by 20 labels.
                auto* t = root->Create<TextLabel>("T", std::to_string(i % 50), 0.3f);
                t->SetLocalPosition({x(rng), y(rng), 0});
                t->SetSortingOrder(1);
            }
        });
        app.LoadScene("Bench");
        app.Render();  // renders the labels' text once (cached)

        // The same textures and rectangles, straight.
        Camera& cam = app.ActiveScene()->MainCamera();
        const Affine view = cam.ViewMatrix();
        const float h = static_cast<float>(app.ScreenHeight());
        std::vector<Item> labels;
        for (auto& c : app.ActiveScene()->World().Child(0)->Children()) {
            // The local position serves as the world position, which holds because the root node
            // is never moved.
            const Vec2 p = view.Apply(c->LocalPosition().XY());
            if (auto* s = dynamic_cast<SpriteNode*>(c.get())) {
                // One width serves for both sides, as the pictures are square.
                const float w = s->Picture->WorldSize().x * cam.PixelsPerUnit();
                Straight.push_back({s->Picture->Tex->Raw(),
                                    {static_cast<int>(s->Picture->Src.x), static_cast<int>(s->Picture->Src.y), 64, 64},
                                    {p.x - w / 2, h - p.y - w / 2, w, w}, 255, 255, 255});
            } else if (auto* t = dynamic_cast<TextLabel*>(c.get())) {
                TextStyle st;
                // Rounds the wanted pixel height to the nearest power of 1.15, then to a whole
                // number. At 96 pixels per unit, 0.3 gives 28.8, the nearest power is the 24th,
                // about 28.6, and the size is 29.
                st.PixelSize = static_cast<int>(std::lround(std::pow(1.15f, std::round(std::log(0.3f * cam.PixelsPerUnit()) / std::log(1.15f)))));
                st.Bold = true;
                auto r = Fonts::Render(t->Text, st);
                // Scales the rendered text back to the exact height: 28.8 / 29 in that example.
                const float k = 0.3f * cam.PixelsPerUnit() / static_cast<float>(st.PixelSize);
                const float w = static_cast<float>(r->Width) * k, hh = static_cast<float>(r->Height) * k;
                labels.push_back({r->Fill->Raw(), {0, 0, r->Width, r->Height}, {p.x - w / 2, h - p.y - hh / 2, w, hh}, 255, 255, 255});
            }
        }
        Straight.insert(Straight.end(), labels.begin(), labels.end());  // labels on top, as sorted
    }
};

void BM_NodeTreeFrame(benchmark::State& state) {
    Fixture& f = Fixture::Get();
    App& app = App::Instance();
    for (auto _ : state) {
        app.Render();
        benchmark::ClobberMemory();
    }
    state.counters["quads"] = static_cast<double>(app.LastFrameQuads());
    (void)f;
}

void BM_StraightSdlFrame(benchmark::State& state) {
    Fixture& f = Fixture::Get();
    // Taken after the fixture, whose first use initialises the app.
    SDL_Renderer* r = CurrentRenderer();
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 27, 40, 56, 255);
        SDL_RenderClear(r);
        for (const Item& it : f.Straight) {
            // SDL keeps colour and alpha modulation on the texture, so both are set before each
            // copy instead of relying on what an earlier draw left.
            SDL_SetTextureColorMod(it.Tex, it.R, it.G, it.B);
            SDL_SetTextureAlphaMod(it.Tex, 255);
            SDL_RenderCopyF(r, it.Tex, &it.Src, &it.Dst);
        }
        benchmark::ClobberMemory();
    }
    // Compare with the node tree's count to see whether both frames draw the same amount; a full
    // list holds 2000 + 1000 = 3000.
    state.counters["quads"] = static_cast<double>(f.Straight.size());
}

BENCHMARK(BM_StraightSdlFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NodeTreeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace hex
