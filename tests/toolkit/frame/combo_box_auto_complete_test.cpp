// The combo's typing aids: auto-completion as the user types (case-sensitive
// and not, disabled items skipped, deleting never re-completing), and the
// filter list (matching with the web prefixes removed, its first size, the
// keys and closing, and its resizing by the mouse).
#include <gtest/gtest.h>

#include "combo_box_test_support.h"

#include <string>
#include <vector>

using namespace combo_test;

namespace {

class ComboAutoCompleteTest : public ComboFixture
{};

TEST_F(ComboAutoCompleteTest, TypingTable)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> items;
        const char* disabled; // the item to disable, or nullptr
        bool bCaseSensitive;
        const char* typed;
        const char* text;
        int nSelStart;
        int nSelEnd;
    };
    const std::vector<Case> cases = {
        // The added part is selected so that typing on overwrites it.
        {"completes", {"ftp://beta", "Bet", "Alfa"}, nullptr, false, "be", "Bet", 2, 3},
        {"typing on", {"Betim", "Alfa"}, nullptr, false, "bet", "Betim", 3, 5},
        {"no match keeps the text", {"Alfa", "Bravo"}, nullptr, false, "xy", "xy", 2, 2},
        {"backspace does not re-complete", {"Bet", "Alfa"}, nullptr, false, "be\b", "Be", 2, 2},
        {"disabled items are skipped", {"Alpha", "Alpine"}, "Alpha", false, "al", "Alpine", 2, 6},
        {"case-sensitive skips other case", {"Bet", "beta"}, nullptr, true, "be", "beta", 2, 4},
        {"case-sensitive without a match", {"Bet", "BETA"}, nullptr, true, "be", "be", 2, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Create(CBS_DROPDOWN, {});
        for (const char* s : c.items)
        {
            const int n = m_combo->AddString(s);
            if (c.disabled != nullptr && std::string(c.disabled) == s)
                m_combo->LbItemEnable(n, false);
        }
        m_combo->ModifyComboFlags(CExtComboBoxBase::CBF_CASE_SENSITIVE,
                                  c.bCaseSensitive ? CExtComboBoxBase::CBF_CASE_SENSITIVE : 0);
        ::SetForegroundWindow(m_host->GetSafeHwnd());
        ::SetFocus(Edit());
        Type(c.typed);
        EXPECT_EQ(CString(c.text), Text());
        EXPECT_EQ(std::make_pair(c.nSelStart, c.nSelEnd), Selection());
    }
}

TEST_F(ComboAutoCompleteTest, DeleteAndClipboardCommandsDoNotComplete)
{
    Create(CBS_DROPDOWN, {"Bet", "Alfa"});
    ::SetForegroundWindow(m_host->GetSafeHwnd());
    ::SetFocus(Edit());
    Type("b");
    EXPECT_EQ(CString("Bet"), Text());
    // Delete removes the completed part and leaves the typed text.
    MSG msg = {Edit(), WM_KEYDOWN, VK_DELETE, 0, 0, {0, 0}};
    CWnd::WalkPreTranslateTree(nullptr, &msg);
    ::SendMessage(Edit(), WM_KEYDOWN, VK_DELETE, 0);
    test_support::PumpPending();
    EXPECT_EQ(CString("B"), Text());
    // A paste is not typing either.
    m_combo->ModifyComboFlags(0, CExtComboBoxBase::CBF_COMPLETE_NEXT);
    ::SendMessage(Edit(), WM_CLEAR, 0, 0);
    EXPECT_EQ(0, m_combo->GetComboFlags() & CExtComboBoxBase::CBF_COMPLETE_NEXT);
    // With auto-completion off nothing completes.
    m_combo->SetAutoComplete(false);
    m_combo->SetWindowText("");
    Type("a");
    EXPECT_EQ(CString("a"), Text());
}

class ComboFilterListTest : public ComboFixture
{
protected:
    void CreateFiltering(std::initializer_list<const char*> items, int nWidth = 200)
    {
        Create(CBS_DROPDOWN, items, nWidth);
        m_combo->SetFilterPopupList(true);
        m_combo->SetAutoComplete(false);
        ::SetForegroundWindow(m_host->GetSafeHwnd());
        ::SetFocus(Edit());
    }
    CExtComboBoxFilterPopupListBox* List() const { return m_combo->GetFilterPopupListBox(); }
    bool ListVisible() const
    {
        return List() != nullptr && List()->GetSafeHwnd() != nullptr && List()->IsWindowVisible();
    }
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        for (int i = 0; List() != nullptr && i < List()->GetCount(); ++i)
        {
            CString s;
            List()->GetText(i, s);
            entries.emplace_back(static_cast<const char*>(s));
        }
        return entries;
    }
};

TEST_F(ComboFilterListTest, MatchesAfterRemovingWebPrefixesAndHidesWhenNothingMatches)
{
    EXPECT_EQ(CString("bet.com"), CExtComboBoxBase::StripWebPrefixes("http://www.bet.com"));
    EXPECT_EQ(CString("beta"), CExtComboBoxBase::StripWebPrefixes("FTP://beta"));
    EXPECT_EQ(CString("x"), CExtComboBoxBase::StripWebPrefixes("file://www.x"));
    EXPECT_EQ(CString("http:/x"), CExtComboBoxBase::StripWebPrefixes("http:/x"));

    CreateFiltering({"http://www.bet.com", "ftp://beta", "Bet", "alfa", "www.alfabet"});
    Type("bet");
    ASSERT_TRUE(ListVisible());
    EXPECT_EQ((std::vector<std::string>{"http://www.bet.com", "ftp://beta", "Bet"}), Entries());
    // The entries carry the combo's item records.
    EXPECT_EQ(m_combo->LbItemGet(1), List()->GetEntryItem(1));
    // Typing on narrows the list in place.
    Type("a");
    EXPECT_TRUE(ListVisible());
    EXPECT_EQ(std::vector<std::string>{"ftp://beta"}, Entries());
    // Nothing matching hides it; so does an empty text.
    Type("x");
    EXPECT_FALSE(ListVisible());
    Type("\b");
    EXPECT_TRUE(ListVisible());
    m_combo->SetWindowText("");
    m_combo->ShowFilterPopup("");
    EXPECT_FALSE(ListVisible());
}

TEST_F(ComboFilterListTest, FirstSizeFollowsTheComboWidth)
{
    struct
    {
        int nComboWidth;
        int cx;
        int cy;
    } const cases[] = {{300, 300, 200}, {90, 150, 100}, {150, 150, 100}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.nComboWidth);
        CreateFiltering({"Bet"}, c.nComboWidth);
        m_combo->ShowFilterPopup("b");
        ASSERT_TRUE(ListVisible());
        CRect rcList, rcCombo;
        List()->GetWindowRect(&rcList);
        m_combo->GetWindowRect(&rcCombo);
        EXPECT_EQ(c.cx, rcList.Width());
        EXPECT_EQ(c.cy, rcList.Height());
        EXPECT_EQ(rcCombo.left, rcList.left);
        EXPECT_EQ(rcCombo.bottom, rcList.top);
        // The list never takes the focus.
        EXPECT_EQ(Edit(), ::GetFocus());
    }
}

TEST_F(ComboFilterListTest, KeysMoveOverEnabledEntriesAndEnterAccepts)
{
    CreateFiltering({"Bet", "Beta", "Betim", "Alfa"});
    m_combo->LbItemEnable(1, false);
    Type("be");
    ASSERT_TRUE(ListVisible());
    ASSERT_EQ(3, List()->GetCount());
    // Down from nothing: the first entry; then over the disabled one.
    auto key = [&](UINT vk) {
        MSG msg = {Edit(), WM_KEYDOWN, vk, 0, 0, {0, 0}};
        return CWnd::WalkPreTranslateTree(nullptr, &msg) != FALSE;
    };
    EXPECT_TRUE(key(VK_DOWN));
    EXPECT_EQ(0, List()->GetCurSel());
    EXPECT_EQ(0, m_combo->GetCurSel());
    EXPECT_TRUE(key(VK_DOWN));
    EXPECT_EQ(2, List()->GetCurSel());
    EXPECT_EQ(2, m_combo->GetCurSel()); // follows in the combo
    EXPECT_TRUE(key(VK_UP));
    EXPECT_EQ(0, List()->GetCurSel());
    EXPECT_TRUE(key(VK_NEXT));
    EXPECT_EQ(2, List()->GetCurSel());

    m_host->m_codes.clear();
    EXPECT_TRUE(key(VK_RETURN));
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(2, m_combo->GetCurSel());
    EXPECT_EQ(CString("Betim"), Text());
    EXPECT_EQ(std::vector<UINT>{CBN_SELENDOK}, m_host->m_codes);

    // Escape hides without choosing.
    m_combo->SetWindowText("");
    Type("bet");
    ASSERT_TRUE(ListVisible());
    const CString sTyped = Text();
    EXPECT_TRUE(key(VK_ESCAPE));
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(sTyped, Text());
}

// The messages that close the list come through the window-procedure hook,
// which the combo holds only while the list shows.
TEST_F(ComboFilterListTest, ClosesWhenTheComboLosesTheFocusOrDropsItsList)
{
    CreateFiltering({"Bet", "Beta"});
    EXPECT_EQ(0u, m_combo->GetHookSpyFlags() & CExtHookSpy::HSF_CALL_WND_PROC) << "no list, no hook";
    Type("b");
    ASSERT_TRUE(ListVisible());
    EXPECT_NE(0u, m_combo->GetHookSpyFlags() & CExtHookSpy::HSF_CALL_WND_PROC);
    m_host->SetFocus();
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(0u, m_combo->GetHookSpyFlags() & CExtHookSpy::HSF_CALL_WND_PROC) << "given back with the list";
    ::SetFocus(Edit());
    m_combo->ShowFilterPopup("b");
    ASSERT_TRUE(ListVisible());
    m_host->SendMessage(WM_COMMAND, MAKEWPARAM(kComboId, CBN_DROPDOWN), reinterpret_cast<LPARAM>(Combo()));
    EXPECT_FALSE(ListVisible());
    // Moving the dialog closes it; a change of Z order alone does not.
    m_combo->ShowFilterPopup("b");
    ASSERT_TRUE(ListVisible());
    m_host->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOZORDER);
    EXPECT_TRUE(ListVisible());
    CRect rcHost;
    m_host->GetWindowRect(&rcHost);
    m_host->SetWindowPos(nullptr, rcHost.left + 10, rcHost.top, rcHost.Width() + 10, rcHost.Height(),
                         SWP_NOACTIVATE | SWP_NOZORDER);
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(0u, m_combo->GetHookSpyFlags() & CExtHookSpy::HSF_CALL_WND_PROC);
    EXPECT_NE(0u, m_combo->GetHookSpyFlags() & CExtHookSpy::HSF_KEYBOARD);
}

// The size grip: hit test of the corner and the edges, resizing by the mouse
// within the minimum, the size remembered for the next showing, and a click
// on an entry accepting it.
TEST_F(ComboFilterListTest, ResizesByTheMouseAndRemembersItsSize)
{
    CreateFiltering({"Bet", "Beta", "Betim"});
    Type("b");
    ASSERT_TRUE(ListVisible());
    HWND hWndList = List()->GetSafeHwnd();
    CRect rcWnd;
    ::GetWindowRect(hWndList, &rcWnd);
    const CSize size0 = rcWnd.Size();
    struct
    {
        CPoint pt; // window coordinates
        UINT nHit;
    } const hits[] = {
        {CPoint(size0.cx - 2, size0.cy - 2), HTBOTTOMRIGHT},
        {CPoint(10, size0.cy - 1), HTBOTTOM},
        {CPoint(size0.cx - 1, 10), HTRIGHT},
        {CPoint(10, 10), HTNOWHERE},
    };
    for (const auto& h : hits)
        EXPECT_EQ(h.nHit, List()->HitTestGrip(h.pt)) << h.pt.x << "," << h.pt.y;
    // The grip parts answer as client area so the list's handlers see them.
    EXPECT_EQ(HTCLIENT, ::SendMessage(hWndList, WM_NCHITTEST, 0, MAKELPARAM(rcWnd.right - 2, rcWnd.bottom - 2)));

    auto clientPoint = [&](int xWindow, int yWindow) {
        CRect rc;
        ::GetWindowRect(hWndList, &rc);
        CPoint pt(rc.left + xWindow, rc.top + yWindow);
        ::ScreenToClient(hWndList, &pt);
        return MAKELPARAM(pt.x, pt.y);
    };
    const LPARAM lCorner = clientPoint(size0.cx - 2, size0.cy - 2);
    const CPoint ptCorner(static_cast<short>(LOWORD(lCorner)), static_cast<short>(HIWORD(lCorner)));
    ::SendMessage(hWndList, WM_LBUTTONDOWN, MK_LBUTTON, lCorner);
    EXPECT_EQ(CExtComboBoxFilterPopupListBox::RESIZE_WIDTH | CExtComboBoxFilterPopupListBox::RESIZE_HEIGHT,
              List()->GetResizeFlags());
    EXPECT_EQ(hWndList, ::GetCapture());
    ::SendMessage(hWndList, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptCorner.x + 30, ptCorner.y + 20));
    ::GetWindowRect(hWndList, &rcWnd);
    EXPECT_EQ(size0.cx + 30, rcWnd.Width());
    EXPECT_EQ(size0.cy + 20, rcWnd.Height());
    // Not below the minimum (40 x 20): the width stops, the height follows.
    ::SendMessage(hWndList, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(ptCorner.x - 500, ptCorner.y));
    ::GetWindowRect(hWndList, &rcWnd);
    EXPECT_EQ(size0.cx + 30, rcWnd.Width());
    EXPECT_EQ(size0.cy, rcWnd.Height());
    ::SendMessage(hWndList, WM_LBUTTONUP, 0, MAKELPARAM(ptCorner.x - 500, ptCorner.y));
    EXPECT_EQ(0, List()->GetResizeFlags());
    EXPECT_NE(hWndList, ::GetCapture());
    const CSize sizeUser = rcWnd.Size();

    // Hidden and shown again: the user's size.
    m_combo->HideFilterPopupList();
    EXPECT_EQ(sizeUser, m_combo->GetFilterListRememberedSize());
    m_combo->ShowFilterPopup("be");
    ASSERT_TRUE(ListVisible());
    ::GetWindowRect(hWndList, &rcWnd);
    EXPECT_EQ(sizeUser, rcWnd.Size());

    // A click on an entry accepts it.
    CRect rcItem;
    List()->GetItemRect(1, &rcItem);
    const LPARAM lItem = MAKELPARAM(rcItem.left + 5, rcItem.top + 2);
    m_host->m_codes.clear();
    ::SendMessage(hWndList, WM_LBUTTONDOWN, MK_LBUTTON, lItem);
    EXPECT_TRUE(ListVisible());
    ::SendMessage(hWndList, WM_LBUTTONUP, 0, lItem);
    EXPECT_FALSE(ListVisible());
    EXPECT_EQ(1, m_combo->GetCurSel());
    EXPECT_EQ(std::vector<UINT>{CBN_SELENDOK}, m_host->m_codes);
}

} // namespace
