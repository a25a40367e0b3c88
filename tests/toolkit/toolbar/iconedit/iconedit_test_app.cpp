// The application object of the image editor tests (profile
// HKCU\Software\LeilaoTests\toolkit_toolbar_iconedit_tests).
#include "framework/framework.h"

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_toolbar_iconedit_tests") { SetRegistryKey("LeilaoTests"); }
};

CTestApp theApp;

} // namespace
