// Popup menus as targets and sources of command drag and drop, called
// directly with hand-made drag data: the drop position from the cursor
// (the lower half of an item means after it, a separator stands for the
// item before it), drops into an empty menu, on the dragged node's own
// place, in front of a group, copies, a command dragged out of the menu
// with the separator it leaves, and a menu in row layout refusing. After
// every change the items and the node's children agree: a separator item
// stands exactly before each node that begins a group.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_wnd.h"

#include <string>

namespace popup_menu_customize_drop_test {

constexpr char kProfile[] = "popup_menu_customize_drop_test";
constexpr DWORD kGroup = CExtCustomizeCmdTreeNode::__ECTN_GROUP_START;

class PopupMenuCustomizeDropTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_wnd.hwnd()));
        for (UINT nID = 200; nID <= 209; ++nID)
        {
            CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, nID);
            if (pItem == nullptr)
                pItem = g_CmdManager->AllocCommand(kProfile, nID);
            pItem->m_sMenuText.Format("Comando %u", nID);
        }
    }
    void TearDown() override
    {
        delete m_pMenu;
        g_CmdManager->RemoveProfile(kProfile, true);
    }

    // The menu's node gets one child per id; a negative id begins a group.
    void Build(std::initializer_list<int> ids)
    {
        m_root.RemoveNodes();
        for (int nID : ids)
        {
            auto* pNode = new CExtCustomizeCmdTreeNode(UINT(nID < 0 ? -nID : nID), UINT(nID < 0 ? -nID : nID));
            if (nID < 0)
                pNode->ModifyFlags(kGroup, 0);
            m_root.InsertNode(nullptr, pNode);
        }
        delete m_pMenu;
        m_pMenu = new CExtPopupMenuWnd;
        ASSERT_TRUE(m_pMenu->BuildFromCommandNode(m_wnd.hwnd(), &m_root));
        Layout();
    }
    // Every item shown (none kept back as rarely used), laid out.
    void Layout()
    {
        m_pMenu->TrackFlagsSet(m_pMenu->TrackFlagsGet() | TPMX_NO_HIDE_RARELY);
        m_pMenu->RecalcContentSize();
        m_pMenu->CalcWindowRect(CPoint(0, 0), CRect(0, 0, 1000, 800));
    }
    // The menu as text: ids, "|" for a separator item, "g" before an item
    // whose node begins a group.
    std::string Describe() const
    {
        std::string s;
        for (int i = 0; i < m_pMenu->ItemGetCount(); ++i)
        {
            const CExtPopupMenuWnd::MENUITEMDATA& item = m_pMenu->ItemGetAt(i);
            if (!s.empty())
                s += ' ';
            if (item.IsSeparator())
            {
                s += '|';
                continue;
            }
            if (item.GetCmdNode() != nullptr && (item.GetCmdNode()->GetFlags() & kGroup) != 0)
                s += 'g';
            s += std::to_string(item.GetCmdID());
        }
        return s;
    }
    void ExpectInStep()
    {
        int k = 0;
        for (int i = 0; i < m_pMenu->ItemGetCount(); ++i)
        {
            const CExtPopupMenuWnd::MENUITEMDATA& item = m_pMenu->ItemGetAt(i);
            if (item.IsSeparator())
                continue;
            ASSERT_LT(k, m_root.GetNodeCount()) << Describe();
            EXPECT_EQ(m_root.ElementAt(k), item.GetCmdNode()) << Describe();
            const bool bSeparatorBefore = i > 0 && m_pMenu->ItemGetAt(i - 1).IsSeparator();
            EXPECT_EQ(bSeparatorBefore, (item.GetCmdNode()->GetFlags() & kGroup) != 0) << Describe();
            ++k;
        }
        EXPECT_EQ(k, m_root.GetNodeCount()) << Describe();
    }
    // A point in the upper or lower half of an item.
    CPoint In(int nIndex, bool bLower)
    {
        CRect rc;
        m_pMenu->GetItemRect(nIndex, rc);
        return CPoint(rc.CenterPoint().x, bLower ? rc.bottom - 2 : rc.top + 1);
    }
    CmdDragData Data(CExtCustomizeCmdTreeNode* pNode)
    {
        CmdDragData data;
        data.m_pNode = pNode;
        return data;
    }
    CExtCustomizeCmdTreeNode* NodeOf(UINT nID)
    {
        const int nIndex = m_root.FindNodeByCmd(nID);
        return nIndex >= 0 ? m_root.ElementAt(nIndex) : nullptr;
    }

    test_support::TestWindow m_wnd{300, 200, false};
    CExtCustomizeCmdTreeNode m_root{1, 1};
    CExtPopupMenuWnd* m_pMenu = nullptr;
};

TEST_F(PopupMenuCustomizeDropTest, DropPositionsFollowTheCursor)
{
    Build({200, 201, -202});
    ASSERT_EQ("200 201 | g202", Describe());
    CExtCustomizeCmdTreeNode other(209, 209);
    struct Case
    {
        int nItem;
        bool bLower;
        int nPosition;
    };
    const Case cases[] = {
        {0, false, 0}, {0, true, 1},  {1, false, 1},
        {1, true, 2},  {2, false, 2}, // the separator stands for the item before it
        {3, true, 4},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(2, m_pMenu->OnCustomizeTargetOver(Data(&other), In(c.nItem, c.bLower), 0)) << c.nItem;
        EXPECT_EQ(c.nPosition, m_pMenu->GetCustomizeDropPosition()) << c.nItem << " " << c.bLower;
    }
    EXPECT_EQ(1, m_pMenu->OnCustomizeTargetOver(Data(&other), In(0, false), MK_CONTROL));
    EXPECT_EQ(0, m_pMenu->OnCustomizeTargetOver(Data(&other), CPoint(-5, -5), 0));
    EXPECT_EQ(-1, m_pMenu->GetCustomizeDropPosition());
    // The menu's own node (or one that holds it) is never dropped into it.
    EXPECT_EQ(0, m_pMenu->OnCustomizeTargetOver(Data(&m_root), In(0, false), 0));
    m_pMenu->OnCustomizeTargetOver(Data(&other), In(0, false), 0);
    m_pMenu->OnCustomizeTargetLeave();
    EXPECT_EQ(-1, m_pMenu->GetCustomizeDropPosition());
}

TEST_F(PopupMenuCustomizeDropTest, DropsInsertClonesWhereTheMarkStands)
{
    CExtCustomizeCmdTreeNode source(209, 209);
    source.ModifyFlags(kGroup, 0);
    struct Case
    {
        const char* name;
        std::initializer_list<int> ids;
        int nItem;
        bool bLower;
        const char* pszAfter;
    };
    const Case cases[] = {
        {"into an empty menu", {}, -1, false, "209"},
        {"first: never a group", {200, 201}, 0, false, "209 200 201"},
        {"in front of a group takes it over", {200, 201, -202}, 3, false, "200 201 | g209 202"},
        {"before the separator stays in the group before", {200, -201}, 0, true, "200 209 | g201"},
        {"at the end", {200, -201}, 2, true, "200 | g201 209"},
    };
    for (const Case& c : cases)
    {
        Build(c.ids);
        const CPoint pt = c.nItem >= 0 ? In(c.nItem, c.bLower) : CPoint(5, 5);
        ASSERT_EQ(2, m_pMenu->OnCustomizeTargetOver(Data(&source), pt, 0)) << c.name;
        EXPECT_TRUE(m_pMenu->OnCustomizeTargetDrop(Data(&source), pt, DROPEFFECT_MOVE)) << c.name;
        EXPECT_EQ(c.pszAfter, Describe()) << c.name;
        ExpectInStep();
        EXPECT_EQ(-1, m_pMenu->GetCustomizeDropPosition());
        EXPECT_EQ(209u, source.GetCmdID(false)) << "the dragged node itself is not taken";
    }
    // Without a drop position or with no effect nothing is dropped.
    Build({200});
    EXPECT_FALSE(m_pMenu->OnCustomizeTargetDrop(Data(&source), CPoint(5, 5), DROPEFFECT_MOVE));
    m_pMenu->OnCustomizeTargetOver(Data(&source), In(0, false), 0);
    EXPECT_FALSE(m_pMenu->OnCustomizeTargetDrop(Data(&source), CPoint(5, 5), DROPEFFECT_NONE));
    EXPECT_EQ("200", Describe());
}

TEST_F(PopupMenuCustomizeDropTest, DragsFromTheMenu)
{
    // A drop on the dragged node's own place (before or right after it)
    // changes nothing.
    Build({200, 201, -202});
    CExtCustomizeCmdTreeNode* pDragged = NodeOf(201);
    for (const bool bLower : {false, true})
    {
        m_pMenu->SetCustomizeDraggedNode(pDragged);
        m_pMenu->OnCustomizeTargetOver(Data(pDragged), In(1, bLower), 0);
        EXPECT_TRUE(m_pMenu->OnCustomizeTargetDrop(Data(pDragged), In(1, bLower), DROPEFFECT_MOVE));
        EXPECT_EQ("200 201 | g202", Describe());
        m_pMenu->OnCustomizeSourceDragComplete(DROPEFFECT_MOVE, false, nullptr);
        EXPECT_EQ("200 201 | g202", Describe());
    }

    // Ctrl copies: the source keeps its item.
    pDragged = NodeOf(200);
    m_pMenu->SetCustomizeDraggedNode(pDragged);
    EXPECT_EQ(1, m_pMenu->OnCustomizeTargetOver(Data(pDragged), In(3, true), MK_CONTROL));
    EXPECT_TRUE(m_pMenu->OnCustomizeTargetDrop(Data(pDragged), In(3, true), DROPEFFECT_COPY));
    m_pMenu->OnCustomizeSourceDragComplete(DROPEFFECT_COPY, false, nullptr);
    EXPECT_EQ("200 201 | g202 200", Describe());
    ExpectInStep();

    // A move to another place of the same menu leaves no copy behind.
    Build({200, 201, -202});
    pDragged = NodeOf(200);
    m_pMenu->SetCustomizeDraggedNode(pDragged);
    EXPECT_EQ(2, m_pMenu->OnCustomizeTargetOver(Data(pDragged), In(3, true), 0));
    EXPECT_TRUE(m_pMenu->OnCustomizeTargetDrop(Data(pDragged), In(3, true), DROPEFFECT_MOVE));
    m_pMenu->OnCustomizeSourceDragComplete(DROPEFFECT_MOVE, false, nullptr);
    EXPECT_EQ("201 | g202 200", Describe());
    ExpectInStep();

    // Commands moved out of the menu leave it; a group goes on with the
    // next item, and a separator left last goes too.
    struct Case
    {
        std::initializer_list<int> ids;
        UINT nDragged;
        const char* pszAfter;
    };
    const Case cases[] = {
        {{200, 201, -202}, 202, "200 201"},
        {{200, 201, -202, 203}, 202, "200 201 | g203"},
        {{200, -201, 202}, 200, "201 202"},
    };
    for (const Case& c : cases)
    {
        Build(c.ids);
        pDragged = NodeOf(c.nDragged);
        m_pMenu->SetCustomizeDraggedNode(pDragged);
        m_pMenu->OnCustomizeTargetOver(Data(pDragged), In(0, false), 0);
        m_pMenu->OnCustomizeTargetLeave();
        m_pMenu->OnCustomizeSourceDragComplete(DROPEFFECT_MOVE, false, nullptr);
        EXPECT_EQ(c.pszAfter, Describe()) << c.nDragged;
        ExpectInStep();
        EXPECT_EQ(nullptr, m_pMenu->GetCustomizeDraggedNode());
    }
    // A cancelled drag keeps everything.
    Build({200, -201});
    m_pMenu->SetCustomizeDraggedNode(NodeOf(201));
    m_pMenu->OnCustomizeTargetOver(Data(NodeOf(201)), In(0, false), 0);
    m_pMenu->OnCustomizeSourceDragComplete(DROPEFFECT_MOVE, true, nullptr);
    EXPECT_EQ("200 | g201", Describe());
}

TEST_F(PopupMenuCustomizeDropTest, RowLayoutMenusRefuse)
{
    Build({200, 201});
    m_pMenu->TrackFlagsSet(TPMX_ROW_LAYOUT);
    CExtCustomizeCmdTreeNode source(209, 209);
    EXPECT_EQ(0, m_pMenu->OnCustomizeTargetOver(Data(&source), CPoint(5, 5), 0));
    EXPECT_FALSE(m_pMenu->OnCustomizeTargetDrop(Data(&source), CPoint(5, 5), DROPEFFECT_MOVE));
    m_pMenu->SetCustomizeDraggedNode(NodeOf(200));
    m_pMenu->OnCustomizeSourceDragComplete(DROPEFFECT_MOVE, false, nullptr);
    EXPECT_EQ("200 201", Describe());
    EXPECT_EQ(2, m_root.GetNodeCount());
}

} // namespace popup_menu_customize_drop_test
