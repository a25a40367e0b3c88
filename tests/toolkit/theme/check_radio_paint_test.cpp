// Check boxes and radio buttons: box sizes, where the box goes, the classic
// marks, the skin cell of every state and the label's colour.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "synthetic_skins.h"

#include <string>
#include <utility>
#include <vector>

namespace check_radio_paint_test {

namespace {

using namespace button_paint;
using Data = CExtPaintManager::CheckRadioPaintData;

const RECT kControl = {0, 0, 100, 30};

using CProbeLunaBlue = CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>;

TEST(CheckRadioPaint, BoxSizes)
{
    CExtPaintManager base;
    CProbeLunaBlue office;
    Prepare(base);
    Prepare(office);
    Surface surface(10, 10);
    CPlainOwner owner;
    Data data(&owner, 0, false, false, kControl, "", false, false, true, false, 8, nullptr, false);
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&base), static_cast<CExtPaintManager*>(&office)})
    {
        SIZE size = {};
        pm->GetCheckButtonBoxSize(size, surface.DC(), data);
        EXPECT_EQ(CSize(pm->UiScale(13, 0), pm->UiScale(13, 1)), CSize(size));
        pm->GetRadioButtonBoxSize(size, surface.DC(), data);
        EXPECT_EQ(CSize(pm->UiScale(13, 0), pm->UiScale(13, 1)), CSize(size));
    }
}

TEST(CheckRadioPaint, BoxPlacement)
{
    CExtPaintManager base;
    Prepare(base);
    Surface surface(100, 30);
    CPlainOwner owner;
    const int n = base.UiScale(13, 0), m = base.UiScale(13, 1);
    struct Case
    {
        const char* pszCase;
        DWORD nAlign;
        bool bBoxRight;
        RECT rcBox;
    };
    const Case cases[] = {
        {"top", 4, false, {0, 1, n, 1 + m}},
        {"centre", 8, false, {0, (30 - m) / 2, n, (30 - m) / 2 + m}},
        {"bottom", 16, false, {0, 30 - m - 2, n, 30 - 2}},
        {"centre, box at the right", 8 | 2, true, {100 - n, (30 - m) / 2, 100, (30 - m) / 2 + m}},
    };
    for (const Case& c : cases)
    {
        Data data(&owner, 0, c.bBoxRight, false, kControl, "Sim", false, false, true, false, c.nAlign, nullptr, false);
        base.PaintCheckButton(surface.DC(), data);
        EXPECT_EQ(CRect(c.rcBox), CRect(data.m_rcBox)) << c.pszCase;
    }
}

// Replaces the visual-styles entry points for one test: none at all
// (classic look), or a fake visual style whose boxes are 15 x 15, which
// records the part and state it draws and paints nothing.
class ScopedVisualStyle : public fake_visual_style::Scope
{
public:
    explicit ScopedVisualStyle(bool bThemed) : Scope(bThemed) { FillsParts() = false; }
};

// With visual styles the box is the "BUTTON" class's part (3 check box, 2
// radio button) in the state of the table, at the part's true size.
TEST(CheckRadioPaint, ThemedBoxes)
{
    CExtPaintManager base;
    Prepare(base);
    ScopedVisualStyle style(true);
    Surface surface(30, 30);
    CPlainOwner owner;
    Data data(&owner, 0, false, false, kControl, "", false, false, true, false, 8, nullptr, false);
    SIZE size = {};
    base.GetCheckButtonBoxSize(size, surface.DC(), data);
    EXPECT_EQ(CSize(15, 15), CSize(size));
    const int kCheckStates[12] = {1, 5, 9, 3, 7, 11, 2, 6, 10, 4, 8, 12};
    const int kRadioStates[12] = {1, 5, 0, 3, 7, 0, 2, 6, 0, 4, 8, 0};
    for (int nState = 0; nState < 12; ++nState)
    {
        ScopedVisualStyle::Drawn().clear();
        data.m_nBoxState = nState;
        data.m_rcBox = CRect(5, 5, 18, 18);
        base.PaintCheckButtonBox(surface.DC(), data);
        base.PaintRadioButtonBox(surface.DC(), data);
        const std::vector<std::pair<int, int>> drawn = ScopedVisualStyle::PartsAndStates();
        ASSERT_EQ(2u, drawn.size());
        EXPECT_EQ(std::make_pair(3, kCheckStates[nState]), drawn[0]) << nState;
        EXPECT_EQ(std::make_pair(2, kRadioStates[nState]), drawn[1]) << nState;
    }
    EXPECT_EQ(30 * 30, surface.Count(CRect(0, 0, 30, 30), kBackground)) << "the fake style paints nothing";
}

// Without visual styles the classic frame control draws the box and its
// mark.
TEST(CheckRadioPaint, ClassicMarks)
{
    CExtPaintManager base;
    Prepare(base);
    ScopedVisualStyle style(false);
    Surface surface(30, 30);
    CPlainOwner owner;
    const COLORREF clrMark = ::GetSysColor(COLOR_WINDOWTEXT);
    struct Case
    {
        int nState;
        bool bRadio;
        bool bMark; // in the window-text colour (a disabled mark is grey)
    };
    const Case cases[] = {{0, false, false}, {1, false, true}, {9, false, false}, {10, false, false},
                          {0, true, false},  {1, true, true},  {4, true, true},   {2, true, false}};
    for (const Case& c : cases)
    {
        surface.Clear();
        Data data(&owner, c.nState, false, false, kControl, "", false, false, true, false, 8, nullptr, false);
        data.m_rcBox = CRect(5, 5, 18, 18);
        if (c.bRadio)
            base.PaintRadioButtonBox(surface.DC(), data);
        else
            base.PaintCheckButtonBox(surface.DC(), data);
        const int nMark = surface.Count(CRect(8, 8, 15, 15), clrMark);
        EXPECT_EQ(c.bMark, nMark > 0) << (c.bRadio ? "radio " : "check ") << c.nState;
        if (!c.bRadio)
        {
            EXPECT_NE(kBackground, surface.At(5, 5)) << "the box itself";
        }
    }
}

TEST(CheckRadioPaint, SkinCellOfEveryState)
{
    CProbeLunaBlue pm;
    Prepare(pm);
    synthetic_skins::Install(pm);
    Surface surface(30, 30);
    CPlainOwner owner;
    const int kCheckCells[12] = {0, 4, 8, 2, 6, 10, 1, 5, 9, 3, 7, 11};
    for (int nState = 0; nState < 12; ++nState)
    {
        Data data(&owner, nState, false, false, kControl, "", false, false, true, false, 8, nullptr, false);
        data.m_rcBox = CRect(5, 5, 18, 18);
        pm.PaintCheckButtonBox(surface.DC(), data);
        EXPECT_EQ("m_bmpCheckBox#" + std::to_string(kCheckCells[nState]), synthetic_skins::Describe(surface.At(11, 11)))
            << nState;
        pm.PaintRadioButtonBox(surface.DC(), data);
        const int nRadioCell = kCheckCells[nState] >= 8 ? 0 : kCheckCells[nState];
        EXPECT_EQ("m_bmpRadioButton#" + std::to_string(nRadioCell), synthetic_skins::Describe(surface.At(11, 11)))
            << nState;
    }
    // High contrast: the base body, no skin.
    pm.m_bHighContrast = true;
    surface.Clear();
    Data data(&owner, 1, false, false, kControl, "", false, false, true, false, 8, nullptr, false);
    data.m_rcBox = CRect(5, 5, 18, 18);
    pm.PaintCheckButtonBox(surface.DC(), data);
    EXPECT_EQ("", synthetic_skins::Describe(surface.At(11, 11)));
}

// A record without an owner gets its label but no box; a disabled label
// without a colour of its own is drawn in the grey-text colour.
TEST(CheckRadioPaint, LabelWithoutOwnerAndDisabledColour)
{
    CExtPaintManagerXP pm;
    pm.m_nSchemeBitsPerPixel = 32;
    Prepare(pm);
    Surface surface(100, 30);
    TextColorRecorder recorder(surface.Hdc());
    Data data(nullptr, 1, false, false, kControl, "&Aceito", false, false, true, false, 8, nullptr, false);
    pm.PaintCheckButton(surface.DC(), data);
    EXPECT_FALSE(recorder.Colors().empty()) << "the label is drawn";
    EXPECT_EQ(pm.GetColor(COLOR_BTNTEXT), recorder.Colors().back());
    EXPECT_EQ(static_cast<int>((data.m_rcBox.right - data.m_rcBox.left) * (data.m_rcBox.bottom - data.m_rcBox.top)),
              surface.Count(data.m_rcBox, kBackground))
        << "no box without an owner";

    recorder.Reset();
    data.m_bEnabled = false;
    data.m_bFocused = true;
    pm.PaintCheckButton(surface.DC(), data);
    ASSERT_FALSE(recorder.Colors().empty());
    EXPECT_EQ(pm.GetColor(1017), recorder.Colors().back());

    recorder.Reset();
    data.m_bEnabled = true;
    data.m_bPushed = true;
    data.m_clrNormalText = RGB(1, 2, 3);
    data.m_clrPushedText = RGB(7, 8, 9);
    pm.PaintRadioButton(surface.DC(), data);
    EXPECT_EQ(RGB(7, 8, 9), recorder.Colors().back());
}

} // namespace

} // namespace check_radio_paint_test
