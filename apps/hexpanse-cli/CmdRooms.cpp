#include <chrono>
#include <iostream>
#include <nlohmann/json.hpp>
#include <thread>

#include "Cli.h"
#include "online/net/RoomClient.h"
#include "online/net/RoomsAddress.h"

namespace hex::cli {
namespace {

// Looks at a room service the way the lobby page does: connect, region pings, lobby, room list.
struct Watch : net::IRoomListener {
    bool done = false, failed = false;
    std::string cause;
    std::vector<net::RegionPing> regions;
    std::vector<net::RoomInfo> rooms;
    net::RoomClient* client = nullptr;
    void OnRegionList(const std::vector<net::RegionPing>& r) override { regions = r; }
    void OnConnected() override { client->JoinLobby(); }
    void OnDisconnected(const std::string& c) override {
        failed = true;
        cause = c;
    }
    void OnRoomList(const std::vector<net::RoomInfo>& r) override {
        rooms = r;
        done = true;
    }
};

int RunRooms(Args& args) {
    const auto url = args.Option("--url");
    const std::string region = args.Option("--region").value_or("eu");
    const std::string nick = args.Option("--nick").value_or("hexpanse-cli");
    args.Finish();
    const net::RoomsAddress address = net::RoomsAddress::WithEnvironment({url.value_or(""), region});
    if (!address.Configured()) throw UsageError("--url ws://HOST:PORT/ is required (or HEXPANSE_ROOMS_URL)");
    net::RoomClient client;
    Watch watch;
    watch.client = &client;
    client.SetListener(&watch);
    client.SetNickname(nick);
    client.SetGameVersion("hexpanse-cli");
    client.Connect(address.url, address.region);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!watch.done && !watch.failed && std::chrono::steady_clock::now() < until) {
        client.Dispatch();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    client.SetListener(nullptr);
    if (!watch.done) throw UsageError("no room list from " + address.url + (watch.cause.empty() ? "" : ": " + watch.cause));
    nlohmann::json out;
    out["region"] = address.region;
    out["regions"] = nlohmann::json::array();
    for (const auto& r : watch.regions) out["regions"].push_back({{"code", r.code}, {"ping", r.ping}});
    out["rooms"] = nlohmann::json::array();
    for (const auto& r : watch.rooms) out["rooms"].push_back({{"name", r.name}, {"players", r.players}, {"capacity", r.capacity}});
    std::cout << out.dump() << "\n";
    return 0;
}

const RegisterCommand kRooms("rooms",
                             "  rooms --url ws://HOST:PORT/ [--region R] [--nick N]\n"
                             "      Connects to a room service, pings its regions, joins the lobby and prints the regions\n"
                             "      and the room list as JSON (HEXPANSE_ROOMS_URL stands in for --url).",
                             RunRooms);

}  // namespace
}  // namespace hex::cli
