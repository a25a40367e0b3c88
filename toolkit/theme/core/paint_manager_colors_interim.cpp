// The colour table's queries until the full colour table of the theme core
// replaces this file: ids through the map, unknown ids and indexes answer
// entry 15, and the base class's map onto the system colours.
#include "toolkit/theme/core/paint_manager.h"

namespace {

constexpr int kSysColorCount = 50;
constexpr int kFallbackIndex = COLOR_3DFACE;
constexpr int kFirstColorId = 1000;

} // namespace

// An id is first turned into a table index and the index is range-checked afterwards, so a map
// entry that points past the end of the table also answers entry 15.
COLORREF CExtPaintManager::GetColor(int nColor, CObject*, LPARAM)
{
    int nIndex = nColor;
    if (nColor >= kFirstColorId && !m_mapColorIds.Lookup(nColor, nIndex))
        nIndex = kFallbackIndex;
    const INT_PTR nCount = m_colors.GetSize();
    if (nIndex < 0 || nIndex >= nCount)
        nIndex = kFallbackIndex;
    // Even entry 15 is missing while the table holds fewer than 16 colours, so the system answers
    // instead: 5 gives GetSysColor(5) and 1000 gives COLOR_3DFACE.
    if (nIndex >= nCount)
        return ::GetSysColor(nColor >= 0 && nColor < kSysColorCount ? nColor : kFallbackIndex);
    return m_colors[nIndex];
}

// Overwrites the entry at a valid nIndex; another value, such as -1, appends. Callers must keep
// the returned index, because an appended colour lands at the end of the table and not at nIndex.
int CExtPaintManager::InstallColor(COLORREF clr, int nIndex)
{
    if (nIndex >= 0 && nIndex < m_colors.GetSize())
    {
        m_colors[nIndex] = clr;
        return nIndex;
    }
    return static_cast<int>(m_colors.Add(clr));
}

void CExtPaintManager::SetupThemeColors()
{
    if (m_colors.GetSize() > kSysColorCount)
        m_colors.SetSize(kSysColorCount);
    m_mapColorIds.RemoveAll();
    struct IdRange
    {
        int nFirstId, nLastId, nSysColor;
    };
    // Both ends of a range are inclusive. The targets are table indexes, not colours, so replacing
    // entry 15 also changes what 1000 to 1002 answer.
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
