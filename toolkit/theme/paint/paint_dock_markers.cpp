// Dock markers and the drop-area highlight: the marker painter classes, the
// marker styles and opacity of every theme, the base theme's marker
// operations and the Office 2003 line's tints (the Studio and Office
// 2007/2010 themes included).
#include "toolkit/theme/core/paint_dock_markers.h"

#include "toolkit/theme/core/paint_basics.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/screen_depth.h"
#include "toolkit/theme/core/theme_services.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_studio.h"

#include <algorithm>
#include <new>

namespace {

using Marker = CExtPaintManager::DockMarkerBase;

// The key colour of the classic and Beta2 pictures. Pixels of this colour lie outside the marker's
// window region.
constexpr COLORREF kGreenKey = RGB(0, 255, 0);

// A key colour as the region builder compares it (0x00RRGGBB).
DWORD RegionKey(COLORREF clr)
{
    // A COLORREF keeps red in the low byte, so red and blue change places: RGB(255, 0, 0), stored
    // as 0x000000FF, becomes 0x00FF0000. Pure green and magenta come out unchanged.
    return (DWORD(GetRValue(clr)) << 16) | (DWORD(GetGValue(clr)) << 8) | GetBValue(clr);
}

// A zero identifier counts as failure. After a failure the bitmap is empty, whatever it held
// before.
bool LoadPicture(CExtBitmap& bmp, UINT nId, LPCTSTR lpszResourceType)
{
    bmp.Empty();
    if (nId != 0 && bmp.LoadBitmapResource(MAKEINTRESOURCE(nId), lpszResourceType, nullptr, true, false))
        return true;
    bmp.Empty();
    return false;
}

// The base placement of a marker of that size in the rectangle.
RECT PlaceInRect(int nKind, const RECT& rc, SIZE size)
{
    // A 40-pixel marker in a rectangle from 0 to 200 starts at 80. Edge markers are centred along
    // their edge and touch it, and the background and centre kinds are centred both ways. Other
    // kinds get the rectangle itself.
    const LONG xCentre = rc.left + (rc.right - rc.left - size.cx) / 2;
    const LONG yCentre = rc.top + (rc.bottom - rc.top - size.cy) / 2;
    switch (nKind)
    {
    case Marker::KIND_TOP:
        return RECT{xCentre, rc.top, xCentre + size.cx, rc.top + size.cy};
    case Marker::KIND_BOTTOM:
        return RECT{xCentre, rc.bottom - size.cy, xCentre + size.cx, rc.bottom};
    case Marker::KIND_LEFT:
        return RECT{rc.left, yCentre, rc.left + size.cx, yCentre + size.cy};
    case Marker::KIND_RIGHT:
        return RECT{rc.right - size.cx, yCentre, rc.right, yCentre + size.cy};
    case Marker::KIND_COMPASS_BACKGROUND:
    case Marker::KIND_CENTRE:
        return RECT{xCentre, yCentre, xCentre + size.cx, yCentre + size.cy};
    default:
        return rc;
    }
}

} // namespace

// Reads the drawing variant with a fallback: values from 1 to 3 are used as they are, and others,
// such as 0 or 7, count as 3. Code that tests the variant should go through here so that an unset
// value is treated alike everywhere.
int GetEffectiveStyleVariant(const CExtPaintManager& pm)
{
    const int nVariant = pm.m_nStyleVariant;
    return nVariant >= 1 && nVariant <= 3 ? nVariant : 3;
}

// ---------------------------------------------------------------------------

CExtPaintManager::DockMarkerBase::DockMarkerBase(CExtPaintManager* pPaintManager, int nMarkerStyle, int nMarkerKind,
                                                 int nLeft, int nTop, int nRight, int nBottom)
    : m_nMarkerKind(KIND_NONE), m_nImageOffsetX(0), m_nImageOffsetY(0), m_sizeMarker{0, 0}, m_rcMarker{0, 0, 0, 0},
      m_bOuter(false), m_pPaintManager(pPaintManager), m_nMarkerStyle(NormalizeStyle(pPaintManager, nMarkerStyle))
{
    // The constructor makes a marker with this class's pictures (no
    // override is reached yet).
    if (nMarkerKind != KIND_NONE)
        DockMarkerBase::Create(false, nMarkerKind, nLeft, nTop, nRight, nBottom);
}

CExtPaintManager::DockMarkerBase::~DockMarkerBase()
{
    // Also deletes the child markers, so destroying the top marker frees the whole tree.
    Empty();
}

// Turns a requested style into one this display and theme can show. The steps must keep their
// order: the automatic style is resolved first, so that its XP result still passes the display
// test, and the 2010 style for the listed themes comes last and overrides the others. Normalising
// a result again changes nothing while the display stays the same, which matters because each part
// normalises its parent's style once more.
int CExtPaintManager::DockMarkerBase::NormalizeStyle(const CExtPaintManager* pPaintManager, int nMarkerStyle)
{
    const bool bTrueColor = GetThemeScreenBitsPerPixel() >= 24;
    int nStyle = nMarkerStyle;
    if (nStyle == STYLE_2008_AUTO)
        nStyle = g_PaintManager.m_bOsVistaPlus && g_PaintManager.m_DWM.IsCompositionEnabled() ? STYLE_2008_VISTA
                                                                                              : STYLE_2008_XP;
    // The XP style needs at least 24 bits per pixel. At 16 bits it falls back to the classic one.
    if (nStyle == STYLE_2008_XP && !(g_PaintManager.m_bOsWin2000Plus && bTrueColor))
        nStyle = STYLE_CLASSIC;
    if (bTrueColor && (IsKindOfClassNamed(pPaintManager, "CExtPaintManagerOffice2007_Impl") ||
                       IsKindOfClassNamed(pPaintManager, "CExtPaintManagerStudio2010")))
        nStyle = STYLE_2010;
    return nStyle;
}

// The marker owns its children. Deleting one runs its destructor, which frees that child's own
// children in turn.
void CExtPaintManager::DockMarkerBase::EmptyChildren()
{
    for (INT_PTR i = 0; i < m_arrChildren.GetSize(); ++i)
        delete m_arrChildren[i];
    m_arrChildren.RemoveAll();
}

// Used once a marker window has been created with the region handle. Detach gives the handle up
// without deleting it, so the region stays valid for the window.
void CExtPaintManager::DockMarkerBase::DetachResources()
{
    m_bmpNormal.Empty();
    m_bmpHover.Empty();
    m_rgnMarker.Detach();
}

bool CExtPaintManager::DockMarkerBase::IsEmpty() const
{
    return m_nMarkerKind == KIND_NONE;
}

// Returns the marker to its unused state. The style, the paint manager and m_bOuter are kept on
// purpose: CreateFromSet empties the marker first and afterwards reads m_bOuter to choose its
// pictures.
void CExtPaintManager::DockMarkerBase::Empty()
{
    m_bmpNormal.Empty();
    m_bmpHover.Empty();
    m_bmpOuter.Empty();
    m_rgnMarker.DeleteObject();
    m_nMarkerKind = KIND_NONE;
    m_sizeMarker = SIZE{0, 0};
    m_rcMarker = RECT{0, 0, 0, 0};
    EmptyChildren();
}

// Both pictures load into local bitmaps first, so a missing resource leaves the marker as it was.
// A hover identifier of 0 means that the normal picture serves for both states.
bool CExtPaintManager::DockMarkerBase::CreateFromResources(int nLeft, int nTop, int nRight, int nBottom,
                                                           int nMarkerKind, COLORREF clrKey, UINT nIdNormal,
                                                           UINT nIdHover, LPCTSTR lpszResourceType)
{
    CExtBitmap bmpNormal, bmpHover;
    if (!LoadPicture(bmpNormal, nIdNormal, lpszResourceType) ||
        !LoadPicture(bmpHover, nIdHover != 0 ? nIdHover : nIdNormal, lpszResourceType))
        return false;
    return CreateFromBitmaps(nLeft, nTop, nRight, nBottom, nMarkerKind, clrKey, bmpNormal, bmpHover);
}

// Builds a single marker from two pictures, which must be non-empty and equal in size because one
// region serves both. Validation comes before any change to the members, and the function owns the
// new region until it is attached.
bool CExtPaintManager::DockMarkerBase::CreateFromBitmaps(int nLeft, int nTop, int nRight, int nBottom, int nMarkerKind,
                                                         COLORREF clrKey, const CExtBitmap& bmpNormal,
                                                         const CExtBitmap& bmpHover)
{
    if (bmpNormal.IsEmpty() || bmpHover.IsEmpty() || bmpNormal.GetSize() != bmpHover.GetSize())
        return false;
    const HRGN hRgn = bmpNormal.CreateRegionByColorKey(false, RegionKey(clrKey));
    RECT rcBox = {};
    // A null region box means that the picture consists of nothing but the key colour, so there
    // would be no marker to show.
    if (hRgn == nullptr || ::GetRgnBox(hRgn, &rcBox) == NULLREGION)
    {
        if (hRgn != nullptr)
            ::DeleteObject(hRgn);
        return false;
    }
    if (!m_bmpNormal.AssignFrom(bmpNormal) || !m_bmpHover.AssignFrom(bmpHover))
    {
        ::DeleteObject(hRgn);
        m_bmpNormal.Empty();
        m_bmpHover.Empty();
        return false;
    }
    const CSize size = bmpNormal.GetSize();
    // The size must be stored before SetMarkerRect is called, as the placement is worked out from
    // it.
    m_sizeMarker = SIZE{size.cx, size.cy};
    // The region is also attached before the placement: for an outer arrow, SetMarkerRect may
    // replace it with the region of the larger outer picture.
    m_rgnMarker.DeleteObject();
    m_rgnMarker.Attach(hRgn);
    m_nMarkerKind = nMarkerKind;
    SetMarkerRect(nMarkerKind, nLeft, nTop, nRight, nBottom, nullptr);
    // The theme tints the marker's own copies, after the region has been cut from the untinted
    // picture, so tinting cannot alter the shape.
    if (m_pPaintManager != nullptr)
        m_pPaintManager->AdjustDockMarkerBitmaps(nMarkerKind, m_bmpNormal, clrKey, m_bmpHover, clrKey);
    return true;
}

// Makes an empty marker through the paint manager with this marker's style, so the parts of a
// group get the class that belongs to the style. The caller owns the result, which is null without
// a manager or without memory.
CExtPaintManager::DockMarkerBase* CExtPaintManager::DockMarkerBase::NewPart()
{
    return m_pPaintManager != nullptr ? m_pPaintManager->CreateDockMarker(m_nMarkerStyle) : nullptr;
}

// Builds a single marker or a whole group from a picture set. Single kinds load one picture pair.
// Groups call the virtual Create on their parts, which comes back here with the part's own set. A
// failed case breaks out of the switch to the shared Empty at the end, so a half-built group never
// remains.
bool CExtPaintManager::DockMarkerBase::CreateFromSet(const PictureSet& set, bool bCompassPart, int nMarkerKind,
                                                     const RECT& rc)
{
    Empty();
    switch (nMarkerKind)
    {
    case KIND_NONE:
        return true;
    case KIND_TOP:
    case KIND_BOTTOM:
    case KIND_LEFT:
    case KIND_RIGHT:
    {
        // The four edge kinds double as array indexes in the order top, bottom, left, right.
        // Reordering these constants would mix up the pictures and the offsets.
        const UINT* pIds = m_bOuter ? set.arrOuter[nMarkerKind] : set.arrCompass[nMarkerKind];
        if (CreateFromResources(rc.left, rc.top, rc.right, rc.bottom, nMarkerKind, set.clrKey, pIds[0], pIds[1]))
            return true;
        break;
    }
    case KIND_COMPASS_BACKGROUND:
    case KIND_CENTRE:
    {
        const UINT* pIds = nMarkerKind == KIND_CENTRE ? set.arrCentre : set.arrBackground;
        if (CreateFromResources(rc.left, rc.top, rc.right, rc.bottom, nMarkerKind, set.clrKey, pIds[0], pIds[1]))
            return true;
        break;
    }
    case KIND_EDGE_GROUP:
    {
        DockMarkerBase* arrParts[4] = {};
        bool bAll = true;
        for (int nKind = KIND_TOP; nKind <= KIND_RIGHT && bAll; ++nKind)
        {
            arrParts[nKind] = NewPart();
            if (arrParts[nKind] == nullptr)
            {
                bAll = false;
                break;
            }
            // Must be set before Create, which picks the outer or the compass picture by it.
            arrParts[nKind]->m_bOuter = !bCompassPart;
            bAll = arrParts[nKind]->Create(bCompassPart, nKind, rc.left, rc.top, rc.right, rc.bottom);
        }
        // The parts are still held by plain pointers here, so they are deleted by hand. Slots not
        // reached are null, and deleting null does nothing.
        if (!bAll)
        {
            for (DockMarkerBase* pPart : arrParts)
                delete pPart;
            break;
        }
        // From here on m_arrChildren owns the parts, and Empty will delete them.
        for (DockMarkerBase* pPart : arrParts)
            m_arrChildren.Add(pPart);
        m_nMarkerKind = KIND_EDGE_GROUP;
        return true;
    }
    case KIND_COMPASS:
    case KIND_COMPASS_WITH_CENTRE:
    {
        // Calls Create on this same marker, which empties it and fills it with four compass
        // arrows. The background therefore has to be added afterwards, or it would be deleted
        // here.
        if (!Create(true, KIND_EDGE_GROUP, rc.left, rc.top, rc.right, rc.bottom))
            break;
        DockMarkerBase* pBackground = NewPart();
        if (pBackground == nullptr)
            break;
        pBackground->m_bOuter = false;
        if (!pBackground->Create(true, KIND_COMPASS_BACKGROUND, rc.left, rc.top, rc.right, rc.bottom))
        {
            delete pBackground;
            break;
        }
        // The arrows sit around a box 6 pixels larger on every side than
        // the background, centred in the rectangle.
        const SIZE sizeBox = {pBackground->m_sizeMarker.cx + 12, pBackground->m_sizeMarker.cy + 12};
        // With an 88-pixel background the box is 100 pixels wide, and in a rectangle from 0 to 300
        // it starts at 100. The background itself starts at 106.
        const int x = rc.left + (rc.right - rc.left - sizeBox.cx) / 2;
        const int y = rc.top + (rc.bottom - rc.top - sizeBox.cy) / 2;
        for (INT_PTR i = 0; i < m_arrChildren.GetSize(); ++i)
        {
            DockMarkerBase* pArrow = m_arrChildren[i];
            pArrow->m_bOuter = false;
            // Passing the background as the last argument is what makes the derived classes apply
            // their compass offsets. The arrows' first placement passed null and so had none.
            pArrow->SetMarkerRect(pArrow->m_nMarkerKind, x, y, x + sizeBox.cx, y + sizeBox.cy, pBackground);
        }
        // The background goes to the front so that its window is created first. The arrows'
        // windows can then take an already created window as owner.
        m_arrChildren.InsertAt(0, pBackground);
        // A valid state for the plain compass. If adding the centre fails below, the shared Empty
        // discards it together with the children.
        m_nMarkerKind = KIND_COMPASS;
        if (nMarkerKind == KIND_COMPASS)
            return true;
        DockMarkerBase* pCentre = NewPart();
        if (pCentre == nullptr)
            break;
        pCentre->m_bOuter = false;
        if (!pCentre->Create(true, KIND_CENTRE, rc.left, rc.top, rc.right, rc.bottom))
        {
            delete pCentre;
            break;
        }
        // Placed straight after the background and before the arrows, which keeps the background
        // first.
        m_arrChildren.InsertAt(1, pCentre);
        m_nMarkerKind = KIND_COMPASS_WITH_CENTRE;
        return true;
    }
    default:
        break;
    }
    Empty();
    return false;
}

bool CExtPaintManager::DockMarkerBase::Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight,
                                              int nBottom)
{
    // Each pair repeats one identifier, so the hover look of this class depends on the tint from
    // AdjustDockMarkerBitmaps. The four zeros mean that outer arrows have no larger picture
    // beneath them.
    static const PictureSet s_set = {{{30347, 30347}, {30343, 30343}, {30344, 30344}, {30345, 30345}},
                                     {{30347, 30347}, {30343, 30343}, {30344, 30344}, {30345, 30345}},
                                     {30348, 30348},
                                     {30346, 30346},
                                     {0, 0, 0, 0},
                                     kGreenKey};
    return CreateFromSet(s_set, bCompassPart, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom});
}

// The plain placement ignores the last argument. Derived classes use it to tell a compass arrow
// from a free one.
void CExtPaintManager::DockMarkerBase::SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                                                     DockMarkerBase*)
{
    m_rcMarker = PlaceInRect(nMarkerKind, RECT{nLeft, nTop, nRight, nBottom}, m_sizeMarker);
}

// The placement shared by the derived marker classes. It starts from the plain position, gives an
// outer arrow its larger picture and size, and finally applies the compass offset. An outer arrow
// created on its own has no pCentre and gets the picture; a compass arrow has one and gets the
// offset.
void CExtPaintManager::DockMarkerBase::PlaceWithOuterPicture(const PictureSet& set, const POINT (&arrCompassShift)[5],
                                                             bool bShiftCentreAlways, int nMarkerKind, const RECT& rc,
                                                             DockMarkerBase* pCentre)
{
    // Names the base class explicitly. A virtual call would return to the derived SetMarkerRect,
    // which calls this function, and never end.
    DockMarkerBase::SetMarkerRect(nMarkerKind, rc.left, rc.top, rc.right, rc.bottom, pCentre);
    const bool bArrow = nMarkerKind >= KIND_TOP && nMarkerKind <= KIND_RIGHT;
    // The test for an empty m_bmpOuter makes the picture load once. A later call would keep it and
    // only place the marker again.
    if (bArrow && m_bOuter && m_bmpOuter.IsEmpty() && set.arrOuterUnder[nMarkerKind] != 0)
    {
        CExtBitmap bmpOuter;
        if (LoadPicture(bmpOuter, set.arrOuterUnder[nMarkerKind], RT_BITMAP))
        {
            const CSize size = bmpOuter.GetSize();
            // The marker now takes the size of the outer picture, so its rectangle has to be
            // worked out anew from rc.
            m_sizeMarker = SIZE{size.cx, size.cy};
            m_rcMarker = PlaceInRect(nMarkerKind, rc, m_sizeMarker);
            RECT rcMargins = {0, 0, 0, 0};
            if (m_pPaintManager != nullptr)
                m_pPaintManager->GetDockHighlightMargins(rcMargins);
            // Moves each arrow inwards by the highlight margin on its side. With margins of 5, the
            // top arrow goes 5 pixels down and the right one 5 pixels left.
            const POINT arrInwards[4] = {
                {0, rcMargins.top}, {0, -rcMargins.bottom}, {rcMargins.left, 0}, {-rcMargins.right, 0}};
            ::OffsetRect(&m_rcMarker, arrInwards[nMarkerKind].x, arrInwards[nMarkerKind].y);
            const HRGN hRgn = bmpOuter.CreateRegionByColorKey(false, RegionKey(set.clrKey));
            if (hRgn != nullptr)
            {
                // The old region is dropped only once the new one exists. If building it fails,
                // the marker keeps the region of the normal picture.
                m_rgnMarker.DeleteObject();
                m_rgnMarker.Attach(hRgn);
            }
            m_bmpOuter.AssignFrom(bmpOuter);
        }
    }
    // Arrows are shifted only when placed around a compass background. The centre is created
    // without one, so bShiftCentreAlways is what gives it its offset.
    const bool bShift =
        (bArrow && pCentre != nullptr) || (nMarkerKind == KIND_CENTRE && (pCentre != nullptr || bShiftCentreAlways));
    if (bShift)
    {
        // Entries 0 to 3 belong to the edge kinds and entry 4 to the centre.
        const POINT& pt = arrCompassShift[nMarkerKind == KIND_CENTRE ? 4 : nMarkerKind];
        ::OffsetRect(&m_rcMarker, pt.x, pt.y);
    }
}

// Turns the marker tree into windows and uses it up: the marker is empty afterwards, whatever the
// result. A failed window does not stop the others, so false can come with some windows already in
// arrWindows.
bool CExtPaintManager::DockMarkerBase::CreateWindows(CWnd* pWndOwner, CPtrArray& arrWindows, CObject* pBarOwner)
{
    bool bAll = true;
    // Group markers have no picture of their own and go straight on to their children.
    if (!m_bmpNormal.IsEmpty())
    {
        CWnd* pWnd = nullptr;
        if (CExtServices::Installed<CExtDockMarkerWindowServices>() != nullptr)
            pWnd = CExtServices::Installed<CExtDockMarkerWindowServices>()->CreateMarkerWindow(
                pBarOwner, pWndOwner, m_nMarkerKind, m_bmpNormal, m_bmpHover, static_cast<HRGN>(m_rgnMarker),
                m_rcMarker, m_bmpOuter, m_nImageOffsetX, m_nImageOffsetY, m_bOuter);
        if (pWnd != nullptr)
        {
            // The new window has received the region handle, so it must be detached before
            // DeleteObject below. Otherwise the region would be destroyed while the window still
            // relies on it.
            DetachResources();
            arrWindows.Add(pWnd);
        }
        else
            bAll = false;
        // The parts keep their own pictures; only this marker's are done.
        m_bmpNormal.Empty();
        m_bmpHover.Empty();
        m_bmpOuter.Empty();
        // Frees the region when no window was made. After a detach there is nothing left to delete
        // and the call has no effect.
        m_rgnMarker.DeleteObject();
        m_nMarkerKind = KIND_NONE;
    }
    for (INT_PTR i = 0; i < m_arrChildren.GetSize(); ++i)
    {
        CObject* pOwner = pBarOwner;
        // Without a given owner, each child after the first is owned by the window created last.
        // In a compass the first child is the background, so the centre gets the background's
        // window and the arrows follow in a chain.
        if (pOwner == nullptr && i > 0 && arrWindows.GetSize() > 0)
            pOwner = static_cast<CWnd*>(arrWindows[arrWindows.GetSize() - 1]);
        if (!m_arrChildren[i]->CreateWindows(pWndOwner, arrWindows, pOwner))
            bAll = false;
    }
    Empty();
    return bAll;
}

// ---------------------------------------------------------------------------

bool CExtPaintManager::DockMarkerBeta2::Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight,
                                               int nBottom)
{
    // The hover and normal identifiers are equal here too, but outer arrows do have a separate
    // larger picture, listed in the row of four.
    static const PictureSet s_set = {{{30392, 30392}, {30393, 30393}, {30390, 30390}, {30391, 30391}},
                                     {{30392, 30392}, {30393, 30393}, {30390, 30390}, {30391, 30391}},
                                     {30394, 30394},
                                     {30395, 30395},
                                     {30398, 30399, 30396, 30397},
                                     kGreenKey};
    return CreateFromSet(s_set, bCompassPart, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom});
}

void CExtPaintManager::DockMarkerBeta2::SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                                                      DockMarkerBase* pCentre)
{
    // The placement reads only the outer pictures and the key colour, so the other entries stay
    // empty. These values must agree with the set in Create.
    static const PictureSet s_set = {{}, {}, {}, {}, {30398, 30399, 30396, 30397}, kGreenKey};
    // The arrows move inwards over the background. The box starts 6 pixels outside it, so the top
    // arrow, moved down 10, begins 4 pixels inside the background, and the bottom arrow, moved up
    // 8, ends 2 pixels inside.
    static const POINT s_arrShift[5] = {{1, 10}, {1, -8}, {10, 1}, {-8, 1}, {1, 1}};
    PlaceWithOuterPicture(s_set, s_arrShift, true, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom}, pCentre);
}

bool CExtPaintManager::DockMarker2008XP::Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight,
                                                int nBottom)
{
    // Normal and hover states have separate pictures here, so this class does not depend on a tint
    // to show hovering.
    static const PictureSet s_set = {{{30637, 30633}, {30634, 30630}, {30635, 30631}, {30636, 30632}},
                                     {{30645, 30641}, {30642, 30638}, {30643, 30639}, {30644, 30640}},
                                     {30648, 30649},
                                     {30646, 30647},
                                     {30637, 30634, 30635, 30636},
                                     kMagentaKey};
    return CreateFromSet(s_set, bCompassPart, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom});
}

void CExtPaintManager::DockMarker2008XP::SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                                                       DockMarkerBase* pCentre)
{
    static const PictureSet s_set = {{}, {}, {}, {}, {30637, 30634, 30635, 30636}, kMagentaKey};
    // The arrows move outwards: the top one ends up 6 + 18 = 24 pixels above the upper edge of the
    // background. The centre stays where it is.
    static const POINT s_arrShift[5] = {{0, -18}, {0, 18}, {-18, 0}, {18, 0}, {0, 0}};
    PlaceWithOuterPicture(s_set, s_arrShift, false, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom}, pCentre);
}

bool CExtPaintManager::DockMarker2008Vista::Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight,
                                                   int nBottom)
{
    static const PictureSet s_set = {{{30657, 30653}, {30654, 30650}, {30655, 30651}, {30656, 30652}},
                                     {{30665, 30661}, {30662, 30658}, {30663, 30659}, {30664, 30660}},
                                     {30668, 30669},
                                     {30666, 30667},
                                     {30657, 30654, 30655, 30656},
                                     kMagentaKey};
    return CreateFromSet(s_set, bCompassPart, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom});
}

void CExtPaintManager::DockMarker2008Vista::SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                                                          DockMarkerBase* pCentre)
{
    static const PictureSet s_set = {{}, {}, {}, {}, {30657, 30654, 30655, 30656}, kMagentaKey};
    // Half the outward shift of the XP style, which puts the top arrow 6 + 9 = 15 pixels above the
    // background.
    static const POINT s_arrShift[5] = {{0, -9}, {0, 9}, {-9, 0}, {9, 0}, {0, 0}};
    PlaceWithOuterPicture(s_set, s_arrShift, false, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom}, pCentre);
}

bool CExtPaintManager::DockMarker2010::Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight,
                                              int nBottom)
{
    static const PictureSet s_set = {{{30797, 30793}, {30794, 30790}, {30795, 30791}, {30796, 30792}},
                                     {{30805, 30801}, {30802, 30798}, {30803, 30799}, {30804, 30800}},
                                     {30808, 30809},
                                     {30806, 30807},
                                     {30797, 30794, 30795, 30796},
                                     kMagentaKey};
    return CreateFromSet(s_set, bCompassPart, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom});
}

void CExtPaintManager::DockMarker2010::SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                                                     DockMarkerBase* pCentre)
{
    static const PictureSet s_set = {{}, {}, {}, {}, {30797, 30794, 30795, 30796}, kMagentaKey};
    // Here the arrows move inwards by 10 on each side, so they begin 10 - 6 = 4 pixels inside the
    // background's edge.
    static const POINT s_arrShift[5] = {{0, 10}, {0, -10}, {10, 0}, {-10, 0}, {0, 0}};
    PlaceWithOuterPicture(s_set, s_arrShift, false, nMarkerKind, RECT{nLeft, nTop, nRight, nBottom}, pCentre);
}

// ---------------------------------------------------------------------------
// The drop-area highlight.

namespace {

bool Contains(const RECT& rc, int x, int y)
{
    // The right and bottom edges are excluded, as usual for a RECT, so adjoining rectangles never
    // share a pixel.
    return x >= rc.left && x < rc.right && y >= rc.top && y < rc.bottom;
}

// A colour as a 32-bit DIB pixel (blue in the low byte) and back.
DWORD ToPixel(COLORREF clr)
{
    return (DWORD(GetRValue(clr)) << 16) | (DWORD(GetGValue(clr)) << 8) | GetBValue(clr);
}

COLORREF FromPixel(DWORD px)
{
    return RGB((px >> 16) & 0xFF, (px >> 8) & 0xFF, px & 0xFF);
}

// The fill and border colours of the highlight.
void ResolveHighlightColors(CExtPaintManager& pm, COLORREF clrFill, COLORREF clrBorder, int nBorderWidth,
                            COLORREF& clrFillOut, COLORREF& clrBorderOut)
{
    clrFillOut = clrFill != COLORREF(-1) ? clrFill : pm.GetColor(COLOR_HIGHLIGHT);
    // The caller's fill colour takes effect only in variant 1. The other variants use this fixed
    // blue, even when a theme has passed its own colour.
    if (GetEffectiveStyleVariant(pm) != 1)
        clrFillOut = RGB(0, 64, 196);
    clrBorderOut = clrBorder;
    // With no border width the colour may stay -1. That is harmless, since the classifier then
    // never answers 2.
    if (clrBorderOut == COLORREF(-1) && nBorderWidth > 0)
        clrBorderOut = pm.GetColor(COLOR_ACTIVEBORDER);
}

} // namespace

// Answers 0 for a pixel outside the shape, 1 for the fill and 2 for the border. Here y counts from
// the top, unlike the rows of the bitmaps. Both highlight painters use this function, so the drawn
// and the layered highlight have the same shape.
int ClassifyDockHighlightPixel(int x, int y, int cx, int cy, bool bShaped, bool bTabOnTop, const RECT& rcOuter,
                               const RECT& rcTab, int nBorderWidth)
{
    if (x < 0 || y < 0 || x >= cx || y >= cy)
        return 0;
    const int w = nBorderWidth;
    const bool bInOuter = Contains(rcOuter, x, y);
    if (!bShaped)
    {
        // Without a tab the whole surface belongs to the highlight. The border follows rcOuter,
        // and pixels outside that rectangle still count as fill.
        if (w > 0 && bInOuter &&
            (x < rcOuter.left + w || x >= rcOuter.right - w || y < rcOuter.top + w || y >= rcOuter.bottom - w))
            return 2;
        return 1;
    }
    const bool bInTab = Contains(rcTab, x, y);
    if (!bInOuter && !bInTab)
        return 0;
    if (w <= 0)
        return 1;
    if (bInTab)
    {
        // The tab has a border on three sides. Its side towards the outer rectangle stays open, so
        // the two areas run together.
        const bool bFarSide = bTabOnTop ? y < rcTab.top + w : y >= rcTab.bottom - w;
        if (bFarSide || x < rcTab.left + w || x >= rcTab.right - w)
            return 2;
    }
    if (bInOuter)
    {
        if (x < rcOuter.left + w || x >= rcOuter.right - w)
            return 2;
        const bool bTopStrip = y < rcOuter.top + w, bBottomStrip = y >= rcOuter.bottom - w;
        // The away side lies opposite the tab and is bordered along its full length. The side
        // towards the tab gets a gap where the two join.
        const bool bAwaySide = bTabOnTop ? bBottomStrip : bTopStrip;
        const bool bTowardSide = bTabOnTop ? bTopStrip : bBottomStrip;
        if (bAwaySide)
            return 2;
        // Take an outer rectangle (0, 0, 100, 80), a tab below it (10, 80, 50, 100) and a width of
        // 3. The pixel (30, 78) lies in the bottom strip, but 30 is between 13 and 46, so it is
        // fill. The pixel (11, 78) is border. The gap matches the inside of the tab's own side
        // borders.
        if (bTowardSide)
        {
            // Open where the tab joins the outer rectangle.
            const bool bJoined = !IsEmptyArea(rcTab) && x >= rcTab.left + w && x < rcTab.right - w;
            if (!bJoined)
                return 2;
        }
    }
    return 1;
}

// These margins also decide how far PlaceWithOuterPicture moves the outer arrows inwards: 5
// pixels, or none in variant 1.
void CExtPaintManager::GetDockHighlightMargins(RECT& rcMargins)
{
    const int n = GetEffectiveStyleVariant(*this) != 1 ? 5 : 0;
    rcMargins = RECT{n, n, n, n};
}

// Only variant 1 has its pictures tinted. Themes override this to switch the tint off where the
// pictures should appear as they are.
bool CExtPaintManager::IsDockMarkerBitmapAdjusted(int)
{
    return GetEffectiveStyleVariant(*this) == 1;
}

void CExtPaintManager::AdjustDockMarkerBitmaps(int nMarkerKind, CExtBitmap& bmpNormal, COLORREF clrKeyNormal,
                                               CExtBitmap& bmpHover, COLORREF clrKeyHover)
{
    // The compass background has no hover look of its own and is left untinted.
    if (nMarkerKind == DockMarkerBase::KIND_COMPASS_BACKGROUND || !IsDockMarkerBitmapAdjusted(nMarkerKind))
        return;
    if (GetThemeScreenBitsPerPixel() > 8)
    {
        // The normal picture keeps its colours, and the hover picture is made lighter.
        bmpHover.AdjustHLS(clrKeyHover, RGB(0, 0, 0), 0.0, 0.35, 0.0);
        return;
    }
    // With few colours both pictures lose their saturation, and lightness alone separates them:
    // hover goes up and normal goes down.
    bmpHover.AdjustHLS(clrKeyHover, RGB(0, 0, 0), 0.0, 0.3, -1.0);
    bmpNormal.AdjustHLS(clrKeyNormal, RGB(0, 0, 0), 0.0, -0.15, -1.0);
}

// Blends the highlight into a copy of the screen. Despite its type, pSurface holds 32-bit bitmap
// pixels with blue in the low byte, so colours pass through ToPixel and FromPixel. It must hold cx
// times cy pixels.
void CExtPaintManager::PaintDockHighlightPixels(COLORREF* pSurface, int cx, int cy, bool bShaped, bool bTabOnTop,
                                                const RECT& rcOuter, const RECT& rcTab, COLORREF clrFill,
                                                COLORREF clrBorder, int nBorderWidth)
{
    if (pSurface == nullptr || cx <= 0 || cy <= 0)
        return;
    // Rows are stored from the bottom up.
    if (GetThemeScreenBitsPerPixel() <= 8)
    {
        // Blending needs more colours than such a screen has, so every second pixel of the shape
        // is set to the shadow colour in a checkerboard. The border is not told apart from the
        // fill.
        const DWORD pxShadow = ToPixel(GetColor(COLOR_BTNSHADOW));
        for (int nRow = 0; nRow < cy; ++nRow)
            for (int x = 0; x < cx; ++x)
                if (((nRow + x) & 1) != 0 && ClassifyDockHighlightPixel(x, cy - 1 - nRow, cx, cy, bShaped, bTabOnTop,
                                                                        rcOuter, rcTab, nBorderWidth) != 0)
                    pSurface[static_cast<size_t>(nRow) * cx + x] = pxShadow;
        return;
    }
    COLORREF clrFillUsed = 0, clrBorderUsed = 0;
    ResolveHighlightColors(*this, clrFill, clrBorder, nBorderWidth, clrFillUsed, clrBorderUsed);
    for (int nRow = 0; nRow < cy; ++nRow)
    {
        for (int x = 0; x < cx; ++x)
        {
            // Turns the bitmap row into a y from the top: with cy = 100, row 0 is y = 99.
            const int nWhat =
                ClassifyDockHighlightPixel(x, cy - 1 - nRow, cx, cy, bShaped, bTabOnTop, rcOuter, rcTab, nBorderWidth);
            if (nWhat == 0)
                continue;
            COLORREF& px = pSurface[static_cast<size_t>(nRow) * cx + x];
            const COLORREF clrOld = FromPixel(px);
            const COLORREF clrWith = nWhat == 2 ? clrBorderUsed : clrFillUsed;
            // An even mix of old and new. White under the fill RGB(0, 64, 196) gives RGB(127, 159,
            // 225), which the next step lightens a little.
            const COLORREF clrMean =
                RGB((GetRValue(clrOld) + GetRValue(clrWith)) / 2, (GetGValue(clrOld) + GetGValue(clrWith)) / 2,
                    (GetBValue(clrOld) + GetBValue(clrWith)) / 2);
            // Keeps the pixel's high byte and replaces only its colour.
            px = (px & 0xFF000000) | ToPixel(AdjustColorHLS(clrMean, 0.0, 0.1, 0.0));
        }
    }
}

// Shows the highlight as a layered window, which the system blends with the screen, so no copy of
// the screen is needed. The window must already exist and have the layered style, as
// UpdateLayeredWindow requires.
void CExtPaintManager::CreateDockHighlightLayer(CWnd* pWnd, int cx, int cy, bool bShaped, bool bTabOnTop,
                                                const RECT& rcOuter, const RECT& rcTab, COLORREF clrFill,
                                                COLORREF clrBorder, int nBorderWidth)
{
    const HWND hWnd = pWnd != nullptr ? pWnd->GetSafeHwnd() : nullptr;
    if (hWnd == nullptr || cx <= 0 || cy <= 0)
        return;
    COLORREF clrFillUsed = 0, clrBorderUsed = 0;
    ResolveHighlightColors(*this, clrFill, clrBorder, nBorderWidth, clrFillUsed, clrBorderUsed);
    const HDC hScreenDC = ::GetDC(nullptr);
    const HDC hMemDC = ::CreateCompatibleDC(hScreenDC);
    RGBQUAD* pBits = nullptr;
    const HBITMAP hBitmap = hMemDC != nullptr ? CreateDibSection32(hMemDC, cx, cy, &pBits) : nullptr;
    if (hBitmap != nullptr && pBits != nullptr)
    {
        // The colour at half intensity and alpha 128: 50 % premultiplied.
        auto halfPixel = [](COLORREF clr) {
            // Per-pixel alpha expects colours already multiplied by it. RGB(0, 64, 196) becomes
            // alpha 128 with RGB(0, 32, 98); full colour values here would come out too bright.
            return (DWORD(128) << 24) | ToPixel(RGB(GetRValue(clr) / 2, GetGValue(clr) / 2, GetBValue(clr) / 2));
        };
        const DWORD pxFill = halfPixel(clrFillUsed), pxBorder = halfPixel(clrBorderUsed);
        DWORD* pPixels = reinterpret_cast<DWORD*>(pBits);
        for (int nRow = 0; nRow < cy; ++nRow)
            for (int x = 0; x < cx; ++x)
            {
                const int nWhat = ClassifyDockHighlightPixel(x, cy - 1 - nRow, cx, cy, bShaped, bTabOnTop, rcOuter,
                                                             rcTab, nBorderWidth);
                // A zero pixel is fully transparent, which cuts the window to the shape of the
                // outer rectangle and its tab.
                pPixels[static_cast<size_t>(nRow) * cx + x] = nWhat == 0 ? 0 : nWhat == 2 ? pxBorder : pxFill;
            }
        const HGDIOBJ hOld = ::SelectObject(hMemDC, hBitmap);
        RECT rcWnd = {};
        ::GetWindowRect(hWnd, &rcWnd);
        // The window keeps its place and size. The size comes from the window and not from cx and
        // cy, so the caller has to pass matching figures.
        POINT ptDst = {rcWnd.left, rcWnd.top};
        SIZE size = {rcWnd.right - rcWnd.left, rcWnd.bottom - rcWnd.top};
        POINT ptSrc = {0, 0};
        // The constant alpha of 255 leaves the transparency to the pixels alone.
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        ::UpdateLayeredWindow(hWnd, hScreenDC, &ptDst, &size, hMemDC, &ptSrc, 0, &blend, ULW_ALPHA);
        ::SelectObject(hMemDC, hOld);
    }
    // The bitmap was deselected above, as GDI requires before deleting it. The cleanup also runs
    // when creating the context or the bitmap failed, hence the null tests.
    if (hBitmap != nullptr)
        ::DeleteObject(hBitmap);
    if (hMemDC != nullptr)
        ::DeleteDC(hMemDC);
    ::ReleaseDC(nullptr, hScreenDC);
}

// Markers are opaque by default, whether hovered or not.
BYTE CExtPaintManager::GetDockMarkerAlpha(bool, CWnd*, LPARAM)
{
    return 255;
}

// ---------------------------------------------------------------------------
// Making markers.

CExtPaintManager::DockMarkerBase* CExtPaintManager::CreateDockMarker(int nMarkerStyle)
{
    // Expects a normalised style: the automatic one has no case here and would end in the classic
    // branch. The caller owns the marker and must be ready for null, since the allocation does not
    // throw.
    switch (nMarkerStyle)
    {
    case DockMarkerBase::STYLE_2008_XP:
        return new (std::nothrow) DockMarker2008XP(this, nMarkerStyle);
    case DockMarkerBase::STYLE_2008_VISTA:
        return new (std::nothrow) DockMarker2008Vista(this, nMarkerStyle);
    case DockMarkerBase::STYLE_2010:
        return new (std::nothrow) DockMarker2010(this, nMarkerStyle);
    default:
        break;
    }
    // The classic style: the drawing variant picks the look (an unknown
    // variant counts as 3).
    if (GetEffectiveStyleVariant(*this) == 1)
        return new (std::nothrow) DockMarkerBase(this, nMarkerStyle);
    return new (std::nothrow) DockMarkerBeta2(this, nMarkerStyle);
}

// Replaces the windows in arrWindows with those for the new marker kind. The old ones go first, so
// after a failure the array never holds windows of an earlier call, though it may hold part of the
// new set.
bool CExtPaintManager::CreateDockMarkerWindows(CWnd* pWndOwner, int nKind, int nLeft, int nTop, int nRight, int nBottom,
                                               CPtrArray& arrWindows, int nMarkerStyle, CObject* pBarOwner)
{
    try
    {
        if (CExtServices::Installed<CExtDockMarkerWindowServices>() != nullptr)
            CExtServices::Installed<CExtDockMarkerWindowServices>()->DestroyWindowArray(arrWindows);
        else
            arrWindows.RemoveAll();
        // A local marker serves as the root. For a group its parts come from CreateDockMarker and
        // have the class of the style, and its destructor frees whatever remains on an early
        // return or an exception.
        DockMarkerBase marker(this, nMarkerStyle);
        if (!marker.Create(false, nKind, nLeft, nTop, nRight, nBottom))
            return false;
        return marker.CreateWindows(pWndOwner, arrWindows, pBarOwner);
    }
    catch (CException* pException)
    {
        // Out of memory while dragging: no markers, the drag goes on.
        pException->Delete();
        return false;
    }
}

// ---------------------------------------------------------------------------
// Dock-marker styles

int CExtPaintManager::GetDockMarkerStyle()
{
    return 0;
}

int CExtPaintManagerStudio2005::GetDockMarkerStyle()
{
    // High contrast gets the same style as the base theme.
    return IsHighContrast() ? 0 : 1;
}

int CExtPaintManagerStudio2008::GetDockMarkerStyle()
{
    if (g_PaintManager.m_bOsWin2000Plus && GetThemeScreenBitsPerPixel() >= 24 && !IsHighContrast())
        return 4;
    // Older systems, lower colour depths and high contrast use the parent theme's choice.
    return CExtPaintManagerStudio2005::GetDockMarkerStyle();
}

int CExtPaintManagerOffice2007_Impl::GetDockMarkerStyle()
{
    return IsHighContrast() ? 0 : 1;
}

// ---------------------------------------------------------------------------
// Dock markers and the drop-area highlight in the Office 2003 line (the
// Studio and Office 2007/2010 themes included): the visual style's tints of
// the marker pictures and of the highlight, and the Studio themes' marker
// opacity.

namespace {

// The fill the Office 2003 line gives a highlight of the default colour:
// from the visual style, outside high contrast and above 8 bits per pixel.
COLORREF Office2003HighlightFill(CExtPaintManagerOffice2003& pm, COLORREF clrFill)
{
    if (clrFill != COLORREF(-1) || pm.IsHighContrast() || GetThemeScreenBitsPerPixel() <= 8)
        return clrFill;
    // Other visual styles keep the default value, which the base class later resolves to the
    // system highlight colour.
    switch (pm.GetVisualStyleKind())
    {
    case 1:
    case 4:
    case 5:
    case 6:
        return RGB(0, 0, 128);
    case 2:
        return RGB(170, 187, 131);
    case 3:
        return RGB(96, 96, 144);
    default:
        return clrFill;
    }
}

// From Windows 2000 on, at 24 bits per pixel or more, outside high contrast.
bool IsRichMarkerDisplay(CExtPaintManager& pm)
{
    return g_PaintManager.m_bOsWin2000Plus && GetThemeScreenBitsPerPixel() >= 24 && !pm.IsHighContrast();
}

} // namespace

// Tints the marker pictures to match the visual style. High contrast, an unknown visual style and
// screens of 8 bits or less go to the parent's tint.
void CExtPaintManagerOffice2003::AdjustDockMarkerBitmaps(int nMarkerKind, CExtBitmap& bmpNormal, COLORREF clrKeyNormal,
                                                         CExtBitmap& bmpHover, COLORREF clrKeyHover)
{
    if (IsHighContrast())
    {
        CExtPaintManagerXP::AdjustDockMarkerBitmaps(nMarkerKind, bmpNormal, clrKeyNormal, bmpHover, clrKeyHover);
        return;
    }
    if (!IsDockMarkerBitmapAdjusted(nMarkerKind))
        return;
    const int nVisualStyle = GetVisualStyleKind();
    if (nVisualStyle == 0 || GetThemeScreenBitsPerPixel() <= 8)
    {
        CExtPaintManagerXP::AdjustDockMarkerBitmaps(nMarkerKind, bmpNormal, clrKeyNormal, bmpHover, clrKeyHover);
        return;
    }
    // The parent makes this same test, but the tints below do not pass through it.
    if (nMarkerKind == DockMarkerBase::KIND_COMPASS_BACKGROUND)
        return;
    // The hover picture is lightened first and then gets the same tint as the normal one, so the
    // two still differ in lightness.
    bmpHover.AdjustHLS(clrKeyHover, RGB(0, 0, 0), 0.0, 0.35, 0.0);
    if (nVisualStyle == 2)
    {
        bmpNormal.AdjustHLS(clrKeyNormal, RGB(0, 0, 0), 0.6, 0.0, -0.45);
        bmpHover.AdjustHLS(clrKeyHover, RGB(0, 0, 0), 0.6, 0.0, -0.45);
    }
    else if (nVisualStyle == 3)
    {
        bmpNormal.AdjustHLS(clrKeyNormal, RGB(0, 0, 0), 0.0, 0.0, -0.85);
        bmpHover.AdjustHLS(clrKeyHover, RGB(0, 0, 0), 0.0, 0.0, -0.85);
    }
}

void CExtPaintManagerOffice2003::PaintDockHighlightPixels(COLORREF* pSurface, int cx, int cy, bool bShaped,
                                                          bool bTabOnTop, const RECT& rcOuter, const RECT& rcTab,
                                                          COLORREF clrFill, COLORREF clrBorder, int nBorderWidth)
{
    // Replaces only a default fill, then leaves the drawing to the parent. The replacement shows
    // in variant 1, since the parent overrides the fill in the others.
    CExtPaintManagerXP::PaintDockHighlightPixels(pSurface, cx, cy, bShaped, bTabOnTop, rcOuter, rcTab,
                                                 Office2003HighlightFill(*this, clrFill), clrBorder, nBorderWidth);
}

void CExtPaintManagerOffice2003::CreateDockHighlightLayer(CWnd* pWnd, int cx, int cy, bool bShaped, bool bTabOnTop,
                                                          const RECT& rcOuter, const RECT& rcTab, COLORREF clrFill,
                                                          COLORREF clrBorder, int nBorderWidth)
{
    // Uses the same substitution as PaintDockHighlightPixels, so both kinds of highlight agree in
    // colour.
    CExtPaintManagerXP::CreateDockHighlightLayer(pWnd, cx, cy, bShaped, bTabOnTop, rcOuter, rcTab,
                                                 Office2003HighlightFill(*this, clrFill), clrBorder, nBorderWidth);
}

bool CExtPaintManagerStudio2008::IsDockMarkerBitmapAdjusted(int nMarkerKind)
{
    // On a rich display the marker pictures are shown untinted. The same test decides the marker
    // opacity below, so the two change together.
    if (IsRichMarkerDisplay(*this))
        return false;
    return CExtPaintManagerStudio2005::IsDockMarkerBitmapAdjusted(nMarkerKind);
}

BYTE CExtPaintManagerStudio2008::GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam)
{
    if (IsRichMarkerDisplay(*this))
        return bHover ? 255 : 144;
    return CExtPaintManagerStudio2005::GetDockMarkerAlpha(bHover, pMarkerWnd, lParam);
}

BYTE CExtPaintManagerStudio2010::GetDockMarkerAlpha(bool bHover, CWnd* pMarkerWnd, LPARAM lParam)
{
    // Follows the same rule as the Studio 2008 theme, and otherwise falls back to the opacity of
    // the Studio 2005 line.
    if (IsRichMarkerDisplay(*this))
        return bHover ? 255 : 144;
    return CExtPaintManagerStudio2005::GetDockMarkerAlpha(bHover, pMarkerWnd, lParam);
}
