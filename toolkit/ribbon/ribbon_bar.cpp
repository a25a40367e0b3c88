// CExtRibbonBar: construction and destruction.
#include "toolkit/ribbon/ribbon_bar.h"

IMPLEMENT_DYNCREATE(CExtRibbonBar, CExtRibbonPage)

CExtRibbonBar::CExtRibbonBar() = default;

CExtRibbonBar::~CExtRibbonBar() = default;
