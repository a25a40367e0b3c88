// What the tree tests share: a parent window that records the tree's
// notifications, delayed focus messages and commands (and answers chosen
// notifications), and a fixture with a tree in a plain top-level window.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/controls/lists/tree_ctrl.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <map>
#include <string>
#include <vector>

namespace tree_test {

// One WM_NOTIFY of the tree: its code, the item, for the label edits the
// text (null text: "<null>"), and the tree's drop highlight at the time.
struct TreeNote
{
    UINT nCode;
    HTREEITEM hItem;
    std::string text;
    HTREEITEM hDropHighlight;
};

class CTreeParent : public CWnd
{
public:
    std::vector<TreeNote> m_notes;
    std::vector<std::pair<HTREEITEM, LPARAM>> m_delayedFocus; // item focused at the time, code
    std::vector<WPARAM> m_commands;
    std::map<UINT, LRESULT> m_answers; // notification code -> answer
    CExtTreeCtrl* m_pTree = nullptr;

    int Count(UINT nCode) const
    {
        int n = 0;
        for (const TreeNote& note : m_notes)
            n += note.nCode == nCode ? 1 : 0;
        return n;
    }
    // The text of the last notification of the code ("" when none).
    std::string LastText(UINT nCode) const
    {
        for (auto it = m_notes.rbegin(); it != m_notes.rend(); ++it)
            if (it->nCode == nCode)
                return it->text;
        return "";
    }
    void Clear()
    {
        m_notes.clear();
        m_delayedFocus.clear();
        m_commands.clear();
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFY)
        {
            const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
            if (m_pTree != nullptr && pHdr->hwndFrom == m_pTree->m_hWnd)
            {
                const UINT nCode = pHdr->code;
                TreeNote note{nCode, nullptr, "", m_pTree->GetDropHilightItem()};
                if (nCode == TVN_ENDLABELEDITA || nCode == TVN_BEGINLABELEDITA)
                {
                    const auto* pDisp = reinterpret_cast<const NMTVDISPINFOA*>(lParam);
                    note.hItem = pDisp->item.hItem;
                    note.text = pDisp->item.pszText != nullptr ? pDisp->item.pszText : "<null>";
                }
                else if (nCode != UINT(NM_KEYDOWN))
                    note.hItem = reinterpret_cast<const NMTREEVIEWA*>(lParam)->itemNew.hItem;
                m_notes.push_back(note);
                auto it = m_answers.find(nCode);
                return it != m_answers.end() ? it->second : 0;
            }
        }
        if (message == CExtTreeCtrl::g_nMsgTreeItemDelayedFocus)
        {
            auto* pTree = reinterpret_cast<CExtTreeCtrl*>(wParam);
            m_delayedFocus.emplace_back(pTree->GetFocusedItem(), lParam);
            return 0;
        }
        if (message == WM_COMMAND)
            m_commands.push_back(wParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class TreeFixture : public ::testing::Test
{
protected:
    static constexpr int kTreeId = 77;

    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pWindow = new test_support::TestWindow(420, 300);
        ASSERT_TRUE(m_parent.SubclassWindow(m_pWindow->hwnd()));
        ::SetForegroundWindow(m_pWindow->hwnd());
        ::SetActiveWindow(m_pWindow->hwnd());
    }
    void TearDown() override
    {
        if (m_pTree != nullptr && m_pTree->GetSafeHwnd() != nullptr)
            m_pTree->DestroyWindow();
        m_parent.UnsubclassWindow();
        delete m_pWindow;
        test_support::PumpPending();
    }
    void CreateTree(CExtTreeCtrl& tree, DWORD dwStyle = TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT,
                    RECT rc = {10, 10, 310, 260})
    {
        m_pTree = &tree;
        m_parent.m_pTree = &tree;
        ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP | dwStyle, rc, &m_parent, kTreeId));
        tree.SetIndent(19);
    }
    HTREEITEM Insert(const char* text, HTREEITEM hParent = TVI_ROOT)
    {
        return m_pTree->InsertItem(text, hParent, TVI_LAST);
    }
    // Screen point of a client point of the tree.
    POINT ToScreen(POINT pt) const
    {
        ::ClientToScreen(m_pTree->m_hWnd, &pt);
        return pt;
    }
    // The centre of one part of an item, in screen coordinates.
    POINT PartCentre(HTREEITEM hItem, int nPart) const
    {
        RECT rc = {};
        m_pTree->GetItemPartRect(hItem, rc, nPart);
        return ToScreen(POINT{(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    }

    test_support::TestWindow* m_pWindow = nullptr;
    CTreeParent m_parent;
    CExtTreeCtrl* m_pTree = nullptr;
};

} // namespace tree_test
