// CExtStatusControlBar in a real frame: the pane width rules, pane controls
// kept inside their panes in both border modes, the pane records (text
// format, colours, tips) as painted, pane outlines drawn by the theme, pane
// hit tests, draw kinds and the gripper's hit test; the bar in the skinned
// Office 2007 theme (base image by the last pane's group, pane texts and
// icons, separators, high contrast, nothing drawn outside).
#include <gtest/gtest.h>

#include "toolkit/frame/status_control_bar.h"
#include "toolkit/theme/core/paint_bar_data.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_xp.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/test_window.h"

#include <cstdlib>
#include <memory>

namespace {

// Loading a string for this id fails, and SetIndicators must still make a pane for it, with width
// 0 and empty text.
const UINT kNoString = 0xE7F0; // an indicator without a string

// A frame with one status bar, laid out and painted before the test body starts. The frame is a
// plain pointer because a CFrameWnd deletes itself when its window is destroyed; the bar object
// belongs to the fixture and outlives its own window, which goes with the frame.
class StatusBarTest : public ::testing::Test
{
protected:
    void SetUp() override { Open(WS_OVERLAPPEDWINDOW); }
    void TearDown() override
    {
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow(); // deletes the frame
        // The frame object is gone after DestroyWindow, so the pointer must not be used again.
        m_pFrame = nullptr;
        test_support::PumpPending();
    }
    // Can be called again inside a test to get a frame of another style. The new bar has no panes,
    // so SetPanes has to follow.
    void Open(DWORD dwStyle)
    {
        // The old frame goes first and takes the old bar's window with it, so replacing m_pBar
        // below deletes a bar object that no longer has a window.
        if (m_pFrame != nullptr && ::IsWindow(m_pFrame->m_hWnd))
            m_pFrame->DestroyWindow();
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "Barra de status", dwStyle, CRect(30, 30, 630, 330)));
        m_pBar = std::make_unique<CExtStatusControlBar>();
        ASSERT_TRUE(m_pBar->Create(m_pFrame));
        m_pFrame->ShowWindow(SW_SHOWNORMAL);
        // The layout gives the bar its place and size in the frame; UpdateWindow then paints what
        // is pending, so later checks do not start with an old update region.
        m_pFrame->RecalcLayout();
        m_pFrame->UpdateWindow();
    }
    void SetPanes(std::initializer_list<UINT> ids)
    {
        const std::vector<UINT> v(ids);
        ASSERT_TRUE(m_pBar->SetIndicators(v.data(), static_cast<int>(v.size())));
        // SetIndicators changes the panes, and the layout is run again so that Pane() returns
        // rectangles for the frame's current width.
        m_pFrame->RecalcLayout();
    }
    CRect Pane(int i) const
    {
        CRect rc;
        m_pBar->GetItemRect(i, &rc);
        return rc;
    }
    // The bar painted into a bitmap of its client size.
    test_support::PixelCapture Print()
    {
        CRect rcClient;
        m_pBar->GetClientRect(&rcClient);
        CDC dc;
        // No window DC is involved, so the picture does not depend on what covers the bar on the
        // screen. The bitmap is made with 32 bits explicitly, since a fresh memory DC would lead
        // to a monochrome one.
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(rcClient.Width(), rcClient.Height(), 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        // The message is sent, not posted: when it returns, the bar has painted into the bitmap,
        // whose origin matches the client origin. Pane rectangles can therefore be used on the
        // capture unchanged.
        m_pBar->SendMessage(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
        test_support::PixelCapture cap;
        cap.CaptureDC(dc.GetSafeHdc(), rcClient);
        // Take the bitmap out before the locals are destroyed; bmp goes before dc, and a selected
        // bitmap cannot be deleted.
        dc.SelectObject(pOld);
        return cap;
    }
    CFrameWnd* m_pFrame = nullptr;
    std::unique_ptr<CExtStatusControlBar> m_pBar;
};

TEST_F(StatusBarTest, PaneWidthRules)
{
    // Id 0 appears twice on purpose: the first such pane stretches, the later one gets a fixed
    // width, so position and not the id alone decides.
    SetPanes({0, ID_INDICATOR_CAPS, 0, kNoString});
    // The string's width in the bar's font, as the platform measures it.
    CClientDC dc(m_pBar.get());
    // A new DC has the system font, so without this the measured width would not be comparable
    // with the pane's.
    CFont* pOld = dc.SelectObject(m_pBar->GetFont());
    CRect rcText(0, 0, 0, 0);
    ::DrawTextA(dc.GetSafeHdc(), "CAP", -1, &rcText, DT_CALCRECT | DT_SINGLELINE);
    dc.SelectObject(pOld);

    // A cx of -1 means that the width is not compared; the stretching pane's width is left open. A
    // quarter of a screen 1920 wide is 480.
    struct
    {
        const char* rule;
        UINT nID;
        int cx;
        UINT nStyle;
    } expected[] = {
        {"first id-0 pane stretches without borders", 0, -1, SBPS_STRETCH | SBPS_NOBORDERS},
        {"a string's width", ID_INDICATOR_CAPS, rcText.Width(), SBPS_NORMAL},
        {"a later id-0 pane: a quarter of the screen", 0, ::GetSystemMetrics(SM_CXSCREEN) / 4, SBPS_NORMAL},
        {"no string: an empty pane of no width", kNoString, 0, SBPS_NORMAL},
    };
    ASSERT_EQ(4, m_pBar->GetCount());
    for (int i = 0; i < 4; ++i)
    {
        UINT nID = 0, nStyle = 0;
        int cx = 0;
        m_pBar->GetPaneInfo(i, nID, nStyle, cx);
        EXPECT_EQ(expected[i].nID, nID) << expected[i].rule;
        // Just the two bits that the rules set are compared. SBPS_NORMAL is 0, so for the other
        // panes this demands that neither is present.
        EXPECT_EQ(expected[i].nStyle, nStyle & (SBPS_STRETCH | SBPS_NOBORDERS)) << expected[i].rule;
        if (expected[i].cx >= 0)
        {
            EXPECT_EQ(expected[i].cx, cx) << expected[i].rule;
        }
    }
    EXPECT_STREQ("CAP", m_pBar->GetPaneText(1));
    EXPECT_STREQ("", m_pBar->GetPaneText(3));
}

TEST_F(StatusBarTest, PaneControlsStayInsideTheirPanes)
{
    SetPanes({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    // A fixed width, so that the control's expected place does not depend on the text of the
    // indicator.
    m_pBar->SetPaneInfo(2, ID_INDICATOR_NUM, SBPS_NORMAL, 70);
    CStatic first, second;
    first.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_pBar.get(), 5001);
    second.Create("", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), m_pBar.get(), 5002);
    // Refused, and the same control can still be given to a real pane afterwards.
    EXPECT_FALSE(m_pBar->AddPaneControl(&first, 0x1234, false)) << "no pane has that id";
    ASSERT_TRUE(m_pBar->AddPaneControl(&first, 0, false));
    ASSERT_TRUE(m_pBar->AddPaneControl(&second, ID_INDICATOR_NUM, false));
    // Panes with borders: a theme that draws pane outlines.
    CRuntimeClass* pTheme = g_PaintManager.GetPM()->GetRuntimeClass();
    // The theme decides between pane borders and separators, and the first half of this test needs
    // borders. The earlier theme is kept in pTheme and put back at the end, because the installed
    // theme outlives the test.
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
    ASSERT_FALSE(m_pBar->IsSeparatorMode());
    const int cxEdge = ::GetSystemMetrics(SM_CXEDGE);
    // The control's window rectangle in its parent's coordinates, the same system as GetItemRect
    // uses. The two corners are mapped as two points.
    auto inside = [](HWND hWnd) {
        CRect r;
        ::GetWindowRect(hWnd, &r);
        ::MapWindowPoints(nullptr, ::GetParent(hWnd), reinterpret_cast<LPPOINT>(&r), 2);
        return r;
    };
    // The first pane takes up the width that is left, so narrowing the frame resizes the first
    // control and moves the second.
    for (int nWidth : {600, 450})
    {
        m_pFrame->SetWindowPos(nullptr, 0, 0, nWidth, 300, SWP_NOMOVE | SWP_NOZORDER);
        m_pFrame->RecalcLayout();
        m_pBar->RepositionPaneControls();
        CRect rcNoBorders = Pane(0), rcNormal = Pane(2);
        // With an edge width of 2, a borderless pane loses 2 pixels at left and right but 1 at top
        // and bottom, while a bordered pane loses 2 on all four sides.
        rcNoBorders.DeflateRect(cxEdge, 1);
        rcNormal.DeflateRect(cxEdge, cxEdge);
        EXPECT_EQ(rcNoBorders, inside(first.m_hWnd)) << "a pane without borders, frame width " << nWidth;
        EXPECT_EQ(rcNormal, inside(second.m_hWnd)) << "a pane with borders, frame width " << nWidth;
    }
    // In separator mode every pane is narrowed as a pane without borders.
    m_pBar->ModifyOptions(0, CExtStatusControlBar::OPT_SEPARATORS);
    ASSERT_TRUE(m_pBar->IsSeparatorMode());
    m_pBar->RepositionPaneControls();
    // Pane 2 still has its normal style, yet now follows the borderless rule: 1 pixel at top and
    // bottom instead of the edge width.
    CRect rcSep = Pane(2);
    rcSep.DeflateRect(cxEdge, 1);
    EXPECT_EQ(rcSep, inside(second.m_hWnd));

    // Disabling the pane disables its control.
    m_pBar->SetPaneInfo(2, ID_INDICATOR_NUM, SBPS_DISABLED, 70);
    EXPECT_FALSE(second.IsWindowEnabled());
    m_pBar->SetPaneInfo(2, ID_INDICATOR_NUM, SBPS_NORMAL, 70);
    EXPECT_TRUE(second.IsWindowEnabled());
    EXPECT_TRUE(m_pBar->RemovePaneControl(ID_INDICATOR_NUM));
    // Taking the control from the pane hides it. Since it was added without auto-destroy, the
    // window lives on and its CStatic still owns it.
    EXPECT_FALSE(second.IsWindowVisible());
    EXPECT_TRUE(::IsWindow(second.m_hWnd)) << "not auto-destroyed";
    // Not reached if an ASSERT above fails; the tests that depend on a theme therefore install
    // theirs themselves.
    ASSERT_TRUE(g_PaintManager.InstallTheme(pTheme));
}

TEST_F(StatusBarTest, PaneRecordsAsPainted)
{
    SetPanes({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    m_pBar->SetPaneInfo(1, ID_INDICATOR_CAPS, SBPS_NORMAL, 60);
    m_pBar->SetPaneInfo(2, ID_INDICATOR_NUM, SBPS_NORMAL, 60);
    const COLORREF red = RGB(220, 0, 0), green = RGB(0, 200, 0), blue = RGB(0, 0, 230);
    // -1 stands for no colour of its own, and the last argument chooses the enabled (true) or the
    // disabled (false) text colour.
    EXPECT_EQ(static_cast<COLORREF>(-1), m_pBar->GetPaneTextColor(1, true)) << "no record yet";
    EXPECT_EQ(DT_SINGLELINE | DT_VCENTER, m_pBar->GetPaneTextFormat(1));
    // The colour for the enabled text comes first, the one for the disabled text second. Red, blue
    // and green are told apart below by counting exact pixel values.
    m_pBar->SetPaneTextColor(1, red, blue);
    m_pBar->SetPaneBkColor(2, green);
    m_pBar->SetPaneTextFormat(1, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    EXPECT_EQ(red, m_pBar->GetPaneTextColor(1, true));
    EXPECT_EQ(blue, m_pBar->GetPaneTextColor(1, false));
    EXPECT_EQ(green, m_pBar->GetPaneBkColor(2));
    EXPECT_EQ(DT_SINGLELINE | DT_VCENTER | DT_RIGHT, m_pBar->GetPaneTextFormat(1));

    test_support::PixelCapture cap = Print();
    const CRect rcCaps = m_pBar->GetPanePaintRect(1), rcNum = m_pBar->GetPanePaintRect(2);
    CRect rcNumInside(rcNum);
    // Leaves out the pane's outline, which is not drawn in the background colour.
    rcNumInside.DeflateRect(1, 1);
    // More than half and not all of the pixels, because the pane's own text covers some of the
    // green.
    EXPECT_GT(cap.CountColor(green, rcNumInside), rcNumInside.Width() * rcNumInside.Height() / 2)
        << "the pane's own background";
    EXPECT_EQ(0, cap.CountColor(green, rcCaps));
    EXPECT_GT(cap.CountColor(red, rcCaps), 0) << "the pane's text colour";
    EXPECT_EQ(0, cap.CountColor(red, rcNum));
    // Right-aligned: the text sits in the right half of the pane.
    CRect rcLeftHalf(rcCaps.left, rcCaps.top, rcCaps.CenterPoint().x - 6, rcCaps.bottom);
    // In a rectangle 60 wide the searched part is the first 24 pixels, 30 less 6 of slack.
    // Left-aligned text would start in it, right-aligned text stays clear of it.
    EXPECT_EQ(0, cap.CountColor(red, rcLeftHalf));

    // A disabled pane: its text is hidden by default, else drawn in the
    // disabled colour.
    m_pBar->SetPaneInfo(1, ID_INDICATOR_CAPS, SBPS_DISABLED, 60);
    cap = Print();
    // Neither colour may appear: red would mean the pane was drawn as enabled, blue that the
    // disabled text was drawn although it should be hidden.
    EXPECT_EQ(0, cap.CountColor(red, rcCaps));
    EXPECT_EQ(0, cap.CountColor(blue, rcCaps));
    // Takes the hiding option away and adds nothing.
    m_pBar->ModifyOptions(CExtStatusControlBar::OPT_HIDE_DISABLED_TEXT, 0);
    cap = Print();
    EXPECT_GT(cap.CountColor(blue, rcCaps), 0);
    EXPECT_EQ(0, cap.CountColor(red, rcCaps));
}

// Every pane after the first is outlined by the theme (the base theme an
// etched frame, XP one shadow line all round); the first pane only when the
// bar is told so.
TEST_F(StatusBarTest, PaneOutlinesAreTheThemes)
{
    struct Case
    {
        // The left edge is checked against nTopLeft and the right edge against nBottomRight. For
        // the base theme they differ, which shows the etched look; for XP both are the same shadow
        // colour.
        CRuntimeClass* pTheme;
        int nTopLeft, nBottomRight;
    };
    const Case cases[] = {
        {RUNTIME_CLASS(CExtPaintManager), 1009, 1006},
        {RUNTIME_CLASS(CExtPaintManagerXP), COLOR_BTNSHADOW, COLOR_BTNSHADOW},
    };
    SetPanes({0, ID_INDICATOR_CAPS});
    m_pBar->SetPaneInfo(1, ID_INDICATOR_CAPS, SBPS_NORMAL, 60);
    for (const Case& c : cases)
    {
        ASSERT_TRUE(g_PaintManager.InstallTheme(c.pTheme));
        // Fetched after each install, because the holder then has another paint manager and an
        // older pointer would be of no use.
        CExtPaintManager* pPM = g_PaintManager.GetPM();
        const COLORREF clrTopLeft = pPM->GetColor(c.nTopLeft, m_pBar.get());
        const COLORREF clrBottomRight = pPM->GetColor(c.nBottomRight, m_pBar.get());
        // The option is first cleared and then set, so each theme is checked both ways and the
        // next theme does not depend on what was left behind.
        for (bool bFirstOutlined : {false, true})
        {
            m_pBar->ModifyOptions(bFirstOutlined ? 0 : CExtStatusControlBar::OPT_FIRST_PANE_BORDERS,
                                  bFirstOutlined ? CExtStatusControlBar::OPT_FIRST_PANE_BORDERS : 0);
            const test_support::PixelCapture cap = Print();
            const CRect rcCaps = m_pBar->GetPanePaintRect(1), rcFirst = m_pBar->GetPanePaintRect(0);
            // Sampled 2 pixels away from the corners, where two edges of different colours could
            // meet. The right edge is at right - 1, since a rectangle's right side lies outside
            // it.
            EXPECT_EQ(clrTopLeft, cap.GetPixel(rcCaps.left, rcCaps.top + 2)) << c.pTheme->m_lpszClassName;
            EXPECT_EQ(clrBottomRight, cap.GetPixel(rcCaps.right - 1, rcCaps.bottom - 2)) << c.pTheme->m_lpszClassName;
            // Comparing the two truth values checks both directions: the outline is there when
            // asked for and missing when not.
            EXPECT_EQ(bFirstOutlined, cap.GetPixel(rcFirst.left, rcFirst.top + 2) == clrTopLeft)
                << c.pTheme->m_lpszClassName << " first pane outlined " << bFirstOutlined;
        }
    }
    ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP)));
}

TEST_F(StatusBarTest, TipsHitTestsAndDrawKinds)
{
    SetPanes({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    // Paints what is pending, so that the update region found after SetTipText can be put down to
    // that call.
    m_pBar->UpdateWindow();
    // Setting the same tip twice repaints once.
    m_pBar->SetTipText(2, "Status da Conexão");
    EXPECT_TRUE(m_pBar->GetUpdateRect(nullptr));
    // Empties the update region without painting; the second, equal SetTipText must leave it
    // empty.
    m_pBar->ValidateRect(nullptr);
    m_pBar->SetTipText(2, "Status da Conexão");
    EXPECT_FALSE(m_pBar->GetUpdateRect(nullptr));
    EXPECT_STREQ("Status da Conexão", m_pBar->GetTipText(2));

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(i, m_pBar->HitTestPane(Pane(i).CenterPoint())) << i;
    // A point left of the bar belongs to no pane, which is -1 and not the index of the nearest
    // pane.
    EXPECT_EQ(-1, m_pBar->HitTestPane(CPoint(-5, 2)));

    // The framework's tool tips read the pane tips (no tip window here).
    m_pBar->SetTipStyle(0);
    TOOLINFO ti = {};
    ti.cbSize = sizeof ti;
    // The answer is the pane's command id, not its index, and the TOOLINFO is filled with the tip
    // text and the pane's rectangle.
    EXPECT_EQ(static_cast<INT_PTR>(ID_INDICATOR_NUM), m_pBar->OnToolHitTest(Pane(2).CenterPoint(), &ti));
    ASSERT_NE(LPSTR_TEXTCALLBACK, ti.lpszText);
    EXPECT_STREQ("Status da Conexão", ti.lpszText);
    EXPECT_EQ(Pane(2), CRect(ti.rect));
    // By MFC's rule the text of a tool hit is a malloc copy that the caller frees. The
    // LPSTR_TEXTCALLBACK value below is a marker and must not be freed.
    std::free(ti.lpszText);
    EXPECT_EQ(static_cast<INT_PTR>(ID_INDICATOR_CAPS), m_pBar->OnToolHitTest(Pane(1).CenterPoint(), &ti));
    EXPECT_EQ(LPSTR_TEXTCALLBACK, ti.lpszText) << "a pane without a tip";

    // The kind follows from the id when the record gives none: id 0 is kind 1, other ids are kind
    // 2, and an index that does not exist is treated like the latter.
    EXPECT_EQ(1, m_pBar->GetPaneDrawKind(0)) << "id 0";
    EXPECT_EQ(2, m_pBar->GetPaneDrawKind(1));
    EXPECT_EQ(2, m_pBar->GetPaneDrawKind(7)) << "out of range";
    // A kind stored in the pane's record wins over the one derived from its id.
    m_pBar->GetPaneExtendedData(1, true)->m_nDrawKind = 5;
    EXPECT_EQ(5, m_pBar->GetPaneDrawKind(1));
}

TEST_F(StatusBarTest, GripperCornerSizesOnlyASizableRestoredFrame)
{
    SetPanes({0, ID_INDICATOR_CAPS});
    CRect rcClient;
    m_pBar->GetClientRect(&rcClient);
    // Three pixels in from the bottom right corner, inside the gripper. WM_NCHITTEST carries
    // screen coordinates, hence the conversion below.
    CPoint pt(rcClient.right - 3, rcClient.bottom - 3);
    m_pBar->ClientToScreen(&pt);
    const LPARAM lp = MAKELPARAM(pt.x, pt.y);
    EXPECT_EQ(HTBOTTOMRIGHT, m_pBar->SendMessage(WM_NCHITTEST, 0, lp));
    m_pFrame->ShowWindow(SW_MAXIMIZE);
    EXPECT_NE(HTBOTTOMRIGHT, m_pBar->SendMessage(WM_NCHITTEST, 0, lp));
    m_pFrame->ShowWindow(SW_RESTORE);

    // No WS_THICKFRAME, so the frame cannot be sized by dragging. Open has built a new bar, so the
    // panes and the test point must be made again.
    Open(WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU);
    SetPanes({0, ID_INDICATOR_CAPS});
    EXPECT_FALSE(m_pBar->IsGripperVisible());
    m_pBar->GetClientRect(&rcClient);
    pt = CPoint(rcClient.right - 3, rcClient.bottom - 3);
    m_pBar->ClientToScreen(&pt);
    // With no gripper, the corner counts as ordinary client area and a drag there does not start
    // sizing the frame.
    EXPECT_EQ(HTCLIENT, m_pBar->SendMessage(WM_NCHITTEST, 0, MAKELPARAM(pt.x, pt.y)));
}

} // namespace

namespace {

// Counts what the installed theme tells its bridges.
class CCountingBridge : public CExtPmBridge
{
public:
    // Joins the paint manager's list for as long as the object lives. The destructor has to leave
    // it again, or the list would keep a pointer to a destroyed bridge.
    CCountingBridge() { JoinPaintManagerList(true); }
    ~CCountingBridge() override { LeavePaintManagerList(); }
    // This bridge stands for no window, so there is no handle to give.
    HWND GetBridgedHwnd() override { return nullptr; }
    void OnThemeChanged(CExtPaintManager*, CWnd*, WPARAM, LPARAM) override { ++m_nThemeChanges; }
    // Keeps the values of the last call, so that the test can see the message's parameters arrive
    // in the right places.
    void OnDisplayChange(CExtPaintManager*, CWnd*, INT nDepth, int cx, int cy) override
    {
        ++m_nDisplayChanges;
        m_nLastWidth = cx;
        m_nLastDepth = nDepth;
        (void)cy;
    }
    int m_nThemeChanges = 0;
    int m_nDisplayChanges = 0;
    int m_nLastWidth = 0;
    int m_nLastDepth = 0;
};

// Exposes the bar's border painting.
class CBorderedStatusBar : public CExtStatusControlBar
{
public:
    using CExtStatusControlBar::DrawBorders;
};

// ---- the bar in the skinned Office 2007 theme ------------------------------

constexpr COLORREF kMainSkin = RGB(10, 120, 30);
constexpr COLORREF kRightSkin = RGB(150, 20, 140);
constexpr COLORREF kSeparatorSkin = RGB(240, 200, 0);
// Fills the surface before painting. It differs from the three skin colours, so a pixel that still
// has it was not touched.
constexpr COLORREF kSentinel = RGB(1, 2, 3);

// Answers yes to high contrast whatever the system setting is, so the test need not change the
// user's desktop.
class CHighContrastLunaBlue : public CExtPaintManagerOffice2007_R2_LunaBlue
{
public:
    bool IsHighContrast() override { return true; }
};

// Luna-Blue installed, its three status-bar skins replaced by flat colours.
class SkinnedStatusBarTest : public StatusBarTest
{
protected:
    // The window is built first and the theme installed over it; the skins are then replaced in
    // the very paint manager that the bar asks.
    void SetUp() override
    {
        StatusBarTest::SetUp();
        ASSERT_TRUE(g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)));
        // The bitmaps are members of the Office 2007 implementation class, so the pointer to the
        // base class has to be cast. The holder owns the object.
        m_pPM = dynamic_cast<CExtPaintManagerOffice2007_Impl*>(g_PaintManager.GetPM());
        ASSERT_NE(nullptr, m_pPM);
        // The flat images are opaque (alpha 255), so a painted pixel has exactly the fill colour
        // and shows which of the images it came from, even when stretched.
        ASSERT_TRUE(m_pPM->m_bmpStatusBar.CreateFilled(kMainSkin, CSize(27, 22), 255));
        ASSERT_TRUE(m_pPM->m_bmpStatusBarRight.CreateFilled(kRightSkin, CSize(27, 22), 255));
        ASSERT_TRUE(m_pPM->m_bmpStatusBarSeparator.CreateFilled(kSeparatorSkin, CSize(3, 22), 255));
    }
    void TearDown() override
    {
        // The windows go first, while the skinned theme is still installed; then XP comes back,
        // because the theme would otherwise stay for the tests that follow.
        StatusBarTest::TearDown();
        g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerXP));
    }
    // A 32-bit memory surface of the bar's client size plus a margin of 10
    // all round, filled with the sentinel; the bar's client rectangle sits
    // at (10, 10).
    struct Surface
    {
        CDC dc;
        CBitmap bmp;
        CBitmap* pOld = nullptr;
        CRect rcBar;
        // Runs before the members are destroyed, when both dc and bmp are still alive. Without it
        // bmp would be deleted while selected, since it is destroyed before dc.
        ~Surface()
        {
            if (pOld != nullptr)
                dc.SelectObject(pOld);
        }
    };
    // Fills the caller's structure in place, as CDC and CBitmap cannot be copied. The 20 extra
    // pixels are the margin of 10 on either side.
    void MakeSurface(Surface& s)
    {
        CRect rcClient;
        m_pBar->GetClientRect(&rcClient);
        s.dc.CreateCompatibleDC(nullptr);
        s.bmp.CreateBitmap(rcClient.Width() + 20, rcClient.Height() + 20, 1, 32, nullptr);
        s.pOld = s.dc.SelectObject(&s.bmp);
        s.dc.FillSolidRect(0, 0, rcClient.Width() + 20, rcClient.Height() + 20, kSentinel);
        // Set after the fill, which has to start at the bitmap's corner. From here on the bar's
        // (0, 0) falls on bitmap pixel (10, 10), so callers paint in client coordinates but read
        // the capture with 10 added.
        s.dc.SetViewportOrg(10, 10);
        s.rcBar = rcClient;
    }
    test_support::PixelCapture Capture(Surface& s)
    {
        // Back to the bitmap's corner for the capture, so the margin is included; the shift is
        // restored afterwards and the surface can be painted on again.
        s.dc.SetViewportOrg(0, 0);
        test_support::PixelCapture cap;
        cap.CaptureDC(s.dc.GetSafeHdc(), CRect(0, 0, s.rcBar.Width() + 20, s.rcBar.Height() + 20));
        s.dc.SetViewportOrg(10, 10);
        return cap;
    }
    // Pixels outside the bar (the margin) that are not the sentinel.
    static int TouchedOutside(const test_support::PixelCapture& cap, const CRect& rcBar)
    {
        // Changed pixels of the whole surface less those inside the bar. For a bar of 100 x 20
        // that is fully painted, the surface of 120 x 40 has 4800 pixels, 2800 of them untouched:
        // 2000 - 2000 = 0.
        const CRect rcAll(0, 0, rcBar.Width() + 20, rcBar.Height() + 20);
        CRect rcInside(rcBar);
        rcInside.OffsetRect(10, 10);
        return (rcAll.Width() * rcAll.Height() - cap.CountColor(kSentinel, rcAll)) -
               (rcInside.Width() * rcInside.Height() - cap.CountColor(kSentinel, rcInside));
    }
    CExtPaintManagerOffice2007_Impl* m_pPM = nullptr;
};

// The base image is the image of the last pane's group; the panes of the
// other group get theirs over it; the pane outlines are hidden; nothing is
// drawn outside the bar and the DC's clip region comes back as it was.
TEST_F(SkinnedStatusBarTest, BackgroundByTheLastPanesGroup)
{
    SetPanes({0, ID_INDICATOR_CAPS, ID_INDICATOR_NUM});
    m_pBar->SetPaneInfo(1, ID_INDICATOR_CAPS, SBPS_NORMAL, 60);
    m_pBar->SetPaneInfo(2, ID_INDICATOR_NUM, SBPS_NORMAL, 60);
    EXPECT_TRUE(m_pPM->IsStatusPaneOutlineHidden(m_pBar.get()));
    // Hidden outlines put the bar into separator mode without OPT_SEPARATORS being set.
    EXPECT_TRUE(m_pBar->IsSeparatorMode());
    struct Case
    {
        int nLastKind;
        COLORREF clrPane0, clrPane1, clrPane2;
    };
    const Case cases[] = {
        {0, kMainSkin, kRightSkin, kRightSkin}, // derived kinds 1, 2, 2: the right-hand image is the base
        {1, kMainSkin, kRightSkin, kMainSkin},  // the last pane in the main group: the main image is the base
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.nLastKind);
        // Kind 0 means that nothing is chosen, so pane 2 falls back to kind 2 by its id; kind 1
        // puts it into the main group with pane 0.
        m_pBar->GetPaneExtendedData(2, true)->m_nDrawKind = c.nLastKind;
        Surface s;
        MakeSurface(s);
        // A clip region of the caller's, larger than the bar.
        CRgn rgnCaller;
        // Clip regions are in device coordinates, so this one reaches 5 pixels past the bar at the
        // right and bottom and covers the margin at the left and top. Painting that strays there
        // is not cut off and is caught by TouchedOutside.
        rgnCaller.CreateRectRgn(0, 0, s.rcBar.Width() + 15, s.rcBar.Height() + 15);
        s.dc.SelectClipRgn(&rgnCaller);
        ASSERT_TRUE(m_pPM->PaintStatusBarBackground(&s.dc, s.rcBar, m_pBar.get()));
        CRgn rgnAfter;
        rgnAfter.CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn answers 1 when the DC has a clip region and 0 when it has none; a region
        // merely set to the full surface would count as 1.
        ASSERT_EQ(1, ::GetClipRgn(s.dc.GetSafeHdc(), rgnAfter));
        EXPECT_TRUE(rgnAfter.EqualRgn(&rgnCaller)) << "the caller's clip region is given back";
        s.dc.SelectClipRgn(nullptr);
        const test_support::PixelCapture cap = Capture(s);
        EXPECT_EQ(0, TouchedOutside(cap, s.rcBar));
        const COLORREF arrExpected[3] = {c.clrPane0, c.clrPane1, c.clrPane2};
        for (int i = 0; i < 3; ++i)
        {
            const CPoint pt = Pane(i).CenterPoint();
            // Pane rectangles are in client coordinates, so the margin of 10 is added to find the
            // pixel in the capture.
            EXPECT_EQ(arrExpected[i], cap.GetPixel(pt.x + 10, pt.y + 10)) << "pane " << i;
        }
    }
    // Without a clip region before, none after.
    Surface s;
    MakeSurface(s);
    ASSERT_TRUE(m_pPM->PaintStatusBarBackground(&s.dc, s.rcBar, m_pBar.get()));
    CRgn rgnAfter;
    rgnAfter.CreateRectRgn(0, 0, 0, 0);
    // 0 is demanded here: the painter must take its own clipping away entirely, not leave a region
    // the size of the bar.
    EXPECT_EQ(0, ::GetClipRgn(s.dc.GetSafeHdc(), rgnAfter));
}

// Separators: an image-wide strip centred in a wider gap, over the bar's
// whole client height; pane texts after their icon, in the skin's colours;
// a disabled pane's text only when the bar shows such texts.
TEST_F(SkinnedStatusBarTest, SeparatorsIconsAndTexts)
{
    SetPanes({0, ID_INDICATOR_CAPS});
    m_pBar->SetPaneInfo(1, ID_INDICATOR_CAPS, SBPS_NORMAL, 80);
    {
        Surface s;
        MakeSurface(s);
        // Two pixels short of the bar at top and bottom. The strip is expected over the full
        // height all the same, so the separator's height must come from the bar and not from the
        // pane.
        const CRect rcLeft(20, 2, 60, s.rcBar.bottom - 2);
        ASSERT_TRUE(m_pPM->PaintStatusPaneSeparator(&s.dc, 1, rcLeft, 69, m_pBar.get()));
        const test_support::PixelCapture cap = Capture(s);
        // The gap 60..69 is 9 wide: the 3-pixel image covers 63..65.
        const CRect rcStrip(63 + 10, 10, 66 + 10, s.rcBar.Height() + 10);
        EXPECT_EQ(rcStrip.Width() * rcStrip.Height(), cap.CountColor(kSeparatorSkin, rcStrip));
        // The same count over the whole surface as within the strip, so no separator colour lies
        // anywhere else.
        EXPECT_EQ(rcStrip.Width() * rcStrip.Height(), cap.CountColor(kSeparatorSkin));
        EXPECT_EQ(0, TouchedOutside(cap, s.rcBar));
    }

    // An icon of one colour and a text in the pane's colour.
    const COLORREF clrIcon = RGB(200, 30, 30), clrText = RGB(0, 0, 200);
    // A 24-bit colour image (no alpha channel) and an all-opaque mask.
    BITMAPINFO bmi = {};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = 16;
    bmi.bmiHeader.biHeight = 16;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 24;
    void* pBits = nullptr;
    HBITMAP hColor = ::CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &pBits, nullptr, 0);
    ASSERT_NE(nullptr, hColor);
    auto* pBytes = static_cast<BYTE*>(pBits);
    // A row is 16 * 3 = 48 bytes, already a multiple of 4, so the rows have no padding and the
    // pixels can be written as one run. The bytes go in the order blue, green, red.
    for (int i = 0; i < 16 * 16; ++i)
    {
        pBytes[3 * i] = GetBValue(clrIcon);
        pBytes[3 * i + 1] = GetGValue(clrIcon);
        pBytes[3 * i + 2] = GetRValue(clrIcon);
    }
    // A zero bit in an icon's mask shows the colour image, so an all-zero mask makes the whole
    // square visible.
    const WORD arrMaskRows[16] = {};
    HBITMAP hMask = ::CreateBitmap(16, 16, 1, 1, arrMaskRows);
    // CreateIconIndirect copies both bitmaps, so they can be deleted right after. The icon itself
    // is destroyed at the end of the test.
    ICONINFO ii = {TRUE, 0, 0, hMask, hColor};
    HICON hIcon = ::CreateIconIndirect(&ii);
    ::DeleteObject(hColor);
    ::DeleteObject(hMask);
    ASSERT_NE(nullptr, hIcon);
    struct Case
    {
        const char* what;
        UINT nStyle;
        bool bHideDisabled;
        // -1 means that the pane has no colour of its own and the skin's colour for its state is
        // to be used.
        COLORREF clrGiven;
        COLORREF clrExpected; // -1: no text
    };
    const Case cases[] = {
        {"enabled, the pane's colour", SBPS_NORMAL, true, clrText, clrText},
        {"enabled, the skin's colour", SBPS_NORMAL, true, COLORREF(-1), m_pPM->m_clrStatusPaneText},
        {"disabled and hidden", SBPS_DISABLED, true, clrText, COLORREF(-1)},
        {"disabled and shown, the skin's colour", SBPS_DISABLED, false, COLORREF(-1),
         m_pPM->m_clrStatusPaneTextDisabled},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_pBar->ModifyOptions(c.bHideDisabled ? 0 : CExtStatusControlBar::OPT_HIDE_DISABLED_TEXT,
                              c.bHideDisabled ? CExtStatusControlBar::OPT_HIDE_DISABLED_TEXT : 0);
        Surface s;
        MakeSurface(s);
        // A white ground inside the bar makes the text countable: whatever is not white in the
        // text area was drawn there. The margin keeps the sentinel.
        s.dc.FillSolidRect(&s.rcBar, RGB(255, 255, 255));
        const CRect rcPane(30, 0, 230, s.rcBar.bottom);
        ASSERT_TRUE(m_pPM->PaintStatusPaneText(&s.dc, 1, rcPane, c.nStyle, hIcon, "Conectado",
                                               DT_SINGLELINE | DT_VCENTER, c.clrGiven, m_pBar.get()));
        const test_support::PixelCapture cap = Capture(s);
        // The icon is 16 wide and starts 1 pixel inside the pane, which begins at 30: 31 to 47,
        // plus the margin of 10.
        CRect rcIcon(31 + 10, 10, 47 + 10, s.rcBar.bottom + 10);
        EXPECT_GT(cap.CountColor(clrIcon, rcIcon), 100) << "the icon at the pane's left";
        // Equal counts mean that no pixel of the icon's colour lies outside its place.
        EXPECT_EQ(cap.CountColor(clrIcon), cap.CountColor(clrIcon, rcIcon));
        CRect rcText(48 + 10, 10, 229 + 10, s.rcBar.bottom + 10);
        // Counts pixels of any colour but white, so the hidden text would be noticed even if it
        // were drawn in an unexpected colour.
        const int nTextPixels = rcText.Width() * rcText.Height() - cap.CountColor(RGB(255, 255, 255), rcText);
        if (c.clrExpected == COLORREF(-1))
        {
            EXPECT_EQ(0, nTextPixels);
        }
        else
        {
            // One exact pixel is enough, because font smoothing mixes the edges of the letters
            // with the ground.
            EXPECT_GT(cap.CountColor(c.clrExpected, rcText), 0);
            CRect rcBeforeText(10, 10, 47 + 10, s.rcBar.bottom + 10);
            EXPECT_EQ(0, cap.CountColor(c.clrExpected, rcBeforeText)) << "the text starts after the icon";
        }
        EXPECT_EQ(0, TouchedOutside(cap, s.rcBar));
    }
    ::DestroyIcon(hIcon);
}

// In high contrast, or without their images, the hooks answer neutrally
// and the bar paints itself.
TEST_F(SkinnedStatusBarTest, HighContrastAndMissingImagesAnswerNeutrally)
{
    SetPanes({0, ID_INDICATOR_CAPS});
    Surface s;
    MakeSurface(s);
    const CRect rcLeft(20, 2, 60, 20);
    {
        // The same skins in high contrast.
        CHighContrastLunaBlue pm;
        // The manager gets the same images as the installed one, so its refusals below can come
        // only from high contrast and not from a missing skin.
        pm.m_bmpStatusBar = m_pPM->m_bmpStatusBar;
        pm.m_bmpStatusBarRight = m_pPM->m_bmpStatusBarRight;
        pm.m_bmpStatusBarSeparator = m_pPM->m_bmpStatusBarSeparator;
        EXPECT_FALSE(pm.IsStatusPaneOutlineHidden(m_pBar.get()));
        EXPECT_FALSE(pm.PaintStatusBarBackground(&s.dc, s.rcBar, m_pBar.get()));
        EXPECT_FALSE(pm.PaintStatusPaneText(&s.dc, 1, rcLeft, SBPS_NORMAL, nullptr, "x", DT_SINGLELINE, COLORREF(-1),
                                            m_pBar.get()));
        EXPECT_FALSE(pm.PaintStatusPaneSeparator(&s.dc, 1, rcLeft, 70, m_pBar.get()));
    }
    // The main image stays. One missing image of the two is enough for the background to be
    // refused as a whole, instead of being painted in part.
    m_pPM->m_bmpStatusBarRight.Empty();
    m_pPM->m_bmpStatusBarSeparator.Empty();
    EXPECT_FALSE(m_pPM->PaintStatusBarBackground(&s.dc, s.rcBar, m_pBar.get()));
    EXPECT_FALSE(m_pPM->PaintStatusPaneSeparator(&s.dc, 1, rcLeft, 70, m_pBar.get()));
    const test_support::PixelCapture cap = Capture(s);
    // The surface was shared by all the calls above, so this covers both managers: a hook that
    // answers false must not have drawn anything before giving up, or the bar's own painting would
    // go over its remains.
    EXPECT_EQ(cap.CountColor(kSentinel), (s.rcBar.Width() + 20) * (s.rcBar.Height() + 20)) << "nothing painted";
}

} // namespace

// Theme and display changes that reach the bar reach the installed theme,
// and through it every themed window; the bar's own border is the theme's
// border of a status bar.
TEST_F(StatusBarTest, ThemeAndDisplayChangesReachTheThemeAndTheBorderIsThemed)
{
    // Joined before the messages are sent and counted exactly: two calls would mean that the bar
    // passes a message on twice.
    CCountingBridge bridge;
    m_pBar->SendMessage(WM_THEMECHANGED);
    // The colour depth travels in wParam, the width and height in the low and high words of
    // lParam.
    m_pBar->SendMessage(WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 720));
    EXPECT_EQ(1, bridge.m_nThemeChanges);
    EXPECT_EQ(1, bridge.m_nDisplayChanges);
    EXPECT_EQ(1280, bridge.m_nLastWidth);
    EXPECT_EQ(32, bridge.m_nLastDepth);

    // A second bar, of the class that makes DrawBorders callable; the fixture's bar cannot be used
    // for this half.
    CBorderedStatusBar bar;
    ASSERT_TRUE(bar.Create(m_pFrame));
    bar.SetBarStyle(bar.GetBarStyle() | CBRS_BORDER_ANY | CBRS_BORDER_3D);
    const CRect rcBar(0, 0, 200, 24);
    // Paints the border on a fresh surface, either through the bar's DrawBorders or by calling the
    // theme directly with the same style and rectangle. The second serves as the reference for the
    // first.
    const auto paint = [&](bool bTheme) {
        CDC dc;
        dc.CreateCompatibleDC(nullptr);
        CBitmap bmp;
        bmp.CreateBitmap(rcBar.Width(), rcBar.Height(), 1, 32, nullptr);
        CBitmap* pOld = dc.SelectObject(&bmp);
        dc.FillSolidRect(&rcBar, RGB(1, 2, 3));
        CRect rc(rcBar);
        if (bTheme)
        {
            CExtPaintManager::BarBordersPaintData data(&bar, CExtPaintManager::BarBordersPaintData::KIND_STATUS_BAR,
                                                       bar.GetBarStyle(), rcBar);
            g_PaintManager->PaintControlBarBorders(dc, data);
        }
        else
            bar.DrawBorders(&dc, rc);
        test_support::PixelCapture cap;
        cap.CaptureDC(dc.GetSafeHdc(), rcBar);
        dc.SelectObject(pOld);
        return cap;
    };
    const test_support::PixelCapture drawn = paint(false), theme = paint(true);
    int nDifferent = 0, nBorder = 0;
    for (int y = 0; y < rcBar.Height(); ++y)
        for (int x = 0; x < rcBar.Width(); ++x)
        {
            nDifferent += drawn.GetPixel(x, y) != theme.GetPixel(x, y) ? 1 : 0;
            nBorder += theme.GetPixel(x, y) != RGB(1, 2, 3) ? 1 : 0;
        }
    // Without this check two untouched surfaces would pass as equal.
    EXPECT_GT(nBorder, 0) << "the theme draws a border";
    EXPECT_EQ(0, nDifferent);
    bar.DestroyWindow();

    // On the screen: a bar with a window border shows the theme's border
    // there, painted at WM_NCPAINT.
    m_pBar->SetBarStyle(m_pBar->GetBarStyle() | CBRS_BORDER_ANY | CBRS_BORDER_3D);
    m_pBar->ModifyStyle(0, WS_BORDER);
    // A changed window style does not move the client area by itself; SWP_FRAMECHANGED makes the
    // window compute its non-client size again.
    m_pBar->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    m_pFrame->RecalcLayout();
    CRect rcWindow, rcClient;
    m_pBar->GetWindowRect(&rcWindow);
    m_pBar->GetClientRect(&rcClient);
    m_pBar->ClientToScreen(&rcClient);
    // Both rectangles become relative to the window's corner. The client rectangle has to be moved
    // first, since the next line sets the window's origin, which is read here, to zero.
    rcClient.OffsetRect(-rcWindow.left, -rcWindow.top);
    rcWindow.OffsetRect(-rcWindow.left, -rcWindow.top);
    ASSERT_NE(rcWindow, rcClient) << "the window border is non-client";
    // RDW_FRAME includes the non-client area, and RDW_UPDATENOW has it painted before the call
    // returns, so the capture below sees the finished border.
    m_pBar->RedrawWindow(nullptr, nullptr, RDW_FRAME | RDW_INVALIDATE | RDW_UPDATENOW);
    test_support::PixelCapture screen;
    ASSERT_TRUE(screen.CaptureWindow(m_pBar->m_hWnd, false));
    CDC dc;
    dc.CreateCompatibleDC(nullptr);
    CBitmap bmp;
    bmp.CreateBitmap(rcWindow.Width(), rcWindow.Height(), 1, 32, nullptr);
    CBitmap* pOld = dc.SelectObject(&bmp);
    // The reference picture: the theme's border for the whole window rectangle, drawn into memory
    // with the same bar and style.
    CExtPaintManager::BarBordersPaintData data(m_pBar.get(), CExtPaintManager::BarBordersPaintData::KIND_STATUS_BAR,
                                               m_pBar->GetBarStyle(), rcWindow);
    g_PaintManager->PaintControlBarBorders(dc, data);
    test_support::PixelCapture expected;
    expected.CaptureDC(dc.GetSafeHdc(), rcWindow);
    dc.SelectObject(pOld);
    // nBand counts the pixels outside the client area and nOff those of them that differ from the
    // reference. The client area is left out, because the panes are painted there.
    int nBand = 0, nOff = 0;
    for (int y = 0; y < rcWindow.Height(); ++y)
        for (int x = 0; x < rcWindow.Width(); ++x)
            if (!rcClient.PtInRect(CPoint(x, y)))
            {
                ++nBand;
                nOff += screen.GetPixel(x, y) != expected.GetPixel(x, y) ? 1 : 0;
            }
    // Makes sure that there was a border to compare; an empty band would also give no differences.
    EXPECT_GT(nBand, 0);
    EXPECT_EQ(0, nOff) << "of " << nBand << " border pixels";
}
