// What the docking tab strips (a tabbed group's strip and an auto-hide area)
// show of the bars behind their tabs: each tab's data is its bar, its icon is
// the bar's command icon and its text the bar's caption of a given kind.
#pragma once

#include "toolkit/tabs/tab_wnd.h"

#include <map>
#include <string>

class CExtCmdIcon;

// The command icon of the tab's bar in the profile of the tab window;
// nullptr without a bar, a window or an icon.
CExtCmdIcon* BarTabIcon(HWND hWndTabs, const CExtTabWnd::TAB_ITEM_INFO* pTii);

// The tabs' texts, one stored string per tab: the strip keeps the pointer it
// is given until it asks again, so each tab needs its own.
class CExtBarTabTexts
{
public:
    // The caption of kind nCaptionKind of the tab's bar; "" without a bar.
    const char* TextOf(const CExtTabWnd::TAB_ITEM_INFO* pTii, int nCaptionKind);
    void Forget(const CExtTabWnd::TAB_ITEM_INFO* pTii) { m_mapTexts.erase(pTii); }
    void Clear() { m_mapTexts.clear(); }

private:
    std::map<const CExtTabWnd::TAB_ITEM_INFO*, std::string> m_mapTexts;
};
