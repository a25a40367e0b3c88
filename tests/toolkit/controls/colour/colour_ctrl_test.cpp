// CExtColorCtrl: the gesture and its notifications, the colour block, the
// swallowed messages, the mode names and table, and the cell archive.
#include "tests/toolkit/controls/colour/colour_test_support.h"

#include "tests/support/real_input.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/core/paint_manager.h"

#include <cstring>

using colour_test::ColourCtrlTest;
using colour_test::Notifications;

namespace {

// Grey-scale mixer at 200 x 532: the column x 77..123 (w = 46), level i
// from i * 512 / 256 + 10, two pixels tall, no overlap.
constexpr int kGreyColumnX = 100;
// The 256 levels of two pixels take 512 rows, and the margins of 10 above and below make 532.
// Another height would change the cell size and break GreyLevelY.
constexpr int kMixerHeight = 532;
// The upper of the two pixel rows of level i: level 200 covers y 410 and 411, and level 255 ends
// at 521.
int GreyLevelY(int i)
{
    return 2 * i + 10;
}

} // namespace

TEST_F(ColourCtrlTest, PressNotifiesOnceWithThePreviousColourAndAPressWithoutChangeSendsNothing)
{
    Create(6, 200, kMixerHeight);
    Select(RGB(7, 8, 9));
    // The press first moves the selected colour into the previous slot and then takes the colour
    // under the mouse, hence (7, 8, 9) as the previous one.
    Click(kGreyColumnX, GreyLevelY(200));
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].hWndCtrl, m_ctrl.GetSafeHwnd());
    EXPECT_EQ(Notifications()[0].clrSelected, RGB(200, 200, 200));
    EXPECT_EQ(Notifications()[0].clrPrevious, RGB(7, 8, 9));
    EXPECT_EQ(Notifications()[0].clrReference, RGB(255, 255, 255));

    // The same cell again: nothing sent, the previous colour stays.
    Click(kGreyColumnX, GreyLevelY(200));
    EXPECT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(m_ctrl.m_selClrs.m_clrPrevious, RGB(7, 8, 9));

    // A drag over two more levels: one notification per change.
    Press(kGreyColumnX, GreyLevelY(100));
    // Stays inside the level just pressed, so it must not notify. The count therefore goes from 1
    // to 2 at the press on 100 and to 3 at the move to 50.
    Move(kGreyColumnX, GreyLevelY(100) + 0);
    Move(kGreyColumnX, GreyLevelY(50));
    Release(kGreyColumnX, GreyLevelY(50));
    ASSERT_EQ(Notifications().size(), 3u);
    EXPECT_EQ(Notifications()[2].clrSelected, RGB(50, 50, 50));
    // During a drag the previous colour follows too: it is the one selected just before this
    // change, not the one from before the press.
    EXPECT_EQ(Notifications()[2].clrPrevious, RGB(100, 100, 100));
}

TEST_F(ColourCtrlTest, RealClickAndDragThroughTheMouseCapture)
{
    Create(6, 200, kMixerHeight);
    Select(RGB(1, 2, 3));
    CPoint pt(kGreyColumnX, GreyLevelY(30));
    // Real mouse input is placed in screen coordinates, unlike the sent messages of the other
    // tests.
    m_ctrl.ClientToScreen(&pt);
    test_support::MouseMoveTo(pt);
    test_support::MouseButton(MOUSEEVENTF_LEFTDOWN);
    // Injected input arrives through the message queue, so it has to be worked off before the
    // state is checked.
    test_support::Settle();
    EXPECT_TRUE(m_ctrl.IsTracking());
    EXPECT_EQ(::GetCapture(), m_ctrl.GetSafeHwnd());
    // Dragged down the column.
    CPoint ptOut(kGreyColumnX, GreyLevelY(240));
    m_ctrl.ClientToScreen(&ptOut);
    test_support::MouseMoveTo(ptOut);
    test_support::Settle();
    test_support::MouseButton(MOUSEEVENTF_LEFTUP);
    test_support::Settle();
    EXPECT_FALSE(m_ctrl.IsTracking());
    EXPECT_EQ(Selected(), RGB(240, 240, 240));
    ASSERT_EQ(Notifications().size(), 2u);
    EXPECT_EQ(Notifications()[0].clrSelected, RGB(30, 30, 30));
    EXPECT_EQ(Notifications()[1].clrPrevious, RGB(30, 30, 30));
}

TEST_F(ColourCtrlTest, SetSelectedColorNotifiesOnlyAChangeButAlwaysHandsTheColourToTheMode)
{
    Create(6, 200, kMixerHeight);
    Select(RGB(40, 40, 40));
    // Puts the mode out of step with the control behind its back. The next call selects the colour
    // that is already selected, so no notification is due, but the mode must come back from 90 to
    // 40.
    m_ctrl.GetModeData(6)->SetColor(RGB(90, 90, 90));
    m_ctrl.SetSelectedColor(RGB(40, 40, 40), true);
    EXPECT_TRUE(Notifications().empty());
    EXPECT_EQ(m_ctrl.GetModeData(6)->m_clr, RGB(40, 40, 40));
    // Repainted: the highlight frame lies outside the cell of level 40.
    EXPECT_EQ(Print().GetPixel(kGreyColumnX, GreyLevelY(40) - 3), RGB(0, 0, 0));

    m_ctrl.SetSelectedColor(RGB(60, 60, 60), true);
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].clrSelected, RGB(60, 60, 60));
    // Only the mouse moves the selected colour into the previous slot.
    EXPECT_EQ(m_ctrl.m_selClrs.m_clrPrevious, RGB(255, 255, 255));
}

TEST_F(ColourCtrlTest, AColourWrittenIntoTheBlockReachesTheModeAtTheNextPressBeforeTheHitTest)
{
    // RGB mixer: the red column is the grey-scale column moved left by
    // w + 20 = 66; level 10 of it with RGB(1, 2, 3) gives RGB(10, 2, 3).
    Create(5, 200, kMixerHeight);
    Select(RGB(200, 200, 200));
    // Written straight into the block, so neither the control nor its mode hears of it before the
    // press.
    m_ctrl.m_selClrs.m_clrSelected = RGB(1, 2, 3);
    Click(kGreyColumnX - 66, GreyLevelY(10));
    // Green and blue come from the block. With a hit test made before the mode had the new colour,
    // the result would be (10, 200, 200).
    EXPECT_EQ(Selected(), RGB(10, 2, 3));
    ASSERT_EQ(Notifications().size(), 1u);
    EXPECT_EQ(Notifications()[0].clrPrevious, RGB(1, 2, 3));
}

TEST_F(ColourCtrlTest, OtherButtonsDoubleClicksAndKeyUpsDoNothingAndAKeyEndsADrag)
{
    Create(6, 200, kMixerHeight);
    Select(RGB(5, 5, 5));
    const UINT swallowed[] = {WM_RBUTTONDOWN, WM_RBUTTONUP,     WM_RBUTTONDBLCLK, WM_MBUTTONDOWN,
                              WM_MBUTTONUP,   WM_MBUTTONDBLCLK, WM_LBUTTONDBLCLK, WM_KEYUP};
    for (UINT message : swallowed)
    {
        // The point lies on level 77 and the left button is reported as down, so a message
        // mistaken for a press or a drag would select (77, 77, 77).
        m_ctrl.SendMessage(message, MK_LBUTTON, colour_test::Point(kGreyColumnX, GreyLevelY(77)));
        EXPECT_EQ(Selected(), RGB(5, 5, 5)) << message;
        EXPECT_FALSE(m_ctrl.IsTracking()) << message;
    }
    EXPECT_TRUE(Notifications().empty());

    Press(kGreyColumnX, GreyLevelY(20));
    EXPECT_TRUE(m_ctrl.IsTracking());
    // A key going down ends the drag and gives the capture back, but it does not undo the choice:
    // level 20 stays selected.
    m_ctrl.SendMessage(WM_KEYDOWN, VK_SHIFT, 0);
    EXPECT_FALSE(m_ctrl.IsTracking());
    EXPECT_NE(::GetCapture(), m_ctrl.GetSafeHwnd());
    // With the tracking over, a move across level 90 no longer selects anything.
    Move(kGreyColumnX, GreyLevelY(90));
    EXPECT_EQ(Selected(), RGB(20, 20, 20));
}

TEST_F(ColourCtrlTest, ModeIndexOutsideTheTableIsRefused)
{
    Create(4);
    // The modes run from 0 to 15. An index outside them leaves the current mode in place, whereas
    // the constructor below, having none to keep, falls back to 0.
    m_ctrl.SetMode(16);
    EXPECT_EQ(m_ctrl.GetMode(), 4);
    m_ctrl.SetMode(-1);
    EXPECT_EQ(m_ctrl.GetMode(), 4);
    CExtColorCtrl outOfRange(16);
    EXPECT_EQ(outOfRange.GetMode(), 0);
    // Creation through the runtime class uses the default constructor, which must give mode 0 and
    // no background colour of its own, told by COLORREF(-1).
    CExtColorCtrl* pMade = static_cast<CExtColorCtrl*>(RUNTIME_CLASS(CExtColorCtrl)->CreateObject());
    ASSERT_NE(pMade, nullptr);
    EXPECT_EQ(pMade->GetMode(), 0);
    EXPECT_EQ(pMade->GetBkColor(), COLORREF(-1));
    delete pMade;
}

TEST_F(ColourCtrlTest, PrintAndTextMessagesPaintAndUiStateIsAnswered)
{
    Create(15);
    Select(RGB(255, 0, 0));
    EXPECT_EQ(m_ctrl.SendMessage(WM_UPDATEUISTATE, 0, 0), 0);
    test_support::PixelCapture picture = Print();
    EXPECT_EQ(picture.GetPixel(100, 50), RGB(255, 0, 0));
    // The selected red does not fill the whole picture: this lower point still shows white.
    EXPECT_EQ(picture.GetPixel(100, 150), RGB(255, 255, 255));
    // The text message must report success although the control shows no text.
    EXPECT_NE(m_ctrl.SendMessage(WM_SETTEXT, 0, reinterpret_cast<LPARAM>("x")), 0);
}

TEST_F(ColourCtrlTest, WithoutABackgroundColourTheThemePaintsTheBackground)
{
    Create(4);
    // Written to the field directly; the picture is taken afterwards, so the painting reads the
    // new value without any further call.
    m_ctrl.m_clrBackground = COLORREF(-1);
    CExtPaintManager* pPM = m_ctrl.GetPaintManager();
    ASSERT_NE(pPM, nullptr);
    // The corner outside the cube: the dialog face colour 1000, unless the
    // theme paints its docker background there.
    if (!pPM->IsDockerBackgroundInherited(&m_ctrl))
    {
        EXPECT_EQ(Print().GetPixel(1, 1), pPM->GetColor(1000, &m_ctrl));
    }
    m_ctrl.m_clrBackground = RGB(1, 2, 3);
    EXPECT_EQ(Print().GetPixel(1, 1), RGB(1, 2, 3));
}

namespace {

// Answers no string, as a program without the toolkit's strings would.
class CNoStringsResourceManager : public CExtResourceManager
{
public:
    bool LoadString(CString& /*strText*/, UINT /*nStringId*/, WORD* /*pLangIdOut*/ = nullptr,
                    HINSTANCE* /*phModuleOut*/ = nullptr) override
    {
        // Leaves strText untouched, so a name that still appears must come from the control's own
        // fallback.
        return false;
    }
};

} // namespace

TEST(ColourCtrlModeNames, StringsFallbacksAndTheEmptyNames)
{
    EXPECT_STREQ(CExtColorCtrl::GetModeName(0), " basic colors");
    EXPECT_STREQ(CExtColorCtrl::GetModeName(14), " yellow axis");
    // Mode 15 is valid but has no name, so an empty answer does not tell it from an index outside
    // the table.
    EXPECT_STREQ(CExtColorCtrl::GetModeName(15), "");
    EXPECT_STREQ(CExtColorCtrl::GetModeName(16), "");
    EXPECT_STREQ(CExtColorCtrl::GetModeName(-1), "");

    // The installed manager is handed over and not deleted here.
    g_ResourceManager.InstallResourceManager(new CNoStringsResourceManager);
    EXPECT_STREQ(CExtColorCtrl::GetModeName(3), " hue, saturation and luminance - roller");
    EXPECT_STREQ(CExtColorCtrl::GetModeName(8), " cyan, magenta and yellow - mixer");
    EXPECT_STREQ(CExtColorCtrl::GetModeName(15), "");
    // Null brings the default manager back. Without this, later tests in the same program would
    // find no strings.
    g_ResourceManager.InstallResourceManager(nullptr);
}

namespace {

// Writes the cells through an archive and returns the raw bytes, so that the tests can check the
// format itself.
std::vector<BYTE> Store(CExtColorCtrl::cell_array_t& cells)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        CExtColorCtrl::SerializeCells(ar, cells);
        // Closing flushes the archive's buffer into the file; before that the length could be
        // short.
        ar.Close();
    }
    // Read before Detach, which takes the buffer out of the file and resets its length.
    const ULONGLONG n = file.GetLength();
    BYTE* p = file.Detach();
    std::vector<BYTE> bytes(p, p + n);
    // Detach passes the buffer to the caller, and CMemFile allocates with malloc, so free is the
    // match.
    free(p);
    return bytes;
}

// Takes the bytes by value because CMemFile wants a writable buffer. The file only borrows the
// copy, which lives until the function returns.
void Load(std::vector<BYTE> bytes, CExtColorCtrl::cell_array_t& cells)
{
    CMemFile file(bytes.data(), static_cast<UINT>(bytes.size()));
    CArchive ar(&file, CArchive::load);
    CExtColorCtrl::SerializeCells(ar, cells);
}

} // namespace

TEST(ColourCtrlCellArchive, RoundTripOf76ByteRecords)
{
    CExtColorCtrl::cell_array_t cells;
    cells.Add(CExtColorCtrl::cell_t(RGB(1, 2, 3)));
    cells[0].SetHexagon(20, 30, 10);
    CExtColorCtrl::cell_t rect(RGB(9, 8, 7));
    rect.SetRectangle(-1, 2, 300, 400);
    rect.m_nFlag = 0;
    cells.Add(rect);
    const std::vector<BYTE> bytes = Store(cells);
    // A count of two bytes, then per cell 4 bytes of colour, 16 of rectangle, 4 of flag, 48 for
    // six points and 4 for shape and padding: 76.
    ASSERT_EQ(bytes.size(), 2u + 2 * 76);
    const BYTE head[] = {2, 0, 1, 2, 3, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    // Second record: colour, rectangle, flag, points, shape 0, padding 0.
    const BYTE* r = bytes.data() + 2 + 76;
    // Numbers are stored low byte first: -1 is four times 0xFF, 300 is 44 + 1 * 256 and 400 is 144
    // + 1 * 256. The last four zeros are the flag.
    const BYTE rectBytes[] = {9, 8, 7, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0, 44, 1, 0, 0, 144, 1, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(r, rectBytes, sizeof rectBytes), 0);
    EXPECT_EQ(r[72], 0);
    EXPECT_EQ(bytes[2 + 72], 1); // the hexagon's shape
    EXPECT_EQ(bytes[2 + 20], 1); // the constructor's flag

    CExtColorCtrl::cell_array_t loaded;
    Load(bytes, loaded);
    ASSERT_EQ(loaded.GetSize(), 2);
    // Compares whole records, so the padding after the shape has to be the same in both and cannot
    // be left unset.
    EXPECT_EQ(std::memcmp(&loaded[0], &cells[0], 76), 0);
    EXPECT_EQ(std::memcmp(&loaded[1], &cells[1], 76), 0);
}

TEST(ColourCtrlCellArchive, LargeCountFormAndACountBeyondTheArchive)
{
    CExtColorCtrl::cell_array_t cells;
    // The smallest count that needs the long form, because 0xFFFF in the two-byte field is the
    // mark that a four-byte count follows.
    cells.SetSize(0xFFFF);
    const std::vector<BYTE> bytes = Store(cells);
    ASSERT_EQ(bytes.size(), 6u + 0xFFFFu * 76);
    // The mark FF FF, then 0x0000FFFF low byte first: six bytes before the first record.
    const BYTE head[] = {0xFF, 0xFF, 0xFF, 0xFF, 0, 0};
    EXPECT_EQ(std::memcmp(bytes.data(), head, sizeof head), 0);
    CExtColorCtrl::cell_array_t loaded;
    Load(bytes, loaded);
    EXPECT_EQ(loaded.GetSize(), 0xFFFF);

    // A count of 0x7FFFFFFF with one record: end of file, no huge array.
    std::vector<BYTE> shortBytes = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F};
    // Skips the six bytes of the count and copies exactly one record behind the false count.
    shortBytes.insert(shortBytes.end(), bytes.begin() + 6, bytes.begin() + 6 + 76);
    // Stays -1 if nothing is thrown, which then fails the check below.
    int nCause = -1;
    try
    {
        Load(shortBytes, loaded);
    }
    catch (CArchiveException* e)
    {
        nCause = e->m_cause;
        // MFC throws this exception as a pointer, and the handler that ends it has to release it.
        e->Delete();
    }
    EXPECT_EQ(nCause, CArchiveException::endOfFile);
}

TEST(ColourCtrlCell, SetHexagonRoundsHalfAwayFromZeroInSinglePrecision)
{
    // f = size * 0.57735026 * 0.5 in single precision: 10 -> 2.887,
    // 19 -> 5.485, 26 -> 7.506, 33 -> 9.526.
    struct Case
    {
        int x, y, size;
        POINT points[6];
    };
    // The outer points lie size / 2 from the centre in whole numbers, the side corners at y - f
    // and y + f rounded, and the lower three points one pixel further down. For {100, 50, 19}: 19
    // / 2 is 9, so x runs from 91 to 109 and the top is 41; 44.515 gives 45, 55.485 gives 55 + 1 =
    // 56, and the bottom is 50 + 9 + 1 = 60.
    const Case cases[] = {
        {0, 0, 10, {{-5, -3}, {0, -5}, {5, -3}, {5, 4}, {0, 6}, {-5, 4}}},
        {100, 50, 19, {{91, 45}, {100, 41}, {109, 45}, {109, 56}, {100, 60}, {91, 56}}},
        {0, 0, 26, {{-13, -8}, {0, -13}, {13, -8}, {13, 9}, {0, 14}, {-13, 9}}},
        {0, -10, 26, {{-13, -18}, {0, -23}, {13, -18}, {13, -1}, {0, 4}, {-13, -1}}},
        {7, 3, 33, {{-9, -7}, {7, -13}, {23, -7}, {23, 14}, {7, 20}, {-9, 14}}},
    };
    for (const Case& c : cases)
    {
        CExtColorCtrl::cell_t cell;
        cell.SetHexagon(c.x, c.y, c.size);
        for (int i = 0; i < 6; ++i)
        {
            EXPECT_EQ(cell.m_points[i].x, c.points[i].x) << c.size << " point " << i;
            EXPECT_EQ(cell.m_points[i].y, c.points[i].y) << c.size << " point " << i;
        }
    }
}
