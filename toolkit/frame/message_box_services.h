// CExtMessageBoxServices: how the frame's controls show a message (the
// hyperlink button's "Unable to open hyper link" error) through the
// toolkit's own message box, which lives in a later folder
// (toolkit/controls/lists, InstallMessageBoxServices). While none is
// installed, the platform's message box shows the message.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/services.h"

class CExtMessageBoxServices
{
public:
    static constexpr const char* kServiceName = "CExtMessageBoxServices";
    virtual ~CExtMessageBoxServices() = default;

    // Shows a message with the MB_* style word (and the message box's own
    // bits where one is installed) and answers the id of the button that
    // closed it. An empty or missing caption is the application's name.
    virtual int ShowMessageBox(HWND hWndParent, LPCTSTR sMessage, LPCTSTR sCaption, UINT nStyle)
    {
        CString sTitle(sCaption != nullptr ? sCaption : "");
        if (sTitle.IsEmpty() && AfxGetAppName() != nullptr)
            sTitle = AfxGetAppName();
        return ::MessageBoxA(hWndParent, sMessage != nullptr ? sMessage : "", sTitle, nStyle & 0x001FFFFF);
    }
};
