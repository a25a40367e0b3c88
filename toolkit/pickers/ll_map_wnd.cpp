/*
 * Shows a world map in a child window and in a popup menu, lets the user pick a longitude and
 * latitude on it, and lights up the time zone under the pointer. The zone image is turned into a
 * table with one zone index per pixel, which serves both the hit test and the highlight. Mouse
 * messages run a small state machine (idle, hover, button) that moves the cross-hair points, sets
 * the value and invalidates the window; painting then reads those points. Images load on demand
 * during painting or when the popup asks for its size. The popup hosts the same map window and
 * closes on a button release or a key.
 */
#include "toolkit/pickers/ll_map_wnd.h"

#include "toolkit/base/alpha_blend_rows.h"
#include "toolkit/frame/memory_dc.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/theme/core/paint_manager_drawing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr char kLLMapWndClassName[] = "Talvex-LLMapWnd";

// Direct access to the 32-bit pixels of an image.
class CLLPixelAccess : public CExtBitmap
{
public:
    // The pixel row y counted from the top; nullptr for another depth.
    static DWORD* Row(CExtBitmap& bmp, int y)
    {
        auto& access = static_cast<CLLPixelAccess&>(bmp);
        BITMAPINFOHEADER* pHeader = access.m_pImageBuffer;
        if (pHeader == nullptr || pHeader->biBitCount != 32)
            return nullptr;
        const int nHeight = pHeader->biHeight < 0 ? -pHeader->biHeight : pHeader->biHeight;
        // A positive biHeight means the rows are stored bottom up, so the row is flipped: in an
        // image 100 high, y 0 is stored row 99. With a negative height the stored order is already
        // top down and y is used as it is.
        const int nRow = pHeader->biHeight > 0 ? nHeight - 1 - y : y;
        return reinterpret_cast<DWORD*>(GetRows(pHeader) + size_t(nRow) * GetRowStride(pHeader->biWidth, 32));
    }
    // Has to follow direct writes through Row, since the bitmap object cannot notice those by
    // itself.
    static void Changed(CExtBitmap& bmp) { static_cast<CLLPixelAccess&>(bmp).OnContentChanged(); }
    static PFN_ALPHA_BLEND PlatformAlphaBlend() { return GetPlatformAlphaBlend(); }
};

// A 32-bit pixel holds red in bits 16 to 23, while a COLORREF holds it in the low byte, so the
// channels are swapped: 0x00F7F56E becomes RGB(247, 245, 110). The alpha byte is dropped, so the
// key stays the same whatever WithAlpha has stored there.
COLORREF PixelKey(DWORD dwPixel)
{
    return RGB((dwPixel >> 16) & 0xFF, (dwPixel >> 8) & 0xFF, dwPixel & 0xFF);
}

// Replaces the alpha byte only. The colour is not scaled by it, so the pixel keeps straight alpha
// and can get another alpha later without loss.
DWORD WithAlpha(DWORD dwPixel, BYTE nAlpha)
{
    return (dwPixel & 0x00FFFFFFu) | (DWORD(nAlpha) << 24);
}

} // namespace

// Ties the colours of the zone image to GMT offsets in hours, with minutes as a fraction: 5.75 is
// 5:45. A colour has to match the image exactly, as BuildTimeZones looks it up by key; a row whose
// colour is not found there is skipped. Two colours may share an offset, as the two rows with
// -12.0 do.
const LL_TIME_ZONE_COLOR g_WorldTimeZoneColors[LL_TIME_ZONE_COLOR_COUNT] = {
    {RGB(247, 245, 110), -11.0}, {RGB(190, 218, 115), 5.5},  {RGB(228, 66, 100), 4.5},    {RGB(213, 124, 194), 8.0},
    {RGB(114, 138, 241), 10.5},  {RGB(192, 192, 192), -9.5}, {RGB(127, 166, 230), 6.0},   {RGB(221, 150, 150), 4.0},
    {RGB(219, 124, 124), 10.0},  {RGB(247, 193, 108), 5.0},  {RGB(223, 127, 205), -12.0}, {RGB(219, 168, 96), 11.0},
    {RGB(101, 123, 219), 0.0},   {RGB(118, 213, 146), 11.5}, {RGB(141, 140, 101), 13.0},  {RGB(141, 242, 101), 3.5},
    {RGB(245, 219, 182), -3.5},  {RGB(134, 240, 120), -3.0}, {RGB(255, 132, 132), -2.0},  {RGB(128, 126, 181), 6.5},
    {RGB(132, 159, 80), 5.75},   {RGB(127, 184, 122), 3.0},  {RGB(251, 138, 244), 2.0},   {RGB(219, 96, 96), 12.0},
    {RGB(254, 80, 80), -8.0},    {RGB(230, 181, 112), -1.0}, {RGB(230, 105, 238), -4.0},  {RGB(233, 182, 110), -12.0},
    {RGB(131, 162, 72), 8.5},    {RGB(148, 232, 122), -8.5}, {RGB(226, 230, 112), 1.0},   {RGB(135, 179, 123), -9.0},
    {RGB(245, 106, 237), -10.0}, {RGB(255, 250, 108), -5.0}, {RGB(254, 193, 80), -7.0},   {RGB(91, 169, 93), 9.0},
    {RGB(214, 203, 84), 7.0},    {RGB(143, 178, 239), -6.0},
};

CExtLLMapWnd::CExtLLMapWnd()
    : m_hWndNotification(nullptr), m_bAutoDelete(false), m_clrValueLine(RGB(255, 255, 164)),
      m_clrValueShadow(RGB(80, 80, 80)), m_clrHoverLine(RGB(255, 255, 255)), m_clrHoverShadow(RGB(80, 80, 80)),
      m_clrDragLine(RGB(192, 192, 80)), m_clrDragShadow(RGB(40, 40, 40)), m_ptHover(NO_POINT, NO_POINT),
      m_ptDrag(NO_POINT, NO_POINT), m_nShadowDX(1), m_nShadowDY(1), m_nTipStyle(6), m_nMarkerRadiusMin(2),
      m_nMarkerRadiusMax(4), m_nMarkerHitRadius(5), m_nMarkerRadiusDivisor(150), m_clrDefaultMarker(RGB(255, 255, 150)),
      m_lfOutlineLighten(0.45), m_lfOutlineDarken(-0.45), m_nHighlightZone(-1), m_bCreated(false), m_bReady(false),
      m_bCancelling(false), m_nTracking(TRACKING_IDLE)
{
    // Registering here makes the class known before any window is created, so a dialog template
    // that names it can create the control and have it subclassed afterwards.
    RegisterMapWndClass();
    JoinPaintManagerList();
}

CExtLLMapWnd::~CExtLLMapWnd()
{
    // Undoes the JoinPaintManagerList call of the constructor.
    LeavePaintManagerList();
    FreeMapImages();
}

void CExtLLMapWnd::Serialize(CArchive& ar)
{
    CExtLLBaseControlProperties::Serialize(ar);
}

// May be called repeatedly: a class that already exists counts as success. The class itself runs
// DefWindowProcA; messages reach WindowProc once MFC has subclassed the window.
bool CExtLLMapWnd::RegisterMapWndClass()
{
    const HINSTANCE hInstance = AfxGetInstanceHandle();
    WNDCLASSA wc = {};
    if (::GetClassInfoA(hInstance, kLLMapWndClassName, &wc))
        return true;
    wc.style = CS_DBLCLKS | CS_GLOBALCLASS;
    wc.lpfnWndProc = ::DefWindowProcA;
    wc.hInstance = hInstance;
    wc.hCursor = ::LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kLLMapWndClassName;
    return ::RegisterClassA(&wc) != 0;
}

BOOL CExtLLMapWnd::Create(CWnd* pParentWnd, const RECT& rect, UINT nID, DWORD dwStyle, CCreateContext* pContext)
{
    if (!RegisterMapWndClass())
        return FALSE;
    // Set before the window exists because MFC calls PreSubclassWindow from inside CWnd::Create.
    // The flag makes that call return early, so the initialisation runs once, from here.
    m_bCreated = true;
    if (!CWnd::Create(kLLMapWndClassName, nullptr, dwStyle, rect, pParentWnd, nID, pContext))
    {
        // Cleared again so that a later attempt to subclass an existing window does its own
        // initialisation.
        m_bCreated = false;
        return FALSE;
    }
    if (!OnInitMapWnd())
        AfxThrowMemoryException();
    // InvalidateMap does nothing until this flag is set, so it has to come before the call below.
    m_bReady = true;
    InvalidateMap(false);
    return TRUE;
}

// Does the initialisation for a window that was not made by Create, for example a dialog control
// attached by subclassing. For a window made by Create, m_bCreated is already set and Create
// finishes the work.
void CExtLLMapWnd::PreSubclassWindow()
{
    CWnd::PreSubclassWindow();
    if (m_bCreated)
        return;
    if (!OnInitMapWnd())
        AfxThrowMemoryException();
    m_bReady = true;
    InvalidateMap(false);
}

void CExtLLMapWnd::PostNcDestroy()
{
    // From here on InvalidateMap ignores requests. With m_bAutoDelete the object frees itself, so
    // it must come from new and no member may be touched after the delete.
    m_bReady = false;
    if (m_bAutoDelete)
        delete this;
}

bool CExtLLMapWnd::OnInitMapWnd()
{
    return true;
}

// ---------------------------------------------------------------------------
// Images and zones

void CExtLLMapWnd::FreeTimeZones()
{
    // The index table, boxes, keys and highlight all derive from the zone image and are dropped
    // together. Other methods take a non-empty m_bmpZoneWork as the sign that m_arrZoneIndex is
    // filled, so neither may outlive the other.
    m_bmpZoneWork.Empty();
    m_bmpHighlight.Empty();
    m_premultipliedHighlight.Free();
    m_nHighlightZone = -1;
    m_arrZones.clear();
    m_mapZoneKeys.clear();
    m_arrZoneIndex.clear();
    m_arrZoneBoxes.clear();
}

void CExtLLMapWnd::FreeMapImages()
{
    // The derived zone data goes along with its source image; otherwise the hit test would go on
    // using the zones of the image just dropped.
    FreeTimeZones();
    m_bmpZones.Empty();
    m_bmpMap.Empty();
}

// Drops whatever is loaded, then loads the map and, if asked, the zone image in the same size
// class. The zone data is built only if the zone image loads; a failure leaves the images empty
// and is not reported. The painting code passes false for bInvalidate, because invalidating while
// painting would cause another paint.
void CExtLLMapWnd::LoadMapImages(bool bLarge, bool bWithZones, bool bInvalidate, bool bUpdate)
{
    FreeMapImages();
    m_bmpMap.LoadBitmapResource(MAKEINTRESOURCE(bLarge ? IDB_MAP_LARGE : IDB_MAP_SMALL), RT_BITMAP, nullptr, false,
                                false);
    if (bWithZones && m_bmpZones.LoadBitmapResource(MAKEINTRESOURCE(bLarge ? IDB_ZONES_LARGE : IDB_ZONES_SMALL),
                                                    RT_BITMAP, nullptr, true, false))
        BuildTimeZones(m_nHighlightAlpha, m_nTintAlpha);
    if (bInvalidate && m_hWnd != nullptr && ::IsWindow(m_hWnd))
    {
        ::InvalidateRect(m_hWnd, nullptr, TRUE);
        if (bUpdate)
            ::UpdateWindow(m_hWnd);
    }
}

// Copies the zone image to a 32-bit work image, gives every pixel the tint alpha and numbers the
// distinct colours in the order they are met, row by row from the top. The result is one index
// byte per pixel in m_arrZoneIndex. On failure no partial zone data is kept, so the lookups report
// no zone.
void CExtLLMapWnd::BuildTimeZones(BYTE /*nHighlightAlpha*/, BYTE nTintAlpha)
{
    FreeTimeZones();
    if (m_bmpZones.IsEmpty() || !m_bmpZoneWork.AssignFrom(m_bmpZones) || !m_bmpZoneWork.ConvertTo32Bpp())
    {
        m_bmpZoneWork.Empty();
        return;
    }
    // The wait cursor for the rest of the work.
    struct WaitCursor
    {
        HCURSOR hOld = ::SetCursor(::LoadCursor(nullptr, IDC_WAIT));
        ~WaitCursor() { ::SetCursor(hOld); }
    } wait;
    const CSize size = m_bmpZoneWork.GetSize();
    // Stored row by row without padding: pixel (x, y) is at y * width + x, so with a width of 800
    // the pixel (5, 2) is at 1605.
    m_arrZoneIndex.assign(size_t(size.cx) * size_t(size.cy), 0);
    for (int y = 0; y < size.cy; ++y)
    {
        DWORD* pRow = CLLPixelAccess::Row(m_bmpZoneWork, y);
        if (pRow == nullptr)
        {
            // Drops the partly filled table and the work image together, so that GetZoneIndexAt
            // does not read a half-built index.
            FreeTimeZones();
            return;
        }
        for (int x = 0; x < size.cx; ++x)
        {
            pRow[x] = WithAlpha(pRow[x], nTintAlpha);
            const COLORREF clrKey = PixelKey(pRow[x]);
            auto it = m_mapZoneKeys.find(clrKey);
            if (it == m_mapZoneKeys.end())
            {
                // More distinct colours than an index byte holds fold into
                // the last zone.
                if (m_arrZones.size() >= 255)
                    it = m_mapZoneKeys.emplace(clrKey, 254).first;
                else
                {
                    WORLD_TIME_ZONE zone;
                    zone.m_clrKey = clrKey;
                    m_arrZones.push_back(zone);
                    it = m_mapZoneKeys.emplace(clrKey, int(m_arrZones.size()) - 1).first;
                }
            }
            m_arrZoneIndex[size_t(y) * size.cx + x] = static_cast<uint8_t>(it->second);
        }
    }
    CLLPixelAccess::Changed(m_bmpZoneWork);
    // Each zone's box, so that a change of the highlighted zone walks only
    // the pixels of the two zones it touches.
    m_arrZoneBoxes.assign(256, RECT{size.cx, size.cy, 0, 0});
    for (int y = 0; y < size.cy; ++y)
    {
        const uint8_t* pIndex = &m_arrZoneIndex[size_t(y) * size.cx];
        for (int x = 0; x < size.cx; ++x)
        {
            RECT& rc = m_arrZoneBoxes[pIndex[x]];
            rc.left = std::min<LONG>(rc.left, x);
            rc.top = std::min<LONG>(rc.top, y);
            // Right and bottom are exclusive: a zone with pixels in columns 10 to 12 gets left 10
            // and right 13.
            rc.right = std::max<LONG>(rc.right, x + 1);
            rc.bottom = std::max<LONG>(rc.bottom, y + 1);
        }
    }
    // Comparing the zone's own key matters for folded colours. They lead to zone 254, which
    // belongs to another colour, and without the test they would overwrite its offset. Zones
    // without a table row keep the offset they were constructed with.
    for (const LL_TIME_ZONE_COLOR& row : g_WorldTimeZoneColors)
        if (auto it = m_mapZoneKeys.find(row.m_clrKey);
            it != m_mapZoneKeys.end() && m_arrZones[it->second].m_clrKey == row.m_clrKey)
            m_arrZones[it->second].m_lfOffset = row.m_lfOffset;
}

// Returns the work image with the pixels of nZone raised from the tint alpha to the highlight
// alpha, or nullptr if there is no zone or no zone data. The result is cached for the zone lit
// last, so repeated paints over one zone cost nothing here. The pointer refers to a member and its
// pixels change with the next zone.
const CExtBitmap* CExtLLMapWnd::GetZoneHighlight(int nZone)
{
    if (nZone < 0 || m_bmpZoneWork.IsEmpty())
        return nullptr;
    if (nZone == m_nHighlightZone && !m_bmpHighlight.IsEmpty())
        return &m_bmpHighlight;
    // The highlight image is the work image once; after that only the pixels
    // of the zone lit before and of the new zone change.
    int nPrevious = m_nHighlightZone;
    // No zone counts as lit while the pixels change. If the loop below fails, the next call does
    // not mistake the half-changed image for a finished one.
    m_nHighlightZone = -1;
    bool bWhole = false;
    if (m_bmpHighlight.IsEmpty() || m_bmpHighlight.GetSize() != m_bmpZoneWork.GetSize())
    {
        m_premultipliedHighlight.Free();
        if (!m_bmpHighlight.AssignFrom(m_bmpZoneWork))
            return nullptr;
        // A fresh copy has the tint alpha everywhere, so there is no earlier zone to reset, and
        // the premultiplied copy has to be filled as a whole.
        nPrevious = -1;
        bWhole = true;
    }
    const CSize size = m_bmpHighlight.GetSize();
    // Only the boxes of the zone lit before and of the new one change.
    RECT rcWalk = {0, 0, 0, 0};
    // The walk covers the rectangle around both boxes. With boxes (10,10)-(20,20) and
    // (50,0)-(60,30) it is (10,0)-(60,30); the index test in the loop then skips pixels of other
    // zones in between.
    for (const int nBox : {nZone, nPrevious})
        if (nBox >= 0 && size_t(nBox) < m_arrZoneBoxes.size())
        {
            const RECT& rc = m_arrZoneBoxes[size_t(nBox)];
            // An inverted box belongs to an index without pixels and must not widen the walk.
            if (rc.right <= rc.left || rc.bottom <= rc.top)
                continue;
            if (::IsRectEmpty(&rcWalk))
                rcWalk = rc;
            else
                ::UnionRect(&rcWalk, &rcWalk, &rc);
        }
    // Without a full set of boxes the whole image is walked, which gives the same result more
    // slowly.
    if (m_arrZoneBoxes.size() != 256)
        rcWalk = RECT{0, 0, size.cx, size.cy};
    rcWalk.right = std::min<LONG>(rcWalk.right, size.cx);
    rcWalk.bottom = std::min<LONG>(rcWalk.bottom, size.cy);
    for (int y = rcWalk.top; y < rcWalk.bottom; ++y)
    {
        DWORD* pRow = CLLPixelAccess::Row(m_bmpHighlight, y);
        if (pRow == nullptr)
            return nullptr;
        const uint8_t* pIndex = &m_arrZoneIndex[size_t(y) * size.cx];
        // The new zone gets the highlight alpha and the one lit before goes back to the tint
        // alpha. Only the alpha byte changes, so switching back and forth does not degrade the
        // colours.
        for (int x = rcWalk.left; x < rcWalk.right; ++x)
            if (pIndex[x] == nZone)
                pRow[x] = WithAlpha(pRow[x], m_nHighlightAlpha);
            else if (pIndex[x] == nPrevious)
                pRow[x] = WithAlpha(pRow[x], m_nTintAlpha);
    }
    CLLPixelAccess::Changed(m_bmpHighlight);
    // The premultiplied copy has to follow each change of the highlight image, as
    // PaintMapBackground prefers it for drawing.
    UpdatePremultipliedHighlight(bWhole ? RECT{0, 0, size.cx, size.cy} : rcWalk);
    m_nHighlightZone = nZone;
    return &m_bmpHighlight;
}

// Makes a 32-bit section of the given size and keeps it selected in its own memory DC, so it can
// be written through pBits and used as a blit source. The negative height asks for rows stored top
// down. Anything held before is released first.
bool CExtLLMapSection::Make(CSize sizeImage)
{
    Free();
    void* pv = nullptr;
    hSection = CreateSection32(nullptr, sizeImage.cx, -sizeImage.cy, &pv);
    hDC = hSection != nullptr ? ::CreateCompatibleDC(nullptr) : nullptr;
    hOld = hDC != nullptr ? ::SelectObject(hDC, hSection) : nullptr;
    // The three steps above are chained, so a failure in any of them ends up as a null hOld. Free
    // copes with whichever handles were made.
    if (hOld == nullptr)
    {
        Free();
        return false;
    }
    pBits = static_cast<BYTE*>(pv);
    size = sizeImage;
    return true;
}

// The old bitmap goes back into the DC first, because GDI does not delete a bitmap that is still
// selected. All members are reset, so calling this twice does no harm.
void CExtLLMapSection::Free()
{
    if (hOld != nullptr)
        ::SelectObject(hDC, hOld);
    if (hDC != nullptr)
        ::DeleteDC(hDC);
    if (hSection != nullptr)
        ::DeleteObject(hSection);
    hDC = nullptr;
    hSection = nullptr;
    hOld = nullptr;
    pBits = nullptr;
    size = CSize(0, 0);
}

// Copies the image at its own size with a plain BitBlt from a section made on first use and kept
// as long as the size matches. It returns false when this route cannot be used, and the caller
// then draws with CExtBitmap::Draw.
bool CExtLLMapImage::CopyUnscaledTo(HDC hDC, int x, int y) const
{
    // A right-to-left DC mirrors what is copied onto it: drawn as before.
    const CSize sizeImage = GetSize();
    if (IsEmpty() || hDC == nullptr || (::GetLayout(hDC) & LAYOUT_RTL) != 0)
        return false;
    if (m_copy.hDC == nullptr || m_copy.size != sizeImage)
    {
        if (!m_copy.Make(sizeImage))
            return false;
        if (CExtBitmap::Draw(m_copy.hDC, 0, 0, sizeImage.cx, sizeImage.cy, 0, 0, sizeImage.cx, sizeImage.cy, SRCCOPY) ==
            -1)
        {
            // Without this the next call would find a section of the right size and copy one that
            // was never filled.
            m_copy.Free();
            return false;
        }
        ::GdiFlush();
    }
    return ::BitBlt(hDC, x, y, sizeImage.cx, sizeImage.cy, m_copy.hDC, 0, 0, SRCCOPY) != FALSE;
}

// The AlphaBlend function of the platform expects colours already multiplied by their alpha, but
// the highlight image holds straight alpha. This keeps a converted copy and renews only rcChanged.
// When the copy is missing, PaintMapBackground falls back to the bitmap's own AlphaBlend.
void CExtLLMapWnd::UpdatePremultipliedHighlight(const RECT& rcChanged)
{
    const CSize size = m_bmpHighlight.GetSize();
    // The copy is of no use without the platform function, without an alpha channel, or when the
    // image is already premultiplied. Freeing it sends the painting to the fallback.
    if (CLLPixelAccess::PlatformAlphaBlend() == nullptr || m_bmpHighlight.GetAlphaMask() == 0 ||
        m_bmpHighlight.IsPremultiplied())
    {
        m_premultipliedHighlight.Free();
        return;
    }
    RECT rc = rcChanged;
    if (m_premultipliedHighlight.hSection == nullptr || m_premultipliedHighlight.size != size)
    {
        if (!m_premultipliedHighlight.Make(size))
            return;
        // A new section holds nothing yet, so the changed part alone would not be enough.
        rc = RECT{0, 0, size.cx, size.cy};
    }
    rc.left = std::max<LONG>(rc.left, 0);
    rc.top = std::max<LONG>(rc.top, 0);
    rc.right = std::min<LONG>(rc.right, size.cx);
    rc.bottom = std::min<LONG>(rc.bottom, size.cy);
    if (rc.right <= rc.left)
        return;
    ::GdiFlush();
    for (int y = rc.top; y < rc.bottom; ++y)
    {
        const DWORD* pRow = CLLPixelAccess::Row(m_bmpHighlight, y);
        if (pRow == nullptr)
        {
            // A partly updated copy would show the wrong zone, so it is dropped as a whole.
            m_premultipliedHighlight.Free();
            return;
        }
        // Row gives a byte pointer, hence the 4 bytes per pixel, while pRow counts in DWORDs.
        ExtPremultiplyRow(reinterpret_cast<const BYTE*>(pRow + rc.left), m_premultipliedHighlight.Row(y) + rc.left * 4,
                          rc.right - rc.left);
    }
}

// Scales a client point to the zone image and reads its index, or returns -1 outside the client
// area or without zone data. With a client 400 wide and an image 800 wide, x 100 reads column 200.
// The zone data is built on first use if the zone image is loaded.
int CExtLLMapWnd::GetZoneIndexAt(int x, int y)
{
    if (m_bmpZoneWork.IsEmpty())
        BuildTimeZones(m_nHighlightAlpha, m_nTintAlpha);
    if (m_bmpZoneWork.IsEmpty() || m_hWnd == nullptr)
        return -1;
    CRect rcClient;
    GetClientRect(&rcClient);
    if (x < rcClient.left || x > rcClient.right || y < rcClient.top || y > rcClient.bottom || rcClient.IsRectEmpty())
        return -1;
    const CSize size = m_bmpZoneWork.GetSize();
    int px = ::MulDiv(x - rcClient.left, size.cx, rcClient.Width());
    int py = ::MulDiv(y - rcClient.top, size.cy, rcClient.Height());
    // The bounds test above lets x equal the right edge, which scales to size.cx, one past the
    // last column. Clamping keeps the table access in range.
    px = px < 0 ? 0 : (px >= size.cx ? size.cx - 1 : px);
    py = py < 0 ? 0 : (py >= size.cy ? size.cy - 1 : py);
    return m_arrZoneIndex[size_t(py) * size.cx + px];
}

COLORREF CExtLLMapWnd::GetZoneKeyAt(int x, int y)
{
    const int nZone = GetZoneIndexAt(x, y);
    // COLORREF(-1) stands for no zone; PixelKey cannot produce it, since it leaves the top byte at
    // 0.
    return nZone < 0 ? COLORREF(-1) : m_arrZones[nZone].m_clrKey;
}

// ---------------------------------------------------------------------------
// Projection

int CExtLLMapWnd::LongitudeToX(double lfLongitude) const
{
    // Values beyond the bound are normalised first; the clamp below then keeps the result between
    // 0 and the client width. In a client 360 wide, longitude 0 gives x 180. Without a window the
    // rectangle is empty and the result is 0.
    if (lfLongitude < -LL_LONGITUDE_BOUND || lfLongitude > LL_LONGITUDE_BOUND)
        lfLongitude = NormalizeLongitudeSeconds(lfLongitude, false);
    CRect rc;
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    double e = lfLongitude + LL_LONGITUDE_BOUND;
    e = e < 0 ? 0 : (e > 2 * LL_LONGITUDE_BOUND ? 2 * LL_LONGITUDE_BOUND : e);
    return static_cast<int>(rc.Width() * e / (2 * LL_LONGITUDE_BOUND));
}

int CExtLLMapWnd::LatitudeToY(double lfLatitude) const
{
    if (lfLatitude < -LL_LATITUDE_BOUND || lfLatitude > LL_LATITUDE_BOUND)
        lfLatitude = NormalizeLatitudeSeconds(lfLatitude, false);
    CRect rc;
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    double e = lfLatitude + LL_LATITUDE_BOUND;
    e = e < 0 ? 0 : (e > 2 * LL_LATITUDE_BOUND ? 2 * LL_LATITUDE_BOUND : e);
    // Client y grows downwards while latitude grows upwards, so the distance is taken from the
    // upper bound: the highest latitude gives y 0, and latitude 0 gives half the height.
    return static_cast<int>(rc.Height() * (2 * LL_LATITUDE_BOUND - e) / (2 * LL_LATITUDE_BOUND));
}

double CExtLLMapWnd::XToLongitude(int x) const
{
    CRect rc;
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    // A missing window or an empty client would otherwise lead to a division by zero.
    if (rc.Width() <= 0)
        return 0.0;
    return -LL_LONGITUDE_BOUND + x * (2 * LL_LONGITUDE_BOUND) / rc.Width();
}

double CExtLLMapWnd::YToLatitude(int y) const
{
    CRect rc;
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    if (rc.Height() <= 0)
        return 0.0;
    // The reverse of LatitudeToY: y 0 gives the upper bound, half the height gives 0 and the full
    // height gives the lower bound.
    return LL_LATITUDE_BOUND - y * (2 * LL_LATITUDE_BOUND) / rc.Height();
}

CRect CExtLLMapWnd::GetMapRect() const
{
    CRect rc;
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    // Makes right and bottom the last pixel inside the client, as ClampCrossHairPoint treats both
    // edges as inclusive.
    rc.right -= 1;
    rc.bottom -= 1;
    return rc;
}

namespace {

// Despite the name, a coordinate outside the map is not moved to the edge but replaced by
// NO_POINT. Each axis is judged on its own, so one line of a cross-hair can vanish while the other
// is still drawn.
CPoint ClampCrossHairPoint(CPoint pt, const CRect& rcMap)
{
    if (pt.x < rcMap.left || pt.x > rcMap.right)
        pt.x = CExtLLMapWnd::NO_POINT;
    if (pt.y < rcMap.top || pt.y > rcMap.bottom)
        pt.y = CExtLLMapWnd::NO_POINT;
    return pt;
}

} // namespace

CPoint CExtLLMapWnd::GetValuePoint() const
{
    return ClampCrossHairPoint(CPoint(LongitudeToX(GetLongitude()), LatitudeToY(GetLatitude())), GetMapRect());
}

CPoint CExtLLMapWnd::GetHoverPoint() const
{
    return ClampCrossHairPoint(m_ptHover, GetMapRect());
}

CPoint CExtLLMapWnd::GetDragPoint() const
{
    return ClampCrossHairPoint(m_ptDrag, GetMapRect());
}

int CExtLLMapWnd::GetMarkerRadius() const
{
    CRect rc;
    if (m_hWnd != nullptr)
        ::GetClientRect(m_hWnd, &rc);
    // The radius follows the shorter side of the client: with the divisor 150 a client of 900 by
    // 450 gives 3. The result is held between the minimum and the maximum, which keeps the markers
    // visible on a small map; the minimum is applied last and wins if the two conflict.
    const int nSide = rc.Width() < rc.Height() ? rc.Width() : rc.Height();
    int r = m_nMarkerRadiusDivisor > 0 ? nSide / m_nMarkerRadiusDivisor : m_nMarkerRadiusMax;
    if (r > m_nMarkerRadiusMax)
        r = m_nMarkerRadiusMax;
    if (r < m_nMarkerRadiusMin)
        r = m_nMarkerRadiusMin;
    return r;
}

// ---------------------------------------------------------------------------
// Painting

void CExtLLMapWnd::InvalidateMap(bool bUpdateNow)
{
    // Setters may run before the window exists or after it is gone; such calls are dropped without
    // an error.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || !m_bReady)
        return;
    ::InvalidateRect(m_hWnd, nullptr, TRUE);
    if (bUpdateNow)
        ::UpdateWindow(m_hWnd);
}

void CExtLLMapWnd::PaintMap(CDC& dc)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (!dc.RectVisible(&rcClient))
        return;
    // The order sets what lies on top: map and zone highlight, city markers, then the value, hover
    // and drag cross-hairs.
    PaintMapBackground(dc);
    PaintMarkers(dc);
    const int nMode = GetLayoutMode();
    // Modes 0 and 1 use both lines, mode 3 only the horizontal one and mode 2 only the vertical
    // one.
    const bool bHorizontal = nMode == 0 || nMode == 1 || nMode == 3;
    const bool bVertical = nMode == 0 || nMode == 1 || nMode == 2;
    PaintValueCrossHair(dc, bHorizontal, bVertical);
    PaintHoverCrossHair(dc, bHorizontal, bVertical);
    PaintDragCrossHair(dc, bHorizontal, bVertical);
}

void CExtLLMapWnd::PaintMapBackground(CDC& dc)
{
    // Images are loaded by the first paint that needs them. No invalidation is asked for, because
    // this paint already shows the result.
    if (m_bmpMap.IsEmpty())
        LoadMapImages(m_bLargeMapImages, true, false, false);
    CRect rcClient;
    GetClientRect(&rcClient);
    // HALFTONE where the paint-manager holder's platform flags allow it (a
    // system of the NT family), else COLORONCOLOR.
    const CExtPmHolder* pHolder = CExtPmHolder::GetHolder();
    const bool bHalftone = pHolder != nullptr && pHolder->m_bOsNT;
    // The brush origin is set right after the mode because HALFTONE stretching requires it to
    // avoid misaligned dither patterns. The old stretch mode is put back at the end.
    const int nOldMode = ::SetStretchBltMode(dc.GetSafeHdc(), bHalftone ? HALFTONE : COLORONCOLOR);
    ::SetBrushOrgEx(dc.GetSafeHdc(), 0, 0, nullptr);
    if (!m_bmpMap.IsEmpty())
    {
        const CSize size = m_bmpMap.GetSize();
        // At the original size the cached section is copied without stretching. Any other size, or
        // a failure of that copy, goes through Draw, which scales to the client.
        if (size != rcClient.Size() || !m_bmpMap.CopyUnscaledTo(dc.GetSafeHdc(), rcClient.left, rcClient.top))
            m_bmpMap.Draw(dc.GetSafeHdc(), rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(), 0, 0,
                          size.cx, size.cy, SRCCOPY);
    }
    if (m_bHighlightTimeZone)
    {
        if (m_bmpZones.IsEmpty())
            LoadMapImages(m_bLargeMapImages, true, false, false);
        // The lit zone follows the drag point while the button is held and the hover point
        // otherwise. A point outside the client gives zone -1, and no highlight is drawn.
        const CPoint pt = m_nTracking == TRACKING_BUTTON ? m_ptDrag : m_ptHover;
        if (const CExtBitmap* pHighlight = GetZoneHighlight(GetZoneIndexAt(pt.x, pt.y)); pHighlight != nullptr)
        {
            const CSize size = pHighlight->GetSize();
            const auto pfnAlphaBlend = CLLPixelAccess::PlatformAlphaBlend();
            const BLENDFUNCTION bf = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
            // GetZoneHighlight has just brought the premultiplied copy up to date, so it must be
            // called before this. A right-to-left DC, a missing or mismatched copy, or a failed
            // call leaves bBlended false, and the bitmap's own AlphaBlend draws the same image.
            const bool bBlended =
                pfnAlphaBlend != nullptr && m_premultipliedHighlight.hDC != nullptr &&
                m_premultipliedHighlight.size == size && (::GetLayout(dc.GetSafeHdc()) & LAYOUT_RTL) == 0 &&
                pfnAlphaBlend(dc.GetSafeHdc(), rcClient.left, rcClient.top, rcClient.Width(), rcClient.Height(),
                              m_premultipliedHighlight.hDC, 0, 0, size.cx, size.cy, bf) != FALSE;
            if (!bBlended)
                pHighlight->AlphaBlend(dc.GetSafeHdc(), rcClient.left, rcClient.top, rcClient.Width(),
                                       rcClient.Height(), 0, 0, size.cx, size.cy, 255);
        }
    }
    ::SetStretchBltMode(dc.GetSafeHdc(), nOldMode);
}

void CExtLLMapWnd::PaintMarkers(CDC& dc)
{
    if (!m_bShowCityMarkers)
        return;
    const MarkerArray& markers = LoadCityMarkers();
    if (markers.GetSize() == 0)
        return;
    const int r = GetMarkerRadius();
    for (INT_PTR i = 0; i < markers.GetSize(); ++i)
    {
        const MAP_MARKER& marker = markers[i];
        const int x = LongitudeToX(marker.m_lfLongitude);
        const int y = LatitudeToY(marker.m_lfLatitude);
        // COLORREF(-1) in a marker means that it has no colour of its own.
        const COLORREF clr = marker.m_clr == COLORREF(-1) ? m_clrDefaultMarker : marker.m_clr;
        CBrush brush(dc.GetNearestColor(clr));
        CBrush* pOldBrush = dc.SelectObject(&brush);
        // Ellipse leaves out its right and bottom edge, so the extra 1 keeps the disc centred: x
        // 10 with radius 2 spans 8 to 13 and fills columns 8 to 12.
        dc.Ellipse(x - r, y - r, x + r + 1, y + r + 1);
        // The brush has to leave the DC before its destructor runs at the end of this pass.
        dc.SelectObject(pOldBrush);
        DrawAngleShadedEllipse(dc.GetSafeHdc(), CPoint(x, y), r, r,
                               CExtPaintManager::AdjustColorHLS(clr, 0.0, m_lfOutlineLighten, 0.0),
                               CExtPaintManager::AdjustColorHLS(clr, 0.0, m_lfOutlineDarken, 0.0));
    }
}

// Draws up to two lines through pt across the whole client, with a shadow shifted by dx and dy.
// COLORREF(-1) switches off the line or the shadow. Callers must clear the flag of an axis whose
// coordinate is NO_POINT, as this method does not test for it.
void CExtLLMapWnd::PaintCrossHair(CDC& dc, CPoint pt, int dx, int dy, COLORREF clrLine, COLORREF clrShadow,
                                  bool bHorizontal, bool bVertical)
{
    if ((!bHorizontal && !bVertical) || (clrLine == COLORREF(-1) && clrShadow == COLORREF(-1)))
        return;
    CRect rcClient;
    GetClientRect(&rcClient);
    auto lines = [&](COLORREF clr, int ox, int oy, bool bH, bool bV) {
        CPen pen(PS_SOLID, 1, clr);
        CPen* pOldPen = dc.SelectObject(&pen);
        if (bV)
        {
            dc.MoveTo(pt.x + ox, rcClient.top);
            dc.LineTo(pt.x + ox, rcClient.bottom);
        }
        if (bH)
        {
            dc.MoveTo(rcClient.left, pt.y + oy);
            dc.LineTo(rcClient.right, pt.y + oy);
        }
        dc.SelectObject(pOldPen);
    };
    // The shadow comes first so that the line covers it where they cross. A shadow with no shift
    // along its axis would lie exactly under the line and is left out.
    if (clrShadow != COLORREF(-1) && (dx != 0 || dy != 0))
        lines(clrShadow, dx, dy, bHorizontal && dy != 0, bVertical && dx != 0);
    if (clrLine != COLORREF(-1))
        lines(clrLine, 0, 0, bHorizontal, bVertical);
}

void CExtLLMapWnd::PaintValueCrossHair(CDC& dc, bool bHorizontal, bool bVertical)
{
    if (!m_bShowValueCrossHair)
        return;
    const CPoint pt = GetValuePoint();
    PaintCrossHair(dc, pt, m_nShadowDX, m_nShadowDY, m_clrValueLine, m_clrValueShadow, bHorizontal && pt.y != NO_POINT,
                   bVertical && pt.x != NO_POINT);
}

void CExtLLMapWnd::PaintHoverCrossHair(CDC& dc, bool bHorizontal, bool bVertical)
{
    if (m_nTracking != TRACKING_HOVER || !m_bShowHoverCrossHair)
        return;
    const CPoint pt = GetHoverPoint();
    PaintCrossHair(dc, pt, m_nShadowDX, m_nShadowDY, m_clrHoverLine, m_clrHoverShadow, bHorizontal && pt.y != NO_POINT,
                   bVertical && pt.x != NO_POINT);
}

void CExtLLMapWnd::PaintDragCrossHair(CDC& dc, bool bHorizontal, bool bVertical)
{
    // With live dragging the value itself follows the pointer, and the value cross-hair already
    // shows the position.
    if (m_nTracking != TRACKING_BUTTON || m_bLiveDragValue)
        return;
    const CPoint pt = GetDragPoint();
    PaintCrossHair(dc, pt, m_nShadowDX, m_nShadowDY, m_clrDragLine, m_clrDragShadow, bHorizontal && pt.y != NO_POINT,
                   bVertical && pt.x != NO_POINT);
}

// ---------------------------------------------------------------------------
// Tips

CString CExtLLMapWnd::FormatZoneOffset(double lfOffset)
{
    // The cast cuts towards zero, so hours and minutes carry the same sign, which is printed once
    // in front. 5.75 gives "GMT +5:45", -3.5 gives hours -3 and minutes -30 and so "GMT -3:30",
    // and 0 gives "GMT 0:00".
    const int nHours = static_cast<int>(lfOffset);
    const int nMinutes = static_cast<int>((lfOffset - nHours) * 60.0);
    CString str;
    str.Format("GMT %s%d%c%02d", lfOffset > 0 ? "+" : (lfOffset < 0 ? "-" : ""), nHours < 0 ? -nHours : nHours, ':',
               nMinutes < 0 ? -nMinutes : nMinutes);
    return str;
}

CString CExtLLMapWnd::GetZoneTimeText(int, int, const WORLD_TIME_ZONE& zone)
{
    if (!m_bTipShowsDate && !m_bTipShowsTime)
        return CString();
    // A valid m_dtReference is taken as GMT and shifted by the zone offset; otherwise the current
    // system time in UTC is used.
    COleDateTime dt = m_dtReference;
    if (dt.GetStatus() != COleDateTime::valid)
    {
        SYSTEMTIME st = {};
        ::GetSystemTime(&st);
        dt = COleDateTime(st);
    }
    const int nHours = static_cast<int>(zone.m_lfOffset);
    const int nMinutes = static_cast<int>((zone.m_lfOffset - nHours) * 60.0);
    // The span is counted in days and kept positive, and the sign of the offset decides between
    // adding and subtracting. For -3.5 it is 3/24 + 30/1440, about 0.146 days, taken off the time.
    const COleDateTimeSpan span(std::abs(nHours) / 24.0 + std::abs(nMinutes) / 1440.0);
    if (zone.m_lfOffset >= 0)
        dt += span;
    else
        dt -= span;
    CString str;
    if (m_bTipShowsDate)
        str = dt.Format(VAR_DATEVALUEONLY, LANG_USER_DEFAULT);
    if (m_bTipShowsTime)
    {
        if (!str.IsEmpty())
            str += "\n";
        str += dt.Format(VAR_TIMEVALUEONLY, LANG_USER_DEFAULT);
    }
    return str;
}

CString CExtLLMapWnd::GetZoneTipText(int x, int y)
{
    const int nZone = GetZoneIndexAt(x, y);
    if (nZone < 0)
        return CString();
    const WORLD_TIME_ZONE& zone = m_arrZones[nZone];
    CString str = FormatZoneOffset(zone.m_lfOffset);
    const CString strTime = GetZoneTimeText(x, y, zone);
    if (!strTime.IsEmpty())
        str += "\n" + strTime;
    return str;
}

CString CExtLLMapWnd::GetPositionTipText(int x, int y)
{
    CRect rcClient;
    GetClientRect(&rcClient);
    if (x < rcClient.left || x > rcClient.right || y < rcClient.top || y > rcClient.bottom)
        return CString();
    CString str =
        FormatCoordinatesText(XToLongitude(x), YToLatitude(y), GetLayoutMode(), m_chNorth, m_chSouth, m_chEast,
                              m_chWest, m_chFieldSeparator, m_chDecimalSeparator, m_nFractionDigits, "\n");
    if (m_bTimeZoneTip)
        if (const CString strZone = GetZoneTipText(x, y); !strZone.IsEmpty())
            str += "\n" + strZone;
    return str;
}

CExtPopupMenuTipWnd* CExtLLMapWnd::GetTipWnd()
{
    // Tip style 0 switches all tips off, so callers have to expect nullptr.
    if (m_nTipStyle == 0)
        return nullptr;
    return CExtPopupMenuWnd::GetMenuSite().GetTipWnd();
}

bool CExtLLMapWnd::AreTipsAllowed()
{
    if (m_nTipStyle == 0 || GetTipWnd() == nullptr)
        return false;
    // While a menu is tracking, only a map that sits inside the map popup may show tips; a map
    // elsewhere stays quiet.
    if (CExtPopupMenuWnd::IsAnyMenuTracking())
    {
        CWnd* pParent = GetParent();
        return pParent != nullptr && dynamic_cast<CExtLLPopupMapMenuWnd*>(pParent) != nullptr;
    }
    return true;
}

bool CExtLLMapWnd::ShowTip(CExtPopupMenuTipWnd* pTipWnd, const CRect& rcScreen, bool bShowAtOnce)
{
    if (pTipWnd == nullptr)
        return false;
    pTipWnd->SetTipStyle(m_nTipStyle);
    const bool bShown = pTipWnd->ShowAtRect(this, rcScreen, false);
    // The tip is shown without activating it, so the focus stays where it is, and its painting is
    // forced now instead of waiting for the message loop.
    if (bShowAtOnce && pTipWnd->GetSafeHwnd() != nullptr)
    {
        pTipWnd->ShowWindow(SW_SHOWNA);
        pTipWnd->UpdateWindow();
        PumpPaintMessages();
    }
    return bShown;
}

bool CExtLLMapWnd::ShowPositionTip(int x, int y)
{
    if (!m_bPositionTip || !AreTipsAllowed())
        return false;
    const CString strText = GetPositionTipText(x, y);
    if (strText.IsEmpty())
        return false;
    // The tip is placed next to this rectangle. When only one coordinate is picked, it is
    // stretched along the line drawn for it, over the full height or the full width of the client.
    CRect rc(x, y, x + 1, y + 1);
    CRect rcClient;
    GetClientRect(&rcClient);
    if (GetLayoutMode() == LAYOUT_LONGITUDE)
    {
        rc.top = rcClient.top;
        rc.bottom = rcClient.bottom;
    }
    else if (GetLayoutMode() == LAYOUT_LATITUDE)
    {
        rc.left = rcClient.left;
        rc.right = rcClient.right;
    }
    ClientToScreen(&rc);
    CExtPopupMenuTipWnd* pTipWnd = GetTipWnd();
    pTipWnd->SetText(strText);
    return ShowTip(pTipWnd, rc, m_bPositionTipFlag);
}

bool CExtLLMapWnd::ShowZoneTip(int x, int y)
{
    if (!m_bTimeZoneTip || !AreTipsAllowed())
        return false;
    const CString strText = GetZoneTipText(x, y);
    if (strText.IsEmpty())
        return false;
    CRect rcClient;
    GetClientRect(&rcClient);
    CRect rc(x, rcClient.top, x + 1, rcClient.bottom);
    ClientToScreen(&rc);
    CExtPopupMenuTipWnd* pTipWnd = GetTipWnd();
    pTipWnd->SetText(strText);
    return ShowTip(pTipWnd, rc, m_bTimeZoneTipFlag);
}

// Moves pt onto a city marker within the hit radius and shows the matching tip; without a hit pt
// comes back unchanged. With bForTip false, as on a press or when setting the value, snapping
// happens even if marker tips are off, and the position tip is shown. pbTipShown tells the caller
// whether it still has to call RefreshTips.
CPoint CExtLLMapWnd::HitTestMarkers(CPoint pt, bool bForTip, bool* pbTipShown)
{
    if (pbTipShown != nullptr)
        *pbTipShown = false;
    if (!m_bShowCityMarkers)
        return pt;
    const MarkerArray& markers = LoadCityMarkers();
    if (markers.GetSize() == 0)
        return pt;
    const MAP_MARKER* pHit = nullptr;
    if (!bForTip || m_bMarkerTip)
    {
        // Squared distances avoid a root: with radius 5 the limit is 25, so an offset of (3, 4)
        // still hits and (4, 4) with 32 does not. The first marker in range wins, even if a later
        // one is nearer.
        const int nLimit = m_nMarkerHitRadius * m_nMarkerHitRadius;
        for (INT_PTR i = 0; i < markers.GetSize(); ++i)
        {
            const CPoint ptMarker(LongitudeToX(markers[i].m_lfLongitude), LatitudeToY(markers[i].m_lfLatitude));
            const int dx = pt.x - ptMarker.x;
            const int dy = pt.y - ptMarker.y;
            if (dx * dx + dy * dy > nLimit)
                continue;
            // Exactly on the marker: the point stays and nothing is hit.
            if (dx != 0 || dy != 0)
            {
                pt = ptMarker;
                pHit = &markers[i];
            }
            break;
        }
    }
    if (!bForTip)
    {
        const bool bShown = ShowPositionTip(pt.x, pt.y);
        if (pbTipShown != nullptr)
            *pbTipShown = bShown;
        return pt;
    }
    CExtPopupMenuTipWnd* pTipWnd = GetTipWnd();
    if (pTipWnd == nullptr)
        return pt;
    bool bShown = false;
    if (pHit != nullptr && AreTipsAllowed())
    {
        CString strText = pHit->m_strText;
        CString strMore;
        if (m_bPositionTip)
            strMore = GetPositionTipText(pt.x, pt.y);
        else if (m_bTimeZoneTip)
            strMore = GetZoneTipText(pt.x, pt.y);
        if (!strMore.IsEmpty())
            strText += "\n" + strMore;
        CRect rc(pt, pt);
        rc.InflateRect(m_nMarkerHitRadius, m_nMarkerHitRadius);
        ClientToScreen(&rc);
        pTipWnd->SetText(strText);
        ShowTip(pTipWnd, rc, m_bMarkerTipFlag);
        // Reported as shown whatever ShowTip returns, so that the caller does not replace the
        // marker's text by a plain position or zone tip.
        bShown = true;
    }
    else
    {
        bShown = ShowPositionTip(pt.x, pt.y);
        // Nothing applies at this point any more, so a tip left from an earlier position is taken
        // away.
        if (!bShown && pHit == nullptr)
            pTipWnd->Hide();
    }
    if (pbTipShown != nullptr)
        *pbTipShown = bShown;
    return pt;
}

void CExtLLMapWnd::RefreshTips(CPoint pt)
{
    if (!ShowPositionTip(pt.x, pt.y))
        ShowZoneTip(pt.x, pt.y);
}

// ---------------------------------------------------------------------------
// Value and tracking

void CExtLLMapWnd::SetValueFromPoint(CPoint& pt, bool bUpdate, bool* pbTipShown)
{
    // pt is passed by reference and comes back snapped and clamped, so that the caller places
    // cursor and tips at the point really used. The clamp is needed because a captured mouse also
    // reports points outside the client.
    pt = HitTestMarkers(pt, false, pbTipShown);
    CRect rcClient;
    GetClientRect(&rcClient);
    pt.x = pt.x < rcClient.left ? rcClient.left : (pt.x > rcClient.right ? rcClient.right : pt.x);
    pt.y = pt.y < rcClient.top ? rcClient.top : (pt.y > rcClient.bottom ? rcClient.bottom : pt.y);
    // Cuts a coordinate in seconds down to whole seconds, towards zero: 45296.7 splits into 12
    // degrees, 34 minutes and 56 seconds and gives 45296. The modulo is one more than the largest
    // degree, 181 or 91, so that 180 and 90 do not wrap to 0.
    auto whole = [](double lf, int nModulo) {
        const int nSign = lf <= 0.0 ? -1 : 1;
        const double m = std::fabs(lf);
        const double x = static_cast<int>(std::fmod(m / 3600.0, nModulo)) * 3600.0 +
                         static_cast<int>(std::fmod(m / 60.0, 60.0)) * 60.0 + static_cast<int>(std::fmod(m, 60.0));
        return nSign < 0 ? -x : x;
    };
    double lfLongitude = XToLongitude(pt.x);
    double lfLatitude = YToLatitude(pt.y);
    if (lfLongitude != std::floor(lfLongitude))
        lfLongitude = whole(lfLongitude, 181);
    if (lfLatitude != std::floor(lfLatitude))
        lfLatitude = whole(lfLatitude, 91);
    // Both coordinates in one vetoable change.
    SetValue(lfLongitude, lfLatitude, false);
    // The points move after the value was set without an immediate update, so the repaint below
    // shows value and cross-hairs together.
    m_ptDrag = m_ptHover = pt;
    InvalidateMap(bUpdate);
}

// Ends hover or drag from any state: releases the capture, forgets both points and hides the tip.
// In the idle state it does not repaint.
void CExtLLMapWnd::CancelTracking(bool bUpdate)
{
    if (m_bCancelling)
        return;
    // ReleaseCapture sends WM_CAPTURECHANGED at once, and its handler calls this method again. The
    // flag stops that inner call, which would otherwise reset the state before nOldState is read
    // and suppress the repaint.
    m_bCancelling = true;
    if (m_hWnd != nullptr && ::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    const int nOldState = m_nTracking;
    m_nTracking = TRACKING_IDLE;
    m_ptHover = m_ptDrag = CPoint(NO_POINT, NO_POINT);
    if (CExtPopupMenuTipWnd* pTipWnd = CExtPopupMenuWnd::GetMenuSite().FindTipWnd(); pTipWnd != nullptr)
        pTipWnd->Hide();
    if (nOldState != TRACKING_IDLE)
        InvalidateMap(bUpdate);
    m_bCancelling = false;
}

void CExtLLMapWnd::UpdateCursor(CPoint pt, bool bScreen)
{
    if (m_hWnd == nullptr)
        return;
    if (!bScreen)
        ClientToScreen(&pt);
    if (::WindowFromPoint(pt) != m_hWnd || m_nTracking == TRACKING_IDLE)
        ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    else
        ::SetCursor(nullptr); // the cross-hairs stand in for the cursor
}

void CExtLLMapWnd::OnMapButtonDown(CPoint pt)
{
    bool bTipShown = false;
    // Snaps to a marker first, so that a press near a city uses the city's position.
    CPoint p = HitTestMarkers(pt, false, &bTipShown);
    if (m_bLiveDragValue || m_bSetValueOnPress)
        SetValueFromPoint(p, true, &bTipShown);
    // With live dragging SetValueFromPoint has already stored the point.
    if (!m_bLiveDragValue)
        m_ptDrag = p;
    // The state must be set before the repaint below, because PaintDragCrossHair and the choice of
    // the highlighted zone depend on it.
    m_nTracking = TRACKING_BUTTON;
    SetCapture();
    InvalidateMap(true);
    UpdateCursor(p, false);
    if (!bTipShown)
        RefreshTips(p);
}

void CExtLLMapWnd::OnMapMouseMove(CPoint pt)
{
    CPoint ptScreen = pt;
    ClientToScreen(&ptScreen);
    // The capture also delivers moves outside the window, so the window under the pointer decides
    // whether the hover goes on. This is how leaving the map is noticed.
    const bool bOver = ::WindowFromPoint(ptScreen) == m_hWnd;
    if (m_nTracking == TRACKING_IDLE || m_nTracking == TRACKING_HOVER)
    {
        if (bOver)
        {
            if (m_nTracking == TRACKING_IDLE)
            {
                m_nTracking = TRACKING_HOVER;
                SetCapture();
            }
            // An unchanged position needs no repaint, only its tip. m_ptHover may hold a snapped
            // marker position instead of the raw pointer position.
            if (pt == m_ptHover)
                RefreshTips(pt);
            else
            {
                bool bTipShown = false;
                m_ptHover = HitTestMarkers(pt, true, &bTipShown);
                InvalidateMap(true);
                if (!bTipShown)
                    RefreshTips(m_ptHover);
            }
        }
        else if (m_nTracking == TRACKING_HOVER)
            CancelTracking(true);
    }
    else if (m_nTracking == TRACKING_BUTTON)
    {
        if (m_bLiveDragValue)
        {
            bool bTipShown = false;
            CPoint p = pt;
            SetValueFromPoint(p, true, &bTipShown);
            if (!bTipShown)
                RefreshTips(p);
        }
        else if (pt != m_ptDrag)
        {
            // Without live dragging only the cross-hair moves, without snapping to markers; the
            // value is left for OnMapButtonUp.
            m_ptDrag = m_ptHover = pt;
            InvalidateMap(true);
            RefreshTips(pt);
        }
    }
    UpdateCursor(ptScreen, true);
}

void CExtLLMapWnd::OnMapButtonUp(CPoint pt)
{
    // A release without a press on this map is ignored, for example when the button went down
    // elsewhere or tracking was cancelled in between.
    if (m_nTracking != TRACKING_BUTTON)
        return;
    // Runs before the value is set, since it clears both points and hides the tip; the other way
    // round it would undo what SetValueFromPoint stores and shows. The immediate update is left to
    // that call.
    CancelTracking(false);
    if (m_bSetValueOnRelease)
    {
        bool bTipShown = false;
        CPoint p = pt;
        SetValueFromPoint(p, true, &bTipShown);
        UpdateCursor(p, false);
        if (!bTipShown)
            RefreshTips(p);
    }
}

LRESULT CExtLLMapWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The casts to short keep the sign: under capture a point 5 pixels left of the window arrives
    // as 0xFFFB and has to become -5, not 65531.
    const CPoint ptParam(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
    switch (message)
    {
    case WM_PRINT:
    case WM_PRINTCLIENT:
        if (CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam)); pDC != nullptr)
            PaintMap(*pDC);
        return 1;
    case WM_ERASEBKGND:
        // Claims the background as erased. PaintMap covers the client through a memory DC, and
        // erasing first would only cause flicker.
        return 1;
    case WM_PAINT:
    {
        // Created even for an empty client, because its BeginPaint validates the window; without
        // it WM_PAINT would keep coming back.
        CPaintDC dcPaint(this);
        CRect rcClient;
        GetClientRect(&rcClient);
        if (!rcClient.IsRectEmpty())
        {
            CExtMemoryDC dc(&dcPaint, &rcClient);
            PaintMap(dc);
            if (CExtPaintManager* pPM = GetPaintManager(); pPM != nullptr)
                pPM->OnPaintSessionComplete(this, 0);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        OnMapMouseMove(ptParam);
        return 0;
    case WM_LBUTTONDOWN:
        OnMapButtonDown(ptParam);
        return 0;
    case WM_LBUTTONUP:
        OnMapButtonUp(ptParam);
        return 0;
    case WM_CANCELMODE:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        CancelTracking(true);
        return lResult;
    }
    case WM_ACTIVATEAPP:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // wParam is 0 when the application loses activation; gaining it leaves the tracking alone.
        if (wParam == 0)
            CancelTracking(true);
        return lResult;
    }
    case WM_CAPTURECHANGED:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        // lParam names the window that gains the capture. When that is this window itself, the
        // tracking goes on.
        if (reinterpret_cast<HWND>(lParam) != m_hWnd)
            CancelTracking(true);
        return lResult;
    }
    case WM_SETFOCUS:
    {
        const LRESULT lResult = CWnd::WindowProc(message, wParam, lParam);
        CPoint pt;
        ::GetCursorPos(&pt);
        UpdateCursor(pt, true);
        return lResult;
    }
    default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

// ---------------------------------------------------------------------------
// Properties

void CExtLLMapWnd::SetLayoutMode(int nMode, bool bUpdate)
{
    // The setters from here on share one pattern: the base class does the change and the map is
    // then invalidated, even if the change was refused, since repainting an unchanged value is
    // harmless. This one and the range setters do not force an immediate repaint.
    CExtLLBaseControlProperties::SetLayoutMode(nMode, bUpdate);
    InvalidateMap(false);
}

void CExtLLMapWnd::SetLongitudeRange(double lfMin, double lfMax, bool bUpdate)
{
    CExtLLBaseControlProperties::SetLongitudeRange(lfMin, lfMax, bUpdate);
    InvalidateMap(false);
}

void CExtLLMapWnd::SetLatitudeRange(double lfMin, double lfMax, bool bUpdate)
{
    CExtLLBaseControlProperties::SetLatitudeRange(lfMin, lfMax, bUpdate);
    InvalidateMap(false);
}

bool CExtLLMapWnd::SetLongitude(double lfLongitude, bool bUpdate)
{
    const bool bResult = CExtLLBaseControlProperties::SetLongitude(lfLongitude, bUpdate);
    InvalidateMap(bUpdate);
    return bResult;
}

bool CExtLLMapWnd::SetLatitude(double lfLatitude, bool bUpdate)
{
    const bool bResult = CExtLLBaseControlProperties::SetLatitude(lfLatitude, bUpdate);
    InvalidateMap(bUpdate);
    return bResult;
}

bool CExtLLMapWnd::SetValue(double lfLongitude, double lfLatitude, bool bUpdate)
{
    const bool bResult = CExtLLBaseControlProperties::SetValue(lfLongitude, lfLatitude, bUpdate);
    InvalidateMap(bUpdate);
    return bResult;
}

bool CExtLLMapWnd::SetValueFromText(LPCTSTR pszText, bool bUpdate)
{
    const bool bResult = CExtLLBaseControlProperties::SetValueFromText(pszText, bUpdate);
    InvalidateMap(bUpdate);
    return bResult;
}

HWND CExtLLMapWnd::GetOwnerWnd() const
{
    return m_hWnd;
}

// A window set explicitly is used as long as it still exists; after that notifications go to the
// parent. The result is null when there is no map window.
HWND CExtLLMapWnd::GetNotificationTarget() const
{
    if (m_hWndNotification != nullptr && ::IsWindow(m_hWndNotification))
        return m_hWndNotification;
    return m_hWnd != nullptr ? ::GetParent(m_hWnd) : nullptr;
}

// ---------------------------------------------------------------------------
// The popup

IMPLEMENT_DYNCREATE(CExtLLPopupMapMenuWnd, CExtPopupControlMenuWnd)

CExtLLPopupMapMenuWnd::CExtLLPopupMapMenuWnd() = default;

CExtLLPopupMapMenuWnd::~CExtLLPopupMapMenuWnd() = default;

void CExtLLPopupMapMenuWnd::CalcChildControlRect(RECT& rc)
{
    // Before the map window exists, the size is taken from the map image, so that the popup is
    // laid out to show it unscaled. Later calls keep the size found then.
    if (m_wndMap.m_hWnd == nullptr)
    {
        const CSize size = OnQueryChildControlSize();
        m_nControlWidth = size.cx;
        m_nControlHeight = size.cy;
    }
    CExtPopupControlMenuWnd::CalcChildControlRect(rc);
}

HWND CExtLLPopupMapMenuWnd::OnCreateChildControl(const RECT& rcChildControl)
{
    if (!m_wndMap.Create(this, rcChildControl, MAP_CONTROL_ID, MAP_CONTROL_STYLE))
        return nullptr;
    // Mirrors the map window along with the popup. DCs of such a window have a right-to-left
    // layout, for which CopyUnscaledTo and the premultiplied blend step aside.
    if (IsRightToLeft())
        m_wndMap.ModifyStyleEx(0, WS_EX_LAYOUTRTL, SWP_FRAMECHANGED);
    return m_wndMap.m_hWnd;
}

CSize CExtLLPopupMapMenuWnd::OnQueryChildControlSize() const
{
    // The query is const but has the side effect of loading the map's images, which works without
    // a window. Each call drops and reloads them. If the map image does not load, the control size
    // already stored is returned.
    auto& map = const_cast<CExtLLMapWnd&>(m_wndMap);
    map.LoadMapImages(map.m_bLargeMapImages, map.m_bHighlightTimeZone || map.m_bTimeZoneTip, false, false);
    if (map.m_bmpMap.IsEmpty())
        return CSize(m_nControlWidth, m_nControlHeight);
    return map.m_bmpMap.GetSize();
}

bool CExtLLPopupMapMenuWnd::HandleMouseClickEvent(UINT nMessage, int x, int y, bool& bNoEat)
{
    if (GetSafeHwnd() == nullptr)
        return false;
    if (CExtPopupMenuWnd::SiteGetLockingMenu() != nullptr)
        return true;
    // A released button ends the menu. The test for a locking menu comes first, so that a locked
    // menu stays open.
    if (nMessage == WM_LBUTTONUP || nMessage == WM_NCLBUTTONUP)
    {
        CExtPopupMenuWnd::CancelMenuTracking();
        return true;
    }
    return CExtPopupControlMenuWnd::HandleMouseClickEvent(nMessage, x, y, bNoEat);
}

bool CExtLLPopupMapMenuWnd::HandleKeyboardEvent(UINT, UINT, UINT, bool&)
{
    if (GetSafeHwnd() == nullptr)
        return false;
    // Any key closes the popup, whichever it is, unless a locking menu is active; the key counts
    // as handled in both cases.
    if (CExtPopupMenuWnd::SiteGetLockingMenu() == nullptr)
        CExtPopupMenuWnd::CancelMenuTracking();
    return true;
}
