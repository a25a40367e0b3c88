/*
 * Gives callers a drawing surface in place of a target DC and copies it back when the object ends.
 * CreateSurface either builds a memory DC with a bitmap as large as the rectangle, which takes the
 * target's logical coordinates unless MDC_NO_MAPPING is set, or passes through the target's own
 * handles. FlushToTarget does the copying and detaches from the target; the destructor calls it,
 * so the target must outlive this object. The lowest bit of m_nState tells the two cases apart.
 */
#include "toolkit/frame/memory_dc.h"

#include <utility>

CExtMemoryDC::CExtMemoryDC(CDC* pDC, const RECT* pRect, DWORD dwFlags)
    : m_hOldBitmap(nullptr), m_pDC(nullptr), m_rect(0, 0, 0, 0), m_nState(0), m_pPixels(nullptr)
{
    // Without a target nothing is created, m_pDC stays null, and FlushToTarget returns at once.
    if (pDC != nullptr && pDC->m_hDC != nullptr)
        CreateSurface(pDC, pRect, dwFlags);
}

CExtMemoryDC::~CExtMemoryDC()
{
    // Must come before the bitmap is deleted: it selects the old bitmap back, and GDI doesn't
    // delete a bitmap that is still selected in a DC. CDC's destructor then deletes the memory DC.
    FlushToTarget(true);
    m_bitmap.DeleteObject();
}

void CExtMemoryDC::CreateSurface(CDC* pDC, const RECT* pRect, DWORD dwFlags)
{
    m_pDC = pDC;
    m_hOldBitmap = nullptr;
    // A printing target is drawn on directly unless MDC_EVEN_WHEN_PRINTING is set as well.
    const bool bOffscreen =
        (dwFlags & MDC_OFFSCREEN) != 0 && ((dwFlags & MDC_EVEN_WHEN_PRINTING) != 0 || !pDC->IsPrinting());
    if (pRect != nullptr)
        m_rect = *pRect;
    else
        ::GetClipBox(pDC->m_hDC, &m_rect);
    HDC hAttrib = pDC->m_hAttribDC != nullptr ? pDC->m_hAttribDC : pDC->m_hDC;

    if (bOffscreen)
    {
        // A printing target gets a surface compatible with the screen.
        HDC hCompatible = pDC->IsPrinting() ? nullptr : pDC->m_hDC;
        HDC hMem = ::CreateCompatibleDC(hCompatible);
        if (hMem == nullptr || !Attach(hMem))
        {
            if (hMem != nullptr)
                ::DeleteDC(hMem);
            return;
        }
        m_nState |= 1;
        const bool bMapping = (dwFlags & MDC_NO_MAPPING) == 0;
        DWORD dwLayout = ::GetLayout(pDC->m_hDC);
        if (dwLayout == GDI_ERROR)
            dwLayout = 0;
        const bool bRTL = bMapping && (dwLayout & LAYOUT_RTL) != 0;
        if (bMapping)
        {
            ::SetLayout(m_hDC, dwLayout);
            // In a mirrored DC a larger logical x is a smaller device x. Swapping the edges before
            // the conversion keeps cx positive; they are swapped again before converting back.
            if (bRTL)
                std::swap(m_rect.left, m_rect.right);
            ::LPtoDP(hAttrib, reinterpret_cast<LPPOINT>(&m_rect), 2);
        }
        const int cx = m_rect.right - m_rect.left;
        const int cy = m_rect.bottom - m_rect.top;
        HBITMAP hBitmap = nullptr;
        if (dwFlags & MDC_MONOCHROME)
            hBitmap = ::CreateBitmap(cx, cy, 1, 1, nullptr);
        else if (dwFlags & MDC_DIB32)
        {
            BITMAPINFO bmi = {};
            bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
            bmi.bmiHeader.biWidth = (dwFlags & MDC_DIB_MIRROR_X) ? -cx : cx;
            bmi.bmiHeader.biHeight = (dwFlags & MDC_DIB_TOP_DOWN) ? -cy : cy;
            bmi.bmiHeader.biPlanes = 1;
            bmi.bmiHeader.biBitCount = 32;
            bmi.bmiHeader.biCompression = BI_RGB;
            if (cx > 0 && cy > 0)
                bmi.bmiHeader.biSizeImage = static_cast<DWORD>(cx) * static_cast<DWORD>(cy);
            hBitmap = ::CreateDIBSection(hCompatible, &bmi, DIB_RGB_COLORS, &m_pPixels, nullptr, 0);
            if (m_pPixels == nullptr && hBitmap != nullptr)
            {
                ::DeleteObject(hBitmap);
                hBitmap = nullptr;
            }
        }
        else
            hBitmap = ::CreateCompatibleBitmap(hCompatible != nullptr ? hCompatible : m_hDC, cx, cy);
        if (hBitmap == nullptr || !m_bitmap.Attach(hBitmap))
        {
            // No surface: nothing is painted and nothing copied back.
            if (hBitmap != nullptr)
                ::DeleteObject(hBitmap);
            m_pPixels = nullptr;
            if (bMapping)
            {
                if (bRTL)
                    std::swap(m_rect.left, m_rect.right);
                ::DPtoLP(hAttrib, reinterpret_cast<LPPOINT>(&m_rect), 2);
            }
            return;
        }
        m_hOldBitmap = ::SelectObject(m_hDC, hBitmap);
        if (bMapping)
        {
            // The surface's pixel (0,0) is the rectangle's top-left corner, in
            // the target's logical coordinates.
            const int nMapMode = ::GetMapMode(hAttrib);
            // Mirroring follows the surface's width: the layout is set again
            // now that the surface is selected.
            ::SetLayout(m_hDC, dwLayout);
            ::SetMapMode(m_hDC, nMapMode);
            if (nMapMode == MM_ISOTROPIC || nMapMode == MM_ANISOTROPIC)
            {
                // The scaling modes keep their scale in the extents.
                SIZE sizeWindow = {};
                SIZE sizeViewport = {};
                ::GetWindowExtEx(hAttrib, &sizeWindow);
                ::GetViewportExtEx(hAttrib, &sizeViewport);
                ::SetWindowExtEx(m_hDC, sizeWindow.cx, sizeWindow.cy, nullptr);
                ::SetViewportExtEx(m_hDC, sizeViewport.cx, sizeViewport.cy, nullptr);
            }
            if (bRTL)
                std::swap(m_rect.left, m_rect.right);
            ::DPtoLP(hAttrib, reinterpret_cast<LPPOINT>(&m_rect), 2);
            ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, nullptr);
            if (bRTL)
            {
                // Mirrored, the rectangle's left edge is the surface's last
                // column. How a mirrored DC applies its window origin differs
                // between implementations: the viewport origin corrects it.
                for (int nSign : {1, -1})
                {
                    // The first pass shifts the origin by the error; if that was the wrong
                    // direction the error has doubled, and the second pass takes it all back. With
                    // cx 40 and pt.x 44 the error is 5: the first shift gives 39, or 49, and then
                    // a shift by -10 gives 39.
                    POINT pt = {m_rect.left, m_rect.top};
                    ::LPtoDP(m_hDC, &pt, 1);
                    if (pt.x == cx - 1)
                        break;
                    POINT ptOrg = {};
                    ::GetViewportOrgEx(m_hDC, &ptOrg);
                    ::SetViewportOrgEx(m_hDC, ptOrg.x + nSign * (pt.x - (cx - 1)), ptOrg.y, nullptr);
                }
            }
        }
    }
    else
    {
        // Pass-through: the target's own handles, never deleted by this object.
        m_hDC = pDC->m_hDC;
        m_hAttribDC = pDC->m_hAttribDC;
        if (pDC->IsPrinting())
            m_bPrinting = TRUE;
    }

    // Starting from the target's pixels lets later drawing blend with them. It takes precedence
    // over MDC_FILL_BACKGROUND when both are set.
    if (dwFlags & MDC_COPY_TARGET)
        ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC->m_hDC, m_rect.left, m_rect.top,
                 SRCCOPY);
    else if (dwFlags & MDC_FILL_BACKGROUND)
    {
        // ExtTextOut with ETO_OPAQUE and no text fills the rectangle with the background colour,
        // so no brush is needed. The colour comes from the target because a new memory DC starts
        // with white.
        const COLORREF clr = ::GetBkColor(hAttrib);
        const COLORREF clrOld = ::SetBkColor(m_hDC, clr);
        ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, &m_rect, nullptr, 0, nullptr);
        ::SetBkColor(m_hDC, clrOld);
    }
}

void CExtMemoryDC::FlushToTarget(bool bCopy)
{
    if (m_pDC == nullptr)
        return;
    if (m_nState & 1)
    {
        // Without a bitmap, as after a failed CreateSurface, nothing is copied and the target
        // keeps its content. Both sides use the same logical rectangle because the surface took
        // over the target's mapping.
        if (bCopy && m_hDC != nullptr && m_bitmap.m_hObject != nullptr)
            ::BitBlt(m_pDC->m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left,
                     m_rect.top, SRCCOPY);
        if (m_hDC != nullptr && m_hOldBitmap != nullptr)
            ::SelectObject(m_hDC, m_hOldBitmap);
    }
    else
    {
        // The handles belong to the target; left in place, CDC's destructor would delete the
        // target's DC.
        m_hDC = nullptr;
        m_hAttribDC = nullptr;
    }
    // A null m_pDC makes a second call return at once, so an early flush isn't repeated by the
    // destructor.
    m_pDC = nullptr;
    m_hOldBitmap = nullptr;
    m_rect.SetRectEmpty();
    m_nState &= ~1;
    m_pPixels = nullptr;
}
