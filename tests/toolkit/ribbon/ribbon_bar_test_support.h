// What the ribbon bar tests share: a tree with a file node, two quick-access
// commands, three tabs (two groups of two buttons each) and two right-side
// commands, and a bar over it in a plain top-level host.
#pragma once

#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_bar.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_button_kinds.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"

#include <memory>
#include <vector>

namespace ribbon_bar_test {

// The tree; command ids from 6000 in creation order.
class BarTree
{
public:
    static constexpr int kTabs = 3;
    static constexpr int kGroupsPerTab = 2;

    explicit BarTree(int nGroupsPerTab = kGroupsPerTab) : m_root(std::make_unique<CExtRibbonNode>())
    {
        CExtRibbonNode* pRoot = m_root.get();
        pRoot->InsertNode(nullptr, new CExtRibbonNodeFile(pRoot));
        auto* pQuick = new CExtRibbonNodeQuickAccessButtonsCollection(pRoot);
        pRoot->InsertNode(nullptr, pQuick);
        for (int i = 0; i < 2; ++i)
            pQuick->InsertNode(nullptr, Command(pQuick));
        m_pTabs = new CExtRibbonNodeTabPageCollection(pRoot);
        pRoot->InsertNode(nullptr, m_pTabs);
        static const char* const kNames[kTabs] = {"Home", "View", "Help"};
        for (const char* pszName : kNames)
        {
            auto* pTab = new CExtRibbonNodeTabPage(m_nNextId++, m_pTabs, pszName);
            m_pTabs->InsertNode(nullptr, pTab);
            for (int g = 0; g < nGroupsPerTab; ++g)
            {
                auto* pGroup = new CExtRibbonNodeGroup(m_nNextId++, pTab, 0, pszName);
                pTab->InsertNode(nullptr, pGroup);
                for (int b = 0; b < 2; ++b)
                    pGroup->InsertNode(nullptr, Command(pGroup));
            }
        }
        m_pTabs->SetSelectedPage(0);
        auto* pRight = new CExtRibbonNodeRightButtonsCollection(pRoot);
        pRoot->InsertNode(nullptr, pRight);
        for (int i = 0; i < 2; ++i)
            pRight->InsertNode(nullptr, Command(pRight));
    }
    CExtRibbonNode* Root() { return m_root.get(); }
    CExtRibbonNodeTabPageCollection* Tabs() { return m_pTabs; }
    // The command of a group of a tab.
    UINT GroupCommand(int nTab, int nGroup) { return m_pTabs->ElementAt(nTab)->ElementAt(nGroup)->GetCmdID(false); }

private:
    CExtRibbonNode* Command(CExtCustomizeCmdTreeNode* pParent)
    {
        const UINT nId = m_nNextId++;
        return new CExtRibbonNode(nId, nId, pParent);
    }
    std::unique_ptr<CExtRibbonNode> m_root;
    CExtRibbonNodeTabPageCollection* m_pTabs = nullptr;
    UINT m_nNextId = 6000;
};

// The commands of the bar's group buttons, in list order.
inline std::vector<UINT> GroupCommands(const CExtRibbonPage& bar)
{
    std::vector<UINT> ids;
    for (int i = 0; i < bar.GetGroupButtonCount(); ++i)
        ids.push_back(bar.GetGroupButton(i)->GetCmdID(false));
    return ids;
}

// Lays the bar out across the top of its frame's client area at the height
// it asks for, and repaints the frame with it.
inline void LayOutAtTheTop(CWnd& frame, CExtRibbonBar& bar)
{
    CRect rcClient;
    frame.GetClientRect(&rcClient);
    const CSize size = bar.CalcFixedLayout(TRUE, TRUE);
    bar.SetWindowPos(nullptr, 0, 0, rcClient.Width(), size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    bar.RecalcLayout();
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// Composition scripted on (the caption is on glass), for the theme's
// injectable composition query.
inline HRESULT WINAPI CompositionOn(BOOL* pEnabled)
{
    *pEnabled = TRUE;
    return S_OK;
}

} // namespace ribbon_bar_test
