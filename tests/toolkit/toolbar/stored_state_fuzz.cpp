// A fuzz pass over the stored states a frame applies: the docking state of
// a frame and the customization site's state. The corpus is what the
// toolkit's own code saves for real layouts (four bars docked in one circle,
// a container of two bars with a tabbed group in it, a floating container
// with a floating fixed-size tool bar, an auto-hidden bar, a bar floated
// alone with the tool bar docked at the left, a tab group beside two
// auto-hidden bars; a site with a
// registered tool bar, a user bar and assigned keys). Each case mutates one
// of them (bit flips, a cut, a record kind changed, a stretch doubled, a
// large count written over a DWORD) and applies the result to the live frame
// twice. The program runs under the checking heap of tests/support (each
// block of operator new and of malloc ends at an inaccessible page, freed
// blocks stay inaccessible), so a
// touch of freed or foreign memory stops it with the fault's address.
//
//   toolkit_state_fuzz [--cases N] [--part K/M | --first F] [--seconds S] [--seed S]
//
// Checked for every case: no fault; no case runs longer than the watchdog's
// limit (it ends the program, naming the case); a refused state leaves the
// state the frame or the site saves byte-identical to before; the state a
// frame or site saves after an applied one is applied again and then saves
// the same bytes; every real layout, and whatever the frame stores after a
// docking case (refused or applied), applied and stored again gives the
// same bytes.
//
//   toolkit_state_fuzz --replay FILE [OUT]
//
// applies one docking state (after FILE's _before.bin, when there is one)
// to a fresh frame; see ReplayDocking. Runs the N cases of the pass, or the
// part of them --part or --first names (tests/support/fuzz_part.h), the same
// ones for the same seed every time; reaching S seconds first fails the run. Prints the
// number of cases, how many were refused and applied, and the time taken;
// the exit status is 0 when every case ran and passed.
#include "framework/framework.h"

#include "tests/support/guard_heap.h"
#include "tests/support/state_fuzz.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_services.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = test_support::StateBytes;

class CFuzzApp : public CWinApp
{
public:
    CFuzzApp() : CWinApp("toolkit_state_fuzz") { SetRegistryKey("LeilaoTests"); }
};

CFuzzApp theApp;

constexpr char kProfile[] = "toolkit_state_fuzz";
constexpr UINT kBarIds[4] = {201, 202, 203, 204};
constexpr UINT kToolBarId = 0xE810;
constexpr UINT kSiteBarId = 0xE811;
constexpr UINT kUserBarCmd = 40011;
// A case that takes longer than this is a hang.
constexpr int kWatchdogSeconds = test_support::kFuzzStepWatchdogSeconds;

// ---- the docking frame ------------------------------------------------------

class CFixedBar : public CExtControlBar
{
public:
    CFixedBar() { m_bFixedSize = true; }
    CSize CalcDynamicLayout(int, DWORD nMode) override
    {
        return (nMode & LM_HORZ) != 0 ? CSize(80, 24) : CSize(24, 80);
    }
};

struct DockFrame
{
    CFrameWnd* pFrame = nullptr;
    CExtControlBar bars[4];
    CListBox lists[4];
    CFixedBar* pTool = nullptr;

    ~DockFrame()
    {
        if (pFrame != nullptr && ::IsWindow(pFrame->m_hWnd))
            pFrame->DestroyWindow();
        test_support::PumpPending();
    }
    bool Create()
    {
        pFrame = new CFrameWnd;
        if (!pFrame->Create(nullptr, "Estado", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 760, 600)))
            return false;
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_FLYBY | CBRS_HIDE_INPLACE |
                              CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS;
        static const char* const kTexts[4] = {"Lances", "Histórico", "Itens", "Mensagens"};
        for (int i = 0; i < 4; ++i)
        {
            bars[i].m_sizeDockedV = CSize(160 + 20 * i, 400);
            if (!bars[i].CreateBar(kTexts[i], pFrame, kBarIds[i], dwStyle) ||
                !lists[i].Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(), &bars[i], kBarIds[i]))
                return false;
            bars[i].EnableDocking(CBRS_ALIGN_ANY);
        }
        pTool = new CFixedBar;
        if (!pTool->CreateBar("Ferramentas", pFrame, kToolBarId))
            return false;
        pTool->EnableDocking(CBRS_ALIGN_ANY);
        if (!CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true))
            return false;
        pFrame->DockControlBar(pTool, AFX_IDW_DOCKBAR_TOP);
        for (auto& bar : bars)
            if (!bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, pFrame, true))
                return false;
        if (!CExtControlBar::SetupFrameAutoHide(pFrame))
            return false;
        Layout();
        return true;
    }
    void Layout()
    {
        pFrame->RecalcLayout();
        test_support::PumpPending();
    }
    Bytes Save()
    {
        return test_support::StoreStateBytes(
            [&](CArchive& ar) { return CExtControlBar::SerializeFrameState(ar, pFrame, nullptr, true, true); });
    }
    bool Load(const Bytes& bytes)
    {
        return test_support::LoadStateBytes(
            bytes, [&](CArchive& ar) { return CExtControlBar::SerializeFrameState(ar, pFrame, nullptr, true, true); });
    }
    CRect ClientScreen()
    {
        CRect rc;
        pFrame->GetClientRect(&rc);
        pFrame->ClientToScreen(&rc);
        return rc;
    }
};

// The docking corpus: the states of six real layouts.
std::vector<Bytes> DockingCorpus()
{
    std::vector<Bytes> corpus;
    const std::function<bool(DockFrame&)> layouts[] = {
        [](DockFrame&) { return true; }, // four bars in one circle
        [](DockFrame& f) {
            // A container of bars 1 and 2, bar 3 a page with bar 2.
            if (!f.bars[2].DockControlBarRelative(50, &f.bars[1], AFX_IDW_DOCKBAR_BOTTOM))
                return false;
            f.Layout();
            return f.bars[2].DockControlBarIntoTabbed(&f.bars[3], -1, f.pFrame, true);
        },
        [](DockFrame& f) {
            // A floating container and a floating fixed-size tool bar.
            const CRect rc = f.ClientScreen();
            f.pFrame->FloatControlBar(f.pTool, CPoint(rc.left + 300, rc.top + 200));
            f.bars[1].FloatControlBar(rc.left + 40, rc.top + 60);
            f.Layout();
            return f.bars[2].DockControlBarRelative(50, &f.bars[1], AFX_IDW_DOCKBAR_BOTTOM);
        },
        [](DockFrame& f) { return f.bars[3].AutoHideModeSet(true, false, true); },
        [](DockFrame& f) {
            // A resizable bar floated alone, the tool bar docked at the left.
            const CRect rc = f.ClientScreen();
            f.bars[0].FloatControlBar(rc.left + 80, rc.top + 90);
            f.pFrame->DockControlBar(f.pTool, AFX_IDW_DOCKBAR_LEFT);
            return true;
        },
        [](DockFrame& f) {
            // A tab group of two bars, the other two auto-hidden.
            return f.bars[0].DockControlBarIntoTabbed(&f.bars[1], -1, f.pFrame, true) &&
                   f.bars[2].AutoHideModeSet(true, false, true) && f.bars[3].AutoHideModeSet(true, false, true);
        },
    };
    for (const auto& layout : layouts)
    {
        test_support::FuzzRun::SetUpStep("a real docking layout made");
        DockFrame frame;
        if (!frame.Create() || !layout(frame))
            return {};
        frame.Layout();
        corpus.push_back(frame.Save());
    }
    return corpus;
}

// A state the frame stored is applied and, stored again, gives the same
// bytes (a state loaded at start and saved at exit is the user's layout
// unchanged).
bool AppliesAndStoresTheSame(DockFrame& dock, const Bytes& stored, long nCase, test_support::FuzzCounts& tally)
{
    if (!dock.Load(stored))
    {
        tally.Fail(nCase, "a state the frame stored was refused");
        return false;
    }
    dock.Layout();
    if (dock.Save() != stored)
    {
        tally.Fail(nCase, "a state the frame stored, applied and stored again, differs");
        return false;
    }
    return true;
}

// ---- the customization site -------------------------------------------------

struct SiteFrame
{
    CFrameWnd* pFrame = nullptr;
    CExtToolControlBar bar;
    CExtCustomizeSite site;

    ~SiteFrame()
    {
        site.UnhookAllWindows();
        site.RemoveAll();
        if (pFrame != nullptr && ::IsWindow(pFrame->m_hWnd))
            pFrame->DestroyWindow();
        test_support::PumpPending();
        g_CmdManager->RemoveProfile(kProfile, true);
    }
    bool Create()
    {
        pFrame = new CFrameWnd;
        if (!pFrame->Create(nullptr, "Personalizar", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(60, 60, 660, 460)))
            return false;
        pFrame->m_bAutoMenuEnable = FALSE;
        if (!g_CmdManager->SetupCommandProfile(kProfile, pFrame->m_hWnd) || !CExtControlBar::EnableFrameDocking(pFrame))
            return false;
        for (UINT nID : {100u, 101u, 102u})
            if (g_CmdManager->FindCommand(kProfile, nID) == nullptr &&
                g_CmdManager->AllocCommand(kProfile, nID) == nullptr)
                return false;
        const UINT ids[] = {100, 101, 102};
        if (!bar.CreateBar("Padrão", pFrame, kSiteBarId) || !bar.SetButtonsFromIds(ids, 3))
            return false;
        bar.EnableDocking(CBRS_ALIGN_ANY);
        pFrame->DockControlBar(&bar);
        CExtCustomizeSite::CustomizeMenuContext* pContext = site.AddMenuContext(nullptr, "Principal", true);
        if (pContext == nullptr || !site.EnableCustomization(pFrame, 0x3F))
            return false;
        using KeyInfo = CExtCustomizeSite::CCmdKeyInfo;
        pContext->m_mapKey2Cmd.SetAt(KeyInfo(KeyInfo::FLAG_VIRTKEY | KeyInfo::FLAG_CTRL, 'J').GetPacked(), 101);
        pContext->m_mapKey2Cmd.SetAt(KeyInfo(KeyInfo::FLAG_VIRTKEY, VK_F7).GetPacked(), 102);
        return site.UserBarCreate("Minha barra", kUserBarCmd) != nullptr;
    }
    Bytes Save()
    {
        return test_support::StoreStateBytes([&](CArchive& ar) { return site.SerializeState(ar); });
    }
    bool Load(const Bytes& bytes)
    {
        return test_support::LoadStateBytes(bytes, [&](CArchive& ar) { return site.SerializeState(ar); });
    }
};

} // namespace

// `--replay FILE [OUT]`: applies a docking state file to a fresh frame
// twice, then saves, applies what it saved and saves again; writes both
// saved states beside OUT (OUT.1, OUT.2). Answers 0 when the frame applied
// its own state and saved the same bytes again.
Bytes ReadFileBytes(const std::string& strPath)
{
    Bytes bytes;
    if (FILE* f = std::fopen(strPath.c_str(), "rb"))
    {
        int ch = 0;
        while ((ch = std::fgetc(f)) != EOF)
            bytes.push_back(static_cast<BYTE>(ch));
        std::fclose(f);
    }
    return bytes;
}

int ReplayDocking(const char* pszFile, const char* pszOut)
{
    const Bytes input = ReadFileBytes(pszFile);
    std::string strBefore = pszFile;
    if (strBefore.size() > 4)
        strBefore = strBefore.substr(0, strBefore.size() - 4) + "_before.bin";
    const Bytes before = ReadFileBytes(strBefore);
    DockFrame dock;
    if (input.empty() || !dock.Create())
        return 2;
    if (!before.empty() && !dock.Load(before))
        std::printf("the state before was refused\n");
    dock.Layout();
    const bool bApplied = dock.Load(input) && dock.Load(input);
    dock.Layout();
    const Bytes first = dock.Save();
    const bool bAgain = dock.Load(first);
    dock.Layout();
    const Bytes second = dock.Save();
    const auto fnWrite = [&](const char* pszSuffix, const Bytes& bytes) {
        if (pszOut == nullptr)
            return;
        if (FILE* f = std::fopen((std::string(pszOut) + pszSuffix).c_str(), "wb"))
        {
            std::fwrite(bytes.data(), 1, bytes.size(), f);
            std::fclose(f);
        }
    };
    fnWrite(".1", first);
    fnWrite(".2", second);
    std::printf("applied %d, its own state applied %d, saved again the same %d\n", bApplied, bAgain, first == second);
    return bApplied && (!bAgain || first != second) ? 1 : 0;
}

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "--replay")
    {
        InstallToolBarServices();
        return ReplayDocking(argv[2], argc >= 4 ? argv[3] : nullptr);
    }
    test_support::FuzzRun run(argc, argv, kWatchdogSeconds);
    InstallToolBarServices();

    const std::vector<Bytes> dockingCorpus = DockingCorpus();
    if (dockingCorpus.size() != 6)
    {
        std::fprintf(stderr, "the docking layouts could not be made\n");
        return 2;
    }
    DockFrame dock;
    SiteFrame site;
    test_support::FuzzRun::SetUpStep("the docking frame created");
    const bool bDockMade = dock.Create();
    test_support::FuzzRun::SetUpStep("the customization frame created");
    if (!bDockMade || !site.Create())
    {
        std::fprintf(stderr, "the frames could not be made\n");
        return 2;
    }
    test_support::FuzzCounts tally;
    const Bytes siteCorpus = site.Save();
    if (siteCorpus.empty())
        return 2;

    // Each real layout, applied, stores the bytes it was made of.
    for (const Bytes& layout : dockingCorpus)
    {
        test_support::FuzzRun::SetUpStep("a real docking layout applied and stored");
        AppliesAndStoresTheSame(dock, layout, -1, tally);
    }
    // Each case draws from its own generator (FuzzRun::CaseRandom).
    std::mt19937 rng;
    const bool bDumping = test_support::IsDumpingFuzzCases();
    long nCases = run.First(), nDockApplied = 0, nSiteApplied = 0;
    for (; run.Begin(nCases); ++nCases)
    {
        rng = run.CaseRandom(nCases);
        // Three docking cases to one of the customization site; now and then
        // the frame starts again from a real layout.
        if (nCases % 4 != 3)
        {
            const Bytes& restart = dockingCorpus[rng() % dockingCorpus.size()];
            const Bytes input = test_support::MutateStoredState(dockingCorpus[rng() % dockingCorpus.size()], rng);
            const Bytes before = bDumping ? dock.Save() : Bytes();
            // The real layout the case restarts from comes back as its bytes.
            if (nCases % 16 == 0 && !AppliesAndStoresTheSame(dock, restart, nCases, tally))
                test_support::DumpFuzzCase(nCases, "_before", restart);
            if (test_support::LoadMutatedTwice(dock, restart, input, nCases, tally))
            {
                ++nDockApplied;
                dock.Layout();
                if (!test_support::StoresWhatItApplied(dock, nCases, tally, [&]() { dock.Layout(); }))
                {
                    test_support::DumpFuzzCase(nCases, "", input);
                    test_support::DumpFuzzCase(nCases, "_before", nCases % 16 == 0 ? restart : before);
                }
                dock.Layout();
            }
            continue;
        }
        const Bytes input = test_support::MutateStoredState(siteCorpus, rng);
        if (test_support::LoadMutatedTwice(site, siteCorpus, input, nCases, tally))
        {
            ++nSiteApplied;
            test_support::PumpPending();
            if (!test_support::StoresWhatItApplied(site, nCases, tally))
                test_support::DumpFuzzCase(nCases, "", input);
        }
    }
    const test_support::GuardHeapCounts counts = test_support::GetGuardHeapCounts();
    std::printf("%ld cases, %s, in %.1f s: %ld refused, %ld docking and %ld customization states applied "
                "twice; %ld failures; %zu blocks on guarded pages, %zu from the C heap\n",
                nCases - run.First(), run.Describe().c_str(), run.Elapsed(), tally.nRefused, nDockApplied, nSiteApplied,
                tally.nFailures, counts.nGuarded, counts.nUnguarded);
    return tally.nFailures == 0 && !run.TimedOut() ? 0 : 1;
}
