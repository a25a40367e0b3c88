// CExtIconEditDlg: the modal, resizable icon editor (template 30058). A tools
// bar at the left, the magnified editing surface in the middle, a colour
// palette at the right, a preview at actual size, two information panes
// (image or selection size, pixel under the mouse) and OK / Cancel. It edits
// a copy of m_icon and writes the result back only when OK is pressed after
// a change. With a profile section it remembers its placement and the
// editor's state (zoom, scroll position, colours, tools, grid).
//
// The sources: icon_edit_dlg.cpp (the dialog, its commands, the state
// string) and icon_edit_panes.cpp (the five pane classes, the keyboard table
// and the transparent-area brush).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/controls/colour/colour_palette_wnd.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/toolbar/iconedit/image_edit_wnd.h"
#include "toolkit/toolbar/tool_control_bar.h"

class CExtIconEditDlg : public CExtNCW<CExtResizableDialog>
{
public:
    enum : WORD
    {
        // centre, margin, image frame, focus on click, grid, solid grid
        DEFAULT_EDITOR_STYLE = 0x00ED,
        // centre, read-only, no wheel
        DEFAULT_PREVIEW_STYLE = 0x0103,
    };
    enum : DWORD
    {
        DEFAULT_PALETTE_STYLE = 0x0657,
    };
    enum : UINT
    {
        // The editor's timer that notices the mouse leaving the image.
        CURSOR_PIXEL_TIMER_ID = 1075,
        CURSOR_PIXEL_TIMER_MS = 50,
    };
    enum : int
    {
        // The highest zoom of the zoom commands and the numeric-pad keys.
        MAX_ZOOM = 16,
    };
    // The nine tool families with several variants, in the order of the
    // state string's fields 7..15.
    enum eFamily : int
    {
        FAMILY_BRUSH,
        FAMILY_AIRBRUSH,
        FAMILY_LINE,
        FAMILY_RECT,
        FAMILY_FILLED_RECT,
        FAMILY_ROUND_RECT,
        FAMILY_FILLED_ROUND_RECT,
        FAMILY_ELLIPSE,
        FAMILY_FILLED_ELLIPSE,
        FAMILY_COUNT
    };

    // The editing surface: keeps the preview, the palette and the
    // information panes in step and carries the dialog's keyboard table.
    class CSurfaceEditor : public CExtImageEditWnd
    {
    public:
        // Reads whether Shift and Ctrl are held while a key is handled;
        // replaceable so that a test can hold modifiers without pressing them.
        typedef void (*ModifierReader)(bool& bShift, bool& bCtrl);
        static ModifierReader g_pfnReadModifiers;

        int UndoRedo(int nSteps) override;
        bool PasteFromClipboard(bool bRedraw) override;
        void PaintTransparentBackground(CDC& dc) override;
        void QueryTransformOptions(UINT nFlags, bool bWholeImage, bool* pbStretch, bool* pbSmooth,
                                   COLORREF* pclrTransparent, COLORREF* pclrFill) override;
        void OnColorChanged(bool bLeft, COLORREF clrOld, COLORREF clrNew) override;
        void OnSelectionChanged(const RECT& rcSelection, bool bTracking) override;
        BOOL PreTranslateMessage(MSG* pMsg) override;

        // Maps the cursor to the image; a change starts or stops timer 1075
        // and refreshes the information panes.
        void TrackCursorPixel();
        // The preview shows a copy of the image with its floating selection.
        void UpdatePreview();
        // Opens the drop-down menu of the tools-bar button of the command.
        bool TrackToolMenu(UINT nCmdID);
        // The keyboard table for one key-down: true when the key was consumed.
        bool HandleKeyTable(UINT nVirtKey);

        CExtIconEditDlg* GetDialog() const;
        CPoint m_ptCursorPixel = CPoint(-1, -1);
        CSize m_sizeFeedback = CSize(0, 0);
        bool m_bReentryLeft = false;
        bool m_bReentryRight = false;
        HBRUSH m_hTransparentBrush = nullptr;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        void PostCommand(UINT nCmdID);
    };

    // The read-only preview; the editor feeds it.
    class CSurfaceViewer : public CExtImageEditWnd
    {};

    // The palette with a cell for the transparent colour.
    class CPaletteViewer : public CExtColorPaletteWnd
    {
    public:
        bool OnSelectedColorChanged(bool bColorA, COLORREF clrOld, COLORREF clrNew, bool bRedraw) override;
        CString GetCellTipText(int nIndex, int x, int y, const RECT& rc, COLORREF clr) override;
        void PaintColorCell(CDC& dc, int nIndex, const RECT& rc, COLORREF clr, COLORREF clrFrame) override;

        CExtIconEditDlg* GetDialog() const;
        HBRUSH m_hTransparentBrush = nullptr;
        COLORREF m_clrTransparent = static_cast<COLORREF>(-1);
        bool m_bReentryA = false;
        bool m_bReentryB = false;
    };

    // A themed label with an icon at its left; its window text is a format
    // string the dialog fills.
    class CInfoWnd : public CWnd
    {
    public:
        // Registers "Talvex-IconEditDlg-InfoWnd" once per process and loads
        // the icon resource (nIconId 0: none).
        CInfoWnd(UINT nIconId, int cx, int cy);
        ~CInfoWnd() override;
        static bool RegisterInfoWndClass();

        CExtCmdIcon m_icon;
        CString m_strFormat;

    protected:
        void PreSubclassWindow() override;
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
        void PaintInfo(CDC& dc);
    };

    // The tools bar: panel rows, always 16 x 16 images.
    class CIconToolsToolbar : public CExtToolControlBar
    {
    public:
        CIconToolsToolbar();
        bool IsLargeIcons() const override;
    };

    explicit CExtIconEditDlg(CWnd* pParent = nullptr);
    ~CExtIconEditDlg() override;

    // The image in and out.
    CExtCmdIcon m_icon;
    // Empty: the template's caption stays.
    CString m_strCaption;
    // Where the placement (position entry) and the editor state (state
    // entry) are kept; all empty: nothing is saved or restored.
    CString m_strProfileSection;
    CString m_strEntryPosition;
    CString m_strEntryState;
    // Each replaces the whole style word of its pane.
    WORD m_wEditorStyle = DEFAULT_EDITOR_STYLE;
    WORD m_wPreviewStyle = DEFAULT_PREVIEW_STYLE;
    DWORD m_dwPaletteStyle = DEFAULT_PALETTE_STYLE;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;
    BOOL PreTranslateMessage(MSG* pMsg) override;
    // Runs the dialog's own commands and answers their update requests
    // (check, enable, the undo and redo texts).
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    bool SavePosition() override;
    bool LoadPosition(bool bForceHide = false) override;

    // A subclass's chance to ask before unsaved changes are dropped; here
    // cancel true, apply false.
    virtual void QueryCancel(bool& bCancel, bool& bApply);
    // The name of an undo action (1..22), empty for others.
    virtual CString GetUndoActionName(int nActionId) const;
    // Refreshes the size and position panes.
    virtual void UpdateInfoPanes();

    // The editor state as the profile keeps it: sixteen comma-separated
    // numbers; ApplyStateString takes one and answers whether it had exactly
    // sixteen numbers.
    CString BuildStateString() const;
    bool ApplyStateString(LPCTSTR pszState);

    // The tool a variant command selects, -1 for another command; the family
    // of a variant command or family button (-1 for another).
    static int VariantCommandTool(UINT nCmdID);
    static int VariantCommandFamily(UINT nCmdID);
    // The initial zoom of an image size: 8, 4 above 16, 2 above 32, 1 above
    // 64 (both sides).
    static int InitialZoomFor(CSize sizeImage);
    // The 8 x 8 striped pattern brush of transparent areas (the hatch brush
    // when it cannot be made); the caller deletes it.
    static HBRUSH CreateTransparentAreaBrush();

    CSurfaceEditor& GetEditor() { return m_wndEditor; }
    CSurfaceViewer& GetPreview() { return m_wndPreview; }
    CPaletteViewer& GetPalette() { return m_wndPalette; }
    CIconToolsToolbar& GetToolBar() { return m_wndToolBar; }
    CInfoWnd& GetSizePane() { return m_wndSizePane; }
    CInfoWnd& GetPositionPane() { return m_wndPositionPane; }
    HBRUSH GetTransparentAreaBrush() const { return m_hTransparentBrush; }
    int GetRememberedTool(int nFamily) const;
    HICON GetDialogIcon() const { return m_hIcon; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    // Runs one of the dialog's own commands; false for another id.
    bool RunCommand(UINT nCmdID);
    // The check and enable state of one of the dialog's own commands.
    bool UpdateCommand(CCmdUI* pCmdUI);
    bool InitProfile();
    bool InitToolBar();
    void RepositionToolBar();
    void OnSizeMessage(UINT nType);
    void UnbindProfile();

    CSurfaceEditor m_wndEditor;
    CSurfaceViewer m_wndPreview;
    CPaletteViewer m_wndPalette;
    CIconToolsToolbar m_wndToolBar;
    CInfoWnd m_wndSizePane;
    CInfoWnd m_wndPositionPane;
    CExtButton m_wndButtonOK;
    CExtButton m_wndButtonCancel;
    HBRUSH m_hTransparentBrush = nullptr;
    HICON m_hIcon = nullptr;
    int m_arrRememberedTools[FAMILY_COUNT];
};
