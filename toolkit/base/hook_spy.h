// CExtHookSpy: the mix-in through which an object watches input that is not
// addressed to it (a click outside a combo box's drop-down list closes the
// list). The toolkit installs at most one thread hook of each of seven
// kinds and shares it among the registered spies: the hook comes with the first spy
// of its kind and goes with the last, and belongs to the thread that
// registered that first spy. Each spy says which kinds it wants, where it
// stands in the order, and at which stages of routing it wants to be asked;
// the raw hook data reaches it as ordinary window messages (MSG records).
//
// The kind lists are process-wide and not locked: spies are registered,
// unregistered and called on the user-interface thread.
#pragma once

#include "framework/framework.h"

class CExtHookSpy
{
public:
    // Kind bits (a spy's flags and the registration masks) and routing bits.
    enum eHookSpyFlags : DWORD
    {
        HSF_MOUSE_MOVE = 0x00000001,        // WM_MOUSEMOVE
        HSF_MOUSE_MOVE_NC = 0x00000002,     // WM_NCMOUSEMOVE
        HSF_MOUSE_CLICK = 0x00000004,       // client-area button messages
        HSF_MOUSE_CLICK_NC = 0x00000008,    // non-client button messages
        HSF_MOUSE_WHEEL = 0x00000010,       // WM_MOUSEWHEEL
        HSF_MOUSE_ALL = 0x0000001F,         // the mouse hook (WH_MOUSE)
        HSF_KEYBOARD = 0x00000020,          // WH_KEYBOARD
        HSF_GET_MESSAGE = 0x00000040,       // WH_GETMESSAGE
        HSF_SYS_MSG_FILTER = 0x00000080,    // WH_SYSMSGFILTER
        HSF_CALL_WND_PROC = 0x00000100,     // WH_CALLWNDPROC
        HSF_CALL_WND_PROC_RET = 0x00000200, // WH_CALLWNDPROCRET
        // WH_CBT: focus changes, activation, window creation, move/size.
        // Unlike the window-procedure kinds it costs the thread nothing per
        // message, so a spy that needs only such events asks for this one.
        HSF_CBT = 0x00000400,
        HSF_ALL_KINDS = 0x000007FF,
        HSF_FIRST_CHANCE = 0x20000000,  // OnHookSpyFirstChance before the typed operation
        HSF_SECOND_CHANCE = 0x40000000, // OnHookSpySecondChance before the typed operation
        HSF_LAST_CHANCE = 0x80000000,   // OnHookSpyLastChance after it
        HSF_ROUTING = 0xE0000000,
        HSF_ALL = 0xFFFFFFFF,
    };
    enum eHookSpyOptions : BYTE
    {
        // Mouse events of the client area reach the spy in the client
        // coordinates of the window under the mouse (else in screen ones).
        HSO_CLIENT_COORDINATES = 0x01,
    };

    // The registered spies of one hook kind, with the hook while there are any.
    class HookKindList;

    // A non-zero mask registers the spy at the head of the lists (HookSpy).
    explicit CExtHookSpy(DWORD dwMask = 0);
    // Unregisters the spy from every kind.
    virtual ~CExtHookSpy();
    CExtHookSpy(const CExtHookSpy&) = delete;
    CExtHookSpy& operator=(const CExtHookSpy&) = delete;

    // Raw events, as the hooks report them; true when the spy has handled
    // the event. The defaults translate the event into a message and route it.
    virtual bool HookSpyMouseWheel(WPARAM wParam, MOUSEHOOKSTRUCTEX* pMHS);
    virtual bool HookSpyMouseMove(HWND hWnd, WPARAM wParam, int x, int y);
    virtual bool HookSpyMouseClick(HWND hWnd, UINT nMessage, WPARAM wParam, int x, int y);
    virtual bool HookSpyKey(UINT nVirtualKey, UINT nRepeatCount, UINT nKeyFlags);
    // bCallNextHook and lResult arrive as true and 0; a handled event makes
    // the hook answer lResult when the spy cleared bCallNextHook, else what
    // the next hook answers.
    virtual bool HookSpyGetMessage(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam);
    virtual bool HookSpySysMsgFilter(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam);
    // wParam is 1 when the message was sent by the current thread, else 0.
    virtual bool HookSpyCallWndProc(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam);
    virtual bool HookSpyCallWndProcRet(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam);
    // The raw event only (no message is routed; the default is false). A
    // handled event with bCallNextHook cleared answers lResult, non-zero
    // refusing the action (HCBT_SETFOCUS: wParam gains the focus, lParam
    // loses it).
    virtual bool HookSpyCbt(bool& bCallNextHook, LRESULT& lResult, int nCode, WPARAM wParam, LPARAM lParam);

    // The stages of routing of a translated message; true when handled.
    virtual bool OnHookSpyFirstChance(MSG* pMSG);
    virtual bool OnHookSpySecondChance(MSG* pMSG);
    virtual bool OnHookSpyLastChance(MSG* pMSG);
    virtual bool OnHookSpyMouseWheelMsg(MSG* pMSG);
    virtual bool OnHookSpyMouseMoveMsg(MSG* pMSG);
    virtual bool OnHookSpyMouseClickMsg(MSG* pMSG);
    virtual bool OnHookSpyKeyMsg(MSG* pMSG);
    virtual bool OnHookSpyGetMsg(MSG* pMSG);
    virtual bool OnHookSpyCallWndProcMsg(MSG* pMSG);
    virtual bool OnHookSpyCallWndProcRetMsg(MSG* pMSG);

    // Registers the spy for the kinds of the mask (mask 0: UnhookSpy of
    // everything); registering again for more mouse bits widens its interest
    // without moving it. The routing bits of the mask are taken when the
    // spy holds a kind afterwards. Answers the spy's flags.
    DWORD HookSpy(DWORD dwMask = HSF_ALL, bool bAddToHead = true);
    // Unregisters the spy from the kinds of the mask; the routing bits of the
    // mask go when it holds no kind any more. Answers the spy's flags.
    DWORD UnhookSpy(DWORD dwMask = HSF_ALL);
    // Whether any kind list holds the spy (false for a zero mask).
    bool IsHooked(DWORD dwMask = HSF_ALL) const;

    DWORD GetHookSpyFlags() const { return m_dwHookSpyFlags; }

    // The list of the kind that bit belongs to, nullptr for a routing bit or 0.
    static const HookKindList* GetKindList(DWORD dwKindBit);

protected:
    // Routes a translated message through the stages the spy's routing bits
    // select, with the typed operation pfnTyped in the middle.
    bool RouteMessage(MSG* pMSG, bool (CExtHookSpy::*pfnTyped)(MSG*), bool bLastChanceWhenUnhooked = false);

    DWORD m_dwHookSpyFlags;
    BYTE m_nHookSpyOptions;
};

class CExtHookSpy::HookKindList
{
public:
    DWORD GetKindBits() const { return m_dwKindBits; }
    // The installed thread hook, nullptr when no spy is registered or the
    // hook could not be installed.
    HHOOK GetHook() const { return m_hHook; }
    INT_PTR GetSpyCount() const { return m_listSpies.GetCount(); }

private:
    friend class CExtHookSpy;
    HookKindList(int nHookId, HOOKPROC pfnHookProc, DWORD dwKindBits);
    ~HookKindList();
    HookKindList(const HookKindList&) = delete;
    HookKindList& operator=(const HookKindList&) = delete;

    bool Contains(CExtHookSpy* pSpy) const;
    void Register(CExtHookSpy* pSpy, DWORD dwMask, bool bAddToHead);
    void Unregister(CExtHookSpy* pSpy, DWORD dwMask);
    // Offers an event to the spies holding dwKindBit, in list order, until
    // one handles it; every spy sees it at most once, and one that leaves
    // the list before its turn is skipped.
    template <class Fn>
    bool Walk(DWORD dwKindBit, Fn fn);

    static HookKindList* GetLists(); // the seven, in the order of the kind bits
    static LRESULT CALLBACK MouseProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK KeyboardProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK GetMessageProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK SysMsgFilterProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProcProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CallWndProcRetProc(int nCode, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK CbtProc(int nCode, WPARAM wParam, LPARAM lParam);
    LRESULT CallRawOperation(int nCode, WPARAM wParam, LPARAM lParam,
                             bool (CExtHookSpy::*pfnRaw)(bool&, LRESULT&, int, WPARAM, LPARAM));

    CTypedPtrList<CPtrList, CExtHookSpy*> m_listSpies;
    CMap<CExtHookSpy*, CExtHookSpy*, bool, bool> m_mapSpies; // the same spies, for membership tests
    HHOOK m_hHook;
    int m_nHookId;
    HOOKPROC m_pfnHookProc;
    DWORD m_dwKindBits;
};
