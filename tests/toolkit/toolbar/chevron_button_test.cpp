// The chevron: its menu lists the buttons the layout hid in bar order (no
// leading separator; rows without separators in the row style), a second
// press closes it, its tip, the menu's track flags by theme, and on a
// docked bar the "Show or Hide Panels" part with the frame hearing events
// 12 to 14, or nothing at all (and a disabled look) when nothing is hidden
// and the bar asks for no extras.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_xp.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <string>
#include <vector>

namespace chevron_button_test {

constexpr char kProfile[] = "chevron_button_test";
constexpr UINT ID_FIRST = 641;

// The frame records the bar-menu announcements (event, closing).
class CChevronFrame : public CFrameWnd
{
public:
    struct Seen
    {
        WORD nEvent;
        bool bPost;
        bool operator==(const Seen& other) const { return nEvent == other.nEvent && bPost == other.bPost; }
    };
    std::vector<Seen> m_seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtControlBar::g_nMsgConstructPopupMenu && wParam != 0)
        {
            const auto* pData = reinterpret_cast<CExtControlBar::POPUP_MENU_EVENT_DATA*>(wParam);
            m_seen.push_back({pData->m_nEventType, pData->m_bPostNotification});
            return 0;
        }
        return CFrameWnd::WindowProc(message, wParam, lParam);
    }
};

class CFixedButton : public CExtBarButton
{
public:
    CFixedButton(CExtToolControlBar* pBar, UINT nCmdID, int nWidth) : CExtBarButton(pBar, nCmdID, 0), m_nWidth(nWidth)
    {}
    CSize MeasureButton(CDC& /*dc*/, int /*nMinCx*/, int /*nMinCy*/, bool bHorizontal) override
    {
        const CSize size = bHorizontal ? CSize(m_nWidth, 22) : CSize(22, m_nWidth);
        SetSize(size);
        return size;
    }

private:
    int m_nWidth;
};

// A bar of fixed-size buttons whose chevron-menu style and extras flag the
// test chooses.
class CChevronBar : public CExtToolControlBar
{
public:
    bool m_bRowMenu = true;
    bool QueryChevronMenuStyle() const override { return m_bRowMenu; }
    void SetChevronExtras(bool bOn)
    {
        m_nBarFlags = static_cast<BYTE>(bOn ? (m_nBarFlags | BAR_FLAG_CHEVRON_MENU_EXTRAS)
                                            : (m_nBarFlags & ~BAR_FLAG_CHEVRON_MENU_EXTRAS));
    }
    // Buttons of the widths (0: a separator) with the commands from
    // ID_FIRST on, then the chevron.
    void Fill(const std::vector<int>& widths)
    {
        RemoveAllButtons();
        UINT nCmdID = ID_FIRST;
        for (int nWidth : widths)
            InsertButton(-1, nWidth == 0 ? new CExtBarButton(this, 0, 0) : new CFixedButton(this, nCmdID++, nWidth),
                         false);
        m_pChevron = CreateContentExpandButton();
        m_arrButtons.push_back(m_pChevron);
    }
    void SetClientSize(int cx, int cy)
    {
        CRect rcWindow;
        CRect rcClient;
        GetWindowRect(&rcWindow);
        GetClientRect(&rcClient);
        SetWindowPos(nullptr, 0, 0, cx + rcWindow.Width() - rcClient.Width(),
                     cy + rcWindow.Height() - rcClient.Height(), SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOMOVE);
        RecalcButtonsLayout();
    }
};

// The command ids of the menu's items (0 for a separator, -1 a sub-menu).
std::vector<UINT> Ids(const CExtPopupMenuWnd& menu)
{
    std::vector<UINT> ids;
    for (int i = 0; i < menu.ItemGetCount(); ++i)
        ids.push_back(menu.ItemGetAt(i).IsSeparator() ? 0 : menu.ItemGetCmdId(i));
    return ids;
}

class ChevronButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_pSaved = g_PaintManager.CurrentPaintManager()->GetRuntimeClass();
        ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManager)));
        m_pFrame = new CChevronFrame;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Divisa", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 640, 440)));
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->m_bAutoMenuEnable = FALSE;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_hFrame));
        for (UINT i = 0; i < 6; ++i)
        {
            CExtCmdItem* pItem = g_CmdManager->AllocCommand(kProfile, ID_FIRST + i);
            ASSERT_NE(nullptr, pItem);
            pItem->m_sMenuText.Format("Botão %u", i);
            pItem->m_sToolbarText = pItem->m_sMenuText;
        }
        m_pFrame->SetForegroundWindow();
        test_support::PumpPending();
    }
    void TearDown() override
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kProfile, true);
        InstallTheme(m_pSaved);
        test_support::PumpPending();
    }
    // A fixed-mode bar at the top of the frame, 26 pixels high.
    void CreateFixedBar(CChevronBar& bar, int nWidth, const std::vector<int>& widths)
    {
        bar.m_bFixedMode = true;
        ASSERT_TRUE(bar.CreateBar("", m_pFrame, 4611, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_TOOLTIPS));
        bar.SetOwner(m_pFrame);
        bar.Fill(widths);
        bar.SetClientSize(nWidth, 26);
        bar.UpdateWindow();
    }
    static POINT ChevronCentre(CChevronBar& bar)
    {
        CPoint pt = bar.GetChevron()->GetRect().CenterPoint();
        bar.ClientToScreen(&pt);
        return pt;
    }
    static void Click(POINT pt)
    {
        test_support::MouseMoveTo(pt);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::Settle();
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        // A menu the click opened takes no click until its animation has
        // ended.
        EXPECT_TRUE(test_support::PumpUntil([] { return !CExtPopupMenuWnd::GetMenuSite().IsLocked(); }, 5000));
    }
    static void CloseMenus()
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
    }

    CChevronFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CRuntimeClass* m_pSaved = nullptr;
};

// A | B | C D in 60 pixels shows A and lists B | C D in the chevron; with
// the group's separator put before them (as a list may begin), the menu
// lists the hidden buttons in bar order without that separator (in the row
// style without any), and the chevron is the bar's tracked button while it
// is open.
TEST_F(ChevronButtonTest, HiddenButtonsInBarOrderWithoutALeadingSeparator)
{
    CChevronBar bar;
    CreateFixedBar(bar, 60, {30, 0, 30, 0, 30, 30});
    CExtBarContentExpandButton* pChevron = bar.GetChevron();
    ASSERT_EQ(4u, pChevron->m_arrHiddenButtons.size());
    ASSERT_EQ(bar.GetButton(2), pChevron->m_arrHiddenButtons.front());
    ASSERT_TRUE(bar.GetButton(1)->IsSeparator());
    pChevron->m_arrHiddenButtons.insert(pChevron->m_arrHiddenButtons.begin(), bar.GetButton(1));
    ASSERT_FALSE(pChevron->IsDisabled());

    const struct
    {
        bool bRowMenu;
        std::vector<UINT> ids;
    } cases[] = {
        {false, {ID_FIRST + 1, 0, ID_FIRST + 2, ID_FIRST + 3}},
        {true, {ID_FIRST + 1, ID_FIRST + 2, ID_FIRST + 3}},
    };
    for (const auto& c : cases)
    {
        bar.m_bRowMenu = c.bRowMenu;
        Click(ChevronCentre(bar));
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        ASSERT_NE(nullptr, pMenu) << c.bRowMenu;
        EXPECT_EQ(c.ids, Ids(*pMenu)) << c.bRowMenu;
        EXPECT_EQ(c.bRowMenu, (pMenu->TrackFlagsGet() & TPMX_ROW_LAYOUT) != 0);
        EXPECT_EQ(pChevron, CExtToolControlBar::g_pTrackedMenuButton);
        EXPECT_EQ(bar.IndexOfButton(pChevron), bar.GetTrackingButtonIndex());
        EXPECT_EQ(bar.GetSafeHwnd(), pMenu->GetOwnerBarHwnd());
        CloseMenus();
    }
    bar.DestroyWindow();
}

// A second press on the chevron closes its menu and opens nothing: through
// the menu's own click handling, and through the chevron's when the press
// reaches it while its menu is open.
TEST_F(ChevronButtonTest, SecondPressCloses)
{
    CChevronBar bar;
    CreateFixedBar(bar, 60, {30, 30, 30});
    Click(ChevronCentre(bar));
    ASSERT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking());
    Click(ChevronCentre(bar));
    EXPECT_TRUE(test_support::PumpUntil([] { return !CExtPopupMenuWnd::IsAnyMenuTracking(); }, 5000));
    test_support::Settle();
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking()) << "nothing opened again";
    EXPECT_FALSE(CExtToolControlBar::g_bMenuTracking);

    Click(ChevronCentre(bar));
    ASSERT_TRUE(CExtPopupMenuWnd::IsAnyMenuTracking());
    bar.GetChevron()->HandleClick(bar.GetChevron()->GetRect().CenterPoint(), true);
    test_support::PumpPending();
    EXPECT_FALSE(CExtPopupMenuWnd::IsAnyMenuTracking());
    EXPECT_EQ(nullptr, CExtToolControlBar::g_pTrackedMenuButton);
    bar.DestroyWindow();
}

// The tip over the chevron, its tool id and rectangle; nothing without a
// tool-info record.
TEST_F(ChevronButtonTest, TipReadsToolbarOptions)
{
    CChevronBar bar;
    CreateFixedBar(bar, 60, {30, 30, 30});
    CExtBarContentExpandButton* pChevron = bar.GetChevron();
    const CPoint pt = pChevron->GetRect().CenterPoint();
    EXPECT_EQ(-1, pChevron->GetToolTipInfo(pt, nullptr));
    TOOLINFO ti = {};
    ti.cbSize = sizeof ti;
    ASSERT_EQ(57345, bar.OnToolHitTest(pt, &ti));
    ASSERT_NE(nullptr, ti.lpszText);
    ASSERT_NE(LPSTR_TEXTCALLBACKA, ti.lpszText);
    EXPECT_EQ(std::string("Toolbar Options"), ti.lpszText);
    EXPECT_EQ(57345u, ti.uId);
    EXPECT_EQ(bar.GetSafeHwnd(), ti.hwnd);
    EXPECT_EQ(pChevron->GetRect(), CRect(ti.rect));
    ::free(ti.lpszText);
    bar.DestroyWindow();
}

// The menu's flags: the row style as the bar asks, the joined look only in
// the themes that want it (XP yes; the Office 2003 line only in high
// contrast, which the test display is not), never the bar's own join bits.
TEST_F(ChevronButtonTest, TrackFlagsFollowTheBarAndTheTheme)
{
    CChevronBar bar;
    CreateFixedBar(bar, 60, {30, 30, 30});
    const struct
    {
        CRuntimeClass* pTheme;
        bool bRowMenu;
        DWORD dwExpected;
    } cases[] = {
        {RUNTIME_CLASS(CExtPaintManager), true, TPMX_ROW_LAYOUT},
        {RUNTIME_CLASS(CExtPaintManager), false, 0},
        {RUNTIME_CLASS(CExtPaintManagerXP), false, TPMX_COMBINE_DEFAULT},
        {RUNTIME_CLASS(CExtPaintManagerOffice2003), true, TPMX_ROW_LAYOUT},
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE(InstallTheme(c.pTheme));
        bar.m_bRowMenu = c.bRowMenu;
        const DWORD dwFlags = bar.GetChevron()->GetTrackPopupFlags();
        EXPECT_EQ(c.dwExpected, dwFlags & (TPMX_ROW_LAYOUT | TPMX_COMBINE_MASK)) << c.pTheme->m_lpszClassName;
        EXPECT_EQ(DWORD(TPMX_TOPALIGN), dwFlags & TPMX_ALIGN_MASK) << "a bar at the top opens its menu below";
    }
    bar.DestroyWindow();
}

// A bar docked in the frame with every button shown: with the extras flag
// the chevron opens "&Show or Hide Panels" with the frame's bars, and the
// frame hears events 12, 13 and 14 (each, then its closing); without it the
// chevron looks disabled, opens nothing and tells the frame nothing.
TEST_F(ChevronButtonTest, DockedBarShowsThePanelsOnlyWithTheExtrasFlag)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    CChevronBar bar;
    ASSERT_TRUE(bar.CreateBar("Ferramentas", m_pFrame, 4612, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_SIZE_DYNAMIC));
    bar.Fill({30, 30});
    bar.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&bar, AFX_IDW_DOCKBAR_TOP);
    m_pFrame->RecalcLayout();
    bar.UpdateWindow();
    test_support::PumpPending();
    CExtBarContentExpandButton* pChevron = bar.GetChevron();
    ASSERT_TRUE(pChevron->m_arrHiddenButtons.empty());
    ASSERT_FALSE(pChevron->GetRect().IsRectEmpty());

    using Seen = CChevronFrame::Seen;
    const struct
    {
        bool bExtras;
        bool bOpens;
        std::vector<Seen> seen;
    } cases[] = {
        {true, true, {{12, false}, {13, false}, {14, false}, {14, true}, {13, true}, {12, true}}},
        {false, false, {}},
    };
    for (const auto& c : cases)
    {
        bar.SetChevronExtras(c.bExtras);
        m_pFrame->m_seen.clear();

        // The look: the theme's chevron, enabled only with the extras (the
        // mouse away, so that nothing hovers).
        CRect rcFrame;
        m_pFrame->GetWindowRect(&rcFrame);
        test_support::MouseMoveTo({rcFrame.left + 300, rcFrame.bottom - 40});
        test_support::Settle();
        CRect rcClient;
        bar.GetClientRect(&rcClient);
        const CRect rcChevron = pChevron->GetRect();
        test_support::PixelCapture painted;
        test_support::PixelCapture expected;
        for (int nPass = 0; nPass < 2; ++nPass)
        {
            CClientDC dcBar(&bar);
            CDC dc;
            dc.CreateCompatibleDC(&dcBar);
            CBitmap bmp;
            bmp.CreateCompatibleBitmap(&dcBar, rcClient.Width(), rcClient.Height());
            CBitmap* pOld = dc.SelectObject(&bmp);
            dc.FillSolidRect(&rcClient, RGB(255, 255, 255));
            if (nPass == 0)
                pChevron->PaintButton(dc);
            else
                g_PaintManager.CurrentPaintManager()->PaintToolBarChevron(dc, rcChevron, true, true, c.bExtras, false,
                                                                          false, pChevron, 0, false);
            (nPass == 0 ? painted : expected).CaptureDevice(dc.GetSafeHdc(), rcChevron);
            dc.SelectObject(pOld);
        }
        ASSERT_FALSE(painted.Empty());
        bool bSame = true;
        for (int y = 0; y < painted.Height(); ++y)
            for (int x = 0; x < painted.Width(); ++x)
                bSame = bSame && painted.GetPixel(x, y) == expected.GetPixel(x, y);
        EXPECT_TRUE(bSame) << c.bExtras;

        Click(ChevronCentre(bar));
        CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
        EXPECT_EQ(c.bOpens, pMenu != nullptr) << c.bExtras;
        EXPECT_EQ(c.seen, m_pFrame->m_seen) << c.bExtras;
        if (pMenu != nullptr)
        {
            ASSERT_EQ(1, pMenu->ItemGetCount());
            EXPECT_EQ(CString("&Show or Hide Panels"), pMenu->ItemGetText(0));
            CExtPopupMenuWnd* pBars = pMenu->ItemGetSubMenu(0);
            ASSERT_NE(nullptr, pBars);
            bool bListed = false;
            for (int i = 0; i < pBars->ItemGetCount(); ++i)
                bListed = bListed || pBars->ItemGetText(i) == CString("Ferramentas");
            EXPECT_TRUE(bListed) << "the bars menu lists the bar";
        }
        CloseMenus();
    }
    bar.DestroyWindow();
}

} // namespace chevron_button_test
