// CString: a reference-counted, copy-on-write string of ANSI (code page)
// characters. One pointer wide; the pointer addresses the characters, which
// are always followed by a terminating zero, so it converts to LPCTSTR free.
//
// Never pass a CString itself through "..." (Format, printf, TRACE): GCC
// passes class objects there by hidden reference. Pass (LPCTSTR)s or
// s.GetString().
#pragma once

#include "framework/object.h"

#include <oleauto.h>

// Thrown by the string on failure (defined in framework/exceptions.cpp).
[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();

struct CStringData
{
    long nRefs;       // < 0: the shared empty string, never freed
    int nDataLength;  // characters, without the terminator
    int nAllocLength; // room for characters, without the terminator
    TCHAR* data() { return reinterpret_cast<TCHAR*>(this + 1); }
};

class CString
{
public:
    CString();
    CString(const CString& stringSrc);
    CString(CString&& stringSrc) noexcept;
    // A nullptr pointer gives the empty string; a MAKEINTRESOURCE value loads
    // that string resource.
    CString(LPCTSTR lpsz);
    CString(LPCTSTR lpch, int nLength);
    CString(const unsigned char* psz);
    explicit CString(TCHAR ch, int nRepeat = 1);
    // From UTF-16 through the ANSI code page.
    CString(LPCWSTR lpsz);
    CString(LPCWSTR lpch, int nLength);
    ~CString();

    // Size and buffer
    int GetLength() const { return GetData()->nDataLength; }
    int GetAllocLength() const { return GetData()->nAllocLength; }
    BOOL IsEmpty() const { return GetData()->nDataLength == 0; }
    void Empty();

    TCHAR GetAt(int nIndex) const;      // nIndex may address the terminator
    TCHAR operator[](int nIndex) const; // same
    void SetAt(int nIndex, TCHAR ch);
    operator LPCTSTR() const { return m_pchData; }
    LPCTSTR GetString() const { return m_pchData; }

    // Assignment
    CString& operator=(const CString& stringSrc);
    CString& operator=(CString&& stringSrc) noexcept;
    CString& operator=(TCHAR ch);
    CString& operator=(LPCTSTR lpsz);
    CString& operator=(const unsigned char* psz);
    CString& operator=(LPCWSTR lpsz);

    // Concatenation
    CString& operator+=(const CString& string);
    CString& operator+=(TCHAR ch);
    CString& operator+=(LPCTSTR lpsz);
    void Append(LPCTSTR lpsz, int nLength);
    void AppendChar(TCHAR ch) { *this += ch; }

    friend CString AFXAPI operator+(const CString& string1, const CString& string2);
    friend CString AFXAPI operator+(const CString& string, TCHAR ch);
    friend CString AFXAPI operator+(TCHAR ch, const CString& string);
    friend CString AFXAPI operator+(const CString& string, LPCTSTR lpsz);
    friend CString AFXAPI operator+(LPCTSTR lpsz, const CString& string);

    // Comparison: Compare is the code-page order of _mbscmp, CompareNoCase
    // that of _mbsicmp, Collate/CollateNoCase the locale order.
    int Compare(LPCTSTR lpsz) const;
    int CompareNoCase(LPCTSTR lpsz) const;
    int Collate(LPCTSTR lpsz) const;
    int CollateNoCase(LPCTSTR lpsz) const;

    // Extraction; counts and positions are clamped to the string.
    CString Mid(int nFirst, int nCount) const;
    CString Mid(int nFirst) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(LPCTSTR lpszCharSet) const;
    CString SpanExcluding(LPCTSTR lpszCharSet) const;

    // Changes in place
    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();
    int Replace(TCHAR chOld, TCHAR chNew);
    int Replace(LPCTSTR lpszOld, LPCTSTR lpszNew);
    int Remove(TCHAR chRemove);
    int Insert(int nIndex, TCHAR ch);
    int Insert(int nIndex, LPCTSTR pstr);
    int Delete(int nIndex, int nCount = 1);

    // White space is " \t\n\v\f\r".
    CString& Trim();
    CString& Trim(TCHAR chTarget);
    CString& Trim(LPCTSTR lpszTargets);
    CString& TrimRight();
    CString& TrimRight(TCHAR chTarget);
    CString& TrimRight(LPCTSTR lpszTargets);
    CString& TrimLeft();
    CString& TrimLeft(TCHAR chTarget);
    CString& TrimLeft(LPCTSTR lpszTargets);

    // Searching: the index found, or -1.
    int Find(TCHAR ch) const;
    int Find(TCHAR ch, int nStart) const;
    int Find(LPCTSTR lpszSub) const;
    int Find(LPCTSTR lpszSub, int nStart) const;
    int ReverseFind(TCHAR ch) const;
    int FindOneOf(LPCTSTR lpszCharSet) const;

    // Formatting through the C runtime's printf family (so %I64d works).
    void AFX_CDECL Format(LPCTSTR lpszFormat, ...) __attribute__((format(ms_printf, 2, 3)));
    void AFX_CDECL Format(UINT nFormatID, ...);
    void FormatV(LPCTSTR lpszFormat, va_list argList);
    void AFX_CDECL AppendFormat(LPCTSTR lpszFormat, ...) __attribute__((format(ms_printf, 2, 3)));
    void AppendFormatV(LPCTSTR lpszFormat, va_list argList);
    // FormatMessage inserts (%1, %2!d! ...) through the system.
    void AFX_CDECL FormatMessage(LPCTSTR lpszFormat, ...);
    void AFX_CDECL FormatMessage(UINT nFormatID, ...);

    // The string resource nID, found through the resource-handle chain;
    // FALSE (and the string left empty) when there is none.
    BOOL LoadString(UINT nID);

    // UTF-16 conversions through the ANSI code page.
    BSTR AllocSysString() const;
    BSTR SetSysString(BSTR* pbstr) const;

    // Raw buffer access: GetBuffer returns a private, writable buffer of at
    // least nMinBufLength characters plus the terminator; ReleaseBuffer sets
    // the length (strlen when -1) and ends the access.
    LPTSTR GetBuffer(int nMinBufLength);
    LPTSTR GetBuffer();
    void ReleaseBuffer(int nNewLength = -1);
    LPTSTR GetBufferSetLength(int nNewLength);
    void FreeExtra();
    void Preallocate(int nLength);
    void Truncate(int nNewLength);

protected:
    LPTSTR m_pchData;

    CStringData* GetData() const { return reinterpret_cast<CStringData*>(m_pchData) - 1; }
    void Init();
    void AllocBuffer(int nLen);
    void Release();
    static void PASCAL Release(CStringData* pData);
    void AssignCopy(int nSrcLen, LPCTSTR lpszSrcData);
    void ConcatCopy(int nSrc1Len, LPCTSTR lpszSrc1Data, int nSrc2Len, LPCTSTR lpszSrc2Data);
    void ConcatInPlace(int nSrcLen, LPCTSTR lpszSrcData);
    void CopyBeforeWrite();
    void AssignWide(LPCWSTR lpsz, int nLength);
};

static_assert(sizeof(CString) == sizeof(void*), "CString is one pointer wide");

// ---- comparison operators -------------------------------------------------

inline bool AFXAPI operator==(const CString& s1, const CString& s2)
{
    return s1.GetLength() == s2.GetLength() && s1.Compare(s2) == 0;
}
inline bool AFXAPI operator==(const CString& s1, LPCTSTR s2)
{
    return s1.Compare(s2) == 0;
}
inline bool AFXAPI operator==(LPCTSTR s1, const CString& s2)
{
    return s2.Compare(s1) == 0;
}
inline bool AFXAPI operator==(const CString& s1, TCHAR ch)
{
    return s1.GetLength() == 1 && s1[0] == ch;
}
inline bool AFXAPI operator==(TCHAR ch, const CString& s2)
{
    return s2.GetLength() == 1 && s2[0] == ch;
}
inline bool AFXAPI operator!=(const CString& s1, const CString& s2)
{
    return !(s1 == s2);
}
inline bool AFXAPI operator!=(const CString& s1, LPCTSTR s2)
{
    return !(s1 == s2);
}
inline bool AFXAPI operator!=(LPCTSTR s1, const CString& s2)
{
    return !(s1 == s2);
}
inline bool AFXAPI operator!=(const CString& s1, TCHAR ch)
{
    return !(s1 == ch);
}
inline bool AFXAPI operator!=(TCHAR ch, const CString& s2)
{
    return !(ch == s2);
}

#define AFX_CSTRING_ORDER(op)                                            \
    inline bool AFXAPI operator op(const CString& s1, const CString& s2) \
    {                                                                    \
        return s1.Compare(s2) op 0;                                      \
    }                                                                    \
    inline bool AFXAPI operator op(const CString& s1, LPCTSTR s2)        \
    {                                                                    \
        return s1.Compare(s2) op 0;                                      \
    }                                                                    \
    inline bool AFXAPI operator op(LPCTSTR s1, const CString& s2)        \
    {                                                                    \
        return 0 op s2.Compare(s1);                                      \
    }                                                                    \
    inline bool AFXAPI operator op(const CString& s1, TCHAR ch)          \
    {                                                                    \
        return s1.Compare(CString(ch)) op 0;                             \
    }                                                                    \
    inline bool AFXAPI operator op(TCHAR ch, const CString& s2)          \
    {                                                                    \
        return 0 op s2.Compare(CString(ch));                             \
    }
AFX_CSTRING_ORDER(<)
AFX_CSTRING_ORDER(>)
AFX_CSTRING_ORDER(<=)
AFX_CSTRING_ORDER(>=)
#undef AFX_CSTRING_ORDER

// ---- string helpers of the framework -----------------------------------------

// Replaces %1..%9 in lpszFormat by rglpsz[0..nString-1].
void AFXAPI AfxFormatStrings(CString& rString, LPCTSTR lpszFormat, LPCTSTR const* rglpsz, int nString);
void AFXAPI AfxFormatString1(CString& rString, UINT nIDS, LPCTSTR lpsz1);
void AFXAPI AfxFormatString2(CString& rString, UINT nIDS, LPCTSTR lpsz1, LPCTSTR lpsz2);
// The iSubString-th field of lpszFullString separated by chSep; FALSE past the end.
BOOL AFXAPI AfxExtractSubString(CString& rString, LPCTSTR lpszFullString, int iSubString, TCHAR chSep = '\n');
