// Writes the colour-id map of a theme's colour scheme, shared by the scheme
// set-ups of the XP, Office and Studio lines.
//
// A mapping is one of three kinds: the id answers a table index below 50 (a
// system colour, or an entry an earlier theme overwrote); a colour is
// appended to the table and the id answers the new entry; or the id answers
// an entry appended for an earlier id.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

#include <initializer_list>

class ColorSchemeWriter
{
public:
    explicit ColorSchemeWriter(CExtPaintManager& pm) : m_pm(pm) {}

    // The ids answer the table entry nIndex (a system colour below 50).
    void Entry(std::initializer_list<int> ids, int nIndex)
    {
        for (int nId : ids)
            m_pm.m_mapColorIds.SetAt(nId, nIndex);
    }
    // Appends the colour once; every id answers the new entry.
    int Color(std::initializer_list<int> ids, COLORREF clr)
    {
        const int nIndex = m_pm.InstallColor(clr);
        Entry(ids, nIndex);
        return nIndex;
    }
    // Appends the colour once for each id.
    void ColorEach(std::initializer_list<int> ids, COLORREF clr)
    {
        for (int nId : ids)
            Color({nId}, clr);
    }
    // The colour a table index or colour id answers now.
    COLORREF Table(int nColor) { return m_pm.GetColor(nColor); }

private:
    CExtPaintManager& m_pm;
};

// Each channel scaled by a fraction in thousandths (integer division).
inline COLORREF ScaleColorChannels(COLORREF clr, int nRed, int nGreen, int nBlue)
{
    return RGB(GetRValue(clr) * nRed / 1000, GetGValue(clr) * nGreen / 1000, GetBValue(clr) * nBlue / 1000);
}
