#pragma once
#include "engine/Ui.h"

namespace hex {

// The picture of a help page: a small board of the game's own tiles, styles, buildings and
// numbers that shows what the page explains (page 1 to 7, in the help table's order). It
// replaces whatever `box` showed; pages without a picture leave the box empty.
void BuildHelpPicture(UiNode* box, int page);

}  // namespace hex
