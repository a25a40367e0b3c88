// The latitude/longitude editor: fields by mode and their relabelling,
// digits, steps, Home/End, the clipboard and the map popup.
#include "tests/toolkit/pickers/pickers_test_support.h"

#include "tests/support/message_recorder.h"
#include "tests/support/real_input.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/pickers/ll_edit_wnd.h"
#include "toolkit/pickers/ll_map_wnd.h"

#include <cstring>
#include <string>
#include <vector>

using namespace pickers_test;

namespace {

// Coordinates are plain numbers in arc seconds, so a degree is 3600 and a minute 60: 12 degrees 34
// minutes 56.5 seconds is 43200 + 2040 + 56.5 = 45296.5. East and north are positive, west and
// south negative.
constexpr double kLLDeg = 3600.0;

// A parent that counts the editor's coordinate notifications.
class CLLEditParent : public CWnd
{
public:
    // The window exists as soon as the object does, so the fixture can hand this parent straight
    // to the editor's Create in SetUp.
    CLLEditParent()
    {
        CreateEx(0, AfxRegisterWndClass(0), "parent", WS_POPUP | WS_VISIBLE, 40, 40, 520, 200, nullptr, nullptr);
    }
    ~CLLEditParent() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    std::vector<CExtLLBaseControlProperties::CHANGING_NOTIFICATION> m_records;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtLLBaseControlProperties::g_nMsgChangingNotification && wParam != 0)
        {
            // wParam carries a pointer to the sender's structure. A copy is stored, so the records
            // stay readable after the message has returned.
            m_records.push_back(*reinterpret_cast<const CExtLLBaseControlProperties::CHANGING_NOTIFICATION*>(wParam));
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class LLEditTest : public ::testing::Test
{
protected:
    // A failed ASSERT in SetUp makes the framework skip the test body, so no test runs on an
    // editor without a window.
    void SetUp() override { ASSERT_TRUE(m_wnd.Create(&m_parent, CRect(10, 10, 470, 36), 100)); }

    // The texts of the visible items joined by "|".
    std::string Shown() const
    {
        std::string s;
        for (INT_PTR i = 0; i < m_wnd.GetItemCount(); ++i)
        {
            const CExtDurationWnd::ITEM_INFO* pItem = m_wnd.GetItemAt(i);
            const CString strText = m_wnd.GetItemText(pItem);
            // Empty labels are skipped as well as hidden items, so a blanked separator leaves no
            // "||" in the result.
            if (!pItem->IsVisible() || strText.IsEmpty())
                continue;
            if (!s.empty())
                s += "|";
            s += static_cast<LPCTSTR>(strText);
        }
        return s;
    }
    // Every item's own text (labels) or type (fields), visible or not.
    std::string Items() const
    {
        std::string s;
        for (INT_PTR i = 0; i < m_wnd.GetItemCount(); ++i)
        {
            const CExtDurationWnd::ITEM_INFO* pItem = m_wnd.GetItemAt(i);
            if (!s.empty())
                s += "|";
            // Labels are put in quotes so that an empty one still shows as '' and can't be
            // mistaken for a missing item. Fields appear as bare type numbers: 1 to 5 are the
            // longitude from hemisphere down to fraction, 6 to 10 the latitude in the same order.
            s += pItem->IsLabel() ? "'" + std::string(pItem->m_strText) + "'" : std::to_string(pItem->m_nType);
        }
        return s;
    }
    void Select(int nType) { m_wnd.SelectItem(m_wnd.FindItemOfType(nType)); }
    // The message goes directly to the window procedure and is handled before the call returns, so
    // no focus or message pump is needed. It doesn't alter the keyboard state, which is why the
    // Ctrl combinations set that separately.
    void Key(UINT vk) { m_wnd.SendMessage(WM_KEYDOWN, vk, 0); }
    void Type(const char* pszDigits)
    {
        // The virtual key codes of the digits equal the characters '0' to '9', so the cast is
        // enough. It would not hold for punctuation or lower case letters.
        for (const char* p = pszDigits; *p != '\0'; ++p)
            Key(static_cast<UINT>(*p));
    }

    // The order of these members matters. They are destroyed in reverse, so the editor goes before
    // its parent, and the locale is pinned before either window is created.
    PinnedLocale m_locale{kLangEnglishUS};
    CLLEditParent m_parent;
    CExtLLEditWnd m_wnd;
};

TEST_F(LLEditTest, TheFieldsReadLikeTheTextInEveryMode)
{
    // The latitude is 45 * 3600 + 30 * 60 + 15.25 = 163815.25, which must read 45:30:15.250 with
    // the fraction filled up to three digits.
    m_wnd.SetValue(123 * kLLDeg + 45 * 60 + 7.123, 163815.25);
    EXPECT_EQ("E|:|123|:|45|:|07|.|123|   |N|:|45|:|30|:|15|.|250", Shown());
    // Zero belongs to neither side, and the editor shows it as west and south. Later tests build
    // on this when they expect negative results.
    m_wnd.SetValue(0, 0);
    EXPECT_EQ("W|:|000|:|00|:|00|.|000|   |S|:|00|:|00|:|00|.|000", Shown());
    EXPECT_TRUE(m_wnd.IsDropDownButtonVisible());
}

TEST_F(LLEditTest, ModeChangesRebuildAndRelabelKeepingVisibility)
{
    // The cases run in turn on one editor, so each layout is rebuilt from the one before. Modes 2
    // and 3 hold a single coordinate, 1 puts latitude first and 0 longitude first. The wide
    // separator follows the first group even when there is no second one.
    struct Case
    {
        int nMode;
        const char* pszItems;
    } cases[] = {
        {2, "''|1|':'|2|':'|3|':'|4|'.'|5|'   '"},
        {3, "''|6|':'|7|':'|8|':'|9|'.'|10|'   '"},
        {1, "''|6|':'|7|':'|8|':'|9|'.'|10|'   '|''|1|':'|2|':'|3|':'|4|'.'|5|''"},
        {0, "''|1|':'|2|':'|3|':'|4|'.'|5|'   '|''|6|':'|7|':'|8|':'|9|'.'|10|''"},
    };
    for (const Case& c : cases)
    {
        m_wnd.SetLayoutMode(c.nMode);
        EXPECT_EQ(c.pszItems, Items()) << c.nMode;
    }
    // A hidden hemisphere stays hidden, and the group's first visible field
    // loses its leading separator (latitude in mode 0, longitude in mode 1).
    m_wnd.ShowItemOfType(CExtLLEditWnd::latitude_hemisphere, false);
    m_wnd.ShowItemOfType(CExtLLEditWnd::longitude_hemisphere, false);
    // The loop already ended in mode 0, so this sets the current mode again, and the hidden fields
    // must survive that too.
    m_wnd.SetLayoutMode(0);
    EXPECT_FALSE(m_wnd.IsItemTypeVisible(CExtLLEditWnd::latitude_hemisphere));
    // Hidden fields stay in the list. Only the label between 6 and 7 turns from ':' to '', while
    // the first group keeps the one after its hidden field 1.
    EXPECT_EQ("''|1|':'|2|':'|3|':'|4|'.'|5|'   '|''|6|''|7|':'|8|':'|9|'.'|10|''", Items());
    m_wnd.SetLayoutMode(1);
    EXPECT_EQ("''|6|':'|7|':'|8|':'|9|'.'|10|'   '|''|1|''|2|':'|3|':'|4|'.'|5|''", Items());
    EXPECT_FALSE(m_wnd.IsItemTypeVisible(CExtLLEditWnd::longitude_hemisphere));
}

TEST_F(LLEditTest, DigitsAccumulateWithinTheFieldsRange)
{
    // A digit that would push a whole-number field past its limit starts the entry again: 123 then
    // 4 would be 1234 degrees, so 4 remains, and 9 then 5 would be 95 of latitude, so 5 remains.
    // The fraction differs, as its overflow leaves 0 and not the last digit. Its digits count
    // thousandths, so 25 means 0.025. The hemisphere ignores digits.
    struct Case
    {
        int nField;
        const char* pszKeys;
        bool bLongitude;
        double lfExpected;
    } cases[] = {
        {CExtLLEditWnd::longitude_degrees, "123", true, -123 * kLLDeg}, // zero is west
        {CExtLLEditWnd::longitude_degrees, "1234", true, -4 * kLLDeg},
        {CExtLLEditWnd::latitude_degrees, "95", false, -5 * kLLDeg},
        {CExtLLEditWnd::latitude_minutes, "75", false, -5 * 60},
        {CExtLLEditWnd::longitude_fraction, "25", true, -0.025},
        {CExtLLEditWnd::longitude_fraction, "1234", true, 0.0}, // 1234 is out of range: 0
        {CExtLLEditWnd::longitude_hemisphere, "5", true, 0.0},
    };
    for (const Case& c : cases)
    {
        // Starting each case from zero puts the value in the west and south, so typed numbers come
        // out negative.
        m_wnd.SetValue(0, 0);
        Select(c.nField);
        Type(c.pszKeys);
        EXPECT_NEAR(c.lfExpected, c.bLongitude ? m_wnd.GetLongitude() : m_wnd.GetLatitude(), 1e-9) << c.pszKeys;
    }
    // Read-only: digits do nothing.
    m_wnd.SetValue(0, 0);
    m_wnd.SetReadOnly(true);
    Select(CExtLLEditWnd::longitude_degrees);
    Type("12");
    EXPECT_DOUBLE_EQ(0.0, m_wnd.GetLongitude());
}

TEST_F(LLEditTest, StepsWrapLongitudeClampLatitudeAndFlipHemispheres)
{
    // Longitude is a circle: one degree past 180 is -179, since 180 and -180 are the same
    // meridian. Latitude ends at the pole and stays at -90. On a hemisphere field both Up and Down
    // just change the sign.
    struct Case
    {
        double lfLon, lfLat;
        int nField;
        UINT vk;
        double lfLonAfter, lfLatAfter;
    } cases[] = {
        {179 * kLLDeg, 0, CExtLLEditWnd::longitude_degrees, VK_UP, 180 * kLLDeg, 0},
        {180 * kLLDeg, 0, CExtLLEditWnd::longitude_degrees, VK_UP, -179 * kLLDeg, 0},
        {0, 10 * kLLDeg, CExtLLEditWnd::latitude_degrees, VK_UP, 0, 9 * kLLDeg}, // Up moves south
        {0, 10 * kLLDeg, CExtLLEditWnd::latitude_degrees, VK_DOWN, 0, 11 * kLLDeg},
        {0, -90 * kLLDeg, CExtLLEditWnd::latitude_degrees, VK_UP, 0, -90 * kLLDeg}, // clamp
        {10, 20, CExtLLEditWnd::longitude_fraction, VK_UP, 10.001, 20},
        {-5 * kLLDeg, 20, CExtLLEditWnd::longitude_hemisphere, VK_DOWN, 5 * kLLDeg, 20},
        {10, 20 * kLLDeg, CExtLLEditWnd::latitude_hemisphere, VK_UP, 10, -20 * kLLDeg},
    };
    for (const Case& c : cases)
    {
        m_wnd.SetValue(c.lfLon, c.lfLat);
        Select(c.nField);
        Key(c.vk);
        // Both coordinates are checked after each step, so a step that disturbs the other one
        // fails too. The tolerance allows for values such as 10.001 that a double can't hold
        // exactly.
        EXPECT_NEAR(c.lfLonAfter, m_wnd.GetLongitude(), 1e-9) << c.lfLon << " " << c.nField;
        EXPECT_NEAR(c.lfLatAfter, m_wnd.GetLatitude(), 1e-9) << c.lfLat << " " << c.nField;
    }
    // A hemisphere step on zero keeps the west letter.
    m_wnd.SetValue(0, 0);
    Select(CExtLLEditWnd::longitude_hemisphere);
    Key(VK_UP);
    EXPECT_STREQ("W", m_wnd.GetItemText(m_wnd.FindItemOfType(CExtLLEditWnd::longitude_hemisphere)));
}

TEST_F(LLEditTest, HomeAndEndSetTheFieldsBounds)
{
    // The start has a nonzero value in each part, which shows what a key leaves alone: Home on the
    // degrees keeps 34 * 60 + 56.5 = 2096.5. End on the degrees is the exception and drops the
    // smaller parts, as 180 degrees is already the limit.
    const double lfStart = 12 * kLLDeg + 34 * 60 + 56.5;
    struct Case
    {
        int nField;
        UINT vk;
        int nDigits;
        double lfExpected;
    } cases[] = {
        {CExtLLEditWnd::longitude_degrees, VK_END, 3, 180 * kLLDeg},
        {CExtLLEditWnd::longitude_degrees, VK_HOME, 3, 34 * 60 + 56.5},
        {CExtLLEditWnd::longitude_minutes, VK_END, 3, 12 * kLLDeg + 59 * 60 + 56.5},
        {CExtLLEditWnd::longitude_seconds, VK_HOME, 3, 12 * kLLDeg + 34 * 60 + 0.5},
        {CExtLLEditWnd::longitude_fraction, VK_END, 3, 12 * kLLDeg + 34 * 60 + 56.999},
        {CExtLLEditWnd::longitude_hemisphere, VK_END, 3, -lfStart},
        {CExtLLEditWnd::longitude_fraction, VK_END, 1, 12 * kLLDeg + 34 * 60 + 56.999},
    };
    for (const Case& c : cases)
    {
        m_wnd.m_nFractionDigits = c.nDigits;
        m_wnd.SetValue(lfStart, 0);
        Select(c.nField);
        Key(c.vk);
        EXPECT_NEAR(c.lfExpected, m_wnd.GetLongitude(), 1e-9) << c.nField << " " << c.vk;
    }
    // The last case ran with one fraction digit. End still stored .999 and the text shows "9", so
    // the display cuts the value and doesn't round it up.
    EXPECT_STREQ("9", m_wnd.GetItemText(m_wnd.FindItemOfType(CExtLLEditWnd::longitude_fraction)));
    m_wnd.m_nFractionDigits = 3;
    // At 90 degrees the smaller parts are 0.
    m_wnd.SetValue(0, 90 * kLLDeg);
    // Setting 59 minutes here would give 90:59, beyond the pole, so the key must leave the value
    // as it was.
    Select(CExtLLEditWnd::latitude_minutes);
    Key(VK_END);
    EXPECT_DOUBLE_EQ(90 * kLLDeg, m_wnd.GetLatitude());
}

TEST_F(LLEditTest, CopyGivesTheTextAndPastingItBackChangesNothing)
{
    Select(CExtLLEditWnd::longitude_degrees);
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    // The high bit of an entry marks the key as down. The table belongs to this thread, so Ctrl
    // has to be cleared again after the key, or the later plain V would count as Ctrl+V.
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Key('C');
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE hData = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(nullptr, hData);
    // The text is copied while the memory is locked, because the handle belongs to the clipboard
    // and must not be used after it is closed.
    const std::string strCopied = static_cast<const char*>(::GlobalLock(hData));
    ::GlobalUnlock(hData);
    ::CloseClipboard();
    EXPECT_EQ("W:000:00:00.000   S:00:00:00.000", strCopied);

    // Ctrl+V of the copied text: the same value, nothing is sent.
    m_parent.m_records.clear();
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Key('V');
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    EXPECT_TRUE(m_parent.m_records.empty());
    // V alone pastes nothing.
    ASSERT_TRUE(::OpenClipboard(nullptr));
    ::EmptyClipboard();
    // This differs from the editor's zero value, so an unwanted paste would show up in the
    // records. In arc seconds it is 10 * 3600 = 36000 and 20 * 3600 = 72000.
    const char szText[] = "E:010:00:00.000   N:20:00:00.000";
    // The clipboard needs movable memory and text with its final null, which sizeof includes. Once
    // SetClipboardData succeeds the system owns the block, so it isn't freed here.
    HGLOBAL hText = ::GlobalAlloc(GMEM_MOVEABLE, sizeof(szText));
    ::memcpy(::GlobalLock(hText), szText, sizeof(szText));
    ::GlobalUnlock(hText);
    ::SetClipboardData(CF_TEXT, hText);
    ::CloseClipboard();
    Key('V');
    EXPECT_TRUE(m_parent.m_records.empty());
    keys[VK_CONTROL] = 0x80;
    ::SetKeyboardState(keys);
    Key('V');
    keys[VK_CONTROL] = 0;
    ::SetKeyboardState(keys);
    // Both coordinates change in one paste, yet they share a single pair of records instead of
    // getting a pair each.
    EXPECT_EQ(2u, m_parent.m_records.size()); // one changing, one changed record
    EXPECT_DOUBLE_EQ(36000, m_wnd.GetLongitude());
    EXPECT_DOUBLE_EQ(72000, m_wnd.GetLatitude());
    m_parent.m_records.clear();
    // A text that does not parse changes nothing.
    EXPECT_FALSE(m_wnd.SetValueFromText("E:010:00:00   N:20:00:00.000"));
    // The longitude in that text has no fraction part while the latitude is complete. The text is
    // refused as a whole, so the good half isn't applied either.
    EXPECT_TRUE(m_parent.m_records.empty());
}

} // namespace

namespace {

using test_support::PumpUntil;

// Returns nullptr as soon as one of the waits runs out, so callers must check the result. The
// pointer is meant for use only while the popup is open.
CExtLLPopupMapMenuWnd* OpenMapPopup(CExtLLEditWnd& wnd)
{
    // F4 goes to the focus of the foreground window.
    if (!PumpUntil([&wnd] { return ::GetForegroundWindow() == ::GetParent(wnd.m_hWnd); }, 5000))
        return nullptr;
    wnd.SetFocus();
    test_support::KeyPress(VK_F4);
    // The key press is real input and arrives through the message queue, so the menu appears only
    // after messages have been pumped.
    if (!PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() != nullptr; }, 3000))
        return nullptr;
    auto* pPopup = dynamic_cast<CExtLLPopupMapMenuWnd*>(CExtPopupMenuWnd::GetTrackingMenu());
    if (pPopup == nullptr ||
        !PumpUntil([pPopup] { return ::IsWindowVisible(pPopup->m_wndMap.GetSafeHwnd()) != FALSE; }, 3000))
        return nullptr;
    // Keys wait until the popup has finished showing.
    if (!PumpUntil([] { return CExtPopupMenuWnd::SiteGetLockingMenu() == nullptr; }, 3000))
        return nullptr;
    return pPopup;
}

// The drop-down map copies the editor's settings, cut by the mode; any key
// closes it.
TEST(LLEditDropDownTest, ThePopupMapTakesTheOptionsCutByTheMode)
{
    PinnedLocale locale(kLangEnglishUS);
    CTemplateDialog dlg;
    CExtLLEditWnd wnd;
    ASSERT_TRUE(wnd.Create(&dlg, CRect(10, 10, 460, 36), 100));
    dlg.SetForegroundWindow();
    struct Case
    {
        int nMode;
        bool bMarkers, bHighlight, bZoneTip, bMarkerTip, bDate;
    } cases[] = {
        {0, true, true, true, true, true},
        {1, true, true, true, true, true},
        {2, false, true, true, false, true},
        {3, false, false, false, false, false},
    };
    for (const Case& c : cases)
    {
        wnd.SetLayoutMode(c.nMode);
        // Each option is switched on before the popup opens, so one found off in the map was cut
        // by the mode and not by the editor's own setting.
        wnd.m_bShowCityMarkers = wnd.m_bHighlightTimeZone = wnd.m_bTimeZoneTip = true;
        wnd.m_bMarkerTip = wnd.m_bTipShowsDate = wnd.m_bTipShowsTime = true;
        wnd.m_nCookie = 0x42;
        CExtLLPopupMapMenuWnd* pPopup = OpenMapPopup(wnd);
        ASSERT_NE(nullptr, pPopup) << c.nMode;
        const CExtLLMapWnd& map = pPopup->m_wndMap;
        EXPECT_EQ(UINT(CExtLLPopupMapMenuWnd::MAP_CONTROL_ID), UINT(map.GetDlgCtrlID()));
        // Only the upper half of the style is compared, since the lower 16 bits are left to the
        // window class.
        EXPECT_EQ(CExtLLPopupMapMenuWnd::MAP_CONTROL_STYLE, DWORD(map.GetStyle()) & 0xFFFF0000u);
        EXPECT_EQ(c.nMode, map.GetLayoutMode());
        EXPECT_EQ(0x42, map.m_nCookie);
        EXPECT_EQ(c.bMarkers, map.m_bShowCityMarkers) << c.nMode;
        EXPECT_EQ(c.bHighlight, map.m_bHighlightTimeZone) << c.nMode;
        EXPECT_EQ(c.bZoneTip, map.m_bTimeZoneTip) << c.nMode;
        EXPECT_EQ(c.bMarkerTip, map.m_bMarkerTip) << c.nMode;
        EXPECT_EQ(c.bDate, map.m_bTipShowsDate) << c.nMode;
        EXPECT_EQ(c.bDate, map.m_bTipShowsTime) << c.nMode;
        EXPECT_EQ(wnd.m_hWnd, map.GetNotificationTarget());
        test_support::KeyPress(VK_ESCAPE);
        // The popup must be gone before the next round, otherwise OpenMapPopup could find this one
        // still tracking and take it for the new one.
        EXPECT_TRUE(PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }, 3000)) << c.nMode;
    }
}

// While the map is dragged the editor follows every change (both
// coordinates at once) and vetoes nothing; the release closes the popup.
TEST(LLEditDropDownTest, ADragOnThePopupMapDrivesTheEditorAndTheReleaseCloses)
{
    PinnedLocale locale(kLangEnglishUS);
    CTemplateDialog dlg;
    CExtLLEditWnd wnd;
    ASSERT_TRUE(wnd.Create(&dlg, CRect(10, 10, 460, 36), 100));
    dlg.SetForegroundWindow();
    wnd.m_bShowCityMarkers = false;
    CExtLLPopupMapMenuWnd* pPopup = OpenMapPopup(wnd);
    ASSERT_NE(nullptr, pPopup);
    CExtLLMapWnd& map = pPopup->m_wndMap;
    CRect rcMap;
    map.GetClientRect(&rcMap);
    auto screen = [&map](CPoint pt) {
        map.ClientToScreen(&pt);
        return pt;
    };
    // The points lie in opposite quarters of the map: the first in the west and north, the second
    // at three quarters across and two thirds down, in the east and south. Both signs must
    // therefore flip during the drag.
    const CPoint ptA(rcMap.Width() / 4, rcMap.Height() / 4);
    const CPoint ptB(rcMap.Width() * 3 / 4, rcMap.Height() * 2 / 3);
    test_support::MouseMoveTo(screen(ptA));
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    test_support::Settle();
    // The button is still down here, so the press alone has already moved the editor. The values
    // must match exactly, with no rounding to the shown digits.
    EXPECT_DOUBLE_EQ(map.GetLongitude(), wnd.GetLongitude());
    EXPECT_DOUBLE_EQ(map.GetLatitude(), wnd.GetLatitude());
    EXPECT_LT(wnd.GetLongitude(), 0.0);
    EXPECT_GT(wnd.GetLatitude(), 0.0);
    test_support::MouseMoveTo(screen(ptB));
    test_support::Settle();
    EXPECT_DOUBLE_EQ(map.GetLongitude(), wnd.GetLongitude());
    EXPECT_DOUBLE_EQ(map.GetLatitude(), wnd.GetLatitude());
    EXPECT_GT(wnd.GetLongitude(), 0.0);
    EXPECT_LT(wnd.GetLatitude(), 0.0);
    // The release ends the popup, so the map is read only before this point.
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    EXPECT_TRUE(PumpUntil([] { return CExtPopupMenuWnd::GetTrackingMenu() == nullptr; }, 3000));
}

} // namespace
