/*
 * Registers the text-drawing provider through CExtServices, finds which part of a scroll bar a
 * point lies in, and paints the classic scroll bar. A hit test can store its result in the record
 * as the hot part; painting later reads that part together with the enabled and pressed flags to
 * choose what looks pressed. A provider that doesn't override PaintScrollBar ends up in the static
 * classic painter.
 */
#include "toolkit/text/text_services.h"

CExtTextServices* CExtTextServices::GetProvider()
{
    return CExtServices::Installed<CExtTextServices>();
}

CExtTextServices* CExtTextServices::SetProvider(CExtTextServices* pProvider)
{
    return CExtServices::Install<CExtTextServices>(pProvider);
}

CExtTextServices::~CExtTextServices()
{
    CExtServices::Uninstall<CExtTextServices>(this);
}

// ---------------------------------------------------------------------------

CExtTextServices::PAINTSCROLLBARDATA::PAINTSCROLLBARDATA()
    : m_bHorzBar(false), m_bEnabled(false), m_bPressed(false), m_bFirstSkinSet(true), m_nHotPart(PART_NONE),
      m_rcClient(), m_rcPageBefore(), m_rcPageAfter(), m_rcArrowFirst(), m_rcArrowSecond(), m_rcThumb(), m_rcTrack(),
      m_si()
{}

CExtTextServices::PAINTSCROLLBARDATA::~PAINTSCROLLBARDATA() = default;

int CExtTextServices::PAINTSCROLLBARDATA::HitTest(const POINT& pt) const
{
    if (::IsRectEmpty(&m_rcClient))
        return PART_NONE;
    // The order settles overlaps: where the thumb lies over a page area, the thumb wins. The track
    // rectangle has no part code, so a point that is only in the track yields PART_NONE.
    static const int s_arrOrder[] = {PART_ARROW_FIRST, PART_ARROW_SECOND, PART_THUMB, PART_PAGE_BEFORE,
                                     PART_PAGE_AFTER};
    for (int nPart : s_arrOrder)
    {
        const RECT rc = GetPartRect(nPart);
        // PtInRect leaves out the right and bottom edges, so parts that touch don't both claim a
        // point: with a thumb from 20 to 40, 39 hits the thumb and 40 the page after it.
        if (!::IsRectEmpty(&rc) && ::PtInRect(&rc, pt))
            return nPart;
    }
    return PART_NONE;
}

int CExtTextServices::PAINTSCROLLBARDATA::HitTestAndStore(const POINT& pt)
{
    // HitTest is virtual, so an override in a derived record also decides what is stored here.
    m_nHotPart = HitTest(pt);
    return m_nHotPart;
}

RECT CExtTextServices::PAINTSCROLLBARDATA::GetPartRect(int nPart) const
{
    switch (nPart)
    {
    case PART_ARROW_FIRST:
        return m_rcArrowFirst;
    case PART_ARROW_SECOND:
        return m_rcArrowSecond;
    case PART_THUMB:
        return m_rcThumb;
    case PART_PAGE_BEFORE:
        return m_rcPageBefore;
    case PART_PAGE_AFTER:
        return m_rcPageAfter;
    // PART_NONE lands here too, so a hot part can be passed in unchecked.
    default:
        return RECT{0, 0, 0, 0};
    }
}

// ---------------------------------------------------------------------------

COLORREF CExtTextServices::GetPaintManagerColor(int nColorIndex)
{
    return ::GetSysColor(nColorIndex);
}

void CExtTextServices::PaintScrollBar(HDC hDC, const PAINTSCROLLBARDATA& data)
{
    PaintClassicScrollBar(hDC, data);
}

void CExtTextServices::PaintClassicScrollBar(HDC hDC, const PAINTSCROLLBARDATA& data)
{
    if (hDC == nullptr || ::IsRectEmpty(&data.m_rcClient))
        return;
    const bool bHorizontal = data.m_bHorzBar;
    // The track first, then the pressed page over it.
    HBRUSH hTrack = ::GetSysColorBrush(COLOR_SCROLLBAR);
    ::FillRect(hDC, &data.m_rcClient, hTrack);
    const bool bPressedPage = data.m_bEnabled && data.m_bPressed &&
                              (data.m_nHotPart == PAINTSCROLLBARDATA::PART_PAGE_BEFORE ||
                               data.m_nHotPart == PAINTSCROLLBARDATA::PART_PAGE_AFTER);
    if (bPressedPage)
    {
        const RECT rcPage = data.GetPartRect(data.m_nHotPart);
        ::FillRect(hDC, &rcPage, ::GetSysColorBrush(COLOR_3DDKSHADOW));
    }
    for (int nPart : {PAINTSCROLLBARDATA::PART_ARROW_FIRST, PAINTSCROLLBARDATA::PART_ARROW_SECOND})
    {
        RECT rc = data.GetPartRect(nPart);
        if (::IsRectEmpty(&rc))
            continue;
        // A disabled bar ignores the pressed flag. For example, the hot, pressed second arrow of
        // an enabled vertical bar gets DFCS_SCROLLDOWN with DFCS_PUSHED and DFCS_FLAT.
        UINT nState = nPart == PAINTSCROLLBARDATA::PART_ARROW_FIRST
                          ? (bHorizontal ? DFCS_SCROLLLEFT : DFCS_SCROLLUP)
                          : (bHorizontal ? DFCS_SCROLLRIGHT : DFCS_SCROLLDOWN);
        if (!data.m_bEnabled)
            nState |= DFCS_INACTIVE;
        else if (data.m_bPressed && data.m_nHotPart == nPart)
            nState |= DFCS_PUSHED | DFCS_FLAT;
        ::DrawFrameControl(hDC, &rc, DFC_SCROLL, nState);
    }
    // Copied because DrawFrameControl takes a non-const rectangle and the record is const.
    RECT rcThumb = data.m_rcThumb;
    if (data.m_bEnabled && !::IsRectEmpty(&rcThumb))
        ::DrawFrameControl(hDC, &rcThumb, DFC_BUTTON, DFCS_BUTTONPUSH);
}
