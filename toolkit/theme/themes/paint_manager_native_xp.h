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
    // Progress bars through the visual style's "PROGRESS" class: the bar,
    // then chunks over the filled part or the marquee block (only when the
    // style gives chunk and space sizes); false without visual styles.
    bool PaintProgress(CDC& dc, ProgressPaintParams& params) override;

    // Menu parts through the visual styles; false: the classic body paints.
    virtual bool PaintMenuItemNative(CDC& dc, MenuItemPaintData& data);
    virtual bool PaintMenuSysCmdGlyphNative(CDC& dc, UINT nSysCmdID, const RECT& rc, bool bHover, bool bPushed,
                                            bool bEnabled);
    virtual bool PaintMenuItemIconNative(CDC& dc, MenuItemPaintData& data);
    virtual bool PaintMenuSeparatorNative(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed,
                                          bool bOwnerPaintsIconArea, CObject* pPopup, LPARAM lParam = 0);
};
