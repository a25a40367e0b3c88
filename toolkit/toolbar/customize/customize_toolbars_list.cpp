/*
 * Shows control bars in a check list and keeps the check marks and the visibility of the bars in
 * step. Each row stores a plain pointer to its bar as item data, which the list does not own.
 * State flows two ways: SyncItemCheck copies a bar's visibility to its row, while ApplyItemCheck
 * sends the bar's command to the host window when the row disagrees with the bar. Mouse and key
 * input first reaches the base class, which updates the checks, and then all rows are applied.
 */
#include "toolkit/toolbar/customize/customize_toolbars_list.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/toolbar/customize/customize_site.h"

namespace {

// Removes every ampersand, doubled ones too: "&File" becomes "File" and "A&&B" becomes "AB". The
// parameter is a copy, so the caller's string is unchanged.
CString WithoutAmpersands(CString s)
{
    s.Remove('&');
    return s;
}

// The command item of the bar: its control id in the profile bound to the
// bar's window.
CExtCmdItem* BarCommandItem(CExtControlBar* pBar)
{
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return nullptr;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(pBar->GetSafeHwnd());
    if (lpszProfile == nullptr)
        return nullptr;
    return g_CmdManager->FindCommand(lpszProfile, static_cast<UINT>(pBar->GetDlgCtrlID()));
}

// The text the command lists show for a command: its menu text, else its
// second text, else its tool-bar text.
CString BarCommandDisplayText(const CExtCmdItem* pCmdItem)
{
    if (!pCmdItem->m_sMenuText.IsEmpty())
        return pCmdItem->m_sMenuText;
    if (!pCmdItem->m_sTipTool.IsEmpty())
        return pCmdItem->m_sTipTool;
    return pCmdItem->m_sToolbarText;
}

} // namespace

IMPLEMENT_DYNCREATE(CExtCustomizeToolbarsListBox, CExtCheckListWnd)

CExtCustomizeToolbarsListBox::CExtCustomizeToolbarsListBox() = default;
CExtCustomizeToolbarsListBox::~CExtCustomizeToolbarsListBox() = default;

CExtControlBar* CExtCustomizeToolbarsListBox::GetBarAt(int nIndex) const
{
    // A bad index gives null, so callers need to test only the returned pointer.
    if (GetSafeHwnd() == nullptr || nIndex < 0 || nIndex >= GetCount())
        return nullptr;
    return reinterpret_cast<CExtControlBar*>(GetItemData(nIndex));
}

int CExtCustomizeToolbarsListBox::FindBar(CExtControlBar* pBar) const
{
    if (GetSafeHwnd() == nullptr || pBar == nullptr)
        return -1;
    const int nCount = GetCount();
    for (int i = 0; i < nCount; ++i)
    {
        if (GetBarAt(i) == pBar)
            return i;
    }
    return -1;
}

// Returns the row of the bar, or -1 on failure. A bar already listed keeps its row and text, and
// only its check is refreshed. The text comes from lpszText, then the command, then the window
// title; ampersands are removed before each test, so a text of just "&" counts as empty.
int CExtCustomizeToolbarsListBox::AddBar(CExtControlBar* pBar, LPCTSTR lpszText)
{
    if (GetSafeHwnd() == nullptr || pBar == nullptr)
        return -1;
    const int nFound = FindBar(pBar);
    if (nFound >= 0)
    {
        SyncItemCheck(nFound);
        return nFound;
    }
    CString sText = WithoutAmpersands(lpszText != nullptr ? lpszText : "");
    if (sText.IsEmpty())
    {
        if (const CExtCmdItem* pCmdItem = BarCommandItem(pBar))
            sText = WithoutAmpersands(BarCommandDisplayText(pCmdItem));
    }
    if (sText.IsEmpty() && pBar->GetSafeHwnd() != nullptr)
    {
        pBar->GetWindowText(sText);
        sText = WithoutAmpersands(sText);
    }
    const int nIndex = InsertString(GetCount(), sText);
    if (nIndex < 0)
        return -1;
    // The pointer must be stored before the sync, which finds the bar through the item data.
    SetItemData(nIndex, reinterpret_cast<DWORD_PTR>(pBar));
    SyncItemCheck(nIndex);
    return nIndex;
}

void CExtCustomizeToolbarsListBox::SyncItemCheck(int nIndex)
{
    CExtControlBar* pBar = GetBarAt(nIndex);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    const int nVisible = pBar->IsVisible() ? 1 : 0;
    if (GetCheck(nIndex) != nVisible)
        SetCheck(nIndex, nVisible);
}

void CExtCustomizeToolbarsListBox::ApplyItemCheck(int nIndex)
{
    CExtControlBar* pBar = GetBarAt(nIndex);
    if (pBar == nullptr || pBar->GetSafeHwnd() == nullptr)
        return;
    CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(m_hWnd);
    CWnd* pHost = pSite != nullptr ? pSite->GetHostWnd() : nullptr;
    if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr)
        return;
    bool bShown = pBar->IsVisible() != FALSE;
    // If the command can be updated, its checked or radio state takes precedence over the window's
    // visibility.
    if (CExtCmdItem* pCmdItem = BarCommandItem(pBar))
    {
        if (pCmdItem->UpdateFromCmdTarget(pHost))
            bShown = pCmdItem->IsChecked() || pCmdItem->IsRadio();
    }
    // The command is sent only on a difference: a checked row with a hidden bar sends it, a
    // checked row with a shown bar does not.
    if (bShown == (GetCheck(nIndex) != 0))
        return;
    // Kept because pBar may be deleted while the host handles the command. The test below compares
    // the pointer without dereferencing it, and the permanent map lookup also catches a handle
    // reused by another window.
    const HWND hWndBar = pBar->GetSafeHwnd();
    pHost->SendMessage(WM_COMMAND, static_cast<WPARAM>(pBar->GetDlgCtrlID()), 0);
    // The command may have taken the bar away.
    if (!::IsWindow(hWndBar) || CWnd::FromHandlePermanent(hWndBar) != pBar)
        return;
    pBar->SendMessage(WM_CANCELMODE);
    if (pBar->IsVisible() && pBar->IsFloating())
    {
        pBar->NcButtonsHitTest(CPoint(-32767, -32767));
        if (CFrameWnd* pFrame = pBar->GetParentFrame())
            pFrame->SendMessage(WM_NCPAINT);
    }
}

void CExtCustomizeToolbarsListBox::ApplyAllChecks()
{
    if (GetSafeHwnd() == nullptr)
        return;
    // The count is read again on each pass because a command sent for one row may change the list.
    for (int i = 0; i < GetCount(); ++i)
        ApplyItemCheck(i);
}

LRESULT CExtCustomizeToolbarsListBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    {
        // Saved before the base call, since handling the input may destroy this list; members are
        // used afterwards only if the handle still maps to this object.
        const HWND hWnd = m_hWnd;
        const LRESULT lResult = CExtCheckListWnd::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
        {
            // Exceptions stop here, so the base class result is still returned to the window
            // procedure's caller.
            try
            {
                ApplyAllChecks();
            }
            catch (CException* e)
            {
                e->Delete();
            }
            catch (...)
            {}
        }
        return lResult;
    }
    case kMsgSyncChecks:
        // The opposite direction to input: the rows take their checks from the bars, and no
        // command is sent.
        for (int i = 0; i < GetCount(); ++i)
            SyncItemCheck(i);
        return 0;
    default:
        return CExtCheckListWnd::WindowProc(message, wParam, lParam);
    }
}
