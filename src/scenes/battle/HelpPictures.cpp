/*
 * Draws the small example boards of the help pages from tile sprites and labels. BuildHelpPicture
 * replaces the old board in a box, describes the chosen page as lists of Cell and Note values, and
 * then passes each to its Draw overload. Cells are drawn before notes, so the notes lie over the
 * tiles. Sprites, scale and colors come largely from the battle board's own constants, which keeps
 * the pictures in step with the real one.
 */
#include "scenes/battle/HelpPictures.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Assets.h"
#include "engine/Text.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/battle/MonoTile.h"
#include "scenes/frontend/PanelStyle.h"

namespace hex {
namespace {

// A tile as the board draws it, in the box's units (its middle is 0, 0).
constexpr float TILE_W = 92, TILE_H = TILE_W * 224 / 194;
constexpr Color INK = Color::Hex(0x16202B);
constexpr Color FOG = Color::Hex(0x263445);
constexpr Color RED_MARK{1, 0, 0, 1};
constexpr Color ORANGE = Color::Rgba8(255, 160, 0, 255);
const char* const OWN = "TileStyle1001";
const char* const ENEMY = "TileStyle1005";

enum class Ground { Plain, Stronghold, Water, Mountain };

// Plain data for one tile, with defaults for an ordinary visible one. Style is a bare pointer that
// is not copied, so it must outlive the drawing, as literals and the SpriteName strings do.
struct Cell {
    Cell(float x, float y, Ground terrain = Ground::Plain, const char* style = nullptr, std::string number = {},
         bool canAttack = true, bool unsupplied = false, bool fog = false, bool marked = false, float alpha = 1)
        : X(x), Y(y), Terrain(terrain), Style(style), Number(std::move(number)), CanAttack(canAttack),
          Unsupplied(unsupplied), Fog(fog), Marked(marked), Alpha(alpha) {}
    float X, Y;
    Ground Terrain;
    const char* Style;   // owner's style, none for free land
    std::string Number;  // empty: none
    bool CanAttack;      // white number, else the cannot-attack grey
    bool Unsupplied;     // the style at its shrunk resting scale
    bool Fog;
    bool Marked;         // a defended target's red marker
    float Alpha;
};

struct Note {
    Note(float x, float y, std::string text, Color tint = Color::White(), float size = 44)
        : X(x), Y(y), Text(std::move(text)), Tint(tint), Size(size) {}
    float X, Y;
    std::string Text;
    Color Tint;
    float Size;
};

// Places a centered picture that lets touches through to whatever lies beneath.
Image* Sprite(UiNode* parent, const std::string& name, Vec2 at, Vec2 size, Color tint = Color::White()) {
    auto* img = parent->Create<Image>(name);
    img->Place({0.5f, 0.5f}, at, size);
    img->Picture = UiSprite(name);
    img->PreserveAspect = true;
    img->RaycastTarget = false;
    img->SetColor(tint);
    return img;
}

// Layers are created from the bottom up: ground, owner's style, building, target marker, number,
// fog. Changing the order would change what covers what.
void Draw(UiNode* board, const Cell& c) {
    const Vec2 at{c.X, c.Y};
    const Color tint = Color::White().WithAlpha(c.Alpha);
    // A stronghold has no ground of its own: it stands on the plain tile and gets its building
    // further down.
    const char* ground = c.Terrain == Ground::Water ? SpriteName::TileWater.c_str()
                         : c.Terrain == Ground::Mountain ? SpriteName::TileMountain.c_str()
                                                         : SpriteName::Tile0.c_str();
    Sprite(board, ground, at, {TILE_W, TILE_H}, tint);
    if (c.Style != nullptr) {
        // Unsupplied tiles shrink only the owner's style, so the ground shows around it.
        const float k = c.Unsupplied ? MonoTile::POWER_OFF_SCALE.x : 1;
        Sprite(board, c.Style, at, {TILE_W * k, TILE_H * k}, tint);
    }
    const bool building = c.Terrain == Ground::Stronghold;
    if (building) Sprite(board, SpriteName::TileStronghold, at + Vec2{0, TILE_H * 0.14f}, {TILE_W * 0.6f, TILE_H * 0.6f}, tint);
    if (c.Marked) Sprite(board, SpriteName::TileTarget, at, {TILE_W, TILE_H}, RED_MARK);
    // A fogged cell gets no number at all, whatever its Number says.
    if (!c.Number.empty() && !c.Fog) {
        auto* n = board->Create<Label>(c.Number, 40, "Power");
        // The building sits 14% of the tile height above the middle, so the number moves down 20%
        // to stay readable below it. On other ground it is centered.
        n->Place({0.5f, 0.5f}, at + Vec2{0, building ? -TILE_H * 0.2f : 0}, {TILE_W, 50});
        n->Bold = true;
        n->Wrap = false;
        n->ShrinkToFit = true;
        n->Outline = 4;
        n->OutlineColor = INK;
        n->SetColor((c.CanAttack ? Color::White() : MonoTile::NON_ACTION_COLOR).WithAlpha(c.Alpha));
        n->RaycastTarget = false;
    }
    if (c.Fog) Sprite(board, SpriteName::Tile, at, {TILE_W, TILE_H}, FOG);
}

void Draw(UiNode* board, const Note& note) {
    auto* l = board->Create<Label>(note.Text, note.Size, "Note");
    // The box is 1.3 times the text size high, for example 52 for size 40, which leaves room for
    // the outline.
    l->Place({0.5f, 0.5f}, {note.X, note.Y}, {200, note.Size * 1.3f});
    l->Bold = true;
    l->Wrap = false;
    l->Outline = 4;
    l->OutlineColor = INK;
    l->SetColor(note.Tint);
    l->RaycastTarget = false;
}

// Falls back to ">" while the fonts are not ready or if they lack the arrow.
std::string Arrow() { return Fonts::Ready() && Fonts::Covers("→") ? "→" : ">"; }

// A row of cells from `x0`, a tile apart, on one line of the board.
float Col(int i, float x0 = 0) { return x0 + TILE_W * static_cast<float>(i); }

}  // namespace

// May be called repeatedly on the same box, for example when paging. An unknown page still clears
// the old picture and leaves an empty board.
void BuildHelpPicture(UiNode* box, int page) {
    if (box == nullptr) return;
    // A destroyed child can still be listed among the children, hence the extra test before
    // Destroy.
    for (auto& child : box->Children())
        if (child->Name() == "Board" && !child->IsDestroyed()) child->Destroy();
    auto* board = box->Create<UiNode>("Board");
    board->Stretch();
    board->RaycastTarget = false;
    std::vector<Cell> cells;
    std::vector<Note> notes;
    // The rows lie three quarters of a tile height apart, about 80 units for a height of 106. With
    // the upper row shifted by half a tile width, the hexagons interlock.
    const float up = TILE_H * 0.75f / 2, down = -up;  // two interleaved rows
    const Color green = BattlePage::GAIN_COLOR;
    switch (page) {
    // The 6 leaves 1 behind and moves 5 into the free tile. The "+1" is the growth that follows
    // and is not yet part of the 5.
    case 1:  // the turn: expand, then grow
        cells = {{Col(0, -300), 0, Ground::Stronghold, OWN, "6"}, {Col(1, -300), 0, Ground::Plain, nullptr, "0", false}};
        notes = {{Col(0, -300) + TILE_W / 2, 62, Arrow(), Color::White(), 48}, {-40, 0, "»", BattlePage::GAIN_COLOR, 72}};
        cells.push_back({Col(0, 120), 0, Ground::Stronghold, OWN, "1", false});
        cells.push_back({Col(1, 120), 0, Ground::Plain, OWN, "5"});
        notes.push_back({Col(1, 120), 78, "+1", green, 40});
        break;
    // Both sides lose 3, so 9 becomes 6, of which 1 stays and 5 move in.
    case 2:  // a fight: 9 against a defended 3 leaves 1 behind and moves 5 in
        cells = {{Col(0, -300), 0, Ground::Stronghold, OWN, "9"},
                 {Col(1, -300), 0, Ground::Plain, ENEMY, "3", true, false, false, true}};
        notes = {{Col(0, -300) + TILE_W / 2, 62, Arrow(), Color::White(), 48},
                 {Col(1, -300), 76, "-3", BattlePage::LOSS_COLOR, 36},
                 {Col(0, -300), -76, "-3", BattlePage::LOSS_COLOR, 36},
                 {-20, 0, Arrow(), Color::White(), 60}};
        cells.push_back({Col(0, 130), 0, Ground::Stronghold, OWN, "1", false});
        cells.push_back({Col(1, 130), 0, Ground::Plain, OWN, "5"});
        break;
    // Seven tiles from -276 to 276 are centered in the box. The water at index 3 cuts off the
    // tiles at 4 and 6, which are drawn shrunk and lose 1 each.
    case 3:  // supply: linked plains are supplied, one across the water is cut off
        cells = {{Col(0, -276), 0, Ground::Stronghold, OWN, "4"}, {Col(1, -276), 0, Ground::Plain, OWN, "3"},
                 {Col(2, -276), 0, Ground::Plain, OWN, "2"},      {Col(3, -276), 0, Ground::Water},
                 {Col(4, -276), 0, Ground::Plain, OWN, "5", true, true}, {Col(5, -276), 0, Ground::Mountain},
                 {Col(6, -276), 0, Ground::Plain, OWN, "2", true, true}};
        notes = {{Col(4, -276), 78, "-1", BattlePage::LOSS_COLOR, 36}, {Col(6, -276), 78, "-1", BattlePage::LOSS_COLOR, 36}};
        break;
    // The "+4" and "+1" on the two border tiles add up to the "+5" shown at the side. The
    // stronghold touches no enemy and receives nothing.
    case 4:  // growth points poured into tiles on the border
        cells = {{Col(0, -230), down, Ground::Stronghold, OWN, "3"}, {Col(1, -230), down, Ground::Plain, OWN, "7"},
                 {Col(0, -230) + TILE_W / 2, up, Ground::Plain, OWN, "2"}, {Col(2, -230), down, Ground::Plain, ENEMY, "4"},
                 {Col(1, -230) + TILE_W / 2, up, Ground::Plain, ENEMY, "2"}};
        notes = {{Col(1, -230), down + 74, "+4", green, 40}, {Col(0, -230) + TILE_W / 2, up + 74, "+1", green, 40},
                 {250, 0, "+5", green, 64}};
        break;
    // The stronghold's 350 is ten times the 35 of its plain neighbour. The enemy tile has no score
    // note.
    case 5:  // score: supplied land near the middle, a stronghold ten times as much
        cells = {{Col(0, -230), 0, Ground::Plain, OWN, "2"}, {Col(1, -230), 0, Ground::Stronghold, OWN, "5"},
                 {Col(2, -230), 0, Ground::Plain, OWN, "3"}, {Col(3, -230), 0, Ground::Plain, ENEMY, "3"}};
        notes = {{Col(0, -230), 80, "+35", ORANGE, 36}, {Col(1, -230), 80, "+350", ORANGE, 36},
                 {Col(2, -230), 80, "+33", ORANGE, 36}};
        break;
    // Upper tile i lies between lower tiles i and i + 1. The owned lower tiles 3 and 4 therefore
    // reveal 2 to 5 in their own row and 2 to 4 in the upper one. The enemy at upper 6 stays under
    // the fog.
    case 6:  // fog: the person's tiles and their neighbours, nothing beyond
        for (int i = 0; i < 8; ++i) {
            const bool near = i >= 2 && i <= 5;
            const bool own = i == 3 || i == 4;
            cells.push_back({Col(i, -322), down, own && i == 3 ? Ground::Stronghold : Ground::Plain, own ? OWN : nullptr,
                             own ? "4" : "0", own, false, !near});
            cells.push_back({Col(i, -322) + TILE_W / 2, up, Ground::Plain, i == 6 ? ENEMY : nullptr, i == 6 ? "6" : "0",
                             false, false, !(i >= 2 && i <= 4)});
        }
        break;
    // The ring number is the distance from the two middle tiles: 3, 2, 1, 0, 0, 1, 2, 3 for i from
    // 0 to 7. Opacity falls from 1 to 0.15 as it rises.
    case 7:  // the shrinking zone: the outer ring fades, the middle stays
        for (int i = 0; i < 8; ++i) {
            const int ring = i < 4 ? 3 - i : i - 4;  // 0 in the middle
            const float alpha = ring == 0 ? 1.0f : ring == 1 ? 0.85f : ring == 2 ? 0.45f : 0.15f;
            const bool creep = i == 4;
            cells.push_back({Col(i, -322), 0, creep ? Ground::Stronghold : Ground::Plain, creep ? SpriteName::Creep.c_str()
                                                                                                : (i == 2 ? OWN : nullptr),
                             creep ? "8" : (i == 2 ? "5" : ""), true, false, false, false, alpha});
        }
        break;
    default:
        return;
    }
    for (const Cell& c : cells) Draw(board, c);
    for (const Note& n : notes) Draw(board, n);
}

}  // namespace hex
