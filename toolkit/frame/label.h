// CExtLabel: the toolkit's static control for text, icon and image labels,
// subclassing a dialog's static by data exchange (DDX_Control) or created
// like the framework's CStatic. It paints itself through a memory DC over
// the themed dialog background and keeps its text in the object instead of
// the window (so the system never paints it); it draws an optional 32-bit
// image in one of five modes and can show a tip in the menu site's shared
// tip window.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/pm_bridge.h"

class CExtLabel : public CStatic, public CExtPmBridge
{
    DECLARE_DYNCREATE(CExtLabel)
public:
    enum eImageMode : int
    {
        IMAGE_MODE_NATURAL = 0, // natural size, placed by the alignment styles
        IMAGE_MODE_TILE = 1,    // skin drawing, tiled
        IMAGE_MODE_STRETCH = 2, // skin drawing, stretched
        IMAGE_MODE_FIT = 3,     // scaled to fit, centred
        IMAGE_MODE_FILL = 4,    // scaled to fill, centred and cropped
    };
    enum eFontBits : BYTE
    {
        FONT_BOLD = 0x01,
        FONT_ITALIC = 0x02,
        FONT_UNDERLINE = 0x04,
        FONT_STRIKE_OUT = 0x08,
        TEXT_CACHED = 0x10,
    };
    enum eOptionBits : BYTE
    {
        OPTION_NOTIFY_WITH_TIP = 0x01, // keep SS_NOTIFY in step with the tip text
    };
    // The option bits new labels start with.
    static BYTE g_nDefaultOptions;

    CExtLabel();
    ~CExtLabel() override;

    // Store and invalidate with erase; COLORREF(-1): the theme's.
    void SetTextColor(bool bEnabled, COLORREF clr);
    void SetBkColor(COLORREF clr);
    COLORREF GetBkColor() const { return m_clrBackground; }
    // nullptr or an empty image empties the label's image; the result of the
    // copy (true after emptying).
    bool SetImage(const CExtBitmap* pImage);
    const CExtBitmap& GetImage() const { return m_bmpImage; }
    // The previous mode.
    int SetImageMode(int nMode);
    int GetImageMode() const { return m_nImageMode; }

    void SetFontBold(bool bSet = true) { SetFontBit(FONT_BOLD, bSet); }
    void SetFontItalic(bool bSet = true) { SetFontBit(FONT_ITALIC, bSet); }
    void SetFontUnderline(bool bSet = true) { SetFontBit(FONT_UNDERLINE, bSet); }
    void SetFontStrikeOut(bool bSet = true) { SetFontBit(FONT_STRIKE_OUT, bSet); }
    void SetTextMargins(int nLeft, int nTop, int nRight, int nBottom);
    void SetTipText(LPCTSTR lpszTipText) { m_sTipText = lpszTipText != nullptr ? lpszTipText : ""; }
    const CString& GetTipText() const { return m_sTipText; }
    void SetTipStyle(int nTipStyle) { m_nAdvancedTipStyle = nTipStyle; }
    int GetTipStyle() const { return m_nAdvancedTipStyle; }
    BYTE GetOptions() const { return m_nOptions; }
    void SetOptions(BYTE nOptions) { m_nOptions = nOptions; }
    bool IsTextCached() const { return (m_nFontAndCache & TEXT_CACHED) != 0; }

    HWND GetBridgedHwnd() override { return m_hWnd; }

    virtual CWnd* GetAdvancedTipWnd();
    virtual void ShowAdvancedTip(CWnd* pTipWnd, const RECT& rcScreen);
    virtual void EraseBackground(CDC& dc, const CRect& rc);
    virtual void PaintText(CDC& dc, CRect rc, const CString& sText, UINT nDrawTextFlags, bool bEnabled);
    virtual COLORREF GetTextColor(bool bEnabled);
    virtual HFONT GetLabelFont();
    virtual void DoPaint(CDC* pDC, CRect& rcClient);

    // The DrawText format of the label's text for the window style.
    static UINT CalcTextFormat(DWORD dwStyle, const CString& sText);
    // Where mode 0 places an image of that size in the rectangle.
    static CRect CalcNaturalImageRect(DWORD dwStyle, const CRect& rc, CSize sizeImage);
    // Where modes 3 (fit) and 4 (fill) draw an image of that size.
    static CRect CalcScaledImageRect(int nMode, const CRect& rc, CSize sizeImage);

protected:
    CRect m_rcLabelTextMargins;
    int m_nAdvancedTipStyle;
    BYTE m_nOptions;
    CString m_sTipText;
    BYTE m_nFontAndCache;
    COLORREF m_clrTextNormal;
    COLORREF m_clrTextDisabled;
    COLORREF m_clrBackground;
    CString m_sTextCache;
    CExtBitmap m_bmpImage;
    int m_nImageMode;
    CBrush m_brushBk; // answers WM_CTLCOLORSTATIC for the types the system paints

    void SetFontBit(BYTE nBit, bool bSet);
    // With OPTION_NOTIFY_WITH_TIP: SS_NOTIFY exactly when there is a tip text.
    void SyncNotifyStyle();
    void RedrawNow();
    // The static types whose text and painting stay the system's.
    static bool IsSystemType(DWORD dwStyle);
    static bool IsSystemTextType(DWORD dwStyle);
    CString GetLabelText();

    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    afx_msg HBRUSH CtlColor(CDC* pDC, UINT nCtlColor);

    DECLARE_MESSAGE_MAP()
};
