// CExtEditWithBehavior: a themed edit whose typing, deleting, pasting and
// text setting are governed by a behaviour object (CBehaviorBase). A concrete
// edit inherits from the edit and from a behaviour, and the behaviour's owner
// is the edit itself. The same classes work on a rich-edit window, whose text
// is then streamed in and out, protected and coloured.
//
// CExtEditMasked: the mask behaviour (CBehaviorMasked) on an edit. Every mask
// character that equals a rule's character is an input position of that rule
// ("#" digit, "@" letter, "$" letter or digit by default); every other
// character is a literal shown as it is. Empty input positions show the
// placeholder ("_") while the fill option is on.
#pragma once

#include "toolkit/frame/edit.h"

class CExtEditWithBehavior : public CExtEdit
{
    DECLARE_DYNAMIC(CExtEditWithBehavior)
public:
    class CBehaviorBase;
    class CBehaviorMasked;

    enum : int
    {
        RICH_NORMAL = 0,
        RICH_READ_ONLY = 1,
        RICH_DISABLED = 2,
    };

    CExtEditWithBehavior();

    virtual void SetText(LPCTSTR sText);
    virtual void GetText(CString& sText);
    virtual CString GetTrimmedText();
    virtual void OnRichTextUpdated();
    virtual LRESULT OnRichProtected(ENPROTECTED* pProtected);
    virtual void ReapplyValidText();
    virtual void GetValidText(CString& sText);
    virtual bool QueryCharAllowed(UINT nChar);

    // Gives the current selection of a rich edit the text colour.
    void SetSelectionTextColor(COLORREF clr);
    // WM_PASTE: the control pastes, then the text is cut back to what the
    // behaviour accepts and the selection from before is restored.
    LRESULT PasteAndFilter();
    // A behaviour that takes a pasted text (empty when the clipboard has
    // none) as typed characters does so and answers true; false leaves the
    // paste to the filter above.
    virtual bool PasteAsTyped(const CString& sPasted);

    // Sends the edit a key-down of its own (the Delete of a cut, a clear or
    // a Backspace), which skips the clipboard-key mapping.
    void SendInternalKeyDown(UINT nVirtKey);

    bool IsRichMode() const { return (m_nOptions & OPT_RICH_MODE) != 0; }
    bool IsReadOnlyEdit() const { return IsReadOnly(); }

    // Rich-mode colours (-1: the system colour): index RICH_NORMAL,
    // RICH_READ_ONLY or RICH_DISABLED.
    COLORREF m_clrRichText[3];
    COLORREF m_clrRichBack[3];

protected:
    enum : BYTE
    {
        STATE_FORMATTING = 0x01,
        STATE_CUTTING = 0x02,
    };
    BYTE m_nBehaviorState;
    int m_nInternalKeys = 0;

    // Undo of the last change the user made (EM_UNDO, WM_UNDO, Ctrl+Z, the
    // context menu): the text and selection before it; an undo undoes
    // itself. A text set by code clears it, as in the platform's edit.
    struct UndoPoint
    {
        explicit UndoPoint(CExtEditWithBehavior& edit);
        ~UndoPoint();
        UndoPoint(const UndoPoint&) = delete;
        UndoPoint& operator=(const UndoPoint&) = delete;
        CExtEditWithBehavior& m_edit;
        HWND m_hWnd;
        CString m_sText;
        int m_nStart = 0, m_nEnd = 0;
    };
    int m_nUserChanges = 0; // user changes being handled
    bool m_bCanUndo = false;
    CString m_sUndoText;
    int m_nUndoStart = 0, m_nUndoEnd = 0;
    bool Undo();
    // The window procedure's own handling, behind the undo bookkeeping.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    // The rich-edit state index of the window.
    int RichStateIndex() const;
    // The character format and background of the rich set-up (the text colour
    // taken with or without the edit's own colour).
    void ApplyRichFormat(bool bUseOwnTextColor);
    // Sets the text as it is (rich: stream in, then OnRichTextUpdated).
    void SetTextNow(LPCTSTR sText);

    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnRichProtectedNotify(NMHDR* pNMHDR, LRESULT* pResult);

    DECLARE_MESSAGE_MAP()
};

class CExtEditWithBehavior::CBehaviorBase
{
public:
    CBehaviorBase() = default;
    virtual ~CBehaviorBase() = default;

    virtual void BuildValidText(CString& sText, bool bApply) = 0;
    virtual void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) = 0;
    virtual void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual void OnKillFocus(CWnd* pNewWnd);
    virtual LRESULT OnPaste(WPARAM wParam, LPARAM lParam);
    virtual void DefaultHandling();
    virtual void ReapplyText();
    virtual bool QueryCharAllowed(UINT nChar);

    // Default processing, then the edit's OnRichTextUpdated.
    void DefaultAndRefresh();
    // New flags = nAdd | (flags & ~nRemove); true (and the text re-applied)
    // when they changed.
    bool ModifyBehaviorFlags(DWORD nAdd, DWORD nRemove);
    DWORD GetBehaviorFlags() const { return m_dwBehaviorFlags; }

    CExtEditWithBehavior* m_pEditWithBehaviorWnd = nullptr;

protected:
    DWORD m_dwBehaviorFlags = 0;

    bool HasWindow() const
    {
        return m_pEditWithBehaviorWnd != nullptr && m_pEditWithBehaviorWnd->GetSafeHwnd() != nullptr;
    }
};

class CExtEditWithBehavior::CBehaviorMasked : public CExtEditWithBehavior::CBehaviorBase
{
public:
    typedef int (*PFN_VALIDATE)(UINT nChar);
    typedef UINT (*PFN_CONVERT)(UINT nChar);

    class CharRule
    {
    public:
        CharRule();
        CharRule(char chMask, PFN_VALIDATE pfnValidate, PFN_CONVERT pfnConvert = nullptr,
                 COLORREF clrRule = COLORREF(-1));
        virtual ~CharRule() = default;
        CharRule(const CharRule&) = default;
        CharRule& operator=(const CharRule&) = default;

        virtual bool Validate(UINT nChar) const;
        virtual UINT Convert(UINT nChar) const;
        virtual void Serialize(CArchive& ar);

        char m_chMask;
        COLORREF m_clrRule;
        PFN_VALIDATE m_pfnValidate;
        PFN_CONVERT m_pfnConvert;
    };

    class CharRuleArray : public CArray<CharRule, const CharRule&>
    {
    public:
        // Count, then per rule its character (sign-extended) and colour, all
        // 32-bit little-endian. Loading keeps the functions of the rules of
        // the same character that were in the array, and gives the standard
        // characters their standard functions.
        void Serialize(CArchive& ar);
        // The index of the rule of the character, -1 when none.
        int FindRule(char chMask) const;
    };

    enum : BYTE
    {
        OPT_INSERT = 0x01,
        OPT_FILL = 0x02,
        OPT_SKIP_TO_NEXT_FIELD = 0x04,
    };

    // The three standard rules: "#" digit, "@" letter, "$" letter or digit.
    static void AddDefaultRules(CharRuleArray& arrRules);

    explicit CBehaviorMasked(LPCTSTR sMask = "");

    void BuildValidText(CString& sText, bool bApply) override;
    void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;

    virtual void NormalizeText(bool bAppendLiterals);
    virtual void OnTextNormalizing(CString& sText);

    void SetMaskText(LPCTSTR sMask);
    CString GetMaskText() const { return m_sMask; }
    char GetPlaceholderChar() const { return m_chPlaceholder; }
    void SetPlaceholderChar(char ch);
    bool GetSkipToNextField() const { return (m_nMaskOptions & OPT_SKIP_TO_NEXT_FIELD) != 0; }
    // Returns the previous value.
    bool SetSkipToNextField(bool bSkip);
    bool GetInsertMode() const { return (m_nMaskOptions & OPT_INSERT) != 0; }
    void SetInsertMode(bool bInsert) { SetOption(OPT_INSERT, bInsert); }
    bool GetFillMode() const { return (m_nMaskOptions & OPT_FILL) != 0; }
    void SetFillMode(bool bFill) { SetOption(OPT_FILL, bFill); }
    CharRuleArray& GetCharRules() { return m_arrRules; }

    // The mask position holds an input position (of a rule).
    bool IsInputPosition(int nPos) const;

protected:
    CharRuleArray m_arrRules;
    CString m_sMask;
    BYTE m_nMaskOptions;
    char m_chPlaceholder;
    BYTE m_nMaskState; // bit 0: the current Delete comes from a Backspace
    // Where the last skip to the next field left the selection's start, and
    // the text then (-1: no skip since the last key): the literal it passed,
    // typed next, is that literal even where the field would take it as data.
    int m_nSkippedTo = -1;
    CString m_sTextAtSkip;

    void SetOption(BYTE nBit, bool bOn)
    {
        m_nMaskOptions = static_cast<BYTE>(bOn ? (m_nMaskOptions | nBit) : (m_nMaskOptions & ~nBit));
    }
    const CharRule* RuleAt(int nPos) const;
    // The display text without its literals, and a display position as a
    // raw position.
    CString RawText(const CString& sText) const;
    int RawPosition(const CString& sText, int nPos) const;
    void ReplaceSelection(const CString& s);
    void SetRawText(const CString& sRaw);
    bool CompleteTrailingLiterals();
    // Selects the field after the input position when nPos ends a field,
    // its value kept; true when a field was selected.
    bool SkipToNextField(int nPos);
    // Types one character at the selection; false when the mask refuses it
    // (nothing changed then). A pasted character may also be the
    // placeholder, which leaves its position empty.
    bool TypeChar(UINT nChar, bool bPasted);
    // Whether the key would be typed at nPos (after a selection there is
    // cleared).
    bool WouldTake(int nPos, UINT nChar, bool bPasted);
    bool TakesAt(const CharRule& rule, UINT nChar, bool bPasted) const;
    // An input position behind literals one of which is the character: the
    // separator already passed, typed again.
    bool IsPassedLiteral(int nPos, char ch) const;
    void GetOwnerSel(int& nStart, int& nEnd) const;
    void SetOwnerSel(int nStart, int nEnd);
    CString GetOwnerText() const;
    bool IsReadOnlyOwner() const;
};

class CExtEditMasked : public CExtEditWithBehavior, public CExtEditWithBehavior::CBehaviorMasked
{
    DECLARE_DYNCREATE(CExtEditMasked)
public:
    explicit CExtEditMasked(LPCTSTR sMask = "");

    void GetValidText(CString& sText) override;
    void OnRichTextUpdated() override;
    // A text whose every character the mask takes as typed goes in as typed
    // (its literals placed between the digits); any other is refused whole
    // with a beep, and the field, its selection and its undo stay as they
    // were (answers true either way: nothing is left to the filter).
    bool PasteAsTyped(const CString& sPasted) override;

    // The window's messages go to the behaviour.
    afx_msg void OnChar(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    afx_msg void OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags) override;
    afx_msg void OnKillFocus(CWnd* pNewWnd) override;

protected:
    DECLARE_MESSAGE_MAP()
};
