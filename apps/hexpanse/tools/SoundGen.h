#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace hex::soundgen {

// A sound recipe: lines of "tone key=value ..." and "noise key=value ...", plus "echo" and
// "rate". Rendered to 16-bit mono samples.
struct Result {
    int Rate = 44100;
    std::vector<std::int16_t> Samples;
};
bool Render(const std::string& recipe, Result& out, std::string* error);
bool WriteWav(const std::string& file, const Result& sound);

}  // namespace hex::soundgen
