// CExtHookSink: the mix-in through which any object watches the messages of a
// window it does not own (a frame skin its MDI client, a menu bar its frame,
// an animation site its host window).
//
// All sinks attached to one window share one subclassing of it: the first
// attachment puts the chain procedure in place of the window procedure, the
// sinks form an ordered chain (index 0 is offered a message first), and the
// last detachment, or the window's WM_NCDESTROY, puts the previous procedure
// back. When another procedure was installed over the chain procedure in the
// meantime it is left in place, and the chain stays beneath it with no sinks,
// passing every message on, until the window goes away.
//
// The chains live in one process-wide map from window handle to chain. They
// are used on the thread that owns the window only; nothing is locked.
#pragma once

#include "framework/framework.h"

class CExtHookSink
{
public:
    // The sinks of one window in dispatch order; the array does not own them.
    typedef CTypedPtrArray<CPtrArray, CExtHookSink*> HookSinkArray_t;
    // One subclassed window: its sinks, its handle and the saved procedure.
    class HookChains_t;

    // bTypedDispatch: the default OnHookWndMsg hands WM_PAINT, WM_ERASEBKGND,
    // WM_NOTIFY, WM_NCPAINT, WM_COMMAND, WM_PRINT and WM_PRINTCLIENT to the
    // typed operations below; without it the default consumes nothing.
    explicit CExtHookSink(bool bTypedDispatch = true);
    // Leaves every chain it is in, without notifications and without putting
    // any window procedure back (an emptied chain passes messages on until
    // its window goes away).
    virtual ~CExtHookSink();
    CExtHookSink(const CExtHookSink&) = delete;
    CExtHookSink& operator=(const CExtHookSink&) = delete;

    // Builds the process-wide map of window chains (otherwise built on first
    // use); the toolkit's start-up calls it first of all.
    static void BuildChainMap();

    // True: the chain deletes the sink when it is detached or its window goes away.
    virtual bool IsAutoDelete();

    // The saved procedure of the window whose message is being dispatched,
    // called with the current message and the given parameters, with a
    // message of the caller's choice, or with the message unchanged. Only
    // meaningful while a message of a hooked window is being offered; 0 otherwise.
    virtual LRESULT CallOriginalWithParams(WPARAM wParam, LPARAM lParam);
    virtual LRESULT CallOriginalWithMessage(UINT nMessage, WPARAM wParam, LPARAM lParam);
    virtual LRESULT CallOriginal();

    // Offered every message before the window sees it. True consumes it:
    // lResult becomes the window procedure's answer, and neither the sinks
    // after this one, nor the window, nor any post-notification see it. The
    // parameters may be changed for the sinks after it and for the window.
    virtual bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam);
    // Told every message after the window's procedure has handled it.
    virtual void OnPostHookWndMsg(LRESULT lResult, HWND hWndHooked, UINT nMessage, WPARAM wParam, LPARAM lParam);

    // The typed operations of the default OnHookWndMsg; true consumes.
    virtual bool OnHookCmdMsg(LRESULT& lResult, HWND hWndHooked, WORD wNotifyCode, WORD wCmdID, HWND hWndCtrl);
    virtual bool OnHookNotify(LRESULT& lResult, HWND hWndHooked, int nIdCtrl, NMHDR* pNMHDR);
    virtual bool OnHookPaint(LRESULT& lResult, HWND hWndHooked, HDC hDC);
    virtual bool OnHookEraseBackground(LRESULT& lResult, HWND hWndHooked, HDC hDC);
    // WM_PRINT and WM_PRINTCLIENT.
    virtual bool OnHookPrintClient(LRESULT& lResult, HWND hWndHooked, HDC hDC);
    virtual bool OnHookNcPaint(LRESULT& lResult, HWND hWndHooked, HRGN hRgnUpdate);

    // The window is receiving WM_NCDESTROY (the sink is detached right after).
    virtual void OnHookedWindowDestroyed();
    virtual void OnHookWindowAttached(HWND hWnd);
    virtual void OnHookWindowDetached(HWND hWnd);

    // Attaches the sink to the window (at the head of its chain with
    // bAddToHead, else at the tail) or, with bRemove, detaches it. Attaching
    // twice keeps one entry. False only for a null handle, or when attaching,
    // for a handle that is not a window or a window that cannot be subclassed.
    virtual bool HookWindow(HWND hWnd, bool bRemove = false, bool bAddToHead = false);
    // Detaches the sink from every window it is attached to.
    virtual void UnhookAllWindows();

    bool IsHookedTo(HWND hWnd) const;

protected:
    enum eHookSinkFlags : BYTE
    {
        HSF_TYPED_DISPATCH = 0x01, // set by the constructor's argument
        // WM_NCDESTROY stops at this sink: neither it, the sinks after it nor
        // the window's own procedure receive it. A derived class may set it.
        HSF_SWALLOW_NCDESTROY = 0x02,
    };
    BYTE m_nHookSinkFlags;
};
