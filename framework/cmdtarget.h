// CCmdTarget: the base of every object that receives commands through a
// message map; CCmdUI: the update interface of a menu item, bar button or
// dialog control that a command can enable, check or relabel.
#pragma once

#include "framework/platform.h"
#include "framework/constants.h"
#include "framework/object.h"
#include "framework/msgmap.h"

class CMenu;
class CWnd;

class CCmdTarget : public CObject
{
    DECLARE_DYNAMIC(CCmdTarget)
public:
    CCmdTarget();
    ~CCmdTarget() override;

    // Routes a command (CN_COMMAND), an update request (CN_UPDATE_COMMAND_UI,
    // pExtra = CCmdUI*), a control notification (nCode = its code) or a
    // WM_NOTIFY (nCode = MAKELONG(code, WM_NOTIFY), pExtra = AFX_NOTIFY*)
    // through this object's message map. With pHandlerInfo it only reports
    // whether a handler exists (and which), calling nothing.
    virtual BOOL OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo);

    // Hourglass while a long operation runs (counts nest).
    void BeginWaitCursor();
    void EndWaitCursor();
    void RestoreWaitCursor();

protected:
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();
    virtual const AFX_MSGMAP* GetMessageMap() const;
};

// Calls the handler of a command or notification entry; TRUE when handled.
BOOL AFXAPI AfxDispatchCmdMsg(CCmdTarget* pTarget, UINT nID, int nCode, const AFX_MSGMAP_ENTRY* pEntry, void* pExtra,
                              AFX_CMDHANDLERINFO* pHandlerInfo);

class CCmdUI
{
public:
    UINT m_nID;
    UINT m_nIndex;        // menu item or bar button index
    CMenu* m_pMenu;       // menu being updated (nullptr otherwise)
    CMenu* m_pSubMenu;    // pop-up of the item (nullptr for a plain item)
    CMenu* m_pParentMenu; // menu that holds m_pMenu, for context-menu updates
    CWnd* m_pOther;       // control or bar being updated (nullptr for a menu)
    BOOL m_bEnableChanged;
    BOOL m_bContinueRouting;
    UINT m_nIndexMax; // number of items of m_pMenu / the bar

    CCmdUI();
    virtual ~CCmdUI() {}

    virtual void Enable(BOOL bOn = TRUE);
    virtual void SetCheck(int nCheck = 1); // 0 clear, 1 checked, 2 indeterminate
    virtual void SetRadio(BOOL bOn = TRUE);
    virtual void SetText(LPCTSTR lpszText);

    // Called by an update handler that wants the next target to decide too.
    void ContinueRouting() { m_bContinueRouting = TRUE; }

    // Routes CN_UPDATE_COMMAND_UI to pTarget. With bDisableIfNoHndler, an
    // item no handler enabled or disabled is disabled unless a command
    // handler exists for it. TRUE when an update handler took it.
    BOOL DoUpdate(CCmdTarget* pTarget, BOOL bDisableIfNoHndler);
};

// Sets a window's text only when it differs (no flicker on idle updates).
void AFXAPI AfxSetWindowText(HWND hWndCtrl, LPCTSTR lpszNew);
