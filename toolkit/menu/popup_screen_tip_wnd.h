// CExtPopupScreenTipWnd: the rich tip of a command (screen tip), a tip window
// that carries a screen-tip record (captions, texts and images of a command)
// and lets the installed theme measure and paint it. With an empty record it
// is a plain tip of its text. It appears later than plain tips (500 ms when
// moving between targets, else 900 ms) and fades in only on systems older
// than Windows 2000.
#pragma once

#include "toolkit/menu/popup_menu_tip_wnd.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"

class CExtPopupScreenTipWnd : public CExtPopupMenuTipWnd
{
    DECLARE_DYNAMIC(CExtPopupScreenTipWnd)
public:
    CExtPopupScreenTipWnd();
    ~CExtPopupScreenTipWnd() override;

    // The theme's size of the record in place of the text; the plain tip's
    // computation for an empty record.
    HRGN CalcRegion(CDC* pDC, SIZE* pSize) override;
    // The theme paints the record (the window paints a balloon's
    // background); the plain tip's painting for an empty record.
    void PaintPopup(CDC& dc, bool bFinal) override;

    // Filled by the caller before Show.
    CExtCustomizeCmdScreenTip m_cmdScreenTip;
};
