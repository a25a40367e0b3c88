// The main frame as the program creates it, with its modal steps and
// command dialogs answered by the test, against the simulated server on a
// loopback address of its own: the fixture of the frame and command tests.
#pragma once

#include "client/frame.h"

#include "auction/auction.h"
#include "auction/lot.h"
#include "auction/server_message.h"
#include "client/app.h"
#include "client/ctl_lots.h"
#include "client/dlg_loading.h"
#include "client/lots_view.h"
#include "client/resource.h"
#include "tests/auction/session_fixture.h"
#include "tests/client/app_test_support.h"
#include "tests/server/sim_server.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace frame_test {

using namespace session_test;

// The frame with its modal steps answered by the test.
class CTestFrame : public CFrame
{
public:
    CString login = "leiloeiro";
    CString password = "segredo";
    INT_PTR logonResult = IDOK;
    WORD roomMask = 0x0005;
    INT_PTR roomResult = IDOK;
    int logonDialogs = 0;
    int roomDialogs = 0;
    int loadingOpened = 0;
    bool loadingShown = false;

protected:
    INT_PTR RunLogonDialog(CString& l, CString& p) override
    {
        ++logonDialogs;
        // The logon dialog resolves the server's name as it opens.
        if (!theAuction.GetConnection().ResolveServer())
            return IDCANCEL;
        l = login;
        p = password;
        return logonResult;
    }
    INT_PTR RunRoomsDialog(WORD& mask) override
    {
        ++roomDialogs;
        mask = roomMask;
        return roomResult;
    }
    void OpenLoadingDialog() override
    {
        ++loadingOpened;
        CFrame::OpenLoadingDialog();
        loadingShown |= GetLoadingDialog() != nullptr;
    }

public:
    // The command dialogs: each answers dialogResult with the values below
    // and counts its runs; pages opened are recorded instead of shown.
    INT_PTR dialogResult = IDOK;
    bool realDialogs = false; // the frame's own dialogs instead of these answers
    std::vector<std::string> dialogs;
    CBidChoice bid;
    int autocountSeconds = 0;
    bool negotiated = true;
    CString messageText = "Boa tarde";
    bool messageToLot = true;
    bool messageLotSelected = false;
    CFinishChoice finish;
    int finishOpenLots = -1;
    std::string finishTenderText;
    double variation = 2.5;
    double variationShown = -1;
    int32_t unlockLow = 0, unlockHigh = 0;
    bool pageOpens = true;
    std::vector<std::pair<std::string, std::string>> pages; // path, key text

protected:
    INT_PTR RunBidDialog(CLot* lot, CBidChoice& choice) override
    {
        dialogs.push_back("bid");
        if (realDialogs)
            return CFrame::RunBidDialog(lot, choice);
        choice = bid;
        return dialogResult;
    }
    INT_PTR RunAutocountDialog(CLot* lot, int& seconds) override
    {
        dialogs.push_back("autocount");
        if (realDialogs)
            return CFrame::RunAutocountDialog(lot, seconds);
        seconds = autocountSeconds;
        return dialogResult;
    }
    INT_PTR RunEndExtensionDialog(CLot* lot, bool& n) override
    {
        dialogs.push_back("end extension");
        if (realDialogs)
            return CFrame::RunEndExtensionDialog(lot, n);
        n = negotiated;
        return dialogResult;
    }
    INT_PTR RunMessageDialog(bool lotSelected, CString& text, bool& toLot) override
    {
        dialogs.push_back("message");
        messageLotSelected = lotSelected;
        if (realDialogs)
            return CFrame::RunMessageDialog(lotSelected, text, toLot);
        text = messageText;
        toLot = messageToLot;
        return dialogResult;
    }
    INT_PTR RunFinishDialog(int openLots, LPCSTR tenderText, CFinishChoice& choice) override
    {
        dialogs.push_back("finish");
        finishOpenLots = openLots;
        finishTenderText = tenderText;
        choice = finish;
        return dialogResult;
    }
    INT_PTR RunMinimumVariationDialog(CLot* lot, double& v) override
    {
        dialogs.push_back("variation");
        variationShown = v;
        if (realDialogs)
            return CFrame::RunMinimumVariationDialog(lot, v);
        v = variation;
        return dialogResult;
    }
    INT_PTR RunUnlockDialog(CLot* lot, int32_t& low, int32_t& high) override
    {
        dialogs.push_back("unlock");
        if (realDialogs)
            return CFrame::RunUnlockDialog(lot, low, high);
        low = unlockLow;
        high = unlockHigh;
        return dialogResult;
    }
    bool OpenWebPage(LPCSTR path, LPCSTR keyText, int) override
    {
        pages.emplace_back(path, keyText);
        return pageOpens;
    }
};

// Records the command-UI state a frame gives a command.
class CStateCmdUI : public CCmdUI
{
public:
    bool enabled = true;
    bool checked = false;
    void Enable(BOOL bOn = TRUE) override
    {
        enabled = bOn != FALSE;
        m_bEnableChanged = TRUE;
    }
    void SetCheck(int nCheck = 1) override { checked = nCheck != 0; }
};

class ClientFrameFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ClientTestApp();
        WSADATA wsa;
        WSAStartup(MAKEWORD(2, 2), &wsa);
        m_seam.reset(new CClientSeamScope(&GetFrameSeam()));
        // Every test its own loopback address (port 5580 always).
        static int next = 10;
        const std::string address = LoopbackAddress(2, next++);
        scenario = MakeScenario(address);
        NewRun();
        CreateFrame();
    }
    void TearDown() override
    {
        DestroyFrame();
        theAuction.GetConnection().Close();
        server.Stop();
        m_seam.reset();
        WSACleanup();
    }

    // The session as a fresh run of the program has it: one login per run
    // (a second one restarts the program).
    void NewRun()
    {
        theAuction.~CAuction();
        new (&theAuction) CAuction;
        theAuction.SetVersion(kVersionLow, kVersionHigh);
        CSessionSettings settings;
        settings.historyMaximum = 50;
        settings.serverName = scenario.address.c_str();
        theAuction.SetSettings(settings);
        // Bounds far above what a loopback server takes on a machine whose
        // cores are all busy: only the tests of a server that stops set
        // short ones, there the time-out is what they look at.
        SetServerBounds(20000, 20000);
        theAuction.GetConnection().SetConnectTimeout(20000);
    }
    static void SetServerBounds(DWORD recordMs, DWORD handshakeMs)
    {
        theAuction.GetConnection().SetReceiveTimeout(recordMs);
        theAuction.GetConnection().SetHandshakeTimeout(handshakeMs);
    }
    void CreateFrame()
    {
        frame = new CTestFrame;
        ASSERT_TRUE(frame->LoadClientFrame());
        hFrame = frame->GetSafeHwnd();
        ASSERT_TRUE(frame->CreateListsWindow(
            ::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD)),
            ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD))));
        frame->SetWindowPos(nullptr, 0, 0, 900, 600, SWP_NOZORDER);
        frame->ShowWindow(SW_SHOW);
        frame->UpdateWindow();
    }
    void DestroyFrame()
    {
        if (::IsWindow(hFrame))
        {
            theAuction.SetClosing(true); // no question while tearing down
            frame->DestroyWindow();
        }
        frame = nullptr;
        hFrame = nullptr;
        theAuction.SetClosing(false);
    }

    bool Pump(const std::function<bool()>& condition, DWORD ms = test_support::kConditionBoundMs)
    {
        return test_support::PumpUntil(condition, ms);
    }
    void Connect() { frame->SendMessage(WM_COMMAND, ID_CONNECT); }
    bool Loaded()
    {
        CCtlLots* lots = frame->GetLots();
        return lots && lots->GetLotCount() > 0 && !CDlgLoading::GetCurrent() && server.WaitForLive(1, 0);
    }
    ::testing::AssertionResult ConnectLive()
    {
        if (!server.Start(scenario))
            return ::testing::AssertionFailure() << "server did not start";
        Connect();
        if (Pump([&] { return Loaded(); }))
            return ::testing::AssertionSuccess();
        CCtlLots* lots = frame->GetLots();
        auto failure = ::testing::AssertionFailure();
        failure << "frame " << ::IsWindow(hFrame) << ", child " << (frame->GetListsChild() != nullptr) << ", resolved "
                << theAuction.GetConnection().ResolveServer() << ", logon dialogs " << frame->logonDialogs
                << ", logins " << server.LoginCount() << ", connected " << theAuction.GetConnection().IsConnected()
                << ", room dialogs " << frame->roomDialogs << ", loading " << (CDlgLoading::GetCurrent() != nullptr)
                << ", rows " << (lots ? lots->GetLotCount() : -1) << ", live " << server.WaitForLive(1, 0)
                << ", boxes:";
        for (const std::string& text : boxes.Texts())
            failure << " [" << text << "]";
        return failure;
    }
    // The records the server received since `mark` (a count of
    // server.Commands() taken before), keep-alives left out. A closing
    // record sent now (a convocation answer from kClosingParticipant) says
    // where they end: the records of a command before may still be on
    // their way until it arrives.
    static constexpr int32_t kClosingParticipant = -7;
    std::vector<CServerMessage> ReceivedSince(size_t mark)
    {
        theAuction.GetProtocol().SendConvocationAnswer(nullptr, kClosingParticipant, kClosingParticipant);
        std::vector<CServerMessage> all, records;
        size_t end = 0;
        EXPECT_TRUE(Pump([&] {
            all = server.Commands();
            for (end = mark; end < all.size(); ++end)
                if (all[end].GetCode() == kCodeConvocationAnswer && all[end].GetParticipantLow() == kClosingParticipant)
                    return true;
            return false;
        })) << "the closing record never arrived";
        for (size_t i = mark; i < end && i < all.size(); ++i)
            if (all[i].GetCode() != kCodeKeepAlive)
                records.push_back(all[i]);
        return records;
    }
    // The row of a lot of the scenario's tenders, or -1.
    int Row(int tender, WORD lot, WORD item = 0)
    {
        const SimTender& t = scenario.tenders[size_t(tender)];
        return frame->GetLots()->FindRow(t.modality, t.offerer, t.year, t.number, lot, item);
    }

    std::unique_ptr<CClientSeamScope> m_seam;
    MessageBoxRecorder boxes;
    SimScenario scenario;
    CSimServer server;
    CTestFrame* frame = nullptr;
    HWND hFrame = nullptr;
};

} // namespace frame_test
