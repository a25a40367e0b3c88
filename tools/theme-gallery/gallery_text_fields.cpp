// The gallery pages of tool-bar text fields, one per theme form: text and
// combo fields in every state (normal, hot, pressed, disabled), on a plain
// tool bar and on a ribbon page, with text and empty, each labelled. The
// fields are drawn with stand-ins of the tool bar, the ribbon page and the
// text-field button, whose run-time classes carry the names the themes
// recognise (gallery_stand_ins.h).
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/theme/core/bar_services.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/core/paint_text_fields.h"
#include "toolkit/theme/core/theme_services.h"
#include "tools/theme-gallery/gallery_stand_ins.h"

#include <string>

namespace theme_gallery {

namespace {

// Answers the themes' questions about a bar with fixed values: docked horizontally, fixed in size,
// not floating and not a panel. It is a plain CObject, so no window is needed to paint a field.
class SampleFieldToolBar : public CObject, public CExtControlBarThemeServices
{
    DECLARE_DYNAMIC(SampleFieldToolBar)
public:
    bool IsFloating() const override { return false; }
    bool IsDockedVertically() const override { return false; }
    bool IsDockedHorizontally() const override { return true; }
    bool IsFixedSizeBar() const override { return true; }
    bool IsPanelBar() const override { return false; }
    DWORD GetBarStyleSecond() const override { return 0; }
    DWORD GetToolBarOptionBits() const override { return 0; }
};
// The last argument is the run-time class name that the themes look for, in place of the C++ name.
GALLERY_IMPLEMENT_STAND_IN(SampleFieldToolBar, CObject, "CExtToolControlBar");

GALLERY_STAND_IN_CLASS(SampleFieldMenuBar, SampleFieldToolBar, "CExtMenuControlBar");

// Derives from the menu bar sample and through it from the tool bar sample, so it inherits their
// fixed answers and adds the ribbon page services.
GALLERY_STAND_IN_SERVICES_CLASS(SampleFieldRibbonPage, SampleFieldMenuBar, CExtRibbonPageThemeServices,
                                "CExtRibbonPage");

// Leads a theme from the button to the bar it stands on, through GetBarOrNull.
class SampleFieldBarButton : public CObject, public CExtBarButtonThemeServices
{
    DECLARE_DYNAMIC(SampleFieldBarButton)
public:
    CObject* GetBarOrNull() override { return m_pBar; }
    CObject* GetParentButton() override { return nullptr; }
    // Not owned. DrawTextFields sets it before painting, and the bar must outlive the button.
    CObject* m_pBar = nullptr;
};
GALLERY_IMPLEMENT_STAND_IN(SampleFieldBarButton, CObject, "CExtBarButton");

GALLERY_STAND_IN_CLASS(SampleTextFieldButton, SampleFieldBarButton, "CExtBarTextFieldButton");

const int kFieldMargin = 16;
const int kFieldWidth = 150;
const int kFieldHeight = 24;
const int kFieldStepX = kFieldWidth + 24;
// The 30 pixels between rows leave room for the state label of each field.
const int kFieldStepY = kFieldHeight + 30;
const int kFieldLabelWidth = 150;

struct FieldState
{
    const char* pszName;
    bool bHover, bPushed, bEnabled;
};

} // namespace

// The list is built on the first call and lives until the program ends, so callers may keep
// references to its entries. Each entry gives a file name without extension, a title and the theme
// class to install.
const std::vector<ButtonThemePage>& TextFieldThemePages()
{
    static const std::vector<ButtonThemePage> s_pages = {
        {"text_fields_base", "Text fields, base theme", RUNTIME_CLASS(CExtPaintManager)},
        {"text_fields_xp", "Text fields, XP theme", RUNTIME_CLASS(CExtPaintManagerXP)},
        {"text_fields_office2003", "Text fields, Office 2003 theme", RUNTIME_CLASS(CExtPaintManagerOffice2003)},
        {"text_fields_office2007_luna_blue", "Text fields, Office 2007 Luna-Blue theme",
         RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)},
        {"text_fields_studio2005", "Text fields, Studio 2005 theme", RUNTIME_CLASS(CExtPaintManagerStudio2005)},
        {"text_fields_studio2008", "Text fields, Studio 2008 theme", RUNTIME_CLASS(CExtPaintManagerStudio2008)},
        {"text_fields_studio2010", "Text fields, Studio 2010 theme", RUNTIME_CLASS(CExtPaintManagerStudio2010)},
        {"text_fields_native", "Text fields, native theme (the prefix's visual style; without one the base look)",
         RUNTIME_CLASS(CExtPaintManagerNativeXP)},
    };
    return s_pages;
}

// Draws a grid with one row per kind of field and one column per state, painting straight on the
// canvas. No windows are created, so the early returns have nothing to destroy.
bool GalleryPage::DrawTextFields(const ButtonThemePage& page)
{
    if (!BeginPage(page.pThemeClass))
        return false;
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    if (pPM == nullptr)
        return false;
    // One column per entry; the canvas width below counts four of them.
    static const FieldState kStates[] = {
        {"normal", false, false, true},
        {"hot", true, false, true},
        {"pressed", false, true, true},
        {"disabled", false, false, false},
    };
    struct Row
    {
        const char* pszName;
        bool bRibbon;
        bool bCombo;
        const char* pszText;
    };
    // An empty field has an empty string, not a null pointer.
    static const Row kRows[] = {
        {"text field", false, false, "Lote 12"},      {"combo field", false, true, "Pregao"},
        {"combo field, empty", false, true, ""},      {"ribbon text field", true, false, "Lote 12"},
        {"ribbon combo field", true, true, "Pregao"}, {"ribbon combo, empty", true, true, ""},
    };
    // 32 + 150 + 4 * 174 gives 878 pixels; the height is 56 + 6 * 54 = 380 and follows the number
    // of rows by itself.
    const int nWidth = kFieldMargin * 2 + kFieldLabelWidth + kFieldStepX * 4;
    const int nHeight = 56 + kFieldStepY * static_cast<int>(std::size(kRows));
    PageCanvas canvas(nWidth, nHeight);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kFieldMargin, 10, page.pszTitle);
    // Both bars are declared outside the loops because each button keeps a pointer to one of them.
    SampleFieldToolBar toolBar;
    SampleFieldRibbonPage ribbonPage;
    int y = 56;
    for (const Row& row : kRows)
    {
        canvas.Text(kFieldMargin, y + 6, row.pszName);
        int x = kFieldMargin + kFieldLabelWidth;
        for (const FieldState& state : kStates)
        {
            // A new button for each field, so nothing carries over from one state to the next.
            SampleTextFieldButton button;
            button.m_pBar = row.bRibbon ? static_cast<CObject*>(&ribbonPage) : &toolBar;
            const RECT rcButton = {x, y, x + kFieldWidth, y + kFieldHeight};
            // The field lies 4 pixels inside the button at the sides and 3 at top and bottom: 142
            // by 18 in a button of 150 by 24.
            RECT rcField = {x + 4, y + 3, x + kFieldWidth - 4, y + kFieldHeight - 3};
            // A combo field gives up the theme's drop-down width at its right end. A width of 12
            // would leave 130 of the 142 pixels.
            if (row.bCombo)
                rcField.right -= pPM->GetFieldDropDownButtonWidth(&button);
            // There is no real ribbon page behind the field, so a light blue ground is laid first.
            if (row.bRibbon)
                canvas.Fill(rcButton, RGB(223, 233, 245));
            // The theme gets both rectangles: the whole button, and the field already shortened
            // for a combo.
            CExtPaintManager::TextFieldPaintData data(&button, row.pszText, rcButton, rcField, row.bCombo, state.bHover,
                                                      state.bPushed, state.bEnabled);
            pPM->PaintToolBarTextField(canvas.DC(), data);
            // Passes the short state name and a fuller one that adds the row, such as "combo
            // field: hot".
            PlaceLabelled(canvas, rcButton, state.pszName, std::string(row.pszName) + ": " + state.pszName, 14);
            x += kFieldStepX;
        }
        y += kFieldStepY;
    }
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
