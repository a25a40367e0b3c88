// Popup menu painting: what the menu hands the theme (a recording paint
// manager) and its owner (the registered draw messages with their records),
// and the background pixels the menu fills itself.
#include <gtest/gtest.h>

#include "popup_test_support.h"
#include "tests/support/test_window.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/theme_services.h"

#include <string>
#include <vector>

// The theme's menu-item record comes with the menu-item painters (see
// toolkit/menu/CMakeLists.txt).
#include "toolkit/theme/core/paint_menu_items.h"

namespace {

// Checks popup menu painting by calling PaintPopup straight onto a DIB instead of waiting for
// paint messages. Recording themes note each operation they are asked for, while PaintOwnerProc
// logs the draw messages sent to the owner window and answers as OwnerLog tells it. The tests
// compare these logs with the rectangles the menu itself reports, or read pixels back from the
// DIB. Layout has a fixed order: insert items, RecalcContentSize, then CalcWindowRect, whose
// result gives the size of the DIB; a change to items or layout flags means measuring again.
constexpr COLORREF kMenuBack = RGB(10, 20, 30);

// A theme that records the menu operations it is asked for.
class CRecordingTheme : public CExtPaintManager
{
public:
    // The 2-pixel borders enter the expected numbers below: a left area 20 wide runs from x = 2 to
    // 22.
    void GetPopupMenuBorderMetrics(RECT& rc, CObject*, LPARAM) override { rc = {2, 2, 2, 2}; }
    int GetMenuExpandButtonHeight() override { return 16; }
    // Returning the value unscaled keeps the expected pixel numbers independent of the display's
    // DPI.
    int UiScale(int nValue, int) const override { return nValue; }
    COLORREF GetMenuBackgroundColor(CObject*, LPARAM) override { return m_clrBack; }
    void PaintPopupMenuBorder(CDC&, const RECT& rc, CObject*, LPARAM) override { m_borders.push_back(rc); }
    void ExcludePopupMenuCorners(CObject*, CDC&, bool bSecondPass, LPARAM) override
    {
        m_corners.push_back(bSecondPass);
    }
    void PaintMenuSeparator(CDC&, const RECT& rc, int, bool, bool, CObject*, LPARAM) override
    {
        m_separators.push_back(rc);
    }
    // Kept in a list apart from PaintMenuSeparator, so a test can tell which of the two line
    // styles the menu chose.
    void PaintSeparator(CDC&, const RECT& rc, bool bVert, bool bTransparent, CObject*, LPARAM) override
    {
        EXPECT_FALSE(bVert);
        EXPECT_TRUE(bTransparent) << "the menu has filled its background";
        m_bar_separators.push_back(rc);
    }
    // Logs "up" or "down", with a star when pushed: a pushed lower button gives "down*".
    void PaintMenuScrollButton(CDC&, bool, bool bPushed, bool bUp, const RECT&, CObject*, LPARAM) override
    {
        m_scroll.push_back(std::string(bUp ? "up" : "down") + (bPushed ? "*" : ""));
    }
    void PaintPopupMenuBorderAttached(CDC&, const RECT&, const RECT& rcButton, int nSide, CObject*, LPARAM) override
    {
        m_attached.push_back(nSide);
        m_rcAttachedButton = rcButton;
    }
    // Builds one string per button from its text and states in a fixed order, so a checked,
    // selected compact item reads "Dois hover pushed flat".
    void PaintPushButtonPart(CDC&, PushButtonPaintData& data) override
    {
        m_buttons.push_back(std::string(data.m_sText) + (data.m_bHover ? " hover" : "") +
                            (data.m_bPushed ? " pushed" : "") + (data.m_bFlat ? " flat" : ""));
    }
    // Empties the lists only: m_clrBack keeps a colour set by a test, and m_rcAttachedButton keeps
    // the last rectangle seen.
    void Clear()
    {
        m_borders.clear();
        m_corners.clear();
        m_separators.clear();
        m_bar_separators.clear();
        m_scroll.clear();
        m_buttons.clear();
        m_attached.clear();
    }

    COLORREF m_clrBack = kMenuBack;
    std::vector<CRect> m_borders;
    std::vector<bool> m_corners;
    std::vector<CRect> m_separators;
    std::vector<CRect> m_bar_separators;
    std::vector<std::string> m_scroll;
    std::vector<std::string> m_buttons;
    std::vector<int> m_attached;
    CRect m_rcAttachedButton;
};

class CPaintMenu : public CExtPopupMenuWnd
{
public:
    // Keeps a reference, so the theme has to outlive the menu.
    explicit CPaintMenu(CRecordingTheme& theme) : m_theme(theme) {}
    CExtPaintManager* GetPaintManager() override { return &m_theme; }
    // Without a shadow the item area fills the whole window, which lets the tests expect (0, 0,
    // width, height) for background and border.
    int GetShadowSize() override { return 0; }
    // Sets the scrolling state without mouse or timer; the scroll test shows a negative value
    // pressing the lower button and a positive one the upper.
    void SetScrollDirection(int nDirection) { m_nScrollingDirection = nDirection; }

    CRecordingTheme& m_theme;
};

// What the owner saw of the draw messages, and how it answers.
struct OwnerLog
{
    // Flags merged into each background record; 0 leaves background and border to the menu.
    BYTE background_bits = 0;
    std::vector<CRect> backgrounds;
    std::vector<CRect> left_areas;
    std::vector<int> drawn_items;
    std::vector<BYTE> drawn_bits;
    int paint_item_itself = -1; // the index it paints itself
};
OwnerLog* g_pLog = nullptr;
WNDPROC g_pfnPaintOwnerOldProc = nullptr;

// Stands in front of the owner's own procedure while g_pLog is set. Each draw message carries its
// record in lParam, but the answers travel differently: background by bits in the record, left
// area and items by the return value. Everything else goes on to the saved procedure.
LRESULT CALLBACK PaintOwnerProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (g_pLog != nullptr)
    {
        if (message == CExtPopupMenuWnd::g_nMsgPopupDrawBackground)
        {
            auto* p = reinterpret_cast<CExtPopupMenuWnd::BackgroundDrawRecord*>(lParam);
            g_pLog->backgrounds.push_back(p->m_rcItemArea);
            // The reply is ORed in, so bits already set in the record survive.
            p->m_nBits |= g_pLog->background_bits;
            return 0;
        }
        if (message == CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea)
        {
            auto* p = reinterpret_cast<CExtPopupMenuWnd::LeftAreaDrawRecord*>(lParam);
            // The rectangle is copied out, so the log does not depend on the record after the
            // message returns.
            g_pLog->left_areas.push_back(*p->m_pRectLeftArea);
            return 1;
        }
        if (message == CExtPopupMenuWnd::g_nMsgPopupDrawItem)
        {
            auto* p = reinterpret_cast<CExtPopupMenuWnd::ItemDrawRecord*>(lParam);
            // The record is matched to an index by its text, so items in an owner-draw test need
            // different texts.
            const int nIndex = p->m_pPopup->ItemFindByText(p->m_pItemData->m_sItemText);
            g_pLog->drawn_items.push_back(nIndex);
            g_pLog->drawn_bits.push_back(p->m_nBits);
            // 1 tells the menu that the owner painted this item, and the theme is then not asked
            // for it; 0 leaves the item to the theme.
            return nIndex == g_pLog->paint_item_itself ? 1 : 0;
        }
    }
    return ::CallWindowProc(g_pfnPaintOwnerOldProc, hWnd, message, wParam, lParam);
}

// Holds a three-item menu, already measured, with its owner window subclassed. Tests that change
// the items, the left area or the layout flags measure again before painting.
class PopupMenuPaintTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A switch shared by all menus, which is why TearDown sets it to true again.
        CExtPopupMenuWnd::g_bMenuExpanding = false;
        g_pLog = &m_log;
        g_pfnPaintOwnerOldProc = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(m_owner.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PaintOwnerProc)));
        m_menu.SetCmdReceiverHwnd(m_owner.hwnd());
        m_menu.SetTopLevel(true);
        // The resulting indexes are used throughout: 0 is "Um", 1 the separator made by id 0
        // without text, and 2 is "Dois", whose argument 1 marks it checked.
        ASSERT_TRUE(m_menu.ItemInsertSpecial(401, -1, "Um", nullptr, 0, CExtCmdIcon(), m_owner.hwnd()));
        ASSERT_TRUE(m_menu.ItemInsertSpecial(0, -1, nullptr));
        ASSERT_TRUE(m_menu.ItemInsertSpecial(402, -1, "Dois", nullptr, 1, CExtCmdIcon(), m_owner.hwnd()));
        m_menu.RecalcContentSize();
        m_rcWnd = m_menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    }
    void TearDown() override
    {
        ::SetWindowLongPtr(m_owner.hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(g_pfnPaintOwnerOldProc));
        // m_log goes away with the fixture, so the global pointer must not keep its address.
        g_pLog = nullptr;
        CExtPopupMenuWnd::g_bMenuExpanding = true;
    }

    test_support::TestWindow m_owner{200, 100, false};
    OwnerLog m_log;
    // Declared before m_menu, which refers to it: members are destroyed in reverse order, so the
    // theme goes after the menu.
    CRecordingTheme m_theme;
    CPaintMenu m_menu{m_theme};
    CRect m_rcWnd;
};

TEST_F(PopupMenuPaintTest, BackgroundBorderAndSeparatorsGoThroughTheTheme)
{
    // The themes recognise the menu they are given by its run-time class.
    EXPECT_TRUE(IsKindOfClassNamed(&m_menu, "CExtPopupMenuWnd"));
    EXPECT_TRUE(IsKindOfClassNamed(&m_menu, "CExtPopupBaseWnd"));
    EXPECT_TRUE(IsKindOfClassNamed(&m_menu, "CWnd"));
    for (const bool bBuffered : {true, false})
    {
        SCOPED_TRACE(bBuffered ? "buffered" : "direct");
        m_theme.Clear();
        // Assigning a fresh log also resets the answers, background_bits to 0 and
        // paint_item_itself to -1.
        m_log = {};
        popup_test::DibTarget dib(m_rcWnd.Width(), m_rcWnd.Height());
        m_menu.PaintPopup(dib, bBuffered);
        const CRect A(0, 0, m_rcWnd.Width(), m_rcWnd.Height());
        EXPECT_EQ(std::vector<CRect>{A}, m_log.backgrounds) << "the owner is offered the item area first";
        EXPECT_EQ(std::vector<CRect>{A}, m_theme.m_borders);
        EXPECT_EQ(bBuffered ? (std::vector<bool>{false, true}) : std::vector<bool>{false}, m_theme.m_corners)
            << "corners on the window DC, then on the memory DC";
        CRect rcSeparator;
        // With true GetItemRect gives the item's whole row, and with false its content; separators
        // are painted over the whole row.
        m_menu.GetItemRect(1, rcSeparator, true);
        EXPECT_EQ(std::vector<CRect>{rcSeparator}, m_theme.m_separators);
        EXPECT_TRUE(m_log.left_areas.empty()) << "no left area";
        EXPECT_TRUE(m_log.drawn_items.empty()) << "items go to the owner only with the owner-draw flag";
        EXPECT_TRUE(m_theme.m_scroll.empty());
        // The recording theme draws no border, so even the corner pixels keep the menu's fill.
        // RGB(10, 20, 30) reads back as 0x0A141E, with red in the high byte.
        for (const POINT pt : {POINT{0, 0}, POINT{A.right - 1, A.bottom - 1}, POINT{A.Width() / 2, A.Height() / 2}})
            EXPECT_EQ(0x0A141Eu, dib.Pixel(pt.x, pt.y)) << pt.x << "," << pt.y;
    }
}

// A separator is the column's line in a column menu, and the bars' line in a
// menu laid out in rows or after a tool-button-like item.
TEST_F(PopupMenuPaintTest, SeparatorsOfRowsAndAfterCompactItemsAreTheBarsLine)
{
    struct Case
    {
        const char* name;
        UINT track_flags;
        bool compact_first;
        bool bar_line;
    };
    const Case cases[] = {
        {"column", 0, false, false},
        {"after a compact item", 0, true, true},
        {"rows", TPMX_ROW_LAYOUT, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_menu.TrackFlagsSet(c.track_flags);
        // Written on every round, so the compact state of the second case is cleared again and the
        // third case tests the row layout alone.
        m_menu.ItemSetCompact(0, c.compact_first);
        // Row layout and compact items change the sizes, so the separator's rectangle is valid
        // only after measuring again.
        m_menu.RecalcContentSize();
        m_rcWnd = m_menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
        m_theme.Clear();
        popup_test::DibTarget dib(m_rcWnd.Width(), m_rcWnd.Height());
        m_menu.PaintPopup(dib, false);
        CRect rcSeparator;
        m_menu.GetItemRect(1, rcSeparator, true);
        // The two checks together demand that the separator is drawn exactly once, in one style
        // and not in the other.
        EXPECT_EQ(c.bar_line ? std::vector<CRect>{rcSeparator} : std::vector<CRect>{}, m_theme.m_bar_separators);
        EXPECT_EQ(c.bar_line ? std::vector<CRect>{} : std::vector<CRect>{rcSeparator}, m_theme.m_separators);
    }
}

// The base theme's painting with the three colours of lines told apart.
class CLineColorTheme : public CExtPaintManager
{
public:
    COLORREF GetColor(int nColor, CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override
    {
        switch (nColor)
        {
        case 1000:
            return RGB(200, 200, 200);
        case 1006:
            return RGB(255, 255, 255);
        case 1009:
            return RGB(64, 64, 64);
        default:
            return CExtPaintManager::GetColor(nColor, pHelperSrc, lParam);
        }
    }
};

// A menu painted by the base theme itself, for its pixels.
class CBaseThemeMenu : public CExtPopupMenuWnd
{
public:
    // Members are constructed before this body runs, so m_theme is ready when measuring asks
    // GetPaintManager for it. The flags come first because the layout depends on them.
    explicit CBaseThemeMenu(UINT nTrackFlags)
    {
        TrackFlagsSet(nTrackFlags);
        // EXPECT is used because the ASSERT macros return from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(ItemInsertSpecial(401, -1, "Um"));
        EXPECT_TRUE(ItemInsertSpecial(0, -1, nullptr));
        EXPECT_TRUE(ItemInsertSpecial(402, -1, "Dois"));
        RecalcContentSize();
        m_rcWnd = CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    }
    CExtPaintManager* GetPaintManager() override { return &m_theme; }
    int GetShadowSize() override { return 0; }
    // 0x00RRGGBB of a theme colour, as the DIB holds it.
    uint32_t Rgb(int nColor)
    {
        const COLORREF clr = m_theme.GetColor(nColor, this);
        // COLORREF has red in its low byte and the DIB has it in the high one, so the channels are
        // reassembled: RGB(10, 20, 30) becomes 0x0A141E.
        return uint32_t(GetRValue(clr)) << 16 | uint32_t(GetGValue(clr)) << 8 | GetBValue(clr);
    }

    CLineColorTheme m_theme;
    CRect m_rcWnd;
};

// In rows the separator is the bars' etched line across the whole row (dark
// over light from its left edge on); the column's separator starts further in.
TEST(PopupMenuPaintPixels, ARowSeparatorIsTheBarsLineFromTheRowsLeftEdge)
{
    for (const bool bRows : {false, true})
    {
        SCOPED_TRACE(bRows ? "rows" : "column");
        CBaseThemeMenu menu(bRows ? TPMX_ROW_LAYOUT : 0);
        popup_test::DibTarget dib(menu.m_rcWnd.Width(), menu.m_rcWnd.Height());
        menu.PaintPopup(dib, true);
        CRect rc;
        menu.GetItemRect(1, rc, true);
        // The etched line is two pixels high, one dark and one light, so a lower separator could
        // not show it.
        ASSERT_GE(rc.Height(), 2);
        const uint32_t dark = menu.Rgb(1009), light = menu.Rgb(1006);
        ASSERT_NE(dark, light);
        // The dark line lies just above the middle and the light one on it: for a row from 10 to
        // 16, y is 12 and the light line is at 13.
        const int y = (rc.top + rc.bottom) / 2 - 1;
        if (bRows)
        {
            for (const int x : {int(rc.left) + 1, int(rc.CenterPoint().x)})
            {
                EXPECT_EQ(dark, dib.Pixel(x, y)) << x;
                EXPECT_EQ(light, dib.Pixel(x, y + 1)) << x;
            }
        }
        else
        {
            // Every height is tried, so the check does not rest on where the column's line lies
            // vertically.
            for (int yy = rc.top; yy < rc.bottom; ++yy)
                EXPECT_NE(dark, dib.Pixel(rc.left + 1, yy)) << yy;
        }
    }
}

// A resizable menu's resize band lies below its items: with the last item
// selected, the band's pixels are exactly the theme's resize area on the
// menu's background (the gripper at its right end).
TEST(PopupMenuPaintPixels, TheResizeBandIsNotCoveredByTheItems)
{
    CBaseThemeMenu menu(TPMX_RIBBON_RESIZING);
    // Selection is set by flag, without mouse or tracking; a highlight reaching too far down would
    // then alter the band's pixels.
    menu.ItemGetAt(2).m_nFlagsA |= CExtPopupMenuWnd::MENUITEMDATA::A_SELECTED;
    const int cx = menu.m_rcWnd.Width(), cy = menu.m_rcWnd.Height();
    popup_test::DibTarget dib(cx, cy);
    menu.PaintPopup(dib, true);

    CRect rcBorders;
    menu.m_theme.GetPopupMenuBorderMetrics(rcBorders, &menu);
    int nHeight = 0, nGripper = 0;
    menu.m_theme.GetMenuResizeAreaSize(nHeight, nGripper, &menu);
    ASSERT_EQ(10, nHeight);
    ASSERT_EQ(10, nGripper);
    // Measured up from the bottom border: with a height of 100 and a bottom border of 2, the band
    // runs from 88 to 98.
    const CRect rcBand(rcBorders.left, cy - rcBorders.bottom - nHeight, cx - rcBorders.right, cy - rcBorders.bottom);
    popup_test::DibTarget reference(cx, cy);
    // The reference is made from the theme's own calls, background first and resize area over it,
    // so no gripper pixels need to be spelled out here.
    reference.FillSolidRect(&rcBand, menu.m_theme.GetMenuBackgroundColor(&menu));
    menu.m_theme.PaintMenuResizeArea(reference, rcBand, &menu);

    int nDiffering = 0, nGripperPixels = 0;
    for (int y = rcBand.top; y < rcBand.bottom; ++y)
        for (int x = rcBand.left; x < rcBand.right; ++x)
        {
            nDiffering += dib.Pixel(x, y) != reference.Pixel(x, y) ? 1 : 0;
            // Counts reference pixels that differ from the band's top left corner. Without such
            // pixels, two plain bands would match and the comparison would prove nothing.
            nGripperPixels += reference.Pixel(x, y) != reference.Pixel(rcBand.left, rcBand.top) ? 1 : 0;
        }
    EXPECT_EQ(0, nDiffering);
    EXPECT_GT(nGripperPixels, 0) << "the reference shows a gripper";
    CRect rcLast;
    menu.GetItemRect(2, rcLast, true);
    EXPECT_LE(rcLast.bottom, rcBand.top);
}

TEST_F(PopupMenuPaintTest, OwnerThatPaintsBackgroundAndBorderGetsNeitherFromTheTheme)
{
    // The owner only claims to have painted and draws nothing, so whatever the menu still paints
    // itself would show on the DIB.
    m_log.background_bits = CExtPopupMenuWnd::BackgroundDrawRecord::BACKGROUND_PAINTED |
                            CExtPopupMenuWnd::BackgroundDrawRecord::BORDER_PAINTED;
    popup_test::DibTarget dib(m_rcWnd.Width(), m_rcWnd.Height());
    m_menu.PaintPopup(dib, false);
    EXPECT_TRUE(m_theme.m_borders.empty());
    // White is the DIB's untouched content: neither menu nor theme filled it.
    EXPECT_EQ(0xFFFFFFu, dib.Pixel(m_rcWnd.Width() / 2, m_rcWnd.Height() / 2));

    // Only the background: the theme still draws the border; a colour of
    // -1 fills nothing.
    m_log.background_bits = CExtPopupMenuWnd::BackgroundDrawRecord::BACKGROUND_PAINTED;
    m_menu.PaintPopup(dib, false);
    // The first paint recorded no border and the list was not cleared, so this single entry comes
    // from the second paint.
    EXPECT_EQ(1u, m_theme.m_borders.size());
    m_log.background_bits = 0;
    // With the owner's bits back at 0 the menu would fill the background itself, and the middle
    // stays white only because of this colour.
    m_theme.m_clrBack = static_cast<COLORREF>(-1);
    m_menu.PaintPopup(dib, true);
    EXPECT_EQ(0xFFFFFFu, dib.Pixel(m_rcWnd.Width() / 2, m_rcWnd.Height() / 2));
}

TEST_F(PopupMenuPaintTest, LeftAreaAndOwnerDrawnItemsAreOfferedToTheOwner)
{
    m_menu.SetLeftAreaWidth(20);
    m_menu.RecalcContentSize();
    m_rcWnd = m_menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    m_menu.TrackFlagsSet(TPMX_OWNERDRAW_FIXED);
    // Compact items paint as push buttons: hover when selected, pushed when
    // checked.
    m_menu.ItemSetCompact(0);
    m_menu.ItemSetCompact(2);
    m_menu.RecalcContentSize();
    m_rcWnd = m_menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    m_menu.ItemGetAt(2).m_nFlagsA |= CExtPopupMenuWnd::MENUITEMDATA::A_SELECTED;
    // The owner will claim "Um", so only "Dois" should reach the theme.
    m_log.paint_item_itself = 0;
    popup_test::DibTarget dib(m_rcWnd.Width(), m_rcWnd.Height());
    m_menu.PaintPopup(dib, true);
    // The area starts inside the 2-pixel borders: x runs from 2 to 2 + 20 = 22, and y from 2 to
    // the height less 2.
    EXPECT_EQ(std::vector<CRect>{CRect(2, 2, 22, m_rcWnd.Height() - 2)}, m_log.left_areas);
    EXPECT_EQ((std::vector<int>{0, 2}), m_log.drawn_items) << "separators are not offered";
    for (BYTE nBits : m_log.drawn_bits)
        EXPECT_EQ(CExtPopupMenuWnd::ItemDrawRecord::OWNER_DRAW, nBits);
    EXPECT_EQ(std::vector<std::string>{"Dois hover pushed flat"}, m_theme.m_buttons)
        << "the item the owner painted is not painted again";

    // Without the flag the owner is not asked.
    m_log = {};
    m_theme.Clear();
    m_menu.TrackFlagsSet(0);
    m_menu.PaintPopup(dib, true);
    EXPECT_TRUE(m_log.drawn_items.empty());
    // "Um" now appears as well, since the owner is no longer asked. It is neither selected nor
    // checked, so only "flat" follows its text.
    EXPECT_EQ((std::vector<std::string>{"Um flat", "Dois hover pushed flat"}), m_theme.m_buttons);
}

TEST_F(PopupMenuPaintTest, ScrollButtonsOnlyWhereTheMenuCanScroll)
{
    // These join the fixture's three items, and the 33 cannot fit the 200-pixel-high area given
    // below, which forces the scrolling layout.
    for (int i = 0; i < 30; ++i)
        ASSERT_TRUE(m_menu.ItemInsertSpecial(static_cast<UINT>(500 + i), -1, "Mais", nullptr, 0, CExtCmdIcon(),
                                             m_owner.hwnd()));
    m_menu.RecalcContentSize();
    m_rcWnd = m_menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 200));
    ASSERT_NE(0, m_menu.GetLayoutFlags() & CExtPopupMenuWnd::LAYOUT_SCROLLING);
    popup_test::DibTarget dib(m_rcWnd.Width(), m_rcWnd.Height());
    const int nLowest = m_menu.CalcMaxScrollOffset();
    struct Row
    {
        int offset, direction;
        std::vector<std::string> expected;
    };
    // At offset 0 only "down" is offered, at the largest offset only "up", and halfway both, "up"
    // being painted first. The sign of the direction decides which of the two carries the star.
    const Row rows[] = {
        {0, 0, {"down"}},
        {nLowest, 0, {"up"}},
        {nLowest / 2, -5, {"up", "down*"}},
        {nLowest / 2, 5, {"up*", "down"}},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.offset);
        m_theme.Clear();
        m_menu.SetScrollOffset(r.offset);
        m_menu.SetScrollDirection(r.direction);
        m_menu.PaintPopup(dib, true);
        EXPECT_EQ(r.expected, m_theme.m_scroll);
    }
}

// A menu with a painted shadow of 4 pixels whose animation the test steps.
class CShadowMenu : public CPaintMenu
{
public:
    using CPaintMenu::CPaintMenu;
    // Overrides the 0 of the base class, so the window gains a 4-pixel strip on its right for the
    // shadow.
    int GetShadowSize() override { return 4; }
    bool UsesPaintedShadow() override { return true; }
    bool UsesLayeredShadow() override { return false; }
    // Makes the protected timer step callable, so the test advances the animation instead of
    // waiting for it.
    void Step() { OnAnimationTimerStep(); }
};

TEST_F(PopupMenuPaintTest, PaintedShadowOnlyOnceTheOpeningAnimationIsOver)
{
    popup_test::FakeClock clock;
    popup_test::PopupSwitches switches;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    CShadowMenu menu(m_theme);
    menu.SetCmdReceiverHwnd(m_owner.hwnd());
    menu.SetTopLevel(true);
    ASSERT_TRUE(menu.ItemInsertSpecial(401, -1, "Um", nullptr, 0, CExtCmdIcon(), m_owner.hwnd()));
    ASSERT_TRUE(menu.DoTrack(0, 100, 100));
    // Precondition for the first half: had the opening already finished, the shadow would be there
    // from the start.
    ASSERT_FALSE(menu.IsAnimationFinished());
    CRect rcClient;
    menu.GetClientRect(&rcClient);
    // Three pixels in from the right edge lies within the 4-pixel strip: in a width of 100 the
    // strip covers x 96 to 99 and the point is at 97.
    const CPoint ptShadow(rcClient.right - 3, rcClient.Height() / 2);
    popup_test::DibTarget before(rcClient.Width(), rcClient.Height());
    menu.PaintPopup(before, false);
    EXPECT_EQ(0xFFFFFFu, before.Pixel(ptShadow.x, ptShadow.y)) << "no shadow in an animation frame";
    // The DIB value is turned back into a COLORREF to compare it with kMenuBack: from 0x0A141E
    // come 10, 20 and 30.
    EXPECT_EQ(kMenuBack, RGB(before.Pixel(1, 1) >> 16, (before.Pixel(1, 1) >> 8) & 0xFF, before.Pixel(1, 1) & 0xFF))
        << "the item area is painted";
    while (!menu.IsAnimationFinished())
        menu.Step();
    popup_test::DibTarget after(rcClient.Width(), rcClient.Height());
    menu.PaintPopup(after, true);
    const uint32_t px = after.Pixel(ptShadow.x, ptShadow.y);
    // The strip was white before, so a low byte under 0xFF means that something dark was blended
    // in.
    EXPECT_LT(px & 0xFF, 0xFFu) << "the shadow darkens the strip right of the menu";
    EXPECT_EQ((px >> 8) & 0xFF, px & 0xFF) << "a grey shadow";
    menu.CloseMenu(false);
}

TEST_F(PopupMenuPaintTest, CombinedAreaIsPaintedInTheBufferAndAgainOnTheTarget)
{
    popup_test::PopupSwitches switches;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    // The button is 60 by 22 in screen coordinates, and the menu is tracked from its bottom edge,
    // y = 122.
    const RECT rcButton = {100, 100, 160, 122};
    ASSERT_TRUE(m_menu.DoTrack(TPMX_TOPALIGN | TPMX_COMBINE_ANY_SIDE, 100, 122, &rcButton));
    ASSERT_EQ(CExtPopupBaseWnd::COMBINED_BELOW, m_menu.GetCombinedAreaSide());
    CRect rcWnd;
    ::GetWindowRect(m_menu.GetSafeHwnd(), &rcWnd);
    // The top is at 100 rather than 122, as the window reaches up over the button.
    EXPECT_EQ(CPoint(100, 100), rcWnd.TopLeft()) << "the window takes in the button";
    // Drops whatever was recorded while the menu was being opened, so only the paint below counts.
    m_theme.Clear();
    popup_test::DibTarget dib(rcWnd.Width(), rcWnd.Height());
    m_menu.PaintPopup(dib, true);
    EXPECT_EQ((std::vector<int>{CExtPopupBaseWnd::COMBINED_BELOW, CExtPopupBaseWnd::COMBINED_BELOW}),
              m_theme.m_attached);
    // The screen rectangle less the window's corner: 160 - 100 = 60 and 122 - 100 = 22.
    EXPECT_EQ(CRect(0, 0, 60, 22), m_theme.m_rcAttachedButton) << "the button in client coordinates";
    m_menu.CloseMenu(false);
}

// What PaintMenuItem receives for each item.
class CItemRecordTheme : public CRecordingTheme
{
public:
    struct Seen
    {
        std::string text, accel;
        bool highlighted, check, radio, enabled, submenu;
        CRect item, row;
        int icon_area;
    };
    // Copies each record field by field, in the order Seen declares them, since the record belongs
    // to the caller. The owner is checked here for each item, so m_pExpectedOwner has to be set
    // before the first paint.
    void PaintMenuItem(CDC&, MenuItemPaintData& d) override
    {
        m_items.push_back({d.m_sText, d.m_sAccelText, d.m_bHighlighted, d.m_bCheckMark, d.m_bRadioMark, d.m_bEnabled,
                           d.m_bSubMenu, d.m_rcItem, d.m_rcItemRow, d.m_nIconAreaWidth});
        EXPECT_EQ(m_pExpectedOwner, d.m_pOwner);
    }
    std::vector<Seen> m_items;
    CObject* m_pExpectedOwner = nullptr;
};

TEST(PopupMenuPaint, ItemRecordsCarryTheItemsStateAndRectangles)
{
    CItemRecordTheme theme;
    CPaintMenu menu(theme);
    theme.m_pExpectedOwner = &menu;
    // The fifth argument sets the mark: 1 gives a check mark, and 3 on the next item a radio mark.
    ASSERT_TRUE(menu.ItemInsertSpecial(401, -1, "&Abrir", "Ctrl+O", 1));
    ASSERT_TRUE(menu.ItemInsertSpecial(402, -1, "Sair", nullptr, 3));
    menu.ItemEnable(1, false);
    CExtPopupMenuWnd* pSub = new CExtPopupMenuWnd;
    ASSERT_TRUE(pSub->ItemInsertSpecial(403, -1, "Lance"));
    ASSERT_TRUE(menu.ItemInsertPopup(pSub, -1, "Mais"));
    menu.RecalcContentSize();
    const CRect rcWnd = menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    menu.ItemGetAt(0).m_nFlagsA |= CExtPopupMenuWnd::MENUITEMDATA::A_SELECTED;
    popup_test::DibTarget dib(rcWnd.Width(), rcWnd.Height());
    for (const bool bNoAccel : {false, true})
    {
        SCOPED_TRACE(bNoAccel ? "no accelerator column" : "accelerators");
        theme.m_items.clear();
        // Changes only what is painted: the menu is not measured again, and the item rectangles
        // must still agree with GetItemRect in both rounds.
        menu.TrackFlagsSet(bNoAccel ? TPMX_NO_ACCEL_COLUMN : 0);
        menu.PaintPopup(dib, true);
        ASSERT_EQ(3u, theme.m_items.size());
        EXPECT_EQ("&Abrir", theme.m_items[0].text);
        EXPECT_EQ(bNoAccel ? "" : "Ctrl+O", theme.m_items[0].accel);
        EXPECT_TRUE(theme.m_items[0].highlighted);
        EXPECT_TRUE(theme.m_items[0].check);
        EXPECT_TRUE(theme.m_items[0].enabled);
        EXPECT_FALSE(theme.m_items[1].highlighted);
        EXPECT_TRUE(theme.m_items[1].radio);
        EXPECT_FALSE(theme.m_items[1].enabled);
        EXPECT_TRUE(theme.m_items[2].submenu);
        EXPECT_FALSE(theme.m_items[2].check);
        for (int i = 0; i < 3; ++i)
        {
            CRect rcWhole, rcContent;
            menu.GetItemRect(i, rcWhole, true);
            menu.GetItemRect(i, rcContent, false);
            EXPECT_EQ(rcContent, theme.m_items[i].item);
            // The record carries both rectangles, the row for the full width and the item for its
            // content.
            EXPECT_EQ(rcWhole, theme.m_items[i].row);
            EXPECT_EQ(menu.ItemGetAt(i).m_nIconAreaWidth, theme.m_items[i].icon_area);
        }
    }
}

// A radio item shows the bullet, not the check mark (the theme draws the
// bullet only for a radio item that is not also marked checked), and a
// greyed sub-menu of a platform menu is painted disabled.
TEST(PopupMenuPaint, RadioItemsShowTheBulletAndGreyedSubMenusLookDisabled)
{
    CItemRecordTheme theme;
    CPaintMenu menu(theme);
    theme.m_pExpectedOwner = &menu;
    HMENU hMenu = ::CreatePopupMenu();
    HMENU hGreyed = ::CreatePopupMenu();
    HMENU hOpen = ::CreatePopupMenu();
    ::AppendMenuA(hGreyed, MF_STRING, 411, "Lance");
    ::AppendMenuA(hOpen, MF_STRING, 412, "Lote");
    ::AppendMenuA(hMenu, MF_STRING | MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(hGreyed), "Cinza");
    ::AppendMenuA(hMenu, MF_STRING | MF_POPUP, reinterpret_cast<UINT_PTR>(hOpen), "Aberto");
    test_support::TestWindow owner{200, 100, false};
    ASSERT_TRUE(menu.BuildFromHMenu(owner.hwnd(), hMenu, false, true, true));
    ::DestroyMenu(hMenu);
    // hMenu is already destroyed, and Windows destroys its sub-menus hGreyed and hOpen with it, so
    // the painting below relies only on what BuildFromHMenu made. The two platform items keep
    // indexes 0 and 1; these become 2 and 3.
    ASSERT_TRUE(menu.ItemInsertSpecial(401, -1, "Janela 1", nullptr, 3));
    ASSERT_TRUE(menu.ItemInsertSpecial(402, -1, "Marcado", nullptr, 1));
    menu.RecalcContentSize();
    const CRect rcWnd = menu.CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    popup_test::DibTarget dib(rcWnd.Width(), rcWnd.Height());
    menu.PaintPopup(dib, true);
    ASSERT_EQ(4u, theme.m_items.size());
    EXPECT_EQ("Cinza", theme.m_items[0].text);
    EXPECT_FALSE(theme.m_items[0].enabled) << "the greyed sub-menu";
    EXPECT_TRUE(theme.m_items[1].enabled);
    EXPECT_TRUE(theme.m_items[2].radio) << "the radio item";
    // Mark 3 has to arrive as radio alone; if check were set too, the theme would not draw the
    // bullet. The item after it, with mark 1, shows the reverse.
    EXPECT_FALSE(theme.m_items[2].check) << "the radio item";
    EXPECT_TRUE(theme.m_items[3].check);
    EXPECT_FALSE(theme.m_items[3].radio);
}

} // namespace
