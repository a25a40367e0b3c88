// Two gallery pages of real modal dialogs in Office 2007 Luna-Blue with the
// skinned frame, each taken from the screen while its own loop runs:
//  - gallery_lists_msg_box.png: toolkit message boxes (Yes/No/Cancel with Yes
//    to all and No to all; the do-not-ask check box; a long selectable text
//    with its themed scroll bar; a running time-out caption; the four icons);
//  - gallery_colour_dialog.png: the colour dialog, and a colour palette
//    window with its selection area and custom colours (printed through
//    WM_PRINT).
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/controls/colour/colour_dialog.h"
#include "toolkit/controls/colour/colour_palette_wnd.h"
#include "toolkit/controls/msg_box.h"
#include "toolkit/controls/ncsb_scroll_container.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace theme_gallery {
namespace {

// Puts real toolkit windows on the screen, pictures them and lays the pictures out on two PNG
// pages. DoModal blocks its caller, so ShootModal starts a thread timer first, and the dialog's
// own message loop then dispatches the callback that takes the picture and ends the dialog. The
// two share one record on ShootModal's stack, reached through a global pointer. The palette window
// is modeless, so it is pumped briefly and printed instead. WriteDialogPages passes each draw
// function to WriteDrawnPage and adds up the results.
const int kDialogsMargin = 16;
const int kDialogsLine = 16;

// While a modal dialog runs: after a few ticks (the dialog has painted),
// fnPrepare runs, then the dialog is copied from the screen into the canvas
// and ended.
struct ModalShot
{
    CDialog* pDialog;
    PageCanvas* pCanvas;
    int x, y;
    std::function<void(HWND)> fnPrepare;
    // Counts only ticks that found the dialog visible, so slow creation does not use up the
    // painting time.
    int nTicks;
    // Stays 0 x 0 when the dialog ends before its picture is taken.
    CSize size;
};
// A timer callback gets no context argument, so the current shot is passed here. One shot can run
// at a time; null means there is nothing left to take.
ModalShot* g_pModalShot = nullptr;

void CALLBACK ModalShotTimer(HWND, UINT, UINT_PTR, DWORD)
{
    ModalShot* p = g_pModalShot;
    if (p == nullptr)
        return;
    // The timer starts before DoModal creates the window, so early ticks may find no handle or a
    // hidden dialog.
    const HWND hWnd = p->pDialog->GetSafeHwnd();
    if (hWnd == nullptr || !::IsWindowVisible(hWnd))
        return;
    ++p->nTicks;
    // Preparing on tick 2 and copying on tick 6 leaves four intervals of 60 ms, about 240 ms, for
    // the changes to be painted.
    if (p->nTicks == 2 && p->fnPrepare)
        p->fnPrepare(hWnd);
    if (p->nTicks < 6)
        return;
    CRect rc;
    ::GetWindowRect(hWnd, &rc);
    CopyScreenInto(*p->pCanvas, rc, p->x, p->y);
    p->size = rc.Size();
    // Cleared before the dialog is ended, so a later tick cannot copy or end it again. The record
    // itself lives until DoModal returns.
    g_pModalShot = nullptr;
    p->pDialog->EndDialog(IDCANCEL);
}

// Runs the dialog and takes its picture at (x, y); the size taken.
CSize ShootModal(CDialog& dlg, PageCanvas& canvas, int x, int y, std::function<void(HWND)> fnPrepare = {})
{
    ModalShot shot = {&dlg, &canvas, x, y, std::move(fnPrepare), 0, CSize(0, 0)};
    g_pModalShot = &shot;
    // With no window, SetTimer ignores the id passed in and returns a new one, which KillTimer
    // needs below.
    const UINT_PTR nTimer = ::SetTimer(nullptr, 0, 60, &ModalShotTimer);
    dlg.DoModal();
    ::KillTimer(nullptr, nTimer);
    // Needed when the dialog closed without a picture: the pointer would otherwise outlive the
    // local record.
    g_pModalShot = nullptr;
    PumpMessagesFor(50);
    return shot.size;
}

bool SaveDialogsPage(PageCanvas& canvas, const std::string& strPath)
{
    // Reads the canvas as width times height 32-bit pixels with no gap between rows; the message
    // box page gives 1000 * 820 = 820,000 of them.
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

bool DrawMsgBoxPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    InstallNcsbContainerServices();
    PageCanvas canvas(1000, 820);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kDialogsMargin, kDialogsMargin, "Toolkit message boxes, Office 2007 Luna-Blue (real dialogs)");
    int x = kDialogsMargin, y = kDialogsMargin + 3 * kDialogsLine, nRowHeight = 0;
    // Captures the layout position by reference, so each call moves x, y and the row height on for
    // the next box.
    const auto place = [&](const char* pszNote, CExtMsgBox& box, std::function<void(HWND)> fnPrepare = {}) {
        canvas.Text(x, y - kDialogsLine - 2, pszNote, kNoteColor);
        const CSize size = ShootModal(box, canvas, x, y, std::move(fnPrepare));
        nRowHeight = std::max(nRowHeight, static_cast<int>(size.cy));
        x += size.cx + 2 * kDialogsMargin;
        // A box's size is known only after it has run, so the row breaks on where the next one
        // would start. A box 400 wide at x = 16 puts the next at 448, in the same row.
        if (x > 780)
        {
            x = kDialogsMargin;
            y += nRowHeight + 3 * kDialogsLine;
            nRowHeight = 0;
        }
    };
    {
        // The text is split after \xF5 because a hex escape takes every hex digit that follows,
        // and the "e" of "es" would be read as part of it.
        CExtMsgBox box(nullptr,
                       "Salvar as altera\xE7\xF5"
                       "es do lote 7 antes de fechar?",
                       "Leil\xE3o",
                       MB_YESNOCANCEL | MB_ICONQUESTION | EXT_MB_YES_TO_ALL | EXT_MB_NO_TO_ALL | EXT_MB_NO_SOUND);
        place("Yes/No/Cancel with Yes to all and No to all", box);
    }
    {
        CExtMsgBox box(nullptr, "Apagar o lance selecionado?", "Leil\xE3o",
                       MB_YESNO | MB_ICONQUESTION | EXT_MB_DO_NOT_ASK_AGAIN | EXT_MB_NO_SOUND, 0, "gallery");
        place("the do-not-ask check box", box);
    }
    {
        CString strLong;
        for (int i = 1; i <= 20; ++i)
        {
            CString strLine;
            strLine.Format("Lote %d: proposta recebida e registada no servidor.\n", i);
            strLong += strLine;
        }
        CExtMsgBox box(nullptr, strLong, "Leil\xE3o", MB_OK | MB_ICONASTERISK | EXT_MB_NO_SOUND, 0, nullptr,
                       EXT_MB_EX_SELECTABLE_TEXT | EXT_MB_EX_TEXT_VSCROLL | EXT_MB_EX_COPY_BUTTON);
        place("a long selectable text with its themed scroll bar", box);
    }
    {
        CExtMsgBox box(nullptr, "A sala fecha automaticamente.", "Leil\xE3o", MB_OKCANCEL | EXT_MB_NO_SOUND);
        box.SetTimeout(10, false);
        // The box is pictured within a fraction of a second, so the timer message is sent by hand
        // instead of waiting for a real tick.
        place("a running time-out (one tick sent)", box,
              [](HWND hWnd) { ::SendMessage(hWnd, WM_TIMER, CExtMsgBox::TIMER_ID_TIMEOUT, 0); });
    }
    const struct
    {
        UINT nIcon;
        const char* pszNote;
    } icons[] = {
        {MB_ICONHAND, "MB_ICONHAND"},
        {MB_ICONQUESTION, "MB_ICONQUESTION"},
        {MB_ICONEXCLAMATION, "MB_ICONEXCLAMATION"},
        {MB_ICONASTERISK, "MB_ICONASTERISK"},
    };
    // Starts the icons on a fresh row, unless the last box already wrapped and moved y down.
    if (x != kDialogsMargin)
    {
        x = kDialogsMargin;
        y += nRowHeight + 3 * kDialogsLine;
        nRowHeight = 0;
    }
    for (const auto& icon : icons)
    {
        CExtMsgBox box(nullptr, "Liga\xE7\xE3o ao servidor.", "Leil\xE3o", MB_OK | icon.nIcon | EXT_MB_NO_SOUND);
        place(icon.pszNote, box);
    }
    return SaveDialogsPage(canvas, strPath);
}

bool DrawColourDialogPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    PageCanvas canvas(760, 480);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kDialogsMargin, kDialogsMargin, "Colour dialog and palette window, Office 2007 Luna-Blue");
    const int y = kDialogsMargin + 3 * kDialogsLine;
    canvas.Text(kDialogsMargin, y - kDialogsLine - 2, "CExtColorDlg, skinned (the RGB cube mode)", kNoteColor);
    CExtColorDlg dlg(RGB(30, 90, 200), RGB(200, 100, 50));
    const CSize sizeDlg = ShootModal(dlg, canvas, kDialogsMargin, y, [&](HWND) {
        dlg.GetModeCombo().SetCurSel(4);
        // SetCurSel sends no notification to the parent, so the dialog is told of the new mode as
        // if the user had picked it.
        dlg.SendMessage(WM_COMMAND, MAKEWPARAM(dlg.GetModeCombo().GetDlgCtrlID(), CBN_SELENDOK),
                        reinterpret_cast<LPARAM>(dlg.GetModeCombo().GetSafeHwnd()));
    });

    // Reserves at least 360 pixels for the dialog's column, which also keeps its note clear: a
    // size of 0 gives x = 408, a dialog 500 wide gives 548.
    const int xPalette = kDialogsMargin + std::max(static_cast<int>(sizeDlg.cx), 360) + 2 * kDialogsMargin;
    canvas.Text(xPalette, y - kDialogsLine - 2, "CExtColorPaletteWnd: selection area, 3 custom colours", kNoteColor);
    CWnd host;
    if (!host.CreateEx(0,
                       AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW),
                                           reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1))),
                       "paleta", WS_POPUP | WS_VISIBLE, 0, 0, 300, 300, nullptr, nullptr))
        return false;
    CExtColorPaletteWnd palette;
    if (!palette.CreateEx(0, nullptr, "", WS_CHILD | WS_VISIBLE | CPS_DEFAULT_STYLE | CPS_ADD_CUSTOM,
                          CRect(10, 10, 230, 200), &host, 1))
        return false;
    CArray<COLORREF, COLORREF> colours;
    // The mask keeps each channel in one byte: i = 7 gives 259, 637 and 411, stored as 3, 125 and
    // 155.
    for (int i = 0; i < 48; ++i)
        colours.Add(RGB((i * 37) & 0xFF, (i * 91) & 0xFF, (i * 53 + 40) & 0xFF));
    // These three follow the 48 generated entries, making 51 in all, and are the custom colours
    // named in the note.
    colours.Add(RGB(255, 128, 0));
    colours.Add(RGB(0, 160, 120));
    colours.Add(RGB(120, 0, 160));
    palette.SetColorArray(colours);
    palette.SetSelectedColorA(RGB(200, 30, 30), false);
    palette.SetSelectedColorB(RGB(30, 30, 200), false);
    palette.UpdateWindow();
    PumpMessagesFor(50);
    PrintWindowInto(canvas, palette.GetSafeHwnd(), xPalette, y, PRF_CLIENT | PRF_ERASEBKGND | PRF_CHILDREN);
    palette.DestroyWindow();
    host.DestroyWindow();
    return SaveDialogsPage(canvas, strPath);
}

} // namespace

int WriteDialogPages(const std::string& strFolder)
{
    int nProblems = 0;
    const struct
    {
        const char* pszName;
        bool (*pfnDraw)(const std::string&);
    } pages[] = {{"gallery_lists_msg_box.png", &DrawMsgBoxPage}, {"gallery_colour_dialog.png", &DrawColourDialogPage}};
    // A page that fails does not stop the next. The file name is appended as it stands, so
    // strFolder must end with a separator.
    for (const auto& page : pages)
        nProblems += WriteDrawnPage(strFolder + page.pszName, page.pfnDraw);
    return nProblems;
}

} // namespace theme_gallery
