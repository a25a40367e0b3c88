// The application object of the client tests: the client's own CApp (its
// message boxes go through the client seam, its profile is the client's),
// never started: each test builds the windows it needs.
#include "client/app.h"

#include "tests/client/app_test_support.h"
#include "toolkit/toolkit_services.h"

#include <gtest/gtest.h>

#include <string>

namespace {
CApp theTestApp;

// The toolkit's services, installed before the first test as the client's
// start-up installs them (CApp::SetupCommandProfile installs them again).
class CToolkitServicesEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { InstallToolkitServices(); }
};

const ::testing::Environment* const g_pEnvironment =
    ::testing::AddGlobalTestEnvironment(new CToolkitServicesEnvironment);
} // namespace

CApp& ClientTestApp()
{
    static bool once = [] {
        theTestApp.SetupRegistry();
        CApp::SetupCommandProfile();
        // As the program, the tests' user-interface thread has OLE before
        // any frame is made (the framework ends it at exit).
        CApp::InitOle();
        return true;
    }();
    (void)once;
    return theTestApp;
}

namespace {

struct DriveState
{
    std::function<bool(HWND)> act;
    bool done = false;
};
DriveState* g_drive = nullptr;

BOOL CALLBACK FindDialog(HWND hWnd, LPARAM lParam)
{
    char name[16] = {};
    ::GetClassNameA(hWnd, name, sizeof(name));
    if (std::string(name) == "#32770" && ::IsWindowVisible(hWnd) && ::IsWindowEnabled(hWnd))
    {
        *reinterpret_cast<HWND*>(lParam) = hWnd;
        return FALSE;
    }
    return TRUE;
}

void CALLBACK DriveTimer(HWND, UINT, UINT_PTR, DWORD)
{
    if (!g_drive || g_drive->done)
        return;
    HWND dialog = nullptr;
    ::EnumThreadWindows(::GetCurrentThreadId(), FindDialog, reinterpret_cast<LPARAM>(&dialog));
    if (!dialog)
        return;
    DriveState* state = g_drive;
    state->done = true; // act() may run a nested loop: no re-entry meanwhile
    state->done = state->act(dialog);
}

} // namespace

INT_PTR DriveModal(const std::function<INT_PTR()>& run, const std::function<bool(HWND dialog)>& act)
{
    DriveState state;
    state.act = act;
    DriveState* previous = g_drive;
    g_drive = &state;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 50, DriveTimer);
    const INT_PTR result = run();
    ::KillTimer(nullptr, timer);
    g_drive = previous;
    return result;
}
