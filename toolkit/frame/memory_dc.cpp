#include "toolkit/frame/memory_dc.h"

CExtMemoryDC::CExtMemoryDC(CDC* pDC, const RECT* pRect, DWORD dwOptFlags)
    : m_pDC(pDC), m_rect(0, 0, 0, 0), m_dwOptFlags(dwOptFlags), m_hOldBitmap(NULL)
{
    if (pDC == NULL || pDC->GetSafeHdc() == NULL)
        return;
    if (pRect != NULL)
        m_rect = *pRect;
    else if (::GetClipBox(pDC->m_hDC, &m_rect) == ERROR)
        return;
    if (m_rect.IsRectEmpty())
        return;
    // A target without a drawing surface gets no copy: a memory DC that still
    // holds its default 1 x 1 bitmap, or a DC with no bitmap at all.
    HGDIOBJ hSurface = ::GetCurrentObject(pDC->m_hDC, OBJ_BITMAP);
    if (hSurface == NULL)
        return;
    if (::GetObjectType(pDC->m_hDC) == OBJ_MEMDC)
    {
        BITMAP bm = {};
        if (::GetObjectA(hSurface, sizeof bm, &bm) == 0 || (bm.bmWidth <= 1 && bm.bmHeight <= 1))
            return;
    }
    if (!CreateCompatibleDC(pDC))
        return;
    BOOL bBitmap;
    if (dwOptFlags & MDCOPT_RGB_DIB)
    {
        BITMAPINFO bmi = {};
        bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
        bmi.bmiHeader.biWidth = m_rect.Width();
        bmi.bmiHeader.biHeight = m_rect.Height();
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = 32;
        bmi.bmiHeader.biCompression = BI_RGB;
        void* pBits = NULL;
        HBITMAP hBitmap = ::CreateDIBSection(pDC->m_hDC, &bmi, DIB_RGB_COLORS, &pBits, NULL, 0);
        bBitmap = hBitmap != NULL && m_bitmap.Attach(hBitmap);
    }
    else
        bBitmap = m_bitmap.CreateCompatibleBitmap(pDC, m_rect.Width(), m_rect.Height());
    if (!bBitmap)
    {
        DeleteDC();
        return;
    }
    m_hOldBitmap = ::SelectObject(m_hDC, m_bitmap.m_hObject);
    // Drawing uses the target's coordinates.
    ::SetWindowOrgEx(m_hDC, m_rect.left, m_rect.top, NULL);
    if (dwOptFlags & MDCOPT_FORCE_BLACK)
        ::PatBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), BLACKNESS);
    else if (dwOptFlags & MDCOPT_FILL_SURFACE)
        ::BitBlt(m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), pDC->m_hDC, m_rect.left,
                 m_rect.top, SRCCOPY);
    ::SelectObject(m_hDC, ::GetCurrentObject(pDC->m_hDC, OBJ_FONT));
    ::SetBkMode(m_hDC, ::GetBkMode(pDC->m_hDC));
    ::SetTextColor(m_hDC, ::GetTextColor(pDC->m_hDC));
    ::SetBkColor(m_hDC, ::GetBkColor(pDC->m_hDC));
}

CExtMemoryDC::~CExtMemoryDC()
{
    if (m_dwOptFlags & MDCOPT_TO_RELEASE)
        FlushToTarget();
    else
        Discard();
}

void CExtMemoryDC::FlushToTarget()
{
    if (m_hDC == NULL)
        return;
    ::BitBlt(m_pDC->m_hDC, m_rect.left, m_rect.top, m_rect.Width(), m_rect.Height(), m_hDC, m_rect.left, m_rect.top,
             SRCCOPY);
    Discard();
}

void CExtMemoryDC::Discard()
{
    if (m_hDC == NULL)
        return;
    ::SelectObject(m_hDC, m_hOldBitmap);
    m_hOldBitmap = NULL;
    DeleteDC();
    m_bitmap.DeleteObject();
}
