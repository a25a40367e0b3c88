// What the tip and screen-tip painters read of the tip windows (the popup
// windows cannot be included by the theme).
#pragma once

#include "framework/framework.h"

// Implemented by CExtPopupMenuTipWnd and its screen-tip and key-tip forms.
class CExtPopupTipThemeServices
{
public:
    virtual ~CExtPopupTipThemeServices() = default;

    // 1: a balloon, whose background the window paints itself; 0: a
    // rectangle.
    virtual int GetTipShapeKind() = 0;
};
