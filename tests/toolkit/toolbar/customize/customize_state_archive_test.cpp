// The customization state archive: a round trip with a changed bar, a user
// bar, a key map and the option words; the option words left out by the
// fixed-option bits; a stored bar that no longer exists skipped; an
// animation index of 11 ignored; and damaged archives (another number of
// menu contexts, counts beyond the archive, a cut-off end) refused before
// anything changes, the user bars included.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <vector>

namespace customize_state_archive_test {

constexpr char kProfile[] = "customize_state_archive_test";
constexpr UINT kBarID = 0xE811;
constexpr UINT kUserBarCmd = 40011;

using KeyInfo = CExtCustomizeSite::CCmdKeyInfo;

class CustomizeStateArchiveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Estado", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 440)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        ASSERT_TRUE(CExtControlBar::EnableFrameDocking(m_pFrame));
        for (UINT nID : {100u, 101u, 102u})
        {
            if (g_CmdManager->FindCommand(kProfile, nID) == nullptr)
            {
                ASSERT_NE(nullptr, g_CmdManager->AllocCommand(kProfile, nID));
            }
        }
        ASSERT_TRUE(m_bar.CreateBar("Padrão", m_pFrame, kBarID));
        const UINT ids[] = {100, 101, 102};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 3));
        m_bar.EnableDocking(CBRS_ALIGN_ANY);
        m_pFrame->DockControlBar(&m_bar);
        m_pContext = m_site.AddMenuContext(nullptr, "Principal", true);
        ASSERT_NE(nullptr, m_pContext);
        ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3F));
        m_nAnimationBefore = CExtPopupMenuWnd::g_nDefAnimationType;
        m_bShadowsBefore = CExtPopupMenuWnd::g_bMenuWithShadows;
        m_bLargeBefore = CExtToolControlBar::g_bLargeIcons;
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::g_nDefAnimationType = m_nAnimationBefore;
        CExtPopupMenuWnd::g_bMenuWithShadows = m_bShadowsBefore;
        CExtToolControlBar::g_bLargeIcons = m_bLargeBefore;
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        test_support::PumpPending();
        g_CmdManager->RemoveProfile(kProfile, true);
    }

    std::vector<BYTE> Store()
    {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(m_site.SerializeState(ar));
            ar.Close();
        }
        std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
        file.SeekToBegin();
        file.Read(bytes.data(), static_cast<UINT>(bytes.size()));
        return bytes;
    }
    bool Load(std::vector<BYTE> bytes)
    {
        CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
        CArchive ar(&file, CArchive::load);
        return m_site.SerializeState(ar);
    }
    CExtCustomizeCmdTreeNode* ActiveTree(CExtToolControlBar* pBar)
    {
        CExtCustomizeCmdTreeNode* pActive = nullptr;
        m_site.BarGetInfo(pBar, &pActive);
        return pActive;
    }
    std::vector<CExtToolControlBar*> UserBars()
    {
        std::vector<CExtToolControlBar*> arrUserBars;
        m_site.BarEnum(nullptr, &arrUserBars);
        return arrUserBars;
    }
    static void PutDword(std::vector<BYTE>& bytes, size_t nOffset, DWORD dw)
    {
        for (int i = 0; i < 4; ++i)
            bytes[nOffset + i] = static_cast<BYTE>(dw >> (8 * i));
    }

    test_support::ToolBarServicesScope m_services;
    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_bar;
    CExtCustomizeSite m_site;
    CExtCustomizeSite::CustomizeMenuContext* m_pContext = nullptr;
    int m_nAnimationBefore = 0;
    bool m_bShadowsBefore = false;
    bool m_bLargeBefore = false;
};

TEST_F(CustomizeStateArchiveTest, RoundTripWithUserBarsKeysAndOptions)
{
    ActiveTree(&m_bar)->RemoveNodes(1, 1);
    m_bar.SetButtonsFromNode(ActiveTree(&m_bar));
    CExtToolControlBar* pUser = m_site.UserBarCreate("Minha barra", kUserBarCmd);
    ASSERT_NE(nullptr, pUser);
    ActiveTree(pUser)->InsertNode(&m_site, m_site.CreateCmdTreeNode(102, 102));
    const KeyInfo f7(KeyInfo::FLAG_VIRTKEY, VK_F7);
    m_pContext->KeyAssign(101, f7);
    CExtPopupMenuWnd::g_bMenuWithShadows = true;
    CExtToolControlBar::g_bLargeIcons = true;
    CExtPopupMenuWnd::g_nDefAnimationType = 3;
    const std::vector<BYTE> bytes = Store();
    // 5 reserved DWORDs, then the number of menu contexts.
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(std::vector<BYTE>(20, 0), std::vector<BYTE>(bytes.begin(), bytes.begin() + 20));
    EXPECT_EQ(1, bytes[20]);

    // Everything changes, then the archive brings it back.
    m_site.UserBarDeleteAll();
    m_site.BarReset(&m_bar, false);
    m_pContext->KeyRemove(f7);
    CExtPopupMenuWnd::g_bMenuWithShadows = false;
    CExtToolControlBar::g_bLargeIcons = false;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    ASSERT_EQ(3, ActiveTree(&m_bar)->GetNodeCount());
    ASSERT_TRUE(Load(bytes));

    EXPECT_EQ(2, ActiveTree(&m_bar)->GetNodeCount());
    EXPECT_EQ(102u, ActiveTree(&m_bar)->ElementAt(1)->GetCmdID(false));
    EXPECT_EQ(102u, m_bar.GetButton(1)->GetCmdID(true));
    EXPECT_EQ(101u, m_pContext->KeyGetCommand(f7));
    EXPECT_TRUE(CExtPopupMenuWnd::g_bMenuWithShadows);
    EXPECT_TRUE(CExtToolControlBar::g_bLargeIcons);
    EXPECT_EQ(3, CExtPopupMenuWnd::g_nDefAnimationType);
    const std::vector<CExtToolControlBar*> arrUserBars = UserBars();
    ASSERT_EQ(1u, arrUserBars.size());
    EXPECT_EQ(static_cast<int>(kUserBarCmd), arrUserBars[0]->GetDlgCtrlID());
    EXPECT_FALSE(arrUserBars[0]->IsWindowVisible()); // recreated hidden
    ASSERT_EQ(1, ActiveTree(arrUserBars[0])->GetNodeCount());
    EXPECT_EQ(102u, ActiveTree(arrUserBars[0])->ElementAt(0)->GetCmdID(false));
}

// The fixed-option bits leave their words out of the archive; an
// animation index of 11 or more keeps the current one.
TEST_F(CustomizeStateArchiveTest, FixedOptionsAndTheAnimationIndex)
{
    const size_t nFull = Store().size();
    struct Case
    {
        DWORD dwOptions;
        size_t nLess;
    };
    for (const Case& c : {Case{0x3F | 0x40, 4}, Case{0x3F | 0x80, 8}, Case{0x1F, 12}})
    {
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        ASSERT_NE(nullptr, m_site.AddMenuContext(nullptr, "Principal", true));
        ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, c.dwOptions));
        EXPECT_EQ(nFull - c.nLess, Store().size()) << c.dwOptions;
    }
    m_site.UnhookAllWindows();
    m_site.RemoveAll();
    m_pContext = m_site.AddMenuContext(nullptr, "Principal", true);
    ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3F));
    CExtPopupMenuWnd::g_nDefAnimationType = 2;
    std::vector<BYTE> bytes = Store();
    PutDword(bytes, bytes.size() - 4, 11);
    CExtPopupMenuWnd::g_nDefAnimationType = 5;
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(5, CExtPopupMenuWnd::g_nDefAnimationType);
    PutDword(bytes, bytes.size() - 4, 10);
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(10, CExtPopupMenuWnd::g_nDefAnimationType);
}

TEST_F(CustomizeStateArchiveTest, AbsentBarIsSkippedAndTheRestLoads)
{
    ActiveTree(&m_bar)->RemoveNodes(0, 1);
    const std::vector<BYTE> bytes = Store();
    m_site.BarReset(&m_bar, false);
    // The stored bar's id changed to one no bar has: its tree is read past,
    // the registered bar keeps its own and the option words still load.
    std::vector<BYTE> changed = bytes;
    bool bPatched = false;
    for (size_t i = 24; i + 4 <= changed.size(); ++i)
    {
        DWORD dw = 0;
        memcpy(&dw, &changed[i], 4);
        if (dw == kBarID)
        {
            PutDword(changed, i, 0xE8FE);
            bPatched = true;
            break;
        }
    }
    ASSERT_TRUE(bPatched);
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    const int nStored = m_nAnimationBefore;
    ASSERT_TRUE(Load(changed));
    EXPECT_EQ(3, ActiveTree(&m_bar)->GetNodeCount()); // kept as it was
    EXPECT_EQ(nStored < 11 ? nStored : 0, CExtPopupMenuWnd::g_nDefAnimationType);
    ASSERT_TRUE(Load(bytes));
    EXPECT_EQ(2, ActiveTree(&m_bar)->GetNodeCount());
}

// Another number of menu contexts, counts beyond the bytes left, a cut end
// and a user bar id no command can take are refused, and nothing changed:
// the user bars, trees and keys stay, the site saves the same bytes.
TEST_F(CustomizeStateArchiveTest, DamagedArchivesChangeNothing)
{
    ASSERT_NE(nullptr, m_site.UserBarCreate("Minha barra", kUserBarCmd));
    const std::vector<BYTE> good = Store();
    // The offset of the bar counts: after the context's tree and key map,
    // found as the first "1, 1" pair (one bar, one user bar) followed by
    // the bar id.
    size_t nCounts = 0;
    for (size_t i = 24; i + 12 <= good.size(); ++i)
    {
        DWORD dw[3] = {};
        memcpy(dw, &good[i], 12);
        if (dw[0] == 1 && dw[1] == 1 && dw[2] == kBarID)
        {
            nCounts = i;
            break;
        }
    }
    ASSERT_NE(0u, nCounts);
    std::vector<std::vector<BYTE>> cases;
    cases.push_back(good);
    PutDword(cases.back(), 20, 2); // two menu contexts
    cases.push_back(good);
    PutDword(cases.back(), nCounts, 0x10000000); // bars beyond the archive
    cases.push_back(good);
    PutDword(cases.back(), nCounts + 4, 0xFFFFFFFF);                  // user bars beyond it
    cases.push_back(std::vector<BYTE>(good.begin(), good.end() - 6)); // cut off
    // A user bar whose command id no command can take (found after the
    // counts: the first kUserBarCmd there is the user bar's own).
    cases.push_back(good);
    for (size_t i = nCounts + 8; i + 4 <= good.size(); ++i)
    {
        DWORD dw = 0;
        memcpy(&dw, &good[i], 4);
        if (dw == kUserBarCmd)
        {
            PutDword(cases.back(), i, 0xFFFFFFFF);
            break;
        }
    }
    ASSERT_NE(good, cases.back());
    ActiveTree(&m_bar)->RemoveNodes(0, 1);
    m_bar.SetButtonsFromNode(ActiveTree(&m_bar));
    // A key of the context: a refused state must not take it away.
    m_pContext->m_mapKey2Cmd.SetAt(KeyInfo(KeyInfo::FLAG_VIRTKEY | KeyInfo::FLAG_CTRL, 'J').GetPacked(), 101);
    const std::vector<BYTE> before = Store();
    for (size_t n = 0; n < cases.size(); ++n)
    {
        EXPECT_FALSE(Load(cases[n])) << n;
        EXPECT_EQ(1u, UserBars().size()) << n;
        EXPECT_EQ(2, ActiveTree(&m_bar)->GetNodeCount()) << n;
        EXPECT_EQ(before, Store()) << n;
    }
    // With the rethrow flag the caller sees the archive exception.
    std::vector<BYTE> bytes = cases[0];
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    bool bThrown = false;
    try
    {
        m_site.SerializeState(ar, true);
    }
    catch (CArchiveException* e)
    {
        bThrown = true;
        e->Delete();
    }
    EXPECT_TRUE(bThrown);
}

} // namespace customize_state_archive_test
