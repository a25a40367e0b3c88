// The gallery page of the tool bars' layout, tool_bar_layout_office2007_luna_blue.png, in
// Luna-Blue: real CExtToolControlBar windows painted through DoPaint: a
// docked bar at three widths with the chevron taking the overflow, a
// vertical bar, a floating bar wrapped into rows, a multi-row bar, a panel
// bar holding an edit, check-box and radio-box buttons in every state, and a
// bar of the other variants: a label, colour buttons of each icon kind, an
// undo button and two sliders.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/bar_check_box_button.h"
#include "toolkit/toolbar/bar_color_button.h"
#include "toolkit/toolbar/bar_label_button.h"
#include "toolkit/toolbar/bar_slider_button.h"
#include "toolkit/toolbar/bar_undo_redo_button.h"
#include "toolkit/toolbar/panel_control_bar.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "tools/png/png_writer.h"

#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kLayoutMargin = 16;
const char kLayoutProfile[] = "gallery_tool_bar_layout";
const UINT kFirstCommand = 5100;
const char* const kCommandTexts[] = {"Abrir", "Salvar", "Lance", "Lote", "Sala", "Pregão", "Ajuda"};

// The switches for states a bar on a plain host window cannot reach.
class CGalleryBar : public CExtToolControlBar
{
public:
    bool m_bGalleryFloating = false;
    bool m_bGalleryMultiRow = false;
    bool IsFloating() const override { return m_bGalleryFloating || CExtToolControlBar::IsFloating(); }
    bool IsMultiRowLayout() const override { return m_bGalleryMultiRow || CExtToolControlBar::IsMultiRowLayout(); }
};

// Command buttons with separators after the second and the fifth, then the
// chevron.
void FillBar(CExtToolControlBar& bar)
{
    std::vector<UINT> ids;
    for (UINT i = 0; i < 7; ++i)
    {
        ids.push_back(kFirstCommand + i);
        if (i == 1 || i == 4)
            ids.push_back(0);
    }
    bar.SetButtonsFromIds(ids.data(), static_cast<int>(ids.size()));
}

bool CreateBar(CExtToolControlBar& bar, CWnd& host, UINT nID, DWORD dwAlign, const CSize& size)
{
    bar.m_bFixedMode = true;
    if (!bar.CreateBar("", &host, nID, WS_CHILD | WS_VISIBLE | dwAlign | CBRS_SIZE_DYNAMIC))
        return false;
    bar.MoveWindow(0, 0, size.cx, size.cy);
    return true;
}

// The bar's client area painted at (x, y) with a frame around it.
void PaintBarAt(PageCanvas& canvas, CExtToolControlBar& bar, int x, int y, const std::string& strLabel)
{
    CRect rcClient;
    bar.GetClientRect(&rcClient);
    canvas.Text(x, y - 16, strLabel, kNoteColor);
    HDC hMem = ::CreateCompatibleDC(canvas.Hdc());
    HBITMAP hBitmap = ::CreateCompatibleBitmap(canvas.Hdc(), rcClient.Width(), rcClient.Height());
    HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
    bar.DoPaint(CDC::FromHandle(hMem));
    ::BitBlt(canvas.Hdc(), x, y, rcClient.Width(), rcClient.Height(), hMem, 0, 0, SRCCOPY);
    ::SelectObject(hMem, hOld);
    ::DeleteObject(hBitmap);
    ::DeleteDC(hMem);
    canvas.DC().Draw3dRect(x - 1, y - 1, rcClient.Width() + 2, rcClient.Height() + 2, kNoteColor, kNoteColor);
}

bool DrawToolBarLayoutPage(const std::string& strPath)
{
    if (!g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0, ::LoadCursor(nullptr, IDC_ARROW)), "barras", WS_POPUP | WS_VISIBLE, 0,
                       0, 800, 600, nullptr, nullptr))
        return false;
    if (!g_CmdManager->SetupCommandProfile(kLayoutProfile, host.GetSafeHwnd()))
        return false;
    for (UINT i = 0; i < 7; ++i)
    {
        if (CExtCmdItem* pItem = g_CmdManager->AllocCommand(kLayoutProfile, kFirstCommand + i))
        {
            pItem->m_sToolbarText = kCommandTexts[i];
            pItem->m_sMenuText = kCommandTexts[i];
        }
    }
    PageCanvas canvas(760, 640);
    if (!canvas.IsValid())
        return false;
    canvas.Title(kLayoutMargin, kLayoutMargin, "Tool-bar layout, Luna-Blue (real bars painted through DoPaint)");
    bool bOk = true;
    int y = kLayoutMargin + 56;

    // Docked at three widths: the chevron takes what does not fit.
    const int widths[] = {420, 280, 150};
    for (int nWidth : widths)
    {
        CGalleryBar bar;
        bOk = bOk && CreateBar(bar, host, 6001, CBRS_TOP, CSize(nWidth, 26));
        FillBar(bar);
        bar.RecalcButtonsLayout();
        const size_t nHidden = bar.GetChevron() != nullptr ? bar.GetChevron()->m_arrHiddenButtons.size() : 0;
        PaintBarAt(canvas, bar, kLayoutMargin, y,
                   "docked, " + std::to_string(nWidth) + " px: " + std::to_string(nHidden) + " in the chevron");
        bar.DestroyWindow();
        y += 52;
    }

    // Vertical, docked at the left.
    {
        CGalleryBar bar;
        bOk = bOk && CreateBar(bar, host, 6002, CBRS_LEFT, CSize(60, 200));
        FillBar(bar);
        bar.RecalcButtonsLayout();
        PaintBarAt(canvas, bar, 480, kLayoutMargin + 56, "vertical");
        bar.DestroyWindow();
    }

    // Floating, wrapped to the narrowest width of its rows.
    {
        CGalleryBar bar;
        bOk = bOk && CreateBar(bar, host, 6003, CBRS_TOP, CSize(200, 100));
        bar.m_bFixedMode = false;
        bar.m_bGalleryFloating = true;
        FillBar(bar);
        const CSize size = bar.CalcLayout(LM_HORZ | LM_COMMIT, 200);
        bar.MoveWindow(0, 0, size.cx, size.cy);
        bar.RecalcButtonsLayout();
        PaintBarAt(canvas, bar, kLayoutMargin, y, "floating, wrapped at 200 px");
        y += size.cy + 36;
        bar.DestroyWindow();
    }

    // Multi-row (customize mode): every button shown, in rows.
    {
        CGalleryBar bar;
        bOk = bOk && CreateBar(bar, host, 6004, CBRS_TOP, CSize(240, 60));
        bar.m_bGalleryMultiRow = true;
        FillBar(bar);
        bar.WrapToolBar(200);
        bar.RecalcButtonsLayout();
        PaintBarAt(canvas, bar, kLayoutMargin, y, "multi-row, wrapped at 200 px");
        y += 60 + 36;
        bar.DestroyWindow();
    }

    // The panel bar with an edit inside its margins.
    {
        CExtPanelControlBar panel;
        panel.m_bFixedMode = true;
        bOk = bOk && panel.CreateBar("Painel", &host, 6005, WS_CHILD | WS_VISIBLE | CBRS_TOP);
        CEdit edit;
        bOk = bOk && edit.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, CRect(0, 0, 200, 22), &panel, 1);
        edit.SetWindowText("Lote 12");
        const CSize size = panel.CalcPanelSizeFor(CExtPanelControlBar::PANEL_SIZE_DOCKED_HORIZONTALLY);
        panel.MoveWindow(0, 0, size.cx, size.cy);
        panel.RepositionChild(false);
        CRect rcEdit;
        edit.GetWindowRect(&rcEdit);
        panel.ScreenToClient(&rcEdit);
        PaintBarAt(canvas, panel, kLayoutMargin, y, "panel bar, 200 x 22 edit in margins of 5");
        HDC hMem = ::CreateCompatibleDC(canvas.Hdc());
        HBITMAP hBitmap = ::CreateCompatibleBitmap(canvas.Hdc(), rcEdit.Width(), rcEdit.Height());
        HGDIOBJ hOld = ::SelectObject(hMem, hBitmap);
        edit.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(hMem), PRF_CLIENT | PRF_NONCLIENT | PRF_ERASEBKGND);
        ::BitBlt(canvas.Hdc(), kLayoutMargin + rcEdit.left, y + rcEdit.top, rcEdit.Width(), rcEdit.Height(), hMem, 0, 0,
                 SRCCOPY);
        ::SelectObject(hMem, hOld);
        ::DeleteObject(hBitmap);
        ::DeleteDC(hMem);
        edit.DestroyWindow();
        panel.DestroyWindow();
        y += size.cy + 36;
    }

    // Check-box and radio-box buttons: unchecked, checked, indeterminate by
    // normal, hot, pressed and disabled.
    {
        struct StateColumn
        {
            const char* pszLabel;
            bool bHover;
            bool bPushed;
            DWORD dwExtra;
        };
        const StateColumn columns[] = {{"normal", false, false, 0},
                                       {"hot", true, false, 0},
                                       {"pressed", true, true, 0},
                                       {"disabled", false, false, CExtBarButton::STYLE_DISABLED}};
        const DWORD looks[] = {0, CExtBarButton::STYLE_CHECKED, CExtBarButton::STYLE_INDETERMINATE};
        for (int nKind = 0; nKind < 2; ++nKind)
        {
            CGalleryBar bar;
            bOk = bOk && CreateBar(bar, host, static_cast<UINT>(6010 + nKind), CBRS_TOP, CSize(720, 26));
            bar.RemoveAllButtons();
            for (const StateColumn& column : columns)
            {
                for (DWORD dwLook : looks)
                {
                    CExtBarButton* pButton =
                        nKind == 0 ? static_cast<CExtBarButton*>(new CExtBarCheckBoxButton(&bar, kFirstCommand + 2, 0))
                                   : new CExtBarRadioBoxButton(&bar, kFirstCommand + 3, 0);
                    bar.InsertButton(-1, pButton, false);
                    pButton->SetStyle(dwLook | column.dwExtra);
                    pButton->SetHover(column.bHover);
                    if (column.bPushed)
                        pButton->HighlightOn();
                }
            }
            bar.RecalcButtonsLayout();
            PaintBarAt(canvas, bar, kLayoutMargin, y,
                       nKind == 0 ? "check boxes: unchecked, checked, indeterminate x normal, hot, pressed, disabled"
                                  : "radio boxes: unchecked, checked, indeterminate x normal, hot, pressed, disabled");
            y += 52;
            bar.DestroyWindow();
        }
    }

    // The other variants, each command with its own icon.
    {
        const char* const texts[] = {"Filtro:", "Cor", "Cor", "Texto", "Marca", "Balde", "Desfazer", "Zoom", "Vol"};
        const UINT kFirstVariant = kFirstCommand + 20;
        for (UINT i = 0; i < 9; ++i)
        {
            if (CExtCmdItem* pItem = g_CmdManager->AllocCommand(kLayoutProfile, kFirstVariant + i))
                pItem->m_sToolbarText = pItem->m_sMenuText = texts[i];
        }
        CGalleryBar bar;
        bOk = bOk && CreateBar(bar, host, 6020, CBRS_TOP, CSize(720, 26));
        bar.RemoveAllButtons();
        bar.InsertButton(-1, new CExtBarLabelButton(&bar, kFirstVariant, 0), false);
        const COLORREF colors[] = {RGB(0, 112, 192), RGB(192, 0, 0), RGB(0, 0, 160), RGB(255, 192, 0), RGB(0, 160, 80)};
        for (UINT nKind = 0; nKind < 5; ++nKind)
            bar.InsertButton(-1,
                             new CExtBarColorButton(&bar, kFirstVariant + 1 + nKind, 0, RGB(0, 0, 0), colors[nKind],
                                                    static_cast<int>(nKind)),
                             false);
        auto* pUndo = new CExtBarUndoRedoButton(&bar, kFirstVariant + 6, 0);
        pUndo->GetActionTexts().Add("Lance");
        bar.InsertButton(-1, pUndo, false);
        bar.InsertButton(-1, new CExtBarSliderButton(&bar, kFirstVariant + 7, 0, 100, 40, 10, 12, 12, 120, 120), false);
        bar.InsertButton(-1, new CExtBarSliderButton(&bar, kFirstVariant + 8, 0, 100, 70, 0, 0, 0, 80, 80), false);
        bar.RecalcButtonsLayout();
        PaintBarAt(canvas, bar, kLayoutMargin, y, "label, colour buttons (icon kinds 0 to 4), undo, sliders");
        y += 52;
        bar.DestroyWindow();
    }

    g_CmdManager->RemoveProfile(kLayoutProfile, true);
    host.DestroyWindow();
    if (!bOk)
        return false;
    std::vector<uint32_t> pixels(canvas.Bits(), canvas.Bits() + canvas.Width() * canvas.Height());
    return png_writer::SavePng(strPath, canvas.Width(), canvas.Height(), pixels);
}

} // namespace

int WriteToolBarLayoutPages(const std::string& strFolder)
{
    return WriteDrawnPage(strFolder + "tool_bar_layout_office2007_luna_blue.png", &DrawToolBarLayoutPage);
}

} // namespace theme_gallery
