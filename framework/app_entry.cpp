// The program's entry when it uses the framework's application object:
// WinMain hands over to AfxWinMain, which finds the program's global
// CWinApp-derived object through AfxGetApp. Kept in its own object file so
// that a program with its own main (the test programs) never links it: the
// run-time start-up asks for main, and this object is only pulled in when
// the program has none.
#include "framework/app.h"
#include "framework/system_library.h"

// The library search is restricted to the system directory before any
// static object of the program is built (101 is the first priority a program
// may use), so nothing the program loads afterwards can come from the folder
// it lies in or was started in.
__attribute__((constructor(101))) static void RestrictLibrarySearchAtStartUp()
{
    AfxRestrictLibrarySearch();
}

extern "C" int WINAPI WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpCmdLine, int nCmdShow)
{
    return AfxWinMain(hInstance, hPrevInstance, lpCmdLine, nCmdShow);
}

int main()
{
    // The command line without the program's own name, as WinMain gets it.
    char* p = ::GetCommandLineA();
    if (*p == '"')
    {
        ++p;
        while (*p != '\0' && *p != '"')
            ++p;
        if (*p == '"')
            ++p;
    }
    else
    {
        while (*p != '\0' && *p != ' ' && *p != '\t')
            ++p;
    }
    while (*p == ' ' || *p == '\t')
        ++p;

    STARTUPINFOA si = {};
    si.cb = sizeof si;
    ::GetStartupInfoA(&si);
    int nCmdShow = (si.dwFlags & STARTF_USESHOWWINDOW) ? si.wShowWindow : SW_SHOWDEFAULT;
    return WinMain(::GetModuleHandleA(nullptr), nullptr, p, nCmdShow);
}
