#include "toolkit/grid/print/print_preview_query.h"

#include "toolkit/grid/print/host_wnd.h"
#include "toolkit/toolbar/print_preview_query.h"

namespace {

BOOL CALLBACK FindShownPreviewContainer(HWND hWnd, LPARAM lParam)
{
    CWnd* pWnd = CWnd::FromHandlePermanent(hWnd);
    if (pWnd != nullptr && pWnd->IsKindOf(RUNTIME_CLASS(CExtPPVW_ContainerWnd)) && ::IsWindowVisible(hWnd))
    {
        *reinterpret_cast<bool*>(lParam) = true;
        return FALSE;
    }
    return TRUE;
}

class CPrintPreviewQuery : public CExtPrintPreviewQuery
{
public:
    bool IsPrintPreviewShownIn(HWND hWndFrame) override
    {
        if (hWndFrame == nullptr || !::IsWindow(hWndFrame))
            return false;
        bool bFound = false;
        ::EnumChildWindows(hWndFrame, &FindShownPreviewContainer, reinterpret_cast<LPARAM>(&bFound));
        return bFound;
    }
};

} // namespace

void InstallPrintPreviewQuery()
{
    static CPrintPreviewQuery s_query;
    CExtServices::Install<CExtPrintPreviewQuery>(&s_query);
}
