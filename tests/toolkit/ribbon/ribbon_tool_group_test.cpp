// Tool groups over a theme of fixed sizes: rows ended by the row-break bit
// of each button's rule, separators between rows, and the row alignment
// after layout.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"

#include <memory>
#include <vector>

namespace ribbon_tool_group_test {

using ribbon_test::FixedThemeScope;

// A tool group on the page (margins 2, 3, 4, 5; caption 10 at the bottom,
// which a tool group does not add to its top; gaps 1) with tool buttons
// whose rule at level 30 may carry the row break.
class ToolGroupFixture : public ::testing::Test
{
protected:
    void MakeGroup(DWORD dwFlags)
    {
        m_buttons.clear();
        m_group.reset();
        m_nodes.clear();
        m_node = std::make_unique<CExtRibbonNodeToolGroup>(300);
        m_node->ModifyFlags(0, CExtRibbonNode::FLAG_CENTRE | CExtRibbonNode::FLAG_SPREAD |
                                   CExtRibbonNode::FLAG_CENTRE_IN_ROW);
        m_node->ModifyFlags(dwFlags);
        m_group = std::make_unique<CExtRibbonButtonToolGroup>(&m_page, 300);
        m_group->SetBasicCmdNode(m_node.get());
        m_group->SetCmdNode(m_node.get());
    }
    CExtBarButton* AddButton(int cx, int cy, bool bRowBreak)
    {
        m_nodes.push_back(std::make_unique<CExtRibbonNodeToolButton>(400 + static_cast<UINT>(m_nodes.size())));
        m_nodes.back()->SetSizeRules(std::vector<DWORD>{bRowBreak ? 0x801Eu : 0x1Eu});
        auto* pButton = new CExtRibbonButton(&m_page, m_nodes.back()->GetCmdID());
        pButton->SetBasicCmdNode(m_nodes.back().get());
        pButton->SetCmdNode(m_nodes.back().get());
        m_theme.Theme().m_sizes[pButton] = CSize(cx, cy);
        m_group->ChildInsert(-1, pButton);
        m_buttons.push_back(pButton);
        return pButton;
    }
    CExtBarButton* AddSeparator()
    {
        auto* pButton = new CExtRibbonButton(&m_page, 0);
        m_group->ChildInsert(-1, pButton);
        m_buttons.push_back(pButton);
        return pButton;
    }
    CSize Place()
    {
        CClientDC dc(nullptr);
        return m_group->LayoutGroup(dc, CPoint(10, 5), true);
    }
    // The page gives the group a rectangle of another height; then the
    // alignment runs.
    void AlignInHeight(int nHeight)
    {
        CRect rc = m_group->GetRect();
        rc.bottom = rc.top + nHeight;
        m_group->CExtBarButton::SetRect(rc);
        CClientDC dc(nullptr);
        m_group->OnAfterLayout(dc);
    }

    FixedThemeScope m_theme;
    CExtRibbonPage m_page;
    std::unique_ptr<CExtRibbonNodeToolGroup> m_node;
    std::vector<std::unique_ptr<CExtRibbonNodeToolButton>> m_nodes;
    std::unique_ptr<CExtRibbonButtonToolGroup> m_group;
    std::vector<CExtBarButton*> m_buttons;
};

TEST_F(ToolGroupFixture, RowsEndAtTheRowBreakBit)
{
    struct Child
    {
        int cx, cy;
        bool bRowBreak;
        CRect rcExpected;
    };
    struct Case
    {
        const char* what;
        std::vector<Child> children;
        CSize sizeAnswer;
    };
    // The first row starts at x 13 (margin 2, gap 1), later rows at 12;
    // rows at y 5 + 3. Height: rows - 1 + 3 + 5.
    const Case cases[] = {
        {"breaks on the first and second of three give three rows",
         {{20, 22, true, {13, 8, 33, 30}}, {30, 24, true, {12, 30, 42, 54}}, {25, 18, false, {12, 54, 37, 72}}},
         {42, 22 + 24 + 18 - 1 + 8}},
        {"a break on the last row counts it once",
         {{20, 22, true, {13, 8, 33, 30}}, {30, 24, true, {12, 30, 42, 54}}, {25, 18, true, {12, 54, 37, 72}}},
         {42, 22 + 24 + 18 - 1 + 8}},
        {"buttons without breaks share one row, the widest row sets the width",
         {{20, 22, false, {13, 8, 33, 30}}, {30, 24, false, {33, 8, 63, 32}}, {25, 18, false, {63, 8, 88, 26}}},
         {75 + 6 + 2, 24 - 1 + 8}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeGroup(0);
        for (const Child& child : c.children)
            AddButton(child.cx, child.cy, child.bRowBreak);
        EXPECT_EQ(c.sizeAnswer, Place());
        EXPECT_EQ(CRect(11, 5, 11 + c.sizeAnswer.cx - 2, 5 + c.sizeAnswer.cy), m_group->GetRect());
        for (size_t i = 0; i < c.children.size(); ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.children[i].rcExpected, m_buttons[i]->GetRect());
            EXPECT_EQ(c.children[i].bRowBreak || i + 1 == c.children.size(), m_buttons[i]->IsWrap(2));
        }
    }
}

TEST_F(ToolGroupFixture, ASeparatorBetweenRowsIsStretchedOverTheContent)
{
    MakeGroup(0);
    AddButton(20, 22, false);
    CExtBarButton* pSeparator = AddSeparator();
    AddButton(30, 22, false);
    EXPECT_EQ(CSize(42, 22 + 2 + 22 - 1 + 8), Place());
    EXPECT_EQ(CRect(11, 30, 111, 32), pSeparator->GetRect()); // 100 wide for now
    EXPECT_EQ(CRect(12, 32, 42, 54), m_buttons[2]->GetRect());
    CClientDC dc(nullptr);
    m_group->OnAfterLayout(dc);
    const CRect rcContent = m_page.GetGroupContentRect(m_group.get());
    EXPECT_EQ(CRect(rcContent.left, 30, rcContent.right, 32), pSeparator->GetRect());
}

TEST_F(ToolGroupFixture, RowAlignmentAfterLayout)
{
    struct Case
    {
        const char* what;
        DWORD dwFlags;
        int nRectHeight;
        int nTopOffset, nRowGap; // of the theme
        CRect rcFirst, rcSecond, rcThird;
    };
    // Row 1: 20 x 22 and 20 x 16 (break), row 2: 30 x 20. Laid out at
    // (10, 5): (13, 8), (33, 8), then (12, 30). The content is the group's
    // rectangle less the caption band (10) and the margins (3 + 5), 40 wide
    // from x 13.
    const Case cases[] = {
        // Content 47 high: gap (47 - 42) / 3 rounded = 2; the theme's offset
        // -1 and spacing 1; the second button centred on the row's 22.
        {"the default flags spread the rows and centre in the row",
         CExtRibbonNode::FLAG_RIBBON_DEFAULTS,
         65,
         -1,
         1,
         {13, 9, 33, 31},
         {33, 12, 53, 28},
         {12, 34, 42, 54}},
        // Content 22 high: gap (22 - 42) / 3 rounded = -7; the first row
        // stays at the top, the next one moves up.
        {"a negative gap keeps the first row at the top",
         CExtRibbonNode::FLAG_SPREAD,
         40,
         0,
         0,
         {13, 8, 33, 30},
         {33, 8, 53, 24},
         {12, 23, 42, 43}},
        // Rows centred in the 40 of the content: row 1 is 40 wide already,
        // row 2 moves by (40 - 30) / 2.
        {"centred rows", CExtRibbonNode::FLAG_CENTRE, 65, 0, 0, {13, 8, 33, 30}, {33, 8, 53, 24}, {17, 30, 47, 50}},
        {"no alignment moves nothing", 0, 65, 0, 0, {13, 8, 33, 30}, {33, 8, 53, 24}, {12, 30, 42, 50}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        MakeGroup(c.dwFlags);
        m_theme.Theme().m_nToolGroupTopOffset = c.nTopOffset;
        m_theme.Theme().m_nToolGroupRowGap = c.nRowGap;
        AddButton(20, 22, false);
        AddButton(20, 16, true);
        AddButton(30, 20, false);
        Place();
        AlignInHeight(c.nRectHeight);
        EXPECT_EQ(c.rcFirst, m_buttons[0]->GetRect());
        EXPECT_EQ(c.rcSecond, m_buttons[1]->GetRect());
        EXPECT_EQ(c.rcThird, m_buttons[2]->GetRect());
    }
}

TEST_F(ToolGroupFixture, RowAlignmentIsTheNodesFlags)
{
    MakeGroup(CExtRibbonNode::FLAG_CENTRE | CExtRibbonNode::FLAG_CENTRE_IN_ROW);
    CClientDC dc(nullptr);
    bool bCentreRows = false;
    bool bSpreadRows = true;
    bool bCentreInRow = false;
    m_group->QueryRowAlignment(dc, bCentreRows, bSpreadRows, bCentreInRow);
    EXPECT_TRUE(bCentreRows);
    EXPECT_FALSE(bSpreadRows);
    EXPECT_TRUE(bCentreInRow);
    CExtRibbonButtonToolGroup noNode(&m_page, 5);
    noNode.QueryRowAlignment(dc, bCentreRows, bSpreadRows, bCentreInRow);
    EXPECT_FALSE(bCentreRows || bSpreadRows || bCentreInRow);
}

} // namespace ribbon_tool_group_test
