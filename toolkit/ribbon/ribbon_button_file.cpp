// CExtRibbonButtonFile: the ribbon's file (application) button and its menu.
#include "toolkit/ribbon/ribbon_button_file.h"

IMPLEMENT_DYNCREATE(CExtRibbonButtonFile, CExtRibbonButton)

CExtRibbonButtonFile::CExtRibbonButtonFile(CExtToolControlBar* pBar, UINT nCmdID, DWORD dwStyle)
    : CExtRibbonButton(pBar, nCmdID, dwStyle)
{}
