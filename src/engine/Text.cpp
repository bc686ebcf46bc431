/*
 * Turns UTF-8 text with colour tags into textures, choosing a font face for each character. Init
 * fills one shared FontState with face files, and must succeed before text can be measured or
 * rendered. Render strips the tags into per-character tints, lays the characters out in lines,
 * draws each line run by run into up to three surfaces of equal size, and keeps the result in an
 * LRU cache. Measure uses the same layout but draws nothing. Faces are opened on demand and kept
 * until Shutdown, which returns the state to where Init can run again.
 */
#include "engine/Text.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <list>
#include <map>
#include <unordered_map>

#include "base/Log.h"
#include "engine/Draw.h"
#include "engine/MappedFile.h"
#include "engine/RichText.h"

#ifndef HEX_FONT_FACES
#define HEX_FONT_FACES ""
#endif
#ifndef HEX_FONT_BOLD
#define HEX_FONT_BOLD ""
#endif

namespace hex {
namespace {

// Faces are known by their index in `Files`, which is part of the key in `Open`; while fonts are
// open, `Files` may only grow at its end.
struct FontState {
    bool Ready = false;
    bool FallbacksKnown = false;         // fontconfig asked for the other scripts' faces
    bool FontconfigUp = false;
    std::vector<std::string> Files;      // regular faces in fallback order
    std::string BoldFile;                // the Latin bold face, when there is one
    // Each face file mapped once: every size and outline opens from memory.
    std::map<std::string, std::unique_ptr<MappedFile>> Maps;
    // A face that failed to open is kept as null.
    std::map<std::tuple<int, int, int, bool>, TTF_Font*> Open;  // (file, px, outline, bold)
    // LRU of rendered blocks
    std::list<std::string> Order;
    // Each entry holds the position of its key in `Order`, so a hit can move that key without
    // searching the list.
    std::unordered_map<std::string, std::pair<RenderedTextPtr, std::list<std::string>::iterator>> Cache;
};
FontState& S() {
    static FontState s;
    return s;
}
// Counts blocks, not bytes of texture.
constexpr std::size_t CACHE_LIMIT = 4096;

// Returns the file of the font fontconfig rates closest to the pattern, or an empty string.
// Closest does not mean it has the wanted characters, so FaceFor still tests each glyph.
std::string Match(const char* pattern) {
    FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
    if (!pat) return {};
    // FcFontMatch expects both substitutions to have been applied to the pattern.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern* font = FcFontMatch(nullptr, pat, &result);
    std::string file;
    if (font) {
        FcChar8* f = nullptr;
        // The string belongs to `font`, so it is copied before the pattern is destroyed.
        if (FcPatternGetString(font, FC_FILE, 0, &f) == FcResultMatch && f) file = reinterpret_cast<const char*>(f);
        FcPatternDestroy(font);
    }
    FcPatternDestroy(pat);
    return file;
}

// Opens a face once per size, outline and weight. Only face 0 can have a bold file of its own; for
// other faces, or without that file, SDL_ttf thickens the regular one. `index` must be within
// `Files`.
TTF_Font* FontFor(int index, int px, int outline, bool bold) {
    auto& s = S();
    const auto key = std::make_tuple(index, px, outline, bold);
    auto it = s.Open.find(key);
    if (it != s.Open.end()) return it->second;
    const bool ownBold = bold && index == 0 && !s.BoldFile.empty();
    const std::string& file = ownBold ? s.BoldFile : s.Files[static_cast<std::size_t>(index)];
    auto& map = s.Maps[file];
    if (!map) map = std::make_unique<MappedFile>(file);
    // The open font keeps reading from this memory, so the map must outlive it. The 1 passed below
    // hands `rw` to SDL_ttf to free. Without a mapping, the font is opened by its path.
    SDL_RWops* rw = map->Data() != nullptr ? SDL_RWFromConstMem(map->Data(), static_cast<int>(map->Size())) : nullptr;
    TTF_Font* f = rw != nullptr ? TTF_OpenFontRW(rw, 1, px) : TTF_OpenFont(file.c_str(), px);
    if (f) {
        if (bold && !ownBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        if (outline > 0) TTF_SetFontOutline(f, outline);
        // Unhinted: the same advances as light hinting, without FreeType's auto-hinter, which
        // studies every face (each size is one) before its first glyph and every glyph after.
        TTF_SetFontHinting(f, TTF_HINTING_NONE);
    } else {
        Log::Error(std::string("Cannot open font ") + file + ": " + TTF_GetError());
    }
    // Failures are stored as well, so a broken face is tried and logged once per key, not once per
    // character.
    s.Open[key] = f;
    return f;
}

void FindFallbacks();

// The first face that has the character (asking fontconfig for the other faces the first time
// none of the known ones has it), or the first face.
int FaceFor(char32_t cp, int px) {
    auto& s = S();
    for (int i = 0; i < static_cast<int>(s.Files.size()); ++i) {
        // Glyphs are looked up in the regular face without outline, so bold and outlined text is
        // cut into the same runs as plain text.
        TTF_Font* f = FontFor(i, px, 0, false);
        if (f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return i;
        // FindFallbacks appends to `Files` and the loop reads the size afresh, so the search goes
        // on into the new faces. With one known face lacking the character and three found, i runs
        // on from 0 to 1, 2 and 3.
        if (i + 1 == static_cast<int>(s.Files.size()) && !s.FallbacksKnown) FindFallbacks();
    }
    // No face has the character, so face 0 draws its missing-glyph shape.
    return 0;
}

// Layout may break a line right before such a character, without needing a space.
bool IsWide(char32_t cp) { return cp >= 0x2E80; }

// `Cps` and `Tints` stay the same length. `Width` is the sum of the advances until Render replaces
// it with the drawn width.
struct Line {
    std::vector<char32_t> Cps;
    std::vector<int> Tints;  // per character: index of its tag colour, -1 for the label's own
    int Width = 0;
};

// The pen advance of a single character, without kerning; 0 when the face or its metrics cannot be
// had.
int Advance(char32_t cp, int px, bool bold) {
    TTF_Font* f = FontFor(FaceFor(cp, px), px, 0, bold);
    int adv = 0;
    if (f && TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), nullptr, nullptr, nullptr, nullptr, &adv) != 0) adv = 0;
    return adv;
}

// Fills lines greedily, character by character. The result has at least one line, and a newline at
// the end adds an empty one. Characters beyond the end of `tints` get -1, which is how Measure can
// pass none.
std::vector<Line> Layout(const std::vector<char32_t>& cps, const std::vector<int>& tints, const TextStyle& st) {
    std::vector<Line> lines(1);
    int breakAt = -1;  // index of the last space of the current line
    auto width = [&](const std::vector<char32_t>& v) {
        int w = 0;
        for (char32_t c : v) w += Advance(c, st.PixelSize, st.Bold);
        return w;
    };
    for (std::size_t k = 0; k < cps.size(); ++k) {
        const char32_t cp = cps[k];
        const int tint = k < tints.size() ? tints[k] : -1;
        // Dropped, so "\r\n" counts as one line break.
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            lines.emplace_back();
            breakAt = -1;
            continue;
        }
        const int adv = Advance(cp, st.PixelSize, st.Bold);
        Line& ln = lines.back();
        // A space may hang over the edge rather than start a new line. The first character of a
        // line stays whatever its width, so a wrap width narrower than one glyph still gives a
        // character per line.
        if (st.WrapWidth > 0 && ln.Width + adv > st.WrapWidth && !ln.Cps.empty() && cp != U' ') {
            Line next;
            // Moves the unfinished word down and drops the space before it. With advances of 10
            // and a wrap width of 45, "ab cd" overflows at 'd' (40 + 10): `breakAt` is 2, the line
            // shrinks to "ab" (20), "c" moves on (10) and 'd' joins it below. With no such space,
            // or before a wide character, the next line starts empty.
            if (!IsWide(cp) && breakAt > 0) {
                next.Cps.assign(ln.Cps.begin() + breakAt + 1, ln.Cps.end());
                next.Tints.assign(ln.Tints.begin() + breakAt + 1, ln.Tints.end());
                ln.Cps.resize(static_cast<std::size_t>(breakAt));
                ln.Tints.resize(static_cast<std::size_t>(breakAt));
                ln.Width = width(ln.Cps);
                next.Width = width(next.Cps);
            }
            // This may move the vector's storage, so `ln` must not be used after it; `cur` is
            // taken afresh below.
            lines.push_back(std::move(next));
            // What was carried over came after the last space, so it holds none.
            breakAt = -1;
        }
        Line& cur = lines.back();
        if (cp == U' ') breakAt = static_cast<int>(cur.Cps.size());
        cur.Cps.push_back(cp);
        cur.Tints.push_back(tint);
        cur.Width += adv;
    }
    return lines;
}

int TintAt(const Line& ln, std::size_t i) { return i < ln.Tints.size() ? ln.Tints[i] : -1; }

// Cuts a line into runs of characters that one face draws in one colour:
// fn(face, tint, run as UTF-8), in order.
template <typename Fn>
void ForEachRun(const Line& ln, int px, const Fn& fn) {
    // A run is drawn by one SDL_ttf call, so kerning works within a run but not across a change of
    // face or colour.
    std::size_t i = 0;
    while (i < ln.Cps.size()) {
        const int face = FaceFor(ln.Cps[i], px);
        const int tint = TintAt(ln, i);
        std::size_t j = i;
        while (j < ln.Cps.size() && FaceFor(ln.Cps[j], px) == face && TintAt(ln, j) == tint) ++j;
        fn(face, tint, EncodeUtf8(std::vector<char32_t>(ln.Cps.begin() + static_cast<long>(i),
                                                        ln.Cps.begin() + static_cast<long>(j))));
        i = j;
    }
}

// The width of a line as the runs are drawn (kerning and the last glyph's overhang included).
int DrawnWidth(const Line& ln, const TextStyle& st) {
    int w = 0;
    ForEachRun(ln, st.PixelSize, [&](int face, int, const std::string& run) {
        int runW = 0;
        if (TTF_Font* f = FontFor(face, st.PixelSize, 0, st.Bold)) TTF_SizeUTF8(f, run.c_str(), &runW, nullptr);
        w += runW;
    });
    // The larger of the two, so a block is never narrower than its advances: runs of 50 and
    // advances of 52 give 52.
    return std::max(w, ln.Width);
}

// Only face 0 sets the height (the loop ends after it), so lines keep their spacing whatever
// fallback faces they use. Never less than `px`.
int LineHeight(int px) {
    auto& s = S();
    int h = 0;
    for (int i = 0; i < static_cast<int>(s.Files.size()) && i < 1; ++i)
        if (TTF_Font* f = FontFor(i, px, 0, false)) h = std::max(h, TTF_FontLineSkip(f));
    return std::max(h, px);
}

// The baseline that BlitLine lines the other faces up with.
int Ascent(int px) {
    TTF_Font* f = FontFor(0, px, 0, false);
    return f ? TTF_FontAscent(f) : px;
}

// Copies a glyph block of one tag colour: the colour as it is, alpha scaled by the colour's,
// keeping the stronger coverage where blocks touch (no blending with the empty background).
void CopyTinted(SDL_Surface* glyphs, SDL_Surface* dst, int x, int y, Color tint) {
    // This format puts the bytes in R, G, B, A order on every platform, so alpha is byte 3. `dst`
    // must have the same format, as its bytes are written directly.
    SDL_Surface* g = SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_RGBA32, 0);
    if (!g) return;
    const auto r8 = static_cast<Uint8>(std::lround(tint.r * 255)), g8 = static_cast<Uint8>(std::lround(tint.g * 255)),
               b8 = static_cast<Uint8>(std::lround(tint.b * 255));
    for (int row = 0; row < g->h; ++row) {
        const int ty = y + row;
        // Pixels are written without SDL's clipping, so rows and columns outside `dst` have to be
        // skipped here.
        if (ty < 0 || ty >= dst->h) continue;
        const auto* src = static_cast<const Uint8*>(g->pixels) + row * g->pitch;
        auto* out = static_cast<Uint8*>(dst->pixels) + ty * dst->pitch;
        for (int col = 0; col < g->w; ++col) {
            const int tx = x + col;
            if (tx < 0 || tx >= dst->w) continue;
            // Coverage 200 under a tint alpha of 0.5 gives 100; a pixel that already holds 120 is
            // kept.
            const auto a = static_cast<Uint8>(std::lround(src[col * 4 + 3] * tint.a));
            Uint8* o = out + tx * 4;
            if (a <= o[3]) continue;
            o[0] = r8;
            o[1] = g8;
            o[2] = b8;
            o[3] = a;
        }
    }
    SDL_FreeSurface(g);
}

// Each pass fills one surface: Plain becomes `Fill`, Tinted `Tinted` and Outline `Edge`.
enum class Pass { Plain, Tinted, Outline };

// Renders one line into `dst` at (x, y) (top of the line box): the characters of the label's
// own colour in white, or those of the tag colours in their colours, or the outline of all.
void BlitLine(const Line& ln, const TextStyle& st, Pass pass, const std::vector<Color>& palette, SDL_Surface* dst,
              int x, int y) {
    // White, so that a colour multiplied in at draw time comes out unchanged.
    const SDL_Color white{255, 255, 255, 255};
    const int outline = pass == Pass::Outline ? std::max(0, st.Outline) : 0;
    int pen = x;
    const int baseAscent = Ascent(st.PixelSize);
    ForEachRun(ln, st.PixelSize, [&](int face, int tint, const std::string& run) {
        // Run widths come from the face without outline in every pass, so the pen stops at the
        // same places and the three surfaces match when laid over each other.
        TTF_Font* plain = FontFor(face, st.PixelSize, 0, st.Bold);
        TTF_Font* f = FontFor(face, st.PixelSize, outline, st.Bold);
        int runW = 0;
        if (plain) TTF_SizeUTF8(plain, run.c_str(), &runW, nullptr);
        // Outline draws every run, Plain those with tint -1, and Tinted those with a palette
        // index.
        const bool drawn = pass == Pass::Outline || (pass == Pass::Plain) == (tint < 0);
        if (f && drawn) {
            SDL_Surface* g = TTF_RenderUTF8_Blended(f, run.c_str(), white);
            if (g) {
                const int asc = TTF_FontAscent(plain ? plain : f);
                // Puts the run on the common baseline: with a base ascent of 30 and a face ascent
                // of 26 it moves down by 4. An outlined glyph block is larger by the outline on
                // each side, so it starts that much further left and up.
                SDL_Rect at{pen - outline, y + (baseAscent - asc) - outline, g->w, g->h};
                if (pass == Pass::Tinted && tint < static_cast<int>(palette.size())) {
                    CopyTinted(g, dst, at.x, at.y, palette[static_cast<std::size_t>(tint)]);
                } else {
                    // Blended, so a block's transparent margin does not wipe out a neighbour it
                    // overlaps.
                    SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_BLEND);
                    SDL_BlitSurface(g, nullptr, dst, &at);
                }
                SDL_FreeSurface(g);
            }
        }
        // The pen also moves past runs this pass skips, leaving their room for the other pass.
        pen += runW;
    });
}

// The characters of a text with its colour tags taken out, and per character its colour.
struct Marked {
    std::vector<char32_t> Cps;
    std::vector<int> Tints;
    std::vector<Color> Palette;
};
// Each tagged run gets its own palette entry, even when a colour repeats; a tint is an index into
// that palette, and -1 marks untagged text.
Marked MarkUp(const std::string& utf8) {
    Marked m;
    for (const TextRun& run : ParseRichText(utf8)) {
        int tint = -1;
        if (run.Tint) {
            tint = static_cast<int>(m.Palette.size());
            m.Palette.push_back(*run.Tint);
        }
        for (char32_t cp : DecodeUtf8(run.Text)) {
            m.Cps.push_back(cp);
            m.Tints.push_back(tint);
        }
    }
    return m;
}

// Only the horizontal part of the alignment counts here. A line of 60 in a block of 100 starts at
// 0, 40 or 20 for left, right and centre.
int AlignX(TextAlign a, int lineW, int blockW) {
    switch (a) {
    case TextAlign::TopLeft:
    case TextAlign::Left:
    case TextAlign::BottomLeft: return 0;
    case TextAlign::TopRight:
    case TextAlign::Right:
    case TextAlign::BottomRight: return blockW - lineW;
    default: return (blockW - lineW) / 2;
    }
}

TexturePtr SurfaceTexture(SDL_Surface* s) {
    SDL_Renderer* r = CurrentRenderer();
    // Without a renderer the texture has no SDL texture behind it but keeps its size. The surface
    // stays the caller's to free in every case.
    if (!r || !s) return std::make_shared<Texture>(nullptr, s ? s->w : 0, s ? s->h : 0);
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    return std::make_shared<Texture>(t, s->w, s->h);
}

}  // namespace

namespace {
// The error code keeps the check from throwing; a file that cannot be examined counts as absent.
bool Exists(const std::string& file) {
    std::error_code ec;
    return !file.empty() && std::filesystem::is_regular_file(file, ec);
}

// The faces the build found, in fallback order ("a|b|").
std::vector<std::string> BuiltFaces() {
    std::vector<std::string> out;
    const std::string list = HEX_FONT_FACES;
    for (std::size_t at = 0; at < list.size();) {
        // With no further bar, `find` gives npos and the minimum turns it into the end of the
        // list, so the last name needs no bar. Empty names are skipped: "a||b" gives a and b.
        const std::size_t end = std::min(list.find('|', at), list.size());
        if (end > at) out.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

// The faces for other scripts, in fallback order after the ones known. Searching takes
// fontconfig milliseconds, so it waits for the first character the known faces lack.
void FindFallbacks() {
    auto& s = S();
    if (s.FallbacksKnown) return;
    // Set before searching, so the search runs once even when it finds nothing.
    s.FallbacksKnown = true;
    if (!s.FontconfigUp) {
        s.FontconfigUp = true;
        if (!FcInit()) Log::Warning("fontconfig did not start");
    }
    // Faces already listed keep their indices; new ones go after them, and only those are logged.
    const std::size_t before = s.Files.size();
    const char* patterns[] = {"DejaVu Sans", "sans-serif:lang=ja", "sans-serif:lang=zh-cn", "sans-serif:lang=zh-tw",
                              "sans-serif:lang=ko"};
    for (const char* p : patterns) {
        std::string f = Match(p);
        // One file can be the best match for several patterns and is listed once.
        if (!f.empty() && std::find(s.Files.begin(), s.Files.end(), f) == s.Files.end()) s.Files.push_back(f);
    }
    // Only when fontconfig supplied face 0 is its bold looked up here. If the answer is the
    // regular file itself, it is cleared, so FontFor thickens the face instead.
    if (before == 0) {
        s.BoldFile = Match("DejaVu Sans:bold");
        if (s.BoldFile == (s.Files.empty() ? std::string() : s.Files[0])) s.BoldFile.clear();
    }
    std::string list;
    for (std::size_t i = before; i < s.Files.size(); ++i) list += (list.empty() ? "" : ", ") + s.Files[i];
    if (!list.empty()) Log::Info("Fonts: " + list);
}
}  // namespace

// Calling it again once ready does nothing. `Ready` is set only at the end, after at least one
// face is known.
bool Fonts::Init() {
    auto& s = S();
    if (s.Ready) return true;
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Log::Error(std::string("Cannot start SDL_ttf: ") + TTF_GetError());
        return false;
    }
    // The build's faces where they all are; the first alone leaves the rest to fontconfig.
    const std::vector<std::string> built = BuiltFaces();
    if (!built.empty() && Exists(built[0])) {
        // With all of them present, fontconfig is not asked at all. Otherwise only the first is
        // taken, and FaceFor starts the search when a character needs it.
        s.FallbacksKnown = std::all_of(built.begin(), built.end(), [](const std::string& f) { return Exists(f); });
        if (s.FallbacksKnown) s.Files = built;
        else s.Files.push_back(built[0]);
        if (Exists(HEX_FONT_BOLD) && std::string(HEX_FONT_BOLD) != built[0]) s.BoldFile = HEX_FONT_BOLD;
        std::string list;
        for (auto& f : s.Files) list += (list.empty() ? "" : ", ") + f;
        Log::Info("Fonts: " + list);
    } else {
        FindFallbacks();
    }
    if (s.Files.empty()) {
        Log::Error("No fonts found through fontconfig");
        return false;
    }
    s.Ready = true;
    return true;
}

void Fonts::Shutdown() {
    auto& s = S();
    // Fonts are closed before the maps go, as they read from that memory, and before TTF_Quit ends
    // the library. Callers still holding a RenderedTextPtr keep their block.
    for (auto& [k, f] : s.Open)
        if (f) TTF_CloseFont(f);
    s.Open.clear();
    s.Maps.clear();
    s.Cache.clear();
    s.Order.clear();
    s.Files.clear();
    s.BoldFile.clear();
    s.Ready = false;
    s.FallbacksKnown = false;
    if (TTF_WasInit()) TTF_Quit();
    if (s.FontconfigUp) FcFini();  // fontconfig keeps its caches until told
    s.FontconfigUp = false;
}

bool Fonts::Ready() { return S().Ready; }
const std::vector<std::string>& Fonts::Files() { return S().Files; }
int Fonts::CacheSize() { return static_cast<int>(S().Cache.size()); }

// Widths are sums of advances, so Render's block, which also counts the drawn runs and adds two
// pixels, can be wider.
Vec2 Fonts::Measure(const std::string& utf8, const TextStyle& style) {
    if (!Ready() || utf8.empty()) return {};
    auto lines = Layout(DecodeUtf8(StripRichText(utf8)), {}, style);
    int w = 0;
    for (auto& l : lines) w = std::max(w, l.Width);
    const int lh = LineHeight(style.PixelSize);
    // The first line takes its full height and the others a spaced step: a line height of 40,
    // three lines and spacing 1.5 give 40 * (1 + 2 * 1.5) = 160.
    const float h = static_cast<float>(lh) * (1 + (static_cast<float>(lines.size()) - 1) * style.LineSpacing);
    return {static_cast<float>(w + 2 * style.Outline), h + static_cast<float>(2 * style.Outline)};
}

bool Fonts::Covers(const std::string& utf8) {
    if (!Ready()) return false;
    for (char32_t cp : DecodeUtf8(StripRichText(utf8))) {
        if (cp == U' ' || cp == U'\n') continue;
        // Any size would do, as a face has the same glyphs at each. FaceFor also answers 0 when no
        // face fits, so the glyph is tested again below.
        const int face = FaceFor(cp, 24);
        TTF_Font* f = FontFor(face, 24, 0, false);
        if (!f || !TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp))) return false;
    }
    return true;
}

RenderedTextPtr Fonts::Render(const std::string& utf8, const TextStyle& st) {
    auto& s = S();
    if (!s.Ready || utf8.empty() || st.PixelSize <= 0) return nullptr;
    // Every style field is in the key, and the text comes last so that a bar in it cannot pass for
    // a separator. Spacing counts in hundredths: 1.251 and 1.254 both give 125 and share a block.
    const std::string key = std::to_string(st.PixelSize) + '|' + (st.Bold ? '1' : '0') + '|' + std::to_string(st.Outline) +
                            '|' + std::to_string(st.WrapWidth) + '|' + std::to_string(static_cast<int>(st.Align)) + '|' +
                            std::to_string(static_cast<int>(st.LineSpacing * 100)) + '|' + utf8;
    if (auto it = s.Cache.find(key); it != s.Cache.end()) {
        // Splicing moves the key to the front without invalidating the stored iterator.
        s.Order.splice(s.Order.begin(), s.Order, it->second.second);
        return it->second.first;
    }
    const int px = std::clamp(st.PixelSize, 4, 400);
    TextStyle style = st;
    style.PixelSize = px;
    const Marked marked = MarkUp(utf8);
    auto lines = Layout(marked.Cps, marked.Tints, style);
    int blockW = 0;
    for (auto& l : lines) {
        // Alignment needs the drawn widths, and `blockW` must be their maximum before any line is
        // placed.
        l.Width = DrawnWidth(l, style);
        blockW = std::max(blockW, l.Width);
    }
    const int lh = LineHeight(px);
    const int step = static_cast<int>(static_cast<float>(lh) * style.LineSpacing);
    const int o = std::max(0, style.Outline);
    // With a line height of 40, spacing 1.5, three lines and outline 2, the step is 60 and the
    // height 40 + 120 + 4 = 164. The lower bound of 1 keeps the surface from having no pixels.
    const int w = std::max(1, blockW + 2 * o + 2), h = std::max(1, lh + step * (static_cast<int>(lines.size()) - 1) + 2 * o);
    auto out = std::make_shared<RenderedText>();
    out->Width = w;
    out->Height = h;
    out->Lines = static_cast<int>(lines.size());
    const bool tinted = !marked.Palette.empty();
    for (Pass pass : {Pass::Plain, Pass::Tinted, Pass::Outline}) {
        if ((pass == Pass::Tinted && !tinted) || (pass == Pass::Outline && o == 0)) continue;
        SDL_Surface* surf = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        // A failure here caches nothing, so the next call tries again.
        if (!surf) return nullptr;
        // Transparent white rather than black, so filtering at the glyph edges does not darken
        // them. CopyTinted also relies on alpha starting at 0.
        SDL_FillRect(surf, nullptr, SDL_MapRGBA(surf->format, 255, 255, 255, 0));
        for (std::size_t i = 0; i < lines.size(); ++i)
            BlitLine(lines[i], style, pass, marked.Palette, surf, o + AlignX(style.Align, lines[i].Width, blockW),
                     o + static_cast<int>(i) * step);
        (pass == Pass::Plain ? out->Fill : pass == Pass::Tinted ? out->Tinted : out->Edge) = SurfaceTexture(surf);
        SDL_FreeSurface(surf);
    }
    s.Order.push_front(key);
    s.Cache[key] = {out, s.Order.begin()};
    while (s.Cache.size() > CACHE_LIMIT) {
        // The oldest key is at the back. The map entry goes first, because the key passed to it
        // lives in the list node that is removed next.
        s.Cache.erase(s.Order.back());
        s.Order.pop_back();
    }
    return out;
}

// Bytes that form no valid sequence become U+FFFD one at a time, so decoding picks up again at the
// next good character. A text cut off after E4 BD gives two of them: E4 lacks its third byte, and
// BD cannot start a character.
std::vector<char32_t> DecodeUtf8(const std::string& s) {
    std::vector<char32_t> out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The leading bits give the length; 0 marks a byte that cannot start a character.
        int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (n == 0 || i + static_cast<std::size_t>(n) > s.size()) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        // Keeps the payload bits of the first byte; each further byte adds six. C3 A9 gives 3,
        // then 3 * 64 + 41 = 233, which is U+00E9.
        char32_t cp = n == 1 ? c : n == 2 ? (c & 0x1F) : n == 3 ? (c & 0x0F) : (c & 0x07);
        bool bad = false;
        for (int k = 1; k < n; ++k) {
            const auto cc = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            if ((cc >> 6) != 2) bad = true;
            cp = (cp << 6) | (cc & 0x3F);
        }
        if (bad) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(n);
    }
    return out;
}

// The reverse of DecodeUtf8: U+00E9 is below 0x800 and becomes C3 A9. Values are written as given,
// without a range check.
std::string EncodeUtf8(const std::vector<char32_t>& cps) {
    std::string out;
    for (char32_t cp : cps) {
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

void PopUtf8(std::string& s) {
    if (s.empty()) return;
    // Steps back over continuation bytes (10xxxxxx) to the character's first byte: in 61 C3 A9 it
    // goes from 2 to 1, and erasing from there leaves 61.
    std::size_t i = s.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(s[i]) & 0xC0) == 0x80) --i;
    s.erase(i);
}

// Counts as DecodeUtf8 does, so each malformed byte is one character, and colour tags count too.
int Utf8Length(const std::string& s) { return static_cast<int>(DecodeUtf8(s).size()); }

}  // namespace hex
