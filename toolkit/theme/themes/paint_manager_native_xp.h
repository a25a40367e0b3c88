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

    // Menu parts through the visual styles; false: the classic body paints.
    virtual bool PaintMenuItemNative(CDC& dc, MenuItemPaintData& data);
    virtual bool PaintMenuSysCmdGlyphNative(CDC& dc, UINT nSysCmdID, const RECT& rc, bool bHover, bool bPushed,
                                            bool bEnabled);
    virtual bool PaintMenuItemIconNative(CDC& dc, MenuItemPaintData& data);
    virtual bool PaintMenuSeparatorNative(CDC& dc, const RECT& rcRow, int nIconAreaWidth, bool bRarelyUsed,
                                          bool bOwnerPaintsIconArea, CObject* pPopup, LPARAM lParam = 0);
};
