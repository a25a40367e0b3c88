// CExtWSGripper: the triangular size gripper in the bottom-right corner of a
// resizable dialog (window class "Talvex-SizeGripper"). The dialog creates,
// places, shows and hides it; the gripper paints itself through the theme
// and answers the sizing hit code of its corner.
#pragma once

#include "framework/framework.h"

class CExtPaintManager;

class CExtWSGripper : public CWnd
{
    DECLARE_DYNCREATE(CExtWSGripper)
public:
    CExtWSGripper() = default;

    // "Talvex-SizeGripper", registered once in the module's instance; false
    // when registration fails.
    static bool RegisterGripperClass();
    static const char g_szClassName[];

    virtual CExtPaintManager* GetPaintManager() const;
    // Background (the theme's docker background, else colour 1000), then the
    // theme's gripper unless the parent is maximized.
    virtual bool PaintGripper(CDC* pDC);

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
