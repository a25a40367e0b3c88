// Ribbon nodes: the size lookup by level, level changes, removing rules, the
// defaults of every kind, buttons made from a tree, copies and the menu-item
// refusals.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/ribbon/ribbon_page.h"
#include "toolkit/toolbar/bar_label_button.h"
#include "toolkit/toolbar/mdi_buttons.h"

#include <memory>
#include <string>
#include <vector>

namespace ribbon_node_test {

using Rules = std::vector<DWORD>;

constexpr DWORD Rule(int nLevel, DWORD dwSize, bool bRowBreak = false)
{
    return (dwSize << 5) | static_cast<DWORD>(nLevel) | (bRowBreak ? 0x8000u : 0u);
}

TEST(RibbonNodeSizes, SizeForLevelFollowsTheRuleTable)
{
    struct Case
    {
        const char* what;
        Rules rules;
        int nMaxSize;
        int nLevel;
        int nSize;
    };
    const Rules defaults{0x5D, 0x3C, 0x1B};
    const Rules gapped{Rule(29, 2), Rule(27, 0)};
    std::vector<Case> cases;
    // The default rules at every level: 29 and above large, 28 small with
    // text, 27 and below small.
    for (int nLevel = 31; nLevel >= 0; --nLevel)
        cases.push_back({"default rules", defaults, 2, nLevel, nLevel >= 29 ? 2 : nLevel == 28 ? 1 : 0});
    cases.push_back({"an empty table gives the maximum", Rules{}, 1, 12, 1});
    cases.push_back({"between two rules the higher one", gapped, 2, 28, 2});
    cases.push_back({"above the first rule", gapped, 1, 31, 2});
    cases.push_back({"below the last rule", gapped, 2, 3, 0});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.what) + ", level " + std::to_string(c.nLevel));
        CExtRibbonNode node;
        node.SetSizeRules(c.rules);
        node.SetSize(c.nMaxSize, 1);
        EXPECT_EQ(c.nSize, node.GetSizeForLevel(c.nLevel));
    }
}

TEST(RibbonNodeSizes, TheRowBreakBitIsNoSizeExceptForGalleries)
{
    CExtRibbonNodeToolButton tool(7);
    tool.SetSizeRules(Rules{Rule(30, 1, true), Rule(20, 0)});
    bool bRowBreak = false;
    EXPECT_EQ(1, tool.GetSizeForLevel(30, &bRowBreak));
    EXPECT_TRUE(bRowBreak);
    EXPECT_TRUE(tool.HasRowBreakAtLevel(31));
    EXPECT_FALSE(tool.HasRowBreakAtLevel(20));
    // Through a level change the current size never becomes 1024 + size.
    tool.SetLevel(20);
    EXPECT_TRUE(tool.SetLevel(30));
    EXPECT_EQ(1, tool.CExtRibbonNode::GetSize(0));

    // A gallery keeps the whole field: an inline width may use bit 15.
    CExtRibbonNodeGallery gallery(8);
    gallery.SetSizeRules(Rules{Rule(30, 1, true)});
    EXPECT_EQ(1024 + 1, gallery.GetSizeForLevel(30, &bRowBreak));
    EXPECT_TRUE(bRowBreak);
}

TEST(RibbonNodeSizes, SetLevelReportsChanges)
{
    struct Case
    {
        const char* what;
        Rules rules;
        int nFrom;
        int nCurrentBefore; // -1: as SetLevel (nFrom) left it
        int nTo;
        bool bChanged;
        int nCurrentAfter;
    };
    const Case cases[] = {
        {"the same size at both levels", Rules{0x5D, 0x3C, 0x1B}, 31, -1, 29, false, 2},
        {"a smaller size", Rules{0x5D, 0x3C, 0x1B}, 30, -1, 28, true, 1},
        {"only the row break differs", Rules{Rule(30, 0, true), Rule(20, 0)}, 30, -1, 20, true, 0},
        {"the current size was set apart", Rules{0x5D, 0x3C, 0x1B}, 30, 0, 29, true, 2},
        {"an empty table keeps the maximum", Rules{}, 30, -1, 3, false, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        CExtRibbonNode node;
        node.SetSizeRules(c.rules);
        node.SetLevel(c.nFrom);
        if (c.nCurrentBefore >= 0)
            node.SetSize(c.nCurrentBefore, 0);
        EXPECT_EQ(c.bChanged, node.SetLevel(c.nTo));
        EXPECT_EQ(c.nTo, node.GetLevel());
        EXPECT_EQ(c.nCurrentAfter, node.GetSize(0));
    }
}

TEST(RibbonNodeSizes, RemovingRulesBySize)
{
    CExtRibbonNode node;
    EXPECT_FALSE(node.RemoveSizeRules(false, false, false));
    EXPECT_TRUE(node.RemoveLargeSizeRules());
    EXPECT_EQ((Rules{0x3C, 0x1B}), node.GetSizeRules());
    EXPECT_FALSE(node.RemoveLargeSizeRules()); // nothing left to remove
    EXPECT_TRUE(node.RemoveSmallSizeRules());
    EXPECT_EQ((Rules{0x3C}), node.GetSizeRules());
    // A size the three flags do not select is always kept.
    node.SetSizeRules(Rules{Rule(30, 5), Rule(20, 1)});
    EXPECT_TRUE(node.RemoveSizeRules(true, true, true));
    EXPECT_EQ((Rules{Rule(30, 5)}), node.GetSizeRules());
}

TEST(RibbonNodeKinds, DefaultsOfEveryKind)
{
    ribbon_test::FixedThemeScope theme;
    struct Case
    {
        CRuntimeClass* pClass;
        Rules rulesAfterButtonClass;
        int nSizeAfterButtonClass; // GetSize (0) once the button class was asked
        CRuntimeClass* pButtonClass;
    };
    const Rules defaults{0x5D, 0x3C, 0x1B};
    const Case cases[] = {
        {RUNTIME_CLASS(CExtRibbonNode), defaults, 2, nullptr},
        {RUNTIME_CLASS(CExtRibbonNodeTabPageCollection), defaults, 2, nullptr},
        {RUNTIME_CLASS(CExtRibbonNodeTabPage), Rules{}, 2, RUNTIME_CLASS(CExtRibbonButtonTabPage)},
        {RUNTIME_CLASS(CExtRibbonNodeGroup), defaults, 2, RUNTIME_CLASS(CExtRibbonButtonGroup)},
        {RUNTIME_CLASS(CExtRibbonNodeToolGroup), defaults, 2, RUNTIME_CLASS(CExtRibbonButtonToolGroup)},
        {RUNTIME_CLASS(CExtRibbonNodeToolButton), Rules{0x1E}, 0, nullptr},
        {RUNTIME_CLASS(CExtRibbonNodeLabel), Rules{0x3E}, 0, RUNTIME_CLASS(CExtBarLabelButton)},
        {RUNTIME_CLASS(CExtRibbonNodeDialogLauncher), Rules{0x1E}, 0, RUNTIME_CLASS(CExtRibbonButtonDialogLauncher)},
        {RUNTIME_CLASS(CExtRibbonNodeContractExpand), Rules{0x1E}, 0, RUNTIME_CLASS(CExtRibbonContractExpandButton)},
        {RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection), defaults, 2, nullptr},
        {RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection), defaults, 2, nullptr},
        {RUNTIME_CLASS(CExtRibbonNodeMdiRightButtons), Rules{}, 2, RUNTIME_CLASS(CExtBarMdiRightButton)},
        {RUNTIME_CLASS(CExtRibbonNodeGallery), defaults, 2, RUNTIME_CLASS(CExtRibbonButtonGallery)},
        {RUNTIME_CLASS(CExtRibbonNodeFile), defaults, 2, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pClass->m_lpszClassName);
        EXPECT_EQ(UINT(VERSIONABLE_SCHEMA | 1), c.pClass->m_wSchema);
        std::unique_ptr<CObject> pObject(c.pClass->CreateObject());
        auto* pNode = dynamic_cast<CExtRibbonNode*>(pObject.get());
        ASSERT_NE(nullptr, pNode);
        EXPECT_EQ(defaults, pNode->GetSizeRules());
        EXPECT_EQ(0, pNode->GetSize(-1));
        EXPECT_EQ(30, pNode->GetCollapseLevel());
        EXPECT_EQ(0x00C00000u, pNode->GetFlags() & 0x00C00000u);
        EXPECT_EQ(pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeFile)) ? 0x00F00000u : 0x00100000u,
                  pNode->GetRibbonStyle());
        // Dynamic creation keeps the minimize button's command.
        const UINT nCmdID = pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNodeContractExpand)) ? 30811u : 0u;
        EXPECT_EQ(nCmdID, pNode->GetCmdID(false));
        EXPECT_EQ(nCmdID, pNode->GetCmdID(true));
        // Asking for the button class resets some kinds first.
        pNode->SetSizeRules(defaults);
        EXPECT_EQ(c.pButtonClass, pNode->GetButtonRuntimeClass());
        EXPECT_EQ(c.rulesAfterButtonClass, pNode->GetSizeRules());
        EXPECT_EQ(c.nSizeAfterButtonClass, pNode->GetSize(0));
    }
    // The levels of the label and the minimize button are always 0.
    CExtRibbonNodeLabel label(5);
    label.SetLevel(17);
    EXPECT_EQ(0, label.GetLevel());
    // The gallery's popup sizes, and the file node's scaled file-menu size.
    CExtRibbonNodeGallery gallery(9);
    EXPECT_EQ(CSize(382, 315), gallery.GetSizePair(0));
    EXPECT_EQ(CSize(40, 60), gallery.GetSizePair(1));
    EXPECT_EQ(CSize(-1, -1), gallery.GetSizePair(2));
    CExtRibbonNodeFile file;
    const CSize sizeFileMenu(g_PaintManager.GetPM()->UiScale(350, 0), g_PaintManager.GetPM()->UiScale(330, 1));
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(sizeFileMenu, file.GetSizePair(i));
    // Constructors: one id stands for both; texts are used for all three.
    CExtRibbonNode command(0, 44);
    EXPECT_EQ(44u, command.GetCmdID(false));
    CExtRibbonNodeGroup group(12, nullptr, 0, "Fonte");
    EXPECT_EQ("Fonte", group.GetTextInToolbar(nullptr, true));
    EXPECT_EQ("Fonte", group.GetTextInMenu(nullptr, true));
    EXPECT_EQ("Fonte", group.GetName());
}

// A tree of two tab pages: the first (selected) holds a group of a plain
// command and a split command, a hidden group and a tool group; the second
// is hidden. The right-side collection holds the MDI buttons.
struct Tree
{
    CExtRibbonNode* pRoot;
    CExtRibbonNodeTabPageCollection* pTabs;
    CExtRibbonNodeTabPage* pHome;
    CExtRibbonNodeTabPage* pHiddenTab;
    CExtRibbonNodeGroup* pGroup;
    CExtRibbonNodeGroup* pHiddenGroup;
    CExtRibbonNodeToolGroup* pToolGroup;
};

Tree BuildTree()
{
    Tree t{};
    t.pRoot = new CExtRibbonNode;
    t.pTabs = new CExtRibbonNodeTabPageCollection(t.pRoot);
    t.pRoot->InsertNode(nullptr, t.pTabs);
    t.pHome = new CExtRibbonNodeTabPage(0, t.pTabs, "Home");
    t.pTabs->InsertNode(nullptr, t.pHome);
    t.pHiddenTab = new CExtRibbonNodeTabPage(0, t.pTabs, "Hidden");
    t.pHiddenTab->ModifyFlags(CExtRibbonNode::FLAG_HIDDEN);
    t.pTabs->InsertNode(nullptr, t.pHiddenTab);
    t.pTabs->SetSelectedPage(0);
    t.pGroup = new CExtRibbonNodeGroup(100, t.pHome, 0, "Lances");
    t.pHome->InsertNode(nullptr, t.pGroup);
    t.pGroup->InsertNode(nullptr, new CExtRibbonNode(101, 101, t.pGroup, 0, "Dar lance"));
    t.pGroup->InsertNode(nullptr, new CExtRibbonNode(102, 102, t.pGroup, CExtRibbonNode::FLAG_SPLIT_BUTTON, "Lote"));
    t.pHiddenGroup = new CExtRibbonNodeGroup(200, t.pHome, CExtRibbonNode::FLAG_HIDDEN, "Oculto");
    t.pHome->InsertNode(nullptr, t.pHiddenGroup);
    t.pHiddenGroup->InsertNode(nullptr, new CExtRibbonNode(201, 201, t.pHiddenGroup));
    t.pToolGroup = new CExtRibbonNodeToolGroup(300, t.pHome);
    t.pHome->InsertNode(nullptr, t.pToolGroup);
    t.pToolGroup->InsertNode(nullptr, new CExtRibbonNodeToolButton(301, t.pToolGroup));
    auto* pRight = new CExtRibbonNodeRightButtonsCollection(t.pRoot);
    t.pRoot->InsertNode(nullptr, pRight);
    auto* pMdi = new CExtRibbonNodeMdiRightButtons(pRight);
    pMdi->ModifyFlags(CExtRibbonNode::FLAG_HIDDEN);
    pRight->InsertNode(nullptr, pMdi);
    t.pRoot->InsertNode(nullptr, new CExtRibbonNodeQuickAccessButtonsCollection(t.pRoot));
    t.pRoot->InsertNode(nullptr, new CExtRibbonNodeFile(t.pRoot));
    return t;
}

int PageIndexOf(CExtRibbonPage& page, const CExtBarButton* pButton)
{
    for (int i = 0; i < page.GetButtonsCount(); ++i)
        if (page.GetButton(i) == pButton)
            return i;
    return -1;
}

TEST(RibbonNodeButtons, ATreeBuildsItsButtons)
{
    ribbon_test::FixedThemeScope theme;
    const Tree t = BuildTree();
    std::unique_ptr<CExtRibbonNode> root(t.pRoot);
    CExtRibbonPage page;
    ASSERT_TRUE(t.pRoot->CreateButtons(&page, nullptr, false));

    // Both tabs get a button; the hidden one with the hidden style.
    ASSERT_EQ(2, page.GetTabButtonCount());
    EXPECT_EQ(t.pHome, page.GetTabButton(0)->GetCmdNode());
    EXPECT_EQ(0u, page.GetTabButton(0)->GetStyle() & CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(t.pHiddenTab, page.GetTabButton(1)->GetCmdNode());
    EXPECT_NE(0u, page.GetTabButton(1)->GetStyle() & CExtBarButton::STYLE_HIDDEN);

    // The hidden group of the selected page gets no button at all.
    ASSERT_EQ(2, page.GetGroupButtonCount());
    CExtRibbonButtonGroup* pGroup = page.GetGroupButton(0);
    EXPECT_EQ(t.pGroup, pGroup->GetCmdNode());
    EXPECT_TRUE(page.GetGroupButton(1)->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonToolGroup)));
    for (int i = 0; i < page.GetButtonsCount(); ++i)
    {
        const CExtCustomizeCmdTreeNode* pNode = page.GetButton(i)->GetCmdNode();
        EXPECT_NE(t.pHiddenGroup, pNode);
        EXPECT_TRUE(pNode == nullptr || pNode->GetParentNode() != t.pHiddenGroup);
    }

    // The group's commands are its children and buttons of the page, before
    // the group; the split flag gives a separate drop-down part.
    ASSERT_EQ(2, pGroup->ChildCount());
    for (int i = 0; i < 2; ++i)
    {
        CExtBarButton* pChild = pGroup->ChildGet(i);
        EXPECT_TRUE(pChild->IsKindOf(RUNTIME_CLASS(CExtRibbonButton)));
        EXPECT_EQ(t.pGroup->ElementAt(i), pChild->GetCmdNode());
        EXPECT_EQ(UINT(101 + i), pChild->GetCmdID(true));
        EXPECT_GE(PageIndexOf(page, pChild), 0);
        EXPECT_LT(PageIndexOf(page, pChild), PageIndexOf(page, pGroup));
    }
    EXPECT_FALSE(pGroup->ChildGet(0)->IsSeparatedDropDown());
    EXPECT_TRUE(pGroup->ChildGet(1)->IsSeparatedDropDown());

    // The MDI buttons are made although hidden, with the hidden style and
    // no separator bit; the file node makes nothing.
    ASSERT_EQ(1, page.GetRightButtonCount());
    CExtBarButton* pMdi = page.GetRightButton(0);
    EXPECT_TRUE(pMdi->IsKindOf(RUNTIME_CLASS(CExtBarMdiRightButton)));
    EXPECT_EQ(CExtBarButton::STYLE_HIDDEN,
              pMdi->GetStyle() & (CExtBarButton::STYLE_HIDDEN | CExtBarButton::STYLE_SEPARATOR));
    EXPECT_EQ(0, page.GetQatbButtonCount());
    // Tabs 2, group commands 2, groups 2, tool button 1, MDI buttons 1.
    EXPECT_EQ(8, page.GetButtonsCount());

    // A different selected page builds its own groups only.
    CExtRibbonPage second;
    t.pTabs->SetSelectedPage(1);
    ASSERT_TRUE(t.pRoot->CreateButtons(&second, nullptr, false));
    EXPECT_EQ(2, second.GetTabButtonCount());
    EXPECT_EQ(0, second.GetGroupButtonCount());
}

TEST(RibbonNodeButtons, ChildrenOfAParentWithoutChildButtonsAndOfTheQuickAccessBar)
{
    ribbon_test::FixedThemeScope theme;
    CExtRibbonNode root;
    auto* pQat = new CExtRibbonNodeQuickAccessButtonsCollection(&root);
    root.InsertNode(nullptr, pQat);
    // A command on the quick-access bar with children: they get no buttons.
    auto* pCommand = new CExtRibbonNode(10, 10, pQat, 0, "Salvar");
    pQat->InsertNode(nullptr, pCommand);
    pCommand->InsertNode(nullptr, new CExtRibbonNode(11, 11, pCommand));
    // A group whose node says its children get no buttons.
    auto* pGroup = new CExtRibbonNodeGroup(20, &root, CExtRibbonNode::FLAG_NO_CHILD_BUTTONS);
    root.InsertNode(nullptr, pGroup);
    pGroup->InsertNode(nullptr, new CExtRibbonNode(21, 21, pGroup));
    CExtRibbonPage page;
    ASSERT_TRUE(root.CreateButtons(&page, nullptr, false));
    // The command and the chevron its filing made.
    ASSERT_EQ(2, page.GetQatbButtonCount());
    EXPECT_EQ(pCommand, page.GetQatbButton(0)->GetCmdNode());
    EXPECT_EQ(page.GetQatbChevron(), page.GetQatbButton(1));
    // On the quick-access bar a command is small whatever its node's size.
    auto* pQatButton = dynamic_cast<CExtRibbonButton*>(page.GetQatbButton(0));
    ASSERT_NE(nullptr, pQatButton);
    EXPECT_EQ(2, pCommand->GetSize(0));
    EXPECT_EQ(0, pQatButton->GetRibbonSize());
    EXPECT_TRUE(pQatButton->GetButtonText().IsEmpty());
    EXPECT_EQ(1, page.GetGroupButtonCount());
    EXPECT_EQ(0, page.GetGroupButton(0)->ChildCount());
    EXPECT_EQ(3, page.GetButtonsCount());
}

// A page that refuses group buttons.
class CGroupRefusingPage : public CExtRibbonPage
{
public:
    bool InsertButton(int nIndex, CExtBarButton* pButton, bool bRelayout = true) override
    {
        if (pButton->IsKindOf(RUNTIME_CLASS(CExtRibbonButtonGroup)))
            return false;
        return CExtRibbonPage::InsertButton(nIndex, pButton, bRelayout);
    }
};

TEST(RibbonNodeButtons, AButtonThePageRefusesIsDeletedAlone)
{
    ribbon_test::FixedThemeScope theme;
    CExtRibbonNode root;
    auto* pGroup = new CExtRibbonNodeGroup(20, &root);
    root.InsertNode(nullptr, pGroup);
    pGroup->InsertNode(nullptr, new CExtRibbonNode(21, 21, pGroup));
    pGroup->InsertNode(nullptr, new CExtRibbonNode(22, 22, pGroup));
    auto* pAfter = new CExtRibbonNode(30, 30, &root);
    root.InsertNode(nullptr, pAfter);
    {
        CGroupRefusingPage page;
        EXPECT_FALSE(root.CreateButtons(&page, nullptr, false));
        // The group's commands entered the page before it and stay there,
        // no longer inside the deleted group; nothing after the failure was
        // made.
        ASSERT_EQ(2, page.GetButtonsCount());
        for (int i = 0; i < 2; ++i)
        {
            EXPECT_EQ(pGroup->ElementAt(i), page.GetButton(i)->GetCmdNode());
            EXPECT_EQ(nullptr, page.GetButton(i)->GetParentButton());
        }
        EXPECT_EQ(0, page.GetGroupButtonCount());
    } // the page deletes each of its buttons once
    // A nested group refused inside a group leaves its parent button too.
    auto* pInner = new CExtRibbonNodeGroup(40, pGroup);
    pGroup->InsertNode(nullptr, pInner);
    CExtRibbonPage page;
    CExtRibbonButtonGroup outer(&page, 1);
    CGroupRefusingPage refusing;
    EXPECT_FALSE(pInner->CreateButtons(&refusing, &outer, true));
    EXPECT_EQ(0, outer.ChildCount());
}

TEST(RibbonNodeCopies, AssignFromKeepsOrResetsTheRibbonFields)
{
    // A gallery given a plain ribbon node takes all ribbon defaults again.
    CExtRibbonNode plain(5, 6);
    plain.SetSizeRules(Rules{Rule(30, 1)});
    plain.SetSize(1, 1);
    plain.SetCollapseLevel(12);
    CExtRibbonNodeGallery gallery(9);
    gallery.SetSizePair(0, CSize(10, 20));
    gallery.AssignFrom(plain);
    EXPECT_EQ(5u, gallery.GetCmdID(false));
    EXPECT_EQ(6u, gallery.GetCmdID(true));
    EXPECT_EQ((Rules{0x5D, 0x3C, 0x1B}), gallery.GetSizeRules());
    EXPECT_EQ(2, gallery.GetSize(1));
    EXPECT_EQ(30, gallery.GetCollapseLevel());
    EXPECT_EQ(CSize(382, 315), gallery.GetSizePair(0));

    // A ribbon node copies another's fields, fixing a zero id.
    CExtRibbonNodeGallery source(0);
    source.SetCmdID(33, true);
    source.SetSizeRules(Rules{Rule(20, 1)});
    source.SetSize(1, 0);
    source.SetCollapseLevel(7);
    source.SetRibbonStyle(0x1234);
    source.SetSizePair(2, CSize(5, 6));
    CExtRibbonNodeGallery copy(1);
    copy.AssignFrom(source);
    EXPECT_EQ(33u, copy.GetCmdID(false));
    EXPECT_EQ((Rules{Rule(20, 1)}), copy.GetSizeRules());
    EXPECT_EQ(7, copy.GetCollapseLevel());
    EXPECT_EQ(0x1234u, copy.GetRibbonStyle());
    EXPECT_EQ(CSize(5, 6), copy.GetSizePair(2));

    // A plain command-tree node gives the ribbon defaults.
    CExtCustomizeCmdTreeNode command(3, 3);
    CExtRibbonNode ribbon;
    ribbon.SetSizeRules(Rules{});
    ribbon.AssignFrom(command);
    EXPECT_EQ((Rules{0x5D, 0x3C, 0x1B}), ribbon.GetSizeRules());

    // The selected page of a collection is copied (and checked again).
    CExtRibbonNodeTabPageCollection tabs;
    for (int i = 0; i < 3; ++i)
        tabs.InsertNode(nullptr, new CExtRibbonNodeTabPage(0, &tabs, "T"));
    tabs.SetSelectedPage(5);
    EXPECT_EQ(-1, tabs.GetSelectedPage());
    tabs.SetSelectedPage(2);
    CExtRibbonNodeTabPageCollection tabsCopy;
    tabsCopy.AssignFrom(tabs);
    EXPECT_EQ(2, tabsCopy.GetSelectedPage());
    tabsCopy.AssignFrom(plain);
    EXPECT_EQ(-1, tabsCopy.GetSelectedPage());
}

TEST(RibbonNodeCopies, NodesThatNeverBecomeMenuItems)
{
    CExtRibbonNode root;
    auto* pGroup = new CExtRibbonNodeGroup(1, &root);
    root.InsertNode(nullptr, pGroup);
    auto* pInner = new CExtRibbonNodeGroup(2, pGroup);
    pGroup->InsertNode(nullptr, pInner);
    CExtRibbonNodeGroup lonely(3);
    CExtRibbonNodeDialogLauncher launcher(4);
    CExtRibbonNodeTabPage tab(5);
    CExtRibbonNodeTabPageCollection tabs;
    CExtRibbonNodeQuickAccessButtonsCollection qat;
    CExtRibbonNodeRightButtonsCollection right;
    CExtRibbonNodeMdiRightButtons mdi;
    CExtRibbonNodeFile file;
    CExtRibbonNode* refused[] = {pInner, &lonely, &launcher, &tab, &tabs, &qat, &right, &mdi, &file};
    for (CExtRibbonNode* pNode : refused)
    {
        SCOPED_TRACE(pNode->GetRuntimeClass()->m_lpszClassName);
        CString sText;
        EXPECT_FALSE(pNode->BuildMenuItemText(nullptr, nullptr, nullptr, sText));
    }
}

TEST(RibbonNodeIcons, TheAlternativeIconPrefersTheLargeOne)
{
    CExtRibbonNode node(1);
    EXPECT_EQ(nullptr, node.GetIconInToolbar(nullptr));
    CExtCmdIcon small;
    small.CreateEmptyGlyph(g_PaintManager.GetPM(), RGB(255, 0, 0), 16, 16);
    node.GetSmallIcon().AssignFrom(small);
    EXPECT_EQ(&node.GetSmallIcon(), node.GetIconInToolbar(nullptr));
    CExtCmdIcon large;
    large.CreateEmptyGlyph(g_PaintManager.GetPM(), RGB(0, 0, 255), 32, 32);
    node.GetLargeIcon().AssignFrom(large);
    EXPECT_EQ(&node.GetLargeIcon(), node.GetIconInToolbar(nullptr));
}

// The hook the gallery windows fill in; the test's stands in for it.
int g_nHookCalls = 0;
int g_nHookItem = -1;
bool RecordingPopupHook(CExtRibbonNodeGallery&, CExtPopupMenuWnd*, CExtPopupMenuWnd::MENUITEMDATA&, int nItemIndex)
{
    ++g_nHookCalls;
    g_nHookItem = nItemIndex;
    return true;
}

TEST(RibbonNodeGalleryPopup, TheHookMakesTheItemsPopup)
{
    CExtRibbonNodeGallery gallery(9);
    CExtPopupMenuWnd::MENUITEMDATA item;
    ASSERT_EQ(nullptr, CExtRibbonNodeGallery::g_pfnPopupHook);
    // Without a hook the item is a plain sub-menu: the menu initialises it.
    EXPECT_FALSE(gallery.OnMenuItemInitializing(nullptr, item, 3));
    CExtRibbonNodeGallery::g_pfnPopupHook = &RecordingPopupHook;
    EXPECT_TRUE(gallery.OnMenuItemInitializing(nullptr, item, 3));
    CExtRibbonNodeGallery::g_pfnPopupHook = nullptr;
    EXPECT_EQ(1, g_nHookCalls);
    EXPECT_EQ(3, g_nHookItem);
}

} // namespace ribbon_node_test
