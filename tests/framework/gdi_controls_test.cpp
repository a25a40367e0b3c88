// Control wrappers on real controls in a real framework window.
#include <gtest/gtest.h>

#include "framework/controls.h"
#include "framework/imagelist.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <vector>

namespace {

using test_support::MessageRecorder;

// Checks the framework's control wrappers by creating native controls inside a real, visible
// window and reading back what they store, draw and notify. The fixture gives each test a fresh
// parent window, and the controls are locals in the test body, so they go out of scope before
// TearDown destroys that parent. Painted results are read from window captures. Owner-draw and
// notification results arrive through the parent, which reflects them into overrides or is
// subclassed to answer or record them. Two list classes log what their overrides receive so that
// tests can check sorting, measuring, drawing and deletion.
class ControlsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window must be visible because the tests capture its pixels. WS_CLIPCHILDREN keeps
        // the parent's own erasing and painting off the child controls.
        ASSERT_TRUE(parent.CreateEx(
            0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, 30, 30, 420, 340, nullptr, nullptr));
        // Creation leaves paint work queued. Handling it now keeps a late background erase from
        // wiping out what a test draws.
        test_support::PumpPending();
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a failed assertion in SetUp, so the window may not
        // exist here.
        if (parent.m_hWnd)
            parent.DestroyWindow();
        test_support::PumpPending();
        // Temporary wrappers made by handle lookups are normally freed in the idle loop. A test
        // has none, so they are dropped here, before the next test can meet a reused handle.
        AfxDeleteTempMaps();
    }

    static const DWORD kChild = WS_CHILD | WS_VISIBLE;
    CWnd parent;
};

TEST_F(ControlsTest, WindowDCsDrawIntoTheWindow)
{
    {
        // The inner block ends the DC's life, and so releases it, before the capture reads the
        // window.
        CClientDC dc(&parent);
        // Getting the same address back shows that the handle maps to this object and not to a
        // temporary wrapper.
        EXPECT_EQ(&dc, CDC::FromHandle(dc.m_hDC));
        EXPECT_EQ(&parent, dc.GetWindow());
        dc.FillSolidRect(5, 5, 10, 10, RGB(255, 0, 0));
    }
    test_support::PixelCapture cap;
    ASSERT_TRUE(cap.CaptureWindow(parent.m_hWnd));
    // The 10 by 10 fill gives exactly 100 pixels, so the count fails if part of the square is
    // clipped or other red appears.
    EXPECT_EQ(100, cap.CountColor(RGB(255, 0, 0)));
    {
        CWindowDC dc(&parent); // origin at the window's top-left, caption included
        CRect rcWindow, rcClient;
        parent.GetWindowRect(&rcWindow);
        parent.GetClientRect(&rcClient);
        // The client rectangle starts at 0,0 in its own coordinates. Once it is in screen
        // coordinates, subtracting the window's corner gives the client area's offset inside the
        // window DC.
        parent.ClientToScreen(&rcClient);
        dc.FillSolidRect(rcClient.left - rcWindow.left, rcClient.top - rcWindow.top, 3, 3, RGB(0, 0, 255));
    }
    ASSERT_TRUE(cap.CaptureWindow(parent.m_hWnd));
    // The 3 by 3 square starts at the client origin, so pixel 1,1 is its centre.
    EXPECT_EQ(RGB(0, 0, 255), cap.GetPixel(1, 1));
    // A null window yields a DC for the whole screen, hence a positive horizontal resolution.
    CWindowDC screen(nullptr);
    EXPECT_GT(screen.GetDeviceCaps(HORZRES), 0);
}

TEST_F(ControlsTest, PaintDCPaintsTheInvalidArea)
{
    // A framework window whose WM_PAINT handler fills with a CPaintDC.
    class CPainted : public CWnd
    {
    public:
        int m_nPaints = 0;
        CRect m_rcPaint;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message != WM_PAINT)
                return CWnd::WindowProc(message, wParam, lParam);
            // The constructor calls BeginPaint and the destructor EndPaint. Without that pair the
            // area would stay invalid and WM_PAINT would keep coming.
            CPaintDC dc(this);
            m_rcPaint = dc.m_ps.rcPaint;
            dc.FillSolidRect(&dc.m_ps.rcPaint, RGB(0, 128, 0));
            ++m_nPaints;
            return 0;
        }
    } painted;
    ASSERT_TRUE(painted.Create(nullptr, "p", kChild, CRect(0, 0, 100, 80), &parent, 120));
    painted.UpdateWindow();
    // The first UpdateWindow flushes the paint due from creation. Taking the count after it means
    // the next check sees just the paint caused by InvalidateRect.
    const int nBefore = painted.m_nPaints;
    painted.InvalidateRect(CRect(10, 10, 30, 20), FALSE);
    // UpdateWindow sends WM_PAINT straight to the window procedure, so the counter and rectangle
    // are up to date when it returns.
    painted.UpdateWindow();
    EXPECT_EQ(nBefore + 1, painted.m_nPaints);
    EXPECT_TRUE(painted.m_rcPaint == CRect(10, 10, 30, 20));
    EXPECT_FALSE(::GetUpdateRect(painted.m_hWnd, nullptr, FALSE)); // validated by EndPaint
    test_support::PixelCapture cap;
    ASSERT_TRUE(cap.CaptureWindow(painted.m_hWnd));
    EXPECT_EQ(RGB(0, 128, 0), cap.GetPixel(15, 15));
    painted.DestroyWindow();
}

TEST_F(ControlsTest, ListCtrlColumnsItemsTextDataAndState)
{
    CListCtrl list;
    // Report view is what makes the columns, the header control and the subitem texts below
    // available.
    ASSERT_TRUE(list.Create(kChild | LVS_REPORT | LVS_SHOWSELALWAYS, CRect(0, 0, 300, 200), &parent, 101));
    EXPECT_TRUE(list.IsKindOf(RUNTIME_CLASS(CListCtrl)));
    EXPECT_EQ(&list, CWnd::FromHandle(list.m_hWnd));
    EXPECT_EQ(0, list.InsertColumn(0, "Lote", LVCFMT_LEFT, 80));
    EXPECT_EQ(1, list.InsertColumn(1, "Preço", LVCFMT_RIGHT, 100));
    ASSERT_NE(nullptr, list.GetHeaderCtrl());
    EXPECT_EQ(2, list.GetHeaderCtrl()->GetItemCount());
    EXPECT_EQ(80, list.GetColumnWidth(0));
    EXPECT_TRUE(list.SetColumnWidth(0, 90));
    EXPECT_EQ(90, list.GetColumnWidth(0));

    for (int i = 0; i < 3; i++)
    {
        char name[16];
        wsprintfA(name, "Lote %d", i + 1);
        EXPECT_EQ(i, list.InsertItem(i, name));
    }
    EXPECT_EQ(3, list.GetItemCount());
    EXPECT_TRUE(list.SetItemText(1, 1, "1.234,50"));
    EXPECT_STREQ("1.234,50", list.GetItemText(1, 1));
    EXPECT_STREQ("Lote 3", list.GetItemText(2, 0));
    char buf[5];
    // The size includes the terminator, so five bytes hold four characters and "Lote 1" is cut to
    // "Lote".
    EXPECT_EQ(4, list.GetItemText(0, 0, buf, sizeof buf));
    EXPECT_STREQ("Lote", buf);
    // Long texts come back whole through the growing buffer.
    CString longText('z', 700);
    EXPECT_TRUE(list.SetItemText(0, 1, longText));
    EXPECT_EQ(700, list.GetItemText(0, 1).GetLength());

    EXPECT_TRUE(list.SetItemData(2, 0xCAFE));
    EXPECT_EQ(0xCAFEu, list.GetItemData(2));
    EXPECT_TRUE(list.SetItemState(1, LVIS_SELECTED, LVIS_SELECTED));
    EXPECT_EQ(static_cast<UINT>(LVIS_SELECTED), list.GetItemState(1, LVIS_SELECTED));
    // The search starts after the given index: -1 includes item 0, while starting at 1 skips the
    // selected item itself and finds nothing.
    EXPECT_EQ(1, list.GetNextItem(-1, LVNI_SELECTED));
    EXPECT_EQ(-1, list.GetNextItem(1, LVNI_SELECTED));
    EXPECT_EQ(1u, list.GetSelectedCount());

    CRect rc;
    ASSERT_TRUE(list.GetItemRect(1, &rc, LVIR_BOUNDS));
    EXPECT_GT(rc.Height(), 0);
    UINT flags = 0;
    // Full-row selection is not switched on until later, so the point has to lie over the first
    // column's label and not just anywhere in the row.
    EXPECT_EQ(1, list.HitTest(CPoint(rc.left + 4, rc.CenterPoint().y), &flags)); // on the label
    // LVHT_ONITEM combines several hit bits, and one of them is enough.
    EXPECT_TRUE(flags & LVHT_ONITEM);
    EXPECT_GT(list.GetStringWidth("Lote 1"), 10);

    LVFINDINFO fi = {};
    fi.flags = LVFI_STRING;
    fi.psz = "Lote 2";
    EXPECT_EQ(1, list.FindItem(&fi));
    const DWORD ex = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;
    list.SetExtendedStyle(ex);
    // The mask limits the comparison to the two styles set here, whatever other extended bits the
    // control reports.
    EXPECT_EQ(ex, list.GetExtendedStyle() & ex);

    EXPECT_TRUE(list.DeleteItem(0));
    EXPECT_EQ(2, list.GetItemCount());
    // Item data travels with its row: the value set on row 2 is found on row 1 once row 0 is gone.
    EXPECT_EQ(0xCAFEu, list.GetItemData(1));
    EXPECT_TRUE(list.DeleteColumn(1));
    EXPECT_TRUE(list.DeleteAllItems());
    EXPECT_EQ(0, list.GetItemCount());
}

// Answers the list view's requests for callback texts with "cb<item>".
LRESULT CALLBACK AnswerDispInfo(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR)
{
    if (msg == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == LVN_GETDISPINFOA)
    {
        auto* pInfo = reinterpret_cast<NMLVDISPINFOA*>(lParam);
        // The control supplies the buffer and its size. A request without LVIF_TEXT has no text to
        // fill in, so the mask is tested before the pointer is used.
        if ((pInfo->item.mask & LVIF_TEXT) && pInfo->item.pszText && pInfo->item.cchTextMax > 0)
            wsprintfA(pInfo->item.pszText, "cb%d", pInfo->item.iItem);
        return 0;
    }
    // Everything else continues down the subclass chain, so the framework window keeps its normal
    // handling.
    return ::DefSubclassProc(hWnd, msg, wParam, lParam);
}

TEST_F(ControlsTest, ListCtrlCallbackTextsComeFromTheParent)
{
    // The subclass goes on before the list exists, so even the first request for text finds an
    // answer. The id 1 must match the one used for removal.
    ASSERT_TRUE(::SetWindowSubclass(parent.m_hWnd, AnswerDispInfo, 1, 0));
    CListCtrl list;
    ASSERT_TRUE(list.Create(kChild | LVS_REPORT, CRect(0, 0, 300, 200), &parent, 105));
    list.InsertColumn(0, "Lote", LVCFMT_LEFT, 80);
    // LPSTR_TEXTCALLBACK is a marker and not a string. The list stores no text for the item and
    // asks its parent each time the text is needed.
    EXPECT_EQ(0, list.InsertItem(0, LPSTR_TEXTCALLBACK));
    EXPECT_EQ(1, list.InsertItem(1, "fixo"));
    // An item that began with stored text can be switched to callback text, after which "fixo" is
    // no longer returned.
    EXPECT_TRUE(list.SetItemText(1, 0, LPSTR_TEXTCALLBACK));
    EXPECT_STREQ("cb0", list.GetItemText(0, 0));
    EXPECT_STREQ("cb1", list.GetItemText(1, 0));
    // The list goes first, so it cannot ask for a text after the answering subclass has been
    // removed.
    list.DestroyWindow();
    ::RemoveWindowSubclass(parent.m_hWnd, AnswerDispInfo, 1);
}

TEST_F(ControlsTest, ComboBoxStringsDataAndSelection)
{
    CComboBox combo;
    // For a combo box the height of 200 also covers the drop-down list. Without CBS_SORT,
    // AddString appends in call order.
    ASSERT_TRUE(combo.Create(kChild | CBS_DROPDOWNLIST | WS_VSCROLL, CRect(0, 0, 150, 200), &parent, 102));
    EXPECT_EQ(0, combo.AddString("Pregão"));
    EXPECT_EQ(1, combo.AddString("Leilão"));
    // Inserting at 1 pushes "Leilão" from index 1 to 2, which the searches below rely on.
    EXPECT_EQ(1, combo.InsertString(1, "Cotação"));
    EXPECT_EQ(3, combo.GetCount());
    EXPECT_EQ(2, combo.FindStringExact(-1, "Leilão"));
    EXPECT_EQ(CB_ERR, combo.FindStringExact(-1, "Leil"));
    EXPECT_EQ(2, combo.FindString(-1, "Leil")); // prefix match
    CString text;
    combo.GetLBText(1, text);
    EXPECT_STREQ("Cotação", text);
    // The length leaves out the terminator, and seven holds when each accented letter takes a
    // single byte.
    EXPECT_EQ(7, combo.GetLBTextLen(1));
    combo.GetLBText(9, text);
    // An invalid index must empty the string, which still held "Cotação" from the earlier call.
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_NE(CB_ERR, combo.SetItemData(2, 77));
    EXPECT_EQ(77u, combo.GetItemData(2));
    EXPECT_EQ(CB_ERR, combo.GetCurSel());
    EXPECT_EQ(2, combo.SelectString(-1, "Lei"));
    EXPECT_EQ(2, combo.GetCurSel());
    EXPECT_FALSE(combo.GetDroppedState());
    // The return value is the number of items left, not the deleted index. "Leilão" and its data
    // 77 then move from index 2 to 1.
    EXPECT_EQ(2, combo.DeleteString(0));
    EXPECT_EQ(1, combo.FindStringExact(-1, "Leilão"));
    EXPECT_EQ(77u, combo.GetItemData(1));
    combo.ResetContent();
    EXPECT_EQ(0, combo.GetCount());
}

TEST_F(ControlsTest, ListBoxMultipleSelectionAndText)
{
    CListBox list;
    ASSERT_TRUE(list.Create(kChild | LBS_MULTIPLESEL | LBS_NOTIFY | WS_VSCROLL, CRect(0, 0, 150, 150), &parent, 103));
    for (const char* s : {"alfa", "beta", "gama", "delta"})
        list.AddString(s);
    EXPECT_EQ(4, list.GetCount());
    // Both ends of the range are included, so "beta" and "gama" become selected.
    EXPECT_NE(LB_ERR, list.SelItemRange(TRUE, 1, 2));
    EXPECT_EQ(2, list.GetSelCount());
    int sel[4] = {};
    EXPECT_EQ(2, list.GetSelItems(4, sel));
    EXPECT_EQ(1, sel[0]);
    EXPECT_EQ(2, sel[1]);
    EXPECT_NE(LB_ERR, list.SelItemRange(FALSE, 1, 1));
    EXPECT_EQ(0, list.GetSel(1));
    EXPECT_GT(list.GetSel(2), 0);

    CString text;
    list.GetText(3, text);
    EXPECT_STREQ("delta", text);
    EXPECT_EQ(5, list.GetTextLen(3));
    EXPECT_EQ(2, list.FindString(-1, "ga"));
    EXPECT_EQ(LB_ERR, list.FindStringExact(-1, "ga"));
    int value = 5;
    EXPECT_NE(LB_ERR, list.SetItemDataPtr(0, &value));
    EXPECT_EQ(&value, list.GetItemDataPtr(0));
    CRect rc;
    ASSERT_NE(LB_ERR, list.GetItemRect(2, &rc));
    // Starting from TRUE shows that the call really writes FALSE for a point inside an item.
    BOOL bOutside = TRUE;
    EXPECT_EQ(2u, list.ItemFromPoint(rc.CenterPoint(), bOutside));
    EXPECT_FALSE(bOutside);
    EXPECT_EQ(rc.Height(), list.GetItemHeight(0));
}

// Counts non-window-coloured pixels inside a rectangle of a capture.
int Marked(const test_support::PixelCapture& cap, const CRect& rc)
{
    // Subtracts background pixels from the area: a 13 by 13 box has 169 pixels, so 120 in the
    // window colour would leave 49 marked.
    return rc.Width() * rc.Height() - cap.CountColor(::GetSysColor(COLOR_WINDOW), rc);
}

TEST_F(ControlsTest, CheckListBoxKeepsChecksBesideItemDataAndToggles)
{
    CCheckListBox unsorted; // without strings or sorting the platform compares data
    ASSERT_TRUE(unsorted.Create(kChild | LBS_OWNERDRAWFIXED, CRect(200, 10, 300, 100), &parent, 107));
    // Without LBS_HASSTRINGS the pointer argument is kept as the item's data, so a plain number
    // can be passed in its place.
    unsorted.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(5)));
    unsorted.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(6)));
    EXPECT_EQ(1, unsorted.FindString(-1, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(6))));
    // The search begins after index 0, passes item 1 and comes back round to item 0.
    EXPECT_EQ(0, unsorted.FindString(0, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(5)))); // wraps round
    EXPECT_EQ(1, unsorted.SelectString(-1, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(6))));
    EXPECT_EQ(1, unsorted.GetCurSel());
    DWORD_PTR dwText = 0;
    // With no strings stored, the text of an item is its data value, and the returned length is
    // the size of that value.
    EXPECT_EQ(static_cast<int>(sizeof dwText), unsorted.GetText(1, reinterpret_cast<LPTSTR>(&dwText)));
    EXPECT_EQ(6u, dwText);
    unsorted.DestroyWindow();

    CCheckListBox list;
    ASSERT_TRUE(list.Create(kChild | LBS_HASSTRINGS | LBS_NOTIFY | WS_BORDER, CRect(10, 10, 200, 150), &parent, 104));
    // Create was not given an owner-draw style, so the wrapper must have added it.
    EXPECT_TRUE(list.GetStyle() & LBS_OWNERDRAWFIXED);
    EXPECT_GE(list.GetItemHeight(0), 15); // room for the check box
    list.AddString("um");
    list.AddString("dois");
    list.AddString("três");
    EXPECT_EQ(0u, list.GetItemData(1));
    EXPECT_EQ(0, list.GetCheck(1));
    list.SetCheck(1, 1);
    EXPECT_NE(LB_ERR, list.SetItemData(1, 42));
    list.SetItemData(2, 43);
    EXPECT_EQ(1, list.GetCheck(1)); // item data does not disturb the check
    EXPECT_EQ(42u, list.GetItemData(1));
    // The error comes back through an unsigned pointer-sized type, so it is narrowed to int before
    // being compared with LB_ERR.
    EXPECT_EQ(LB_ERR, static_cast<int>(list.GetItemData(9)));
    EXPECT_EQ(LB_ERR, list.SetItemData(9, 1));
    EXPECT_EQ(2, list.DeleteString(0)); // two left
    // Check state and data move together when rows shift: "dois" goes from index 1 to 0 with its
    // check and 42 intact.
    EXPECT_EQ(1, list.GetCheck(0));
    EXPECT_EQ(42u, list.GetItemData(0));
    EXPECT_EQ(43u, list.GetItemData(1));

    // Painting goes through the reflected WM_DRAWITEM: the checked box differs.
    list.RedrawWindow();
    test_support::PumpPending();
    test_support::PixelCapture cap;
    ASSERT_TRUE(cap.CaptureWindow(list.m_hWnd));
    CRect rc0, rc1;
    list.GetItemRect(0, &rc0);
    list.GetItemRect(1, &rc1);
    // Asking the control where it puts a 13 by 13 box keeps the test independent of margins and
    // item height.
    const CRect box0 = list.OnGetCheckPosition(rc0, CRect(0, 0, 13, 13));
    const CRect box1 = list.OnGetCheckPosition(rc1, CRect(0, 0, 13, 13));
    // Both boxes have the same frame, so the checked one must show more marked pixels than the
    // empty one.
    EXPECT_GT(Marked(cap, box0), Marked(cap, box1)) << "the check mark is missing";
    EXPECT_GT(Marked(cap, box1), 0) << "the empty box is not drawn";

    // A click in the box toggles it and tells the parent.
    MessageRecorder rec;
    rec.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND}));
    // List box notifications are sent to the parent, so the recorder is attached there and not to
    // the list.
    ASSERT_TRUE(rec.Subclass(parent.m_hWnd));
    const CPoint inBox = box1.CenterPoint();
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(inBox.x, inBox.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(inBox.x, inBox.y));
    EXPECT_EQ(1, list.GetCheck(1));
    const int at = rec.Find(WM_COMMAND);
    ASSERT_GE(at, 0) << rec.Dump();
    bool chkChange = false;
    // One click can raise several WM_COMMAND messages, so all are searched for one with the
    // check-change code, control id 104 and this list's handle.
    for (const auto& m : rec.Messages())
        chkChange |= HIWORD(m.wParam) == CLBN_CHKCHANGE && LOWORD(m.wParam) == 104 &&
                     reinterpret_cast<HWND>(m.lParam) == list.m_hWnd;
    EXPECT_TRUE(chkChange) << rec.Dump();

    // A click on the text selects without toggling.
    const CPoint onText(rc0.right - 5, rc0.CenterPoint().y);
    list.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(onText.x, onText.y));
    list.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(onText.x, onText.y));
    EXPECT_EQ(1, list.GetCheck(0));
    EXPECT_EQ(0, list.GetCurSel());
    // The space bar toggles the current item.
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(0, list.GetCheck(0));

    // Three-state cycles 0 -> 1 -> 2 -> 0; a disabled item does not change.
    list.SetCheckStyle(BS_AUTO3STATE);
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    // Starting from 0, two presses give 1 and then 2, and the third wraps back to 0.
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(2, list.GetCheck(0));
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(0, list.GetCheck(0));
    list.Enable(0, FALSE);
    EXPECT_FALSE(list.IsEnabled(0));
    // The disabled row is still the current one, so the key does reach it and must be ignored.
    list.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(0, list.GetCheck(0));
    rec.Unsubclass(parent.m_hWnd);

    list.ResetContent();
    EXPECT_EQ(0, list.GetCount());
}

// A sorted check list without strings: the caller's data is what the
// overrides see, while the check states live beside it.
class CSortedChecks : public CCheckListBox
{
public:
    std::vector<DWORD_PTR> m_deleted;
    // Two comparisons are used because the values are unsigned and pointer-sized: 10 minus 20
    // would wrap to a huge number, not a negative one.
    int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override
    {
        return lpCIS->itemData1 < lpCIS->itemData2 ? -1 : lpCIS->itemData1 > lpCIS->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override { m_deleted.push_back(lpDIS->itemData); }
};

TEST_F(ControlsTest, CheckListBoxWithoutStringsSortsByCallerData)
{
    CSortedChecks list;
    ASSERT_TRUE(list.Create(kChild | LBS_SORT | LBS_OWNERDRAWFIXED, CRect(0, 0, 150, 100), &parent, 106));
    // Inserting 30, 10, 20 out of order means the 10, 20, 30 checked below can come only from
    // sorting.
    for (UINT_PTR v : {30u, 10u, 20u})
        list.AddString(reinterpret_cast<LPCTSTR>(v));
    ASSERT_EQ(3, list.GetCount());
    EXPECT_EQ(10u, list.GetItemData(0));
    EXPECT_EQ(20u, list.GetItemData(1));
    EXPECT_EQ(30u, list.GetItemData(2));
    list.SetCheck(2, 1);
    EXPECT_EQ(1, list.GetCheck(2));
    EXPECT_EQ(30u, list.GetItemData(2));
    // In a sorted list without strings the search also runs through CompareItem, so 20 is found by
    // value and 25 is not.
    EXPECT_EQ(1, list.FindStringExact(-1, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(20))));
    EXPECT_EQ(LB_ERR, list.FindStringExact(-1, reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(25))));
    list.DeleteString(0);
    ASSERT_EQ(1u, list.m_deleted.size());
    // The override must receive the caller's own value, 10, even though the control also keeps
    // check states for each item.
    EXPECT_EQ(10u, list.m_deleted[0]);
    EXPECT_EQ(1, list.GetCheck(1));
    // Destroying the window explicitly matters: the remaining two deletions reach the override
    // while the derived object is still whole. A base destructor could no longer call it.
    list.DestroyWindow();
    EXPECT_EQ(3u, list.m_deleted.size());
}

TEST_F(ControlsTest, SmallControls)
{
    CButton check;
    ASSERT_TRUE(check.Create("Aceito", kChild | BS_AUTOCHECKBOX, CRect(0, 0, 100, 20), &parent, 110));
    EXPECT_EQ(static_cast<UINT>(BS_AUTOCHECKBOX), check.GetButtonStyle());
    check.SetCheck(BST_CHECKED);
    EXPECT_EQ(BST_CHECKED, check.GetCheck());

    CEdit edit;
    ASSERT_TRUE(edit.Create(kChild | ES_AUTOHSCROLL | WS_BORDER, CRect(0, 30, 200, 52), &parent, 111));
    edit.SetWindowText("lance inicial");
    // The end position is exclusive, so 0 to 5 covers "lance", which ReplaceSel then swaps for
    // "valor".
    edit.SetSel(0, 5);
    int s = -1, e = -1;
    edit.GetSel(s, e);
    EXPECT_EQ(0, s);
    EXPECT_EQ(5, e);
    edit.ReplaceSel("valor");
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ("valor inicial", text);
    // The limit applies to later typing and does not shorten the 13 characters already there.
    edit.LimitText(5);
    EXPECT_EQ(5u, edit.GetLimitText());
    EXPECT_TRUE(edit.SetReadOnly(TRUE));
    EXPECT_TRUE(edit.GetStyle() & ES_READONLY);

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(kChild | UDS_SETBUDDYINT, CRect(200, 30, 215, 52), &parent, 112));
    spin.SetRange32(-5, 500);
    int lo = 0, hi = 0;
    spin.GetRange32(lo, hi);
    EXPECT_EQ(-5, lo);
    EXPECT_EQ(500, hi);
    // This replaces the earlier range, so position 7 below is set within 1 to 10.
    spin.SetRange(1, 10);
    spin.GetRange(lo, hi);
    EXPECT_EQ(1, lo);
    EXPECT_EQ(10, hi);
    spin.SetPos32(7);
    EXPECT_EQ(7, spin.GetPos32());

    CProgressCtrl progress;
    ASSERT_TRUE(progress.Create(kChild, CRect(0, 60, 200, 75), &parent, 113));
    progress.SetRange32(0, 1000);
    progress.GetRange(lo, hi);
    EXPECT_EQ(1000, hi);
    progress.SetPos(250);
    EXPECT_EQ(250, progress.GetPos());

    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(kChild | TVS_HASBUTTONS, CRect(0, 80, 200, 200), &parent, 114));
    // With no parent given the item goes to the top level. The returned handles are then used to
    // check the links between root, children and siblings.
    HTREEITEM hRoot = tree.InsertItem("Salas");
    HTREEITEM hA = tree.InsertItem("Sala A", hRoot);
    HTREEITEM hB = tree.InsertItem("Sala B", hRoot);
    EXPECT_EQ(hRoot, tree.GetRootItem());
    EXPECT_EQ(hA, tree.GetChildItem(hRoot));
    EXPECT_EQ(hB, tree.GetNextSiblingItem(hA));
    EXPECT_EQ(hRoot, tree.GetParentItem(hB));
    EXPECT_TRUE(tree.SetItemData(hB, 99));
    EXPECT_EQ(99u, tree.GetItemData(hB));
    EXPECT_STREQ("Sala B", tree.GetItemText(hB));
    EXPECT_TRUE(tree.SetItemText(hA, CString('q', 600)));
    EXPECT_EQ(600, tree.GetItemText(hA).GetLength()); // past the first buffer
    EXPECT_TRUE(tree.ItemHasChildren(hRoot));
    EXPECT_TRUE(tree.Expand(hRoot, TVE_EXPAND));
    EXPECT_TRUE(tree.SelectItem(hB));
    EXPECT_EQ(hB, tree.GetSelectedItem());
    // The count covers every level: the root and its two children.
    EXPECT_EQ(3u, tree.GetCount());

    CTabCtrl tabs;
    ASSERT_TRUE(tabs.Create(kChild, CRect(210, 80, 400, 200), &parent, 115));
    EXPECT_EQ(0, tabs.InsertItem(0, "Lotes"));
    EXPECT_EQ(1, tabs.InsertItem(1, "Lances"));
    EXPECT_EQ(2, tabs.GetItemCount());
    tabs.SetCurSel(1);
    EXPECT_EQ(1, tabs.GetCurSel());
    CRect rcTabs(0, 0, 190, 120), rcPage = rcTabs;
    // FALSE converts the control's outer rectangle into the page area, so the top moves down past
    // the row of tabs.
    tabs.AdjustRect(FALSE, &rcPage);
    EXPECT_GT(rcPage.top, rcTabs.top);

    CToolTipCtrl tip;
    ASSERT_TRUE(tip.Create(&parent));
    // The tool is identified by the button's window, so updating, reading and removing it all take
    // the same pointer.
    EXPECT_TRUE(tip.AddTool(&check, "Marque para aceitar"));
    EXPECT_EQ(1, tip.GetToolCount());
    tip.UpdateTipText("Novo texto", &check);
    tip.GetText(text, &check);
    EXPECT_STREQ("Novo texto", text);
    tip.DelTool(&check);
    EXPECT_EQ(0, tip.GetToolCount());
    tip.DestroyWindow();
}

// An owner-drawn, sorted list box without strings: every virtual is reached
// through the parent's reflection.
class CValueList : public CListBox
{
public:
    int m_nDrawn = 0, m_nMeasured = 0, m_nCompared = 0;
    std::vector<DWORD_PTR> m_deleted;

    // An opaque text call with an empty string fills the whole item rectangle with the background
    // colour. The low byte of the data sets the blue level, so each row can be recognised in a
    // capture.
    void DrawItem(LPDRAWITEMSTRUCT lpDIS) override
    {
        ++m_nDrawn;
        ::SetBkColor(lpDIS->hDC, RGB(0, 0, static_cast<BYTE>(lpDIS->itemData)));
        ::ExtTextOutA(lpDIS->hDC, 0, 0, ETO_OPAQUE, &lpDIS->rcItem, nullptr, 0, nullptr);
    }
    void MeasureItem(LPMEASUREITEMSTRUCT lpMIS) override
    {
        ++m_nMeasured;
        // The last digit of the data sets the height: 101 gives 11, 152 gives 12 and 203 gives 13.
        lpMIS->itemHeight = 10 + static_cast<UINT>(lpMIS->itemData % 10);
    }
    int CompareItem(LPCOMPAREITEMSTRUCT lpCIS) override
    {
        ++m_nCompared;
        return lpCIS->itemData1 < lpCIS->itemData2 ? -1 : lpCIS->itemData1 > lpCIS->itemData2 ? 1 : 0;
    }
    void DeleteItem(LPDELETEITEMSTRUCT lpDIS) override { m_deleted.push_back(lpDIS->itemData); }
};

TEST_F(ControlsTest, OwnerDrawListBoxVirtualsAreReflected)
{
    CValueList list;
    ASSERT_TRUE(
        list.Create(kChild | LBS_OWNERDRAWVARIABLE | LBS_SORT | LBS_NOTIFY, CRect(0, 0, 120, 120), &parent, 130));
    list.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(203)));
    list.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(101)));
    list.AddString(reinterpret_cast<LPCTSTR>(static_cast<UINT_PTR>(152)));
    EXPECT_GE(list.m_nMeasured, 3);
    // The second and third insertions each need at least one comparison. The bounds are minimums
    // because the control may ask more often.
    EXPECT_GE(list.m_nCompared, 2);
    EXPECT_EQ(101u, list.GetItemData(0)); // sorted through CompareItem
    EXPECT_EQ(152u, list.GetItemData(1));
    EXPECT_EQ(203u, list.GetItemData(2));
    EXPECT_EQ(11, list.GetItemHeight(0)); // measured per item
    EXPECT_EQ(13, list.GetItemHeight(2));
    list.RedrawWindow();
    EXPECT_GE(list.m_nDrawn, 3);
    test_support::PixelCapture cap;
    ASSERT_TRUE(cap.CaptureWindow(list.m_hWnd));
    // Row 0 is 11 pixels high and covers y 0 to 10, so y 13 falls in the second row, whose data is
    // 152.
    EXPECT_EQ(RGB(0, 0, 152), cap.GetPixel(5, 11 + 2));
    EXPECT_EQ(2, list.DeleteString(0));
    ASSERT_EQ(1u, list.m_deleted.size());
    EXPECT_EQ(101u, list.m_deleted[0]);
    list.DestroyWindow();
    // One item was deleted by hand and two more by destroying the window, each reported once.
    EXPECT_EQ(3u, list.m_deleted.size());
}

TEST_F(ControlsTest, BarsHeaderAddressAndStatus)
{
    CScrollBar bar;
    ASSERT_TRUE(bar.Create(kChild | SBS_HORZ, CRect(0, 0, 200, 16), &parent, 140));
    SCROLLINFO si = {};
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = 99;
    si.nPage = 10;
    si.nPos = 5;
    bar.SetScrollInfo(&si);
    // The last position is the maximum less the page plus one: 99 - 10 + 1 = 90. The later request
    // for 95 is clamped to it.
    EXPECT_EQ(90, bar.GetScrollLimit()); // the thumb stops a page before the end
    EXPECT_EQ(5, bar.GetScrollPos());
    bar.SetScrollPos(95);
    EXPECT_EQ(90, bar.GetScrollPos());

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(kChild | TBS_HORZ, CRect(0, 20, 200, 50), &parent, 141));
    slider.SetRange(10, 50, TRUE);
    int lo = 0, hi = 0;
    slider.GetRange(lo, hi);
    EXPECT_EQ(10, lo);
    EXPECT_EQ(50, hi);
    slider.SetPos(70);
    // Position 70 lies beyond the range of 10 to 50, so the slider stops at 50.
    EXPECT_EQ(50, slider.GetPos());
    slider.SetPageSize(7);
    EXPECT_EQ(7, slider.GetPageSize());

    CHeaderCtrl header;
    ASSERT_TRUE(header.Create(kChild | HDS_HORZ, CRect(0, 60, 300, 80), &parent, 142));
    for (int i = 0; i < 3; i++)
    {
        HDITEM hdi = {};
        hdi.mask = HDI_TEXT | HDI_WIDTH;
        hdi.cxy = 50 + i * 10;
        // The structure also serves for reading, so its text pointer is not const. Inserting an
        // item does not write through it.
        hdi.pszText = const_cast<LPSTR>("col");
        EXPECT_EQ(i, header.InsertItem(i, &hdi));
    }
    // Entries run from left to right and hold item indexes, so item 2 comes first, then 0, then 1.
    int order[3] = {2, 0, 1};
    EXPECT_TRUE(header.SetOrderArray(3, order));
    int got[3] = {};
    EXPECT_TRUE(header.GetOrderArray(got)); // all items by default
    EXPECT_EQ(2, got[0]);
    EXPECT_EQ(1, got[2]);
    EXPECT_EQ(2, header.OrderToIndex(0));
    HDITEM hdi = {};
    hdi.mask = HDI_WIDTH;
    EXPECT_TRUE(header.GetItem(1, &hdi));
    // Items are addressed by index and not by position on screen, so reordering does not matter:
    // item 1 keeps its width of 50 + 10.
    EXPECT_EQ(60, hdi.cxy);
    EXPECT_TRUE(header.DeleteItem(0));
    EXPECT_EQ(2, header.GetItemCount());

    CIPAddressCtrl address;
    ASSERT_TRUE(address.Create(kChild, CRect(0, 90, 150, 110), &parent, 143));
    EXPECT_TRUE(address.IsBlank());
    address.SetAddress(127, 0, 0, 1);
    BYTE b0 = 0, b1 = 9, b2 = 9, b3 = 0;
    // The result is the number of fields that are filled in, which is four here.
    EXPECT_EQ(4, address.GetAddress(b0, b1, b2, b3));
    EXPECT_EQ(127, b0);
    EXPECT_EQ(1, b3);
    DWORD dw = 0;
    address.GetAddress(dw);
    EXPECT_EQ(MAKEIPADDRESS(127, 0, 0, 1), dw);
    address.ClearAddress();
    // Cleared means that the fields are empty, which differs from the address 0.0.0.0.
    EXPECT_TRUE(address.IsBlank());

    CStatusBarCtrl status;
    // An empty rectangle is enough because a status bar works out its own size and place from its
    // parent.
    ASSERT_TRUE(status.Create(kChild | CCS_BOTTOM, CRect(0, 0, 0, 0), &parent, 144));
    // The values are right edges, not widths: the first part ends at 100 and -1 stretches the
    // second to the bar's end.
    int widths[2] = {100, -1};
    EXPECT_TRUE(status.SetParts(2, widths));
    // A zero count with a null array asks just for the number of parts.
    EXPECT_EQ(2, status.GetParts(0, nullptr));
    EXPECT_TRUE(status.SetText("Conectado", 1, 0));
    int type = -1;
    EXPECT_STREQ("Conectado", status.GetText(1, &type));
    EXPECT_EQ(0, type);
    EXPECT_EQ(9, status.GetTextLength(1));
}

} // namespace
