// CExtRibbonPage: fitting the groups into the width by levels and, as a last
// resort, collapsing whole groups; arranging them; the tab row.
#include "toolkit/ribbon/ribbon_page.h"

#include "toolkit/ribbon/ribbon_button.h"
#include "toolkit/ribbon/ribbon_button_gallery.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The width of each group scroll button, before the display's scaling.
constexpr int kGroupScrollButtonWidth = 13;

int GroupScrollButtonWidth()
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    return pPM != nullptr ? pPM->UiScale(kGroupScrollButtonWidth, 0) : kGroupScrollButtonWidth;
}

bool IsShownLayoutButton(const CExtBarButton* pButton)
{
    return pButton != nullptr && pButton->IsVisible() && (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0;
}

CExtRibbonNode* LayoutNodeOf(const CExtBarButton* pButton)
{
    return pButton != nullptr ? dynamic_cast<CExtRibbonNode*>(pButton->GetCmdNode()) : nullptr;
}

int LevelOf(const CExtBarButton* pButton)
{
    const CExtRibbonNode* pNode = LayoutNodeOf(pButton);
    return pNode != nullptr ? pNode->GetLevel() : CExtRibbonPage::kFullLevel;
}

int CollapseLevelOf(const CExtBarButton* pButton)
{
    const CExtRibbonNode* pNode = LayoutNodeOf(pButton);
    return pNode != nullptr ? pNode->GetCollapseLevel() : CExtRibbonPage::kFullLevel;
}

// True when the level or the size changed. The node takes the level even
// when it has it already: its current size may not be the level's yet (its
// rules changed since, as when a button without a large image loses its
// large-size rules), and the layout reads the current size.
bool GiveLevel(CExtBarButton* pButton, int nLevel)
{
    CExtRibbonNode* pNode = LayoutNodeOf(pButton);
    if (pNode == nullptr)
        return false;
    const bool bLevelChanged = pNode->GetLevel() != nLevel;
    const bool bSizeChanged = pNode->SetLevel(nLevel);
    return bLevelChanged || bSizeChanged;
}

// Reads the theme's group metrics once for the scope of a layout pass (the
// outermost pass of nested ones), when the page keeps its measures; starts
// from the last pass's when they were read with the same key, and keeps the
// pass's for the next.
class PassMetricsScope
{
public:
    PassMetricsScope(CExtRibbonPage::PassMetrics& metrics, CExtRibbonPage::PassMetrics& kept, UINT& nCounter,
                     bool bEnable, const CExtRibbonPage::MetricsKey& key)
        : m_metrics(metrics), m_kept(kept), m_before(metrics), m_bOwner(bEnable && !metrics.bActive)
    {
        if (!m_bOwner)
            return;
        m_metrics = kept.key == key ? kept : CExtRibbonPage::PassMetrics{};
        m_metrics.bActive = true;
        m_metrics.nSerial = ++nCounter;
        m_metrics.key = key;
    }
    ~PassMetricsScope()
    {
        if (m_bOwner)
            m_kept = m_metrics;
        m_metrics = m_before;
    }
    PassMetricsScope(const PassMetricsScope&) = delete;
    PassMetricsScope& operator=(const PassMetricsScope&) = delete;

private:
    CExtRibbonPage::PassMetrics& m_metrics;
    CExtRibbonPage::PassMetrics& m_kept;
    const CExtRibbonPage::PassMetrics m_before;
    const bool m_bOwner;
};

// Raises and lowers the page's layout lock around a scope.
class LayoutLock
{
public:
    explicit LayoutLock(int& nLock) : m_nLock(nLock) { ++m_nLock; }
    ~LayoutLock() { --m_nLock; }
    LayoutLock(const LayoutLock&) = delete;
    LayoutLock& operator=(const LayoutLock&) = delete;

private:
    int& m_nLock;
};

// The rule levels of the button's node and of all its children's.
void WidenByRuleLevels(const CExtBarButton* pButton, int& nHighest, int& nLowest)
{
    if (const CExtRibbonNode* pNode = LayoutNodeOf(pButton))
    {
        for (const DWORD dwRule : pNode->GetSizeRules())
        {
            const int nLevel = static_cast<int>(dwRule & 0x1F);
            nHighest = std::max(nHighest, nLevel);
            nLowest = std::min(nLowest, nLevel);
        }
    }
    for (int i = 0; i < pButton->ChildCount(); ++i)
        WidenByRuleLevels(pButton->ChildGet(i), nHighest, nLowest);
}

// What a group's layout depends on within a layout pass: the levels, shown
// and collapsed states of the group and of everything inside it.
// Bit 0: shown; bit 1: a collapsed group.
int ShownAndCollapsedBits(const CExtBarButton* pButton)
{
    const auto* pGroup = dynamic_cast<const CExtRibbonButtonGroup*>(pButton);
    return (IsShownLayoutButton(pButton) ? 1 : 0) | (pGroup != nullptr && pGroup->IsCollapsed() ? 2 : 0);
}

void AppendLayoutState(const CExtBarButton* pButton, std::vector<int>& state)
{
    state.push_back(LevelOf(pButton));
    state.push_back(ShownAndCollapsedBits(pButton));
    for (int i = 0; i < pButton->ChildCount(); ++i)
        AppendLayoutState(pButton->ChildGet(i), state);
}

// The state is the one AppendLayoutState wrote from nPos on; nPos moves past
// it.
bool HasLayoutState(const CExtBarButton* pButton, const std::vector<int>& state, size_t& nPos)
{
    if (nPos + 2 > state.size() || state[nPos] != LevelOf(pButton) || state[nPos + 1] != ShownAndCollapsedBits(pButton))
        return false;
    nPos += 2;
    for (int i = 0; i < pButton->ChildCount(); ++i)
        if (!HasLayoutState(pButton->ChildGet(i), state, nPos))
            return false;
    return true;
}

void AppendNumber(std::string& s, long long n)
{
    s += std::to_string(n);
    s += ',';
}

void AppendText(std::string& s, const CString& sText)
{
    AppendNumber(s, sText.GetLength());
    s += static_cast<LPCTSTR>(sText);
}

bool IsEmptyIcon(const CExtCmdIcon* pIcon)
{
    return pIcon == nullptr || pIcon->IsEmpty();
}

// What a ribbon node gives the measuring of its button.
void AppendNodeInputs(const CExtRibbonNode* pNode, std::string& s)
{
    if (pNode == nullptr)
    {
        s += "-;";
        return;
    }
    s += pNode->GetRuntimeClass()->m_lpszClassName;
    s += ':';
    AppendNumber(s, pNode->GetFlags());
    AppendNumber(s, pNode->GetRibbonStyle());
    AppendNumber(s, pNode->GetCollapseLevel());
    AppendNumber(s, pNode->GetSize(-1));
    AppendNumber(s, pNode->GetSize(1));
    AppendNumber(s, pNode->GetNodeCount());
    AppendNumber(s, pNode->GetLargeIcon().IsEmpty() ? 0 : 1);
    AppendNumber(s, pNode->GetSmallIcon().IsEmpty() ? 0 : 1);
    for (const DWORD dwRule : pNode->GetSizeRules())
        AppendNumber(s, dwRule);
    s += ';';
}

} // namespace

bool CExtRibbonPage::ReadLayoutInputs(std::string& s)
{
    s.clear();
    const MetricsKey key = GetMetricsKey();
    AppendNumber(s, key.nGeneration);
    AppendNumber(s, reinterpret_cast<uintptr_t>(key.pTheme));
    AppendNumber(s, key.nRibbonState);
    AppendNumber(s, key.nPageKind);
    AppendNumber(s, m_nHighestLevel);
    AppendNumber(s, m_nLowestLevel);
    for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
    {
        const CRuntimeClass* pClass = pGroup->GetRuntimeClass();
        if (pClass != RUNTIME_CLASS(CExtRibbonButtonGroup) && pClass != RUNTIME_CLASS(CExtRibbonButtonToolGroup))
            return false;
        AppendNumber(s, reinterpret_cast<uintptr_t>(pGroup));
        AppendNumber(s, pGroup->GetStyle());
        AppendNumber(s, pGroup->IsVisible() ? 1 : 0);
        AppendNumber(s, CanWidenGroupToCaption(pGroup) ? 1 : 0);
        AppendText(s, pGroup->GetNodeText());
        AppendNodeInputs(LayoutNodeOf(pGroup), s);
        for (int i = 0; i < pGroup->ChildCount(); ++i)
        {
            CExtBarButton* pChild = pGroup->ChildGet(i);
            const CRuntimeClass* pChildClass = pChild->GetRuntimeClass();
            if (pChild->ChildCount() != 0 || (pChildClass != RUNTIME_CLASS(CExtRibbonButton) &&
                                              pChildClass != RUNTIME_CLASS(CExtRibbonButtonDialogLauncher)))
                return false;
            auto* pButton = static_cast<CExtRibbonButton*>(pChild);
            AppendNumber(s, reinterpret_cast<uintptr_t>(pButton));
            AppendNumber(s, pButton->GetStyle());
            AppendNumber(s, pButton->IsSeparator() ? 1 : 0);
            AppendText(s, pButton->GetNodeText());
            AppendNumber(s, IsEmptyIcon(pButton->CExtBarButton::GetIconPtr()) ? 0 : 1);
            AppendNodeInputs(LayoutNodeOf(pButton), s);
        }
    }
    return true;
}

void CExtRibbonPage::SetGroupWiseCollapse(bool bGroupWise)
{
    if (bGroupWise == IsGroupWiseCollapse())
        return;
    if (bGroupWise)
        m_nLayoutFlags |= LAYOUT_GROUP_WISE;
    else
        m_nLayoutFlags &= ~LAYOUT_GROUP_WISE;
    InvalidateLayout(true);
}

void CExtRibbonPage::InvalidateLayout(bool bNoImmediateLayout)
{
    m_nLayoutFlags |= LAYOUT_DIRTY;
    DropMeasureCache();
    ForgetGroupPlacements();
    ResetLayoutCache();
    if (!bNoImmediateLayout && GetSafeHwnd() != nullptr)
        RecalcLayout();
}

void CExtRibbonPage::ResetLayoutCache()
{
    m_nLayoutFlags &= ~LAYOUT_COLLAPSING;
    m_nFittedWidth = m_nAvailableWidth = m_nFittedLevel = kNotMeasured;
    // The groups are the page's buttons with or without a window: they go
    // back to full size whenever the cache is dropped.
    for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
    {
        pGroup->SetCollapsed(false);
        GiveLevel(pGroup, m_nHighestLevel);
        ApplyCollapseLevel(pGroup, kFullLevel, true, false, false);
    }
}

void CExtRibbonPage::RecalcCollapseRange()
{
    m_nHighestLevel = m_nLowestLevel = kFullLevel;
    for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
    {
        if (!IsShownLayoutButton(pGroup))
            continue;
        WidenByRuleLevels(pGroup, m_nHighestLevel, m_nLowestLevel);
        // A collapse level a program set above the levels a node can have
        // still collapses the group at every level, but the fitting walks
        // the levels from the highest down: it starts at the last one.
        const int nCollapseLevel = std::min(CollapseLevelOf(pGroup), static_cast<int>(CExtRibbonNode::kMaxLevel));
        if (nCollapseLevel >= 0)
        {
            m_nHighestLevel = std::max(m_nHighestLevel, nCollapseLevel);
            m_nLowestLevel = std::min(m_nLowestLevel, nCollapseLevel);
        }
    }
}

void CExtRibbonPage::ApplyCollapseLevel(CExtBarButton* pParent, int nLevel, bool bShow, bool bHide, bool bRestore)
{
    LayoutLock lock(m_nLayoutLock);
    const int nCount = pParent != nullptr ? pParent->ChildCount() : GetGroupButtonCount();
    for (int i = 0; i < nCount; ++i)
    {
        CExtBarButton* pChild = pParent != nullptr ? pParent->ChildGet(i) : GetGroupButton(i);
        if (pChild == nullptr || (pChild->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0)
            continue;
        GiveLevel(pChild, nLevel);
        if (pParent != nullptr)
        {
            if (bShow)
                pChild->Show(true);
            else if (bHide)
                pChild->Show(false);
        }
        else if (bRestore)
        {
            if (auto* pGroup = dynamic_cast<CExtRibbonButtonGroup*>(pChild))
                pGroup->SetCollapsed(false);
        }
        ApplyCollapseLevel(pChild, nLevel, bShow, bHide, false);
    }
}

int CExtRibbonPage::CollapseGroup(CExtBarButton* pButton, int nLevel, bool bAllowCollapse)
{
    if (!IsShownLayoutButton(pButton))
        return 0;
    if (m_nFittedLevel != kNotMeasured && LevelOf(pButton) == nLevel)
        return 0;
    auto* pGroup = dynamic_cast<CExtRibbonButtonGroup*>(pButton);
    int nChanges = 0;
    if (pGroup != nullptr && pGroup->GetParentButton() == nullptr)
    {
        if (bAllowCollapse)
        {
            const int nCollapseLevel = CollapseLevelOf(pGroup);
            const bool bCollapse = nCollapseLevel >= nLevel && nCollapseLevel != kNeverCollapse;
            if (bCollapse != pGroup->IsCollapsed())
            {
                pGroup->SetCollapsed(bCollapse);
                GiveLevel(pGroup, nLevel);
                ApplyCollapseLevel(pGroup, nLevel, !bCollapse, bCollapse, false);
                return 1;
            }
        }
        if (pGroup->IsCollapsed())
            return 0;
        if (GiveLevel(pGroup, nLevel))
            ++nChanges;
    }
    for (int i = pButton->ChildCount() - 1; i >= 0; --i)
    {
        CExtBarButton* pChild = pButton->ChildGet(i);
        if (!IsShownLayoutButton(pChild))
            continue;
        if (GiveLevel(pChild, nLevel))
            ++nChanges;
        nChanges += CollapseGroup(pChild, nLevel, false);
    }
    return nChanges;
}

int CExtRibbonPage::StepCollapse(CExtBarButton* pParent, int nLevel, int nAtMost, bool bRaise, bool bCollapsingPass)
{
    int nChanges = 0;
    const int nCount = pParent != nullptr ? pParent->ChildCount() : GetGroupButtonCount();
    for (int i = nCount - 1; i >= 0 && nChanges < nAtMost; --i)
    {
        CExtBarButton* pItem = pParent != nullptr ? pParent->ChildGet(i) : GetGroupButton(i);
        if (!IsShownLayoutButton(pItem))
            continue;
        if (pParent == nullptr && !bCollapsingPass)
        {
            auto* pGroup = dynamic_cast<CExtRibbonButtonGroup*>(pItem);
            if (pGroup != nullptr && pGroup->IsCollapsed())
                continue;
            nChanges += StepCollapse(pItem, nLevel, nAtMost - nChanges, bRaise, false);
            if (nChanges >= nAtMost)
            {
                GiveLevel(pItem, nLevel);
                break;
            }
            continue;
        }
        const int nItemLevel = bCollapsingPass ? CollapseLevelOf(pItem) : LevelOf(pItem);
        // A group collapses at or below its collapse level, so in the
        // collapsing pass a collapse level equal to the level counts.
        const bool bCandidate =
            bRaise ? nItemLevel < nLevel : (bCollapsingPass ? nItemLevel >= nLevel : nItemLevel > nLevel);
        if (!bCandidate)
            continue;
        if (!bCollapsingPass)
        {
            if (GiveLevel(pItem, nLevel))
                ++nChanges;
            continue;
        }
        auto* pGroup = dynamic_cast<CExtRibbonButtonGroup*>(pItem);
        if (pGroup == nullptr || CollapseLevelOf(pGroup) == kNeverCollapse)
            continue;
        if (pGroup->SetRibbonCollapseLevel(nLevel))
        {
            ApplyCollapseLevel(pGroup, nLevel, !pGroup->IsCollapsed(), pGroup->IsCollapsed(), false);
            ++nChanges;
        }
    }
    return nChanges;
}

void CExtRibbonPage::MeasureGroups(CSize& size, CDC& dc, int x, int y, int& nCount)
{
    size = CSize(0, 0);
    nCount = 0;
    if (!IsExpanded())
        return;
    LayoutLock lock(m_nLayoutLock);
    const CRect rcMargins = GetGroupAreaMargins();
    x += rcMargins.left;
    y += rcMargins.top;
    const UINT nPass = GetLayoutPassSerial();
    if (nPass != m_nPlacementPass)
    {
        m_nPlacementPass = nPass;
        m_arrPlacements.clear();
    }
    for (size_t i = 0; i < m_arrGroupButtons.size(); ++i)
    {
        CExtRibbonButtonGroup* pGroup = m_arrGroupButtons[i];
        if (!IsShownLayoutButton(pGroup))
            continue;
        CSize sizeGroup(0, 0);
        if (!IsGroupPlacedAlready(i, pGroup, CPoint(x, y), sizeGroup))
        {
            sizeGroup = pGroup->LayoutGroup(dc, CPoint(x, y), true);
            RememberGroupPlacement(i, pGroup, CPoint(x, y), sizeGroup);
        }
        x += sizeGroup.cx;
        size.cx += sizeGroup.cx;
        size.cy = std::max(size.cy, static_cast<LONG>(sizeGroup.cy));
        ++nCount;
    }
    size.cx += rcMargins.left + rcMargins.right;
    size.cy += rcMargins.top + rcMargins.bottom;
}

bool CExtRibbonPage::IsGroupPlacedAlready(size_t nIndex, CExtRibbonButtonGroup* pGroup, CPoint ptOrigin, CSize& size)
{
    if (m_nPlacementPass == 0 || nIndex >= m_arrPlacements.size())
        return false;
    GroupPlacement& placed = m_arrPlacements[nIndex];
    if (placed.pGroup != pGroup)
        return false;
    size_t nPos = 0;
    if (!HasLayoutState(pGroup, placed.state, nPos) || nPos != placed.state.size())
        return false;
    if (placed.ptOrigin != ptOrigin)
    {
        if (!MovePlacedGroup(pGroup, ptOrigin - placed.ptOrigin))
            return false;
        placed.ptOrigin = ptOrigin;
    }
    size = placed.size;
    return true;
}

bool CExtRibbonPage::MovePlacedGroup(CExtRibbonButtonGroup* pGroup, CSize sizeOffset)
{
    // Other groups may lay out by more than their buttons' rectangles; a
    // dialog launcher is placed apart from the origin, and a button with
    // buttons inside is laid out by its own rules.
    const CRuntimeClass* pClass = pGroup->GetRuntimeClass();
    if (pClass != RUNTIME_CLASS(CExtRibbonButtonGroup) && pClass != RUNTIME_CLASS(CExtRibbonButtonToolGroup))
        return false;
    const bool bCollapsed = pGroup->IsCollapsed();
    if (!bCollapsed)
    {
        for (int i = 0; i < pGroup->ChildCount(); ++i)
        {
            const CExtBarButton* pChild = pGroup->ChildGet(i);
            if (pChild->ChildCount() != 0 || pChild->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonDialogLauncher)))
                return false;
        }
    }
    CRect rc = pGroup->GetRect();
    rc.OffsetRect(sizeOffset);
    pGroup->CExtBarButton::SetRect(rc);
    // A collapsed group's layout places the group alone; otherwise the shown
    // buttons, as the layout would.
    if (bCollapsed)
        return true;
    for (int i = 0; i < pGroup->ChildCount(); ++i)
    {
        CExtBarButton* pChild = pGroup->ChildGet(i);
        if (!IsShownLayoutButton(pChild))
            continue;
        CRect rcChild = pChild->GetRect();
        rcChild.OffsetRect(sizeOffset);
        pChild->SetRect(rcChild);
    }
    return true;
}

void CExtRibbonPage::RememberGroupPlacement(size_t nIndex, CExtRibbonButtonGroup* pGroup, CPoint ptOrigin, CSize size)
{
    if (m_nPlacementPass == 0)
        return;
    if (m_arrPlacements.size() <= nIndex)
        m_arrPlacements.resize(nIndex + 1);
    GroupPlacement& placed = m_arrPlacements[nIndex];
    placed.pGroup = pGroup;
    placed.ptOrigin = ptOrigin;
    placed.size = size;
    placed.state.clear();
    AppendLayoutState(pGroup, placed.state);
}

void CExtRibbonPage::ArrangeGroups(CDC& dc, const CRect& rcGroupArea)
{
    ForgetGroupPlacements();
    {
        LayoutLock lock(m_nLayoutLock);
        const CRect rcMargins = GetGroupAreaMargins();
        for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
        {
            if (!IsExpanded())
            {
                pGroup->Show(false);
                continue;
            }
            if (!IsShownLayoutButton(pGroup))
                continue;
            CRect rc = pGroup->GetRect();
            rc.top = rcGroupArea.top + rcMargins.top;
            rc.bottom = rcGroupArea.bottom - rcMargins.bottom;
            // The group lays its children out at the new corner and takes
            // its measured height; then it gets the whole band, so that its
            // caption and column alignment use the band's height.
            pGroup->SetRect(rc);
            pGroup->CExtBarButton::SetRect(rc);
            pGroup->OnAfterLayout(dc);
        }
    }
    SyncControlWindows();
}

void CExtRibbonPage::SyncControlWindows()
{
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = GetButton(i);
        const HWND hWndCtrl = pButton != nullptr ? pButton->GetCtrl() : nullptr;
        if (hWndCtrl == nullptr || !::IsWindow(hWndCtrl))
            continue;
        const CRect rc = pButton->GetRect();
        const bool bShow = IsShownLayoutButton(pButton) && !rc.IsRectEmpty();
        // A window already in place, shown or hidden as it should be, is
        // left alone: most arrangements move few buttons.
        CRect rcNow;
        ::GetWindowRect(hWndCtrl, &rcNow);
        ::MapWindowPoints(nullptr, ::GetParent(hWndCtrl), reinterpret_cast<POINT*>(&rcNow), 2);
        const bool bShown = (::GetWindowLongA(hWndCtrl, GWL_STYLE) & WS_VISIBLE) != 0;
        if (rcNow != rc || bShown != bShow)
            ::SetWindowPos(hWndCtrl, nullptr, rc.left, rc.top, rc.Width(), rc.Height(),
                           SWP_NOZORDER | SWP_NOACTIVATE | (bShow ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
        const BOOL bEnable = pButton->IsDisabled() ? FALSE : TRUE;
        if ((::IsWindowEnabled(hWndCtrl) != FALSE) != (bEnable != FALSE))
            ::EnableWindow(hWndCtrl, bEnable);
    }
}

int CExtRibbonPage::MeasureInto(CDC& dc, CRect& rcGroupArea)
{
    CSize size(0, 0);
    int nCount = 0;
    MeasureGroups(size, dc, rcGroupArea.left, rcGroupArea.top, nCount);
    if (rcGroupArea.bottom < rcGroupArea.top + size.cy)
        rcGroupArea.bottom = rcGroupArea.top + size.cy;
    m_nFittedWidth = size.cx; // the last measured width; kept when it fits
    m_nMeasuredHeight = size.cy;
    return nCount;
}

bool CExtRibbonPage::FitGroupWise(CDC& dc, CRect& rcGroupArea, int nWidth)
{
    int nStart = m_nHighestLevel;
    bool bFromTop = false;
    if (m_nAvailableWidth != kNotMeasured)
    {
        if (nWidth == m_nAvailableWidth)
            return false;
        if (nWidth < m_nAvailableWidth)
        {
            if (m_nFittedWidth != kNotMeasured && m_nFittedWidth <= nWidth)
            {
                m_nAvailableWidth = nWidth;
                return false;
            }
            if (m_nFittedLevel != kNotMeasured)
                nStart = m_nFittedLevel;
        }
        else
        {
            ResetLayoutCache();
            nStart = m_nHighestLevel;
            bFromTop = true;
        }
    }
    // The walk from the highest level is the one kept: made again over the
    // same inputs, a measurement that did not fit is not made again.
    std::string sInputs;
    bool bKept = false;
    if (bFromTop && GetLayoutPassSerial() != 0 && ReadLayoutInputs(sInputs))
    {
        bKept = sInputs == m_walk.sInputs;
        if (!bKept)
        {
            m_walk.sInputs = sInputs;
            m_walk.sizes.clear();
        }
    }
    else
        bFromTop = false;
    size_t nStep = 0;
    bool bMeasuredLast = true;
    // Measures the row at this step of the walk (or takes the kept size when
    // the row does not fit); true when it fits.
    const auto fnMeasureStep = [&]() {
        const size_t nThis = nStep++;
        if (bKept && nThis < m_walk.sizes.size() && m_walk.sizes[nThis].cx > nWidth)
        {
            const CSize size = m_walk.sizes[nThis];
            if (rcGroupArea.bottom < rcGroupArea.top + size.cy)
                rcGroupArea.bottom = rcGroupArea.top + size.cy;
            m_nFittedWidth = size.cx;
            bMeasuredLast = false;
            return false;
        }
        MeasureInto(dc, rcGroupArea);
        bMeasuredLast = true;
        if (bFromTop)
        {
            // The height the row took: the area grows to it.
            const CSize size(m_nFittedWidth, m_nMeasuredHeight);
            if (nThis < m_walk.sizes.size())
                m_walk.sizes[nThis] = size;
            else if (nThis == m_walk.sizes.size())
                m_walk.sizes.push_back(size);
        }
        return m_nFittedWidth <= nWidth;
    };
    for (;;)
    {
        const bool bAllowCollapse = (m_nLayoutFlags & LAYOUT_COLLAPSING) != 0;
        for (int nLevel = nStart; nLevel >= m_nLowestLevel; --nLevel)
        {
            if (nLevel == nStart)
            {
                for (int i = GetGroupButtonCount() - 1; i >= 0; --i)
                    CollapseGroup(GetGroupButton(i), nLevel, bAllowCollapse);
                if (fnMeasureStep())
                {
                    m_nAvailableWidth = nWidth;
                    m_nFittedLevel = nLevel;
                    return true;
                }
                continue;
            }
            for (int i = GetGroupButtonCount() - 1; i >= 0; --i)
            {
                if (CollapseGroup(GetGroupButton(i), nLevel, bAllowCollapse) == 0)
                    continue;
                if (fnMeasureStep())
                {
                    m_nAvailableWidth = nWidth;
                    m_nFittedLevel = nLevel;
                    return true;
                }
            }
        }
        if (bAllowCollapse)
            break;
        m_nLayoutFlags |= LAYOUT_COLLAPSING;
        m_nFittedLevel = m_nHighestLevel;
        nStart = m_nHighestLevel;
    }
    // Nothing fits: the groups are placed as the last measurement left them.
    if (!bMeasuredLast)
    {
        bKept = false;
        --nStep;
        fnMeasureStep();
    }
    m_nAvailableWidth = nWidth;
    return true;
}

bool CExtRibbonPage::FitGlobal(CDC& dc, CRect& rcGroupArea, int nWidth)
{
    m_nLayoutFlags &= ~LAYOUT_COLLAPSING;
    for (int nLevel = m_nHighestLevel; nLevel >= m_nLowestLevel;)
    {
        const int nChanges = StepCollapse(nullptr, nLevel, 1, false, false);
        if (nChanges != 0 || nLevel == m_nHighestLevel)
        {
            if (MeasureInto(dc, rcGroupArea) == 0)
                return false;
            if (m_nFittedWidth <= nWidth)
            {
                m_nAvailableWidth = nWidth;
                m_nFittedLevel = nLevel;
                return true;
            }
        }
        if (nChanges == 0)
            --nLevel;
    }
    m_nLayoutFlags |= LAYOUT_COLLAPSING;
    for (int nLevel = m_nHighestLevel; nLevel >= m_nLowestLevel;)
    {
        const int nChanges = StepCollapse(nullptr, nLevel, 1, false, true);
        if (nChanges != 0)
        {
            MeasureInto(dc, rcGroupArea);
            if (m_nFittedWidth <= nWidth)
                break;
        }
        else
            --nLevel;
    }
    m_nAvailableWidth = nWidth;
    return true;
}

bool CExtRibbonPage::FitGroups(CDC& dc, CRect& rcGroupArea)
{
    if (!IsExpanded())
        return true;
    if (IsPopupPage())
    {
        // A popup's page shows its groups at full size (the popup was sized
        // to them): measuring places them side by side from the left, which
        // the arrangement then keeps.
        CSize sizeGroups(0, 0);
        int nCount = 0;
        MeasureGroups(sizeGroups, dc, rcGroupArea.left, rcGroupArea.top, nCount);
        return true;
    }
    const int nWidth = rcGroupArea.Width();
    return IsGroupWiseCollapse() ? FitGroupWise(dc, rcGroupArea, nWidth) : FitGlobal(dc, rcGroupArea, nWidth);
}

void CExtRibbonPage::RecalcLayout()
{
    if (GetSafeHwnd() == nullptr || m_nLayoutLock != 0)
        return;
    PassMetricsScope pass(m_passMetrics, m_keptMetrics, m_nPassCounter, IsMeasureCacheEnabled(), GetMetricsKey());
    if ((m_nLayoutFlags & LAYOUT_DIRTY) != 0)
    {
        ResetLayoutCache();
        // A hidden page stays dirty until it is shown.
        if (IsWindowVisible())
            m_nLayoutFlags &= ~LAYOUT_DIRTY;
    }
    const int nTop = GetTabRowHeight() + GetCaptionHeight() + GetCaptionBandExtra();
    const int nBottom = GetBottomQatbHeight();
    if (!IsGroupWiseCollapse() || m_nAvailableWidth == kNotMeasured)
        ApplyCollapseLevel(nullptr, kFullLevel, true, false, true);
    CRect rcClient;
    GetClientRect(&rcClient);
    m_nLaidOutHeight = rcClient.Height();
    CRect rcGroupArea = rcClient;
    rcGroupArea.top += nTop;
    rcGroupArea.bottom -= nBottom;
    CRect rcTabRow(rcClient.left, rcGroupArea.top - GetTabRowHeight(), rcClient.right, rcGroupArea.top);
    AdjustTabRowRect(rcTabRow);
    CClientDC dc(this);
    const bool bArrange = FitGroups(dc, rcGroupArea);
    // The inline galleries lay their items out again, also when the groups
    // stay where they are.
    for (int i = 0; i < GetButtonsCount(); ++i)
        if (auto* pGallery = dynamic_cast<CExtRibbonButtonGallery*>(GetButton(i)))
            pGallery->RecalcInplaceGalleryLayout();
    if (bArrange)
    {
        // The row was measured from the area's left edge: it keeps its
        // scroll position as far as the new width allows.
        m_rcGroupScrollArea = rcGroupArea;
        m_nGroupScrollMax = 0;
        if (IsExpanded() && !IsPopupPage() && m_nFittedWidth != kNotMeasured)
            m_nGroupScrollMax = std::max(0, m_nFittedWidth - rcGroupArea.Width());
        m_nGroupScrollPos = std::clamp(m_nGroupScrollPos, 0, m_nGroupScrollMax);
        ShiftGroups(-m_nGroupScrollPos);
        ArrangeGroups(dc, rcGroupArea);
    }
    LayoutTabRow(dc, rcTabRow);
}

void CExtRibbonPage::ShiftGroups(int nOffset)
{
    if (nOffset == 0)
        return;
    for (CExtRibbonButtonGroup* pGroup : m_arrGroupButtons)
    {
        if (!IsShownLayoutButton(pGroup))
            continue;
        CRect rc = pGroup->GetRect();
        rc.OffsetRect(nOffset, 0);
        pGroup->CExtBarButton::SetRect(rc);
    }
}

CRect CExtRibbonPage::GetGroupScrollButtonRect(bool bLeft) const
{
    if (m_nGroupScrollMax <= 0 || !IsExpanded() ||
        (bLeft ? m_nGroupScrollPos <= 0 : m_nGroupScrollPos >= m_nGroupScrollMax))
        return CRect(0, 0, 0, 0);
    const int nWidth = GroupScrollButtonWidth();
    CRect rc = m_rcGroupScrollArea;
    if (bLeft)
        rc.right = rc.left + nWidth;
    else
        rc.left = rc.right - nWidth;
    return rc;
}

void CExtRibbonPage::SetGroupScrollPos(int nPos)
{
    nPos = std::clamp(nPos, 0, m_nGroupScrollMax);
    if (nPos == m_nGroupScrollPos || GetSafeHwnd() == nullptr)
        return;
    ShiftGroups(m_nGroupScrollPos - nPos);
    m_nGroupScrollPos = nPos;
    CClientDC dc(this);
    ArrangeGroups(dc, m_rcGroupScrollArea);
    Invalidate(FALSE);
}

void CExtRibbonPage::ScrollGroupIntoView(CExtBarButton* pButton)
{
    if (pButton == nullptr || m_nGroupScrollMax <= 0 || GetSafeHwnd() == nullptr)
        return;
    CExtBarButton* pGroup = pButton;
    while (auto* pParent = dynamic_cast<CExtBarButton*>(pGroup->GetParentButton()))
        pGroup = pParent;
    if (std::find(m_arrGroupButtons.begin(), m_arrGroupButtons.end(), pGroup) == m_arrGroupButtons.end() ||
        !IsShownLayoutButton(pGroup))
        return;
    // A group wider than the room between the buttons shows the button.
    const int nButton = GroupScrollButtonWidth();
    const int nLeft = m_rcGroupScrollArea.left + nButton;
    const int nRight = m_rcGroupScrollArea.right - nButton;
    CRect rc = pGroup->GetRect();
    if (rc.Width() > nRight - nLeft)
        rc = pButton->GetRect();
    int nPos = m_nGroupScrollPos;
    if (rc.left < nLeft)
        nPos -= nLeft - rc.left;
    else if (rc.right > nRight)
        nPos += rc.right - nRight;
    SetGroupScrollPos(nPos);
}

void CExtRibbonPage::UpdateKeyboardHighlight(bool bRedraw)
{
    if (IsKeyboardTrackingMode())
        ScrollGroupIntoView(GetButton(GetKeyboardTrackedIndex()));
    CExtMenuControlBar::UpdateKeyboardHighlight(bRedraw);
}

void CExtRibbonPage::ScrollGroups(bool bLeft)
{
    const int nStep = std::max(1, m_rcGroupScrollArea.Width() - 2 * GroupScrollButtonWidth());
    SetGroupScrollPos(m_nGroupScrollPos + (bLeft ? -nStep : nStep));
}

void CExtRibbonPage::RecalcButtonsLayout()
{
    // Within WM_SIZE sent from the page's WM_WINDOWPOSCHANGED: that message
    // lays out when its default handling returns, and the layout it makes
    // then reads the same size and whatever changed meanwhile.
    if (m_bSizeWithinMove)
        return;
    RecalcLayout();
}

CExtRibbonPage::MetricsKey CExtRibbonPage::GetMetricsKey() const
{
    return MetricsKey{m_nMeasureGeneration, g_PaintManager.GetPM(), m_nRibbonState, m_nPageKind};
}

CSize CExtRibbonPage::CalcRibbonSize(int nWidth)
{
    // The frame asks at each of its layouts: the group area's height is the
    // one the layouts read.
    PassMetricsScope pass(m_passMetrics, m_keptMetrics, m_nPassCounter, IsMeasureCacheEnabled(), GetMetricsKey());
    if (nWidth < 0)
    {
        nWidth = 0;
        if (CWnd* pParent = GetSafeHwnd() != nullptr ? GetParent() : nullptr)
        {
            CRect rc;
            pParent->GetClientRect(&rc);
            nWidth = rc.Width();
        }
    }
    const int nHeight = GetBottomQatbHeight() + GetCaptionHeight() + GetCaptionBandExtra() + GetTabRowHeight() +
                        GetGroupAreaHeight(nullptr);
    return CSize(nWidth, nHeight);
}

CSize CExtRibbonPage::CalcFixedLayout(BOOL, BOOL)
{
    return CalcRibbonSize(-1);
}

CSize CExtRibbonPage::CalcDynamicLayout(int, DWORD)
{
    return CalcRibbonSize(-1);
}

void CExtRibbonPage::LayoutTabRow(CDC& dc, const CRect& rcTabRow)
{
    m_nTabSeparatorAlpha = 0;
    // Right-side buttons, from the last, at the right edge.
    int nRight = rcTabRow.right;
    const CSize sizeDefault = GetDefaultButtonSize();
    for (auto it = m_arrRightButtons.rbegin(); it != m_arrRightButtons.rend(); ++it)
    {
        CExtBarButton* pButton = *it;
        if (!IsShownLayoutButton(pButton))
            continue;
        const CSize size = pButton->MeasureButton(dc, sizeDefault.cx, sizeDefault.cy, true);
        const int nTop = rcTabRow.top + (rcTabRow.Height() - size.cy) / 2;
        pButton->SetRect(CRect(nRight - size.cx, nTop, nRight, nTop + size.cy));
        if (auto* pRibbonButton = dynamic_cast<CExtRibbonButton*>(pButton))
            pRibbonButton->OnAfterLayout(dc);
        nRight -= size.cx;
    }
    // Tabs from the left edge, reaching the overlap down into the groups.
    const int nOverlap = GetTabOverlap();
    std::vector<CExtBarButton*> arrTabs;
    std::vector<int> arrWidths;
    int nTotal = 0;
    int nShrinkable = 0;
    for (CExtBarButton* pTab : m_arrTabButtons)
    {
        if (!IsShownLayoutButton(pTab))
            continue;
        const int nWidth = pTab->MeasureButton(dc, 10, rcTabRow.Height(), true).cx;
        arrTabs.push_back(pTab);
        arrWidths.push_back(nWidth);
        nTotal += nWidth;
        if (nWidth >= kMinTabWidth)
            ++nShrinkable;
    }
    const int nSpace = nRight - rcTabRow.left;
    if (nShrinkable > 0 && nTotal > nSpace)
    {
        const int nTotalBefore = nTotal;
        while (nTotal > nSpace && nShrinkable > 0)
        {
            const int nPer = (nTotal - nSpace) / nShrinkable;
            int nRest = (nTotal - nSpace) % nShrinkable;
            if (nPer == 0 && nRest == 0)
                break;
            const int nTotalPass = nTotal;
            nTotal = 0;
            nShrinkable = 0;
            for (int& nWidth : arrWidths)
            {
                if (nWidth > kMinTabWidth)
                {
                    int nCut = nPer;
                    if (nRest > 0)
                    {
                        ++nCut;
                        --nRest;
                    }
                    nWidth = std::max(kMinTabWidth, nWidth - nCut);
                }
                if (nWidth > kMinTabWidth)
                    ++nShrinkable;
                nTotal += nWidth;
            }
            if (nTotal == nTotalPass)
                break;
        }
        if (nSpace <= 0)
            m_nTabSeparatorAlpha = 255;
        else if (nSpace < nTotalBefore)
        {
            const int nAlpha = 255 - ::MulDiv(nSpace, 255, nTotalBefore);
            if (nAlpha > 64)
                m_nTabSeparatorAlpha = static_cast<BYTE>(nAlpha);
        }
    }
    int x = rcTabRow.left;
    for (size_t i = 0; i < arrTabs.size(); ++i)
    {
        arrTabs[i]->SetRect(CRect(x, rcTabRow.top, x + arrWidths[i], rcTabRow.bottom + nOverlap));
        x += arrWidths[i];
    }
}
