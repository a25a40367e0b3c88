// CExtToolControlBar: keyboard navigation between buttons and the mnemonic
// search that the menu bar's keyboard uses.
#include "toolkit/toolbar/tool_control_bar.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/toolbar/mdi_buttons.h"

#include <algorithm>
#include <cstdlib>
#include <typeinfo>
#include <vector>

namespace {

// Decides whether a button can be a keyboard stop. A button with child buttons is passed over,
// since its children count as stops of their own. A disabled button is refused when bSkipDisabled
// is set. The const_cast is there because IsSeparator is called on a non-const button.
bool IsNavigableButton(const CExtBarButton* pButton, bool bSkipDisabled)
{
    return pButton != nullptr && pButton->IsVisible() && (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0 &&
           !const_cast<CExtBarButton*>(pButton)->IsSeparator() && pButton->ChildCount() == 0 &&
           !(bSkipDisabled && pButton->IsDisabled());
}

} // namespace

// Steps from nIndex in one direction and wraps at both ends. With 5 buttons, forward from 4 gives
// 5, which becomes 0; backward from 0 gives -1, which becomes 4. Starting from -1 works too:
// forward tries 0 first, backward tries the last one.
int CExtToolControlBar::GetNextNavigableIndex(int nIndex, bool bForward, bool bSkipDisabled) const
{
    const int nCount = GetButtonsCount();
    if (nCount <= 0)
        return -1;
    // The single button is returned without asking whether it is navigable.
    if (nCount == 1)
        return 0;
    int i = nIndex;
    // The nCount steps bring the walk back to a valid nIndex at the end, so the start itself is
    // tried last and the loop ends even when nothing is navigable.
    for (int nStep = 0; nStep < nCount; ++nStep)
    {
        i += bForward ? 1 : -1;
        if (i >= nCount)
            i = 0;
        else if (i < 0)
            i = nCount - 1;
        if (IsNavigableButton(GetButton(i), bSkipDisabled))
            return i;
    }
    return nIndex;
}

// Returns the index of the first button whose mnemonic is chKey regardless of case, the chevron's
// index when that button is not visible, or -1.
int CExtToolControlBar::FindButtonByMnemonic(TCHAR chKey) const
{
    TCHAR chWanted = chKey;
    ::CharUpperBuffA(&chWanted, 1);
    // Without a profile the menu text of a command can't be looked up, and the button's own text
    // alone is searched.
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd());
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = GetButton(i);
        if (pButton == nullptr || IsChevronAt(i) || pButton->IsSeparator() ||
            (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0 ||
            dynamic_cast<CExtBarMdiDocButton*>(pButton) != nullptr)
            continue;
        // The cast to int also rejects ids with the top bit set, which turn negative.
        if (static_cast<int>(pButton->GetCmdID(false)) <= 0 || !CExtCmdManager::IsCommandId(pButton->GetCmdID(true)))
            continue;
        // The button's text, else its command's menu text, carries the "&".
        CString sText = pButton->GetButtonText();
        if (sText.Find('&') < 0 && sProfile != nullptr)
            if (CExtCmdItem* pCmd = g_CmdManager->FindCommand(sProfile, pButton->GetCmdID(true)))
                sText = pCmd->m_sMenuText;
        // A doubled "&&" stands for a literal ampersand, so the search resumes two characters on.
        // In "A&&B&C" the hit at 1 is skipped, the next one at 4 yields C. The first real mnemonic
        // decides: if it differs, the button is given up.
        for (int nAt = sText.Find('&'); nAt >= 0 && nAt + 1 < sText.GetLength(); nAt = sText.Find('&', nAt + 2))
        {
            TCHAR ch = sText[nAt + 1];
            if (ch == '&')
                continue;
            ::CharUpperBuffA(&ch, 1);
            if (ch != chWanted)
                break;
            // Buttons with STYLE_HIDDEN were skipped above, so this one is merely not shown at
            // present. The chevron answers for it if it stands last; otherwise the search ends
            // with -1, without trying later buttons.
            if (!pButton->IsVisible())
            {
                const int nChevron = GetButtonsCount() - 1;
                return IsChevronAt(nChevron) ? nChevron : -1;
            }
            return i;
        }
    }
    return -1;
}

// Replaces bits 0x02 and 0x04 together and keeps the others, since bit 0x01 of the same byte is
// the drop-down tip switch of SetTipForDropDown.
void CExtToolControlBar::SetKeyboardNavigation(bool bHorizontal, bool bVertical)
{
    m_nInputFlags = static_cast<BYTE>((m_nInputFlags & ~0x06) | (bHorizontal ? 0x02 : 0) | (bVertical ? 0x04 : 0));
}

// Last word on an arrow key's target, asked by HandleNavigationKey after it has chosen one. Here
// each target is accepted; a refusal would make the key return -1.
bool CExtToolControlBar::AcceptNavigationTarget(UINT /*nVirtKey*/, int /*nPass*/, int /*nFrom*/, int /*nTo*/)
{
    return true;
}

namespace {

// Whether the candidate lies beyond the current rectangle in the arrow's
// direction: its near edge at or past the current far edge; or, where the
// two overlap along the axis, its centre beyond the current centre and
// within half the current extent across the axis. (Buttons of a row and
// rows of a bar touch, so a touching edge counts as past it.)
bool LiesBeyond(UINT nVirtKey, const CRect& rcFrom, const CRect& rcTo)
{
    const bool bHorizontal = nVirtKey == VK_LEFT || nVirtKey == VK_RIGHT;
    const bool bForward = nVirtKey == VK_RIGHT || nVirtKey == VK_DOWN;
    // The gap between the facing edges, negative when they overlap. For VK_RIGHT from 0..23 to
    // 23..46 it is 23 - 23 = 0, which counts as beyond.
    const int nGap = bHorizontal ? (bForward ? rcTo.left - rcFrom.right : rcFrom.left - rcTo.right)
                                 : (bForward ? rcTo.top - rcFrom.bottom : rcFrom.top - rcTo.bottom);
    if (nGap >= 0)
        return true;
    const CPoint ptFrom = rcFrom.CenterPoint();
    const CPoint ptTo = rcTo.CenterPoint();
    const int nAlong = bHorizontal ? ptTo.x - ptFrom.x : ptTo.y - ptFrom.y;
    // Equal centres are neither before nor after each other, so they fail in both directions.
    if (bForward ? nAlong <= 0 : nAlong >= 0)
        return false;
    const int nCross = bHorizontal ? std::abs(ptTo.y - ptFrom.y) : std::abs(ptTo.x - ptFrom.x);
    // With a current rectangle 100 wide and 22 high, a candidate at x 60..160, y 5..27 has its
    // centre 60 further right and 5 lower; 5 is below 11, so it lies beyond for VK_RIGHT.
    return nCross < (bHorizontal ? rcFrom.Height() : rcFrom.Width()) / 2;
}

// Whether the two rectangles share some extent across the arrow's axis.
bool OverlapsAcross(UINT nVirtKey, const CRect& rcFrom, const CRect& rcTo)
{
    // The comparisons are strict, so rows that merely touch (one ending at 22, the next starting
    // at 22) do not overlap.
    if (nVirtKey == VK_LEFT || nVirtKey == VK_RIGHT)
        return rcTo.top < rcFrom.bottom && rcTo.bottom > rcFrom.top;
    return rcTo.left < rcFrom.right && rcTo.right > rcFrom.left;
}

} // namespace

// Returns the index to move to, nIndex to stay in place, or -1 when navigation is off, the key is
// not a navigation key or no target is available.
int CExtToolControlBar::HandleNavigationKey(UINT nVirtKey, int nIndex)
{
    const bool bHorizontal = (m_nInputFlags & 0x02) != 0;
    const bool bVertical = (m_nInputFlags & 0x04) != 0;
    if (!bHorizontal && !bVertical)
        return -1;
    if (nVirtKey != VK_TAB && nVirtKey != VK_LEFT && nVirtKey != VK_UP && nVirtKey != VK_RIGHT && nVirtKey != VK_DOWN)
        return -1;
    std::vector<CExtBarButton*> arrButtons;
    const bool bCollected = CollectNavigableButtons(arrButtons);
    CExtBarButton* pCurrent = GetButton(nIndex);
    const auto itCurrent = std::find(arrButtons.begin(), arrButtons.end(), pCurrent);
    if (nVirtKey == VK_TAB)
    {
        const bool bBack = (::GetKeyState(VK_SHIFT) & 0x8000) != 0;
        if (bCollected)
        {
            if (arrButtons.empty())
                return -1;
            const int nCount = static_cast<int>(arrButtons.size());
            // When the current button is not in the list, the start is chosen so that the step
            // below lands on an end. With 4 buttons, forward goes from 3 to (3 + 1) % 4 = 0,
            // backward from 0 to (0 + 3) % 4 = 3.
            int nAt = itCurrent != arrButtons.end() ? static_cast<int>(itCurrent - arrButtons.begin())
                                                    : (bBack ? 0 : nCount - 1);
            nAt = (nAt + (bBack ? nCount - 1 : 1)) % nCount;
            return IndexOfButton(arrButtons[static_cast<size_t>(nAt)]);
        }
        nVirtKey = bBack ? VK_LEFT : VK_RIGHT;
    }
    const bool bAlong = nVirtKey == VK_LEFT || nVirtKey == VK_RIGHT;
    // An arrow along a switched-off axis keeps the position instead of returning -1.
    if (bAlong ? !bHorizontal : !bVertical)
        return nIndex;
    // Also covers an nIndex without a button, so pCurrent can be dereferenced further down. The
    // leftmost button is taken, the topmost one on a tie.
    if (itCurrent == arrButtons.end())
    {
        CExtBarButton* pFirst = nullptr;
        for (CExtBarButton* pButton : arrButtons)
        {
            const CRect rc = pButton->GetKeyTipRect();
            if (pFirst == nullptr || rc.left < pFirst->GetKeyTipRect().left ||
                (rc.left == pFirst->GetKeyTipRect().left && rc.top < pFirst->GetKeyTipRect().top))
                pFirst = pButton;
        }
        return pFirst != nullptr ? IndexOfButton(pFirst) : -1;
    }
    const CRect rcFrom = pCurrent->GetKeyTipRect();
    const CPoint ptFrom = rcFrom.CenterPoint();
    // Each pass loosens the rule: first the same class and a shared extent across the axis, then a
    // shared extent with no regard to class, then whatever lies beyond. A later pass runs only if
    // the earlier one found nothing.
    for (int nPass = 1; nPass <= 3; ++nPass)
    {
        CExtBarButton* pBest = nullptr;
        long long nBest = 0;
        for (CExtBarButton* pButton : arrButtons)
        {
            if (pButton == pCurrent)
                continue;
            const CRect rcTo = pButton->GetKeyTipRect();
            if (!LiesBeyond(nVirtKey, rcFrom, rcTo))
                continue;
            if (nPass == 1 && typeid(*pButton) != typeid(*pCurrent))
                continue;
            if (nPass < 3 && !OverlapsAcross(nVirtKey, rcFrom, rcTo))
                continue;
            const CPoint ptTo = rcTo.CenterPoint();
            const long long dx = ptTo.x - ptFrom.x;
            const long long dy = ptTo.y - ptFrom.y;
            // Squared distances order the candidates just as real ones would, without a root; 64
            // bits keep the squares from overflowing.
            const long long nDistance = dx * dx + dy * dy;
            // On equal distance a button of the same parent as the current
            // one wins (the buttons of one group stay together).
            if (pBest == nullptr || nDistance < nBest ||
                (nDistance == nBest && pButton->GetParentButton() == pCurrent->GetParentButton() &&
                 pBest->GetParentButton() != pCurrent->GetParentButton()))
            {
                pBest = pButton;
                nBest = nDistance;
            }
        }
        if (pBest != nullptr)
        {
            const int nTo = IndexOfButton(pBest);
            // A refused target ends the search; the next best candidate is not tried.
            return AcceptNavigationTarget(nVirtKey, nPass, nIndex, nTo) ? nTo : -1;
        }
    }
    return nIndex;
}
