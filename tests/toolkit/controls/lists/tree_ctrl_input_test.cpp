// The tree's mouse and keyboard handling with real input (clicks with their
// modifiers, the delayed label edit against a double click, the right
// button, the key table, Enter and Escape passed to the dialog) and its
// in-place label and value editors.
#include "tree_test_support.h"

#include <functional>
#include <iterator>
#include <set>

namespace {

using namespace tree_test;
using test_support::KeyEvent;
using test_support::KeyPress;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::Settle;
using T = CExtTreeCtrl;

// The modifiers go down after the move: a pointer move of the display
// brings the modifier state of the display along. The display's answer to
// the move may come in after the move itself was handled, so the modifiers
// and both buttons go in at once: the buttons then carry the modifiers
// whenever that answer is read.
void ClickAt(POINT ptScreen, std::initializer_list<WORD> modifiers = {}, bool bRight = false)
{
    MouseMoveTo(ptScreen);
    Settle();
    for (WORD m : modifiers)
        KeyEvent(m, false);
    MouseButton(bRight ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN);
    MouseButton(bRight ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP);
    Settle();
    for (WORD m : modifiers)
        KeyEvent(m, true);
    Settle();
}

// A tree that records what it sees while its context-menu hook runs.
class CContextTree : public CExtTreeCtrl
{
public:
    std::vector<std::pair<HTREEITEM, HTREEITEM>> m_menus; // item, drop highlight at the time
    void OnItemContextMenu(HTREEITEM hItem, int, int, DWORD) override
    {
        m_menus.emplace_back(hItem, GetDropHilightItem());
    }
};

class TreeInputTest : public TreeFixture
{
protected:
    std::vector<HTREEITEM> MakeFlatItems(int nCount)
    {
        std::vector<HTREEITEM> items;
        for (int i = 0; i < nCount; ++i)
            items.push_back(Insert(("item " + std::to_string(i)).c_str()));
        return items;
    }
    std::set<int> Selected(const std::vector<HTREEITEM>& items) const
    {
        std::set<int> s;
        for (size_t i = 0; i < items.size(); ++i)
            if (m_pTree->IsItemSelected(items[i]))
                s.insert(static_cast<int>(i));
        return s;
    }
};

// ---- mouse ---------------------------------------------------------------------------------------------------

TEST_F(TreeInputTest, ClickTableOfSelectionModes)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_SHOWSELALWAYS);
    const std::vector<HTREEITEM> items = MakeFlatItems(6);
    tree.GetItemInfo(items[4]).m_bDisabled = true;
    struct Case
    {
        const char* name;
        DWORD dwStyle;
        std::set<int> before;
        int nFocus, nAnchor;
        std::initializer_list<WORD> keys;
        int nClick;
        std::set<int> after;
        int nFocusAfter, nAnchorAfter;
    };
    constexpr DWORD kMulti = T::TreeStyleMultiSelect;
    constexpr DWORD kStd = T::TreeStyleMultiSelect | T::TreeStyleStandardSelection;
    const Case cases[] = {
        {"plain", kMulti, {1, 2}, 1, 1, {}, 3, {3}, 3, 3},
        {"ctrl adds", kMulti, {1}, 1, 1, {VK_CONTROL}, 3, {1, 3}, 3, 3},
        {"ctrl never removes", kMulti, {1, 3}, 3, 3, {VK_CONTROL}, 1, {1, 3}, 1, 1},
        {"ctrl standard toggles", kStd, {1, 3}, 1, 1, {VK_CONTROL}, 3, {1}, 3, 3},
        {"shift adds the range", kMulti, {0}, 1, 1, {VK_SHIFT}, 3, {0, 1, 2, 3}, 3, 1},
        {"shift standard replaces", kStd, {1, 2, 3}, 3, 1, {VK_SHIFT}, 2, {1, 2}, 2, 1},
        {"ctrl shift from the old anchor", kMulti, {1}, 1, 1, {VK_CONTROL, VK_SHIFT}, 3, {1, 2, 3}, 3, 3},
        {"disabled with focus-disabled", kMulti | T::TreeStyleFocusDisabled, {1}, 1, 1, {}, 4, {}, 4, 4},
        {"disabled without focus-disabled", kMulti, {1}, 1, 1, {}, 4, {1}, 1, 1},
    };
    for (const Case& c : cases)
    {
        tree.ModifyTreeStyle(~0u, c.dwStyle);
        for (size_t i = 0; i < items.size(); ++i)
            tree.SelectItem(items[i], c.before.count(static_cast<int>(i)) != 0, false);
        tree.SetFocusedItem(items[c.nFocus], false, false, false);
        tree.SetAnchorItem(items[c.nAnchor]);
        tree.SetFocus();
        // Clicks of successive cases land 16 pixels apart: never a double click.
        RECT rc = {};
        tree.GetItemPartRect(items[c.nClick], rc, T::PartLabel);
        const int nOffset = (&c - cases) % 2 == 0 ? 6 : 22;
        ClickAt(ToScreen(POINT{rc.left + nOffset, (rc.top + rc.bottom) / 2}), c.keys);
        EXPECT_EQ(Selected(items), c.after) << c.name;
        EXPECT_EQ(tree.GetFocusedItem(), items[c.nFocusAfter]) << c.name;
        EXPECT_EQ(tree.GetAnchorItem(), items[c.nAnchorAfter]) << c.name;
    }
}

TEST_F(TreeInputTest, RightClickKeepsFocusAndSelectionAndHighlightsOnlyForTheMenu)
{
    CContextTree tree;
    CreateTree(tree, 0);
    const std::vector<HTREEITEM> items = MakeFlatItems(4);
    tree.SetFocusedItem(items[1], true, true, false);
    m_parent.Clear();
    ClickAt(PartCentre(items[3], T::PartLabel), {}, true);
    EXPECT_EQ(tree.GetFocusedItem(), items[1]);
    EXPECT_EQ(Selected(items), std::set<int>{1});
    ASSERT_EQ(tree.m_menus.size(), 1u);
    EXPECT_EQ(tree.m_menus[0], std::make_pair(items[3], items[3]));
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    EXPECT_EQ(m_parent.Count(NM_RCLICK), 1);
    // A non-zero answer to NM_RCLICK takes the click over: no menu.
    m_parent.m_answers[NM_RCLICK] = 1;
    ClickAt(PartCentre(items[2], T::PartLabel), {}, true);
    EXPECT_EQ(tree.m_menus.size(), 1u);
}

// A second single click on the focused label starts the label-edit timer
// (a double click does not), and the timer opens the editor.
TEST_F(TreeInputTest, SecondClickOnFocusedLabelEditsAndDoubleClickTogglesInstead)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS | TVS_HASBUTTONS | TVS_LINESATROOT);
    const HTREEITEM hA = Insert("a long label to click");
    Insert("child", hA);
    const HTREEITEM hB = Insert("another long label");
    RECT rc = {};
    tree.GetItemPartRect(hA, rc, T::PartLabel);
    const POINT pt1 = ToScreen(POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
    const POINT pt2 = ToScreen(POINT{rc.left + 40, (rc.top + rc.bottom) / 2});
    tree.SetFocus();
    tree.SetFocusedItem(hB, true, true, false);
    ClickAt(pt1);
    ASSERT_EQ(tree.GetFocusedItem(), hA);
    EXPECT_FALSE(::KillTimer(tree.m_hWnd, tree.m_nLabelEditTimerID));
    ClickAt(pt2);
    ASSERT_TRUE(test_support::PumpUntil([&] { return tree.GetEditorWindow() != nullptr; }, 5000))
        << "the second click opens the editor once its timer fires";
    EXPECT_EQ(tree.GetEditingItem(), hA);
    tree.SetFocus();
    EXPECT_TRUE(test_support::PumpUntil([&] { return tree.GetEditorWindow() == nullptr; }, 5000))
        << "the editor closes when it loses the focus";
    // A double click on a label that was not focused: the expansion
    // toggles and no edit is timed.
    MouseMoveTo(pt1);
    Settle();
    tree.SetFocusedItem(hB, true, true, false);
    for (int i = 0; i < 2; ++i)
    {
        MouseButton(MOUSEEVENTF_LEFTDOWN);
        MouseButton(MOUSEEVENTF_LEFTUP);
    }
    Settle();
    EXPECT_TRUE(tree.IsItemExpanded(hA));
    EXPECT_FALSE(::KillTimer(tree.m_hWnd, tree.m_nLabelEditTimerID));
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
}

// The edit a second click timed never opens once the focus has gone
// elsewhere (the user clicked another control and types there): the editor
// would take those keys, and Enter would rename the item with them.
TEST_F(TreeInputTest, AnEditTimedByAClickDoesNotOpenOnceTheFocusLeftTheTree)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS);
    const HTREEITEM hA = Insert("a long label to click");
    Insert("another long label");
    RECT rc = {};
    tree.GetItemPartRect(hA, rc, T::PartLabel);
    tree.SetFocus();
    tree.SetFocusedItem(hA, true, true, false);
    ClickAt(ToScreen(POINT{rc.left + 8, (rc.top + rc.bottom) / 2}));
    ASSERT_EQ(tree.GetFocusedItem(), hA);
    ::SetFocus(m_pWindow->hwnd());
    // Past the double click's time the edit was timed for: a timer that must
    // not act.
    Settle(::GetDoubleClickTime() + 300);
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
    EXPECT_EQ(m_pWindow->hwnd(), ::GetFocus());
    EXPECT_EQ(std::string("a long label to click"), std::string(tree.GetItemText(hA)));
}

// The rename a second click times is for the item clicked, while the tree
// keeps the focus on it: a key pressed before the timer fires (the focus
// moved on to the next item, or stayed), the focus moved out of the tree, or
// the program focusing another item leaves no rename to come, and a late
// tick opens no editor. The double-click time is a minute, so that the
// timer cannot fire before the test acts however slow the machine; its
// tick is then sent as the timer would.
TEST_F(TreeInputTest, TheRenameASecondClickTimesIsForgottenByTheInputAfterIt)
{
    struct DoubleClickTime
    {
        const UINT nBefore = ::GetDoubleClickTime();
        DoubleClickTime() { ::SetDoubleClickTime(60000); }
        ~DoubleClickTime() { ::SetDoubleClickTime(nBefore); }
    } longDoubleClick;
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS);
    const HTREEITEM hA = Insert("a long label to click");
    const HTREEITEM hB = Insert("another long label");
    RECT rc = {};
    tree.GetItemPartRect(hA, rc, T::PartLabel);
    // Two points far apart: two clicks there are no double click.
    const POINT pt1 = ToScreen(POINT{rc.left + 8, (rc.top + rc.bottom) / 2});
    const POINT pt2 = ToScreen(POINT{rc.left + 40, (rc.top + rc.bottom) / 2});
    const std::function<void()> afterTheClick[] = {
        [] { KeyPress(VK_DOWN); },
        [] { KeyPress(VK_SHIFT); },
        [&] { ::SetFocus(m_pWindow->hwnd()); },
        [&] { tree.SetFocusedItem(hB, true, true, false); },
    };
    const char* const kNames[] = {"Down", "Shift alone", "focus out of the tree", "the program focuses another item"};
    for (size_t i = 0; i < std::size(afterTheClick); ++i)
    {
        SCOPED_TRACE(kNames[i]);
        tree.SetFocus();
        tree.SetFocusedItem(hB, true, true, false);
        Settle();
        ClickAt(pt1);
        ASSERT_EQ(tree.GetFocusedItem(), hA);
        ClickAt(pt2);
        afterTheClick[i]();
        Settle();
        tree.SendMessage(WM_TIMER, tree.m_nLabelEditTimerID);
        Settle();
        EXPECT_EQ(tree.GetEditorWindow(), nullptr);
        EXPECT_FALSE(::KillTimer(tree.m_hWnd, tree.m_nLabelEditTimerID));
        tree.SetFocus();
        Settle();
        ASSERT_EQ(tree.GetEditorWindow(), nullptr);
    }
    // Nothing after the second click: its tick opens the editor on the item.
    tree.SetFocusedItem(hB, true, true, false);
    ClickAt(pt1);
    ClickAt(pt2);
    tree.SendMessage(WM_TIMER, tree.m_nLabelEditTimerID);
    Settle();
    EXPECT_NE(tree.GetEditorWindow(), nullptr);
    EXPECT_EQ(tree.GetEditingItem(), hA);
}

// The click that gives the tree the focus only focuses it, on the item
// focused already too: it times no edit (a rename by the first click).
TEST_F(TreeInputTest, TheClickThatFocusesTheTreeTimesNoEdit)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS);
    const HTREEITEM hA = Insert("a long label to click");
    Insert("another long label");
    RECT rc = {};
    tree.GetItemPartRect(hA, rc, T::PartLabel);
    tree.SetFocusedItem(hA, true, true, false);
    ::SetFocus(m_pWindow->hwnd());
    ASSERT_NE(tree.m_hWnd, ::GetFocus());
    ClickAt(ToScreen(POINT{rc.left + 8, (rc.top + rc.bottom) / 2}));
    EXPECT_EQ(tree.m_hWnd, ::GetFocus());
    EXPECT_EQ(tree.GetFocusedItem(), hA);
    EXPECT_FALSE(::KillTimer(tree.m_hWnd, tree.m_nLabelEditTimerID));
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
}

TEST_F(TreeInputTest, CheckBoxTogglesOnTheButtonUp)
{
    CExtTreeCtrl tree;
    CreateTree(tree, 0);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hB = Insert("b");
    tree.GetItemInfo(hA).m_eCheckType = T::CheckTriState;
    tree.GetItemInfo(hB).m_eCheckType = T::CheckBox;
    tree.GetItemInfo(hB).m_bDisabled = true;
    for (int nExpected : {1, 2, 0})
    {
        ClickAt(PartCentre(hA, T::PartCheck));
        EXPECT_EQ(tree.GetItemInfo(hA).m_nCheck, nExpected);
        ClickAt(ToScreen(POINT{5, 200})); // elsewhere: the next click is no double click
    }
    tree.ModifyTreeStyle(0, T::TreeStyleFocusDisabled);
    ClickAt(PartCentre(hB, T::PartCheck));
    EXPECT_EQ(tree.GetItemInfo(hB).m_nCheck, 0); // not enabled
}

// A tree whose presses never begin a drag, so that a button down sent to it
// does not wait for the mouse.
class CNoDragTree : public CExtTreeCtrl
{
public:
    bool OnItemBeginDrag(HTREEITEM, DWORD, int, int, UINT, int, int) override { return false; }
};

// The pressed and just-focused items are each tree's own: a press in another
// tree between the button down and up of a click changes neither. The up
// still toggles the check box pressed, and a first click on a label still
// times no label edit (the second one does).
TEST_F(TreeInputTest, PressedAndJustFocusedItemsBelongToEachTree)
{
    CNoDragTree tree, other;
    CreateTree(tree, TVS_EDITLABELS, RECT{10, 10, 200, 260});
    ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE | TVS_EDITLABELS, CRect(210, 10, 400, 260), &m_parent, kTreeId + 1));
    const HTREEITEM hCheck = Insert("check");
    const HTREEITEM hLabel = Insert("a label to click");
    const HTREEITEM hOther = other.InsertItem("other", TVI_ROOT, TVI_LAST);
    const HTREEITEM hOther2 = other.InsertItem("other 2", TVI_ROOT, TVI_LAST);
    tree.GetItemInfo(hCheck).m_eCheckType = T::CheckBox;
    const auto send = [](CExtTreeCtrl& target, UINT message, HTREEITEM hItem, int nPart) {
        RECT rc = {};
        target.GetItemPartRect(hItem, rc, nPart);
        target.SendMessage(message, message == WM_LBUTTONDOWN ? MK_LBUTTON : 0,
                           MAKELPARAM((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2));
    };
    // A first press on an item of the other tree: it becomes that tree's
    // pressed and just-focused item.
    const auto pressInOther = [&](HTREEITEM hItem) {
        ASSERT_NE(other.GetFocusedItem(), hItem);
        send(other, WM_LBUTTONDOWN, hItem, T::PartLabel);
        ASSERT_EQ(other.GetFocusedItem(), hItem);
    };
    send(tree, WM_LBUTTONDOWN, hCheck, T::PartCheck);
    pressInOther(hOther);
    send(tree, WM_LBUTTONUP, hCheck, T::PartCheck);
    EXPECT_EQ(tree.GetItemInfo(hCheck).m_nCheck, 1);
    send(other, WM_LBUTTONUP, hOther, T::PartLabel);

    ASSERT_EQ(tree.GetFocusedItem(), hCheck);
    send(tree, WM_LBUTTONDOWN, hLabel, T::PartLabel);
    pressInOther(hOther2);
    send(tree, WM_LBUTTONUP, hLabel, T::PartLabel);
    ASSERT_EQ(tree.GetFocusedItem(), hLabel);
    EXPECT_FALSE(::KillTimer(tree.m_hWnd, tree.m_nLabelEditTimerID)) << "a first click edits nothing";
    send(other, WM_LBUTTONUP, hOther2, T::PartLabel);
    // (The tree has the focus again: a press that gives it the focus times
    // no edit either.)
    tree.SetFocus();
    send(tree, WM_LBUTTONDOWN, hLabel, T::PartLabel);
    send(tree, WM_LBUTTONUP, hLabel, T::PartLabel);
    EXPECT_TRUE(::KillTimer(tree.m_hWnd, tree.m_nLabelEditTimerID)) << "the second click times the edit";
    other.DestroyWindow();
}

// A press on a label moved beyond the drag distance: TVN_BEGINDRAG for the
// item, and no drop highlight left behind.
TEST_F(TreeInputTest, DraggingALabelBeginsADrag)
{
    CExtTreeCtrl tree;
    CreateTree(tree, 0);
    const std::vector<HTREEITEM> items = MakeFlatItems(3);
    m_parent.m_answers.clear();
    const POINT pt = PartCentre(items[1], T::PartLabel);
    MouseMoveTo(pt);
    Settle();
    // All of the gesture is queued at once: the drag detection of the button
    // down takes the moves from the queue itself.
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    MouseMoveTo(POINT{pt.x + 20, pt.y + 12});
    MouseMoveTo(POINT{pt.x + 30, pt.y + 20});
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ(m_parent.Count(TVN_BEGINDRAGA), 1);
    for (const TreeNote& note : m_parent.m_notes)
        if (note.nCode == TVN_BEGINDRAGA)
        {
            EXPECT_EQ(note.hItem, items[1]);
        }
    EXPECT_EQ(tree.GetDropHilightItem(), nullptr);
    EXPECT_EQ(tree.GetFocusedItem(), items[1]);
    // A click without a move begins no drag.
    m_parent.Clear();
    ClickAt(PartCentre(items[2], T::PartLabel));
    EXPECT_EQ(m_parent.Count(TVN_BEGINDRAGA), 0);
}

// Hot tracking: the item under the mouse with its part, the mouse captured
// while over an item and released outside, the hand over a hot label, and
// the whole label in the popup when the tree cuts it.
TEST_F(TreeInputTest, HoverCapturesTheMouseAndShowsClippedLabels)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_TRACKSELECT | TVS_INFOTIP, RECT{10, 10, 130, 200});
    const HTREEITEM hShort = Insert("short");
    const HTREEITEM hLong = Insert("a label far too long for this narrow tree");
    MouseMoveTo(PartCentre(hShort, T::PartLabel));
    Settle();
    DWORD dwFlags = 0;
    EXPECT_EQ(tree.GetHoverItem(&dwFlags), hShort);
    EXPECT_EQ(dwFlags, DWORD(TVHT_ONITEMLABEL));
    EXPECT_EQ(::GetCapture(), tree.m_hWnd);
    EXPECT_FALSE(tree.m_wndContentExpand.IsShown());
    if (tree.GetHandCursor() != nullptr)
    {
        EXPECT_EQ(::GetCursor(), tree.GetHandCursor());
    }
    RECT rcLabel = {};
    tree.GetItemPartRect(hLong, rcLabel, T::PartLabel);
    MouseMoveTo(ToScreen(POINT{rcLabel.left + 10, (rcLabel.top + rcLabel.bottom) / 2}));
    Settle();
    EXPECT_EQ(tree.GetHoverItem(), hLong);
    EXPECT_TRUE(tree.m_wndContentExpand.IsShown());
    MouseMoveTo(ToScreen(POINT{60, 180}));
    Settle();
    tree.SendMessage(WM_TIMER, T::kHoverPollTimerID);
    Settle();
    EXPECT_EQ(tree.GetHoverItem(), nullptr);
    EXPECT_NE(::GetCapture(), tree.m_hWnd);
    EXPECT_FALSE(tree.m_wndContentExpand.IsShown());
}

// ---- keys ----------------------------------------------------------------------------------------------------

TEST_F(TreeInputTest, KeyTable)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_HASBUTTONS | TVS_LINESATROOT);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hA1 = Insert("a1", hA);
    const HTREEITEM hA2 = Insert("a2", hA);
    const HTREEITEM hB = Insert("b");
    const HTREEITEM hB1 = Insert("b1", hB);
    const HTREEITEM hR1 = Insert("r1");
    const HTREEITEM hR2 = Insert("r2");
    for (HTREEITEM h : {hR1, hR2})
    {
        tree.GetItemInfo(h).m_eCheckType = T::CheckRadio;
        tree.GetItemInfo(h).m_strRadioGroup = "g";
    }
    tree.GetItemInfo(hR1).m_nCheck = 1;
    tree.GetItemInfo(hA2).m_eCheckType = T::CheckBox;
    tree.Expand(hA, TVE_EXPAND);
    struct Case
    {
        const char* name;
        HTREEITEM hFrom;
        WORD vk;
        HTREEITEM hTo;
    };
    const Case cases[] = {
        {"down into children", hA, VK_DOWN, hA1},
        {"up", hA2, VK_UP, hA1},
        {"home", hB, VK_HOME, hA},
        {"end", hA1, VK_END, hR2},
        {"left to parent", hA2, VK_LEFT, hA},
        {"backspace", hA1, VK_BACK, hA},
        {"right expands", hB, VK_RIGHT, hB},
        {"right into child", hB, VK_RIGHT, hB1},
        {"left collapses", hB, VK_LEFT, hB},
        {"down onto radio", hB, VK_DOWN, hR1},
        {"down checks the radio", hR1, VK_DOWN, hR2},
    };
    tree.SetFocus();
    for (const Case& c : cases)
    {
        tree.SetFocusedItem(c.hFrom, true, true, false);
        KeyPress(c.vk);
        Settle();
        EXPECT_EQ(tree.GetFocusedItem(), c.hTo) << c.name;
        EXPECT_TRUE(tree.IsItemSelected(c.hTo)) << c.name;
    }
    EXPECT_FALSE(tree.IsItemExpanded(hB));
    EXPECT_EQ(tree.GetItemInfo(hR1).m_nCheck, 0);
    EXPECT_EQ(tree.GetItemInfo(hR2).m_nCheck, 1);
    // End lands on r2 and checks it: the radio rule applies to the newly
    // focused item, as with the arrows.
    tree.SetFocusedItem(hA, true, true, false);
    tree.GetItemInfo(hR2).m_nCheck = 0;
    KeyPress(VK_END);
    Settle();
    EXPECT_EQ(tree.GetItemInfo(hR2).m_nCheck, 1);
    // Space toggles a check box and leaves a radio alone.
    tree.SetFocusedItem(hA2, true, true, false);
    KeyPress(VK_SPACE);
    Settle();
    EXPECT_EQ(tree.GetItemInfo(hA2).m_nCheck, 1);
    tree.SetFocusedItem(hR1, true, true, false);
    KeyPress(VK_SPACE);
    Settle();
    EXPECT_EQ(tree.GetItemInfo(hR1).m_nCheck, 0);
}

// Shift and Ctrl typed as one quick burst with the key (modifier down, key
// down and up, modifier up, then the wait for delivery) act as held ones.
TEST_F(TreeInputTest, ModifiersTypedInABurstWithTheKeyCount)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_SHOWSELALWAYS);
    const std::vector<HTREEITEM> items = MakeFlatItems(5);
    tree.ModifyTreeStyle(~0u, T::TreeStyleMultiSelect);
    tree.SetFocusedItem(items[1], true, true, false);
    tree.SetAnchorItem(items[1]);
    tree.SetFocus();
    Settle();
    KeyPress(VK_DOWN, {VK_SHIFT});
    Settle();
    EXPECT_EQ(tree.GetFocusedItem(), items[2]);
    EXPECT_EQ(Selected(items), (std::set<int>{1, 2}));
    KeyPress(VK_DOWN, {VK_CONTROL});
    Settle();
    EXPECT_EQ(tree.GetFocusedItem(), items[3]);
    EXPECT_EQ(Selected(items), (std::set<int>{1, 2}));
}

TEST_F(TreeInputTest, PageDownWithACutLastRowMovesOneRowLess)
{
    CExtTreeCtrl tree;
    CreateTree(tree, 0);
    const std::vector<HTREEITEM> items = MakeFlatItems(30);
    const int nRow = tree.GetItemHeight();
    // Ten rows show, the tenth cut by the bottom edge.
    tree.SetWindowPos(nullptr, 0, 0, 200, nRow * 19 / 2 + 4, SWP_NOMOVE | SWP_NOZORDER);
    bool bCut = false;
    ASSERT_EQ(tree.GetPageItemCount(&bCut), 10);
    ASSERT_TRUE(bCut);
    tree.SetFocusedItem(items[0], true, true, false);
    tree.SetFocus();
    KeyPress(VK_NEXT);
    Settle();
    EXPECT_EQ(tree.GetFocusedItem(), items[9]);
    EXPECT_EQ(Selected(items), std::set<int>{9});
}

// With no focused item a navigation key focuses a row the user can see (Home
// and End their own ends, the others the first row shown, an enabled one)
// and does nothing more; the roots have no children, which left every key
// without an item before.
// A letter typed into the tree reaches the control's own type-ahead, which
// moves the caret to the next item whose label starts with it (round past
// the last). The item reached so is focused as the arrows focus it: selected
// alone, the anchor, the delayed focus told, the radio rule applied; an item
// that may not take the focus keeps it where it was, as the arrows pass over
// it. Each case has a tree of its own, so that no earlier letter is still
// part of the control's search.
TEST_F(TreeInputTest, ALetterTypedFocusesItsItemAsTheArrowsWould)
{
    const char* const kLabels[] = {"alpha", "beta", "bravo", "gamma", "epsilon", "radio one", "radio two"};
    enum
    {
        kAlpha,
        kBeta,
        kBravo,
        kGamma,
        kEpsilon,
        kRadioOne,
        kRadioTwo
    };
    struct Case
    {
        const char* name;
        DWORD dwTreeStyle;
        int nFrom;
        WORD vk;
        int nTo;
    };
    const Case cases[] = {
        {"g from alpha", 0, kAlpha, 'G', kGamma},
        {"b from beta moves on", 0, kBeta, 'B', kBravo},
        {"a from gamma wraps", 0, kGamma, 'A', kAlpha},
        {"r onto a radio checks it", 0, kAlpha, 'R', kRadioOne},
        {"e onto a disabled item", 0, kAlpha, 'E', kAlpha},
        {"g in a multiple selection", T::TreeStyleMultiSelect, kAlpha, 'G', kGamma},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        CExtTreeCtrl tree;
        CreateTree(tree, TVS_SHOWSELALWAYS);
        tree.ModifyTreeStyle(0, c.dwTreeStyle);
        std::vector<HTREEITEM> items;
        for (const char* label : kLabels)
            items.push_back(Insert(label));
        tree.GetItemInfo(items[kEpsilon]).m_bDisabled = true;
        for (int i : {kRadioOne, kRadioTwo})
        {
            tree.GetItemInfo(items[size_t(i)]).m_eCheckType = T::CheckRadio;
            tree.GetItemInfo(items[size_t(i)]).m_strRadioGroup = "g";
        }
        tree.GetItemInfo(items[kRadioTwo]).m_nCheck = 1;
        tree.SetFocus();
        Settle();
        // In a multiple selection a second item is selected too: focusing by
        // a key selects its item alone.
        tree.SetFocusedItem(items[size_t(c.nFrom)], true, true, false);
        tree.SelectItem(items[kBeta == c.nFrom ? kAlpha : kBeta], true, false);
        const std::set<int> before = Selected(items);
        m_parent.Clear();
        KeyPress(c.vk);
        Settle();
        const HTREEITEM hTo = items[size_t(c.nTo)];
        EXPECT_EQ(tree.GetFocusedItem(), hTo);
        if (c.nTo == c.nFrom)
        {
            EXPECT_TRUE(m_parent.m_delayedFocus.empty());
            EXPECT_EQ(Selected(items), before);
        }
        else
        {
            EXPECT_EQ(Selected(items), std::set<int>{c.nTo});
            EXPECT_EQ(tree.GetAnchorItem(), hTo);
            EXPECT_EQ(tree.GetDelayedFocusItem(), hTo);
            ASSERT_FALSE(m_parent.m_delayedFocus.empty());
            EXPECT_EQ(m_parent.m_delayedFocus.back().first, hTo);
        }
        EXPECT_EQ(tree.GetItemInfo(items[kRadioOne]).m_nCheck, c.nTo == kRadioOne ? 1 : 0);
        EXPECT_EQ(tree.GetItemInfo(items[kRadioTwo]).m_nCheck, c.nTo == kRadioOne ? 0 : 1);
        tree.DestroyWindow();
    }
}

TEST_F(TreeInputTest, KeyWithoutFocusFocusesTheFirstVisibleItem)
{
    CExtTreeCtrl tree;
    CreateTree(tree, 0);
    struct Case
    {
        const char* name;
        WORD vk;
        int nTopRow;   // the row scrolled to the top first
        int nDisabled; // an item disabled first, -1 none
        int nExpected; // the focused item, -1 none
    };
    const Case cases[] = {
        {"down", VK_DOWN, 0, -1, 0},
        {"up", VK_UP, 0, -1, 0},
        {"right", VK_RIGHT, 0, -1, 0},
        {"left", VK_LEFT, 0, -1, 0},
        {"page down", VK_NEXT, 0, -1, 0},
        {"page up", VK_PRIOR, 0, -1, 0},
        {"home", VK_HOME, 0, -1, 0},
        {"end", VK_END, 0, -1, 29},
        {"down, first row disabled", VK_DOWN, 0, 0, 1},
        {"end, last item disabled", VK_END, 0, 29, 28},
        {"down, scrolled", VK_DOWN, 12, -1, 12},
        {"home, scrolled", VK_HOME, 12, -1, 0},
        {"space", VK_SPACE, 0, -1, -1},
    };
    // The tree has the keyboard focus before it has items: the focus coming
    // to a tree with items gives its first row the caret.
    tree.SetFocus();
    Settle();
    for (const Case& c : cases)
    {
        tree.DeleteAllItems();
        const std::vector<HTREEITEM> items = MakeFlatItems(30);
        if (c.nDisabled >= 0)
            tree.GetItemInfo(items[size_t(c.nDisabled)]).m_bDisabled = true;
        tree.SelectSetFirstVisible(items[size_t(c.nTopRow)]);
        ASSERT_EQ(tree.GetFirstVisibleItem(), items[size_t(c.nTopRow)]) << c.name;
        ASSERT_EQ(tree.GetFocusedItem(), nullptr) << c.name;
        ASSERT_EQ(::GetFocus(), tree.m_hWnd) << c.name;
        KeyPress(c.vk);
        Settle();
        const HTREEITEM hExpected = c.nExpected >= 0 ? items[size_t(c.nExpected)] : nullptr;
        EXPECT_EQ(tree.GetFocusedItem(), hExpected) << c.name;
        if (hExpected != nullptr)
            EXPECT_EQ(Selected(items), std::set<int>{c.nExpected}) << c.name;
        else
            EXPECT_TRUE(Selected(items).empty()) << c.name;
    }
    // A collapsed root's child is no row: Down focuses the root.
    tree.DeleteAllItems();
    const HTREEITEM hA = Insert("a");
    Insert("a1", hA);
    KeyPress(VK_DOWN);
    Settle();
    EXPECT_EQ(tree.GetFocusedItem(), hA);
    EXPECT_FALSE(tree.IsItemExpanded(hA));
    // With no item at all Enter still goes to the dialog.
    tree.DeleteAllItems();
    m_parent.Clear();
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(m_parent.m_commands, std::vector<WPARAM>{IDOK});
}

// Enter and Escape reach the first window without WS_CHILD above the tree
// when every window between is enabled and visible; a grayed Close blocks
// Escape only.
TEST_F(TreeInputTest, EnterAndEscapeGoToTheDialogAboveANestedChild)
{
    const HWND hChild = ::CreateWindowExA(0, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 0, 0,
                                          380, 280, m_pWindow->hwnd(), nullptr, nullptr, nullptr);
    CExtTreeCtrl tree;
    m_pTree = &tree;
    m_parent.m_pTree = &tree;
    ASSERT_TRUE(tree.Create(WS_CHILD | WS_VISIBLE, CRect(10, 10, 200, 200), CWnd::FromHandle(hChild), kTreeId));
    tree.SetFocusedItem(Insert("a"), true, true, false);
    tree.SetFocus();
    const HMENU hSysMenu = ::GetSystemMenu(m_pWindow->hwnd(), FALSE);
    struct Case
    {
        const char* name;
        WORD vk;
        bool bChildEnabled, bCloseGrayed;
        std::vector<WPARAM> commands;
    };
    const Case cases[] = {
        {"enter", VK_RETURN, true, false, {IDOK}},
        {"escape", VK_ESCAPE, true, false, {IDCANCEL}},
        {"child disabled", VK_RETURN, false, false, {}},
        {"escape, close grayed", VK_ESCAPE, true, true, {}},
        {"enter, close grayed", VK_RETURN, true, true, {IDOK}},
    };
    for (const Case& c : cases)
    {
        ::EnableWindow(hChild, c.bChildEnabled);
        ::EnableMenuItem(hSysMenu, SC_CLOSE, MF_BYCOMMAND | (c.bCloseGrayed ? MF_GRAYED : MF_ENABLED));
        m_parent.Clear();
        tree.SendMessage(WM_KEYDOWN, c.vk, 1);
        EXPECT_EQ(m_parent.m_commands, c.commands) << c.name;
    }
    ::EnableWindow(hChild, TRUE);
    ::EnableMenuItem(hSysMenu, SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
    // With real input as well.
    m_parent.Clear();
    tree.SetFocus();
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(m_parent.m_commands, std::vector<WPARAM>{IDOK});
    tree.DestroyWindow();
    ::DestroyWindow(hChild);
}

// ---- editors -------------------------------------------------------------------------------------------------

class TreeEditorTest : public TreeInputTest
{
protected:
    HWND EditLabel(HTREEITEM hItem)
    {
        return reinterpret_cast<HWND>(m_pTree->SendMessage(TVM_EDITLABELA, 0, reinterpret_cast<LPARAM>(hItem)));
    }
    void Type(const char* text)
    {
        for (const char* p = text; *p != 0; ++p)
            KeyPress(static_cast<WORD>(::VkKeyScanA(*p) & 0xFF));
        Settle();
    }
};

TEST_F(TreeEditorTest, EscapeCommitsNothingAndEnterCommitsOnce)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS);
    const HTREEITEM hA = Insert("abc");
    ASSERT_NE(EditLabel(hA), nullptr);
    Type("xy");
    KeyPress(VK_ESCAPE);
    Settle();
    EXPECT_EQ(m_parent.Count(TVN_ENDLABELEDITA), 0);
    EXPECT_EQ(std::string(tree.GetItemText(hA)), "abc");
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
    // Enter, then the focus moves: one commit, taken by the parent.
    m_parent.m_answers[UINT(TVN_ENDLABELEDITA)] = 1;
    ASSERT_NE(EditLabel(hA), nullptr);
    Type("xy");
    KeyPress(VK_RETURN);
    Settle();
    ::SetFocus(m_pWindow->hwnd());
    Settle();
    EXPECT_EQ(m_parent.Count(TVN_ENDLABELEDITA), 1);
    EXPECT_EQ(m_parent.LastText(TVN_ENDLABELEDITA), "xy");
    EXPECT_EQ(std::string(tree.GetItemText(hA)), "xy");
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
    EXPECT_EQ(tree.GetEditingItem(), nullptr);
    // A parent answering 0 keeps the old text.
    m_parent.m_answers[UINT(TVN_ENDLABELEDITA)] = 0;
    ASSERT_NE(EditLabel(hA), nullptr);
    Type("q");
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(std::string(tree.GetItemText(hA)), "xy");
}

TEST_F(TreeEditorTest, VetoedBeginOpensNoEditor)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS);
    const HTREEITEM hA = Insert("abc");
    m_parent.m_answers[UINT(TVN_BEGINLABELEDITA)] = 1;
    EXPECT_EQ(EditLabel(hA), nullptr);
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
    EXPECT_EQ(tree.SendMessage(TVM_GETEDITCONTROL), 0);
    EXPECT_EQ(m_parent.Count(TVN_BEGINLABELEDITA), 1);
}

TEST_F(TreeEditorTest, LabelEditorStartsSixWiderAndGrowsWithinTheClientArea)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS, RECT{10, 10, 210, 200});
    const HTREEITEM hA = Insert("ab");
    CRect rcLabel;
    tree.GetItemPartRect(hA, rcLabel, T::PartLabel);
    const HWND hEdit = EditLabel(hA);
    ASSERT_NE(hEdit, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(tree.SendMessage(TVM_GETEDITCONTROL)), hEdit);
    auto editorRect = [&] {
        CRect rc;
        ::GetWindowRect(hEdit, &rc);
        tree.ScreenToClient(&rc);
        return rc;
    };
    const CRect rcStart = editorRect();
    EXPECT_EQ(rcStart.left, rcLabel.left);
    EXPECT_EQ(rcStart.Width(), rcLabel.Width() + 6);
    Type("wwwwwwww");
    const CRect rcGrown = editorRect();
    EXPECT_GT(rcGrown.Width(), rcStart.Width());
    Type("wwwwwwwwwwwwwwwwwwwwwwwwwwwwww");
    CRect rcClient;
    tree.GetClientRect(&rcClient);
    EXPECT_EQ(editorRect().right, rcClient.right);
    ::SetWindowTextA(hEdit, "");
    EXPECT_EQ(editorRect().Width(), rcStart.Width());
    KeyPress(VK_ESCAPE);
    Settle();
}

TEST_F(TreeEditorTest, ScrollingAndTheWheelCommitAndClose)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS);
    const HTREEITEM hA = Insert("abc");
    for (UINT message : {UINT(WM_VSCROLL), UINT(WM_MOUSEWHEEL)})
    {
        m_parent.Clear();
        ASSERT_NE(EditLabel(hA), nullptr);
        Type("z");
        tree.SendMessage(message, message == WM_VSCROLL ? SB_LINEDOWN : MAKEWPARAM(0, WHEEL_DELTA), 0);
        Settle();
        EXPECT_EQ(m_parent.Count(TVN_ENDLABELEDITA), 1) << message;
        EXPECT_EQ(tree.GetEditorWindow(), nullptr) << message;
    }
}

// Deleting the edited item closes the editor and drops its commit.
TEST_F(TreeEditorTest, DeletingTheEditedItemDropsTheCommit)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_EDITLABELS);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hA1 = Insert("a1", hA);
    const HTREEITEM hB = Insert("b");
    tree.Expand(hA, TVE_EXPAND);
    ASSERT_NE(EditLabel(hA1), nullptr);
    Type("z");
    tree.DeleteItem(hA);
    Settle();
    EXPECT_EQ(m_parent.Count(TVN_ENDLABELEDITA), 0);
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
    EXPECT_EQ(tree.GetEditingItem(), nullptr);
    EXPECT_EQ(std::string(tree.GetItemText(hB)), "b");
    // The same for a value editor.
    tree.GetItemInfo(hB).m_eControlType = T::ControlEdit;
    tree.GetItemInfo(hB).m_nControlWidth = 60;
    tree.GetItemInfo(hB).m_strControlText = "v";
    ClickAt(PartCentre(hB, T::PartControl));
    ASSERT_NE(tree.GetEditorWindow(), nullptr);
    tree.DeleteItem(hB);
    Settle();
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
    EXPECT_EQ(tree.GetItemInfoCount(), 0u);
}

TEST_F(TreeEditorTest, ValueEditCommitsToTheRecordWithoutNotification)
{
    CExtTreeCtrl tree;
    CreateTree(tree, 0);
    const HTREEITEM hA = Insert("a");
    T::TREEITEMINFO_t& info = tree.GetItemInfo(hA);
    info.m_eControlType = T::ControlEdit;
    info.m_nControlWidth = 80;
    info.m_strControlText = "old";
    ClickAt(PartCentre(hA, T::PartControl));
    ASSERT_NE(tree.GetEditorWindow(), nullptr);
    Type("new");
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(std::string(tree.GetItemInfo(hA).m_strControlText), "new");
    EXPECT_EQ(m_parent.Count(TVN_ENDLABELEDITA), 0);
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
}

// The combo's first selection; Escape commits nothing, also not through the
// focus loss that follows, and the tree forgets a combo that closed itself.
TEST_F(TreeEditorTest, ComboFirstSelectionEnterAndEscape)
{
    CExtTreeCtrl tree;
    CreateTree(tree, 0);
    const HTREEITEM hList = Insert("list");
    const HTREEITEM hDrop = Insert("drop");
    T::TREEITEMINFO_t& list = tree.GetItemInfo(hList);
    list.m_eControlType = T::ControlDropList;
    list.m_nControlWidth = 90;
    list.m_strControlText = "not there";
    list.AddComboItem("first", 11);
    list.AddComboItem("second", 22);
    T::TREEITEMINFO_t& drop = tree.GetItemInfo(hDrop);
    drop.m_eControlType = T::ControlDropDown;
    drop.m_nControlWidth = 90;
    drop.m_strControlText = "typed";

    // Escape after a new choice in the drop list: nothing is committed, not
    // even by the focus loss that follows.
    ClickAt(PartCentre(hList, T::PartControl));
    HWND hCombo = reinterpret_cast<HWND>(tree.SendMessage(TVM_GETEDITCONTROL));
    ASSERT_NE(hCombo, nullptr);
    EXPECT_EQ(::SendMessageA(hCombo, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(::SendMessageA(hCombo, CB_GETITEMDATA, 1, 0), 22);
    KeyPress(VK_DOWN);
    Settle();
    KeyPress(VK_ESCAPE);
    Settle();
    EXPECT_FALSE(::IsWindow(hCombo));
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
    EXPECT_EQ(tree.GetEditingItem(), nullptr);
    EXPECT_EQ(std::string(tree.GetItemInfo(hList).m_strControlText), "not there");
    // Enter commits the choice (a click elsewhere first: no double click).
    ClickAt(ToScreen(POINT{5, 200}));
    ClickAt(PartCentre(hList, T::PartControl));
    ASSERT_NE(tree.GetEditorWindow(), nullptr);
    KeyPress(VK_DOWN);
    Settle();
    KeyPress(VK_RETURN);
    Settle();
    EXPECT_EQ(std::string(tree.GetItemInfo(hList).m_strControlText), "second");
    EXPECT_EQ(tree.GetEditorWindow(), nullptr);
    // An editable combo without items keeps no selection and starts with
    // the value's text.
    ClickAt(PartCentre(hDrop, T::PartControl));
    hCombo = reinterpret_cast<HWND>(tree.SendMessage(TVM_GETEDITCONTROL));
    ASSERT_NE(hCombo, nullptr);
    EXPECT_EQ(::SendMessageA(hCombo, CB_GETCURSEL, 0, 0), CB_ERR);
    char szText[32] = {};
    ::GetWindowTextA(hCombo, szText, sizeof szText);
    EXPECT_STREQ(szText, "typed");
    KeyPress(VK_ESCAPE);
    Settle();
    EXPECT_EQ(std::string(tree.GetItemInfo(hDrop).m_strControlText), "typed");
}

} // namespace
