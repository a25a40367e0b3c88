// The application object of the ribbon tests (profile
// HKCU\Software\LeilaoTests\toolkit_ribbon_tests) and the fixed theme's
// run-time class.
#include "framework/framework.h"
#include "tests/toolkit/ribbon/ribbon_test_support.h"

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_ribbon_tests") { SetRegistryKey("LeilaoTests"); }
};

CTestApp theApp;

} // namespace

namespace ribbon_test {

IMPLEMENT_DYNCREATE(CFixedRibbonTheme, CExtPaintManager)

} // namespace ribbon_test
