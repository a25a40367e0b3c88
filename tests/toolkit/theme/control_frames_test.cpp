// Edit and combo-box frames: the ring colours of every state in the base, XP,
// Office 2003 and skinned Office 2007 forms, the drop-down button and its
// arrow, the skinned button cells and border colours per state, and no frame
// painter touching a pixel outside its rectangle.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "scripted_visual_style.h"
#include "synthetic_skins.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_control_frames.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace control_frames_test {

namespace {

using namespace button_paint;
using FrameData = CExtPaintManager::ControlFramePaintData;
using ComboData = CExtPaintManager::ComboBoxPaintData;

// What the surface holds before painting: no painter uses this colour.
constexpr COLORREF kMark = RGB(1, 2, 3);
// Right and bottom are exclusive, as in every Windows rectangle: the frame is 60 x 22 pixels and
// its last painted pixel is (69, 31). The probe points below are literal numbers derived from this
// rectangle, so moving it means recalculating them all.
const RECT kFrame = {10, 10, 70, 32};
constexpr int kDropWidth = 15;
// The combo's button area one pixel inside the frame, and its face.
const RECT kButton = {54, 11, 69, 31};
// The button is the frame shrunk by one pixel and cut to kDropWidth at the right, so its left edge
// is 69 - 15 = 54. The face lies one pixel further in on each side.
const RECT kButtonFace = {55, 12, 68, 30};

// A theme prepared as an installation prepares it, whose drop-down fields
// have the standard button width.
template <class Base>
class Probe : public Base
{
public:
    // The call stands in this constructor's body because Base is complete by then and virtual
    // calls already reach the override below.
    Probe() { Prepare(*this); }
    // Ignores the owner, so the button lies at kButton even when a test passes no control at all.
    int GetFieldDropDownButtonWidth(CObject*, LPARAM) override { return kDropWidth; }
};

// A control with a background colour of its own.
constexpr COLORREF kOwnColor = RGB(250, 240, 10);
// The paint data takes its owner as a CObject pointer, hence the first base; the colour is
// answered through the second one. The class declares no runtime class of its own, so
// GetRuntimeClass() reports it as CObject.
class CColouredControl : public CObject, public CExtBackgroundColorThemeServices
{
public:
    COLORREF QueryBackgroundColor() override { return kOwnColor; }
};

using ColorOf = std::function<COLORREF(CExtPaintManager&)>;

// The lookup waits until a theme is passed in. One table of expectations can therefore serve
// several themes, each answering with its own colour for the same id, as XpEditCases() does for XP
// and Office 2003.
ColorOf Id(int nColor)
{
    return [nColor](CExtPaintManager& pm) { return pm.GetColor(nColor); };
}
// The three numbers shift hue, lightness and saturation, so only the lightness drops, by 0.1.
ColorOf Darkened(int nColor)
{
    return [nColor](CExtPaintManager& pm) { return CExtPaintManager::AdjustColorHLS(pm.GetColor(nColor), 0, -0.1, 0); };
}
// Through the lightness adjustment without a change (not always the same
// colour exactly).
ColorOf Unchanged(int nColor)
{
    return [nColor](CExtPaintManager& pm) { return CExtPaintManager::AdjustColorHLS(pm.GetColor(nColor), 0, 0, 0); };
}
// Ignores the theme. It serves colours a test sets itself, and with kMark it states that a pixel
// must stay unpainted.
ColorOf Fixed(COLORREF clr)
{
    return [clr](CExtPaintManager&) { return clr; };
}

// A surface on which untouched pixels can be told from painted ones, because everything starts out
// as kMark. Call Reset() before each case whose pixels are checked, or what the previous case
// painted passes for the new result.
class Canvas
{
public:
    Canvas() : m_surface(100, 50) { Reset(); }
    void Reset()
    {
        m_surface.Clear();
        m_surface.DC().FillSolidRect(0, 0, 100, 50, kMark);
    }
    CDC& DC() { return m_surface.DC(); }
    COLORREF At(int x, int y) const { return m_surface.At(x, y); }
    const Surface& surface() const { return m_surface; }
    // How many pixels of the one-pixel ring around the rectangle were painted.
    int PaintedOutside(const RECT& rc) const
    {
        // The ring's unpainted pixels are the marks in the inflated rectangle less those in the
        // rectangle itself; the rest of the ring was painted. For kFrame the inflated size is 62 x
        // 24, so the ring has 2 * (62 + 24) - 4 = 168 pixels, which equals 1488 - 1320. The
        // rectangle must keep at least one pixel of distance from the surface's border, or part of
        // the ring falls off it.
        CRect rcRing(rc);
        rcRing.InflateRect(1, 1);
        const int nRing = 2 * (rcRing.Width() + rcRing.Height()) - 4;
        return nRing - (m_surface.Count(rcRing, kMark) - m_surface.Count(rc, kMark));
    }

private:
    Surface m_surface;
};

// ---- edit frames ---------------------------------------------------------

struct EditCase
{
    const char* pszState;
    bool bHover, bFocused, bEnabled;
    // The frame's edge (top-left and bottom-right) and the ring one pixel in.
    ColorOf edgeTopLeft, edgeBottomRight, ringTopLeft, ringBottomRight;
};

// Paints each case on a fresh canvas and probes opposite corners of the two outer rings. Two
// corners are needed because a sunken or raised ring has one colour at the top left and another at
// the bottom right.
void CheckEditFrames(CExtPaintManager& pm, CObject* pOwner, const std::vector<EditCase>& cases)
{
    Canvas canvas;
    for (const EditCase& c : cases)
    {
        SCOPED_TRACE(c.pszState);
        canvas.Reset();
        // The constructor takes enabled before focused, whereas EditCase lists focused before
        // enabled. Swapping the two compiles without complaint, as all of them are bool.
        FrameData data(pOwner, kFrame, true, c.bHover, c.bEnabled, c.bFocused, false);
        pm.PaintControlFrame(canvas.DC(), data);
        EXPECT_EQ(c.edgeTopLeft(pm), canvas.At(10, 10));
        EXPECT_EQ(c.edgeBottomRight(pm), canvas.At(69, 31));
        EXPECT_EQ(c.ringTopLeft(pm), canvas.At(11, 11));
        EXPECT_EQ(c.ringBottomRight(pm), canvas.At(68, 30));
        EXPECT_EQ(kMark, canvas.At(40, 20)) << "the inside is the control's";
    }
}

TEST(EditFramePaint, BaseRingsOfEveryState)
{
    // Hover or focus alone gives a sunken inner ring inside a flat edge. Both together move the
    // shadow and highlight pair out to the edge and put a darker pair inside it.
    Probe<CExtPaintManager> pm;
    CheckEditFrames(pm, nullptr,
                    {
                        {"normal", false, false, true, Darkened(COLOR_3DFACE), Darkened(COLOR_3DFACE), Id(COLOR_WINDOW),
                         Id(COLOR_WINDOW)},
                        {"hovered", true, false, true, Id(1000), Id(1000), Id(COLOR_3DSHADOW), Id(COLOR_3DHIGHLIGHT)},
                        {"focused", false, true, true, Id(1000), Id(1000), Id(COLOR_3DSHADOW), Id(COLOR_3DHIGHLIGHT)},
                        {"hovered and focused", true, true, true, Id(COLOR_3DSHADOW), Id(COLOR_3DHIGHLIGHT),
                         Id(COLOR_3DDKSHADOW), Id(COLOR_3DFACE)},
                        {"disabled", false, false, false, Id(1000), Id(1000), Id(COLOR_WINDOW), Id(COLOR_WINDOW)},
                    });
}

// The XP rules: shared by XP and by Office 2003 for an owner that is no
// window (no docker background around it).
std::vector<EditCase> XpEditCases()
{
    // Unlike the base, these rings have no light and dark side: both corners expect the same
    // colour. Hover or focus alone colours the inner ring with 2004, and both together extend that
    // colour to the edge.
    return {
        {"normal", false, false, true, Darkened(1000), Darkened(1000), Id(COLOR_WINDOW), Id(COLOR_WINDOW)},
        {"hovered", true, false, true, Id(1000), Id(1000), Id(2004), Id(2004)},
        {"focused", false, true, true, Id(1000), Id(1000), Id(2004), Id(2004)},
        {"hovered and focused", true, true, true, Id(2004), Id(2004), Id(2004), Id(2004)},
        {"disabled", false, false, false, Id(1000), Id(1000), Id(COLOR_WINDOW), Id(COLOR_WINDOW)},
    };
}

TEST(EditFramePaint, XpAndOffice2003RingsOfEveryState)
{
    Probe<CExtPaintManagerXP> xp;
    CheckEditFrames(xp, nullptr, XpEditCases());
    Probe<CExtPaintManagerOffice2003> office2003;
    CheckEditFrames(office2003, nullptr, XpEditCases());
}

TEST(EditFramePaint, Office2007RingsInTheComboBorderColour)
{
    Probe<CExtPaintManagerOffice2007_R2_LunaBlue> pm;
    const ColorOf border = Fixed(pm.m_arrClrComboBorder[1]);
    // Pins the theme's table entry, so that the cases below compare against a known colour and not
    // merely against whatever the table holds. Edit frames use entry 1 even when not hovered,
    // while the skinned combo picks its entry by state.
    ASSERT_EQ(RGB(179, 199, 225), pm.m_arrClrComboBorder[1]);
    // Without a dialog colour the outer ring is left to the background.
    const ColorOf none = Fixed(kMark);
    CheckEditFrames(pm, nullptr,
                    {
                        {"normal", false, false, true, none, none, border, border},
                        {"hovered", true, false, true, none, none, border, border},
                        {"hovered and focused", true, true, true, border, border, border, border},
                        {"disabled", false, false, false, none, none, Id(COLOR_WINDOW), Id(COLOR_WINDOW)},
                    });
    Canvas canvas;
    // Looks one pixel further in than CheckEditFrames does, at the ring inside the border. A
    // disabled edit has the window colour at (11, 11) but the face colour here at (12, 12).
    for (bool bEnabled : {true, false})
    {
        canvas.Reset();
        FrameData data(nullptr, kFrame, true, false, bEnabled, false, false);
        pm.PaintControlFrame(canvas.DC(), data);
        EXPECT_EQ(pm.GetColor(bEnabled ? COLOR_WINDOW : COLOR_3DFACE), canvas.At(12, 12)) << bEnabled;
    }
}

TEST(EditFramePaint, TheControlsOwnColourFillsTheInnerRing)
{
    CColouredControl control;
    Probe<CExtPaintManager> base;
    Probe<CExtPaintManagerXP> xp;
    Probe<CExtPaintManagerOffice2007_R2_LunaBlue> office2007;
    // The probe point differs because the Office 2007 form has its border at (11, 11), which
    // pushes the control's colour one pixel further in.
    const struct
    {
        CExtPaintManager* pPm;
        POINT ptInner;
    } cases[] = {{&base, {11, 11}}, {&xp, {11, 11}}, {&office2007, {12, 12}}};
    Canvas canvas;
    for (const auto& c : cases)
    {
        canvas.Reset();
        FrameData data(&control, kFrame, true, false, true, false, false);
        c.pPm->PaintControlFrame(canvas.DC(), data);
        EXPECT_EQ(kOwnColor, canvas.At(c.ptInner.x, c.ptInner.y)) << c.pPm->GetRuntimeClass()->m_lpszClassName;
    }
}

// ---- combo frames ----------------------------------------------------------

struct ComboCase
{
    const char* pszState;
    // Applied to an enabled combo that is neither hovered nor pushed, so each case names only what
    // departs from that.
    std::function<void(ComboData&)> setUp;
    ColorOf edgeTopLeft, edgeBottomRight, ring, buttonRing, arrow;
};

ComboData MakeCombo(CObject* pOwner = nullptr)
{
    return ComboData(pOwner, kFrame, false, false, true, false);
}

// Probes the sides at height 20, clear of the corners, apart from the two edge corners. The
// arrow's rows of 5, 3 and 1 pixels give the count of nine, which holds only while no other part
// of the button has the arrow's colour; a theme colour equal to it would break the count.
void CheckCombos(CExtPaintManager& pm, const std::vector<ComboCase>& cases)
{
    Canvas canvas;
    for (const ComboCase& c : cases)
    {
        SCOPED_TRACE(c.pszState);
        canvas.Reset();
        ComboData data = MakeCombo();
        c.setUp(data);
        pm.PaintComboFrame(canvas.DC(), data);
        EXPECT_EQ(c.edgeTopLeft(pm), canvas.At(10, 10));
        EXPECT_EQ(c.edgeBottomRight(pm), canvas.At(69, 31));
        EXPECT_EQ(c.ring(pm), canvas.At(11, 20));
        EXPECT_EQ(c.buttonRing(pm), canvas.At(kButton.left, 20));
        // The 5x3 arrow: nine pixels of its colour inside the button.
        EXPECT_EQ(9, canvas.surface().Count(kButton, c.arrow(pm)));
        EXPECT_EQ(kMark, canvas.At(30, 20)) << "the edit part is the control's";
    }
}

TEST(ComboFramePaint, BaseRingsButtonAndArrowOfEveryState)
{
    Probe<CExtPaintManager> pm;
    const auto hover = [](ComboData& d) { d.m_bHover = true; };
    // A caller's border colour replaces the edge, and a caller's background replaces both the
    // inner ring and the button's ring. The arrow keeps its colour in all four states.
    CheckCombos(
        pm, {
                {"normal", [](ComboData&) {}, Id(1000), Id(1000), Darkened(1000), Id(COLOR_WINDOW), Id(COLOR_BTNTEXT)},
                {"hovered", hover, Id(1010), Id(1007), Darkened(1000), Darkened(1000), Id(COLOR_BTNTEXT)},
                {"disabled", [](ComboData& d) { d.m_bEnabled = false; }, Id(1000), Id(1000), Id(1006), Id(COLOR_3DFACE),
                 Id(COLOR_BTNTEXT)},
                {"own colours",
                 [](ComboData& d) {
                     d.m_clrBackground = RGB(0, 200, 0);
                     d.m_clrBorder = RGB(200, 0, 0);
                 },
                 Fixed(RGB(200, 0, 0)), Fixed(RGB(200, 0, 0)), Fixed(RGB(0, 200, 0)), Fixed(RGB(0, 200, 0)),
                 Id(COLOR_BTNTEXT)},
            });
    // The arrow of a pushed button moves by one pixel right and down.
    Canvas released, pushed;
    // One data object is painted twice with only the pushed flag changed, on separate canvases, so
    // that the two arrows can be compared by their bounds.
    ComboData data = MakeCombo();
    pm.PaintComboFrame(released.DC(), data);
    data.m_bPushed = true;
    pm.PaintComboFrame(pushed.DC(), data);
    const COLORREF clrArrow = pm.GetColor(COLOR_BTNTEXT);
    CRect rcMoved = released.surface().Bounds(clrArrow);
    rcMoved.OffsetRect(1, 1);
    EXPECT_EQ(rcMoved, pushed.surface().Bounds(clrArrow));
    // The shifted arrow must still start inside the face, not on the button's own ring.
    EXPECT_TRUE(CRect(kButtonFace).PtInRect(rcMoved.TopLeft()));
}

std::vector<ComboCase> XpComboCases()
{
    const auto hover = [](ComboData& d) { d.m_bHover = true; };
    // Hovered and pushed share their ring colours and differ in the arrow. A hot border colour
    // replaces the edge only, leaving both inner rings at 2004. Without an outer frame the edge
    // stays unpainted, yet the ring inside it does not move outwards.
    return {
        {"normal", [](ComboData&) {}, Darkened(1000), Darkened(1000), Id(2001), Id(COLOR_WINDOW), Id(COLOR_BTNTEXT)},
        {"hovered", hover, Unchanged(1000), Unchanged(1000), Id(2004), Id(2004), Id(COLOR_BTNTEXT)},
        {"pushed", [](ComboData& d) { d.m_bPushed = true; }, Unchanged(1000), Unchanged(1000), Id(2004), Id(2004),
         Id(COLOR_3DDKSHADOW)},
        {"hot border",
         [](ComboData& d) {
             d.m_bHover = true;
             d.m_clrHotBorder = RGB(0, 0, 200);
         },
         Fixed(RGB(0, 0, 200)), Fixed(RGB(0, 0, 200)), Id(2004), Id(2004), Id(COLOR_BTNTEXT)},
        {"no outer frame", [](ComboData& d) { d.m_bNoOuterFrame = true; }, Fixed(kMark), Fixed(kMark), Id(2001),
         Id(COLOR_WINDOW), Id(COLOR_BTNTEXT)},
    };
}

TEST(ComboFramePaint, XpAndOffice2003RingsButtonAndArrowOfEveryState)
{
    Probe<CExtPaintManagerXP> xp;
    CheckCombos(xp, XpComboCases());
    // Without an owner the Office 2003 line takes the XP body.
    Probe<CExtPaintManagerOffice2003> office2003;
    CheckCombos(office2003, XpComboCases());

    // A disabled combo: the button one pixel smaller, a grey arrow.
    Canvas canvas;
    ComboData data = MakeCombo();
    data.m_bEnabled = false;
    xp.PaintComboFrame(canvas.DC(), data);
    // Compared through the zero adjustment, as Unchanged() does, because the conversion to hue,
    // lightness and saturation and back can alter the plain colour slightly.
    EXPECT_EQ(CExtPaintManager::AdjustColorHLS(xp.GetColor(1000), 0, 0, 0), canvas.At(10, 10));
    EXPECT_EQ(9, canvas.surface().Count(kButton, xp.GetColor(COLOR_GRAYTEXT)));
}

// Combo boxes and edits owned by real windows inside a frame, whose docker
// background continues the frame's band.
class FramedControls : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The frame must come from the heap: CFrameWnd deletes itself once its window is
        // destroyed. The windows serve only as owners here, since the tests paint on a Canvas.
        m_pFrame = new CFrameWnd;
        ASSERT_TRUE(m_pFrame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, CRect(10, 10, 400, 300)));
        m_pCombo = new CComboBox;
        ASSERT_TRUE(m_pCombo->Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(20, 10, 100, 32), m_pFrame, 1));
        m_pEdit = new CWnd;
        ASSERT_TRUE(m_pEdit->Create(AfxRegisterWndClass(0), nullptr, WS_CHILD | WS_VISIBLE, CRect(20, 40, 100, 62),
                                    m_pFrame, 2));
    }
    void TearDown() override
    {
        // Destroying the frame also destroys its child windows. There is no delete for the frame,
        // as it frees itself. The test for null covers a SetUp() that stopped before creating it.
        if (m_pFrame != nullptr)
            m_pFrame->DestroyWindow();
    }

    CFrameWnd* m_pFrame = nullptr;
    CComboBox* m_pCombo = nullptr;
    CWnd* m_pEdit = nullptr;
};

TEST_F(FramedControls, SkinnedComboDrawsTheButtonCellAndBorderOfEachState)
{
    Probe<CExtPaintManagerOffice2007_R2_LunaBlue> pm;
    // The synthetic skin gives cells recognisable colours, so a single pixel tells which bitmap
    // and which state it was drawn from.
    synthetic_skins::Install(pm);
    const struct
    {
        const char* pszState;
        bool bHover, bPushed, bEnabled;
        // Indexes both the cells of the button bitmap and the theme's border colours, so the two
        // must keep the same order of states.
        int nState;
    } cases[] = {
        {"normal", false, false, true, 0},
        {"hovered", true, false, true, 1},
        {"pushed", false, true, true, 2},
        {"disabled", false, false, false, 3},
    };
    Canvas canvas;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pszState);
        canvas.Reset();
        ComboData data(m_pCombo, kFrame, c.bHover, c.bPushed, c.bEnabled, false);
        pm.PaintComboFrame(canvas.DC(), data);
        // Column 61 is the middle of the button, which spans columns 54 to 68.
        EXPECT_EQ(synthetic_skins::CellColor("m_bmpComboDropButton", c.nState), canvas.At(61, 20))
            << synthetic_skins::Describe(canvas.At(61, 20));
        EXPECT_EQ(pm.m_arrClrComboBorder[c.nState], canvas.At(11, 20));
        // The bottom side of the ring: the frame's last row is 31, so the row one pixel in is 30.
        EXPECT_EQ(pm.m_arrClrComboBorder[c.nState], canvas.At(40, 30));
        EXPECT_EQ(kMark, canvas.At(10, 10)) << "the outermost ring stays the caller's";
        EXPECT_EQ(kMark, canvas.At(30, 20)) << "the edit part is the control's";
    }

    // A caller's colour, no owner or no skin: no skinned drop-down button.
    ComboData coloured(m_pCombo, kFrame, false, false, true, false);
    coloured.m_clrBackground = RGB(0, 200, 0);
    ComboData unowned(nullptr, kFrame, false, false, true, false);
    // Describe() names the bitmap a colour belongs to. Not finding the button's name proves only
    // that the skinned cell was not drawn, and leaves open what was painted instead.
    for (ComboData* pData : {&coloured, &unowned})
    {
        canvas.Reset();
        pm.PaintComboFrame(canvas.DC(), *pData);
        EXPECT_EQ(std::string::npos, synthetic_skins::Describe(canvas.At(61, 20)).find("m_bmpComboDropButton"));
    }
    // Must stay the last step, since the theme has no button bitmap from here on.
    pm.m_bmpComboDropButton.Empty();
    canvas.Reset();
    ComboData data(m_pCombo, kFrame, false, false, true, false);
    pm.PaintComboFrame(canvas.DC(), data);
    EXPECT_EQ(std::string::npos, synthetic_skins::Describe(canvas.At(61, 20)).find("m_bmpComboDropButton"));
}

TEST_F(FramedControls, LunaBlueComboBorderOfTheNormalState)
{
    Probe<CExtPaintManagerOffice2007_R2_LunaBlue> pm;
    // This test keeps the theme's own skin and installs no synthetic one. Without the bitmap the
    // combo would take the unskinned path, and the colours below would say nothing about the
    // skinned border.
    ASSERT_FALSE(pm.m_bmpComboDropButton.IsEmpty());
    Canvas canvas;
    ComboData data(m_pCombo, kFrame, false, false, true, false);
    pm.PaintComboFrame(canvas.DC(), data);
    EXPECT_EQ(RGB(171, 193, 222), canvas.At(11, 20));
    EXPECT_EQ(RGB(171, 193, 222), canvas.At(68, 30));
}

// The native theme draws the "EDIT" and "COMBOBOX" visual styles in the
// state of the control; without a window or without visual styles it paints
// as the base.
TEST_F(FramedControls, NativeFramesFollowTheVisualStyle)
{
    Probe<CExtPaintManagerNativeXP> pm;
    // Records the parts drawn through the visual style. The state checks read that record and not
    // the pixels, so it is reset for each case while the canvas is not.
    scripted_visual_style::Script style;
    Canvas canvas;
    const struct
    {
        const char* pszState;
        bool bHover, bFocused, bEnabled, bReadOnly;
        int nState;
    } edits[] = {
        {"normal", false, false, true, false, 1}, {"hovered", true, false, true, false, 2},
        {"focused", true, true, true, false, 5},  {"read-only", true, true, true, true, 6},
        {"disabled", true, true, false, true, 4},
    };
    for (const auto& c : edits)
    {
        SCOPED_TRACE(c.pszState);
        style.Reset();
        FrameData data(m_pEdit, kFrame, true, c.bHover, c.bEnabled, c.bFocused, c.bReadOnly);
        pm.PaintControlFrame(canvas.DC(), data);
        const auto parts = style.DrawnOf("EDIT");
        ASSERT_EQ(1u, parts.size());
        EXPECT_EQ(1, parts[0].nPart);
        EXPECT_EQ(c.nState, parts[0].nState);
        EXPECT_EQ(CRect(kFrame), CRect(parts[0].rc));
    }

    // Before Vista the button lies one pixel inside the frame, from (54, 11) to (69, 31), the same
    // as kButton. From Vista on it takes the full height at the right edge, from (55, 10) to (70,
    // 32).
    CRect rcFrame(kFrame);
    if (!g_PaintManager.m_bOsVistaPlus)
        rcFrame.DeflateRect(1, 1);
    const CRect rcButton(rcFrame.right - kDropWidth, rcFrame.top, rcFrame.right, rcFrame.bottom);
    // Here too the flags overlap: disabled beats pushed, and pushed beats hovered.
    const struct
    {
        const char* pszState;
        bool bHover, bPushed, bEnabled;
        int nState;
    } combos[] = {
        {"normal", false, false, true, 1},
        {"hovered", true, false, true, 2},
        {"pushed", true, true, true, 3},
        {"disabled", true, true, false, 4},
    };
    for (const auto& c : combos)
    {
        SCOPED_TRACE(c.pszState);
        style.Reset();
        ComboData data(m_pCombo, kFrame, c.bHover, c.bPushed, c.bEnabled, false);
        pm.PaintComboFrame(canvas.DC(), data);
        const auto parts = style.DrawnOf("COMBOBOX");
        ASSERT_EQ(2u, parts.size());
        // The order counts: part 0 covers the whole frame and would paint over the button if it
        // were drawn second.
        EXPECT_EQ(0, parts[0].nPart);
        EXPECT_EQ(CRect(kFrame), CRect(parts[0].rc));
        EXPECT_EQ(1, parts[1].nPart);
        EXPECT_EQ(rcButton, CRect(parts[1].rc));
        EXPECT_EQ(c.nState, parts[1].nState);
    }

    // No window to ask the style for: the base rings.
    style.Reset();
    // Needed here because this check reads a pixel, and the canvas still holds what the cases
    // above painted.
    canvas.Reset();
    FrameData data(nullptr, kFrame, true, false, true, false, false);
    pm.PaintControlFrame(canvas.DC(), data);
    EXPECT_TRUE(style.Drawn().empty());
    EXPECT_EQ(pm.GetColor(COLOR_WINDOW), canvas.At(11, 11));
}

// No frame painter of any form touches a pixel outside its rectangle, in any
// state, with or without a window owner (whose docker background covers the
// whole window) and with the button on either side.
TEST_F(FramedControls, NothingIsPaintedOutsideTheRectangle)
{
    // The themes differ in type, so they are held by base pointer.
    std::vector<std::unique_ptr<CExtPaintManager>> themes;
    themes.emplace_back(new Probe<CExtPaintManager>);
    themes.emplace_back(new Probe<CExtPaintManagerXP>);
    themes.emplace_back(new Probe<CExtPaintManagerOffice2003>);
    themes.emplace_back(new Probe<CExtPaintManagerOffice2007_R2_LunaBlue>);
    themes.emplace_back(new Probe<CExtPaintManagerNativeXP>);
    CColouredControl coloured;
    CObject* const arrOwners[] = {nullptr, m_pCombo, m_pEdit, &coloured};
    Canvas canvas;
    for (const auto& pTheme : themes)
    {
        CExtPaintManager& pm = *pTheme;
        for (CObject* pOwner : arrOwners)
            for (int nFlags = 0; nFlags < 16; ++nFlags)
            {
                // Bit 4 is inverted, so that 0 is a plain enabled control. The second and fourth
                // flags change meaning with the painter: for edits they are focused and read-only,
                // for combos pushed and the constructor's last argument. Number 6, for example, is
                // a disabled edit with focus, then a disabled combo that is pushed.
                const bool bHover = (nFlags & 1) != 0, bSecond = (nFlags & 2) != 0, bEnabled = (nFlags & 4) == 0,
                           bFourth = (nFlags & 8) != 0;
                // Probe declares no runtime class, so the name printed is that of the theme it
                // wraps. The coloured control appears as CObject.
                const std::string strCase = std::string(pm.GetRuntimeClass()->m_lpszClassName) + " owner " +
                                            (pOwner == nullptr ? "none" : pOwner->GetRuntimeClass()->m_lpszClassName) +
                                            " flags " + std::to_string(nFlags);
                canvas.Reset();
                FrameData edit(pOwner, kFrame, true, bHover, bEnabled, bSecond, bFourth);
                pm.PaintControlFrame(canvas.DC(), edit);
                EXPECT_EQ(0, canvas.PaintedOutside(kFrame)) << "edit frame, " << strCase;

                // Cleared again between the two painters, so that a stray pixel of the edit frame
                // is not blamed on the combo.
                canvas.Reset();
                ComboData combo(pOwner, kFrame, bHover, bSecond, bEnabled, bFourth);
                pm.PaintComboFrame(canvas.DC(), combo);
                EXPECT_EQ(0, canvas.PaintedOutside(kFrame)) << "combo frame, " << strCase;
            }
    }
}

} // namespace

} // namespace control_frames_test
