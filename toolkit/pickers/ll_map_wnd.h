// CExtLLMapWnd: a world map in equirectangular projection (180 degrees west
// to 180 degrees east, 90 degrees north to 90 degrees south) on which the
// user picks a latitude/longitude by pointing: cross-hairs through the
// value, the hovered and the dragged point, round markers (the built-in
// cities or the owner's), the time zone under the pointer highlighted from a
// zone-colour image, and tips with the coordinates, a marker's name or the
// zone's GMT offset and local time. The value, ranges, options and markers
// are those of the CExtLLBaseControlProperties mix-in.
//
// CExtLLPopupMapMenuWnd: the popup whose body is one map; the coordinate
// editor drops it down.
#pragma once

#include "toolkit/base/bitmap.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/menu/popup_control_menu_wnd.h"
#include "toolkit/pickers/ll_properties.h"

#include <cstdint>
#include <map>
#include <vector>

class CExtPopupMenuTipWnd;

// One key colour of the zone images and its GMT offset in hours.
struct LL_TIME_ZONE_COLOR
{
    COLORREF m_clrKey;
    double m_lfOffset;
};
constexpr int LL_TIME_ZONE_COLOR_COUNT = 38;
extern const LL_TIME_ZONE_COLOR g_WorldTimeZoneColors[LL_TIME_ZONE_COLOR_COUNT];

// A 32-bit top-down DIB section selected into a memory DC of its own: the
// map's copies of its images that the platform draws from as they are.
struct CExtLLMapSection
{
    HDC hDC = nullptr;
    HBITMAP hSection = nullptr;
    HGDIOBJ hOld = nullptr;
    BYTE* pBits = nullptr; // top row first, no padding
    CSize size = CSize(0, 0);

    CExtLLMapSection() = default;
    CExtLLMapSection(const CExtLLMapSection&) = delete;
    CExtLLMapSection& operator=(const CExtLLMapSection&) = delete;
    ~CExtLLMapSection() { Free(); }
    bool Make(CSize sizeImage);
    void Free();
    BYTE* Row(int y) const { return pBits + size_t(y) * size_t(size.cx) * 4; }
};

// The map image: it keeps a copy of its pixels on a section for drawing
// unscaled (a copy from DC to DC costs a fraction of drawing from the
// pixels), dropped by every change of the image.
class CExtLLMapImage : public CExtBitmap
{
public:
    // Copies the image unscaled onto the DC at (x, y) from the kept copy
    // (made when missing); false when there is no image or no copy, and for
    // a right-to-left DC.
    bool CopyUnscaledTo(HDC hDC, int x, int y) const;
    void OnContentChanged() override { m_copy.Free(); }

private:
    mutable CExtLLMapSection m_copy;
};

class CExtLLMapWnd : public CWnd, public CExtLLBaseControlProperties, public CExtPmBridge
{
public:
    // The image resources (RT_BITMAP, 24 bits per pixel).
    enum : UINT
    {
        IDB_ZONES_LARGE = 29720, // 1000 x 500
        IDB_ZONES_SMALL = 29721, // 300 x 150
        IDB_MAP_LARGE = 29722,   // 1000 x 500
        IDB_MAP_SMALL = 29723,   // 300 x 150
    };
    // A point coordinate that is none.
    static constexpr int NO_POINT = -32767;
    // Tracking states.
    enum eTracking : int
    {
        TRACKING_IDLE = 0,
        TRACKING_HOVER = 1,
        TRACKING_BUTTON = 2,
    };

    // One time zone: its key colour and GMT offset (hours). The pixels of a
    // zone are found through the per-pixel zone index, not a mask image.
    struct WORLD_TIME_ZONE
    {
        COLORREF m_clrKey = COLORREF(-1);
        double m_lfOffset = 0.0;
    };

    CExtLLMapWnd();
    ~CExtLLMapWnd() override;
    CExtLLMapWnd(const CExtLLMapWnd&) = delete;
    CExtLLMapWnd& operator=(const CExtLLMapWnd&) = delete;

    // Both bases have an archive operation: the properties' form is the
    // map's.
    void Serialize(CArchive& ar) override;

    // "Talvex-LLMapWnd", registered once per process.
    static bool RegisterMapWndClass();

    HWND m_hWndNotification;
    bool m_bAutoDelete;
    CExtLLMapImage m_bmpMap;
    CExtBitmap m_bmpZones;
    COLORREF m_clrValueLine, m_clrValueShadow;
    COLORREF m_clrHoverLine, m_clrHoverShadow;
    COLORREF m_clrDragLine, m_clrDragShadow;
    CPoint m_ptHover;
    CPoint m_ptDrag;
    int m_nShadowDX, m_nShadowDY;
    int m_nTipStyle; // 0: no tips
    int m_nMarkerRadiusMin, m_nMarkerRadiusMax;
    int m_nMarkerHitRadius;
    int m_nMarkerRadiusDivisor;
    COLORREF m_clrDefaultMarker;
    double m_lfOutlineLighten, m_lfOutlineDarken;

    int GetTrackingState() const { return m_nTracking; }
    bool IsReady() const { return m_bReady; }
    // The zones found in the zone image, in the order of their first pixel.
    const std::vector<WORLD_TIME_ZONE>& GetZones() const { return m_arrZones; }
    // The tinted 32-bit work copy of the zone image.
    const CExtBitmap& GetZoneWorkImage() const { return m_bmpZoneWork; }
    // The zone index of a client point, -1 for none.
    int GetZoneIndexAt(int x, int y);

    // ---- virtual operations, in slot order --------------------------------

    virtual void BuildTimeZones(BYTE nHighlightAlpha, BYTE nTintAlpha);
    virtual void FreeTimeZones();
    virtual void LoadMapImages(bool bLarge, bool bWithZones, bool bInvalidate, bool bUpdate);
    virtual void FreeMapImages();
    virtual bool OnInitMapWnd();
    virtual void CancelTracking(bool bUpdate);
    virtual void SetValueFromPoint(CPoint& pt, bool bUpdate, bool* pbTipShown = nullptr);
    virtual void UpdateCursor(CPoint pt, bool bScreen);
    virtual BOOL Create(CWnd* pParentWnd, const RECT& rect, UINT nID = UINT(-1), DWORD dwStyle = WS_CHILD | WS_VISIBLE,
                        CCreateContext* pContext = nullptr);
    virtual void InvalidateMap(bool bUpdateNow);
    virtual CRect GetMapRect() const;
    virtual CPoint GetValuePoint() const;
    virtual CPoint GetHoverPoint() const;
    virtual CPoint GetDragPoint() const;
    virtual void PaintMap(CDC& dc);
    virtual void PaintMarkers(CDC& dc);
    virtual void PaintMapBackground(CDC& dc);
    virtual void PaintValueCrossHair(CDC& dc, bool bHorizontal, bool bVertical);
    virtual void PaintHoverCrossHair(CDC& dc, bool bHorizontal, bool bVertical);
    virtual void PaintDragCrossHair(CDC& dc, bool bHorizontal, bool bVertical);
    virtual void PaintCrossHair(CDC& dc, CPoint pt, int dx, int dy, COLORREF clrLine, COLORREF clrShadow,
                                bool bHorizontal, bool bVertical);
    virtual int LongitudeToX(double lfLongitude) const;
    virtual double XToLongitude(int x) const;
    virtual int LatitudeToY(double lfLatitude) const;
    virtual double YToLatitude(int y) const;
    virtual int GetMarkerRadius() const;
    virtual CPoint HitTestMarkers(CPoint pt, bool bForTip, bool* pbTipShown = nullptr);
    virtual CString GetPositionTipText(int x, int y);
    virtual bool ShowPositionTip(int x, int y);
    virtual CString GetZoneTimeText(int x, int y, const WORLD_TIME_ZONE& zone);
    virtual CString GetZoneTipText(int x, int y);
    virtual COLORREF GetZoneKeyAt(int x, int y);
    virtual bool ShowZoneTip(int x, int y);
    virtual CExtPopupMenuTipWnd* GetTipWnd();
    virtual bool ShowTip(CExtPopupMenuTipWnd* pTipWnd, const CRect& rcScreen, bool bShowAtOnce);

    // ---- the properties' operations ----------------------------------------

    void SetLayoutMode(int nMode, bool bUpdate = true) override;
    void SetLongitudeRange(double lfMin, double lfMax, bool bUpdate = true) override;
    void SetLatitudeRange(double lfMin, double lfMax, bool bUpdate = true) override;
    bool SetLongitude(double lfLongitude, bool bUpdate = true) override;
    bool SetLatitude(double lfLatitude, bool bUpdate = true) override;
    bool SetValueFromText(LPCTSTR pszText, bool bUpdate = true) override;
    bool SetValue(double lfLongitude, double lfLatitude, bool bUpdate = true) override;
    HWND GetOwnerWnd() const override;
    HWND GetNotificationTarget() const override;

    // CExtPmBridge
    HWND GetBridgedHwnd() override { return m_hWnd; }

    // "GMT +5:45" for 5.75 hours.
    static CString FormatZoneOffset(double lfOffset);

protected:
    // Tips are allowed: a tip window and style, and while a popup menu is
    // tracked only inside the map popup.
    bool AreTipsAllowed();
    // The tips at a point: the position tip, else the zone tip.
    void RefreshTips(CPoint pt);
    // Makes the highlight image of a zone (the work image with the zone's
    // pixels at the highlight alpha) unless it is the last one made.
    const CExtBitmap* GetZoneHighlight(int nZone);
    void OnMapMouseMove(CPoint pt);
    void OnMapButtonDown(CPoint pt);
    void OnMapButtonUp(CPoint pt);

    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Copies the columns [left, right) of the highlight image's rows [top,
    // bottom) premultiplied into the kept section (made when missing).
    void UpdatePremultipliedHighlight(const RECT& rcChanged);

    CExtBitmap m_bmpZoneWork;
    CExtBitmap m_bmpHighlight;
    // The highlight image's pixels premultiplied, kept in step with the
    // image row span by row span: the platform blends them as they are, with
    // no copy at each paint.
    CExtLLMapSection m_premultipliedHighlight;
    int m_nHighlightZone;
    std::vector<WORLD_TIME_ZONE> m_arrZones;
    std::map<COLORREF, int> m_mapZoneKeys;
    std::vector<uint8_t> m_arrZoneIndex; // one per pixel of the zone image, top row first
    std::vector<RECT> m_arrZoneBoxes;    // per zone index, the pixels it covers (right and bottom excluded)
    bool m_bCreated;
    bool m_bReady;
    bool m_bCancelling;
    int m_nTracking;
};

class CExtLLPopupMapMenuWnd : public CExtPopupControlMenuWnd
{
    DECLARE_DYNCREATE(CExtLLPopupMapMenuWnd)
public:
    // The identifier and style of the hosted map.
    static constexpr UINT MAP_CONTROL_ID = 32766;
    static constexpr DWORD MAP_CONTROL_STYLE = 0x56010000; // child, visible, clip siblings and children, tab stop

    CExtLLPopupMapMenuWnd();
    ~CExtLLPopupMapMenuWnd() override;

    CExtLLMapWnd m_wndMap;

protected:
    // The control's size is the map image's, known before the map exists.
    void CalcChildControlRect(RECT& rc) override;
    HWND OnCreateChildControl(const RECT& rcChildControl) override;
    CSize OnQueryChildControlSize() const override;
    bool HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat) override;
    bool HandleKeyboardEvent(UINT nVirtKey, UINT nRepeatCount, UINT nFlags, bool& bNoEat) override;
};
