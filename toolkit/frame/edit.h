// CExtEditBase: the toolkit's edit control. Its colours come from the
// installed paint manager (or its own), it shows a grey cue text while empty
// and unfocused, maps the clipboard keys itself, lets the user type any
// character with Alt and its code on the numeric keypad, replaces the system
// context menu by a toolkit menu of the edit commands and shows tool tips.
// CExtEdit adds the themed border with a hover look, repainted on focus
// changes, and prints itself. Both also take part in the theme's frame
// painting through CExtBackgroundColorThemeServices.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/theme/core/paint_control_frames.h"

#include <richedit.h>
#include <richole.h>

class CExtEditBase : public CEdit, public CExtPmBridge, public CExtBackgroundColorThemeServices
{
    DECLARE_DYNCREATE(CExtEditBase)
public:
    enum : BYTE
    {
        OPT_RICH_MODE = 0x01,
        OPT_CONTEXT_MENU = 0x02,
        OPT_ALT_CODES = 0x04,
        OPT_ALT_COLLECTING = 0x08,
    };
    // The tip style after construction (any non-zero style uses the shared
    // tip window of the menus when there is one).
    static constexpr int DEFAULT_TIP_STYLE = 6;

    CExtEditBase();
    ~CExtEditBase() override;

    // True when the window is enabled, or its parent is a control in design
    // mode.
    virtual bool IsEnabledForPaint() const;
    // The shared tip window, nullptr with tip style 0 or without one.
    virtual CWnd* GetAdvancedTipWnd();
    virtual void ShowAdvancedTip(CWnd* pTipWnd, const RECT& rcScreen);
    virtual COLORREF GetBkColor() const;
    virtual COLORREF GetTextColor() const;
    virtual int GetTipMaxWidth(LPCTSTR sText) const;

    // -1: the theme's colour.
    void SetBkColor(COLORREF clr);
    void SetTextColor(COLORREF clr);
    void SetTooltipText(LPCTSTR sText, bool bActivate = true);
    void ActivateTooltip(bool bActivate = true);
    CString GetCueText() const { return m_sCueText; }
    // The text of a rich-edit window, streamed out as plain text.
    CString StreamOutText();

    BYTE GetOptions() const { return m_nOptions; }
    void ModifyOptions(BYTE nRemove, BYTE nAdd) { m_nOptions = static_cast<BYTE>((m_nOptions & ~nRemove) | nAdd); }
    int GetTipStyle() const { return m_nTipStyle; }
    void SetTipStyle(int nStyle) { m_nTipStyle = nStyle; }
    // The classic tool-tip control (no window before the first tip text).
    CToolTipCtrl& GetToolTipCtrl() { return m_wndToolTip; }
    // The decimal code collected so far while Alt is held.
    int GetAltCode() const { return m_nAltCode; }

    // CExtPmBridge
    HWND GetBridgedHwnd() override { return m_hWnd; }
    // CExtBackgroundColorThemeServices: the edit's own background (-1 none).
    COLORREF QueryBackgroundColor() override { return GetBkColor(); }

    BOOL PreTranslateMessage(MSG* pMsg) override;
    BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo) override;
    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // The rich-edit callback installed on rich-edit windows: refuses drops,
    // implements nothing else. One static instance serves all windows.
    class CExtNotImplRichEditOleCallBack : public IRichEditOleCallback
    {
    public:
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** ppv) override;
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE GetNewStorage(LPSTORAGE*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetInPlaceContext(LPOLEINPLACEFRAME*, LPOLEINPLACEUIWINDOW*,
                                                    LPOLEINPLACEFRAMEINFO) override
        {
            return E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE ShowContainerUI(BOOL) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE QueryInsertObject(LPCLSID, LPSTORAGE, LONG) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE DeleteObject(LPOLEOBJECT) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE QueryAcceptData(LPDATAOBJECT, CLIPFORMAT*, DWORD, BOOL, HGLOBAL) override
        {
            return E_NOTIMPL;
        }
        HRESULT STDMETHODCALLTYPE ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetClipboardData(CHARRANGE*, DWORD, LPDATAOBJECT*) override { return E_NOTIMPL; }
        HRESULT STDMETHODCALLTYPE GetDragDropEffect(BOOL, DWORD, LPDWORD pdwEffect) override
        {
            if (pdwEffect != nullptr)
                *pdwEffect = 0;
            return S_OK;
        }
        HRESULT STDMETHODCALLTYPE GetContextMenu(WORD, LPOLEOBJECT, CHARRANGE*, HMENU*) override { return E_NOTIMPL; }
    };
    static CExtNotImplRichEditOleCallBack g_OleCallBack;

    // The grey text shown while the edit is empty and unfocused.
    CString m_sCueText;

protected:
    BYTE m_nOptions;
    int m_nAltCode;
    CToolTipCtrl m_wndToolTip;
    COLORREF m_clrBack;
    COLORREF m_clrBrush;
    CBrush m_brBack;
    COLORREF m_clrText;
    CString m_sTipText;
    bool m_bTipActive;
    int m_nTipStyle;

    bool IsReadOnly() const { return (GetStyle() & ES_READONLY) != 0; }
    bool HasSelection() const;
    void EnsureTooltipCreated();
    void EndAltCollection();
    // The keyboard part of the window procedure; true when the message was
    // handled (*pResult holds the answer).
    bool HandleKeyboard(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg void OnPaint();
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint point);
    afx_msg void OnMouseMove(UINT nFlags, CPoint point);
    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};

class CExtEdit : public CExtEditBase
{
    DECLARE_DYNCREATE(CExtEdit)
public:
    CExtEdit();

    // The themed border in window coordinates of pDC (a window DC).
    virtual void PaintNcArea(CDC* pDC);
    // Repaints the window with its frame at once.
    virtual void RedrawFrame();
    // Paints the themed frame over the rectangle on pDC (nullptr: a DC of the
    // edit).
    virtual void PaintFrame(int nLeft, int nTop, int nRight, int nBottom, CDC* pDC = nullptr);

    bool IsHover() const { return (m_nEditFlags & 0x01) != 0; }

    // The timer of the hover polling and its period.
    static constexpr UINT_PTR HOVER_TIMER_ID = 1;
    static constexpr UINT HOVER_PERIOD_MS = 100;

protected:
    BYTE m_nEditFlags;

    // The up-down control that is this edit's buddy at its left or right
    // (nullptr when none); bRight tells the side.
    HWND FindBuddySpin(bool& bRight) const;
    void SetHover(bool bHover);
    // Paints the frame data for rcFrame (window coordinates of the edit).
    void PaintFrameData(CDC& dc, const RECT& rcFrame);

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
