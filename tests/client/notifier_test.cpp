// The notifier: start positions and step delays per taskbar edge (a skin of
// no size never divides by zero), the queue shown in order with exactly one
// end message per notification carrying the lot's key, and the key looked
// up again after the rooms were rebuilt.
#include "client/ctl_notifier.h"

#include "auction/lot.h"
#include "tests/auction/model_builders.h"
#include "tests/support/ampersand_names.h"
#include "tests/support/metafile_text.h"
#include "tests/support/test_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace test_support;

namespace {

struct Done
{
    int flag;
    std::unique_ptr<CNotificationLotKey> key;
};

// The notifier's owner: keeps the end messages it receives.
class OwnerWnd : public CWnd
{
public:
    std::vector<Done> done;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_NOTIFIER_DONE)
        {
            done.push_back(Done{static_cast<int>(wParam), CCtlNotifier::TakeLotKey(lParam)});
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// The end messages the owner got so far, including those still waiting in
// the queue (taken without letting any timer run).
std::vector<Done> TakeDone(OwnerWnd& owner)
{
    MSG msg;
    while (::PeekMessage(&msg, owner.GetSafeHwnd(), WM_NOTIFIER_DONE, WM_NOTIFIER_DONE, PM_REMOVE))
        ::DispatchMessage(&msg);
    std::vector<Done> out = std::move(owner.done);
    owner.done.clear();
    return out;
}

HBITMAP MakeSkin(int w, int h)
{
    HDC screen = ::GetDC(nullptr);
    HBITMAP bmp = ::CreateCompatibleBitmap(screen, w, h);
    ::ReleaseDC(nullptr, screen);
    return bmp;
}

struct NotifierFixture : ::testing::Test
{
    OwnerWnd owner;
    CCtlNotifier notifier;
    void SetUp() override
    {
        ASSERT_TRUE(
            owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
        ASSERT_TRUE(notifier.Create(&owner));
    }
    void TearDown() override
    {
        notifier.DestroyWindow();
        owner.DestroyWindow();
    }
    // Runs the current timer's steps until the state leaves `state`; the
    // number of steps.
    int StepWhile(int state, UINT_PTR timer)
    {
        int steps = 0;
        while (notifier.GetState() == state && steps < 10000)
        {
            notifier.TimerStep(timer);
            ++steps;
        }
        return steps;
    }
};

CNotificationLotKey Key(WORD lot, WORD item)
{
    CNotificationLotKey k;
    k.tender = CTenderKey(1, 150, 126, 7);
    k.lot = lot;
    k.item = item;
    return k;
}

} // namespace

TEST(NotifierGeometry, EdgeStartAndDelays)
{
    const CRect work(0, 0, 1024, 738);
    struct Case
    {
        int edge, w, h;
        CPoint start;
        UINT appear, disappear;
    } cases[] = {
        {CCtlNotifier::kEdgeBottom, 148, 120, CPoint(876, 738), 6, 4},
        {CCtlNotifier::kEdgeTop, 148, 120, CPoint(876, -120), 6, 4},
        {CCtlNotifier::kEdgeRight, 148, 120, CPoint(1024, 618), 5, 3},
        {CCtlNotifier::kEdgeLeft, 148, 120, CPoint(-148, 618), 5, 3},
        // No skin (or one pixel): no division by zero, one step's delay.
        {CCtlNotifier::kEdgeBottom, 0, 0, CPoint(1024, 738), 400, 250},
        {CCtlNotifier::kEdgeTop, 148, 1, CPoint(876, -1), 400, 250},
        {CCtlNotifier::kEdgeLeft, 0, 120, CPoint(0, 618), 400, 250},
        {CCtlNotifier::kEdgeRight, 1, 0, CPoint(1024, 738), 400, 250},
    };
    for (const Case& c : cases)
    {
        CPoint start;
        UINT appear = 0, disappear = 0;
        CCtlNotifier::ComputeStart(c.edge, work, c.w, c.h, start, appear, disappear);
        EXPECT_EQ(c.start, start) << "edge " << c.edge << " " << c.w << "x" << c.h;
        EXPECT_EQ(c.appear, appear) << "edge " << c.edge << " " << c.w << "x" << c.h;
        EXPECT_EQ(c.disappear, disappear) << "edge " << c.edge << " " << c.w << "x" << c.h;
    }

    const CSize screen(1024, 768);
    EXPECT_EQ(CCtlNotifier::kEdgeBottom, CCtlNotifier::EdgeFromWorkArea(CRect(0, 0, 1024, 738), screen));
    EXPECT_EQ(CCtlNotifier::kEdgeTop, CCtlNotifier::EdgeFromWorkArea(CRect(0, 30, 1024, 768), screen));
    EXPECT_EQ(CCtlNotifier::kEdgeRight, CCtlNotifier::EdgeFromWorkArea(CRect(0, 0, 964, 768), screen));
    EXPECT_EQ(CCtlNotifier::kEdgeLeft, CCtlNotifier::EdgeFromWorkArea(CRect(60, 0, 1024, 768), screen));
    EXPECT_EQ(CCtlNotifier::kEdgeBottom, CCtlNotifier::EdgeFromWorkArea(CRect(0, 0, 1024, 768), screen));
}

// Three notifications at once: shown one after the other, each only after
// the previous one was clicked away; one end message each, in order, with
// its flag and a copy of its lot's key (none for no lot).
TEST_F(NotifierFixture, QueueInOrderWithOneEndMessageEach)
{
    ASSERT_TRUE(notifier.SetSkin(MakeSkin(148, 120)));
    EXPECT_EQ(CSize(148, 120), notifier.GetSkinSize());
    const CNotificationLotKey k1 = Key(3, 0), k3 = Key(4, 2);
    notifier.Notify("primeira", 1, &k1);
    notifier.Notify("segunda", 0, static_cast<const CNotificationLotKey*>(nullptr));
    notifier.Notify("terceira", 1, &k3);
    EXPECT_EQ(2, notifier.GetQueueCount());

    const char* texts[] = {"primeira", "segunda", "terceira"};
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(std::string(texts[i]), std::string(notifier.GetText()));
        ASSERT_EQ(CCtlNotifier::kAppearing, notifier.GetState());
        const bool vertical =
            notifier.GetEdge() == CCtlNotifier::kEdgeBottom || notifier.GetEdge() == CCtlNotifier::kEdgeTop;
        const int travel = vertical ? 120 : 148;
        EXPECT_EQ(static_cast<UINT>(400 / (travel / 2)), notifier.GetAppearDelay());
        // travel / 2 steps of 2 pixels, then one that finds it fully in.
        EXPECT_EQ(travel / 2 + 1, StepWhile(CCtlNotifier::kAppearing, CCtlNotifier::kTimerAppear));
        ASSERT_EQ(CCtlNotifier::kShown, notifier.GetState());
        const CPoint in = notifier.GetPosition();
        EXPECT_EQ(travel, vertical ? std::abs(in.y - notifier.GetStartPosition().y)
                                   : std::abs(in.x - notifier.GetStartPosition().x));
        CRect rc;
        notifier.GetWindowRect(&rc);
        EXPECT_EQ(in, rc.TopLeft());
        EXPECT_TRUE(notifier.IsWindowVisible());

        // Stays until clicked: more appear steps change nothing.
        notifier.TimerStep(CCtlNotifier::kTimerAppear);
        EXPECT_EQ(CCtlNotifier::kShown, notifier.GetState());
        EXPECT_TRUE(TakeDone(owner).empty());

        notifier.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        EXPECT_EQ(CCtlNotifier::kDisappearing, notifier.GetState());
        std::string text(notifier.GetText());
        int steps = 0;
        while (std::string(notifier.GetText()) == text && notifier.GetState() != CCtlNotifier::kIdle && steps < 1000)
        {
            notifier.TimerStep(CCtlNotifier::kTimerDisappear);
            ++steps;
        }
        EXPECT_EQ(travel / 2 + 1, steps);
        auto done = TakeDone(owner);
        ASSERT_EQ(1u, done.size());
        EXPECT_EQ(i == 1 ? 0 : 1, done[0].flag);
        if (i == 1)
        {
            EXPECT_EQ(nullptr, done[0].key);
        }
        else
        {
            ASSERT_NE(nullptr, done[0].key);
            const CNotificationLotKey& want = i == 0 ? k1 : k3;
            EXPECT_TRUE(done[0].key->tender == want.tender);
            EXPECT_EQ(want.lot, done[0].key->lot);
            EXPECT_EQ(want.item, done[0].key->item);
        }
    }
    EXPECT_EQ(CCtlNotifier::kIdle, notifier.GetState());
    EXPECT_EQ(0, notifier.GetQueueCount());
    EXPECT_FALSE(notifier.IsWindowVisible());
    notifier.TimerStep(CCtlNotifier::kTimerDisappear); // stray tick: nothing more
    EXPECT_TRUE(TakeDone(owner).empty());
}

// A click while appearing slides it back at once; with no skin (size 0) the
// cycle still completes without a division by zero; real timers end it too.
TEST_F(NotifierFixture, ClickWhileAppearingAndZeroSizeWithRealTimers)
{
    notifier.Notify("sem imagem", 1, static_cast<const CNotificationLotKey*>(nullptr));
    EXPECT_EQ(CSize(0, 0), notifier.GetSkinSize());
    EXPECT_EQ(400u, notifier.GetAppearDelay());
    ASSERT_EQ(CCtlNotifier::kAppearing, notifier.GetState());
    notifier.Dismiss();
    EXPECT_EQ(1, StepWhile(CCtlNotifier::kDisappearing, CCtlNotifier::kTimerDisappear));
    EXPECT_EQ(CCtlNotifier::kIdle, notifier.GetState());
    EXPECT_EQ(1u, TakeDone(owner).size());

    ASSERT_TRUE(notifier.SetSkin(MakeSkin(40, 20)));
    notifier.Notify("com imagem", 1, static_cast<const CNotificationLotKey*>(nullptr));
    notifier.TimerStep(CCtlNotifier::kTimerAppear);
    notifier.TimerStep(CCtlNotifier::kTimerAppear);
    notifier.Dismiss();
    // Two steps in, two back, one to find the start.
    EXPECT_EQ(3, StepWhile(CCtlNotifier::kDisappearing, CCtlNotifier::kTimerDisappear));
    EXPECT_EQ(notifier.GetStartPosition(), notifier.GetPosition());
    EXPECT_EQ(1u, TakeDone(owner).size());

    // Real timers: in, click, out, one end message (20-pixel skin: 10 steps).
    notifier.Notify("temporizada", 0, static_cast<const CNotificationLotKey*>(nullptr));
    ASSERT_TRUE(PumpUntil([&] { return notifier.GetState() == CCtlNotifier::kShown; }, 10000));
    notifier.SendMessage(WM_LBUTTONUP, 0, 0);
    ASSERT_TRUE(PumpUntil([&] { return notifier.GetState() == CCtlNotifier::kIdle; }, 10000));
    auto done = TakeDone(owner);
    ASSERT_EQ(1u, done.size());
    EXPECT_EQ(0, done[0].flag);
}

// The key outlives the rooms: looked up again it finds the lot while the
// tender exists and nothing once the rooms were destroyed by a new login.
TEST(NotifierLotKey, LookedUpAgainAfterRoomsAreRebuilt)
{
    model_test::OneTender model;
    model_test::LotSpec spec;
    spec.lot = 5;
    spec.item = 0;
    CLot* lot = model.AddLot(spec);
    ASSERT_NE(nullptr, lot);
    const CNotificationLotKey key = CNotificationLotKey::FromLot(*lot);
    EXPECT_EQ(5, key.lot);
    EXPECT_EQ(lot, FindNotificationLot(model.rooms, key));
    CNotificationLotKey other = key;
    other.lot = 6;
    EXPECT_EQ(nullptr, FindNotificationLot(model.rooms, other));
    model.rooms.DestroyAll();
    EXPECT_EQ(nullptr, FindNotificationLot(model.rooms, key));
}

// The region cut out of the skin: pixels of exactly the transparent colour
// are outside the window.
TEST_F(NotifierFixture, TransparentColourCutsTheWindowRegion)
{
    HBITMAP bmp = MakeSkin(16, 8);
    HDC screen = ::GetDC(nullptr);
    HDC mem = ::CreateCompatibleDC(screen);
    HGDIOBJ old = ::SelectObject(mem, bmp);
    RECT all = {0, 0, 16, 8};
    HBRUSH white = ::CreateSolidBrush(RGB(255, 255, 255));
    ::FillRect(mem, &all, white);
    ::DeleteObject(white);
    ::SetPixel(mem, 3, 2, RGB(255, 0, 255));
    ::SetPixel(mem, 0, 0, RGB(255, 0, 255));
    ::SelectObject(mem, old);
    ::DeleteDC(mem);
    ::ReleaseDC(nullptr, screen);
    ASSERT_TRUE(notifier.SetSkin(bmp, 255, 0, 255));
    HRGN rgn = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(ERROR, ::GetWindowRgn(notifier.GetSafeHwnd(), rgn));
    EXPECT_FALSE(::PtInRegion(rgn, 3, 2));
    EXPECT_FALSE(::PtInRegion(rgn, 0, 0));
    EXPECT_TRUE(::PtInRegion(rgn, 4, 2));
    EXPECT_TRUE(::PtInRegion(rgn, 15, 7));
    ::DeleteObject(rgn);
}

// The text holds the server's names: each is drawn as it came, an "&" in it
// shown and no character underlined in its place.
TEST(NotifierText, NamesFromTheServerAreShownWithTheirAmpersands)
{
    for (const char* name : test_support::kAmpersandNames)
    {
        SCOPED_TRACE(name);
        OwnerWnd owner;
        ASSERT_TRUE(
            owner.CreateEx(0, AfxRegisterWndClass(0), "owner", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr));
        CCtlNotifier notifier;
        ASSERT_TRUE(notifier.Create(&owner));
        ASSERT_TRUE(notifier.SetSkin(MakeSkin(148, 120)));
        notifier.SetFonts("Tahoma", 80, 0, 0);
        notifier.SetTextRect(0, 0, 148, 120);
        const std::string text = std::string("Lote 1 - ") + name;
        notifier.Notify(text.c_str(), 0, static_cast<const CNotificationLotKey*>(nullptr));
        ASSERT_EQ(text, std::string(notifier.GetText()));
        HDC meta = ::CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(nullptr, meta);
        notifier.SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(meta), PRF_CLIENT);
        EXPECT_EQ(text, test_support::Joined(test_support::CloseAndReadTexts(meta)));
        notifier.DestroyWindow();
        owner.DestroyWindow();
    }
}
