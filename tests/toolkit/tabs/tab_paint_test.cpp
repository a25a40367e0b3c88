// The strip's painting, through a paint manager that records what it is
// asked: the order of the calls, the close-button states, grouped mode, a
// missing close glyph, the relayout after a theme switch, the selected item
// painted for the content-expansion popup; and Luna-Blue pixels against the
// painters' own output.
#include "tabs_test_support.h"

#include "tests/support/pixel_capture.h"
#include "tests/toolkit/theme/hiding_resource_manager.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/theme/res/skin_ids.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

namespace {

using namespace tabs_test;

// One PaintTabItem call, kept by value, so a test can still read it after the strip has changed
// state. The theme fills it in, and the tests look it up by nIndex.
struct PaintedItem
{
    int nIndex;
    bool bSelected;
    bool bGrouped;
    bool bHasCloseIcon;
    // What the owner answers for the item during painting. The tests expect 0 for the selected
    // item, 1 for an unselected or disabled one, 2 when hovered, 3 when pressed and 4 when the
    // button is not shown. It is -1 if the owner offers no theme services.
    int nCloseState;
    // Taken from the font handle passed to the painter, so a test sees the font really used and
    // not the style that asked for it.
    LONG nFontWeight;
    CRect rcItem;
};

// A theme that records the tab painting it is asked for.
class CRecordingTheme : public CExtPaintManager
{
    // InstallTheme is given a runtime class, not an object, so the theme needs this macro pair.
    // Each override below records its call and then forwards it unchanged to the base class, so
    // the strip is still really painted.
    DECLARE_DYNCREATE(CRecordingTheme)
public:
    std::vector<std::string> m_calls;
    std::vector<PaintedItem> m_items;
    // Print() clears the two vectors but leaves this count alone, so tests compare it before and
    // after. A newly installed theme object starts again at 0.
    int m_nLayouts = 0;

    void PaintTabClientArea(CDC& dc, const RECT& rcClient, const RECT& rcItems, const RECT& rcMargin,
                            DWORD dwOrientation, bool bGrouped, CObject* pOwner, LPARAM lParam) override
    {
        m_calls.push_back("background");
        CExtPaintManager::PaintTabClientArea(dc, rcClient, rcItems, rcMargin, dwOrientation, bGrouped, pOwner, lParam);
    }
    void PaintTabItem(CDC& dc, const RECT& rcItemsArea, bool bTopLeft, bool bHorz, bool bSelected, bool bCentered,
                      bool bGrouped, bool bInGroupActive, bool bInverted, const RECT& rcItem, int cx, int cy,
                      HFONT hFont, LPCTSTR lpszText, CExtCmdIcon* pIcon, CObject* pOwner, int nIndex, COLORREF c1,
                      COLORREF c2, COLORREF c3, COLORREF c4, COLORREF c5, bool bComposited) override
    {
        m_calls.push_back("item " + std::to_string(nIndex));
        // Null when the owner does not implement the services; the record then says no close icon
        // and state -1.
        CExtTabWndThemeServices* pServices = dynamic_cast<CExtTabWndThemeServices*>(pOwner);
        LOGFONT lf = {};
        ::GetObjectA(hFont, sizeof lf, &lf);
        // The owner is asked here, in the middle of painting, so the icon and state are those that
        // hold for this very paint.
        m_items.push_back(PaintedItem{nIndex, bSelected, bGrouped,
                                      pServices != nullptr && pServices->GetTabItemCloseButtonIcon(nIndex) != nullptr,
                                      pServices != nullptr ? pServices->GetTabItemCloseButtonState(nIndex) : -1,
                                      lf.lfWeight, rcItem});
        CExtPaintManager::PaintTabItem(dc, rcItemsArea, bTopLeft, bHorz, bSelected, bCentered, bGrouped, bInGroupActive,
                                       bInverted, rcItem, cx, cy, hFont, lpszText, pIcon, pOwner, nIndex, c1, c2, c3,
                                       c4, c5, bComposited);
    }
    void PaintTabButton(CDC& dc, const RECT& rc, LONG nHitTest, bool bTopLeft, bool bHorz, bool bEnabled, bool bHover,
                        bool bPushed, bool bGrouped, CObject* pOwner, LPARAM lParam, bool bNoFrame) override
    {
        // The text is the hit code followed by its flags: code -4 with bEnabled false gives
        // "button -4 disabled". Hover is not recorded.
        m_calls.push_back("button " + std::to_string(nHitTest) + (bEnabled ? "" : " disabled") +
                          (bPushed ? " pushed" : ""));
        CExtPaintManager::PaintTabButton(dc, rc, nHitTest, bTopLeft, bHorz, bEnabled, bHover, bPushed, bGrouped, pOwner,
                                         lParam, bNoFrame);
    }
    void OnPaintSessionComplete(CObject* pPainter, int nFlag) override
    {
        // Other painters may end sessions through the same theme; only those of a tab window go
        // into the list.
        if (dynamic_cast<CExtTabWnd*>(pPainter) != nullptr)
            m_calls.push_back("painted");
        CExtPaintManager::OnPaintSessionComplete(pPainter, nFlag);
    }
    void AdjustTabAreaExtent(CObject* pTabWnd, DWORD dwOrientation, int& nExtent, LPARAM lParam) override
    {
        // Counted here and not added to m_calls, so a layout during a print does not disturb the
        // expected order of paint calls.
        ++m_nLayouts;
        CExtPaintManager::AdjustTabAreaExtent(pTabWnd, dwOrientation, nExtent, lParam);
    }
};
IMPLEMENT_DYNCREATE(CRecordingTheme, CExtPaintManager)

// The same under another class name: installing it is a theme switch.
class COtherRecordingTheme : public CRecordingTheme
{
    // Deriving from CRecordingTheme keeps the static_cast in Theme() valid after the switch.
    DECLARE_DYNCREATE(COtherRecordingTheme)
};
IMPLEMENT_DYNCREATE(COtherRecordingTheme, CRecordingTheme)

// A 32-bit DIB section to print into.
class Canvas
{
public:
    Canvas(int cx, int cy) : m_rc(0, 0, cx, cy)
    {
        // The zeroed fields matter too: biCompression 0 is BI_RGB, which at 32 bits needs no
        // colour table.
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        bmi.bmiHeader.biWidth = cx;
        // A negative height makes the bitmap top-down, with row 0 at the top.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        m_hDC = ::CreateCompatibleDC(nullptr);
        m_hBitmap = ::CreateDIBSection(m_hDC, &bmi, DIB_RGB_COLORS, nullptr, nullptr, 0);
        // The DC's original bitmap is kept because the destructor must select it back: a bitmap
        // cannot be deleted while it is selected into a DC.
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        ::PatBlt(m_hDC, 0, 0, cx, cy, WHITENESS);
    }
    ~Canvas()
    {
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteObject(m_hBitmap);
        ::DeleteDC(m_hDC);
    }
    HDC Hdc() const { return m_hDC; }
    test_support::PixelCapture Capture() const
    {
        test_support::PixelCapture capture;
        capture.CaptureDC(m_hDC, m_rc);
        return capture;
    }

private:
    CRect m_rc;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
};

class PaintTest : public StripFixture
{
protected:
    void SetUp() override
    {
        StripFixture::SetUp();
        // Runs before the test body creates its strip, so the strip meets the recording theme from
        // the start. A failure here keeps the body from running.
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CRecordingTheme)));
    }
    // Valid only while a recording theme is installed, so not in the Luna-Blue test. It looks up
    // the current theme on each call; after a switch it answers the new object.
    CRecordingTheme& Theme() { return *static_cast<CRecordingTheme*>(g_PaintManager.GetPM()); }
    // Prints the strip and answers what the theme was asked.
    std::vector<std::string> Print()
    {
        // Cleared first, so the result covers this print alone and not earlier window paints.
        Theme().m_calls.clear();
        Theme().m_items.clear();
        Canvas canvas(400, 60);
        // SendMessage returns only after the strip has handled the print, so the records are
        // complete on the next line.
        m_strip.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(canvas.Hdc()), PRF_CLIENT);
        return Theme().m_calls;
    }
    // Answers the first record of that index, or null if the item was not painted. The pointer
    // goes into m_items and is dead after the next Print().
    const PaintedItem* Painted(int nIndex)
    {
        for (const PaintedItem& item : Theme().m_items)
            if (item.nIndex == nIndex)
                return &item;
        return nullptr;
    }
};

TEST_F(PaintTest, TheSelectedItemIsPaintedLastThenTheButtons)
{
    CreateStrip(TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED | TWS_TAB_LIST_BUTTON | TWS_HOME_BUTTON | TWS_END_BUTTON, 400);
    AddItems({"Lotes", "Lances", "Clientes", "Sala"});
    m_strip.SetSelection(1);
    // Item 1 is selected, so it leaves its place between 0 and 2 and comes last, on top of its
    // neighbours. The list button, -8, is disabled although there are items, because
    // TWS_TAB_LIST_ENABLED is not set yet.
    const std::vector<std::string> expected = {"background",
                                               "item 0",
                                               "item 2",
                                               "item 3",
                                               "item 1",
                                               "button -4 disabled",
                                               "button -5 disabled",
                                               "button -7",
                                               "button -8 disabled",
                                               "button -9 disabled",
                                               "button -10 disabled",
                                               "painted"};
    EXPECT_EQ(expected, Print());
    m_strip.ModifyTabStyle(0, TWS_TAB_LIST_ENABLED, true);
    // Index 8 follows from the order above: the background at 0, four items at 1 to 4, then
    // buttons -4, -5, -7 and -8.
    EXPECT_EQ("button -8", Print()[8]) << "enabled with items";
    m_strip.RemoveAllItems();
    // Without the four items the same button moves from index 8 to 4.
    EXPECT_EQ("button -8 disabled", Print()[4]) << "no items: the list is disabled";
}

TEST_F(PaintTest, CloseButtonStatesFollowSelectionHoverAndPress)
{
    CreateStrip(0, 400);
    AddItems({"Lotes", "Lances", "Clientes"});
    m_strip.ModifyTabStyleEx(0, TWSX_ITEM_CLOSE_BUTTONS);
    m_strip.GetItemAt(2)->ModifyStyle(0, TIS_DISABLED);
    m_strip.SetSelection(0);
    Print();
    EXPECT_EQ(0, Painted(0)->nCloseState) << "selected";
    EXPECT_EQ(1, Painted(1)->nCloseState) << "not selected";
    EXPECT_EQ(1, Painted(2)->nCloseState) << "disabled";
    EXPECT_TRUE(Painted(1)->bHasCloseIcon);

    // Hover tracking is started directly, so the test does not depend on where the real cursor is.
    ASSERT_TRUE(m_strip.OnHoverTrackStart(1));
    Print();
    EXPECT_EQ(2, Painted(1)->nCloseState) << "hovered";
    m_strip.OnHoverTrackEnd(true);

    // A press on the close button of item 1.
    Layout();
    // The rectangle comes from the layout, hence the Layout() call just before.
    const CPoint ptClose = m_strip.GetItemAt(1)->GetCloseButtonRect().CenterPoint();
    m_strip.OnMouseClick(ptClose, true, CExtTabWnd::MOUSE_LEFT, MK_LBUTTON);
    Print();
    EXPECT_EQ(3, Painted(1)->nCloseState) << "pressed";
    m_strip.OnPressTrackEnd(true);

    // In the course of the press the selection has moved from item 0 to item 1, so now item 1
    // answers 0 and item 0 answers 4.
    m_strip.ModifyTabStyleEx(0, TWSX_CLOSE_ON_SELECTED);
    Print();
    EXPECT_EQ(0, Painted(1)->nCloseState) << "the selection, pressed before";
    EXPECT_EQ(4, Painted(0)->nCloseState) << "only the selected item shows its close button";
    EXPECT_EQ(4, Painted(2)->nCloseState);
}

TEST_F(PaintTest, GroupedItemsHaveNoCloseGlyphAndNoBoldSelection)
{
    CreateStrip(TWS_BOLD_SELECTION, 400);
    m_strip.ModifyTabStyleEx(0, TWSX_ITEM_CLOSE_BUTTONS);
    AddItems({"Lotes", "Lances"});
    m_strip.SetSelection(1);
    Print();
    // Only the difference is checked, as the theme supplies the fonts and their exact weights.
    EXPECT_GT(Painted(1)->nFontWeight, Painted(0)->nFontWeight) << "the theme's bold font";
    EXPECT_FALSE(Painted(1)->bGrouped);

    // The bold and close-button styles stay set; grouped mode alone must override both.
    m_strip.ModifyTabStyle(0, TWS_GROUPED);
    Print();
    EXPECT_TRUE(Painted(1)->bGrouped);
    EXPECT_EQ(Painted(0)->nFontWeight, Painted(1)->nFontWeight);
    EXPECT_FALSE(Painted(0)->bHasCloseIcon);
    EXPECT_FALSE(Painted(1)->bHasCloseIcon);
}

TEST_F(PaintTest, WithoutTheGlyphBitmapItemsHaveNoCloseButtons)
{
    CHidingResourceManager* pHiding = new CHidingResourceManager({IDB_EXT_TAB_CLOSE_GLYPH});
    ScopedResourceManager scope(pHiding);
    CreateStrip(0, 400);
    AddItems({"Lotes"});
    Layout();
    // The size before the close-button style is set is the reference: an equal size afterwards
    // shows that no room is reserved for a missing glyph.
    const CSize sizePlain = m_strip.GetItemAt(0)->GetSize();
    m_strip.ModifyTabStyleEx(0, TWSX_ITEM_CLOSE_BUTTONS);
    Layout();
    EXPECT_EQ(sizePlain, m_strip.GetItemAt(0)->GetSize());
    EXPECT_TRUE(m_strip.GetItemAt(0)->GetCloseButtonRect().IsRectEmpty());
    Print();
    EXPECT_FALSE(Painted(0)->bHasCloseIcon);
}

TEST_F(PaintTest, ASwitchedThemeLaysTheStripOutBeforeItPaints)
{
    // A hidden strip: nothing paints it while the theme changes.
    CreateStrip(0, 400);
    m_strip.ShowWindow(SW_HIDE);
    AddItems({"Lotes"});
    // This first print settles any outstanding layout, so the count taken next is a stable base.
    Print();
    const int nLayouts = Theme().m_nLayouts;
    Print();
    EXPECT_EQ(nLayouts, Theme().m_nLayouts) << "the same theme paints the last layout";
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(COtherRecordingTheme)));
    // Theme() is now the new object. Its count of 0 shows that installing it did not lay out the
    // hidden strip, so the layout counted below belongs to the print.
    ASSERT_EQ(0, Theme().m_nLayouts);
    Print();
    EXPECT_EQ(1, Theme().m_nLayouts);
}

// The strip's answer to the content-expansion popup's paint request: the
// selected item, painted selected over the strip's background into the
// record's rectangle; without a selection (or a record) nothing and 0, so
// that the popup fills itself. A real popup over the selected item asks it
// as it paints.
TEST_F(PaintTest, TheContentExpansionPopupGetsTheSelectedItemPainted)
{
    CreateStrip(TWS_BOLD_SELECTION, 400);
    AddItems({"Lotes", "Lances"});
    Canvas canvas(100, 30);
    CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA data;
    // FromHandle gives a wrapper that does not own the DC; the canvas still deletes it.
    data.m_pDC = CDC::FromHandle(canvas.Hdc());
    data.m_rcItem = CRect(5, 4, 85, 26);
    const UINT nMsg = CExtContentExpandWnd::g_nMsgPaintItemContent;
    // Drops whatever creating and filling the strip may have painted.
    Theme().m_calls.clear();
    EXPECT_EQ(0, m_strip.SendMessage(nMsg, reinterpret_cast<WPARAM>(&data)));
    EXPECT_EQ(0, m_strip.SendMessage(nMsg, 0));
    EXPECT_TRUE(Theme().m_calls.empty());

    m_strip.SetSelection(1);
    Layout();
    // Only m_items is cleared. m_calls has been collecting since before the selection, so the
    // exact list expected below also shows that neither SetSelection nor Layout painted anything.
    Theme().m_items.clear();
    EXPECT_EQ(1, m_strip.SendMessage(nMsg, reinterpret_cast<WPARAM>(&data)));
    EXPECT_EQ((std::vector<std::string>{"background", "item 1"}), Theme().m_calls);
    ASSERT_EQ(1u, Theme().m_items.size());
    EXPECT_TRUE(Theme().m_items[0].bSelected);
    EXPECT_EQ(CRect(5, 4, 85, 26), Theme().m_items[0].rcItem);
    EXPECT_GT(Theme().m_items[0].nFontWeight, FW_NORMAL) << "the bold font of the selection";

    // Carries out the strip's pending paint now, before the popup is shown.
    m_strip.UpdateWindow();
    CRect rcItem = m_strip.GetItemAt(1)->GetItemRect();
    // Item rectangles are relative to the items area, so its left edge is added to get client
    // coordinates.
    rcItem.OffsetRect(m_strip.GetItemsArea().left, 0);
    CExtContentExpandWnd popup;
    ASSERT_TRUE(
        popup.ShowOverItem(rcItem, &m_strip, CExtContentExpandWnd::ECW_CONTENT | CExtContentExpandWnd::ECW_NO_CAPTURE));
    Theme().m_items.clear();
    popup.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // In the popup's own coordinates the item starts at the origin and keeps its size.
    const CRect rcPopupItem(0, 0, rcItem.Width(), rcItem.Height());
    bool bPaintedIntoPopup = false;
    // One match is enough, since other paints may be recorded as well.
    for (const PaintedItem& item : Theme().m_items)
        bPaintedIntoPopup |= item.nIndex == 1 && item.bSelected && item.rcItem == rcPopupItem;
    EXPECT_TRUE(bPaintedIntoPopup);
    popup.Dismiss();
}

// Luna-Blue paints the strip as its painters paint the same items, states
// and rectangles, called here in the strip's order.
TEST_F(PaintTest, LunaBlueStripMatchesThePaintersOwnOutput)
{
    // Replaces the recording theme from SetUp, so nothing is recorded in this test and only pixels
    // are compared.
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CreateStrip(TWS_CLOSE_BUTTON | TWS_CLOSE_ENABLED, 400, 40);
    AddItems({"Lotes", "Lances", "Clientes"});
    m_strip.SetSelection(1);
    Layout();
    Canvas strip(400, 40), painters(400, 40);
    m_strip.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(strip.Hdc()), PRF_CLIENT);

    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CDC dc;
    dc.Attach(painters.Hdc());
    const CRect rcClient(0, 0, 400, 40);
    const CRect A = m_strip.GetItemsArea();
    pPM->PaintTabClientArea(dc, rcClient, A, m_strip.GetMarginArea(), 0, false, &m_strip);
    // Region edges on the right and bottom are exclusive, so this admits one extra pixel column on
    // each side and one extra row below. SelectClipRgn copies the region, so the handle can be
    // selected again after each item and deleted at the end.
    HRGN hRgn = ::CreateRectRgn(A.left - 1, A.top, A.right + 1, A.bottom + 1);
    ::SelectClipRgn(dc.GetSafeHdc(), hRgn);
    // The selected item goes last, as in the strip; another order could leave different pixels
    // where items overlap.
    for (int i : {0, 2, 1})
    {
        CExtTabWnd::TAB_ITEM_INFO* pTii = m_strip.GetItemAt(i);
        CFont font;
        m_strip.CreateItemFont(font, i == 1, -1);
        const CRect rcItem = pTii->GetItemRect() + CPoint(A.left, 0);
        pPM->PaintTabItem(dc, A, true, true, i == 1, false, false, pTii->IsGroupCurrent(), false, rcItem,
                          pTii->GetTextSize().cx, pTii->GetTextSize().cy, font, pTii->GetText(), pTii->GetIcon(),
                          &m_strip, i, COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), COLORREF(-1), false);
        ::SelectClipRgn(dc.GetSafeHdc(), hRgn);
    }
    ::SelectClipRgn(dc.GetSafeHdc(), nullptr);
    ::DeleteObject(hRgn);
    // The clip has been removed by now, so it cannot cut the buttons. Only the close button is
    // enabled, matching TWS_CLOSE_ENABLED and a strip with nothing to scroll.
    for (LONG nCode : {CExtTabWnd::HIT_BACK_BUTTON, CExtTabWnd::HIT_FORWARD_BUTTON, CExtTabWnd::HIT_CLOSE_BUTTON})
        pPM->PaintTabButton(dc, m_strip.GetButtonRect(nCode), nCode, true, true, nCode == CExtTabWnd::HIT_CLOSE_BUTTON,
                            false, false, false, &m_strip, 0, false);
    // Without this the CDC destructor would delete a DC that the canvas owns and still has to
    // read.
    dc.Detach();

    const test_support::PixelCapture a = strip.Capture(), b = painters.Capture();
    // Differences are counted so that a mismatch gives one failure, not up to 400 x 40 = 16000.
    int nDifferent = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 400; ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                ++nDifferent;
    EXPECT_EQ(0, nDifferent);
    // Two blank canvases would also match. The bottom right pixel is taken as background, and
    // something must differ from it.
    const RECT rcBounds = a.BoundsNot(a.GetPixel(399, 39));
    EXPECT_FALSE(::IsRectEmpty(&rcBounds)) << "something was painted";
    a.SaveForDebug("tabs_luna_blue_strip");
}

} // namespace
