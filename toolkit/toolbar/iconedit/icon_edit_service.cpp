/*
 * Lets a caller edit a button's image in the modal icon editor and registers that ability as a
 * service. The editor works on its own copy, or on a blank white image if the button has none. The
 * caller's icon changes only after OK.
 */
#include "toolkit/toolbar/iconedit/icon_edit_service.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/base/services.h"
#include "toolkit/toolbar/iconedit/icon_edit_dlg.h"
#include "toolkit/toolbar/toolbar_ids.h"

namespace {

// A white 16 x 16 image, every pixel opaque.
bool AssignWhiteButtonImage(CExtCmdIcon& icon)
{
    HDC hScreen = ::GetDC(nullptr);
    HBITMAP hBitmap = hScreen != nullptr ? ::CreateCompatibleBitmap(hScreen, 16, 16) : nullptr;
    if (hScreen != nullptr)
        ::ReleaseDC(nullptr, hScreen);
    if (hBitmap == nullptr)
        return false;
    {
        // The inner block ends the DC before the bitmap is read below.
        CExtImageEditWnd::CSurfaceDC dc(hBitmap);
        if (!dc.IsValid())
        {
            ::DeleteObject(hBitmap);
            return false;
        }
        dc.FillSolidRect(0, 0, 16, 16, RGB(255, 255, 255));
    }
    const bool bAssigned = icon.AssignFromHBITMAP(hBitmap, COLORREF(-1), nullptr, true);
    ::DeleteObject(hBitmap);
    return bAssigned && !icon.IsEmpty();
}

} // namespace

bool CExtIconEditServicesImpl::EditButtonImage(CWnd* pParent, CExtCmdIcon& icon, LPCTSTR pszCaption)
{
    CExtIconEditDlg dlg(pParent);
    if (icon.IsEmpty())
    {
        if (!AssignWhiteButtonImage(dlg.m_icon))
            return false;
    }
    else
        dlg.m_icon.AssignFrom(icon);
    if (pszCaption != nullptr && pszCaption[0] != '\0')
        dlg.m_strCaption = pszCaption;
    else if (!g_ResourceManager->LoadString(dlg.m_strCaption, IDS_EXT_BUTTON_EDITOR) || dlg.m_strCaption.IsEmpty())
        dlg.m_strCaption = "Button Editor";
    // Bits are added to the preview default: 0x0103 becomes 0x030F.
    dlg.m_wPreviewStyle = static_cast<WORD>(dlg.m_wPreviewStyle | 0x020C);
    // One bit is cleared: 0x00ED becomes 0x00E5.
    dlg.m_wEditorStyle = static_cast<WORD>(dlg.m_wEditorStyle & ~0x0008);
    if (dlg.DoModal() != IDOK)
        return false;
    icon.AssignFrom(dlg.m_icon);
    return true;
}

void InstallIconEditServices()
{
    // Install receives a pointer, so the object is static and outlives this call.
    static CExtIconEditServicesImpl s_services;
    CExtServices::Install<CExtIconEditServices>(&s_services);
}
