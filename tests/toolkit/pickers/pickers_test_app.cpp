// The application object of the field editor and slider tests.
#include "framework/framework.h"

namespace {

class CPickersTestApp : public CWinApp
{
public:
    CPickersTestApp() : CWinApp("toolkit_pickers_tests") { SetRegistryKey("LeilaoTests"); }
};

CPickersTestApp thePickersTestApp;

} // namespace
