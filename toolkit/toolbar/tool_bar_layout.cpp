// The layout engine of CExtToolControlBar: how large the bar must be for a
// docking mode and length (CalcLayout, SizeToolBar, the two wrap walks,
// CalcSize) and where each button goes inside the client area
// (RecalcButtonsLayout), with the chevron taking what a docked bar cannot
// show.
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/theme_ids.h"
#include "toolkit/toolbar/mdi_buttons.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Stands for an unlimited length, and also seeds the searches for a smallest or largest
// coordinate.
constexpr int kNoLimit = 32767;
// Theme name ids whose multi-row bars shift by one pixel and whose chevron
// is nudged back (the "Skin" id has no theme here yet but keeps its rule).
constexpr UINT kThemeSkin = 29769;

CExtPaintManager* LayoutPaintManager()
{
    return g_PaintManager.CurrentPaintManager();
}

UINT LayoutThemeId()
{
    return LayoutPaintManager()->GetThemeNameResourceId();
}

// Under these two themes a multi-row bar is shifted by one pixel instead of two, and its chevron
// is moved back by one.
bool IsClassicLineTheme(UINT nThemeId)
{
    return nThemeId == IDS_EXT_PM_OFFICE2000 || nThemeId == IDS_EXT_PM_OFFICE_XP;
}

} // namespace

// One client DC serves a whole size calculation or arrangement: the
// outermost pass opens it, the passes inside reuse it; each pass selects the
// bar's font for its orientation and restores the previous one.
class CExtToolControlBar::LayoutPassDC
{
public:
    // The first pass stores its DC in m_pLayoutPassDC. A pass opened inside it finds the pointer
    // set and borrows the DC, so CalcLayout, SizeToolBar and CalcSize measure with one DC.
    LayoutPassDC(CExtToolControlBar& bar, CFont* pFont) : m_bar(bar)
    {
        if (bar.m_pLayoutPassDC == nullptr)
        {
            m_pOwnDC.reset(new CClientDC(&bar));
            bar.m_pLayoutPassDC = m_pOwnDC.get();
        }
        m_pDC = bar.m_pLayoutPassDC;
        // Falls back to the theme's normal font, because selecting a null font would leave
        // whatever an outer pass had selected.
        if (pFont == nullptr || pFont->GetSafeHandle() == nullptr)
            pFont = &LayoutPaintManager()->m_FontNormal;
        m_pOldFont = m_pDC->SelectObject(pFont);
    }
    // Passes must end in the reverse order of their start, as nested local objects do. The font
    // goes back while the DC still exists, since the members are destroyed after this body. Only
    // the pass that opened the DC clears the bar's pointer.
    ~LayoutPassDC()
    {
        m_pDC->SelectObject(m_pOldFont);
        if (m_pOwnDC != nullptr)
            m_bar.m_pLayoutPassDC = nullptr;
    }
    // A copy would restore the font twice and could clear the bar's pointer while the other object
    // still uses the DC.
    LayoutPassDC(const LayoutPassDC&) = delete;
    LayoutPassDC& operator=(const LayoutPassDC&) = delete;
    CDC& DC() { return *m_pDC; }

private:
    CExtToolControlBar& m_bar;
    // Stays null in a pass that borrowed the DC; the destructor tells the two cases apart by this.
    std::unique_ptr<CClientDC> m_pOwnDC;
    CDC* m_pDC = nullptr;
    CFont* m_pOldFont = nullptr;
};

// ---- small queries ------------------------------------------------------------

// A bar hosted outside a frame's docking is never floating, whatever its
// parent frame says.
bool CExtToolControlBar::IsFloatingLayout() const
{
    return !m_bFixedMode && IsFloating();
}

// Reads the flag that CalcLayout clears at the start of an outer run. CalcSize sets it when a
// multi-row bar with a chevron has wrapped, and CalcLayout sets it when the bar must shrink to fit
// its dock bar.
bool CExtToolControlBar::IsContentWrapped() const
{
    return (m_nWrapState & WRAP_STATE_WRAPPED) != 0;
}

// The button order is the same in both reading directions. RecalcButtonsLayout asks
// IsRightToLeftLayout and shifts whole groups to the right instead of reversing them.
bool CExtToolControlBar::IsRightToLeftOrder() const
{
    return false;
}

// Several rows or columns are used for a bar docked in a frame while customize mode is on.
// Otherwise a docked bar keeps one row, and its overflow goes to the chevron.
bool CExtToolControlBar::IsMultiRowLayout() const
{
    if (GetSafeHwnd() == nullptr || IsFloatingLayout() || m_bFixedMode || IsPanelMode() || m_pDockSite == nullptr)
        return false;
    return const_cast<CExtToolControlBar*>(this)->IsCustomizeMode();
}

bool CExtToolControlBar::CanRepositionControls(const CExtBarButton* /*pButton*/) const
{
    return !AreControlsLocked();
}

// Passes the default size across the row and 0 along it. Measuring for layout goes through here,
// so the size calculation and the arrangement work from the same figures.
CSize CExtToolControlBar::MeasureForLayout(CDC& dc, CExtBarButton* pButton, bool bRowLayout) const
{
    const CSize sizeDefault = GetDefaultButtonSize();
    return pButton->MeasureButton(dc, bRowLayout ? 0 : sizeDefault.cx, bRowLayout ? sizeDefault.cy : 0, bRowLayout);
}

// An index without a button also counts as skipped. A separator goes with a hidden button after
// it: in A, separator, B, C with B hidden, indexes 1 and 2 are both skipped and A meets C. A
// separator at the end of the bar is not skipped.
bool CExtToolControlBar::IsSkippedByLayout(int nIndex) const
{
    CExtBarButton* pButton = GetButton(nIndex);
    if (pButton == nullptr || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
        return true;
    if ((pButton->GetStyle() & CExtBarButton::STYLE_SEPARATOR) == 0)
        return false;
    CExtBarButton* pNext = GetButton(nIndex + 1);
    return pNext != nullptr && (pNext->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0;
}

// Loads the borders and the gripper size into the members that CalcInsideRect uses. False means
// the theme supplied none: defaults are stored, and CalcInsideRect turns to the base class.
bool CExtToolControlBar::ApplyThemeMetrics()
{
    RECT rcBorders = {1, 0, 1, 0};
    SIZE sizeGripper = {10, 8};
    if (!LayoutPaintManager()->QueryToolBarMetrics(this, rcBorders, sizeGripper))
    {
        m_cxLeftBorder = 1;
        m_cxRightBorder = 1;
        m_cyTopBorder = 0;
        m_cyBottomBorder = 0;
        m_nCaptionExtentHorz = 10;
        m_nCaptionExtentVert = 8;
        return false;
    }
    m_cxLeftBorder = rcBorders.left;
    m_cyTopBorder = rcBorders.top;
    m_cxRightBorder = rcBorders.right;
    m_cyBottomBorder = rcBorders.bottom;
    const bool bGripper = (m_dwStyle & CBRS_GRIPPER) != 0;
    m_nCaptionExtentHorz = bGripper ? sizeGripper.cx : 0;
    m_nCaptionExtentVert = bGripper ? sizeGripper.cy : 0;
    // The gripper strip is worked out in window coordinates, with the window moved to the origin.
    // It ends where the area inside the borders begins: on the left for a horizontal bar, on top
    // for a vertical one.
    if (GetSafeHwnd() != nullptr && !IsFloatingLayout())
    {
        CRect rc;
        GetWindowRect(&rc);
        rc.OffsetRect(-rc.left, -rc.top);
        rc.DeflateRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder);
        if ((m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0)
            rc = CRect(rc.left - m_nCaptionExtentHorz, rc.top, rc.left, rc.bottom);
        else
            rc = CRect(rc.left, rc.top - m_nCaptionExtentVert, rc.right, rc.top);
        SetCaptionRect(rc);
    }
    return true;
}

// Although const, this refreshes the bar's border members first. CalcLayout passes an empty
// rectangle and gets the borders back as a negative size: 1 on the left and 1 on the right make
// the width -2.
void CExtToolControlBar::CalcInsideRect(CRect& rect, BOOL bHorz) const
{
    auto* pThis = const_cast<CExtToolControlBar*>(this);
    if (!pThis->ApplyThemeMetrics())
    {
        CExtControlBar::CalcInsideRect(rect, bHorz);
        return;
    }
    // Each border style takes two system border widths on its side, in addition to the theme's own
    // border below.
    if ((m_dwStyle & CBRS_BORDER_LEFT) != 0)
        rect.left += ::GetSystemMetrics(SM_CXBORDER) * 2;
    if ((m_dwStyle & CBRS_BORDER_TOP) != 0)
        rect.top += ::GetSystemMetrics(SM_CYBORDER) * 2;
    if ((m_dwStyle & CBRS_BORDER_RIGHT) != 0)
        rect.right -= ::GetSystemMetrics(SM_CXBORDER) * 2;
    if ((m_dwStyle & CBRS_BORDER_BOTTOM) != 0)
        rect.bottom -= ::GetSystemMetrics(SM_CYBORDER) * 2;
    rect.left += m_cxLeftBorder;
    rect.top += m_cyTopBorder;
    rect.right -= m_cxRightBorder;
    rect.bottom -= m_cyBottomBorder;
}

// ---- arranging the buttons ------------------------------------------------------

void CExtToolControlBar::RecalcButtonsLayout()
{
    // Positions are first worked out in local arrays, then written to the buttons, and a few later
    // steps correct the written rectangles. The wrap flags must already be set by SizeToolBar,
    // because rows are only read here and not chosen.
    if (GetSafeHwnd() == nullptr || m_arrButtons.empty())
        return;
    CExtPaintManager* pPM = LayoutPaintManager();
    const UINT nThemeId = LayoutThemeId();
    const bool bHorz = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const bool bFloating = IsFloatingLayout();
    const bool bMulti = IsMultiRowLayout();
    const bool bPanel = IsPanelMode();
    const bool bRowLayout = bHorz || bPanel;
    // True when buttons run left to right in rows. It is false for a docked vertical bar, whether
    // it has one column or, in multi-row layout, several.
    const bool bRows = (bHorz || bFloating || bPanel) && !(bMulti && !bHorz);
    // Where wrapping is honoured, the overflow test is off, so no button goes to the chevron.
    const bool bWrapRows = bFloating || bMulti || bPanel;
    const bool bMultiColumns = bMulti && !bHorz && !bPanel;
    const int nMode = WrapMode();
    const int nGap = pPM->GetToolBarRowGap(this);

    // 1. The client rectangle, shifted off the dock bar's edge in multi-row
    //    layout.
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rcAvail = rcClient;
    if (!bFloating && bMulti)
    {
        const int nShift = IsClassicLineTheme(nThemeId) ? 1 : 2;
        if (bHorz)
            rcAvail.OffsetRect(0, nShift);
        else
            rcAvail.OffsetRect(-nShift, 0);
    }
    // Taken before the chevron narrows rcAvail, so right-to-left groups and multi-row columns are
    // placed against the full width.
    const int nLeft = rcAvail.left;
    const int nTop = rcAvail.top;
    const int nRight = rcAvail.right;

    // 2. One DC with the bar's font for every measurement.
    LayoutPassDC layoutDC(*this, GetButtonFont(!bRowLayout, true, nullptr));
    CDC& dc = layoutDC.DC();
    const CSize sizeDefault = GetDefaultButtonSize();

    // 3. The chevron: hidden when floating or in panel mode, else at the far
    //    end, taking its extent and the theme's gap from the room left.
    int nCount = GetButtonsCount();
    CExtBarContentExpandButton* pChevron = nullptr;
    if (m_pChevron != nullptr && IsChevronAt(nCount - 1))
    {
        pChevron = m_pChevron;
        // The loops below run to nCount and so leave the chevron out; it gets its own rectangle
        // here.
        --nCount;
        // The list is rebuilt on each pass. Clearing it now keeps buttons that fit again from
        // staying in it.
        pChevron->m_arrHiddenButtons.clear();
        pChevron->m_dwChevronFlags |= 0x01;
        const CSize sizeChevron = MeasureForLayout(dc, pChevron, bRowLayout);
        if (bFloating || bPanel)
        {
            pChevron->Show(false);
            pChevron->SetRect(CRect(rcAvail.TopLeft(), sizeChevron));
        }
        else
        {
            pChevron->Show(true);
            CRect rcChevron = bHorz
                                  ? CRect(rcAvail.right - sizeChevron.cx, rcAvail.top, rcAvail.right, rcAvail.bottom)
                                  : CRect(rcAvail.left, rcAvail.bottom - sizeChevron.cy, rcAvail.right, rcAvail.bottom);
            if (bMulti && (IsClassicLineTheme(nThemeId) || nThemeId == kThemeSkin))
            {
                const int nNudge = nThemeId == kThemeSkin ? 2 : 1;
                if (bHorz)
                    rcChevron.OffsetRect(0, -nNudge);
                else
                    rcChevron.OffsetRect(nNudge, 0);
            }
            pChevron->SetRect(rcChevron);
            // The room for buttons ends before the chevron. With a client width of 200, a chevron
            // of 12 and a gap of 2, the overflow test uses 186.
            const CSize sizeGap = pPM->GetChevronGap(this);
            if (bHorz)
                rcAvail.right -= sizeChevron.cx + sizeGap.cx;
            else
                rcAvail.bottom -= sizeChevron.cy + sizeGap.cy;
        }
        if (nCount == 0)
            return;
    }
    // Indexes of the buttons for the chevron's list.
    std::vector<int> arrHidden;

    // 4. The start position; multi-row columns grow leftwards from the right.
    int x = nLeft;
    int y = nTop;
    // A row is at least one default button thick, so a row of small buttons does not shrink the
    // step to the next one.
    int nRowExtent = sizeDefault.cy;
    if (bMultiColumns)
    {
        x = nRight;
        nRowExtent = sizeDefault.cx;
    }

    // 5. The first pass: rectangles, shown flags, overflow victims.
    std::vector<CRect> arrRects(static_cast<size_t>(nCount));
    // Shown means placed by this pass. It starts at 0, so skipped buttons and dropped separators
    // need no further handling and are hidden at commit.
    std::vector<char> arrShown(static_cast<size_t>(nCount), 0);
    std::vector<char> arrSeparator(static_cast<size_t>(nCount), 0);
    const auto extentAlong = [bHorz](const CRect& rc) { return bHorz ? rc.Width() : rc.Height(); };
    bool bTrimmed = false;
    bool bLastShownSeparator = false;
    for (int i = 0; i < nCount; ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (IsSkippedByLayout(i))
            continue;
        // Set before measuring, since a button may report another size when it stands in a
        // vertical bar.
        pButton->SetVertDocked(!bHorz && !bPanel);
        const bool bSeparator = pButton->IsSeparator();
        arrSeparator[static_cast<size_t>(i)] = bSeparator;
        // A separator at index 0 or right after another shown separator would divide nothing. It
        // takes no room and is not shown.
        if (bSeparator && (i == 0 || bLastShownSeparator))
            continue;
        arrShown[static_cast<size_t>(i)] = 1;
        const CSize size = MeasureForLayout(dc, pButton, bRowLayout);
        // Multi-row columns are anchored on their right edge, so x is the right side of the
        // rectangle there and the left side everywhere else.
        CRect rc = bMultiColumns ? CRect(x - size.cx, y, x, y + size.cy) : CRect(CPoint(x, y), size);
        nRowExtent = std::max(nRowExtent, static_cast<int>(bMultiColumns ? size.cx : size.cy));
        bool bVictimIsCurrent = false;
        // The wrap flag belongs to the last button of a row: this button keeps its place and the
        // next one starts the new row or column.
        if (bWrapRows && pButton->IsWrap(nMode))
        {
            if (bMultiColumns)
            {
                x -= nRowExtent + nGap;
                y = nTop;
                nRowExtent = sizeDefault.cx;
            }
            else
            {
                y += nRowExtent + nGap;
                x = nLeft;
                nRowExtent = sizeDefault.cy;
            }
        }
        else
        {
            if (!bHorz && !bPanel)
                y += size.cy;
            else
                x += size.cx;
            // With 100 pixels of room and widths 30, 50, 40 and 15, the third button would end at
            // 120. It is hidden and x goes back to 80, so the fourth still fits and ends at 95.
            // The hidden buttons are therefore not always the last ones.
            const int nOverflow = bWrapRows ? 0 : (bHorz ? x - rcAvail.right : y - rcAvail.bottom);
            if (nOverflow > 0)
            {
                // The victim: the button whose extent comes closest to the
                // overflow, the current one unless an earlier button that
                // fits within the overflow scores strictly better.
                int nVictim = i;
                int nBestScore = nOverflow - extentAlong(rc);
                for (int j = i - 1; j >= 0; --j)
                {
                    if (!arrShown[static_cast<size_t>(j)] || arrSeparator[static_cast<size_t>(j)])
                        continue;
                    const int nExtent = extentAlong(arrRects[static_cast<size_t>(j)]);
                    if (nExtent > nOverflow)
                        continue;
                    if (nOverflow - nExtent < nBestScore)
                    {
                        nBestScore = nOverflow - nExtent;
                        nVictim = j;
                    }
                }
                if (nVictim == i)
                {
                    arrShown[static_cast<size_t>(i)] = 0;
                    bVictimIsCurrent = true;
                    if (bHorz)
                        x -= rc.Width();
                    else
                        y -= rc.Height();
                }
                else
                {
                    const size_t v = static_cast<size_t>(nVictim);
                    arrShown[v] = 0;
                    arrHidden.push_back(nVictim);
                    int nAmount = extentAlong(arrRects[v]);
                    if (nVictim > 0 && arrShown[v - 1] && arrSeparator[v - 1] && arrSeparator[v + 1])
                    {
                        arrShown[v - 1] = 0;
                        nAmount += extentAlong(arrRects[v - 1]);
                    }
                    const CPoint ptBack = bHorz ? CPoint(-nAmount, 0) : CPoint(0, -nAmount);
                    rc.OffsetRect(ptBack);
                    for (int k = nVictim + 1; k < i; ++k)
                    {
                        if (arrShown[static_cast<size_t>(k)])
                            arrRects[static_cast<size_t>(k)].OffsetRect(ptBack);
                    }
                    x += ptBack.x;
                    y += ptBack.y;
                }
                bTrimmed = true;
            }
        }
        arrRects[static_cast<size_t>(i)] = rc;
        // Tracks shown buttons only. In A, separator, B, separator, C with B hidden for lack of
        // room, the second separator finds the first one still in effect and is dropped.
        if (arrShown[static_cast<size_t>(i)])
            bLastShownSeparator = bSeparator;
        // A separator without room is hidden but not listed. Step 13 adds separators to the
        // chevron's list where groups need them.
        if (bVictimIsCurrent && !bSeparator)
            arrHidden.push_back(i);
    }

    // 6. Trim: separators left at either end of the visible run go, and the
    //    run closes up.
    if (bTrimmed)
    {
        int nFirst = -1;
        int nLast = -1;
        for (int i = 0; i < nCount; ++i)
        {
            if (arrShown[static_cast<size_t>(i)])
            {
                if (nFirst < 0)
                    nFirst = i;
                nLast = i;
            }
        }
        if (nFirst >= 0)
        {
            int nLeading = 0;
            // Hides the separators before the first remaining button and sums their lengths, which
            // is the gap that the rest of the run must close.
            for (int i = nFirst; i <= nLast; ++i)
            {
                if (!arrShown[static_cast<size_t>(i)])
                    continue;
                if (!arrSeparator[static_cast<size_t>(i)])
                    break;
                arrShown[static_cast<size_t>(i)] = 0;
                nLeading += extentAlong(arrRects[static_cast<size_t>(i)]);
            }
            if (nLeading != 0)
            {
                for (int i = 0; i < nCount; ++i)
                {
                    if (arrShown[static_cast<size_t>(i)])
                        arrRects[static_cast<size_t>(i)].OffsetRect(bHorz ? -nLeading : 0, bHorz ? 0 : -nLeading);
                }
            }
            // Nothing follows the trailing separators, so hiding them needs no shift. In A,
            // separator, B with B hidden, this removes the separator.
            for (int i = nLast; i >= 0 && arrShown[static_cast<size_t>(i)] && arrSeparator[static_cast<size_t>(i)]; --i)
                arrShown[static_cast<size_t>(i)] = 0;
        }
    }

    // 7. Right-to-left rows end 7 pixels before the right edge. An MDI
    //    document icon stays at the start of the row: it begins a group of
    //    its own and keeps its place, and the rest of the group is pushed
    //    right past the width it holds (20 before it was measured). A group
    //    ends at a wrapped button, at the MDI caption buttons or at the last
    //    button.
    if (bRows && IsRightToLeftLayout())
    {
        // The MDI caption buttons can also pass the first cast, so the second one keeps them from
        // being taken for the document icon.
        const auto isDocumentIcon = [this](int i) {
            CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
            return dynamic_cast<CExtBarMdiDocButton*>(pButton) != nullptr &&
                   dynamic_cast<CExtBarMdiRightButton*>(pButton) == nullptr;
        };
        int nGroupStart = 0;
        int nDocumentIcon = -1;
        // Moves a whole group by one distance, which keeps the order inside it. With left 0, right
        // 300 and widths of 100, the shift is 193 and the group ends at 293. Behind an icon of 20
        // the buttons already start at 20, so the shift is 173 and the end is again 293.
        const auto pushGroupRight = [&](int nGroupEnd) {
            int nWidths = 0;
            for (int k = nGroupStart; k <= nGroupEnd; ++k)
            {
                if (arrShown[static_cast<size_t>(k)] && k != nDocumentIcon)
                    nWidths += arrRects[static_cast<size_t>(k)].Width();
            }
            int nReserved = 0;
            if (nDocumentIcon >= 0)
            {
                nReserved = arrRects[static_cast<size_t>(nDocumentIcon)].Width();
                if (nReserved == 0)
                    nReserved = 20;
            }
            const int nShift = nRight - 7 - nReserved - nWidths - nLeft;
            for (int k = nGroupStart; k <= nGroupEnd; ++k)
            {
                if (arrShown[static_cast<size_t>(k)] && k != nDocumentIcon)
                    arrRects[static_cast<size_t>(k)].OffsetRect(nShift, 0);
            }
            // The next group starts behind this one and has no icon until one is found.
            nGroupStart = nGroupEnd + 1;
            nDocumentIcon = -1;
        };
        for (int i = 0; i < nCount; ++i)
        {
            const bool bShown = arrShown[static_cast<size_t>(i)] != 0;
            if (bShown && isDocumentIcon(i))
            {
                // Buttons in front of the icon are pushed as a group of their own, so the width
                // held for the icon does not affect them.
                if (i > nGroupStart)
                    pushGroupRight(i - 1);
                nDocumentIcon = i;
            }
            const bool bEnd = i == nCount - 1 || (bWrapRows && m_arrButtons[static_cast<size_t>(i)]->IsWrap(nMode)) ||
                              (bShown && dynamic_cast<CExtBarMdiRightButton*>(m_arrButtons[static_cast<size_t>(i)]));
            if (bEnd)
                pushGroupRight(i);
        }
    }

    // 8. Commit the rows: visibility, separators spanning the row, buttons
    //    centred across it. Columns anchored on their right edge (multi-row
    //    vertical bars) move narrower buttons left by half the difference;
    //    the columns of an ordinary vertical bar are anchored on their left
    //    edge, so narrower buttons move right by it and stay centred in the
    //    column instead of leaving it.
    int nRowsCommitted = 0;
    // Walks the bar row by row, using the same wrap flags as the first pass. Without wrapping the
    // whole bar is one row.
    for (int nRowStart = 0; nRowStart < nCount;)
    {
        int nRowEnd = nRowStart;
        while (nRowEnd < nCount - 1 && !(bWrapRows && m_arrButtons[static_cast<size_t>(nRowEnd)]->IsWrap(nMode)))
            ++nRowEnd;
        int nExtent = 0;
        for (int k = nRowStart; k <= nRowEnd; ++k)
        {
            const CRect& rc = arrRects[static_cast<size_t>(k)];
            // The row is as thick as its largest rectangle. Buttons that were not placed have
            // empty rectangles and add nothing.
            nExtent = std::max(nExtent, static_cast<int>(bRows ? rc.Height() : rc.Width()));
        }
        for (int k = nRowStart; k <= nRowEnd; ++k)
        {
            CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(k)];
            const bool bShown = arrShown[static_cast<size_t>(k)] != 0;
            CRect& rc = arrRects[static_cast<size_t>(k)];
            pButton->Show(bShown);
            if (!bShown)
            {
                // An empty rectangle replaces the old one, so a hidden button keeps no position
                // from an earlier layout.
                pButton->SetRect(CRect(0, 0, 0, 0));
                continue;
            }
            if (arrSeparator[static_cast<size_t>(k)])
            {
                if (bRows)
                    rc.bottom = rc.top + nExtent;
                else if (bMultiColumns)
                    rc.left = rc.right - nExtent;
                else
                    rc.right = rc.left + nExtent;
            }
            else if (bRows)
                rc.OffsetRect(0, (nExtent - rc.Height()) / 2);
            else if (bMultiColumns)
                rc.OffsetRect(-(nExtent - rc.Width()) / 2, 0);
            else
                rc.OffsetRect((nExtent - rc.Width()) / 2, 0);
            // A floating bar's buttons are inset by 2 across and 1 down; CalcSize adds a little
            // room for floating bars.
            if (bFloating)
                rc.OffsetRect(2, 1);
            pButton->SetRect(rc);
        }
        ++nRowsCommitted;
        nRowStart = nRowEnd + 1;
    }

    if (!bPanel)
    {
        // A multi-row, floating or panel bar keeps the position its rows gave it; only a lone
        // docked row is centred again.
        if (nRowsCommitted == 1 && !bFloating && !bMulti)
        {
            // 9. One docked row: re-centred across the client area.
            for (int i = 0; i < nCount; ++i)
            {
                if (!arrShown[static_cast<size_t>(i)])
                    continue;
                // Uses the whole client area instead of the row's thickness. A button 22 high in a
                // client height of 30 ends up with its top at 4. The chevron is beyond nCount and
                // already spans the bar.
                CRect rc = arrRects[static_cast<size_t>(i)];
                if (bHorz)
                    rc.OffsetRect(0, (rcClient.Height() - rc.Height()) / 2 - rc.top);
                else
                    rc.OffsetRect((rcClient.Width() - rc.Width()) / 2 - rc.left, 0);
                m_arrButtons[static_cast<size_t>(i)]->SetRect(rc);
            }
        }
        else
        {
            // 10. Separators span the row of the visible buttons around them.
            int nLow = 0;
            int nHigh = 0;
            for (int nRowStart = 0; nRowStart < nCount;)
            {
                int nRowEnd = nRowStart;
                while (nRowEnd < nCount - 1 &&
                       !(bWrapRows && m_arrButtons[static_cast<size_t>(nRowEnd)]->IsWrap(nMode)))
                    ++nRowEnd;
                if (m_arrButtons[static_cast<size_t>(nRowStart)]->IsVisible())
                {
                    nLow = kNoLimit;
                    nHigh = -kNoLimit;
                }
                for (int k = nRowStart; k <= nRowEnd; ++k)
                {
                    CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(k)];
                    if (!pButton->IsVisible() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
                        continue;
                    // Reads the rectangles back from the buttons, because the commit step has
                    // moved them since they were first computed.
                    const CRect rc = pButton->GetRect();
                    nLow = std::min(nLow, static_cast<int>(bHorz ? rc.top : rc.left));
                    nHigh = std::max(nHigh, static_cast<int>(bHorz ? rc.bottom : rc.right));
                }
                for (int k = nRowStart; k < nRowEnd; ++k)
                {
                    CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(k)];
                    // A row without visible buttons leaves nLow above nHigh, and such limits must
                    // not reach a rectangle.
                    if (!pButton->IsVisible() || !pButton->IsSeparator() || nLow > nHigh)
                        continue;
                    CRect rc = pButton->GetRect();
                    if (bHorz)
                    {
                        rc.top = nLow;
                        rc.bottom = nHigh;
                    }
                    else
                    {
                        rc.left = nLow;
                        rc.right = nHigh;
                    }
                    pButton->SetRect(rc);
                }
                nRowStart = nRowEnd + 1;
            }
        }
        // Buttons hidden by their style are no chevron entries.
        arrHidden.erase(std::remove_if(arrHidden.begin(), arrHidden.end(),
                                       [this](int n) {
                                           return (m_arrButtons[static_cast<size_t>(n)]->GetStyle() &
                                                   CExtBarButton::STYLE_HIDDEN) != 0;
                                       }),
                        arrHidden.end());
    }
    // The chevron lists its buttons in bar order.
    std::sort(arrHidden.begin(), arrHidden.end());

    // 11. Outside a frame the chevron is enabled only with hidden buttons.
    if (pChevron != nullptr && m_bFixedMode)
    {
        if (arrHidden.empty())
            pChevron->ModifyStyle(CExtBarButton::STYLE_DISABLED, 0);
        else
            pChevron->ModifyStyle(0, CExtBarButton::STYLE_DISABLED);
    }

    // 12. Separators before the first shown button are hidden for good.
    if (!bPanel)
    {
        for (int i = 0; i < nCount; ++i)
        {
            CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
            if (!pButton->IsVisible() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
                continue;
            if (!pButton->IsSeparator())
                break;
            // The style outlasts this pass, unlike the visibility set by the commit step:
            // IsSkippedByLayout then leaves the separator out of later measuring and arranging.
            pButton->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
            pButton->Show(false);
        }
    }

    // 13. Group separators between hidden buttons that were apart in the bar.
    if (!bFloating && !bMulti && !bPanel && arrHidden.size() >= 2)
    {
        std::vector<int> arrWithGroups;
        for (size_t n = 0; n < arrHidden.size(); ++n)
        {
            arrWithGroups.push_back(arrHidden[n]);
            if (n + 1 == arrHidden.size())
                break;
            const int nA = arrHidden[n];
            const int nB = arrHidden[n + 1];
            // Looks for a separator between two neighbours of the list and takes one at most. If A
            // and B are hidden in A, separator, B, the list becomes A, separator, B; hidden
            // buttons with no separator between them stay together.
            for (int k = nA + 1; k < nB; ++k)
            {
                if (m_arrButtons[static_cast<size_t>(k)]->IsSeparator())
                {
                    arrWithGroups.push_back(k);
                    break;
                }
            }
        }
        arrHidden.swap(arrWithGroups);
    }
    // The indexes become button pointers only now, after sorting and grouping. The list has to be
    // rebuilt by another pass whenever buttons are removed.
    if (pChevron != nullptr)
    {
        for (int n : arrHidden)
            pChevron->m_arrHiddenButtons.push_back(m_arrButtons[static_cast<size_t>(n)]);
    }

    // 14. The theme's offset of a docked bar's buttons (panel bars: 2 more
    //     across the row).
    if (!bFloating)
    {
        CSize sizeOffset = IsPanelMode() ? CSize(0, 0) : pPM->GetToolBarButtonsOffset(this);
        if (bPanel)
        {
            if (bHorz)
                sizeOffset.cy += 2;
            else
                sizeOffset.cx += 2;
        }
        if (sizeOffset.cx != 0 || sizeOffset.cy != 0)
        {
            // The chevron is not moved with the buttons, as the loop ends before it.
            for (int i = 0; i < nCount; ++i)
            {
                CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
                if (!pButton->IsVisible() || (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
                    continue;
                CRect rc = pButton->GetRect();
                rc.OffsetRect(sizeOffset);
                pButton->SetRect(rc);
            }
        }
    }
}

// ---- sizing -----------------------------------------------------------------------

CSize CExtToolControlBar::CalcSize()
{
    // Adds up the size of the content under the present wrap flags, so SizeToolBar has to run
    // first. The borders are not included; CalcLayout adds them.
    const CSize sizeDefault = GetDefaultButtonSize();
    const int nCountAll = GetButtonsCount();
    if (nCountAll == 0 || GetSafeHwnd() == nullptr)
        return sizeDefault;
    const bool bHorz = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const bool bFloating = IsFloatingLayout();
    const bool bMulti = IsMultiRowLayout();
    const bool bPanel = IsPanelMode();
    const bool bVertical = !bHorz && !bFloating;
    const bool bRowLayout = !(bVertical && !bPanel);
    // Columns are measured separately because their lengths run downwards, while the other layouts
    // add up widths along a row.
    const bool bColumns = bMulti && bVertical && !bPanel;
    const int nMode = WrapMode();
    const int nGap = LayoutPaintManager()->GetToolBarRowGap(this);
    LayoutPassDC layoutDC(*this, GetButtonFont(!bRowLayout, true, nullptr));
    CDC& dc = layoutDC.DC();

    int x = 0;
    int nRowTop = 0;
    int cx = 0;
    int cy = 0;
    int nExtent = bColumns ? sizeDefault.cx : sizeDefault.cy;
    int nWraps = 0;
    for (int i = 0; i < nCountAll; ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (IsSkippedByLayout(i))
            continue;
        // In an ordinary docked bar the chevron falls through and is measured like a button. A
        // multi-row bar adds it to the length of the whole bar, and a floating bar leaves it out.
        if (i == nCountAll - 1 && IsChevronAt(i))
        {
            if (bMulti)
            {
                const CSize sizeChevron = MeasureForLayout(dc, pButton, bRowLayout);
                if (bVertical)
                    cy += sizeChevron.cy;
                else
                    cx += sizeChevron.cx;
                // Records that the content takes more than one row or column, which
                // IsContentWrapped reports.
                if (nWraps > 0 && !bPanel)
                    m_nWrapState |= WRAP_STATE_WRAPPED;
                continue;
            }
            if (bFloating)
                continue;
        }
        CSize size = MeasureForLayout(dc, pButton, bRowLayout);
        const bool bWrap = pButton->IsWrap(nMode);
        if (bColumns)
        {
            // A separator at the top of a column or at its wrap point counts as nothing, as there
            // is no button on its other side.
            if (pButton->IsSeparator() && (nRowTop == 0 || bWrap))
                size = CSize(0, 0);
            nExtent = std::max(nExtent, static_cast<int>(size.cx));
            cx = std::max(cx, static_cast<int>(x + size.cx));
            nRowTop += size.cy;
            cy = std::max(cy, nRowTop);
            // The next column starts beyond the widest button of this one plus the gap, and the
            // running height starts again at the top.
            if (bWrap)
            {
                x += nExtent + nGap;
                nRowTop = 0;
                nExtent = sizeDefault.cx;
                ++nWraps;
            }
            continue;
        }
        if (pButton->IsSeparator() && !(bVertical && !bPanel) && (x == 0 || bWrap))
            size = CSize(0, 0);
        nExtent = std::max(nExtent, static_cast<int>(size.cy));
        x += size.cx;
        cx = std::max(cx, x);
        cy = std::max(cy, static_cast<int>(nRowTop + size.cy));
        // In a single docked column each button is a line of its own: x returns to 0 and the
        // height grows by the button.
        if (bVertical && !bPanel)
        {
            x = 0;
            nRowTop += size.cy;
        }
        else if (bWrap && (bFloating || bMulti || bPanel))
        {
            // With rows 22 high and a gap of 2, the second row starts at 24 and the total height
            // becomes 46.
            nRowTop += nExtent + nGap;
            nExtent = sizeDefault.cy;
            x = 0;
            ++nWraps;
        }
    }
    // A bar whose buttons are all hidden still gets the size of one default button.
    CSize size(std::max(cx, static_cast<int>(sizeDefault.cx)), std::max(cy, static_cast<int>(sizeDefault.cy)));
    if (bVertical)
        size.cy += nGap;
    else
        size.cx += nGap / 2;
    if (bFloating)
    {
        size.cx += 1;
        size.cy += 1;
    }
    return size;
}

// Sets the wrap flags for the given width and returns the number of rows. The flag goes on the
// last button of a row. For panel bars the existing flags are counted and left unchanged.
int CExtToolControlBar::WrapToolBar(int nWidth, int nHeight)
{
    const bool bHorz = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    const bool bFloating = IsFloatingLayout();
    const bool bPanel = IsPanelMode();
    const bool bVertical = !bHorz && !bFloating;
    // When wrapping is not allowed, the walk still clears the old flags; SizeToolBar uses it that
    // way for ordinary docked bars.
    const bool bAllowed = bFloating || nHeight == kNoLimit || IsMultiRowLayout();
    const int nMode = WrapMode();
    int nRows = 1;
    if (GetSafeHwnd() == nullptr)
        return nRows;
    LayoutPassDC layoutDC(*this, GetButtonFont(bVertical && !bPanel, true, nullptr));
    CDC& dc = layoutDC.DC();
    const bool bRowLayout = !(bVertical && !bPanel);
    int nAvail = nWidth;
    const int nCountAll = GetButtonsCount();
    if (!bAllowed && bHorz && m_pChevron != nullptr && !bPanel)
        nAvail -= MeasureForLayout(dc, m_pChevron, bRowLayout).cx;
    int x = 0;
    CExtBarButton* pPrevious = nullptr;
    for (int i = 0; i < nCountAll; ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (IsChevronAt(i))
            continue;
        // Cleared before the skip test, so a hidden button does not keep an old flag and break a
        // row that it no longer belongs to.
        if (!bPanel)
            pButton->SetWrap(nMode, false);
        if (IsSkippedByLayout(i))
            continue;
        CSize size = MeasureForLayout(dc, pButton, bRowLayout);
        const bool bSeparator = pButton->IsSeparator();
        // A separator at the start of a row takes no width, in step with CalcSize.
        if (bSeparator && x == 0)
            size.cx = 0;
        if (bPanel)
        {
            if (pPrevious != nullptr && pPrevious->IsWrap(nMode))
            {
                ++nRows;
                x = 0;
            }
        }
        else if (bAllowed && pPrevious != nullptr && x + size.cx > nAvail && !bSeparator)
        {
            // For widths 40, 40, 40 and a limit of 100, the third button would reach 120, so the
            // second one gets the flag and x restarts at 0. A separator does not start a row: it
            // stays at the end of the old one, even past the limit, and may carry the flag itself.
            pPrevious->SetWrap(nMode, true);
            ++nRows;
            x = 0;
        }
        x += size.cx;
        // Skipped buttons are not remembered here, so a flag lands on a button that takes part in
        // the layout.
        pPrevious = pButton;
    }
    return nRows;
}

// The counterpart of WrapToolBar for columns: it works with heights, and the flag marks the last
// button of a column. It is used for multi-row vertical bars.
int CExtToolControlBar::WrapToolBarVertical(int nHeight)
{
    const int nMode = WrapMode();
    int nColumns = 1;
    if (GetSafeHwnd() == nullptr)
        return nColumns;
    LayoutPassDC layoutDC(*this, GetButtonFont(true, true, nullptr));
    CDC& dc = layoutDC.DC();
    int nAvail = nHeight;
    // Room for the chevron is kept back at the bottom of each column, whichever column is the
    // longest.
    if (m_pChevron != nullptr)
        nAvail -= MeasureForLayout(dc, m_pChevron, false).cy;
    int y = 0;
    CExtBarButton* pPrevious = nullptr;
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (IsChevronAt(i))
            continue;
        pButton->SetWrap(nMode, false);
        if (IsSkippedByLayout(i))
            continue;
        CSize size = MeasureForLayout(dc, pButton, false);
        const bool bSeparator = pButton->IsSeparator();
        if (bSeparator && y == 0)
            size.cy = 0;
        if (pPrevious != nullptr && y + size.cy > nAvail && !bSeparator)
        {
            pPrevious->SetWrap(nMode, true);
            ++nColumns;
            y = 0;
        }
        y += size.cy;
        pPrevious = pButton;
    }
    return nColumns;
}

// Chooses the wrapping for a length, which is a height when bVert is set, and leaves the result in
// the buttons' wrap flags. CalcSize must run afterwards to learn the size. Panel bars keep the
// flags they have.
void CExtToolControlBar::SizeToolBar(int nLength, bool bVert)
{
    if (IsPanelMode() || m_arrButtons.empty() || GetSafeHwnd() == nullptr)
        return;
    const CSize sizeDefault = GetDefaultButtonSize();
    const bool bMulti = IsMultiRowLayout();
    if (!IsFloatingLayout())
    {
        if (!bMulti)
        {
            // A docked bar keeps one row (column): its overflow goes to the
            // chevron, so every wrap flag is cleared.
            WrapToolBar(kNoLimit, 0);
            return;
        }
        if (bVert)
        {
            // Tries column heights from just under the limit and shrinks them by half a button
            // until the measured bar fits. For a length of 200 and a button height of 22, the
            // attempts are 178, 167, 156 and so on. At 0 or below the last wrapping stands.
            int h = std::max(static_cast<int>(nLength - sizeDefault.cy), static_cast<int>(sizeDefault.cy));
            for (;;)
            {
                WrapToolBarVertical(h);
                if (CalcSize().cy <= nLength)
                    break;
                h -= sizeDefault.cy / 2;
                if (h <= 0)
                    break;
            }
            return;
        }
        WrapToolBar(nLength);
        return;
    }
    // Half a button is the search step; at least 1 keeps the width search moving forward.
    const int nHalf = std::max(1, static_cast<int>(sizeDefault.cx) / 2);
    if (bVert)
    {
        // An unlimited height does not constrain the width, so the bar becomes a single row.
        if (nLength >= kNoLimit)
        {
            WrapToolBar(kNoLimit);
            return;
        }
        // The primary screen's size stands in if the monitor's work area cannot be read. The
        // search needs an upper bound, because some heights cannot be met by any width.
        CRect rcWork(0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN));
        MONITORINFO mi = {};
        mi.cbSize = sizeof mi;
        if (::GetMonitorInfo(::MonitorFromWindow(GetSafeHwnd(), MONITOR_DEFAULTTONEAREST), &mi))
            rcWork = mi.rcWork;
        const int nLimit = rcWork.Width() + nHalf;
        // Widths grow from narrow to wide, so the first one whose rows fit the height is the
        // narrowest fit at this step size.
        int w = nHalf;
        for (; w <= nLimit; w += nHalf)
        {
            WrapToolBar(w);
            if (CalcSize().cy <= nLength)
                break;
        }
        // If no width was low enough, w has run past the limit, so the bar is wrapped once more at
        // the limit itself.
        WrapToolBar(std::min(w, nLimit));
        return;
    }
    // Floating, a width: the narrowest width that keeps the row count. The
    // buttons are measured once; the search counts the rows WrapToolBar
    // would make for each width from those measures, and only the width
    // found is wrapped.
    std::vector<int> arrWidths;
    std::vector<char> arrSeparators;
    {
        LayoutPassDC layoutDC(*this, GetButtonFont(false, true, nullptr));
        for (int i = 0; i < GetButtonsCount(); ++i)
        {
            // Leaves out the buttons that WrapToolBar passes over, so the numbers of the arrays
            // match its walk.
            if (IsChevronAt(i) || IsSkippedByLayout(i))
                continue;
            CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
            arrWidths.push_back(MeasureForLayout(layoutDC.DC(), pButton, true).cx);
            arrSeparators.push_back(pButton->IsSeparator() ? 1 : 0);
        }
    }
    // Repeats the row rule of WrapToolBar on stored widths and leaves the buttons unchanged. The
    // two must stay alike: if one changes alone, the width found here would wrap into a different
    // number of rows.
    const auto countRows = [&arrWidths, &arrSeparators](int nAvail) {
        int nRows = 1;
        int x = 0;
        for (size_t k = 0; k < arrWidths.size(); ++k)
        {
            const bool bSeparator = arrSeparators[k] != 0;
            const int cx = bSeparator && x == 0 ? 0 : arrWidths[k];
            if (k > 0 && x + cx > nAvail && !bSeparator)
            {
                ++nRows;
                x = 0;
            }
            x += cx;
        }
        return nRows;
    };
    const int nTargetRows = countRows(nLength);
    int nLow = nHalf;
    int nHigh = nLength;
    // During the search nLow gives a different row count from the target and nHigh gives the
    // target, until they are adjacent. For three buttons of 40, a length of 100 and a start at 11,
    // the target is 2 rows and the result is 80.
    if (nHigh > nLow && countRows(nLow) != nTargetRows)
    {
        for (;;)
        {
            const int nMiddle = (nLow + nHigh) / 2;
            if (nMiddle == nLow)
                break;
            if (countRows(nMiddle) == nTargetRows)
                nHigh = nMiddle;
            else
                nLow = nMiddle;
        }
        WrapToolBar(nHigh);
        return;
    }
    // Here the smallest width already gives the target row count, or the requested length is not
    // above it.
    WrapToolBar(nHigh > nLow ? nLow : nLength);
}

// Picks the length to fit, lets SizeToolBar set the wrap flags, measures them with CalcSize, then
// adds borders, base size and gripper. The result is also stored for the bar's docked or floating
// state. A multi-row bar that comes out too large runs the method a second time with a smaller
// length.
CSize CExtToolControlBar::CalcLayout(DWORD dwMode, int nLength)
{
    // A nested run keeps the flag that its caller has just set.
    if ((m_nWrapState & WRAP_STATE_NESTED) == 0)
        m_nWrapState &= ~WRAP_STATE_WRAPPED;
    CSize sizeResult = GetDefaultButtonSize();
    if (m_arrButtons.empty())
        return sizeResult;
    if (m_pChevron != nullptr)
        m_pChevron->m_dwChevronFlags &= ~DWORD(0x01);
    if (GetSafeHwnd() == nullptr)
        return sizeResult;
    LayoutPassDC layoutDC(*this, GetButtonFont(false, true, nullptr));
    const bool bFloating = IsFloatingLayout();
    const bool bDynamic = (m_dwStyle & CBRS_SIZE_DYNAMIC) != 0;
    const bool bMulti = IsMultiRowLayout();
    const bool bPanel = IsPanelMode();
    const bool bHorzMode = (dwMode & LM_HORZ) != 0;

    // 2. The length to fit.
    int nFit = bHorzMode ? kNoLimit : 0;
    bool bHeight = false;
    // The modes are tried in a fixed order: the remembered width, then docking, then an explicit
    // length. A floating bar with no length uses its remembered width.
    if (bDynamic)
    {
        if ((dwMode & LM_MRUWIDTH) != 0)
            nFit = static_cast<int>(m_nMRUWidth);
        else if ((dwMode & LM_HORZDOCK) != 0)
            nFit = kNoLimit;
        else if ((dwMode & LM_VERTDOCK) != 0)
            nFit = 0;
        else if (nLength != -1)
        {
            CRect rcInside(0, 0, 0, 0);
            CalcInsideRect(rcInside, bHorzMode ? TRUE : FALSE);
            bHeight = (dwMode & LM_LENGTHY) != 0;
            // nLength is an outer length, and the empty rectangle comes back with a negative size.
            // A length of 200 and a width of -2 leave 198 for the buttons.
            nFit = nLength + (bHeight ? rcInside.Height() : rcInside.Width());
        }
        else if (bFloating)
            nFit = static_cast<int>(m_nMRUWidth);
    }
    // 3. Multi-row columns fit the dock bar's height.
    CRect rcDockLayout(0, 0, 0, 0);
    if (bMulti)
    {
        CWnd* pDockWnd = m_pDockBar != nullptr ? static_cast<CWnd*>(m_pDockBar) : GetParent();
        if (pDockWnd != nullptr && pDockWnd->GetSafeHwnd() != nullptr)
        {
            // The space is measured on the dock bar's parent where there is one, because the dock
            // bar's own size depends on the bars inside it.
            CWnd* pLayoutWnd = pDockWnd->GetParent() != nullptr ? pDockWnd->GetParent() : pDockWnd;
            pLayoutWnd->GetClientRect(&rcDockLayout);
        }
    }
    // A nested run already received its length and must not have it replaced by the full height.
    if (bMulti && !bHorzMode && !bPanel && (m_nWrapState & WRAP_STATE_NESTED) == 0)
    {
        nFit = rcDockLayout.Height();
        bHeight = true;
    }

    // 4. Wrap and measure.
    const bool bVertSize = bHeight || (!bHorzMode && !bFloating);
    // CalcSize reads the wrap flags that SizeToolBar sets, so the order of these two calls
    // matters.
    SizeToolBar(nFit, bVertSize);
    sizeResult = CalcSize();

    // 5. A multi-row bar stays inside its dock bar: a nested run with the
    //    length that fits.
    if (bDynamic && bMulti && !bPanel)
    {
        CSize sizeMargin(6, 6);
        if (m_pChevron != nullptr && m_pChevron->IsVisible())
        {
            const CSize sizeChevron = m_pChevron->GetSize();
            if (bHorzMode)
                sizeMargin.cx += sizeChevron.cx;
            else
                sizeMargin.cy += sizeChevron.cy;
        }
        int nNewFit = nFit;
        // The limit is the dock area minus the margin, and at least 1. With a width of 500, a
        // margin of 6 and a visible chevron of 12, the bar may take 482.
        if (bHorzMode && sizeResult.cx + sizeMargin.cx > rcDockLayout.Width())
            nNewFit = std::max(1, static_cast<int>(rcDockLayout.Width() - sizeMargin.cx));
        else if (!bHorzMode && sizeResult.cy + sizeMargin.cy > rcDockLayout.Height())
            nNewFit = std::max(1, static_cast<int>(rcDockLayout.Height() - sizeMargin.cy));
        // The nested flag stops the recursion after one level, even if the nested result is still
        // too large.
        if (nNewFit != nFit && (m_nWrapState & WRAP_STATE_NESTED) == 0)
        {
            m_nWrapState |= WRAP_STATE_WRAPPED | WRAP_STATE_NESTED;
            // The modes that take precedence over an explicit length are removed, otherwise the
            // nested run would ignore the new one. For a vertical bar, LM_LENGTHY marks the length
            // as a height.
            const DWORD dwNestedMode =
                (dwMode & ~DWORD(LM_MRUWIDTH | LM_HORZDOCK | LM_VERTDOCK | LM_LENGTHY)) | (bHorzMode ? 0 : LM_LENGTHY);
            CRect rcInside(0, 0, 0, 0);
            CalcInsideRect(rcInside, bHorzMode ? TRUE : FALSE);
            // Subtracting the negative inside size adds the borders, which the nested run takes
            // off again. To fit 300 with borders of 2, it receives 302.
            const CSize sizeNested =
                CalcLayout(dwNestedMode, nNewFit - (bHorzMode ? rcInside.Width() : rcInside.Height()));
            if (nFit != kNoLimit)
                RecalcButtonsLayout();
            m_nWrapState &= ~WRAP_STATE_NESTED;
            // The nested run has already added the borders and stored the size, so the steps below
            // must not be applied again.
            return sizeNested;
        }
        if (nFit != kNoLimit)
            RecalcButtonsLayout();
    }

    // 6. Without hidden buttons the chevron takes part in the size (CalcSize
    //    already counts it the same way, so the size stands).
    if (m_pChevron != nullptr && m_pChevron->m_arrHiddenButtons.empty())
        m_pChevron->m_dwChevronFlags |= 0x01;
    // 7. A committed horizontal size is the next most recently used width.
    if ((dwMode & (LM_COMMIT | LM_HORZ)) == (LM_COMMIT | LM_HORZ) && (bFloating || bDynamic))
        m_nMRUWidth = static_cast<UINT>(sizeResult.cx);

    // 8. Borders, the framework's fixed size, a floating bar's gripper.
    CRect rcInside(0, 0, 0, 0);
    CalcInsideRect(rcInside, bHorzMode ? TRUE : FALSE);
    // The inside size is negative, so this enlarges the result: a width of -2 adds 2.
    sizeResult.cx -= rcInside.Width();
    sizeResult.cy -= rcInside.Height();
    const CSize sizeFixed = CControlBar::CalcFixedLayout((dwMode & LM_STRETCH) != 0, bHorzMode);
    sizeResult.cx = std::max(sizeResult.cx, sizeFixed.cx);
    sizeResult.cy = std::max(sizeResult.cy, sizeFixed.cy);
    // The smaller side of the caption rectangle is the gripper's thickness, whichever way it was
    // laid out.
    if (bFloating && IsBarWithGripper() && !GetCaptionRect().IsRectEmpty())
        sizeResult.cy += std::min(GetCaptionRect().Width(), GetCaptionRect().Height());

    // 9. The remembered size of the bar's state.
    if (bFloating)
    {
        // A floating bar is at least two default buttons wide, even with a single small button.
        sizeResult.cx = std::max(sizeResult.cx, 2 * GetDefaultButtonSize().cx);
        m_sizeFloated = sizeResult;
    }
    else if ((m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0)
        m_sizeDockedH = sizeResult;
    else
        m_sizeDockedV = sizeResult;
    // A bar hosted without a dock site (a floating bar always has one).
    if (m_pDockSite == nullptr && !bFloating)
    {
        // Added after the size was stored, so the remembered docked size does not contain these 4
        // pixels.
        if ((m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0)
            sizeResult.cy += 4;
        else
            sizeResult.cx += 4;
    }
    return sizeResult;
}

// Expresses the fixed layout as a docked mode: a horizontal bar gets no length limit and a
// vertical one gets 0, which leads to the plain docked sizes of CalcLayout.
CSize CExtToolControlBar::CalcFixedLayout(BOOL bStretch, BOOL bHorz)
{
    DWORD dwMode = bStretch ? LM_STRETCH : 0;
    dwMode |= bHorz ? (LM_HORZ | LM_HORZDOCK) : LM_VERTDOCK;
    return CalcLayout(dwMode);
}

CSize CExtToolControlBar::CalcDynamicLayout(int nLength, DWORD nMode)
{
    return CalcLayout(nMode, nLength);
}

// The least a docked bar needs along its length: the chevron, its smallest button and the parts
// outside the client area. Panel bars return the base class's fixed size instead.
CSize CExtToolControlBar::CalcMinimalSize()
{
    if (IsPanelMode())
        return CControlBar::CalcFixedLayout(FALSE, (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0);
    const bool bHorz = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0;
    CSize sizeChevron(0, 0);
    int nSmallest = kNoLimit;
    if (GetSafeHwnd() != nullptr)
    {
        LayoutPassDC layoutDC(*this, GetButtonFont(!bHorz, true, nullptr));
        CDC& dc = layoutDC.DC();
        if (m_pChevron != nullptr)
            sizeChevron = MeasureForLayout(dc, m_pChevron, bHorz);
        // Stops at the chevron, which was measured above. Separators are left out, as one of them
        // alone would be no useful content.
        for (int i = 0; i < GetButtonsCount() && !IsChevronAt(i); ++i)
        {
            CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
            if (IsSkippedByLayout(i) || pButton->IsSeparator())
                continue;
            const CSize size = MeasureForLayout(dc, pButton, bHorz);
            nSmallest = std::min(nSmallest, static_cast<int>(bHorz ? size.cx : size.cy));
        }
    }
    // Without any measurable button the minimum consists of the chevron and the window's borders.
    if (nSmallest == kNoLimit)
        nSmallest = 0;
    CRect rcWindow;
    CRect rcClient;
    if (GetSafeHwnd() != nullptr)
    {
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
    }
    // With a chevron of 12, a smallest button of 23 and 4 pixels between window and client width,
    // the minimum is 39. The size across the bar is the chevron's own.
    if (bHorz)
        return CSize(sizeChevron.cx + nSmallest + rcWindow.Width() - rcClient.Width(), sizeChevron.cy);
    return CSize(sizeChevron.cx, sizeChevron.cy + nSmallest + rcWindow.Height() - rcClient.Height());
}

// Finds the rows from the final button rectangles and the wrap flags. Each row is painted,
// collected or both, depending on which argument is given. False means that the theme does not
// separate rows and nothing was done.
bool CExtToolControlBar::PaintRowSeparators(CDC* pDC, std::vector<CRect>* pRows)
{
    CExtPaintManager* pPM = LayoutPaintManager();
    if (!pPM->IsToolBarRowSeparated(this))
        return false;
    const bool bHorz = (m_dwStyle & (CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM)) != 0 || IsFloatingLayout();
    const int nMode = WrapMode();
    CRect rcClient;
    GetClientRect(&rcClient);
    int nTop = kNoLimit;
    int nBottom = -kNoLimit;
    int nRowStartTop = rcClient.top;
    const auto emitRow = [&]() {
        // A row with separators only has no measured height and is passed over; the next row then
        // starts from the same line.
        if (nTop > nBottom)
            return;
        // The top is kept below the previous row, so two row rectangles do not overlap. After a
        // row ending at 24 the next one starts at 25 or lower.
        const CRect rcRow(rcClient.left, std::max(nTop, nRowStartTop), rcClient.right, nBottom);
        if (pRows != nullptr)
            pRows->push_back(rcRow);
        if (pDC != nullptr)
            pPM->PaintToolBarRowSeparator(*pDC, rcRow, this);
        nRowStartTop = nBottom + 1;
        nTop = kNoLimit;
        nBottom = -kNoLimit;
    };
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = m_arrButtons[static_cast<size_t>(i)];
        if (!pButton->IsVisible() || IsSkippedByLayout(i))
            continue;
        // Separators are stretched to their row and so do not count for its height. They may still
        // carry the wrap flag, which is why the test below also covers them.
        if (!pButton->IsSeparator())
        {
            const CRect rc = pButton->GetRect();
            nTop = std::min(nTop, static_cast<int>(rc.top));
            nBottom = std::max(nBottom, static_cast<int>(rc.bottom));
        }
        if (bHorz && pButton->IsWrap(nMode))
            emitRow();
    }
    // The last row usually has no wrap flag, and a docked vertical bar does not split at all, so
    // what is left is emitted here.
    emitRow();
    return true;
}
