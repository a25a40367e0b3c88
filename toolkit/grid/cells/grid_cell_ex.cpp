/*
 * Implements the extra state of value cells, the compact text cell and the header cell, plus two
 * helpers that build and compare cell fonts. A CExtGridCellEx owns its cursor: SetCursor, Assign,
 * LoadCursor and the destructor keep one handle per cell, and copies are made through the cursor's
 * bitmaps. A CExtGridCellStringDM owns one text block from its data provider, and SetText,
 * ResetValue and the destructor release it through FreeText. Each Serialize first runs that of its
 * base class, and loading must read in the order of storing.
 */
#include "toolkit/grid/cells/grid_cell_ex.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/grid/data_provider.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <cstring>

// The schema number belongs to the record that each class writes in Serialize and has to change
// when that layout does.
IMPLEMENT_SERIAL(CExtGridCellEx, CExtGridCell, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellStringDM, CExtGridCell, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellHeader, CExtGridCellStringDM, VERSIONABLE_SCHEMA | 1)

// ---- the font of the font layer --------------------------------------------------

HFONT CreateGridCellFontFromAttributes(const CExtGridCell& cell, HFONT hBaseFont, bool bBaseMustBeDestroyed)
{
    // Returns a new font that the caller must delete, or null when the cell sets no attribute. On
    // that null the base font has not been deleted, whatever bBaseMustBeDestroyed says, so the
    // caller still holds it.
    LONG nHeight = 0, nWidth = 0, nWeight = 0;
    BYTE nItalic = 0, nUnderline = 0, nStrikeOut = 0, nCharSet = 0, nQuality = 0;
    CString strFace;
    const bool bHeight = cell.GetFontHeight(nHeight);
    const bool bWidth = cell.GetFontWidth(nWidth);
    const bool bWeight = cell.GetFontWeight(nWeight);
    const bool bItalic = cell.GetFontItalic(nItalic);
    const bool bUnderline = cell.GetFontUnderline(nUnderline);
    const bool bStrikeOut = cell.GetFontStrikeOut(nStrikeOut);
    const bool bCharSet = cell.GetFontCharSet(nCharSet);
    const bool bQuality = cell.GetFontQuality(nQuality);
    const bool bFace = cell.GetFontFaceName(strFace);
    if (!(bHeight || bWidth || bWeight || bItalic || bUnderline || bStrikeOut || bCharSet || bQuality || bFace))
        return nullptr;
    LOGFONT lf;
    std::memset(&lf, 0, sizeof(lf));
    // Without a font of its own the cell starts from the grid's font; until
    // the grid window brings its own, that is the theme's normal font.
    HFONT hFrom = hBaseFont != nullptr ? hBaseFont : static_cast<HFONT>(g_PaintManager->m_FontNormal.GetSafeHandle());
    if (hFrom != nullptr)
        ::GetObject(hFrom, sizeof(lf), &lf);
    // Deleting has to wait until GetObject has copied the attributes. The test is on hBaseFont and
    // not hFrom, so the shared theme font is never deleted here.
    if (hBaseFont != nullptr && bBaseMustBeDestroyed)
        ::DeleteObject(hBaseFont);
    if (bHeight)
        lf.lfHeight = nHeight;
    if (bWidth)
        lf.lfWidth = nWidth;
    if (bWeight)
        lf.lfWeight = nWeight;
    if (bItalic)
        lf.lfItalic = nItalic != 0 ? 1 : 0;
    if (bUnderline)
        lf.lfUnderline = nUnderline != 0 ? 1 : 0;
    if (bStrikeOut)
        lf.lfStrikeOut = nStrikeOut != 0 ? 1 : 0;
    if (bQuality)
        lf.lfQuality = nQuality;
    // A face name longer than the LOGFONT holds is cut to its 31 characters.
    if (bFace)
        ::lstrcpynA(lf.lfFaceName, strFace, LF_FACESIZE);
    // The character set is the one attribute not inherited from the base font: without a value of
    // the cell's own it becomes DEFAULT_CHARSET.
    lf.lfCharSet = bCharSet ? nCharSet : DEFAULT_CHARSET;
    return ::CreateFontIndirect(&lf);
}

// Orders two cells by the first attribute that differs: height, width and weight, then the byte
// attributes, then the face name. An attribute that is not set counts as 0 or as an empty name, so
// no weight against 400 gives -1, and no weight equals an explicit 0.
int CompareFontAttributes(const CExtGridCell& cell, const CExtGridCell& other)
{
    const auto compare = [](auto left, auto right) { return left < right ? -1 : (right < left ? 1 : 0); };
    using LongGetter = bool (CExtGridCell::*)(LONG&) const;
    for (LongGetter pfnGet : {&CExtGridCell::GetFontHeight, &CExtGridCell::GetFontWidth, &CExtGridCell::GetFontWeight})
    {
        LONG nThis = 0, nOther = 0;
        if (!(cell.*pfnGet)(nThis))
            nThis = 0;
        if (!(other.*pfnGet)(nOther))
            nOther = 0;
        if (const int nResult = compare(nThis, nOther))
            return nResult;
    }
    using ByteGetter = bool (CExtGridCell::*)(BYTE&) const;
    for (ByteGetter pfnGet :
         {&CExtGridCell::GetFontItalic, &CExtGridCell::GetFontUnderline, &CExtGridCell::GetFontStrikeOut,
          &CExtGridCell::GetFontCharSet, &CExtGridCell::GetFontQuality})
    {
        BYTE nThis = 0, nOther = 0;
        if (!(cell.*pfnGet)(nThis))
            nThis = 0;
        if (!(other.*pfnGet)(nOther))
            nOther = 0;
        if (const int nResult = compare(nThis, nOther))
            return nResult;
    }
    CString strThis, strOther;
    if (!cell.GetFontFaceName(strThis))
        strThis.Empty();
    if (!other.GetFontFaceName(strOther))
        strOther.Empty();
    // Comparing the result with 0 reduces it to -1, 0 or 1, like the other returns.
    return compare(CompareGridCellTexts(strThis, strOther), 0);
}

// ---- CExtGridCellEx ---------------------------------------------------------------

CExtGridCellEx::CExtGridCellEx(CExtGridDataProvider* pDataProvider)
    : CBase(pDataProvider), m_nTextLimit(-1), m_hCursor(nullptr)
{}

CExtGridCellEx::~CExtGridCellEx()
{
    SetCursor(nullptr);
}

CExtGridCell* CExtGridCellEx::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Takes ownership of hCursor, so the caller must hand over a handle that DestroyCursor may destroy
// and must not destroy it as well. Setting the handle already held does nothing; without that test
// the cell would keep a destroyed cursor.
void CExtGridCellEx::SetCursor(HCURSOR hCursor)
{
    if (m_hCursor != nullptr && m_hCursor != hCursor)
        ::DestroyCursor(m_hCursor);
    m_hCursor = hCursor;
}

void CExtGridCellEx::Serialize(CArchive& ar)
{
    CBase::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << LONG(m_nTextLimit);
        StoreCursor(ar);
        return;
    }
    LONG nTextLimit = -1;
    ar >> nTextLimit;
    m_nTextLimit = nTextLimit;
    LoadCursor(ar);
}

// When there is no cursor, or its data cannot be read, a single 0 byte is written, which
// LoadCursor reads as no cursor.
void CExtGridCellEx::StoreCursor(CArchive& ar) const
{
    ICONINFO ii = {};
    if (m_hCursor == nullptr || !::GetIconInfo(m_hCursor, &ii))
    {
        ar << BYTE(0);
        return;
    }
    // A monochrome cursor has no colour bitmap, because its mask holds both parts, so it stores
    // flag 4. A colour cursor stores 2 | 4 = 6.
    const BYTE nFlags = BYTE((ii.fIcon ? CURSOR_IS_ICON : 0) | (ii.hbmColor != nullptr ? CURSOR_HAS_COLOR : 0) |
                             (ii.hbmMask != nullptr ? CURSOR_HAS_MASK : 0));
    // GetIconInfo creates new bitmaps that the caller must delete. Archive writes can throw, so
    // the bitmaps are released on that path too before the exception goes on.
    try
    {
        ar << BYTE(1) << nFlags << DWORD(ii.xHotspot) << DWORD(ii.yHotspot);
        // Colour comes before mask, the order in which LoadCursor reads them.
        for (HBITMAP hBitmap : {ii.hbmColor, ii.hbmMask})
        {
            if (hBitmap == nullptr)
                continue;
            CExtBitmap bitmap;
            bitmap.FromHBITMAP(hBitmap);
            bitmap.Serialize(ar);
        }
    }
    catch (...)
    {
        DeleteIconBitmaps(ii);
        throw;
    }
    DeleteIconBitmaps(ii);
}

void CExtGridCellEx::LoadCursor(CArchive& ar)
{
    // The old cursor goes first, so a failed read leaves the cell with none, and the direct store
    // into m_hCursor below cannot leak a handle.
    SetCursor(nullptr);
    BYTE nHasCursor = 0;
    ar >> nHasCursor;
    if (nHasCursor == 0)
        return;
    BYTE nFlags = 0;
    DWORD nHotX = 0, nHotY = 0;
    ar >> nFlags >> nHotX >> nHotY;
    CExtBitmap bitmapColor, bitmapMask;
    if ((nFlags & CURSOR_HAS_COLOR) != 0)
        bitmapColor.Serialize(ar);
    if ((nFlags & CURSOR_HAS_MASK) != 0)
        bitmapMask.Serialize(ar);
    ICONINFO ii = {};
    ii.fIcon = (nFlags & CURSOR_IS_ICON) != 0;
    ii.xHotspot = nHotX;
    ii.yHotspot = nHotY;
    ii.hbmColor = bitmapColor.IsEmpty() ? nullptr : bitmapColor.CreateHBITMAP();
    ii.hbmMask = bitmapMask.IsEmpty() ? nullptr : bitmapMask.CreateHBITMAP();
    // CreateIconIndirect needs a mask, so a record without one leaves the cell without a cursor.
    // It copies the bitmaps, which is why both are deleted afterwards whether or not it succeeded.
    if (ii.hbmMask != nullptr)
        m_hCursor = ::CreateIconIndirect(&ii);
    DeleteIconBitmaps(ii);
}

void CExtGridCellEx::DeleteIconBitmaps(ICONINFO& ii)
{
    if (ii.hbmMask != nullptr)
        ::DeleteObject(ii.hbmMask);
    if (ii.hbmColor != nullptr)
        ::DeleteObject(ii.hbmColor);
    // Clearing the handles makes a second call harmless.
    ii.hbmMask = ii.hbmColor = nullptr;
}

void CExtGridCellEx::Assign(const CExtGridCell& other)
{
    // Needed for more than speed: on self-assignment the SetCursor(nullptr) below would destroy
    // the very cursor that is to be copied.
    if (&other == this)
        return;
    CBase::Assign(other);
    SetCursor(nullptr);
    const CExtGridCellEx* pOther = DYNAMIC_DOWNCAST(CExtGridCellEx, const_cast<CExtGridCell*>(&other));
    if (pOther == nullptr)
    {
        m_nTextLimit = -1;
        return;
    }
    m_nTextLimit = pOther->GetTextLimit();
    if (pOther->GetCursor() == nullptr)
        return;
    ICONINFO ii;
    if (!::GetIconInfo(pOther->GetCursor(), &ii))
        return;
    // A cursor is built anew rather than sharing the handle, because each cell destroys its own.
    // If the other's cursor cannot be read or rebuilt, this cell ends up with none but keeps the
    // copied text limit.
    m_hCursor = ::CreateIconIndirect(&ii);
    DeleteIconBitmaps(ii);
}

HWND CExtGridCellEx::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                 LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                 const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo, LONG nLastEditedRowNo)
{
    const HWND hWndEditor =
        CBase::OnBeginEdit(pWndParent, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                           rcCellExtra, rcCell, rcEditor, nLastEditedColNo, nLastEditedRowNo);
    // A negative limit means none, and the editor then keeps its own default.
    if (hWndEditor != nullptr && ::IsWindow(hWndEditor) && m_nTextLimit >= 0)
        ::SendMessage(hWndEditor, EM_LIMITTEXT, WPARAM(m_nTextLimit), 0);
    return hWndEditor;
}

// False means that no cursor was set here, leaving the choice to the caller. The call to the
// Windows function needs its "::" because the member SetCursor hides it and would change the owned
// handle instead.
bool CExtGridCellEx::OnSetCursor(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo)
{
    (void)pGrid;
    (void)htInfo;
    if (IsInvisible() || m_hCursor == nullptr)
        return false;
    ::SetCursor(m_hCursor);
    return true;
}

// ---- CExtGridCellStringDM ----------------------------------------------------------

CExtGridCellStringDM::CExtGridCellStringDM(CExtGridDataProvider* pDataProvider)
    : CExtGridCell(pDataProvider), m_pszText(nullptr)
{}

CExtGridCellStringDM::~CExtGridCellStringDM()
{
    FreeText();
}

CExtGridCell* CExtGridCellStringDM::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Clears the pointer after releasing the block, so a repeated call, such as ResetValue followed by
// the destructor, does not free it twice.
void CExtGridCellStringDM::FreeText()
{
    if (m_pszText == nullptr)
        return;
    CExtGridDataProvider* pProvider = GetDataProvider();
    if (pProvider != nullptr)
        pProvider->FreeBlock(m_pszText);
    m_pszText = nullptr;
}

void CExtGridCellStringDM::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCell::Assign(other);
    // The direct buffer saves a temporary string. It is null for a cell that offers no buffer or
    // is hidden, and GetText then supplies the text. An empty text is stored as null on both
    // paths, so no block is allocated for it.
    LPCTSTR pszText = other.GetTextBuffer();
    if (pszText != nullptr)
    {
        SetText(*pszText != '\0' ? pszText : nullptr);
        return;
    }
    CString strText;
    other.GetText(strText);
    SetText(strText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strText));
}

void CExtGridCellStringDM::Serialize(CArchive& ar)
{
    CExtGridCell::Serialize(ar);
    CString strText;
    if (ar.IsStoring())
    {
        GetText(strText);
        ar << strText;
        return;
    }
    ar >> strText;
    SetText(strText.IsEmpty() ? nullptr : static_cast<LPCTSTR>(strText));
}

void CExtGridCellStringDM::GetText(CString& strText) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined() || m_pszText == nullptr)
        strText.Empty();
    else
        strText = m_pszText;
}

LPCTSTR CExtGridCellStringDM::GetTextBuffer() const
{
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return nullptr;
    return m_pszText;
}

// The old text is released before the new one is copied, so when the memory exception is thrown
// the cell has no text, not its former one. Null removes the text and needs no provider.
void CExtGridCellStringDM::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    (void)bAllowChangeDataType;
    // Passing the cell's own buffer must stop here, since FreeText would release the source before
    // it is copied.
    if (pszText != nullptr && pszText == m_pszText)
        return;
    FreeText();
    if (pszText != nullptr)
    {
        CExtGridDataProvider* pProvider = GetDataProvider();
        if (pProvider == nullptr)
            AfxThrowMemoryException();
        m_pszText = pProvider->DuplicateString(pszText);
        if (m_pszText == nullptr)
            AfxThrowMemoryException();
    }
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

void CExtGridCellStringDM::ResetValue()
{
    FreeText();
    CExtGridCell::ResetValue();
}

// VariantClear releases what varValue held, so it must be an initialised variant. If the string
// cannot be allocated, the variant stays VT_EMPTY.
void CExtGridCellStringDM::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    LPCTSTR pszText = m_pszText != nullptr ? m_pszText : "";
    const int nLength = static_cast<int>(std::strlen(pszText));
    // The first call only counts the wide characters, which can be fewer than the bytes: a
    // double-byte character is 2 in nLength and 1 in nChars. A length of 0 skips the call, because
    // MultiByteToWideChar treats it as an error.
    const int nChars = nLength == 0 ? 0 : ::MultiByteToWideChar(CP_THREAD_ACP, 0, pszText, nLength, nullptr, 0);
    if (nChars < 0)
        return;
    // SysAllocStringLen adds the terminator itself, so "abc" asks for 3 characters and the second
    // conversion fills exactly those.
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(nChars));
    if (bstr == nullptr)
        return;
    if (nChars > 0)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, pszText, nLength, bstr, nChars);
    varValue.vt = VT_BSTR;
    varValue.bstrVal = bstr;
}

// ---- CExtGridCellHeader ------------------------------------------------------------

CExtGridCellHeader::CExtGridCellHeader(CExtGridDataProvider* pDataProvider) : CBase(pDataProvider)
{
    ModifyStyle(EGCS_TEXT_ELLIPSIS);
}

CExtGridCell* CExtGridCellHeader::Clone(IMalloc* pMalloc) const
{
    // Passes *this with its own static type. A derived class that did not override Clone would be
    // handed over as a CExtGridCellHeader.
    return CloneAs(*this, pMalloc);
}
