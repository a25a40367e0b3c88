/*
 * Hooks an owner window and passes its menu messages to a shell context-menu interface, so that
 * shell items inside a popup menu can draw, measure, fill and describe themselves. SetOwner comes
 * first, because the owner's handle is also handed to the shell when AttachItems asks for the
 * interface. QueryContextMenu then fills the menu and records the id range, and IsOwnCommand tests
 * that range for InvokeCommand, GetHelpText and the WM_MENUSELECT branch. Messages arrive in
 * MenuWndProc, which finds the object through a window property, offers them to OnMessage and
 * gives the unhandled ones to the owner's saved procedure.
 */
#include "toolkit/shell/shell_context_menu.h"

#include "toolkit/shell/shell_pidl.h"

CExtSCM::CExtSCM()
    : m_pWndOwner(nullptr), m_pContextMenu(nullptr), m_nFirstId(0), m_nLastUsedId(0), m_pfnOwnerWndProc(nullptr),
      m_hWndOwner(nullptr), m_bHasRange(false)
{}

CExtSCM::~CExtSCM()
{
    SetOwner(nullptr);
    ReleaseInterface();
}

void CExtSCM::ReleaseInterface()
{
    if (m_pContextMenu != nullptr)
        m_pContextMenu->Release();
    m_pContextMenu = nullptr;
}

void CExtSCM::SetOwner(CWnd* pWnd)
{
    // A CWnd without a window counts as no owner, since only handles are compared.
    HWND hWndNew = pWnd == nullptr ? nullptr : pWnd->GetSafeHwnd();
    if (hWndNew == m_hWndOwner)
        return;
    // The handle may outlive its window, so IsWindow is asked before the procedure is put back.
    if (m_hWndOwner != nullptr && ::IsWindow(m_hWndOwner) && m_pfnOwnerWndProc != nullptr)
    {
        ::SetWindowLongPtr(m_hWndOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnOwnerWndProc));
        ::RemovePropA(m_hWndOwner, kPropertyName);
    }
    m_pfnOwnerWndProc = nullptr;
    m_pWndOwner = pWnd;
    m_hWndOwner = hWndNew;
    // The property is set before the procedure is replaced: MenuWndProc looks the object up on
    // every message and falls back to DefWindowProc when it finds none.
    if (m_hWndOwner == nullptr)
        return;
    ::SetPropA(m_hWndOwner, kPropertyName, reinterpret_cast<HANDLE>(this));
    m_pfnOwnerWndProc = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtr(m_hWndOwner, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&CExtSCM::MenuWndProc)));
}

LRESULT CALLBACK CExtSCM::MenuWndProc(HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam)
{
    CExtSCM* pThis = static_cast<CExtSCM*>(::GetPropA(hWnd, kPropertyName));
    if (pThis == nullptr)
        return ::DefWindowProc(hWnd, nMessage, wParam, lParam);
    LRESULT lResult = 0;
    if (pThis->OnMessage(nMessage, wParam, lParam, &lResult))
        return lResult;
    // Saved before the WM_DESTROY branch, because SetOwner(nullptr) clears the member while the
    // owner's procedure still has to receive this message.
    WNDPROC pfnSaved = pThis->m_pfnOwnerWndProc;
    if (nMessage == WM_DESTROY)
        pThis->SetOwner(nullptr);
    return ::CallWindowProc(pfnSaved, hWnd, nMessage, wParam, lParam);
}

bool CExtSCM::AttachItems(IShellFolder* pFolder, UINT nCount, LPCITEMIDLIST* ppidl)
{
    IContextMenu* pMenu = nullptr;
    if (pFolder != nullptr)
    {
        // Richest first, and the loop stops at the first success. Each later interface is a base
        // of the earlier ones, so the pointer can be held as a plain IContextMenu.
        const IID* arrIids[] = {&IID_IContextMenu3, &IID_IContextMenu2, &IID_IContextMenu};
        for (const IID* pIid : arrIids)
        {
            void* pv = nullptr;
            if (SUCCEEDED(pFolder->GetUIObjectOf(m_hWndOwner, nCount, ppidl, *pIid, nullptr, &pv)) && pv != nullptr)
            {
                pMenu = static_cast<IContextMenu*>(pv);
                break;
            }
        }
    }
    if (pMenu == nullptr)
    {
        // The previous items' menu must not act for these items.
        ReleaseInterface();
        m_nFirstId = m_nLastUsedId = 0;
        m_bHasRange = false;
        return false;
    }
    // GetUIObjectOf returned a reference of its own. A new pointer takes the place of the old one;
    // the same pointer would now be counted twice, so the extra reference is dropped.
    if (pMenu != m_pContextMenu)
    {
        ReleaseInterface();
        m_pContextMenu = pMenu;
    }
    else
        pMenu->Release();
    return true;
}

bool CExtSCM::AttachItem(IShellFolder* pFolder, LPCITEMIDLIST pidl)
{
    LPCITEMIDLIST pidlLast = PidlFindLast(pidl);
    return AttachItems(pFolder, 1, &pidlLast);
}

bool CExtSCM::QueryContextMenu(HMENU hMenu, UINT nIndex, UINT nFirstId, UINT nLastId, UINT nFlags)
{
    if (m_pContextMenu == nullptr)
        return false;
    m_nFirstId = nFirstId;
    // Read before the query because the shell may set a default item of its own. With no default
    // the value is -1, and setting that back leaves the menu without one.
    const UINT nDefault = ::GetMenuDefaultItem(hMenu, TRUE, GMDI_USEDISABLED);
    const HRESULT hr = m_pContextMenu->QueryContextMenu(hMenu, nIndex, nFirstId, nLastId, nFlags);
    if ((nFlags & CMF_NODEFAULT) != 0)
        ::SetMenuDefaultItem(hMenu, nDefault, TRUE);
    if (FAILED(hr))
    {
        m_nFirstId = m_nLastUsedId = 0;
        m_bHasRange = false;
        return false;
    }
    // On success the code part is the highest offset used plus one: first id 100 and code 5 give a
    // last id of 104. Code 0 gives first id minus 1, which wraps to the largest UINT when the
    // first id is 0, so m_bHasRange records separately whether there are ids at all.
    m_nLastUsedId = nFirstId + HRESULT_CODE(hr) - 1;
    m_bHasRange = HRESULT_CODE(hr) > 0;
    return true;
}

bool CExtSCM::IsOwnCommand(UINT nCmdId) const
{
    return m_pContextMenu != nullptr && m_bHasRange && nCmdId >= m_nFirstId && nCmdId <= m_nLastUsedId;
}

bool CExtSCM::InvokeCommand(UINT nCmdId)
{
    if (!IsOwnCommand(nCmdId))
        return false;
    CMINVOKECOMMANDINFO info = {};
    info.cbSize = sizeof(info);
    info.hwnd = m_hWndOwner;
    // The shell expects the zero-based offset in place of a verb string: id 103 with first id 100
    // runs offset 3.
    info.lpVerb = MAKEINTRESOURCEA(WORD(nCmdId - m_nFirstId));
    info.nShow = SW_SHOWNORMAL;
    return m_pContextMenu->InvokeCommand(&info) == S_OK;
}

bool CExtSCM::GetHelpText(UINT nCmdId, CString& strText)
{
    if (!IsOwnCommand(nCmdId))
        return false;
    const UINT_PTR nOffset = nCmdId - m_nFirstId;
    WCHAR szBuffer[MAX_PATH] = {};
    HRESULT hr =
        m_pContextMenu->GetCommandString(nOffset, GCS_HELPTEXTW, nullptr, reinterpret_cast<LPSTR>(szBuffer), MAX_PATH);
    // The buffer decides, not the HRESULT: some text must have been written for the UTF-16 answer
    // to count. Otherwise the same memory is reused for the ANSI request, and strText stays as it
    // was if that gives nothing either.
    if (szBuffer[0] != 0)
    {
        // Two bytes per character leave room for double-byte code pages, and the last byte is kept
        // back as the terminator.
        char szText[MAX_PATH * 2] = {};
        ::WideCharToMultiByte(CP_ACP, 0, szBuffer, -1, szText, sizeof(szText) - 1, nullptr, nullptr);
        strText = szText;
        return SUCCEEDED(hr);
    }
    LPSTR pszAnsi = reinterpret_cast<LPSTR>(szBuffer);
    hr = m_pContextMenu->GetCommandString(nOffset, GCS_HELPTEXTA, nullptr, pszAnsi, MAX_PATH);
    pszAnsi[sizeof(szBuffer) - 1] = 0;
    if (pszAnsi[0] != 0)
        strText = pszAnsi;
    return SUCCEEDED(hr);
}

bool CExtSCM::OnMessage(UINT nMessage, WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    if (m_pContextMenu == nullptr)
        return false;
    switch (nMessage)
    {
    case WM_INITMENUPOPUP:
    case WM_DRAWITEM:
    case WM_MEASUREITEM:
    {
        if (pResult != nullptr)
            *pResult = nMessage == WM_INITMENUPOPUP ? 0 : 1;
        if (nMessage != WM_INITMENUPOPUP)
        {
            // DRAWITEMSTRUCT and MEASUREITEMSTRUCT both begin with the control type, so one read
            // serves both. Messages of owner-drawn controls, or a null lParam, go on to the
            // owner's procedure.
            UINT nCtlType = 0;
            if (lParam != 0)
                nCtlType = *reinterpret_cast<const UINT*>(lParam);
            if (nCtlType != ODT_MENU)
                return false;
        }
        void* pv = nullptr;
        // The held interface may be only the plain one, so it is asked each time for a version
        // that takes menu messages. The reference gained is released before returning.
        if (SUCCEEDED(m_pContextMenu->QueryInterface(IID_IContextMenu3, &pv)) && pv != nullptr)
        {
            IContextMenu3* p3 = static_cast<IContextMenu3*>(pv);
            const bool bHandled = p3->HandleMenuMsg(nMessage, wParam, lParam) == S_OK;
            p3->Release();
            return bHandled;
        }
        pv = nullptr;
        if (SUCCEEDED(m_pContextMenu->QueryInterface(IID_IContextMenu2, &pv)) && pv != nullptr)
        {
            IContextMenu2* p2 = static_cast<IContextMenu2*>(pv);
            const bool bHandled = p2->HandleMenuMsg(nMessage, wParam, lParam) == S_OK;
            p2->Release();
            return bHandled;
        }
        return false;
    }
    case WM_MENUSELECT:
    {
        if (m_pWndOwner == nullptr || m_pWndOwner->GetSafeHwnd() == nullptr)
            return false;
        CFrameWnd* pFrame = m_pWndOwner->GetTopLevelFrame();
        if (pFrame == nullptr)
            return false;
        if (pResult != nullptr)
            *pResult = 0;
        const UINT nFlags = HIWORD(wParam);
        // Flags of 0xFFFF mean the menu has closed; the owner's procedure deals with that.
        if (nFlags == 0xFFFF)
            return false;
        UINT nItem = LOWORD(wParam);
        // For a submenu the low word is a position, not an id, so the id of the submenu's first
        // item stands in for it in the range test.
        if ((nFlags & MF_POPUP) != 0)
            nItem = ::GetMenuItemID(::GetSubMenu(reinterpret_cast<HMENU>(lParam), int(nItem)), 0);
        if ((nFlags & MF_SYSMENU) != 0)
        {
            pFrame->SetMessageText("");
            return true;
        }
        if (nItem != 0 && IsOwnCommand(nItem))
        {
            CString strText;
            GetHelpText(nItem, strText);
            pFrame->SetMessageText(strText);
            return true;
        }
        return false;
    }
    default:
        return false;
    }
}
