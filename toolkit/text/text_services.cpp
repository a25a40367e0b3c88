#include "toolkit/text/text_services.h"

namespace {

CExtTextServices* g_pTextServices = nullptr; // constant-initialised: usable during start-up

} // namespace

CExtTextServices* CExtTextServices::GetProvider()
{
    return g_pTextServices;
}

CExtTextServices* CExtTextServices::SetProvider(CExtTextServices* pProvider)
{
    CExtTextServices* pBefore = g_pTextServices;
    g_pTextServices = pProvider;
    return pBefore;
}

CExtTextServices::~CExtTextServices()
{
    if (g_pTextServices == this)
        g_pTextServices = nullptr;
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
    static const int s_arrOrder[] = {PART_ARROW_FIRST, PART_ARROW_SECOND, PART_THUMB, PART_PAGE_BEFORE,
                                     PART_PAGE_AFTER};
    for (int nPart : s_arrOrder)
    {
        const RECT rc = GetPartRect(nPart);
        if (!::IsRectEmpty(&rc) && ::PtInRect(&rc, pt))
            return nPart;
    }
    return PART_NONE;
}

int CExtTextServices::PAINTSCROLLBARDATA::HitTestAndStore(const POINT& pt)
{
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
    default:
        return RECT{0, 0, 0, 0};
    }
}
