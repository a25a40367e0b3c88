/*
 * Plays the auction server over TCP from a SimScenario, and misbehaves at a chosen point when the
 * scenario names a fault. Start opens the listening socket and a thread that gives each accepted
 * connection its own thread in Serve, which goes from the hello through login, room list and bulk
 * transfer to the live phase. There, client commands pass through OnCommand and come back as
 * events through Broadcast. m_lock guards the lists of connections, threads and commands, and
 * sendLock one connection's sending; where both are held, m_lock is taken first. Notify wakes the
 * Wait methods.
 */
#include "tests/server/sim_server.h"

#include "auction/cipher.h"
#include "auction/crc16.h"
#include "auction/handshake_records.h"
#include "auction/packed_transfer.h"

#include <lzo/lzo1x.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// State of one client, shared by its Serve thread, the broadcasting threads and Stop. closed
// changes together with closesocket under sendLock, so the handle is closed once and no send
// starts on it afterwards. live admits the connection to broadcasts. skipOnce makes SendEvent
// leave out one sequence number.
struct CSimServer::Conn
{
    SOCKET s = INVALID_SOCKET;
    std::mutex sendLock;
    std::atomic<bool> live{false};
    std::atomic<bool> closed{false};
    uint8_t sequence = 0;
    bool skipOnce = false;
};

namespace {

// Writes v in native byte order at an offset counted from the start of the record. memcpy is used
// because offsets such as 18 or 54 are not aligned for their types. Callers name T explicitly,
// since it fixes how many bytes are written.
template <typename T>
void Put(std::vector<uint8_t>& rec, size_t base, size_t off, T v)
{
    std::memcpy(rec.data() + base + off, &v, sizeof(T));
}

// Text longer than room is cut. Shorter text is followed by the zeros NewRecord put there.
void PutText(std::vector<uint8_t>& rec, size_t base, size_t off, const std::string& text, size_t room)
{
    std::memcpy(rec.data() + base + off, text.data(), std::min(text.size(), room));
}

// Returns an offset and not a pointer, because the next resize may move the buffer.
size_t NewRecord(std::vector<uint8_t>& out, uint8_t type)
{
    const size_t base = out.size();
    out.resize(base + kBulkRecordSize, 0);
    out[base] = type;
    return base;
}

// Loops because TCP may deliver a record in several pieces. False means the peer closed or the
// receive failed, possibly with part of the buffer filled.
bool RecvExact(SOCKET s, void* buffer, size_t n)
{
    char* p = static_cast<char*>(buffer);
    while (n)
    {
        const int got = recv(s, p, int(n), 0);
        if (got <= 0)
            return false;
        p += got;
        n -= size_t(got);
    }
    return true;
}

} // namespace

std::string LoopbackAddress(int third, int fourth)
{
    int net = 0;
    if (const char* value = std::getenv("LEILAO_LOOPBACK_NET"))
    {
        net = std::atoi(value);
        if (net < 1 || net > 254)
            net = 0;
    }
    int part = 0;
    if (const char* value = std::getenv("LEILAO_TEST_PART"))
    {
        part = std::atoi(value);
        if (part < 0 || part > 15)
            part = 0;
    }
    char address[32];
    std::snprintf(address, sizeof(address), "127.%d.%d.%d", net, (third & 0x0F) + 16 * part, fourth & 0xFF);
    return address;
}

// Writes the scenario as fixed-size records, in this order: for each tender in the mask its type 2
// record, its lots (3), one type 12 record and its bids (1), each followed by its users (5); the
// clients (10) come after the last tender. Users carry no bid reference, so they must stay
// directly behind their bid.
std::vector<uint8_t> BuildBulkRecords(const SimScenario& s, uint16_t roomMask, int32_t& recordCount)
{
    std::vector<uint8_t> out;
    for (size_t t = 0; t < s.tenders.size(); ++t)
    {
        const SimTender& td = s.tenders[t];
        // The mask has one bit for each of the rooms 0 to 15, so a higher number cannot be chosen
        // and is left out. Mask 0x0005 selects rooms 0 and 2.
        if (td.room > 15 || !(roomMask & (1u << td.room)))
            continue;
        size_t b = NewRecord(out, 2);
        out[b + 8] = td.modality;
        Put<int32_t>(out, b, 10, td.offerer);
        out[b + 14] = td.year;
        Put<uint16_t>(out, b, 16, td.number);
        Put<int32_t>(out, b, 18, 0x1234);
        Put<int32_t>(out, b, 22, td.auctioneer);
        // The room goes out as a mask bit and not as its number: room 3 is written as 8.
        Put<uint16_t>(out, b, 26, uint16_t(1u << td.room));
        out[b + 29] = td.namesPublished;
        out[b + 30] = td.classification;
        out[b + 31] = td.defence;
        PutText(out, b, 32, td.shortName, 11);
        for (const SimLot& l : s.lots)
        {
            // t counts the tenders of the scenario, including those the mask skipped, so the
            // indexes in lots and bids hold for every mask.
            if (l.tender != int(t))
                continue;
            b = NewRecord(out, 3);
            out[b + 8] = td.modality;
            // This field has 16 bits, against 32 in the tender record, so only the low half is
            // kept: 70000 is written as 4464.
            Put<int16_t>(out, b, 10, int16_t(td.offerer));
            out[b + 12] = td.year;
            Put<uint16_t>(out, b, 14, td.number);
            Put<uint16_t>(out, b, 16, l.lot);
            Put<uint16_t>(out, b, 18, l.item);
            Put<double>(out, b, 24, l.quantity);
            Put<double>(out, b, 32, l.opening);
            Put<uint16_t>(out, b, 48, l.state);
            out[b + 50] = l.icms;
            out[b + 51] = l.cluster;
            out[b + 52] = l.totals;
            Put<double>(out, b, 54, l.icms1);
            Put<double>(out, b, 62, l.icms2);
        }
        // Written for a tender without lots or bids as well.
        NewRecord(out, 12);
        for (const SimBid& bid : s.bids)
        {
            if (bid.tender != int(t))
                continue;
            b = NewRecord(out, 1);
            Put<uint16_t>(out, b, 8, bid.lot);
            Put<uint16_t>(out, b, 10, bid.item);
            Put<double>(out, b, 16, bid.value);
            Put<int32_t>(out, b, 24, bid.low);
            Put<int32_t>(out, b, 28, bid.high);
            PutText(out, b, 32, bid.code, 6);
            Put<double>(out, b, 42, bid.pct1);
            Put<double>(out, b, 50, bid.pct2);
            Put<uint16_t>(out, b, 58, bid.order);
            for (const SimBidUser& u : bid.users)
            {
                // b now points to the user record, so the bid's own fields must be written before
                // this loop.
                b = NewRecord(out, 5);
                Put<int32_t>(out, b, 8, u.token);
                out[b + 28] = u.flag;
            }
        }
    }
    for (const SimClient& c : s.clients)
    {
        size_t b = NewRecord(out, 10);
        PutText(out, b, 8, c.name, 63);
        Put<int32_t>(out, b, 72, c.low);
        Put<int32_t>(out, b, 76, c.high);
        Put<int32_t>(out, b, 80, c.extra);
    }
    recordCount = int32_t(out.size() / kBulkRecordSize);
    return out;
}

// Builds records from replacement lots and bids. The tender list is kept whole so that their
// tender indexes stay valid, and tender itself must be a valid index. The mask selects that
// tender's room, so other tenders of the same room are included too.
std::vector<uint8_t> BuildTenderRecords(const SimScenario& s, int tender, const std::vector<SimLot>& lots,
                                        const std::vector<SimBid>& bids)
{
    SimScenario one = s;
    one.lots = lots;
    one.bids = bids;
    one.clients.clear();
    int32_t count = 0;
    return BuildBulkRecords(one, uint16_t(1u << s.tenders[size_t(tender)].room), count);
}

CSimServer::CSimServer() = default;

// Stop joins the threads; destroying a std::thread that is still joinable would end the program.
CSimServer::~CSimServer()
{
    Stop();
}

// Ends an earlier run first, then opens the socket before returning, so a client may connect as
// soon as this gives true. A failure after WSAStartup undoes it with WSACleanup, as Stop will not
// do so while m_listen is unset. Recorded commands and login counts are not cleared here.
bool CSimServer::Start(const SimScenario& scenario)
{
    Stop();
    m_scenario = scenario;
    m_stopping = false;
    m_serial = scenario.serial;
    WSADATA wsa;
    if (WSAStartup(MAKEWORD(2, 2), &wsa) != 0)
        return false;
    // The LZO library has to be initialised before Serve compresses with it.
    lzo_init();
    SOCKET ls = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (ls == INVALID_SOCKET)
    {
        WSACleanup();
        return false;
    }
    BOOL yes = TRUE;
    setsockopt(ls, SOL_SOCKET, SO_REUSEADDR, reinterpret_cast<const char*>(&yes), sizeof(yes));
    sockaddr_in addr = {};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(scenario.port);
    addr.sin_addr.s_addr = inet_addr(scenario.address.c_str());
    if (bind(ls, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(ls, 16) != 0)
    {
        closesocket(ls);
        WSACleanup();
        return false;
    }
    // Set before the thread starts, because AcceptLoop reads it. It also tells Stop that there is
    // a run to end.
    m_listen = ls;
    m_acceptThread = std::thread([this] { AcceptLoop(); });
    return true;
}

// Does nothing when not running, so it can be called repeatedly. The order matters: the accept
// thread is joined first, so no connection is added while the existing ones are closed, and
// closing those wakes Serve threads blocked in recv.
void CSimServer::Stop()
{
    if (m_listen == ~uintptr_t(0))
        return;
    // Set before the socket is closed, so that AcceptLoop takes the failing accept as the end and
    // does not try again.
    m_stopping = true;
    closesocket(SOCKET(m_listen));
    m_listen = ~uintptr_t(0);
    if (m_acceptThread.joinable())
        m_acceptThread.join();
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> g(m_lock);
        for (auto& c : m_conns)
        {
            std::lock_guard<std::mutex> sg(c->sendLock);
            if (!c->closed)
            {
                closesocket(c->s);
                c->closed = true;
            }
        }
        // The threads are moved out and joined without m_lock. On its way out Serve calls Notify,
        // which takes that lock, so joining under it would deadlock.
        threads.swap(m_threads);
    }
    for (auto& t : threads)
        t.join();
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_conns.clear();
    }
    WSACleanup();
}

void CSimServer::AcceptLoop()
{
    for (;;)
    {
        SOCKET s = accept(SOCKET(m_listen), nullptr, nullptr);
        if (s == INVALID_SOCKET)
        {
            if (m_stopping)
                return;
            continue;
        }
        auto c = std::make_shared<Conn>();
        c->s = s;
        // One lock covers the stop check and both lists. The thread's lambda holds its own
        // shared_ptr, so the Conn lives as long as Serve uses it. Ended connections stay in
        // m_conns until Stop.
        std::lock_guard<std::mutex> g(m_lock);
        if (m_stopping)
        {
            closesocket(s);
            return;
        }
        m_conns.push_back(c);
        m_threads.emplace_back([this, c] { Serve(c); });
    }
}

// Holds sendLock until the whole buffer is out, so records from different threads cannot mix. send
// may take only part of the data, hence the loop. A failure returns false and leaves closing to
// the caller.
bool CSimServer::SendTo(Conn& c, const void* data, size_t n)
{
    std::lock_guard<std::mutex> g(c.sendLock);
    if (c.closed)
        return false;
    const char* p = static_cast<const char*>(data);
    while (n)
    {
        const int sent = send(c.s, p, int(n), 0);
        if (sent <= 0)
            return false;
        p += sent;
        n -= size_t(sent);
    }
    return true;
}

// Sends the greeting or the login reply. drip names the fault that slows this particular record,
// so DripGreeting leaves the reply alone and DripReply the greeting.
bool CSimServer::SendHandshake(Conn& c, const void* data, size_t n, SimFault drip)
{
    if (m_scenario.fault == drip)
    {
        // A byte at a time until the client gives up (closes) or all is sent.
        const char* p = static_cast<const char*>(data);
        for (size_t off = 0; off < n; ++off)
        {
            if (!SendTo(c, p + off, 1))
                return false;
            if (m_stopping)
                return false;
            Sleep(m_scenario.dripInterval); // time is what is tested: a peer that drips its bytes
        }
        return true;
    }
    if (m_scenario.fault != SimFault::SplitHandshake)
        return SendTo(c, data, n);
    // In pieces with pauses, so the client sees several partial receives.
    const char* p = static_cast<const char*>(data);
    // A 60-byte record goes out as 25, 25 and 10 bytes.
    for (size_t off = 0; off < n; off += 25)
    {
        if (!SendTo(c, p + off, std::min<size_t>(25, n - off)))
            return false;
        Sleep(20);
    }
    return true;
}

// Numbers the record for this connection and sends it; m is a copy because the number differs
// between clients. A version event restarts the count at 0, and 255 is followed by 0. With
// skipOnce set after a version event, the next record gets 2 where 1 was due. The inner block
// releases sendLock before SendTo, which locks it again.
bool CSimServer::SendEvent(Conn& c, CServerMessage m)
{
    {
        std::lock_guard<std::mutex> g(c.sendLock);
        if (m.GetCode() == kCodeVersion)
        {
            c.sequence = 0;
        }
        else
        {
            c.sequence = uint8_t(c.sequence + 1);
            if (c.skipOnce)
            {
                c.skipOnce = false;
                c.sequence = uint8_t(c.sequence + 1);
            }
        }
        m.SetSequence(c.sequence);
    }
    return SendTo(c, m.GetData(), CServerMessage::kSize);
}

// Call it without m_lock held, since a std::mutex cannot be locked twice by one thread.
void CSimServer::Notify()
{
    // Taking the lock orders the change before any waiter's next check.
    {
        std::lock_guard<std::mutex> g(m_lock);
    }
    m_changed.notify_all();
}

// The serial is given once, before the loop, so the clients see the same serial for an event while
// SendEvent numbers the sequence for each. With m_serial at 500 the first event gets 500 and the
// next 501. The list is copied so that a slow send does not hold m_lock.
void CSimServer::Broadcast(CServerMessage event)
{
    if (event.GetSerial() == 0 && event.GetCode() != kCodeVersion && event.GetCode() != kCodeKeepAlive)
        event.SetSerial(m_serial++);
    std::vector<std::shared_ptr<Conn>> conns;
    {
        std::lock_guard<std::mutex> g(m_lock);
        conns = m_conns;
    }
    for (auto& c : conns)
        if (c->live)
            SendEvent(*c, event);
}

// Sends the events to each live client as one block, for tests that need many records at once.
// Serials are shared, while the sequence numbers in batch are rewritten for each client: after 254
// three events get 255, 0 and 1. The block is sent as raw memory, so a CServerMessage must be
// exactly its wire bytes.
void CSimServer::Broadcast(const std::vector<CServerMessage>& events)
{
    std::vector<std::shared_ptr<Conn>> conns;
    {
        std::lock_guard<std::mutex> g(m_lock);
        conns = m_conns;
    }
    std::vector<CServerMessage> batch(events);
    for (CServerMessage& e : batch)
        if (e.GetSerial() == 0 && e.GetCode() != kCodeVersion && e.GetCode() != kCodeKeepAlive)
            e.SetSerial(m_serial++);
    for (auto& c : conns)
    {
        if (!c->live)
            continue;
        {
            std::lock_guard<std::mutex> g(c->sendLock);
            for (CServerMessage& e : batch)
            {
                c->sequence = uint8_t(c->sequence + 1);
                e.SetSequence(c->sequence);
            }
        }
        SendTo(*c, batch.data(), batch.size() * sizeof(CServerMessage));
    }
}

// Records the command, then turns it into the event a server would announce to its live clients,
// the sender included. Serial 0 makes Broadcast assign a new one. A keep-alive is answered to the
// sender alone.
void CSimServer::OnCommand(Conn& c, const CServerMessage& m)
{
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_commands.push_back(m);
    }
    Notify();
    CServerMessage e = m;
    e.SetType(0);
    e.SetRoomMask(0);
    e.SetSerial(0);
    switch (m.GetCode())
    {
    case kCodeKeepAlive:
    {
        if (!m_scenario.answerKeepAlive)
            return;
        CServerMessage k;
        k.SetCode(kCodeKeepAlive);
        SendEvent(c, k);
        return;
    }
    case kCodeBid:
        // A bid that comes without an order is announced with order 1.
        if (e.GetOrder() == 0)
            e.SetOrder(1);
        break;
    case kCodeHammer:
        e.SetCode(kCodeNegotiated);
        e.SetValue(0);
        break;
    case kCodeWithdrawLot:
        e.SetCode(kCodeWithdrawn);
        break;
    case kCodeReopenLot:
        e.SetCode(kCodeOpened);
        break;
    case kCodeCancelled:
    case kCodeOpened:
    case kCodeRandomClosing:
    case kCodeUnlockBid:
    case kCodeMinimumVariation:
    case kCodePublishNames:
    case kCodeRestartCount:
    case kCodeClassify:
    case kCodeDisqualify:
    case kCodeExtensionStarted:
    case kCodeExtensionEnded:
    case kCodeTextFirst:
    case kCodeTextSecond:
        break;
    default:
        return; // room choice, convocation answer: nothing to broadcast
    }
    Broadcast(e);
}

// Runs one connection from start to end on its own thread. The phases follow the protocol's order,
// and a fault leaves the sequence at its own point, either closing at once or falling silent. The
// exits go through finish.
void CSimServer::Serve(std::shared_ptr<Conn> cp)
{
    Conn& c = *cp;
    const SimScenario& s = m_scenario;
    // Stop may have closed the socket already; the closed flag prevents a second closesocket.
    // Notify runs after sendLock is released, which keeps to the lock order.
    auto finish = [&] {
        {
            std::lock_guard<std::mutex> g(c.sendLock);
            c.live = false;
            if (!c.closed)
            {
                closesocket(c.s);
                c.closed = true;
            }
        }
        Notify();
    };
    // Discards input until the client closes, the receive fails or Stop closes the socket. The
    // client thus meets silence on an open connection and has to rely on its own timeout.
    auto waitForClose = [&] {
        char sink[256];
        while (recv(c.s, sink, sizeof(sink), 0) > 0)
        {}
    };

    CHelloRecord hello;
    if (!RecvExact(c.s, &hello, sizeof(hello)) || hello.magic != CHelloRecord::Magic)
        return finish();
    if (s.fault == SimFault::DropAfterHello)
        return finish();
    if (s.fault == SimFault::SilentGreeting)
    {
        waitForClose();
        return finish();
    }
    CGreetingRecord greeting = {};
    // With NewSessionId the id grows by the accepted logins so far: 1000 for the first client,
    // 1001 after one login.
    greeting.sessionId = s.sessionId + (s.fault == SimFault::NewSessionId ? m_logins.load() : 0);
    greeting.requiredVersionHigh = s.versionHigh + (s.fault == SimFault::OtherVersion ? 1 : 0);
    greeting.requiredVersionLow = s.versionLow;
    if (s.fault == SimFault::ShortGreeting)
    {
        SendTo(c, &greeting, sizeof(greeting) - 1);
        waitForClose();
        return finish();
    }
    if (!SendHandshake(c, &greeting, sizeof(greeting), SimFault::DripGreeting))
        return finish();

    CLoginRecord login;
    if (!RecvExact(c.s, &login, sizeof(login)))
        return finish();
    // The scenario's key; the built-in one when it names none.
    char key[CKeyStream::KeyLength];
    std::memcpy(key, s.cipherKey.size() == CKeyStream::KeyLength ? s.cipherKey.data() : kDefaultCipherKey, sizeof(key));
    // When the check fails no user matches below, but the name and password are still recorded for
    // the tests.
    const bool crcOk = OpenLogin(login, key);
    // strnlen, because a text that fills its field has no terminating zero.
    const std::string user(login.login, strnlen(login.login, sizeof(login.login)));
    const std::string password(login.password, strnlen(login.password, sizeof(login.password)));
    const SimUser* known = nullptr;
    for (const SimUser& u : s.users)
        if (crcOk && u.login == user && u.password == password)
            known = &u;
    {
        std::lock_guard<std::mutex> g(m_lock);
        m_lastUser = user;
        m_lastPassword = password;
        m_lastSerial = login.lastSerial;
    }
    CServerMessage reply;
    // A reply code in the scenario overrides the user table. The login counters below still go by
    // the table.
    uint16_t code = s.replyCode ? s.replyCode : (known ? uint16_t(LoginAccepted) : uint16_t(LoginRefused));
    reply.SetCode(code);
    reply.SetUserToken(known ? known->token : 0);
    reply.SetSerial(s.serial);
    reply.GetData()[26] = s.replyFlag;
    std::memcpy(reply.GetData() + 34, &s.sessionId, 4);
    if (known)
        ++m_logins;
    else
        ++m_badLogins;
    Notify();
    if (s.fault == SimFault::ShortReply)
    {
        SendTo(c, reply.GetData(), CServerMessage::kSize - 1);
        waitForClose();
        return finish();
    }
    if (!SendHandshake(c, reply.GetData(), CServerMessage::kSize, SimFault::DripReply) || code == LoginRefused)
    {
        waitForClose();
        return finish();
    }

    if (s.fault == SimFault::SilentAfterReply)
    {
        waitForClose();
        return finish();
    }

    // Room list.
    CServerMessage r;
    // Room records go through SendTo and not SendEvent, so they use up no sequence numbers.
    r.SetType(kRecordTypeRoomListStart);
    // Counts the lots of the whole scenario, as the rooms are not chosen yet.
    const int32_t total = int32_t(s.lots.size());
    std::memcpy(r.GetData() + 4, &total, 4);
    if (!SendTo(c, r.GetData(), 60))
        return finish();
    if (s.fault == SimFault::DropInRoomList)
        return finish();
    if (s.fault == SimFault::EndlessRoomList)
    {
        // Until the client gives up: its close fails a send.
        for (uint16_t number = 100; !m_stopping; ++number)
        {
            CServerMessage rr;
            rr.SetType(kRecordTypeRoom);
            std::memcpy(rr.GetData() + 4, &number, 2);
            std::memcpy(rr.GetData() + 6, "Sala", 4);
            if (!SendTo(c, rr.GetData(), 60))
                break;
        }
        return finish();
    }
    if (s.fault != SimFault::NoRooms)
    {
        std::vector<SimRoom> rooms = s.rooms;
        if (s.fault == SimFault::RepeatedRoom && !rooms.empty())
            rooms.push_back(rooms.front());
        for (const SimRoom& room : rooms)
        {
            CServerMessage rr;
            rr.SetType(kRecordTypeRoom);
            std::memcpy(rr.GetData() + 4, &room.number, 2);
            // The name starts at byte 6, so 50 bytes end at 56 and stay inside the 60-byte record.
            std::memcpy(rr.GetData() + 6, room.name.data(), std::min<size_t>(room.name.size(), 50));
            if (!SendTo(c, rr.GetData(), 60))
                return finish();
            if (s.fault == SimFault::StallInRoomList)
            {
                // One whole room record has gone out; this is half of another, so the client waits
                // in the middle of a record.
                SendTo(c, rr.GetData(), 30);
                waitForClose();
                return finish();
            }
        }
    }
    CServerMessage end;
    // With this end record no choice is awaited and the mask stays 0xFFFF, which means rooms 0 to
    // 15.
    const bool noChoice = s.fault == SimFault::RoomPhaseEndOnly;
    end.SetType(noChoice ? kRecordTypeRoomPhaseEnd : kRecordTypeRoomListEnd);
    if (!SendTo(c, end.GetData(), 60))
        return finish();

    uint16_t mask = 0xFFFF;
    if (!noChoice)
    {
        for (;;)
        {
            CServerMessage m;
            if (!RecvExact(c.s, m.GetData(), 60))
                return finish();
            // Every record is recorded; only the room choice ends the wait.
            {
                std::lock_guard<std::mutex> g(m_lock);
                m_commands.push_back(m);
            }
            Notify();
            if (m.GetCode() == kCodeRoomChoice)
            {
                mask = m.GetRoomMask();
                break;
            }
        }
    }

    if (s.fault == SimFault::SilentBeforeBulk)
    {
        waitForClose();
        return finish();
    }

    // Bulk transfer.
    int32_t count = 0;
    std::vector<uint8_t> built;
    // Ready-made records are sent as they are, without regard to the room mask. Their size should
    // be a multiple of kBulkRecordSize.
    if (!s.bulkRecords)
        built = BuildBulkRecords(s, mask, count);
    else
        count = int32_t(s.bulkRecords->size() / kBulkRecordSize);
    const std::vector<uint8_t>& raw = s.bulkRecords ? *s.bulkRecords : built;
    // Room for LZO's worst case, in which the data grows: 1600 bytes need 1600 + 100 + 67 = 1767.
    std::vector<uint8_t> packed(raw.size() + raw.size() / 16 + 64 + 3);
    std::vector<uint8_t> work(LZO1X_1_MEM_COMPRESS);
    lzo_uint packedLength = 0;
    // With nothing to send the packed length stays 0, and the trailer follows the header directly.
    if (!raw.empty())
        lzo1x_1_compress(raw.data(), raw.size(), packed.data(), &packedLength, work.data());
    CBulkHeader header = {};
    header.type = s.fault == SimFault::BadHeaderType ? 8 : CBulkHeader::Type;
    header.recordCount = count + s.extraRecordCount;
    header.packedLength = int32_t(packedLength);
    header.unpackedLength = s.fault == SimFault::AbsurdLength ? -1 : int32_t(raw.size());
    // The comparison gives 0 or 1, so the fault flips the lowest bit and the CRC cannot match.
    header.packedCrc = uint16_t(Crc16(packed.data(), packedLength) ^ (s.fault == SimFault::BadPackedCrc));
    header.unpackedCrc = uint16_t(Crc16(raw.data(), raw.size()) ^ (s.fault == SimFault::BadUnpackedCrc));
    if (!SendTo(c, &header, sizeof(header)))
        return finish();
    if (s.fault == SimFault::BadHeaderType || s.fault == SimFault::AbsurdLength)
    {
        waitForClose();
        return finish();
    }
    // Blocks have a fixed size. The last one is padded with zeros, and packedLength in the header
    // tells where the data ends.
    for (size_t off = 0; off < packedLength; off += CBulkBlock::Payload)
    {
        CBulkBlock block = {};
        std::memcpy(block.data, packed.data() + off, std::min<size_t>(CBulkBlock::Payload, packedLength - off));
        if (s.fault == SimFault::DropInBulk || s.fault == SimFault::StallInBulk)
        {
            SendTo(c, &block, sizeof(block) / 2);
            if (s.fault == SimFault::StallInBulk)
                waitForClose();
            return finish();
        }
        if (!SendTo(c, &block, sizeof(block)))
            return finish();
    }
    // What the transfer took goes now: a load may be hundreds of MB.
    std::vector<uint8_t>().swap(packed);
    // Swapping with a temporary gives the memory back, which clear() would not. raw may refer to
    // built, so it must not be read from here on.
    std::vector<uint8_t>().swap(work);
    std::vector<uint8_t>().swap(built);
    CBulkTrailer trailer = {};
    trailer.type = s.fault == SimFault::BadTrailer ? 0 : CBulkTrailer::Type;
    if (!SendTo(c, &trailer, sizeof(trailer)))
        return finish();
    if (s.fault == SimFault::BadTrailer)
    {
        waitForClose();
        return finish();
    }

    // Live phase.
    if (s.sendVersionEvent)
    {
        CServerMessage v;
        v.SetCode(kCodeVersion);
        // For OtherVersionLive the greeting carried the expected version and only this event
        // differs, by 1 in the high part.
        v.SetCounter(int32_t(s.versionHigh + (s.fault == SimFault::OtherVersionLive ? 1 : 0)));
        v.SetSerial(int32_t(s.versionLow));
        SendEvent(c, v);
        // Set after the version event, so the gap falls on the record that follows it.
        if (s.fault == SimFault::SequenceGap)
            c.skipOnce = true;
    }
    // e is a copy, so the serial given here does not stay in the scenario and the next connection
    // gets fresh ones.
    for (CServerMessage e : s.liveEvents)
    {
        if (e.GetSerial() == 0 && e.GetCode() != kCodeKeepAlive && e.GetCode() != kCodeTextFirst)
            e.SetSerial(m_serial++);
        if (!SendEvent(c, e))
            return finish();
    }
    if (s.fault == SimFault::DropInLive)
        return finish();
    {
        // Broadcasts are admitted only now, after the scenario's own events, so they cannot slip
        // in between.
        std::lock_guard<std::mutex> g(c.sendLock);
        c.live = true;
    }
    Notify();
    for (;;)
    {
        CServerMessage m;
        if (!RecvExact(c.s, m.GetData(), 60))
            return finish();
        OnCommand(c, m);
    }
}

std::vector<CServerMessage> CSimServer::Commands() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_commands;
}

// Counts the matching commands since the first one recorded, not since the call: to wait for a
// second bid, pass count 2. It returns at once when enough are there, and false when the time runs
// out.
bool CSimServer::WaitForCommand(uint16_t code, unsigned timeoutMs, size_t count) const
{
    std::unique_lock<std::mutex> g(m_lock);
    return m_changed.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] {
        size_t n = 0;
        for (const auto& m : m_commands)
            n += m.GetCode() == code;
        return n >= count;
    });
}

bool CSimServer::WaitForLive(size_t clients, unsigned timeoutMs) const
{
    std::unique_lock<std::mutex> g(m_lock);
    return m_changed.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] {
        size_t n = 0;
        for (const auto& c : m_conns)
            n += c->live;
        return n >= clients;
    });
}

// Also true when no client has connected yet, so wait for the connection first.
bool CSimServer::WaitForNoClients(unsigned timeoutMs) const
{
    std::unique_lock<std::mutex> g(m_lock);
    return m_changed.wait_for(g, std::chrono::milliseconds(timeoutMs), [&] {
        for (const auto& c : m_conns)
            if (!c->closed)
                return false;
        return true;
    });
}

// Includes connections that have ended, until Stop clears the list.
size_t CSimServer::ConnectionCount() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_conns.size();
}

// Set by refused logins too. These three getters return copies made under m_lock, since a Serve
// thread may be writing the values.
std::string CSimServer::LastLoginUser() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_lastUser;
}

std::string CSimServer::LastLoginPassword() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_lastPassword;
}

int32_t CSimServer::LastLoginSerial() const
{
    std::lock_guard<std::mutex> g(m_lock);
    return m_lastSerial;
}
