// Tool-bar buttons as the client's theme (Office 2007 Luna Blue) paints
// them: flat, hot, pressed, checked and disabled looks, the customize
// selection frame, and the row band of docked tool bars (the theme's query
// and the rows gathered behind a window the bar hosts).
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_xp.h"
#include "toolkit/toolbar/tool_control_bar.h"

#include <cstdlib>

// Named, so that the unity batch keeps these ids apart from the other files'.
namespace tool_bar_pixels_tests {

namespace {

constexpr char kPixelsProfile[] = "tool_bar_pixels_tests";
constexpr UINT ID_OPEN = 621;
constexpr UINT ID_MARK = 622;
constexpr COLORREF kIconRed = RGB(220, 20, 20);

bool IsWarm(COLORREF clr)
{
    return GetRValue(clr) > GetBValue(clr) + 20;
}

class ToolBarPixelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
        // The mouse away from the bar: no button is hot by accident.
        test_support::MouseMoveTo(CPoint(::GetSystemMetrics(SM_CXSCREEN) - 5, ::GetSystemMetrics(SM_CYSCREEN) - 5));
        test_support::Settle();
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Cores", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 560, 360)));
        m_hFrame = m_pFrame->m_hWnd;
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kPixelsProfile, m_hFrame));
        for (UINT nCmdID : {ID_OPEN, ID_MARK})
        {
            CExtCmdItem* pItem = g_CmdManager->AllocCommand(kPixelsProfile, nCmdID);
            ASSERT_NE(nullptr, pItem);
            pItem->m_sToolbarText = nCmdID == ID_OPEN ? "Abrir" : "Marcar";
        }
        CExtBitmap bmp;
        ASSERT_TRUE(bmp.CreateFilled(kIconRed, CSize(16, 16)));
        ASSERT_TRUE(g_CmdManager->SetCommandIconFromBitmap(kPixelsProfile, ID_OPEN, bmp));
        m_bar.m_bFixedMode = true;
        ASSERT_TRUE(m_bar.CreateBar("", m_pFrame, 4521, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        m_bar.SetOwner(m_pFrame);
        m_bar.MoveWindow(0, 0, 400, 30);
        const UINT ids[] = {ID_OPEN, 0, ID_MARK};
        ASSERT_TRUE(m_bar.SetButtonsFromIds(ids, 3));
        // The looks themselves, not the blend between them.
        m_bar.GetButton(0)->EnableAnimation(false);
        test_support::PumpPending();
    }
    void TearDown() override
    {
        if (::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        g_CmdManager->RemoveProfile(kPixelsProfile, true);
        g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP));
        test_support::PumpPending();
    }

    // The bar painted by DoPaint into a memory surface.
    test_support::PixelCapture PaintBar()
    {
        CRect rcClient;
        m_bar.GetClientRect(&rcClient);
        CClientDC dcBar(&m_bar);
        CDC dc;
        CBitmap bmp;
        dc.CreateCompatibleDC(&dcBar);
        bmp.CreateCompatibleBitmap(&dcBar, rcClient.Width(), rcClient.Height());
        CBitmap* pOld = dc.SelectObject(&bmp);
        m_bar.DoPaint(&dc);
        test_support::PixelCapture cap;
        cap.CaptureDevice(dc.GetSafeHdc(), rcClient);
        dc.SelectObject(pOld);
        return cap;
    }

    CFrameWnd* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    CExtToolControlBar m_bar;
};

// Each state of the first button against its flat look: the background
// inside the frame above the icon, and the icon's centre.
TEST_F(ToolBarPixelsTest, LunaBlueButtonStates)
{
    CExtBarButton* pButton = m_bar.GetButton(0);
    const CRect rc = pButton->GetRect();
    ASSERT_FALSE(rc.IsRectEmpty());
    // Inside the frame, above the icon and the text.
    const CPoint ptBack(rc.CenterPoint().x, rc.top + 2);
    // Padding 1 and icon margin 2: the icon starts 3 pixels in.
    const CPoint ptIcon(rc.left + 3 + 8, rc.top + rc.Height() / 2);
    // The bar's own background at the same height, in the separator's gap.
    const CPoint ptBar(m_bar.GetButton(1)->GetRect().left, ptBack.y);

    const test_support::PixelCapture flat = PaintBar();
    flat.SaveForDebug("toolbar_flat");
    const COLORREF clrFlat = flat.GetPixel(ptBack.x, ptBack.y);
    EXPECT_FALSE(IsWarm(clrFlat)) << std::hex << clrFlat << " (the bar shows " << flat.GetPixel(ptBar.x, ptBar.y)
                                  << ")";
    const COLORREF clrIcon = flat.GetPixel(ptIcon.x, ptIcon.y);
    EXPECT_EQ(kIconRed, clrIcon);

    struct State
    {
        const char* what;
        DWORD dwStyle;
        bool bHover;
    };
    const State states[] = {
        {"hot", 0, true},
        {"pressed", CExtBarButton::STYLE_MENU_TRACKED, true},
        {"checked", CExtBarButton::STYLE_CHECK_BOX | CExtBarButton::STYLE_CHECKED, false},
    };
    COLORREF clrSeen[3] = {};
    for (size_t i = 0; i < 3; ++i)
    {
        const State& s = states[i];
        SCOPED_TRACE(s.what);
        pButton->SetStyle(s.dwStyle);
        pButton->SetHover(s.bHover);
        const test_support::PixelCapture cap = PaintBar();
        cap.SaveForDebug(s.what);
        clrSeen[i] = cap.GetPixel(ptBack.x, ptBack.y);
        EXPECT_NE(clrFlat, clrSeen[i]);
        EXPECT_TRUE(IsWarm(clrSeen[i])) << std::hex << clrSeen[i];
        EXPECT_EQ(kIconRed, cap.GetPixel(ptIcon.x, ptIcon.y)) << "the icon is drawn as it is";
    }
    EXPECT_NE(clrSeen[0], clrSeen[1]) << "pressed is not hot";

    // Disabled: flat even under the mouse, the icon no longer in its colour.
    pButton->SetStyle(CExtBarButton::STYLE_DISABLED);
    pButton->SetHover(true);
    const test_support::PixelCapture disabled = PaintBar();
    disabled.SaveForDebug("toolbar_disabled");
    EXPECT_EQ(clrFlat, disabled.GetPixel(ptBack.x, ptBack.y));
    EXPECT_NE(kIconRed, disabled.GetPixel(ptIcon.x, ptIcon.y));
    pButton->SetHover(false);
    pButton->SetStyle(0);
}

// The customize selection: two nested one-pixel frames in the button-text
// colour, nothing inside them, nothing for a rectangle outside the DC's
// clipping.
TEST_F(ToolBarPixelsTest, CustomizeSelectionFrame)
{
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    const COLORREF clrFrame = pPM->GetColor(COLOR_BTNTEXT);
    constexpr COLORREF kWhite = RGB(255, 255, 255);
    CClientDC dcBar(&m_bar);
    CDC dc;
    CBitmap bmp;
    dc.CreateCompatibleDC(&dcBar);
    bmp.CreateCompatibleBitmap(&dcBar, 40, 30);
    CBitmap* pOld = dc.SelectObject(&bmp);
    dc.FillSolidRect(0, 0, 40, 30, kWhite);
    const CRect rc(5, 5, 35, 25);
    pPM->PaintCustomizeSelection(dc, rc);
    test_support::PixelCapture cap;
    cap.CaptureDevice(dc.GetSafeHdc(), CRect(0, 0, 40, 30));
    const int nRingPixels = 2 * (30 + 20) - 4;
    EXPECT_EQ(nRingPixels,
              cap.CountColor(clrFrame, CRect(5, 5, 35, 25)) - cap.CountColor(clrFrame, CRect(6, 6, 34, 24)));
    EXPECT_EQ(nRingPixels - 8,
              cap.CountColor(clrFrame, CRect(6, 6, 34, 24)) - cap.CountColor(clrFrame, CRect(7, 7, 33, 23)));
    EXPECT_TRUE(cap.IsUniform(CRect(7, 7, 33, 23), kWhite)) << "the inside is left alone";
    EXPECT_TRUE(cap.IsUniform(CRect(0, 0, 40, 5), kWhite));

    dc.FillSolidRect(0, 0, 40, 30, kWhite);
    dc.IntersectClipRect(0, 0, 4, 4);
    pPM->PaintCustomizeSelection(dc, rc);
    dc.SelectClipRgn(nullptr);
    cap.CaptureDevice(dc.GetSafeHdc(), CRect(0, 0, 40, 30));
    EXPECT_TRUE(cap.IsUniform(CRect(0, 0, 40, 30), kWhite)) << "not visible: nothing drawn";
    dc.SelectObject(pOld);
}

// Luna Blue paints a band per row for docked tool bars only; a window the
// docked bar hosts finds the bar's rows in screen coordinates.
TEST_F(ToolBarPixelsTest, RowBandsOfDockedBars)
{
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    EXPECT_FALSE(pPM->QueryToolBarRowBackground(&m_bar)) << "a bar outside the docking";

    auto* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "Docas", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(80, 80, 680, 480)));
    const HWND hFrame = pFrame->m_hWnd;
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("tool_bar_pixels_docked", hFrame));
    CExtToolControlBar bar;
    ASSERT_TRUE(bar.CreateBar("Ferramentas", pFrame, 4522, WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER));
    const UINT ids[] = {ID_OPEN, 0, ID_MARK};
    ASSERT_TRUE(bar.SetButtonsFromIds(ids, 3));
    bar.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true));
    ASSERT_TRUE(bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, pFrame, true));
    pFrame->RecalcLayout();
    test_support::PumpPending();
    bar.RecalcButtonsLayout();
    EXPECT_TRUE(pPM->QueryToolBarRowBackground(&bar));

    HWND hHosted = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 30, 2, 20, 10, bar.GetSafeHwnd(), nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(nullptr, hHosted);
    ToolBarRowBackground rows;
    ASSERT_TRUE(rows.Collect(hHosted));
    EXPECT_EQ(&bar, rows.m_pBar);
    ASSERT_EQ(1u, rows.m_arrRects.size());
    CRect rcClient;
    bar.GetClientRect(&rcClient);
    bar.ClientToScreen(&rcClient);
    EXPECT_EQ(rcClient.left, rows.m_arrRects[0].left);
    EXPECT_EQ(rcClient.right, rows.m_arrRects[0].right);
    rows.RectsToClient();
    EXPECT_EQ(-30, rows.m_arrRects[0].left) << "in the hosted window's coordinates";
    EXPECT_FALSE(rows.Collect(bar.GetSafeHwnd())) << "the bar itself paints its rows";
    EXPECT_FALSE(rows.Collect(hFrame));
    ::DestroyWindow(hFrame);
    g_CmdManager->RemoveProfile("tool_bar_pixels_docked", true);
    test_support::PumpPending();
}

} // namespace
} // namespace tool_bar_pixels_tests
