// What the bar painter tests share: themes whose colour ids and system
// colour indexes answer distinct tag colours (so a pixel tells which colour
// was drawn), with high contrast and the screen depth decided by the test,
// and the bar-like objects the themes recognise by their class names.
#pragma once

#include "button_paint_support.h"
#include "toolkit/theme/core/screen_depth.h"

#include <initializer_list>

namespace bar_paint_test {

// The tag colour of a colour id or system colour index.
constexpr COLORREF Tag(int nColor)
{
    return RGB(nColor & 0xFF, (nColor >> 8) & 0xFF, 0x99);
}

extern bool g_bHighContrast;

// Every colour the bar painters read answers its tag.
template <class Base>
class TagProbe : public Base
{
public:
    TagProbe()
    {
        button_paint::Prepare(*this);
        Retag();
    }
    bool IsHighContrast() override { return g_bHighContrast; }
    void Retag()
    {
        for (int nIndex : {2, 3, 5, 9, 13, 14, 15, 16, 18, 19, 20, 21, 23, 24, 27, 28})
            this->InstallColor(Tag(nIndex), nIndex);
        for (int nId : {1000, 1001, 1006, 1009, 1012, 1015, 2000, 2003, 2004, 2009, 2010, 2013,
                        3000, 3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3012, 3013,
                        3014, 3015, 3017, 3025, 3026, 3039, 3040, 3041, 4000, 4001, 4002})
            this->m_mapColorIds.SetAt(nId, this->InstallColor(Tag(nId)));
    }
};

// Pins the screen depth the themes see and high contrast for one test.
class DisplayPin
{
public:
    explicit DisplayPin(int nBitsPerPixel = 32)
    {
        SetThemeScreenBitsPerPixelOverride(nBitsPerPixel);
        g_bHighContrast = false;
    }
    ~DisplayPin()
    {
        SetThemeScreenBitsPerPixelOverride(0);
        g_bHighContrast = false;
    }
    DisplayPin(const DisplayPin&) = delete;
    DisplayPin& operator=(const DisplayPin&) = delete;
};

} // namespace bar_paint_test
