// Rendering a control through WM_PRINTCLIENT into an off-screen 32-bit
// surface pre-filled with a colour, and reading its pixels back.
#pragma once

#include "framework/framework.h"

#include "tests/support/pixel_capture.h"

#include <cstdlib>

namespace frame_test {

// The control's client area as it paints itself into a DC whose pixels
// start as clrFill.
inline test_support::PixelCapture RenderClient(HWND hWnd, COLORREF clrFill = RGB(255, 0, 255))
{
    RECT rc = {};
    ::GetClientRect(hWnd, &rc);
    HDC hScreen = ::GetDC(nullptr);
    HDC hDC = ::CreateCompatibleDC(hScreen);
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = rc.right;
    bmi.bmiHeader.biHeight = -rc.bottom;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    void* pBits = nullptr;
    HBITMAP hBitmap = ::CreateDIBSection(hScreen, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    HGDIOBJ hOld = ::SelectObject(hDC, hBitmap);
    HBRUSH hBrush = ::CreateSolidBrush(clrFill);
    ::FillRect(hDC, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SendMessageA(hWnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hDC), PRF_CLIENT);
    test_support::PixelCapture capture;
    capture.CaptureDevice(hDC, rc);
    ::SelectObject(hDC, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hDC);
    ::ReleaseDC(nullptr, hScreen);
    return capture;
}

// Every channel within the tolerance.
inline bool IsNear(COLORREF clr, COLORREF clrExpected, int nTolerance)
{
    return std::abs(GetRValue(clr) - GetRValue(clrExpected)) <= nTolerance &&
           std::abs(GetGValue(clr) - GetGValue(clrExpected)) <= nTolerance &&
           std::abs(GetBValue(clr) - GetBValue(clrExpected)) <= nTolerance;
}

} // namespace frame_test
