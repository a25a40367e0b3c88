// The gallery page of the shell controls, gallery_shell.png, Office 2007
// Luna-Blue, made of real windows and taken from the screen:
//  - the shell list in the report view on a small temporary folder, with
//    the ".." and "\" rows, sorted by size (largest first);
//  - the location combo box on that folder with its list dropped down;
//  - the file-type filter combo box;
//  - the file dialog's nine button images (24 x 24 with alpha), whole and
//    at the dialog's normal (65 %) and disabled (25 %) opacity.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/shell/shell_combo_box.h"
#include "toolkit/shell/shell_extensions_combo.h"
#include "toolkit/shell/shell_ids.h"
#include "toolkit/shell/shell_list_ctrl.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {
namespace {

// The widths add up to the canvas width in DrawShellPage(): 3 * 16 + 620 + 300 = 968, with the
// list on the left and the boxes on the right.
const int kShellMargin = 16;
const int kShellListWidth = 620;
const int kShellListHeight = 230;
const int kShellComboWidth = 300;
const int kShellButtonsHeight = 150;

// A folder of a few files and folders under the temporary folder, removed
// with the object.
class GalleryShellFolder
{
public:
    // The process id in the name keeps two runs at the same time from sharing a folder.
    // GetTempPath() returns a path that ends in a backslash, so the name is simply appended.
    GalleryShellFolder()
    {
        char szTemp[MAX_PATH] = {};
        ::GetTempPathA(MAX_PATH, szTemp);
        m_strRoot = std::string(szTemp) + "Leilao propostas " + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(m_strRoot.c_str(), nullptr);
        for (const char* pszFolder : {"Editais", "Atas"})
            ::CreateDirectoryA((m_strRoot + "\\" + pszFolder).c_str(), nullptr);
        // The sizes all differ, so sorting by size has one possible order: 150000, 48000, 5200,
        // 900, 0. The empty file shows how a size of zero is displayed.
        const struct
        {
            const char* pszName;
            size_t nBytes;
        } files[] = {{"proposta_lote_01.txt", 900},
                     {"planilha_precos.csv", 48000},
                     {"recibo.txt", 0},
                     {"termo_referencia.doc", 150000},
                     {"lances.log", 5200}};
        for (const auto& file : files)
        {
            // CREATE_ALWAYS empties a file left from an earlier run with the same process id, so
            // the sizes still come out as listed.
            HANDLE h = ::CreateFileA((m_strRoot + "\\" + file.pszName).c_str(), GENERIC_WRITE, 0, nullptr,
                                     CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
            const std::string strBytes(file.nBytes, 'x');
            DWORD dw = 0;
            ::WriteFile(h, strBytes.data(), static_cast<DWORD>(strBytes.size()), &dw, nullptr);
            ::CloseHandle(h);
        }
    }
    // Clears one level only, which is enough because the constructor leaves its subfolders empty
    // and RemoveDirectory() removes only empty folders. The root goes last, after the search
    // handle is closed.
    ~GalleryShellFolder()
    {
        WIN32_FIND_DATAA fd;
        HANDLE h = ::FindFirstFileA((m_strRoot + "\\*").c_str(), &fd);
        if (h != INVALID_HANDLE_VALUE)
        {
            do
            {
                const std::string strName = fd.cFileName;
                // In a do-while loop, continue goes to the FindNextFileA() condition, so skipping
                // these two entries still moves the search forward.
                if (strName == "." || strName == "..")
                    continue;
                if ((fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
                    ::RemoveDirectoryA((m_strRoot + "\\" + strName).c_str());
                else
                    ::DeleteFileA((m_strRoot + "\\" + strName).c_str());
            } while (::FindNextFileA(h, &fd));
            ::FindClose(h);
        }
        ::RemoveDirectoryA(m_strRoot.c_str());
    }
    const std::string& Root() const { return m_strRoot; }

private:
    std::string m_strRoot;
};

// rcScreen is in screen coordinates, x and y in those of the canvas. The label sits 18 pixels
// above the picture, so callers must keep that strip free.
void CopyShellLabelled(PageCanvas& canvas, const RECT& rcScreen, int x, int y, const std::string& strLabel)
{
    canvas.Text(x, y - 18, strLabel, kNoteColor);
    CopyScreenInto(canvas, rcScreen, x, y);
}

// The file dialog's button images in three rows: whole, then at the
// opacities the dialog gives its normal and disabled buttons. False when
// an image is missing.
bool DrawShellButtonImages(PageCanvas& canvas, int x, int y)
{
    struct Button
    {
        UINT nId;
        const char* pszName;
    };
    const Button buttons[] = {{IDC_EXT_SHELL_FILE_BACK, "Back"},
                              {IDC_EXT_SHELL_FILE_FORWARD, "Forward"},
                              {IDC_EXT_SHELL_FILE_UP, "Up"},
                              {IDC_EXT_SHELL_FILE_DELETE, "Delete"},
                              {IDC_EXT_SHELL_FILE_NEW_FOLDER, "New folder"},
                              {IDC_EXT_SHELL_FILE_REFRESH, "Refresh"},
                              {IDC_EXT_SHELL_FILE_VIEW_MENU, "View"},
                              {IDC_EXT_SHELL_FILE_COLLAPSE, "Collapse"},
                              {IDC_EXT_SHELL_FILE_EXPAND, "Expand"}};
    // The alpha values are the percentages of 255: 166 / 255 is about 65 % and 64 / 255 about 25
    // %.
    const struct
    {
        BYTE nAlpha;
        const char* pszLabel;
    } rows[] = {{255, "whole"}, {166, "normal, 65 %"}, {64, "disabled, 25 %"}};
    // Row labels take the first 96 pixels, then come nine columns of 72. From x = 16 the last
    // image starts at 16 + 96 + 8 * 72 = 688 and ends at 712, well within the canvas.
    const int kColumn = 72, kRow = 34, kLabels = 96;
    canvas.Text(x, y - 18, "file dialog button images", kNoteColor);
    for (int nRow = 0; nRow < 3; ++nRow)
        canvas.Text(x, y + 22 + nRow * kRow + 6, rows[nRow].pszLabel, kNoteColor);
    bool bOk = true;
    // The count must match the buttons table, as the 3 in the row loops must match rows.
    for (int i = 0; i < 9; ++i)
    {
        const int xButton = x + kLabels + i * kColumn;
        canvas.Text(xButton, y, buttons[i].pszName, kNoteColor);
        CExtBitmap bmp;
        // An image of another size counts as missing, since the blend below reads a 24 by 24
        // source. The column keeps its name without images, the rest are still drawn, and the
        // false result stops DrawShellPage() from writing the file.
        if (!bmp.LoadBitmapResource(MAKEINTRESOURCE(buttons[i].nId)) || bmp.GetSize() != CSize(24, 24))
        {
            bOk = false;
            continue;
        }
        for (int nRow = 0; nRow < 3; ++nRow)
            bmp.AlphaBlend(canvas.Hdc(), xButton, y + 22 + nRow * kRow, 24, 24, 0, 0, 24, 24, rows[nRow].nAlpha);
    }
    return bOk;
}

bool DrawShellPage(const std::string& strPath)
{
    // Installed before any control is created, so the controls start out with this theme.
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    // Declared first, so it is destroyed last: the files outlive the list and the location box
    // that show them, on every way out of the function.
    GalleryShellFolder folder;
    const int nCanvasWidth = 3 * kShellMargin + kShellListWidth + kShellComboWidth;
    // Comes to 600: controls from 80, the button images from 450, and 150 for those.
    const int nCanvasHeight = 80 + kShellListHeight + 60 + 40 + 40 + kShellButtonsHeight;
    CWnd host;
    // The pictures are copied from the screen, so the host must really be visible, and
    // WS_EX_TOPMOST keeps it above ordinary windows. It is as large as the canvas, and controls
    // are created at the same coordinates they have in the picture.
    if (!host.CreateEx(
            WS_EX_TOPMOST,
            AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW), reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1)),
            "shell", WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, nCanvasWidth, nCanvasHeight, nullptr, nullptr))
        return false;
    ::SetForegroundWindow(host.GetSafeHwnd());
    PageCanvas canvas(nCanvasWidth, nCanvasHeight);
    bool bOk = canvas.IsValid();
    if (bOk)
        canvas.Title(kShellMargin, kShellMargin,
                     "Shell controls: list, location and file-type boxes, file dialog buttons (Luna-Blue)");

    const int yControls = 80;
    CExtNCSB<CExtShellListCtrl> list;
    // From here on bOk chains the steps: after a failure the later controls are not created, but
    // control still reaches the cleanup at the end.
    bOk =
        bOk && list.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_HSCROLL | WS_VSCROLL | LVS_REPORT | LVS_SHOWSELALWAYS,
                           CRect(kShellMargin, yControls, kShellMargin + kShellListWidth, yControls + kShellListHeight),
                           &host, 100);
    CExtPIDL pidlFolder(folder.Root().c_str(), host.GetSafeHwnd());
    if (bOk)
    {
        // These two options add the rows for the parent folder and the desktop.
        list.m_nOptions |= CExtShellListCtrl::__OPT_PARENT_ENTRY | CExtShellListCtrl::__OPT_DESKTOP_ENTRY;
        // Nothing changes in the folder while the page is drawn, so watching it is switched off.
        // The cast brings the inverted flag, which ~ widens to int, back to a byte.
        list.m_nOptions &= static_cast<BYTE>(~CExtShellListCtrl::__OPT_WATCH);
        list.SetColumnWidth(0, 170);
        list.SetColumnWidth(1, 70);
        CExtListCtrlDataSortOrder order;
        order.Add({1, false});
        // The order is set before FillFromPIDL() brings in the items.
        list.GetHeaderCtrl().SetSortOrder(order);
        bOk = list.FillFromPIDL(pidlFolder);
        // Index 3 is the fourth row, so the picture also shows a selected and focused item.
        list.SetItemState(3, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }

    const int xCombos = 2 * kShellMargin + kShellListWidth;
    CExtShellExtensionsComboBox filter;
    // Pairs of caption and pattern separated by bars, with a double bar at the end; this gives
    // three entries.
    filter.SetFilterString("Arquivos de texto (*.txt)|*.txt|Planilhas (*.csv)|*.csv|Todos os arquivos (*.*)|*.*||");
    // The 160 pixels of height include the drop-down list, as usual for a combo box; the closed
    // box is much lower.
    bOk = bOk && filter.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL,
                               CRect(xCombos, yControls + kShellListHeight + 40, xCombos + kShellComboWidth,
                                     yControls + kShellListHeight + 200),
                               &host, 102);
    CExtNCSB<CExtShellComboBox> location;
    bOk = bOk && location.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS |
                                     CBS_AUTOHSCROLL | WS_VSCROLL,
                                 CRect(xCombos, yControls, xCombos + kShellComboWidth, yControls + 260), &host, 101);
    if (bOk)
    {
        // Both boxes in the font a dialog would give its controls (the host
        // is a plain window, which gives none).
        location.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        filter.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        // Hidden folders of the desktop stay out of the picture.
        location.m_nComboOptions &= static_cast<BYTE>(~CExtShellComboBox::__OPT_INCLUDE_HIDDEN);
        location.SetLocation(pidlFolder);
    }
    if (bOk)
    {
        // Paints the host and its children at once, and pumping messages afterwards lets pending
        // ones through before the screen is copied.
        host.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        PumpMessagesFor(150);
        CRect rc;
        list.GetWindowRect(&rc);
        CopyShellLabelled(canvas, rc, kShellMargin, yControls, "shell list, report view, sorted by size");
        filter.GetWindowRect(&rc);
        CopyShellLabelled(canvas, rc, xCombos, yControls + kShellListHeight + 40, "file-type filter box");
        // The list is dropped down only after the shell list and the filter box have been copied,
        // so it can't appear in their pictures.
        location.ShowDropDown(TRUE);
        PumpMessagesFor(200);
        location.GetWindowRect(&rc);
        COMBOBOXINFO cbi = {};
        cbi.cbSize = sizeof(cbi);
        // The dropped list is a window of its own outside the box's rectangle, so the two are
        // joined into one area. If it isn't visible, only the box is copied.
        if (::GetComboBoxInfo(location.GetSafeHwnd(), &cbi) && cbi.hwndList != nullptr &&
            ::IsWindowVisible(cbi.hwndList))
        {
            CRect rcList;
            ::GetWindowRect(cbi.hwndList, &rcList);
            rc.UnionRect(rc, rcList);
        }
        // Cuts a long list off at 310 on the canvas, clear of the filter box's label at 332.
        rc.bottom = std::min<LONG>(rc.bottom, rc.top + kShellListHeight);
        CopyShellLabelled(canvas, rc, xCombos, yControls, "location box, dropped down");
        location.ShowDropDown(FALSE);
        bOk = DrawShellButtonImages(canvas, kShellMargin, 80 + kShellListHeight + 60 + 40 + 40);
    }
    // The handle is tested because creation may have been skipped or have failed. This part runs
    // on success and on failure alike, and the host goes after its children.
    if (location.GetSafeHwnd() != nullptr)
        location.DestroyWindow();
    if (filter.GetSafeHwnd() != nullptr)
        filter.DestroyWindow();
    if (list.GetSafeHwnd() != nullptr)
        list.DestroyWindow();
    host.DestroyWindow();
    if (!bOk)
        return false;
    // Copies all the canvas pixels, 968 * 600 = 580800 values, into the vector that SavePng()
    // takes.
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

// The file name is appended as it is, so strFolder must end with a separator.
int WriteShellPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "gallery_shell.png", &DrawShellPage);
}

} // namespace theme_gallery
