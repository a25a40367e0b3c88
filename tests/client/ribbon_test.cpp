// The client's ribbon: the tree it builds (pages, groups, buttons, ids,
// texts, separators, node metrics), each image against the bitmap resource
// as the platform loads it, the size rules of the small-only buttons on a
// laid-out page, the quick access bar, the selected page, the About button,
// the file button's picture and the frame's keys, on a ribbon window in a frame of the test.
#include "client/dx_ribbon.h"

#include "client/resource.h"
#include "client/ribbon_ids.h"
#include "tests/client/app_test_support.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/ribbon/ribbon_button.h"
#include "toolkit/ribbon/ribbon_button_file.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/toolbar/customize/customize_key_map.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace ribbon_test {

constexpr UINT kNoImage = 0;

// The tree as the ribbon must show it.
struct ButtonRow
{
    UINT id; // 0: a separator
    const char* text;
    UINT large;
    UINT small;
};
struct GroupRow
{
    UINT id;
    const char* text;
    UINT large;
    UINT small;
    std::vector<ButtonRow> buttons;
};
struct PageRow
{
    const char* text;
    std::vector<GroupRow> groups;
};

const ButtonRow kSeparator{0, "", kNoImage, kNoImage};

const std::vector<PageRow>& ExpectedPages()
{
    static const std::vector<PageRow> pages = {
        {"Participante",
         {{5006,
           "Lote",
           20544,
           20545,
           {{32772, "Efetuar\nLance", 20546, 20547},
            {32771, "Detalhar\nLote", 20548, 20549},
            kSeparator,
            {32802, "Apresentar\nDefesa", 20574, 20575}}}}},
        {"Pregoeiro",
         {{129,
           "Lote",
           20550,
           20551,
           {{32777, "Abrir\nLote", 20552, 20553},
            {32775, "Martelar\nLote", 20554, 20555},
            {32779, "Mensagem", 20556, 20557}}},
          {9022, "Edital", 20568, 20569, {{32782, "Encerrar", 20558, 20559}}},
          {9023,
           "Outras Operações",
           20570,
           20571,
           {{32783, "Fechamento\nrandômico", 20572, 20573},
            kSeparator,
            {32781, "Variação\nMínima", 20560, 20561},
            kSeparator,
            {32776, "Martelar\npara Retirar", 20562, 20563},
            kSeparator,
            {32780, "Permitir\nCorreção", kNoImage, 20565},
            {32778, "Cancelar\nLote", kNoImage, 20567}}},
          {9024,
           "Prorrogação",
           20576,
           20577,
           {{32784, "Prorrogar", 20576, 20577}, {32785, "Encerrar", 20578, 20579}}}}},
        // "Sair" carries the framework's exit command, as the menu does.
        {"Aplicação",
         {{5004,
           "Aplicação",
           20536,
           20537,
           {{32773, "Conectar", 20538, 20539},
            {32774, "Configurar", 20540, 20541},
            {ID_APP_EXIT, "Sair", 20542, 20543}}}}},
    };
    return pages;
}

// The resource's pixels as the platform loads them, top row first (BGRA).
std::vector<RGBQUAD> PlatformPixels(UINT nImageID, SIZE& size)
{
    std::vector<RGBQUAD> pixels;
    HBITMAP hBitmap = static_cast<HBITMAP>(
        ::LoadImageA(::GetModuleHandleA(nullptr), MAKEINTRESOURCEA(nImageID), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    if (hBitmap == nullptr)
        return pixels;
    BITMAP bm{};
    ::GetObjectA(hBitmap, sizeof(bm), &bm);
    size = {bm.bmWidth, bm.bmHeight};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = bm.bmWidth;
    info.bmiHeader.biHeight = -bm.bmHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    pixels.resize(static_cast<size_t>(bm.bmWidth) * bm.bmHeight);
    HDC hDC = ::GetDC(nullptr);
    ::GetDIBits(hDC, hBitmap, 0, bm.bmHeight, pixels.data(), &info, DIB_RGB_COLORS);
    ::ReleaseDC(nullptr, hDC);
    ::DeleteObject(hBitmap);
    return pixels;
}

// The icon shows the resource: its size, every magenta pixel transparent
// and every other one opaque in its own colour. Image 0: the icon is empty.
void ExpectKeyedImage(const CExtCmdIcon& icon, UINT nImageID, int nExpectedSize, const std::string& where)
{
    SCOPED_TRACE(where + " image " + std::to_string(nImageID));
    if (nImageID == kNoImage)
    {
        EXPECT_TRUE(icon.IsEmpty());
        return;
    }
    SIZE size{};
    const std::vector<RGBQUAD> pixels = PlatformPixels(nImageID, size);
    ASSERT_FALSE(pixels.empty());
    ASSERT_EQ(CSize(nExpectedSize, nExpectedSize), CSize(size));
    ASSERT_EQ(CSize(size), icon.GetSize());
    EXPECT_EQ(32, icon.m_bmpNormal.GetBitsPerPixel());
    int nTransparent = 0;
    for (int y = 0; y < size.cy; ++y)
    {
        for (int x = 0; x < size.cx; ++x)
        {
            const RGBQUAD& px = pixels[static_cast<size_t>(y) * size.cx + x];
            const COLORREF clr = RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
            BYTE nAlpha = 0;
            const COLORREF clrIcon = icon.m_bmpNormal.GetPixelColor(x, y, &nAlpha);
            if (clr == RGB(255, 0, 255))
            {
                ++nTransparent;
                ASSERT_EQ(0, nAlpha) << x << "," << y;
            }
            else
            {
                ASSERT_EQ(255, nAlpha) << x << "," << y;
                ASSERT_EQ(clr, clrIcon) << x << "," << y;
            }
        }
    }
    EXPECT_GT(nTransparent, 0);
}

std::string Visible(const CString& text)
{
    std::string out(text);
    for (char& c : out)
        c = c == '\n' ? '|' : c;
    return out;
}

// A frame owned by the test (a frame window deletes itself when destroyed).
class CTestFrame : public CFrameWnd
{
protected:
    void PostNcDestroy() override {}
};

class ClientRibbonTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "ClientRibbonTest";

    void SetUp() override
    {
        ClientTestApp();
        ASSERT_TRUE(m_frame.Create(nullptr, "Ribbon", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 1620, 420)));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_frame.m_hWnd));
        ASSERT_TRUE(m_ribbon.CreateBar("", &m_frame, ID_RIBBON_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(m_ribbon.BuildRibbon());
        m_pRoot = m_ribbon.GetRootNode();
        ASSERT_NE(nullptr, m_pRoot);
        ASSERT_EQ(4, m_pRoot->GetNodeCount());
        m_pTabs = dynamic_cast<CExtRibbonNodeTabPageCollection*>(m_pRoot->ElementAt(0));
        ASSERT_NE(nullptr, m_pTabs);
    }
    void TearDown() override
    {
        if (m_ribbon.GetSafeHwnd() != nullptr)
            m_ribbon.DestroyWindow();
        g_CmdManager->UnbindWindowFromProfile(m_frame.m_hWnd, true);
        m_frame.DestroyWindow();
    }
    // The button of the command among the children of the page's groups.
    CExtRibbonButton* FindButton(UINT nCmdID)
    {
        for (int g = 0; g < m_ribbon.GetGroupButtonCount(); ++g)
        {
            CExtRibbonButtonGroup* pGroup = m_ribbon.GetGroupButton(g);
            for (int i = 0; i < pGroup->ChildCount(); ++i)
            {
                if (pGroup->ChildGet(i)->GetCmdID(false) == nCmdID)
                    return dynamic_cast<CExtRibbonButton*>(pGroup->ChildGet(i));
            }
        }
        return nullptr;
    }

    CTestFrame m_frame;
    CDXRibbon m_ribbon;
    CExtRibbonNode* m_pRoot = nullptr;
    CExtRibbonNodeTabPageCollection* m_pTabs = nullptr;
};

TEST_F(ClientRibbonTest, TreeHoldsThePagesGroupsAndButtonsWithTheirImages)
{
    const std::vector<PageRow>& pages = ExpectedPages();
    ASSERT_EQ(static_cast<int>(pages.size()), m_pTabs->GetNodeCount());
    for (size_t p = 0; p < pages.size(); ++p)
    {
        auto* pPage = dynamic_cast<CExtRibbonNodeTabPage*>(m_pTabs->ElementAt(static_cast<int>(p)));
        ASSERT_NE(nullptr, pPage) << p;
        EXPECT_STREQ(pages[p].text, pPage->GetTextInToolbar(nullptr, true));
        ASSERT_EQ(static_cast<int>(pages[p].groups.size()), pPage->GetNodeCount()) << pages[p].text;
        for (size_t g = 0; g < pages[p].groups.size(); ++g)
        {
            const GroupRow& row = pages[p].groups[g];
            auto* pGroup = dynamic_cast<CExtRibbonNodeGroup*>(pPage->ElementAt(static_cast<int>(g)));
            ASSERT_NE(nullptr, pGroup) << row.text;
            const std::string where = std::string(pages[p].text) + "/" + row.text;
            EXPECT_EQ(row.id, pGroup->GetCmdID(false)) << where;
            EXPECT_STREQ(row.text, pGroup->GetTextInToolbar(nullptr, true)) << where;
            ExpectKeyedImage(pGroup->GetLargeIcon(), row.large, 32, where);
            ExpectKeyedImage(pGroup->GetSmallIcon(), row.small, 16, where);
            ASSERT_EQ(static_cast<int>(row.buttons.size()), pGroup->GetNodeCount()) << where;
            for (size_t b = 0; b < row.buttons.size(); ++b)
            {
                const ButtonRow& button = row.buttons[b];
                auto* pNode = pGroup->ElementAt(static_cast<int>(b));
                const std::string at = where + "/" + std::to_string(b) + " " + Visible(button.text);
                // Buttons and separators are plain ribbon nodes.
                ASSERT_EQ(RUNTIME_CLASS(CExtRibbonNode), pNode->GetRuntimeClass()) << at;
                auto* pButton = static_cast<CExtRibbonNode*>(pNode);
                EXPECT_EQ(button.id, pButton->GetCmdID(false)) << at;
                EXPECT_EQ(button.id, pButton->GetCmdID(true)) << at;
                EXPECT_STREQ(button.text, pButton->GetTextInToolbar(nullptr, true)) << at;
                if (button.id != 0)
                {
                    ExpectKeyedImage(pButton->GetLargeIcon(), button.large, 32, at);
                    ExpectKeyedImage(pButton->GetSmallIcon(), button.small, 16, at);
                    // A key tip of one letter, checked with the page's
                    // others below.
                    ASSERT_NE(nullptr, pButton->GetKeyTip()) << at;
                    EXPECT_EQ(1, pButton->GetKeyTip()->GetCharCount()) << at;
                }
            }
        }
    }
}

// Every node of the tree, the root and the collections included.
void CollectNodes(CExtCustomizeCmdTreeNode* pNode, std::vector<CExtCustomizeCmdTreeNode*>& nodes)
{
    nodes.push_back(pNode);
    for (int i = 0; i < pNode->GetNodeCount(); ++i)
        CollectNodes(pNode->ElementAt(i), nodes);
}

TEST_F(ClientRibbonTest, EveryNodeIsARibbonNodeWithTheFieldMetrics)
{
    std::vector<CExtCustomizeCmdTreeNode*> nodes;
    CollectNodes(m_pRoot, nodes);
    EXPECT_EQ(0U, m_pRoot->GetCmdID(false));
    for (CExtCustomizeCmdTreeNode* pNode : nodes)
    {
        SCOPED_TRACE(Visible(pNode->GetTextInToolbar(nullptr, true)));
        EXPECT_TRUE(pNode->IsKindOf(RUNTIME_CLASS(CExtRibbonNode)));
        EXPECT_EQ(100, pNode->GetTextFieldWidth());
        EXPECT_EQ(-2, pNode->GetDropDownWidth());
        EXPECT_EQ(250, pNode->GetDropDownHeight());
    }
}

TEST_F(ClientRibbonTest, CorrectionAndCancelButtonsNeverTakeTheLargeSize)
{
    // The rules: no level gives them the large size; their neighbours are
    // large at the full level.
    auto* pOther = m_pTabs->ElementAt(1)->ElementAt(2);
    for (int i = 0; i < pOther->GetNodeCount(); ++i)
    {
        auto* pNode = static_cast<CExtRibbonNode*>(pOther->ElementAt(i));
        const UINT nCmdID = pNode->GetCmdID(false);
        if (nCmdID == 0)
            continue;
        const bool bSmallOnly = nCmdID == ID_UNLOCK_BID || nCmdID == ID_CANCEL_LOT;
        EXPECT_EQ(bSmallOnly ? 1 : 2, pNode->GetSizeForLevel(CExtRibbonPage::kFullLevel)) << nCmdID;
        for (int nLevel = 0; nLevel <= CExtRibbonPage::kNeverCollapse && bSmallOnly; ++nLevel)
            EXPECT_NE(2, pNode->GetSizeForLevel(nLevel)) << nCmdID << " at " << nLevel;
    }

    // On the page, "Pregoeiro" shown in a frame wide enough for every group
    // at full size.
    m_pTabs->SetSelectedPage(1);
    ASSERT_TRUE(m_ribbon.InstallNodeTree(nullptr));
    ASSERT_TRUE(m_ribbon.InstallNodeTree(m_pRoot));
    ASSERT_EQ(4, m_ribbon.GetGroupButtonCount());
    m_frame.RecalcLayout();
    m_ribbon.RecalcLayout();
    for (const UINT nCmdID : {ID_OPEN_LOT, ID_HAMMER, ID_SEND_MESSAGE, ID_PUBLISH_NAMES, ID_RANDOM_CLOSING,
                              ID_MINIMUM_VARIATION, ID_WITHDRAW, ID_START_EXTENSION, ID_END_EXTENSION})
    {
        CExtRibbonButton* pButton = FindButton(nCmdID);
        ASSERT_NE(nullptr, pButton) << nCmdID;
        EXPECT_EQ(2, pButton->GetRibbonSize()) << nCmdID;
    }
    for (const UINT nCmdID : {ID_UNLOCK_BID, ID_CANCEL_LOT})
    {
        CExtRibbonButton* pButton = FindButton(nCmdID);
        ASSERT_NE(nullptr, pButton) << nCmdID;
        EXPECT_EQ(1, pButton->GetRibbonSize()) << nCmdID;
    }

    // As the frame narrows the page fits itself again: the two stay off the
    // large size at every width.
    for (const int nWidth : {900, 750, 600, 450, 250})
    {
        ASSERT_TRUE(m_frame.SetWindowPos(nullptr, 0, 0, nWidth, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE));
        m_frame.RecalcLayout();
        m_ribbon.RecalcLayout();
        for (const UINT nCmdID : {ID_UNLOCK_BID, ID_CANCEL_LOT})
        {
            CExtRibbonButton* pButton = FindButton(nCmdID);
            ASSERT_NE(nullptr, pButton) << nCmdID;
            EXPECT_NE(2, pButton->GetRibbonSize()) << nCmdID << " at " << nWidth;
        }
    }
}

TEST_F(ClientRibbonTest, ApplicationPageIsSelectedAndAboutStandsAtTheRightEnd)
{
    EXPECT_EQ(CDXRibbon::kInitialPage, m_pTabs->GetSelectedPage());
    EXPECT_STREQ("Aplicação", m_pTabs->ElementAt(m_pTabs->GetSelectedPage())->GetTextInToolbar(nullptr, true));
    // The page shows the selected page's groups: "Aplicação" only.
    ASSERT_EQ(1, m_ribbon.GetGroupButtonCount());
    EXPECT_EQ(5004U, m_ribbon.GetGroupButton(0)->GetCmdID(false));
    EXPECT_EQ(3, m_ribbon.GetTabButtonCount());

    // The right-side collection holds About alone, with its own image as it
    // is (alpha kept, not premultiplied) and no large one.
    auto* pRight = dynamic_cast<CExtRibbonNodeRightButtonsCollection*>(m_pRoot->ElementAt(1));
    ASSERT_NE(nullptr, pRight);
    ASSERT_EQ(1, pRight->GetNodeCount());
    auto* pAbout = static_cast<CExtRibbonNode*>(pRight->ElementAt(0));
    EXPECT_EQ(static_cast<UINT>(ID_APP_ABOUT), pAbout->GetCmdID(false));
    EXPECT_STREQ("Sobre o Vuvuvo...", pAbout->GetTextInToolbar(nullptr, true));
    EXPECT_TRUE(pAbout->GetLargeIcon().IsEmpty());
    const CExtBitmap& bmp = pAbout->GetSmallIcon().m_bmpNormal;
    EXPECT_FALSE(bmp.IsPremultiplied());
    SIZE size{};
    const std::vector<RGBQUAD> pixels = PlatformPixels(IDB_RIBBON_ABOUT, size);
    ASSERT_EQ(CSize(16, 16), CSize(size));
    ASSERT_EQ(CSize(16, 16), bmp.GetSize());
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const RGBQUAD& px = pixels[static_cast<size_t>(y) * 16 + x];
            BYTE nAlpha = 0;
            const COLORREF clr = bmp.GetPixelColor(x, y, &nAlpha);
            ASSERT_EQ(px.rgbReserved, nAlpha) << x << "," << y;
            ASSERT_EQ(RGB(px.rgbRed, px.rgbGreen, px.rgbBlue), clr) << x << "," << y;
        }
    }
    BYTE nCorner = 255, nCentre = 0;
    bmp.GetPixelColor(0, 0, &nCorner);
    bmp.GetPixelColor(8, 8, &nCentre);
    EXPECT_EQ(0, nCorner);
    EXPECT_EQ(255, nCentre);

    // The page files it as its only right-side button.
    ASSERT_EQ(1, m_ribbon.GetRightButtonCount());
    EXPECT_EQ(static_cast<UINT>(ID_APP_ABOUT), m_ribbon.GetRightButton(0)->GetCmdID(false));
}

// The file button shows bitmap 154, magenta transparent.
// The letter of a node's key tip, or 0.
DWORD KeyTipLetter(CExtCustomizeCmdTreeNode* pNode)
{
    const CExtCustomizeCmdKeyTip* pTip = pNode->GetKeyTip();
    return pTip != nullptr && pTip->GetCharCount() == 1 ? pTip->GetCharAt(0) : 0;
}

// Every tab, the application button and every command button has a key tip
// of its own letter: the top level's letters differ, and so do those of the
// buttons of one page (or of the application menu); a page's letters are
// none of the top level's (the user types them right after those), and its
// groups' tips (shown while collapsed, among the page's letters) are two
// letters that begin with none of them.
TEST_F(ClientRibbonTest, KeyTipsAreLettersThatDifferWhereTheyShowTogether)
{
    const auto expectDistinct = [](const std::vector<CExtCustomizeCmdTreeNode*>& nodes, const char* where) {
        std::vector<DWORD> letters;
        for (CExtCustomizeCmdTreeNode* pNode : nodes)
        {
            const DWORD letter = KeyTipLetter(pNode);
            EXPECT_TRUE(letter >= 'A' && letter <= 'Z')
                << where << ": " << Visible(pNode->GetTextInToolbar(nullptr, true));
            EXPECT_EQ(letters.end(), std::find(letters.begin(), letters.end(), letter))
                << where << ": " << static_cast<char>(letter) << " twice";
            letters.push_back(letter);
        }
    };
    auto* pFile = dynamic_cast<CExtRibbonNodeFile*>(m_pRoot->ElementAt(3));
    ASSERT_NE(nullptr, pFile);
    std::vector<CExtCustomizeCmdTreeNode*> top{pFile};
    for (int p = 0; p < m_pTabs->GetNodeCount(); ++p)
        top.push_back(m_pTabs->ElementAt(p));
    expectDistinct(top, "top level");
    std::vector<DWORD> topLetters;
    for (CExtCustomizeCmdTreeNode* pNode : top)
        topLetters.push_back(KeyTipLetter(pNode));
    for (int p = 0; p < m_pTabs->GetNodeCount(); ++p)
    {
        CExtCustomizeCmdTreeNode* pPage = m_pTabs->ElementAt(p);
        const std::string page = Visible(pPage->GetTextInToolbar(nullptr, true));
        std::vector<CExtCustomizeCmdTreeNode*> buttons;
        std::vector<std::string> groupTips;
        for (int g = 0; g < pPage->GetNodeCount(); ++g)
        {
            const CExtCustomizeCmdKeyTip* pGroupTip = pPage->ElementAt(g)->GetKeyTip();
            ASSERT_NE(nullptr, pGroupTip) << page << ", group " << g;
            groupTips.push_back(static_cast<LPCSTR>(pGroupTip->GetText()));
            for (int b = 0; b < pPage->ElementAt(g)->GetNodeCount(); ++b)
                if (pPage->ElementAt(g)->ElementAt(b)->GetCmdID(false) != 0)
                    buttons.push_back(pPage->ElementAt(g)->ElementAt(b));
        }
        expectDistinct(buttons, page.c_str());
        std::vector<DWORD> letters;
        for (CExtCustomizeCmdTreeNode* pNode : buttons)
        {
            const DWORD letter = KeyTipLetter(pNode);
            letters.push_back(letter);
            EXPECT_EQ(topLetters.end(), std::find(topLetters.begin(), topLetters.end(), letter))
                << page << ": " << static_cast<char>(letter) << " is a top-level letter";
        }
        for (size_t g = 0; g < groupTips.size(); ++g)
        {
            const std::string& tip = groupTips[g];
            ASSERT_EQ(2u, tip.size()) << page << ", group " << g;
            EXPECT_EQ(letters.end(), std::find(letters.begin(), letters.end(), static_cast<BYTE>(tip[0])))
                << page << ": group tip " << tip;
            EXPECT_EQ(topLetters.end(), std::find(topLetters.begin(), topLetters.end(), static_cast<BYTE>(tip[0])))
                << page << ": group tip " << tip;
            for (size_t h = 0; h < g; ++h)
                EXPECT_NE(groupTips[h], tip) << page;
        }
    }
    std::vector<CExtCustomizeCmdTreeNode*> menu;
    for (int i = 0; i < pFile->GetNodeCount(); ++i)
        menu.push_back(pFile->ElementAt(i));
    ASSERT_FALSE(menu.empty());
    expectDistinct(menu, "application menu");
    // The menu's own two buttons at its foot ("Opções", "Sair").
    EXPECT_EQ(1, pFile->GetFileKeyTip(true).GetCharCount());
    EXPECT_EQ(1, pFile->GetFileKeyTip(false).GetCharCount());
    EXPECT_NE(pFile->GetFileKeyTip(true).GetCharAt(0), pFile->GetFileKeyTip(false).GetCharAt(0));
}

TEST_F(ClientRibbonTest, FileButtonShowsItsPicture)
{
    ASSERT_NE(nullptr, m_ribbon.GetFileButton());
    ExpectKeyedImage(m_ribbon.GetFileButton()->GetFileIcon(), IDB_RIBBON_FILE_BUTTON, 24, "file button");
    EXPECT_EQ(&m_ribbon.GetFileButton()->GetFileIcon(), m_ribbon.GetFileButton()->GetIconPtr());
}

TEST_F(ClientRibbonTest, QuickAccessBarHoldsDetailLotAlone)
{
    auto* pQuick = dynamic_cast<CExtRibbonNodeQuickAccessButtonsCollection*>(m_pRoot->ElementAt(2));
    ASSERT_NE(nullptr, pQuick);
    ASSERT_EQ(1, pQuick->GetNodeCount());
    auto* pNode = static_cast<CExtRibbonNode*>(pQuick->ElementAt(0));
    EXPECT_EQ(static_cast<UINT>(ID_LOT_DETAIL), pNode->GetCmdID(false));
    EXPECT_STREQ("Detalhar Lote", pNode->GetTextInToolbar(nullptr, true));
    ExpectKeyedImage(pNode->GetLargeIcon(), kNoImage, 32, "quick access");
    ExpectKeyedImage(pNode->GetSmallIcon(), IDB_RIBBON_DETAIL_SMALL, 16, "quick access");
    // The page's quick-access list: the one button, then the chevron it
    // made for it.
    ASSERT_EQ(2, m_ribbon.GetQatbButtonCount());
    EXPECT_EQ(static_cast<UINT>(ID_LOT_DETAIL), m_ribbon.GetQatbButton(0)->GetCmdID(false));
    EXPECT_EQ(m_ribbon.GetQatbChevron(), m_ribbon.GetQatbButton(1));
}

TEST_F(ClientRibbonTest, FrameKeysGoIntoTheMenuContext)
{
    CExtCustomizeSite::CustomizeMenuContext* pContext = m_ribbon.GetActiveMenuContext();
    ASSERT_NE(nullptr, pContext);
    using Key = CExtCustomizeSite::CCmdKeyInfo;
    EXPECT_EQ(static_cast<UINT>(ID_CONNECT), pContext->KeyGetCommand(Key(Key::FLAG_VIRTKEY, VK_F5)));
    EXPECT_EQ(static_cast<UINT>(ID_APP_ABOUT), pContext->KeyGetCommand(Key(Key::FLAG_VIRTKEY, VK_F1)));
    EXPECT_EQ(0U, pContext->KeyGetCommand(Key(Key::FLAG_VIRTKEY, VK_F2)));
}

} // namespace ribbon_test
