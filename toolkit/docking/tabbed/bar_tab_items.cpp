/*
 * Resolves the bar whose address a docking tab carries as its data and gives the tab that bar's
 * icon and caption text. A tab with null data has no icon and an empty text.
 */
#include "toolkit/docking/tabbed/bar_tab_items.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/control_bar.h"

namespace {

const CExtControlBar* BarOfTab(const CExtTabWnd::TAB_ITEM_INFO* pTii)
{
    return pTii != nullptr ? reinterpret_cast<const CExtControlBar*>(pTii->GetData()) : nullptr;
}

} // namespace

CExtCmdIcon* BarTabIcon(HWND hWndTabs, const CExtTabWnd::TAB_ITEM_INFO* pTii)
{
    const CExtControlBar* pBar = BarOfTab(pTii);
    if (pBar == nullptr || pBar->m_hWnd == nullptr || hWndTabs == nullptr)
        return nullptr;
    LPCTSTR lpszProfile = g_CmdManager->FindProfileForWindow(hWndTabs);
    return lpszProfile != nullptr ? g_CmdManager->GetCommandIcon(lpszProfile, pBar->GetDlgCtrlID()) : nullptr;
}

const char* CExtBarTabTexts::TextOf(const CExtTabWnd::TAB_ITEM_INFO* pTii, int nCaptionKind)
{
    const CExtControlBar* pBar = BarOfTab(pTii);
    if (pBar == nullptr)
        return "";
    CString sText;
    pBar->GetBarCaptionText(nCaptionKind, sText);
    // The map owns the string, so the returned pointer holds until this tab is asked again,
    // forgotten or cleared; inserting other tabs does not move it.
    std::string& sStored = m_mapTexts[pTii];
    sStored = static_cast<LPCTSTR>(sText);
    return sStored.c_str();
}
