// The application object of the colour control tests.
#include "framework/framework.h"

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_controls_colour_tests") { SetRegistryKey("LeilaoTests"); }
};

CTestApp theApp;

} // namespace
