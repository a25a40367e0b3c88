// The ribbon's header in the client's frame: the ribbon shares the frame's
// skinned caption as it does in the toolkit's plain skinned frame (a
// CExtNCW<CFrameWnd> whose ribbon is made after the frame). The same ribbon
// in both frames of the same size: the file button, the quick-access buttons
// and the tab row stand at the same places of the window, the quick-access
// buttons on the caption line, and the caption band shows the same pixels,
// the quick-access bar framed by the theme's caption images. With the
// composition query scripted on, the caption is composited in both frames
// alike.
#include "tests/client/frame_fixture.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace frame_header_test {

using namespace frame_test;
using test_support::PixelCapture;

constexpr char kClientProfile[] = "CmdMgrProfile";
constexpr char kTitle[] = "Pregão - Leilão";

HRESULT WINAPI HeaderCompositionOn(BOOL* pEnabled)
{
    *pEnabled = TRUE;
    return S_OK;
}

// The toolkit's ribbon frame: a plain skinned frame without a menu, its
// ribbon created after it.
class CPlainSkinnedFrame : public CExtNCW<CFrameWnd>
{
public:
    // The test owns the object.
    void PostNcDestroy() override { CExtNcFrameImpl::DetachFromHost(); }
};

// A rectangle of a ribbon's client area in its frame window's coordinates.
CRect InWindow(CExtRibbonBar& bar, CRect rc)
{
    bar.ClientToScreen(&rc);
    CRect rcFrame;
    ::GetWindowRect(bar.GetNcFrameImpl()->HostHwnd(), &rcFrame);
    rc.OffsetRect(-rcFrame.TopLeft());
    return rc;
}

// Where the header's parts stand in the frame window.
struct HeaderPlaces
{
    CRect rcBar;  // the ribbon's client area
    CRect rcFile; // the file button
    std::vector<CRect> qatb;
    std::vector<CRect> tabs;
};

HeaderPlaces PlacesOf(CExtRibbonBar& bar)
{
    HeaderPlaces places;
    CRect rcClient;
    bar.GetClientRect(&rcClient);
    places.rcBar = InWindow(bar, rcClient);
    places.rcFile = InWindow(bar, bar.GetFileButton()->GetRect());
    for (int i = 0; i < bar.GetQatbButtonCount(true); ++i)
        places.qatb.push_back(InWindow(bar, bar.GetQatbButton(i, true)->GetRect()));
    for (int i = 0; i < bar.GetTabButtonCount(); ++i)
        places.tabs.push_back(InWindow(bar, bar.GetTabButton(i)->GetRect()));
    return places;
}

std::string Text(const CRect& rc)
{
    return "(" + std::to_string(rc.left) + ", " + std::to_string(rc.top) + ", " + std::to_string(rc.right) + ", " +
           std::to_string(rc.bottom) + ")";
}

class FrameHeaderTest : public ClientFrameFixture
{
protected:
    void SetUp() override
    {
        m_dwmSaved = g_PaintManager.m_DWM.m_entryPoints;
        ClientFrameFixture::SetUp();
        frame->SetWindowText(kTitle);
        m_reference.reset(new CPlainSkinnedFrame);
        ASSERT_TRUE(m_reference->Create(nullptr, kTitle, WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 600)));
        ASSERT_TRUE(g_CmdManager->BindWindowToProfile(kClientProfile, m_reference->m_hWnd));
        ASSERT_TRUE(m_referenceRibbon.CreateBar(nullptr, m_reference.get(), ID_RIBBON_BAR,
                                                WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN |
                                                    CBRS_GRIPPER | CBRS_TOP | CBRS_TOOLTIPS | CBRS_FLYBY |
                                                    CBRS_SIZE_DYNAMIC | CBRS_HIDE_INPLACE));
        m_referenceRibbon.BuildRibbon();
        Relayout();
    }
    void TearDown() override
    {
        g_PaintManager.m_DWM.m_entryPoints = m_dwmSaved;
        if (m_referenceRibbon.GetSafeHwnd() != nullptr)
            m_referenceRibbon.DestroyWindow();
        if (m_reference != nullptr && m_reference->GetSafeHwnd() != nullptr)
        {
            g_CmdManager->UnbindWindowFromProfile(m_reference->m_hWnd);
            m_reference->DestroyWindow();
        }
        m_reference.reset();
        ClientFrameFixture::TearDown();
    }
    // Both frames lay their bars out afresh (after a change of the
    // composition state, their frames first).
    void Relayout()
    {
        for (CExtRibbonBar* pBar :
             {static_cast<CExtRibbonBar*>(&frame->GetRibbon()), static_cast<CExtRibbonBar*>(&m_referenceRibbon)})
            if (pBar->GetNcFrameImpl() != nullptr)
                pBar->GetNcFrameImpl()->RecalcFrame();
        frame->RecalcLayout();
        m_reference->RecalcLayout();
        frame->GetRibbon().RecalcLayout();
        m_referenceRibbon.RecalcLayout();
        test_support::PumpPending();
    }
    // The frame's non-client area and the ribbon's caption band over it,
    // painted by the frame's skin into a surface of the window's size in
    // the active look (the client area below the band stays unpainted).
    static PixelCapture PaintActiveNonClient(CExtRibbonBar& bar)
    {
        CExtNcFrameImpl* pSkin = bar.GetNcFrameImpl();
        const BYTE nSaved = pSkin->m_nState;
        pSkin->m_nState |= CExtNcFrameImpl::STATE_CAPTION_ACTIVE;
        CRect rcWnd;
        ::GetWindowRect(pSkin->HostHwnd(), &rcWnd);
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
        const int nSavedDC = dc.SaveDC();
        pSkin->PaintNcArea(&dc, false);
        dc.RestoreDC(nSavedDC);
        EXPECT_TRUE(capture.CaptureDevice(hMem, rcWnd));
        dc.Detach();
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
        pSkin->m_nState = nSaved;
        return capture;
    }
    // Every place of the client's header equals the reference's.
    void ExpectSamePlaces()
    {
        const HeaderPlaces client = PlacesOf(frame->GetRibbon());
        const HeaderPlaces reference = PlacesOf(m_referenceRibbon);
        EXPECT_EQ(Text(reference.rcBar), Text(client.rcBar));
        EXPECT_EQ(Text(reference.rcFile), Text(client.rcFile));
        ASSERT_EQ(reference.qatb.size(), client.qatb.size());
        for (size_t i = 0; i < client.qatb.size(); ++i)
            EXPECT_EQ(Text(reference.qatb[i]), Text(client.qatb[i])) << "quick-access button " << i;
        ASSERT_EQ(reference.tabs.size(), client.tabs.size());
        for (size_t i = 0; i < client.tabs.size(); ++i)
            EXPECT_EQ(Text(reference.tabs[i]), Text(client.tabs[i])) << "tab " << i;
    }

    CExtDWM::EntryPoints m_dwmSaved{};
    std::unique_ptr<CPlainSkinnedFrame> m_reference;
    CDXRibbon m_referenceRibbon;
};

// The skinned caption (composition off, as on this display): the ribbon
// takes the caption band of the client's frame, the quick-access buttons
// stand on the caption line beside the title, and every part of the header
// stands where the toolkit's frame puts it.
TEST_F(FrameHeaderTest, TheRibbonSharesTheSkinnedCaptionAsInTheToolkitsFrame)
{
    CDXRibbon& ribbon = frame->GetRibbon();
    ASSERT_TRUE(m_referenceRibbon.IsCaptionIntegrated());
    ASSERT_FALSE(m_referenceRibbon.IsCompositedCaption());
    ASSERT_TRUE(ribbon.IsCaptionIntegrated());
    EXPECT_FALSE(ribbon.IsCompositedCaption());
    ExpectSamePlaces();

    // The caption line: the frame's caption height below the top border.
    // The ribbon begins on it, and so do the quick-access buttons, right
    // of the file button, with the title right of them on the same line.
    RECT rcBorders = {}, rcDistances = {};
    g_PaintManager.GetPM()->NcFrameGetBorders(rcBorders, rcDistances, frame);
    const int nCaption = g_PaintManager.GetPM()->NcFrameGetCaptionHeight(true, frame);
    ASSERT_GT(nCaption, 0);
    const int nCaptionTop = rcDistances.top - nCaption;
    const HeaderPlaces places = PlacesOf(ribbon);
    EXPECT_EQ(nCaptionTop, places.rcBar.top);
    ASSERT_FALSE(places.qatb.empty());
    for (const CRect& rc : places.qatb)
    {
        EXPECT_GE(rc.top, nCaptionTop) << Text(rc);
        EXPECT_LE(rc.bottom, rcDistances.top + 2) << Text(rc);
        EXPECT_GE(rc.left, places.rcFile.right - 1) << Text(rc);
    }
    const CRect rcText = ribbon.GetCaptionTextRect();
    ASSERT_FALSE(rcText.IsRectEmpty());
    EXPECT_GE(rcText.left, places.qatb.back().right);
    EXPECT_LT(rcText.top, places.qatb.front().CenterPoint().y);
    EXPECT_GT(rcText.bottom, places.qatb.front().CenterPoint().y);
    // The tab row follows the band at once.
    for (const CRect& rc : places.tabs)
        EXPECT_GE(rc.top, rcDistances.top) << Text(rc);
    EXPECT_LT(places.tabs.front().top, rcDistances.top + ribbon.GetTabRowHeight());
}

// The caption band shows, pixel for pixel, what it shows in the toolkit's
// frame: the title, the file button's corner and the quick-access bar on
// the theme's caption images, which frame it apart from the band.
TEST_F(FrameHeaderTest, TheCaptionBandShowsThePixelsOfTheToolkitsFrame)
{
    CDXRibbon& ribbon = frame->GetRibbon();
    ASSERT_TRUE(ribbon.IsCaptionIntegrated());
    const PixelCapture client = PaintActiveNonClient(ribbon);
    const PixelCapture reference = PaintActiveNonClient(m_referenceRibbon);
    ASSERT_EQ(reference.Width(), client.Width());
    ASSERT_EQ(reference.Height(), client.Height());
    // The whole top of the window down to the end of the band.
    const CRect rcBand = InWindow(ribbon, ribbon.GetCaptionBandRect());
    ASSERT_GT(rcBand.Height(), 0);
    int nDiffer = 0;
    for (int y = 0; y < rcBand.bottom; ++y)
        for (int x = 0; x < client.Width(); ++x)
            nDiffer += client.GetPixel(x, y) != reference.GetPixel(x, y) ? 1 : 0;
    EXPECT_EQ(0, nDiffer);

    // The quick-access bar's frame: painted again without the theme's
    // caption images for it, the band changes around the quick-access
    // buttons only, from the left end's curve (its padding left of the
    // first button) to the right end after the bar's tail, across most of
    // that width.
    auto* pTheme = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManager.GetPM());
    ASSERT_NE(nullptr, pTheme);
    ASSERT_FALSE(pTheme->m_bmpQatbCaptionLeftActive.IsEmpty());
    const CExtBitmapCache left = pTheme->m_bmpQatbCaptionLeftActive;
    const CExtBitmapCache right = pTheme->m_bmpQatbCaptionRightActive;
    pTheme->m_bmpQatbCaptionLeftActive.Empty();
    pTheme->m_bmpQatbCaptionRightActive.Empty();
    const PixelCapture unframed = PaintActiveNonClient(ribbon);
    pTheme->m_bmpQatbCaptionLeftActive = left;
    pTheme->m_bmpQatbCaptionRightActive = right;
    CRect rcFrame(0, 0, 0, 0);
    for (int y = 0; y < rcBand.bottom; ++y)
        for (int x = 0; x < client.Width(); ++x)
            if (client.GetPixel(x, y) != unframed.GetPixel(x, y))
                rcFrame.UnionRect(&rcFrame, CRect(x, y, x + 1, y + 1));
    CRect rcButtons(0, 0, 0, 0);
    for (int i = 0; i < ribbon.GetQatbButtonCount(true); ++i)
        rcButtons.UnionRect(&rcButtons, InWindow(ribbon, ribbon.GetQatbButton(i, true)->GetRect()));
    ASSERT_FALSE(rcFrame.IsRectEmpty());
    const RECT& rcLeftPadding = pTheme->m_rcQatbCaptionLeftPadding;
    EXPECT_LT(rcFrame.left, rcButtons.left);
    EXPECT_GE(rcFrame.left, rcButtons.left - rcLeftPadding.left);
    EXPECT_GT(rcFrame.right, rcButtons.right);
    EXPECT_LE(rcFrame.right,
              InWindow(ribbon, ribbon.GetCaptionQatbRect()).right + pTheme->m_rcQatbCaptionRightPadding.right);
    EXPECT_GE(rcFrame.top, rcBand.top);
    int nChanged = 0;
    for (int x = rcFrame.left; x < rcFrame.right; ++x)
        nChanged += client.GetPixel(x, rcFrame.top + 1) != unframed.GetPixel(x, rcFrame.top + 1) ? 1 : 0;
    EXPECT_GT(nChanged, rcFrame.Width() / 2) << "row " << rcFrame.top + 1;
}

// A narrow frame, whose title no longer fits: the title begins after the
// quick-access bar's caption images, never over their right end.
TEST_F(FrameHeaderTest, ANarrowFramesTitleBeginsAfterTheQuickAccessBarsCaptionImages)
{
    CDXRibbon& ribbon = frame->GetRibbon();
    for (const int cx : {250, 310})
    {
        SCOPED_TRACE(cx);
        frame->SetWindowPos(nullptr, 0, 0, cx, 600, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
        Relayout();
        ASSERT_TRUE(ribbon.IsCaptionIntegrated());
        const CRect rcBand = InWindow(ribbon, ribbon.GetCaptionBandRect());
        ASSERT_GT(rcBand.Height(), 0);
        // Where a picture differs from another within the band's columns right
        // of the file button.
        const int xFrom = InWindow(ribbon, ribbon.GetFileButton()->GetRect()).right;
        const auto differing = [&](const PixelCapture& a, const PixelCapture& b) {
            CRect rc(0, 0, 0, 0);
            for (int y = rcBand.top; y < rcBand.bottom; ++y)
                for (int x = xFrom; x < a.Width(); ++x)
                    if (a.GetPixel(x, y) != b.GetPixel(x, y))
                        rc.UnionRect(&rc, CRect(x, y, x + 1, y + 1));
            return rc;
        };
        frame->SetWindowText("");
        const PixelCapture untitled = PaintActiveNonClient(ribbon);
        auto* pTheme = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManager.GetPM());
        ASSERT_NE(nullptr, pTheme);
        const CExtBitmapCache left = pTheme->m_bmpQatbCaptionLeftActive;
        const CExtBitmapCache right = pTheme->m_bmpQatbCaptionRightActive;
        pTheme->m_bmpQatbCaptionLeftActive.Empty();
        pTheme->m_bmpQatbCaptionRightActive.Empty();
        const PixelCapture bare = PaintActiveNonClient(ribbon);
        pTheme->m_bmpQatbCaptionLeftActive = left;
        pTheme->m_bmpQatbCaptionRightActive = right;
        frame->SetWindowText("Pregão eletrônico 12/2024 - Leilão - [Sala 1 - Compras Municipais]");
        const PixelCapture titled = PaintActiveNonClient(ribbon);

        const CRect rcImages = differing(untitled, bare);
        const CRect rcTitle = differing(titled, untitled);
        ASSERT_FALSE(rcImages.IsRectEmpty());
        ASSERT_FALSE(rcTitle.IsRectEmpty()) << "no title drawn";
        // Apart from the bar's border, not touching it.
        EXPECT_GE(rcTitle.left, rcImages.right + 3) << Text(rcTitle) << " " << Text(rcImages);
    }
}

// Composition scripted on: the caption is composited in the client's frame
// as in the toolkit's, one system caption high, and the header's parts stand
// at the same places of both windows.
TEST_F(FrameHeaderTest, TheCompositedCaptionIsTheToolkitsToo)
{
    g_PaintManager.m_DWM.m_entryPoints.pfnDwmIsCompositionEnabled = HeaderCompositionOn;
    Relayout();
    CDXRibbon& ribbon = frame->GetRibbon();
    ASSERT_TRUE(m_referenceRibbon.IsCompositedCaption());
    ASSERT_TRUE(ribbon.IsCaptionIntegrated());
    EXPECT_TRUE(ribbon.IsCompositedCaption());
    const int nFrame = ::GetSystemMetrics(SM_CYFRAME);
    EXPECT_EQ(nFrame + ::GetSystemMetrics(SM_CYCAPTION), ribbon.GetCaptionHeight());
    ExpectSamePlaces();
    // The quick-access buttons stand within the caption's height.
    for (int i = 0; i < ribbon.GetQatbButtonCount(true); ++i)
        EXPECT_LE(ribbon.GetQatbButton(i, true)->GetRect().bottom, ribbon.GetCaptionHeight() + 2) << i;
}

} // namespace frame_header_test
