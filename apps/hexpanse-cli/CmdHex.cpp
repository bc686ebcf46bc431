/*
 * Answers one geometry question about an empty map built from the given size, and prints plain
 * numbers. RunHex checks the size, builds the map, then picks a branch by the query word. Each
 * branch takes its own operands and calls Finish before it computes, so the arguments are dealt
 * with before a result is printed. TileArg turns indices into tiles of that map, and PrintIndices
 * writes the tile lists.
 */
#include <cmath>
#include <iostream>

#include "Cli.h"
#include "battle/Map.h"

namespace hex::cli {
namespace {

// Takes the next argument as a tile index and turns it into a tile of the map. An index without a
// tile becomes a usage error here, so the callers can use the pointer unchecked. It points into
// the map and must not outlive it.
Tile* TileArg(Map& map, Args& args, const std::string& what) {
    const int index = args.NextInt(what);
    Tile* t = map.GetTile(index);
    if (t == nullptr) throw UsageError(what + ": no tile " + std::to_string(index) + " on this map");
    return t;
}

void PrintIndices(const std::vector<Tile*>& tiles) {
    for (const Tile* t : tiles) std::cout << t->Index << "\n";
}

int RunHex(Args& args) {
    // The default 0 makes a left-out size fail the positive check below.
    const int cols = args.IntOption("--cols", 0);
    const int rows = args.IntOption("--rows", 0);
    const bool cylinder = args.Flag("--cylinder");
    if (cols <= 0 || rows <= 0) throw UsageError("--cols and --rows must be positive");
    // The cast widens the product before it is compared, since two large int values could
    // overflow. 255 x 257 gives 65535 and passes, 256 x 256 gives 65536 and is refused.
    if (static_cast<long>(cols) * rows > 65535) throw UsageError("a map holds at most 65535 tiles");
    Map map;
    map.Init(cols, rows, cylinder);

    const std::string query = args.Next("query (around, tiles, distance, line, at, center, dock)");
    if (query == "around" || query == "tiles") {
        Tile* center = TileArg(map, args, "I");
        const int range = args.NextInt("K");
        args.Finish();
        PrintIndices(query == "around" ? map.GetTilesAround(center, range) : map.GetTiles(center, range));
    } else if (query == "distance") {
        Tile* a = TileArg(map, args, "A");
        Tile* b = TileArg(map, args, "B");
        args.Finish();
        std::cout << map.GetHexDistance(a, b) << "\n";
    } else if (query == "line") {
        Tile* a = TileArg(map, args, "A");
        Tile* b = TileArg(map, args, "B");
        args.Finish();
        PrintIndices(map.HexLinedraw(a, b));
    } else if (query == "at") {
        const std::string xs = args.Next("X");
        const std::string ys = args.Next("Y");
        args.Finish();
        float x = 0;
        float y = 0;
        try {
            std::size_t px = 0;
            std::size_t py = 0;
            x = std::stof(xs, &px);
            y = std::stof(ys, &py);
            // stof stops at the first character it cannot use: "1.5x" yields 1.5 with px 3 while
            // the text has 4 characters. Throwing here lands in the catch below, so trailing text
            // gets the same message as text that is no number or is out of range.
            if (px != xs.size() || py != ys.size()) throw std::invalid_argument("trailing");
        } catch (const std::exception&) {
            throw UsageError("X and Y must be numbers");
        }
        // stof accepts "nan" and "inf" without throwing, so they have to be caught separately.
        if (!std::isfinite(x) || !std::isfinite(y)) throw UsageError("X and Y must be finite numbers");
        const Tile* t = map.GetTile(x, y);
        // A position off the map is a valid answer, printed as -1 with exit code 0. The cast makes
        // both branches int.
        std::cout << (t ? static_cast<int>(t->Index) : -1) << "\n";
    } else if (query == "center") {
        const Tile* t = TileArg(map, args, "I");
        args.Finish();
        const Vec2 c = map.GetTileCenter(t->Index);
        std::cout << c.x << " " << c.y << "\n";
    } else if (query == "dock") {
        Tile* t = TileArg(map, args, "I");
        args.Finish();
        std::cout << map.GetTileDock(t) << "\n";
    } else {
        throw UsageError("unknown hex query '" + query + "'");
    }
    return 0;
}

const RegisterCommand kHex("hex",
                           "  hex --cols C --rows R [--cylinder] QUERY\n"
                           "      Map geometry, one result per line. QUERY is one of:\n"
                           "        around I K    indices of the tiles around tile I within K steps, centre removed\n"
                           "        tiles I K     the same with the centre first\n"
                           "        distance A B  steps between two tiles (across the seam on a cylinder)\n"
                           "        line A B      tiles on the straight line from A to B\n"
                           "        at X Y        the tile under a world position, -1 for none\n"
                           "        center I      world position of tile I's centre\n"
                           "        dock I        bit set of the map edges tile I touches (1 left, 2 right, 4 bottom, 8 top)",
                           RunHex);

}  // namespace
}  // namespace hex::cli
