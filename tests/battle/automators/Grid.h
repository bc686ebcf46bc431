#pragma once
// Small hand-drawn maps for the computer-player tests. One string per row, cells split by
// spaces (odd rows sit half a cell to the right, as on the map). A cell is a type letter —
// p plain, s stronghold, w water, m mountain, x hollow — then an optional owner (0 creeps,
// 1-9 and a-c seats 1-12, n none), then an optional ":power", then "+" when supplied.
// "s2:3" is a stronghold of seat 2 holding 3; "p1:4+" a supplied plain of seat 1 holding 4;
// "p" is free empty plain.
#include <cstdint>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "battle/Map.h"
#include "battle/MapInfo.h"

namespace hex::testing {

struct GridCell {
    TileType type = TileType::Plain;
    std::uint8_t seat = Player::NONE;
    int power = 0;
    bool supplied = false;
};

struct Grid {
    int cols = 0;
    int rows = 0;
    std::vector<GridCell> cells;

    // Seat n's own alliance bit; creeps, blocks and free tiles have none.
    static std::uint32_t AllyOf(std::uint8_t seat) {
        return seat >= 1 && seat <= 12 ? 1u << (seat - 1) : 0u;
    }

    static Grid Parse(const std::vector<std::string>& lines) {
        Grid g;
        g.rows = static_cast<int>(lines.size());
        for (const std::string& line : lines) {
            std::istringstream in(line);
            std::string token;
            int count = 0;
            while (in >> token) {
                g.cells.push_back(Cell(token));
                ++count;
            }
            if (g.cols == 0) g.cols = count;
            if (count != g.cols) throw std::invalid_argument("grid rows differ in length: " + line);
        }
        return g;
    }

    // Puts the cells on a map directly (no battle set-up), every tile as at the start of a turn.
    void Apply(Map& map, bool cylinder = false) const {
        map.Init(cols, rows, cylinder);
        for (int i = 0; i < cols * rows; ++i) {
            Tile* t = map.GetTile(i);
            const GridCell& c = cells[static_cast<std::size_t>(i)];
            t->Type = c.type;
            t->SetOwner(c.seat, c.seat == Player::NONE ? 0u : AllyOf(c.seat));
            t->Power = c.power;
            t->Voltage = c.supplied ? 1 : 0;
            t->Reset();
        }
    }

    // The same cells as the map data words of a battle set-up.
    MapInfo Info() const {
        MapInfo info;
        info.MapCol = cols;
        info.MapRow = rows;
        info.Cylinder = false;
        info.MapSeed = 0;
        info.MapData.clear();
        for (const GridCell& c : cells) {
            info.MapData.push_back(static_cast<std::uint32_t>(c.type) | (static_cast<std::uint32_t>(c.seat) << 8) |
                                   (static_cast<std::uint32_t>(c.power) << 16));
        }
        return info;
    }

    int Index(int col, int row) const { return row * cols + col; }

private:
    static GridCell Cell(const std::string& token) {
        GridCell c;
        switch (token.at(0)) {
            case 'p': c.type = TileType::Plain; break;
            case 's': c.type = TileType::Stronghold; break;
            case 'w': c.type = TileType::Water; break;
            case 'm': c.type = TileType::Mountain; break;
            case 'x': c.type = TileType::Hollow; break;
            default: throw std::invalid_argument("unknown cell type: " + token);
        }
        std::size_t at = 1;
        if (at < token.size() && token[at] != ':' && token[at] != '+') {
            const char s = token[at++];
            if (s >= '0' && s <= '9') c.seat = static_cast<std::uint8_t>(s - '0');
            else if (s >= 'a' && s <= 'c') c.seat = static_cast<std::uint8_t>(10 + s - 'a');
            else if (s == 'n') c.seat = Player::NONE;
            else throw std::invalid_argument("unknown owner: " + token);
        }
        std::string rest = token.substr(at);
        if (!rest.empty() && rest.back() == '+') {
            c.supplied = true;
            rest.pop_back();
        }
        if (!rest.empty()) c.power = std::stoi(rest.substr(1));
        return c;
    }
};

}  // namespace hex::testing
