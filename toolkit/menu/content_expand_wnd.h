// CExtContentExpandWnd: a borderless top-most popup that an owner window
// places over one of its items, for two uses with one machinery:
//  - content expansion: the item is too narrow for its content; the popup
//    covers it with the full size and the owner paints the item's content
//    into it (g_nMsgPaintItemContent), optionally framed by red corner
//    arrows and dots;
//  - drag feedback: the picture of a dragged item, or (marker mode, option
//    ECW_CONTENT clear) a red insertion marker made of arrows and dots.
// The popup never takes the activation, can hand every mouse message back to
// its owner (in the owner's client coordinates), and can stand in for the
// owner as an OLE drop target (CExtRedirectOleDropTarget). One object is
// shown and dismissed any number of times; closing never deletes it.
#pragma once

#include "framework/framework.h"
#include "framework/ole_drop.h"

#include "toolkit/base/mouse_capture_sink.h"
#include "toolkit/base/pm_bridge.h"

// A drop target that stands in for another window's: every notification
// goes to the target with the window argument replaced by the substitute
// window when there is one (the point converted to its client coordinates).
// It registers itself for the window it is made for.
class CExtRedirectOleDropTarget : public COleDropTarget
{
public:
    CExtRedirectOleDropTarget(COleDropTarget* pTarget, CWnd* pWndSubstitute, CWnd* pWndRegistered);
    ~CExtRedirectOleDropTarget() override;

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

    COleDropTarget* m_pTarget;
    CWnd* m_pWndSubstitute;
    CWnd* m_pWndRegistered;

protected:
    // The window and point the target gets.
    CWnd* Redirect(CWnd* pWnd, CPoint& point) const;
};

class CExtContentExpandWnd : public CWnd, public CExtMouseCaptureSink, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtContentExpandWnd)
public:
    // Options (the flags of ShowOverItem).
    enum : DWORD
    {
        ECW_LBUTTONDOWN = 0x00000001, // handed to the owner
        ECW_MBUTTONDOWN = 0x00000002,
        ECW_RBUTTONDOWN = 0x00000004,
        ECW_MOUSEWHEEL = 0x00000008,
        ECW_MOUSEMOVE = 0x00000010,
        ECW_TRANSPARENT = 0x00000020, // WS_EX_TRANSPARENT
        ECW_CONTENT = 0x00000040,     // the owner paints the item (else marker mode)
        ECW_DOTS = 0x00000080,
        ECW_ARROWS = 0x00000100,
        ECW_NO_BACKGROUND = 0x00000400, // no pre-fill; closing repaints the owner
        ECW_COPY_SCREEN = 0x00000800,   // what is under the popup is the background
        ECW_NO_ITEM_AREA = 0x00001000,  // content mode: only arrows and dots remain
        ECW_NO_CAPTURE = 0x00002000,
        ECW_LBUTTONUP = 0x00004000,
        ECW_MBUTTONUP = 0x00008000,
        ECW_RBUTTONUP = 0x00010000,
        ECW_LBUTTONDBLCLK = 0x00020000,
        ECW_MBUTTONDBLCLK = 0x00040000,
        ECW_RBUTTONDBLCLK = 0x00080000,
        ECW_OWNER_RESULT = 0x00100000,       // a handed-over message answers the owner's result
        ECW_STAY_OPEN = 0x00200000,          // the popup stays after handing a message over
        ECW_DEFAULT_PROCESSING = 0x00400000, // ... and processes it itself as well
        ECW_MOUSEACTIVATE = 0x00800000,      // WM_MOUSEACTIVATE answered from the bits below
        ECW_MOUSEACTIVATE_MASK = 0x07000000, // 1 activate, 2 and eat, 3 no activation, 4 and eat
        ECW_DEFAULT = 0x0000004F,
    };
    // State bits.
    enum : BYTE
    {
        STATE_SHOWN = 0x01,
        STATE_VERTICAL_MARKER = 0x02,
    };
    // The margins the arrows and dots add around an item.
    static constexpr int ARROW_MARGIN = 12;
    static constexpr int ARROW_SIZE = 11;
    static constexpr int DOTS_MARGIN = 2;
    static constexpr int DOT_STEP = 8;
    static constexpr int DOT_SIZE = 4;

    // The record whose address is the WPARAM of g_nMsgPaintItemContent: the
    // owner paints the item into the DC within the rectangle and answers
    // non-zero.
    struct ITEM_CONTENT_PAINT_DATA
    {
        CDC* m_pDC = nullptr;
        RECT m_rcItem = {0, 0, 0, 0};
    };
    // "CExtContentExpandWnd::g_nMsgPaintItemContent".
    static UINT g_nMsgPaintItemContent;

    CExtContentExpandWnd();
    ~CExtContentExpandWnd() override;

    // "Talvex-ContentExpandWnd", registered once per process on first need.
    static LPCTSTR GetWindowClassName();
    static bool RegisterContentExpandClass();

    // Shows the popup over the item (rcItem in the owner's client
    // coordinates). A popup that is showing is dismissed first. False when
    // the window cannot be made (the popup is then hidden and reset).
    bool ShowOverItem(const RECT& rcItem, CWnd* pWndOwner, DWORD dwOptions = ECW_DEFAULT,
                      COleDropTarget* pOwnerDropTarget = nullptr, CWnd* pWndSubstitute = nullptr);
    // Closes the popup (when it has a window) and resets its state.
    void Dismiss();

    bool IsShown() const { return (m_nState & STATE_SHOWN) != 0; }
    bool IsVerticalMarker() const { return (m_nState & STATE_VERTICAL_MARKER) != 0; }
    CWnd* GetOwnerWnd() const { return m_pWndOwner; }
    DWORD GetOptions() const { return m_dwOptions; }
    // The popup's rectangle (screen) and the item's (popup client).
    const CRect& GetWindowRectangle() const { return m_rcWnd; }
    const CRect& GetItemRectangle() const { return m_rcItem; }
    // The shapes painted red (null region handle when none).
    HRGN GetMarkerRegion() const { return static_cast<HRGN>(m_rgnMarker.GetSafeHandle()); }
    CExtRedirectOleDropTarget* GetDropTargetRedirection() const { return m_pDropTarget; }

    HWND GetBridgedHwnd() override { return m_hWnd; }

protected:
    // The window rectangle and the regions for the options.
    virtual void UpdateRegions();
    void ResetState();
    void DeleteDropTarget();
    void PaintContent(CDC& dcPaint);
    // Hands a mouse message to the owner (Algorithms 3); true with the answer
    // when the popup's own processing is over.
    bool HandOver(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& lResult);
    void AddToMarkerRegion(HRGN hRgn);
    void AddArrow(int nGlyph, int x, int y);
    void AddDot(int x, int y);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

    HFONT m_hFont = nullptr;
    BYTE m_nState = 0;
    CRect m_rcWnd;
    CRect m_rcItem;
    CWnd* m_pWndOwner = nullptr;
    DWORD m_dwOptions = ECW_DEFAULT;
    CRgn m_rgnMarker;
    CRgn m_rgnWnd;
    CRgn m_rgnItem;
    CBrush m_brushMarker;
    CExtRedirectOleDropTarget* m_pDropTarget = nullptr;
};
