// The caption buttons of a control bar: CExtBarNcAreaButton and its Close,
// Auto Hide and Options kinds. The bar owns them (CExtControlBar::
// m_arrNcButtons), places them at the end of its caption, hit-tests and
// paints them through the installed theme and offers them its clicks; each
// shows its tip through the bar's tip window. Every operation first offers
// its work to the bar's hook of the same kind (CExtControlBar::OnNcButton...).
#pragma once

#include "framework/framework.h"

#include "toolkit/docking/docking_ids.h"

#include "toolkit/theme/core/bar_services.h"

class CExtControlBar;

class CExtDynAutoHideSlider;

class CExtBarNcAreaButton : public CObject, public CExtBarNcAreaButtonThemeServices
{
    DECLARE_DYNCREATE(CExtBarNcAreaButton)
public:
    // The hit code of a Close, Auto Hide or Options button.
    static constexpr UINT HT_BUTTON = HTMINBUTTON;

    explicit CExtBarNcAreaButton(CExtControlBar* pBar = nullptr);
    ~CExtBarNcAreaButton() override;

    // ---- virtual operations, in their order ----------------------------------

    // Places the button at the end of the caption, 3 pixels before the
    // previous visible button (or below it on a side caption).
    virtual void Reposition(CExtBarNcAreaButton* pPrevVisible);
    virtual bool IsVisible() const;
    virtual void Draw(CDC& dc);
    // ptWnd in the reference window's coordinates: inside the rectangle
    // hover (and pressed while only the left button is down) and HTNOWHERE;
    // outside HTCLIENT.
    virtual UINT UpdateHover(CPoint ptWnd);
    virtual HCURSOR QueryCursor(CPoint ptWnd);
    virtual bool OnClick(CPoint ptWnd);
    virtual INT_PTR OnToolHitTest(CPoint ptWnd, TOOLINFO* pTI);

    // ---- operations ----------------------------------------------------------

    // The caption and window rectangles of the window that draws the
    // caption (window coordinates), whether the caption lies along the top,
    // and whether it is shown. False when there is none.
    bool GetBarNcAreaRects(CRect* pRcCaption, CRect* pRcWnd = nullptr, bool* pbOnTop = nullptr,
                           bool* pbShown = nullptr) const;
    // The bar is auto-hidden in a frame with a slider; pbShown: the slider
    // shows it, pbActive: and has the focus inside.
    bool IsInAutoHideSlider(bool* pbShown = nullptr, bool* pbActive = nullptr) const;
    // The slider of an auto-hidden bar's frame, nullptr when none.
    CExtDynAutoHideSlider* FindAutoHideSlider() const;
    bool IsBarFloating() const;
    bool IsBarVisible() const;
    bool IsBarActive() const;
    bool IsBarFixedSize() const;
    void PaintButton(CDC& dc, int nGlyph);
    // Fills a tool-info record for the text (the rectangle in the reference
    // window's client coordinates); the bar's control id, 0 or -1.
    INT_PTR FillToolInfo(TOOLINFO* pTI, LPCTSTR lpszText, CPoint ptWnd);
    // The string nStringID through the resource manager, else the default.
    INT_PTR GetTipText(TOOLINFO* pTI, UINT nStringID, LPCTSTR lpszDefault, CPoint ptWnd);
    // The paint callback of a caption button's tracked menu (the cookie is
    // the button): the button draws itself pressed into the menu's surface
    // where it lies on the screen.
    static void CALLBACK OnTrackedMenuPaint(LPVOID pCookie, CDC& dc, const CWnd& refWndMenu, const RECT& rcExclude,
                                            int nSide);

    CExtControlBar* GetBar() const { return m_pBar; }
    const CRect& GetRect() const { return m_rc; }
    void SetRect(const RECT& rc) { m_rc = rc; }
    bool IsHover() const { return m_bHover; }
    bool IsPressed() const { return m_bPushed; }
    bool IsDisabled() const { return m_bDisabled; }
    void SetDisabled(bool bDisabled) { m_bDisabled = bDisabled; }
    // Clears hover and pressed.
    void ClearState()
    {
        m_bHover = false;
        m_bPushed = false;
    }

    // CExtBarNcAreaButtonThemeServices.
    void GetButtonRect(RECT& rc) const override { rc = m_rc; }
    CObject* GetBarOrNull() override;

    CExtControlBar* m_pBar;
    CRect m_rc;
    bool m_bHover : 1;
    bool m_bPushed : 1;
    bool m_bDisabled : 1;
    bool m_bPaintingInMenu : 1;

protected:
    // The hover of a Close, Auto Hide or Options button: the bar's hook's
    // answer, else the base hover with HT_BUTTON for HTNOWHERE.
    UINT UpdateCaptionButtonHover(CPoint ptWnd);
    // The common start of a Close, Auto Hide or Options click: the bar's
    // hook, then a click outside the button (told to the bar as done). True
    // when that settled the click, with bResult its answer; else the hover
    // and pressed states are cleared and the button does its own work.
    bool SettleCaptionButtonClick(CPoint ptWnd, bool& bResult);
};

// "Hide" (string 30048): hides the bar.
class CExtBarNcAreaButtonClose : public CExtBarNcAreaButton
{
    DECLARE_DYNCREATE(CExtBarNcAreaButtonClose)
public:
    static constexpr UINT IDS_TIP = IDS_EXT_BAR_TIP_HIDE;
    static constexpr int GLYPH = 1;

    explicit CExtBarNcAreaButtonClose(CExtControlBar* pBar = nullptr);

    bool IsVisible() const override;
    void Draw(CDC& dc) override;
    UINT UpdateHover(CPoint ptWnd) override;
    bool OnClick(CPoint ptWnd) override;
    INT_PTR OnToolHitTest(CPoint ptWnd, TOOLINFO* pTI) override;
};

// "Auto Hide" (string 30056): switches the bar's auto-hide mode.
class CExtBarNcAreaButtonAutoHide : public CExtBarNcAreaButton
{
    DECLARE_DYNCREATE(CExtBarNcAreaButtonAutoHide)
public:
    static constexpr UINT IDS_TIP = IDS_EXT_BAR_TIP_AUTO_HIDE;
    static constexpr int GLYPH = 10;
    static constexpr int GLYPH_SLIDER = 11;

    explicit CExtBarNcAreaButtonAutoHide(CExtControlBar* pBar = nullptr);

    void Reposition(CExtBarNcAreaButton* pPrevVisible) override;
    bool IsVisible() const override;
    void Draw(CDC& dc) override;
    UINT UpdateHover(CPoint ptWnd) override;
    bool OnClick(CPoint ptWnd) override;
    INT_PTR OnToolHitTest(CPoint ptWnd, TOOLINFO* pTI) override;
};

// "Options" (string 30049): opens the bar's Options menu with the bars
// submenu "&Show or Hide Panels" (bar_menus.cpp).
class CExtBarNcAreaButtonMenu : public CExtBarNcAreaButton
{
    DECLARE_DYNCREATE(CExtBarNcAreaButtonMenu)
public:
    static constexpr UINT IDS_TIP = IDS_EXT_BAR_TIP_OPTIONS;
    static constexpr int GLYPH = 3;

    explicit CExtBarNcAreaButtonMenu(CExtControlBar* pBar = nullptr);

    bool IsVisible() const override;
    void Draw(CDC& dc) override;
    UINT UpdateHover(CPoint ptWnd) override;
    bool OnClick(CPoint ptWnd) override;
    INT_PTR OnToolHitTest(CPoint ptWnd, TOOLINFO* pTI) override;
};
