/*
 * A test cell that owns a text, a join span, three extents and a share, and counts its live
 * objects. The text comes from the provider's block memory when the cell has a provider and from
 * the heap otherwise. SetText notes the source in m_pTextProvider and FreeText gives the block
 * back there, so that provider has to outlive the text. Assign and the loading half of Serialize
 * both bring their text in through SetText, which keeps this bookkeeping in one place.
 */
#include "tests/toolkit/grid/test_cell.h"

#include <cstring>

IMPLEMENT_SERIAL(CTestGridCell, CExtGridCell, VERSIONABLE_SCHEMA | 1)

int CTestGridCell::s_nLive = 0;
bool CTestGridCell::s_bThrowInConstructor = false;

CTestGridCell::CTestGridCell(CExtGridDataProvider* pDataProvider)
    : CExtGridCell(pDataProvider), m_pszText(nullptr), m_pTextProvider(nullptr),
      m_sizeJoin(1, 1), m_nExtents{0, 20, 32767}, m_dExtentPercent(0.5)
{
    // Thrown before the count goes up: an object whose constructor throws gets no destructor call,
    // so s_nLive stays balanced.
    if (s_bThrowInConstructor)
        AfxThrowMemoryException();
    ++s_nLive;
}

CTestGridCell::~CTestGridCell()
{
    FreeText();
    --s_nLive;
}

void CTestGridCell::FreeText()
{
    if (m_pszText == nullptr)
        return;
    if (m_pTextProvider == nullptr)
        delete[] m_pszText;
    else
        m_pTextProvider->FreeBlock(m_pszText);
    m_pszText = nullptr;
    m_pTextProvider = nullptr;
}

void CTestGridCell::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    (void)bAllowChangeDataType;
    // The old text goes first, so pszText must not point into this cell's own buffer.
    FreeText();
    if (pszText == nullptr)
        return;
    if (GetDataProvider() != nullptr)
    {
        m_pszText = GetDataProvider()->DuplicateString(pszText);
        if (m_pszText == nullptr)
            AfxThrowMemoryException();
        m_pTextProvider = GetDataProvider();
    }
    else
    {
        m_pszText = new char[std::strlen(pszText) + 1];
        std::strcpy(m_pszText, pszText);
    }
    ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

void CTestGridCell::GetText(CString& strText) const
{
    strText = m_pszText != nullptr ? m_pszText : "";
}

LPCTSTR CTestGridCell::GetTextBuffer() const
{
    return m_pszText != nullptr ? m_pszText : "";
}

void CTestGridCell::ResetValue()
{
    FreeText();
    CExtGridCell::ResetValue();
}

void CTestGridCell::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCell::Assign(other);
    CString strText;
    other.GetText(strText);
    // The text goes into this cell's own memory: its provider's, or the heap.
    const bool bUndefined = other.IsUndefined();
    // SetText clears the undefined mark, hence the state is read before and put back after.
    SetText(strText);
    if (bUndefined)
        ModifyStyleEx(EGCSEX_UNDEFINED);
    const CSize sizeJoin = other.GetJoin();
    SetJoin(sizeJoin.cx, sizeJoin.cy);
    CExtGridCell& source = const_cast<CExtGridCell&>(other);
    // Types -1, 0 and 1 map to slots 0, 1 and 2. The values are stored directly, without the
    // limiting AccessExtent does, so no extent is altered by limits not yet copied.
    for (INT nType = -1; nType <= 1; ++nType)
    {
        INT nExtent = 0;
        if (source.AccessExtent(nExtent, true, nType))
            m_nExtents[nType + 1] = nExtent;
    }
    double dPercent = 0.0;
    if (source.AccessExtentPercent(dPercent, true))
        m_dExtentPercent = dPercent;
}

CExtGridCell* CTestGridCell::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

bool CTestGridCell::AccessExtent(INT& nExtent, bool bGet, INT nType)
{
    const int nIndex = nType < 0 ? 0 : (nType > 0 ? 2 : 1);
    if (bGet)
    {
        nExtent = m_nExtents[nIndex];
        return true;
    }
    m_nExtents[nIndex] = nExtent;
    // A limit that crosses the other takes it along: with 0, 20, 30 a minimum of 50 gives 50, 20,
    // 50, and the current extent is then raised to 50.
    if (m_nExtents[0] > m_nExtents[2])
        m_nExtents[nIndex == 0 ? 2 : 0] = nExtent;
    if (m_nExtents[1] < m_nExtents[0])
        m_nExtents[1] = m_nExtents[0];
    if (m_nExtents[1] > m_nExtents[2])
        m_nExtents[1] = m_nExtents[2];
    return true;
}

bool CTestGridCell::AccessExtentPercent(double& dExtentPercent, bool bGet)
{
    if (bGet)
        dExtentPercent = m_dExtentPercent;
    else
        m_dExtentPercent = dExtentPercent < 0.0 ? 0.0 : (dExtentPercent > 1.0 ? 1.0 : dExtentPercent);
    return true;
}

CSize CTestGridCell::SetJoin(INT nColumns, INT nRows)
{
    const CSize sizeOld = m_sizeJoin;
    m_sizeJoin = CSize(nColumns, nRows);
    return sizeOld;
}

CSize CTestGridCell::GetJoin() const
{
    return m_sizeJoin;
}

// The text (archive string form), the join span, the three extents and the
// share.
void CTestGridCell::Serialize(CArchive& ar)
{
    CExtGridCell::Serialize(ar);
    if (ar.IsStoring())
    {
        CString strText;
        GetText(strText);
        ar << strText << LONG(m_sizeJoin.cx) << LONG(m_sizeJoin.cy);
        for (INT nExtent : m_nExtents)
            ar << LONG(nExtent);
        ar << m_dExtentPercent;
        return;
    }
    CString strText;
    LONG nColumns = 1, nRows = 1;
    LONG nExtents[3] = {};
    double dPercent = 0.0;
    // Everything is read into locals first, in the order it was stored, so an archive that ends
    // early raises before the fields of this class change.
    ar >> strText >> nColumns >> nRows >> nExtents[0] >> nExtents[1] >> nExtents[2] >> dPercent;
    SetText(strText);
    m_sizeJoin = CSize(nColumns, nRows);
    for (int i = 0; i < 3; ++i)
        m_nExtents[i] = nExtents[i];
    m_dExtentPercent = dPercent;
}
