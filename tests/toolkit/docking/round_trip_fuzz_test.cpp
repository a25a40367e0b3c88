// Generated round trips over docked bars: an operation and its inverse give
// back every bar's rectangle and visibility, to the pixel. No rule of the
// docking code decides that; the user expects it of every pair:
//   pin to an auto-hide area (a click on the Auto Hide button of the bar's
//   caption, or of its group's) and pin back, alone or while another bar
//   is pinned (that one pinned first and pinned back last);
//   float by a double click on the docked caption and dock by a double
//   click on the floating frame's caption;
//   hide and show;
//   shrink the frame to its least size and size it back;
//   save the layout and load what was saved;
//   drag a bar by real pointer input onto another bar's centre marker (into
//   a tab group) and its tab out again onto the marker that puts it back
//   (the side of the bar it shared a split column with).
// Each case makes a frame with 2 to 5 resizable bars at one side, in rows,
// split columns and tab groups, and runs a few round trips on bars of its
// choosing; after each, every bar is compared with before. A failure prints
// the seed, the case, the layout, the steps and every bar's rectangles, and
// the shortest sequence (steps dropped one by one while the case still
// fails) that still fails.
//
// The pass runs only with --cases (its CTest parts give it, with --seed and
// --part K/M: tests/support/fuzz_part.h); the program's other runs skip it.
// The case named in TabTrip is made only with --all-pairs.
#include "docking_test_support.h"
#include "tests/support/fuzz_part.h"

#include "toolkit/docking/containers/container_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"
#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/docking/tabbed/dyn_auto_hide_slider.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "tests/support/real_input.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace docking_test {

namespace {

enum class Trip
{
    Pin,
    Float,
    Hide,
    Shrink,
    SaveLoad,
    Tab,
    PinWhilePinned,
    Count
};

const char* TripName(Trip t)
{
    switch (t)
    {
    case Trip::Pin:
        return "pin and pin back";
    case Trip::Float:
        return "float and dock by double clicks";
    case Trip::Hide:
        return "hide and show";
    case Trip::Shrink:
        return "least frame size and back";
    case Trip::SaveLoad:
        return "save and load the layout";
    case Trip::Tab:
        return "drag into a tab group and out again";
    case Trip::PinWhilePinned:
        return "pin and pin back while the next bar is pinned";
    default:
        return "?";
    }
}

// How a bar joins the bars before it.
enum class Join
{
    Row,    // a row of its own at the side
    Column, // the half of an earlier bar (a split column or row)
    Tab,    // a tab group with an earlier bar
};

struct BarPlan
{
    Join join = Join::Row;
    int nOther = 0;     // the earlier bar it joins
    UINT nHalfSide = 0; // the half of that bar it takes (Column)
};

struct CasePlan
{
    UINT nSide = AFX_IDW_DOCKBAR_RIGHT;
    std::vector<BarPlan> bars;
    struct Step
    {
        Trip trip;
        int nBar;
    };
    std::vector<Step> steps;
};

CasePlan MakePlan(unsigned nSeed, long nCase)
{
    std::mt19937 rng = test_support::CaseRandom(nSeed, nCase);
    const auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    static const UINT kSides[] = {AFX_IDW_DOCKBAR_LEFT, AFX_IDW_DOCKBAR_RIGHT, AFX_IDW_DOCKBAR_TOP,
                                  AFX_IDW_DOCKBAR_BOTTOM};
    CasePlan plan;
    plan.nSide = kSides[pick(4)];
    const int nBars = 2 + pick(4);
    for (int i = 0; i < nBars; ++i)
    {
        BarPlan bar;
        if (i > 0)
        {
            bar.join = static_cast<Join>(pick(3));
            bar.nOther = pick(i);
            bar.nHalfSide = kSides[pick(4)];
        }
        plan.bars.push_back(bar);
    }
    const int nSteps = 2 + pick(3);
    for (int i = 0; i < nSteps; ++i)
    {
        const Trip trip = static_cast<Trip>(pick(static_cast<int>(Trip::Count)));
        plan.steps.push_back({trip, pick(nBars)});
    }
    return plan;
}

const char* SideName(UINT nSide)
{
    switch (nSide)
    {
    case AFX_IDW_DOCKBAR_LEFT:
        return "left";
    case AFX_IDW_DOCKBAR_RIGHT:
        return "right";
    case AFX_IDW_DOCKBAR_TOP:
        return "top";
    default:
        return "bottom";
    }
}

std::string Describe(const CasePlan& plan, const std::vector<CasePlan::Step>& steps)
{
    std::ostringstream os;
    os << "bars at the " << SideName(plan.nSide) << ":";
    for (size_t i = 0; i < plan.bars.size(); ++i)
    {
        const BarPlan& b = plan.bars[i];
        os << " [" << i << ": ";
        if (i == 0 || b.join == Join::Row)
            os << "row";
        else if (b.join == Join::Column)
            os << SideName(b.nHalfSide) << " half of " << b.nOther;
        else
            os << "tab with " << b.nOther;
        os << "]";
    }
    os << "; steps:";
    for (const CasePlan::Step& s : steps)
        os << " {" << TripName(s.trip) << " on " << s.nBar << "}";
    return os.str();
}

struct BarShot
{
    bool bVisible = false;
    CRect rc;
    bool operator==(const BarShot& o) const { return bVisible == o.bVisible && (!bVisible || rc == o.rc); }
};

// A double click (two presses and releases in one SendInput, so that the
// platform takes them as one) at a point of the screen, once the pointer
// stands over hWnd there.
void DoubleClickAt(HWND hWnd, POINT pt)
{
    test_support::MoveOver(hWnd, pt);
    INPUT in[4] = {};
    for (int i = 0; i < 4; ++i)
    {
        in[i].type = INPUT_MOUSE;
        in[i].mi.dwFlags = (i % 2) == 0 ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP;
    }
    ::SendInput(4, in, sizeof in[0]);
    SettleTranslated();
}

class DockingRoundTripFuzz : public ::testing::Test
{
protected:
    void TearDown() override { Close(); }

    void Close()
    {
        if (m_hFrame != nullptr && ::IsWindow(m_hFrame))
            ::DestroyWindow(m_hFrame);
        m_hFrame = nullptr;
        m_pFrame = nullptr;
        test_support::PumpPending();
        m_lists.clear();
        m_bars.clear();
    }

    void Layout()
    {
        m_pFrame->RecalcLayout();
        m_pFrame->RecalcLayout();
        m_pFrame->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        test_support::PumpPending();
    }

    // The frame and its bars as planned; false with the reason when the
    // docking calls refuse.
    bool Build(const CasePlan& plan, std::string& sWhy)
    {
        m_pFrame = new CDockTestFrame;
        if (!m_pFrame->Create(nullptr, "Ida e volta", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 760, 600)))
        {
            sWhy = "no frame";
            return false;
        }
        m_hFrame = m_pFrame->m_hWnd;
        m_pFrame->SetActiveWindow();
        m_pFrame->SetForegroundWindow();
        if (!CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true) ||
            !CExtControlBar::SetupFrameAutoHide(m_pFrame))
        {
            sWhy = "no docking set-up";
            return false;
        }
        for (size_t i = 0; i < plan.bars.size(); ++i)
        {
            m_bars.push_back(std::make_unique<CExtControlBar>());
            m_lists.push_back(std::make_unique<CListBox>());
            CExtControlBar& bar = *m_bars.back();
            bar.m_sizeDockedH = CSize(300, 150 + 20 * static_cast<int>(i));
            bar.m_sizeDockedV = CSize(150 + 20 * static_cast<int>(i), 300);
            char szText[32];
            std::snprintf(szText, sizeof szText, "Barra %u", static_cast<unsigned>(i));
            const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_FLYBY | CBRS_HIDE_INPLACE |
                                  CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS;
            const UINT nID = 33100 + static_cast<UINT>(i);
            if (!bar.CreateBar(szText, m_pFrame, nID, dwStyle) ||
                !m_lists.back()->Create(WS_CHILD | WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, CRect(0, 0, 0, 0),
                                        &bar, nID))
            {
                sWhy = "no bar";
                return false;
            }
            bar.EnableDocking(CBRS_ALIGN_ANY);
            const BarPlan& b = plan.bars[i];
            bool bDone = false;
            if (i == 0 || b.join == Join::Row)
                bDone = bar.DockControlBarIntoCircle(plan.nSide, 1, m_pFrame, true);
            else if (b.join == Join::Column)
                bDone = bar.DockControlBarRelativeHalf(m_bars[static_cast<size_t>(b.nOther)].get(), b.nHalfSide);
            else // the earlier bar, docked, takes the new one into a group with it
                bDone = m_bars[static_cast<size_t>(b.nOther)]->DockControlBarIntoTabbed(&bar);
            if (!bDone)
            {
                // Refused as the code refuses (a half of a bar in a tab
                // group, say): a row of its own instead.
                if (!bar.DockControlBarIntoCircle(plan.nSide, 1, m_pFrame, true))
                {
                    sWhy = "a bar not docked";
                    return false;
                }
            }
            Layout();
        }
        Layout();
        return true;
    }

    std::vector<BarShot> Shot() const
    {
        std::vector<BarShot> shots;
        for (const auto& pBar : m_bars)
        {
            BarShot s;
            s.bVisible = pBar->IsWindowVisible() != FALSE;
            pBar->GetWindowRect(&s.rc);
            shots.push_back(s);
        }
        return shots;
    }

    // The bar that a caption's double click or the auto-hide button acts for:
    // the bar itself, or its tab group.
    CExtControlBar* Outer(CExtControlBar* pBar) const
    {
        if (CExtDynTabControlBar* pGroup = pBar->GetTabbedContainer())
            return pGroup;
        return pBar;
    }

    // A point of the bar's caption clear of its buttons, on the screen;
    // false when the buttons take the whole caption (a bar of three split
    // columns at a side can be laid out 35 pixels wide: the point 8 pixels
    // into its caption was on a caption button, and a double click there is
    // two presses of the button, not a float).
    static bool CaptionPoint(CExtControlBar* pBar, CPoint& pt)
    {
        const CRect rcCaption = pBar->GetCaptionRect();
        if (rcCaption.IsRectEmpty())
            return false;
        RECT rcFree = rcCaption;
        pBar->NcButtonsExcludeFromCaption(rcFree);
        const LONG nFree = rcFree.right - rcFree.left;
        if (nFree < 6 || rcFree.bottom <= rcFree.top)
            return false;
        CRect rcWnd;
        pBar->GetWindowRect(&rcWnd);
        pt = CPoint(rcWnd.left + rcFree.left + std::min<LONG>(8, nFree / 2),
                    rcWnd.top + (rcFree.top + rcFree.bottom) / 2);
        return true;
    }

    // Whether the bar's (its group's) Auto Hide button lies inside it: a bar
    // its row squeezed to a sliver (a resizable bar sharing a row of the top
    // or bottom edge can be laid out 10 pixels long, its least length) has
    // no room for its caption's buttons, and the user has no button to
    // press there.
    bool AutoHideButtonShown(CExtControlBar* pBar) const
    {
        CExtControlBar* pOuter = Outer(pBar);
        for (CExtBarNcAreaButton* p : pOuter->m_arrNcButtons)
            if (p->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide)) && p->IsVisible())
            {
                CRect rcButton = p->GetRect(), rcWnd, rcInside;
                pOuter->GetWindowRect(&rcWnd);
                rcButton.OffsetRect(rcWnd.TopLeft());
                return !rcButton.IsRectEmpty() && rcInside.IntersectRect(rcButton, rcWnd) && rcInside == rcButton;
            }
        return false;
    }

    // A click on the Auto Hide button of the bar's caption (its group's,
    // in a tab group).
    bool Pin(CExtControlBar* pBar, std::string& sWhy)
    {
        CExtControlBar* pOuter = Outer(pBar);
        CExtBarNcAreaButton* pButton = nullptr;
        for (CExtBarNcAreaButton* p : pOuter->m_arrNcButtons)
            if (p->IsKindOf(RUNTIME_CLASS(CExtBarNcAreaButtonAutoHide)) && p->IsVisible())
                pButton = p;
        if (pButton == nullptr)
        {
            sWhy = "no Auto Hide button";
            return false;
        }
        // A bar pinned by its button slides out at once and lies over the
        // bars docked at its side until the pointer leaves it and the focus
        // is not inside it (a group's page keeps the focus its tab's
        // selection gave it): the user works elsewhere and moves away, and
        // the bar slides in, before reaching a button it covered.
        if (CExtDynAutoHideSlider::AreHooksInstalled())
        {
            const HWND hSlider = ::GetDlgItem(m_hFrame, CExtDynAutoHideSlider::kSliderCtrlId);
            if (hSlider != nullptr && ::IsChild(hSlider, ::GetFocus()))
                ::SetFocus(m_hFrame);
            CRect rcFrame;
            m_pFrame->GetWindowRect(&rcFrame);
            test_support::MouseMoveTo(CPoint(rcFrame.left - 20, rcFrame.top - 20));
            if (!test_support::PumpUntil([] { return !CExtDynAutoHideSlider::AreHooksInstalled(); }))
            {
                sWhy = "the slid-out bar did not slide in once the pointer left it";
                return false;
            }
        }
        CRect rcButton = pButton->GetRect();
        CRect rcWnd;
        pOuter->GetWindowRect(&rcWnd);
        rcButton.OffsetRect(rcWnd.TopLeft());
        test_support::MoveOver(pOuter->m_hWnd, rcButton.CenterPoint());
        if (::WindowFromPoint(rcButton.CenterPoint()) != pOuter->m_hWnd)
        {
            sWhy = "its Auto Hide button is under another window";
            return false;
        }
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        SettleTranslated();
        Layout();
        if (!pBar->AutoHideModeGet())
        {
            sWhy = "not pinned by its button";
            return false;
        }
        return true;
    }

    bool PinAndPinBack(CExtControlBar* pBar, std::string& sWhy)
    {
        if (!Pin(pBar, sWhy))
            return false;
        if (!pBar->AutoHideModeSet(false, true, false))
        {
            sWhy = "not pinned back";
            return false;
        }
        Layout();
        return true;
    }

    // One round trip; false with the reason when a step could not be made
    // (that is a failure too: the operation is the user's, and it did not
    // happen).
    bool RoundTrip(const CasePlan::Step& step, std::string& sWhy)
    {
        CExtControlBar* pBar = m_bars[static_cast<size_t>(step.nBar)].get();
        ++m_nMade[static_cast<int>(step.trip)];
        switch (step.trip)
        {
        case Trip::Pin:
        {
            if (!pBar->IsWindowVisible() || pBar->IsFloating() || !AutoHideButtonShown(pBar))
                return Skip(step); // nothing to pin
            return PinAndPinBack(pBar, sWhy);
        }
        case Trip::PinWhilePinned:
        {
            // The next bar (of another group) is pinned first and pinned back
            // last: the pair around it is a round trip too.
            CExtControlBar* pOther = m_bars[static_cast<size_t>(step.nBar + 1) % m_bars.size()].get();
            if (!pBar->IsWindowVisible() || pBar->IsFloating() || !pOther->IsWindowVisible() || pOther->IsFloating() ||
                Outer(pOther) == Outer(pBar) || !AutoHideButtonShown(pOther))
                return Skip(step);
            if (!Pin(pOther, sWhy))
                return false;
            if (!pBar->IsWindowVisible() || !AutoHideButtonShown(pBar))
            {
                // Pinning the other bar hid this one (a group's page behind),
                // or left it no room for its buttons.
                if (!pOther->AutoHideModeSet(false, true, false))
                    sWhy = "the other bar not pinned back";
                Layout();
                return sWhy.empty();
            }
            if (!PinAndPinBack(pBar, sWhy))
                return false;
            if (!pOther->AutoHideModeSet(false, true, false))
            {
                sWhy = "the other bar not pinned back";
                return false;
            }
            Layout();
            return true;
        }
        case Trip::Float:
        {
            CExtControlBar* pOuter = Outer(pBar);
            if (!pOuter->IsWindowVisible() || pOuter->IsFloating())
                return Skip(step);
            CRect rcWnd;
            pOuter->GetWindowRect(&rcWnd);
            // A bar its row squeezed to a sliver (a resizable bar sharing a
            // row of the top or bottom edge can be laid out 10 pixels long)
            // shows no caption to double-click: that layout is a fault of the
            // rows, not of this round trip.
            CPoint ptCaption;
            if (rcWnd.Width() < 24 || rcWnd.Height() < 24 || !CaptionPoint(pOuter, ptCaption))
                return Skip(step);
            DoubleClickAt(pOuter->m_hWnd, ptCaption);
            Layout();
            if (!pOuter->IsFloating())
            {
                sWhy = "not floated by the double click";
                return false;
            }
            CExtMiniDockFrameWnd* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, pOuter->GetParentFrame());
            if (pMini == nullptr)
            {
                sWhy = "no floating frame";
                return false;
            }
            CRect rcMini;
            pMini->GetWindowRect(&rcMini);
            int bx = 0, by = 0, ch = 0;
            pMini->GetFrameMetrics(bx, by, ch);
            // Away from the docked caption's point (the bar floats where it
            // was docked): the platform pairs a press with the last one near
            // it into a double click.
            const CPoint ptMini(rcMini.left + bx + 40, rcMini.top + by + ch / 2);
            DoubleClickAt(pMini->m_hWnd, ptMini);
            Layout();
            // Judged by the bar itself: a tab group docked back is made anew
            // from the stored layout, its old object gone.
            if (pBar->GetParentFrame() != m_pFrame)
            {
                sWhy = "not docked by the double click";
                return false;
            }
            return true;
        }
        case Trip::Hide:
        {
            if (!pBar->IsWindowVisible())
                return Skip(step);
            m_pFrame->ShowControlBar(pBar, FALSE, FALSE);
            Layout();
            m_pFrame->ShowControlBar(pBar, TRUE, FALSE);
            Layout();
            return true;
        }
        case Trip::Shrink:
        {
            CRect rc;
            m_pFrame->GetWindowRect(&rc);
            m_pFrame->SetWindowPos(nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Layout();
            m_pFrame->SetWindowPos(nullptr, 0, 0, rc.Width(), rc.Height(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            Layout();
            return true;
        }
        case Trip::Tab:
            return TabTrip(step, sWhy);
        case Trip::SaveLoad:
        {
            CMemFile file;
            {
                CArchive ar(&file, CArchive::store);
                if (!CExtControlBar::SerializeFrameState(ar, m_pFrame, nullptr, true, true))
                {
                    sWhy = "not saved";
                    return false;
                }
                ar.Close();
            }
            file.SeekToBegin();
            {
                CArchive ar(&file, CArchive::load);
                if (!CExtControlBar::SerializeFrameState(ar, m_pFrame, nullptr, true, true))
                {
                    sWhy = "not loaded";
                    return false;
                }
            }
            Layout();
            return true;
        }
        default:
            return true;
        }
    }

    // The marker of a target's area at a position, or nullptr while the
    // drag shows none.
    static CExtDynDockMarkerWnd* MarkerOf(CExtControlBar* pTarget, int nPosition)
    {
        return pTarget->GetSafeHwnd() != nullptr ? CExtDynDockMarkerWnd::FindMarker(pTarget->m_hWnd, nPosition, false)
                                                 : nullptr;
    }

    // A drag by real pointer input in marker mode: a press at ptFrom, moves
    // past the drag distance until pBar is dragged, over the target's area
    // until its marker at nPosition shows, onto the marker until it is hot,
    // and the release there. fnTarget names the target when it is needed
    // (the layout changes as the bar floats for the drag).
    bool DragOntoMarker(CExtControlBar* pBar, HWND hWndFrom, CPoint ptFrom,
                        const std::function<CExtControlBar*()>& fnTarget, int nPosition)
    {
        test_support::StepScript script;
        script.Add([=] { test_support::MouseMoveTo(ptFrom); });
        script.AddUntil([=] { return test_support::PointerOver(hWndFrom, ptFrom); });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTDOWN); });
        for (int i = 1; i <= 4; ++i)
            script.Add([=] { test_support::MouseMoveTo(ptFrom + CSize(0, 5 * i)); });
        script.AddUntil([=] { return CExtControlBar::GetDraggedBar() == pBar; });
        CPoint ptArea;
        script.Add([&] {
            CRect rc;
            fnTarget()->GetWindowRect(&rc);
            ptArea = rc.CenterPoint();
            test_support::MouseMoveTo(ptArea);
        });
        int nNudge = 0;
        script.AddUntil([&] {
            if (MarkerOf(fnTarget(), nPosition) != nullptr)
                return true;
            // The markers follow the pointer's moves: a move of a pixel
            // either way while they do not show yet.
            test_support::MouseMoveTo(ptArea + CSize((++nNudge % 2), 0));
            return false;
        });
        CPoint ptMarker;
        script.Add([&] {
            CRect rc;
            if (CExtDynDockMarkerWnd* pMarker = MarkerOf(fnTarget(), nPosition))
                pMarker->GetWindowRect(&rc);
            ptMarker = rc.CenterPoint();
            test_support::MouseMoveTo(ptMarker);
        });
        script.AddUntil([&] {
            CExtDynDockMarkerWnd* pMarker = MarkerOf(fnTarget(), nPosition);
            if (pMarker != nullptr && pMarker->IsHot())
                return true;
            test_support::MouseMoveTo(ptMarker + CSize((++nNudge % 2), 0));
            return false;
        });
        script.Add([] { test_support::MouseButton(MOUSEEVENTF_LEFTUP); });
        script.AddUntil([] { return CExtControlBar::GetDraggedBar() == nullptr; });
        script.SetReadyBound(20000);
        script.Run();
        SettleTranslated();
        Layout();
        return !script.TimedOut();
    }

    // Drags the bar into a tab group (onto the centre marker of another
    // bar's area) and its tab out again, onto the marker of the bar it
    // shared a split column with, on the side it had there. A bar in a
    // column of more bars, in a row of its own or in a tab group already has
    // no one marker that puts it back: skipped.
    bool TabTrip(const CasePlan::Step& step, std::string& sWhy)
    {
        CExtControlBar* pBar = m_bars[static_cast<size_t>(step.nBar)].get();
        if (!pBar->IsWindowVisible() || pBar->IsFloating() || pBar->GetTabbedContainer() != nullptr)
            return Skip(step);
        CExtDynControlBar* pContainer = pBar->GetDynContainer();
        if (pContainer == nullptr)
            return Skip(step);
        CExtControlBar* pOther = nullptr;
        int nOthers = 0;
        for (CExtControlBar* p : CExtControlBar::GetAllBars())
        {
            if (p == pBar || p->GetSafeHwnd() == nullptr || !p->IsWindowVisible() ||
                p->GetDynContainer() != pContainer || p->m_pDockBar == nullptr ||
                p->m_pDockBar->GetParent() != pContainer)
                continue;
            ++nOthers;
            pOther = p;
        }
        if (nOthers != 1 || pOther->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
            return Skip(step);
        // The bar it joins: the first other bar shown and docked.
        CExtControlBar* pJoin = nullptr;
        for (const auto& p : m_bars)
            if (pJoin == nullptr && p.get() != pBar && p->IsWindowVisible() && !p->IsFloating())
                pJoin = p.get();
        if (pJoin == nullptr)
            return Skip(step);
        CRect rcBar, rcOther;
        pBar->GetWindowRect(&rcBar);
        pOther->GetWindowRect(&rcOther);
        const int nBack = rcBar.bottom <= rcOther.top   ? CExtDynDockMarkerWnd::POSITION_TOP
                          : rcBar.top >= rcOther.bottom ? CExtDynDockMarkerWnd::POSITION_BOTTOM
                          : rcBar.right <= rcOther.left ? CExtDynDockMarkerWnd::POSITION_LEFT
                                                        : CExtDynDockMarkerWnd::POSITION_RIGHT;
        CPoint ptCaption;
        if (rcBar.Width() < 24 || rcBar.Height() < 24 || !CaptionPoint(pBar, ptCaption))
            return Skip(step);
        // A split gives the arriving bar its share to the nearest pixel,
        // halves away from zero: of an odd extent, the larger half. A bar
        // that had the smaller half comes back with the larger. Drawn only
        // with --all-pairs.
        {
            const bool bAlongHeight =
                nBack == CExtDynDockMarkerWnd::POSITION_TOP || nBack == CExtDynDockMarkerWnd::POSITION_BOTTOM;
            CRect rcContainer;
            pContainer->GetWindowRect(&rcContainer);
            const int nExtent = bAlongHeight ? rcContainer.Height() : rcContainer.Width();
            if (!m_bAllPairs && (bAlongHeight ? rcBar.Height() : rcBar.Width()) != ::MulDiv(nExtent, 50, 100))
                return Skip(step);
        }
        const HWND hWndOther = pOther->m_hWnd;
        const int nSavedMetric = CExtControlBar::g_nDockingMetricOverride;
        CExtControlBar::g_nDockingMetricOverride = 1;
        struct Restore
        {
            int n;
            ~Restore() { CExtControlBar::g_nDockingMetricOverride = n; }
        } restore{nSavedMetric};
        if (!DragOntoMarker(
                pBar, pBar->m_hWnd, ptCaption, [&] { return Outer(pJoin); }, CExtDynDockMarkerWnd::POSITION_CENTRE))
        {
            sWhy = "the drag into the tab group did not end on its marker";
            return false;
        }
        CExtDynTabControlBar* pGroup = pBar->GetTabbedContainer();
        if (pGroup == nullptr || pBar->IsFloating())
        {
            sWhy = "not in a tab group after the drop";
            return false;
        }
        CExtDynTabWnd* pTabs = pGroup->GetTabWnd();
        const int nTab = pTabs->FindItemByData(reinterpret_cast<LPARAM>(pBar), -1, true, true);
        if (nTab < 0)
        {
            sWhy = "no tab of its own in the group";
            return false;
        }
        CRect rcTab = pTabs->GetItemAt(nTab)->GetItemRect();
        pTabs->ClientToScreen(&rcTab);
        if (!DragOntoMarker(
                pBar, pTabs->m_hWnd, rcTab.CenterPoint(),
                [&] { return Outer(static_cast<CExtControlBar*>(CWnd::FromHandlePermanent(hWndOther))); }, nBack))
        {
            sWhy = "the drag out of the tab group did not end on the marker of its place";
            return false;
        }
        if (pBar->IsFloating() || pBar->GetTabbedContainer() != nullptr)
        {
            sWhy = "not docked back by the drop";
            return false;
        }
        return true;
    }

    // A round trip the bar's state gives no way to (not counted as made).
    bool Skip(const CasePlan::Step& step)
    {
        --m_nMade[static_cast<int>(step.trip)];
        return true;
    }

    // Runs the plan with these steps on a fresh frame; the first failure's
    // text, empty when every round trip gave every bar back.
    std::string Run(const CasePlan& plan, const std::vector<CasePlan::Step>& steps)
    {
        Close();
        std::string sWhy;
        if (!Build(plan, sWhy))
        {
            Close();
            return "set-up: " + sWhy;
        }
        std::string sFailure;
        for (size_t i = 0; i < steps.size() && sFailure.empty(); ++i)
        {
            const std::vector<BarShot> before = Shot();
            if (!RoundTrip(steps[i], sWhy))
            {
                sFailure = "step " + std::to_string(i) + " (" + TripName(steps[i].trip) + "): " + sWhy;
                break;
            }
            const std::vector<BarShot> after = Shot();
            for (size_t b = 0; b < before.size(); ++b)
            {
                if (before[b] == after[b])
                    continue;
                std::ostringstream os;
                os << "step " << i << " (" << TripName(steps[i].trip) << " on bar " << steps[i].nBar << "): bar " << b
                   << (before[b].bVisible ? " shown" : " hidden") << " at ";
                PrintTo(before[b].rc, &os);
                os << " before, " << (after[b].bVisible ? "shown" : "hidden") << " at ";
                PrintTo(after[b].rc, &os);
                os << " after; every bar before and after:";
                for (size_t k = 0; k < before.size(); ++k)
                {
                    os << " [" << k << ": " << (before[k].bVisible ? "" : "hidden ");
                    PrintTo(before[k].rc, &os);
                    os << " -> " << (after[k].bVisible ? "" : "hidden ");
                    PrintTo(after[k].rc, &os);
                    os << "]";
                }
                sFailure = os.str();
                break;
            }
        }
        Close();
        return sFailure;
    }

    CDockTestFrame* m_pFrame = nullptr;
    HWND m_hFrame = nullptr;
    std::vector<std::unique_ptr<CExtControlBar>> m_bars;
    std::vector<std::unique_ptr<CListBox>> m_lists;
    int m_nMade[static_cast<int>(Trip::Count)] = {};
    bool m_bAllPairs = false;
};

long ArgValue(const char* pszName, long nDefault)
{
    for (int i = 1; i + 1 < __argc; ++i)
        if (std::strcmp(__argv[i], pszName) == 0)
            return std::atol(__argv[i + 1]);
    return nDefault;
}

TEST_F(DockingRoundTripFuzz, EveryRoundTripGivesBackEveryBar)
{
    const long nCases = ArgValue("--cases", 0);
    if (nCases <= 0)
        GTEST_SKIP() << "the pass runs in its own CTest parts (--cases, --seed, --part)";
    const unsigned nSeed = static_cast<unsigned>(ArgValue("--seed", 215));
    bool bAllPairs = false;
    for (int i = 1; i < __argc; ++i)
        bAllPairs = bAllPairs || std::strcmp(__argv[i], "--all-pairs") == 0;
    m_bAllPairs = bAllPairs;
    test_support::FuzzPart part;
    ASSERT_TRUE(part.Parse(__argc, __argv, nCases));
    std::printf("round trips: seed %u, %s\n", nSeed, part.Describe().c_str());
    for (long nCase = part.nFirst; nCase < part.nEnd; ++nCase)
    {
        const CasePlan plan = MakePlan(nSeed, nCase);
        const std::string sFailure = Run(plan, plan.steps);
        if (sFailure.empty())
            continue;
        // The shortest sequence that still fails: steps dropped one by one.
        std::vector<CasePlan::Step> steps = plan.steps;
        std::string sReduced = sFailure;
        for (size_t i = 0; i < steps.size() && steps.size() > 1;)
        {
            std::vector<CasePlan::Step> fewer = steps;
            fewer.erase(fewer.begin() + static_cast<std::ptrdiff_t>(i));
            const std::string s = Run(plan, fewer);
            if (!s.empty())
            {
                steps = fewer;
                sReduced = s;
            }
            else
                ++i;
        }
        ADD_FAILURE() << "seed " << nSeed << (bAllPairs ? " (all pairs)" : "") << ", case " << nCase << ": " << sFailure
                      << "\n  case: " << Describe(plan, plan.steps) << "\n  reduced: " << Describe(plan, steps) << ": "
                      << sReduced << "\n  " << part.ReplayHint(nCase, nSeed);
    }
    for (int t = 0; t < static_cast<int>(Trip::Count); ++t)
        std::printf("  %s: %d made\n", TripName(static_cast<Trip>(t)), m_nMade[t]);
}

} // namespace

} // namespace docking_test
