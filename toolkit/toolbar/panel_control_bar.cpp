/*
 * Sizes and paints a tool bar around one child window and keeps that child at the margins. The
 * size queries and CalcLayout go through CalcPanelSizeFor to CalcPanelSize, which measures the
 * child each time, so a resized child counts at the next layout. CalcLayout adds the docked extras
 * and remembers the result for the bar's current state. Once the bar has its new size, WindowProc
 * has RepositionChild move the child without resizing it, so the child's own size stays the source
 * of the bar's size.
 */
#include "toolkit/toolbar/panel_control_bar.h"

#include "toolkit/frame/memory_dc.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

IMPLEMENT_DYNCREATE(CExtPanelControlBar, CExtToolControlBar)

CExtPanelControlBar::CExtPanelControlBar() : m_rcMargins(5, 5, 5, 5)
{
    m_nLayoutKind |= LAYOUT_KIND_PANEL;
    m_nBarFlags |= BAR_FLAG_FIXED_HORIZONTAL;
    m_bCustomizable = false;
}

INT_PTR CExtPanelControlBar::OnHelpHitTest(CPoint /*ptClient*/)
{
    return -1;
}

COLORREF CExtPanelControlBar::OnQueryButtonTextColor(const CExtBarButton* /*pButton*/) const
{
    return COLORREF(-1);
}

void CExtPanelControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    // The child windows paint themselves: their areas are left out.
    bool bClipped = false;
    for (HWND hWndChild = ::GetWindow(GetSafeHwnd(), GW_CHILD); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
    {
        // A hidden child is not excluded, so the background also fills the area it would cover.
        if (!::IsWindowVisible(hWndChild))
            continue;
        CRect rcChild;
        ::GetWindowRect(hWndChild, &rcChild);
        ScreenToClient(&rcChild);
        pDC->ExcludeClipRect(&rcChild);
        bClipped = true;
    }
    {
        // The flush copies the drawing to pDC while the children's areas are still excluded;
        // lifting the clip before it would let the background cover them.
        CExtMemoryDC dc(pDC, &rcClient);
        CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
        // The solid fill is used both when the background is not inherited and when painting the
        // inherited one returns false.
        if (!pPM->IsDockerBackgroundInherited(this) || !pPM->PaintDockerBackground(true, &dc, this))
            dc.FillSolidRect(&rcClient, pPM->GetColor(1000, this, 0));
        dc.FlushToTarget(true);
    }
    if (bClipped)
        pDC->SelectClipRgn(nullptr);
}

int CExtPanelControlBar::GetMinWidth() const
{
    return CalcPanelSizeFor(PANEL_SIZE_DOCKED_HORIZONTALLY).cx;
}

int CExtPanelControlBar::GetMinHeight() const
{
    return CalcPanelSizeFor(PANEL_SIZE_DOCKED_HORIZONTALLY).cy;
}

CSize CExtPanelControlBar::GetMinFloatingSize() const
{
    return CalcPanelSizeFor(PANEL_SIZE_FLOATING);
}

CSize CExtPanelControlBar::CalcMinimalSize()
{
    return CalcPanelSizeFor(IsFloating() ? PANEL_SIZE_FLOATING : PANEL_SIZE_DOCKED_HORIZONTALLY);
}

CSize CExtPanelControlBar::CalcLayout(DWORD /*dwMode*/, int /*nLength*/)
{
    CSize size(0, 0);
    const bool bFloating = IsFloating();
    if (!bFloating)
    {
        // Docked only: a 100 x 40 child with margins of 5 gives a panel of 110 x 50, so 112 x 52
        // here before the caption. A caption on top adds to the height, one at the side to the
        // width.
        size.cx += 2;
        size.cy += 2;
        bool bOnTop = false;
        if (IsCaptionVisible(&bOnTop))
        {
            if (bOnTop)
                size.cy += GetCaptionExtentHorz();
            else
                size.cx += GetCaptionExtentVert();
        }
    }
    if (GetSafeHwnd() != nullptr && bFloating)
    {
        size += CalcPanelSizeFor(PANEL_SIZE_FLOATING);
        m_sizeFloated = size;
    }
    else if (GetSafeHwnd() != nullptr && IsDockedHorizontally())
    {
        size += CalcPanelSizeFor(PANEL_SIZE_DOCKED_HORIZONTALLY);
        m_sizeDockedH = size;
    }
    else if (GetSafeHwnd() != nullptr && IsDockedVertically())
    {
        size += CalcPanelSizeFor(PANEL_SIZE_DOCKED_VERTICALLY);
        m_sizeDockedV = size;
    }
    else
    {
        // Without a window, or in a state that is neither floating nor docked either way, there is
        // no panel to measure and a fixed 20 x 20 stands in for it.
        size.cx += 20;
        size.cy += 20;
    }
    // A bar hosted without a dock site (a floating bar always has one).
    if (m_pDockSite == nullptr && !bFloating)
    {
        // Added after the remembered size was stored, so m_sizeDockedH and m_sizeDockedV do not
        // include these 4 units.
        if (IsDockedHorizontally())
            size.cy += 4;
        else
            size.cx += 4;
    }
    return size;
}

CSize CExtPanelControlBar::CalcPanelSize(int /*nMode*/) const
{
    const CSize sizeChild = GetChildSize();
    // Without a child only the margins remain: 10 x 10 with the default ones.
    return CSize(sizeChild.cx + m_rcMargins.left + m_rcMargins.right,
                 sizeChild.cy + m_rcMargins.top + m_rcMargins.bottom);
}

CRect CExtPanelControlBar::GetMargins() const
{
    return m_rcMargins;
}

CSize CExtPanelControlBar::CalcPanelSizeFor(int nMode) const
{
    return CalcPanelSize(nMode);
}

void CExtPanelControlBar::RepositionChild(bool bRepaint)
{
    if (GetSafeHwnd() == nullptr)
        return;
    const HWND hWndChild = ::GetWindow(GetSafeHwnd(), GW_CHILD);
    if (hWndChild == nullptr)
        return;
    CRect rcTarget;
    GetClientRect(&rcTarget);
    rcTarget.DeflateRect(m_rcMargins.left, m_rcMargins.top, m_rcMargins.right, m_rcMargins.bottom);
    CRect rcChild;
    ::GetWindowRect(hWndChild, &rcChild);
    ScreenToClient(&rcChild);
    // One resize can bring both WM_WINDOWPOSCHANGED and WM_SIZE; the second call finds the child
    // in place and stops here.
    if (rcChild.TopLeft() == rcTarget.TopLeft())
        return;
    ::SetWindowPos(hWndChild, nullptr, rcTarget.left, rcTarget.top, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | (bRepaint ? 0 : SWP_NOREDRAW));
}

CSize CExtPanelControlBar::GetChildSize() const
{
    if (GetSafeHwnd() == nullptr)
        return CSize(0, 0);
    const HWND hWndChild = ::GetWindow(GetSafeHwnd(), GW_CHILD);
    if (hWndChild == nullptr)
        return CSize(0, 0);
    CRect rc;
    ::GetWindowRect(hWndChild, &rc);
    return rc.Size();
}

// Every size change of the bar brings the child back to the margins.
LRESULT CExtPanelControlBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The base class handles the message first, so the child is placed, or given the focus, after
    // the bar's own processing.
    const LRESULT lResult = CExtToolControlBar::WindowProc(message, wParam, lParam);
    if (message == WM_SIZE || message == WM_WINDOWPOSCHANGED)
        RepositionChild(true);
    if (message == WM_SETFOCUS && GetSafeHwnd() != nullptr)
    {
        if (const HWND hWndChild = ::GetWindow(GetSafeHwnd(), GW_CHILD))
            ::SetFocus(hWndChild);
    }
    return lResult;
}
