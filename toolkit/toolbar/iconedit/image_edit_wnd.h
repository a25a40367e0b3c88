// CExtImageEditWnd: a zoomable pixel-editing surface. A scroll window that
// shows one device-dependent bitmap magnified 1 to 16 times, paints on it
// with 65 tools, selects, moves, stretches, cuts, copies and pastes parts of
// it and undoes or redoes every change through a stack of complete image
// states. It registers its own window class ("Talvex-ImageEditWindow"), so a
// dialog template can place it by class name; the low 16 bits of the window
// style become the edit style when a window is attached.
//
// The sources: image_edit_wnd.cpp (the window, the image states, mapping,
// painting and messages), image_edit_tools.cpp (tools and strokes),
// image_edit_selection.cpp (selection, handles, undo stack, clipboard).
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/scroll_bar.h"
#include "toolkit/controls/scroll_wnd.h"

#include <memory>
#include <vector>

class CExtImageEditWnd : public CExtScrollWnd
{
    DECLARE_DYNCREATE(CExtImageEditWnd)
public:
    // The edit style word (GetEditStyle); no other bits exist.
    enum eEditStyle : WORD
    {
        IEWS_CENTER = 0x0001,       // centre the zoomed image when it is smaller than the client area
        IEWS_READ_ONLY = 0x0002,    // no tool works; cut, paste and delete do nothing
        IEWS_MARGIN = 0x0004,       // a 7 x 7 margin around the image for the frame and handles
        IEWS_IMAGE_FRAME = 0x0008,  // with IEWS_MARGIN: frame and handles around the whole image
        IEWS_IMAGE_RESIZE = 0x0010, // with the two above: the image's right and bottom handles resize it
        IEWS_FOCUS_ON_CLICK = 0x0020,
        IEWS_GRID = 0x0040,       // the pixel grid from zoom 4 on
        IEWS_SOLID_GRID = 0x0080, // the grid in solid black instead of dots
        IEWS_NO_WHEEL = 0x0100,
        IEWS_FRAME_3D = 0x0200, // the whole-image frame as a raised border without handles
        IEWS_DEFAULT = 0x005D,
    };
    // The tools (current, previous and stroke tool); the families span
    // ranges: brushes 5..16, airbrush 17..19, lines 20..31, rectangles 32..41
    // and 62, rounded rectangles 42..51 and 63, ellipses 52..61 and 64.
    enum eTool : int
    {
        TOOL_SELECT = 0,
        TOOL_PICK_COLOR = 1,
        TOOL_FILL = 2,
        TOOL_ZOOM = 3,
        TOOL_PENCIL = 4,
        TOOL_BRUSH_FIRST = 5,
        TOOL_BRUSH_LAST = 16,
        TOOL_AIRBRUSH_FIRST = 17,
        TOOL_AIRBRUSH_LAST = 19,
        TOOL_LINE_FIRST = 20,
        TOOL_LINE_LAST = 31,
        TOOL_SHAPE_FIRST = 32,
        TOOL_RECT_FILL_ONLY = 62,
        TOOL_ROUND_RECT_FILL_ONLY = 63,
        TOOL_ELLIPSE_FILL_ONLY = 64,
        TOOL_COUNT = 65,
    };
    // The edit that produced an undo-stack entry.
    enum eAction : int
    {
        ACTION_NONE = 0,
        ACTION_TRANSPARENT_COLOR = 1,
        ACTION_RESIZE_IMAGE = 2,
        ACTION_RESIZE_SELECTION = 3,
        ACTION_FILL = 4,
        ACTION_PENCIL = 5,
        ACTION_BRUSH = 6,
        ACTION_AIRBRUSH = 7,
        ACTION_LINE = 8,
        ACTION_RECT = 9, // 9..17: rectangle, rounded rectangle, ellipse; outline, outline and fill, fill only
        ACTION_ELLIPSE_FILL_ONLY = 17,
        ACTION_MOVE = 18,
        ACTION_CLEAR = 19,
        ACTION_CUT_IMAGE = 20,
        ACTION_CUT_SELECTION = 21,
        ACTION_PASTE = 22,
    };
    enum : int
    {
        HANDLE_NONE = -1,
        HANDLE_MOVE = 8, // the drag handle while the selection moves
        HIT_INSIDE = -2, // HitTestHandles: inside the selection
        FRAME_MARGIN = 7,
        ZOOM_MIN = 1,
        ZOOM_MAX = 16,
        DEFAULT_UNDO_DEPTH = 64,
    };
    enum : UINT
    {
        ID_VERT_BAR = 1,
        ID_HORZ_BAR = 2,
        AIRBRUSH_TIMER_ID = 13,
        AIRBRUSH_INTERVAL_MS = 50,
    };

    // One image state of the undo stack.
    class IMAGEEDITDATA
    {
    public:
        enum eFlags : DWORD
        {
            FLAG_FLOATING = 0x1,       // the selection bitmap is painted over the image, not merged yet
            FLAG_VACATED_FILLED = 0x2, // the area the selection left has been filled
            FLAG_PLACED_BY_SELECT = 0x4,
        };

        IMAGEEDITDATA() = default;
        // A copy with the action id (AssignFrom with bCopyActionId).
        IMAGEEDITDATA(const IMAGEEDITDATA& other);
        IMAGEEDITDATA& operator=(const IMAGEEDITDATA&) = delete;

        // Copies the image and the selection bitmap pixel by pixel, the
        // transparent colour, the selection sizes, the floating flag and both
        // rectangles; the action id only with bCopyActionId. Flag bits 1 and 2
        // and the empty flag are cleared. False when a bitmap copy failed.
        bool AssignFrom(const IMAGEEDITDATA& other, bool bCopyActionId);
        // Width and height from the bitmap object (0 x 0 without one).
        void RefreshSize();
        // Deletes the image: the entry becomes empty.
        void EmptyImage();
        // The image stretched to the zoom at (0, 0) (its transparent colour
        // left out), then a floating selection over it.
        void Draw(CDC& dc, int nZoom, COLORREF clrSelectionTransparent) const;
        // A new image of the new size filled with the brush and the old one
        // copied unscaled at (0, 0); false without brush or image.
        bool ResizeCanvas(int nWidth, int nHeight, HBRUSH hBrush);
        bool HasImage() const { return m_bmpImage.GetSafeHandle() != nullptr; }
        bool IsFlag(DWORD dwFlag) const { return (m_dwFlags & dwFlag) != 0; }

        CBitmap m_bmpImage;
        int m_nWidth = 0;
        int m_nHeight = 0;
        bool m_bEmpty = true;
        COLORREF m_clrTransparent = static_cast<COLORREF>(-1);
        int m_nActionId = ACTION_NONE;
        CBitmap m_bmpSelection;
        CSize m_sizeSelection = CSize(0, 0);
        DWORD m_dwFlags = 0;
        CRect m_rcSelection = CRect(0, 0, 0, 0);
        CRect m_rcSource = CRect(0, 0, 0, 0);
    };

    // The memory DC of every pixel operation: compatible with the screen,
    // holding one bitmap from construction to destruction.
    class CSurfaceDC : public CDC
    {
    public:
        explicit CSurfaceDC(HBITMAP hBitmap);
        ~CSurfaceDC() override;
        CSurfaceDC(const CSurfaceDC&) = delete;
        CSurfaceDC& operator=(const CSurfaceDC&) = delete;
        // False when no DC was made or the bitmap could not be selected.
        bool IsValid() const { return m_hOldBitmap != nullptr; }

    private:
        HGDIOBJ m_hOldBitmap = nullptr;
    };

    CExtImageEditWnd();
    ~CExtImageEditWnd() override;

    // Registers "Talvex-ImageEditWindow" once per process.
    static bool RegisterWndClass();
    static const char g_szClassName[];

    // ---- the operations derived classes override, in this order ----------

    // Creates the two bars, pairs them and lays them out.
    virtual bool CreateScrollBars();
    // Returns the previous tool.
    virtual int SetTool(int nTool);
    virtual bool ResizeImage(int nWidth, int nHeight, HBRUSH hBrush, bool bRedraw);
    virtual void SetTransparentColor(COLORREF clr);
    virtual WORD GetEditStyle() const;
    // New style = add OR (old AND NOT remove); returns the old style.
    virtual WORD ModifyEditStyle(WORD wRemove, WORD wAdd, bool bRedraw);
    virtual void EmptyImage(bool bRedraw);
    virtual void SetUndoDepth(int nDepth);
    // Positive: undo, negative: redo; returns the signed steps moved. 0 is
    // the image-changed notification every edit sends.
    virtual int UndoRedo(int nSteps);
    virtual void ClearUndoHistory();
    virtual COLORREF SetLeftColor(COLORREF clr);
    virtual COLORREF GetLeftColor() const;
    virtual COLORREF SetRightColor(COLORREF clr);
    virtual COLORREF GetRightColor() const;
    virtual void PushUndoState(int nActionId);
    // The current image (not a copy; may be null).
    virtual HBITMAP GetBitmap() const;
    // Takes ownership of hBitmap (null is ignored).
    virtual void SetBitmap(HBITMAP hBitmap, bool bRedraw);
    virtual bool LoadBitmapFromResource(UINT nResourceId, bool bRedraw);
    // 0 gives 1, above 16 gives 16.
    virtual void SetZoom(int nZoom, bool bRedraw);
    virtual bool CopyToClipboard(bool bSelectionOnly);
    virtual bool CutToClipboard(bool bSelectionOnly, bool bRedraw);
    virtual bool PasteFromClipboard(bool bRedraw);
    virtual bool CanCopy(bool bSelectionOnly) const;
    virtual bool CanCut(bool bSelectionOnly) const;
    virtual bool CanPaste() const;
    virtual void PaintGrid(CDC& dc);
    // Called before a transparent image is drawn; does nothing here.
    virtual void PaintTransparentBackground(CDC& dc);
    virtual void EndStroke(bool bCancel);
    // Null outputs are skipped.
    virtual void GetAirbrushParams(UINT* pnTimerId, UINT* pnInterval, int nTool, int* pnRadius, int* pnDots) const;
    virtual CSize ClientToImageSize(CSize size) const;
    virtual CRect ClientToImageRect(const RECT& rc, bool bClamp) const;
    // Truncates toward zero; with bClamp the result lies inside the image.
    virtual CPoint ClientToImagePoint(CPoint pt, bool bClamp) const;
    virtual CSize ImageToClientSize(CSize size) const;
    virtual CRect ImageToClientRect(const RECT& rc, bool bClamp) const;
    virtual CPoint ImageToClientPoint(CPoint pt, bool bClamp) const;
    // Inverts the rubber band of the two stroke points (twice restores).
    virtual void DrawTrackingFrame();
    // The selection's (or with an empty rectangle the whole image's) frame
    // band and handles; the DC in client coordinates.
    virtual void PaintSelectionFrame(CDC& dc, const RECT& rcImage);
    virtual CSize GetFrameMargin() const;
    virtual bool UpdateCursor();
    virtual bool HandleButton(bool bPressed, UINT nFlags, int x, int y);
    virtual bool HandleMouseMove(UINT nFlags, int x, int y);
    // Defaults false, false, -1 and colour 2; Shift smooths, Ctrl stretches
    // the whole image or leaves colour 2 out of a selection.
    virtual void QueryTransformOptions(UINT nFlags, bool bWholeImage, bool* pbStretch, bool* pbSmooth,
                                       COLORREF* pclrTransparent, COLORREF* pclrFill);
    virtual void OnColorChanged(bool bLeft, COLORREF clrOld, COLORREF clrNew);
    virtual void OnSelectionChanged(const RECT& rcSelection, bool bTracking);
    virtual void NotifyTrackingRect(int x0, int y0, int x1, int y1);
    virtual void FocusOnClick();
    virtual void RefreshView();
    // -1 no hit, HIT_INSIDE inside the selection, else the handle index;
    // *ppszCursor gets the cursor (a system cursor id) or stays null.
    virtual int HitTestHandles(CPoint ptClient, const RECT& rcImage, LPCSTR* ppszCursor);
    // Eight cx x cy squares just outside a client rectangle.
    virtual void CalcHandleRects(const RECT& rcClient, CRect (&arrHandles)[8]);
    virtual void DropSelection();
    virtual bool OnEscapeKey();
    virtual bool OnDeleteKey();

    // ---- plain operations ------------------------------------------------

    CSize GetImageSize() const;
    bool IsImageEmpty() const;
    COLORREF GetTransparentColor() const;
    bool HasTransparentColor() const;
    int GetUndoCount() const;
    int GetRedoCount() const;
    // Of the current entry for a negative index; -1 outside the stack.
    int GetUndoAction(int nIndex = -1) const;
    // The current image with its floating selection at zoom 1.
    void DrawImageTo(CDC& dc) const;
    // With a selection its bitmap (made from the image when missing);
    // without one null when required, else the image. bCopy: a new bitmap
    // the caller owns.
    HBITMAP GetSelectionBitmap(bool bSelectionRequired, bool bCopy);
    // The selection, or the whole image without one.
    CRect GetSelectionRect(bool* pbWholeImage = nullptr, bool* pbHasSelection = nullptr) const;
    // Null: the whole image.
    void SetSelection(const RECT* pRect, bool bRedraw);
    // Returns done: a stroke was running or an area was cleared.
    bool ClearArea(bool bSelectionOnly, bool bRedraw);
    int GetZoom() const { return m_nZoom; }
    int GetTool() const { return m_nTool; }
    int GetPreviousTool() const { return m_nPreviousTool; }
    int GetStrokeTool() const { return m_nStrokeTool; }
    bool IsStrokeActive() const { return m_bStrokeActive; }
    int GetDragHandle() const { return m_nDragHandle; }
    COLORREF GetSelectionTransparentColor() const { return m_clrSelectionTransparent; }
    CRect GetTrackingRect() const { return m_rcTracking; }
    int GetUndoDepth() const { return m_nUndoDepth; }
    // The entry of an index (0 newest); null outside the stack.
    const IMAGEEDITDATA* GetEntry(int nIndex) const;
    bool IsEditStyle(WORD w) const { return (m_wEditStyle & w) != 0; }
    // The whole-image frame and handles apply: margin, frame and resizing on, read-only off.
    bool IsImageResizeAllowed() const;

    // CExtScrollWnd.
    CSize GetTotalSize() override;
    CSize GetPageSize(int nDirection) override;
    CSize GetLineSize(int nDirection) override;
    bool HandleMouseWheel(UINT nFlags, short zDelta, CPoint pt) override;
    void PaintContent(CDC& dc) override;

    CScrollBar* GetScrollBarCtrl(int nBar) const override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL PreTranslateMessage(MSG* pMsg) override;

    CExtScrollBar m_wndScrollBarH;
    CExtScrollBar m_wndScrollBarV;

protected:
    void PreSubclassWindow() override;
    void PostNcDestroy() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    IMAGEEDITDATA& Current() { return *m_arrUndo[static_cast<size_t>(m_nCurrent)]; }
    const IMAGEEDITDATA& Current() const { return *m_arrUndo[static_cast<size_t>(m_nCurrent)]; }
    // The margin of the mapping: 7 x 7 with IEWS_MARGIN, else 0.
    CSize GetMappingMargin() const;
    // The offset that centres a small image (IEWS_CENTER).
    CPoint GetCenteringOffset() const;
    // Converts an image rectangle to client coordinates and invalidates it.
    void InvalidateImageRect(const RECT& rcImage);
    // The colour a stroke paints with: colour 1 when the left button is in
    // the flags, else colour 2.
    COLORREF GetStrokeColor(UINT nFlags) const;
    // The colour that fills a vacated area: colour 2 for a left-button
    // drag, else colour 1; the other one when that is -1.
    COLORREF GetVacatedFillColor(UINT nFlags) const;
    // One move step of the running stroke at an image point.
    void StrokeStep(UINT nFlags, CPoint pt, CPoint ptClient);
    void OnAirbrushTick();
    // The zoom tool's release: zooms so that the tracking rectangle fills
    // the client area.
    void ZoomToTrackingRect();
    void DropStrokeEntry();
    void StartSelectionMove(CPoint pt);
    void StepSelectionMove(UINT nFlags, CPoint pt);
    void StartSelectionResize(int nHandle, UINT nFlags);
    void StepSelectionResize(UINT nFlags, CPoint pt);
    // Fills an image rectangle of the current entry with a colour.
    void FillImageRect(const RECT& rc, COLORREF clr);
    // Invalidation after a clear or cut of an area (the whole window with
    // the whole-image frame).
    void InvalidateClearedArea(const RECT& rcArea);
    // Opens, empties and fills the clipboard with CF_DIB and CF_BITMAP.
    bool PutOnClipboard(HBITMAP hBitmap);
    // Removes entries from position nFrom on (never the last one left).
    void DestroyEntriesFrom(size_t nFrom);

    std::vector<std::unique_ptr<IMAGEEDITDATA>> m_arrUndo;
    int m_nCurrent = 0;
    int m_nUndoDepth = DEFAULT_UNDO_DEPTH;
    int m_nZoom = 1;
    int m_nTool = TOOL_SELECT;
    int m_nPreviousTool = TOOL_SELECT;
    int m_nStrokeTool = -1;
    bool m_bStrokeActive = false;
    // The stroke's two points in image coordinates: the anchor and the latest.
    CPoint m_ptStrokeAnchor = CPoint(0, 0);
    CPoint m_ptStrokeLatest = CPoint(0, 0);
    CRect m_rcTracking = CRect(0, 0, 0, 0);
    COLORREF m_clrLeft = RGB(0, 0, 0);
    COLORREF m_clrRight = RGB(255, 255, 255);
    int m_nDragHandle = HANDLE_NONE;
    CPoint m_ptDragAnchor = CPoint(0, 0);
    COLORREF m_clrSelectionTransparent = static_cast<COLORREF>(-1);
    bool m_bMoveFill = true;
    bool m_bResizeFill = true;
    bool m_bInEndStroke = false;
    WORD m_wEditStyle = IEWS_DEFAULT;
    // Set by PreCreateWindow until the window is attached: the attachment
    // runs inside the creation hook, which must not throw.
    bool m_bCreating = false;
    // The scroll bars could not be made while creating: WM_NCCREATE fails.
    bool m_bCreationFailed = false;
};

// An 8 x 8 monochrome pattern brush: 0 sparse dots (the rubber band), 1
// diagonal lines (the whole-image band), 2 checkerboard (grid lines and the
// selection band). Null on failure or for another kind; the caller deletes it.
HBRUSH ImageEditPatternBrush(int nKind);
// The system cursor of a handle (8: moving).
LPCSTR ImageEditHandleCursor(int nHandle);
// The cursor resource of a tool (30176..30186), 0 for another number.
UINT ImageEditToolCursorId(int nTool);
// One segment of a brush (5..16) or line (20..31) tool drawn into the image.
void ImageEditDrawStroke(int nTool, HBITMAP hImage, COLORREF clr, int x0, int y0, int x1, int y1);
// One rectangle, rounded rectangle or ellipse (32..64) drawn into the image;
// bSwap (the right button) exchanges the colours.
void ImageEditDrawShape(int nTool, HBITMAP hImage, COLORREF clr1, COLORREF clr2, int x0, int y0, int x1, int y1,
                        bool bSwap);
