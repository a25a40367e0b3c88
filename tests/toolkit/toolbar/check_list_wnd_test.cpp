// The check list box: toggling by a click on the box, a double click and
// Space in each check style (real input), the selection rules, the parent's
// WM_COMMAND code 40, the item-data rerouting and the search for user data,
// the painted states and the item heights.
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/toolbar/check_list_wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace {

using test_support::KeyPress;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::Settle;

// A theme that records the check boxes it paints and can give the box
// another size.
class CCheckRecordingTheme : public CExtPaintManager
{
    // SetUp installs the theme through RUNTIME_CLASS, which needs this macro and the matching
    // IMPLEMENT_DYNCREATE below the class.
    DECLARE_DYNCREATE(CCheckRecordingTheme)
public:
    struct Painted
    {
        int nBoxState;
        bool bEnabled;
        CRect rc;
    };
    // Grows with each box painted and is not emptied by itself, so a test clears it before the
    // redraw it wants to look at.
    std::vector<Painted> m_painted;
    CSize m_szBox{0, 0}; // 0: the base size

    void GetCheckButtonBoxSize(SIZE& size, CDC& dc, CheckRadioPaintData& data) override
    {
        // The base call runs even when the size is replaced. Only cx is looked at, so a test size
        // needs a positive width to take effect.
        CExtPaintManager::GetCheckButtonBoxSize(size, dc, data);
        if (m_szBox.cx > 0)
            size = m_szBox;
    }
    void PaintCheckButton(CDC& dc, CheckRadioPaintData& data) override
    {
        // Copies the values before the base paints, so the record holds what the list passed in.
        m_painted.push_back({data.m_nBoxState, data.m_bEnabled, CRect(data.m_rcControl)});
        CExtPaintManager::PaintCheckButton(dc, data);
    }
};
IMPLEMENT_DYNCREATE(CCheckRecordingTheme, CExtPaintManager)

// The parent: records WM_COMMAND.
class CCommandParent : public CWnd
{
public:
    std::vector<std::pair<WPARAM, LPARAM>> m_commands;
    // Counts what has been recorded since m_commands was last cleared. Code, control ID 21 and
    // window handle must all match, so other notifications of the list, such as selection changes,
    // stay in m_commands without being counted.
    int CheckChanges(HWND hWndList) const
    {
        int n = 0;
        for (const auto& c : m_commands)
            if (HIWORD(c.first) == CLBN_CHKCHANGE && LOWORD(c.first) == 21 &&
                reinterpret_cast<HWND>(c.second) == hWndList)
                ++n;
        return n;
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND)
            m_commands.emplace_back(wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Records what a deleted item hands on.
class CTestCheckList : public CExtCheckListWnd
{
public:
    std::vector<ULONG_PTR> m_deleted;
    void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override
    {
        // The base goes first because it puts the user data into itemData in place of the list's
        // own record. Read before that call, itemData would be the record and not the 10 that the
        // data test expects.
        CExtCheckListWnd::DeleteItem(lpDIS);
        m_deleted.push_back(lpDIS->itemData);
    }
};

class CheckListTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CCheckRecordingTheme)));
        m_pWindow = new test_support::TestWindow(300, 220);
        // Subclassing puts CCommandParent in front of the window's own procedure, so it sees the
        // list's WM_COMMAND. As an MFC parent it also reflects owner-draw messages back to the
        // list.
        ASSERT_TRUE(m_parent.SubclassWindow(m_pWindow->hwnd()));
        ::SetForegroundWindow(m_pWindow->hwnd());
        ::SetActiveWindow(m_pWindow->hwnd());
    }
    void TearDown() override
    {
        // The list goes while its parent is still subclassed: destroying it can send WM_DELETEITEM
        // to the parent, which has to reflect it for DeleteItem to run.
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.DestroyWindow();
        // The parent is a fixture member and outlives the window, so it lets go of the handle
        // before the window object is deleted.
        m_parent.UnsubclassWindow();
        delete m_pWindow;
        test_support::PumpPending();
    }
    // The cast is unchecked and holds only while the theme installed by SetUp is the current one.
    CCheckRecordingTheme& Theme() { return *static_cast<CCheckRecordingTheme*>(g_PaintManager.GetPM()); }
    // The control ID 21 has to agree with the one CheckChanges looks for. A failed ASSERT_TRUE in
    // here leaves only this helper, not the calling test.
    void Create(DWORD dwStyle, std::initializer_list<const char*> items, int nCheckStyle = BS_CHECKBOX)
    {
        m_list.m_nCheckStyle = nCheckStyle;
        ASSERT_TRUE(m_list.Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOTIFY | dwStyle, CRect(10, 10, 210, 200),
                                  &m_parent, 21));
        for (const char* p : items)
            m_list.AddString(p);
        m_list.UpdateWindow();
    }
    // Gives screen coordinates for the mouse input. With the item's left edge at 0 the point is x
    // = 7: margin 1 plus 6, the middle of a 13 pixel wide box.
    CPoint BoxPoint(int nIndex)
    {
        CRect rc;
        m_list.GetItemRect(nIndex, &rc);
        CPoint pt(rc.left + 1 + 6, rc.CenterPoint().y);
        m_list.ClientToScreen(&pt);
        return pt;
    }
    // 60 pixels in is well past the box cell, which is 1 + 13 + 2 = 16 pixels for a 13 pixel box,
    // yet still on the item's row.
    CPoint TextPoint(int nIndex)
    {
        CRect rc;
        m_list.GetItemRect(nIndex, &rc);
        CPoint pt(rc.left + 60, rc.CenterPoint().y);
        m_list.ClientToScreen(&pt);
        return pt;
    }
    void Click(CPoint pt, bool bDouble = false)
    {
        MouseMoveTo(pt);
        Settle();
        // Both press and release pairs are sent without a wait between them, so that they fall
        // within the double-click time.
        for (int i = 0; i < (bDouble ? 2 : 1); ++i)
        {
            MouseButton(MOUSEEVENTF_LEFTDOWN);
            MouseButton(MOUSEEVENTF_LEFTUP);
        }
        Settle();
        // Away and long enough that the next click is no double click.
        MouseMoveTo(pt + CPoint(0, 200));
        // time is what is tested: the double-click interval must pass.
        Settle(::GetDoubleClickTime() + 40);
    }
    // One digit per item in index order: "001" means that of three items only the last is checked.
    std::string Checks()
    {
        std::string s;
        for (int i = 0; i < m_list.GetCount(); ++i)
            s += static_cast<char>('0' + m_list.GetCheck(i));
        return s;
    }

    test_support::TestWindow* m_pWindow = nullptr;
    CCommandParent m_parent;
    CTestCheckList m_list;
};

TEST_F(CheckListTest, ClicksOnTheBoxCycleThroughTheStatesOfEachStyle)
{
    struct Case
    {
        int nStyle;
        int nSetFirst;      // SetCheck before the clicks
        const char* states; // the state first, then after each click
    };
    // BS_3STATE accepts 2 from SetCheck, but the clicks then go 0, 1, 0 without coming back to it.
    // BS_AUTO3STATE runs through all three states, and the radio style is also switched off by a
    // click.
    const Case cases[] = {
        {BS_CHECKBOX, 2, "0101"}, // 2 is no state of a two-state style
        {BS_AUTOCHECKBOX, 1, "1010"}, {BS_3STATE, 2, "2010"},
        {BS_AUTO3STATE, 0, "0120"},   {BS_AUTORADIOBUTTON, 1, "1010"},
    };
    for (const Case& c : cases)
    {
        // The style is given at creation, so each case gets a new window. DestroyWindow detaches
        // the old one and lets the same object be created again.
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.DestroyWindow();
        Create(0, {"alpha", "beta"}, c.nStyle);
        m_list.SetCheck(0, c.nSetFirst);
        std::string seen(1, static_cast<char>('0' + m_list.GetCheck(0)));
        // The first digit is the state read back after SetCheck, so four digits mean three clicks.
        for (size_t k = 1; k < std::strlen(c.states); ++k)
        {
            Click(BoxPoint(0));
            seen += static_cast<char>('0' + m_list.GetCheck(0));
        }
        EXPECT_EQ(c.states, seen) << "style " << c.nStyle;
        EXPECT_EQ(0, m_list.GetCheck(1));
        // One notification per click and none for SetCheck: "0120" has four digits and expects 3.
        EXPECT_EQ(static_cast<int>(std::strlen(c.states)) - 1, m_parent.CheckChanges(m_list.m_hWnd));
        m_parent.m_commands.clear();
    }
}

TEST_F(CheckListTest, TheTextSelectsADoubleClickOrSpaceTogglesAndADisabledItemOnlySelects)
{
    Create(0, {"alpha", "beta", "gamma"}, BS_AUTOCHECKBOX);
    Click(TextPoint(1));
    EXPECT_EQ("000", Checks());
    EXPECT_EQ(1, m_list.GetCurSel());
    Click(TextPoint(2), true);
    EXPECT_EQ("001", Checks());
    // Relies on the double click before it, which left the focus in the list and the caret on item
    // 2.
    KeyPress(VK_SPACE);
    Settle();
    EXPECT_EQ("000", Checks()) << "Space toggles the caret item";
    EXPECT_EQ(2, m_parent.CheckChanges(m_list.m_hWnd));

    m_list.SetItemEnabled(0, false);
    Click(BoxPoint(0));
    EXPECT_EQ("000", Checks());
    EXPECT_EQ(0, m_list.GetCurSel()) << "the click selects it as usual";
    Click(TextPoint(0), true);
    EXPECT_EQ("000", Checks());
    // Still the 2 from before: neither the click on the box nor the double click on the disabled
    // item notified the parent.
    EXPECT_EQ(2, m_parent.CheckChanges(m_list.m_hWnd));
}

TEST_F(CheckListTest, AClickOnASelectedBoxOfAnExtendedSelectionChecksEveryEnabledSelectedItem)
{
    Create(LBS_EXTENDEDSEL, {"a", "b", "c", "d", "e"}, BS_AUTOCHECKBOX);
    m_list.SetItemEnabled(3, false);
    for (int i : {1, 2, 3})
        m_list.SetSel(i, TRUE);
    // Items 1 to 3 are selected and 3 is disabled, so the click checks 1 and 2. The selection must
    // survive, although a plain click in an extended selection list normally reduces it to the
    // clicked item.
    Click(BoxPoint(2));
    EXPECT_EQ("01100", Checks());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(i >= 1 && i <= 3, m_list.GetSel(i) > 0) << i;
    // One notification covers the whole group, though two items changed.
    EXPECT_EQ(1, m_parent.CheckChanges(m_list.m_hWnd));
    // On an item that is not selected, only that item, and it gets selected.
    Click(BoxPoint(4));
    EXPECT_EQ("01101", Checks());
    EXPECT_GT(m_list.GetSel(4), 0);
}

TEST_F(CheckListTest, SpaceInAMultipleSelectionListTogglesOnlyASelectedCaretItem)
{
    Create(LBS_MULTIPLESEL, {"a", "b"}, BS_AUTOCHECKBOX);
    m_list.SetFocus();
    m_list.SetCaretIndex(0);
    KeyPress(VK_SPACE);
    Settle();
    EXPECT_EQ("00", Checks()) << "not selected: only selected";
    EXPECT_GT(m_list.GetSel(0), 0);
    // Item 0 is selected now, so this Space checks it. The list box's own handling of Space still
    // runs and takes the selection away again.
    KeyPress(VK_SPACE);
    Settle();
    EXPECT_EQ("10", Checks());
    EXPECT_EQ(0, m_list.GetSel(0));
    EXPECT_EQ(1, m_parent.CheckChanges(m_list.m_hWnd));
}

TEST_F(CheckListTest, ItemDataIsReroutedAndTheSearchForItStartsAfterTheStartAndWraps)
{
    // A list box without strings, taken over after creation.
    const HWND hWnd = ::CreateWindowExA(0, "LISTBOX", nullptr, WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWVARIABLE, 10, 10,
                                        200, 180, m_parent.m_hWnd, reinterpret_cast<HMENU>(21), nullptr, nullptr);
    ASSERT_TRUE(m_list.SubclassWindow(hWnd));
    // Without LBS_HASSTRINGS the list box stores the lParam as item data. The value 20 is there
    // twice to tell a search from the start from one that goes on.
    for (DWORD_PTR d : {10, 20, 30, 20})
        m_list.SendMessage(LB_ADDSTRING, 0, static_cast<LPARAM>(d));
    EXPECT_EQ(20u, m_list.GetItemData(1));
    // The qualified call passes by the class's own message handling and asks the list box
    // procedure directly.
    EXPECT_NE(20, static_cast<int>(m_list.CListBox::DefWindowProc(LB_GETITEMDATA, 1, 0)))
        << "the list box itself holds the record";
    m_list.SetCheck(2, 1);
    EXPECT_EQ(30u, m_list.GetItemData(2)) << "the check lives beside the user data";
    EXPECT_NE(LB_ERR, m_list.SetItemData(2, 33));
    EXPECT_EQ(33u, m_list.GetItemData(2));
    EXPECT_EQ(1, m_list.GetCheck(2));
    EXPECT_EQ(LB_ERR, m_list.SetItemData(9, 1));

    struct Find
    {
        UINT nMessage;
        int nStart;
        DWORD_PTR dwData;
        int nFound;
    };
    // The items now hold 10, 20, 33, 20. A search begins one past nStart and looks at nStart last:
    // from 1 for 20 it finds 3, from 0 for 10 it comes round to 0. LB_SELECTSTRING stays last
    // because the selection is checked after the loop.
    const Find finds[] = {
        {LB_FINDSTRING, -1, 20, 1},  {LB_FINDSTRING, 1, 20, 3},      {LB_FINDSTRING, 3, 20, 1}, // wraps
        {LB_FINDSTRING, 0, 10, 0},   {LB_FINDSTRINGEXACT, 0, 20, 1}, {LB_FINDSTRING, 0, 99, LB_ERR},
        {LB_SELECTSTRING, 1, 20, 3},
    };
    for (const Find& f : finds)
        EXPECT_EQ(f.nFound, static_cast<int>(m_list.SendMessage(f.nMessage, static_cast<WPARAM>(f.nStart),
                                                                static_cast<LPARAM>(f.dwData))))
            << f.nMessage << " from " << f.nStart << " for " << f.dwData;
    EXPECT_EQ(3, m_list.GetCurSel());

    // A deleted item hands its user data on and its record goes.
    m_list.DeleteString(0);
    ASSERT_EQ(1u, m_list.m_deleted.size());
    EXPECT_EQ(10u, m_list.m_deleted[0]);
    EXPECT_EQ(20u, m_list.GetItemData(0));
    EXPECT_EQ(1, m_list.SendMessage(LB_INSERTSTRING, 1, 15));
    EXPECT_EQ(15u, m_list.GetItemData(1));
    // 33 moved from index 2 to 1 with the deletion and back to 2 with the insertion, and its data
    // moved with it.
    EXPECT_EQ(33u, m_list.GetItemData(2));

    // The comparison sees the user data and, as the platform's, calls every
    // pair equal.
    COMPAREITEMSTRUCT cis = {};
    cis.CtlType = ODT_LISTBOX;
    // Fetches the raw records, as the list box would pass them. CompareItem replaces both fields
    // in place.
    cis.itemData1 = static_cast<ULONG_PTR>(m_list.CListBox::DefWindowProc(LB_GETITEMDATA, 0, 0));
    cis.itemData2 = static_cast<ULONG_PTR>(m_list.CListBox::DefWindowProc(LB_GETITEMDATA, 1, 0));
    EXPECT_EQ(0, m_list.CompareItem(&cis));
    EXPECT_EQ(20u, cis.itemData1);
    EXPECT_EQ(15u, cis.itemData2);
}

TEST_F(CheckListTest, BoxesArePaintedInTheStatesOfTheirItems)
{
    Create(0, {"a", "b", "c", "d", "e", "f"}, BS_3STATE);
    const int checks[] = {0, 1, 2, 0, 1, 2};
    for (int i = 0; i < 6; ++i)
    {
        m_list.SetCheck(i, checks[i]);
        if (i >= 3)
            m_list.SetItemEnabled(i, false);
    }
    Theme().m_painted.clear();
    m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    // More than six boxes may have been painted, so the last six are read. The check also keeps
    // size() - 6 from wrapping below zero.
    ASSERT_GE(Theme().m_painted.size(), 6u);
    std::string states;
    for (size_t i = Theme().m_painted.size() - 6; i < Theme().m_painted.size(); ++i)
        states += std::to_string(Theme().m_painted[i].nBoxState) + (Theme().m_painted[i].bEnabled ? "" : "d") + " ";
    // A disabled box is painted in its check state plus 9: 0, 1 and 2 become 9, 10 and 11.
    EXPECT_EQ("0 1 2 9d 10d 11d ", states);
}

// Without the paint manager the box is the visual style's, or with visual
// styles off the classic frame control: compared with the platform drawing
// the same part into a cell of the same size.
TEST_F(CheckListTest, WithoutThePaintManagerTheBoxIsThePlatformsOwn)
{
    Create(0, {"a", "b"}, BS_AUTOCHECKBOX);
    m_list.m_bUsePaintManager = false;
    m_list.SetCheck(1, 1);
    m_list.SetItemEnabled(1, false);
    m_list.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    test_support::PixelCapture shot;
    ASSERT_TRUE(shot.CaptureWindow(m_list.m_hWnd));

    using PFNOPEN = HANDLE(WINAPI*)(HWND, LPCWSTR);
    using PFNDRAW = HRESULT(WINAPI*)(HANDLE, HDC, int, int, const RECT*, const RECT*);
    using PFNCLOSE = HRESULT(WINAPI*)(HANDLE);
    HMODULE hUxTheme = ::LoadLibraryA("uxtheme.dll");
    // Stays null unless visual styles are active and the functions are found, and that selects the
    // classic drawing below.
    HANDLE hTheme = nullptr;
    PFNDRAW pfnDraw = nullptr;
    if (hUxTheme != nullptr && g_PaintManager.m_UxTheme.IsControlThemingActive())
    {
        auto pfnOpen = reinterpret_cast<PFNOPEN>(reinterpret_cast<void*>(::GetProcAddress(hUxTheme, "OpenThemeData")));
        pfnDraw = reinterpret_cast<PFNDRAW>(reinterpret_cast<void*>(::GetProcAddress(hUxTheme, "DrawThemeBackground")));
        if (pfnOpen != nullptr && pfnDraw != nullptr)
            hTheme = pfnOpen(m_list.m_hWnd, L"BUTTON");
    }
    for (int i = 0; i < 2; ++i)
    {
        CRect rcItem;
        m_list.GetItemRect(i, &rcItem);
        CClientDC dcList(&m_list);
        const CSize szBox = m_list.GetCheckBoxSize(dcList, i);
        // The cell: margin 1, the box and margin 2 wide, the box's height centred.
        CRect rcCell(rcItem.left + 1, 0, rcItem.left + 1 + szBox.cx + 2, szBox.cy);
        // An item 17 pixels high with a box of 13 puts the cell (17 - 13) / 2 = 2 pixels below the
        // item's top.
        rcCell.OffsetRect(0, rcItem.top + (rcItem.Height() - szBox.cy) / 2);
        CClientDC dcScreen(nullptr);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bmp;
        // Made from the screen DC, since a new memory DC holds a monochrome bitmap and would give
        // another one.
        bmp.CreateCompatibleBitmap(&dcScreen, rcCell.Width(), rcCell.Height());
        CBitmap* pOld = dc.SelectObject(&bmp);
        // Lays down the list's background first, as a themed part can leave pixels transparent.
        dc.FillSolidRect(0, 0, rcCell.Width(), rcCell.Height(), Theme().GetColor(COLOR_WINDOW, &m_list));
        RECT rcRef = {0, 0, rcCell.Width(), rcCell.Height()};
        if (hTheme != nullptr)
            pfnDraw(hTheme, dc.GetSafeHdc(), 3, i == 1 ? 8 : 1, &rcRef,
                    nullptr); // check box: unchecked, checked disabled
        else
            ::DrawFrameControl(dc.GetSafeHdc(), &rcRef, DFC_BUTTON,
                               DFCS_BUTTONCHECK | (i == 1 ? DFCS_CHECKED | DFCS_INACTIVE : 0));
        test_support::PixelCapture ref;
        ASSERT_TRUE(ref.CaptureDC(dc.GetSafeHdc(), rcRef));
        // Takes the bitmap out of the DC once the pixels are captured and before both objects are
        // destroyed.
        dc.SelectObject(pOld);
        int nDiffer = 0;
        for (int y = 0; y < rcCell.Height(); ++y)
            for (int x = 0; x < rcCell.Width(); ++x)
                nDiffer += shot.GetPixel(rcCell.left + x, rcCell.top + y) != ref.GetPixel(x, y);
        EXPECT_EQ(0, nDiffer) << "item " << i << (hTheme != nullptr ? " (visual style)" : " (classic)");
    }
    if (hTheme != nullptr)
        reinterpret_cast<PFNCLOSE>(reinterpret_cast<void*>(::GetProcAddress(hUxTheme, "CloseThemeData")))(hTheme);
}

TEST_F(CheckListTest, ItemHeightsFollowTextBoxAndMargins)
{
    struct Case
    {
        CSize szBox;
        const char* text;
    };
    const Case cases[] = {{{13, 13}, ""}, {{10, 10}, ""}, {{20, 18}, ""}, {{13, 13}, "Text"}, {{30, 40}, "Text"}};
    for (const Case& c : cases)
    {
        if (m_list.GetSafeHwnd() != nullptr)
            m_list.DestroyWindow();
        // Set before Create, so that the size already applies when the item is added and measured.
        Theme().m_szBox = c.szBox;
        Create(0, {c.text});
        int nTextHeight = 0;
        if (c.text[0] != '\0')
        {
            CClientDC dc(&m_list);
            CRect rc;
            MeasureTextRect(rc, &dc, m_list.GetItemFont(0), c.text, DT_SINGLELINE | DT_NOPREFIX);
            nTextHeight = rc.Height();
        }
        // An empty text counts as 15 high. The larger of text and box plus 2 is the item height: a
        // 10 high box gives 15 + 2 = 17, one of 18 gives 18 + 2 = 20.
        const int nBase = c.text[0] != '\0' ? nTextHeight : 15;
        EXPECT_EQ(std::max(nBase, static_cast<int>(c.szBox.cy)) + 2, m_list.GetItemHeight(0))
            << c.szBox.cx << "x" << c.szBox.cy << " '" << c.text << "'";
    }
    Theme().m_szBox = CSize(0, 0);
}

} // namespace
