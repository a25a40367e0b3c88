// A tab strip as the theme's painters see it, for the theme tests: every
// answer of the tab-strip services is a member the test sets.
#pragma once

#include "framework/framework.h"

#include "toolkit/theme/core/tab_services.h"

namespace theme_test {

// A tab strip as the painters see it (a window object without a window, or
// a plain object).
template <class Base>
class CTestTabStripT : public Base, public CExtTabWndThemeServices
{
public:
    int GetTabItemCount() override { return m_nCount; }
    int GetTabItemIndex(const void* pItem) override
    {
        for (int i = 0; i < m_nCount; ++i)
            if (pItem == &m_arrItems[i])
                return i;
        return -1;
    }
    bool IsTabItemEnabled(int) override { return m_bItemEnabled; }
    CExtCmdIcon* GetTabItemCloseButtonIcon(int) override { return m_pCloseIcon; }
    int GetTabItemCloseButtonState(int) override { return m_nCloseState; }
    RECT GetTabItemCloseButtonRect(int) override { return m_rcClose; }
    bool GetTabItemFlashColors(int, COLORREF& clrText, COLORREF& clrBack) override
    {
        clrText = m_clrFlashText;
        clrBack = m_clrFlashBack;
        return m_bFlashing;
    }
    DWORD GetTabWndStyle() override { return m_dwStyle; }
    DWORD GetTabWndStyleEx() override { return m_dwStyleEx; }
    DWORD GetTabOrientation() override { return m_dwOrientation; }
    int GetTabHoverIndex() override { return m_nHover; }
    int GetTabPushedIndex() override { return m_nPushed; }
    bool HasSelectedTabItem() override { return m_bHasSelected; }
    bool IsMdiTabStrip() override { return m_bMdi; }
    bool IsNotebookTabStrip() override { return m_bNotebook; }
    bool IsTabStripLaidOutInFrame() override { return false; }

    int m_arrItems[4] = {};
    int m_nCount = 4;
    bool m_bItemEnabled = true;
    CExtCmdIcon* m_pCloseIcon = nullptr;
    int m_nCloseState = 0;
    RECT m_rcClose = {0, 0, 0, 0};
    bool m_bFlashing = false;
    COLORREF m_clrFlashText = COLORREF(-1);
    COLORREF m_clrFlashBack = COLORREF(-1);
    DWORD m_dwStyle = 0;
    DWORD m_dwStyleEx = 0;
    DWORD m_dwOrientation = 0;
    int m_nHover = -1;
    int m_nPushed = -1;
    bool m_bHasSelected = false;
    bool m_bMdi = false;
    bool m_bNotebook = false;
};

} // namespace theme_test
