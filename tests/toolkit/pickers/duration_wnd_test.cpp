// The duration editor: items and layout, folding of hidden units, typing,
// steps, the limit, the clipboard, the change notifications, the keyboard in
// a dialog, the spin buttons and the colours of the selected field.
#include "tests/toolkit/pickers/pickers_test_support.h"

#include "tests/support/message_recorder.h"
#include "tests/support/pixel_capture.h"
#include "tests/support/real_input.h"
#include "toolkit/frame/button.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/pickers/pickers_ids.h"
#include "toolkit/theme/core/paint_manager.h"

#include <memory>
#include <random>

using namespace pickers_test;
using test_support::PumpUntil;

namespace {

constexpr int64_t kDay = 86400;
constexpr int64_t kHour = 3600;

double StoredDuration(CWnd* pEditor)
{
    return static_cast<CExtDurationWnd*>(pEditor)->GetDurationValue().m_span;
}

class DurationTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_parent.m_pfnStored = &StoredDuration;
        m_parent.m_pEditor = &m_wnd;
        ASSERT_TRUE(m_wnd.Create(&m_parent, CRect(10, 10, 330, 36), 100));
    }

    std::string Shown() const { return ShownItems(m_wnd); }

    void Select(int nType) { m_wnd.SelectItem(m_wnd.FindItemOfType(nType)); }
    void Key(UINT vk) { m_wnd.SendMessage(WM_KEYDOWN, vk, 0); }
    void Type(const char* pszDigits) { SendKeyCodes(m_wnd, pszDigits); }
    int64_t Seconds() const { return m_wnd.GetDurationSeconds(); }

    PinnedLocale m_locale{kLangEnglishUS};
    CNoticeParent m_parent;
    CExtDurationWnd m_wnd;
};

TEST_F(DurationTest, ANewEditorShowsAZeroSpanInLabelledFieldsLaidOutAtTheLeft)
{
    const std::string sep = LocaleText(kLangEnglishUS, LOCALE_STIME);
    EXPECT_EQ("0| Days |00|" + sep + "|00|" + sep + "|00", Shown());
    // The label comes from the toolkit's resources, not the fallback.
    char szDays[16] = {};
    EXPECT_EQ(6, ::LoadStringA(::GetModuleHandleA(nullptr), IDS_EXT_DURATION_DAYS, szDays, sizeof(szDays)));
    EXPECT_EQ(CExtDurationWnd::STATE_INITIAL | CExtDurationWnd::STATE_CREATED | CExtDurationWnd::STATE_INITIALIZED,
              m_wnd.GetStateFlags());
    EXPECT_EQ(CExtDurationWnd::DEFAULT_UPPER_LIMIT, m_wnd.GetUpperLimit());

    // Items in leading label, field, trailing label order, from the first
    // field's left edge (two pixels inside the frame) without gaps.
    CRect rcClient;
    m_wnd.GetClientRect(&rcClient);
    int x = 2 + 2;
    for (INT_PTR i = 0; i < m_wnd.GetItemCount(); ++i)
    {
        const CRect rc = m_wnd.GetItemAt(i)->m_rcItem;
        EXPECT_EQ(x, rc.left) << "item " << i;
        x = rc.right;
    }
    EXPECT_LT(x, m_wnd.GetButtonStripRect().left);

    // The spin halves are laid from the right of the frame's inside, each
    // a half of it within the theme's margins plus one pixel, so that
    // without margins they overlap by two pixels.
    const CRect rcUp = m_wnd.GetSpinUpRect();
    const CRect rcDown = m_wnd.GetSpinDownRect();
    CRect rcMargins;
    m_wnd.GetPaintManager()->GetDurationButtonMargins(rcMargins, &m_wnd);
    EXPECT_EQ(rcUp.left, rcDown.left);
    EXPECT_EQ(2 - rcMargins.top - rcMargins.bottom, rcUp.bottom - rcDown.top);
    EXPECT_EQ(2 + rcMargins.top, rcUp.top);
    EXPECT_EQ(rcClient.bottom - 2 - rcMargins.bottom, rcDown.bottom);
    EXPECT_EQ(rcClient.right - 2 - rcMargins.right, rcUp.right);
    EXPECT_EQ(rcUp.left - rcMargins.left, m_wnd.GetButtonStripRect().left);
    EXPECT_TRUE(m_wnd.GetDropDownRect().IsRectEmpty()) << "the duration editor shows no drop-down button";

    // Hit codes by place.
    EXPECT_EQ(CExtDurationWnd::HT_SPIN_UP, m_wnd.HitTest(rcUp.TopLeft()));
    EXPECT_EQ(CExtDurationWnd::HT_SPIN_DOWN, m_wnd.HitTest(CPoint(rcDown.left, rcDown.bottom - 1)));
    EXPECT_EQ(CExtDurationWnd::HT_CLIENT, m_wnd.HitTest(CPoint(5, 5)));
    EXPECT_EQ(CExtDurationWnd::HT_NOWHERE, m_wnd.HitTest(CPoint(-1, 5)));
    EXPECT_EQ(DLGC_WANTARROWS | DLGC_WANTALLKEYS | DLGC_WANTCHARS, m_wnd.SendMessage(WM_GETDLGCODE));

    // Centred and right alignment move the row.
    m_wnd.SetLayoutValue(1);
    const int nRight = m_wnd.GetItemAt(m_wnd.GetItemCount() - 1)->m_rcItem.right;
    EXPECT_EQ(m_wnd.GetButtonStripRect().left - 1, nRight);
    m_wnd.SetLayoutValue(2);
    const int nLeftCentred = m_wnd.GetItemAt(0)->m_rcItem.left;
    EXPECT_GT(nLeftCentred, 4);
    EXPECT_LT(nLeftCentred, m_wnd.GetItemAt(0)->m_rcItem.left + (m_wnd.GetButtonStripRect().left - 1 - nRight) + 1);
}

// A window of the editor's class made elsewhere builds its items when it is
// subclassed; an auto-deleting editor goes with its window.
TEST_F(DurationTest, SubclassedWindowsBuildTheirItemsAndAutoDeleteEditorsGoWithTheirWindows)
{
    const HWND hWnd = ::CreateWindowExA(0, "Talvex-DurationWnd", "", WS_CHILD | WS_VISIBLE, 10, 50, 300, 26,
                                        m_parent.m_hWnd, nullptr, AfxGetInstanceHandle(), nullptr);
    ASSERT_NE(nullptr, hWnd);
    WNDCLASSA wc = {};
    ASSERT_TRUE(::GetClassInfoA(AfxGetInstanceHandle(), "Talvex-DurationWnd", &wc));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS | CS_GLOBALCLASS), wc.style);
    {
        CExtDurationWnd subclassed;
        ASSERT_TRUE(subclassed.SubclassWindow(hWnd));
        EXPECT_EQ(CExtDurationWnd::STATE_INITIALIZED,
                  subclassed.GetStateFlags() & (CExtDurationWnd::STATE_INITIALIZED | CExtDurationWnd::STATE_CREATED));
        EXPECT_EQ(7, subclassed.GetItemCount());
        EXPECT_FALSE(subclassed.GetItemAt(0)->m_rcItem.IsRectEmpty());
        subclassed.DestroyWindow();
    }

    struct CCountedDuration : CExtDurationWnd
    {
        explicit CCountedDuration(int& nDeleted) : m_nDeleted(nDeleted) {}
        ~CCountedDuration() override { ++m_nDeleted; }
        int& m_nDeleted;
    };
    int nDeleted = 0;
    auto* pWnd = new CCountedDuration(nDeleted);
    pWnd->m_bAutoDelete = true;
    ASSERT_TRUE(pWnd->Create(&m_parent, CRect(10, 80, 300, 106), 101));
    pWnd->DestroyWindow();
    EXPECT_EQ(1, nDeleted);

    // The smallest size holds the visible items, the spin buttons, the frame
    // and 8 pixels; a font set with WM_SETFONT is the editor's.
    int nItems = 0;
    for (INT_PTR i = 0; i < m_wnd.GetItemCount(); ++i)
        nItems += m_wnd.GetItemAt(i)->m_rcItem.Width();
    const CSize size = m_wnd.CalcMinimalSize();
    EXPECT_EQ(nItems + m_wnd.GetSpinButtonWidth() + 4 + 8, size.cx);
    EXPECT_GE(size.cy, 20);
    CFont font;
    font.CreatePointFont(140, "Tahoma");
    m_wnd.SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font.GetSafeHandle()), 1);
    EXPECT_EQ(font.GetSafeHandle(), reinterpret_cast<HGDIOBJ>(m_wnd.SendMessage(WM_GETFONT)));
    EXPECT_GT(m_wnd.CalcMinimalSize().cx, size.cx) << "measured again in the larger font";
    m_wnd.SendMessage(WM_SETFONT, 0, 0);
}

// Hidden larger units fold into the next visible one.
TEST_F(DurationTest, HiddenUnitsFoldIntoTheNextVisibleField)
{
    struct Case
    {
        int64_t nSeconds;
        std::vector<int> hidden;
        const char* pszShown;
    } cases[] = {
        {1 * kDay + 2 * kHour, {CExtDurationWnd::day}, "26|:|00|:|00"},
        {1 * kDay + 2 * kHour + 3 * 60, {CExtDurationWnd::day, CExtDurationWnd::hour}, "1563|:|00"},
        {1 * kDay + 2 * kHour + 3 * 60 + 4,
         {CExtDurationWnd::day, CExtDurationWnd::hour, CExtDurationWnd::minute},
         "93784"},
        // A hidden seconds field takes its separator with it; the minutes
        // keep their own value.
        {2 * kHour + 3 * 60 + 59, {CExtDurationWnd::second}, "0| Days |02|:|03"},
    };
    for (const Case& c : cases)
    {
        for (int nType :
             {CExtDurationWnd::day, CExtDurationWnd::hour, CExtDurationWnd::minute, CExtDurationWnd::second})
            m_wnd.ShowItemOfType(nType, true);
        for (int nType : c.hidden)
            m_wnd.ShowItemOfType(nType, false);
        m_wnd.SetDurationSeconds(c.nSeconds);
        EXPECT_EQ(c.pszShown, Shown()) << c.nSeconds;
    }
}

TEST_F(DurationTest, TypedDigitsAppendUntilTheFieldOverflows)
{
    struct Case
    {
        bool bHideDays;
        int nField;
        const char* pszKeys;
        int64_t nExpected;
    } cases[] = {
        {false, CExtDurationWnd::hour, "12", 12 * kHour},
        {false, CExtDurationWnd::hour, "123", 3 * kHour},  // 123 exceeds 23: the digit alone counts
        {true, CExtDurationWnd::hour, "123", 123 * kHour}, // hours first: no limit
        {false, CExtDurationWnd::minute, "75", 5 * 60},
        {false, CExtDurationWnd::day, "1234", 1234 * kDay},
    };
    for (const Case& c : cases)
    {
        m_wnd.ShowItemOfType(CExtDurationWnd::day, !c.bHideDays);
        m_wnd.SetDurationSeconds(0);
        Select(c.nField);
        Type(c.pszKeys);
        EXPECT_EQ(c.nExpected, Seconds()) << c.pszKeys;
    }
    // Another selection starts a new number.
    m_wnd.ShowItemOfType(CExtDurationWnd::day, true);
    m_wnd.SetDurationSeconds(0);
    Select(CExtDurationWnd::minute);
    Type("1");
    Select(CExtDurationWnd::second);
    Select(CExtDurationWnd::minute);
    Type("2");
    EXPECT_EQ(2 * 60, Seconds());
}

TEST_F(DurationTest, StepsWrapWithinTheFieldOrCarry)
{
    struct Case
    {
        bool bCarry;
        int nField;
        int64_t nStart;
        UINT vk;
        int64_t nExpected;
    } cases[] = {
        {false, CExtDurationWnd::hour, 23 * kHour, VK_UP, 0},
        {true, CExtDurationWnd::hour, 23 * kHour, VK_UP, 1 * kDay},
        {false, CExtDurationWnd::hour, 1 * kDay, VK_DOWN, 1 * kDay + 23 * kHour},
        {false, CExtDurationWnd::second, 0, VK_DOWN, 59},
        {false, CExtDurationWnd::day, 0, VK_DOWN, 0},
        // A step below zero with carry is ignored: the span never turns
        // negative.
        {true, CExtDurationWnd::second, 0, VK_DOWN, 0},
        {true, CExtDurationWnd::minute, 59 * 60 + 59, VK_UP, kHour + 59},
    };
    for (const Case& c : cases)
    {
        m_wnd.SetCarryOnStep(c.bCarry);
        m_wnd.SetDurationSeconds(c.nStart);
        Select(c.nField);
        Key(c.vk);
        EXPECT_EQ(c.nExpected, Seconds()) << c.nStart << " carry " << c.bCarry;
    }
    // The wheel steps as Up and Down do.
    m_wnd.SetCarryOnStep(false);
    m_wnd.SetDurationSeconds(0);
    Select(CExtDurationWnd::minute);
    EXPECT_EQ(1, m_wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0));
    EXPECT_EQ(60, Seconds());
    m_wnd.SetReadOnly(true);
    EXPECT_EQ(0, m_wnd.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0));
    Key(VK_UP);
    Type("7");
    EXPECT_EQ(60, Seconds()) << "read-only: wheel, steps and digits do nothing";
}

// The value is computed in 64 bits: a number of days whose seconds pass
// 2^32 never wraps into the limit.
TEST_F(DurationTest, EditsPastTheLimitAreDroppedAndNeverWrap)
{
    Select(CExtDurationWnd::day);
    Type("24855");
    EXPECT_EQ(24855 * kDay, Seconds());
    Type("6"); // 248556 days: far past the limit
    EXPECT_EQ(24855 * kDay, Seconds());

    m_wnd.SetDurationSeconds(0);
    Select(CExtDurationWnd::day);
    Type("49711"); // 49711 days are 2^32 + 63104 seconds
    EXPECT_EQ(4971 * kDay, Seconds()) << "the fifth digit is dropped, not wrapped to 17 hours";

    m_wnd.SetUpperLimit(100);
    m_wnd.SetDurationSeconds(0);
    Select(CExtDurationWnd::minute);
    Type("2");
    EXPECT_EQ(0, Seconds()) << "120 seconds exceed a limit of 100";
    Select(CExtDurationWnd::second);
    Type("59");
    m_wnd.SetCarryOnStep(true);
    Key(VK_UP);
    EXPECT_EQ(60, Seconds());
    Select(CExtDurationWnd::day);
    Key(VK_UP);
    EXPECT_EQ(60, Seconds()) << "a step past the limit is dropped";
}

TEST_F(DurationTest, PasteTakesALeadingPositiveNumberWithinTheField)
{
    auto paste = [this](const char* pszText) {
        ASSERT_TRUE(::OpenClipboard(m_wnd.m_hWnd));
        ::EmptyClipboard();
        const size_t n = ::strlen(pszText) + 1;
        HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, n);
        ::memcpy(::GlobalLock(h), pszText, n);
        ::GlobalUnlock(h);
        ::SetClipboardData(CF_TEXT, h);
        ::CloseClipboard();
        BYTE keys[256] = {};
        keys[VK_CONTROL] = 0x80;
        ::SetKeyboardState(keys);
        Key('V');
        keys[VK_CONTROL] = 0;
        ::SetKeyboardState(keys);
    };
    struct Case
    {
        bool bHideDaysAndHours;
        int nField;
        const char* pszText;
        int64_t nExpected;
    } cases[] = {
        {false, CExtDurationWnd::minute, "0", 0},
        {false, CExtDurationWnd::minute, "abc", 0},
        {false, CExtDurationWnd::minute, "75", 0},
        {true, CExtDurationWnd::minute, "75", 75 * 60},
        {false, CExtDurationWnd::minute, "42 minutes", 42 * 60},
        {false, CExtDurationWnd::day, "49711", 0},
        {false, CExtDurationWnd::day, "99999999999999999999999", 0},
    };
    for (const Case& c : cases)
    {
        m_wnd.ShowItemOfType(CExtDurationWnd::day, !c.bHideDaysAndHours);
        m_wnd.ShowItemOfType(CExtDurationWnd::hour, !c.bHideDaysAndHours);
        m_wnd.SetDurationSeconds(0);
        Select(c.nField);
        paste(c.pszText);
        EXPECT_EQ(c.nExpected, Seconds()) << c.pszText;
    }
    // From a field that holds a number: a text without one and a negative
    // one leave it, a zero sets it as typing a zero does.
    m_wnd.ShowItemOfType(CExtDurationWnd::day, true);
    m_wnd.ShowItemOfType(CExtDurationWnd::hour, true);
    for (const char* pszText : {"abc", "-3", "", "0", "00 min"})
    {
        m_wnd.SetDurationSeconds(5 * 60 + 7);
        Select(CExtDurationWnd::minute);
        paste(pszText);
        EXPECT_EQ(pszText[0] == '0' ? 7 : 5 * 60 + 7, Seconds()) << pszText;
    }

    // Copy puts the field's text on the clipboard as CF_TEXT.
    m_wnd.ShowItemOfType(CExtDurationWnd::day, true);
    m_wnd.ShowItemOfType(CExtDurationWnd::hour, true);
    m_wnd.SetDurationSeconds(7 * kHour);
    Select(CExtDurationWnd::hour);
    BYTE keys[256] = {};
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Key(VK_INSERT);
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE h = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, h);
    EXPECT_STREQ("07", static_cast<const char*>(::GlobalLock(h)));
    ::GlobalUnlock(h);
    ::CloseClipboard();
}

// Before the change (the stored value still the old one), after it (the
// new one stored); a veto keeps the old value and sends nothing more; an
// equal value notifies too.
TEST_F(DurationTest, ChangesAreAnnouncedBeforeAndAfterAndMayBeVetoed)
{
    m_wnd.m_dwNotificationCookie = 0x5A5A1234;
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_parent.m_hWnd));
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({CExtDurationWnd::g_nMsgChangingNotification}));

    m_wnd.SetDurationSeconds(90);
    m_wnd.SetDurationSeconds(90);
    m_parent.m_nReply = -1;
    m_wnd.SetDurationSeconds(120);
    EXPECT_EQ(90, Seconds());

    const UINT msg = CExtDurationWnd::g_nMsgChangingNotification;
    using test_support::ExpectedMessage;
    using test_support::msgLParam;
    using test_support::msgSent;
    EXPECT_TRUE(recorder.Matches({
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x5A5A1234),
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x5A5A1234),
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x5A5A1234),
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x5A5A1234),
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x5A5A1234),
    })) << recorder.Dump();

    ASSERT_EQ(5u, m_parent.m_notices.size());
    const double d90 = 90.0 / 86400.0;
    const double d120 = 120.0 / 86400.0;
    struct Expected
    {
        BYTE bChanged;
        double dblOld, dblNew, dblStored;
    } expected[] = {
        {0, 0.0, d90, 0.0}, {1, 0.0, d90, d90}, {0, d90, d90, d90}, {1, d90, d90, d90}, {0, d90, d120, d90},
    };
    for (size_t i = 0; i < 5; ++i)
    {
        const Notice& n = m_parent.m_notices[i];
        EXPECT_EQ(expected[i].bChanged, n.record.m_bChanged) << i;
        EXPECT_EQ(0x5A5A1234u, n.record.m_dwCookie) << i;
        EXPECT_DOUBLE_EQ(expected[i].dblOld, n.record.m_dblOld) << i;
        EXPECT_DOUBLE_EQ(expected[i].dblNew, n.record.m_dblNew) << i;
        EXPECT_EQ(0, n.record.m_nNewStatus) << i;
        EXPECT_DOUBLE_EQ(expected[i].dblStored, n.dblStoredAtArrival) << i;
    }
    // The record's bytes: changed flag, cookie, old value and status, new
    // value and status at 0, 4, 8, 16, 20 and 28.
    const auto* pBytes = reinterpret_cast<const BYTE*>(&m_parent.m_notices[1].record);
    EXPECT_EQ(1, pBytes[0]);
    DWORD dwCookie = 0;
    double dblNew = 0;
    ::memcpy(&dwCookie, pBytes + 4, 4);
    ::memcpy(&dblNew, pBytes + 20, 8);
    EXPECT_EQ(0x5A5A1234u, dwCookie);
    EXPECT_DOUBLE_EQ(d90, dblNew);

    // A negative span is ignored without a word.
    m_parent.m_notices.clear();
    COleDateTimeSpan negative;
    negative.m_span = -1.0;
    m_wnd.SetDurationValue(negative);
    EXPECT_TRUE(m_parent.m_notices.empty());
}

// The spin-up button steps once at the press, starts the delay timer (2),
// which gives way to the repeat timer (1); each repeat tick steps again and
// the release stops them. The messages are sent without pumping, so that
// no timer of the clock fires between them.
TEST_F(DurationTest, SpinButtonsStepOnceThenRepeatOnTheirTimers)
{
    Select(CExtDurationWnd::second);
    const CPoint ptUp = m_wnd.GetSpinUpRect().CenterPoint();
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(ptUp));
    EXPECT_EQ(1, Seconds());
    EXPECT_EQ(CExtDurationWnd::BUTTON_SPIN_UP_PRESSED, m_wnd.GetButtonState());
    EXPECT_EQ(m_wnd.m_hWnd, ::GetCapture());
    m_wnd.SendMessage(WM_TIMER, CExtDurationWnd::ID_TIMER_DELAY, 0);
    EXPECT_EQ(1, Seconds()) << "the delay only starts the repeat";
    EXPECT_FALSE(::KillTimer(m_wnd.m_hWnd, CExtDurationWnd::ID_TIMER_DELAY)) << "the delay timer killed itself";
    for (int i = 0; i < 3; ++i)
        m_wnd.SendMessage(WM_TIMER, CExtDurationWnd::ID_TIMER_REPEAT, 0);
    EXPECT_EQ(4, Seconds());
    EXPECT_TRUE(::SetTimer(m_wnd.m_hWnd, CExtDurationWnd::ID_TIMER_REPEAT, 100000, nullptr));
    m_wnd.SendMessage(WM_LBUTTONUP, 0, PointParam(ptUp));
    EXPECT_FALSE(::KillTimer(m_wnd.m_hWnd, CExtDurationWnd::ID_TIMER_REPEAT)) << "the release killed the repeat";
    EXPECT_EQ(0, m_wnd.GetAutoRepeatDirection());
    m_wnd.SendMessage(WM_TIMER, CExtDurationWnd::ID_TIMER_REPEAT, 0);
    EXPECT_EQ(4, Seconds());

    // Down the same way; cancel mode ends the tracking.
    const CPoint ptDown = m_wnd.GetSpinDownRect().CenterPoint();
    m_wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, PointParam(ptDown));
    EXPECT_EQ(3, Seconds());
    EXPECT_EQ(2, m_wnd.GetAutoRepeatDirection());
    m_wnd.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(0, m_wnd.GetAutoRepeatDirection());
    EXPECT_EQ(CExtDurationWnd::BUTTON_NONE, m_wnd.GetButtonState());
    EXPECT_NE(m_wnd.m_hWnd, ::GetCapture());
    EXPECT_FALSE(::KillTimer(m_wnd.m_hWnd, CExtDurationWnd::ID_TIMER_DELAY));
}

// Painted through WM_PRINT into a memory bitmap: the selected field's
// background with and without the focus, and the disabled text colour.
TEST_F(DurationTest, TheSelectedFieldIsHighlightedByFocusAndStyle)
{
    CExtPaintManager* pPM = m_wnd.GetPaintManager();
    const COLORREF clrHighlight = pPM->GetColor(COLOR_HIGHLIGHT, &m_wnd);
    const COLORREF clrFace = pPM->GetColor(COLOR_3DFACE, &m_wnd);
    m_parent.SetForegroundWindow();
    auto print = [this](test_support::PixelCapture& cap) {
        CRect rc;
        m_wnd.GetClientRect(&rc);
        CClientDC dcScreen(&m_wnd);
        CDC dc;
        dc.CreateCompatibleDC(&dcScreen);
        CBitmap bmp;
        bmp.CreateCompatibleBitmap(&dcScreen, rc.Width(), rc.Height());
        CBitmap* pOld = dc.SelectObject(&bmp);
        m_wnd.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), PRF_CLIENT);
        ASSERT_TRUE(cap.CaptureDC(dc.GetSafeHdc(), rc));
        dc.SelectObject(pOld);
    };
    Select(CExtDurationWnd::hour);
    const CRect rcHour = m_wnd.FindItemOfType(CExtDurationWnd::hour)->m_rcItem;
    const int nArea = rcHour.Width() * rcHour.Height();
    struct Case
    {
        bool bFocus;
        bool bKeepStyle;
        COLORREF clr; // CLR_INVALID: no fill
    } cases[] = {
        {true, false, clrHighlight},
        {false, false, CLR_INVALID},
        {false, true, clrFace},
    };
    for (const Case& c : cases)
    {
        if (c.bFocus)
            m_wnd.SetFocus();
        else
            m_parent.SetFocus();
        const DWORD dwKeep = CExtDurationWnd::DURATION_STYLE_KEEP_SELECTION;
        m_wnd.ModifyDurationStyle(c.bKeepStyle ? dwKeep : 0, c.bKeepStyle ? 0 : dwKeep);
        test_support::PixelCapture cap;
        print(cap);
        if (c.clr == CLR_INVALID)
            EXPECT_EQ(0, cap.CountColor(clrHighlight, rcHour)) << c.bFocus << c.bKeepStyle;
        else
            EXPECT_GT(cap.CountColor(c.clr, rcHour), nArea / 2) << c.bFocus << c.bKeepStyle;
    }

    // Disabled: the text takes the theme's disabled colour.
    m_wnd.SetTextColor(COLORREF(-1));
    m_wnd.EnableWindow(FALSE);
    const COLORREF clrDisabled = pPM->GetColor(1017, &m_wnd);
    test_support::PixelCapture cap;
    print(cap);
    CRect rcItems = m_wnd.GetItemAt(0)->m_rcItem;
    rcItems.right = m_wnd.GetItemAt(m_wnd.GetItemCount() - 1)->m_rcItem.right;
    EXPECT_GT(cap.CountColor(clrDisabled, rcItems), 0);
    EXPECT_EQ(0, cap.CountColor(pPM->GetColor(COLOR_BTNTEXT, &m_wnd), rcItems));
}

// ---------------------------------------------------------------------------
// Real input in a dialog

class DurationDialogTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_wnd.Create(&m_dlg, CRect(10, 10, 250, 36), 100));
        m_edit.Create(ES_AUTOHSCROLL | WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_BORDER, CRect(10, 50, 200, 72), &m_dlg,
                      101);
        m_dlg.SetForegroundWindow();
        // The keys of the tests go to the foreground window's focus.
        ASSERT_TRUE(PumpUntil([this] { return ::GetForegroundWindow() == m_dlg.m_hWnd; }, 5000))
            << "the dialog never came to the foreground";
    }

    HWND AddButton(UINT nId, DWORD dwStyle)
    {
        auto* pButton = new CButton;
        pButton->Create("b", WS_CHILD | WS_VISIBLE | dwStyle,
                        CRect(10 + 60 * int(m_buttons.size()), 90, 60 + 60 * int(m_buttons.size()), 114), &m_dlg, nId);
        m_buttons.emplace_back(pButton);
        return pButton->m_hWnd;
    }

    void ClickField(int nType)
    {
        CPoint pt = m_wnd.FindItemOfType(nType)->m_rcItem.CenterPoint();
        m_wnd.ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
        test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
        test_support::MouseButton(MOUSEEVENTF_LEFTUP);
        test_support::Settle();
    }

    PinnedLocale m_locale{kLangEnglishUS};
    CTemplateDialog m_dlg;
    CExtDurationWnd m_wnd;
    CEdit m_edit;
    std::vector<std::unique_ptr<CButton>> m_buttons;
    std::vector<std::unique_ptr<CExtButton>> m_extButtons;
};

TEST_F(DurationDialogTest, ClicksDigitsAndTabReachTheEditor)
{
    ClickField(CExtDurationWnd::minute);
    EXPECT_EQ(m_wnd.m_hWnd, ::GetFocus());
    EXPECT_EQ(m_wnd.FindItemOfType(CExtDurationWnd::minute), m_wnd.GetSelectedItem());
    test_support::KeyPress('4');
    test_support::KeyPress('2');
    test_support::KeyPress(VK_RIGHT);
    test_support::KeyPress(VK_NUMPAD7);
    test_support::Settle();
    EXPECT_EQ(42 * 60 + 7, m_wnd.GetDurationSeconds());
    test_support::KeyPress(VK_TAB);
    test_support::Settle();
    EXPECT_EQ(m_edit.m_hWnd, ::GetFocus());
}

// Generated cases, seed 229 (printed with a failing case): a field clicked
// and a number within its range (zero too) typed key by key by real input,
// pasted whole from the clipboard, or set by the program over the same
// starting span give the same span and the same fields shown.
TEST_F(DurationDialogTest, ANumberTypedPastedOrSetGivesTheSameSpan)
{
    constexpr unsigned kSeed = 229;
    constexpr int kCases = 12;
    std::mt19937 rng(kSeed);
    struct Unit
    {
        int nType;
        int64_t nSeconds;
        int nRange; // numbers 0 .. nRange - 1
    } const kUnits[] = {{CExtDurationWnd::day, kDay, 1000},
                        {CExtDurationWnd::hour, kHour, 24},
                        {CExtDurationWnd::minute, 60, 60},
                        {CExtDurationWnd::second, 1, 60}};
    for (int nCase = 0; nCase < kCases; ++nCase)
    {
        const Unit& unit = kUnits[rng() % 4];
        const int64_t nStart = static_cast<int64_t>(rng() % (200 * kDay));
        const int nNumber = static_cast<int>(rng() % static_cast<unsigned>(unit.nRange));
        const std::string sNumber = std::to_string(nNumber);
        SCOPED_TRACE(::testing::Message() << "seed " << kSeed << ", case " << nCase << ": start " << nStart
                                          << " s, field " << unit.nType << ", number " << sNumber);
        // Set: the field's part of the span replaced.
        const int64_t nFieldBefore = unit.nType == CExtDurationWnd::day
                                         ? nStart / kDay
                                         : (nStart % (unit.nSeconds * unit.nRange)) / unit.nSeconds;
        const int64_t nSet = nStart + (nNumber - nFieldBefore) * unit.nSeconds;
        m_wnd.SetDurationSeconds(nSet);
        const std::string sSet = ShownItems(m_wnd);
        for (bool bPaste : {false, true})
        {
            SCOPED_TRACE(bPaste ? "pasted" : "typed");
            m_wnd.SetDurationSeconds(nStart);
            ClickField(unit.nType);
            ASSERT_EQ(m_wnd.FindItemOfType(unit.nType), m_wnd.GetSelectedItem());
            if (bPaste)
            {
                ASSERT_TRUE(::OpenClipboard(nullptr));
                ::EmptyClipboard();
                HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, sNumber.size() + 1);
                memcpy(::GlobalLock(h), sNumber.c_str(), sNumber.size() + 1);
                ::GlobalUnlock(h);
                ::SetClipboardData(CF_TEXT, h);
                ::CloseClipboard();
                test_support::KeyPress('V', {VK_CONTROL});
            }
            else
                for (char ch : sNumber)
                    test_support::KeyPress(static_cast<WORD>(ch));
            test_support::Settle();
            EXPECT_EQ(nSet, m_wnd.GetDurationSeconds());
            EXPECT_EQ(sSet, ShownItems(m_wnd));
        }
    }
}

// Enter looks for the dialog's default button: a toolkit button reporting
// itself default, a BS_DEFPUSHBUTTON, the DM_GETDEFID answer, then IDOK;
// the command goes only to an enabled, visible button.
TEST_F(DurationDialogTest, EnterPostsTheDefaultButtonsCommand)
{
    struct Case
    {
        const char* pszName;
        std::function<void(DurationDialogTest&)> setup;
        std::vector<WPARAM> expected;
    } cases[] = {
        {"toolkit button",
         [](DurationDialogTest& t) {
             t.AddButton(IDOK, BS_PUSHBUTTON);
             const HWND h = t.AddButton(2001, BS_DEFPUSHBUTTON);
             auto* pExt = new CExtButton;
             pExt->SubclassWindow(h);
             ::SetWindowLongA(h, GWL_STYLE, (::GetWindowLongA(h, GWL_STYLE) & ~0x0F) | BS_OWNERDRAW);
             t.m_extButtons.emplace_back(pExt);
         },
         {2001}},
        {"style",
         [](DurationDialogTest& t) {
             t.AddButton(IDOK, BS_PUSHBUTTON);
             t.AddButton(2002, BS_DEFPUSHBUTTON);
         },
         {2002}},
        {"DM_GETDEFID",
         [](DurationDialogTest& t) {
             t.AddButton(IDOK, BS_PUSHBUTTON);
             t.AddButton(2003, BS_PUSHBUTTON);
             t.m_dlg.m_nDefIdReply = MAKELRESULT(2003, DC_HASDEFID);
         },
         {2003}},
        {"IDOK", [](DurationDialogTest& t) { t.AddButton(IDOK, BS_PUSHBUTTON); }, {IDOK}},
        {"disabled", [](DurationDialogTest& t) { ::EnableWindow(t.AddButton(2004, BS_DEFPUSHBUTTON), FALSE); }, {}},
    };
    for (Case& c : cases)
    {
        for (auto& p : m_extButtons)
            p->UnsubclassWindow();
        m_extButtons.clear();
        for (auto& p : m_buttons)
            p->DestroyWindow();
        m_buttons.clear();
        m_dlg.m_nDefIdReply = 0;
        c.setup(*this);
        m_dlg.m_commands.clear();
        m_wnd.SetFocus();
        test_support::KeyPress(VK_RETURN);
        test_support::Settle();
        EXPECT_EQ(c.expected, m_dlg.m_commands) << c.pszName;
    }
}

// Hovering makes a button hot and holds the capture to see the pointer
// leave; another application's active window stops the hover, which the
// menu-closed message re-evaluates without that test.
TEST_F(DurationDialogTest, HoverFollowsThePointerOverTheButtons)
{
    auto moveTo = [this](CPoint pt) {
        m_wnd.ClientToScreen(&pt);
        test_support::MouseMoveTo(pt);
        test_support::Settle();
    };
    struct Step
    {
        CPoint pt;
        int nState;
        bool bCapture;
    } steps[] = {
        {m_wnd.GetSpinUpRect().CenterPoint(), CExtDurationWnd::BUTTON_SPIN_UP_HOT, true},
        {m_wnd.GetSpinDownRect().CenterPoint(), CExtDurationWnd::BUTTON_SPIN_DOWN_HOT, true},
        {m_wnd.FindItemOfType(CExtDurationWnd::hour)->m_rcItem.CenterPoint(), CExtDurationWnd::BUTTON_CLIENT_HOVER,
         true},
        {CPoint(-30, -30), CExtDurationWnd::BUTTON_NONE, false},
    };
    for (const Step& s : steps)
    {
        moveTo(s.pt);
        EXPECT_EQ(s.nState, m_wnd.GetButtonState()) << s.pt.x << "," << s.pt.y;
        EXPECT_EQ(s.bCapture, ::GetCapture() == m_wnd.m_hWnd) << s.pt.x << "," << s.pt.y;
        EXPECT_EQ(s.bCapture, (m_wnd.GetStateFlags() & CExtDurationWnd::STATE_MOUSE_OVER) != 0);
    }

    test_support::TestWindow other(200, 100);
    ::SetWindowPos(other, HWND_TOP, 600, 400, 0, 0, SWP_NOSIZE);
    ::SetForegroundWindow(other);
    ASSERT_TRUE(PumpUntil([&other] { return ::GetForegroundWindow() == other.hwnd(); }, 5000));
    moveTo(m_wnd.GetSpinUpRect().CenterPoint());
    EXPECT_EQ(CExtDurationWnd::BUTTON_NONE, m_wnd.GetButtonState()) << "not in the active window's family";
    m_wnd.SendMessage(CExtPopupMenuWnd::g_nMsgNotifyMenuClosed);
    EXPECT_EQ(CExtDurationWnd::BUTTON_SPIN_UP_HOT, m_wnd.GetButtonState());
    m_wnd.SendMessage(WM_CANCELMODE);
    EXPECT_EQ(CExtDurationWnd::BUTTON_NONE, m_wnd.GetButtonState());
    EXPECT_NE(m_wnd.m_hWnd, ::GetCapture());
}

TEST_F(DurationDialogTest, EscapeCancelsUnlessTheCancelButtonIsDisabled)
{
    m_wnd.SetFocus();
    test_support::KeyPress(VK_ESCAPE);
    test_support::Settle();
    EXPECT_EQ(std::vector<WPARAM>{IDCANCEL}, m_dlg.m_commands);
    ::EnableWindow(AddButton(IDCANCEL, BS_PUSHBUTTON), FALSE);
    m_dlg.m_commands.clear();
    m_wnd.SetFocus();
    test_support::KeyPress(VK_ESCAPE);
    test_support::Settle();
    EXPECT_TRUE(m_dlg.m_commands.empty());
}

} // namespace
