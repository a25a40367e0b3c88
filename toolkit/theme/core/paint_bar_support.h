// What the bar painters share (internal to the theme subsystem): keeping a
// DC's clip region, rectangle tests and the caption text step of the bar
// captions.
#pragma once

#include "toolkit/theme/core/paint_bar_data.h"

namespace bar_paint {

// Keeps the DC's clip region while alive and puts it back (no clip region
// when there was none) when destroyed, so a painter may clip as it likes and
// leaves the caller's DC as it found it.
class ClipKeeper
{
public:
    explicit ClipKeeper(CDC& dc);
    ~ClipKeeper();
    ClipKeeper(const ClipKeeper&) = delete;
    ClipKeeper& operator=(const ClipKeeper&) = delete;

    // Intersects the current clip region with the rectangle.
    void Intersect(const RECT& rc);
    // Takes the rectangle out of the current clip region.
    void Exclude(const RECT& rc);
    // Back to the clip region the keeper found.
    void Restore();

private:
    HDC m_hDC;
    HRGN m_hSaved;
};

// Left below right and top below bottom.
inline bool IsProperRect(const RECT& rc)
{
    return rc.left < rc.right && rc.top < rc.bottom;
}

// A proper rectangle that the DC may paint into.
inline bool IsPaintableRect(CDC& dc, const RECT& rc)
{
    return IsProperRect(rc) && dc.RectVisible(&rc);
}

// The caption text of a bar caption record in its colour and font: nothing
// for an empty text or an empty or inverted text rectangle; the custom text
// colour when the record asks for custom colours.
void PaintCaptionText(CDC& dc, const CExtPaintManager::BarCaptionPaintData& data, COLORREF clrText, HFONT hFont);
// An ink that reads (4.5:1) on both ends of a caption's gradient: the ink
// itself, or turned as far towards black or white as it takes (black or
// white, whichever reads better on both, when no step reaches it).
COLORREF InkReadableOnGradient(COLORREF clrInk, COLORREF clr1, COLORREF clr2, double dMinRatio = 4.5);

// FillGradientRect over the rectangle with vertical = m_bHorzBar and 256
// bands; bMirrored swaps the colours of a top caption with m_bRightToLeft.
void FillCaptionGradient(CDC& dc, const CExtPaintManager::BarCaptionPaintData& data, const RECT& rc, COLORREF clr1,
                         COLORREF clr2, bool bMirrored);

// A one-pixel frame in one colour.
inline void FrameRect(CDC& dc, const RECT& rc, COLORREF clr)
{
    dc.Draw3dRect(&rc, clr, clr);
}

// The part of a bar's band from a rectangle in it to the band's end: across
// the whole band (rcBand's top and bottom in a horizontal bar, its left and
// right in a vertical one), from rc's start to rcBand's far end.
inline RECT BandToBarEnd(const RECT& rc, const RECT& rcBand, bool bHorz)
{
    return bHorz ? RECT{rc.left, rcBand.top, rcBand.right, rcBand.bottom}
                 : RECT{rcBand.left, rc.top, rcBand.right, rcBand.bottom};
}

// The window rectangle (origin 0, 0) and the client rectangle in window
// coordinates of the owner's window; false when the owner has no window.
bool GetOwnerWindowRects(CObject* pOwner, RECT& rcWindow, RECT& rcClient);

} // namespace bar_paint

class CExtPaintManagerXP;

// The XP line's docking frame with clrOuter for the two outer rings and the
// corners of a floating frame, without the high-contrast focus rectangle and
// the dotted outline (the Office 2007/2010 form).
void PaintSkinnedXpDockingFrame(CExtPaintManagerXP& pm, CDC& dc, const CExtPaintManager::BarFramePaintData& data,
                                COLORREF clrOuter);
