// A program without its own main: the framework's entry finds the global
// application object, runs InitInstance and the message loop, and the loop
// ends when the main window is destroyed. The program writes its own small
// JUnit report, since it has no test framework main.
#include "framework/framework.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Keeps its own results: InitInstance checks the startup state and makes the window, the first
// OnIdle posts its closing, and ExitInstance checks the end state, writes the report and turns the
// failures into the exit code.
class CEntryTestApp : public CWinApp
{
public:
    CEntryTestApp() : CWinApp("EntryTest") {}

    std::vector<std::string> m_failures;
    int m_nIdle = 0;
    bool m_bInitRan = false;

    // A failed check is stored and the run goes on, because the report is not written before
    // ExitInstance.
    void Check(bool ok, const char* what)
    {
        if (!ok)
            m_failures.push_back(what);
    }

    BOOL InitInstance() override
    {
        m_bInitRan = true;
        Check(AfxGetApp() == this, "AfxGetApp is the global object");
        Check(AfxGetThread() == this, "AfxGetThread is the application on the main thread");
        Check(m_hInstance == ::GetModuleHandleA(nullptr), "m_hInstance");
        Check(m_pszExeName != nullptr && std::strcmp(m_pszExeName, "framework_window_entry_tests") == 0,
              "m_pszExeName");
        Check(m_pszAppName != nullptr && std::strcmp(m_pszAppName, "EntryTest") == 0, "m_pszAppName");
        // 14 is the length of --gtest_output, so the arguments must begin with that option; a
        // program name in front would fail the comparison.
        Check(m_lpCmdLine != nullptr && std::strncmp(m_lpCmdLine, "--gtest_output", 14) == 0,
              "m_lpCmdLine holds the arguments without the program name");

        // Self-deleting, as a main window usually is.
        class CMainWnd : public CWnd
        {
            void PostNcDestroy() override { delete this; }
        };
        auto* pWnd = new CMainWnd;
        if (!pWnd->CreateEx(0, AfxRegisterWndClass(0), "principal", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                            nullptr))
        {
            Check(false, "main window created");
            delete pWnd;
            return FALSE;
        }
        // Without this, OnIdle would find no window to close and the message loop would not end.
        m_pMainWnd = pWnd;
        return TRUE;
    }

    // The post-increment lets just the first call post WM_CLOSE. Posting leaves the destruction to
    // the message loop, after this call has returned.
    BOOL OnIdle(LONG lCount) override
    {
        // Destroying the main window ends Run.
        if (m_nIdle++ == 0 && m_pMainWnd != nullptr)
            m_pMainWnd->PostMessage(WM_CLOSE);
        return CWinApp::OnIdle(lCount);
    }

    int ExitInstance() override
    {
        Check(m_bInitRan, "InitInstance ran");
        Check(m_pMainWnd == nullptr, "the destroyed main window was forgotten");
        Check(m_nIdle > 0, "idle processing ran");
        // Comes after the three checks above so that their failures reach the report too.
        WriteReport();
        for (const std::string& f : m_failures)
            std::fprintf(stderr, "FAILED: %s\n", f.c_str());
        return m_failures.empty() ? 0 : 1;
    }

    void WriteReport()
    {
        // Without an xml output option no report is written, yet the exit code still tells the
        // result.
        const char* pszArg = m_lpCmdLine != nullptr ? std::strstr(m_lpCmdLine, "--gtest_output=xml:") : nullptr;
        if (pszArg == nullptr)
            return;
        std::string path = pszArg + std::strlen("--gtest_output=xml:");
        // The path ends at a blank, a tab or a quote: from "--gtest_output=xml:r.xml --x" it keeps
        // r.xml.
        size_t end = path.find_first_of(" \t\"");
        if (end != std::string::npos)
            path.resize(end);
        FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr)
            return;
        std::fprintf(f, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuites>\n<testsuite name=\"Entry\">\n");
        std::fprintf(f, "<testcase name=\"ProgramWithoutMainRunsTheApplication\" classname=\"Entry\">");
        for (const std::string& fail : m_failures)
            std::fprintf(f, "<failure message=\"%s\"/>", fail.c_str());
        std::fprintf(f, "</testcase>\n</testsuite>\n</testsuites>\n");
        std::fclose(f);
    }
};

CEntryTestApp theApp;

} // namespace
