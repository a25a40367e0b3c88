// CExtIconButton: a button that shows only its icon, centred, without a
// themed push-button frame (small image buttons). Everything but painting is
// CExtButton's; it never has a split drop-down part.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"

class CExtIconButton : public CExtButton
{
    DECLARE_DYNCREATE(CExtIconButton)
public:
    CExtIconButton() = default;

    CRect m_rcIconButtonReserved{1, 1, 1, 1};

    void Paint(CDC& dc, bool bTransparentBackground = false, bool bCombinedArea = false) override;
};
