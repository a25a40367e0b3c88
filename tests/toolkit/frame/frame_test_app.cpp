// The application object of the frame tests (the dialogs and frames ask for
// one): HKCU\Software\LeilaoTests\toolkit_frame_tests.
#include "framework/framework.h"

namespace {

class CFrameTestApp : public CWinApp
{
public:
    CFrameTestApp() : CWinApp("toolkit_frame_tests") { SetRegistryKey("LeilaoTests"); }
};

CFrameTestApp theApp;

} // namespace
