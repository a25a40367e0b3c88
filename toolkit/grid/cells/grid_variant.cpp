#include "toolkit/grid/cells/grid_variant.h"

#include "framework/system_library.h"

#include "toolkit/grid/archive_stream.h"

#include <olectl.h>

#include <algorithm>
#include <cstring>
#include <vector>

// ---- comparison -----------------------------------------------------------------------

namespace {

PFN_VAR_CMP LoadSystemVarCmp()
{
    HMODULE hModule = AfxLoadSystemLibrary("OLEAUT32.DLL");
    if (hModule == nullptr)
        return nullptr;
    return reinterpret_cast<PFN_VAR_CMP>(reinterpret_cast<void*>(::GetProcAddress(hModule, "VarCmp")));
}

PFN_VAR_CMP_LOADER g_pfnVarCmpLoader = LoadSystemVarCmp;
PFN_VAR_CMP g_pfnVarCmp = nullptr;
bool g_bVarCmpLooked = false;

PFN_VAR_CMP FindVarCmp()
{
    if (!g_bVarCmpLooked)
    {
        g_pfnVarCmp = g_pfnVarCmpLoader();
        g_bVarCmpLooked = true;
    }
    return g_pfnVarCmp;
}

template <class T>
HRESULT CompareDirectly(T left, T right)
{
    if (left < right)
        return VARCMP_LT;
    return right < left ? VARCMP_GT : VARCMP_EQ;
}

// The value a VARIANT of an equal type holds, read through its pointer when
// it is by reference (a null pointer reads as 0).
template <class T>
T ReadVariantValue(const VARIANT& var, const T& valueInPlace)
{
    if ((var.vt & VT_BYREF) == 0)
        return valueInPlace;
    return var.byref != nullptr ? *static_cast<const T*>(var.byref) : T();
}

} // namespace

PFN_VAR_CMP_LOADER SetVarCmpLoader(PFN_VAR_CMP_LOADER pfnLoader)
{
    const PFN_VAR_CMP_LOADER pfnOld = g_pfnVarCmpLoader;
    g_pfnVarCmpLoader = pfnLoader != nullptr ? pfnLoader : LoadSystemVarCmp;
    g_pfnVarCmp = nullptr;
    g_bVarCmpLooked = false;
    return pfnOld;
}

HRESULT CompareVariantsRaw(const VARIANT& varLeftIn, const VARIANT& varRightIn, LCID lcid, ULONG dwFlags,
                           bool bNullAsEqual)
{
    const VARIANT* pLeft = &varLeftIn;
    const VARIANT* pRight = &varRightIn;
    while (pLeft->vt == (VT_VARIANT | VT_BYREF) && pLeft->pvarVal != nullptr)
        pLeft = pLeft->pvarVal;
    while (pRight->vt == (VT_VARIANT | VT_BYREF) && pRight->pvarVal != nullptr)
        pRight = pRight->pvarVal;
    const VARIANT& l = *pLeft;
    const VARIANT& r = *pRight;
    if ((l.vt & VT_ARRAY) == 0 && (r.vt & VT_ARRAY) == 0 && (l.vt & ~VT_BYREF) == (r.vt & ~VT_BYREF))
    {
        switch (l.vt & ~VT_BYREF)
        {
        case VT_EMPTY:
        case VT_NULL:
            return VARCMP_EQ;
        case VT_I2:
            return CompareDirectly(ReadVariantValue(l, l.iVal), ReadVariantValue(r, r.iVal));
        case VT_I4:
        case VT_ERROR:
        case VT_INT:
            return CompareDirectly(ReadVariantValue(l, l.lVal), ReadVariantValue(r, r.lVal));
        case VT_I1:
            return CompareDirectly(ReadVariantValue(l, l.cVal), ReadVariantValue(r, r.cVal));
        case VT_UI1:
            return CompareDirectly(ReadVariantValue(l, l.bVal), ReadVariantValue(r, r.bVal));
        case VT_UI2:
            return CompareDirectly(ReadVariantValue(l, l.uiVal), ReadVariantValue(r, r.uiVal));
        case VT_UI4:
        case VT_UINT:
            return CompareDirectly(ReadVariantValue(l, l.ulVal), ReadVariantValue(r, r.ulVal));
        case VT_R4:
            return CompareDirectly(ReadVariantValue(l, l.fltVal), ReadVariantValue(r, r.fltVal));
        case VT_R8:
            return CompareDirectly(ReadVariantValue(l, l.dblVal), ReadVariantValue(r, r.dblVal));
        case VT_BOOL:
            return CompareDirectly(ReadVariantValue(l, l.boolVal) != 0, ReadVariantValue(r, r.boolVal) != 0);
        case VT_BSTR:
        {
            const BSTR bstrLeft = ReadVariantValue(l, l.bstrVal);
            const BSTR bstrRight = ReadVariantValue(r, r.bstrVal);
            if (bstrLeft == nullptr)
                return bstrRight == nullptr ? VARCMP_EQ : VARCMP_LT;
            if (bstrRight == nullptr)
                return VARCMP_GT;
            const UINT nLeft = ::SysStringLen(bstrLeft), nRight = ::SysStringLen(bstrRight);
            if (nLeft == 0)
                return nRight == 0 ? VARCMP_EQ : VARCMP_LT;
            if (nRight == 0)
                return VARCMP_GT;
            break;
        }
        case VT_DISPATCH:
        case VT_UNKNOWN:
        {
            IUnknown* pObjectLeft = ReadVariantValue(l, l.punkVal);
            IUnknown* pObjectRight = ReadVariantValue(r, r.punkVal);
            if (pObjectLeft == nullptr || pObjectRight == nullptr)
            {
                if (pObjectLeft == pObjectRight)
                    return VARCMP_EQ;
                break;
            }
            IUnknown* pIdentityLeft = nullptr;
            IUnknown* pIdentityRight = nullptr;
            pObjectLeft->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pIdentityLeft));
            pObjectRight->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&pIdentityRight));
            const bool bSame = pIdentityLeft != nullptr && pIdentityLeft == pIdentityRight;
            if (pIdentityLeft != nullptr)
                pIdentityLeft->Release();
            if (pIdentityRight != nullptr)
                pIdentityRight->Release();
            if (bSame)
                return VARCMP_EQ;
            break;
        }
        default:
            break;
        }
    }
    PFN_VAR_CMP pfnVarCmp = FindVarCmp();
    if (pfnVarCmp == nullptr)
        return bNullAsEqual ? VARCMP_EQ : VARCMP_NULL;
    const HRESULT hr = pfnVarCmp(const_cast<VARIANT*>(&l), const_cast<VARIANT*>(&r), lcid, dwFlags);
    if (bNullAsEqual && hr != VARCMP_LT && hr != VARCMP_GT)
        return VARCMP_EQ;
    return hr;
}

int CompareVariants(const VARIANT& varLeft, const VARIANT& varRight, LCID lcid, ULONG dwFlags)
{
    const HRESULT hr = CompareVariantsRaw(varLeft, varRight, lcid, dwFlags, true);
    if (hr == VARCMP_LT)
        return -1;
    return hr == VARCMP_GT ? 1 : 0;
}

// ---- clearing and copying ---------------------------------------------------------------

namespace {

// A value held whole in the VARIANT, with nothing to free or add a
// reference to: clearing forgets it and copying copies the structure, as
// VariantClear and VariantCopy do for these types, without the calls.
bool IsPlainScalarVariant(VARTYPE vt)
{
    switch (vt)
    {
    case VT_EMPTY:
    case VT_NULL:
    case VT_I1:
    case VT_I2:
    case VT_I4:
    case VT_I8:
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UI8:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_BOOL:
    case VT_ERROR:
    case VT_DECIMAL:
        return true;
    default:
        return false;
    }
}

} // namespace

HRESULT ClearVariantValue(VARIANT* pVariant)
{
    if (pVariant == nullptr)
        return S_OK;
    if ((pVariant->vt & ~(VT_BYREF | VT_ARRAY)) == VT_I8)
    {
        pVariant->llVal = 0;
        pVariant->vt = VT_EMPTY;
        return S_OK;
    }
    if (IsPlainScalarVariant(pVariant->vt))
    {
        pVariant->vt = VT_EMPTY;
        return S_OK;
    }
    return ::VariantClear(pVariant);
}

HRESULT CopyVariantValue(VARIANT* pTarget, const VARIANT* pSource)
{
    if (pTarget == nullptr || pSource == nullptr)
        return E_INVALIDARG;
    if ((pSource->vt & ~(VT_BYREF | VT_ARRAY)) == VT_I8)
    {
        if (pTarget == pSource)
            return S_OK;
        const HRESULT hr = ClearVariantValue(pTarget);
        if (FAILED(hr))
            return hr;
        pTarget->vt = pSource->vt;
        pTarget->llVal = pSource->llVal;
        return S_OK;
    }
    if (IsPlainScalarVariant(pSource->vt))
    {
        if (pTarget == pSource)
            return S_OK;
        const HRESULT hr = ClearVariantValue(pTarget);
        if (FAILED(hr))
            return hr;
        *pTarget = *pSource;
        return S_OK;
    }
    return ::VariantCopy(pTarget, const_cast<VARIANT*>(pSource));
}

BSTR AllocBstrFromText(LPCTSTR pszText)
{
    const int nLength = pszText != nullptr ? static_cast<int>(std::strlen(pszText)) : 0;
    if (nLength == 0)
        return ::SysAllocStringLen(nullptr, 0);
    const int nChars = ::MultiByteToWideChar(CP_THREAD_ACP, 0, pszText, nLength, nullptr, 0);
    if (nChars <= 0)
        return nullptr;
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(nChars));
    if (bstr != nullptr)
        ::MultiByteToWideChar(CP_THREAD_ACP, 0, pszText, nLength, bstr, nChars);
    return bstr;
}

// ---- the archive form -----------------------------------------------------------------

namespace {

// Bytes of a fixed-size value; 0 for the text form, -1 for an object.
int VariantStreamValueSize(VARTYPE vt)
{
    if ((vt & VT_ARRAY) != 0)
        return 0;
    switch (vt & ~VT_BYREF)
    {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_BOOL:
    case VT_UI2:
        return 2;
    case VT_I4:
    case VT_R4:
    case VT_ERROR:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
        return 4;
    case VT_R8:
    case VT_CY:
    case VT_DATE:
    case VT_I8:
    case VT_UI8:
        return 8;
    case VT_DISPATCH:
    case VT_UNKNOWN:
        return -1;
    default:
        return 0;
    }
}

// Reads exactly nBytes (S_OK), else E_FAIL with *pbShort set when the data
// ran out.
HRESULT ReadVariantBytes(IStream* pStream, void* pBuffer, ULONG nBytes, bool* pbShort)
{
    ULONG nRead = 0;
    const HRESULT hr = pStream->Read(pBuffer, nBytes, &nRead);
    if (FAILED(hr))
        return hr;
    if (hr != S_OK || nRead != nBytes)
    {
        if (pbShort != nullptr)
            *pbShort = true;
        return E_FAIL;
    }
    return S_OK;
}

HRESULT WriteVariantBytes(IStream* pStream, const void* pBuffer, ULONG nBytes)
{
    ULONG nWritten = 0;
    const HRESULT hr = pStream->Write(pBuffer, nBytes, &nWritten);
    if (hr != S_OK)
        return FAILED(hr) ? hr : E_FAIL;
    return nWritten == nBytes ? S_OK : E_FAIL;
}

HRESULT StoreVariant(const VARIANT* pVariant, IStream* pStream, const VARTYPE* pKnownType)
{
    HRESULT hr = S_OK;
    if (pKnownType == nullptr)
    {
        const WORD wType = pVariant->vt;
        hr = WriteVariantBytes(pStream, &wType, sizeof(wType));
        if (hr != S_OK)
            return hr;
    }
    const int nSize = VariantStreamValueSize(pVariant->vt);
    if (nSize > 0)
        return WriteVariantBytes(pStream, &pVariant->llVal, static_cast<ULONG>(nSize));
    if (nSize < 0)
    {
        IUnknown* pObject = pVariant->punkVal;
        if (pObject == nullptr)
            return ::WriteClassStm(pStream, CLSID_NULL);
        IPersistStream* pPersist = nullptr;
        hr = pObject->QueryInterface(IID_IPersistStream, reinterpret_cast<void**>(&pPersist));
        if (FAILED(hr))
            hr = pObject->QueryInterface(IID_IPersistStreamInit, reinterpret_cast<void**>(&pPersist));
        if (FAILED(hr))
        {
            // The record stays whole: an object that cannot be saved is
            // stored as none.
            const HRESULT hrNull = ::WriteClassStm(pStream, CLSID_NULL);
            return FAILED(hrNull) ? hrNull : hr;
        }
        hr = ::OleSaveToStream(pPersist, pStream);
        pPersist->Release();
        return hr;
    }
    VARIANT varText;
    ::VariantInit(&varText);
    BSTR bstrText = nullptr;
    if (pVariant->vt == VT_BSTR)
    {
        bstrText = pVariant->bstrVal;
    }
    else
    {
        hr = ::VariantChangeType(&varText, const_cast<VARIANT*>(pVariant), VARIANT_NOVALUEPROP, VT_BSTR);
        if (FAILED(hr))
        {
            // The record stays whole: a value without a text (VT_NULL) is
            // stored with the byte count 0, which loads as no value.
            const DWORD nNone = 0;
            const HRESULT hrCount = WriteVariantBytes(pStream, &nNone, sizeof(nNone));
            return FAILED(hrCount) ? hrCount : hr;
        }
        bstrText = varText.bstrVal;
    }
    const DWORD nBytes = bstrText != nullptr ? ::SysStringByteLen(bstrText) + 2 : 0;
    hr = WriteVariantBytes(pStream, &nBytes, sizeof(nBytes));
    if (hr == S_OK && nBytes != 0)
        hr = WriteVariantBytes(pStream, bstrText, nBytes);
    ::VariantClear(&varText);
    return hr;
}

bool IsVariantClassAllowed(const CLSID& clsid)
{
    return ::IsEqualCLSID(clsid, CLSID_StdPicture) || ::IsEqualCLSID(clsid, CLSID_StdFont);
}

// Objects: *pbBroken is set when the object's data could not be read past
// (the rest of the stream would be read from the wrong place).
HRESULT LoadVariantObject(VARIANT* pVariant, IStream* pStream, VARTYPE vt, bool* pbBroken)
{
    CLSID clsid;
    HRESULT hr = ::ReadClassStm(pStream, &clsid);
    if (FAILED(hr))
        return hr;
    pVariant->vt = vt;
    pVariant->punkVal = nullptr;
    if (::IsEqualCLSID(clsid, CLSID_NULL))
        return S_OK;
    // Only the pictures and fonts the cells write are created: the data may
    // come from another process.
    if (!IsVariantClassAllowed(clsid))
    {
        pVariant->vt = VT_EMPTY;
        return EXT_E_VARIANT_CLASS_REFUSED;
    }
    IPersistStream* pPersist = nullptr;
    hr = ::CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IPersistStream,
                            reinterpret_cast<void**>(&pPersist));
    if (FAILED(hr))
    {
        // Without the object its data cannot be passed over.
        pVariant->vt = VT_EMPTY;
        *pbBroken = true;
        return hr;
    }
    hr = pPersist->Load(pStream);
    if (FAILED(hr))
        *pbBroken = true;
    if (SUCCEEDED(hr))
        hr = pPersist->QueryInterface(vt == VT_DISPATCH ? IID_IDispatch : IID_IUnknown,
                                      reinterpret_cast<void**>(&pVariant->punkVal));
    pPersist->Release();
    if (FAILED(hr))
    {
        pVariant->punkVal = nullptr;
        pVariant->vt = VT_EMPTY;
    }
    return hr;
}

// *pbBroken is set for a failure after which the stream's position no longer
// follows the record (a type or count that cannot be read past, object data
// the object rejects); a value that merely does not convert leaves it clear.
HRESULT LoadVariant(VARIANT* pVariant, IStream* pStream, const VARTYPE* pKnownType, bool* pbShort, bool* pbBroken)
{
    HRESULT hr = ClearVariantValue(pVariant);
    if (FAILED(hr))
        return hr;
    VARTYPE vt = VT_EMPTY;
    if (pKnownType != nullptr)
    {
        vt = *pKnownType;
    }
    else
    {
        WORD wType = 0;
        hr = ReadVariantBytes(pStream, &wType, sizeof(wType), pbShort);
        if (hr != S_OK)
            return hr;
        vt = wType;
    }
    // A by-reference value would hold a pointer from another process.
    if ((vt & VT_BYREF) != 0)
    {
        *pbBroken = true;
        return E_FAIL;
    }
    const int nSize = VariantStreamValueSize(vt);
    if (nSize > 0)
    {
        LONGLONG nValue = 0;
        hr = ReadVariantBytes(pStream, &nValue, static_cast<ULONG>(nSize), pbShort);
        if (hr != S_OK)
            return hr;
        pVariant->vt = vt;
        pVariant->llVal = nValue;
        return S_OK;
    }
    if (nSize < 0)
        return LoadVariantObject(pVariant, pStream, vt, pbBroken);
    DWORD nBytes = 0;
    hr = ReadVariantBytes(pStream, &nBytes, sizeof(nBytes), pbShort);
    if (hr != S_OK)
        return hr;
    // 0 is what a value without a text was stored as: no value, and the
    // record goes on. A count of one byte or an odd one is no text record.
    if (nBytes == 0)
        return E_FAIL;
    if (nBytes < 2 || (nBytes & 1) != 0)
    {
        *pbBroken = true;
        return E_FAIL;
    }
    // The text as it arrives, in steps: nothing is allocated for a count the
    // data does not hold.
    std::vector<BYTE> bytes;
    const ULONG nStep = 0x10000;
    while (bytes.size() < nBytes)
    {
        const ULONG nChunk = static_cast<ULONG>(std::min<size_t>(nStep, nBytes - bytes.size()));
        const size_t nAt = bytes.size();
        bytes.resize(nAt + nChunk);
        hr = ReadVariantBytes(pStream, bytes.data() + nAt, nChunk, pbShort);
        if (hr != S_OK)
            return hr;
    }
    BSTR bstrText = ::SysAllocStringByteLen(reinterpret_cast<LPCSTR>(bytes.data()), nBytes - 2);
    if (bstrText == nullptr)
        return E_OUTOFMEMORY;
    pVariant->vt = VT_BSTR;
    pVariant->bstrVal = bstrText;
    if (vt == VT_BSTR)
        return S_OK;
    // A null value with a text is no value, as a null value stored without
    // one (the byte count 0) is: a null value converted from its text would
    // be stored with the count 0 and load as no value, other bytes than it
    // was stored in.
    if (vt == VT_NULL)
    {
        ::VariantClear(pVariant);
        return E_FAIL;
    }
    hr = ::VariantChangeType(pVariant, pVariant, 0, vt);
    if (FAILED(hr))
        ::VariantClear(pVariant);
    return hr;
}

HRESULT ExchangeVariant(VARIANT* pVariant, IStream* pStream, bool bStore, const VARTYPE* pKnownType, bool* pbShort,
                        bool* pbBroken)
{
    if (pVariant == nullptr || pStream == nullptr)
        return E_INVALIDARG;
    if (bStore)
        return StoreVariant(pVariant, pStream, pKnownType);
    return LoadVariant(pVariant, pStream, pKnownType, pbShort, pbBroken);
}

} // namespace

HRESULT ExchangeVariantWithStream(VARIANT* pVariant, IStream* pStream, bool bStore, const VARTYPE* pKnownType)
{
    bool bBroken = false;
    return ExchangeVariant(pVariant, pStream, bStore, pKnownType, nullptr, &bBroken);
}

HRESULT SerializeVariantToArchive(VARIANT* pVariant, CArchive& ar)
{
    if (pVariant == nullptr)
        return E_INVALIDARG;
    CExtArchiveIStream* pStream = new CExtArchiveIStream(&ar, false);
    bool bShort = false, bBroken = false;
    const HRESULT hr = ExchangeVariant(pVariant, pStream, ar.IsStoring() != FALSE, nullptr, &bShort, &bBroken);
    pStream->Release();
    if (ar.IsLoading())
    {
        // A record the rest cannot be read after ends the load here.
        if (bShort)
            AfxThrowArchiveException(CArchiveException::endOfFile);
        if (hr == EXT_E_VARIANT_CLASS_REFUSED)
            AfxThrowArchiveException(CArchiveException::badClass);
        if (bBroken)
            AfxThrowArchiveException(CArchiveException::genericException);
    }
    return hr;
}
