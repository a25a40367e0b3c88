// CExtMemoryDC: the off-screen device context laid over a target DC. Painting
// goes into a surface bitmap over a rectangle (in the target's logical
// coordinates); the destructor (or FlushToTarget) copies it onto the target
// in one BitBlt. Without MDC_OFFSCREEN the object paints straight onto the
// target (pass-through). With a null target, or one without an output DC,
// the object stays an empty CDC and drawing on it goes nowhere.
//
// Thin: a right-to-left layout of the target is not taken over (the surface
// always runs left to right).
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

        // Older names of the first client's code: buffered painting over the
        // given rectangle.
        MDCOPT_TO_RELEASE = MDC_OFFSCREEN,
        MDCOPT_NO_COPY_OPT = 0,
    };

    // pRect nullptr: the target's clip box.
    explicit CExtMemoryDC(CDC* pDC = nullptr, const RECT* pRect = nullptr, DWORD dwFlags = MDC_DEFAULT);
    ~CExtMemoryDC() override;

    // The set-up step of the constructor.
    void CreateSurface(CDC* pDC, const RECT* pRect, DWORD dwFlags);
    // Ends the buffered painting: with bCopy the image goes onto the target.
    // Later calls (and the destructor) do nothing more.
    void FlushToTarget(bool bCopy = true);

    // True while an off-screen surface is in use.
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
