/*
 * Builds a popup's drop shadow as a separate layered window. Create loads a generated 32 x 32
 * image, ComposeShadow stretches it over the owner's outline into a premultiplied bitmap, and
 * UpdateLayered hands that bitmap to the system before the window is shown. The stored image,
 * offsets and padding stay with the object, while the composed bitmap and the owner handle are
 * dropped when the window is destroyed, so the next Create composes again. Create checks only that
 * layered windows are available; whether the screen really blends them is measured separately by a
 * probe whose answer is kept for the process.
 */
#include "toolkit/menu/shadow_ctrl.h"

#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstdint>

namespace {

// The generator, the source buffer in ComposeShadow and the nine-part mapping share this side, so
// they must change together.
const int kImageSide = 32;

// Alpha across the right strip and down the bottom strip, inner to outer.
const BYTE kRightAlpha[6][6] = {
    {58}, {58, 19}, {69, 51, 26}, {68, 59, 46, 31}, {68, 59, 46, 31, 18}, {64, 56, 45, 32, 21, 13},
};
const BYTE kBottomAlpha[6][6] = {
    {58}, {77, 58}, {77, 69, 51}, {74, 68, 59, 46}, {74, 68, 59, 46, 31}, {75, 71, 64, 56, 45, 32},
};
// Each padding is at least the shadow size plus its fade length, so the strip and its fade stay
// inside the unstretched corners. For size 4 that is 4 + 4 = 8.
const int kPadding[6] = {3, 4, 6, 8, 8, 10};

// The alpha of the shadow image of size n at (x, y), y from the top. The
// strips start n pixels from the top and the left edge (the shadow is the
// owner's outline moved by n) and fade in over the rest of the corner.
int ShadowImageAlpha(int n, int x, int y)
{
    // Row n - 1 belongs to size n and holds n values; the rest of the row is zero. The caller must
    // pass n from 1 to 6.
    const BYTE* pRight = kRightAlpha[n - 1];
    const BYTE* pBottom = kBottomAlpha[n - 1];
    // For size 4 this is min(4, 8 - 4) = 4; for size 5 it is min(5, 8 - 5) = 3, as the padding
    // leaves no more room.
    const int nFade = std::min(n, kPadding[n - 1] - n);
    const int nStrip = kImageSide - n;
    const bool bRight = x >= nStrip;
    const bool bBottom = y >= nStrip;
    // Dividing by the first bottom value makes the corner's top row equal the right strip, so no
    // seam shows. For size 4 the inner column runs from 68 * 74 / 74 = 68 down to 68 * 46 / 74 =
    // 42.
    if (bRight && bBottom)
        return pRight[x - nStrip] * pBottom[y - nStrip] / pBottom[0];
    if (bRight)
    {
        if (y < n)
            return 0;
        // The divisor is nFade + 1, so the ramp neither starts at zero nor repeats the full value.
        // For size 4 the inner column gives 13, 27, 40, 54 at y = 4 to 7, then 68.
        if (y < n + nFade)
            return pRight[x - nStrip] * (y - n + 1) / (nFade + 1);
        return pRight[x - nStrip];
    }
    if (bBottom)
    {
        if (x < n)
            return 0;
        if (x < n + nFade)
            return pBottom[y - nStrip] * (x - n + 1) / (nFade + 1);
        return pBottom[y - nStrip];
    }
    return 0;
}

// Writes the low nBytes bytes of nValue, lowest first, whatever the machine's own byte order. The
// buffer must already be large enough: 4150 (0x1036) in four bytes becomes 36 10 00 00.
void PutLE(std::vector<BYTE>& data, size_t nOffset, uint32_t nValue, int nBytes)
{
    for (int i = 0; i < nBytes; ++i)
        data[nOffset + i] = static_cast<BYTE>((nValue >> (8 * i)) & 0xFF);
}

// The nine-part source coordinate of destination coordinate d along one
// axis of length nDst, with padding p at both ends (dropped when it does
// not fit).
int NinePartSource(int d, int nDst, int p)
{
    // Without room for both ends the whole axis is scaled evenly: d = 5 of 10 with p = 8 reads
    // source 16. nDst must be above zero, which ComposeShadow ensures by skipping empty areas.
    if (2 * p > nDst || 2 * p >= kImageSide)
        return d * kImageSide / nDst;
    if (d < p)
        return d;
    // The far end is counted from the end, so it stays unscaled: with nDst = 100 and p = 8, d = 95
    // reads 32 - 5 = 27.
    if (d >= nDst - p)
        return kImageSide - (nDst - d);
    const int nMiddleDst = nDst - 2 * p;
    const int nMiddleSrc = kImageSide - 2 * p;
    // The middle is stretched: with nDst = 100 and p = 8, d = 50 reads 8 + 42 * 16 / 84 = 16. If
    // nDst equals 2 * p, the two tests above take every d and this division by zero is not
    // reached.
    return p + (d - p) * nMiddleSrc / nMiddleDst;
}

} // namespace

CExtShadowCtrl::CExtShadowCtrl() : m_rcOffsets(0, 0, 0, 0), m_rcPadding(0, 0, 0, 0), m_hWndOwner(nullptr) {}

// The window is owned by the popup, so the system may already have destroyed it along with its
// owner; hence the IsWindow test.
CExtShadowCtrl::~CExtShadowCtrl()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
}

LPCTSTR CExtShadowCtrl::GetWindowClassName()
{
    return "Talvex-Shadow";
}

int CExtShadowCtrl::NormalizeSize(int nSize)
{
    if (nSize <= 0)
        return 0;
    return std::min(nSize, 6);
}

int CExtShadowCtrl::GetPaddingForSize(int nSize)
{
    nSize = NormalizeSize(nSize);
    return nSize == 0 ? 0 : kPadding[nSize - 1];
}

// Returns a pointer into the static table, not to be freed, or null for size 0. Sizes above 6 give
// the row of 6.
const BYTE* CExtShadowCtrl::GetRightEdgeAlpha(int nSize)
{
    nSize = NormalizeSize(nSize);
    return nSize == 0 ? nullptr : kRightAlpha[nSize - 1];
}

const BYTE* CExtShadowCtrl::GetBottomEdgeAlpha(int nSize)
{
    nSize = NormalizeSize(nSize);
    return nSize == 0 ? nullptr : kBottomAlpha[nSize - 1];
}

std::vector<BYTE> CExtShadowCtrl::BuildShadowImageFile(int nSize)
{
    if (nSize < 1 || nSize > 6)
        return {};
    const size_t nHeaders = 14 + 40;
    const size_t nPixels = kImageSide * kImageSide * 4;
    // Zero filling matters: the header fields not written below must read as 0.
    std::vector<BYTE> data(nHeaders + nPixels, 0);
    data[0] = 'B';
    data[1] = 'M';
    PutLE(data, 2, static_cast<uint32_t>(data.size()), 4);
    PutLE(data, 10, static_cast<uint32_t>(nHeaders), 4);
    PutLE(data, 14, 40, 4);
    PutLE(data, 18, kImageSide, 4);
    PutLE(data, 22, kImageSide, 4); // rows bottom-up
    PutLE(data, 26, 1, 2);
    PutLE(data, 28, 32, 2);
    PutLE(data, 30, BI_RGB, 4);
    PutLE(data, 34, static_cast<uint32_t>(nPixels), 4);
    for (int y = 0; y < kImageSide; ++y)
    {
        // Rows are stored bottom first, so y = 0 lands in the last row, at 54 + 31 * 128 = 4022. A
        // row is 128 bytes, a multiple of 4, so it needs no padding bytes.
        const size_t nRow = nHeaders + static_cast<size_t>(kImageSide - 1 - y) * kImageSide * 4;
        for (int x = 0; x < kImageSide; ++x)
        {
            const int nAlpha = ShadowImageAlpha(nSize, x, y);
            BYTE* p = &data[nRow + static_cast<size_t>(x) * 4];
            const BYTE c = nAlpha > 0 ? 0 : 255;
            // The byte order in the file is blue, green, red, alpha.
            p[0] = c;
            p[1] = c;
            p[2] = c;
            p[3] = static_cast<BYTE>(nAlpha);
        }
    }
    return data;
}

namespace {

// True when a channel seen through a black half-alpha pixel is about half
// the channel under it.
bool IsHalfOf(int nSeen, int nUnder)
{
    // The wide band allows for rounding and low colour depths. For 255 underneath, 77 to 179
    // passes; for 0 underneath, only 0 or 1 does.
    return nSeen * 10 >= nUnder * 3 && nSeen * 10 <= nUnder * 7 + 10;
}

// Lets the probe's windows reach the screen: the display may draw them only
// once their thread has looked at its messages. Only the messages of the
// two windows are taken: whatever else the thread has waiting (a popup
// being opened, a script of input) stays queued.
void LetWindowsReachTheScreen(HWND hWndA, HWND hWndB)
{
    // Five rounds of 20 ms make a call last at least about 100 ms, and the probe calls this twice.
    for (int i = 0; i < 5; ++i)
    {
        for (HWND hWnd : {hWndA, hWndB})
        {
            MSG msg;
            // The null test is essential, as PeekMessage with a null window would take messages of
            // the whole thread, and the first call from the probe passes null for the second
            // window.
            while (hWnd != nullptr && ::PeekMessage(&msg, hWnd, 0, 0, PM_REMOVE))
                ::DispatchMessage(&msg);
        }
        ::GdiFlush();
        ::Sleep(20);
    }
}

// A layered window of black pixels at half alpha is put over a window of the
// system's window colour at the screen's corner, and the screen is read back
// under it: about half that colour means the display blends; anything else
// (the layered window's black, or the colour under it untouched) means it
// does not. Anything that cannot be checked counts as blending, as layered
// windows do on the platform.
bool ProbeLayeredBlending()
{
    if (g_PaintManager.m_pfnUpdateLayeredWindow == nullptr)
        return true;
    const int kSide = 8;
    HINSTANCE hInstance = ::GetModuleHandle(nullptr);
    const DWORD dwExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE;
    HWND hUnder = ::CreateWindowExA(dwExStyle, "STATIC", "", WS_POPUP | SS_WHITERECT, 0, 0, kSide, kSide, nullptr,
                                    nullptr, hInstance, nullptr);
    HWND hLayered = ::CreateWindowExA(dwExStyle | WS_EX_LAYERED | WS_EX_TRANSPARENT, "STATIC", "", WS_POPUP, 0, 0,
                                      kSide, kSide, nullptr, nullptr, hInstance, nullptr);
    HDC hScreen = ::GetDC(nullptr);
    // The result changes only after both colours have been read, so a failure at any step leaves
    // it true.
    bool bBlends = true;
    if (hUnder != nullptr && hLayered != nullptr && hScreen != nullptr)
    {
        ::ShowWindow(hUnder, SW_SHOWNOACTIVATE);
        ::UpdateWindow(hUnder);
        LetWindowsReachTheScreen(hUnder, nullptr);
        // The reference colour is read before the layered window appears; reading it later would
        // compare the blended pixel with itself.
        const COLORREF clrUnder = ::GetPixel(hScreen, kSide / 2, kSide / 2);
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = kSide;
        bmi.bmiHeader.biHeight = -kSide;
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = nullptr;
        HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
        HDC hMem = ::CreateCompatibleDC(hScreen);
        // A black reference is refused because half of black is still black, so the test could
        // tell nothing.
        if (hBitmap != nullptr && hMem != nullptr && pBits != nullptr && clrUnder != CLR_INVALID &&
            clrUnder != RGB(0, 0, 0))
        {
            // Black at half alpha, premultiplied, as a shadow's pixels are.
            std::fill_n(static_cast<DWORD*>(pBits), kSide * kSide, 0x80000000u);
            HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
            POINT ptDst = {0, 0};
            POINT ptSrc = {0, 0};
            SIZE size = {kSide, kSide};
            BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            if (g_PaintManager.m_pfnUpdateLayeredWindow(hLayered, hScreen, &ptDst, &size, hMem, &ptSrc, 0, &blend,
                                                        ULW_ALPHA))
            {
                ::ShowWindow(hLayered, SW_SHOWNOACTIVATE);
                LetWindowsReachTheScreen(hUnder, hLayered);
                const COLORREF clrSeen = ::GetPixel(hScreen, kSide / 2, kSide / 2);
                if (clrSeen != CLR_INVALID)
                    bBlends = IsHalfOf(GetRValue(clrSeen), GetRValue(clrUnder)) &&
                              IsHalfOf(GetGValue(clrSeen), GetGValue(clrUnder)) &&
                              IsHalfOf(GetBValue(clrSeen), GetBValue(clrUnder));
            }
            ::SelectObject(hMem, hOld);
        }
        // The old bitmap has been selected back by now, since a bitmap cannot be deleted while a
        // DC still holds it.
        if (hMem != nullptr)
            ::DeleteDC(hMem);
        if (hBitmap != nullptr)
            ::DeleteObject(hBitmap);
    }
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    if (hLayered != nullptr)
        ::DestroyWindow(hLayered);
    if (hUnder != nullptr)
        ::DestroyWindow(hUnder);
    return bBlends;
}

} // namespace

bool CExtShadowCtrl::DisplayBlendsLayeredWindows()
{
    // -1 means not yet probed. The first call creates windows and waits for the screen, so it is
    // slow; later calls just return the stored answer.
    static int s_nBlends = -1;
    if (s_nBlends < 0)
        s_nBlends = ProbeLayeredBlending() ? 1 : 0;
    return s_nBlends != 0;
}

bool CExtShadowCtrl::IsAvailable() const
{
    if (!g_PaintManager.m_bOsWin2000Plus || g_PaintManager.m_pfnSetLayeredWindowAttributes == nullptr ||
        g_PaintManager.m_pfnUpdateLayeredWindow == nullptr)
        return false;
    HDC hDC = ::GetDC(nullptr);
    if (hDC == nullptr)
        return false;
    // Depth is bits per pixel times planes, so a 256-colour screen gives 8 * 1 = 8 and is refused.
    const int nBits = ::GetDeviceCaps(hDC, BITSPIXEL) * ::GetDeviceCaps(hDC, PLANES);
    ::ReleaseDC(nullptr, hDC);
    return nBits >= 15;
}

bool CExtShadowCtrl::RegisterWindowClass()
{
    static bool s_bRegistered = false;
    if (s_bRegistered)
        return true;
    HINSTANCE hInstance = ::GetModuleHandleA(nullptr);
    WNDCLASSA wc = {};
    // The class may already be registered in this module, and registering the name again would
    // fail, so a found class counts as success.
    if (::GetClassInfoA(hInstance, GetWindowClassName(), &wc))
    {
        s_bRegistered = true;
        return true;
    }
    wc = {};
    wc.style = CS_GLOBALCLASS | CS_SAVEBITS | CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    // A failure is not remembered: the flag stays false and the next Create tries again.
    s_bRegistered = ::RegisterClassA(&wc) != 0;
    return s_bRegistered;
}

bool CExtShadowCtrl::Create(HWND hOwner, int nSize)
{
    if (!IsAvailable() || hOwner == nullptr || !::IsWindow(hOwner) ||
        (::GetWindowLongPtr(hOwner, GWL_STYLE) & WS_CHILD) != 0)
        return false;
    if (!RegisterWindowClass())
        return false;
    // A shadow window of an earlier placement goes first (with its composed
    // picture).
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    // The image is loaded once and outlives the window, so later calls reuse it together with the
    // offsets and padding set here.
    if (m_bmpShadow.IsEmpty())
    {
        nSize = NormalizeSize(nSize);
        if (nSize == 0)
            return false;
        m_rcOffsets.SetRect(0, 0, nSize, nSize);
        const int p = kPadding[nSize - 1];
        m_rcPadding.SetRect(p, p, p, p);
        const std::vector<BYTE> file = BuildShadowImageFile(nSize);
        if (!m_bmpShadow.LoadFromMemory(file.data(), file.size()))
            return false;
    }
    CRect rcWindow;
    ::GetWindowRect(hOwner, &rcWindow);
    // The window keeps the owner's top left corner and grows right and down: a 100 x 50 owner with
    // size 4 gets a 104 x 54 shadow window.
    rcWindow.right += m_rcOffsets.right;
    rcWindow.bottom += m_rcOffsets.bottom;
    // Destroying an earlier window emptied m_bmpComposed through WindowProc, which is what makes
    // this compose for the owner's present rectangle.
    if (m_bmpComposed.GetSafeHandle() == nullptr && !ComposeShadow(hOwner, rcWindow))
        return false;

    DWORD dwExStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
    if (g_PaintManager.m_bOsWin2000Plus)
        dwExStyle |= WS_EX_NOINHERITLAYOUT;
    // Created without WS_VISIBLE, so nothing shows until the picture is in place. Passing hOwner
    // makes it an owned popup that ends with its owner.
    if (!CreateEx(dwExStyle, GetWindowClassName(), "", WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, rcWindow.left,
                  rcWindow.top, rcWindow.Width(), rcWindow.Height(), hOwner, nullptr))
        return false;
    if (!UpdateLayered(&m_bmpComposed, 255))
    {
        // A layered window that cannot be updated would stay invisible for
        // good: the owner goes without this shadow.
        DestroyWindow();
        return false;
    }
    ::SetWindowPos(m_hWnd, hOwner, 0, 0, 0, 0,
                   SWP_NOSIZE | SWP_NOMOVE | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSENDCHANGING);
    // Set only once the window is up; WindowProc clears it when the window ends.
    m_hWndOwner = hOwner;
    return true;
}

bool CExtShadowCtrl::ComposeShadow(HWND hOwner, const CRect& rcWindow)
{
    const int cx = rcWindow.Width();
    const int cy = rcWindow.Height();
    if (cx <= 0 || cy <= 0)
        return false;
    // Works on a copy, so tinting leaves m_bmpShadow as loaded and the next composition starts
    // from the same pixels.
    CExtBitmap image;
    if (!image.AssignFrom(m_bmpShadow) || image.IsEmpty())
        return false;
    const COLORREF clrTint = g_PaintManager->GetShadowColor();
    if (clrTint != COLORREF(-1))
    {
        image.AdjustHLS(COLORREF(-1), 0, 0.0, 0.3, 0.5);
        image.Colorize(COLORREF(-1), clrTint);
    }
    // The image's pixels, premultiplied (top row first).
    RGBQUAD src[kImageSide][kImageSide] = {};
    for (int y = 0; y < kImageSide; ++y)
        for (int x = 0; x < kImageSide; ++x)
        {
            RGBQUAD px = {};
            image.GetPixel(x, y, px);
            // AC_SRC_ALPHA blending expects colours already multiplied by alpha: 200 at alpha 68
            // is stored as 53. This also turns the image's white, alpha 0 pixels into plain zeros.
            src[y][x].rgbBlue = static_cast<BYTE>(px.rgbBlue * px.rgbReserved / 255);
            src[y][x].rgbGreen = static_cast<BYTE>(px.rgbGreen * px.rgbReserved / 255);
            src[y][x].rgbRed = static_cast<BYTE>(px.rgbRed * px.rgbReserved / 255);
            src[y][x].rgbReserved = px.rgbReserved;
        }

    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = cx;
    bmi.bmiHeader.biHeight = cy; // bottom-up
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    HBITMAP hDib = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    if (hDib == nullptr || pBits == nullptr)
    {
        if (hDib != nullptr)
            ::DeleteObject(hDib);
        return false;
    }
    RGBQUAD* pDst = static_cast<RGBQUAD*>(pBits);
    // Zero means fully transparent, and the alpha comparison below relies on starting from it.
    std::fill(pDst, pDst + static_cast<size_t>(cx) * cy, RGBQUAD{0, 0, 0, 0});

    // The areas drawn around: the whole owner, or for a popup with a
    // combined area the combined area and the item area apart (both left
    // clear), in shadow-window coordinates.
    CRect arrAreas[2];
    int nAreas = 0;
    const int n = m_rcOffsets.right;
    // The permanent map yields only objects already attached to the handle; any other owner gives
    // null and is treated as one plain rectangle.
    CExtPopupBaseWnd* pPopup = dynamic_cast<CExtPopupBaseWnd*>(CWnd::FromHandlePermanent(hOwner));
    if (pPopup != nullptr && pPopup->IsCombinedAreaPresent())
    {
        // The subtraction of the window's origin turns screen coordinates into bitmap coordinates;
        // the item area is first mapped from the owner's client area to the screen.
        CRect rcCombined = pPopup->GetExcludeRect();
        rcCombined.OffsetRect(-rcWindow.left, -rcWindow.top);
        CRect rcItems;
        pPopup->GetItemAreaRect(rcItems);
        ::MapWindowPoints(hOwner, nullptr, reinterpret_cast<LPPOINT>(&rcItems), 2);
        rcItems.OffsetRect(-rcWindow.left, -rcWindow.top);
        arrAreas[nAreas++] = rcCombined;
        arrAreas[nAreas++] = rcItems;
    }
    else
        arrAreas[nAreas++].SetRect(0, 0, cx - n, cy - n);

    const int p = m_rcPadding.left;
    for (int a = 0; a < nAreas; ++a)
    {
        CRect rcDst = arrAreas[a];
        // The stretched image covers the area plus its shadow strip. For a single area this gives
        // back the full cx by cy.
        rcDst.right += n;
        rcDst.bottom += n;
        const int w = rcDst.Width();
        const int h = rcDst.Height();
        if (w <= 0 || h <= 0)
            continue;
        // Clipped to the bitmap, as a combined area may reach outside the shadow window;
        // unclipped, the write to pDst would leave the buffer.
        for (int y = std::max(0, static_cast<int>(rcDst.top)); y < std::min(cy, static_cast<int>(rcDst.bottom)); ++y)
        {
            const int sy = NinePartSource(y - rcDst.top, h, p);
            for (int x = std::max(0, static_cast<int>(rcDst.left)); x < std::min(cx, static_cast<int>(rcDst.right));
                 ++x)
            {
                bool bClear = false;
                // With two areas, the shadow of one could fall on the other, so pixels inside
                // either are left transparent.
                for (int c = 0; c < nAreas && nAreas > 1; ++c)
                    bClear = bClear || arrAreas[c].PtInRect(CPoint(x, y));
                if (bClear)
                    continue;
                const RGBQUAD& s = src[sy][NinePartSource(x - rcDst.left, w, p)];
                // The bitmap is bottom-up, so y = 0 is written to row cy - 1.
                RGBQUAD& d = pDst[static_cast<size_t>(cy - 1 - y) * cx + x];
                // Where two shadows overlap the stronger one wins instead of both adding up: 31
                // over 68 leaves 68, so no dark patch appears.
                if (s.rgbReserved > d.rgbReserved)
                    d = s;
            }
        }
    }
    ::GdiFlush();
    // The old bitmap must go before Attach; from then on m_bmpComposed owns the new one and
    // deletes it.
    m_bmpComposed.DeleteObject();
    return m_bmpComposed.Attach(hDib) != FALSE;
}

bool CExtShadowCtrl::UpdateLayered(CBitmap* pBitmap, BYTE nAlpha)
{
    if (m_hWnd == nullptr || pBitmap == nullptr || pBitmap->GetSafeHandle() == nullptr ||
        g_PaintManager.m_pfnUpdateLayeredWindow == nullptr)
        return false;
    CRect rcWindow;
    ::GetWindowRect(m_hWnd, &rcWindow);
    HDC hScreen = ::GetDC(nullptr);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    bool bResult = false;
    if (hMem != nullptr)
    {
        HGDIOBJ hOld = ::SelectObject(hMem, pBitmap->GetSafeHandle());
        POINT ptDst = {rcWindow.left, rcWindow.top};
        SIZE size = {rcWindow.Width(), rcWindow.Height()};
        POINT ptSrc = {0, 0};
        // nAlpha scales the alpha of every pixel, so 255 leaves the picture as composed and 128
        // turns a pixel of 68 into about 34.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, nAlpha, AC_SRC_ALPHA};
        bResult = g_PaintManager.m_pfnUpdateLayeredWindow(m_hWnd, hScreen, &ptDst, &size, hMem, &ptSrc, 0, &blend,
                                                          ULW_ALPHA) != FALSE;
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
    }
    ::ReleaseDC(nullptr, hScreen);
    return bResult;
}

bool CExtShadowCtrl::UpdateLayered(BYTE nAlpha)
{
    // Once the window has ended the composed bitmap has no handle, and the call returns false.
    return UpdateLayered(&m_bmpComposed, nAlpha);
}

LRESULT CExtShadowCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message)
    {
    case WM_NCCALCSIZE:
        // Returning 0 without the default handling makes the client area the whole window, with no
        // frame.
        return 0;
    case WM_DESTROY:
    case WM_NCDESTROY:
        m_hWndOwner = nullptr;
        // Runs for both messages; the second finds nothing left to delete. Both still go on to
        // CWnd, which detaches the object from its handle on WM_NCDESTROY.
        m_bmpComposed.DeleteObject();
        break;
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}
