/*
 * Lays out a single line from the DC's cumulative text extents, so that placement, character
 * spacing and the returned width all come from one measurement.
 */
#include "framework/measured_text.h"

#include <cstring>
#include <vector>

int DrawMeasuredText(HDC dc, const char* text, int count, const RECT& rect, UINT format)
{
    if (text == nullptr)
        return 0;
    if (count < 0)
        count = static_cast<int>(std::strlen(text));
    if (count <= 0)
        return 0;
    // The partial extents of the measure, turned into each character's advance.
    std::vector<INT> ends(static_cast<size_t>(count));
    SIZE size = {};
    if (!::GetTextExtentExPointA(dc, text, count, 0, nullptr, ends.data(), &size))
        return 0;
    std::vector<INT> advances(static_cast<size_t>(count));
    int previous = 0;
    for (size_t i = 0; i < advances.size(); ++i)
    {
        // Differences of the running ends: 5, 8, 14 give advances 5, 3, 6 and a width of 14; with
        // DT_RIGHT in a rect ending at 50, x is 36.
        advances[i] = ends[i] - previous;
        previous = ends[i];
    }
    const int width = count > 0 ? ends[static_cast<size_t>(count) - 1] : 0;
    int x = rect.left;
    if (format & DT_RIGHT)
        x = rect.right - width;
    else if (format & DT_CENTER)
        x = rect.left + (rect.right - rect.left - width) / 2;
    int y = rect.top;
    if (format & DT_VCENTER)
        y = rect.top + (rect.bottom - rect.top - size.cy) / 2;
    else if (format & DT_BOTTOM)
        y = rect.bottom - size.cy;
    // x and y mean the top left corner, so the caller's alignment is replaced for the call and put
    // back afterwards.
    const UINT align = ::SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
    ::ExtTextOutA(dc, x, y, (format & DT_NOCLIP) ? 0 : ETO_CLIPPED, &rect, text, static_cast<UINT>(count),
                  advances.data());
    if (align != GDI_ERROR)
        ::SetTextAlign(dc, align);
    return width;
}
