/*
 * Implements a reference-counted ANSI string that points to its characters, with a header of
 * count, length and capacity in front of them. Copies share a buffer by raising the count, and a
 * method that writes first makes sure that its buffer is not shared. Most empty strings point to
 * one static buffer with a negative count, which is neither counted nor freed. AllocBuffer and
 * Release lead to the memory, over free lists for short strings. Code that writes through
 * GetBuffer must call ReleaseBuffer afterwards to record the new length.
 */
#include "framework/string.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/exceptions.h"
#include "framework/module.h"

namespace {

// The shared empty string: constant-initialised, so it is valid before any
// static constructor runs.
struct NilString
{
    CStringData data;
    TCHAR ch[4];
};
// The count of -1 marks this buffer as uncounted: copying and releasing test for a negative count
// and leave the header alone. The zeros after the header serve as the terminator.
NilString g_nil = {{-1, 0, 0}, {0, 0, 0, 0}};

inline LPTSTR NilChars()
{
    return g_nil.data.data();
}

// Buffers of short strings come from free lists, one per size class of 16
// bytes up to 128: strings are made and dropped for every painted cell and
// every message text, and the platform heap takes a lock and a long path
// for each call. A class keeps at most kMaxFreeStringBlocks released
// blocks; the rest go back to the heap. Each list is guarded by a spin
// flag held for a few instructions. Constant-initialised, so strings work
// before any static constructor runs.
constexpr size_t kStringBlockGranularity = 16;
constexpr size_t kStringBlockClasses = 8;
constexpr size_t kMaxFreeStringBlocks = 4096;

// Overlay for a released block: the link is written over the string header, so a block on a list
// has no valid count, length or capacity.
struct FreeStringBlock
{
    FreeStringBlock* pNext;
};

struct StringBlockClass
{
    std::atomic<bool> bLocked;
    FreeStringBlock* pFirst;
    size_t nCount;
};

StringBlockClass g_stringBlockClasses[kStringBlockClasses] = {};

// Holds one class's spin flag for the life of a scope. The acquire exchange and the release store
// make the list changes of one holder visible to the next. While waiting it just reads the flag,
// and tries the exchange again once the flag looks free.
class StringBlockClassLock
{
public:
    explicit StringBlockClassLock(StringBlockClass& blockClass) : m_class(blockClass)
    {
        while (m_class.bLocked.exchange(true, std::memory_order_acquire))
        {
            // The holder is a few instructions from the end: spin a while
            // before giving the processor away.
            for (int nSpins = 0; m_class.bLocked.load(std::memory_order_relaxed); ++nSpins)
            {
                if (nSpins < 100)
                    YieldProcessor();
                else
                    ::SwitchToThread();
            }
        }
    }
    ~StringBlockClassLock() { m_class.bLocked.store(false, std::memory_order_release); }
    StringBlockClassLock(const StringBlockClassLock&) = delete;
    StringBlockClassLock& operator=(const StringBlockClassLock&) = delete;

private:
    StringBlockClass& m_class;
};

// The class of a buffer of nAllocLength characters, or kStringBlockClasses
// when it is too long for one.
inline size_t StringBlockClassOf(int nAllocLength)
{
    // Header, characters and terminator, rounded up to 16 bytes. With a 12-byte header, 3
    // characters make 16 bytes and (16 - 1) / 16 = 0, while 4 characters make 17 and fall in class
    // 1. Long buffers can give more than kStringBlockClasses, so callers test for a range, not for
    // equality.
    const size_t nBytes = sizeof(CStringData) + static_cast<size_t>(nAllocLength) + 1;
    return (nBytes - 1) / kStringBlockGranularity;
}

// Takes a block from the class's list, or from the heap when the list is empty or the length has
// no class. The header comes back unset, and the result is null when malloc fails; AllocBuffer
// deals with both.
CStringData* AllocStringData(int nLen)
{
    const size_t nClass = StringBlockClassOf(nLen);
    if (nClass >= kStringBlockClasses)
        return static_cast<CStringData*>(std::malloc(sizeof(CStringData) + static_cast<size_t>(nLen) + 1));
    StringBlockClass& blockClass = g_stringBlockClasses[nClass];
    {
        StringBlockClassLock lock(blockClass);
        if (FreeStringBlock* pBlock = blockClass.pFirst)
        {
            blockClass.pFirst = pBlock->pNext;
            --blockClass.nCount;
            return reinterpret_cast<CStringData*>(pBlock);
        }
    }
    // Every block of a class has the class's full size, so any string of
    // the class can reuse it.
    return static_cast<CStringData*>(std::malloc((nClass + 1) * kStringBlockGranularity));
}

void FreeStringData(CStringData* pData)
{
    // The class is worked out again from nAllocLength, so that field must keep the length given to
    // AllocStringData while the buffer lives. A larger value could put a small block on the list
    // of a bigger class, and a later string would write past its end.
    const size_t nClass = StringBlockClassOf(pData->nAllocLength);
    if (nClass < kStringBlockClasses)
    {
        StringBlockClass& blockClass = g_stringBlockClasses[nClass];
        StringBlockClassLock lock(blockClass);
        if (blockClass.nCount < kMaxFreeStringBlocks)
        {
            FreeStringBlock* pBlock = reinterpret_cast<FreeStringBlock*>(pData);
            pBlock->pNext = blockClass.pFirst;
            blockClass.pFirst = pBlock;
            ++blockClass.nCount;
            return;
        }
    }
    std::free(pData);
}

inline int SafeStrLen(LPCTSTR lpsz)
{
    return lpsz == nullptr ? 0 : static_cast<int>(std::strlen(lpsz));
}

// A fixed set for the trimming methods, independent of the locale; the no-break space of code page
// 1252 (0xA0) is not in it.
inline bool IsWhite(TCHAR ch)
{
    return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

// Case mapping of the ANSI code page. For a single-byte code page the
// tables come from the system (CharUpperBuff/CharLowerBuff), so accented
// letters of code page 1252 map like the platform maps them; a double-byte
// code page goes through the runtime's _mbs functions.
struct CaseTables
{
    bool singleByte;
    unsigned char upper[256];
    unsigned char lower[256];
};

// Builds the tables on the first call, which C++ makes thread-safe for a local static. Entries
// start as their own value and the system converts from index 1 on, so 0 maps to 0 and still ends
// a mapped string.
const CaseTables& GetCaseTables()
{
    static const CaseTables s_tables = [] {
        CaseTables t;
        CPINFO info;
        t.singleByte = ::GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
        for (int i = 0; i < 256; ++i)
            t.upper[i] = t.lower[i] = static_cast<unsigned char>(i);
        char up[256], low[256];
        for (int i = 0; i < 256; ++i)
            up[i] = low[i] = static_cast<char>(i);
        ::CharUpperBuffA(up + 1, 255);
        ::CharLowerBuffA(low + 1, 255);
        for (int i = 1; i < 256; ++i)
        {
            t.upper[i] = static_cast<unsigned char>(up[i]);
            t.lower[i] = static_cast<unsigned char>(low[i]);
        }
        // Keep only mappings that go both ways (no letter becomes '?').
        for (int i = 1; i < 256; ++i)
        {
            // A changed mapping stays if the other table leads back: 'a' (97) goes up to 65 and
            // low[65] is 97, so it is kept. A byte that does not come back to itself is left
            // unmapped. The tests read up and low, not t, so one correction does not affect the
            // next.
            if (static_cast<unsigned char>(low[static_cast<unsigned char>(up[i])]) != i &&
                static_cast<unsigned char>(up[i]) != i)
                t.upper[i] = static_cast<unsigned char>(i);
            if (static_cast<unsigned char>(up[static_cast<unsigned char>(low[i])]) != i &&
                static_cast<unsigned char>(low[i]) != i)
                t.lower[i] = static_cast<unsigned char>(i);
        }
        return t;
    }();
    return s_tables;
}

// Unsigned view of the characters for the _mbs functions and the case tables: as a signed char, a
// letter above 127 would be a negative index.
const unsigned char* U(LPCTSTR p)
{
    return reinterpret_cast<const unsigned char*>(p);
}
unsigned char* U(LPTSTR p)
{
    return reinterpret_cast<unsigned char*>(p);
}

} // namespace

// ---- buffer management ----------------------------------------------------

void CString::Init()
{
    m_pchData = NilChars();
}

// Does not release the buffer that m_pchData pointed to: a caller that has one keeps its header
// pointer, copies what it needs and then calls Release on it. Both throws come before m_pchData
// changes, so the string is intact after a failure. A length of 0 selects the shared empty buffer,
// which must not be filled.
void CString::AllocBuffer(int nLen)
{
    // Leaves m_pchData on a new buffer of nLen characters (refcount 1).
    if (nLen < 0 || nLen > INT_MAX - static_cast<int>(sizeof(CStringData)) - 16)
        AfxThrowMemoryException();
    if (nLen == 0)
    {
        Init();
        return;
    }
    CStringData* pData = AllocStringData(nLen);
    if (pData == nullptr)
        AfxThrowMemoryException();
    pData->nRefs = 1;
    pData->nDataLength = nLen;
    pData->nAllocLength = nLen;
    pData->data()[nLen] = '\0';
    m_pchData = pData->data();
}

// Drops one reference and frees the buffer when it was the last. The interlocked decrement lets
// strings on different threads share a buffer, since just one of them sees the count reach zero.
void PASCAL CString::Release(CStringData* pData)
{
    if (pData != &g_nil.data && pData->nRefs >= 0 && ::InterlockedDecrement(&pData->nRefs) <= 0)
        FreeStringData(pData);
}

void CString::Release()
{
    CStringData* pData = GetData();
    Init();
    Release(pData);
}

// Gives this string its own buffer when others share it. The shared empty buffer (count -1) passes
// through uncopied, so a caller has to rule out the empty string before it writes characters.
void CString::CopyBeforeWrite()
{
    CStringData* pData = GetData();
    if (pData->nRefs > 1)
    {
        AllocBuffer(pData->nDataLength);
        std::memcpy(m_pchData, pData->data(), static_cast<size_t>(pData->nDataLength) + 1);
        Release(pData);
    }
}

void CString::AssignCopy(int nSrcLen, LPCTSTR lpszSrcData)
{
    if (nSrcLen == 0)
    {
        Empty();
        return;
    }
    CStringData* pData = GetData();
    // A sole owner with enough room writes in place and keeps its capacity. A shared buffer is
    // replaced instead, so the other owners keep their text.
    if (pData->nRefs == 1 && nSrcLen <= pData->nAllocLength)
    {
        // The source may lie inside our own buffer.
        std::memmove(m_pchData, lpszSrcData, static_cast<size_t>(nSrcLen));
    }
    else
    {
        AllocBuffer(nSrcLen); // copy before the old buffer is released
        std::memcpy(m_pchData, lpszSrcData, static_cast<size_t>(nSrcLen));
        Release(pData);
    }
    GetData()->nDataLength = nSrcLen;
    m_pchData[nSrcLen] = '\0';
}

// Joins two pieces in one allocation of the exact size for the operator+ functions. The limit is
// tested by subtraction, since the sum of the lengths could overflow an int.
void CString::ConcatCopy(int nSrc1Len, LPCTSTR lpszSrc1Data, int nSrc2Len, LPCTSTR lpszSrc2Data)
{
    // Only for a freshly initialised (empty) this.
    if (nSrc1Len > INT_MAX - 64 - nSrc2Len)
        AfxThrowMemoryException();
    int nNewLen = nSrc1Len + nSrc2Len;
    if (nNewLen == 0)
        return;
    AllocBuffer(nNewLen);
    std::memcpy(m_pchData, lpszSrc1Data, static_cast<size_t>(nSrc1Len));
    std::memcpy(m_pchData + nSrc1Len, lpszSrc2Data, static_cast<size_t>(nSrc2Len));
}

void CString::ConcatInPlace(int nSrcLen, LPCTSTR lpszSrcData)
{
    if (nSrcLen == 0)
        return;
    CStringData* pData = GetData();
    int nOldLen = pData->nDataLength;
    if (nOldLen > INT_MAX - 64 - nSrcLen)
        AfxThrowMemoryException();
    int nNewLen = nOldLen + nSrcLen;
    if (pData->nRefs == 1 && nNewLen <= pData->nAllocLength)
    {
        // Appending a string to itself works here: the source is the first nOldLen characters, the
        // target starts right after them, and the length was taken before the terminator is
        // overwritten.
        std::memmove(m_pchData + nOldLen, lpszSrcData, static_cast<size_t>(nSrcLen));
    }
    else
    {
        // Grow geometrically so that repeated appends stay linear.
        int nAlloc = nNewLen;
        if (pData->nRefs == 1 && nOldLen > 0)
        {
            // Half as much again: a sole-owned string of 100 characters that gets 1 more is given
            // max(101, 150) = 150, so the next 49 single characters fit in place. A first append
            // to an empty or a shared string allocates the exact length.
            int nGrow = nOldLen / 2;
            nAlloc = (nNewLen > INT_MAX - 64 - nGrow) ? nNewLen : AfxMax(nNewLen, nOldLen + nGrow);
        }
        AllocBuffer(nAlloc);
        std::memcpy(m_pchData, pData->data(), static_cast<size_t>(nOldLen));
        std::memcpy(m_pchData + nOldLen, lpszSrcData, static_cast<size_t>(nSrcLen)); // source still alive
        Release(pData);
    }
    // AllocBuffer recorded the capacity as the length, so the real length must be set here.
    GetData()->nDataLength = nNewLen;
    m_pchData[nNewLen] = '\0';
}

// ---- construction -----------------------------------------------------------

CString::CString()
{
    Init();
}

CString::CString(const CString& stringSrc)
{
    CStringData* pSrc = stringSrc.GetData();
    if (pSrc->nRefs >= 0)
    {
        ::InterlockedIncrement(&pSrc->nRefs);
        m_pchData = stringSrc.m_pchData;
    }
    else
    {
        Init();
    }
}

CString::CString(CString&& stringSrc) noexcept
{
    // The reference changes hands, so the count stays as it is; the source is left on the empty
    // buffer and remains usable.
    m_pchData = stringSrc.m_pchData;
    stringSrc.m_pchData = NilChars();
}

CString::CString(LPCTSTR lpsz)
{
    Init();
    // A pointer value that fits in 16 bits is a string resource id, not an address, and must not
    // be read as text. Null is kept out of this test and gives an empty string.
    if (lpsz != nullptr && IS_INTRESOURCE(lpsz))
    {
        LoadString(LOWORD(reinterpret_cast<DWORD_PTR>(lpsz)));
        return;
    }
    int nLen = SafeStrLen(lpsz);
    if (nLen != 0)
    {
        AllocBuffer(nLen);
        std::memcpy(m_pchData, lpsz, static_cast<size_t>(nLen));
    }
}

CString::CString(LPCTSTR lpch, int nLength)
{
    Init();
    if (lpch == nullptr || nLength <= 0)
        return;
    AllocBuffer(nLength);
    std::memcpy(m_pchData, lpch, static_cast<size_t>(nLength));
}

CString::CString(const unsigned char* psz) : CString(reinterpret_cast<LPCTSTR>(psz)) {}

CString::CString(TCHAR ch, int nRepeat)
{
    Init();
    if (nRepeat >= 1)
    {
        AllocBuffer(nRepeat);
        std::memset(m_pchData, ch, static_cast<size_t>(nRepeat));
    }
}

CString::CString(LPCWSTR lpsz)
{
    Init();
    if (lpsz != nullptr)
        AssignWide(lpsz, static_cast<int>(wcslen(lpsz)));
}

CString::CString(LPCWSTR lpch, int nLength)
{
    Init();
    if (lpch != nullptr && nLength > 0)
        AssignWide(lpch, nLength);
}

void CString::AssignWide(LPCWSTR lpsz, int nLength)
{
    if (lpsz == nullptr || nLength <= 0)
    {
        Empty();
        return;
    }
    // Asks for the byte count first, because a character can take two bytes in a double-byte code
    // page. With nLength passed explicitly the count has no terminator in it; AllocBuffer adds
    // that.
    int nLen = ::WideCharToMultiByte(CP_ACP, 0, lpsz, nLength, nullptr, 0, nullptr, nullptr);
    if (nLen <= 0)
    {
        Empty();
        return;
    }
    CString result;
    result.AllocBuffer(nLen);
    ::WideCharToMultiByte(CP_ACP, 0, lpsz, nLength, result.m_pchData, nLen, nullptr, nullptr);
    *this = static_cast<CString&&>(result);
}

CString::~CString()
{
    Release(GetData());
}

void CString::Empty()
{
    // Nothing to do when the string is already on the shared empty buffer. A buffer of its own
    // with length 0, as Delete can leave, is still released.
    if (GetData()->nDataLength == 0 && GetData()->nRefs < 0)
        return;
    Release();
}

// ---- element access ---------------------------------------------------------

TCHAR CString::GetAt(int nIndex) const
{
    // An index equal to the length is allowed and reads the terminator. SetAt refuses it, since
    // overwriting the terminator would leave the text without an end.
    if (nIndex < 0 || nIndex > GetData()->nDataLength)
        AfxThrowInvalidArgException();
    return m_pchData[nIndex];
}

TCHAR CString::operator[](int nIndex) const
{
    return GetAt(nIndex);
}

void CString::SetAt(int nIndex, TCHAR ch)
{
    if (nIndex < 0 || nIndex >= GetData()->nDataLength)
        AfxThrowInvalidArgException();
    CopyBeforeWrite();
    m_pchData[nIndex] = ch;
}

// ---- assignment and concatenation --------------------------------------------

CString& CString::operator=(const CString& stringSrc)
{
    // Equal pointers cover self-assignment as well as two strings that share a buffer already.
    if (m_pchData != stringSrc.m_pchData)
    {
        CStringData* pSrc = stringSrc.GetData();
        if (pSrc->nRefs < 0)
        {
            Empty();
        }
        else
        {
            ::InterlockedIncrement(&pSrc->nRefs);
            CStringData* pOld = GetData();
            m_pchData = stringSrc.m_pchData;
            Release(pOld);
        }
    }
    return *this;
}

CString& CString::operator=(CString&& stringSrc) noexcept
{
    if (this != &stringSrc)
    {
        CStringData* pOld = GetData();
        m_pchData = stringSrc.m_pchData;
        stringSrc.m_pchData = NilChars();
        Release(pOld);
    }
    return *this;
}

CString& CString::operator=(TCHAR ch)
{
    AssignCopy(1, &ch);
    return *this;
}

CString& CString::operator=(LPCTSTR lpsz)
{
    if (lpsz != nullptr && IS_INTRESOURCE(lpsz))
    {
        LoadString(LOWORD(reinterpret_cast<DWORD_PTR>(lpsz)));
        return *this;
    }
    AssignCopy(SafeStrLen(lpsz), lpsz);
    return *this;
}

CString& CString::operator=(const unsigned char* psz)
{
    return *this = reinterpret_cast<LPCTSTR>(psz);
}

CString& CString::operator=(LPCWSTR lpsz)
{
    AssignWide(lpsz, lpsz == nullptr ? 0 : static_cast<int>(wcslen(lpsz)));
    return *this;
}

CString& CString::operator+=(const CString& string)
{
    ConcatInPlace(string.GetLength(), string.m_pchData);
    return *this;
}

CString& CString::operator+=(TCHAR ch)
{
    ConcatInPlace(1, &ch);
    return *this;
}

CString& CString::operator+=(LPCTSTR lpsz)
{
    ConcatInPlace(SafeStrLen(lpsz), lpsz);
    return *this;
}

void CString::Append(LPCTSTR lpsz, int nLength)
{
    if (lpsz == nullptr || nLength <= 0)
        return;
    ConcatInPlace(nLength, lpsz);
}

CString AFXAPI operator+(const CString& string1, const CString& string2)
{
    CString s;
    s.ConcatCopy(string1.GetLength(), string1.m_pchData, string2.GetLength(), string2.m_pchData);
    return s;
}

CString AFXAPI operator+(const CString& string, TCHAR ch)
{
    CString s;
    s.ConcatCopy(string.GetLength(), string.m_pchData, 1, &ch);
    return s;
}

CString AFXAPI operator+(TCHAR ch, const CString& string)
{
    CString s;
    s.ConcatCopy(1, &ch, string.GetLength(), string.m_pchData);
    return s;
}

CString AFXAPI operator+(const CString& string, LPCTSTR lpsz)
{
    CString s;
    s.ConcatCopy(string.GetLength(), string.m_pchData, SafeStrLen(lpsz), lpsz);
    return s;
}

CString AFXAPI operator+(LPCTSTR lpsz, const CString& string)
{
    CString s;
    s.ConcatCopy(SafeStrLen(lpsz), lpsz, string.GetLength(), string.m_pchData);
    return s;
}

// ---- comparison ---------------------------------------------------------------

int CString::Compare(LPCTSTR lpsz) const
{
    return _mbscmp(U(m_pchData), U(lpsz != nullptr ? lpsz : ""));
}

int CString::CompareNoCase(LPCTSTR lpsz) const
{
    const unsigned char* a = U(m_pchData);
    const unsigned char* b = U(lpsz != nullptr ? lpsz : "");
    const CaseTables& t = GetCaseTables();
    if (!t.singleByte)
        return _mbsicmp(a, b);
    // Both sides folded to lower case, compared as unsigned bytes.
    for (;; ++a, ++b)
    {
        // Lower case decides the order against the characters between 'Z' and 'a': "A" is compared
        // as 97 and sorts after "_" (95), though 'A' itself is 65. A shorter string ends the loop
        // through its zero, which compares as less.
        int ca = t.lower[*a], cb = t.lower[*b];
        if (ca != cb)
            return ca < cb ? -1 : 1;
        if (ca == 0)
            return 0;
    }
}

int CString::Collate(LPCTSTR lpsz) const
{
    return _mbscoll(U(m_pchData), U(lpsz != nullptr ? lpsz : ""));
}

int CString::CollateNoCase(LPCTSTR lpsz) const
{
    return _mbsicoll(U(m_pchData), U(lpsz != nullptr ? lpsz : ""));
}

// ---- extraction ------------------------------------------------------------------

CString CString::Mid(int nFirst) const
{
    // The maximum keeps a large negative start from overflowing the subtraction. A start past the
    // end makes the count negative, which the other overload turns into 0.
    return Mid(nFirst, GetData()->nDataLength - AfxMax(nFirst, 0));
}

CString CString::Mid(int nFirst, int nCount) const
{
    int nLen = GetData()->nDataLength;
    if (nFirst < 0)
        nFirst = 0;
    if (nCount < 0)
        nCount = 0;
    if (nFirst > nLen)
        nFirst = nLen;
    // Compared with what is left, because adding nFirst and nCount could overflow. For "Hello"
    // with start 3 and count 10, 5 - 3 = 2 characters remain and the result is "lo".
    if (nCount > nLen - nFirst)
        nCount = nLen - nFirst;
    if (nFirst == 0 && nCount == nLen)
        return *this;
    return CString(m_pchData + nFirst, nCount);
}

CString CString::Left(int nCount) const
{
    return Mid(0, nCount);
}

CString CString::Right(int nCount) const
{
    int nLen = GetData()->nDataLength;
    if (nCount < 0)
        nCount = 0;
    if (nCount > nLen)
        nCount = nLen;
    return Mid(nLen - nCount, nCount);
}

CString CString::SpanIncluding(LPCTSTR lpszCharSet) const
{
    // _mbsspn gives the byte length of the leading run: "123abc" with the set "0123456789" gives
    // 3, and Left returns "123". A null set counts as an empty one, so nothing matches.
    return Left(static_cast<int>(_mbsspn(U(m_pchData), U(lpszCharSet != nullptr ? lpszCharSet : ""))));
}

CString CString::SpanExcluding(LPCTSTR lpszCharSet) const
{
    return Left(static_cast<int>(_mbscspn(U(m_pchData), U(lpszCharSet != nullptr ? lpszCharSet : ""))));
}

// ---- changes ------------------------------------------------------------------------

CString& CString::MakeUpper()
{
    if (!IsEmpty())
    {
        CopyBeforeWrite();
        const CaseTables& t = GetCaseTables();
        if (t.singleByte)
        {
            // The mapping replaces bytes one for one, so the length stays as it is. The loop ends
            // at the first zero; characters after an embedded zero keep their case.
            for (unsigned char* p = U(m_pchData); *p != 0; ++p)
                *p = t.upper[*p];
        }
        else
        {
            _mbsupr(U(m_pchData));
        }
    }
    return *this;
}

CString& CString::MakeLower()
{
    if (!IsEmpty())
    {
        CopyBeforeWrite();
        const CaseTables& t = GetCaseTables();
        if (t.singleByte)
        {
            for (unsigned char* p = U(m_pchData); *p != 0; ++p)
                *p = t.lower[*p];
        }
        else
        {
            _mbslwr(U(m_pchData));
        }
    }
    return *this;
}

CString& CString::MakeReverse()
{
    if (GetLength() > 1)
    {
        CopyBeforeWrite();
        _mbsrev(U(m_pchData));
    }
    return *this;
}

int CString::Replace(TCHAR chOld, TCHAR chNew)
{
    int nCount = 0;
    if (chOld == chNew)
        return 0;
    int nLen = GetLength();
    for (int i = 0; i < nLen; ++i)
    {
        if (m_pchData[i] == chOld)
        {
            // The buffer is detached at the first match, so a string without one goes on sharing.
            // The index stays valid because the copy has the same characters.
            if (nCount == 0)
                CopyBeforeWrite();
            m_pchData[i] = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(LPCTSTR lpszOld, LPCTSTR lpszNew)
{
    int nOldLen = SafeStrLen(lpszOld);
    if (nOldLen == 0)
        return 0;
    int nNewLen = SafeStrLen(lpszNew);
    int nLen = GetLength();

    // Count first (matches do not overlap; embedded zeros end a segment).
    int nCount = 0;
    for (LPCTSTR p = m_pchData, pEnd = m_pchData + nLen; p < pEnd; p += std::strlen(p) + 1)
    {
        for (LPCTSTR q = p; (q = std::strstr(q, lpszOld)) != nullptr; q += nOldLen)
            ++nCount;
    }
    if (nCount == 0)
        return 0;

    // Worked out in 64 bits before the limit is tested. "a-b-c" with "-" replaced by "--" gives 5
    // + (2 - 1) * 2 = 7; a shorter replacement makes the second term negative.
    long long llNewTotal = static_cast<long long>(nLen) + static_cast<long long>(nNewLen - nOldLen) * nCount;
    if (llNewTotal > INT_MAX - 64)
        AfxThrowMemoryException();
    int nNewTotal = static_cast<int>(llNewTotal);

    // Build the result in a new buffer: the arguments may point into this string.
    CString result;
    result.AllocBuffer(nNewTotal);
    LPTSTR pDest = result.m_pchData;
    LPCTSTR pSrc = m_pchData;
    LPCTSTR pEnd = m_pchData + nLen;
    // Repeats the scan of the counting loop and so finds the same matches, which is what makes
    // nNewTotal the exact size of the output. The two loops must be changed together.
    while (pSrc < pEnd)
    {
        LPCTSTR pSegEnd = pSrc + std::strlen(pSrc);
        LPCTSTR pMatch;
        while ((pMatch = std::strstr(pSrc, lpszOld)) != nullptr)
        {
            std::memcpy(pDest, pSrc, static_cast<size_t>(pMatch - pSrc));
            pDest += pMatch - pSrc;
            std::memcpy(pDest, lpszNew, static_cast<size_t>(nNewLen));
            pDest += nNewLen;
            pSrc = pMatch + nOldLen;
        }
        std::memcpy(pDest, pSrc, static_cast<size_t>(pSegEnd - pSrc));
        pDest += pSegEnd - pSrc;
        pSrc = pSegEnd;
        if (pSrc < pEnd)
        {
            *pDest++ = '\0'; // keep an embedded zero
            ++pSrc;
        }
    }
    *this = static_cast<CString&&>(result);
    return nCount;
}

int CString::Remove(TCHAR chRemove)
{
    int nLen = GetLength();
    if (nLen == 0 || std::memchr(m_pchData, chRemove, static_cast<size_t>(nLen)) == nullptr)
        return 0;
    CopyBeforeWrite();
    // Compacts in place: pDest stays at or behind the read index, so no unread character is
    // overwritten. Removing '-' from "a-b-" leaves "ab" and returns 4 - 2 = 2.
    LPTSTR pDest = m_pchData;
    for (int i = 0; i < nLen; ++i)
        if (m_pchData[i] != chRemove)
            *pDest++ = m_pchData[i];
    int nNewLen = (pDest - m_pchData);
    *pDest = '\0';
    GetData()->nDataLength = nNewLen;
    return nLen - nNewLen;
}

int CString::Insert(int nIndex, TCHAR ch)
{
    TCHAR sz[2] = {ch, 0};
    if (ch == '\0')
        return GetLength();
    return Insert(nIndex, sz);
}

int CString::Insert(int nIndex, LPCTSTR pstr)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nIndex > nLen)
        nIndex = nLen;
    int nInsert = SafeStrLen(pstr);
    if (nInsert == 0)
        return nLen;
    if (nLen > INT_MAX - 64 - nInsert)
        AfxThrowMemoryException();
    // Built aside from head, insert and tail, so pstr may point into this string. "ad" with "bc"
    // at index 1 copies 1 + 2 + 1 characters and returns 4.
    CString result;
    result.AllocBuffer(nLen + nInsert);
    std::memcpy(result.m_pchData, m_pchData, static_cast<size_t>(nIndex));
    std::memcpy(result.m_pchData + nIndex, pstr, static_cast<size_t>(nInsert));
    std::memcpy(result.m_pchData + nIndex + nInsert, m_pchData + nIndex, static_cast<size_t>(nLen - nIndex));
    *this = static_cast<CString&&>(result);
    return GetLength();
}

int CString::Delete(int nIndex, int nCount)
{
    int nLen = GetLength();
    if (nIndex < 0)
        nIndex = 0;
    if (nCount <= 0 || nIndex >= nLen)
        return nLen;
    if (nCount > nLen - nIndex)
        nCount = nLen - nIndex;
    CopyBeforeWrite();
    // The extra 1 takes the terminator along. For "abcdef", index 1 and count 2, 6 - 1 - 2 + 1 = 4
    // bytes move down and "adef" remains.
    std::memmove(m_pchData + nIndex, m_pchData + nIndex + nCount, static_cast<size_t>(nLen - nIndex - nCount) + 1);
    GetData()->nDataLength = nLen - nCount;
    return nLen - nCount;
}

void CString::Truncate(int nNewLength)
{
    if (nNewLength < 0 || nNewLength > GetLength())
        AfxThrowInvalidArgException();
    if (nNewLength == GetLength())
        return;
    // Length 0 gives the buffer back through Empty; a shorter text above 0 stays in a buffer with
    // its old capacity, or in a copy if it was shared.
    if (nNewLength == 0)
    {
        Empty();
        return;
    }
    CopyBeforeWrite();
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

// ---- trimming --------------------------------------------------------------------------

namespace {

struct WhiteSet
{
    bool operator()(TCHAR ch) const { return IsWhite(ch); }
};
struct CharSet1
{
    TCHAR c;
    bool operator()(TCHAR ch) const { return ch == c; }
};
struct CharSetN
{
    LPCTSTR set;
    // strchr also finds the set's own terminator, so without the first test an embedded zero would
    // count as a member.
    bool operator()(TCHAR ch) const { return ch != '\0' && set != nullptr && std::strchr(set, ch) != nullptr; }
};

// Finds the cut by reading and changes the string at most once, so a string with nothing to trim
// stays shared.
template <class Pred>
void TrimRightBy(CString& s, Pred pred)
{
    LPCTSTR p = s;
    int n = s.GetLength();
    while (n > 0 && pred(p[n - 1]))
        --n;
    if (n != s.GetLength())
        s.Truncate(n);
}

template <class Pred>
void TrimLeftBy(CString& s, Pred pred)
{
    LPCTSTR p = s;
    int n = s.GetLength();
    int i = 0;
    while (i < n && pred(p[i]))
        ++i;
    if (i != 0)
        s.Delete(0, i);
}

} // namespace

CString& CString::Trim()
{
    // Right end first: the left trim then has fewer characters to move, and nothing to do when the
    // whole text was white space.
    TrimRightBy(*this, WhiteSet());
    TrimLeftBy(*this, WhiteSet());
    return *this;
}
CString& CString::Trim(TCHAR chTarget)
{
    TrimRightBy(*this, CharSet1{chTarget});
    TrimLeftBy(*this, CharSet1{chTarget});
    return *this;
}
CString& CString::Trim(LPCTSTR lpszTargets)
{
    TrimRightBy(*this, CharSetN{lpszTargets});
    TrimLeftBy(*this, CharSetN{lpszTargets});
    return *this;
}
CString& CString::TrimRight()
{
    TrimRightBy(*this, WhiteSet());
    return *this;
}
CString& CString::TrimRight(TCHAR chTarget)
{
    TrimRightBy(*this, CharSet1{chTarget});
    return *this;
}
CString& CString::TrimRight(LPCTSTR lpszTargets)
{
    TrimRightBy(*this, CharSetN{lpszTargets});
    return *this;
}
CString& CString::TrimLeft()
{
    TrimLeftBy(*this, WhiteSet());
    return *this;
}
CString& CString::TrimLeft(TCHAR chTarget)
{
    TrimLeftBy(*this, CharSet1{chTarget});
    return *this;
}
CString& CString::TrimLeft(LPCTSTR lpszTargets)
{
    TrimLeftBy(*this, CharSetN{lpszTargets});
    return *this;
}

// ---- searching ----------------------------------------------------------------------------

int CString::Find(TCHAR ch) const
{
    return Find(ch, 0);
}

int CString::Find(TCHAR ch, int nStart) const
{
    int nLen = GetLength();
    // Zero is refused because _mbschr would report the terminator. The search starts at nStart but
    // the result counts from the beginning: 'b' in "abcabc" from 2 gives 4.
    if (nStart < 0 || nStart >= nLen || ch == '\0')
        return -1;
    const unsigned char* p = _mbschr(U(m_pchData + nStart), static_cast<unsigned char>(ch));
    return p == nullptr ? -1 : (p - U(m_pchData));
}

int CString::Find(LPCTSTR lpszSub) const
{
    return Find(lpszSub, 0);
}

int CString::Find(LPCTSTR lpszSub, int nStart) const
{
    int nLen = GetLength();
    // A start equal to the length is allowed here, unlike in the search for a character; an empty
    // lpszSub is found there.
    if (lpszSub == nullptr || nStart < 0 || nStart > nLen)
        return -1;
    const unsigned char* p = _mbsstr(U(m_pchData + nStart), U(lpszSub));
    return p == nullptr ? -1 : (p - U(m_pchData));
}

int CString::ReverseFind(TCHAR ch) const
{
    if (ch == '\0')
        return -1;
    const unsigned char* p = _mbsrchr(U(m_pchData), static_cast<unsigned char>(ch));
    return p == nullptr ? -1 : (p - U(m_pchData));
}

int CString::FindOneOf(LPCTSTR lpszCharSet) const
{
    if (lpszCharSet == nullptr)
        return -1;
    const unsigned char* p = _mbspbrk(U(m_pchData), U(lpszCharSet));
    return p == nullptr ? -1 : (p - U(m_pchData));
}

// ---- formatting ---------------------------------------------------------------------------

void CString::AppendFormatV(LPCTSTR lpszFormat, va_list argList)
{
    if (lpszFormat == nullptr)
        AfxThrowInvalidArgException();
    // Two passes: the first measures, the second writes. Each needs its own copy of the list,
    // since reading the arguments uses it up; argList itself stays unread and the caller ends it.
    va_list args;
    va_copy(args, argList);
    int nAdd = _vscprintf(lpszFormat, args);
    va_end(args);
    if (nAdd < 0)
        AfxThrowInvalidArgException();
    if (nAdd == 0)
        return;
    int nOld = GetLength();
    if (nOld > INT_MAX - 64 - nAdd)
        AfxThrowMemoryException();
    LPTSTR p = GetBuffer(nOld + nAdd);
    va_copy(args, argList);
    _vsnprintf(p + nOld, static_cast<size_t>(nAdd) + 1, lpszFormat, args);
    va_end(args);
    ReleaseBuffer(nOld + nAdd);
}

void CString::FormatV(LPCTSTR lpszFormat, va_list argList)
{
    // The arguments may be this string's own characters: format into a new one.
    CString result;
    result.AppendFormatV(lpszFormat, argList);
    *this = static_cast<CString&&>(result);
}

void AFX_CDECL CString::Format(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    FormatV(lpszFormat, args);
    va_end(args);
}

void AFX_CDECL CString::Format(UINT nFormatID, ...)
{
    CString strFormat;
    // LoadString also returns FALSE for an empty resource string, so an empty format throws like a
    // missing one, before this string has changed.
    if (!strFormat.LoadString(nFormatID))
        AfxThrowInvalidArgException();
    va_list args;
    va_start(args, nFormatID);
    FormatV(strFormat, args);
    va_end(args);
}

void AFX_CDECL CString::AppendFormat(LPCTSTR lpszFormat, ...)
{
    va_list args;
    va_start(args, lpszFormat);
    AppendFormatV(lpszFormat, args);
    va_end(args);
}

namespace {

void FormatMessageV(CString& str, LPCTSTR lpszFormat, va_list* pArgs)
{
    LPTSTR lpszTemp = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the platform allocates the text and stores its address
    // through the buffer argument, hence the cast of lpszTemp's address and the LocalFree at the
    // end.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_ALLOCATE_BUFFER, lpszFormat, 0, 0,
                               reinterpret_cast<LPTSTR>(&lpszTemp), 0, pArgs);
    if (n == 0 || lpszTemp == nullptr)
    {
        if (::GetLastError() == ERROR_NOT_ENOUGH_MEMORY)
            AfxThrowMemoryException();
        str.Empty();
        return;
    }
    str = lpszTemp;
    ::LocalFree(lpszTemp);
}

} // namespace

void AFX_CDECL CString::FormatMessage(LPCTSTR lpszFormat, ...)
{
    if (lpszFormat == nullptr)
        AfxThrowInvalidArgException();
    va_list args;
    va_start(args, lpszFormat);
    FormatMessageV(*this, lpszFormat, &args);
    va_end(args);
}

void AFX_CDECL CString::FormatMessage(UINT nFormatID, ...)
{
    CString strFormat;
    if (!strFormat.LoadString(nFormatID))
        AfxThrowInvalidArgException();
    va_list args;
    va_start(args, nFormatID);
    FormatMessageV(*this, strFormat, &args);
    va_end(args);
}

// ---- resources and UTF-16 ---------------------------------------------------------------------

BOOL CString::LoadString(UINT nID)
{
    HINSTANCE hInst = AfxFindStringResourceHandle(nID);
    if (hInst != nullptr)
    {
        // LoadStringW with no buffer gives the resource's own characters.
        LPCWSTR pw = nullptr;
        int nw = ::LoadStringW(hInst, nID, reinterpret_cast<LPWSTR>(&pw), 0);
        if (nw > 0 && pw != nullptr)
        {
            // The characters in the resource are not zero-terminated, so their count has to go
            // along.
            AssignWide(pw, nw);
            return !IsEmpty();
        }
    }
    Empty();
    return FALSE;
}

BSTR CString::AllocSysString() const
{
    int nLen = GetLength();
    // The conversion rejects a length of 0, so an empty string skips it and still gets an
    // allocated BSTR. The explicit length carries embedded zeros over.
    int nw = nLen == 0 ? 0 : ::MultiByteToWideChar(CP_ACP, 0, m_pchData, nLen, nullptr, 0);
    BSTR bstr = ::SysAllocStringLen(nullptr, static_cast<UINT>(nw));
    if (bstr == nullptr)
        AfxThrowMemoryException();
    if (nw > 0)
        ::MultiByteToWideChar(CP_ACP, 0, m_pchData, nLen, bstr, nw);
    bstr[nw] = 0;
    return bstr;
}

BSTR CString::SetSysString(BSTR* pbstr) const
{
    if (pbstr == nullptr)
        AfxThrowInvalidArgException();
    // Made before the old string is freed, so an exception leaves *pbstr valid. The returned BSTR
    // is the one in *pbstr and must be freed once.
    BSTR bstr = AllocSysString();
    ::SysFreeString(*pbstr);
    *pbstr = bstr;
    return bstr;
}

// ---- raw buffer ---------------------------------------------------------------------------------

LPTSTR CString::GetBuffer(int nMinBufLength)
{
    if (nMinBufLength < 0)
        AfxThrowInvalidArgException();
    CStringData* pData = GetData();
    // A new buffer is needed when the text is shared, too short or on the shared empty buffer. Old
    // text and length carry over. The pointer holds until the string next changes its buffer.
    if (pData->nRefs > 1 || nMinBufLength > pData->nAllocLength || pData->nRefs < 0)
    {
        int nOldLen = pData->nDataLength;
        int nAlloc = AfxMax(nMinBufLength, nOldLen);
        if (nAlloc == 0)
            return m_pchData; // the shared empty string: only its terminator may be written
        AllocBuffer(nAlloc);
        std::memcpy(m_pchData, pData->data(), static_cast<size_t>(nOldLen) + 1);
        GetData()->nDataLength = nOldLen;
        Release(pData);
    }
    return m_pchData;
}

LPTSTR CString::GetBuffer()
{
    return GetBuffer(0);
}

void CString::ReleaseBuffer(int nNewLength)
{
    CopyBeforeWrite();
    CStringData* pData = GetData();
    if (pData->nRefs < 0)
        return; // the empty string was never handed out for writing
    // A negative length means that the caller wrote zero-terminated text: GetBuffer(260) filled
    // with "abc" gives 3. The count stops at the capacity, so a text without a zero is cut there.
    if (nNewLength < 0)
        nNewLength = static_cast<int>(strnlen(m_pchData, static_cast<size_t>(pData->nAllocLength)));
    if (nNewLength > pData->nAllocLength)
        AfxThrowInvalidArgException();
    if (nNewLength == 0)
    {
        Release();
        return;
    }
    pData->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
}

LPTSTR CString::GetBufferSetLength(int nNewLength)
{
    if (nNewLength < 0)
        AfxThrowInvalidArgException();
    // Text within both lengths is kept; characters beyond the old length have no set value until
    // the caller writes them.
    GetBuffer(nNewLength);
    if (nNewLength == 0)
    {
        Empty();
        return m_pchData;
    }
    GetData()->nDataLength = nNewLength;
    m_pchData[nNewLength] = '\0';
    return m_pchData;
}

void CString::FreeExtra()
{
    CStringData* pData = GetData();
    if (pData->nRefs >= 0 && pData->nDataLength != pData->nAllocLength)
    {
        // The copy's capacity is exactly nDataLength, and the move assignment lets go of the
        // larger buffer. Other owners of that buffer keep it.
        CString copy(m_pchData, pData->nDataLength);
        *this = static_cast<CString&&>(copy);
    }
}

void CString::Preallocate(int nLength)
{
    int nOld = GetLength();
    GetBuffer(nLength);
    ReleaseBuffer(nOld);
}

// ---- framework helpers ---------------------------------------------------------------------------

void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString)
{
    CString result;
    if (lpszFormat == nullptr)
    {
        rString.Empty();
        return;
    }
    for (LPCTSTR p = lpszFormat; *p != '\0';)
    {
        // "%1 of %2" with "3" and "7" gives "3 of 7". The index is a single digit, so "%12" is the
        // first argument followed by a 2.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9')
        {
            int i = p[1] - '1';
            if (i < nString)
            {
                if (rglpsz != nullptr && rglpsz[i] != nullptr)
                    result += rglpsz[i];
            }
            else
            {
                result.Append(p, 2); // no such argument: keep the text
            }
            p += 2;
            continue;
        }
        // Starting at p + 1 takes at least one character, so a '%' without a digit is copied and
        // the loop moves on. There is no escape for '%': "%%1" gives a '%' and then the first
        // argument.
        LPCTSTR q = p + 1;
        while (*q != '\0' && *q != '%')
            ++q;
        result.Append(p, (q - p));
        p = q;
    }
    rString = static_cast<CString&&>(result);
}

void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1)
{
    CString strFormat;
    // The result is not tested: with a missing resource the format is empty, and so is rString.
    strFormat.LoadString(nIDS);
    AfxFormatStrings(rString, strFormat, &lpsz1, 1);
}

void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2)
{
    CString strFormat;
    strFormat.LoadString(nIDS);
    LPCTSTR args[2] = {lpsz1, lpsz2};
    AfxFormatStrings(rString, strFormat, args, 2);
}

BOOL AFXAPI AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep)
{
    if (lpszFullString == nullptr || iSubString < 0)
    {
        rString.Empty();
        return FALSE;
    }
    // Each round skips one field: for "a,b,c" and index 1 the text moves on to "b,c", and the
    // separator after it ends the field at 1 character.
    while (iSubString--)
    {
        lpszFullString = std::strchr(lpszFullString, chSep);
        if (lpszFullString == nullptr)
        {
            rString.Empty();
            return FALSE;
        }
        ++lpszFullString; // past the separator
    }
    LPCTSTR lpchEnd = std::strchr(lpszFullString, chSep);
    int nLen = lpchEnd == nullptr ? static_cast<int>(std::strlen(lpszFullString)) : (lpchEnd - lpszFullString);
    // An empty field, such as index 1 of "a,,c", still returns TRUE, which tells it from a missing
    // one. The temporary copies the characters before rString drops its old buffer, where
    // lpszFullString may lie.
    rString = CString(lpszFullString, nLen);
    return TRUE;
}
