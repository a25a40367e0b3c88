// The client's main MDI frame: the status bar with the connection-status
// pane, the docked bars "Lista de Lances" and "Histórico", the MDI child with
// the lots list, and the one-second keep-alive timer. Its handlers receive
// the server's records from the connection's receiving thread (window
// messages of auction/session_messages.h) and hand them to the session object, and
// the client seam routes the session's view updates back to its windows.
#pragma once

#include "framework/framework.h"
#include "auction/client_seam.h"
#include "client/ctl_history.h"
#include "client/ctl_lots.h"
#include "client/ctl_notifier.h"
#include "client/dx_ribbon.h"
#include "client/ticker.h"
#include "toolkit/tabs/tab_mdi_wnd.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/status_control_bar.h"

#include <cstdint>
#include <deque>
#include <functional>

class CAuction;
class CBid;
class CCtlConnectionStatus;
class CDlgBid;
class CDlgBidsList;
class CDlgLoading;
class CFrameLists;
class CLot;

// What the bid dialog hands back for command 10.
struct CBidChoice
{
    double value = 0.0;            // the bid value
    double icmsPercent = 0.0;      // ICMS percentage (sent times 100)
    double reductionPercent = 0.0; // reduction percentage (sent times 100)
    int32_t clientLow = 0;         // the chosen client's two key ids
    int32_t clientHigh = 0;
};

// What the end-of-session dialog hands back for command 430.
struct CFinishChoice
{
    bool publishNames = false; // "&Publicar Nomes" marked
    bool endSession = false;   // "&Encerrar" chosen rather than "Continuar &Amanhã"
};

class CFrame : public CExtNCW<CMDIFrameWnd>, public CLotSelectionSink
{
    DECLARE_DYNAMIC(CFrame)
public:
    enum
    {
        kStatusPaneCount = 5,
        kConnectionPane = 4,
        kConnectionPaneWidth = 70
    };

    CFrame();
    ~CFrame() override;

    // Creates the frame window from resource 128 and makes it the target of
    // the connection's messages.
    BOOL LoadClientFrame();
    // Creates the lots child with the shared menu and accelerators.
    BOOL CreateListsWindow(HMENU hMenu, HACCEL hAccel);

    // The lot selected in the lots list, or null.
    CLot* GetSelectedLot() const;
    // The lots list's selection changed (also after a reload).
    void SelectLot(CLot* lot) override;
    // A pop-up notification; when it has been dismissed the notifier posts
    // WM_NOTIFIER_DONE with the flag and the lot's key.
    void ShowNotification(LPCSTR text, int flag, CLot* lot);

    // The clock of the interval between hammers: whole seconds of the steady
    // clock (CClock::SteadyMilliseconds), which no setting of the system's
    // time moves.
    static int64_t HammerClockSeconds();
    // The time (HammerClockSeconds) of the last hammer or withdrawal that
    // passed the interval check; the program's start time at first.
    static int64_t GetLastHammerTime();
    static void SetLastHammerTime(int64_t seconds);
    // True (and the reference time moves to now) when at least 4 whole
    // seconds passed since the last accepted hammer; otherwise says so.
    bool CheckHammerInterval();

    // Connects and logs in with these credentials (the Connect command after
    // its logon dialog). False when the connection failed.
    bool ConnectWith(LPCSTR login, LPCSTR password);

    CFrameLists* GetListsChild() const { return m_pListsChild; }
    CCtlLots* GetLots() const;
    CCtlHistory& GetHistory() { return m_wndHistory; }
    CRollBar& GetTicker() { return m_wndTicker; }
    CCtlNotifier& GetNotifier() { return m_wndNotifier; }
    // The bids-list dialog in the "Lista de Lances" bar, or null.
    CDlgBidsList* GetBidsDialog() const { return m_pBidsDialog; }
    CExtStatusControlBar& GetStatusBar() { return m_wndStatusBar; }
    // The ribbon at the top: the frame's one command surface (the frame
    // shows no platform menu).
    CDXRibbon& GetRibbon() { return m_wndRibbon; }
    CExtTabMdiWnd& GetMdiTabs() { return m_wndTabs; }
    CCtlConnectionStatus* GetConnectionPane() const { return m_pConnectionPane; }
    // The open loading dialog, or null (one that ended itself is gone).
    CDlgLoading* GetLoadingDialog() const;
    int GetRecordsDone() const { return m_recordsDone; }
    int GetRecordsTotal() const { return m_recordsTotal; }
    void InvalidateConnectionPane();

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // The status prompt of a command through the toolkit's resource manager,
    // so that the toolkit's commands speak the program's language.
    void GetMessageString(UINT nID, CString& rMessage) const override;

protected:
    // The modal steps of a session, virtual so that tests can answer them.
    // The logon dialog: IDOK with the login and password.
    virtual INT_PTR RunLogonDialog(CString& login, CString& password);
    // The room dialog: IDOK with a non-empty room mask.
    virtual INT_PTR RunRoomsDialog(WORD& mask);
    // Opens the loading dialog over the frame.
    virtual void OpenLoadingDialog();
    // The command dialogs: IDOK means go ahead with what they filled in.
    virtual INT_PTR RunBidDialog(CLot* lot, CBidChoice& choice);
    // Timed closing of a lot going once: seconds 0 = no timed closing.
    virtual INT_PTR RunAutocountDialog(CLot* lot, int& seconds);
    virtual INT_PTR RunEndExtensionDialog(CLot* lot, bool& negotiated);
    // The free text; toLot when it goes with the selected lot.
    virtual INT_PTR RunMessageDialog(bool lotSelected, CString& text, bool& toLot);
    virtual INT_PTR RunFinishDialog(int openLots, LPCSTR tenderText, CFinishChoice& choice);
    virtual INT_PTR RunMinimumVariationDialog(CLot* lot, double& variation);
    virtual INT_PTR RunUnlockDialog(CLot* lot, int32_t& low, int32_t& high);
    // Opens one of the operator's pages with its "proguid" key text; a
    // browser that could not be opened is reported.
    virtual bool OpenWebPage(LPCSTR path, LPCSTR keyText, int show);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpCreateStruct);
    afx_msg void OnClose();
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnDestroy();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    afx_msg void OnConnect();
    afx_msg void OnConfigure();
    afx_msg void OnAppExit();
    afx_msg BOOL OnToggleView(UINT nID);
    afx_msg void OnUpdateToggleView(CCmdUI* pCmdUI);
    // Commands of the lots (frame_commands.cpp).
    afx_msg void OnLotDetail();
    afx_msg void OnBid();
    afx_msg void OnHammer();
    afx_msg void OnWithdraw();
    afx_msg void OnOpenLot();
    afx_msg void OnCancelLot();
    afx_msg void OnSendMessage();
    afx_msg void OnUnlockBid();
    afx_msg void OnMinimumVariation();
    afx_msg void OnPublishNames();
    afx_msg void OnRandomClosing();
    afx_msg void OnStartExtension();
    afx_msg void OnEndExtension();
    afx_msg void OnPresentDefence();
    // The auctioneer's commands: only for the selected lot of a tender this
    // user auctions.
    afx_msg void OnUpdateAuctioneerCommand(CCmdUI* pCmdUI);
    // A notification finished (WM_NOTIFIER_DONE): the convocation question,
    // one at a time; a lot clicked while one is open waits for it, once.
    afx_msg LRESULT OnConvocationPrompt(WPARAM wParam, LPARAM lParam);
    void AskConvocation(const CNotificationLotKey& key);

    // Records of the receiving thread (frame_server.cpp).
    afx_msg LRESULT OnServerMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRoomListMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBulkProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBulkData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoadFinished(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoginAccepted(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnSessionError(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    // A step of the bulk load (every CAuction::kBulkStepRecords records):
    // the loading dialog's progress, the window's messages every
    // kLoadPumpMs; false stops the load (the connection closed: "Cancelar").
    static bool OnBulkStep(void* context, int done, int count);
    // Serves the thread's messages while the load is applied, as a modal
    // loop would: the frame is disabled meanwhile, the loading dialog is
    // not (its keys go through it).
    void PumpWhileLoading();
    void ShowProgress();

public:
    // A live record's long walk of the model (CClientSeam::KeepAnswering):
    // every kLoadPumpMs at most, what was sent to the thread's windows and
    // their paints are served; input and posted messages wait for the walk
    // to end (no command runs on a model half-way through a change).
    void PumpWhileWalking();

private:
    bool CreateHistoryBar();
    bool CreateBidsBar();
    // The MDI children that show (the lots child, so far the only one).
    int CountMdiChildren() const;
    // F6 (forward) and Shift+F6: the focus to the next list that shows, from
    // the lots list to the bids list and the history and round; false when
    // none shows.
    bool MoveFocusAmongLists(bool forward);

    CFrameLists* m_pListsChild = nullptr;
    CDXRibbon m_wndRibbon;
    CExtStatusControlBar m_wndStatusBar;
    CExtControlBar m_wndHistoryBar;
    CExtControlBar m_wndBidsBar;
    CDlgBidsList* m_pBidsDialog = nullptr;
    // The bid dialog while it is open: it follows its lot's live values.
    CDlgBid* m_pOpenBidDialog = nullptr;
    CRollBar m_wndTicker;
    CCtlNotifier m_wndNotifier;
    CCtlHistory m_wndHistory;
    CExtTabMdiWnd m_wndTabs;
    CCtlConnectionStatus* m_pConnectionPane = nullptr;
    bool m_bConnecting = false;
    // The lots whose convocation question is open (the first) or waits.
    std::deque<CNotificationLotKey> m_convocationQuestions;
    int m_recordsDone = 0;
    int m_recordsTotal = 0;
    // While the transfer comes the two count its packed bytes, not records.
    bool m_progressInBytes = false;
    // While the bulk load is applied: when the window's messages were last
    // served and the progress last shown, whether the load must stop (the
    // program is quitting) and whether a close waits for its end.
    bool m_bApplyingLoad = false;
    bool m_bLoadStopped = false;
    bool m_bCloseAfterLoad = false;
    // Readings of the installed clock (CClock), as every pacing of the
    // program reads it.
    int64_t m_lastLoadPump = 0;
    int64_t m_lastWalkPump = 0;     // a live walk's messages last served
    int64_t m_lastProgressTick = 0; // the transfer's progress last shown
    int m_lastProgressShown = 0;
};

// Pages of the operator's web site.
// The site (scheme and host) in front of the pages' paths.
extern const char kOperatorSite[];
// Opens an address with the shell verb "open" in the given show state;
// true when the shell reports success (a result above 31). Tests replace
// the shell through SetShellOpener (null restores it).
bool RunShellOpen(LPCSTR address, int show = SW_SHOWMINIMIZED);
void SetShellOpener(std::function<bool(LPCSTR address, int show)> opener);
// Percent-encodes a query value: every byte other than A-Z a-z 0-9 - _ . ~
// becomes "%XX" (base64's "+", "/" and "=" survive the trip).
CString PercentEncode(LPCSTR text);
// site + path + "?proguid=" + the percent-encoded base64 of the key text.
CString BuildOperatorPageAddress(LPCSTR site, LPCSTR path, LPCSTR keyText);
// Opens the operator's page (kOperatorSite + path) with that key text; a
// browser that could not be opened is reported ("Atenção"). Returns whether
// it opened.
bool OpenOperatorPage(LPCSTR path, LPCSTR keyText, int show = SW_SHOWMINIMIZED);

// The frame of this process while its window exists, else null.
CFrame* GetClientFrame();

// The client windows' side of the session core: view updates go to the
// frame's lists and history, message boxes to the client's message box.
// Installed at start-up; works without a frame (updates then go nowhere).
class CFrameSeam : public CClientSeam
{
public:
    void OnLotChanged(int what, const CServerMessage* record, int index) override;
    void AddEvent(int what, CLot* lot, const CServerMessage* record) override;
    void AddHistoryLine(LPCSTR text) override;
    void AddTickerText(LPCSTR text) override;
    void ShowNotification(LPCSTR text, int flag, CLot* lot) override;
    int MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style) override;
    CClientList& GetClientList() override;
    void OnSettingsChanged(const CSessionSettings& settings) override;
    void KeepAnswering() override;
};

// The process's seam object.
CFrameSeam& GetFrameSeam();
