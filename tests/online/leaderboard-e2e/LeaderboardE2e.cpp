// The leaderboard run's helper, from outside the game:
//   edit IN OUT (--score N | --instr K | --grade G)   a record with one thing changed
//   submit --url U --device ID --board B --value V [--name N] [--record FILE]
//                                                     a player's value (and public record) on a board
//   board --url U --device ID --name B                 the board's top, one line per entry
//   login --url U --device ID                          prints the session token
//   token --url U --token T                            exit 0 when the service still takes it
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "online/net/BackendHttp.h"
#include "records/Recorder.h"

namespace hex {
namespace {

using nlohmann::json;

// Command-line helper that edits a record file or talks to the leaderboard service as a given
// device. The arguments are split into plain words and named options, where an option not given
// reads as an empty string, and main picks the command. The network commands send blocking
// requests through Call, which polls the client until its callback has run or the wait is up, and
// all but the token check log in first. Results go to standard output, failures to standard error
// with exit code 1.
struct Args {
    std::vector<std::string> plain;
    std::map<std::string, std::string> named;
    std::string operator[](const std::string& k) const {
        auto it = named.find(k);
        return it != named.end() ? it->second : std::string();
    }
};

Args Parse(int argc, char** argv) {
    Args a;
    // Starts after the program and the command. An option takes the next argument whatever it
    // looks like, so "--score -5" works, while an option at the very end has no value and lands
    // among the plain words.
    for (int i = 2; i < argc; ++i) {
        const std::string s = argv[i];
        if (s.rfind("--", 0) == 0 && i + 1 < argc) a.named[s] = argv[++i];
        else a.plain.push_back(s);
    }
    return a;
}

int Fail(const std::string& why) {
    std::cerr << "leaderboard-e2e: " << why << "\n";
    return 1;
}

// One request, waited for (10 s at most).
net::HttpResult Call(net::BackendHttp& http, const std::string& path, const json& body, const std::string& token) {
    // Returned as it is when no answer comes in time, so callers look at the status before using
    // the body.
    net::HttpResult out;
    bool done = false;
    http.Post(path, body.dump(), token, [&](const net::HttpResult& r) {
        out = r;
        done = true;
    });
    for (int k = 0; k < 1100 && !done; ++k) {
        http.Poll();
        // Looked at again after the poll, so an answer that has just arrived is returned without
        // another sleep.
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return out;
}

std::string Login(net::BackendHttp& http, const std::string& device) {
    const auto r = Call(http, "/v1/login", {{"titleId", "hexpanse"}, {"customId", device}, {"createAccount", true}}, "");
    // Parsing without exceptions turns a bad body into a value that is not an object, so it ends
    // as an empty token like any other failed login.
    const json j = json::parse(r.body, nullptr, false);
    return r.status == 200 && j.is_object() ? j.value("sessionToken", "") : "";
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    // Line ends at the end are dropped below, because edit writes one after the record and the
    // text is handed on to the decoder or the service. A file that cannot be opened reads as
    // empty.
    std::string s = ss.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

int Edit(const Args& a) {
    if (a.plain.size() != 2) return Fail("edit IN OUT (--score N | --instr K | --grade G)");
    std::string why;
    std::optional<Record> record = Recorder::DecodeRecord(ReadFile(a.plain[0]), &why);
    if (!record) return Fail("the record does not decode: " + why);
    // Only one change is made: a score wins over an instruction, and that over a grade.
    if (!a["--score"].empty()) {
        record->Score = std::stoi(a["--score"]);
    } else if (!a["--instr"].empty()) {
        // The K-th expand aims one tile further along: the same record, one instruction changed.
        int k = std::stoi(a["--instr"]);
        bool changed = false;
        for (Instr& in : record->Instrs)
            if (in.Code() == Instr::CODE_EXPAND && k-- == 0) {
                in.SetParam1(static_cast<std::uint16_t>(in.Param1() + 1));
                changed = true;
                break;
            }
        // Returns before the output is opened, so no file is written for a K that is too large.
        if (!changed) return Fail("the record has too few expand instructions");
    } else if (!a["--grade"].empty()) {
        record->TheMapInfo.GameGrade = std::stoi(a["--grade"]);
    } else {
        return Fail("edit needs --score, --instr or --grade");
    }
    std::ofstream(a.plain[1], std::ios::binary) << Recorder::EncodeRecord(*record) << "\n";
    return 0;
}

int Submit(const Args& a) {
    net::BackendHttp http(a["--url"]);
    const std::string token = Login(http, a["--device"]);
    if (token.empty()) return Fail("cannot log in");
    // Name, value and record go out in this order, and a refusal ends the run. What was accepted
    // before it stays with the service.
    if (!a["--name"].empty() &&
        Call(http, "/v1/display-name/update", {{"displayName", a["--name"]}}, token).status != 200)
        return Fail("the name was refused");
    const std::string board = a["--board"];
    const int value = std::stoi(a["--value"]);
    auto r = Call(http, "/v1/statistics/update", {{"statistics", {{{"name", board}, {"value", value}}}}}, token);
    if (r.status != 200) return Fail("statistics/update: " + std::to_string(r.status) + " " + r.body);
    if (!a["--record"].empty()) {
        r = Call(http, "/v1/user-data/update",
                 {{"data", {{board, ReadFile(a["--record"])}}}, {"permission", "public"}}, token);
        if (r.status != 200) return Fail("user-data/update: " + std::to_string(r.status) + " " + r.body);
    }
    // The token is printed so that a later "token" command can be given it.
    std::cout << token << "\n";
    return 0;
}

int Board(const Args& a) {
    net::BackendHttp http(a["--url"]);
    const std::string token = Login(http, a["--device"]);
    if (token.empty()) return Fail("cannot log in");
    const auto r = Call(http, "/v1/leaderboard/top", {{"name", a["--name"]}, {"count", 100}}, token);
    const json j = json::parse(r.body, nullptr, false);
    if (r.status != 200 || !j.is_object() || !j["entries"].is_array()) return Fail("leaderboard/top: " + r.body);
    // Missing fields get defaults, so the columns stay in place. The name comes last, where blanks
    // in it cannot shift the others.
    for (const json& e : j["entries"])
        std::cout << e.value("position", -1) << " " << e.value("playerId", "") << " " << e.value("value", 0) << " "
                  << (e.value("verified", false) ? "verified" : "unverified") << " " << e.value("displayName", "")
                  << "\n";
    return 0;
}

}  // namespace
}  // namespace hex

int main(int argc, char** argv) {
    using namespace hex;
    // Without arguments the command is empty, matches nothing and ends at the usage message.
    const std::string command = argc >= 2 ? argv[1] : "";
    const Args a = Parse(argc, argv);
    try {
        if (command == "edit") return Edit(a);
        if (command == "submit") return Submit(a);
        if (command == "board") return Board(a);
        if (command == "login") {
            net::BackendHttp http(a["--url"]);
            const std::string token = Login(http, a["--device"]);
            if (token.empty()) return Fail("cannot log in");
            std::cout << token << "\n";
            return 0;
        }
        if (command == "token") {
            net::BackendHttp http(a["--url"]);
            // An ordinary read with the given token serves as the test; only the status counts,
            // not the values.
            const auto r = Call(http, "/v1/statistics/get", {{"names", {"LADDER1001"}}}, a["--token"]);
            return r.status == 200 ? 0 : Fail("the token is refused: " + std::to_string(r.status));
        }
    } catch (const std::exception& e) {
        // Numbers that std::stoi cannot read or hold end here as a message and exit code 1.
        return Fail(e.what());
    }
    return Fail("edit | submit | board | login | token (see the source's head)");
}
