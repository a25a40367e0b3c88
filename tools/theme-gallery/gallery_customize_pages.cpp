// The gallery page of the Customize dialog's Commands, Keyboard and Options
// pages in the Office 2007 Luna-Blue theme, each shown in a toolkit property
// sheet over a frame in customize mode and taken from the screen.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/cmd_item.h"
#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/res_dlg.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/toolbar/customize/customize_key_map.h"
#include "toolkit/toolbar/customize/customize_page_commands.h"
#include "toolkit/toolbar/customize/customize_page_keyboard.h"
#include "toolkit/toolbar/customize/customize_page_parms.h"
#include "toolkit/toolbar/customize/customize_pages_ids.h"

namespace theme_gallery {
namespace {

const int kCustomizePagesMargin = 16;
const int kCustomizePagesLine = 18;
const char kCustomizePagesProfile[] = "theme_gallery_customize_pages";

// A site shown in customize mode without running its loop.
class CGalleryPagesSite : public CExtCustomizeSite
{
public:
    // Sets only the state bit and starts no loop, so control returns at once and the caller can
    // drive the pages itself. StopShowing must clear the bit before the site is taken down.
    void ShowAsCustomizing() { m_nState |= STATE_CUSTOMIZE_MODE; }
    void StopShowing() { m_nState &= BYTE(~STATE_CUSTOMIZE_MODE); }
};

// Gives one command its texts and a drawn icon. It returns false if the item cannot be allocated,
// the bitmap cannot be made or the icon is not accepted.
bool RegisterPagesCommand(UINT nID, const char* pszText, const char* pszDescription, COLORREF clr)
{
    CExtCmdItem* pItem = g_CmdManager->AllocCommand(kCustomizePagesProfile, nID);
    if (pItem == nullptr)
        return false;
    pItem->m_sToolbarText = pszText;
    pItem->m_sMenuText = pszText;
    pItem->m_sTipStatus = pszDescription;
    CExtBitmap bmp;
    if (!bmp.CreateFilled(clr, CSize(16, 16)))
        return false;
    // With right and bottom edges exclusive, this is a white 6 x 6 square (5 to 10) that leaves 5
    // pixels of colour on each side of the 16 x 16 icon.
    bmp.FillRect(RGB(255, 255, 255), CRect(5, 5, 11, 11));
    return g_CmdManager->SetCommandIconFromBitmap(kCustomizePagesProfile, nID, bmp);
}

} // namespace

bool GalleryPage::DrawCustomizePages()
{
    if (!BeginPage(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    auto* pFrame = new CFrameWnd;
    if (!pFrame->Create(nullptr, "Customize", WS_POPUP | WS_BORDER, CRect(0, 0, 200, 100)))
        return false;
    const struct
    {
        UINT nID;
        const char* pszText;
        const char* pszDescription;
        COLORREF clr;
    } commands[] = {
        {7301, "Novo leilão", "Cria um leilão", RGB(40, 110, 200)},
        {7302, "Abrir", "Abre um leilão salvo", RGB(220, 120, 20)},
        {7303, "Salvar", "Salva o leilão", RGB(30, 150, 60)},
        {7304, "Dar lance", "Envia um lance", RGB(160, 40, 160)},
    };
    // bMade gathers the result of the whole setup. Each later step is joined with &&, so it is
    // skipped after the first failure and one test further down handles them all.
    bool bMade = g_CmdManager->SetupCommandProfile(kCustomizePagesProfile, pFrame->GetSafeHwnd());
    for (const auto& command : commands)
        bMade = bMade && RegisterPagesCommand(command.nID, command.pszText, command.pszDescription, command.clr);
    CGalleryPagesSite site;
    bMade = bMade && site.EnableCustomization(pFrame, 0x3F);
    if (bMade)
    {
        const UINT ids[] = {7301, 7302, 7303, 7304};
        site.CategoryAddCommands("Arquivo", ids, static_cast<int>(std::size(ids)), true);
        CExtCustomizeSite::CustomizeMenuContext* pContext = site.AddMenuContext(nullptr, "Principal", true);
        // The menu context may be null; the page is then still drawn, just without this key. This
        // is the only key assigned here, for the keyboard page to show.
        if (pContext != nullptr)
            pContext->KeyAssign(7303, CExtCustomizeSite::CCmdKeyInfo(0x03, 'S'));
        site.ShowAsCustomizing();
    }
    CExtCustomizePageCommands pageCommands;
    CExtCustomizePageKeyboard pageKeyboard;
    CExtCustomizePageParms pageParms;
    CPropertyPage* pages[] = {&pageCommands, &pageKeyboard, &pageParms};
    // The sheet is declared after its pages, so it is destructed before them and never holds
    // pointers to dead pages.
    CExtResPS sheet(IDS_EXT_CUSTOMIZE_PAGE_COMMANDS, pFrame);
    for (CPropertyPage* pPage : pages)
        sheet.AddPage(pPage);
    // The sheet is created modeless, so this function keeps control and can switch and copy the
    // pages in a plain loop.
    bMade = bMade && sheet.Create(pFrame);
    // Stays empty if the sheet was not made; the canvas size below can still be worked out, with
    // the width falling back to 560.
    CRect rcSheet(0, 0, 0, 0);
    if (bMade)
    {
        // Topmost keeps the sheet uncovered for the screen copies. The rectangle is read after the
        // move and used for all three, so the sheet must not move or change size later.
        sheet.SetWindowPos(&CWnd::wndTopMost, 40, 40, 0, 0, SWP_NOSIZE | SWP_SHOWWINDOW);
        sheet.GetWindowRect(&rcSheet);
    }
    // Each page takes the sheet's height plus two lines of 18. With a sheet 400 high that is 16 +
    // 36 + 3 * 436 = 1360, exactly where y ends after the third pass.
    PageCanvas canvas(kCustomizePagesMargin * 2 + std::max(560, rcSheet.Width()),
                      kCustomizePagesMargin + kCustomizePagesLine * 2 +
                          3 * (rcSheet.Height() + 2 * kCustomizePagesLine));
    // The one failure exit after the setup. It undoes things in the same order as the end of the
    // function, and the sheet only if it has a window.
    if (!bMade || !canvas.IsValid())
    {
        if (sheet.GetSafeHwnd() != nullptr)
            sheet.DestroyWindow();
        site.StopShowing();
        site.UnhookAllWindows();
        site.RemoveAll();
        pFrame->DestroyWindow();
        g_CmdManager->RemoveProfile(kCustomizePagesProfile, true);
        return false;
    }
    canvas.Title(kCustomizePagesMargin, kCustomizePagesMargin,
                 "The Customize dialog's pages, Office 2007 Luna-Blue theme");
    const char* names[] = {"commands page", "keyboard page", "options page"};
    const char* labels[] = {"Commands: a category's commands as menu items, the second selected",
                            "Keyboard: the chosen command's keys in the menu context",
                            "Options: the menu and tool-bar settings"};
    int y = kCustomizePagesMargin + 2 * kCustomizePagesLine;
    for (int i = 0; i < 3; ++i)
    {
        // A property sheet creates a page's window when the page is first activated, so the list
        // boxes used below exist only after this call.
        sheet.SetActivePage(i);
        if (i == 0)
        {
            pageCommands.m_listCommands.SetCurSel(1);
            // SetCurSel sends no notification, so the LBN_SELCHANGE a user's click would cause is
            // sent by hand for the page to follow the new selection.
            pageCommands.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXT_CUSTOMIZE_COMMANDS, LBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(pageCommands.m_listCommands.m_hWnd));
            pageCommands.m_listCommands.m_bHighlightSelected = true;
        }
        if (i == 1)
        {
            pageKeyboard.m_listCommands.SetCurSel(2);
            pageKeyboard.SendMessage(WM_COMMAND, MAKEWPARAM(IDC_EXT_CUSTOMIZE_COMMANDS, LBN_SELCHANGE),
                                     reinterpret_cast<LPARAM>(pageKeyboard.m_listCommands.m_hWnd));
        }
        ::RedrawWindow(sheet.m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
        // Lets queued messages run after the forced redraw, so that the screen shows the finished
        // page when it is copied.
        PumpMessagesFor(80);
        // The top line of each block is left for the label. With y = 52 and a sheet 400 high, the
        // picture runs from 70 to 470 and the next block starts at 488.
        const RECT rcAt = {kCustomizePagesMargin, y + kCustomizePagesLine, kCustomizePagesMargin + rcSheet.Width(),
                           y + kCustomizePagesLine + rcSheet.Height()};
        PlaceLabelled(canvas, rcAt, labels[i], names[i], kCustomizePagesLine);
        CopyScreenInto(canvas, rcSheet, rcAt.left, rcAt.top);
        y = rcAt.bottom + kCustomizePagesLine;
    }
    // The sheet goes first, because the frame is its parent and the site still serves its pages.
    // Then the site is released, the frame destroyed and the profile removed.
    sheet.DestroyWindow();
    site.StopShowing();
    site.UnhookAllWindows();
    site.RemoveAll();
    pFrame->DestroyWindow();
    g_CmdManager->RemoveProfile(kCustomizePagesProfile, true);
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
