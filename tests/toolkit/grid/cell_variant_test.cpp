// VARIANT values and the variant cell: the VARIANT record's bytes and its
// refusals, the comparison of values and cells, the value setters and
// conversion, typed text, stepping at every type's limits, alignment by
// type.
#include <gtest/gtest.h>

#include "toolkit/grid/archive_stream.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/grid/data_provider_memory.h"

#include <olectl.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace {

using CVariantBytes = std::vector<BYTE>;

// Answers the exact bytes one value serializes to. The result code goes to phr when the caller
// wants it; otherwise a failed store still yields whatever bytes were written. The archive has its
// own scope, so its buffer is flushed into the file by Close before the length is read.
CVariantBytes StoreVariantRecord(VARIANT& var, HRESULT* phr = nullptr)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        const HRESULT hr = SerializeVariantToArchive(&var, ar);
        if (phr != nullptr)
            *phr = hr;
        ar.Close();
    }
    const size_t nLength = static_cast<size_t>(file.GetLength());
    // Detach resets the file's size as well as giving up the buffer, so the length is taken first.
    // The buffer comes from the C heap and may be larger than the data, which is why only nLength
    // bytes are copied and std::free releases it.
    BYTE* p = file.Detach();
    CVariantBytes bytes(p, p + nLength);
    std::free(p);
    return bytes;
}

// Reads a VARIANT record through a stream over a loading archive, or
// through the archive itself (bThroughArchive); answers the result and the
// archive exception's cause (-1 none) in nCause.
HRESULT LoadVariantRecord(CVariantBytes bytes, VARIANT& var, bool bThroughArchive, int& nCause)
{
    // Keeps the capacity at one byte or more, so that an empty record also has a buffer to point
    // at. The vector is taken by value because CMemFile wants a writable pointer, which it reads
    // in place.
    bytes.reserve(bytes.size() + 1);
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    // Stays E_UNEXPECTED when an exception leaves the load before a result is assigned. Callers
    // that expect an exception therefore look at nCause and not at the result.
    HRESULT hr = E_UNEXPECTED;
    nCause = -1;
    {
        CArchive ar(&file, CArchive::load);
        try
        {
            if (bThroughArchive)
            {
                hr = SerializeVariantToArchive(&var, ar);
            }
            else
            {
                CExtArchiveIStream* pStream = new CExtArchiveIStream(&ar);
                hr = ExchangeVariantWithStream(&var, pStream, false);
                pStream->Release();
            }
        }
        catch (CArchiveException* pException)
        {
            nCause = pException->m_cause;
            pException->Delete();
        }
        // Abort lets go of the file without throwing, which matters after a load that stopped
        // halfway through a record.
        ar.Abort();
    }
    // The buffer belongs to the vector, so the file gives the pointer up before either is
    // destroyed.
    file.Detach();
    return hr;
}

// Sets the type and no payload. A caller whose type has one fills it in before use, as with
// punkVal and pdispVal below; VT_NULL needs none.
VARIANT MakeVariantForRecord(VARTYPE vt)
{
    VARIANT var;
    ::VariantInit(&var);
    var.vt = vt;
    return var;
}

TEST(GridVariantRecord, BytesOfTheRecord)
{
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_I4;
    var.lVal = 7;
    // Two bytes of type, low byte first (VT_I4 is 3), then the four bytes of the value, with no
    // padding up to the size of the union.
    EXPECT_EQ((CVariantBytes{0x03, 0, 0x07, 0, 0, 0}), StoreVariantRecord(var));
    var.vt = VT_BSTR;
    var.bstrVal = ::SysAllocString(L"ab");
    // A text item puts a byte count after the type. It includes the terminator: "ab" is two
    // characters and a null, three times two bytes, so 6.
    EXPECT_EQ((CVariantBytes{0x08, 0, 6, 0, 0, 0, 'a', 0, 'b', 0, 0, 0}), StoreVariantRecord(var));
    ::VariantClear(&var);
    // A null object: the type and the null class id.
    var.vt = VT_DISPATCH;
    var.pdispVal = nullptr;
    CVariantBytes expected = {0x09, 0};
    expected.insert(expected.end(), 16, 0);
    EXPECT_EQ(expected, StoreVariantRecord(var));
    int nCause = 0;
    VARIANT varLoaded;
    ::VariantInit(&varLoaded);
    // Loading the 18 bytes back succeeds: the null class id stands for a null pointer and is not
    // looked up as a class to create.
    EXPECT_EQ(S_OK, LoadVariantRecord(expected, varLoaded, true, nCause));
    EXPECT_EQ(VT_DISPATCH, varLoaded.vt);
    EXPECT_EQ(nullptr, varLoaded.pdispVal);
}

// An object that offers no persistence.
class CPlainUnknown : public IUnknown
{
public:
    // Answers IUnknown alone, so a request for any persistence interface fails with E_NOINTERFACE
    // and a null out pointer. That is what makes a store of this object fail.
    STDMETHOD(QueryInterface)(REFIID riid, void** ppv) override
    {
        if (ppv == nullptr)
            return E_POINTER;
        *ppv = nullptr;
        if (!::IsEqualIID(riid, IID_IUnknown))
            return E_NOINTERFACE;
        *ppv = this;
        AddRef();
        return S_OK;
    }
    STDMETHOD_(ULONG, AddRef)() override { return ++m_nRefs; }
    // Counts down without deleting, because the object lives on the test's stack. The count can
    // then be read after all users are done.
    STDMETHOD_(ULONG, Release)() override { return --m_nRefs; }
    // Starts with the test's own reference. A final count of 1 shows that each AddRef made while
    // storing was paired with a Release.
    ULONG m_nRefs = 1;
};

TEST(GridVariantRecord, ValuesWithoutTextOrPersistenceKeepTheRecordWhole)
{
    // A VT_NULL value and an object that cannot be saved: the failure is
    // answered, and the record still has its length, so what follows it
    // reads back.
    CPlainUnknown object;
    VARIANT varNull = MakeVariantForRecord(VT_NULL);
    VARIANT varObject = MakeVariantForRecord(VT_UNKNOWN);
    varObject.punkVal = &object;
    for (VARIANT* pVar : {&varNull, &varObject})
    {
        SCOPED_TRACE(pVar->vt);
        HRESULT hr = S_OK;
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            hr = SerializeVariantToArchive(pVar, ar);
            // A marker right behind the record. It reads back intact only if the load consumes
            // exactly as many bytes as the failed store wrote; a record short or long by one byte
            // would shift it.
            ar << DWORD(0xA5A5A5A5);
            ar.Close();
        }
        EXPECT_TRUE(FAILED(hr));
        const size_t nLength = static_cast<size_t>(file.GetLength());
        BYTE* p = file.Detach();
        CVariantBytes bytes(p, p + nLength);
        std::free(p);
        CMemFile fileIn(bytes.data(), static_cast<UINT>(bytes.size()));
        {
            CArchive ar(&fileIn, CArchive::load);
            VARIANT varLoaded;
            ::VariantInit(&varLoaded);
            // The result is left unchecked on purpose: what counts here is the type that comes
            // back and where the archive stands afterwards.
            SerializeVariantToArchive(&varLoaded, ar);
            // The two values come back differently. VT_NULL loads as VT_EMPTY, while the object
            // keeps its type VT_UNKNOWN and loses its pointer, so punkVal is looked at for the
            // object only.
            EXPECT_EQ(pVar == &varNull ? VT_EMPTY : VT_UNKNOWN, varLoaded.vt);
            EXPECT_EQ(nullptr, pVar == &varNull ? nullptr : varLoaded.punkVal);
            DWORD dwAfter = 0;
            ar >> dwAfter;
            EXPECT_EQ(0xA5A5A5A5u, dwAfter);
            ar.Close();
        }
        fileIn.Detach();
    }
    EXPECT_EQ(1u, object.m_nRefs);
}

// A null value's record with a text (the byte count 2 and an empty text)
// loads as no value, as the record of a null value without a text does: an
// accepted record stores one that loads again to the same bytes. (The text
// converted to a null value, which stored the count 0 and loaded as no
// value.)
TEST(GridVariantRecord, ANullValueWithATextLoadsAsNoValue)
{
    // Type 1 (VT_NULL), a byte count of 2, and the two bytes of a lone wide terminator.
    const CVariantBytes nullWithText = {0x01, 0, 2, 0, 0, 0, 0, 0};
    VARIANT var;
    ::VariantInit(&var);
    int nCause = 0;
    // The failure is answered and not raised: nCause stays -1, so a load through an archive can go
    // on after this record.
    EXPECT_TRUE(FAILED(LoadVariantRecord(nullWithText, var, true, nCause)));
    EXPECT_EQ(-1, nCause);
    EXPECT_EQ(VT_EMPTY, var.vt);
    // These bytes come from the loaded VT_EMPTY value, not from nullWithText. The check is that a
    // further load and store reproduces them, so a record settles after one pass.
    const CVariantBytes stored = StoreVariantRecord(var);
    VARIANT again;
    ::VariantInit(&again);
    LoadVariantRecord(stored, again, true, nCause);
    EXPECT_EQ(stored, StoreVariantRecord(again));
}

TEST(GridVariantRecord, RoundTrips)
{
    // Eight-byte values bit for bit, NaN payloads included; a decimal
    // through its text.
    struct
    {
        VARTYPE vt;
        // The value as raw bits. Reading and comparing it as an integer avoids two traps: a NaN
        // never equals itself, and moving a signalling NaN such as 0xFFF0000000000001 through a
        // floating-point register may change it. For VT_CY, 0x61A81 is 400001, the amount 40.0001.
        ULONGLONG nBits;
    } rows[] = {
        {VT_R8, 0x7FF8DEADBEEF0001ull}, {VT_R8, 0xFFF0000000000001ull}, {VT_DATE, 0x40E6753AAAAAAAABull},
        {VT_I8, 0x8000000000000001ull}, {VT_CY, 0x0000000000061A81ull},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.nBits);
        VARIANT var;
        ::VariantInit(&var);
        var.vt = row.vt;
        var.ullVal = row.nBits;
        const CVariantBytes bytes = StoreVariantRecord(var);
        // Two bytes of type and eight of value; an eight-byte type carries no count.
        ASSERT_EQ(10u, bytes.size());
        VARIANT varLoaded;
        ::VariantInit(&varLoaded);
        int nCause = 0;
        EXPECT_EQ(S_OK, LoadVariantRecord(bytes, varLoaded, true, nCause));
        EXPECT_EQ(row.vt, varLoaded.vt);
        EXPECT_EQ(row.nBits, varLoaded.ullVal);
    }
    VARIANT var;
    ::VariantInit(&var);
    var.vt = VT_DECIMAL;
    ASSERT_EQ(S_OK, ::VarDecFromR8(-1234.5678, &var.decVal));
    // A DECIMAL overlays the whole VARIANT, and its reserved word shares storage with vt. Writing
    // decVal may therefore overwrite the type, so it is set again after the conversion.
    var.vt = VT_DECIMAL;
    const CVariantBytes bytes = StoreVariantRecord(var);
    ASSERT_GT(bytes.size(), 6u);
    EXPECT_EQ(0x0E, bytes[0]);
    // Puts the count together from bytes 2 to 5, low byte first. The six bytes taken off the size
    // below are the type (2) and the count itself (4); the rest is the text with its two-byte
    // terminator.
    const DWORD nCount = bytes[2] | (bytes[3] << 8) | (bytes[4] << 16) | (bytes[5] << 24);
    EXPECT_EQ(bytes.size() - 6, nCount) << "a text item";
    EXPECT_EQ(0, bytes[bytes.size() - 1]);
    EXPECT_EQ(0, bytes[bytes.size() - 2]);
    VARIANT varLoaded;
    ::VariantInit(&varLoaded);
    int nCause = 0;
    EXPECT_EQ(S_OK, LoadVariantRecord(bytes, varLoaded, true, nCause));
    EXPECT_EQ(VT_DECIMAL, varLoaded.vt);
    // Compares the numbers and not the bytes, since a decimal rebuilt from text need not have the
    // same scale.
    EXPECT_EQ(VARCMP_EQ, ::VarDecCmp(&var.decVal, &varLoaded.decVal));
}

TEST(GridVariantRecord, AFontObjectRoundTrips)
{
    // The standard font is one of the classes a record may create.
    ASSERT_TRUE(SUCCEEDED(::CoInitialize(nullptr)));
    // The size is a currency, so 120000 means 12.0000 points. After the weight and the character
    // set come italic, underline and strikethrough; underline alone is on, which gives the loaded
    // font a flag to prove.
    FONTDESC desc = {
        sizeof(FONTDESC), const_cast<LPOLESTR>(L"Arial"), {120000, 0}, 700, ANSI_CHARSET, FALSE, TRUE, FALSE};
    IFontDisp* pFontDisp = nullptr;
    ASSERT_EQ(S_OK, ::OleCreateFontIndirect(&desc, IID_IFontDisp, reinterpret_cast<void**>(&pFontDisp)));
    VARIANT var = MakeVariantForRecord(VT_DISPATCH);
    // The variant takes over the reference from OleCreateFontIndirect. VariantClear at the end
    // releases it, so pFontDisp has no Release of its own. Both variants are cleared before
    // CoUninitialize.
    var.pdispVal = pFontDisp;
    HRESULT hr = E_FAIL;
    const CVariantBytes bytes = StoreVariantRecord(var, &hr);
    EXPECT_EQ(S_OK, hr);
    VARIANT varLoaded;
    ::VariantInit(&varLoaded);
    int nCause = 0;
    EXPECT_EQ(S_OK, LoadVariantRecord(bytes, varLoaded, true, nCause));
    ASSERT_EQ(VT_DISPATCH, varLoaded.vt);
    ASSERT_NE(nullptr, varLoaded.pdispVal);
    // The loaded font answers what the stored one answers.
    IFont* pFonts[2] = {};
    // The name, weight and size are read through IFont. Each QueryInterface adds a reference that
    // the last loop gives back.
    ASSERT_EQ(S_OK, pFontDisp->QueryInterface(IID_IFont, reinterpret_cast<void**>(&pFonts[0])));
    ASSERT_EQ(S_OK, varLoaded.pdispVal->QueryInterface(IID_IFont, reinterpret_cast<void**>(&pFonts[1])));
    BSTR bstrNames[2] = {};
    short nWeights[2] = {};
    BOOL bUnderlines[2] = {};
    CY sizes[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        EXPECT_EQ(S_OK, pFonts[i]->get_Name(&bstrNames[i]));
        EXPECT_EQ(S_OK, pFonts[i]->get_Weight(&nWeights[i]));
        EXPECT_EQ(S_OK, pFonts[i]->get_Underline(&bUnderlines[i]));
        EXPECT_EQ(S_OK, pFonts[i]->get_Size(&sizes[i]));
    }
    EXPECT_STREQ(bstrNames[0], bstrNames[1]);
    EXPECT_EQ(700, nWeights[1]);
    EXPECT_TRUE(bUnderlines[1]);
    EXPECT_EQ(sizes[0].int64, sizes[1].int64);
    for (int i = 0; i < 2; ++i)
    {
        ::SysFreeString(bstrNames[i]);
        pFonts[i]->Release();
    }
    ::VariantClear(&varLoaded);
    ::VariantClear(&var);
    ::CoUninitialize();
}

TEST(GridVariantRecord, RefusedRecords)
{
    // Text byte counts that are 0, odd or beyond the data: E_FAIL and an
    // empty value; through the archive a record that ends early is the end
    // of the file, and one whose end cannot be found (odd counts) ends the
    // load too. The count 0 (a value stored without a text) lets it go on.
    struct
    {
        DWORD nCount;
        int nCause; // through the archive; -1: E_FAIL answered, nothing raised
    } counts[] = {{0, -1},
                  {1, CArchiveException::genericException},
                  {3, CArchiveException::genericException},
                  {0x80000000u, CArchiveException::endOfFile},
                  {8, CArchiveException::endOfFile}};
    for (const auto& row : counts)
    {
        SCOPED_TRACE(row.nCount);
        // A VT_BSTR record with the row's count spelled out low byte first, followed by four bytes
        // of data whatever the count says. A count of 8 therefore runs out after four bytes, and
        // 0x80000000 does so without needing a huge record.
        CVariantBytes bytes = {
            0x08, 0, BYTE(row.nCount), BYTE(row.nCount >> 8), BYTE(row.nCount >> 16), BYTE(row.nCount >> 24), 'a', 0,
            'b',  0};
        for (bool bThroughArchive : {false, true})
        {
            VARIANT var;
            ::VariantInit(&var);
            // Starts as a number so that the VT_EMPTY expected afterwards proves that a refused
            // load resets the value and does not merely leave it alone.
            var.vt = VT_I4;
            int nCause = 0;
            const HRESULT hr = LoadVariantRecord(bytes, var, bThroughArchive, nCause);
            EXPECT_EQ(VT_EMPTY, var.vt);
            // An exception is expected only through the archive and only for rows that name a
            // cause. Through the stream each row answers E_FAIL with nothing raised.
            if (bThroughArchive && row.nCause >= 0)
            {
                EXPECT_EQ(row.nCause, nCause);
            }
            else
            {
                EXPECT_EQ(E_FAIL, hr);
                EXPECT_EQ(-1, nCause);
            }
        }
    }
    // An object of a class the cells never write is refused; so is a
    // by-reference type.
    CVariantBytes bytes = {0x0D, 0};
    // An interface id serves as the 16 bytes of a class id that is not accepted. The stream route
    // answers the specific refusal code; the archive route raises badClass for the same bytes.
    const GUID guid = IID_IStream;
    bytes.insert(bytes.end(), reinterpret_cast<const BYTE*>(&guid), reinterpret_cast<const BYTE*>(&guid) + 16);
    VARIANT var;
    ::VariantInit(&var);
    int nCause = 0;
    EXPECT_EQ(EXT_E_VARIANT_CLASS_REFUSED, LoadVariantRecord(bytes, var, false, nCause));
    EXPECT_EQ(VT_EMPTY, var.vt);
    LoadVariantRecord(bytes, var, true, nCause);
    EXPECT_EQ(CArchiveException::badClass, nCause);
    // The type word is 0x4003, VT_BYREF combined with VT_I4. Accepting it would turn the bytes
    // that follow into a pointer, so it is refused on both routes and the value stays empty.
    EXPECT_EQ(E_FAIL, LoadVariantRecord(CVariantBytes{0x03, 0x40, 1, 2, 3, 4, 5, 6, 7, 8}, var, false, nCause));
    EXPECT_EQ(VT_EMPTY, var.vt);
    LoadVariantRecord(CVariantBytes{0x03, 0x40, 1, 2, 3, 4, 5, 6, 7, 8}, var, true, nCause);
    EXPECT_EQ(CArchiveException::genericException, nCause);
}

// Writes the payload as raw bits through the 64-bit member. Narrower integers find their value in
// the low bytes, so VT_I4 with 5 reads as 5, and VT_BSTR with 0 is a null string. Floating types
// need their own member: the bits of 5 are not 5.0.
VARIANT MakeVariant(VARTYPE vt, LONGLONG nBits)
{
    VARIANT var;
    ::VariantInit(&var);
    var.vt = vt;
    var.llVal = nBits;
    return var;
}

// Stands for a comparison that exists but fails, in contrast to LoadNoVarCmp, whose loader finds
// no function at all.
HRESULT STDAPICALLTYPE NoVarCmp(LPVARIANT, LPVARIANT, LCID, ULONG)
{
    return E_UNEXPECTED;
}

PFN_VAR_CMP LoadNoVarCmp()
{
    return nullptr;
}

// Shared by the whole program, so a test sets it to 0 before counting.
int g_nVarCmpCalls = 0;

HRESULT STDAPICALLTYPE CountingVarCmp(LPVARIANT, LPVARIANT, LCID, ULONG)
{
    ++g_nVarCmpCalls;
    return VARCMP_EQ;
}

TEST(GridVariantCompare, EqualTextBuffersLeaveItToTheStyles)
{
    // Compact text cells with equal texts compare their styles only; cells
    // without text buffers compare their values.
    const PFN_VAR_CMP_LOADER pfnOld = SetVarCmpLoader([]() -> PFN_VAR_CMP { return CountingVarCmp; });
    g_nVarCmpCalls = 0;
    CExtGridDataProviderMemory provider;
    CExtGridCellStringDM cellLeft(&provider), cellRight(&provider);
    cellLeft.SetText("same");
    cellRight.SetText("same");
    cellRight.ModifyStyle(EGCS_CHECKED);
    // The texts tie, so the result comes from the checked style that only the right cell has. The
    // counter still at 0 shows that no value comparison was made on the way.
    EXPECT_EQ(-1, cellLeft.Compare(0, cellRight, 0xB0000, 0x80, 0));
    EXPECT_EQ(0, g_nVarCmpCalls);
    // This cell is not built on a provider, so the pair takes the route through the values. The
    // counting function reports them equal, the styles match too, and the counter goes to exactly
    // 1.
    CExtGridCellString cellString;
    cellString.SetText("same");
    EXPECT_EQ(0, cellLeft.Compare(0, cellString, 0xB0000, 0x80, 0));
    EXPECT_EQ(1, g_nVarCmpCalls);
    // The replaced loader outlives the test, so the old one goes back in. The checks above are
    // EXPECT and not ASSERT, which means a failure still reaches this line.
    SetVarCmpLoader(pfnOld);
}

TEST(GridVariantCompare, ValuesAndCells)
{
    // A null string and an allocated empty one are different values here: null sorts before empty,
    // and empty before "a".
    VARIANT varNull = MakeVariant(VT_BSTR, 0);
    VARIANT varEmpty = MakeVariant(VT_BSTR, 0);
    varEmpty.bstrVal = ::SysAllocString(L"");
    VARIANT varText = MakeVariant(VT_BSTR, 0);
    varText.bstrVal = ::SysAllocString(L"a");
    VARIANT varI4 = MakeVariant(VT_I4, 5);
    VARIANT varR8 = MakeVariant(VT_R8, 0);
    varR8.dblVal = 5.0;
    VARIANT varCy1 = MakeVariant(VT_CY, 10000), varCy2 = MakeVariant(VT_CY, 20000);
    struct
    {
        const VARIANT* pLeft;
        const VARIANT* pRight;
        HRESULT hr;
    } rows[] = {
        {&varNull, &varNull, VARCMP_EQ},   {&varNull, &varEmpty, VARCMP_LT}, {&varEmpty, &varNull, VARCMP_GT},
        {&varEmpty, &varEmpty, VARCMP_EQ}, {&varEmpty, &varText, VARCMP_LT}, {&varText, &varEmpty, VARCMP_GT},
        {&varI4, &varR8, VARCMP_EQ},       {&varCy1, &varCy2, VARCMP_LT},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.hr, CompareVariantsRaw(*row.pLeft, *row.pRight));
    // Without VarCmp the general case is equal (VARCMP_NULL when nulls are
    // not taken as equal); a failing VarCmp is equal too.
    const PFN_VAR_CMP_LOADER pfnOld = SetVarCmpLoader(LoadNoVarCmp);
    // Currencies 1.0000 and 2.0000 tie only because there is nothing to compare them with. The
    // same pair gives -1 once the loader is restored, which shows that the replacement was really
    // in use.
    EXPECT_EQ(0, CompareVariants(varCy1, varCy2));
    EXPECT_EQ(VARCMP_NULL, CompareVariantsRaw(varCy1, varCy2, LOCALE_USER_DEFAULT, 0, false));
    EXPECT_EQ(-1, CompareVariants(varNull, varText)) << "strings need no VarCmp";
    SetVarCmpLoader([]() -> PFN_VAR_CMP { return NoVarCmp; });
    EXPECT_EQ(0, CompareVariants(varCy1, varCy2));
    SetVarCmpLoader(pfnOld);
    EXPECT_EQ(-1, CompareVariants(varCy1, varCy2));

    // Cells: strings byte-wise, so "B" comes before "a"; VT_I4 5 and VT_R8
    // 5.0 tie and the styles decide; passwords by length, against other
    // cells 0; a style mask of 0 never looks at the extended word.
    CExtGridCellString cellA, cellB;
    cellA.SetText("a");
    cellB.SetText("B");
    // The byte of "B" is 0x42 and that of "a" is 0x61, so "a" is the greater; a comparison by
    // locale would order them the other way.
    EXPECT_EQ(1, cellA.Compare(0, cellB, 0xB0000, 0x80, 0));
    EXPECT_EQ(-1, cellB.Compare(0, cellA, 0xB0000, 0x80, 0));
    CExtGridCellVariant cellI4(varI4), cellR8(varR8);
    EXPECT_EQ(0, cellI4.Compare(0, cellR8, 0xB0000, 0x80, 0));
    cellR8.ModifyStyle(EGCS_CHECKED);
    EXPECT_EQ(-1, cellI4.Compare(0, cellR8, 0xB0000, 0x80, 0));
    CExtGridCellPassword cellShort, cellLong;
    cellShort.SetText("zz");
    cellLong.SetText("aaa");
    // Two characters against three: the shorter password comes first although "z" sorts after "a".
    // Only the length is compared, so the order does not depend on the characters.
    EXPECT_EQ(-1, cellShort.Compare(0, cellLong, 0, 0, 0));
    EXPECT_EQ(1, cellLong.Compare(0, cellShort, 0, 0, 0));
    EXPECT_EQ(0, cellShort.Compare(0, cellA, 0, 0, 0));
    CExtGridCell cellDefined, cellUndefined;
    // Takes the undefined bit off one cell, so the two differ in the extended style word alone.
    // With the style mask 0 they tie; with 0x1 the extended word is consulted and the defined cell
    // comes first.
    cellDefined.ModifyStyleEx(0, EGCSEX_UNDEFINED);
    EXPECT_EQ(0, cellDefined.CompareStyles(cellUndefined, 0, 0x80));
    EXPECT_EQ(0, cellDefined.Compare(0, cellUndefined, 0, 0x80, 0));
    EXPECT_EQ(-1, cellDefined.CompareStyles(cellUndefined, 0x1, 0x80));
    ::VariantClear(&varEmpty);
    ::VariantClear(&varText);
}

TEST(GridVariantCompare, ClearAndCopyOfVtI8)
{
    // The value needs more than 32 bits, so a copy that moved only the low half would be noticed.
    // The target holds a string beforehand, to cover replacing a value that owns memory.
    VARIANT var = MakeVariant(VT_I8, 0x123456789ALL);
    VARIANT varCopy;
    ::VariantInit(&varCopy);
    varCopy.vt = VT_BSTR;
    varCopy.bstrVal = ::SysAllocString(L"old");
    EXPECT_EQ(S_OK, CopyVariantValue(&varCopy, &var));
    EXPECT_EQ(VT_I8, varCopy.vt);
    EXPECT_EQ(0x123456789ALL, varCopy.llVal);
    EXPECT_EQ(E_INVALIDARG, CopyVariantValue(nullptr, &var));
    EXPECT_EQ(S_OK, ClearVariantValue(&varCopy));
    EXPECT_EQ(VT_EMPTY, varCopy.vt);
    // Clearing zeroes the payload as well as the type, which is more than VariantClear promises.
    EXPECT_EQ(0, varCopy.llVal);
    EXPECT_EQ(S_OK, ClearVariantValue(nullptr));
}

// Answers a fresh variant that belongs to the caller; when it holds a string, the caller clears
// it.
VARIANT VariantOf(const CExtGridCell& cell)
{
    VARIANT var;
    ::VariantInit(&var);
    cell.GetVariant(var);
    return var;
}

CString TextOf(const CExtGridCell& cell)
{
    CString strText;
    cell.GetText(strText);
    return strText;
}

TEST(GridCellVariant, ValuesTextAndConversion)
{
    CExtGridCellVariant cell;
    EXPECT_TRUE(cell.IsUndefined());
    EXPECT_EQ(VT_EMPTY, VariantOf(cell).vt);
    EXPECT_TRUE(cell.AssignInt32(12));
    EXPECT_FALSE(cell.IsUndefined());
    EXPECT_STREQ("12", TextOf(cell));
    EXPECT_EQ(12, cell.GetInt32Value());
    EXPECT_TRUE(cell.AssignBool(true));
    EXPECT_EQ(VARIANT_TRUE, VariantOf(cell).boolVal);
    // A boolean is not converted: the integer getter gives 0 even though the value is true.
    EXPECT_EQ(0, cell.GetInt32Value());
    EXPECT_TRUE(cell.AssignUInt32(0xFFFFFFFF));
    EXPECT_EQ(VT_UI4, VariantOf(cell).vt);

    // ChangeValueType: blanks give VT_I4 0, "12" gives 12, a letter gives
    // VT_ERROR with the error flag and leaves the value without it.
    struct
    {
        const wchar_t* pszText;
        bool bError;
        bool bResult;
        VARTYPE vt;
        LONG nValue;
    } rows[] = {
        {L"  \t", true, true, VT_I4, 0},
        {L"12", true, true, VT_I4, 12},
        {L"x", true, false, VT_ERROR, 0},
        {L"x", false, false, VT_BSTR, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.bError);
        VARIANT varText = MakeVariant(VT_BSTR, 0);
        varText.bstrVal = ::SysAllocString(row.pszText);
        // The source variant is cleared right after this, so the cell has to hold its own copy of
        // the string for the conversion below to work.
        CExtGridCellVariant cellText(varText);
        ::VariantClear(&varText);
        EXPECT_EQ(row.bResult, cellText.ChangeValueType(VT_I4, nullptr, row.bError));
        VARIANT var = VariantOf(cellText);
        EXPECT_EQ(row.vt, var.vt);
        if (row.vt == VT_I4)
        {
            EXPECT_EQ(row.nValue, var.lVal);
        }
        ::VariantClear(&var);
    }
    // SetText converts into the current type: "-" is 0, letters change
    // nothing (not even the undefined bit); the flag stores a string.
    EXPECT_TRUE(cell.AssignDouble(3.5));
    cell.SetText("-");
    EXPECT_EQ(0.0, VariantOf(cell).dblVal);
    cell.SetText("2.25");
    EXPECT_EQ(2.25, VariantOf(cell).dblVal);
    cell.AssignInt32(9);
    // Resetting a number keeps its type and zeroes it, so later text is still converted to VT_I4.
    // Resetting the string further down gives VT_EMPTY instead.
    cell.ResetValue();
    EXPECT_TRUE(cell.IsUndefined());
    VARIANT var = VariantOf(cell);
    EXPECT_EQ(VT_I4, var.vt);
    EXPECT_EQ(0, var.lVal);
    cell.SetText("abc");
    EXPECT_TRUE(cell.IsUndefined());
    EXPECT_EQ(0, VariantOf(cell).lVal);
    cell.SetText("41");
    EXPECT_FALSE(cell.IsUndefined());
    EXPECT_EQ(41, cell.GetInt32Value());
    cell.SetText("abc", true);
    EXPECT_STREQ("abc", TextOf(cell));
    var = VariantOf(cell);
    EXPECT_EQ(VT_BSTR, var.vt);
    ::VariantClear(&var);
    cell.ResetValue();
    EXPECT_EQ(VT_EMPTY, VariantOf(cell).vt);
    EXPECT_STREQ("", TextOf(cell));

    // Typed text: "." only for the floating types and currency.
    struct
    {
        VARTYPE vt;
        const char* pszText;
        bool bAcceptable;
    } typed[] = {
        {VT_R8, ".", true},  {VT_CY, ".", true},  {VT_R4, ".", true}, {VT_I4, ".", false},
        {VT_I4, "12", true}, {VT_I4, "x", false}, {VT_I4, "-", true}, {VT_I4, "", false},
    };
    for (const auto& row : typed)
    {
        SCOPED_TRACE(row.pszText);
        CExtGridCellVariant cellTyped(MakeVariant(row.vt, 0));
        // A lone "-" counts as acceptable because it can begin a negative number, while an empty
        // text does not. The dot depends on the type: fine for VT_R8, refused for VT_I4.
        CString strText = row.pszText;
        EXPECT_EQ(row.bAcceptable, cellTyped.IsTextAcceptable(strText)) << row.vt;
    }
    CExtGridCellVariant cellEmpty;
    EXPECT_EQ(S_OK, cellEmpty.ParseText("anything"));
    EXPECT_EQ(E_INVALIDARG, cellEmpty.ParseText(nullptr));
}

TEST(GridCellVariant, AssignFromOtherCells)
{
    // From a string cell: its text as a string, its style words, its
    // undefined state; an empty text leaves the value empty.
    CExtGridCellString cellString;
    cellString.ModifyStyle(EGCS_TA_HORZ_CENTER);
    cellString.SetText("");
    // Begins with a number so that the assignment of an empty text has something to remove. The
    // result is empty yet not undefined, since the source had its text set.
    CExtGridCellVariant cell(MakeVariant(VT_I4, 3));
    cell.Assign(cellString);
    EXPECT_EQ(VT_EMPTY, VariantOf(cell).vt);
    EXPECT_EQ(cellString.GetStyle(), cell.GetStyle());
    EXPECT_FALSE(cell.IsUndefined());
    cellString.SetText("abc");
    cell.Assign(cellString);
    EXPECT_STREQ("abc", TextOf(cell));
    cellString.ResetValue();
    cell.Assign(cellString);
    EXPECT_TRUE(cell.IsUndefined());
    // From another variant cell its value, undefined or not.
    CExtGridCellVariant cellOther(MakeVariant(VT_R8, 0));
    cellOther.AssignDouble(1.5);
    // The reset source is undefined but still typed. The assignment has to carry both facts, VT_R8
    // and the undefined bit, and the next one has to clear that bit again.
    cellOther.ResetValue();
    cell.Assign(cellOther);
    EXPECT_EQ(VT_R8, VariantOf(cell).vt);
    EXPECT_TRUE(cell.IsUndefined());
    cellOther.AssignDouble(1.5);
    cell.Assign(cellOther);
    EXPECT_EQ(1.5, VariantOf(cell).dblVal);
    EXPECT_FALSE(cell.IsUndefined());
    // Assigning a cell to itself must not clear the value before reading it.
    cell.Assign(cell);
    EXPECT_EQ(1.5, VariantOf(cell).dblVal);
}

TEST(GridCellVariant, SteppingAtTheLimits)
{
    struct
    {
        VARTYPE vt;
        // The limits are held as 64-bit patterns. For VT_UI8 the largest value has all bits set,
        // which reads as -1 in a signed field.
        LONGLONG nMax, nMin;
    } integers[] = {
        {VT_I1, 127, -128},
        {VT_UI1, 255, 0},
        {VT_I2, SHRT_MAX, SHRT_MIN},
        {VT_UI2, USHRT_MAX, 0},
        {VT_I4, LONG_MAX, LONG_MIN},
        {VT_INT, LONG_MAX, LONG_MIN},
        {VT_ERROR, LONG_MAX, LONG_MIN},
        {VT_UI4, LONGLONG(ULONG_MAX), 0},
        {VT_UINT, LONGLONG(ULONG_MAX), 0},
        {VT_I8, LLONG_MAX, LLONG_MIN},
        {VT_UI8, -1, 0},
        {VT_CY, LLONG_MAX, LLONG_MIN},
    };
    // Reads the value through the member of its type, so that signed types are sign-extended and
    // unsigned ones are not. Each branch answers a LONGLONG, because a lambda without a declared
    // return type needs one common type.
    const auto fnValueBits = [](const CExtGridCell& cell, VARTYPE vt) {
        VARIANT var = VariantOf(cell);
        EXPECT_EQ(vt, var.vt);
        switch (vt)
        {
        case VT_I1:
            return LONGLONG(var.cVal);
        case VT_UI1:
            return LONGLONG(var.bVal);
        case VT_I2:
            return LONGLONG(var.iVal);
        case VT_UI2:
            return LONGLONG(var.uiVal);
        case VT_I4:
        case VT_INT:
        case VT_ERROR:
            return LONGLONG(var.lVal);
        case VT_UI4:
        case VT_UINT:
            return LONGLONG(var.ulVal);
        default:
            return var.llVal;
        }
    };
    for (const auto& row : integers)
    {
        SCOPED_TRACE(row.vt);
        VARIANT var = MakeVariant(row.vt, 0);
        std::memcpy(&var.llVal, &row.nMax, sizeof(row.nMax));
        CExtGridCellVariant cell(var);
        EXPECT_FALSE(cell.CanIncrementValue(nullptr, 0, 0, 0, 0));
        EXPECT_FALSE(cell.IncrementValue(nullptr, 0, 0, 0, 0));
        EXPECT_TRUE(cell.CanDecrementValue(nullptr, 0, 0, 0, 0));
        EXPECT_TRUE(cell.DecrementValue(nullptr, 0, 0, 0, 0));
        // One step down from the maximum: 127 becomes 126 for VT_I1. For VT_UI8 the expected -2 is
        // the pattern of the largest value less one.
        EXPECT_EQ(row.nMax - 1, fnValueBits(cell, row.vt));
        std::memcpy(&var.llVal, &row.nMin, sizeof(row.nMin));
        CExtGridCellVariant cellMin(var);
        EXPECT_FALSE(cellMin.CanDecrementValue(nullptr, 0, 0, 0, 0));
        EXPECT_TRUE(cellMin.IncrementValue(nullptr, 0, 0, 0, 0));
        EXPECT_EQ(row.nMin + 1, fnValueBits(cellMin, row.vt));
    }
    // Floating point and dates step by 1.0 up to the largest value; a
    // currency by 0.0001; a boolean toggles to 1, not -1.
    CExtGridCellVariant cellR8;
    cellR8.AssignDouble(2.5);
    EXPECT_TRUE(cellR8.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(3.5, VariantOf(cellR8).dblVal);
    cellR8.AssignDouble(DBL_MAX);
    EXPECT_FALSE(cellR8.CanIncrementValue(nullptr, 0, 0, 0, 0));
    // Stepping down is allowed at DBL_MAX although taking 1.0 from so large a number does not
    // change it: the limit is checked in the direction of the step only.
    EXPECT_TRUE(cellR8.CanDecrementValue(nullptr, 0, 0, 0, 0));
    cellR8.AssignDouble(-DBL_MAX, VT_DATE);
    EXPECT_FALSE(cellR8.CanDecrementValue(nullptr, 0, 0, 0, 0));
    VARIANT varR4 = MakeVariant(VT_R4, 0);
    varR4.fltVal = FLT_MAX;
    CExtGridCellVariant cellR4(varR4);
    EXPECT_FALSE(cellR4.CanIncrementValue(nullptr, 0, 0, 0, 0));
    // A currency counts ten-thousandths, so 25000 is 2.5 and a step adds one raw unit.
    CExtGridCellVariant cellCy(MakeVariant(VT_CY, 25000));
    EXPECT_TRUE(cellCy.IncrementValue(nullptr, 0, 0, 0, 0));
    VARIANT varCy = VariantOf(cellCy);
    EXPECT_EQ(25001, varCy.cyVal.int64) << "2.5 steps to 2.5001";
    CExtGridCellVariant cellBool(MakeVariant(VT_BOOL, 0));
    EXPECT_TRUE(cellBool.IncrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(1, VariantOf(cellBool).boolVal);
    EXPECT_TRUE(cellBool.DecrementValue(nullptr, 0, 0, 0, 0));
    EXPECT_EQ(0, VariantOf(cellBool).boolVal);
    // Nothing steps a string, a read-only or an undefined cell.
    CExtGridCellVariant cellText;
    cellText.AssignString("5");
    EXPECT_FALSE(cellText.CanIncrementValue(nullptr, 0, 0, 0, 0));
    CExtGridCellVariant cellI4(MakeVariant(VT_I4, 5));
    cellI4.ModifyStyle(EGCS_READ_ONLY);
    EXPECT_FALSE(cellI4.IncrementValue(nullptr, 0, 0, 0, 0));
    // Takes read-only off again, so that the refusal below can only come from the undefined state.
    cellI4.ModifyStyle(0, EGCS_READ_ONLY);
    cellI4.ResetValue();
    EXPECT_FALSE(cellI4.CanIncrementValue(nullptr, 0, 0, 0, 0));
}

TEST(GridCellVariant, AlignmentByType)
{
    struct
    {
        VARTYPE vt;
        DWORD dwStyle;
        // The horizontal part of the expected flags. 0 is DT_LEFT, which has no bit of its own, so
        // it covers both an explicit left style and types without an alignment of their own.
        UINT nHorz;
    } rows[] = {
        {VT_R8, 0, DT_RIGHT},
        {VT_I4, 0, DT_RIGHT},
        {VT_UI8, 0, DT_RIGHT},
        {VT_DECIMAL, 0, DT_RIGHT},
        {VT_DATE, 0, DT_CENTER},
        {VT_BOOL, 0, DT_CENTER},
        {VT_BSTR, 0, 0},
        {VT_EMPTY, 0, 0},
        {VT_R8, EGCS_TA_HORZ_LEFT, 0},
        {VT_BSTR, EGCS_TA_HORZ_RIGHT, DT_RIGHT},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.vt << " " << row.dwStyle);
        CExtGridCellVariant cell(MakeVariant(row.vt, 0));
        cell.ModifyStyle(row.dwStyle);
        EXPECT_EQ(row.nHorz | DT_VCENTER, cell.QueryDrawTextFlags(0, 0, 0, 0, 0, 0, 0x200, 0, true, true, false));
        // The alignment query must agree with the drawing flags for each row, and an explicit
        // style overrides the type in both: a VT_R8 set to the left loses DT_RIGHT.
        EXPECT_EQ(row.nHorz | DT_VCENTER, cell.QueryValueAlignClass(0, 0, 0, 0, 0, 0, 0x200, 0, true, true, false));
    }
    // An explicit vertical alignment is the base's; printing draws
    // unclipped without the ellipsis.
    CExtGridCellVariant cell(MakeVariant(VT_R8, 0));
    cell.ModifyStyle(EGCS_TA_VERT_BOTTOM | EGCS_TEXT_ELLIPSIS);
    // The horizontal alignment still comes from the type while the vertical one comes from the
    // style. In the printing call that follows, the ellipsis style remains set, yet DT_NOCLIP
    // takes the place of DT_END_ELLIPSIS.
    EXPECT_EQ(UINT(DT_RIGHT | DT_BOTTOM | DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS),
              cell.QueryDrawTextFlags(0, 0, 0, 0, 0, 0, 0x200, 0, true, true, true));
    EXPECT_EQ(UINT(DT_RIGHT | DT_BOTTOM | DT_NOPREFIX | DT_SINGLELINE | DT_NOCLIP),
              cell.QueryDrawTextFlags(0, 0, 0, 0, 0, 0, 0x200, EGCPF_PRINTER, true, true, true));
}

} // namespace
