/*
 * Runs the frame windows of the program: plain frames, MDI frames with their children, and the
 * small frames that hold floating bars. Layout goes through RecalcLayout to RepositionBars, where
 * the bars take their edges in turn and the pane gets what is left. Commands and keys are offered
 * to the active view or child before the frame, and the frame before the application. Menu, title,
 * layout and prompt changes can be put off by setting m_nIdleFlags or m_nIDTracking, which
 * OnIdleUpdateCmdUI works off at the next idle. Frames delete themselves in PostNcDestroy, so a
 * frame pointer must not be used after its window has gone or its creation has failed.
 */
#include "framework/frame.h"
#include "framework/print.h"

#include "framework/app.h"
#include "framework/controlbar.h"
#include "framework/exceptions.h"
#include "framework/framework_ids.h"
#include "framework/menu.h"
#include "framework/module.h"
#include "framework/view.h"

#include <cstdio>
#include <cstring>
#include <vector>

#ifndef AFX_IDS_MDICHILD
#define AFX_IDS_MDICHILD 0xEF1F
#endif

namespace {

// The dock bars a frame can have, in the order EnableDocking creates them
// and DockControlBar looks for a free side.
struct DockSide
{
    // Child window id by which FindDockBar finds the bar again.
    UINT nID;
    // The side, used both as a style when the dock bar is created and as a mask against the sides
    // a bar or a caller allows.
    DWORD dwStyle;
};
// The order matters to DockControlBar: a bar that may dock on any side goes to the top if a top
// dock bar exists, then bottom, left and right.
const DockSide kDockSides[4] = {
    {AFX_IDW_DOCKBAR_TOP, CBRS_TOP},
    {AFX_IDW_DOCKBAR_BOTTOM, CBRS_BOTTOM},
    {AFX_IDW_DOCKBAR_LEFT, CBRS_LEFT},
    {AFX_IDW_DOCKBAR_RIGHT, CBRS_RIGHT},
};

// The text before the first "\n" of a resource string ("title\nprompt...").
CString FirstSubString(const CString& full)
{
    // A string without a line break is returned whole, so "Ready" stays "Ready" and "Editor\nDoc"
    // gives "Editor".
    const int n = full.Find('\n');
    return n < 0 ? full : full.Left(n);
}

} // namespace

// Moves a child window to lpRect, given in the parent's client coordinates. With a layout the move
// joins the deferred batch, without one it happens at once. A bar can call this during
// WM_SIZEPARENT without knowing whether the pass is real or a query.
void AFXAPI AfxRepositionWindow(AFX_SIZEPARENTPARAMS* lpLayout, HWND hWnd, LPCRECT lpRect)
{
    ASSERT(hWnd != nullptr && lpRect != nullptr);
    HWND hWndParent = ::GetParent(hWnd);
    ASSERT(hWndParent != nullptr);

    // A layout without a batch handle is a size query, or a batch that has already failed; in both
    // cases nothing may move.
    if (lpLayout != nullptr && lpLayout->hDWP == nullptr)
        return;

    // The current rectangle in the parent's client coordinates.
    CRect rectOld;
    ::GetWindowRect(hWnd, &rectOld);
    ::MapWindowPoints(nullptr, hWndParent, reinterpret_cast<LPPOINT>(&rectOld), 2);
    // A window already in place is left out of the batch, which saves it a needless move and
    // repaint.
    if (::EqualRect(&rectOld, lpRect))
        return;

    const UINT flags = SWP_NOACTIVATE | SWP_NOZORDER;
    const int cx = lpRect->right - lpRect->left;
    const int cy = lpRect->bottom - lpRect->top;
    // DeferWindowPos may return a different handle from the one passed in, so the result has to be
    // stored back for the next window in the batch.
    if (lpLayout != nullptr)
        lpLayout->hDWP = ::DeferWindowPos(lpLayout->hDWP, hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, flags);
    else
        ::SetWindowPos(hWnd, nullptr, lpRect->left, lpRect->top, cx, cy, flags);
}

// ===========================================================================
// CWnd::RepositionBars - the layout pass shared by frames, dialogs and views

void CWnd::RepositionBars(UINT nIDFirst, UINT nIDLast, UINT nIDLeftOver, UINT nFlags, LPRECT lpRectParam,
                          LPCRECT lpRectClient, BOOL bStretch)
{
    // This structure travels through the bars by WM_SIZEPARENT. The handlers are expected to cut
    // their edge from rect and add to sizeTotal, so after the loop rect holds the room left for
    // the pane and sizeTotal the size the bars asked for.
    AFX_SIZEPARENTPARAMS layout;
    layout.bStretch = bStretch;
    layout.sizeTotal.cx = layout.sizeTotal.cy = 0;
    if (lpRectClient != nullptr)
        layout.rect = *lpRectClient;
    else
        ::GetClientRect(m_hWnd, &layout.rect);
    const bool bQuery = (nFlags & reposQuery) != 0;
    // The null handle of a query makes AfxRepositionWindow return early, so bars can be measured
    // without moving. The 8 is just a starting size for the batch, which the system enlarges as
    // needed.
    layout.hDWP = bQuery ? nullptr : ::BeginDeferWindowPos(8);

    // Each bar in z-order takes its edge of what is left; only windows with a
    // framework object answer WM_SIZEPARENT.
    HWND hWndLeftOver = nullptr;
    for (HWND hWndChild = ::GetTopWindow(m_hWnd); hWndChild != nullptr; hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        // Ids are compared as 16-bit values, the range in which the callers here pass 0 to 0xFFFF.
        // The pane is tested first because its own id also lies in that range; otherwise it would
        // be asked to take an edge like a bar.
        const UINT nIDC = static_cast<UINT>(::GetDlgCtrlID(hWndChild)) & 0xFFFF;
        if (nIDC == nIDLeftOver)
            hWndLeftOver = hWndChild;
        else if (nIDC >= nIDFirst && nIDC <= nIDLast && CWnd::FromHandlePermanent(hWndChild) != nullptr)
            ::SendMessage(hWndChild, WM_SIZEPARENT, 0, reinterpret_cast<LPARAM>(&layout));
    }

    if (bQuery)
    {
        ASSERT(lpRectParam != nullptr);
        // A stretched query answers the area still free after the bars; an unstretched one answers
        // their total size, placed at the origin. RecalcLayout uses the second form to find how
        // large a snapping frame must be.
        if (bStretch)
            ::CopyRect(lpRectParam, &layout.rect);
        else
            ::SetRect(lpRectParam, 0, 0, layout.sizeTotal.cx, layout.sizeTotal.cy);
        return;
    }

    if (nIDLeftOver != 0 && hWndLeftOver != nullptr)
    {
        if (nFlags & reposExtra)
        {
            // A border left free around the pane.
            ASSERT(lpRectParam != nullptr);
            // In this mode the rectangle holds four margins, not a position. Margins of 2 on every
            // side turn a free area of (0, 0, 400, 300) into (2, 2, 398, 298).
            layout.rect.left += lpRectParam->left;
            layout.rect.top += lpRectParam->top;
            layout.rect.right -= lpRectParam->right;
            layout.rect.bottom -= lpRectParam->bottom;
        }
        if ((nFlags & reposNoPosLeftOver) != reposNoPosLeftOver)
        {
            CWnd* pLeftOver = CWnd::FromHandle(hWndLeftOver);
            // The free area is meant for the pane's client part, so the pane first widens it by
            // its own borders through the virtual CalcWindowRect and is then placed by the result.
            pLeftOver->CalcWindowRect(&layout.rect);
            AfxRepositionWindow(&layout, hWndLeftOver, &layout.rect);
        }
    }
    // The handle is null when the batch could not be started or a DeferWindowPos failed, and a
    // null batch must not be ended.
    if (layout.hDWP != nullptr)
        ::EndDeferWindowPos(layout.hDWP);
}

// ===========================================================================
// CFrameWnd

const CRect CFrameWnd::rectDefault(CW_USEDEFAULT, CW_USEDEFAULT, 0, 0);

// The dynamic creation support lets CreateObject build the class from its CRuntimeClass, the way
// CreateFloatingFrame and CreateNewChild build their frames.
IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_SETFOCUS()
    ON_WM_ACTIVATE()
    ON_WM_ENABLE()
    ON_WM_ERASEBKGND()
    ON_WM_INITMENUPOPUP()
    ON_WM_MENUSELECT()
    ON_WM_ENTERIDLE()
    ON_MESSAGE(WM_SETMESSAGESTRING, &CFrameWnd::OnSetMessageString)
    ON_MESSAGE(WM_POPMESSAGESTRING, &CFrameWnd::OnPopMessageString)
    ON_MESSAGE(WM_IDLEUPDATECMDUI, &CFrameWnd::OnIdleUpdateCmdUIMsg)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_CAPS, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_NUM, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_INDICATOR_SCRL, &CFrameWnd::OnUpdateKeyIndicator)
    ON_UPDATE_COMMAND_UI(ID_VIEW_STATUS_BAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_STATUS_BAR, &CFrameWnd::OnBarCheck)
    ON_UPDATE_COMMAND_UI(ID_VIEW_TOOLBAR, &CFrameWnd::OnUpdateControlBarMenu)
    ON_COMMAND_EX(ID_VIEW_TOOLBAR, &CFrameWnd::OnBarCheck)
END_MESSAGE_MAP()

CFrameWnd::CFrameWnd()
    : m_bAutoMenuEnable(TRUE), m_nWindow(-1), m_pFloatingFrameClass(nullptr), m_pNotifyHook(nullptr), m_nIdleFlags(0),
      m_bInRecalcLayout(FALSE), m_nIDHelp(0), m_nIDTracking(0), m_nIDLastMessage(0), m_bHelpMode(FALSE),
      m_nShowDelay(-1), m_hMenuDefault(nullptr), m_hAccelTable(nullptr), m_hMenuAlt(nullptr), m_pViewActive(nullptr),
      m_pPreviewState(nullptr)
{
    // The border holds margins for the pane, handed to RepositionBars with reposExtra. Empty
    // margins let the pane reach right up to the bars.
    m_rectBorder.SetRectEmpty();
    AfxAddFrameWnd(this);
}

CFrameWnd::~CFrameWnd()
{
    AfxRemoveFrameWnd(this);
}

// Loads the menu before the window is made. Once CreateEx succeeds the window owns the menu; until
// then this method must destroy it on failure. On FALSE the frame has deleted itself, so neither
// this code nor the caller may touch a member afterwards.
BOOL CFrameWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                       LPCTSTR lpszMenuName, DWORD dwExStyle, CCreateContext* pContext)
{
    HMENU hMenu = nullptr;
    if (lpszMenuName != nullptr)
    {
        HINSTANCE hInst = AfxFindResourceHandle(lpszMenuName, RT_MENU);
        hMenu = ::LoadMenu(hInst, lpszMenuName);
        if (hMenu == nullptr)
        {
            TRACE("CFrameWnd::Create: menu resource missing\n");
            // No window exists yet to send the last message that would free the frame, so its
            // clean-up is called by hand to keep the rule that a failed Create deletes the frame.
            PostNcDestroy();
            return FALSE;
        }
    }
    m_strTitle = lpszWindowName;
    if (!CreateEx(dwExStyle, lpszClassName, lpszWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                  rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenu, pContext))
    {
        // Just the local handle is used here, because the frame object is already gone.
        if (hMenu != nullptr)
            ::DestroyMenu(hMenu);
        return FALSE;
    }
    return TRUE;
}

// Answers the name of a window class that carries the icon with the resource's id, or null when
// there is no such icon or the usual class already shows it. Null tells Create to let
// PreCreateWindow choose the class.
LPCTSTR CFrameWnd::GetIconWndClass(DWORD dwDefaultStyle, UINT nIDResource)
{
    // A frame with an icon resource of its id gets a class of its own with that icon.
    HINSTANCE hInst = AfxFindResourceHandle(MAKEINTRESOURCE(nIDResource), RT_GROUP_ICON);
    HICON hIcon = ::LoadIcon(hInst, MAKEINTRESOURCE(nIDResource));
    if (hIcon == nullptr)
        return nullptr;
    CREATESTRUCT cs;
    std::memset(&cs, 0, sizeof cs);
    cs.style = dwDefaultStyle;
    // PreCreateWindow is run on an empty structure merely to learn which class the frame would
    // use. That class's style, cursor and background are then copied, so the new class differs
    // from it in the icon alone.
    PreCreateWindow(cs);
    WNDCLASS wndcls;
    if (cs.lpszClass != nullptr && ::GetClassInfo(AfxGetInstanceHandle(), cs.lpszClass, &wndcls) &&
        wndcls.hIcon != hIcon)
        return AfxRegisterWndClass(wndcls.style, wndcls.hCursor, wndcls.hbrBackground, hIcon);
    return nullptr;
}

// Builds the whole frame from one resource id: title string, icon, menu and accelerator table
// share it. A missing string leaves the title as it was and a missing icon gives the usual class,
// but a missing menu makes Create fail.
BOOL CFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    CString strFull;
    if (strFull.LoadString(nIDResource))
        m_strTitle = FirstSubString(strFull);

    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    // Create assigns its window name to m_strTitle, so it is given a copy instead of the member's
    // own text.
    const CString strTitle = m_strTitle;
    if (!Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pParentWnd, MAKEINTRESOURCE(nIDResource), 0L,
                pContext))
        return FALSE; // the frame has deleted itself

    // Kept so that OnUpdateFrameMenu can return to it after a document's menu and OnDestroy can
    // put it back for the window to free.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    LoadAccelTable(MAKEINTRESOURCE(nIDResource));
    // Without a context the views get their first update here. With one it is left to the caller,
    // as InitialUpdateFrame sends the same message once the frame is about to be shown.
    if (pContext == nullptr)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
    return TRUE;
}

// A second call answers FALSE and keeps the first table. A table set earlier, as
// CMDIChildWnd::SetHandles does, blocks loading in the same way.
BOOL CFrameWnd::LoadAccelTable(LPCTSTR lpszResourceName)
{
    if (m_hAccelTable != nullptr)
        return FALSE; // only once
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_ACCELERATOR);
    m_hAccelTable = ::LoadAccelerators(hInst, lpszResourceName);
    return m_hAccelTable != nullptr;
}

// Asked for on each key message, so a change of active document changes the shortcuts without any
// further call.
HACCEL CFrameWnd::GetDefaultAccelerator()
{
    // A document's own table wins over the frame's.
    CDocument* pDoc = GetActiveDocument();
    HACCEL hAccel = pDoc != nullptr ? pDoc->GetDefaultAccelerator() : nullptr;
    return hAccel != nullptr ? hAccel : m_hAccelTable;
}

HMENU CFrameWnd::GetDefaultMenu()
{
    return m_hMenuDefault;
}

// Fills in the shared frame class when the caller named none. The client edge added here is taken
// off again by CreateView when the view draws its own, and by CMiniFrameWnd for small frames.
BOOL CFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
    {
        VERIFY(AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG));
        cs.lpszClass = AFX_WNDFRAMEORVIEW;
    }
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    cs.dwExStyle |= WS_EX_CLIENTEDGE;
    return TRUE;
}

int CFrameWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    return OnCreateHelper(lpcs, static_cast<CCreateContext*>(lpcs->lpCreateParams));
}

// The client must exist before RecalcLayout, which looks for the pane by its id. Answering -1
// makes the system destroy the window, and the frame then deletes itself. CMDIChildWnd shares this
// step but finds its context elsewhere.
int CFrameWnd::OnCreateHelper(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    if (!OnCreateClient(lpcs, pContext))
    {
        TRACE("CFrameWnd: creating the client failed\n");
        return -1;
    }
    // The idle prompt arrives once the frame is running.
    PostMessage(WM_SETMESSAGESTRING, AFX_IDS_IDLEMESSAGE);
    RecalcLayout();
    return 0;
}

// A frame without a context or view class is still valid: it answers TRUE and stays without a
// pane. The view gets AFX_IDW_PANE_FIRST because layout and InitialUpdateFrame find it by that id.
BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* pContext)
{
    if (pContext != nullptr && pContext->m_pNewViewClass != nullptr)
    {
        if (CreateView(pContext, AFX_IDW_PANE_FIRST) == nullptr)
            return FALSE;
    }
    return TRUE;
}

// Creates the view with an empty rectangle, since the RecalcLayout that follows in OnCreateHelper
// gives it its place. Null means the class did not build a window object or the window could not
// be created.
CWnd* CFrameWnd::CreateView(CCreateContext* pContext, UINT nID)
{
    ASSERT(pContext != nullptr && pContext->m_pNewViewClass != nullptr);
    CWnd* pView = dynamic_cast<CWnd*>(pContext->m_pNewViewClass->CreateObject());
    if (pView == nullptr)
        return nullptr;
    // The view deletes itself when its window goes (also when creation fails).
    if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 0, 0), this, nID, pContext))
        return nullptr;
    // A client edge drawn by the view itself replaces the frame's.
    if (pView->GetExStyle() & WS_EX_CLIENTEDGE)
        ModifyStyleEx(WS_EX_CLIENTEDGE, 0, SWP_FRAMECHANGED);
    return pView;
}

void CFrameWnd::OnDestroy()
{
    // The default menu goes with the window; menus set over it belong to others.
    if (m_hMenuDefault != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SetMenu(m_hWnd, m_hMenuDefault);
    CWnd::OnDestroy();
}

void CFrameWnd::OnClose()
{
    // In print preview closing the frame ends the preview (the preview's
    // close procedure), when it gave one.
    if (m_pPreviewState != nullptr && m_pPreviewState->lpfnCloseProc != nullptr)
    {
        m_pPreviewState->lpfnCloseProc(this);
        return;
    }
    DestroyWindow();
}

// Switches the frame into print preview and back. Entering saves the focus, menu, accelerators and
// visible bars, and leaving restores them from the same state object, so the caller must keep
// pState alive in between. Entering twice, or leaving with another state than the current one,
// does nothing.
void CFrameWnd::OnSetPreviewMode(BOOL bPreview, CPrintPreviewState* pState)
{
    ASSERT(pState != nullptr);
    if (bPreview)
    {
        if (m_pPreviewState != nullptr)
            return;
        m_pPreviewState = pState;
        pState->hWndFocus = ::GetFocus();
        pState->dwStates = 0;
        m_listPreviewHiddenBars.RemoveAll();
        for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;)
        {
            CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
            // Dock bars stay, because they are the containers; a bar that is already hidden is
            // left off the list, so leaving the preview does not show it by mistake.
            if (pBar->IsDockBar() || (pBar->GetStyle() & WS_VISIBLE) == 0)
                continue;
            const UINT nID = pBar->GetDlgCtrlID();
            // The mask has one bit for each of the 32 ids from AFX_IDW_CONTROLBAR_FIRST, so bars
            // with other ids are remembered by the list alone.
            if (nID >= AFX_IDW_CONTROLBAR_FIRST && nID < AFX_IDW_CONTROLBAR_FIRST + 32)
                pState->dwStates |= AFX_CONTROLBAR_MASK(nID);
            m_listPreviewHiddenBars.AddTail(pBar);
            ShowControlBar(pBar, FALSE, FALSE);
        }
        // The preview takes the main pane's place.
        if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_FIRST))
        {
            if (pState->nIDMainPane != AFX_IDW_PANE_FIRST)
            {
                pPane->ShowWindow(SW_HIDE);
                // The old pane gives up its id before the preview takes it. RepositionBars finds
                // the pane by id, so two windows with AFX_IDW_PANE_FIRST would leave it unclear
                // which one gets the free area.
                pPane->SetDlgCtrlID(AFX_IDW_PANE_SAVE);
            }
        }
        if (CWnd* pPreview = GetDlgItem(static_cast<int>(pState->nIDMainPane)))
            pPreview->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
        pState->hMenu = ::GetMenu(m_hWnd);
        if (pState->hMenu != nullptr)
            ::SetMenu(m_hWnd, nullptr);
        // The frame's own table is put aside so its shortcuts do not run during the preview. A
        // document's own table would still be used, as GetDefaultAccelerator asks for that first.
        pState->hAccelTable = m_hAccelTable;
        m_hAccelTable = nullptr;
        RecalcLayout();
    }
    else
    {
        if (m_pPreviewState != pState)
            return;
        m_pPreviewState = nullptr;
        // The ids are swapped back in the reverse order: the preview first returns
        // AFX_IDW_PANE_FIRST, then the saved pane takes it and is shown again.
        if (pState->nIDMainPane != AFX_IDW_PANE_FIRST)
        {
            if (CWnd* pPreview = GetDlgItem(AFX_IDW_PANE_FIRST))
                pPreview->SetDlgCtrlID(static_cast<int>(pState->nIDMainPane));
            if (CWnd* pPane = GetDlgItem(AFX_IDW_PANE_SAVE))
            {
                pPane->SetDlgCtrlID(AFX_IDW_PANE_FIRST);
                pPane->ShowWindow(SW_SHOW);
            }
        }
        if (pState->hMenu != nullptr)
            ::SetMenu(m_hWnd, pState->hMenu);
        m_hAccelTable = pState->hAccelTable;
        for (POSITION pos = m_listPreviewHiddenBars.GetHeadPosition(); pos != nullptr;)
        {
            CControlBar* pBar = static_cast<CControlBar*>(m_listPreviewHiddenBars.GetNext(pos));
            // A bar may have been destroyed during the preview. Its address is looked up in the
            // frame's current list before it is used, so a stale pointer is compared but not
            // followed.
            if (m_listControlBars.Find(pBar) != nullptr)
                ShowControlBar(pBar, TRUE, FALSE);
        }
        m_listPreviewHiddenBars.RemoveAll();
        // The restored pane has its id back by now, so this pass gives it the area beside the bars
        // shown again above.
        RecalcLayout();
        if (pState->hWndFocus != nullptr && ::IsWindow(pState->hWndFocus))
            ::SetFocus(pState->hWndFocus);
    }
}

BOOL CFrameWnd::DestroyWindow()
{
    return CWnd::DestroyWindow();
}

// This runs after the window's last message and also by hand when creation fails early. A frame
// must therefore be made with new, and nothing may use it after this call.
void CFrameWnd::PostNcDestroy()
{
    // Frames are allocated with new and own themselves.
    delete this;
}

void CFrameWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    CWnd::CalcWindowRect(lpClientRect, nAdjustType);
}

// A minimised window has no useful client area, so the bars and the pane keep their last layout
// until it is restored.
void CFrameWnd::OnSize(UINT nType, int cx, int cy)
{
    CWnd::OnSize(nType, cx, cy);
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

BOOL CFrameWnd::OnEraseBkgnd(CDC* pDC)
{
    // The pane covers the client area; nothing to erase under a view.
    if (m_pViewActive != nullptr)
        return TRUE;
    return CWnd::OnEraseBkgnd(pDC);
}

// Focus given to the frame is passed on to the active view, so typing reaches the document after
// the frame is activated.
void CFrameWnd::OnSetFocus(CWnd* pOldWnd)
{
    if (m_pViewActive != nullptr)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(pOldWnd);
}

// Tells the view about the activation of its frame. A frame without a view of its own, such as an
// MDI frame, uses the view of its active child. OnActivateView gets the same view as old and new,
// which shows that the frame changed state and not the choice of view.
void CFrameWnd::OnActivate(UINT nState, CWnd* pWndOther, BOOL bMinimized)
{
    CWnd::OnActivate(nState, pWndOther, bMinimized);
    CView* pActiveView = GetActiveView();
    if (pActiveView == nullptr)
    {
        CFrameWnd* pActiveFrame = GetActiveFrame();
        if (pActiveFrame != nullptr)
            pActiveView = pActiveFrame->GetActiveView();
    }
    if (pActiveView != nullptr)
    {
        if (nState != WA_INACTIVE && !bMinimized)
            pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
        pActiveView->OnActivateFrame(nState, this);
    }
}

// A frame disabled by a modal dialog takes its floating frames with it: a bar
// floating beside it would go on taking clicks and opening windows of its
// own over the dialog. Enabled again, it gives back only what it disabled.
void CFrameWnd::OnEnable(BOOL bEnable)
{
    CWnd::OnEnable(bEnable);
    struct Owned
    {
        HWND hWndOwner;
        std::vector<HWND> frames;
        static BOOL CALLBACK Collect(HWND hWnd, LPARAM lParam)
        {
            Owned* pOwned = reinterpret_cast<Owned*>(lParam);
            // GetWindow with GW_OWNER selects the windows that belong to this frame among those of
            // the thread. They are gathered first and changed after the enumeration, because
            // enabling a window sends messages that may create or destroy others.
            if (::GetWindow(hWnd, GW_OWNER) == pOwned->hWndOwner)
                pOwned->frames.push_back(hWnd);
            return TRUE;
        }
    } owned{m_hWnd, {}};
    ::EnumThreadWindows(::GetCurrentThreadId(), &Owned::Collect, reinterpret_cast<LPARAM>(&owned));
    for (HWND hWnd : owned.frames)
    {
        CMiniDockFrameWnd* pFloating = dynamic_cast<CMiniDockFrameWnd*>(CWnd::FromHandlePermanent(hWnd));
        if (pFloating == nullptr)
            continue;
        // A floating frame that was already disabled gets no mark, so enabling the owner later
        // leaves it disabled. The mark is set before EnableWindow, so that it is in place while
        // the window handles the change.
        if (!bEnable && pFloating->IsWindowEnabled())
        {
            pFloating->m_bDisabledWithOwner = true;
            pFloating->EnableWindow(FALSE);
        }
        else if (bEnable && pFloating->m_bDisabledWithOwner)
        {
            pFloating->m_bDisabledWithOwner = false;
            pFloating->EnableWindow(TRUE);
        }
    }
}

CDocument* CFrameWnd::GetActiveDocument()
{
    CView* pView = GetActiveView();
    return pView != nullptr ? pView->GetDocument() : nullptr;
}

// Moves the activation in two steps: the old view is told while no view is active, then the new
// one is stored and told. Setting the same view again does nothing. With bNotify FALSE just the
// new view's message is held back, which InitialUpdateFrame uses to send it after the first
// update.
void CFrameWnd::SetActiveView(CView* pViewNew, BOOL bNotify)
{
    CView* pViewOld = m_pViewActive;
    if (pViewNew == pViewOld)
        return;
    m_pViewActive = nullptr;
    if (pViewOld != nullptr)
        pViewOld->OnActivateView(FALSE, pViewNew, pViewOld);
    // The old view may have moved the activation elsewhere: that wins.
    if (m_pViewActive != nullptr)
        return;
    m_pViewActive = pViewNew;
    if (pViewNew != nullptr && bNotify)
        pViewNew->OnActivateView(TRUE, pViewNew, pViewOld);
}

// With -1 the command is chosen from the state: hidden becomes SW_SHOWNORMAL, minimised becomes
// SW_RESTORE. A visible frame that is not minimised stays at -1, so it is brought to the top
// without a ShowWindow that could change its size.
void CFrameWnd::ActivateFrame(int nCmdShow)
{
    if (nCmdShow == -1)
    {
        if (!IsWindowVisible())
            nCmdShow = SW_SHOWNORMAL;
        else if (IsIconic())
            nCmdShow = SW_RESTORE;
    }
    BringToTop(nCmdShow);
    if (nCmdShow != -1)
    {
        ShowWindow(nCmdShow);
        // Showing the window can change the z-order or bring up a popup, so the frame is raised
        // again afterwards.
        BringToTop(nCmdShow);
    }
}

void CFrameWnd::BringToTop(int nCmdShow)
{
    // The commands listed here hide the frame or show it without activation, and raising it would
    // go against that request.
    if (nCmdShow != SW_HIDE && nCmdShow != SW_MINIMIZE && nCmdShow != SW_SHOWMINNOACTIVE && nCmdShow != SW_SHOWNA &&
        nCmdShow != SW_SHOWNOACTIVATE)
    {
        // The last active popup of the frame, else the frame itself.
        ::BringWindowToTop(::GetLastActivePopup(m_hWnd));
    }
}

// Finishes a new frame. The pane's view becomes active silently, the views get WM_INITIALUPDATE,
// the frame is shown, and then the view is told it is active, so it has its document's data before
// it is activated. When a view was active already, pView stays null and those extra notices are
// skipped.
void CFrameWnd::InitialUpdateFrame(CDocument* pDoc, BOOL bMakeVisible)
{
    CView* pView = nullptr;
    if (GetActiveView() == nullptr)
    {
        CWnd* pWnd = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        pView = dynamic_cast<CView*>(pWnd);
        if (pView != nullptr)
            SetActiveView(pView, FALSE);
    }
    if (bMakeVisible)
    {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (pView != nullptr)
            pView->OnActivateFrame(WA_INACTIVE, this);

        // The first frame of the program shows the way the program was started.
        int nCmdShow = -1;
        CWinApp* pApp = AfxGetApp();
        // No main window yet means this is the program's first frame. The start command is used
        // once and then set to -1, so later frames follow ActivateFrame's own choice.
        if (pApp != nullptr && pApp->m_pMainWnd == nullptr)
        {
            nCmdShow = pApp->m_nCmdShow;
            pApp->m_nCmdShow = -1;
        }
        ActivateFrame(nCmdShow);
        if (pView != nullptr)
            pView->OnActivateView(TRUE, pView, pView);
    }
    // The counts are updated before the title, because a number such as ":2" in the title comes
    // from m_nWindow.
    if (pDoc != nullptr)
        pDoc->UpdateFrameCounts();
    OnUpdateFrameTitle(TRUE);
}

// ---- layout ---------------------------------------------------------------

void CFrameWnd::RecalcLayout(BOOL bNotify)
{
    (void)bNotify;
    // Moving bars and resizing the frame send size messages that lead back here. The flag ends
    // such nested calls, which would otherwise start a second pass over a half-finished one.
    if (m_bInRecalcLayout)
        return;
    m_bInRecalcLayout = TRUE;
    // A layout asked for earlier is answered by this pass, so the idle step need not repeat it.
    m_nIdleFlags &= ~(idleLayout | idleNotify);

    if (GetStyle() & FWS_SNAPTOBARS)
    {
        // The frame takes the size of its bars: ask for their total on a
        // boundless area, lay them out there, then size the window around it.
        CRect rect(0, 0, 32767, 32767);
        // The first pass measures the bars, the second lays them out in exactly that size. If the
        // bars total 200 by 50, rect becomes (0, 0, 200, 50), and CalcWindowRect then adds the
        // caption and borders before the window is sized. SWP_NOMOVE keeps the frame where the
        // user left it.
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposQuery, &rect, &rect, FALSE);
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder, &rect, TRUE);
        CalcWindowRect(&rect);
        SetWindowPos(nullptr, 0, 0, rect.Width(), rect.Height(), SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOZORDER);
    }
    else
        RepositionBars(0, 0xFFFF, AFX_IDW_PANE_FIRST, reposExtra, &m_rectBorder);

    m_bInRecalcLayout = FALSE;
}

// Marks the layout as due at the next idle, so several changes in a row cost one pass.
void CFrameWnd::DelayRecalcLayout(BOOL bNotify)
{
    m_nIdleFlags |= idleLayout | (bNotify ? idleNotify : 0);
}

LRESULT CFrameWnd::OnIdleUpdateCmdUIMsg(WPARAM, LPARAM)
{
    OnIdleUpdateCmdUI();
    return 0;
}

// Works off what was put off: menu, title, layout, then the prompt. The menu bit is cleared before
// its handler is called. CMDIFrameWnd does its own menu step first and then calls this with the
// bit already clear.
void CFrameWnd::OnIdleUpdateCmdUI()
{
    if (m_nIdleFlags & idleMenu)
    {
        m_nIdleFlags &= ~idleMenu;
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    if (m_nIdleFlags & idleTitle)
        OnUpdateFrameTitle(TRUE);
    if (m_nIdleFlags & idleLayout)
    {
        // The notify bit is read for the argument before RecalcLayout clears it together with the
        // layout bit.
        RecalcLayout((m_nIdleFlags & idleNotify) != 0);
        UpdateWindow();
    }
    // Menu tracking changes m_nIDTracking alone; the difference from the last prompt shown is the
    // sign that the status bar is out of date.
    if (m_nIDTracking != m_nIDLastMessage)
        SetMessageText(m_nIDTracking);
    m_nIdleFlags = 0;
}

// ---- bars -----------------------------------------------------------------

void CFrameWnd::AddControlBar(CControlBar* pBar)
{
    // Adding a bar twice leaves a single entry, so one RemoveControlBar is enough to take it out.
    // The list holds plain pointers, and a destroyed bar must be removed from it.
    if (m_listControlBars.Find(pBar) == nullptr)
        m_listControlBars.AddTail(pBar);
}

void CFrameWnd::RemoveControlBar(CControlBar* pBar)
{
    POSITION pos = m_listControlBars.Find(pBar);
    if (pos != nullptr)
        m_listControlBars.RemoveAt(pos);
}

// Zero finds nothing, and bars whose window does not exist yet are passed over because they have
// no id to compare. When several bars share an id the first one added wins.
CControlBar* CFrameWnd::GetControlBar(UINT nID)
{
    if (nID == 0)
        return nullptr;
    for (POSITION pos = m_listControlBars.GetHeadPosition(); pos != nullptr;)
    {
        CControlBar* pBar = static_cast<CControlBar*>(m_listControlBars.GetNext(pos));
        if (pBar->m_hWnd != nullptr && static_cast<UINT>(pBar->GetDlgCtrlID()) == nID)
            return pBar;
    }
    return nullptr;
}

// An ordinary bar that happens to use the id gives null, since the cast accepts dock bars alone.
CDockBar* CFrameWnd::FindDockBar(UINT nDockBarID)
{
    return dynamic_cast<CDockBar*>(GetControlBar(nDockBarID));
}

// Makes the dock bars for the sides asked for and sets the class that CreateFloatingFrame needs;
// before this call no bar can float. Sides that already have a dock bar are skipped, so a later
// call may add further sides.
void CFrameWnd::EnableDocking(DWORD dwDockStyle)
{
    ASSERT((dwDockStyle & ~(CBRS_ALIGN_ANY | CBRS_FLOAT_MULTI)) == 0);
    m_pFloatingFrameClass = RUNTIME_CLASS(CMiniDockFrameWnd);
    for (const DockSide& side : kDockSides)
    {
        if (!(side.dwStyle & dwDockStyle & CBRS_ALIGN_ANY) || FindDockBar(side.nID) != nullptr)
            continue;
        CDockBar* pDock = new CDockBar;
        if (!pDock->Create(this, WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_CHILD | WS_VISIBLE | side.dwStyle, side.nID))
        {
            delete pDock;
            AfxThrowResourceException();
        }
    }
}

void CFrameWnd::DockControlBar(CControlBar* pBar, UINT nDockBarID, LPCRECT lpRect)
{
    CDockBar* pDockBar = nDockBarID == 0 ? nullptr : FindDockBar(nDockBarID);
    DockControlBar(pBar, pDockBar, lpRect);
}

void CFrameWnd::DockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    ASSERT(pBar != nullptr);
    // Without a given dock bar the first side that is both allowed by the bar's own dock style and
    // present in this frame is taken. A bar allowed left and right, in a frame with just a right
    // dock bar, goes to the right.
    if (pDockBar == nullptr)
    {
        // The first existing side the bar may dock on.
        for (const DockSide& side : kDockSides)
        {
            if (!(side.dwStyle & pBar->m_dwDockStyle & CBRS_ALIGN_ANY))
                continue;
            pDockBar = FindDockBar(side.nID);
            if (pDockBar != nullptr)
                break;
        }
    }
    if (pDockBar == nullptr)
    {
        TRACE("DockControlBar: no dock bar for this bar\n");
        return;
    }
    pDockBar->DockControlBar(pBar, lpRect);
}

void CFrameWnd::ReDockControlBar(CControlBar* pBar, CDockBar* pDockBar, LPCRECT lpRect)
{
    DockControlBar(pBar, pDockBar, lpRect);
}

// Shows or hides a bar at once or at the next idle, and keeps a floating bar's small frame in step
// with it. The layout belongs to the frame the bar is docked in, which for a floating bar is not
// the frame this method is called on; a bar without one uses this frame.
void CFrameWnd::ShowControlBar(CControlBar* pBar, BOOL bShow, BOOL bDelay)
{
    ASSERT(pBar != nullptr);
    CFrameWnd* pParentFrame = pBar->GetDockingFrame();
    if (pParentFrame == nullptr)
        pParentFrame = this;
    if (bDelay)
    {
        pBar->DelayShow(bShow);
        pParentFrame->DelayRecalcLayout();
    }
    else
    {
        // The bar is shown or hidden without moving, sizing or activating it; its place is decided
        // by the layout that follows.
        pBar->SetWindowPos(nullptr, 0, 0, 0, 0,
                           SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE |
                               (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        // Clears an intent that says otherwise.
        pBar->DelayShow(bShow);
        // Hiding a floating bar skips this layout, because the bar count below first has to tell
        // whether the small frame is hidden altogether or laid out around the bars that remain.
        if (bShow || !pBar->IsFloating())
            pParentFrame->RecalcLayout(FALSE);
    }

    if (!pBar->IsFloating())
        return;
    // A floating frame shows with its first visible bar and hides with its last:
    // at once, or at the next idle through its m_nShowDelay.
    const int nVisible = pBar->m_pDockBar->GetDockedVisibleCount();
    // One visible bar after a show request means this bar is the first, so its frame has to
    // appear; SW_SHOWNA does that without taking the activation from the window in use.
    if (bShow && nVisible == 1)
    {
        pParentFrame->m_nShowDelay = -1;
        if (bDelay)
        {
            pParentFrame->m_nShowDelay = SW_SHOWNA;
            pParentFrame->RecalcLayout(FALSE);
        }
        else
            pParentFrame->ShowWindow(SW_SHOWNA);
    }
    else if (nVisible == 0)
    {
        pParentFrame->m_nShowDelay = -1;
        if (bDelay)
            pParentFrame->m_nShowDelay = SW_HIDE;
        else
            pParentFrame->ShowWindow(SW_HIDE);
    }
    else if (!bDelay)
        pParentFrame->RecalcLayout(FALSE);
}

// Builds the frame from the class stored by EnableDocking. Without that class, or with one of
// another kind, it throws a memory exception; a window that cannot be made throws a resource
// exception. The caller therefore never gets null.
CMiniDockFrameWnd* CFrameWnd::CreateFloatingFrame(DWORD dwStyle)
{
    CObject* pObject = m_pFloatingFrameClass != nullptr ? m_pFloatingFrameClass->CreateObject() : nullptr;
    CMiniDockFrameWnd* pFrame = dynamic_cast<CMiniDockFrameWnd*>(pObject);
    if (pFrame == nullptr)
    {
        delete pObject;
        AfxThrowMemoryException();
    }
    if (!pFrame->Create(this, dwStyle))
        AfxThrowResourceException(); // the frame has deleted itself
    return pFrame;
}

// Puts a bar into a floating frame at the given screen point. A bar already alone in a frame of
// matching orientation keeps that frame and is just moved; any other bar gets a new one. The point
// is remembered in the dock context as the last floating position.
void CFrameWnd::FloatControlBar(CControlBar* pBar, CPoint point, DWORD dwStyle)
{
    ASSERT(pBar != nullptr);
    // Alone in a floating frame of the same orientation: just move that frame.
    CDockBar* pOld = pBar->m_pDockBar;
    if (pOld != nullptr && pOld->m_bFloating && pOld->GetDockedCount() == 1 &&
        (dwStyle & pOld->m_dwStyle & CBRS_ALIGN_ANY) != 0)
    {
        CFrameWnd* pMiniFrame = pOld->GetParentFrame();
        if (pMiniFrame != nullptr)
        {
            pMiniFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            pMiniFrame->RecalcLayout(TRUE);
            if (pBar->m_pDockContext != nullptr)
                pBar->m_pDockContext->m_ptMRUFloatPos = point;
            return;
        }
    }
    if (pBar->m_dwStyle & CBRS_SIZE_DYNAMIC)
    {
        // Dynamic bars float horizontally laid out.
        dwStyle |= CBRS_SIZE_DYNAMIC;
        // A bar that lays itself out dynamically is turned from a vertical to a horizontal side: a
        // request for CBRS_ALIGN_LEFT becomes CBRS_ALIGN_TOP before the frame is made.
        if (dwStyle & CBRS_ORIENT_VERT)
        {
            dwStyle &= ~CBRS_ALIGN_ANY;
            dwStyle |= CBRS_ALIGN_TOP;
        }
    }

    CMiniDockFrameWnd* pDockFrame = CreateFloatingFrame(dwStyle);
    pDockFrame->SetWindowPos(nullptr, point.x, point.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    CDockBar* pDockBar = pDockFrame->GetFloatingDockBar();
    // The bar goes in before the layout, because the new frame has FWS_SNAPTOBARS and takes its
    // size from the bars it holds. It is shown last, so it appears at its final size.
    pDockBar->DockControlBar(pBar);
    pDockFrame->RecalcLayout(TRUE);
    if (pBar->m_pDockContext != nullptr)
    {
        pBar->m_pDockContext->m_ptMRUFloatPos = point;
        pBar->m_pDockContext->m_dwMRUFloatStyle = pDockBar->m_dwStyle & CBRS_ALIGN_ANY;
    }
    // A hidden bar leaves its new frame hidden too; ShowControlBar shows that frame along with the
    // bar.
    if (pBar->GetStyle() & WS_VISIBLE)
    {
        pDockFrame->ShowWindow(SW_SHOWNA);
        pDockFrame->UpdateWindow();
    }
    // The frame the bar left lays out without it.
    DelayRecalcLayout();
}

// Switches the bar named by the command id between shown and hidden. FALSE for an unknown bar lets
// the command go on to other handlers.
BOOL CFrameWnd::OnBarCheck(UINT nID)
{
    CControlBar* pBar = GetControlBar(nID);
    if (pBar == nullptr)
        return FALSE;
    ShowControlBar(pBar, (pBar->GetStyle() & WS_VISIBLE) == 0, FALSE);
    return TRUE;
}

// Checks the menu item while the bar's window has the visible style. Without such a bar the update
// is passed on to other handlers.
void CFrameWnd::OnUpdateControlBarMenu(CCmdUI* pCmdUI)
{
    CControlBar* pBar = GetControlBar(pCmdUI->m_nID);
    if (pBar != nullptr)
    {
        pCmdUI->SetCheck((pBar->GetStyle() & WS_VISIBLE) != 0);
        return;
    }
    pCmdUI->ContinueRouting();
}

// ---- status prompts ---------------------------------------------------------

CWnd* CFrameWnd::GetMessageBar()
{
    return GetDescendantWindow(AFX_IDW_STATUS_BAR, TRUE);
}

void CFrameWnd::GetMessageString(UINT nID, CString& rMessage) const
{
    CString full;
    if (full.LoadString(nID))
        rMessage = FirstSubString(full);
    else
        rMessage.Empty();
}

// Shows a prompt given as text in lParam or as a string id in wParam, and answers the previous id.
// Both the last and the tracked id take the new value, so the idle step sees nothing left to do.
// Literal text comes with id 0, which makes both zero and keeps the text until another prompt is
// asked for.
LRESULT CFrameWnd::OnSetMessageString(WPARAM wParam, LPARAM lParam)
{
    const UINT nIDLast = m_nIDLastMessage;
    m_nFlags &= ~WF_NOPOPMSG;

    CWnd* pMessageBar = GetMessageBar();
    if (pMessageBar != nullptr)
    {
        CString strMessage;
        LPCTSTR lpsz = nullptr;
        if (lParam != 0)
        {
            ASSERT(wParam == 0);
            lpsz = reinterpret_cast<LPCTSTR>(lParam);
        }
        else if (wParam != 0)
        {
            GetMessageString(static_cast<UINT>(wParam), strMessage);
            lpsz = strMessage;
        }
        pMessageBar->SetWindowText(lpsz != nullptr ? lpsz : _T(""));

        // The frame that owns the bar (an MDI child's is the MDI frame) tracks it too.
        CFrameWnd* pFrameWnd = pMessageBar->GetParentFrame();
        // An MDI child shows its prompts in the MDI frame's bar. Without this copy the MDI frame
        // would compare old ids at its next idle and write over the child's prompt.
        if (pFrameWnd != nullptr && pFrameWnd != this)
        {
            pFrameWnd->m_nIDLastMessage = static_cast<UINT>(wParam);
            pFrameWnd->m_nIDTracking = static_cast<UINT>(wParam);
        }
    }
    m_nIDLastMessage = static_cast<UINT>(wParam);
    m_nIDTracking = static_cast<UINT>(wParam);
    return nIDLast;
}

LRESULT CFrameWnd::OnPopMessageString(WPARAM wParam, LPARAM lParam)
{
    // A prompt that a menu is showing is not replaced from outside.
    if (m_nFlags & WF_NOPOPMSG)
        return 0;
    return SendMessage(WM_SETMESSAGESTRING, wParam, lParam);
}

void CFrameWnd::SetMessageText(LPCTSTR lpszText)
{
    SendMessage(WM_SETMESSAGESTRING, 0, reinterpret_cast<LPARAM>(lpszText));
}

void CFrameWnd::SetMessageText(UINT nID)
{
    SendMessage(WM_SETMESSAGESTRING, static_cast<WPARAM>(nID));
}

// The idle and help prompts are resting texts, so they do not count as tracking, and neither does
// zero.
BOOL CFrameWnd::IsTracking() const
{
    return m_nIDTracking != 0 && m_nIDTracking != AFX_IDS_HELPMODEMESSAGE && m_nIDTracking != AFX_IDS_IDLEMESSAGE;
}

// Turns the highlighted menu item into a prompt id and leaves showing it to the idle steps, so
// fast movement through a menu does not load a string for every item. The value 0xFFFF in nFlags,
// together with no menu, is the system's sign that the menu has closed.
void CFrameWnd::OnMenuSelect(UINT nItemID, UINT nFlags, HMENU hSysMenu)
{
    (void)hSysMenu;
    CFrameWnd* pFrameWnd = GetTopLevelFrame();
    if (pFrameWnd == nullptr)
        pFrameWnd = this;
    if (nFlags == 0xFFFF)
    {
        // The menu closed: back to the idle prompt at once.
        m_nFlags &= ~WF_NOPOPMSG;
        m_nIDTracking = pFrameWnd->m_bHelpMode ? AFX_IDS_HELPMODEMESSAGE : AFX_IDS_IDLEMESSAGE;
        SendMessage(WM_SETMESSAGESTRING, m_nIDTracking);
        CWnd* pBar = GetMessageBar();
        if (pBar != nullptr)
            pBar->UpdateWindow();
    }
    else
    {
        if (nItemID == 0 || (nFlags & (MF_SEPARATOR | MF_POPUP)))
            m_nIDTracking = 0; // nothing to say
        else if (nItemID >= 0xF000 && nItemID < 0xF1F0)
            m_nIDTracking = ((nItemID - 0xF000) >> 4) + AFX_IDS_SCFIRST; // system commands
        else if (nItemID >= AFX_IDM_FIRST_MDICHILD)
            m_nIDTracking = AFX_IDS_MDICHILD; // one prompt for every child in the window menu
        else
            m_nIDTracking = nItemID; // shown at the next idle (WM_ENTERIDLE)
        pFrameWnd->m_nFlags |= WF_NOPOPMSG;
    }
    // A child window's menu loop may not lead to an idle by itself, so one is requested when the
    // prompt has changed.
    if (m_nIDTracking != m_nIDLastMessage && GetParent() != nullptr)
        PostMessage(WM_KICKIDLE);
}

void CFrameWnd::OnEnterIdle(UINT nWhy, CWnd* pWho)
{
    CWnd::OnEnterIdle(nWhy, pWho);
    // Idle messages from dialogs are ignored, and so is a prompt that is already on show.
    if (nWhy != MSGF_MENU || m_nIDTracking == m_nIDLastMessage)
        return;
    SetMessageText(m_nIDTracking);
}

void CFrameWnd::OnUpdateKeyIndicator(CCmdUI* pCmdUI)
{
    int nVK;
    switch (pCmdUI->m_nID)
    {
    case ID_INDICATOR_CAPS:
        nVK = VK_CAPITAL;
        break;
    case ID_INDICATOR_NUM:
        nVK = VK_NUMLOCK;
        break;
    case ID_INDICATOR_SCRL:
        nVK = VK_SCROLL;
        break;
    default:
        return;
    }
    // The indicator text shows while the key is toggled on.
    pCmdUI->Enable((::GetKeyState(nVK) & 0x0001) != 0);
}

// ---- menus ------------------------------------------------------------------

void CFrameWnd::OnInitMenuPopup(CMenu* pMenu, UINT nIndex, BOOL bSysMenu)
{
    (void)nIndex;
    // The system menu is kept up to date by the system itself and is left alone.
    if (bSysMenu || pMenu == nullptr)
        return;

    CCmdUI state;
    state.m_pMenu = pMenu;
    // The menu bar holding this popup, when it is one of the bar's popups.
    CWnd* pTop = GetTopLevelParent();
    // The popup is looked for among the direct submenus of the top window's menu bar. A shortcut
    // menu or a nested popup is not found there, and m_pParentMenu keeps its initial value.
    HMENU hParentMenu = pTop != nullptr ? ::GetMenu(pTop->m_hWnd) : nullptr;
    if (hParentMenu != nullptr)
    {
        const int nMax = ::GetMenuItemCount(hParentMenu);
        for (int i = 0; i < nMax; ++i)
        {
            if (::GetSubMenu(hParentMenu, i) == pMenu->m_hMenu)
            {
                state.m_pParentMenu = CMenu::FromHandle(hParentMenu);
                break;
            }
        }
    }

    // An update handler may remove items of the popup: the count is read again
    // after each item, and the walk goes on after the item it just updated.
    UINT nItem = 0;
    while (nItem < static_cast<UINT>(pMenu->GetMenuItemCount()))
    {
        const UINT nCountBefore = static_cast<UINT>(pMenu->GetMenuItemCount());
        state.m_nIndexMax = nCountBefore;
        state.m_nIndex = nItem;
        state.m_nID = pMenu->GetMenuItemID(static_cast<int>(nItem));
        state.m_pSubMenu = nullptr;
        // GetMenuItemID answers -1 for an item that opens a popup. Its first command stands in for
        // it; a popup that starts with a separator or another popup gives no usable id and is
        // skipped.
        if (state.m_nID == static_cast<UINT>(-1))
        {
            // A popup item is updated through the first command of its popup,
            // and never disabled for want of a handler.
            state.m_pSubMenu = pMenu->GetSubMenu(static_cast<int>(nItem));
            const UINT nFirst = state.m_pSubMenu != nullptr ? state.m_pSubMenu->GetMenuItemID(0) : 0;
            if (nFirst != 0 && nFirst != static_cast<UINT>(-1))
            {
                state.m_nID = nFirst;
                state.DoUpdate(this, FALSE);
            }
        }
        else if (state.m_nID != 0)
        {
            // System commands are never auto-disabled.
            state.DoUpdate(this, m_bAutoMenuEnable && state.m_nID < 0xF000);
        }
        const UINT nCountAfter = static_cast<UINT>(pMenu->GetMenuItemCount());
        if (nCountAfter < nCountBefore)
        {
            // Items went away up to this one: continue after the item updated.
            const UINT nRemoved = nCountBefore - nCountAfter;
            // With five items, a handler at index 3 that removes two leaves three, and the walk
            // goes on at 3 + 1 - 2 = 2. The comparison stops the unsigned subtraction from
            // wrapping below zero.
            nItem = nItem + 1 > nRemoved ? nItem + 1 - nRemoved : 0;
        }
        else
            nItem += 1 + (nCountAfter - nCountBefore);
    }
}

// Picks the menu in order: the one passed in, the active document's, then the frame's default. If
// none of them exists the window is left without a menu.
void CFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    if (hMenuAlt == nullptr)
    {
        CDocument* pDoc = GetActiveDocument();
        if (pDoc != nullptr)
            hMenuAlt = pDoc->GetDefaultMenu();
        if (hMenuAlt == nullptr)
            hMenuAlt = m_hMenuDefault;
    }
    ::SetMenu(m_hWnd, hMenuAlt);
}

// ---- title ------------------------------------------------------------------

void CFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    // Without FWS_ADDTOTITLE the caption belongs to whoever set it. CMDIChildWnd::DestroyWindow
    // clears this style for a moment to hold the caption still.
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return; // the owner sets the caption
    CDocument* pDocument = GetActiveDocument();
    if (bAddToTitle && pDocument != nullptr)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
        UpdateFrameTitleForDocument(nullptr);
}

// Builds the caption from the frame title, the document name and the window number. For "report",
// window 2 and title "Editor" the prefix form gives "report:2 - Editor" and the other form "Editor
// - report:2". A null name leaves the title alone, without number or dash.
void CFrameWnd::UpdateFrameTitleForDocument(LPCTSTR lpszDocName)
{
    CString text;
    CString number;
    // Zero and the initial -1 mean the window has no number to show.
    if (m_nWindow > 0)
        number.Format(_T(":%d"), m_nWindow);
    if (GetStyle() & FWS_PREFIXTITLE)
    {
        // "document:n - title"
        if (lpszDocName != nullptr)
        {
            text += lpszDocName;
            text += number;
            text += _T(" - ");
        }
        text += m_strTitle;
    }
    else
    {
        // "title - document:n"
        text += m_strTitle;
        if (lpszDocName != nullptr)
        {
            text += _T(" - ");
            text += lpszDocName;
            text += number;
        }
    }
    AfxSetWindowText(m_hWnd, text);
}

// ---- routing ----------------------------------------------------------------

BOOL CFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active view first, then the frame, then the application.
    CView* pView = GetActiveView();
    if (pView != nullptr && pView->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    CWinApp* pApp = AfxGetApp();
    if (pApp != nullptr && pApp->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return FALSE;
}

// Key messages are tried against one accelerator table, the document's or the frame's. The frame's
// window is named as the target, so the resulting WM_COMMAND starts its routing here.
BOOL CFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    {
        HACCEL hAccel = GetDefaultAccelerator();
        return hAccel != nullptr && ::TranslateAccelerator(m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// ===========================================================================
// CMDIFrameWnd

IMPLEMENT_DYNCREATE(CMDIFrameWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIFrameWnd, CFrameWnd)
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_UPDATE_COMMAND_UI(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_UPDATE_COMMAND_UI(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnUpdateMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_ARRANGE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_CASCADE, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_HORZ, &CMDIFrameWnd::OnMDIWindowCmd)
    ON_COMMAND_EX(ID_WINDOW_TILE_VERT, &CMDIFrameWnd::OnMDIWindowCmd)
END_MESSAGE_MAP()

CMDIFrameWnd::CMDIFrameWnd() : m_hWndMDIClient(nullptr) {}

// Differs from the plain frame in its window class and in having no client edge, since
// CreateClient gives that edge to the MDI client window.
BOOL CMDIFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    if (cs.lpszClass == nullptr)
    {
        VERIFY(AfxDeferRegisterClass(AFX_WNDMDIFRAME_REG));
        cs.lpszClass = AFX_WNDMDIFRAME;
    }
    if (cs.style & FWS_ADDTOTITLE)
        cs.style |= FWS_PREFIXTITLE;
    return TRUE;
}

BOOL CMDIFrameWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    if (!CFrameWnd::LoadFrame(nIDResource, dwDefaultStyle, pParentWnd, pContext))
        return FALSE;
    // The menu shown while no child is active.
    m_hMenuDefault = ::GetMenu(m_hWnd);
    return TRUE;
}

BOOL CMDIFrameWnd::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext*)
{
    // The window menu (where the children are listed) is the popup holding the
    // Window commands; a menu without one lists no children.
    CMenu* pWindowMenu = nullptr;
    // During LoadFrame the default menu is not stored yet, because it is read after Create returns
    // and this runs inside Create. The menu is then taken from the window itself.
    HMENU hMenu = m_hMenuDefault != nullptr ? m_hMenuDefault : ::GetMenu(m_hWnd);
    HMENU hWindowMenu = GetWindowMenuPopup(hMenu);
    if (hWindowMenu != nullptr)
        pWindowMenu = CMenu::FromHandle(hWindowMenu);
    return CreateClient(lpcs, pWindowMenu);
}

// Creates the system's MDICLIENT window, which holds the children. It gets the pane's id, so
// RecalcLayout places it in the free area just as it would a view.
BOOL CMDIFrameWnd::CreateClient(LPCREATESTRUCT lpCreateStruct, CMenu* pWindowMenu)
{
    // MDIS_ALLCHILDSTYLES lets children have any window style; CMDIChildWnd::Create relies on this
    // to create them hidden.
    DWORD dwStyle = WS_VISIBLE | WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS | MDIS_ALLCHILDSTYLES;
    const DWORD dwExStyle = WS_EX_CLIENTEDGE;

    CLIENTCREATESTRUCT ccs;
    ccs.hWindowMenu = pWindowMenu != nullptr ? pWindowMenu->m_hMenu : nullptr;
    // The system numbers the children's entries in the window menu upwards from this id;
    // OnMenuSelect and OnCommand treat that range specially.
    ccs.idFirstChild = AFX_IDM_FIRST_MDICHILD;

    // Scroll bars asked of the frame belong to the client.
    if (lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL))
    {
        dwStyle |= lpCreateStruct->style & (WS_HSCROLL | WS_VSCROLL);
        ModifyStyle(WS_HSCROLL | WS_VSCROLL, 0, SWP_NOREDRAW | SWP_FRAMECHANGED);
    }

    m_hWndMDIClient = ::CreateWindowEx(dwExStyle, _T("MDICLIENT"), nullptr, dwStyle, 0, 0, 0, 0, m_hWnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(AFX_IDW_PANE_FIRST)),
                                       AfxGetInstanceHandle(), &ccs);
    if (m_hWndMDIClient == nullptr)
        return FALSE;
    // First in z-order: the bars lay out around it.
    ::BringWindowToTop(m_hWndMDIClient);
    return TRUE;
}

// An MDI frame must use DefFrameProc, which passes menu, focus and size handling on to the client
// window.
LRESULT CMDIFrameWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefFrameProc(m_hWnd, m_hWndMDIClient, nMsg, wParam, lParam);
}

void CMDIFrameWnd::OnSize(UINT nType, int, int)
{
    // No default processing: it would size the MDI client over the bars.
    if (nType != SIZE_MINIMIZED)
        RecalcLayout();
}

void CMDIFrameWnd::OnDestroy()
{
    CFrameWnd::OnDestroy();
    // Through the client, so the window-menu additions go too.
    if (m_hMenuDefault != nullptr && m_hWndMDIClient != nullptr && ::GetMenu(m_hWnd) != m_hMenuDefault)
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(m_hMenuDefault), 0);
}

BOOL CMDIFrameWnd::DestroyWindow()
{
    return CFrameWnd::DestroyWindow();
}

void CMDIFrameWnd::CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType)
{
    CFrameWnd::CalcWindowRect(lpClientRect, nAdjustType);
}

// Asks the client for its active child. The maximised flag is cleared in each case where null is
// returned by this method's own decision, so callers do not act on the state of a hidden child.
CMDIChildWnd* CMDIFrameWnd::MDIGetActive(BOOL* pbMaximized) const
{
    if (m_hWndMDIClient == nullptr)
    {
        if (pbMaximized != nullptr)
            *pbMaximized = FALSE;
        return nullptr;
    }
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessage(m_hWndMDIClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(pbMaximized)));
    CMDIChildWnd* pWnd = dynamic_cast<CMDIChildWnd*>(CWnd::FromHandlePermanent(hWnd));
    // A hidden child still active for the system counts as none.
    if (pWnd != nullptr && pWnd->m_bPseudoInactive && (pWnd->GetStyle() & WS_VISIBLE) == 0)
    {
        pWnd = nullptr;
        if (pbMaximized != nullptr)
            *pbMaximized = FALSE;
    }
    return pWnd;
}

// Answers the frame itself when no child is active, so the result is not null.
CFrameWnd* CMDIFrameWnd::GetActiveFrame()
{
    CMDIChildWnd* pActive = MDIGetActive();
    return pActive != nullptr ? static_cast<CFrameWnd*>(pActive) : this;
}

void CMDIFrameWnd::MDIActivate(CWnd* pWndActivate)
{
    ASSERT(pWndActivate != nullptr);
    ::SendMessage(m_hWndMDIClient, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(pWndActivate->m_hWnd), 0);
}

void CMDIFrameWnd::MDIIconArrange()
{
    ::SendMessage(m_hWndMDIClient, WM_MDIICONARRANGE, 0, 0);
}

void CMDIFrameWnd::MDIMaximize(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

void CMDIFrameWnd::MDINext()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 0);
}

void CMDIFrameWnd::MDIPrev()
{
    ::SendMessage(m_hWndMDIClient, WM_MDINEXT, 0, 1);
}

void CMDIFrameWnd::MDIRestore(CWnd* pWnd)
{
    ::SendMessage(m_hWndMDIClient, WM_MDIRESTORE, reinterpret_cast<WPARAM>(pWnd->m_hWnd), 0);
}

// Replaces the frame's menu and tells the client which popup lists the children; a null window
// menu leaves that list as it is. The old menu is returned and is not destroyed here.
CMenu* CMDIFrameWnd::MDISetMenu(CMenu* pFrameMenu, CMenu* pWindowMenu)
{
    HMENU hOld = reinterpret_cast<HMENU>(::SendMessage(
        m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrameMenu ? pFrameMenu->m_hMenu : nullptr),
        reinterpret_cast<LPARAM>(pWindowMenu ? pWindowMenu->m_hMenu : nullptr)));
    return CMenu::FromHandle(hOld);
}

void CMDIFrameWnd::MDITile()
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, 0, 0);
}

void CMDIFrameWnd::MDICascade()
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, 0, 0);
}

void CMDIFrameWnd::MDITile(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDITILE, nType, 0);
}

void CMDIFrameWnd::MDICascade(int nType)
{
    ::SendMessage(m_hWndMDIClient, WM_MDICASCADE, nType, 0);
}

// With no active child, or with just a hidden one, there is nothing to arrange and the commands
// are greyed.
void CMDIFrameWnd::OnUpdateMDIWindowCmd(CCmdUI* pCmdUI)
{
    pCmdUI->Enable(MDIGetActive() != nullptr);
}

// One handler serves the four window commands by turning the id into a client message. An id it
// does not know answers FALSE, so routing goes on.
BOOL CMDIFrameWnd::OnMDIWindowCmd(UINT nID)
{
    UINT msg;
    WPARAM wParam = 0;
    switch (nID)
    {
    case ID_WINDOW_ARRANGE:
        msg = WM_MDIICONARRANGE;
        break;
    case ID_WINDOW_CASCADE:
        msg = WM_MDICASCADE;
        break;
    case ID_WINDOW_TILE_HORZ:
        wParam = MDITILE_HORIZONTAL;
        msg = WM_MDITILE;
        break;
    case ID_WINDOW_TILE_VERT:
        wParam = MDITILE_VERTICAL;
        msg = WM_MDITILE;
        break;
    default:
        return FALSE;
    }
    ::SendMessage(m_hWndMDIClient, msg, wParam, 0);
    return TRUE;
}

// Makes a child of the given class, loads it and shows it. The handles are set before LoadFrame,
// so the child's menu is ready when it first becomes active. Null means the class was not an MDI
// child or the window could not be created.
CMDIChildWnd* CMDIFrameWnd::CreateNewChild(CRuntimeClass* pClass, UINT nResource, HMENU hMenu, HACCEL hAccel)
{
    ASSERT(pClass != nullptr);
    CMDIChildWnd* pFrame = dynamic_cast<CMDIChildWnd*>(pClass->CreateObject());
    if (pFrame == nullptr)
        return nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = this;
    pFrame->SetHandles(hMenu, hAccel);
    if (!pFrame->LoadFrame(nResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, this, &context))
        return nullptr; // the child deleted itself
    pFrame->InitialUpdateFrame(nullptr, TRUE);
    return pFrame;
}

// Finds the popup in which the system should list the children, by its commands and not by its
// title, so translated menus work as well. The search goes from the right, where this popup
// usually stands. Null means the menu has none, and nested popups are not searched.
HMENU CMDIFrameWnd::GetWindowMenuPopup(HMENU hMenuBar)
{
    if (hMenuBar == nullptr || !::IsMenu(hMenuBar))
        return nullptr;
    // From the right: the popup holding one of the Window commands.
    for (int iItem = ::GetMenuItemCount(hMenuBar) - 1; iItem >= 0; --iItem)
    {
        HMENU hPopup = ::GetSubMenu(hMenuBar, iItem);
        if (hPopup == nullptr)
            continue;
        const int nMax = ::GetMenuItemCount(hPopup);
        for (int i = 0; i < nMax; ++i)
        {
            const UINT nID = ::GetMenuItemID(hPopup, i);
            if (nID >= AFX_IDM_WINDOW_FIRST && nID <= AFX_IDM_WINDOW_LAST)
                return hPopup;
        }
    }
    return nullptr;
}

// The active child decides the menu, since it may have one of its own. Without a child the frame's
// menu goes in through WM_MDISETMENU, so that the client learns the window popup along with it.
void CMDIFrameWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIChildWnd* pActive = MDIGetActive();
    if (pActive != nullptr)
        pActive->OnUpdateFrameMenu(TRUE, pActive, hMenuAlt);
    else
    {
        if (hMenuAlt == nullptr)
            hMenuAlt = m_hMenuDefault;
        ::SendMessage(m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                      reinterpret_cast<LPARAM>(GetWindowMenuPopup(hMenuAlt)));
    }
}

// Stores the menu for the next idle. A second call before then replaces the first, and null asks
// for the usual choice.
void CMDIFrameWnd::DelayUpdateFrameMenu(HMENU hMenuAlt)
{
    m_hMenuAlt = hMenuAlt;
    m_nIdleFlags |= idleMenu;
}

void CMDIFrameWnd::OnIdleUpdateCmdUI()
{
    // Done here before the base class, with the bit cleared, so the base step does not set the
    // menu a second time.
    if (m_nIdleFlags & idleMenu)
    {
        m_nIdleFlags &= ~idleMenu;
        OnUpdateFrameMenu(m_hMenuAlt);
    }
    CFrameWnd::OnIdleUpdateCmdUI();
}

void CMDIFrameWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    CMDIChildWnd* pActiveChild = MDIGetActive();
    CDocument* pDocument = GetActiveDocument();
    // A maximised child's name is drawn by the system next to the frame title.
    const bool bChildShown = pActiveChild != nullptr && (pActiveChild->GetStyle() & WS_MAXIMIZE) == 0;
    // A maximised or missing child leaves the frame's caption to its own title. Otherwise the
    // child's document names the window, and a child without a document lends its own title
    // instead.
    if (bAddToTitle && bChildShown && pDocument == nullptr)
        pDocument = pActiveChild->GetActiveDocument();
    if (bAddToTitle && bChildShown && pDocument != nullptr)
        UpdateFrameTitleForDocument(pDocument->GetTitle());
    else
    {
        CString strTitle;
        if (bChildShown)
            strTitle = pActiveChild->GetTitle();
        UpdateFrameTitleForDocument(strTitle.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strTitle));
    }
}

BOOL CMDIFrameWnd::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // The active child (its view, itself, the application) first.
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild != nullptr && pActiveChild->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return CFrameWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

// The child gets the message itself and not just the routed command, so its own OnCommand runs
// too. A nonzero answer means it was handled.
BOOL CMDIFrameWnd::OnCommand(WPARAM wParam, LPARAM lParam)
{
    // The active child sees the command first (it is routed again below if not).
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild != nullptr && pActiveChild->SendMessage(WM_COMMAND, wParam, lParam) != 0)
        return TRUE;
    if (CFrameWnd::OnCommand(wParam, lParam))
        return TRUE;
    // Window-menu entries and system commands of a maximised child.
    if (lParam == 0 && (LOWORD(wParam) & 0xF000) == 0xF000)
    {
        DefWindowProc(WM_COMMAND, wParam, lParam);
        return TRUE;
    }
    return FALSE;
}

// Keys go to the active child first, then to the frame's table, then to the MDI shortcuts. The
// base call goes to CWnd and skips CFrameWnd, whose version would try the frame's table before the
// child had its turn.
BOOL CMDIFrameWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    CMDIChildWnd* pActiveChild = MDIGetActive();
    if (pActiveChild != nullptr && pActiveChild->PreTranslateMessage(pMsg))
        return TRUE;
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    {
        if (m_hAccelTable != nullptr && ::TranslateAccelerator(m_hWnd, m_hAccelTable, pMsg))
            return TRUE;
        // Ctrl+F4, Ctrl+F6 and the child system menu.
        if ((pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN) && m_hWndMDIClient != nullptr &&
            ::TranslateMDISysAccel(m_hWndMDIClient, pMsg))
            return TRUE;
    }
    return FALSE;
}

// ===========================================================================
// CMDIChildWnd

IMPLEMENT_DYNCREATE(CMDIChildWnd, CFrameWnd)

BEGIN_MESSAGE_MAP(CMDIChildWnd, CFrameWnd)
    ON_WM_CREATE()
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

CMDIChildWnd::CMDIChildWnd() : m_hMenuShared(nullptr), m_bPseudoInactive(FALSE) {}

// The child style is required, since the MDI client creates the window; LoadFrame sets it.
BOOL CMDIChildWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    ASSERT(cs.style & WS_CHILD);
    return CFrameWnd::PreCreateWindow(cs);
}

// Creates the child by a message to the MDI client instead of a direct window call. The frame is
// taken from the argument, else from the context, else from the main window. When none of them is
// an MDI frame with a client, the child deletes itself and FALSE is returned.
BOOL CMDIChildWnd::Create(LPCTSTR lpszClassName, LPCTSTR lpszWindowName, DWORD dwStyle, const RECT& rect,
                          CMDIFrameWnd* pParentWnd, CCreateContext* pContext)
{
    if (pParentWnd == nullptr && pContext != nullptr)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(pContext->m_pCurrentFrame);
    if (pParentWnd == nullptr)
        pParentWnd = dynamic_cast<CMDIFrameWnd*>(AfxGetMainWnd());
    if (pParentWnd == nullptr || pParentWnd->m_hWndMDIClient == nullptr)
    {
        TRACE("CMDIChildWnd::Create: no MDI frame\n");
        PostNcDestroy();
        return FALSE;
    }
    // Place the client first so the child gets its final area.
    pParentWnd->RecalcLayout();

    // An ordinary CREATESTRUCT is filled first so that PreCreateWindow can change class, style and
    // position as for any window; the result is then copied into the MDI form.
    CREATESTRUCT cs;
    std::memset(&cs, 0, sizeof cs);
    cs.lpszClass = lpszClassName;
    cs.lpszName = lpszWindowName;
    cs.style = dwStyle;
    cs.x = rect.left;
    cs.y = rect.top;
    cs.cx = rect.right - rect.left;
    cs.cy = rect.bottom - rect.top;
    cs.hwndParent = pParentWnd->m_hWnd;
    cs.hInstance = AfxGetInstanceHandle();
    cs.lpCreateParams = pContext;
    if (!PreCreateWindow(cs))
    {
        PostNcDestroy();
        return FALSE;
    }
    m_strTitle = lpszWindowName;

    MDICREATESTRUCT mcs;
    mcs.szClass = cs.lpszClass;
    mcs.szTitle = cs.lpszName;
    mcs.hOwner = cs.hInstance;
    mcs.x = cs.x;
    mcs.y = cs.y;
    mcs.cx = cs.cx;
    mcs.cy = cs.cy;
    // Always created hidden; shown below as asked.
    mcs.style = cs.style & ~(WS_MAXIMIZE | WS_VISIBLE);
    mcs.lParam = reinterpret_cast<LPARAM>(cs.lpCreateParams);

    // The hook ties this object to the window while the client is creating it, so the first
    // messages, WM_CREATE among them, reach this class. It must be removed right after the
    // message.
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(
        ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
    if (!AfxUnhookWindowCreate())
        PostNcDestroy(); // never attached: nobody else deletes it
    if (hWnd == nullptr)
        return FALSE;

    // The MDI client takes no extended styles: apply them now.
    if (cs.dwExStyle != 0)
        ModifyStyleEx(0, cs.dwExStyle, SWP_FRAMECHANGED);

    if (cs.style & WS_VISIBLE)
    {
        ::BringWindowToTop(hWnd);
        if (cs.style & WS_MINIMIZE)
            ShowWindow(SW_SHOWMINIMIZED);
        else if (cs.style & WS_MAXIMIZE)
            ShowWindow(SW_SHOWMAXIMIZED);
        else
            ShowWindow(SW_SHOWNORMAL);
        // The child is activated after it is shown, and the refresh then puts it into the window
        // menu's list.
        pParentWnd->MDIActivate(this);
        ::SendMessage(pParentWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
    return TRUE;
}

// Loads the title and icon by resource id but no menu or accelerators; those come from SetHandles,
// because a child window cannot have a menu bar. A parent that is not an MDI frame is passed as
// null, and Create looks for one elsewhere.
BOOL CMDIChildWnd::LoadFrame(UINT nIDResource, DWORD dwDefaultStyle, CWnd* pParentWnd, CCreateContext* pContext)
{
    m_nIDHelp = nIDResource;
    // A child is never a pop-up.
    dwDefaultStyle &= ~WS_POPUP;
    dwDefaultStyle |= WS_CHILD;

    CString strFull;
    CString strTitle;
    if (strFull.LoadString(nIDResource))
        strTitle = FirstSubString(strFull);

    LPCTSTR lpszClass = GetIconWndClass(dwDefaultStyle, nIDResource);
    CMDIFrameWnd* pMDIFrame = dynamic_cast<CMDIFrameWnd*>(pParentWnd);
    return Create(lpszClass, strTitle, dwDefaultStyle, rectDefault, pMDIFrame, pContext);
}

int CMDIChildWnd::OnCreate(LPCREATESTRUCT lpcs)
{
    // The creation context travels inside the MDI creation structure.
    const MDICREATESTRUCT* lpmcs = static_cast<const MDICREATESTRUCT*>(lpcs->lpCreateParams);
    CCreateContext* pContext = lpmcs != nullptr ? reinterpret_cast<CCreateContext*>(lpmcs->lParam) : nullptr;
    return OnCreateHelper(lpcs, pContext);
}

// MDI children need DefMDIChildProc for activation, maximising and their system menu.
LRESULT CMDIChildWnd::DefWindowProc(UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    return ::DefMDIChildProc(m_hWnd, nMsg, wParam, lParam);
}

// The window's parent is the MDI client, and the frame is one level further up. Null comes back
// when that window has no CMDIFrameWnd object.
CMDIFrameWnd* CMDIChildWnd::GetMDIFrame()
{
    HWND hWndMDIClient = ::GetParent(m_hWnd);
    if (hWndMDIClient == nullptr)
        return nullptr;
    return dynamic_cast<CMDIFrameWnd*>(CWnd::FromHandlePermanent(::GetParent(hWndMDIClient)));
}

// The child uses these handles but does not load or free them in this code. Several children may
// be given the same menu.
void CMDIChildWnd::SetHandles(HMENU hMenu, HACCEL hAccel)
{
    m_hMenuShared = hMenu;
    m_hAccelTable = hAccel;
}

// A child has to be destroyed through the client, which keeps the list of children and chooses the
// next active one.
void CMDIChildWnd::MDIDestroy()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIDESTROY, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIActivate()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIMaximize()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CMDIChildWnd::MDIRestore()
{
    ::SendMessage(::GetParent(m_hWnd), WM_MDIRESTORE, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

// Takes FWS_ADDTOTITLE off the frame while the child goes, so the activation messages sent on the
// way do not repaint the caption. MDIDestroy can delete this object, so the code after it works
// with locals alone.
BOOL CMDIChildWnd::DestroyWindow()
{
    if (m_hWnd == nullptr)
        return FALSE;
    // Keep the frame caption steady while the child goes, then set it once.
    CMDIFrameWnd* pFrameWnd = GetMDIFrame();
    HWND hWndFrame = pFrameWnd != nullptr ? pFrameWnd->m_hWnd : nullptr;
    LONG_PTR dwStyle = 0;
    if (hWndFrame != nullptr)
        dwStyle = ::SetWindowLongPtr(hWndFrame, GWL_STYLE,
                                     ::GetWindowLongPtr(hWndFrame, GWL_STYLE) & ~static_cast<LONG_PTR>(FWS_ADDTOTITLE));
    MDIDestroy();
    // The frame itself may have been closed meanwhile, so its handle is tested before the saved
    // style is put back.
    if (hWndFrame != nullptr && ::IsWindow(hWndFrame))
    {
        ::SetWindowLongPtr(hWndFrame, GWL_STYLE, dwStyle);
        pFrameWnd->OnUpdateFrameTitle(TRUE);
    }
    return TRUE;
}

BOOL CMDIChildWnd::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // A child has no menu: its accelerators run in the MDI frame's name.
    if (pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST)
    {
        HACCEL hAccel = GetDefaultAccelerator();
        CMDIFrameWnd* pFrame = GetMDIFrame();
        return hAccel != nullptr && pFrame != nullptr && ::TranslateAccelerator(pFrame->m_hWnd, hAccel, pMsg);
    }
    return FALSE;
}

// Shows or hides the child and keeps the client's idea of the active child in step. The visible
// state is read before and after the call, and just a real change between the two leads to further
// action.
void CMDIChildWnd::ActivateFrame(int nCmdShow)
{
    const BOOL bVisibleThen = (GetStyle() & WS_VISIBLE) != 0;
    CMDIFrameWnd* pFrameWnd = GetMDIFrame();
    if (nCmdShow == -1 && pFrameWnd != nullptr)
    {
        // Follow the maximised state of the previously active child.
        BOOL bMaximized = FALSE;
        // Asked before the child is shown, since showing it may change which child is active. A
        // new child then opens maximised when the current one is.
        pFrameWnd->MDIGetActive(&bMaximized);
        const DWORD dwStyle = GetStyle();
        if (bMaximized || (dwStyle & WS_MAXIMIZE))
            nCmdShow = SW_SHOWMAXIMIZED;
        else if (dwStyle & WS_MINIMIZE)
            nCmdShow = SW_SHOWMINIMIZED;
    }
    CFrameWnd::ActivateFrame(nCmdShow);
    if (pFrameWnd != nullptr)
    {
        ::SendMessage(pFrameWnd->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
        const BOOL bVisibleNow = (GetStyle() & WS_VISIBLE) != 0;
        if (bVisibleNow && !bVisibleThen)
        {
            // Shown: make it the active child for real.
            m_bPseudoInactive = FALSE;
            pFrameWnd->MDIActivate(this);
        }
        else if (!bVisibleNow && bVisibleThen && pFrameWnd->MDIGetActive() == this)
        {
            // Hidden while active: the system keeps it active, we count it as inactive.
            m_bPseudoInactive = TRUE;
            OnUpdateFrameMenu(FALSE, nullptr, nullptr);
            pFrameWnd->DrawMenuBar();
            pFrameWnd->OnUpdateFrameTitle(FALSE);
        }
    }
}

// Runs in the child that loses the activation and in the one that gains it. The losing view is
// told first, then title and menu are set for the new state. The null or non-null pActivateWnd
// tells whether another child takes over.
void CMDIChildWnd::OnMDIActivate(BOOL bActivate, CWnd* pActivateWnd, CWnd*)
{
    m_bPseudoInactive = FALSE;
    CView* pActiveView = GetActiveView();
    if (!bActivate && pActiveView != nullptr)
        pActiveView->OnActivateView(FALSE, pActiveView, pActiveView);

    // Titles: the last child going away leaves the plain frame title.
    OnUpdateFrameTitle(bActivate || pActivateWnd != nullptr);

    if (bActivate && pActiveView != nullptr)
    {
        CMDIFrameWnd* pFrame = GetMDIFrame();
        // The view is activated just when the frame is the active window; otherwise it would act
        // as active behind another program or dialog. OnActivate tells it when the frame becomes
        // active.
        if (pFrame != nullptr && ::GetActiveWindow() == pFrame->m_hWnd)
            pActiveView->OnActivateView(TRUE, pActiveView, pActiveView);
    }

    OnUpdateFrameMenu(bActivate, pActivateWnd, nullptr);
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != nullptr)
        pFrame->DrawMenuBar();
}

// Chooses between three cases. An activated child with a menu puts it in the frame; a child going
// with no successor puts the frame's default menu back; anything else just refreshes the window
// list. When another child takes over, the old one leaves the menu to it and avoids a flicker
// between the two.
void CMDIChildWnd::OnUpdateFrameMenu(BOOL bActivate, CWnd* pActivateWnd, HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame == nullptr)
        return;
    if (hMenuAlt == nullptr && bActivate)
    {
        CDocument* pDoc = GetActiveDocument();
        if (pDoc != nullptr)
            hMenuAlt = pDoc->GetDefaultMenu();
    }
    // The menu passed in comes first, then the active document's, then the one from SetHandles. A
    // child without any menu does not touch the frame's menu.
    if (hMenuAlt == nullptr)
        hMenuAlt = m_hMenuShared;

    if (hMenuAlt != nullptr && bActivate)
    {
        // The active child's shared menu becomes the frame's menu.
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(hMenuAlt),
                      reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(hMenuAlt)));
    }
    else if (hMenuAlt != nullptr && !bActivate && pActivateWnd == nullptr)
    {
        // The last child goes: back to the frame's own menu.
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDISETMENU, reinterpret_cast<WPARAM>(pFrame->m_hMenuDefault),
                      reinterpret_cast<LPARAM>(pFrame->GetWindowMenuPopup(pFrame->m_hMenuDefault)));
    }
    else
    {
        ::SendMessage(pFrame->m_hWndMDIClient, WM_MDIREFRESHMENU, 0, 0);
    }
}

// Called from the idle step of the child; a child that is not active must not replace the menu of
// the one that is.
void CMDIChildWnd::OnUpdateFrameMenu(HMENU hMenuAlt)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != nullptr && pFrame->MDIGetActive() == this)
        OnUpdateFrameMenu(TRUE, this, hMenuAlt);
}

CWnd* CMDIChildWnd::GetMessageBar()
{
    // The status bar belongs to the MDI frame.
    CMDIFrameWnd* pFrame = GetMDIFrame();
    return pFrame != nullptr ? pFrame->GetMessageBar() : nullptr;
}

// The frame's caption depends on its active child, so it is updated along with the child's own.
// The child shows just the document name and number, such as "report:2", because the frame already
// shows the program title.
void CMDIChildWnd::OnUpdateFrameTitle(BOOL bAddToTitle)
{
    CMDIFrameWnd* pFrame = GetMDIFrame();
    if (pFrame != nullptr)
        pFrame->OnUpdateFrameTitle(bAddToTitle);
    if ((GetStyle() & FWS_ADDTOTITLE) == 0)
        return;
    if (bAddToTitle)
    {
        CDocument* pDocument = GetActiveDocument();
        CString text = pDocument != nullptr ? pDocument->GetTitle() : m_strTitle;
        if (m_nWindow > 0)
        {
            CString number;
            number.Format(_T(":%d"), m_nWindow);
            text += number;
        }
        AfxSetWindowText(m_hWnd, text);
    }
}

// ===========================================================================
// CMiniFrameWnd

IMPLEMENT_DYNCREATE(CMiniFrameWnd, CFrameWnd)

CMiniFrameWnd::CMiniFrameWnd() {}

BOOL CMiniFrameWnd::Create(LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle, const RECT& rect, CWnd* pParentWnd,
                           UINT nID)
{
    return CMiniFrameWnd::CreateEx(0, lpClassName, lpWindowName, dwStyle, rect, pParentWnd, nID);
}

// Gives the small frame a window class of its own when none is named, with CS_DBLCLKS so that
// double-clicks in its client area are reported. The child id is used as the menu argument for
// WS_CHILD windows alone.
BOOL CMiniFrameWnd::CreateEx(DWORD dwExStyle, LPCTSTR lpClassName, LPCTSTR lpWindowName, DWORD dwStyle,
                             const RECT& rect, CWnd* pParentWnd, UINT nID)
{
    m_strTitle = lpWindowName;
    if (lpClassName == nullptr)
        lpClassName = AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW));
    // A pop-up's menu argument is a menu, not an id.
    HMENU hMenuOrID = (dwStyle & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(nID)) : nullptr;
    return CWnd::CreateEx(dwExStyle, lpClassName, lpWindowName, dwStyle, rect.left, rect.top, rect.right - rect.left,
                          rect.bottom - rect.top, pParentWnd->GetSafeHwnd(), hMenuOrID);
}

// The client edge is removed after the base call because CFrameWnd adds it there; taking it off
// earlier would have no effect.
BOOL CMiniFrameWnd::PreCreateWindow(CREATESTRUCT& cs)
{
    // The MFS_* thick frames are sizing frames; a captioned mini frame is a tool window.
    if (cs.style & (MFS_4THICKFRAME | MFS_THICKFRAME))
        cs.style |= WS_THICKFRAME;
    if (cs.style & WS_CAPTION)
        cs.dwExStyle |= WS_EX_TOOLWINDOW;
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.dwExStyle &= ~WS_EX_CLIENTEDGE;
    return TRUE;
}

// ===========================================================================
// CMiniDockFrameWnd

IMPLEMENT_DYNCREATE(CMiniDockFrameWnd, CMiniFrameWnd)

BEGIN_MESSAGE_MAP(CMiniDockFrameWnd, CMiniFrameWnd)
    ON_WM_CLOSE()
    ON_WM_NCLBUTTONDBLCLK()
END_MESSAGE_MAP()

CMiniDockFrameWnd::CMiniDockFrameWnd() : m_bDisabledWithOwner(false), m_pDockBar(nullptr) {}

// A derived class can override this to put its own kind of dock bar into the floating frame.
CDockBar* CMiniDockFrameWnd::CreateFloatingDockBarObject()
{
    return new CDockBar(TRUE);
}

// Makes the small captioned frame and the one dock bar inside it. FWS_SNAPTOBARS makes
// RecalcLayout size the frame around its bars, so it starts with an empty rectangle. If the dock
// bar fails, DestroyWindow lets the frame delete itself, and the caller must drop the pointer.
BOOL CMiniDockFrameWnd::Create(CWnd* pParent, DWORD dwBarStyle)
{
    DWORD dwStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | MFS_MOVEFRAME | MFS_4THICKFRAME | MFS_SYNCACTIVE |
                    MFS_BLOCKSYSMENU | FWS_SNAPTOBARS;
    if (dwBarStyle & CBRS_SIZE_DYNAMIC)
        dwStyle &= ~MFS_MOVEFRAME;
    if (!CMiniFrameWnd::Create(nullptr, _T(""), dwStyle, CRect(0, 0, 0, 0), pParent, 0))
        return FALSE;

    // Only moving, sizing and closing make sense for a floating bar.
    HMENU hSysMenu = ::GetSystemMenu(m_hWnd, FALSE);
    if (hSysMenu != nullptr)
    {
        for (UINT nCmd : {SC_MINIMIZE, SC_MAXIMIZE, SC_RESTORE, SC_TASKLIST})
            ::DeleteMenu(hSysMenu, nCmd, MF_BYCOMMAND);
    }

    // The dock bar is born in the parent frame (so it joins that frame's bar
    // list with it as dock site) and then moves in here. It holds several
    // bars only when asked to (the bar style's CBRS_FLOAT_MULTI, or a bar
    // docked into it whose dock style has it): a frame of one bar lets the
    // bar drag itself by the caption.
    const DWORD dwDockStyle = ((dwBarStyle & (CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT)) ? CBRS_ALIGN_LEFT : CBRS_ALIGN_TOP) |
                              (dwBarStyle & CBRS_FLOAT_MULTI);
    CDockBar* pDockBar = CreateFloatingDockBarObject();
    if (pDockBar == nullptr || !pDockBar->Create(pParent, WS_CHILD | WS_VISIBLE | dwDockStyle, AFX_IDW_DOCKBAR_FLOAT))
    {
        DestroyWindow();
        return FALSE;
    }
    // Stored after creation has succeeded, so the handlers below can take a null pointer as the
    // sign that the frame is not complete.
    m_pDockBar = pDockBar;
    pDockBar->SetParent(this);
    return TRUE;
}

// Does not call the base class, which would destroy the window. Hiding the last bar through
// ShowControlBar hides this frame as well, and showing a bar later brings it back.
void CMiniDockFrameWnd::OnClose()
{
    // Closing hides the bars; they stay for showing again.
    if (m_pDockBar == nullptr)
        return;
    for (int i = 0; i < static_cast<int>(m_pDockBar->m_arrBars.GetSize()); ++i)
    {
        CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
        // Slots in the array can be empty, so both the bar and its dock site are tested before
        // use.
        if (pBar != nullptr && pBar->m_pDockSite != nullptr)
            pBar->m_pDockSite->ShowControlBar(pBar, FALSE, FALSE);
    }
}

void CMiniDockFrameWnd::OnNcLButtonDblClk(UINT nHitTest, CPoint point)
{
    if (nHitTest == HTCAPTION && m_pDockBar != nullptr)
    {
        // The caption's double-click docks the bar again (this frame may go meanwhile).
        for (int i = 0; i < static_cast<int>(m_pDockBar->m_arrBars.GetSize()); ++i)
        {
            CControlBar* pBar = m_pDockBar->GetDockedControlBar(i);
            if (pBar != nullptr && pBar->m_pDockContext != nullptr && (pBar->m_dwDockStyle & CBRS_ALIGN_ANY))
            {
                // The return follows at once because docking the bar can empty this frame and
                // change the array being walked. When no bar can dock, the double-click gets its
                // normal handling below.
                pBar->m_pDockContext->ToggleDocking();
                return;
            }
        }
    }
    CMiniFrameWnd::OnNcLButtonDblClk(nHitTest, point);
}
