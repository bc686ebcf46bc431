// Build-time tool: compiles the content table sheets into the table file.
//   hexpanse-tables SOURCE OUT [--with SHEET.json]...
//   (SOURCE: a folder of *.json sheets, or one JSON file; each --with file stands in for the
//   source's sheet file of the same name, as the campaign's built gate sheet does)
// hexpanse-cli's "tables build" does the same; this one links only the content tables, so a
// change to the rules does not make the table file again.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "content/TableFile.h"

int main(int argc, char** argv) {
    std::vector<std::filesystem::path> replacements;
    for (int i = 3; i + 1 < argc && std::string(argv[i]) == "--with"; i += 2) replacements.emplace_back(argv[i + 1]);
    if (argc < 3 || (argc - 3) != 2 * static_cast<int>(replacements.size())) {
        std::cerr << "usage: hexpanse-tables SOURCE OUT [--with SHEET.json]...\n";
        return 2;
    }
    std::string error;
    if (!hex::BuildTablesFile(argv[1], argv[2], &error, replacements)) {
        std::cerr << "hexpanse-tables: " << error << "\n";
        return 1;
    }
    return 0;
}
