// The gallery page of the field editors and the themed slider,
// gallery_field_editors.png, in the base theme and Luna-Blue, printed
// through WM_PRINT from real windows: duration editors (default, hours
// first, read-only, disabled, focused), date-time editors in modes 0-6 in
// en-US and pt-BR, and sliders with ticks on the theme's background and on
// red.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/pickers/date_time_wnd.h"
#include "toolkit/pickers/duration_wnd.h"
#include "toolkit/pickers/slider_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <memory>
#include <string>
#include <vector>

namespace theme_gallery {
namespace {

// Draws a labelled sheet of field editors and sliders by creating each control as a real child
// window, setting its state, printing it into the canvas and destroying it before the next one.
// DrawFieldEditorsPage owns the host window and the canvas, installs one theme after the other and
// passes the running y through DrawEditorsOfTheme, which answers where the next block starts or -1
// when a window cannot be created. The locale is pinned before the date-time editors are created,
// and the pixels are saved as a PNG only if every block succeeded.
const int kEditorsMargin = 16;
const int kEditorsColumn = 380;
const int kEditorsWidth = 350;
const int kEditorsHeight = 24;
const int kEditorsRow = 46;
const WORD kEditorsLangEnglish = 0x0409;
const WORD kEditorsLangPortuguese = 0x0416;

// The resource manager answers locale queries in one language while alive.
class CEditorsLocale
{
public:
    explicit CEditorsLocale(WORD nLangId)
    {
        auto* pManager = new CExtResourceManager;
        pManager->AllowCustomLang(true);
        pManager->SetLangIdDesired(nLangId);
        g_ResourceManager.InstallResourceManager(pManager);
    }
    // Installs null rather than the manager that was there before, so two of these objects must
    // not be nested.
    ~CEditorsLocale() { g_ResourceManager.InstallResourceManager(nullptr); }
    CEditorsLocale(const CEditorsLocale&) = delete;
    CEditorsLocale& operator=(const CEditorsLocale&) = delete;
};

// A labelled print of the window at (x, y).
void PrintEditor(PageCanvas& canvas, CWnd& wnd, int x, int y, const std::string& strLabel)
{
    // Lets the messages of creation and focus changes run before the control is printed.
    PumpMessagesFor(20);
    canvas.Text(x, y - 16, strLabel, kNoteColor);
    PrintWindowInto(canvas, wnd.GetSafeHwnd(), x, y, PRF_CLIENT | PRF_ERASEBKGND);
}

// One theme's block, from the top y; answers the y below it.
int DrawEditorsOfTheme(PageCanvas& canvas, CWnd& host, const char* pszTheme, int y)
{
    canvas.SelectFont(PageCanvas::Font::Bold);
    canvas.Text(kEditorsMargin, y, pszTheme);
    canvas.SelectFont(PageCanvas::Font::Normal);
    y += 40;
    const CRect rcEditor(0, 0, kEditorsWidth, kEditorsHeight);
    const int xLeft = kEditorsMargin;
    const int xRight = kEditorsMargin + kEditorsColumn;

    // Duration editors, left; sliders, right.
    struct DurationCase
    {
        const char* pszLabel;
        bool bHoursFirst, bReadOnly, bDisabled, bFocused;
    } durations[] = {
        {"duration: default, 1 day 02:03:04", false, false, false, false},
        {"duration: hours first (days hidden)", true, false, false, false},
        {"duration: read-only", false, true, false, false},
        {"duration: disabled", false, false, true, false},
        {"duration: focused, minutes selected", false, false, false, true},
    };
    int yRow = y;
    for (const DurationCase& c : durations)
    {
        CExtDurationWnd wnd;
        // -1 cannot be mistaken for a position: the caller takes a y above 0 as success.
        if (!wnd.Create(&host, rcEditor, 7001))
            return -1;
        // 86400 + 7200 + 180 + 4 = 93784 seconds, one day and 02:03:04.
        wnd.SetDurationSeconds(86400 + 2 * 3600 + 3 * 60 + 4);
        if (c.bHoursFirst)
            wnd.ShowItemOfType(CExtDurationWnd::day, false);
        wnd.SetReadOnly(c.bReadOnly);
        wnd.EnableWindow(c.bDisabled ? FALSE : TRUE);
        if (c.bFocused)
        {
            wnd.SetFocus();
            wnd.SelectItem(wnd.FindItemOfType(CExtDurationWnd::minute));
        }
        PrintEditor(canvas, wnd, xLeft, yRow, c.pszLabel);
        // Takes the focus off the editor while it still exists, so the next one starts unfocused.
        host.SetFocus();
        wnd.DestroyWindow();
        yRow += kEditorsRow;
    }
    struct SliderCase
    {
        const char* pszLabel;
        // COLORREF(-1) is 0xFFFFFFFF, which RGB() cannot give as it leaves the top byte 0; it
        // marks the rows without a colour of their own.
        COLORREF clrBack;
        DWORD dwStyle;
    } sliders[] = {
        {"slider: ticks below, the theme's background", COLORREF(-1), TBS_AUTOTICKS | TBS_BOTTOM},
        {"slider: ticks on both sides, the theme's background", COLORREF(-1), TBS_AUTOTICKS | TBS_BOTH},
        {"slider: ticks above, on red", RGB(255, 0, 0), TBS_AUTOTICKS | TBS_TOP},
    };
    int ySlider = y;
    for (const SliderCase& c : sliders)
    {
        CExtSliderWnd slider;
        if (!slider.Create(WS_CHILD | WS_VISIBLE | c.dwStyle, CRect(0, 0, kEditorsWidth, 36), &host, 7002))
            return -1;
        slider.SetRange(0, 10);
        slider.SetTicFreq(1);
        slider.SetPos(4);
        slider.SetBkColor(c.clrBack);
        PrintEditor(canvas, slider, xRight, ySlider, c.pszLabel);
        slider.DestroyWindow();
        // The slider is 36 high, 12 more than an editor, so its step grows by 12 to 58 and the gap
        // stays 22.
        ySlider += kEditorsRow + 12;
    }
    // Five editor rows take 230 pixels and three slider rows 174, so the left column sets where
    // the next part begins; more sliders would need the larger of both.
    y = yRow + 10;

    // Date-time editors in every mode, en-US left and pt-BR right.
    const struct
    {
        WORD nLang;
        const char* pszName;
        int x;
    } locales[] = {{kEditorsLangEnglish, "en-US", xLeft}, {kEditorsLangPortuguese, "pt-BR", xRight}};
    int yEnd = y;
    for (const auto& locale : locales)
    {
        // Lives for one turn of the loop, so all seven editors of the column are created and
        // printed in its language.
        CEditorsLocale pinned(locale.nLang);
        int yMode = y;
        for (int nMode = 0; nMode <= 6; ++nMode)
        {
            CExtDateTimeWnd wnd;
            if (!wnd.Create(&host, rcEditor, 7003))
                return -1;
            COleDateTime dt;
            // Day and month differ and the hour is past noon, so the print tells the date order
            // and a 12-hour clock from a 24-hour one.
            dt.SetDateTime(2015, 4, 7, 21, 5, 3);
            wnd.SetDateTimeValue(dt);
            wnd.SetDateTimeMode(nMode);
            PrintEditor(canvas, wnd, locale.x, yMode, Format("date-time, %s: mode %d", locale.pszName, nMode));
            wnd.DestroyWindow();
            yMode += kEditorsRow;
        }
        yEnd = yMode;
    }
    return yEnd + 10;
}

bool DrawFieldEditorsPage(const std::string& strPath)
{
    CWnd host;
    if (!host.CreateEx(
            WS_EX_TOPMOST,
            AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "editores", WS_POPUP | WS_VISIBLE, 40, 40, kEditorsWidth + 40, 120, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    // A block takes 40 + 230 + 10 + 322 + 10 = 612 pixels; two of them from y = 60 end at 1284, so
    // a third theme or another mode needs a taller canvas.
    PageCanvas canvas(2 * kEditorsColumn + 2 * kEditorsMargin, 1300);
    bool bOk = canvas.IsValid();
    if (bOk)
        canvas.Title(kEditorsMargin, kEditorsMargin, "Field editors and sliders (real windows, WM_PRINT)");
    int y = kEditorsMargin + 44;
    const struct
    {
        const char* pszName;
        CRuntimeClass* pClass;
    } themes[] = {{"Base theme", RUNTIME_CLASS(CExtPaintManager)},
                  {"Office 2007 Luna-Blue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)}};
    for (const auto& theme : themes)
    {
        if (!bOk)
            break;
        bOk = InstallTheme(theme.pClass);
        if (bOk)
        {
            y = DrawEditorsOfTheme(canvas, host, theme.pszName, y);
            bOk = y > 0;
        }
    }
    // Comes before the test so that the host goes on failure too.
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteFieldEditorPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_field_editors.png", &DrawFieldEditorsPage);
}

} // namespace theme_gallery
