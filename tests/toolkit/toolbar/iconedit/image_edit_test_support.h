// The fixture of the image edit window tests: a real editor window in a
// top-level test window, images made as screen-compatible bitmaps, pixels
// read back from the editor's image, and mouse input as real messages at
// the client point of an image pixel.
#pragma once

#include "framework/framework.h"

#include "tests/support/test_window.h"
#include "toolkit/toolbar/iconedit/image_edit_wnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace image_edit_test {

inline LPARAM Point(CPoint pt)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<short>(pt.x)), static_cast<WORD>(static_cast<short>(pt.y)));
}

// A screen-compatible bitmap filled with one colour; the caller owns it.
inline HBITMAP MakeImage(int cx, int cy, COLORREF clr)
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = ::CreateCompatibleBitmap(hScreen, cx, cy);
    HDC hMem = ::CreateCompatibleDC(hScreen);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    HBRUSH hBrush = ::CreateSolidBrush(clr);
    const RECT rc = {0, 0, cx, cy};
    ::FillRect(hMem, &rc, hBrush);
    ::DeleteObject(hBrush);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    ::ReleaseDC(nullptr, hScreen);
    return hBitmap;
}

// The pixels of a bitmap, row by row (COLORREF).
inline std::vector<COLORREF> ReadPixels(HBITMAP hBitmap, int& cx, int& cy)
{
    BITMAP bm = {};
    cx = cy = 0;
    std::vector<COLORREF> pixels;
    if (hBitmap == nullptr || ::GetObject(hBitmap, sizeof bm, &bm) == 0)
        return pixels;
    cx = bm.bmWidth;
    cy = bm.bmHeight;
    HDC hMem = ::CreateCompatibleDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    pixels.resize(static_cast<size_t>(cx) * cy);
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            pixels[static_cast<size_t>(y) * cx + x] = ::GetPixel(hMem, x, y);
    ::SelectObject(hMem, hOld);
    ::DeleteDC(hMem);
    return pixels;
}

class ImageEditTest : public ::testing::Test
{
protected:
    static constexpr COLORREF kWhite = RGB(255, 255, 255);
    static constexpr COLORREF kBlack = RGB(0, 0, 0);
    static constexpr COLORREF kRed = RGB(255, 0, 0);
    static constexpr COLORREF kBlue = RGB(0, 0, 255);
    static constexpr COLORREF kGreen = RGB(0, 255, 0);

    void TearDown() override
    {
        if (Edit().GetSafeHwnd() != nullptr)
            Edit().DestroyWindow();
        if (::GetCapture() != nullptr)
            ::ReleaseCapture();
    }

    virtual CExtImageEditWnd& Edit() { return m_edit; }

    // An editor of the given edit style at (10, 10) of the parent.
    void Create(WORD wEditStyle = CExtImageEditWnd::IEWS_MARGIN, int cx = 200, int cy = 200)
    {
        m_parent.ShowAndPaint();
        ASSERT_TRUE(Edit().Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | wEditStyle, CRect(10, 10, 10 + cx, 10 + cy),
                                  CWnd::FromHandle(m_parent.hwnd()), 100));
    }
    // An editor with a cx x cy image of one colour at a zoom.
    void CreateWithImage(int cx, int cy, COLORREF clr, int nZoom, WORD wEditStyle = CExtImageEditWnd::IEWS_MARGIN)
    {
        Create(wEditStyle);
        Edit().SetBitmap(MakeImage(cx, cy, clr), false);
        Edit().SetZoom(nZoom, true);
    }

    COLORREF Pixel(int x, int y)
    {
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hMem, Edit().GetBitmap());
        const COLORREF clr = ::GetPixel(hMem, x, y);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
        return clr;
    }
    // Sets pixels of the current image.
    void SetPixels(const std::vector<POINT>& points, COLORREF clr)
    {
        HDC hMem = ::CreateCompatibleDC(nullptr);
        HGDIOBJ hOld = ::SelectObject(hMem, Edit().GetBitmap());
        for (const POINT& pt : points)
            ::SetPixel(hMem, pt.x, pt.y, clr);
        ::SelectObject(hMem, hOld);
        ::DeleteDC(hMem);
    }
    // The image as rows of characters: '#' for clrInk, '.' for anything else.
    std::vector<std::string> Picture(COLORREF clrInk)
    {
        int cx = 0, cy = 0;
        const std::vector<COLORREF> pixels = ReadPixels(Edit().GetBitmap(), cx, cy);
        std::vector<std::string> rows(static_cast<size_t>(cy), std::string(static_cast<size_t>(cx), '.'));
        for (int y = 0; y < cy; ++y)
            for (int x = 0; x < cx; ++x)
                if (pixels[static_cast<size_t>(y) * cx + x] == clrInk)
                    rows[static_cast<size_t>(y)][static_cast<size_t>(x)] = '#';
        return rows;
    }
    int CountColor(COLORREF clr)
    {
        int cx = 0, cy = 0;
        int n = 0;
        for (COLORREF c : ReadPixels(Edit().GetBitmap(), cx, cy))
            n += c == clr ? 1 : 0;
        return n;
    }

    // The client point at the middle of an image pixel.
    CPoint ClientOf(int x, int y)
    {
        const CPoint pt = Edit().ImageToClientPoint(CPoint(x, y), false);
        return pt + CPoint(Edit().GetZoom() / 2, Edit().GetZoom() / 2);
    }
    void Press(int x, int y, UINT nFlags = MK_LBUTTON)
    {
        Edit().SendMessage((nFlags & MK_LBUTTON) != 0 ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, nFlags, Point(ClientOf(x, y)));
    }
    void Move(int x, int y, UINT nFlags = MK_LBUTTON)
    {
        Edit().SendMessage(WM_MOUSEMOVE, nFlags, Point(ClientOf(x, y)));
    }
    void Release(int x, int y, UINT nFlags = MK_LBUTTON)
    {
        const bool bLeft = (nFlags & MK_LBUTTON) != 0;
        Edit().SendMessage(bLeft ? WM_LBUTTONUP : WM_RBUTTONUP, nFlags & ~(bLeft ? MK_LBUTTON : MK_RBUTTON),
                           Point(ClientOf(x, y)));
    }
    // Press, moves through the points, release at the last one.
    void Drag(const std::vector<POINT>& points, UINT nFlags = MK_LBUTTON)
    {
        Press(points.front().x, points.front().y, nFlags);
        for (size_t i = 1; i < points.size(); ++i)
            Move(points[i].x, points[i].y, nFlags);
        Release(points.back().x, points.back().y, nFlags);
    }

    test_support::TestWindow m_parent{400, 300};
    CExtImageEditWnd m_edit;
};

} // namespace image_edit_test
