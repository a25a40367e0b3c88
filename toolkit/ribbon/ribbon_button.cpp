// CExtRibbonButton: text, icon, drop-down part, measuring and painting of a
// button on a ribbon page.
#include "toolkit/ribbon/ribbon_button.h"

#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/tool_control_bar.h"

// Maps a ribbon node's state onto a tool-bar button. RibbonGetLayout yields the size kind on which
// text, icon and drop-down area branch, so the button changes shape with its node. The theme
// supplies metrics and drawing; a ribbon page supplies margins, font and the counters by which
// QueryLayoutSize tells that a kept size is stale. TrackDropDownPopup ties an open menu to the
// state that the tool bars share.
IMPLEMENT_DYNCREATE(CExtRibbonButton, CExtBarButton)

namespace {

CExtPaintManager* RibbonButtonTheme()
{
    // Asked on each call and not kept, so a theme installed later is used from the next call on.
    return g_PaintManager.GetPM();
}

} // namespace

CExtRibbonButton::CExtRibbonButton(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtBarButton(pBar, nCmdID, dwStyle)
{}

CExtRibbonButton::~CExtRibbonButton() = default;

CExtRibbonPage* CExtRibbonButton::GetRibbonPage() const
{
    // The cast gives nullptr both without a bar and on a bar of another kind, so callers need just
    // one test.
    return dynamic_cast<CExtRibbonPage*>(GetBar());
}

CExtRibbonNode* CExtRibbonButton::GetRibbonNodeOfButton() const
{
    return dynamic_cast<CExtRibbonNode*>(QueryRibbonNode());
}

bool CExtRibbonButton::IsShownOnBar() const
{
    return IsVisible() && (GetStyle() & STYLE_HIDDEN) == 0;
}

int CExtRibbonButton::RibbonGetLayout()
{
    CExtRibbonNode* pNode = GetRibbonNodeOfButton();
    if (pNode == nullptr)
        return 2;
    const CExtCustomizeCmdTreeNode* pParent = pNode->ParentCmdNode();
    // The parent is tested before the node's own size: a node of size 2 in one of these
    // collections still gives 0.
    if (pParent != nullptr && (pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection)) ||
                               pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection))))
        return 0;
    return pNode->GetSize(0);
}

CString CExtRibbonButton::GetButtonText()
{
    if (GetRibbonSize() == 0)
        return CString();
    return GetNodeText();
}

CString CExtRibbonButton::GetNodeText()
{
    if (IsSeparator())
        return CString();
    if (const CExtCustomizeCmdTreeNode* pNode = GetCmdNode())
        return pNode->GetTextInToolbar(FindCmdItem(true), true);
    // The qualified call is needed: a virtual GetButtonText() would come back here through the
    // override and recurse.
    return CExtBarButton::GetButtonText();
}

CRect CExtRibbonButton::GetDropDownRect() const
{
    auto* pThis = const_cast<CExtRibbonButton*>(this);
    if (pThis->GetRibbonSize() != 2)
        return CExtBarButton::GetDropDownRect();
    CRect rc(0, 0, 0, 0);
    RibbonButtonTheme()->GetRibbonLargeButtonDropDownRect(rc, pThis);
    return rc;
}

CRect CExtRibbonButton::GetMainRect() const
{
    CRect rc = GetRect();
    if (!IsSeparatedDropDown())
        return rc;
    const CRect rcDropDown = GetDropDownRect();
    // A large button is split horizontally, the others vertically. With a drop-down part starting
    // at y = 40, a large button of (0, 0, 42, 66) keeps (0, 0, 42, 40); a small one whose part
    // starts at x = 48 ends at 48.
    if (const_cast<CExtRibbonButton*>(this)->GetRibbonSize() == 2)
        rc.bottom = rcDropDown.top;
    else
        rc.right = rcDropDown.left;
    return rc;
}

bool CExtRibbonButton::HasDropDown()
{
    CExtRibbonNode* pNode = GetRibbonNodeOfButton();
    return pNode != nullptr && pNode->GetNodeCount() > 0;
}

CSize CExtRibbonButton::MeasureButton(CDC& dc, int, int, bool)
{
    return QueryThemeSize(dc, -1);
}

CExtCmdIcon* CExtRibbonButton::GetIconPtr()
{
    CExtRibbonNode* pNode = GetRibbonNodeOfButton();
    // The signed cast tests the top bit of the flags; a node with that bit set leaves the icon to
    // the bar button.
    if (pNode == nullptr || static_cast<LONG>(pNode->GetFlags()) < 0)
        return CExtBarButton::GetIconPtr();
    const bool bLarge = GetRibbonSize() == 2;
    // A reference into the node, not a copy: what AssignResized writes below stays there, and the
    // next call returns it at once.
    CExtCmdIcon& icon = bLarge ? pNode->GetLargeIcon() : pNode->GetSmallIcon();
    const CExtCmdIcon& other = bLarge ? pNode->GetSmallIcon() : pNode->GetLargeIcon();
    if (!icon.IsEmpty())
        return &icon;
    if (!other.IsEmpty())
    {
        CSize size(0, 0);
        // Only kinds 2 and 0 are asked for, so a button of size 1 gets the small icon's size.
        RibbonButtonTheme()->GetRibbonButtonIconSize(size, this, bLarge ? 2 : 0);
        icon.AssignResized(other, size);
        if (!icon.IsEmpty())
            return &icon;
    }
    return CExtBarButton::GetIconPtr();
}

void CExtRibbonButton::PaintButton(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildFlag)
{
    if (!IsVisibleForPaint(dc) || GetRect().IsRectEmpty())
        return;
    if (!IsShownOnBar() || GetCtrl() != nullptr)
        return;
    if (IsSeparator())
    {
        RibbonButtonTheme()->PaintRibbonSeparator(dc, GetRect(), this);
        return;
    }
    // A parent draws nothing of its own, so without bPaintChildren nothing appears at all.
    if (ChildCount() > 0)
    {
        if (!bPaintChildren)
            return;
        for (int i = 0; i < ChildCount(); ++i)
        {
            CExtBarButton* pChild = ChildGet(i);
            if (pChild->IsVisible() && (pChild->GetStyle() & STYLE_HIDDEN) == 0)
                pChild->PaintButton(dc, false, true, true);
        }
        return;
    }
    CExtBarButton::PaintButton(dc, bPaintParents, bPaintChildren, bChildFlag);
}

CRect CExtRibbonButton::GetButtonMargins()
{
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage != nullptr)
        return pPage->GetRibbonButtonMargins(this);
    CRect rc(0, 0, 0, 0);
    RibbonButtonTheme()->GetRibbonButtonLayoutPadding(rc, this);
    return rc;
}

int CExtRibbonButton::GetSeparatorThickness(bool)
{
    CExtRibbonPage* pPage = GetRibbonPage();
    return pPage != nullptr ? pPage->GetSeparatorWidth() : CExtRibbonPage::kSeparatorWidth;
}

void CExtRibbonButton::OnAfterLayout(CDC&) {}

bool CExtRibbonButton::IsNavigable()
{
    return IsShownOnBar() && !IsSeparator();
}

bool CExtRibbonButton::CanStartDrag(CPoint)
{
    return !IsSeparator();
}

CSize CExtRibbonButton::MeasureCaption(CDC& dc)
{
    const CString sText = GetButtonText();
    if (sText.IsEmpty())
        return CSize(0, 0);
    CExtRibbonPage* pPage = GetRibbonPage();
    CFont* pFont = pPage != nullptr ? pPage->GetButtonFont() : &RibbonButtonTheme()->m_FontRibbonA;
    // Without a usable font nothing is selected, the text is measured with the font already in the
    // DC, and there is nothing to restore.
    CFont* pOldFont = pFont != nullptr && pFont->GetSafeHandle() != nullptr ? dc.SelectObject(pFont) : nullptr;
    CRect rcText(0, 0, 0, 0);
    dc.DrawText(sText, &rcText, DT_CALCRECT);
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    CSize sizeArrow(0, 0);
    // The spacing is asked for kind 2 whatever the button's size, and only its width counts: text
    // of 50 x 13 with a spacing of 6 gives 56 x 13.
    RibbonButtonTheme()->GetRibbonButtonTextSpacing(sizeArrow, dc, 2, this);
    return CSize(rcText.Width() + sizeArrow.cx, rcText.Height());
}

// The exact class is compared, so a derived class with its own runtime class is measured afresh
// unless it overrides this.
bool CExtRibbonButton::IsLayoutSizeCacheable()
{
    // A derived button may measure by more than its level, text and icon.
    return GetRuntimeClass() == RUNTIME_CLASS(CExtRibbonButton);
}

CSize CExtRibbonButton::QueryLayoutSize(CDC& dc)
{
    CExtRibbonPage* pPage = GetRibbonPage();
    CExtRibbonNode* pNode = GetRibbonNodeOfButton();
    if (pPage == nullptr || pNode == nullptr || !pPage->IsMeasureCacheEnabled() || !IsLayoutSizeCacheable())
        return QueryThemeSize(dc, -1);
    const int nLevel = pNode->GetLevel();
    // The mask has 32 bits and the array 32 entries; another level would shift and index out of
    // range.
    if (nLevel < 0 || nLevel > 31)
        return QueryThemeSize(dc, -1);
    // What the theme's size depends on besides the level: the text (shown
    // by the size kinds with text), the icon and the drop-down. The text is
    // compared once per layout pass: nothing changes it while the page lays
    // out.
    const void* pTheme = RibbonButtonTheme();
    LayoutSizes& cache = m_layoutSizes;
    if (cache.nGeneration != pPage->GetMeasureGeneration() || cache.pTheme != pTheme)
    {
        cache.nGeneration = pPage->GetMeasureGeneration();
        cache.pTheme = pTheme;
        // Zero matches no numbered pass, so the check below runs and records the current one.
        cache.nTextPass = 0;
        cache.sNodeText = GetNodeText();
        cache.dwValid = 0;
    }
    const UINT nPass = pPage->GetLayoutPassSerial();
    // Pass 0 counts as no pass: the text is then compared on every call.
    if (nPass == 0 || cache.nTextPass != nPass)
    {
        const CString sNodeText = GetNodeText();
        if (cache.sNodeText != sNodeText)
        {
            cache.sNodeText = sNodeText;
            // The text is shared by all levels, so a change drops every kept size.
            cache.dwValid = 0;
        }
        cache.nTextPass = nPass;
    }
    const int nKind = GetRibbonSize();
    const CExtCmdIcon* pIcon = GetIconPtr();
    const bool bIcon = pIcon != nullptr && !pIcon->IsEmpty();
    const bool bDropDown = HasDropDown();
    LevelSize& level = cache.levels[nLevel];
    const DWORD dwBit = DWORD(1) << nLevel;
    // Level 3 has bit 8. If its icon appears after measuring, bIcon differs and level 3 alone is
    // measured again; the other levels keep their sizes.
    if ((cache.dwValid & dwBit) == 0 || level.nKind != nKind || level.bIcon != bIcon || level.bDropDown != bDropDown)
    {
        level.size = QueryThemeSize(dc, -1);
        level.nKind = nKind;
        level.bIcon = bIcon;
        level.bDropDown = bDropDown;
        cache.dwValid |= dwBit;
    }
    return level.size;
}

bool CExtRibbonButton::TrackDropDownPopup(CExtPopupMenuWnd* pPopup, UINT nFlags, CPoint point, const CRect& rcExclude)
{
    CExtToolControlBar* pBar = m_pBar;
    // The handle is kept because the bar may be destroyed while the popup starts; afterwards it
    // can still be tested without touching the bar.
    const HWND hWndBar = pBar != nullptr ? pBar->GetSafeHwnd() : nullptr;
    if (IsSeparatedDropDown())
        m_nFlagsB |= FLAG_B_DROPDOWN_HOT;
    // Set before the call, so code run inside TrackPopupMenu already finds the button; a failure
    // clears it again.
    CExtToolControlBar::g_pTrackedMenuButton = this;
    pPopup->SetOwnerBarHwnd(hWndBar);
    if (!pPopup->TrackPopupMenu(nFlags, point.x, point.y, &rcExclude))
    {
        CExtToolControlBar::g_pTrackedMenuButton = nullptr;
        if (::IsWindow(hWndBar))
            CExtToolControlBar::CancelAllBarsTracking();
        return false;
    }
    // Leaves before pBar or this is used, as both may have gone with the window.
    if (!::IsWindow(hWndBar))
        return false;
    CExtToolControlBar::g_bMenuTracking = true;
    pBar->SetTrackingButton(pBar->IndexOfButton(this));
    return true;
}
