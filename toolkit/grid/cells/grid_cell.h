// CExtGridCell: the root of every grid cell, the object standing at one
// position of a grid (an inner cell, an outer header cell, or the default
// cell of a column or row). A cell lives in the memory of its data provider:
// it is created, cloned and destroyed through the provider's allocator with
// the class's own allocation operators below.
//
// The root keeps six fields (provider link, both style words, icon and font
// index, user data) and the operations of a cell in their table order; the layers of
// grid_cell_layers.h add storage for colours, fonts, joins, extents and tips.
#pragma once

#include "framework/framework.h"
#include "toolkit/grid/cells/grid_cell_styles.h"

#include <objidl.h>

#include <cstring>

class CExtGridDataProvider;

class CExtCmdIcon;
class CExtGridWnd;
class CExtGridHitTestInfo;
class CExtGridCellActionContext;
class CExtContentExpandWnd;
class CExtPopupMenuTipWnd;
class CExtPopupInplaceListBox;
class CExtPopupListBoxMenuWnd;
class CToolTipCtrl;
class COleDateTime;
class COleDateTimeSpan;

class CExtGridCell : public CObject
{
    DECLARE_SERIAL(CExtGridCell)
public:
    // The cell whose drop-down popup is open, or null; the destructor clears
    // it when it names the dying cell.
    static CExtGridCell* g_pCellMenuTracking;

    explicit CExtGridCell(CExtGridDataProvider* pDataProvider = nullptr);

    // ---- the operation table, in slot order --------------------------------
    // The painting operations take the paint context: the grid, the DC, the
    // visible and the provider's column and row numbers, the area types
    // (below 0 left or top outer area, 0 inner, above 0 right or bottom),
    // the cell rectangle with its extra space, the cell rectangle, the
    // visible range, the area flags (GridHitFlagsFromAreaTypes) and the state
    // flags (EGCPF_*). The editing operations take the editing context: the
    // editor window, the grid, the positions, the area types and the cell
    // rectangle with extra space, the cell rectangle and the editor
    // rectangle. Where an operation's work needs the grid window, the root
    // does what it can without one (see the folder's README).
    ~CExtGridCell() override;
    // The root's record: both style words, the icon and font indices and
    // the low 32 bits of the user data (sign-extended when read), so both
    // targets write the same bytes.
    void Serialize(CArchive& ar) override;
    virtual LPARAM GetUserData() const;
    virtual LPARAM SetUserData(LPARAM lParam);
    virtual DWORD GetStyle() const;
    // Removes, then adds, starting from the field; answers the old word
    // (through the getter). Two zeros only read.
    virtual DWORD ModifyStyle(DWORD dwStyleAdd, DWORD dwStyleRemove = 0);
    // Defined here: the text cells read the root's word by a qualified call
    // for every pair a sort compares.
    virtual DWORD GetStyleEx() const { return m_dwStyleEx; }
    virtual DWORD ModifyStyleEx(DWORD dwStyleExAdd, DWORD dwStyleExRemove = 0);
    // Whether editing started with the Delete key may clear the value.
    virtual bool IsClearedByDeleteKey() const;
    virtual CExtGridDataProvider* GetDataProvider() const;
    virtual CExtGridDataProvider* SetDataProvider(CExtGridDataProvider* pDataProvider);
    // The hidden states, read through GetStyleEx.
    virtual bool IsEmpty() const;
    virtual bool IsInvisible() const;
    virtual bool IsUndefined() const;
    // Empties the value: the root only marks the cell undefined.
    virtual void ResetValue();
    // ResetValue, then the root's defaults: the cell is detached from its
    // provider.
    virtual void Reset();
    // Copies style words, indices and user data (never the provider link);
    // any cell takes any other through the other's getters.
    virtual void Assign(const CExtGridCell& other);
    // Sort comparison: the first argument and the last are ignored; forwards
    // to CompareEx.
    virtual int Compare(int nReserved, const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask,
                        LPARAM lReserved) const;
    // Values, then styles: both text buffers byte-wise (_mbscmp, its raw
    // answer) when both cells keep one, else both values (GetVariant) by
    // CompareVariants; a tie goes to CompareStyles.
    virtual int CompareEx(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const;
    // The style words under the masks, unsigned; a style mask of 0 answers 0.
    virtual int CompareStyles(const CExtGridCell& other, DWORD dwStyleMask, DWORD dwStyleExMask) const;
    virtual void GetText(CString& strText) const;
    virtual void SetText(LPCTSTR pszText, bool bAllowChangeDataType = false);
    // SetText with a caller's context, which the root passes over.
    virtual void SetTextWithContext(LPCTSTR pszText, bool bAllowChangeDataType, LPVOID pContext);
    // The text as a BSTR (from the thread's code page); VT_EMPTY for an empty
    // text or when the string cannot be had.
    virtual void GetVariant(VARIANT& varValue) const;
    // The cell's own zero-terminated text, or null (the root keeps none).
    virtual LPCTSTR GetTextBuffer() const;
    // A copy of the cell: in the allocator, with this cell's provider link,
    // or null when the block cannot be had; without an allocator a heap copy
    // of the same class with no provider link, or null.
    virtual CExtGridCell* Clone(IMalloc* pMalloc = nullptr) const;
    // True when the background is painted (an empty rectangle counts as
    // painted); false lets the grid paint its own.
    virtual bool PaintBackground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                 LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                 const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // Icon, check mark, buttons, sort arrow, text and content; the answer is
    // PaintContent's.
    virtual bool PaintForeground(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                 LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                 const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    virtual void PaintText(const RECT& rcCellText, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                           const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                           DWORD dwHelperPaintFlags) const;
    // The remaining content; the root paints nothing and answers whether the
    // cell is invisible, empty or undefined.
    virtual bool PaintContent(const RECT& rcCellContent, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                              LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                              const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                              DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // The cell's font: the provider font of the font index, not to be
    // deleted (the grid's hook and the grid font come with the grid window).
    virtual HFONT OnQueryFont(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                              INT nColType, INT nRowType, DWORD dwAreaFlags, bool& bFontMustBeDestroyed,
                              DWORD dwStateFlags = 0) const;
    // The size of the text (at least as high as a sample of every letter and
    // digit) in the cell's font.
    virtual CSize MeasureText(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                              LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                              const RECT& rcVisibleRange, DWORD dwAreaFlags) const;
    virtual void PaintSortArrow(const RECT& rcSortArrow, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                                LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // One button (BUTTON_*); bReserved is always false.
    virtual void PaintButton(const RECT& rcButton, INT nButtonType, bool bPressed, bool bHovered, bool bReserved,
                             bool bEnabled, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                             LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                             const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                             DWORD dwHelperPaintFlags) const;
    virtual void PaintIcon(const CExtCmdIcon* pIcon, const RECT& rcIcon, CExtGridWnd* pGrid, CDC& dc,
                           LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                           DWORD dwHelperPaintFlags) const;
    virtual void PaintCheck(const RECT& rcCheck, bool bPressed, bool bHovered, bool bEnabled, CExtGridWnd* pGrid,
                            CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                            INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                            DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // The check box or radio button in its state (0x0 without a check kind):
    // the paint manager's box size.
    virtual CSize MeasureCheck(bool bPressed, bool bHovered, bool bEnabled, CExtGridWnd* pGrid, CDC& dc,
                               LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                               INT nRowType, const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                               DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    // Lays the cell rectangle out into its parts (each empty unless the part
    // exists): rcCellRest ends as the rectangle left after the parts, and
    // nFocusGlyph is the focus arrow's glyph (-1 none).
    virtual void CalcPartRects(DWORD dwStyle, DWORD dwStyleEx, RECT& rcCellRest, RECT& rcCellContent, RECT& rcCellText,
                               RECT& rcFocusArrow, RECT& rcIcon, RECT& rcCheck, RECT& rcSortArrow, RECT& rcUp,
                               RECT& rcDown, RECT& rcDropDown, RECT& rcEllipsis, const SIZE& sizeFocusArrow,
                               const SIZE& sizeIcon, const SIZE& sizeCheck, const SIZE& sizeSortArrow,
                               INT nButtonExtentUpDown, INT nButtonExtentDropDown, INT nButtonExtentEllipsis,
                               INT& nFocusGlyph, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                               LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                               const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                               DWORD dwHelperPaintFlags) const;
    // Margins of the remaining content (1, the left 2 beside an icon) and of
    // the text (2 left and right).
    virtual void GetContentMargins(RECT& rcMargins, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                   const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                   DWORD dwHelperPaintFlags) const;
    virtual void GetTextMargins(RECT& rcMargins, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                DWORD dwHelperPaintFlags) const;
    // 14 x 14 on an outer cell with a sort arrow, 12 x 12 on an outer cell
    // that reserves the focus arrow (not when printing without its strip).
    virtual CSize MeasureSortArrow(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                   LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                   const RECT& rcVisibleRange, DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    virtual CSize MeasureFocusArrow(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                    LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                    const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                    DWORD dwHelperPaintFlags) const;
    // The width of one shown button of a kind.
    virtual INT GetButtonExtent(INT nButtonType, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo,
                                LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                const RECT& rcCell, const RECT& rcVisibleRange, DWORD dwAreaFlags,
                                DWORD dwHelperPaintFlags) const;
    // "%ld" of the row number plus one on a row header cell, else of the
    // column number plus one.
    virtual void GetOuterNumberText(CString& strText, CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo,
                                    LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                    const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcVisibleRange,
                                    DWORD dwAreaFlags, DWORD dwHelperPaintFlags) const;
    virtual bool IsExtStyleBit8() const;
    // The text and background colours for a paint state; -1 for the DC's
    // colour or the grid's background.
    virtual COLORREF GetTextColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                  LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                  DWORD dwHelperPaintFlags) const;
    virtual COLORREF OnQueryBackColor(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                      LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                      DWORD dwHelperPaintFlags) const;
    // DrawText flags from the style words: the line and ellipsis flags for
    // drawing, the horizontal and vertical alignment when wanted; printing
    // draws unclipped and without the ellipsis.
    virtual UINT QueryDrawTextFlags(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                    INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                                    bool bIncludeHorzFlags = true, bool bIncludeVertFlags = true,
                                    bool bIncludeOtherFlags = true) const;
    virtual UINT QueryValueAlignClass(LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                      INT nRowType, DWORD dwAreaFlags, DWORD dwHelperPaintFlags,
                                      bool bIncludeHorzFlags = true, bool bIncludeVertFlags = true,
                                      bool bIncludeOtherFlags = true) const;
    // Multi-line text without wrapping is measured without DT_WORDBREAK.
    virtual void AdjustTextMeasureFlags(UINT& nDrawTextFlags, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                        LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags) const;
    // Refines the hit record to the part of the cell under its point.
    virtual void HitTestParts(CExtGridWnd* pGrid, CExtGridHitTestInfo& htInfo) const;
    // The pointer entered, left or moved within the cell; the root ignores it.
    virtual void OnCellHoverChange(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, bool bEntering,
                                   bool bLeaving);
    // A press (1) or double-click (2) of a mouse button (1 left) with the
    // message's key flags; true when handled.
    virtual bool OnCellClick(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, UINT nButton, UINT nEvent,
                             UINT nFlags);
    // 0 unchecked, 1 checked, 2 indeterminate (refused by a radio button,
    // which keeps its kind); nothing for a cell without a check kind.
    virtual bool SetCheckState(INT nCheck, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                               const RECT& rcCellExtra, const RECT& rcCell);
    // Whether the cell has the button of a kind (BUTTON_*), and its states
    // (each output may be null): enabled unless read-only or disabled by the
    // extended word, pressed by its pressed bit, stays pressed during the
    // click reaction (all but the drop-down), its repeat delay (300 for the
    // spin buttons, else 0).
    virtual bool QueryButtonInfo(INT nButtonType, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType, bool* pbEnabled = nullptr, bool* pbPressed = nullptr,
                                 bool* pbStayPressed = nullptr, UINT* pnRepeatDelay = nullptr) const;
    // The grid's press tracking of a button: each tick of the press, with
    // whether the pointer is inside and the count of repeats.
    virtual void OnButtonPressed(CExtGridWnd* pGrid, INT nButtonType, bool bMouseInsideButton,
                                 ULONG nPressedTimerCounter, const RECT& rcButton, const RECT& rcCellExtra,
                                 const RECT& rcCell, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    // A click on a button: the drop-down opens the popup list, the spin
    // buttons step the value.
    virtual void OnButtonClicked(CExtGridWnd* pGrid, INT nButtonType, const RECT& rcCellExtra, const RECT& rcCell,
                                 LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo, INT nColType,
                                 INT nRowType);
    // Sets or clears the pressed bit of a button the cell has; answers the
    // old style word.
    virtual DWORD SetButtonPressed(INT nButtonType, bool bPressed = true);
    // Value steps; the root asks the grid's hooks and answers false without
    // them.
    virtual bool CanIncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const;
    virtual bool CanDecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType) const;
    virtual bool IncrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    virtual bool DecrementValue(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);
    // A system key (WM_SYSKEYDOWN, WM_SYSKEYUP) and a key (WM_KEYDOWN,
    // WM_KEYUP) on the focused cell; true when handled.
    virtual bool OnCellSysKey(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags);
    virtual bool OnCellKeyDown(CExtGridWnd* pGrid, bool bKeyDown, UINT nChar, UINT nRepCnt, UINT nFlags);
    // Lets the cell choose the mouse cursor; the root does not.
    virtual bool OnSetCursor(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo);
    // Proportional and absolute extents (type below 0 minimum, 0 current,
    // above 0 maximum) and the extra space after or before the item; the
    // root keeps none and answers false (AccessExtentPercent also clears a
    // value it is asked for).
    virtual bool AccessExtentPercent(double& dExtentPercent, bool bGet = true);
    virtual bool IsEditorAutoSize() const;
    virtual bool AccessExtent(INT& nExtent, bool bGet = true, INT nType = 0);
    virtual bool AccessExtraSpace(INT& nExtraSpace, bool bGet = true, bool bAfter = true);
    // Tool tips: the text of the standard tip, showing it in the grid's tip
    // window, registering it with a tool-tip control; the content-expand
    // popup over a cut text and its painting.
    virtual void GetToolTipText(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, CString& strText) const;
    virtual bool OnShowToolTip(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, CExtPopupMenuTipWnd& wndTip,
                               const RECT& rcArea) const;
    virtual bool UpdateToolTip(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, CToolTipCtrl& wndToolTip,
                               UINT nToolId, const RECT& rcTool) const;
    virtual bool OnContentExpand(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo,
                                 CExtContentExpandWnd& wndContentExpand, const RECT& rcCell, INT nShadowSize) const;
    virtual bool PaintExpandedContent(CDC& dc, const RECT& rcItem, CExtGridWnd* pGrid,
                                      const CExtGridHitTestInfo& htInfo, CExtContentExpandWnd& wndContentExpand,
                                      INT nShadowSize) const;
    virtual INT GetIconIndex() const;
    virtual INT SetIconIndex(INT nIconIndex);
    virtual INT GetFontIndex() const;
    virtual INT SetFontIndex(INT nFontIndex);
    // The provider's icon and font of the indices; null without a provider
    // or for an index outside its table.
    virtual CExtCmdIcon* GetIcon() const;
    virtual CSize GetIconSize() const;
    virtual HFONT GetFont() const;
    // In-place editing. AdjustEditorRect fits the editor rectangle (nothing
    // for an invisible cell or one without in-place editing);
    // CreateInplaceEditor and OnBeginEdit answer the editor window or null.
    virtual void AdjustEditorRect(CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo, LONG nRowNo,
                                  INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                                  RECT& rcEditor) const;
    virtual HWND CreateInplaceEditor(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                     const RECT& rcCell, const RECT& rcEditorUnadjusted, const RECT& rcEditor,
                                     LONG nLastEditedColNo, LONG nLastEditedRowNo);
    virtual HWND OnBeginEdit(CWnd* pWndParent, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                             LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                             const RECT& rcEditor, LONG nLastEditedColNo = -1, LONG nLastEditedRowNo = -1);
    // Sees the editor's messages first; true with lResult when handled.
    virtual bool OnEditorWindowProc(LRESULT& lResult, UINT message, WPARAM wParam, LPARAM lParam, HWND hWndEditor,
                                    CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                    LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                    const RECT& rcCell, const RECT& rcEditor);
    // Sees the editor's pre-translated messages; true keeps one from being
    // translated and dispatched.
    virtual bool OnEditorMessage(MSG& msg, HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                 LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                 const RECT& rcCell, const RECT& rcEditor);
    // Idle work of the editing loop; false when there is none.
    virtual bool OnEditorHook(HWND hWndEditor, CExtGridWnd* pGrid, LONG nIdleCounter);
    // Asked before an edited value is applied (true accepts it).
    virtual bool OnValidateEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                      const RECT& rcCell, const RECT& rcEditor, LPCTSTR pszTextInitial,
                                      LPCTSTR pszTextPrevious, CString& strTextNew, bool bEndEdit);
    virtual bool OnValidateEditedDateTime(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                          const RECT& rcCell, const RECT& rcEditor, const COleDateTime& dtInitial,
                                          const COleDateTime& dtPrevious, COleDateTime& dtNew, bool bEndEdit);
    virtual bool OnValidateEditedDuration(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                          LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                          const RECT& rcCell, const RECT& rcEditor, const COleDateTimeSpan& spanInitial,
                                          const COleDateTimeSpan& spanPrevious, COleDateTimeSpan& spanNew,
                                          bool bEndEdit);
    virtual bool OnValidateEditedHotKey(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                        const RECT& rcCell, const RECT& rcEditor, DWORD dwHotKeyInitial,
                                        DWORD dwHotKeyPrevious, DWORD& dwHotKeyNew, bool bEndEdit);
    virtual bool OnValidateEditedInteger(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                         LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                         const RECT& rcCell, const RECT& rcEditor, INT nInitial, INT nPrevious,
                                         INT& nNew, bool bEndEdit);
    virtual bool OnValidateEditedIPAddress(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                           LONG nColNo, LONG nRowNo, INT nColType, INT nRowType,
                                           const RECT& rcCellExtra, const RECT& rcCell, const RECT& rcEditor,
                                           DWORD dwInitial, DWORD dwPrevious, DWORD& dwNew, bool bEndEdit);
    // When saving, the value becomes the cell's text (SetText): the text
    // itself, the formatted date-time, whole seconds of a duration, the
    // hot key's display text, the integer in decimal, the address as
    // "%d.%d.%d.%d".
    virtual void ApplyEditedText(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                 LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                 const RECT& rcCell, const RECT& rcEditor, LPCTSTR pszText, bool bSave);
    // True where the text is the cell's editing text: the editor was closed
    // without a change.
    bool IsEditedTextUnchanged(LPCTSTR pszText) const;
    virtual void ApplyEditedDateTime(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                     const RECT& rcCell, const RECT& rcEditor, const COleDateTime& dtValue, bool bSave);
    virtual void ApplyEditedDuration(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                     LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                     const RECT& rcCell, const RECT& rcEditor, const COleDateTimeSpan& spanValue,
                                     bool bSave);
    virtual void ApplyEditedHotKey(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                   LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                   const RECT& rcCell, const RECT& rcEditor, DWORD dwHotKey, bool bSave);
    virtual void ApplyEditedInteger(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                    LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                    const RECT& rcCell, const RECT& rcEditor, INT nValue, bool bSave);
    virtual void ApplyEditedIPAddress(HWND hWndEditor, CExtGridWnd* pGrid, LONG nVisibleColNo, LONG nVisibleRowNo,
                                      LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra,
                                      const RECT& rcCell, const RECT& rcEditor, DWORD dwIPAddress, bool bSave);
    // The text editor's options: read-only (style EGCS_READ_ONLY), hidden
    // characters, background and text colour (-1 the editor's own).
    virtual void QueryEditorTextOptions(CExtGridWnd* pGrid, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo,
                                        LONG nColNo, LONG nRowNo, INT nColType, INT nRowType, DWORD dwAreaFlags,
                                        bool& bReadOnly, bool& bHiddenChars, COLORREF& clrBack,
                                        COLORREF& clrText) const;
    // The text the editor starts with: empty for a hidden cell, else GetText.
    virtual void GetTextForEditing(CString& strText) const;
    virtual TCHAR GetPasswordChar() const;
    // Whether a text may become the value (a value class may rewrite it):
    // never an empty one; any other with EGCSEX_ACCEPT_ANY_TEXT, else when
    // ParseText accepts it.
    virtual bool IsTextAcceptable(CString& strText) const;
    // 0 for a text, E_INVALIDARG for none; value classes convert it.
    virtual HRESULT ParseText(LPCTSTR pszText) const;
    // The drop-down popup list of the cell and its list box events.
    virtual bool TrackDropDownPopup(CExtGridCellActionContext& context);
    virtual bool OnPopupListBoxClosedOK(CExtGridCellActionContext& context);
    virtual void OnPopupListBoxQueryItemMargins(CSize& sizeMargins, CExtGridCellActionContext& context,
                                                INT nItemIndex) const;
    virtual void OnPopupListBoxQueryMinSize(CSize& sizeMin, CExtGridCellActionContext& context,
                                            CExtPopupListBoxMenuWnd* pPopup) const;
    virtual void OnPopupListBoxQueryMaxSize(CSize& sizeMax, CExtPopupInplaceListBox& wndListBox,
                                            CExtGridCellActionContext& context) const;
    virtual void OnPopupListBoxCalcSize(CSize& size, CExtPopupInplaceListBox& wndListBox,
                                        CExtGridCellActionContext& context) const;
    virtual bool OnPopupListBoxInitContent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool OnPopupListBoxSelChange(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool OnPopupListBoxSelEndOK(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool OnPopupListBoxSelEndCancel(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool OnPopupListBoxClose(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool OnPopupListBoxItemEvent(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context);
    virtual bool OnPopupListBoxDrawItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                        LPDRAWITEMSTRUCT pDIS);
    virtual bool OnPopupListBoxMeasureItem(CExtPopupInplaceListBox& wndListBox, CExtGridCellActionContext& context,
                                           LPMEASUREITEMSTRUCT pMIS);
    // Press tracking and dragging of an outer header cell (mouse button 1
    // left, 2 right, 4 middle, with the message's key flags): the root
    // takes nothing over and refuses nothing; OnPressTrackMove's answer is
    // not used.
    virtual bool OnPressTrackBegin(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, INT nButton, UINT nFlags);
    virtual bool OnPressTrackMove(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, INT nButton, UINT nFlags,
                                  bool bInside);
    virtual bool OnPressTrackEnd(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, INT nButton, UINT nFlags,
                                 bool bReleasedInside, bool bDragStarted);
    virtual bool OnBeforeOuterDrag(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo, INT nButton, UINT nFlags);
    // Before a dragged outer row or column moves from its place to another,
    // and before one dragged out of the grid is removed.
    virtual INT OnOuterDndMove(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htSource,
                               const CExtGridHitTestInfo& htTarget);
    virtual bool OnOuterDndRemove(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo);
    virtual bool IsExtStyleBit12() const;
    virtual void SetExtStyleBit12(bool bSet);
    // Ten text and ten background colours (index 0 to 9): the root keeps
    // none and answers -1.
    virtual COLORREF SetTextColorAt(INT nIndex, COLORREF clr);
    virtual COLORREF GetTextColorAt(INT nIndex) const;
    virtual COLORREF SetBackColorAt(INT nIndex, COLORREF clr);
    virtual COLORREF GetBackColorAt(INT nIndex) const;
    // The chosen sets to -1 through the setters.
    virtual void ResetColors(bool bText = true, bool bBack = true);
    // Index by index, the other's background colour, then its text colour.
    virtual void AssignColors(const CExtGridCell& other, bool bText = true, bool bBack = true);
    // Index by index, background then text colour, as signed numbers; the
    // first difference decides.
    virtual int CompareColors(const CExtGridCell& other, bool bText = true, bool bBack = true) const;
    // The colour block: the count 10, then the text and background colour
    // of each index. Loading resets the chosen colours to -1 first and
    // drops the pairs beyond index 9.
    virtual void SerializeColors(CArchive& ar, bool bText = true, bool bBack = true);
    virtual LPCTSTR GetCustomTipText() const;
    virtual void SetCustomTipText(LPCTSTR pszText);
    // The join span: (1, 1) for a cell that is not joined; the root keeps
    // none. SetJoin answers the previous span.
    virtual CSize SetJoin(INT nColumns, INT nRows);
    virtual CSize GetJoin() const;
    virtual void ResetJoin();
    virtual void AssignJoin(const CExtGridCell& other);
    virtual int CompareJoin(const CExtGridCell& other) const;
    // The join span's columns and rows (32-bit, signed).
    virtual void SerializeJoin(CArchive& ar);
    virtual void QueryJoin(CSize& sizeJoin, CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType,
                           INT nRowType) const;
    // Nine optional font attributes, a set, a get and a reset each: the root
    // keeps none (get answers false and leaves the output alone).
    virtual void SetFontHeight(LONG nValue);
    virtual bool GetFontHeight(LONG& nValue) const;
    virtual void ResetFontHeight();
    virtual void SetFontWidth(LONG nValue);
    virtual bool GetFontWidth(LONG& nValue) const;
    virtual void ResetFontWidth();
    virtual void SetFontWeight(LONG nValue);
    virtual bool GetFontWeight(LONG& nValue) const;
    virtual void ResetFontWeight();
    virtual void SetFontItalic(BYTE nValue);
    virtual bool GetFontItalic(BYTE& nValue) const;
    virtual void ResetFontItalic();
    virtual void SetFontUnderline(BYTE nValue);
    virtual bool GetFontUnderline(BYTE& nValue) const;
    virtual void ResetFontUnderline();
    virtual void SetFontStrikeOut(BYTE nValue);
    virtual bool GetFontStrikeOut(BYTE& nValue) const;
    virtual void ResetFontStrikeOut();
    virtual void SetFontCharSet(BYTE nValue);
    virtual bool GetFontCharSet(BYTE& nValue) const;
    virtual void ResetFontCharSet();
    virtual void SetFontQuality(BYTE nValue);
    virtual bool GetFontQuality(BYTE& nValue) const;
    virtual void ResetFontQuality();
    virtual void SetFontFaceName(LPCTSTR pszValue);
    virtual bool GetFontFaceName(CString& strValue) const;
    virtual void ResetFontFaceName();
    // The content size: in a window's DC with the state flags 0, with a
    // grid at a position, in a DC with state flags (a window without a
    // handle is dropped), computed, and its width or height.
    virtual CSize MeasureCell(CExtGridWnd* pGrid, CDC& dc) const;
    virtual CSize MeasureCellWithState(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                       LONG nRowNo, INT nColType, INT nRowType) const;
    virtual CSize MeasureCellInDC(CExtGridWnd* pGrid, CDC& dc, DWORD dwHelperPaintFlags) const;
    virtual CSize OnMeasureContent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                   LONG nRowNo, INT nColType, INT nRowType, DWORD dwHelperPaintFlags) const;
    virtual INT MeasureCellExtent(CExtGridWnd* pGrid, CDC& dc, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                                  LONG nRowNo, INT nColType, INT nRowType, bool bWidth) const;
    // The check-box glyph as the paint manager draws it: the larger width and
    // height of both box states, in the DC or a desktop DC.
    virtual void MeasureCheckGlyph(CSize& size, CDC* pDC, CExtGridWnd* pGrid) const;
    // The cell's part of a grid command (GRID_COMMAND_* codes): copy and
    // text-only take part as they are; cut, paste, clear and drop reset the
    // value first; anything else is declined.
    virtual bool OnBeforeAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo,
                                      LONG nRowNo);
    virtual bool OnAfterAccelCommand(DWORD dwCommand, CExtGridWnd* pGrid, CArchive* pArchive, LONG nColNo, LONG nRowNo);
    // Shows the cell's own tip text; false without one.
    virtual bool ShowCustomTip(CExtGridWnd* pGrid, const CExtGridHitTestInfo& htInfo);

    // The kinds of cell buttons.
    enum e_button_type_t : INT
    {
        BUTTON_ELLIPSIS = 0,
        BUTTON_DROPDOWN = 1,
        BUTTON_UP = 2,
        BUTTON_DOWN = 3,
    };

    // The grid command codes the cells look at.
    enum e_grid_command_t : DWORD
    {
        GRID_COMMAND_COPY = 0x1,
        GRID_COMMAND_CUT = 0x2,
        GRID_COMMAND_PASTE = 0x4,
        GRID_COMMAND_CLEAR = 0x200,
        GRID_COMMAND_TEXT_ONLY = 0x8000,
        GRID_COMMAND_DROP = 0x10000,
    };

    void InitDefaults();
    CExtGridCell& operator=(const CExtGridCell& other);
    // QueryButtonInfo: the button exists and is enabled.
    bool IsButtonEnabled(INT nButtonType, CExtGridWnd* pGrid = nullptr, LONG nColNo = 0, LONG nRowNo = 0,
                         INT nColType = 0, INT nRowType = 0) const;
    // OnMeasureContent in a client DC of the window (a desktop DC without
    // one).
    CSize MeasureContent(CExtGridWnd* pGrid) const;
    bool GetExtent(INT& nExtent, INT nType = 0) const;
    bool SetExtent(INT nExtent, INT nType = 0);
    bool GetExtentPercent(double& dExtentPercent) const;
    bool SetExtentPercent(double dExtentPercent);
    bool GetExtraSpace(INT& nExtraSpace, bool bAfter = true) const;
    bool SetExtraSpace(INT nExtraSpace, bool bAfter = true);

    // Cell memory: with an allocator and a size, the allocator's Alloc; a
    // failure (or no allocator) is null, or the memory exception when bThrow
    // is set. The plain forms serve cells on the heap. The compiler takes
    // any operator new for one that never answers null unless built with
    // -fcheck-new, so code that checks the answer calls AllocCellBlock, the
    // operator's body, by name.
    static void* AllocCellBlock(size_t nSize, IMalloc* pMalloc, bool bThrow);
    static void* operator new(size_t nSize, IMalloc* pMalloc, bool bThrow)
    {
        return AllocCellBlock(nSize, pMalloc, bThrow);
    }
    static void operator delete(void* pBlock, IMalloc* pMalloc, bool bThrow);
    static void* operator new(size_t nSize) { return ::operator new(nSize); }
    static void operator delete(void* pBlock) { ::operator delete(pBlock); }

protected:
    // Clone's common steps for a class T: its block from the allocator, its
    // constructor with the source's provider link, then Assign (a throwing
    // constructor or Assign gives the block back); without an allocator a heap object
    // of the source's runtime class, Assign, and every exception swallowed.
    template <class T>
    static CExtGridCell* CloneAs(const T& source, IMalloc* pMalloc)
    {
        if (pMalloc == nullptr)
            return CloneOnHeap(source);
        void* pBlock = AllocCellBlock(sizeof(T), pMalloc, false);
        if (pBlock == nullptr)
            return nullptr;
        T* pCopy = nullptr;
        try
        {
            pCopy = ::new (pBlock) T(source.GetDataProvider());
        }
        catch (...)
        {
            CExtGridCell::operator delete(pBlock, pMalloc, false);
            throw;
        }
        try
        {
            pCopy->Assign(source);
        }
        catch (...)
        {
            pCopy->~T();
            CExtGridCell::operator delete(pBlock, pMalloc, false);
            throw;
        }
        return pCopy;
    }
    static CExtGridCell* CloneOnHeap(const CExtGridCell& source);
    // What a click on an inner cell does before the cell reacts: the focus
    // on the cell and the selection by the grid's selection mode.
    static void FocusCellForClick(CExtGridWnd* pGrid, LONG nColNo, LONG nRowNo, INT nColType, INT nRowType);

private:
    CExtGridDataProvider* m_pDataProvider;
    DWORD m_dwStyle;
    DWORD m_dwStyleEx;
    INT m_nIconIndex;
    INT m_nFontIndex;
    LPARAM m_lParam;
};

// Where a cell stands, from its column and row area types: 0x104 left,
// 0x108 right outer area, plus 0x101 top or 0x102 bottom; 0x200 inner.
DWORD GridHitFlagsFromAreaTypes(INT nColType, INT nRowType);

// Compares two cell texts byte-wise in the multibyte code page, as
// _mbscmp answers (strcmp's answer where that code page, asked once, has one
// byte a character).
int CompareGridCellTextsMultiByte(LPCTSTR pszLeft, LPCTSTR pszRight);
// Whether that code page has one byte a character, asked once when the
// program starts.
extern const bool g_bGridCellTextsSingleByte;
inline int CompareGridCellTexts(LPCTSTR pszLeft, LPCTSTR pszRight)
{
    if (!g_bGridCellTextsSingleByte)
        return CompareGridCellTextsMultiByte(pszLeft, pszRight);
    // strcmp's answer (bytes compared unsigned), inline: sorting compares
    // texts that mostly differ in their first bytes, where a library call
    // costs more than the comparison.
    const unsigned char* pLeft = reinterpret_cast<const unsigned char*>(pszLeft);
    const unsigned char* pRight = reinterpret_cast<const unsigned char*>(pszRight);
    while (*pLeft != 0 && *pLeft == *pRight)
    {
        ++pLeft;
        ++pRight;
    }
    return int(*pLeft) - int(*pRight);
}

// Runs the cell's destructor, then gives its block back through
// CExtGridCell::operator delete (null is ignored).
void DestroyGridCell(CExtGridCell* pCell, IMalloc* pMalloc, bool bThrow = false);
// A new cell of the class inside the allocator: a heap instance cloned into
// it, the heap instance deleted. Null for a class that is not a cell or
// cannot be created, or when the copy cannot be had; with bThrow a missing
// copy raises the memory exception and exceptions go on to the caller.
CExtGridCell* CreateGridCellFromClass(CRuntimeClass* pRuntimeClass, IMalloc* pMalloc, bool bThrow = true);
// The cell's class record, then its record. False when an exception was
// swallowed (without bThrow); with bThrow it goes on to the caller.
bool StoreGridCellToArchive(CExtGridCell& cell, CArchive& ar, bool bThrow = false);
// Reads a class record that must name a cell class, makes the cell in the
// allocator (CreateGridCellFromClass) and loads it. A null reference, a
// class that is not a cell or an exception answer null without bThrow;
// with bThrow the first two raise CArchiveException::badClass and an
// exception goes on. A cell whose loading failed is destroyed.
CExtGridCell* LoadGridCellFromArchive(CArchive& ar, IMalloc* pMalloc, bool bThrow = false);
