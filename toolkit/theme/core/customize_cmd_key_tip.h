// CExtCustomizeCmdKeyTip: the key tip of a command, the short sequence of
// characters the user types in key-tip mode to reach it, and the holder a
// tool bar keeps of the characters typed so far. A small value object with
// two flag words that it only keeps, copies, compares and stores (the menus,
// the tool bars and the ribbon give them meaning). It sits beside the screen
// tip because the popup menus and the tool bars read both.
#pragma once

#include "framework/framework.h"

class CExtCustomizeCmdKeyTip : public CObject
{
    DECLARE_SERIAL(CExtCustomizeCmdKeyTip)
public:
    CExtCustomizeCmdKeyTip();
    // A tip holding the one character.
    explicit CExtCustomizeCmdKeyTip(DWORD dwChar);
    CExtCustomizeCmdKeyTip(const CExtCustomizeCmdKeyTip& other);
    ~CExtCustomizeCmdKeyTip() override;
    CExtCustomizeCmdKeyTip& operator=(const CExtCustomizeCmdKeyTip& other);

    // DWORD flags, DWORD second flags, the character count (the archive's
    // count form) and one DWORD per character. Reading takes the characters
    // one by one, so a count larger than the archive raises the archive's
    // end-of-file exception instead of allocating for it.
    void Serialize(CArchive& ar) override;

    // Removes the characters; the flags stay.
    virtual void Empty();
    virtual bool IsEmpty() const;
    // A copy through an archive in memory; nullptr on any failure.
    virtual CExtCustomizeCmdKeyTip* Clone() const;
    // The characters of the text in order (nullptr: none).
    virtual void AssignText(LPCTSTR lpszText);
    virtual void Assign(const CExtCustomizeCmdKeyTip& other);
    // The same characters in the same order; the flags do not count.
    virtual bool IsEqual(const CExtCustomizeCmdKeyTip& other) const;
    // The characters from nStart to the end, one text character each.
    virtual CString GetText(int nStart = 0) const;
    virtual DWORD GetFlags() const;
    // Flags = (old | add) & ~remove; answers the old flags.
    virtual DWORD ModifyFlags(DWORD dwAdd, DWORD dwRemove = 0);
    virtual DWORD GetFlags2() const;
    virtual DWORD ModifyFlags2(DWORD dwAdd, DWORD dwRemove = 0);
    virtual int GetCharCount() const;
    // 0 outside the characters.
    virtual DWORD GetCharAt(int nIndex) const;
    // Ignored outside the characters.
    virtual void SetCharAt(int nIndex, DWORD dwChar);
    // Before the index; a negative index or one past the end appends.
    virtual void InsertChar(int nIndex, DWORD dwChar);
    // Up to nCount characters from nStart (cut at the end); 0 for a start
    // outside the characters or a count of 0 or less. Answers how many went.
    virtual int RemoveChars(int nStart, int nCount);
    virtual int RemoveAllChars();
    // Whether the first n characters of both tips are equal (n negative: the
    // other's count); false when either tip has fewer than n.
    virtual bool MatchPrefix(const CExtCustomizeCmdKeyTip& other, int n = -1) const;

    void AppendChar(DWORD dwChar) { InsertChar(-1, dwChar); }

protected:
    DWORD m_dwFlags;
    DWORD m_dwFlags2;
    CArray<DWORD, DWORD> m_arrChars;
};
