// CExtToolControlBar: keyboard navigation between buttons and the mnemonic
// search that the menu bar's keyboard uses.
#include "toolkit/toolbar/tool_control_bar.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/toolbar/mdi_buttons.h"

namespace {

bool IsNavigableButton(const CExtBarButton* pButton, bool bSkipDisabled)
{
    return pButton != nullptr && pButton->IsVisible() && (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0 &&
           !const_cast<CExtBarButton*>(pButton)->IsSeparator() && pButton->ChildCount() == 0 &&
           !(bSkipDisabled && pButton->IsDisabled());
}

} // namespace

int CExtToolControlBar::GetNextNavigableIndex(int nIndex, bool bForward, bool bSkipDisabled) const
{
    const int nCount = GetButtonsCount();
    if (nCount <= 0)
        return -1;
    if (nCount == 1)
        return 0;
    int i = nIndex;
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

int CExtToolControlBar::FindButtonByMnemonic(TCHAR chKey) const
{
    TCHAR chWanted = chKey;
    ::CharUpperBuffA(&chWanted, 1);
    LPCTSTR sProfile = g_CmdManager->FindProfileForWindow(GetSafeHwnd());
    for (int i = 0; i < GetButtonsCount(); ++i)
    {
        CExtBarButton* pButton = GetButton(i);
        if (pButton == nullptr || IsChevronAt(i) || pButton->IsSeparator() ||
            (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) != 0 ||
            dynamic_cast<CExtBarMdiDocButton*>(pButton) != nullptr)
            continue;
        if (static_cast<int>(pButton->GetCmdID(false)) <= 0 || !CExtCmdManager::IsCommandId(pButton->GetCmdID(true)))
            continue;
        // The button's text, else its command's menu text, carries the "&".
        CString sText = pButton->GetButtonText();
        if (sText.Find('&') < 0 && sProfile != nullptr)
            if (CExtCmdItem* pCmd = g_CmdManager->FindCommand(sProfile, pButton->GetCmdID(true)))
                sText = pCmd->m_sMenuText;
        for (int nAt = sText.Find('&'); nAt >= 0 && nAt + 1 < sText.GetLength(); nAt = sText.Find('&', nAt + 2))
        {
            TCHAR ch = sText[nAt + 1];
            if (ch == '&')
                continue;
            ::CharUpperBuffA(&ch, 1);
            if (ch != chWanted)
                break;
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

int CExtToolControlBar::HandleNavigationKey(UINT nVirtKey, int nIndex)
{
    switch (nVirtKey)
    {
    case VK_TAB:
        return GetNextNavigableIndex(nIndex, (::GetKeyState(VK_SHIFT) & 0x8000) == 0, true);
    case VK_LEFT:
    case VK_UP:
        return GetNextNavigableIndex(nIndex, false, true);
    case VK_RIGHT:
    case VK_DOWN:
        return GetNextNavigableIndex(nIndex, true, true);
    default:
        return -1;
    }
}
