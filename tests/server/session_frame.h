// A stand-in for the client's main frame in tests and benchmarks: a hidden
// window that handles the connection's messages the way the frame does
// (room choice, bulk data, load finished, live events, errors) and records
// them.
#pragma once

#include "framework/platform.h"

#include <functional>
#include <utility>
#include <vector>

class CAuction;

class CSessionFrame
{
public:
    explicit CSessionFrame(CAuction& session);
    ~CSessionFrame();
    CSessionFrame(const CSessionFrame&) = delete;
    CSessionFrame& operator=(const CSessionFrame&) = delete;

    HWND GetHwnd() const { return m_hWnd; }
    // Closes the connection and stops using the session object.
    void Forget();
    // Stops using the session object without touching it (it is about to be
    // destroyed while connected); later blocks are just freed.
    void Detach() { m_session = nullptr; }

    // Room mask chosen when the room list ends; 0 cancels (closes the connection).
    WORD roomChoice = 0xFFFF;
    // The room choice is never made: the connection waits in its room-list
    // phase, as while the user looks at the room dialog.
    bool holdRoomChoice = false;

    int events = 0;                                  // WM_AUCTION_SERVER_MESSAGE handled
    int roomRecords = 0;                             // WM_AUCTION_ROOM_LIST handled
    int roomDialogs = 0;                             // room lists that asked for a choice
    std::vector<std::pair<WPARAM, LPARAM>> progress; // WM_AUCTION_BULK_PROGRESS
    int bulkTransfers = 0;                           // WM_AUCTION_BULK_DATA handled
    bool bulkApplied = false;                        // the last one unpacked and applied
    bool loadFinished = false;                       // WM_AUCTION_LOAD_FINISHED
    int loginAccepted = 0;                           // WM_AUCTION_LOGIN_ACCEPTED
    int sessionErrors = 0;                           // WM_AUCTION_SESSION_ERROR
    int closeRequests = 0;                           // WM_CLOSE (the window stays)

    // Pumps this thread's messages until the condition holds or the time is up.
    static bool PumpUntil(const std::function<bool()>& condition, DWORD timeoutMs);

private:
    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

    CAuction* m_session;
    HWND m_hWnd = nullptr;
};
