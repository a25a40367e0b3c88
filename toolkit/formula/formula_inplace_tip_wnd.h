// CExtFormulaInplaceTipWnd: the formula editor's signature tip. A popup tip
// (rectangle without icon, style 6, kept shown while the mouse is
// elsewhere, right against its target) whose text is shown by a read-only
// rich-edit child on the tip's own ink: the
// signature of the function call at the editor's caret with the current
// parameter in bold, or the description of the function focused in the
// function list.
#pragma once

#include "toolkit/frame/edit.h"
#include "toolkit/menu/popup_menu_tip_wnd.h"

class CExtFormulaFunction;
class CExtFormulaInplaceEdit;

class CExtFormulaInplaceTipWnd : public CExtPopupMenuTipWnd
{
    DECLARE_DYNAMIC(CExtFormulaInplaceTipWnd)
public:
    CExtFormulaInplaceTipWnd();
    ~CExtFormulaInplaceTipWnd() override;

    // ---- own operations, in slot order --------------------------------------------
    // The client rectangle less the shadow, the theme's text padding and
    // the margins.
    virtual void GetInnerRect(CRect& rcInner);
    // With a text, replaces the inner edit's text; then formats all of it in
    // the editor's face at 9 points, the bold range in bold.
    virtual void FormatTipText(LPCSTR pszText);

    // The base's, then FormatTipText with the text ("" for null).
    void SetText(const char* pszText) override;
    // A tip shown for rcTarget (screen coordinates) takes the new text where
    // it stands, when the text takes the tip's size: the tip is not hidden
    // and shown again (the window under it would repaint and the tip's
    // shadow be taken again). False, with the text unchanged, otherwise.
    bool ReplaceShownText(const CString& strText, const RECT& rcTarget);

    // The signature of a call of the function with nPresent arguments, the
    // argument nArgument (0: the name) in bold: the parameters shown, named
    // "parm%d" when the function gives no name, optional ones in "[...]",
    // ", ..." for an unbounded list. Of more than 8 parameters only the
    // first two and the four up to two past the argument show, ", ..." in
    // place of the others. Byte offsets of the bold range.
    static CString FormatSignature(const CExtFormulaFunction& function, INT_PTR nPresent, INT_PTR nArgument,
                                   int& nBoldBegin, int& nBoldEnd);

    CExtFormulaInplaceEdit* m_pOwnerEdit = nullptr;
    int m_nBoldBegin = 0, m_nBoldEnd = 0;
    CExtEditBase m_wndInnerEdit;
    int m_nMarginLeft = 0, m_nMarginTop = 0, m_nMarginRight = 0, m_nMarginBottom = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // The tip follows the editor's caret, never the pointer: it lies right
    // below its target (the editor, or the list and the editor), or right
    // above it where there is no room below, wherever the pointer rests.
    bool QueryCursorPos(POINT& pt) override;
    // The ink the theme paints the tip's body with, taken at the middle of
    // the inner edit's place; the inner edit's ground.
    COLORREF GetBodyInk();
};
