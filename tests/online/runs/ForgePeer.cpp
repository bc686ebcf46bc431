// A member of a room that is no copy of the game: it joins by name, never asks for a slot, and
// keeps sending what a copy must refuse, forged moves, messages only the master may send, short
// and garbled payloads, codes nobody reads, and at the end a frame that is no message at all.
//   online-forge-peer URL ROOM SECONDS (sends until SECONDS after the room is locked for its battle)
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "battle/Instr.h"
#include "online/net/Protocol.h"
#include "online/net/RoomClient.h"

namespace {

struct Watch : hex::net::IRoomListener {
    bool connected = false, inRoom = false, gone = false, locked = false;
    void OnRoomLocked() override { locked = true; }
    void OnConnected() override { connected = true; }
    void OnDisconnected(const std::string&) override { gone = true; }
    void OnJoinedRoom() override { inRoom = true; }
    void OnJoinFailed(const std::string&, const std::string&) override { gone = true; }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace hex;
    using Clock = std::chrono::steady_clock;
    if (argc != 4) {
        std::fprintf(stderr, "usage: online-forge-peer URL ROOM SECONDS\n");
        return 2;
    }
    const std::string url = argv[1], room = argv[2];
    const double seconds = std::strtod(argv[3], nullptr);
    net::RoomClient client;
    Watch watch;
    client.SetListener(&watch);
    client.SetNickname("forger");
    client.SetGameVersion("forger");
    client.Connect(url, "");
    auto pump = [&](double until) {
        const auto end = Clock::now() + std::chrono::duration<double>(until);
        while (Clock::now() < end && !watch.gone) {
            if (client.Dispatch() == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    };
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (!watch.connected && !watch.gone && Clock::now() < deadline) pump(0.01);
    if (!watch.connected) return 1;
    client.JoinRoom(room);
    while (!watch.inRoom && !watch.gone && Clock::now() < deadline) pump(0.01);
    if (!watch.inRoom) return 1;
    std::printf("forge: in room\n");
    std::fflush(stdout);

    // Before the start too (slot messages), then SECONDS into the battle.
    Clock::time_point stop = Clock::now() + std::chrono::seconds(60);
    bool counting = false;
    int sent = 0;
    for (std::uint16_t k = 0; Clock::now() < stop && !watch.gone; ++k) {
        if (watch.locked && !counting) {
            counting = true;
            stop = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
        }
        const auto others = net::Target::Others;
        // Moves for seats that are not the sender's: every copy drops them.
        for (std::uint8_t seat = 1; seat <= 4; ++seat) {
            client.Raise(Protocol::INSTR, others, Protocol::Instr(Instr(Instr::CODE_EXPAND_END, seat, 0, 0)));
            client.Raise(Protocol::INSTR, others, Protocol::Instr(Instr(Instr::CODE_SURRENDER, seat, 0, 0)));
        }
        // Short and overlong payloads.
        client.Raise(Protocol::INSTR, others, Bytes{3, 1, 0});
        client.Raise(Protocol::PLAYER_INFO, others, Bytes{0xff, 0xff, 0xff});
        client.Raise(Protocol::PLAYER_MODIFY, net::Target::Master, Bytes{1, 6, 0x80, 0x80, 0x80});
        client.Raise(Protocol::PLAYER_APPLY, net::Target::Master, Protocol::PlayerApply("somebody", "x"));
        // What only the master sends.
        client.Raise(Protocol::BATTLE_INIT, others, Protocol::BattleInit());
        client.Raise(Protocol::PLAYER_LIST, others, Bytes{4, 0, 0, 0, 0, 6, 6, 'f', 'o', 'r', 'g', 'e', 'r'});
        // Codes nobody reads.
        for (const std::uint8_t code : {5, 9, 12, 199})
            client.Raise(code, others, Bytes{static_cast<std::uint8_t>(k), static_cast<std::uint8_t>(k >> 8)});
        sent += 18;
        pump(0.7);  // under the service's rate limit
    }
    // Last, a frame that is no message: the server may well close this connection for it.
    client.SendFrame(Bytes{0xde, 0xad, 0xbe, 0xef, 0x00, 0x01});
    pump(0.3);
    std::printf("forge: sent %d events\n", sent);
    return 0;
}
