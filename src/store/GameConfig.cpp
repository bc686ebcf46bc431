/*
 * Turns a JSON text into a GameConfig and holds the one in use for this run. Load reads the file
 * under a size cap and passes its text to Parse, which starts from a default GameConfig and lets a
 * table of field readers overwrite only the values that pass their checks. Problems go to the log
 * and, if given, the caller's list, and do not stop the rest from being read. Loading does not
 * change the current configuration; that takes a call to Install.
 */
#include "store/GameConfig.h"

#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "store/BoundedFile.h"
#include "store/Executable.h"

namespace hex {
namespace {

using nlohmann::json;

// Makes the field readers and collects their warnings. The readers capture this object and their
// target by reference, so they must not outlive either.
class Reader {
public:
    explicit Reader(std::vector<std::string>* warnings) : _warnings(warnings) {}

    void Warn(const std::string& message) {
        Log::Warning("Configuration: " + message);
        if (_warnings) _warnings->push_back(message);
    }

    // Reads one section: every key must be one of `fields`; each reader checks its value.
    using Field = std::function<void(const std::string& where, const json& value)>;
    void Section(const json& root, const std::string& name, const std::map<std::string, Field>& fields) {
        auto it = root.find(name);
        // A section left out is normal and gives no warning.
        if (it == root.end()) return;
        if (!it->is_object()) {
            Warn("\"" + name + "\" is not an object; its defaults are used");
            return;
        }
        for (auto f = it->begin(); f != it->end(); ++f) {
            const std::string where = name + "." + f.key();
            auto field = fields.find(f.key());
            if (field == fields.end()) Warn("unknown key \"" + where + "\" is ignored");
            else field->second(where, f.value());
        }
    }

    Field Bool(bool& out) {
        return [this, &out](const std::string& where, const json& v) {
            // `out` is untouched until a value passes, so the warning can print it as the default.
            if (v.is_boolean()) out = v.get<bool>();
            else Warn("\"" + where + "\" must be true or false; the default " + (out ? "true" : "false") + " is used");
        };
    }
    Field Int(int& out, int min, int max) {
        return [this, &out, min, max](const std::string& where, const json& v) {
            // 90.0 is refused because JSON stores it as a float. The range is checked as long long
            // before narrowing, so a large number cannot wrap into a valid int.
            if (v.is_number_integer() && v.get<long long>() >= min && v.get<long long>() <= max) {
                out = static_cast<int>(v.get<long long>());
                return;
            }
            Warn("\"" + where + "\" must be a whole number from " + std::to_string(min) + " to " +
                 std::to_string(max) + "; the default " + std::to_string(out) + " is used");
        };
    }
    Field Text(std::string& out) {
        return [this, &out](const std::string& where, const json& v) {
            if (v.is_string()) out = v.get<std::string>();
            else Warn("\"" + where + "\" must be a text; the default \"" + out + "\" is used");
        };
    }
    // A service address: empty (no service) or http(s)/ws(s) with a host.
    Field Url(std::string& out) {
        return [this, &out](const std::string& where, const json& v) {
            if (v.is_string()) {
                const std::string s = v.get<std::string>();
                bool ok = s.empty();
                for (const char* scheme : {"http://", "https://", "ws://", "wss://"}) {
                    const std::string p = scheme;
                    if (s.size() > p.size() && s.compare(0, p.size(), p) == 0) ok = true;
                }
                if (ok && s.find_first_of(" \t\r\n") == std::string::npos) {
                    out = s;
                    return;
                }
            }
            Warn("\"" + where + "\" must be an http(s) or ws(s) address; the default \"" + out + "\" is used");
        };
    }

private:
    std::vector<std::string>* _warnings;
};

// Built on first use, so the defaults are there even if nothing was installed.
GameConfig& Installed() {
    static GameConfig config;
    return config;
}

}  // namespace

GameConfig GameConfig::Parse(const std::string& text, std::vector<std::string>* warnings) {
    GameConfig config;
    Reader r(warnings);
    // The false argument makes bad JSON come back as a discarded value instead of an exception.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        r.Warn("the file is not JSON; the defaults are used");
        return config;
    }
    if (!root.is_object()) {
        r.Warn("the file is not a JSON object; the defaults are used");
        return config;
    }
    AdvertsConfig& a = config.Adverts;
    BackendConfig& b = config.Backend;
    // The keys and ranges accepted from the file. A new setting needs an entry here, or its key is
    // reported as unknown and ignored.
    const std::map<std::string, std::map<std::string, Reader::Field>> sections{
        {"adverts",
         {{"enabled", r.Bool(a.Enabled)},
          {"testMode", r.Bool(a.TestMode)},
          {"cooldownSeconds", r.Int(a.CooldownSeconds, 0, 86400)},
          {"dailyLimit", r.Int(a.DailyLimit, 0, 1000)},
          {"countdownSeconds", r.Int(a.CountdownSeconds, 1, 600)}}},
        {"rooms", {{"url", r.Url(config.Rooms.Url)}, {"region", r.Text(config.Rooms.Region)}}},
        {"backend",
         {{"url", r.Url(b.Url)}, {"titleId", r.Text(b.TitleId)}, {"platformLeaderboard", r.Text(b.PlatformLeaderboard)}}},
    };
    // Section only looks up names it knows, so unknown sections have to be found in a separate
    // pass.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (sections.count(it.key()) == 0) r.Warn("unknown section \"" + it.key() + "\" is ignored");
    for (const auto& [name, fields] : sections) r.Section(root, name, fields);
    return config;
}

GameConfig GameConfig::Load(const std::filesystem::path& file, std::vector<std::string>* warnings) {
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        Log::Info("Configuration: no " + file.string() + "; the defaults are used");
        return {};
    }
    std::string why;
    const std::optional<std::string> text = BoundedFile::Read(file, BoundedFile::MAX_TEXT_BYTES, &why);
    // The reason already names the file, so it is logged and listed as it stands.
    if (!text) {
        const std::string message = why + "; the defaults are used";
        Log::Warning("Configuration: " + message);
        if (warnings) warnings->push_back(message);
        return {};
    }
    Log::Info("Configuration: " + file.string());
    return Parse(*text, warnings);
}

std::filesystem::path GameConfig::DefaultFile() { return ShippedPath(FILE_NAME); }

const GameConfig& GameConfig::Current() { return Installed(); }

// Overwrites the shared object in place, so references obtained earlier from Current see the new
// values.
void GameConfig::Install(const GameConfig& config) { Installed() = config; }

}  // namespace hex
