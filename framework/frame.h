// Frame windows: CFrameWnd (bars along its edges, a view or other pane in the
// rest, command routing view -> frame -> application, status prompts), the MDI
// frame CMDIFrameWnd with its MDI client, and the MDI child CMDIChildWnd.
#pragma once

#include "framework/platform.h"
#include "framework/geometry.h"
#include "framework/constants.h"
#include "framework/collections.h"
#include "framework/string.h"
#include "framework/cmdtarget.h"
#include "framework/wnd.h"

class CControlBar;
class CDockBar;
class CView;
class CDocument;
class CMenu;
class CMDIChildWnd;
class CMiniDockFrameWnd;
struct CCreateContext;
class COleFrameHook;
struct CPrintPreviewState;

// What a frame's RepositionBars hands to each bar in WM_SIZEPARENT: the
// rectangle still free (each bar takes its edge of it), the total size of the
// bars so far, whether bars stretch across, and the deferred-move batch
// (nullptr in a query: nothing moves).
struct AFX_SIZEPARENTPARAMS
{
    HDWP hDWP;
    RECT rect;
    SIZE sizeTotal;
    BOOL bStretch;
};

// Moves hWnd to *lpRect as part of the layout's deferred batch (or at once
// when lpLayout is nullptr); nothing when the window already has that rectangle
// or the layout is a query (no HDWP). Windows that answer WM_SIZEPARENT
// themselves place themselves with it.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect);

class CFrameWnd : public CWnd
{
    DECLARE_DYNCREATE(CFrameWnd)

public:
    static const CRect rectDefault;

    CFrameWnd();
    ~CFrameWnd() override;

    BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle = WS_OVERLAPPEDWINDOW,
                const RECT& rect = rectDefault, CWnd* pParentWnd = nullptr, LPCTSTR lpszMenuName = nullptr,
                DWORD dwExStyle = 0, CCreateContext* pContext = nullptr);

    // Menu, accelerators, icon and title (first "\n" part of the string) from one id.
    virtual BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);

    // Attributes.
    virtual CDocument* GetActiveDocument();
    CView* GetActiveView() const { return m_pViewActive; }
    void SetActiveView(CView* pViewNew, BOOL bNotify = TRUE);
    virtual CFrameWnd* GetActiveFrame() { return this; }
    BOOL IsFrameWnd() const override { return TRUE; }

    CString GetTitle() const { return m_strTitle; }
    void SetTitle(LPCTSTR lpszTitle) { m_strTitle = lpszTitle; }

    BOOL m_bAutoMenuEnable;
    int m_nWindow; // view number in the title, -1 for none (0 and below: none)

    // Operations.
    virtual void RecalcLayout(BOOL bNotify = TRUE);
    virtual void ActivateFrame(int nCmdShow = -1);
    void InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible);
    void SetMessageText(LPCTSTR lpszText);
    void SetMessageText(UINT nID);
    void DelayRecalcLayout(BOOL bNotify = TRUE);
    void BringToTop(int nCmdShow = SW_SHOWNORMAL);

    // Control bars.
    void EnableDocking(DWORD dwDockStyle);
    void DockControlBar(CControlBar* pBar, UINT nDockBarID = 0, LPCRECT lpRect = nullptr);
    void DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    void ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect = nullptr);
    CControlBar* GetControlBar(UINT nID);
    void ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay);
    // Floats a bar in a mini frame at point (screen); dwStyle: CBRS_ALIGN_TOP or _LEFT.
    void FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle = CBRS_ALIGN_TOP);
    // A new floating frame of m_pFloatingFrameClass (throws on failure).
    CMiniDockFrameWnd* CreateFloatingFrame(DWORD dwStyle);
    void AddControlBar(CControlBar* pBar);
    void RemoveControlBar(CControlBar* pBar);
    virtual BOOL IsTracking() const;

    CPtrList m_listControlBars;
    CRuntimeClass* m_pFloatingFrameClass; // class of the frames bars float in (EnableDocking sets it)

    // Status prompts.
    virtual void GetMessageString(UINT nID, CString& rMessage) const;
    virtual CWnd* GetMessageBar();
    // Print preview: entering hides the visible control bars (remembered),
    // gives the window pState->nIDMainPane the main pane id (the main pane is
    // hidden meanwhile), takes the menu and the accelerators away and lays
    // the frame out; leaving gives all of it back. pState keeps what is
    // given back and must be the same object both ways.
    virtual void OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState);
    // In print preview: from OnSetPreviewMode(TRUE) to OnSetPreviewMode(FALSE).
    virtual BOOL IsPrintPreview() const { return m_pPreviewState != nullptr; }
    // In-place OLE frames are not provided either: always nullptr.
    COleFrameHook* m_pNotifyHook;

    // Title and menu.
    virtual void OnUpdateFrameTitle(BOOL bAddToTitle);
    virtual void OnUpdateFrameMenu(HMENU hMenuAlt);
    virtual HMENU GetDefaultMenu();
    virtual HACCEL GetDefaultAccelerator();
    BOOL LoadAccelTable(LPCTSTR lpszResourceName);
    void UpdateFrameTitleForDocument(LPCTSTR lpszDocName);

    // Idle work of the frame (menu, title, delayed layout, message text).
    virtual void OnIdleUpdateCmdUI();

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    BOOL DestroyWindow() override;
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;

    // m_nIdleFlags bits.
    enum IdleFlags
    {
        idleMenu = 1,
        idleTitle = 2,
        idleNotify = 4,
        idleLayout = 8
    };
    UINT m_nIdleFlags;
    BOOL m_bInRecalcLayout;
    CRect m_rectBorder; // space left around the pane by RecalcLayout

    UINT m_nIDHelp;
    UINT m_nIDTracking;    // prompt id wanted in the message bar
    UINT m_nIDLastMessage; // prompt id shown in the message bar
    BOOL m_bHelpMode;
    int m_nShowDelay; // SW_* applied at the next idle, -1 for none
    HMENU m_hMenuDefault;
    HACCEL m_hAccelTable;
    HMENU m_hMenuAlt;

protected:
    CView* m_pViewActive;
    CString m_strTitle;
    CPrintPreviewState* m_pPreviewState; // while in print preview
    CPtrList m_listPreviewHiddenBars;    // bars the preview hid

    virtual BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    CWnd* CreateView(CCreateContext* pContext, UINT nID = AFX_IDW_PANE_FIRST);
    int OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext);
    LPCTSTR GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource);
    CDockBar* FindDockBar(UINT nDockBarID);

    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnDestroy();
    afx_msg void OnClose();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnSetFocus(CWnd* pOldWnd);
    afx_msg void OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized);
    afx_msg void OnEnable(BOOL bEnable);
    afx_msg BOOL OnEraseBkgnd(CDC* pDC);
    afx_msg void OnInitMenuPopup(CMenu* pPopupMenu, UINT nIndex, BOOL bSysMenu);
    afx_msg void OnEnterIdle(UINT nWhy, CWnd* pWho);
    afx_msg void OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu);
    afx_msg LRESULT OnSetMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnPopMessageString(WPARAM wParam, LPARAM lParam);
    afx_msg LRESULT OnIdleUpdateCmdUIMsg(WPARAM wParam, LPARAM lParam);
    afx_msg void OnUpdateKeyIndicator(CCmdUI* pCmdUI);
    afx_msg void OnUpdateControlBarMenu(CCmdUI* pCmdUI);
    afx_msg BOOL OnBarCheck(UINT nID);

    DECLARE_MESSAGE_MAP()

    friend class CWinThread;
    friend class CMDIChildWnd;
    friend class CControlBar;
};

class CMDIFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIFrameWnd)

public:
    CMDIFrameWnd();

    HWND m_hWndMDIClient;

    BOOL LoadFrame(UINT nIDResource, DWORD dwDefaultStyle = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;
    virtual BOOL CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu);

    void MDIActivate(CWnd* pWndActivate);
    CMDIChildWnd* MDIGetActive(BOOL* pbMaximized = nullptr) const;
    void MDIIconArrange();
    void MDIMaximize(CWnd* pWnd);
    void MDINext();
    void MDIPrev();
    void MDIRestore(CWnd* pWnd);
    CMenu* MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu);
    void MDITile();
    void MDICascade();
    void MDITile(int nType);
    void MDICascade(int nType);
    CMDIChildWnd* CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu = nullptr, HACCEL hAccel = nullptr);

    CFrameWnd* GetActiveFrame() override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    HMENU GetWindowMenuPopup(HMENU hMenuBar);
    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = adjustBorder) override;
    BOOL DestroyWindow() override;
    void DelayUpdateFrameMenu(HMENU hMenuAlt);
    void OnIdleUpdateCmdUI() override;

protected:
    BOOL OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnUpdateMDIWindowCmd(CCmdUI* pCmdUI);
    afx_msg BOOL OnMDIWindowCmd(UINT nID);

    DECLARE_MESSAGE_MAP()

    friend class CMDIChildWnd;
};

class CMDIChildWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMDIChildWnd)

public:
    CMDIChildWnd();

    virtual BOOL Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName,
                        DWORD dwStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = rectDefault,
                        CMDIFrameWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr);
    BOOL LoadFrame(UINT nIDResource,
                   DWORD dwDefaultStyle = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                   CWnd* pParentWnd = nullptr, CCreateContext* pContext = nullptr) override;

    CMDIFrameWnd* GetMDIFrame();
    void MDIDestroy();
    void MDIActivate();
    void MDIMaximize();
    void MDIRestore();
    void SetHandles(HMENU hMenu, HACCEL hAccel);

    HMENU m_hMenuShared;
    BOOL m_bPseudoInactive; // active but hidden: counted as inactive

    BOOL DestroyWindow() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    void ActivateFrame(int nCmdShow = -1) override;
    void OnUpdateFrameTitle(BOOL bAddToTitle) override;
    void OnUpdateFrameMenu(BOOL bActive, CWnd* pActivateWnd, HMENU hMenuAlt);
    void OnUpdateFrameMenu(HMENU hMenuAlt) override;
    CWnd* GetMessageBar() override;

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    LRESULT DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam) override;

    afx_msg int OnCreate(LPCREATESTRUCT lpcs);
    afx_msg void OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd* pDeactivateWnd);

    DECLARE_MESSAGE_MAP()

    friend class CMDIFrameWnd;
};

// A small tool-window frame (MFS_* styles) for floating bars and palettes.
class CMiniFrameWnd : public CFrameWnd
{
    DECLARE_DYNCREATE(CMiniFrameWnd)

public:
    CMiniFrameWnd();

    virtual BOOL Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                        CWnd* pParentWnd = nullptr, UINT nID = 0);
    // Hides CWnd's forms: a mini frame takes a rectangle and an owner.
    virtual BOOL CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect,
                          CWnd* pParentWnd = nullptr, UINT nID = 0);

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
};

// The floating frame of docked bars: a mini frame holding one floating dock
// bar (id AFX_IDW_DOCKBAR_FLOAT) that stays in the main frame's bar list.
class CMiniDockFrameWnd : public CMiniFrameWnd
{
    DECLARE_DYNCREATE(CMiniDockFrameWnd)

public:
    CMiniDockFrameWnd();

    virtual BOOL Create(CWnd* pParent, DWORD dwBarStyle);
    // The floating dock bar (nullptr before Create).
    CDockBar* GetFloatingDockBar() const { return m_pDockBar; }
    // Set while the frame is disabled because the frame that owns it is (a
    // modal dialog runs over that frame); the owner enables it again with
    // itself. A floating frame disabled for another reason stays disabled.
    bool m_bDisabledWithOwner;

protected:
    // Makes the floating dock bar object; a toolkit frame returns its own kind.
    // The object deletes itself with its window.
    virtual CDockBar* CreateFloatingDockBarObject();

    CDockBar* m_pDockBar;

    afx_msg void OnClose();
    afx_msg void OnNcLButtonDblClk(UINT nHitTest, CPoint point);

    DECLARE_MESSAGE_MAP()
};
