/*
 * Painting goes through a memory DC into a 32-bit section whose pixels the checks read directly,
 * so each reader calls GdiFlush first to let batched GDI drawing arrive. The colour recorder works
 * by swapping the global text-kind function pointer and restoring it on destruction. Its DC, list
 * and saved pointer are globals shared by all recorders, so two must not be alive at once.
 */
#include "button_paint_support.h"

#include "toolkit/base/bitmap.h"

#include <algorithm>

namespace button_paint {

Surface::Surface(int cx, int cy) : m_cx(cx), m_cy(cy), m_pBits(nullptr)
{
    m_hDC = ::CreateCompatibleDC(nullptr);
    m_hBitmap = CreateSection32(m_hDC, cx, -cy, &m_pBits);
    m_hOld = ::SelectObject(m_hDC, m_hBitmap);
    m_dc.Attach(m_hDC);
    Clear();
}

Surface::~Surface()
{
    // Detach comes first because a CDC deletes a DC it still holds, and the bitmap must be
    // deselected before it can be deleted.
    m_dc.Detach();
    ::SelectObject(m_hDC, m_hOld);
    ::DeleteObject(m_hBitmap);
    ::DeleteDC(m_hDC);
}

void Surface::Clear()
{
    ::GdiFlush();
    std::fill_n(static_cast<DWORD*>(m_pBits), m_cx * m_cy, DWORD(0x00FFFFFF));
}

COLORREF Surface::At(int x, int y) const
{
    ::GdiFlush();
    const DWORD px = static_cast<const DWORD*>(m_pBits)[y * m_cx + x];
    // The section stores 0x00RRGGBB while COLORREF is 0x00BBGGRR, so red and blue trade places.
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

int Surface::Count(const RECT& rc, COLORREF clr) const
{
    int n = 0;
    for (int y = std::max<LONG>(rc.top, 0); y < std::min<LONG>(rc.bottom, m_cy); ++y)
        for (int x = std::max<LONG>(rc.left, 0); x < std::min<LONG>(rc.right, m_cx); ++x)
            if (At(x, y) == clr)
                ++n;
    return n;
}

CRect Surface::Bounds(COLORREF clr) const
{
    // Starts inside out so the first match sets all sides: one pixel at (3,4) gives (3,4,4,5).
    // Without a match left stays at m_cx, which the test below turns into an empty rectangle.
    CRect rc(m_cx, m_cy, 0, 0);
    for (int y = 0; y < m_cy; ++y)
        for (int x = 0; x < m_cx; ++x)
            if (At(x, y) == clr)
                rc.SetRect(std::min<LONG>(rc.left, x), std::min<LONG>(rc.top, y), std::max<LONG>(rc.right, x + 1),
                           std::max<LONG>(rc.bottom, y + 1));
    if (rc.left >= rc.right)
        rc.SetRectEmpty();
    return rc;
}

std::vector<DWORD> Surface::Pixels() const
{
    ::GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(m_pBits);
    return std::vector<DWORD>(p, p + m_cx * m_cy);
}

void Prepare(CExtPaintManager& pm)
{
    pm.RefreshFontsAndSysColors();
    pm.SetupThemeColors();
    pm.SetupHelperBrushes();
}

namespace {

HDC g_hRecordedDC = nullptr;
std::vector<COLORREF> g_arrRecorded;
PFNEXTDETECTTEXTFORMATKIND g_pfnPrevious = nullptr;

int RecordingDetect(const char* pszText, int nLength)
{
    if (g_hRecordedDC != nullptr)
        g_arrRecorded.push_back(::GetTextColor(g_hRecordedDC));
    return DetectTextFormatKind(pszText, nLength);
}

} // namespace

TextColorRecorder::TextColorRecorder(HDC hDC)
{
    g_hRecordedDC = hDC;
    g_arrRecorded.clear();
    g_pfnPrevious = g_pfnDetectTextFormatKind;
    g_pfnDetectTextFormatKind = RecordingDetect;
}

TextColorRecorder::~TextColorRecorder()
{
    g_pfnDetectTextFormatKind = g_pfnPrevious;
    g_hRecordedDC = nullptr;
}

const std::vector<COLORREF>& TextColorRecorder::Colors() const
{
    return g_arrRecorded;
}

void TextColorRecorder::Reset()
{
    g_arrRecorded.clear();
}

} // namespace button_paint
