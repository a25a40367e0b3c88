// Ribbon groups over a theme of fixed sizes: the column layout, the caption
// (widening, clipping, dialog launchers), the collapsed size, the column
// alignment after layout, and one group laid out with a real theme.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <cstdlib>
#include <memory>
#include <vector>

namespace ribbon_group_test {

using ribbon_test::FixedThemeScope;

// A page that refuses to widen groups to their captions.
class CRefusingPage : public CExtRibbonPage
{
public:
    bool CanWidenGroupToCaption(CExtBarButton*) override { return false; }
};

// A group of the page with its node, and children of fixed sizes. The fixed
// theme's group margins are (2, 3, 4, 5), the caption is 10 high at the
// bottom and the gaps are 1, so a group's content height is the area height
// less 3 + 5 + 10.
class GroupFixture : public ::testing::Test
{
protected:
    static constexpr int kMarginsAndCaption = 3 + 5 + 10;

    void SetUp() override { MakeGroup(m_page, "", 0); }

    void MakeGroup(CExtRibbonPage& page, const char* pszCaption, DWORD dwAddFlags)
    {
        m_node = std::make_unique<CExtRibbonNodeGroup>(100, nullptr, 0, pszCaption);
        m_node->ModifyFlags(dwAddFlags);
        m_group.reset(new CExtRibbonButtonGroup(&page, 100));
        m_group->SetBasicCmdNode(m_node.get());
        m_group->SetCmdNode(m_node.get());
    }
    CExtRibbonButton* AddButton(int cx, int cy)
    {
        auto* pButton = new CExtRibbonButton(m_group->GetBar(), 1000 + m_group->ChildCount());
        m_theme.Theme().m_sizes[pButton] = CSize(cx, cy);
        m_group->ChildInsert(-1, pButton);
        return pButton;
    }
    CExtBarButton* AddSeparator()
    {
        auto* pButton = new CExtRibbonButton(m_group->GetBar(), 0);
        m_group->ChildInsert(-1, pButton);
        return pButton;
    }
    CExtBarButton* AddLauncher()
    {
        auto* pButton = new CExtRibbonButtonDialogLauncher(m_group->GetBar(), 900);
        m_group->ChildInsert(-1, pButton);
        return pButton;
    }
    void SetContentHeight(int nHeight) { m_theme.Theme().m_nAreaHeight = nHeight + kMarginsAndCaption; }
    CSize Place(CPoint ptOrigin = CPoint(10, 5))
    {
        CClientDC dc(nullptr);
        return m_group->LayoutGroup(dc, ptOrigin, true);
    }
    int CaptionWidth(const char* pszText)
    {
        CClientDC dc(nullptr);
        CFont* pOld = dc.SelectObject(&m_theme.Theme().m_FontRibbonB);
        CRect rc(0, 0, 0, 0);
        ::DrawTextA(dc.GetSafeHdc(), pszText, -1, &rc, DT_CALCRECT | DT_SINGLELINE);
        dc.SelectObject(pOld);
        return rc.Width() + 6;
    }

    FixedThemeScope m_theme;
    CExtRibbonPage m_page;
    std::unique_ptr<CExtRibbonNodeGroup> m_node;
    std::unique_ptr<CExtRibbonButtonGroup> m_group;
};

TEST_F(GroupFixture, ColumnLayoutTable)
{
    struct Child
    {
        int cx, cy; // 0 x 0: a separator
        CRect rcExpected;
        bool bWrap;
    };
    struct Case
    {
        const char* what;
        int nContentHeight;
        std::vector<Child> children;
        CSize sizeAnswer;
        CRect rcGroup;
    };
    // Origin (10, 5): columns start at x 13 (left margin 2, gap 1) and the
    // children are moved left by the gap; rows start at 5 + 3.
    const Case cases[] = {
        {"three rows of 22 in 66 fit one column, a fourth starts a second at the top",
         66,
         {{30, 22, {12, 8, 42, 30}, false},
          {30, 22, {12, 30, 42, 52}, false},
          {30, 22, {12, 52, 42, 74}, true},
          {30, 22, {42, 8, 72, 30}, true}},
         {68, 82},
         {11, 5, 77, 87}},
        {"a button taller than the content stands in a column of its own",
         66,
         {{30, 22, {12, 8, 42, 30}, true}, {40, 80, {42, 8, 82, 88}, true}, {30, 22, {82, 8, 112, 30}, true}},
         {108, 96},
         {11, 5, 117, 101}},
        {"the only child taller than the content counts for the height",
         66,
         {{40, 80, {12, 8, 52, 88}, true}},
         {48, 96},
         {11, 5, 57, 101}},
        {"a separator ends the column and is laid out 100 high",
         66,
         {{30, 22, {12, 8, 42, 30}, true}, {0, 0, {42, 8, 44, 108}, true}, {30, 22, {44, 8, 74, 30}, true}},
         {70, 38},
         {11, 5, 79, 43}},
        {"an empty group is 40 wide plus its gaps", 66, {}, {42, 16}, {11, 5, 51, 21}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeGroup(m_page, "", 0);
        SetContentHeight(c.nContentHeight);
        std::vector<CExtBarButton*> buttons;
        for (const Child& child : c.children)
            buttons.push_back(child.cx == 0 ? AddSeparator() : AddButton(child.cx, child.cy));
        CClientDC dc(nullptr);
        EXPECT_EQ(c.sizeAnswer, m_group->LayoutGroup(dc, CPoint(10, 5), false)); // measuring places nothing
        EXPECT_EQ(CRect(0, 0, 0, 0), m_group->GetRect());
        EXPECT_EQ(c.sizeAnswer, Place());
        EXPECT_EQ(c.rcGroup, m_group->GetRect());
        for (size_t i = 0; i < buttons.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.children[i].rcExpected, buttons[i]->GetRect());
            EXPECT_EQ(c.children[i].bWrap, buttons[i]->IsWrap(2));
        }
        // The theme size of the group is the measured size.
        EXPECT_EQ(c.sizeAnswer, m_group->QueryThemeSize(dc, -1));
    }
}

TEST_F(GroupFixture, ANewRectangleLaysTheGroupOutAtItsCorner)
{
    SetContentHeight(66);
    CExtBarButton* pButton = AddButton(30, 22);
    m_group->SetRect(CRect(100, 50, 200, 150));
    EXPECT_EQ(CRect(102, 53, 132, 75), pButton->GetRect());
    EXPECT_EQ(CRect(101, 50, 141, 88), m_group->GetRect());
    EXPECT_EQ(0, m_group->GetGroupState() & CExtRibbonButtonGroup::GROUP_RELAYOUT);
}

TEST_F(GroupFixture, AWideCaptionWidensTheGroupOrIsClipped)
{
    const char* pszCaption = "Uma legenda bem mais larga que o botao";
    const int nCaption = CaptionWidth(pszCaption);
    ASSERT_GT(nCaption, 30 + 2);
    SetContentHeight(66);

    // Widened: the content moves right by half the difference.
    MakeGroup(m_page, pszCaption, 0);
    CExtBarButton* pButton = AddButton(30, 22);
    const CSize size = Place();
    EXPECT_EQ(nCaption + 6 + 2, size.cx);
    EXPECT_EQ(12 + (nCaption - 30) / 2, pButton->GetRect().left);
    EXPECT_FALSE(m_group->IsCaptionClipped());
    EXPECT_FALSE(m_page.IsGroupTipEnabled(m_group.get()));

    // Refused: the content width stays and the caption is clipped, which
    // turns the caption tip on.
    CRefusingPage refusing;
    MakeGroup(refusing, pszCaption, 0);
    pButton = AddButton(30, 22);
    EXPECT_EQ(CSize(42, 38), Place());
    EXPECT_EQ(12, pButton->GetRect().left);
    EXPECT_TRUE(m_group->IsCaptionClipped());
    EXPECT_TRUE(refusing.IsGroupTipEnabled(m_group.get()));
    TOOLINFO ti{};
    EXPECT_EQ(100, m_group->GetToolTipInfo(CPoint(20, 10), &ti));
    ASSERT_NE(nullptr, ti.lpszText);
    EXPECT_STREQ(pszCaption, ti.lpszText);
    ::free(ti.lpszText);
    // Collapsed, the group's tip is a bar button's (none for this command).
    m_group->SetCollapsed(true);
    EXPECT_EQ(-1, m_group->GetToolTipInfo(CPoint(20, 10), nullptr));
}

TEST_F(GroupFixture, DialogLaunchersInTheCaption)
{
    SetContentHeight(66);
    // Fits: hidden by the layout, then shown at the right end of the
    // caption band, 4 pixels in, centred vertically.
    AddButton(30, 22);
    CExtBarButton* pLauncher = AddLauncher();
    Place();
    EXPECT_FALSE(pLauncher->IsVisible());
    EXPECT_EQ(CRect(0, 0, 12, 8), pLauncher->GetRect());
    CClientDC dc(nullptr);
    m_group->OnAfterLayout(dc);
    const CRect rcGroup = m_group->GetRect();
    EXPECT_TRUE(pLauncher->IsVisible());
    EXPECT_EQ(CRect(rcGroup.right - 16, rcGroup.bottom - 9, rcGroup.right - 4, rcGroup.bottom - 1),
              pLauncher->GetRect());
    EXPECT_EQ(CRect(rcGroup.left, rcGroup.bottom - 10, rcGroup.right - 8, rcGroup.bottom),
              m_group->GetCaptionTextRect());

    // Too wide for the band of a group that may not widen: stays hidden.
    CRefusingPage refusing;
    MakeGroup(refusing, "", 0);
    AddButton(30, 22);
    pLauncher = AddLauncher();
    m_theme.Theme().m_sizeLauncher = CSize(40, 8);
    Place();
    m_group->OnAfterLayout(dc);
    EXPECT_FALSE(pLauncher->IsVisible());
    EXPECT_EQ(CRect(0, 0, 40, 8), pLauncher->GetRect());
    const CRect rcRefused = m_group->GetRect();
    EXPECT_EQ(CRect(rcRefused.left, rcRefused.bottom - 10, rcRefused.right, rcRefused.bottom),
              m_group->GetCaptionTextRect());
}

TEST_F(GroupFixture, CollapsedSize)
{
    struct Case
    {
        CSize sizeIcon; // 0 x 0: no icon
        CSize sizeExpected;
    };
    // Margins 2 + 4; an icon counts as at least 32 x 32, plus 4 and 6; the
    // empty caption still counts its 10; at least 45 wide.
    const Case cases[] = {
        {{0, 0}, {45, 0}},
        {{16, 16}, {45, 38}},
        {{48, 40}, {58, 46}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.sizeIcon.cx);
        CExtCmdIcon icon;
        if (c.sizeIcon.cx > 0)
            icon.CreateEmptyGlyph(g_PaintManager.GetPM(), RGB(1, 2, 3), c.sizeIcon.cx, c.sizeIcon.cy);
        m_theme.Theme().m_pCollapsedIcon = c.sizeIcon.cx > 0 ? &icon : nullptr;
        EXPECT_TRUE(m_group->SetRibbonCollapseLevel(20));
        EXPECT_FALSE(m_group->SetRibbonCollapseLevel(30)); // 30 is the collapse level: still collapsed
        CClientDC dc(nullptr);
        EXPECT_EQ(c.sizeExpected, m_group->MeasureCollapsed(dc));
        EXPECT_EQ(CSize(c.sizeExpected.cx + 2, c.sizeExpected.cy), Place());
        EXPECT_EQ(CRect(11, 5, 11 + c.sizeExpected.cx, 5 + c.sizeExpected.cy), m_group->GetRect());
        EXPECT_TRUE(m_group->SetRibbonCollapseLevel(31));
        m_theme.Theme().m_pCollapsedIcon = nullptr;
    }
}

TEST_F(GroupFixture, ColumnsAreCentredAndSpreadAfterLayout)
{
    struct Case
    {
        const char* what;
        int nButtonHeight;
        int nRectHeight; // the group's rectangle given by the page
        int nFirstTop, nSecondTop;
    };
    // Two buttons, 30 and 20 wide: the narrower one is centred.
    const Case cases[] = {
        {"spread over 66: gap (66 - 44) / 3 rounded", 22, 66 + kMarginsAndCaption, 8 + 7, 8 + 7 + 22 + 7},
        {"taller than the content: gap 0, stacked from the top", 40, 60 + kMarginsAndCaption, 8, 48},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeGroup(m_page, "", CExtRibbonNode::FLAG_CENTRE | CExtRibbonNode::FLAG_SPREAD);
        SetContentHeight(100);
        CExtBarButton* pWide = AddButton(30, c.nButtonHeight);
        CExtBarButton* pNarrow = AddButton(20, c.nButtonHeight);
        Place();
        CRect rc = m_group->GetRect();
        rc.bottom = rc.top + c.nRectHeight;
        m_group->CExtBarButton::SetRect(rc);
        CClientDC dc(nullptr);
        m_group->OnAfterLayout(dc);
        EXPECT_EQ(CRect(12, c.nFirstTop, 42, c.nFirstTop + c.nButtonHeight), pWide->GetRect());
        EXPECT_EQ(CRect(17, c.nSecondTop, 37, c.nSecondTop + c.nButtonHeight), pNarrow->GetRect());
    }
}

TEST_F(GroupFixture, WhatAGroupAnswersDifferently)
{
    AddButton(30, 22);
    // Navigable only when collapsed.
    EXPECT_FALSE(m_group->IsNavigable());
    m_group->SetCollapsed(true);
    EXPECT_TRUE(m_group->IsNavigable());
    EXPECT_TRUE(m_group->HasDropDown());
    // The open popup shows as pressed; expanding closes it.
    m_group->SetPopupOpen(nullptr, true);
    EXPECT_TRUE(m_group->IsCheckedOrTracked());
    m_group->SetCollapsed(false);
    EXPECT_FALSE(m_group->IsCheckedOrTracked());
    EXPECT_FALSE(m_group->HasDropDown());
    // The command update only clears the disabled bit.
    m_group->ModifyStyle(CExtBarButton::STYLE_DISABLED | CExtBarButton::STYLE_CHECKED);
    m_group->OnUpdateCmdUI(nullptr, true, 0);
    EXPECT_EQ(CExtBarButton::STYLE_CHECKED,
              m_group->GetStyle() & (CExtBarButton::STYLE_DISABLED | CExtBarButton::STYLE_CHECKED));
    // A group never is a separator, whatever its id.
    CExtRibbonButtonGroup noId(&m_page, 0);
    EXPECT_FALSE(noId.IsSeparator());
}

TEST_F(GroupFixture, PaintingAGroupAndItsChildren)
{
    SetContentHeight(66);
    CExtBarButton* pFirst = AddButton(30, 22);
    CExtBarButton* pSeparator = AddSeparator();
    CExtBarButton* pHidden = AddButton(30, 22);
    pHidden->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    CExtBarButton* pLast = AddButton(30, 22);
    Place();
    CClientDC screen(nullptr);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&screen));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&screen, 200, 150));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    auto& painted = m_theme.Theme().m_painted;
    painted.clear();
    m_group->PaintButton(dc, false, true);
    // The group by the theme, then each shown child: the separator as a
    // ribbon separator, the buttons as bar buttons; the hidden one not.
    const std::vector<std::pair<char, const CObject*>> expected{
        {'G', m_group.get()}, {'B', pFirst}, {'S', pSeparator}, {'B', pLast}};
    EXPECT_EQ(expected, painted);
    // Collapsed, the group paints no children.
    painted.clear();
    m_group->SetCollapsed(true);
    m_group->PaintButton(dc, false, true);
    EXPECT_EQ((std::vector<std::pair<char, const CObject*>>{{'G', m_group.get()}}), painted);
    dc.SelectObject(pOld);
}

TEST_F(GroupFixture, TheIconOfTheSizeIsMadeOnceAndKept)
{
    CExtRibbonNode node(500, 0, nullptr, 0, "Lance");
    CExtRibbonButton button(&m_page, 500);
    button.SetBasicCmdNode(&node);
    button.SetCmdNode(&node);
    node.GetSmallIcon().CreateEmptyGlyph(g_PaintManager.GetPM(), RGB(9, 9, 9), 16, 16);
    ASSERT_TRUE(node.GetLargeIcon().IsEmpty());
    // Size 2 asks for the large icon: made from the small one at the
    // theme's large size and kept in the node.
    CExtCmdIcon* pIcon = button.GetIconPtr();
    EXPECT_EQ(&node.GetLargeIcon(), pIcon);
    CSize sizeLarge(0, 0);
    g_PaintManager.GetPM()->GetRibbonButtonIconSize(sizeLarge, &button, 2);
    EXPECT_EQ(sizeLarge, node.GetLargeIcon().GetSize());
    EXPECT_EQ(pIcon, button.GetIconPtr());
    // Sizes 0 and 1 take the small one.
    node.SetSize(1, 0);
    EXPECT_EQ(&node.GetSmallIcon(), button.GetIconPtr());
    // A node flag word with bit 31 leaves the icon to the bar button.
    node.ModifyFlags(0x80000000u);
    EXPECT_NE(&node.GetSmallIcon(), button.GetIconPtr());
}

TEST_F(GroupFixture, TheCaptionExtentAddsTheArrowArea)
{
    CExtRibbonNode node(500, 0, nullptr, 0, "Dar lance");
    CExtRibbonButton button(&m_page, 500);
    button.SetBasicCmdNode(&node);
    button.SetCmdNode(&node);
    CClientDC dc(nullptr);
    CFont* pOld = dc.SelectObject(m_page.GetButtonFont());
    CRect rcText(0, 0, 0, 0);
    ::DrawTextA(dc.GetSafeHdc(), "Dar lance", -1, &rcText, DT_CALCRECT);
    dc.SelectObject(pOld);
    const int nArrow = g_PaintManager.GetPM()->UiScale(10, 0);
    EXPECT_EQ(CSize(rcText.Width() + nArrow, rcText.Height()), button.MeasureCaption(dc));
    // At size 0 the button shows no text, and measures none.
    node.SetSize(0, 0);
    EXPECT_EQ(CSize(0, 0), button.MeasureCaption(dc));
}

// A button and a group with icons show their nodes' texts all the same
// (the default display style leaves a bar button with an icon textless);
// at size 0 the button shows none.
TEST_F(GroupFixture, ButtonsAndGroupsWithIconsShowTheirNodesTexts)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CExtRibbonNode node(500, 0, nullptr, 0, "Efetuar\nLance");
    node.GetSmallIcon().CreateEmptyGlyph(pPM, RGB(9, 9, 9), 16, 16);
    node.GetLargeIcon().CreateEmptyGlyph(pPM, RGB(9, 9, 9), 32, 32);
    CExtRibbonButton button(&m_page, 500);
    button.SetBasicCmdNode(&node);
    button.SetCmdNode(&node);
    ASSERT_FALSE(button.GetIconPtr() == nullptr || button.GetIconPtr()->IsEmpty());
    EXPECT_STREQ("Efetuar\nLance", button.GetButtonText());
    node.SetSize(0, 0);
    EXPECT_STREQ("", button.GetButtonText());

    MakeGroup(m_page, "Outras Operações", 0);
    m_node->GetSmallIcon().CreateEmptyGlyph(pPM, RGB(9, 9, 9), 16, 16);
    m_node->GetLargeIcon().CreateEmptyGlyph(pPM, RGB(9, 9, 9), 32, 32);
    EXPECT_STREQ("Outras Operações", m_group->GetButtonText());
}

TEST(RibbonGroupTheme, OneGroupWithTheLunaBlueTheme)
{
    CRuntimeClass* pPrevious = g_PaintManager.GetPM()->GetRuntimeClass();
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    {
        CExtRibbonPage page;
        CExtRibbonNodeGroup node(100, nullptr, 0, "Lances");
        CExtRibbonButtonGroup group(&page, 100);
        group.SetBasicCmdNode(&node);
        group.SetCmdNode(&node);
        std::vector<std::unique_ptr<CExtRibbonNode>> nodes;
        const int sizes[] = {2, 1, 1, 1};
        for (int nSize : sizes)
        {
            nodes.push_back(
                std::make_unique<CExtRibbonNode>(200 + static_cast<UINT>(nodes.size()), 0, &node, 0, "Comando"));
            nodes.back()->SetSize(nSize, 0);
            auto* pButton = new CExtRibbonButton(&page, nodes.back()->GetCmdID());
            pButton->SetBasicCmdNode(nodes.back().get());
            pButton->SetCmdNode(nodes.back().get());
            group.ChildInsert(-1, pButton);
        }
        CClientDC dc(nullptr);
        const CSize size = group.LayoutGroup(dc, CPoint(0, 0), true);
        group.OnAfterLayout(dc);
        const CRect rcGroup = group.GetRect();
        const int nGap = pPM->GetRibbonGroupOuterGap(&group, true);
        EXPECT_EQ(size.cx, rcGroup.Width() + nGap + pPM->GetRibbonGroupOuterGap(&group, false));
        EXPECT_EQ(nGap, rcGroup.left);
        // Each child has the theme's size, lies inside the group and
        // overlaps no other; the last one ends its column.
        for (int i = 0; i < group.ChildCount(); ++i)
        {
            SCOPED_TRACE(i);
            const CRect rc = group.ChildGet(i)->GetRect();
            CSize sizeTheme(0, 0);
            pPM->MeasureRibbonButton(sizeTheme, dc, group.ChildGet(i), -1);
            EXPECT_EQ(sizeTheme, rc.Size());
            EXPECT_GE(rc.left, rcGroup.left);
            EXPECT_LE(rc.right, rcGroup.right);
            EXPECT_GE(rc.top, rcGroup.top);
            for (int j = 0; j < i; ++j)
            {
                const CRect rcOther = group.ChildGet(j)->GetRect();
                CRect rcBoth;
                EXPECT_FALSE(rcBoth.IntersectRect(&rc, &rcOther)) << j;
            }
        }
        EXPECT_TRUE(group.ChildGet(3)->IsWrap(2));
        // The caption band lies at the theme's side with its height.
        const CRect rcCaption = group.GetCaptionTextRect();
        EXPECT_EQ(pPM->GetRibbonGroupCaptionHeight(&group), rcCaption.Height());
        EXPECT_EQ(pPM->IsRibbonGroupCaptionAtTop(&group) ? rcGroup.top : rcGroup.bottom - rcCaption.Height(),
                  rcCaption.top);
    }
    g_PaintManager.InstallTheme(pPrevious);
}

} // namespace ribbon_group_test
