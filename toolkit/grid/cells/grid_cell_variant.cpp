/*
 * Keeps a grid cell's value as an OLE VARIANT and gives the cell its text, comparison, alignment,
 * archive record and stepping from that value's type. Text goes in and out through
 * VariantChangeType: ParseText tries a conversion without storing it, SetText stores it in the
 * present type, and FormatValueText turns the value back into text. New values replace m_varValue,
 * which owns its contents, so the old contents are cleared first; a success passes through Stored,
 * which ends the undefined state. Stepping asks the grid's hook first, then the cell's own state
 * and lastly the limits of the type.
 */
#include "toolkit/grid/cells/grid_cell_variant.h"

#include "toolkit/grid/grid_wnd.h"

#include <cfloat>
#include <climits>
#include <cstring>
#include <cwchar>

IMPLEMENT_SERIAL(CExtGridCellVariant, CExtGridCellEx, VERSIONABLE_SCHEMA | 1)

namespace {

// The value's type after one VT_VARIANT-by-reference step, without the
// array and by-reference bits.
VARTYPE VariantAlignType(const VARIANT& var)
{
    // Only one level is followed. A null inner pointer leaves VT_VARIANT as the answer, which gets
    // no alignment of its own, while an array of VT_I4 answers VT_I4 and is aligned like a single
    // number.
    const VARIANT* pVar = &var;
    if (pVar->vt == (VT_VARIANT | VT_BYREF) && pVar->pvarVal != nullptr)
        pVar = pVar->pvarVal;
    return static_cast<VARTYPE>(pVar->vt & ~(VT_ARRAY | VT_BYREF));
}

// Says for which target types ChangeValueType reads a blank text as 0. VT_DATE, VT_BOOL and
// VT_DECIMAL are not among them, so a blank text goes to the ordinary conversion for those.
bool IsNumericVariantType(VARTYPE vt)
{
    switch (vt)
    {
    case VT_I2:
    case VT_I4:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_ERROR:
    case VT_HRESULT:
        return true;
    default:
        // The type codes from VT_I1 to VT_UINT are contiguous and hold the remaining integer
        // types, signed and unsigned, up to 64 bits.
        return vt >= VT_I1 && vt <= VT_UINT;
    }
}

template <class T>
bool StepInteger(void* pValue, bool bUp, bool bApply, T nLowest, T nHighest)
{
    T& nValue = *static_cast<T*>(pValue);
    // The limit is tested before the sum, so the value cannot wrap: a BYTE of 254 steps up to 255,
    // and at 255 the step up is refused with the value untouched. With bApply false the answer is
    // the same but nothing is written.
    if (bUp ? nValue >= nHighest : nValue <= nLowest)
        return false;
    if (bApply)
        nValue = static_cast<T>(bUp ? nValue + 1 : nValue - 1);
    return true;
}

template <class T>
bool StepFloating(void* pValue, bool bUp, bool bApply, T dLargest)
{
    T& dValue = *static_cast<T*>(pValue);
    // The comparisons are written negated so that a NaN, for which each comparison is false, is
    // refused in both directions. A value already at the largest magnitude is refused in that
    // direction too.
    if (bUp ? !(dValue < dLargest) : !(dValue > -dLargest))
        return false;
    if (bApply)
        dValue = bUp ? dValue + T(1) : dValue - T(1);
    return true;
}

// One step of a value by its type (asked only, or applied): integers by 1
// within their limits, floating point and dates by 1.0, a currency by one
// unit of its stored integer, a boolean toggled (0 becomes 1), a decimal by
// one.
bool StepVariantValue(VARIANT& varIn, bool bUp, bool bApply)
{
    VARIANT* pVar = &varIn;
    if (pVar->vt == (VT_VARIANT | VT_BYREF))
    {
        if (pVar->pvarVal == nullptr)
            return false;
        // One reference is followed, so the step changes the inner VARIANT and not this one. If
        // the inner one again refers to a VARIANT, its type matches no case below and the step is
        // refused.
        pVar = pVar->pvarVal;
    }
    if ((pVar->vt & VT_ARRAY) != 0)
        return false;
    // The scalar members of the VARIANT union begin at the same address, so the address of llVal
    // serves for each of them. A by-reference value is stepped in the variable it points to, which
    // the cell does not own.
    void* pValue = (pVar->vt & VT_BYREF) != 0 ? pVar->byref : static_cast<void*>(&pVar->llVal);
    if (pValue == nullptr)
        return false;
    switch (pVar->vt & ~VT_BYREF)
    {
    case VT_I1:
        return StepInteger<CHAR>(pValue, bUp, bApply, CHAR(-128), CHAR(127));
    case VT_UI1:
        return StepInteger<BYTE>(pValue, bUp, bApply, 0, 255);
    case VT_I2:
        return StepInteger<SHORT>(pValue, bUp, bApply, SHRT_MIN, SHRT_MAX);
    case VT_UI2:
        return StepInteger<USHORT>(pValue, bUp, bApply, 0, USHRT_MAX);
    case VT_I4:
    case VT_ERROR:
    case VT_INT:
        return StepInteger<LONG>(pValue, bUp, bApply, LONG_MIN, LONG_MAX);
    case VT_UI4:
    case VT_UINT:
        return StepInteger<ULONG>(pValue, bUp, bApply, 0, ULONG_MAX);
    case VT_I8:
    case VT_CY:
        return StepInteger<LONGLONG>(pValue, bUp, bApply, LLONG_MIN, LLONG_MAX);
    case VT_UI8:
        return StepInteger<ULONGLONG>(pValue, bUp, bApply, 0, ULLONG_MAX);
    case VT_R4:
        return StepFloating<float>(pValue, bUp, bApply, FLT_MAX);
    case VT_R8:
    case VT_DATE:
        return StepFloating<double>(pValue, bUp, bApply, DBL_MAX);
    case VT_BOOL:
        // The direction plays no part: up and down both toggle, and there is no limit at which a
        // step is refused.
        if (bApply)
        {
            VARIANT_BOOL& bValue = *static_cast<VARIANT_BOOL*>(pValue);
            bValue = bValue == 0 ? 1 : 0;
        }
        return true;
    case VT_DECIMAL:
    {
        // One unit up or down; refused when the sum overflows.
        DECIMAL* pDecimal = (pVar->vt & VT_BYREF) != 0 ? static_cast<DECIMAL*>(pValue) : &pVar->decVal;
        // The sum is made in a separate decimal, so asking without applying, or an overflow,
        // leaves the stored one as it was. The step of 1 or -1 keeps the fraction: 1.25 goes up to
        // 2.25.
        DECIMAL decStep, decResult;
        if (FAILED(::VarDecFromI4(bUp ? 1 : -1, &decStep)) || FAILED(::VarDecAdd(pDecimal, &decStep, &decResult)))
            return false;
        if (bApply)
        {
            // An own decimal covers the type word: it is put back.
            const VARTYPE vt = pVar->vt;
            *pDecimal = decResult;
            pVar->vt = vt;
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace

CExtGridCellVariant::CExtGridCellVariant(CExtGridDataProvider* pDataProvider) : CExtGridCellEx(pDataProvider)
{
    ::VariantInit(&m_varValue);
}

CExtGridCellVariant::CExtGridCellVariant(const VARIANT& varInitial, CExtGridDataProvider* pDataProvider)
    : CExtGridCellEx(pDataProvider)
{
    ::VariantInit(&m_varValue);
    // The VARIANT has to be initialised before this call, because AssignVariant clears the old
    // contents first. If the copy fails, the cell starts as a VT_ERROR value holding the failure
    // code.
    AssignVariant(varInitial, true);
}

CExtGridCellVariant::~CExtGridCellVariant()
{
    ClearVariantValue(&m_varValue);
}

CExtGridCell* CExtGridCellVariant::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

// Storing writes straight to the archive. Loading works like a transaction: the current state is
// written to memory, the new one is read over it, and an exception brings the old state back
// before it goes on to the caller.
void CExtGridCellVariant::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        SerializeLayers(ar);
        return;
    }
    // A load refused part-way (a damaged value record ends it) leaves the
    // cell as it was: its own record is kept aside first and read back.
    CMemFile fileKept(256);
    {
        BYTE arrBuffer[256];
        CArchive arKeep(&fileKept, CArchive::store, int(sizeof(arrBuffer)), arrBuffer);
        SerializeLayers(arKeep);
        // Closing flushes the archive's buffer into the memory file; without it the kept record
        // could be incomplete when it is read back.
        arKeep.Close();
    }
    try
    {
        SerializeLayers(ar);
    }
    catch (CException*)
    {
        fileKept.SeekToBegin();
        BYTE arrBuffer[256];
        CArchive arBack(&fileKept, CArchive::load, int(sizeof(arrBuffer)), arrBuffer);
        SerializeLayers(arBack);
        arBack.Close();
        // The original exception is passed on, so the caller still learns that the load failed
        // although the cell has its former state again.
        throw;
    }
}

// Reads or writes the base record and then the value. This order is the stored format, and the
// memory copy in Serialize depends on both directions using it alike.
void CExtGridCellVariant::SerializeLayers(CArchive& ar)
{
    CExtGridCellEx::Serialize(ar);
    SerializeVariantToArchive(&m_varValue, ar);
}

// Passes the result through and, on success only, removes the undefined flag. Methods that change
// the value return through it, so a cell given a value becomes defined while a failed change
// leaves the flag alone.
bool CExtGridCellVariant::Stored(bool bResult)
{
    if (bResult)
        ModifyStyleEx(0, EGCSEX_UNDEFINED);
    return bResult;
}

// Copies the base part, then the value: a VARIANT copy from another variant cell, or the text of a
// cell of another kind stored as VT_BSTR. An empty text leaves the value VT_EMPTY instead of an
// empty string.
void CExtGridCellVariant::Assign(const CExtGridCell& other)
{
    // Without this test the value would be cleared before it could be copied from itself.
    if (&other == this)
        return;
    CExtGridCellEx::Assign(other);
    const bool bOtherUndefined = other.IsUndefined();
    const CExtGridCellVariant* pOther = DYNAMIC_DOWNCAST(CExtGridCellVariant, const_cast<CExtGridCell*>(&other));
    if (pOther != nullptr)
    {
        AssignVariant(pOther->m_varValue, true);
    }
    else
    {
        DeleteVariantValue(false);
        ::VariantInit(&m_varValue);
        LPCTSTR pszText = other.GetTextBuffer();
        CString strText;
        if (pszText == nullptr)
        {
            other.GetText(strText);
            // The pointer now refers to the buffer of strText, which therefore has to live until
            // AssignString has copied the text.
            pszText = strText;
        }
        if (*pszText != '\0')
            AssignString(pszText);
    }
    // The flag is set last because AssignVariant and AssignString remove it on success. An
    // undefined source would otherwise give a defined copy.
    if (bOtherUndefined)
        ModifyStyleEx(EGCSEX_UNDEFINED);
    else
        ModifyStyleEx(0, EGCSEX_UNDEFINED);
}

int CExtGridCellVariant::CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const
{
    const CExtGridCellVariant* pOther = DYNAMIC_DOWNCAST(CExtGridCellVariant, const_cast<CExtGridCell*>(&other));
    // The value decides first; the base comparison with the style masks counts only when the
    // values are equal or the other cell holds no variant.
    if (pOther != nullptr)
    {
        const int nResult = CompareVariants(m_varValue, pOther->m_varValue, LOCALE_USER_DEFAULT, 0);
        if (nResult != 0)
            return nResult;
    }
    return CExtGridCellEx::CompareEx(other, dwStyleMask, dwStyleExMask);
}

void CExtGridCellVariant::GetText(CString& strText) const
{
    FormatValueText(strText, nullptr);
}

// With bAllowChangeDataType the cell becomes a string whatever it held. Otherwise the text is
// converted to the present type, so "12" in a VT_I4 cell stays a VT_I4 of 12, and a text that does
// not convert leaves the old value in place without any report.
void CExtGridCellVariant::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    if (bAllowChangeDataType)
    {
        AssignString(pszText);
        return;
    }
    // ParseText accepts a lone sign as the start of a number, but it cannot be converted as one,
    // so it is stored as zero.
    if (pszText != nullptr && (std::strcmp(pszText, "+") == 0 || std::strcmp(pszText, "-") == 0))
        pszText = "0";
    VARIANT varText;
    ::VariantInit(&varText);
    varText.vt = VT_BSTR;
    varText.bstrVal = nullptr;
    if (pszText != nullptr)
    {
        varText.bstrVal = AllocBstrFromText(pszText);
        if (varText.bstrVal == nullptr)
            return;
    }
    VARIANT varResult;
    ::VariantInit(&varResult);
    const HRESULT hr = ::VariantChangeType(&varResult, &varText, 0, m_varValue.vt);
    ::VariantClear(&varText);
    if (FAILED(hr))
        return;
    DeleteVariantValue(false);
    // The structure is copied flat and takes over whatever varResult owns. varResult must not be
    // cleared afterwards, or the cell would hold a freed string.
    m_varValue = varResult;
    Stored(true);
}

void CExtGridCellVariant::GetVariant(VARIANT& varValue) const
{
    // The caller's variant is cleared before it is filled, so it must be initialised on entry. An
    // empty cell hands back just the cleared variant.
    ClearVariantValue(&varValue);
    if (m_varValue.vt != VT_EMPTY)
        CopyVariantValue(&varValue, &m_varValue);
}

void CExtGridCellVariant::ResetValue()
{
    const bool bByRef = (m_varValue.vt & VT_BYREF) != 0;
    size_t nBytes = 0;
    switch (m_varValue.vt & ~VT_BYREF)
    {
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
        nBytes = 2;
        break;
    case VT_UI1:
    case VT_I1:
        nBytes = 1;
        break;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_ERROR:
    case VT_R4:
        nBytes = 4;
        break;
    case VT_R8:
    case VT_DATE:
    case VT_CY:
    case VT_I8:
    case VT_UI8:
        nBytes = 8;
        break;
    case VT_DECIMAL:
        nBytes = sizeof(DECIMAL);
        break;
    default:
        break;
    }
    if (nBytes == 0 || (m_varValue.vt & VT_ARRAY) != 0)
    {
        ClearVariantValue(&m_varValue);
    }
    else if (bByRef)
    {
        // The zero is written into the variable the value refers to, so its owner sees the change;
        // the cell keeps the reference.
        if (m_varValue.byref != nullptr)
            std::memset(m_varValue.byref, 0, nBytes);
    }
    else if ((m_varValue.vt & ~VT_BYREF) == VT_DECIMAL)
    {
        // The decimal covers the type word: it is put back.
        const VARTYPE vt = m_varValue.vt;
        std::memset(&m_varValue.decVal, 0, sizeof(DECIMAL));
        m_varValue.vt = vt;
    }
    else
    {
        // Zeroing the full eight bytes covers each of the smaller types, since they share the same
        // storage.
        m_varValue.llVal = 0;
    }
    CExtGridCellEx::ResetValue();
}

// Adds an alignment taken from the value's type when the style names none, and centres vertically
// by default. When vertical flags are not asked for, the base answers alone and the type has no
// influence.
UINT CExtGridCellVariant::QueryDrawTextFlags(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                             INT nColType, INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                                             bool bIncludeHorzFlags, bool bIncludeVertFlags,
                                             bool bIncludeOtherFlags) const
{
    if (!bIncludeVertFlags)
        return CExtGridCellEx::QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                  dwAreaFlags, dwHelperPaintFlags, bIncludeHorzFlags, false,
                                                  bIncludeOtherFlags);
    const DWORD dwStyle = GetStyle();
    UINT nAlignClass = 0;
    if (bIncludeHorzFlags && (dwStyle & EGCS_TA_HORZ_MASK) == 0)
    {
        const VARTYPE vt = VariantAlignType(m_varValue);
        switch (vt)
        {
        case VT_I2:
        case VT_I4:
        case VT_R4:
        case VT_R8:
        case VT_CY:
        case VT_ERROR:
        case VT_DECIMAL:
            nAlignClass = DT_RIGHT;
            break;
        case VT_DATE:
        case VT_BOOL:
            nAlignClass = DT_CENTER;
            break;
        default:
            nAlignClass = vt >= VT_I1 && vt <= VT_UINT ? DT_RIGHT : 0;
            break;
        }
        // The base must not add its own horizontal flags to the class chosen here, as the two are
        // joined with OR. For a VT_R8 cell without alignment styles the result gets DT_RIGHT and
        // DT_VCENTER.
        bIncludeHorzFlags = false;
    }
    UINT nFlags = 0;
    if ((dwStyle & EGCS_TA_VERT_MASK) != 0)
        nFlags = CExtGridCellEx::QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                    dwAreaFlags, dwHelperPaintFlags, bIncludeHorzFlags, true,
                                                    bIncludeOtherFlags) |
                 nAlignClass;
    else
        nFlags = CExtGridCellEx::QueryDrawTextFlags(nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                                    dwAreaFlags, dwHelperPaintFlags, bIncludeHorzFlags, false,
                                                    bIncludeOtherFlags) |
                 nAlignClass | DT_VCENTER;
    // When printing, text is neither shortened with an ellipsis nor clipped to the rectangle by
    // DrawText.
    if ((dwHelperPaintFlags & EGCPF_PRINTING_RENDER_MASK) != 0)
        nFlags = (nFlags & ~UINT(DT_END_ELLIPSIS)) | DT_NOCLIP;
    return nFlags;
}

// Returns whether the grid's hook took the question over; bAnswer counts only then. Without a grid
// nothing is asked, and the callers go on with the cell's own rule.
bool CExtGridCellVariant::AskStepHook(e_step_hook_t nStep, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                      INT nRowType, bool& bAnswer) const
{
    if (pGrid == nullptr)
        return false;
    bool bHandled = false;
    // The stepping hooks take the cell they may change.
    CExtGridCell& cell = const_cast<CExtGridCellVariant&>(*this);
    switch (nStep)
    {
    case STEP_CAN_INCREMENT:
        bAnswer = pGrid->HookCanIncrement(cell, nColNo, nRowNo, nColType, nRowType, bHandled);
        break;
    case STEP_CAN_DECREMENT:
        bAnswer = pGrid->HookCanDecrement(cell, nColNo, nRowNo, nColType, nRowType, bHandled);
        break;
    case STEP_INCREMENT:
        bAnswer = pGrid->HookIncrement(cell, nColNo, nRowNo, nColType, nRowType, bHandled);
        break;
    case STEP_DECREMENT:
        bAnswer = pGrid->HookDecrement(cell, nColNo, nRowNo, nColType, nRowType, bHandled);
        break;
    }
    return bHandled;
}

bool CExtGridCellVariant::CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType) const
{
    bool bAnswer = false;
    if (AskStepHook(STEP_CAN_INCREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    return CanIncrementVariant(nullptr, pGrid, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellVariant::CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                            INT nRowType) const
{
    bool bAnswer = false;
    if (AskStepHook(STEP_CAN_DECREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    return CanDecrementVariant(nullptr, pGrid, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellVariant::IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bAnswer = false;
    if (AskStepHook(STEP_INCREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    // A hook that did not handle the step is asked again in here, because IncrementVariant can
    // also be called on its own. The same holds for the other three stepping methods.
    return IncrementVariant(nullptr, pGrid, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellVariant::DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType)
{
    bool bAnswer = false;
    if (AskStepHook(STEP_DECREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    return DecrementVariant(nullptr, pGrid, nColNo, nRowNo, nColType, nRowType);
}

bool CExtGridCellVariant::IsTextAcceptable(CString& strText) const
{
    if (strText.IsEmpty())
        return false;
    // With this style a non-empty text passes without being tried against the value's type.
    if ((GetStyleEx() & EGCSEX_ACCEPT_ANY_TEXT) != 0)
        return true;
    const VARTYPE vt = m_varValue.vt;
    // A lone decimal point passes without a conversion for these types, so that a fraction can be
    // typed beginning with it.
    if (strText == "." && (vt == VT_R4 || vt == VT_R8 || vt == VT_CY))
        return true;
    return ParseText(strText) == 0;
}

// Tries the conversion SetText would make and returns its result code, leaving the cell unchanged.
// An empty or string value accepts whatever text it is given, since nothing has to be converted.
HRESULT CExtGridCellVariant::ParseText(LPCTSTR pszText) const
{
    if (pszText == nullptr)
        return E_INVALIDARG;
    if (m_varValue.vt == VT_EMPTY || m_varValue.vt == VT_BSTR)
        return 0;
    if (std::strcmp(pszText, "+") == 0 || std::strcmp(pszText, "-") == 0)
        return 0;
    VARIANT varText;
    ::VariantInit(&varText);
    varText.vt = VT_BSTR;
    varText.bstrVal = AllocBstrFromText(pszText);
    if (varText.bstrVal == nullptr)
        return E_OUTOFMEMORY;
    VARIANT varResult;
    ::VariantInit(&varResult);
    const HRESULT hr = ::VariantChangeType(&varResult, &varText, 0, m_varValue.vt);
    ::VariantClear(&varText);
    ::VariantClear(&varResult);
    return hr;
}

void CExtGridCellVariant::FormatValueText(CString& strText, const VARIANT* pValue) const
{
    strText.Empty();
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return;
    const VARIANT& var = pValue != nullptr ? *pValue : m_varValue;
    if (var.vt == VT_EMPTY)
        return;
    if (var.vt == VT_BSTR || var.vt == (VT_BSTR | VT_BYREF))
    {
        BSTR bstr = var.vt == VT_BSTR ? var.bstrVal : (var.pbstrVal != nullptr ? *var.pbstrVal : nullptr);
        if (bstr == nullptr)
            return;
        // The length is passed explicitly, so the byte count has no terminator in it and zero
        // characters inside the string are kept. An empty string gives a count of 0 and returns
        // below with the text empty.
        const int nChars = static_cast<int>(::SysStringLen(bstr));
        const int nBytes = ::WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, nChars, nullptr, 0, nullptr, nullptr);
        if (nBytes <= 0)
            return;
        LPTSTR pszBuffer = strText.GetBufferSetLength(nBytes);
        ::WideCharToMultiByte(CP_THREAD_ACP, 0, bstr, nChars, pszBuffer, nBytes, nullptr, nullptr);
        strText.ReleaseBuffer(nBytes);
        return;
    }
    FormatNonTextValue(strText, &var);
}

void CExtGridCellVariant::FormatNonTextValue(CString& strText, const VARIANT* pValue) const
{
    strText.Empty();
    // The conversion runs in a temporary cell so that this cell's value and type stay as they are.
    // After it the temporary holds a VT_BSTR, so its GetText takes the string branch and does not
    // come back here. A VT_I4 of 42 gives "42"; a value that cannot be converted gives an empty
    // text.
    CExtGridCellVariant cellText;
    if (!cellText.AssignVariant(pValue != nullptr ? *pValue : m_varValue, true))
        return;
    if (cellText.ChangeValueType(VT_BSTR, nullptr, true))
        cellText.GetText(strText);
}

bool CExtGridCellVariant::CanStepVariant(const VARIANT* pValue, bool bUp) const
{
    if (IsInvisible() || IsEmpty() || IsUndefined() || (GetStyle() & EGCS_READ_ONLY) != 0)
        return false;
    // A flat copy is enough because the step is only asked about: nothing is written, even through
    // a reference. The copy owns nothing and must not be cleared, as that would free the cell's
    // own contents.
    VARIANT var = pValue != nullptr ? *pValue : m_varValue;
    return StepVariantValue(var, bUp, false);
}

bool CExtGridCellVariant::CanIncrementVariant(const VARIANT* pValue, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo,
                                              INT nColType, INT nRowType) const
{
    bool bAnswer = false;
    if (AskStepHook(STEP_CAN_INCREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    // The hook above is given the cell but not pValue; only this fallback looks at the value
    // passed in, or at the cell's own when it is null.
    return CanStepVariant(pValue, true);
}

bool CExtGridCellVariant::CanDecrementVariant(const VARIANT* pValue, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo,
                                              INT nColType, INT nRowType) const
{
    bool bAnswer = false;
    if (AskStepHook(STEP_CAN_DECREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    return CanStepVariant(pValue, false);
}

bool CExtGridCellVariant::IncrementVariant(VARIANT* pValue, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                           INT nRowType)
{
    bool bAnswer = false;
    if (AskStepHook(STEP_INCREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    // StepVariantValue knows only the limits of the type. This check adds the cell's state, so a
    // read-only, hidden, empty or undefined cell is not stepped.
    if (!CanStepVariant(pValue, true))
        return false;
    return Stored(StepVariantValue(pValue != nullptr ? *pValue : m_varValue, true, true));
}

bool CExtGridCellVariant::DecrementVariant(VARIANT* pValue, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                           INT nRowType)
{
    bool bAnswer = false;
    if (AskStepHook(STEP_DECREMENT, pGrid, nColNo, nRowNo, nColType, nRowType, bAnswer))
        return bAnswer;
    if (!CanStepVariant(pValue, false))
        return false;
    return Stored(StepVariantValue(pValue != nullptr ? *pValue : m_varValue, false, true));
}

// Stores the number under the given type, which must be one that keeps its value in lVal. The old
// contents are released only when the type changes. A by-reference value never matches, so it is
// replaced by an own value and the variable it referred to is not written.
bool CExtGridCellVariant::AssignInt32(LONG nValue, VARTYPE vt)
{
    vt = static_cast<VARTYPE>(vt & ~VT_BYREF);
    if (vt != m_varValue.vt)
    {
        DeleteVariantValue(true);
        m_varValue.vt = vt;
    }
    m_varValue.lVal = nValue;
    return Stored(true);
}

bool CExtGridCellVariant::AssignUInt32(ULONG nValue)
{
    if (m_varValue.vt != VT_UI4)
    {
        DeleteVariantValue(true);
        m_varValue.vt = VT_UI4;
    }
    m_varValue.ulVal = nValue;
    return Stored(true);
}

// The type given must be one that keeps its value in the eight-byte dblVal, such as VT_R8 or
// VT_DATE.
bool CExtGridCellVariant::AssignDouble(double dValue, VARTYPE vt)
{
    vt = static_cast<VARTYPE>(vt & ~VT_BYREF);
    if (vt != m_varValue.vt)
    {
        DeleteVariantValue(true);
        m_varValue.vt = vt;
    }
    m_varValue.dblVal = dValue;
    return Stored(true);
}

bool CExtGridCellVariant::AssignBool(bool bValue)
{
    if (m_varValue.vt != VT_BOOL)
    {
        DeleteVariantValue(true);
        m_varValue.vt = VT_BOOL;
    }
    m_varValue.boolVal = bValue ? VARIANT_TRUE : VARIANT_FALSE;
    return Stored(true);
}

bool CExtGridCellVariant::AssignVariant(const VARIANT& varValue, bool bErrorValue)
{
    // Assigning the cell's own value must not reach the clearing below, which would destroy the
    // source before the copy.
    if (&varValue == &m_varValue)
        return Stored(true);
    DeleteVariantValue(false);
    const HRESULT hr = CopyVariantValue(&m_varValue, &varValue);
    if (SUCCEEDED(hr))
        return Stored(true);
    ::VariantInit(&m_varValue);
    // After a failed copy the cell is either empty or, if asked for, a VT_ERROR carrying the
    // failure code. The undefined flag is left as it was in both cases, because Stored is not
    // reached.
    if (bErrorValue)
    {
        m_varValue.vt = VT_ERROR;
        m_varValue.scode = hr;
    }
    return false;
}

bool CExtGridCellVariant::AssignString(LPCTSTR pszText)
{
    DeleteVariantValue(true);
    ::VariantInit(&m_varValue);
    m_varValue.vt = VT_BSTR;
    m_varValue.bstrVal = nullptr;
    // A null text is a valid value here: a VT_BSTR with a null string, which FormatValueText shows
    // as empty.
    if (pszText == nullptr)
        return Stored(true);
    m_varValue.bstrVal = AllocBstrFromText(pszText);
    if (m_varValue.bstrVal == nullptr)
    {
        m_varValue.vt = VT_ERROR;
        m_varValue.scode = E_OUTOFMEMORY;
        return false;
    }
    return Stored(true);
}

// Converts pSource, or the cell's own value when it is null, to the type and stores the result. On
// failure the value stays, or becomes VT_ERROR with the code when bErrorValue is set.
bool CExtGridCellVariant::ChangeValueType(VARTYPE vt, const VARIANT* pSource, bool bErrorValue)
{
    if (pSource == nullptr && IsNumericVariantType(vt))
    {
        // A blank text converts to the number 0.
        BSTR bstr = nullptr;
        if (m_varValue.vt == VT_BSTR)
            bstr = m_varValue.bstrVal;
        else if (m_varValue.vt == (VT_BSTR | VT_BYREF) && m_varValue.pbstrVal != nullptr)
            bstr = *m_varValue.pbstrVal;
        if (bstr != nullptr)
        {
            const UINT nLength = ::SysStringLen(bstr);
            UINT nAt = 0;
            // The test for 0 is needed because wcschr also finds the terminator of its list, so a
            // zero character inside the string would count as blank.
            while (nAt < nLength && bstr[nAt] != 0 && std::wcschr(L" \r\n\t", bstr[nAt]) != nullptr)
                ++nAt;
            // The string is replaced by a VT_I4 of 0 and bstr is no longer valid. Two spaces
            // changed to VT_R8 thus give 0.0 where the conversion of the text itself would fail.
            if (nAt == nLength)
                AssignInt32(0, VT_I4);
        }
    }
    VARIANT varResult;
    ::VariantInit(&varResult);
    const HRESULT hr =
        ::VariantChangeType(&varResult, const_cast<VARIANT*>(pSource != nullptr ? pSource : &m_varValue), 0, vt);
    if (FAILED(hr))
    {
        if (bErrorValue)
        {
            DeleteVariantValue(false);
            m_varValue.vt = VT_ERROR;
            m_varValue.scode = hr;
        }
        return false;
    }
    // The old value is released only after the conversion, since it may have been the source.
    // varResult's contents then pass to the cell.
    DeleteVariantValue(false);
    m_varValue = varResult;
    return Stored(true);
}

// Releases the value and leaves it empty. If the release fails, the contents are abandoned and the
// VARIANT is initialised afresh, so callers can go on to store a new value whatever the result.
bool CExtGridCellVariant::DeleteVariantValue(bool bErrorValue)
{
    const HRESULT hr = ClearVariantValue(&m_varValue);
    if (SUCCEEDED(hr))
        return true;
    ::VariantInit(&m_varValue);
    if (bErrorValue)
    {
        m_varValue.vt = VT_ERROR;
        m_varValue.scode = hr;
    }
    return false;
}

LONG CExtGridCellVariant::GetInt32Value() const
{
    // No conversion is made: a VT_I2 of 5, or a VT_I4 held by reference, also answers 0.
    return m_varValue.vt == VT_I4 ? m_varValue.lVal : 0;
}

int CExtGridCellVariant::CompareValueWith(const VARIANT& varValue, LCID lcid, ULONG dwFlags) const
{
    return CompareVariants(m_varValue, varValue, lcid, dwFlags);
}
