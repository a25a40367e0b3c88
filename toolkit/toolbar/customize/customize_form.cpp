#include "toolkit/toolbar/customize/customize_form.h"

#include "toolkit/base/resource_manager.h"
#include "toolkit/frame/subclass_child_controls.h"
#include "toolkit/theme/core/paint_manager.h"
#include "toolkit/menu/local_resource_helper.h"
#include "toolkit/toolbar/customize/customize_form_ids.h"
#include "toolkit/toolbar/customize/customize_page_commands.h"
#include "toolkit/toolbar/customize/customize_page_keyboard.h"
#include "toolkit/toolbar/customize/customize_page_parms.h"
#include "toolkit/toolbar/customize/customize_page_toolbars.h"
#include "toolkit/toolbar/customize/customize_site.h"

// ---- the site's side ---------------------------------------------------------------------

HWND CExtCustomizeSite::CreateCustomizeForm()
{
    CWnd* pHost = GetHostWnd();
    if (pHost == nullptr || pHost->GetSafeHwnd() == nullptr)
        return nullptr;
    CExtCustomizeForm* pForm = nullptr;
    try
    {
        pForm = new CExtCustomizeForm;
        // Until the window exists the object is this function's to delete.
        pForm->m_bAutoDelete = false;
        if ((m_dwOptions & OPTION_PAGE_TOOLBARS) != 0)
            pForm->AddPageOwned(new CExtCustomizePageToolbars);
        if ((m_dwOptions & OPTION_PAGE_COMMANDS) != 0)
            pForm->AddPageOwned(new CExtCustomizePageCommands);
        if ((m_dwOptions & OPTION_PAGE_KEYBOARD) != 0)
            pForm->AddPageOwned(new CExtCustomizePageKeyboard);
        if ((m_dwOptions & OPTION_PAGE_PARMS) != 0)
            pForm->AddPageOwned(new CExtCustomizePageParms);
        if (pForm->Create(pHost))
        {
            pForm->SetTimer(CExtCustomizeForm::kTimerKeepAbove, CExtCustomizeForm::kKeepAboveMs, nullptr);
            if (g_ResourceManager->IsLayoutRTL())
                pForm->ModifyStyleEx(0, WS_EX_LAYOUTRTL, SWP_FRAMECHANGED);
            pForm->m_bAutoDelete = true;
            return pForm->m_hWnd;
        }
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {}
    // The destructor destroys the window, if any, and the pages.
    delete pForm;
    return nullptr;
}

void CExtCustomizeSite::RefreshFormToolbarList(CExtControlBar* /*pBar*/)
{
    HWND hWndForm = GetCustomizeFormHwnd();
    if (hWndForm == nullptr)
        return;
    if (auto* pForm = dynamic_cast<CExtCustomizeForm*>(CWnd::FromHandlePermanent(hWndForm)))
        pForm->RefreshToolbarList();
}

// ---- CExtCustomizeForm -------------------------------------------------------------------

IMPLEMENT_DYNCREATE(CExtCustomizeForm, CExtResPS)

BEGIN_MESSAGE_MAP(CExtCustomizeForm, CExtResPS)
    ON_REGISTERED_MESSAGE(CExtCustomizeSite::g_nMsgSyncContent, &CExtCustomizeForm::OnSyncContent)
END_MESSAGE_MAP()

CString CExtCustomizeForm::LoadFormString(UINT nID, LPCTSTR lpszDefault)
{
    CExtLocalResourceHelper local;
    CString s;
    if (!g_ResourceManager->LoadString(s, nID) || s.IsEmpty())
        s = lpszDefault;
    return s;
}

UINT CExtCustomizeForm::FormMessageStyle(UINT nStyle)
{
    return g_ResourceManager->IsLayoutRTL() ? (nStyle | MB_RTLREADING) : nStyle;
}

void PaintCustomizeBackground(CWnd& wnd, CDC& dc)
{
    CExtPaintManager* pPM = g_PaintManager.GetPM();
    CRect rcClient;
    wnd.GetClientRect(&rcClient);
    if (pPM == nullptr)
    {
        dc.FillSolidRect(&rcClient, ::GetSysColor(COLOR_3DFACE));
        return;
    }
    if (!pPM->IsDockerBackgroundInherited(&wnd) || !pPM->PaintDockerBackground(true, &dc, &wnd))
        dc.FillSolidRect(&rcClient, pPM->GetColor(1000, &wnd) /* the dialog background */);
}

CExtCustomizeForm::CExtCustomizeForm() : m_bAutoDelete(true)
{
    m_listPages.reserve(10);
    m_psh.dwFlags |= PSH_PROPSHEETPAGE | PSH_NOAPPLYNOW | PSH_MODELESS;
    m_strCaption = LoadFormString(IDS_EXT_CUSTOMIZE_FORM_CAPTION, "Customize");
}

CExtCustomizeForm::~CExtCustomizeForm()
{
    // A form deleted while its window lives takes the window down first,
    // so that no page window outlives its object.
    m_bAutoDelete = false;
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd))
        DestroyWindow();
    for (CPropertyPage* pPage : m_listPages)
        delete pPage;
    m_listPages.clear();
}

void CExtCustomizeForm::AddPageOwned(CPropertyPage* pPage)
{
    if (pPage == nullptr)
        return;
    AddPage(pPage);
    m_listPages.push_back(pPage);
}

void CExtCustomizeForm::RefreshToolbarList()
{
    for (CPropertyPage* pPage : m_listPages)
    {
        auto* pToolbars = dynamic_cast<CExtCustomizePageToolbars*>(pPage);
        if (pToolbars == nullptr)
            continue;
        if (pToolbars->m_listBars.GetSafeHwnd() != nullptr)
            pToolbars->m_listBars.PostMessage(CExtCustomizeToolbarsListBox::kMsgSyncChecks, 0, 0);
        return;
    }
}

bool CExtCustomizeForm::QueryCanClose()
{
    return true;
}

BOOL CExtCustomizeForm::OnInitDialog()
{
    CExtNCW<CExtResPS>::OnInitDialog();
    // The platform's sheet comes with a strip of OK, Cancel, Apply and Help
    // buttons, none of which a modeless sheet uses: the strip is cut off
    // and the buttons hidden.
    CRect rcSheet;
    GetWindowRect(&rcSheet);
    if (HWND hWndOk = ::GetDlgItem(m_hWnd, IDOK))
    {
        CRect rcOk;
        ::GetWindowRect(hWndOk, &rcOk);
        if (rcOk.top > rcSheet.top)
            SetWindowPos(nullptr, 0, 0, rcSheet.Width(), rcOk.top - rcSheet.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    for (const int nID : {IDOK, IDCANCEL, 0x3021 /* Apply */, IDHELP})
    {
        if (HWND hWndButton = ::GetDlgItem(m_hWnd, nID))
        {
            ::ShowWindow(hWndButton, SW_HIDE);
            ::EnableWindow(hWndButton, FALSE);
        }
    }
    // Cancel becomes the one "Close" button, in a strip of its own.
    CWnd* pButton = GetDlgItem(IDCANCEL);
    if (pButton == nullptr)
        return TRUE;
    pButton->ModifyStyle(BS_DEFPUSHBUTTON, 0);
    pButton->ShowWindow(SW_HIDE);
    pButton->ShowWindow(SW_SHOW);
    pButton->ModifyStyle(0, BS_DEFPUSHBUTTON);
    pButton->EnableWindow(TRUE);
    SendMessage(DM_SETDEFID, IDCANCEL, 0);
    CRect rcButton;
    pButton->GetWindowRect(&rcButton);
    GetWindowRect(&rcSheet);
    SetWindowPos(nullptr, 0, 0, rcSheet.Width(), rcSheet.Height() + ::MulDiv(rcButton.Height(), 3, 2),
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    GetWindowRect(&rcSheet);
    CRect rcPlace(rcSheet.right - 10 - rcButton.Width(), rcSheet.bottom - 10 - rcButton.Height(), rcSheet.right - 10,
                  rcSheet.bottom - 10);
    ScreenToClient(&rcPlace);
    pButton->MoveWindow(&rcPlace);
    pButton->SetWindowText(LoadFormString(IDS_EXT_CUSTOMIZE_FORM_CLOSE, "Close"));
    // The sheet's buttons become the toolkit's themed buttons.
    SubclassChildControls(m_hWnd);
    return TRUE;
}

LRESULT CExtCustomizeForm::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The dialog and the host's floating bars stay above the host while
    // customize mode runs: checked after the dialog was moved, and on a
    // short timer (the display may raise the host later, with no message).
    if ((message == WM_TIMER && wParam == kTimerKeepAbove) || message == WM_EXITSIZEMOVE)
    {
        CExtCustomizeSite::KeepOwnedWindowsAbove(::GetWindow(m_hWnd, GW_OWNER), m_hWnd);
        if (message == WM_TIMER)
            return 0;
    }
    // The host activated (the display raised it over its floating bars and
    // this dialog): once the activation is done they are raised again.
    if (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE && lParam != 0 &&
        reinterpret_cast<HWND>(lParam) == ::GetWindow(m_hWnd, GW_OWNER))
        SetTimer(kTimerRaiseOwned, 10, nullptr);
    if (message == WM_TIMER && wParam == kTimerRaiseOwned)
    {
        KillTimer(kTimerRaiseOwned);
        CExtCustomizeSite::RaiseOwnedWindows(::GetWindow(m_hWnd, GW_OWNER), m_hWnd);
        return 0;
    }
    const bool bClosing = (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) ||
                          (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_CLOSE);
    if (message == WM_ERASEBKGND && wParam != 0)
    {
        // The theme's background instead of the platform's face.
        CDC* pDC = CDC::FromHandle(reinterpret_cast<HDC>(wParam));
        PaintCustomizeBackground(*this, *pDC);
        return TRUE;
    }
    if (!bClosing)
        return CExtNCW<CExtResPS>::WindowProc(message, wParam, lParam);
    try
    {
        if (!QueryCanClose())
            return 0;
        if (CExtCustomizeSite* pSite = CExtCustomizeSite::FindSiteForWindow(m_hWnd))
            pSite->CancelCustomize();
    }
    catch (CException* e)
    {
        e->Delete();
    }
    catch (...)
    {}
    if (::IsWindow(m_hWnd))
        PostMessage(WM_CLOSE);
    return 0;
}

void CExtCustomizeForm::PostNcDestroy()
{
    CExtNCW<CExtResPS>::PostNcDestroy();
    if (m_bAutoDelete)
        delete this;
}

LRESULT CExtCustomizeForm::OnSyncContent(WPARAM wParam, LPARAM lParam)
{
    for (HWND hWndChild = ::GetWindow(m_hWnd, GW_CHILD); hWndChild != nullptr;
         hWndChild = ::GetWindow(hWndChild, GW_HWNDNEXT))
        ::SendMessage(hWndChild, CExtCustomizeSite::g_nMsgSyncContent, wParam, lParam);
    return 1;
}
