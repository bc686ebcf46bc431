/*
 * Checks colour tags from the parser up to the size of a label on screen. A table of texts goes
 * through the parser and the tag stripper, which have to agree on what counts as a tag; the
 * renderer is then measured against the same text without tags, and last a scene of labels shows
 * how a paragraph shrinks. Tests that draw text need a font on the machine and skip themselves
 * without one. Each that brings up the fonts or the app also shuts it down at its end or before
 * skipping, as both are process-wide.
 */
#include <gtest/gtest.h>

#include "engine/App.h"
#include "engine/RichText.h"
#include "engine/Text.h"
#include "engine/Ui.h"

namespace hex {
namespace {

const Color BLUE = Color::Rgba8(0x34, 0x96, 0xB2, 0xFF);
const Color RED = Color::Rgba8(255, 0, 0);

// A run without a colour (nullopt) is text outside any recognised tag pair; a tag that is refused
// stays in the run's text letter by letter.
struct Case {
    const char* Name;
    std::string Text;
    std::vector<TextRun> Runs;
};

TEST(RichTextTest, ColourTagsCutTheTextIntoRunsAndAnythingElseStaysText) {
    const std::vector<Case> cases = {
        {"plain", "Collection", {{"Collection", std::nullopt}}},
        {"eight digits", "Collection <color=#3496B2FF>4/24</color>", {{"Collection ", std::nullopt}, {"4/24", BLUE}}},
        {"six digits", "<color=#3496B2>x</color>", {{"x", BLUE}}},
        {"alpha kept", "<color=#FF000080>x</color>", {{"x", Color::Rgba8(255, 0, 0, 128)}}},
        {"named", "a<color=red>b</color>c", {{"a", std::nullopt}, {"b", RED}, {"c", std::nullopt}}},
        {"nested", "<color=red>a<color=#3496B2FF>b</color>c</color>", {{"a", RED}, {"b", BLUE}, {"c", RED}}},
        {"unknown tag", "<b>bold</b>", {{"<b>bold</b>", std::nullopt}}},
        {"unknown colour", "<color=nocolour>x</color>", {{"<color=nocolour>x</color>", std::nullopt}}},
        {"bad digits", "<color=#GG0000FF>x</color>", {{"<color=#GG0000FF>x</color>", std::nullopt}}},
        {"never closed", "<color=red>x", {{"<color=red>x", std::nullopt}}},
        {"stray close", "x</color>", {{"x</color>", std::nullopt}}},
        {"unclosed outer", "<color=red>a<color=blue>b</color>",
         {{"<color=red>a", std::nullopt}, {"b", Color::Rgba8(0, 0, 255)}}},
        {"less-than sign", "1 < 2", {{"1 < 2", std::nullopt}}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseRichText(c.Text), c.Runs) << c.Name;
        // The expected plain text is built by joining the expected runs, so one table checks both
        // functions: "a<color=red>b</color>c" must strip to "abc", while "x</color>" keeps its
        // stray tag.
        std::string plain;
        for (const TextRun& r : c.Runs) plain += r.Text;
        EXPECT_EQ(StripRichText(c.Text), plain) << c.Name;
    }
}

TEST(RichTextTest, ATaggedTextRendersAsWideAsItsPlainTextWithTheTaggedPartApart) {
    if (!Fonts::Init()) GTEST_SKIP() << "no fonts on this machine";
    TextStyle style;
    style.PixelSize = 40;
    RenderedTextPtr plain = Fonts::Render("Collection 4/24", style);
    RenderedTextPtr tagged = Fonts::Render("Collection <color=#3496B2FF>4/24</color>", style);
    ASSERT_TRUE(plain && tagged);
    // Two pixels of play allow for the tagged text being laid out in separate runs, whereas the
    // tags themselves, if drawn, would add far more.
    EXPECT_NEAR(tagged->Width, plain->Width, 2) << "the tags take no room";
    EXPECT_EQ(tagged->Height, plain->Height);
    EXPECT_TRUE(tagged->Fill);
    EXPECT_TRUE(tagged->Tinted) << "the tagged part keeps its own colour";
    EXPECT_FALSE(plain->Tinted);
    EXPECT_EQ(Fonts::Measure("<color=red>ab</color>", style).x, Fonts::Measure("ab", style).x);
    Fonts::Shutdown();
}

// Japanese (the default player name is Chinese) finds its face, whether the build named it or
// fontconfig is asked at the first character the Latin face lacks.
TEST(FontsTest, TextInOtherScriptsFindsItsFace) {
    if (!Fonts::Init()) GTEST_SKIP() << "no fonts on this machine";
    const bool cjk = Fonts::Covers("\u65E5\u672C\u8A9E");
    // The question to Covers has to come before this count, because looking for a character can
    // itself add a face. One file after it means that nothing beyond the Latin face was found.
    if (Fonts::Files().size() == 1) {
        Fonts::Shutdown();
        GTEST_SKIP() << "no face for Japanese on this machine";
    }
    EXPECT_TRUE(cjk);
    EXPECT_TRUE(Fonts::Covers("Hexpanse 100"));
    TextStyle style;
    style.PixelSize = 32;
    RenderedTextPtr t = Fonts::Render("\u65E5\u672C", style);
    ASSERT_TRUE(t);
    EXPECT_GT(t->Width, 40);
    Fonts::Shutdown();
}

// A paragraph that stands taller than its box is drawn smaller until it fits, never below half its
// size; one that fits keeps its size.
TEST(LabelTest, AParagraphShrinksToItsBoxHeightButNotBelowHalfItsSize) {
    AppOptions o;
    o.Headless = true;
    o.Audio = false;
    ASSERT_TRUE(App::Instance().Init(o));
    if (!Fonts::Ready()) {
        App::Instance().Shutdown();
        GTEST_SKIP() << "no fonts on this machine";
    }
    const std::string sentence = "Supplied tiles leave one unit behind when they attack. ";
    std::string paragraph, wall;
    for (int i = 0; i < 6; ++i) paragraph += sentence;
    for (int i = 0; i < 60; ++i) wall += sentence;
    // The scene's builder fills these pointers through its reference capture, so they stay null
    // until LoadScene has run it. The labels belong to the scene and are not read after Shutdown.
    Label *fits = nullptr, *shrunk = nullptr, *half = nullptr, *halfSize = nullptr, *plain = nullptr;
    App::RegisterScene("LabelFit", [&](Scene& scene) {
        auto add = [&](const std::string& text, float size, bool shrink) {
            auto* l = scene.Ui().Create<Label>(text, size);
            l->Place({0.5f, 0.5f}, {0, 0}, {800, 300});
            l->ShrinkToHeight = shrink;
            return l;
        };
        fits = add(sentence, 40, true);
        plain = add(sentence, 40, false);
        shrunk = add(paragraph, 40, true);
        half = add(wall, 40, true);
        // The reference for the lower limit: the same wall of text set at 20 without shrinking,
        // which is 40 halved. Both overflow the 300 high box, so equal drawn sizes prove that
        // shrinking stopped at half.
        halfSize = add(wall, 20, false);
    });
    App::Instance().LoadScene("LabelFit");
    App::Instance().Frame(1.0f / 60);
    EXPECT_EQ(fits->DrawnSize(), plain->DrawnSize()) << "a text that fits keeps its size";
    // The lower bound catches a paragraph shrunk further than it needs; the upper one is the
    // height of the box.
    EXPECT_GT(shrunk->DrawnSize().y, 200) << "it still fills most of the box";
    EXPECT_LE(shrunk->DrawnSize().y, 300);
    EXPECT_EQ(half->DrawnSize(), halfSize->DrawnSize()) << "half its size at the most";
    App::Instance().Shutdown();
}

}  // namespace
}  // namespace hex
