// The coordinate values, their text forms and parser, the change flow, the
// archive form and the built-in city markers.
#include "framework/framework.h"

#include "tests/support/message_recorder.h"
#include "toolkit/pickers/ll_properties.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Properties whose notifications go to a window of the test.
class CPlainLLProperties : public CExtLLBaseControlProperties
{
public:
    HWND m_hWndTarget = nullptr;
    HWND GetOwnerWnd() const override { return nullptr; }
    HWND GetNotificationTarget() const override { return m_hWndTarget; }
};

// Records the notification records it receives; answers m_nReply to the
// before-change ones.
class CLLRecordWnd : public CWnd
{
public:
    CLLRecordWnd() { CreateEx(0, AfxRegisterWndClass(0), "ll", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr); }
    ~CLLRecordWnd() override
    {
        if (m_hWnd != nullptr)
            DestroyWindow();
    }
    // Copies, not pointers: wParam points to a record that belongs to the sender, and the tests
    // read the contents after the setter has returned.
    std::vector<CExtLLBaseControlProperties::CHANGING_NOTIFICATION> m_records;
    // 0 lets a change pass; the tests use -1 as the veto.
    LRESULT m_nReply = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtLLBaseControlProperties::g_nMsgChangingNotification && wParam != 0)
        {
            m_records.push_back(*reinterpret_cast<const CExtLLBaseControlProperties::CHANGING_NOTIFICATION*>(wParam));
            // Only a record with m_bChanged 0, sent before the change, gets m_nReply; once the
            // value has changed the answer is 0, as there is nothing left to veto.
            return m_records.back().m_bChanged == 0 ? m_nReply : 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Seconds of arc in one degree, 60 * 60. The values under test are in seconds, so 90 degrees is
// 324000 and 180 degrees is 648000.
constexpr double kDeg = 3600.0;

// Longitude wraps with a period of 1296000 seconds (360 degrees): 700000 - 1296000 = -596000.
// Latitude wraps with half of that: 360000 - 648000 = -288000. It does not fold back at the pole,
// so 100 degrees north turns into 80 degrees south.
TEST(LLValues, NormalisationKeepsTheRangeAndTreatsLatitudeAsPeriodic)
{
    struct Case
    {
        bool bLatitude;
        double lfIn;
        // Decides which end of the range stands for the seam. With true, -324000 moves to 324000
        // and -648000 to 648000; with false, the lower end stays as it is.
        bool bExclusive;
        double lfOut;
    } cases[] = {
        {true, 324000, false, 324000},        {true, -324000, false, -324000},  {true, -324000, true, 324000},
        {true, 360000, false, -288000},       {true, -360000, false, 288000},   {true, 648000, false, 0},
        {true, 100 * kDeg, true, -80 * kDeg}, {false, 700000, false, -596000},  {false, 1296000, false, 0},
        {false, -648000, true, 648000},       {false, -648000, false, -648000}, {false, 12.5, true, 12.5},
    };
    for (const Case& c : cases)
    {
        const double lf = c.bLatitude ? NormalizeLatitudeSeconds(c.lfIn, c.bExclusive)
                                      : NormalizeLongitudeSeconds(c.lfIn, c.bExclusive);
        EXPECT_DOUBLE_EQ(c.lfOut, lf) << c.bLatitude << " " << c.lfIn << " " << c.bExclusive;
    }
    // The comparisons rely on the period: -180 equals +180, 100 degrees
    // north equals 80 degrees south.
    EXPECT_EQ(0, CompareLongitudeValues(-648000, 648000));
    EXPECT_EQ(0, CompareLatitudeValues(100 * kDeg, -80 * kDeg));
    EXPECT_EQ(-1, CompareLatitudeValues(400000, 0)); // 400000 compares as -248000
    EXPECT_EQ(1, CompareLongitudeValues(10, -10));
}

TEST(LLValues, PartsComposeDecomposeAndZeroIsSouthWest)
{
    // 45 * 3600 + 30 * 60 + 15 + 0.25 = 163815.25. The first argument is the sign and applies to
    // the whole sum.
    const double lf = LatitudeFromDMS(1, 45, 30, 15, 0.25, false, false);
    EXPECT_DOUBLE_EQ(163815.25, lf);
    EXPECT_DOUBLE_EQ(-163815.25, LatitudeFromDMS(-1, 45, 30, 15, 0.25, false, false));
    EXPECT_DOUBLE_EQ(-80 * kDeg, LatitudeFromDMS(1, 100, 0, 0, 0, true, false));
    int nSign = 0, nDeg = 0, nMin = 0, nSec = 0;
    double lfFraction = 0;
    DecomposeLongitude(-(73 * kDeg + 30 * 60), false, false, nSign, nDeg, nMin, nSec, lfFraction);
    EXPECT_EQ(-1, nSign);
    EXPECT_EQ(73, nDeg);
    EXPECT_EQ(30, nMin);
    EXPECT_EQ(0, nSec);
    EXPECT_EQ(-1, GetLatitudeSign(0.0));
    EXPECT_EQ(-1, GetLongitudeSign(0.0));
    EXPECT_EQ(1, GetLongitudeSign(0.001));

    // A part setter keeps the decomposed sign: zero becomes south.
    double lfValue = 0.0;
    // The setter returns the degrees from before the call, here 0, and changes lfValue through its
    // reference.
    EXPECT_EQ(0, SetLatitudeDegrees(lfValue, 10, false, false));
    EXPECT_DOUBLE_EQ(-10 * kDeg, lfValue);
    lfValue = 12 * kDeg + 34 * 60 + 56;
    EXPECT_EQ(34, SetLongitudeMinutes(lfValue, 59, false, false));
    EXPECT_DOUBLE_EQ(12 * kDeg + 59 * 60 + 56, lfValue);
    EXPECT_DOUBLE_EQ(0.0, SetLongitudeFraction(lfValue, 0.5, false, false));
    EXPECT_DOUBLE_EQ(12 * kDeg + 59 * 60 + 56.5, lfValue);

    // The upper end is inside the range, so 179 + 1 stays 180. One degree more gives 651600
    // seconds, and 651600 - 1296000 = -644400, which is -179 degrees. The second call starts from
    // the value the first one stored.
    lfValue = 179 * kDeg;
    EXPECT_DOUBLE_EQ(180 * kDeg, AddLongitudeSeconds(lfValue, kDeg));
    EXPECT_DOUBLE_EQ(-179 * kDeg, AddLongitudeSeconds(lfValue, kDeg));
}

// Latitude degrees take two digits and longitude degrees three. The fraction is cut, not rounded:
// 15.9999 with three digits is 15.999, where rounding would carry into the seconds and give
// 16.000.
TEST(LLText, GroupsFormatTruncatedFractionsInTheLayoutOrder)
{
    EXPECT_STREQ("N:45:30:15.250", FormatLatitudeText(163815.25, 'N', 'S', ':', '.', 3));
    EXPECT_STREQ("W:073:30:00.000", FormatLongitudeText(-(73 * kDeg + 1800), 'E', 'W', ':', '.', 3));
    EXPECT_STREQ("S:00:00:00.000", FormatLatitudeText(0.0, 'N', 'S', ':', '.', 3));
    EXPECT_STREQ("N:00:00:15.999", FormatLatitudeText(15.9999, 'N', 'S', ':', '.', 3));
    EXPECT_STREQ("E;010;00;00,5", FormatLongitudeText(36000.5, 'E', 'W', ';', ',', 1));
    // Not normalised; the degrees are taken modulo 91.
    EXPECT_STREQ("N:09:00:00.000", FormatLatitudeText(100 * kDeg, 'N', 'S', ':', '.', 3));

    // Indexed by layout mode: 0 longitude then latitude, 1 latitude then longitude, 2 longitude
    // alone, 3 latitude alone. The three-space separator appears just where two groups are joined.
    const char* expected[] = {
        "E:123:45:07.123   N:45:30:15.250",
        "N:45:30:15.250   E:123:45:07.123",
        "E:123:45:07.123",
        "N:45:30:15.250",
    };
    const double lfLon = 123 * kDeg + 45 * 60 + 7.1235;
    for (int nMode = 0; nMode < 4; ++nMode)
        EXPECT_STREQ(expected[nMode],
                     FormatCoordinatesText(lfLon, 163815.25, nMode, 'N', 'S', 'E', 'W', ':', '.', 3, "   "))
            << nMode;
    CPlainLLProperties props;
    EXPECT_STREQ("W:000:00:00.000   S:00:00:00.000", props.FormatValueText());
}

// The hemisphere letter must come first, after optional white space, and its case counts. Parts
// left out read as 0, so "N" is 0.0 and "N:90" is 324000. Spaces may stand in for both separators.
// The digit count passed is 3, yet texts with one, two or four fraction digits are read by place
// value: .05 is five hundredths, not five tenths.
TEST(LLText, GroupsParseByTheStateMachineWithDecimalFractions)
{
    struct Case
    {
        const char* pszText;
        bool bOk;
        double lfValue;
    } cases[] = {
        {"N:45:30:15.250", true, 163815.25},
        {"N 45 30 15 250", true, 163815.25},
        {"  \tN:45:30:15.250", true, 163815.25},
        // The fraction reads as a decimal by the digits written.
        {"N:45:30:15.5", true, 163815.5},
        {"N:45:30:15.2500", true, 163815.25},
        {"N:45:30:15.05", true, 163815.05},
        {"S:10:00:00.000", true, -36000},
        {"N", true, 0.0},
        {"N:90", true, 324000},
        {"n:45:30:15.250", false, 0},
        {"45:30:15.250N", false, 0},
        {"NS:45", false, 0},
        {"", false, 0},
        {"   ", false, 0},
    };
    for (const Case& c : cases)
    {
        LPCTSTR p = c.pszText;
        // Starts at -1 so that the "N" row, which expects 0.0, fails if the parser stores nothing.
        double lf = -1.0;
        EXPECT_EQ(c.bOk, ParseLatitudeText(p, 'N', 'S', ':', '.', 3, lf)) << c.pszText;
        if (c.bOk)
        {
            EXPECT_DOUBLE_EQ(c.lfValue, lf) << c.pszText;
        }
    }
    // The formatter's own texts read back as the truncated value.
    const double arrTruncated[] = {56.2, 56.25, 56.25, 56.25};
    for (int nDigits = 1; nDigits <= 4; ++nDigits)
    {
        const CString str = FormatLongitudeText(-(12 * kDeg + 34 * 60 + 56.25), 'E', 'W', ':', '.', nDigits);
        LPCTSTR p = str;
        double lf = 0;
        ASSERT_TRUE(ParseLongitudeText(p, 'E', 'W', ':', '.', nDigits, lf)) << str.GetString();
        EXPECT_NEAR(-(12 * kDeg + 34 * 60 + arrTruncated[nDigits - 1]), lf, 1e-9) << str.GetString();
    }
}

// Modes 0 and 1 need both groups in their own order, and modes 2 and 3 need the one group they
// name. Mode 7 refuses a text that mode 0 accepts. In mode 2 the text after the group is ignored.
// The first group of a pair must have its fraction, so "E:10:00:00" before a latitude is refused.
TEST(LLText, CoordinatesParseByModeAndAFractionlessFirstGroupFails)
{
    struct Case
    {
        int nMode;
        const char* pszText;
        bool bOk;
        double lfLon, lfLat; // the starting value is (-1, -1)
    } cases[] = {
        {0, "E:010:00:00.000   N:20:00:00.000", true, 36000, 72000},
        {0, "E:010:00:00.000", false, -1, -1},
        {0, "E:10:00:00   N:20:00:00.000", false, -1, -1},
        {1, "N:20:00:00.000   W:010:00:00.000", true, -36000, 72000},
        {1, "W:010:00:00.000   N:20:00:00.000", false, -1, -1},
        {2, "W:010:30:00.5   trailing text", true, -37800.5, -1},
        {3, "S:20:00:00.000", true, -1, -72000},
        {3, "E:010:00:00.000", false, -1, -1},
        {7, "E:010:00:00.000   N:20:00:00.000", false, -1, -1},
    };
    for (const Case& c : cases)
    {
        // Set afresh for each row. The values are checked after failures as well, so a parse that
        // stores one coordinate and then fails on the other is caught. In modes 2 and 3 the -1
        // shows that the other coordinate was left alone.
        double lfLon = -1, lfLat = -1;
        EXPECT_EQ(c.bOk, ParseCoordinatesText(c.nMode, c.pszText, 'N', 'S', 'E', 'W', ':', '.', 3, lfLon, lfLat))
            << c.pszText;
        EXPECT_DOUBLE_EQ(c.lfLon, lfLon) << c.pszText;
        EXPECT_DOUBLE_EQ(c.lfLat, lfLat) << c.pszText;
    }
}

class LLChangeFlow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_props.m_hWndTarget = m_target.m_hWnd;
        m_linked.m_hWndTarget = m_linkedTarget.m_hWnd;
        m_props.m_nCookie = 0x1234;
        m_linked.m_nCookie = 0x77;
    }
    // The windows are declared ahead of the properties and so are destroyed after them, which
    // keeps the stored handles valid for the lifetime of the properties.
    CLLRecordWnd m_target;
    CLLRecordWnd m_linkedTarget;
    CPlainLLProperties m_props;
    CPlainLLProperties m_linked;
};

// An accepted change sends four messages: the before-change record to the linked target and then
// to the own one, followed by the after-change record in the same order. A reply of -1 to a
// before-change record stops the sequence there.
TEST_F(LLChangeFlow, TheLinkedObjectHearsFirstAndAVetoKeepsTheValue)
{
    m_props.m_pLinkedProperties = &m_linked;
    test_support::MessageRecorder recorder;
    ASSERT_TRUE(recorder.Subclass(m_target.m_hWnd));
    ASSERT_TRUE(recorder.Subclass(m_linkedTarget.m_hWnd));
    const UINT msg = CExtLLBaseControlProperties::g_nMsgChangingNotification;
    recorder.SetFilter(test_support::MessageRecorder::OnlyMessages({msg}));

    EXPECT_TRUE(m_props.SetLatitude(1000.0));
    EXPECT_FALSE(m_props.SetLatitude(1000.0)); // equal: nothing is sent
    m_target.m_nReply = -1;
    EXPECT_FALSE(m_props.SetLongitude(50.0));
    m_target.m_nReply = 0;
    m_linkedTarget.m_nReply = -1;
    EXPECT_FALSE(m_props.SetLongitude(60.0));
    EXPECT_DOUBLE_EQ(0.0, m_props.GetLongitude());
    EXPECT_DOUBLE_EQ(1000.0, m_props.GetLatitude());

    using test_support::ExpectedMessage;
    using test_support::msgLParam;
    using test_support::msgSent;
    const HWND hOwn = m_target.m_hWnd;
    const HWND hLinked = m_linkedTarget.m_hWnd;
    // The first four entries compare lParam, which carries the cookie of the properties object
    // that the window belongs to: 0x77 for the linked one, 0x1234 for the own. The refused calls
    // end in the before-change stage, so they add two entries and one.
    EXPECT_TRUE(recorder.Matches({
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x77, hLinked),
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x1234, hOwn),
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x77, hLinked),
        ExpectedMessage(msg, msgSent | msgLParam, 0, 0x1234, hOwn),
        // the own target vetoes the longitude
        ExpectedMessage(msg, msgSent, 0, 0, hLinked),
        ExpectedMessage(msg, msgSent, 0, 0, hOwn),
        // the linked target vetoes: the own target hears nothing
        ExpectedMessage(msg, msgSent, 0, 0, hLinked),
    })) << recorder.Dump();

    ASSERT_EQ(3u, m_target.m_records.size());
    const auto& changed = m_target.m_records[1];
    EXPECT_EQ(1, changed.m_bChanged);
    EXPECT_EQ(&m_props, changed.m_pSender);
    EXPECT_EQ(0x1234, changed.m_nCookie);
    EXPECT_DOUBLE_EQ(0.0, changed.m_lfOldLatitude);
    EXPECT_DOUBLE_EQ(1000.0, changed.m_lfNewLatitude);
    // The linked object's records name the object whose value changes.
    EXPECT_EQ(&m_props, m_linkedTarget.m_records[0].m_pSender);
}

TEST_F(LLChangeFlow, APairChangesInOneRecordAndAVetoKeepsBoth)
{
    // The longitude is the first argument. Two records, one before and one after, stand for the
    // pair; separate changes would give four.
    EXPECT_TRUE(m_props.SetValue(10.0, 20.0));
    ASSERT_EQ(2u, m_target.m_records.size());
    EXPECT_DOUBLE_EQ(10.0, m_target.m_records[0].m_lfNewLongitude);
    EXPECT_DOUBLE_EQ(20.0, m_target.m_records[0].m_lfNewLatitude);
    m_target.m_nReply = -1;
    EXPECT_FALSE(m_props.SetValue(30.0, 40.0));
    EXPECT_DOUBLE_EQ(10.0, m_props.GetLongitude());
    EXPECT_DOUBLE_EQ(20.0, m_props.GetLatitude());

    // A two-group text is one change; a one-group text keeps the other
    // coordinate.
    m_target.m_nReply = 0;
    m_target.m_records.clear();
    EXPECT_TRUE(m_props.SetValueFromText("E:010:00:00.000   N:20:00:00.000"));
    EXPECT_EQ(2u, m_target.m_records.size());
    m_props.SetLayoutMode(2);
    EXPECT_TRUE(m_props.SetValueFromText("W:001:00:00.000"));
    EXPECT_DOUBLE_EQ(-3600.0, m_props.GetLongitude());
    EXPECT_DOUBLE_EQ(72000.0, m_props.GetLatitude());
    EXPECT_FALSE(m_props.SetValueFromText("N:001:00:00.000"));
    EXPECT_DOUBLE_EQ(-3600.0, m_props.GetLongitude());
}

TEST_F(LLChangeFlow, RangesAreComparedAfterNormalisationAndValuesStoredRaw)
{
    m_props.SetLongitude(648000.0);
    m_target.m_records.clear();
    EXPECT_FALSE(m_props.SetLongitude(-648000.0)); // equal after normalisation
    EXPECT_TRUE(m_target.m_records.empty());

    // The range check sees 400000 - 648000 = -248000, so the value is accepted although it lies
    // above 324000, and the getter returns it as given.
    EXPECT_TRUE(m_props.SetLatitude(400000.0)); // compares as -248000
    EXPECT_DOUBLE_EQ(400000.0, m_props.GetLatitude());

    m_props.SetLatitudeRange(0.0, 324000.0);
    EXPECT_FALSE(m_props.SetLatitude(-10.0));
    EXPECT_FALSE(m_props.SetLatitude(360000.0)); // 100 degrees is -80 degrees
    EXPECT_TRUE(m_props.SetLatitude(10.0));
    m_props.SetLongitudeRange(-3600.0, 3600.0);
    EXPECT_FALSE(m_props.SetLongitude(3601.0));
    EXPECT_TRUE(m_props.SetLongitude(-3600.0));
    // SetLatitudeRange takes any bounds.
    m_props.SetLatitudeRange(5.0, -5.0);
    double lfMin = 0, lfMax = 0;
    m_props.GetLatitudeRange(lfMin, lfMax);
    EXPECT_DOUBLE_EQ(5.0, lfMin);
    EXPECT_DOUBLE_EQ(-5.0, lfMax);
}

std::vector<BYTE> StoreLL(CExtLLBaseControlProperties& props)
{
    CMemFile file;
    {
        // The archive buffers its output and flushes it when destroyed. The inner scope ends
        // before the length is read; otherwise the tail could be absent from the file.
        CArchive ar(&file, CArchive::store);
        props.Serialize(ar);
    }
    const UINT n = static_cast<UINT>(file.GetLength());
    std::vector<BYTE> bytes(n);
    file.SeekToBegin();
    file.Read(bytes.data(), n);
    return bytes;
}

template <typename T>
void AppendLL(std::vector<BYTE>& v, T value)
{
    const BYTE* p = reinterpret_cast<const BYTE*>(&value);
    v.insert(v.end(), p, p + sizeof(T));
}

TEST(LLArchive, TheArchiveFormByteForByteAndBack)
{
    CPlainLLProperties props;
    props.m_nLayoutMode = 1;
    props.m_chNorth = '\xE9'; // sign-extended to 32 bits
    props.m_chDecimalSeparator = ',';
    props.m_nFractionDigits = 2;
    props.m_strGroupSeparator = "; ";
    props.m_nCookie = -1;
    props.m_dtReference = COleDateTime(2024, 3, 1, 12, 0, 0);
    props.m_bLiveDragValue = false;
    props.m_bShowCityMarkers = true;
    props.m_bPositionTipFlag = true;
    // The two alphas share the 32-bit flag word: 0x80 in the lowest byte and 0x11 in the next.
    // Bits 19, 20, 21 and 31 add 0x80380000, giving 0x80381180; bits 19 and 20 are on without
    // being set here.
    props.m_nHighlightAlpha = 0x80;
    props.m_nTintAlpha = 0x11;
    props.m_lfLongitude = -12.5;
    props.m_lfLatitude = 400000.0;
    props.m_lfLatitudeMin = 1.0;

    std::vector<BYTE> expected;
    AppendLL<LONG>(expected, 0);
    AppendLL<LONG>(expected, 1);
    for (LONG n : {LONG(-23), LONG('S'), LONG('E'), LONG('W'), LONG(':'), LONG(',')})
        AppendLL<LONG>(expected, n);
    AppendLL<LONG>(expected, 2);
    expected.push_back(2);
    expected.push_back(';');
    expected.push_back(' ');
    for (int i = 0; i < 8; ++i)
        expected.push_back(0xFF);
    // A COleDateTime goes into an MFC archive as its status, 0 for valid, and then the date as a
    // double.
    AppendLL<LONG>(expected, 0);
    AppendLL<double>(expected, double(props.m_dtReference));
    // alphas; ShowValueCrossHair (19), ShowHoverCrossHair (20),
    // ShowCityMarkers (21), PositionTipFlag (31)
    AppendLL<DWORD>(expected, 0x80381180u);
    // Longitude, its minimum and maximum, then the same for latitude. The latitude goes out raw at
    // 400000, and 1.0 is the minimum set above.
    for (double lf : {-12.5, -648000.0, 648000.0, 400000.0, 1.0, 324000.0})
        AppendLL<double>(expected, lf);
    const std::vector<BYTE> bytes = StoreLL(props);
    EXPECT_EQ(expected, bytes);

    CPlainLLProperties loaded;
    loaded.m_bShowCityMarkers = false;
    {
        // CMemFile works on the caller's buffer without owning it and wants it writable, hence a
        // copy that outlives both the file and the archive.
        std::vector<BYTE> copy = bytes;
        CMemFile file(copy.data(), static_cast<UINT>(copy.size()));
        CArchive ar(&file, CArchive::load);
        loaded.Serialize(ar);
    }
    EXPECT_EQ(bytes, StoreLL(loaded));
    EXPECT_EQ(-1, loaded.m_nCookie);
    EXPECT_EQ('\xE9', loaded.m_chNorth);
    EXPECT_TRUE(loaded.m_bShowCityMarkers);
    EXPECT_FALSE(loaded.m_bLiveDragValue);

    // A cut archive throws; nothing is read past its end.
    std::vector<BYTE> cut(bytes.begin(), bytes.end() - 4);
    // The cut takes half of the last double, the upper latitude bound, so the load gets through
    // the earlier fields before it runs out of data.
    CMemFile file(cut.data(), static_cast<UINT>(cut.size()));
    CArchive ar(&file, CArchive::load);
    CPlainLLProperties partial;
    bool bThrown = false;
    try
    {
        partial.Serialize(ar);
    }
    catch (CArchiveException* e)
    {
        // MFC exceptions are thrown as pointers, and the handler that ends them must free them
        // with Delete.
        e->Delete();
        bThrown = true;
    }
    EXPECT_TRUE(bThrown);
}

TEST(LLMarkers, TheCitiesFillAnEmptyListOnceAndThePolesAreRed)
{
    CPlainLLProperties props;
    EXPECT_EQ(0, props.LoadCityMarkers().GetSize());
    props.m_bShowCityMarkers = true;
    // A reference to the list itself, so the SetSize below changes what the next LoadCityMarkers
    // call finds. One entry is enough to stop a refill.
    auto& markers = props.LoadCityMarkers();
    ASSERT_EQ(76, markers.GetSize());
    EXPECT_STREQ("Anchorage\nAlaska, USA", markers[0].m_strText);
    EXPECT_DOUBLE_EQ(-150.0 * 3600.0, markers[0].m_lfLongitude);
    EXPECT_DOUBLE_EQ(61.17 * 3600.0, markers[0].m_lfLatitude);
    EXPECT_EQ(COLORREF(-1), markers[0].m_clr);
    EXPECT_STREQ("Bermuda", markers[6].m_strText); // country equal to the city
    EXPECT_STREQ("Manila\nThe Phillipines", markers[38].m_strText);
    EXPECT_STREQ("North Pole", markers[74].m_strText);
    EXPECT_EQ(RGB(255, 0, 0), markers[74].m_clr);
    EXPECT_DOUBLE_EQ(-324000.0, markers[75].m_lfLatitude);
    EXPECT_EQ(RGB(255, 0, 0), markers[75].m_clr);
    // An owner's own list stays.
    markers.SetSize(1);
    EXPECT_EQ(1, props.LoadCityMarkers().GetSize());
    props.m_bShowCityMarkers = false;
    EXPECT_EQ(0, props.LoadCityMarkers().GetSize());
}

} // namespace
