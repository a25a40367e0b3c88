/*
 * Answers the toolbar side's query whether a frame shows a print preview by asking the preview
 * container class.
 */
#include "toolkit/grid/print/print_preview_query.h"

#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/toolbar/print_preview_query.h"

namespace {

class CPrintPreviewQuery : public CExtPrintPreviewQuery
{
public:
    bool IsPrintPreviewShownIn(HWND hWndFrame) override
    {
        return CExtPPVW_ContainerWnd::IsVisibleContainerWithin(hWndFrame);
    }
};

} // namespace

void InstallPrintPreviewQuery()
{
    // Static, so the address passed to Install stays valid after this function returns.
    static CPrintPreviewQuery s_query;
    CExtServices::Install<CExtPrintPreviewQuery>(&s_query);
}
