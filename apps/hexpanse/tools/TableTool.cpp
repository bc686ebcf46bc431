// Build-time tool: compiles the content table sheets into the table file.
//   hexpanse-tables SOURCE OUT    (SOURCE: a folder of *.json sheets, or one JSON file)
// hexpanse-cli's "tables build" does the same; this one links only the content tables, so a
// change to the rules does not make the table file again.
#include <iostream>
#include <string>

#include "content/TableFile.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: hexpanse-tables SOURCE OUT\n";
        return 2;
    }
    std::string error;
    if (!hex::BuildTablesFile(argv[1], argv[2], &error)) {
        std::cerr << "hexpanse-tables: " << error << "\n";
        return 1;
    }
    return 0;
}
