// The notebook strip: the palette and its counter, the colour query with
// hovering, the item sizes, the background with the selected tab's colour,
// moving a tab, the metrics and the style of a strip subclassed from an
// existing window.
#include "tabs_test_support.h"

#include "toolkit/tabs/tab_one_note_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/screen_depth.h"

#include <map>

namespace {

using namespace tabs_test;

// The palette as the strip's users know it: light and dark colour of each of
// the seven pairs.
struct PalettePair
{
    COLORREF clrLight;
    COLORREF clrDark;
};
// The values are COLORREFs, with blue in the high byte and red in the low one: entry 3, 0x00E2E1F9
// and 0x009795EE, is RGB(249, 225, 226) and RGB(238, 149, 151), the form some tests below spell
// out.
constexpr PalettePair kPalette[7] = {
    {0x00F7E6DD, 0x00E4A88A}, {0x00D5F4FF, 0x0069D8FF}, {0x00E2F0EA, 0x0097C9B7}, {0x00E2E1F9, 0x009795EE},
    {0x00F5E3EA, 0x00DE9EB4}, {0x00E8ECE0, 0x00AEBA91}, {0x00D9E9FC, 0x0078B0F6},
};

// A notebook strip whose items take a measured size the test gives, before
// the notebook's own adjustment.
class CTestNotebook : public CExtTabOneNoteWnd
{
public:
    // Keyed by the item's text, so items with the same text share a size. An item whose text is
    // missing here keeps the size it came in with.
    std::map<std::string, CSize> m_measured;
    void AdjustItemSize(TAB_ITEM_INFO* pTii, CDC& dc, SIZE& size) override
    {
        const auto it = m_measured.find(pTii->GetText());
        if (it != m_measured.end())
            size = it->second;
        // The base call comes last, so that the notebook's own lengthening and fixed thickness
        // apply to the size given above, not to one measured from a font.
        CExtTabOneNoteWnd::AdjustItemSize(pTii, dc, size);
    }
};

// The strip is a member, so its C++ object outlives its window. A test may destroy the window and
// create it again, as ItemSizesAndMetrics does for each orientation.
class NotebookTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pWindow = new test_support::TestWindow(420, 200);
        m_pParent = CWnd::FromHandle(m_pWindow->hwnd());
    }
    void TearDown() override
    {
        // The override is set through a free function and lives outside the fixture, so a leftover
        // 8 would change the fills in later tests.
        SetThemeScreenBitsPerPixelOverride(0);
        // The strip goes before the window that hosts it. The check covers tests that never
        // created it or have already destroyed it.
        if (m_strip.GetSafeHwnd() != nullptr)
            m_strip.DestroyWindow();
        delete m_pWindow;
        test_support::PumpPending();
    }
    void CreateStrip(DWORD dwTabStyle, int cx = 360, int cy = 60)
    {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(m_strip.Create(m_pParent, CRect(0, 0, cx, cy), 100, WS_CHILD | WS_VISIBLE, dwTabStyle));
        m_strip.m_bReflectParentSizing = false;
    }
    void Layout()
    {
        m_strip.UpdateTabWnd(false);
        m_strip.RecalcLayout();
    }
    // Returns an AssertionResult so that a failure shows both pairs in hex. The dynamic_cast turns
    // a null item or one of another type into a failure message too, not a crash.
    static ::testing::AssertionResult HasPair(const CExtTabWnd::TAB_ITEM_INFO* pTii, COLORREF clrLight,
                                              COLORREF clrDark)
    {
        const auto* pNote = dynamic_cast<const CExtTabOneNoteWnd::TAB_ITEM_INFO_ONENOTE*>(pTii);
        if (pNote == nullptr)
            return ::testing::AssertionFailure() << "not a notebook item";
        if (pNote->GetColorLight() != clrLight || pNote->GetColorDark() != clrDark)
            return ::testing::AssertionFailure()
                   << std::hex << "pair " << pNote->GetColorLight() << "/" << pNote->GetColorDark() << ", expected "
                   << clrLight << "/" << clrDark;
        return ::testing::AssertionSuccess();
    }
    // The strip painted into a 32-bit bitmap of its client size.
    struct Painted
    {
        CDC dc;
        CBitmap bmp;
        CBitmap* pOld = nullptr;
        // A bitmap cannot be deleted while it is selected into a DC. The body puts the old one
        // back first, and then the members go in reverse order, bmp before dc.
        ~Painted()
        {
            if (pOld != nullptr)
                dc.SelectObject(pOld);
        }
    };
    void PaintStrip(Painted& p)
    {
        CRect rcClient;
        m_strip.GetClientRect(&rcClient);
        // The bitmap is made compatible with the screen, because a fresh memory DC holds a
        // monochrome bitmap and would give a monochrome copy.
        CClientDC dcScreen(nullptr);
        ASSERT_TRUE(p.dc.CreateCompatibleDC(&dcScreen));
        ASSERT_TRUE(p.bmp.CreateCompatibleBitmap(&dcScreen, rcClient.Width(), rcClient.Height()));
        p.pOld = p.dc.SelectObject(&p.bmp);
        // A filler that none of the expected colours equals, so a pixel the strip leaves out fails
        // the comparison.
        p.dc.FillSolidRect(&rcClient, RGB(1, 2, 3));
        m_strip.PaintTabWnd(p.dc, rcClient);
    }

    test_support::TestWindow* m_pWindow = nullptr;
    CWnd* m_pParent = nullptr;
    CTestNotebook m_strip;
};

TEST_F(NotebookTest, PaletteRunsOnOverGivenColoursAndRemovals)
{
    CreateStrip(0);
    // Three palette tabs, one with given colours, six more palette tabs.
    for (int i = 0; i < 3; ++i)
        m_strip.InsertItem("p");
    // The cast of the null icon picks the CExtCmdIcon overload, since a bare nullptr would fit the
    // HICON form as well.
    m_strip.InsertItem("given", static_cast<const CExtCmdIcon*>(nullptr), 0, -1, 0, RGB(1, 2, 3), RGB(4, 5, 6));
    for (int i = 0; i < 6; ++i)
        m_strip.InsertItem("p");
    // -1 marks the tab with its own colours. The nine others take pairs 0 to 6 and then wrap to 0
    // and 1, so the given tab uses up no pair.
    const int kExpectedPair[10] = {0, 1, 2, -1, 3, 4, 5, 6, 0, 1};
    for (int i = 0; i < 10; ++i)
    {
        SCOPED_TRACE(i);
        if (kExpectedPair[i] < 0)
            EXPECT_TRUE(HasPair(m_strip.GetItemAt(i), RGB(1, 2, 3), RGB(4, 5, 6)));
        else
            EXPECT_TRUE(
                HasPair(m_strip.GetItemAt(i), kPalette[kExpectedPair[i]].clrLight, kPalette[kExpectedPair[i]].clrDark));
    }
    // The counter is a running count that is not reduced to the palette's seven entries: it reads
    // 9, and the next tab takes pair 9 % 7 = 2.
    EXPECT_EQ(9, m_strip.GetPaletteCounter());

    // Only one colour given: both come from the palette.
    m_strip.InsertItem("half", static_cast<const CExtCmdIcon*>(nullptr), 0, -1, 0, COLORREF(-1), RGB(9, 9, 9));
    EXPECT_TRUE(HasPair(m_strip.GetItemAt(10), kPalette[2].clrLight, kPalette[2].clrDark));

    // Removing tabs does not rewind the palette.
    m_strip.RemoveItems(0, 11);
    // Ten palette tabs have been inserted by now, so this one takes pair 10 % 7 = 3 although the
    // strip is empty again.
    m_strip.InsertItem("after");
    EXPECT_TRUE(HasPair(m_strip.GetItemAt(0), kPalette[3].clrLight, kPalette[3].clrDark));

    // The HICON form takes the palette the same way.
    m_strip.InsertItem("icon", static_cast<HICON>(nullptr), false);
    EXPECT_TRUE(HasPair(m_strip.GetItemAt(1), kPalette[4].clrLight, kPalette[4].clrDark));
}

TEST_F(NotebookTest, PaletteColoursByIndex)
{
    CreateStrip(0);
    const COLORREF clrFace = g_PaintManager->GetColor(COLOR_3DFACE, &m_strip);
    struct Row
    {
        int nIndex;
        COLORREF clrLight, clrDark;
    };
    // An index below zero gives the face colour twice, and larger ones wrap: 14 % 7 = 0. Row 3 is
    // written in RGB form to pin the byte order of the table.
    const Row rows[] = {
        {-1, clrFace, clrFace},
        {0, kPalette[0].clrLight, kPalette[0].clrDark},
        {3, RGB(249, 225, 226), RGB(238, 149, 151)},
        {6, kPalette[6].clrLight, kPalette[6].clrDark},
        {14, kPalette[0].clrLight, kPalette[0].clrDark},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.nIndex);
        COLORREF clrLight = 0, clrDark = 0;
        m_strip.GetPaletteColors(r.nIndex, &clrLight, &clrDark);
        EXPECT_EQ(r.clrLight, clrLight);
        EXPECT_EQ(r.clrDark, clrDark);
    }
    // Either pointer may be null.
    COLORREF clrDark = 0;
    m_strip.GetPaletteColors(1, nullptr, &clrDark);
    EXPECT_EQ(kPalette[1].clrDark, clrDark);
    // Asking for colours by index is a plain query and leaves the insertion counter alone.
    EXPECT_EQ(0, m_strip.GetPaletteCounter());
}

TEST_F(NotebookTest, ItemColoursKeepTheTabsPairUnlessHoveredAndEnabled)
{
    CreateStrip(0);
    m_strip.InsertItem("a");
    COLORREF clrInner = 0, clrBorder = 0, clrHoverLight = 0, clrHoverDark = 0, clrText = 0;
    // The hover fills are fetched once with hovered and enabled both true. They are what the
    // second row expects in place of the tab's own pair.
    g_PaintManager->GetOneNoteTabItemColors(false, true, true, clrInner, clrBorder, clrHoverLight, clrHoverDark,
                                            clrText);
    struct Row
    {
        bool bHover, bEnabled;
        COLORREF clrLight, clrDark;
    };
    const Row rows[] = {
        {false, true, kPalette[0].clrLight, kPalette[0].clrDark},
        {true, true, clrHoverLight, clrHoverDark},
        {true, false, kPalette[0].clrLight, kPalette[0].clrDark},
        {false, false, kPalette[0].clrLight, kPalette[0].clrDark},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(::testing::Message() << "hover " << r.bHover << " enabled " << r.bEnabled);
        COLORREF b1 = 0, b2 = 0, clrLight = 0, clrDark = 0, t = 0;
        m_strip.GetItemColors(0, false, r.bHover, r.bEnabled, &b1, &b2, &clrLight, &clrDark, &t);
        EXPECT_EQ(r.clrLight, clrLight);
        EXPECT_EQ(r.clrDark, clrDark);
        COLORREF e1 = 0, e2 = 0, eLight = 0, eDark = 0, eText = 0;
        // Border and text colours are compared with the theme's answer for the same flags, because
        // only the two fills are replaced by the tab's pair.
        g_PaintManager->GetOneNoteTabItemColors(false, r.bHover, r.bEnabled, e1, e2, eLight, eDark, eText);
        EXPECT_EQ(e1, b1);
        EXPECT_EQ(e2, b2);
        EXPECT_EQ(eText, t);
    }
    // A negative index keeps the theme's fills; null pointers are skipped.
    COLORREF clrLight = 0;
    m_strip.GetItemColors(-1, false, false, true, nullptr, nullptr, &clrLight, nullptr, nullptr);
    COLORREF e1 = 0, e2 = 0, eLight = 0, eDark = 0, eText = 0;
    g_PaintManager->GetOneNoteTabItemColors(false, false, true, e1, e2, eLight, eDark, eText);
    EXPECT_EQ(eLight, clrLight);
    EXPECT_TRUE(m_strip.IsHoverRepaintNeeded());
    EXPECT_TRUE(m_strip.IsNotebookStyle());
}

TEST_F(NotebookTest, ItemSizesAndMetrics)
{
    struct Row
    {
        DWORD dwOrientation;
        bool bHorz;
    };
    for (const Row& r : {Row{0, true}, Row{1, true}, Row{2, false}, Row{3, false}})
    {
        SCOPED_TRACE(r.dwOrientation);
        CreateStrip(r.dwOrientation, r.bHorz ? 360 : 60, r.bHorz ? 60 : 300);
        for (const char* p : {"a", "b", "c"})
        {
            m_strip.m_measured[p] = r.bHorz ? CSize(60, 25) : CSize(25, 60);
            m_strip.InsertItem(p);
        }
        Layout();
        // Each measured length of 60 grows by 4 to 64, and the first visible tab gets 16 more, 80,
        // for its slanted edge. The thickness becomes 19 whatever was measured, here 25.
        const int kLengths[3] = {80, 64, 64};
        for (int i = 0; i < 3; ++i)
        {
            const CSize size = m_strip.GetItemAt(i)->GetSize();
            EXPECT_EQ(kLengths[i], r.bHorz ? size.cx : size.cy) << i;
            EXPECT_EQ(19, r.bHorz ? size.cy : size.cx) << i;
        }
        // The first visible tab takes the extra length.
        m_strip.GetItemAt(0)->SetVisible(false);
        Layout();
        const CSize size = m_strip.GetItemAt(1)->GetSize();
        EXPECT_EQ(80, r.bHorz ? size.cx : size.cy);
        int a = 0, b = 0, c = 0;
        m_strip.QueryThemeMetrics(a, b, c);
        EXPECT_EQ(1, a);
        EXPECT_EQ(2, b);
        EXPECT_EQ(3, c);
        m_strip.DestroyWindow();
        // The items outlive the window, so they are removed by hand. Otherwise the next
        // orientation would start with the hidden tab and the old sizes at indexes 0 to 2.
        m_strip.RemoveAllItems();
    }
}

TEST_F(NotebookTest, FirstTabOfEachRowIsLongerInMultiRowMode)
{
    // With a width of 200, a and b take 80 + 64 = 144, and another 64 would make 208, which no
    // longer fits.
    CreateStrip(TWS_MULTI_ROW, 200, 90);
    for (const char* p : {"a", "b", "c", "d"})
    {
        m_strip.m_measured[p] = CSize(60, 25);
        m_strip.InsertItem(p);
    }
    Layout();
    // a (80) and b (64) fill the first row of 200; c starts the second row.
    ASSERT_TRUE(m_strip.GetItemAt(1)->IsRowEnd() || m_strip.GetItemAt(2)->IsRowEnd());
    int nRowStart = -1;
    // A tab starts a row when the one before it is marked as a row end. Without a break the loop
    // keeps the last such start, and -1 remains if there was only one row.
    for (int i = 1; i < 4; ++i)
        if (m_strip.GetItemAt(i - 1)->IsRowEnd())
            nRowStart = i;
    ASSERT_GT(nRowStart, 0);
    Layout(); // the row ends of the first layout decide the second measure
    EXPECT_EQ(80, m_strip.GetItemAt(nRowStart)->GetSize().cx);
}

TEST_F(NotebookTest, BackgroundTakesTheSelectedTabsDarkColour)
{
    CreateStrip(1 /* bottom */);
    for (int i = 0; i < 3; ++i)
        m_strip.InsertItem("t");
    // Three tabs came before, so the counter stands at 3 and this tab gets the pair whose dark
    // colour is RGB(238, 149, 151).
    m_strip.InsertItem("pair3"); // the fourth palette pair
    Layout();
    const CRect rcMargin = m_strip.GetMarginArea();
    ASSERT_FALSE(rcMargin.IsRectEmpty());
    CRect rcClient;
    m_strip.GetClientRect(&rcClient);
    // A point of the margin area beyond the tabs, the shadow line below it,
    // and the client's top row.
    const CPoint ptMargin(rcClient.right - 3, rcMargin.bottom - 1);
    // A CRect's bottom is exclusive: bottom - 1 is the last row of the margin, and bottom is the
    // first row after it, where the shadow line runs.
    const CPoint ptLine(rcClient.right - 3, rcMargin.bottom);
    const CPoint ptTop(rcClient.right - 3, rcClient.top);
    const COLORREF clrShadow = g_PaintManager->GetColor(COLOR_3DSHADOW, &m_strip);
    const COLORREF clrFace = g_PaintManager->GetColor(COLOR_3DFACE, &m_strip);
    const COLORREF clrWindow = g_PaintManager->GetColor(COLOR_WINDOW, &m_strip);
    struct Row
    {
        const char* pszCase;
        int nSelect;
        int nBitsPerPixel;
        COLORREF clrFill;
    };
    const Row rows[] = {
        {"pair 3 selected", 3, 0, RGB(238, 149, 151)},
        {"no selection", -1, 0, clrFace},
        {"8 bpp, selection", 3, 8, clrWindow},
        {"8 bpp, no selection", -1, 8, clrFace},
    };
    for (const Row& r : rows)
    {
        SCOPED_TRACE(r.pszCase);
        // The depth is set before the strip paints, since it decides between the tab's dark colour
        // and the solid window colour. Without a selection both depths give the face colour.
        SetThemeScreenBitsPerPixelOverride(r.nBitsPerPixel);
        m_strip.SetSelection(r.nSelect);
        Painted p;
        PaintStrip(p);
        EXPECT_EQ(r.clrFill, p.dc.GetPixel(ptMargin));
        EXPECT_EQ(r.clrFill, p.dc.GetPixel(ptTop));
        EXPECT_EQ(clrShadow, p.dc.GetPixel(ptLine));
    }
}

TEST_F(NotebookTest, MovedTabKeepsItsColours)
{
    CreateStrip(TWS_DRAG_REORDER);
    for (int i = 0; i < 3; ++i)
        m_strip.InsertItem("t");
    m_strip.SetSelection(0);
    // The order 0, 1, 2 becomes 1, 2, 0. Tab and selection travel together, and the counter stays
    // at 3 because a move takes no new pair.
    ASSERT_TRUE(m_strip.MoveItem(0, 2));
    EXPECT_TRUE(HasPair(m_strip.GetItemAt(2), kPalette[0].clrLight, kPalette[0].clrDark));
    EXPECT_TRUE(HasPair(m_strip.GetItemAt(0), kPalette[1].clrLight, kPalette[1].clrDark));
    EXPECT_EQ(2, m_strip.GetSelection());
    EXPECT_EQ(3, m_strip.GetPaletteCounter());
}

TEST_F(NotebookTest, SubclassedWindowGetsTheNotebookStyle)
{
    ASSERT_TRUE(CExtTabWnd::RegisterTabWndClass());
    // The window is made by the system from the class name, so the strip's own Create never runs
    // and the style checked below has to come from subclassing.
    HWND hWnd = ::CreateWindowExA(0, CExtTabWnd::g_szClassName, "", WS_CHILD | WS_VISIBLE | 0x0013, 0, 0, 200, 40,
                                  m_pWindow->hwnd(), nullptr, ::GetModuleHandle(nullptr), nullptr);
    ASSERT_NE(nullptr, hWnd);
    CExtTabOneNoteWnd strip;
    ASSERT_TRUE(strip.SubclassWindow(hWnd));
    EXPECT_EQ(0x00405340u, strip.GetTabStyle());
    // The strip is a local object, so its window is destroyed while the object is still whole.
    strip.DestroyWindow();
}

} // namespace
