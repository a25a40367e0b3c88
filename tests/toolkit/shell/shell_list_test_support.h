// What the shell list's tests share: a framework parent window that notes
// the list's messages to it, the list with the themed scroll bars and a way
// to add handmade records, and a fixture that makes both.
#pragma once

#include "toolkit/shell/shell_list_ctrl.h"

#include "tests/support/test_window.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace test_support {

// Its WindowProc sees each message before the framework's routing does. The two shell messages end
// there with an answer of 0, while notifications are counted and then passed on. The counters are
// not reset by anything here, so a test compares against a value it saved or starts from a new
// fixture.
class ShellListParent : public CWnd
{
public:
    int m_nLocationMessages = 0;
    // Zero is also the starting value, so it means something only once m_nLocationMessages has
    // gone up.
    WPARAM m_wLastLocation = 0;
    int m_nInserts = 0;
    // Runs from inside the list's insert notification, so whatever it does happens while that
    // insertion is still under way. An empty function is skipped.
    std::function<void()> m_fnOnInsert;
    // The item-execute records seen, and whether to answer them handled.
    std::vector<ShellItemExecuteData> m_arrExecutes;
    bool m_bHandleExecutes = false;
    // The lowest item answered handled (-1: the selection too).
    INT_PTR m_nHandleFrom = -1;

    // Must succeed before a list is created, since the list takes this window as its parent.
    bool Make()
    {
        return CreateEx(0,
                        AfxRegisterWndClass(CS_DBLCLKS, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
                        "shell list", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 40, 40, 640, 420, nullptr,
                        nullptr) != FALSE;
    }
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtShellListCtrl::g_nMsgShellLocationChanged)
        {
            ++m_nLocationMessages;
            m_wLastLocation = wParam;
            return 0;
        }
        if (message == CExtShellBase::g_nMsgShellItemExecute && lParam != 0)
        {
            auto* pData = reinterpret_cast<ShellItemExecuteData*>(lParam);
            // The copy is taken before the flag below is set, so the stored record shows the flags
            // as they were sent.
            m_arrExecutes.push_back(*pData);
            // With m_nHandleFrom at 0 a record for item 0 or above is answered handled and one
            // with item -1 is not; the default of -1 accepts both.
            if (m_bHandleExecutes && pData->m_nItem >= m_nHandleFrom)
                pData->m_nFlags |= ShellItemExecuteData::__FLAG_HANDLED;
            return 0;
        }
        // There is no return in this branch: the notification goes on to CWnd::WindowProc, so the
        // framework's own handling of it still takes place.
        if (message == WM_NOTIFY && lParam != 0 && reinterpret_cast<NMHDR*>(lParam)->code == LVN_INSERTITEM)
        {
            ++m_nInserts;
            if (m_fnOnInsert)
                m_fnOnInsert();
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TestShellList : public CExtNCSB<CExtShellListCtrl>
{
public:
    CExtShellListItemData* AddTestRecord() { return NewRecord(); }
    // No scan asked, running or waiting, and no row change of one to make.
    bool UpdateIdle() { return (m_pScanner == nullptr || !m_pScanner->IsBusy()) && m_pApplying == nullptr; }
    // The WM_SETREDRAW messages the list got.
    int m_nRedrawSwitches = 0;
    // Switching redraw off and on again counts as two, because the value of wParam is not looked
    // at.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SETREDRAW)
            ++m_nRedrawSwitches;
        return CExtNCSB<CExtShellListCtrl>::WindowProc(message, wParam, lParam);
    }
    // The command ids of the last popup menu the list showed.
    std::vector<UINT> m_arrMenuIds;
};

// A test calls Make itself, as the list's style and size are arguments; TearDown undoes it.
// m_pList is declared after m_parent, so even plain member destruction takes the list first.
class ShellListFixture : public ::testing::Test
{
protected:
    ShellListParent m_parent;
    std::unique_ptr<TestShellList> m_pList;

    void TearDown() override { Destroy(); }
    // Can be called again within a test: the parent is kept and the list replaced. A failed ASSERT
    // leaves only this method, not the test that called it.
    void Make(DWORD dwStyle = LVS_REPORT | LVS_EDITLABELS | LVS_SHOWSELALWAYS | WS_TABSTOP, RECT rc = {0, 0, 600, 360})
    {
        if (m_parent.m_hWnd == nullptr)
        {
            ASSERT_TRUE(m_parent.Make());
        }
        m_pList = std::make_unique<TestShellList>();
        ASSERT_TRUE(
            m_pList->Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | dwStyle, rc, &m_parent, 100));
        // Tests refresh explicitly unless they ask for watching.
        SetOption(CExtShellListCtrl::__OPT_WATCH, false);
        PumpPending();
    }
    // The list's window goes while its object is still whole, so the overrides get the closing
    // messages, and the parent goes last. The null checks let it run twice or without Make.
    void Destroy()
    {
        if (m_pList != nullptr && m_pList->m_hWnd != nullptr)
            m_pList->DestroyWindow();
        m_pList.reset();
        if (m_parent.m_hWnd != nullptr)
            m_parent.DestroyWindow();
    }
    void SetOption(BYTE nOption, bool bOn)
    {
        if (bOn)
            m_pList->m_nOptions |= nOption;
        else
            m_pList->m_nOptions &= ~nOption;
    }
    // Replaces the whole sort order by one with a single column.
    void SortBy(int nColumn, bool bAscending)
    {
        CExtListCtrlDataSortOrder order;
        order.Add(CExtListCtrlDataSortOrder::COLUMN_INFO(nColumn, bAscending));
        m_pList->GetHeaderCtrl().SetSortOrder(order);
    }
    // Needs Make first, for the window handle. A path that does not parse gives a null list and
    // false, without a fill being tried.
    bool FillPath(const std::string& strPath)
    {
        CExtPIDL pidl(strPath.c_str(), m_pList->m_hWnd);
        return pidl.GetPtr() != nullptr && m_pList->FillFromPIDL(pidl);
    }
    std::vector<std::string> RowTexts() const
    {
        std::vector<std::string> rows;
        for (int i = 0; i < m_pList->GetItemCount(); ++i)
            rows.push_back(std::string(m_pList->GetItemText(i, 0)));
        return rows;
    }
    // The match is exact, case included. The first of several equal names wins, and -1 means none.
    int RowOf(const std::string& strName) const
    {
        for (int i = 0; i < m_pList->GetItemCount(); ++i)
            if (std::string(m_pList->GetItemText(i, 0)) == strName)
                return i;
        return -1;
    }
    // The marker for a missing row differs from the empty text of an empty cell, so a failed
    // comparison tells the two apart.
    std::string CellText(const std::string& strName, int nColumn) const
    {
        const int nRow = RowOf(strName);
        return nRow < 0 ? std::string("<no row>") : std::string(m_pList->GetItemText(nRow, nColumn));
    }
    std::vector<std::string> ColumnCaptions()
    {
        std::vector<std::string> captions;
        // Without a header window the count stays 0 and the result is an empty vector.
        CHeaderCtrl* pHeader = m_pList->GetHeaderCtrl().GetSafeHwnd() != nullptr ? &m_pList->GetHeaderCtrl() : nullptr;
        const int nCount = pHeader != nullptr ? pHeader->GetItemCount() : 0;
        for (int i = 0; i < nCount; ++i)
        {
            char szText[128] = {};
            HDITEMA hdi = {};
            hdi.mask = HDI_TEXT;
            hdi.pszText = szText;
            // The size includes the ending null, so a caption longer than 127 characters is cut.
            hdi.cchTextMax = int(sizeof(szText));
            ::SendMessageA(pHeader->m_hWnd, HDM_GETITEMA, i, reinterpret_cast<LPARAM>(&hdi));
            captions.push_back(szText);
        }
        return captions;
    }
};

} // namespace test_support
