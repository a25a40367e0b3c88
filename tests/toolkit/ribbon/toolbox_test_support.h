// What the tool-box tests share: a tool box that records its notifications
// and the group-switch steps (its waits cost no time), a fixture that hosts
// it in a shown top-level window, and 16 x 16 icons.
#pragma once

#include <gtest/gtest.h>

#include "framework/clock.h"
#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/ribbon/toolbox_wnd.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <vector>

namespace toolbox_test {

using TBItem = CExtToolBoxWnd::TOOLBOX_ITEM_DATA;

class CRecordingToolBox : public CExtToolBoxWnd
{
public:
    struct Drag
    {
        TBItem* pItem;
        int xDown, yDown, x, y;
    };
    // The step percentage at each wait and the active items area's height
    // then.
    std::vector<std::pair<int, int>> m_steps;
    std::vector<Drag> m_drags;
    std::vector<TBItem*> m_clicks;

    void WaitGroupSwitchStep(DWORD) override
    {
        m_steps.emplace_back(GetGroupSwitchPercent(), GetItemsAreaRect().Height());
    }
    void OnItemBeginDrag(TBItem* pItem, int xDown, int yDown, int x, int y, UINT) override
    {
        m_drags.push_back({pItem, xDown, yDown, x, y});
    }
    void OnItemClick(TBItem* pItem) override { m_clicks.push_back(pItem); }
    // The notifications in order: kind ('I' inserted, 'R' removing, 'A'
    // active group, 'S' selection, 'H' hover) with the old and new items.
    struct Event
    {
        char chKind;
        TBItem* pOld;
        TBItem* pNew;
        bool operator==(const Event& other) const
        {
            return chKind == other.chKind && pOld == other.pOld && pNew == other.pNew;
        }
    };
    std::vector<Event> m_events;
    void OnItemInserted(TBItem* pItem) override { m_events.push_back({'I', nullptr, pItem}); }
    void OnItemRemoving(TBItem* pItem) override { m_events.push_back({'R', pItem, nullptr}); }
    void OnActiveGroupChanged(TBItem* pOld, TBItem* pNew) override { m_events.push_back({'A', pOld, pNew}); }
    void OnSelectionChanged(TBItem* pOld, TBItem* pNew) override { m_events.push_back({'S', pOld, pNew}); }
    using CExtToolBoxWnd::m_hWndEditor;
};

// A clock that stands still: every group-switch step looks instantaneous.
struct CStillClock : CClock
{
    int64_t SteadyMilliseconds() override { return 1000; }
};

// A tool box of the given client size in a shown, foreground top-level
// window.
class ToolBoxFixture : public ::testing::Test
{
protected:
    void CreateToolBox(int cx, int cy, DWORD dwStyle)
    {
        ASSERT_TRUE(m_parent.SubclassWindow(m_window.hwnd()));
        m_window.ShowAndPaint();
        ::SetForegroundWindow(m_window.hwnd());
        ASSERT_TRUE(m_box.Create(&m_parent, CRect(10, 10, 10 + cx, 10 + cy), 100,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, dwStyle));
        m_box.SetFocus();
    }
    void TearDown() override
    {
        if (::IsWindow(m_box.GetSafeHwnd()))
            m_box.DestroyWindow();
        if (m_parent.GetSafeHwnd() != nullptr)
            m_parent.UnsubclassWindow();
        test_support::PumpPending();
    }
    // A group with n items named "<prefix>0", "<prefix>1", ...; icon items
    // get a 16 x 16 icon.
    TBItem* AddGroup(const char* pszName, int nItems, bool bIconGrid, std::vector<TBItem*>* pItems = nullptr)
    {
        TBItem* pGroup = m_box.ItemInsert(nullptr, pszName, nullptr, -1, false);
        if (bIconGrid)
            pGroup->ModifyState(0, CExtToolBoxWnd::ITEM_LIST);
        for (int i = 0; i < nItems; ++i)
        {
            CString sName;
            sName.Format("%s%d", pszName, i);
            TBItem* pItem = m_box.ItemInsert(pGroup, sName, bIconGrid ? &Icon16() : nullptr, -1, false);
            if (pItems != nullptr)
                pItems->push_back(pItem);
        }
        return pGroup;
    }
    void Layout()
    {
        m_box.UpdateToolBoxWnd(true, false);
        test_support::PumpPending();
    }
    CPoint ScreenPointOf(const CRect& rc) const
    {
        CPoint pt = rc.CenterPoint();
        ::ClientToScreen(m_box.m_hWnd, &pt);
        return pt;
    }
    static CExtCmdIcon& Icon16()
    {
        static CExtCmdIcon s_icon;
        if (s_icon.IsEmpty())
            s_icon.AssignFromHICON(CreateColorSwatchIcon(RGB(200, 40, 40)), false);
        return s_icon;
    }

    test_support::TestWindow m_window{400, 400};
    CWnd m_parent;
    CRecordingToolBox m_box;
    CStillClock m_clock;
    CClock::Scope m_clockScope{&m_clock};
};

} // namespace toolbox_test
