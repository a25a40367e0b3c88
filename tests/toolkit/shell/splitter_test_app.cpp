// The application object of the splitter tests.
#include "framework/framework.h"

namespace {

class CSplitterTestApp : public CWinApp
{
public:
    CSplitterTestApp() : CWinApp("toolkit_splitter_tests") { SetRegistryKey("LeilaoTests"); }
};

CSplitterTestApp theApp;

} // namespace

#include "tests/toolkit/shell/splitter_test_support.h"

namespace splitter_test {

IMPLEMENT_DYNCREATE(CPaneView, CView)
IMPLEMENT_DYNCREATE(CScrollPane, CScrollView)

} // namespace splitter_test
