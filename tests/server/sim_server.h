// A simulated central auction server for tests and for running the client
// without the real one. It speaks the server side of the handshake, the room
// list, the LZO1X-compressed bulk transfer and the live records over TCP, and
// can misbehave on demand.
#pragma once

#include "auction/server_message.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <condition_variable>
#include <string>
#include <thread>
#include <vector>

struct SimUser
{
    std::string login, password;
    int32_t token = 0;
};

struct SimRoom
{
    uint16_t number = 0;
    std::string name;
};

struct SimTender
{
    uint16_t room = 0; // room number 0-15
    uint8_t modality = 1;
    int32_t offerer = 0;
    uint8_t year = 126; // year - 1900
    uint16_t number = 0;
    int32_t auctioneer = 0; // user token of the tender's auctioneer
    std::string shortName;
    uint8_t namesPublished = 0, classification = 1, defence = 1;
};

struct SimLot
{
    int tender = 0; // index into SimScenario::tenders
    uint16_t lot = 0, item = 0;
    double quantity = 1, opening = 0;
    uint16_t state = 9;
    uint8_t icms = 0, cluster = 0, totals = 0;
    double icms1 = 0, icms2 = 0;
};

struct SimBidUser
{
    int32_t token = 0;
    uint8_t flag = 0;
};

struct SimBid
{
    int tender = 0;
    uint16_t lot = 0, item = 0;
    double value = 0;
    int32_t low = 0, high = 0;
    std::string code; // participant code, up to 6 characters
    double pct1 = 0, pct2 = 0;
    uint16_t order = 0;
    std::vector<SimBidUser> users;
};

struct SimClient
{
    std::string name;
    int32_t low = 0, high = 0, extra = 0;
};

// Things the server can do wrong on purpose.
enum class SimFault
{
    None,
    ShortGreeting,    // 203 bytes of greeting, then silence
    SilentGreeting,   // no greeting at all
    ShortReply,       // 59 bytes of login reply, then silence
    OtherVersion,     // greeting requires another program version
    OtherVersionLive, // the live 310 after the load names another program version
    NewSessionId,     // greeting carries a session id other than the scenario's + the login count
    DropAfterHello,   // closes right after the hello
    DropInRoomList,   // closes after the first room-list record
    DropInBulk,       // closes in the middle of the first bulk block
    DropInLive,       // closes after the scripted live events
    BadHeaderType,    // bulk header type other than 9
    AbsurdLength,     // bulk header announces a negative unpacked length
    BadPackedCrc,
    BadUnpackedCrc,
    BadTrailer,
    RoomPhaseEndOnly, // room list ends with 0xFF: no choice, no 420 expected
    NoRooms,          // room list with no room at all
    SequenceGap,      // skips one sequence number after 310
    SplitHandshake,   // greeting and reply in small pieces, with pauses
    DripGreeting,     // the greeting one byte at a time, dripInterval apart
    DripReply,        // the login reply one byte at a time, dripInterval apart
    SilentAfterReply, // accepts the login, then says nothing
    EndlessRoomList,  // a room-list start, then rooms 100, 101, ... without end
    RepeatedRoom,     // the room list names its first room twice
    StallInRoomList,  // a room-list start, a room and half a record, then nothing
    SilentBeforeBulk, // the room choice is read, then nothing
    StallInBulk,      // the bulk header and half a block, then nothing
};

struct SimScenario
{
    std::string address = "127.0.0.2";
    uint16_t port = 5580;
    std::string cipherKey; // 16 characters; otherwise the built-in key
    uint32_t versionHigh = 0, versionLow = 0;
    int32_t sessionId = 1000;
    int32_t serial = 500;   // serial given with reply 250
    uint16_t replyCode = 0; // 0: 250 for a known user, 280 otherwise
    uint8_t replyFlag = 0;
    std::vector<SimUser> users;
    std::vector<SimRoom> rooms;
    std::vector<SimTender> tenders;
    std::vector<SimLot> lots;
    std::vector<SimBid> bids;
    std::vector<SimClient> clients;
    std::vector<CServerMessage> liveEvents; // sent after 310 in the live phase
    bool sendVersionEvent = true;           // 310 first in the live phase
    bool answerKeepAlive = true;            // answer 330 with 330
    int32_t extraRecordCount = 0;           // added to the bulk header's record count
    unsigned dripInterval = 1000;           // milliseconds between dripped bytes
    // The bulk records sent instead of those built from the tenders, lots,
    // bids and clients above (shared: a load may be hundreds of MB).
    std::shared_ptr<const std::vector<uint8_t>> bulkRecords;
    SimFault fault = SimFault::None;
};

// "127.N.third.fourth", where N is this checkout's loopback network
// (LEILAO_LOOPBACK_NET, 1-254, set for every test by the build; 0 without
// it). Servers of two checkouts whose tests run at the same moment then never
// bind the same address: the client always talks to port 5580. A program run
// as several CTest tests at once (the build's SPLIT) has its part's number in
// LEILAO_TEST_PART (0-15): the third number moves by 16 a part, so the parts'
// servers never meet either (third is below 16).
std::string LoopbackAddress(int third, int fourth);

// Builds the bulk data (88-byte records) for the tenders of the given rooms.
std::vector<uint8_t> BuildBulkRecords(const SimScenario& s, uint16_t roomMask, int32_t& recordCount);
// The bulk records of one of the scenario's tenders (by index) with these
// lots and bids instead of the scenario's: its tender record, the lots, the
// end of its lots, then the bids. Pieces of them make loads of any shape.
std::vector<uint8_t> BuildTenderRecords(const SimScenario& s, int tender, const std::vector<SimLot>& lots,
                                        const std::vector<SimBid>& bids);

// Reads a scenario file (see scenario.cpp for the format); false with a
// message on the first bad line.
bool LoadScenario(const char* path, SimScenario& s, std::string& error);

class CSimServer
{
public:
    CSimServer();
    ~CSimServer();

    // Listens on the scenario's address and port and serves clients on
    // threads of its own. False when the socket cannot be bound.
    bool Start(const SimScenario& scenario);
    // Closes every socket and joins every thread.
    void Stop();

    // Sends a live record to every client in the live phase, with each
    // client's next sequence number and the server's next serial.
    void Broadcast(CServerMessage event);
    // The same for several records, written with one send per client (a
    // server under load coalesces records the same way).
    void Broadcast(const std::vector<CServerMessage>& events);

    // Commands received from clients, in order (thread-safe copy).
    std::vector<CServerMessage> Commands() const;
    // Waits until a command with this code has arrived (count-th one).
    bool WaitForCommand(uint16_t code, unsigned timeoutMs, size_t count = 1) const;
    // Waits until this many clients are in the live phase.
    bool WaitForLive(size_t clients, unsigned timeoutMs) const;
    // Waits until no client connection is open any more.
    bool WaitForNoClients(unsigned timeoutMs) const;

    int LoginCount() const { return m_logins; }
    int BadLoginCount() const { return m_badLogins; }
    // The last deciphered login (user, password, serial, versions).
    std::string LastLoginUser() const;
    std::string LastLoginPassword() const;
    int32_t LastLoginSerial() const;
    size_t ConnectionCount() const;

    const SimScenario& Scenario() const { return m_scenario; }

private:
    struct Conn;
    void AcceptLoop();
    void Serve(std::shared_ptr<Conn> c);
    bool SendTo(Conn& c, const void* data, size_t n);
    bool SendEvent(Conn& c, CServerMessage m);
    bool SendHandshake(Conn& c, const void* data, size_t n, SimFault drip);
    void OnCommand(Conn& c, const CServerMessage& m);
    void Notify();

    SimScenario m_scenario;
    uintptr_t m_listen = ~uintptr_t(0);
    std::thread m_acceptThread;
    mutable std::mutex m_lock;
    mutable std::condition_variable m_changed;
    std::vector<std::shared_ptr<Conn>> m_conns;
    std::vector<std::thread> m_threads;
    std::vector<CServerMessage> m_commands;
    std::atomic<int> m_logins{0}, m_badLogins{0};
    std::atomic<int32_t> m_serial{0};
    std::string m_lastUser, m_lastPassword;
    int32_t m_lastSerial = 0;
    std::atomic<bool> m_stopping{false};
};
