// Tool bars in customize mode, driven without an OLE loop: the drop target
// and the drop source called with hand-made drag data (the quarters of a
// button, the separator cases of a button dropped on itself or on its right
// neighbour, a button dragged out of every bar, a bar of only MDI buttons),
// the bar's name, the add-or-remove menu, and the button context menu with
// its choice given through the site's tracking call (the items' disabled
// and radio states, each command's effect, the bar removing a deleted
// button). After every operation the bar's separators and the nodes' group
// marks must agree.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/toolbar/toolbar_services_scope.h"
#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/toolbar/icon_edit_services.h"
#include "toolkit/toolbar/mdi_buttons.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_ids.h"

#include <functional>
#include <map>
#include <string>

namespace tool_bar_customize_test {

// SetUp fills this profile with commands 100 to 106 and TearDown removes it; the tests fetch their
// command items through this name.
constexpr char kProfile[] = "tool_bar_customize_test";
// A node carrying this flag asks for a separator directly before its button. ExpectInStep checks
// the two against each other in both directions.
constexpr DWORD kGroup = CExtCustomizeCmdTreeNode::__ECTN_GROUP_START;

// A site whose customize mode is switched by the test and whose context
// menu is "tracked" by a test function: it sees the prepared menu and
// answers the chosen command.
class CTestSite : public CExtCustomizeSite
{
public:
    void SetCustomizeModeForTest(bool bOn)
    {
        // Only the customize bit changes; the other bits of m_nState are kept. The cast is needed
        // because the bit operations are carried out in int.
        m_nState = BYTE(bOn ? (m_nState | STATE_CUSTOMIZE_MODE) : (m_nState & ~STATE_CUSTOMIZE_MODE));
    }
    // Stands in for the interactive tracking of the menu. It copies out what the tests want to
    // look at, plays the user by typing a name and choosing a command, and deletes the popup
    // before it returns.
    UINT TrackButtonContextMenu(CExtPopupMenuWnd* pPopup, const POINT&) override
    {
        ++m_nTracked;
        // Drops the record of the previous menu, so that the states read afterwards come from the
        // latest one alone.
        m_states.clear();
        for (int i = 0; i < pPopup->ItemGetCount(); ++i)
        {
            const CExtPopupMenuWnd::MENUITEMDATA& item = pPopup->ItemGetAt(i);
            // The one submenu is the picture grid in place of the command.
            const UINT nCmdID = item.IsPopup() ? UINT(ID_EXT_BTN_CHANGE_IMAGE) : item.GetCmdID();
            // Keyed by command id: if two items share an id, the later one overwrites the earlier.
            m_states[nCmdID] = {item.IsEnabled(), item.IsRadio()};
            if (item.IsInplaceEdit())
            {
                // The shown name is saved before the edit string is overwritten, so a test can
                // check the proposed name even when it types another. An empty m_sTypedName means
                // that nothing was typed.
                m_sNameShown = *item.m_pInplaceEditStr;
                if (!m_sTypedName.IsEmpty())
                    *item.m_pInplaceEditStr = m_sTypedName;
            }
            if (item.IsPopup())
            {
                CExtPopupMenuWnd* pGrid = pPopup->ItemGetSubMenu(i);
                m_nGridItems = pGrid->ItemGetCount();
                m_nGridFirst = pGrid->ItemGetCmdId(0);
                m_nGridLast = pGrid->ItemGetCmdId(m_nGridItems - 1);
                // "Six to a row" puts the break on the sixth item, index 5. Index 4 is checked as
                // well, so a menu that breaks after every item does not pass.
                m_bGridInRows = (pGrid->TrackFlagsGet() & TPMX_ROW_LAYOUT) != 0 && pGrid->ItemIsRowBreak(5) &&
                                !pGrid->ItemIsRowBreak(4);
            }
        }
        // The popup ends here, which is why the values above are copies and no pointer into the
        // menu is kept.
        delete pPopup;
        // A choice of 0 stands for a menu closed without a command.
        return m_nChoice;
    }
    struct State
    {
        bool bEnabled;
        bool bRadio;
    };
    // Reading an absent id through operator[] adds a zeroed State, so an item the menu did not
    // have reads as disabled and without a radio mark.
    std::map<UINT, State> m_states;
    // Choice and typed name stay in force until a test changes them, so they have to be set before
    // each menu that needs other values.
    UINT m_nChoice = 0;
    CString m_sTypedName;
    CString m_sNameShown;
    // Written only when the menu has a submenu. A test that expects no grid must set it back to 0
    // first, or it sees the count of an earlier menu.
    int m_nGridItems = 0;
    UINT m_nGridFirst = 0;
    UINT m_nGridLast = 0;
    bool m_bGridInRows = false;
    int m_nTracked = 0;
};

// An icon editor that paints the image red.
class CFakeIconEditor : public CExtIconEditServices
{
public:
    // Answering true means the edit was accepted. The image is one solid opaque colour, so a test
    // can recognise it from a single pixel.
    bool EditButtonImage(CWnd*, CExtCmdIcon& icon, LPCTSTR pszCaption) override
    {
        m_sCaption = pszCaption;
        icon.Empty();
        icon.m_bmpNormal.CreateFilled(RGB(255, 0, 0), CSize(16, 16), 255);
        return true;
    }
    CString m_sCaption;
};

// Gives each test a real frame with three docked bars: A holds 100, a separator, 101 and 102; B
// holds 103 to 105; C is empty and has no name. The site serves them all and plays the user's part
// in the context menu. Tests call the bars' drag handlers directly and then compare the text from
// Describe and the node tree through ExpectInStep.
class ToolBarCustomizeTest : public ::testing::Test
{
protected:
    // The order matters: OLE and the frame come first, then the command profile, then the commands
    // the buttons refer to, then the bars with their buttons, and customization last. A failed
    // ASSERT leaves SetUp at once, and the test body is then skipped.
    void SetUp() override
    {
        ASSERT_TRUE(SUCCEEDED(::OleInitialize(nullptr)));
        // Nothing here deletes the frame: an MFC frame window deletes its own object when its
        // window is destroyed.
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Personalizar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 700, 400)));
        m_hFrame = m_pFrame->m_hWnd;
        // With automatic enabling on, MFC disables menu items whose command has no handler, and
        // the commands used here have none.
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        ASSERT_TRUE(CExtControlBar::EnableFrameDocking(m_pFrame));
        for (UINT nID = 100; nID <= 106; ++nID)
        {
            CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, nID);
            if (pItem == nullptr)
                pItem = g_CmdManager->AllocCommand(kProfile, nID);
            // The menu text and the toolbar text differ on purpose, "Comando 104" against
            // "Cmd104", so a test can tell which of them was used.
            pItem->m_sMenuText.Format("Comando %u", nID);
            pItem->m_sToolbarText.Format("Cmd%u", nID);
            // Commands up to 105 show a small icon (the buttons stay narrow);
            // 106 has none.
            CExtBitmap bmp;
            ASSERT_TRUE(bmp.CreateFilled(RGB(0, 90, 160), CSize(16, 16)));
            if (nID <= 105)
            {
                ASSERT_TRUE(g_CmdManager->SetCommandIconFromBitmap(kProfile, nID, bmp));
            }
        }
        struct BarDef
        {
            CExtToolControlBar* pBar;
            const char* pszName;
            UINT nID;
        };
        // The third bar has an empty name, which the test of the numbered bar names needs.
        const BarDef bars[] = {{&m_barA, "A", 0xE812}, {&m_barB, "B", 0xE813}, {&m_barC, "", 0xE815}};
        for (const BarDef& def : bars)
        {
            ASSERT_TRUE(def.pBar->CreateBar(def.pszName, m_pFrame, def.nID));
            // MFC requires docking to be enabled on a bar before DockControlBar is called for it.
            def.pBar->EnableDocking(CBRS_ALIGN_ANY);
            m_pFrame->DockControlBar(def.pBar, AFX_IDW_DOCKBAR_TOP);
        }
        // Id 0 makes a separator, and separators take an index of their own: in bar A button 101
        // is at index 2 and 102 at index 3. The indexes in the tests count this way.
        const UINT idsA[] = {100, 0, 101, 102};
        ASSERT_TRUE(m_barA.SetButtonsFromIds(idsA, 4));
        const UINT idsB[] = {103, 104, 105};
        ASSERT_TRUE(m_barB.SetButtonsFromIds(idsB, 3));
        m_pFrame->RecalcLayout();
        // The bars already hold their buttons at this point. From here on the tests count on each
        // ordinary button having a command node and each bar an active tree.
        ASSERT_TRUE(m_site.EnableCustomization(m_pFrame, 0x3));
        m_pFrame->RecalcLayout();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        // The site lets go of the windows while they still exist: customize mode off, hooks
        // removed, lists emptied, and only then is the frame destroyed.
        m_site.SetCustomizeModeForTest(false);
        m_site.UnhookAllWindows();
        m_site.RemoveAll();
        // googletest runs TearDown even after a fatal failure in SetUp, so the frame may not have
        // been created; the null handle then fails this check.
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        test_support::PumpPending();
        // The commands are removed after the windows whose buttons refer to them are gone.
        g_CmdManager->RemoveProfile(kProfile, true);
        ::OleUninitialize();
    }

    // The bar as text: command ids, "|" for a separator, "g" before a
    // button whose node begins a group.
    static std::string Describe(CExtToolControlBar& bar)
    {
        std::string s;
        for (int i = 0; i < bar.GetButtonsCount(); ++i)
        {
            CExtBarButton* pButton = bar.GetButton(i);
            // The chevron is in the button list but is no part of the bar's content, so it is left
            // out of the text.
            if (pButton == bar.GetChevron())
                continue;
            if (!s.empty())
                s += ' ';
            if (pButton->IsSeparator())
            {
                s += '|';
                continue;
            }
            CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
            // The mark comes from the node and the "|" from the button list, two separate sources.
            // A text such as "100 | 101" would show that they have drifted apart.
            if (pNode != nullptr && (pNode->GetFlags() & kGroup) != 0)
                s += 'g';
            s += std::to_string(pButton->GetCmdID(false));
        }
        return s;
    }
    // The separators and the group marks agree, and the active tree holds
    // the buttons' nodes in bar order.
    void ExpectInStep(CExtToolControlBar& bar)
    {
        CExtCustomizeCmdTreeNode* pActive = Active(bar);
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // with the failure recorded.
        ASSERT_NE(nullptr, pActive);
        // Counts nodes, while i counts buttons. Separators have no node, so k moves on only for
        // real buttons: in "100 | g101 102" the button at index 2 pairs with node 1.
        int k = 0;
        for (int i = 0; i < bar.GetButtonsCount(); ++i)
        {
            CExtBarButton* pButton = bar.GetButton(i);
            if (pButton == bar.GetChevron() || pButton->IsSeparator())
                continue;
            CExtCustomizeCmdTreeNode* pNode = pButton->GetCmdNode(false);
            ASSERT_NE(nullptr, pNode) << Describe(bar);
            ASSERT_LT(k, pActive->GetNodeCount()) << Describe(bar);
            EXPECT_EQ(pActive->ElementAt(k), pNode) << Describe(bar);
            // For the first button this is false, so a group mark on the first node counts as a
            // mismatch.
            const bool bSeparatorBefore = i > 0 && bar.GetButton(i - 1)->IsSeparator();
            EXPECT_EQ(bSeparatorBefore, (pNode->GetFlags() & kGroup) != 0) << Describe(bar);
            ++k;
        }
        // Catches nodes left behind in the tree after their button was removed; the loop alone
        // would not see those past the last button.
        EXPECT_EQ(k, pActive->GetNodeCount()) << Describe(bar);
    }
    CExtCustomizeCmdTreeNode* Active(CExtToolControlBar& bar)
    {
        // Stays null if the site has nothing to report for the bar; ExpectInStep asserts on that.
        CExtCustomizeCmdTreeNode* pActive = nullptr;
        m_site.BarGetInfo(&bar, &pActive);
        return pActive;
    }
    // The offset is measured from the button's left edge, at half its height, and the result is in
    // the bar's client coordinates.
    static CPoint PointIn(CExtToolControlBar& bar, int nIndex, int nOffset)
    {
        const CRect rc = bar.GetButton(nIndex)->GetRect();
        return CPoint(rc.left + nOffset, rc.CenterPoint().y);
    }
    // Builds what a drag of this button would carry: its basic node and its current one. They are
    // plain pointers to nodes the button already uses, not copies.
    static CmdDragData DataOf(CExtBarButton* pButton)
    {
        CmdDragData data;
        data.m_pNodeBasic = pButton->GetCmdNode(true);
        data.m_pNode = pButton->GetCmdNode(false);
        return data;
    }
    // A button of this bar dragged and dropped at an offset into button
    // nTarget; the drag ends as a move.
    bool MoveWithinBar(CExtToolControlBar& bar, int nSource, int nTarget, int nOffset)
    {
        CExtBarButton* pSource = bar.GetButton(nSource);
        // Bar and site are told of the drag before the target is asked, in the order of a real
        // drag: source, over, drop, completion.
        bar.SetCustomizeDragSource(pSource);
        m_site.SetDraggedNode(pSource->GetCmdNode(false));
        const CmdDragData data = DataOf(pSource);
        const CPoint pt = PointIn(bar, nTarget, nOffset);
        // 2 is DROPEFFECT_MOVE, the answer without the Ctrl key. It is expected even where the
        // drop is refused afterwards: hovering over the button's own middle answers 2, yet the
        // drop there returns false.
        EXPECT_EQ(2, bar.OnCustomizeTargetOver(data, pt, 0));
        const bool bDropped = bar.OnCustomizeTargetDrop(data, pt, DROPEFFECT_MOVE);
        // A copy, because ClientToScreen changes the point in place. The cursor is put on the drop
        // point before completion: after a refused drop the button must stay, whereas with the
        // cursor away from the bars the same effect, DROPEFFECT_NONE, takes it out.
        CPoint ptScreen = pt;
        bar.ClientToScreen(&ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        bar.OnCustomizeSourceDragComplete(bDropped ? DROPEFFECT_MOVE : DROPEFFECT_NONE, false, nullptr);
        m_site.SetDraggedNode(nullptr);
        return bDropped;
    }

    // Members are built in this order and destroyed in reverse, so the services exist before the
    // bars and the site and outlive them.
    test_support::ToolBarServicesScope m_services;
    CFrameWnd* m_pFrame = nullptr;
    // Kept apart from m_pFrame, because that pointer must not be used once the frame has deleted
    // itself; a handle can still be tested with IsWindow.
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_barA;
    CExtToolControlBar m_barB;
    CExtToolControlBar m_barC;
    CTestSite m_site;
};

TEST_F(ToolBarCustomizeTest, HitTestQuartersOfAFortyPixelButton)
{
    CExtBarButton* pButton = m_barB.GetButton(1);
    ASSERT_NE(nullptr, pButton->GetCmdNode(false));
    // A fixed rectangle makes the limits independent of the layout. Its left edge is at 200, so
    // the points have to be given in the bar's coordinates, not relative to the button.
    pButton->SetRect(CRect(200, 0, 240, 22));
    const CmdDragData data = DataOf(pButton);
    for (int x = 0; x < 40; ++x)
    {
        // A quarter of 40 is 10. Pixels 0 to 10 answer -1 (before the button), 11 to 29 answer -2
        // (the middle) and 30 to 39 answer 1 (after it), so pixel 10 still belongs to the left
        // part.
        const int nExpected = x <= 10 ? -1 : (x <= 29 ? -2 : 1);
        EXPECT_EQ(nExpected, pButton->CustomizeHitTest(CPoint(200 + x, 5), data, false)) << x;
    }
    // Separators and buttons without node never take a drop.
    EXPECT_EQ(0, m_barA.GetButton(1)->CustomizeHitTest(CPoint(0, 0), data, false));
    // Built for command 104 but not inserted into the bar, so it has no node although the bar has
    // a button for the same command.
    CExtBarButton loose(&m_barB, 104);
    EXPECT_EQ(0, loose.CustomizeHitTest(CPoint(0, 0), data, false));
}

TEST_F(ToolBarCustomizeTest, ButtonsDroppedOnThemselvesAndOnTheirRightNeighbour)
{
    m_site.SetCustomizeModeForTest(true);
    ASSERT_EQ("100 | g101 102", Describe(m_barA));
    ExpectInStep(m_barA);

    struct Case
    {
        const char* name;
        CExtToolControlBar* pBar;
        int nSource;
        int nTarget;
        int nQuarter; // 0 left, 1 middle, 3 right
        bool bDropped;
        const char* pszAfter;
    };
    // The cases run one after the other on the same bars, and each starts from the result of the
    // one before. After the first, the text is "100 | g101 | g102" and 102 has moved from index 3
    // to 4, which is why the second case uses 4. In the last one, dropping 104 on the middle of
    // 105 does not reorder them but puts a separator before 104.
    const Case cases[] = {
        {"right quarter on itself begins a group", &m_barA, 3, 3, 3, true, "100 | g101 | g102"},
        {"left quarter on itself ends it again", &m_barA, 4, 4, 0, true, "100 | g101 102"},
        {"middle on itself changes nothing", &m_barA, 2, 2, 1, false, "100 | g101 102"},
        {"left quarter with no separator before refuses", &m_barA, 3, 3, 0, false, "100 | g101 102"},
        {"the first button never gets a separator", &m_barB, 0, 0, 3, false, "103 104 105"},
        {"a small drag of the first button changes nothing", &m_barB, 0, 1, 0, true, "103 104 105"},
        {"a small drag onto the right neighbour begins a group", &m_barB, 1, 2, 1, true, "103 | g104 105"},
    };
    for (const Case& c : cases)
    {
        const CRect rc = c.pBar->GetButton(c.nTarget)->GetRect();
        // For a button 24 pixels wide the offsets are 1, 12 and 23. Width minus 1 is the last
        // pixel inside, since the right edge of a rectangle does not belong to it.
        const int nOffset = c.nQuarter == 0 ? 1 : (c.nQuarter == 1 ? rc.Width() / 2 : rc.Width() - 1);
        EXPECT_EQ(c.bDropped, MoveWithinBar(*c.pBar, c.nSource, c.nTarget, nOffset)) << c.name;
        EXPECT_EQ(c.pszAfter, Describe(*c.pBar)) << c.name;
        ExpectInStep(*c.pBar);
        // After a drag, dropped or refused, the bar must hold neither a target nor a source, or
        // the next drag would start from stale state.
        EXPECT_EQ(nullptr, c.pBar->GetCustomizeDropTarget()) << c.name;
        EXPECT_EQ(nullptr, c.pBar->GetCustomizeDragSource()) << c.name;
    }
}

TEST_F(ToolBarCustomizeTest, CopiesAndMovesBetweenBars)
{
    m_site.SetCustomizeModeForTest(true);
    CExtBarButton* pSource = m_barA.GetButton(0);
    const CmdDragData data = DataOf(pSource);
    const CPoint pt = PointIn(m_barB, 1, 1);
    // Ctrl turns the answer into 1, DROPEFFECT_COPY.
    EXPECT_EQ(1, m_barB.OnCustomizeTargetOver(data, pt, MK_CONTROL));
    int nPosition = 0;
    EXPECT_EQ(m_barB.GetButton(1), m_barB.GetCustomizeDropTarget(&nPosition));
    // Offset 1 lies in the left quarter of 104, so the drop goes before it, as the later text "103
    // 100 104 105" shows.
    EXPECT_EQ(-1, nPosition);
    // A drop with no effect is refused even though a target is set.
    EXPECT_FALSE(m_barB.OnCustomizeTargetDrop(data, pt, DROPEFFECT_NONE));
    // The same point is offered again before the real drop, just as OLE calls DragOver ahead of
    // Drop.
    EXPECT_EQ(2, m_barB.OnCustomizeTargetOver(data, pt, 0));

    // A copy keeps the source button.
    m_barA.SetCustomizeDragSource(pSource);
    m_site.SetDraggedNode(data.m_pNode);
    // The last hover answered move, but the drop and the completion are both told copy, and button
    // 100 stays in bar A.
    EXPECT_TRUE(m_barB.OnCustomizeTargetDrop(data, pt, DROPEFFECT_COPY));
    m_barA.OnCustomizeSourceDragComplete(DROPEFFECT_COPY, false, nullptr);
    EXPECT_EQ("103 100 104 105", Describe(m_barB));
    EXPECT_EQ("100 | g101 102", Describe(m_barA));
    ExpectInStep(m_barB);

    // A move takes the button and its node out of the source bar; the
    // separator after the first button goes with the group mark.
    pSource = m_barA.GetButton(0);
    const CmdDragData move = DataOf(pSource);
    m_barA.SetCustomizeDragSource(pSource);
    m_site.SetDraggedNode(move.m_pNode);
    // The copy made bar B "103 100 104 105", so index 3 is 105. Its last pixel is in the right
    // quarter, and the button lands at the end.
    const CPoint ptEnd = PointIn(m_barB, 3, m_barB.GetButton(3)->GetRect().Width() - 1);
    EXPECT_EQ(2, m_barB.OnCustomizeTargetOver(move, ptEnd, 0));
    EXPECT_TRUE(m_barB.OnCustomizeTargetDrop(move, ptEnd, DROPEFFECT_MOVE));
    CPoint ptScreen = ptEnd;
    m_barB.ClientToScreen(&ptScreen);
    ::SetCursorPos(ptScreen.x, ptScreen.y);
    m_barA.OnCustomizeSourceDragComplete(DROPEFFECT_MOVE, false, nullptr);
    // The same command may stand in a bar more than once: one 100 comes from the copy, the other
    // from the move.
    EXPECT_EQ("103 100 104 105 100", Describe(m_barB));
    EXPECT_EQ("101 102", Describe(m_barA));
    ExpectInStep(m_barA);
    ExpectInStep(m_barB);
    // This test does not clear the dragged node after the move; the completion has to do it.
    EXPECT_EQ(nullptr, m_site.GetDraggedNode());
}

TEST_F(ToolBarCustomizeTest, ButtonsDraggedOutOfEveryBar)
{
    struct Case
    {
        int nSource;
        const char* pszAfter;
    };
    // Bar A starts as "100 | g101 102" each time.
    const Case cases[] = {
        {2, "100 | g102"}, // the next node takes over the group; the separator stays
        {3, "100 | g101"},
        {0, "101 102"}, // the first goes: the group after it ends too
    };
    for (const Case& c : cases)
    {
        // Each case starts again from the bar's initial content, so unlike the cases of a button
        // dropped on itself these do not depend on their order.
        m_site.BarReset(&m_barA, true);
        ASSERT_EQ("100 | g101 102", Describe(m_barA));
        CExtBarButton* pSource = m_barA.GetButton(c.nSource);
        m_barA.SetCustomizeDragSource(pSource);
        m_site.SetDraggedNode(pSource->GetCmdNode(false));
        ::SetCursorPos(690, 390);
        bool bKeep = false;
        // No target took the button and the drag was not cancelled, so the cursor decides. 690,
        // 390 is a screen point near the frame's lower right corner, away from the bars docked at
        // its top, and the button is taken out.
        m_barA.OnCustomizeSourceDragComplete(DROPEFFECT_NONE, false, &bKeep);
        EXPECT_FALSE(bKeep);
        EXPECT_EQ(c.pszAfter, Describe(m_barA)) << c.nSource;
        ExpectInStep(m_barA);
        EXPECT_EQ(nullptr, m_site.GetDraggedNode());
    }
    // A cancelled drag changes nothing.
    m_site.BarReset(&m_barA, true);
    // The cursor is still where the loop left it, away from the bars. With the second argument
    // true the button stays all the same.
    m_barA.SetCustomizeDragSource(m_barA.GetButton(2));
    m_barA.OnCustomizeSourceDragComplete(DROPEFFECT_NONE, true, nullptr);
    EXPECT_EQ("100 | g101 102", Describe(m_barA));
}

TEST_F(ToolBarCustomizeTest, ABarOfOnlyMdiButtonsTakesADropAfterTheDocumentButton)
{
    // Bar C got no buttons in SetUp, so this is its only one, and CountRealButtons does not count
    // it.
    ASSERT_TRUE(m_barC.InsertButton(0, new CExtBarMdiDocButton(&m_barC), true));
    EXPECT_EQ(0, m_barC.CountRealButtons());
    CmdDragData data = DataOf(m_barB.GetButton(2));
    // The point lies on no button and no target is set, yet the move is accepted, because a bar
    // without real buttons would otherwise offer no place to drop.
    EXPECT_EQ(2, m_barC.OnCustomizeTargetOver(data, CPoint(500, 500), 0));
    EXPECT_EQ(nullptr, m_barC.GetCustomizeDropTarget());
    EXPECT_TRUE(m_barC.OnCustomizeTargetDrop(data, CPoint(500, 500), DROPEFFECT_MOVE));
    // At least 2 rather than exactly 2, since the button list can also hold the chevron.
    ASSERT_GE(m_barC.GetButtonsCount(), 2);
    EXPECT_NE(nullptr, dynamic_cast<CExtBarMdiDocButton*>(m_barC.GetButton(0)));
    EXPECT_EQ(105u, m_barC.GetButton(1)->GetCmdID(false));
    EXPECT_EQ(1, m_barC.CountRealButtons());
}

TEST_F(ToolBarCustomizeTest, BarsWithoutAnyNameAreNumbered)
{
    CExtCustomizeSite::CustomizeBarInfo info;
    m_barC.OnCustomizeInitInfo(info);
    // The fallback name is built from the bar's control id as eight hexadecimal digits: 0xE815
    // gives 0000E815.
    EXPECT_STREQ("Toolbar #0000E815", info.m_sName);
    m_barA.OnCustomizeInitInfo(info);
    EXPECT_STREQ("A", info.m_sName);
}

TEST_F(ToolBarCustomizeTest, NodesMadeFromButtonsFollowTheirCommands)
{
    CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, 105);
    // The flags are set on the command, not on the button, so whatever appears in the new node
    // must have been carried over from the command item.
    pItem->m_dwStateFlags |= CExtCmdItem::STATE_COMBO_FIELD | 0x00002000 | 0x00100000;
    pItem->m_nLParam = 77;
    CExtCustomizeCmdTreeNode tree;
    // The local tree takes the place of a bar's own, so the bars' trees stay as they are.
    CExtCustomizeCmdTreeNode* pNode = m_barB.OnCustomizeCreateNode(&m_site, m_barB.GetButton(2), &tree);
    ASSERT_NE(nullptr, pNode);
    EXPECT_EQ(pNode, tree.ElementAt(0));
    // The expected value is 0x6A00. The mask also covers 0x80000 and 0x10, so the test demands
    // that those two bits stay clear.
    EXPECT_EQ(0x2800u | 0x4000u | 0x200u, pNode->GetFlags() & (0x86800u | 0x200u | 0x10u));
    EXPECT_EQ(77, pNode->GetLParam());
    // No command item is passed, so the text must be stored in the node itself.
    EXPECT_EQ("Cmd105", std::string(pNode->GetTextInToolbar(nullptr, true)));
    // A separator yields no node; it shows up only as the group mark on the node of the button
    // after it, which the next line checks with 101.
    EXPECT_EQ(nullptr, m_barA.OnCustomizeCreateNode(&m_site, m_barA.GetButton(1), &tree));
    EXPECT_NE(0u, m_barA.OnCustomizeCreateNode(&m_site, m_barA.GetButton(2), &tree)->GetFlags() & kGroup);
}

TEST_F(ToolBarCustomizeTest, AddOrRemoveMenuListsThePlainButtons)
{
    ASSERT_TRUE(m_barB.HasAddRemoveButtons());
    // A button whose node has this flag is left out of the menu, so 104 is missing below. The
    // first argument of ModifyFlags adds bits, the second removes them.
    m_barB.GetButton(1)->GetCmdNode(false)->ModifyFlags(CExtCustomizeCmdTreeNode::__ECTN_TBB_ITEM_OPTION, 0);
    // A hidden button is still listed, only without its check mark, so that the user can bring it
    // back.
    m_barB.GetButton(2)->ModifyStyle(CExtBarButton::STYLE_HIDDEN, 0);
    CExtPopupMenuWnd* pPopup = CExtPopupMenuWnd::InstantiatePopupMenu(m_hFrame);
    ASSERT_TRUE(pPopup->InitPopupMenu(m_hFrame));
    m_barB.FillAddRemoveButtonsMenu(pPopup);
    ASSERT_EQ(2, pPopup->ItemGetCount());
    EXPECT_EQ(103u, pPopup->ItemGetCmdId(0));
    EXPECT_TRUE(pPopup->ItemGetAt(0).IsChecked());
    EXPECT_EQ(105u, pPopup->ItemGetCmdId(1));
    EXPECT_FALSE(pPopup->ItemGetAt(1).IsChecked());
    // The item carries the button itself along with the click callback.
    EXPECT_EQ(m_barB.GetButton(2), pPopup->ItemGetAt(1).m_pItemObject);
    EXPECT_TRUE(pPopup->ItemGetAt(1).m_pCbItemClick == &CExtToolControlBar::OnToggleButtonItem);
    // This popup was filled but not tracked, so the test has to delete it.
    delete pPopup;

    // The docking core's bars menus reach the submenu through the services:
    // one entry per tool bar of the row, then "Customize".
    CExtPopupMenuWnd* pBars = CExtPopupMenuWnd::InstantiatePopupMenu(m_hFrame);
    ASSERT_TRUE(pBars->InitPopupMenu(m_hFrame));
    EXPECT_TRUE(CExtServices::Get<CExtDockingToolBarServices>().AppendAddRemoveButtonsMenu(pBars, &m_barB));
    ASSERT_EQ(1, pBars->ItemGetCount());
    CExtPopupMenuWnd* pSub = pBars->ItemGetSubMenu(0);
    ASSERT_NE(nullptr, pSub);
    // At least one bar, the separator and "Customize".
    ASSERT_GE(pSub->ItemGetCount(), 3);
    EXPECT_EQ(ID_EXT_CUSTOMIZE, pSub->ItemGetCmdId(pSub->ItemGetCount() - 1));
    EXPECT_TRUE(pSub->ItemGetAt(pSub->ItemGetCount() - 2).IsSeparator());
    bool bFoundB = false;
    // The last two items are the separator and "Customize", so the loop covers only the bar
    // entries. Each of those opens a submenu that ends with the reset command.
    for (int i = 0; i < pSub->ItemGetCount() - 2; ++i)
    {
        CExtPopupMenuWnd* pButtons = pSub->ItemGetSubMenu(i);
        ASSERT_NE(nullptr, pButtons);
        EXPECT_EQ(ID_EXT_RESET_TOOLBAR, pButtons->ItemGetCmdId(pButtons->ItemGetCount() - 1));
        if (pSub->ItemGetText(i) == "B")
        {
            bFoundB = true;
            // The reset item refers to its bar, so each submenu resets the bar it belongs to.
            EXPECT_EQ(&m_barB, pButtons->ItemGetAt(pButtons->ItemGetCount() - 1).m_pItemObject);
        }
    }
    EXPECT_TRUE(bFoundB);
    delete pBars;
}

TEST_F(ToolBarCustomizeTest, APressInCustomizeModeSelectsTheButton)
{
    // The release is already queued: the press ends without a drag.
    auto press = [&](int nIndex) {
        const CPoint pt = m_barA.GetButton(nIndex)->GetRect().CenterPoint();
        CPoint ptScreen = pt;
        m_barA.ClientToScreen(&ptScreen);
        ::SetCursorPos(ptScreen.x, ptScreen.y);
        // Handles the mouse messages caused by moving the cursor before the press starts. It has
        // to come before the release is posted, or it would consume the release.
        test_support::PumpPending();
        m_barA.PostMessage(WM_LBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
        // The press is sent and so handled at once, while the posted release waits in the queue
        // for the bar to find.
        m_barA.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(pt.x, pt.y));
        test_support::PumpPending();
    };
    m_site.SetCustomizeModeForTest(true);
    press(2);
    HWND hWndActive = nullptr;
    EXPECT_EQ(m_barA.GetButton(2), m_site.GetActiveItem(&hWndActive));
    EXPECT_EQ(m_barA.GetSafeHwnd(), hWndActive);
    EXPECT_EQ(nullptr, m_barA.GetCustomizeDragSource());
    EXPECT_EQ("100 | g101 102", Describe(m_barA));
    // Outside customize mode (and without Alt) a press is the button's own.
    m_site.SetCustomizeModeForTest(false);
    // The first press left button 2 active. Clearing it makes sure that the null checked below is
    // the result of the second press.
    m_site.SetActiveItem(nullptr);
    press(3);
    EXPECT_EQ(nullptr, m_site.GetActiveItem());
}

// ---- the button context menu ------------------------------------------------------------

TEST_F(ToolBarCustomizeTest, ContextMenuItemStates)
{
    ::OpenClipboard(m_hFrame);
    ::EmptyClipboard();
    ::CloseClipboard();
    // A free node that belongs to no bar, so the cases can change its flags without touching the
    // buttons. Command 106 is used because it has no icon.
    CExtCustomizeCmdTreeNode node(106, 106);
    CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, 106);
    const UINT imageIds[] = {ID_EXT_BTN_COPY_IMAGE, ID_EXT_BTN_PASTE_IMAGE, ID_EXT_BTN_RESET_IMAGE,
                             ID_EXT_BTN_EDIT_IMAGE, ID_EXT_BTN_CHANGE_IMAGE};
    const UINT styleIds[] = {ID_EXT_BTN_DEFAULT_STYLE, ID_EXT_BTN_TEXT_ONLY_ALWAYS, ID_EXT_BTN_TEXT_ONLY_IN_MENUS,
                             ID_EXT_BTN_IMAGE_AND_TEXT};
    CFakeIconEditor editor;
    struct Case
    {
        const char* name;
        // Copied into the site's m_bFlags2. With 0 the image and style items are off for this
        // command without an icon; with 1 they are offered.
        BYTE nFlags2;
        DWORD dwNodeFlags;
        bool bEditor;
        bool bAllowGroup;
        // Expected enabled: copy, paste, reset image, edit, change; styles; group.
        bool image[5];
        bool bStyles;
        bool bGroup;
        // Follows the two low bits of the node's flags: 0 default style, 1 text only in menus, 2
        // text only always, 3 image and text. The mark is expected even where the style items are
        // disabled.
        UINT nRadio;
    };
    // Paste is off in every case because the clipboard was emptied above. Edit needs a registered
    // editor, and bit 0x80 in the node switches off the image items even when there is one.
    const Case cases[] = {
        {"no icon", 0, 0, false, true, {false, false, false, false, false}, false, true, ID_EXT_BTN_DEFAULT_STYLE},
        {"icon capable",
         1,
         0x2,
         false,
         false,
         {true, false, true, false, true},
         true,
         false,
         ID_EXT_BTN_TEXT_ONLY_ALWAYS},
        {"with an editor", 1, 0x3, true, true, {true, false, true, true, true}, true, true, ID_EXT_BTN_IMAGE_AND_TEXT},
        {"image fixed",
         1,
         0x80 | 0x1,
         true,
         true,
         {false, false, false, false, false},
         true,
         true,
         ID_EXT_BTN_TEXT_ONLY_IN_MENUS},
    };
    for (const Case& c : cases)
    {
        m_site.m_bFlags2 = c.nFlags2;
        // Adding the wanted bits and removing all the others replaces the flags as a whole, so no
        // case inherits bits from the one before.
        node.ModifyFlags(c.dwNodeFlags, ~c.dwNodeFlags);
        // Puts the editor, or none, in place for this one case; the scope ends with the loop body.
        CExtServices::Scope<CExtIconEditServices> scope(c.bEditor ? &editor : nullptr);
        BYTE bDelete = 0;
        m_site.m_nChoice = 0;
        EXPECT_FALSE(m_site.DoButtonContextMenu(nullptr, &node, pItem, &bDelete, c.bAllowGroup, &m_barB)) << c.name;
        ASSERT_FALSE(m_site.m_states.empty()) << c.name;
        for (int k = 0; k < 5; ++k)
            EXPECT_EQ(c.image[k], m_site.m_states[imageIds[k]].bEnabled) << c.name << " " << imageIds[k];
        for (UINT nID : styleIds)
        {
            EXPECT_EQ(c.bStyles, m_site.m_states[nID].bEnabled) << c.name << " " << nID;
            EXPECT_EQ(nID == c.nRadio, m_site.m_states[nID].bRadio) << c.name << " " << nID;
        }
        EXPECT_EQ(c.bGroup, m_site.m_states[ID_EXT_BTN_BEGIN_GROUP].bEnabled) << c.name;
        // The grid exists only where "change image" is enabled. The count is set back to 0
        // afterwards, because a menu without a grid does not write it.
        EXPECT_EQ(c.image[4] ? 42 : 0, m_site.m_nGridItems) << c.name;
        m_site.m_nGridItems = 0;
        EXPECT_EQ(0, bDelete);
    }
    EXPECT_STREQ("Cmd106", m_site.m_sNameShown);
    // The grid: 42 pictures, commands 10000 to 10041, six to a row.
    EXPECT_EQ(10000u, m_site.m_nGridFirst);
    EXPECT_EQ(10041u, m_site.m_nGridLast);
    EXPECT_TRUE(m_site.m_bGridInRows);
    m_site.m_bFlags2 = 0;
}

TEST_F(ToolBarCustomizeTest, ContextMenuCommands)
{
    CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, 104);
    CExtCustomizeCmdTreeNode node(104, 104);
    node.InitFromCmdItem(pItem);
    BYTE bDelete = 0;
    // Each call runs a whole menu on the same node, so changes add up from step to step. The name
    // is empty by default, which keeps the last typed name from being applied again.
    auto choose = [&](UINT nCmdID, LPCTSTR pszTyped = "") {
        m_site.m_nChoice = nCmdID;
        m_site.m_sTypedName = pszTyped;
        bDelete = 0;
        return m_site.DoButtonContextMenu(nullptr, &node, pItem, &bDelete, true, &m_barB);
    };
    // The current style changes nothing, unless the name was edited.
    EXPECT_FALSE(choose(ID_EXT_BTN_DEFAULT_STYLE));
    EXPECT_TRUE(choose(ID_EXT_BTN_DEFAULT_STYLE, "Novo"));
    EXPECT_STREQ("Novo", node.GetTextInToolbar(pItem, true));
    // A rename alone answers true.
    EXPECT_TRUE(choose(0, "Outro"));
    EXPECT_STREQ("Outro", node.GetTextInToolbar(pItem, true));
    // Styles map to bits 0, 2, 1, 3; the group mark toggles.
    const std::pair<UINT, DWORD> styles[] = {{ID_EXT_BTN_TEXT_ONLY_ALWAYS, 2},
                                             {ID_EXT_BTN_TEXT_ONLY_IN_MENUS, 1},
                                             {ID_EXT_BTN_IMAGE_AND_TEXT, 3},
                                             {ID_EXT_BTN_DEFAULT_STYLE, 0}};
    for (const auto& style : styles)
    {
        EXPECT_TRUE(choose(style.first)) << style.first;
        EXPECT_EQ(style.second, node.GetFlags() & 0x3) << style.first;
    }
    EXPECT_TRUE(choose(ID_EXT_BTN_BEGIN_GROUP));
    EXPECT_NE(0u, node.GetFlags() & kGroup);
    EXPECT_TRUE(choose(ID_EXT_BTN_BEGIN_GROUP));
    EXPECT_EQ(0u, node.GetFlags() & kGroup);
    // Delete only answers; the node stays whole.
    EXPECT_TRUE(choose(ID_EXT_BTN_DELETE));
    // The site only reports the wish through this byte; taking the button away is left to the
    // caller.
    EXPECT_EQ(1, bDelete);
    EXPECT_EQ(104u, node.GetCmdID(false));
    // Reset without a basic node reads the command's texts again and drops
    // the style.
    node.ModifyFlags(3, 0);
    EXPECT_TRUE(choose(ID_EXT_BTN_RESET));
    EXPECT_STREQ("Cmd104", node.GetTextInToolbar(pItem, true));
    EXPECT_EQ(0u, node.GetFlags() & 0x3);
    // Reset from a basic node copies it.
    CExtCustomizeCmdTreeNode basic(104, 104);
    basic.SetTextInToolbar("Base");
    m_site.m_nChoice = ID_EXT_BTN_RESET;
    // This call does not go through the lambda, so the typed name has to be cleared by hand.
    m_site.m_sTypedName = "";
    EXPECT_TRUE(m_site.DoButtonContextMenu(&basic, &node, pItem, &bDelete, true, &m_barB));
    EXPECT_STREQ("Base", node.GetTextInToolbar(pItem, true));
}

TEST_F(ToolBarCustomizeTest, ContextMenuImages)
{
    CExtCmdItem* pItem = g_CmdManager->FindCommand(kProfile, 106);
    CExtCustomizeCmdTreeNode node(106, 106);
    m_site.m_bFlags2 = 1;
    BYTE bDelete = 0;
    // A grid choice takes its piece of the strip: compared with the bitmap
    // resource read by the platform.
    m_site.m_nChoice = CExtCustomizeSite::ID_BUTTON_IMAGE_FIRST + 9;
    EXPECT_TRUE(m_site.DoButtonContextMenu(nullptr, &node, pItem, &bDelete, true, &m_barB));
    CExtCmdIcon* pIcon = node.GetEditableIcon(false, pItem);
    ASSERT_NE(nullptr, pIcon);
    ASSERT_EQ(CSize(16, 16), pIcon->GetSize());
    // Loaded with the Windows API rather than the toolkit, so the expected pixels do not depend on
    // the code under test. As a DIB section the bitmap keeps its own colours instead of being
    // converted for the display.
    HBITMAP hStrip = static_cast<HBITMAP>(::LoadImageA(::GetModuleHandleA(nullptr),
                                                       MAKEINTRESOURCEA(IDB_EXT_CUSTOMIZE_BUTTON_IMAGES), IMAGE_BITMAP,
                                                       0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(nullptr, hStrip);
    HDC hDC = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hStrip);
    int nOpaque = 0;
    for (int y = 0; y < 16; ++y)
    {
        for (int x = 0; x < 16; ++x)
        {
            const COLORREF clrStrip = ::GetPixel(hDC, 9 * 16 + x, y);
            RGBQUAD px = {};
            ASSERT_TRUE(pIcon->m_bmpNormal.GetPixel(x, y, px));
            // Magenta marks the transparent pixels of the strip; they must come out with alpha 0.
            // The others must be fully opaque and keep their colour.
            if (clrStrip == RGB(255, 0, 255))
            {
                EXPECT_EQ(0, px.rgbReserved) << x << "," << y;
                continue;
            }
            ++nOpaque;
            EXPECT_EQ(255, px.rgbReserved) << x << "," << y;
            EXPECT_EQ(RGB(px.rgbRed, px.rgbGreen, px.rgbBlue), clrStrip) << x << "," << y;
        }
    }
    // Guards against an empty comparison: a picture that was nearly all magenta would pass the
    // loop without proving much.
    EXPECT_GT(nOpaque, 40);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::DeleteObject(hStrip);

    // Reset Button Image empties the node's own image; Edit Button Image
    // takes the editor's answer.
    m_site.m_nChoice = ID_EXT_BTN_RESET_IMAGE;
    EXPECT_TRUE(m_site.DoButtonContextMenu(nullptr, &node, pItem, &bDelete, true, &m_barB));
    // Null means the node has no image of its own. The icon found after the edit can therefore
    // only come from the editor.
    EXPECT_EQ(nullptr, node.GetEditableIcon(false, pItem));
    CFakeIconEditor editor;
    CExtServices::Scope<CExtIconEditServices> scope(&editor);
    m_site.m_nChoice = ID_EXT_BTN_EDIT_IMAGE;
    EXPECT_TRUE(m_site.DoButtonContextMenu(nullptr, &node, pItem, &bDelete, true, &m_barB));
    EXPECT_STREQ("Button Editor", editor.m_sCaption);
    ASSERT_NE(nullptr, node.GetEditableIcon(false, pItem));
    RGBQUAD px = {};
    ASSERT_TRUE(node.GetEditableIcon(false, pItem)->m_bmpNormal.GetPixel(3, 3, px));
    EXPECT_EQ(255, px.rgbRed);
    m_site.m_bFlags2 = 0;
}

TEST_F(ToolBarCustomizeTest, RightClickInCustomizeModeEditsTheBar)
{
    m_site.SetCustomizeModeForTest(true);
    // Sends the message to the bar itself, so the bar's own handling of the answer is tested too:
    // removing the button and updating separators and marks, not just the site's menu.
    auto rightClick = [&](int nIndex, UINT nChoice) {
        m_site.m_nChoice = nChoice;
        const CPoint pt = m_barA.GetButton(nIndex)->GetRect().CenterPoint();
        m_barA.SendMessage(WM_RBUTTONUP, 0, MAKELPARAM(pt.x, pt.y));
    };
    struct Case
    {
        const char* pszBefore; // reached from the reset bar by the set-up step
        int nIndex;
        UINT nChoice;
        const char* pszAfter;
    };
    // The reset bar is "100 | g101 102".
    const Case cases[] = {
        {"100 | g101 102", 2, ID_EXT_BTN_DELETE, "100 102"}, // the separator before goes
        {"100 | g101 102", 0, ID_EXT_BTN_DELETE, "101 102"}, // the separator after goes, and its mark
        {"100 | g101 102", 3, ID_EXT_BTN_BEGIN_GROUP, "100 | g101 | g102"},
        {"100 | g101 102", 2, ID_EXT_BTN_BEGIN_GROUP, "100 101 102"},
    };
    for (const Case& c : cases)
    {
        m_site.BarReset(&m_barA, true);
        // The click point is taken from the button's rectangle, so the layout must be up to date
        // after the reset.
        m_pFrame->RecalcLayout();
        ASSERT_EQ(c.pszBefore, Describe(m_barA));
        const int nTracked = m_site.m_nTracked;
        rightClick(c.nIndex, c.nChoice);
        // Exactly one menu for each click.
        EXPECT_EQ(nTracked + 1, m_site.m_nTracked);
        EXPECT_EQ(c.pszAfter, Describe(m_barA)) << c.nIndex << " " << c.nChoice;
        ExpectInStep(m_barA);
        // The lock must be back at zero once the menu is done.
        EXPECT_EQ(0, m_site.GetCustomizeLock());
    }
    // The first button may not begin a group; separators take no menu.
    rightClick(0, 0);
    EXPECT_FALSE(m_site.m_states[ID_EXT_BTN_BEGIN_GROUP].bEnabled);
    const int nTracked = m_site.m_nTracked;
    m_site.BarReset(&m_barA, true);
    m_pFrame->RecalcLayout();
    // After the reset index 1 is the separator. No menu may be tracked, so the waiting delete
    // choice has no effect.
    rightClick(1, ID_EXT_BTN_DELETE);
    EXPECT_EQ(nTracked, m_site.m_nTracked);
    EXPECT_EQ("100 | g101 102", Describe(m_barA));
}

} // namespace tool_bar_customize_test
