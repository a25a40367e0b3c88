// Command targets, command routing and command UI (see cmdtarget.h).
#include "framework/cmdtarget.h"

#include "framework/app.h"
#include "framework/menu.h"
#include "framework/wnd.h"

IMPLEMENT_DYNAMIC(CCmdTarget, CObject)

CCmdTarget::CCmdTarget() {}
CCmdTarget::~CCmdTarget() {}

// Root of the map chain: the base map pointer is null and the one entry is the AfxSig_end
// terminator, so a search that climbs from derived classes stops here without a match.
const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap()
{
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, AfxSig_end, AFX_PMSG(nullptr)}};
    static const AFX_MSGMAP messageMap = {nullptr, &entries[0]};
    return &messageMap;
}

// Virtual, so OnCmdMsg, though written in this class, searches the map of the most derived class
// that overrides this.
const AFX_MSGMAP* CCmdTarget::GetMessageMap() const
{
    return GetThisMessageMap();
}

// The entry's nSig decides which member-function type pfn is cast back to before the call, so it
// must match the handler's real signature. A void handler counts as handled; a BOOL handler's own
// result is returned, and FALSE tells the caller that the command was not taken.
BOOL AFXAPI AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* pEntry, void* pExtra,
                              AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // A query ends here, before pExtra is looked at, which lets DoUpdate pass a CCmdUI along with
    // CN_COMMAND.
    if (pHandlerInfo != nullptr)
    {
        // Only asked whether a handler exists.
        pHandlerInfo->pTarget = pTarget;
        pHandlerInfo->pmf = pEntry->pfn;
        return TRUE;
    }

    BOOL bResult = TRUE;
    AFX_PMSG pfn = pEntry->pfn;
    switch (pEntry->nSig)
    {
    case AfxSigCmd_v:
        (pTarget->*pfn)();
        break;
    case AfxSigCmd_b:
        bResult = (pTarget->*AfxMsgUncast<BOOL (CCmdTarget::*)()>(pfn))();
        break;
    case AfxSigCmd_RANGE:
        (pTarget->*AfxMsgUncast<void (CCmdTarget::*)(UINT)>(pfn))(nID);
        break;
    case AfxSigCmd_EX:
        bResult = (pTarget->*AfxMsgUncast<BOOL (CCmdTarget::*)(UINT)>(pfn))(nID);
        break;
    case AfxSigNotify_v:
    case AfxSigNotify_b:
    case AfxSigNotify_RANGE:
    case AfxSigNotify_EX:
    {
        auto* pNotify = static_cast<AFX_NOTIFY*>(pExtra);
        if (pNotify == nullptr)
            return FALSE;
        if (pEntry->nSig == AfxSigNotify_v)
            (pTarget->*AfxMsgUncast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR, pNotify->pResult);
        else if (pEntry->nSig == AfxSigNotify_b)
            bResult = (pTarget->*AfxMsgUncast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(pfn))(pNotify->pNMHDR,
                                                                                            pNotify->pResult);
        else if (pEntry->nSig == AfxSigNotify_RANGE)
            (pTarget->*AfxMsgUncast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, pNotify->pNMHDR,
                                                                                        pNotify->pResult);
        else
            bResult = (pTarget->*AfxMsgUncast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(pfn))(nID, pNotify->pNMHDR,
                                                                                                  pNotify->pResult);
        break;
    }
    case AfxSigCmdUI:
    case AfxSigCmdUI_RANGE:
    {
        // An update handler asked with CN_COMMAND (no CCmdUI) cannot run.
        if (nCode != static_cast<int>(CN_UPDATE_COMMAND_UI) && static_cast<UINT>(nCode) != 0xFFFF)
            return FALSE; // 0xFFFF: the reflected form (ON_UPDATE_COMMAND_UI_REFLECT)
        auto* pCmdUI = static_cast<CCmdUI*>(pExtra);
        if (pCmdUI == nullptr)
            return FALSE;
        // Cleared first so that only this handler's ContinueRouting call counts. If it is called,
        // the result becomes FALSE and the caller may offer the update to another target; clearing
        // it again afterwards lets that target start fresh.
        pCmdUI->m_bContinueRouting = FALSE;
        if (pEntry->nSig == AfxSigCmdUI)
            (pTarget->*AfxMsgUncast<void (CCmdTarget::*)(CCmdUI*)>(pfn))(pCmdUI);
        else
            (pTarget->*AfxMsgUncast<void (CCmdTarget::*)(CCmdUI*, UINT)>(pfn))(pCmdUI, nID);
        bResult = !pCmdUI->m_bContinueRouting;
        pCmdUI->m_bContinueRouting = FALSE;
        break;
    }
    default:
        // A window-message entry matched by id: not a command handler.
        return FALSE;
    }
    return bResult;
}

BOOL CCmdTarget::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    // An update request is compared as a whole value and skips the split. Other codes carry the
    // message in the high word: 0x004EFFFE gives WM_NOTIFY (0x004E) with code 0xFFFE, while 0x0300
    // has a zero high word and so becomes WM_COMMAND with code 0x0300.
    UINT nMsg = 0;
    UINT nSubCode = static_cast<UINT>(nCode);
    if (nSubCode != CN_UPDATE_COMMAND_UI)
    {
        nMsg = HIWORD(nSubCode);
        nSubCode = LOWORD(nSubCode);
    }
    if (nMsg == 0)
        nMsg = WM_COMMAND;

    const AFX_MSGMAP_ENTRY* pEntry = AfxFindMessageMapEntry(GetMessageMap(), nMsg, nSubCode, nID);
    if (pEntry == nullptr)
        return FALSE;
    return AfxDispatchCmdMsg(this, nID, static_cast<int>(nSubCode), pEntry, pExtra, pHandlerInfo);
}

// Passes +1 where EndWaitCursor passes -1, so the calls must be paired. Without an application
// object all three wait-cursor methods do nothing.
void CCmdTarget::BeginWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(1);
}

void CCmdTarget::EndWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(-1);
}

void CCmdTarget::RestoreWaitCursor()
{
    if (CWinApp* pApp = AfxGetApp())
        pApp->DoWaitCursor(0);
}

// ---------------------------------------------------------------------------
// CCmdUI

CCmdUI::CCmdUI()
    : m_nID(0), m_nIndex(0), m_pMenu(nullptr), m_pSubMenu(nullptr), m_pParentMenu(nullptr), m_pOther(nullptr),
      m_bEnableChanged(FALSE), m_bContinueRouting(FALSE), m_nIndexMax(0)
{}

void CCmdUI::Enable(BOOL bOn)
{
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu != nullptr)
            return; // pop-up items are left alone
        ::EnableMenuItem(m_pMenu->GetSafeHmenu(), m_nIndex,
                         MF_BYPOSITION | (bOn ? MF_ENABLED : (MF_DISABLED | MF_GRAYED)));
    }
    else if (m_pOther != nullptr)
    {
        HWND hWnd = m_pOther->GetSafeHwnd();
        // Move the focus on before disabling the control that has it.
        if (!bOn && ::GetFocus() == hWnd)
        {
            // A disabled window gets no keyboard input, so the focus must leave first.
            // GetNextDlgTabItem can return the same control when no other can take the focus,
            // hence the comparison with hWnd.
            HWND hParent = ::GetParent(hWnd);
            HWND hNext = hParent != nullptr ? ::GetNextDlgTabItem(hParent, hWnd, FALSE) : nullptr;
            if (hNext != nullptr && hNext != hWnd)
                ::SetFocus(hNext);
        }
        ::EnableWindow(hWnd, bOn);
    }
    // Tells DoUpdate that the state was decided, so it does not apply its own default.
    m_bEnableChanged = TRUE;
}

void CCmdUI::SetCheck(int nCheck)
{
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu != nullptr)
            return;
        ::CheckMenuItem(m_pMenu->GetSafeHmenu(), m_nIndex, MF_BYPOSITION | (nCheck ? MF_CHECKED : MF_UNCHECKED));
    }
    else if (m_pOther != nullptr)
    {
        HWND hWnd = m_pOther->GetSafeHwnd();
        // BM_SETCHECK goes out only to controls that identify themselves as buttons; to others
        // that message number could mean something else.
        if (::SendMessage(hWnd, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON)
            ::SendMessage(hWnd, BM_SETCHECK, static_cast<WPARAM>(nCheck), 0);
    }
}

void CCmdUI::SetRadio(BOOL bOn)
{
    SetCheck(bOn ? 1 : 0);
    if (m_pMenu != nullptr && m_pSubMenu == nullptr)
    {
        // Show the check as a bullet.
        MENUITEMINFO mii = {};
        mii.cbSize = sizeof mii;
        mii.fMask = MIIM_FTYPE;
        HMENU hMenu = m_pMenu->GetSafeHmenu();
        // The current type is read first and the radio flag added to it, so the item's other type
        // flags survive.
        if (::GetMenuItemInfo(hMenu, m_nIndex, TRUE, &mii))
        {
            mii.fType |= MFT_RADIOCHECK;
            ::SetMenuItemInfo(hMenu, m_nIndex, TRUE, &mii);
        }
    }
}

void CCmdUI::SetText(LPCTSTR lpszText)
{
    if (lpszText == nullptr)
        lpszText = "";
    if (m_pMenu != nullptr)
    {
        if (m_pSubMenu != nullptr)
            return;
        HMENU hMenu = m_pMenu->GetSafeHmenu();
        // ModifyMenu replaces the item's flags along with its text, so the grey, check and break
        // flags are read and handed back; otherwise a relabelled item would lose its check or
        // become enabled.
        UINT nState = ::GetMenuState(hMenu, m_nIndex, MF_BYPOSITION) &
                      (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_MENUBARBREAK | MF_MENUBREAK);
        ::ModifyMenu(hMenu, m_nIndex, MF_BYPOSITION | MF_STRING | nState, m_nID, lpszText);
    }
    else if (m_pOther != nullptr)
    {
        AfxSetWindowText(m_pOther->GetSafeHwnd(), lpszText);
    }
}

BOOL CCmdUI::DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler)
{
    if (m_nID == 0 || LOWORD(m_nID) == 0xFFFF)
        return TRUE; // separators and invalid ids are ignored
    m_bEnableChanged = FALSE;
    BOOL bResult = pTarget->OnCmdMsg(m_nID, static_cast<int>(CN_UPDATE_COMMAND_UI), this, nullptr);
    // A handler that only changed the text or check leaves m_bEnableChanged FALSE, so the item
    // still goes through the test below.
    if (bDisableIfNoHndler && !m_bEnableChanged)
    {
        AFX_CMDHANDLERINFO info = {nullptr, AFX_PMSG(nullptr)};
        // A non-null info makes this a query: TRUE if a handler for the command exists, without
        // running it.
        BOOL bHandler = pTarget->OnCmdMsg(m_nID, CN_COMMAND, this, &info);
        Enable(bHandler);
    }
    return bResult;
}

void AFXAPI AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew)
{
    if (hWndCtrl == nullptr)
        return;
    if (lpszNew == nullptr)
        lpszNew = "";
    // Up to 255 characters fit in szOld with the terminator, so a text of 256 or more is set
    // without comparing.
    int nNewLen = lstrlenA(lpszNew);
    char szOld[256];
    // Compare only short texts; long ones are simply set.
    if (nNewLen > static_cast<int>(sizeof szOld) - 1 || ::GetWindowTextA(hWndCtrl, szOld, sizeof szOld) != nNewLen ||
        lstrcmpA(szOld, lpszNew) != 0)
    {
        ::SetWindowTextA(hWndCtrl, lpszNew);
    }
}
