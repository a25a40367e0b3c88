/*
 * Draws a list's column header itself, with edges, separators and captions taken column by column
 * from the header control's items. OnPaint sets up an off-screen context and hands it to Paint,
 * which does the drawing; background erasing is suppressed so that nothing shows between two
 * paints. The bitmaps are loaded by the first paint, and if one of them cannot be had, Paint falls
 * back to a flat fill with separator lines.
 */
#include "client/lots_header.h"

#include "client/dialog_ids.h"
#include "toolkit/frame/memory_dc.h"

// --- CHeader -----------------------------------------------------------------

IMPLEMENT_DYNAMIC(CHeader, CHeaderCtrl)

BEGIN_MESSAGE_MAP(CHeader, CHeaderCtrl)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

CHeader::CHeader() = default;
CHeader::~CHeader() = default;

bool CHeader::LoadImages()
{
    // The flag is set before the loads, so a failed load is not repeated on every paint. Later
    // calls only test the handles and give the same answer.
    if (!m_imagesTried)
    {
        m_imagesTried = true;
        m_back.LoadBitmap(IDB_HEADER_BACK);
        m_left.LoadBitmap(IDB_HEADER_LEFT);
        m_right.LoadBitmap(IDB_HEADER_RIGHT);
    }
    return m_back.GetSafeHandle() != nullptr && m_left.GetSafeHandle() != nullptr && m_right.GetSafeHandle() != nullptr;
}

BOOL CHeader::OnEraseBkgnd(CDC*)
{
    return TRUE; // everything is painted in OnPaint
}

void CHeader::OnPaint()
{
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CExtMemoryDC mem(&dc, &client, CExtMemoryDC::MDC_OFFSCREEN);
    // Without an off-screen context the drawing goes straight to the window's context.
    Paint(mem.IsMemDC() ? static_cast<CDC*>(&mem) : &dc);
}

void CHeader::Paint(CDC* pDC)
{
    CRect client;
    GetClientRect(&client);
    pDC->FillSolidRect(&client, kBackColour);
    const bool images = LoadImages();

    CDC imageDC;
    CBitmap* pOld = nullptr;
    // pOld doubles as the success flag: it stays null when an image, the context or the selection
    // fails, and the image drawing is skipped.
    if (images && imageDC.CreateCompatibleDC(pDC))
        pOld = imageDC.SelectObject(&m_back);
    const bool blit = pOld != nullptr;
    const int oldStretch = pDC->SetStretchBltMode(COLORONCOLOR);

    if (blit)
        pDC->StretchBlt(client.left + 2, 0, client.Width(), 17, &imageDC, 0, 0, 1, 17, SRCCOPY);

    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    const int count = GetItemCount();
    char text[256];
    for (int i = 0; i < count; ++i)
    {
        HDITEM item = {};
        // The order is the position on screen, which differs from the index i once columns have
        // been rearranged. The left edge below is chosen by it.
        item.mask = HDI_TEXT | HDI_FORMAT | HDI_ORDER;
        item.pszText = text;
        item.cchTextMax = sizeof(text);
        text[0] = '\0';
        if (!GetItem(i, &item))
            continue;
        CRect rect;
        if (!GetItemRect(i, &rect))
            continue;

        if (blit)
        {
            // Left edge: the column shown first gets its rounded image, the
            // others a separator line.
            if (item.iOrder == 0)
            {
                imageDC.SelectObject(&m_left);
                pDC->BitBlt(rect.left, 0, 2, 17, &imageDC, 0, 0, SRCCOPY);
            }
            else
            {
                imageDC.SelectObject(&m_back);
                pDC->BitBlt(rect.left + 1, 0, 1, 17, &imageDC, 0, 0, SRCCOPY);
                pDC->FillSolidRect(rect.left, 2, 1, 14, kSeparatorColour);
            }
            // Top line: the gradient squeezed into one row.
            imageDC.SelectObject(&m_back);
            // The line fits between the 2-pixel margins on both sides: a column 100 wide gets 96
            // pixels, one of 4 or less gets none.
            if (rect.Width() > 4)
                pDC->StretchBlt(rect.left + 2, 0, rect.Width() - 4, 1, &imageDC, 0, 0, 1, 17, SRCCOPY);
            imageDC.SelectObject(&m_right);
            pDC->BitBlt(rect.right - 2, 0, 2, 17, &imageDC, 0, 0, SRCCOPY);
        }
        else if (item.iOrder != 0)
        {
            pDC->FillSolidRect(rect.left, 2, 1, 14, kSeparatorColour);
        }

        CFont font;
        CFont* pOldFont = nullptr;
        if (font.CreateFont(10, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                            CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_SWISS, "MS Sans Serif"))
            pOldFont = pDC->SelectObject(&font);
        CRect textRect = rect;
        textRect.DeflateRect(2, 2);
        pDC->DrawText(text, -1, &textRect, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX);
        // The font must leave the context before its destructor deletes it at the end of this
        // pass.
        if (pOldFont != nullptr)
            pDC->SelectObject(pOldFont);
    }
    pDC->SetBkMode(oldMode);
    pDC->SetStretchBltMode(oldStretch);
    // The bitmaps are members that outlive imageDC, and GDI lets a bitmap be selected into only
    // one context at a time, so the last one is released here for the next paint.
    if (blit)
        imageDC.SelectObject(pOld);
}
