// Shared pieces of the session tests: a scenario with several tenders,
// clusters, items, bids and clients, and a fixture that runs a session
// object against the simulated server on its own loopback address.
#pragma once

#include "auction/auction.h"
#include "auction/client_seam.h"
#include "auction/lot.h"
#include "auction/tender.h"
#include "tests/server/session_frame.h"
#include "tests/server/sim_server.h"
#include "tests/auction/recording_client_seam.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

namespace session_test {

const uint32_t kVersionHigh = 0x00030001;
const uint32_t kVersionLow = 0x00000007;
const int32_t kToken = 77;

enum Tender
{
    kSaleTender = 0,
    kPurchaseTender = 1,
    kOtherRoomTender = 2
};

// A lot of one of a scenario's tenders (by index); cluster sets both the
// cluster and the totals flag.
inline SimLot MakeLot(int tender, uint16_t number, uint16_t item, double quantity, double opening, uint16_t state = 9,
                      uint8_t cluster = 0)
{
    SimLot l;
    l.tender = tender;
    l.lot = number;
    l.item = item;
    l.quantity = quantity;
    l.opening = opening;
    l.state = state;
    l.cluster = l.totals = cluster;
    return l;
}

// A bid record of one of a scenario's tenders.
inline SimBid MakeBid(int tender, uint16_t lot, uint16_t item, double value, int32_t low, uint16_t order,
                      const char* code = "")
{
    SimBid b;
    b.tender = tender;
    b.lot = lot;
    b.item = item;
    b.value = value;
    b.low = low;
    b.order = order;
    b.code = code;
    return b;
}

inline SimScenario MakeScenario(const std::string& address)
{
    SimScenario s;
    s.address = address;
    s.versionHigh = kVersionHigh;
    s.versionLow = kVersionLow;
    s.users = {{"leiloeiro", "segredo", kToken}, {"corretor", "outra", 88}};
    s.rooms = {{0, "Sala Zero"}, {1, "Sala Um"}, {2, "Sala Dois"}};
    SimTender sale;
    sale.room = 0;
    sale.modality = 1;
    sale.offerer = 1234;
    sale.number = 12;
    sale.auctioneer = kToken;
    sale.shortName = "PREGAO12";
    SimTender purchase;
    purchase.room = 2;
    purchase.modality = 2;
    purchase.offerer = 99;
    purchase.number = 7;
    purchase.shortName = "COMPRA7";
    SimTender other = purchase;
    other.room = 1;
    other.offerer = 5;
    other.number = 3;
    other.shortName = "OUTRA";
    s.tenders = {sale, purchase, other};
    s.lots = {MakeLot(kSaleTender, 1, 0, 10, 100), MakeLot(kSaleTender, 2, 1, 4, 30, 9, 1),
              MakeLot(kSaleTender, 2, 2, 6, 40, 9, 1), MakeLot(kPurchaseTender, 1, 0, 5, 50),
              MakeLot(kOtherRoomTender, 1, 0, 1, 1)};
    SimBid own = MakeBid(kSaleTender, 1, 0, 120, 111, 1, "ABC");
    own.users = {{kToken, 1}};
    SimBid item1 = MakeBid(kSaleTender, 2, 1, 35, 111, 1, "ABC");
    item1.users = {{kToken, 1}};
    s.bids = {own,
              MakeBid(kSaleTender, 1, 0, 110, 222, 2, "XYZ"),
              item1,
              MakeBid(kSaleTender, 2, 2, 45, 222, 2, "XYZ"),
              MakeBid(kPurchaseTender, 1, 0, 45, 111, 1, "ABC"),
              MakeBid(kOtherRoomTender, 1, 0, 1, 111, 1, "ABC")};
    s.clients = {{"Cliente Um", 111, 0, 5}, {"Cliente Três", 333, 0, 6}};
    return s;
}

// An event addressed to a lot of one of the scenario's tenders.
inline CServerMessage MakeEvent(const SimScenario& s, WORD code, int tender, WORD lot, WORD item = 0)
{
    CServerMessage e;
    e.SetCode(code);
    const SimTender& t = s.tenders[size_t(tender)];
    e.SetOfferer(t.offerer);
    e.SetModality(t.modality);
    e.SetYear(t.year);
    e.SetTenderNumber(t.number);
    e.SetLot(lot);
    e.SetItem(item);
    return e;
}

// Asks a window for an answer from another thread, every 10 ms, and keeps
// the slowest answer. Stop() pumps the caller's messages while the last
// question is answered.
class WindowProber
{
public:
    explicit WindowProber(HWND window)
        : m_thread([this, window] {
              while (!m_done)
              {
                  const DWORD start = GetTickCount();
                  DWORD_PTR result = 0;
                  SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_NORMAL, 60000, &result);
                  const DWORD took = GetTickCount() - start;
                  if (m_done)
                      break;
                  if (took > m_slowest)
                      m_slowest = took;
                  ++m_probes;
                  Sleep(10); // time is what is tested: the window is asked every 10 ms
              }
              m_ended = true;
          })
    {}
    ~WindowProber() { Stop(); }
    void Stop()
    {
        if (!m_thread.joinable())
            return;
        m_done = true;
        CSessionFrame::PumpUntil([&] { return m_ended.load(); }, 60000);
        m_thread.join();
    }
    DWORD Slowest() const { return m_slowest; }
    int Probes() const { return m_probes; }

private:
    std::atomic<bool> m_done{false}, m_ended{false};
    std::atomic<DWORD> m_slowest{0};
    std::atomic<int> m_probes{0};
    std::thread m_thread;
};

// The lot of one of the scenario's tenders in the session's model, or null.
inline const CLot* FindLot(const CAuction& a, const SimScenario& s, int tender, WORD lot, WORD item)
{
    const SimTender& t = s.tenders[size_t(tender)];
    const CTender* found = a.GetRooms().FindTender(t.modality, t.offerer, t.year, t.number);
    if (!found)
        return nullptr;
    const int index = found->GetLots().IndexOf(found->GetKey(), lot, item);
    return found->GetLots().GetAt(index);
}

class SessionFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_scope.reset(new CClientSeamScope(&seam));
        NewSession();
        // Every test its own loopback address, port 5580 always.
        static int next = 2;
        const std::string address = LoopbackAddress(0, next++);
        scenario = MakeScenario(address);
        UseServer(address);
        session->GetConnection().SetReceiveTimeout(1500);
        session->GetConnection().SetConnectTimeout(2000);
        seam.Clear();
    }
    // A fresh session object and frame (one login per session object), as
    // SetUp makes them, set to the scenario's server; the server and the
    // scenario stay.
    void NewSession()
    {
        frame.reset();
        session.reset(new CAuction);
        session->SetVersion(kVersionLow, kVersionHigh);
        frame.reset(new CSessionFrame(*session));
        frame->roomChoice = 0x0005;
        if (!scenario.address.empty())
            UseServer(scenario.address);
    }
    // For a test that runs several servers one after the other: the server
    // stopped, the recorded calls cleared, and the scenario and the session's
    // settings moved to another address of the test's network (fourth
    // number given), so that no connection of the last case can reach it.
    void MoveServer(int fourth)
    {
        server.Stop();
        seam.Clear();
        const std::string& base = scenario.address;
        scenario.address = base.substr(0, base.rfind('.')) + "." + std::to_string(fourth);
        UseServer(scenario.address);
    }
    void TearDown() override
    {
        frame.reset();
        session.reset();
        server.Stop();
        m_scope.reset();
        WSACleanup();
    }

    // The session's settings with this server name.
    void UseServer(const std::string& address)
    {
        CSessionSettings settings = session->GetSettings();
        settings.serverName = address.c_str();
        session->SetSettings(settings);
    }
    bool StartServer() { return server.Start(scenario); }
    // Sends a record nobody reacts to and waits until the server has it. The
    // records travel in order on one stream: whatever the client sent before
    // it has arrived by then, and nothing sent before can still come.
    bool SendMarker()
    {
        CServerMessage marker;
        marker.SetCode(kMarkerCode);
        return session->GetConnection().Send(marker) && server.WaitForCommand(kMarkerCode, 5000, ++m_markers);
    }
    size_t CountCommands(WORD code) const
    {
        size_t n = 0;
        for (const CServerMessage& m : server.Commands())
            n += m.GetCode() == code;
        return n;
    }
    bool Connect(const char* user = "leiloeiro", const char* password = "segredo")
    {
        return session->GetConnection().ResolveServer() && session->Connect(user, password);
    }
    // The default bound is a watchdog, far above what a busy machine takes.
    // Pumps until the condition holds; the bound is only a watchdog against
    // a hang, far past what a loaded machine takes (15 s was once exceeded
    // by a thousand live records applied beside a full test run).
    static constexpr DWORD kWatchdogMs = 120000;
    bool Pump(const std::function<bool()>& condition, DWORD ms = kWatchdogMs)
    {
        return CSessionFrame::PumpUntil(condition, ms);
    }
    // Connects and waits until the initial load has finished and the server
    // streams live records.
    bool ConnectLive()
    {
        return StartServer() && Connect() && Pump([&] { return frame->loadFinished; }) &&
               server.WaitForLive(1, kWatchdogMs);
    }
    std::vector<std::string> MessageTexts() const
    {
        std::vector<std::string> out;
        for (const auto& c : seam.GetCalls(CRecordingClientSeam::kMessageBox))
            out.push_back(c.text);
        return out;
    }
    bool HasMessage(const std::string& text) const
    {
        for (const auto& t : MessageTexts())
            if (t == text)
                return true;
        return false;
    }

    // A command code the server records and otherwise ignores.
    static const WORD kMarkerCode = 9000;
    size_t m_markers = 0;

    CRecordingClientSeam seam;
    std::unique_ptr<CClientSeamScope> m_scope;
    std::unique_ptr<CAuction> session;
    std::unique_ptr<CSessionFrame> frame;
    CSimServer server;
    SimScenario scenario;
};

} // namespace session_test
