#include "toolkit/grid/cells/grid_cell.h"

#include <cstring>

IMPLEMENT_SERIAL(CExtGridCell, CObject, VERSIONABLE_SCHEMA | 1)

CExtGridCell::CExtGridCell(CExtGridDataProvider* pDataProvider)
{
    InitDefaults();
    m_pDataProvider = pDataProvider;
}

CExtGridCell::~CExtGridCell() {}

void CExtGridCell::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
}

void CExtGridCell::InitDefaults()
{
    m_pDataProvider = nullptr;
    m_dwStyle = g_dwStyleDefault;
    m_dwStyleEx = g_dwStyleExUndefined;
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

bool CExtGridCell::IsUndefined() const
{
    return (GetStyleEx() & g_dwStyleExUndefined) != 0;
}

void CExtGridCell::ResetValue()
{
    ModifyStyleEx(g_dwStyleExUndefined);
}

void CExtGridCell::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    m_dwStyle = other.GetStyle();
    m_dwStyleEx = other.GetStyleEx();
    m_nIconIndex = other.m_nIconIndex;
    m_nFontIndex = other.m_nFontIndex;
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

bool CExtGridCell::AccessExtentPercent(double& dExtentPercent, bool bGet)
{
    if (bGet)
        dExtentPercent = 0.0;
    return false;
}

bool CExtGridCell::AccessExtent(INT& nExtent, bool bGet, INT nType)
{
    (void)nExtent;
    (void)bGet;
    (void)nType;
    return false;
}

void CExtGridCell::SetJoin(INT nColumns, INT nRows)
{
    (void)nColumns;
    (void)nRows;
}

CSize CExtGridCell::GetJoin() const
{
    return CSize(1, 1);
}

CExtGridCell& CExtGridCell::operator=(const CExtGridCell& other)
{
    Assign(other);
    return *this;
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
