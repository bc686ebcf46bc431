// Build-time tool: compiles the campaign's gate sources into the gate sheet.
//   hexpanse-gates GATES TABLES OUT   (GATES: content/gates, TABLES: content/tables)
// hexpanse-cli's "gates build" does the same; this one links only the content tables and the
// map's own forms, so a change to the rest of the rules does not make the sheet again.
#include <iostream>
#include <string>

#include "battle/GateSheetFile.h"

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: hexpanse-gates GATES TABLES OUT\n";
        return 2;
    }
    std::string error;
    if (!hex::GateSources::BuildSheetFile(argv[1], argv[2], argv[3], &error)) {
        std::cerr << "hexpanse-gates: " << error << "\n";
        return 1;
    }
    return 0;
}
