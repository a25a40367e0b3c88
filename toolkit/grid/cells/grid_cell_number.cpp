/*
 * Turns variant number values into display text, and typed text back into values, for the number
 * cells. For display, a copy of the value becomes a plain decimal text with "." as its separator,
 * and the system number format then dresses that text with the answers of the virtual queries. The
 * base class answers those queries from a shared cache of locale items, which is emptied when the
 * manager or its language changes; the derived class puts its own settings first and falls back to
 * the base. For editing, the text is brought to the locale's decimal separator, never a cell's own
 * one, because the conversion back runs in that locale. Records are loaded through a helper that
 * puts the old state back when a load throws.
 */
#include "toolkit/grid/cells/grid_cell_number.h"

#include "toolkit/base/resource_manager.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

// MFC writes the class name and this schema number into an archive with an object stored by
// pointer, so renaming a class or changing the number affects the reading of stored data.
IMPLEMENT_SERIAL(CExtGridCellNumberBase, CExtGridCellVariant, VERSIONABLE_SCHEMA | 1)
IMPLEMENT_SERIAL(CExtGridCellNumber, CExtGridCellNumberBase, VERSIONABLE_SCHEMA | 1)

namespace {

// The room a number cell's text buffer starts with: a value below 2^32 with
// six fraction digits, grouped, signed and decorated, fits.
constexpr int kNumberTextRoom = 47;

bool IsFloatingNumberType(VARTYPE vt)
{
    // The by-reference flag is masked off, so a pointer to a double counts like a double. Dates
    // and currency belong here because GetNumberText makes their text by way of a double, and
    // fraction digits may follow.
    switch (vt & ~VT_BYREF)
    {
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_DECIMAL:
        return true;
    default:
        return false;
    }
}

// The length of a "%f" text without its trailing zeros (nor a "." left
// last): the first zero of the last run of zeros that no other digit, "-"
// or "." follows.
int DropTrailingZeros(const char* pszText, int nLength)
{
    // Any digit from 1 to 9, "-" or "." resets the cut, so zeros of the whole part survive: in
    // "100.000000" the run that starts at index 1 is dropped at the ".", and the run from index 4
    // is the one that remains.
    int nCut = -1;
    for (int i = 0; i < nLength; ++i)
    {
        const char ch = pszText[i];
        if (ch == '0')
        {
            if (nCut < 0)
                nCut = i;
        }
        else if ((ch >= '1' && ch <= '9') || ch == '-' || ch == '.')
            nCut = -1;
    }
    if (nCut < 0)
        return nLength;
    // Takes the point along when the whole fraction was zeros: "2.000000" has its cut at 2, moves
    // it to 1 and leaves "2", while "1.500000" is cut at 3 and leaves "1.5".
    if (nCut > 0 && pszText[nCut - 1] == '.')
        --nCut;
    return nCut;
}

// The "%f" text of a value (six fraction digits, the exact value rounded,
// ties to even) without its trailing zeros, nor a "." left last. Below 2^32
// it is made from the double's own bits, several times faster than the
// general conversion, which takes the other values: the value times 10^6
// is the integer mantissa times 5^6 (below 2^67, held as a high part and
// 32 low bits) shifted right by 15 to 63 bits.
std::to_chars_result FixedSixDigitsText(char* pFirst, char* pLast, double dValue)
{
    ULONGLONG nBits = 0;
    std::memcpy(&nBits, &dValue, sizeof(nBits));
    // The biased exponent sits in bits 52 to 62. Zero and subnormals have 0 there but scale like
    // exponent 1, hence the 1 used in the shift below.
    const int nBiasedExponent = static_cast<int>((nBits >> 52) & 0x7FF);
    // |value| = nMantissa * 2^-(nShift + 6); below 2^32 nShift is 15 or more.
    const int nShift = 1075 - 6 - (nBiasedExponent != 0 ? nBiasedExponent : 1);
    // A shift below 64 means a magnitude of at least 2^-17, so zero and tiny values go to the
    // general conversion. So does NaN, which fails both comparisons. The 32 characters are more
    // than the longest result needs: a sign, ten whole digits, the point and six digits make 18.
    if (dValue > -4294967296.0 && dValue < 4294967296.0 && nShift < 64 && pLast - pFirst >= 32)
    {
        ULONGLONG nMantissa = nBits & ((1ULL << 52) - 1);
        // A normal double leaves out its leading 1 bit, which is put back here.
        if (nBiasedExponent != 0)
            nMantissa |= 1ULL << 52;
        // The full product can need 67 bits, so the mantissa is multiplied in two halves and the
        // carry of the low half is added to the high one. Each partial product fits in 64 bits.
        const ULONGLONG nLowProduct = (nMantissa & 0xFFFFFFFFu) * 15625u;
        const ULONGLONG nHigh = (nMantissa >> 32) * 15625u + (nLowProduct >> 32); // below 2^36
        const ULONGLONG nLow = nLowProduct & 0xFFFFFFFFu;
        ULONGLONG nMicros = 0;
        ULONGLONG nRest = 0;
        // The two cases keep every shift count in range, since a negative count would be
        // undefined. For 2.5 the biased exponent is 1024, so the shift is 45 and the second case
        // gives 2500000 millionths with no rest.
        if (nShift < 32)
        {
            nMicros = (nHigh << (32 - nShift)) | (nLow >> nShift);
            nRest = nLow & ((1ULL << nShift) - 1);
        }
        else
        {
            nMicros = nHigh >> (nShift - 32);
            nRest = ((nHigh & ((1ULL << (nShift - 32)) - 1)) << 32) | nLow;
        }
        // The rest is compared with half of the last kept unit. 1/128 is 7812.5 millionths, a tie
        // on an even count, and stays 7812; 3/128 is 23437.5, a tie on an odd count, and becomes
        // 23438.
        const ULONGLONG nHalf = 1ULL << (nShift - 1);
        if (nRest > nHalf || (nRest == nHalf && (nMicros & 1) != 0))
            ++nMicros;
        char* p = pFirst;
        if ((nBits >> 63) != 0)
            *p++ = '-';
        // Rounding is done before this split, so a carry reaches the whole part: 0.9999996 rounds
        // to 1000000 millionths and gives "1" with no fraction.
        p = std::to_chars(p, pLast, nMicros / 1000000).ptr;
        ULONG nFraction = static_cast<ULONG>(nMicros % 1000000);
        if (nFraction != 0)
        {
            int nDigits = 6;
            // Ends because the fraction is not zero here. For 0.05 the fraction 50000 becomes 5
            // with two digits left.
            while (nFraction % 10 == 0)
            {
                nFraction /= 10;
                --nDigits;
            }
            *p++ = '.';
            // Filled from the last digit back, which also writes the leading zeros of the
            // fraction: 5 with two digits gives "05".
            for (int k = nDigits - 1; k >= 0; --k, nFraction /= 10)
                p[k] = static_cast<char>('0' + nFraction % 10);
            p += nDigits;
        }
        return {p, std::errc()};
    }
    std::to_chars_result result = std::to_chars(pFirst, pLast, dValue, std::chars_format::fixed, 6);
    // Six digits are always asked for, so a finite value's text has a point here, and zeros of a
    // whole number cannot be mistaken for fraction zeros.
    if (result.ec == std::errc())
        result.ptr = pFirst + DropTrailingZeros(pFirst, static_cast<int>(result.ptr - pFirst));
    return result;
}

} // namespace

LCID GetNumberCellLocale()
{
    if (g_ResourceManager->IsCustomLangAllowed())
        return MAKELCID(g_ResourceManager->GetLangIdDesired(), SORT_DEFAULT);
    return LOCALE_USER_DEFAULT;
}

namespace {

// The number cells' locale answers, kept for the manager, language choice
// and language they were read in until the settings change.
struct NumberLocaleCache
{
    struct Entry
    {
        LCTYPE nType;
        int nBufferChars;
        CString strValue;
        int nValue; // the text read as a number, as atoi reads it
    };
    const CExtResourceManager* pManager = nullptr;
    bool bCustomLang = false;
    WORD nLangId = 0;
    // Each item on its own: the texts handed out stay where they are as
    // items are added.
    std::vector<std::unique_ptr<Entry>> vecEntries;
    // The items' keys (type and buffer size) in the same order, searched
    // for every query.
    std::vector<ULONGLONG> vecKeys;
    // While a text is being made the manager and its language are checked
    // once, at the start (NumberLocaleCheckedScope).
    int nCheckedScopes = 0;
};

// Constant-initialized (empty vectors, zeros): asked for every text
// without a guard.
NumberLocaleCache g_numberLocaleCache;

// Access goes through this function so that the queries, the scope and the invalidation share the
// one cache.
NumberLocaleCache& TheNumberLocaleCache()
{
    return g_numberLocaleCache;
}

} // namespace

void InvalidateNumberCellLocaleCache()
{
    NumberLocaleCache& cache = TheNumberLocaleCache();
    // A null manager differs from any live one, so the next check takes over the manager and
    // language afresh. Clearing the entries ends the life of every text reference handed out
    // before.
    cache.pManager = nullptr;
    cache.vecEntries.clear();
    cache.vecKeys.clear();
}

namespace {

// Empties the cache when the manager, its language choice or its language
// changed since its items were read.
void CheckNumberLocaleCache(NumberLocaleCache& cache)
{
    // The raw pointer serves to compare identity as well as to ask for the language. A replaced
    // manager therefore empties the cache even if its language is the same.
    const CExtResourceManager* pManager = g_ResourceManager.operator->();
    const bool bCustomLang = pManager->IsCustomLangAllowed();
    const WORD nLangId = pManager->GetLangIdDesired();
    if (cache.pManager != pManager || cache.bCustomLang != bCustomLang || cache.nLangId != nLangId)
    {
        // Entries and keys are cleared together because the search uses one index for both.
        cache.vecEntries.clear();
        cache.vecKeys.clear();
        cache.pManager = pManager;
        cache.bCustomLang = bCustomLang;
        cache.nLangId = nLangId;
    }
}

// Checks the cache once for the queries of one text.
class NumberLocaleCheckedScope
{
public:
    NumberLocaleCheckedScope() : m_cache(TheNumberLocaleCache())
    {
        // Only the outermost scope checks; nested ones just raise the count. Inside a scope a
        // language change goes unnoticed until the first query or scope after it, so the elements
        // of one number text are not split by a recheck.
        if (m_cache.nCheckedScopes == 0)
            CheckNumberLocaleCache(m_cache);
        ++m_cache.nCheckedScopes;
    }
    ~NumberLocaleCheckedScope() { --m_cache.nCheckedScopes; }
    // A copy would lower the count twice for one increase, so copying is ruled out.
    NumberLocaleCheckedScope(const NumberLocaleCheckedScope&) = delete;
    NumberLocaleCheckedScope& operator=(const NumberLocaleCheckedScope&) = delete;

private:
    NumberLocaleCache& m_cache;
};

const NumberLocaleCache::Entry& NumberLocaleCacheEntry(LCTYPE nType, int nBufferChars)
{
    NumberLocaleCache& cache = TheNumberLocaleCache();
    // This has to come before the search, as it may empty the cache. Within a scope the check has
    // already been made.
    if (cache.nCheckedScopes == 0)
        CheckNumberLocaleCache(cache);
    // The type fills the high 32 bits and the buffer size the low ones. The size is part of the
    // key because it limits how long the text can be, so the same item asked for with another size
    // is kept apart. The unsigned cast keeps the size out of the high half.
    const ULONGLONG nKey = (static_cast<ULONGLONG>(nType) << 32) | static_cast<ULONG>(nBufferChars);
    for (size_t i = 0; i < cache.vecKeys.size(); ++i)
        if (cache.vecKeys[i] == nKey)
            return *cache.vecEntries[i];
    const CString strValue = QueryLocaleTextUncached(nType, nBufferChars);
    // The number is worked out once, when the item is read; a text that does not start with a
    // number gives 0.
    cache.vecEntries.push_back(std::make_unique<NumberLocaleCache::Entry>(
        NumberLocaleCache::Entry{nType, nBufferChars, strValue, std::atoi(strValue)}));
    cache.vecKeys.push_back(nKey);
    return *cache.vecEntries.back();
}

} // namespace

const CString& QueryNumberCellLocaleText(LCTYPE nType, int nBufferChars)
{
    return NumberLocaleCacheEntry(nType, nBufferChars).strValue;
}

int QueryNumberCellLocaleNumber(LCTYPE nType, int nBufferChars)
{
    return NumberLocaleCacheEntry(nType, nBufferChars).nValue;
}

CString QueryLocaleTextUncached(LCTYPE nType, int nBufferChars)
{
    CString strText;
    LPTSTR pszBuffer = strText.GetBufferSetLength(nBufferChars);
    // The buffer is zeroed first, so a call that writes nothing gives an empty text. The last
    // character is then set to zero whatever was written, so the length scan stays within the
    // buffer; this needs a buffer of at least one character.
    std::memset(pszBuffer, 0, static_cast<size_t>(nBufferChars));
    g_ResourceManager->GetLocaleInfo(nType, pszBuffer, nBufferChars);
    pszBuffer[nBufferChars - 1] = '\0';
    strText.ReleaseBuffer(static_cast<int>(std::strlen(pszBuffer)));
    return strText;
}

UINT NumberFormatGrouping(LPCTSTR pszGrouping)
{
    // The text without its ';' separators and without the zeros that end
    // it, read as a number; built on the stack, as it runs for every text.
    char szDigits[64];
    size_t nLength = 0;
    for (LPCTSTR p = pszGrouping != nullptr ? pszGrouping : ""; *p != '\0'; ++p)
    {
        if (*p == ';')
            continue;
        // One place is held back for the terminator, so 63 kept characters fit. A longer text
        // starts over from the original in a string of its own, with the same removal and
        // trimming.
        if (nLength + 1 >= sizeof(szDigits))
        {
            CString strGrouping = pszGrouping;
            strGrouping.Remove(';');
            strGrouping.TrimRight('0');
            return static_cast<UINT>(std::atoi(strGrouping));
        }
        szDigits[nLength++] = *p;
    }
    while (nLength > 0 && szDigits[nLength - 1] == '0')
        --nLength;
    szDigits[nLength] = '\0';
    // Plain digits (every locale's grouping) are read here; anything else
    // as atoi reads it.
    UINT nGrouping = 0;
    for (size_t i = 0; i < nLength; ++i)
    {
        // The bound stops the sum from overflowing: from at most 100000000, one more digit gives
        // at most 1000000009, which fits in 32 bits. An empty text skips the loop and gives 0.
        if (szDigits[i] < '0' || szDigits[i] > '9' || nGrouping > 100000000)
            return static_cast<UINT>(std::atoi(szDigits));
        nGrouping = nGrouping * 10 + static_cast<UINT>(szDigits[i] - '0');
    }
    return nGrouping;
}

int LoadNumberCellDigits(LONG nStored)
{
    // Compared as the stored LONG, before any narrowing. 9 is accepted, 10 throws, and -5 comes
    // back as -1.
    if (nStored > kMaxNumberCellDigits)
        AfxThrowArchiveException(CArchiveException::badSchema);
    return BoundedNumberCellDigits(static_cast<int>(nStored));
}

void SerializeNumberCellRecord(CArchive& ar, const std::function<void(CArchive&)>& fnRecord)
{
    if (ar.IsStoring())
    {
        fnRecord(ar);
        return;
    }
    // Before a load, the cell's present state is written to memory by the same function that will
    // read the archive. That function must therefore branch on the archive it is handed, not on
    // the outer one, as it is called here for storing although the outer archive is loading.
    CMemFile fileKept(256);
    {
        BYTE arrBuffer[256];
        CArchive arKeep(&fileKept, CArchive::store, int(sizeof(arrBuffer)), arrBuffer);
        fnRecord(arKeep);
        // Closing flushes the archive's buffer into the memory file; without it the tail of the
        // record could be absent when it is read back.
        arKeep.Close();
    }
    try
    {
        fnRecord(ar);
    }
    catch (CException*)
    {
        // Writing left the file position at the end, so it goes back to the start before the old
        // record is read over the half-loaded members.
        fileKept.SeekToBegin();
        BYTE arrBuffer[256];
        CArchive arBack(&fileKept, CArchive::load, int(sizeof(arrBuffer)), arrBuffer);
        fnRecord(arBack);
        arBack.Close();
        // Passes on the same exception object. It is not deleted here, so whoever finally catches
        // it has to do that.
        throw;
    }
}

int PlainTextFractionDigits(const CString& strPlain)
{
    // "12.345" has its point at index 2 and length 6, which gives 3. A text ending in the point
    // gives 0, distinct from the -1 for no point at all.
    const int nDot = strPlain.ReverseFind('.');
    if (nDot < 0)
        return -1;
    return strPlain.GetLength() - nDot - 1;
}

// ---------------------------------------------------------------------------
// CExtGridCellNumberBase

CExtGridCellNumberBase::CExtGridCellNumberBase(CExtGridDataProvider* pDataProvider) : CExtGridCellVariant(pDataProvider)
{}

CExtGridCell* CExtGridCellNumberBase::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

VARTYPE CExtGridCellNumberBase::ValueType() const
{
    VARIANT var;
    ::VariantInit(&var);
    GetVariant(var);
    // The type is taken before the copy is cleared, since clearing may change it.
    const VARTYPE vt = var.vt;
    ClearVariantValue(&var);
    return vt;
}

CString CExtGridCellNumberBase::LocaleDecimalSeparator() const
{
    CString strSeparator;
    // The qualified call bypasses virtual dispatch, so a separator set on the cell for display
    // does not get into editing. ConvertText works in the locale and has no knowledge of the
    // cell's own separator.
    CExtGridCellNumberBase::OnQueryDecimalSeparator(strSeparator);
    return strSeparator;
}

// The caller initialises varResult beforehand and clears it after success. The temporary text is
// freed on both the success and the failure path.
HRESULT CExtGridCellNumberBase::ConvertText(LPCTSTR pszText, VARTYPE vt, VARIANT& varResult)
{
    VARIANT varText;
    ::VariantInit(&varText);
    varText.vt = VT_BSTR;
    varText.bstrVal = AllocBstrFromText(pszText);
    if (varText.bstrVal == nullptr)
        return E_OUTOFMEMORY;
    const HRESULT hr = ::VariantChangeTypeEx(&varResult, &varText, GetNumberCellLocale(), 0, vt);
    ::VariantClear(&varText);
    return hr;
}

void CExtGridCellNumberBase::SetText(LPCTSTR pszText, bool bAllowChangeDataType)
{
    CString strText = pszText != nullptr ? pszText : "";
    NormalizeNumberText(strText);
    // When the type may change, the variant cell decides what to store from the normalised text,
    // and the rule for a lone sign below does not apply.
    if (bAllowChangeDataType)
    {
        CExtGridCellVariant::SetText(strText, true);
        return;
    }
    if (strText == "+" || strText == "-")
        strText = "0";
    VARIANT varResult;
    ::VariantInit(&varResult);
    // The text is converted to the type the value has now, so typing "7" into a double cell keeps
    // it a double.
    if (FAILED(ConvertText(strText, ValueType(), varResult)))
        return;
    AssignVariant(varResult, true);
    ::VariantClear(&varResult);
}

void CExtGridCellNumberBase::SetTextWithContext(LPCTSTR pszText, bool /*bAllowChangeDataType*/, LPVOID /*pContext*/)
{
    // The caller's flag is dropped on purpose of the call: text that arrives this way keeps the
    // value's type even when true was passed.
    SetText(pszText, false);
}

void CExtGridCellNumberBase::GetTextForEditing(CString& strText) const
{
    strText.Empty();
    if (IsInvisible() || IsEmpty() || IsUndefined())
        return;
    VARIANT var;
    ::VariantInit(&var);
    GetVariant(var);
    GetNumberText(var, strText);
    ClearVariantValue(&var);
    const CString strSeparator = LocaleDecimalSeparator();
    // With both replacements the result is right for either separator: under "," the text "1.5"
    // becomes "1,5" and the second step changes nothing, and under "." neither step does.
    strText.Replace(".", strSeparator);
    strText.Replace(",", strSeparator);
}

HRESULT CExtGridCellNumberBase::ParseText(LPCTSTR pszText) const
{
    if (pszText == nullptr)
        return E_INVALIDARG;
    CString strText = pszText;
    NormalizeNumberText(strText);
    const VARTYPE vt = ValueType();
    // A lone sign passes because SetText, when it keeps the type, stores it as 0. An empty value
    // sets no number type to check against, and a text value takes any text.
    if (vt == VT_EMPTY || vt == VT_BSTR || strText == "+" || strText == "-")
        return 0;
    VARIANT varResult;
    ::VariantInit(&varResult);
    const HRESULT hr = ConvertText(strText, vt, varResult);
    ::VariantClear(&varResult);
    return hr;
}

HWND CExtGridCellNumberBase::OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                         const RECT& rcCell, const RECT& rcEditor, LONG nLastEditedColNo,
                                         LONG nLastEditedRowNo)
{
    if (ValueType() == VT_EMPTY)
        return nullptr;
    return CExtGridCellVariant::OnBeginEdit(pWndParent, pGrid, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType,
                                            nRowType, rcCellExtra, rcCell, rcEditor, nLastEditedColNo,
                                            nLastEditedRowNo);
}

bool CExtGridCellNumberBase::GetNumberText(const VARIANT& varValue, CString& strText) const
{
    // The text is written once at the end, into the caller's buffer when it
    // has room (texts are made for every cell painted).
    const auto fnFail = [&strText]() {
        strText.Empty();
        return false;
    };
    const bool bByRef = (varValue.vt & VT_BYREF) != 0;
    const VARTYPE vt = static_cast<VARTYPE>(varValue.vt & ~VT_BYREF);
    // A by-reference value with a null pointer has nothing to read and is refused before any case
    // below dereferences it.
    if (bByRef && varValue.byref == nullptr)
        return fnFail();
    // The value's bytes, read through the pointer of a by-reference value.
    const void* pValue = bByRef ? varValue.byref : static_cast<const void*>(&varValue.llVal);
    // Room for any value of the types: the longest is a double's "%f" text
    // (309 whole digits, the sign, the point and six digits).
    char szPlain[330];
    char* const pEnd = szPlain + sizeof(szPlain) - 1; // room for the terminator
    std::to_chars_result result{szPlain, std::errc()};
    const auto fnFixed = [&](double dValue) { result = FixedSixDigitsText(szPlain, pEnd, dValue); };
    switch (vt)
    {
    case VT_I1:
        result = std::to_chars(szPlain, pEnd, int(*static_cast<const CHAR*>(pValue)));
        break;
    case VT_I2:
    // A variant true is stored as -1, so it comes out as "-1".
    case VT_BOOL:
        result = std::to_chars(szPlain, pEnd, int(*static_cast<const SHORT*>(pValue)));
        break;
    case VT_I4:
    case VT_ERROR:
    case VT_INT:
        result = std::to_chars(szPlain, pEnd, long(*static_cast<const LONG*>(pValue)));
        break;
    case VT_UI1:
        result = std::to_chars(szPlain, pEnd, unsigned(*static_cast<const BYTE*>(pValue)));
        break;
    case VT_UI2:
        result = std::to_chars(szPlain, pEnd, unsigned(*static_cast<const USHORT*>(pValue)));
        break;
    case VT_UI4:
    case VT_UINT:
        result = std::to_chars(szPlain, pEnd, static_cast<unsigned long>(*static_cast<const ULONG*>(pValue)));
        break;
    case VT_I8:
        result = std::to_chars(szPlain, pEnd, *static_cast<const LONGLONG*>(pValue));
        break;
    case VT_UI8:
        result = std::to_chars(szPlain, pEnd, *static_cast<const ULONGLONG*>(pValue));
        break;
    case VT_R4:
        fnFixed(double(*static_cast<const float*>(pValue)));
        break;
    case VT_DATE:
        fnFixed(*static_cast<const DATE*>(pValue));
        break;
    case VT_R8:
        fnFixed(*static_cast<const double*>(pValue));
        break;
    case VT_CY:
    case VT_DECIMAL:
    {
        // Currency and decimal are converted from the whole variant rather than through pValue,
        // which also handles their by-reference forms. A double owns no memory, so the result
        // needs no clearing.
        VARIANT varR8;
        ::VariantInit(&varR8);
        double dValue = 0.0;
        if (SUCCEEDED(::VariantChangeType(&varR8, const_cast<VARIANT*>(&varValue), 0, VT_R8)))
            dValue = varR8.dblVal;
        fnFixed(dValue);
        break;
    }
    default:
        return fnFail();
    }
    if (result.ec != std::errc())
        return fnFail();
    const int nLength = static_cast<int>(result.ptr - szPlain);
    for (int i = 0; i < nLength; ++i)
    {
        const char ch = szPlain[i];
        // This pass is what turns away infinity and NaN, whose texts hold letters. A "-" counts
        // only as the first character.
        if (ch == ',')
            szPlain[i] = '.';
        else if (!((ch >= '0' && ch <= '9') || ch == '.' || (ch == '-' && i == 0)))
            return fnFail();
    }
    szPlain[nLength] = '\0';
    strText = szPlain;
    return true;
}

bool CExtGridCellNumberBase::PrepareDisplayValue(VARIANT& /*varValue*/) const
{
    return true;
}

int CExtGridCellNumberBase::OnQueryNumDigits(const VARIANT* pValue) const
{
    // A null pointer means the cell's own value. Whole-number types show no fraction whatever the
    // locale says.
    const VARTYPE vt = pValue != nullptr ? pValue->vt : ValueType();
    if (!IsFloatingNumberType(vt))
        return 0;
    return QueryNumberCellLocaleNumber(LOCALE_IDIGITS, 3);
}

int CExtGridCellNumberBase::OnQueryLeadingZero() const
{
    return QueryNumberCellLocaleNumber(LOCALE_ILZERO, 3);
}

bool CExtGridCellNumberBase::IsFixedNumDigits() const
{
    return true;
}

void CExtGridCellNumberBase::OnQueryGrouping(CString& strGrouping) const
{
    strGrouping = QueryNumberCellLocaleText(LOCALE_SGROUPING, 20);
}

void CExtGridCellNumberBase::OnQueryDecimalSeparator(CString& strSeparator) const
{
    strSeparator = QueryNumberCellLocaleText(LOCALE_SDECIMAL, 5);
}

void CExtGridCellNumberBase::OnQueryThousandSeparator(CString& strSeparator) const
{
    strSeparator = QueryNumberCellLocaleText(LOCALE_STHOUSAND, 5);
}

int CExtGridCellNumberBase::OnQueryNegativeOrder() const
{
    return QueryNumberCellLocaleNumber(LOCALE_INEGNUMBER, 3);
}

void CExtGridCellNumberBase::NormalizeNumberText(CString& strText) const
{
    strText.TrimRight();
    strText.TrimLeft();
    // Text of blanks only ends up here too, so clearing the editor of a number cell enters 0.
    if (strText.IsEmpty())
    {
        strText = "0";
        return;
    }
    const CString strSeparator = LocaleDecimalSeparator();
    strText.Replace(".", strSeparator);
    strText.Replace(",", strSeparator);
}

UINT CExtGridCellNumberBase::DigitsForPlainText(int nDigits, const CString& strPlain) const
{
    // Whatever an override answers, the system format gets a count it takes.
    nDigits = std::min(nDigits, kMaxNumberCellDigits);
    // A fixed count pads: 2 digits for "1.5" show as "1.50". An unset -1 becomes 0 here.
    if (IsFixedNumDigits())
        return static_cast<UINT>(std::max(nDigits, 0));
    // Without the fixed flag the count is only a ceiling: 2 asked for "1.5" gives 1, and for
    // "1.2345" gives 2.
    int nOwn = PlainTextFractionDigits(strPlain);
    if (nOwn < 0)
        nOwn = 0;
    else if (nOwn >= 10)
        nOwn = 9;
    // Compared unsigned: an unset -1 gives the text's own count.
    return std::min(static_cast<UINT>(nOwn), static_cast<UINT>(nDigits));
}

void CExtGridCellNumberBase::FormatPlainNumber(CString& strText, const CString& strPlain, int nDigits) const
{
    // The format structure holds bare pointers into these strings, so they must live, unchanged,
    // until the format call returns.
    CString strGrouping, strDecimal, strThousand;
    OnQueryGrouping(strGrouping);
    OnQueryDecimalSeparator(strDecimal);
    OnQueryThousandSeparator(strThousand);
    NUMBERFMT fmt = {};
    fmt.NumDigits = DigitsForPlainText(nDigits, strPlain);
    fmt.LeadingZero = static_cast<UINT>(OnQueryLeadingZero());
    fmt.Grouping = NumberFormatGrouping(strGrouping);
    fmt.lpDecimalSep = const_cast<LPTSTR>(static_cast<LPCTSTR>(strDecimal));
    fmt.lpThousandSep = const_cast<LPTSTR>(static_cast<LPCTSTR>(strThousand));
    fmt.NegativeOrder = static_cast<UINT>(OnQueryNegativeOrder());
    // Room for the value whatever its size: every digit with a group
    // separator, the fraction, the separator and the sign's decoration.
    const int nRoom = strPlain.GetLength() * (1 + strThousand.GetLength()) + strDecimal.GetLength() +
                      static_cast<int>(std::min<UINT>(fmt.NumDigits, 1000)) + 16;
    // Short texts (nearly all) go through a buffer on the stack.
    char szShort[128];
    std::vector<char> vecLong;
    char* pszOut = szShort;
    if (nRoom > static_cast<int>(sizeof(szShort)))
    {
        vecLong.resize(static_cast<size_t>(nRoom));
        pszOut = vecLong.data();
    }
    pszOut[0] = '\0';
    const int nWritten = g_ResourceManager->GetNumberFormat(0, strPlain, &fmt, pszOut, nRoom);
    // strPlain may be strText itself: it is not read after this.
    if (nWritten > 0)
        strText = pszOut;
    else
        strText.Empty();
}

void CExtGridCellNumberBase::FormatNonTextValue(CString& strText, const VARIANT* pValue) const
{
    VARIANT varCopy;
    ::VariantInit(&varCopy);
    if (pValue != nullptr)
    {
        // Works on a copy because PrepareDisplayValue may change it. If copying fails, or the hook
        // below says no, the caller's text stays as it was.
        if (FAILED(CopyVariantValue(&varCopy, pValue)))
            return;
    }
    else
        GetVariant(varCopy);
    if (!PrepareDisplayValue(varCopy))
    {
        ClearVariantValue(&varCopy);
        return;
    }
    // Covers the digit, separator, grouping, leading zero and sign queries up to the end of the
    // function, so the manager's language is checked once for all of them.
    const NumberLocaleCheckedScope localeChecked;
    // Texts are made for every cell painted: one buffer, with room for
    // nearly every number, takes the plain text and then the formatted one.
    LPTSTR pszRoom = strText.GetBuffer(kNumberTextRoom);
    // No ReleaseBuffer is needed: GetNumberText then either assigns the text, which sets its
    // length, or empties it.
    pszRoom[0] = '\0';
    const bool bPlain = GetNumberText(varCopy, strText);
    ClearVariantValue(&varCopy);
    if (bPlain)
        FormatPlainNumber(strText, strText, OnQueryNumDigits(nullptr));
    else
        strText.Empty();
}

// ---------------------------------------------------------------------------
// CExtGridCellNumber

CExtGridCellNumber::CExtGridCellNumber(CExtGridDataProvider* pDataProvider)
    : CExtGridCellNumberBase(pDataProvider), m_nFlags(NUMBER_FIXED_DIGITS), m_nNumDigits(-1), m_nLeadingZero(-1),
      m_nNegativeOrder(-1)
{}

CExtGridCell* CExtGridCellNumber::Clone(IMalloc* pMalloc) const
{
    return CloneAs(*this, pMalloc);
}

void CExtGridCellNumber::Serialize(CArchive& ar)
{
    // The lambda uses only arRecord, because the helper may run it on a memory archive in the
    // other direction.
    SerializeNumberCellRecord(ar, [this](CArchive& arRecord) {
        CExtGridCellNumberBase::Serialize(arRecord);
        if (arRecord.IsStoring())
        {
            arRecord << BYTE((m_nFlags & NUMBER_FIXED_DIGITS) != 0 ? 1 : 0)
                     << BYTE((m_nFlags & NUMBER_AUTO_DIGITS) != 0 ? 1 : 0) << LONG(m_nNumDigits) << LONG(m_nLeadingZero)
                     << LONG(m_nNegativeOrder) << m_strGrouping << m_strDecimalSeparator << m_strThousandSeparator;
            return;
        }
        BYTE nFixed = 0, nAuto = 0;
        LONG nNumDigits = 0, nLeadingZero = 0, nNegativeOrder = 0;
        arRecord >> nFixed >> nAuto >> nNumDigits;
        // Checked as soon as it is read; a throw here leaves the base part already loaded, and the
        // helper then restores it along with the members of this class.
        const int nDigits = LoadNumberCellDigits(nNumDigits);
        arRecord >> nLeadingZero >> nNegativeOrder >> m_strGrouping >> m_strDecimalSeparator >> m_strThousandSeparator;
        // Only a stored 1 sets a flag; any other byte leaves it clear.
        m_nFlags = static_cast<BYTE>((nFixed == 1 ? NUMBER_FIXED_DIGITS : 0) | (nAuto == 1 ? NUMBER_AUTO_DIGITS : 0));
        m_nNumDigits = nDigits;
        m_nLeadingZero = nLeadingZero;
        m_nNegativeOrder = nNegativeOrder;
    });
}

void CExtGridCellNumber::Assign(const CExtGridCell& other)
{
    if (&other == this)
        return;
    CExtGridCellNumberBase::Assign(other);
    // Cells of derived classes pass this test as well. The cast is there because the macro takes a
    // non-const pointer; the other cell is only read.
    const CExtGridCellNumber* pOther = DYNAMIC_DOWNCAST(CExtGridCellNumber, const_cast<CExtGridCell*>(&other));
    if (pOther != nullptr)
    {
        m_nFlags = pOther->m_nFlags;
        m_nNumDigits = pOther->m_nNumDigits;
        m_nLeadingZero = pOther->m_nLeadingZero;
        m_nNegativeOrder = pOther->m_nNegativeOrder;
        m_strGrouping = pOther->m_strGrouping;
        m_strDecimalSeparator = pOther->m_strDecimalSeparator;
        m_strThousandSeparator = pOther->m_strThousandSeparator;
        return;
    }
    // These are not the constructor's defaults: the fixed flag is cleared too, so afterwards the
    // digits shown are capped by those the value has.
    m_nFlags = 0;
    m_nNumDigits = m_nLeadingZero = m_nNegativeOrder = -1;
    m_strGrouping.Empty();
    m_strDecimalSeparator.Empty();
    m_strThousandSeparator.Empty();
}

void CExtGridCellNumber::SetFixedNumDigits(bool bFixed)
{
    m_nFlags = static_cast<BYTE>(bFixed ? (m_nFlags | NUMBER_FIXED_DIGITS) : (m_nFlags & ~NUMBER_FIXED_DIGITS));
}

void CExtGridCellNumber::SetAutoNumDigits(bool bAuto)
{
    m_nFlags = static_cast<BYTE>(bAuto ? (m_nFlags | NUMBER_AUTO_DIGITS) : (m_nFlags & ~NUMBER_AUTO_DIGITS));
}

int CExtGridCellNumber::OnQueryNumDigits(const VARIANT* pValue) const
{
    // An override of 0 is a real setting, no fraction digits, which is why -1 stands for unset.
    int nDigits = m_nNumDigits >= 0 ? m_nNumDigits : CExtGridCellNumberBase::OnQueryNumDigits(pValue);
    if ((m_nFlags & NUMBER_AUTO_DIGITS) == 0)
        return nDigits;
    VARIANT var;
    ::VariantInit(&var);
    if (pValue != nullptr)
        CopyVariantValue(&var, pValue);
    else
        GetVariant(var);
    CString strPlain;
    int nOwn = -1;
    if (GetNumberText(var, strPlain))
        nOwn = PlainTextFractionDigits(strPlain);
    ClearVariantValue(&var);
    if (nOwn > 9)
        nOwn = 9;
    // The automatic count only ever raises the number: 2 digits with the value 1.2345 give 4, and
    // with 1.5 stay 2. A value with no fraction or no plain text has -1 here and changes nothing.
    return std::max(nDigits, nOwn);
}

int CExtGridCellNumber::OnQueryLeadingZero() const
{
    // 0 is a valid answer of its own, so the test is for at least 0 rather than for nonzero.
    return m_nLeadingZero >= 0 ? m_nLeadingZero : CExtGridCellNumberBase::OnQueryLeadingZero();
}

bool CExtGridCellNumber::IsFixedNumDigits() const
{
    return (m_nFlags & NUMBER_FIXED_DIGITS) != 0;
}

void CExtGridCellNumber::OnQueryGrouping(CString& strGrouping) const
{
    // Since an empty text means the locale's grouping, a cell that wants none sets "0", which
    // NumberFormatGrouping reads as 0.
    if (!m_strGrouping.IsEmpty())
        strGrouping = m_strGrouping;
    else
        CExtGridCellNumberBase::OnQueryGrouping(strGrouping);
}

void CExtGridCellNumber::OnQueryDecimalSeparator(CString& strSeparator) const
{
    if (!m_strDecimalSeparator.IsEmpty())
        strSeparator = m_strDecimalSeparator;
    else
        CExtGridCellNumberBase::OnQueryDecimalSeparator(strSeparator);
}

void CExtGridCellNumber::OnQueryThousandSeparator(CString& strSeparator) const
{
    // An empty text brings back the locale's separator, so it cannot be used to drop the
    // separator; the grouping does that.
    if (!m_strThousandSeparator.IsEmpty())
        strSeparator = m_strThousandSeparator;
    else
        CExtGridCellNumberBase::OnQueryThousandSeparator(strSeparator);
}

int CExtGridCellNumber::OnQueryNegativeOrder() const
{
    return m_nNegativeOrder >= 0 ? m_nNegativeOrder : CExtGridCellNumberBase::OnQueryNegativeOrder();
}
