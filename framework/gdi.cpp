// GDI wrappers (see gdi.h).
#include "framework/gdi.h"

#include "framework/exceptions.h"
#include "framework/handlemap.h"
#include "framework/module.h"
#include "framework/string.h"
#include "framework/wnd.h"

#include <cstdlib>

// ---------------------------------------------------------------------------
// Handle maps

namespace {

// A temporary wrapper of the class that fits the object behind the handle,
// so that FromHandle results may be used as the specific class.
CObject* NewTempGdiObject(HANDLE h)
{
    // Picks the wrapper class from the type GDI reports for the handle. The typed FromHandle
    // methods cast the result to CPen, CBrush and so on without a check, so the class made here
    // has to match.
    CGdiObject* p;
    switch (::GetObjectType(static_cast<HGDIOBJ>(h)))
    {
    // Pens made by ExtCreatePen report OBJ_EXTPEN rather than OBJ_PEN, and both kinds are wrapped
    // as CPen.
    case OBJ_PEN:
    case OBJ_EXTPEN:
        p = new CPen;
        break;
    case OBJ_BRUSH:
        p = new CBrush;
        break;
    case OBJ_FONT:
        p = new CFont;
        break;
    case OBJ_BITMAP:
        p = new CBitmap;
        break;
    case OBJ_PAL:
        p = new CPalette;
        break;
    case OBJ_REGION:
        p = new CRgn;
        break;
    // GetObjectType gives 0 for a handle it does not recognise, so such handles also end here and
    // get the plain base class instead of a null pointer.
    default:
        p = new CGdiObject;
        break;
    }
    // The handle is stored directly. Attach would enter this short-lived wrapper in the map as the
    // permanent owner of the handle.
    p->m_hObject = static_cast<HGDIOBJ>(h);
    return p;
}

void DeleteTempGdiObject(CObject* pObject)
{
    // The handle must be cleared before the delete, because ~CGdiObject calls DeleteObject and
    // would destroy a GDI object that the wrapper only borrowed.
    CGdiObject* p = static_cast<CGdiObject*>(pObject);
    p->m_hObject = nullptr; // the handle belongs to someone else
    delete p;
}

// Factory and deleter for temporary GDI wrappers. They belong together: one stores a borrowed
// handle, the other drops it without destroying it.
const AFX_HANDLEMAP_CLASS g_gdiMapClass = {NewTempGdiObject, DeleteTempGdiObject};

CObject* NewTempDC(HANDLE h)
{
    // Output and attribute DC start out as the same handle. Methods that change both DCs test for
    // this and then act once only.
    CDC* p = new CDC;
    p->m_hDC = p->m_hAttribDC = static_cast<HDC>(h);
    return p;
}

void DeleteTempDC(CObject* pObject)
{
    CDC* p = static_cast<CDC*>(pObject);
    // ~CDC would call ::DeleteDC on a handle that is still set, so the borrowed DC is dropped
    // first.
    p->m_hDC = p->m_hAttribDC = nullptr;
    delete p;
}

// DCs have a map of their own because CDC derives directly from CObject, so its wrappers cannot be
// handled by the CGdiObject pair.
const AFX_HANDLEMAP_CLASS g_dcMapClass = {NewTempDC, DeleteTempDC};

// With bCreate FALSE the result can be null, and the callers that pass FALSE test for that.
CHandleMap* GdiMap(BOOL bCreate = TRUE)
{
    return AfxGetHandleMap(&g_gdiMapClass, bCreate);
}

CHandleMap* DCMap(BOOL bCreate = TRUE)
{
    return AfxGetHandleMap(&g_dcMapClass, bCreate);
}

} // namespace

// ---------------------------------------------------------------------------
// CGdiObject

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNAMIC(CPen, CGdiObject)
IMPLEMENT_DYNAMIC(CBrush, CGdiObject)
IMPLEMENT_DYNAMIC(CFont, CGdiObject)
IMPLEMENT_DYNAMIC(CBitmap, CGdiObject)
IMPLEMENT_DYNAMIC(CPalette, CGdiObject)
IMPLEMENT_DYNAMIC(CRgn, CGdiObject)

CGdiObject::~CGdiObject()
{
    // Destroys the handle this object still holds. To keep the GDI object alive beyond the
    // wrapper, call Detach first.
    DeleteObject();
}

// Meant for handles that may have no wrapper yet, so it lets the map be created. The pointer may
// be a temporary wrapper that DeleteTempMap later frees, so do not store it for long and do not
// delete it.
CGdiObject* PASCAL CGdiObject::FromHandle(HGDIOBJ hObject)
{
    return static_cast<CGdiObject*>(GdiMap()->FromHandle(hObject));
}

void PASCAL CGdiObject::DeleteTempMap()
{
    // Asks for the map without creating it: if there is none, there are no temporary wrappers to
    // free.
    if (CHandleMap* pMap = GdiMap(FALSE))
        pMap->DeleteTemp();
}

// Takes ownership of the handle. The Create and Load methods pass their GDI result straight in
// here, so a failed GDI call arrives as null and becomes FALSE. The object must be empty on entry:
// attaching over a held handle would lose the old one.
BOOL CGdiObject::Attach(HGDIOBJ hObject)
{
    ASSERT(m_hObject == nullptr);
    if (hObject == nullptr)
        return FALSE;
    m_hObject = hObject;
    // Registering the handle lets a later FromHandle find this very object instead of making a
    // temporary wrapper.
    GdiMap()->SetPermanent(m_hObject, this);
    return TRUE;
}

// Gives the handle back to the caller, who then has to destroy it. The GDI object itself is
// untouched, and an empty object yields null.
HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ hObject = m_hObject;
    if (hObject != nullptr)
    {
        // The map is not created here, since without one there is nothing to forget. That also
        // covers wrappers whose handle was stored directly and never registered.
        CHandleMap* pMap = GdiMap(FALSE);
        // Only forget the handle if this object is the one the map knows.
        if (pMap != nullptr && pMap->LookupPermanent(hObject) == this)
            pMap->RemoveHandle(hObject);
    }
    m_hObject = nullptr;
    return hObject;
}

BOOL CGdiObject::DeleteObject()
{
    if (m_hObject == nullptr)
        return FALSE;
    // Detach runs first, as the argument of the call, so the map no longer knows the handle when
    // GDI destroys it. Windows reuses handle values, and a stale entry would tie a new object to
    // this wrapper. The wrapper ends up empty even if GDI refuses the delete.
    return ::DeleteObject(Detach());
}

int CGdiObject::GetObject(int nCount, LPVOID lpObject) const
{
    // Returns the number of bytes stored, or 0 on failure. With a null buffer GDI answers the size
    // needed.
    return ::GetObjectA(m_hObject, nCount, lpObject);
}

UINT CGdiObject::GetObjectType() const
{
    return static_cast<UINT>(::GetObjectType(m_hObject));
}

// Stock objects are shared by the whole process, so two wrappers may hold the same handle.
// Detach's check on the map covers that case, and Windows allows the DeleteObject call that the
// destructor makes on a stock object.
BOOL CGdiObject::CreateStockObject(int nIndex)
{
    return Attach(::GetStockObject(nIndex));
}

BOOL CGdiObject::UnrealizeObject()
{
    return ::UnrealizeObject(m_hObject);
}

// ---------------------------------------------------------------------------
// CPen

CPen::CPen(int nPenStyle, int nWidth, COLORREF crColor)
{
    // A constructor has no return value, so failure is raised as a resource exception. Default
    // construction followed by CreatePen reports the same failure as FALSE instead.
    if (!CreatePen(nPenStyle, nWidth, crColor))
        AfxThrowResourceException();
}

CPen::CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    if (!CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle))
        AfxThrowResourceException();
}

CPen* PASCAL CPen::FromHandle(HPEN hPen)
{
    return static_cast<CPen*>(CGdiObject::FromHandle(hPen));
}

BOOL CPen::CreatePen(int nPenStyle, int nWidth, COLORREF crColor)
{
    return Attach(::CreatePen(nPenStyle, nWidth, crColor));
}

// The overload with a LOGBRUSH makes an extended pen. nPenStyle then combines type, style, end cap
// and join flags, and lpStyle gives nStyleCount dash and gap lengths, used with PS_USERSTYLE.
BOOL CPen::CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount, const DWORD* lpStyle)
{
    return Attach(::ExtCreatePen(static_cast<DWORD>(nPenStyle), static_cast<DWORD>(nWidth), pLogBrush,
                                 static_cast<DWORD>(nStyleCount), lpStyle));
}

BOOL CPen::ExtCreatePen(DWORD dwPenStyle, DWORD dwWidth, const LOGBRUSH* pLogBrush, DWORD dwStyleCount,
                        const DWORD* lpStyle)
{
    return Attach(::ExtCreatePen(dwPenStyle, dwWidth, pLogBrush, dwStyleCount, lpStyle));
}

BOOL CPen::CreatePenIndirect(LPLOGPEN lpLogPen)
{
    return Attach(::CreatePenIndirect(lpLogPen));
}

// Fits pens made by CreatePen or CreatePenIndirect. A pen made by ExtCreatePen is described by an
// EXTLOGPEN, so read it through GetExtLogPen.
int CPen::GetLogPen(LOGPEN* pLogPen) const
{
    return ::GetObjectA(m_hObject, sizeof(LOGPEN), pLogPen);
}

int CPen::GetExtLogPen(EXTLOGPEN* pLogPen) const
{
    return ::GetObjectA(m_hObject, sizeof(EXTLOGPEN), pLogPen);
}

// ---------------------------------------------------------------------------
// CBrush

CBrush::CBrush(COLORREF crColor)
{
    if (!CreateSolidBrush(crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(int nIndex, COLORREF crColor)
{
    if (!CreateHatchBrush(nIndex, crColor))
        AfxThrowResourceException();
}

CBrush::CBrush(CBitmap* pBitmap)
{
    if (!CreatePatternBrush(pBitmap))
        AfxThrowResourceException();
}

CBrush* PASCAL CBrush::FromHandle(HBRUSH hBrush)
{
    return static_cast<CBrush*>(CGdiObject::FromHandle(hBrush));
}

BOOL CBrush::CreateSolidBrush(COLORREF crColor)
{
    return Attach(::CreateSolidBrush(crColor));
}

BOOL CBrush::CreateHatchBrush(int nIndex, COLORREF crColor)
{
    return Attach(::CreateHatchBrush(nIndex, crColor));
}

BOOL CBrush::CreateBrushIndirect(const LOGBRUSH* lpLogBrush)
{
    return Attach(::CreateBrushIndirect(lpLogBrush));
}

// A null or empty bitmap wrapper gives FALSE without calling GDI. The brush does not depend on the
// bitmap once made, so the caller may delete the bitmap afterwards.
BOOL CBrush::CreatePatternBrush(CBitmap* pBitmap)
{
    HBITMAP hBitmap = pBitmap ? static_cast<HBITMAP>(pBitmap->GetSafeHandle()) : nullptr;
    return hBitmap ? Attach(::CreatePatternBrush(hBitmap)) : FALSE;
}

BOOL CBrush::CreateDIBPatternBrush(HGLOBAL hPackedDIB, UINT nUsage)
{
    if (hPackedDIB == nullptr)
        return FALSE;
    // The packed DIB is read only while the block is locked. The block is neither freed nor kept,
    // so it stays the caller's to release.
    const void* lpPackedDIB = ::GlobalLock(hPackedDIB);
    BOOL bResult = lpPackedDIB ? Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage)) : FALSE;
    ::GlobalUnlock(hPackedDIB);
    return bResult;
}

// HGLOBAL is a plain void*, so overload resolution sends a non-const pointer to the memory-handle
// version above. Pass the packed DIB through a const pointer to reach this one.
BOOL CBrush::CreateDIBPatternBrush(const void* lpPackedDIB, UINT nUsage)
{
    return Attach(::CreateDIBPatternBrushPt(lpPackedDIB, nUsage));
}

BOOL CBrush::CreateSysColorBrush(int nIndex)
{
    return Attach(::GetSysColorBrush(nIndex));
}

int CBrush::GetLogBrush(LOGBRUSH* pLogBrush) const
{
    return ::GetObjectA(m_hObject, sizeof(LOGBRUSH), pLogBrush);
}

// ---------------------------------------------------------------------------
// CFont

CFont* PASCAL CFont::FromHandle(HFONT hFont)
{
    return static_cast<CFont*>(CGdiObject::FromHandle(hFont));
}

BOOL CFont::CreateFontIndirect(const LOGFONT* lpLogFont)
{
    return Attach(::CreateFontIndirectA(lpLogFont));
}

BOOL CFont::CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                       BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                       BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename)
{
    return Attach(::CreateFontA(nHeight, nWidth, nEscapement, nOrientation, nWeight, bItalic, bUnderline, cStrikeOut,
                                nCharSet, nOutPrecision, nClipPrecision, nQuality, nPitchAndFamily, lpszFacename));
}

// nPointSize is in tenths of a point, so 120 asks for 12 points. It travels in lfHeight until
// CreatePointFontIndirect converts it.
BOOL CFont::CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC)
{
    // Zeroed fields leave width, weight and the other choices to the font mapper's defaults, so
    // only character set, height and face are set.
    LOGFONT logFont = {};
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfHeight = nPointSize;
    if (lpszFaceName != nullptr)
        ::lstrcpynA(logFont.lfFaceName, lpszFaceName, LF_FACESIZE);
    return CreatePointFontIndirect(&logFont, pDC);
}

BOOL CFont::CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC)
{
    // Without a usable DC the screen DC stands in and has to be released again below. The caller's
    // own DC is never released here.
    HDC hDC = (pDC != nullptr && pDC->m_hAttribDC != nullptr) ? pDC->m_hAttribDC : ::GetDC(nullptr);
    LOGFONT logFont = *lpLogFont;
    // lfHeight holds tenths of a point: to device pixels, then to logical
    // units through the DC's mapping (relative to the origin).
    POINT pt = {0, ::MulDiv(::GetDeviceCaps(hDC, LOGPIXELSY), logFont.lfHeight, 720)};
    ::DPtoLP(hDC, &pt, 1);
    // Mapping the device origin as well and subtracting it leaves a pure distance, so a shifted
    // window or viewport origin does not alter the font size.
    POINT ptOrg = {0, 0};
    ::DPtoLP(hDC, &ptOrg, 1);
    // A negative lfHeight asks for character height rather than cell height. With 96 pixels per
    // inch and 120 tenths, 96 * 120 / 720 = 16 pixels; under MM_TEXT that stays 16 units, so
    // lfHeight becomes -16. The abs keeps the sign right in mapping modes whose y axis points up.
    logFont.lfHeight = -std::abs(pt.y - ptOrg.y);
    // Repeats the test that chose the screen DC, so the two conditions must stay the same.
    if (pDC == nullptr || pDC->m_hAttribDC == nullptr)
        ::ReleaseDC(nullptr, hDC);
    return CreateFontIndirect(&logFont);
}

int CFont::GetLogFont(LOGFONT* pLogFont) const
{
    return ::GetObjectA(m_hObject, sizeof(LOGFONT), pLogFont);
}

// ---------------------------------------------------------------------------
// CBitmap

CBitmap* PASCAL CBitmap::FromHandle(HBITMAP hBitmap)
{
    return static_cast<CBitmap*>(CGdiObject::FromHandle(hBitmap));
}

BOOL CBitmap::LoadBitmap(LPCTSTR lpszResourceName)
{
    // The module that holds the resource is looked up first, by name and type, so the bitmap need
    // not live in the executable itself.
    return Attach(::LoadBitmapA(AfxFindResourceHandle(lpszResourceName, RT_BITMAP), lpszResourceName));
}

BOOL CBitmap::LoadBitmap(UINT nIDResource)
{
    // The id is packed into a pointer value, which the string overload passes along without ever
    // reading it as text.
    return LoadBitmap(MAKEINTRESOURCEA(nIDResource));
}

BOOL CBitmap::LoadOEMBitmap(UINT nIDBitmap)
{
    // A null instance selects the bitmaps predefined by Windows, so nIDBitmap is an OBM_ value and
    // no module is searched.
    return Attach(::LoadBitmapA(nullptr, MAKEINTRESOURCEA(nIDBitmap)));
}

BOOL CBitmap::CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits)
{
    return Attach(::CreateBitmap(nWidth, nHeight, nPlanes, nBitcount, lpBits));
}

BOOL CBitmap::CreateBitmapIndirect(LPBITMAP lpBitmap)
{
    return Attach(::CreateBitmapIndirect(lpBitmap));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight)
{
    // A missing DC, or a wrapper without an output DC, falls back to the screen. Note that a fresh
    // memory DC holds a 1x1 monochrome bitmap, so a bitmap made compatible with it is monochrome
    // too; pass the DC the image is meant for.
    HDC hDC = pDC ? pDC->m_hDC : nullptr;
    if (hDC == nullptr)
    {
        HDC hScreen = ::GetDC(nullptr);
        BOOL bResult = Attach(::CreateCompatibleBitmap(hScreen, nWidth, nHeight));
        ::ReleaseDC(nullptr, hScreen);
        return bResult;
    }
    return Attach(::CreateCompatibleBitmap(hDC, nWidth, nHeight));
}

BOOL CBitmap::CreateDiscardableBitmap(CDC* pDC, int nWidth, int nHeight)
{
    return CreateCompatibleBitmap(pDC, nWidth, nHeight);
}

BOOL CBitmap::CreateDIBSection(int nWidth, int nHeight, int nBitCount, void** ppBits, CDC* pDC)
{
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    // A negative height puts the first row in memory at the top of the image. Rows are padded to
    // four bytes: 5 pixels at 24 bits take 15 bytes of data and 16 bytes of memory.
    bmi.bmiHeader.biHeight = -nHeight; // top-down
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = static_cast<WORD>(nBitCount);
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pBits = nullptr;
    // GDI allocates the pixel memory and returns its address in pBits. The memory belongs to the
    // bitmap, so the pointer given to the caller dies with this object's handle.
    HBITMAP hBitmap = ::CreateDIBSection(pDC ? pDC->m_hDC : nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    // On failure the caller's pointer is set to null, so it does not keep an old address.
    if (ppBits != nullptr)
        *ppBits = hBitmap ? pBits : nullptr;
    return Attach(hBitmap);
}

int CBitmap::GetBitmap(BITMAP* pBitMap) const
{
    return ::GetObjectA(m_hObject, sizeof(BITMAP), pBitMap);
}

DWORD CBitmap::SetBitmapBits(DWORD dwCount, const void* lpBits)
{
    return static_cast<DWORD>(::SetBitmapBits(static_cast<HBITMAP>(m_hObject), dwCount, lpBits));
}

DWORD CBitmap::GetBitmapBits(DWORD dwCount, LPVOID lpBits) const
{
    return static_cast<DWORD>(::GetBitmapBits(static_cast<HBITMAP>(m_hObject), static_cast<LONG>(dwCount), lpBits));
}

// Stores a size in tenths of a millimetre along with the bitmap and returns the previous one. It
// is a note for the program and does not change the pixel size, which GetBitmap reports.
CSize CBitmap::SetBitmapDimension(int nWidth, int nHeight)
{
    SIZE size = {};
    ::SetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), nWidth, nHeight, &size);
    return size;
}

CSize CBitmap::GetBitmapDimension() const
{
    SIZE size = {};
    ::GetBitmapDimensionEx(static_cast<HBITMAP>(m_hObject), &size);
    return size;
}

// ---------------------------------------------------------------------------
// CPalette

CPalette* PASCAL CPalette::FromHandle(HPALETTE hPalette)
{
    return static_cast<CPalette*>(CGdiObject::FromHandle(hPalette));
}

BOOL CPalette::CreatePalette(LPLOGPALETTE lpLogPalette)
{
    return Attach(::CreatePalette(lpLogPalette));
}

BOOL CPalette::CreateHalftonePalette(CDC* pDC)
{
    return Attach(::CreateHalftonePalette(pDC ? pDC->m_hDC : nullptr));
}

int CPalette::GetEntryCount() const
{
    // For a palette GetObject delivers just the entry count as one WORD. The zero start value is
    // the answer when the call fails.
    WORD nEntries = 0;
    ::GetObjectA(m_hObject, sizeof(WORD), &nEntries);
    return nEntries;
}

UINT CPalette::GetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors) const
{
    return ::GetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::SetPaletteEntries(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
{
    return ::SetPaletteEntries(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}

// Changes only entries that were created with the PC_RESERVED flag, and shows the new colours
// without a redraw.
void CPalette::AnimatePalette(UINT nStartIndex, UINT nNumEntries, LPPALETTEENTRY lpPaletteColors)
{
    ::AnimatePalette(static_cast<HPALETTE>(m_hObject), nStartIndex, nNumEntries, lpPaletteColors);
}

UINT CPalette::GetNearestPaletteIndex(COLORREF crColor) const
{
    return ::GetNearestPaletteIndex(static_cast<HPALETTE>(m_hObject), crColor);
}

BOOL CPalette::ResizePalette(UINT nNumEntries)
{
    return ::ResizePalette(static_cast<HPALETTE>(m_hObject), nNumEntries);
}

// ---------------------------------------------------------------------------
// CRgn

CRgn* PASCAL CRgn::FromHandle(HRGN hRgn)
{
    return static_cast<CRgn*>(CGdiObject::FromHandle(hRgn));
}

BOOL CRgn::CreateRectRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateRectRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateRectRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateRectRgnIndirect(lpRect));
}

BOOL CRgn::CreateEllipticRgn(int x1, int y1, int x2, int y2)
{
    return Attach(::CreateEllipticRgn(x1, y1, x2, y2));
}

BOOL CRgn::CreateEllipticRgnIndirect(LPCRECT lpRect)
{
    return Attach(::CreateEllipticRgnIndirect(lpRect));
}

BOOL CRgn::CreatePolygonRgn(const POINT* lpPoints, int nCount, int nMode)
{
    return Attach(::CreatePolygonRgn(lpPoints, nCount, nMode));
}

BOOL CRgn::CreatePolyPolygonRgn(const POINT* lpPoints, const INT* lpPolyCounts, int nCount, int nPolyFillMode)
{
    return Attach(::CreatePolyPolygonRgn(lpPoints, lpPolyCounts, nCount, nPolyFillMode));
}

BOOL CRgn::CreateRoundRectRgn(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return Attach(::CreateRoundRectRgn(x1, y1, x2, y2, x3, y3));
}

// nCount is the size of the region data in bytes, not the number of rectangles. A null transform
// means the identity.
BOOL CRgn::CreateFromData(const XFORM* lpXForm, int nCount, const RGNDATA* pRgnData)
{
    return Attach(::ExtCreateRegion(lpXForm, static_cast<DWORD>(nCount), pRgnData));
}

void CRgn::SetRectRgn(int x1, int y1, int x2, int y2)
{
    // Works on an empty object too: the first call creates the region, later ones reshape the same
    // handle, so it remains valid for others who hold it. As usual in GDI, the right and bottom
    // edges lie outside the region.
    if (m_hObject == nullptr)
        CreateRectRgn(x1, y1, x2, y2);
    else
        ::SetRectRgn(static_cast<HRGN>(m_hObject), x1, y1, x2, y2);
}

void CRgn::SetRectRgn(LPCRECT lpRect)
{
    SetRectRgn(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// This object receives the result and must already hold a region, even an empty one, or ERROR is
// returned. CopyRgn is the call that creates its own target.
int CRgn::CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode)
{
    if (m_hObject == nullptr || pRgn1 == nullptr || pRgn1->m_hObject == nullptr)
        return ERROR;
    HRGN hRgn2 = pRgn2 ? static_cast<HRGN>(pRgn2->m_hObject) : nullptr;
    // Only RGN_COPY works from a single source, so a missing second region is an error for the
    // other modes.
    if (hRgn2 == nullptr && nCombineMode != RGN_COPY)
        return ERROR;
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn1->m_hObject), hRgn2, nCombineMode);
}

int CRgn::CopyRgn(const CRgn* pRgnSrc)
{
    if (pRgnSrc == nullptr || pRgnSrc->m_hObject == nullptr)
        return ERROR;
    // CombineRgn needs an existing target, so an empty region is made first. Its coordinates do
    // not matter because RGN_COPY replaces its contents.
    if (m_hObject == nullptr && !CreateRectRgn(0, 0, 0, 0))
        return ERROR;
    return ::CombineRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgnSrc->m_hObject), nullptr, RGN_COPY);
}

BOOL CRgn::EqualRgn(const CRgn* pRgn) const
{
    return pRgn ? ::EqualRgn(static_cast<HRGN>(m_hObject), static_cast<HRGN>(pRgn->m_hObject)) : FALSE;
}

int CRgn::OffsetRgn(int x, int y)
{
    return ::OffsetRgn(static_cast<HRGN>(m_hObject), x, y);
}

int CRgn::OffsetRgn(POINT point)
{
    return OffsetRgn(point.x, point.y);
}

int CRgn::GetRgnBox(LPRECT lpRect) const
{
    return ::GetRgnBox(static_cast<HRGN>(m_hObject), lpRect);
}

BOOL CRgn::PtInRegion(int x, int y) const
{
    return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y);
}

BOOL CRgn::PtInRegion(POINT point) const
{
    return PtInRegion(point.x, point.y);
}

BOOL CRgn::RectInRegion(LPCRECT lpRect) const
{
    return ::RectInRegion(static_cast<HRGN>(m_hObject), lpRect);
}

// Call it with a null buffer to learn the size in bytes, then again with a buffer of that size.
// The argument order is the reverse of the GDI function's.
int CRgn::GetRegionData(LPRGNDATA lpRgnData, int nCount) const
{
    return static_cast<int>(::GetRegionData(static_cast<HRGN>(m_hObject), static_cast<DWORD>(nCount), lpRgnData));
}

// ---------------------------------------------------------------------------
// CDC: state

IMPLEMENT_DYNCREATE(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::CDC() : m_hDC(nullptr), m_hAttribDC(nullptr), m_bPrinting(FALSE) {}

CDC::~CDC()
{
    // Suits DCs made by CreateDC, CreateIC or CreateCompatibleDC. A DC that came from a window
    // must be released another way, so CPaintDC, CClientDC and CWindowDC detach it in their own
    // destructors, which run before this one.
    if (m_hDC != nullptr)
        ::DeleteDC(Detach());
}

CWnd* CDC::GetWindow() const
{
    // Memory and printer DCs belong to no window, and WindowFromDC then answers null.
    return CWnd::FromHandle(::WindowFromDC(m_hDC));
}

CDC* PASCAL CDC::FromHandle(HDC hDC)
{
    return static_cast<CDC*>(DCMap()->FromHandle(hDC));
}

void PASCAL CDC::DeleteTempMap()
{
    if (CHandleMap* pMap = DCMap(FALSE))
        pMap->DeleteTemp();
}

BOOL CDC::Attach(HDC hDC)
{
    ASSERT(m_hDC == nullptr);
    if (hDC == nullptr)
        return FALSE;
    m_hDC = hDC;
    DCMap()->SetPermanent(m_hDC, this);
    // After Attach both roles share one handle. Code that wants to measure on one device and draw
    // on another replaces one of them afterwards through SetAttribDC or SetOutputDC.
    SetAttribDC(m_hDC);
    return TRUE;
}

// Returns the output DC only. A separate attribute DC is simply forgotten, so whoever supplied it
// has to keep its handle and release it.
HDC CDC::Detach()
{
    HDC hDC = m_hDC;
    if (hDC != nullptr)
    {
        CHandleMap* pMap = DCMap(FALSE);
        // The map entry is removed only if it names this object, because another wrapper may be
        // registered for the same handle.
        if (pMap != nullptr && pMap->LookupPermanent(hDC) == this)
            pMap->RemoveHandle(hDC);
    }
    ReleaseAttribDC();
    ReleaseOutputDC();
    return hDC;
}

void CDC::SetAttribDC(HDC hDC)
{
    m_hAttribDC = hDC;
}

// Changes the member alone, not the handle map: after an Attach the map still lists this object
// under the handle given there.
void CDC::SetOutputDC(HDC hDC)
{
    m_hDC = hDC;
}

// Release here means forget: no Windows call is made, and the DC goes on existing.
void CDC::ReleaseAttribDC()
{
    m_hAttribDC = nullptr;
}

void CDC::ReleaseOutputDC()
{
    m_hDC = nullptr;
}

BOOL CDC::CreateDC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    return Attach(::CreateDCA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

// An information context answers questions about the device, such as GetDeviceCaps, without the
// ability to draw on it.
BOOL CDC::CreateIC(LPCTSTR lpszDriverName, LPCTSTR lpszDeviceName, LPCTSTR lpszOutput, const void* lpInitData)
{
    return Attach(::CreateICA(lpszDriverName, lpszDeviceName, lpszOutput, static_cast<const DEVMODEA*>(lpInitData)));
}

BOOL CDC::CreateCompatibleDC(CDC* pDC)
{
    // A null source yields a memory DC compatible with the screen. It starts with a 1x1 monochrome
    // bitmap, so select a bitmap into it before drawing.
    return Attach(::CreateCompatibleDC(pDC ? pDC->GetSafeHdc() : nullptr));
}

BOOL CDC::DeleteDC()
{
    if (m_hDC == nullptr)
        return FALSE;
    return ::DeleteDC(Detach());
}

int CDC::SaveDC()
{
    int nRetVal = 0;
    if (m_hAttribDC != nullptr)
        nRetVal = ::SaveDC(m_hAttribDC);
    // With two DCs the levels may differ: -1 (the last save) is then the only
    // level that restores both.
    if (m_hDC != m_hAttribDC && ::SaveDC(m_hDC) != 0)
        nRetVal = -1;
    return nRetVal;
}

// Pass the value SaveDC returned. A negative level counts back from the latest save, so -1 undoes
// it on both DCs even when their numbers differ, say 3 on one and 1 on the other.
BOOL CDC::RestoreDC(int nSavedDC)
{
    BOOL bRetVal = TRUE;
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        bRetVal = ::RestoreDC(m_hDC, nSavedDC);
    // The && skips the attribute DC when restoring the output DC has failed.
    if (m_hAttribDC != nullptr)
        bRetVal = (bRetVal && ::RestoreDC(m_hAttribDC, nSavedDC));
    return bRetVal;
}

int CDC::GetDeviceCaps(int nIndex) const
{
    return ::GetDeviceCaps(m_hAttribDC, nIndex);
}

CPoint CDC::GetBrushOrg() const
{
    POINT point = {};
    ::GetBrushOrgEx(m_hDC, &point);
    return point;
}

CPoint CDC::SetBrushOrg(int x, int y)
{
    POINT point = {};
    ::SetBrushOrgEx(m_hDC, x, y, &point);
    return point;
}

CPoint CDC::SetBrushOrg(POINT point)
{
    return SetBrushOrg(point.x, point.y);
}

// ---------------------------------------------------------------------------
// CDC: objects

CGdiObject* CDC::SelectObject(CGdiObject* pObject)
{
    if (pObject == nullptr)
        return nullptr;
    // The old object comes back as a wrapper that may be temporary. Select it back soon, typically
    // in the same function, rather than storing the pointer.
    return CGdiObject::FromHandle(SelectObject(pObject->m_hObject));
}

HGDIOBJ CDC::SelectObject(HGDIOBJ hObject)
{
    // The output DC goes first and the attribute DC last, so the attribute DC's old object is
    // returned when both exist. With one shared handle only the second branch runs; selecting
    // twice would return the new object as the old one and lose the original.
    HGDIOBJ hOldObj = nullptr;
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        hOldObj = ::SelectObject(m_hDC, hObject);
    if (m_hAttribDC != nullptr)
        hOldObj = ::SelectObject(m_hAttribDC, hObject);
    return hOldObj;
}

CPen* CDC::SelectObject(CPen* pPen)
{
    if (pPen == nullptr)
        return nullptr;
    return CPen::FromHandle(static_cast<HPEN>(SelectObject(pPen->m_hObject)));
}

CBrush* CDC::SelectObject(CBrush* pBrush)
{
    if (pBrush == nullptr)
        return nullptr;
    return CBrush::FromHandle(static_cast<HBRUSH>(SelectObject(pBrush->m_hObject)));
}

CFont* CDC::SelectObject(CFont* pFont)
{
    if (pFont == nullptr)
        return nullptr;
    return CFont::FromHandle(static_cast<HFONT>(SelectObject(pFont->m_hObject)));
}

CBitmap* CDC::SelectObject(CBitmap* pBitmap)
{
    // A bitmap can be selected into one DC only: the output DC.
    if (pBitmap == nullptr || m_hDC == nullptr)
        return nullptr;
    // Bypasses SelectObject(HGDIOBJ), which would try to put the bitmap into the attribute DC as
    // well.
    return CBitmap::FromHandle(static_cast<HBITMAP>(::SelectObject(m_hDC, pBitmap->m_hObject)));
}

// Selecting a region sets the clipping area. GDI copies the region, so the caller may delete it
// afterwards, and the result is a complexity code such as SIMPLEREGION rather than an old handle.
int CDC::SelectObject(CRgn* pRgn)
{
    if (pRgn == nullptr)
        return GDI_ERROR;
    int nRetVal = GDI_ERROR;
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        nRetVal = static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hDC, pRgn->m_hObject)));
    if (m_hAttribDC != nullptr)
        nRetVal = static_cast<int>(reinterpret_cast<INT_PTR>(::SelectObject(m_hAttribDC, pRgn->m_hObject)));
    return nRetVal;
}

CGdiObject* CDC::SelectStockObject(int nIndex)
{
    HGDIOBJ hObject = ::GetStockObject(nIndex);
    if (hObject == nullptr)
        return nullptr;
    // Passes the raw handle, so the stock object is never attached to a wrapper that would own it.
    return CGdiObject::FromHandle(SelectObject(hObject));
}

// Acts on the output DC alone, as does RealizePalette. Selecting changes no colours until
// RealizePalette maps the entries to the system palette.
CPalette* CDC::SelectPalette(CPalette* pPalette, BOOL bForceBackground)
{
    HPALETTE hPalette = pPalette ? static_cast<HPALETTE>(pPalette->m_hObject) : nullptr;
    return CPalette::FromHandle(::SelectPalette(m_hDC, hPalette, bForceBackground));
}

UINT CDC::RealizePalette()
{
    return ::RealizePalette(m_hDC);
}

CPen* CDC::GetCurrentPen() const
{
    return CPen::FromHandle(static_cast<HPEN>(::GetCurrentObject(m_hAttribDC, OBJ_PEN)));
}

CBrush* CDC::GetCurrentBrush() const
{
    return CBrush::FromHandle(static_cast<HBRUSH>(::GetCurrentObject(m_hAttribDC, OBJ_BRUSH)));
}

CFont* CDC::GetCurrentFont() const
{
    return CFont::FromHandle(static_cast<HFONT>(::GetCurrentObject(m_hAttribDC, OBJ_FONT)));
}

CBitmap* CDC::GetCurrentBitmap() const
{
    // Reads the output DC, unlike the other current-object getters, because that is the only DC a
    // bitmap is selected into.
    return CBitmap::FromHandle(static_cast<HBITMAP>(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

CPalette* CDC::GetCurrentPalette() const
{
    return CPalette::FromHandle(static_cast<HPALETTE>(::GetCurrentObject(m_hAttribDC, OBJ_PAL)));
}

// ---------------------------------------------------------------------------
// CDC: colours and modes. Setters change both DCs and answer the attribute
// DC's previous value.

#define CDC_SET_BOTH(type, fn, init, ...)         \
    type result = init;                           \
    if (m_hDC != nullptr && m_hDC != m_hAttribDC) \
        result = fn(m_hDC, __VA_ARGS__);          \
    if (m_hAttribDC != nullptr)                   \
        result = fn(m_hAttribDC, __VA_ARGS__);    \
    return result

// Queries like this one go to the attribute DC, so a program that previews a printer on screen
// gets the printer's answers while its drawing goes to the output DC.
COLORREF CDC::GetNearestColor(COLORREF crColor) const
{
    return ::GetNearestColor(m_hAttribDC, crColor);
}
COLORREF CDC::GetBkColor() const
{
    return ::GetBkColor(m_hAttribDC);
}
int CDC::GetBkMode() const
{
    return ::GetBkMode(m_hAttribDC);
}
int CDC::GetPolyFillMode() const
{
    return ::GetPolyFillMode(m_hAttribDC);
}
int CDC::GetROP2() const
{
    return ::GetROP2(m_hAttribDC);
}
int CDC::GetStretchBltMode() const
{
    return ::GetStretchBltMode(m_hAttribDC);
}
COLORREF CDC::GetTextColor() const
{
    return ::GetTextColor(m_hAttribDC);
}
UINT CDC::GetTextAlign() const
{
    return ::GetTextAlign(m_hAttribDC);
}
int CDC::GetTextCharacterExtra() const
{
    return ::GetTextCharacterExtra(m_hAttribDC);
}
DWORD CDC::GetLayout() const
{
    // Falls back to the output DC if no attribute DC is set, which the neighbouring getters do not
    // do.
    return ::GetLayout(m_hAttribDC ? m_hAttribDC : m_hDC);
}

COLORREF CDC::SetBkColor(COLORREF crColor)
{
    // The macro declares the result and returns it, so it has to be the last statement of a
    // function. Its third argument is what callers get when no DC is set, chosen to equal GDI's
    // own failure value.
    CDC_SET_BOTH(COLORREF, ::SetBkColor, CLR_INVALID, crColor);
}
int CDC::SetBkMode(int nBkMode)
{
    CDC_SET_BOTH(int, ::SetBkMode, 0, nBkMode);
}
int CDC::SetPolyFillMode(int nPolyFillMode)
{
    CDC_SET_BOTH(int, ::SetPolyFillMode, 0, nPolyFillMode);
}
int CDC::SetROP2(int nDrawMode)
{
    CDC_SET_BOTH(int, ::SetROP2, 0, nDrawMode);
}
int CDC::SetStretchBltMode(int nStretchMode)
{
    CDC_SET_BOTH(int, ::SetStretchBltMode, 0, nStretchMode);
}
COLORREF CDC::SetTextColor(COLORREF crColor)
{
    CDC_SET_BOTH(COLORREF, ::SetTextColor, CLR_INVALID, crColor);
}
UINT CDC::SetTextAlign(UINT nFlags)
{
    CDC_SET_BOTH(UINT, ::SetTextAlign, GDI_ERROR, nFlags);
}
int CDC::SetTextCharacterExtra(int nCharExtra)
{
    // Zero is a normal spacing, so failure needs another value; this is the one GDI itself
    // returns.
    CDC_SET_BOTH(int, ::SetTextCharacterExtra, 0x80000000, nCharExtra);
}
DWORD CDC::SetLayout(DWORD dwLayout)
{
    CDC_SET_BOTH(DWORD, ::SetLayout, GDI_ERROR, dwLayout);
}

// ---------------------------------------------------------------------------
// CDC: mapping

int CDC::GetMapMode() const
{
    return ::GetMapMode(m_hAttribDC);
}
int CDC::SetMapMode(int nMapMode)
{
    // Both DCs must share a mapping mode, or text measured on one would not fit the coordinates
    // drawn on the other.
    CDC_SET_BOTH(int, ::SetMapMode, 0, nMapMode);
}

CPoint CDC::GetViewportOrg() const
{
    POINT point = {};
    ::GetViewportOrgEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::SetViewportOrg(int x, int y)
{
    POINT point = {};
    // GDI hands back the old origin through a pointer here, so CDC_SET_BOTH does not fit. The
    // pattern is the same: the second call overwrites the first's answer, leaving the attribute
    // DC's old value.
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::SetViewportOrgEx(m_hDC, x, y, &point);
    if (m_hAttribDC != nullptr)
        ::SetViewportOrgEx(m_hAttribDC, x, y, &point);
    return point;
}

CPoint CDC::SetViewportOrg(POINT point)
{
    return SetViewportOrg(point.x, point.y);
}

// Moves the origin relative to where it is, and returns the origin from before the move.
CPoint CDC::OffsetViewportOrg(int nWidth, int nHeight)
{
    POINT point = {};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::OffsetViewportOrgEx(m_hDC, nWidth, nHeight, &point);
    if (m_hAttribDC != nullptr)
        ::OffsetViewportOrgEx(m_hAttribDC, nWidth, nHeight, &point);
    return point;
}

CSize CDC::GetViewportExt() const
{
    SIZE size = {};
    ::GetViewportExtEx(m_hAttribDC, &size);
    return size;
}

// Takes effect only in MM_ISOTROPIC and MM_ANISOTROPIC. In MM_ISOTROPIC set the window extent
// first, since GDI adjusts the viewport to keep the units square.
CSize CDC::SetViewportExt(int cx, int cy)
{
    SIZE size = {};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::SetViewportExtEx(m_hDC, cx, cy, &size);
    if (m_hAttribDC != nullptr)
        ::SetViewportExtEx(m_hAttribDC, cx, cy, &size);
    return size;
}

CSize CDC::SetViewportExt(SIZE size)
{
    return SetViewportExt(size.cx, size.cy);
}

// Each extent is multiplied by its numerator and then divided by its denominator, so 1 and 2 turn
// 300 into 150. The denominators must not be zero.
CSize CDC::ScaleViewportExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::ScaleViewportExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &size);
    if (m_hAttribDC != nullptr)
        ::ScaleViewportExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
    return size;
}

CPoint CDC::GetWindowOrg() const
{
    POINT point = {};
    ::GetWindowOrgEx(m_hAttribDC, &point);
    return point;
}

CPoint CDC::SetWindowOrg(int x, int y)
{
    POINT point = {};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::SetWindowOrgEx(m_hDC, x, y, &point);
    if (m_hAttribDC != nullptr)
        ::SetWindowOrgEx(m_hAttribDC, x, y, &point);
    return point;
}

CPoint CDC::SetWindowOrg(POINT point)
{
    return SetWindowOrg(point.x, point.y);
}

CPoint CDC::OffsetWindowOrg(int nWidth, int nHeight)
{
    POINT point = {};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::OffsetWindowOrgEx(m_hDC, nWidth, nHeight, &point);
    if (m_hAttribDC != nullptr)
        ::OffsetWindowOrgEx(m_hAttribDC, nWidth, nHeight, &point);
    return point;
}

CSize CDC::GetWindowExt() const
{
    SIZE size = {};
    ::GetWindowExtEx(m_hAttribDC, &size);
    return size;
}

// Together with the viewport extent this fixes the scale: the ratio of the two matters, not their
// absolute sizes.
CSize CDC::SetWindowExt(int cx, int cy)
{
    SIZE size = {};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::SetWindowExtEx(m_hDC, cx, cy, &size);
    if (m_hAttribDC != nullptr)
        ::SetWindowExtEx(m_hAttribDC, cx, cy, &size);
    return size;
}

CSize CDC::SetWindowExt(SIZE size)
{
    return SetWindowExt(size.cx, size.cy);
}

CSize CDC::ScaleWindowExt(int xNum, int xDenom, int yNum, int yDenom)
{
    SIZE size = {};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::ScaleWindowExtEx(m_hDC, xNum, xDenom, yNum, yDenom, &size);
    if (m_hAttribDC != nullptr)
        ::ScaleWindowExtEx(m_hAttribDC, xNum, xDenom, yNum, yDenom, &size);
    return size;
}

void CDC::DPtoLP(LPPOINT lpPoints, int nCount) const
{
    ::DPtoLP(m_hAttribDC, lpPoints, nCount);
}
// A RECT has the layout of two points, top left and bottom right, so both corners convert in one
// call. Where the logical y axis points up, top comes out greater than bottom.
void CDC::DPtoLP(LPRECT lpRect) const
{
    ::DPtoLP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}
void CDC::LPtoDP(LPPOINT lpPoints, int nCount) const
{
    ::LPtoDP(m_hAttribDC, lpPoints, nCount);
}
void CDC::LPtoDP(LPRECT lpRect) const
{
    ::LPtoDP(m_hAttribDC, reinterpret_cast<LPPOINT>(lpRect), 2);
}

// Sizes scale by the extents only (no origin) and keep their sign.
void CDC::DPtoLP(LPSIZE lpSize) const
{
    const CSize sizeWinExt = GetWindowExt();
    const CSize sizeVpExt = GetViewportExt();
    // Guards the divisions below. If the extents cannot be read they stay zero, and the size is
    // left as it was.
    if (sizeVpExt.cx == 0 || sizeVpExt.cy == 0)
        return;
    // Absolute extents keep a flipped axis from making a size negative. With a window extent of
    // 1000 and a viewport extent of 500, 50 device units become 50 * 1000 / 500 = 100 logical
    // units.
    lpSize->cx = ::MulDiv(lpSize->cx, std::abs(sizeWinExt.cx), std::abs(sizeVpExt.cx));
    lpSize->cy = ::MulDiv(lpSize->cy, std::abs(sizeWinExt.cy), std::abs(sizeVpExt.cy));
}

void CDC::LPtoDP(LPSIZE lpSize) const
{
    const CSize sizeWinExt = GetWindowExt();
    const CSize sizeVpExt = GetViewportExt();
    if (sizeWinExt.cx == 0 || sizeWinExt.cy == 0)
        return;
    // The inverse ratio of DPtoLP: with the same extents of 1000 and 500, 100 logical units become
    // 50 device units. MulDiv rounds to nearest, so a round trip may be off by a unit.
    lpSize->cx = ::MulDiv(lpSize->cx, std::abs(sizeVpExt.cx), std::abs(sizeWinExt.cx));
    lpSize->cy = ::MulDiv(lpSize->cy, std::abs(sizeVpExt.cy), std::abs(sizeWinExt.cy));
}

namespace {
const int HIMETRIC_INCH = 2540; // hundredths of a millimetre in an inch
}

void CDC::DPtoHIMETRIC(LPSIZE lpSize) const
{
    const int nMapMode = GetMapMode();
    // True for the fixed-scale modes from MM_LOMETRIC to MM_TWIPS. MM_ISOTROPIC and MM_ANISOTROPIC
    // must stay out: switching away and back would leave the extents of MM_HIMETRIC in place of
    // the program's own.
    if (nMapMode < MM_ISOTROPIC && nMapMode != MM_TEXT)
    {
        // A constrained mapping mode maps against the physical inch.
        CDC* pThis = const_cast<CDC*>(this);
        // Under MM_HIMETRIC a logical unit is a hundredth of a millimetre, so DPtoLP gives the
        // wanted result. The change touches the real DCs, hence the const_cast, and the old mode
        // has to be put back right after.
        pThis->SetMapMode(MM_HIMETRIC);
        DPtoLP(lpSize);
        pThis->SetMapMode(nMapMode);
    }
    else
    {
        // Otherwise against the logical inch.
        lpSize->cx = ::MulDiv(lpSize->cx, HIMETRIC_INCH, GetDeviceCaps(LOGPIXELSX));
        // At 96 pixels per logical inch, 96 pixels give 96 * 2540 / 96 = 2540, exactly one inch.
        lpSize->cy = ::MulDiv(lpSize->cy, HIMETRIC_INCH, GetDeviceCaps(LOGPIXELSY));
    }
}

void CDC::HIMETRICtoDP(LPSIZE lpSize) const
{
    const int nMapMode = GetMapMode();
    // The same choice of modes as in DPtoHIMETRIC. The two must agree, or converting there and
    // back would use different inches.
    if (nMapMode < MM_ISOTROPIC && nMapMode != MM_TEXT)
    {
        CDC* pThis = const_cast<CDC*>(this);
        pThis->SetMapMode(MM_HIMETRIC);
        LPtoDP(lpSize);
        pThis->SetMapMode(nMapMode);
    }
    else
    {
        // With 96 pixels per logical inch, 1270 hundredths of a millimetre give 1270 * 96 / 2540 =
        // 48 pixels.
        lpSize->cx = ::MulDiv(lpSize->cx, GetDeviceCaps(LOGPIXELSX), HIMETRIC_INCH);
        lpSize->cy = ::MulDiv(lpSize->cy, GetDeviceCaps(LOGPIXELSY), HIMETRIC_INCH);
    }
}

void CDC::LPtoHIMETRIC(LPSIZE lpSize) const
{
    // Goes through device units, so the result is rounded twice and cannot be finer than one
    // device pixel.
    LPtoDP(lpSize);
    DPtoHIMETRIC(lpSize);
}

void CDC::HIMETRICtoLP(LPSIZE lpSize) const
{
    // The order matters: the first step leaves device units in lpSize, which is what DPtoLP
    // expects.
    HIMETRICtoDP(lpSize);
    DPtoLP(lpSize);
}

// ---------------------------------------------------------------------------
// CDC: clipping

int CDC::GetClipBox(LPRECT lpRect) const
{
    // Asks the output DC, as PtVisible and RectVisible do, because clipping matters where the
    // drawing lands.
    return ::GetClipBox(m_hDC, lpRect);
}
BOOL CDC::PtVisible(int x, int y) const
{
    return ::PtVisible(m_hDC, x, y);
}
BOOL CDC::PtVisible(POINT point) const
{
    return PtVisible(point.x, point.y);
}
BOOL CDC::RectVisible(LPCRECT lpRect) const
{
    return ::RectVisible(m_hDC, lpRect);
}

int CDC::SelectClipRgn(CRgn* pRgn)
{
    // A null region removes the clipping altogether. GDI works on a copy and takes the region in
    // device units, so mapping modes do not apply to it.
    HRGN hRgn = pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr;
    CDC_SET_BOTH(int, ::SelectClipRgn, ERROR, hRgn);
}

int CDC::SelectClipRgn(CRgn* pRgn, int nMode)
{
    // Combines the region with the present clip area according to nMode. A null region is accepted
    // only with RGN_COPY, which resets the clipping.
    HRGN hRgn = pRgn ? static_cast<HRGN>(pRgn->m_hObject) : nullptr;
    CDC_SET_BOTH(int, ::ExtSelectClipRgn, ERROR, hRgn, nMode);
}

int CDC::ExcludeClipRect(int x1, int y1, int x2, int y2)
{
    CDC_SET_BOTH(int, ::ExcludeClipRect, ERROR, x1, y1, x2, y2);
}
int CDC::ExcludeClipRect(LPCRECT lpRect)
{
    return ExcludeClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

int CDC::ExcludeUpdateRgn(CWnd* pWnd)
{
    HWND hWnd = pWnd ? pWnd->GetSafeHwnd() : nullptr;
    CDC_SET_BOTH(int, ::ExcludeUpdateRgn, ERROR, hWnd);
}

int CDC::IntersectClipRect(int x1, int y1, int x2, int y2)
{
    // Clipping can only shrink here. Bracket the call with SaveDC and RestoreDC to get the former
    // area back.
    CDC_SET_BOTH(int, ::IntersectClipRect, ERROR, x1, y1, x2, y2);
}
int CDC::IntersectClipRect(LPCRECT lpRect)
{
    return IntersectClipRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}
int CDC::OffsetClipRgn(int x, int y)
{
    CDC_SET_BOTH(int, ::OffsetClipRgn, ERROR, x, y);
}
int CDC::OffsetClipRgn(SIZE size)
{
    return OffsetClipRgn(size.cx, size.cy);
}

// ---------------------------------------------------------------------------
// CDC: lines and shapes

CPoint CDC::GetCurrentPosition() const
{
    POINT point = {};
    ::GetCurrentPositionEx(m_hAttribDC, &point);
    return point;
}

// Moves both DCs so that GetCurrentPosition, which reads the attribute DC, matches the point where
// the output DC will start its next line.
CPoint CDC::MoveTo(int x, int y)
{
    POINT point = {};
    if (m_hDC != nullptr && m_hDC != m_hAttribDC)
        ::MoveToEx(m_hDC, x, y, &point);
    if (m_hAttribDC != nullptr)
        ::MoveToEx(m_hAttribDC, x, y, &point);
    return point;
}

CPoint CDC::MoveTo(POINT point)
{
    return MoveTo(point.x, point.y);
}

BOOL CDC::LineTo(int x, int y)
{
    // Keep the attribute DC's current position in step with the output DC.
    if (m_hAttribDC != nullptr && m_hAttribDC != m_hDC)
        ::MoveToEx(m_hAttribDC, x, y, nullptr);
    // The line stops just short of (x, y); the end pixel is not drawn, though the position moves
    // there. The result tells of the output DC only.
    return ::LineTo(m_hDC, x, y);
}

BOOL CDC::LineTo(POINT point)
{
    return LineTo(point.x, point.y);
}

BOOL CDC::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Arc(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Arc(LPCRECT lpRect, POINT ptStart, POINT ptEnd)
{
    return Arc(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, ptStart.x, ptStart.y, ptEnd.x, ptEnd.y);
}

BOOL CDC::Polyline(const POINT* lpPoints, int nCount)
{
    return ::Polyline(m_hDC, lpPoints, nCount);
}
// The count must be one more than a multiple of three: a start point, then two control points and
// an end point per curve. Seven points draw two joined curves.
BOOL CDC::PolyBezier(const POINT* lpPoints, int nCount)
{
    return ::PolyBezier(m_hDC, lpPoints, static_cast<DWORD>(nCount));
}

BOOL CDC::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Chord(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

BOOL CDC::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4)
{
    return ::Pie(m_hDC, x1, y1, x2, y2, x3, y3, x4, y4);
}

// Closes the figure from the last point to the first and fills it with the current brush, using
// the mode set by SetPolyFillMode.
BOOL CDC::Polygon(const POINT* lpPoints, int nCount)
{
    return ::Polygon(m_hDC, lpPoints, nCount);
}

BOOL CDC::PolyPolygon(const POINT* lpPoints, const INT* lpPolyCounts, int nCount)
{
    return ::PolyPolygon(m_hDC, lpPoints, lpPolyCounts, nCount);
}

// Outlines with the current pen and fills with the current brush. The right and bottom edges are
// excluded, so 0, 0, 10, 10 covers pixels 0 to 9 under MM_TEXT.
BOOL CDC::Rectangle(int x1, int y1, int x2, int y2)
{
    return ::Rectangle(m_hDC, x1, y1, x2, y2);
}
BOOL CDC::Rectangle(LPCRECT lpRect)
{
    return Rectangle(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

BOOL CDC::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3)
{
    return ::RoundRect(m_hDC, x1, y1, x2, y2, x3, y3);
}

BOOL CDC::RoundRect(LPCRECT lpRect, POINT point)
{
    return RoundRect(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom, point.x, point.y);
}

BOOL CDC::Ellipse(int x1, int y1, int x2, int y2)
{
    return ::Ellipse(m_hDC, x1, y1, x2, y2);
}
BOOL CDC::Ellipse(LPCRECT lpRect)
{
    return Ellipse(lpRect->left, lpRect->top, lpRect->right, lpRect->bottom);
}

// ---------------------------------------------------------------------------
// CDC: filling

void CDC::FillRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FillRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

// Draws a border one logical unit wide with the brush, not the pen. FrameRgn is the call that
// takes a thickness.
void CDC::FrameRect(LPCRECT lpRect, CBrush* pBrush)
{
    ::FrameRect(m_hDC, lpRect, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

void CDC::InvertRect(LPCRECT lpRect)
{
    ::InvertRect(m_hDC, lpRect);
}

BOOL CDC::FillRgn(CRgn* pRgn, CBrush* pBrush)
{
    return ::FillRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()), static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

BOOL CDC::FrameRgn(CRgn* pRgn, CBrush* pBrush, int nWidth, int nHeight)
{
    return ::FrameRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()), static_cast<HBRUSH>(pBrush->GetSafeHandle()),
                      nWidth, nHeight);
}

BOOL CDC::InvertRgn(CRgn* pRgn)
{
    return ::InvertRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()));
}
BOOL CDC::PaintRgn(CRgn* pRgn)
{
    return ::PaintRgn(m_hDC, static_cast<HRGN>(pRgn->GetSafeHandle()));
}

// Paints by writing no text with an opaque background, which needs no brush. The output DC keeps
// clr as its background colour afterwards, so later opaque text is affected unless the caller sets
// it again.
void CDC::FillSolidRect(LPCRECT lpRect, COLORREF clr)
{
    ::SetBkColor(m_hDC, clr);
    ::ExtTextOutA(m_hDC, 0, 0, ETO_OPAQUE, lpRect, nullptr, 0, nullptr);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF clr)
{
    // A width or height of -1 gives a reversed rectangle that covers the strip before the given
    // edge. Draw3dRect relies on this.
    const RECT rect = {x, y, x + cx, y + cy};
    FillSolidRect(&rect, clr);
}

void CDC::Draw3dRect(LPCRECT lpRect, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    Draw3dRect(lpRect->left, lpRect->top, lpRect->right - lpRect->left, lpRect->bottom - lpRect->top, clrTopLeft,
               clrBottomRight);
}

void CDC::Draw3dRect(int x, int y, int cx, int cy, COLORREF clrTopLeft, COLORREF clrBottomRight)
{
    // Top and left edges, then right and bottom (which own the corners they
    // share with the other colour).
    FillSolidRect(x, y, cx - 1, 1, clrTopLeft);
    // For x = 10, y = 10, cx = 20, cy = 5 the first colour covers row 10 from column 10 to 28 and
    // column 10 from row 10 to 13, one short of the shared corners.
    FillSolidRect(x, y, 1, cy - 1, clrTopLeft);
    // In the same example the strip runs from 30 back to 29, so it fills column 29, and the next
    // call fills row 14 from column 10 to 29.
    FillSolidRect(x + cx, y, -1, cy, clrBottomRight);
    FillSolidRect(x, y + cy, cx, -1, clrBottomRight);
}

BOOL CDC::DrawEdge(LPRECT lpRect, UINT nEdge, UINT nFlags)
{
    return ::DrawEdge(m_hDC, lpRect, nEdge, nFlags);
}
// Drawn by exclusive or, so a second call with the same rectangle removes it. Keep the calls
// paired and the rectangle unchanged between them.
void CDC::DrawFocusRect(LPCRECT lpRect)
{
    ::DrawFocusRect(m_hDC, lpRect);
}

BOOL CDC::DrawFrameControl(LPRECT lpRect, UINT nType, UINT nState)
{
    return ::DrawFrameControl(m_hDC, lpRect, nType, nState);
}

BOOL CDC::DrawIcon(int x, int y, HICON hIcon)
{
    return ::DrawIcon(m_hDC, x, y, hIcon);
}
BOOL CDC::DrawIcon(POINT point, HICON hIcon)
{
    return DrawIcon(point.x, point.y, hIcon);
}

// The overload supplies the image type, so nFlags should carry only the state, such as
// DSS_DISABLED. The brush is used only with DSS_MONO.
BOOL CDC::DrawState(CPoint pt, CSize size, HBITMAP hBitmap, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hBitmap), 0, pt.x, pt.y, size.cx, size.cy,
                        nFlags | DST_BITMAP);
}

BOOL CDC::DrawState(CPoint pt, CSize size, CBitmap* pBitmap, UINT nFlags, CBrush* pBrush)
{
    return DrawState(pt, size, static_cast<HBITMAP>(pBitmap->GetSafeHandle()), nFlags,
                     static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(hIcon), 0, pt.x, pt.y, size.cx, size.cy,
                        nFlags | DST_ICON);
}

BOOL CDC::DrawState(CPoint pt, CSize size, HICON hIcon, UINT nFlags, CBrush* pBrush)
{
    return DrawState(pt, size, hIcon, nFlags, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

// A length of 0 makes Windows measure the text, which must then be null terminated. With
// bPrefixText set, an ampersand underlines the next character.
BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen, HBRUSH hBrush)
{
    return ::DrawStateA(m_hDC, hBrush, nullptr, reinterpret_cast<LPARAM>(lpszText), static_cast<WPARAM>(nTextLen), pt.x,
                        pt.y, size.cx, size.cy, nFlags | (bPrefixText ? DST_PREFIXTEXT : DST_TEXT));
}

BOOL CDC::DrawState(CPoint pt, CSize size, LPCTSTR lpszText, UINT nFlags, BOOL bPrefixText, int nTextLen,
                    CBrush* pBrush)
{
    return DrawState(pt, size, lpszText, nFlags, bPrefixText, nTextLen, static_cast<HBRUSH>(pBrush->GetSafeHandle()));
}

// DST_COMPLEX makes Windows call lpDrawProc to draw the image, with lData passed through
// unchanged.
BOOL CDC::DrawState(CPoint pt, CSize size, DRAWSTATEPROC lpDrawProc, LPARAM lData, UINT nFlags, HBRUSH hBrush)
{
    return ::DrawStateA(m_hDC, hBrush, lpDrawProc, lData, 0, pt.x, pt.y, size.cx, size.cy, nFlags | DST_COMPLEX);
}

BOOL CDC::ExtFloodFill(int x, int y, COLORREF crColor, UINT nFillType)
{
    return ::ExtFloodFill(m_hDC, x, y, crColor, nFillType);
}

// Fills outwards until it meets crColor, which is the border colour here. Use ExtFloodFill with
// FLOODFILLSURFACE to replace an area of one colour.
BOOL CDC::FloodFill(int x, int y, COLORREF crColor)
{
    return ::FloodFill(m_hDC, x, y, crColor);
}

// ---------------------------------------------------------------------------
// CDC: bitmaps

BOOL CDC::PatBlt(int x, int y, int nWidth, int nHeight, DWORD dwRop)
{
    return ::PatBlt(m_hDC, x, y, nWidth, nHeight, dwRop);
}

BOOL CDC::BitBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, DWORD dwRop)
{
    return ::BitBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, dwRop);
}

// Opposite signs in the source and destination sizes mirror the image. How pixels are merged or
// dropped follows the destination's mode from SetStretchBltMode.
BOOL CDC::StretchBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, int nSrcWidth,
                     int nSrcHeight, DWORD dwRop)
{
    return ::StretchBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth, nSrcHeight, dwRop);
}

// dwRop holds two raster operations, as built by MAKEROP4: one where the monochrome mask has 1
// bits, the other where it has 0 bits.
BOOL CDC::MaskBlt(int x, int y, int nWidth, int nHeight, CDC* pSrcDC, int xSrc, int ySrc, CBitmap& maskBitmap,
                  int xMask, int yMask, DWORD dwRop)
{
    return ::MaskBlt(m_hDC, x, y, nWidth, nHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc,
                     static_cast<HBITMAP>(maskBitmap.m_hObject), xMask, yMask, dwRop);
}

// For per-pixel alpha, the source colours must already be multiplied by their alpha. Source and
// destination sizes may differ, and the image is then stretched.
BOOL CDC::AlphaBlend(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                     int nSrcWidth, int nSrcHeight, BLENDFUNCTION blend)
{
    return ::AlphaBlend(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth,
                        nSrcHeight, blend);
}

BOOL CDC::TransparentBlt(int xDest, int yDest, int nDestWidth, int nDestHeight, CDC* pSrcDC, int xSrc, int ySrc,
                         int nSrcWidth, int nSrcHeight, UINT clrTransparent)
{
    return ::TransparentBlt(m_hDC, xDest, yDest, nDestWidth, nDestHeight, pSrcDC->GetSafeHdc(), xSrc, ySrc, nSrcWidth,
                            nSrcHeight, clrTransparent);
}

// dwMode decides how pMesh is read: as GRADIENT_RECT entries for the two rectangle modes, or as
// GRADIENT_TRIANGLE entries for GRADIENT_FILL_TRIANGLE. Both hold indexes into pVertices.
BOOL CDC::GradientFill(TRIVERTEX* pVertices, ULONG nVertices, void* pMesh, ULONG nMeshElements, DWORD dwMode)
{
    return ::GradientFill(m_hDC, pVertices, nVertices, pMesh, nMeshElements, dwMode);
}

COLORREF CDC::GetPixel(int x, int y) const
{
    return ::GetPixel(m_hDC, x, y);
}
COLORREF CDC::GetPixel(POINT point) const
{
    return GetPixel(point.x, point.y);
}
COLORREF CDC::SetPixel(int x, int y, COLORREF crColor)
{
    return ::SetPixel(m_hDC, x, y, crColor);
}
COLORREF CDC::SetPixel(POINT point, COLORREF crColor)
{
    return SetPixel(point.x, point.y, crColor);
}
// Unlike SetPixel it does not report the colour actually drawn, which spares the device from
// having to work it out.
BOOL CDC::SetPixelV(int x, int y, COLORREF crColor)
{
    return ::SetPixelV(m_hDC, x, y, crColor);
}
BOOL CDC::SetPixelV(POINT point, COLORREF crColor)
{
    return SetPixelV(point.x, point.y, crColor);
}

// ---------------------------------------------------------------------------
// CDC: text

BOOL CDC::TextOut(int x, int y, LPCTSTR lpszString, int nCount)
{
    return ::TextOutA(m_hDC, x, y, lpszString, nCount);
}

BOOL CDC::TextOut(int x, int y, const CString& str)
{
    // Uses the stored length, so the text is not cut at an embedded null character.
    return TextOut(x, y, static_cast<LPCTSTR>(str), str.GetLength());
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, LPCTSTR lpszString, UINT nCount, LPINT lpDxWidths)
{
    return ::ExtTextOutA(m_hDC, x, y, nOptions, lpRect, lpszString, nCount, lpDxWidths);
}

BOOL CDC::ExtTextOut(int x, int y, UINT nOptions, LPCRECT lpRect, const CString& str, LPINT lpDxWidths)
{
    return ExtTextOut(x, y, nOptions, lpRect, static_cast<LPCTSTR>(str), static_cast<UINT>(str.GetLength()),
                      lpDxWidths);
}

CSize CDC::TabbedTextOut(int x, int y, LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions,
                         int nTabOrigin)
{
    const LONG extent =
        ::TabbedTextOutA(m_hDC, x, y, lpszString, nCount, nTabPositions, lpnTabStopPositions, nTabOrigin);
    // The text size comes back packed, with the width in the low word and the height in the high
    // word: 0x00100050 stands for 80 wide and 16 high.
    return CSize(static_cast<DWORD>(extent));
}

BOOL CDC::GrayString(CBrush* pBrush, BOOL(CALLBACK* lpfnOutput)(HDC, LPARAM, int), LPARAM lpData, int nCount, int x,
                     int y, int nWidth, int nHeight)
{
    return ::GrayStringA(m_hDC, static_cast<HBRUSH>(pBrush->GetSafeHandle()), lpfnOutput, lpData, nCount, x, y, nWidth,
                         nHeight);
}

int CDC::DrawText(LPCTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat)
{
    // With DT_CALCRECT nothing is drawn and lpRect is enlarged to fit the text instead. The return
    // value is the text height.
    return ::DrawTextA(m_hDC, lpszString, nCount, lpRect, nFormat);
}

int CDC::DrawText(const CString& str, LPRECT lpRect, UINT nFormat)
{
    return DrawText(static_cast<LPCTSTR>(str), str.GetLength(), lpRect, nFormat);
}

// The string is writable because DT_MODIFYSTRING stores the shortened text with its ellipsis back
// into it. Leave room for up to four extra characters in that case.
int CDC::DrawTextEx(LPTSTR lpszString, int nCount, LPRECT lpRect, UINT nFormat, LPDRAWTEXTPARAMS lpDTParams)
{
    return ::DrawTextExA(m_hDC, lpszString, nCount, lpRect, nFormat, lpDTParams);
}

// Measures with the attribute DC's font, which is right for layout. GetOutputTextExtent asks the
// output DC, so the two differ when those are different devices.
CSize CDC::GetTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hAttribDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetTextExtent(const CString& str) const
{
    return GetTextExtent(static_cast<LPCTSTR>(str), str.GetLength());
}

CSize CDC::GetOutputTextExtent(LPCTSTR lpszString, int nCount) const
{
    SIZE size = {};
    ::GetTextExtentPoint32A(m_hDC, lpszString, nCount, &size);
    return size;
}

CSize CDC::GetOutputTextExtent(const CString& str) const
{
    return GetOutputTextExtent(static_cast<LPCTSTR>(str), str.GetLength());
}

CSize CDC::GetTabbedTextExtent(LPCTSTR lpszString, int nCount, int nTabPositions, LPINT lpnTabStopPositions) const
{
    const DWORD extent = ::GetTabbedTextExtentA(m_hAttribDC, lpszString, nCount, nTabPositions, lpnTabStopPositions);
    return CSize(extent);
}

BOOL CDC::GetTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return ::GetTextMetricsA(m_hAttribDC, lpMetrics);
}
BOOL CDC::GetOutputTextMetrics(LPTEXTMETRIC lpMetrics) const
{
    return ::GetTextMetricsA(m_hDC, lpMetrics);
}

int CDC::GetTextFace(int nCount, LPTSTR lpszFacename) const
{
    return ::GetTextFaceA(m_hAttribDC, nCount, lpszFacename);
}

int CDC::GetTextFace(CString& rString) const
{
    // Zero filled, so the string becomes empty if the call fails. GDI cuts the name to fit the
    // buffer, including its terminator.
    char szFace[LF_FACESIZE] = {};
    const int nResult = ::GetTextFaceA(m_hAttribDC, LF_FACESIZE, szFace);
    rString = szFace;
    return nResult;
}

// The buffer needs nLastChar - nFirstChar + 1 integers: 'A' to 'Z' takes 26.
BOOL CDC::GetCharWidth(UINT nFirstChar, UINT nLastChar, LPINT lpBuffer) const
{
    return ::GetCharWidthA(m_hAttribDC, nFirstChar, nLastChar, lpBuffer);
}

// ---------------------------------------------------------------------------
// CDC: metafiles and printing

BOOL CDC::PlayMetaFile(HMETAFILE hMF)
{
    return ::PlayMetaFile(m_hDC, hMF);
}

// Scales the picture to fill lpBounds, given in logical units, whereas the old-style overload
// relies on the mapping the caller has set.
BOOL CDC::PlayMetaFile(HENHMETAFILE hEnhMetaFile, LPCRECT lpBounds)
{
    return ::PlayEnhMetaFile(m_hDC, hEnhMetaFile, lpBounds);
}

int CDC::StartDoc(LPDOCINFO lpDocInfo)
{
    return ::StartDocA(m_hDC, lpDocInfo);
}

int CDC::StartDoc(LPCTSTR lpszDocName)
{
    // The zeroed output name sends the job to the DC's own port. A print job then runs StartPage
    // and EndPage for each page and finishes with EndDoc, or with AbortDoc to drop it.
    DOCINFOA di = {};
    di.cbSize = sizeof(di);
    di.lpszDocName = lpszDocName;
    return StartDoc(&di);
}

int CDC::StartPage()
{
    return ::StartPage(m_hDC);
}
int CDC::EndPage()
{
    return ::EndPage(m_hDC);
}
int CDC::EndDoc()
{
    return ::EndDoc(m_hDC);
}
int CDC::AbortDoc()
{
    return ::AbortDoc(m_hDC);
}
// Install the callback before StartDoc. GDI calls it during printing, and a FALSE answer from it
// cancels the job.
int CDC::SetAbortProc(BOOL(CALLBACK* lpfn)(HDC, int))
{
    return ::SetAbortProc(m_hDC, lpfn);
}

int CDC::Escape(int nEscape, int nCount, LPCSTR lpszInData, LPVOID lpOutData)
{
    return ::Escape(m_hDC, nEscape, nCount, lpszInData, lpOutData);
}

// ---------------------------------------------------------------------------
// Halftone brush

CBrush* PASCAL CDC::GetHalftoneBrush()
{
    // One 8x8 checkerboard for the whole process, made on first use. It lives
    // outside the handle maps so any thread may select it.
    static CBrush* s_pBrush = [] {
        // The lambda runs once, guarded by the language's rules for static locals, even if several
        // threads arrive together. The brush belongs to this function, so callers must not delete
        // it or its handle.
        static CBrush brush;
        // Even rows hold 0x5555 and odd rows 0x5555 << 1 = 0xAAAA, so the set bits alternate in
        // both directions. Bitmap rows are padded to 16 bits, hence one WORD for 8 pixels.
        WORD grayPattern[8];
        for (int i = 0; i < 8; i++)
            grayPattern[i] = static_cast<WORD>(0x5555 << (i & 1));
        HBITMAP hBitmap = ::CreateBitmap(8, 8, 1, 1, grayPattern);
        if (hBitmap != nullptr)
        {
            // Stored directly instead of through Attach, which would register the brush in a
            // handle map. Being monochrome, it takes its two colours from the DC's text and
            // background colours when it is drawn.
            brush.m_hObject = ::CreatePatternBrush(hBitmap);
            ::DeleteObject(hBitmap);
        }
        // The pointer is valid even if creation failed; the brush then has a null handle, and no
        // second attempt is made.
        return &brush;
    }();
    return s_pBrush;
}

CBrush* AFXAPI AfxGetHalftoneBrush()
{
    return CDC::GetHalftoneBrush();
}

// ---------------------------------------------------------------------------
// Window DCs

CPaintDC::CPaintDC(CWnd* pWnd) : m_hWnd(pWnd->GetSafeHwnd())
{
    // BeginPaint also validates the update region, so construct this only while handling WM_PAINT.
    // The same window handle and m_ps must reach EndPaint in the destructor, which is why both are
    // members.
    if (!Attach(::BeginPaint(m_hWnd, &m_ps)))
        AfxThrowResourceException();
}

CPaintDC::~CPaintDC()
{
    ::EndPaint(m_hWnd, &m_ps);
    // EndPaint has already given the DC back, so the handle is dropped here to keep ~CDC from
    // calling DeleteDC on it.
    Detach();
}

// A null window selects the DC of the whole screen, and the null handle is kept so that ReleaseDC
// gets the same value. If the constructor throws, no DC was obtained and none has to be released.
CClientDC::CClientDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr)
{
    if (!Attach(::GetDC(m_hWnd)))
        AfxThrowResourceException();
}

// Detach supplies the handle and empties the object in one step, so the DC is released exactly
// once and ~CDC finds nothing to delete.
CClientDC::~CClientDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}

// Covers the whole window including caption and borders, with the origin at the window's top left
// corner instead of the client area's.
CWindowDC::CWindowDC(CWnd* pWnd) : m_hWnd(pWnd ? pWnd->GetSafeHwnd() : nullptr)
{
    if (!Attach(::GetWindowDC(m_hWnd)))
        AfxThrowResourceException();
}

CWindowDC::~CWindowDC()
{
    ::ReleaseDC(m_hWnd, Detach());
}
