// The themed combo box: item records kept in step with the list, disabled
// items skipped by keyboard and mouse (closed and dropped), item cells
// painted through the combo, the confirmed-selection check, the disabled
// drop-down's read-only edit, the drop-down list's roll-out print, and the
// look painted without animation.
#include <gtest/gtest.h>

#include "combo_box_test_support.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <vector>

using namespace combo_test;

namespace {

class ComboBoxTest : public ComboFixture
{};

TEST_F(ComboBoxTest, ItemRecordsFollowTheListAndResetNotifiesOnlyWhenAsked)
{
    Create(CBS_DROPDOWNLIST, {"Alfa", "Bravo", "Charlie"});
    ASSERT_EQ(3, m_combo->LbItemGetCount());
    m_combo->InsertString(1, "Novo");
    ASSERT_EQ(4, m_combo->LbItemGetCount());
    EXPECT_EQ(CString("Novo"), m_combo->LbItemGet(1)->GetCell(0)->m_sItemText);
    EXPECT_EQ(CString("Bravo"), m_combo->LbItemGet(2)->GetCell(0)->m_sItemText);
    m_combo->DeleteString(0);
    ASSERT_EQ(3, m_combo->LbItemGetCount());
    EXPECT_EQ(CString("Novo"), m_combo->LbItemGet(0)->GetCell(0)->m_sItemText);
    // A failing delete leaves the records alone.
    EXPECT_EQ(CB_ERR, m_combo->DeleteString(10));
    EXPECT_EQ(3, m_combo->LbItemGetCount());

    m_host->m_codes.clear();
    m_combo->ResetContent();
    EXPECT_EQ(0, m_combo->LbItemGetCount());
    EXPECT_TRUE(m_host->m_codes.empty());

    Fill({"Alfa", "Bravo"});
    m_combo->ModifyComboFlags(0, CExtComboBoxBase::CBF_NOTIFY_PARENT);
    m_host->m_codes.clear();
    m_combo->SetCurSel(1);
    EXPECT_EQ((std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}), m_host->m_codes);
    m_host->m_codes.clear();
    m_combo->SetCurSel(1); // unchanged: nothing
    EXPECT_TRUE(m_host->m_codes.empty());
    m_combo->ResetContent();
    EXPECT_EQ(std::vector<UINT>{CBN_SELCHANGE}, m_host->m_codes);
}

TEST_F(ComboBoxTest, ClosedListKeysSkipDisabledItems)
{
    struct Case
    {
        const char* enabled; // one character per item: 1 enabled, 0 disabled
        int nStart;
        UINT nKey;
        int nExpected;
    };
    const Case cases[] = {
        {"001", -1, VK_HOME, -1}, // Home never looks at the last item
        {"001", -1, VK_END, 2},    {"001", -1, VK_PRIOR, -1}, {"001", 2, VK_UP, 2},     {"10101", 0, VK_DOWN, 2},
        {"10101", 2, VK_RIGHT, 4}, {"10101", 4, VK_DOWN, 4},  {"10101", 4, VK_UP, 2},   {"10101", 2, VK_LEFT, 0},
        {"01100", -1, VK_DOWN, 1}, {"01100", -1, VK_UP, 2},   {"01100", 4, VK_HOME, 1}, {"01100", 0, VK_NEXT, 2},
    };
    Create(CBS_DROPDOWNLIST, {});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.enabled << " from " << c.nStart << " key " << c.nKey);
        m_combo->ResetContent();
        for (size_t i = 0; c.enabled[i] != '\0'; ++i)
        {
            m_combo->AddString(CString("Item ") + static_cast<char>('A' + i));
            m_combo->LbItemEnable(static_cast<int>(i), c.enabled[i] == '1');
        }
        m_combo->SetCurSel(c.nStart);
        m_host->m_codes.clear();
        m_combo->SendMessage(WM_KEYDOWN, c.nKey, 0);
        EXPECT_EQ(c.nExpected, m_combo->GetCurSel());
        if (c.nExpected != c.nStart)
            EXPECT_EQ((std::vector<UINT>{CBN_SELENDOK, CBN_SELCHANGE}), m_host->m_codes);
        else
            EXPECT_TRUE(m_host->m_codes.empty());
    }
}

TEST_F(ComboBoxTest, ConfirmedSelectionOfADisabledItemPutsTheSavedTextBack)
{
    Create(CBS_DROPDOWN, {"Alpine", "Alpha"});
    m_combo->LbItemEnable(1, false);
    m_combo->SetWindowText("Alpine");
    // The parent is told of the confirmed selection; the list then leaves a
    // disabled item's text in the edit before the posted check runs.
    m_host->SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, CBN_SELENDOK), reinterpret_cast<LPARAM>(Combo()));
    m_combo->SetWindowText("Alpha");
    m_host->m_codes.clear();
    test_support::PumpPending();
    CString sText;
    m_combo->GetWindowText(sText);
    EXPECT_EQ(CString("Alpine"), sText);
    EXPECT_EQ(std::vector<UINT>{CBN_SELCHANGE}, m_host->m_codes);

    // An enabled item's text stays.
    m_host->SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, CBN_SELENDOK), reinterpret_cast<LPARAM>(Combo()));
    m_host->m_codes.clear();
    test_support::PumpPending();
    m_combo->GetWindowText(sText);
    EXPECT_EQ(CString("Alpine"), sText);
    EXPECT_TRUE(m_host->m_codes.empty());
}

TEST_F(ComboBoxTest, DisabledDropDownKeepsItsTextSelectableAndReadOnly)
{
    Create(CBS_DROPDOWN, {"Alfa"});
    // The edit is hooked as soon as the combo exists, and takes its colours.
    auto* pEdit = dynamic_cast<CExtComboEditCtrlHook*>(CWnd::FromHandlePermanent(Edit()));
    ASSERT_NE(nullptr, pEdit);
    EXPECT_EQ(pEdit, m_combo->GetEditHook());
    m_combo->SetBkColor(RGB(10, 20, 30));
    EXPECT_EQ(RGB(10, 20, 30), pEdit->GetBkColor());
    HDC hDC = ::GetDC(Edit());
    const auto hBrush = reinterpret_cast<HBRUSH>(
        ::SendMessage(Combo(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hDC), reinterpret_cast<LPARAM>(Edit())));
    EXPECT_NE(nullptr, hBrush);
    EXPECT_EQ(RGB(10, 20, 30), ::GetBkColor(hDC));
    ::ReleaseDC(Edit(), hDC);
    m_combo->SetBkColor(COLORREF(-1));
    m_combo->EnableWindow(FALSE);
    EXPECT_TRUE(pEdit->IsWindowEnabled());
    EXPECT_NE(0u, pEdit->GetStyle() & ES_READONLY);
    m_combo->EnableWindow(TRUE);
    EXPECT_EQ(0u, pEdit->GetStyle() & ES_READONLY);
    // A drop-down list has no edit to hook.
    Create(CBS_DROPDOWNLIST, {"Alfa"});
    EXPECT_EQ(nullptr, m_combo->GetEditHook());
}

TEST_F(ComboBoxTest, ColumnWidthsAndDescendingDataOrder)
{
    Create(CBS_DROPDOWNLIST, {});
    struct
    {
        int nSet; // -100: not set
        int nExpected;
    } const widths[] = {{-100, 25}, {-3, 25}, {0, 0}, {1, 25}, {10, 25}, {24, 25}, {25, 25}, {70, 70}};
    for (size_t i = 0; i < sizeof widths / sizeof widths[0]; ++i)
    {
        if (widths[i].nSet != -100)
            m_combo->SetColumnWidth(static_cast<int>(i), widths[i].nSet);
        EXPECT_EQ(widths[i].nExpected, m_combo->GetColumnWidth(static_cast<int>(i))) << "column " << i;
    }

    // A sorted owner-drawn combo without strings orders its data strings
    // descending.
    static const char* const kData[] = {"banana", "cereja", "abacate"};
    CreateRaw(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_SORT);
    for (const char* s : kData)
        m_combo->AddString(s);
    ASSERT_EQ(3, m_combo->GetCount());
    EXPECT_STREQ("cereja", reinterpret_cast<const char*>(m_combo->GetItemData(0)));
    EXPECT_STREQ("banana", reinterpret_cast<const char*>(m_combo->GetItemData(1)));
    EXPECT_STREQ("abacate", reinterpret_cast<const char*>(m_combo->GetItemData(2)));
    // No text records for data that is not text.
    EXPECT_TRUE(m_combo->LbItemGet(0)->GetCell(0)->m_sItemText.IsEmpty());
}

// Item cells painted by DrawItem into a bitmap: cell backgrounds in their
// columns (a zero-width column hidden), the highlight only for an enabled
// selected item.
TEST_F(ComboBoxTest, ItemCellsPaintInTheirColumnsAndDisabledItemsAreNotHighlighted)
{
    CreateRaw(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    m_combo->AddString("");
    m_combo->AddString("");
    for (int i = 0; i < 2; ++i)
    {
        CExtComboBoxBase::LB_ITEM* pItem = m_combo->LbItemGet(i);
        ASSERT_NE(nullptr, pItem);
        pItem->GetCell(0)->m_clrBack = RGB(200, 0, 0);
        pItem->AddCell("");
        pItem->GetCell(1)->m_clrBack = RGB(0, 200, 0);
        pItem->AddCell("");
        pItem->GetCell(2)->m_clrBack = RGB(0, 0, 200);
    }
    m_combo->LbItemEnable(1, false);
    m_combo->SetColumnWidth(0, 40);
    m_combo->SetColumnWidth(1, 30);

    const COLORREF clrHighlight = g_PaintManager->GetColor(COLOR_HIGHLIGHT, m_combo.get());
    const COLORREF clrWindow = g_PaintManager->GetColor(COLOR_WINDOW, m_combo.get());
    auto paint = [&](int nItem, UINT nState, test_support::PixelCapture& pic) {
        HDC hScreen = ::GetDC(nullptr);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 160, 20);
        ::ReleaseDC(nullptr, hScreen);
        HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
        DRAWITEMSTRUCT dis = {};
        dis.CtlType = ODT_COMBOBOX;
        dis.itemID = static_cast<UINT>(nItem);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState = nState;
        dis.hDC = hDC;
        dis.rcItem = {0, 0, 160, 20};
        m_combo->DrawItem(&dis);
        pic.CaptureDC(hDC, {0, 0, 160, 20});
        ::SelectObject(hDC, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hDC);
    };
    // Item margins 2: columns at 2..42, 42..72, 72..158.
    test_support::PixelCapture pic;
    paint(0, 0, pic);
    EXPECT_TRUE(pic.IsUniform({3, 2, 41, 18}, RGB(200, 0, 0)));
    EXPECT_TRUE(pic.IsUniform({43, 2, 71, 18}, RGB(0, 200, 0)));
    EXPECT_TRUE(pic.IsUniform({73, 2, 157, 18}, RGB(0, 0, 200)));
    EXPECT_EQ(clrWindow, pic.GetPixel(0, 10));

    // Hiding the second column moves the third next to the first.
    m_combo->SetColumnWidth(1, 0);
    paint(0, 0, pic);
    EXPECT_TRUE(pic.IsUniform({43, 2, 157, 18}, RGB(0, 0, 200)));
    EXPECT_EQ(0, pic.CountColor(RGB(0, 200, 0)));
    m_combo->SetColumnWidth(1, 30);

    // Selected and enabled: the highlight replaces the cell backgrounds.
    paint(0, ODS_SELECTED, pic);
    EXPECT_EQ(0, pic.CountColor(RGB(200, 0, 0)));
    EXPECT_GT(pic.CountColor(clrHighlight), 160 * 20 / 2);
    // Selected but disabled: no highlight, the cells keep their colours.
    paint(1, ODS_SELECTED, pic);
    EXPECT_EQ(0, pic.CountColor(clrHighlight));
    EXPECT_TRUE(pic.IsUniform({3, 2, 41, 18}, RGB(200, 0, 0)));
}

// The drop-down list is hooked when it first asks for its colours; in it,
// the keys and the mouse skip disabled items.
TEST_F(ComboBoxTest, DroppedListSkipsDisabledItemsByKeyboardAndMouse)
{
    Create(CBS_DROPDOWNLIST, {"Zero", "Um", "Dois", "Tres"});
    m_combo->LbItemEnable(1, false);
    m_combo->LbItemEnable(2, false);
    m_combo->SetCurSel(0);
    HWND hWndList = DropDown();
    ASSERT_NE(nullptr, hWndList);
    ASSERT_NE(nullptr, m_combo->GetPopupListBox());
    EXPECT_EQ(hWndList, m_combo->GetPopupListHwnd());

    m_host->m_codes.clear();
    ::SendMessage(hWndList, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(3, m_combo->GetCurSel());
    EXPECT_EQ(3, ::SendMessage(hWndList, LB_GETCURSEL, 0, 0));
    EXPECT_EQ(std::vector<UINT>{CBN_SELCHANGE}, m_host->m_codes);
    ::SendMessage(hWndList, WM_KEYDOWN, VK_UP, 0);
    EXPECT_EQ(0, m_combo->GetCurSel());
    ::SendMessage(hWndList, WM_KEYDOWN, VK_END, 0);
    EXPECT_EQ(3, m_combo->GetCurSel());
    ::SendMessage(hWndList, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(0, m_combo->GetCurSel());

    // A click on a disabled item is not passed on: the list stays dropped
    // with its selection.
    CRect rcItem;
    ::SendMessage(hWndList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem));
    const LPARAM lPoint = MAKELPARAM(rcItem.left + 5, rcItem.top + 2);
    ::SendMessage(hWndList, WM_MOUSEMOVE, 0, lPoint);
    ::SendMessage(hWndList, WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
    ::SendMessage(hWndList, WM_LBUTTONUP, 0, lPoint);
    test_support::PumpPending();
    EXPECT_TRUE(m_combo->GetDroppedState());
    EXPECT_EQ(0, ::SendMessage(hWndList, LB_GETCURSEL, 0, 0));
    m_combo->ShowDropDown(FALSE);
    test_support::PumpPending();
}

// The pointer passing over the dropped list may select items without the
// parent hearing of it (the platform here does): a cancelled list leaves the
// combo on the item the parent last heard of, so what it shows and answers
// is what the parent knows.
TEST_F(ComboBoxTest, CancelledListKeepsTheSelectionTheParentKnows)
{
    Create(CBS_DROPDOWNLIST, {"Total", "Unitário", "Outro"});
    m_combo->SetCurSel(0);
    auto pointAt = [](HWND hWndList, int nItem) {
        CRect rcItem;
        ::SendMessage(hWndList, LB_GETITEMRECT, static_cast<WPARAM>(nItem), reinterpret_cast<LPARAM>(&rcItem));
        ::MapWindowPoints(hWndList, nullptr, reinterpret_cast<POINT*>(&rcItem), 2);
        ::SetCursorPos(rcItem.CenterPoint().x, rcItem.CenterPoint().y);
        INPUT in = {};
        in.type = INPUT_MOUSE;
        in.mi.dwFlags = MOUSEEVENTF_MOVE;
        ::SendInput(1, &in, sizeof in);
        test_support::Settle();
    };
    auto escape = [] {
        INPUT in[2] = {};
        in[0].type = in[1].type = INPUT_KEYBOARD;
        in[0].ki.wVk = in[1].ki.wVk = VK_ESCAPE;
        in[1].ki.dwFlags = KEYEVENTF_KEYUP;
        ::SendInput(2, in, sizeof in[0]);
        test_support::Settle();
    };

    HWND hWndList = DropDown();
    ASSERT_NE(nullptr, hWndList);
    m_host->m_codes.clear();
    pointAt(hWndList, 1);
    escape();
    EXPECT_FALSE(m_combo->GetDroppedState());
    EXPECT_EQ(0, m_combo->GetCurSel());
    EXPECT_EQ(CString("Total"), Text());
    EXPECT_TRUE(m_host->m_codes.empty()) << "the parent heard of no change";

    // A change the parent heard of (a key in the dropped list) stays.
    hWndList = DropDown();
    ::SendMessage(hWndList, WM_KEYDOWN, VK_DOWN, 0);
    EXPECT_EQ(1, m_combo->GetCurSel());
    EXPECT_EQ(std::vector<UINT>{CBN_SELCHANGE}, m_host->m_codes);
    pointAt(hWndList, 2);
    escape();
    EXPECT_EQ(1, m_combo->GetCurSel());
    EXPECT_EQ(CString("Unitário"), Text());
}

// The system's roll-out animation prints the list first: that print is
// turned away, the list parked off-screen and then put back where it was.
TEST_F(ComboBoxTest, RollOutPrintParksTheListAndPutsItBack)
{
    Create(CBS_DROPDOWNLIST, {"Zero", "Um", "Dois"});
    HWND hWndList = DropDown();
    ASSERT_NE(nullptr, hWndList);
    ASSERT_NE(nullptr, m_combo->GetPopupListBox());
    CRect rcBefore;
    ::GetWindowRect(hWndList, &rcBefore);
    ASSERT_FALSE(rcBefore.IsRectEmpty());

    HDC hDC = ::GetDC(hWndList);
    EXPECT_EQ(0, ::SendMessage(hWndList, WM_PRINT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT | PRF_NONCLIENT));
    CRect rcParked;
    ::GetWindowRect(hWndList, &rcParked);
    EXPECT_EQ(-32000, rcParked.left);
    EXPECT_EQ(-32000, rcParked.top);
    EXPECT_TRUE(rcParked.IsRectEmpty());
    test_support::PumpPending();
    CRect rcAfter;
    ::GetWindowRect(hWndList, &rcAfter);
    EXPECT_EQ(rcBefore, rcAfter);

    // Later prints answer 0 and move nothing.
    EXPECT_EQ(0, ::SendMessage(hWndList, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT));
    test_support::PumpPending();
    ::GetWindowRect(hWndList, &rcAfter);
    EXPECT_EQ(rcBefore, rcAfter);
    ::ReleaseDC(hWndList, hDC);
    m_combo->ShowDropDown(FALSE);
    test_support::PumpPending();
}

// The combo does not animate its look whatever the theme says, and the
// hover polling follows the focus.
TEST_F(ComboBoxTest, LookIsShownWithoutAnimationAndHoverFollowsTheFocus)
{
    Create(CBS_DROPDOWN, {"Alfa"});
    for (int nKind = 0; nKind < 4; ++nKind)
    {
        const CExtAnimationParameters* pParams = m_combo->GetAnimationParameters(nKind);
        ASSERT_NE(nullptr, pParams);
        EXPECT_EQ(0, pParams->GetStepCount());
        EXPECT_EQ(0, pParams->GetStepTime());
    }
    // Keep the cursor away from the combo.
    CRect rcHost;
    m_host->GetWindowRect(&rcHost);
    ::SetCursorPos(rcHost.right + 50, rcHost.bottom + 50);
    ::SetForegroundWindow(m_host->GetSafeHwnd());
    m_combo->SetFocus();
    m_combo->OnHoverTimer();
    EXPECT_NE(0, m_combo->GetMouseFlags() & CExtComboBox::MOUSE_HOVER_DRAWN);
    EXPECT_NE(0u, m_combo->GetLastLook() & CExtComboBox::LOOK_FOCUS_INSIDE);
    m_host->SetFocus();
    m_combo->OnHoverTimer();
    EXPECT_EQ(0, m_combo->GetMouseFlags() & CExtComboBox::MOUSE_HOVER_DRAWN);
    EXPECT_EQ(0u, m_combo->GetLastLook() & CExtComboBox::LOOK_FOCUS_INSIDE);

    // Printing answers 1 and paints the whole control.
    test_support::PixelCapture pic;
    CRect rc;
    m_combo->GetClientRect(&rc);
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rc.Width(), rc.Height());
    ::ReleaseDC(nullptr, hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    CRect rcFill(rc);
    ::SetBkColor(hDC, RGB(1, 2, 3));
    ::ExtTextOutA(hDC, 0, 0, ETO_OPAQUE, &rcFill, nullptr, 0, nullptr);
    EXPECT_EQ(1, m_combo->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT | PRF_CHILDREN));
    pic.CaptureDC(hDC, rc);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    EXPECT_EQ(0, pic.CountColor(RGB(1, 2, 3)));
}

// An owner-drawn drop-down list paints its items through the combo: the
// cells' colours show in the list window.
TEST_F(ComboBoxTest, DroppedOwnerDrawnListPaintsItsCellsThroughTheCombo)
{
    CreateRaw(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS);
    m_combo->AddString("");
    m_combo->AddString("");
    m_combo->LbItemGet(0)->GetCell(0)->m_clrBack = RGB(200, 0, 0);
    m_combo->LbItemGet(1)->GetCell(0)->m_clrBack = RGB(0, 0, 200);
    HWND hWndList = DropDown();
    ASSERT_NE(nullptr, hWndList);
    ASSERT_NE(nullptr, m_combo->GetPopupListBox());
    ::RedrawWindow(hWndList, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    test_support::PixelCapture pic;
    ASSERT_TRUE(pic.CaptureWindow(hWndList));
    CRect rcItem0, rcItem1;
    ::SendMessage(hWndList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&rcItem0));
    ::SendMessage(hWndList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&rcItem1));
    EXPECT_GT(pic.CountColor(RGB(200, 0, 0), rcItem0), rcItem0.Width() * rcItem0.Height() / 2);
    EXPECT_GT(pic.CountColor(RGB(0, 0, 200), rcItem1), rcItem1.Width() * rcItem1.Height() / 2);
    m_combo->ShowDropDown(FALSE);
    test_support::PumpPending();
}

// The list of a simple combo is hooked as such: it is not a drop-down, so
// prints are not turned away.
TEST_F(ComboBoxTest, SimpleComboListIsHookedAndPrintsNormally)
{
    Create(CBS_SIMPLE, {"Zero", "Um"});
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::GetComboBoxInfo(Combo(), &info));
    ::RedrawWindow(Combo(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    test_support::PumpPending();
    ASSERT_NE(nullptr, m_combo->GetPopupListBox());
    EXPECT_EQ(info.hwndList, m_combo->GetPopupListHwnd());
    EXPECT_NE(0, m_combo->GetPopupListBox()->GetListFlags() & CExtComboBoxPopupListBox::LIST_SIMPLE);
    CRect rcBefore, rcAfter;
    ::GetWindowRect(info.hwndList, &rcBefore);
    HDC hDC = ::GetDC(info.hwndList);
    ::SendMessage(info.hwndList, WM_PRINT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
    ::ReleaseDC(info.hwndList, hDC);
    test_support::PumpPending();
    ::GetWindowRect(info.hwndList, &rcAfter);
    EXPECT_EQ(rcBefore, rcAfter);
}

} // namespace
