// Popup shadows: the generated shadow images against their edge profiles,
// the layered shadow window's geometry and alpha at known pixels, the
// fall-back when layered windows cannot be loaded, and the painted shadow's
// brightness at known pixels, its repaint and its bounds.
#include <gtest/gtest.h>

#include "popup_test_support.h"
#include "tests/support/pixel_capture.h"
#include "toolkit/base/bitmap.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <cstdint>

namespace {

using popup_test::DibTarget;
using popup_test::FakeClock;
using popup_test::PopupSwitches;
using popup_test::TestPopup;

// Each size is built as a file in memory and loaded back, so the checks see what a reader of the
// file gets. 32 x 32 pixels of 4 bytes make 4096 bytes; the other 54 of the 4150 are the size of
// the two BMP headers.
TEST(ShadowImages, FilesCarryTheEdgeProfiles)
{
    for (int n = 1; n <= 6; ++n)
    {
        SCOPED_TRACE(n);
        const std::vector<BYTE> file = CExtShadowCtrl::BuildShadowImageFile(n);
        ASSERT_EQ(4150u, file.size());
        CExtBitmap image;
        ASSERT_TRUE(image.LoadFromMemory(file.data(), file.size()));
        EXPECT_EQ(CSize(32, 32), image.GetSize());
        EXPECT_EQ(32, image.GetBitsPerPixel());
        const BYTE* pRight = CExtShadowCtrl::GetRightEdgeAlpha(n);
        const BYTE* pBottom = CExtShadowCtrl::GetBottomEdgeAlpha(n);
        // k counts outward from the inner side of the strip: with n = 4 it visits columns 28 to
        // 31. Row 16 and column 16 are the middle of the image, away from the corners, where the
        // plain profile applies.
        for (int k = 0; k < n; ++k)
        {
            BYTE nAlpha = 0;
            EXPECT_EQ(RGB(0, 0, 0), image.GetPixelColor(32 - n + k, 16, &nAlpha));
            EXPECT_EQ(pRight[k], nAlpha) << "right edge " << k;
            EXPECT_EQ(RGB(0, 0, 0), image.GetPixelColor(16, 32 - n + k, &nAlpha));
            EXPECT_EQ(pBottom[k], nAlpha) << "bottom edge " << k;
        }
        // Starts at 255 so that the 0 expected below must have been written by the call.
        BYTE nAlpha = 255;
        EXPECT_EQ(RGB(255, 255, 255), image.GetPixelColor(16, 16, &nAlpha)) << "white inside";
        EXPECT_EQ(0, nAlpha);
        image.GetPixelColor(31, 0, &nAlpha);
        EXPECT_EQ(0, nAlpha) << "the right strip starts n pixels down";
    }
    // Sizes outside 1 to 6 give an empty file here; they are not clamped. CExtShadowCtrl::Create
    // differs for large sizes: it accepts 9 and uses size 6.
    EXPECT_TRUE(CExtShadowCtrl::BuildShadowImageFile(0).empty());
    EXPECT_TRUE(CExtShadowCtrl::BuildShadowImageFile(7).empty());
    // The loop compares the images with the same tables, so a changed table would pass there.
    // These two fixed values tie down the tables themselves.
    EXPECT_EQ(58, CExtShadowCtrl::GetRightEdgeAlpha(1)[0]);
    EXPECT_EQ(75, CExtShadowCtrl::GetBottomEdgeAlpha(6)[0]);
}

// The alpha of the composed shadow at window-relative (x, y).
BYTE ComposedAlpha(CExtShadowCtrl& shadow, int x, int y, COLORREF* pColor = nullptr)
{
    // GetObject fills a whole DIBSECTION just for a DIB section, so the size test also rejects a
    // null handle or a device-dependent bitmap. Such a bitmap reads as alpha 0 and leaves *pColor
    // as it was.
    DIBSECTION ds = {};
    if (::GetObject(shadow.GetComposedBitmap().GetSafeHandle(), sizeof ds, &ds) != sizeof ds ||
        ds.dsBm.bmBits == nullptr)
        return 0;
    ::GdiFlush();
    const int cy = ds.dsBm.bmHeight;
    // A negative height marks rows stored from the top, so y is used directly. Otherwise the rows
    // start at the bottom and y is mirrored: in a bitmap 154 high, y = 0 is row 153.
    const int nRow = ds.dsBmih.biHeight < 0 ? y : cy - 1 - y;
    // Rows of 32-bit pixels have no padding, so bmWidth is also the row pitch in pixels. The
    // coordinates are not checked; they must lie inside the bitmap.
    const RGBQUAD px = static_cast<const RGBQUAD*>(ds.dsBm.bmBits)[nRow * ds.dsBm.bmWidth + x];
    if (pColor != nullptr)
        *pColor = RGB(px.rgbRed, px.rgbGreen, px.rgbBlue);
    return px.rgbReserved;
}

// Calls Create directly, so the geometry and the composed bitmap are checked even on a display
// where the popup itself would choose the painted shadow.
TEST(ShadowCtrl, LayeredShadowGeometryAndAlpha)
{
    // Declared first because it saves the switches before they are changed below. Locals are
    // destroyed in reverse, so the popup goes before the timer is uninstalled and the switches are
    // put back.
    PopupSwitches switches;
    FakeClock clock;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    CExtPopupMenuWnd::g_bMenuWithShadows = true;
    TestPopup popup;
    ASSERT_TRUE(popup.Open(CRect(100, 120, 300, 270)));
    CExtShadowCtrl& shadow = popup.GetShadowCtrl();
    ASSERT_TRUE(shadow.IsAvailable()) << "layered windows under this display";
    // The popup takes the layered shadow only where the screen blends it.
    EXPECT_EQ(CExtShadowCtrl::DisplayBlendsLayeredWindows(), popup.UsesLayeredShadow());
    EXPECT_NE(popup.UsesLayeredShadow(), popup.UsesPaintedShadow());
    if (popup.UsesLayeredShadow())
    {
        EXPECT_EQ(0, popup.GetShadowSize());
    }

    ASSERT_TRUE(shadow.Create(popup.m_hWnd, 4));
    CRect rcShadow;
    ::GetWindowRect(shadow.m_hWnd, &rcShadow);
    // The shadow window starts at the popup's own corner and covers it, reaching 4 pixels further
    // right and down: 300 + 4 and 270 + 4.
    EXPECT_EQ(CRect(100, 120, 304, 274), rcShadow);
    const LONG_PTR nExStyle = ::GetWindowLongPtr(shadow.m_hWnd, GWL_EXSTYLE);
    // The mask ignores other extended styles. With the layered style, the transparent one lets
    // mouse input through to the windows below, which matters because this window also covers the
    // popup.
    EXPECT_EQ(WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST,
              nExStyle & (WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST));
    EXPECT_TRUE(::IsWindowVisible(shadow.m_hWnd));
    EXPECT_EQ(popup.m_hWnd, shadow.GetOwnerHwnd());
    char szClass[64] = {};
    ::GetClassNameA(shadow.m_hWnd, szClass, sizeof szClass);
    EXPECT_STREQ("Talvex-Shadow", szClass);
    // The message is sent with lParam 0, so the handler has no rectangle to read and must still
    // answer 0.
    EXPECT_EQ(0, ::SendMessage(shadow.m_hWnd, WM_NCCALCSIZE, FALSE, 0));

    // Middle of the right strip and of the bottom strip: the profile of size
    // 4, premultiplied black; inside the owner: nothing.
    const BYTE kRight[] = {68, 59, 46, 31};
    // The bottom profile is the right one with a darker step in front: 74, then the 68, 59 and 46
    // that begin the right profile.
    const BYTE kBottom[] = {74, 68, 59, 46};
    for (int k = 0; k < 4; ++k)
    {
        // Not black, so a failed read, which leaves the colour unwritten, shows up in the check
        // below.
        COLORREF clr = 1;
        EXPECT_EQ(kRight[k], ComposedAlpha(shadow, 200 + k, 75, &clr)) << k;
        EXPECT_EQ(RGB(0, 0, 0), clr);
        EXPECT_EQ(kBottom[k], ComposedAlpha(shadow, 100, 150 + k)) << k;
    }
    EXPECT_EQ(0, ComposedAlpha(shadow, 100, 75));
    // x = 202 lies in the right strip's columns, 200 to 203, but y = 1 is above its start. The
    // next check does the same for the bottom strip, whose rows are 150 to 153.
    EXPECT_EQ(0, ComposedAlpha(shadow, 202, 1)) << "the strip starts below the owner's top";
    EXPECT_EQ(0, ComposedAlpha(shadow, 1, 152)) << "and right of its left edge";
    EXPECT_GT(ComposedAlpha(shadow, 201, 151), 0) << "the corner";

    // Moved and shadowed again: the earlier shadow window goes.
    HWND hShadow = shadow.m_hWnd;
    // SWP_NOSIZE keeps the popup at 200 x 150, so the new shadow must end at 110 + 200 + 4 = 314
    // and 130 + 150 + 4 = 284.
    popup.SetWindowPos(nullptr, 110, 130, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(shadow.Create(popup.m_hWnd, 4));
    EXPECT_FALSE(::IsWindow(hShadow));
    ::GetWindowRect(shadow.m_hWnd, &rcShadow);
    EXPECT_EQ(CRect(110, 130, 314, 284), rcShadow);

    // The popup takes its shadow window with it.
    hShadow = shadow.m_hWnd;
    popup.DestroyWindow();
    EXPECT_FALSE(::IsWindow(hShadow));
    // The popup object outlives its window, so the shadow object can still be asked; its bitmap
    // must be gone as well as its window.
    EXPECT_EQ(nullptr, shadow.GetComposedBitmap().GetSafeHandle());
}

// A popup with a combined area: the owner's button above the items. The
// shadow outlines both and leaves both clear.
class CombinedPopup : public TestPopup
{
public:
    // Leaves the top 20 rows out of the item area. The button set by the test fills the first 80
    // columns of them.
    void GetItemAreaRect(RECT& rc) override { ::SetRect(&rc, 0, 20, 200, 150); }
};

TEST(ShadowCtrl, LayeredShadowOfACombinedArea)
{
    PopupSwitches switches;
    FakeClock clock;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    CombinedPopup popup;
    const CRect rcButton(100, 120, 180, 140);
    // Set before Open, in screen coordinates. Relative to the popup at (100, 120) the button is
    // (0, 0) to (80, 20).
    popup.SetExcludeArea(&rcButton, true, CExtPopupBaseWnd::COMBINED_BELOW);
    ASSERT_TRUE(popup.Open(CRect(100, 120, 300, 270)));
    CExtShadowCtrl& shadow = popup.GetShadowCtrl();
    ASSERT_TRUE(shadow.Create(popup.m_hWnd, 4));
    const BYTE kRight[] = {68, 59, 46, 31};
    for (int k = 0; k < 4; ++k)
    {
        // The button's right edge is at x = 80, so its strip covers columns 80 to 83. Row 10 is
        // far enough below the button's top for the full profile.
        EXPECT_EQ(kRight[k], ComposedAlpha(shadow, 80 + k, 10)) << "right of the button " << k;
        EXPECT_EQ(kRight[k], ComposedAlpha(shadow, 200 + k, 85)) << "right of the items " << k;
    }
    EXPECT_EQ(0, ComposedAlpha(shadow, 40, 10)) << "the button is clear";
    // Row 21 lies in rows 20 to 23, where the button's own bottom strip would be, so the item area
    // has to be cleared after or left out of that strip.
    EXPECT_EQ(0, ComposedAlpha(shadow, 40, 21)) << "the items are clear where the button's shadow would fall";
    // Column 150 is past the button's strip and above the items: part of the shadow window that
    // neither outline reaches.
    EXPECT_EQ(0, ComposedAlpha(shadow, 150, 10)) << "nothing beside the button";
    popup.DestroyWindow();
}

TEST(ShadowCtrl, SizesAndOwnersThatCannotHaveAShadow)
{
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.CreateEx(0, AfxRegisterWndClass(0), "", WS_CHILD, 0, 0, 10, 10, parent.m_hWnd, nullptr));
    {
        CExtShadowCtrl shadow;
        EXPECT_FALSE(shadow.Create(child.m_hWnd, 4)) << "a child window owns no shadow";
        EXPECT_FALSE(shadow.Create(nullptr, 4));
        EXPECT_FALSE(shadow.Create(parent.m_hWnd, 0));
    }
    {
        CExtShadowCtrl shadow;
        // The owner is a plain top-level window that has not been shown, so Create needs neither a
        // popup class nor a visible owner.
        ASSERT_TRUE(shadow.Create(parent.m_hWnd, 9));
        EXPECT_EQ(CRect(0, 0, 6, 6), shadow.GetShadowOffsets()) << "size 9 uses the size-6 image";
        EXPECT_EQ(CRect(10, 10, 10, 10), shadow.GetShadowPadding());
        CRect rc;
        ::GetWindowRect(shadow.m_hWnd, &rc);
        // The 100 x 100 owner grows by the clamped 6, not by the requested 9. The alphas below are
        // the first and last columns of that strip, 100 and 105.
        EXPECT_EQ(CSize(106, 106), rc.Size());
        EXPECT_EQ(64, ComposedAlpha(shadow, 100, 50));
        EXPECT_EQ(13, ComposedAlpha(shadow, 105, 50));
    }
    child.DestroyWindow();
    parent.DestroyWindow();
}

// When the layered-window functions cannot be loaded the popup still shows,
// opaque, and falls back to the painted shadow.
TEST(ShadowCtrl, MissingLayeredFunctionsFallBackToAnOpaquePopup)
{
    PopupSwitches switches;
    FakeClock clock;
    CExtPopupMenuWnd::g_nDefAnimationType = 0;
    CExtPopupMenuWnd::g_bMenuWithShadows = true;
    // Both pointers are process-wide, so they are kept and put back after the inner block. The
    // popup lives and dies inside that block, with the functions absent throughout.
    const auto pfnUpdate = g_PaintManager.m_pfnUpdateLayeredWindow;
    const auto pfnAttributes = g_PaintManager.m_pfnSetLayeredWindowAttributes;
    g_PaintManager.m_pfnUpdateLayeredWindow = nullptr;
    g_PaintManager.m_pfnSetLayeredWindowAttributes = nullptr;
    {
        TestPopup popup;
        // Asks the test popup for a layered shadow when its animation ends. UsesLayeredShadow()
        // must hold that back, which the null shadow window below confirms.
        popup.m_nLayeredShadowSize = 4;
        ASSERT_TRUE(popup.Open(CRect(100, 120, 300, 270)));
        EXPECT_TRUE(::IsWindowVisible(popup.m_hWnd));
        // A layered window stays undrawn until one of the two functions has been called for it, so
        // with both absent the popup must not carry the style.
        EXPECT_EQ(0, ::GetWindowLongPtr(popup.m_hWnd, GWL_EXSTYLE) & WS_EX_LAYERED);
        EXPECT_FALSE(popup.UsesLayeredShadow());
        EXPECT_TRUE(popup.UsesPaintedShadow());
        EXPECT_FALSE(popup.GetShadowCtrl().Create(popup.m_hWnd, 4));
        EXPECT_EQ(nullptr, popup.GetShadowCtrl().m_hWnd);
        test_support::PixelCapture capture;
        ASSERT_TRUE(capture.CaptureWindow(popup.m_hWnd));
        EXPECT_EQ(RGB(200, 0, 0), capture.GetPixel(100, 75));
        popup.DestroyWindow();
    }
    g_PaintManager.m_pfnUpdateLayeredWindow = pfnUpdate;
    g_PaintManager.m_pfnSetLayeredWindowAttributes = pfnAttributes;
}

// Brightness 75 next to the popup, 100 at the outer edge, size 4: the
// steps 75, 81, 87, 93 percent of white.
TEST(WndShadow, PaintedShadowAtKnownPixels)
{
    DibTarget target(160, 120);
    const CRect rcPopup(10, 10, 110, 80);
    target.FillSolidRect(&rcPopup, RGB(200, 0, 0));
    CExtWndShadow shadow;
    const CRect rcNone(0, 0, 0, 0);
    ASSERT_TRUE(shadow.Paint(nullptr, target, rcPopup, rcNone, rcNone, 4, 75, 100, true));
    // The products are cut, not rounded: 81 percent of 255 is 206.55 and gives 206, 0xCE; 87
    // percent is 221.85 and gives 221, 0xDD.
    const uint32_t kSteps[] = {0xBFBFBF, 0xCECECE, 0xDDDDDD, 0xEDEDED}; // 191, 206, 221, 237
    for (int k = 0; k < 4; ++k)
    {
        // The rectangle's right and bottom are exclusive, so row 80 and column 110 are the first
        // pixels outside the popup and take the darkest step.
        EXPECT_EQ(kSteps[k], target.Pixel(60, 80 + k)) << "bottom strip " << k;
        EXPECT_EQ(kSteps[k], target.Pixel(110 + k, 45)) << "right strip " << k;
    }
    EXPECT_EQ(0xFFFFFFu, target.Pixel(60, 84)) << "outside the shadow";
    EXPECT_EQ(0xC80000u, target.Pixel(105, 75)) << "the popup itself is not touched";
    // The rounded ends: the strips begin 2s from the popup's corner.
    EXPECT_EQ(0xBFBFBFu, target.Pixel(10 + 8, 80)) << "end of the bottom strip";
    // One pixel before the full strip the shadow is already one step lighter, and at 4 pixels from
    // the corner it has faded out.
    EXPECT_EQ(0xCECECEu, target.Pixel(10 + 7, 80));
    EXPECT_EQ(0xFFFFFFu, target.Pixel(10 + 4, 80));
    EXPECT_EQ(0xBFBFBFu, target.Pixel(110, 10 + 8)) << "top of the right strip";
    EXPECT_EQ(0xFFFFFFu, target.Pixel(110, 10 + 3));
    EXPECT_EQ(0xBFBFBFu, target.Pixel(110, 80)) << "the corner next to the popup";

    // A repaint darkens the saved screen, not the shadow already there; the
    // kept strips give the same picture.
    ASSERT_TRUE(shadow.Paint(nullptr, target, rcPopup, rcNone, rcNone, 4, 75, 100, false));
    EXPECT_EQ(kSteps[0], target.Pixel(60, 80));
    CExtWndShadow fresh;
    ASSERT_TRUE(fresh.Paint(nullptr, target, rcPopup, rcNone, rcNone, 4, 75, 100, false));
    // The fresh object has no saved screen and takes the shadowed pixels as its background: 75
    // percent of 191 is 143.25, cut to 143, 0x8F.
    EXPECT_EQ(0x8F8F8Fu, target.Pixel(60, 80)) << "a new shadow over an old one darkens it again";

    // Size 0 paints nothing.
    DibTarget clean(40, 40);
    CExtWndShadow none;
    // Nothing to paint counts as success. The pixel checked below is where a shadow of this popup
    // would fall.
    EXPECT_TRUE(none.Paint(nullptr, clean, CRect(5, 5, 20, 20), rcNone, rcNone, 0));
    EXPECT_EQ(0xFFFFFFu, clean.Pixel(21, 10));
}

// A popup smaller than its shadow: nothing outside (W + s) x (H + s) from
// the popup's corner is touched.
TEST(WndShadow, StaysInsideItsPicture)
{
    // With size 6 the strips begin 12 pixels from the corner. The first three popups are too small
    // for that in both directions, and 13 leaves a single pixel of full strip.
    for (const CSize size : {CSize(1, 1), CSize(2, 3), CSize(5, 1), CSize(13, 13)})
    {
        SCOPED_TRACE(size.cx * 100 + size.cy);
        DibTarget target(60, 60);
        const CRect rcPopup(CPoint(20, 20), size);
        CExtWndShadow shadow;
        const CRect rcNone(0, 0, 0, 0);
        ASSERT_TRUE(shadow.Paint(nullptr, target, rcPopup, rcNone, rcNone, 6, 50, 100, true));
        // For the 1 x 1 popup this is the 7 x 7 square from (20, 20). PtInRect leaves out the
        // right and bottom edges, so pixels at 27 count as outside.
        const CRect rcPicture(20, 20, 20 + size.cx + 6, 20 + size.cy + 6);
        int nOutside = 0;
        for (int y = 0; y < 60; ++y)
            for (int x = 0; x < 60; ++x)
                if (!rcPicture.PtInRect(CPoint(x, y)) && target.Pixel(x, y) != 0xFFFFFF)
                    ++nOutside;
        EXPECT_EQ(0, nOutside);
    }
}

// The strips-only picture (nothing kept, no tear-off window) and the
// whole-area picture (kept strips) darken the same pixels by the same
// amount, over a background that differs at every pixel, including a popup
// smaller than its shadow.
TEST(WndShadow, StripsAloneGiveTheWholePicture)
{
    for (const CSize size : {CSize(1, 1), CSize(2, 3), CSize(13, 13), CSize(100, 70)})
    {
        SCOPED_TRACE(size.cx * 1000 + size.cy);
        DibTarget whole(140, 110), strips(140, 110);
        for (DibTarget* pTarget : {&whole, &strips})
            for (int y = 0; y < 110; ++y)
                for (int x = 0; x < 140; ++x)
                    pTarget->SetPixelV(x, y, RGB(x * 7 % 256, y * 5 % 256, (x + y) % 256));
        const CRect rcPopup(CPoint(15, 12), size);
        const CRect rcNone(0, 0, 0, 0);
        CExtWndShadow shadowWhole, shadowStrips;
        // The two calls differ in the last argument alone: true keeps the strips and works on the
        // whole area, false paints the strips by themselves.
        ASSERT_TRUE(shadowWhole.Paint(nullptr, whole, rcPopup, rcNone, rcNone, 6, 60, 100, true));
        ASSERT_TRUE(shadowStrips.Paint(nullptr, strips, rcPopup, rcNone, rcNone, 6, 60, 100, false));
        int nDiffer = 0, nDarkened = 0;
        for (int y = 0; y < 110; ++y)
            for (int x = 0; x < 140; ++x)
            {
                nDiffer += whole.Pixel(x, y) != strips.Pixel(x, y) ? 1 : 0;
                const uint32_t rgb = RGB(x * 7 % 256, y * 5 % 256, (x + y) % 256);
                // RGB() puts red in the low byte while Pixel() returns it in the high one, so red
                // and blue are swapped. At (1, 1) the colour 0x020507 becomes 0x070502.
                const uint32_t original = (rgb & 0xFF) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 0xFF);
                nDarkened += strips.Pixel(x, y) != original ? 1 : 0;
            }
        EXPECT_EQ(0, nDiffer);
        // Two untouched targets would also be equal, so some pixels must have been darkened.
        EXPECT_GT(nDarkened, 0);
    }
}

} // namespace
