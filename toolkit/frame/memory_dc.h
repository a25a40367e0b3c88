// CExtMemoryDC: an off-screen device context laid over a target DC. Drawing
// goes into a compatible bitmap over the rectangle; destroying the object
// (or FlushToTarget) copies the image to the target and restores the
// previous bitmap. When the target has no drawing surface nothing is
// created and drawing goes nowhere.
//
// Thin: the 32-bit capture surface (option MDCOPT_RGB_DIB) is an ordinary
// compatible bitmap; the other options behave as described below.
#pragma once

#include "framework/framework.h"

class CExtMemoryDC : public CDC
{
public:
    enum eOptFlags
    {
        MDCOPT_TO_RELEASE = 0x0001,  // copy to the target on destruction
        MDCOPT_FILL_SURFACE = 0x0002, // start from the target's current pixels
        MDCOPT_FORCE_BLACK = 0x0004,  // start black
        MDCOPT_NO_COPY_OPT = 0x0008,  // the rectangle is given (no clip-box use)
        MDCOPT_FILL_BITS = 0x0010,
        MDCOPT_RGB_DIB = 0x0020,      // 32-bit surface
        MDCOPT_DEFAULT = MDCOPT_TO_RELEASE | MDCOPT_FILL_SURFACE
    };

    // pRect NULL: the target's clip box.
    explicit CExtMemoryDC(CDC* pDC = NULL, const RECT* pRect = NULL, DWORD dwOptFlags = MDCOPT_DEFAULT);
    ~CExtMemoryDC() override;

    // Copies the image to the target (once) and releases the surface.
    void FlushToTarget();
    // Releases the surface without copying.
    void Discard();

    bool IsMemDC() const { return m_hDC != NULL; }
    CRect GetRect() const { return m_rect; }
    CDC* GetTargetDC() { return m_pDC; }

protected:
    CDC* m_pDC;
    CRect m_rect;
    DWORD m_dwOptFlags;
    CBitmap m_bitmap;
    HGDIOBJ m_hOldBitmap;
};
