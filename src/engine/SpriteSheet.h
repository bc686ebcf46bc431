#pragma once
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphics.h"

namespace hex {

// A packed sheet (its JSON beside the picture) whose pages are read when one of their sprites is
// first asked for: a start that draws a few icons reads only the page that holds them. A page
// is read from its pixel file, or decoded from its PNG when that file is missing or damaged.
class SpriteSheet {
public:
    // The sheet of the picture `png` (its JSON: same name, ".json"); none, with the reason,
    // when the JSON is damaged. A picture without a JSON is a sheet without sprites.
    static std::shared_ptr<SpriteSheet> Open(const std::filesystem::path& png, std::string* error);

    // The sprite, its page read when needed; none when there is no such sprite or its page
    // cannot be read (logged once).
    SpritePtr Get(const std::string& name);
    // The sprites whose names contain `part`, in name order.
    std::vector<SpritePtr> Find(const std::string& part);
    // Every sprite (every page read).
    std::vector<SpritePtr> All();
    // Reads a page now; false when it cannot be read.
    bool LoadPage(int page);
    bool PageLoaded(int page) const;
    int PageCount() const { return static_cast<int>(_pages.size()); }
    std::size_t Size() const { return _placements.size(); }

private:
    struct Placement {  // where a sprite sits on the sheet
        int Page = 0;
        Rect Src;
        float PixelsPerUnit = 100;
        Vec2 Pivot{0.5f, 0.5f};
        float Border[4] = {0, 0, 0, 0};
    };
    struct Page {
        std::filesystem::path Png, Pixels;  // Pixels empty: decode the PNG
        bool Tried = false;
        TexturePtr Tex;
    };
    std::map<std::string, Placement> _placements;
    std::map<std::string, SpritePtr> _made;
    std::vector<Page> _pages;
};
using SpriteSheetPtr = std::shared_ptr<SpriteSheet>;

}  // namespace hex
