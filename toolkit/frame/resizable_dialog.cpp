/*
 * Three dialog layers build on each other here. CExtWS paints the themed background, answers
 * colour messages, and runs the size gripper, the system menu and the saved position; CExtWA adds
 * size limits and anchored controls; CExtResizableDialog adds Tab navigation across nested
 * dialogs, mnemonics and focus restoring. A message enters the most derived WindowProc and is
 * passed down from layer to layer, and each layer chooses whether to act before or after the one
 * below. Handlers test IsWindow after calls that may destroy the dialog. The two cached brushes
 * are shared by all the dialogs, and the Tab step flags pass the walk's direction to a nested
 * dialog that receives the focus.
 */
#include "toolkit/frame/resizable_dialog.h"

#include "toolkit/frame/button.h"
#include "toolkit/frame/frame_internal.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/frame/nc_frame_impl.h"
#include "toolkit/frame/subclass_child_controls.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CExtWS, CExtResDlg)
IMPLEMENT_DYNAMIC(CExtWA, CExtWS)
IMPLEMENT_DYNAMIC(CExtResizableDialog, CExtWA)

using ext_frame_detail::LowerClassName;

namespace {

// Children whose area a dialog's background still paints under: the gripper,
// tab controls, track bars, statics, and buttons but the kinds that paint
// all of themselves.
bool KeepChildInClip(HDC, HWND, HWND hWndChild, LPVOID)
{
    const CString sClass = LowerClassName(hWndChild);
    if (sClass == "talvex-sizegripper" || sClass == "systabcontrol32" || sClass == "msctls_trackbar32" ||
        sClass == "static")
        return true;
    if (sClass != "button")
        return false;
    // The type sits in the low four bits, so the last test takes in the types 12 to 15. An
    // automatic check box (3) stays in the clip and gets background painted under it, while an
    // owner-drawn button is cut out.
    const LONG_PTR nType = ::GetWindowLongPtr(hWndChild, GWL_STYLE) & BS_TYPEMASK;
    return !(nType == BS_USERBUTTON || nType == BS_PUSHBOX || nType == BS_OWNERDRAW || nType >= 12);
}

// The brush shared by all resizable dialogs for their colour answers.
struct SharedCtlColorBrush
{
    CBrush brush;
    COLORREF clr = static_cast<COLORREF>(-1);
    HBRUSH Get(COLORREF clrWanted)
    {
        if (brush.GetSafeHandle() == nullptr || clr != clrWanted)
        {
            // The old brush has to go before CreateSolidBrush can attach a new handle to the same
            // object.
            brush.DeleteObject();
            brush.CreateSolidBrush(clrWanted);
            clr = clrWanted;
        }
        return static_cast<HBRUSH>(brush.GetSafeHandle());
    }
};
SharedCtlColorBrush g_ctlColorBrush;

// A themed top-level dialog's own background as a pattern brush, for its
// plain statics: each fills its rectangle with the part of the background
// under it (the brush origin set to the static's place), so that a label or
// an icon shows on the dialog's gradient or image rather than on a block of
// one colour. Kept for one dialog, size and theme at a time.
struct DialogBackgroundBrush
{
    CBrush brush;
    HWND hWnd = nullptr;
    CSize size;
    const CExtPaintManager* pPM = nullptr;

    // Returns the cached brush while dialog, client size and paint manager match, else paints the
    // background into a bitmap and makes a new one. The result is null for an empty client area or
    // when a GDI step fails, and the caller then needs another brush.
    template <typename PaintFn>
    HBRUSH Get(HWND hWndDialog, const CExtPaintManager* pPaintManager, PaintFn paint)
    {
        CRect rcClient;
        ::GetClientRect(hWndDialog, &rcClient);
        if (rcClient.IsRectEmpty())
            return nullptr;
        if (brush.GetSafeHandle() != nullptr && hWnd == hWndDialog && size == rcClient.Size() && pPM == pPaintManager)
            return static_cast<HBRUSH>(brush.GetSafeHandle());
        brush.DeleteObject();
        // Clearing the owner first means that a failure further down leaves no entry that looks
        // valid.
        hWnd = nullptr;
        const HDC hScreen = ::GetDC(nullptr);
        CBitmap bitmap;
        // The bitmap is made from the screen DC because a fresh memory DC holds a monochrome
        // bitmap, and one compatible with that would have no colours.
        const bool bBitmap =
            hScreen != nullptr && bitmap.Attach(::CreateCompatibleBitmap(hScreen, rcClient.Width(), rcClient.Height()));
        CDC dc;
        if (bBitmap && dc.Attach(::CreateCompatibleDC(hScreen)))
        {
            CBitmap* pOld = dc.SelectObject(&bitmap);
            paint(dc);
            // The bitmap is taken out of the DC before the DC goes and the brush is made from it.
            // The brush keeps its own copy of the pattern, so the bitmap may be freed on return.
            dc.SelectObject(pOld);
            dc.DeleteDC();
            if (brush.CreatePatternBrush(&bitmap))
            {
                hWnd = hWndDialog;
                size = rcClient.Size();
                pPM = pPaintManager;
            }
        }
        if (hScreen != nullptr)
            ::ReleaseDC(nullptr, hScreen);
        return static_cast<HBRUSH>(brush.GetSafeHandle());
    }
};
DialogBackgroundBrush g_dialogBackgroundBrush;

// Unlike IsChild alone, this also accepts the parent itself; a null window gives false.
bool IsDescendantOrSelf(HWND hWndParent, HWND hWnd)
{
    return hWnd != nullptr && (hWnd == hWndParent || ::IsChild(hWndParent, hWnd));
}

} // namespace

// ===========================================================================
// CExtWS

CExtWS::CExtWS() {}

CExtWS::CExtWS(UINT nIDTemplate, CWnd* pParentWnd) : CExtResDlg(nIDTemplate, pParentWnd) {}

CExtWS::CExtWS(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CExtResDlg(lpszTemplateName, pParentWnd) {}

// A value of -1 hands the background back to the theme; any other colour wins over it in
// PaintDialogBackground.
void CExtWS::SetBkColor(COLORREF clr)
{
    m_clrBackground = clr;
    if (m_hWnd != nullptr)
        Invalidate();
}

// WindowProc reads the flag when WM_INITDIALOG arrives, so it has to be set before the dialog is
// initialised to have an effect there.
void CExtWS::EnableChildSubclassing(bool bEnable)
{
    if (bEnable)
        m_nWsFlags |= WSF_SUBCLASS_CHILDREN;
    else
        m_nWsFlags &= ~WSF_SUBCLASS_CHILDREN;
}

bool CExtWS::SavePosition()
{
    return SaveWindowPlacementToProfile(m_hWnd, m_sSection, m_sEntry);
}

bool CExtWS::LoadPosition(bool bForceHide)
{
    return LoadWindowPlacementFromProfile(m_hWnd, m_sSection, m_sEntry, bForceHide);
}

// The flag is set whatever the load returns, so a dialog with nothing stored yet still saves its
// position at WM_DESTROY. The result tells only whether a position was loaded.
bool CExtWS::EnableSaveRestore(LPCTSTR sSection, LPCTSTR sEntry, bool bForceHide)
{
    m_sSection = sSection != nullptr ? sSection : "";
    m_sEntry = sEntry != nullptr ? sEntry : "";
    m_nWsFlags |= WSF_SAVE_RESTORE;
    return LoadPosition(bForceHide);
}

void CExtWS::DisableSaveRestore()
{
    m_nWsFlags &= ~WSF_SAVE_RESTORE;
}

// ---------------------------------------------------------------------------
// Size gripper

void CExtWS::CreateSizeGripper()
{
    // Makes the gripper on the first call and refits it on later ones, as when PlaceGripper finds
    // that the layout direction has changed.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    CExtPaintManager* pPM = GetPaintManager();
    const CSize size = pPM != nullptr ? pPM->GetSizeGripperSize(this) : CSize(16, 16);
    CRect rcClient;
    GetClientRect(&rcClient);
    // The gripper sits in the bottom right corner: a client area of 400 by 300 with a 16 by 16
    // gripper gives (384, 284) to (400, 300).
    const CRect rc(rcClient.right - size.cx, rcClient.bottom - size.cy, rcClient.right, rcClient.bottom);
    if (!CExtWSGripper::RegisterGripperClass())
        return;
    bool bShow;
    if (m_wndGripper.GetSafeHwnd() != nullptr)
    {
        bShow = m_wndGripper.IsWindowVisible() != FALSE;
        m_wndGripper.SetWindowPos(nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                                  SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
    else
    {
        if (!m_wndGripper.Create(CExtWSGripper::g_szClassName, "", WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rc,
                                 this, GRIPPER_CTRL_ID))
            return;
        // A new gripper shows only if the window can be sized by its frame and the flag asks for
        // it. The flag is then rewritten below to match the outcome.
        bShow = (GetStyle() & WS_THICKFRAME) != 0 && (m_nWsFlags & WSF_SHOW_GRIPPER) != 0;
    }
    // Remembers the direction the gripper was made for, which PlaceGripper compares with the
    // current style.
    if ((GetExStyle() & WS_EX_LAYOUTRTL) != 0)
        m_nWsFlags |= WSF_GRIPPER_RTL;
    else
        m_nWsFlags &= ~WSF_GRIPPER_RTL;
    if (bShow)
        m_nWsFlags |= WSF_SHOW_GRIPPER;
    else
        m_nWsFlags &= ~WSF_SHOW_GRIPPER;
    // Without SWP_NOZORDER this call also lifts the gripper above its sibling controls, which
    // could otherwise cover the corner.
    m_wndGripper.SetWindowPos(&CWnd::wndTop, 0, 0, 0, 0,
                              SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED |
                                  (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
}

void CExtWS::ShowSizeGripper(bool bShow)
{
    if (IsSizeGripperVisible() == bShow)
        return;
    // The flip is right only because the equal case has returned above; it relies on
    // IsSizeGripperVisible reporting this same flag.
    m_nWsFlags ^= WSF_SHOW_GRIPPER;
    if (m_wndGripper.GetSafeHwnd() == nullptr)
        return;
    if (bShow)
    {
        m_wndGripper.ShowWindow(SW_SHOW);
        return;
    }
    // The gripper's place is turned into client coordinates so that just this corner of the dialog
    // is erased and repainted once the gripper is gone.
    CRect rc;
    m_wndGripper.GetWindowRect(&rc);
    ScreenToClient(&rc);
    m_wndGripper.ShowWindow(SW_HIDE);
    InvalidateRect(&rc, TRUE);
}

// Called after each WM_WINDOWPOSCHANGED to keep the gripper in its corner. It moves the gripper
// without sizing it; only the refit after a change of direction sets a new size.
void CExtWS::PlaceGripper()
{
    if (m_wndGripper.GetSafeHwnd() == nullptr)
        return;
    const bool bRTL = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    if (bRTL != ((m_nWsFlags & WSF_GRIPPER_RTL) != 0))
        CreateSizeGripper();
    CExtPaintManager* pPM = GetPaintManager();
    const CSize size = pPM != nullptr ? pPM->GetSizeGripperSize(this) : CSize(16, 16);
    CRect rcClient;
    GetClientRect(&rcClient);
    m_wndGripper.SetWindowPos(nullptr, rcClient.right - size.cx, rcClient.bottom - size.cy, 0, 0,
                              SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    m_wndGripper.Invalidate();
    m_wndGripper.UpdateWindow();
}

// ---------------------------------------------------------------------------
// System menu

bool CExtWS::TrackSystemMenu(const POINT* pPtScreen, bool bSelectFirst)
{
    // Works for popup windows only. Any menu still being tracked is cancelled first, then the menu
    // runs and the chosen command is posted to the dialog. True means that the menu was shown,
    // even if the user left it without a choice (nCmd stays 0).
    if (m_hWnd == nullptr || (GetStyle() & WS_POPUP) == 0)
        return false;
    if (CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking())
        CExtServices::Get<CExtFramePopupServices>().CancelMenuTracking();
    m_nWsFlags &= ~WSF_SYS_MENU_TRACKING;
    HMENU hMenu = ::GetSystemMenu(m_hWnd, FALSE);
    if (hMenu == nullptr)
        return false;
    const bool bRTL = (GetExStyle() & WS_EX_LAYOUTRTL) != 0;
    CPoint pt;
    if (pPtScreen != nullptr)
        pt = *pPtScreen;
    else
    {
        CRect rcWnd, rcClient;
        GetWindowRect(&rcWnd);
        GetClientRect(&rcClient);
        ClientToScreen(&rcClient);
        // Without a given point the menu opens under the caption, at the inner edge of the frame.
        // With a frame of 8, a window from x = 100 to 500 gives 108, or 492 when laid out right to
        // left. A maximised window uses its outer edge.
        const int cxFrame = IsZoomed() ? 0 : ::GetSystemMetrics(SM_CXFRAME);
        pt.x = bRTL ? rcWnd.right - cxFrame : rcWnd.left + cxFrame;
        pt.y = rcClient.top;
    }
    // The focus moves to the dialog only when it lies outside; a control inside the dialog keeps
    // it.
    const HWND hWndFocus = ::GetFocus();
    if (!IsDescendantOrSelf(m_hWnd, hWndFocus))
        SetFocus();
    m_nWsFlags |= WSF_SYS_MENU_TRACKING;
    UINT nCmd = 0;
    const bool bTracked =
        CExtServices::Get<CExtSystemMenuServices>().RunSystemMenu(hMenu, pt, bRTL, bSelectFirst, m_hWnd, nCmd);
    m_nWsFlags &= ~WSF_SYS_MENU_TRACKING;
    // A menu that could not be made or shown is no success.
    if (!bTracked)
        return false;
    // The command is posted rather than sent, so that it runs after this call has unwound:
    // SC_CLOSE may end the dialog. The window is tested first because it may have gone while the
    // menu was open.
    if (nCmd != 0 && ::IsWindow(m_hWnd))
        PostMessage(WM_SYSCOMMAND, nCmd, 0);
    return true;
}

BOOL CExtWS::PreTranslateMessage(MSG* pMsg)
{
    const bool bKey = pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN || pMsg->message == WM_SYSKEYUP;
    // Bit 29 of lParam is set while Alt is held down, so this picks out Alt+Space.
    if (bKey && (pMsg->lParam & (1 << 29)) != 0 && pMsg->wParam == VK_SPACE && m_hWnd != nullptr)
    {
        const bool bPopup = (GetStyle() & WS_POPUP) != 0;
        // A popup swallows the release as well, so that it is not handled a second time after the
        // press has opened the menu.
        if (pMsg->message == WM_SYSKEYUP)
            return bPopup ? TRUE : FALSE;
        const HWND hWndActive = ::GetActiveWindow();
        // The menu opens if this dialog is active or if the active window is no popup; another
        // active popup keeps this dialog from reacting. The key is consumed for a popup in either
        // case.
        if ((hWndActive == m_hWnd || (::GetWindowLongPtr(hWndActive, GWL_STYLE) & WS_POPUP) == 0) && bPopup &&
            (GetStyle() & WS_SYSMENU) != 0)
            TrackSystemMenu(nullptr, true);
        return bPopup ? TRUE : FALSE;
    }
    return CExtResDlg::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Background painting and colour answers

bool CExtWS::IsDialogWindow() const
{
    if (IsKindOf(RUNTIME_CLASS(CDialog)))
        return true;
    // The system's dialog class is named "#32770", so the '#' also finds dialogs that do not
    // derive from CDialog.
    return LowerClassName(m_hWnd).Find('#') >= 0;
}

// Tells whether the class handles a plain window message through its message map. GetMessageMap is
// virtual and gives the map of the most derived class that declares one; the maps of its base
// classes are not searched, so a handler that sits only there is not found.
bool CExtWS::HasOwnMapEntry(UINT nMessage) const
{
    const AFX_MSGMAP* pMap = GetMessageMap();
    if (pMap == nullptr || pMap->lpEntries == nullptr)
        return false;
    for (const AFX_MSGMAP_ENTRY* p = pMap->lpEntries; p->nSig != AfxSig_end; ++p)
    {
        // Command and notification entries carry a code or a control id; a plain window message
        // has 0 in both.
        if (p->nMessage == nMessage && p->nCode == 0 && p->nID == 0)
            return true;
    }
    return false;
}

// An explicit colour comes first, then the theme, and with neither nothing is drawn.
// OnPaintSessionComplete is called in all three cases as long as there is a paint manager.
// Painting, printing and the background brush share this method, so a change shows in all of them.
void CExtWS::PaintDialogBackground(CDC& dc)
{
    CExtPaintManager* pPM = GetPaintManager();
    CRect rcClient;
    GetClientRect(&rcClient);
    const bool bThemed = pPM != nullptr && pPM->IsDockerBackgroundInherited(this);
    if (m_clrBackground != static_cast<COLORREF>(-1))
        dc.FillSolidRect(&rcClient, m_clrBackground);
    else if (bThemed)
    {
        // Children that paint all of themselves are cut out of the clip region first, so that the
        // background does not flash over them.
        ExcludeChildAreas(dc.GetSafeHdc(), m_hWnd, KeepChildInClip);
        pPM->PaintDockerBackground(true, &dc, this);
    }
    if (pPM != nullptr)
        pPM->OnPaintSessionComplete(this, 0);
}

LRESULT CExtWS::OnPaintMessage()
{
    // There are three cases: a window that is no dialog and has its own WM_PAINT handler is left
    // to it, a dialog with a handler gets the background beneath it, and the rest get the
    // background alone.
    const bool bDialog = IsDialogWindow();
    const bool bOwnHandler = HasOwnMapEntry(WM_PAINT);
    if (!bDialog && bOwnHandler)
        return CExtResDlg::WindowProc(WM_PAINT, 0, 0);
    if (bDialog && bOwnHandler)
    {
        // The background under the update region first; the dialog's own
        // handler then paints over it in its own paint session.
        CRgn rgn;
        // GetUpdateRgn fills an existing region, hence the empty one made here. The region must be
        // read before the dialog's handler runs, since its BeginPaint validates the window and
        // empties it.
        rgn.CreateRectRgn(0, 0, 0, 0);
        ::GetUpdateRgn(m_hWnd, static_cast<HRGN>(rgn.GetSafeHandle()), FALSE);
        {
            // A client DC leaves the update region untouched, so the handler still finds
            // everything it has to paint. The inner block releases the DC before the handler
            // starts.
            CClientDC dc(this);
            dc.SelectClipRgn(&rgn);
            PaintDialogBackground(dc);
        }
        return CExtResDlg::WindowProc(WM_PAINT, 0, 0);
    }
    CPaintDC dc(this);
    PaintDialogBackground(dc);
    return 0;
}

LRESULT CExtWS::OnEraseBkgndMessage(WPARAM wParam, LPARAM lParam)
{
    // A class with its own erase handler decides for itself.
    if (HasOwnMapEntry(WM_ERASEBKGND))
        return CExtResDlg::WindowProc(WM_ERASEBKGND, wParam, lParam);
    const HDC hDC = reinterpret_cast<HDC>(wParam);
    const HWND hWndDC = ::WindowFromDC(hDC);
    // A DC without a window is a memory DC, for instance one used for printing or double
    // buffering; it is treated like the dialog's own. A DC of another window goes straight to the
    // base class.
    if (hWndDC == nullptr || hWndDC == m_hWnd)
    {
        CExtPaintManager* pPM = GetPaintManager();
        const bool bThemed = pPM != nullptr && pPM->IsDockerBackgroundInherited(this);
        // The erase is reported as done when the theme will cover the whole area in WM_PAINT;
        // erasing here as well would make the dialog flicker.
        if ((GetStyle() & WS_CLIPCHILDREN) != 0 && bThemed)
            return 1;
        ExcludeChildAreas(hDC, m_hWnd, KeepChildInClip);
    }
    return CExtResDlg::WindowProc(WM_ERASEBKGND, wParam, lParam);
}

// Draws the dialog into a DC given by the caller: the base class first, then the background around
// the visible children, then the children themselves if asked for. The base class's result is
// dropped and 1 is returned.
LRESULT CExtWS::OnPrintMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    CExtResDlg::WindowProc(message, wParam, lParam);
    const HDC hDC = reinterpret_cast<HDC>(wParam);
    if (hDC == nullptr)
        return 1;
    if ((lParam & (PRF_CLIENT | PRF_ERASEBKGND)) != 0)
    {
        CDC* pDC = CDC::FromHandle(hDC);
        POINT ptOldOrg = {0, 0};
        ::GetViewportOrgEx(hDC, &ptOldOrg);
        // When the frame is printed too, the DC's origin is the window's corner, so the client
        // area has to be shifted. A window at (100, 200) whose client area starts at (108, 231)
        // moves the origin by (8, 31).
        if ((lParam & PRF_NONCLIENT) != 0)
        {
            CRect rcWnd, rcClient;
            GetWindowRect(&rcWnd);
            GetClientRect(&rcClient);
            ClientToScreen(&rcClient);
            ::SetViewportOrgEx(hDC, ptOldOrg.x + rcClient.left - rcWnd.left, ptOldOrg.y + rcClient.top - rcWnd.top,
                               nullptr);
        }
        // Visible children are cut out, so the background cannot cover what the base class may
        // already have drawn of them. The clip is lifted and the origin put back afterwards,
        // before the children are asked to draw.
        for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        {
            if (!::IsWindowVisible(hChild))
                continue;
            CRect rc;
            ::GetWindowRect(hChild, &rc);
            ScreenToClient(&rc);
            ::ExcludeClipRect(hDC, rc.left, rc.top, rc.right, rc.bottom);
        }
        PaintDialogBackground(*pDC);
        ::SelectClipRgn(hDC, nullptr);
        ::SetViewportOrgEx(hDC, ptOldOrg.x, ptOldOrg.y, nullptr);
    }
    if ((lParam & PRF_CHILDREN) != 0)
        SendDcMessageToChildren(m_hWnd, message, hDC, lParam, false);
    return 1;
}

LRESULT CExtWS::OnCtlColorMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class runs first, so text colours set in the DC by a dialog's own colour handler
    // are still there for the control. Its brush is passed on for edits, list boxes, buttons and
    // scroll bars.
    const LRESULT lResult = CExtResDlg::WindowProc(message, wParam, lParam);
    switch (message)
    {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR:
        return lResult;
    case WM_CTLCOLORSTATIC:
    {
        const HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
        if (hWndCtrl != nullptr && ::IsWindow(hWndCtrl) && LowerClassName(hWndCtrl) != "static")
            return lResult; // a read-only edit and the like
        ::SetBkMode(reinterpret_cast<HDC>(wParam), TRANSPARENT);
        CExtPaintManager* pPM = GetPaintManager();
        // An embedded dialog shows its parent's background, so its labels must not fill their
        // rectangle with anything.
        if ((GetStyle() & WS_CHILD) != 0 && pPM != nullptr && pPM->IsDockerBackgroundInherited(this))
            return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
        if (hWndCtrl != nullptr && m_clrBackground == static_cast<COLORREF>(-1) && pPM != nullptr &&
            pPM->IsDockerBackgroundInherited(this))
        {
            const HBRUSH hBrush =
                g_dialogBackgroundBrush.Get(m_hWnd, pPM, [this](CDC& dc) { PaintDialogBackground(dc); });
            if (hBrush != nullptr)
            {
                // The origin is shifted back by the label's place in the dialog. For a label at
                // (30, 50) it becomes (-30, -50), so the label's own top left pixel takes the
                // brush's pixel (30, 50), which lies under it.
                POINT pt = {0, 0};
                ::MapWindowPoints(hWndCtrl, m_hWnd, &pt, 1);
                ::SetBrushOrgEx(reinterpret_cast<HDC>(wParam), -pt.x, -pt.y, nullptr);
                return reinterpret_cast<LRESULT>(hBrush);
            }
        }
        break;
    }
    default:
        break;
    }
    // Reached by message boxes, dialogs and the labels not answered above. The shared brush
    // remains owned by the cache.
    CExtPaintManager* pPM = GetPaintManager();
    const COLORREF clr = pPM != nullptr ? pPM->GetColor(1000, this) : ::GetSysColor(COLOR_3DFACE);
    return reinterpret_cast<LRESULT>(g_ctlColorBrush.Get(clr));
}

// ---------------------------------------------------------------------------
// Window procedure

LRESULT CExtWS::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_CREATE:
    {
        // These classes receive WM_INITDIALOG and get their gripper there; only other windows make
        // it on creation.
        if (IsKindOf(RUNTIME_CLASS(CDialog)) || IsKindOf(RUNTIME_CLASS(CPropertyPage)) ||
            IsKindOf(RUNTIME_CLASS(CPropertySheet)))
            return CExtResDlg::WindowProc(message, wParam, lParam);
        CreateSizeGripper();
        return CExtResDlg::WindowProc(message, wParam, lParam);
    }
    case WM_INITDIALOG:
    {
        // The gripper is made before the dialog's own initialisation and the children are
        // subclassed after it, so that controls created there are present too. The initialisation
        // may also have destroyed the window, hence the test.
        CreateSizeGripper();
        const LRESULT lResult = CExtResDlg::WindowProc(message, wParam, lParam);
        if ((m_nWsFlags & WSF_SUBCLASS_CHILDREN) != 0 && ::IsWindow(m_hWnd))
            SubclassChildControls(m_hWnd);
        return lResult;
    }
    case WM_DESTROY:
        // The cached background must go with its dialog: the system may give the same handle to a
        // later window, which would then match this entry.
        if (g_dialogBackgroundBrush.hWnd == m_hWnd)
        {
            g_dialogBackgroundBrush.brush.DeleteObject();
            g_dialogBackgroundBrush.hWnd = nullptr;
        }
        // The position is saved before the base class handles the message, while the window still
        // has its placement.
        if ((m_nWsFlags & WSF_SAVE_RESTORE) != 0)
            SavePosition();
        return CExtResDlg::WindowProc(message, wParam, lParam);
    case WM_PAINT:
        return OnPaintMessage();
    case WM_ERASEBKGND:
        return OnEraseBkgndMessage(wParam, lParam);
    case WM_PRINT:
    case WM_PRINTCLIENT:
        return OnPrintMessage(message, wParam, lParam);
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        return OnCtlColorMessage(message, wParam, lParam);
    case WM_WINDOWPOSCHANGED:
    {
        // The base class goes first because the default handling of this message sends WM_SIZE,
        // which lets CExtWA place the anchored controls before the gripper is moved and the dialog
        // redrawn.
        const LRESULT lResult = CExtResDlg::WindowProc(message, wParam, lParam);
        if (!::IsWindow(m_hWnd))
            return lResult;
        PlaceGripper();
        const WINDOWPOS* pWP = reinterpret_cast<const WINDOWPOS*>(lParam);
        // A mere move needs no repaint, so only a change of size goes on.
        if (pWP == nullptr || (pWP->flags & SWP_NOSIZE) != 0)
            return lResult;
        if (IsWindowVisible() && LowerClassName(m_hWnd) == "#32770")
        {
            // The background is drawn at once and without the children; then each visible child is
            // drawn on top. The other order would let the background wipe over controls that paint
            // only part of their area.
            RedrawWindow(nullptr, nullptr,
                         RDW_INVALIDATE | RDW_ERASE | RDW_NOCHILDREN | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME);
            for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr;
                 hChild = ::GetWindow(hChild, GW_HWNDNEXT))
            {
                if (::IsWindowVisible(hChild))
                    ::RedrawWindow(hChild, nullptr, nullptr,
                                   RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ERASENOW | RDW_NOFRAME);
            }
        }
        return lResult;
    }
    case WM_NCLBUTTONDOWN:
        if (wParam == HTSYSMENU)
        {
            // The default handling is skipped, or the system would open its own menu as well.
            TrackSystemMenu(nullptr, false);
            return 0;
        }
        break;
    case WM_NCLBUTTONDBLCLK:
        // The first click of the pair has opened the menu. It is closed here, and the default
        // handling then takes the double click, which by convention closes the window.
        if (wParam == HTSYSMENU)
            CExtServices::Get<CExtFramePopupServices>().CancelMenuTracking();
        break;
    case WM_NCRBUTTONDOWN:
    case WM_NCRBUTTONUP:
        if (wParam == HTSYSMENU)
        {
            // The press is swallowed and the menu opens on release.
            if (message == WM_NCRBUTTONUP)
                TrackSystemMenu(nullptr, false);
            return 0;
        }
        if (wParam == HTCAPTION)
        {
            POINT pt;
            if (::GetCursorPos(&pt))
                TrackSystemMenu(&pt, false);
            return 0;
        }
        break;
    case WM_TIMER:
        if (wParam == TIMER_ID_SYSTEM_MENU)
        {
            // The timer keeps running while a menu is still tracked; once none is, the mark is
            // cleared and the timer stops itself.
            if (!CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking())
            {
                m_nWsFlags &= ~WSF_SYS_MENU_TRACKING;
                KillTimer(TIMER_ID_SYSTEM_MENU);
            }
            return 0;
        }
        break;
    default:
        break;
    }
    return CExtResDlg::WindowProc(message, wParam, lParam);
}

// ===========================================================================
// CExtWA

CExtWA::CExtWA() {}

CExtWA::CExtWA(UINT nIDTemplate, CWnd* pParentWnd) : CExtWS(nIDTemplate, pParentWnd) {}

CExtWA::CExtWA(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CExtWS(lpszTemplateName, pParentWnd) {}

// Clearing the mark keeps WM_INITDIALOG from putting the dialog's first size in place of this one.
void CExtWA::SetMinTrackSize(const CSize& size)
{
    m_bMinTrackFromFirstSize = false;
    m_sizeMinTrack = size;
    m_nWaFlags |= WAF_MIN_TRACK;
}

void CExtWA::SetMaxTrackSize(const CSize& size)
{
    m_sizeMaxTrack = size;
    m_nWaFlags |= WAF_MAX_TRACK;
}

void CExtWA::SetMaximizedRect(const CRect& rc)
{
    m_ptMaxPos = rc.TopLeft();
    m_sizeMaxSize = rc.Size();
    m_nWaFlags |= WAF_MAXIMIZED;
}

// The pointer leads into the anchor list, so it holds only until an anchor is added or removed.
const CExtWA::RDI_t* CExtWA::FindAnchor(HWND hWnd) const
{
    for (const auto& entry : m_arrAnchors)
    {
        if (entry.first == hWnd)
            return &entry.second;
    }
    return nullptr;
}

// Ties each edge of a child to a percentage of the dialog's client size plus a fixed offset. In a
// client area of 400 by 300, a button from (300, 260) to (380, 285) anchored at 100, 100 gets the
// offsets -100, -40, -20 and -15. At 500 by 350 it then runs from (400, 310) to (480, 335), so it
// has moved and kept its size.
bool CExtWA::AnchorByHwnd(HWND hWnd, int nLeftPercent, int nTopPercent, int nRightPercent, int nBottomPercent)
{
    if ((nLeftPercent == -1 && nTopPercent == -1) || m_hWnd == nullptr || hWnd == nullptr || !::IsChild(m_hWnd, hWnd))
        return false;
    CRect rcClient;
    GetClientRect(&rcClient);
    const int w = rcClient.Width();
    const int h = rcClient.Height();
    CRect r;
    ::GetWindowRect(hWnd, &r);
    ScreenToClient(&r);
    // Without a second corner the first one's percentages serve for both, which moves the child
    // but never stretches it.
    if (nRightPercent == -1 && nBottomPercent == -1)
    {
        nRightPercent = nLeftPercent;
        nBottomPercent = nTopPercent;
    }
    RDI_t rdi;
    rdi.nLeftPercent = nLeftPercent;
    rdi.nTopPercent = nTopPercent;
    rdi.nRightPercent = nRightPercent;
    rdi.nBottomPercent = nBottomPercent;
    // Offsets rounded as the arrangement rounds positions, so that a child
    // stays exactly where it is at the size it was anchored at.
    rdi.nLeftOffset = r.left - ::MulDiv(w, nLeftPercent, 100);
    rdi.nTopOffset = r.top - ::MulDiv(h, nTopPercent, 100);
    rdi.nRightOffset = r.right - ::MulDiv(w, nRightPercent, 100);
    rdi.nBottomOffset = r.bottom - ::MulDiv(h, nBottomPercent, 100);
    // Anchoring a child again replaces its old entry, so each window has one entry at the most.
    for (auto& entry : m_arrAnchors)
    {
        if (entry.first == hWnd)
        {
            entry.second = rdi;
            return true;
        }
    }
    m_arrAnchors.emplace_back(hWnd, rdi);
    return true;
}

bool CExtWA::AnchorControlById(UINT nCtrlID, int nLeftPercent, int nTopPercent, int nRightPercent, int nBottomPercent)
{
    if ((nLeftPercent == -1 && nTopPercent == -1) || m_hWnd == nullptr)
        return false;
    // Controls are found by id; hosted OLE controls are not used by this
    // toolkit's dialogs, so there is no control container to ask first.
    const HWND hWnd = ::GetDlgItem(m_hWnd, static_cast<int>(nCtrlID));
    return hWnd != nullptr && AnchorByHwnd(hWnd, nLeftPercent, nTopPercent, nRightPercent, nBottomPercent);
}

void CExtWA::ArrangeAnchoredControls(int cx, int cy)
{
    if (m_hWnd == nullptr || m_arrAnchors.empty())
        return;
    // Negative sizes ask for the current client size, for callers that have no WM_SIZE values at
    // hand.
    if (cx < 0 || cy < 0)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        cx = rcClient.Width();
        cy = rcClient.Height();
    }
    std::vector<HWND> dead;
    HDWP hDWP = ::BeginDeferWindowPos(static_cast<int>(m_arrAnchors.size()));
    for (const auto& entry : m_arrAnchors)
    {
        const HWND hWnd = entry.first;
        const RDI_t& a = entry.second;
        if (!::IsWindow(hWnd))
        {
            // Removal waits until the loop is over, because erasing here would invalidate the
            // iteration.
            dead.push_back(hWnd);
            continue;
        }
        const int x = ::MulDiv(cx, a.nLeftPercent, 100) + a.nLeftOffset;
        const int y = ::MulDiv(cy, a.nTopPercent, 100) + a.nTopOffset;
        // The far edge is worked out on its own and the width is what remains, so rounding in the
        // near edge cannot build up in the far one.
        const int w = ::MulDiv(cx, a.nRightPercent, 100) + a.nRightOffset - x;
        const int h = ::MulDiv(cy, a.nBottomPercent, 100) + a.nBottomOffset - y;
        // A child of a child is placed in its own parent's coordinates.
        CRect rcNow;
        ::GetWindowRect(hWnd, &rcNow);
        // The comparison below uses the dialog's client coordinates for both places; only the
        // point used for the move is turned into the parent's coordinates.
        ScreenToClient(&rcNow);
        CPoint ptPos(x, y);
        const HWND hParent = ::GetParent(hWnd);
        if (hParent != m_hWnd)
        {
            ::MapWindowPoints(m_hWnd, hParent, &ptPos, 1);
        }
        UINT nFlags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
        const bool bSameMove = rcNow.left == x && rcNow.top == y;
        const bool bSameSize = rcNow.Width() == w && rcNow.Height() == h;
        // A child already in place is left alone, which saves it a repaint.
        if (bSameMove && bSameSize)
            continue;
        if (bSameMove)
            nFlags |= SWP_NOMOVE;
        if (bSameSize)
            nFlags |= SWP_NOSIZE;
        if (hDWP != nullptr)
            hDWP = ::DeferWindowPos(hDWP, hWnd, nullptr, ptPos.x, ptPos.y, w, h, nFlags);
        else
            ::SetWindowPos(hWnd, nullptr, ptPos.x, ptPos.y, w, h, nFlags);
    }
    if (hDWP != nullptr)
        ::EndDeferWindowPos(hDWP);
    for (HWND hWnd : dead)
    {
        for (auto it = m_arrAnchors.begin(); it != m_arrAnchors.end(); ++it)
        {
            if (it->first == hWnd)
            {
                m_arrAnchors.erase(it);
                break;
            }
        }
    }
}

// Writes only the limits that were set; the others keep the values already in the structure. It
// runs after the base class, so the limits set here win.
bool CExtWA::GetTrackSizeLimits(MINMAXINFO* pMMI)
{
    if (pMMI == nullptr)
        return true;
    if ((m_nWaFlags & WAF_MIN_TRACK) != 0)
    {
        pMMI->ptMinTrackSize.x = m_sizeMinTrack.cx;
        pMMI->ptMinTrackSize.y = m_sizeMinTrack.cy;
    }
    if ((m_nWaFlags & WAF_MAX_TRACK) != 0)
    {
        pMMI->ptMaxTrackSize.x = m_sizeMaxTrack.cx;
        pMMI->ptMaxTrackSize.y = m_sizeMaxTrack.cy;
    }
    if ((m_nWaFlags & WAF_MAXIMIZED) != 0)
    {
        pMMI->ptMaxPosition.x = m_ptMaxPos.x;
        pMMI->ptMaxPosition.y = m_ptMaxPos.y;
        pMMI->ptMaxSize.x = m_sizeMaxSize.cx;
        pMMI->ptMaxSize.y = m_sizeMaxSize.cy;
    }
    return true;
}

// Climbs through the parents, as the MDI client may lie several levels above the dialog.
bool CExtWA::IsInsideMdiClient() const
{
    for (HWND h = ::GetParent(m_hWnd); h != nullptr; h = ::GetParent(h))
    {
        if (LowerClassName(h).Find("mdiclient") >= 0)
            return true;
    }
    return false;
}

LRESULT CExtWA::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_INITDIALOG:
        // A skinned frame has grown the window to its caption by now: the
        // first size is the one the dialog shows with, before its own
        // initialisation (which may restore another size) runs.
        if ((m_nWaFlags & WAF_INITIALISED) != 0 && m_bMinTrackFromFirstSize)
        {
            CRect rcWnd;
            GetWindowRect(&rcWnd);
            m_sizeMinTrack = rcWnd.Size();
        }
        return CExtWS::WindowProc(message, wParam, lParam);
    case WM_GETMINMAXINFO:
        // Until the first WM_SIZE there are no limits, and the system's defaults stand. This
        // message already arrives while the window is being created.
        if ((m_nWaFlags & WAF_INITIALISED) == 0)
            return 0;
        CExtWS::WindowProc(message, wParam, lParam);
        GetTrackSizeLimits(reinterpret_cast<MINMAXINFO*>(lParam));
        return 0;
    case WM_SIZE:
    {
        const LRESULT lResult = CExtWS::WindowProc(message, wParam, lParam);
        // A minimised window has no client area to speak of; arranging for it would squeeze the
        // children together.
        if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || wParam == SIZE_MINIMIZED)
            return lResult;
        // The first real size becomes the smallest one the user can drag to, and WM_INITDIALOG may
        // still refresh it. From here on WM_GETMINMAXINFO applies the limits.
        if ((m_nWaFlags & WAF_INITIALISED) == 0)
        {
            CRect rcWnd;
            GetWindowRect(&rcWnd);
            m_sizeMinTrack = rcWnd.Size();
            m_bMinTrackFromFirstSize = true;
            m_nWaFlags |= WAF_INITIALISED | WAF_MIN_TRACK;
            ArrangeAnchoredControls(-1, -1);
        }
        else if (wParam != SIZE_MAXSHOW && wParam != SIZE_MAXHIDE)
            ArrangeAnchoredControls(LOWORD(lParam), HIWORD(lParam));
        return lResult;
    }
    case WM_WINDOWPOSCHANGED:
        if ((m_nWaFlags & WAF_INITIALISED) != 0 && IsWindowVisible() && IsInsideMdiClient())
        {
            ArrangeAnchoredControls(-1, -1);
            if (!::IsWindow(m_hWnd))
                return 0;
            // The redraw runs paint handlers at once, which is why the window is tested again
            // afterwards.
            RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW | RDW_FRAME);
            if (!::IsWindow(m_hWnd))
                return 0;
        }
        return CExtWS::WindowProc(message, wParam, lParam);
    default:
    {
        // The handle is read beforehand because the framework clears m_hWnd while it handles
        // WM_NCDESTROY.
        const HWND hWndBefore = m_hWnd;
        const LRESULT lResult = CExtWS::WindowProc(message, wParam, lParam);
        if ((message == WM_DESTROY || message == WM_NCDESTROY) && hWndBefore != nullptr &&
            (message == WM_DESTROY || ::IsWindow(hWndBefore)))
            m_arrAnchors.clear();
        return lResult;
    }
    }
}

// ===========================================================================
// CExtResizableDialog

bool CExtResizableDialog::g_bNestedTabNavigationDefault = true;
// These flags are set only for the length of one SetFocus step in PreTranslateTab. They are static
// because the dialog that receives the focus may be a different object from the one that started
// the step.
bool CExtResizableDialog::g_bTabStepInProgress = false;
bool CExtResizableDialog::g_bTabStepBackwards = false;

// The default is read at construction, so changing it later affects only dialogs made afterwards.
// The gripper flag is a wish: CreateSizeGripper still drops it for a window without a sizing
// frame.
CExtResizableDialog::CExtResizableDialog()
{
    m_nWsFlags |= WSF_SHOW_GRIPPER;
    EnableNestedTabNavigation(g_bNestedTabNavigationDefault);
}

CExtResizableDialog::CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd) : CExtWA(nIDTemplate, pParentWnd)
{
    m_nWsFlags |= WSF_SHOW_GRIPPER;
    EnableNestedTabNavigation(g_bNestedTabNavigationDefault);
}

CExtResizableDialog::CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
    : CExtWA(lpszTemplateName, pParentWnd)
{
    m_nWsFlags |= WSF_SHOW_GRIPPER;
    EnableNestedTabNavigation(g_bNestedTabNavigationDefault);
}

// The hook is removed here as well as in PostNcDestroy, since the object can outlive its window.
CExtResizableDialog::~CExtResizableDialog()
{
    UnhookSpy();
}

LPCTSTR CExtResizableDialog::GetDialogKindName() const
{
    return "Dialog";
}

void CExtResizableDialog::EnableNestedTabNavigation(bool bEnable)
{
    if (bEnable)
        m_nRdOptions |= RDO_NESTED_TAB_NAVIGATION;
    else
        m_nRdOptions &= ~RDO_NESTED_TAB_NAVIGATION;
}

// Runs when the object is attached to its window. The CBT hook is the one that feeds HookSpyCbt,
// so without HSF_CBT the dialog would no longer remember which control had the focus.
void CExtResizableDialog::PreSubclassWindow()
{
    CExtWA::PreSubclassWindow();
    m_nRdOptions &= ~RDO_SIZE_MOVE_LOOP;
    HookSpy(HSF_MOUSE_MOVE | HSF_MOUSE_MOVE_NC | HSF_MOUSE_CLICK | HSF_MOUSE_CLICK_NC | HSF_CBT | HSF_SECOND_CHANCE);
    m_nRdState |= RDS_IDLE_UPDATE;
    EnableToolTips(TRUE);
}

void CExtResizableDialog::PostNcDestroy()
{
    m_nRdOptions &= ~RDO_SIZE_MOVE_LOOP;
    // The hook goes before the base class is called, because a PostNcDestroy may delete the
    // object.
    UnhookSpy();
    CExtWA::PostNcDestroy();
}

void CExtResizableDialog::OnOK()
{
    if ((GetStyle() & WS_CHILD) != 0)
        return; // a dialog embedded in another window is never ended by Enter
    CExtWA::OnOK();
}

void CExtResizableDialog::OnCancel()
{
    // The same holds for Esc: the framework's default would end the embedded dialog and leave a
    // hole in its host.
    if ((GetStyle() & WS_CHILD) != 0)
        return;
    CExtWA::OnCancel();
}

// A loop can be known in three ways: from this dialog's own WM_ENTERSIZEMOVE, from the toolkit's
// frame code, or from the system's state for this thread, which also covers loops of other
// windows.
bool CExtResizableDialog::IsInsideSizeMoveLoop() const
{
    if ((m_nRdOptions & RDO_SIZE_MOVE_LOOP) != 0 || CExtNcFrameImpl::IsAnyOwnLoopRunning())
        return true;
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return ::GetGUIThreadInfo(::GetCurrentThreadId(), &info) && (info.flags & GUI_INMOVESIZE) != 0;
}

bool CExtResizableDialog::HookSpyCbt(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam)
{
    // The focus goes from lParam to wParam. The window that loses it is told
    // so (WM_KILLFOCUS) when the focus already belongs to the one that gains
    // it: that one is what the dialog keeps, as when it watched WM_KILLFOCUS.
    // Nothing loses the focus when none had it.
    if (nCode == HCBT_SETFOCUS && lParam != 0 && m_hWnd != nullptr)
    {
        const HWND hWndGaining = reinterpret_cast<HWND>(wParam);
        // IsChild is false for the dialog itself, so giving the focus to the dialog keeps the last
        // control on record. During a size or move loop the record stays as it is.
        if (hWndGaining != nullptr && ::IsChild(m_hWnd, hWndGaining) && !IsInsideSizeMoveLoop())
            m_hWndSavedFocus = hWndGaining;
    }
    return CExtHookSpy::HookSpyCbt(bCallNextHook, lResult, nCode, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Tab navigation

namespace {

// Looks at the window's own style bits, so a control on a hidden page still counts; the scan
// avoids that by not entering hidden containers.
bool IsTabStop(HWND hWnd)
{
    const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
    return (nStyle & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP)) == (WS_VISIBLE | WS_TABSTOP);
}

bool IsNestedContainer(HWND hWnd)
{
    const LONG_PTR nStyle = ::GetWindowLongPtr(hWnd, GWL_STYLE);
    if ((nStyle & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE)
        return false;
    return (nStyle & DS_CONTROL) != 0 || (::GetWindowLongPtr(hWnd, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) != 0;
}

// Scans from hWndStart in the walk direction; containers are searched from
// their first (last) child.
HWND ScanForTabStop(HWND hWndStart, bool bBackwards)
{
    // The start window itself is tested too. A container is entered but never returned, and one
    // without a stop inside is passed over. Null means that nothing was found from here to the end
    // of this level.
    const UINT nNext = bBackwards ? GW_HWNDPREV : GW_HWNDNEXT;
    for (HWND h = hWndStart; h != nullptr; h = ::GetWindow(h, nNext))
    {
        if (IsNestedContainer(h))
        {
            const HWND hFirst = ::GetWindow(h, GW_CHILD);
            const HWND hStart = (hFirst != nullptr && bBackwards) ? ::GetWindow(hFirst, GW_HWNDLAST) : hFirst;
            const HWND hFound = hStart != nullptr ? ScanForTabStop(hStart, bBackwards) : nullptr;
            if (hFound != nullptr)
                return hFound;
            continue;
        }
        if (IsTabStop(h))
            return h;
    }
    return nullptr;
}

// Gives the end of the child list where a walk begins: the first child going forwards, the last
// going backwards.
HWND FirstChildInWalk(HWND hWndParent, bool bBackwards)
{
    const HWND hFirst = ::GetWindow(hWndParent, GW_CHILD);
    return (hFirst != nullptr && bBackwards) ? ::GetWindow(hFirst, GW_HWNDLAST) : hFirst;
}

} // namespace

// Take A, a panel holding B and C, then D. Forwards from C there is no sibling left, so the climb
// reaches the panel and goes on to D; from D the walk wraps round to A. Backwards from D the panel
// is entered at its end, giving C.
HWND CExtResizableDialog::FindNextTabStop(HWND hWndRoot, HWND hWndContainer, HWND hWndCurrent, bool bBackwards)
{
    if (hWndRoot == nullptr || hWndContainer == nullptr)
        return nullptr;
    const UINT nNext = bBackwards ? GW_HWNDPREV : GW_HWNDNEXT;
    // Without a current window inside the root the walk starts at the edge of the container; a
    // dialog that receives the focus uses this to find its first or last stop.
    if (hWndCurrent == nullptr || !::IsChild(hWndRoot, hWndCurrent))
        return ScanForTabStop(FirstChildInWalk(hWndContainer, bBackwards), bBackwards);
    // Climb from the current window: its next sibling, else its parent's
    // next sibling, up to the root, where the walk wraps around.
    for (HWND h = hWndCurrent; h != nullptr && h != hWndRoot; h = ::GetParent(h))
    {
        const HWND hFound = ScanForTabStop(::GetWindow(h, nNext), bBackwards);
        if (hFound != nullptr)
            return hFound;
    }
    // The wrapped walk begins at the root's edge and may come back to the current window if that
    // is the only stop.
    return ScanForTabStop(FirstChildInWalk(hWndRoot, bBackwards), bBackwards);
}

// True means that the message is used up, false that the focused control gets it. Releases and
// characters of the Tab key are used up too, as the step is taken on the press.
bool CExtResizableDialog::PreTranslateTab(MSG* pMsg)
{
    if (pMsg->message != WM_KEYDOWN)
        return true;
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus == nullptr)
        return true;
    const LRESULT nCode = ::SendMessage(hWndFocus, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(pMsg));
    if ((nCode & DLGC_WANTTAB) != 0)
    {
        // A control that wants Tab keeps it. A dialog answering so is overruled, because Tab
        // should move through it.
        CWnd* pWndFocus = CWnd::FromHandlePermanent(hWndFocus);
        if (pWndFocus == nullptr || !pWndFocus->IsKindOf(RUNTIME_CLASS(CDialog)))
            return false; // the control keeps the Tab
    }
    // The walk covers the whole top-level window, so Tab can leave an embedded dialog and go on in
    // its surroundings.
    HWND hWndRoot = m_hWnd;
    while (hWndRoot != nullptr && (::GetWindowLongPtr(hWndRoot, GWL_STYLE) & WS_CHILD) != 0)
        hWndRoot = ::GetParent(hWndRoot);
    if (hWndRoot == nullptr)
        return true;
    const bool bBackwards = ::GetKeyState(VK_SHIFT) < 0;
    const HWND hWndNext = FindNextTabStop(hWndRoot, m_hWnd, hWndFocus, bBackwards);
    if (hWndNext == nullptr)
        return true;
    // SetFocus delivers WM_SETFOCUS before it returns, so the flags must be set now; the receiving
    // dialog reads them to pass the focus on in the same direction.
    g_bTabStepInProgress = true;
    g_bTabStepBackwards = bBackwards;
    ::SetFocus(hWndNext);
    // Controls with selectable text, such as edits, get all of it selected, as the system's own
    // Tab handling does.
    if (::SendMessage(hWndNext, WM_GETDLGCODE, VK_TAB, reinterpret_cast<LPARAM>(pMsg)) != 0 &&
        (::SendMessage(hWndNext, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) != 0)
        ::SendMessage(hWndNext, EM_SETSEL, 0, -1);
    g_bTabStepInProgress = false;
    return true;
}

// Handles a key for a toolkit button whose mnemonic it matches; true uses the message up. It works
// only while the focus is on a direct child of this dialog.
bool CExtResizableDialog::PreTranslateMnemonic(MSG* pMsg)
{
    const HWND hWndFocus = ::GetFocus();
    if (hWndFocus == nullptr || ::GetParent(hWndFocus) != m_hWnd)
        return false;
    const LRESULT nCode = ::SendMessage(hWndFocus, WM_GETDLGCODE, pMsg->wParam, reinterpret_cast<LPARAM>(pMsg));
    const bool bAlt = (pMsg->lParam & (1 << 29)) != 0;
    // A control that takes characters keeps plain letters, so typing in an edit never sets off a
    // button; with Alt held the mnemonic still works. Ctrl or Shift rules a mnemonic out.
    if ((nCode & DLGC_WANTALLKEYS) != 0 || ((nCode & DLGC_WANTCHARS) != 0 && !bAlt) || ::GetKeyState(VK_CONTROL) < 0 ||
        ::GetKeyState(VK_SHIFT) < 0)
        return false;
    BYTE keys[256];
    if (!::GetKeyboardState(keys))
        return false;
    WORD wChars = 0;
    const UINT nScan = (static_cast<UINT>(pMsg->lParam) >> 16) & 0xFF;
    // The scan code comes from bits 16 to 23: an lParam of 0x001E0001 gives 0x1E. Only a result of
    // exactly one character is accepted, which leaves out dead keys and keys without a character.
    if (::ToAsciiEx(static_cast<UINT>(pMsg->wParam), nScan, keys, &wChars, 0, ::GetKeyboardLayout(0)) != 1)
        return false;
    char szChar[2] = {static_cast<char>(wChars & 0xFF), '\0'};
    ::CharUpperA(szChar);
    const char ch = szChar[0];
    if (ch == 0)
        return false;
    for (HWND h = ::GetWindow(m_hWnd, GW_CHILD); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
    {
        if (!::IsWindowVisible(h) || !::IsWindowEnabled(h))
            continue;
        // Only windows with a permanent CExtButton object are considered. The first match in the
        // order of the children wins, so a mnemonic used twice reaches the first button only.
        CExtButton* pButton = dynamic_cast<CExtButton*>(CWnd::FromHandlePermanent(h));
        if (pButton == nullptr || !pButton->IsMnemonicHandlingEnabled() || !pButton->IsMnemonicChar(ch, true))
            continue;
        // The press moves the focus to the button, and the release is handed to the button's own
        // key handling. Other key messages for a match are just swallowed.
        if (pMsg->message == WM_KEYDOWN || pMsg->message == WM_SYSKEYDOWN)
        {
            if (::GetFocus() != h)
                pButton->SetFocus();
        }
        else if (pMsg->message == WM_KEYUP || pMsg->message == WM_SYSKEYUP)
            pButton->PreTranslateMessage(pMsg);
        return true;
    }
    return false;
}

BOOL CExtResizableDialog::PreTranslateMessage(MSG* pMsg)
{
    // Takes key messages only for this dialog or its descendants, and only while it is visible and
    // enabled; the rest go to the base class.
    if (m_hWnd != nullptr && pMsg->message >= WM_KEYFIRST && pMsg->message <= WM_KEYLAST &&
        IsDescendantOrSelf(m_hWnd, pMsg->hwnd) && IsWindowVisible() && IsWindowEnabled())
    {
        const bool bTab = pMsg->wParam == VK_TAB;
        // With nested navigation on, Tab never reaches the base class, so the system's dialog
        // handling cannot move the focus a second time.
        if (bTab && IsNestedTabNavigationEnabled())
            return PreTranslateTab(pMsg) ? TRUE : FALSE;
        if (!bTab)
        {
            const DWORD dwStyle = GetStyle();
            const bool bVisibleChild = (dwStyle & (WS_CHILD | WS_VISIBLE)) == (WS_CHILD | WS_VISIBLE);
            if ((pMsg->wParam == VK_MENU || ::GetKeyState(VK_MENU) < 0) && bVisibleChild)
                return FALSE; // the parents see Alt keys
        }
        if (PreTranslateMnemonic(pMsg))
            return TRUE;
    }
    if (pMsg->message == WM_LBUTTONDOWN)
        return FALSE;
    return CExtWA::PreTranslateMessage(pMsg);
}

// ---------------------------------------------------------------------------
// Window procedure

LRESULT CExtResizableDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ENTERSIZEMOVE:
        m_nRdOptions |= RDO_SIZE_MOVE_LOOP;
        break;
    case WM_EXITSIZEMOVE:
        m_nRdOptions &= ~RDO_SIZE_MOVE_LOOP;
        break;
    case WM_SETFOCUS:
    {
        // The dialog itself has received the focus during a Tab step, so it passes it to its first
        // stop, or its last when going backwards.
        if (IsNestedTabNavigationEnabled() && g_bTabStepInProgress)
        {
            const HWND hWndNext = FindNextTabStop(m_hWnd, m_hWnd, nullptr, g_bTabStepBackwards);
            if (hWndNext != nullptr)
            {
                ::SetFocus(hWndNext);
                return 0;
            }
        }
        // The record is cleared before SetFocus because the hook may write a new one during that
        // call. The old control gets the focus back only if it is still a visible, enabled
        // descendant.
        const HWND hWndSaved = m_hWndSavedFocus;
        m_hWndSavedFocus = nullptr;
        if (hWndSaved != nullptr && ::IsChild(m_hWnd, hWndSaved) && ::GetFocus() != hWndSaved &&
            ::IsWindowVisible(hWndSaved) && ::IsWindowEnabled(hWndSaved))
        {
            ::SetFocus(hWndSaved);
            return 0;
        }
        break;
    }
    case WM_DESTROY:
        m_nRdState &= ~RDS_IDLE_UPDATE;
        // The children are about to go, so the remembered handle must not outlive them.
        m_hWndSavedFocus = nullptr;
        break;
    default:
        break;
    }
    return CExtWA::WindowProc(message, wParam, lParam);
}
