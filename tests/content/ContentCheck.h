#pragma once
#include <string>
#include <vector>

namespace hex::test {

// Problems of the loaded content tables that would break the game: texts missing in a language,
// placeholders lost in translation, set-ups the generators or the style palette cannot serve.
std::vector<std::string> CheckContent();

}  // namespace hex::test
