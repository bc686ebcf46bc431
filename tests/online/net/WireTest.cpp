// The room service's frames and the game's payloads: what is written reads back the same, and
// what is damaged is refused whole.
#include <gtest/gtest.h>

#include "online/net/Protocol.h"
#include "online/net/RoomWire.h"
#include "online/net/RoomsAddress.h"
#include "online/net/Utf8.h"

namespace hex::test {
namespace {

using namespace net::msg;
using net::Message;

// Each sample goes through Encode and Decode and must compare equal, with its kind as the first
// byte. The samples lean on edges: negative numbers, the largest 32-bit value, non-ASCII and empty
// texts, empty bodies, and a payload longer than 255 bytes.
TEST(RoomWire, EveryMessageReadsBackTheSame) {
    const net::Properties props{{"v", net::PropertyValue::Of(std::string("0.1.0"))},
                                {"ms", net::PropertyValue::Of(std::int32_t{-123456})},
                                {"f", net::PropertyValue::Of(true)}};
    const Message all[] = {
        Hello{net::WIRE_VERSION, "0.1.0", "eu", "名字"},
        Ping{0xFFFFFFFFu, "asia"},
        JoinLobby{},
        CreateRoom{"[1001]房间", 12, props},
        JoinRoom{"room"},
        LeaveRoom{},
        LockRoom{},
        Kick{-7},
        Raise{199, net::Target::Master, Bytes(300, 0xAB)},
        Welcome{"eu", {"eu", "us"}},
        Pong{5, ""},
        LobbyJoined{},
        RoomList{false, {{"a", 1, 4}, {"b", 0, 0}}},
        RoomJoined{"room", 4, true, props, {{1, "x"}, {3, "y"}}, 3, 1},
        MemberJoined{{2, "z"}},
        MemberLeft{{2, "z"}},
        MasterChanged{3},
        RoomLocked{},
        RoomLeft{"Kicked"},
        Event{11, 2, {11, 1, 0, 0, 5, 0}},
        Error{"RoomFull", "the room 'x' is full"},
        Redirect{"ws://elsewhere:1/"},
        Rejoin{"room", "token", "0123abcd"},
        RejoinKey{"0123abcd", 60},
        MemberAway{{2, "z"}, 60},
        MemberBack{{2, "z"}},
        Rejoined{RoomJoined{"room", 4, true, props, {{1, "x"}, {3, "y"}}, 3, 1},
                 {{1, 42}},
                 {{1, net::LogEntry::MASTER, {1, "x"}, {}}, {2, 11, {3, "y"}, {11, 3, 0, 0, 0, 0}}}},
    };
    for (const Message& m : all) {
        const Bytes bytes = net::Encode(m);
        EXPECT_EQ(bytes[0], static_cast<std::uint8_t>(net::KindOf(m)));
        // Decode's reason is kept only to explain a failed assertion.
        std::string why;
        auto back = net::Decode(bytes, &why);
        ASSERT_TRUE(back) << net::KindName(net::KindOf(m)) << ": " << why;
        EXPECT_EQ(*back, m) << net::KindName(net::KindOf(m));
    }
    // Little-endian fields, texts as a 7-bit count and the bytes.
    EXPECT_EQ(net::Encode(Kick{0x01020304}), (Bytes{8, 4, 3, 2, 1}));
    // Kind 5, then the count 2, then the text itself; a count below 128 fits in one byte.
    EXPECT_EQ(net::Encode(JoinRoom{"ab"}), (Bytes{5, 2, 'a', 'b'}));
}

TEST(RoomWire, DamagedFramesAreRefusedWhole) {
    // Each frame breaks one rule. {8, 1, 2} gives a Kick two of its four bytes, {5, 9, 'a'}
    // promises nine characters and brings one, and five bytes of 0xFF keep asking for another
    // count byte. The last two claim 65535 rooms and 4294967295 log entries with nothing behind
    // the count.
    struct Case {
        const char* what;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown kind", {0xEE}},
        {"short", {8, 1, 2}},
        {"trailing", {6, 0}},
        {"text past the end", {5, 9, 'a'}},
        {"count never ends", {5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01}},
        {"bad target", {9, 1, 2, 0}},
        {"bad property type", {4, 1, 'r', 2, 1, 1, 'k', 9, 0}},
        {"room list count beyond the frame", {67, 1, 0xFF, 0xFF}},
        {"log count beyond the frame", {80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& k : cases) EXPECT_FALSE(net::Decode(k.bytes)) << k.what;
}

TEST(RoomWire, AddressesAndNames) {
    net::WsEndpoint e;
    ASSERT_TRUE(net::ParseWsUrl("ws://127.0.0.1:7350/rooms", e));
    EXPECT_EQ(e.host, "127.0.0.1");
    EXPECT_EQ(e.port, "7350");
    EXPECT_EQ(e.path, "/rooms");
    // The brackets only shield the colons of an IPv6 address and are not part of the host; a
    // missing path becomes "/".
    ASSERT_TRUE(net::ParseWsUrl("ws://[::1]:80", e));
    EXPECT_EQ(e.host, "::1");
    EXPECT_EQ(e.path, "/");
    // Refused in turn: an empty text, another scheme, no host, no host before a port, a port above
    // 65535, a port with a letter, and wss.
    for (const char* bad : {"", "http://x/", "ws://", "ws://:80/", "ws://h:99999/", "ws://h:8a/", "wss://h/"})
        EXPECT_FALSE(net::ParseWsUrl(bad, e)) << bad;

    // The limits count characters, not bytes: these two characters take six bytes and still fit a
    // maximum of 2.
    EXPECT_TRUE(net::Utf8NameOk("名字", 1, 2));
    EXPECT_FALSE(net::Utf8NameOk("名字x", 1, 2));
    EXPECT_FALSE(net::Utf8NameOk("", 1, 16));
    EXPECT_FALSE(net::Utf8NameOk("a\nb", 1, 16));
    // The literal is split because "b" is a hex digit and would otherwise be taken into the \x85
    // escape.
    EXPECT_FALSE(net::Utf8NameOk("a\xC2\x85" "b", 1, 16));  // NEL, a C1 control
    // In turn: an overlong form of "/", the surrogate U+D800, U+110000 just past the last code
    // point, a sequence cut short, and a byte that UTF-8 never uses.
    for (const char* bad : {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE2\x82", "\xFF"})
        EXPECT_FALSE(net::Utf8Valid(bad)) << bad;
    // Two characters from the end are four bytes here; a cut by bytes would leave only the last
    // letter.
    EXPECT_EQ(net::Utf8Tail("αβγ", 2), "βγ");
}

TEST(Protocol, PayloadsHaveTheirWireForm) {
    Multiplayer p(2, 1003);
    p.State = MultiplayerState::Human;
    p.Token = "tk";
    p.Seat = 5;
    p.Name = "N";
    // Texts carry their count in front, "tk" as 2, 't', 'k'. The style 1003 is 0x03EB and takes
    // four little-endian bytes: EB 03 00 00.
    EXPECT_EQ(Protocol::PlayerInfo(p), (Bytes{2, 6, 2, 't', 'k', 5, 0xEB, 0x03, 0, 0, 1, 'N'}));
    EXPECT_EQ(Protocol::PlayerModify(p), Protocol::PlayerInfo(p));
    EXPECT_EQ(Protocol::PlayerApply("", "ab"), (Bytes{0, 2, 'a', 'b'}));
    EXPECT_EQ(Protocol::BattleInit(), (Bytes{0, 0, 0, 0}));
    EXPECT_EQ(Protocol::Instr(Instr(11, 3, 0x0102, 0xFFFF)), (Bytes{11, 3, 2, 1, 0xFF, 0xFF}));
    const auto list = Protocol::PlayerList({std::make_shared<Multiplayer>(p), std::make_shared<Multiplayer>(0, 7)});
    // The list opens with its number of slots as four little-endian bytes.
    EXPECT_EQ(std::vector<std::uint8_t>(list.begin(), list.begin() + 4), (Bytes{2, 0, 0, 0}));

    auto slots = Protocol::ReadPlayerList(list, 2);
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->size(), 2u);
    EXPECT_EQ((*slots)[0].token, "tk");
    EXPECT_EQ((*slots)[0].style, 1003);
    EXPECT_EQ((*slots)[1].state, 0);
    EXPECT_FALSE(Protocol::ReadPlayerList(list, 1));  // more slots than the room has
    auto instr = Protocol::ReadInstr(Protocol::Instr(Instr(13, 2, 40, 3)));
    ASSERT_TRUE(instr);
    EXPECT_EQ(*instr, Instr(13, 2, 40, 3));
    EXPECT_TRUE(Protocol::ReadBattleInit(Protocol::BattleInit()));

    std::string why;
    // The token promises two bytes and the payload ends after one. The reader must fail and also
    // name the kind of damage, which the next line looks for.
    EXPECT_FALSE(Protocol::ReadSlot(Bytes{2, 6, 2, 't'}, &why));
    EXPECT_NE(why.find("short"), std::string::npos);
    // An instruction is exactly six bytes; the seventh makes it invalid.
    EXPECT_FALSE(Protocol::ReadInstr(Bytes{11, 3, 2, 1, 0, 0, 0}, &why));
    EXPECT_NE(why.find("trailing"), std::string::npos);
    // Pins the limit of the first text from both sides: 81 bytes are refused, 80 accepted.
    EXPECT_FALSE(Protocol::ReadPlayerApply(Protocol::PlayerApply(std::string(81, 'x'), "n")));
    EXPECT_TRUE(Protocol::ReadPlayerApply(Protocol::PlayerApply(std::string(80, 'x'), "n")));
    // 0xC3 opens a two-byte character, but "(" cannot continue it, so the text is not valid UTF-8.
    EXPECT_FALSE(Protocol::ReadPlayerApply(Protocol::PlayerApply("\xC3(", "n")));

    EXPECT_EQ(AutomatorOf(MultiplayerState::Easy), 255);
    EXPECT_EQ(AutomatorOf(MultiplayerState::Crazy), 3);
    EXPECT_EQ(AutomatorOf(MultiplayerState::Human), 0);
    // The raw value 7 gives the same 255 as Easy, so the result alone does not tell the two apart.
    EXPECT_EQ(AutomatorOf(static_cast<MultiplayerState>(7)), 255);
    Multiplayer r = p;
    // Restoring empties the slot's occupant, meaning state, token and name, but keeps the seat and
    // the style. It works on a copy, so p keeps its values.
    r.Restore();
    EXPECT_EQ(r.State, MultiplayerState::Open);
    EXPECT_TRUE(r.Token.empty() && r.Name.empty());
    EXPECT_EQ(r.Seat, 5);
    EXPECT_EQ(r.Style, 1003);
}

}  // namespace
}  // namespace hex::test
