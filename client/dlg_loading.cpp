#include "client/dlg_loading.h"

#include "auction/server_connection.h"
#include "client/client_messages.h"
#include "client/dialog_ids.h"

CDlgLoading* CDlgLoading::s_pCurrent = nullptr;

IMPLEMENT_DYNAMIC(CDlgLoading, CExtResizableDialog)

BEGIN_MESSAGE_MAP(CDlgLoading, CExtNCW<CExtResizableDialog>)
    ON_WM_DESTROY()
    ON_MESSAGE(WM_LOADING_DONE, &CDlgLoading::OnLoadingDone)
END_MESSAGE_MAP()

CDlgLoading::CDlgLoading(CServerConnection& connection) : m_connection(connection) {}

CDlgLoading::~CDlgLoading()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
}

CDlgLoading* CDlgLoading::GetCurrent()
{
    return s_pCurrent;
}

CDlgLoading* CDlgLoading::Open(CWnd* pParent, CServerConnection& connection)
{
    Close();
    CDlgLoading* dialog = new CDlgLoading(connection);
    s_pCurrent = dialog;
    if (!dialog->Create(IDD, pParent))
    {
        // A window that existed was destroyed with its object (which forgot
        // itself as the current dialog); without one the object is ours.
        if (s_pCurrent == dialog)
        {
            s_pCurrent = nullptr;
            delete dialog;
        }
        return nullptr;
    }
    dialog->m_line1 = "Carregando Vuvuvo !";
    dialog->m_line3 = "Aguarde...";
    dialog->ShowWindow(SW_SHOW);
    return dialog;
}

void CDlgLoading::Close()
{
    if (s_pCurrent != nullptr && s_pCurrent->m_hWnd != nullptr)
        s_pCurrent->DestroyWindow(); // deletes it and clears s_pCurrent
    s_pCurrent = nullptr;
}

void CDlgLoading::CloseSoon()
{
    // To this dialog's window: a dialog opened meanwhile stays.
    if (s_pCurrent != nullptr && s_pCurrent->m_hWnd != nullptr)
        s_pCurrent->PostMessage(WM_LOADING_DONE);
}

LRESULT CDlgLoading::OnLoadingDone(WPARAM, LPARAM)
{
    DestroyWindow(); // deletes it and forgets it as the current dialog
    return 0;
}

void CDlgLoading::SetProgress(unsigned done, unsigned total, ProgressUnit unit)
{
    CDlgLoading* dialog = s_pCurrent;
    if (dialog == nullptr || dialog->m_hWnd == nullptr)
        return;
    if (dialog->m_cancelled)
    {
        // Not while the cancel itself is closing the connection: the dialog
        // is still inside its own handler then.
        if (dialog->m_closing)
            return;
        dialog->m_connection.Close();
        Close();
        return;
    }
    dialog->Step(done, total, unit);
}

void CDlgLoading::Step(unsigned done, unsigned total, ProgressUnit unit)
{
    if (CWnd* bar = GetDlgItem(IDC_LOADING_PROGRESS))
        bar->SendMessage(PBM_SETPOS, static_cast<WPARAM>(GetPositionFor(done, total)), 0);
    if (unit == kBytes)
        m_line3.Format("Recebidos %u de %u bytes", done, total);
    else
        m_line3.Format("Registro %u de %u", done, total);
    UpdateData(FALSE);
}

int CDlgLoading::GetPositionFor(unsigned done, unsigned total)
{
    // An empty transfer has nothing to count: the bar stays at 0.
    if (total == 0)
        return 0;
    const unsigned long long percent = static_cast<unsigned long long>(done) * 100u / total;
    return percent > 100u ? 100 : static_cast<int>(percent);
}

int CDlgLoading::GetPosition() const
{
    CWnd* bar = GetDlgItem(IDC_LOADING_PROGRESS);
    return bar != nullptr ? static_cast<int>(bar->SendMessage(PBM_GETPOS, 0, 0)) : 0;
}

void CDlgLoading::DoDataExchange(CDataExchange* pDX)
{
    CExtNCW<CExtResizableDialog>::DoDataExchange(pDX);
    DDX_Control(pDX, IDCANCEL, m_cancel);
    DDX_Control(pDX, IDC_LOADING_PROGRESS, m_progress);
    DDX_Control(pDX, IDC_LOADING_LINE1, m_labels[0]);
    DDX_Control(pDX, IDC_LOADING_LINE2, m_labels[1]);
    DDX_Control(pDX, IDC_LOADING_LINE3, m_labels[2]);
    DDX_Text(pDX, IDC_LOADING_LINE1, m_line1);
    DDX_Text(pDX, IDC_LOADING_LINE2, m_line2);
    DDX_Text(pDX, IDC_LOADING_LINE3, m_line3);
}

BOOL CDlgLoading::OnInitDialog()
{
    CExtNCW<CExtResizableDialog>::OnInitDialog();
    ShowSizeGripper(false);

    // Centred on the parent, or on the desktop when the dialog is as tall
    // or as wide as the parent.
    CRect dialog;
    GetWindowRect(&dialog);
    CRect reference;
    CWnd* parent = GetParent();
    if (parent != nullptr)
        parent->GetWindowRect(&reference);
    if (parent == nullptr || dialog.Height() >= reference.Height() || dialog.Width() >= reference.Width())
        ::GetWindowRect(::GetDesktopWindow(), &reference);
    const int x = reference.left + reference.Width() / 2 - dialog.Width() / 2;
    const int y = reference.top + reference.Height() / 2 - dialog.Height() / 2;
    SetWindowPos(nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);

    if (CWnd* bar = GetDlgItem(IDC_LOADING_PROGRESS))
        bar->SendMessage(PBM_SETRANGE32, 0, 100);
    return TRUE;
}

void CDlgLoading::OnOK()
{
    // Enter does not end a loading dialog.
}

void CDlgLoading::OnCancel()
{
    if (m_cancelled)
        return;
    m_cancelled = true;
    BeginClosing();
}

void CDlgLoading::BeginClosing()
{
    UpdateData(TRUE);
    for (UINT id : {static_cast<UINT>(IDCANCEL), static_cast<UINT>(IDC_LOADING_PROGRESS)})
    {
        if (CWnd* control = GetDlgItem(id))
        {
            control->EnableWindow(FALSE);
            control->ShowWindow(SW_HIDE);
        }
    }
    m_line1 = "Encerrando operação";
    m_line2.Empty();
    m_line3.Empty();
    UpdateData(FALSE);
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_ERASE);
    m_closing = true;
    m_connection.Close();
    m_closing = false;
    // The dialog stays, saying so, until the next progress step or until
    // the frame ends it (the end of the load, or the keep-alive tick that
    // finds the connection gone).
}

void CDlgLoading::OnDestroy()
{
    if (s_pCurrent == this)
        s_pCurrent = nullptr;
    CExtNCW<CExtResizableDialog>::OnDestroy();
}

void CDlgLoading::PostNcDestroy()
{
    CExtNCW<CExtResizableDialog>::PostNcDestroy();
    delete this;
}
