// The gallery page of tab page containers and themed tab controls in the
// Office 2007 Luna-Blue theme, each printed through WM_PRINT: a classic page
// container, a notebook page container whose pages take the selected tab's
// colours as a gradient, and themed common tab controls with tabs, push
// buttons and flat buttons. Each sample is labelled.
#include "tools/theme-gallery/theme_gallery.h"

#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/tabs/themed_tab_ctrl.h"
#include "toolkit/theme/core/paint_inherited_backgrounds.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace theme_gallery {
namespace {

const int kPagesMargin = 16;
// The layout sums in DrawTabPages count in rows of this height, and PlaceLabelled gets it too.
const int kPagesLine = 16;

// Each container gets a page for all four names, while the tab controls take the first three.
const char* const kPageTexts[] = {"Lotes", "Lances", "Histórico", "Avisos"};

// A page of a container: its background is the one its ancestors paint for
// it (the notebook container's gradient), else the theme's face colour, with its
// name in the middle.
class CGalleryContainerPage : public CWnd
{
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // In both messages wParam carries the device context to draw on. The container's print
        // reaches the pages through PRF_CHILDREN, so a page that ignored these would add no
        // background or name of its own.
        if (message == WM_PRINTCLIENT || message == WM_PRINT)
        {
            CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
            CRect rc;
            GetClientRect(&rc);
            CExtPaintManager::BarBackgroundPaintData data(true, pDC, this, nullptr, 0);
            if (!data.Notify())
                pDC->FillSolidRect(&rc, g_PaintManager->GetColor(COLOR_3DFACE, this));
            // A longer title would be cut to 63 characters plus the terminating zero.
            char szText[64] = {};
            ::GetWindowTextA(m_hWnd, szText, sizeof szText);
            // Without this the text would be drawn on a solid box over the gradient.
            pDC->SetBkMode(TRANSPARENT);
            pDC->DrawText(szText, -1, &rc, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            return 1;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

struct ContainerSample
{
    const char* pszLabel;
    int x, y, cx, cy;
    // Chooses the container class, and with it the options set and the call that adds the pages.
    bool bNotebook;
    DWORD dwTabStyleOn;  // bits set on the strip
    // Zero leaves the strip's styles as created. The notebook sample clears the orientation bits,
    // which puts its strip at the top.
    DWORD dwTabStyleOff; // bits cleared
    // Zero-based, so 1 selects "Lances".
    int nSelection;
};

struct TabCtrlSample
{
    const char* pszLabel;
    int x, y, cx, cy;
    DWORD dwStyle;
    DWORD dwExStyle;
    int nSelection;
};

} // namespace

// Builds each sample as a child of one hidden host window, prints it into a picture of its own
// size and copies that picture to its place on the canvas. A sample whose window can't be created
// is skipped and the result is still true; false means that the theme, the host or the canvas
// failed.
bool GalleryPage::DrawTabPages()
{
    if (!BeginPage(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue)))
        return false;
    CWnd host;
    // The host has no WS_VISIBLE, so it stays off the screen; it is there to be the parent of the
    // samples.
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "pages", WS_POPUP, CRect(0, 0, 900, 700), nullptr, 0))
        return false;
    const int xLeft = kPagesMargin;
    const int yTop = kPagesMargin + 2 * kPagesLine;
    const ContainerSample containers[] = {
        {"classic page container: strip at the bottom, page 1 selected", xLeft, yTop + kPagesLine, 360, 160, false, 0,
         0, 1},
        {"notebook page container: strip at the top, gradient pages", xLeft + 400, yTop + kPagesLine, 360, 160, true, 0,
         TWS_ORIENT_MASK, 2},
    };
    // The containers run from 64 to 224, which makes this 256 and puts the controls at 272, one
    // row lower.
    const int yCtrls = yTop + 3 * kPagesLine + 160;
    const TabCtrlSample tabCtrls[] = {
        {"themed tab control: tabs, focus never", xLeft, yCtrls + kPagesLine, 300, 90, TCS_FOCUSNEVER, 0, 1},
        {"themed tab control: buttons", xLeft + 320, yCtrls + kPagesLine, 260, 40, TCS_BUTTONS, 0, 0},
        {"themed tab control: flat buttons with separators", xLeft + 600, yCtrls + kPagesLine, 260, 40,
         TCS_BUTTONS | TCS_FLATBUTTONS, TCS_EX_FLATSEPARATORS, 2},
    };
    const int cx = xLeft + 880;
    // 256 + 32 + 90 + 16 gives 394, while the tallest control ends at 362.
    const int cy = yCtrls + 2 * kPagesLine + 90 + kPagesMargin;
    PageCanvas canvas(cx, cy);
    if (!canvas.IsValid())
    {
        host.DestroyWindow();
        return false;
    }
    canvas.Title(kPagesMargin, kPagesMargin,
                 "Tab page containers and themed tab controls, Office 2007 Luna-Blue theme (printed through WM_PRINT)");
    for (const ContainerSample& s : containers)
    {
        // The cast below relies on this choice: bNotebook is true exactly when the object is the
        // notebook class.
        std::unique_ptr<CExtTabPageContainerWnd> pContainer(s.bNotebook ? new CExtTabPageContainerOneNoteWnd
                                                                        : new CExtTabPageContainerWnd);
        if (!pContainer->Create(&host, CRect(0, 0, s.cx, s.cy), 100))
            continue;
        if (s.bNotebook)
            static_cast<CExtTabPageContainerOneNoteWnd*>(pContainer.get())
                ->ModifyOneNoteOptions(0, CExtTabPageContainerOneNoteWnd::TPC_ONENOTE_PAGE_BACKGROUND |
                                              CExtTabPageContainerOneNoteWnd::TPC_ONENOTE_GRADIENT);
        if (s.dwTabStyleOff != 0)
            pContainer->ModifyTabStyle(s.dwTabStyleOff, false);
        // Declared after pContainer, so the page objects are destroyed before the container object
        // at the end of each round.
        std::vector<std::unique_ptr<CGalleryContainerPage>> pages;
        for (const char* pszText : kPageTexts)
        {
            pages.push_back(std::make_unique<CGalleryContainerPage>());
            // A page without a window stays in the vector but is not handed to the container.
            if (!pages.back()->Create(AfxRegisterWndClass(0), pszText, WS_CHILD, CRect(0, 0, 10, 10), pContainer.get(),
                                      0))
                continue;
            if (s.bNotebook)
                pContainer->InsertPageWnd(pages.back().get(), nullptr, pszText);
            else
                pContainer->AppendPageWnd(pages.back().get(), nullptr, pszText);
        }
        // Comes after the loop because the index refers to pages already added.
        pContainer->SelectPage(s.nSelection);
        const RECT rc = {s.x, s.y, s.x + s.cx, s.y + s.cy};
        PlaceLabelled(canvas, rc, s.pszLabel, s.pszLabel, kPagesLine);
        PageCanvas picture(s.cx, s.cy);
        if (picture.IsValid())
        {
            // PRF_CHILDREN passes the print on to the child windows, which brings in the pages as
            // well as the container's own area.
            pContainer->SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(picture.Hdc()), PRF_CLIENT | PRF_CHILDREN);
            ::BitBlt(canvas.Hdc(), s.x, s.y, s.cx, s.cy, picture.Hdc(), 0, 0, SRCCOPY);
        }
        // Destroys the child windows too, while their page objects still exist.
        pContainer->DestroyWindow();
    }
    for (const TabCtrlSample& s : tabCtrls)
    {
        CExtThemedTabCtrl tab;
        if (!tab.Create(WS_CHILD | WS_VISIBLE | s.dwStyle, CRect(0, 0, s.cx, s.cy), &host, 200))
            continue;
        // A wParam of 0 means no mask, so lParam sets the whole extended style and a sample with 0
        // clears it.
        tab.SendMessage(TCM_SETEXTENDEDSTYLE, 0, s.dwExStyle);
        // Set before the items go in, so that they are measured with this font. A stock font needs
        // no deletion.
        tab.SetFont(CFont::FromHandle(static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT))));
        // Three items, so a sample's nSelection has to be between 0 and 2.
        for (int i = 0; i < 3; ++i)
            tab.InsertItem(i, kPageTexts[i]);
        tab.SetCurSel(s.nSelection);
        const RECT rc = {s.x, s.y, s.x + s.cx, s.y + s.cy};
        PlaceLabelled(canvas, rc, s.pszLabel, s.pszLabel, kPagesLine);
        PageCanvas picture(s.cx, s.cy);
        if (picture.IsValid())
        {
            tab.SendMessage(WM_PRINT, reinterpret_cast<WPARAM>(picture.Hdc()), PRF_CLIENT);
            ::BitBlt(canvas.Hdc(), s.x, s.y, s.cx, s.cy, picture.Hdc(), 0, 0, SRCCOPY);
        }
        tab.DestroyWindow();
    }
    // The samples destroyed their own windows in the loops, so the host has no children left here.
    host.DestroyWindow();
    EndPage(canvas);
    return true;
}

} // namespace theme_gallery
