// Writes the colour-id map of a theme's colour scheme, shared by the scheme
// set-ups of the XP, Office and Studio lines.
//
// A mapping is one of three kinds: the id answers a table index below 50 (a
// system colour, or an entry an earlier theme overwrote); a colour is
// appended to the table and the id answers the new entry; or the id answers
// an entry appended for an earlier id.
#pragma once

#include "toolkit/base/color_arithmetic.h"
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
    // The task-pane and group colours 3027 to 3038, shades of the light
    // colour clrLight and copies of 3015 and 3017, in this order.
    void PaneAndGroupColors(COLORREF clrLight)
    {
        const COLORREF L = clrLight;
        const int nPaneBorder = Color({3027}, AdjustColorHLS(L, 0.1, -0.55, 0));
        Color({3028}, AdjustColorHLS(L, 0.02, -0.23, -0.25));
        Color({3029}, AdjustColorHLS(L, 0.05, -0.6, 0));
        const int nGroupLight = Color({3030}, AdjustColorHLS(L, 0, 0.45, 0));
        const int nGroupDark = Color({3031}, AdjustColorHLS(L, 0, 0, 0));
        Entry({3032}, nGroupLight);
        Entry({3033}, nGroupDark);
        Entry({3034}, nPaneBorder);
        Color({3035}, AdjustColorHLS(L, 0, 0.55, 0.2));
        Color({3036}, AdjustColorHLS(L, 0, -0.13, -0.15));
        Color({3037}, Table(3015));
        Color({3038}, Table(3017));
    }

private:
    CExtPaintManager& m_pm;
};

// Each channel scaled by a fraction in thousandths (integer division).
inline COLORREF ScaleColorChannels(COLORREF clr, int nRed, int nGreen, int nBlue)
{
    return RGB(GetRValue(clr) * nRed / 1000, GetGValue(clr) * nGreen / 1000, GetBValue(clr) * nBlue / 1000);
}
