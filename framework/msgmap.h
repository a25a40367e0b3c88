// Message maps: static tables that bind window messages, commands and
// notifications to member functions of a CCmdTarget-derived class.
//
//   class CMyWnd : public CWnd {
//       afx_msg void OnSize(UINT nType, int cx, int cy);
//       afx_msg void OnFileOpen();
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(CMyWnd, CWnd)
//       ON_WM_SIZE()
//       ON_COMMAND(ID_FILE_OPEN, &CMyWnd::OnFileOpen)
//   END_MESSAGE_MAP()
//
// The structures are public and keep their usual meaning: a map lists its
// entries in written order and points to its base class's map. A lookup
// takes the class's entries first, then the base maps; the first match wins.
// Lookups are cached per (map, message, code, id), so dispatch costs one hash
// probe however long the chain is.
//
// Handlers named by ON_COMMAND, ON_NOTIFY, ON_MESSAGE and the like are given
// as member pointers (&CMyWnd::OnFileOpen); ON_WM_xxx() entries use the
// standard handler name and signature (OnSize(UINT, int, int), ...).
#pragma once

#include "framework/platform.h"
#include "framework/constants.h"

#include <cstring>

class CCmdTarget;
class CCmdUI;
class CWnd;
class CDC;
class CMenu;
class CScrollBar;
class CListBox;
class CPoint;
class CWinThread;

#ifndef afx_msg
#define afx_msg
#endif

typedef void (CCmdTarget::*AFX_PMSG)();
typedef void (CWnd::*AFX_PMSGW)();
typedef void (CWinThread::*AFX_PMSGT)();

struct AFX_MSGMAP_ENTRY
{
    UINT nMessage; // window message (WM_COMMAND/WM_NOTIFY for commands and notifications)
    UINT nCode;    // control code, WM_NOTIFY code, or CN_xxx
    UINT nID;      // control id (0 for window messages)
    UINT nLastID;  // last control id of a range
    UINT_PTR nSig; // signature (AfxSig), or the address of the UINT of a registered message
    AFX_PMSG pfn;  // handler
};

struct AFX_MSGMAP
{
    const AFX_MSGMAP*(PASCAL* pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// What a WM_NOTIFY handler receives through OnCmdMsg's pExtra.
struct AFX_NOTIFY
{
    LRESULT* pResult;
    NMHDR* pNMHDR;
};

// Filled by OnCmdMsg when asked only whether a handler exists.
struct AFX_CMDHANDLERINFO
{
    CCmdTarget* pTarget;
    AFX_PMSG pmf;
};

// WM_CTLCOLORxxx folded into one message: lParam of the internal WM_CTLCOLOR.
struct AFX_CTLCOLOR
{
    HWND hWnd;
    HDC hDC;
    UINT nCtlType;
};

// Handler signatures. The names read: result _ arguments.
enum AfxSig : UINT_PTR
{
    AfxSig_end = 0,

    // command and notification handlers (CCmdTarget::OnCmdMsg)
    AfxSigCmd_v,        // void ()
    AfxSigCmd_b,        // BOOL ()                       ON_CONTROL_REFLECT_EX
    AfxSigCmd_RANGE,    // void (UINT)
    AfxSigCmd_EX,       // BOOL (UINT)
    AfxSigCmdUI,        // void (CCmdUI*)
    AfxSigCmdUI_RANGE,  // void (CCmdUI*, UINT)
    AfxSigNotify_v,     // void (NMHDR*, LRESULT*)
    AfxSigNotify_b,     // BOOL (NMHDR*, LRESULT*)       ON_NOTIFY_REFLECT_EX
    AfxSigNotify_RANGE, // void (UINT, NMHDR*, LRESULT*)
    AfxSigNotify_EX,    // BOOL (UINT, NMHDR*, LRESULT*)

    // window message handlers (CWnd::OnWndMsg)
    AfxSig_v_v,           // void ()
    AfxSig_b_v,           // BOOL ()
    AfxSig_u_v,           // UINT ()
    AfxSig_i_CREATE,      // int (LPCREATESTRUCT)
    AfxSig_b_CREATE,      // BOOL (LPCREATESTRUCT)
    AfxSig_v_TIMER,       // void (UINT_PTR)
    AfxSig_b_D,           // BOOL (CDC*)                   wParam = HDC
    AfxSig_v_u_ii,        // void (UINT, int, int)         wParam, LOWORD, HIWORD (unsigned halves)
    AfxSig_v_ii,          // void (int, int)               signed halves of lParam
    AfxSig_v_u_pl,        // void (UINT, T*)               wParam, (T*)lParam
    AfxSig_v_pl,          // void (T*)                     (T*)lParam
    AfxSig_v_b_u,         // void (BOOL, UINT)             wParam, lParam
    AfxSig_v_b,           // void (BOOL)                   wParam
    AfxSig_b_b,           // BOOL (BOOL)                   wParam
    AfxSig_v_W_w,         // void (CWnd*)                  wParam = HWND
    AfxSig_v_W_l,         // void (CWnd*)                  lParam = HWND
    AfxSig_v_ACTIVATE,    // void (UINT, CWnd*, BOOL)
    AfxSig_v_b_h,         // void (BOOL, DWORD)
    AfxSig_i_W_uu,        // int (CWnd*, UINT, UINT)       MOUSEACTIVATE
    AfxSig_b_W_uu,        // BOOL (CWnd*, UINT, UINT)      SETCURSOR
    AfxSig_v_MDIACTIVATE, // void (BOOL, CWnd*, CWnd*)
    AfxSig_v_u_p,         // void (UINT, CPoint)           mouse messages
    AfxSig_b_u_s_p,       // BOOL (UINT, short, CPoint)    MOUSEWHEEL
    AfxSig_v_W_p,         // void (CWnd*, CPoint)          CONTEXTMENU
    AfxSig_v_u_u_u,       // void (UINT, UINT, UINT)       keys: wParam, LOWORD(l), HIWORD(l)
    AfxSig_v_SCROLL,      // void (UINT, UINT, CScrollBar*)
    AfxSig_v_b_pl,        // void (BOOL, T*)               NCCALCSIZE
    AfxSig_l_p,           // LRESULT (CPoint)              NCHITTEST
    AfxSig_v_u_l,         // void (UINT, LPARAM)
    AfxSig_v_u_W,         // void (UINT, CWnd*)            ENTERIDLE
    AfxSig_hbr_D_W_u,     // HBRUSH (CDC*, CWnd*, UINT)    CTLCOLOR
    AfxSig_hbr_D_u,       // HBRUSH (CDC*, UINT)           CTLCOLOR_REFLECT
    AfxSig_v_i_pl,        // void (int, T*)                DRAWITEM, MEASUREITEM, DELETEITEM
    AfxSig_i_i_pl,        // int (int, T*)                 COMPAREITEM
    AfxSig_i_u_W_u,       // int (UINT, CWnd*, UINT)       CHARTOITEM, VKEYTOITEM
    AfxSig_v_M_u_b,       // void (CMenu*, UINT, BOOL)     INITMENUPOPUP
    AfxSig_v_u_u_M,       // void (UINT, UINT, HMENU)      MENUSELECT
    AfxSig_v_u_DISPLAY,   // void (UINT, int, int)         DISPLAYCHANGE (signed halves)
    AfxSig_l_w_l,         // LRESULT (WPARAM, LPARAM)      ON_MESSAGE, ON_REGISTERED_MESSAGE
    AfxSig_v_w_l,         // void (WPARAM, LPARAM)         ON_THREAD_MESSAGE
    AfxSig_v_pl_reflect,  // void (T*)                     reflected owner-draw messages (lParam)
    AfxSig_i_pl_reflect,  // int (T*)                      reflected COMPAREITEM

    AfxSig_max
};

// Stores a typed member pointer in an entry. The caller has already
// converted it to the target base (CCmdTarget, CWnd or CWinThread) with a
// static_cast, which checks the signature; only the function type changes.
template <class PMF>
inline AFX_PMSG AfxMsgCast(PMF pmf) noexcept
{
    static_assert(sizeof(PMF) == sizeof(AFX_PMSG), "member pointers of one size");
    AFX_PMSG r;
    std::memcpy(static_cast<void*>(&r), &pmf, sizeof r);
    return r;
}

// Reads an entry's handler back as its typed member pointer.
template <class PMF>
inline PMF AfxMsgUncast(AFX_PMSG pfn) noexcept
{
    PMF r;
    std::memcpy(static_cast<void*>(&r), &pfn, sizeof r);
    return r;
}

// Searches ONE table (no base maps) for the first entry matching message,
// code and an id range containing nID. nullptr if none.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageEntry(const AFX_MSGMAP_ENTRY* lpEntry, UINT nMsg, UINT nCode, UINT nID);

// Searches a map and its bases (cached). Messages 0xC000..0xFFFF are looked
// up among the ON_REGISTERED_MESSAGE entries, whose variables are read now.
const AFX_MSGMAP_ENTRY* AFXAPI AfxFindMessageMapEntry(const AFX_MSGMAP* pMap, UINT nMsg, UINT nCode, UINT nID);

// ---------------------------------------------------------------------------
// Declaring and defining maps

#define DECLARE_MESSAGE_MAP()                            \
protected:                                               \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap(); \
    virtual const AFX_MSGMAP* GetMessageMap() const;

#define BEGIN_MESSAGE_MAP(theClass, baseClass)             \
    const AFX_MSGMAP* theClass::GetMessageMap() const      \
    {                                                      \
        return GetThisMessageMap();                        \
    }                                                      \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() \
    {                                                      \
        typedef theClass ThisClass;                        \
        typedef baseClass TheBaseClass;                    \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define BEGIN_TEMPLATE_MESSAGE_MAP(theClass, type_name, baseClass)    \
    template <typename type_name>                                     \
    const AFX_MSGMAP* theClass<type_name>::GetMessageMap() const      \
    {                                                                 \
        return GetThisMessageMap();                                   \
    }                                                                 \
    template <typename type_name>                                     \
    const AFX_MSGMAP* PASCAL theClass<type_name>::GetThisMessageMap() \
    {                                                                 \
        typedef theClass<type_name> ThisClass;                        \
        typedef baseClass TheBaseClass;                               \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
#define END_MESSAGE_MAP()                                                                         \
    {                                                                                             \
        0, 0, 0, 0, AfxSig_end, AFX_PMSG(nullptr)                                                 \
    }                                                                                             \
    }                                                                                             \
    ;                                                                                             \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    (void)sizeof(ThisClass);                                                                      \
    return &messageMap;                                                                           \
    }

// ---------------------------------------------------------------------------
// Commands, control notifications and WM_NOTIFY

#define ON_COMMAND(id, memberFxn) \
    {WM_COMMAND,                  \
     CN_COMMAND,                  \
     static_cast<WORD>(id),       \
     static_cast<WORD>(id),       \
     AfxSigCmd_v,                 \
     AfxMsgCast(static_cast<void (CCmdTarget::*)()>(memberFxn))},
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND,                                \
     CN_COMMAND,                                \
     static_cast<WORD>(id),                     \
     static_cast<WORD>(idLast),                 \
     AfxSigCmd_RANGE,                           \
     AfxMsgCast(static_cast<void (CCmdTarget::*)(UINT)>(memberFxn))},
#define ON_COMMAND_EX(id, memberFxn) \
    {WM_COMMAND,                     \
     CN_COMMAND,                     \
     static_cast<WORD>(id),          \
     static_cast<WORD>(id),          \
     AfxSigCmd_EX,                   \
     AfxMsgCast(static_cast<BOOL (CCmdTarget::*)(UINT)>(memberFxn))},
#define ON_COMMAND_EX_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND,                                   \
     CN_COMMAND,                                   \
     static_cast<WORD>(id),                        \
     static_cast<WORD>(idLast),                    \
     AfxSigCmd_EX,                                 \
     AfxMsgCast(static_cast<BOOL (CCmdTarget::*)(UINT)>(memberFxn))},
#define ON_UPDATE_COMMAND_UI(id, memberFxn) \
    {WM_COMMAND,                            \
     CN_UPDATE_COMMAND_UI,                  \
     static_cast<WORD>(id),                 \
     static_cast<WORD>(id),                 \
     AfxSigCmdUI,                           \
     AfxMsgCast(static_cast<void (CCmdTarget::*)(CCmdUI*)>(memberFxn))},
#define ON_UPDATE_COMMAND_UI_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND,                                          \
     CN_UPDATE_COMMAND_UI,                                \
     static_cast<WORD>(id),                               \
     static_cast<WORD>(idLast),                           \
     AfxSigCmdUI,                                         \
     AfxMsgCast(static_cast<void (CCmdTarget::*)(CCmdUI*)>(memberFxn))},

#define ON_CONTROL(wNotifyCode, id, memberFxn) \
    {WM_COMMAND,                               \
     static_cast<WORD>(wNotifyCode),           \
     static_cast<WORD>(id),                    \
     static_cast<WORD>(id),                    \
     AfxSigCmd_v,                              \
     AfxMsgCast(static_cast<void (CCmdTarget::*)()>(memberFxn))},
#define ON_CONTROL_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_COMMAND,                                             \
     static_cast<WORD>(wNotifyCode),                         \
     static_cast<WORD>(id),                                  \
     static_cast<WORD>(idLast),                              \
     AfxSigCmd_RANGE,                                        \
     AfxMsgCast(static_cast<void (CCmdTarget::*)(UINT)>(memberFxn))},

#define ON_NOTIFY(wNotifyCode, id, memberFxn)          \
    {WM_NOTIFY,                                        \
     static_cast<WORD>(static_cast<int>(wNotifyCode)), \
     static_cast<WORD>(id),                            \
     static_cast<WORD>(id),                            \
     AfxSigNotify_v,                                   \
     AfxMsgCast(static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(memberFxn))},
#define ON_NOTIFY_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY,                                             \
     static_cast<WORD>(static_cast<int>(wNotifyCode)),      \
     static_cast<WORD>(id),                                 \
     static_cast<WORD>(idLast),                             \
     AfxSigNotify_RANGE,                                    \
     AfxMsgCast(static_cast<void (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(memberFxn))},
#define ON_NOTIFY_EX(wNotifyCode, id, memberFxn)       \
    {WM_NOTIFY,                                        \
     static_cast<WORD>(static_cast<int>(wNotifyCode)), \
     static_cast<WORD>(id),                            \
     static_cast<WORD>(id),                            \
     AfxSigNotify_EX,                                  \
     AfxMsgCast(static_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(memberFxn))},
#define ON_NOTIFY_EX_RANGE(wNotifyCode, id, idLast, memberFxn) \
    {WM_NOTIFY,                                                \
     static_cast<WORD>(static_cast<int>(wNotifyCode)),         \
     static_cast<WORD>(id),                                    \
     static_cast<WORD>(idLast),                                \
     AfxSigNotify_EX,                                          \
     AfxMsgCast(static_cast<BOOL (CCmdTarget::*)(UINT, NMHDR*, LRESULT*)>(memberFxn))},

// Reflected back to the control that sent them (handled in the control class).
#define ON_CONTROL_REFLECT(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE,                 \
     static_cast<WORD>(wNotifyCode),               \
     0,                                            \
     0,                                            \
     AfxSigCmd_v,                                  \
     AfxMsgCast(static_cast<void (CCmdTarget::*)()>(memberFxn))},
#define ON_CONTROL_REFLECT_EX(wNotifyCode, memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE,                    \
     static_cast<WORD>(wNotifyCode),                  \
     0,                                               \
     0,                                               \
     AfxSigCmd_b,                                     \
     AfxMsgCast(static_cast<BOOL (CCmdTarget::*)()>(memberFxn))},
#define ON_NOTIFY_REFLECT(wNotifyCode, memberFxn)      \
    {WM_NOTIFY + WM_REFLECT_BASE,                      \
     static_cast<WORD>(static_cast<int>(wNotifyCode)), \
     0,                                                \
     0,                                                \
     AfxSigNotify_v,                                   \
     AfxMsgCast(static_cast<void (CCmdTarget::*)(NMHDR*, LRESULT*)>(memberFxn))},
#define ON_NOTIFY_REFLECT_EX(wNotifyCode, memberFxn)   \
    {WM_NOTIFY + WM_REFLECT_BASE,                      \
     static_cast<WORD>(static_cast<int>(wNotifyCode)), \
     0,                                                \
     0,                                                \
     AfxSigNotify_b,                                   \
     AfxMsgCast(static_cast<BOOL (CCmdTarget::*)(NMHDR*, LRESULT*)>(memberFxn))},

// A control's own update handler, asked by UpdateDialogControls first.
#define ON_UPDATE_COMMAND_UI_REFLECT(memberFxn) \
    {WM_COMMAND + WM_REFLECT_BASE,              \
     static_cast<WORD>(CN_UPDATE_COMMAND_UI),   \
     0,                                         \
     0,                                         \
     AfxSigCmdUI,                               \
     AfxMsgCast(static_cast<void (CCmdTarget::*)(CCmdUI*)>(memberFxn))},

// Control notifications by control class
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_BN_SETFOCUS(id, memberFxn) ON_CONTROL(BN_SETFOCUS, id, memberFxn)
#define ON_BN_KILLFOCUS(id, memberFxn) ON_CONTROL(BN_KILLFOCUS, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_MAXTEXT(id, memberFxn) ON_CONTROL(EN_MAXTEXT, id, memberFxn)
#define ON_LBN_SELCHANGE(id, memberFxn) ON_CONTROL(LBN_SELCHANGE, id, memberFxn)
#define ON_LBN_DBLCLK(id, memberFxn) ON_CONTROL(LBN_DBLCLK, id, memberFxn)
#define ON_LBN_SELCANCEL(id, memberFxn) ON_CONTROL(LBN_SELCANCEL, id, memberFxn)
#define ON_LBN_SETFOCUS(id, memberFxn) ON_CONTROL(LBN_SETFOCUS, id, memberFxn)
#define ON_LBN_KILLFOCUS(id, memberFxn) ON_CONTROL(LBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_CBN_SELENDCANCEL(id, memberFxn) ON_CONTROL(CBN_SELENDCANCEL, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_DBLCLK(id, memberFxn) ON_CONTROL(CBN_DBLCLK, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
#define ON_STN_DBLCLK(id, memberFxn) ON_CONTROL(STN_DBLCLK, id, memberFxn)

// ---------------------------------------------------------------------------
// User-defined, registered and thread messages

#define ON_MESSAGE(message, memberFxn) \
    {static_cast<UINT>(message),       \
     0,                                \
     0,                                \
     0,                                \
     AfxSig_l_w_l,                     \
     AfxMsgCast(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(memberFxn))},
// The entry keeps the variable's address and reads it at dispatch time, so
// the message may be registered after the map was first used.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn)                      \
    {0xC000,                                                                    \
     0,                                                                         \
     0,                                                                         \
     0,                                                                         \
     reinterpret_cast<UINT_PTR>(static_cast<const UINT*>(&(nMessageVariable))), \
     AfxMsgCast(static_cast<LRESULT (CWnd::*)(WPARAM, LPARAM)>(memberFxn))},
#define ON_THREAD_MESSAGE(message, memberFxn) \
    {static_cast<UINT>(message),              \
     0,                                       \
     0,                                       \
     0,                                       \
     AfxSig_v_w_l,                            \
     AfxMsgCast(static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(memberFxn))},
#define ON_REGISTERED_THREAD_MESSAGE(nMessageVariable, memberFxn)               \
    {0xC000,                                                                    \
     0,                                                                         \
     0,                                                                         \
     0,                                                                         \
     reinterpret_cast<UINT_PTR>(static_cast<const UINT*>(&(nMessageVariable))), \
     AfxMsgCast(static_cast<void (CWinThread::*)(WPARAM, LPARAM)>(memberFxn))},

// ---------------------------------------------------------------------------
// Standard window messages (handler name and signature fixed)

#define _AFX_WM(msg, sig, type, name) {msg, 0, 0, 0, sig, AfxMsgCast(static_cast<type>(&ThisClass::name))},

#define ON_WM_CREATE() _AFX_WM(WM_CREATE, AfxSig_i_CREATE, int (CWnd::*)(LPCREATESTRUCT), OnCreate)
#define ON_WM_NCCREATE() _AFX_WM(WM_NCCREATE, AfxSig_b_CREATE, BOOL (CWnd::*)(LPCREATESTRUCT), OnNcCreate)
#define ON_WM_DESTROY() _AFX_WM(WM_DESTROY, AfxSig_v_v, void (CWnd::*)(), OnDestroy)
#define ON_WM_NCDESTROY() _AFX_WM(WM_NCDESTROY, AfxSig_v_v, void (CWnd::*)(), OnNcDestroy)
#define ON_WM_CLOSE() _AFX_WM(WM_CLOSE, AfxSig_v_v, void (CWnd::*)(), OnClose)
#define ON_WM_TIMER() _AFX_WM(WM_TIMER, AfxSig_v_TIMER, void (CWnd::*)(UINT_PTR), OnTimer)
#define ON_WM_PAINT() _AFX_WM(WM_PAINT, AfxSig_v_v, void (CWnd::*)(), OnPaint)
#define ON_WM_NCPAINT() _AFX_WM(WM_NCPAINT, AfxSig_v_v, void (CWnd::*)(), OnNcPaint)
#define ON_WM_ERASEBKGND() _AFX_WM(WM_ERASEBKGND, AfxSig_b_D, BOOL (CWnd::*)(CDC*), OnEraseBkgnd)
#define ON_WM_SIZE() _AFX_WM(WM_SIZE, AfxSig_v_u_ii, void (CWnd::*)(UINT, int, int), OnSize)
#define ON_WM_MOVE() _AFX_WM(WM_MOVE, AfxSig_v_ii, void (CWnd::*)(int, int), OnMove)
#define ON_WM_SIZING() _AFX_WM(WM_SIZING, AfxSig_v_u_pl, void (CWnd::*)(UINT, LPRECT), OnSizing)
#define ON_WM_MOVING() _AFX_WM(WM_MOVING, AfxSig_v_u_pl, void (CWnd::*)(UINT, LPRECT), OnMoving)
#define ON_WM_GETMINMAXINFO() _AFX_WM(WM_GETMINMAXINFO, AfxSig_v_pl, void (CWnd::*)(MINMAXINFO*), OnGetMinMaxInfo)
#define ON_WM_WINDOWPOSCHANGING() \
    _AFX_WM(WM_WINDOWPOSCHANGING, AfxSig_v_pl, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanging)
#define ON_WM_WINDOWPOSCHANGED() \
    _AFX_WM(WM_WINDOWPOSCHANGED, AfxSig_v_pl, void (CWnd::*)(WINDOWPOS*), OnWindowPosChanged)
#define ON_WM_SHOWWINDOW() _AFX_WM(WM_SHOWWINDOW, AfxSig_v_b_u, void (CWnd::*)(BOOL, UINT), OnShowWindow)
#define ON_WM_ENABLE() _AFX_WM(WM_ENABLE, AfxSig_v_b, void (CWnd::*)(BOOL), OnEnable)
#define ON_WM_SETFOCUS() _AFX_WM(WM_SETFOCUS, AfxSig_v_W_w, void (CWnd::*)(CWnd*), OnSetFocus)
#define ON_WM_KILLFOCUS() _AFX_WM(WM_KILLFOCUS, AfxSig_v_W_w, void (CWnd::*)(CWnd*), OnKillFocus)
#define ON_WM_ACTIVATE() _AFX_WM(WM_ACTIVATE, AfxSig_v_ACTIVATE, void (CWnd::*)(UINT, CWnd*, BOOL), OnActivate)
#define ON_WM_ACTIVATEAPP() _AFX_WM(WM_ACTIVATEAPP, AfxSig_v_b_h, void (CWnd::*)(BOOL, DWORD), OnActivateApp)
#define ON_WM_MOUSEACTIVATE() \
    _AFX_WM(WM_MOUSEACTIVATE, AfxSig_i_W_uu, int (CWnd::*)(CWnd*, UINT, UINT), OnMouseActivate)
#define ON_WM_NCACTIVATE() _AFX_WM(WM_NCACTIVATE, AfxSig_b_b, BOOL (CWnd::*)(BOOL), OnNcActivate)
#define ON_WM_MDIACTIVATE() \
    _AFX_WM(WM_MDIACTIVATE, AfxSig_v_MDIACTIVATE, void (CWnd::*)(BOOL, CWnd*, CWnd*), OnMDIActivate)
#define ON_WM_MOUSEMOVE() _AFX_WM(WM_MOUSEMOVE, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMouseMove)
#define ON_WM_LBUTTONDOWN() _AFX_WM(WM_LBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonDown)
#define ON_WM_LBUTTONUP() _AFX_WM(WM_LBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonUp)
#define ON_WM_LBUTTONDBLCLK() _AFX_WM(WM_LBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnLButtonDblClk)
#define ON_WM_RBUTTONDOWN() _AFX_WM(WM_RBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonDown)
#define ON_WM_RBUTTONUP() _AFX_WM(WM_RBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonUp)
#define ON_WM_RBUTTONDBLCLK() _AFX_WM(WM_RBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnRButtonDblClk)
#define ON_WM_MBUTTONDOWN() _AFX_WM(WM_MBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonDown)
#define ON_WM_MBUTTONUP() _AFX_WM(WM_MBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonUp)
#define ON_WM_MBUTTONDBLCLK() _AFX_WM(WM_MBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnMButtonDblClk)
#define ON_WM_MOUSEWHEEL() _AFX_WM(WM_MOUSEWHEEL, AfxSig_b_u_s_p, BOOL (CWnd::*)(UINT, short, CPoint), OnMouseWheel)
#define ON_WM_CAPTURECHANGED() _AFX_WM(WM_CAPTURECHANGED, AfxSig_v_W_l, void (CWnd::*)(CWnd*), OnCaptureChanged)
#define ON_WM_CANCELMODE() _AFX_WM(WM_CANCELMODE, AfxSig_v_v, void (CWnd::*)(), OnCancelMode)
#define ON_WM_SETCURSOR() _AFX_WM(WM_SETCURSOR, AfxSig_b_W_uu, BOOL (CWnd::*)(CWnd*, UINT, UINT), OnSetCursor)
#define ON_WM_CONTEXTMENU() _AFX_WM(WM_CONTEXTMENU, AfxSig_v_W_p, void (CWnd::*)(CWnd*, CPoint), OnContextMenu)
#define ON_WM_KEYDOWN() _AFX_WM(WM_KEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyDown)
#define ON_WM_KEYUP() _AFX_WM(WM_KEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnKeyUp)
#define ON_WM_CHAR() _AFX_WM(WM_CHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnChar)
#define ON_WM_SYSKEYDOWN() _AFX_WM(WM_SYSKEYDOWN, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyDown)
#define ON_WM_SYSKEYUP() _AFX_WM(WM_SYSKEYUP, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysKeyUp)
#define ON_WM_SYSCHAR() _AFX_WM(WM_SYSCHAR, AfxSig_v_u_u_u, void (CWnd::*)(UINT, UINT, UINT), OnSysChar)
#define ON_WM_GETDLGCODE() _AFX_WM(WM_GETDLGCODE, AfxSig_u_v, UINT (CWnd::*)(), OnGetDlgCode)
#define ON_WM_HSCROLL() _AFX_WM(WM_HSCROLL, AfxSig_v_SCROLL, void (CWnd::*)(UINT, UINT, CScrollBar*), OnHScroll)
#define ON_WM_VSCROLL() _AFX_WM(WM_VSCROLL, AfxSig_v_SCROLL, void (CWnd::*)(UINT, UINT, CScrollBar*), OnVScroll)
#define ON_WM_NCCALCSIZE() _AFX_WM(WM_NCCALCSIZE, AfxSig_v_b_pl, void (CWnd::*)(BOOL, NCCALCSIZE_PARAMS*), OnNcCalcSize)
#define ON_WM_NCHITTEST() _AFX_WM(WM_NCHITTEST, AfxSig_l_p, LRESULT (CWnd::*)(CPoint), OnNcHitTest)
#define ON_WM_NCMOUSEMOVE() _AFX_WM(WM_NCMOUSEMOVE, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcMouseMove)
#define ON_WM_NCLBUTTONDOWN() _AFX_WM(WM_NCLBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcLButtonDown)
#define ON_WM_NCLBUTTONUP() _AFX_WM(WM_NCLBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcLButtonUp)
#define ON_WM_NCLBUTTONDBLCLK() \
    _AFX_WM(WM_NCLBUTTONDBLCLK, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcLButtonDblClk)
#define ON_WM_NCRBUTTONDOWN() _AFX_WM(WM_NCRBUTTONDOWN, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcRButtonDown)
#define ON_WM_NCRBUTTONUP() _AFX_WM(WM_NCRBUTTONUP, AfxSig_v_u_p, void (CWnd::*)(UINT, CPoint), OnNcRButtonUp)
#define ON_WM_SYSCOMMAND() _AFX_WM(WM_SYSCOMMAND, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), OnSysCommand)
#define ON_WM_ENTERIDLE() _AFX_WM(WM_ENTERIDLE, AfxSig_v_u_W, void (CWnd::*)(UINT, CWnd*), OnEnterIdle)
#define ON_WM_CTLCOLOR() _AFX_WM(WM_CTLCOLOR, AfxSig_hbr_D_W_u, HBRUSH (CWnd::*)(CDC*, CWnd*, UINT), OnCtlColor)
#define ON_WM_DRAWITEM() _AFX_WM(WM_DRAWITEM, AfxSig_v_i_pl, void (CWnd::*)(int, LPDRAWITEMSTRUCT), OnDrawItem)
#define ON_WM_MEASUREITEM() \
    _AFX_WM(WM_MEASUREITEM, AfxSig_v_i_pl, void (CWnd::*)(int, LPMEASUREITEMSTRUCT), OnMeasureItem)
#define ON_WM_COMPAREITEM() \
    _AFX_WM(WM_COMPAREITEM, AfxSig_i_i_pl, int (CWnd::*)(int, LPCOMPAREITEMSTRUCT), OnCompareItem)
#define ON_WM_DELETEITEM() _AFX_WM(WM_DELETEITEM, AfxSig_v_i_pl, void (CWnd::*)(int, LPDELETEITEMSTRUCT), OnDeleteItem)
#define ON_WM_CHARTOITEM() _AFX_WM(WM_CHARTOITEM, AfxSig_i_u_W_u, int (CWnd::*)(UINT, CListBox*, UINT), OnCharToItem)
#define ON_WM_VKEYTOITEM() _AFX_WM(WM_VKEYTOITEM, AfxSig_i_u_W_u, int (CWnd::*)(UINT, CListBox*, UINT), OnVKeyToItem)
#define ON_WM_PARENTNOTIFY() _AFX_WM(WM_PARENTNOTIFY, AfxSig_v_u_l, void (CWnd::*)(UINT, LPARAM), OnParentNotify)
#define ON_WM_SETTINGCHANGE() _AFX_WM(WM_SETTINGCHANGE, AfxSig_v_u_pl, void (CWnd::*)(UINT, LPCTSTR), OnSettingChange)
#define ON_WM_SYSCOLORCHANGE() _AFX_WM(WM_SYSCOLORCHANGE, AfxSig_v_v, void (CWnd::*)(), OnSysColorChange)
#define ON_WM_DISPLAYCHANGE() \
    _AFX_WM(WM_DISPLAYCHANGE, AfxSig_v_u_DISPLAY, void (CWnd::*)(UINT, int, int), OnDisplayChange)
#define ON_WM_FONTCHANGE() _AFX_WM(WM_FONTCHANGE, AfxSig_v_v, void (CWnd::*)(), OnFontChange)
#define ON_WM_PALETTECHANGED() _AFX_WM(WM_PALETTECHANGED, AfxSig_v_W_w, void (CWnd::*)(CWnd*), OnPaletteChanged)
#define ON_WM_QUERYNEWPALETTE() _AFX_WM(WM_QUERYNEWPALETTE, AfxSig_b_v, BOOL (CWnd::*)(), OnQueryNewPalette)
#define ON_WM_INITMENUPOPUP() \
    _AFX_WM(WM_INITMENUPOPUP, AfxSig_v_M_u_b, void (CWnd::*)(CMenu*, UINT, BOOL), OnInitMenuPopup)
#define ON_WM_MENUSELECT() _AFX_WM(WM_MENUSELECT, AfxSig_v_u_u_M, void (CWnd::*)(UINT, UINT, HMENU), OnMenuSelect)

// Reflected window messages, handled by the control that caused them
#define ON_WM_CTLCOLOR_REFLECT()    \
    {WM_CTLCOLOR + WM_REFLECT_BASE, \
     0,                             \
     0,                             \
     0,                             \
     AfxSig_hbr_D_u,                \
     AfxMsgCast(static_cast<HBRUSH (CWnd::*)(CDC*, UINT)>(&ThisClass::CtlColor))},
#define ON_WM_DRAWITEM_REFLECT()    \
    {WM_DRAWITEM + WM_REFLECT_BASE, \
     0,                             \
     0,                             \
     0,                             \
     AfxSig_v_pl_reflect,           \
     AfxMsgCast(static_cast<void (CWnd::*)(LPDRAWITEMSTRUCT)>(&ThisClass::DrawItem))},
#define ON_WM_MEASUREITEM_REFLECT()    \
    {WM_MEASUREITEM + WM_REFLECT_BASE, \
     0,                                \
     0,                                \
     0,                                \
     AfxSig_v_pl_reflect,              \
     AfxMsgCast(static_cast<void (CWnd::*)(LPMEASUREITEMSTRUCT)>(&ThisClass::MeasureItem))},
#define ON_WM_DELETEITEM_REFLECT()    \
    {WM_DELETEITEM + WM_REFLECT_BASE, \
     0,                               \
     0,                               \
     0,                               \
     AfxSig_v_pl_reflect,             \
     AfxMsgCast(static_cast<void (CWnd::*)(LPDELETEITEMSTRUCT)>(&ThisClass::DeleteItem))},
#define ON_WM_COMPAREITEM_REFLECT()    \
    {WM_COMPAREITEM + WM_REFLECT_BASE, \
     0,                                \
     0,                                \
     0,                                \
     AfxSig_i_pl_reflect,              \
     AfxMsgCast(static_cast<int (CWnd::*)(LPCOMPAREITEMSTRUCT)>(&ThisClass::CompareItem))},
