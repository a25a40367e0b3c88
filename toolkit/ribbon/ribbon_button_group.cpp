// CExtRibbonButtonGroup: collapsing, the column layout, the caption with its
// dialog launchers, the column alignment after layout and what a group
// answers differently from a ribbon button.
#include "toolkit/ribbon/ribbon_button_group.h"

#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

// Lays out a ribbon group as columns of buttons above or below a caption band, or as a single
// button with a popup when it is collapsed. LayoutGroup does both the measuring and the placing,
// so the two agree; it marks the end of each column with a wrap flag. OnAfterLayout must follow,
// since it uses those flags to centre or spread the columns, stretches the separators and lets
// LayoutCaption put the dialog launchers into the band. Measured caption sizes are kept for one
// layout pass of the page. OnTrackPopup fills the page's reusable popup with a copy of the group's
// node and hands keyboard and key tip mode over to it.
IMPLEMENT_DYNCREATE(CExtRibbonButtonGroup, CExtRibbonButton)

namespace {

// The globally installed theme is used rather than the bar's, so a group can be measured before it
// has a page.
CExtPaintManager* GroupTheme()
{
    return g_PaintManager.GetPM();
}

// A screen DC for the layout a new rectangle asks for.
class ScreenLayoutDC
{
public:
    // The DC comes from GetDC and has to go back through ReleaseDC. The CDC is only attached to
    // it.
    ScreenLayoutDC() : m_hDC(::GetDC(nullptr)) { m_dc.Attach(m_hDC); }
    ~ScreenLayoutDC()
    {
        // Detached first: the CDC's destructor would otherwise call DeleteDC on a handle that has
        // to be released instead.
        m_dc.Detach();
        ::ReleaseDC(nullptr, m_hDC);
    }
    // A copy would release the same DC a second time.
    ScreenLayoutDC(const ScreenLayoutDC&) = delete;
    ScreenLayoutDC& operator=(const ScreenLayoutDC&) = delete;
    CDC& Get() { return m_dc; }

private:
    HDC m_hDC;
    CDC m_dc;
};

// Hides the key tips of a button and of everything inside it.
void HideKeyTipsDeep(CExtBarButton* pButton, HDWP* phDefer)
{
    pButton->ShowKeyTip(false, phDefer);
    for (int i = 0; i < pButton->ChildCount(); ++i)
        HideKeyTipsDeep(pButton->ChildGet(i), phDefer);
}

bool IsOnQuickAccessBar(const CExtBarButton* pButton)
{
    // Decided by the command tree and not by the parent button: what counts is that the node sits
    // directly under the quick access collection. A button without a node is not on that bar.
    CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode();
    CExtCustomizeCmdTreeNode* pParent = pNode != nullptr ? pNode->GetParentNode() : nullptr;
    return pParent != nullptr && pParent->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection));
}

} // namespace

CExtRibbonButtonGroup::CExtRibbonButtonGroup(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle), m_nGroupState(0), m_rcCaptionText(0, 0, 0, 0), m_nCaptionState(0)
{
    // A group is never a separator, whatever its command id.
    ModifyStyle(0, STYLE_SEPARATOR);
}

CExtRibbonButtonGroup::~CExtRibbonButtonGroup() = default;

// ---- helpers of the layouts -------------------------------------------------------------

bool CExtRibbonButtonGroup::IsLauncher(const CExtBarButton* pButton)
{
    return pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonDialogLauncher));
}

int CExtRibbonButtonGroup::SetLauncherAside(CExtBarButton* pLauncher, CDC& dc, bool bPlace)
{
    // Launchers take no part in the columns. When placing, the launcher is parked at the origin
    // with its final size and made invisible; LayoutCaption later reads the size from that
    // rectangle and shows the launcher once it fits. The result is the width to reserve in the
    // caption, so a launcher 15 wide counts as 16.
    pLauncher->SetWrap(2, true);
    const CSize size = pLauncher->QueryThemeSize(dc, -1);
    if (bPlace)
    {
        pLauncher->SetRect(CRect(0, 0, size.cx, size.cy));
        pLauncher->Show(false);
    }
    return size.cx + 1;
}

bool CExtRibbonButtonGroup::IsShown(const CExtBarButton* pButton)
{
    return pButton->IsVisible() && (pButton->GetStyle() & STYLE_HIDDEN) == 0;
}

CRect CExtRibbonButtonGroup::ChildMargins(CExtBarButton* pChild)
{
    // A ribbon button knows its own margins; for a plain bar button the page is asked, and without
    // a page there are none. The separator thickness and the layout size below are split between
    // the two kinds in the same way.
    if (auto* pRibbonChild = dynamic_cast<CExtRibbonButton*>(pChild))
        return pRibbonChild->GetButtonMargins();
    CExtRibbonPage* pPage = GetRibbonPage();
    return pPage != nullptr ? pPage->GetRibbonButtonMargins(pChild) : CRect(0, 0, 0, 0);
}

int CExtRibbonButtonGroup::ChildSeparatorThickness(CExtBarButton* pChild, bool bHorizontal)
{
    if (auto* pRibbonChild = dynamic_cast<CExtRibbonButton*>(pChild))
        return pRibbonChild->GetSeparatorThickness(bHorizontal);
    CExtRibbonPage* pPage = GetRibbonPage();
    return pPage != nullptr ? pPage->GetSeparatorWidth() : CExtRibbonPage::kSeparatorWidth;
}

CSize CExtRibbonButtonGroup::ChildLayoutSize(CExtBarButton* pChild, CDC& dc)
{
    if (auto* pRibbonChild = dynamic_cast<CExtRibbonButton*>(pChild))
        return pRibbonChild->QueryLayoutSize(dc);
    return pChild->QueryThemeSize(dc, -1);
}

bool CExtRibbonButtonGroup::IsMeasuredCaptionValid()
{
    // True means that the stored sizes belong to the running pass, not that they are filled in: -1
    // still marks a size not measured yet. When the serial goes from 7 to 8, both sizes are reset
    // and measured again. Serial 0 is no pass at all, and then nothing is kept, as texts or fonts
    // might change unnoticed.
    CExtRibbonPage* pPage = GetRibbonPage();
    const UINT nPass = pPage != nullptr ? pPage->GetLayoutPassSerial() : 0;
    if (nPass == 0)
        return false;
    if (m_captionSizes.nPass != nPass)
    {
        m_captionSizes.nPass = nPass;
        m_captionSizes.nTextWidth = -1;
        m_captionSizes.sizeCollapsed = CSize(-1, -1);
    }
    return true;
}

void CExtRibbonButtonGroup::ChildAfterLayout(CExtBarButton* pChild, CDC& dc)
{
    if (auto* pRibbonChild = dynamic_cast<CExtRibbonButton*>(pChild))
        pRibbonChild->OnAfterLayout(dc);
}

CRect CExtRibbonButtonGroup::MarginsWithCaption()
{
    // The caption's height is added to the margin on its side, so the column code needs no case
    // for it. With margins of 2 and a caption of 17 at the bottom, the bottom margin becomes 19.
    CRect rcMargins = GetButtonMargins();
    CExtRibbonPage* pPage = GetRibbonPage();
    const int nCaption = pPage != nullptr ? pPage->GetGroupCaptionHeight(this) : 0;
    if (pPage == nullptr || pPage->IsGroupCaptionOnTop(this))
        rcMargins.top += nCaption;
    else
        rcMargins.bottom += nCaption;
    return rcMargins;
}

CString CExtRibbonButtonGroup::CaptionText()
{
    // The caption is drawn on one line, so "Page\r\nSetup" becomes "Page Setup".
    CString sText = GetNodeText();
    sText.Remove('\r');
    sText.Replace('\n', ' ');
    return sText;
}

int CExtRibbonButtonGroup::MeasureCaptionTextWidth(CDC& dc)
{
    const bool bCached = IsMeasuredCaptionValid();
    if (bCached && m_captionSizes.nTextWidth >= 0)
        return m_captionSizes.nTextWidth;
    const int nWidth = MeasureCaptionTextWidthNow(dc);
    if (bCached)
        m_captionSizes.nTextWidth = nWidth;
    return nWidth;
}

int CExtRibbonButtonGroup::MeasureCaptionTextWidthNow(CDC& dc)
{
    // An empty caption is 0 wide, without the padding of 6; a text of 40 gives 46. If neither the
    // theme's font nor the page's has a handle, the text is measured with whatever font the DC
    // holds.
    const CString sText = CaptionText();
    if (sText.IsEmpty())
        return 0;
    CFont* pFont = &GroupTheme()->m_FontRibbonB;
    if (pFont->GetSafeHandle() == nullptr)
    {
        CExtRibbonPage* pPage = GetRibbonPage();
        pFont = pPage != nullptr ? pPage->GetButtonFont() : nullptr;
    }
    CFont* pOldFont = pFont != nullptr && pFont->GetSafeHandle() != nullptr ? dc.SelectObject(pFont) : nullptr;
    CRect rcText(0, 0, 0, 0);
    // DT_CALCRECT computes the rectangle and draws nothing. The old font goes back afterwards
    // because the DC belongs to the caller.
    dc.DrawText(sText, &rcText, DT_CALCRECT | DT_SINGLELINE);
    if (pOldFont != nullptr)
        dc.SelectObject(pOldFont);
    return rcText.Width() + 6;
}

int CExtRibbonButtonGroup::FitCaption(int nCaptionWidth, int nContentWidth, bool bPlace)
{
    // Returns the content width the group is to use. With a caption of 90 over content of 60, a
    // page that allows widening gets 90 and the buttons move right by 15 to stay centred; a page
    // that refuses gets 60 and the caption stays marked as clipped. Without a page widening is
    // allowed.
    if (nCaptionWidth <= nContentWidth)
        return nContentWidth;
    m_nCaptionState |= CAPTION_CLIPPED;
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage != nullptr && !pPage->CanWidenGroupToCaption(this))
        return nContentWidth;
    m_nCaptionState &= ~CAPTION_CLIPPED;
    const int nHalf = (nCaptionWidth - nContentWidth) / 2;
    if (bPlace && nHalf >= 1)
    {
        for (int i = 0; i < ChildCount(); ++i)
        {
            CExtBarButton* pChild = ChildGet(i);
            if (!IsShown(pChild) || IsLauncher(pChild))
                continue;
            CRect rc = pChild->GetRect();
            rc.OffsetRect(nHalf, 0);
            pChild->SetRect(rc);
        }
    }
    return nCaptionWidth;
}

void CExtRibbonButtonGroup::SetGroupRect(const CRect& rc)
{
    // Stores the rectangle without laying out the children. LayoutGroup sets the group's own
    // rectangle through this, because SetRect would start another layout.
    CExtBarButton::SetRect(rc);
}

// ---- what a group answers differently -----------------------------------------------------

bool CExtRibbonButtonGroup::IsCheckedOrTracked() const
{
    if ((m_nGroupState & GROUP_POPUP_OPEN) != 0)
        return true;
    return CExtRibbonButton::IsCheckedOrTracked();
}

CString CExtRibbonButtonGroup::GetButtonText()
{
    // Only the button's text is suppressed here; the caption takes its text from the node and is
    // not affected.
    if (GetRibbonSize() == 0 && m_pParentButton != nullptr &&
        m_pParentButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonTabPage)))
        return CString();
    return GetNodeText();
}

void CExtRibbonButtonGroup::SetRect(const RECT& rc)
{
    // Only the top left corner of the given rectangle counts for a shown group: the layout started
    // from there replaces the rectangle with the size it works out. GROUP_RELAYOUT keeps a nested
    // call from starting the layout again; such a call just stores its rectangle.
    CExtBarButton::SetRect(rc);
    if ((m_nGroupState & GROUP_RELAYOUT) != 0)
        return;
    m_nGroupState |= GROUP_RELAYOUT;
    ScreenLayoutDC dc;
    LayoutGroup(dc.Get(), CPoint(rc.left, rc.top), true);
    m_nGroupState &= ~GROUP_RELAYOUT;
}

bool CExtRibbonButtonGroup::CanStartDrag(CPoint point)
{
    if (!CExtRibbonButton::CanStartDrag(point))
        return false;
    return GetRibbonSize() != 0 ||
           (m_pParentButton != nullptr && m_pParentButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonTabPage)));
}

bool CExtRibbonButtonGroup::HasDropDown()
{
    return IsCollapsed();
}

void CExtRibbonButtonGroup::PaintButton(CDC& dc, bool bPaintParents, bool bPaintChildren, bool bChildFlag)
{
    if (!IsVisibleForPaint(dc) || GetRect().IsRectEmpty())
        return;
    CExtPaintManager* pPM = GroupTheme();
    // On the quick access bar the group is a mere button. If the theme does not paint it, the
    // plain bar button's painting takes over, and its children are not painted here in either
    // case.
    if (IsOnQuickAccessBar(this))
    {
        if (!pPM->PaintRibbonQuickAccessGroup(dc, GetRect(), this))
            CExtBarButton::PaintButton(dc, bPaintParents, bPaintChildren, bChildFlag);
        return;
    }
    // The group's background comes before its children, which would otherwise be covered. A
    // collapsed group stops here, since its buttons appear in the popup.
    pPM->PaintRibbonGroup(dc, GetRect(), this);
    if (!bPaintChildren || IsCollapsed())
        return;
    for (int i = 0; i < ChildCount(); ++i)
    {
        CExtBarButton* pChild = ChildGet(i);
        if (IsShown(pChild))
            pChild->PaintButton(dc, false, true, true);
    }
}

INT_PTR CExtRibbonButtonGroup::GetToolTipInfo(CPoint point, TOOLINFO* pTI)
{
    if (IsCollapsed())
        return CExtRibbonButton::GetToolTipInfo(point, pTI);
    CExtToolControlBar* pBar = GetBar();
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pBar == nullptr || pPage == nullptr || !IsTipEnabled() || !pPage->IsGroupTipEnabled(this))
        return -1;
    const UINT nCmdID = GetCmdID(true);
    if (pTI != nullptr)
    {
        const CString sCaption = CaptionText();
        pTI->rect = GetMainRect();
        pTI->uId = nCmdID;
        pTI->hwnd = pBar->GetSafeHwnd();
        // The text is allocated with malloc because MFC's tool tip handling frees it with free.
        // The extra byte is for the terminating zero. If the allocation fails, the callback value
        // makes the tool tip ask for its text.
        const size_t nBytes = static_cast<size_t>(sCaption.GetLength()) + 1;
        LPSTR lpszText = static_cast<LPSTR>(::malloc(nBytes));
        if (lpszText != nullptr)
            ::memcpy(lpszText, static_cast<LPCTSTR>(sCaption), nBytes);
        pTI->lpszText = lpszText != nullptr ? lpszText : LPSTR_TEXTCALLBACKA;
    }
    return static_cast<INT_PTR>(nCmdID);
}

void CExtRibbonButtonGroup::OnUpdateCmdUI(CWnd*, bool, int)
{
    // The second argument of ModifyStyle names the bits to remove, so a command update clears the
    // disabled state and never sets it.
    if ((GetStyle() & STYLE_DISABLED) != 0)
        ModifyStyle(0, STYLE_DISABLED);
}

CSize CExtRibbonButtonGroup::QueryThemeSize(CDC& dc, int nLayoutKind)
{
    if (!IsShown(this) || GetCmdNode() == nullptr)
        return CSize(0, 0);
    // On the quick access bar the group has the size of an ordinary button; elsewhere the real
    // layout runs from the origin without placing anything.
    if (IsOnQuickAccessBar(this))
        return CExtRibbonButton::QueryThemeSize(dc, nLayoutKind);
    return LayoutGroup(dc, CPoint(0, 0), false);
}

CRect CExtRibbonButtonGroup::GetButtonMargins()
{
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage != nullptr)
        return pPage->GetGroupMargins(this);
    CRect rc(0, 0, 0, 0);
    GroupTheme()->GetRibbonButtonLayoutPadding(rc, this);
    return rc;
}

bool CExtRibbonButtonGroup::ShowKeyTip(bool bShow, HDWP* phDefer)
{
    // A request to show a tip on an expanded group becomes a request to hide it, and is still
    // passed on, so that a tip left from the collapsed state goes away.
    if (bShow && !IsCollapsed())
        bShow = false;
    return CExtRibbonButton::ShowKeyTip(bShow, phDefer);
}

void CExtRibbonButtonGroup::ShowKeyTipDeep(bool bShowSelf, HDWP* phDefer)
{
    // The buttons of a collapsed group are not on the page but in its popup, so their tips are
    // hidden and the group shows a single one.
    if (bShowSelf && IsCollapsed() && m_pParentButton == nullptr)
    {
        CExtRibbonButton::ShowKeyTip(true, phDefer);
        for (int i = 0; i < ChildCount(); ++i)
            HideKeyTipsDeep(ChildGet(i), phDefer);
        return;
    }
    CExtRibbonButton::ShowKeyTipDeep(bShowSelf, phDefer);
}

void CExtRibbonButtonGroup::ActivateByKeyTip()
{
    // Scrolled into view first, because the popup is positioned by the group's rectangle.
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->ScrollGroupIntoView(this);
    CExtRibbonButton::ActivateByKeyTip();
}

bool CExtRibbonButtonGroup::IsKeyTipTarget()
{
    if (m_pParentButton == nullptr && IsCollapsed())
        return IsNavigable();
    return CExtRibbonButton::IsKeyTipTarget();
}

bool CExtRibbonButtonGroup::IsNavigable()
{
    return IsShown(this) && IsCollapsed();
}

bool CExtRibbonButtonGroup::IsAnimationRunning(int nAnimationKind)
{
    if (m_pParentButton != nullptr)
        return false;
    return CExtRibbonButton::IsAnimationRunning(nAnimationKind);
}

// ---- the group's own operations ---------------------------------------------------------

bool CExtRibbonButtonGroup::SetRibbonCollapseLevel(int nLevel)
{
    // True is returned for a real change, telling the caller that sizes may differ now. A group
    // whose node has level 3 collapses at levels up to 3 and expands at 4.
    CExtRibbonNode* pNode = GetRibbonNodeOfButton();
    const int nCollapseLevel = pNode != nullptr ? pNode->GetCollapseLevel() : CExtRibbonNode::kDefaultLevel;
    const bool bCollapsed = nLevel <= nCollapseLevel;
    if (bCollapsed == IsCollapsed())
        return false;
    SetCollapsed(bCollapsed);
    return true;
}

bool CExtRibbonButtonGroup::IsCollapsed() const
{
    // A group on the quick access bar counts as collapsed whatever its flag says.
    return (m_nGroupState & GROUP_COLLAPSED) != 0 || IsOnQuickAccessBar(this);
}

void CExtRibbonButtonGroup::SetCollapsed(bool bCollapsed)
{
    // Expanding also drops the popup flag; left set, it would keep IsCheckedOrTracked answering
    // true for a group that has no popup any more.
    if (bCollapsed)
        m_nGroupState |= GROUP_COLLAPSED;
    else
        m_nGroupState &= ~(GROUP_COLLAPSED | GROUP_POPUP_OPEN);
}

bool CExtRibbonButtonGroup::IsCaptionVisible()
{
    CExtRibbonPage* pPage = GetRibbonPage();
    return pPage != nullptr ? pPage->IsGroupCaptionVisible(this) : m_pParentButton == nullptr;
}

CRect CExtRibbonButtonGroup::GetCaptionRect()
{
    CExtRibbonPage* pPage = GetRibbonPage();
    return pPage != nullptr ? pPage->GetGroupCaptionRect(this) : CRect(0, 0, 0, 0);
}

int CExtRibbonButtonGroup::GetGroupGap(bool bLeading)
{
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage != nullptr)
        return pPage->GetGroupGap(this, bLeading);
    return m_pParentButton != nullptr ? 0 : GroupTheme()->GetRibbonGroupOuterGap(this, bLeading);
}

CRect CExtRibbonButtonGroup::GetContentRect()
{
    CExtRibbonPage* pPage = GetRibbonPage();
    return pPage != nullptr ? pPage->GetGroupContentRect(this) : GetRect();
}

void CExtRibbonButtonGroup::QueryColumnAlignment(CDC&, bool& bCentre, bool& bSpread)
{
    bCentre = bSpread = false;
    if (CExtRibbonPage* pPage = GetRibbonPage())
        pPage->GetButtonLayoutFlags(this, bCentre, bSpread);
}

void CExtRibbonButtonGroup::SetPopupOpen(CObject*, bool bOpen)
{
    if (bOpen)
        m_nGroupState |= GROUP_POPUP_OPEN;
    else
        m_nGroupState &= ~GROUP_POPUP_OPEN;
    // The flag is already changed when the redraw is asked for, so the group is drawn in its new
    // state.
    RedrawButton(false);
    if (!bOpen)
        SetHover(false);
}

CSize CExtRibbonButtonGroup::MeasureCollapsed(CDC& dc)
{
    if (!IsShown(this))
        return CSize(0, 0);
    const bool bCached = IsMeasuredCaptionValid();
    if (bCached && m_captionSizes.sizeCollapsed.cx >= 0)
        return m_captionSizes.sizeCollapsed;
    const CSize size = MeasureCollapsedNow(dc);
    if (bCached)
        m_captionSizes.sizeCollapsed = size;
    return size;
}

CSize CExtRibbonButtonGroup::MeasureCollapsedNow(CDC& dc)
{
    int w = 0;
    int h = 0;
    CExtCmdIcon* pIcon = GroupTheme()->GetRibbonCollapsedGroupIcon(this);
    // An icon of 48 by 48, if the minimum is no larger, takes 52 by 54. With a caption of 60 by 30
    // the height is 84; the width is the larger of 70 and 52 plus the side margins, and at least
    // kMinCollapsedWidth. Without an icon only the caption counts.
    if (pIcon != nullptr && !pIcon->IsEmpty())
    {
        const CSize sizeIcon = pIcon->GetSize();
        w = std::max<int>(sizeIcon.cx, kMinCollapsedIcon) + 4;
        h = std::max<int>(sizeIcon.cy, kMinCollapsedIcon) + 6;
    }
    const CSize sizeCaption = MeasureCaption(dc);
    const int t = sizeCaption.cx + 10;
    h += sizeCaption.cy;
    const CRect rcMargins = GetButtonMargins();
    const int nWidth = std::max(t, w) + rcMargins.left + rcMargins.right;
    return CSize(std::max(nWidth, kMinCollapsedWidth), h);
}

CSize CExtRibbonButtonGroup::LayoutGroup(CDC& dc, CPoint ptOrigin, bool bPlace)
{
    if (!IsShown(this))
        return CSize(0, 0);
    // The gaps lie outside the group's rectangle but are part of the returned width, so the caller
    // can put the groups side by side by adding up the results.
    const int g1 = GetGroupGap(true);
    const int g2 = GetGroupGap(false);
    const CRect M = MarginsWithCaption();
    if (IsCollapsed())
    {
        const CSize size = MeasureCollapsed(dc);
        if (bPlace)
            SetGroupRect(CRect(ptOrigin.x + g1, ptOrigin.y, ptOrigin.x + g1 + size.cx, ptOrigin.y + size.cy));
        return CSize(size.cx + g1 + g2, size.cy);
    }
    CExtRibbonPage* pPage = GetRibbonPage();
    const int nTop = ptOrigin.y + M.top;
    int X = ptOrigin.x + M.left + g1;
    int Y = nTop;
    // A is the height one column may fill. An area of 90 with margins of 2 and 19 leaves 69, so
    // three buttons of 22 fit (66) and the fourth (88) starts a new column. Without a page the
    // area counts as 0 and each child of some height gets a column of its own.
    const int A = (pPage != nullptr ? pPage->GetGroupAreaHeight(this) : 0) - M.top - M.bottom;
    int nColumnWidth = 0;
    int nColumnHeight = 0;
    int nTallest = 0;
    int nTotal = 0;
    int nLauncherWidth = 0;
    m_nCaptionState &= ~CAPTION_CLIPPED;
    CExtBarButton* pLastPlaced = nullptr;
    for (int i = 0; i < ChildCount(); ++i)
    {
        CExtBarButton* pChild = ChildGet(i);
        // Old column ends are cleared when placing; a leftover flag would make OnAfterLayout split
        // a column in the middle.
        if (bPlace)
            pChild->SetWrap(2, false);
        // Asked before the visibility test, because SetLauncherAside makes the launchers invisible
        // and they would be missed on the next layout.
        if (IsLauncher(pChild))
        {
            nLauncherWidth += SetLauncherAside(pChild, dc, bPlace);
            continue;
        }
        if (!IsShown(pChild))
            continue;
        const CRect m = ChildMargins(pChild);
        // A separator closes the running column and forms one by itself. After a column 40 wide, a
        // separator of 2 with side margins of 1 adds 44 to the total. Its height is provisional;
        // OnAfterLayout stretches it to the content area.
        if (pChild->IsSeparator())
        {
            const int s = ChildSeparatorThickness(pChild, true);
            nTallest = std::max(nTallest, nColumnHeight);
            nTotal += m.right + m.left + s + nColumnWidth;
            X += nColumnWidth;
            nColumnWidth = nColumnHeight = 0;
            Y = nTop;
            if (bPlace)
            {
                pChild->SetWrap(2, true);
                if (pLastPlaced != nullptr)
                    pLastPlaced->SetWrap(2, true);
                pChild->SetRect(
                    CRect(X + m.left - g1, Y + m.top, X + m.left + s - g1, Y + m.top + kSeparatorLayoutLength));
                pLastPlaced = pChild;
            }
            X += m.right + m.left + s;
            continue;
        }
        const CSize size = ChildLayoutSize(pChild, dc);
        const int H = m.top + m.bottom + size.cy;
        // A child that fills the column exactly still fits. One taller than a whole column opens a
        // column even when the current one is empty, which adds no width because the empty column
        // is 0 wide. The wrap flag goes to the last button of the closed column, not to the first
        // of the new one.
        if (nColumnHeight + H > A)
        {
            nTallest = std::max(nTallest, nColumnHeight);
            nTotal += nColumnWidth;
            X += nColumnWidth;
            Y = nTop;
            nColumnWidth = m.left + m.right + size.cx;
            nColumnHeight = H;
            if (bPlace)
                (pLastPlaced != nullptr ? pLastPlaced : pChild)->SetWrap(2, true);
        }
        else
        {
            nColumnHeight += H;
            nColumnWidth = std::max<int>(nColumnWidth, m.left + m.right + size.cx);
            nTallest = std::max(nTallest, nColumnHeight);
        }
        if (bPlace)
        {
            pChild->SetRect(CRect(X + m.left - g1, Y + m.top, X + m.left + size.cx - g1, Y + m.top + size.cy));
            pLastPlaced = pChild;
        }
        Y += H;
    }
    // The last column needs its end mark too, or OnAfterLayout would collect its buttons without
    // ever aligning them.
    if (bPlace && pLastPlaced != nullptr)
        pLastPlaced->SetWrap(2, true);
    // The last column counts too, also when it was begun by a child that
    // did not fit the column before and no other child joined it.
    nTallest = std::max(nTallest, nColumnHeight);
    int C = nTotal + nColumnWidth;
    // The caption needs room for its text and for the launchers beside it, so both are compared
    // with the width of the columns.
    const int nCaptionWidth = nLauncherWidth + MeasureCaptionTextWidth(dc);
    C = FitCaption(nCaptionWidth, C, bPlace);
    int W = C + M.left + M.right;
    if (m_pParentButton == nullptr)
        W = std::max(W, kMinGroupWidth);
    const int nHeight = M.top - 2 + nTallest + M.bottom;
    if (bPlace)
        SetGroupRect(CRect(ptOrigin.x + g1, ptOrigin.y, ptOrigin.x + g1 + W, ptOrigin.y + nHeight));
    return CSize(W + g1 + g2, nHeight);
}

void CExtRibbonButtonGroup::OnAfterLayout(CDC& dc)
{
    // When aligning, children are collected up to the one with the wrap flag and then moved as a
    // column. Each child's own OnAfterLayout runs after its final rectangle is set, because a
    // child may place a window by it, as the gallery button does.
    bool bCentre = false;
    bool bSpread = false;
    QueryColumnAlignment(dc, bCentre, bSpread);
    const bool bAlign = bCentre || bSpread;
    const CRect rcContent = GetContentRect();
    int nStart = 0;
    int nWidest = 0;
    int nHeightSum = 0;
    int nCount = 0;
    for (int i = 0; i < ChildCount(); ++i)
    {
        CExtBarButton* pChild = ChildGet(i);
        if (!IsShown(pChild) || IsLauncher(pChild))
        {
            // Skipped children in front of a column move its start along; those in its middle are
            // passed over again in the loop below.
            if (bAlign && nStart == i)
                nStart = i + 1;
            continue;
        }
        if (pChild->IsSeparator())
        {
            CRect rc = pChild->GetRect();
            if (rc.top != rcContent.top || rc.bottom != rcContent.bottom)
            {
                rc.top = rcContent.top;
                rc.bottom = rcContent.bottom;
                pChild->SetRect(rc);
            }
            if (bAlign)
            {
                nStart = i + 1;
                nWidest = nHeightSum = nCount = 0;
            }
            continue;
        }
        if (!bAlign)
        {
            ChildAfterLayout(pChild, dc);
            continue;
        }
        const CRect rcChild = pChild->GetRect();
        nWidest = std::max<int>(nWidest, rcChild.Width());
        nHeightSum += rcChild.Height();
        ++nCount;
        if (!pChild->IsWrap(2))
            continue;
        int nGap = 0;
        int nRunningTop = 0;
        if (bSpread)
        {
            // The free height is divided into one more gap than there are buttons. Two buttons of
            // 22 in 66 leave 22 for three gaps, which rounds to 7, so they start 7 and 36 below
            // the top. A column taller than the content gets gaps of 0 instead of negative ones.
            nGap = static_cast<int>(std::lround(static_cast<double>(rcContent.Height() - nHeightSum) / (nCount + 1)));
            nGap = std::max(nGap, 0);
            nRunningTop = rcContent.top + nGap;
        }
        for (int j = nStart; j <= i; ++j)
        {
            CExtBarButton* pMember = ChildGet(j);
            if (!IsShown(pMember) || IsLauncher(pMember))
                continue;
            const CRect rc = pMember->GetRect();
            CRect rcNew = rc;
            // A button 40 wide in a column whose widest is 60 moves right by 10.
            if (bCentre)
                rcNew.OffsetRect((nWidest - rc.Width()) / 2, 0);
            if (bSpread)
            {
                rcNew.OffsetRect(0, nRunningTop - rc.top);
                nRunningTop += rc.Height() + nGap;
            }
            // SetRect is skipped when nothing moved, which spares a nested group a whole new
            // layout.
            if (rcNew != rc)
                pMember->SetRect(rcNew);
            ChildAfterLayout(pMember, dc);
        }
        nStart = i + 1;
        nWidest = nHeightSum = nCount = 0;
    }
    LayoutCaption(dc);
}

void CExtRibbonButtonGroup::LayoutCaption(CDC& dc)
{
    // Emptied first, so that a collapsed group or one without a caption is left with no text area
    // from an earlier layout.
    m_rcCaptionText.SetRectEmpty();
    if (IsCollapsed() || !IsCaptionVisible())
        return;
    CExtRibbonPage* pPage = GetRibbonPage();
    const int nCaptionHeight = pPage != nullptr ? pPage->GetGroupCaptionHeight(this) : 0;
    CRect rcBand = GetRect();
    if (pPage == nullptr || pPage->IsGroupCaptionOnTop(this))
        rcBand.bottom = rcBand.top + nCaptionHeight;
    else
        rcBand.top = rcBand.bottom - nCaptionHeight;
    for (int i = 0; i < ChildCount(); ++i)
    {
        CExtBarButton* pChild = ChildGet(i);
        // Only the hidden style is tested: LayoutGroup has made the launchers invisible, and
        // IsShown would leave them all out.
        if (!IsLauncher(pChild) || (pChild->GetStyle() & STYLE_HIDDEN) != 0)
            continue;
        const CRect rc = pChild->GetRect();
        // Placed 4 in from the band's right edge and centred in its height: in a band 17 high that
        // ends at 200, a launcher of 15 by 13 spans 181 to 196 and starts 2 below the top.
        const CRect rcPlaced(rcBand.right - 4 - rc.Width(), rcBand.top + (rcBand.Height() - rc.Height()) / 2,
                             rcBand.right - 4, rcBand.top + (rcBand.Height() - rc.Height()) / 2 + rc.Height());
        // A launcher that does not fit stays hidden (it is shown only once
        // it has its place in the band).
        if (rcPlaced.left <= rcBand.left)
            break;
        pChild->Show(true);
        pChild->SetRect(rcPlaced);
        ChildAfterLayout(pChild, dc);
        rcBand.right -= rc.Width() - 4;
    }
    m_rcCaptionText = rcBand;
}

// ---- the collapsed group's popup ---------------------------------------------------------

UINT CExtRibbonButtonGroup::OnTrackPopup(CPoint point, bool bSelectAny, bool /*bNoAnimation*/)
{
    // The result is -1 on each path, so it says nothing about whether the popup opened.
    CExtRibbonPage* pPage = GetRibbonPage();
    if (pPage == nullptr || pPage->GetSafeHwnd() == nullptr)
        return UINT(-1);
    const bool bByKeyboard = bSelectAny;
    // Read before tracking is cancelled and the popup is shown, either of which may end the mode;
    // the handover further down relies on it.
    const bool bKeyTips = pPage->IsKeyTipMode();
    if (static_cast<CExtCustomizeSite*>(pPage)->IsCustomizeMode() || (IsDisabled() && !CanTrackMenuWhenDisabled()))
        return UINT(-1);
    // When the button hosts a control, the control is told to continue the menu tracking and no
    // popup is opened here.
    if (HWND hWndCtrl = GetCtrl(); hWndCtrl != nullptr && ::IsWindow(hWndCtrl))
    {
        ::SendMessageA(hWndCtrl, CExtToolControlBar::g_nMsgContinueTrackMenu, reinterpret_cast<WPARAM>(this),
                       bByKeyboard ? 1 : 0);
        return UINT(-1);
    }
    if (!HasDropDown())
        return UINT(-1);
    const int nIndex = pPage->IndexOfButton(this);
    if (CExtToolControlBar::g_bMenuTracking && pPage->GetTrackingButtonIndex() == nIndex)
        return UINT(-1);

    // The flag survives the cancel, so that the preparation below runs with the value from before.
    const bool bWasTracking = CExtToolControlBar::g_bMenuTracking;
    CExtToolControlBar::CancelAllBarsTracking();
    CWnd* pCmdTarget = GetCmdTargetWnd();
    CExtToolControlBar::g_bMenuTracking = bWasTracking;
    CRect rcGroup = GetRect();
    pPage->ClientToScreen(&rcGroup);
    pPage->ClientToScreen(&point);
    const UINT nTrackFlags = GetTrackPopupFlags() | CExtRibbonPopupMenuWnd::kTrackFlags;
    pPage->SetTrackingButton(nIndex);

    // The popup is reused: an old window goes before it is filled again.
    CExtRibbonPopupMenuWnd* pPopup = pPage->GetCollapsedGroupPopup(true);
    if (pPopup->GetSafeHwnd() != nullptr)
        pPopup->DestroyWindow();
    CExtRibbonPage& popupPage = pPopup->GetPage();
    // Removes one bit and keeps the others, so the page is not treated as the popup of a minimized
    // ribbon.
    popupPage.SetPageKind(static_cast<BYTE>(popupPage.GetPageKind() & ~CExtRibbonPage::PAGE_KIND_MINIMIZED_POPUP));
    pPopup->SetSourceButton(this);
    popupPage.SetOwnerHwnd(pPage->GetSafeHwnd());
    popupPage.SetParentPageHwnd(pPage->GetSafeHwnd());
    HWND hWndCmdTarget = pCmdTarget != nullptr ? pCmdTarget->GetSafeHwnd() : pPage->GetSafeHwnd();
    pPopup->InitPopupMenu(hWndCmdTarget);

    // A copy of the group's node under a new root: the popup page owns it.
    auto* pRoot = new CExtRibbonNode();
    if (CExtCustomizeCmdTreeNode* pNode = GetCmdNode())
    {
        // The copy hangs under a plain node, so even a group from the quick access bar no longer
        // counts as being there and can be expanded in the popup.
        CExtCustomizeCmdTreeNode* pCopy = pNode->CloneThroughArchive();
        if (pCopy != nullptr)
            pRoot->InsertNode(nullptr, pCopy);
    }
    popupPage.InstallNodeTree(pRoot);
    // The popup page is used again and again, so the keyboard state of its last use is cleared
    // before the new one is set.
    if (popupPage.IsKeyboardTrackingMode())
        popupPage.ExitKeyboardTracking(false);
    popupPage.SetKeyboardTrackedIndex(-1);
    if (bByKeyboard)
    {
        for (int i = 0; i < popupPage.GetButtonsCount(); ++i)
        {
            auto* pButton = dynamic_cast<CExtRibbonButton*>(popupPage.GetButton(i));
            if (pButton != nullptr && pButton->IsNavigable())
            {
                popupPage.SetKeyboardTrackedIndex(i);
                break;
            }
        }
        popupPage.SetKeyboardTrackingMode(true);
    }
    // The copied group is brought to the full level before it is measured; collapsed, it would
    // show just its own button again.
    popupPage.ApplyCollapseLevel(nullptr, CExtRibbonPage::kFullLevel, true, false, true);

    // The popup's size: the groups measured at full size, the group area's
    // height less the caption band the popup does not show.
    {
        CClientDC dc(&popupPage);
        CSize sizeGroups(0, 0);
        int nCount = 0;
        popupPage.MeasureGroups(sizeGroups, dc, 0, 0, nCount);
        pPopup->m_nControlWidth = sizeGroups.cx;
        // With an area of 90 and a caption of 17 the popup is 73 high. The caption's height stays
        // in when the theme shows captions everywhere or the group already sits on a minimized
        // ribbon's popup page.
        int nHeight = popupPage.GetGroupAreaHeight(nullptr);
        if (!pPage->IsMinimizedPopupPage() && !g_PaintManager.GetPM()->AreRibbonGroupCaptionsAlwaysShown(&popupPage))
            nHeight -= pPage->GetGroupCaptionHeight(this);
        pPopup->m_nControlHeight = nHeight;
    }
    CExtPopupMenuWnd::PumpPendingMessages();
    pPopup->SetCmdReceiverHwnd(popupPage.GetSafeHwnd() != nullptr ? popupPage.GetSafeHwnd() : hWndCmdTarget);
    if (IsSeparatedDropDown())
        m_nFlagsB |= FLAG_B_DROPDOWN_HOT;
    CExtToolControlBar::g_pTrackedMenuButton = this;
    // The page may be destroyed while the popup is shown, so its handle is kept and tested before
    // pPage is used again.
    HWND hWndPage = pPage->GetSafeHwnd();
    if (!pPopup->TrackPopupMenu(nTrackFlags, point.x, point.y, &rcGroup))
    {
        CExtToolControlBar::g_pTrackedMenuButton = nullptr;
        if (::IsWindow(hWndPage))
            CExtToolControlBar::CancelAllBarsTracking();
        return UINT(-1);
    }
    if (!::IsWindow(hWndPage) || popupPage.GetSafeHwnd() == nullptr)
        return UINT(-1);
    // Showing the popup cancelled the mouse mode of the page (its capture),
    // which ends every bar's tracking: the group is the tracked one again,
    // so that releasing the mouse on it leaves the popup open.
    CExtToolControlBar::g_pTrackedMenuButton = this;
    pPage->SetTrackingButton(nIndex);
    if (bKeyTips)
    {
        // The page gives up its keyboard tracking and key tips before the popup page shows its
        // own, so that keys have one receiver and no two sets of tips are visible.
        pPage->ExitKeyboardTracking(false);
        pPage->SetTrackingButton(-1);
        pPage->Invalidate();
        popupPage.SetKeyboardTrackingMode(true);
        pPage->SetKeyTipMode(false);
        // The key tips go on in the popup: its buttons show theirs.
        popupPage.ShowKeyTips();
        // Asked again because showing the tips may have closed the popup or the page, and the
        // keyboard step below uses both.
        if (!::IsWindow(hWndPage) || popupPage.GetSafeHwnd() == nullptr)
            return UINT(-1);
    }
    if (bByKeyboard)
    {
        // Navigating by Tab from -1 gives the first button that can take the keyboard, and it
        // replaces the provisional choice made before the popup was shown. If there is none and no
        // key tips were handed over, tracking stays with the group on the page.
        const int nFirst = popupPage.OnKeyNavigate(VK_TAB, -1);
        if (popupPage.GetButton(nFirst) != nullptr)
        {
            popupPage.SetKeyboardTrackedIndex(nFirst);
            popupPage.SetKeyboardTrackingMode(true);
            popupPage.UpdateKeyboardHighlight(true);
        }
        else if (!bKeyTips)
        {
            CExtToolControlBar::g_bMenuTracking = true;
            pPage->SetTrackingButton(nIndex);
        }
    }
    return UINT(-1);
}
