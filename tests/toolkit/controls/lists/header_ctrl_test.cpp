// The header's records, its own HDM_HITTEST and HitTestEx (dividers, hidden
// columns, the item button), the item layout as the theme is asked to paint
// it, the drop positions and MoveItem, width clamping, and the paint
// manager's bridge.
#include "lists_test_support.h"

#include "toolkit/theme/core/paint_manager_drawing.h"

#include <map>

namespace lists_test {
IMPLEMENT_DYNCREATE(CRecordingHeaderTheme, CExtPaintManager)
} // namespace lists_test

namespace {

using namespace lists_test;

class HeaderTest : public HeaderFixture
{};

TEST_F(HeaderTest, RecordsFollowInsertsAndDeletesOfItems)
{
    CreateHeader({50, 50, 50});
    m_header.GetItemExtendedData(0).tipText = "a";
    m_header.GetItemExtendedData(1).tipText = "b";
    m_header.GetItemExtendedData(2).tipText = "c";
    HDITEMA hdi = {};
    hdi.mask = HDI_WIDTH;
    hdi.cxy = 20;
    ASSERT_EQ(1, m_header.InsertItem(1, &hdi));
    // An index past the end appends, as the platform does.
    ASSERT_EQ(4, m_header.InsertItem(99, &hdi));
    ASSERT_TRUE(m_header.DeleteItem(2));
    EXPECT_FALSE(m_header.DeleteItem(17));
    ASSERT_EQ(4, m_header.GetItemCount());
    std::string tips;
    for (int i = 0; i < 4; ++i)
        tips += std::string(m_header.GetItemExtendedData(i).tipText) + ".";
    EXPECT_EQ("a..c..", tips);
    EXPECT_EQ(4, m_header.GetRecordCount());
    bool bRaised = false;
    try
    {
        m_header.GetItemExtendedData(4);
    }
    catch (CInvalidArgException* e)
    {
        e->Delete();
        bRaised = true;
    }
    EXPECT_TRUE(bRaised);
}

// Columns A 60, B 0, C 0, D 50, E 40: B and C are hidden between A and D.
TEST_F(HeaderTest, ItsOwnHitTestAnswersDividersAndOpenDividers)
{
    CreateHeader({60, 0, 0, 50, 40});
    struct Case
    {
        CPoint pt;
        int nItem;
        UINT nFlags;
    };
    const Case cases[] = {
        {{30, 10}, 0, 0},
        {{0, 10}, 0, HHT_ONDIVIDER},                  // no column before the first
        {{58, 10}, 0, HHT_ONDIVIDER | HHT_ONDIVOPEN}, // the next column is hidden
        {{60, 10}, 3, HHT_ONDIVIDER | HHT_ONDIVOPEN}, // the previous column is hidden
        {{62, 10}, 3, 0},
        {{80, 10}, 3, 0},
        {{109, 10}, 3, HHT_ONDIVIDER},
        {{110, 10}, 4, HHT_ONDIVIDER},
        {{200, 10}, -1, HHT_NOWHERE},
        {{30, -1}, -1, HHT_ABOVE},
        {{30, kHeaderHeight}, -1, HHT_BELOW},
    };
    for (const Case& c : cases)
    {
        HDHITTESTINFO hti = {};
        hti.pt = c.pt;
        const int nAnswer = static_cast<int>(m_header.SendMessage(HDM_HITTEST, 0, reinterpret_cast<LPARAM>(&hti)));
        EXPECT_EQ(c.nItem, nAnswer) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(c.nItem, hti.iItem) << c.pt.x << "," << c.pt.y;
        EXPECT_EQ(c.nFlags, hti.flags) << c.pt.x << "," << c.pt.y;
    }
    EXPECT_EQ(-1, m_header.SendMessage(HDM_HITTEST, 0, 0));
}

TEST_F(HeaderTest, HitTestExWalksIntoHiddenColumnsOnlyFromADivider)
{
    CreateHeader({60, 0, 0, 50, 40});
    SetIcon(m_header.GetItemExtendedData(4).buttonIcon, 16, 16);
    struct Case
    {
        CPoint pt;
        bool bPrefer;
        int nItem;
        bool bOnButton;
        bool bOnDivider;
    };
    // E is 110..150 with its button 128..150 (margins 3 + 16 + 3).
    const Case cases[] = {
        {{30, 10}, true, 0, false, false},   {{59, 10}, false, 0, false, true},
        {{59, 10}, true, 2, false, true}, // A's divider opens the last hidden column
        {{61, 10}, true, 2, false, true}, // D's left edge is C's divider
        {{61, 10}, false, 2, false, true},   {{80, 10}, true, 3, false, false}, // inside D nothing walks
        {{135, 10}, true, 4, true, false},   {{149, 10}, true, 4, false, true}, // the divider wins over the button
        {{1, 10}, true, 0, false, false}, // the first column's left edge is no divider
        {{300, 10}, true, -1, false, false},
    };
    for (const Case& c : cases)
    {
        bool bOnButton = true, bOnDivider = true;
        EXPECT_EQ(c.nItem, m_header.HitTestEx(c.pt, &bOnButton, &bOnDivider, c.bPrefer)) << c.pt.x << " " << c.bPrefer;
        EXPECT_EQ(c.bOnButton, bOnButton) << c.pt.x << " " << c.bPrefer;
        EXPECT_EQ(c.bOnDivider, bOnDivider) << c.pt.x << " " << c.bPrefer;
    }
}

TEST_F(HeaderTest, AFixedColumnHasNoDividerButStillOpensHiddenColumns)
{
    CreateHeader({60, 0, 50});
    auto& rec = m_header.GetItemExtendedData(0);
    rec.minWidth = rec.maxWidth = 60;
    bool bOnButton = false, bOnDivider = true;
    EXPECT_EQ(0, m_header.HitTestEx(CPoint(59, 10), &bOnButton, &bOnDivider, false));
    EXPECT_FALSE(bOnDivider);
    EXPECT_EQ(1, m_header.HitTestEx(CPoint(59, 10), &bOnButton, &bOnDivider, true));
    EXPECT_TRUE(bOnDivider);
    // Without the hidden column the fixed divider is no divider at all.
    m_header.SetItemWidth(1, 30);
    EXPECT_EQ(0, m_header.HitTestEx(CPoint(59, 10), &bOnButton, &bOnDivider, true));
    EXPECT_FALSE(bOnDivider);
}

TEST_F(HeaderTest, AnEmptyHeaderHitsNothingAndPaintsOnlyItsBackground)
{
    CreateHeader({});
    Theme().m_items.clear();
    Theme().m_nBackgrounds = 0;
    m_header.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_EQ(1, Theme().m_nBackgrounds);
    EXPECT_TRUE(Theme().m_items.empty());
    EXPECT_EQ(-1, m_header.HitTestEx(CPoint(10, 10), nullptr, nullptr, true));
    EXPECT_EQ(-1, m_header.HitTestDropPosition(CPoint(10, 10)));
    EXPECT_EQ(0, m_header.DoDragItem(0, CPoint(10, 10), true));
    EXPECT_EQ("", m_parent.Notes());
}

// The layout the theme is asked to paint with, under the base metrics:
// padding 3,2,3,2, button margins 3 and 3, icon and arrow gaps 3, arrow 15.
TEST_F(HeaderTest, ItemLayoutAsPainted)
{
    CreateHeader({120, 100, 18});
    SetIcon(m_header.GetItemExtendedData(0).icon, 16, 16);
    SetIcon(m_header.GetItemExtendedData(1).buttonIcon, 12, 10);
    CExtListCtrlDataSortOrder order;
    order.Add({0, false});
    order.Add({2, true});
    Theme().m_items.clear();
    m_header.SetSortOrder(order);

    const PaintedHeaderItem* a = Theme().Last(0);
    ASSERT_NE(nullptr, a);
    EXPECT_EQ(CRect(0, 0, 120, kHeaderHeight), a->rcItem);
    EXPECT_EQ(CRect(3, 2, 117, kHeaderHeight - 2), a->rcContent);
    EXPECT_EQ(CRect(3, 4, 19, 20), a->rcIcon);
    EXPECT_EQ(CRect(102, 2, 117, kHeaderHeight - 2), a->rcSortArrow);
    EXPECT_EQ(CRect(22, 2, 99, kHeaderHeight - 2), a->rcText);
    EXPECT_TRUE(a->bSorted);
    EXPECT_FALSE(a->bAscending);
    EXPECT_TRUE(CRect(a->rcButton).IsRectEmpty());
    EXPECT_EQ("A", a->text);

    // The button takes the right part of the item; the content ends there.
    const PaintedHeaderItem* b = Theme().Last(1);
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(CRect(202, 0, 220, kHeaderHeight), b->rcButton);
    EXPECT_EQ(CRect(205, 7, 217, 17), b->rcButtonIcon);
    EXPECT_EQ(CRect(123, 2, 199, kHeaderHeight - 2), b->rcContent);
    EXPECT_FALSE(b->bSorted);
    EXPECT_TRUE(CRect(b->rcSortArrow).IsRectEmpty());

    // A sort arrow that does not fit is dropped and the text keeps its width.
    const PaintedHeaderItem* c = Theme().Last(2);
    ASSERT_NE(nullptr, c);
    EXPECT_FALSE(c->bSorted);
    EXPECT_TRUE(CRect(c->rcSortArrow).IsRectEmpty());
    EXPECT_EQ(CRect(223, 2, 235, kHeaderHeight - 2), c->rcText);

    // The content measure adds up the same parts.
    CClientDC dc(&m_header);
    CRect rcA;
    MeasureTextRect(rcA, &dc, static_cast<HFONT>(Theme().m_FontNormal.GetSafeHandle()), "A", DT_SINGLELINE);
    EXPECT_EQ(CSize(16 + 3 + 3 + 15 + rcA.Width() + 2 + 6, std::max(16, rcA.Height()) + 4),
              m_header.MeasureItemContent(0));
    EXPECT_EQ(CSize(0, 0), m_header.MeasureItemContent(9));
}

TEST_F(HeaderTest, PrintsItselfAsItPaints)
{
    CreateHeader({60, 60});
    Theme().m_items.clear();
    CClientDC dcScreen(nullptr);
    CDC dc;
    dc.CreateCompatibleDC(&dcScreen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dcScreen, 360, kHeaderHeight);
    CBitmap* pOld = dc.SelectObject(&bmp);
    m_header.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
    const COLORREF clrBack = dc.GetPixel(300, 10);
    dc.SelectObject(pOld);
    ASSERT_EQ(2u, Theme().m_items.size());
    EXPECT_EQ("A", Theme().m_items[0].text);
    EXPECT_EQ("B", Theme().m_items[1].text);
    EXPECT_EQ(Theme().GetColor(1000, &m_header), clrBack) << "the theme's background right of the items";
}

TEST_F(HeaderTest, DropPositionsAndMovesInTheVisualOrder)
{
    CreateHeader({60, 60, 60, 60});
    // Each item decides by the nearer edge (a tie counts as the left one);
    // right of the last item is the end.
    const std::map<int, int> drops = {{10, 0},  {30, 0},  {31, 1},  {61, 1},  {70, 1},
                                      {100, 2}, {130, 2}, {170, 3}, {239, 4}, {300, 4}};
    for (const auto& d : drops)
        EXPECT_EQ(d.second, m_header.HitTestDropPosition(CPoint(d.first, 10))) << d.first;
    EXPECT_EQ(-1, m_header.HitTestDropPosition(CPoint(300, kHeaderHeight + 5)));

    struct Move
    {
        int nItem, nTarget;
        const char* after;
    };
    const Move moves[] = {
        {0, 0, "ABCD"},                                  // on itself
        {0, 1, "ABCD"},                                  // before the next one: where it is
        {0, 2, "BACD"}, {3, 0, "BDAC"},  {1, 4, "DACB"}, // 4: the end
        {2, 2, "DACB"}, {-1, 0, "DACB"}, {0, 5, "DACB"},
    };
    for (const Move& m : moves)
    {
        m_header.MoveItem(m.nItem, m.nTarget);
        EXPECT_EQ(m.after, OrderText()) << m.nItem << " before " << m.nTarget;
    }
    EXPECT_EQ(2, m_header.ItemIndexToVisualOrder(2));
    EXPECT_EQ(1, m_header.ItemIndexToVisualOrder(0));
    EXPECT_EQ(3, m_header.VisualOrderToItemIndex(0));
    EXPECT_EQ(-1, m_header.VisualOrderToItemIndex(4));
    EXPECT_EQ(-1, m_header.ItemIndexToVisualOrder(-1));
}

TEST_F(HeaderTest, SetItemWidthClampsToTheLimitsAndIgnoresUnknownItems)
{
    CreateHeader({60, 60});
    auto& rec = m_header.GetItemExtendedData(1);
    rec.minWidth = 20;
    rec.maxWidth = 90;
    const std::pair<int, int> widths[] = {{50, 50}, {5, 20}, {300, 90}, {-10, 20}};
    for (const auto& w : widths)
    {
        m_header.SetItemWidth(1, w.first);
        EXPECT_EQ(w.second, m_header.GetItemWidth(1)) << w.first;
    }
    m_header.SetItemWidth(0, -5);
    EXPECT_EQ(0, m_header.GetItemWidth(0));
    m_header.SetItemWidth(7, 40); // no item 7: nothing, nothing raised
    m_header.SetItemWidth(-1, 40);
    EXPECT_EQ(2, m_header.GetItemCount());
}

TEST_F(HeaderTest, DraggingIsAllowedByTheStyleOrTheListAndRefusedForLockedColumns)
{
    CreateHeader({60, 60}, HDS_BUTTONS);
    EXPECT_FALSE(m_header.CanDragItem(-1));
    m_header.ModifyStyle(0, HDS_DRAGDROP);
    EXPECT_TRUE(m_header.CanDragItem(-1));
    EXPECT_TRUE(m_header.CanDragItem(1));
    m_header.GetItemExtendedData(1).dragLocked = true;
    EXPECT_FALSE(m_header.CanDragItem(1));
    EXPECT_FALSE(m_header.CanDragItem(2));
}

TEST(HeaderCreation, IsCreatableByItsRunTimeClassAndRegistersItsButtonMessage)
{
    CRuntimeClass* pClass = RUNTIME_CLASS(CExtHeaderCtrl);
    EXPECT_STREQ("CExtHeaderCtrl", pClass->m_lpszClassName);
    CObject* pObject = pClass->CreateObject();
    ASSERT_NE(nullptr, pObject);
    delete pObject;
    EXPECT_EQ(::RegisterWindowMessageA("CExtHeaderCtrl::g_nMsgHeaderButtonClick"),
              CExtHeaderCtrl::g_nMsgHeaderButtonClick);
}

} // namespace
