/*
 * Reads a sheet in two stages: Open parses only the JSON into placements and page paths, and a
 * texture follows when a sprite on its page is wanted. Get has LoadPage bring in that page, builds
 * the Sprite from its placement once and hands out the same shared object afterwards. Find and All
 * go through Get, so they too read the pages of the sprites they match.
 */
#include "engine/SpriteSheet.h"

#include <fstream>

#include <nlohmann/json.hpp>

#include "base/Log.h"

namespace hex {
namespace {
// A page file named by the sheet: a plain name in the sheet's own folder.
bool PlainName(const std::string& f) {
    return !f.empty() && f.find('/') == std::string::npos && f.find('\\') == std::string::npos && f != "." && f != "..";
}
}  // namespace

std::shared_ptr<SpriteSheet> SpriteSheet::Open(const std::filesystem::path& png, std::string* error) {
    auto sheet = std::make_shared<SpriteSheet>();
    std::filesystem::path meta = png;
    meta.replace_extension(".json");
    std::ifstream in(meta, std::ios::binary);
    // Such a sheet has no pages either, so LoadPage is false for every index.
    if (!in) return sheet;  // a plain picture has no sprites
    try {
        nlohmann::json j;
        in >> j;
        if (j.contains("pages")) {
            for (auto& p : j.at("pages")) {
                Page page;
                const std::string file = p.at("png").get<std::string>();
                const std::string pixels = p.value("pixels", std::string());
                if (!PlainName(file) || (!pixels.empty() && !PlainName(pixels)))
                    throw std::runtime_error("a page names a file outside the sheet's folder");
                page.Png = png.parent_path() / file;
                if (!pixels.empty()) page.Pixels = png.parent_path() / pixels;
                sheet->_pages.push_back(std::move(page));
            }
        } else {
            // Without a page list the picture itself is page 0, which is also the page a sprite
            // gets when it names none.
            Page page;
            page.Png = png;
            sheet->_pages.push_back(std::move(page));
        }
        // The pages must be complete by now, because each sprite's page number is checked against
        // their count.
        for (auto& s : j.at("sprites")) {
            Placement sp;
            sp.Page = s.value("page", 0);
            if (sp.Page < 0 || sp.Page >= static_cast<int>(sheet->_pages.size()))
                throw std::runtime_error("a sprite is on a page the sheet does not have");
            sp.Src = {s.at("x").get<float>(), s.at("y").get<float>(), s.at("w").get<float>(), s.at("h").get<float>()};
            sp.PixelsPerUnit = s.value("ppu", 100.0f);
            if (s.contains("pivot")) sp.Pivot = {s["pivot"][0].get<float>(), s["pivot"][1].get<float>()};
            if (s.contains("border"))
                for (int k = 0; k < 4; ++k) sp.Border[k] = s["border"][static_cast<std::size_t>(k)].get<float>();
            // A name given twice keeps its last placement.
            sheet->_placements[s.at("name").get<std::string>()] = sp;
        }
    } catch (const std::exception& e) {
        // A missing key or a value of the wrong type throws too and ends here; the half-filled
        // sheet is dropped.
        if (error) *error = "Damaged sprite sheet " + meta.string() + ": " + e.what();
        return nullptr;
    }
    return sheet;
}

bool SpriteSheet::LoadPage(int index) {
    if (index < 0 || index >= PageCount()) return false;
    Page& page = _pages[static_cast<std::size_t>(index)];
    if (page.Tried) return page.Tex != nullptr;
    // Set before the read, so a page that failed is neither read nor logged again; later calls
    // answer from `Tex`.
    page.Tried = true;
    if (!page.Pixels.empty()) {
        std::string why;
        page.Tex = Texture::LoadPixels(page.Pixels, &why);
        if (!page.Tex) Log::Warning("Sprite sheet page " + why + "; decoding " + page.Png.filename().string() + " instead");
    }
    if (!page.Tex) page.Tex = Texture::Load(page.Png, false);
    if (page.Tex) Log::Info("Sprite sheet page loaded: " + page.Png.filename().string());
    return page.Tex != nullptr;
}

bool SpriteSheet::PageLoaded(int index) const {
    return index >= 0 && index < PageCount() && _pages[static_cast<std::size_t>(index)].Tex != nullptr;
}

SpritePtr SpriteSheet::Get(const std::string& name) {
    if (auto made = _made.find(name); made != _made.end()) return made->second;
    auto placed = _placements.find(name);
    // Nothing goes into `_made` for an unknown name or an unreadable page.
    if (placed == _placements.end() || !LoadPage(placed->second.Page)) return nullptr;
    auto sp = std::make_shared<Sprite>();
    sp->Name = name;
    sp->Tex = _pages[static_cast<std::size_t>(placed->second.Page)].Tex;
    sp->Src = placed->second.Src;
    sp->PixelsPerUnit = placed->second.PixelsPerUnit;
    sp->Pivot = placed->second.Pivot;
    for (int k = 0; k < 4; ++k) sp->Border[k] = placed->second.Border[k];
    _made[name] = sp;
    return sp;
}

std::vector<SpritePtr> SpriteSheet::Find(const std::string& part) {
    std::vector<SpritePtr> out;
    // The map is sorted by name, which gives the result its order; a sprite whose page fails is
    // left out.
    for (const auto& [name, placed] : _placements)
        if (name.find(part) != std::string::npos)
            if (SpritePtr s = Get(name)) out.push_back(s);
    return out;
}

// An empty part occurs in every name.
std::vector<SpritePtr> SpriteSheet::All() { return Find(""); }

}  // namespace hex
