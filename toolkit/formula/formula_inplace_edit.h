// CExtFormulaInplaceEdit: the editor a formula cell opens in the formula
// grid. The grid's text editor (commit, cancel, navigation, sizing) made a
// rich-edit control when the grid's formula style has 0x008: every change
// parses the text (repaired when it does not parse), colours and upper-cases
// its references, numbers, strings and function names, collects the
// references the grid frames in matching colours, offers the function names
// matching the word at the caret in the function list and shows the
// signature of the call at the caret in a tip. Without 0x008 it is the
// grid's plain "EDIT" with none of this.
//
// The colouring shows around the caret and sets only what changed, with the
// control's undo suspended (see ShowColoring).
//
// State bits: 0 colouring (changes are not handled meanwhile), 1 a live
// reference is animated by timer 777, 2 a reference is being inserted by
// pointing, 3 a reference is being rewritten by a frame drag.
//
// Pointing at cells and the reference frames' drags live in
// formula_inplace_edit_pointing.cpp.
#pragma once

#include "toolkit/controls/scroll_bar_nsb.h"
#include "toolkit/formula/formula_inplace_list_box.h"
#include "toolkit/formula/formula_inplace_tip_wnd.h"
#include "toolkit/grid/editors/grid_inplace_edit.h"
#include "toolkit/grid/range_set.h"

#include <vector>

class CExtFormulaDataManager;
class CExtFormulaGridCell;
class CExtFormulaGridWnd;
class CExtFormulaItem;
class CExtGridHitTestInfo;
struct ITextDocument;

class CExtFormulaInplaceEdit : public CExtGridInplaceEdit
{
    DECLARE_DYNAMIC(CExtFormulaInplaceEdit)
public:
    enum : BYTE
    {
        FIE_COLORIZING = 0x01,
        FIE_LIVE_REFERENCE = 0x02,
        FIE_POINTING = 0x04,
        FIE_TRACKING_FRAME = 0x08,
        FIE_BUSY_MASK = FIE_LIVE_REFERENCE | FIE_POINTING | FIE_TRACKING_FRAME,
    };
    // Posted to itself: the signature tip follows the caret.
    static constexpr UINT WM_UPDATE_FUNCTION_TIP = WM_USER + 22;
    // Posted to itself: the caret left the coloured stretch of the text.
    static constexpr UINT WM_COLOR_AROUND_CARET = WM_USER + 23;
    // The repair of a text that does not parse cuts it at most this many
    // times (one character each).
    static constexpr int MAX_REPAIR_CUTS = 32;
    // The rich edit's text limit: any text a cell holds.
    static constexpr LONG MAX_TEXT_LENGTH = 0x7FFFFFFE;

    CExtFormulaInplaceEdit(HWND hWndParent, CExtGridWnd& wndGrid, CExtGridCell& cell, LONG nVisibleColNo,
                           LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                           LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1);
    ~CExtFormulaInplaceEdit() override;

    // ---- own operations, in slot order --------------------------------------------
    // The reference inserted last while it is animated (advancing its dash
    // phase with bAdvance); null otherwise, the animation then stopped.
    virtual CExtFormulaItem* GetLiveReference(bool bAdvance);
    // Bit 1 and the timer off, the manager's selection span (-1, -1), the
    // grid repainted.
    virtual void StopLiveReference();
    // The edited cell and the owner grid; the framework's user exception for
    // another class.
    virtual CExtFormulaGridCell* GetFormulaCell();
    virtual CExtFormulaGridWnd* GetFormulaGrid();
    virtual CExtFormulaDataManager* GetDataManager();
    // Parses the text (repairing it when it does not parse), colours it,
    // collects the displayed references, repaints the grid when they
    // changed and updates the tip.
    virtual void ReparseAndColorize();
    // Upper-cases the text of [begin, end) when that changes it.
    virtual void UpperCaseTextRange(LONG nBegin, LONG nEnd);
    // Bold, italic and colour of [begin, end) (nothing for an empty span).
    virtual void FormatTextRange(LONG nBegin, LONG nEnd, bool bBold, bool bItalic, COLORREF clr);
    // Replaces [begin, end) with a text of the same length (a function name
    // written in the case the set knows it in); another length is refused.
    virtual void ReplaceTextRange(LONG nBegin, LONG nEnd, LPCSTR pszText);
    // Drags the hot reference's frame, rewriting the reference.
    virtual void TrackReferenceFrame(CExtGridHitTestInfo& hit);
    // Inserts (or replaces) a reference to the cell, row or column hit and
    // drags it into a range; true when it did.
    virtual bool PointAtCell(CExtGridHitTestInfo& hit);
    // The function list (made when bCreate and missing); null without a rich
    // edit, without 0x080 and 0x100, or when it cannot be made.
    virtual CExtNSB<CExtFormulaInplaceListBox>* GetFunctionList(bool bCreate);
    // The signature tip with a rich edit and 0x010; else null.
    virtual CExtFormulaInplaceTipWnd* GetFunctionTip();
    // With bLater posts WM_UPDATE_FUNCTION_TIP; else shows the signature of
    // the call at the caret, or hides the tip.
    virtual void UpdateFunctionTip(bool bLater);

    // ---- overrides ----------------------------------------------------------------
    // "RICHEDIT" with formula style 0x008 (riched32.dll loaded once first),
    // else the grid's class.
    HWND CreateInplaceWindow(DWORD dwExStyle, LPCSTR lpszClassName, LPCSTR lpszWindowName, DWORD dwStyle, int x, int y,
                             int nWidth, int nHeight, HWND hWndParent, HMENU hMenu, HINSTANCE hInstance,
                             LPVOID lpParam) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    // ---- state --------------------------------------------------------------------
    bool IsRichEdit() const { return (m_nOptions & OPT_RICH_MODE) != 0; }
    BYTE GetFormulaEditState() const { return m_nFormulaEditState; }
    int GetDashPhase() const { return m_nDashPhase; }
    UINT_PTR GetLiveTimerId() const { return m_nLiveTimerId; }
    const CHARFORMATA& GetDefaultCharFormat() const { return m_cfDefault; }
    CExtFormulaItem* GetTokenTree() const { return m_pTokenTree; }
    // The references of the current text the grid frames
    // (CollectDisplayReferences of the last colouring).
    const CExtGridRangeSet& GetDisplayedReferenceSet() const { return m_setDisplayedReferences; }
    // The range of the last EN_PROTECTED not caused by EM_SETCHARFORMAT.
    LONG GetProtectedBegin() const { return m_nProtectedBegin; }
    LONG GetProtectedEnd() const { return m_nProtectedEnd; }

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;

    // The reflected EN_CHANGE: colouring, then completion.
    void OnChangeReflected();
    // The reflected EN_PROTECTED: the range recorded, the change allowed.
    LRESULT OnProtectedReflected(const ENPROTECTED* pProtected);
    // The list placed under the word beginning at nWordBegin and shown.
    void PlaceFunctionList(CExtFormulaInplaceListBox& wndList, LONG nWordBegin);
    // Tab with the list shown: the choice replaces the word; true when done.
    bool CompleteFromFunctionList();
    void HideFunctionList();
    // A key while a live reference is animated (pointing file); true with
    // the answer when the key was taken.
    bool HandleLiveReferenceKey(UINT nKey, LRESULT& lResult);
    // The call whose list the caret continues after a separator, where the
    // repair closed the text before it ("=SUM(A1,B2," parsed as
    // "=SUM(A1,B2)"): the argument after the last one; null otherwise.
    CExtFormulaItem* FindCallOfOpenArgument(LONG nCaret, INT_PTR& nArgument, INT_PTR& nPresent);
    // The length of the text the repair cut and closed with ")" to parse
    // it; -1 when the tree is not such a cut's.
    LONG m_nClosedCutLength = -1;
    // The last failed parses, as far as each looked: any text beginning
    // with those characters (and longer) fails the same way, and so does
    // the same text again where the parse looked at all of it. Forgotten
    // when a text is set.
    struct FailedParse
    {
        CString strSeen;
        int nReach;
        bool bWhole; // strSeen is the whole text parsed
    };
    static constexpr size_t MAX_FAILED_PARSES = 8;
    std::vector<FailedParse> m_vecFailedParses;
    // Parses a text into a tree; null when it does not parse.
    CExtFormulaItem* ParseText(const CString& strText);
    CString GetEditorText() const;

    // While a colouring runs, the three operations above write into a copy
    // of the text and its formats. A text of several lines is coloured range
    // by range.
    struct ColorizeBatch;
    ColorizeBatch* m_pColorizeBatch = nullptr;
    // Parses and colours strText: the control's text, or with bSetText the
    // text a WM_SETTEXT brings, which then goes in coloured in one step.
    void ColorizeText(const CString& strText, bool bSetText);
    // One line of text is coloured only around the caret (the line shows a
    // part of it): the characters within the stretch take their wanted
    // formats, the others the plain one, so that the control holds few runs
    // however long the formula. Only what differs from the control's
    // formats (as last set, the characters changed since unknown) is set:
    // a few ranges one by one, else the span that differs streamed in as
    // RTF; the whole text when it is being set. Undo is suspended
    // meanwhile, so the control's undo keeps the user's own edits.
    void ShowColoring(const CString& strControlText, bool bSetText, LONG nCaret);
    // Streams [begin, end) of the wanted text in with the given formats, the
    // whole text when bWholeText.
    void StreamFormattedText(LONG nBegin, LONG nEnd, bool bWholeText, const std::vector<DWORD>& vecFormats);
    // The characters of the wanted text either side of nCaret within
    // nPercent percent of the client width, at each character's narrowest
    // advance: with the caret on the line (it always is, also in an editor
    // resized) the line shows no character outside the stretch of 100
    // percent.
    void GetStretchWithin(LONG nCaret, int nPercent, LONG& nBegin, LONG& nEnd) const;
    // Whether the coloured stretch serves a caret at nCaret: it holds every
    // character the line can show, and none past half a width more (the
    // control's paint costs each run of the line, shown or not).
    bool ColoredStretchServes(LONG nCaret) const;
    // Each character's narrowest advance in the editor's font, in pixels,
    // plain, bold or italic (measured once; for a character outside the
    // printable ASCII ones, the narrowest of all).
    const std::vector<int>& CharacterAdvances() const;
    mutable std::vector<int> m_vecCharacterAdvances;
    // Before a printable character is typed at a caret without selection:
    // the control's insertion format set to the one the character most
    // likely gets (the token's before the caret when it continues a name
    // or a number, else the plain one), so that the character goes in
    // with a format known here and mostly right (no step on the control
    // afterwards to colour it).
    void PrepareTypedCharacter(char ch);
    // Before the first change of a colouring: the selection hidden and the
    // painting off (undone after it only when something changed).
    void TouchControl();
    bool m_bControlTouched = false;
    // Suspends (or resumes) the control's undo through its text document.
    void SuspendUndo(bool bSuspend);
    LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // The control's text and each character's packed format (flags << 24 |
    // colour) as last set; the text and formats the last parse wants; the
    // coloured stretch.
    CString m_strShownText;
    std::vector<DWORD> m_vecShownFormats;
    CString m_strWantedText;
    std::vector<DWORD> m_vecWantedFormats;
    LONG m_nColoredBegin = 0, m_nColoredEnd = 0;
    bool m_bColorAroundCaretPosted = false;
    // The insertion format PrepareTypedCharacter set, and where: the one
    // character typed there has it.
    LONG m_nTypedAt = -1;
    DWORD m_dwTypedFormat = 0;
    // The character about to be typed makes the word it ends a cell
    // reference (B, then 7): the word changes colour after it goes in, so
    // the painting is held over the key and the line painted once, after
    // the colouring (else the control painted the line with the key, and the
    // colouring had it painted again). Cleared by the colouring that gives
    // the painting back.
    bool m_bTypedMakesReference = false;
    bool m_bKeyPaintingHeld = false;
    ITextDocument* m_pTextDocument = nullptr;
    bool m_bTextDocumentAsked = false;

    UINT m_nColorizeCount = 0; // colourings finished
    BYTE m_nFormulaEditState = 0;
    UINT_PTR m_nLiveTimerId = 777;
    int m_nDashPhase = 0;
    CHARFORMATA m_cfDefault;
    LONG m_nProtectedBegin = 0, m_nProtectedEnd = 0;
    LONG m_nSavedSelBegin = 0, m_nSavedSelEnd = 0;
    CExtFormulaItem* m_pTokenTree = nullptr;
    // The text m_pTokenTree was parsed from (the text as typed, or as the
    // repair made it).
    CString m_strTokenTreeText;
    CExtNSB<CExtFormulaInplaceListBox> m_wndFunctionList;
    CExtFormulaInplaceTipWnd m_wndFunctionTip;
    CExtGridRangeSet m_setDisplayedReferences;
    // One displayed reference as the grid paints it: its colour, whether it
    // is a set of rectangles (tinted and outlined as one) and its rectangles.
    struct ShownFrame
    {
        COLORREF clr = COLORREF(-1);
        bool bSet = false;
        std::vector<CRect> vecRects;
        bool operator==(const ShownFrame& other) const
        {
            return clr == other.clr && bSet == other.bSet && vecRects == other.vecRects;
        }
    };
    // The frames the grid shows, in the text's order (the order they are
    // painted in, one over the other); after a change the grid repaints the
    // cells of the places whose frame changed, before and after, and
    // nothing else.
    std::vector<ShownFrame> m_vecShownFrames;
    void InvalidateChangedFrames();
};
