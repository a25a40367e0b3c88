// The strip's layout: item sizes from the theme's own measuring of each
// label, the single row with its scroll range and buttons, equal lengths,
// hidden scroll buttons, grouped gaps, rows in multi-row mode, and docking
// into a frame's layout on every side and right to left.
#include "tabs_test_support.h"

#include "tests/support/ampersand_names.h"
#include "tests/support/metafile_text.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <cstring>

namespace {

using namespace tabs_test;

class LayoutTest : public StripFixture
{
protected:
    // The theme's measure of a label in its normal font.
    CSize MeasureLabel(const char* pszText, int nAngle = 0, UINT nFormat = DT_SINGLELINE)
    {
        CWindowDC dc(nullptr);
        CRect rc;
        MeasureTextRectEx(rc, 0, nAngle, &dc, static_cast<HFONT>(g_PaintManager->m_FontNormal.GetSafeHandle()), pszText,
                          nFormat);
        return rc.Size();
    }
    // The length the buttons take at the far end for the strip's style.
    int ButtonsExtent()
    {
        CWindowDC dc(&m_strip);
        CSize size;
        m_strip.GetButtonSize(size, dc, 20);
        return m_strip.CalcButtonsExtent(size.cx, 2) + 2;
    }
    static CExtCmdIcon MakeIcon(int cx, int cy)
    {
        CExtCmdIcon icon;
        icon.m_bmpNormal.CreateFilled(RGB(200, 0, 0), SIZE{cx, cy});
        return icon;
    }
};

TEST_F(LayoutTest, ItemsMeasureTheirTextIconAndCloseButton)
{
    CreateStrip(0);
    const CExtCmdIcon icon = MakeIcon(16, 16);
    m_strip.InsertItem("Lances", &icon);
    m_strip.InsertItem("");
    Layout();
    const CSize text = MeasureLabel("Lances");
    EXPECT_EQ(CSize(text.cx + 16 + 3 + 7, std::max<int>(text.cy, 16) + 4), m_strip.GetItemAt(0)->GetSize());
    EXPECT_EQ(text, m_strip.GetItemAt(0)->GetTextSize());
    EXPECT_EQ(CSize(24, 20), m_strip.GetItemAt(1)->GetSize()) << "no text, no icon";

    // Item close buttons: the 16 x 16 glyph and 3 pixels more.
    m_strip.ModifyTabStyleEx(0, TWSX_ITEM_CLOSE_BUTTONS);
    Layout();
    const int nClose = g_PaintManager->UiScale(16, 0);
    EXPECT_EQ(text.cx + 16 + 3 + 7 + nClose + 3, m_strip.GetItemAt(0)->GetSize().cx);
    EXPECT_EQ(std::max<int>(std::max<int>(text.cy, 16) + 4, nClose), m_strip.GetItemAt(0)->GetSize().cy);
    // The close button sits 3 pixels from the item's right end, centred.
    const CRect rcItem = m_strip.GetItemAt(0)->GetItemRect() + CPoint(m_strip.GetItemsArea().left, 0);
    const CRect rcClose = m_strip.GetItemAt(0)->GetCloseButtonRect();
    EXPECT_EQ(rcItem.right - 3, rcClose.right);
    EXPECT_EQ(rcItem.top + (rcItem.Height() - nClose) / 2, rcClose.top);

    // A vertical strip measures the text turned by 90 degrees.
    m_strip.ModifyTabStyleEx(TWSX_ITEM_CLOSE_BUTTONS, 0);
    m_strip.SetOrientation(2);
    Layout();
    const CSize textV = MeasureLabel("Lances", 90);
    EXPECT_EQ(CSize(std::max<int>(textV.cx, 16) + 4, textV.cy + 16 + 3 + 7), m_strip.GetItemAt(0)->GetSize());
    EXPECT_EQ(CSize(20, 24), m_strip.GetItemAt(1)->GetSize());
}

// Measured extents are kept between layouts; a new text or font is measured
// afresh.
TEST_F(LayoutTest, ANewTextOrFontIsMeasuredAfresh)
{
    CreateStrip(0);
    AddItems({"Lotes", "Lances"});
    m_strip.SetSelection(1);
    Layout();
    EXPECT_EQ(MeasureLabel("Lotes").cx + 7, m_strip.GetItemAt(0)->GetSize().cx);
    m_strip.GetItemAt(0)->SetText("Lotes arrematados");
    Layout();
    EXPECT_EQ(MeasureLabel("Lotes arrematados").cx + 7, m_strip.GetItemAt(0)->GetSize().cx);
    const int cxNormal = m_strip.GetItemAt(1)->GetTextSize().cx;
    m_strip.ModifyTabStyle(0, TWS_BOLD_SELECTION);
    Layout();
    CWindowDC dc(nullptr);
    CRect rcBold;
    MeasureTextRectEx(rcBold, 0, 0, &dc, static_cast<HFONT>(g_PaintManager->m_FontBold.GetSafeHandle()), "Lances",
                      DT_SINGLELINE);
    EXPECT_EQ(rcBold.Width(), m_strip.GetItemAt(1)->GetTextSize().cx);
    EXPECT_GT(rcBold.Width(), cxNormal);
}

// A strip without prefix processing (names from elsewhere, such as the rooms
// of a server) measures and draws every "&" of its items; the style switched
// off, an "&" marks the next character again.
TEST_F(LayoutTest, AStripWithoutPrefixesMeasuresAndDrawsEveryAmpersand)
{
    CreateStrip(0, 410, 40);
    for (const char* name : test_support::kAmpersandNames)
        m_strip.InsertItem(name);
    for (const bool bNoPrefix : {true, false})
    {
        SCOPED_TRACE(bNoPrefix ? "no prefix" : "prefix");
        m_strip.ModifyTabStyleEx(TWSX_NO_PREFIX, bNoPrefix ? TWSX_NO_PREFIX : 0);
        Layout();
        // Painted straight into a metafile (a printing DC: no off-screen
        // surface in between), whose texts are read back.
        HDC meta = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, meta);
        {
            CDC dc;
            dc.Attach(meta);
            dc.m_bPrinting = TRUE;
            CRect rcClient;
            m_strip.GetClientRect(&rcClient);
            m_strip.PaintTabWnd(dc, rcClient);
            dc.Detach();
        }
        const std::string drawn = test_support::Joined(test_support::CloseAndReadTexts(meta));
        for (int i = 0; i < m_strip.GetItemCount(); ++i)
        {
            const char* name = test_support::kAmpersandNames[i];
            SCOPED_TRACE(name);
            EXPECT_EQ(MeasureLabel(name, 0, DT_SINGLELINE | (bNoPrefix ? DT_NOPREFIX : 0)),
                      m_strip.GetItemAt(i)->GetTextSize());
            // With prefixes, an "&" between two letters is taken (at an
            // end, the texts drawn joined could meet a neighbour's).
            const char* pszAmpersand = std::strchr(name, '&');
            if (bNoPrefix)
            {
                EXPECT_NE(std::string::npos, drawn.find(name)) << "drawn: " << drawn;
            }
            else if (pszAmpersand != nullptr && pszAmpersand != name && pszAmpersand[1] != '\0' &&
                     pszAmpersand[1] != ' ')
            {
                EXPECT_EQ(std::string::npos, drawn.find(name)) << "drawn: " << drawn;
            }
        }
    }
}

TEST_F(LayoutTest, ARunLongerThanTheAreaScrollsAndEnablesItsButtons)
{
    const DWORD dwStyle = TWS_HOME_BUTTON | TWS_END_BUTTON;
    CreateStrip(dwStyle, 100);
    const int nWidth = 150 + 4 + ButtonsExtent();
    m_strip.SetWindowPos(nullptr, 0, 0, nWidth, 40, SWP_NOZORDER | SWP_NOMOVE);
    AddItems({"a", "b", "c"});
    ForceSizes({{"a", {60, 20}}, {"b", {70, 20}}, {"c", {80, 20}}});
    Layout();
    ASSERT_EQ(150, m_strip.GetItemsArea().Width());
    EXPECT_EQ(210, m_strip.GetItemsExtent());
    EXPECT_EQ(60, m_strip.GetScrollMaxPos());
    const DWORD dwState = TWS_BACK_ENABLED | TWS_HOME_ENABLED | TWS_FORWARD_ENABLED | TWS_END_ENABLED;
    EXPECT_EQ(static_cast<DWORD>(TWS_FORWARD_ENABLED | TWS_END_ENABLED), m_strip.GetTabStyle() & dwState);
    // Seen from the start: home, back, forward, end, each a button length and
    // a gap apart.
    const CRect rcHome = m_strip.GetButtonRect(CExtTabWnd::HIT_HOME_BUTTON);
    const CRect rcBack = m_strip.GetButtonRect(CExtTabWnd::HIT_BACK_BUTTON);
    const CRect rcForward = m_strip.GetButtonRect(CExtTabWnd::HIT_FORWARD_BUTTON);
    const CRect rcEnd = m_strip.GetButtonRect(CExtTabWnd::HIT_END_BUTTON);
    EXPECT_EQ(nWidth - 2 - 2, rcEnd.right);
    EXPECT_EQ(rcEnd.left - 2, rcForward.right);
    EXPECT_EQ(rcForward.left - 2, rcBack.right);
    EXPECT_EQ(rcBack.left - 2, rcHome.right);
    EXPECT_TRUE(m_strip.GetButtonRect(CExtTabWnd::HIT_CLOSE_BUTTON).IsRectEmpty());

    m_strip.ScrollItems(60, false);
    Layout();
    EXPECT_EQ(60, m_strip.GetScrollPos());
    EXPECT_EQ(static_cast<DWORD>(TWS_BACK_ENABLED | TWS_HOME_ENABLED), m_strip.GetTabStyle() & dwState);
    EXPECT_EQ(0, m_strip.GetFirstVisibleIndex());
    EXPECT_EQ(2, m_strip.GetLastVisibleIndex());
}

TEST_F(LayoutTest, FitItemsShareTheLengthWhenTheyOverflow)
{
    CreateStrip(TWS_FIT_ITEMS, 100);
    const int nWidth = 150 + 4 + ButtonsExtent();
    m_strip.SetWindowPos(nullptr, 0, 0, nWidth, 40, SWP_NOZORDER | SWP_NOMOVE);
    AddItems({"a", "b", "c"});
    ForceSizes({{"a", {60, 20}}, {"b", {70, 20}}, {"c", {80, 20}}});
    Layout();
    ASSERT_EQ(150, m_strip.GetItemsArea().Width());
    EXPECT_EQ(60, m_strip.GetScrollMaxPos()) << "the range of the measured lengths";
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(CRect(i * 50, 2, i * 50 + 50, 22), m_strip.GetItemAt(i)->GetItemRect()) << i;
        EXPECT_TRUE(m_strip.GetItemAt(i)->IsShrunk()) << i;
    }
    EXPECT_TRUE(m_strip.HasShrunkItems());
    for (LONG nCode = CExtTabWnd::HIT_BACK_BUTTON; nCode >= CExtTabWnd::HIT_END_BUTTON; --nCode)
        EXPECT_TRUE(m_strip.GetButtonRect(nCode).IsRectEmpty()) << nCode;

    // Items that fit keep their lengths, unless always equal.
    ForceSizes({{"a", {30, 20}}, {"b", {40, 20}}, {"c", {50, 20}}});
    Layout();
    EXPECT_EQ(40, m_strip.GetItemAt(1)->GetItemRect().Width());
    EXPECT_FALSE(m_strip.HasShrunkItems());
    m_strip.ModifyTabStyle(0, TWS_ALWAYS_EQUAL);
    Layout();
    EXPECT_EQ(50, m_strip.GetItemAt(0)->GetItemRect().Width());
    EXPECT_EQ(50, m_strip.GetItemAt(1)->GetItemRect().Width());
    EXPECT_FALSE(m_strip.GetItemAt(1)->IsShrunk());
}

TEST_F(LayoutTest, HiddenScrollButtonsKeepTheirSpace)
{
    CreateStrip(TWS_AUTOHIDE_SCROLL | TWS_HOME_BUTTON | TWS_CLOSE_BUTTON, 300);
    AddItems({"a", "b"});
    ForceSizes({{"a", {60, 20}}, {"b", {70, 20}}});
    Layout();
    EXPECT_EQ(0, m_strip.GetScrollMaxPos());
    for (LONG nCode : {CExtTabWnd::HIT_BACK_BUTTON, CExtTabWnd::HIT_FORWARD_BUTTON, CExtTabWnd::HIT_HOME_BUTTON})
        EXPECT_TRUE(m_strip.GetButtonRect(nCode).IsRectEmpty()) << nCode;
    EXPECT_FALSE(m_strip.GetButtonRect(CExtTabWnd::HIT_CLOSE_BUTTON).IsRectEmpty());
    EXPECT_EQ(300 - ButtonsExtent(), m_strip.GetItemsArea().right) << "the space stays reserved";
}

TEST_F(LayoutTest, GroupsAreSetApartAndCollapsedToTheirCurrentItem)
{
    CreateStrip(TWS_GROUPED, 400);
    const CExtCmdIcon icon = MakeIcon(16, 16);
    const char* const texts[] = {"Um", "Dois", "Tres", "Quatro", "Cinco"};
    for (int i = 0; i < 5; ++i)
        m_strip.InsertItem(texts[i], &icon, i == 2 ? TIS_GROUP_START : 0);
    m_strip.SetSelection(3);
    m_strip.SetSelection(0);
    Layout();
    // Collapsed: the icon and its margins; the current item of a group at
    // full length.
    const int nCollapsed = 16 + 7;
    const int nFull0 = MeasureLabel("Um").cx + 16 + 3 + 7;
    const int nFull1 = MeasureLabel("Quatro").cx + 16 + 3 + 7;
    EXPECT_EQ(10 + nFull0 + nCollapsed + 20 + nFull1 + 2 * nCollapsed, m_strip.GetItemsExtent());
    const int xLefts[] = {0, nFull0, nFull0 + nCollapsed + 20, nFull0 + nCollapsed + 20 + nCollapsed,
                          nFull0 + nCollapsed + 20 + nCollapsed + nFull1};
    const int nLengths[] = {nFull0, nCollapsed, nCollapsed, nFull1, nCollapsed};
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(xLefts[i], m_strip.GetItemAt(i)->GetItemRect().left) << i;
        EXPECT_EQ(nLengths[i], m_strip.GetItemAt(i)->GetItemRect().Width()) << i;
    }
    EXPECT_EQ(0, m_strip.GetItemsArea().top) << "no inset across in grouped mode";

    // Full items: every item at its own length, the gap stays.
    m_strip.ModifyTabStyle(0, TWS_GROUP_FULL_ITEMS);
    Layout();
    EXPECT_EQ(m_strip.GetItemAt(1)->GetItemRect().right + 20, m_strip.GetItemAt(2)->GetItemRect().left);
    EXPECT_EQ(MeasureLabel("Tres").cx + 26, m_strip.GetItemAt(2)->GetItemRect().Width());
}

TEST_F(LayoutTest, TheSelectionsRowLiesNextToThePage)
{
    struct Case
    {
        DWORD dwOrientation;
        int nFirstRowItem; // the item of the row placed nearest the window edge
    };
    const Case cases[] = {{0, 3}, {1, 0}};
    for (const Case& c : cases)
    {
        if (m_strip.GetSafeHwnd() != nullptr)
            m_strip.DestroyWindow();
        m_strip.RemoveAllItems();
        CreateStrip(TWS_MULTI_ROW | c.dwOrientation, 200, 60);
        AddItems({"0", "1", "2", "3", "4"});
        for (const char* p : {"0", "1", "2", "3", "4"})
            m_strip.m_forcedSizes[p] = CSize(60, 20);
        m_strip.SetSelection(1);
        Layout();
        const int yFirst = m_strip.GetItemsArea().top;
        const int yOther = c.nFirstRowItem == 3 ? 0 : 3;
        EXPECT_EQ(yFirst, m_strip.GetItemAt(c.nFirstRowItem)->GetItemRect().top) << c.dwOrientation;
        EXPECT_EQ(yFirst + 20, m_strip.GetItemAt(yOther)->GetItemRect().top) << c.dwOrientation;
        EXPECT_EQ(0, m_strip.GetItemAt(0)->GetItemRect().left);
        EXPECT_EQ(120, m_strip.GetItemAt(2)->GetItemRect().left);
        EXPECT_EQ(60, m_strip.GetItemAt(4)->GetItemRect().left);
        EXPECT_EQ(40, m_strip.GetItemsArea().Height()) << "two rows";
        EXPECT_TRUE(m_strip.GetItemAt(2)->IsRowEnd());
        EXPECT_EQ(0, m_strip.GetScrollMaxPos());
    }
}

// An item longer than a row stands in a row of its own; no empty row is made
// before it.
TEST_F(LayoutTest, AnItemLongerThanARowTakesOneRow)
{
    CreateStrip(TWS_MULTI_ROW, 200, 80);
    AddItems({"long", "b"});
    ForceSizes({{"long", {260, 20}}, {"b", {60, 20}}});
    Layout();
    EXPECT_EQ(40, m_strip.GetItemsArea().Height()) << "two rows";
    EXPECT_EQ(m_strip.GetItemsArea().top, m_strip.GetItemAt(0)->GetItemRect().top);
    EXPECT_EQ(m_strip.GetItemsArea().top + 20, m_strip.GetItemAt(1)->GetItemRect().top);
}

TEST_F(LayoutTest, ARowWithoutVisibleItemsTakesNoEqualLength)
{
    // One visible item, then a row of hidden ones.
    CreateStrip(TWS_MULTI_ROW | TWS_FIT_ITEMS | TWS_ALWAYS_EQUAL, 200, 60);
    m_strip.InsertItem("a");
    m_strip.InsertItem("b", nullptr, TIS_INVISIBLE);
    m_strip.InsertItem("c", nullptr, TIS_INVISIBLE);
    Layout();
    EXPECT_EQ(0, m_strip.GetFirstVisibleIndex());
    EXPECT_EQ(0, m_strip.GetLastVisibleIndex());
    EXPECT_EQ(m_strip.GetItemsArea().Width(), m_strip.GetItemAt(0)->GetItemRect().Width());
    EXPECT_EQ(0, m_strip.ItemHitTest(m_strip.GetItemsArea().CenterPoint()));
}

// A frame that docks the strip in its layout, on every side.
class CTestFrame : public CFrameWnd
{};

TEST_F(LayoutTest, TheStripDocksIntoItsParentsLayout)
{
    struct Case
    {
        int nOrientation;
        bool bRightToLeft;
        const char* pszEdge;
    };
    const Case cases[] = {
        {0, false, "top"}, {1, false, "bottom"}, {2, false, "left"}, {3, false, "right"}, {2, true, "right"},
    };
    for (const Case& c : cases)
    {
        CTestFrame* pFrame = new CTestFrame;
        ASSERT_TRUE(pFrame->CreateEx(c.bRightToLeft ? WS_EX_LAYOUTRTL : 0, AfxRegisterWndClass(0), "frame",
                                     WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(50, 50, 450, 350), nullptr, 0));
        CTestTabWnd strip;
        ASSERT_TRUE(strip.Create(pFrame, CRect(0, 0, 10, 10), AFX_IDW_CONTROLBAR_FIRST + 40,
                                 WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, static_cast<DWORD>(c.nOrientation)));
        strip.InsertItem("Lotes");
        pFrame->RecalcLayout();
        CRect rcClient, rcStrip;
        pFrame->GetClientRect(&rcClient);
        strip.GetWindowRect(&rcStrip);
        ::MapWindowPoints(nullptr, pFrame->m_hWnd, reinterpret_cast<LPPOINT>(&rcStrip), 2);
        rcStrip.NormalizeRect();
        const int nThickness = 20 + (c.nOrientation == 1 || c.bRightToLeft || c.nOrientation == 3 ? 2 : 0) + 6;
        const std::string sEdge = c.pszEdge;
        if (sEdge == "top")
            EXPECT_EQ(CRect(0, 0, rcClient.right, nThickness), rcStrip);
        else if (sEdge == "bottom")
            EXPECT_EQ(CRect(0, rcClient.bottom - nThickness, rcClient.right, rcClient.bottom), rcStrip);
        else if (sEdge == "left")
            EXPECT_EQ(CRect(0, 0, nThickness, rcClient.bottom), rcStrip);
        else
            EXPECT_EQ(CRect(rcClient.right - nThickness, 0, rcClient.right, rcClient.bottom), rcStrip)
                << (c.bRightToLeft ? "a left strip right to left" : "right");
        strip.DestroyWindow();
        pFrame->DestroyWindow();
    }
}

} // namespace
