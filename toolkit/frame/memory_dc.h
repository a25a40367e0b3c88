// CExtMemoryDC: the off-screen device context laid over a target DC. Painting
// goes into a surface bitmap over a rectangle (in the target's logical
// coordinates); the destructor (or FlushToTarget) copies it onto the target
// in one BitBlt. Without MDC_OFFSCREEN the object paints straight onto the
// target (pass-through). With a null target, or one without an output DC,
// the object stays an empty CDC and drawing on it goes nowhere.
//
// Unless MDC_NO_MAPPING, the surface takes over the target's layout (a
// right-to-left target gives a mirrored surface), map mode and origin, so
// that logical (x, y) on the object lands on logical (x, y) of the target.
#pragma once

#include "framework/framework.h"

class CExtMemoryDC : public CDC
{
public:
    enum eOptFlags : DWORD
    {
        MDC_OFFSCREEN = 0x1,       // paint into a surface of its own (else pass-through)
        MDC_FILL_BACKGROUND = 0x2, // start filled with the target's background colour
        MDC_MONOCHROME = 0x4,      // 1-bit surface (masks)
        MDC_DIB32 = 0x8,           // 32-bit DIB section surface
        MDC_NO_MAPPING = 0x10,     // keep the default mapping; the rectangle is taken as it is
        MDC_COPY_TARGET = 0x20,    // start from the target's pixels
        MDC_DIB_MIRROR_X = 0x40,   // DIB header width negative
        MDC_DIB_TOP_DOWN = 0x80,   // DIB rows top-down
        MDC_EVEN_WHEN_PRINTING = 0x100,
        MDC_DEFAULT = MDC_OFFSCREEN | MDC_FILL_BACKGROUND,
    };

    // pRect nullptr: the target's clip box.
    explicit CExtMemoryDC(CDC* pDC = nullptr, const RECT* pRect = nullptr, DWORD dwFlags = MDC_DEFAULT);
    ~CExtMemoryDC() override;

    // The set-up step of the constructor.
    void CreateSurface(CDC* pDC, const RECT* pRect, DWORD dwFlags);
    // Ends the buffered painting: with bCopy the image goes onto the target.
    // Later calls (and the destructor) do nothing more.
    void FlushToTarget(bool bCopy = true);

    // True while an off-screen memory DC is in use (also when its surface
    // bitmap could not be made: painting then goes nowhere and nothing is
    // copied back).
    bool IsMemDC() const { return (m_nState & 1) != 0; }
    CRect GetRect() const { return m_rect; }
    CDC* GetTargetDC() const { return m_pDC; }
    // The pixels of an MDC_DIB32 surface, nullptr otherwise.
    void* GetDibSurface() const { return m_pPixels; }

protected:
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap;
    CDC* m_pDC;
    CRect m_rect;
    BYTE m_nState;
    void* m_pPixels;
};
