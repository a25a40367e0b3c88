// The tree's data model (records kept in step with the control, selection
// with an anchor, radio runs, inherited disabling, the delayed focus
// notification, expansion with its veto, navigation) and its row layout,
// hit test and painting.
#include "tree_test_support.h"

#include "tests/support/pixel_capture.h"
#include "tests/support/progress_ranges.h"

#include <list>

namespace {

using namespace tree_test;
using T = CExtTreeCtrl;

// Any CException counts, whatever its class. MFC throws by pointer, so the handler has to Delete
// the object. Exceptions of other types pass through and fail the calling test.
bool ThrowsUserError(const std::function<void()>& fn)
{
    try
    {
        fn();
    }
    catch (CException* e)
    {
        e->Delete();
        return true;
    }
    return false;
}

// ---- records -------------------------------------------------------------------------------------------------

TEST_F(TreeFixture, RecordsFollowInsertAndDeleteOfWholeSubtrees)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hA1 = Insert("a1", hA);
    Insert("a11", hA1);
    const HTREEITEM hB = Insert("b");
    // One record per inserted item, at every depth.
    EXPECT_EQ(tree.GetItemInfoCount(), 4u);
    tree.SetAnchorItem(hA1);
    tree.SetInsertMarkItem(hB);
    // Only a is named, but its whole subtree goes: a, a1 and a11 lose their records and 4 becomes
    // 1. The anchor sat on a1, inside that subtree, so it has to be cleared; the insert mark on b
    // is outside it and has to stay.
    tree.DeleteItem(hA);
    EXPECT_EQ(tree.GetItemInfoCount(), 1u);
    EXPECT_EQ(tree.GetAnchorItem(), nullptr);
    EXPECT_EQ(tree.GetInsertMarkItem(), hB);
    // A stale handle must throw and must not get a fresh record. This is the counterpart of the
    // on-demand creation tested below, which holds only for items the control really has.
    EXPECT_TRUE(ThrowsUserError([&] { tree.GetItemInfo(hA1); }));
    EXPECT_TRUE(ThrowsUserError([&] { tree.GetItemInfo(nullptr); }));
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetItemInfoCount(), 0u);
    EXPECT_EQ(tree.GetInsertMarkItem(), nullptr);
}

TEST_F(TreeFixture, RecordOfAnItemInsertedBeforeSubclassingIsMadeOnDemand)
{
    // The native control is made and filled before the class is attached, so the insert message
    // never passes through CExtTreeCtrl and no record can come from it.
    const HWND hNative = ::CreateWindowExA(0, WC_TREEVIEWA, "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 200,
                                           m_pWindow->hwnd(), nullptr, nullptr, nullptr);
    TVINSERTSTRUCTA tvis = {};
    tvis.hParent = TVI_ROOT;
    tvis.hInsertAfter = TVI_LAST;
    tvis.item.mask = TVIF_TEXT;
    tvis.item.pszText = const_cast<char*>("early");
    const auto hItem =
        reinterpret_cast<HTREEITEM>(::SendMessageA(hNative, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&tvis)));
    CExtTreeCtrl tree;
    ASSERT_TRUE(tree.SubclassWindow(hNative));
    // Attaching does not walk the items already there; the count stays 0 until a record is asked
    // for.
    EXPECT_EQ(tree.GetItemInfoCount(), 0u);
    // The first GetItemInfo for an existing item makes its record with the default values checked
    // here. It is a lookup with a side effect: the count goes from 0 to 1.
    const T::TREEITEMINFO_t& info = tree.GetItemInfo(hItem);
    EXPECT_EQ(info.m_nProgressMax, 100);
    EXPECT_EQ(info.m_nDropDownHeight, 200);
    EXPECT_EQ(info.m_clrText, COLORREF(-1));
    EXPECT_FALSE(info.m_bSelected);
    EXPECT_EQ(tree.GetItemInfoCount(), 1u);
    tree.DestroyWindow();
}

// Deleting an item forgets every stored handle that names it.
TEST_F(TreeFixture, DeletingAnItemClearsEveryHandleNamingIt)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hB = Insert("b");
    // Leaves a delayed notification pending for b. The last argument says whether a click caused
    // the change.
    tree.SetFocusedItem(hB, true, true, false);
    // Without a pending item the null check after the deletion would prove nothing, hence ASSERT
    // and not EXPECT.
    ASSERT_EQ(tree.GetDelayedFocusItem(), hB);
    tree.SetAnchorItem(hB);
    tree.SetInsertMarkItem(hB, false);
    tree.DeleteItem(hB);
    EXPECT_EQ(tree.GetDelayedFocusItem(), nullptr);
    EXPECT_EQ(tree.GetAnchorItem(), nullptr);
    EXPECT_EQ(tree.GetInsertMarkItem(), nullptr);
    // The timer of the deleted item is gone too: firing it sends nothing.
    m_parent.Clear();
    // The timer message is sent by hand, so the test need not wait for the delay. If the deletion
    // left the pending item behind, this would tell the parent about a handle that no longer
    // exists.
    tree.SendMessage(WM_TIMER, tree.m_nDelayedFocusTimerID);
    EXPECT_TRUE(m_parent.m_delayedFocus.empty());
    // Painting and hit-testing afterwards go on.
    tree.UpdateWindow();
    DWORD dwFlags = 0;
    RECT rc = {};
    tree.GetItemPartRect(hA, rc, T::PartLabel);
    // The point is 4 pixels inside the label's left edge at half its height, so a one-pixel shift
    // of the layout does not matter.
    EXPECT_EQ(tree.HitTestItem(rc.left + 4, (rc.top + rc.bottom) / 2, dwFlags), hA);
}

// ---- selection -----------------------------------------------------------------------------------------------

TEST_F(TreeFixture, SingleSelectionClearsEveryOtherItemAlsoInCollapsedBranches)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hA1 = Insert("a1", hA);
    const HTREEITEM hA11 = Insert("a11", hA1);
    const HTREEITEM hB = Insert("b");
    // Several items can be selected only under this style. It is switched on to build the
    // selection of a11 and a1 and off again below, so that the single-selection code meets more
    // than one selected item.
    tree.ModifyTreeStyle(0, T::TreeStyleMultiSelect);
    tree.SelectItem(hA11);
    tree.SelectItem(hA1);
    tree.ModifyTreeStyle(T::TreeStyleMultiSelect, 0);
    // Precondition of the test: with a collapsed, a1 and a11 have no visible row, and clearing
    // that walked only the expanded items would miss them.
    ASSERT_FALSE(tree.IsItemExpanded(hA));
    tree.SelectItem(hB);
    EXPECT_FALSE(tree.IsItemSelected(hA11));
    EXPECT_FALSE(tree.IsItemSelected(hA1));
    EXPECT_TRUE(tree.IsItemSelected(hB));
}

TEST_F(TreeFixture, SelectItemTogglesAndRangesKeepTheAnchor)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    tree.ModifyTreeStyle(0, T::TreeStyleMultiSelect);
    std::vector<HTREEITEM> items;
    for (const char* s : {"0", "1", "2", "3", "4"})
        items.push_back(Insert(s));
    struct Case
    {
        bool bWasSelected, bSelect, bToggle, bAfter;
    };
    // The table covers both modes. With bToggle the old state is flipped: selected becomes
    // unselected and the reverse. Without it the item simply takes the value of bSelect, whatever
    // it was before.
    for (const Case& c : {Case{true, true, true, false}, Case{false, true, true, true}, Case{true, false, false, false},
                          Case{false, true, false, true}})
    {
        // Puts the item into its starting state without toggling, so that each case is independent
        // of the one before.
        tree.SelectItem(items[0], c.bWasSelected, false);
        tree.SelectItem(items[0], c.bSelect, c.bToggle);
        EXPECT_EQ(tree.IsItemSelected(items[0]), c.bAfter) << c.bWasSelected << c.bSelect << c.bToggle;
    }
    // Items 1..3 selected, anchor 2; toggling the range 1..4 keeps 2 and
    // flips the others.
    for (int i = 0; i < 5; ++i)
        tree.SelectItem(items[i], i >= 1 && i <= 3, false);
    tree.SetAnchorItem(items[2]);
    // The ends are passed back to front, 4 before 1, so the range has to work in either direction.
    tree.SelectRange(items[4], items[1], true, true, true, true);
    // Traced: 0 lies outside the range and stays off, 1 goes from on to off, 2 is the anchor and
    // stays on, 3 goes from on to off, 4 goes from off to on.
    const bool expected[] = {false, false, true, false, true};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(tree.IsItemSelected(items[i]), expected[i]) << i;
    std::list<HTREEITEM> selected;
    // The list comes back in display order, which the comparison with 2, 4 relies on.
    tree.CollectItems(selected);
    EXPECT_EQ(selected, (std::list<HTREEITEM>{items[2], items[4]}));
}

// A radio click unchecks the radios of its run only; a check box in the run
// keeps its state and another group name ends the run.
TEST_F(TreeFixture, RadioRunUnchecksOnlyTheRadiosOfTheSameGroup)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    struct Sibling
    {
        const char* text;
        int nType;
        const char* group;
        int nCheck;
        int nAfter;
    };
    // The click is on r2. Upwards from it, box is passed over, r1 is unchecked and "other" with
    // group y ends the run. Downwards, r3 is unchecked and "stop" ends the run, so r4 keeps its
    // check although it names group x as well: a run is made of neighbours and not of all siblings
    // with the same name.
    const Sibling siblings[] = {{"other", T::CheckRadio, "y", 1, 1}, {"r1", T::CheckRadio, "x", 1, 0},
                                {"box", T::CheckBox, "x", 1, 1},     {"r2", T::CheckRadio, "x", 0, 1},
                                {"r3", T::CheckRadio, "x", 1, 0},    {"stop", T::CheckRadio, "", 1, 1},
                                {"r4", T::CheckRadio, "x", 1, 1}};
    std::vector<HTREEITEM> items;
    for (const Sibling& s : siblings)
    {
        items.push_back(Insert(s.text));
        // The fields are written straight into the record, without any of the control's click
        // handling, so several radios of one group can start out checked.
        T::TREEITEMINFO_t& info = tree.GetItemInfo(items.back());
        info.m_eCheckType = s.nType;
        info.m_strRadioGroup = s.group;
        info.m_nCheck = s.nCheck;
    }
    // Index 3 is r2, the only sibling that starts unchecked.
    tree.CheckRadioItem(items[3]);
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(tree.GetItemInfo(items[i]).m_nCheck, siblings[i].nAfter) << siblings[i].text;
    // A check box is no radio: CheckRadioItem leaves it alone.
    tree.GetItemInfo(items[2]).m_nCheck = 0;
    // The state was set to 0 first, so a wrongly set check would show.
    tree.CheckRadioItem(items[2]);
    EXPECT_EQ(tree.GetItemInfo(items[2]).m_nCheck, 0);
}

TEST_F(TreeFixture, InheritedDisablingNeedsEveryAncestorEnabled)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hA1 = Insert("a1", hA);
    const HTREEITEM hA11 = Insert("a11", hA1);
    tree.GetItemInfo(hA).m_bDisabled = true;
    // Without the inherit style a disabled ancestor has no effect on the items below it.
    EXPECT_TRUE(tree.IsItemEffectivelyEnabled(hA11));
    tree.ModifyTreeStyle(0, T::TreeStyleInheritDisabled);
    EXPECT_FALSE(tree.IsItemEffectivelyEnabled(hA11));
    // IsItemEnabled looks at the item's own flag only; the ancestors count just in the effective
    // state.
    EXPECT_TRUE(tree.IsItemEnabled(hA11));
    // The disabled flag moves from the top to the middle of the chain. Now a itself is enabled,
    // since a disabled child does not act upwards, while a11 is still caught by its direct parent.
    tree.GetItemInfo(hA).m_bDisabled = false;
    tree.GetItemInfo(hA1).m_bDisabled = true;
    EXPECT_TRUE(tree.IsItemEffectivelyEnabled(hA));
    EXPECT_FALSE(tree.IsItemEffectivelyEnabled(hA11));
    // No item counts as not enabled, so callers need no null check of their own here.
    EXPECT_FALSE(tree.IsItemEffectivelyEnabled(nullptr));
}

// Every focus change is told at once (1, or 3 for a click); the rest after
// the delay is told once, for the item that has the focus then.
TEST_F(TreeFixture, DelayedFocusTellsEveryChangeAndTheRestOnce)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hB = Insert("b");
    tree.SetFocusedItem(hA, true, true, false);
    tree.SetFocusedItem(hB, true, true, true);
    // The first tick delivers the delayed notification and ends the wait; the second must add
    // nothing.
    tree.SendMessage(WM_TIMER, tree.m_nDelayedFocusTimerID);
    tree.SendMessage(WM_TIMER, tree.m_nDelayedFocusTimerID);
    // The second value is the reason: 1 for the change to a, 3 for the click on b, 0 for the
    // delayed one. There is no {hA, 0}, because b took the focus before the delay for a had run
    // out.
    const std::vector<std::pair<HTREEITEM, LPARAM>> expected = {{hA, 1}, {hB, 3}, {hB, 0}};
    EXPECT_EQ(m_parent.m_delayedFocus, expected);
    // The caret already there, no selection asked: nothing is told.
    m_parent.Clear();
    tree.SetFocusedItem(hB, false, false, false);
    EXPECT_TRUE(m_parent.m_delayedFocus.empty());
}

TEST_F(TreeFixture, ExpandItemNotifySendsBothNotificationsAndObeysTheVeto)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    const HTREEITEM hA = Insert("a");
    Insert("a1", hA);
    // The fixture's parent answers this notification with 1. A nonzero result of TVN_ITEMEXPANDING
    // forbids the expansion.
    m_parent.m_answers[UINT(TVN_ITEMEXPANDINGA)] = 1;
    // The return value is true even under the veto, so it does not tell whether the item expanded;
    // ask IsItemExpanded for that.
    EXPECT_TRUE(tree.ExpandItemNotify(hA, TVE_EXPAND));
    EXPECT_FALSE(tree.IsItemExpanded(hA));
    // After a veto the closing notification must not be sent, as nothing was expanded.
    EXPECT_EQ(m_parent.Count(TVN_ITEMEXPANDEDA), 0);
    m_parent.m_answers.clear();
    m_parent.Clear();
    // The veto left the item collapsed, so toggling expands it.
    EXPECT_TRUE(tree.ExpandItemNotify(hA, TVE_TOGGLE));
    EXPECT_TRUE(tree.IsItemExpanded(hA));
    // At least one, not exactly one: the native control can send the pair by itself the first time
    // an item is expanded.
    EXPECT_GE(m_parent.Count(TVN_ITEMEXPANDINGA), 1);
    EXPECT_GE(m_parent.Count(TVN_ITEMEXPANDEDA), 1);
    // The expanded notification comes last, after the state has changed.
    EXPECT_EQ(m_parent.m_notes.back().nCode, UINT(TVN_ITEMEXPANDEDA));
}

TEST_F(TreeFixture, NavigationInDisplayOrder)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    const HTREEITEM hA = Insert("a");
    const HTREEITEM hA1 = Insert("a1", hA);
    const HTREEITEM hA11 = Insert("a11", hA1);
    const HTREEITEM hA2 = Insert("a2", hA);
    const HTREEITEM hB = Insert("b");
    // With a2 disabled, the display order is a, a1, a11, a2 (disabled), b. The InOrder functions
    // stop at a2, while the ItemEx calls below skip it: from a11 the next is b, and from b the
    // previous is a11.
    tree.GetItemInfo(hA2).m_bDisabled = true;
    // All items, expanded or not.
    EXPECT_EQ(tree.GetNextInOrder(hA11, false), hA2);
    EXPECT_EQ(tree.GetNextItemEx(hA11, false, false), hB);
    EXPECT_EQ(tree.GetPrevInOrder(hB, false), hA2);
    EXPECT_EQ(tree.GetPrevItemEx(hB, false, false), hA11);
    // Expanded only: a collapsed a is one step.
    EXPECT_EQ(tree.GetNextInOrder(hA, true), hB);
    int nDone = 0;
    // Ten steps are asked for but only four exist: a1, a11, a2, b. StepItems stops at the last
    // item and reports the steps really made. The disabled a2 counts as a step in this call.
    EXPECT_EQ(tree.StepItems(hA, 10, &nDone, false, true), hB);
    EXPECT_EQ(nDone, 4);
    // Backwards the count is negative: b to a2 to a11 is -2.
    EXPECT_EQ(tree.StepItems(hB, -2, &nDone, false, true), hA11);
    EXPECT_EQ(nDone, -2);
    // Mind the argument order: the result is true when the second item comes before the first.
    // Here a1 precedes b.
    EXPECT_TRUE(tree.IsItemBefore(hB, hA1, false));
    EXPECT_FALSE(tree.IsItemBefore(hA1, hB, false));
    EXPECT_TRUE(tree.IsItemInBranch(hA, hA11));
    // The third argument limits the depth. a11 lies two levels below a, so a limit of 1 leaves it
    // out.
    EXPECT_FALSE(tree.IsItemInBranch(hA, hA11, 1));
    EXPECT_EQ(tree.FindItemByText(hA, "a2"), hA2);
    // Without a start item the search begins at the root items and goes on from sibling to
    // sibling.
    EXPECT_EQ(tree.FindItemByText(nullptr, "b", TVGN_ROOT, TVGN_NEXT), hB);
    // The focus path survives a rebuild of the branch below a1.
    tree.Expand(hA, TVE_EXPAND);
    tree.Expand(hA1, TVE_EXPAND);
    // The focus is put on the deepest item, so the path runs over all three levels, from the root
    // down.
    tree.SetFocusedItem(hA11, true, true, false);
    std::list<HTREEITEM> path;
    tree.GetFocusedItemPath(path);
    EXPECT_EQ(path, (std::list<HTREEITEM>{hA, hA1, hA11}));
    // Deletes a11 and makes the last handle of the path stale. The lookup must recognize that and
    // fall back to the nearest ancestor that still exists, a1.
    tree.DeleteChildItems(hA1);
    EXPECT_EQ(tree.DeepestValidItemInPath(path), hA1);
}

// ---- layout and hit test -------------------------------------------------------------------------------------

class TreeLayoutTest : public TreeFixture
{
protected:
    // The width of a text in the tree's normal font by the platform's own
    // DrawText.
    int PlatformTextWidth(const char* text, HFONT hFont)
    {
        const HDC hDC = ::GetDC(nullptr);
        const HGDIOBJ hOld = ::SelectObject(hDC, hFont);
        // DT_CALCRECT only grows this empty rectangle to the size of the text and draws nothing.
        // DT_NOPREFIX makes an ampersand count as a character.
        RECT rc = {0, 0, 0, 0};
        ::DrawTextA(hDC, text, -1, &rc, DT_CALCRECT | DT_NOPREFIX | DT_SINGLELINE);
        ::SelectObject(hDC, hOld);
        ::ReleaseDC(nullptr, hDC);
        return rc.right - rc.left;
    }
    RECT TextRect(HTREEITEM hItem)
    {
        RECT rc = {};
        // TRUE asks for the rectangle of the text alone and not the whole row. Its left edge is
        // the origin from which the tests below measure the parts.
        m_pTree->GetItemRect(hItem, &rc, TRUE);
        return rc;
    }
};

TEST_F(TreeLayoutTest, PartRectanglesCountEachGapOnce)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    // All eight gaps have different values, so a gap that is left out, counted twice or mixed up
    // with another changes the sums below.
    tree.m_nCheckGapLeft = 2, tree.m_nCheckGapRight = 3;
    tree.m_nIconGapLeft = 5, tree.m_nIconGapRight = 7;
    tree.m_nLabelGapLeft = 11, tree.m_nLabelGapRight = 13;
    tree.m_nControlGapLeft = 17, tree.m_nControlGapRight = 19;
    CExtCmdIcon icon;
    icon.AssignFromHICON(::LoadIcon(nullptr, IDI_APPLICATION), true);
    ASSERT_FALSE(icon.IsEmpty());
    tree.AddIcon(icon);
    const int nIconWidth = icon.GetSize().cx;
    const int nCheck = tree.GetCheckBoxWidth();
    struct Case
    {
        bool bCheck, bIcon;
        int nControlWidth;
        const char* controlText;
        int nLabelOffset;   // label cell left - T.left
        int nControlOffset; // value part left - label cell right
        int nRightOffset;   // right part left - value part right
    };
    // The label offset adds up what stands before the text. With a check box it is 2 + nCheck + 3
    // for the box and its gaps, then 11 for the label's left gap; an icon adds 5 + nIconWidth + 7.
    // In the "value" case the label's right gap 13 and the value's left gap 17 both lie between
    // the two parts, and 19 follows the value.
    const Case cases[] = {
        {false, false, 0, "", 11, 13, 0},
        {true, false, 0, "", 2 + nCheck + 3 + 11, 13, 0},
        {false, true, 0, "", 5 + nIconWidth + 7 + 11, 13, 0},
        {true, true, 0, "", 2 + nCheck + 3 + 5 + nIconWidth + 7 + 11, 13, 0},
        {false, false, 40, "value", 11, 13 + 17, 19},
        {false, false, 40, "", 11, 13, 0},
    };
    const HTREEITEM hItem = Insert("label");
    // The label cell is the text width plus 3 pixels on either side.
    const int nLabelWidth = PlatformTextWidth("label", tree.GetTreeFont(0)) + 3 + 3;
    for (const Case& c : cases)
    {
        T::TREEITEMINFO_t& info = tree.GetItemInfo(hItem);
        info.m_eCheckType = c.bCheck ? T::CheckBox : T::CheckNone;
        info.m_nIconIndex = c.bIcon ? 0 : -1;
        info.m_nControlWidth = c.nControlWidth;
        info.m_strControlText = c.controlText;
        CRect rcRow, rcIndent, rcButton, rcCheck, rcIcon, rcLabel, rcControl, rcRight;
        ASSERT_TRUE(tree.GetItemPartRects(hItem, &rcRow, &rcIndent, &rcButton, &rcCheck, &rcIcon, &rcLabel, &rcControl,
                                          &rcRight));
        const CRect T(TextRect(hItem));
        const std::string name = std::string(c.bCheck ? "check " : "") + (c.bIcon ? "icon " : "") +
                                 std::to_string(c.nControlWidth) + c.controlText;
        EXPECT_EQ(rcLabel.left - T.left, c.nLabelOffset) << name;
        EXPECT_EQ(rcLabel.Width(), nLabelWidth) << name;
        EXPECT_EQ(rcControl.left - rcLabel.right, c.nControlOffset) << name;
        // The value part is as wide as the record says; its gaps lie outside it.
        EXPECT_EQ(rcControl.Width(), c.nControlWidth) << name;
        EXPECT_EQ(rcRight.left - rcControl.right, c.nRightOffset) << name;
        EXPECT_EQ(rcCheck.IsRectEmpty(), !c.bCheck) << name;
        EXPECT_EQ(rcIcon.IsRectEmpty(), !c.bIcon) << name;
        // The button cell is the last 19 pixels before the text origin and reaches 1 pixel above
        // and below the text rectangle.
        EXPECT_EQ(rcButton, CRect(T.left - 19, T.top - 1, T.left, T.bottom + 1)) << name;
        // The indent runs from the left edge up to the text origin and so contains the button
        // cell. The hit test below relies on this when it reports both flags for a button.
        EXPECT_EQ(rcIndent, CRect(0, T.top - 1, T.left, T.bottom + 1)) << name;
        CRect rcClient;
        tree.GetClientRect(&rcClient);
        EXPECT_EQ(rcRow, CRect(rcClient.left, T.top, rcClient.right, T.bottom)) << name;
    }
    // Italics add 3.
    tree.GetItemInfo(hItem).m_bItalic = true;
    // Font 2 is the italic one here. The padding grows from 6 to 9, so an italic label has to be
    // measured with its own font as well as its own padding.
    EXPECT_EQ(tree.MeasureItemLabel(hItem), PlatformTextWidth("label", tree.GetTreeFont(2)) + 3 + 6);
}

TEST_F(TreeLayoutTest, HitFlagsOfEveryPart)
{
    CExtTreeCtrl tree;
    CreateTree(tree);
    CExtCmdIcon icon;
    icon.AssignFromHICON(::LoadIcon(nullptr, IDI_APPLICATION), true);
    tree.AddIcon(icon);
    const HTREEITEM hA = Insert("a");
    // The child is needed for a to have a button, and later for a second row with an indent.
    Insert("a1", hA);
    T::TREEITEMINFO_t& info = tree.GetItemInfo(hA);
    info.m_eCheckType = T::CheckBox;
    info.m_nIconIndex = 0;
    info.m_nControlWidth = 50;
    info.m_strControlText = "v";
    const struct
    {
        int nPart;
        DWORD dwFlags;
    } cases[] = {{T::PartLabel, TVHT_ONITEMLABEL}, {T::PartIcon, TVHT_ONITEMICON},
                 {T::PartCheck, T::HitCheck},      {T::PartButton, TVHT_ONITEMBUTTON | TVHT_ONITEMINDENT},
                 {T::PartControl, T::HitControl},  {T::PartRight, TVHT_ONITEMRIGHT}};
    // Each part is probed at the centre of its own rectangle, which ties the hit test to the
    // layout: the two must agree on where a part lies. The flags are compared for equality, so an
    // extra flag fails too.
    for (const auto& c : cases)
    {
        RECT rc = {};
        ASSERT_TRUE(tree.GetItemPartRect(hA, rc, c.nPart)) << c.nPart;
        DWORD dwFlags = 0;
        EXPECT_EQ(tree.HitTestItem((rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2, dwFlags), hA) << c.nPart;
        EXPECT_EQ(dwFlags, c.dwFlags) << c.nPart;
    }
    // The indent of a child left of its button, a gap between label and
    // value, and below the last row.
    const HTREEITEM hA1 = tree.GetChildItem(hA);
    // A child of a collapsed item has no row, so a must be expanded before the child's rectangle
    // is asked for.
    tree.Expand(hA, TVE_EXPAND);
    RECT rcChild = {}, rcLabel = {};
    tree.GetItemPartRect(hA1, rcChild, T::PartLabel);
    tree.GetItemPartRect(hA, rcLabel, T::PartLabel);
    DWORD dwFlags = 0;
    EXPECT_EQ(tree.HitTestItem(2, rcChild.top + 2, dwFlags), hA1);
    EXPECT_EQ(dwFlags, DWORD(TVHT_ONITEMINDENT));
    // The right edge of a rectangle is exclusive, so this x is the first pixel after the label.
    // The row's item is still returned there, but with TVHT_NOWHERE: callers must look at the
    // flags and not only at the handle.
    EXPECT_EQ(tree.HitTestItem(rcLabel.right, rcLabel.top + 2, dwFlags), hA);
    EXPECT_EQ(dwFlags, DWORD(TVHT_NOWHERE));
    EXPECT_EQ(tree.HitTestItem(20, 200, dwFlags), nullptr);
    EXPECT_EQ(dwFlags, DWORD(TVHT_NOWHERE));
}

// ---- painting ------------------------------------------------------------------------------------------------

class TreePaintTest : public TreeLayoutTest
{
protected:
    test_support::PixelCapture Capture()
    {
        // The tests write colours and progress values directly into the tree and its records,
        // which repaints nothing. RDW_UPDATENOW makes the paint happen before the pixels are read.
        m_pTree->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        test_support::PixelCapture pixels;
        // EXPECT and not ASSERT, since ASSERT can be used only in functions that return void.
        EXPECT_TRUE(pixels.CaptureWindow(m_pTree->m_hWnd));
        return pixels;
    }
};

TEST_F(TreePaintTest, ProgressKindsFillTheirShare)
{
    CExtTreeCtrl tree;
    CreateTree(tree, 0);
    // Three pure colours, so that the pixels of bar, background and frame can be told apart by
    // exact comparison.
    tree.m_clrProgressBar = RGB(255, 0, 0);
    tree.m_clrProgressBackground = RGB(0, 255, 0);
    tree.m_clrProgressBorder = RGB(0, 0, 255);
    tree.SetItemHeight(20);
    struct Case
    {
        int nKind, nMin, nMax, nPos;
        int nMinBar, nMaxBar; // bar pixels expected, as a share of the inner area in percent
    };
    // The control is 120 wide, so the bar has 116 columns and a smooth half fills about 58. The
    // segmented bounds are lower because the gaps between blocks show no bar colour. An empty
    // range (5 to 5) and a position above the maximum (11 of 10) draw no bar at all. The endless
    // kind shows a few blocks whatever the position.
    const Case cases[] = {
        {T::ControlProgressSmooth, 0, 100, 50, 45, 55},    {T::ControlProgressSmooth, 0, 100, 100, 95, 100},
        {T::ControlProgressSegmented, 0, 100, 50, 25, 55}, {T::ControlProgressSegmented, 5, 5, 5, 0, 0},
        {T::ControlProgressSegmented, 0, 10, 11, 0, 0},    {T::ControlProgressEndless, 0, 100, 50, 10, 40},
    };
    const HTREEITEM hItem = Insert("p");
    for (const Case& c : cases)
    {
        T::TREEITEMINFO_t& info = tree.GetItemInfo(hItem);
        info.m_eControlType = c.nKind;
        info.m_nControlWidth = 120;
        info.m_nProgressMin = c.nMin, info.m_nProgressMax = c.nMax, info.m_nProgressPos = c.nPos;
        CRect rc;
        tree.GetItemPartRect(hItem, rc, T::PartControl);
        const test_support::PixelCapture pixels = Capture();
        CRect rcInner(rc.left + 2, rc.top + 3, rc.right - 2, rc.bottom - 4);
        const int nBar = pixels.CountColor(RGB(255, 0, 0), rc);
        const int nArea = rcInner.Width() * rcInner.Height();
        const std::string name = std::to_string(c.nKind) + " " + std::to_string(c.nPos);
        // Compared by multiplication, so no rounding of an integer percentage comes in.
        EXPECT_GE(nBar * 100, c.nMinBar * nArea) << name;
        EXPECT_LE(nBar * 100, c.nMaxBar * nArea) << name;
        // Checked for every case, also for those without any bar.
        EXPECT_GT(pixels.CountColor(RGB(0, 0, 255), rc), 0) << name; // the frame is there
    }
}

// Every range of the table, the wide ones included: the smooth bar's fill
// along its middle row and the endless blocks' start are the share due.
TEST_F(TreePaintTest, ProgressItemsFillTheirShareOfWideRanges)
{
    CExtTreeCtrl tree;
    CreateTree(tree, 0);
    tree.m_clrProgressBar = RGB(255, 0, 0);
    tree.m_clrProgressBackground = RGB(0, 255, 0);
    tree.m_clrProgressBorder = RGB(0, 0, 255);
    tree.SetItemHeight(20);
    const HTREEITEM hItem = Insert("p");
    for (const test_support::ProgressRangeCase& c : test_support::kProgressRanges)
    {
        SCOPED_TRACE(c.name);
        T::TREEITEMINFO_t& info = tree.GetItemInfo(hItem);
        info.m_eControlType = T::ControlProgressSmooth;
        info.m_nControlWidth = 120;
        info.m_nProgressMin = c.nLower, info.m_nProgressMax = c.nUpper, info.m_nProgressPos = c.nPos;
        CRect rc;
        tree.GetItemPartRect(hItem, rc, T::PartControl);
        // The frame 1 pixel in from the top, 2 from the bottom; the bar 2
        // more inside it.
        const CRect rcInner(rc.left + 2, rc.top + 3, rc.right - 2, rc.bottom - 4);
        // A single row of pixels: the number of bar-coloured pixels in it is the number of filled
        // columns.
        const CRect rcRow(rcInner.left, rcInner.CenterPoint().y, rcInner.right, rcInner.CenterPoint().y + 1);
        test_support::PixelCapture pixels = Capture();
        const int nFilled = pixels.CountColor(RGB(255, 0, 0), rcRow);
        EXPECT_TRUE(test_support::FillIsDue(c, rcInner.Width(), nFilled)) << nFilled << " of " << rcInner.Width();

        // The same record and range are drawn again as endless blocks. Here the position decides
        // where the blocks start and not how much is filled. The width is unchanged, so rcRow
        // still fits.
        info.m_eControlType = T::ControlProgressEndless;
        pixels = Capture();
        int nFirst = -1;
        // Looks for the leftmost bar pixel; -1 stays if there is none.
        for (int x = rcRow.left; x < rcRow.right && nFirst < 0; ++x)
            if (pixels.GetPixel(x, rcRow.top) == RGB(255, 0, 0))
                nFirst = x;
        ASSERT_GE(nFirst, 0) << "the blocks are drawn";
        // Blocks 3/5 of the bar's height long with gaps of 2, a third of
        // those that fit: they start between the bar's start and the place
        // where the last one ends at its end.
        const int s = std::max(1, ::MulDiv(rcInner.Height(), 3, 5));
        // The 2 is added because the last block needs no gap after it.
        const int n = (rcInner.Width() + 2) / (s + 2);
        // At least one block is expected, however short the bar.
        const int k = std::max(1, ::MulDiv(n, 1, 3));
        EXPECT_TRUE(test_support::FillIsDue(c, rcInner.Width() - k * (s + 2) + 2, nFirst - rcInner.left))
            << "blocks from " << nFirst - rcInner.left;
    }
}

TEST_F(TreePaintTest, DottedLinesFollowTheParityRule)
{
    CExtTreeCtrl tree;
    CreateTree(tree, TVS_HASLINES | TVS_LINESATROOT);
    tree.m_clrLines = RGB(255, 0, 0);
    const HTREEITEM hA = Insert("a");
    Insert("b");
    CRect rcIndent;
    tree.GetItemPartRect(hA, rcIndent, T::PartIndent);
    const test_support::PixelCapture pixels = Capture();
    const CRect T(TextRect(hA));
    // The centre of the 19 pixel wide button cell, where the vertical line and the horizontal arm
    // meet.
    const int cx = (T.left - 19 + T.left) / 2, cy = (T.top - 1 + T.bottom + 1) / 2;
    int nVertical = 0;
    // Only pixels in the line colour are judged: each must lie on an even y. Uncoloured pixels are
    // the gaps, or places where the line does not run.
    for (int y = T.top; y < T.bottom; ++y)
        if (pixels.GetPixel(cx, y) == RGB(255, 0, 0))
        {
            ++nVertical;
            EXPECT_EQ(y % 2, 0) << y;
        }
    // Without a lower bound the loop would also pass if no line were drawn.
    EXPECT_GT(nVertical, 3);
    int nArm = 0;
    // Starts one pixel right of the centre to keep the vertical line's dots out. On the arm the
    // dots lie where x + cy is odd, so with cy = 8 they fall on odd x.
    for (int x = cx + 1; x < T.left; ++x)
        if (pixels.GetPixel(x, cy) == RGB(255, 0, 0))
        {
            ++nArm;
            EXPECT_EQ((x + cy) % 2, 1) << x;
        }
    EXPECT_GT(nArm, 3);
}

TEST_F(TreePaintTest, FullRowSelectionAndTheFocusRectangle)
{
    CExtTreeCtrl tree;
    // TVS_SHOWSELALWAYS keeps the selection visible while the tree has no focus, which the first
    // capture depends on.
    CreateTree(tree, TVS_FULLROWSELECT | TVS_SHOWSELALWAYS);
    const HTREEITEM hA = Insert("a");
    Insert("b");
    T::TREEITEMINFO_t& info = tree.GetItemInfo(hA);
    // A colour of its own for this item, so the selection can be found without knowing the system
    // colours.
    info.m_clrSelectedBackground = RGB(255, 0, 255);
    tree.SetFocusedItem(hA, true, true, false);
    CRect rcRow, rcLabel;
    tree.GetItemPartRect(hA, rcRow, T::PartRow);
    tree.GetItemPartRect(hA, rcLabel, T::PartLabel);
    ::SetFocus(m_pWindow->hwnd());
    test_support::PixelCapture pixels = Capture();
    // Unfocused: the whole row, without a focus rectangle.
    EXPECT_TRUE(pixels.IsUniform(CRect(rcRow.left, rcRow.top, rcRow.right, rcRow.top + 1), RGB(255, 0, 255)));
    // The last 30 pixels of the row are far from the short label, so their colour shows that the
    // selection covers the row and not just the text.
    EXPECT_TRUE(pixels.IsUniform(CRect(rcRow.right - 30, rcRow.top, rcRow.right, rcRow.bottom), RGB(255, 0, 255)));
    // Now the tree has the focus; the selection is the same, so any difference between the
    // captures comes from the focus.
    tree.SetFocus();
    pixels = Capture();
    // Focused: the focus rectangle's dots on the row's top edge.
    EXPECT_GT(pixels.CountColor(RGB(255, 0, 255), CRect(rcRow.right - 30, rcRow.top, rcRow.right, rcRow.top + 1)), 0);
    EXPECT_LT(pixels.CountColor(RGB(255, 0, 255), CRect(rcRow.right - 30, rcRow.top, rcRow.right, rcRow.top + 1)), 30);
    // Two pixels in from the edges the selection is unbroken: the focus rectangle touches only the
    // border of the row.
    EXPECT_TRUE(
        pixels.IsUniform(CRect(rcRow.right - 30, rcRow.top + 2, rcRow.right - 2, rcRow.bottom - 2), RGB(255, 0, 255)));
}

} // namespace
