// What the painter tests of buttons and small controls share: a white 32-bit
// surface painted through a CDC, themes prepared as the holder prepares them,
// a theme whose high-contrast answer the test sets, and a recorder of the
// text colours the painters draw with (read from the DC when the text-drawing
// entry asks for the text's kind), so captions are checked without reading
// font pixels.
#pragma once

#include "toolkit/text/draw_text.h"
#include "toolkit/theme/paint_manager.h"

#include <vector>

namespace button_paint {

constexpr COLORREF kBackground = RGB(255, 255, 255);

// The text-metrics height of a font, read from the platform.
inline int TextHeightOf(HGDIOBJ hFont)
{
    HDC hDC = ::GetDC(nullptr);
    HGDIOBJ hOld = ::SelectObject(hDC, hFont);
    TEXTMETRIC tm = {};
    ::GetTextMetrics(hDC, &tm);
    ::SelectObject(hDC, hOld);
    ::ReleaseDC(nullptr, hDC);
    return tm.tmHeight;
}

class Surface
{
public:
    Surface(int cx, int cy);
    ~Surface();
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;

    CDC& DC() { return m_dc; }
    HDC Hdc() const { return m_hDC; }
    COLORREF At(int x, int y) const;
    // How many pixels of a rectangle have the colour.
    int Count(const RECT& rc, COLORREF clr) const;
    // The bounding box of the pixels of a colour (empty when none).
    CRect Bounds(COLORREF clr) const;
    // Every pixel back to the background.
    void Clear();
    // The whole image, for comparing two paintings.
    std::vector<DWORD> Pixels() const;

private:
    int m_cx;
    int m_cy;
    HDC m_hDC;
    HBITMAP m_hBitmap;
    HGDIOBJ m_hOld;
    void* m_pBits;
    CDC m_dc;
};

// A ground no painter uses, so that every painted pixel shows.
constexpr COLORREF kGround = RGB(201, 102, 3);

// The top left cx x cy of the surface in kGround.
inline void FillGround(Surface& surface, int cx, int cy)
{
    surface.DC().FillSolidRect(0, 0, cx, cy, kGround);
}

// Colours, fonts and brushes built as an installation builds them.
void Prepare(CExtPaintManager& pm);

// A theme form whose high-contrast answer the test sets.
template <class Theme>
class CProbe : public Theme
{
public:
    bool IsHighContrast() override { return m_bHighContrast; }
    bool m_bHighContrast = false;
};

// While alive, every text drawn or measured on the surface's DC through the
// toolkit's text drawing records the DC's text colour at that moment.
class TextColorRecorder
{
public:
    explicit TextColorRecorder(HDC hDC);
    ~TextColorRecorder();
    TextColorRecorder(const TextColorRecorder&) = delete;
    TextColorRecorder& operator=(const TextColorRecorder&) = delete;

    const std::vector<COLORREF>& Colors() const;
    void Reset();
};

// An owner that is neither a window nor an object the themes know.
class CPlainOwner : public CObject
{};

// While alive, the holder's visual-styles access answers that the
// application is not themed, so control theming is off whatever Wine's
// prefix says.
class AppThemingOff
{
public:
    AppThemingOff() : m_pfnSaved(g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed)
    {
        g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed = NotThemed;
    }
    ~AppThemingOff() { g_PaintManager.m_UxTheme.m_entryPoints.pfnIsAppThemed = m_pfnSaved; }
    AppThemingOff(const AppThemingOff&) = delete;
    AppThemingOff& operator=(const AppThemingOff&) = delete;

private:
    static BOOL WINAPI NotThemed() { return FALSE; }
    BOOL(WINAPI* m_pfnSaved)();
};

} // namespace button_paint
