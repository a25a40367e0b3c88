// Key tips of the buttons of a ribbon page: where a label goes (the third of
// the page body a button laid out in rows sits in, an icon-and-text button
// near its icon), no label inside a collapsed group, and the rectangle that
// keyboard navigation measures from (a tool group's row as one strip), and
// a letter reaching only a button whose tip shows.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_key_tip_wnd.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"

#include <memory>
#include <vector>

namespace ribbon_key_tips_test {

using ribbon_test::FixedThemeScope;

// A page with a tab row of 25 above its body.
class CTabbedPage : public CExtRibbonPage
{
public:
    int GetTabRowHeight() override { return 25; }
};

// A visible page in a top-level window with one group of three buttons, the
// last of them a tool group with one button; every command has a key tip.
class RibbonKeyTipsTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonKeyTipsTest";
    static constexpr UINT kPageId = 0xE803;

    void SetUp() override
    {
        ASSERT_TRUE(m_host.CreateEx(0, AfxRegisterWndClass(0), "Anfitrião", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    CRect(40, 40, 840, 340), nullptr, 0));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_host.m_hWnd));
        ASSERT_TRUE(m_page.CreateBar("Ribbon", &m_host, kPageId, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_page.MoveWindow(0, 0, 600, 140);
        auto* pGroup = new CExtRibbonNodeGroup(5000, m_root.get(), 0, "Lances");
        m_root->InsertNode(nullptr, pGroup);
        for (UINT nId : {5001u, 5002u})
            pGroup->InsertNode(nullptr, WithKeyTip(new CExtRibbonNode(nId, nId, pGroup)));
        auto* pToolGroup = new CExtRibbonNodeToolGroup(5003, pGroup);
        pGroup->InsertNode(nullptr, pToolGroup);
        pToolGroup->InsertNode(nullptr, WithKeyTip(new CExtRibbonNodeToolButton(5004, pToolGroup)));
        ASSERT_TRUE(m_page.InstallNodeTree(m_root.get()));
        m_page.RecalcLayout();
        ASSERT_EQ(1, m_page.GetGroupButtonCount());
        m_pGroup = m_page.GetGroupButton(0);
        ASSERT_EQ(3, m_pGroup->ChildCount());
        m_pToolGroup = dynamic_cast<CExtRibbonButtonToolGroup*>(m_pGroup->ChildGet(2));
        ASSERT_NE(nullptr, m_pToolGroup);
        ASSERT_EQ(1, m_pToolGroup->ChildCount());
    }
    void TearDown() override
    {
        m_page.HideKeyTips();
        if (m_page.GetSafeHwnd() != nullptr)
            m_page.DestroyWindow();
        m_page.InstallNodeTree(nullptr);
        g_CmdManager->UnbindWindowFromProfile(m_host.m_hWnd, true);
        m_host.DestroyWindow();
    }
    CExtRibbonNode* WithKeyTip(CExtRibbonNode* pNode)
    {
        CExtCustomizeCmdKeyTip tip;
        tip.AssignText("L");
        pNode->SetKeyTip(&tip, true, true);
        return pNode;
    }
    CRect Body()
    {
        CRect rc;
        m_page.GetClientRect(&rc);
        rc.top += 25;
        return rc;
    }
    static bool TipShown(CExtBarButton* pButton)
    {
        const CExtPopupKeyTipWnd* pWnd = pButton->GetKeyTipWnd();
        return pWnd != nullptr && ::IsWindow(pWnd->GetSafeHwnd()) && ::IsWindowVisible(pWnd->GetSafeHwnd());
    }

    FixedThemeScope m_theme;
    CWnd m_host;
    CTabbedPage m_page;
    std::unique_ptr<CExtRibbonNode> m_root = std::make_unique<CExtRibbonNode>();
    CExtRibbonButtonGroup* m_pGroup = nullptr;
    CExtRibbonButtonToolGroup* m_pToolGroup = nullptr;
};

// Small and icon-and-text buttons take the height of their label from the
// third of the body their centre lies in; large buttons, buttons outside the
// body and every button of a minimized page keep the centre of the bottom
// edge.
TEST_F(RibbonKeyTipsTest, LabelPositionByTheThirdOfTheBody)
{
    const CRect rcBody = Body();
    ASSERT_GE(rcBody.Height(), 90);
    const int nThird = rcBody.Height() / 3;
    const int nIconOffset = g_PaintManager->UiScale(18, 0);
    enum Expect
    {
        TOP,
        CENTRE,
        BOTTOM
    };
    const struct
    {
        int nKind;
        int nTop; // from the body's top
        bool bExpanded;
        Expect y;
        bool bNearIcon;
    } cases[] = {
        {0, 2, true, TOP, false},      {0, nThird + 2, true, CENTRE, false}, {0, 2 * nThird + 2, true, BOTTOM, false},
        {1, 2, true, TOP, true},       {1, nThird + 2, true, CENTRE, true},  {2, 2, true, BOTTOM, false},
        {0, -22, true, BOTTOM, false}, // in the tab row
        {0, 2, false, BOTTOM, false},
    };
    CExtBarButton* pButton = m_pGroup->ChildGet(0);
    auto* pNode = dynamic_cast<CExtRibbonNode*>(pButton->QueryRibbonNode());
    ASSERT_NE(nullptr, pNode);
    for (const auto& c : cases)
    {
        m_page.SetExpanded(c.bExpanded, false);
        pNode->RibbonSetLayout(c.nKind);
        const CRect rc(100, rcBody.top + c.nTop, 160, rcBody.top + c.nTop + 20);
        pButton->CExtBarButton::SetRect(rc);
        CPoint pt = pButton->GetKeyTipPosition();
        m_page.ScreenToClient(&pt);
        const int nY = c.y == TOP ? rc.top : c.y == CENTRE ? rc.CenterPoint().y : rc.bottom;
        EXPECT_EQ(CPoint(c.bNearIcon ? rc.left + nIconOffset : rc.CenterPoint().x, nY), pt)
            << "kind " << c.nKind << " at " << c.nTop << (c.bExpanded ? "" : " minimized");
    }
    m_page.SetExpanded(true, false);
}

// No label for a button inside a collapsed group, however deep; a label
// already shown goes when the group collapses.
TEST_F(RibbonKeyTipsTest, NoLabelInsideACollapsedGroup)
{
    m_page.SetKeyTipMode(true);
    ASSERT_TRUE(m_page.IsKeyTipMode());
    CExtBarButton* pButton = m_pGroup->ChildGet(0);
    CExtBarButton* pDeep = m_pToolGroup->ChildGet(0);
    for (CExtBarButton* p : {pButton, pDeep})
    {
        ASSERT_TRUE(p->IsVisible());
        p->CExtBarButton::SetRect(CRect(100, 60, 160, 80));
        EXPECT_TRUE(p->ShowKeyTip(true));
        EXPECT_TRUE(TipShown(p));
    }
    m_pGroup->SetCollapsed(true);
    for (CExtBarButton* p : {pButton, pDeep})
    {
        EXPECT_FALSE(p->ShowKeyTip(true));
        EXPECT_EQ(nullptr, p->GetKeyTipWnd()) << "the label shown before is gone";
    }
    m_pGroup->SetCollapsed(false);
    EXPECT_TRUE(pButton->ShowKeyTip(true));
}

// A letter goes to a button whose tip shows, never to one before it in the
// page's order whose tip does not (a tip of another level, or one the
// letters typed so far hid): both buttons carry "L", only the second's tip
// shows, and "L" is the second's.
TEST_F(RibbonKeyTipsTest, ALetterReachesOnlyAButtonWhoseTipShows)
{
    m_page.SetKeyTipMode(true);
    CExtBarButton* pHidden = m_pGroup->ChildGet(0);
    CExtBarButton* pShown = m_pGroup->ChildGet(1);
    ASSERT_LT(m_page.IndexOfButton(pHidden), m_page.IndexOfButton(pShown));
    pShown->CExtBarButton::SetRect(CRect(100, 60, 160, 80));
    ASSERT_TRUE(pShown->ShowKeyTip(true));
    pHidden->HideKeyTip();
    bool bActivated = true;
    const CExtCustomizeCmdKeyTip typed;
    EXPECT_FALSE(pHidden->MatchKeyTipChar(typed, 'L', bActivated));
    EXPECT_FALSE(bActivated);
    EXPECT_EQ(m_page.IndexOfButton(pShown), m_page.MatchKeyTipChar('L', bActivated));
    EXPECT_TRUE(bActivated);
    // Once every tip is gone no button takes the letter.
    m_page.SetKeyTipMode(true);
    pShown->HideKeyTip();
    EXPECT_EQ(-1, m_page.MatchKeyTipChar('L', bActivated));
}

// The rectangle navigation measures from: a button of a tool group answers
// the shown buttons of its row up to a separator; other buttons their own.
TEST(RibbonKeyTipRect, AToolGroupRowIsOneStrip)
{
    FixedThemeScope theme;
    CExtRibbonPage page;
    CExtRibbonButtonToolGroup toolGroup(&page, 300);
    CExtRibbonButtonGroup group(&page, 301);
    // Row one: a b | c; row two: d e (hidden) f.
    const CRect rects[] = {{10, 5, 32, 27},  {32, 5, 54, 27},  {0, 0, 0, 0},    {56, 5, 78, 27},
                           {10, 30, 32, 52}, {32, 30, 54, 52}, {54, 30, 76, 52}};
    std::vector<CExtBarButton*> buttons;
    for (int i = 0; i < 7; ++i)
    {
        auto* pButton = new CExtRibbonButton(&page, i == 2 ? 0 : 400 + static_cast<UINT>(i));
        toolGroup.ChildInsert(-1, pButton);
        pButton->CExtBarButton::SetRect(rects[i]);
        buttons.push_back(pButton);
    }
    ASSERT_TRUE(buttons[2]->IsSeparator());
    buttons[5]->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
    const struct
    {
        int nButton;
        CRect rcExpected;
    } cases[] = {
        {0, {10, 5, 54, 27}}, {1, {10, 5, 54, 27}}, {3, {56, 5, 78, 27}}, {4, {10, 30, 76, 52}}, {6, {10, 30, 76, 52}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.rcExpected, buttons[c.nButton]->GetKeyTipRect()) << c.nButton;

    auto* pInGroup = new CExtRibbonButton(&page, 410);
    group.ChildInsert(-1, pInGroup);
    auto* pNeighbour = new CExtRibbonButton(&page, 411);
    group.ChildInsert(-1, pNeighbour);
    pInGroup->CExtBarButton::SetRect(CRect(10, 5, 32, 27));
    pNeighbour->CExtBarButton::SetRect(CRect(32, 5, 54, 27));
    EXPECT_EQ(CRect(10, 5, 32, 27), pInGroup->GetKeyTipRect()) << "a column group's button keeps its own";
}

} // namespace ribbon_key_tips_test
