/*
 * Fits a common trackbar into the installed theme by answering the notifications its parent
 * reflects back to it. OnChildNotify is the entry for painting: custom draw goes through
 * OnCustomDraw to the three paint hooks, and WM_CTLCOLORSTATIC goes to OnCtlColorStatic, which
 * builds and keeps the background brush. Tips take one of two paths chosen by m_nTipStyle:
 * non-zero shows the menus' shared tip window on mouse moves, zero relays messages to the slider's
 * own tooltip control. Both paths share m_strTipText, which OnToolHitTest refills when the slider
 * sits on a tool bar.
 */
#include "toolkit/pickers/slider_wnd.h"

#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <cstdlib>

IMPLEMENT_DYNCREATE(CExtSliderWnd, CSliderCtrl)

namespace {

// Real colours have a zero high byte, so this value cannot collide with one; it marks both "use
// the theme" and "no brush cached yet".
constexpr COLORREF kSliderNoColor = COLORREF(-1);
constexpr int kSliderThemeBackground = 1000;
// AddTool and UpdateTipText must be given the same id, or the text update misses the registered
// tool.
constexpr UINT_PTR kSliderToolId = 1;

} // namespace

CExtSliderWnd::CExtSliderWnd()
    : m_clrBackground(kSliderNoColor), m_clrCachedBrush(kSliderNoColor), m_bCachedBrushSolid(false),
      m_nTipStyle(DEFAULT_TIP_STYLE), m_bTipsActive(false)
{
    JoinPaintManagerList();
    EnableToolTips(TRUE);
}

CExtSliderWnd::~CExtSliderWnd()
{
    // Pairs with JoinPaintManagerList in the constructor. The brush freed next is the one
    // GetBackgroundBrush hands out, so no handle obtained from it may be used after this point.
    LeavePaintManagerList();
    m_brushBackground.DeleteObject();
    if (m_wndToolTip.m_hWnd != nullptr && ::IsWindow(m_wndToolTip.m_hWnd))
        m_wndToolTip.DestroyWindow();
}

// ---------------------------------------------------------------------------
// Background

COLORREF CExtSliderWnd::SetBkColor(COLORREF clr)
{
    const COLORREF clrOld = m_clrBackground;
    m_clrBackground = clr;
    // Before the window exists the colour is only stored. The brush is not rebuilt here:
    // OnCtlColorStatic notices the different colour when the repaint asks for it.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        RefreshControl();
    return clrOld;
}

// Answers a brush the slider keeps owning, so callers must not delete it. An explicit colour wins;
// otherwise an inherited docker background is tried as a pattern, and a solid theme colour is the
// fallback, also when the client area is empty or a GDI object cannot be made.
HBRUSH CExtSliderWnd::OnCtlColorStatic(HDC hDC)
{
    CExtPaintManager* pPM = GetPaintManager();
    bool bPattern = false;
    if (m_clrBackground == kSliderNoColor && pPM->IsDockerBackgroundInherited(this))
    {
        // The docker background is painted into a memory DC compatible with
        // the control's DC (a window DC takes no bitmap), made a pattern
        // brush and the bitmap freed: the brush keeps its own copy.
        CRect rcClient;
        GetClientRect(&rcClient);
        CDC dcMem;
        CBitmap bmp;
        if (!rcClient.IsRectEmpty() && dcMem.CreateCompatibleDC(CDC::FromHandle(hDC)) &&
            bmp.CreateCompatibleBitmap(CDC::FromHandle(hDC), rcClient.Width(), rcClient.Height()))
        {
            CBitmap* pOld = dcMem.SelectObject(&bmp);
            ExcludeChildAreas(dcMem.GetSafeHdc(), m_hWnd);
            bPattern = pPM->PaintDockerBackground(true, &dcMem, this);
            // The bitmap has to leave the memory DC before it is made into a brush and deleted,
            // because GDI does not delete a bitmap that is still selected.
            dcMem.SelectObject(pOld);
            if (bPattern)
            {
                // The old brush is released first, since a CBrush must not hold a handle when a
                // new one is created in it. Clearing the solid flag makes a later switch back to a
                // solid colour rebuild the brush, even if that colour happens to equal the cached
                // 0.
                m_brushBackground.DeleteObject();
                m_brushBackground.CreatePatternBrush(&bmp);
                m_clrCachedBrush = 0;
                m_bCachedBrushSolid = false;
            }
        }
        bmp.DeleteObject();
        if (bPattern)
            return GetBackgroundBrush();
    }
    const COLORREF clr =
        m_clrBackground != kSliderNoColor ? m_clrBackground : pPM->GetColor(kSliderThemeBackground, this);
    // With an unchanged colour the same brush is answered again. For example, after RGB(0,0,255) a
    // second request for it creates nothing, while RGB(255,0,0), or a pattern brush made in
    // between, causes a rebuild.
    if (!m_bCachedBrushSolid || clr != m_clrCachedBrush || m_brushBackground.GetSafeHandle() == nullptr)
    {
        m_brushBackground.DeleteObject();
        m_brushBackground.CreateSolidBrush(clr);
        m_clrCachedBrush = clr;
        m_bCachedBrushSolid = true;
    }
    return GetBackgroundBrush();
}

void CExtSliderWnd::RefreshControl()
{
    // Invalidating is enough: the trackbar asks for its background brush at
    // every paint. (Moving the focus away and back would tell the owner of
    // an in-place slider that editing ended.)
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
        return;
    InvalidateRect(nullptr, TRUE);
    // Paints at once instead of waiting for the queue to run empty.
    UpdateWindow();
}

void CExtSliderWnd::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && pPM == GetPaintManager())
    {
        // Nothing moves or resizes; SWP_FRAMECHANGED makes Windows recalculate the non-client
        // frame, which invalidating the client area alone would not do.
        SetWindowPos(nullptr, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    RefreshControl();
}

// ---------------------------------------------------------------------------
// Custom draw

bool CExtSliderWnd::PaintChannel(CDC& dc, const CRect& rc, UINT)
{
    return GetPaintManager()->PaintSliderChannel(dc, rc, (GetStyle() & TBS_VERT) == 0, IsWindowEnabled() != FALSE,
                                                 this);
}

bool CExtSliderWnd::PaintThumb(CDC& dc, const CRect& rc, UINT nItemState)
{
    const DWORD dwStyle = GetStyle();
    bool bLeftTop = false;
    bool bRightBottom = false;
    if ((dwStyle & TBS_NOTICKS) == 0)
    {
        // TBS_BOTTOM and TBS_RIGHT have the value zero and cannot be tested, so they are what
        // remains when neither other bit is set. TBS_TOP shares its bit with TBS_LEFT, so the same
        // tests serve a vertical slider: TBS_VERT with TBS_LEFT gives bLeftTop alone.
        if ((dwStyle & TBS_BOTH) != 0)
            bLeftTop = bRightBottom = true;
        else if ((dwStyle & TBS_TOP) != 0)
            bLeftTop = true;
        else
            bRightBottom = true;
    }
    return GetPaintManager()->PaintSliderThumb(dc, rc, (dwStyle & TBS_VERT) == 0, bLeftTop, bRightBottom,
                                               IsWindowEnabled() != FALSE, (nItemState & CDIS_SELECTED) != 0,
                                               (nItemState & CDIS_FOCUS) != 0 || ::GetFocus() == m_hWnd,
                                               (nItemState & CDIS_HOT) != 0, this);
}

bool CExtSliderWnd::PaintTics(CDC& dc, const CRect& rc, UINT)
{
    // False means "not painted", so the control goes on with its own default step, which has
    // nothing to show in either case.
    if (!dc.RectVisible(&rc) || (GetStyle() & TBS_NOTICKS) != 0)
        return false;
    return GetPaintManager()->PaintSliderTics(dc, rc, (GetStyle() & TBS_VERT) == 0, IsWindowEnabled() != FALSE, this);
}

LRESULT CExtSliderWnd::OnCustomDraw(NMCUSTOMDRAW& nmcd)
{
    // Without this answer the control sends no per-item notifications, and none of the paint hooks
    // would run.
    if (nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (nmcd.dwDrawStage != CDDS_ITEMPREPAINT)
        return 0;
    CDC* pDC = CDC::FromHandle(nmcd.hdc);
    const CRect rcItem(nmcd.rc);
    bool bPainted = false;
    switch (nmcd.dwItemSpec)
    {
    case TBCD_THUMB:
        bPainted = PaintThumb(*pDC, rcItem, nmcd.uItemState);
        break;
    case TBCD_CHANNEL:
        bPainted = PaintChannel(*pDC, rcItem, nmcd.uItemState);
        break;
    case TBCD_TICS:
    {
        // Tick marks get the whole client area instead of the rectangle in the notification, so
        // the visibility test in PaintTics is made against that area too.
        CRect rcClient;
        GetClientRect(&rcClient);
        bPainted = PaintTics(*pDC, rcClient, nmcd.uItemState);
        break;
    }
    default:
        return 0;
    }
    // Zero is CDRF_DODEFAULT: a part the theme declines is drawn by the trackbar itself, so each
    // part can fall back on its own.
    return bPainted ? CDRF_SKIPDEFAULT : 0;
}

BOOL CExtSliderWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // These are the slider's own messages to its parent, reflected back; the WM_NOTIFY case in
    // WindowProc instead handles notifications sent to the slider by its tooltip. A null brush is
    // reported as not handled.
    if (message == WM_NOTIFY)
    {
        auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
        if (pNMHDR != nullptr && pNMHDR->hwndFrom == m_hWnd && pNMHDR->code == static_cast<UINT>(NM_CUSTOMDRAW))
        {
            const LRESULT lResult = OnCustomDraw(*reinterpret_cast<NMCUSTOMDRAW*>(lParam));
            if (pResult != nullptr)
                *pResult = lResult;
            return TRUE;
        }
    }
    else if (message == WM_CTLCOLORSTATIC)
    {
        const HBRUSH hBrush = OnCtlColorStatic(reinterpret_cast<HDC>(wParam));
        if (pResult != nullptr)
            *pResult = reinterpret_cast<LRESULT>(hBrush);
        return hBrush != nullptr;
    }
    return CSliderCtrl::OnChildNotify(message, wParam, lParam, pResult);
}

// ---------------------------------------------------------------------------
// Tips

int CExtSliderWnd::GetTipMaxWidth() const
{
    return TIP_MAX_WIDTH;
}

CExtPopupMenuTipWnd* CExtSliderWnd::GetTipWnd()
{
    if (m_nTipStyle == 0)
        return nullptr;
    return CExtPopupMenuWnd::GetMenuSite().GetTipWnd();
}

void CExtSliderWnd::ShowTip(CExtPopupMenuTipWnd* pTipWnd, const RECT& rcScreen)
{
    // Accepts the null that GetTipWnd answers for style 0, so the two calls can be chained without
    // a check.
    if (pTipWnd == nullptr || !m_bTipsActive || m_strTipText.IsEmpty())
        return;
    pTipWnd->SetText(m_strTipText);
    pTipWnd->SetTipStyle(m_nTipStyle);
    pTipWnd->ShowAtRect(this, rcScreen, false);
}

void CExtSliderWnd::EnsureToolTip()
{
    if (m_wndToolTip.m_hWnd != nullptr && ::IsWindow(m_wndToolTip.m_hWnd))
        return;
    // Creation can fail or come too early, so callers test m_wndToolTip.m_hWnd again afterwards. A
    // new control stays inactive until a text is set or tips are activated.
    if (m_hWnd == nullptr || !m_wndToolTip.Create(this))
        return;
    m_wndToolTip.Activate(FALSE);
}

void CExtSliderWnd::SetTooltipText(LPCTSTR pszText, bool bActivate)
{
    CWnd::CancelToolTips();
    m_strTipText = pszText != nullptr ? pszText : "";
    // With the shared tip window, storing the text and the flag is enough, as WM_MOUSEMOVE reads
    // both. Style 0 needs the slider's window to exist already; otherwise only the text is kept.
    if (m_nTipStyle != 0)
    {
        m_bTipsActive = bActivate;
        return;
    }
    EnsureToolTip();
    if (m_wndToolTip.m_hWnd == nullptr)
        return;
    if (m_wndToolTip.GetToolCount() == 0)
    {
        CRect rcClient;
        GetClientRect(&rcClient);
        m_wndToolTip.AddTool(this, m_strTipText, &rcClient, kSliderToolId);
    }
    m_wndToolTip.UpdateTipText(m_strTipText, this, kSliderToolId);
    // A tooltip breaks lines only when it has a maximum width. The width is therefore reset to -1
    // for each text and set only if a carriage return is found: "Volume" stays on one line,
    // "Volume\r\n50" gets the limit.
    m_wndToolTip.SetMaxTipWidth(-1);
    if (m_strTipText.Find('\r') >= 0)
        m_wndToolTip.SetMaxTipWidth(GetTipMaxWidth());
    m_wndToolTip.Activate(bActivate ? TRUE : FALSE);
}

void CExtSliderWnd::ActivateTooltip(bool bActivate)
{
    m_bTipsActive = bActivate;
    if (m_nTipStyle == 0 && m_wndToolTip.m_hWnd != nullptr && m_wndToolTip.GetToolCount() > 0)
        m_wndToolTip.Activate(bActivate ? TRUE : FALSE);
}

BOOL CExtSliderWnd::PreTranslateMessage(MSG* pMsg)
{
    // The tool is added without subclassing, so the tooltip learns of mouse messages only through
    // this relay. It is held back while a menu is tracking.
    if (!CExtPopupMenuWnd::IsAnyMenuTracking() && m_nTipStyle == 0)
    {
        EnsureToolTip();
        if (m_wndToolTip.m_hWnd != nullptr)
            m_wndToolTip.RelayEvent(pMsg);
    }
    return CSliderCtrl::PreTranslateMessage(pMsg);
}

INT_PTR CExtSliderWnd::OnToolHitTest(CPoint point, TOOLINFO* pTI) const
{
    const HWND hWndParent = ::GetParent(m_hWnd);
    auto* pBar = dynamic_cast<CExtToolControlBar*>(CWnd::FromHandlePermanent(hWndParent));
    if (pBar == nullptr || pTI == nullptr)
        return CSliderCtrl::OnToolHitTest(point, pTI);
    // The bar answers for the slider's place on it.
    CPoint ptBar = point;
    ::MapWindowPoints(m_hWnd, hWndParent, &ptBar, 1);
    CRect rcWnd;
    ::GetWindowRect(m_hWnd, &rcWnd);
    ::MapWindowPoints(HWND_DESKTOP, hWndParent, reinterpret_cast<POINT*>(&rcWnd), 2);
    // The bar expects its own coordinates and window in pTI, so these are swapped in for the call
    // and put back after it. If the slider's client origin is at (100,4) on the bar, the point
    // (10,5) is asked as (110,9).
    const RECT rcSaved = pTI->rect;
    pTI->rect = rcWnd;
    pTI->hwnd = hWndParent;
    const INT_PTR nHit = pBar->OnToolHitTest(ptBar, pTI);
    pTI->rect = rcSaved;
    pTI->hwnd = m_hWnd;
    LPSTR pszText = pTI->lpszText;
    // The text is a heap copy that is freed here, and the pointer is cleared so that nobody uses
    // it again; the callback marker is not a real pointer and must not be freed. A tip already
    // showing is left undisturbed.
    if (pszText != nullptr && pszText != LPSTR_TEXTCALLBACKA)
    {
        const bool bOwnTipVisible = m_wndToolTip.m_hWnd != nullptr && ::IsWindowVisible(m_wndToolTip.m_hWnd);
        if (nHit != -1 && !bOwnTipVisible)
        {
            auto* pThis = const_cast<CExtSliderWnd*>(this);
            pThis->SetTooltipText(pszText, true);
            pThis->ActivateTooltip(true);
        }
        ::free(pszText);
        pTI->lpszText = nullptr;
    }
    // Reports no hit, so the framework shows no tip of its own beside the one set above.
    return -1;
}

// ---------------------------------------------------------------------------
// Messages

LRESULT CExtSliderWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ENABLE:
    case WM_SETTEXT:
    {
        // The base class goes first so that the immediate repaint already shows the new state.
        const LRESULT lResult = CSliderCtrl::WindowProc(message, wParam, lParam);
        InvalidateRect(nullptr, TRUE);
        UpdateWindow();
        return lResult;
    }
    // Swallowed: the trackbar does not get to change its focus cue state through this message.
    case WM_UPDATEUISTATE:
        return 0;
    case WM_MOUSEMOVE:
        if (m_nTipStyle != 0 && m_bTipsActive && !m_strTipText.IsEmpty() && !CExtPopupMenuWnd::IsAnyMenuTracking())
        {
            CRect rcWnd;
            GetWindowRect(&rcWnd);
            ShowTip(GetTipWnd(), rcWnd);
        }
        break;
    case WM_NOTIFY:
        if (m_nTipStyle == 0 && lParam != 0)
        {
            const auto* pNMHDR = reinterpret_cast<const NMHDR*>(lParam);
            // Raises the tooltip to the top of the z-order as it appears, without activating it or
            // moving it.
            if (pNMHDR->code == static_cast<UINT>(TTN_SHOW) && m_wndToolTip.m_hWnd != nullptr &&
                pNMHDR->hwndFrom == m_wndToolTip.m_hWnd)
                ::SetWindowPos(m_wndToolTip.m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
        }
        break;
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_DISPLAYCHANGE:
    {
        const LRESULT lResult = CSliderCtrl::WindowProc(message, wParam, lParam);
        RefreshControl();
        return lResult;
    }
    default:
        break;
    }
    return CSliderCtrl::WindowProc(message, wParam, lParam);
}
