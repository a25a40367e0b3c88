// The control-hosting popup menus through real input: a plain control popup's
// size and resize limits; the list popup (hover, keys and search over
// disabled items, ending once, Escape and F4 at the top and in a sub-menu,
// the wheel step); the undo/redo popup (caption, auto-scroll by distance, the
// prefix keys); the date popup (Today, the wheel, the month list inside it);
// and the menu items built from command-tree nodes that host them.
#include "popup_menu_input_support.h"

#include "tests/support/real_input.h"
#include "tests/support/message_recorder.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/date_picker_month_list.h"
#include "toolkit/menu/popup_date_picker_menu_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/popup_undo_redo_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <functional>
#include <memory>

namespace {

using namespace menu_input;
using test_support::PumpUntil;

bool DrawDefault(CExtPopupInplaceListBox& wndListBox, void*, LPDRAWITEMSTRUCT pDIS)
{
    // The margin pair (2, 1) is the same as in MeasureDefault. The two have to change together, or
    // the items would be drawn for a different size than the one measured.
    CExtPopupInplaceListBox::DrawItemDefault(wndListBox, pDIS, CSize(2, 1));
    return true;
}

bool MeasureDefault(CExtPopupInplaceListBox& wndListBox, void*, LPMEASUREITEMSTRUCT pMIS)
{
    CExtPopupInplaceListBox::MeasureItemDefault(wndListBox, pMIS, CSize(2, 1));
    return true;
}

// The command receiver of the popups: fills the lists and records what the
// lists and the calendar tell it.
class ListReceiver : public CWnd
{
public:
    // Holds a copy of the selection index, because the data behind wParam belongs to the sender
    // and is only read while the message is being handled.
    struct Event
    {
        UINT message;
        int nCurSel;
    };
    std::vector<CString> m_items;
    std::vector<int> m_disabled;
    std::vector<Event> m_events;
    std::vector<CExtDatePickerWnd::SELECTION_NOTIFICATION> m_notices;
    // Returned for an item click only; the other three list messages are answered with 0.
    LRESULT m_nItemClickAnswer = 0;

    bool Open()
    {
        return CreateEx(0,
                        AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                        "receptor", WS_POPUP | WS_VISIBLE | WS_BORDER, 40, 40, 620, 520, nullptr, nullptr) != FALSE;
    }
    int Count(UINT message) const
    {
        int n = 0;
        for (const Event& e : m_events)
            n += e.message == message ? 1 : 0;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The list asks for its content with this message, passing itself in wParam. A test
        // therefore has to set m_items and m_disabled before it opens the popup; later changes do
        // not reach a list that is already filled.
        if (message == CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent)
        {
            auto* pListBox = reinterpret_cast<CExtPopupInplaceListBox*>(wParam);
            for (const CString& s : m_items)
                pListBox->AddString(s);
            // Runs after the strings have been added, since an item is disabled by its index and
            // must exist by then.
            for (int i : m_disabled)
                pListBox->EnableItem(i, false);
            return 0;
        }
        if (message == CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK ||
            message == CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel ||
            message == CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange ||
            message == CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick)
        {
            const auto* pData = reinterpret_cast<const CExtPopupInplaceListBox::SELECTION_DATA*>(wParam);
            m_events.push_back({message, pData->m_nCurSel});
            return message == CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick ? m_nItemClickAnswer : 0;
        }
        if (message == CExtDatePickerWnd::g_nMsgSelectionNotification)
        {
            // Copies the whole structure, so a test can still look at the notice after the popup
            // and its calendar have closed.
            m_notices.push_back(*reinterpret_cast<const CExtDatePickerWnd::SELECTION_NOTIFICATION*>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a visible receiver window with the focus and a clock under the test's control,
// and checks afterwards that no menu tracking is left. Tests create a popup, wait for it with
// Settled, send real input and then ask Closed.
class ControlPopups : public ::testing::Test
{
protected:
    void SetUp() override
    {
        KeyClockSteps() = true;
        // The clock is installed for the whole process and points at a member of this fixture, so
        // TearDown has to take it out again before the fixture goes away.
        CClock::Install(&m_keyClock);
        ASSERT_TRUE(m_receiver.Open());
        ::SetForegroundWindow(m_receiver.m_hWnd);
        ::SetFocus(m_receiver.m_hWnd);
        ::UpdateWindow(m_receiver.m_hWnd);
        // Parks the pointer in the corner of the screen. The popups open at (100, 100), so none of
        // them starts with an item under the mouse.
        MoveTo({5, 5});
    }
    void TearDown() override
    {
        // A failed assertion leaves a test early with its menu still open. Cancelling here and
        // waiting for the hooks to go keeps that menu from taking the input of the next test.
        CExtPopupMenuWnd::CancelMenuTracking();
        PumpUntil([] { return !Site().AreHooksInstalled(); }, 5000);
        EXPECT_FALSE(Site().AreHooksInstalled());
        m_receiver.DestroyWindow();
        CClock::Install(nullptr);
    }
    // The end of the tracking and the removal of the input hooks are separate conditions, and a
    // test may go on only when both are met.
    static bool Closed() { return !CExtPopupMenuWnd::IsAnyMenuTracking() && !Site().AreHooksInstalled(); }
    static bool Settled(CExtPopupMenuWnd* pMenu)
    {
        return PumpUntil(
            [pMenu] {
                // The order matters: the popup may end while messages are being pumped, so the
                // pointer is checked against the live menus before it is used.
                return CExtPopupMenuWnd::IsLiveMenuObject(pMenu) && pMenu->GetSafeHwnd() != nullptr &&
                       pMenu->IsAnimationFinished();
            },
            5000);
    }
    // The popup is not yet open and has no parent, so it serves both as a top menu and as the
    // sub-menu of an item.
    CExtPopupListBoxMenuWnd* MakeListPopup()
    {
        auto* pPopup = new CExtPopupListBoxMenuWnd;
        pPopup->InitPopupMenu(m_receiver.m_hWnd);
        pPopup->m_pCbItemDraw = DrawDefault;
        pPopup->m_pCbItemMeasure = MeasureDefault;
        pPopup->m_nControlWidth = 200;
        pPopup->m_nControlHeight = 160;
        return pPopup;
    }
    static POINT ItemCenter(CListBox& wndListBox, int nIndex)
    {
        // GetItemRect works in client coordinates and follows the scrolling. The item has to be in
        // view, or the point falls outside the list and the mouse hits something else.
        CRect rc;
        wndListBox.GetItemRect(nIndex, &rc);
        POINT pt = rc.CenterPoint();
        ::ClientToScreen(wndListBox.m_hWnd, &pt);
        return pt;
    }

    TestKeyClock m_keyClock;
    ListReceiver m_receiver;
};

TEST(ControlPopupMessages, EachIsRegisteredUnderItsName)
{
    // Windows gives the same number for the same message name for as long as the session lasts.
    // Registering the full name again must therefore return the stored id, and a single different
    // character would give another number.
    const std::pair<UINT, const char*> messages[] = {
        {CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate,
         "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent,
         "CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure,
         "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel,
         "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange, "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange"},
        {CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick, "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick"},
        {CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent,
         "CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent"},
        {CExtDatePickerWnd::g_nMsgSelectionNotification, "CExtDatePickerWnd::g_nMsgSelectionNotification"},
        {CExtContentExpandWnd::g_nMsgPaintItemContent, "CExtContentExpandWnd::g_nMsgPaintItemContent"},
    };
    for (const auto& m : messages)
        EXPECT_EQ(::RegisterWindowMessageA(m.second), m.first) << m.second;
}

// A plain control popup opens as an empty popup for a 150 x 100 control plus
// the menu's borders and shadow.
TEST_F(ControlPopups, APlainControlPopupHasTheControlSize)
{
    auto* pPopup = new CExtPopupControlMenuWnd;
    pPopup->InitPopupMenu(m_receiver.m_hWnd);
    ASSERT_TRUE(pPopup->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100));
    ASSERT_TRUE(Settled(pPopup));
    CRect M(0, 0, 0, 0);
    // Applied to an all-zero rectangle, the call leaves the four margins in M, which is what the
    // expected sizes below are built from.
    pPopup->AdjustItemAreaRect(M);
    const int s = pPopup->GetShadowSize();
    CRect rcWnd;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcWnd);
    // No size is set on the popup, so 150 x 100 is the default size of the control. The shadow is
    // added once in each direction.
    EXPECT_EQ(CSize(150 + M.left + M.right + s, 100 + M.top + M.bottom + s), rcWnd.Size());
    // A plain control popup creates no child window of its own, yet it reserves the place for one,
    // starting at the left and top margins.
    EXPECT_EQ(nullptr, pPopup->GetChildControlHwnd());
    CRect rcControl;
    pPopup->CalcChildControlRect(rcControl);
    EXPECT_EQ(CRect(M.left, M.top, M.left + 150, M.top + 100), rcControl);
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());
}

TEST_F(ControlPopups, SizeLimitsOfTheControl)
{
    // Never tracked, so it can live on the stack; only its size calculations are used.
    CExtPopupControlMenuWnd popup;
    popup.InitPopupMenu(m_receiver.m_hWnd);
    CRect M(0, 0, 0, 0);
    popup.AdjustItemAreaRect(M);
    const int s = popup.GetShadowSize();
    SIZE sizeWindow;
    popup.CalcWindowSize(sizeWindow);
    // Whatever the window adds beyond control, margins and shadow is measured here, not assumed,
    // so the expected limits hold even where that rest is not zero.
    const int nExtraX = sizeWindow.cx - 150 - (M.left + M.right) - s;
    const int nExtraY = sizeWindow.cy - 100 - (M.top + M.bottom) - s;
    struct Case
    {
        int nMinW, nMinH, nMaxW, nMaxH;
        CSize sizeMinBefore, sizeMaxBefore;
        CSize sizeMin, sizeMax;
    };
    // What the limits leave out of a window size: both margins and the shadow. It is taken off the
    // winning value, whether that came from the control or was set before.
    const int L = M.left + M.right + s;
    const int T = M.top + M.bottom + s;
    // Take the minimum width with nExtraX = 0. In the second row 80 beats the earlier 10, giving
    // 80 - L; in the third the earlier 500 beats 80, giving 500 - L. In the last row one dimension
    // of each pair is -1, so neither pair is applied and the earlier sizes stay without L being
    // taken off.
    const Case cases[] = {
        // No limits: nothing changes.
        {-1, -1, -1, -1, CSize(10, 10), CSize(32767, 32767), CSize(10, 10), CSize(32767, 32767)},
        {80, 60, 300, 200, CSize(10, 10), CSize(32767, 32767), CSize(80 + nExtraX - L, 60 + nExtraY - T),
         CSize(300 + nExtraX - L, 200 + nExtraY - T)},
        // A larger minimum already set wins; so does a smaller maximum.
        {80, 60, 300, 200, CSize(500, 500), CSize(120, 120), CSize(500 - L, 500 - T), CSize(120 - L, 120 - T)},
        // One negative dimension: that limit is not applied.
        {80, -1, -1, 200, CSize(10, 10), CSize(32767, 32767), CSize(10, 10), CSize(32767, 32767)},
    };
    for (const Case& c : cases)
    {
        // Both sizes are set again for every row, because ApplyChildControlSizeLimits changes the
        // stored values and the next row would start from the last result.
        popup.SetMinimalSize(c.sizeMinBefore.cx, c.sizeMinBefore.cy);
        popup.SetMaximalSize(c.sizeMaxBefore.cx, c.sizeMaxBefore.cy);
        popup.m_nMinControlWidth = c.nMinW;
        popup.m_nMinControlHeight = c.nMinH;
        popup.m_nMaxControlWidth = c.nMaxW;
        popup.m_nMaxControlHeight = c.nMaxH;
        popup.ApplyChildControlSizeLimits();
        SIZE sizeMin, sizeMax;
        popup.GetMinimalSize(sizeMin);
        popup.GetMaximalSize(sizeMax);
        EXPECT_EQ(c.sizeMin, CSize(sizeMin)) << c.nMinW << " " << c.nMaxW;
        EXPECT_EQ(c.sizeMax, CSize(sizeMax)) << c.nMinW << " " << c.nMaxW;
    }
}

// ---------------------------------------------------------------------------
// The list popup

class ListPopup : public ControlPopups
{
protected:
    void SetUp() override
    {
        ControlPopups::SetUp();
        // "Beta" and "Bravo" share their first letter and "Bravo", index 2, is disabled, so hover,
        // arrow keys and letter search each meet an item that they have to pass over. "~til" is
        // there for the search by punctuation.
        m_receiver.m_items = {"Alfa", "Beta", "Bravo", "Charlie", "~til", "Delta"};
        m_receiver.m_disabled = {2};
    }
    // Sets pPopup even when it returns null, so null means that the popup did not open or that it
    // has no list.
    CExtPopupInplaceListBox* OpenTop(CExtPopupListBoxMenuWnd*& pPopup)
    {
        pPopup = MakeListPopup();
        if (!pPopup->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100) || !Settled(pPopup))
            return nullptr;
        return pPopup->GetListBox();
    }
};

TEST_F(ListPopup, HoverKeysAndSearchSkipDisabledItems)
{
    CExtPopupListBoxMenuWnd* pPopup = nullptr;
    CExtPopupInplaceListBox* pList = OpenTop(pPopup);
    ASSERT_NE(nullptr, pList);
    ASSERT_EQ(6, pList->GetCount());
    EXPECT_EQ(6, pList->GetItemRecordCount());
    EXPECT_FALSE(pList->IsItemEnabled(2));
    MoveTo(ItemCenter(*pList, 1));
    EXPECT_EQ(1, pList->GetCurSel());
    MoveTo(ItemCenter(*pList, 2));
    EXPECT_EQ(1, pList->GetCurSel()) << "a disabled item is not selected by hover";
    Key(VK_DOWN);
    EXPECT_EQ(3, pList->GetCurSel()) << "nor by the keys";
    Key(VK_UP);
    EXPECT_EQ(1, pList->GetCurSel());
    // From "Beta" the next match for B would be the disabled "Bravo" at 2. The search passes it,
    // wraps round and ends on "Beta" at 1 again.
    Key('B');
    EXPECT_EQ(1, pList->GetCurSel()) << "nor by the search: Beta again";
    Key('D');
    EXPECT_EQ(5, pList->GetCurSel());
    // "~" is one of the searched punctuation characters.
    SendKey(VK_SHIFT, false);
    Key(VK_OEM_3);
    SendKey(VK_SHIFT, true);
    test_support::Settle();
    EXPECT_EQ(4, pList->GetCurSel());
    // A release over a disabled item does not end the list.
    ClickAt(ItemCenter(*pList, 2));
    EXPECT_FALSE(Closed());
    EXPECT_EQ(0, m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
    // Every selection change was reported.
    EXPECT_GE(m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange), 5);
    // A click on an item ends it with that item.
    ClickAt(ItemCenter(*pList, 3));
    EXPECT_TRUE(Closed());
    ASSERT_EQ(1, m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
    EXPECT_EQ(3, m_receiver.m_events.back().nCurSel);
}

// Enter, then the release of a button: the list ends once (the callback
// and the messages count one SelEndOK and no cancel).
TEST_F(ListPopup, TheSelectionEndsOnce)
{
    // Static because the callback is a lambda without captures, so it can reach only names that
    // need no capture.
    static std::vector<int> s_callbackEvents;
    // A static list survives the test, so it is emptied in case the test is run again in the same
    // process.
    s_callbackEvents.clear();
    CExtPopupListBoxMenuWnd* pPopup = MakeListPopup();
    pPopup->m_pCbSelection = [](CExtPopupInplaceListBox&, void*, int nEvent) {
        s_callbackEvents.push_back(nEvent);
        // With false the receiver still gets the messages as well, which lets the test count the
        // end of the list in both places.
        return false;
    };
    ASSERT_TRUE(pPopup->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100));
    ASSERT_TRUE(Settled(pPopup));
    CExtPopupInplaceListBox* pList = pPopup->GetListBox();
    ASSERT_NE(nullptr, pList);
    const POINT ptItem = ItemCenter(*pList, 3);
    // Hovering makes the one expected selection change. Return then ends the list, and the click
    // that follows lands where the popup was and must not report a second end.
    MoveTo(ptItem);
    Key(VK_RETURN);
    ClickAt(ptItem);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(std::vector<int>({CExtPopupInplaceListBox::SELECTION_CHANGED, CExtPopupInplaceListBox::SELECTION_END_OK}),
              s_callbackEvents);
    EXPECT_EQ(1, m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
    EXPECT_EQ(0, m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel));
}

TEST_F(ListPopup, AnEmptyListEndsWithNoSelection)
{
    // Done before the popup opens, since the list is filled from these vectors while it is being
    // created.
    m_receiver.m_items.clear();
    m_receiver.m_disabled.clear();
    CExtPopupListBoxMenuWnd* pPopup = nullptr;
    CExtPopupInplaceListBox* pList = OpenTop(pPopup);
    ASSERT_NE(nullptr, pList);
    Key(VK_DOWN);
    EXPECT_EQ(-1, pList->GetCurSel());
    Key(VK_RETURN);
    EXPECT_TRUE(Closed());
    // Return on an empty list still counts as a normal end, not a cancel, but with the index -1. A
    // receiver of this message has to expect that value before it uses the index.
    ASSERT_EQ(1, m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
    EXPECT_EQ(-1, m_receiver.m_events.back().nCurSel);
}

// Escape in a list popup opened from a menu item returns to that item; at
// the top it closes everything; F4 always closes everything.
TEST_F(ListPopup, EscapeAndF4)
{
    {
        SCOPED_TRACE("Escape at the top");
        CExtPopupListBoxMenuWnd* pPopup = nullptr;
        ASSERT_NE(nullptr, OpenTop(pPopup));
        Key(VK_ESCAPE);
        EXPECT_TRUE(Closed());
        EXPECT_EQ(0, m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel))
            << "closing with the top menu is no cancel message";
    }
    for (WORD vk : {VK_ESCAPE, VK_F4})
    {
        SCOPED_TRACE(vk);
        auto* pMenu = new CExtPopupMenuWnd;
        pMenu->InitPopupMenu(m_receiver.m_hWnd);
        pMenu->ItemInsertSpecial(43001, -1, "&Primeiro", nullptr, 0, CExtCmdIcon(), m_receiver.m_hWnd);
        CExtPopupListBoxMenuWnd* pList = MakeListPopup();
        ASSERT_TRUE(pMenu->ItemInsertPopup(pList, -1, "&Lista"));
        ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100));
        ASSERT_TRUE(Settled(pMenu));
        // The first Down selects "&Primeiro" at 0 and the second "&Lista" at 1; Right then opens
        // the list popup.
        Key(VK_DOWN);
        Key(VK_DOWN);
        Key(VK_RIGHT);
        ASSERT_TRUE(Settled(pList));
        ASSERT_NE(nullptr, pList->GetListBox());
        Key(vk);
        if (vk == VK_ESCAPE)
        {
            EXPECT_FALSE(Closed());
            EXPECT_EQ(nullptr, pList->GetSafeHwnd()) << "the list popup closed";
            EXPECT_EQ(pMenu, Site().GetActiveMenu());
            EXPECT_EQ(1, pMenu->GetCurrentIndex()) << "its item stays selected";
            // With only the top menu left, this second Escape ends the tracking. F4 skips this
            // branch, as it has to close both levels at once.
            Key(VK_ESCAPE);
        }
        EXPECT_TRUE(Closed());
    }
}

// The wheel moves the list by the system's wheel lines less one above two,
// never by fewer than two.
TEST_F(ListPopup, TheWheelStep)
{
    m_receiver.m_items.clear();
    m_receiver.m_disabled.clear();
    for (int i = 0; i < 40; ++i)
    {
        CString s;
        s.Format("Item %02d", i);
        m_receiver.m_items.push_back(s);
    }
    CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    ASSERT_NE(nullptr, pHolder);
    // Pairs of the system's wheel lines and the expected step: 5 lines give 5 - 1 = 4 and 3 lines
    // give 2, while 1 and 2 lines are raised to the smallest step of 2.
    const std::pair<int, int> cases[] = {{1, 2}, {2, 2}, {3, 2}, {5, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        // The flag marks the value as already read, so the holder uses the number set here in
        // place of the system's own setting.
        pHolder->m_bWheelLinesCached = true;
        pHolder->m_nWheelScrollLines = c.first;
        CExtPopupListBoxMenuWnd* pPopup = nullptr;
        CExtPopupInplaceListBox* pList = OpenTop(pPopup);
        ASSERT_NE(nullptr, pList);
        // Starts away from the top so that the list can move both ways; item 12 is then in view
        // and gives the mouse a point inside the list.
        pList->SetTopIndex(10);
        MoveTo(ItemCenter(*pList, 12));
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_WHEEL;
        // A negative delta turns the wheel towards the user and scrolls down. The field is
        // unsigned, hence the cast.
        in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
        ::SendInput(1, &in, sizeof in);
        test_support::Settle();
        EXPECT_EQ(10 + c.second, pList->GetTopIndex());
        in.mi.mouseData = WHEEL_DELTA;
        ::SendInput(1, &in, sizeof in);
        test_support::Settle();
        EXPECT_EQ(10, pList->GetTopIndex());
        // Each case opens its own popup at the same place, so the one before has to be closed
        // first.
        Key(VK_ESCAPE);
        EXPECT_TRUE(Closed());
    }
    // Drops the number forced above, so that it does not stay in the shared holder after this
    // test.
    pHolder->m_bWheelLinesCached = false;
}

// ---------------------------------------------------------------------------
// The undo/redo popup

class UndoRedoPopup : public ControlPopups
{
protected:
    void SetUp() override
    {
        ControlPopups::SetUp();
        for (int i = 1; i <= 30; ++i)
        {
            CString s;
            // The escapes are the single bytes of two accented letters in the Western Windows code
            // page. The escape \xE3 ends before the "o" because that letter is not a hex digit; a
            // letter from a to f there would be read as part of it.
            s.Format("A\xE7\xE3o %d", i);
            m_receiver.m_items.push_back(s);
        }
    }
    CExtPopupUndoRedoListBox* Open(CExtPopupUndoRedoMenuWnd*& pPopup)
    {
        // The popup is stored in the caller's variable before it is tracked, so it is set even
        // when null is returned.
        pPopup = new CExtPopupUndoRedoMenuWnd;
        pPopup->InitPopupMenu(m_receiver.m_hWnd);
        pPopup->m_pCbItemDraw = DrawDefault;
        pPopup->m_pCbItemMeasure = MeasureDefault;
        pPopup->m_nControlWidth = 180;
        pPopup->m_nControlHeight = 150;
        if (!pPopup->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100) || !Settled(pPopup))
            return nullptr;
        return pPopup->GetListBox();
    }
};

TEST_F(UndoRedoPopup, HoverCountsTheActions)
{
    CExtPopupUndoRedoMenuWnd* pPopup = nullptr;
    CExtPopupUndoRedoListBox* pList = Open(pPopup);
    ASSERT_NE(nullptr, pList);
    CRect rcWnd;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcWnd);
    CRect M(0, 0, 0, 0);
    pPopup->AdjustItemAreaRect(M);
    EXPECT_EQ(180 + 2 + M.left + M.right + pPopup->GetShadowSize(), rcWnd.Width()) << "two pixels wider";
    EXPECT_EQ(24, pPopup->GetCaptionRect().Height());
    // Hovering item k marks items 0 to k, so the count is k + 1: item 2 gives 3 and the caption
    // "Undo 3 Actions". The wording does not change for one action, which reads "Undo 1 Actions".
    for (int k : {0, 2, 5})
    {
        MoveTo(ItemCenter(*pList, k));
        EXPECT_EQ(k + 1, pPopup->GetSelectedCount());
        EXPECT_EQ(k + 1, pList->GetSelCount());
        CString sExpected;
        sExpected.Format("Undo %d Actions", k + 1);
        EXPECT_STREQ(sExpected, pPopup->GetCaptionText());
        // GetSel gives a negative value on an error, so comparing with > 0 keeps an error from
        // passing as a selected item.
        for (int i = 0; i < pList->GetCount(); ++i)
            EXPECT_EQ(i <= k, pList->GetSel(i) > 0) << "a prefix: " << i;
    }
}

// Dragging below the list: the period follows the distance, and each tick
// (played by the test) adds one action.
TEST_F(UndoRedoPopup, DraggingBelowExtendsTheSelectionByTicks)
{
    CExtPopupUndoRedoMenuWnd* pPopup = nullptr;
    CExtPopupUndoRedoListBox* pList = Open(pPopup);
    ASSERT_NE(nullptr, pList);
    MoveTo(ItemCenter(*pList, 2));
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Only the press is sent. The button stays down until the end of the test, so the list keeps
    // the mouse capture and still follows the pointer outside its window.
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
    EXPECT_EQ(pList->GetSafeHwnd(), ::GetCapture());
    CRect rcList;
    pList->GetClientRect(&rcList);
    pList->ClientToScreen(&rcList);
    // Pairs of the distance in pixels below the list and the timer period in milliseconds. The
    // period falls in steps from 500 just under the edge to 50 at 45 pixels, so a longer drag
    // scrolls faster.
    const std::pair<int, int> distances[] = {{5, 500}, {15, 300}, {25, 200}, {35, 100}, {45, 50}};
    for (const auto& d : distances)
    {
        MoveTo({rcList.left + 20, rcList.bottom + d.first});
        EXPECT_EQ(d.second, pList->GetScrollPeriod(true)) << d.first;
    }
    ::KillTimer(pList->GetSafeHwnd(), CExtPopupUndoRedoListBox::ID_TIMER_SCROLL_DOWN);
    // Each tick takes the item below the visible ones and scrolls by one:
    // after the first tick the selection grows by one item a tick.
    int nAfterFirst = 0;
    for (int i = 0; i < 4; ++i)
    {
        const int nTop = pList->GetTopIndex();
        const int nLastVisible = pList->LastVisibleItem();
        // With the real timer killed, each tick is sent by hand and handled before SendMessage
        // returns, so exactly one step lies between the two readings.
        pList->SendMessage(WM_TIMER, CExtPopupUndoRedoListBox::ID_TIMER_SCROLL_DOWN);
        // The tick takes the item at nLastVisible + 1, and as indexes start at 0 the count is one
        // more. If item 8 was the last one visible, item 9 is taken and 10 actions are selected.
        EXPECT_EQ(nLastVisible + 2, pPopup->GetSelectedCount()) << i;
        EXPECT_EQ(nTop + 1, pList->GetTopIndex()) << i;
        if (i == 0)
        {
            nAfterFirst = pPopup->GetSelectedCount();
        }
        else
        {
            EXPECT_EQ(nAfterFirst + i, pPopup->GetSelectedCount());
        }
    }
    MoveTo({rcList.left + 20, rcList.top + 10});
    EXPECT_EQ(0, pList->GetScrollPeriod(true)) << "back inside, the scrolling stops";
    // The same structure is used again with only the flag changed. Released inside the list, the
    // button ends it with the selection.
    in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
    EXPECT_TRUE(Closed());
    EXPECT_EQ(1, m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
}

TEST_F(UndoRedoPopup, TheKeysKeepAPrefix)
{
    CExtPopupUndoRedoMenuWnd* pPopup = nullptr;
    CExtPopupUndoRedoListBox* pList = Open(pPopup);
    ASSERT_NE(nullptr, pList);
    const int n = pList->GetCount();
    // One less than the number of visible items. Page Down from item 0 moves to index nVisible,
    // which makes 1 + nVisible selected items.
    const int nVisible = pList->LastVisibleItem() - pList->GetTopIndex();
    struct Step
    {
        WORD vk;
        int nSelected;
    };
    // The steps run in one open popup, each going on from the count that the one before it left.
    // Up at 1 and Down at n stay where they are, so the selection is neither emptied nor taken
    // past the end.
    const Step steps[] = {
        {VK_HOME, 1},  {VK_UP, 1}, // never empty
        {VK_DOWN, 2},  {VK_DOWN, 3}, {VK_UP, 2}, {VK_END, n}, {VK_DOWN, n}, {VK_HOME, 1}, {VK_NEXT, 1 + nVisible},
        {VK_PRIOR, 1},
    };
    for (const Step& s : steps)
    {
        Key(s.vk);
        // The popup's own count and the list's real selection are kept apart, so both are checked
        // after each key.
        EXPECT_EQ(s.nSelected, pPopup->GetSelectedCount()) << s.vk;
        EXPECT_EQ(s.nSelected, pList->GetSelCount()) << s.vk;
    }
    Key(VK_ESCAPE);
    EXPECT_TRUE(Closed());
}

// ---------------------------------------------------------------------------
// The date popup

int s_nMonthListStep = 0;

// Moves over the sixth row of the open month list, then releases the button.
void CALLBACK MonthListStep(HWND, UINT, UINT_PTR, DWORD)
{
    // The handle is null until the month list is open, so earlier ticks do nothing, and after two
    // steps later ticks do nothing either. That makes the exact moment at which the list opens
    // unimportant.
    const HWND hWndList = CExtDatePickerWnd::g_hWndMonthList;
    if (hWndList == nullptr || s_nMonthListStep >= 2)
        return;
    // FromHandlePermanent returns only an object that is already attached to the window. The cast
    // then works on the real list object and not on a temporary wrapper.
    auto* pList = dynamic_cast<CExtDatePickerHeaderPopupWnd*>(CWnd::FromHandlePermanent(hWndList));
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // The counter is raised as it is tested, so the first tick moves the mouse and the second
    // releases the button. Keeping them in separate ticks lets the list handle the move before the
    // release.
    if (s_nMonthListStep++ == 0)
    {
        // The sixth row has index 5, so its centre is five row heights down plus half a row.
        CPoint pt(pList->GetItemSize().cx / 2, 5 * pList->GetItemSize().cy + pList->GetItemSize().cy / 2);
        ::ClientToScreen(hWndList, &pt);
        // Absolute mouse input uses a range of 0 to 65535 over the primary screen. Dividing by the
        // width less one maps the last pixel to the end of the range: on a screen 1920 wide, x =
        // 1919 gives 65535.
        in.mi.dx = pt.x * 65535 / (::GetSystemMetrics(SM_CXSCREEN) - 1);
        in.mi.dy = pt.y * 65535 / (::GetSystemMetrics(SM_CYSCREEN) - 1);
        in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    }
    else
        in.mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ::SendInput(1, &in, sizeof in);
}

class DatePopup : public ControlPopups
{
protected:
    CExtPopupInplaceDatePicker* Open(CExtPopupDatePickerMenuWnd*& pPopup)
    {
        pPopup = new CExtPopupDatePickerMenuWnd;
        pPopup->InitPopupMenu(m_receiver.m_hWnd);
        // The popup writes a pair of dates here, so the array needs both elements and has to live
        // as long as the popup.
        pPopup->m_pResult = m_result;
        if (!pPopup->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100) || !Settled(pPopup))
            return nullptr;
        return pPopup->GetDatePicker();
    }
    COleDateTime m_result[2];
};

TEST_F(DatePopup, TodaySelectsNotifiesAndCloses)
{
    CExtPopupDatePickerMenuWnd* pPopup = nullptr;
    CExtPopupInplaceDatePicker* pPicker = Open(pPopup);
    ASSERT_NE(nullptr, pPicker);
    CRect rcWnd;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rcWnd);
    // The calendar's size for a grid of one month by one month. The window is wider than this only
    // by the shadow.
    const CSize sizeCalendar = pPicker->CalcSize(CSize(1, 1));
    EXPECT_EQ(sizeCalendar.cx + pPopup->GetShadowSize(), rcWnd.Width()) << "no margins around the calendar";
    POINT pt = pPicker->GetButtonRect(CExtDatePickerWnd::BUTTON_TODAY).CenterPoint();
    ::ClientToScreen(pPicker->GetSafeHwnd(), &pt);
    ClickAt(pt);
    EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
    ASSERT_FALSE(m_receiver.m_notices.empty());
    EXPECT_TRUE(m_receiver.m_notices.back().m_bFinal);
    // The current time includes the hour, while the calendar's results are whole days, so the time
    // part has to be removed before comparing. Choosing a single day sets both ends of the pair to
    // it.
    COleDateTime dtToday = CExtDatePickerWnd::DatePart(COleDateTime::GetCurrentTime());
    EXPECT_TRUE(m_result[0] == dtToday && m_result[1] == dtToday) << "the result pair took today";
}

// Opened as a sub-menu, a final choice in the calendar ends the whole
// tracking (cancel mode goes on to the top menu).
TEST_F(DatePopup, AFinalChoiceInASubMenuClosesEveryMenu)
{
    auto* pMenu = new CExtPopupMenuWnd;
    pMenu->InitPopupMenu(m_receiver.m_hWnd);
    auto* pDate = new CExtPopupDatePickerMenuWnd;
    // No result pair is set here, so the choice can be seen only through the notice to the
    // receiver.
    pDate->InitPopupMenu(m_receiver.m_hWnd);
    ASSERT_TRUE(pMenu->ItemInsertPopup(pDate, -1, "&Data"));
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100));
    ASSERT_TRUE(Settled(pMenu));
    Key(VK_DOWN);
    Key(VK_RIGHT);
    ASSERT_TRUE(Settled(pDate));
    CExtPopupInplaceDatePicker* pPicker = pDate->GetDatePicker();
    ASSERT_NE(nullptr, pPicker);
    POINT pt = pPicker->GetButtonRect(CExtDatePickerWnd::BUTTON_TODAY).CenterPoint();
    ::ClientToScreen(pPicker->GetSafeHwnd(), &pt);
    ClickAt(pt);
    EXPECT_TRUE(PumpUntil([] { return Closed(); }, 5000));
    ASSERT_FALSE(m_receiver.m_notices.empty());
    EXPECT_TRUE(m_receiver.m_notices.back().m_bFinal);
}

TEST_F(DatePopup, TheWheelDoesNotReachTheCalendar)
{
    CExtPopupDatePickerMenuWnd* pPopup = nullptr;
    CExtPopupInplaceDatePicker* pPicker = Open(pPopup);
    ASSERT_NE(nullptr, pPicker);
    test_support::MessageRecorder recorder;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({WM_MOUSEWHEEL}));
    // Watches the calendar's own window, so a wheel message that got through would be counted even
    // if the calendar did nothing with it. The date check below covers the effect as well.
    recorder.Subclass(pPicker->GetSafeHwnd());
    const COleDateTime dtBefore = pPicker->GetCurrentDate();
    POINT pt = pPicker->GetMonthsRect().CenterPoint();
    ::ClientToScreen(pPicker->GetSafeHwnd(), &pt);
    MoveTo(pt);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = MOUSEEVENTF_WHEEL;
    in.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    ::SendInput(1, &in, sizeof in);
    test_support::Settle();
    EXPECT_EQ(0, recorder.Count(WM_MOUSEWHEEL));
    EXPECT_TRUE(dtBefore == pPicker->GetCurrentDate());
    EXPECT_FALSE(Closed());
    // Takes the recorder off while the calendar's window still exists; the popup is still open
    // here and TearDown closes it.
    recorder.Unsubclass(pPicker->GetSafeHwnd());
}

TEST_F(DatePopup, TheMonthListWorksInside)
{
    CExtPopupDatePickerMenuWnd* pPopup = nullptr;
    CExtPopupInplaceDatePicker* pPicker = Open(pPopup);
    ASSERT_NE(nullptr, pPicker);
    // A fixed start makes the outcome known: May is two months after March, so with row index 5
    // giving May, March itself stands at row index 3.
    pPicker->SetCurrentDate(2024, 3, 1, true);
    POINT ptCaption = pPicker->GetMonthAt(0)->m_rcCaptionText.CenterPoint();
    ::ClientToScreen(pPicker->GetSafeHwnd(), &ptCaption);
    // The pick runs from a thread timer that the list's own loop dispatches.
    s_nMonthListStep = 0;
    // A timer without a window gets its id from the system, and that returned value is needed to
    // stop it below.
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 40, &MonthListStep);
    MoveTo(ptCaption);
    INPUT in = {};
    in.type = INPUT_MOUSE;
    // Only the press comes from here. The list runs its own loop while the button is down, so the
    // move and the release have to come from the timer callback.
    in.mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    ::SendInput(1, &in, sizeof in);
    // Waits for both steps and for the list to be gone, since the choice counts only once the list
    // has closed after the release.
    PumpUntil([] { return s_nMonthListStep >= 2 && CExtDatePickerWnd::g_hWndMonthList == nullptr; }, 5000);
    ::KillTimer(nullptr, nTimer);
    test_support::Settle();
    EXPECT_EQ(2, s_nMonthListStep);
    EXPECT_EQ(nullptr, CExtDatePickerWnd::g_hWndMonthList);
    EXPECT_FALSE(Closed()) << "the popup stays open";
    EXPECT_EQ(5, pPicker->GetCurrentDate().GetMonth()) << "May 2024 chosen";
}

// ---------------------------------------------------------------------------
// Items of command-tree nodes

// A command-tree node with a helper that appends children.
class TestNode : public CExtCustomizeCmdTreeNode
{
public:
    TestNode(DWORD dwFlags, UINT nCmdID, const char* pszText)
        : CExtCustomizeCmdTreeNode(nCmdID, nCmdID, nullptr, dwFlags, nullptr, pszText)
    {}
    // Returns the child so that a caller can add further nodes below it. The calls here ignore it,
    // and the caller does not delete it.
    TestNode* Add(DWORD dwFlags, UINT nCmdID, const char* pszText)
    {
        auto* pChild = new TestNode(dwFlags, nCmdID, pszText);
        InsertNode(nullptr, pChild);
        return pChild;
    }
};

// The node's flags decide the class of the sub-menu: control with list box gives the list popup,
// undo/redo alone gives the undo popup, control with date gives the date popup, and no flags give
// a plain command without a sub-menu.
TEST_F(ControlPopups, NodesThatHostControlsGiveTheirPopups)
{
    TestNode root(CExtCustomizeCmdTreeNode::__ECTN_DISPLAY_POPUP, 0, "raiz");
    root.Add(CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL | CExtCustomizeCmdTreeNode::__ECTN_TBB_LISTBOX, 44001,
             "&Lista");
    root.Add(CExtCustomizeCmdTreeNode::__ECTN_TBB_UNDO_REDO, 44002, "&Desfazer");
    root.Add(CExtCustomizeCmdTreeNode::__ECTN_TBB_CONTROL | CExtCustomizeCmdTreeNode::__ECTN_TBB_DATE, 44003, "D&ata");
    root.Add(0, 44004, "&Comando");
    // Read when the list opens, not when the menu is built, so it only has to be set before the
    // sub-menu is opened below.
    m_receiver.m_items = {"um", "dois", "tr\xEAs"};
    auto* pMenu = new CExtPopupMenuWnd;
    pMenu->InitPopupMenu(m_receiver.m_hWnd);
    ASSERT_TRUE(pMenu->BuildFromCommandNode(m_receiver.m_hWnd, &root));
    ASSERT_EQ(4, pMenu->ItemGetCount());
    struct Expected
    {
        CRuntimeClass* pClass;
        const char* pszText;
    };
    const Expected expected[] = {{RUNTIME_CLASS(CExtPopupListBoxMenuWnd), "&Lista"},
                                 {RUNTIME_CLASS(CExtPopupUndoRedoMenuWnd), "&Desfazer"},
                                 {RUNTIME_CLASS(CExtPopupDatePickerMenuWnd), "D&ata"}};
    // Covers the three items that host a control; the plain command at index 3 is checked after
    // the loop.
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(expected[i].pszText);
        CExtPopupMenuWnd* pSub = pMenu->ItemGetSubMenu(i);
        ASSERT_NE(nullptr, pSub);
        EXPECT_TRUE(pSub->IsKindOf(expected[i].pClass));
        EXPECT_STREQ(expected[i].pszText, pMenu->ItemGetText(i));
        EXPECT_EQ(m_receiver.m_hWnd, pSub->GetCmdReceiverHWND());
    }
    EXPECT_EQ(nullptr, pMenu->ItemGetSubMenu(3));
    EXPECT_EQ(44004u, pMenu->ItemGetCmdId(3));

    // The list opens from its item, filled by the receiver and drawn by
    // default; Enter reports the choice to the receiver.
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, 100, 100));
    ASSERT_TRUE(Settled(pMenu));
    auto* pList = static_cast<CExtPopupListBoxMenuWnd*>(pMenu->ItemGetSubMenu(0));
    Key(VK_DOWN);
    Key(VK_RIGHT);
    ASSERT_TRUE(Settled(pList));
    ASSERT_NE(nullptr, pList->GetListBox());
    EXPECT_EQ(3, pList->GetListBox()->GetCount());
    // No draw or measure callback is set on this popup, so a height above 0 shows that the items
    // are measured without them.
    EXPECT_GT(pList->GetListBox()->GetItemHeight(0), 0);
    // Nothing is selected in the new list, so the first Down takes item 0 and the second item 1,
    // "dois", the index that Return reports.
    Key(VK_DOWN);
    Key(VK_DOWN);
    Key(VK_RETURN);
    EXPECT_TRUE(Closed());
    ASSERT_EQ(1, m_receiver.Count(CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK));
    EXPECT_EQ(1, m_receiver.m_events.back().nCurSel);
}

} // namespace
