// The colour side of CExtPaintManager: the colour table (the 50 system
// colours, then the theme's own), the system brush table, the map from the
// toolkit's colour ids (1000 and up) to table entries, the queries that read
// them and the twelve half-tone brushes.
//
// The toolkit's colour ids and what asks for them (the base class's mapping
// in brackets; "-" means unmapped in the base class, so the id answers
// COLOR_3DFACE until a theme maps it):
//   1000 face of bars, buttons, frames, menus and most controls [15]
//   1001, 1002 face of a hot and of a pressed element [15]
//   1003..1005 light edge of normal, hot, pressed elements [22 COLOR_3DLIGHT]
//   1006..1008 highlight edge [20 COLOR_3DHILIGHT]
//   1009..1011 shadow edge [16 COLOR_3DSHADOW]
//   1012..1014 dark shadow edge [21 COLOR_3DDKSHADOW]
//   1015 glyph colour (check marks, header texts, ribbon and tree glyphs) [8]
//   1016 text and glyphs on a hot face [8]
//   1017 disabled text and glyphs [17 COLOR_GRAYTEXT]
//   1018 menu item text [8]; 1019 selected menu item text [14]
//   1020 disabled menu item text [17]
//   1021..1030 set by the themes, read by no painter [5, 5, 8, 8, 14, 14, 15,
//        13, 15, 13]
//   1031 pane header text [5]; 1032 group-box frame [16]; 1033 thin control
//        border [16]
//   2000..2013 the XP line: bar face, menu background, separator, hot fill,
//        selection border, pressed border, menu icon area, text on the
//        selection, menu border, floating frame, copy of the bar face,
//        text-field button face and border, gripper dots [-]
//   3000..3044 the Office 2003 line: docking-area gradient, gripper dots,
//        chevron gradient, two accent gradients, separator lines, chevron
//        glyph, bar border, two tool-bar gradients, hover, checked and pressed
//        gradients, pane border, header, group and item faces, menu expand
//        row, docked-bar gradient, tool-bar edge, tracked-button gradient [-]
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

namespace {

// The system part of the colour and brush tables.
constexpr int kSysColorCount = 50;
// The entry every unknown colour falls back to.
constexpr int kFallbackIndex = COLOR_3DFACE;
// The first toolkit colour id; smaller numbers are table indexes.
constexpr int kFirstColorId = 1000;

// a + (b - a) * nNum / nDen per channel: truncated towards zero for halves,
// rounded (MulDiv) for the other fractions.
COLORREF MixColors(COLORREF clrA, COLORREF clrB, int nNum, int nDen)
{
    const auto mix = [nNum, nDen](int a, int b) {
        const int d = b - a;
        return a + (nNum * 2 == nDen ? d / 2 : ::MulDiv(d, nNum, nDen));
    };
    return RGB(mix(GetRValue(clrA), GetRValue(clrB)), mix(GetGValue(clrA), GetGValue(clrB)),
               mix(GetBValue(clrA), GetBValue(clrB)));
}

// A pattern brush of a dither bitmap, the bitmap released at once (the brush
// keeps its own copy of the pattern).
void CreateDitherBrush(CBrush& brush, HBITMAP hBitmap)
{
    if (hBitmap == nullptr)
        return;
    brush.Attach(::CreatePatternBrush(hBitmap));
    ::DeleteObject(hBitmap);
}

} // namespace

void CExtPaintManager::ReloadSysColorTables()
{
    while (m_colors.GetSize() < kSysColorCount)
        m_colors.Add(::GetSysColor(COLOR_BTNFACE));
    while (m_brushes.GetSize() < kSysColorCount)
        m_brushes.Add(::GetSysColorBrush(COLOR_BTNFACE));
    for (int i = 0; i < kSysColorCount; ++i)
    {
        m_colors[i] = ::GetSysColor(i);
        m_brushes[i] = ::GetSysColorBrush(i);
    }
}

HBRUSH CExtPaintManager::GetBrush(int nSysColor)
{
    const INT_PTR nCount = m_brushes.GetSize();
    // Before the first RefreshFontsAndSysColors: the system's own brushes.
    if (nCount <= kFallbackIndex)
        return ::GetSysColorBrush(nSysColor >= 0 && nSysColor < kSysColorCount ? nSysColor : kFallbackIndex);
    if (nSysColor < 0 || nSysColor >= nCount)
        nSysColor = kFallbackIndex;
    return m_brushes[nSysColor];
}

COLORREF CExtPaintManager::GetColor(int nColor, CObject*, LPARAM)
{
    int nIndex = nColor;
    if (nColor >= kFirstColorId && !m_mapColorIds.Lookup(nColor, nIndex))
        nIndex = kFallbackIndex;
    const INT_PTR nCount = m_colors.GetSize();
    if (nIndex < 0 || nIndex >= nCount)
        nIndex = kFallbackIndex;
    // Before the first RefreshFontsAndSysColors the table is empty: the
    // system colour itself (COLOR_3DFACE for anything else).
    if (nIndex >= nCount)
        return ::GetSysColor(nColor >= 0 && nColor < kSysColorCount ? nColor : kFallbackIndex);
    return m_colors[nIndex];
}

COLORREF CExtPaintManager::QueryColor(int nColor, CObject* pHelperSrc, LPARAM lParam)
{
    return GetColor(nColor, pHelperSrc, lParam);
}

int CExtPaintManager::InstallColor(COLORREF clr, int nIndex)
{
    if (nIndex >= 0 && nIndex < m_colors.GetSize())
    {
        m_colors[nIndex] = clr;
        return nIndex;
    }
    return static_cast<int>(m_colors.Add(clr));
}

COLORREF CExtPaintManager::GetMenuBackgroundColor(CObject* pHelperSrc, LPARAM lParam)
{
    return GetColor(1000, pHelperSrc, lParam);
}

COLORREF CExtPaintManager::GetWindowBkColor(CObject* pHelperSrc, LPARAM lParam)
{
    return GetColor(1000, pHelperSrc, lParam);
}

void CExtPaintManager::SetupThemeColors()
{
    // Every theme's override runs this first: the colours the previous
    // rebuild appended go, so the table keeps its size across system changes
    // and no stale entry answers for an index.
    if (m_colors.GetSize() > kSysColorCount)
        m_colors.SetSize(kSysColorCount);
    m_mapColorIds.RemoveAll();

    struct IdRange
    {
        int nFirstId, nLastId, nSysColor;
    };
    static const IdRange kBaseMap[] = {
        {1000, 1002, COLOR_3DFACE},        {1003, 1005, COLOR_3DLIGHT},    {1006, 1008, COLOR_3DHILIGHT},
        {1009, 1011, COLOR_3DSHADOW},      {1012, 1014, COLOR_3DDKSHADOW}, {1015, 1016, COLOR_WINDOWTEXT},
        {1017, 1017, COLOR_GRAYTEXT},      {1018, 1018, COLOR_WINDOWTEXT}, {1019, 1019, COLOR_HIGHLIGHTTEXT},
        {1020, 1020, COLOR_GRAYTEXT},      {1021, 1022, COLOR_WINDOW},     {1023, 1024, COLOR_WINDOWTEXT},
        {1025, 1026, COLOR_HIGHLIGHTTEXT}, {1027, 1027, COLOR_3DFACE},     {1028, 1028, COLOR_HIGHLIGHT},
        {1029, 1029, COLOR_3DFACE},        {1030, 1030, COLOR_HIGHLIGHT},  {1031, 1031, COLOR_WINDOW},
        {1032, 1033, COLOR_3DSHADOW},
    };
    for (const IdRange& range : kBaseMap)
        for (int nId = range.nFirstId; nId <= range.nLastId; ++nId)
            m_mapColorIds.SetAt(nId, range.nSysColor);
}

void CExtPaintManager::SetupHelperBrushes()
{
    CreateHelperBrushes(GetScreenBitsPerPixel());
}

void CExtPaintManager::CreateHelperBrushes(int nScreenBitsPerPixel)
{
    CBrush* const arrBrushes[] = {&m_brushLight,    &m_brushLightSys,    &m_brushDark,    &m_brushDarkSys,
                                  &m_brushLighter,  &m_brushLighterSys,  &m_brushDarker,  &m_brushDarkerSys,
                                  &m_brushLightest, &m_brushLightestSys, &m_brushDarkest, &m_brushDarkestSys};
    for (CBrush* pBrush : arrBrushes)
        pBrush->DeleteObject();

    // Each pair mixes the theme's table colours, then the system's.
    const COLORREF clrFace[2] = {GetColor(COLOR_3DFACE), ::GetSysColor(COLOR_BTNFACE)};
    const COLORREF clrHilight[2] = {GetColor(COLOR_3DHILIGHT), ::GetSysColor(COLOR_BTNHIGHLIGHT)};
    const COLORREF clrShadow[2] = {GetColor(COLOR_3DSHADOW), ::GetSysColor(COLOR_BTNSHADOW)};
    const COLORREF clrDkShadow[2] = {GetColor(COLOR_3DDKSHADOW), ::GetSysColor(COLOR_3DDKSHADOW)};

    if (nScreenBitsPerPixel <= 8)
    {
        for (int i = 0; i < 2; ++i)
        {
            // 1/2: a checkerboard; 3/5: the first colour on even x and y;
            // 4/5: a checkerboard where bit 1 of x and y is clear; 2/5: the
            // shadow alone; 1/5: dark shadow and shadow in a checkerboard.
            CreateDitherBrush(*arrBrushes[0 + i],
                              CreateHalftonePatternBitmap(clrFace[i], clrHilight[i], 1, 1, 0, 0, 0));
            CreateDitherBrush(*arrBrushes[2 + i], CreateHalftonePatternBitmap(clrShadow[i], clrFace[i], 1, 1, 0, 0, 0));
            CreateDitherBrush(*arrBrushes[4 + i],
                              CreateHalftonePatternBitmap(clrFace[i], clrHilight[i], 1, 1, 1, 1, clrHilight[i]));
            CreateDitherBrush(*arrBrushes[6 + i],
                              CreateHalftonePatternBitmap(clrShadow[i], clrShadow[i], 1, 1, 0, 0, 0));
            CreateDitherBrush(*arrBrushes[8 + i],
                              CreateHalftonePatternBitmap(clrFace[i], clrHilight[i], 1, 1, 2, 2, clrHilight[i]));
            CreateDitherBrush(*arrBrushes[10 + i],
                              CreateHalftonePatternBitmap(clrDkShadow[i], clrShadow[i], 1, 1, 0, 0, 0));
        }
        return;
    }
    for (int i = 0; i < 2; ++i)
    {
        arrBrushes[0 + i]->CreateSolidBrush(MixColors(clrFace[i], clrHilight[i], 1, 2));
        arrBrushes[2 + i]->CreateSolidBrush(MixColors(clrShadow[i], clrFace[i], 1, 2));
        arrBrushes[4 + i]->CreateSolidBrush(MixColors(clrFace[i], clrHilight[i], 3, 5));
        arrBrushes[6 + i]->CreateSolidBrush(MixColors(clrShadow[i], clrFace[i], 2, 5));
        arrBrushes[8 + i]->CreateSolidBrush(MixColors(clrFace[i], clrHilight[i], 4, 5));
        arrBrushes[10 + i]->CreateSolidBrush(MixColors(clrShadow[i], clrFace[i], 1, 5));
    }
}

// ---------------------------------------------------------------------------
// A control's colour set: text, face, light and dark edge.

void CExtPaintManager::GetControlColorSet(COLORREF* pclrText, COLORREF* pclrFace, COLORREF* pclrLight,
                                          COLORREF* pclrDark, CObject* pHelperSrc, LPARAM lParam)
{
    if (pclrText != nullptr)
        *pclrText = GetColor(COLOR_BTNTEXT, pHelperSrc, lParam);
    if (pclrFace != nullptr)
        *pclrFace = GetColor(1000, pHelperSrc, lParam);
    if (pclrLight != nullptr)
        *pclrLight = GetColor(COLOR_BTNHIGHLIGHT, pHelperSrc, lParam);
    if (pclrDark != nullptr)
        *pclrDark = GetColor(COLOR_3DDKSHADOW, pHelperSrc, lParam);
}
