// Gallery pages of the popup controls, made of real windows:
//  - gallery_date_picker.png: month calendars printed with WM_PRINT, in the
//    Luna-Blue and the base theme (one month with today framed; three by two
//    months with a range and both buttons; January 100 with its greyed
//    arrow; a right-to-left calendar);
//  - gallery_popup_controls.png, Luna-Blue: a list popup with a disabled
//    item, an undo/redo popup showing "Undo 3 Actions", a date popup, the
//    colour menu with a hot cell and both buttons, a content-expansion
//    popup with arrows and dots, and a vertical and a horizontal insertion
//    marker, each taken from the screen while shown.
// Each sample is labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/popup_color_menu_wnd.h"
#include "toolkit/menu/date_picker_wnd.h"
#include "toolkit/menu/popup_date_picker_menu_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/popup_undo_redo_menu_wnd.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "tools/png/png_writer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>

namespace theme_gallery {
namespace {

const int kPopupMargin = 16;
// Vertical step of one text line in pixels. The row offsets of both pages are multiples of it, so
// a change moves labels and samples together.
const int kPopupLine = 16;

// A plain window that hosts the samples and answers their messages: fills
// the lists and paints the content-expansion popup's item.
class Host : public CWnd
{
public:
    bool Open(int x, int y, int cx, int cy)
    {
        // A class brush may be a system colour index plus one cast to HBRUSH, which is why
        // COLOR_WINDOW gets the + 1. WS_POPUP without a border style makes the client area start
        // at the window's own corner, and the strip copied from the screen in DrawPopupControls
        // relies on that.
        return CreateEx(0,
                        AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                        "galeria", WS_POPUP | WS_VISIBLE, x, y, cx, cy, nullptr, nullptr) != FALSE;
    }
    // Texts for the next list popup, read when its list box asks for content, so they must be set
    // before the popup is tracked. Only the pointers are kept; the strings must outlive the popup,
    // which literals do.
    std::vector<const char*> m_items;
    // Zero-based index into m_items of the item to grey, or -1 for none. It keeps its value from
    // one popup to the next, so each list has to set it again.
    int m_nDisabled = -1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent)
        {
            // The message carries the list box itself in wParam. The items are added first and the
            // disabled one is marked afterwards, because its index refers to an item already in
            // the list.
            auto* pListBox = reinterpret_cast<CExtPopupInplaceListBox*>(wParam);
            for (const char* psz : m_items)
                pListBox->AddString(psz);
            if (m_nDisabled >= 0)
                pListBox->EnableItem(m_nDisabled, false);
            return 0;
        }
        if (message == CExtContentExpandWnd::g_nMsgPaintItemContent)
        {
            auto* pData = reinterpret_cast<CExtContentExpandWnd::ITEM_CONTENT_PAINT_DATA*>(wParam);
            // A copy of the item's rectangle, since the drawing calls below take a non-const
            // pointer. DT_VCENTER works only together with DT_SINGLELINE.
            CRect rc(pData->m_rcItem);
            pData->m_pDC->FillSolidRect(&rc, RGB(255, 255, 225));
            pData->m_pDC->Draw3dRect(&rc, RGB(120, 120, 120), RGB(120, 120, 120));
            pData->m_pDC->SetBkMode(TRANSPARENT);
            pData->m_pDC->SetTextColor(RGB(0, 0, 0));
            ::DrawTextA(pData->m_pDC->GetSafeHdc(), "Lote 12 - item expandido", -1, &rc,
                        DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

// Draw callback of the list popups. It passes the same CSize(2, 1) as MeasureListItem; change both
// together, or the measured item no longer fits what is drawn in it.
bool DrawListItem(CExtPopupInplaceListBox& wndListBox, void*, LPDRAWITEMSTRUCT pDIS)
{
    CExtPopupInplaceListBox::DrawItemDefault(wndListBox, pDIS, CSize(2, 1));
    return true;
}

bool MeasureListItem(CExtPopupInplaceListBox& wndListBox, void*, LPMEASUREITEMSTRUCT pMIS)
{
    CExtPopupInplaceListBox::MeasureItemDefault(wndListBox, pMIS, CSize(2, 1));
    return true;
}

// SetDate does not throw on an impossible date but marks the value invalid. The year 100 is the
// earliest it accepts, which is why the sample without a month before uses January 100.
COleDateTime Date(int nYear, int nMonth, int nDay)
{
    COleDateTime dt;
    dt.SetDate(nYear, nMonth, nDay);
    return dt;
}

// One calendar of the page. nColumns and nRows count months across and down. Samples without a
// selection carry null dates in both dtSelBegin and dtSelEnd; the same day in both selects that
// single day.
struct PickerSample
{
    const char* pszLabel;
    int nColumns, nRows;
    DWORD dwStyle;
    bool bRTL;
    COleDateTime dtShown;
    COleDateTime dtSelBegin, dtSelEnd;
};

bool DrawDatePickerPage(const std::string& strPath)
{
    // Read from the clock at each run, so the first sample shows another day or month whenever the
    // page is drawn later.
    const COleDateTime dtToday = CExtDatePickerWnd::DatePart(COleDateTime::GetCurrentTime());
    COleDateTime dtNull;
    // A default COleDateTime is a valid date with the value zero, so the null status has to be set
    // explicitly to mean no date.
    dtNull.SetStatus(COleDateTime::null);
    const PickerSample samples[] = {
        {"default, one month, today framed", 1, 1, CExtDatePickerWnd::DPS_DEFAULT, false, dtToday, dtNull, dtNull},
        {"3 x 2 months, a range, Today and None", 3, 2,
         CExtDatePickerWnd::DPS_DEFAULT | CExtDatePickerWnd::DPS_BUTTON_NONE |
             CExtDatePickerWnd::DPS_MULTIPLE_SELECTION,
         false, Date(2024, 2, 1), Date(2024, 3, 11), Date(2024, 3, 22)},
        {"January 100: no month before", 1, 1, CExtDatePickerWnd::DPS_DEFAULT, false, Date(100, 1, 1), dtNull, dtNull},
        {"right to left", 1, 1, CExtDatePickerWnd::DPS_DEFAULT, true, Date(2024, 3, 1), Date(2024, 3, 8),
         Date(2024, 3, 8)},
    };
    struct Form
    {
        const char* pszTitle;
        CRuntimeClass* pTheme;
    };
    const Form forms[] = {{"Office 2007 Luna-Blue", RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)},
                          {"base theme", RUNTIME_CLASS(CExtPaintManager)}};
    // Measure the samples with the first theme.
    if (!g_PaintManager.InstallTheme(forms[0].pTheme))
        return false;
    Host host;
    if (!host.Open(0, 0, 1200, 700))
        return false;
    int nRowHeight = 0;
    int nWidth = kPopupMargin;
    // Runs parallel to samples: sizes[i] belongs to samples[i]. Both theme rows use these sizes,
    // which keeps the calendars of the two rows in the same columns.
    std::vector<CSize> sizes;
    for (const PickerSample& s : samples)
    {
        // The probe never gets a window. CalcSize runs on the bare object, with the style and
        // month counts the real picker receives below, because the canvas needs its size before
        // anything is drawn.
        CExtDatePickerWnd probe;
        probe.ModifyDatePickerStyle(~DWORD(0), s.dwStyle, false);
        const CSize size = probe.CalcSize(CSize(s.nColumns, s.nRows));
        sizes.push_back(size);
        // Each sample takes at least 200 pixels so that its label has room: one 150 wide advances
        // by 200 + 16 = 216, one 450 wide by 466. The drawing loop must advance x by the same
        // expression, or the samples run past the canvas.
        nWidth += std::max(static_cast<int>(size.cx), 200) + kPopupMargin;
        nRowHeight = std::max(nRowHeight, static_cast<int>(size.cy));
    }
    const int nRowTop = kPopupMargin + 2 * kPopupLine;
    // Each theme row needs the tallest calendar plus three text lines. With a tallest of 300 the
    // height is 48 + 2 * (300 + 48) + 16 = 760.
    PageCanvas canvas(nWidth, nRowTop + 2 * (nRowHeight + 3 * kPopupLine) + kPopupMargin);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kPopupMargin, kPopupMargin, "Month calendar (date picker), printed with WM_PRINT");
    for (int nForm = 0; nForm < 2; ++nForm)
    {
        // The theme is switched before the row's pickers are created, so each one lives under a
        // single theme from creation to printing.
        if (!g_PaintManager.InstallTheme(forms[nForm].pTheme))
            return false;
        const int y = nRowTop + nForm * (nRowHeight + 3 * kPopupLine);
        canvas.SelectFont(PageCanvas::Font::Bold);
        canvas.Text(kPopupMargin, y, forms[nForm].pszTitle);
        canvas.SelectFont(PageCanvas::Font::Normal);
        int x = kPopupMargin;
        for (size_t i = 0; i < std::size(samples); ++i)
        {
            const PickerSample& s = samples[i];
            CExtDatePickerWnd picker;
            if (!picker.Create(&host, CRect(CPoint(0, 0), sizes[i]), 100, s.nColumns, s.nRows, s.nColumns, s.nRows,
                               WS_CHILD | WS_VISIBLE, s.dwStyle))
                return false;
            // Set after creation and before the date, the selection and the printing.
            // WS_EX_LAYOUTRTL mirrors the window's coordinates, so the month is laid out from the
            // right.
            if (s.bRTL)
                picker.ModifyStyleEx(0, WS_EX_LAYOUTRTL);
            picker.SetCurrentDate(s.dtShown, false);
            picker.SetSelection(s.dtSelBegin, s.dtSelEnd, false, false);
            canvas.Text(x, y + kPopupLine, s.pszLabel, kNoteColor);
            // Below the row's top come the theme title, the label line and a gap of 2 pixels,
            // hence 34. PRF_CLIENT asks for the client area only.
            PrintWindowInto(canvas, picker.GetSafeHwnd(), x, y + 2 * kPopupLine + 2, PRF_CLIENT);
            x += std::max(static_cast<int>(sizes[i].cx), 200) + kPopupMargin;
            // Every picker uses the same place and the same child id in the host, so it has to go
            // before the next one is created.
            picker.DestroyWindow();
        }
    }
    host.DestroyWindow();
    // The canvas holds one 32-bit value per pixel with no padding between rows, so width times
    // height values are the whole picture.
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

// Tracks a popup at (x, y) of the screen, lets it show, copies its window
// into the canvas at (xTo, yTo) and closes it; the size it had.
CSize ShowAndCopy(CExtPopupMenuWnd* pPopup, PageCanvas& canvas, int x, int y, int xTo, int yTo,
                  const std::function<void()>& fnPrepare = nullptr)
{
    // On failure fnPrepare is not run and the size is 0 x 0. Callers still advance by the minimum
    // of 200 pixels, so the following samples keep their places.
    if (!pPopup->TrackPopupMenu(TPMX_FORCE_NO_ANIMATION | TPMX_NO_WM_COMMAND, x, y))
        return CSize(0, 0);
    // The popup is built and painted by messages, so they are pumped before fnPrepare looks for
    // its list box. The second pump lets the change made by fnPrepare reach the screen before the
    // copy.
    PumpMessagesFor(150);
    if (fnPrepare)
        fnPrepare();
    PumpMessagesFor(100);
    CRect rc;
    ::GetWindowRect(pPopup->GetSafeHwnd(), &rc);
    CopyScreenInto(canvas, rc, xTo, yTo);
    // The rectangle was read while the window still existed, and pPopup is not touched after this
    // call. The last pump lets the popup leave the screen before the next one opens at the same
    // point.
    CExtPopupMenuWnd::CancelMenuTracking();
    PumpMessagesFor(50);
    return rc.Size();
}

bool DrawPopupControlsPage(const std::string& strPath)
{
    PageCanvas canvas(kPopupControlsPageWidth, kPopupControlsPageHeight);
    if (!canvas.IsValid() || !DrawPopupControls(canvas, nullptr))
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

// Draws the page into a canvas supplied by the caller. pPlaces may be null; it is filled only on
// success, with the canvas rectangles of the four popups. A popup that does not open leaves an
// empty rectangle and does not make the result false.
bool DrawPopupControls(PageCanvas& canvas, PopupControlsPlaces* pPlaces)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    Host host;
    if (!host.Open(0, 0, 900, 600))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    host.UpdateWindow();
    PopupControlsPlaces places = {};
    const auto place = [](int x, int y, CSize size) { return RECT{x, y, x + size.cx, y + size.cy}; };
    canvas.Title(kPopupMargin, kPopupMargin,
                 "Control-hosting popups and the content-expansion popup, Office 2007 Luna-Blue");
    const int yLabel = kPopupMargin + 2 * kPopupLine;
    // The labels stand at 16 + 32 = 48 and the popups at 48 + 16 + 4 = 68.
    const int yTop = yLabel + kPopupLine + 4;
    int x = kPopupMargin;

    host.m_items = {"Leil\xE3o aberto", "Em disputa", "Encerrado (desativado)", "Suspenso", "Cancelado"};
    // Index 2 is the third text, the one that says it is disabled.
    host.m_nDisabled = 2;
    auto* pList = new CExtPopupListBoxMenuWnd;
    pList->InitPopupMenu(host.GetSafeHwnd());
    pList->m_pCbItemDraw = DrawListItem;
    pList->m_pCbItemMeasure = MeasureListItem;
    pList->m_nControlWidth = 170;
    pList->m_nControlHeight = 110;
    canvas.Text(x, yLabel, "list popup, a disabled item", kNoteColor);
    // The selection waits for the callback because the list box is available only once the popup
    // is up; GetListBox is checked for null even then.
    CSize size = ShowAndCopy(pList, canvas, 100, 100, x, yTop, [pList] {
        if (CExtPopupInplaceListBox* pListBox = pList->GetListBox())
            pListBox->SetCurSel(1);
    });
    places.rcList = place(x, yTop, size);
    x += std::max(static_cast<int>(size.cx), 200) + kPopupMargin;

    host.m_items = {"Digitar \"lance\"", "Apagar", "Colar", "Formatar", "Mover", "Copiar"};
    // Without this reset the third undo action would be greyed too, as the host still holds index
    // 2 from the list popup.
    host.m_nDisabled = -1;
    auto* pUndo = new CExtPopupUndoRedoMenuWnd;
    pUndo->InitPopupMenu(host.GetSafeHwnd());
    pUndo->m_pCbItemDraw = DrawListItem;
    pUndo->m_pCbItemMeasure = MeasureListItem;
    pUndo->m_nControlWidth = 170;
    pUndo->m_nControlHeight = 110;
    canvas.Text(x, yLabel, "undo/redo popup, three actions", kNoteColor);
    // The index is zero-based and inclusive, so SelectUpTo(2) marks items 0, 1 and 2, the three
    // actions of the label.
    size = ShowAndCopy(pUndo, canvas, 100, 100, x, yTop, [pUndo] {
        if (CExtPopupUndoRedoListBox* pListBox = pUndo->GetListBox())
            pListBox->SelectUpTo(2);
    });
    places.rcUndo = place(x, yTop, size);
    x += std::max(static_cast<int>(size.cx), 200) + kPopupMargin;

    auto* pDate = new CExtPopupDatePickerMenuWnd;
    pDate->InitPopupMenu(host.GetSafeHwnd());
    canvas.Text(x, yLabel, "date popup", kNoteColor);
    size = ShowAndCopy(pDate, canvas, 100, 100, x, yTop);
    places.rcDate = place(x, yTop, size);
    x += std::max(static_cast<int>(size.cx), 200) + kPopupMargin;

    // The colour menu: the initial colour's cell is drawn hot.
    auto* pColor = new CExtPopupColorMenuWnd;
    pColor->InitPopupMenu(host.GetSafeHwnd());
    pColor->m_clrInitial = RGB(255, 0, 0);
    canvas.Text(x, yLabel, "colour menu, a hot cell, both buttons", kNoteColor);
    // Last popup of the row, so x is not advanced afterwards.
    places.rcColor = place(x, yTop, ShowAndCopy(pColor, canvas, 100, 100, x, yTop));

    // The content-expansion popup and the insertion markers over the host.
    const int yExpand = 300;
    canvas.Text(kPopupMargin, yExpand - kPopupLine - 4, "content expansion with arrows and dots; insertion markers",
                kNoteColor);
    CExtContentExpandWnd expand, markerV, markerH;
    expand.ShowOverItem(CRect(40, 340, 240, 362), &host,
                        CExtContentExpandWnd::ECW_CONTENT | CExtContentExpandWnd::ECW_ARROWS |
                            CExtContentExpandWnd::ECW_DOTS | CExtContentExpandWnd::ECW_NO_CAPTURE);
    // An empty rectangle gives a marker: zero width from y 330 to 400 makes the vertical one, and
    // zero height from x 380 to 560 below makes the horizontal one.
    markerV.ShowOverItem(CRect(320, 330, 320, 400), &host,
                         CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE);
    markerH.ShowOverItem(CRect(380, 360, 560, 360), &host,
                         CExtContentExpandWnd::ECW_ARROWS | CExtContentExpandWnd::ECW_NO_CAPTURE);
    PumpMessagesFor(150);
    // All three windows are taken in one copy, so they must be up together. The host stands at the
    // screen's origin, so its coordinates are screen coordinates: the item at (40, 340) lands at
    // (56, 340) on the canvas. A sample outside this 600 x 140 strip would be missing.
    CopyScreenInto(canvas, CRect(0, yExpand, 600, yExpand + 140), kPopupMargin, yExpand);
    expand.Dismiss();
    markerV.Dismiss();
    markerH.Dismiss();
    host.DestroyWindow();
    if (pPlaces != nullptr)
        *pPlaces = places;
    return true;
}

// The file names are appended directly, so strFolder must end with a separator. The results are
// added up, and a page with problems does not keep the next one from being drawn.
int WritePopupControlPages(const std::string& strFolder)
{
    int nProblems = 0;
    const std::pair<const char*, bool (*)(const std::string&)> pages[] = {
        {"gallery_date_picker", DrawDatePickerPage}, {"gallery_popup_controls", DrawPopupControlsPage}};
    for (const auto& p : pages)
        nProblems += WriteDrawnPage(strFolder + p.first + ".png", p.second);
    return nProblems;
}

} // namespace theme_gallery
