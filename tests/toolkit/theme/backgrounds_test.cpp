// Inherited and docker backgrounds: the request that walks up real parent
// chains with the registered message, the docking-area band drawn into a
// memory DC, a window continuing its frame's band, and which children are
// drawn transparently over their parent.
#include <gtest/gtest.h>

#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/paint_manager.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <cstdlib>
#include <vector>

namespace backgrounds_test {

namespace {

// Checks background painting by its visible result: each test paints into a memory DC that starts
// white, captures it and compares pixels with known colours. The walk tests build a real chain of
// windows whose procedure follows the script in g_walk and logs who was asked, while the docker
// tests give themes known band colours through ColourProbe. The script, the high-contrast flag and
// the screen-depth override are shared between tests, so the fixtures set them before each test.
// The last test needs no pixels and asks only how child windows are classified.
const COLORREF kStart = RGB(0, 60, 220);   // colour 3001
const COLORREF kEnd = RGB(200, 40, 0);     // colour 3000
const COLORREF kFlat = RGB(120, 130, 140); // colour 1000
const COLORREF kPainted = RGB(255, 0, 0);

// Shared by all ColourProbe themes whatever their base, so switching it affects every probe alive
// at that moment.
bool g_bHighContrast = false;

// A theme whose colour table maps the band's and the flat docking area's
// colour ids to known colours.
template <class Base>
class ColourProbe : public Base
{
public:
    ColourProbe()
    {
        // The refresh comes first so that nothing it stores under the three ids can replace the
        // test's colours.
        this->RefreshFontsAndSysColors();
        SetColorId(3000, kEnd);
        SetColorId(3001, kStart);
        SetColorId(1000, kFlat);
    }
    bool IsHighContrast() override { return g_bHighContrast; }
    // Setting an id again replaces its colour, which the one-colour case relies on. The members
    // are reached through this-> because they live in a base that depends on the template
    // parameter.
    void SetColorId(int nColorId, COLORREF clr) { this->m_mapColorIds.SetAt(nColorId, this->InstallColor(clr)); }
};

// Compares channel by channel with the limit included: at tolerance 4, channel values 60 and 64
// match and 60 and 65 do not. The channels widen to int before the subtraction, so a negative
// difference does not wrap.
bool Near(COLORREF a, COLORREF b, int nTolerance)
{
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance && std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

// A 32-bit memory DC of a given size, cleared to white.
class MemoryDC
{
public:
    MemoryDC(int cx, int cy) : m_cx(cx), m_cy(cy)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof(bmi.bmiHeader);
        bmi.bmiHeader.biWidth = cx;
        // A negative height makes the bitmap top-down, with row 0 at the top as in the DC's
        // coordinates.
        bmi.bmiHeader.biHeight = -cy;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        void* pBits = nullptr;
        m_hBitmap = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        m_hDC = ::CreateCompatibleDC(nullptr);
        // The DC's first bitmap is kept because ours has to be selected out again before it can be
        // deleted.
        m_hOld = ::SelectObject(m_hDC, m_hBitmap);
        const RECT rc = {0, 0, cx, cy};
        ::FillRect(m_hDC, &rc, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
        m_dc.Attach(m_hDC);
    }
    ~MemoryDC()
    {
        // Detached first, otherwise the destructor of m_dc would delete the DC a second time.
        m_dc.Detach();
        ::SelectObject(m_hDC, m_hOld);
        ::DeleteDC(m_hDC);
        ::DeleteObject(m_hBitmap);
    }
    CDC* dc() { return &m_dc; }
    test_support::PixelCapture Capture() const
    {
        test_support::PixelCapture capture;
        const RECT rc = {0, 0, m_cx, m_cy};
        capture.CaptureDevice(m_hDC, rc);
        return capture;
    }

private:
    int m_cx, m_cy;
    HBITMAP m_hBitmap = nullptr;
    HDC m_hDC = nullptr;
    HGDIOBJ m_hOld = nullptr;
    CDC m_dc;
};

// ---------------------------------------------------------------------------
// The inherited-background walk

struct WalkScript
{
    // Windows in the order they received the message, the asking window included.
    std::vector<HWND> seen;
    // Null matches no window, so a fresh script describes a chain in which nobody paints or
    // refuses.
    HWND hWndPainter = nullptr;
    HWND hWndStopper = nullptr;
};
WalkScript g_walk;

// Plays every window of the chain. The answer travels back in the record that wParam points to,
// through m_bPainted and m_bStopped; the return value is 0 whether the window painted, refused or
// did nothing. Being logged comes before either action, so the painter and the stopper appear in
// the list too.
LRESULT CALLBACK WalkWndProc(HWND hWnd, UINT nMsg, WPARAM wParam, LPARAM lParam)
{
    if (nMsg == CExtPaintManager::g_nMsgPaintInheritedBackground)
    {
        g_walk.seen.push_back(hWnd);
        auto* pData = reinterpret_cast<CExtPaintManager::BarBackgroundPaintData*>(wParam);
        if (hWnd == g_walk.hWndPainter)
        {
            // The area comes from the window named in the record, not from the one handling the
            // message. For the 200 by 120 host it is larger than the 40 by 20 test bitmap, so the
            // fill covers all of it.
            RECT rc = {};
            ::GetClientRect(pData->m_pWnd->GetSafeHwnd(), &rc);
            pData->m_pDC->FillSolidRect(&rc, kPainted);
            pData->m_bPainted = true;
        }
        if (hWnd == g_walk.hWndStopper)
            pData->m_bStopped = true;
        return 0;
    }
    // Creation depends on this default handling: answering WM_NCCREATE with 0 would make
    // CreateWindow fail.
    return ::DefWindowProcA(hWnd, nMsg, wParam, lParam);
}

const char* WalkClassName()
{
    // The static initialiser registers the class on the first call only, and later calls just
    // return the name.
    static const char* pszName = [] {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = &WalkWndProc;
        wc.hInstance = ::GetModuleHandleA(nullptr);
        wc.lpszClassName = "ThemeBackgroundWalkWnd";
        ::RegisterClassA(&wc);
        return "ThemeBackgroundWalkWnd";
    }();
    return pszName;
}

// A top-level window with a chain of three nested child windows: top,
// outer, middle, host (innermost).
class WalkChain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Reset before the windows exist, so no handle or log entry from an earlier test is left
        // in the script.
        g_walk = WalkScript();
        // The top window is never shown, so the walk is tested on a chain that is not on screen.
        m_hWndTop = ::CreateWindowA(WalkClassName(), "top", WS_OVERLAPPEDWINDOW, 20, 20, 300, 200, nullptr, nullptr,
                                    nullptr, nullptr);
        m_hWndOuter = Child(m_hWndTop, 5);
        m_hWndMiddle = Child(m_hWndOuter, 5);
        m_hWndHost = Child(m_hWndMiddle, 5);
        m_theme.m_bBackgroundInheritance = true;
    }
    // Destroying the top window takes its three descendants with it.
    void TearDown() override { ::DestroyWindow(m_hWndTop); }
    static HWND Child(HWND hWndParent, int nInset)
    {
        return ::CreateWindowA(WalkClassName(), "child", WS_CHILD | WS_VISIBLE, nInset, nInset, 200, 120, hWndParent,
                               nullptr, nullptr, nullptr);
    }
    // FromHandle may return a temporary object, so the pointer is used for this call and not
    // stored.
    bool PaintHost(CDC* pDC) { return m_theme.PaintInheritedBackground(true, pDC, CWnd::FromHandle(m_hWndHost)); }

    HWND m_hWndTop = nullptr, m_hWndOuter = nullptr, m_hWndMiddle = nullptr, m_hWndHost = nullptr;
    ColourProbe<CExtPaintManagerXP> m_theme;
};

TEST_F(WalkChain, StopsAtTheFirstWindowThatPaints)
{
    g_walk.hWndPainter = m_hWndMiddle;
    MemoryDC mem(40, 20);
    EXPECT_TRUE(PaintHost(mem.dc()));
    // The walk begins with the host itself, and the outer and top windows are never asked.
    const std::vector<HWND> expected = {m_hWndHost, m_hWndMiddle};
    EXPECT_EQ(expected, g_walk.seen);
    EXPECT_TRUE(mem.Capture().IsUniform(RECT{0, 0, 40, 20}, kPainted));

    // The record names the window that painted.
    CExtPaintManager::BarBackgroundPaintData data(true, mem.dc(), CWnd::FromHandle(m_hWndHost), nullptr, 7);
    // Cleared because the second walk, made directly through the record, passes the same windows
    // again.
    g_walk.seen.clear();
    EXPECT_TRUE(data.Notify());
    EXPECT_EQ(m_hWndMiddle, data.m_pWndPainter->GetSafeHwnd());
    EXPECT_TRUE(data.m_bPainted);
    EXPECT_FALSE(data.m_bStopped);
}

TEST_F(WalkChain, AWindowThatRefusesEndsTheWalkUnpainted)
{
    g_walk.hWndStopper = m_hWndMiddle;
    // The outer window would paint if it were reached, so an untouched bitmap shows that the
    // refusal ended the walk one level below it.
    g_walk.hWndPainter = m_hWndOuter;
    MemoryDC mem(40, 20);
    CExtPaintManager::BarBackgroundPaintData data(true, mem.dc(), CWnd::FromHandle(m_hWndHost), nullptr, 0);
    EXPECT_FALSE(data.Notify());
    const std::vector<HWND> expected = {m_hWndHost, m_hWndMiddle};
    EXPECT_EQ(expected, g_walk.seen);
    EXPECT_EQ(nullptr, data.m_pWndPainter);
    EXPECT_FALSE(data.m_bPainted);
    EXPECT_TRUE(mem.Capture().IsUniform(RECT{0, 0, 40, 20}, RGB(255, 255, 255)));
}

TEST_F(WalkChain, EndsAtTheTopLevelWindowWhenNobodyPaints)
{
    MemoryDC mem(40, 20);
    EXPECT_FALSE(PaintHost(mem.dc()));
    // Innermost to outermost, each window once, with the top-level window as the last.
    const std::vector<HWND> expected = {m_hWndHost, m_hWndMiddle, m_hWndOuter, m_hWndTop};
    EXPECT_EQ(expected, g_walk.seen);
}

// The shipped themes leave inheritance off: nothing is asked.
TEST_F(WalkChain, NothingIsSentWhileInheritanceIsOff)
{
    // A willing painter is in place, so a message sent by mistake would show up as a painted
    // result as well as a log entry.
    g_walk.hWndPainter = m_hWndMiddle;
    MemoryDC mem(40, 20);
    CExtPaintManagerOffice2007_R2_LunaBlue lunaBlue;
    EXPECT_FALSE(lunaBlue.IsBackgroundInheritanceEnabled());
    EXPECT_FALSE(lunaBlue.PaintInheritedBackground(true, mem.dc(), CWnd::FromHandle(m_hWndHost)));
    m_theme.m_bBackgroundInheritance = false;
    EXPECT_FALSE(PaintHost(mem.dc()));
    EXPECT_TRUE(g_walk.seen.empty());
    // No object, no DC: nothing either.
    m_theme.m_bBackgroundInheritance = true;
    // Inheritance is on again here, so only the null argument can account for the refusal.
    EXPECT_FALSE(m_theme.PaintInheritedBackground(true, mem.dc(), nullptr));
    EXPECT_FALSE(m_theme.PaintInheritedBackground(true, nullptr, CWnd::FromHandle(m_hWndHost)));
    EXPECT_TRUE(g_walk.seen.empty());
}

// ---------------------------------------------------------------------------
// Docking-area and docker backgrounds

class DockerBackgrounds : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_bHighContrast = false;
        // Fixes the depth the themes see, so the results do not depend on the machine's display.
        // TearDown runs even after a failed ASSERT, so the override does not leak into other
        // tests.
        SetThemeScreenBitsPerPixelOverride(32);
    }
    void TearDown() override
    {
        g_bHighContrast = false;
        SetThemeScreenBitsPerPixelOverride(0);
    }
};

// The Office 2003 band: colour 3001 at the left edge running into colour
// 3000 over the first 686 pixels, then flat.
TEST_F(DockerBackgrounds, DockingAreaGradientEnds)
{
    ColourProbe<CExtPaintManagerOffice2003> office2003;
    // With an empty reference rectangle the expected band follows from the target rectangle alone.
    const RECT rcReference = {0, 0, 0, 0};
    {
        MemoryDC mem(800, 6);
        EXPECT_TRUE(office2003.PaintDockingAreaBackground(true, mem.dc(), RECT{0, 0, 800, 6}, rcReference));
        const test_support::PixelCapture capture = mem.Capture();
        capture.SaveForDebug("docking_area_800");
        EXPECT_TRUE(Near(kStart, capture.GetPixel(0, 3), 4)) << std::hex << capture.GetPixel(0, 3);
        EXPECT_TRUE(Near(kEnd, capture.GetPixel(685, 3), 4)) << std::hex << capture.GetPixel(685, 3);
        // Pixel 343 is half of 686, so each channel is the mean of the two ends: (0+200)/2 = 100,
        // (60+40)/2 = 50 and (220+0)/2 = 110.
        EXPECT_TRUE(Near(RGB(100, 50, 110), capture.GetPixel(343, 3), 6)) << std::hex << capture.GetPixel(343, 3);
        EXPECT_TRUE(capture.IsUniform(RECT{686, 0, 800, 6}, kEnd));
    }
    {
        MemoryDC mem(200, 6);
        EXPECT_TRUE(office2003.PaintDockingAreaBackground(true, mem.dc(), RECT{0, 0, 200, 6}, rcReference));
        const test_support::PixelCapture capture = mem.Capture();
        EXPECT_TRUE(Near(kStart, capture.GetPixel(0, 0), 4));
        // An area narrower than 686 pixels still gets the whole band: it is squeezed to 200 pixels
        // and reaches the end colour at pixel 199.
        EXPECT_TRUE(Near(kEnd, capture.GetPixel(199, 5), 4));
    }
    // Without a second colour, in high contrast and in the base class the
    // area is flat.
    struct Row
    {
        const char* pszCase;
        CExtPaintManager* pPM;
        bool bHighContrast;
        COLORREF clrExpected;
    };
    ColourProbe<CExtPaintManagerOffice2003> oneColour;
    // Giving both ends the same colour is what "without a second colour" means here; the entry is
    // not removed.
    oneColour.SetColorId(3001, kEnd);
    ColourProbe<CExtPaintManagerXP> xp;
    ColourProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    const Row rows[] = {
        {"one colour", &oneColour, false, kEnd},
        {"Office 2003, high contrast", &office2003, true, kFlat},
        {"XP", &xp, false, kFlat},
        {"Luna-Blue, high contrast", &lunaBlue, true, kFlat},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        // Set before painting because the theme asks for it during the call. The last row leaves
        // it on, and TearDown clears it.
        g_bHighContrast = row.bHighContrast;
        MemoryDC mem(100, 4);
        EXPECT_TRUE(row.pPM->PaintDockingAreaBackground(true, mem.dc(), RECT{0, 0, 100, 4}, rcReference));
        EXPECT_TRUE(mem.Capture().IsUniform(RECT{0, 0, 100, 4}, row.clrExpected));
    }
}

// The docker background of a rectangle: flat colour 1000 in the base
// themes; the Office 2003 band laid over the outer frame, so that a
// rectangle 343 pixels into the frame starts half-way through the band.
TEST_F(DockerBackgrounds, RectangleAgainstTheOuterFrame)
{
    ColourProbe<CExtPaintManagerXP> xp;
    ColourProbe<CExtPaintManagerOffice2003> office2003;
    const RECT rc = {0, 0, 100, 4};
    {
        MemoryDC mem(100, 4);
        // The same offset frame shifts the Office 2003 band below, but the base theme ignores it.
        EXPECT_TRUE(xp.PaintDockerBackgroundRect(true, mem.dc(), rc, RECT{-343, -10, 457, 100}));
        EXPECT_TRUE(mem.Capture().IsUniform(rc, kFlat));
    }
    struct Row
    {
        const char* pszCase;
        RECT rcOuter;
        COLORREF clrAtLeft;
    };
    // The frame's left edge sets where the band starts. With the edge at -343, pixel 0 of the
    // rectangle lies 343 pixels into the 800-pixel frame, half-way along the 686-pixel band. With
    // an empty frame the band starts at the rectangle's own left edge.
    const Row rows[] = {
        {"frame starting at the rectangle", {0, -10, 800, 100}, kStart},
        {"rectangle 343 pixels into the frame", {-343, -10, 457, 100}, RGB(100, 50, 110)},
        {"no frame", {0, 0, 0, 0}, kStart},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszCase);
        // The bitmap is 40 pixels wider than the rectangle, leaving a white strip that would
        // reveal painting past its right edge.
        MemoryDC mem(140, 4);
        EXPECT_TRUE(office2003.PaintDockerBackgroundRect(true, mem.dc(), rc, row.rcOuter));
        const test_support::PixelCapture capture = mem.Capture();
        EXPECT_TRUE(Near(row.clrAtLeft, capture.GetPixel(0, 2), 6)) << std::hex << capture.GetPixel(0, 2);
        // Nothing outside the rectangle.
        EXPECT_TRUE(capture.IsUniform(RECT{100, 0, 140, 4}, RGB(255, 255, 255)));
    }
}

// The schemes' own band colours: Luna-Blue (the client's theme) has one
// colour for both ends, Release 2 Silver a band from RGB(215,215,229) to
// RGB(243,243,247).
TEST_F(DockerBackgrounds, DockingAreaOfTheOffice2007Schemes)
{
    const RECT rcReference = {0, 0, 0, 0};
    // The scheme classes are used directly, since ColourProbe would overwrite the very colour ids
    // being checked.
    CExtPaintManagerOffice2007_R2_LunaBlue lunaBlue;
    lunaBlue.RefreshFontsAndSysColors();
    lunaBlue.SetupThemeColors();
    {
        MemoryDC mem(800, 4);
        EXPECT_TRUE(lunaBlue.PaintDockingAreaBackground(true, mem.dc(), RECT{0, 0, 800, 4}, rcReference));
        EXPECT_TRUE(mem.Capture().IsUniform(RECT{0, 0, 800, 4}, RGB(191, 219, 255)));
    }
    CExtPaintManagerOffice2007_R2_Silver silver;
    silver.RefreshFontsAndSysColors();
    silver.SetupThemeColors();
    MemoryDC mem(800, 4);
    EXPECT_TRUE(silver.PaintDockingAreaBackground(true, mem.dc(), RECT{0, 0, 800, 4}, rcReference));
    const test_support::PixelCapture capture = mem.Capture();
    EXPECT_TRUE(Near(RGB(215, 215, 229), capture.GetPixel(0, 1), 2)) << std::hex << capture.GetPixel(0, 1);
    EXPECT_TRUE(Near(RGB(243, 243, 247), capture.GetPixel(685, 1), 2)) << std::hex << capture.GetPixel(685, 1);
    EXPECT_TRUE(capture.IsUniform(RECT{686, 0, 800, 4}, RGB(243, 243, 247)));
}

// A window inside a frame continues the frame's band at its own place.
TEST_F(DockerBackgrounds, AWindowContinuesItsFramesBand)
{
    // The frame must live on the heap: CFrameWnd deletes itself when its window is destroyed, so
    // the DestroyWindow call at the end also frees it and the pointer is dead afterwards.
    CFrameWnd* pFrame = new CFrameWnd;
    ASSERT_TRUE(pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300)));
    CRect rcFrameClient;
    pFrame->GetClientRect(&rcFrameClient);
    CWnd* pChild = new CWnd;
    ASSERT_TRUE(
        pChild->Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(50, 10, 150, 40), pFrame, 1));

    ColourProbe<CExtPaintManagerOffice2007_R2_LunaBlue> lunaBlue;
    // The reference is the band painted over the frame's whole client area, and the child's pixels
    // are then looked up in it.
    MemoryDC reference(rcFrameClient.Width(), rcFrameClient.Height());
    ASSERT_TRUE(lunaBlue.PaintDockingAreaBackground(true, reference.dc(), rcFrameClient, RECT{}));
    MemoryDC mem(100, 30);
    EXPECT_TRUE(lunaBlue.PaintDockerBackground(true, mem.dc(), pChild));
    const test_support::PixelCapture expected = reference.Capture();
    const test_support::PixelCapture actual = mem.Capture();
    for (int x : {0, 37, 99})
    {
        SCOPED_TRACE(x);
        // The child sits at (50, 10) in the frame, so its pixel (37, 10) has to match the frame's
        // pixel (87, 20).
        EXPECT_TRUE(Near(expected.GetPixel(x + 50, 20), actual.GetPixel(x, 10), 2))
            << std::hex << expected.GetPixel(x + 50, 20) << " " << actual.GetPixel(x, 10);
    }

    // On a palette display the Office 2003 line does not continue the band;
    // the base class fills the window flat.
    SetThemeScreenBitsPerPixelOverride(8);
    // The 8-bit override stays on until TearDown, so the remaining checks of this test run with it
    // too.
    EXPECT_FALSE(lunaBlue.IsDockerBackgroundInherited(pChild));
    EXPECT_FALSE(lunaBlue.PaintDockerBackground(true, mem.dc(), pChild));
    ColourProbe<CExtPaintManager> base;
    // The DC still holds the band from the first call, so a uniform result proves that the whole
    // window was painted over.
    EXPECT_TRUE(base.PaintDockerBackground(true, mem.dc(), pChild));
    EXPECT_TRUE(mem.Capture().IsUniform(RECT{0, 0, 100, 30}, kFlat));

    // The plain client background: colour 15 over the client rectangle,
    // only for a visible window.
    const COLORREF kPlain = base.GetColor(15, pChild);
    // Were this colour white, the check on the hidden window could not tell a painted bitmap from
    // an untouched one.
    ASSERT_NE(RGB(255, 255, 255), kPlain);
    // A child counts as visible only while its parents are shown as well, and the frame has been
    // hidden until now.
    pFrame->ShowWindow(SW_SHOWNOACTIVATE);
    EXPECT_TRUE(base.PaintPlainClientBackground(mem.dc(), pChild));
    EXPECT_TRUE(mem.Capture().IsUniform(RECT{0, 0, 100, 30}, kPlain));
    pChild->ShowWindow(SW_HIDE);
    // A new white bitmap is needed because the old one already holds the plain colour.
    MemoryDC hidden(100, 30);
    EXPECT_FALSE(base.PaintPlainClientBackground(hidden.dc(), pChild));
    EXPECT_TRUE(hidden.Capture().IsUniform(RECT{0, 0, 100, 30}, RGB(255, 255, 255)));
    pFrame->DestroyWindow();
}

TEST(TransparentChildren, WhichChildrenTheParentPaintsOver)
{
    test_support::TestWindow parent(200, 100);
    struct Row
    {
        const char* pszClass;
        DWORD dwStyle;
        bool bTransparent;
        bool bTransparentWithTaskBandColours;
    };
    // The owner-drawn button is the one row whose answer depends on the task-band flag; the edit
    // control stays opaque and the others transparent either way.
    const Row rows[] = {
        {"Static", SS_LEFT, true, true},
        {"STATIC", SS_ICON, true, true},
        {"Edit", ES_LEFT, false, false},
        {"Button", BS_PUSHBUTTON, true, true},
        {"Button", BS_AUTOCHECKBOX, true, true},
        {"Button", BS_GROUPBOX, true, true},
        {"Button", BS_AUTORADIOBUTTON, true, true},
        {"Button", BS_OWNERDRAW, false, true},
    };
    // The flag belongs to the global paint manager and outlives the test, so its value is saved
    // here and put back after the loop.
    const bool bTaskBand = g_PaintManager.m_bTaskBandColorsValid;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.pszClass << " " << row.dwStyle);
        HWND hWnd = ::CreateWindowA(row.pszClass, "x", WS_CHILD | WS_VISIBLE | row.dwStyle, 0, 0, 50, 20, parent,
                                    nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, hWnd);
        g_PaintManager.m_bTaskBandColorsValid = false;
        EXPECT_EQ(row.bTransparent, IsBackgroundTransparentChild(hWnd));
        // The filter has to agree with the direct question for the same child.
        EXPECT_EQ(row.bTransparent, KeepTransparentChildFilter(nullptr, parent, hWnd, nullptr));
        g_PaintManager.m_bTaskBandColorsValid = true;
        // Asked again for the same window after only the flag has changed, so the answer must
        // follow the flag's present value and not one remembered from the first call.
        EXPECT_EQ(row.bTransparentWithTaskBandColours, IsBackgroundTransparentChild(hWnd));
        ::DestroyWindow(hWnd);
    }
    g_PaintManager.m_bTaskBandColorsValid = bTaskBand;
    // A null handle is answered with false.
    EXPECT_FALSE(IsBackgroundTransparentChild(nullptr));
}

} // namespace

} // namespace backgrounds_test
