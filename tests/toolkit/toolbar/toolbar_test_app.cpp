// The application object of the tool-bar tests (profile
// HKCU\Software\LeilaoTests\toolkit_toolbar_tests).
#include "framework/framework.h"

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_toolbar_tests") { SetRegistryKey("LeilaoTests"); }
};

CTestApp theApp;

} // namespace
