#include "MapSvg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace hex::cli {
namespace {

constexpr double SCALE = 20.0;  // pixels per world unit
constexpr double MARGIN = 30.0;

// Twelve seat colours that stay apart from each other and from the terrain.
const char* const SEAT_COLOURS[] = {"#e6194b", "#3cb44b", "#ffe119", "#4363d8", "#f58231", "#911eb4",
                                    "#42d4f4", "#f032e6", "#bfef45", "#fabed4", "#469990", "#9a6324"};

const char* TerrainColour(TileType type) {
    switch (type) {
        case TileType::Hollow: return "#1b1b1b";
        case TileType::Plain: return "#e8dcb5";
        case TileType::Stronghold: return "#d8c48a";
        case TileType::Mountain: return "#7d6e5d";
        case TileType::Water: return "#4f8fc7";
    }
    return "#ff00ff";
}

const char* OwnerColour(std::uint8_t seat) {
    if (seat >= 1 && seat <= 12) return SEAT_COLOURS[seat - 1];
    if (seat == Player::CREEPS) return "#555555";
    if (seat == Player::BLOCKS) return "#000000";
    return nullptr;
}

}  // namespace

std::string MapToSvg(const Map& map, const std::string& title) {
    const double radius = Map::SIZE_X;  // centre to corner
    const double halfW = radius * hexgeo::SQRT3 / 2.0;
    double maxX = 0;
    double maxY = 0;
    for (int i = 0; i < map.TileCount(); ++i) {
        const Vec2 c = map.GetTileCenter(i);
        maxX = std::max(maxX, static_cast<double>(c.x));
        maxY = std::max(maxY, static_cast<double>(c.y));
    }
    const double width = (maxX + 2 * halfW) * SCALE + 2 * MARGIN;
    const double height = (maxY + 2 * radius) * SCALE + 2 * MARGIN + 20;
    // World x to pixels, and world y flipped so that row 0 is at the bottom.
    auto px = [&](double x) { return MARGIN + (x + halfW) * SCALE; };
    auto py = [&](double y) { return MARGIN + 20 + (maxY + radius - y) * SCALE; };

    std::ostringstream out;
    char buf[160];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" viewBox=\"0 0 %.0f %.0f\">\n",
                  width, height, width, height);
    out << buf;
    out << "<rect width=\"100%\" height=\"100%\" fill=\"#101418\"/>\n";
    out << "<text x=\"" << MARGIN << "\" y=\"" << MARGIN << "\" font-family=\"sans-serif\" font-size=\"16\" fill=\"#ffffff\">";
    for (char ch : title) {
        if (ch == '<') out << "&lt;";
        else if (ch == '>') out << "&gt;";
        else if (ch == '&') out << "&amp;";
        else out << ch;
    }
    out << "</text>\n";

    for (const Tile& t : map.Tiles()) {
        const Vec2 c = map.GetTileCenter(t.Index);
        const double cx = px(c.x);
        const double cy = py(c.y);
        std::string points;
        for (int k = 0; k < 6; ++k) {
            const double a = (60.0 * k + 30.0) * 3.14159265358979 / 180.0;
            std::snprintf(buf, sizeof buf, "%.1f,%.1f ", cx + radius * SCALE * 0.96 * std::cos(a),
                          cy + radius * SCALE * 0.96 * std::sin(a));
            points += buf;
        }
        const char* owner = t.IsFree() ? nullptr : OwnerColour(t.Seat());
        const char* fill = owner != nullptr && t.Type != TileType::Mountain ? owner : TerrainColour(t.Type);
        out << "<polygon points=\"" << points << "\" fill=\"" << fill << "\"";
        if (t.Type == TileType::Stronghold) out << " stroke=\"#ffffff\" stroke-width=\"2.5\"";
        out << "/>\n";
        if (t.Type == TileType::Stronghold) {
            std::snprintf(buf, sizeof buf, "<circle cx=\"%.1f\" cy=\"%.1f\" r=\"%.1f\" fill=\"none\" stroke=\"#202020\" stroke-width=\"2\"/>\n",
                          cx, cy, radius * SCALE * 0.6);
            out << buf;
        }
        if (t.Power > 0) {
            std::snprintf(buf, sizeof buf,
                          "<text x=\"%.1f\" y=\"%.1f\" font-family=\"sans-serif\" font-size=\"13\" font-weight=\"bold\" "
                          "text-anchor=\"middle\" fill=\"#000000\">%d</text>\n",
                          cx, cy + 4.5, t.Power);
            out << buf;
        }
    }
    out << "</svg>\n";
    return out.str();
}

}  // namespace hex::cli
