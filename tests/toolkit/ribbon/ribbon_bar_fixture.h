// A ribbon bar in a frame with a whole tree: the file node, a quick access
// collection with its built-in commands, two tab pages (each one group of two
// buttons and a dialog launcher) and one right-side button. The tree belongs
// to the fixture (MakeTree); the fixed ribbon theme is installed for each
// test.
#pragma once

#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"

#include <memory>
#include <vector>

namespace ribbon_test {

// Command ids of the fixture's tree.
constexpr UINT kQatbFirstCmd = 6100; // the built-in quick access commands
constexpr UINT kTabFirstCmd = 6200;  // tab pages, groups and their buttons
constexpr UINT kRightCmd = 6300;
constexpr UINT kBarId = 0xE803;

struct RibbonTree
{
    std::unique_ptr<CExtRibbonNode> pRoot = std::make_unique<CExtRibbonNode>();
    CExtRibbonNodeFile* pFile = nullptr;
    CExtRibbonNodeQuickAccessButtonsCollection* pQatb = nullptr;
    CExtRibbonNodeTabPageCollection* pTabs = nullptr;
    std::vector<CExtRibbonNodeGroup*> groups;

    // nBuiltIn built-in quick access commands from kQatbFirstCmd, nTabs tab
    // pages.
    explicit RibbonTree(int nBuiltIn = 2, int nTabs = 2) : RibbonTree(Sequence(nBuiltIn), nTabs) {}
    // The built-in quick access commands in the order given.
    RibbonTree(const std::vector<UINT>& builtIns, int nTabs)
    {
        pFile = new CExtRibbonNodeFile(pRoot.get());
        pRoot->InsertNode(nullptr, pFile);
        pFile->InsertNode(nullptr, new CExtRibbonNode(6000, 6000, pFile, 0, "Novo"));
        pQatb = new CExtRibbonNodeQuickAccessButtonsCollection(pRoot.get());
        pRoot->InsertNode(nullptr, pQatb);
        for (UINT nId : builtIns)
            pQatb->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pQatb, 0, "Rápido"));
        pTabs = new CExtRibbonNodeTabPageCollection(pRoot.get());
        pRoot->InsertNode(nullptr, pTabs);
        UINT nId = kTabFirstCmd;
        static const char* const kTabNames[] = {"Início", "Leilão", "Exibir"};
        for (int t = 0; t < nTabs; ++t)
        {
            auto* pTab = new CExtRibbonNodeTabPage(nId++, pTabs, kTabNames[t % 3]);
            pTabs->InsertNode(nullptr, pTab);
            auto* pGroup = new CExtRibbonNodeGroup(nId++, pTab, 0, "Grupo");
            pTab->InsertNode(nullptr, pGroup);
            for (int b = 0; b < 2; ++b, ++nId)
                pGroup->InsertNode(nullptr, new CExtRibbonNode(nId, nId, pGroup, 0, "Botão"));
            pGroup->InsertNode(nullptr, new CExtRibbonNodeDialogLauncher(nId++, pGroup));
            groups.push_back(pGroup);
        }
        pTabs->SetSelectedPage(0);
        auto* pRight = new CExtRibbonNodeRightButtonsCollection(pRoot.get());
        pRoot->InsertNode(nullptr, pRight);
        pRight->InsertNode(nullptr, new CExtRibbonNode(kRightCmd, kRightCmd, pRight, 0, "Ajuda"));
    }
    static std::vector<UINT> Sequence(int nCount)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < nCount; ++i)
            ids.push_back(kQatbFirstCmd + static_cast<UINT>(i));
        return ids;
    }
};

// The bar and its frame. The page makes no file button of its own, so the
// fixture inserts one at index 0 as the bar does.
class RibbonBarTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonBarTest";

    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 840, 440)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        m_pFrame->SetForegroundWindow();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        Uninstall(m_bar);
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kProfile, true);
        test_support::PumpPending();
    }
    // A tree that lives until the bars are gone.
    RibbonTree& MakeTree(int nBuiltIn = 2, int nTabs = 2)
    {
        m_trees.push_back(std::make_unique<RibbonTree>(nBuiltIn, nTabs));
        return *m_trees.back();
    }
    RibbonTree& MakeTree(const std::vector<UINT>& builtIns)
    {
        m_trees.push_back(std::make_unique<RibbonTree>(builtIns, 2));
        return *m_trees.back();
    }
    // Creates the bar, installs the tree and adds the file button.
    void Install(RibbonTree& tree) { m_pFileButton = InstallInto(m_bar, tree, kBarId); }
    // The same for another bar of the frame (the test calls Uninstall).
    CExtRibbonButtonFile* InstallInto(CExtRibbonBar& bar, RibbonTree& tree, UINT nBarId)
    {
        EXPECT_TRUE(bar.CreateBar("Ribbon", m_pFrame, nBarId, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        EXPECT_TRUE(bar.InstallNodeTree(tree.pRoot.get()));
        auto* pFileButton = new CExtRibbonButtonFile(&bar);
        EXPECT_TRUE(bar.InsertButton(0, pFileButton, false));
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
        return pFileButton;
    }
    static void Uninstall(CExtRibbonBar& bar)
    {
        if (bar.GetSafeHwnd() != nullptr)
            bar.DestroyWindow();
        bar.InstallNodeTree(nullptr);
    }
    static std::vector<UINT> Ids(const CExtPopupMenuWnd& menu)
    {
        std::vector<UINT> ids;
        for (int i = 0; i < menu.ItemGetCount(); ++i)
            ids.push_back(menu.ItemGetAt(i).IsSeparator() ? 0 : menu.ItemGetCmdId(i));
        return ids;
    }
    static void CloseMenus()
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
    }
    // A button of the first group (0, 1) or its launcher (2).
    CExtBarButton* GroupChild(int nChild) const { return m_bar.GetGroupButton(0)->ChildGet(nChild); }
    // Sends a command to the bar as a menu would.
    void Command(UINT nCmdID) { m_bar.SendMessage(WM_COMMAND, nCmdID, 0); }

    FixedThemeScope m_theme;
    std::vector<std::unique_ptr<RibbonTree>> m_trees;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtRibbonBar m_bar;
    CExtRibbonButtonFile* m_pFileButton = nullptr;
};

} // namespace ribbon_test
