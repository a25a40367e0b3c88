// Tool-bar hooks that later subsystems and the menus rely on: the
// context-help answers of buttons, the ribbon node's layout queries, a bar
// drawn into its parent's caption, the redraw area of a button, toggling the
// docking, buttons sized by their hosted controls, and the add-or-remove
// list's toggle entries clicked in a real popup menu.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "tests/support/stepping_key_clock.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <climits>

namespace tool_bar_hooks_test {

namespace {

using test_support::MessageRecorder;

constexpr char kHooksProfile[] = "tool_bar_hooks_tests";
constexpr UINT ID_BID = 731;
constexpr UINT ID_OFFER = 732;
constexpr UINT ID_UNKNOWN = 739; // not in the profile

// A ribbon node: its layout kind falls from 2 to 1 below level 20 and to 0
// below level nSmallBelow.
class CTestRibbonNode : public CExtCustomizeCmdTreeNode, public CExtRibbonNodeLayoutQueries
{
public:
    explicit CTestRibbonNode(int nSmallBelow = 10) : m_nSmallBelow(nSmallBelow) {}
    int RibbonQueryLayout(int nSizeLevel) override { return nSizeLevel < m_nSmallBelow ? 0 : nSizeLevel < 20 ? 1 : 2; }
    int RibbonGetLayout() override { return m_nLayout; }
    void RibbonSetLayout(int nLayoutKind) override { m_nLayout = nLayoutKind; }
    int RibbonGetCollapseLevel() override { return 12; }
    bool RibbonIsCollapsedAt(int nSizeLevel) override { return nSizeLevel < 12; }
    int RibbonGetWrapLevel() override { return 7; }
    bool RibbonIsWrappedAt(int nSizeLevel) override { return nSizeLevel < 7; }

    int m_nSmallBelow;
    int m_nLayout = 1;
};

} // namespace

// Stand-ins named as the ribbon's classes, which the buttons recognise by
// their run-time class names.
class CExtRibbonNodeQuickAccessButtonsCollection : public CExtCustomizeCmdTreeNode
{
    DECLARE_DYNAMIC(CExtRibbonNodeQuickAccessButtonsCollection)
};
IMPLEMENT_DYNAMIC(CExtRibbonNodeQuickAccessButtonsCollection, CExtCustomizeCmdTreeNode)

class CExtRibbonPage : public CExtToolControlBar
{
    DECLARE_DYNAMIC(CExtRibbonPage)
};
IMPLEMENT_DYNAMIC(CExtRibbonPage, CExtToolControlBar)

namespace {

// A bar drawn into its parent's caption, with its first button reaching
// into the caption band.
class CCaptionButton : public CExtBarButton
{
public:
    CCaptionButton(CExtToolControlBar* pBar, UINT nCmdID) : CExtBarButton(pBar, nCmdID, 0) {}
    bool ReachesIntoParentCaption() const override { return true; }
};

// A field button selected in customize mode whose right 3 pixels are its
// resizing edge.
class CSelectedFieldButton : public CExtBarButton
{
public:
    CSelectedFieldButton(CExtToolControlBar* pBar, UINT nCmdID) : CExtBarButton(pBar, nCmdID, 0) {}
    bool IsCustomizeActiveItem() const override { return true; }
    bool IsCustomizeResizeHit(CPoint point) const override
    {
        return GetRect().PtInRect(point) && point.x >= GetRect().right - 3;
    }
};

class CCaptionBar : public CExtToolControlBar
{
public:
    bool IsDrawnInParentCaption() const override { return true; }
};

HWND g_hWndHelpFrame = nullptr;
int g_nHelpTicks = 0;

void CALLBACK ChooseInHelpLoop(HWND, UINT, UINT_PTR, DWORD)
{
    auto* pFrame = static_cast<CFrameWnd*>(CWnd::FromHandlePermanent(g_hWndHelpFrame));
    if (pFrame == nullptr)
        return;
    if (++g_nHelpTicks > 60)
        pFrame->m_bHelpMode = FALSE;
    else
        ::PostMessageA(g_hWndHelpFrame, WM_COMMAND, MAKEWPARAM(ID_OFFER, 0), 0);
}

class ToolBarHooksTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Ganchos", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(70, 70, 670, 470)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kHooksProfile, m_hFrame));
        for (UINT nCmdID : {ID_BID, ID_OFFER})
        {
            CExtCmdItem* pItem = g_CmdManager->AllocCommand(kHooksProfile, nCmdID);
            ASSERT_NE(nullptr, pItem);
            pItem->m_sToolbarText = nCmdID == ID_BID ? "Lance" : "Oferta";
            pItem->m_sMenuText = pItem->m_sToolbarText;
        }
        CreateBar(m_bar);
    }
    void TearDown() override
    {
        CExtToolControlBar::CancelAllBarsTracking();
        test_support::PumpUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); }, 5000);
        m_pFrame->m_bHelpMode = FALSE;
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kHooksProfile, true);
        test_support::PumpPending();
    }
    // A bar at the top of the frame's client area holding: Lance, a
    // separator, Oferta, a command the profile lacks, the chevron.
    void CreateBar(CExtToolControlBar& bar)
    {
        bar.m_bFixedMode = true;
        ASSERT_TRUE(bar.CreateBar("", m_pFrame, 4731, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        bar.SetOwner(m_pFrame);
        bar.MoveWindow(0, 0, 400, 30);
        const UINT ids[] = {ID_BID, 0, ID_OFFER, ID_UNKNOWN};
        ASSERT_TRUE(bar.SetButtonsFromIds(ids, 4));
        bar.RecalcButtonsLayout();
        test_support::PumpPending();
    }
    CPoint Centre(int nIndex) { return m_bar.GetButton(nIndex)->GetRect().CenterPoint(); }

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_bar;
};

// Context help: a command button answers its command, a separator or an
// unknown command "no help here", the empty area the framework's default;
// a drop-down button opens its menu and answers what the help loop gets.
TEST_F(ToolBarHooksTest, HelpHitTestAnswersPerButton)
{
    m_pFrame->m_bHelpMode = TRUE;
    // The command the profile lacks measures empty; give it a place.
    m_bar.GetButton(3)->SetRect(CRect(300, 2, 330, 24));
    const struct
    {
        CPoint point;
        INT_PTR nHit;
    } cases[] = {
        {Centre(0), ID_BID}, {Centre(2), ID_OFFER}, {Centre(1), -1}, // separators are not hit
        {Centre(3), -2},     {CPoint(250, 15), -1},                  // between the buttons and the chevron
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.nHit, m_bar.OnHelpHitTest(c.point)) << c.point.x;
    const LPARAM lParam = MAKELPARAM(Centre(0).x, Centre(0).y);
    EXPECT_EQ(LRESULT(0x10000 + ID_BID), m_bar.SendMessage(WM_HELPHITTEST, 0, lParam));

    HMENU hMenu = ::CreatePopupMenu();
    ::AppendMenuA(hMenu, MF_STRING, ID_OFFER, "Oferta");
    m_bar.GetButton(2)->SetMenu(hMenu, false, true);
    // The menu's item is chosen once the help loop runs (a command posted
    // on every tick; after three seconds the help mode ends instead).
    g_hWndHelpFrame = m_hFrame;
    g_nHelpTicks = 0;
    const UINT_PTR idTimer = ::SetTimer(nullptr, 0, 50, ChooseInHelpLoop);
    EXPECT_EQ(INT_PTR(ID_OFFER), m_bar.OnHelpHitTest(Centre(2)));
    ::KillTimer(nullptr, idTimer);
    EXPECT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking()) << "the menu opened";
    CExtToolControlBar::CancelAllBarsTracking();
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();

    EXPECT_LE(g_nHelpTicks, 60) << "the help loop took the chosen command";
    m_pFrame->m_bHelpMode = FALSE;
    test_support::PumpPending();
    EXPECT_EQ(-3, m_bar.GetButton(2)->OnHelpHitTest(Centre(2))) << "no frame in help mode";
}

// The ribbon layout queries go to a ribbon node; without one a button
// answers the defaults (small in the quick-access collection), and the size
// levels gathered are those at which some button's layout changes.
TEST_F(ToolBarHooksTest, RibbonQueriesForwardToTheRibbonNode)
{
    CExtBarButton* pPlain = m_bar.GetButton(0);
    CExtCustomizeCmdTreeNode plainNode;
    CExtBarButton* pQuick = m_bar.GetButton(2);
    CExtRibbonNodeQuickAccessButtonsCollection quickAccess;
    CExtCustomizeCmdTreeNode* pQuickNode = new CExtCustomizeCmdTreeNode;
    quickAccess.InsertNode(nullptr, pQuickNode);
    pQuick->SetCmdNode(pQuickNode);
    CTestRibbonNode ribbonNode;
    CExtBarButton* pRibbon = m_bar.GetButton(3);
    pRibbon->SetCmdNode(&ribbonNode);

    struct Case
    {
        CExtBarButton* pButton;
        int nLayoutAt15;
        int nLayout;
        int nCollapseLevel;
        bool bCollapsedAt5;
        int nWrapLevel;
        bool bWrappedAt5;
        bool bRibbonNode;
    };
    const Case cases[] = {
        {pPlain, 2, 2, 30, false, 30, false, false},
        {pQuick, 0, 0, 30, false, 30, false, false},
        {pRibbon, 1, 1, 12, true, 7, true, true},
    };
    for (int nWithNode = 0; nWithNode < 2; ++nWithNode)
    {
        pPlain->SetCmdNode(nWithNode != 0 ? &plainNode : nullptr);
        for (const Case& c : cases)
        {
            const int nLine = static_cast<int>(&c - cases);
            EXPECT_EQ(c.nLayoutAt15, c.pButton->RibbonQueryLayout(15)) << nLine;
            EXPECT_EQ(c.nLayout, c.pButton->RibbonGetLayout()) << nLine;
            EXPECT_EQ(c.nLayout, c.pButton->GetRibbonLayoutKind()) << nLine << ": the themes get the same answer";
            EXPECT_EQ(c.nCollapseLevel, c.pButton->RibbonGetCollapseLevel()) << nLine;
            EXPECT_EQ(c.bCollapsedAt5, c.pButton->RibbonIsCollapsedAt(5)) << nLine;
            EXPECT_EQ(c.nWrapLevel, c.pButton->RibbonGetWrapLevel()) << nLine;
            EXPECT_EQ(c.bWrappedAt5, c.pButton->RibbonIsWrappedAt(5)) << nLine;
            EXPECT_EQ(c.bRibbonNode ? &ribbonNode : nullptr, c.pButton->QueryRibbonNode()) << nLine;
            EXPECT_EQ(c.pButton->QueryRibbonNode(), c.pButton->GetRibbonNode());
        }
    }
    pRibbon->RibbonSetLayout(2);
    EXPECT_EQ(2, ribbonNode.m_nLayout);
    pPlain->RibbonSetLayout(0);
    EXPECT_EQ(2, pPlain->RibbonGetLayout()) << "nothing to set without a ribbon node";

    // Levels: the ribbon node changes below 20 and below 10; a child whose
    // node changes below 25 and below 3 widens the range.
    int nLow = INT_MAX;
    int nHigh = INT_MIN;
    pPlain->CollectRibbonSizeLevels(nLow, nHigh);
    EXPECT_EQ(INT_MAX, nLow) << "a plain button never changes";
    CTestRibbonNode childNode(3);
    auto* pChild = new CExtBarButton(&m_bar, ID_BID, 0);
    pChild->SetCmdNode(&childNode);
    pRibbon->CollectRibbonSizeLevels(nLow, nHigh);
    EXPECT_EQ(9, nLow);
    EXPECT_EQ(19, nHigh);
    pRibbon->ChildInsert(-1, pChild);
    pRibbon->CollectRibbonSizeLevels(nLow, nHigh);
    EXPECT_EQ(2, nLow);
    EXPECT_EQ(19, nHigh);

    EXPECT_FALSE(pPlain->IsOnRibbonPage());
    CExtRibbonPage page;
    CExtBarButton onPage(&page, ID_BID, 0);
    EXPECT_TRUE(onPage.IsOnRibbonPage());
    pRibbon->ChildRemove(0, -1, true);
    pPlain->SetCmdNode(nullptr);
    pQuick->SetCmdNode(nullptr);
    pRibbon->SetCmdNode(nullptr);
}

// A bar drawn into its parent's caption: while it holds the capture, a
// point over the parent still finds its button there; redrawing a button
// that lies in the caption band repaints the parent's non-client area.
TEST_F(ToolBarHooksTest, CaptionBarAcceptsItsParentAndRepaintsTheCaption)
{
    CCaptionBar captionBar;
    CreateBar(captionBar);
    ASSERT_TRUE(captionBar.InsertButton(0, new CCaptionButton(&captionBar, ID_OFFER), false));
    const CRect rcAbove(10, -20, 70, -4);
    captionBar.GetButton(0)->SetRect(rcAbove);
    CExtToolControlBar plainBar;
    CreateBar(plainBar);
    plainBar.GetButton(0)->SetRect(rcAbove);

    const CPoint ptAbove = rcAbove.CenterPoint();
    for (CExtToolControlBar* pBar :
         {static_cast<CExtToolControlBar*>(&plainBar), static_cast<CExtToolControlBar*>(&captionBar)})
    {
        CPoint ptScreen = ptAbove;
        pBar->ClientToScreen(&ptScreen);
        ASSERT_EQ(m_hFrame, ::WindowFromPoint(ptScreen)) << "the point lies over the frame";
        ::SetCapture(pBar->GetSafeHwnd());
        EXPECT_EQ(pBar == &captionBar ? 0 : -1, pBar->HitTest(ptAbove.x, ptAbove.y));
        ::ReleaseCapture();
    }

    MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_hFrame));
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_NCPAINT}));
    const struct
    {
        CExtToolControlBar* pBar;
        int nIndex;
        CRect rc;
        bool bNcPaint;
    } cases[] = {
        {&captionBar, 0, rcAbove, true},               // wholly above the client area
        {&captionBar, 0, CRect(10, -5, 70, 20), true}, // reaches into the band
        {&captionBar, 1, CRect(10, -5, 70, 20), false},
        {&captionBar, 1, CRect(10, 2, 70, 20), false},
        {&plainBar, 0, rcAbove, false},
    };
    for (const auto& c : cases)
    {
        c.pBar->GetButton(c.nIndex)->SetRect(c.rc);
        recorder.Clear();
        c.pBar->InvalidateButton(c.nIndex);
        EXPECT_EQ(c.bNcPaint, recorder.Contains(WM_NCPAINT)) << c.nIndex << " " << c.rc.top;
    }
    recorder.Unsubclass(m_hFrame);
}

// A redrawn button invalidates its rectangle grown by one pixel; the
// chevron of a theme that shows the docker background behind the bar (the
// Office 2003 line) also covers the theme's chevron gap of 4.
TEST_F(ToolBarHooksTest, RedrawCoversTheButtonAndWhatItsLookReaches)
{
    CRuntimeClass* pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
    const int nChevron = m_bar.GetButtonsCount() - 1;
    ASSERT_TRUE(m_bar.IsChevronAt(nChevron));
    const auto updateAfterRedraw = [&](int nIndex) {
        m_bar.UpdateWindow();
        m_bar.ValidateRect(nullptr);
        m_bar.InvalidateButton(nIndex);
        CRect rcUpdate;
        m_bar.GetUpdateRect(&rcUpdate);
        return rcUpdate;
    };
    const auto grown = [&](int nIndex, int nBy) {
        CRect rc = m_bar.GetButton(nIndex)->GetRect();
        rc.InflateRect(nBy, nBy);
        CRect rcClient;
        m_bar.GetClientRect(&rcClient);
        return rc & rcClient;
    };
    EXPECT_EQ(grown(2, 1), updateAfterRedraw(2));

    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2003)));
    if (!g_PaintManager.CurrentPaintManager()->IsHighContrast())
    {
        m_bar.RecalcButtonsLayout();
        EXPECT_EQ(grown(nChevron, 4 + 1 + 1), updateAfterRedraw(nChevron));
        EXPECT_EQ(grown(2, 1), updateAfterRedraw(2));
    }
    g_PaintManager.InstallTheme(pSaved);
}

// Toggling the docking floats a docked bar and docks a floating one back,
// hiding its mini frame; a bar without a dock site stays where it is.
TEST_F(ToolBarHooksTest, ToggleDockingFloatsAndDocksBack)
{
    const CRect rcFixed = test_support::WindowRectIn(m_bar.m_hWnd, m_hFrame);
    m_bar.ToggleDocking();
    EXPECT_EQ(m_pFrame, m_bar.GetParent()) << "no dock site: the bar stays";
    EXPECT_EQ(rcFixed, test_support::WindowRectIn(m_bar.m_hWnd, m_hFrame));

    CExtToolControlBar bar;
    ASSERT_TRUE(bar.CreateBar("Ferramentas", m_pFrame, 4732, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    const UINT ids[] = {ID_BID, 0, ID_OFFER};
    ASSERT_TRUE(bar.SetButtonsFromIds(ids, 3));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, true));
    m_pFrame->RecalcLayout();
    test_support::PumpPending();
    ASSERT_FALSE(bar.IsFloating());

    bar.ToggleDocking();
    test_support::PumpPending();
    ASSERT_TRUE(bar.IsFloating());
    CFrameWnd* pMiniFrame = bar.GetParentFrame();
    ASSERT_NE(nullptr, pMiniFrame);
    ASSERT_NE(m_pFrame, pMiniFrame);
    const HWND hMiniFrame = pMiniFrame->m_hWnd;
    EXPECT_TRUE(::IsWindowVisible(hMiniFrame));

    bar.ToggleDocking();
    test_support::PumpPending();
    EXPECT_FALSE(bar.IsFloating());
    EXPECT_EQ(m_pFrame, bar.GetParentFrame());
    EXPECT_FALSE(::IsWindow(hMiniFrame) && ::IsWindowVisible(hMiniFrame)) << "the mini frame went away";
}

// A button with a hosted control measures as the control: its width, its
// height but at least the minimum; a vertical bar that hides the control
// measures the plain button.
TEST_F(ToolBarHooksTest, HostedControlGivesTheButtonItsSize)
{
    CComboBox combo;
    ASSERT_TRUE(combo.Create(WS_CHILD | CBS_DROPDOWNLIST, CRect(0, 0, 90, 200), &m_bar, ID_BID));
    CRect rcCombo;
    combo.GetWindowRect(&rcCombo);
    ASSERT_TRUE(m_bar.AttachControlWindow(0, &combo, true));
    CExtBarButton* pButton = m_bar.GetButton(0);
    CClientDC dc(&m_bar);
    const CSize sizePlain = CExtBarButton(&m_bar, ID_BID, 0).MeasureButton(dc, 23, 22, false);
    struct Case
    {
        bool bVertical;
        bool bShownVertically;
        int nMinCy;
        CSize size;
    };
    const Case cases[] = {
        {false, false, 4, CSize(90, rcCombo.Height())},
        {false, false, 40, CSize(90, 40)},
        {true, false, 22, sizePlain},
        {true, true, 4, CSize(90, rcCombo.Height())},
    };
    for (const Case& c : cases)
    {
        pButton->SetVertDocked(c.bVertical);
        pButton->SetCtrlVisibleVertically(c.bShownVertically);
        const CSize size = pButton->MeasureButton(dc, 23, c.nMinCy, !c.bVertical);
        EXPECT_EQ(c.size, size) << c.bVertical << c.bShownVertically << c.nMinCy;
        EXPECT_EQ(size, pButton->GetSize());
    }
    pButton->SetVertDocked(false);
    m_bar.RecalcButtonsLayout();
    EXPECT_EQ(90, pButton->GetRect().Width()) << "the layout gives the control's width";
    m_bar.AttachControlWindow(0, nullptr);
}

// The selected button of a resizable node shows the sizing cursor on its
// resizing edge; elsewhere, or for a node that cannot be resized, the bar's
// own cursor stays.
TEST_F(ToolBarHooksTest, SelectedFieldShowsTheSizingCursorOnItsEdge)
{
    ASSERT_TRUE(m_bar.InsertButton(0, new CSelectedFieldButton(&m_bar, ID_OFFER), false));
    CExtCustomizeCmdTreeNode node(ID_OFFER, ID_OFFER);
    CExtBarButton* pField = m_bar.GetButton(0);
    pField->SetCmdNode(&node);
    pField->SetRect(CRect(0, 2, 80, 24));
    const HCURSOR hSizing = ::LoadCursor(nullptr, IDC_SIZEWE);
    const struct
    {
        DWORD dwNodeFlags;
        CPoint point;
        bool bSizing;
    } cases[] = {
        {CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE, CPoint(78, 12), true},
        {CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE, CPoint(40, 12), false},
        {0, CPoint(78, 12), false},
    };
    for (const auto& c : cases)
    {
        node.ModifyFlags(c.dwNodeFlags, CExtCustomizeCmdTreeNode::__ECTN_TBB_RESIZABLE & ~c.dwNodeFlags);
        ::SetCursor(::LoadCursor(nullptr, IDC_HELP));
        m_bar.UpdateCursor(c.point);
        EXPECT_EQ(c.bSizing, ::GetCursor() == hSizing) << c.point.x << " " << c.dwNodeFlags;
    }
    pField->SetCmdNode(nullptr);
}

// A toggle entry of the add-or-remove list, clicked in a real popup menu:
// the button hides and shows again, the entry's check mark follows, the
// menu stays open and no command runs; an entry whose button no bar holds
// is left alone.
TEST_F(ToolBarHooksTest, ToggleEntryShowsAndHidesItsButton)
{
    CExtBarButton* pButton = m_bar.GetButton(2);
    auto* pMenu = new CExtPopupMenuWnd;
    ASSERT_TRUE(pMenu->InitPopupMenu(m_hFrame));
    ASSERT_TRUE(pMenu->ItemInsertSpecial(ID_OFFER, -1, "Oferta", nullptr, 1, CExtCmdIcon(), m_hFrame));
    CExtPopupMenuWnd::MENUITEMDATA& entry = pMenu->ItemGetAt(0);
    entry.m_pCbItemClick = &CExtToolControlBar::OnToggleButtonItem;
    entry.m_pItemObject = pButton;
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_hFrame));
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_COMMAND}));
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    m_pFrame->SetForegroundWindow();
    ASSERT_TRUE(pMenu->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION, rcBar.left + 40, rcBar.bottom + 60));
    // The menu takes no click until it has shown.
    ASSERT_TRUE(test_support::PumpUntil([] { return !CExtPopupMenuWnd::GetMenuSite().IsLocked(); }, 5000));

    const int nOfferLeft = pButton->GetRect().left;
    for (bool bShownAfter : {false, true})
    {
        CRect rcItem;
        pMenu->GetItemRect(0, rcItem);
        pMenu->ClientToScreen(&rcItem);
        test_support::MouseMoveTo(rcItem.CenterPoint());
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        ASSERT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking()) << "the list stays open";
        EXPECT_EQ(bShownAfter, pMenu->ItemGetAt(0).IsChecked());
        EXPECT_EQ(bShownAfter, (pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN) == 0);
        EXPECT_EQ(bShownAfter, pButton->IsVisible());
        // The bar re-laid out at once: the hidden button (and the
        // separator before it) gave their room to the next button.
        if (bShownAfter)
            EXPECT_EQ(nOfferLeft, pButton->GetRect().left);
        else
            EXPECT_LT(m_bar.GetButton(3)->GetRect().left, nOfferLeft);
    }
    // Enter on the entry does the same. Each key reaches the menu as a fresh
    // press, however close together a busy machine brings them.
    test_support::SteppingKeyClock keyClock;
    for (int nPress = 0; nPress < 2 && pMenu->GetCurrentIndex() != 0; ++nPress)
    {
        test_support::KeyPress(VK_DOWN);
        test_support::Settle();
    }
    ASSERT_EQ(0, pMenu->GetCurrentIndex());
    test_support::KeyPress(VK_RETURN);
    test_support::Settle();
    EXPECT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking());
    EXPECT_FALSE(pMenu->ItemGetAt(0).IsChecked());
    EXPECT_NE(0u, pButton->GetStyle() & CExtBarButton::STYLE_HIDDEN);
    EXPECT_EQ(0, recorder.Count(WM_COMMAND)) << recorder.Dump();
    recorder.Unsubclass(m_hFrame);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();

    CExtPopupMenuWnd::MENUITEMDATA loose;
    loose.m_nCmdID = ID_OFFER;
    loose.Check(true);
    CExtBarButton orphan(nullptr, ID_OFFER, 0);
    loose.m_pItemObject = &orphan;
    EXPECT_FALSE(CExtToolControlBar::OnToggleButtonItem(nullptr, &loose));
    EXPECT_TRUE(loose.IsChecked());
}

} // namespace

} // namespace tool_bar_hooks_test
