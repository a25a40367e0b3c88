#include "toolkit/grid/cells/grid_cell.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/grid/data_provider.h"
#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"

#include <algorithm>
#include <cstring>

IMPLEMENT_SERIAL(CExtGridCell, CObject, VERSIONABLE_SCHEMA | 1)

CExtGridCell::CExtGridCell(CExtGridDataProvider* pDataProvider)
{
    InitDefaults();
    m_pDataProvider = pDataProvider;
}

CExtGridCell* CExtGridCell::g_pCellMenuTracking = nullptr;

CExtGridCell::~CExtGridCell()
{
    if (g_pCellMenuTracking == this)
        g_pCellMenuTracking = nullptr;
}

void CExtGridCell::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

void CExtGridCell::InitDefaults()
{
    m_pDataProvider = nullptr;
    m_dwStyle = EGCS_DEFAULT;
    m_dwStyleEx = EGCSEX_UNDEFINED;
    m_nIconIndex = -1;
    m_nFontIndex = -1;
    m_lParam = 0;
}

LPARAM CExtGridCell::GetUserData() const
{
    return m_lParam;
}

LPARAM CExtGridCell::SetUserData(LPARAM lParam)
{
    const LPARAM lOld = GetUserData();
    m_lParam = lParam;
    return lOld;
}

DWORD CExtGridCell::GetStyle() const
{
    return m_dwStyle;
}

DWORD CExtGridCell::ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove)
{
    const DWORD dwOld = GetStyle();
    if (dwStyleAdd != 0 || dwStyleRemove != 0)
        m_dwStyle = dwStyleAdd | (m_dwStyle & ~dwStyleRemove);
    return dwOld;
}

DWORD CExtGridCell::GetStyleEx() const
{
    return m_dwStyleEx;
}

DWORD CExtGridCell::ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove)
{
    const DWORD dwOld = GetStyleEx();
    if (dwStyleExAdd != 0 || dwStyleExRemove != 0)
        m_dwStyleEx = dwStyleExAdd | (m_dwStyleEx & ~dwStyleExRemove);
    return dwOld;
}

CExtGridDataProvider* CExtGridCell::GetDataProvider() const
{
    return m_pDataProvider;
}

CExtGridDataProvider* CExtGridCell::SetDataProvider(CExtGridDataProvider* pDataProvider)
{
    CExtGridDataProvider* pOld = GetDataProvider();
    m_pDataProvider = pDataProvider;
    return pOld;
}

bool CExtGridCell::IsClearedByDeleteKey() const
{
    return true;
}

bool CExtGridCell::IsEmpty() const
{
    return (GetStyleEx() & EGCSEX_EMPTY) != 0;
}

bool CExtGridCell::IsInvisible() const
{
    return (GetStyleEx() & EGCSEX_INVISIBLE) != 0;
}

bool CExtGridCell::IsUndefined() const
{
    return (GetStyleEx() & EGCSEX_UNDEFINED) != 0;
}

void CExtGridCell::ResetValue()
{
    ModifyStyleEx(EGCSEX_UNDEFINED);
}

void CExtGridCell::Reset()
{
    ResetValue();
    CExtGridCell::InitDefaults();
}

void CExtGridCell::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    m_dwStyle = other.GetStyle();
    m_dwStyleEx = other.GetStyleEx();
    m_nIconIndex = other.GetIconIndex();
    m_nFontIndex = other.GetFontIndex();
    m_lParam = other.GetUserData();
}

int CExtGridCell::Compare(int nReserved, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask,
                          LPARAM lReserved) const
{
    (void)nReserved;
    (void)lReserved;
    return CompareEx(other, dwStyleMask, dwStyleExMask);
}

int CExtGridCell::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    int nResult = 0;
    LPCTSTR pszThis = GetTextBuffer();
    LPCTSTR pszOther = other.GetTextBuffer();
    if (pszThis != nullptr && pszOther != nullptr)
    {
        nResult = std::strcmp(pszThis, pszOther);
    }
    else
    {
        CString strThis, strOther;
        GetText(strThis);
        other.GetText(strOther);
        nResult = std::strcmp(strThis, strOther);
    }
    if (nResult != 0)
        return nResult < 0 ? -1 : 1;
    return CompareStyles(other, dwStyleMask, dwStyleExMask);
}

int CExtGridCell::CompareStyles(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    if (dwStyleMask == 0)
        return 0;
    const DWORD dwThis = GetStyle() & dwStyleMask, dwOther = other.GetStyle() & dwStyleMask;
    if (dwThis != dwOther)
        return dwThis < dwOther ? -1 : 1;
    const DWORD dwThisEx = GetStyleEx() & dwStyleExMask, dwOtherEx = other.GetStyleEx() & dwStyleExMask;
    if (dwThisEx != dwOtherEx)
        return dwThisEx < dwOtherEx ? -1 : 1;
    return 0;
}

void CExtGridCell::GetText(CString& strText) const
{
    strText.Empty();
}

void CExtGridCell::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    (void)pszText;
    (void)bAllowChangeDataType;
}

void CExtGridCell::GetVariant(VARIANT& varValue) const
{
    ::VariantClear(&varValue);
    CString strText;
    GetText(strText);
    if (strText.IsEmpty())
        return;
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), nullptr, 0);
    if (nChars <= 0)
        return;
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(nChars));
    if (bstr == nullptr)
        return;
    ::MultiByteToWideChar(CP_THREAD_ACP, 0, strText, strText.GetLength(), bstr, nChars);
    varValue.vt = VT_BSTR;
    varValue.bstrVal = bstr;
}

LPCTSTR CExtGridCell::GetTextBuffer() const
{
    return nullptr;
}

CExtGridCell* CExtGridCell::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

CExtGridCell* CExtGridCell::CloneOnHeap(const CExtGridCell& source)
{
    CExtGridCell* pCopy = nullptr;
    try
    {
        CObject* pObject = source.GetRuntimeClass()->CreateObject();
        pCopy = static_cast<CExtGridCell*>(pObject);
        if (pCopy == nullptr)
            return nullptr;
        pCopy->Assign(source);
        return pCopy;
    }
    catch (CException* pException)
    {
        pException->Delete();
    }
    catch (...)
    {}
    delete pCopy;
    return nullptr;
}

HFONT CExtGridCell::OnQueryFont(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed,
                                DWORD dwStateFlags) const
{
    (void)pGrid;
    (void)nVisibleColNo;
    (void)nVisibleRowNo;
    (void)nColNo;
    (void)nRowNo;
    (void)nColType;
    (void)nRowType;
    (void)dwAreaFlags;
    (void)dwStateFlags;
    bFontMustBeDestroyed = false;
    return GetFont();
}

bool CExtGridCell::IsExtStyleBit8() const
{
    return (GetStyleEx() & EGCSEX_SLIDER_VERTICAL) != 0;
}

bool CExtGridCell::QueryButtonInfo(INT nButtonType, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                   INT nRowType, bool* pbEnabled, bool* pbPressed, bool* pbStayPressed,
                                   UINT* pnRepeatDelay) const
{
    (void)pGrid;
    (void)nColNo;
    (void)nRowNo;
    (void)nColType;
    (void)nRowType;
    if (pbEnabled != nullptr)
        *pbEnabled = false;
    if (pbPressed != nullptr)
        *pbPressed = false;
    if (pbStayPressed != nullptr)
        *pbStayPressed = false;
    if (pnRepeatDelay != nullptr)
        *pnRepeatDelay = 0;
    struct CButtonBits
    {
        DWORD dwPresent, dwPressed, dwDisabledEx;
        bool bStayPressed;
        UINT nRepeatDelay;
    };
    static const CButtonBits g_buttonBits[] = {
        {EGCS_BUTTON_ELLIPSIS, EGCS_PRESSED_ELLIPSIS, EGCSEX_DISABLED_ELLIPSIS, true, 0},
        {EGCS_BUTTON_DROPDOWN, EGCS_PRESSED_DROPDOWN, EGCSEX_DISABLED_DROPDOWN, false, 0},
        {EGCS_BUTTON_UPDOWN, EGCS_PRESSED_UP, EGCSEX_DISABLED_UP, true, 300},
        {EGCS_BUTTON_UPDOWN, EGCS_PRESSED_DOWN, EGCSEX_DISABLED_DOWN, true, 300},
    };
    if (nButtonType < 0 || nButtonType > 3)
        return false;
    const CButtonBits& bits = g_buttonBits[nButtonType];
    const DWORD dwStyle = GetStyle();
    if ((dwStyle & bits.dwPresent) == 0)
        return false;
    // The spin buttons' stepping test (CanIncrementValue, CanDecrementValue)
    // and the grid's hook join here with the grid window.
    if (pbEnabled != nullptr)
        *pbEnabled = (dwStyle & EGCS_READ_ONLY) == 0 && (GetStyleEx() & bits.dwDisabledEx) == 0;
    if (pbPressed != nullptr)
        *pbPressed = (dwStyle & bits.dwPressed) != 0;
    if (pbStayPressed != nullptr)
        *pbStayPressed = bits.bStayPressed;
    if (pnRepeatDelay != nullptr)
        *pnRepeatDelay = bits.nRepeatDelay;
    return true;
}

bool CExtGridCell::OnSetCursor(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo)
{
    (void)pGrid;
    (void)htInfo;
    return false;
}

bool CExtGridCell::AccessExtentPercent(double& dExtentPercent, bool bGet)
{
    if (bGet)
        dExtentPercent = 0.0;
    return false;
}

bool CExtGridCell::IsEditorAutoSize() const
{
    return (GetStyleEx() & EGCSEX_EDITOR_AUTO_SIZE) != 0;
}

bool CExtGridCell::AccessExtent(INT& nExtent, bool bGet, INT nType)
{
    (void)nExtent;
    (void)bGet;
    (void)nType;
    return false;
}

bool CExtGridCell::AccessExtraSpace(INT& nExtraSpace, bool bGet, bool bAfter)
{
    (void)nExtraSpace;
    (void)bGet;
    (void)bAfter;
    return false;
}

INT CExtGridCell::GetIconIndex() const
{
    return m_nIconIndex;
}

INT CExtGridCell::SetIconIndex(INT nIconIndex)
{
    const INT nOld = GetIconIndex();
    m_nIconIndex = nIconIndex;
    return nOld;
}

INT CExtGridCell::GetFontIndex() const
{
    return m_nFontIndex;
}

INT CExtGridCell::SetFontIndex(INT nFontIndex)
{
    const INT nOld = GetFontIndex();
    m_nFontIndex = nFontIndex;
    return nOld;
}

CExtCmdIcon* CExtGridCell::GetIcon() const
{
    CExtGridDataProvider* pProvider = GetDataProvider();
    if (pProvider == nullptr)
        return nullptr;
    const INT nIndex = GetIconIndex();
    if (nIndex < 0 || nIndex >= pProvider->GetIconCount())
        return nullptr;
    return pProvider->GetIconAt(nIndex);
}

CSize CExtGridCell::GetIconSize() const
{
    const CExtCmdIcon* pIcon = GetIcon();
    if (pIcon == nullptr || pIcon->IsEmpty())
        return CSize(0, 0);
    return pIcon->GetSize();
}

HFONT CExtGridCell::GetFont() const
{
    CExtGridDataProvider* pProvider = GetDataProvider();
    if (pProvider == nullptr)
        return nullptr;
    const INT nIndex = GetFontIndex();
    if (nIndex < 0 || nIndex >= pProvider->GetFontCount())
        return nullptr;
    return pProvider->GetFontAt(nIndex);
}

void CExtGridCell::GetTextForEditing(CString& strText) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined())
        strText.Empty();
    else
        GetText(strText);
}

TCHAR CExtGridCell::GetPasswordChar() const
{
    return '*';
}

bool CExtGridCell::IsTextAcceptable(CString& strText) const
{
    if (strText.IsEmpty())
        return false;
    if ((GetStyleEx() & EGCSEX_ACCEPT_ANY_TEXT) != 0)
        return true;
    return ParseText(strText) == 0;
}

HRESULT CExtGridCell::ParseText(LPCTSTR pszText) const
{
    return pszText == nullptr ? E_INVALIDARG : 0;
}

bool CExtGridCell::IsExtStyleBit12() const
{
    return (GetStyleEx() & EGCSEX_BIT12) != 0;
}

void CExtGridCell::SetExtStyleBit12(bool bSet)
{
    if (bSet)
        ModifyStyleEx(EGCSEX_BIT12);
    else
        ModifyStyleEx(0, EGCSEX_BIT12);
}

COLORREF CExtGridCell::SetTextColorAt(INT nIndex, COLORREF clr)
{
    (void)nIndex;
    (void)clr;
    return COLORREF(-1);
}

COLORREF CExtGridCell::GetTextColorAt(INT nIndex) const
{
    (void)nIndex;
    return COLORREF(-1);
}

COLORREF CExtGridCell::SetBackColorAt(INT nIndex, COLORREF clr)
{
    (void)nIndex;
    (void)clr;
    return COLORREF(-1);
}

COLORREF CExtGridCell::GetBackColorAt(INT nIndex) const
{
    (void)nIndex;
    return COLORREF(-1);
}

void CExtGridCell::ResetColors(bool bText, bool bBack)
{
    for (INT nIndex = 0; nIndex < 10; ++nIndex)
    {
        if (bText)
            SetTextColorAt(nIndex, COLORREF(-1));
        if (bBack)
            SetBackColorAt(nIndex, COLORREF(-1));
    }
}

void CExtGridCell::AssignColors(const CExtGridCell& other, bool bText, bool bBack)
{
    for (INT nIndex = 0; nIndex < 10; ++nIndex)
    {
        if (bBack)
            SetBackColorAt(nIndex, other.GetBackColorAt(nIndex));
        if (bText)
            SetTextColorAt(nIndex, other.GetTextColorAt(nIndex));
    }
}

int CExtGridCell::CompareColors(const CExtGridCell& other, bool bText, bool bBack) const
{
    for (INT nIndex = 0; nIndex < 10; ++nIndex)
    {
        if (bBack)
        {
            const LONG nThis = static_cast<LONG>(GetBackColorAt(nIndex));
            const LONG nOther = static_cast<LONG>(other.GetBackColorAt(nIndex));
            if (nThis != nOther)
                return nThis < nOther ? -1 : 1;
        }
        if (bText)
        {
            const LONG nThis = static_cast<LONG>(GetTextColorAt(nIndex));
            const LONG nOther = static_cast<LONG>(other.GetTextColorAt(nIndex));
            if (nThis != nOther)
                return nThis < nOther ? -1 : 1;
        }
    }
    return 0;
}

LPCTSTR CExtGridCell::GetCustomTipText() const
{
    return nullptr;
}

void CExtGridCell::SetCustomTipText(LPCTSTR pszText)
{
    (void)pszText;
}

CSize CExtGridCell::SetJoin(INT nColumns, INT nRows)
{
    (void)nColumns;
    (void)nRows;
    return GetJoin();
}

CSize CExtGridCell::GetJoin() const
{
    return CSize(1, 1);
}

void CExtGridCell::ResetJoin()
{
    SetJoin(1, 1);
}

void CExtGridCell::AssignJoin(const CExtGridCell& other)
{
    const CSize sizeJoin = other.GetJoin();
    SetJoin(sizeJoin.cx, sizeJoin.cy);
}

int CExtGridCell::CompareJoin(const CExtGridCell& other) const
{
    const CSize sizeThis = GetJoin(), sizeOther = other.GetJoin();
    if (sizeThis.cx != sizeOther.cx)
        return sizeThis.cx < sizeOther.cx ? -1 : 1;
    if (sizeThis.cy != sizeOther.cy)
        return sizeThis.cy < sizeOther.cy ? -1 : 1;
    return 0;
}

void CExtGridCell::QueryJoin(CSize& sizeJoin, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                             INT nRowType) const
{
    (void)pGrid;
    (void)nColNo;
    (void)nRowNo;
    (void)nColType;
    (void)nRowType;
    sizeJoin = GetJoin();
}

// The root keeps no font attribute: set and reset do nothing, get answers
// false.
#define EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Name, SetType, GetType) \
    void CExtGridCell::SetFont##Name(SetType value)               \
    {                                                             \
        (void)value;                                              \
    }                                                             \
    bool CExtGridCell::GetFont##Name(GetType value) const         \
    {                                                             \
        (void)value;                                              \
        return false;                                             \
    }                                                             \
    void CExtGridCell::ResetFont##Name() {}
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Height, LONG, LONG&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Width, LONG, LONG&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Weight, LONG, LONG&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Italic, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Underline, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(StrikeOut, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(CharSet, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(Quality, BYTE, BYTE&)
EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE(FaceName, LPCTSTR, CString&)
#undef EXT_GRID_CELL_ROOT_FONT_ATTRIBUTE

void CExtGridCell::MeasureCheckGlyph(CSize& size, CDC* pDC, CExtGridWnd* pGrid) const
{
    (void)pGrid;
    size = CSize(0, 0);
    HDC hDesktopDC = nullptr;
    CDC dcDesktop;
    if (pDC == nullptr)
    {
        hDesktopDC = ::GetWindowDC(nullptr);
        if (hDesktopDC == nullptr)
            return;
        dcDesktop.Attach(hDesktopDC);
        pDC = &dcDesktop;
    }
    // The grid's own paint manager takes this place with the grid window.
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CExtPaintManager::CheckRadioPaintData data;
    data.m_pOwner = const_cast<CExtGridCell*>(this);
    for (int nBoxState : {0, 1})
    {
        data.m_nBoxState = nBoxState;
        SIZE sizeBox = {0, 0};
        pPM->GetCheckButtonBoxSize(sizeBox, *pDC, data);
        size.cx = std::max(size.cx, sizeBox.cx);
        size.cy = std::max(size.cy, sizeBox.cy);
    }
    if (hDesktopDC != nullptr)
    {
        dcDesktop.Detach();
        ::ReleaseDC(nullptr, hDesktopDC);
    }
}

bool CExtGridCell::OnBeforeAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                                        LONG nRowNo)
{
    (void)pGrid;
    (void)pArchive;
    (void)nColNo;
    (void)nRowNo;
    switch (dwCommand)
    {
    case GRID_COMMAND_COPY:
    case GRID_COMMAND_TEXT_ONLY:
        return true;
    case GRID_COMMAND_CUT:
    case GRID_COMMAND_PASTE:
    case GRID_COMMAND_CLEAR:
    case GRID_COMMAND_DROP:
        ResetValue();
        return true;
    default:
        return false;
    }
}

bool CExtGridCell::OnAfterAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                                       LONG nRowNo)
{
    (void)dwCommand;
    (void)pGrid;
    (void)pArchive;
    (void)nColNo;
    (void)nRowNo;
    return false;
}

CExtGridCell& CExtGridCell::operator=(const CExtGridCell& other)
{
    Assign(other);
    return *this;
}

bool CExtGridCell::IsButtonEnabled(INT nButtonType, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                   INT nRowType) const
{
    bool bEnabled = false;
    return QueryButtonInfo(nButtonType, pGrid, nColNo, nRowNo, nColType, nRowType, &bEnabled) && bEnabled;
}

bool CExtGridCell::GetExtent(INT& nExtent, INT nType) const
{
    return const_cast<CExtGridCell*>(this)->AccessExtent(nExtent, true, nType);
}

bool CExtGridCell::SetExtent(INT nExtent, INT nType)
{
    return AccessExtent(nExtent, false, nType);
}

bool CExtGridCell::GetExtentPercent(double& dExtentPercent) const
{
    return const_cast<CExtGridCell*>(this)->AccessExtentPercent(dExtentPercent, true);
}

bool CExtGridCell::SetExtentPercent(double dExtentPercent)
{
    return AccessExtentPercent(dExtentPercent, false);
}

bool CExtGridCell::GetExtraSpace(INT& nExtraSpace, bool bAfter) const
{
    return const_cast<CExtGridCell*>(this)->AccessExtraSpace(nExtraSpace, true, bAfter);
}

bool CExtGridCell::SetExtraSpace(INT nExtraSpace, bool bAfter)
{
    return AccessExtraSpace(nExtraSpace, false, bAfter);
}

DWORD GridHitFlagsFromAreaTypes(INT nColType, INT nRowType)
{
    DWORD dwFlags = 0;
    if (nColType < 0)
        dwFlags = 0x104;
    else if (nColType > 0)
        dwFlags = 0x108;
    if (nRowType < 0)
        dwFlags |= 0x101;
    else if (nRowType > 0)
        dwFlags |= 0x102;
    return dwFlags == 0 ? 0x200 : dwFlags;
}

// ---- cell memory --------------------------------------------------------------------

void* CExtGridCell::AllocCellBlock(size_t nSize, IMalloc* pMalloc, bool bThrow)
{
    void* pBlock = pMalloc != nullptr && nSize != 0 ? pMalloc->Alloc(nSize) : nullptr;
    if (pBlock == nullptr && bThrow)
        AfxThrowMemoryException();
    return pBlock;
}

void CExtGridCell::operator delete(void* pBlock, IMalloc* pMalloc, bool bThrow)
{
    if (pMalloc != nullptr && pBlock != nullptr && pMalloc->DidAlloc(pBlock) != 0)
    {
        pMalloc->Free(pBlock);
        return;
    }
    if (bThrow)
        AfxThrowMemoryException();
}

void DestroyGridCell(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow)
{
    if (pCell == nullptr)
        return;
    pCell->~CExtGridCell();
    CExtGridCell::operator delete(pCell, pMalloc, bThrow);
}

CExtGridCell* CreateGridCellFromClass(CRuntimeClass* pRuntimeClass, IMalloc* pMalloc, bool bThrow)
{
    if (pRuntimeClass == nullptr || !pRuntimeClass->IsDerivedFrom(RUNTIME_CLASS(CExtGridCell)))
        return nullptr;
    CExtGridCell* pTemporary = nullptr;
    CExtGridCell* pCell = nullptr;
    try
    {
        pTemporary = static_cast<CExtGridCell*>(pRuntimeClass->CreateObject());
        if (pTemporary != nullptr)
            pCell = pTemporary->Clone(pMalloc);
    }
    catch (CException* pException)
    {
        delete pTemporary;
        if (bThrow)
            throw;
        pException->Delete();
        return nullptr;
    }
    try
    {
        delete pTemporary;
    }
    catch (...)
    {}
    if (pCell == nullptr && bThrow)
        AfxThrowMemoryException();
    return pCell;
}
