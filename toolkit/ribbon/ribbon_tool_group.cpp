// CExtRibbonButtonToolGroup: the row layout of small buttons and the row
// alignment after it.
#include "toolkit/ribbon/ribbon_button_group.h"

#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"

#include <algorithm>
#include <cmath>

// Lays out a ribbon group whose small buttons run from left to right in rows, then aligns those
// rows. LayoutGroup uses the same arithmetic to measure and to place; with bPlace set it also
// stores the rectangles and marks row ends with wrap flag 2. OnAfterLayout reads those rectangles
// and flags, so it has to follow a placing pass. It takes the alignment from QueryRowAlignment and
// moves the children within the content rectangle. Launcher buttons stay out of the rows in both
// steps and add to the caption width instead.
IMPLEMENT_DYNCREATE(CExtRibbonButtonToolGroup, CExtRibbonButtonGroup)

CExtRibbonButtonToolGroup::CExtRibbonButtonToolGroup(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButtonGroup(pBar, nCmdID, dwStyle)
{}

// The break is looked up at the node's current level, so one button can end a row at one level and
// not at another. A button without a ribbon node does not break the row.
bool CExtRibbonButtonToolGroup::EndsRow(CExtBarButton* pChild)
{
    const CExtRibbonNode* pNode = dynamic_cast<CExtRibbonNode*>(pChild->QueryRibbonNode());
    return pNode != nullptr && pNode->HasRowBreakAtLevel(pNode->GetLevel());
}

void CExtRibbonButtonToolGroup::QueryRowAlignment(CDC&, bool& bCentreRows, bool& bSpreadRows, bool& bCentreInRow)
{
    // Cleared first because a group without a page leaves them untouched; the rows then stay where
    // LayoutGroup put them.
    bCentreRows = bSpreadRows = bCentreInRow = false;
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->GetButtonLayoutFlagsEx(this, bCentreRows, bSpreadRows, bCentreInRow);
}

// The returned size includes the gaps on both sides, while the group rectangle starts after the
// left gap and covers neither. A hidden group takes no space at all.
CSize CExtRibbonButtonToolGroup::LayoutGroup(CDC& dc, CPoint ptOrigin, bool bPlace)
{
    if (!IsShown(this))
        return CSize(0, 0);
    const int g1 = GetGroupGap(true);
    const int g2 = GetGroupGap(false);
    CRect M = GetButtonMargins();
    CExtRibbonPage* pPage = GetRibbonPage();
    // A caption above the buttons enters through the top margin, which moves the first row down
    // and is counted in the height at the end.
    if (pPage == nullptr || pPage->IsGroupCaptionOnTop(this))
        M.top += pPage != nullptr ? pPage->GetGroupCaptionHeight(this) : 0;
    if (IsCollapsed())
    {
        const CSize size = MeasureCollapsed(dc);
        if (bPlace)
            SetGroupRect(CRect(ptOrigin.x + g1, ptOrigin.y, ptOrigin.x + g1 + size.cx, ptOrigin.y + size.cy));
        return CSize(size.cx + g1 + g2, size.cy);
    }
    const int nRowLeft = ptOrigin.x + M.left;
    int x = ptOrigin.x + M.left + g1;
    int y = ptOrigin.y + M.top;
    int nTotalHeight = 0;
    int nRowWidth = 0;
    int nRowHeight = 0;
    int nWidestRow = 0;
    int nLauncherWidth = 0;
    bool bRowEnded = false;
    m_nCaptionState &= ~CAPTION_CLIPPED;
    CExtBarButton* pLastPlaced = nullptr;
    for (int i = 0; i < ChildCount(); ++i)
    {
        CExtBarButton* pChild = ChildGet(i);
        if (bPlace)
            pChild->SetWrap(2, false);
        if (IsLauncher(pChild))
        {
            nLauncherWidth += SetLauncherAside(pChild, dc, bPlace);
            continue;
        }
        if (!IsShown(pChild))
            continue;
        const CRect m = ChildMargins(pChild);
        if (pChild->IsSeparator())
        {
            const int s = ChildSeparatorThickness(pChild, false);
            // A separator closes the open row. After a button that has already broken the row,
            // nRowHeight is 0 and nothing is counted twice.
            y += nRowHeight;
            nTotalHeight += nRowHeight;
            nRowHeight = nRowWidth = 0;
            x = nRowLeft;
            bRowEnded = true;
            if (bPlace)
            {
                pChild->SetWrap(2, true);
                // OnAfterLayout handles a row when it meets the wrap mark and starts afresh at a
                // separator, so without this mark the row before the separator would be skipped.
                if (pLastPlaced != nullptr)
                    pLastPlaced->SetWrap(2, true);
                pChild->SetRect(
                    CRect(x + m.left - g1, y + m.top, x + m.left + kSeparatorLayoutLength - g1, y + m.top + s));
                pLastPlaced = pChild;
            }
            y += m.top + m.bottom + s;
            nTotalHeight += m.top + m.bottom + s;
            continue;
        }
        const CSize size = ChildLayoutSize(pChild, dc);
        const bool bBreak = EndsRow(pChild);
        nRowWidth += m.left + m.right + size.cx;
        nWidestRow = std::max(nWidestRow, nRowWidth);
        nRowHeight = std::max<int>(nRowHeight, m.top + m.bottom + size.cy);
        if (bPlace)
        {
            pChild->SetRect(CRect(x + m.left, y + m.top, x + m.left + size.cx, y + m.top + size.cy));
            pChild->SetWrap(2, bBreak);
            pLastPlaced = pChild;
        }
        if (bBreak)
        {
            y += nRowHeight;
            nTotalHeight += nRowHeight;
            nRowHeight = nRowWidth = 0;
            x = nRowLeft;
            bRowEnded = true;
        }
        else
        {
            x += m.left + m.right + size.cx;
            bRowEnded = false;
        }
    }
    // The last child closes its row even without a break of its own; otherwise an aligned final
    // row would not be processed in OnAfterLayout.
    if (bPlace && pLastPlaced != nullptr)
        pLastPlaced->SetWrap(2, true);
    // The height of a row is added when the row ends, so a row still open here is missing. With
    // two rows of 22 and no break after the second, the sum goes from 22 to 44.
    if (!bRowEnded)
        nTotalHeight += nRowHeight;
    nTotalHeight -= 1;
    const int nCaptionWidth = nLauncherWidth + MeasureCaptionTextWidth(dc);
    const int C = FitCaption(nCaptionWidth, nWidestRow, bPlace);
    int W = C + M.left + M.right;
    // The minimum width holds for a group that stands on its own, not for one nested in a parent
    // button.
    if (m_pParentButton == nullptr)
        W = std::max(W, kMinGroupWidth);
    const int nHeight = nTotalHeight + M.top + M.bottom;
    if (bPlace)
        SetGroupRect(CRect(ptOrigin.x + g1, ptOrigin.y, ptOrigin.x + g1 + W, ptOrigin.y + nHeight));
    return CSize(W + g1 + g2, nHeight);
}

void CExtRibbonButtonToolGroup::OnAfterLayout(CDC& dc)
{
    bool bCentreRows = false;
    bool bSpreadRows = false;
    bool bCentreInRow = false;
    QueryRowAlignment(dc, bCentreRows, bSpreadRows, bCentreInRow);
    const bool bAlign = bCentreRows || bSpreadRows || bCentreInRow;
    const CRect rcContent = GetContentRect();
    int nGap = 0;
    int nRunningTop = rcContent.top;
    bool bAllTextFields = true;
    if (bSpreadRows)
    {
        int nSum = 0;
        int nRows = 0;
        int nRowMax = 0;
        for (int i = 0; i < ChildCount(); ++i)
        {
            CExtBarButton* pChild = ChildGet(i);
            if (!IsShown(pChild) || IsLauncher(pChild))
                continue;
            const CRect rc = pChild->GetRect();
            if (pChild->IsSeparator())
            {
                nSum += rc.Height();
                ++nRows;
                continue;
            }
            if (!IsKindOfClassNamed(pChild, ext_class_name::kBarTextFieldButton))
                bAllTextFields = false;
            nRowMax = std::max<int>(nRowMax, rc.Height());
            if (pChild->IsWrap(2))
            {
                nSum += nRowMax;
                ++nRows;
                nRowMax = 0;
            }
        }
        // The free height is shared by the spaces above, between and below the rows. A content
        // height of 66 with two rows of 22 leaves 22 for three spaces, so nGap is 7. If the rows
        // are too tall nGap is zero or negative, and the first row starts at the content top.
        nGap = static_cast<int>(std::lround(static_cast<double>(rcContent.Height() - nSum) / (nRows + 1)));
        nRunningTop = nGap > 0 ? rcContent.top + nGap : rcContent.top;
    }
    else
    {
        for (int i = 0; i < ChildCount(); ++i)
        {
            CExtBarButton* pChild = ChildGet(i);
            if (!IsShown(pChild) || IsLauncher(pChild) || pChild->IsSeparator())
                continue;
            if (!IsKindOfClassNamed(pChild, ext_class_name::kBarTextFieldButton))
                bAllTextFields = false;
        }
    }
    int nExtraSpacing = 0;
    // Both values take effect when rows are spread, since nRunningTop and nExtraSpacing are not
    // read otherwise. Groups made up of text fields and nested groups get neither.
    if (!bAllTextFields && m_pParentButton == nullptr)
    {
        CExtPaintManager* pPM = g_PaintManager.GetPM();
        nRunningTop += pPM->GetRibbonToolGroupTopOffset(this);
        nExtraSpacing = pPM->GetRibbonToolGroupRowGap(this);
    }
    int nStart = 0;
    int nRowWidth = 0;
    int nTallest = 0;
    for (int i = 0; i < ChildCount(); ++i)
    {
        CExtBarButton* pChild = ChildGet(i);
        if (!IsShown(pChild) || IsLauncher(pChild))
        {
            // Skipped children at the head of a row move its start along; those in the middle are
            // passed over again in the inner loop.
            if (bAlign && nStart == i)
                nStart = i + 1;
            continue;
        }
        if (pChild->IsSeparator())
        {
            const CRect rc = pChild->GetRect();
            CRect rcNew = rc;
            if (bSpreadRows)
            {
                rcNew.OffsetRect(0, nRunningTop - rc.top);
                nRunningTop += rc.Height() + nGap;
            }
            rcNew.left = rcContent.left;
            rcNew.right = rcContent.right;
            if (rcNew != rc)
                pChild->SetRect(rcNew);
            if (bAlign)
            {
                nStart = i + 1;
                nRowWidth = nTallest = 0;
            }
            continue;
        }
        // With no alignment the rectangles are final, so each child can finish its own layout at
        // once.
        if (!bAlign)
        {
            ChildAfterLayout(pChild, dc);
            continue;
        }
        const CRect rcChild = pChild->GetRect();
        const CRect m = ChildMargins(pChild);
        if (bCentreRows)
            nRowWidth += rcChild.Width() + m.left + m.right;
        if (bCentreInRow || bSpreadRows)
            nTallest = std::max<int>(nTallest, rcChild.Height());
        if (!pChild->IsWrap(2))
            continue;
        // The shift is relative to the placed position: a row 60 wide in a content width of 100
        // moves 20 to the right.
        const int nOffset = bCentreRows ? (rcContent.Width() - nRowWidth) / 2 : 0;
        for (int j = nStart; j <= i; ++j)
        {
            CExtBarButton* pMember = ChildGet(j);
            if (!IsShown(pMember) || IsLauncher(pMember))
                continue;
            const CRect rc = pMember->GetRect();
            CRect rcNew = rc;
            rcNew.OffsetRect(nOffset, 0);
            if (bCentreInRow)
                rcNew.OffsetRect(0, (nTallest - rc.Height()) / 2);
            // Measured from the old top, so it adds to the centring above. With a tallest child of
            // 24, a child of 16 and a running top of 10, the child ends at 14.
            if (bSpreadRows)
                rcNew.OffsetRect(0, nRunningTop - rc.top);
            if (rcNew != rc)
                pMember->SetRect(rcNew);
            ChildAfterLayout(pMember, dc);
        }
        if (bSpreadRows)
            nRunningTop += nGap + nExtraSpacing + nTallest;
        nStart = i + 1;
        nRowWidth = nTallest = 0;
    }
    LayoutCaption(dc);
}
