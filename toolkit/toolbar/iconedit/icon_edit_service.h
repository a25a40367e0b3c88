// The icon editor library's answer to the customization site's "Edit Button
// Image" (CExtIconEditServices, toolkit/toolbar/icon_edit_services.h):
// InstallIconEditServices puts it in CExtServices; InstallToolkitServices
// calls it.
#pragma once

#include "framework/framework.h"

#include "toolkit/toolbar/icon_edit_services.h"

class CExtIconEditServicesImpl : public CExtIconEditServices
{
public:
    // Runs CExtIconEditDlg on a copy of the icon (an empty icon as a white
    // 16 x 16 image) with the button-image option words: the preview gains
    // 0x020C, the editor loses its image frame (0x0008). The caption is
    // pszCaption, else string 30234 ("Button Editor").
    bool EditButtonImage(CWnd* pParent, CExtCmdIcon& icon, LPCTSTR pszCaption) override;
};

void InstallIconEditServices();
