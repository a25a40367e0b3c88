// The ribbon bar under a skinned frame (Luna-Blue): the caption band at the
// top of the bar, its hit codes, a press in it that moves the frame (real
// input), its pixels (file button, quick access, the title in two colours),
// the quick-access buttons keyed onto glass with an injected composition
// state, and the screenshots of the bar expanded, minimized with its page
// popup, and with its key tips.
#include <gtest/gtest.h>

#include "framework/framework.h"
#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "tests/toolkit/ribbon/ribbon_bar_test_support.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/ribbon/ribbon_popup_menu.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>

namespace ribbon_bar_caption_test {

using ribbon_bar_test::BarTree;
using ribbon_bar_test::CompositionOn;
using test_support::InputScript;
using test_support::MessageRecorder;
using test_support::PixelCapture;

class CSkinnedFrame : public CExtNCW<CFrameWnd>
{
public:
    int m_nExitSizeMove = 0;
    // The frame counts every point as its client area.
    bool m_bClientEverywhere = false;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NCHITTEST && m_bClientEverywhere)
            return HTCLIENT;
        if (message == WM_EXITSIZEMOVE)
            ++m_nExitSizeMove;
        return CExtNCW<CFrameWnd>::WindowProc(message, wParam, lParam);
    }
    // The test owns the object.
    void PostNcDestroy() override { CExtNcFrameImpl::DetachFromHost(); }
};

// A bar that paints the skin under its band again when the frame paints,
// as it would without the frame's paint to build on: the reference of what
// the frame's paint gives the band.
class CReferenceBandBar : public CExtRibbonBar
{
public:
    bool m_bRepaintSkinUnderBand = false;

protected:
    bool IsFramePaintUnderBand() const override
    {
        return !m_bRepaintSkinUnderBand && CExtRibbonBar::IsFramePaintUnderBand();
    }
};

bool ColoursDiffer(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) > nTolerance || std::abs(GetGValue(a) - GetGValue(b)) > nTolerance ||
           std::abs(GetBValue(a) - GetBValue(b)) > nTolerance;
}

std::string ScreenshotPath(const char* pszName)
{
    return std::string(LEILAO_RIBBON_SCREENSHOT_DIR) + "/" + pszName + ".png";
}

class RibbonBarCaptionTest : public ::testing::Test
{
protected:
    static constexpr const char* kProfile = "RibbonBarCaptionTest";

    void SetUp() override
    {
        m_pPrevious = g_PaintManager.GetPM()->GetRuntimeClass();
        m_dwmSaved = g_PaintManager.m_DWM.m_entryPoints;
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
        // Key tips for the top level.
        CExtCustomizeCmdKeyTip tip;
        const char* const kTips[] = {"H", "V", "A"};
        for (int i = 0; i < BarTree::kTabs; ++i)
        {
            tip.AssignText(kTips[i]);
            m_tree.Tabs()->ElementAt(i)->SetKeyTip(&tip);
        }
        ASSERT_TRUE(
            m_frame.Create(nullptr, "Documento - Leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 50, 760, 450)));
        ASSERT_TRUE(g_CmdManager->SetupCommandProfile(kProfile, m_frame.m_hWnd));
        ASSERT_TRUE(m_bar.CreateBar("Ribbon", &m_frame, AFX_IDW_TOOLBAR, WS_CHILD | WS_VISIBLE | CBRS_TOP));
        ASSERT_TRUE(m_bar.InstallNodeTree(m_tree.Root()));
        Relayout();
    }
    void TearDown() override
    {
        m_bar.HideKeyTips();
        if (m_bar.GetSafeHwnd() != nullptr)
            m_bar.DestroyWindow();
        m_bar.InstallNodeTree(nullptr);
        if (m_frame.GetSafeHwnd() != nullptr)
        {
            g_CmdManager->UnbindWindowFromProfile(m_frame.m_hWnd, true);
            m_frame.DestroyWindow();
        }
        g_PaintManager.m_DWM.m_entryPoints = m_dwmSaved;
        g_PaintManager.InstallTheme(m_pPrevious);
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
        test_support::PumpPending();
    }
    void Relayout()
    {
        ribbon_bar_test::LayOutAtTheTop(m_frame, m_bar);
        test_support::PumpPending();
    }
    CPoint BarToScreen(CPoint pt)
    {
        m_bar.ClientToScreen(&pt);
        return pt;
    }
    // What the screen shows over the frame's window (and below it).
    PixelCapture CaptureScreen(const CRect& rcScreen)
    {
        PixelCapture capture;
        HDC hScreen = ::GetDC(nullptr);
        EXPECT_TRUE(capture.CaptureDC(hScreen, rcScreen));
        ::ReleaseDC(nullptr, hScreen);
        return capture;
    }
    // The look the frame skin paints its caption in.
    void SetCaptionLook(bool bActive)
    {
        CExtNcFrameImpl* pSkin = m_bar.GetNcFrameImpl();
        if (bActive)
            pSkin->m_nState |= CExtNcFrameImpl::STATE_CAPTION_ACTIVE;
        else
            pSkin->m_nState &= static_cast<BYTE>(~CExtNcFrameImpl::STATE_CAPTION_ACTIVE);
    }
    CRect FrameRect()
    {
        CRect rc;
        m_frame.GetWindowRect(&rc);
        return rc;
    }
    // How many screen pixels of the bar's band differ from the frame's whole
    // paint (a capture of the frame's window).
    int BandPixelsDifferingFrom(const PixelCapture& frameReference, const CRect& rcBand)
    {
        const CPoint ptBar = BarToScreen(CPoint(0, 0));
        const PixelCapture screen = CaptureScreen(rcBand + ptBar);
        const CPoint ptInWindow = ptBar - FrameRect().TopLeft();
        int nDiffer = 0;
        for (int y = 0; y < screen.Height(); ++y)
            for (int x = 0; x < screen.Width(); ++x)
                nDiffer += screen.GetPixel(x, y) != frameReference.GetPixel(x + ptInWindow.x, y + ptInWindow.y) ? 1 : 0;
        return nDiffer;
    }

    CRuntimeClass* m_pPrevious = nullptr;
    CExtDWM::EntryPoints m_dwmSaved{};
    // The frame's non-client area painted by the frame's skin into a
    // surface of the window's size (the client area below the band is left
    // out, as on the screen).
    PixelCapture PaintFrameNonClient()
    {
        CRect rcWnd = FrameRect();
        rcWnd.OffsetRect(-rcWnd.TopLeft());
        PixelCapture capture;
        HDC hScreen = ::GetDC(nullptr);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rcWnd.Width(), rcWnd.Height());
        ::ReleaseDC(nullptr, hScreen);
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        CDC dc;
        dc.Attach(hMem);
        dc.FillSolidRect(&rcWnd, RGB(0x12, 0x34, 0x56));
        const int nSaved = dc.SaveDC();
        m_bar.GetNcFrameImpl()->PaintNcArea(&dc, false);
        dc.RestoreDC(nSaved);
        EXPECT_TRUE(capture.CaptureDevice(hMem, rcWnd));
        dc.Detach();
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
        return capture;
    }

    CSkinnedFrame m_frame;
    CReferenceBandBar m_bar;
    BarTree m_tree;
};

TEST_F(RibbonBarCaptionTest, TheBarSharesTheSkinnedCaption)
{
    ASSERT_TRUE(m_bar.IsCaptionIntegrated());
    EXPECT_FALSE(m_bar.IsCompositedCaption());
    const int nCaption = m_bar.GetCaptionHeight();
    EXPECT_EQ(g_PaintManager.GetPM()->NcFrameGetCaptionHeight(true, &m_frame), nCaption);
    // The bar stands where the frame's caption was: the frame's client area
    // begins below its top border only.
    CPoint ptBar(0, 0);
    m_bar.ClientToScreen(&ptBar);
    RECT rcBorders = {}, rcDistances = {};
    g_PaintManager.GetPM()->NcFrameGetBorders(rcBorders, rcDistances, &m_frame);
    EXPECT_EQ(FrameRect().top + rcDistances.top - nCaption, ptBar.y);
    // The quick-access buttons stand in the band, right of the file button,
    // and the caption text starts right of them.
    const CRect rcQatb = m_bar.GetCaptionQatbRect();
    ASSERT_FALSE(rcQatb.IsRectEmpty());
    EXPECT_GE(rcQatb.left, m_bar.GetFileButton()->GetRect().right);
    for (int i = 0; i < m_bar.GetQatbButtonCount(true); ++i)
    {
        const CRect rc = m_bar.GetQatbButton(i, true)->GetRect();
        EXPECT_GE(rc.top, 0) << i;
        EXPECT_LE(rc.bottom, nCaption + 3) << i;
    }
    EXPECT_GE(m_bar.GetCaptionTextRect().left, BarToScreen(rcQatb.BottomRight()).x - FrameRect().left);
}

TEST_F(RibbonBarCaptionTest, TheFrameTakesItsCaptionBackWhenTheBarGoes)
{
    RECT rcBorders = {}, rcDistances = {};
    g_PaintManager.GetPM()->NcFrameGetBorders(rcBorders, rcDistances, &m_frame);
    const auto clientTop = [this] {
        CPoint pt(0, 0);
        m_frame.ClientToScreen(&pt);
        return pt.y - FrameRect().top;
    };
    EXPECT_EQ(rcDistances.top - m_bar.GetCaptionHeight(), clientTop());
    m_bar.DestroyWindow();
    EXPECT_EQ(nullptr, m_frame.m_pBridge);
    EXPECT_EQ(rcDistances.top, clientTop());
}

TEST_F(RibbonBarCaptionTest, HitCodesOverTheCaptionBand)
{
    const int nCaption = m_bar.GetCaptionHeight();
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    const CRect rcFile = m_bar.GetFileButton()->GetRect();
    struct Case
    {
        const char* name;
        CPoint ptBar;
        LRESULT nBar;   // the bar's answer
        LRESULT nFrame; // the frame's, which the bar keeps
    };
    const Case cases[] = {
        {"the middle of the band", CPoint(rcClient.Width() / 2, nCaption / 2), HTCLIENT, HTCAPTION},
        {"the file button", rcFile.CenterPoint(), HTCLIENT, HTCLIENT},
        {"below the band", CPoint(rcClient.Width() / 2, nCaption + 10), HTCLIENT, HTCLIENT},
    };
    for (const Case& c : cases)
    {
        const CPoint pt = BarToScreen(c.ptBar);
        EXPECT_EQ(c.nBar, m_bar.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y))) << c.name;
        EXPECT_EQ(c.nFrame, m_bar.GetLastCaptionHitTest()) << c.name;
    }
    // The frame's caption element is the band right of the file button.
    RECT rc = {};
    ASSERT_TRUE(m_bar.NcFrameImplBridge_GetNcHtRect(rc, HTCAPTION, true, true, true, nullptr, nullptr));
    EXPECT_EQ(BarToScreen(CPoint(rcFile.right, 0)).x, std::min<LONG>(rc.left, BarToScreen(rcFile.BottomRight()).x));
    EXPECT_EQ(BarToScreen(CPoint(0, nCaption)).y, rc.bottom);
}

// The title in the shared caption offers no ribbon menu, even where the
// frame calls the point its client area; the ribbon below it does.
TEST_F(RibbonBarCaptionTest, TheTitleOffersNoBackgroundMenu)
{
    ASSERT_TRUE(m_bar.IsCaptionIntegrated());
    ASSERT_TRUE(m_bar.IsQatbAboveRibbon());
    m_frame.m_bClientEverywhere = true;
    const CRect rcFrame = FrameRect();
    CPoint ptTitle = m_bar.GetCaptionTextRect().CenterPoint() + rcFrame.TopLeft();
    ASSERT_FALSE(m_bar.GetCaptionTextRect().IsRectEmpty());
    m_bar.ScreenToClient(&ptTitle);
    EXPECT_FALSE(m_bar.TrackRibbonContextMenu(0, ptTitle));
    EXPECT_EQ(nullptr, CExtPopupMenuWnd::GetTrackingMenu());
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    EXPECT_TRUE(m_bar.TrackRibbonContextMenu(0, CPoint(rcClient.right - 5, rcClient.bottom - 5)));
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
    m_frame.m_bClientEverywhere = false;
}

TEST_F(RibbonBarCaptionTest, APressInTheBandMovesTheFrame)
{
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    const CRect rcBefore = FrameRect();
    const CPoint ptGrab = BarToScreen(CPoint(rcClient.Width() / 2 + 40, m_bar.GetCaptionHeight() / 2));
    InputScript input;
    input.MouseStep(ptGrab)
        .MouseStep(ptGrab, MOUSEEVENTF_LEFTDOWN)
        .MouseStep(ptGrab + CPoint(20, 10))
        .MouseStep(ptGrab + CPoint(45, 25))
        .MouseStep(ptGrab + CPoint(45, 25), MOUSEEVENTF_LEFTUP);
    ASSERT_TRUE(input.Play());
    test_support::PumpUntil([&] { return m_frame.m_nExitSizeMove > 0; }, 5000);
    test_support::PumpPending();
    const CRect rcAfter = FrameRect();
    EXPECT_NEAR(rcBefore.left + 45, rcAfter.left, 1);
    EXPECT_NEAR(rcBefore.top + 25, rcAfter.top, 1);
    EXPECT_EQ(rcBefore.Size(), rcAfter.Size());
}

TEST_F(RibbonBarCaptionTest, TheBandShowsTheFileButtonQuickAccessAndTheTitleInTwoColours)
{
    auto* pTheme = static_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManager.GetPM());
    m_frame.SetForegroundWindow();
    m_frame.SetActiveWindow();
    Relayout();
    const CRect rcFrame = FrameRect();
    PixelCapture capture = CaptureScreen(rcFrame);
    EXPECT_TRUE(capture.SavePng(ScreenshotPath("ribbon_expanded")));
    const CPoint ptBar = BarToScreen(CPoint(0, 0)) - rcFrame.TopLeft();
    const int nCaption = m_bar.GetCaptionHeight();
    // The band's own colour, between the quick-access buttons and the title.
    const CRect rcQatb = m_bar.GetCaptionQatbRect();
    const COLORREF clrBand = capture.GetPixel(ptBar.x + rcQatb.right + 2, ptBar.y + nCaption / 2);
    // The round file button and a quick-access button stand out of it.
    const CPoint ptFile = m_bar.GetFileButton()->GetRect().CenterPoint() + ptBar;
    EXPECT_TRUE(ColoursDiffer(clrBand, capture.GetPixel(ptFile.x, ptFile.y), 16));
    const CRect rcFirstQatb = m_bar.GetQatbButton(0)->GetRect() + ptBar;
    EXPECT_FALSE(capture.IsUniform(rcFirstQatb, clrBand));
    // The title: its first part and its second part in their colours.
    CRect rcText = m_bar.GetCaptionTextRect();
    rcText.IntersectRect(&rcText, CRect(0, 0, capture.Width(), capture.Height()));
    ASSERT_FALSE(rcText.IsRectEmpty());
    EXPECT_GT(capture.CountColorNear(pTheme->m_arrClrRibbonCaptionText[0], 24, rcText), 0);
    EXPECT_GT(capture.CountColorNear(pTheme->m_arrClrRibbonCaptionText[1], 24, rcText), 0);
}

// The frame's paint lays the band over its own skin instead of painting the
// skin under the band again: every pixel is the one of the band painted
// whole, active and inactive, with a title in two parts or in one.
TEST_F(RibbonBarCaptionTest, TheFramePaintGivesTheBandThePixelsOfItsWholePaint)
{
    ASSERT_TRUE(m_bar.IsCaptionIntegrated());
    const struct
    {
        bool bActive;
        const char* pszTitle;
    } kCases[] = {{true, "Documento - Leilão"}, {false, "Documento - Leilão"}, {true, "Leilão"}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::string(c.pszTitle) + (c.bActive ? " active" : " inactive"));
        m_frame.SetWindowText(c.pszTitle);
        test_support::PumpPending();
        SetCaptionLook(c.bActive);
        m_bar.m_bRepaintSkinUnderBand = true;
        const PixelCapture reference = PaintFrameNonClient();
        m_bar.m_bRepaintSkinUnderBand = false;
        const PixelCapture painted = PaintFrameNonClient();
        ASSERT_EQ(reference.Width(), painted.Width());
        ASSERT_EQ(reference.Height(), painted.Height());
        int nDiffer = 0;
        for (int y = 0; y < painted.Height(); ++y)
            for (int x = 0; x < painted.Width(); ++x)
                nDiffer += painted.GetPixel(x, y) != reference.GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, nDiffer);
        // The band holds the title, not only the skin.
        const CPoint ptBar = BarToScreen(CPoint(0, 0)) - FrameRect().TopLeft();
        CRect rcBand = m_bar.GetCaptionBandRect() + ptBar;
        EXPECT_FALSE(painted.IsUniform(rcBand, painted.GetPixel(rcBand.right - 1, rcBand.top)));
        CRect rcText = m_bar.GetCaptionTextRect();
        rcText.IntersectRect(&rcText, CRect(0, 0, painted.Width(), painted.Height()));
        ASSERT_FALSE(rcText.IsRectEmpty());
        EXPECT_FALSE(painted.IsUniform(rcText, painted.GetPixel(rcText.left, rcText.top)));
    }
}

// The frame's non-client paint puts the whole band on the screen over the
// bar (spoilt beforehand), pixel for pixel as the band painted whole, and the
// bar is not made to paint in between.
TEST_F(RibbonBarCaptionTest, TheFramePaintPutsTheBandOnTheScreenWithoutRepaintingTheBar)
{
    ASSERT_TRUE(m_bar.IsCaptionIntegrated());
    for (const bool bActive : {true, false})
    {
        SCOPED_TRACE(bActive ? "active" : "inactive");
        SetCaptionLook(bActive);
        m_bar.m_bRepaintSkinUnderBand = true;
        const PixelCapture reference = PaintFrameNonClient();
        m_bar.m_bRepaintSkinUnderBand = false;
        const CRect rcBand = m_bar.GetCaptionBandRect();
        ASSERT_FALSE(rcBand.IsRectEmpty());
        {
            CClientDC dc(&m_bar);
            dc.FillSolidRect(&rcBand, RGB(0xFF, 0x00, 0xFF));
        }
        MessageRecorder recorder;
        ASSERT_TRUE(recorder.Subclass(m_bar.m_hWnd));
        recorder.SetFilter(MessageRecorder::OnlyMessages({WM_PAINT, WM_ERASEBKGND, WM_NCPAINT}));
        m_frame.SendMessage(WM_NCPAINT, 1, 0);
        test_support::PumpPending();
        EXPECT_TRUE(recorder.MessageIds().empty()) << recorder.Dump();
        recorder.Unsubclass(m_bar.m_hWnd);
        EXPECT_EQ(0, BandPixelsDifferingFrom(reference, rcBand));
    }
}

// The bar paints its band on its own (the frame's skin painted into a
// surface that ends at the band's bottom): each time on a fresh theme,
// nothing of the skin stretched yet, the screen shows the band as the
// frame's whole paint gives it, at frame sizes that cut the skin's pieces
// at different rows and columns, in both looks.
TEST_F(RibbonBarCaptionTest, TheBarsOwnBandPaintShowsWhatTheFramesWholePaintGives)
{
    ASSERT_TRUE(m_bar.IsCaptionIntegrated());
    const struct
    {
        int cx, cy;
        bool bActive;
    } kCases[] = {{700, 400, true}, {700, 400, false}, {523, 611, true}, {931, 287, false}};
    for (const auto& c : kCases)
    {
        SCOPED_TRACE(std::to_string(c.cx) + "x" + std::to_string(c.cy) + (c.bActive ? " active" : " inactive"));
        m_frame.SetWindowPos(nullptr, 0, 0, c.cx, c.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Relayout();
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
        SetCaptionLook(c.bActive);
        const PixelCapture reference = PaintFrameNonClient();

        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
        SetCaptionLook(c.bActive);
        const CRect rcBand = m_bar.GetCaptionBandRect();
        ASSERT_FALSE(rcBand.IsRectEmpty());
        m_bar.RedrawWindow(&rcBand, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        // The paint reaches the screen when the window's surface is flushed,
        // which an idle message queue does: read the screen only after it.
        test_support::PumpPending();
        EXPECT_EQ(0, BandPixelsDifferingFrom(reference, rcBand));
    }
}

// A modal window's owner is disabled and deactivated: the frame has the bar
// repaint its band from the queue, once, not in the activation itself, and
// the screen then shows the bar as a fresh paint of the whole bar shows it,
// in the inactive look; enabled and active again, in the active look.
TEST_F(RibbonBarCaptionTest, AModalOwnersBarRepaintsItsBandFromTheQueue)
{
    ASSERT_TRUE(m_bar.IsCaptionIntegrated());
    m_frame.SetForegroundWindow();
    m_frame.SetActiveWindow();
    test_support::PumpPending();
    ASSERT_TRUE(m_bar.GetNcFrameImpl()->IsCaptionActive());
    CRect rcBar;
    m_bar.GetWindowRect(&rcBar);
    const auto expectScreenShowsAFreshPaint = [&]() {
        const PixelCapture screen = CaptureScreen(rcBar);
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        test_support::PumpPending();
        const PixelCapture fresh = CaptureScreen(rcBar);
        int nDiffer = 0;
        for (int y = 0; y < fresh.Height(); ++y)
            for (int x = 0; x < fresh.Width(); ++x)
                nDiffer += screen.GetPixel(x, y) != fresh.GetPixel(x, y) ? 1 : 0;
        EXPECT_EQ(0, nDiffer);
    };
    const PixelCapture active = CaptureScreen(rcBar);
    MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_bar.m_hWnd));
    recorder.SetFilter(MessageRecorder::OnlyMessages({WM_PAINT}));
    // The dialog opens away from the frame, so that nothing of it is covered.
    m_frame.EnableWindow(FALSE);
    const HWND hDialog = ::CreateWindowExA(0, "Static", "Identificação", WS_POPUP | WS_CAPTION, rcBar.right + 40,
                                           rcBar.bottom + 200, 200, 100, m_frame.m_hWnd, nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, hDialog);
    ::ShowWindow(hDialog, SW_SHOW);
    EXPECT_EQ(hDialog, ::GetActiveWindow());
    EXPECT_FALSE(m_bar.GetNcFrameImpl()->IsCaptionActive());
    EXPECT_EQ(0, recorder.Count(WM_PAINT));
    test_support::PumpPending();
    EXPECT_EQ(1, recorder.Count(WM_PAINT));
    recorder.Unsubclass(m_bar.m_hWnd);
    {
        SCOPED_TRACE("inactive");
        const PixelCapture inactive = CaptureScreen(rcBar);
        EXPECT_FALSE(inactive.GetPixel(rcBar.Width() / 2, 2) == active.GetPixel(rcBar.Width() / 2, 2) &&
                     inactive.GetPixel(rcBar.Width() - 60, 8) == active.GetPixel(rcBar.Width() - 60, 8))
            << "the band shows the inactive look";
        expectScreenShowsAFreshPaint();
    }
    m_frame.EnableWindow(TRUE);
    ::DestroyWindow(hDialog);
    test_support::PumpPending();
    ASSERT_TRUE(m_bar.GetNcFrameImpl()->IsCaptionActive());
    SCOPED_TRACE("active again");
    expectScreenShowsAFreshPaint();
}

TEST_F(RibbonBarCaptionTest, MinimizedWithItsPagePopupAndKeyTips)
{
    m_bar.SetMinimizedPopupMode(true);
    m_bar.SetExpandedAndRelayout(false);
    Relayout();
    m_bar.GetTabButton(1)->ExecuteCommand();
    ASSERT_NE(nullptr, m_bar.GetMinimizedPopup());
    test_support::PumpPending();
    CRect rcShot = FrameRect();
    CRect rcPopup;
    m_bar.GetMinimizedPopup()->GetWindowRect(&rcPopup);
    rcShot.UnionRect(&rcShot, &rcPopup);
    PixelCapture popup = CaptureScreen(rcShot);
    EXPECT_TRUE(popup.SavePng(ScreenshotPath("ribbon_minimized_popup")));
    // The popup shows the groups below the tab row, not the frame's client.
    const CPoint ptPopup = rcPopup.CenterPoint() - rcShot.TopLeft();
    EXPECT_FALSE(popup.IsUniform(CRect(ptPopup.x - 40, ptPopup.y - 20, ptPopup.x + 40, ptPopup.y + 20),
                                 popup.GetPixel(ptPopup.x, ptPopup.y)));

    m_bar.CloseOwnPopups();
    m_bar.SetExpandedAndRelayout(true);
    Relayout();
    m_frame.SetForegroundWindow();
    m_frame.SetActiveWindow();
    test_support::PumpPending();
    m_bar.ShowKeyTips(true, false);
    test_support::PumpPending();
    EXPECT_TRUE(m_bar.IsKeyTipMode());
    ASSERT_NE(nullptr, m_bar.GetTabButton(0)->GetKeyTipWnd());
    EXPECT_TRUE(m_bar.GetTabButton(0)->GetKeyTipWnd()->IsWindowVisible());
    PixelCapture tips = CaptureScreen(FrameRect());
    EXPECT_TRUE(tips.SavePng(ScreenshotPath("ribbon_key_tips")));
    m_bar.HideKeyTips();
    EXPECT_EQ(nullptr, m_bar.GetTabButton(0)->GetKeyTipWnd());
}

TEST_F(RibbonBarCaptionTest, OnGlassTheQuickAccessButtonsAreKeyedOutOfGrey)
{
    // Composition scripted on: the caption becomes composited.
    g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = CompositionOn;
    ASSERT_TRUE(m_bar.IsCompositedCaption());
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    // Paint the band onto black: where no button painted, the grey key is
    // gone and black shows through.
    CClientDC dcBar(&m_bar);
    CDC dc;
    ASSERT_TRUE(dc.CreateCompatibleDC(&dcBar));
    CBitmap bitmap;
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dcBar, rcClient.Width(), rcClient.Height()));
    CBitmap* pOld = dc.SelectObject(&bitmap);
    dc.FillSolidRect(&rcClient, RGB(0, 0, 0));
    m_bar.PaintClientBackground(dc);
    PixelCapture capture;
    ASSERT_TRUE(capture.CaptureDC(dc.GetSafeHdc(), rcClient));
    dc.SelectObject(pOld);
    CRect rcButtons(0, 0, 0, 0);
    for (int i = 0; i < m_bar.GetQatbButtonCount(true); ++i)
    {
        const CRect rc = m_bar.GetQatbButton(i, true)->GetRect();
        rcButtons.UnionRect(&rcButtons, &rc);
    }
    ASSERT_FALSE(rcButtons.IsRectEmpty());
    EXPECT_EQ(0, capture.CountColorNear(RGB(0xA4, 0xA4, 0xA4), 0x0A, rcButtons));
}

// Below the ribbon the quick-access buttons leave the caption for the strip
// at the bar's bottom; the file button keeps its corner of the caption.
TEST_F(RibbonBarCaptionTest, QuickAccessBelowLeavesTheFileButtonInTheCaption)
{
    const CRect rcFileAbove = m_bar.GetFileButton()->GetRect();
    m_bar.OnQatbBelow();
    Relayout();
    EXPECT_EQ(rcFileAbove, m_bar.GetFileButton()->GetRect());
    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    const int nStripTop = rcClient.bottom - m_bar.GetBottomQatbHeight();
    ASSERT_LT(nStripTop, rcClient.bottom);
    for (int i = 0; i < m_bar.GetQatbButtonCount(); ++i)
    {
        const CRect rc = m_bar.GetQatbButton(i)->GetRect();
        EXPECT_GE(rc.top, nStripTop) << i;
        EXPECT_LE(rc.bottom, rcClient.bottom) << i;
    }
    m_frame.SetForegroundWindow();
    Relayout();
    PixelCapture capture = CaptureScreen(FrameRect());
    EXPECT_TRUE(capture.SavePng(ScreenshotPath("ribbon_quick_access_below")));
    m_bar.OnQatbAbove();
}

// Opened from the shared caption, the file menu overlaps the lower part of
// the round button by the theme's measure.
TEST_F(RibbonBarCaptionTest, TheFileMenuOverlapsTheButtonInTheCaption)
{
    // A theme with an overlap, installed while the bar lives: the bar
    // takes the change when the holder's notice arrives.
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue)));
    test_support::PumpPending();
    // The file menu holds one command.
    m_bar.InstallNodeTree(nullptr);
    CExtCustomizeCmdTreeNode* pFile = m_tree.Root()->ElementAt(0);
    pFile->InsertNode(nullptr, new CExtRibbonNode(5990, 5990, pFile, 0, "Novo"));
    ASSERT_TRUE(m_bar.InstallNodeTree(m_tree.Root()));
    Relayout();
    m_frame.SetForegroundWindow();
    test_support::PumpPending();
    const int nOverlap = g_PaintManager.GetPM()->GetRibbonFileMenuOverlap();
    ASSERT_GT(nOverlap, 0);
    CRect rcFile = m_bar.GetFileButton()->GetRect();
    m_bar.GetFileButton()->OnTrackPopup(rcFile.CenterPoint(), false, true);
    m_bar.ClientToScreen(&rcFile);
    CExtPopupMenuWnd* pMenu = nullptr;
    test_support::PumpUntil(
        [&] {
            pMenu = CExtPopupMenuWnd::GetTrackingMenu();
            return pMenu != nullptr && pMenu->IsWindowVisible();
        },
        5000);
    ASSERT_NE(nullptr, pMenu);
    CRect rcMenu;
    pMenu->GetWindowRect(&rcMenu);
    EXPECT_EQ(rcFile.bottom - nOverlap, rcMenu.top);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

// The bar's own paint with composition off and on: on glass the caption
// band is black (the composition shows it through) while the ribbon below
// keeps its colours; without composition the band shows the skin's caption.
TEST_F(RibbonBarCaptionTest, OnGlassTheBarPaintsItsCaptionBandBlack)
{
    const CExtDWM::EntryPoints off = g_PaintManager.m_DWM.m_entryPoints;
    CExtDWM::EntryPoints on = off;
    on.pfnDwmIsCompositionEnabled = CompositionOn;
    for (bool bGlass : {false, true})
    {
        SCOPED_TRACE(bGlass ? "composition on" : "composition off");
        g_PaintManager.m_DWM.m_entryPoints = bGlass ? on : off;
        ASSERT_EQ(bGlass, m_bar.IsCompositedCaption());
        m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        EXPECT_EQ(bGlass, m_bar.IsPaintingOnBlack());
        PixelCapture capture;
        ASSERT_TRUE(capture.CaptureWindow(m_bar.m_hWnd, true));
        CRect rcClient;
        m_bar.GetClientRect(&rcClient);
        const int nCaption = m_bar.GetCaptionHeight();
        // The band right of the quick-access buttons (the title is a small
        // part of it), and the group area below the tab row.
        const CRect rcBand(m_bar.GetCaptionQatbRect().right + 2, 0, rcClient.right, nCaption);
        const CRect rcGroups(0, nCaption + m_bar.GetTabRowHeight() + 4, rcClient.right, rcClient.bottom - 4);
        const int nBandBlack = capture.CountColor(RGB(0, 0, 0), rcBand);
        if (bGlass)
            EXPECT_GT(nBandBlack, rcBand.Width() * rcBand.Height() / 2);
        else
            EXPECT_LT(nBandBlack, rcBand.Width() * rcBand.Height() / 10);
        EXPECT_LT(capture.CountColor(RGB(0, 0, 0), rcGroups), rcGroups.Width() * rcGroups.Height() / 10);
    }
    g_PaintManager.m_DWM.m_entryPoints = off;
    m_bar.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

// The frame's system menu drops below the caption's top-left square when
// it opens there (Alt+Space), not animated and not fading; a right click
// elsewhere in the band opens it at the point as usual.
TEST_F(RibbonBarCaptionTest, TheSystemMenuAtTheCaptionCornerDropsBelowIt)
{
    m_frame.SetForegroundWindow();
    m_frame.SetActiveWindow();
    ::SetFocus(m_frame.m_hWnd);
    test_support::PumpPending();
    const auto openMenu = [] {
        CExtPopupMenuWnd* pMenu = nullptr;
        test_support::PumpUntil(
            [&] {
                pMenu = CExtPopupMenuWnd::GetTrackingMenu();
                return pMenu != nullptr && pMenu->IsWindowVisible();
            },
            5000);
        return pMenu;
    };
    CRect rcSquare = m_bar.GetCaptionCornerSquare();
    ASSERT_FALSE(rcSquare.IsRectEmpty());
    EXPECT_EQ(m_bar.GetCaptionHeight(), rcSquare.Width());
    m_bar.ClientToScreen(&rcSquare);

    test_support::KeyPress(VK_SPACE, {VK_MENU});
    CExtPopupMenuWnd* pMenu = openMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(static_cast<UINT>(CExtRibbonBar::kCaptionMenuTrackFlags),
              pMenu->TrackFlagsGet() & CExtRibbonBar::kCaptionMenuTrackFlags);
    CRect rcMenu;
    pMenu->GetWindowRect(&rcMenu);
    EXPECT_GE(rcMenu.top, rcSquare.bottom);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();

    CRect rcClient;
    m_bar.GetClientRect(&rcClient);
    const CPoint ptBand = BarToScreen(CPoint(rcClient.Width() / 2 + 40, m_bar.GetCaptionHeight() / 2));
    test_support::MouseMoveTo(ptBand);
    test_support::MouseButton(MOUSEEVENTF_RIGHTDOWN);
    test_support::MouseButton(MOUSEEVENTF_RIGHTUP);
    pMenu = openMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_EQ(0u, pMenu->TrackFlagsGet() & CExtRibbonBar::kCaptionMenuTrackFlags);
    pMenu->GetWindowRect(&rcMenu);
    EXPECT_LT(rcMenu.top, rcSquare.bottom + 4);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

// A real press on the quick-access chevron in the shared caption opens its
// menu.
TEST_F(RibbonBarCaptionTest, ARealPressOnTheChevronInTheCaptionOpensItsMenu)
{
    m_frame.SetForegroundWindow();
    Relayout();
    CExtBarButton* pChevron = m_bar.GetQatbChevron();
    ASSERT_NE(nullptr, pChevron);
    ASSERT_FALSE(pChevron->GetRect().IsRectEmpty());
    test_support::MoveOver(m_bar.m_hWnd, BarToScreen(pChevron->GetRect().CenterPoint()));
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; }, 1000);
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::PumpPending();
    CExtPopupMenuWnd* pMenu = CExtPopupMenuWnd::GetTrackingMenu();
    ASSERT_NE(nullptr, pMenu);
    EXPECT_GE(pMenu->ItemFindByCmdId(ID_EXT_RIBBON_QATB_CUSTOMIZE), 0);
    CExtPopupMenuWnd::CancelMenuTracking();
    test_support::PumpPending();
}

// The title ends before the caption buttons at every width the frame
// takes: narrowed until the quick-access buttons reach the buttons (the
// title's room shrinks, then is gone), the caption buttons show the same
// pixels with a long title as with none.
TEST_F(RibbonBarCaptionTest, TheTitleNeverReachesTheCaptionButtons)
{
    m_frame.SetForegroundWindow();
    m_frame.SetActiveWindow();
    for (const int nWidth : {520, 420, 310, 250, 200, 160})
    {
        SCOPED_TRACE(nWidth);
        m_frame.SetWindowPos(nullptr, 0, 0, nWidth, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Relayout();
        // The caption buttons' place (window coordinates), from the left
        // edge of the leftmost one to the window's right edge.
        CExtNcFrameImpl* pSkin = m_bar.GetNcFrameImpl();
        ASSERT_NE(nullptr, pSkin);
        pSkin->RecalcCaptionLayout();
        CRect rcButtons(INT_MAX, INT_MAX, FrameRect().Width(), INT_MIN);
        for (const UINT nSC : {UINT(SC_CLOSE), UINT(SC_MAXIMIZE), UINT(SC_MINIMIZE)})
            if (const RECT* pRect = pSkin->CaptionButtonLayoutRect(nSC); pRect != nullptr && !::IsRectEmpty(pRect))
            {
                rcButtons.left = std::min(rcButtons.left, pRect->left);
                rcButtons.top = std::min(rcButtons.top, pRect->top);
                rcButtons.bottom = std::max(rcButtons.bottom, pRect->bottom);
            }
        ASSERT_LT(rcButtons.left, rcButtons.right);
        ASSERT_LT(rcButtons.top, rcButtons.bottom);
        m_frame.SetWindowText("");
        const PixelCapture untitled = PaintFrameNonClient();
        m_frame.SetWindowText("Leil\xE3o Eletr\xF4nico - Vers\xE3o 1.0.0 - Pregoeiro - [Sala 3]");
        const PixelCapture titled = PaintFrameNonClient();
        int nDiffer = 0;
        for (int yy = rcButtons.top; yy < rcButtons.bottom; ++yy)
            for (int xx = rcButtons.left; xx < rcButtons.right; ++xx)
                nDiffer += untitled.GetPixel(xx, yy) != titled.GetPixel(xx, yy) ? 1 : 0;
        EXPECT_EQ(0, nDiffer) << "title pixels over the caption buttons";
        const CRect rcText = m_bar.GetCaptionTextRect();
        EXPECT_LE(rcText.left, rcText.right);
    }
}

} // namespace ribbon_bar_caption_test
