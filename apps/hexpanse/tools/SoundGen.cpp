/*
 * Turns a text recipe into 16-bit mono samples and stores them as a WAV file. Render first reads
 * the whole recipe into a list of voices and the echo settings, then sizes one buffer and adds
 * every voice into it. Echo, peak limit and conversion to integers work on the finished mix, in
 * that order. The Result carries the rate and samples from a successful Render to WriteWav.
 */
#include "SoundGen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

namespace hex::soundgen {
namespace {

constexpr double PI = 3.14159265358979323846;

// Times are in seconds and pitches in hertz. Zero switches off Decay, Vibrato, Lfo and Cutoff.
// Render overwrites every number with its own default when a key is absent, so a default changed
// here must be changed there too; only Wave keeps the value given here.
struct Voice {
    std::string Kind = "tone";
    double At = 0, Dur = 0.1, Freq = 440, To = 0, Vol = 0.5;
    double Attack = 0.005, Decay = 0, Release = 0.02;
    double Vibrato = 0, VibDepth = 0, Lfo = 0, Cutoff = 0, Duty = 0.5;
    std::string Wave = "sine";
};

double Osc(const std::string& wave, double phase, double duty) {
    // Phase counts cycles, so its fraction is the place within one: 2.25 gives 0.25.
    const double p = phase - std::floor(phase);
    if (wave == "square") return p < duty ? 0.8 : -0.8;
    // Starts at 1, falls to -1 in the middle of the cycle and rises again.
    if (wave == "triangle") return 4 * std::fabs(p - 0.5) - 1;
    if (wave == "saw") return 2 * p - 1;
    // The three weights add up to 1, which keeps the sum within -1 to 1. A wave name that matches
    // nothing falls through to the plain sine.
    if (wave == "bell") return std::sin(2 * PI * p) * 0.7 + std::sin(2 * PI * p * 2.76) * 0.2 + std::sin(2 * PI * p * 5.4) * 0.1;
    return std::sin(2 * PI * p);
}

}  // namespace

// On false, error (which may be null) names the line, and out.Rate may already have changed.
// Without a rate line the rate passed in through out is used.
bool Render(const std::string& recipe, Result& out, std::string* error) {
    std::vector<Voice> voices;
    double echoDelay = 0, echoFeedback = 0;
    std::istringstream lines(recipe);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (auto h = line.find('#'); h != std::string::npos) line.erase(h);
        std::istringstream in(line);
        std::string kind;
        // Blank and comment lines are skipped after being counted, so the numbers in errors match
        // the recipe file.
        if (!(in >> kind)) continue;
        std::map<std::string, std::string> kv;
        std::string tok;
        while (in >> tok) {
            const auto eq = tok.find('=');
            if (eq == std::string::npos) {
                if (error) *error = "line " + std::to_string(number) + ": expected key=value, got " + tok;
                return false;
            }
            kv[tok.substr(0, eq)] = tok.substr(eq + 1);
        }
        auto num = [&](const char* k, double def) {
            auto it = kv.find(k);
            // stod throws on text that is not a number or is out of range; the catch below turns
            // that into an error with the line number.
            return it == kv.end() ? def : std::stod(it->second);
        };
        try {
            if (kind == "rate") {
                out.Rate = static_cast<int>(num("hz", 44100));
            } else if (kind == "echo") {
                echoDelay = num("delay", 0.1);
                // Kept below 1 so that each repeat is quieter than the one before and the echo
                // dies away.
                echoFeedback = std::clamp(num("feedback", 0.3), 0.0, 0.9);
            } else if (kind == "tone" || kind == "noise") {
                Voice v;
                v.Kind = kind;
                v.At = num("at", 0);
                // The floor keeps the division by Dur below from being one by zero.
                v.Dur = std::max(0.001, num("dur", 0.1));
                v.Freq = num("freq", 440);
                // Defaults to the voice's own pitch, which makes the glide ratio 1: no glide.
                v.To = num("to", v.Freq);
                v.Vol = num("vol", 0.5);
                v.Attack = num("attack", 0.005);
                v.Decay = num("decay", 0);
                v.Release = num("release", 0.02);
                v.Vibrato = num("vibrato", 0);
                v.VibDepth = num("vibdepth", 0);
                v.Lfo = num("lfo", 0);
                v.Cutoff = num("cutoff", 0);
                v.Duty = num("duty", 0.5);
                if (kv.count("wave")) v.Wave = kv["wave"];
                voices.push_back(v);
            } else {
                if (error) *error = "line " + std::to_string(number) + ": unknown " + kind;
                return false;
            }
        } catch (const std::exception&) {
            if (error) *error = "line " + std::to_string(number) + ": bad number";
            return false;
        }
    }
    double end = 0;
    for (auto& v : voices) end = std::max(end, v.At + v.Dur);
    // Room for four repeats; with the default feedback of 0.3 the fourth is down to 0.0081 of the
    // sound.
    if (echoDelay > 0) end += echoDelay * 4;
    const int rate = std::clamp(out.Rate, 8000, 96000);
    std::vector<double> mix(static_cast<std::size_t>(end * rate) + 1, 0.0);
    // A fixed seed gives the same noise on every build. The noise voices share the generator in
    // recipe order, so adding one changes those after it.
    std::mt19937 rng(12345);
    std::uniform_real_distribution<double> white(-1, 1);
    for (auto& v : voices) {
        const auto start = static_cast<std::size_t>(v.At * rate);
        const auto count = static_cast<std::size_t>(v.Dur * rate);
        double phase = 0, low = 0;
        for (std::size_t i = 0; i < count && start + i < mix.size(); ++i) {
            const double t = static_cast<double>(i) / rate;
            const double k = t / v.Dur;
            // exponential glide between the two pitches
            double f = v.Freq * std::pow(v.To / v.Freq, k);
            // VibDepth is in semitones: a depth of 12 swings the pitch between half and double.
            if (v.Vibrato > 0) f *= std::pow(2.0, v.VibDepth * std::sin(2 * PI * v.Vibrato * t) / 12);
            // The phase is summed step by step, so a changing pitch bends the wave without a jump.
            phase += f / rate;
            double s;
            if (v.Kind == "noise") {
                s = white(rng);
                if (v.Cutoff > 0) {
                    // The filter glides by the same ratio as the pitch: freq=400 to=800 moves a
                    // cutoff of 1000 towards 2000.
                    const double cut = v.Cutoff * std::pow(v.To / v.Freq, k);
                    const double a = 1 - std::exp(-2 * PI * cut / rate);
                    low += a * (s - low);
                    // Makes up for the level the low-pass takes away; low itself stays unscaled,
                    // as the next sample builds on it.
                    s = low * 2.5;
                }
            } else {
                s = Osc(v.Wave, phase, v.Duty);
            }
            // With an attack of 0 the test is false from the first sample, so nothing is divided
            // by zero.
            double env = t < v.Attack ? t / v.Attack : 1.0;
            // The exponent stays 0 during the attack, so the decay starts from full level.
            if (v.Decay > 0) env *= std::exp(-(t - std::min(t, v.Attack)) * v.Decay);
            const double left = v.Dur - t;
            if (left < v.Release) env *= left / v.Release;
            // The quarter-turn shift starts the tremolo at its lowest, 0.1, from where it rises to
            // 1.
            if (v.Lfo > 0) env *= 0.55 + 0.45 * std::sin(2 * PI * v.Lfo * t - PI / 2);
            mix[start + i] += s * env * v.Vol;
        }
    }
    if (echoDelay > 0) {
        const auto d = static_cast<std::size_t>(echoDelay * rate);
        // Runs forwards over samples that already hold their echo, so one pass gives all the
        // repeats: 1, 0.3, 0.09.
        for (std::size_t i = d; i < mix.size(); ++i) mix[i] += mix[i - d] * echoFeedback;
    }
    double peak = 0;
    for (double s : mix) peak = std::max(peak, std::fabs(s));
    // Only ever turns the sound down: a peak of 1.8 gives a gain of 0.5, a peak of 0.4 is left
    // alone.
    const double gain = peak > 0.9 ? 0.9 / peak : 1.0;
    // Hands back the limited rate, so the WAV header agrees with the samples.
    out.Rate = rate;
    out.Samples.resize(mix.size());
    for (std::size_t i = 0; i < mix.size(); ++i)
        out.Samples[i] = static_cast<std::int16_t>(std::lround(std::clamp(mix[i] * gain, -1.0, 1.0) * 32767));
    return true;
}

bool WriteWav(const std::string& file, const Result& s) {
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](std::uint32_t v) {
        // Lowest byte first, as WAV wants it, whatever the machine's own byte order.
        for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](std::uint16_t v) {
        out.put(static_cast<char>(v & 0xFF));
        out.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<std::uint32_t>(s.Samples.size() * 2);
    out.write("RIFF", 4);
    // 36 is the header left after this field: 4 bytes for WAVE, 24 for the format block and 8 for
    // the data block's head.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(static_cast<std::uint32_t>(s.Rate));
    // Bytes per second: two for each sample of the single channel.
    u32(static_cast<std::uint32_t>(s.Rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (std::int16_t v : s.Samples) u16(static_cast<std::uint16_t>(v));
    return static_cast<bool>(out);
}

}  // namespace hex::soundgen
