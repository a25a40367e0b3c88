// The ribbon of the first Office 2007 release: its metrics (no gaps around
// groups and between tool-group rows, wider paddings of buttons in top-level
// groups, the base measuring), collapsed groups with a 32 x 32 icon, group
// captions only where there is room for them, the page body whose caption
// band runs on to the right of the last group, the tab row's band behind the
// file button, tabs one pixel lower, and a file button that the bar places
// and this theme paints as a text button on the MDI button skin. In high
// contrast each answers as the skin engine does (which falls back to the
// base look).
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/theme_class_names.h"
#include "toolkit/theme/paint/ribbon/ribbon_paint_support.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

using namespace ribbon_paint;

namespace {

// The line the first release draws across the top of the tab row.
constexpr COLORREF kR1TabRowLine = RGB(216, 215, 214);

// The bar's file button (a CExtRibbonButtonFile among its top-level
// buttons), nullptr for none.
CObject* R1FileButtonOf(CExtRibbonBarThemeServices* pBar)
{
    if (pBar == nullptr)
        return nullptr;
    for (int i = 0; i < pBar->GetTopButtonCount(); ++i)
    {
        CObject* pButton = pBar->GetTopButtonAt(i);
        if (IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonFile))
            return pButton;
    }
    return nullptr;
}

// The rectangle of the page's last group that is shown and laid out (empty
// for none).
CRect R1LastVisibleGroupRect(CObject* pRibbonPage)
{
    CExtRibbonPageThemeServices* pPage = RibbonPage(pRibbonPage);
    if (pPage == nullptr)
        return CRect();
    for (int i = pPage->GetGroupCount() - 1; i >= 0; --i)
    {
        CExtBarButtonThemeServices* pGroup = BarButton(pPage->GetGroupAt(i));
        if (pGroup == nullptr || !pGroup->IsButtonShown())
            continue;
        CRect rc;
        pGroup->GetRect(rc);
        if (!rc.IsRectEmpty())
            return rc;
    }
    return CRect();
}

} // namespace

int CExtPaintManagerOffice2007_R1::GetRibbonToolGroupRowGap(CObject* pToolGroup, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2007_Impl::GetRibbonToolGroupRowGap(pToolGroup, lParam);
    return 0;
}

int CExtPaintManagerOffice2007_R1::GetRibbonGroupOuterGap(CObject* pGroup, bool bBefore, LPARAM lParam)
{
    if (IsHighContrast())
        return CExtPaintManagerOffice2007_Impl::GetRibbonGroupOuterGap(pGroup, bBefore, lParam);
    return 0;
}

void CExtPaintManagerOffice2007_R1::GetRibbonButtonLayoutPadding(RECT& rcPadding, CObject* pButton, LPARAM lParam)
{
    CExtPaintManagerOffice2007_Impl::GetRibbonButtonLayoutPadding(rcPadding, pButton, lParam);
    if (IsHighContrast())
        return;
    // Outside high contrast a top-level group keeps 4 pixels left and right,
    // and a ribbon or colour button directly in a top-level group 3.
    CExtBarButtonThemeServices* pServices = BarButton(pButton);
    if (pServices == nullptr || pServices->IsSeparator())
        return;
    CObject* pParent = pServices->GetParentButton();
    if (IsKindOfClassNamed(pButton, ext_class_name::kRibbonButtonGroup))
    {
        if (pParent == nullptr)
            ::SetRect(&rcPadding, 4, 2, 4, 2);
        return;
    }
    if (!IsKindOfClassNamed(pButton, ext_class_name::kRibbonButton) &&
        !IsKindOfClassNamed(pButton, ext_class_name::kBarColorButton))
        return;
    if (pParent != nullptr && !IsKindOfClassNamed(pParent, ext_class_name::kRibbonButtonToolGroup) &&
        ParentButton(pParent) == nullptr)
        ::SetRect(&rcPadding, 3, 0, 3, 0);
}

void CExtPaintManagerOffice2007_R1::MeasureRibbonButton(SIZE& size, CDC& dc, CObject* pButton, int nLayoutKind,
                                                        LPARAM lParam)
{
    // The base measuring: padding scaled, the kinds 0 and 1 floor of 22.
    CExtPaintManager::MeasureRibbonButton(size, dc, pButton, nLayoutKind, lParam);
}

CExtCmdIcon* CExtPaintManagerOffice2007_R1::GetRibbonCollapsedGroupIcon(CObject* pGroup, LPARAM lParam)
{
    CExtCmdIcon* pIcon = CExtPaintManager::GetRibbonCollapsedGroupIcon(pGroup, lParam);
    if (pIcon == nullptr || pIcon->IsEmpty())
        return pIcon;
    const CSize sizeWanted(32, 32);
    if (pIcon->GetSize() != sizeWanted)
    {
        const CExtCmdIcon iconSource(*pIcon);
        pIcon->AssignResized(iconSource, sizeWanted);
    }
    return pIcon;
}

void CExtPaintManagerOffice2007_R1::PaintRibbonPageBackground(CDC& dc, const RECT& rc, CObject* pRibbonPage,
                                                              LPARAM lParam)
{
    CExtPaintManagerOffice2007_Impl::PaintRibbonPageBackground(dc, rc, pRibbonPage, lParam);
    if (IsHighContrast() || m_bmpRibbonGroup.IsEmpty() || ::IsRectEmpty(&rc) || !dc.RectVisible(&rc))
        return;
    const int nBandHeight = GetRibbonGroupCaptionHeight(nullptr, lParam);
    const CExtBitmap& bmpCaption = m_arrBmpRibbonGroupCaption[0];
    const CRect rcGroup = R1LastVisibleGroupRect(pRibbonPage);
    if (nBandHeight == 0 || bmpCaption.IsEmpty() || rcGroup.IsRectEmpty() || rcGroup.right >= rc.right)
        return;
    // The groups' caption band (and the body below or above it) carried on
    // from the last group to the page's right, as a group paints them.
    const CRect rcStrip(rcGroup.right + 1, rcGroup.top, rc.right, rcGroup.bottom + 1);
    DrawGroupCaptionSkin(dc, bmpCaption, rcStrip, nBandHeight, m_arrRibbonGroupMetric[1],
                         IsRibbonGroupCaptionAtTop(nullptr, lParam), m_rcRibbonGroupCaptionPadding);
}

void CExtPaintManagerOffice2007_R1::GetRibbonPopupPageMargins(RECT& rcMargins, CObject*, LPARAM)
{
    ::SetRect(&rcMargins, 1, 1, 1, 1);
}

bool CExtPaintManagerOffice2007_R1::AreRibbonGroupCaptionsAlwaysShown(CObject*, LPARAM)
{
    return false;
}

void CExtPaintManagerOffice2007_R1::PaintRibbonTabButton(CDC& dc, const RECT& rcStrip, bool bSelected,
                                                         const RECT& rcItem, HFONT hFont, LPCTSTR lpszText,
                                                         CExtCmdIcon* pIcon, CObject* pTabButton, int nIndex,
                                                         COLORREF clrText, COLORREF clrBk, COLORREF clrLight,
                                                         COLORREF clrDark, COLORREF clrSeparator)
{
    CRect rc(rcItem);
    rc.top += 1;
    CExtPaintManagerOffice2007_Impl::PaintRibbonTabButton(dc, rcStrip, bSelected, rc, hFont, lpszText, pIcon,
                                                          pTabButton, nIndex, clrText, clrBk, clrLight, clrDark,
                                                          clrSeparator);
}

void CExtPaintManagerOffice2007_R1::PaintRibbonTabRowBackground(CDC& dc, const RECT& rcClient, const RECT& rcTabRow,
                                                                const RECT&, CObject* pRibbonBar, LPARAM)
{
    CExtRibbonBarThemeServices* pBar = RibbonBar(pRibbonBar);
    if (IsHighContrast() || pBar == nullptr || !IsKindOfClassNamed(pRibbonBar, ext_class_name::kRibbonBar))
        return;
    const CRect rcLine(rcClient.left, rcTabRow.top, rcClient.right, rcTabRow.top + 1);
    if (!rcLine.IsRectEmpty() && dc.RectVisible(&rcLine))
        dc.FillSolidRect(&rcLine, kR1TabRowLine);
    CExtBarButtonThemeServices* pFile = BarButton(R1FileButtonOf(pBar));
    if (m_bmpRibbonTabRowR1.IsEmpty() || pFile == nullptr)
        return;
    CRect rcFile;
    pFile->GetRect(rcFile);
    const CRect rcDst(rcClient.left, rcTabRow.top, rcFile.right + 6, rcTabRow.bottom);
    DrawSkinCell(dc, m_bmpRibbonTabRowR1, rcDst, CRect(CPoint(0, 0), m_bmpRibbonTabRowR1.GetSize()), CRect(0, 0, 10, 0),
                 true);
}

int CExtPaintManagerOffice2007_R1::GetRibbonTabRowHeight(CObject* pRibbonBar, LPARAM lParam)
{
    return CExtPaintManager::GetRibbonTabRowHeight(pRibbonBar, lParam);
}

bool CExtPaintManagerOffice2007_R1::LayoutRibbonFileButton(CDC&, CObject*, CObject*, LPARAM)
{
    // The bar places the first release's file button itself.
    return false;
}

bool CExtPaintManagerOffice2007_R1::PaintRibbonFileButton(CDC& dc, CObject* pFileButton, LPARAM lParam)
{
    CExtBarButtonThemeServices* pButton = BarButton(pFileButton);
    CObject* pBarObject = OwnerBar(pFileButton);
    if (pButton == nullptr || RibbonBar(pBarObject) == nullptr)
        return false;
    CRect rcButton;
    pButton->GetRect(rcButton);
    // The background only while the button is tracked, hovered or pressed:
    // a cell of the MDI button skin (0 tracked or hot, 1 pressed), over the
    // button two pixels further left and one pixel taller.
    int nCell = -1;
    if (IsTrackedButton(pFileButton))
        nCell = 0;
    else if (IsButtonEnabled(pFileButton) && IsButtonPressed(pFileButton))
        nCell = 1;
    else if (IsButtonEnabled(pFileButton) && IsButtonHovered(pFileButton))
        nCell = 0;
    if (nCell >= 0 && !m_bmpMdiButtonR1.IsEmpty())
    {
        CRect rcBack(rcButton);
        rcBack.OffsetRect(-2, 0);
        rcBack.bottom += 1;
        DrawSkinCell(dc, m_bmpMdiButtonR1, rcBack, SkinCell(m_bmpMdiButtonR1, nCell, 22), CRect(3, 3, 3, 3), true);
    }
    const CString strText = pButton->GetButtonText();
    if (strText.IsEmpty())
        return true;
    CExtRibbonPageThemeServices* pPage = RibbonPage(pBarObject);
    CFont* pFont = pPage != nullptr ? pPage->GetRibbonFont() : nullptr;
    DcTextState state(dc);
    dc.SelectObject(pFont != nullptr && pFont->GetSafeHandle() != nullptr ? pFont : &m_FontRibbonA);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(m_arrClrRibbonText[1]);
    CRect rcText(rcButton);
    rcText.bottom -= 3;
    PaintRibbonButtonText(dc, strText, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE, true, &m_bmpDropDownArrow,
                          pFileButton, lParam);
    return true;
}
