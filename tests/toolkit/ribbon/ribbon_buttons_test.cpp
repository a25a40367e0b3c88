// The tab, file, chevron and minimize buttons and the ribbon's resources:
// texts and measuring, the tab's click and double-click matrix, the file
// menu and its refusals, the flipped minimize arrow.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_fixture.h"
#include "toolkit/base/bitmap.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/ribbon/ribbon_ids.h"

#include <vector>

namespace ribbon_buttons_test {

using ribbon_test::RibbonBarTest;
using ribbon_test::RibbonTree;

// The table pairs each id from 30511 to 30523 with its whole text, line break included, so
// renumbering or rewording a resource string must be matched here.
TEST(RibbonResourcesTest, StringsAndPicturesAreThere)
{
    const struct
    {
        UINT nId;
        const char* text;
    } cases[] = {
        {30511, "Add to Quick Access Toolbar\nAdd to Quick Access Toolbar"},
        {30512, "Remove from Quick Access Toolbar\nRemove from Quick Access Toolbar"},
        {30513, "Customize Quick Access Toolbar\nCustomize Quick Access Toolbar"},
        {30514, "Reset Quick Access Toolbar\nReset Quick Access Toolbar"},
        {30515, "Place Quick Access Toolbar below the Ribbon\nPlace Quick Access Toolbar below the Ribbon"},
        {30516, "Place Quick Access Toolbar above the Ribbon\nPlace Quick Access Toolbar above the Ribbon"},
        {30517, "Are you sure you want to restore the Quick Access Toolbar to its default contents?"},
        {30518, "Reset Customizations"},
        {30519, "File"},
        {30520, "Exit"},
        {30521, "Options"},
        {30522, "Minimize the Ribbon\nMinimize the Ribbon"},
        {30523, "Customize Quick Access Toolbar"},
    };
    for (const auto& c : cases)
    {
        // Declared inside the loop, so a failed load is compared as an empty string and not as the
        // text of the row before.
        CString s;
        EXPECT_TRUE(g_ResourceManager->LoadString(s, c.nId)) << c.nId;
        EXPECT_STREQ(c.text, s) << c.nId;
    }
    // Ids 30520 and 30521 also name strings above; Windows keeps resource types apart, so a bitmap
    // and a string can share a number.
    for (UINT nId : {30520u, 30521u, 30811u})
    {
        CExtBitmap bmp;
        // An assertion, as the size check below needs a loaded bitmap; the first picture that
        // fails ends the test.
        ASSERT_TRUE(bmp.LoadBitmapResource(MAKEINTRESOURCE(nId), RT_BITMAP, nullptr, true)) << nId;
        EXPECT_EQ(CSize(16, 16), bmp.GetSize()) << nId;
    }
}

class RibbonButtonsTest : public RibbonBarTest
{};

// ---- tabs -----------------------------------------------------------------------------

TEST_F(RibbonButtonsTest, TabTextIsTheFirstNodeTextThatIsNotEmpty)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    auto* pTab = static_cast<CExtRibbonButtonTabPage*>(m_bar.GetTabButton(1));
    CExtCustomizeCmdTreeNode* pNode = pTab->GetCmdNode();
    // Each row blanks one more source, giving the order toolbar text, menu text, name. In the
    // second row the toolbar text is empty, so "Menu" wins although the name is set too.
    const struct
    {
        const char* toolbar;
        const char* menu;
        const char* name;
        const char* expected;
    } cases[] = {
        {"Barra", "Menu", "Nome", "Barra"},
        {"", "Menu", "Nome", "Menu"},
        {"", "", "Nome", "Nome"},
    };
    for (const auto& c : cases)
    {
        // All three texts are written for each row, so nothing carries over from the previous one.
        pNode->SetTextInToolbar(c.toolbar);
        pNode->SetTextInMenu(c.menu);
        pNode->SetName(c.name);
        EXPECT_STREQ(c.expected, pTab->GetButtonText()) << c.expected;
    }
}

TEST_F(RibbonButtonsTest, TabMeasuresSixteenPixelsWiderThanABarButton)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    CExtBarButton* pTab = m_bar.GetTabButton(0);
    CClientDC dc(&m_bar);
    // The qualified call bypasses virtual dispatch and gives the base class's measure of this very
    // button. Text and font are therefore the same in both sizes, and the difference is what the
    // tab adds.
    const CSize sizeBar = pTab->CExtBarButton::MeasureButton(dc, 0, 0, true);
    const CSize sizeTab = pTab->MeasureButton(dc, 0, 0, true);
    // The 16 goes through the paint manager's UiScale, so the expected width follows its scaling
    // and is not a fixed pixel count. The height gains nothing.
    EXPECT_EQ(sizeBar.cx + g_PaintManager.GetPM()->UiScale(16, 0), sizeTab.cx);
    EXPECT_EQ(sizeBar.cy, sizeTab.cy);
}

TEST_F(RibbonButtonsTest, TabSelectionCommandUpdateAndTheClickMatrix)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    auto* pFirst = static_cast<CExtRibbonButtonTabPage*>(m_bar.GetTabButton(0));
    auto* pSecond = static_cast<CExtRibbonButtonTabPage*>(m_bar.GetTabButton(1));
    EXPECT_TRUE(pFirst->IsSelectedTab());
    EXPECT_FALSE(pSecond->IsSelectedTab());
    EXPECT_FALSE(pFirst->HasDropDown());
    // The styles are set by hand so that the update has something to clear; otherwise the mask
    // check could pass without the update doing anything.
    pFirst->ModifyStyle(CExtBarButton::STYLE_CHECKED | CExtBarButton::STYLE_MENU_TRACKED |
                        CExtBarButton::STYLE_DISABLED);
    pFirst->OnUpdateCmdUI(m_pFrame, true, 0);
    EXPECT_EQ(0u, pFirst->GetStyle() & 0x70000);

    // Without the minimized popup mode a press on a tab of a minimized
    // ribbon expands it and a double click minimizes an expanded ribbon and
    // leaves a minimized one minimized. In that mode the press opens the
    // page in a popup and the ribbon stays minimized, and a double click
    // toggles.
    const struct
    {
        bool bPopupMode;
        bool bExpandedBefore;
        bool bDoubleClick;
        bool bExpandedAfter;
    } cases[] = {
        {false, false, false, true}, {false, true, false, true},  {false, true, true, false},
        {false, false, true, false}, {true, false, false, false}, {true, true, false, true},
        {true, true, true, false},   {true, false, true, true},
    };
    // Each row sets both the mode and the starting state, so the rows do not depend on their
    // order. For example, a double click on a minimized ribbon ends expanded in the last row, with
    // popup mode on, but stays minimized in the fifth, with it off.
    for (const auto& c : cases)
    {
        m_bar.SetMinimizedPopupMode(c.bPopupMode);
        m_bar.SetExpanded(c.bExpandedBefore, false);
        // Read again after the state is set, so the point comes from the tab's current rectangle.
        const CPoint point = pFirst->GetRect().CenterPoint();
        // The call must return true even in the row where the ribbon was minimized and stays so:
        // the result does not tell whether the state changed.
        if (c.bDoubleClick)
            EXPECT_TRUE(pFirst->OnDoubleClickVeto(point));
        else
        {
            // A full click is a press followed by a release. The state is checked only after both,
            // so a release that undid the press would fail the row.
            pFirst->HandleClick(point, true);
            pFirst->HandleClick(point, false);
        }
        EXPECT_EQ(c.bExpandedAfter, m_bar.IsExpanded()) << c.bPopupMode << c.bExpandedBefore << c.bDoubleClick;
    }
    m_bar.SetExpanded(true, false);
}

// ---- file button ----------------------------------------------------------------------

// A bar whose point resolution can say "no point".
class CResolvingBar : public CExtRibbonBar
{
public:
    // Read at every call, so a test can switch it between openings; while false, the base class
    // resolves the point.
    bool m_bNoPoint = false;
    void ResolvePoint(POINT& point) const override
    {
        // Both coordinates take the value 0x7FFF, which the file button must treat as a reason not
        // to open.
        if (m_bNoPoint)
            point.x = point.y = 0x7FFF;
        else
            CExtRibbonBar::ResolvePoint(point);
    }
};

TEST_F(RibbonButtonsTest, FileButtonTextAndSizeFromTheButtonFont)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    EXPECT_STREQ("File", m_pFileButton->GetButtonText());
    EXPECT_EQ(tree.pFile, m_pFileButton->GetCmdNode());
    CClientDC dc(&m_bar);
    const CSize size = m_pFileButton->MeasureButton(dc, 0, 0, true);
    // The platform's measuring of the text with the same font.
    CFont* pOld = dc.SelectObject(m_bar.GetButtonFont());
    // DT_CALCRECT draws nothing and grows this empty rectangle to the text's extent, so its width
    // and height are the text's size.
    CRect rcText(0, 0, 0, 0);
    ::DrawTextA(dc.GetSafeHdc(), "File", -1, &rcText, DT_SINGLELINE | DT_CALCRECT);
    // The bar's font must leave the device context before the context is destroyed at the end of
    // the test.
    dc.SelectObject(pOld);
    // The button adds 16 to the text's width and 8 to its height: a text of 20 by 13 would give 36
    // by 21.
    EXPECT_EQ(CSize(rcText.Width() + 16, rcText.Height() + 8), size);
    EXPECT_EQ(size, m_pFileButton->GetSize());
    EXPECT_EQ(0, m_pFileButton->GetFileState() & CExtRibbonButtonFile::STATE_IN_CAPTION);
}

TEST_F(RibbonButtonsTest, FileMenuOpensOnlyWhenNothingElseTracksAndThePointResolves)
{
    RibbonTree& tree = MakeTree();
    // A second bar beside the fixture's own, with its own id, because the override of ResolvePoint
    // has to be in the bar that holds the file button.
    CResolvingBar bar;
    CExtRibbonButtonFile* pFile = InstallInto(bar, tree, ribbon_test::kBarId + 1);
    ASSERT_NE(nullptr, pFile);
    // The rectangle is given by hand so that the click point (5, 5) used below lies inside the
    // button.
    pFile->SetRect(CRect(0, 0, 40, 24));
    const struct
    {
        const char* what;
        bool bOtherTracking;
        bool bNoPoint;
        bool bOpens;
    } cases[] = {
        {"another drop-down tracks", true, false, false},
        {"no point (0x7FFF)", false, true, false},
        {"free", false, false, true},
    };
    for (const auto& c : cases)
    {
        // The global flag alone plays the other drop-down; no other menu is opened, so in that row
        // GetTrackingMenu must stay null.
        CExtToolControlBar::g_bMenuTracking = c.bOtherTracking;
        bar.m_bNoPoint = c.bNoPoint;
        // The return value is the same whether the menu opens or is refused, so only the tracking
        // menu tells the two apart.
        EXPECT_EQ(UINT(-1), pFile->OnTrackPopup(CPoint(5, 5), false, true)) << c.what;
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        EXPECT_EQ(c.bOpens, pMenu != nullptr) << c.what;
        if (pMenu != nullptr)
        {
            // The file node's one command, 6000, must be the whole menu.
            EXPECT_EQ(std::vector<UINT>{6000}, Ids(*pMenu));
            EXPECT_EQ(pFile, CExtToolControlBar::g_pTrackedMenuButton);
        }
        // Closes the menu and resets the flag so that neither leaks into the next row or a later
        // test.
        CloseMenus();
        CExtToolControlBar::g_bMenuTracking = false;
    }
    EXPECT_FALSE(pFile->OnQueryFileMenuButton(0x400000, nullptr, nullptr));
    EXPECT_FALSE(pFile->OnInvokeFileMenuButton(0x800000));
    // This bar is a local, so it is uninstalled explicitly before it goes out of scope.
    Uninstall(bar);
}

// ---- chevron and minimize button ------------------------------------------------------

TEST_F(RibbonButtonsTest, ChevronTakesTheThemesSizeOnARibbonOnly)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    CExtBarButton* pChevron = m_bar.GetQatbChevron();
    ASSERT_NE(nullptr, pChevron);
    CClientDC dc(&m_bar);
    EXPECT_EQ(CSize(13, 22), pChevron->MeasureButton(dc, 0, 0, true));
    // Built without a bar, the chevron has no ribbon to take a size from and measures zero, yet it
    // still reports a drop-down.
    CExtRibbonButtonQuickAccessContentExpand loose;
    EXPECT_EQ(CSize(0, 0), loose.MeasureButton(dc, 0, 0, true));
    EXPECT_TRUE(loose.HasDropDown());
    EXPECT_EQ(0u, loose.GetStyle() & CExtBarButton::STYLE_SEPARATOR);
}

TEST_F(RibbonButtonsTest, MinimizeButtonShowsTheArrowFlippedWhileMinimized)
{
    RibbonTree& tree = MakeTree();
    Install(tree);
    auto* pButton = new CExtRibbonContractExpandButton(&m_bar, CExtRibbonNode::kContractExpandCmdID, 0x1);
    // Checked before the insertion, so it covers the style the constructor leaves.
    EXPECT_EQ(0u, pButton->GetStyle() & CExtBarButton::STYLE_SEPARATOR);
    ASSERT_TRUE(m_bar.InsertButton(-1, pButton, false));

    // The pointer is kept to the end: the minimized state must give a different icon, and
    // expanding again must give this same one.
    CExtCmdIcon* pExpanded = pButton->GetIconPtr();
    ASSERT_NE(nullptr, pExpanded);
    ASSERT_EQ(CSize(16, 16), pExpanded->GetSize());
    // The arrow points up: its tip row is above its widest row.
    int nFirstRow = -1, nLastRow = -1;
    // Rows are scanned from the top, so the first visible pixel fixes nFirstRow once, while
    // nLastRow keeps moving to the lowest row with a visible pixel.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            BYTE nAlpha = 0;
            pExpanded->m_bmpNormal.GetPixelColor(x, y, &nAlpha);
            if (nAlpha != 0)
            {
                nLastRow = y;
                if (nFirstRow < 0)
                    nFirstRow = y;
            }
        }
    // Stops at a wholly transparent picture, which would leave both rows at -1 and make the reads
    // below go outside the bitmap.
    ASSERT_GE(nFirstRow, 0);
    int nTipWidth = 0, nBaseWidth = 0;
    for (int x = 0; x < 16; ++x)
    {
        BYTE a = 0, b = 0;
        pExpanded->m_bmpNormal.GetPixelColor(x, nFirstRow, &a);
        pExpanded->m_bmpNormal.GetPixelColor(x, nLastRow, &b);
        // The comparison adds 1 for each pixel that is not fully transparent, so the sums are
        // pixel counts. A tip of 1 and a base of 7 would pass as an arrow pointing up.
        nTipWidth += a != 0;
        nBaseWidth += b != 0;
    }
    EXPECT_LT(nTipWidth, nBaseWidth);

    // Executing the command toggles the bar: this call minimizes it and the second one, below,
    // expands it again.
    pButton->ExecuteCommand();
    EXPECT_FALSE(m_bar.IsExpanded());
    CExtCmdIcon* pMinimized = pButton->GetIconPtr();
    ASSERT_NE(pExpanded, pMinimized);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
        {
            BYTE a = 0, b = 0;
            // Row y of the minimized icon is held against row 15 - y of the expanded one, so row 0
            // meets row 15. Columns are not swapped: the flip is vertical only.
            const COLORREF clrUp = pExpanded->m_bmpNormal.GetPixelColor(x, 15 - y, &a);
            const COLORREF clrDown = pMinimized->m_bmpNormal.GetPixelColor(x, y, &b);
            ASSERT_EQ(a, b) << x << "," << y;
            // Colours count only where the pixel is visible; under zero alpha they may differ
            // without showing.
            if (a != 0)
            {
                ASSERT_EQ(clrUp, clrDown) << x << "," << y;
            }
        }
    pButton->ExecuteCommand();
    EXPECT_TRUE(m_bar.IsExpanded());
    EXPECT_EQ(pExpanded, pButton->GetIconPtr());

    // Without a bar there is no expanded or minimized state to choose an arrow by, and the icon is
    // null.
    CExtRibbonContractExpandButton loose;
    EXPECT_EQ(nullptr, loose.GetIconPtr());
}

} // namespace ribbon_buttons_test
