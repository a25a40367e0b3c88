// Push buttons: faces and frames of every state in the base, XP, Office 2003
// and skinned Office 2007 forms, split buttons, drop-down arrows, caption
// colours (through the text drawing, no font pixels) and records that paint
// the same way twice.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "synthetic_skins.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <string>

namespace push_button_paint_test {

namespace {

using namespace button_paint;
using Data = CExtPaintManager::PushButtonPaintData;

// Right and bottom are exclusive, so the button is 80 x 30 and its last pixel is (89, 39), the
// point the frame checks sample.
const RECT kButton = {10, 10, 90, 40};
// A point of the face away from the frame, the icon and the caption.
const POINT kFace = {50, 25};

// The common starting record, rebuilt for each case so that no flag leaks from one to the next.
// The "normal" cases paint it unchanged, and the others switch on just the fields they need.
Data MakeButton()
{
    return Data(nullptr, true, kButton, "", nullptr, false, false, false, false, true, true, false, false, 1 | 8);
}

// The solid colour of a brush.
COLORREF BrushColor(CBrush& brush)
{
    // Zeroed first, so a brush without a valid handle reads as black instead of an undefined
    // colour.
    LOGBRUSH lb = {};
    ::GetObject(brush.GetSafeHandle(), sizeof(lb), &lb);
    return lb.lbColor;
}

// One row of a state table. The expected colours are functions of the manager, not values, because
// the same table runs against several managers and each resolves an id to its own colour.
struct StateCase
{
    const char* pszState;
    std::function<void(Data&)> setUp;
    std::function<COLORREF(CExtPaintManager&)> face;
    std::function<COLORREF(CExtPaintManager&)> outerTopLeft;
    std::function<COLORREF(CExtPaintManager&)> outerBottomRight;
};

// The id is captured by value, so the returned function stays valid after this call. The colour is
// looked up only when the check runs.
std::function<COLORREF(CExtPaintManager&)> Id(int nColor)
{
    return [nColor](CExtPaintManager& pm) { return pm.GetColor(nColor); };
}

// Paints every case from a fresh record on a cleared surface, then compares three pixels: the face
// and two opposite corners. Those corners suffice to tell a raised frame from a sunken one, since
// the two swap their light and dark colours.
void CheckStates(CExtPaintManager& pm, const std::vector<StateCase>& cases)
{
    Surface surface(100, 50);
    for (const StateCase& c : cases)
    {
        surface.Clear();
        Data data = MakeButton();
        c.setUp(data);
        pm.PaintPushButtonPart(surface.DC(), data);
        EXPECT_EQ(c.face(pm), surface.At(kFace.x, kFace.y)) << c.pszState << ": face";
        EXPECT_EQ(c.outerTopLeft(pm), surface.At(10, 10)) << c.pszState << ": top-left frame";
        EXPECT_EQ(c.outerBottomRight(pm), surface.At(89, 39)) << c.pszState << ": bottom-right frame";
    }
}

TEST(PushButtonPaint, BaseFacesAndFramesOfEveryState)
{
    CExtPaintManager pm;
    Prepare(pm);
    // These two faces are compared with the manager's own brushes, not with a colour id, so the
    // expectation follows whatever colour the brushes hold.
    auto light = [](CExtPaintManager& p) { return BrushColor(p.m_brushLight); };
    auto lightest = [](CExtPaintManager& p) { return BrushColor(p.m_brushLightestSys); };
    // Normal, default, disabled and checked share one face and frame. Pushed and indeterminate use
    // the pair 1010/1007 in place of 1006/1009. Disabled wins over a hover flag, and a flat
    // button's corners simply show the face colour.
    CheckStates(pm, {
                        {"normal", [](Data&) {}, Id(1000), Id(1006), Id(1009)},
                        {"hover", [](Data& d) { d.m_bHover = true; }, Id(1001), Id(1009), Id(1012)},
                        {"pushed", [](Data& d) { d.m_bPushed = true; }, Id(1001), Id(1010), Id(1007)},
                        {"pushed and hovered",
                         [](Data& d) {
                             d.m_bPushed = true;
                             d.m_bHover = true;
                         },
                         light, Id(1010), Id(1007)},
                        {"default", [](Data& d) { d.m_bDefaultButton = true; }, Id(1000), Id(1006), Id(1009)},
                        {"disabled (asked hovered)",
                         [](Data& d) {
                             d.m_bEnabled = false;
                             d.m_bHover = true;
                         },
                         Id(1000), Id(1006), Id(1009)},
                        {"checked", [](Data& d) { d.m_bChecked = true; }, Id(1000), Id(1006), Id(1009)},
                        {"indeterminate", [](Data& d) { d.m_bIndeterminate = true; }, lightest, Id(1010), Id(1007)},
                        {"flat", [](Data& d) { d.m_bFlat = true; }, Id(1000), Id(1000), Id(1000)},
                    });
    // The hovered frame is doubled: the raised inner frame inside the outer.
    Surface surface(100, 50);
    Data data = MakeButton();
    data.m_bHover = true;
    pm.PaintPushButtonPart(surface.DC(), data);
    // One pixel inside the corners (10, 10) and (89, 39). The inner frame carries the normal
    // state's pair 1006/1009, while the outer one has moved on to 1009/1012.
    EXPECT_EQ(pm.GetColor(1006), surface.At(11, 11));
    EXPECT_EQ(pm.GetColor(1009), surface.At(88, 38));
}

// The XP rules over a theme's colours: shared by XP and Office 2003.
std::vector<StateCase> XpCases()
{
    // The default and indeterminate faces have no id of their own here. They are computed from the
    // tested manager's colours, so the table holds for each theme that uses it.
    auto defaultFace = [](CExtPaintManager& p) {
        return CExtPaintManager::AdjustColorHLS(p.GetColor(2003), 0, 0.2, 0);
    };
    auto indeterminateFace = [](CExtPaintManager& p) {
        return CExtPaintManager::AdjustColorHLS(p.GetColor(1001), 0, 0.5, 0.5);
    };
    // Hover or pushed alone gives face 1001, both together give 2003, and all three use frame
    // 2004. The remaining states keep the shadow frame, except flat, which has no visible frame
    // until it is hovered.
    return {
        {"normal", [](Data&) {}, Id(COLOR_3DFACE), Id(COLOR_3DSHADOW), Id(COLOR_3DSHADOW)},
        {"hover", [](Data& d) { d.m_bHover = true; }, Id(1001), Id(2004), Id(2004)},
        {"pushed", [](Data& d) { d.m_bPushed = true; }, Id(1001), Id(2004), Id(2004)},
        {"pushed and hovered",
         [](Data& d) {
             d.m_bPushed = true;
             d.m_bHover = true;
         },
         Id(2003), Id(2004), Id(2004)},
        {"default", [](Data& d) { d.m_bDefaultButton = true; }, defaultFace, Id(COLOR_3DSHADOW), Id(COLOR_3DSHADOW)},
        {"disabled (asked hovered)",
         [](Data& d) {
             d.m_bEnabled = false;
             d.m_bHover = true;
         },
         Id(COLOR_3DFACE), Id(COLOR_3DSHADOW), Id(COLOR_3DSHADOW)},
        {"checked", [](Data& d) { d.m_bChecked = true; }, Id(COLOR_3DFACE), Id(COLOR_3DSHADOW), Id(COLOR_3DSHADOW)},
        {"indeterminate", [](Data& d) { d.m_bIndeterminate = true; }, indeterminateFace, Id(COLOR_3DSHADOW),
         Id(COLOR_3DSHADOW)},
        {"flat", [](Data& d) { d.m_bFlat = true; }, Id(1000), Id(1000), Id(1000)},
        {"flat hovered",
         [](Data& d) {
             d.m_bFlat = true;
             d.m_bHover = true;
         },
         Id(1001), Id(2004), Id(2004)},
    };
}

TEST(PushButtonPaint, XpFacesAndFramesOfEveryState)
{
    CExtPaintManagerXP pm;
    // The depth is fixed before Prepare, so the colours do not hang on whatever value the manager
    // would otherwise hold.
    pm.m_nSchemeBitsPerPixel = 32;
    Prepare(pm);
    CheckStates(pm, XpCases());
}

TEST(PushButtonPaint, Office2003FacesAndFramesOfEveryState)
{
    CExtPaintManagerOffice2003 pm;
    pm.m_nSchemeBitsPerPixel = 32;
    Prepare(pm);
    // The six slots hold the gradient ids in pairs. With -1 in each of them there is no gradient
    // to draw, and the plain face colours of the XP table apply. Any slot left set would make the
    // face sample depend on its row.
    pm.m_nClrIdXpItem[0] = pm.m_nClrIdXpItem[1] = -1;
    pm.m_nClrIdXpItem[2] = pm.m_nClrIdXpItem[3] = -1;
    pm.m_nClrIdXpItem[4] = pm.m_nClrIdXpItem[5] = -1;
    CheckStates(pm, XpCases());
}

// With the Office 2003 gradient ids a horizontal button runs from the first
// id's colour at the top to the second id's at the bottom.
TEST(PushButtonPaint, Office2003GradientsByState)
{
    CExtPaintManagerOffice2003 pm;
    pm.m_nSchemeBitsPerPixel = 32;
    Prepare(pm);
    // Distinct colours for the six ids.
    const COLORREF kEnds[6] = {RGB(250, 250, 200), RGB(200, 100, 0),   RGB(200, 250, 250),
                               RGB(0, 100, 200),   RGB(250, 200, 250), RGB(100, 0, 100)};
    // Each colour is installed first, its result is stored in the map under an id of the test's
    // choosing, and that id goes into the slot. Slots 0 and 1 serve hover, 2 and 3 pushed, 4 and 5
    // both together.
    for (int i = 0; i < 6; ++i)
    {
        pm.m_mapColorIds.SetAt(3021 + i, pm.InstallColor(kEnds[i]));
        pm.m_nClrIdXpItem[i] = 3021 + i;
    }
    struct Case
    {
        const char* pszState;
        bool bHover, bPushed;
        // Index of the pair's top colour in kEnds; the bottom colour is the next entry.
        int nPair;
    };
    const Case cases[] = {{"hover", true, false, 0}, {"pushed", false, true, 2}, {"hover and pushed", true, true, 4}};
    Surface surface(100, 50);
    // One row inside each end of a gradient over 30 rows.
    auto isNear = [](COLORREF a, COLORREF b) {
        // The widest channel runs over 200 levels, which is about 7 per row over 30 rows, so a
        // sample one row in stays well within 16. The top colours of different pairs differ by 50
        // in some channel, so a wrong pair still fails.
        return std::abs(GetRValue(a) - GetRValue(b)) <= 16 && std::abs(GetGValue(a) - GetGValue(b)) <= 16 &&
               std::abs(GetBValue(a) - GetBValue(b)) <= 16;
    };
    for (const Case& c : cases)
    {
        surface.Clear();
        Data data = MakeButton();
        data.m_bHover = c.bHover;
        data.m_bPushed = c.bPushed;
        pm.PaintPushButtonPart(surface.DC(), data);
        EXPECT_TRUE(isNear(kEnds[c.nPair], surface.At(50, 11))) << c.pszState << ": top";
        EXPECT_TRUE(isNear(kEnds[c.nPair + 1], surface.At(50, 38))) << c.pszState << ": bottom";
    }
}

// Split buttons: the drop-down part overlaps the main part by one pixel, sits
// at the left in right-to-left layout and is framed as its own button.
TEST(PushButtonPaint, SplitHalvesInTheBaseAndXpForms)
{
    CExtPaintManager base;
    Prepare(base);
    // The sample points below rest on this extent: 90 - 11 = 79 is where the halves meet, so x =
    // 78 belongs to the main side and x = 80 to the drop-down side. With another extent they would
    // test the wrong half, hence the assertion.
    ASSERT_EQ(11, base.GetDefaultDropDownButtonExtent(nullptr, true));
    ASSERT_EQ(11, base.GetDefaultDropDownButtonExtent(nullptr, false));
    Surface surface(100, 50);
    Data data = MakeButton();
    // Only the drop-down part is pushed, which shows that the halves are framed independently: the
    // main part must stay raised beside a sunken neighbour.
    data.m_bDropDown = data.m_bSplitDropDown = data.m_bDropDownPartPushed = true;
    base.PaintPushButtonPart(surface.DC(), data);
    EXPECT_EQ(base.GetColor(1006), surface.At(10, 10)) << "main part raised";
    EXPECT_EQ(base.GetColor(1009), surface.At(78, 39)) << "main part's right edge";
    EXPECT_EQ(base.GetColor(1010), surface.At(80, 10)) << "drop-down part sunken";
    EXPECT_EQ(base.GetColor(1007), surface.At(89, 20));
    const COLORREF clrArrow = base.GetColor(1015);
    // An arrow of three rows has 5 + 3 + 1 = 9 pixels. The rectangle stays inside the part's frame
    // so that no frame pixel is counted.
    EXPECT_EQ(9, surface.Count(CRect(80, 12, 89, 38), clrArrow)) << "the 5x3 arrow in the drop-down part";

    surface.Clear();
    data.m_bForceRightToLeft = true;
    base.PaintPushButtonPart(surface.DC(), data);
    // The same rectangle mirrored within the button: 80 to 89 becomes 11 to 20. The drop-down part
    // now starts at 10, so the main part begins at 10 + 11 = 21.
    EXPECT_EQ(9, surface.Count(CRect(11, 12, 20, 38), clrArrow)) << "right to left: the arrow part at the left";
    EXPECT_EQ(base.GetColor(1006), surface.At(21, 10)) << "the main part starts where the drop-down part ends";

    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(xp);
    surface.Clear();
    // A new record is needed here because the old one still asks for right-to-left layout.
    data = MakeButton();
    // Hover applies to the whole button but pushed only to the drop-down part. That part therefore
    // takes the colour of "pushed and hovered", 2003, and the main part that of plain hover, 1001.
    data.m_bDropDown = data.m_bSplitDropDown = data.m_bDropDownPartPushed = data.m_bHover = true;
    xp.PaintPushButtonPart(surface.DC(), data);
    EXPECT_EQ(xp.GetColor(2003), surface.At(84, 30)) << "pushed drop-down part";
    EXPECT_EQ(xp.GetColor(1001), surface.At(40, 30)) << "main part";
    EXPECT_EQ(xp.GetColor(2004), surface.At(78, 30)) << "the frame between the halves";

    // A drop-down part without its arrow.
    surface.Clear();
    data.m_bNoDropDownArrow = true;
    xp.PaintPushButtonPart(surface.DC(), data);
    EXPECT_EQ(0, surface.Count(CRect(80, 12, 89, 38), xp.GetColor(COLOR_BTNTEXT)));
}

// Caption colours through the text drawing: a disabled caption without a
// colour of its own is never drawn in the face colour.
TEST(PushButtonPaint, DisabledCaptionColour)
{
    Surface surface(100, 50);
    // The recorder watches this surface's device context, so one recorder serves every manager
    // that paints on it. It has to be reset between paintings, or colours of the previous one
    // would be checked again.
    TextColorRecorder recorder(surface.Hdc());
    Data data = MakeButton();
    data.m_sText = "&Enviar";
    data.m_bEnabled = false;

    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(xp);
    xp.PaintPushButtonPart(surface.DC(), data);
    ASSERT_FALSE(recorder.Colors().empty());
    // Every recorded colour is checked, the measuring pass included, so the face colour cannot
    // slip in at any step.
    for (COLORREF clr : recorder.Colors())
        EXPECT_EQ(xp.GetColor(1017), clr);

    CExtPaintManager base;
    Prepare(base);
    recorder.Reset();
    data.m_bNoEmbossedDisabledText = true;
    base.PaintPushButtonPart(surface.DC(), data);
    ASSERT_FALSE(recorder.Colors().empty());
    // Only the last entry is compared, because measuring the text records a colour before the
    // drawing does.
    EXPECT_EQ(base.GetColor(1017), recorder.Colors().back()) << "flat disabled caption";

    recorder.Reset();
    data.m_bNoEmbossedDisabledText = false;
    base.PaintPushButtonPart(surface.DC(), data);
    // Entry 0 comes from measuring. The light copy must come before the shadow copy, since the
    // later one covers the earlier where they overlap.
    ASSERT_EQ(3u, recorder.Colors().size()) << "measured, then drawn twice";
    EXPECT_EQ(base.GetColor(COLOR_BTNHIGHLIGHT), recorder.Colors()[1]) << "embossed: the light copy first";
    EXPECT_EQ(base.GetColor(COLOR_BTNSHADOW), recorder.Colors()[2]);

    recorder.Reset();
    data.m_clrDisabledText = RGB(1, 2, 3);
    xp.PaintPushButtonPart(surface.DC(), data);
    EXPECT_EQ(RGB(1, 2, 3), recorder.Colors().back()) << "the record's own disabled colour";

    recorder.Reset();
    // The disabled colour set above stays in the record, so this also shows that it has no effect
    // on an enabled button.
    data.m_bEnabled = data.m_bHover = true;
    data.m_clrNormalText = RGB(4, 5, 6);
    xp.PaintPushButtonPart(surface.DC(), data);
    EXPECT_EQ(RGB(4, 5, 6), recorder.Colors().back()) << "hover without a hover colour falls back to the normal one";
}

// A painter works on its own copy: the caller's record keeps its flags and a
// second painting gives the same pixels.
TEST(PushButtonPaint, RecordPaintedTwiceGivesTheSameResult)
{
    CExtPaintManager base;
    Prepare(base);
    Surface first(100, 50), second(100, 50);
    Data data = MakeButton();
    data.m_sText = "Lance";
    data.m_bEnabled = false;
    // Hover on a disabled button is a flag the painter has to ignore. If it did so by clearing the
    // flag in the caller's record, the checks below would catch it.
    data.m_bHover = data.m_bDrawFocusRect = data.m_bIndeterminate = true;
    base.PaintPushButtonPart(first.DC(), data);
    EXPECT_TRUE(data.m_bHover);
    EXPECT_TRUE(data.m_bDrawFocusRect);
    EXPECT_TRUE(data.m_bIndeterminate);
    base.PaintPushButtonPart(second.DC(), data);
    EXPECT_EQ(first.Pixels(), second.Pixels());

    // The base form's split button loses its hover while a part is pushed:
    // on the copy only.
    data = MakeButton();
    data.m_bDropDown = data.m_bSplitDropDown = data.m_bPushed = data.m_bHover = true;
    base.PaintPushButtonPart(first.DC(), data);
    EXPECT_TRUE(data.m_bHover);
}

// The icon takes its part of the padded content; the caption gets the rest
// less the text margins (turned for a vertical button); the focus frame goes
// around the caption area, or with focus mode 1 around the whole content.
TEST(PushButtonPaint, IconCaptionAndFocusAreas)
{
    CExtPaintManagerXP xp;
    xp.m_nSchemeBitsPerPixel = 32;
    Prepare(xp);
    Surface surface(100, 50);
    CExtCmdIcon icon;
    ASSERT_TRUE(icon.CreateEmptyGlyph(&xp, COLORREF(-1), 16, 16));
    Data data = MakeButton();
    data.m_pIcon = &icon;
    data.m_nIconAlign = 0 | 8;
    data.m_rcTextMargins = CRect(2, 3, 4, 5);
    // The caption rectangle goes in as the whole area and comes back reduced; the focus rectangle
    // is filled by the call.
    RECT rcCaption = kButton, rcFocus = {0, 0, 0, 0};
    xp.PaintPushButtonIcon(surface.DC(), kButton, rcCaption, rcFocus, data);
    // The icon is 16 wide, so the rest starts at 10 + 16 = 26. The margins then take 2, 3, 4 and 5
    // off its sides: 26 + 2, 10 + 3, 90 - 4 and 40 - 5 give the caption below.
    EXPECT_EQ(CRect(26, 10, 90, 40), CRect(rcFocus));
    EXPECT_EQ(CRect(28, 13, 86, 35), CRect(rcCaption));

    data.m_bHorizontal = false;
    const RECT rcTall = {10, 10, 40, 90};
    rcCaption = rcTall;
    xp.PaintPushButtonIcon(surface.DC(), rcTall, rcCaption, rcFocus, data);
    // The icon now takes 16 off the top, so the rest starts at y = 26. The margins turn with the
    // text: the left one (2) ends up at the bottom, the top one (3) at the left, the right one (4)
    // at the top and the bottom one (5) at the right.
    EXPECT_EQ(CRect(10 + 3, 26 + 4, 40 - 5, 90 - 2), CRect(rcCaption)) << "margins turned";

    // Focus frames: none for an empty caption in mode 0; around the padded
    // content in mode 1.
    data = MakeButton();
    data.m_rcContentPadding = CRect(3, 3, 3, 3);
    Surface plain(100, 50), focused(100, 50);
    xp.PaintPushButtonPart(plain.DC(), data);
    data.m_bDrawFocusRect = true;
    xp.PaintPushButtonPart(focused.DC(), data);
    EXPECT_EQ(plain.Pixels(), focused.Pixels()) << "mode 0 without a caption";
    data.m_nFocusMode = 1;
    // The surface still holds the mode 0 painting, so it is cleared to make the comparison with
    // the plain one fair.
    focused.Clear();
    xp.PaintPushButtonPart(focused.DC(), data);
    // Starts inside out, so the first differing pixel sets all four sides. If nothing differs it
    // stays that way and the check fails. Right and bottom take x + 1 and y + 1 because they are
    // exclusive.
    CRect rcChanged(100, 50, 0, 0);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 100; ++x)
            if (plain.At(x, y) != focused.At(x, y))
                rcChanged.SetRect(std::min<LONG>(rcChanged.left, x), std::min<LONG>(rcChanged.top, y),
                                  std::max<LONG>(rcChanged.right, x + 1), std::max<LONG>(rcChanged.bottom, y + 1));
    EXPECT_EQ(CRect(15, 15, 85, 35), rcChanged) << "the content (13,13,87,37) shrunk by 2";
}

// The left and right edges coincide, so the width is zero. The text call receives a rectangle that
// is not empty, which means the emptiness has to be found in the record itself.
TEST(PushButtonPaint, EmptyButtonPaintsNothing)
{
    CExtPaintManagerXP xp;
    Prepare(xp);
    Surface surface(100, 50);
    Data data = MakeButton();
    data.m_rcButton = CRect(10, 10, 10, 40);
    data.m_sText = "OK";
    xp.PaintPushButtonPart(surface.DC(), data);
    xp.PaintPushButtonText(surface.DC(), kButton, data);
    EXPECT_EQ(100 * 50, surface.Count(CRect(0, 0, 100, 50), kBackground));
}

// ---------------------------------------------------------------------------
// The skinned Office 2007 form

using CProbeLunaBlue = CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>;

// Paints with synthetic skins whose cells each have a colour of their own, so a single pixel tells
// which bitmap and which cell was drawn there.
class SkinnedPushButton : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Prepare comes first, so the synthetic skins are the ones in place when a test paints.
        Prepare(m_pm);
        synthetic_skins::Install(m_pm);
    }
    Data Button()
    {
        Data data = MakeButton();
        // The skinned form needs an owner; with a null one it takes the XP body, and no cell would
        // be drawn. The owner is a fixture member, so the pointer outlives the record.
        data.m_pOwner = &m_owner;
        return data;
    }
    // Clears, paints and names the cell found at pt as "bitmap#cell". The painting stays on
    // m_surface, so a test can go on to sample or count other pixels of it.
    std::string Paint(Data data, POINT pt)
    {
        m_surface.Clear();
        m_pm.PaintPushButtonPart(m_surface.DC(), data);
        return synthetic_skins::Describe(m_surface.At(pt.x, pt.y));
    }

    CProbeLunaBlue m_pm;
    CPlainOwner m_owner;
    Surface m_surface{100, 50};
};

// Pushed wins over hover, and disabled over both default and hover. Checked has no cell of its own
// and shows the normal one.
TEST_F(SkinnedPushButton, EachStateDrawsItsCell)
{
    struct Case
    {
        const char* pszState;
        std::function<void(Data&)> setUp;
        int nCell;
    };
    const Case cases[] = {
        {"normal", [](Data&) {}, 0},
        {"hover", [](Data& d) { d.m_bHover = true; }, 1},
        {"pushed", [](Data& d) { d.m_bPushed = true; }, 2},
        {"pushed and hovered",
         [](Data& d) {
             d.m_bPushed = true;
             d.m_bHover = true;
         },
         2},
        {"default", [](Data& d) { d.m_bDefaultButton = true; }, 3},
        {"disabled", [](Data& d) { d.m_bEnabled = false; }, 4},
        {"disabled default hovered",
         [](Data& d) {
             d.m_bEnabled = false;
             d.m_bDefaultButton = d.m_bHover = true;
         },
         4},
        {"checked", [](Data& d) { d.m_bChecked = true; }, 0},
    };
    for (const Case& c : cases)
    {
        Data data = Button();
        c.setUp(data);
        // The middle and two opposite corners must show the same cell, so the skin covers the
        // whole button and not just its inside.
        EXPECT_EQ("m_bmpPushButton#" + std::to_string(c.nCell), Paint(data, kFace)) << c.pszState;
        EXPECT_EQ("m_bmpPushButton#" + std::to_string(c.nCell), Paint(data, POINT{10, 10})) << c.pszState;
        EXPECT_EQ("m_bmpPushButton#" + std::to_string(c.nCell), Paint(data, POINT{89, 39})) << c.pszState;
    }
}

TEST_F(SkinnedPushButton, SplitHalvesDrawTheirOwnCells)
{
    // The second point lies near the top edge, clear of the arrow, whose colour would hide the
    // cell.
    const POINT ptMain = {40, 25}, ptArrowPart = {81, 12};
    Data data = Button();
    // With both flags set, the drop-down flag decides which half is pushed; without it the press
    // belongs to the main part. Cell 5 marks the half whose neighbour is pushed or hovered.
    data.m_bDropDown = data.m_bSplitDropDown = data.m_bPushed = data.m_bDropDownPartPushed = true;
    EXPECT_EQ("m_bmpPushButtonSplitMain#5", Paint(data, ptMain)) << "the arrow part is pushed";
    EXPECT_EQ("m_bmpPushButtonSplitArrow#2", Paint(data, ptArrowPart));
    data.m_bDropDownPartPushed = false;
    EXPECT_EQ("m_bmpPushButtonSplitMain#2", Paint(data, ptMain)) << "the main part is pushed";
    EXPECT_EQ("m_bmpPushButtonSplitArrow#5", Paint(data, ptArrowPart));
    data.m_bPushed = false;
    data.m_bHover = true;
    EXPECT_EQ("m_bmpPushButtonSplitMain#1", Paint(data, ptMain));
    EXPECT_EQ("m_bmpPushButtonSplitArrow#5", Paint(data, ptArrowPart));
    data.m_bHover = false;
    data.m_bEnabled = false;
    EXPECT_EQ("m_bmpPushButtonSplitMain#4", Paint(data, ptMain));
    EXPECT_EQ("m_bmpPushButtonSplitArrow#4", Paint(data, ptArrowPart));
    // The arrow part is the rightmost extent of the button, without overlap.
    data.m_bEnabled = true;
    // With the extent of 11 the arrow part starts at 90 - 11 = 79, so 78 is the last column of the
    // main part. All state flags are off again by now, hence cell 0 on both sides.
    EXPECT_EQ("m_bmpPushButtonSplitMain#0", Paint(data, POINT{78, 25}));
    EXPECT_EQ("m_bmpPushButtonSplitArrow#0", Paint(data, POINT{79, 25}));
}

// The arrow is drawn for a drop-down part unless the record asks for none.
TEST_F(SkinnedPushButton, DropDownArrowHonoursNoArrow)
{
    Data data = Button();
    data.m_bDropDown = true;
    // Slot 6, when set, is used directly as a colour and not looked up as an id. With -1 the arrow
    // takes the button text colour.
    const COLORREF clrArrow =
        m_pm.m_nClrIdXpItem[6] != -1 ? static_cast<COLORREF>(m_pm.m_nClrIdXpItem[6]) : m_pm.GetColor(COLOR_BTNTEXT);
    EXPECT_EQ("m_bmpPushButton#0", Paint(data, POINT{84, 12})) << "the whole button is one face";
    EXPECT_EQ(9, m_surface.Count(CRect(79, 10, 90, 40), clrArrow));
    data.m_bNoDropDownArrow = true;
    Paint(data, kFace);
    EXPECT_EQ(0, m_surface.Count(CRect(79, 10, 90, 40), clrArrow));
}

TEST_F(SkinnedPushButton, DisabledCaptionInTheReleaseOneGrey)
{
    TextColorRecorder recorder(m_surface.Hdc());
    Data data = Button();
    data.m_sText = "Cancelar";
    data.m_bEnabled = false;
    Paint(data, kFace);
    ASSERT_FALSE(recorder.Colors().empty());
    EXPECT_EQ(RGB(141, 141, 141), recorder.Colors().back());
    EXPECT_EQ(COLORREF(-1), data.m_clrDisabledText) << "the caller's record is left as it was";
    // The skin engine alone has no preset: the XP text body's grey text.
    recorder.Reset();
    // The qualified call bypasses virtual dispatch and runs the engine's own body, without what
    // the derived theme adds to it.
    m_pm.CExtPaintManagerOffice2007_Impl::PaintPushButtonPart(m_surface.DC(), data);
    EXPECT_EQ(m_pm.GetColor(1017), recorder.Colors().back());
}

// The skinned form draws its focus frame with dotted lines in black.
TEST_F(SkinnedPushButton, DottedFocusFrame)
{
    Data data = Button();
    data.m_bDrawFocusRect = true;
    // Mode 1 frames the content, so a frame appears even though this button has no caption.
    data.m_nFocusMode = 1;
    // The point lies between two dots of the top line, at x = 12 and x = 14, so the face must show
    // through. The dots sit on every second pixel, across as well as down.
    EXPECT_EQ("m_bmpPushButton#0", Paint(data, POINT{13, 12}));
    EXPECT_EQ(RGB(0, 0, 0), m_surface.At(12, 12));
    EXPECT_EQ(RGB(0, 0, 0), m_surface.At(14, 12));
    EXPECT_EQ(RGB(0, 0, 0), m_surface.At(12, 14));
}

TEST_F(SkinnedPushButton, FallsBackToTheXpBody)
{
    Data data = Button();
    // Each condition is undone before the next is set, so every fallback is shown to work by
    // itself.
    m_pm.m_bHighContrast = true;
    EXPECT_EQ("", Paint(data, kFace)) << "high contrast";
    m_pm.m_bHighContrast = false;
    data.m_pOwner = nullptr;
    EXPECT_EQ("", Paint(data, kFace)) << "no owner";
    // Reads the painting just made: the XP body must really have drawn its normal face, not left
    // the background.
    EXPECT_EQ(m_pm.GetColor(COLOR_3DFACE), m_surface.At(kFace.x, kFace.y));
    data.m_pOwner = &m_owner;
    m_pm.m_bmpPushButton.Empty();
    EXPECT_EQ("", Paint(data, kFace)) << "no skin";
}

} // namespace

} // namespace push_button_paint_test
