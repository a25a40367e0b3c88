// A fuzz pass over the client's ribbon state: what the ribbon of the main
// frame saves (the customization site's part, then the ribbon's flags, the
// quick access entries and the user's own buttons) for real states of it:
// as built, with two buttons added to the quick access bar and one of its
// own hidden, minimized with the bar below, and with keys assigned. Each case
// mutates one of them (tests/support/state_fuzz.h) and loads the result into
// the live ribbon twice, under the checking heap of tests/support.
//
//   client_ribbon_state_fuzz [--cases N] [--part K/M | --first F] [--seconds S] [--seed S]
//
// Checked for every case: no fault; no hang (the watchdog names the case); a
// refused state answers false and leaves the state the ribbon saves
// byte-identical to before; after an applied one, the ribbon loads what it
// saves and saves the same bytes again. Runs the N cases of the pass, or the
// part of them --part or --first names (tests/support/fuzz_part.h), the same
// ones for the same seed every time; reaching S seconds first fails the run. The exit
// status is 0 when every case ran and passed.
#include "client/app.h"
#include "client/dx_ribbon.h"
#include "client/resource.h"
#include "client/ribbon_ids.h"
#include "tests/support/guard_heap.h"
#include "tests/support/state_fuzz.h"
#include "tests/support/test_window.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/ribbon/ribbon_button_group.h"
#include "toolkit/ribbon/ribbon_ids.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolkit_services.h"

#include <cstdio>
#include <functional>
#include <random>
#include <vector>

namespace {

using Bytes = test_support::StateBytes;

CApp theApp;

constexpr int kWatchdogSeconds = test_support::kFuzzStepWatchdogSeconds;
constexpr char kProfile[] = "client_ribbon_state_fuzz";

// A frame owned by the program (a frame window deletes itself when destroyed).
class CFuzzFrame : public CFrameWnd
{
protected:
    void PostNcDestroy() override {}
};

struct RibbonFrame
{
    CFuzzFrame frame;
    CDXRibbon ribbon;

    ~RibbonFrame()
    {
        if (ribbon.GetSafeHwnd() != nullptr)
            ribbon.DestroyWindow();
        if (frame.GetSafeHwnd() != nullptr)
        {
            g_CmdManager->UnbindWindowFromProfile(frame.m_hWnd, true);
            frame.DestroyWindow();
        }
        test_support::PumpPending();
    }
    bool Create()
    {
        if (!frame.Create(nullptr, "Leilão", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(20, 20, 1220, 420)) ||
            !g_CmdManager->SetupCommandProfile(kProfile, frame.m_hWnd) ||
            !ribbon.CreateBar("", &frame, ID_RIBBON_BAR, WS_CHILD | WS_VISIBLE | CBRS_TOP) || !ribbon.BuildRibbon())
            return false;
        frame.RecalcLayout();
        test_support::PumpPending();
        return true;
    }
    // Adds a button of the first group to the quick access bar as its
    // context menu does.
    bool AddToQuickAccess(int nChild)
    {
        if (ribbon.GetGroupButtonCount() == 0)
            return false;
        CExtRibbonButtonGroup* pGroup = ribbon.GetGroupButton(0);
        if (nChild >= pGroup->ChildCount())
            return false;
        CExtBarButton* pButton = pGroup->ChildGet(nChild);
        const int nBefore = ribbon.GetQatbButtonCount();
        if (!ribbon.TrackButtonContextMenu(pButton, 0, pButton->GetRect().CenterPoint()))
            return false;
        CExtPopupMenuWnd::CancelMenuTracking();
        test_support::PumpPending();
        ribbon.SendMessage(WM_COMMAND, ID_EXT_RIBBON_QATB_ADD, 0);
        return ribbon.GetQatbButtonCount() == nBefore + 1;
    }
    Bytes Save()
    {
        return test_support::StoreStateBytes([&](CArchive& ar) { return ribbon.SerializeState(ar, false); });
    }
    bool Load(const Bytes& bytes)
    {
        const bool bResult =
            test_support::LoadStateBytes(bytes, [&](CArchive& ar) { return ribbon.SerializeState(ar, false); });
        test_support::PumpPending();
        return bResult;
    }
};

// The states of the client's ribbon that the corpus starts from.
std::vector<Bytes> RibbonCorpus()
{
    using KeyInfo = CExtCustomizeSite::CCmdKeyInfo;
    const std::function<bool(RibbonFrame&)> states[] = {
        [](RibbonFrame&) { return true; }, // as built
        [](RibbonFrame& f) {
            if (!f.AddToQuickAccess(0) || !f.AddToQuickAccess(1) || f.ribbon.GetQatbButtonCount() < 2)
                return false;
            f.ribbon.GetQatbButton(0)->ModifyStyle(CExtBarButton::STYLE_HIDDEN);
            return true;
        },
        [](RibbonFrame& f) {
            f.ribbon.SetExpanded(false, false);
            f.ribbon.SendMessage(WM_COMMAND, ID_EXT_RIBBON_QATB_BELOW, 0);
            return f.AddToQuickAccess(0);
        },
        [](RibbonFrame& f) {
            CExtCustomizeSite::CustomizeMenuContext* pContext = f.ribbon.MenuContextGetCurrent();
            if (pContext == nullptr)
                return false;
            pContext->m_mapKey2Cmd.SetAt(KeyInfo(KeyInfo::FLAG_VIRTKEY | KeyInfo::FLAG_CTRL, 'J').GetPacked(),
                                         ID_LOT_BID);
            pContext->m_mapKey2Cmd.SetAt(KeyInfo(KeyInfo::FLAG_VIRTKEY, VK_F7).GetPacked(), ID_LOT_DETAIL);
            return true;
        },
    };
    std::vector<Bytes> corpus;
    for (const auto& state : states)
    {
        test_support::FuzzRun::SetUpStep("a real ribbon state made");
        RibbonFrame f;
        if (!f.Create() || !state(f))
            return {};
        const Bytes bytes = f.Save();
        if (bytes.empty())
            return {};
        corpus.push_back(bytes);
    }
    return corpus;
}

} // namespace

int main(int argc, char** argv)
{
    test_support::FuzzRun run(argc, argv, kWatchdogSeconds);
    InstallToolkitServices();
    theApp.SetupRegistry();
    CApp::SetupCommandProfile();
    CApp::InitOle();

    const std::vector<Bytes> corpus = RibbonCorpus();
    if (corpus.size() != 4)
    {
        std::fprintf(stderr, "the ribbon states could not be made\n");
        return 2;
    }
    RibbonFrame live;
    test_support::FuzzRun::SetUpStep("the ribbon frame created");
    if (!live.Create())
    {
        std::fprintf(stderr, "the frame could not be made\n");
        return 2;
    }
    // Each case draws from its own generator (FuzzRun::CaseRandom).
    std::mt19937 rng;
    long nCases = run.First(), nApplied = 0;
    test_support::FuzzCounts tally;
    for (; run.Begin(nCases); ++nCases)
    {
        rng = run.CaseRandom(nCases);
        // Now and then the ribbon starts again from a real state.
        const Bytes& restart = corpus[rng() % corpus.size()];
        const Bytes input = test_support::MutateStoredState(corpus[rng() % corpus.size()], rng);
        if (!test_support::LoadMutatedTwice(live, restart, input, nCases, tally))
            continue;
        ++nApplied;
        live.frame.RecalcLayout();
        test_support::PumpPending();
        // What the ribbon saves now, it loads back as it was.
        const Bytes after = live.Save();
        if (!live.Load(after) || live.Save() != after)
            tally.Fail(nCases, "an applied ribbon state does not load back as it was saved");
    }
    const test_support::GuardHeapCounts counts = test_support::GetGuardHeapCounts();
    std::printf("%ld cases, %s, in %.1f s: %ld refused, %ld ribbon states applied twice; %ld failures; %zu "
                "blocks on guarded pages, %zu from the C heap\n",
                nCases - run.First(), run.Describe().c_str(), run.Elapsed(), tally.nRefused, nApplied, tally.nFailures,
                counts.nGuarded, counts.nUnguarded);
    return tally.nFailures == 0 && !run.TimedOut() ? 0 : 1;
}
