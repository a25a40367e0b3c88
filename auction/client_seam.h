// The narrow seam through which the session core reaches the client windows:
// the lots list, the history, the ticker, the pop-up notifier, the program's
// message box and the user's client list. The client windows implement
// CClientSeam and install it at start-up; until then (and in the core's own
// tests) a default seam that shows nothing and answers IDOK stands in.
//
// All calls come from the user-interface thread: the receiving thread posts
// its errors there (WM_AUCTION_SESSION_ERROR).
#pragma once

#include "framework/platform.h"
#include "auction/client_list.h"

class CServerMessage;
class CLot;
struct CSessionSettings;

// What a view update is about (CAuction::UpdateViews, CClientSeam::OnLotChanged
// and AddEvent).
enum ViewUpdate : int
{
    kViewEvent = 0,        // a live event: its lot's rows and one history line
    kViewModelRebuilt = 4, // the model was rebuilt (login, end of the load): reload the lists
    kViewTenderLots = 5    // every lot of the record's tender changed (a bid for every lot): repaint their rows
};

class CClientSeam
{
public:
    virtual ~CClientSeam() = default;

    // The lots list: repaint the rows the record affects (index >= 0), or,
    // with index < 0 and what == kViewModelRebuilt, rebuild the whole list,
    // or with kViewTenderLots repaint the rows of the record's tender (those
    // shown). The bids list is refreshed when the selected row is affected.
    virtual void OnLotChanged(int what, const CServerMessage* record, int index) = 0;
    // The history: with what == kViewEvent append the event's line (built by the
    // session core's event-line formatter) and select the last line.
    virtual void AddEvent(int what, CLot* lot, const CServerMessage* record) = 0;
    // The history: append a plain line.
    virtual void AddHistoryLine(LPCSTR text) = 0;
    // The ticker: append a text to the scrolling strip.
    virtual void AddTickerText(LPCSTR text) = 0;
    // The pop-up notifier; when the notification closes the frame gets
    // WM_NOTIFIER_DONE with the flag and the lot.
    virtual void ShowNotification(LPCSTR text, int flag, CLot* lot) = 0;
    // The program's own modal message box; returns the button id (IDOK,
    // IDYES, IDNO ...). May be called from the receiving thread.
    virtual int MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style) = 0;
    // The user's clients.
    virtual CClientList& GetClientList() = 0;
    // The session's settings changed (CAuction::SetSettings); the windows
    // that follow a setting take it from here.
    virtual void OnSettingsChanged(const CSessionSettings& settings) {}
    // A live record's walk of many lots is under way on the user-interface
    // thread (called every few thousand lots): the windows may answer what
    // was sent to them and paint, but take no input and run no command
    // (the model is half-way through the change).
    virtual void KeepAnswering() {}
};

// Installs the seam the core calls from now on and returns the previous one;
// null installs the default seam again. The caller keeps ownership.
CClientSeam* SetClientSeam(CClientSeam* seam);
// The installed seam; never null.
CClientSeam& GetClientSeam();

// The program's message box, through the installed seam.
int AppMessageBox(LPCSTR text, LPCSTR title, UINT style);
// The same; the owner is passed on for seams that use it.
int AppMessageBoxEx(HWND owner, LPCSTR text, LPCSTR title, UINT style);

// Installs a seam for the lifetime of a scope, restoring the previous one.
class CClientSeamScope
{
public:
    explicit CClientSeamScope(CClientSeam* seam) : m_previous(SetClientSeam(seam)) {}
    ~CClientSeamScope() { SetClientSeam(m_previous); }
    CClientSeamScope(const CClientSeamScope&) = delete;
    CClientSeamScope& operator=(const CClientSeamScope&) = delete;

private:
    CClientSeam* m_previous;
};
