/*
 * Builds small sprite sheets in a temporary folder, opens them again and damages them on purpose.
 * The builder turns SVG pictures into PNG pages, a pixel file beside each page and a JSON
 * description; opening reads the description, and a page's picture follows when a sprite on it is
 * asked for. The tests compare the two forms of a page, then check the order of fallback: pixel
 * file, PNG, no sprite. Every test works in its own folder, made before and deleted after it.
 */
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "EngineFixture.h"
#include "base/Log.h"
#include "engine/PixelFile.h"
#include "engine/SheetBuilder.h"
#include "engine/SpriteSheet.h"

namespace hex {
namespace {

namespace fs = std::filesystem;

class SpriteSheetTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Process id and test name together keep test processes running side by side out of each
        // other's files. The folder is cleared first in case an earlier run with the same id left
        // something behind.
        dir = fs::temp_directory_path() / ("hexsheet-" + std::to_string(::getpid()) + "-" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        fs::remove_all(dir);
        EngineTest::TearDown();
    }
    static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::ostringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // Three small pictures, "Icon" on the first page, "Big" and "Wide" on the second.
    fs::path BuildTwoPages() {
        // The last value of each row marks the picture for the first page. Icon alone has it, and
        // so lands on page 0 although it stands second in the list.
        std::vector<SheetSource> src;
        for (auto [name, w, h, fill, start] : {std::tuple{"Big", 40, 30, "#c03020", false},
                                               std::tuple{"Icon", 12, 12, "#20a0e0", true},
                                               std::tuple{"Wide", 50, 10, "#30c060", false}}) {
            const fs::path svg = dir / (std::string(name) + ".svg");
            // The rectangle stops one pixel short of every edge and is 70 % opaque, so a page
            // holds clear and half-transparent pixels, and a mistake in handling alpha shows up in
            // the comparison.
            Write(svg, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(w) + "\" height=\"" +
                           std::to_string(h) + "\"><rect x=\"1\" y=\"1\" width=\"" + std::to_string(w - 2) +
                           "\" height=\"" + std::to_string(h - 2) + "\" fill=\"" + fill + "\" fill-opacity=\"0.7\"/></svg>");
            src.push_back({svg, name, 0, start});
        }
        std::string error;
        EXPECT_TRUE(BuildSpriteSheet(src, 1, dir / "Sheet.png", dir / "Sheet.json", &error)) << error;
        return dir / "Sheet.png";
    }
    // Every pixel of the pixel file equals the PNG's.
    static void ExpectSamePixels(const fs::path& png, const fs::path& pixels) {
        // A failed ASSERT in here leaves this helper but not the test that called it; the test is
        // still marked as failed and runs on.
        std::string error;
        auto a = Texture::Load(png, true);
        auto b = Texture::LoadPixels(pixels, &error, true);
        ASSERT_TRUE(a && b) << error;
        ASSERT_EQ(a->Width(), b->Width());
        ASSERT_EQ(a->Height(), b->Height());
        int opaque = 0;
        for (int y = 0; y < a->Height(); ++y)
            for (int x = 0; x < a->Width(); ++x) {
                const Color p = *a->GetPixel(x, y), q = *b->GetPixel(x, y);
                ASSERT_TRUE(p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a) << pixels << " at " << x << "," << y;
                // Two blank pages would compare as equal, so at least one pixel has to be visible.
                opaque += p.a > 0;
            }
        EXPECT_GT(opaque, 0) << "the page is blank";
    }
    fs::path dir;
};

TEST_F(SpriteSheetTest, PixelFilesKeepTheirPixelsAndRefuseDamage) {
    // Rows with padding at their ends, as surfaces have them.
    const unsigned char rgba[] = {255, 0, 0, 255, 0, 255, 0, 128, 0, 0, 255, 0, 9, 9,
                                  1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 9, 9};
    std::string error;
    // A row is 14 bytes: 3 pixels of 4 bytes and 2 of padding (the 9, 9), which must not reach the
    // file.
    ASSERT_TRUE(SavePixels(dir / "p.pixels", 3, 2, rgba, 14, &error)) << error;
    auto t = Texture::LoadPixels(dir / "p.pixels", &error, true);
    ASSERT_TRUE(t) << error;
    EXPECT_EQ(t->Width(), 3);
    EXPECT_EQ(t->Height(), 2);
    // The last pixel proves that the padding was skipped: it is 9, 10, 11, 12. Read without gaps,
    // the second row would begin at the padding and end on 7, 8, 9, 10.
    const Color first = *t->GetPixel(1, 0), last = *t->GetPixel(2, 1);
    EXPECT_EQ(Color::Rgba8(0, 255, 0, 128).a, first.a);
    EXPECT_FLOAT_EQ(first.g, 1.0f);
    EXPECT_FLOAT_EQ(last.r, 9 / 255.0f);
    EXPECT_FLOAT_EQ(last.a, 12 / 255.0f);

    const std::string good = Read(dir / "p.pixels");
    std::string huge = good;
    // The damage falls in the width, behind the 8 bytes of magic, and leaves the file's length as
    // it was. The expected "bad size" rather than "wrong length" means the dimensions are judged
    // before the length is compared with them.
    huge[11] = '\x7f';  // a width in the millions
    struct Case {
        std::string Name, Bytes, Why;
    };
    for (const Case& c : {Case{"short", good.substr(0, good.size() - 1), "wrong length"},
                          Case{"long", good + "x", "wrong length"},
                          Case{"magic", "HEXPNG01" + good.substr(8), "not a pixel file"},
                          Case{"head", good.substr(0, 10), "not a pixel file"}, Case{"huge", huge, "bad size"},
                          Case{"empty", "", "cannot be read"}}) {
        Write(dir / (c.Name + ".pixels"), c.Bytes);
        // Cleared so that a message left from the previous case cannot satisfy the check below.
        error.clear();
        EXPECT_FALSE(Texture::LoadPixels(dir / (c.Name + ".pixels"), &error)) << c.Name;
        EXPECT_NE(error.find(c.Why), std::string::npos) << c.Name << ": " << error;
    }
    EXPECT_FALSE(Texture::LoadPixels(dir / "none.pixels", &error));
}

TEST_F(SpriteSheetTest, APageIsReadWhenOneOfItsSpritesIsFirstAskedFor) {
    const fs::path png = BuildTwoPages();
    ExpectSamePixels(png, dir / "Sheet.pixels");
    ExpectSamePixels(dir / "Sheet-1.png", dir / "Sheet-1.pixels");
    std::string error;
    auto sheet = SpriteSheet::Open(png, &error);
    ASSERT_TRUE(sheet) << error;
    ASSERT_EQ(sheet->PageCount(), 2);
    // Opening has read the description but no picture yet; the number of pages is known from the
    // description.
    EXPECT_FALSE(sheet->PageLoaded(0));
    auto icon = sheet->Get("Icon");
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->Src.w, 12);
    EXPECT_TRUE(sheet->PageLoaded(0));
    EXPECT_FALSE(sheet->PageLoaded(1));
    auto big = sheet->Get("Big");
    ASSERT_TRUE(big);
    EXPECT_TRUE(sheet->PageLoaded(1));
    EXPECT_NE(big->Tex, icon->Tex);
    EXPECT_EQ(sheet->Get("Big"), big);  // one sprite object, however often asked
    EXPECT_FALSE(sheet->Get("Nope"));
    std::vector<std::string> names;
    for (const auto& s : sheet->Find("i")) names.push_back(s->Name);
    // The search matches any part of a name and minds upper and lower case: "i" is in Big and
    // Wide, but Icon has only a capital I.
    EXPECT_EQ(names, (std::vector<std::string>{"Big", "Wide"}));
}

TEST_F(SpriteSheetTest, ADamagedPixelFileFallsBackToThePngAndAPageWithNeitherGivesNone) {
    const fs::path png = BuildTwoPages();
    // The magic is right and the rest is not, so the file is recognised as a pixel file before it
    // is refused.
    Write(dir / "Sheet-1.pixels", "HEXPIX01 damaged");
    LogCapture log;
    auto sheet = SpriteSheet::Open(png, nullptr);
    ASSERT_TRUE(sheet);
    auto big = sheet->Get("Big");
    ASSERT_TRUE(big);
    EXPECT_EQ(big->Src.w, 40);
    EXPECT_EQ(big->Tex->Width(), Texture::Load(dir / "Sheet-1.png")->Width());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "decoding Sheet-1.png instead"));

    fs::remove(dir / "Sheet-1.png");
    // A fresh sheet is needed, as the first one already holds page 1 in memory. Now that page has
    // a damaged pixel file and no PNG, while page 0 is whole: Icon still loads, Wide comes back
    // null and the error is logged.
    auto again = SpriteSheet::Open(png, nullptr);
    EXPECT_TRUE(again->Get("Icon"));
    EXPECT_FALSE(again->Get("Wide"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sheet-1.png"));
}

TEST_F(SpriteSheetTest, ADamagedSheetDescriptionIsRefused) {
    BuildTwoPages();
    // Pages count from 0, so page 1 does not exist in a description that lists a single page.
    const std::string sprite = R"("sprites":[{"name":"A","x":0,"y":0,"w":1,"h":1,"page":1}])";
    for (const std::string& json : {std::string(R"({"pages":[{"png":"../Sheet.png"}],"sprites":[]})"),
                                    std::string(R"({"pages":[{"png":"Sheet.png","pixels":"/etc/x"}],"sprites":[]})"),
                                    R"({"pages":[{"png":"Sheet.png"}],)" + sprite, std::string("{ not json")}) {
        Write(dir / "Bad.json", json);
        std::string error;
        // Bad.png is never written: the description is found by swapping the extension for .json,
        // and it is refused before any picture matters.
        EXPECT_FALSE(SpriteSheet::Open(dir / "Bad.png", &error)) << json;
        EXPECT_NE(error.find("Damaged sprite sheet"), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace hex
