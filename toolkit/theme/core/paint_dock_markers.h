// Dock markers: the arrow pictures shown while a control bar is dragged (four
// at the edges of the frame's client area, a compass over the window under
// the cursor) and the translucent highlight of the area where the bar would
// land. The painters here load the pictures, build each marker window's
// region from the pictures' key colour and arrange the parts of composite
// markers; the marker windows themselves belong to the docking code, which
// makes them through CExtDockMarkerWindowServices.
//
// Marker kinds: 0 top, 1 bottom, 2 left, 3 right arrow, 4 compass
// background, 5 the four edge arrows, 6 compass (background and four
// arrows), 7 compass with the centre marker, 8 centre marker (dock as a
// tab), -1 none. Marker styles: 1 classic, 2 the 2008 look for Windows XP,
// 3 the 2008 look for Windows Vista, 4 the 2008 look the system suits,
// 5 the 2010 look.
#pragma once

#include "toolkit/base/bitmap_cache.h"
#include "toolkit/theme/core/paint_manager.h"

#include "toolkit/base/services.h"

// Implemented by the docking code's marker window: makes marker windows and
// destroys them. The docking subsystem installs its implementation in
// CExtServices; until then no marker window can be made.
class CExtDockMarkerWindowServices
{
public:
    static constexpr const char* kServiceName = "CExtDockMarkerWindowServices";
    virtual ~CExtDockMarkerWindowServices() = default;

    // A layered marker window over rcMarker (screen coordinates) that shows
    // the outer picture (when not empty), then the normal or hover picture at
    // the image offset, clipped to the region. The window takes over the
    // pictures (it may swap them out) and, when it is made, the region;
    // nullptr when no window could be made (the region stays the caller's).
    virtual CWnd* CreateMarkerWindow(CObject* pBarOwner, CWnd* pWndOwner, int nMarkerKind, CExtBitmap& bmpNormal,
                                     CExtBitmap& bmpHover, HRGN hRgn, const RECT& rcMarker, CExtBitmap& bmpOuter,
                                     int nImageOffsetX, int nImageOffsetY, bool bOuter)
    {
        return nullptr;
    }
    // Destroys the windows of the array and empties it.
    virtual void DestroyWindowArray(CPtrArray& arrWindows) {}
};

// The drawing variant the dock-marker and highlight code goes by: the
// theme's m_nStyleVariant when it is 1, 2 or 3, else 3.
int GetEffectiveStyleVariant(const CExtPaintManager& pm);

class CExtPaintManager::DockMarkerBase
{
public:
    enum : int
    {
        KIND_NONE = -1,
        KIND_TOP = 0,
        KIND_BOTTOM = 1,
        KIND_LEFT = 2,
        KIND_RIGHT = 3,
        KIND_COMPASS_BACKGROUND = 4,
        KIND_EDGE_GROUP = 5,
        KIND_COMPASS = 6,
        KIND_COMPASS_WITH_CENTRE = 7,
        KIND_CENTRE = 8,
    };
    enum : int
    {
        STYLE_CLASSIC = 1,
        STYLE_2008_XP = 2,
        STYLE_2008_VISTA = 3,
        STYLE_2008_AUTO = 4,
        STYLE_2010 = 5,
    };

    // A marker of the style (normalised for the screen, the system and the
    // theme, see NormalizeStyle), created at once over the rectangle when
    // the kind is not -1.
    DockMarkerBase(CExtPaintManager* pPaintManager, int nMarkerStyle, int nMarkerKind = KIND_NONE, int nLeft = 0,
                   int nTop = 0, int nRight = 0, int nBottom = 0);
    DockMarkerBase(const DockMarkerBase&) = delete;
    DockMarkerBase& operator=(const DockMarkerBase&) = delete;

    // Deletes every part of a composite marker.
    virtual void EmptyChildren();
    // Lets go of the pictures and the region after a marker window took
    // them over.
    virtual void DetachResources();
    virtual ~DockMarkerBase();
    virtual bool IsEmpty() const;
    // No pictures, no region, kind -1, no size, an empty rectangle, no parts.
    virtual void Empty();
    // Loads the normal and hover pictures (nIdHover 0: the normal one again)
    // and makes the marker from them; false when a picture does not load.
    virtual bool CreateFromResources(int nLeft, int nTop, int nRight, int nBottom, int nMarkerKind, COLORREF clrKey,
                                     UINT nIdNormal, UINT nIdHover, LPCTSTR lpszResourceType = RT_BITMAP);
    // The marker from two pictures of one size: the region of the normal
    // picture's pixels that are not the key colour, placed by SetMarkerRect,
    // the pictures tuned by the theme's AdjustDockMarkerBitmaps. False (the
    // marker untouched) for pictures of different sizes or an empty region.
    virtual bool CreateFromBitmaps(int nLeft, int nTop, int nRight, int nBottom, int nMarkerKind, COLORREF clrKey,
                                   const CExtBitmap& bmpNormal, const CExtBitmap& bmpHover);
    // Empties the marker, then makes a marker of that kind over the
    // rectangle (screen coordinates): kinds 0 to 4 and 8 from the style's
    // pictures (the outer set when m_bOuter is set, else the compass set),
    // 5 to 7 from parts. Kind -1 succeeds doing nothing; any other kind, a
    // picture that does not load or a failing part fails with the marker
    // empty. bCompassPart: the arrows of a kind 5 are compass parts.
    virtual bool Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom);
    // Makes the marker windows of this marker and its parts, appended to the
    // array; the marker is left empty. True only when every window was made.
    virtual bool CreateWindows(CWnd* pWndOwner, CPtrArray& arrWindows, CObject* pBarOwner);
    // Places the marker in the rectangle: kind 0 at its top edge, 1 at the
    // bottom, 2 at the left, 3 at the right (centred along the edge), 4 and
    // 8 in the middle, other kinds over the whole rectangle. pCentre: the
    // compass background when the marker is a compass part.
    virtual void SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                               DockMarkerBase* pCentre = nullptr);

    // The style a marker of nMarkerStyle gets with that theme: 4 becomes 3
    // on Windows Vista or later with a composed desktop, else 2; 2 stays
    // only from Windows 2000 on at 24 bits per pixel or more, else 1; then,
    // at 24 bits per pixel or more, every style is 5 for the Office
    // 2007/2010 and Studio 2010 themes.
    static int NormalizeStyle(const CExtPaintManager* pPaintManager, int nMarkerStyle);

    int m_nMarkerKind;
    CExtBitmapCache m_bmpNormal;
    CExtBitmapCache m_bmpHover;
    CExtBitmapCache m_bmpOuter;
    int m_nImageOffsetX;
    int m_nImageOffsetY;
    CRgn m_rgnMarker;
    SIZE m_sizeMarker;
    CTypedPtrArray<CPtrArray, DockMarkerBase*> m_arrChildren;
    RECT m_rcMarker;
    bool m_bOuter : 1;
    CExtPaintManager* m_pPaintManager;
    int m_nMarkerStyle;

protected:
    // The picture ids of one style: normal and hover per arrow kind (0 to 3)
    // for the outer and the compass sets, the compass background and the
    // centre marker, the outer pictures drawn under outer arrows (0: none),
    // and the key colour.
    struct PictureSet
    {
        UINT arrOuter[4][2];
        UINT arrCompass[4][2];
        UINT arrBackground[2];
        UINT arrCentre[2];
        UINT arrOuterUnder[4];
        COLORREF clrKey;
    };
    // Create's common body with the style's pictures.
    bool CreateFromSet(const PictureSet& set, bool bCompassPart, int nMarkerKind, const RECT& rc);
    // SetMarkerRect of the styles with outer pictures: the base placement,
    // the outer picture loaded and the marker moved inwards by the theme's
    // highlight margins, then a compass arrow moved by the style's offsets
    // (dx, dy per kind 0 to 3 and for kind 8, which Beta2 also moves
    // without a compass).
    void PlaceWithOuterPicture(const PictureSet& set, const POINT (&arrCompassShift)[5], bool bShiftCentreAlways,
                               int nMarkerKind, const RECT& rc, DockMarkerBase* pCentre);
    // A part of this marker's style (nullptr when the theme makes none).
    DockMarkerBase* NewPart();
};

class CExtPaintManager::DockMarkerBeta2 : public DockMarkerBase
{
public:
    using DockMarkerBase::DockMarkerBase;
    bool Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom) override;
    void SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                       DockMarkerBase* pCentre = nullptr) override;
};

class CExtPaintManager::DockMarker2008XP : public DockMarkerBase
{
public:
    using DockMarkerBase::DockMarkerBase;
    bool Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom) override;
    void SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                       DockMarkerBase* pCentre = nullptr) override;
};

class CExtPaintManager::DockMarker2008Vista : public DockMarkerBase
{
public:
    using DockMarkerBase::DockMarkerBase;
    bool Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom) override;
    void SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                       DockMarkerBase* pCentre = nullptr) override;
};

class CExtPaintManager::DockMarker2010 : public DockMarkerBase
{
public:
    using DockMarkerBase::DockMarkerBase;
    bool Create(bool bCompassPart, int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom) override;
    void SetMarkerRect(int nMarkerKind, int nLeft, int nTop, int nRight, int nBottom,
                       DockMarkerBase* pCentre = nullptr) override;
};

// The drop-area highlight. PaintDockHighlightPixels blends into a bottom-up
// buffer of 32-bit DIB pixels (blue in the low byte, as a screen capture
// holds them; the alpha byte is kept); CreateDockHighlightLayer gives a
// layered window the same shape at half intensity and alpha 128.
//
// What the drop-area highlight paints at a pixel (top-down coordinates) of
// an area cx x cy: 0 nothing, 1 the fill, 2 the border. bShaped: the shape is
// the union of the outer and the tab rectangle (else the whole area, with
// the border along the outer rectangle).
int ClassifyDockHighlightPixel(int x, int y, int cx, int cy, bool bShaped, bool bTabOnTop, const RECT& rcOuter,
                               const RECT& rcTab, int nBorderWidth);
