// The application object of the toolkit tests: the resizable dialogs keep
// their placement in its profile, HKCU\Software\LeilaoTests\toolkit_tests.
#include "framework/framework.h"

namespace {

class CToolkitTestApp : public CWinApp
{
public:
    CToolkitTestApp() : CWinApp("toolkit_tests") { SetRegistryKey("LeilaoTests"); }
};

CToolkitTestApp theApp;

} // namespace
