// The paint-manager holder: installation by run-time class and what it
// refuses, the order in which the theme, the command manager and the bridges
// hear of a new theme and of system changes, the default bridge's repaint,
// the OS classification and the UI scale, the theme archive and the
// synchronisation of a second holder, and the services it offers below.
#include <gtest/gtest.h>

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/text/draw_text.h"
#include "toolkit/theme/paint_manager.h"
#include "tests/support/message_recorder.h"
#include "tests/support/test_window.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using test_support::MessageRecorder;

// Shared record for the logging themes and the bridges. A test clears it right before the step it
// measures, because installing a theme beforehand writes entries as well.
std::vector<std::string> g_log;

// A theme that writes what happens to it into g_log.
class CLoggingTheme : public CExtPaintManagerXP
{
    // Gives the theme a run-time class that can create objects, which InstallTheme needs to build
    // one from RUNTIME_CLASS(CLoggingTheme).
    DECLARE_DYNCREATE(CLoggingTheme)
public:
    // Marks the moment of deletion, both for a theme that is replaced and for one the holder
    // refuses, so ownership shows up in the log's order.
    ~CLoggingTheme() override { g_log.push_back("deleted"); }
    void RefreshFontsAndSysColors() override
    {
        // Written before the base class runs, so entries caused by the base call come after it.
        // OnSysColorChanged keeps the same order, which puts "theme colour change" ahead of
        // "fonts".
        g_log.push_back("fonts");
        CExtPaintManagerXP::RefreshFontsAndSysColors();
    }
    // Only records the step, as the brushes' version does. The base class's work is left out, so
    // this theme serves for checking order and not for checking colours.
    void SetupThemeColors() override { g_log.push_back("colours"); }
    void SetupHelperBrushes() override { g_log.push_back("brushes"); }
    void OnSysColorChanged() override
    {
        g_log.push_back("theme colour change");
        CExtPaintManagerXP::OnSysColorChanged();
    }
};

IMPLEMENT_DYNCREATE(CLoggingTheme, CExtPaintManagerXP)

class LogBridge : public CExtPmBridge
{
public:
    explicit LogBridge(const char* pszName, HWND hWnd = nullptr) : m_strName(pszName), m_hWnd(hWnd) {}
    // Bridges in these tests are locals, so each must be off the list before its memory goes. A
    // bridge that already left during a notification comes through here a second time.
    ~LogBridge() override { LeavePaintManagerList(); }

    HWND GetBridgedHwnd() override { return m_hWnd; }
    // Answers with the bridge's own theme when a test has set one, which is how a window that does
    // not follow the installed theme is imitated.
    CExtPaintManager* GetPaintManager() override
    {
        return m_pOwnPM != nullptr ? m_pOwnPM : CExtPmBridge::GetPaintManager();
    }
    void OnPaintManagerChanged(CExtPaintManager* pPM) override
    {
        g_log.push_back(m_strName);
        // By the time a bridge is told, the holder must already answer with the new theme, since
        // bridges may ask the holder instead of using the argument.
        EXPECT_EQ(g_PaintManager.CurrentPaintManager(), pPM);
        EXPECT_NE(0, g_PaintManager.m_nInstallLock) << "told while the installation runs";
        // Runs after the name is logged, so what the hook writes follows its bridge's name, and
        // before the default handling, which therefore sees the list as the hook left it.
        if (m_fnDuring)
            m_fnDuring();
        CExtPmBridge::OnPaintManagerChanged(pPM);
    }
    void OnSysColorChange(CExtPaintManager* pPM, CWnd*) override
    {
        EXPECT_EQ(g_PaintManager.CurrentPaintManager(), pPM);
        // Logs without calling the base class or m_fnDuring, so hooks set for a theme change stay
        // silent on a system change.
        g_log.push_back(m_strName + " colour change");
    }

    std::function<void()> m_fnDuring;
    // Not owned: the test that sets it keeps the theme object alive and the bridge does not delete
    // it.
    CExtPaintManager* m_pOwnPM = nullptr;

private:
    std::string m_strName;
    HWND m_hWnd;
};

TEST(PaintManagerHolder, InstallsByClassAndRefusesWhatMakesNoTheme)
{
    ASSERT_NE(nullptr, g_PaintManager.CurrentPaintManager()) << "never without a theme";
    EXPECT_EQ(&g_PaintManager, CExtPmHolder::GetHolder());
    // SetPaintManager and InstallTheme treat null differently: here it brings in the default
    // theme, while InstallTheme(nullptr) further down leaves the current one in place and still
    // reports success.
    ASSERT_TRUE(g_PaintManager.SetPaintManager(nullptr)) << "null installs the default theme";
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerXP), g_PaintManager->GetRuntimeClass());

    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtPaintManager* pLunaBlue = g_PaintManager.GetPM();
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), pLunaBlue->GetRuntimeClass());
    EXPECT_TRUE(InstallTheme(nullptr)) << "null keeps the installed theme";
    // A refusal must leave the same object installed, so the loop compares pointers; comparing
    // classes would miss a theme that was rebuilt in between.
    for (CRuntimeClass* pClass : {RUNTIME_CLASS(CDC), RUNTIME_CLASS(CExtPaintManagerOffice2007_Impl),
                                  RUNTIME_CLASS(CExtPaintManagerOffice2010_Impl)})
    {
        EXPECT_FALSE(InstallTheme(pClass)) << pClass->m_lpszClassName;
        EXPECT_EQ(pLunaBlue, g_PaintManager.GetPM()) << "the installed theme stays";
    }
    // The holder deletes the theme it replaces, so handing it the object it already holds has to
    // be recognised; otherwise it would delete the very theme it is asked to keep.
    EXPECT_TRUE(g_PaintManager.SetPaintManager(pLunaBlue)) << "the installed object again";
    EXPECT_EQ(pLunaBlue, g_PaintManager.GetPM());
    // RegisterWindowMessage returns the same number for the same string throughout the session, so
    // the text must match exactly for senders and receivers to agree.
    EXPECT_EQ(::RegisterWindowMessageA("CExtPaintManager::CExtPaintManagerAutoPtr::m_nMsgPaintManagerChanged"),
              g_PaintManager.m_nMsgPaintManagerChanged);
}

// The new theme builds its fonts, colours and brushes, the command manager
// drops the icons' derived images, then the bridges hear in list order; the
// previous theme is gone by then. During the notification another
// installation is refused and the refused object is deleted, and bridges may
// leave, also ones whose turn has not come.
TEST(PaintManagerHolder, ANewThemeReachesTheCommandManagerThenTheBridgesInListOrder)
{
    // The theme being replaced later has to be a logging one too, or its deletion would leave no
    // entry at the head of the expected list.
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CLoggingTheme)));
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("TemaOrdem"));
    CExtCmdProfile* pProfile = g_CmdManager->FindProfile("TemaOrdem");
    const CExtCmdItem item(0x8102);
    ASSERT_TRUE(pProfile->UpdateCommand(&item));
    CExtCmdIcon picture;
    ASSERT_TRUE(picture.m_bmpNormal.CreateFilled(RGB(200, 40, 10), CSize(4, 4), 200));
    ASSERT_TRUE(pProfile->SetCommandIcon(0x8102, picture));
    CExtCmdIcon* pIcon = pProfile->GetCommandIcon(0x8102);
    // Asking for the disabled image makes the icon build and keep it. Without this, m_bmpDisabled
    // would be empty from the start and "icon dropped" would prove nothing.
    ASSERT_FALSE(pIcon->GetStateImage(CExtCmdIcon::STATE_DISABLED, g_PaintManager.GetPM()).IsEmpty());

    LogBridge tail1("tail1"), tail2("tail2"), head("head"), leaving("leaving");
    // True joins at the end of the list and false at the front, so the order becomes head, tail1,
    // leaving, tail2, although head joins last.
    tail1.JoinPaintManagerList(true);
    leaving.JoinPaintManagerList(true);
    tail2.JoinPaintManagerList(true);
    head.JoinPaintManagerList(false);
    // Both start as true so that the later checks for false also fail if the hook never ran.
    bool bNestedInstall = true, bNestedTheme = true;
    // head is the first bridge told, so finding the image gone here shows that the command manager
    // was done before the bridges began.
    head.m_fnDuring = [&] { g_log.push_back(pIcon->m_bmpDisabled.IsEmpty() ? "icon dropped" : "icon kept"); };
    tail1.m_fnDuring = [&] {
        // The holder takes ownership even when it refuses, which accounts for the "deleted" after
        // "tail1". The attempt by class on the next line adds no entry of its own.
        bNestedInstall = g_PaintManager.SetPaintManager(new CLoggingTheme);
        bNestedTheme = InstallTheme(RUNTIME_CLASS(CLoggingTheme));
        // Removes the bridge being notified and the one right after it. The walk through the list
        // must survive both and go on to tail2, with no entry for "leaving".
        tail1.LeavePaintManagerList();
        leaving.LeavePaintManagerList();
    };
    g_log.clear();
    ASSERT_TRUE(g_PaintManager.SetPaintManager(new CLoggingTheme));
    // The first "deleted" is the old theme, gone before the new one builds its fonts; the second
    // is the object refused inside tail1's hook.
    EXPECT_EQ((std::vector<std::string>{"deleted", "fonts", "colours", "brushes", "head", "icon dropped", "tail1",
                                        "deleted", "tail2"}),
              g_log)
        << "the refused object is deleted at once";
    EXPECT_FALSE(bNestedInstall);
    EXPECT_FALSE(bNestedTheme);
    EXPECT_EQ(0, g_PaintManager.m_nInstallLock);

    // A system change: the theme rebuilds first, then the icons, then the
    // bridges.
    test_support::TestWindow loose(50, 50, false);
    // The hook reads pIcon, which came from the command profile. That profile is removed below,
    // and the last InstallTheme tells head once more, so the hook has to be gone by then.
    head.m_fnDuring = nullptr;
    g_log.clear();
    // Looks at the icon when its turn comes in a system change. It does not override
    // OnPaintManagerChanged, so the installation at the end of the test does not touch m_pIcon
    // after the profile is removed.
    class IconBridge : public CExtPmBridge
    {
    public:
        explicit IconBridge(CExtCmdIcon* pIcon) : m_pIcon(pIcon) {}
        ~IconBridge() override { LeavePaintManagerList(); }
        HWND GetBridgedHwnd() override { return nullptr; }
        void OnSysColorChange(CExtPaintManager*, CWnd*) override
        {
            g_log.push_back(m_pIcon->m_bmpDisabled.IsEmpty() ? "icon not ready" : "icon ready");
        }
        CExtCmdIcon* m_pIcon;
    } iconBridge(pIcon);
    // Joins at the front, ahead of head, so "icon ready" shows that the icons were finished before
    // the first bridge was told.
    iconBridge.JoinPaintManagerList(false);
    // Emptied by hand, so an image found at the bridge's turn can only have been built during this
    // system change.
    pIcon->m_bmpDisabled.Empty();
    g_PaintManager.OnSysColorChange(CWnd::FromHandle(loose));
    // The theme's four entries come first, then the icon, then the bridges still listed; tail1 and
    // leaving left during the installation above and stay silent.
    EXPECT_EQ((std::vector<std::string>{"theme colour change", "fonts", "colours", "brushes", "icon ready",
                                        "head colour change", "tail2 colour change"}),
              g_log);
    EXPECT_TRUE(g_CmdManager->RemoveProfile("TemaOrdem"));
    // Takes the logging theme out of the global holder, so that later tests do not run with a
    // theme that skips its colours and brushes.
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
}

TEST(PaintManagerHolder, TheDefaultBridgeReframesAndRepaintsItsWindow)
{
    test_support::TestWindow wnd(200, 100);
    // A child window is needed to show that the repaint reaches below the bridged window itself.
    HWND hChild = ::CreateWindowExA(0, test_support::TestWindow::ClassName(), "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 30,
                                    wnd, nullptr, nullptr, nullptr);
    test_support::TestWindow other(100, 50);
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
    // Three cases: a window that follows the installed theme, a window with a theme of its own,
    // and a bridge without a window, which must do no harm.
    LogBridge bridge("bridge", wnd), foreign("foreign", other), windowless("windowless");
    CExtPaintManagerXP ownPM;
    foreign.m_pOwnPM = &ownPM; // paints with a theme of its own
    bridge.JoinPaintManagerList();
    foreign.JoinPaintManagerList();
    windowless.JoinPaintManagerList();
    // Lets the windows finish their first painting, so that those messages do not end up in the
    // recording.
    test_support::PumpPending();

    MessageRecorder rec;
    rec.SetFilter(MessageRecorder::OnlyMessages({WM_NCCALCSIZE, WM_ERASEBKGND, WM_PAINT}));
    ASSERT_TRUE(rec.Subclass(wnd));
    ASSERT_TRUE(rec.Subclass(hChild));
    // Recorded although nothing is expected from it: a message to this window would show up as one
    // too many in the comparison.
    ASSERT_TRUE(rec.Subclass(other));
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    // WM_PAINT is delivered from the message queue, so the repaint is not seen until pending
    // messages are pumped.
    test_support::PumpPending();
    // WM_ERASEBKGND follows WM_PAINT because BeginPaint sends it while the paint message is being
    // handled. The parent's pair comes before the child's.
    EXPECT_TRUE(rec.Matches({{WM_NCCALCSIZE, 0, 0, 0, wnd},
                             {WM_PAINT, 0, 0, 0, wnd},
                             {WM_ERASEBKGND, 0, 0, 0, wnd},
                             {WM_PAINT, 0, 0, 0, hChild},
                             {WM_ERASEBKGND, 0, 0, 0, hChild}}))
        << "frame recomputed, then the window and its child repainted; the window with its own theme untouched";
}

// Restores what a test scripts on the holder.
class HolderScript
{
public:
    HolderScript()
        : m_osvi(g_PaintManager.m_osVersionInfo), m_nDpiX(g_PaintManager.m_nDpiX), m_nDpiY(g_PaintManager.m_nDpiY),
          m_bNcScrollBars(g_PaintManager.m_bNcScrollBars)
    {}
    ~HolderScript()
    {
        // The order matters: ApplyOsVersion also decides m_bNcScrollBars, so the saved value of
        // that flag is put back after it. The scaling switches are not saved but simply set to on.
        g_PaintManager.ApplyOsVersion(m_osvi.dwMajorVersion, m_osvi.dwMinorVersion, m_osvi.dwPlatformId);
        g_PaintManager.ApplyScreenDpi(m_nDpiX, m_nDpiY);
        g_PaintManager.m_bNcScrollBars = m_bNcScrollBars;
        g_PaintManager.m_bUiScaleX = g_PaintManager.m_bUiScaleY = g_PaintManager.m_bUiScaleAvg = true;
    }

private:
    OSVERSIONINFOA m_osvi;
    int m_nDpiX, m_nDpiY;
    bool m_bNcScrollBars;
};

TEST(PaintManagerHolder, ClassifiesTheSystemsVersion)
{
    // Declared first so that its destructor restores the holder however the test ends, also when a
    // fatal check returns early.
    HolderScript script;
    struct Row
    {
        DWORD dwPlatform, dwMajor, dwMinor;
        const char* pszText;
        bool bXP, bXPPlus, bVista, bVistaPlus, bWin7, bWin7Plus, bNcScrollBars;
    };
    // The plain flags hold for one version, the Plus flags from that version on. Version 6.2 is
    // thus neither Vista nor Windows 7, yet both VistaPlus and Win7Plus are set.
    const Row rows[] = {
        {VER_PLATFORM_WIN32_NT, 5, 1, "Windows XP v.5.1 (build 0) ", true, true, false, false, false, false, true},
        {VER_PLATFORM_WIN32_NT, 6, 0, "Windows Vista v.6.0 (build 0) ", false, true, true, true, false, false, true},
        {VER_PLATFORM_WIN32_NT, 6, 1, "Windows 7 v.6.1 (build 0) ", false, true, false, true, true, true, true},
        {VER_PLATFORM_WIN32_NT, 6, 2, "Windows 8 v.6.2 (build 0) ", false, true, false, true, false, true, true},
        {VER_PLATFORM_WIN32_NT, 10, 0, "Windows 10 v.10.0 (build 0) ", false, true, false, true, false, true, true},
        {VER_PLATFORM_WIN32_WINDOWS, 4, 10, "Windows 98 v.4.10 (build 0) ", false, false, false, false, false, false,
         false},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.pszText);
        g_PaintManager.ApplyOsVersion(row.dwMajor, row.dwMinor, row.dwPlatform);
        EXPECT_STREQ(row.pszText, g_PaintManager.m_strOsVersion);
        EXPECT_EQ(row.bXP, g_PaintManager.m_bOsXP);
        EXPECT_EQ(row.bXPPlus, g_PaintManager.m_bOsXPPlus);
        EXPECT_EQ(row.bVista, g_PaintManager.m_bOsVista);
        EXPECT_EQ(row.bVistaPlus, g_PaintManager.m_bOsVistaPlus);
        EXPECT_EQ(row.bWin7, g_PaintManager.m_bOsWin7);
        EXPECT_EQ(row.bWin7Plus, g_PaintManager.m_bOsWin7Plus);
        EXPECT_EQ(row.bNcScrollBars, g_PaintManager.m_bNcScrollBars) << "skinned scroll bars from Windows 2000";
    }
}

TEST(PaintManagerHolder, ScalesByTheScreensResolution)
{
    HolderScript script;
    CExtPaintManager* pPM = g_PaintManager.CurrentPaintManager();
    struct Row
    {
        int nDpiX, nDpiY, nLevel;
        double dFactor;
        int n16X, n17X, n16Y, n16Avg;
    };
    // Each axis scales by its resolution over 96, the third by the mean of both. With 192 by 120
    // the factors are 2.0 and 1.25, so 16 gives 32, 20 and, at 1.625, 26. Level and factor follow
    // the horizontal resolution. Results are rounded: 17 at 1.25 is 21.25 and gives 21, at 1.5 it
    // is 25.5 and gives 26.
    const Row rows[] = {
        {96, 96, 1, 1.0, 16, 17, 16, 16},
        {120, 96, 2, 1.25, 20, 21, 16, 18},
        {144, 144, 3, 1.5, 24, 26, 24, 24},
        {192, 120, 4, 2.0, 32, 34, 20, 26},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.nDpiX);
        g_PaintManager.ApplyScreenDpi(row.nDpiX, row.nDpiY);
        EXPECT_EQ(row.nLevel, g_PaintManager.m_nScaleLevel);
        // Comparing doubles for equality works here because 1.0, 1.25, 1.5 and 2.0 are exact in
        // binary.
        EXPECT_EQ(row.dFactor, g_PaintManager.m_dScaleFactor);
        EXPECT_EQ(row.n16X, pPM->UiScale(16, 0));
        EXPECT_EQ(row.n17X, pPM->UiScale(17, 0));
        EXPECT_EQ(row.n16Y, pPM->UiScale(16, 1));
        EXPECT_EQ(row.n16Avg, pPM->UiScale(16, 2));
        EXPECT_EQ(16, pPM->UiScale(16, 3)) << "another axis";
        EXPECT_EQ(row.n16X, g_PaintManager.UiScale(16, 0)) << "the text services scale as the theme";
    }
    // The last row left 120 vertically, where 16 would scale to 20, so getting 16 back shows that
    // the switch is obeyed.
    g_PaintManager.m_bUiScaleY = false;
    EXPECT_FALSE(pPM->IsUiScalingEnabled(1));
    EXPECT_EQ(16, pPM->UiScale(16, 1)) << "scaling switched off";
}

TEST(PaintManagerHolder, TheThemeArchiveRoundTrip)
{
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ASSERT_TRUE(g_PaintManager.SerializeTheme(ar));
        // Closing flushes the archive's buffer into the memory file, which is read back below.
        ar.Close();
    }
    const std::string strName = "CExtPaintManagerOffice2007_R2_LunaBlue";
    // Five 32-bit words of zero make the first 20 bytes.
    std::vector<BYTE> expected(20, 0);
    // The name's length stands before its characters as a 16-bit value, low byte first. The name
    // has 38 characters, so the high byte is zero and the whole stream is 20 + 6 + 38 = 64 bytes;
    // no terminator is written.
    for (BYTE b : {0xFF, 0xFF, 0x01, 0x00, static_cast<int>(strName.size()), 0x00})
        expected.push_back(b);
    expected.insert(expected.end(), strName.begin(), strName.end());
    std::vector<BYTE> bytes(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    ASSERT_EQ(bytes.size(), file.Read(bytes.data(), static_cast<UINT>(bytes.size())));
    EXPECT_EQ(expected, bytes) << "five reserved words, then the class record";

    // Another theme is installed first, so that loading has something to change.
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
    file.SeekToBegin();
    {
        CArchive ar(&file, CArchive::load);
        ASSERT_TRUE(g_PaintManager.SerializeTheme(ar));
    }
    EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue), g_PaintManager->GetRuntimeClass());

    // A class record of something else: refused, or thrown when asked.
    CMemFile other;
    {
        // The reserved words are written as in a valid archive, so that reading gets as far as the
        // class record and fails there.
        CArchive ar(&other, CArchive::store);
        for (int i = 0; i < 5; ++i)
            ar << DWORD(0);
        ar.WriteClass(RUNTIME_CLASS(CExtResourceManager));
        ar.Close();
    }
    CExtPaintManager* pBefore = g_PaintManager.GetPM();
    // The same bad archive is read twice: without bThrow the call returns false, with it a
    // CArchiveException comes out. Either way the installed object must stay the same.
    for (bool bThrow : {false, true})
    {
        other.SeekToBegin();
        CArchive ar(&other, CArchive::load);
        bool bThrown = false;
        try
        {
            EXPECT_FALSE(g_PaintManager.SerializeTheme(ar, bThrow));
        }
        catch (CArchiveException* e)
        {
            bThrown = true;
            // MFC exceptions caught by pointer are released through Delete, not with the delete
            // operator.
            e->Delete();
        }
        EXPECT_EQ(bThrow, bThrown);
        EXPECT_EQ(pBefore, g_PaintManager.GetPM());
    }
}

// A second holder kept in step: it takes the installed theme at once and
// every later one; listed both ways, nothing loops.
TEST(PaintManagerHolder, KeepsAnotherHolderInStep)
{
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerStudio2008)));
    {
        // Lives in an inner scope so that its destructor runs before the checks on the
        // process-wide holder that follow.
        CExtPaintManagerAutoPtr other;
        CExtPaintManager* pOthersBefore = other.CurrentPaintManager();
        // A holder cannot be its own sink, since it would then pass each new theme back to itself.
        EXPECT_FALSE(g_PaintManager.InstallSynchronizeSink(&g_PaintManager));
        ASSERT_TRUE(g_PaintManager.InstallSynchronizeSink(&other));
        EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerStudio2008), other->GetRuntimeClass());
        EXPECT_NE(g_PaintManager.GetPM(), other.GetPM()) << "an object of its own";
        EXPECT_NE(pOthersBefore, other.GetPM());
        // Closes the circle: from now on each holder passes its themes to the other. The next
        // installation goes from g_PaintManager to other and must stop there instead of coming
        // back without end.
        ASSERT_TRUE(other.InstallSynchronizeSink(&g_PaintManager, true, false));
        ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black)));
        EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black), other->GetRuntimeClass());
        EXPECT_EQ(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black), g_PaintManager->GetRuntimeClass());
        EXPECT_FALSE(g_PaintManager.IsSynchronizing());
        // False removes the sink. This has to happen while other still exists, or g_PaintManager
        // would keep a pointer to a destroyed holder.
        EXPECT_TRUE(g_PaintManager.InstallSynchronizeSink(&other, false));
        EXPECT_EQ(0, g_PaintManager.GetSinkCount());
    }
    // The second holder took over the process's services while it lived.
    EXPECT_EQ(&g_PaintManager, CExtPmHolder::GetHolder());
    // The text services' provider is set back explicitly, because tests further down obtain it
    // through GetProvider and expect the global holder.
    CExtTextServices::SetProvider(&g_PaintManager);
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
}

// What the lower subsystems reach through the holder.
TEST(PaintManagerHolder, OffersItsServicesBelow)
{
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    // The holder implements several service interfaces, and each base may sit at its own address
    // within the object. The casts make both sides pointers to the same base.
    EXPECT_EQ(static_cast<CExtTextServices*>(&g_PaintManager), CExtTextServices::GetProvider());
    EXPECT_EQ(static_cast<CExtPmDialogServices*>(&g_PaintManager), CExtPmDialogServices::Get());
    EXPECT_EQ(static_cast<CExtPmAnimationServices*>(&g_PaintManager), CExtPmAnimationServices::Get());
    EXPECT_EQ(static_cast<CExtPmIconServices*>(&g_PaintManager), CExtPmIconServices::Get());
    const HFONT hThemeFont = static_cast<HFONT>(g_PaintManager->m_FontNormal.GetSafeHandle());
    ASSERT_NE(nullptr, hThemeFont);
    EXPECT_EQ(hThemeFont, g_PaintManager.GetNormalFont()) << "the installed theme's normal font";
    EXPECT_EQ(hThemeFont, CExtPmDialogServices::GetNormalFont());
    EXPECT_EQ(nullptr, CExtPmDialogServices::AdjustDialogTemplate(nullptr, nullptr, false, 0));
    EXPECT_EQ(g_PaintManager.m_DWM.IsCompositionEnabled(), CExtPmAnimationServices::IsCompositionEnabled());
    // The installed theme's colours (Luna-Blue's face is its light accent).
    EXPECT_EQ(g_PaintManager.CurrentPaintManager()->GetColor(COLOR_BTNFACE),
              g_PaintManager.PmGetColor(nullptr, COLOR_BTNFACE, nullptr, 0));
    // With high contrast on, the colours need not be the theme's own, so the fixed value is
    // checked only without it.
    if (!g_PaintManager.CurrentPaintManager()->IsHighContrast())
    {
        EXPECT_EQ(RGB(191, 219, 255), g_PaintManager.PmGetColor(nullptr, COLOR_BTNFACE, nullptr, 0));
    }

    // Command icons take the installed theme's disabled image; an icon whose
    // disabled image is its own is left alone.
    CExtCmdIcon icon, iconDirect;
    ASSERT_TRUE(icon.m_bmpNormal.CreateFilled(RGB(200, 40, 10), CSize(4, 4), 200));
    ASSERT_TRUE(iconDirect.m_bmpNormal.AssignFrom(icon.m_bmpNormal));
    ASSERT_TRUE(g_PaintManager.PmGenerateIconDisabledImage(nullptr, icon));
    ASSERT_TRUE(g_PaintManager->GenerateDisabledIcon(&iconDirect));
    BYTE nAlpha = 0, nAlphaDirect = 0;
    EXPECT_EQ(iconDirect.m_bmpDisabled.GetPixelColor(2, 2, &nAlphaDirect),
              icon.m_bmpDisabled.GetPixelColor(2, 2, &nAlpha));
    EXPECT_EQ(nAlphaDirect, nAlpha);
    // The picture was filled with alpha 200, so a lower value shows that the disabled image is
    // more transparent than its source.
    EXPECT_LT(nAlpha, 200) << "faded";
    // From here on the icon claims its disabled image as its own, so generating one is refused and
    // reported as false, just as for a null icon.
    icon.m_dwFlags |= CExtCmdIcon::ICON_OWN_DISABLED;
    EXPECT_FALSE(g_PaintManager.GetPM()->GenerateDisabledIcon(&icon));
    EXPECT_FALSE(g_PaintManager.GetPM()->GenerateDisabledIcon(nullptr));
}

// A theme that records the scroll bars it is asked to paint.
class CScrollBarRecordingTheme : public CExtPaintManagerOffice2007_R2_LunaBlue
{
public:
    // Copies what it is given and paints nothing, so the test can compare the values without
    // looking at pixels.
    void PaintScrollBar(CDC& dc, PAINTSCROLLBARDATA& data) override
    {
        s_hDC = dc.GetSafeHdc();
        s_bHorz = data.m_bHorzBar;
        s_nHotPart = data.m_nHotPart;
        s_rcThumb = data.m_rcThumb;
        s_pScrollBar = data.m_pScrollBar;
        ++s_nCalls;
    }
    // Static, so the test reads the results without keeping a pointer to a theme object that
    // belongs to the holder.
    static HDC s_hDC;
    static bool s_bHorz;
    static int s_nHotPart;
    static CRect s_rcThumb;
    static CObject* s_pScrollBar;
    static int s_nCalls;
};
HDC CScrollBarRecordingTheme::s_hDC = nullptr;
bool CScrollBarRecordingTheme::s_bHorz = false;
int CScrollBarRecordingTheme::s_nHotPart = 0;
CRect CScrollBarRecordingTheme::s_rcThumb;
CObject* CScrollBarRecordingTheme::s_pScrollBar = nullptr;
int CScrollBarRecordingTheme::s_nCalls = 0;

// Rich content hands its scroll bars to the holder's text services, which
// pass them to the installed theme with the record's geometry.
TEST(PaintManagerHolder, RichContentScrollBarsReachTheInstalledTheme)
{
    // Handed over as an object, because the class declares no run-time class of its own by which
    // InstallTheme could create it.
    ASSERT_TRUE(g_PaintManager.SetPaintManager(new CScrollBarRecordingTheme));
    CExtTextServices* pServices = CExtTextServices::GetProvider();
    ASSERT_NE(nullptr, pServices);
    CExtTextServices::PAINTSCROLLBARDATA data;
    data.m_bHorzBar = true;
    data.m_bEnabled = true;
    data.m_nHotPart = CExtTextServices::PAINTSCROLLBARDATA::PART_THUMB;
    ::SetRect(&data.m_rcClient, 0, 0, 100, 16);
    ::SetRect(&data.m_rcThumb, 30, 0, 50, 16);
    // A memory device context is enough, as nothing is drawn; what counts is that the same handle
    // arrives inside the theme's CDC.
    const HDC hDC = ::CreateCompatibleDC(nullptr);
    CScrollBarRecordingTheme::s_nCalls = 0;
    pServices->PaintScrollBar(hDC, data);
    EXPECT_EQ(1, CScrollBarRecordingTheme::s_nCalls);
    EXPECT_EQ(hDC, CScrollBarRecordingTheme::s_hDC);
    EXPECT_TRUE(CScrollBarRecordingTheme::s_bHorz);
    EXPECT_EQ(CExtTextServices::PAINTSCROLLBARDATA::PART_THUMB, CScrollBarRecordingTheme::s_nHotPart);
    EXPECT_EQ(CRect(30, 0, 50, 16), CScrollBarRecordingTheme::s_rcThumb);
    EXPECT_EQ(nullptr, CScrollBarRecordingTheme::s_pScrollBar) << "no scroll-bar window behind it";
    ::DeleteDC(hDC);
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
}

} // namespace

TEST(PaintManager, InstallThemeKeepsTheThemeOfThatClass)
{
    // Starts from the default theme, so the result does not depend on what earlier tests left
    // installed.
    ASSERT_TRUE(g_PaintManager.SetPaintManager(nullptr)) << "null installs the default theme";
    ASSERT_TRUE(InstallTheme(nullptr)) << "keeps the installed theme";
    // IsKindOf also accepts derived classes, unlike the comparison of run-time classes used in the
    // tests above.
    EXPECT_TRUE(g_PaintManager.CurrentPaintManager()->IsKindOf(RUNTIME_CLASS(CExtPaintManagerXP)));
    EXPECT_FALSE(InstallTheme(RUNTIME_CLASS(CDC))) << "not a theme";
    EXPECT_TRUE(g_PaintManager.CurrentPaintManager()->IsKindOf(RUNTIME_CLASS(CExtPaintManagerXP)))
        << "the old theme stays";
    ASSERT_TRUE(InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    ASSERT_NE(nullptr, pPM);
    EXPECT_TRUE(pPM->IsKindOf(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
    EXPECT_TRUE(pPM->IsRibbonCaptionIntegrationEnabled()) << "quick access buttons may stand in the caption";
    if (!pPM->IsHighContrast())
    {
        EXPECT_EQ(RGB(191, 219, 255), g_PaintManager->GetColor(COLOR_BTNFACE)) << "the theme's light accent";
    }
    EXPECT_EQ(::GetSysColor(COLOR_WINDOWTEXT), g_PaintManager->GetColor(1015)) << "glyphs take the text colour";
    // RegisterWindowMessage returns zero on failure, so any other value means the message was
    // registered.
    EXPECT_NE(0u, g_PaintManager.m_nMsgPaintManagerChanged);
}
