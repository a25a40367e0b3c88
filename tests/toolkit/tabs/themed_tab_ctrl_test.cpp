// The themed common tab control: its snapshots (gap splitting, separators,
// margins), hit testing on the grown rectangles, the painting order as a
// recording theme sees it, the click selection with its notifications under
// real input, a parent that destroys the control while it is asked, and the
// themed up-down child.
#include "tabs_test_support.h"

#include "tests/support/real_input.h"
#include "toolkit/tabs/themed_tab_ctrl.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <commctrl.h>

#include <map>
#include <string>
#include <vector>

namespace {

// Puts a themed tab control in a real window and compares what it reports, paints and notifies
// with tables of expected values. The fixture replaces the window's procedure with one that logs
// the tab notifications, and Create leaves a new control in m_pTab. A test that makes several
// controls must destroy, delete and null each before the next. Painting goes through
// WM_PRINTCLIENT into a bitmap while the recording theme fills g_themedTabPaints; clicks are real
// input and show up in g_themedTabParent. Both logs are globals that outlast a test: SetUp resets
// the parent's, and the painting test clears the other.
constexpr UINT kTabCtrlId = 77;

// What the recording theme saw: "tab 1", "tab 0*" (selected), "button 2*"
// (pushed), "button 1 flat", "client".
std::vector<std::string> g_themedTabPaints;

// Draws nothing and only logs the calls. It is installed by its runtime class, so the test holds
// no pointer to the instance and reads the log from a global.
class CTabRecordingTheme : public CExtPaintManager
{
    DECLARE_DYNCREATE(CTabRecordingTheme)
public:
    void PaintTabItem(CDC& dc, const RECT& rcTabItemsArea, bool bTopLeft, bool bHorz, bool bSelected,
                      bool bCenteredText, bool bGroupedMode, bool bInGroupActive, bool bInvertedVerticalMode,
                      const RECT& rcEntireItem, int cxItem, int cyItem, HFONT hFont, LPCTSTR lpszText,
                      CExtCmdIcon* pIcon, CObject* pOwner, int nItemIndex, COLORREF clrText, COLORREF clrBk,
                      COLORREF clrLight, COLORREF clrDark, COLORREF clrSeparator, bool bComposited) override
    {
        g_themedTabPaints.push_back("tab " + std::to_string(nItemIndex) + (bSelected ? "*" : ""));
    }
    void PaintPushButtonPart(CDC& dc, PushButtonPaintData& data) override
    {
        // Buttons are logged by their text, not by index. The star comes before the flat mark, so
        // a pushed flat button with the text 0 gives "button 0* flat".
        g_themedTabPaints.push_back(std::string("button ") + data.m_sText + (data.m_bPushed ? "*" : "") +
                                    (data.m_bFlat ? " flat" : ""));
    }
    void PaintTabClientArea(CDC&, const RECT&, const RECT&, const RECT&, DWORD, bool, CObject*, LPARAM) override
    {
        g_themedTabPaints.push_back("client");
    }
};
IMPLEMENT_DYNCREATE(CTabRecordingTheme, CExtPaintManager)

// A control whose item rectangles can be given by the test.
class CTestThemedTabCtrl : public CExtThemedTabCtrl
{
public:
    // Keyed by item index; an item that is not listed keeps the rectangle the common control gives
    // it.
    std::map<int, CRect> m_forcedRects;

protected:
    // Answers TCM_GETITEMRECT before the base class sees it, so the control's own snapshots are
    // built from the forced rectangles too.
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == TCM_GETITEMRECT)
        {
            const auto it = m_forcedRects.find(static_cast<int>(wParam));
            if (it != m_forcedRects.end())
            {
                *reinterpret_cast<RECT*>(lParam) = it->second;
                return TRUE;
            }
        }
        return CExtThemedTabCtrl::WindowProc(message, wParam, lParam);
    }
};

// The parent's side of the notifications.
struct ParentLog
{
    std::vector<std::string> codes;
    // Returned as TRUE from TCN_SELCHANGING, which tells the control to keep its selection.
    bool bRefuse = false;
    bool bDestroy = false;
    // The window's procedure before the test's own; other messages are passed to it, and TearDown
    // puts it back.
    WNDPROC pfnOld = nullptr;
};
ParentLog g_themedTabParent;

LRESULT CALLBACK ThemedTabParentProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY)
    {
        const NMHDR* pHdr = reinterpret_cast<const NMHDR*>(lParam);
        if (pHdr->code == TCN_SELCHANGING)
        {
            g_themedTabParent.codes.push_back("selchanging");
            // The window goes away while the control is still waiting for the answer to its
            // notification. After this only the global log is read.
            if (g_themedTabParent.bDestroy)
                ::DestroyWindow(pHdr->hwndFrom);
            return g_themedTabParent.bRefuse ? TRUE : FALSE;
        }
        if (pHdr->code == TCN_SELCHANGE)
        {
            g_themedTabParent.codes.push_back("selchange");
            return 0;
        }
    }
    // The value from SetWindowLongPtrA may be a handle rather than a plain function address, so it
    // has to be called through CallWindowProcA.
    return ::CallWindowProcA(g_themedTabParent.pfnOld, hWnd, message, wParam, lParam);
}

class ThemedTabCtrlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pWindow = new test_support::TestWindow(420, 200);
        m_pParent = CWnd::FromHandle(m_pWindow->hwnd());
        // The log is replaced before pfnOld is stored; the other way round the saved procedure
        // would be lost.
        g_themedTabParent = ParentLog();
        g_themedTabParent.pfnOld = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtrA(m_pWindow->hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ThemedTabParentProc)));
        ::SetForegroundWindow(m_pWindow->hwnd());
    }
    // Takes things down in the reverse order of their making: the control, the window procedure,
    // then the window. A test that has already freed its control sets m_pTab to null, which skips
    // the first steps.
    void TearDown() override
    {
        if (m_pTab != nullptr && m_pTab->GetSafeHwnd() != nullptr)
            m_pTab->DestroyWindow();
        if (m_pTab != nullptr && !m_pTab->m_bAutoDelete)
            delete m_pTab;
        ::SetWindowLongPtrA(m_pWindow->hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_themedTabParent.pfnOld));
        delete m_pWindow;
        // The installed theme is global, and some tests replace it with the recording or the
        // Office one, so the base theme is put back.
        g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager));
        test_support::PumpPending();
    }
    CTestThemedTabCtrl& Create(DWORD dwStyle, std::initializer_list<const char*> texts, int cx = 400)
    {
        m_pTab = new CTestThemedTabCtrl;
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(
            m_pTab->Create(WS_CHILD | WS_VISIBLE | dwStyle, CRect(10, 10, 10 + cx, 150), m_pParent, kTabCtrlId));
        int i = 0;
        for (const char* p : texts)
            m_pTab->InsertItem(i++, p);
        return *m_pTab;
    }
    // Needs a live window, so a test that loses the control during a click must take the point
    // beforehand.
    CPoint ScreenPointOfItem(int nIndex)
    {
        CRect rc;
        m_pTab->GetItemRect(nIndex, &rc);
        m_pTab->ClientToScreen(&rc);
        return rc.CenterPoint();
    }
    void ClickAt(CPoint pt)
    {
        tabs_test::MouseMoveTo(pt);
        tabs_test::MouseButton(MOUSEEVENTF_LEFTDOWN);
        tabs_test::MouseButton(MOUSEEVENTF_LEFTUP);
        // The clicks arrive through the message queue, so the notifications are checked only after
        // it has settled.
        tabs_test::Settle();
    }
    // The themed painting into a memory DC (WM_PRINTCLIENT).
    void PrintClient()
    {
        CRect rc;
        m_pTab->GetClientRect(&rc);
        CDC dcScreen;
        // The DC comes from GetDC and must go back through ReleaseDC. It is detached at the end
        // because the CDC destructor would otherwise delete it.
        dcScreen.Attach(::GetDC(nullptr));
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bmp;
        // Made compatible with the screen: a new memory DC holds a monochrome bitmap, and one
        // compatible with it would have no colours.
        bmp.CreateCompatibleBitmap(&dcScreen, rc.Width(), rc.Height());
        CBitmap* pOld = dc.SelectObject(&bmp);
        m_pTab->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
        dc.SelectObject(pOld);
        ::ReleaseDC(nullptr, dcScreen.Detach());
    }

    test_support::TestWindow* m_pWindow = nullptr;
    CWnd* m_pParent = nullptr;
    CTestThemedTabCtrl* m_pTab = nullptr;
};

// The items are 10 to 100 and 104 to 150 wide. The gap of 4 is split at 102, so the first paints
// up to 102 and the second from there. Tabs also grow by 2 above and 3 below, so 0 to 20 becomes
// -2 to 23. With flat separators the gap is not split but becomes the separator, 100 to 104. In
// the last row the second item starts at 20, on another line, so neither side takes the gap.
TEST_F(ThemedTabCtrlTest, SnapshotsSplitGapsMakeSeparatorsAndGrowByTheMargins)
{
    struct Row
    {
        const char* name;
        DWORD dwStyle, dwExStyle;
        CRect rcSecond;
        CRect paintFirst, paintSecond, separator;
    };
    const Row rows[] = {
        {"tabs: the gap splits, the margins grow", 0, 0, CRect(104, 0, 150, 20), CRect(10, -2, 102, 23),
         CRect(102, -2, 150, 23), CRect()},
        {"buttons: no margins", TCS_BUTTONS, 0, CRect(104, 0, 150, 20), CRect(10, 0, 102, 20), CRect(102, 0, 150, 20),
         CRect()},
        {"flat separators stand in the gap", TCS_BUTTONS | TCS_FLATBUTTONS, TCS_EX_FLATSEPARATORS,
         CRect(104, 0, 150, 20), CRect(10, 0, 100, 20), CRect(104, 0, 150, 20), CRect(100, 0, 104, 20)},
        {"another row keeps its gap", 0, 0, CRect(104, 20, 150, 40), CRect(10, -2, 100, 23), CRect(104, 18, 150, 43),
         CRect()},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        CTestThemedTabCtrl& tab = Create(r.dwStyle, {"Um", "Dois"});
        // A mask of 0 makes the control take all the bits of the style as given.
        tab.SendMessage(TCM_SETEXTENDEDSTYLE, 0, r.dwExStyle);
        tab.SetCurSel(1);
        tab.m_forcedRects = {{0, CRect(10, 0, 100, 20)}, {1, r.rcSecond}};
        std::vector<CExtThemedTabItem> items;
        ASSERT_EQ(2, tab.GetItems(items, true));
        EXPECT_EQ(r.paintFirst, items[0].m_rcPaint);
        EXPECT_EQ(r.paintSecond, items[1].m_rcPaint);
        EXPECT_EQ(r.separator, items[1].m_rcSeparator);
        EXPECT_EQ(CRect(10, 0, 100, 20), items[0].m_rcItem);
        EXPECT_EQ("Dois", items[1].m_sText);
        EXPECT_TRUE(items[1].IsSelected());
        EXPECT_FALSE(items[0].IsSelected());
        ASSERT_EQ(2, tab.GetItems(items, false));
        // Without adjustment the paint rectangle is the item's own, with neither margins nor a
        // share of the gap.
        EXPECT_EQ(items[1].m_rcItem, items[1].m_rcPaint) << "no adjustment";
        tab.DestroyWindow();
        delete m_pTab;
        m_pTab = nullptr;
    }
}

TEST_F(ThemedTabCtrlTest, HitTestsUseTheGrownRectanglesAndAControlWithoutTabsHitsNothing)
{
    CTestThemedTabCtrl& tab = Create(0, {"Um", "Dois"});
    CRect rc0;
    tab.GetItemRect(0, &rc0);
    struct Row
    {
        CPoint pt;
        int expected;
    };
    // The lower edge is exclusive: with a margin of 3, bottom + 2 still hits and bottom + 3 does
    // not. The points come from the real rectangles, as nothing is forced here.
    const Row rows[] = {
        {rc0.CenterPoint(), 0},
        {CPoint(rc0.CenterPoint().x, rc0.bottom + 2), 0}, // in the bottom margin of 3
        {CPoint(rc0.CenterPoint().x, rc0.bottom + 3), -1},
        {CPoint(rc0.right + 1, rc0.CenterPoint().y), 1},
        {CPoint(rc0.CenterPoint().x, 120), -1},
    };
    for (const Row& r : rows)
    {
        CExtThemedTabItem item;
        EXPECT_EQ(r.expected, tab.HitTestItem(r.pt.x, r.pt.y, &item)) << r.pt.x << "," << r.pt.y;
        // A miss also shows in the item that is filled in: its index is -1.
        EXPECT_EQ(r.expected, item.m_nIndex);
    }
    tab.DeleteAllItems();
    std::vector<CExtThemedTabItem> items;
    // The result is not the number of tabs: an empty control gives 1, and the vector tells that
    // there are none.
    EXPECT_EQ(1, tab.GetItems(items, true)) << "success without tabs";
    EXPECT_TRUE(items.empty());
    for (const Row& r : rows)
        EXPECT_EQ(-1, tab.HitTestItem(r.pt.x, r.pt.y));
}

TEST_F(ThemedTabCtrlTest, TheSelectedTabIsPaintedLastAndButtonsArePushButtons)
{
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CTabRecordingTheme)));
    struct Row
    {
        DWORD dwStyle;
        int nSel;
        int nTabs;
        std::vector<std::string> paints;
    };
    // The items come in index order except the selected one, which moves to the end: with 1
    // selected of three, the order is 0, 2, 1. The button rows expect no client painting at all.
    const Row rows[] = {
        {0, 1, 3, {"client", "tab 0", "tab 2", "tab 1*"}},
        {0, 0, 3, {"client", "tab 1", "tab 2", "tab 0*"}},
        {0, -1, 0, {"client"}},
        {TCS_BUTTONS, 2, 3, {"button 0", "button 1", "button 2*"}},
        {TCS_BUTTONS | TCS_FLATBUTTONS, 0, 2, {"button 1 flat", "button 0* flat"}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(::testing::Message() << "style " << std::hex << r.dwStyle << " selection " << r.nSel);
        CTestThemedTabCtrl& tab = Create(r.dwStyle, {});
        // The text of each item is its index, so tabs, logged by index, and buttons, logged by
        // text, can be compared in the same way.
        for (int i = 0; i < r.nTabs; ++i)
            tab.InsertItem(i, std::to_string(i).c_str());
        tab.SetCurSel(r.nSel);
        // Cleared just before the print, so that paintings caused by inserting and selecting do
        // not count.
        g_themedTabPaints.clear();
        PrintClient();
        // The print paints the background once more before the items.
        std::vector<std::string> seen(g_themedTabPaints);
        if (!seen.empty() && seen.front() == "client" && r.dwStyle == 0)
            seen.erase(seen.begin());
        EXPECT_EQ(r.paints, seen);
        tab.DestroyWindow();
        delete m_pTab;
        m_pTab = nullptr;
    }
}

TEST_F(ThemedTabCtrlTest, AClickNotifiesSelChangingThenSelChangeAndARefusalKeepsTheSelection)
{
    CTestThemedTabCtrl& tab = Create(0, {"Um", "Dois", "Tres"});
    // Holds the focus during the clicks, so that a tab taking it would be noticed. It is a child
    // of the test window and goes away with it.
    const HWND hOther = ::CreateWindowExA(0, "EDIT", "", WS_CHILD | WS_VISIBLE, 10, 160, 60, 20, m_pWindow->hwnd(),
                                          nullptr, nullptr, nullptr);
    ::SetFocus(hOther);
    struct Row
    {
        const char* name;
        int nClick;
        bool bRefuse;
        std::vector<std::string> codes;
        int selection;
    };
    // The rows run on one control and build on each other: the selection goes to 1, stays there
    // through the second click and the refusal, and ends at 0.
    const Row rows[] = {
        {"another tab", 1, false, {"selchanging", "selchange"}, 1},
        {"the selected tab sends nothing", 1, false, {}, 1},
        {"a refusal keeps the selection", 2, true, {"selchanging"}, 1},
        // (Another tab than the last click's, which a second click there
        // would make a double click.)
        {"allowed again", 0, false, {"selchanging", "selchange"}, 0},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.name);
        g_themedTabParent.codes.clear();
        g_themedTabParent.bRefuse = r.bRefuse;
        ClickAt(ScreenPointOfItem(r.nClick));
        EXPECT_EQ(r.codes, g_themedTabParent.codes);
        EXPECT_EQ(r.selection, tab.GetCurSel());
        EXPECT_EQ(hOther, ::GetFocus()) << "a click takes no focus";
    }
}

TEST_F(ThemedTabCtrlTest, AParentThatDestroysTheControlDuringSelChangingEndsTheClick)
{
    CTestThemedTabCtrl& tab = Create(0, {"Um", "Dois"});
    // The C++ object is then deleted along with its window, in the middle of handling the click.
    // The handle and the point are therefore taken before it.
    tab.m_bAutoDelete = true;
    const HWND hTab = tab.m_hWnd;
    const CPoint pt = ScreenPointOfItem(1);
    g_themedTabParent.bDestroy = true;
    ClickAt(pt);
    m_pTab = nullptr; // deleted itself with its window
    EXPECT_FALSE(::IsWindow(hTab));
    // No selchange may follow once the control is gone.
    EXPECT_EQ(std::vector<std::string>({"selchanging"}), g_themedTabParent.codes);
}

TEST_F(ThemedTabCtrlTest, OnlyAnUpDownChildPresentAtSubclassingIsThemed)
{
    // Creates the common control without a C++ object, so that its state before subclassing can be
    // chosen. Eight tabs do not fit in a width of 120 and bring up the up-down child; one does.
    const auto makeRaw = [&](int nTabs) {
        const HWND hWnd = ::CreateWindowExA(0, WC_TABCONTROLA, "", WS_CHILD | WS_VISIBLE, 10, 10, 120, 100,
                                            m_pWindow->hwnd(), nullptr, nullptr, nullptr);
        for (int i = 0; i < nTabs; ++i)
        {
            const std::string s = "Separador " + std::to_string(i);
            TCITEMA tci = {};
            tci.mask = TCIF_TEXT;
            // The structure wants a writable pointer, but inserting only reads the text.
            tci.pszText = const_cast<char*>(s.c_str());
            ::SendMessageA(hWnd, TCM_INSERTITEMA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&tci));
        }
        return hWnd;
    };
    // The tabs overflow before subclassing: the up-down child is themed.
    const HWND hBefore = makeRaw(8);
    const HWND hUpDown = ::FindWindowExA(hBefore, nullptr, UPDOWN_CLASSA, nullptr);
    ASSERT_NE(nullptr, hUpDown) << "the common control shows its up-down child";
    m_pTab = new CTestThemedTabCtrl;
    ASSERT_TRUE(m_pTab->SubclassWindow(hBefore));
    EXPECT_EQ(hUpDown, m_pTab->m_wndSpin.GetSafeHwnd());
    // The raw window was created without this style, so it is the subclassing that adds it.
    EXPECT_NE(0u, m_pTab->GetStyle() & WS_CLIPCHILDREN);
    m_pTab->DestroyWindow();
    delete m_pTab;
    m_pTab = nullptr;

    // They overflow only later: the child stays the platform's.
    const HWND hLater = makeRaw(1);
    m_pTab = new CTestThemedTabCtrl;
    ASSERT_TRUE(m_pTab->SubclassWindow(hLater));
    // Starts at 1 because the raw control already has its tab 0.
    for (int i = 1; i < 8; ++i)
        m_pTab->InsertItem(i, "Separador");
    EXPECT_NE(nullptr, ::FindWindowExA(hLater, nullptr, UPDOWN_CLASSA, nullptr));
    // The up-down child exists by now, but m_wndSpin was not attached to it.
    EXPECT_EQ(nullptr, m_pTab->m_wndSpin.GetSafeHwnd());
}

} // namespace

namespace {

// Under a skinned theme every button is drawn: a button does not paint the
// control's background again over the buttons before it.
TEST_F(ThemedTabCtrlTest, EveryPushButtonSurvivesThePaintingOfTheNextOnes)
{
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CTestThemedTabCtrl& tab = Create(TCS_BUTTONS, {"Um", "Dois", "Tres"}, 300);
    // With the last button selected, button 0 is painted first and both others after it, so a
    // background painted again by either would wipe it out.
    tab.SetCurSel(2);
    CRect rc;
    tab.GetClientRect(&rc);
    CRect rcButton;
    tab.GetItemRect(0, &rcButton);
    CDC dcScreen;
    dcScreen.Attach(::GetDC(nullptr));
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcScreen, rc.Width(), rc.Height());
    CBitmap* pOld = dc.SelectObject(&bmp);
    tab.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    // The button's left edge area (no text there) against the empty area
    // below the buttons.
    const COLORREF clrButton = dc.GetPixel(rcButton.left + 3, rcButton.CenterPoint().y);
    // The control is 140 high and the buttons fill only its top, so a point 5 above the bottom
    // shows bare background. Both pixels are read while the bitmap is still selected.
    const COLORREF clrEmpty = dc.GetPixel(rc.CenterPoint().x, rc.bottom - 5);
    dc.SelectObject(pOld);
    ::ReleaseDC(nullptr, dcScreen.Detach());
    EXPECT_NE(clrEmpty, clrButton);
}

} // namespace
