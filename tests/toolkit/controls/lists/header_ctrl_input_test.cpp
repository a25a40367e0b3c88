// The header under real input (SendInput): resizing held at the width limits
// while the list is handed the unclamped width, clicks of every button and
// of the item button, a release over another item, double clicks on a
// divider, the divider cursor, and column drags ended by the release, by
// Escape and by the parent's veto.
#include "lists_test_support.h"

#include "toolkit/controls/lists/lists_ids.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"

namespace {

using namespace lists_test;
using test_support::MouseButton;
using test_support::MouseMoveTo;
using test_support::Settle;
using test_support::StepScript;

class HeaderInputTest : public HeaderFixture
{
protected:
    // A click at a client point of the header.
    void Click(CPoint ptClient, DWORD dwDown = MOUSEEVENTF_LEFTDOWN, DWORD dwUp = MOUSEEVENTF_LEFTUP)
    {
        MouseMoveTo(ToScreen(ptClient));
        Settle();
        MouseButton(dwDown);
        Settle();
        MouseButton(dwUp);
        Settle();
    }
    std::function<void()> CancelDrag()
    {
        return [this] {
            if (m_header.IsDragging())
                m_header.PostMessage(WM_CANCELMODE);
        };
    }
    // The content-expansion popups of the thread that are showing.
    static int VisibleDragPopups()
    {
        int nCount = 0;
        ::EnumThreadWindows(::GetCurrentThreadId(), &CountDragPopup, reinterpret_cast<LPARAM>(&nCount));
        return nCount;
    }
    static BOOL CALLBACK CountDragPopup(HWND hWnd, LPARAM lParam)
    {
        char szClass[64] = {};
        ::GetClassNameA(hWnd, szClass, sizeof szClass);
        if (::lstrcmpA(szClass, CExtContentExpandWnd::GetWindowClassName()) == 0 && ::IsWindowVisible(hWnd))
            ++*reinterpret_cast<int*>(lParam);
        return TRUE;
    }
};

TEST_F(HeaderInputTest, ResizingIsHeldAtTheLimitsWhileTheListGetsTheUnclampedWidth)
{
    CreateHeader({60, 60});
    auto& rec = m_header.GetItemExtendedData(0);
    rec.minWidth = 20;
    rec.maxWidth = 90;
    MouseMoveTo(ToScreen(CPoint(59, 10)));
    Settle();
    HCURSOR hDivider = ::LoadCursorA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDC_EXT_HEADER_DIVIDER));
    ASSERT_NE(nullptr, hDivider);
    EXPECT_EQ(hDivider, ::GetCursor());
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_TRUE(m_header.IsResizing());
    MouseMoveTo(ToScreen(CPoint(59 + 15, 10)));
    Settle();
    EXPECT_EQ(75, m_header.GetItemWidth(0));
    MouseMoveTo(ToScreen(CPoint(59 + 50, 10)));
    Settle();
    EXPECT_EQ(90, m_header.GetItemWidth(0));
    ASSERT_FALSE(m_header.m_trackWidths.empty());
    EXPECT_EQ(110, m_header.m_trackWidths.back());
    MouseMoveTo(ToScreen(CPoint(59 - 55, 10)));
    Settle();
    EXPECT_EQ(20, m_header.GetItemWidth(0));
    EXPECT_EQ(5, m_header.m_trackWidths.back());
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_FALSE(m_header.IsResizing());
    // Hovering keeps the capture while the mouse is over an item.
    MouseMoveTo(ToScreen(CPoint(300, 100)));
    Settle();
    EXPECT_NE(m_header.m_hWnd, ::GetCapture());
    // Hovering the divider and pressing on it both begin a track; the end
    // of the resize ends it once; no click is sent.
    EXPECT_EQ("begintrack 0 begintrack 0 endtrack 0", m_parent.Notes(false));
    EXPECT_EQ(60, m_header.GetItemWidth(1));
}

// What the theme is asked to paint while the mouse hovers and presses, and
// the tips over the item and over its button.
TEST_F(HeaderInputTest, HoverPressAndButtonStatesAsPaintedWithTheirTips)
{
    CreateHeader({60, 80, 60}, HDS_BUTTONS);
    auto& rec = m_header.GetItemExtendedData(1);
    SetIcon(rec.buttonIcon, 16, 16);
    rec.tipText = "Quantidade";
    rec.buttonTipText = "Filtrar";
    auto states = [&](int nItem) {
        m_header.UpdateWindow();
        const PaintedHeaderItem* p = Theme().Last(nItem);
        if (p == nullptr)
            return std::string("-");
        return std::string(p->bHover ? "h" : "") + (p->bPressed ? "p" : "") + (p->bButtonHot ? "b" : "");
    };
    auto tipText = [] {
        CExtPopupMenuTipWnd* pTip = CExtPopupMenuSite::GetSite().FindTipWnd();
        return pTip != nullptr ? std::string(pTip->GetText()) : std::string("(none)");
    };
    MouseMoveTo(ToScreen(CPoint(80, 10)));
    Settle();
    EXPECT_EQ("h", states(1));
    EXPECT_EQ("", states(0));
    EXPECT_EQ(m_header.m_hWnd, ::GetCapture()) << "hovering holds the capture";
    EXPECT_EQ("Quantidade", tipText());
    MouseMoveTo(ToScreen(CPoint(128, 10))); // B's button: 118..140
    Settle();
    EXPECT_EQ("hb", states(1));
    EXPECT_EQ("Filtrar", tipText());
    MouseMoveTo(ToScreen(CPoint(30, 10)));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    EXPECT_EQ("hp", states(0));
    EXPECT_EQ("", states(1));
    // Pressed on A, over B: B is not hot, A stays pressed but not hovered.
    MouseMoveTo(ToScreen(CPoint(80, 10)));
    Settle();
    EXPECT_EQ("", states(1));
    EXPECT_EQ("p", states(0));
    // A cancelled mode ends the press: the release clicks nothing.
    m_header.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(-1, m_header.GetPressedItem());
    MouseMoveTo(ToScreen(CPoint(30, 10)));
    Settle();
    MouseButton(MOUSEEVENTF_LEFTUP);
    Settle();
    EXPECT_EQ("", m_parent.Notes(false));
    // Tips switched off hide instead.
    m_header.tipsEnabled = false;
    MouseMoveTo(ToScreen(CPoint(300, 100)));
    Settle();
    MouseMoveTo(ToScreen(CPoint(80, 10)));
    Settle();
    CExtPopupMenuTipWnd* pTip = CExtPopupMenuSite::GetSite().FindTipWnd();
    EXPECT_TRUE(pTip == nullptr || pTip->GetSafeHwnd() == nullptr || !::IsWindowVisible(pTip->GetSafeHwnd()));
}

TEST_F(HeaderInputTest, TheCursorShowsDividersOpenDividersAndFixedColumns)
{
    CreateHeader({60, 0, 50, 40});
    m_header.GetItemExtendedData(2).minWidth = m_header.GetItemExtendedData(2).maxWidth = 50;
    const HMODULE hModule = ::GetModuleHandleA(nullptr);
    const HCURSOR hDivider = ::LoadCursorA(hModule, MAKEINTRESOURCEA(IDC_EXT_HEADER_DIVIDER));
    const HCURSOR hOpen = ::LoadCursorA(hModule, MAKEINTRESOURCEA(IDC_EXT_HEADER_DIVIDER_OPEN));
    const HCURSOR hArrow = ::LoadCursor(nullptr, IDC_ARROW);
    ASSERT_NE(nullptr, hOpen);
    const std::pair<int, HCURSOR> spots[] = {
        {30, hArrow},    // inside A
        {59, hOpen},     // A's divider opens the hidden B
        {80, hArrow},    // inside C
        {109, hArrow},   // C is fixed: no divider
        {111, hArrow},   // D's left edge is C's divider, fixed too
        {148, hDivider}, // D's own divider
    };
    for (const auto& spot : spots)
    {
        MouseMoveTo(ToScreen(CPoint(spot.first, 10)));
        Settle();
        EXPECT_EQ(spot.second, ::GetCursor()) << spot.first;
    }
}

TEST_F(HeaderInputTest, ClicksOfEveryButtonAndOfTheItemButton)
{
    CreateHeader({60, 80, 60}, HDS_BUTTONS);
    SetIcon(m_header.GetItemExtendedData(1).buttonIcon, 16, 16);
    struct Case
    {
        CPoint ptDown, ptUp;
        DWORD dwDown, dwUp;
        const char* notes;
    };
    // B is 60..140 with its button 118..140.
    const Case cases[] = {
        {{30, 10}, {30, 10}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, "click 0/0"},
        {{80, 10}, {85, 10}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, "click 1/0"},
        {{125, 10}, {70, 10}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, "button 1"},  // released off the button
        {{70, 10}, {128, 10}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, "click 1/0"}, // released on it
        {{30, 10}, {170, 10}, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, ""},          // over another item
        {{170, 10}, {170, 10}, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, "click 2/1"},
        {{20, 10}, {20, 10}, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, "click 0/2"},
    };
    for (const Case& c : cases)
    {
        m_parent.m_notes.clear();
        MouseMoveTo(ToScreen(c.ptDown));
        Settle();
        MouseButton(c.dwDown);
        Settle();
        MouseMoveTo(ToScreen(c.ptUp));
        Settle();
        MouseButton(c.dwUp);
        Settle();
        EXPECT_EQ(c.notes, m_parent.Notes(false)) << c.ptDown.x << " to " << c.ptUp.x;
        EXPECT_EQ(-1, m_header.GetPressedItem());
        // Off the header between the cases. No two presses of one button in
        // a row share a spot, so none makes a double click.
        MouseMoveTo(ToScreen(CPoint(c.ptUp.x < 100 ? 300 : 250, 60)));
        Settle();
    }
}

TEST_F(HeaderInputTest, ADoubleClickOnADividerNamesTheColumnLeftOfIt)
{
    CreateHeader({60, 80, 60}, HDS_BUTTONS);
    auto doubleClick = [&](CPoint pt) {
        m_parent.m_notes.clear();
        MouseMoveTo(ToScreen(pt));
        Settle();
        for (int i = 0; i < 2; ++i)
        {
            MouseButton(MOUSEEVENTF_LEFTDOWN);
            MouseButton(MOUSEEVENTF_LEFTUP);
        }
        Settle();
        std::string s;
        for (const HeaderNote& n : m_parent.m_notes)
            if (n.nCode == HDN_ITEMDBLCLICKA || n.nCode == HDN_ITEMCLICKA)
                s += (s.empty() ? "" : " ") + CodeName(n.nCode) + " " + std::to_string(n.nItem);
        MouseMoveTo(ToScreen(CPoint(300, 60)));
        Settle();
        return s;
    };
    // The spots lie apart, so the press after a double click begins no
    // double click of its own.
    EXPECT_EQ("dblclick 1", doubleClick(CPoint(139, 10)));
    EXPECT_EQ("dblclick 0", doubleClick(CPoint(61, 10))); // B's left edge is A's divider
    // In the middle: the first press clicks, the double click sends nothing.
    EXPECT_EQ("click 1", doubleClick(CPoint(100, 10)));
}

TEST_F(HeaderInputTest, AColumnDragDropsOnReleaseAndEscapeCancelsIt)
{
    CreateHeader({60, 60, 60, 60});
    const CPoint ptA = ToScreen(CPoint(30, 10));
    // C's far half: the drop goes before D.
    const CPoint ptCFar = ToScreen(CPoint(170, 10));
    int nPopupsDuring = 0;
    bool bDraggingSeen = false;
    StepScript escape;
    escape.Add([&] { MouseMoveTo(ptA); });
    escape.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    escape.Add([&] { MouseMoveTo(ptA + CPoint(4, 0)); });
    escape.Add([&] { MouseMoveTo(ptCFar); });
    escape.Add([&] {
        bDraggingSeen = m_header.IsDragging();
        nPopupsDuring = VisibleDragPopups();
    });
    escape.Add([&] { test_support::KeyPress(VK_ESCAPE); });
    escape.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    escape.Run(CancelDrag());
    EXPECT_TRUE(bDraggingSeen);
    EXPECT_EQ(2, nPopupsDuring) << "the item's image and the insertion marker";
    EXPECT_EQ("ABCD", OrderText());
    EXPECT_FALSE(m_header.IsDragging());
    EXPECT_EQ(0, VisibleDragPopups());
    EXPECT_EQ("begindrag 0 enddrag 0", m_parent.Notes(false));

    m_parent.m_notes.clear();
    StepScript drop;
    drop.Add([&] { MouseMoveTo(ptA + CPoint(-10, 0)); });
    drop.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    drop.Add([&] { MouseMoveTo(ptA); });
    drop.Add([&] { MouseMoveTo(ptCFar); });
    drop.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    drop.Run(CancelDrag());
    EXPECT_EQ("BCAD", OrderText());
    EXPECT_EQ("begindrag 0 enddrag 0", m_parent.Notes(false));

    // Right of the last column: to the end.
    m_parent.m_notes.clear();
    const CPoint ptB = ToScreen(CPoint(30, 10)); // B stands first now
    StepScript toEnd;
    toEnd.Add([&] { MouseMoveTo(ptB); });
    toEnd.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    toEnd.Add([&] { MouseMoveTo(ptB + CPoint(5, 0)); });
    toEnd.Add([&] { MouseMoveTo(ToScreen(CPoint(300, 10))); });
    toEnd.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    toEnd.Run(CancelDrag());
    EXPECT_EQ("CADB", OrderText());
}

TEST_F(HeaderInputTest, TheParentCanVetoADragAndALockedColumnStaysPut)
{
    CreateHeader({60, 60, 60});
    m_parent.m_lBeginDragAnswer = 1;
    const CPoint ptA = ToScreen(CPoint(30, 10));
    StepScript veto;
    veto.Add([&] { MouseMoveTo(ptA); });
    veto.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    veto.Add([&] { MouseMoveTo(ptA + CPoint(100, 0)); });
    veto.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    veto.Run(CancelDrag());
    EXPECT_EQ("ABC", OrderText());
    EXPECT_EQ("begindrag 0", m_parent.Notes(false));

    m_parent.m_lBeginDragAnswer = 0;
    m_parent.m_notes.clear();
    m_header.GetItemExtendedData(0).dragLocked = true;
    StepScript locked;
    locked.Add([&] { MouseMoveTo(ptA + CPoint(0, 4)); });
    locked.Add([&] { MouseButton(MOUSEEVENTF_LEFTDOWN); });
    locked.Add([&] { MouseMoveTo(ptA + CPoint(100, 4)); });
    locked.Add([&] { MouseButton(MOUSEEVENTF_LEFTUP); });
    locked.Run(CancelDrag());
    EXPECT_EQ("ABC", OrderText());
    EXPECT_EQ("", m_parent.Notes(false)) << "no drag and, released over another item, no click";
}

} // namespace
