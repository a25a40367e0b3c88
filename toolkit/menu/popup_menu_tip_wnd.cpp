#include "toolkit/menu/popup_menu_tip_wnd.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>

IMPLEMENT_DYNAMIC(CExtPopupMenuTipWnd, CWnd)

namespace {

// Never destroyed: tips owned by objects of static duration (a menu site's
// tip) leave it after the statics of this file are gone.
std::vector<CExtPopupMenuTipWnd*>& TipList()
{
    static auto* s_pTips = new std::vector<CExtPopupMenuTipWnd*>;
    return *s_pTips;
}

constexpr UINT kWatchPeriodMs = 200;

// The built-in icon: a blue disc with a white "i".
void DrawInfoIcon(CExtBitmap& bmp)
{
    if (!bmp.CreateFilled(RGB(0, 0, 0), CSize(16, 16), 0))
        return;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            const int dx = 2 * x - 15, dy = 2 * y - 15;
            if (dx * dx + dy * dy > 15 * 15)
                continue;
            const bool bLetter = (x >= 7 && x <= 8) && ((y >= 3 && y <= 4) || (y >= 6 && y <= 12));
            bmp.SetPixelColor(x, y, bLetter ? RGB(255, 255, 255) : RGB(40, 90, 200), 255);
        }
}

// Moves a rectangle into an area (right, left, bottom, top).
void ClampInto(CRect& rc, const CRect& rcArea)
{
    if (rcArea.IsRectEmpty())
        return;
    if (rc.right > rcArea.right)
        rc.OffsetRect(rcArea.right - rc.right, 0);
    if (rc.left < rcArea.left)
        rc.OffsetRect(rcArea.left - rc.left, 0);
    if (rc.bottom > rcArea.bottom)
        rc.OffsetRect(0, rcArea.bottom - rc.bottom);
    if (rc.top < rcArea.top)
        rc.OffsetRect(0, rcArea.top - rc.top);
}

// Asked by the tip's watch timer: the buttons held now.
bool IsAnyMouseButtonDown()
{
    return (::GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0 || (::GetAsyncKeyState(VK_RBUTTON) & 0x8000) != 0 ||
           (::GetAsyncKeyState(VK_MBUTTON) & 0x8000) != 0;
}

} // namespace

CExtPopupMenuTipWnd::CExtPopupMenuTipWnd()
    : m_nQuickDelay(20), m_nNormalDelay(500), m_nIconWidth(16), m_nIconHeight(16), m_nTextMarginX(3), m_nTextMarginY(2),
      m_nBalloonCornerX(12), m_nBalloonCornerY(10), m_nTailWidth(25), m_nTailHeight(25), m_nIconTextGap(5),
      m_nBalloonAnchorInset(12), m_nTargetDistance(13), m_rcPositionOverride(0, 0, 0, 0), m_bKeepOnMouseLeave(false),
      m_nTipStyle(__ETS_BALLOON), m_nOwnShadowSize(-1), m_nTipFlags(0), m_ptCenter(NO_CENTER_POINT, NO_CENTER_POINT),
      m_nAlpha(255), m_hWndOwner(nullptr), m_rcTarget(0, 0, 0, 0), m_nRegionFlags(0), m_bTailLeft(false),
      m_bTailTop(false), m_bLayered(false), m_ptRegionOrigin(0, 0)
{
    // Tips do not animate unless a derived class asks for it.
    m_nAnimationType = __AT_NONE;
    m_nAnimationState |= 1;
    DrawInfoIcon(m_icon.m_bmpNormal);
    m_icon.OnIconChanged();
    TipList().push_back(this);
}

CExtPopupMenuTipWnd::~CExtPopupMenuTipWnd()
{
    std::vector<CExtPopupMenuTipWnd*>& tips = TipList();
    tips.erase(std::remove(tips.begin(), tips.end(), this), tips.end());
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

const std::vector<CExtPopupMenuTipWnd*>& CExtPopupMenuTipWnd::GetAllTips()
{
    return TipList();
}

LPCTSTR CExtPopupMenuTipWnd::GetWindowClassName()
{
    return "Talvex-PopupTip";
}

// ---- settings -----------------------------------------------------------------

const CString& CExtPopupMenuTipWnd::GetText() const
{
    return m_sText;
}

void CExtPopupMenuTipWnd::SetText(const char* pszText)
{
    m_sText = pszText != nullptr ? pszText : "";
    m_sText.TrimLeft();
    m_sText.TrimRight();
}

int CExtPopupMenuTipWnd::GetTipStyle() const
{
    return m_nTipStyle;
}

void CExtPopupMenuTipWnd::SetTipStyle(int nTipStyle)
{
    m_nTipStyle = nTipStyle;
}

int CExtPopupMenuTipWnd::GetOwnShadowSize() const
{
    return m_nOwnShadowSize;
}

void CExtPopupMenuTipWnd::SetOwnShadowSize(int nSize)
{
    if (nSize == m_nOwnShadowSize)
        return;
    m_nOwnShadowSize = nSize;
    m_wndShadow1.Reset();
}

int CExtPopupMenuTipWnd::GetEffectiveShadowSize()
{
    if (UsesLayeredShadow())
        return 0;
    int nSize = m_nOwnShadowSize;
    if (nSize < 0)
    {
        CExtPaintManager* pPM = GetPaintManager();
        nSize = pPM != nullptr ? pPM->GetTipShadowSize() : 0;
    }
    return std::max(0, nSize);
}

int CExtPopupMenuTipWnd::GetTipShapeKind()
{
    return IsBalloonStyle() ? 1 : 0;
}

bool CExtPopupMenuTipWnd::HasIcon() const
{
    return !m_icon.IsEmpty();
}

HFONT CExtPopupMenuTipWnd::GetTipFont()
{
    if (m_fontOwn.GetSafeHandle() != nullptr)
        return static_cast<HFONT>(m_fontOwn.GetSafeHandle());
    CExtPaintManager* pPM = GetPaintManager();
    if (pPM == nullptr)
        return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    HFONT hFont = pPM->GetTipWindowFont(this);
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(pPM->m_FontNormal.GetSafeHandle());
    return hFont != nullptr ? hFont : static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
}

// ---- environment --------------------------------------------------------------

bool CExtPopupMenuTipWnd::QueryCursorPos(POINT& pt)
{
    return ::GetCursorPos(&pt) != FALSE;
}

int CExtPopupMenuTipWnd::GetCursorHeight()
{
    const int nHeight = ::GetSystemMetrics(SM_CYCURSOR);
    return g_PaintManager.m_bOsXPPlus ? nHeight : std::min(nHeight, 16);
}

CRect CExtPopupMenuTipWnd::GetMonitorAreaOfRect(const RECT& rc)
{
    MonitorAreas areas;
    GetMonitorAreasFromRect(areas, rc);
    return CExtPopupMenuWnd::g_bUseDesktopWorkArea ? areas.m_rcWorkArea : areas.m_rcMonitor;
}

CRect CExtPopupMenuTipWnd::GetMonitorAreaOfWindow(HWND hWnd)
{
    MonitorAreas areas;
    GetMonitorAreasFromHwnd(areas, hWnd);
    return CExtPopupMenuWnd::g_bUseDesktopWorkArea ? areas.m_rcWorkArea : areas.m_rcMonitor;
}

// ---- shape ----------------------------------------------------------------------

CSize CExtPopupMenuTipWnd::MeasureText(CDC* pDC)
{
    if (pDC == nullptr || m_sText.IsEmpty())
        return CSize(0, 0);
    HGDIOBJ hOld = ::SelectObject(pDC->GetSafeHdc(), GetTipFont());
    RECT rc = {0, 0, 0, 0};
    ExtDrawTextSz(pDC->GetSafeHdc(), m_sText, &rc, DT_CALCRECT);
    ::SelectObject(pDC->GetSafeHdc(), hOld);
    return CSize(rc.right - rc.left, rc.bottom - rc.top);
}

HRGN CExtPopupMenuTipWnd::CalcShapeRegion(const CSize& sizeContent, bool bIconAllowed, SIZE* pSize, bool bTextMargins)
{
    m_nRegionFlags = 0;
    m_bTailLeft = m_bTailTop = false;
    const CRect M = GetMonitorAreaOfWindow(m_hWnd != nullptr ? ::GetParent(m_hWnd) : m_hWndOwner);
    const bool bIcon = bIconAllowed && HasIcon();
    int cx = sizeContent.cx;
    int cy = sizeContent.cy;
    if (IsRectangleStyle())
    {
        if (bIcon && (m_nTipStyle == __ETS_RECTANGLE || m_nTipStyle == __ETS_INV_RECTANGLE))
        {
            cx += m_nIconTextGap + m_nIconWidth;
            cy = std::max(cy, 16);
        }
        if (bTextMargins)
        {
            cx += 2 * m_nTextMarginX;
            cy += 2 * m_nTextMarginY;
        }
        const int s = GetEffectiveShadowSize();
        cx += s;
        cy += s;
        HRGN hRgn = ::CreateRectRgn(0, 0, cx, cy);
        CExtPaintManager* pPM = GetPaintManager();
        if (hRgn != nullptr && pPM != nullptr)
        {
            const bool bLayeredShadow = UsesLayeredShadow() && (m_nTipFlags & TIP_FLAG_KEY_TIP_MODE) == 0;
            pPM->AdjustTipWindowRegion(hRgn, CRect(0, 0, cx, cy), bLayeredShadow ? 1 : 0, s, this);
        }
        if (!M.IsRectEmpty())
        {
            if (m_ptRegionOrigin.x + cx > M.right)
                m_nRegionFlags |= REGION_TOO_FAR_RIGHT;
            if (m_ptRegionOrigin.y + cy > M.bottom)
                m_nRegionFlags |= REGION_TOO_LOW;
        }
        if (pSize != nullptr)
        {
            pSize->cx = cx;
            pSize->cy = cy;
        }
        return hRgn;
    }
    if (!IsBalloonStyle())
        return nullptr;
    int w = cx + 2 * m_nBalloonCornerX;
    int h = cy + 2 * m_nBalloonCornerY;
    if (bIcon && (m_nTipStyle == __ETS_BALLOON || m_nTipStyle == __ETS_INV_BALLOON))
    {
        w += m_nIconTextGap + m_nIconWidth;
        h = std::max(h, 16);
    }
    m_bTailLeft = m_nTipStyle == __ETS_INV_BALLOON || m_nTipStyle == __ETS_INV_BALLOON_NO_ICON ||
                  (!M.IsRectEmpty() && m_ptRegionOrigin.x + m_nBalloonCornerX - w < M.left);
    m_bTailTop = !M.IsRectEmpty() && m_ptRegionOrigin.y - h - 20 < M.top;
    if (m_bTailTop)
        m_nRegionFlags |= REGION_TOO_LOW;
    const int cxCorner = m_nBalloonCornerX, cyCorner = m_nBalloonCornerY;
    POINT tail[3];
    if (m_bTailLeft)
    {
        tail[0] = {cxCorner, h - cyCorner};
        tail[1] = {cxCorner, h + m_nTailHeight - cyCorner};
        tail[2] = {cxCorner + m_nTailWidth, h - cyCorner};
    }
    else
    {
        tail[0] = {w - cxCorner, h - cyCorner};
        tail[1] = {w - cxCorner, h + m_nTailHeight - cyCorner};
        tail[2] = {w - cxCorner - m_nTailWidth, h - cyCorner};
    }
    if (m_bTailTop)
        for (POINT& pt : tail)
            pt.y = h - pt.y;
    HRGN hBody = ::CreateRoundRectRgn(0, 0, w, h, cxCorner, cyCorner);
    HRGN hTail = ::CreatePolygonRgn(tail, 3, WINDING);
    HRGN hRgn = nullptr;
    if (hBody != nullptr && hTail != nullptr)
    {
        ::CombineRgn(hBody, hBody, hTail, RGN_OR);
        if (m_bTailTop)
            ::OffsetRgn(hBody, 0, m_nTailHeight);
        hRgn = hBody;
        hBody = nullptr;
    }
    if (hBody != nullptr)
        ::DeleteObject(hBody);
    if (hTail != nullptr)
        ::DeleteObject(hTail);
    if (pSize != nullptr)
    {
        pSize->cx = w;
        pSize->cy = h + m_nTailHeight;
    }
    return hRgn;
}

HRGN CExtPopupMenuTipWnd::CalcRegion(CDC* pDC, SIZE* pSize)
{
    if (!IsRectangleStyle() && !IsBalloonStyle())
        return nullptr;
    return CalcShapeRegion(MeasureText(pDC), true, pSize);
}

// ---- showing and hiding -------------------------------------------------------

bool CExtPopupMenuTipWnd::SetLayeredAlphaNow(BYTE nAlpha)
{
    if (!m_bLayered || m_hWnd == nullptr || g_PaintManager.m_pfnSetLayeredWindowAttributes == nullptr)
        return false;
    return g_PaintManager.m_pfnSetLayeredWindowAttributes(m_hWnd, 0, nAlpha, LWA_ALPHA) != FALSE;
}

bool CExtPopupMenuTipWnd::CreateTipWindow(CWnd* pOwner)
{
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(hInstance, GetWindowClassName(), &wc))
    {
        wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
        wc.lpfnWndProc = ::DefWindowProcA;
        wc.hInstance = hInstance;
        wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
        wc.lpszClassName = GetWindowClassName();
        if (!::RegisterClassA(&wc))
            return false;
    }
    const bool bLayeredFunctions =
        g_PaintManager.m_bOsWin2000Plus && g_PaintManager.m_pfnSetLayeredWindowAttributes != nullptr;
    // Without the layered-window functions the tip is an opaque window.
    if ((m_nTipFlags & TIP_FLAG_KEY_TIP_MODE) != 0)
        m_bLayered =
            bLayeredFunctions && (m_nAlpha != 255 || (m_nTipFlags & TIP_FLAG_ALPHA_REQUESTED) != 0 ||
                                  (g_PaintManager.m_bOsVistaPlus && g_PaintManager.m_DWM.IsCompositionEnabled()));
    else
        m_bLayered = bLayeredFunctions && (m_nAnimationType == __AT_NONE || m_nAnimationType == __AT_CONTENT_DISPLAY);
    DWORD dwExStyle = WS_EX_TOPMOST;
    if (g_PaintManager.m_bOsWin2000Plus)
        dwExStyle |= WS_EX_NOINHERITLAYOUT;
    if (m_bLayered)
        dwExStyle |= WS_EX_LAYERED;
    if (!CreateEx(dwExStyle, GetWindowClassName(), "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, 0, 0, 0,
                  pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr, nullptr))
    {
        m_bLayered = false;
        return false;
    }
    if ((m_nTipFlags & TIP_FLAG_KEY_TIP_MODE) != 0)
        SetLayeredAlphaNow(0);
    return true;
}

bool CExtPopupMenuTipWnd::ShowAtRect(CWnd* pOwner, const RECT& rcTarget, bool bImmediate)
{
    HDWP hDefer = nullptr;
    return Show(pOwner, rcTarget, bImmediate, &hDefer);
}

bool CExtPopupMenuTipWnd::Show(CWnd* pOwner, const RECT& rcTargetIn, bool bImmediate, HDWP* phDefer)
{
    if (m_nTipStyle == __ETS_NONE)
    {
        Hide();
        return true;
    }
    CRect rcTarget(rcTargetIn);
    rcTarget.NormalizeRect();
    bool bQuick = false;
    HWND hWndOwner = pOwner != nullptr ? pOwner->GetSafeHwnd() : nullptr;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        if (rcTarget == m_rcTarget)
            return true;
        bQuick = !bImmediate && ::IsWindowVisible(m_hWnd);
        Hide();
        if (::GetParent(m_hWnd) != hWndOwner)
            DestroyWindow();
    }
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd))
    {
        m_hWnd = nullptr;
        if (!CreateTipWindow(pOwner))
            return false;
    }
    m_rcTarget = rcTarget;
    m_hWndOwner = hWndOwner;
    const CRect M = GetMonitorAreaOfRect(CRect(rcTarget.CenterPoint(), CSize(1, 1)));

    CSize size(0, 0);
    CPoint ptOrigin(0, 0);
    HRGN hRgn = nullptr;
    {
        CClientDC dc(this);
        if (IsRectangleStyle())
        {
            ptOrigin.x = rcTarget.CenterPoint().x;
            ptOrigin.y = rcTarget.bottom + m_nTargetDistance;
            m_ptRegionOrigin = ptOrigin;
            hRgn = CalcRegion(&dc, &size);
            const bool bFarRight = (m_nRegionFlags & REGION_TOO_FAR_RIGHT) != 0;
            if (bFarRight)
                ptOrigin.x -= size.cx + rcTarget.Width();
            if (m_nTipStyle >= __ETS_INV_RECTANGLE)
                ptOrigin.y = rcTarget.top - size.cy - 3;
            else
            {
                POINT ptCursor = {0, 0};
                if (QueryCursorPos(ptCursor) && rcTarget.PtInRect(ptCursor))
                {
                    // Below the pointer image, not over it.
                    ptOrigin.x = ptCursor.x - (bFarRight ? size.cx : 0);
                    ptOrigin.y =
                        std::max(static_cast<int>(rcTarget.bottom), static_cast<int>(ptCursor.y) + GetCursorHeight());
                }
            }
            // A tip that does not fit on its side of the target goes to the
            // other side: above it (styles 5, 6: too low), below it (styles
            // 7, 8: above the monitor's top).
            if (m_nTipStyle >= __ETS_INV_RECTANGLE)
            {
                if (!M.IsRectEmpty() && ptOrigin.y < M.top)
                    ptOrigin.y = rcTarget.bottom + m_nTargetDistance;
            }
            else if ((m_nRegionFlags & REGION_TOO_LOW) != 0)
                ptOrigin.y = rcTarget.top - size.cy - m_nTargetDistance;
            CRect rc(ptOrigin, size);
            ClampInto(rc, M);
            ptOrigin = rc.TopLeft();
        }
        else if (IsBalloonStyle())
        {
            CPoint ptAnchor(rcTarget.left + m_nBalloonAnchorInset / 2, rcTarget.top + m_nBalloonAnchorInset / 2);
            m_ptRegionOrigin = ptAnchor;
            hRgn = CalcRegion(&dc, &size);
            const int nInset = m_nBalloonAnchorInset;
            if (m_bTailLeft)
                ptAnchor.x += rcTarget.Width() + size.cx - 2 * nInset - nInset;
            if (m_bTailTop)
                ptAnchor.y += rcTarget.Height() + size.cy - 2 * nInset - nInset;
            ptOrigin.x = ptAnchor.x + m_nBalloonCornerX - size.cx;
            ptOrigin.y = ptAnchor.y + m_nBalloonCornerY - size.cy;
        }
        else
        {
            // An unknown style.
            return false;
        }
    }
    m_ptWndOrigin = ptOrigin;
    m_ptTrack = ptOrigin;
    if (hRgn != nullptr && ::SetWindowRgn(m_hWnd, hRgn, TRUE) == 0)
        ::DeleteObject(hRgn);
    ::SetWindowPos(m_hWnd, nullptr, ptOrigin.x, ptOrigin.y, size.cx, size.cy,
                   SWP_NOACTIVATE | SWP_NOZORDER | SWP_HIDEWINDOW | SWP_NOOWNERZORDER | SWP_NOSENDCHANGING);
    CRect rcWnd(ptOrigin, size);
    if (m_ptCenter.x == NO_CENTER_POINT || m_ptCenter.y == NO_CENTER_POINT)
    {
        if (!m_rcPositionOverride.IsRectEmpty())
        {
            rcWnd.OffsetRect(m_rcPositionOverride.left - rcWnd.left, m_rcPositionOverride.top - rcWnd.top);
            m_rcPositionOverride.SetRectEmpty();
        }
        ClampInto(rcWnd, M);
    }
    else
        rcWnd.OffsetRect(m_ptCenter.x - size.cx / 2 - rcWnd.left, m_ptCenter.y - size.cy / 2 - rcWnd.top);
    ::SetWindowPos(m_hWnd, nullptr, rcWnd.left, rcWnd.top, 0, 0,
                   SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOSIZE | SWP_NOOWNERZORDER);
    m_ptWndOrigin = rcWnd.TopLeft();

    if ((m_nTipFlags & TIP_FLAG_KEY_TIP_MODE) != 0)
    {
        ::EnableWindow(m_hWnd, FALSE);
        const bool bAlphaRequested = (m_nTipFlags & TIP_FLAG_ALPHA_REQUESTED) != 0;
        if (!m_bLayered)
        {
            // Without layered windows the key tip shows opaque.
            ::ShowWindow(m_hWnd, SW_SHOWNA);
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
            return true;
        }
        if (phDefer != nullptr && *phDefer != nullptr && g_PaintManager.m_bOsVistaPlus)
        {
            SetLayeredAlphaNow(m_nAlpha);
            *phDefer = ::DeferWindowPos(*phDefer, m_hWnd, nullptr, 0, 0, 0, 0,
                                        SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
            if (!bAlphaRequested)
                return true;
        }
        SetLayeredAlphaNow(1);
        ::ShowWindow(m_hWnd, SW_SHOWNA);
        if (!bAlphaRequested)
        {
            ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
            SetLayeredAlphaNow(m_nAlpha);
        }
        return true;
    }
    CExtPopupTimer& timer = *GetPopupTimer();
    if (bImmediate)
        ::SendMessage(m_hWnd, WM_TIMER, ID_TIMER_TIP_SHOW, 0);
    else
        timer.SetTimer(m_hWnd, ID_TIMER_TIP_SHOW, static_cast<UINT>(bQuick ? m_nQuickDelay : m_nNormalDelay));
    timer.SetTimer(m_hWnd, ID_TIMER_TIP_MOUSE_WATCH, kWatchPeriodMs);
    timer.SetTimer(m_hWnd, ID_TIMER_TIP_WATCH, kWatchPeriodMs);
    return true;
}

void CExtPopupMenuTipWnd::Hide()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        CExtPopupTimer& timer = *GetPopupTimer();
        const UINT_PTR timers[] = {ID_TIMER_TIP_SHOW, ID_TIMER_TIP_MOUSE_WATCH, ID_TIMER_TIP_WATCH, ID_TIMER_ANIMATION};
        for (UINT_PTR nId : timers)
            timer.KillTimer(m_hWnd, nId);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOOWNERZORDER);
    }
    m_hWndOwner = nullptr;
    m_rcTarget.SetRectEmpty();
    m_wndShadow1.Reset();
    m_bmpScreenCapture.DeleteObject();
    if (m_ctrlShadow.GetSafeHwnd() != nullptr && ::IsWindow(m_ctrlShadow.GetSafeHwnd()))
        m_ctrlShadow.DestroyWindow();
}

void CExtPopupMenuTipWnd::ReapplyLayeredAlpha()
{
    if ((m_nTipFlags & TIP_FLAG_ALPHA_REQUESTED) == 0 || !g_PaintManager.m_bOsWin2000Plus || m_hWnd == nullptr ||
        !::IsWindow(m_hWnd))
        return;
    SetLayeredAlphaNow(m_nAlpha);
}

void CExtPopupMenuTipWnd::ReapplyLayeredAlphaToAll(CRuntimeClass* pClass)
{
    // A copy: re-applying may not change the list, but a tip may go away
    // with its window.
    const std::vector<CExtPopupMenuTipWnd*> tips = TipList();
    for (CExtPopupMenuTipWnd* pTip : tips)
        if (pClass == nullptr || pTip->IsKindOf(pClass))
            pTip->ReapplyLayeredAlpha();
}

void CExtPopupMenuTipWnd::CreateLayeredShadowIfUsable()
{
    if (!IsRectangleStyle() || !UsesLayeredShadow() || m_hWnd == nullptr)
        return;
    if (m_ctrlShadow.GetSafeHwnd() != nullptr && ::IsWindow(m_ctrlShadow.GetSafeHwnd()))
        return;
    int nSize = m_nOwnShadowSize;
    if (nSize < 0)
    {
        CExtPaintManager* pPM = GetPaintManager();
        nSize = pPM != nullptr ? pPM->GetTipShadowSize() : 0;
    }
    if (nSize > 0)
        m_ctrlShadow.Create(m_hWnd, nSize);
}

void CExtPopupMenuTipWnd::OnAnimationFinished()
{
    CExtPopupBaseWnd::OnAnimationFinished();
    CreateLayeredShadowIfUsable();
}

// ---- timers -----------------------------------------------------------------------

void CExtPopupMenuTipWnd::CaptureScreenUnderTip()
{
    m_bmpScreenCapture.DeleteObject();
    m_wndShadow1.Reset();
    if (!IsRectangleStyle() || m_hWnd == nullptr || ::IsWindowVisible(m_hWnd) || GetEffectiveShadowSize() <= 0)
        return;
    CRect rc;
    ::GetWindowRect(m_hWnd, &rc);
    if (rc.IsRectEmpty())
        return;
    // What a tip hidden just before left there is painted over first.
    if (m_hWndOwner != nullptr && ::IsWindow(m_hWndOwner))
        ::RedrawWindow(::GetAncestor(m_hWndOwner, GA_ROOT), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    HDC hScreen = ::GetDC(nullptr);
    if (hScreen == nullptr)
        return;
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    HDC hMem = hBitmap != nullptr ? ::CreateCompatibleDC(hScreen) : nullptr;
    if (hMem != nullptr)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        ::BitBlt(hMem, 0, 0, rc.Width(), rc.Height(), hScreen, rc.left, rc.top, SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        m_bmpScreenCapture.Attach(hBitmap);
    }
    else if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    ::ReleaseDC(nullptr, hScreen);
}

bool CExtPopupMenuTipWnd::PaintScreenUnderTip(CDC& dc, const CRect& rcClient)
{
    if (m_bmpScreenCapture.GetSafeHandle() == nullptr)
        return false;
    HDC hCapture = ::CreateCompatibleDC(dc.GetSafeHdc());
    if (hCapture == nullptr)
        return false;
    HGDIOBJ hOld = ::SelectObject(hCapture, m_bmpScreenCapture.GetSafeHandle());
    ::BitBlt(dc.GetSafeHdc(), rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), hCapture, 0, 0,
             SRCCOPY);
    ::SelectObject(hCapture, hOld);
    ::DeleteDC(hCapture);
    return true;
}

void CExtPopupMenuTipWnd::OnTipShowTimer()
{
    GetPopupTimer()->KillTimer(m_hWnd, ID_TIMER_TIP_SHOW);
    CaptureScreenUnderTip();
    if (m_nAnimationType != __AT_NONE)
    {
        SetLayeredAlphaNow(m_nAlpha);
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                       SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER | SWP_NOREDRAW);
        StartAnimation();
        return;
    }
    const bool bFade = m_bLayered && g_PaintManager.m_bOsWin2000Plus;
    if (bFade)
        SetLayeredAlphaNow(1);
    ::ShowWindow(m_hWnd, SW_SHOWNA);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    if (bFade)
    {
        SetLayeredAlphaNow(m_nAlpha);
        ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
    }
    CreateLayeredShadowIfUsable();
}

void CExtPopupMenuTipWnd::OnTipMouseWatch()
{
    if (m_bKeepOnMouseLeave)
        return;
    POINT pt = {0, 0};
    if (QueryCursorPos(pt) && !m_rcTarget.PtInRect(pt))
        Hide();
}

void CExtPopupMenuTipWnd::OnTipStateWatch()
{
    if (IsAnyMouseButtonDown())
    {
        Hide();
        return;
    }
    if ((::GetAsyncKeyState(VK_MENU) & 0x8000) != 0) // held now (a timer)
    {
        Hide();
        return;
    }
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        HWND hParent = ::GetParent(m_hWnd);
        if (dynamic_cast<CExtPopupMenuWnd*>(CWnd::FromHandlePermanent(hParent)) == nullptr)
        {
            Hide();
            return;
        }
    }
    // A modal dialog (opened by a key as well as by a click) disables the
    // window the tip was shown for: the tip goes with its window's input.
    const HWND hWndRoot =
        m_hWndOwner != nullptr && ::IsWindow(m_hWndOwner) ? ::GetAncestor(m_hWndOwner, GA_ROOT) : nullptr;
    if (hWndRoot != nullptr && !::IsWindowEnabled(hWndRoot))
        Hide();
}

// ---- painting ---------------------------------------------------------------------

void CExtPopupMenuTipWnd::PaintTipBody(CDC& dc, CRect& rcText)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    CExtPaintManager* pPM = GetPaintManager();
    if (IsRectangleStyle())
    {
        CRect rc(rcClient);
        const int s = GetEffectiveShadowSize();
        if (s > 0)
        {
            rc.right -= s;
            rc.bottom -= s;
            PaintScreenUnderTip(dc, rcClient);
            const CRect rcNone(0, 0, 0, 0);
            m_wndShadow1.Paint(pPM, dc, rc, rcNone, rcNone, s, 70, 95);
        }
        if (pPM == nullptr || !pPM->PaintTipWindowBackground(dc, rc, s > 0 ? 1 : 0, this))
        {
            dc.FillSolidRect(&rc, ::GetSysColor(COLOR_INFOBK));
            const COLORREF clrFrame = pPM != nullptr ? pPM->GetColor(COLOR_3DDKSHADOW, this) : RGB(0, 0, 0);
            dc.Draw3dRect(&rc, clrFrame, clrFrame);
        }
        rcText = rc;
        rcText.DeflateRect(m_nTextMarginX, m_nTextMarginY);
        return;
    }
    // A balloon: the window region, filled and framed.
    HRGN hRgn = ::CreateRectRgn(0, 0, 0, 0);
    if (hRgn != nullptr && ::GetWindowRgn(m_hWnd, hRgn) != ERROR)
    {
        CBrush brBk, brFace, brDark;
        brBk.CreateSolidBrush(::GetSysColor(COLOR_INFOBK));
        brFace.CreateSolidBrush(::GetSysColor(COLOR_BTNFACE));
        brDark.CreateSolidBrush(::GetSysColor(COLOR_3DDKSHADOW));
        ::FillRgn(dc.GetSafeHdc(), hRgn, static_cast<HBRUSH>(brBk.GetSafeHandle()));
        ::FrameRgn(dc.GetSafeHdc(), hRgn, static_cast<HBRUSH>(brFace.GetSafeHandle()), 3, 3);
        ::FrameRgn(dc.GetSafeHdc(), hRgn, static_cast<HBRUSH>(brDark.GetSafeHandle()), 1, 1);
    }
    else
        dc.FillSolidRect(&rcClient, ::GetSysColor(COLOR_INFOBK));
    if (hRgn != nullptr)
        ::DeleteObject(hRgn);
    rcText = rcClient;
    rcText.left += m_nBalloonCornerX;
    rcText.top += m_nBalloonCornerY + (m_bTailTop ? m_nTailHeight : 0);
}

void CExtPopupMenuTipWnd::PaintPopup(CDC& dc, bool)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (rcClient.IsRectEmpty())
        return;
    CExtMemoryDC dcMem(&dc, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    CRect rcText;
    PaintTipBody(dcMem, rcText);
    const bool bIconStyle = m_nTipStyle == __ETS_BALLOON || m_nTipStyle == __ETS_INV_BALLOON ||
                            m_nTipStyle == __ETS_RECTANGLE || m_nTipStyle == __ETS_INV_RECTANGLE;
    const bool bIcon = bIconStyle && HasIcon();
    const CPoint ptIcon(rcText.left,
                        IsRectangleStyle() ? rcText.top + (rcText.Height() - m_nIconHeight) / 2 : rcText.top);
    if (bIcon)
        rcText.left += m_nIconTextGap + m_nIconWidth;
    CExtPaintManager* pPM = GetPaintManager();
    COLORREF clrText = pPM != nullptr ? pPM->GetTipWindowTextColor(this) : COLORREF(-1);
    if (clrText == COLORREF(-1))
        clrText = pPM != nullptr ? pPM->GetColor(COLOR_INFOTEXT, this) : ::GetSysColor(COLOR_INFOTEXT);
    const int nOldBkMode = dcMem.SetBkMode(TRANSPARENT);
    const COLORREF clrOld = dcMem.SetTextColor(clrText);
    HGDIOBJ hOldFont = ::SelectObject(dcMem.GetSafeHdc(), GetTipFont());
    ExtDrawTextSz(dcMem.GetSafeHdc(), m_sText, &rcText, IsRectangleStyle() ? DT_VCENTER : 0);
    ::SelectObject(dcMem.GetSafeHdc(), hOldFont);
    dcMem.SetTextColor(clrOld);
    dcMem.SetBkMode(nOldBkMode);
    if (bIcon)
        m_icon.Paint(pPM, dcMem.GetSafeHdc(), ptIcon.x, ptIcon.y, m_nIconWidth, m_nIconHeight);
}

// ---- messages ---------------------------------------------------------------------

LRESULT CExtPopupMenuTipWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_ACTIVATEAPP:
        Hide();
        break;
    case WM_TIMER:
        switch (wParam)
        {
        case ID_TIMER_TIP_SHOW:
            OnTipShowTimer();
            return 0;
        case ID_TIMER_TIP_MOUSE_WATCH:
            OnTipMouseWatch();
            return 0;
        case ID_TIMER_TIP_WATCH:
            OnTipStateWatch();
            return 0;
        default:
            break;
        }
        break;
    default:
        break;
    }
    return CExtPopupBaseWnd::WindowProc(message, wParam, lParam);
}
