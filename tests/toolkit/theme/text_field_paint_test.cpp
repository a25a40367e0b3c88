// Tool-bar text fields in the base, XP, Office 2007 (synthetic skins) and
// native forms: the record, frames, drop-down parts and text of plain and
// ribbon-page fields, checked as one table of cases; every call leaves the
// caller's clip region as it was and paints nothing outside the button.
#include <gtest/gtest.h>

#include "button_paint_support.h"
#include "fake_visual_style.h"
#include "named_stand_ins.h"
#include "synthetic_skins.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_text_fields.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace text_field_paint_test {

namespace {

using namespace button_paint;
using Field = CExtPaintManager::TextFieldPaintData;

// A tool bar as the text-field painters see it: its tracked button and the
// index of a button.
class CExtToolControlBar : public CObject, public CExtControlBarThemeServices
{
    // The macro pair registers an MFC runtime class with this name and its base, so IsKindOf on a
    // CObject pointer can follow the chain from ribbon page to menu bar to tool bar. The base
    // named in each IMPLEMENT_DYNAMIC has to stay the real base.
    DECLARE_DYNAMIC(CExtToolControlBar)
public:
    bool IsFloating() const override { return false; }
    bool IsDockedVertically() const override { return false; }
    bool IsDockedHorizontally() const override { return true; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return 0; }
    int GetTrackedButtonIndex() const override { return m_nTracked; }
    // Knows just the one button registered in m_pButton and answers -1 for others. By default the
    // tracked index is -1 as well, yet the normal ribbon combo case expects border entry 0, so two
    // equal -1 values must not count as tracked.
    int IndexOfButton(const CObject* pButton) const override { return pButton == m_pButton ? m_nButtonIndex : -1; }
    int m_nTracked = -1;
    const CObject* m_pButton = nullptr;
    int m_nButtonIndex = -1;
};
IMPLEMENT_DYNAMIC(CExtToolControlBar, CObject)

class CExtMenuControlBar : public CExtToolControlBar
{
    DECLARE_DYNAMIC(CExtMenuControlBar)
};
IMPLEMENT_DYNAMIC(CExtMenuControlBar, CExtToolControlBar)

class CExtRibbonPage : public CExtMenuControlBar, public CExtRibbonPageThemeServices
{
    DECLARE_DYNAMIC(CExtRibbonPage)
public:
    // Returned as a whole byte; the state choice test sets the value 1 to switch the first option
    // bit on.
    BYTE GetPageOptions() override { return m_nOptions; }
    BYTE m_nOptions = 0;
};
IMPLEMENT_DYNAMIC(CExtRibbonPage, CExtMenuControlBar)

LEILAO_NAMED_BAR_BUTTON(CExtBarButton)

class CExtBarTextFieldButton : public CExtBarButton
{
    DECLARE_DYNAMIC(CExtBarTextFieldButton)
};
IMPLEMENT_DYNAMIC(CExtBarTextFieldButton, CExtBarButton)

const RECT kButton = {20, 10, 180, 36};
// Lies 4 pixels in from the button's left and 3 from its top and bottom, and leaves 30 pixels at
// the right for the drop-down part. The grown ribbon field still fits: its bottom of 33 + 3 = 36
// is exactly the button's.
const RECT kField = {24, 13, 150, 33};

// The pixels inside a rectangle that have a colour, as a bounding box.
CRect BoundsIn(const Surface& surface, const RECT& rc, COLORREF clr)
{
    // Starting from an empty rectangle matters: UnionRect ignores an empty operand, so the first
    // match sets the bounds instead of stretching them from (0, 0). Without a match the result
    // stays empty. Right and bottom are exclusive.
    CRect rcBounds(0, 0, 0, 0);
    for (int y = rc.top; y < rc.bottom; ++y)
        for (int x = rc.left; x < rc.right; ++x)
            if (surface.At(x, y) == clr)
                rcBounds.UnionRect(&rcBounds, CRect(x, y, x + 1, y + 1));
    return rcBounds;
}

// Every pixel outside the button is still the ground.
bool UntouchedOutsideButton(const Surface& surface, int cx, int cy)
{
    // PtInRect leaves out the right and bottom edges, so x = 180 or y = 36 already counts as
    // outside. cx and cy must not exceed the size of the surface.
    for (int y = 0; y < cy; ++y)
        for (int x = 0; x < cx; ++x)
            if (!::PtInRect(&kButton, POINT{x, y}) && surface.At(x, y) != kGround)
                return false;
    return true;
}

TEST(TextFieldPaint, RecordKeepsTheUpperStateBits)
{
    // The four flags after the rectangles are combo, hover, pushed and enabled, in that order. A
    // null text must give an empty string.
    Field field(nullptr, nullptr, kButton, kField, true, false, true, true);
    EXPECT_EQ(LPARAM(0), field.m_lParam);
    // 2080 is DT_SINGLELINE (32) plus DT_NOPREFIX (2048), the same two flags the right-to-left
    // test passes to DrawText.
    EXPECT_EQ(2080u, field.m_nDrawTextFlags);
    EXPECT_TRUE(field.m_sText.IsEmpty());
    // The whole value is compared, not single bits, so a stray hover bit would fail here too.
    EXPECT_EQ(Field::STATE_COMBO | Field::STATE_PUSHED | Field::STATE_ENABLED, field.m_nStateBits);
    EXPECT_TRUE(field.IsComboField() && field.IsPushed() && field.IsEnabled() && !field.IsHover());
    Field other(nullptr, "abc", kButton, kField, false, true, false, false);
    EXPECT_EQ(Field::STATE_HOVER, other.m_nStateBits);
    EXPECT_EQ(CString("abc"), other.m_sText);
}

// One theme form, made and prepared for the table.
struct Form
{
    const char* pszName;
    // A factory rather than an instance, so each test works on a manager of its own.
    std::function<std::unique_ptr<CExtPaintManager>()> make;
};

// The result is handed out as the base type; a check that needs theme members has to cast back to
// the type its form was made from.
template <class Theme>
std::unique_ptr<CExtPaintManager> MakeForm()
{
    auto pm = std::make_unique<CProbe<Theme>>();
    Prepare(*pm);
    return pm;
}

std::unique_ptr<CExtPaintManager> MakeLunaBlue()
{
    auto pm = std::make_unique<CProbe<CExtPaintManagerOffice2007_R2_LunaBlue>>();
    Prepare(*pm);
    // Gives the manager the synthetic skins whose cells the checks look up by bitmap name and
    // index through CellColor.
    synthetic_skins::Install(*pm);
    return pm;
}

struct FieldCase
{
    const char* pszCase;
    // Compared as text with the names in the forms list. A name that matches no form makes the row
    // run nowhere, without a failure, so the two spellings must be kept the same.
    const char* pszForm; // one form, or nullptr for every form
    bool bRibbon;
    bool bCombo, bHover, bPushed, bEnabled;
    // Empty in all the rows below, so no glyph can cover a pixel that a check reads.
    const char* pszText;
    // Checks the painted surface; pm is the form's theme.
    std::function<void(CExtPaintManager& pm, const Surface& surface, const std::string& strWhere)> check;
};

TEST(TextFieldPaint, FormsAndStates)
{
    // Has to outlive the painting: the native ribbon row reads the list of drawn parts and expects
    // it to be empty.
    fake_visual_style::Scope styles(true);
    const std::vector<Form> forms = {
        {"base", MakeForm<CExtPaintManager>},
        {"XP", MakeForm<CExtPaintManagerXP>},
        {"Office 2007", MakeLunaBlue},
        {"native", MakeForm<CExtPaintManagerNativeXP>},
    };
    // Taken straight from Windows, while other checks ask pm.GetColor. The lambdas capture these
    // two by reference, which holds because they run before this function returns.
    const COLORREF clrWindow = ::GetSysColor(COLOR_WINDOW), clrFace = ::GetSysColor(COLOR_3DFACE);
    const std::vector<FieldCase> cases = {
        {"disabled combo: window frame, black arrow, face-coloured field", "base", false, true, false, false, false, "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             // The button deflated by 1 is (21, 11, 179, 35), so (21, 20) lies on its left edge
             // and (100, 11) on its top edge.
             EXPECT_EQ(pm.GetColor(COLOR_WINDOW), s.At(21, 20)) << w << " frame on the button deflated by 1";
             EXPECT_EQ(pm.GetColor(COLOR_WINDOW), s.At(100, 11)) << w;
             EXPECT_EQ(pm.GetColor(COLOR_3DFACE), s.At(100, 20)) << w << " field";
             const int nDrop = pm.GetFieldDropDownButtonWidth();
             // In this state the arrow is looked for in the strip against the right edge of the
             // deflated button, not directly beside kField. More than 4 pixels are asked for, so
             // the arrow's exact shape is left open.
             EXPECT_GT(s.Count(CRect(179 - nDrop, 11, 179, 35), ::GetSysColor(COLOR_WINDOWTEXT)), 4) << w;
         }},
        {"normal combo: no frame, the arrow area left as it was", "XP", false, true, false, false, true, "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             // x = 24 is the field's first column. Finding the window colour there shows that the
             // fill runs right up to the edge.
             EXPECT_EQ(clrWindow, s.At(kField.left, 20)) << w << " no frame on the field's edge";
             EXPECT_EQ(clrWindow, s.At(100, kField.top)) << w;
             const int nDrop = pm.GetFieldDropDownButtonWidth();
             // The drop-down part less its border pixels and 3 on the left.
             const CRect rcUntouched(kField.right + 3, kField.top + 1, kField.right + nDrop - 1, kField.bottom - 1);
             EXPECT_EQ(0, s.Count(rcUntouched, clrWindow)) << w;
             // Some ground must survive between the arrow's pixels, which shows that the drop-down
             // part was not filled.
             EXPECT_GT(s.Count(rcUntouched, kGround), 0) << w;
             EXPECT_GT(s.Count(rcUntouched, pm.GetColor(COLOR_WINDOWTEXT)), 4) << w << " the arrow";
         }},
        {"hot combo: the hot frame around field and drop-down part", "XP", false, true, true, false, true, "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             const COLORREF clrHot = pm.GetColor(2004);
             // The frame runs one pixel outside: x = 23 at the left, and at the right the first
             // pixel after the drop-down part. That the right side is there and not at x = 150
             // proves one frame encloses both.
             EXPECT_EQ(clrHot, s.At(kField.left - 1, 20)) << w;
             EXPECT_EQ(clrHot, s.At(kField.right + pm.GetFieldDropDownButtonWidth(), 20)) << w;
         }},
        {"plain field, disabled: frame 2012 around the inflated field", "XP", false, false, false, false, false, "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             EXPECT_EQ(pm.GetColor(2012), s.At(kField.left - 1, 20)) << w;
             EXPECT_EQ(clrFace, s.At(100, 20)) << w;
         }},
        {"pressed ribbon combo: cell 3 and border entry 2", "Office 2007", true, true, false, true, true, "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             // The downcast holds only because the row names the Office 2007 form. With nullptr as
             // its form the row would also reach managers of other types.
             auto& office = static_cast<CExtPaintManagerOffice2007_Impl&>(pm);
             // The field: one pixel up, grown 3 left, 1 up, 2 right and 4
             // down, then the drop-down part at its right.
             const CRect rcQ(kField.left - 3, kField.top - 2, kField.right + 2, kField.bottom + 3);
             // With kField at (24, 13, 150, 33) rcQ is (21, 11, 152, 36): the top moves 1 by the
             // shift and 1 by the growth, the bottom -1 + 4 = 3. x = 21 is thus the border column.
             EXPECT_EQ(office.m_arrClrComboBorder[2], s.At(rcQ.left, 20)) << w;
             // x = 23 is inside the border but left of kField, so this also shows that the fill
             // covers the grown rectangle.
             EXPECT_EQ(clrWindow, s.At(rcQ.left + 2, 20)) << w << " a pressed field is window-coloured";
             // Inside the drop-down part, away from its arrow.
             EXPECT_EQ(synthetic_skins::CellColor("m_bmpTextFieldButton", 3), s.At(rcQ.right + 2, rcQ.top + 4)) << w;
         }},
        {"normal ribbon combo: the combo background and border entry 0", "Office 2007", true, true, false, false, true,
         "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             auto& office = static_cast<CExtPaintManagerOffice2007_Impl&>(pm);
             EXPECT_EQ(office.m_arrClrComboBorder[0], s.At(kField.left - 3, 20)) << w;
             EXPECT_EQ(office.m_arrClrComboBkgnd[0], s.At(kField.left, 20)) << w;
         }},
        {"disabled ribbon field: the face colour where the theme gives none", "Office 2007", true, false, false, false,
         false, "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             // Secures the premise first: if the theme did supply a colour here, the next line
             // would no longer test the fallback. A failure leaves only this lambda, and the table
             // goes on.
             ASSERT_EQ(COLORREF(-1), static_cast<CExtPaintManagerOffice2007_Impl&>(pm).m_arrClrComboBkgnd[1]) << w;
             EXPECT_EQ(pm.GetColor(COLOR_3DFACE), s.At(kField.left, 20)) << w;
         }},
        {"ribbon combo: the native colours and images", "native", true, true, false, false, true, "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             auto& native = static_cast<CExtPaintManagerNativeXP&>(pm);
             EXPECT_EQ(native.m_arrClrNativeTextFieldBorder[0], s.At(kField.left - 3, 20)) << w;
             EXPECT_EQ(native.m_arrClrNativeTextFieldBkgnd[0], s.At(kField.left, 20)) << w;
             // Meaningful because the loop clears the list just before each paint.
             EXPECT_TRUE(fake_visual_style::Scope::Drawn().empty()) << w << " no visual-style part";
         }},
        {"disabled ribbon field: the native disabled colours", "native", true, false, false, false, false, "",
         [&](CExtPaintManager& pm, const Surface& s, const std::string& w) {
             auto& native = static_cast<CExtPaintManagerNativeXP&>(pm);
             // In the native arrays entry 0 is the enabled colour and entry 1 the disabled one.
             EXPECT_EQ(native.m_arrClrNativeTextFieldBorder[1], s.At(kField.left - 3, 20)) << w;
             EXPECT_EQ(native.m_arrClrNativeTextFieldBkgnd[1], s.At(kField.left, 20)) << w;
         }},
    };
    // Larger than the button on all four sides, so paint that spills over has ground to land on
    // and be noticed.
    Surface surface(200, 50);
    CExtRibbonPage page;
    CExtToolControlBar toolBar;
    for (const Form& form : forms)
    {
        std::unique_ptr<CExtPaintManager> pm = form.make();
        for (const FieldCase& c : cases)
        {
            if (c.pszForm != nullptr && std::string(c.pszForm) != form.pszName)
                continue;
            const std::string strWhere = std::string(form.pszName) + ", " + c.pszCase;
            CExtBarTextFieldButton button;
            // The bar is what sets ribbon and tool-bar fields apart here; the Field record itself
            // has no flag for it.
            button.m_pBar = c.bRibbon ? static_cast<CObject*>(&page) : &toolBar;
            FillGround(surface, 200, 50);
            // The surface and this list are shared by all rows, so both are reset before painting
            // or a row would see what the last one left.
            fake_visual_style::Scope::Drawn().clear();
            Field field(&button, c.pszText, kButton, kField, c.bCombo, c.bHover, c.bPushed, c.bEnabled);
            // The caller's clip region: a rectangle the painter must give back.
            HRGN hCallerClip = ::CreateRectRgn(0, 0, 190, 45);
            ::SelectClipRgn(surface.Hdc(), hCallerClip);
            // The clip region (0, 0, 190, 45) contains the whole button with room to spare, so it
            // does not hide a painter that runs up to 10 pixels past the right edge.
            pm->PaintToolBarTextField(surface.DC(), field);
            // GetClipRgn copies into an existing region, so an empty one has to be created first.
            HRGN hAfter = ::CreateRectRgn(0, 0, 0, 0);
            // 1 means that a clip region is set; 0 would mean the painter had removed it.
            ASSERT_EQ(1, ::GetClipRgn(surface.Hdc(), hAfter)) << strWhere;
            // SelectClipRgn works on a copy, so hCallerClip is still valid for comparing and still
            // has to be deleted here.
            EXPECT_TRUE(::EqualRgn(hCallerClip, hAfter)) << strWhere << ": the caller's clip region";
            ::DeleteObject(hAfter);
            ::DeleteObject(hCallerClip);
            ::SelectClipRgn(surface.Hdc(), nullptr);
            EXPECT_TRUE(UntouchedOutsideButton(surface, 200, 50)) << strWhere;
            c.check(*pm, surface, strWhere);
        }
    }
}

// Every form, every state, with and without text: nothing outside the
// button, the clip region given back; an empty text draws no text, a text
// is drawn once in the window-text colour (grey text when disabled) or, on
// a native ribbon page, in the theme's own colours.
TEST(TextFieldPaint, TextAndClipInEveryFormAndState)
{
    fake_visual_style::Scope styles(true);
    const std::vector<std::pair<const char*, std::function<std::unique_ptr<CExtPaintManager>()>>> forms = {
        {"base", MakeForm<CExtPaintManager>},
        {"XP", MakeForm<CExtPaintManagerXP>},
        {"Office 2003", MakeForm<CExtPaintManagerOffice2003>},
        {"Office 2007", MakeLunaBlue},
        {"native", MakeForm<CExtPaintManagerNativeXP>},
    };
    Surface surface(200, 50);
    CExtRibbonPage page;
    CExtToolControlBar toolBar;
    for (const auto& form : forms)
    {
        std::unique_ptr<CExtPaintManager> pm = form.second();
        // Each number is a set of flags: 1 combo, 2 hover, 4 pushed, 8 enabled, 16 ribbon page.
        // State 26 = 16 + 8 + 2 is an enabled, hot, plain field on a ribbon page.
        for (int nState = 0; nState < 32; ++nState)
        {
            const bool bRibbon = (nState & 16) != 0;
            CExtBarTextFieldButton button;
            button.m_pBar = bRibbon ? static_cast<CObject*>(&page) : &toolBar;
            const bool bEnabled = (nState & 8) != 0;
            for (const char* pszText : {"", "Lote 12"})
            {
                FillGround(surface, 200, 50);
                const std::string strWhere =
                    std::string(form.first) + ", state " + std::to_string(nState) + ", text '" + pszText + "'";
                Field field(&button, pszText, kButton, kField, (nState & 1) != 0, (nState & 2) != 0, (nState & 4) != 0,
                            bEnabled);
                // Created after the ground is filled and just before painting, so what it records
                // comes from the painter alone.
                TextColorRecorder recorder(surface.Hdc());
                pm->PaintToolBarTextField(surface.DC(), field);
                EXPECT_TRUE(UntouchedOutsideButton(surface, 200, 50)) << strWhere;
                HRGN hAfter = ::CreateRectRgn(0, 0, 0, 0);
                // 0 means no clip region at all. A painter that clips for its own drawing must
                // remove that region, not leave one that happens to cover the surface.
                EXPECT_EQ(0, ::GetClipRgn(surface.Hdc(), hAfter)) << strWhere << ": still no clip region";
                ::DeleteObject(hAfter);
                // Null for a manager of another type, which then falls through to the system
                // colours below.
                auto* pNative = dynamic_cast<CExtPaintManagerNativeXP*>(pm.get());
                const COLORREF clrText = bRibbon && pNative != nullptr
                                             ? pNative->m_arrClrNativeTextFieldText[bEnabled ? 0 : 1]
                                             : ::GetSysColor(bEnabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
                if (pszText[0] == '\0')
                    EXPECT_TRUE(recorder.Colors().empty()) << strWhere;
                else
                    EXPECT_EQ(std::vector<COLORREF>{clrText}, recorder.Colors()) << strWhere;
            }
        }
    }
}

// Off the ribbon the native theme paints the base body: a plain field, whose
// frame (owned by no window) is the base frame, looks the same state by
// state.
TEST(TextFieldPaint, NativeFieldsOffTheRibbonAreTheBaseLook)
{
    fake_visual_style::Scope styles(true);
    auto native = MakeForm<CExtPaintManagerNativeXP>();
    auto base = MakeForm<CExtPaintManager>();
    CExtToolControlBar toolBar;
    CExtBarTextFieldButton button;
    button.m_pBar = &toolBar;
    Surface a(200, 50), b(200, 50);
    // Steps of 2 keep the combo bit clear, so only the eight plain states 0, 2 to 14 are compared.
    for (int nState = 0; nState < 16; nState += 2)
    {
        FillGround(a, 200, 50);
        FillGround(b, 200, 50);
        Field fa(&button, "Lote", kButton, kField, (nState & 1) != 0, (nState & 2) != 0, (nState & 4) != 0,
                 (nState & 8) != 0);
        // Copied before either painter runs, so both start from equal records whatever the first
        // one does with its own.
        Field fb = fa;
        native->PaintToolBarTextField(a.DC(), fa);
        base->PaintToolBarTextField(b.DC(), fb);
        // Compares the full surfaces, so a difference outside the button fails as well.
        EXPECT_EQ(b.Pixels(), a.Pixels()) << "state " << nState;
    }
}

// In a right-to-left layout the text is right-aligned and read right to
// left: where the platform's DrawText puts it with those flags.
TEST(TextFieldPaint, RightToLeftTextAgreesWithThePlatform)
{
    CExtPaintManager pm;
    Prepare(pm);
    // The override sits in the shared resource manager, so it is put back straight after painting,
    // before an ASSERT can leave the test early and carry it into others.
    const int nSavedOverride = g_ResourceManager->SetLayoutRTLOverride(1);
    Surface painted(200, 50), reference(200, 50);
    // No button means no bar, so this is the plain field off the ribbon, enabled and neither hot
    // nor pressed.
    Field field(nullptr, "Lote 12", kButton, kField, false, false, false, true);
    pm.PaintToolBarTextField(painted.DC(), field);
    g_ResourceManager->SetLayoutRTLOverride(nSavedOverride);

    // Builds the expected picture by hand: the window-coloured field of the enabled state, then
    // the text in the theme's normal font on a transparent background.
    reference.DC().FillSolidRect(&kField, ::GetSysColor(COLOR_WINDOW));
    CFont* pOld = reference.DC().SelectObject(&pm.m_FontNormal);
    reference.DC().SetBkMode(TRANSPARENT);
    reference.DC().SetTextColor(::GetSysColor(COLOR_WINDOWTEXT));
    CRect rcText(kField);
    // Moves the rectangle without shrinking it, giving (26, 15, 152, 35). Right-aligned text may
    // therefore end up to 2 pixels beyond the field.
    rcText.OffsetRect(2, 2);
    ::DrawTextA(reference.Hdc(), "Lote 12", -1, &rcText, DT_SINGLELINE | DT_NOPREFIX | DT_RIGHT | DT_RTLREADING);
    reference.DC().SelectObject(pOld);

    CRect rcInside(kField);
    // Narrows the comparison to (26, 15, 148, 31), which keeps frame pixels and text near or past
    // the field's edge out of the bounds.
    rcInside.DeflateRect(2, 2);
    const COLORREF clrText = ::GetSysColor(COLOR_WINDOWTEXT);
    const CRect rcExpected = BoundsIn(reference, rcInside, clrText);
    // Two empty rectangles would compare equal, so without this a reference with no text would
    // pass.
    ASSERT_FALSE(rcExpected.IsRectEmpty());
    // The middle is (24 + 150) / 2 = 87, so even the first glyph must start in the right half.
    EXPECT_GT(rcExpected.left, (kField.left + kField.right) / 2) << "right-aligned";
    EXPECT_EQ(rcExpected, BoundsIn(painted, rcInside, clrText));
}

// The ribbon field's state choice: hot fields show cell 1 unless edited in
// place or the page's first option bit is set, a normal field shows cell 2
// while its tool bar tracks it or while it is edited in place.
TEST(TextFieldPaint, RibbonFieldStateChoice)
{
    auto pm = MakeLunaBlue();
    auto& office = static_cast<CExtPaintManagerOffice2007_Impl&>(*pm);
    CExtRibbonPage page;
    CExtBarTextFieldButton button;
    button.m_pBar = &page;
    page.m_pButton = &button;
    // Tracking is a match of indices: a tracked index of 4 means this button, 3 a different one.
    page.m_nButtonIndex = 4;
    Surface surface(200, 50);
    const CRect rcQ(kField.left - 3, kField.top - 2, kField.right + 2, kField.bottom + 3);
    const struct
    {
        const char* pszCase;
        bool bHover;
        BYTE nOptions;
        int nTracked;
        bool bEditedInPlace;
        int nCell;
        // Not the same number as the cell: cell 0 goes with border 0, cell 1 with border 2 and
        // cell 2 with border 1.
        int nBorder;
    } cases[] = {
        {"hot", true, 0, -1, false, 1, 2},
        {"hot, first option bit", true, 1, -1, false, 2, 1},
        {"hot, edited in place", true, 0, -1, true, 2, 1},
        {"normal", false, 0, -1, false, 0, 0},
        {"normal, tracked by its bar", false, 0, 4, false, 2, 1},
        {"normal, another button tracked", false, 0, 3, false, 0, 0},
        {"normal, edited in place", false, 0, -1, true, 2, 1},
    };
    for (const auto& c : cases)
    {
        // The page is reused, so options and tracked index are set for each case, also when they
        // are back at their defaults.
        page.m_nOptions = c.nOptions;
        page.m_nTracked = c.nTracked;
        // This state lives outside the page and the button. It is cleared right after painting so
        // that it neither reaches the next case nor keeps pointing at a button that is gone.
        theme_bars::SetTextFieldEditedInPlace(c.bEditedInPlace ? &button : nullptr);
        FillGround(surface, 200, 50);
        Field field(&button, "", kButton, kField, true, c.bHover, false, true);
        pm->PaintToolBarTextField(surface.DC(), field);
        theme_bars::SetTextFieldEditedInPlace(nullptr);
        EXPECT_EQ(office.m_arrClrComboBorder[c.nBorder], surface.At(rcQ.left, 20)) << c.pszCase;
        // The probe is at (154, 15), in the drop-down part just right of rcQ and near its top,
        // clear of the arrow.
        EXPECT_EQ(synthetic_skins::CellColor("m_bmpTextFieldButton", c.nCell), surface.At(rcQ.right + 2, rcQ.top + 4))
            << c.pszCase;
    }
}

} // namespace

} // namespace text_field_paint_test
