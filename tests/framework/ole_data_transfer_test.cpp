// The data-transfer classes: a data source's blocks read back through a
// data object (as a global block and as a memory file), and the start
// rectangle of a drag (begun only when the cursor leaves it or the delay
// passes with a button held).
#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/clock.h"
#include "framework/file.h"
#include "framework/ole_drag_source.h"
#include "tests/support/real_input.h"
#include "tests/support/test_window.h"

#include <memory>
#include <string>

namespace {

CLIPFORMAT PrivateFormat()
{
    return CLIPFORMAT(::RegisterClipboardFormatA("leilao-test-ole-transfer"));
}

HGLOBAL BlockOf(const std::string& bytes)
{
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, bytes.size());
    memcpy(::GlobalLock(h), bytes.data(), bytes.size());
    ::GlobalUnlock(h);
    return h;
}

TEST(OleDataTransferTest, CachedBlocksReadBackByFormat)
{
    COleDataSource source;
    source.CacheGlobalData(PrivateFormat(), BlockOf("first"));
    // A second block under the same format replaces (and frees) the first.
    source.CacheGlobalData(PrivateFormat(), BlockOf(std::string("grid\0cells", 10)));
    COleDataObject data;
    data.Attach(source.GetDataObject(), FALSE);
    EXPECT_TRUE(data.IsDataAvailable(PrivateFormat()));
    EXPECT_FALSE(data.IsDataAvailable(CF_TEXT));
    EXPECT_EQ(nullptr, data.GetGlobalData(CF_TEXT));
    EXPECT_EQ(nullptr, data.GetFileData(CF_TEXT));

    std::unique_ptr<CFile> pFile(data.GetFileData(PrivateFormat()));
    ASSERT_NE(nullptr, pFile);
    ASSERT_EQ(10u, pFile->GetLength());
    char buf[16] = {};
    EXPECT_EQ(10u, pFile->Read(buf, sizeof buf));
    EXPECT_EQ(std::string("grid\0cells", 10), std::string(buf, 10));
    // The file reads through an archive as the grids read their blocks.
    pFile->SeekToBegin();
    CArchive ar(pFile.get(), CArchive::load, 4096);
    BYTE b0 = 0;
    ar >> b0;
    EXPECT_EQ('g', b0);
    ar.Close();
}

// A drop source that counts the platform's questions and cancels at once.
class CountingDropSource : public COleDropSource
{
public:
    SCODE QueryContinueDrag(BOOL, DWORD) override
    {
        ++m_nAsked;
        return DRAGDROP_S_CANCEL;
    }
    int m_nAsked = 0;
};

// A clock that jumps a second at every reading (the drag delay passes).
struct JumpingClock : CClock
{
    int64_t SteadyMilliseconds() override { return m_nNow += 1000; }
    int64_t m_nNow = 0;
};
// A clock that never moves (only the cursor or the buttons decide).
struct StoppedClock : CClock
{
    int64_t SteadyMilliseconds() override { return 5; }
};

class OleDragStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(AfxOleInit());
        m_window.ShowAndPaint();
        CRect rc;
        ::GetWindowRect(m_window, &rc);
        m_ptInside = rc.CenterPoint();
        test_support::MouseMoveTo(m_ptInside);
        test_support::Settle();
        m_source.CacheGlobalData(PrivateFormat(), BlockOf("x"));
    }
    void TearDown() override
    {
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
    }
    // A start rectangle around the cursor, or away from it.
    CRect StartRect(bool bAroundCursor) const
    {
        return bAroundCursor ? CRect(m_ptInside.x - 4, m_ptInside.y - 4, m_ptInside.x + 4, m_ptInside.y + 4)
                             : CRect(0, 0, 2, 2);
    }

    test_support::TestWindow m_window{200, 160};
    CPoint m_ptInside;
    COleDataSource m_source;
};

TEST_F(OleDragStartTest, DragBeginsOnlyOutsideTheRectangleOrAfterTheDelayWithAButtonHeld)
{
    struct Case
    {
        const char* name;
        bool bButtonHeld;
        bool bAroundCursor;
        bool bDelayPasses;
        bool bReleaseQueued;
        bool bDragRuns;
    };
    const Case cases[] = {
        {"no button held", false, false, false, false, false},
        {"cursor outside", true, false, false, false, true},
        {"delay passes inside", true, true, true, false, true},
        {"release queued first", true, true, false, true, false},
    };
    for (const Case& c : cases)
    {
        test_support::MouseButton(c.bButtonHeld ? MOUSEEVENTF_LEFTDOWN : MOUSEEVENTF_LEFTUP);
        test_support::Settle();
        test_support::PumpPending();
        if (c.bReleaseQueued)
            ::PostMessage(m_window, WM_LBUTTONUP, 0, 0);
        JumpingClock jumping;
        StoppedClock stopped;
        CClock::Scope useClock(c.bDelayPasses ? static_cast<CClock*>(&jumping) : &stopped);
        CountingDropSource dropSource;
        const CRect rcStart = StartRect(c.bAroundCursor);
        EXPECT_EQ(DROPEFFECT(DROPEFFECT_NONE), m_source.DoDragDrop(DROPEFFECT_COPY, &rcStart, &dropSource)) << c.name;
        EXPECT_EQ(c.bDragRuns, dropSource.m_nAsked > 0) << c.name;
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
    }
}

} // namespace
