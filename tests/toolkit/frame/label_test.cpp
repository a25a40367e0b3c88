// CExtLabel: the text kept in the object, the text layout against the
// platform's DrawText, the image modes, the icon, the background colour and
// the tip with SS_NOTIFY.
#include <gtest/gtest.h>

#include "tests/support/test_window.h"
#include "tests/toolkit/frame/control_render.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/frame_popup_services.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_xp.h"

#include <string>

namespace {

using frame_test::IsNear;
using frame_test::RenderClient;

// The labels are painted on white, so any other colour in a capture counts as ink or image.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class LabelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The theme is installed before any label exists, so that all of them are painted by the
        // same paint manager.
        ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
        m_pParent = CWnd::FromHandle(m_window.hwnd());
    }
    // May be called again in the same test once the label's window has been destroyed. A failed
    // assertion in here leaves only this helper, not the test that called it.
    void Create(const char* pszText, DWORD dwStyle, int cx = 160, int cy = 60)
    {
        ASSERT_TRUE(
            m_label.Create(pszText, WS_CHILD | WS_VISIBLE | dwStyle, CRect(10, 10, 10 + cx, 10 + cy), m_pParent, 1050));
        ::SendMessageA(m_label.m_hWnd, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)), 0);
        // Black on white makes the rendering comparable with the reference drawn in the layout
        // test.
        m_label.SetBkColor(kWhite);
        m_label.SetTextColor(true, RGB(0, 0, 0));
    }
    // InternalGetWindowText reads the text kept by the system without sending WM_GETTEXT, so the
    // label cannot answer with the text of its own object.
    std::string OwnWindowText()
    {
        wchar_t szText[256] = {};
        ::InternalGetWindowText(m_label.m_hWnd, szText, 256);
        std::string s;
        // Each wide character is cut to one byte, which is enough for the plain ASCII texts
        // compared through this helper.
        for (const wchar_t* p = szText; *p != 0; ++p)
            s += static_cast<char>(*p);
        return s;
    }

    // Declared before the label, so the label object is destroyed while its parent window still
    // exists.
    test_support::TestWindow m_window{400, 300};
    CWnd* m_pParent = nullptr;
    CExtLabel m_label;
};

TEST_F(LabelTest, TextLivesInTheObject)
{
    Create("Inicial", SS_LEFT);
    // Creation alone does not fill the cache; the length request on the next line does.
    EXPECT_FALSE(m_label.IsTextCached());
    EXPECT_EQ(7, m_label.GetWindowTextLength()) << "the first request reads the window's text";
    EXPECT_TRUE(m_label.IsTextCached());

    m_label.SetWindowText("Melhor lance");
    CString sText;
    m_label.GetWindowText(sText);
    EXPECT_STREQ("Melhor lance", sText);
    EXPECT_EQ("Inicial", OwnWindowText()) << "the window's own text stays";
    EXPECT_EQ(12, m_label.GetWindowTextLength());

    // A short buffer: zero-filled, cut, the count of characters copied.
    char szShort[6];
    // The filler shows which bytes the label writes. With a size of 4 it may store three
    // characters and the terminator, indexes 0 to 3, so index 4 must still hold an 'x'.
    std::memset(szShort, 'x', sizeof szShort);
    EXPECT_EQ(3, ::SendMessageA(m_label.m_hWnd, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(szShort)));
    EXPECT_STREQ("Mel", szShort);
    EXPECT_EQ('x', szShort[4]) << "nothing past the caller's size";
    // A size of 0 leaves no room even for a terminator, so nothing is copied and the count is 0.
    EXPECT_EQ(0, ::SendMessageA(m_label.m_hWnd, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(szShort)));
}

TEST_F(LabelTest, IconAndFrameTypesLeaveTheTextToTheSystem)
{
    for (DWORD dwType : {static_cast<DWORD>(SS_ICON), static_cast<DWORD>(SS_ETCHEDHORZ)})
    {
        SCOPED_TRACE(dwType);
        Create("", dwType);
        m_label.SetWindowText("Novo");
        CString sText;
        m_label.GetWindowText(sText);
        EXPECT_FALSE(m_label.IsTextCached());
        // For these types the label must report whatever the system holds, so both sides are read
        // afresh rather than compared with "Novo".
        EXPECT_EQ(OwnWindowText(), static_cast<const char*>(sText));
        // The window has to go before the next pass, which attaches a new one to the same label
        // object.
        m_label.DestroyWindow();
    }
}

// The label's text against the platform's DrawText in the same font and
// format, both black on white: the same bounding box of ink. The toolkit's
// text drawing hands plain requests to the platform here, so that what is
// compared is the format the label chooses for its style.
TEST_F(LabelTest, TextLayoutMatchesThePlatform)
{
    // The switch is global, so its old value is kept and put back at the end for the tests that
    // follow.
    const bool bOldNative = g_bUseNativeDrawText;
    g_bUseNativeDrawText = true;
    const char* pszLong = "Lance registrado para o lote seguinte da sala principal";
    struct Case
    {
        DWORD dwStyle;
        const char* pszText;
        UINT nFormat; // the DrawText format that the style stands for
        const char* pszName;
    };
    // Single-line styles need DT_SINGLELINE, without which DT_VCENTER and the ellipsis on one line
    // would not work. In "A&B" the simple style underlines the B, while SS_NOPREFIX draws the
    // ampersand itself.
    const Case cases[] = {
        {SS_LEFT, pszLong, DT_LEFT | DT_WORDBREAK, "left wraps at words"},
        {SS_LEFT | SS_ENDELLIPSIS, pszLong, DT_LEFT | DT_SINGLELINE | DT_END_ELLIPSIS, "one line with ellipsis"},
        {SS_RIGHT, "Valor", DT_RIGHT | DT_WORDBREAK, "right"},
        {SS_CENTER | SS_CENTERIMAGE, "Valor", DT_CENTER | DT_SINGLELINE | DT_VCENTER, "centred both ways"},
        {SS_LEFTNOWORDWRAP, pszLong, DT_LEFT, "no wrap"},
        {SS_SIMPLE, "A&B", DT_LEFT | DT_SINGLELINE, "simple, mnemonic"},
        {SS_LEFT | SS_NOPREFIX, "A&B", DT_LEFT | DT_WORDBREAK | DT_NOPREFIX, "no prefix"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Create(c.pszText, c.dwStyle);
        const test_support::PixelCapture pic = RenderClient(m_label.m_hWnd);
        RECT rc = {};
        ::GetClientRect(m_label.m_hWnd, &rc);
        HDC hScreen = ::GetDC(nullptr);
        HDC hDC = ::CreateCompatibleDC(hScreen);
        // The bitmap is made from the screen DC: a new memory DC holds a one-pixel monochrome
        // bitmap, and a bitmap compatible with that would have no colours.
        HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, rc.right, rc.bottom);
        HGDIOBJ hOldBitmap = ::SelectObject(hDC, hBitmap);
        HGDIOBJ hOldFont = ::SelectObject(hDC, ::GetStockObject(DEFAULT_GUI_FONT));
        ::FillRect(hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        ::SetBkMode(hDC, TRANSPARENT);
        ::SetTextColor(hDC, RGB(0, 0, 0));
        RECT rcText = rc;
        ::DrawTextA(hDC, c.pszText, -1, &rcText, c.nFormat);
        test_support::PixelCapture reference;
        // The pixels are captured while the bitmap is still selected; the clean-up below takes it
        // out of the DC and deletes it.
        reference.CaptureDC(hDC, rc);
        ::SelectObject(hDC, hOldFont);
        ::SelectObject(hDC, hOldBitmap);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hDC);
        ::ReleaseDC(nullptr, hScreen);
        const RECT rcInk = pic.BoundsNot(kWhite);
        const RECT rcExpected = reference.BoundsNot(kWhite);
        // Two blank pictures would have equal bounds, so the reference must contain some ink for
        // the comparison to mean anything.
        EXPECT_FALSE(::IsRectEmpty(&rcExpected));
        EXPECT_TRUE(::EqualRect(&rcInk, &rcExpected))
            << "label " << rcInk.left << "," << rcInk.top << "," << rcInk.right << "," << rcInk.bottom << " platform "
            << rcExpected.left << "," << rcExpected.top << "," << rcExpected.right << "," << rcExpected.bottom;
        m_label.DestroyWindow();
    }
    g_bUseNativeDrawText = bOldNative;
}

TEST_F(LabelTest, MarginsAndBackgroundColour)
{
    Create("Lote", SS_LEFT);
    m_label.SetBkColor(RGB(0, 128, 0));
    test_support::PixelCapture pic = RenderClient(m_label.m_hWnd);
    // The last pixel of the 160 x 60 client area: the colour has to fill the label right to its
    // corner, not just behind the text.
    EXPECT_EQ(RGB(0, 128, 0), pic.GetPixel(159, 59));
    // The unshifted bounds serve as the base, so the font's own space around the letters drops out
    // and only the margins remain as the difference.
    const RECT rcPlain = pic.BoundsNot(RGB(0, 128, 0));
    m_label.SetTextMargins(20, 10, 0, 0);
    pic = RenderClient(m_label.m_hWnd);
    const RECT rcMargins = pic.BoundsNot(RGB(0, 128, 0));
    EXPECT_EQ(rcPlain.left + 20, rcMargins.left);
    EXPECT_EQ(rcPlain.top + 10, rcMargins.top);
}

// A 40 x 20 image, its left half red and its right half blue.
CExtBitmap MakeImage()
{
    CExtBitmap bmp;
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, 40, 20);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    // The right edges are exclusive: red covers columns 0 to 19 and blue 20 to 39.
    RECT rcLeft = {0, 0, 20, 20}, rcRight = {20, 0, 40, 20};
    HBRUSH hRed = ::CreateSolidBrush(kRed), hBlue = ::CreateSolidBrush(kBlue);
    ::FillRect(hDC, &rcLeft, hRed);
    ::FillRect(hDC, &rcRight, hBlue);
    ::DeleteObject(hRed);
    ::DeleteObject(hBlue);
    ::SelectObject(hDC, hOld);
    // The bitmap has been taken out of the DC first, as GDI calls that read bitmap bits require.
    // It is deleted before the return, so the result depends on bmp keeping the pixels itself.
    bmp.FromHBITMAP(hBitmap);
    bmp.ConvertTo32Bpp();
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return bmp;
}

TEST_F(LabelTest, ImageModes)
{
    const CExtBitmap image = MakeImage();
    ASSERT_FALSE(image.IsEmpty());
    struct Probe
    {
        int x;
        int y;
        COLORREF clr;
    };
    struct Case
    {
        // Mode 0 keeps the natural size, 1 tiles, 2 stretches both ways, 3 fits the whole image
        // in, and 4 fills the label and crops.
        int nMode;
        DWORD dwStyle;
        int cx;
        int cy;
        std::vector<Probe> probes;
        const char* pszName;
    };
    // In a 60 x 60 label the right-aligned image starts at 60 - 40 = 20; centred, it covers
    // columns 10 to 49 and rows 20 to 39. Tiling puts red again at 40. Fit scales by 1.5, leaving
    // 15 white rows above and below. Fill scales by 3 and cuts 30 columns from each side, so the
    // colours still meet at column 30.
    const Case cases[] = {
        {0, SS_LEFT, 60, 60, {{5, 5, kRed}, {35, 5, kBlue}, {45, 5, kWhite}, {5, 25, kWhite}}, "natural, top-left"},
        {0, SS_RIGHT, 60, 60, {{25, 5, kRed}, {55, 5, kBlue}, {15, 5, kWhite}}, "natural, right"},
        {0,
         SS_CENTER | SS_CENTERIMAGE,
         60,
         60,
         {{15, 25, kRed}, {45, 35, kBlue}, {5, 30, kWhite}, {30, 15, kWhite}, {30, 45, kWhite}},
         "natural, centred"},
        // A label smaller than the image shows a part at the natural size.
        {0, SS_LEFT, 30, 10, {{15, 5, kRed}, {25, 5, kBlue}}, "natural, cut"},
        {1, SS_LEFT, 60, 60, {{5, 5, kRed}, {35, 25, kBlue}, {45, 5, kRed}}, "skin, tiled"},
        {2, SS_LEFT, 60, 60, {{5, 5, kRed}, {25, 55, kRed}, {35, 5, kBlue}, {55, 55, kBlue}}, "skin, stretched"},
        // Fit: 60 x 30 in the middle of the square.
        {3, SS_LEFT, 60, 60, {{5, 10, kWhite}, {5, 20, kRed}, {25, 40, kRed}, {55, 40, kBlue}, {5, 50, kWhite}}, "fit"},
        // Fill: 120 x 60, cropped equally left and right.
        {4, SS_LEFT, 60, 60, {{3, 2, kRed}, {25, 57, kRed}, {35, 2, kBlue}, {57, 57, kBlue}}, "fill"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pszName);
        Create("", c.dwStyle, c.cx, c.cy);
        // The label object outlives each window, so every pass sets both the image and the mode
        // instead of relying on what the last one left.
        EXPECT_TRUE(m_label.SetImage(&image));
        m_label.SetImageMode(c.nMode);
        const test_support::PixelCapture pic = RenderClient(m_label.m_hWnd);
        // Scaling is smoothed (HALFTONE) differently by platforms: probes
        // stay away from edges and allow some tolerance.
        for (const Probe& p : c.probes)
            EXPECT_TRUE(IsNear(pic.GetPixel(p.x, p.y), p.clr, 24))
                << p.x << "," << p.y << " is " << std::hex << pic.GetPixel(p.x, p.y);
        m_label.DestroyWindow();
    }
    CExtLabel fresh;
    // The return value is the previous mode: 0 for a new label, then the 3 just set.
    EXPECT_EQ(0, fresh.SetImageMode(3));
    EXPECT_EQ(3, fresh.SetImageMode(0));
    EXPECT_TRUE(fresh.SetImage(&image));
    EXPECT_FALSE(fresh.GetImage().IsEmpty());
    // A null image is a valid request that empties the label's image, and it too reports success.
    EXPECT_TRUE(fresh.SetImage(nullptr));
    EXPECT_TRUE(fresh.GetImage().IsEmpty());
}

TEST_F(LabelTest, IconLabelPaintsTheStaticsIcon)
{
    // A 16 x 16 opaque green icon.
    BYTE andMask[16 * 16 / 8] = {};
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hColor = ::CreateCompatibleBitmap(hScreen, 16, 16);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hDC, hColor);
    RECT rc = {0, 0, 16, 16};
    HBRUSH hGreen = ::CreateSolidBrush(RGB(0, 160, 0));
    ::FillRect(hDC, &rc, hGreen);
    ::DeleteObject(hGreen);
    ::SelectObject(hDC, hOld);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    // The mask has one bit per pixel, 32 bytes in all. Zero bits mean opaque, so the whole square
    // shows the colour bitmap.
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, andMask);
    ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
    // CreateIconIndirect copies both bitmaps, so they can be deleted right after it; the icon
    // itself stays with the test, which destroys it at the end.
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hMask);
    ::DeleteObject(hColor);
    ASSERT_NE(nullptr, hIcon);

    // A static with an icon may take the icon's size. The two extra styles and the SetWindowPos
    // call below keep it at 48 x 48, which the probes depend on.
    Create("", SS_ICON | SS_CENTERIMAGE | SS_REALSIZECONTROL, 48, 48);
    m_label.SetIcon(hIcon);
    ::SetWindowPos(m_label.m_hWnd, nullptr, 0, 0, 48, 48, SWP_NOMOVE | SWP_NOZORDER);
    test_support::PixelCapture pic = RenderClient(m_label.m_hWnd);
    // The icon starts at (48 - 16) / 2 = 16 and covers pixels 16 to 31 both ways, so 24 lies
    // inside it and 10 outside.
    EXPECT_EQ(RGB(0, 160, 0), pic.GetPixel(24, 24)) << "centred";
    EXPECT_EQ(kWhite, pic.GetPixel(10, 10));
    m_label.EnableWindow(FALSE);
    pic = RenderClient(m_label.m_hWnd);
    // Only a difference is asked for, because the exact disabled colour is left to the painting
    // code.
    EXPECT_NE(RGB(0, 160, 0), pic.GetPixel(24, 24)) << "the disabled look";
    // The window goes first, so that no label still shows the icon when it is destroyed.
    m_label.DestroyWindow();
    ::DestroyIcon(hIcon);
}

class FakePopupServices : public CExtFramePopupServices
{
public:
    // The test switches this answer to check that an open menu suppresses the tip.
    bool IsAnyMenuTracking() override { return m_bTracking; }
    void CancelMenuTracking() override {}
    void ShowTip(HWND, const RECT&, LPCTSTR, int) override {}
    void HideTip() override {}
    bool TrackBarsMenu(CFrameWnd*, HWND, POINT) override { return false; }
    // The tip window is never created; only its address matters, to show that the label passes the
    // shared window on.
    CWnd* GetSharedTipWnd() override { return &m_tipWnd; }
    void ShowSharedTip(CWnd* pTipWnd, CWnd* pOwner, LPCTSTR lpszText, int nTipStyle, const RECT& rcScreen) override
    {
        // The arguments are overwritten by each request while the counter grows, so a suppressed
        // tip shows as an unchanged count.
        ++m_nShown;
        m_pTipWnd = pTipWnd;
        m_pOwner = pOwner;
        m_sText = lpszText;
        m_nTipStyle = nTipStyle;
        m_rc = rcScreen;
    }

    bool m_bTracking = false;
    CWnd m_tipWnd;
    int m_nShown = 0;
    CWnd* m_pTipWnd = nullptr;
    CWnd* m_pOwner = nullptr;
    CString m_sText;
    int m_nTipStyle = 0;
    CRect m_rc;
};

TEST_F(LabelTest, TipTextMakesTheLabelNotifyAndShowsInTheSharedTip)
{
    // Subclassing a static without SS_NOTIFY that has a tip text adds it.
    const HWND hStatic = ::CreateWindowExA(0, "STATIC", "Sala", WS_CHILD | WS_VISIBLE | SS_LEFT, 10, 10, 100, 20,
                                           m_window.hwnd(), nullptr, ::GetModuleHandleA(nullptr), nullptr);
    // The tip text is set before subclassing, since the style is to be adjusted at the moment the
    // label takes over the window.
    m_label.SetTipText("Sala do leilão");
    ASSERT_TRUE(m_label.SubclassWindow(hStatic));
    EXPECT_NE(0u, m_label.GetStyle() & SS_NOTIFY);
    // Detaching frees the label object for the Create call further down, and the raw window can
    // then be destroyed by its handle.
    m_label.UnsubclassWindow();
    ::DestroyWindow(hStatic);

    CExtLabel plain;
    // The opposite case: the style is asked for at creation, but without a tip text the label must
    // take it off again.
    ASSERT_TRUE(plain.Create("Sem dica", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(10, 40, 100, 60), m_pParent, 1051));
    EXPECT_EQ(0u, plain.GetStyle() & SS_NOTIFY) << "no tip text, no SS_NOTIFY";

    FakePopupServices services;
    // The fake lives on this test's stack, so the service installed before it is kept and put back
    // on the last line.
    CExtFramePopupServices* pOld = CExtServices::Installed<CExtFramePopupServices>();
    CExtServices::Install<CExtFramePopupServices>(&services);
    Create("Sala", SS_LEFT);
    m_label.SetTipText("Sala do leilão");
    ::SendMessageA(m_label.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(1, services.m_nShown);
    EXPECT_EQ(&services.m_tipWnd, services.m_pTipWnd);
    EXPECT_EQ(&m_label, services.m_pOwner);
    EXPECT_STREQ("Sala do leilão", services.m_sText);
    // 6 is the style a label uses when none has been set.
    EXPECT_EQ(6, services.m_nTipStyle);
    CRect rcWindow;
    m_label.GetWindowRect(&rcWindow);
    // The tip is given the label's whole window rectangle in screen coordinates, not the position
    // of the mouse.
    EXPECT_EQ(rcWindow, services.m_rc);
    // Not while a menu tracks, nor with tip style 0.
    services.m_bTracking = true;
    ::SendMessageA(m_label.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    // Tracking is switched off again, so that in the next move the tip style of 0 is the only
    // thing that can hold the tip back.
    services.m_bTracking = false;
    m_label.SetTipStyle(0);
    ::SendMessageA(m_label.m_hWnd, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(1, services.m_nShown);
    CExtServices::Install<CExtFramePopupServices>(pOld);
}

// A child that prints itself black.
LRESULT CALLBACK BlackChildProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    // wParam carries the DC to draw into. Painting there instead of on the screen is what lets the
    // child appear in its parent's printed picture.
    if (nMsg == WM_PRINTCLIENT)
    {
        RECT rc = {};
        ::GetClientRect(hWnd, &rc);
        ::FillRect(reinterpret_cast<HDC>(wParam), &rc, static_cast<HBRUSH>(::GetStockObject(BLACK_BRUSH)));
        return 0;
    }
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

TEST_F(LabelTest, PrintingTakesTheChildrenAlong)
{
    WNDCLASSA wc = {};
    wc.lpfnWndProc = BlackChildProc;
    wc.hInstance = ::GetModuleHandleA(nullptr);
    wc.lpszClassName = "LabelTestBlackChild";
    ::RegisterClassA(&wc);
    Create("", SS_LEFT, 60, 40);
    // The child covers columns 20 to 29 and rows 10 to 19 of the label.
    const HWND hChild = ::CreateWindowExA(0, "LabelTestBlackChild", "", WS_CHILD | WS_VISIBLE, 20, 10, 10, 10,
                                          m_label.m_hWnd, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(nullptr, hChild);
    const test_support::PixelCapture pic = RenderClient(m_label.m_hWnd);
    EXPECT_EQ(kWhite, pic.GetPixel(5, 5));
    EXPECT_EQ(RGB(0, 0, 0), pic.GetPixel(25, 15)) << "the child printed itself at its place";
    // The child's very first pixel: a drawing origin that was off by one to the right or downwards
    // would leave it white.
    EXPECT_EQ(RGB(0, 0, 0), pic.GetPixel(20, 10));
    // Column 35 is past the child's right edge, so its black must not spill over the rest of the
    // label.
    EXPECT_EQ(kWhite, pic.GetPixel(35, 15));
    ::DestroyWindow(hChild);
}

} // namespace
