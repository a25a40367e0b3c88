// CExtRibbonButtonFile: the ribbon's file (application) button and its menu.
#pragma once

#include "toolkit/ribbon/ribbon_button.h"

class CExtRibbonButtonFile : public CExtRibbonButton
{
    DECLARE_DYNCREATE(CExtRibbonButtonFile)
public:
    explicit CExtRibbonButtonFile(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);
};
