// CExtGroupBox: the caption's place and the gap it leaves in the frame, the
// five frame styles at known frame pixels, clipping of the siblings above
// it, the disabled colours and the theme's caption-colour query.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/frame/control_render.h"
#include "toolkit/frame/group_box.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

namespace {

using frame_test::RenderClient;

constexpr COLORREF kFrame = RGB(200, 0, 0);
constexpr COLORREF kFill = RGB(255, 0, 255);
constexpr int kWidth = 200;
constexpr int kHeight = 120;

class GroupBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
        m_pParent = CWnd::FromHandle(m_window.hwnd());
    }
    void Create(const char* pszText, DWORD dwStyle = 0)
    {
        ASSERT_TRUE(m_box.Create(pszText, WS_CHILD | WS_VISIBLE | BS_GROUPBOX | dwStyle,
                                 CRect(10, 10, 10 + kWidth, 10 + kHeight), m_pParent, 100));
        ::SendMessageA(m_box.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
    }
    COLORREF Background() { return g_PaintManager->GetColor(1000); }
    CRect Caption()
    {
        CClientDC dc(&m_box);
        CString sText;
        m_box.GetWindowText(sText);
        int nTop = 0;
        const CRect rc = m_box.CalcCaptionRect(dc, CRect(0, 0, kWidth, kHeight), sText, &nTop);
        m_nFrameTop = nTop;
        return rc;
    }

    test_support::TestWindow m_window{400, 300};
    CWnd* m_pParent = nullptr;
    CExtGroupBox m_box;
    int m_nFrameTop = 0;
};

TEST_F(GroupBoxTest, CaptionSitsBetweenTheInsetsAndTheFrameStopsShortOfIt)
{
    struct Case
    {
        int nAlign;
        DWORD dwButtonStyle;
        const char* pszName;
    };
    const Case cases[] = {
        {CExtGroupBox::TEXT_ALIGN_FROM_STYLE, 0, "style left"},
        {CExtGroupBox::TEXT_ALIGN_FROM_STYLE, BS_RIGHT, "style right"},
        {CExtGroupBox::TEXT_ALIGN_FROM_STYLE, BS_CENTER, "style centre"},
        {CExtGroupBox::TEXT_ALIGN_LEFT, BS_RIGHT, "left over style"},
        {CExtGroupBox::TEXT_ALIGN_RIGHT, 0, "right"},
        {CExtGroupBox::TEXT_ALIGN_CENTER, 0, "centre"},
        {7, BS_RIGHT, "unknown value: left inset"},
    };
    Create("Lances", 0);
    m_box.SetGroupBoxStyle(CExtGroupBox::STYLE_FLAT);
    m_box.SetFrameColor(kFrame);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        m_box.ModifyStyle(BS_CENTER, c.dwButtonStyle);
        m_box.SetTextAlign(c.nAlign);
        const CRect rcCaption = Caption();
        ASSERT_GT(rcCaption.Width(), 10);
        const bool bRight =
            c.nAlign == CExtGroupBox::TEXT_ALIGN_RIGHT || (c.nAlign == 0 && (c.dwButtonStyle & BS_CENTER) == BS_RIGHT);
        const bool bCentre = c.nAlign == CExtGroupBox::TEXT_ALIGN_CENTER ||
                             (c.nAlign == 0 && (c.dwButtonStyle & BS_CENTER) == BS_CENTER);
        if (bRight)
            EXPECT_EQ(kWidth - 9, rcCaption.right);
        else if (bCentre)
            EXPECT_LE(std::abs((rcCaption.left - 9) - (kWidth - 9 - rcCaption.right)), 1);
        else
            EXPECT_EQ(9, rcCaption.left);
        EXPECT_EQ(0, rcCaption.top);
        EXPECT_EQ(rcCaption.Height() / 2, m_nFrameTop);

        const test_support::PixelCapture pic = RenderClient(m_box.m_hWnd);
        const int y = m_nFrameTop;
        // The line runs up to two pixels before the caption and resumes two
        // pixels after it; the sides run down from the frame's top.
        EXPECT_EQ(kFrame, pic.GetPixel(rcCaption.left - 3, y));
        EXPECT_EQ(Background(), pic.GetPixel(rcCaption.left - 1, y));
        EXPECT_EQ(Background(), pic.GetPixel(rcCaption.right, y));
        EXPECT_EQ(kFrame, pic.GetPixel(rcCaption.right + 2, y));
        EXPECT_EQ(kFrame, pic.GetPixel(0, y + 5));
        EXPECT_EQ(kFrame, pic.GetPixel(kWidth - 1, kHeight - 1));
        EXPECT_EQ(Background(), pic.GetPixel(0, y - 1)) << "nothing above the frame's top";
    }
}

TEST_F(GroupBoxTest, WithoutCaptionTheFrameStartsSixPixelsDown)
{
    Create("");
    m_box.SetFrameColor(kFrame);
    m_box.SetGroupBoxStyle(CExtGroupBox::STYLE_FLAT);
    const test_support::PixelCapture pic = RenderClient(m_box.m_hWnd);
    EXPECT_TRUE(pic.IsUniform(CRect(0, 6, kWidth, 7), kFrame)) << "no gap in an empty caption's line";
    EXPECT_TRUE(pic.IsUniform(CRect(0, 0, kWidth, 6), Background()));
    // Style 4 never sets its caption into the line.
    m_box.SetWindowText("Texto");
    m_box.SetGroupBoxStyle(CExtGroupBox::STYLE_CAPTION);
    EXPECT_TRUE(Caption().IsRectNull());
    EXPECT_EQ(6, m_nFrameTop);
}

TEST_F(GroupBoxTest, FrameStylesAtKnownPixels)
{
    Create("");
    m_box.SetFrameColor(kFrame);
    const COLORREF clrLight = g_PaintManager->GetColor(COLOR_WINDOW);
    const COLORREF clrThemeFrame = g_PaintManager->GetColor(1032);
    const int y = 6;
    struct Probe
    {
        int x;
        int y;
        COLORREF clr;
    };
    struct Case
    {
        int nStyle;
        COLORREF clrFrame;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        // Etched: dark then light on the top-left, light then dark on the
        // bottom-right.
        {CExtGroupBox::STYLE_ETCHED,
         kFrame,
         {{0, y, kFrame},
          {1, y + 1, clrLight},
          {kWidth - 1, kHeight - 1, clrLight},
          {kWidth - 2, kHeight - 2, kFrame}}},
        // Without a colour of their own styles 1 to 4 take theme colour 1032.
        {CExtGroupBox::STYLE_FLAT, COLORREF(-1), {{0, y + 10, clrThemeFrame}, {kWidth - 1, y + 10, clrThemeFrame}}},
        // Rounded: the corner pixel stays background, the sides are lines.
        {CExtGroupBox::STYLE_ROUNDED,
         kFrame,
         {{0, y, Background()}, {0, (y + kHeight) / 2, kFrame}, {kWidth / 2, kHeight - 1, kFrame}}},
        // Unknown styles draw no frame.
        {9, kFrame, {{0, y, Background()}, {kWidth / 2, kHeight - 1, Background()}}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nStyle);
        m_box.SetGroupBoxStyle(c.nStyle);
        m_box.SetFrameColor(c.clrFrame);
        const test_support::PixelCapture pic = RenderClient(m_box.m_hWnd);
        for (const Probe& p : c.probes)
            EXPECT_EQ(p.clr, pic.GetPixel(p.x, p.y)) << p.x << "," << p.y;
    }
    // The theme's own frame (its look depends on the visual style): drawn
    // on the frame's sides, nothing above its top.
    m_box.SetGroupBoxStyle(CExtGroupBox::STYLE_THEMED);
    m_box.SetFrameColor(COLORREF(-1));
    const test_support::PixelCapture pic = RenderClient(m_box.m_hWnd);
    EXPECT_NE(Background(), pic.GetPixel(0, kHeight / 2));
    EXPECT_NE(Background(), pic.GetPixel(kWidth / 2, kHeight - 1));
    EXPECT_TRUE(pic.IsUniform(CRect(0, 0, kWidth, y), Background()));
}

TEST_F(GroupBoxTest, CaptionBandStyle)
{
    Create("Identificação");
    m_box.SetGroupBoxStyle(CExtGroupBox::STYLE_CAPTION);
    m_box.SetFrameColor(kFrame);
    test_support::PixelCapture pic = RenderClient(m_box.m_hWnd);
    // An 18-pixel band over a frame round the whole client area; the bold
    // caption starts at x = 5, so the band's first columns stay plain.
    EXPECT_TRUE(pic.IsUniform(CRect(0, 0, 5, 18), kFrame));
    EXPECT_EQ(Background(), pic.GetPixel(5, 18));
    EXPECT_EQ(kFrame, pic.GetPixel(0, kHeight - 1));
    EXPECT_EQ(kFrame, pic.GetPixel(kWidth / 2, kHeight - 1));
    const CRect rcBandText(5, 0, kWidth - 4, 18);
    EXPECT_GT(pic.CountColor(kFrame, rcBandText), 0);
    EXPECT_LT(pic.CountColor(kFrame, rcBandText), rcBandText.Width() * rcBandText.Height()) << "the caption is drawn";

    m_box.SetCaptionHeaderHeight(10);
    pic = RenderClient(m_box.m_hWnd);
    EXPECT_TRUE(pic.IsUniform(CRect(0, 0, 5, 10), kFrame));
    EXPECT_TRUE(pic.IsUniform(CRect(1, 10, 5, 20), Background()));
}

TEST_F(GroupBoxTest, BackgroundColourAndDisabledColours)
{
    Create("");
    m_box.SetGroupBoxStyle(CExtGroupBox::STYLE_FLAT);
    m_box.SetBkColor(RGB(0, 0, 255));
    m_box.SetFrameColor(kFrame, true);
    m_box.SetFrameColor(RGB(0, 128, 0), false);
    m_box.SetTextColor(RGB(1, 2, 3), true);
    m_box.SetTextColor(RGB(4, 5, 6), false);
    test_support::PixelCapture pic = RenderClient(m_box.m_hWnd);
    EXPECT_EQ(RGB(0, 0, 255), pic.GetPixel(kWidth / 2, kHeight / 2));
    EXPECT_EQ(kFrame, pic.GetPixel(0, 20));

    m_box.EnableWindow(FALSE);
    pic = RenderClient(m_box.m_hWnd);
    EXPECT_EQ(RGB(0, 128, 0), pic.GetPixel(0, 20));

    // What the theme asks through its group-box services.
    CExtGroupBoxThemeServices* pServices = dynamic_cast<CExtGroupBoxThemeServices*>(static_cast<CObject*>(&m_box));
    ASSERT_NE(nullptr, pServices);
    EXPECT_EQ(RGB(1, 2, 3), pServices->GetTextColor(true));
    EXPECT_EQ(RGB(4, 5, 6), pServices->GetTextColor(false));
}

LRESULT CALLBACK PlainProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == WM_PAINT)
    {
        ::ValidateRect(hWnd, nullptr);
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

HWND CreateSibling(HWND hWndParent, const char* pszClass, const RECT& rc)
{
    WNDCLASSA wc = {};
    if (!::GetClassInfoA(::GetModuleHandleA(nullptr), pszClass, &wc))
    {
        wc.lpfnWndProc = PlainProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = pszClass;
        ::RegisterClassA(&wc);
    }
    return ::CreateWindowExA(0, pszClass, "", WS_CHILD | WS_VISIBLE, rc.left, rc.top, rc.right - rc.left,
                             rc.bottom - rc.top, hWndParent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

// A sibling over the group box, above or below it in the Z order (a dialog
// template lists a group box before the controls it groups), keeps its
// pixels: the group box repainting alone never covers them. A size gripper
// is painted over, and so is a sibling that encloses the whole group box
// (its background).
TEST_F(GroupBoxTest, SiblingsAboveAndBelowAreClippedOutButNotSizeGrippersOrEnclosingSiblings)
{
    Create("Modo");
    m_box.SetGroupBoxStyle(CExtGroupBox::STYLE_FLAT);
    m_box.SetFrameColor(kFrame);
    // Parent coordinates: the group box's client origin is (10, 10).
    const HWND hAbove = CreateSibling(m_window.hwnd(), "GroupBoxTestSibling", CRect(100, 10, 140, 30));
    const HWND hGripper = CreateSibling(m_window.hwnd(), "Talvex-SizeGripper", CRect(150, 100, 210, 130));
    const HWND hBelow = CreateSibling(m_window.hwnd(), "GroupBoxTestSibling", CRect(10, 60, 40, 90));
    CRect rcBox;
    m_box.GetWindowRect(&rcBox);
    ::MapWindowPoints(nullptr, m_window.hwnd(), reinterpret_cast<POINT*>(&rcBox), 2);
    rcBox.InflateRect(2, 2);
    const HWND hEnclosing = CreateSibling(m_window.hwnd(), "GroupBoxTestSibling", rcBox);
    ::SetWindowPos(hAbove, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetWindowPos(hGripper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetWindowPos(hBelow, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    ::SetWindowPos(hEnclosing, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    const int y = Caption().Height() / 2;
    const test_support::PixelCapture pic = RenderClient(m_box.m_hWnd, kFill);
    // The sibling over the caption line keeps what was there, the frame runs
    // on either side of it.
    EXPECT_TRUE(pic.IsUniform(CRect(90, 0, 130, 20), kFill));
    EXPECT_EQ(kFrame, pic.GetPixel(89, y));
    EXPECT_EQ(kFrame, pic.GetPixel(130, y));
    // The sibling below keeps its pixels too; the gripper is painted over,
    // and the enclosing sibling's place is the group box's whole area.
    EXPECT_TRUE(pic.IsUniform(CRect(0, 50, 30, 80), kFill));
    EXPECT_EQ(0, pic.CountColor(kFill, CRect(140, 90, kWidth, kHeight)));
    EXPECT_EQ(kFrame, pic.GetPixel(kWidth - 1, kHeight - 5));
    ::DestroyWindow(hEnclosing);
    ::DestroyWindow(hAbove);
    ::DestroyWindow(hGripper);
    ::DestroyWindow(hBelow);
}

TEST_F(GroupBoxTest, ClipsItsChildrenAndSiblingsAndIgnoresUiStateChanges)
{
    Create("Grupo");
    EXPECT_EQ(static_cast<DWORD>(WS_CLIPCHILDREN | WS_CLIPSIBLINGS),
              m_box.GetStyle() & (WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    m_window.ShowAndPaint();
    test_support::PumpPending();
    ::ValidateRect(m_box.m_hWnd, nullptr);
    ::SendMessageA(m_box.m_hWnd, WM_UPDATEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS), 0);
    EXPECT_FALSE(::GetUpdateRect(m_box.m_hWnd, nullptr, FALSE));
    // A new text is the window's text and repaints at once.
    m_box.SetWindowText("Outro");
    CString sText;
    m_box.GetWindowText(sText);
    EXPECT_STREQ("Outro", sText);
    EXPECT_FALSE(::GetUpdateRect(m_box.m_hWnd, nullptr, FALSE));
}

TEST_F(GroupBoxTest, DisablingRepaintsAtOnceInTheDisabledColours)
{
    Create("");
    m_box.SetGroupBoxStyle(CExtGroupBox::STYLE_FLAT);
    m_box.SetFrameColor(kFrame, true);
    m_box.SetFrameColor(RGB(0, 128, 0), false);
    m_window.ShowAndPaint();
    test_support::PumpPending();
    test_support::PixelCapture screen;
    ASSERT_TRUE(screen.CaptureWindow(m_box.m_hWnd));
    EXPECT_EQ(kFrame, screen.GetPixel(0, 20));
    m_box.EnableWindow(FALSE);
    EXPECT_FALSE(::GetUpdateRect(m_box.m_hWnd, nullptr, FALSE)) << "painted within the change";
    ASSERT_TRUE(screen.CaptureWindow(m_box.m_hWnd));
    EXPECT_EQ(RGB(0, 128, 0), screen.GetPixel(0, 20));
}

} // namespace
