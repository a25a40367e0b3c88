// CExtControlBar: the non-client area of a docked bar (splitters, caption
// and caption buttons): its layout on WM_NCCALCSIZE, its hit test, its
// painting through the installed theme, the caption buttons' hover tracking
// and tips, and the painting of the client background.
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/docking/bars/bar_nc_area_button.h"
#include "toolkit/docking/bars/dock_bar.h"
#include "toolkit/docking/docking_class_names.h"
#include "toolkit/docking/docking_internal.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/paint_manager.h"

#include <cstdlib>

using ext_docking_detail::IsBarEntry;
using ext_docking_detail::PM;

// ---------------------------------------------------------------------------
// Splitters and layout

void CExtControlBar::QuerySplitterEdges(bool& bLeft, bool& bTop, bool& bRight, bool& bBottom) const
{
    // All four edges start out true, and the early returns hand that back unchanged: for a
    // fixed-size bar, for a list with at most one entry and for a bar not found in the list.
    bLeft = bTop = bRight = bBottom = true;
    if (IsFixedSize())
        return;
    CExtDockBar* pDockBar = GetExtDockBar();
    if (m_pDockSite == nullptr || m_pDockBar == nullptr || pDockBar == nullptr ||
        IsKindOfClassNamed(m_pDockBar, ext_class_name::kDockDynTabBar))
    {
        bLeft = bTop = bRight = bBottom = false;
        return;
    }
    const CPtrArray& arr = m_pDockBar->m_arrBars;
    const int nCount = static_cast<int>(arr.GetSize());
    if (nCount <= 1)
        return;
    int nOwnPos = -1;
    for (int i = 0; i < nCount; ++i)
        if (arr[i] == this)
        {
            nOwnPos = i;
            break;
        }
    if (nOwnPos < 0)
        return;
    // In MFC this list holds null at row ends and may also hold placeholder ids of bars that are
    // not there at present, so an entry is cast to a bar only after IsBarEntry has accepted it.
    const auto IsVisibleBar = [&arr](int i) {
        return IsBarEntry(arr[i]) && static_cast<CControlBar*>(arr[i])->IsVisible();
    };
    // The scans sort the visible bars into same row and other rows. With the entries null, A, B,
    // null, C, null and B as this bar, A clears bFirst, C lies past a null and sets bAfter, and
    // bLast and bBefore keep their values. Under a top dock bar whose circle is not 0 this gives
    // left true, top false, right false and bottom true.
    bool bFirst = true, bLast = true, bBefore = false, bAfter = false;
    // Towards the row start, then the earlier rows.
    bool bInRow = true;
    for (int i = nOwnPos - 1; i >= 0; --i)
    {
        if (arr[i] == nullptr)
        {
            bInRow = false;
            continue;
        }
        if (!IsVisibleBar(i))
            continue;
        if (bInRow)
            bFirst = false;
        else
            bBefore = true;
    }
    bInRow = true;
    for (int i = nOwnPos + 1; i < nCount; ++i)
    {
        if (arr[i] == nullptr)
        {
            bInRow = false;
            continue;
        }
        if (!IsVisibleBar(i))
            continue;
        if (bInRow)
            bLast = false;
        else
            bAfter = true;
    }
    if (m_pDockBar->IsKindOf(RUNTIME_CLASS(CExtDockDynBar)))
    {
        // A nested dock bar lays its rows out by its id (top and bottom:
        // rows one under the other), whatever its alignment style.
        if (static_cast<CExtDockDynBar*>(m_pDockBar)->IsHorizontalLayout())
        {
            bTop = bBefore;
            bBottom = bAfter;
            bLeft = !bFirst;
            bRight = !bLast;
        }
        else
        {
            bLeft = bBefore;
            bRight = bAfter;
            bTop = !bFirst;
            bBottom = !bLast;
        }
        return;
    }
    // In circle 0 the edges stay all true, whatever the scans found; the neighbours count just for
    // the other circles.
    if (pDockBar->GetCircleNo() == 0)
        return;
    switch (m_pDockBar->GetDlgCtrlID())
    {
    case AFX_IDW_DOCKBAR_TOP:
        // The bottom edge is left true, since that is where OnNcCalcSize puts the row splitter of
        // a bar docked at the top.
        bTop = bBefore;
        bLeft = !bFirst;
        bRight = !bLast;
        break;
    case AFX_IDW_DOCKBAR_LEFT:
        bLeft = bBefore;
        bTop = !bFirst;
        bBottom = !bLast;
        break;
    case AFX_IDW_DOCKBAR_RIGHT:
        bRight = !bAfter;
        bTop = !bFirst;
        bBottom = !bLast;
        break;
    case AFX_IDW_DOCKBAR_BOTTOM:
        bBottom = !bAfter;
        bLeft = !bFirst;
        bRight = !bLast;
        break;
    default:
        break;
    }
}

void CExtControlBar::OnNcCalcSize(BOOL bCalcValidRects, NCCALCSIZE_PARAMS* lpncsp)
{
    if (m_pDockBar == nullptr)
    {
        CControlBar::OnNcCalcSize(bCalcValidRects, lpncsp);
        return;
    }
    // On WM_NCCALCSIZE the first rectangle comes in as the proposed window and goes out as the
    // client area; whatever is cut off it here becomes non-client area.
    RECT& rcParams = lpncsp->rgrc[0];
    if (IsFloating())
    {
        // A fixed-size bar keeps no non-client area, a resizable one a
        // 1-pixel border.
        if (!IsFixedSize())
            ::InflateRect(&rcParams, -1, -1);
        return;
    }
    // R in window coordinates; put back into the parent's at the end.
    const CPoint ptOrigin(rcParams.left, rcParams.top);
    CRect R(rcParams);
    R.OffsetRect(-ptOrigin);
    // The full window is kept aside because the row splitter spans its whole length, while R
    // shrinks with the strips taken off it.
    const CRect rcWnd = R;

    bool bLeft, bTop, bRight, bBottom;
    QuerySplitterEdges(bLeft, bTop, bRight, bBottom);
    CustomNcAreaQuery query(this, nullptr);
    QueryCustomNcArea(query);
    const int X = GetFrameExtentHorz();
    const int Y = GetFrameExtentVert();
    const int Cv = GetCaptionExtentVert();
    const int Ch = GetCaptionExtentHorz();
    // The extents begin as the splitter sizes and grow below by the caption size, along the axis
    // on which the caption takes up room.
    m_nNcExtentHorz = X;
    m_nNcExtentVert = Y;
    bool bOnTop = false;
    const bool bCaption = IsCaptionVisible(&bOnTop);
    // A rectangle left empty means that the part is absent: PtInRect fails on it in OnNcHitTest,
    // and PaintNcArea skips it. All four are stored on each docked pass, so a splitter that is
    // gone also loses its old rectangle.
    CRect rcRow(0, 0, 0, 0), rcTrailing(0, 0, 0, 0), rcLeading(0, 0, 0, 0), rcCaption(0, 0, 0, 0);

    if (IsFixedSize())
    {
        RECT rc = R;
        PM()->AdjustBarNcClientRect(this, rc);
        R = rc;
    }
    else
    {
        // A leading splitter: a fixed-size bar directly before this bar and a
        // resizable one before that.
        bool bLeadingSplitter = false;
        // In a row of R1, F and this bar, with R1 resizable and F fixed, R1 sets bEarlierResizable
        // and F sets nLastFixed to 1; this bar at index 2 then finds 1 == 2 - 1 and takes a
        // leading splitter. With just F before it bEarlierResizable is still false, and with just
        // R1 nLastFixed is still -1, so neither case gives one.
        std::vector<CControlBar*> arrRow;
        GetRowBars(arrRow);
        int nLastFixed = -1;
        bool bEarlierResizable = false;
        for (int i = 0; i < static_cast<int>(arrRow.size()); ++i)
        {
            CExtControlBar* pExt = DYNAMIC_DOWNCAST(CExtControlBar, arrRow[i]);
            if (pExt == nullptr || pExt->IsFixedSize())
            {
                nLastFixed = i;
                continue;
            }
            if (pExt == this)
            {
                bLeadingSplitter = bEarlierResizable && nLastFixed == i - 1;
                break;
            }
            bEarlierResizable = true;
        }
        switch (m_pDockBar->GetDlgCtrlID())
        {
        case AFX_IDW_DOCKBAR_TOP:
        case AFX_IDW_DOCKBAR_BOTTOM:
            // The order of the cuts decides who owns the corners. For a bar docked at the top, a
            // 300 by 100 window with X and Y of 4 gives the trailing splitter (296, 0, 300, 100)
            // and then the row splitter (0, 96, 300, 100). Both cover the corner, which
            // OnNcHitTest settles by testing the row splitter first. R is left as (0, 0, 296, 96).
            if (bRight)
            {
                rcTrailing.SetRect(R.right - X, R.top, R.right, R.bottom);
                R.right -= X;
            }
            if (m_pDockBar->GetDlgCtrlID() == AFX_IDW_DOCKBAR_TOP)
            {
                if (bBottom)
                {
                    R.bottom -= Y;
                    rcRow.SetRect(rcWnd.left, R.bottom, rcWnd.right, R.bottom + Y);
                }
            }
            else if (bTop)
            {
                // Under a bottom dock bar the row splitter lies at the top edge, so it is recorded
                // before R.top moves past it.
                rcRow.SetRect(rcWnd.left, R.top, rcWnd.right, R.top + Y);
                R.top += Y;
            }
            if (bLeadingSplitter)
            {
                // This strip is taken from what is left of R, so it ends where the row splitter
                // begins and does not overlap it.
                rcLeading.SetRect(R.left, R.top, R.left + X, R.bottom);
                R.left += X;
            }
            break;
        case AFX_IDW_DOCKBAR_LEFT:
        case AFX_IDW_DOCKBAR_RIGHT:
            if (bBottom)
            {
                rcTrailing.SetRect(R.left, R.bottom - Y, R.right, R.bottom);
                R.bottom -= Y;
            }
            if (m_pDockBar->GetDlgCtrlID() == AFX_IDW_DOCKBAR_LEFT)
            {
                if (bRight)
                {
                    R.right -= X;
                    rcRow.SetRect(R.right, rcWnd.top, R.right + X, rcWnd.bottom);
                }
            }
            else if (bLeft)
            {
                rcRow.SetRect(R.left, rcWnd.top, R.left + X, rcWnd.bottom);
                R.left += X;
            }
            if (bLeadingSplitter)
            {
                rcLeading.SetRect(R.left, R.top, R.right, R.top + X);
                R.top += Y;
            }
            break;
        default:
            break;
        }
    }
    if (bCaption)
    {
        // The caption is cut from R after the splitters and so lies inside them; Ch is its
        // thickness whether it stands on top or at the left.
        rcCaption = R;
        if (bOnTop)
        {
            rcCaption.bottom = rcCaption.top + Ch;
            m_nNcExtentVert += Ch;
        }
        else
        {
            rcCaption.right = rcCaption.left + Ch;
            m_nNcExtentHorz += Ch;
        }
        if (IsFixedSize())
        {
            // A fixed-size bar's caption gives up one pixel at both ends, and below one more on
            // the side its dock bar is named for, which leaves the outermost pixels there free.
            if (bOnTop)
                rcCaption.DeflateRect(1, 0);
            else
                rcCaption.DeflateRect(0, 1);
            switch (m_pDockBar->GetDlgCtrlID())
            {
            case AFX_IDW_DOCKBAR_LEFT:
                ++rcCaption.left;
                break;
            case AFX_IDW_DOCKBAR_TOP:
                ++rcCaption.top;
                break;
            case AFX_IDW_DOCKBAR_RIGHT:
                --rcCaption.right;
                break;
            case AFX_IDW_DOCKBAR_BOTTOM:
                --rcCaption.bottom;
                break;
            default:
                break;
            }
        }
    }
    // The buttons are placed in the caption just computed.
    SetCaptionRect(rcCaption);
    SetRowSplitterRect(rcRow);
    SetTrailingSplitterRect(rcTrailing);
    SetLeadingSplitterRect(rcLeading);
    NcButtonsInit();
    NcButtonsReposition();
    if (bCaption)
    {
        if (bOnTop)
            R.top += Ch + 1;
        else
            R.left += Cv + 1;
    }
    // With a window smaller than its splitters and caption the cuts pass each other: a height of
    // 10 and a Ch of 18 put R.top at 19 and R.bottom at 10 or less. The clamp turns that into an
    // empty client area instead of an inverted one.
    if (R.bottom < R.top)
        R.bottom = R.top;
    if (R.right < R.left)
        R.right = R.left;
    R.OffsetRect(ptOrigin);
    rcParams = R;
}

bool CExtControlBar::IsSoleBarOfMiniFrame() const
{
    if (m_hWnd == nullptr)
        return false;
    auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame());
    // IsCaptionVisible uses this answer to refuse the bar a caption of its own when the mini frame
    // already shows one for it.
    return pMini != nullptr && pMini->FindCaptionBar() == this;
}

bool CExtControlBar::IsCaptionVisible(bool* pbOnTop, bool* pbShown) const
{
    // The outputs are cleared before the tests, as NcButtonsExcludeFromCaption reads bOnTop
    // without looking at the return value.
    if (pbOnTop != nullptr)
        *pbOnTop = false;
    if (pbShown != nullptr)
        *pbShown = false;
    if (m_hWnd == nullptr || (m_dwStyle & CBRS_GRIPPER) == 0 || IsFloating() || IsSoleBarOfMiniFrame())
        return false;
    if (m_pDockBar != nullptr && IsKindOfClassNamed(m_pDockBar, ext_class_name::kDockDynTabBar) && !m_bAutoHidden)
        return false;
    if (pbOnTop != nullptr)
        *pbOnTop = m_bCaptionAlwaysOnTop || IsDockedVertically();
    if (pbShown != nullptr)
        *pbShown = true;
    return true;
}

// ---------------------------------------------------------------------------
// Hit testing

UINT CExtControlBar::NcButtonsHitTest(CPoint ptScreen, CExtBarNcAreaButton** ppButton)
{
    if (ppButton != nullptr)
        *ppButton = nullptr;
    // The reference window: the bar, or for a floating bar the toolkit's
    // mini frame that shows its caption (auto-hidden ones' captions belong to
    // the slider: a later part).
    if (m_bAutoHidden || m_hWnd == nullptr)
        return HTCLIENT;
    CWnd* pRefWnd = this;
    if (IsFloating())
    {
        CExtMiniDockFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame());
        if (pMiniFrame == nullptr || pMiniFrame->FindFloatingBarImpl(false) != this)
            return HTCLIENT;
        pRefWnd = pMiniFrame;
    }
    CRect rcWnd;
    pRefWnd->GetWindowRect(&rcWnd);
    // Button rectangles are kept relative to the top left corner of the reference window, so the
    // screen point is brought into that system.
    const CPoint ptWnd = ptScreen - rcWnd.TopLeft();
    const bool bAnyDragged = GetDraggedBar() != nullptr;
    const bool bSuppressHover = m_bDragging || bAnyDragged;
    if (bAnyDragged || CExtPopupMenuWnd::IsAnyMenuTracking() || m_arrNcButtons.empty())
        return HTCLIENT;
    // There are two modes. With ppButton the search ends at the first button hit and nothing is
    // painted here, so the caller has to redraw. Without it all visible buttons are updated, and
    // the frame is repainted when one of them was or becomes hovered or pressed.
    UINT nResult = HTCLIENT;
    bool bRepaint = false;
    std::vector<CExtBarNcAreaButton*> arrButtons;
    VisibleNcButtons(arrButtons);
    for (CExtBarNcAreaButton* pButton : arrButtons)
    {
        // The old state is read before it is updated below, so a button that has just lost its
        // hover is redrawn too.
        if ((pButton->IsHover() || pButton->IsPressed()) && ppButton == nullptr)
            bRepaint = true;
        if (bSuppressHover || m_bRowResizing || m_bBarResizing)
        {
            pButton->ClearState();
            continue;
        }
        const UINT nHit = pButton->UpdateHover(ptWnd);
        if (nHit == HTCLIENT)
            continue;
        if (ppButton != nullptr)
        {
            *ppButton = pButton;
            return nHit;
        }
        nResult = nHit;
        bRepaint = true;
    }
    if (bRepaint)
        pRefWnd->SendMessage(WM_NCPAINT);
    return nResult;
}

LRESULT CExtControlBar::OnNcHitTest(CPoint point)
{
    if (GetDraggedBar() != nullptr)
        return HTNOWHERE;
    const UINT nButtonHit = NcButtonsHitTest(point);
    if (nButtonHit != HTCLIENT)
    {
        m_bNcHover = true;
        return nButtonHit;
    }
    if (m_bNcHover)
    {
        // The pointer has left the buttons, so one repaint is posted to take away the hover look;
        // clearing the flag keeps it from being posted again on the next mouse move.
        PostNcPaint();
        m_bNcHover = false;
    }
    CRect rcWnd, rcClient;
    GetWindowRect(&rcWnd);
    GetClientRect(&rcClient);
    ClientToScreen(&rcClient);
    if (IsFixedSize() || IsFloating() || rcWnd == rcClient)
        return HTCLIENT;
    const CPoint ptWnd = point - rcWnd.TopLeft();
    const bool bHorz = IsDockedHorizontally();
    if (GetRowSplitterRect().PtInRect(ptWnd))
    {
        if (!IsRowResizingEnabled(this))
            return HTNOWHERE;
        // The code follows the orientation and tells the kind of splitter, not the edge it lies
        // at: a bar docked at the bottom has its row splitter at the top and still answers
        // HTBOTTOM.
        return bHorz ? HTBOTTOM : HTRIGHT;
    }
    if (GetTrailingSplitterRect().PtInRect(ptWnd))
    {
        // A splitter that is shown but cannot be moved answers HTNOWHERE, so the system offers no
        // sizing for it.
        if (IsLastInRow(true) || !IsBarResizingEnabled(this) || !CanResizeTrailing())
            return HTNOWHERE;
        return bHorz ? HTRIGHT : HTBOTTOM;
    }
    if (GetLeadingSplitterRect().PtInRect(ptWnd))
    {
        if (IsFirstInRow(true) || !IsBarResizingEnabled(this) || !CanResizeLeading())
            return HTNOWHERE;
        return bHorz ? HTLEFT : HTTOP;
    }
    return HTCLIENT;
}

// ---------------------------------------------------------------------------
// Painting

void CExtControlBar::OnNcPaint()
{
    // Buttons marked dirty are placed again before anything is drawn, so that the drawing and
    // later hit tests use the same rectangles.
    if (m_bNcButtonsDirty)
    {
        m_bNcButtonsDirty = false;
        NcButtonsReposition();
    }
    ext_docking_detail::PaintNcAreaBuffered(*this, [this](CDC& dc) {
        CustomNcAreaQuery query(this, dc.GetSafeHdc());
        // A true answer takes the place of PaintNcArea: the handler had the device context and the
        // area is left as it drew it. The theme is told of the end of the session in both cases.
        if (!QueryCustomNcArea(query))
            PaintNcArea(dc);
        PM()->OnPaintSessionComplete(this, 0);
    });
}

void CExtControlBar::PaintNcArea(CDC& dc)
{
    CRect rcWnd, rcClient;
    ext_docking_detail::GetNcAreaRects(*this, rcWnd, rcClient);
    CExtPaintManager* pPM = PM();
    // Two saved states are nested here, one without the client area and one clipped to the
    // caption; they must be restored in reverse order, the inner one first.
    const int nSaved = dc.SaveDC();
    dc.ExcludeClipRect(&rcClient);
    if (!(pPM->IsDockerBackgroundInherited(this) && pPM->PaintDockerBackground(false, &dc, this)))
        dc.FillSolidRect(&rcWnd, pPM->GetColor(1000, this));
    const bool bFloating = IsFloating();
    {
        CExtPaintManager::BarFramePaintData data(this, rcWnd, rcClient, IsCaptionActive(), bFloating, !IsFixedSize(),
                                                 false);
        pPM->PaintDockingFrame(dc, data);
    }
    if (!bFloating)
    {
        const bool bHorz = IsDockedHorizontally();
        // The row splitter runs along the bar and takes its orientation; the other two run across
        // it and take the opposite.
        if (!GetRowSplitterRect().IsRectEmpty())
            pPM->PaintBarSeparatorArea(&dc, GetRowSplitterRect(), bHorz, this);
        if (!GetTrailingSplitterRect().IsRectEmpty())
            pPM->PaintBarSeparatorArea(&dc, GetTrailingSplitterRect(), !bHorz, this);
        if (!GetLeadingSplitterRect().IsRectEmpty())
            pPM->PaintBarSeparatorArea(&dc, GetLeadingSplitterRect(), !bHorz, this);
    }
    bool bOnTop = false;
    if (!bFloating && IsCaptionVisible(&bOnTop) && !GetCaptionRect().IsRectEmpty())
    {
        const CRect rcCaption = GetCaptionRect();
        RECT rcText = rcCaption;
        if (bOnTop)
            ::InflateRect(&rcText, -2, 0);
        else
        {
            ::InflateRect(&rcText, 0, -2);
            ::OffsetRect(&rcText, -2, 0);
        }
        NcButtonsExcludeFromCaption(rcText);
        CString sText;
        GetBarCaptionText(0, sText);
        bool bPhaseOn = false;
        const bool bFlashing = IsFlashCaptionActive(&bPhaseOn);
        const int nSavedCaption = dc.SaveDC();
        dc.IntersectClipRect(&rcCaption);
        // The paint data is handed a pointer into sText, so the string has to stay alive and
        // unchanged until PaintGripper has returned.
        CExtPaintManager::BarCaptionPaintData data(
            this, rcCaption, rcText, IsCaptionActive(), false, !bOnTop, !IsFixedSize(),
            sText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(sText), g_ResourceManager->IsLayoutRTL());
        // The flash colours apply in the on phase alone; in the off phase the caption is drawn as
        // usual, which makes it blink.
        if (bFlashing && bPhaseOn)
        {
            // Without colours of its own a flash shows in the selection
            // colours.
            data.m_bUseCustomColors = true;
            data.m_clrText = m_clrFlashText != COLORREF(-1) ? m_clrFlashText : pPM->GetColor(COLOR_HIGHLIGHTTEXT, this);
            data.m_clrBackground =
                m_clrFlashBack != COLORREF(-1) ? m_clrFlashBack : pPM->GetColor(COLOR_HIGHLIGHT, this);
        }
        pPM->PaintGripper(dc, data);
        PaintNcButtons(dc);
        dc.RestoreDC(nSavedCaption);
    }
    dc.RestoreDC(nSaved);
}

void CExtControlBar::DoPaint(CDC* pDC)
{
    if (pDC == nullptr)
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    HWND hChild = ::GetWindow(m_hWnd, GW_CHILD);
    // A visible first child that covers the whole client area makes painting needless. With a
    // client area of 200 by 100, a child of the same size ends the method here, while one of 200
    // by 90 leaves a strip bare and the background is painted.
    if (m_bRepositionClient && !IsFixedSize() && hChild != nullptr && ::IsWindowVisible(hChild))
    {
        CRect rcChild;
        ::GetWindowRect(hChild, &rcChild);
        ScreenToClient(&rcChild);
        CRect rcCovered;
        if (rcCovered.IntersectRect(&rcChild, &rcClient) && rcCovered == rcClient)
            return;
    }
    if (rcClient.IsRectEmpty() || !pDC->RectVisible(&rcClient))
        return;
    // The children are clipped out of pDC before the buffered drawing starts, so that the
    // background does not go over them.
    ExcludeChildAreas(pDC->GetSafeHdc(), m_hWnd);
    CExtMemoryDC dc(pDC, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
    PaintClientBackground(dc);
    PM()->OnPaintSessionComplete(this, 0);
}

void CExtControlBar::PaintClientBackground(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    PM()->PaintControlBarClientArea(dc, rcClient, this);
}

// ---------------------------------------------------------------------------
// Caption buttons

void CExtControlBar::NcButtonsInit()
{
    if (!m_arrNcButtons.empty())
        return;
    // The order matters: NcButtonsReposition goes through the array from the front and hands each
    // button the last visible one before it, so the close button is placed first, with no
    // predecessor.
    m_arrNcButtons.push_back(new CExtBarNcAreaButtonClose(this));
    m_arrNcButtons.push_back(new CExtBarNcAreaButtonAutoHide(this));
    m_arrNcButtons.push_back(new CExtBarNcAreaButtonMenu(this));
}

void CExtControlBar::NcButtonsReposition()
{
    CExtBarNcAreaButton* pPrev = nullptr;
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons)
    {
        if (pButton == nullptr)
            continue;
        pButton->Reposition(pPrev);
        // Visibility is read after Reposition, and a hidden button does not become the
        // predecessor, so the next one is placed from the last visible button or from none.
        if (pButton->IsVisible())
            pPrev = pButton;
    }
    bool bOnTop = false;
    if (!g_ResourceManager->IsLayoutRTL() || !IsCaptionVisible(&bOnTop) || !bOnTop)
        return;
    // Right to left: the buttons of a top caption stand at its left end.
    const CRect& rcCaption = GetCaptionRect();
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons)
    {
        if (pButton == nullptr || !pButton->IsVisible())
            continue;
        CRect rc = pButton->GetRect();
        // This mirrors the rectangle within the caption and keeps its width. In a caption from 0
        // to 200 a button from 180 to 196 gets 0 + 200 - 196 = 4 as its new left and stands from 4
        // to 20.
        const int nLeft = rcCaption.left + rcCaption.right - rc.right;
        rc.OffsetRect(nLeft - rc.left, 0);
        pButton->SetRect(rc);
    }
}

void CExtControlBar::VisibleNcButtons(std::vector<CExtBarNcAreaButton*>& arrButtons)
{
    arrButtons.clear();
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons)
        if (pButton != nullptr && pButton->IsVisible())
            arrButtons.push_back(pButton);
}

void CExtControlBar::PaintNcButtons(CDC& dc)
{
    std::vector<CExtBarNcAreaButton*> arrButtons;
    VisibleNcButtons(arrButtons);
    for (CExtBarNcAreaButton* pButton : arrButtons)
        pButton->Draw(dc);
}

void CExtControlBar::RemoveNcButtons()
{
    for (CExtBarNcAreaButton* pButton : m_arrNcButtons)
        delete pButton;
    // The array owns the buttons. Emptying it after the deletes drops the dangling pointers and
    // lets NcButtonsInit create a new set.
    m_arrNcButtons.clear();
}

void CExtControlBar::NcButtonsExcludeFromCaption(RECT& rcText)
{
    RECT rcMargins = {0, 0, 0, 0};
    PM()->GetBarNcPadding(rcMargins, this);
    rcText.left += rcMargins.left;
    rcText.top += rcMargins.top;
    rcText.right -= rcMargins.right;
    rcText.bottom -= rcMargins.bottom;
    std::vector<CExtBarNcAreaButton*> arrButtons;
    VisibleNcButtons(arrButtons);
    if (arrButtons.empty())
        return;
    bool bOnTop = false;
    IsCaptionVisible(&bOnTop);
    // A floating bar's buttons stand in its mini frame's caption, which runs
    // along the top.
    if (IsFloating())
        bOnTop = true;
    const bool bRTL = g_ResourceManager->IsLayoutRTL();
    // With a caption along the top, a text right edge of 290 and buttons starting at 274 and 258,
    // the edge goes to 273 and then to 257. Taking the minimum or maximum makes the result
    // independent of the order of the buttons. Beside a left caption the buttons push the top of
    // the text down instead.
    for (CExtBarNcAreaButton* pButton : arrButtons)
    {
        const CRect& rc = pButton->GetRect();
        if (rc.IsRectEmpty())
            continue;
        if (!bOnTop)
            rcText.top = AfxMax(rcText.top, rc.bottom + 1);
        else if (bRTL)
            rcText.left = AfxMax(rcText.left, rc.right + 1);
        else
            rcText.right = AfxMin(rcText.right, rc.left - 1);
    }
    if (rcText.right < rcText.left)
        rcText.right = rcText.left;
    if (rcText.bottom < rcText.top)
        rcText.bottom = rcText.top;
}

void CExtControlBar::OnUpdateCmdUI(CFrameWnd*, BOOL)
{
    if (m_bFixedMode || m_bRowResizing || m_bBarResizing || m_bDragging || GetDraggedBar() != nullptr)
        return;
    if (!m_bUpdateCmdUIWhenHidden && (GetStyle() & WS_VISIBLE) == 0)
        return;
    // Both states are noted so that this method, which MFC calls again and again in idle time,
    // repaints just when one of them has changed.
    const bool bHoverBefore = m_bNcHover;
    const bool bActiveBefore = m_bCaptionActive;
    POINT pt;
    if (::GetCursorPos(&pt))
    {
        CExtBarNcAreaButton* pButton = nullptr;
        NcButtonsHitTest(pt, &pButton);
        if (pButton == nullptr)
        {
            m_bNcHover = false;
            // GetKeyState gives a negative value while the mouse button is down. A capture is thus
            // kept during a press and given up once the button is up and the pointer is off the
            // caption buttons.
            if (::GetKeyState(VK_LBUTTON) >= 0 && ::GetCapture() == m_hWnd)
                ::ReleaseCapture();
        }
        else
            m_bNcHover = true;
    }
    const HWND hFocus = ::GetFocus();
    m_bCaptionActive = hFocus != nullptr && (hFocus == m_hWnd || ::IsChild(m_hWnd, hFocus));
    if (bHoverBefore == m_bNcHover && bActiveBefore == m_bCaptionActive)
        return;
    // Nothing of a bar off the screen (in a frame not shown yet) is drawn:
    // showing it paints its frame in the state just taken.
    if (!IsWindowVisible())
    {
        // A hidden bar under a visible parent goes on from here, since the parent's frame is still
        // to be repainted.
        CWnd* pParent = GetParent();
        if (pParent == nullptr || !pParent->IsWindowVisible())
            return;
    }
    SendMessage(WM_NCPAINT);
    if (CWnd* pParent = GetParent())
        pParent->SendMessage(WM_NCPAINT);
    // In a mini frame the caption may belong to the frame, so a change of state shows there after
    // the frame is painted too.
    CFrameWnd* pFrame = GetParentFrame();
    if ((GetStyle() & WS_VISIBLE) != 0 && pFrame != nullptr &&
        IsKindOfClassNamed(pFrame, ext_class_name::kMiniDockFrameWnd))
        pFrame->SendMessage(WM_NCPAINT);
}

// ---------------------------------------------------------------------------
// Tips

void CExtControlBar::ShowBarTip(CExtPopupMenuTipWnd* pTip, const RECT& rcScreen, LPCTSTR lpszText)
{
    if (pTip == nullptr)
        return;
    const bool bAtBottom =
        m_pDockSite != nullptr ? GetDockBarId() == AFX_IDW_DOCKBAR_BOTTOM : (m_dwStyle & CBRS_ALIGN_BOTTOM) != 0;
    const bool bFixed = IsFixedSize() || IsFixedSizeForLayout();
    pTip->SetTipStyle(bFixed && bAtBottom ? CExtPopupMenuTipWnd::__ETS_INV_RECTANGLE_NO_ICON
                                          : CExtPopupMenuTipWnd::__ETS_RECTANGLE_NO_ICON);
    pTip->SetText(lpszText);
    pTip->ShowAtRect(this, rcScreen, false);
}

bool CExtControlBar::ShowNcButtonTip()
{
    CExtPopupMenuTipWnd* pTip = GetTipWnd();
    POINT pt;
    if (pTip == nullptr || !::GetCursorPos(&pt))
        return false;
    CExtBarNcAreaButton* pButton = nullptr;
    NcButtonsHitTest(pt, &pButton);
    if (pButton == nullptr)
        return false;
    // The buttons of a floating bar lie in its mini frame's caption.
    CWnd* pRefWnd = this;
    if (IsFloating())
    {
        if (CExtMiniDockFrameWnd* pMiniFrame = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, GetParentFrame()))
            pRefWnd = pMiniFrame;
    }
    CRect rcWnd;
    pRefWnd->GetWindowRect(&rcWnd);
    // The structure is zeroed first, so lpszText stays null when the button supplies no text, and
    // the block below is then skipped.
    TOOLINFO ti;
    ::ZeroMemory(&ti, sizeof ti);
    ti.cbSize = sizeof ti;
    pButton->OnToolHitTest(CPoint(pt) - rcWnd.TopLeft(), &ti);
    bool bShown = false;
    // LPSTR_TEXTCALLBACK is a marker and not a string, so it must be neither read nor freed. Other
    // text, even when empty, is freed at the end of this block, as MFC's OnToolHitTest leaves that
    // to the caller; the tip has to be shown before then.
    if (ti.lpszText != nullptr && ti.lpszText != LPSTR_TEXTCALLBACK)
    {
        if (ti.lpszText[0] != '\0')
        {
            CRect rcButton = pButton->GetRect();
            rcButton.OffsetRect(rcWnd.TopLeft());
            ShowBarTip(pTip, rcButton, ti.lpszText);
            bShown = true;
        }
        ::free(ti.lpszText);
    }
    return bShown;
}
