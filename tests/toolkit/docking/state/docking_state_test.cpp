// The docking state: the archive byte for byte for known layouts, the
// refusals of damaged archives (nothing applied), applying to a second frame,
// the registry variant and the throw flag.
#include "tests/toolkit/docking/docking_test_support.h"

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/registry_archiver.h"
#include "toolkit/base/version.h"
#include "toolkit/docking/state/docking_state.h"
#include "toolkit/docking/tabbed/dyn_tab_control_bar.h"
#include "toolkit/docking/containers/mini_dock_frame_wnd.h"

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace docking_state_test {

using namespace docking_test;

using Bytes = std::vector<BYTE>;

// Little-endian bytes written by hand.
struct BlobWriter
{
    Bytes b;
    BlobWriter& Dword(DWORD v)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(static_cast<BYTE>(v >> (8 * i)));
        return *this;
    }
    BlobWriter& Long(LONG v) { return Dword(static_cast<DWORD>(v)); }
    BlobWriter& Pair(LONG a, LONG c) { return Long(a).Long(c); }
    BlobWriter& Rect(const RECT& rc) { return Long(rc.left).Long(rc.top).Long(rc.right).Long(rc.bottom); }
    // A short string: its length byte and the characters.
    BlobWriter& Text(const CString& s)
    {
        b.push_back(static_cast<BYTE>(s.GetLength()));
        for (int i = 0; i < s.GetLength(); ++i)
            b.push_back(static_cast<BYTE>(s[i]));
        return *this;
    }
};

DWORD DwordAt(const Bytes& b, size_t nOffset)
{
    DWORD v = 0;
    std::memcpy(&v, &b[nOffset], 4);
    return v;
}
void PutDword(Bytes& b, size_t nOffset, DWORD v)
{
    std::memcpy(&b[nOffset], &v, 4);
}

Bytes SaveState(CFrameWnd* pFrame, bool bFixed = true, bool bResizable = true, WINDOWPLACEMENT* pWp = nullptr)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_TRUE(CExtControlBar::SerializeFrameState(ar, pFrame, pWp, bFixed, bResizable));
        ar.Close();
    }
    const auto n = static_cast<size_t>(file.GetLength());
    Bytes b(n);
    file.SeekToBegin();
    file.Read(b.data(), static_cast<UINT>(n));
    return b;
}

bool LoadState(CFrameWnd* pFrame, const Bytes& b, bool bThrow = false)
{
    CMemFile file(const_cast<BYTE*>(b.data()), static_cast<UINT>(b.size()));
    CArchive ar(&file, CArchive::load);
    return CExtControlBar::SerializeFrameState(ar, pFrame, nullptr, true, true, bThrow);
}

// The prefix every archive starts with, up to the framework's dock state.
Bytes ExpectedPrefix(CFrameWnd* pFrame, DWORD dwFlags)
{
    CString sVersion, sBanner, sPlacement;
    GetToolkitVersionText(sVersion);
    sBanner.Format("Talvex (v. %s) control bar state", static_cast<LPCTSTR>(sVersion));
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(pFrame->m_hWnd, &wp);
    sPlacement.Format("%d,%d,%d,%d,%d,%d", static_cast<int>(wp.rcNormalPosition.left),
                      static_cast<int>(wp.rcNormalPosition.top), static_cast<int>(wp.rcNormalPosition.right),
                      static_cast<int>(wp.rcNormalPosition.bottom), static_cast<int>(wp.showCmd),
                      static_cast<int>(wp.flags));
    BlobWriter w;
    w.Dword(dwFlags).Dword(0).Dword(0).Dword(0).Dword(0);
    w.Text(sBanner).Dword(0x03000000).Dword(0x0300).Dword(0).Dword(0).Dword(0).Dword(0);
    w.Text(sPlacement);
    return w.b;
}

// The size of the framework's dock state at an offset, read by the
// framework itself: what its file gave less what is left in its (smallest)
// buffer.
size_t DockStateSize(const Bytes& b, size_t nOffset)
{
    CMemFile file(const_cast<BYTE*>(b.data()) + nOffset, static_cast<UINT>(b.size() - nOffset));
    CArchive ar(&file, CArchive::load, 16);
    CDockState state;
    state.Serialize(ar);
    size_t nUsed = static_cast<size_t>(file.GetPosition());
    while (!ar.IsBufferEmpty())
    {
        BYTE by;
        ar >> by;
        --nUsed;
    }
    return nUsed;
}

// The record of the docked tool bar 0xE810 in a stored state (its flags have
// the docking bit 0x10): its offset, 0 when there is none; nEnd is set to the
// end of the framework's dock state.
size_t DockedToolBarRecord(const Bytes& b, size_t& nEnd)
{
    const size_t nBanner = b[20];
    const size_t nPlacement = 20 + 1 + nBanner + 4 + 4 + 16;
    const size_t nDockState = nPlacement + 1 + b[nPlacement];
    nEnd = nDockState + DockStateSize(b, nDockState);
    for (size_t i = nDockState; i + 5 <= nEnd; ++i)
        if (DwordAt(b, i) == 0xE810 && (b[i + 4] & 0x10) != 0)
            return i;
    return 0;
}

// The call throws a framework exception of the class (deleted here).
template <class E, class Fn>
bool ThrowsFrameworkException(Fn fn)
{
    try
    {
        fn();
    }
    catch (CException* e)
    {
        const bool bMatch = dynamic_cast<E*>(e) != nullptr;
        e->Delete();
        return bMatch;
    }
    return false;
}

// A bar record with no children, as stored, from the bar's own fields.
void WriteBarRecord(BlobWriter& w, CExtControlBar& bar, DWORD dwFlags, const std::vector<Bytes>& children = {})
{
    CExtDockBar* pDockBar = DYNAMIC_DOWNCAST(CExtDockBar, bar.m_pDockBar);
    w.Dword(static_cast<DWORD>(bar.GetDlgCtrlID()))
        .Dword(static_cast<DWORD>(bar.m_pDockBar->GetDlgCtrlID()))
        .Dword(pDockBar != nullptr ? pDockBar->GetCircleNo() : 0)
        .Dword(bar.m_nMRUWidth)
        .Dword(bar.GetBarStyle())
        .Dword(dwFlags)
        .Dword(bar.m_pDockContext->m_dwMRUFloatStyle);
    w.Pair(bar.m_ptFloatPos.x, bar.m_ptFloatPos.y);
    w.Pair(bar.m_pDockContext->m_ptMRUFloatPos.x, bar.m_pDockContext->m_ptMRUFloatPos.y);
    w.Rect(bar.m_pDockContext->m_rectMRUDockPos);
    w.Rect(CRect(0, 0, 200, 200)).Dword(WS_CHILD).Dword(static_cast<DWORD>(bar.m_nReclaimLength));
    w.Rect(CRect(0, 0, 200, 200));
    w.Pair(bar.m_sizeDockedH.cx, bar.m_sizeDockedH.cy).Pair(bar.m_sizeDockedV.cx, bar.m_sizeDockedV.cy);
    w.Pair(bar.m_sizeFloated.cx, bar.m_sizeFloated.cy);
    w.Dword(static_cast<DWORD>(children.size()));
    for (const Bytes& child : children)
        w.b.insert(w.b.end(), child.begin(), child.end());
    w.Dword(static_cast<DWORD>(bar.GetAutoHideWidth())).Dword(static_cast<DWORD>(bar.GetAutoHideHeight()));
}

class DockingStateTest : public DockingFixture
{
protected:
    void TearDown() override
    {
        for (CFrameWnd* pFrame : m_secondFrames)
            if (::IsWindow(pFrame->m_hWnd))
                pFrame->DestroyWindow();
        DockingFixture::TearDown();
    }
    // Names both bars as the client does.
    void NameBars()
    {
        m_bids.SetWindowText("Lista de Lances");
        m_history.SetWindowText("Histórico");
    }
    std::vector<CFrameWnd*> m_secondFrames;
};

// Bars only at the frame edges: the prefix, the framework's dock state, one
// outer item per toolkit bar, then zero bar records and zero auto-hidden ids.
TEST_F(DockingStateTest, EdgeBarsOnlyStoreOuterItemsAndNoRecords)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame));
    CFixedBar tool(CSize(80, 24));
    ASSERT_TRUE(tool.CreateBar("Ferramentas", m_pFrame, 0xE810));
    tool.EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->DockControlBar(&tool, AFX_IDW_DOCKBAR_TOP);
    tool.m_ptFloatPos = CPoint(11, 12);
    tool.m_sizeDockedH = CSize(81, 25);
    tool.m_sizeDockedV = CSize(26, 82);
    tool.m_sizeFloated = CSize(83, 27);
    Layout();

    const Bytes b = SaveState(m_pFrame);
    const Bytes prefix = ExpectedPrefix(m_pFrame, 3);
    ASSERT_GT(b.size(), prefix.size());
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), b.begin()));
    const size_t nDockState = DockStateSize(b, prefix.size());
    BlobWriter tail;
    tail.Dword(1);
    tail.Dword(2).Dword(0xE810).Pair(11, 12).Pair(81, 25).Pair(26, 82).Pair(83, 27).Dword(1);
    tail.Dword(0).Dword(0);
    ASSERT_EQ(prefix.size() + nDockState + tail.b.size(), b.size());
    EXPECT_TRUE(std::equal(tail.b.begin(), tail.b.end(), b.begin() + static_cast<long>(prefix.size() + nDockState)));

    // Without the resizable flag the archive ends after the outer items.
    const Bytes fixedOnly = SaveState(m_pFrame, true, false);
    EXPECT_EQ(b.size() - 8, fixedOnly.size());
    EXPECT_EQ(1u, DwordAt(fixedOnly, 0));
}

// An inner-circle row: a record per bar with its row break, then a tabbed
// group (kind 3 with its pages) and an auto-hidden bar's id.
TEST_F(DockingStateTest, InnerCircleRowTabbedGroupAndAutoHiddenBar)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    NameBars();
    const Bytes prefix = ExpectedPrefix(m_pFrame, 3);
    Bytes b = SaveState(m_pFrame);
    size_t nAt = prefix.size() + DockStateSize(b, prefix.size());
    ASSERT_EQ(0u, DwordAt(b, nAt)) << "no outer items: both bars are in circle 1";
    // Docking into the right side puts each bar into a new first row.
    std::vector<CExtControlBar*> order;
    for (INT_PTR i = 0; i < m_bids.m_pDockBar->m_arrBars.GetSize(); ++i)
        if (auto* p = static_cast<CExtControlBar*>(m_bids.m_pDockBar->m_arrBars[i]))
            if (!CDockBar::IsPlaceHolder(p))
                order.push_back(p);
    ASSERT_EQ(2u, order.size());
    BlobWriter w;
    w.Dword(2);
    WriteBarRecord(w, *order[0], 1 | 0x10);
    WriteBarRecord(w, *order[1], 1 | 0x10 | 0x40);
    w.Dword(0);
    ASSERT_EQ(nAt + 4 + w.b.size(), b.size());
    EXPECT_TRUE(std::equal(w.b.begin(), w.b.end(), b.begin() + static_cast<long>(nAt + 4)));

    // The two bars as tabs of one group; the group's record holds both.
    ASSERT_TRUE(m_history.DockControlBarIntoTabbed(&m_bids, -1, m_pFrame, true));
    Layout();
    CExtDynTabControlBar* pGroup = m_bids.GetTabbedContainer();
    ASSERT_NE(nullptr, pGroup);
    b = SaveState(m_pFrame);
    nAt = prefix.size() + DockStateSize(b, prefix.size()) + 4;
    ASSERT_EQ(1u, DwordAt(b, nAt)) << "one top-level record";
    EXPECT_EQ(static_cast<DWORD>(pGroup->GetDlgCtrlID()), DwordAt(b, nAt + 4));
    EXPECT_EQ(3u | 0x10u, DwordAt(b, nAt + 4 + 20) & 0xFFFu);
    const size_t nChildCount = nAt + 4 + 28 + 8 + 8 + 16 + 16 + 8 + 16 + 24;
    EXPECT_EQ(2u, DwordAt(b, nChildCount));
    const DWORD dwFirstChild = DwordAt(b, nChildCount + 4 + 20);
    EXPECT_EQ(1u | 0x10u | 0x80u | 0x100u, dwFirstChild & ~0x200u);

    // Auto-hidden: the group's record carries 0x400 and the current tab's
    // bar id follows the records.
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(m_pFrame));
    if (!m_bids.AutoHideModeSet(true, true, true))
        GTEST_SKIP() << "auto-hide is not available for the group";
    Layout();
    b = SaveState(m_pFrame);
    const DWORD nLastId = DwordAt(b, b.size() - 4);
    EXPECT_TRUE(nLastId == ID_BIDS || nLastId == ID_HISTORY);
    EXPECT_EQ(1u, DwordAt(b, b.size() - 8)) << "one auto-hidden id";
}

// A minimized frame that restores to maximized stores show command 3; two
// captures of one layout give the same bytes.
TEST_F(DockingStateTest, PlacementAndRepeatability)
{
    DockBoth();
    const Bytes first = SaveState(m_pFrame);
    EXPECT_EQ(first, SaveState(m_pFrame));

    m_pFrame->ShowWindow(SW_SHOWMAXIMIZED);
    m_pFrame->ShowWindow(SW_SHOWMINIMIZED);
    test_support::PumpPending();
    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    ::GetWindowPlacement(m_hFrame, &wp);
    ASSERT_EQ(static_cast<UINT>(SW_SHOWMINIMIZED), wp.showCmd);
    if ((wp.flags & WPF_RESTORETOMAXIMIZED) == 0)
        GTEST_SKIP() << "the platform did not keep the restore-to-maximized flag";
    WINDOWPLACEMENT wpOut = {};
    const Bytes b = SaveState(m_pFrame, true, true, &wpOut);
    EXPECT_EQ(static_cast<UINT>(SW_SHOWMAXIMIZED), wpOut.showCmd);
    // The placement text's fifth number.
    const size_t nBannerLen = b[20];
    const size_t nText = 20 + 1 + nBannerLen + 24;
    const CString sText(reinterpret_cast<const char*>(&b[nText + 1]), b[nText]);
    int l, t, r, bt, nShow, nFlags;
    ASSERT_EQ(6, std::sscanf(static_cast<LPCTSTR>(sText), "%d,%d,%d,%d,%d,%d", &l, &t, &r, &bt, &nShow, &nFlags));
    EXPECT_EQ(3, nShow);
    m_pFrame->ShowWindow(SW_RESTORE);
}

// Damaged archives are refused whole: false, and no bar moves.
TEST_F(DockingStateTest, DamagedArchivesAreRefusedWithoutChange)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    const Bytes good = SaveState(m_pFrame);
    const size_t nBanner = good[20];
    const size_t nShortVersion = 20 + 1 + nBanner + 4;
    const size_t nPlacement = nShortVersion + 4 + 16;
    const size_t nAfterPlacement = nPlacement + 1 + good[nPlacement];
    const size_t nOuterCount = nAfterPlacement + DockStateSize(good, nAfterPlacement);
    const size_t nRecordCount = nOuterCount + 4;
    const size_t nChildCount = nRecordCount + 4 + 28 + 8 + 8 + 16 + 16 + 8 + 16 + 24;

    // Move the bars so that a half-applied state would show.
    m_history.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true);
    Layout();
    const CRect rcHistory = RectIn(m_history.m_hWnd, m_hFrame);
    const CRect rcBids = RectIn(m_bids.m_hWnd, m_hFrame);

    struct Case
    {
        const char* name;
        size_t nOffset;
        DWORD dwValue;
        size_t nTruncateTo;
    };
    const Case cases[] = {
        {"participation flags 1", 0, 1, 0},
        {"short version 0x0301", nShortVersion, 0x0301, 0},
        {"placement text", nPlacement + 1, 0x2C2C2C2C, 0},
        {"truncated", 0, 0, good.size() - 6},
        {"huge outer count", nOuterCount, 0x7FFFFFFF, 0},
        {"huge record count", nRecordCount, 0xFFFFFFFF, 0},
        {"huge child count", nChildCount, 0x10000000, 0},
        {"huge auto-hidden count", good.size() - 4, 0x40000000, 0},
        {"kind 7", nRecordCount + 4 + 20, 7 | 0x10, 0},
        // Sizes no window can have (once a floating frame that hung while
        // painting into a buffer of that width).
        {"floated width 691 million", nChildCount - 8, 0x29302E30, 0},
        {"floating frame right edge 2^20", nRecordCount + 4 + 28 + 8 + 8 + 16 + 8, 0x100000, 0},
        {"float position -40000", nRecordCount + 4 + 28, static_cast<DWORD>(-40000), 0},
        // A bar record docked into the frame's outer circle, where the
        // frame keeps no bar records (the bar was docked there and the
        // state then stored applied to other bytes).
        {"record in circle 0", nRecordCount + 4 + 8, 0, 0},
    };
    for (const Case& c : cases)
    {
        Bytes b = good;
        if (c.nTruncateTo != 0)
            b.resize(c.nTruncateTo);
        else
            PutDword(b, c.nOffset, c.dwValue);
        EXPECT_FALSE(LoadState(m_pFrame, b)) << c.name;
        Layout();
        EXPECT_EQ(rcHistory, RectIn(m_history.m_hWnd, m_hFrame)) << c.name;
        EXPECT_EQ(rcBids, RectIn(m_bids.m_hWnd, m_hFrame)) << c.name;
        EXPECT_FALSE(CExtControlBar::IsFrameStateSerializing(m_pFrame)) << c.name;
    }
    // The good archive loads.
    EXPECT_TRUE(LoadState(m_pFrame, good));
}

// The framework's records of the dock state hold positions too: one that no
// window can have is refused like those of the bar records. A docked tool
// bar's last floating position of -2^30 used to be applied and taken into the
// bar's outer item, so that the state the frame then stored was refused by
// the same frame and the next start lost the layout.
TEST_F(DockingStateTest, APositionBeyondAnyWindowInTheFrameworksRecordsIsRefused)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame));
    auto* pTool = new CFixedBar(CSize(80, 24));
    ASSERT_TRUE(pTool->CreateBar("Ferramentas", m_pFrame, 0xE810));
    pTool->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->FloatControlBar(pTool, CPoint(120, 120));
    Layout();
    m_pFrame->DockControlBar(pTool, AFX_IDW_DOCKBAR_TOP);
    Layout();
    const Bytes good = SaveState(m_pFrame);
    // The tool bar's record: its id, flags with the docking bit (0x10), the
    // position, the width, the dock bar id, the dock rectangle, the float
    // style, then the last floating position.
    size_t nEnd = 0;
    const size_t nRecord = DockedToolBarRecord(good, nEnd);
    ASSERT_NE(0u, nRecord);
    const size_t nPosition = nRecord + 5, nDockRect = nRecord + 5 + 8 + 4 + 4, nFloatPos = nDockRect + 16 + 4;
    ASSERT_LE(nFloatPos + 8, nEnd);
    const Bytes before = SaveState(m_pFrame);
    for (const size_t nOffset : {nPosition, nDockRect + 8, nFloatPos, nFloatPos + 4})
    {
        Bytes b = good;
        PutDword(b, nOffset, 0xBFFFFFFF);
        EXPECT_FALSE(LoadState(m_pFrame, b)) << nOffset - nRecord;
        Layout();
        EXPECT_EQ(before, SaveState(m_pFrame)) << nOffset - nRecord;
    }
    // The last floating position at the edge of what a window can have: the
    // state is applied and what the frame stores then is applied again.
    Bytes edge = good;
    PutDword(edge, nFloatPos, static_cast<DWORD>(-32768));
    ASSERT_TRUE(LoadState(m_pFrame, edge));
    Layout();
    const Bytes stored = SaveState(m_pFrame);
    EXPECT_TRUE(LoadState(m_pFrame, stored));
}

// A container nested deeper than the limit is refused.
TEST_F(DockingStateTest, DeepNestingIsRefused)
{
    DockBoth();
    // An archive whose single record is a chain of containers.
    Bytes b = SaveState(m_pFrame, true, true);
    const size_t nBanner = b[20];
    const size_t nPlacement = 20 + 1 + nBanner + 4 + 4 + 16;
    const size_t nAfterPlacement = nPlacement + 1 + b[nPlacement];
    const size_t nOuterCount = nAfterPlacement + DockStateSize(b, nAfterPlacement);
    b.resize(nOuterCount);
    BlobWriter w;
    w.Dword(0).Dword(1);
    const int nDepth = CExtControlBar::InternalDockStateBar::kMaxContainerDepth + 2;
    for (int i = 0; i < nDepth; ++i)
    {
        w.Dword(100 + i).Dword(AFX_IDW_DOCKBAR_LEFT).Dword(1).Dword(50).Dword(0).Dword(2 | 0x10).Dword(0);
        w.Pair(0, 0).Pair(0, 0).Rect(CRect()).Rect(CRect(0, 0, 200, 200)).Dword(WS_CHILD).Dword(0);
        w.Rect(CRect(0, 0, 200, 200)).Pair(200, 200).Pair(200, 200).Pair(200, 200);
        w.Dword(i + 1 < nDepth ? 1 : 0);
    }
    for (int i = 0; i < nDepth; ++i)
        w.Dword(static_cast<DWORD>(-1)).Dword(static_cast<DWORD>(-1));
    w.Dword(0);
    b.insert(b.end(), w.b.begin(), w.b.end());
    EXPECT_FALSE(LoadState(m_pFrame, b));
}

// A state loaded into a second frame with the same bars gives the same
// rectangles; records of bars the second frame lacks are skipped.
TEST_F(DockingStateTest, ApplyingToASecondFrameGivesTheSameRectangles)
{
    DockBoth(AFX_IDW_DOCKBAR_RIGHT);
    const Bytes b = SaveState(m_pFrame);

    auto* pFrame2 = new CDockTestFrame;
    ASSERT_TRUE(pFrame2->Create(nullptr, "Docking 2", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 700, 540)));
    m_secondFrames.push_back(pFrame2);
    CExtControlBar bids2;
    CListBox list2;
    const DWORD dwStyle =
        WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_FLYBY | CBRS_HIDE_INPLACE | CBRS_SIZE_DYNAMIC;
    ASSERT_TRUE(bids2.CreateBar("", pFrame2, ID_BIDS, dwStyle));
    ASSERT_TRUE(list2.Create(WS_CHILD | WS_VISIBLE, CRect(), &bids2, ID_BIDS));
    bids2.EnableDocking(CBRS_ALIGN_ANY);
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(pFrame2));
    bids2.m_sizeDockedV = CSize(120, 300);
    ASSERT_TRUE(bids2.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_BOTTOM, 1, pFrame2, true));
    pFrame2->RecalcLayout();

    // The history bar is missing in the second frame: its record is passed
    // over and the bids bar still gets its place.
    ASSERT_TRUE(LoadState(pFrame2, b));
    pFrame2->RecalcLayout();
    pFrame2->RecalcLayout();
    test_support::PumpPending();
    ASSERT_NE(nullptr, bids2.m_pDockBar);
    EXPECT_EQ(static_cast<int>(AFX_IDW_DOCKBAR_RIGHT), bids2.m_pDockBar->GetDlgCtrlID());
    EXPECT_EQ(m_bids.m_sizeDockedV, bids2.m_sizeDockedV);
    EXPECT_TRUE(bids2.IsWindowVisible());
    pFrame2->DestroyWindow();
    m_secondFrames.clear();

    // The same frame after a change: the rectangles come back.
    const CRect rcBids = RectIn(m_bids.m_hWnd, m_hFrame);
    const CRect rcHistory = RectIn(m_history.m_hWnd, m_hFrame);
    m_bids.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, m_pFrame, true);
    Layout();
    ASSERT_NE(rcBids, RectIn(m_bids.m_hWnd, m_hFrame));
    ASSERT_TRUE(LoadState(m_pFrame, b));
    Layout();
    auto Text = [](const CRect& rc) {
        CString s;
        s.Format("(%d,%d,%d,%d)", static_cast<int>(rc.left), static_cast<int>(rc.top), static_cast<int>(rc.right),
                 static_cast<int>(rc.bottom));
        return s;
    };
    SCOPED_TRACE(static_cast<LPCTSTR>(Text(rcBids) + Text(RectIn(m_bids.m_hWnd, m_hFrame)) + Text(rcHistory) +
                                      Text(RectIn(m_history.m_hWnd, m_hFrame))));
    EXPECT_EQ(rcBids, RectIn(m_bids.m_hWnd, m_hFrame));
    EXPECT_EQ(rcHistory, RectIn(m_history.m_hWnd, m_hFrame));
}

// A rectangle as text, for messages.
std::string Text(const CRect& rc)
{
    char sz[64];
    std::snprintf(sz, sizeof sz, "(%d,%d,%d,%d)", static_cast<int>(rc.left), static_cast<int>(rc.top),
                  static_cast<int>(rc.right), static_cast<int>(rc.bottom));
    return sz;
}

// A frame of its own with four resizable bars hosting list boxes, docked
// into circle 1 of the right side one column each.
struct FourBarFrame
{
    static constexpr UINT kIds[4] = {201, 202, 203, 204};

    ~FourBarFrame()
    {
        if (pFrame != nullptr && ::IsWindow(pFrame->m_hWnd))
            pFrame->DestroyWindow();
        test_support::PumpPending();
    }
    void Create()
    {
        pFrame = new CDockTestFrame;
        ASSERT_TRUE(pFrame->Create(nullptr, "Estado", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 760, 600)));
        const DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_FLYBY | CBRS_HIDE_INPLACE |
                              CBRS_SIZE_DYNAMIC | CBRS_TOOLTIPS;
        static const char* const kTexts[4] = {"Lances", "Histórico", "Itens", "Mensagens"};
        for (int i = 0; i < 4; ++i)
        {
            bars[i].m_sizeDockedH = CSize(400, 160);
            bars[i].m_sizeDockedV = CSize(160 + 20 * i, 400);
            ASSERT_TRUE(bars[i].CreateBar(kTexts[i], pFrame, kIds[i], dwStyle));
            ASSERT_TRUE(lists[i].Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(), &bars[i], kIds[i]));
            bars[i].EnableDocking(CBRS_ALIGN_ANY);
        }
        ASSERT_TRUE(CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true));
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(bars[i].DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, pFrame, true));
        Layout();
    }
    void Layout()
    {
        pFrame->RecalcLayout();
        pFrame->RecalcLayout();
        test_support::PumpPending();
    }
    // Bar 1 floated near the client area's top left and bar 2 docked below
    // it: a floating container of two bars.
    void FloatTwoBarContainer()
    {
        CRect rcClient;
        pFrame->GetClientRect(&rcClient);
        pFrame->ClientToScreen(&rcClient);
        bars[1].FloatControlBar(rcClient.left + 40, rcClient.top + 60);
        Layout();
        ASSERT_TRUE(bars[2].DockControlBarRelative(50, &bars[1], AFX_IDW_DOCKBAR_BOTTOM));
        Layout();
    }
    // The containers in the frame's bar list: docking ones, tabbed groups.
    std::pair<int, int> CountContainers() const
    {
        std::pair<int, int> n(0, 0);
        for (POSITION pos = pFrame->m_listControlBars.GetHeadPosition(); pos != nullptr;)
        {
            auto* pObject = static_cast<CObject*>(pFrame->m_listControlBars.GetNext(pos));
            if (pObject->IsKindOf(RUNTIME_CLASS(CExtDynTabControlBar)))
                ++n.second;
            else if (pObject->IsKindOf(RUNTIME_CLASS(CExtDynControlBar)))
                ++n.first;
        }
        return n;
    }
    // The ids of the group's pages in tab order, the selected one last.
    std::vector<int> TabOrder(CExtDynTabControlBar* pGroup) const
    {
        std::vector<int> ids;
        if (pGroup == nullptr)
            return ids;
        CExtDynTabWnd* pTabs = pGroup->GetTabWnd();
        for (int i = 0; i < pTabs->GetItemCount(); ++i)
            if (CExtControlBar* pBar = pTabs->GetBarAt(i, true))
                ids.push_back(pBar->GetDlgCtrlID());
        CExtControlBar* pSelected = pGroup->GetSelectedBar();
        ids.push_back(pSelected != nullptr ? pSelected->GetDlgCtrlID() : 0);
        return ids;
    }
    CRect Rect(int i) const { return RectIn(bars[i].m_hWnd, pFrame->m_hWnd); }

    CDockTestFrame* pFrame = nullptr;
    CExtControlBar bars[4];
    CListBox lists[4];
};

// A container holding a bar and a tabbed group comes back as such: in a
// frame whose bars lie in plain columns the containers are made, in the
// frame that saved the state its own containers give way to the new ones;
// either way every bar gets its rectangle, the group its tab order and its
// selected page.
TEST_F(DockingStateTest, ContainersAndTabbedGroupsComeBackAsSaved)
{
    FourBarFrame source;
    ASSERT_NO_FATAL_FAILURE(source.Create());
    // Bar 2 under bar 1 (a container of both), bar 3 a page with bar 2 (a
    // group nested in the container), the second page in front.
    ASSERT_TRUE(source.bars[2].DockControlBarRelative(50, &source.bars[1], AFX_IDW_DOCKBAR_BOTTOM));
    source.Layout();
    ASSERT_NE(nullptr, source.bars[1].GetDynContainer());
    ASSERT_TRUE(source.bars[2].DockControlBarIntoTabbed(&source.bars[3], -1, source.pFrame, true));
    source.Layout();
    CExtDynTabControlBar* pGroup = source.bars[3].GetTabbedContainer();
    ASSERT_NE(nullptr, pGroup);
    ASSERT_EQ(source.bars[1].GetDynContainer(), pGroup->GetDynContainer()) << "the group sits in the container";
    pGroup->SelectVisibleTab(1, true, true);
    source.Layout();
    const std::vector<int> tabs = source.TabOrder(pGroup);
    ASSERT_EQ((std::vector<int>{203, 204, 204}), tabs);
    ASSERT_EQ(std::make_pair(1, 1), source.CountContainers());
    const Bytes b = SaveState(source.pFrame);
    std::vector<CRect> rcSaved;
    for (int i = 0; i < 4; ++i)
        rcSaved.push_back(source.Rect(i));

    FourBarFrame plain;
    ASSERT_NO_FATAL_FAILURE(plain.Create());
    ASSERT_EQ(std::make_pair(0, 0), plain.CountContainers());
    // The source is changed first so that its own state has to be applied.
    source.bars[0].DockControlBarIntoCircle(AFX_IDW_DOCKBAR_LEFT, 1, source.pFrame, true);
    source.Layout();
    ASSERT_NE(rcSaved[0], source.Rect(0));

    for (FourBarFrame* pTarget : {&plain, &source})
    {
        SCOPED_TRACE(pTarget == &plain ? "plain columns" : "the saving frame");
        ASSERT_TRUE(LoadState(pTarget->pFrame, b));
        pTarget->Layout();
        EXPECT_EQ(std::make_pair(1, 1), pTarget->CountContainers());
        CExtDynTabControlBar* pLoaded = pTarget->bars[2].GetTabbedContainer();
        ASSERT_NE(nullptr, pLoaded);
        EXPECT_EQ(pLoaded, pTarget->bars[3].GetTabbedContainer());
        ASSERT_NE(nullptr, pTarget->bars[1].GetDynContainer());
        EXPECT_EQ(pTarget->bars[1].GetDynContainer(), pLoaded->GetDynContainer());
        EXPECT_EQ(tabs, pTarget->TabOrder(pLoaded));
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(Text(rcSaved[i]), Text(pTarget->Rect(i))) << "bar " << i;
    }
}

// A floating container comes back in a floating frame of its own, at the
// place and with the size its frame had, holding its bars.
TEST_F(DockingStateTest, FloatingContainerComesBackInAFrameOfItsOwn)
{
    FourBarFrame source;
    ASSERT_NO_FATAL_FAILURE(source.Create());
    ASSERT_NO_FATAL_FAILURE(source.FloatTwoBarContainer());
    CExtDynControlBar* pContainer = source.bars[1].GetDynContainer();
    ASSERT_NE(nullptr, pContainer);
    ASSERT_TRUE(pContainer->IsFloating());
    const CRect rcMini = ScreenRect(*pContainer->GetParentFrame());
    const Bytes b = SaveState(source.pFrame);

    FourBarFrame plain;
    ASSERT_NO_FATAL_FAILURE(plain.Create());
    ASSERT_TRUE(LoadState(plain.pFrame, b));
    plain.Layout();
    CExtDynControlBar* pLoaded = plain.bars[1].GetDynContainer();
    ASSERT_NE(nullptr, pLoaded);
    EXPECT_EQ(pLoaded, plain.bars[2].GetDynContainer());
    ASSERT_TRUE(pLoaded->IsFloating());
    CFrameWnd* pMini = pLoaded->GetParentFrame();
    ASSERT_NE(plain.pFrame, pMini);
    EXPECT_TRUE(pMini->IsWindowVisible());
    EXPECT_EQ(Text(rcMini), Text(ScreenRect(*pMini)));
    EXPECT_FALSE(plain.bars[0].IsFloating());
}

// A floated resizable bar comes back in a floating frame of the size stored,
// with its caption, and the bar lies inside the frame's client area (its
// last row and scroll arrow on screen), at start-up (a new frame) and
// applied again.
TEST_F(DockingStateTest, AFloatingResizableBarComesBackWholeInItsFrame)
{
    FourBarFrame source;
    ASSERT_NO_FATAL_FAILURE(source.Create());
    CRect rcClient;
    source.pFrame->GetClientRect(&rcClient);
    source.pFrame->ClientToScreen(&rcClient);
    source.bars[1].FloatControlBar(rcClient.left + 40, rcClient.top + 60);
    source.Layout();
    ASSERT_TRUE(source.bars[1].IsFloating());
    CFrameWnd* pSourceMini = source.bars[1].GetParentFrame();
    ASSERT_NE(source.pFrame, pSourceMini);
    const CRect rcMini = ScreenRect(*pSourceMini);
    const Bytes b = SaveState(source.pFrame);

    const auto Check = [&](FourBarFrame& f, const char* pszWhen) {
        SCOPED_TRACE(pszWhen);
        CExtControlBar& bar = f.bars[1];
        ASSERT_TRUE(bar.IsFloating());
        auto* pMini = DYNAMIC_DOWNCAST(CExtMiniDockFrameWnd, bar.GetParentFrame());
        ASSERT_NE(nullptr, pMini);
        EXPECT_TRUE(pMini->IsWindowVisible());
        EXPECT_EQ(Text(rcMini), Text(ScreenRect(*pMini))) << "the size stored";
        CRect rcFrameClient;
        pMini->GetClientRect(&rcFrameClient);
        pMini->ClientToScreen(&rcFrameClient);
        CRect rcBarClient;
        bar.GetClientRect(&rcBarClient);
        bar.ClientToScreen(&rcBarClient);
        CRect rcInside;
        rcInside.IntersectRect(&rcBarClient, &rcFrameClient);
        EXPECT_EQ(Text(rcBarClient), Text(rcInside)) << "the bar's client area inside its frame's";
        EXPECT_FALSE(rcBarClient.IsRectEmpty());
        // Its caption: a press there is a caption press.
        int bx = 0, by = 0, ch = 0;
        pMini->GetFrameMetrics(bx, by, ch);
        EXPECT_GT(ch, 0);
        const CPoint ptCaption(rcMini.left + bx + 20, rcMini.top + by + ch / 2);
        EXPECT_EQ(HTCAPTION, pMini->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(ptCaption.x, ptCaption.y)));
    };
    FourBarFrame loaded;
    ASSERT_NO_FATAL_FAILURE(loaded.Create());
    ASSERT_TRUE(LoadState(loaded.pFrame, b));
    loaded.Layout();
    Check(loaded, "loaded into a new frame");
    EXPECT_EQ(b, SaveState(loaded.pFrame)) << "stored again, the same bytes";
    ASSERT_TRUE(LoadState(loaded.pFrame, b));
    loaded.Layout();
    Check(loaded, "applied again");
}

// A state stored from the frame's WM_DESTROY, when the platform has taken
// its floating frames (owned windows go first) with their bars, is refused:
// the floating bars would be dropped from it. A frame that floats a bar
// again stores its state again.
TEST_F(DockingStateTest, AStateStoredOnceTheFloatingFramesAreGoneIsRefused)
{
    // (The frame deletes itself once its window is gone: it reports to the
    // test's variables.)
    class CSavingFrame : public CDockTestFrame
    {
    public:
        bool* m_pbSaved = nullptr;
        int* m_pnDestroys = nullptr;

    protected:
        LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
        {
            if (message == WM_DESTROY)
            {
                ++*m_pnDestroys;
                CMemFile file;
                CArchive ar(&file, CArchive::store);
                *m_pbSaved = CExtControlBar::SerializeFrameState(ar, this, nullptr, true, true);
                ar.Abort();
            }
            return CDockTestFrame::WindowProc(message, wParam, lParam);
        }
    };
    for (const bool bFloating : {true, false})
    {
        SCOPED_TRACE(bFloating ? "a floating bar" : "every bar docked");
        bool bSaved = true;
        int nDestroys = 0;
        auto* pFrame = new CSavingFrame;
        pFrame->m_pbSaved = &bSaved;
        pFrame->m_pnDestroys = &nDestroys;
        ASSERT_TRUE(pFrame->Create(nullptr, "Estado", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(40, 40, 760, 600)));
        CExtControlBar bar;
        CListBox list;
        bar.m_sizeFloated = CSize(200, 180);
        ASSERT_TRUE(bar.CreateBar("Histórico", pFrame, 201,
                                  WS_CHILD | WS_VISIBLE | CBRS_TOP | CBRS_GRIPPER | CBRS_SIZE_DYNAMIC));
        ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(), &bar, 201));
        bar.EnableDocking(CBRS_ALIGN_ANY);
        ASSERT_TRUE(CExtControlBar::SetupFrameDocking(pFrame, CBRS_ALIGN_ANY, true));
        ASSERT_TRUE(bar.DockControlBarIntoCircle(AFX_IDW_DOCKBAR_RIGHT, 1, pFrame, true));
        pFrame->RecalcLayout();
        if (bFloating)
        {
            bar.FloatControlBar(300, 200);
            pFrame->RecalcLayout();
            ASSERT_TRUE(bar.IsFloating());
            // A state stored while the frame lives is taken.
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            EXPECT_TRUE(CExtControlBar::SerializeFrameState(ar, pFrame, nullptr, true, true));
            ar.Abort();
        }
        test_support::PumpPending();
        pFrame->DestroyWindow();
        test_support::PumpPending();
        ASSERT_EQ(1, nDestroys);
        EXPECT_EQ(!bFloating, bSaved);
    }
}

// The floating frame of a fixed-size bar comes back with its bar; a state
// whose floating bar no longer exists makes no floating frame for it.
TEST_F(DockingStateTest, FloatingFramesOnlyForBarsThatExist)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame));
    auto CountMiniFrames = [this] {
        int n = 0;
        for (HWND h = ::GetTopWindow(nullptr); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT))
            if (::GetWindow(h, GW_OWNER) == m_hFrame && CWnd::FromHandlePermanent(h) != nullptr &&
                CWnd::FromHandlePermanent(h)->IsKindOf(RUNTIME_CLASS(CMiniDockFrameWnd)))
                ++n;
        return n;
    };
    auto* pTool = new CFixedBar(CSize(80, 24));
    ASSERT_TRUE(pTool->CreateBar("Ferramentas", m_pFrame, 0xE810));
    pTool->EnableDocking(CBRS_ALIGN_ANY);
    m_pFrame->FloatControlBar(pTool, CPoint(120, 120));
    Layout();
    const int nWithBar = CountMiniFrames();
    ASSERT_GE(nWithBar, 1);
    const Bytes b = SaveState(m_pFrame);
    pTool->DestroyWindow();
    test_support::PumpPending();
    const int nWithout = CountMiniFrames();
    ASSERT_TRUE(LoadState(m_pFrame, b));
    test_support::PumpPending();
    EXPECT_EQ(nWithout, CountMiniFrames()) << "no floating frame for a bar that is gone";
}

// The registry variant: the path under the profile key, read back whole; a
// frame without a command profile stores nothing.
TEST_F(DockingStateTest, RegistryVariantWritesUnderTheProfileKey)
{
    DockBoth();
    EXPECT_FALSE(CExtControlBar::SaveBarStateToRegistry(m_pFrame, "LeilaoTests", "toolkit_docking_tests", "state"));
    EXPECT_TRUE(ThrowsFrameworkException<CNotSupportedException>([&] {
        CExtControlBar::SaveBarStateToRegistry(m_pFrame, "LeilaoTests", "toolkit_docking_tests", "state", nullptr, true,
                                               true, HKEY_CURRENT_USER, true);
    }));
    ASSERT_TRUE(g_CmdManager->SetupCommandProfile("docking_state_test", m_hFrame));
    ASSERT_TRUE(CExtControlBar::SaveBarStateToRegistry(m_pFrame, "LeilaoTests", "toolkit_docking_tests", "state"));
    const CString strKey = BuildProfileRegistryKey("ControlBar", "state", "LeilaoTests", "toolkit_docking_tests");
    EXPECT_STREQ("Software\\LeilaoTests\\toolkit_docking_tests\\Talvex\\Profiles\\state\\ControlBar", strKey);
    CMemFile file;
    ASSERT_TRUE(RegistryArchiverRead(file, strKey, HKEY_CURRENT_USER));
    Bytes stored(static_cast<size_t>(file.GetLength()));
    file.SeekToBegin();
    file.Read(stored.data(), static_cast<UINT>(stored.size()));
    EXPECT_EQ(SaveState(m_pFrame), stored);
    EXPECT_TRUE(LoadState(m_pFrame, stored));
    ::RegDeleteTreeA(HKEY_CURRENT_USER, "Software\\LeilaoTests\\toolkit_docking_tests\\Talvex\\Profiles\\state");
    g_CmdManager->UnbindWindowFromProfile(m_hFrame, true);
}

// The throw flag: without it every failure answers false; with it the
// failure's exception comes out once, and the mark is gone either way.
TEST_F(DockingStateTest, ThrowFlag)
{
    DockBoth();
    const Bytes good = SaveState(m_pFrame);
    Bytes truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
    EXPECT_FALSE(LoadState(m_pFrame, truncated, false));
    EXPECT_TRUE(ThrowsFrameworkException<CArchiveException>([&] { LoadState(m_pFrame, truncated, true); }));
    EXPECT_FALSE(CExtControlBar::IsFrameStateSerializing(m_pFrame));

    // A frame already being serialized refuses a second operation.
    ASSERT_TRUE(CExtControlBar::BeginFrameStateSerialization(m_pFrame, false));
    bool bLoading = true;
    EXPECT_TRUE(CExtControlBar::IsFrameStateSerializing(m_pFrame, &bLoading));
    EXPECT_FALSE(bLoading);
    EXPECT_FALSE(CExtControlBar::BeginFrameStateSerialization(m_pFrame, true));
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        EXPECT_FALSE(CExtControlBar::SerializeFrameState(ar, m_pFrame));
        EXPECT_TRUE(ThrowsFrameworkException<CNotSupportedException>(
            [&] { CExtControlBar::SerializeFrameState(ar, m_pFrame, nullptr, true, true, true); }));
        ar.Abort();
    }
    CExtControlBar::EndFrameStateSerialization(m_pFrame);
}

// The offset of the top-level bar records' count in a saved state without
// outer items.
size_t RecordCountOffset(const Bytes& b)
{
    const size_t nBanner = b[20];
    const size_t nPlacement = 20 + 1 + nBanner + 4 + 4 + 16;
    const size_t nAfterPlacement = nPlacement + 1 + b[nPlacement];
    const size_t nOuterCount = nAfterPlacement + DockStateSize(b, nAfterPlacement);
    EXPECT_EQ(0u, DwordAt(b, nOuterCount)) << "no outer items";
    return nOuterCount + 4;
}

// A layout saved and loaded again and again, as a state saved at exit and
// applied at start is: every load succeeds and touches no bar or container
// that an earlier step of the same load destroyed (this program's heap
// faults on any such touch), and the bars keep how they were placed.
TEST_F(DockingStateTest, StatesAppliedAgainAndAgainTouchNoFreedMemory)
{
    struct Case
    {
        const char* name;
        bool bFloatingContainer;
        bool bFloatingToolBar;
        bool bAutoHidden;
    };
    const Case cases[] = {
        {"floating container and floating tool bar", true, true, false},
        {"auto-hidden bar", false, false, true},
        {"all of them", true, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FourBarFrame frame;
        ASSERT_NO_FATAL_FAILURE(frame.Create());
        CRect rcClient;
        frame.pFrame->GetClientRect(&rcClient);
        frame.pFrame->ClientToScreen(&rcClient);
        auto* pTool = new CFixedBar(CSize(80, 24));
        ASSERT_TRUE(pTool->CreateBar("Ferramentas", frame.pFrame, 0xE810));
        pTool->EnableDocking(CBRS_ALIGN_ANY);
        frame.pFrame->DockControlBar(pTool, AFX_IDW_DOCKBAR_TOP);
        if (c.bFloatingToolBar)
            frame.pFrame->FloatControlBar(pTool, CPoint(rcClient.left + 300, rcClient.top + 200));
        if (c.bFloatingContainer)
        {
            frame.bars[1].FloatControlBar(rcClient.left + 40, rcClient.top + 60);
            frame.Layout();
            ASSERT_TRUE(frame.bars[2].DockControlBarRelative(50, &frame.bars[1], AFX_IDW_DOCKBAR_BOTTOM));
        }
        frame.Layout();
        if (c.bAutoHidden)
        {
            ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(frame.pFrame));
            ASSERT_TRUE(frame.bars[3].AutoHideModeSet(true, false, true));
            frame.Layout();
        }
        const Bytes first = SaveState(frame.pFrame);
        Bytes last = first;
        std::vector<Bytes> saves;
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_TRUE(LoadState(frame.pFrame, last)) << "load " << i;
            frame.Layout();
            last = SaveState(frame.pFrame);
            saves.push_back(last);
        }
        EXPECT_EQ(first.size(), last.size());
        // Once loaded, the layout saves the same bytes however often it is
        // loaded again (a floating tool bar's size does not grow by its
        // frame's borders with each load).
        EXPECT_EQ(saves[0], saves[1]);
        EXPECT_EQ(saves[1], saves[2]);
        EXPECT_EQ(c.bFloatingToolBar, pTool->IsFloating() != FALSE);
        EXPECT_EQ(c.bAutoHidden, frame.bars[3].AutoHideModeGet());
        CExtDynControlBar* pContainer = frame.bars[1].GetDynContainer();
        EXPECT_EQ(c.bFloatingContainer, pContainer != nullptr && pContainer->IsFloating());
    }
}

// Four bars in one circle, one record turned into a container with no
// children (either kind): the state is refused whole, the frame keeps its
// layout and saves the same bytes as before.
TEST_F(DockingStateTest, EmptyContainerRecordsAreRefused)
{
    FourBarFrame frame;
    ASSERT_NO_FATAL_FAILURE(frame.Create());
    const Bytes good = SaveState(frame.pFrame);
    const size_t nRecordCount = RecordCountOffset(good);
    ASSERT_EQ(4u, DwordAt(good, nRecordCount));
    constexpr size_t kRecordBytes = 136; // a record without children
    for (size_t nRecord = 0; nRecord < 4; ++nRecord)
        for (DWORD nKind : {2u, 3u})
        {
            SCOPED_TRACE(testing::Message() << "record " << nRecord << " kind " << nKind);
            Bytes b = good;
            const size_t nFlags = nRecordCount + 4 + nRecord * kRecordBytes + 20;
            ASSERT_EQ(1u, DwordAt(b, nFlags) & 0xF);
            PutDword(b, nFlags, (DwordAt(b, nFlags) & ~0xFu) | nKind);
            EXPECT_FALSE(LoadState(frame.pFrame, b));
            frame.Layout();
            EXPECT_EQ(good, SaveState(frame.pFrame));
        }
    EXPECT_TRUE(LoadState(frame.pFrame, good));
}

// Whatever a frame applies it stores as a state that applies to the same
// layout again, byte for byte.
void ExpectStoresWhatItApplied(FourBarFrame& frame)
{
    const Bytes stored = SaveState(frame.pFrame);
    ASSERT_TRUE(LoadState(frame.pFrame, stored));
    frame.Layout();
    EXPECT_EQ(stored, SaveState(frame.pFrame));
}

// The record's offset of the first bar record of that id (a DWORD followed
// by a frame dock bar's id) after nFrom; 0 when there is none.
size_t BarRecordOffset(const Bytes& b, size_t nFrom, DWORD nID)
{
    for (size_t i = nFrom; i + 8 <= b.size(); ++i)
        if (DwordAt(b, i) == nID && DwordAt(b, i + 4) >= AFX_IDW_DOCKBAR_TOP &&
            DwordAt(b, i + 4) <= AFX_IDW_DOCKBAR_RIGHT)
            return i;
    return 0;
}

// A group of two pages (in a container with a third bar) whose second
// page's bar no longer exists: the state is applied, the group left with one
// page gives it its place in the container (as when the user drags the other
// page out), and what the frame stores then applies again to the same
// bytes. (The group was kept with its one page, stored so, and dissolved
// only when that state was applied: the next start stored another layout.)
TEST_F(DockingStateTest, AGroupLeftWithOnePageGivesItsPlace)
{
    FourBarFrame frame;
    ASSERT_NO_FATAL_FAILURE(frame.Create());
    ASSERT_TRUE(frame.bars[2].DockControlBarRelative(50, &frame.bars[1], AFX_IDW_DOCKBAR_BOTTOM));
    frame.Layout();
    ASSERT_TRUE(frame.bars[2].DockControlBarIntoTabbed(&frame.bars[3], -1, frame.pFrame, true));
    frame.Layout();
    ASSERT_EQ(std::make_pair(1, 1), frame.CountContainers());
    Bytes b = SaveState(frame.pFrame);
    const size_t nPage = BarRecordOffset(b, RecordCountOffset(b), 204);
    ASSERT_NE(0u, nPage);
    PutDword(b, nPage, 299); // a bar this frame does not have
    ASSERT_TRUE(LoadState(frame.pFrame, b));
    frame.Layout();
    EXPECT_EQ(nullptr, frame.bars[2].GetTabbedContainer());
    EXPECT_EQ(std::make_pair(1, 0), frame.CountContainers());
    ASSERT_NE(nullptr, frame.bars[2].GetDynContainer());
    EXPECT_EQ(frame.bars[1].GetDynContainer(), frame.bars[2].GetDynContainer());
    ExpectStoresWhatItApplied(frame);
}

// The frame stores a record of the framework's dock state beside every
// outer item: an outer item without one (its record names another bar) is
// refused and changes nothing. (It was applied with the item's float
// position, and the state then stored, whose record replaced that position,
// stored other bytes when applied again.)
TEST_F(DockingStateTest, AnOuterItemWithoutItsBarsRecordIsRefused)
{
    FourBarFrame frame;
    ASSERT_NO_FATAL_FAILURE(frame.Create());
    auto* pTool = new CFixedBar(CSize(80, 24));
    ASSERT_TRUE(pTool->CreateBar("Ferramentas", frame.pFrame, 0xE810));
    pTool->EnableDocking(CBRS_ALIGN_ANY);
    frame.pFrame->DockControlBar(pTool, AFX_IDW_DOCKBAR_TOP);
    frame.Layout();
    pTool->m_ptFloatPos = CPoint(-300, -200); // unlike the record's last float position
    const Bytes good = SaveState(frame.pFrame);
    size_t nEnd = 0;
    const size_t nRecord = DockedToolBarRecord(good, nEnd);
    ASSERT_NE(0u, nRecord);
    Bytes b = good;
    PutDword(b, nRecord, 0xE890);
    EXPECT_FALSE(LoadState(frame.pFrame, b));
    frame.Layout();
    EXPECT_EQ(good, SaveState(frame.pFrame));
    ASSERT_TRUE(LoadState(frame.pFrame, good));
    frame.Layout();
    ExpectStoresWhatItApplied(frame);
}

// A visible bar's record with a length to take back (only a hidden bar
// keeps one, given back when it is shown): the bars of its floating container
// keep the lengths the state gives them, and what the frame stores applies
// again to the same bytes. (The length was taken from the bar above it when
// the floating frame showed, after the container's layout: the next apply
// shared the container out again.)
TEST_F(DockingStateTest, AVisibleBarTakesNoLengthBackWhenApplied)
{
    FourBarFrame frame;
    ASSERT_NO_FATAL_FAILURE(frame.Create());
    ASSERT_NO_FATAL_FAILURE(frame.FloatTwoBarContainer());
    const Bytes good = SaveState(frame.pFrame);
    const size_t nRecord = BarRecordOffset(good, RecordCountOffset(good), 203);
    ASSERT_NE(0u, nRecord);
    constexpr size_t kReclaimOffset = 7 * 4 + 8 + 8 + 16 + 16 + 4;
    ASSERT_EQ(0u, DwordAt(good, nRecord + kReclaimOffset));
    ASSERT_TRUE(LoadState(frame.pFrame, good));
    frame.Layout();
    const std::string strAbove = Text(frame.Rect(1)), strBelow = Text(frame.Rect(2));
    Bytes b = good;
    PutDword(b, nRecord + kReclaimOffset, 255);
    ASSERT_TRUE(LoadState(frame.pFrame, b));
    frame.Layout();
    EXPECT_EQ(strAbove, Text(frame.Rect(1)));
    EXPECT_EQ(strBelow, Text(frame.Rect(2)));
    ExpectStoresWhatItApplied(frame);
}

// A container of a bar and a tabbed group, stored, and the bar's record
// renamed to a bar the frame does not have: applied over the frame's own
// container (which keeps that bar, named by no record) and to a frame with
// its bars in plain columns, the group is left alone in the new container and
// takes its place, shown with its pages and the page that was in front. What
// the frame stores then applies again to the same bytes and is accepted by a
// fresh frame. (The group, finished only through its container, was left
// hidden with no page chosen; the next apply showed it.)
TEST_F(DockingStateTest, AContainerWhoseOtherBarIsGoneGivesItsGroupItsPlace)
{
    FourBarFrame source;
    ASSERT_NO_FATAL_FAILURE(source.Create());
    ASSERT_TRUE(source.bars[2].DockControlBarRelative(50, &source.bars[1], AFX_IDW_DOCKBAR_BOTTOM));
    source.Layout();
    ASSERT_TRUE(source.bars[2].DockControlBarIntoTabbed(&source.bars[3], -1, source.pFrame, true));
    source.Layout();
    ASSERT_EQ(std::make_pair(1, 1), source.CountContainers());
    const std::vector<int> tabs = source.TabOrder(source.bars[3].GetTabbedContainer());
    Bytes b = SaveState(source.pFrame);
    const size_t nOther = BarRecordOffset(b, RecordCountOffset(b), 202);
    ASSERT_NE(0u, nOther);
    PutDword(b, nOther, 299); // a bar these frames do not have

    FourBarFrame plain;
    ASSERT_NO_FATAL_FAILURE(plain.Create());
    for (FourBarFrame* pTarget : {&source, &plain})
    {
        SCOPED_TRACE(pTarget == &plain ? "plain columns" : "over the former container");
        ASSERT_TRUE(LoadState(pTarget->pFrame, b));
        pTarget->Layout();
        CExtDynTabControlBar* pGroup = pTarget->bars[2].GetTabbedContainer();
        ASSERT_NE(nullptr, pGroup);
        EXPECT_TRUE(pGroup->IsVisible());
        EXPECT_EQ(nullptr, pGroup->GetDynContainer());
        EXPECT_EQ(tabs, pTarget->TabOrder(pGroup));
        const Bytes stored = SaveState(pTarget->pFrame);
        ASSERT_TRUE(LoadState(pTarget->pFrame, stored));
        pTarget->Layout();
        EXPECT_EQ(stored, SaveState(pTarget->pFrame));
        FourBarFrame fresh;
        ASSERT_NO_FATAL_FAILURE(fresh.Create());
        EXPECT_TRUE(LoadState(fresh.pFrame, stored));
    }
}

// A floating container's record with a floated size of no height (or no
// width): applied, the container is at least as large as its rows at their
// least sizes inside its border, no bar window grows to the largest extent a
// window can have (one of 32767 pixels was painted through a bitmap of a
// quarter gigabyte at each layout: seconds a state), and what the frame then
// stores applies to the same bytes (a container held only to its largest
// bar's least size squeezed the bars below theirs, and the next layout
// shared it out again in other lengths).
TEST_F(DockingStateTest, AFloatedSizeOfNothingTakesTheLeastSize)
{
    FourBarFrame frame;
    ASSERT_NO_FATAL_FAILURE(frame.Create());
    ASSERT_NO_FATAL_FAILURE(frame.FloatTwoBarContainer());
    const Bytes good = SaveState(frame.pFrame);
    size_t nRecord = 0;
    for (size_t i = RecordCountOffset(good); i + 8 <= good.size() && nRecord == 0; ++i)
        if (DwordAt(good, i + 4) == AFX_IDW_DOCKBAR_FLOAT && frame.pFrame->GetControlBar(DwordAt(good, i)) != nullptr)
            nRecord = i;
    ASSERT_NE(0u, nRecord) << "the floating container's record";
    constexpr size_t kFloatedOffset = 7 * 4 + 8 + 8 + 16 + 16 + 4 + 4 + 16 + 8 + 8;
    ASSERT_EQ(static_cast<DWORD>(frame.bars[1].GetDynContainer()->m_sizeFloated.cx),
              DwordAt(good, nRecord + kFloatedOffset));
    const CRect rcScreen(0, 0, ::GetSystemMetrics(SM_CXVIRTUALSCREEN), ::GetSystemMetrics(SM_CYVIRTUALSCREEN));
    for (const CSize size : {CSize(200, 0), CSize(0, 200), CSize(1992, 0)})
    {
        SCOPED_TRACE(testing::Message() << "floated " << size.cx << " by " << size.cy);
        Bytes b = good;
        PutDword(b, nRecord + kFloatedOffset, static_cast<DWORD>(size.cx));
        PutDword(b, nRecord + kFloatedOffset + 4, static_cast<DWORD>(size.cy));
        ASSERT_TRUE(LoadState(frame.pFrame, b));
        frame.Layout();
        CExtDynControlBar* pContainer = frame.bars[1].GetDynContainer();
        ASSERT_NE(nullptr, pContainer);
        const CSize sizeRows = pContainer->CalcMinFloatingSize();
        EXPECT_GE(pContainer->m_sizeFloated.cx, sizeRows.cx + 2);
        EXPECT_GE(pContainer->m_sizeFloated.cy, sizeRows.cy + 2);
        for (int i : {1, 2})
        {
            EXPECT_GE(frame.Rect(i).Height(), frame.bars[i].GetMinHeight()) << "bar " << i;
            EXPECT_LE(frame.Rect(i).Width(), rcScreen.Width()) << "bar " << i;
            EXPECT_LE(frame.Rect(i).Height(), rcScreen.Height()) << "bar " << i;
        }
        ExpectStoresWhatItApplied(frame);
        ASSERT_TRUE(LoadState(frame.pFrame, good));
        frame.Layout();
    }
}

} // namespace docking_state_test

namespace docking_state_test {

// Where two states differ first, for a failure's message ("" when equal).
std::string FirstDifference(const Bytes& a, const Bytes& b)
{
    if (a == b)
        return "";
    size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i])
        ++i;
    char sz[96];
    std::snprintf(sz, sizeof sz, "sizes %u and %u, first difference at %u:", static_cast<unsigned>(a.size()),
                  static_cast<unsigned>(b.size()), static_cast<unsigned>(i));
    std::string s = sz;
    for (const Bytes* p : {&a, &b})
    {
        s += " [";
        for (size_t j = i; j < i + 8 && j < p->size(); ++j)
        {
            std::snprintf(sz, sizeof sz, " %02X", (*p)[j]);
            s += sz;
        }
        s += " ]";
    }
    return s;
}

// The four-bar frame with a fixed-size tool bar docked at the top.
struct ToolBarFrame : FourBarFrame
{
    ~ToolBarFrame()
    {
        if (pFrame != nullptr && ::IsWindow(pFrame->m_hWnd))
            pFrame->DestroyWindow();
        test_support::PumpPending();
        pFrame = nullptr;
    }
    void Create()
    {
        ASSERT_NO_FATAL_FAILURE(FourBarFrame::Create());
        ASSERT_TRUE(tool.CreateBar("Ferramentas", pFrame, 0xE810));
        tool.EnableDocking(CBRS_ALIGN_ANY);
        pFrame->DockControlBar(&tool, AFX_IDW_DOCKBAR_TOP);
        Layout();
    }
    CRect ClientScreen() const
    {
        CRect rc;
        pFrame->GetClientRect(&rc);
        pFrame->ClientToScreen(&rc);
        return rc;
    }
    // Where every bar is: its screen rectangle, shown or not, floating or
    // not.
    std::vector<std::string> Places() const
    {
        std::vector<std::string> places;
        const CControlBar* pBars[5] = {&bars[0], &bars[1], &bars[2], &bars[3], &tool};
        for (const CControlBar* pBar : pBars)
            places.push_back(Text(ScreenRect(*pBar)) + (pBar->IsWindowVisible() ? " shown" : " hidden") +
                             (pBar->IsFloating() ? " floating" : ""));
        return places;
    }
    CFixedBar tool{CSize(80, 24)};
};

// A layout made on a fresh frame, by its name.
struct StoredLayout
{
    const char* name;
    std::function<void(ToolBarFrame&)> layout;
};

// The state a frame stores once the layout is made applies to the same
// places and, stored again, gives the same bytes: in the frame that stored it
// and in a frame started afresh.
void ExpectAppliesToTheSamePlacesAndBytes(const StoredLayout& c)
{
    SCOPED_TRACE(c.name);
    Bytes saved;
    std::vector<std::string> places;
    {
        ToolBarFrame source;
        ASSERT_NO_FATAL_FAILURE(source.Create());
        ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(source.pFrame));
        ASSERT_NO_FATAL_FAILURE(c.layout(source));
        source.Layout();
        saved = SaveState(source.pFrame);
        places = source.Places();
        ASSERT_TRUE(LoadState(source.pFrame, saved));
        source.Layout();
        EXPECT_EQ(places, source.Places()) << "applied to the frame that stored it";
        const Bytes again = SaveState(source.pFrame);
        EXPECT_EQ("", FirstDifference(saved, again)) << "stored again by the frame that stored it";
    }
    ToolBarFrame fresh;
    ASSERT_NO_FATAL_FAILURE(fresh.Create());
    ASSERT_TRUE(CExtControlBar::SetupFrameAutoHide(fresh.pFrame));
    ASSERT_TRUE(LoadState(fresh.pFrame, saved));
    fresh.Layout();
    EXPECT_EQ(places, fresh.Places()) << "applied to a frame started afresh";
    EXPECT_EQ("", FirstDifference(saved, SaveState(fresh.pFrame))) << "stored again by a frame started afresh";
}

// Each kind of place a bar can have, in two tests of about one time (each
// layout makes and lays out two frames): the bars as made and floated...
TEST_F(DockingStateTest, AStoredStateOfBarsAsMadeOrFloatedAppliesToTheSamePlacesAndBytes)
{
    const StoredLayout layouts[] = {
        {"as made", [](ToolBarFrame&) {}},
        {"a resizable bar floated",
         [](ToolBarFrame& f) {
             const CRect rc = f.ClientScreen();
             f.bars[1].FloatControlBar(rc.left + 60, rc.top + 80);
         }},
    };
    for (const StoredLayout& c : layouts)
        ASSERT_NO_FATAL_FAILURE(ExpectAppliesToTheSamePlacesAndBytes(c));
}

TEST_F(DockingStateTest, AStoredStateOfBarsFloatedByTheirToggleAppliesToTheSamePlacesAndBytes)
{
    const StoredLayout layouts[] = {
        {"a resizable bar floated by its docking toggle", [](ToolBarFrame& f) { f.bars[0].ToggleDocking(); }},
        {"the tool bar floated",
         [](ToolBarFrame& f) {
             const CRect rc = f.ClientScreen();
             f.pFrame->FloatControlBar(&f.tool, CPoint(rc.left + 200, rc.top + 150));
         }},
    };
    for (const StoredLayout& c : layouts)
        ASSERT_NO_FATAL_FAILURE(ExpectAppliesToTheSamePlacesAndBytes(c));
}

// ...and a bar docked elsewhere, auto-hidden, grouped or in a container.
TEST_F(DockingStateTest, AStoredStateOfBarsDockedHiddenOrGroupedAppliesToTheSamePlacesAndBytes)
{
    const StoredLayout layouts[] = {
        {"the tool bar docked at the left",
         [](ToolBarFrame& f) { f.pFrame->DockControlBar(&f.tool, AFX_IDW_DOCKBAR_LEFT); }},
        {"a bar auto-hidden", [](ToolBarFrame& f) { ASSERT_TRUE(f.bars[3].AutoHideModeSet(true, true, true)); }},
    };
    for (const StoredLayout& c : layouts)
        ASSERT_NO_FATAL_FAILURE(ExpectAppliesToTheSamePlacesAndBytes(c));
}

TEST_F(DockingStateTest, AStoredStateOfBarsInAGroupOrAContainerAppliesToTheSamePlacesAndBytes)
{
    const StoredLayout layouts[] = {
        {"a tab group",
         [](ToolBarFrame& f) { ASSERT_TRUE(f.bars[2].DockControlBarIntoTabbed(&f.bars[3], -1, f.pFrame, true)); }},
        {"a floating container", [](ToolBarFrame& f) { f.FloatTwoBarContainer(); }},
    };
    for (const StoredLayout& c : layouts)
        ASSERT_NO_FATAL_FAILURE(ExpectAppliesToTheSamePlacesAndBytes(c));
}

} // namespace docking_state_test

namespace docking_state_test {

// A container's record whose id is not one the toolkit gives a container (a
// side dock bar's, or the floating dock bar's for a tabbed group) is refused
// with nothing applied: made with that id, the container was stored as a
// bar of its own, in a record the reader refused at the next start.
TEST_F(DockingStateTest, AContainerWithAnIdOfNoDockBarIsRefused)
{
    FourBarFrame frame;
    ASSERT_NO_FATAL_FAILURE(frame.Create());
    ASSERT_TRUE(frame.bars[2].DockControlBarRelative(50, &frame.bars[1], AFX_IDW_DOCKBAR_BOTTOM));
    frame.Layout();
    ASSERT_TRUE(frame.bars[0].DockControlBarIntoTabbed(&frame.bars[3], -1, frame.pFrame, true));
    frame.Layout();
    const Bytes good = SaveState(frame.pFrame);
    for (const DWORD nKind : {2u, 3u})
    {
        size_t nRecord = 0;
        for (size_t i = RecordCountOffset(good) + 4; i + 24 <= good.size() && nRecord == 0; ++i)
            if ((DwordAt(good, i + 20) & 0xF) == nKind && DwordAt(good, i) >= AFX_IDW_DOCKBAR_TOP &&
                DwordAt(good, i) <= AFX_IDW_DOCKBAR_BOTTOM && DwordAt(good, i + 4) >= AFX_IDW_DOCKBAR_TOP &&
                DwordAt(good, i + 4) <= AFX_IDW_DOCKBAR_FLOAT)
                nRecord = i;
        ASSERT_NE(0u, nRecord) << "the record of kind " << nKind;
        std::vector<DWORD> ids = {0x1234, 0xE900, 0xE81A, 0x1E81C};
        if (nKind == 2)
            ids.push_back(AFX_IDW_DOCKBAR_FLOAT);
        for (const DWORD nID : ids)
        {
            SCOPED_TRACE(testing::Message() << "kind " << nKind << ", id 0x" << std::hex << nID);
            Bytes b = good;
            PutDword(b, nRecord, nID);
            EXPECT_FALSE(LoadState(frame.pFrame, b));
            frame.Layout();
            EXPECT_EQ("", FirstDifference(good, SaveState(frame.pFrame))) << "nothing applied";
        }
    }
    ASSERT_TRUE(LoadState(frame.pFrame, good));
}

// A tab group squeezed in a row of four bars at the top to its least length,
// narrower than its strip's buttons: the state stored and applied gives
// every bar its rectangle back, and the frame stores the same bytes again,
// however often it is applied. (The strip of a group that narrow measured
// its height from its own window: the group made anew by the state took
// the strip 7 pixels taller at each layout, and its pages came back 21
// pixels shorter.)
TEST_F(DockingStateTest, AGroupSqueezedToItsLeastLengthComesBackAsSaved)
{
    ASSERT_TRUE(CExtControlBar::SetupFrameDocking(m_pFrame, CBRS_ALIGN_ANY, true));
    m_pFrame->SetWindowPos(nullptr, 0, 0, 720, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    struct Bars
    {
        CExtControlBar bars[5];
        CListBox lists[5];
        ~Bars()
        {
            for (CExtControlBar& bar : bars)
                if (bar.GetSafeHwnd() != nullptr)
                    bar.DestroyWindow();
        }
    } made;
    CExtControlBar(&bars)[5] = made.bars;
    CListBox(&lists)[5] = made.lists;
    for (int i = 0; i < 5; ++i)
    {
        bars[i].m_sizeDockedH = CSize(300, 150 + 20 * i);
        bars[i].m_sizeDockedV = CSize(150 + 20 * i, 300);
        char szText[32];
        std::snprintf(szText, sizeof szText, "Barra %d", i);
        ASSERT_TRUE(MakeBar(bars[i], lists[i], szText, 33100 + static_cast<UINT>(i)));
        if (i == 4)
            ASSERT_TRUE(bars[1].DockControlBarIntoTabbed(&bars[4]));
        else
            ASSERT_TRUE(bars[i].DockControlBarIntoCircle(AFX_IDW_DOCKBAR_TOP, 1, m_pFrame, true));
        Layout();
    }
    CExtDynTabControlBar* pGroup = bars[1].GetTabbedContainer();
    ASSERT_NE(nullptr, pGroup);
    ASSERT_EQ(pGroup->GetMinWidth(), ScreenRect(*pGroup).Width()) << "the group at its least length";
    CRect rcClient, rcItems;
    pGroup->GetClientRect(&rcClient);
    pGroup->GetTabWnd()->CalcLayoutInRect(rcItems, rcClient);
    ASSERT_LE(pGroup->GetTabWnd()->GetItemsArea().Width(), 0) << "no room for the tabs along the strip";
    std::vector<CRect> rcSaved;
    for (const CExtControlBar& bar : bars)
        rcSaved.push_back(ScreenRect(bar));
    const Bytes b = SaveState(m_pFrame);
    for (int nApply = 1; nApply <= 3; ++nApply)
    {
        SCOPED_TRACE(testing::Message() << "applied " << nApply << " times");
        ASSERT_TRUE(LoadState(m_pFrame, b));
        Layout();
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(Text(rcSaved[static_cast<size_t>(i)]), Text(ScreenRect(bars[i]))) << "bar " << i;
        EXPECT_EQ("", FirstDifference(b, SaveState(m_pFrame)));
    }
}

} // namespace docking_state_test
