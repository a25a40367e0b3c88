/*
 * Builds dialogs, property pages and sheets from templates found through the resource manager.
 * Create and CreateIndirect lead to CreateDlgIndirect, which may replace the template by an
 * adjusted, a system-font and a mirrored copy before it makes the window. Pages take another path:
 * CExtResPS::BuildPropPageArray lets every toolkit page prepare its own record. Template changes
 * are asked of the resource manager first, then of the paint manager, and the common-controls font
 * comes last. Dialog-init data is run by the OnInitDialog overrides, which find it by a template
 * name recorded earlier.
 */
#include "toolkit/base/res_dlg.h"

#include "toolkit/base/pm_dialog_services.h"
#include "toolkit/base/resource_manager.h"

#include <cstring>

namespace {

const UINT kPspSize = 56; // the page record, version 4
const WORD kUnknownSize = 0xFFFF;
const LPCTSTR kRtDlgInit = MAKEINTRESOURCE(240);

// Where the extended style lives: the third double word of an extended
// template, the second of a plain one.
size_t ExStyleOffset(LPCDLGTEMPLATE lpDialogTemplate)
{
    // An extended template begins with its version and signature words and the help id, 4 + 4
    // bytes; a plain one begins with the 4-byte style.
    return CDialogTemplate::IsDialogEx(lpDialogTemplate) ? 8 : 4;
}

HGLOBAL CopyTemplate(LPCDLGTEMPLATE lpDialogTemplate)
{
    CDialogTemplate copy(lpDialogTemplate);
    // Detach hands the memory block over, so the caller frees it.
    return copy.Detach();
}

// Whether a template's font is that face (case-sensitive) and size.
bool HasFont(LPCDLGTEMPLATE lpDialogTemplate, const CString& strFace, WORD nSize)
{
    CString strTemplateFace;
    WORD nTemplateSize = 0;
    // GetFont has to come first, as it fills the two values compared after it. A template without
    // a font answers false.
    return CDialogTemplate::GetFont(lpDialogTemplate, strTemplateFace, nTemplateSize) && nTemplateSize == nSize &&
           std::strcmp(strTemplateFace, strFace) == 0;
}

// The face and size of the common-controls library's dialog font, looked up
// once (whichever form is asked first fills it) and kept until exit.
struct ComctlDialogFontCache
{
    HGLOBAL hFaceName = nullptr; // zero-terminated copy of the face
    WORD nPointSize = 0;         // 0: not looked up yet; kUnknownSize: unknown

    ~ComctlDialogFontCache()
    {
        if (hFaceName != nullptr)
            ::GlobalFree(hFaceName);
    }
};

ComctlDialogFontCache g_comctlDialogFont;

// Hides a dialog's template name and dialog-init data from the framework's
// OnInitDialog for its lifetime (the toolkit has run the data itself, and
// the framework would run it a second time), then gives them back, also
// when that OnInitDialog throws.
class HiddenDialogInit
{
public:
    // The parameters refer to the dialog's own members. Their values are saved in the initialiser
    // list, before the body clears them.
    HiddenDialogInit(LPCTSTR& lpszTemplateName, void*& lpDialogInit)
        : m_lpszTemplateName(lpszTemplateName), m_lpDialogInit(lpDialogInit), m_lpszSavedTemplateName(lpszTemplateName),
          m_lpSavedDialogInit(lpDialogInit)
    {
        lpDialogInit = nullptr;
        lpszTemplateName = nullptr;
    }
    ~HiddenDialogInit()
    {
        m_lpDialogInit = m_lpSavedDialogInit;
        m_lpszTemplateName = m_lpszSavedTemplateName;
    }
    HiddenDialogInit(const HiddenDialogInit&) = delete;
    HiddenDialogInit& operator=(const HiddenDialogInit&) = delete;

private:
    LPCTSTR& m_lpszTemplateName;
    void*& m_lpDialogInit;
    const LPCTSTR m_lpszSavedTemplateName;
    void* const m_lpSavedDialogInit;
};

// Hooks the creation of a toolkit page's window for its object, and drops
// the hook again should the page be released without a window.
UINT CALLBACK ResPageCallback(HWND, UINT message, LPPROPSHEETPAGE pPropPage)
{
    auto* pPage = reinterpret_cast<CExtResPP*>(pPropPage->lParam);
    if (message == PSPCB_CREATE)
    {
        // No exception may pass through the system code that calls this function. Answering 0 to
        // PSPCB_CREATE tells the sheet not to create the page.
        try
        {
            if (pPage != nullptr)
                AfxHookWindowCreate(pPage);
        }
        catch (CException* e)
        {
            e->Delete();
            return 0;
        }
        catch (...)
        {
            return 0;
        }
        return 1;
    }
    // If m_pWndInit is still this page, no window has taken up the hook. Left in place, it would
    // attach the next window created on this thread to the page object.
    if (message == PSPCB_RELEASE && pPage != nullptr && AfxGetThreadState()->m_pWndInit == pPage)
        AfxUnhookWindowCreate();
    return 0;
}

} // namespace

// ---------------------------------------------------------------------------
// Font substitution

bool GetComctlDialogFont(CString& strFaceName, WORD& nPointSize, bool bPropertyPage)
{
    ComctlDialogFontCache& cache = g_comctlDialogFont;
    if (cache.nPointSize == 0)
    {
        // Marked as unknown before the lookup starts, so a failure at any step below is remembered
        // and not tried again.
        cache.nPointSize = kUnknownSize;
        // This finds the library only if it is already loaded, and adds no reference that would
        // have to be released.
        HMODULE hComctl = ::GetModuleHandleA("COMCTL32.DLL");
        HRSRC hResource = hComctl != nullptr
                              ? ::FindResourceExA(hComctl, RT_DIALOG, MAKEINTRESOURCE(bPropertyPage ? 1020 : 1006),
                                                  g_ResourceManager->GetLangIdDefault())
                              : nullptr;
        HGLOBAL hData = hResource != nullptr ? ::LoadResource(hComctl, hResource) : nullptr;
        auto pTemplate = static_cast<LPCDLGTEMPLATE>(hData != nullptr ? ::LockResource(hData) : nullptr);
        CString strFace;
        WORD nSize = 0;
        // Sizes 0 and 0xFFFF are refused because the cache uses them as its markers.
        if (pTemplate != nullptr && ::SizeofResource(hComctl, hResource) >= sizeof(DLGTEMPLATE) &&
            CDialogTemplate::GetFont(pTemplate, strFace, nSize) && nSize != 0 && nSize != kUnknownSize)
        {
            const SIZE_T cb = static_cast<SIZE_T>(strFace.GetLength()) + 1;
            // GPTR memory is fixed, so the handle is also the address and needs no locking.
            cache.hFaceName = ::GlobalAlloc(GPTR, cb);
            if (cache.hFaceName != nullptr)
            {
                std::memcpy(cache.hFaceName, static_cast<LPCTSTR>(strFace), cb);
                // Set after the face is stored: a size other than the two markers promises that
                // hFaceName is valid, which the end of the function relies on.
                cache.nPointSize = nSize;
            }
        }
    }
    if (cache.nPointSize == kUnknownSize)
        return false;
    strFaceName = static_cast<LPCTSTR>(cache.hFaceName);
    nPointSize = cache.nPointSize;
    return true;
}

HGLOBAL AdjustDialogTemplateFont(LPCDLGTEMPLATE lpDialogTemplate)
{
    if (lpDialogTemplate == nullptr)
        return nullptr;
    // The result is a copy even when the font stays as it is, unlike AdjustPageTemplateFont, which
    // answers nullptr for no change.
    CDialogTemplate copy(lpDialogTemplate);
    CString strComctlFace;
    WORD nComctlSize = 0;
    CString strFace;
    WORD nSize = 0;
    // Only the two generic faces are replaced, and only at the size of the common-controls font.
    // If that is 8 points, MS Shell Dlg 8 changes, while MS Shell Dlg 9 and Arial 8 stay.
    if (GetComctlDialogFont(strComctlFace, nComctlSize, false) &&
        !HasFont(lpDialogTemplate, strComctlFace, nComctlSize) &&
        CDialogTemplate::GetFont(lpDialogTemplate, strFace, nSize) && nSize == nComctlSize &&
        (strFace == "MS Sans Serif" || strFace == "MS Shell Dlg"))
        copy.SetFont(strComctlFace, nComctlSize);
    return copy.Detach();
}

HGLOBAL AdjustPageTemplateFont(LPCDLGTEMPLATE lpDialogTemplate, bool bWizard)
{
    CString strComctlFace;
    WORD nComctlSize = 0;
    // Unlike the dialog form, this replaces whatever face and size the page has, as long as they
    // differ from the common-controls font.
    if (lpDialogTemplate == nullptr || !GetComctlDialogFont(strComctlFace, nComctlSize, bWizard) ||
        HasFont(lpDialogTemplate, strComctlFace, nComctlSize))
        return nullptr;
    CDialogTemplate copy(lpDialogTemplate);
    if (!copy.SetFont(strComctlFace, nComctlSize))
        return nullptr;
    return copy.Detach();
}

// ---------------------------------------------------------------------------
// Dialog-init data

bool ExecuteDialogInitData(CWnd* pDlg, const void* pData)
{
    if (pDlg == nullptr || pDlg->GetSafeHwnd() == nullptr)
        return false;
    bool bSuccess = true;
    // A record is a control id (2 bytes), a message (2), a data length (4) and the data; an id of
    // 0 ends the list. With 5 bytes of data a record takes 13 bytes, so the next one starts at p +
    // 13.
    const BYTE* p = static_cast<const BYTE*>(pData);
    while (p != nullptr)
    {
        WORD nIDC = 0, nMsg = 0;
        DWORD dwLen = 0;
        // The fields are copied out because data of odd length leaves the following records
        // unaligned.
        std::memcpy(&nIDC, p, sizeof nIDC);
        if (nIDC == 0)
            break;
        std::memcpy(&nMsg, p + 2, sizeof nMsg);
        std::memcpy(&dwLen, p + 4, sizeof dwLen);
        const BYTE* pItem = p + 8;
        LRESULT lResult = 0;
        // The records keep the 16-bit message numbers of old.
        switch (nMsg)
        {
        case 0x0401:
            lResult = pDlg->SendDlgItemMessage(nIDC, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pItem));
            break;
        case 0x0403:
            lResult = pDlg->SendDlgItemMessage(nIDC, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pItem));
            break;
        case 0x1234:
        {
            COMBOBOXEXITEMA item = {};
            item.mask = CBEIF_TEXT;
            // Index -1 adds the item at the end of the list.
            item.iItem = -1;
            item.pszText = reinterpret_cast<LPSTR>(const_cast<BYTE*>(pItem));
            lResult = pDlg->SendDlgItemMessage(nIDC, CBEM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
            break;
        }
        // An unknown message leaves lResult at 0, so its record is stepped over by its length and
        // does not count as a failure.
        default:
            break;
        }
        // All three messages answer -1 on an error. The first one ends the walk: later records are
        // not run and WM_INITIALUPDATE is not sent.
        if (lResult == -1)
        {
            bSuccess = false;
            break;
        }
        p = pItem + dwLen;
    }
    // This is reached for null data as well, so a dialog without init data still has its child
    // windows told.
    if (bSuccess)
        pDlg->SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, FALSE);
    return bSuccess;
}

bool ExecuteDialogInitResource(CWnd* pDlg, LPCTSTR lpszTemplateName)
{
    HRSRC hResource = nullptr;
    HINSTANCE hModule = lpszTemplateName != nullptr
                            ? g_ResourceManager->FindResourceHandle(kRtDlgInit, lpszTemplateName, nullptr, &hResource)
                            : nullptr;
    // Having no init resource is no error: the call with null data still sends WM_INITIALUPDATE. A
    // resource that is found but cannot be loaded is a failure.
    if (hModule == nullptr || hResource == nullptr)
        return ExecuteDialogInitData(pDlg, nullptr);
    HGLOBAL hData = ::LoadResource(hModule, hResource);
    const void* pData = hData != nullptr ? ::LockResource(hData) : nullptr;
    if (pData == nullptr)
        return false;
    const bool bResult = ExecuteDialogInitData(pDlg, pData);
    ::FreeResource(hData);
    return bResult;
}

// ---------------------------------------------------------------------------
// CExtResDlg

IMPLEMENT_DYNCREATE(CExtResDlg, CDialog)

BEGIN_MESSAGE_MAP(CExtResDlg, CDialog)
    ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CExtResDlg::CExtResDlg()
{
    JoinPaintManagerList();
}

CExtResDlg::CExtResDlg(UINT nIDTemplate, CWnd* pParentWnd) : CDialog(nIDTemplate, pParentWnd)
{
    JoinPaintManagerList();
}

CExtResDlg::CExtResDlg(LPCTSTR lpszTemplateName, CWnd* pParentWnd) : CDialog(lpszTemplateName, pParentWnd)
{
    JoinPaintManagerList();
}

CExtResDlg::~CExtResDlg()
{
    LeavePaintManagerList();
}

// The base handler is not called, so WM_ACTIVATE ends here unless a derived class handles it.
void CExtResDlg::OnActivate(UINT, CWnd*, BOOL) {}

LPCTSTR CExtResDlg::GetDialogKindName() const
{
    return nullptr;
}

bool CExtResDlg::AllowsAutomaticRTLTransform() const
{
    // CreateDlgIndirect mirrors a template only when an override answers true here and the
    // resource manager's layout is right-to-left.
    return false;
}

HGLOBAL CExtResDlg::AdjustDialogTemplate(LPCDLGTEMPLATE lpDialogTemplate)
{
    // The first replacement wins and the later sources are not asked. The caller owns the returned
    // block and frees it.
    if (HGLOBAL hTemplate = g_ResourceManager->AdjustDialogTemplate(lpDialogTemplate, this, false, 0))
        return hTemplate;
    if (HGLOBAL hTemplate = CExtPmDialogServices::AdjustDialogTemplate(lpDialogTemplate, this, false, 0))
        return hTemplate;
    return AdjustDialogTemplateFont(lpDialogTemplate);
}

BOOL CExtResDlg::Create(LPCTSTR lpszTemplateName, CWnd* pParentWnd)
{
    m_lpszTemplateName = lpszTemplateName;
    // Recorded before the window is made, because OnInitDialog runs during creation and looks up
    // the init data by this name.
    m_lpszTemplateName_DLGINIT = lpszTemplateName;
    m_lpDialogInit = nullptr;
    // A numeric template name also serves as the help id unless one was set before. Such ids fit
    // in 16 bits, so LOWORD loses nothing.
    if (IS_INTRESOURCE(lpszTemplateName) && m_nIDHelp == 0)
        m_nIDHelp = LOWORD(reinterpret_cast<UINT_PTR>(lpszTemplateName));
    HRSRC hResource = nullptr;
    HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_DIALOG, lpszTemplateName, nullptr, &hResource);
    if (hInst == nullptr || hResource == nullptr)
        return FALSE;
    HGLOBAL hTemplate = ::LoadResource(hInst, hResource);
    auto lpTemplate = static_cast<LPCDLGTEMPLATE>(hTemplate != nullptr ? ::LockResource(hTemplate) : nullptr);
    if (lpTemplate == nullptr)
        return FALSE;
    const BOOL bResult = CreateDlgIndirect(lpTemplate, pParentWnd, hInst);
    ::FreeResource(hTemplate);
    return bResult;
}

BOOL CExtResDlg::Create(UINT nIDTemplate, CWnd* pParentWnd)
{
    return Create(MAKEINTRESOURCE(nIDTemplate), pParentWnd);
}

BOOL CExtResDlg::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit)
{
    return CreateIndirect(lpDialogTemplate, pParentWnd, lpDialogInit, nullptr);
}

BOOL CExtResDlg::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd)
{
    return CreateIndirect(hDialogTemplate, pParentWnd, nullptr);
}

BOOL CExtResDlg::CreateIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, void* lpDialogInit, HINSTANCE hInst)
{
    // The main window stands in for a missing parent in the CreateIndirect forms; Create passes a
    // null parent on.
    if (pParentWnd == nullptr)
        pParentWnd = AfxGetMainWnd();
    m_lpDialogInit = lpDialogInit;
    // Both names are cleared because OnInitDialog prefers a name to a data block: one left from an
    // earlier Create would make it ignore lpDialogInit.
    m_lpszTemplateName = nullptr;
    m_lpszTemplateName_DLGINIT = nullptr;
    return CreateDlgIndirect(lpDialogTemplate, pParentWnd, hInst);
}

BOOL CExtResDlg::CreateIndirect(HGLOBAL hDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (hDialogTemplate == nullptr)
        return FALSE;
    auto lpTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hDialogTemplate));
    // The block stays the caller's: it is locked for the creation and not freed here.
    const BOOL bResult = lpTemplate != nullptr && CreateIndirect(lpTemplate, pParentWnd, nullptr, hInst);
    ::GlobalUnlock(hDialogTemplate);
    return bResult;
}

BOOL CExtResDlg::CreateDlgIndirect(LPCDLGTEMPLATE lpDialogTemplate, CWnd* pParentWnd, HINSTANCE hInst)
{
    if (lpDialogTemplate == nullptr)
        return FALSE;
    // Copies made on the way are freed once the window exists.
    HGLOBAL hAdjusted = nullptr, hFontCopy = nullptr, hMirrored = nullptr;
    HWND hWnd = nullptr;
    try
    {
        // Each later copy is made from the latest one, to which lpDialogTemplate points. The
        // earlier blocks therefore stay locked until the window has been created.
        hAdjusted = AdjustDialogTemplate(lpDialogTemplate);
        if (hAdjusted != nullptr)
            lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hAdjusted));
        if (hInst == nullptr)
            hInst = AfxGetResourceHandle();
        if (hInst == nullptr)
            hInst = AfxGetInstanceHandle();
        // The common-controls classes must be registered before a template that uses them can
        // create its controls.
        AfxDeferRegisterClass(AFX_WNDCOMMCTLS_REG);

        hFontCopy = CopyWithSystemFont(lpDialogTemplate);
        if (hFontCopy != nullptr)
            lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hFontCopy));

        // Set before creation so that an EndDialog called during OnInitDialog can clear it. The
        // return statement reads the flag to recognise that case.
        m_nFlags |= WF_CONTINUEMODAL;
        m_nModalResult = -1;
        // The hook ties this object to the window as it is created, in time for the object to
        // receive its first messages. It must therefore precede the creation call.
        AfxHookWindowCreate(this);

        if (AllowsAutomaticRTLTransform() && g_ResourceManager->IsLayoutRTL())
        {
            hMirrored = CopyTemplate(lpDialogTemplate);
            if (hMirrored != nullptr)
            {
                BYTE* pMirrored = static_cast<BYTE*>(::GlobalLock(hMirrored));
                DWORD dwExStyle = 0;
                const size_t nOffset = ExStyleOffset(lpDialogTemplate);
                // The bit is added in a private copy, as resource memory is read-only. The other
                // extended style bits are kept.
                std::memcpy(&dwExStyle, pMirrored + nOffset, sizeof dwExStyle);
                dwExStyle |= WS_EX_LAYOUTRTL;
                std::memcpy(pMirrored + nOffset, &dwExStyle, sizeof dwExStyle);
                lpDialogTemplate = reinterpret_cast<LPCDLGTEMPLATE>(pMirrored);
            }
        }

        // GetSafeHwnd accepts a null object pointer, so a missing parent becomes a null window
        // handle.
        hWnd = ::CreateDialogIndirectParamA(hInst, lpDialogTemplate, pParentWnd->GetSafeHwnd(), AfxDlgProc, 0);
    }
    catch (CException* e)
    {
        e->Delete();
        m_nModalResult = -1;
    }
    catch (...)
    {
        m_nModalResult = -1;
    }
    // This runs after a failure too, since both catch blocks swallow the exception. A null entry
    // is a copy that was not made.
    for (HGLOBAL h : {hMirrored, hFontCopy, hAdjusted})
    {
        if (h != nullptr)
        {
            ::GlobalUnlock(h);
            ::GlobalFree(h);
        }
    }
    // A dialog that ended itself during its initialisation is not kept, and
    // counts as made.
    hWnd = FinishDlgCreation(hWnd);
    // TRUE is thus possible without a window, and a caller has to check the handle before using
    // it.
    return hWnd != nullptr || !(m_nFlags & WF_CONTINUEMODAL);
}

INT_PTR CExtResDlg::DoModal()
{
    // This path does not pass through Create, so the name by which OnInitDialog finds the init
    // data is recorded here.
    m_lpszTemplateName_DLGINIT = m_lpszTemplateName;
    return DoModalWithTemplate();
}

INT_PTR CExtResDlg::DoModalWithTemplate()
{
    LPCDLGTEMPLATE lpDialogTemplate = m_lpDialogTemplate;
    HGLOBAL hDialogTemplate = m_hDialogTemplate;
    HGLOBAL hResourceTemplate = nullptr;
    HINSTANCE hInst = AfxGetResourceHandle();
    bool bUnlockGlobal = false;
    // A template name comes before a memory handle, and a handle before a plain pointer. If the
    // name is not found, the other two are not tried and the result is -1.
    if (m_lpszTemplateName != nullptr)
    {
        HRSRC hResource = nullptr;
        hInst = g_ResourceManager->FindResourceHandle(RT_DIALOG, m_lpszTemplateName, nullptr, &hResource);
        hResourceTemplate = hInst != nullptr && hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
        lpDialogTemplate =
            static_cast<LPCDLGTEMPLATE>(hResourceTemplate != nullptr ? ::LockResource(hResourceTemplate) : nullptr);
    }
    else if (hDialogTemplate != nullptr)
    {
        lpDialogTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hDialogTemplate));
        bUnlockGlobal = true;
    }
    if (lpDialogTemplate == nullptr)
        return -1;
    // The template stays locked for the whole modal run and is released only after the dialog has
    // ended.
    const INT_PTR nResult = RunModalIndirect(lpDialogTemplate, hInst);
    if (bUnlockGlobal)
        ::GlobalUnlock(hDialogTemplate);
    if (hResourceTemplate != nullptr)
        ::FreeResource(hResourceTemplate);
    return nResult;
}

BOOL CExtResDlg::OnInitDialog()
{
    // The toolkit runs the dialog-init data itself (a template's through the
    // resource manager, else the block given to CreateIndirect) and hides it
    // from the framework, which would run it a second time.
    if (m_lpszTemplateName_DLGINIT != nullptr)
    {
        m_lpDialogInit = nullptr;
        ExecuteDialogInitResource(this, m_lpszTemplateName_DLGINIT);
    }
    else if (m_lpDialogInit != nullptr)
    {
        ExecuteDialogInitData(this, m_lpDialogInit);
    }
    // A named object and not a temporary: it has to live until the call in the return statement is
    // over.
    HiddenDialogInit hidden(m_lpszTemplateName, m_lpDialogInit);
    return CDialog::OnInitDialog();
}

int CExtResDlg::DialogUnitsToPixelsX(int nDialogUnits)
{
    // One measurement of 1000 units serves all later calls, which keeps the rounding error small.
    // If 1000 units are 1750 pixels, 7 units give 7 * 1750 / 1000 = 12.25, rounded to 12. While
    // there is no window the factor stays 0, the result is 0, and a later call measures again.
    if (m_nDlu1000X == 0 && m_hWnd != nullptr)
    {
        CRect rect(0, 0, 1000, 1000);
        MapDialogRect(&rect);
        m_nDlu1000X = rect.Width();
        m_nDlu1000Y = rect.Height();
    }
    return ::MulDiv(nDialogUnits, m_nDlu1000X, 1000);
}

int CExtResDlg::DialogUnitsToPixelsY(int nDialogUnits)
{
    // Called for its side effect: one measurement fills the factors of both axes.
    if (m_nDlu1000Y == 0)
        DialogUnitsToPixelsX(0);
    return ::MulDiv(nDialogUnits, m_nDlu1000Y, 1000);
}

HWND CExtResDlg::GetBridgedHwnd()
{
    return nullptr;
}

void CExtResDlg::OnPaintManagerChanged(CExtPaintManager* pPM)
{
    CExtPmBridge::OnPaintManagerChanged(pPM);
    // For a popup GetParent answers the owner, so the step below is for owned popup dialogs. It
    // moves nothing; SWP_FRAMECHANGED makes the window work out its frame again, and the redraw
    // then covers the child windows too.
    if (m_hWnd == nullptr || !::IsWindow(m_hWnd) || ::GetParent(m_hWnd) == nullptr || !(GetStyle() & WS_POPUP))
        return;
    ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// ---------------------------------------------------------------------------
// CExtResPP

IMPLEMENT_DYNCREATE(CExtResPP, CPropertyPage)

CExtResPP::CExtResPP()
{
    // BuildPropPageArray puts this record in place of the one the framework prepared, so
    // ResPageCallback is what ties the page's window to its object.
    m_psp.dwFlags |= PSP_USECALLBACK;
    m_psp.pfnCallback = ResPageCallback;
    JoinPaintManagerList();
}

CExtResPP::CExtResPP(UINT nIDTemplate, UINT nIDCaption) : CExtResPP()
{
    const LPCTSTR lpszTemplateName = MAKEINTRESOURCE(nIDTemplate);
    m_lpszTemplateName = lpszTemplateName;
    m_nIDHelp = nIDTemplate;
    m_psp.hInstance = g_ResourceManager->FindResourceHandle(RT_DIALOG, lpszTemplateName);
    m_psp.pszTemplate = lpszTemplateName;
    if (nIDCaption != 0 && g_ResourceManager->LoadString(m_strCaption, nIDCaption))
    {
        // The title points into the text of m_strCaption. Whoever changes the caption later has to
        // set pszTitle again, as the text may have moved.
        m_psp.pszTitle = m_strCaption;
        m_psp.dwFlags |= PSP_USETITLE;
    }
}

CExtResPP::~CExtResPP()
{
    LeavePaintManagerList();
    // The sheet's record points into this block, so the block is kept until the page object goes.
    if (m_hAdjustedTemplate != nullptr)
        ::GlobalFree(m_hAdjustedTemplate);
}

HGLOBAL CExtResPP::AdjustPageTemplate(LPCDLGTEMPLATE lpDialogTemplate, bool bWizard)
{
    // The order is that of CExtResDlg::AdjustDialogTemplate, but nullptr is an ordinary answer
    // here and means that the template is used unchanged.
    if (HGLOBAL hTemplate = g_ResourceManager->AdjustDialogTemplate(lpDialogTemplate, this, bWizard, 0))
        return hTemplate;
    if (HGLOBAL hTemplate = CExtPmDialogServices::AdjustDialogTemplate(lpDialogTemplate, this, bWizard, 0))
        return hTemplate;
    return AdjustPageTemplateFont(lpDialogTemplate, bWizard);
}

void CExtResPP::PreparePageTemplate(PROPSHEETPAGE& psp, bool bWizard)
{
    // BuildPropPageArray passes its own copy of the record. The page's m_psp is not changed, so a
    // page can be prepared again from its original settings.
    LPCDLGTEMPLATE lpTemplate = nullptr;
    if (psp.dwFlags & PSP_DLGINDIRECT)
    {
        lpTemplate = psp.pResource;
        // A template in memory has no name to look up init data by, and a name from an earlier
        // preparation must not remain.
        m_lpszTemplateName_DLGINIT = nullptr;
    }
    else
    {
        HRSRC hResource = nullptr;
        HINSTANCE hInst = g_ResourceManager->FindResourceHandle(RT_DIALOG, psp.pszTemplate, nullptr, &hResource);
        HGLOBAL hData = hInst != nullptr && hResource != nullptr ? ::LoadResource(hInst, hResource) : nullptr;
        lpTemplate = static_cast<LPCDLGTEMPLATE>(hData != nullptr ? ::LockResource(hData) : nullptr);
        if (lpTemplate == nullptr)
            return; // the sheet reports the page it cannot create
        psp.hInstance = hInst;
        m_lpszTemplateName_DLGINIT = psp.pszTemplate;
    }
    if (HGLOBAL hAdjusted = AdjustPageTemplate(lpTemplate, bWizard))
    {
        // A block is already held when the page is prepared a second time; it is freed as the new
        // one takes its place.
        if (m_hAdjustedTemplate != nullptr)
            ::GlobalFree(m_hAdjustedTemplate);
        m_hAdjustedTemplate = hAdjusted;
        lpTemplate = static_cast<LPCDLGTEMPLATE>(::GlobalLock(hAdjusted));
        ::GlobalUnlock(hAdjusted); // fixed memory: the address stays
    }
    // pResource and pszTemplate share the same storage in the record, so the name is overwritten
    // here. That is why it was saved for OnInitDialog above.
    psp.pResource = lpTemplate;
    psp.dwFlags |= PSP_DLGINDIRECT;
}

BOOL CExtResPP::OnInitDialog()
{
    if (m_lpszTemplateName_DLGINIT != nullptr)
        ExecuteDialogInitResource(this, m_lpszTemplateName_DLGINIT);
    BOOL bResult = FALSE;
    {
        // The inner block ends the hiding as soon as the framework's call returns, so ApplyFont
        // runs with the members restored.
        HiddenDialogInit hidden(m_lpszTemplateName, m_lpDialogInit);
        bResult = CPropertyPage::OnInitDialog();
    }
    g_ResourceManager->ApplyFont(m_hWnd, 0x7FFE, true);
    return bResult;
}

HWND CExtResPP::GetBridgedHwnd()
{
    return nullptr;
}

// ---------------------------------------------------------------------------
// CExtResPS

IMPLEMENT_DYNCREATE(CExtResPS, CPropertySheet)

CExtResPS::CExtResPS()
{
    JoinPaintManagerList();
}

CExtResPS::CExtResPS(UINT nIDCaption, CWnd* pParentWnd, UINT iSelectPage)
    : CPropertySheet(nIDCaption, pParentWnd, iSelectPage)
{
    CString strCaption;
    // The base constructor has already loaded a caption of its own; it is kept when the resource
    // manager has no such string.
    if (g_ResourceManager->LoadString(strCaption, nIDCaption))
        m_strCaption = strCaption;
    JoinPaintManagerList();
}

CExtResPS::~CExtResPS()
{
    LeavePaintManagerList();
}

// Does nothing by default. It is called after WM_CREATE and again from OnInitDialog, so an
// override must bear being called twice for one sheet.
void CExtResPS::OnSheetCreated() {}

HWND CExtResPS::GetBridgedHwnd()
{
    return nullptr;
}

LRESULT CExtResPS::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    const LRESULT lResult = CPropertySheet::WindowProc(message, wParam, lParam);
    if (message == WM_CREATE)
        OnSheetCreated();
    return lResult;
}

BOOL CExtResPS::OnInitDialog()
{
    const BOOL bResult = CPropertySheet::OnInitDialog();
    OnSheetCreated();
    // Visits the direct children only, after the base call, so that windows created by it are
    // included.
    for (HWND hChild = ::GetWindow(m_hWnd, GW_CHILD); hChild != nullptr; hChild = ::GetWindow(hChild, GW_HWNDNEXT))
        g_ResourceManager->ApplyFont(hChild, 0x7FFE, true);
    return bResult;
}

void CExtResPS::BuildPropPageArray()
{
    // The base has to run first: it allocates the array of records and fills it. Pages that are
    // not CExtResPP keep what it wrote.
    CPropertySheet::BuildPropPageArray();
    const bool bWizard = (m_psh.dwFlags & (0x20 | 0x2000 | 0x01000000)) != 0;
    for (int i = 0; i < GetPageCount(); ++i)
    {
        auto* pPage = DYNAMIC_DOWNCAST(CExtResPP, GetPage(i));
        if (pPage == nullptr)
            continue;
        // The toolkit page's own record (its callback and template), not the
        // framework's pre-processing.
        AFX_PROPSHEETPAGE4& psp = m_pPageArray[i];
        // This overwrites the whole record, so the fields below must be set after it.
        psp = pPage->m_psp;
        // ResPageCallback gets the page object back from this field.
        psp.lParam = reinterpret_cast<LPARAM>(pPage);
        psp.pfnDlgProc = AfxDlgProc;
        pPage->PreparePageTemplate(psp, bWizard);
    }
}
