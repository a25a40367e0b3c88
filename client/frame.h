// The client's main MDI frame: the status bar with the connection-status
// pane, the docked bars "Lista de Lances" and "Histórico", the MDI child with
// the lots list, and the one-second keep-alive timer. Its handlers receive
// the server's records from the connection's receiving thread (window
// messages WM_USER+1 to WM_USER+6) and hand them to the session object, and
// the client seam routes the session's view updates back to its windows.
#pragma once

#include "framework/framework.h"
#include "auction/client_seam.h"
#include "client/ctl_history.h"
#include "client/ctl_lots.h"
#include "toolkit/controls/tab_mdi_wnd.h"
#include "toolkit/docking/control_bar.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/status_control_bar.h"

class CAuction;
class CCtlConnectionStatus;
class CDlgLoading;
class CFrameLists;
class CLot;

class CFrame : public CExtNCW<CMDIFrameWnd>, public CLotSelectionSink {
    DECLARE_DYNAMIC(CFrame)
public:
    enum { kStatusPaneCount = 5, kConnectionPane = 4, kConnectionPaneWidth = 70 };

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
    // A pop-up notification (kept small until the notifier exists: the text
    // goes to the status bar's message pane).
    void ShowNotification(LPCSTR text, int flag, CLot* lot);

    // Connects and logs in with these credentials (the Connect command after
    // its logon dialog). False when the connection failed.
    bool ConnectWith(LPCSTR login, LPCSTR password);

    CFrameLists* GetListsChild() const { return m_pListsChild; }
    CCtlLots* GetLots() const;
    CCtlHistory& GetHistory() { return m_wndHistory; }
    CExtStatusControlBar& GetStatusBar() { return m_wndStatusBar; }
    CCtlConnectionStatus* GetConnectionPane() const { return m_pConnectionPane; }
    // The open loading dialog, or null (one that ended itself is gone).
    CDlgLoading* GetLoadingDialog() const;
    int GetRecordsDone() const { return m_recordsDone; }
    int GetRecordsTotal() const { return m_recordsTotal; }
    void InvalidateConnectionPane();

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

protected:
    // The modal steps of a session, virtual so that tests can answer them.
    // The logon dialog: IDOK with the login and password.
    virtual INT_PTR RunLogonDialog(CString& login, CString& password);
    // The room dialog: IDOK with a non-empty room mask.
    virtual INT_PTR RunRoomsDialog(WORD& mask);
    // Opens the loading dialog over the frame.
    virtual void OpenLoadingDialog();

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
    // Commands whose handlers come with the next part of the client stay
    // disabled until then.
    afx_msg void OnUpdatePendingCommand(CCmdUI* pCmdUI);

    // Records of the receiving thread (frame_server.cpp).
    afx_msg LRESULT OnServerMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnRoomListMessage(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBulkProgress(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnBulkData(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoadFinished(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnLoginAccepted(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    static void OnBulkStep(void* context, int done, int count);
    void ShowProgress();
    bool CreateHistoryBar();
    bool CreateBidsBar();

    CFrameLists* m_pListsChild = nullptr;
    CExtStatusControlBar m_wndStatusBar;
    CExtControlBar m_wndHistoryBar;
    CExtControlBar m_wndBidsBar;
    CListBox m_wndBidsPlaceholder;
    CCtlHistory m_wndHistory;
    CExtTabMdiWnd m_wndTabs;
    CCtlConnectionStatus* m_pConnectionPane = nullptr;
    bool m_bConnecting = false;
    int m_recordsDone = 0;
    int m_recordsTotal = 0;
};

// The frame of this process while its window exists, else null.
CFrame* GetClientFrame();

// The client windows' side of the session core: view updates go to the
// frame's lists and history, message boxes to the client's message box.
// Installed at start-up; works without a frame (updates then go nowhere).
class CFrameSeam : public CClientSeam {
public:
    void OnLotChanged(int what, const CServerMessage* record, int index) override;
    void AddEvent(int what, CLot* lot, const CServerMessage* record) override;
    void AddHistoryLine(LPCSTR text) override;
    void AddTickerText(LPCSTR text) override;
    void ShowNotification(LPCSTR text, int flag, CLot* lot) override;
    int MessageBox(HWND owner, LPCSTR text, LPCSTR title, UINT style) override;
    CClientList& GetClientList() override;
};

// The process's seam object.
CFrameSeam& GetFrameSeam();
