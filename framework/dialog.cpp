// CDialog, dialog init data and dialog data exchange (see dialog.h).
#include "framework/dialog.h"

#include "framework/app.h"
#include "framework/exceptions.h"
#include "framework/framework_ids.h"
#include "framework/module.h"
#include "framework/thread.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// Runs dialogs, moves data between their controls and variables, and builds property sheets and
// the font dialog on the same base. Template dialogs are created in CreateDlgIndirect, which hooks
// the creation so that the window is tied to its object before AfxDlgProc calls OnInitDialog.
// UpdateData then drives DoDataExchange, whose DDX and DDV calls fill or read the controls and
// reject bad input by throwing through CDataExchange::Fail. A sheet gives its pages the same
// dialog procedure and a callback that hooks each page. Modal runs disable the owner first and
// enable it again before the window is destroyed.
IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
END_MESSAGE_MAP()

CDialog::CDialog()
    : m_lpszTemplateName(nullptr), m_nIDHelp(0), m_hDialogTemplate(nullptr), m_lpDialogTemplate(nullptr),
      m_lpDialogInit(nullptr), m_pParentWnd(nullptr), m_hWndTop(nullptr)
{}

// Only records which template to use; the resource is looked up when DoModal runs. Delegating to
// the default constructor leaves the other members null.
CDialog::CDialog(UINT nIDTemplate, CWnd* pParentWnd) : CDialog()
{
    m_lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_nIDHelp = nIDTemplate;
    m_pParentWnd = pParentWnd;
}

CDialog::CDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog()
{
    // The pointer is kept, not the text, so a template name given as a string has to stay alive
    // until the dialog has run.
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    m_pParentWnd = pParentWnd;
}

CDialog::~CDialog()
{
    // Destroys the window only if it still exists and is still mapped to this object. Virtual
    // calls made from here reach CDialog's versions, because the derived part is already gone; a
    // derived class that needs its own handling destroys the window earlier.
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

// ---------------------------------------------------------------------------
// Dialog procedure

INT_PTR CALLBACK AfxDlgProc(HWND hWnd, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return 0; // everything else went through the subclassed procedure
    CDialog* pDlg = DYNAMIC_DOWNCAST(CDialog, CWnd::FromHandlePermanent(hWnd));
    // Without an attached object there is nothing to initialise; 1 leaves the platform to set the
    // default focus.
    if (pDlg == nullptr)
        return 1;
    // Runs inside the platform's dialog code: nothing may escape.
    try
    {
        return pDlg->OnInitDialog();
    }
    catch (CException* e)
    {
        // A local copy, so that messages sent while the exception is being reported cannot change
        // what the handler is given.
        MSG msg = AfxGetThreadState()->m_lastSentMsg;
        CWinThread* pThread = AfxGetThread();
        // The reporting may throw as well. Swallowing that keeps the exception inside this
        // function and lets the Delete below and the EndDialog(-1) after it still run.
        try
        {
            if (pThread != nullptr)
                pThread->ProcessWndProcException(e, &msg);
        }
        catch (...)
        {}
        e->Delete();
    }
    catch (...)
    {}
    // A dialog whose initialisation failed does not run.
    pDlg->EndDialog(-1);
    return FALSE;
}

// ---------------------------------------------------------------------------
// Creation

BOOL CDialog::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (lpDialogTemplate == nullptr)
        return FALSE;
    // CreateIndirect passes no instance, since a template in memory has no module of its own.
    if (hInst == nullptr)
        hInst = AfxGetResourceHandle();

    // Null means the template is used as it is. Otherwise the block is a private copy that has to
    // stay locked until the window is created, and is freed right after that.
    HGLOBAL hTemplate = CopyWithSystemFont(lpDialogTemplate);
    if (hTemplate != nullptr)
        lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hTemplate));

    // Set before creation, so that a dialog that never gets as far as EndDialog reports -1.
    m_nModalResult = -1;
    // Set for modeless dialogs too. EndDialog reacts to this flag, so a call made inside
    // OnInitDialog is noticed even though no loop runs yet, and FinishDlgCreation reads the flag
    // to learn of it.
    m_nFlags |= WF_CONTINUEMODAL;

    // Has to come directly before the creation call: AfxDlgProc finds the object by its window
    // handle, so the two must be tied together before WM_INITDIALOG arrives.
    AfxHookWindowCreate(this);
    HWND hWnd = ::CreateDialogIndirectParam(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    if (hTemplate != nullptr)
    {
        ::GlobalUnlock(hTemplate);
        ::GlobalFree(hTemplate);
    }
    hWnd = FinishDlgCreation(hWnd);
    return hWnd != nullptr;
}

// Answers a new template block with the system font, which the caller must free, or null when the
// template's own font can stay. Replacement happens when the template names no font, or on a
// double-byte system when it names one of three stock faces.
HGLOBAL CDialog::CopyWithSystemFont(LPCDLGTEMPLATE lpDialogTemplate)
{
    CString strFace;
    WORD wSize = 0;
    BOOL bSetSysFont = !CDialogTemplate::GetFont(lpDialogTemplate, strFace, wSize);
    if (!bSetSysFont && ::GetSystemMetrics(SM_DBCSENABLED))
    {
        // For these faces a size of 8 is turned into 0, which makes SetSystemFont work out the
        // size from the system font. Another size is kept: 10 points stays 10.
        bSetSysFont = strFace == "MS Shell Dlg" || strFace == "MS Sans Serif" || strFace == "Helv";
        if (bSetSysFont && wSize == 8)
            wSize = 0;
    }
    if (!bSetSysFont)
        return nullptr;
    // Failures need no check here. If the font cannot be set, Detach still gives a usable plain
    // copy; if the copy itself failed, it gives null and the caller goes on with the original.
    CDialogTemplate dlgTemp(lpDialogTemplate);
    dlgTemp.SetSystemFont(wSize);
    return dlgTemp.Detach();
}

HWND CDialog::FinishDlgCreation(HWND hWnd)
{
    // The hook comes off whether or not creation worked. If it was still waiting, no window will
    // ever send its last message to this object, so the clean-up step is called by hand.
    if (!AfxUnhookWindowCreate())
        PostNcDestroy(); // the window never reached this object
    // The flag is gone when the dialog was ended during its own initialisation. The window is then
    // destroyed and creation reported as failed.
    if (hWnd != nullptr && !(m_nFlags & WF_CONTINUEMODAL))
    {
        ::DestroyWindow(hWnd);
        hWnd = nullptr;
    }
    return hWnd;
}

BOOL CDialog::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // Unlike the constructors, this keeps a help number that was set earlier.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    HINSTANCE hInst = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    HRSRC hResource = ::FindResource(hInst, lpszTemplateName, RT_DIALOG);
    if (hResource == nullptr)
        return FALSE;
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    if (hTemplate == nullptr)
        return FALSE;
    // Clears data left from an earlier CreateIndirect; OnInitDialog then looks for the initial
    // data under the template name.
    m_lpDialogInit = nullptr;
    // Resource memory belongs to its module, so there is nothing to unlock or free afterwards.
    return CreateDlgIndirect(static_cast<LPCDLGTEMPLATE>(::LockResource(hTemplate)), pParentWnd, hInst);
}

BOOL CDialog::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    m_lpDialogInit = lpDialogInit;
    // With the name cleared, OnInitDialog depends on lpDialogInit alone and cannot pick up the
    // data of a template used before.
    m_lpszTemplateName = nullptr;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, nullptr);
}

BOOL CDialog::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    if (hDialogTemplate == nullptr)
        return FALSE;
    // The lock is held only for this call, which is enough because creation finishes inside it.
    // The handle stays the caller's.
    auto lpTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hDialogTemplate));
    BOOL bResult = CreateIndirect(lpTemplate, pParentWnd, nullptr);
    ::GlobalUnlock(hDialogTemplate);
    return bResult;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    // Stores the pointer without copying, so the template has to stay valid until DoModal returns.
    // The name and the handle are cleared because DoModal prefers both to this pointer.
    m_lpDialogTemplate = lpDialogTemplate;
    m_lpszTemplateName = nullptr;
    m_hDialogTemplate = nullptr;
    m_pParentWnd = pParentWnd;
    m_lpDialogInit = lpDialogInit;
    return lpDialogTemplate != nullptr;
}

BOOL CDialog::InitModalIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    // DoModal locks this handle for the length of the run and never frees it; it remains the
    // caller's to free.
    m_hDialogTemplate = hDialogTemplate;
    m_lpDialogTemplate = nullptr;
    m_lpszTemplateName = nullptr;
    m_pParentWnd = pParentWnd;
    return hDialogTemplate != nullptr;
}

// ---------------------------------------------------------------------------
// Modal run

HWND AFXAPI AfxGetSafeOwner(HWND hParent, HWND* pWndTop)
{
    HWND hWnd = hParent;
    if (hWnd == nullptr)
    {
        // The main window, when it lives on this thread.
        HWND hWndMain = AfxGetMainWnd()->GetSafeHwnd();
        // An owner on another thread would tie the input of the two threads together, so such a
        // main window is passed over.
        if (hWndMain != nullptr && ::GetWindowThreadProcessId(hWndMain, nullptr) == ::GetCurrentThreadId())
            hWnd = hWndMain;
    }
    // A pop-up cannot be owned by a child window.
    while (hWnd != nullptr && (::GetWindowLong(hWnd, GWL_STYLE) & WS_CHILD))
        hWnd = ::GetParent(hWnd);

    // Climbs through parents and owners to the outermost window. If frame F owns dialog A and A is
    // the parent given, hWnd is A and hWndTop ends as F.
    HWND hWndTop = hWnd;
    for (HWND hWndTemp = hWnd; hWndTemp != nullptr; hWndTemp = ::GetParent(hWndTop))
        hWndTop = hWndTemp;

    // With no parent given, the owner becomes the pop-up last active over the main window, so that
    // a new dialog opens above one already showing.
    if (hParent == nullptr && hWnd != nullptr)
        hWnd = ::GetLastActivePopup(hWnd);

    // The outermost window is disabled here and handed back only if it was enabled and is not the
    // owner itself. The caller must enable it after the run; null means there is nothing to undo.
    if (pWndTop != nullptr)
    {
        if (hWndTop != nullptr && ::IsWindowEnabled(hWndTop) && hWndTop != hWnd)
        {
            *pWndTop = hWndTop;
            ::EnableWindow(hWndTop, FALSE);
        }
        else
        {
            *pWndTop = nullptr;
        }
    }
    return hWnd;
}

HWND CDialog::PreModal()
{
    // Removes a hook left over from before, which could otherwise catch the wrong window. Every
    // call to PreModal needs a matching PostModal, which enables m_hWndTop again.
    AfxUnhookWindowCreate();
    return AfxGetSafeOwner(m_pParentWnd->GetSafeHwnd(), &m_hWndTop);
}

void CDialog::PostModal()
{
    AfxUnhookWindowCreate();
    Detach();
    // The window may have been destroyed while the dialog was running, hence the test before it is
    // enabled.
    if (m_hWndTop != nullptr && ::IsWindow(m_hWndTop))
        ::EnableWindow(m_hWndTop, TRUE);
    m_hWndTop = nullptr;
}

INT_PTR CDialog::DoModal()
{
    // Three sources in order of preference: a named resource, then a global handle, then a plain
    // pointer. If none yields a template the answer is -1 and no window has been touched.
    LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
    HGLOBAL hDialogTemplate = m_hDialogTemplate;
    HINSTANCE hInst = AfxGetResourceHandle();
    bool bUnlockGlobal = false;
    if (m_lpszTemplateName != nullptr)
    {
        hInst = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
        HRSRC hResource = ::FindResource(hInst, m_lpszTemplateName, RT_DIALOG);
        hDialogTemplate = hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
        if (hDialogTemplate != nullptr)
            lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hDialogTemplate));
    }
    else if (hDialogTemplate != nullptr)
    {
        lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hDialogTemplate));
        bUnlockGlobal = true;
    }
    if (lpDialogTemplate == nullptr)
        return -1;
    // Creation reads the template inside this call, so a global handle is unlocked only after it
    // returns.
    const INT_PTR nResult = RunModalIndirect(lpDialogTemplate, hInst);
    if (bUnlockGlobal)
        ::GlobalUnlock(hDialogTemplate);
    return nResult;
}

namespace {

// Gives the focus back to the window that had it before a modal dialog ran,
// where that window is still there to take it: the platform hands it to
// whatever window the owner's activation chooses (the owner itself, or
// another window than the one the user was in), where the keys do nothing
// the user expects.
void RestoreFocusAfterModal(HWND hWndFocus)
{
    if (hWndFocus == nullptr || !::IsWindow(hWndFocus) || ::GetFocus() == hWndFocus)
        return;
    // SetFocus works only on windows of the calling thread.
    if (::GetWindowThreadProcessId(hWndFocus, nullptr) != ::GetCurrentThreadId())
        return;
    // A disabled top-level window usually means that another modal dialog is still running above
    // it; the focus must not go underneath.
    const HWND hWndTop = ::GetAncestor(hWndFocus, GA_ROOT);
    if (!::IsWindowVisible(hWndFocus) || !::IsWindowEnabled(hWndFocus) || hWndTop == nullptr ||
        !::IsWindowEnabled(hWndTop))
        return;
    ::SetFocus(hWndFocus);
}

} // namespace

INT_PTR CDialog::RunModalIndirect(LPCDLGTEMPLATE lpDialogTemplate, HINSTANCE hInst)
{
    // Read before PreModal, since disabling the owner or the outermost window can already move the
    // focus.
    const HWND hWndFocusBefore = ::GetFocus();
    HWND hWndParent = PreModal();
    AfxUnhookWindowCreate();
    // Remembers whether this run disabled the owner. An owner that was already disabled belongs to
    // someone else's modal run and is left that way at the end.
    BOOL bEnableParent = FALSE;
    if (hWndParent != nullptr && hWndParent != ::GetDesktopWindow() && ::IsWindowEnabled(hWndParent))
    {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }

    try
    {
        m_nModalResult = -1;
        if (CreateDlgIndirect(lpDialogTemplate, CWnd::FromHandle(hWndParent), hInst))
        {
            if (m_nFlags & WF_CONTINUEMODAL)
            {
                // The window is shown when the loop first goes idle, after the messages of its
                // creation are done. The DS_NOIDLEMSG style keeps idle notices from being sent to
                // the owner.
                DWORD dwFlags = MLF_SHOWONIDLE;
                if (GetStyle() & DS_NOIDLEMSG)
                    dwFlags |= MLF_NOIDLEMSG;
                RunModalLoop(dwFlags);
            }
            // Hide before the owner is enabled again, so it gets activated.
            if (m_hWnd != nullptr)
                SetWindowPos(nullptr, 0, 0, 0, 0,
                             SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
        }
    }
    catch (CException* e)
    {
        // An exception from the run ends here: the caller sees -1, and the steps below still
        // enable the owner and destroy the window.
        e->Delete();
        m_nModalResult = -1;
    }
    catch (...)
    {
        m_nModalResult = -1;
    }

    // Must come before DestroyWindow. If the active dialog went away while its owner was disabled,
    // the platform would activate some other window, perhaps of another program.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);

    // The order of these calls matters: PostModal enables the outermost window again, and
    // RestoreFocusAfterModal refuses a window whose top-level window is disabled.
    DestroyWindow();
    PostModal();
    RestoreFocusAfterModal(hWndFocusBefore);
    return m_nModalResult;
}

BOOL CDialog::OnInitDialog()
{
    // Data passed in by the caller wins over the RT_DLGINIT resource with the template's name.
    // Lists are filled before UpdateData, so that a stored selection or string finds its item
    // there.
    BOOL bDlgInit = m_lpDialogInit != nullptr ? ExecuteDlgInit(m_lpDialogInit) : ExecuteDlgInit(m_lpszTemplateName);
    if (!bDlgInit)
    {
        EndDialog(-1);
        return FALSE;
    }
    if (!UpdateData(FALSE))
    {
        EndDialog(-1);
        return FALSE;
    }
    return TRUE; // focus on the first control
}

void CDialog::OnOK()
{
    // On failure Fail has already put the focus on the offending control. An override that calls
    // this first cannot tell from its return whether the dialog ended.
    if (!UpdateData(TRUE))
        return; // the user was told; the dialog stays
    EndDialog(IDOK);
}

void CDialog::OnCancel()
{
    EndDialog(IDCANCEL);
}

void CDialog::EndDialog(int nResult)
{
    // Either flag counts. During OnInitDialog the loop has not started and only WF_CONTINUEMODAL
    // is set, yet the request to end still has to be recorded.
    if (m_nFlags & (WF_MODALLOOP | WF_CONTINUEMODAL))
        EndModalLoop(nResult);
    // Marks the window as ended for the platform's dialog code as well. It does not destroy a
    // window made by CreateDialogIndirectParam, so a modeless dialog needs its own DestroyWindow
    // call.
    if (m_hWnd != nullptr)
        ::EndDialog(m_hWnd, nResult);
}

void CDialog::NextDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 0, 0);
}
void CDialog::PrevDlgCtrl() const
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, 1, 0);
}
// The last argument, 1, says that the first one is a window handle. With 0, as in the two
// functions above, the first one gives the direction instead.
void CDialog::GotoDlgCtrl(CWnd* pWndCtrl)
{
    ::SendMessage(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(pWndCtrl->GetSafeHwnd()), 1L);
}
void CDialog::SetDefID(UINT nID)
{
    ::SendMessage(m_hWnd, DM_SETDEFID, nID, 0);
}
DWORD CDialog::GetDefID() const
{
    // The whole value is returned: the identifier is in the low word, and the high word says
    // whether there is a default button at all.
    return static_cast<DWORD>(::SendMessage(m_hWnd, DM_GETDEFID, 0, 0));
}

BOOL CDialog::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    // Keyboard and mouse input get the dialog's navigation.
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    // TRUE means the message has been dealt with, dispatching included, so the caller must not
    // dispatch it a second time.
    return ::IsDialogMessage(m_hWnd, pMsg);
}

// ---------------------------------------------------------------------------
// CDialogTemplate

namespace {

// Steps over one variable field of a template: 0xFFFF and a number take 4 bytes, otherwise it is
// UTF-16 text up to and including its zero. An empty field takes 2 bytes and "OK" takes 6.
const BYTE* SkipSzOrOrd(const BYTE* p)
{
    WORD w;
    std::memcpy(&w, p, sizeof w);
    if (w == 0xFFFF)
        return p + 4;
    for (;;)
    {
        std::memcpy(&w, p, sizeof w);
        p += 2;
        if (w == 0)
            return p;
    }
}

// Rounds the offset from the start of the template, not the address, up to a multiple of 4: offset
// 38 becomes 40, and 40 stays 40.
const BYTE* AlignDword(const BYTE* base, const BYTE* p)
{
    return base + ((static_cast<size_t>(p - base) + 3) & ~static_cast<size_t>(3));
}

// Where the parts of a template header are.
struct TemplateLayout
{
    bool bEx;
    DWORD dwStyle;
    // Kept because the style sits at a different place in the two formats and SetFont has to write
    // it back.
    size_t nStyleOffset;
    WORD nItems;
    const BYTE* pFont;      // font data, or where it would go
    const BYTE* pAfterFont; // end of the font data
    const BYTE* pItems;     // first item (DWORD-aligned)
};

TemplateLayout ParseTemplate(LPCDLGTEMPLATE pTemplate)
{
    TemplateLayout l = {};
    const BYTE* base = reinterpret_cast<const BYTE*>(pTemplate);
    l.bEx = CDialogTemplate::IsDialogEx(pTemplate) != FALSE;
    const BYTE* p;
    if (l.bEx)
    {
        // The extended header has 12 bytes before its style and 26 fixed bytes in all; the plain
        // one begins with the style and has 18. The three variable fields follow at once in both.
        l.nStyleOffset = 12;
        std::memcpy(&l.nItems, base + 16, sizeof l.nItems);
        p = base + 26;
    }
    else
    {
        l.nStyleOffset = 0;
        std::memcpy(&l.nItems, base + 8, sizeof l.nItems);
        p = base + 18;
    }
    std::memcpy(&l.dwStyle, base + l.nStyleOffset, sizeof l.dwStyle);
    p = SkipSzOrOrd(p); // menu
    p = SkipSzOrOrd(p); // class
    p = SkipSzOrOrd(p); // title
    // Recorded even without a font, because this is where SetFont inserts one. In that case pFont
    // and pAfterFont are the same place.
    l.pFont = p;
    if (l.dwStyle & DS_SETFONT)
    {
        p += l.bEx ? 6 : 2; // size (and weight, italic, charset)
        p = SkipSzOrOrd(p);
    }
    l.pAfterFont = p;
    l.pItems = AlignDword(base, p);
    return l;
}

} // namespace

CDialogTemplate::CDialogTemplate(LPCDLGTEMPLATE pTemplate)
    : m_hTemplate(nullptr), m_dwTemplateSize(0), m_bSystemFont(FALSE)
{
    // The object works on its own copy, so the caller's template is never changed. If the copy
    // cannot be allocated, m_hTemplate stays null and later calls fail quietly.
    if (pTemplate != nullptr)
        SetTemplate(pTemplate, GetTemplateSize(pTemplate));
}

CDialogTemplate::CDialogTemplate(HGLOBAL hGlobal) : m_hTemplate(nullptr), m_dwTemplateSize(0), m_bSystemFont(FALSE)
{
    if (hGlobal != nullptr)
    {
        auto pTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hGlobal));
        if (pTemplate != nullptr)
            SetTemplate(pTemplate, GetTemplateSize(pTemplate));
        ::GlobalUnlock(hGlobal);
    }
}

CDialogTemplate::~CDialogTemplate()
{
    if (m_hTemplate != nullptr)
        ::GlobalFree(m_hTemplate);
}

// A template does not store its own length, so the items are walked one by one. The pointer must
// lead to a complete, well-formed template, as there is no limit to stop the walk.
UINT AFXAPI CDialogTemplate::GetTemplateSize(LPCDLGTEMPLATE pTemplate)
{
    const BYTE* base = reinterpret_cast<const BYTE*>(pTemplate);
    TemplateLayout l = ParseTemplate(pTemplate);
    const BYTE* p = l.pAfterFont;
    for (WORD i = 0; i < l.nItems; ++i)
    {
        // Padding is added before an item, not after the last one, so the result need not be a
        // multiple of 4.
        p = AlignDword(base, p);
        p += l.bEx ? 24 : 18; // DLGITEMTEMPLATEEX / DLGITEMTEMPLATE
        p = SkipSzOrOrd(p);   // class
        p = SkipSzOrOrd(p);   // title
        WORD cbExtra;
        std::memcpy(&cbExtra, p, sizeof cbExtra);
        p += 2 + cbExtra;
    }
    return static_cast<UINT>(p - base);
}

BOOL AFXAPI CDialogTemplate::HasFont(LPCDLGTEMPLATE pTemplate)
{
    return (ParseTemplate(pTemplate).dwStyle & DS_SETFONT) != 0;
}

// When the template has no font, FALSE is returned and both outputs keep their old values;
// CopyWithSystemFont counts on that for its size of 0.
BOOL AFXAPI CDialogTemplate::GetFont(LPCDLGTEMPLATE pTemplate, CString& strFaceName, WORD& nFontSize)
{
    TemplateLayout l = ParseTemplate(pTemplate);
    if (!(l.dwStyle & DS_SETFONT))
        return FALSE;
    std::memcpy(&nFontSize, l.pFont, sizeof nFontSize);
    const BYTE* pFace = l.pFont + (l.bEx ? 6 : 2);
    // Counted from the bytes between the face name and the end of the font data: "Tahoma" takes 14
    // bytes, which gives 7, and the next line drops the terminator to leave 6.
    int nLen = static_cast<int>((l.pAfterFont - pFace) / 2); // with the terminator
    std::wstring face(reinterpret_cast<const wchar_t*>(pFace), nLen > 0 ? nLen - 1 : 0);
    // The length -1 makes the count include the terminator, so the second call with the same size
    // ends the text as well.
    int nBytes = ::WideCharToMultiByte(CP_ACP, 0, face.c_str(), -1, nullptr, 0, nullptr, nullptr);
    LPTSTR psz = strFaceName.GetBuffer(nBytes);
    ::WideCharToMultiByte(CP_ACP, 0, face.c_str(), -1, psz, nBytes, nullptr, nullptr);
    strFaceName.ReleaseBuffer();
    return TRUE;
}

BOOL CDialogTemplate::GetFont(CString& strFaceName, WORD& nFontSize) const
{
    if (m_hTemplate == nullptr)
        return FALSE;
    auto pTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(m_hTemplate));
    BOOL bResult = GetFont(pTemplate, strFaceName, nFontSize);
    ::GlobalUnlock(m_hTemplate);
    return bResult;
}

BOOL CDialogTemplate::SetTemplate(LPCDLGTEMPLATE pTemplate, UINT cb)
{
    // A size of 0 asks for the template to be measured; a caller that knows the size, as Load
    // does, passes it.
    if (cb == 0)
        cb = GetTemplateSize(pTemplate);
    HGLOBAL hNew = ::GlobalAlloc(GPTR, cb);
    if (hNew == nullptr)
        return FALSE;
    std::memcpy(::GlobalLock(hNew), pTemplate, cb);
    ::GlobalUnlock(hNew);
    // The old block goes only after the copy is made. A failed allocation therefore keeps the old
    // template.
    if (m_hTemplate != nullptr)
        ::GlobalFree(m_hTemplate);
    m_hTemplate = hNew;
    m_dwTemplateSize = cb;
    return TRUE;
}

BOOL CDialogTemplate::Load(LPCTSTR lpDialogTemplateID)
{
    HINSTANCE hInst = AfxFindResourceHandle(lpDialogTemplateID, RT_DIALOG);
    HRSRC hRsrc = ::FindResource(hInst, lpDialogTemplateID, RT_DIALOG);
    if (hRsrc == nullptr)
        return FALSE;
    HGLOBAL hData = ::LoadResource(hInst, hRsrc);
    if (hData == nullptr)
        return FALSE;
    auto pTemplate = static_cast<LPCDLGTEMPLATE>(::LockResource(hData));
    // Uses the size of the resource rather than a walk over the items, so bytes at the end of the
    // resource are copied too.
    return pTemplate != nullptr && SetTemplate(pTemplate, static_cast<UINT>(::SizeofResource(hInst, hRsrc)));
}

HGLOBAL CDialogTemplate::Detach()
{
    // Ownership passes to the caller, who must free the block. Clearing the member keeps the
    // destructor from freeing it too.
    HGLOBAL h = m_hTemplate;
    m_hTemplate = nullptr;
    m_dwTemplateSize = 0;
    return h;
}

// Rebuilds the template as header, new font data, padding and the old items. A font may be added
// where there was none; on failure the old template stays in place.
BOOL CDialogTemplate::SetFont(LPCTSTR lpFaceName, WORD nFontSize)
{
    if (m_hTemplate == nullptr || lpFaceName == nullptr)
        return FALSE;
    const BYTE* base = static_cast<const BYTE*>(::GlobalLock(m_hTemplate));
    TemplateLayout l = ParseTemplate(reinterpret_cast<LPCDLGTEMPLATE>(base));
    bool bHadFont = (l.dwStyle & DS_SETFONT) != 0;

    // The new font data.
    int nFaceChars = ::MultiByteToWideChar(CP_ACP, 0, lpFaceName, -1, nullptr, 0);
    std::vector<BYTE> font;
    font.resize(2);
    std::memcpy(font.data(), &nFontSize, 2);
    if (l.bEx)
    {
        BYTE extra[4] = {0x90, 0x01, 0, DEFAULT_CHARSET}; // FW_NORMAL, not italic
        if (bHadFont)
            std::memcpy(extra, l.pFont + 2, 4); // keep weight, italic and character set
        font.insert(font.end(), extra, extra + 4);
    }
    // The face name starts at 2 in the plain format and at 6 in the extended one, where weight,
    // italic and character set come first.
    size_t nFaceOffset = font.size();
    font.resize(nFaceOffset + static_cast<size_t>(nFaceChars) * 2);
    ::MultiByteToWideChar(CP_ACP, 0, lpFaceName, -1, reinterpret_cast<LPWSTR>(font.data() + nFaceOffset), nFaceChars);

    size_t nHeader = static_cast<size_t>(l.pFont - base);
    size_t nOldItems = static_cast<size_t>(l.pItems - base);
    // A template without items can end before its rounded item offset, for example at 50 with the
    // offset at 52. The test gives 0 instead of letting the unsigned subtraction wrap.
    size_t nItemsLen = m_dwTemplateSize > nOldItems ? m_dwTemplateSize - nOldItems : 0;
    // Items have to start on a 4-byte boundary. A 24-byte header with 2 bytes of size and 12 for
    // "Arial" comes to 38, so the items move to 40.
    size_t nNewItems = (nHeader + font.size() + 3) & ~static_cast<size_t>(3);
    size_t nNewSize = nNewItems + nItemsLen;

    // GPTR clears the memory, so the padding between the font and the items is zero.
    HGLOBAL hNew = ::GlobalAlloc(GPTR, nNewSize);
    if (hNew == nullptr)
    {
        ::GlobalUnlock(m_hTemplate);
        return FALSE;
    }
    BYTE* pNew = static_cast<BYTE*>(::GlobalLock(hNew));
    std::memcpy(pNew, base, nHeader);
    // Without this bit the platform would not expect font data and would read it as the first
    // item.
    DWORD dwStyle = l.dwStyle | DS_SETFONT;
    std::memcpy(pNew + l.nStyleOffset, &dwStyle, sizeof dwStyle);
    std::memcpy(pNew + nHeader, font.data(), font.size());
    std::memcpy(pNew + nNewItems, base + nOldItems, nItemsLen);
    ::GlobalUnlock(hNew);
    ::GlobalUnlock(m_hTemplate);
    ::GlobalFree(m_hTemplate);
    m_hTemplate = hNew;
    m_dwTemplateSize = static_cast<DWORD>(nNewSize);
    return TRUE;
}

BOOL CDialogTemplate::SetSystemFont(WORD nFontSize)
{
    HFONT hFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    if (hFont == nullptr)
        hFont = static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
    LOGFONTA lf = {};
    if (hFont == nullptr || ::GetObjectA(hFont, sizeof lf, &lf) == 0)
        return FALSE;
    if (nFontSize == 0)
    {
        HDC hDC = ::GetDC(nullptr);
        int nHeight = lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
        // Turns the pixel height into points by the screen's resolution: 11 pixels at 96 per inch
        // is 11 * 72 / 96 = 8.25, rounded to 8.
        nFontSize = static_cast<WORD>(::MulDiv(nHeight, 72, ::GetDeviceCaps(hDC, LOGPIXELSY)));
        ::ReleaseDC(nullptr, hDC);
        if (nFontSize == 0)
            nFontSize = 8;
    }
    m_bSystemFont = TRUE;
    return SetFont(lf.lfFaceName, nFontSize);
}

// ---------------------------------------------------------------------------
// Dialog init data (RT_DLGINIT) and data exchange entry

BOOL CWnd::ExecuteDlgInit(LPCTSTR lpszResourceName)
{
    // The cast picks the overload that takes data. With null it runs no records and only sends the
    // initial update.
    if (lpszResourceName == nullptr)
        return ExecuteDlgInit(static_cast<LPVOID>(nullptr));
    HINSTANCE hInst = AfxFindResourceHandle(lpszResourceName, RT_DLGINIT);
    HRSRC hResource = ::FindResource(hInst, lpszResourceName, RT_DLGINIT);
    if (hResource == nullptr)
        return ExecuteDlgInit(static_cast<LPVOID>(nullptr)); // no init data: fine
    HGLOBAL hData = ::LoadResource(hInst, hResource);
    if (hData == nullptr)
        return FALSE;
    return ExecuteDlgInit(::LockResource(hData));
}

// Walks records made of a control number, a message number, a data length and the data, until a
// control number of 0. Each step is 8 bytes plus the length, so a record with "Red" and its zero
// advances by 12.
BOOL CWnd::ExecuteDlgInit(LPVOID lpResource)
{
    BOOL bSuccess = TRUE;
    if (lpResource != nullptr)
    {
        const BYTE* p = static_cast<const BYTE*>(lpResource);
        for (;;)
        {
            WORD nIDC;
            std::memcpy(&nIDC, p, sizeof nIDC);
            if (nIDC == 0 || !bSuccess)
                break;
            WORD nMsg;
            DWORD dwLen;
            std::memcpy(&nMsg, p + 2, sizeof nMsg);
            std::memcpy(&dwLen, p + 4, sizeof dwLen);
            const BYTE* pData = p + 8;
            // The records keep 16-bit message numbers.
            UINT nMessage = nMsg;
            if (nMsg == 0x1234)
                nMessage = CBEM_INSERTITEM;
            else if (nMsg == 0x0401)
                nMessage = LB_ADDSTRING;
            else if (nMsg == 0x0403)
                nMessage = CB_ADDSTRING;

            if (nMessage == CBEM_INSERTITEM)
            {
                COMBOBOXEXITEMA item = {};
                item.mask = CBEIF_TEXT;
                // -1 adds the item at the end, so the records keep their order.
                item.iItem = -1;
                item.pszText = reinterpret_cast<LPSTR>(const_cast<BYTE*>(pData));
                if (::SendDlgItemMessage(m_hWnd, nIDC, nMessage, 0, reinterpret_cast<LPARAM>(&item)) == -1)
                    bSuccess = FALSE;
            }
            else if (nMessage == LB_ADDSTRING || nMessage == CB_ADDSTRING)
            {
                LRESULT r = ::SendDlgItemMessage(m_hWnd, nIDC, nMessage, 0, reinterpret_cast<LPARAM>(pData));
                // List boxes and combo boxes share the same two error values, so one test covers
                // both messages.
                if (r == LB_ERR || r == LB_ERRSPACE)
                    bSuccess = FALSE;
            }
            // Moving on by the stored length also passes over records whose message is not handled
            // above.
            p = pData + dwLen;
        }
    }
    // Sent once every string is in its list, and also when there was no data at all.
    if (bSuccess)
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, FALSE, FALSE);
    return bSuccess;
}

// Runs one exchange in either direction and turns its exceptions into FALSE. Variables read before
// the failing entry already have their new values, so a failed save can leave the object partly
// updated.
BOOL CWnd::UpdateData(BOOL bSaveAndValidate)
{
    CDataExchange dx(this, bSaveAndValidate);
    // Control notifications are not dispatched while values are moved.
    AFX_THREAD_STATE* pState = AfxGetThreadState();
    // The previous window is saved and put back, so that an UpdateData called from within another
    // one does not end the outer lockout.
    HWND hWndOldLockout = pState->m_hLockoutNotifyWindow;
    pState->m_hLockoutNotifyWindow = m_hWnd;

    BOOL bOK = FALSE;
    try
    {
        DoDataExchange(&dx);
        bOK = TRUE;
    }
    catch (CUserException* e)
    {
        // Validation failed; the user has been told already.
        e->Delete();
    }
    catch (CException* e)
    {
        // A user exception means that a message has been shown already; other framework exceptions
        // have not been reported, so this is done here.
        e->ReportError(MB_ICONEXCLAMATION);
        e->Delete();
    }
    pState->m_hLockoutNotifyWindow = hWndOldLockout;
    return bOK;
}

// ---------------------------------------------------------------------------
// CDataExchange

CDataExchange::CDataExchange(CWnd* pDlgWnd, BOOL bSaveAndValidate)
    : m_bSaveAndValidate(bSaveAndValidate), m_pDlgWnd(pDlgWnd), m_hWndLastControl(nullptr), m_bEditLastControl(FALSE)
{}

// Finds the control and remembers it as the last one. The DDV functions do not take a control
// number and Fail focuses the remembered control, so a check has to follow directly after the DDX
// call for its control.
HWND CDataExchange::PrepareCtrl(int nIDC)
{
    HWND hWndCtrl = nullptr;
    m_pDlgWnd->GetDlgItem(nIDC, &hWndCtrl);
    if (hWndCtrl == nullptr)
        AfxThrowNotSupportedException(); // a map entry for a control the template lacks
    m_hWndLastControl = hWndCtrl;
    m_bEditLastControl = FALSE;
    return hWndCtrl;
}

HWND CDataExchange::PrepareEditCtrl(int nIDC)
{
    HWND hWndCtrl = PrepareCtrl(nIDC);
    // Set after PrepareCtrl, which clears it.
    m_bEditLastControl = TRUE;
    return hWndCtrl;
}

// Does not return: it throws, which abandons the rest of DoDataExchange, and UpdateData catches
// it. When controls are being loaded the focus is left alone; an edit control has its whole text
// selected for retyping.
void CDataExchange::Fail()
{
    if (m_bSaveAndValidate && m_hWndLastControl != nullptr)
    {
        ::SetFocus(m_hWndLastControl);
        if (m_bEditLastControl)
            ::SendMessage(m_hWndLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

// ---------------------------------------------------------------------------
// DDX

void AFXAPI DDX_Control(CDataExchange* pDX, int nIDC, CWnd& rControl)
{
    // DoDataExchange runs on every UpdateData, but a control can be attached only once, so later
    // passes stop here.
    if (rControl.m_hWnd != nullptr)
        return; // subclassed once
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (!rControl.SubclassWindow(hWndCtrl))
        AfxThrowNotSupportedException();
}

namespace {

void FormatInt(char* buf, size_t n, LONGLONG v)
{
    _snprintf(buf, n, "%I64d", v);
    // _snprintf writes no terminator when the text fills the buffer. The longest 64-bit number has
    // 20 characters, well within the 32-byte buffers used here.
    buf[n - 1] = '\0';
}

void FormatUInt(char* buf, size_t n, ULONGLONG v)
{
    _snprintf(buf, n, "%I64u", v);
    buf[n - 1] = '\0';
}

CString GetText(HWND hWnd)
{
    CString s;
    int nLen = ::GetWindowTextLength(hWnd);
    LPTSTR p = s.GetBuffer(nLen);
    int n = ::GetWindowText(hWnd, p, nLen + 1);
    // The length really copied is used, as it can be shorter than the one asked for beforehand.
    s.ReleaseBuffer(n);
    return s;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Whole-text parses: surrounding blanks are allowed, anything else is not.
bool ParseSigned(const char* psz, LONGLONG minVal, LONGLONG maxVal, LONGLONG& out)
{
    while (IsSpace(*psz))
        ++psz;
    if (*psz == '\0')
        return false;
    // strtoll sets errno on failure and never clears it, so an old value would look like an
    // overflow here.
    errno = 0;
    char* pEnd = nullptr;
    long long v = std::strtoll(psz, &pEnd, 10);
    if (pEnd == psz || errno == ERANGE)
        return false;
    while (IsSpace(*pEnd))
        ++pEnd;
    // The whole text has to be a number: " 42 " passes, while "42x" stops at the x and is refused.
    // The output is written only after every test, so a failed parse leaves it alone.
    if (*pEnd != '\0' || v < minVal || v > maxVal)
        return false;
    out = v;
    return true;
}

bool ParseUnsigned(const char* psz, ULONGLONG maxVal, ULONGLONG& out)
{
    while (IsSpace(*psz))
        ++psz;
    // A minus sign is refused by hand, because strtoull accepts "-1" and wraps it round to a very
    // large number.
    if (*psz == '\0' || *psz == '-')
        return false;
    errno = 0;
    char* pEnd = nullptr;
    unsigned long long v = std::strtoull(psz, &pEnd, 10);
    if (pEnd == psz || errno == ERANGE)
        return false;
    while (IsSpace(*pEnd))
        ++pEnd;
    if (*pEnd != '\0' || v > maxVal)
        return false;
    out = v;
    return true;
}

bool ParseDouble(const char* psz, double& out)
{
    while (IsSpace(*psz))
        ++psz;
    if (*psz == '\0')
        return false;
    errno = 0;
    char* pEnd = nullptr;
    double v = std::strtod(psz, &pEnd);
    // ERANGE refuses numbers too large for a double, such as "1e999".
    if (pEnd == psz || errno == ERANGE)
        return false;
    while (IsSpace(*pEnd))
        ++pEnd;
    if (*pEnd != '\0')
        return false;
    out = v;
    return true;
}

// Shows the message before Fail moves the focus, so that closing the message box does not take the
// focus away again.
[[noreturn]] void FailWith(CDataExchange* pDX, UINT nIDPrompt)
{
    AfxMessageBox(nIDPrompt, MB_OK | MB_ICONEXCLAMATION);
    pDX->Fail();
}

// Shared by the signed DDX_Text overloads. The range test is done on 64 bits before the cast, so
// the cast loses nothing: "40000" for a short is refused, not wrapped.
template <typename T>
void TextSigned(CDataExchange* pDX, int nIDC, T& value, LONGLONG minVal, LONGLONG maxVal, UINT nIDPrompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        LONGLONG v = 0;
        if (!ParseSigned(GetText(hWndCtrl), minVal, maxVal, v))
            FailWith(pDX, nIDPrompt);
        value = static_cast<T>(v);
    }
    else
    {
        char sz[32];
        FormatInt(sz, sizeof sz, static_cast<LONGLONG>(value));
        AfxSetWindowText(hWndCtrl, sz);
    }
}

// Needs no lower limit, since ParseUnsigned already refuses negative input and 0 is the smallest
// value left.
template <typename T>
void TextUnsigned(CDataExchange* pDX, int nIDC, T& value, ULONGLONG maxVal, UINT nIDPrompt)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        ULONGLONG v = 0;
        if (!ParseUnsigned(GetText(hWndCtrl), maxVal, v))
            FailWith(pDX, nIDPrompt);
        value = static_cast<T>(v);
    }
    else
    {
        char sz[32];
        FormatUInt(sz, sizeof sz, static_cast<ULONGLONG>(value));
        AfxSetWindowText(hWndCtrl, sz);
    }
}

void TextFloat(CDataExchange* pDX, int nIDC, double& value, int nDigits)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        double v = 0;
        if (!ParseDouble(GetText(hWndCtrl), v))
            FailWith(pDX, AFX_IDP_PARSE_REAL);
        value = v;
    }
    else
    {
        char sz[64];
        // Prints at most nDigits significant digits and drops trailing zeros. With the 6 digits
        // used for a float, 0.1f shows as 0.1 rather than with the digits that come from its
        // widening to double.
        _snprintf(sz, sizeof sz, "%.*g", nDigits, value);
        sz[sizeof sz - 1] = '\0';
        AfxSetWindowText(hWndCtrl, sz);
    }
}

} // namespace

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        value = GetText(hWndCtrl);
    else
        AfxSetWindowText(hWndCtrl, value);
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LPTSTR value, int nMaxLen)
{
    HWND hWndCtrl = pDX->PrepareEditCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        // nMaxLen counts the terminator: with 10, at most 9 characters are copied and longer text
        // is cut without a message.
        int nLen = ::GetWindowText(hWndCtrl, value, nMaxLen);
        if (nLen < nMaxLen)
            value[nLen] = '\0';
    }
    else
    {
        AfxSetWindowText(hWndCtrl, value);
    }
}

void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, int& value)
{
    TextSigned(pDX, nIDC, value, INT_MIN, INT_MAX, AFX_IDP_PARSE_INT);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, UINT& value)
{
    TextUnsigned(pDX, nIDC, value, UINT_MAX, AFX_IDP_PARSE_UINT);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, short& value)
{
    TextSigned(pDX, nIDC, value, SHRT_MIN, SHRT_MAX, AFX_IDP_PARSE_INT);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, BYTE& value)
{
    // The limit of 255 is checked while the value is still 64 bits wide, so 256 is refused and
    // does not become 0.
    TextUnsigned(pDX, nIDC, value, 255, AFX_IDP_PARSE_BYTE);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, long& value)
{
    TextSigned(pDX, nIDC, value, LONG_MIN, LONG_MAX, AFX_IDP_PARSE_INT);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, DWORD& value)
{
    TextUnsigned(pDX, nIDC, value, 0xFFFFFFFFu, AFX_IDP_PARSE_UINT);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, LONGLONG& value)
{
    TextSigned(pDX, nIDC, value, LLONG_MIN, LLONG_MAX, AFX_IDP_PARSE_INT);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, ULONGLONG& value)
{
    TextUnsigned(pDX, nIDC, value, ULLONG_MAX, AFX_IDP_PARSE_UINT);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, float& value)
{
    double d = value;
    // The exchange works on a double, which is copied back. If parsing fails the exception skips
    // that copy and the member keeps its value.
    TextFloat(pDX, nIDC, d, FLT_DIG);
    value = static_cast<float>(d);
}
void AFXAPI DDX_Text(CDataExchange* pDX, int nIDC, double& value)
{
    TextFloat(pDX, nIDC, value, DBL_DIG);
}

void AFXAPI DDX_Check(CDataExchange* pDX, int nIDC, int& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        value = static_cast<int>(::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0));
    }
    else
    {
        // Valid states are 0, 1 and 2, the last being the undetermined one. Anything else is
        // corrected in the caller's variable too, not just in the control.
        if (value < 0 || value > 2)
            value = 0; // not a check state
        ::SendMessage(hWndCtrl, BM_SETCHECK, static_cast<WPARAM>(value), 0);
    }
}

void AFXAPI DDX_Radio(CDataExchange* pDX, int nIDC, int& value)
{
    // nIDC is the first button of the group; the group runs to the next
    // control with WS_GROUP. value is the index of the checked radio button.
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // Stays -1 when no button of the group is checked; loading with -1 clears them all in the same
    // way.
    if (pDX->m_bSaveAndValidate)
        value = -1;
    int iButton = 0;
    // Tested at the end because the first button normally has WS_GROUP itself and would stop the
    // loop at once.
    do
    {
        // Other controls inside the group are passed over and not counted, so a label between two
        // radio buttons does not shift the index.
        if (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON)
        {
            if (pDX->m_bSaveAndValidate)
            {
                if (::SendMessage(hWndCtrl, BM_GETCHECK, 0, 0) != 0)
                    value = iButton;
            }
            else
            {
                ::SendMessage(hWndCtrl, BM_SETCHECK, iButton == value, 0);
            }
            iButton++;
        }
        hWndCtrl = ::GetWindow(hWndCtrl, GW_HWNDNEXT);
    } while (hWndCtrl != nullptr && !(::GetWindowLong(hWndCtrl, GWL_STYLE) & WS_GROUP));
}

void AFXAPI DDX_CBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0));
    else
        ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

namespace {

// The text of a combo box: its edit part, or the selected item of a
// drop-down list (whose window text is not always kept).
CString ComboText(HWND hWndCtrl)
{
    // The window text is tried first, as it also holds text typed by the user that matches no
    // item.
    CString s = GetText(hWndCtrl);
    if (s.IsEmpty())
    {
        LRESULT nSel = ::SendMessage(hWndCtrl, CB_GETCURSEL, 0, 0);
        if (nSel != CB_ERR)
        {
            LRESULT nLen = ::SendMessage(hWndCtrl, CB_GETLBTEXTLEN, static_cast<WPARAM>(nSel), 0);
            if (nLen != CB_ERR && nLen > 0)
            {
                LPTSTR p = s.GetBuffer(static_cast<int>(nLen));
                ::SendMessage(hWndCtrl, CB_GETLBTEXT, static_cast<WPARAM>(nSel), reinterpret_cast<LPARAM>(p));
                s.ReleaseBuffer(static_cast<int>(nLen));
            }
        }
    }
    return s;
}

} // namespace

void AFXAPI DDX_CBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    // CBS_DROPDOWNLIST is made of the bits of both other combo styles, so it has to be compared as
    // a whole; a plain bit test would match those as well.
    if ((::GetWindowLong(hWndCtrl, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST)
        pDX->m_bEditLastControl = TRUE; // has an edit part
    if (pDX->m_bSaveAndValidate)
    {
        value = ComboText(hWndCtrl);
    }
    else if (::SendMessage(hWndCtrl, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value))) == CB_ERR)
    {
        AfxSetWindowText(hWndCtrl, value); // ignored by a drop-down list
    }
}

void AFXAPI DDX_CBStringExact(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if ((::GetWindowLong(hWndCtrl, GWL_STYLE) & CBS_DROPDOWNLIST) != CBS_DROPDOWNLIST)
        pDX->m_bEditLastControl = TRUE;
    if (pDX->m_bSaveAndValidate)
    {
        value = ComboText(hWndCtrl);
    }
    else
    {
        // Compares whole items, without regard to case, and starts from the top of the list
        // because of the -1.
        LRESULT i = ::SendMessage(hWndCtrl, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                  reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
        if (i == CB_ERR)
            AfxSetWindowText(hWndCtrl, value);
        else
            ::SendMessage(hWndCtrl, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    }
}

void AFXAPI DDX_LBIndex(CDataExchange* pDX, int nIDC, int& index)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
    else
        ::SendMessage(hWndCtrl, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void AFXAPI DDX_LBString(CDataExchange* pDX, int nIDC, CString& value)
{
    HWND hWndCtrl = pDX->PrepareCtrl(nIDC);
    if (pDX->m_bSaveAndValidate)
    {
        int nIndex = static_cast<int>(::SendMessage(hWndCtrl, LB_GETCURSEL, 0, 0));
        // With nothing selected the string becomes empty, so the caller cannot tell this from a
        // selected empty item.
        if (nIndex == LB_ERR)
        {
            value.Empty();
            return;
        }
        int nLen = static_cast<int>(::SendMessage(hWndCtrl, LB_GETTEXTLEN, static_cast<WPARAM>(nIndex), 0));
        LPTSTR p = value.GetBuffer(nLen);
        ::SendMessage(hWndCtrl, LB_GETTEXT, static_cast<WPARAM>(nIndex), reinterpret_cast<LPARAM>(p));
        value.ReleaseBuffer(nLen);
    }
    else
    {
        ::SendMessage(hWndCtrl, LB_SELECTSTRING, static_cast<WPARAM>(-1),
                      reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(value)));
    }
}

// ---------------------------------------------------------------------------
// DDV

void AFXAPI DDV_MaxChars(CDataExchange* pDX, CString const& value, int nChars)
{
    if (pDX->m_bSaveAndValidate)
    {
        // The check still matters when saving: the limit set below applies to typing, not to text
        // put into the control by the program.
        if (value.GetLength() > nChars)
        {
            char sz[16];
            wsprintfA(sz, "%d", nChars);
            CString prompt;
            AfxFormatString1(prompt, AFX_IDP_PARSE_STRING_SIZE, sz);
            AfxMessageBox(prompt, MB_ICONEXCLAMATION, AFX_IDP_PARSE_STRING_SIZE);
            pDX->Fail();
        }
    }
    else if (pDX->m_hWndLastControl != nullptr && pDX->m_bEditLastControl)
    {
        // Loading: the edit itself refuses longer input.
        ::SendMessage(pDX->m_hWndLastControl, EM_LIMITTEXT, static_cast<WPARAM>(nChars), 0);
    }
}

namespace {

void FailMinMax(CDataExchange* pDX, LPCTSTR lpszMin, LPCTSTR lpszMax, UINT nIDPrompt)
{
    // Returning normally on loading lets the dialog open with a value out of range, which the user
    // can then correct.
    if (!pDX->m_bSaveAndValidate)
        return; // initial data out of range: shown as it is
    CString prompt;
    AfxFormatString2(prompt, nIDPrompt, lpszMin, lpszMax);
    AfxMessageBox(prompt, MB_ICONEXCLAMATION, nIDPrompt);
    pDX->Fail();
}

// Turns both limits into text for the message. The smaller signed types widen to 64 bits without
// loss, so one function serves them all.
void FailMinMaxSigned(CDataExchange* pDX, LONGLONG minVal, LONGLONG maxVal)
{
    char szMin[32];
    char szMax[32];
    FormatInt(szMin, sizeof szMin, minVal);
    FormatInt(szMax, sizeof szMax, maxVal);
    FailMinMax(pDX, szMin, szMax, AFX_IDP_PARSE_INT_RANGE);
}

void FailMinMaxUnsigned(CDataExchange* pDX, ULONGLONG minVal, ULONGLONG maxVal)
{
    char szMin[32];
    char szMax[32];
    FormatUInt(szMin, sizeof szMin, minVal);
    FormatUInt(szMax, sizeof szMax, maxVal);
    FailMinMax(pDX, szMin, szMax, AFX_IDP_PARSE_INT_RANGE);
}

// Uses the same number of digits as TextFloat, so the limits in the message look like the values
// in the control.
void FailMinMaxReal(CDataExchange* pDX, double minVal, double maxVal, int nDigits)
{
    char szMin[64];
    char szMax[64];
    _snprintf(szMin, sizeof szMin, "%.*g", nDigits, minVal);
    _snprintf(szMax, sizeof szMax, "%.*g", nDigits, maxVal);
    szMin[sizeof szMin - 1] = '\0';
    szMax[sizeof szMax - 1] = '\0';
    FailMinMax(pDX, szMin, szMax, AFX_IDP_PARSE_REAL_RANGE);
}

} // namespace

// This and the checks after it accept both limits themselves and test the variable, not the
// control. Each belongs right after the DDX_Text for the same control, so that Fail focuses the
// right one.
void AFXAPI DDV_MinMaxInt(CDataExchange* pDX, int value, int minVal, int maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMaxSigned(pDX, minVal, maxVal);
}
void AFXAPI DDV_MinMaxUInt(CDataExchange* pDX, UINT value, UINT minVal, UINT maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMaxUnsigned(pDX, minVal, maxVal);
}
void AFXAPI DDV_MinMaxShort(CDataExchange* pDX, short value, short minVal, short maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMaxSigned(pDX, minVal, maxVal);
}
void AFXAPI DDV_MinMaxByte(CDataExchange* pDX, BYTE value, BYTE minVal, BYTE maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMaxUnsigned(pDX, minVal, maxVal);
}
void AFXAPI DDV_MinMaxLong(CDataExchange* pDX, long value, long minVal, long maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMaxSigned(pDX, minVal, maxVal);
}
void AFXAPI DDV_MinMaxDWord(CDataExchange* pDX, DWORD value, DWORD minVal, DWORD maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMaxUnsigned(pDX, minVal, maxVal);
}
void AFXAPI DDV_MinMaxFloat(CDataExchange* pDX, float const& value, float minVal, float maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMaxReal(pDX, minVal, maxVal, FLT_DIG);
}
void AFXAPI DDV_MinMaxDouble(CDataExchange* pDX, double const& value, double minVal, double maxVal)
{
    if (value < minVal || value > maxVal)
        FailMinMaxReal(pDX, minVal, maxVal, DBL_DIG);
}

// ---------------------------------------------------------------------------
// CPropertyPage

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)

UINT CALLBACK AfxPropPageCallback(HWND, UINT message, LPPROPSHEETPAGE pPropPage)
{
    // FALSE on creation keeps the page from being created, so a failure to attach the object ends
    // there. The caller is platform code, through which no exception may pass.
    if (message == PSPCB_CREATE)
    {
        // The page dialog is created right after this call: attach it.
        try
        {
            // The constructor, BuildPropPageArray and AddPage each put the object's address in
            // lParam.
            auto* pPage = reinterpret_cast<CPropertyPage*>(pPropPage->lParam);
            if (pPage != nullptr)
                AfxHookWindowCreate(pPage);
        }
        catch (CException* e)
        {
            e->Delete();
            return FALSE;
        }
        catch (...)
        {
            return FALSE;
        }
        return TRUE;
    }
    return 0;
}

CPropertyPage::CPropertyPage() : m_bFirstSetActive(TRUE)
{
    std::memset(&m_psp, 0, sizeof m_psp);
    m_psp.dwSize = sizeof m_psp;
    m_psp.dwFlags = PSP_USECALLBACK;
    m_psp.pfnDlgProc = AfxDlgProc;
    // The platform keeps the address of this object, so a page must not be moved or destroyed
    // while a sheet uses it.
    m_psp.lParam = reinterpret_cast<LPARAM>(this);
    m_psp.pfnCallback = AfxPropPageCallback;
}

CPropertyPage::CPropertyPage(UINT nIDTemplate, UINT nIDCaption) : CPropertyPage()
{
    Construct(nIDTemplate, nIDCaption);
}

CPropertyPage::CPropertyPage(LPCTSTR lpszTemplateName, UINT nIDCaption) : CPropertyPage()
{
    Construct(lpszTemplateName, nIDCaption);
}

CPropertyPage::~CPropertyPage() {}

void CPropertyPage::Construct(UINT nIDTemplate, UINT nIDCaption)
{
    Construct(MAKEINTRESOURCE(nIDTemplate), nIDCaption);
}

void CPropertyPage::Construct(LPCTSTR lpszTemplateName, UINT nIDCaption)
{
    m_lpszTemplateName = lpszTemplateName;
    if (IS_INTRESOURCE(lpszTemplateName))
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    m_psp.hInstance = AfxFindResourceHandle(lpszTemplateName, RT_DIALOG);
    m_psp.pszTemplate = lpszTemplateName;
    // The title is set only if the string loads; otherwise the caption in the dialog template is
    // the tab's text.
    if (nIDCaption != 0 && m_strCaption.LoadString(nIDCaption))
    {
        // Points into m_strCaption, so changing that string later would leave this pointer stale.
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

void CPropertyPage::SetModified(BOOL bChanged)
{
    HWND hSheet = ::GetParent(m_hWnd);
    // Tells the sheet which page has changes; the sheet enables its Apply button while some page
    // is marked.
    if (hSheet != nullptr)
        ::SendMessage(hSheet, bChanged ? PSM_CHANGED : PSM_UNCHANGED, reinterpret_cast<WPARAM>(m_hWnd), 0);
}

void CPropertyPage::CancelToClose()
{
    HWND hSheet = ::GetParent(m_hWnd);
    if (hSheet != nullptr)
        ::SendMessage(hSheet, PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::OnSetActive()
{
    // Loading again on the first activation would be needless. On later ones the controls are
    // refreshed, since another page may have changed shared data.
    if (m_bFirstSetActive)
        m_bFirstSetActive = FALSE; // OnInitDialog has just loaded the controls
    else
        UpdateData(FALSE);
    return TRUE;
}

BOOL CPropertyPage::OnKillActive()
{
    // FALSE keeps the user on this page. The sheet also asks this of the active page before
    // applying, so the data is saved by the time OnApply runs.
    return UpdateData(TRUE);
}
BOOL CPropertyPage::OnApply()
{
    OnOK();
    return TRUE;
}
void CPropertyPage::OnReset()
{
    OnCancel();
}
BOOL CPropertyPage::OnQueryCancel()
{
    return TRUE;
}
LRESULT CPropertyPage::OnWizardBack()
{
    // 0 lets the wizard move to the neighbouring page and -1 keeps it on this one; the value goes
    // to the sheet unchanged.
    return 0;
}
LRESULT CPropertyPage::OnWizardNext()
{
    return 0;
}
BOOL CPropertyPage::OnWizardFinish()
{
    return TRUE;
}
// Overrides CDialog's version, which would save and then call EndDialog on a window that is only
// one part of the sheet.
void CPropertyPage::OnOK() {}     // a page does not end anything
void CPropertyPage::OnCancel() {} // the sheet does
void CPropertyPage::PreProcessPageTemplate(PROPSHEETPAGE&, BOOL) {}

BOOL CPropertyPage::PreTranslateMessage(MSG* pMsg)
{
    // The page's own dialog navigation would take every Alt+letter and Tab
    // for itself, so that the sheet's buttons and the other controls of
    // the sheet were out of reach: inside a sheet the keys go on to the
    // sheet (next in the walk), whose navigation spans its pages.
    if ((GetStyle() & WS_CHILD) != 0 &&
        DYNAMIC_DOWNCAST(CPropertySheet, CWnd::FromHandlePermanent(::GetParent(m_hWnd))) != nullptr)
        return CWnd::PreTranslateMessage(pMsg);
    return CDialog::PreTranslateMessage(pMsg);
}

BOOL CPropertyPage::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // The message map goes first, so a derived class can handle a notification itself and replace
    // the calls below.
    if (CDialog::OnNotify(wParam, lParam, pResult))
        return TRUE; // the map took it
    auto* pNMHDR = reinterpret_cast<NMHDR*>(lParam);
    // Only notifications from the page or its sheet are meant below; controls on the page may use
    // the same codes with other meanings.
    if (pNMHDR->hwndFrom != m_hWnd && pNMHDR->hwndFrom != ::GetParent(m_hWnd))
        return FALSE;
    switch (pNMHDR->code)
    {
    case PSN_SETACTIVE:
        *pResult = OnSetActive() ? 0 : -1;
        break;
    // A nonzero answer means "stay here", so the result of OnKillActive is turned round. The same
    // holds for cancelling and for finishing the wizard.
    case PSN_KILLACTIVE:
        *pResult = !OnKillActive();
        break;
    case PSN_APPLY:
        *pResult = OnApply() ? PSNRET_NOERROR : PSNRET_INVALID_NOCHANGEPAGE;
        break;
    case PSN_RESET:
        OnReset();
        break;
    case PSN_QUERYCANCEL:
        *pResult = !OnQueryCancel();
        break;
    case PSN_WIZNEXT:
        *pResult = OnWizardNext();
        break;
    case PSN_WIZBACK:
        *pResult = OnWizardBack();
        break;
    case PSN_WIZFINISH:
        *pResult = !OnWizardFinish();
        break;
    case PSN_HELP:
        SendMessage(WM_COMMAND, ID_HELP);
        break;
    default:
        return FALSE;
    }
    return TRUE;
}

// ---------------------------------------------------------------------------
// CPropertySheet

IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
    ON_MESSAGE(WM_INITDIALOG, &CPropertySheet::HandleInitDialog)
    ON_WM_CLOSE()
END_MESSAGE_MAP()

CPropertySheet::CPropertySheet() : m_pParentWnd(nullptr), m_bModeless(FALSE), m_pPageArray(nullptr)
{
    std::memset(&m_psh, 0, sizeof m_psh);
    m_psh.dwSize = sizeof m_psh;
    m_psh.dwFlags = PSH_PROPSHEETPAGE;
    m_psh.hInstance = AfxGetResourceHandle();
}

CPropertySheet::CPropertySheet(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(nIDCaption, pParentWnd, iSelectPage);
}

CPropertySheet::CPropertySheet(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage) : CPropertySheet()
{
    Construct(pszCaption, pParentWnd, iSelectPage);
}

CPropertySheet::~CPropertySheet()
{
    if (m_hWnd != nullptr && ::IsWindow(m_hWnd) && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    // Frees only the array of page structures. The page objects are not deleted, as m_pages just
    // holds pointers to objects owned elsewhere.
    delete[] m_pPageArray;
}

void CPropertySheet::Construct(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption.LoadString(nIDCaption);
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::Construct(LPCTSTR pszCaption, CWnd* pParentWnd, UINT iSelectPage)
{
    m_strCaption = pszCaption != nullptr ? pszCaption : "";
    m_pParentWnd = pParentWnd;
    m_psh.nStartPage = iSelectPage;
}

void CPropertySheet::BuildPropPageArray()
{
    // Built afresh for each run, because pages, titles or flags may have changed since the last
    // one.
    delete[] m_pPageArray;
    m_pPageArray = nullptr;
    int nPages = static_cast<int>(m_pages.GetSize());
    // At least one element, so that ppsp points to real storage even when there are no pages.
    m_pPageArray = new AFX_PROPSHEETPAGE4[nPages > 0 ? nPages : 1];
    BOOL bWizard = IsWizard();
    for (int i = 0; i < nPages; i++)
    {
        CPropertyPage* pPage = GetPage(i);
        AFX_PROPSHEETPAGE4& psp = m_pPageArray[i];
        psp = pPage->m_psp;
        // The procedure, the object address and the callback are set again over the copied
        // structure, since attaching the page depends on all of them. PreProcessPageTemplate then
        // sees the copy and may still change it.
        psp.pfnDlgProc = AfxDlgProc;
        psp.lParam = reinterpret_cast<LPARAM>(pPage);
        psp.dwFlags |= PSP_USECALLBACK;
        psp.pfnCallback = AfxPropPageCallback;
        pPage->PreProcessPageTemplate(psp, bWizard);
    }
    m_psh.ppsp = m_pPageArray;
    m_psh.nPages = static_cast<UINT>(nPages);
    m_psh.dwFlags |= PSH_PROPSHEETPAGE;
    m_psh.pszCaption = m_strCaption;
}

BOOL CPropertySheet::Create(CWnd* pParentWnd, DWORD dwStyle, DWORD dwExStyle)
{
    m_bModeless = TRUE;
    if (pParentWnd != nullptr)
        m_pParentWnd = pParentWnd;
    m_psh.hwndParent = m_pParentWnd->GetSafeHwnd();
    m_psh.dwFlags |= PSH_MODELESS;
    BuildPropPageArray();

    // Hooks the sheet itself. The pages are hooked one at a time by AfxPropPageCallback as the
    // sheet creates them.
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(::PropertySheet(&m_psh));
    // Taken off again because the structure lives on in the object and is used for later runs.
    m_psh.dwFlags &= ~PSH_MODELESS;
    if (!AfxUnhookWindowCreate())
        PostNcDestroy();
    if (hWnd == nullptr || hWnd == reinterpret_cast<HWND>(-1))
        return FALSE;
    // A style of -1 keeps the platform's own styles. Otherwise both sets are replaced entirely,
    // since every old bit is removed before the new ones are added.
    if (dwStyle != static_cast<DWORD>(-1))
    {
        ModifyStyle(0xFFFFFFFF, dwStyle, SWP_FRAMECHANGED);
        ModifyStyleEx(0xFFFFFFFF, dwExStyle, SWP_FRAMECHANGED);
    }
    return TRUE;
}

INT_PTR CPropertySheet::DoModal()
{
    HWND hWndTop = nullptr;
    HWND hWndParent = AfxGetSafeOwner(m_pParentWnd->GetSafeHwnd(), &hWndTop);
    m_psh.hwndParent = hWndParent;
    BOOL bEnableParent = FALSE;
    if (hWndParent != nullptr && ::IsWindowEnabled(hWndParent))
    {
        ::EnableWindow(hWndParent, FALSE);
        bEnableParent = TRUE;
    }
    // A window holding the mouse would go on receiving its input during the modal run, so it is
    // asked to give it up.
    if (HWND hWndCapture = ::GetCapture())
        ::SendMessage(hWndCapture, WM_CANCELMODE, 0, 0);

    // A modeless sheet run by the framework's own modal loop.
    m_nModalResult = 0;
    // Set before the sheet exists, so that a request to close it during creation can clear the
    // flag and keep the loop from starting.
    m_nFlags |= WF_CONTINUEMODAL;
    m_psh.dwFlags |= PSH_MODELESS;
    BuildPropPageArray();
    AfxHookWindowCreate(this);
    HWND hWnd = reinterpret_cast<HWND>(::PropertySheet(&m_psh));
    m_psh.dwFlags &= ~PSH_MODELESS;
    AfxUnhookWindowCreate();

    INT_PTR nResult = -1;
    if (hWnd == nullptr || hWnd == reinterpret_cast<HWND>(-1))
    {
        m_nFlags &= ~WF_CONTINUEMODAL;
    }
    else
    {
        try
        {
            // The sheet may have been closed while it was being created; the result recorded so
            // far is then returned without a loop.
            nResult = ContinueModal() ? RunModalLoop(MLF_SHOWONIDLE) : m_nModalResult;
        }
        catch (CException* e)
        {
            e->Delete();
            nResult = -1;
        }
        catch (...)
        {
            nResult = -1;
        }
    }

    if (m_hWnd != nullptr)
        SetWindowPos(nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOZORDER);
    // Same order as for a dialog: the owner is enabled and activated while the hidden sheet still
    // exists, and only then is the sheet destroyed.
    if (bEnableParent)
        ::EnableWindow(hWndParent, TRUE);
    if (hWndParent != nullptr && ::GetActiveWindow() == m_hWnd)
        ::SetActiveWindow(hWndParent);
    if (m_hWnd != nullptr)
        DestroyWindow();
    if (hWndTop != nullptr)
        ::EnableWindow(hWndTop, TRUE);
    return nResult;
}

BOOL CPropertySheet::ContinueModal()
{
    // Asked again as the modal loop goes on. A modeless sheet does not destroy itself on OK or
    // Cancel, so the missing current page is the sign that it has finished.
    if (!CWnd::ContinueModal())
        return FALSE;
    // The sheet is done once it has no current page (OK or Cancel).
    return ::IsWindow(m_hWnd) && SendMessage(PSM_GETCURRENTPAGEHWND) != 0;
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (CWnd::OnCommand(wParam, lParam))
        return TRUE;
    // Remember the push button that was clicked: it becomes the result.
    HWND hWndCtrl = reinterpret_cast<HWND>(lParam);
    if (hWndCtrl != nullptr && HIWORD(wParam) == BN_CLICKED &&
        (::SendMessage(hWndCtrl, WM_GETDLGCODE, 0, 0) & (DLGC_BUTTON | DLGC_DEFPUSHBUTTON)))
    {
        // The low four bits give the button's kind. Check boxes and radio buttons send the same
        // click notice but must not change the result.
        LONG lStyle = ::GetWindowLong(hWndCtrl, GWL_STYLE) & 0x0F;
        if (lStyle == BS_PUSHBUTTON || lStyle == BS_DEFPUSHBUTTON || lStyle == BS_USERBUTTON || lStyle == BS_OWNERDRAW)
            m_nModalResult = LOWORD(wParam);
    }
    // Not handled, on purpose: the sheet's own code still has to act on the button.
    return FALSE;
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Only notes the result and then lets the message through; the sheet itself does the pressing.
    if (message == PSM_PRESSBUTTON)
    {
        // A button pressed by program gives the same result as a click.
        switch (wParam)
        {
        case PSBTN_OK:
            m_nModalResult = IDOK;
            break;
        case PSBTN_CANCEL:
            m_nModalResult = IDCANCEL;
            break;
        case PSBTN_FINISH:
            m_nModalResult = ID_WIZFINISH;
            break;
        default:
            break;
        }
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CPropertySheet::HandleInitDialog(WPARAM, LPARAM)
{
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog()
{
    // The sheet's own initialisation creates the first page.
    BOOL bResult = static_cast<BOOL>(Default());
    // A sheet placed inside another window as a child stays where it was put.
    if (!(GetStyle() & WS_CHILD))
        CenterWindow();
    return bResult;
}

void CPropertySheet::OnClose()
{
    m_nModalResult = IDCANCEL;
    // A modeless sheet has no loop waiting for it and is destroyed at once. A modal one goes
    // through the default handling, after which ContinueModal sees that it is done and DoModal
    // does the clean-up.
    if (m_bModeless)
        DestroyWindow();
    else
        Default();
}

BOOL CPropertySheet::PreTranslateMessage(MSG* pMsg)
{
    if (CWnd::PreTranslateMessage(pMsg))
        return TRUE;
    if ((pMsg->message < WM_KEYFIRST || pMsg->message > WM_KEYLAST) &&
        (pMsg->message < WM_MOUSEFIRST || pMsg->message > WM_MOUSELAST))
        return FALSE;
    // Tab navigation, Ctrl+Tab between pages and the dialog keys.
    return static_cast<BOOL>(SendMessage(PSM_ISDIALOGMESSAGE, 0, reinterpret_cast<LPARAM>(pMsg)));
}

void CPropertySheet::AddPage(CPropertyPage* pPage)
{
    // Stores the pointer only, so the page must outlive its use by the sheet. Before the window
    // exists this is all that is needed; BuildPropPageArray picks the page up later.
    m_pages.Add(pPage);
    if (m_hWnd != nullptr)
    {
        // Already running: give the sheet the page directly.
        AFX_PROPSHEETPAGE4 psp = pPage->m_psp;
        // Repeats the set-up of BuildPropPageArray, since that array has already been handed over.
        psp.pfnDlgProc = AfxDlgProc;
        psp.lParam = reinterpret_cast<LPARAM>(pPage);
        psp.dwFlags |= PSP_USECALLBACK;
        psp.pfnCallback = AfxPropPageCallback;
        pPage->PreProcessPageTemplate(psp, IsWizard());
        HPROPSHEETPAGE hPage = ::CreatePropertySheetPage(&psp);
        if (hPage != nullptr)
            SendMessage(PSM_ADDPAGE, 0, reinterpret_cast<LPARAM>(hPage));
    }
}

void CPropertySheet::RemovePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    if (nPage >= 0)
        RemovePage(nPage);
}

void CPropertySheet::RemovePage(int nPage)
{
    if (nPage < 0 || nPage >= GetPageCount())
        return;
    // The window's page goes first, while the index still means the same page in the sheet and in
    // m_pages. The page object is not deleted.
    if (m_hWnd != nullptr)
        SendMessage(PSM_REMOVEPAGE, static_cast<WPARAM>(nPage), 0);
    m_pages.RemoveAt(nPage);
}

int CPropertySheet::GetPageCount() const
{
    return static_cast<int>(m_pages.GetSize());
}

CPropertyPage* CPropertySheet::GetPage(int nPage) const
{
    if (nPage < 0 || nPage >= GetPageCount())
        return nullptr;
    return static_cast<CPropertyPage*>(m_pages.GetAt(nPage));
}

int CPropertySheet::GetPageIndex(CPropertyPage* pPage) const
{
    for (int i = 0; i < GetPageCount(); i++)
        if (GetPage(i) == pPage)
            return i;
    return -1;
}

CPropertyPage* CPropertySheet::GetActivePage() const
{
    if (m_hWnd != nullptr)
    {
        // FromHandlePermanent finds only windows attached to an object; the result is null once
        // the sheet has no current page.
        HWND hPage = reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETCURRENTPAGEHWND, 0, 0));
        return DYNAMIC_DOWNCAST(CPropertyPage, CWnd::FromHandlePermanent(hPage));
    }
    return GetPage(static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const
{
    // Before the window exists this is the page it will open with; afterwards the tab control's
    // selection counts, or -1 if there is no tab control.
    if (m_hWnd == nullptr)
        return static_cast<int>(m_psh.nStartPage);
    HWND hTab = reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0));
    return hTab != nullptr ? static_cast<int>(::SendMessage(hTab, TCM_GETCURSEL, 0, 0)) : -1;
}

BOOL CPropertySheet::SetActivePage(int nPage)
{
    if (m_hWnd == nullptr)
    {
        m_psh.nStartPage = static_cast<UINT>(nPage);
        return TRUE;
    }
    return static_cast<BOOL>(SendMessage(PSM_SETCURSEL, static_cast<WPARAM>(nPage), 0));
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* pPage)
{
    int nPage = GetPageIndex(pPage);
    return nPage >= 0 && SetActivePage(nPage);
}

void CPropertySheet::SetTitle(LPCTSTR lpszText, UINT nStyle)
{
    m_strCaption = lpszText != nullptr ? lpszText : "";
    // Set again after the assignment, which may have moved the string's buffer.
    m_psh.pszCaption = m_strCaption;
    // Only the PSH_PROPTITLE bit is taken from nStyle; the other flags are kept.
    m_psh.dwFlags = (m_psh.dwFlags & ~PSH_PROPTITLE) | (nStyle & PSH_PROPTITLE);
    if (m_hWnd != nullptr)
        SendMessage(PSM_SETTITLE, nStyle, reinterpret_cast<LPARAM>(static_cast<LPCTSTR>(m_strCaption)));
}

CTabCtrl* CPropertySheet::GetTabControl() const
{
    // FromHandle may answer a temporary object, so the pointer is for immediate use and should not
    // be stored.
    return reinterpret_cast<CTabCtrl*>(
        CWnd::FromHandle(reinterpret_cast<HWND>(::SendMessage(m_hWnd, PSM_GETTABCONTROL, 0, 0))));
}

void CPropertySheet::PressButton(int nButton)
{
    SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(nButton), 0);
}

void CPropertySheet::EndDialog(int nEndID)
{
    // Recorded first, because in the modeless case the window is gone after the next call.
    m_nModalResult = nEndID;
    if (m_bModeless)
        DestroyWindow();
    else
        EndModalLoop(nEndID); // DoModal destroys the sheet
}

// ---------------------------------------------------------------------------
// Common dialogs

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CCommonDialog::CCommonDialog(CWnd* pParentWnd) : CDialog()
{
    m_pParentWnd = pParentWnd;
}

void CCommonDialog::OnOK()
{
    if (!UpdateData(TRUE))
        return;
    // The platform owns this dialog's loop, so its own handling has to close it; EndDialog from
    // CDialog is not used.
    Default();
}

void CCommonDialog::OnCancel()
{
    Default();
}

CFontDialog::CFontDialog(LPLOGFONT lplfInitial, DWORD dwFlags, CDC* pdcPrinter, CWnd* pParentWnd)
    : CCommonDialog(pParentWnd)
{
    std::memset(&m_cf, 0, sizeof m_cf);
    std::memset(&m_lf, 0, sizeof m_lf);
    std::memset(m_szStyleName, 0, sizeof m_szStyleName);
    m_cf.lStructSize = sizeof m_cf;
    m_cf.lpszStyle = m_szStyleName;
    m_cf.Flags = dwFlags;
    if (lplfInitial != nullptr)
    {
        // As the framework always did: the dialog works on the caller's
        // LOGFONT (callers read the choice there), m_lf gets a copy.
        m_cf.lpLogFont = lplfInitial;
        m_cf.Flags |= CF_INITTOLOGFONTSTRUCT;
        m_lf = *lplfInitial;
    }
    else
    {
        // Without a caller's structure the dialog writes its choice straight into m_lf.
        m_cf.lpLogFont = &m_lf;
    }
    if (pdcPrinter != nullptr)
    {
        // The device context is taken out of the caller's CDC, which no longer has it afterwards.
        // The destructor of this object deletes it.
        m_cf.hDC = pdcPrinter->Detach();
        m_cf.Flags |= CF_PRINTERFONTS;
    }
}

CFontDialog::~CFontDialog()
{
    if (m_cf.hDC != nullptr)
        ::DeleteDC(m_cf.hDC);
}

INT_PTR CFontDialog::DoModal()
{
    // PreModal finds the owner and disables the outermost window; PostModal undoes that whatever
    // the user chose.
    m_cf.hwndOwner = PreModal();
    BOOL bOK = ::ChooseFont(&m_cf);
    PostModal();
    // Cancelling and a failure to open the dialog both end here, and m_lf keeps its earlier
    // contents.
    if (!bOK)
        return IDCANCEL;
    // The choice was written to the caller's structure, so it is copied back to keep m_lf current.
    // When the dialog worked on m_lf itself there is nothing to copy.
    if (m_cf.lpLogFont != nullptr && m_cf.lpLogFont != &m_lf)
        m_lf = *m_cf.lpLogFont;
    return IDOK;
}

void CFontDialog::GetCurrentFont(LPLOGFONT lplf)
{
    // While the dialog is open its window is asked for the font selected at that moment; otherwise
    // the last stored one is given. The pointer must not be null.
    if (m_hWnd != nullptr)
        SendMessage(WM_CHOOSEFONT_GETLOGFONT, 0, reinterpret_cast<LPARAM>(lplf));
    else
        *lplf = m_lf;
}
