// The client's main frame as the client benchmarks run it: its logon and
// room steps answered without dialogs (user "leiloeiro", rooms 0 and 2),
// and a round's start and end around it.
#pragma once

#include "auction/auction.h"
#include "client/app.h"
#include "client/frame.h"
#include "client/resource.h"
#include "tests/auction/session_fixture.h"
#include "tests/server/sim_server.h"

#include <new>

class CBenchClientFrame : public CFrame
{
protected:
    INT_PTR RunLogonDialog(CString& login, CString& password) override
    {
        if (!theAuction.GetConnection().ResolveServer())
            return IDCANCEL;
        login = "leiloeiro";
        password = "segredo";
        return IDOK;
    }
    INT_PTR RunRoomsDialog(WORD& mask) override
    {
        mask = 0x0005;
        return IDOK;
    }
};

// What a client benchmark sets up before its first frame, as the program's
// start does: the common controls, the program's registry key and command
// profile, and the sockets.
inline void SetUpBenchClient(CApp& app)
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_WIN95_CLASSES | ICC_BAR_CLASSES | ICC_TAB_CLASSES |
                                                ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS};
    ::InitCommonControlsEx(&icc);
    app.SetupRegistry();
    CApp::SetupCommandProfile();
    WSADATA wsa;
    ::WSAStartup(MAKEWORD(2, 2), &wsa);
}

// A fresh session object (one login per session) set to the server, as the
// program's start makes it.
inline void NewBenchSession(LPCSTR server)
{
    theAuction.~CAuction();
    new (&theAuction) CAuction;
    theAuction.SetVersion(session_test::kVersionLow, session_test::kVersionHigh);
    CSessionSettings settings;
    settings.historyMaximum = 50;
    settings.serverName = server;
    theAuction.SetSettings(settings);
}

// Loads the frame and its lots child as the program does; false on failure.
inline bool CreateBenchFrame(CBenchClientFrame* frame)
{
    return frame->LoadClientFrame() &&
           frame->CreateListsWindow(::LoadMenuA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD)),
                                    ::LoadAcceleratorsA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_LOTSCHILD)));
}

// The end of a round: the frame destroyed (or deleted, never created), the
// connection closed, the server stopped.
inline void EndBenchRound(CFrame* frame, CSimServer& server)
{
    if (::IsWindow(frame->GetSafeHwnd()))
    {
        theAuction.SetClosing(true);
        frame->DestroyWindow();
    }
    else
    {
        delete frame;
    }
    theAuction.GetConnection().Close();
    server.Stop();
    theAuction.SetClosing(false);
}
