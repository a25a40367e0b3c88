// CExtPrintPreviewQuery: whether a print preview shows in a frame window.
// The menu bar asks it (while a preview shows, its keys and menus stand
// still); the printing library (toolkit/grid/print,
// InstallPrintPreviewQuery) answers from its preview windows. Until it is
// installed no preview shows anywhere.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtPrintPreviewQuery
{
public:
    static constexpr const char* kServiceName = "CExtPrintPreviewQuery";
    virtual ~CExtPrintPreviewQuery() = default;

    // A print preview shows in the window or in one of its descendants.
    virtual bool IsPrintPreviewShownIn(HWND hWndFrame)
    {
        (void)hWndFrame;
        return false;
    }
};
