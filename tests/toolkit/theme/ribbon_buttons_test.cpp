// Ribbon buttons: the metrics and the measuring of the three layout kinds
// (base and Office 2007 rules, scaling), the Office 2007 state tables read
// through the synthetic skins (split parts, menu open, tool-group member
// images by position, the divider, the separators between tool groups,
// indeterminate buttons), the base body, the caption painter's lines and
// arrow, and the base behaviour of every Office body in high contrast.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "ribbon_stand_ins.h"
#include "synthetic_skins.h"

#include "toolkit/theme/core/button_paint_data.h"
#include "toolkit/theme/core/paint_manager_drawing.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace button_paint;
using namespace ribbon_stand_ins;
using PushButtonPaintData = CExtPaintManager::PushButtonPaintData;

// The screen's resolution and the operating system as the themes see them,
// for one test.
class ScopedHolderState
{
public:
    // Copies the current values out of the global holder; nothing changes until a test calls Dpi
    // or Os.
    ScopedHolderState()
        : m_nDpiX(g_PaintManager.m_nDpiX), m_nDpiY(g_PaintManager.m_nDpiY), m_osvi(g_PaintManager.m_osVersionInfo)
    {}
    // Puts the captured values back through the same Apply functions the tests use. As a
    // destructor it also runs when a failed ASSERT leaves the test body early, so one test's
    // resolution or version does not reach the next.
    ~ScopedHolderState()
    {
        g_PaintManager.ApplyScreenDpi(m_nDpiX, m_nDpiY);
        g_PaintManager.ApplyOsVersion(m_osvi.dwMajorVersion, m_osvi.dwMinorVersion, m_osvi.dwPlatformId);
    }
    void Dpi(int nDpi) { g_PaintManager.ApplyScreenDpi(nDpi, nDpi); }
    void Os(DWORD dwMajor, DWORD dwMinor) { g_PaintManager.ApplyOsVersion(dwMajor, dwMinor, VER_PLATFORM_WIN32_NT); }

private:
    int m_nDpiX;
    int m_nDpiY;
    OSVERSIONINFOA m_osvi;
};

// A ribbon page with a top-level group; buttons are put into the group.
struct RibbonScene
{
    // Links the group to the page and node that live in the same object. Those are raw addresses,
    // so a copied scene would still point into the first one. The page and the nodes are declared
    // before the group and are therefore destroyed after it.
    explicit RibbonScene(CExtPaintManager& pm)
    {
        group.m_pBar = &page;
        group.m_pNode = &groupNode;
        group.m_pPaddingTheme = &pm;
        group.m_strText = "Grupo";
    }
    // A button of the group with a node, the theme's paddings and a rectangle.
    void Add(CExtBarButton& button, CExtPaintManager& pm, const RECT& rc)
    {
        // Children keep the order of the Add calls, and the separator test depends on which child
        // follows which. Every button added here shares the one node. Members of a tool group are
        // put in with the tool group's own AddChild instead, so the tests that paint them set m_rc
        // themselves.
        group.AddChild(button);
        button.m_pNode = &node;
        button.m_pPaddingTheme = &pm;
        button.m_rc = rc;
    }

    CExtRibbonPage page;
    CExtRibbonNode groupNode;
    CExtRibbonNode node;
    CExtRibbonButtonGroup group;
};

// The record the bar-button code builds for a ribbon button.
PushButtonPaintData Record(CExtBarButton& button)
{
    // The arguments are positional. Rectangle, caption, icon, hover, pressed, enabled and
    // drop-down come from the button and the rest are fixed. Tests then change fields of the
    // returned record to reach a state without touching the button. An open menu is not part of
    // the record: it is read from the page's tracked button.
    PushButtonPaintData data(&button, true, button.m_rc, button.m_strText, button.m_pIcon, true, button.m_bHover,
                             button.m_bPressed, false, button.m_bEnabled, false, false, false, 0, nullptr,
                             button.m_bDropDown);
    return data;
}

// ---------------------------------------------------------------------------
// Measuring

class RibbonMeasuring : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Prepare(m_base);
        Prepare(m_luna);
        // Text is measured on the screen's device context, borrowed here and given back in
        // TearDown.
        m_dc.Attach(::GetDC(nullptr));
        MakeFlatIcon(m_icon16, RGB(200, 0, 0), 16, 16);
        MakeFlatIcon(m_icon32, RGB(200, 0, 0), 32, 32);
    }
    // Detach has to come first: it hands the handle to ReleaseDC and leaves the CDC empty, so its
    // destructor does not try to delete a context that came from GetDC.
    void TearDown() override { ::ReleaseDC(nullptr, m_dc.Detach()); }

    CSize Measure(CExtPaintManager& pm, CExtBarButton& button, int nKind = -1)
    {
        // The size starts at an impossible value, so an expected (0, 0) proves that the theme
        // wrote it and did not just leave the size alone. Kind -1 stands for the button's own
        // layout kind.
        SIZE size = {-5, -5};
        pm.MeasureRibbonButton(size, m_dc, &button, nKind);
        return size;
    }
    // Width of the text as a single line in the ribbon font of the theme under test; expected
    // sizes are built from it, so they hold for whatever font the machine has.
    int TextWidth(CExtPaintManager& pm, LPCTSTR lpszText)
    {
        CRect rc;
        MeasureTextRect(rc, &m_dc, static_cast<HFONT>(pm.m_FontRibbonA.GetSafeHandle()), lpszText, DT_SINGLELINE);
        return rc.Width();
    }

    CProbe<CExtPaintManager> m_base;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_luna;
    CDC m_dc;
    CExtCmdIcon m_icon16;
    CExtCmdIcon m_icon32;
    // Declared last and so destroyed first: the global holder has its old values again before the
    // themes above go away.
    ScopedHolderState m_holder;
};

TEST_F(RibbonMeasuring, SeparatorsAndButtonsWithoutNodeHaveFixedSizes)
{
    RibbonScene scene(m_base);
    CExtRibbonButton separator;
    scene.Add(separator, m_base, RECT{});
    separator.m_bSeparator = true;
    CExtRibbonButton noNode;
    scene.Add(noNode, m_base, RECT{});
    // Add has just set the node, so it is taken off afterwards.
    noNode.m_pNode = nullptr;
    // The casts give both list entries one type; without them the list of two different pointer
    // types would not compile.
    for (CExtPaintManager* pm : {static_cast<CExtPaintManager*>(&m_base), static_cast<CExtPaintManager*>(&m_luna)})
    {
        EXPECT_EQ(CSize(2, 2), Measure(*pm, separator));
        EXPECT_EQ(CSize(0, 0), Measure(*pm, noNode));
    }
}

TEST_F(RibbonMeasuring, SmallButtonIgnoresItsCaptionAndTakesTheMinimum)
{
    m_holder.Os(6, 1);
    m_holder.Dpi(96);
    RibbonScene scene(m_base);
    CExtRibbonButton button;
    scene.Add(button, m_base, RECT{});
    button.m_nLayoutKind = 0;
    button.m_pIcon = &m_icon16;
    button.m_strText = "Colar especial";
    const int h = TextHeightOf(m_base.m_FontRibbonA);
    // The font counts only from 17 pixels up: a height of 13 gives 19 and leaves the minimum at
    // 22, a height of 18 raises it to 24.
    const int nMin = std::max(22, h + 6);
    // 16 + 2 + 2 by 16, raised to the minimum.
    EXPECT_EQ(CSize(nMin, nMin), Measure(m_base, button));
    // The kind asked for wins over the button's own.
    button.m_nLayoutKind = 2;
    EXPECT_EQ(CSize(nMin, nMin), Measure(m_base, button, 0));
}

TEST_F(RibbonMeasuring, MediumButtonAddsTextIconGapAndDropDownArea)
{
    m_holder.Dpi(96);
    RibbonScene scene(m_base);
    CExtRibbonButton button;
    scene.Add(button, m_base, RECT{});
    button.m_nLayoutKind = 1;
    button.m_pIcon = &m_icon16;
    button.m_strText = "Colar";
    button.m_bDropDown = true;
    // The caption is measured and the drop-down width asked of the theme, so only the fixed gaps
    // are numbers in this test.
    const int nText = TextWidth(m_base, "Colar");
    // icon + 4 + (text + 4) + spacing 10 + gap 2 + paddings 2 + 2 + the
    // drop-down area.
    const int cx = 16 + 4 + nText + 4 + 10 + 2 + 4 + m_base.GetFieldDropDownButtonWidth(&button);
    EXPECT_EQ(cx, Measure(m_base, button).cx);
    // A caption with a line feed measures as the one line it is painted as.
    button.m_strText = "Colar\nEspecial";
    EXPECT_EQ(16 + 4 + TextWidth(m_base, "Colar Especial") + 4 + 10 + 2 + 4 +
                  m_base.GetFieldDropDownButtonWidth(&button),
              Measure(m_base, button).cx);
}

TEST_F(RibbonMeasuring, LargeButtonHasItsMinimumSize)
{
    m_holder.Dpi(96);
    RibbonScene scene(m_base);
    CExtRibbonButton button;
    scene.Add(button, m_base, RECT{});
    button.m_nLayoutKind = 2;
    button.m_pIcon = &m_icon32;
    // One letter keeps the caption narrower than the minimum, so the width is the floor of 42. The
    // height has room for two caption lines even though there is one: a font of 13 pixels gives 2
    // * 13 + 40 = 66.
    button.m_strText = "A";
    const int h = TextHeightOf(m_base.m_FontRibbonA);
    EXPECT_EQ(CSize(42, 2 * h + 40), Measure(m_base, button));
    EXPECT_EQ(CSize(42, 2 * TextHeightOf(m_luna.m_FontRibbonA) + 40), Measure(m_luna, button));
}

// Only the first line break splits a large caption; later breaks count as blanks and empty lines
// vanish. The three spellings below therefore make the same two lines and must measure alike. If
// measuring and painting split differently, the box would not fit the text drawn in it;
// RibbonCaptions checks the painted side of the same rule.
TEST_F(RibbonMeasuring, LargeCaptionsMeasureAfterThePaintersSplit)
{
    m_holder.Dpi(96);
    RibbonScene scene(m_base);
    CExtRibbonButton button;
    scene.Add(button, m_base, RECT{});
    button.m_nLayoutKind = 2;
    button.m_pIcon = &m_icon32;
    button.m_strText = "Colar muito especial\nde tudo\nque houver aqui";
    const CSize sizeThree = Measure(m_base, button);
    button.m_strText = "Colar muito especial\nde tudo que houver aqui";
    EXPECT_EQ(Measure(m_base, button), sizeThree);
    button.m_strText = "Colar muito especial\n\n\nde tudo que houver aqui\n";
    EXPECT_EQ(Measure(m_base, button), sizeThree);
    // The same words in one line make a wider box (the height of both is
    // the large button's minimum).
    button.m_strText = "Colar muito especial de tudo que houver aqui";
    EXPECT_GT(Measure(m_base, button).cx, sizeThree.cx);
}

TEST_F(RibbonMeasuring, ScalesAtHigherResolutions)
{
    // 120 dpi is a factor of 1.25, which takes the 16 pixel icon to 20.
    m_holder.Dpi(120);
    RibbonScene scene(m_base);
    CExtRibbonButton button;
    scene.Add(button, m_base, RECT{});
    button.m_nLayoutKind = 0;
    button.m_pIcon = &m_icon16;
    SIZE sizeIcon = {};
    m_base.GetRibbonButtonIconSize(sizeIcon, &button, 0);
    EXPECT_EQ(CSize(20, 20), CSize(sizeIcon));
    const int h = TextHeightOf(m_base.m_FontRibbonA);
    // The scaling comes after the maximum, so it applies to the font's part too. MulDiv rounds to
    // the nearest number: 22 becomes 27.5 and then 28, where plain integer division would give 27.
    const int nMin = ::MulDiv(std::max(22, h + 6), 120, 96);
    EXPECT_EQ(CSize(nMin, nMin), Measure(m_base, button));
}

TEST_F(RibbonMeasuring, Office2007FloorOf22OnlyFromVersion6AtNormalResolution)
{
    m_holder.Dpi(96);
    RibbonScene scene(m_luna);
    CExtRibbonButton button;
    scene.Add(button, m_luna, RECT{});
    button.m_nLayoutKind = 0;
    button.m_pIcon = &m_icon16;
    const int h = TextHeightOf(m_luna.m_FontRibbonA);
    // From a font height of 16 on, h + 6 reaches 22 by itself and both versions would answer the
    // same height, so the test could not tell the rules apart. It stops here in that case.
    ASSERT_LT(h + 6, 22) << "the test needs a ribbon font under 16 pixels";
    // The same button is measured under two versions without preparing the theme again, so the
    // size must follow the version the holder has at that moment.
    m_holder.Os(6, 0);
    EXPECT_EQ(CSize(22, 22), Measure(m_luna, button));
    // Windows XP: font height + 6, and the paddings unscaled (20 wide).
    m_holder.Os(5, 1);
    // The icon with its paddings is 16 + 2 + 2 = 20 wide, and no floor of 22 applies. A font
    // height of 13 gives 20 by 19, so here the button need not be square.
    EXPECT_EQ(CSize(std::max(20, h + 6), h + 6), Measure(m_luna, button));
}

TEST_F(RibbonMeasuring, LayoutPaddingsByButtonKind)
{
    RibbonScene scene(m_base);
    CExtRibbonButtonToolGroup toolGroup;
    scene.Add(toolGroup, m_base, RECT{});
    CExtRibbonButton inToolGroup;
    toolGroup.AddChild(inToolGroup);
    CExtRibbonButton inGroup;
    scene.Add(inGroup, m_base, RECT{});
    // This button is not added to any group, so it has no parent to take its padding from.
    CExtRibbonButton alone;
    CExtBarButton plain;
    scene.Add(plain, m_base, RECT{});
    // Also without a parent, yet it expects 1 on each side and not the 3, 0, 3, 0 of a lone
    // button: being a separator counts before the place in the tree.
    CExtRibbonButton separator;
    separator.m_bSeparator = true;
    // Expected paddings in the order left, top, right, bottom. The operation takes any CObject,
    // which lets groups and buttons share one table.
    struct Row
    {
        const char* pszName;
        CObject* pButton;
        RECT rcExpected;
    } rows[] = {
        {"separator", &separator, {1, 1, 1, 1}},       {"top-level group", &scene.group, {2, 2, 2, 2}},
        {"tool group", &toolGroup, {1, 0, 1, 1}},      {"button in a tool group", &inToolGroup, {0, 0, 0, 0}},
        {"button in a group", &inGroup, {2, 0, 2, 0}}, {"button alone", &alone, {3, 0, 3, 0}},
        {"plain bar button", &plain, {0, 0, 0, 0}},
    };
    for (const Row& row : rows)
    {
        // Starts at -1 so that the rows expecting zeros fail if the theme leaves the rectangle
        // unwritten.
        RECT rc = {-1, -1, -1, -1};
        m_base.GetRibbonButtonLayoutPadding(rc, row.pButton);
        EXPECT_EQ(CRect(row.rcExpected), CRect(rc)) << row.pszName;
    }
}

// ---------------------------------------------------------------------------
// Office 2007 painting through the synthetic skins

class RibbonButtonSkins : public ::testing::Test
{
protected:
    // The scene takes the theme by reference, which relies on m_pm being declared before m_scene.
    RibbonButtonSkins() : m_surface(200, 120), m_scene(m_pm) {}
    void SetUp() override
    {
        Prepare(m_pm);
        // Each cell of the installed skins has a colour of its own, so one pixel is enough to tell
        // which skin and which cell were drawn.
        synthetic_skins::Install(m_pm);
    }
    // Answers "skin#cell" for the pixel, or an empty text where no skin was drawn, as with a
    // resting small button.
    std::string At(int x, int y) { return synthetic_skins::Describe(m_surface.At(x, y)); }
    void Paint(CExtBarButton& button, PushButtonPaintData& data)
    {
        // The surface is wiped and the ground laid again before each painting, so a row of a state
        // table cannot pass on pixels left by the row before. The record goes by reference, which
        // lets a test look for changes in it afterwards.
        m_surface.Clear();
        FillGround(m_surface, 200, 120);
        m_pm.PaintPushButtonPart(m_surface.DC(), data);
    }
    // A row of the state tables: the record's flags, whether the button's
    // menu is open, and the skin cells expected at the test's two probes.
    struct StateRow
    {
        // The first probe belongs to the main or upper part and the second to the drop or lower
        // part; an empty text means that no skin is expected there.
        const char* pszName;
        bool bHover;
        bool bPushed;
        bool bSplit;
        bool bDropHover;
        bool bDropPushed;
        bool bMenuOpen;
        const char* pszFirst;
        const char* pszSecond;
    };
    void PaintInState(CExtRibbonButton& button, const StateRow& row)
    {
        // A button counts as having its menu open when the page tracks it. The null for the other
        // rows matters, because the scene lives through the whole table and would otherwise keep
        // the menu open.
        m_scene.page.m_pTracked = row.bMenuOpen ? &button : nullptr;
        // The states are written over the record only; the button's own hover and pressed flags
        // stay as they were.
        PushButtonPaintData data = Record(button);
        data.m_bHover = row.bHover;
        data.m_bPushed = row.bPushed;
        data.m_bSplitDropDown = row.bSplit;
        data.m_bDropDownPartHover = row.bDropHover;
        data.m_bDropDownPartPushed = row.bDropPushed;
        Paint(button, data);
    }

    Surface m_surface;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_pm;
    RibbonScene m_scene;
};

TEST_F(RibbonButtonSkins, SmallSplitButtonPartsByState)
{
    CExtRibbonButton button;
    m_scene.Add(button, m_pm, RECT{10, 10, 70, 32});
    button.m_nLayoutKind = 1;
    button.m_bDropDown = true;
    // Split always; first the main part, second the drop part.
    const StateRow rows[] = {
        {"hovered over the drop part", true, false, true, true, false, false, "m_arrBmpRibbonButton[0]#5",
         "m_arrBmpRibbonButton[1]#0"},
        {"hovered over the main part", true, false, true, false, false, false, "m_arrBmpRibbonButton[0]#0",
         "m_arrBmpRibbonButton[1]#4"},
        {"main part pushed", false, true, true, false, false, false, "m_arrBmpRibbonButton[0]#1",
         "m_arrBmpRibbonButton[1]#4"},
        {"drop part pushed", false, true, true, false, true, false, "m_arrBmpRibbonButton[0]#5",
         "m_arrBmpRibbonButton[1]#1"},
        {"menu open", false, false, true, false, false, true, "m_arrBmpRibbonButton[0]#5", "m_arrBmpRibbonButton[1]#4"},
        {"normal", false, false, true, false, false, false, "", ""},
    };
    for (const StateRow& row : rows)
    {
        PaintInState(button, row);
        EXPECT_EQ(row.pszFirst, At(14, 13)) << row.pszName;
        // The button ends at x = 70, so this probe lies 3 pixels inside its right edge, in the
        // drop part.
        EXPECT_EQ(row.pszSecond, At(67, 13)) << row.pszName;
    }
}

// Without a split one cell covers the whole button, so the probes near two opposite corners must
// name the same one.
TEST_F(RibbonButtonSkins, SmallButtonWithoutSplitUsesTheMirroredSkin)
{
    CExtRibbonButton button;
    m_scene.Add(button, m_pm, RECT{10, 10, 70, 32});
    button.m_nLayoutKind = 1;
    PushButtonPaintData data = Record(button);
    data.m_bHover = true;
    Paint(button, data);
    EXPECT_EQ("m_bmpRibbonButtonMirrored#0", At(14, 13));
    EXPECT_EQ("m_bmpRibbonButtonMirrored#0", At(67, 29));
}

TEST_F(RibbonButtonSkins, LargeButtonUpperAndLowerParts)
{
    CExtRibbonButton button;
    m_scene.Add(button, m_pm, RECT{10, 10, 60, 76});
    button.m_nLayoutKind = 2;
    button.m_bDropDown = true;
    // First the upper part, second the lower part.
    const StateRow rows[] = {
        {"hovered", true, false, false, false, false, false, "m_bmpRibbonLargeSplitTop#0",
         "m_bmpRibbonLargeSplitBottom#0"},
        {"pushed", false, true, false, false, false, false, "m_bmpRibbonLargeSplitTop#1",
         "m_bmpRibbonLargeSplitBottom#1"},
        {"split, hovered upper", true, false, true, false, false, false, "m_bmpRibbonLargeSplitTop#0",
         "m_bmpRibbonLargeSplitBottom#4"},
        {"split, lower pushed", false, true, true, false, true, false, "m_bmpRibbonLargeSplitTop#5",
         "m_bmpRibbonLargeSplitBottom#1"},
        {"menu open", false, false, false, false, false, true, "m_bmpRibbonLargeSplitTop#5",
         "m_bmpRibbonLargeSplitBottom#4"},
    };
    for (const StateRow& row : rows)
    {
        PaintInState(button, row);
        // The lower part starts 39 pixels below the button's top.
        EXPECT_EQ(row.pszFirst, At(14, 20)) << row.pszName;
        // The lower part begins at y = 10 + 39 = 49, so 20 and 72 lie well inside the two parts.
        EXPECT_EQ(row.pszSecond, At(14, 72)) << row.pszName;
    }
}

TEST_F(RibbonButtonSkins, DisabledButtonsPaintNoSkinAndGreyText)
{
    CExtRibbonButton small;
    m_scene.Add(small, m_pm, RECT{10, 10, 70, 32});
    small.m_nLayoutKind = 1;
    small.m_strText = "Colar";
    small.m_bEnabled = false;
    // Has to exist before the painting, since it records the texts drawn on this context while it
    // is alive.
    TextRecorder texts(m_surface.Hdc());
    PushButtonPaintData data = Record(small);
    // Hover is set on purpose: being disabled must win over it, or a skin would show at the probe.
    data.m_bHover = true;
    Paint(small, data);
    EXPECT_EQ("", At(12, 12));
    EXPECT_TRUE(texts.Has("Colar", RGB(128, 128, 128)));
    // Enabled: the ribbon text colour.
    texts.Reset();
    // Only the record changes, and the button itself stays disabled. The painter must therefore go
    // by the record.
    data.m_bEnabled = true;
    Paint(small, data);
    EXPECT_TRUE(texts.Has("Colar", RGB(45, 83, 144)));
}

// The skin follows the member's place: 0 for an only member, 1 for the first, 2 for those between
// and 3 for the last. Unlike a small button outside a tool group, a member shows a skin at rest
// too.
TEST_F(RibbonButtonSkins, ToolGroupMembersByPosition)
{
    CExtRibbonButtonToolGroup single;
    m_scene.Add(single, m_pm, RECT{10, 10, 40, 32});
    CExtRibbonButton only;
    single.AddChild(only);
    only.m_rc = RECT{10, 10, 40, 32};
    PushButtonPaintData dataOnly = Record(only);
    Paint(only, dataOnly);
    EXPECT_EQ("m_arrBmpRibbonToolGroupButton[0]#0", At(20, 20)) << "resting frame of the only member";

    CExtRibbonButtonToolGroup row;
    m_scene.Add(row, m_pm, RECT{10, 40, 100, 62});
    CExtRibbonButton members[4];
    const char* const expected[4] = {"m_arrBmpRibbonToolGroupButton[1]#0", "m_arrBmpRibbonToolGroupButton[2]#0",
                                     "m_arrBmpRibbonToolGroupButton[2]#0", "m_arrBmpRibbonToolGroupButton[3]#0"};
    // All four members go in before any is painted, because the place depends on the siblings.
    // Painted straight after its own AddChild, the first would still be the only member and the
    // second would be the last.
    for (int i = 0; i < 4; ++i)
    {
        row.AddChild(members[i]);
        // Members are 22 wide and touch each other: member 2 spans 54 to 76 and is probed at 65,
        // its middle.
        members[i].m_rc = RECT{10 + 22 * i, 40, 32 + 22 * i, 62};
    }
    for (int i = 0; i < 4; ++i)
    {
        PushButtonPaintData data = Record(members[i]);
        Paint(members[i], data);
        EXPECT_EQ(expected[i], At(members[i].m_rc.left + 11, 51)) << "member " << i;
    }
}

TEST_F(RibbonButtonSkins, ToolGroupSplitMemberWithDividerAndArrow)
{
    CExtRibbonButtonToolGroup toolGroup;
    m_scene.Add(toolGroup, m_pm, RECT{10, 10, 60, 32});
    CExtRibbonButton member;
    toolGroup.AddChild(member);
    member.m_rc = RECT{10, 10, 60, 32};
    member.m_bDropDown = true;
    PushButtonPaintData data = Record(member);
    data.m_bHover = true;
    // Split with hover, but without the flag for the drop part, means that the pointer is over the
    // main part.
    data.m_bSplitDropDown = true;
    Paint(member, data);
    // Width of the drop part in a tool group: 10.
    const int w = m_pm.GetFieldDropDownButtonWidth(&member);
    // The probes and the arrow's place below assume 10, so the test stops if the width differs.
    ASSERT_EQ(10, w);
    // In a tool group the hovered half takes cell 3 and the other half cell 1, unlike the 0 and 4
    // of the small split button.
    EXPECT_EQ("m_arrBmpRibbonToolGroupButton[0]#3", At(14, 12)) << "main part hovered";
    EXPECT_EQ("m_arrBmpRibbonToolGroupButton[0]#1", At(58, 12)) << "drop part, other half";
    // The divider ends where the drop part begins (2 wide, padding 3 top and
    // bottom).
    EXPECT_EQ("m_arrBmpRibbonSeparatorInButtonV[0]#0", At(60 - w - 1, 20));
    // The arrow centred in the drop part.
    const CRect rcArrow = m_surface.Bounds(synthetic_skins::CellColor("m_bmpDropDownArrow", 0));
    // The 5 by 4 arrow lands at x = 50 + 5 / 2 = 52, with the half pixel dropped, and at y = 10 +
    // 18 / 2 = 19.
    EXPECT_EQ(CRect(CPoint(50 + (w - 5) / 2, 10 + (22 - 4) / 2), CSize(5, 4)), rcArrow);
}

// The separator is drawn while a member is painted, outside the member's own rectangle, in the gap
// between the tool group and the next child of the group. The order of the three Add calls
// therefore sets the scene: a button, the tool group, another button.
TEST_F(RibbonButtonSkins, SeparatorBetweenToolGroups)
{
    CExtRibbonButton first;
    m_scene.Add(first, m_pm, RECT{4, 10, 30, 32});
    CExtRibbonButtonToolGroup toolGroup;
    m_scene.Add(toolGroup, m_pm, RECT{30, 10, 80, 32});
    CExtRibbonButton next;
    m_scene.Add(next, m_pm, RECT{90, 10, 120, 32});
    CExtRibbonButton member;
    toolGroup.AddChild(member);
    member.m_rc = RECT{30, 10, 80, 32};
    PushButtonPaintData data = Record(member);
    Paint(member, data);
    // The vertical separator skin, 4 wide, centred in the gap 80..90.
    EXPECT_EQ(CRect(83, 10, 87, 32), m_surface.Bounds(synthetic_skins::CellColor("m_bmpRibbonSeparatorV", 0)));
    // No separator after the last child of the group.
    m_scene.group.m_arrChildren.pop_back();
    Paint(member, data);
    EXPECT_TRUE(m_surface.Bounds(synthetic_skins::CellColor("m_bmpRibbonSeparatorV", 0)).IsRectEmpty());
}

TEST_F(RibbonButtonSkins, IndeterminateButtonsAreDrawnWithAlpha96)
{
    CExtRibbonButton button;
    m_scene.Add(button, m_pm, RECT{10, 10, 70, 32});
    button.m_nLayoutKind = 1;
    PushButtonPaintData data = Record(button);
    data.m_bIndeterminate = true;
    Paint(button, data);
    // Cell 1 is expected although the button is not pushed. The mixed colour belongs to no cell,
    // so Describe cannot name it and the channels are compared one by one.
    const COLORREF clrCell = synthetic_skins::CellColor("m_bmpRibbonButtonMirrored", 1);
    const COLORREF clrSeen = m_surface.At(14, 13);
    // Alpha 96 of 255 leaves 159 parts of the ground: a cell value of 200 over a ground of 100
    // gives 35100 / 255 = 137. The tolerance of 2 allows for different rounding in the drawing.
    const auto blend = [](int nCell, int nGround) { return (nCell * 96 + nGround * (255 - 96)) / 255; };
    EXPECT_NEAR(blend(GetRValue(clrCell), GetRValue(kGround)), GetRValue(clrSeen), 2);
    EXPECT_NEAR(blend(GetGValue(clrCell), GetGValue(kGround)), GetGValue(clrSeen), 2);
    EXPECT_NEAR(blend(GetBValue(clrCell), GetBValue(kGround)), GetBValue(clrSeen), 2);
}

// The fields a painter could be tempted to change on its way.
void ExpectSameRecord(const PushButtonPaintData& a, const PushButtonPaintData& b)
{
    // Owner and icon are compared as pointers, the caption by its text. The rectangles are wrapped
    // in CRect because a plain RECT has no comparison. EXPECT rather than ASSERT reports all the
    // changed fields at once.
    EXPECT_EQ(a.m_pOwner, b.m_pOwner);
    EXPECT_EQ(a.m_pIcon, b.m_pIcon);
    EXPECT_EQ(a.m_sText, b.m_sText);
    EXPECT_EQ(CRect(a.m_rcButton), CRect(b.m_rcButton));
    EXPECT_EQ(a.m_bFlat, b.m_bFlat);
    EXPECT_EQ(a.m_bHover, b.m_bHover);
    EXPECT_EQ(a.m_bPushed, b.m_bPushed);
    EXPECT_EQ(a.m_bDropDown, b.m_bDropDown);
    EXPECT_EQ(a.m_bSplitDropDown, b.m_bSplitDropDown);
    EXPECT_EQ(a.m_bDropDownPartPushed, b.m_bDropDownPartPushed);
    EXPECT_EQ(a.m_bNoDropDownArrow, b.m_bNoDropDownArrow);
    EXPECT_EQ(a.m_bTransparentBackground, b.m_bTransparentBackground);
    EXPECT_EQ(a.m_clrBackground, b.m_clrBackground);
}

TEST_F(RibbonButtonSkins, PaintersLeaveTheCallersRecordAlone)
{
    CProbe<CExtPaintManager> base;
    Prepare(base);
    CExtRibbonButtonToolGroup toolGroup;
    m_scene.Add(toolGroup, m_pm, RECT{10, 10, 60, 32});
    CExtRibbonButton member;
    toolGroup.AddChild(member);
    member.m_rc = RECT{10, 10, 60, 32};
    CExtRibbonButton large;
    m_scene.Add(large, m_pm, RECT{70, 10, 120, 76});
    // The line feed gives the painter a caption to rearrange, and the split gives it a rectangle
    // to divide; both must happen on copies.
    large.m_strText = "Colar\nEspecial";
    for (CExtRibbonButton* pButton : {&member, &large})
    {
        pButton->m_bDropDown = true;
        PushButtonPaintData data = Record(*pButton);
        data.m_bHover = true;
        data.m_bSplitDropDown = true;
        // Copied after the flags are set, so that it is exactly what the painters receive.
        const PushButtonPaintData before = data;
        Paint(*pButton, data);
        ExpectSameRecord(before, data);
        // The base body is called directly with the record the Office theme has just used, and is
        // compared with the same copy. It draws over the Office picture, which does not matter
        // since no pixel is read here.
        base.PaintRibbonPushButton(m_surface.DC(), data);
        ExpectSameRecord(before, data);
    }
}

// ---------------------------------------------------------------------------
// Captions

class RibbonCaptions : public ::testing::Test
{
protected:
    RibbonCaptions() : m_surface(200, 120), m_scene(m_pm) {}
    void SetUp() override
    {
        Prepare(m_pm);
        synthetic_skins::Install(m_pm);
        // The two buttons overlap on the surface. That does no harm, because DrawnLines looks at
        // the texts recorded and not at pixels.
        m_scene.Add(m_large, m_pm, RECT{10, 10, 110, 86});
        m_large.m_nLayoutKind = 2;
        m_scene.Add(m_small, m_pm, RECT{10, 10, 110, 32});
        m_small.m_nLayoutKind = 1;
    }
    // The texts drawn for a button's caption.
    std::vector<std::string> DrawnLines(CExtRibbonButton& button, LPCTSTR lpszCaption)
    {
        // The caption is written to the button before Record copies it into the paint record.
        button.m_strText = lpszCaption;
        // A new recorder for each call, so the lines of an earlier caption are not counted.
        TextRecorder texts(m_surface.Hdc());
        PushButtonPaintData data = Record(button);
        m_pm.PaintPushButtonPart(m_surface.DC(), data);
        std::vector<std::string> lines;
        // Keeps the order of first drawing and drops repeats, so a text drawn more than once still
        // counts as one line. A caption with two equal lines would come back as one; the tables
        // use none.
        for (const auto& entry : texts.Texts())
            if (std::find(lines.begin(), lines.end(), entry.first) == lines.end())
                lines.push_back(entry.first);
        return lines;
    }

    Surface m_surface;
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> m_pm;
    RibbonScene m_scene;
    CExtRibbonButton m_large;
    CExtRibbonButton m_small;
};

TEST_F(RibbonCaptions, LargeCaptionsKeepEveryWordInTwoLines)
{
    // The first line that is not empty stands alone and everything after it is joined by single
    // blanks. Blanks, tabs and carriage returns around a line are trimmed, and a leading line feed
    // leaves no empty first line.
    struct Row
    {
        const char* pszCaption;
        std::vector<std::string> lines;
    } rows[] = {
        {"Colar\nEspecial", {"Colar", "Especial"}},           {"Colar\nEspecial\nTudo", {"Colar", "Especial Tudo"}},
        {"Colar\n\nEspecial", {"Colar", "Especial"}},         {"\nColar\n", {"Colar"}},
        {"  Colar \r\n\t Especial  ", {"Colar", "Especial"}}, {"Um\nDois\n\nTres\nQuatro", {"Um", "Dois Tres Quatro"}},
    };
    for (const Row& row : rows)
        EXPECT_EQ(row.lines, DrawnLines(m_large, row.pszCaption)) << row.pszCaption;
}

TEST_F(RibbonCaptions, SmallCaptionsBecomeOneLine)
{
    // A line feed, with or without a carriage return, becomes one blank. Four blanks become two
    // and not one, so a change that collapses whole runs of blanks breaks the third row.
    struct Row
    {
        const char* pszCaption;
        const char* pszLine;
    } rows[] = {
        {"Colar\nEspecial", "Colar Especial"},
        {"Colar\r\nEspecial", "Colar Especial"},
        {"Colar    Especial", "Colar  Especial"},
        {"\tColar ", "Colar"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(std::vector<std::string>{row.pszLine}, DrawnLines(m_small, row.pszCaption)) << row.pszCaption;
}

TEST_F(RibbonCaptions, ArrowUnderOneLineAndBesideTheSecond)
{
    const COLORREF clrArrow = synthetic_skins::CellColor("m_bmpDropDownArrow", 0);
    // The text area starts at 49, 39 pixels below the button's top, where the lower part of a
    // large button begins.
    const CRect rcText(10, 49, 110, 86);
    CRect rcLine;
    MeasureTextRect(rcLine, &m_surface.DC(), static_cast<HFONT>(m_pm.m_FontRibbonA.GetSafeHandle()), "Colar",
                    DT_SINGLELINE);
    // The expected places are measured with the ribbon font, so the same font is selected for
    // these direct calls. The old one goes back at the end, because a font must not stay selected
    // in a context when it is deleted.
    HGDIOBJ hOld = ::SelectObject(m_surface.Hdc(), m_pm.m_FontRibbonA.GetSafeHandle());
    m_pm.PaintRibbonButtonText(m_surface.DC(), "Colar", rcText, DT_CENTER, true, nullptr, &m_large);
    // One line: the arrow centred, 4 pixels under the line.
    EXPECT_EQ(CRect(CPoint(rcText.left + (rcText.Width() - 5) / 2, rcText.top + rcLine.Height() + 4), CSize(5, 4)),
              m_surface.Bounds(clrArrow));

    // Two lines: the arrow 2 pixels right of the second line, both centred
    // together, and the arrow centred on the line's height.
    m_surface.Clear();
    CRect rcSecond;
    MeasureTextRect(rcSecond, &m_surface.DC(), static_cast<HFONT>(m_pm.m_FontRibbonA.GetSafeHandle()), "Especial",
                    DT_SINGLELINE);
    m_pm.PaintRibbonButtonText(m_surface.DC(), "Colar\nEspecial", rcText, DT_CENTER, true, nullptr, &m_large);
    const int nLineLeft = rcText.left + (rcText.Width() - rcSecond.Width() - 5 - 2) / 2;
    const int nLineTop = rcText.top + rcLine.Height();
    EXPECT_EQ(CRect(CPoint(nLineLeft + rcSecond.Width() + 2, nLineTop + (rcSecond.Height() - 4) / 2), CSize(5, 4)),
              m_surface.Bounds(clrArrow));
    ::SelectObject(m_surface.Hdc(), hOld);
}

// ---------------------------------------------------------------------------
// Base look and high contrast

TEST(RibbonButtonBase, ToolGroupMembersGetTheirBackgroundAndSmallButtonsOnlyWhenActive)
{
    Surface surface(120, 60);
    CProbe<CExtPaintManager> pm;
    Prepare(pm);
    RibbonScene scene(pm);
    CExtRibbonButtonToolGroup toolGroup;
    scene.Add(toolGroup, pm, RECT{10, 10, 60, 32});
    CExtRibbonButton member;
    toolGroup.AddChild(member);
    member.m_rc = RECT{10, 10, 60, 32};
    FillGround(surface, 120, 60);
    PushButtonPaintData data = Record(member);
    pm.PaintPushButtonPart(surface.DC(), data);
    // A member at rest already has the background colour here, where a small button in the same
    // place leaves the ground as it was.
    EXPECT_EQ(pm.GetColor(1000), surface.At(30, 20));

    CExtRibbonButton small;
    scene.Add(small, pm, RECT{10, 10, 60, 32});
    small.m_nLayoutKind = 1;
    // The small button has the member's rectangle, so the ground is laid again to remove the
    // member's background before pixels are counted.
    FillGround(surface, 120, 60);
    PushButtonPaintData dataSmall = Record(small);
    pm.PaintPushButtonPart(surface.DC(), dataSmall);
    EXPECT_EQ(50 * 22, surface.Count(CRect(10, 10, 60, 32), kGround)) << "a resting small button paints nothing";
    dataSmall.m_bHover = true;
    // Painted without a new ground, as the count just before has shown all 1100 pixels still
    // untouched. Hover then only has to change some of them.
    pm.PaintPushButtonPart(surface.DC(), dataSmall);
    EXPECT_LT(surface.Count(CRect(10, 10, 60, 32), kGround), 50 * 22);
}

// Every Office operation of the ribbon answers as the base in high contrast:
// no skin is drawn, and the metrics are the base's.
TEST(RibbonHighContrast, OfficeBodiesBehaveAsTheBase)
{
    Surface surface(200, 120);
    CProbe<CExtPaintManagerOffice2007_R2_LunaBlue> luna;
    Prepare(luna);
    synthetic_skins::Install(luna);
    // The skins are installed all the same. If none of their colours appears, it is because the
    // painters passed them by and not because there were none to draw.
    luna.m_bHighContrast = true;
    CProbe<CExtPaintManager> base;
    Prepare(base);
    RibbonScene scene(luna);
    CExtRibbonButton small;
    scene.Add(small, luna, RECT{10, 10, 70, 32});
    small.m_nLayoutKind = 1;
    small.m_bDropDown = true;
    CExtRibbonButton large;
    scene.Add(large, luna, RECT{80, 10, 130, 76});
    CExtRibbonButtonToolGroup toolGroup;
    scene.Add(toolGroup, luna, RECT{140, 10, 190, 32});
    CExtRibbonButton member;
    toolGroup.AddChild(member);
    member.m_rc = RECT{140, 10, 190, 32};
    // One button for each path: a small drop-down, a button without one and a tool-group member.
    // Only the first has a drop-down, so only its record is split.
    for (CExtRibbonButton* pButton : {&small, &large, &member})
    {
        PushButtonPaintData data = Record(*pButton);
        data.m_bHover = true;
        data.m_bSplitDropDown = pButton->m_bDropDown;
        luna.PaintPushButtonPart(surface.DC(), data);
    }
    luna.PaintRibbonSeparator(surface.DC(), CRect(10, 90, 12, 110), nullptr);
    // The whole surface is searched, not just the buttons, so a skin drawn outside its rectangle
    // is found too. ASSERT stops at the first such pixel instead of reporting up to 24000.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ("", synthetic_skins::Describe(surface.At(x, y))) << x << ", " << y;

    CDC dc;
    dc.Attach(::GetDC(nullptr));
    SIZE sizeLuna = {};
    SIZE sizeBase = {};
    // Both themes measure the same button objects, each with its own layout kind. Sizes grow with
    // the ribbon font, so they are compared only when the two themes' fonts have the same height.
    for (CExtRibbonButton* pButton : {&small, &large, &member})
    {
        luna.MeasureRibbonButton(sizeLuna, dc, pButton, -1);
        base.MeasureRibbonButton(sizeBase, dc, pButton, -1);
        // The same fonts answer the same sizes.
        if (TextHeightOf(luna.m_FontRibbonA) == TextHeightOf(base.m_FontRibbonA))
        {
            EXPECT_EQ(CSize(sizeBase), CSize(sizeLuna));
        }
    }
    ::ReleaseDC(nullptr, dc.Detach());
    // These two answers are compared whatever the fonts are.
    EXPECT_EQ(base.GetRibbonToolGroupTopOffset(&toolGroup), luna.GetRibbonToolGroupTopOffset(&toolGroup));
    EXPECT_EQ(base.IsRibbonToolGroupSeparatorShown(&toolGroup), luna.IsRibbonToolGroupSeparatorShown(&toolGroup));
}

} // namespace
