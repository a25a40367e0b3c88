// The cell layers: class templates over their base, each adding one group of
// fields to the root's operations that keep nothing.
//
//   CExtGCCT  a custom tip text
//   CExtGCE   extents (current, minimum, maximum) and extra space after and before
//   CExtGCP   a proportional extent
//   CExtGCC   ten background and ten text colours
//   CExtGCF   nine optional font attributes, and the font built from them
//   CExtGCJ   a join span
//
// Value cells stand on CExtGridCellEx (the root, CExtGCCT, CExtGCC, CExtGCF,
// CExtGCJ); header cells on CExtGridCellStringDM, CExtGCE, CExtGCP, CExtGCC,
// CExtGCF, CExtGCJ; the tree node on CExtGCE<CExtGridCell>. Every Assign
// reads the other cell through its getters, so any cell takes any other;
// what the other lacks stays as this cell has it. Assigning a cell to itself
// changes nothing.
//
// A layer has no runtime class of its own: its Clone makes its own class,
// in the allocator like every cell, or on the heap with the source's
// provider link.
#pragma once

#include "toolkit/grid/cells/grid_cell.h"

// Builds the font of a cell from its font attributes over the base font (the
// font the lower layers answer, else the grid's): null when no attribute is
// set. Deletes the base font when bBaseMustBeDestroyed.
HFONT CreateGridCellFontFromAttributes(const CExtGridCell& cell, HFONT hBaseFont, bool bBaseMustBeDestroyed);

// The font layer's comparison of two cells' font attributes: -1, 0 or 1.
int CompareFontAttributes(const CExtGridCell& cell, const CExtGridCell& other);

// Clone of a layer without an allocator: a heap object of the layer's class
// with the source's provider link, then Assign; with bCatch every exception
// is swallowed and null answered.
template <class T>
CExtGridCell* CloneGridCellLayerOnHeap(const T& source, bool bCatch)
{
    T* pCopy = nullptr;
    if (!bCatch)
    {
        pCopy = new T(source.GetDataProvider());
        pCopy->Assign(source);
        return pCopy;
    }
    try
    {
        pCopy = new T(source.GetDataProvider());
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

// The Clone of a layer class T: in the allocator, or on the heap.
#define EXT_GRID_CELL_LAYER_CLONE(T, bCatch)                       \
    CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const override \
    {                                                              \
        if (pMalloc != nullptr)                                    \
            return CExtGridCell::CloneAs(*this, pMalloc);          \
        return CloneGridCellLayerOnHeap(*this, bCatch);            \
    }

template <class BASE>
class CExtGCCT : public BASE
{
public:
    explicit CExtGCCT(CExtGridDataProvider* pDataProvider = nullptr) : BASE(pDataProvider) {}
    EXT_GRID_CELL_LAYER_CLONE(CExtGCCT, false)

    void Assign(const CExtGridCell& other) override
    {
        if (&other == this)
            return;
        BASE::Assign(other);
        SetCustomTipText(other.GetCustomTipText());
    }
    // The base's record, then the tip text.
    void Serialize(CArchive& ar) override
    {
        BASE::Serialize(ar);
        if (ar.IsStoring())
            ar << m_strCustomTipText;
        else
            ar >> m_strCustomTipText;
    }
    LPCTSTR GetCustomTipText() const override { return m_strCustomTipText; }
    void SetCustomTipText(LPCTSTR pszText) override { m_strCustomTipText = pszText != nullptr ? pszText : ""; }

private:
    CString m_strCustomTipText;
};

template <class BASE>
class CExtGCE : public BASE
{
public:
    explicit CExtGCE(CExtGridDataProvider* pDataProvider = nullptr)
        : BASE(pDataProvider), m_nExtentCurrent(::GetSystemMetrics(SM_CYHSCROLL) + 1), m_nExtentMin(0),
          m_nExtentMax(32767), m_nExtraSpaceAfter(0), m_nExtraSpaceBefore(0)
    {}
    EXT_GRID_CELL_LAYER_CLONE(CExtGCE, true)

    // The three extents when the other answers all three, then each extra
    // space it answers.
    void Assign(const CExtGridCell& other) override
    {
        if (&other == this)
            return;
        BASE::Assign(other);
        INT nMin = 0, nCurrent = 0, nMax = 0;
        if (other.GetExtent(nMin, -1) && other.GetExtent(nCurrent, 0) && other.GetExtent(nMax, 1))
        {
            m_nExtentMin = nMin;
            m_nExtentCurrent = nCurrent;
            m_nExtentMax = nMax;
        }
        INT nSpace = 0;
        if (other.GetExtraSpace(nSpace, true))
            m_nExtraSpaceAfter = nSpace;
        if (other.GetExtraSpace(nSpace, false))
            m_nExtraSpaceBefore = nSpace;
    }
    // The base's record, then the current, minimum and maximum extent and
    // the extra space after and before.
    void Serialize(CArchive& ar) override
    {
        BASE::Serialize(ar);
        if (ar.IsStoring())
        {
            ar << LONG(m_nExtentCurrent) << LONG(m_nExtentMin) << LONG(m_nExtentMax) << LONG(m_nExtraSpaceAfter)
               << LONG(m_nExtraSpaceBefore);
            return;
        }
        LONG nCurrent = 0, nMin = 0, nMax = 0, nAfter = 0, nBefore = 0;
        ar >> nCurrent >> nMin >> nMax >> nAfter >> nBefore;
        m_nExtentCurrent = nCurrent;
        m_nExtentMin = nMin;
        m_nExtentMax = nMax;
        m_nExtraSpaceAfter = nAfter;
        m_nExtraSpaceBefore = nBefore;
    }
    bool AccessExtent(INT& nExtent, bool bGet = true, INT nType = 0) override
    {
        INT& nField = nType < 0 ? m_nExtentMin : (nType == 0 ? m_nExtentCurrent : m_nExtentMax);
        if (bGet)
            nExtent = nField;
        else
            nField = nExtent;
        return true;
    }
    bool AccessExtraSpace(INT& nExtraSpace, bool bGet = true, bool bAfter = true) override
    {
        INT& nField = bAfter ? m_nExtraSpaceAfter : m_nExtraSpaceBefore;
        if (bGet)
            nExtraSpace = nField;
        else
            nField = nExtraSpace;
        return true;
    }

private:
    INT m_nExtentCurrent;
    INT m_nExtentMin;
    INT m_nExtentMax;
    INT m_nExtraSpaceAfter;
    INT m_nExtraSpaceBefore;
};

template <class BASE>
class CExtGCP : public BASE
{
public:
    explicit CExtGCP(CExtGridDataProvider* pDataProvider = nullptr) : BASE(pDataProvider), m_dExtentPercent(0.5) {}
    EXT_GRID_CELL_LAYER_CLONE(CExtGCP, true)

    void Assign(const CExtGridCell& other) override
    {
        if (&other == this)
            return;
        BASE::Assign(other);
        double dExtentPercent = 0.0;
        if (other.GetExtentPercent(dExtentPercent))
            m_dExtentPercent = dExtentPercent;
    }
    void Serialize(CArchive& ar) override
    {
        BASE::Serialize(ar);
        if (ar.IsStoring())
            ar << m_dExtentPercent;
        else
            ar >> m_dExtentPercent;
    }
    bool AccessExtentPercent(double& dExtentPercent, bool bGet = true) override
    {
        if (bGet)
            dExtentPercent = m_dExtentPercent;
        else
            m_dExtentPercent = dExtentPercent;
        return true;
    }

private:
    double m_dExtentPercent;
};

template <class BASE>
class CExtGCC : public BASE
{
public:
    explicit CExtGCC(CExtGridDataProvider* pDataProvider = nullptr) : BASE(pDataProvider)
    {
        CExtGCC::ResetColors(true, true);
    }
    EXT_GRID_CELL_LAYER_CLONE(CExtGCC, true)

    void Assign(const CExtGridCell& other) override
    {
        if (&other == this)
            return;
        BASE::Assign(other);
        this->AssignColors(other, true, true);
    }
    void Serialize(CArchive& ar) override
    {
        BASE::Serialize(ar);
        this->SerializeColors(ar, true, true);
    }
    // The lower layers' answer, then on a tie the colours.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override
    {
        const int nResult = BASE::CompareEx(other, dwStyleMask, dwStyleExMask);
        if (nResult != 0)
            return nResult;
        return this->CompareColors(other, true, true);
    }
    // Index 0 to 9; any other changes nothing and answers -1.
    COLORREF SetTextColorAt(INT nIndex, COLORREF clr) override { return Store(m_clrText, nIndex, clr); }
    COLORREF GetTextColorAt(INT nIndex) const override { return Read(m_clrText, nIndex); }
    COLORREF SetBackColorAt(INT nIndex, COLORREF clr) override { return Store(m_clrBack, nIndex, clr); }
    COLORREF GetBackColorAt(INT nIndex) const override { return Read(m_clrBack, nIndex); }

private:
    static COLORREF Store(COLORREF* pColors, INT nIndex, COLORREF clr)
    {
        if (nIndex < 0 || nIndex > 9)
            return COLORREF(-1);
        const COLORREF clrOld = pColors[nIndex];
        pColors[nIndex] = clr;
        return clrOld;
    }
    static COLORREF Read(const COLORREF* pColors, INT nIndex)
    {
        return nIndex < 0 || nIndex > 9 ? COLORREF(-1) : pColors[nIndex];
    }

    COLORREF m_clrBack[10];
    COLORREF m_clrText[10];
};

template <class BASE>
class CExtGCF : public BASE
{
public:
    explicit CExtGCF(CExtGridDataProvider* pDataProvider = nullptr) : BASE(pDataProvider) { ResetAll(); }
    EXT_GRID_CELL_LAYER_CLONE(CExtGCF, true)

    // All nine attributes reset, then each one the other answers.
    void Assign(const CExtGridCell& other) override
    {
        if (&other == this)
            return;
        BASE::Assign(other);
        ResetAll();
        LONG nValue = 0;
        if (other.GetFontHeight(nValue))
            SetFontHeight(nValue);
        if (other.GetFontWidth(nValue))
            SetFontWidth(nValue);
        if (other.GetFontWeight(nValue))
            SetFontWeight(nValue);
        BYTE nByte = 0;
        if (other.GetFontItalic(nByte))
            SetFontItalic(nByte);
        if (other.GetFontUnderline(nByte))
            SetFontUnderline(nByte);
        if (other.GetFontStrikeOut(nByte))
            SetFontStrikeOut(nByte);
        if (other.GetFontCharSet(nByte))
            SetFontCharSet(nByte);
        if (other.GetFontQuality(nByte))
            SetFontQuality(nByte);
        CString strFace;
        if (other.GetFontFaceName(strFace))
            SetFontFaceName(strFace);
    }
    // The base's record, then the nine attributes, each with its not-set
    // mark: height, width and weight as a not-set byte and the value; the
    // four switches and the character set and quality as a word (0xFFFF not
    // set); the face name as a not-set byte and the name.
    void Serialize(CArchive& ar) override
    {
        BASE::Serialize(ar);
        if (ar.IsStoring())
        {
            StoreLong(ar, m_nHeight, m_nHeightNotSet);
            StoreLong(ar, m_nWidth, m_nWidthNotSet);
            StoreLong(ar, m_nWeight, m_nWeightNotSet);
            for (SHORT nShort : {m_nItalic, m_nUnderline, m_nStrikeOut, m_nCharSet, m_nQuality})
                ar << WORD(nShort < 0 ? 0xFFFF : nShort);
            ar << BYTE(m_nFaceNameNotSet != 0 ? 1 : 0);
            if (m_nFaceNameNotSet == 0)
                ar << m_strFaceName;
            return;
        }
        ResetAll();
        LoadLong(ar, m_nHeight, m_nHeightNotSet);
        LoadLong(ar, m_nWidth, m_nWidthNotSet);
        LoadLong(ar, m_nWeight, m_nWeightNotSet);
        for (SHORT* pSwitch : {&m_nItalic, &m_nUnderline, &m_nStrikeOut})
        {
            WORD wValue = 0;
            ar >> wValue;
            *pSwitch = wValue == 0xFFFF ? SHORT(-1) : SHORT(wValue != 0 ? 1 : 0);
        }
        for (SHORT* pByte : {&m_nCharSet, &m_nQuality})
        {
            WORD wValue = 0;
            ar >> wValue;
            *pByte = wValue == 0xFFFF ? SHORT(-1) : SHORT(wValue & 0xFF);
        }
        BYTE nNotSet = 1;
        ar >> nNotSet;
        if (nNotSet == 0)
        {
            ar >> m_strFaceName;
            m_nFaceNameNotSet = 0;
        }
    }
    // The nine attributes in order (height, width and weight signed, the
    // switches set to true after the rest, character set and quality as
    // bytes, the face name byte-wise; an attribute not set counts as 0 or
    // empty), then the lower layers.
    int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const override
    {
        int nResult = CompareFontAttributes(*this, other);
        if (nResult != 0)
            return nResult;
        return BASE::CompareEx(other, dwStyleMask, dwStyleExMask);
    }
    // The lower layers' font with the set attributes applied, a new font the
    // caller deletes; the lower layers' answer when none is set.
    HFONT OnQueryFont(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                      INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed,
                      DWORD dwStateFlags = 0) const override
    {
        HFONT hBase = BASE::OnQueryFont(pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                        dwAreaFlags, bFontMustBeDestroyed, dwStateFlags);
        HFONT hFont = CreateGridCellFontFromAttributes(*this, hBase, bFontMustBeDestroyed);
        if (hFont == nullptr)
            return hBase;
        bFontMustBeDestroyed = true;
        return hFont;
    }

    void SetFontHeight(LONG nValue) override { SetLong(m_nHeight, m_nHeightNotSet, nValue); }
    bool GetFontHeight(LONG& nValue) const override { return GetLong(m_nHeight, m_nHeightNotSet, nValue); }
    void ResetFontHeight() override { ResetLong(m_nHeight, m_nHeightNotSet); }
    void SetFontWidth(LONG nValue) override { SetLong(m_nWidth, m_nWidthNotSet, nValue); }
    bool GetFontWidth(LONG& nValue) const override { return GetLong(m_nWidth, m_nWidthNotSet, nValue); }
    void ResetFontWidth() override { ResetLong(m_nWidth, m_nWidthNotSet); }
    void SetFontWeight(LONG nValue) override { SetLong(m_nWeight, m_nWeightNotSet, nValue); }
    bool GetFontWeight(LONG& nValue) const override { return GetLong(m_nWeight, m_nWeightNotSet, nValue); }
    void ResetFontWeight() override { ResetLong(m_nWeight, m_nWeightNotSet); }
    void SetFontItalic(BYTE nValue) override { m_nItalic = nValue != 0 ? 1 : 0; }
    bool GetFontItalic(BYTE& nValue) const override { return GetShort(m_nItalic, nValue); }
    void ResetFontItalic() override { m_nItalic = -1; }
    void SetFontUnderline(BYTE nValue) override { m_nUnderline = nValue != 0 ? 1 : 0; }
    bool GetFontUnderline(BYTE& nValue) const override { return GetShort(m_nUnderline, nValue); }
    void ResetFontUnderline() override { m_nUnderline = -1; }
    void SetFontStrikeOut(BYTE nValue) override { m_nStrikeOut = nValue != 0 ? 1 : 0; }
    bool GetFontStrikeOut(BYTE& nValue) const override { return GetShort(m_nStrikeOut, nValue); }
    void ResetFontStrikeOut() override { m_nStrikeOut = -1; }
    void SetFontCharSet(BYTE nValue) override { m_nCharSet = static_cast<SHORT>(nValue & 0xFF); }
    bool GetFontCharSet(BYTE& nValue) const override { return GetShort(m_nCharSet, nValue); }
    void ResetFontCharSet() override { m_nCharSet = -1; }
    void SetFontQuality(BYTE nValue) override { m_nQuality = static_cast<SHORT>(nValue & 0xFF); }
    bool GetFontQuality(BYTE& nValue) const override { return GetShort(m_nQuality, nValue); }
    void ResetFontQuality() override { m_nQuality = -1; }
    void SetFontFaceName(LPCTSTR pszValue) override
    {
        m_strFaceName = pszValue != nullptr ? pszValue : "";
        m_nFaceNameNotSet = 0;
    }
    bool GetFontFaceName(CString& strValue) const override
    {
        if ((m_nFaceNameNotSet & 1) != 0)
            return false;
        strValue = m_strFaceName;
        return true;
    }
    void ResetFontFaceName() override
    {
        m_strFaceName.Empty();
        m_nFaceNameNotSet = 1;
    }

private:
    static void StoreLong(CArchive& ar, LONG nField, BYTE nNotSet)
    {
        ar << BYTE(nNotSet != 0 ? 1 : 0);
        if (nNotSet == 0)
            ar << nField;
    }
    static void LoadLong(CArchive& ar, LONG& nField, BYTE& nNotSet)
    {
        BYTE nFlag = 1;
        ar >> nFlag;
        if (nFlag != 0)
            return;
        ar >> nField;
        nNotSet = 0;
    }
    static void SetLong(LONG& nField, BYTE& nNotSet, LONG nValue)
    {
        nField = nValue;
        nNotSet = 0;
    }
    static bool GetLong(LONG nField, BYTE nNotSet, LONG& nValue)
    {
        if ((nNotSet & 1) != 0)
            return false;
        nValue = nField;
        return true;
    }
    static void ResetLong(LONG& nField, BYTE& nNotSet)
    {
        nField = -1;
        nNotSet = 1;
    }
    static bool GetShort(SHORT nField, BYTE& nValue)
    {
        if (nField < 0)
            return false;
        nValue = static_cast<BYTE>(nField);
        return true;
    }
    void ResetAll()
    {
        ResetLong(m_nHeight, m_nHeightNotSet);
        ResetLong(m_nWidth, m_nWidthNotSet);
        ResetLong(m_nWeight, m_nWeightNotSet);
        m_nItalic = m_nUnderline = m_nStrikeOut = m_nQuality = m_nCharSet = -1;
        m_strFaceName.Empty();
        m_nFaceNameNotSet = 1;
    }

    LONG m_nHeight;
    BYTE m_nHeightNotSet;
    LONG m_nWidth;
    BYTE m_nWidthNotSet;
    LONG m_nWeight;
    BYTE m_nWeightNotSet;
    SHORT m_nItalic;
    SHORT m_nUnderline;
    SHORT m_nStrikeOut;
    SHORT m_nQuality;
    SHORT m_nCharSet;
    CString m_strFaceName;
    BYTE m_nFaceNameNotSet;
};

template <class BASE>
class CExtGCJ : public BASE
{
public:
    explicit CExtGCJ(CExtGridDataProvider* pDataProvider = nullptr)
        : BASE(pDataProvider), m_nJoinColumns(0), m_nJoinRows(0)
    {
        CExtGCJ::ResetJoin();
    }
    EXT_GRID_CELL_LAYER_CLONE(CExtGCJ, true)

    void Assign(const CExtGridCell& other) override
    {
        if (&other == this)
            return;
        BASE::Assign(other);
        this->AssignJoin(other);
    }
    void Serialize(CArchive& ar) override
    {
        BASE::Serialize(ar);
        this->SerializeJoin(ar);
    }
    CSize SetJoin(INT nColumns, INT nRows) override
    {
        const CSize sizeOld(m_nJoinColumns, m_nJoinRows);
        m_nJoinColumns = nColumns;
        m_nJoinRows = nRows;
        return sizeOld;
    }
    CSize GetJoin() const override { return CSize(m_nJoinColumns, m_nJoinRows); }
    void ResetJoin() override { CExtGCJ::SetJoin(1, 1); }

private:
    INT m_nJoinColumns;
    INT m_nJoinRows;
};
