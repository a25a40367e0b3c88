// The application object of the page container tests.
#include "framework/framework.h"

namespace {

class CTestApp : public CWinApp
{
public:
    CTestApp() : CWinApp("toolkit_page_container_tests") { SetRegistryKey("LeilaoTests"); }
};

CTestApp theApp;

} // namespace
