// CExtPaintManagerNativeXP: the theme that paints through the system's
// visual styles.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

class CExtPaintManagerNativeXP : public CExtPaintManager
{
    DECLARE_SERIAL(CExtPaintManagerNativeXP)
public:
    CExtPaintManagerNativeXP();
    ~CExtPaintManagerNativeXP() override;

    UINT GetThemeNameResourceId() const override;
    // Visual styles on for the application and a visual style recognised.
    bool IsStyleThemed() override;
    // COLOR_MENU while the visual styles are on for the application.
    COLORREF GetMenuBackgroundColor(CObject* pHelperSrc = nullptr, LPARAM lParam = 0) override;
    // Buttons and spin controls animate (7 steps of 40 ms) while the desktop
    // is composed, from Windows 2000 on; nothing else animates.
    const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                          const CExtAnimationClient* pClient,
                                                          LPARAM lParam = 0) override;

    // Floating frames with the system's frame metrics; with control theming
    // the bar caption buttons, content-expand buttons and status bars take
    // the visual style's parts.
    bool GetFloatingFrameMetrics(int& nBorderX, int& nBorderY, int& nCaptionHeight, const CWnd* pFrame,
                                 const CObject* pBar, LPARAM lParam = 0) override;
    bool GetBarNcButtonRect(RECT& rcButton, const RECT& rcCaption, CObject* pButton, CObject* pPrevButton,
                            CObject* pBar, LPARAM lParam = 0) override;
    bool MeasureContentExpandButton(SIZE& sizeOut, const SIZE& sizeIn, bool bHorz, int nValue, CObject* pButton,
                                    LPARAM lParam = 0) override;
    bool PaintStatusBarBackground(CDC* pDC, const RECT& rc, CObject* pStatusBar, LPARAM lParam = 0) override;
    bool PaintStatusPaneBackground(CDC* pDC, int nPane, const RECT& rc, CObject* pStatusBar,
                                   LPARAM lParam = 0) override;
    bool PaintStatusPaneSeparator(CDC* pDC, int nPane, const RECT& rcPaneLeft, int nNextPaneLeft, CObject* pStatusBar,
                                  LPARAM lParam = 0) override;
    // Metrics that follow whether visual styles are on for the application.
    CSize GetPushedContentOffset() override;
    void GetSpinNcMargins(RECT& rcMargins, bool bRightAligned, bool bLeftAligned, bool bBuddyScrollBars) override;
    // Docker backgrounds: always inherited; the rebar part behind docked
    // tool bars.
    bool IsDockerBackgroundInherited(CObject* pObject, LPARAM lParam = 0) override;
    bool PaintDockerBackground(bool bClientArea, CDC* pDC, CWnd* pWnd, LPARAM lParam = 0) override;

    // Menu items, separators, bar separators and expand rows through the
    // visual style ("MENU", "TOOLBAR"); the base bodies while visual styles
    // are off; a classic body on system colours when a themed call fails.
    void PaintMenuItem(CDC& dc, MenuItemPaintData& data) override;
    // Marks and hover frames from the "TOOLBAR" class's button.
    void PaintMenuItemIcon(CDC& dc, MenuItemPaintData& data) override;
    void PaintMenuSeparator(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed, bool bOwnerPaintsIconArea,
                            CObject* pPopup, LPARAM lParam = 0) override;
    void PaintSeparator(CDC& dc, const RECT& rc, bool bVert, bool bTransparent, CObject* pHelperSrc,
                        LPARAM lParam = 0) override;
    void PaintMenuExpandButton(CDC& dc, const RECT& rcRow, bool bHighlighted, bool bHighlightedAlt, CObject* pPopup,
                               LPARAM lParam = 0) override;

    // Menu parts through the visual styles; false: the classic body paints.
    virtual bool PaintMenuItemNative(CDC& dc, MenuItemPaintData& data);
    virtual bool PaintMenuSysCmdGlyphNative(CDC& dc, UINT nSysCmdID, const RECT& rc, bool bHover, bool bPushed,
                                            bool bEnabled);
    virtual bool PaintMenuItemIconNative(CDC& dc, MenuItemPaintData& data);
    virtual bool PaintMenuSeparatorNative(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed,
                                          bool bOwnerPaintsIconArea, CObject* pPopup, LPARAM lParam = 0);
};
