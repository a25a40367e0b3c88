/*
 * Keeps a sequence of DWORD character codes beside two flag words, and edits, compares and
 * serializes it. AssignText and GetText convert from and to text, while the indexed methods work
 * on the array directly. AppendChar and RemoveAllChars go through the virtual InsertChar and
 * RemoveChars, so an override of those two sees their edits as well. Assign replaces flags and
 * characters together, whereas Empty and AssignText leave the flags alone.
 */
#include "toolkit/theme/core/customize_cmd_key_tip.h"

#include "toolkit/theme/core/archive_clone.h"

// A versionable schema makes MFC accept an object stored under another schema number instead of
// rejecting it. Serialize does not ask for that number, so a changed field order would misread
// tips already stored.
IMPLEMENT_SERIAL(CExtCustomizeCmdKeyTip, CObject, VERSIONABLE_SCHEMA | 1)

CExtCustomizeCmdKeyTip::CExtCustomizeCmdKeyTip() : m_dwFlags(0), m_dwFlags2(0) {}

CExtCustomizeCmdKeyTip::CExtCustomizeCmdKeyTip(DWORD dwChar) : m_dwFlags(0), m_dwFlags2(0)
{
    // A code of 0 is itself the terminator, so it gives an empty tip.
    const TCHAR szText[2] = {static_cast<TCHAR>(dwChar), 0};
    AssignText(szText);
}

CExtCustomizeCmdKeyTip::CExtCustomizeCmdKeyTip(const CExtCustomizeCmdKeyTip& other)
    : CObject(), m_dwFlags(0), m_dwFlags2(0)
{
    Assign(other);
}

CExtCustomizeCmdKeyTip::~CExtCustomizeCmdKeyTip() = default;

CExtCustomizeCmdKeyTip& CExtCustomizeCmdKeyTip::operator=(const CExtCustomizeCmdKeyTip& other)
{
    Assign(other);
    return *this;
}

void CExtCustomizeCmdKeyTip::Serialize(CArchive& ar)
{
    CObject::Serialize(ar);
    if (ar.IsStoring())
    {
        ar << m_dwFlags << m_dwFlags2;
        ar.WriteCount(static_cast<DWORD_PTR>(m_arrChars.GetSize()));
        for (INT_PTR i = 0; i < m_arrChars.GetSize(); ++i)
            ar << m_arrChars[i];
        return;
    }
    DWORD dwFlags = 0;
    DWORD dwFlags2 = 0;
    ar >> dwFlags >> dwFlags2;
    const DWORD_PTR nCount = ar.ReadCount();
    CArray<DWORD, DWORD> arrChars;
    for (DWORD_PTR i = 0; i < nCount; ++i)
    {
        DWORD dwChar = 0;
        ar >> dwChar;
        arrChars.Add(dwChar);
    }
    // The members change only after the whole record has been read, so an archive exception part
    // way leaves the tip as it was.
    m_dwFlags = dwFlags;
    m_dwFlags2 = dwFlags2;
    m_arrChars.Copy(arrChars);
}

void CExtCustomizeCmdKeyTip::Empty()
{
    RemoveAllChars();
}

bool CExtCustomizeCmdKeyTip::IsEmpty() const
{
    return m_arrChars.GetSize() == 0;
}

CExtCustomizeCmdKeyTip* CExtCustomizeCmdKeyTip::Clone() const
{
    return CloneThroughArchiveAs(*this);
}

void CExtCustomizeCmdKeyTip::AssignText(LPCTSTR lpszText)
{
    RemoveAllChars();
    if (lpszText == nullptr)
        return;
    // The step through unsigned char prevents sign extension: a signed char holding 0xE9 is stored
    // as 0xE9, not as 0xFFFFFFE9.
    for (; *lpszText != 0; ++lpszText)
        AppendChar(static_cast<DWORD>(static_cast<unsigned char>(*lpszText)));
}

void CExtCustomizeCmdKeyTip::Assign(const CExtCustomizeCmdKeyTip& other)
{
    // Without this test a self-assignment would empty the source before Copy reads it.
    if (&other == this)
        return;
    Empty();
    m_dwFlags = other.m_dwFlags;
    m_dwFlags2 = other.m_dwFlags2;
    m_arrChars.Copy(other.m_arrChars);
}

bool CExtCustomizeCmdKeyTip::IsEqual(const CExtCustomizeCmdKeyTip& other) const
{
    const int nCount = GetCharCount();
    if (nCount != other.GetCharCount())
        return false;
    for (int i = 0; i < nCount; ++i)
    {
        if (m_arrChars[i] != other.m_arrChars[i])
            return false;
    }
    return true;
}

CString CExtCustomizeCmdKeyTip::GetText(int nStart) const
{
    CString sText;
    for (int i = nStart < 0 ? 0 : nStart; i < GetCharCount(); ++i)
        sText += static_cast<TCHAR>(m_arrChars[i]);
    return sText;
}

DWORD CExtCustomizeCmdKeyTip::GetFlags() const
{
    return m_dwFlags;
}

DWORD CExtCustomizeCmdKeyTip::ModifyFlags(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwFlags;
    // A bit in both masks ends up cleared: old 1, add 6, remove 3 gives 7 & ~3 = 4, and 1 is
    // returned.
    m_dwFlags = (dwOld | dwAdd) & ~dwRemove;
    return dwOld;
}

DWORD CExtCustomizeCmdKeyTip::GetFlags2() const
{
    return m_dwFlags2;
}

DWORD CExtCustomizeCmdKeyTip::ModifyFlags2(DWORD dwAdd, DWORD dwRemove)
{
    const DWORD dwOld = m_dwFlags2;
    m_dwFlags2 = (dwOld | dwAdd) & ~dwRemove;
    return dwOld;
}

int CExtCustomizeCmdKeyTip::GetCharCount() const
{
    return static_cast<int>(m_arrChars.GetSize());
}

DWORD CExtCustomizeCmdKeyTip::GetCharAt(int nIndex) const
{
    return nIndex >= 0 && nIndex < GetCharCount() ? m_arrChars[nIndex] : 0;
}

void CExtCustomizeCmdKeyTip::SetCharAt(int nIndex, DWORD dwChar)
{
    if (nIndex >= 0 && nIndex < GetCharCount())
        m_arrChars[nIndex] = dwChar;
}

void CExtCustomizeCmdKeyTip::InsertChar(int nIndex, DWORD dwChar)
{
    if (nIndex < 0 || nIndex >= GetCharCount())
        m_arrChars.Add(dwChar);
    else
        m_arrChars.InsertAt(nIndex, dwChar);
}

int CExtCustomizeCmdKeyTip::RemoveChars(int nStart, int nCount)
{
    const int nHave = GetCharCount();
    if (nStart < 0 || nStart >= nHave || nCount <= 0)
        return 0;
    // Comparing with the remainder avoids the overflow that nStart + nCount could cause. With 5
    // characters, start 3 and count 10, the count becomes 2.
    if (nCount > nHave - nStart)
        nCount = nHave - nStart;
    m_arrChars.RemoveAt(nStart, nCount);
    return nCount;
}

int CExtCustomizeCmdKeyTip::RemoveAllChars()
{
    return RemoveChars(0, GetCharCount());
}

bool CExtCustomizeCmdKeyTip::MatchPrefix(const CExtCustomizeCmdKeyTip& other, int n) const
{
    // With the default n, an empty other tip matches everything, and "FA" matches "F" but "F" does
    // not match "FA".
    if (n < 0)
        n = other.GetCharCount();
    if (other.GetCharCount() < n || GetCharCount() < n)
        return false;
    for (int i = 0; i < n; ++i)
    {
        if (m_arrChars[i] != other.m_arrChars[i])
            return false;
    }
    return true;
}
