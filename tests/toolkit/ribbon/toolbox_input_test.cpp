// The tool box window's input, sent as real input: keyboard navigation,
// renaming in place (the keys and focus moves that end it), the scroll
// buttons' auto-repeat, the drag threshold and hover tracking.
#include <gtest/gtest.h>

#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/toolkit/ribbon/toolbox_test_support.h"

#include <functional>
#include <string>
#include <vector>

namespace toolbox_input_test {

using test_support::KeyPress;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::Settle;
using toolbox_test::TBItem;
using toolbox_test::ToolBoxFixture;

using ToolBoxInputTest = ToolBoxFixture;

TEST_F(ToolBoxInputTest, KeysMoveTheSelectionInRowsAndAcrossGroups)
{
    // A = [a0 a1][a2 a3][a4] (icons, 100 pixels wide), B = b0, b1 (a list).
    CreateToolBox(100, 300, CExtToolBoxWnd::TBWS_DEFAULT | CExtToolBoxWnd::TBWS_CROSS_GROUPS);
    std::vector<TBItem*> a, b;
    TBItem* pA = AddGroup("A", 5, true, &a);
    TBItem* pB = AddGroup("B", 2, false, &b);
    struct Case
    {
        const char* pszName;
        std::function<void()> fnKeys;
        TBItem* pGroup;
        TBItem* pSelected;
    };
    const Case cases[] = {
        {"Right", [] { KeyPress(VK_RIGHT); }, pA, a[1]},
        {"Down", [] { KeyPress(VK_DOWN); }, pA, a[2]},
        {"Tab moves down", [] { KeyPress(VK_TAB); }, pA, a[2]},
        {"End", [] { KeyPress(VK_END); }, pA, a[4]},
        {"Down out of the group",
         [] {
             KeyPress(VK_DOWN);
             KeyPress(VK_DOWN);
             KeyPress(VK_DOWN);
         },
         pB, b[0]},
        {"Ctrl+Down", [] { KeyPress(VK_DOWN, {VK_CONTROL}); }, pB, nullptr},
        {"Ctrl+End", [] { KeyPress(VK_END, {VK_CONTROL}); }, pB, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        b[0]->ModifyState(0, CExtToolBoxWnd::ITEM_SELECTED);
        ASSERT_TRUE(m_box.ItemSelect(a[0], false, false));
        Layout();
        m_box.SetFocus();
        c.fnKeys();
        Settle();
        EXPECT_EQ(c.pGroup, m_box.ItemGetActiveGroup());
        EXPECT_EQ(c.pSelected, m_box.ItemGetActiveGroup()->GetSelectedChild());
    }
    // In a list group Left and Right are not the tool box's.
    EXPECT_FALSE(m_box.OnNavigationKey(VK_RIGHT));
    EXPECT_EQ(DLGC_WANTARROWS, m_box.SendMessage(WM_GETDLGCODE));

    // Without crossing groups, Tab and Shift+Tab ask the parent for the next
    // and the previous control.
    m_box.ModifyToolBoxWndStyle(0, CExtToolBoxWnd::TBWS_CROSS_GROUPS);
    m_box.SetFocus();
    test_support::MessageRecorder recorder;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_NEXTDLGCTL}, {m_window.hwnd()}));
    ASSERT_TRUE(recorder.Subclass(m_window.hwnd()));
    KeyPress(VK_TAB);
    KeyPress(VK_TAB, {VK_SHIFT});
    Settle();
    recorder.Unsubclass(m_window.hwnd());
    ASSERT_EQ(2u, recorder.Messages().size());
    EXPECT_EQ(0u, recorder.Messages()[0].wParam);
    EXPECT_EQ(1u, recorder.Messages()[1].wParam);
}

TEST_F(ToolBoxInputTest, RenamingEndsByEnterEscapeFocusAndForwardedKeys)
{
    CreateToolBox(160, 200, CExtToolBoxWnd::TBWS_DEFAULT);
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(200, 10, 300, 40), &m_parent, 7));
    TBItem* pFirst = AddGroup("G", 1, false);
    std::vector<TBItem*> items;
    TBItem* pSecond = AddGroup("H", 2, false, &items);
    TBItem* pItem = items[1];
    pItem->ModifyState(CExtToolBoxWnd::ITEM_EDITABLE);
    auto click = [this](const CRect& rc) {
        MouseMoveTo(ScreenPointOf(rc));
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
    };
    struct Case
    {
        const char* pszName;
        std::function<void()> fnEnd;
        const char* pszText;
        HWND hWndFocus;
        TBItem* pActiveGroup;
        TBItem* pSelected;
    };
    const Case cases[] = {
        {"Enter", [] { KeyPress(VK_RETURN); }, "Novo", m_box.m_hWnd, pSecond, pItem},
        // Escape cancels: the text stays and the tool box has the focus.
        {"Escape", [] { KeyPress(VK_ESCAPE); }, "Antigo", m_box.m_hWnd, pSecond, pItem},
        {"focus elsewhere", [&other] { other.SetFocus(); }, "Antigo", other.m_hWnd, pSecond, pItem},
        // A click into the tool box moves the focus there: the text is taken.
        {"click on the caption", [&] { click(m_box.ItemGetRect(pSecond)); }, "Novo", m_box.m_hWnd, pSecond, pItem},
        // The navigation keys take the text, then move in the tool box.
        {"Up", [] { KeyPress(VK_UP); }, "Novo", m_box.m_hWnd, pSecond, items[0]},
        {"Ctrl+Home", [] { KeyPress(VK_HOME, {VK_CONTROL}); }, "Novo", m_box.m_hWnd, pFirst, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        pItem->TextSet("Antigo");
        ASSERT_TRUE(m_box.ItemSelect(pItem, false, true));
        Layout();
        m_box.SetFocus();
        // A click on the selected item opens the editor over it.
        click(m_box.ItemGetRect(pItem));
        Settle();
        const HWND hEditor = m_box.GetItemEditorHwnd();
        ASSERT_NE(nullptr, hEditor);
        EXPECT_EQ(static_cast<int>(CExtToolBoxWnd::ID_ITEM_EDITOR), ::GetDlgCtrlID(hEditor));
        EXPECT_EQ(hEditor, ::GetFocus());
        // The press that opened the editor holds nothing.
        EXPECT_EQ(nullptr, m_box.GetPressedItem());
        EXPECT_EQ(nullptr, ::GetCapture());
        EXPECT_EQ(DLGC_WANTALLKEYS, ::SendMessage(hEditor, WM_GETDLGCODE, 0, 0));
        char szText[32] = {};
        ::GetWindowTextA(hEditor, szText, sizeof szText);
        EXPECT_STREQ("Antigo", szText);
        ::SetWindowTextA(hEditor, "Novo");
        c.fnEnd();
        Settle();
        EXPECT_FALSE(::IsWindow(hEditor));
        EXPECT_EQ(nullptr, m_box.GetItemEditorHwnd());
        EXPECT_STREQ(c.pszText, pItem->TextGet());
        EXPECT_EQ(c.hWndFocus, ::GetFocus());
        EXPECT_EQ(c.pActiveGroup, m_box.ItemGetActiveGroup());
        EXPECT_EQ(c.pSelected, m_box.ItemGetActiveGroup()->GetSelectedChild());
    }

    // Plain Home moves the caret and keeps the editor; Tab and Shift+Tab ask
    // the editor's parent for the next and the previous control.
    ASSERT_TRUE(m_box.ItemSelect(pItem, false, true));
    Layout();
    ASSERT_TRUE(m_box.ItemBeginRename(pItem));
    const HWND hEditor = m_box.GetItemEditorHwnd();
    ASSERT_NE(nullptr, hEditor);
    ::SendMessage(hEditor, EM_SETSEL, 3, 3);
    test_support::MessageRecorder recorder;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_NEXTDLGCTL}, {m_box.m_hWnd}));
    ASSERT_TRUE(recorder.Subclass(m_box.m_hWnd));
    KeyPress(VK_HOME);
    KeyPress(VK_TAB);
    KeyPress(VK_TAB, {VK_SHIFT});
    Settle();
    recorder.Unsubclass(m_box.m_hWnd);
    EXPECT_EQ(hEditor, m_box.GetItemEditorHwnd());
    DWORD dwStart = 99, dwEnd = 99;
    ::SendMessage(hEditor, EM_GETSEL, reinterpret_cast<WPARAM>(&dwStart), reinterpret_cast<LPARAM>(&dwEnd));
    EXPECT_EQ(0u, dwStart);
    EXPECT_EQ(0u, dwEnd);
    ASSERT_EQ(2u, recorder.Messages().size());
    EXPECT_EQ(0u, recorder.Messages()[0].wParam);
    EXPECT_EQ(1u, recorder.Messages()[1].wParam);
    KeyPress(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(::IsWindow(hEditor));

    // Items without the editable flag and icon items are not renamed.
    EXPECT_FALSE(m_box.ItemBeginRename(pFirst));
    EXPECT_EQ(nullptr, m_box.GetItemEditorHwnd());
}

TEST_F(ToolBoxInputTest, ScrollButtonRepeatPausesOffTheButton)
{
    CreateToolBox(120, 120, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("G", 12, false, &items);
    m_box.ItemSelect(pGroup, false, false);
    Layout();
    ASSERT_GT(m_box.GetItemsScrollMax(), 0);
    const int nStep = items[0]->GetSize().cy + 1;
    const CRect rcDown = m_box.GetDownButtonRect();
    ASSERT_FALSE(rcDown.IsRectEmpty());
    auto tick = [this] { m_box.SendMessage(WM_TIMER, CExtToolBoxWnd::TIMER_SCROLL_REPEAT); };
    const BYTE nDownBits = CExtToolBoxWnd::TBF_DOWN_TRACKING | CExtToolBoxWnd::TBF_DOWN_HELD;

    MouseMoveTo(ScreenPointOf(rcDown));
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    // The test gives the ticks itself: the box's own are held back until
    // the press has arrived, then its timer goes.
    ASSERT_TRUE(test_support::PumpUntilDropping(
        [&] { return (m_box.GetInternalFlags() & CExtToolBoxWnd::TBF_BUTTON_BITS) != 0; },
        [&](const MSG& msg) {
            return msg.message == WM_TIMER && msg.hwnd == m_box.m_hWnd &&
                   msg.wParam == CExtToolBoxWnd::TIMER_SCROLL_REPEAT;
        }));
    m_box.KillTimer(CExtToolBoxWnd::TIMER_SCROLL_REPEAT);
    EXPECT_EQ(nDownBits, m_box.GetInternalFlags() & CExtToolBoxWnd::TBF_BUTTON_BITS);
    EXPECT_EQ(0, m_box.GetItemsScrollPos());
    EXPECT_EQ(m_box.m_hWnd, ::GetCapture());
    tick();
    tick();
    EXPECT_EQ(2 * nStep, m_box.GetItemsScrollPos());
    EXPECT_EQ(2, m_box.GetScrollRepeatCounter());

    // Off the button: no movement, the counter starts over.
    MouseMoveTo(ScreenPointOf(m_box.ItemGetRect(pGroup)));
    Settle();
    tick();
    EXPECT_EQ(2 * nStep, m_box.GetItemsScrollPos());
    EXPECT_EQ(0, m_box.GetScrollRepeatCounter());
    EXPECT_EQ(CExtToolBoxWnd::TBF_DOWN_TRACKING, m_box.GetInternalFlags() & CExtToolBoxWnd::TBF_BUTTON_BITS);

    // Back on it: the first tick makes it held again, the next one moves.
    MouseMoveTo(ScreenPointOf(m_box.GetDownButtonRect()));
    Settle();
    tick();
    EXPECT_EQ(2 * nStep, m_box.GetItemsScrollPos());
    tick();
    EXPECT_EQ(3 * nStep, m_box.GetItemsScrollPos());
    EXPECT_EQ(1, m_box.GetScrollRepeatCounter());

    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ(0, m_box.GetInternalFlags() & CExtToolBoxWnd::TBF_BUTTON_BITS);
    EXPECT_EQ(nullptr, ::GetCapture());
    EXPECT_EQ(0, m_box.GetScrollRepeatCounter());
}

TEST_F(ToolBoxInputTest, DragStartsAtTenPixels)
{
    struct Case
    {
        DWORD dwStyle;
        CSize sizeMove;
        bool bDrag;
    };
    const Case cases[] = {
        {CExtToolBoxWnd::TBWS_DRAG_ITEMS, {9, 9}, false},
        {CExtToolBoxWnd::TBWS_DRAG_ITEMS, {10, 0}, true},
        {CExtToolBoxWnd::TBWS_DRAG_ITEMS, {0, 10}, true},
        {CExtToolBoxWnd::TBWS_DRAG_CAPTIONS, {0, 10}, false}, // the style bit of captions only
    };
    CreateToolBox(160, 200, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("G", 3, false, &items);
    m_box.ItemSelect(pGroup, false, false);
    Layout();
    int nPressX = 20;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.sizeMove.cx) + "," + std::to_string(c.sizeMove.cy));
        // Each press lands elsewhere, so that no two make a double click.
        nPressX += 12;
        m_box.ModifyToolBoxWndStyle(0, CExtToolBoxWnd::TBWS_DRAG_ITEMS | CExtToolBoxWnd::TBWS_DRAG_CAPTIONS, false);
        m_box.ModifyToolBoxWndStyle(c.dwStyle, 0, true);
        test_support::PumpPending();
        m_box.m_drags.clear();
        const CRect rcItem = m_box.ItemGetRect(items[1]);
        const CPoint ptDown(rcItem.left + nPressX, rcItem.top + 4);
        CPoint ptScreen = ptDown;
        m_box.ClientToScreen(&ptScreen);
        MouseMoveTo(ptScreen);
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        Settle();
        EXPECT_EQ(items[1], m_box.GetPressedItem());
        MouseMoveTo(ptScreen + c.sizeMove);
        Settle();
        MouseButton(MOUSEEVENTF_LEFTUP);
        Settle();
        ASSERT_EQ(c.bDrag ? 1u : 0u, m_box.m_drags.size());
        if (c.bDrag)
        {
            EXPECT_EQ(items[1], m_box.m_drags[0].pItem);
            EXPECT_EQ(ptDown, CPoint(m_box.m_drags[0].xDown, m_box.m_drags[0].yDown));
            EXPECT_EQ(ptDown + c.sizeMove, CPoint(m_box.m_drags[0].x, m_box.m_drags[0].y));
            // The drag ended the press: the release clicks nothing.
            EXPECT_TRUE(m_box.m_clicks.empty());
        }
        else
            EXPECT_EQ(nullptr, m_box.GetPressedItem());
        m_box.m_clicks.clear();
    }
}

TEST_F(ToolBoxInputTest, HoverFollowsTheMouseAndItsTimerEndsIt)
{
    CreateToolBox(160, 200, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("G", 3, false, &items);
    m_box.ItemSelect(pGroup, false, false);
    Layout();
    MouseMoveTo(ScreenPointOf(m_box.ItemGetRect(items[0])));
    Settle();
    EXPECT_EQ(items[0], m_box.GetHoverItem());
    MouseMoveTo(ScreenPointOf(m_box.ItemGetRect(items[2])));
    Settle();
    EXPECT_EQ(items[2], m_box.GetHoverItem());
    EXPECT_EQ(0u, items[0]->GetState() & CExtToolBoxWnd::ITEM_HOVER);
    EXPECT_NE(0u, items[2]->GetState() & CExtToolBoxWnd::ITEM_HOVER);

    // Leaving the window sends it nothing; the hover timer notices.
    CRect rcBox;
    m_box.GetWindowRect(&rcBox);
    MouseMoveTo(CPoint(rcBox.right + 60, rcBox.top + 5));
    Settle();
    m_box.SendMessage(WM_TIMER, CExtToolBoxWnd::TIMER_HOVER);
    EXPECT_EQ(nullptr, m_box.GetHoverItem());
    EXPECT_EQ(0u, items[2]->GetState() & CExtToolBoxWnd::ITEM_HOVER);

    // A list item whose text does not fit opens the expansion popup, which
    // has the window paint the hover item; WM_CANCELMODE closes it.
    items[1]->TextSet("Um texto comprido demais para caber na janela");
    Layout();
    MouseMoveTo(ScreenPointOf(m_box.ItemGetRect(items[1])));
    Settle();
    ASSERT_EQ(items[1], m_box.GetHoverItem());
    EXPECT_TRUE(items[1]->IsTextTruncated());
    EXPECT_TRUE(m_box.GetContentExpandWnd().IsShown());
    CClientDC dc(&m_box);
    CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA data;
    data.m_pDC = &dc;
    data.m_rcItem = CRect(0, 0, 300, 20);
    EXPECT_EQ(1, m_box.SendMessage(CExtContentExpandWnd::g_nMsgPaintItemContent, reinterpret_cast<WPARAM>(&data)));
    m_box.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(m_box.GetContentExpandWnd().IsShown());
    EXPECT_EQ(nullptr, m_box.GetHoverItem());
    // Having cleared something, the cancel redraws the window a moment
    // later (its timer runs); with nothing to clear it does not.
    EXPECT_TRUE(::KillTimer(m_box.m_hWnd, CExtToolBoxWnd::TIMER_REDRAW));
    m_box.SendMessage(WM_CANCELMODE);
    EXPECT_FALSE(::KillTimer(m_box.m_hWnd, CExtToolBoxWnd::TIMER_REDRAW));
    EXPECT_EQ(0, m_box.SendMessage(CExtContentExpandWnd::g_nMsgPaintItemContent, reinterpret_cast<WPARAM>(&data)));

    // The focus going to another window ends the hover too.
    CEdit other;
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(250, 10, 300, 40), &m_parent, 7));
    m_box.SetFocus();
    MouseMoveTo(ScreenPointOf(m_box.ItemGetRect(items[0])));
    Settle();
    ASSERT_EQ(items[0], m_box.GetHoverItem());
    other.SetFocus();
    EXPECT_EQ(nullptr, m_box.GetHoverItem());
    EXPECT_EQ(0u, items[0]->GetState() & CExtToolBoxWnd::ITEM_HOVER);
}

TEST_F(ToolBoxInputTest, HoveredIconItemsAndTruncatedCaptionsGetTips)
{
    CreateToolBox(90, 200, CExtToolBoxWnd::TBWS_TIP_ICON_ITEM | CExtToolBoxWnd::TBWS_TIP_CAPTION);
    std::vector<TBItem*> icons;
    TBItem* pGroup = AddGroup("Um grupo de nome comprido", 2, true, &icons);
    m_box.ItemSelect(pGroup, false, false);
    Layout();
    CToolTipCtrl& tip = m_box.GetToolTipCtrl();
    struct Case
    {
        TBItem* pItem;
        const char* pszTip; // nullptr: no tool
    };
    const Case cases[] = {
        {icons[1], "Um grupo de nome comprido1"},
        {pGroup, "Um grupo de nome comprido"},
        {icons[0], "Um grupo de nome comprido0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszTip);
        MouseMoveTo(ScreenPointOf(m_box.ItemGetRect(c.pItem)));
        Settle();
        ASSERT_EQ(c.pItem, m_box.GetHoverItem());
        ASSERT_EQ(1, tip.GetToolCount());
        CString sText;
        tip.GetText(sText, &m_box, CExtToolBoxWnd::TOOL_ID);
        EXPECT_STREQ(c.pszTip, sText);
    }
    // A caption that fits has no tip; the cancel removes the tool.
    pGroup->TextSet("G");
    Layout();
    m_box.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(0, tip.GetToolCount());
    MouseMoveTo(ScreenPointOf(m_box.ItemGetRect(pGroup)));
    Settle();
    ASSERT_EQ(pGroup, m_box.GetHoverItem());
    EXPECT_EQ(0, tip.GetToolCount());
}

TEST_F(ToolBoxInputTest, WheelScrollsTheItemsAndWithCtrlSwitchesGroups)
{
    CreateToolBox(120, 160, CExtToolBoxWnd::TBWS_DEFAULT);
    std::vector<TBItem*> items;
    TBItem* pGroup = AddGroup("G", 12, false, &items);
    TBItem* pNext = AddGroup("H", 2, false);
    m_box.ItemSelect(pGroup, false, false);
    Layout();
    ASSERT_GT(m_box.GetItemsScrollMax(), 0);
    const int nStep = items[0]->GetSize().cy + 1;
    auto wheel = [](int nDelta) {
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.mouseData = static_cast<DWORD>(nDelta);
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        ::SendInput(1, &in, sizeof in);
        Settle();
    };
    MouseMoveTo(ScreenPointOf(m_box.GetItemsAreaRect()));
    Settle();
    wheel(-WHEEL_DELTA);
    EXPECT_EQ(nStep, m_box.GetItemsScrollPos());
    wheel(WHEEL_DELTA);
    EXPECT_EQ(0, m_box.GetItemsScrollPos());
    // Nothing above: not the tool box's.
    EXPECT_FALSE(m_box.OnMouseWheelScroll(0, WHEEL_DELTA, true));
    test_support::KeyEvent(VK_CONTROL, false);
    wheel(-WHEEL_DELTA);
    test_support::KeyEvent(VK_CONTROL, true);
    Settle();
    EXPECT_EQ(pNext, m_box.ItemGetActiveGroup());
}

} // namespace toolbox_input_test
