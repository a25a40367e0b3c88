// Cross-fading of painted elements when their state changes.
//
// An element that animates (a bar button, a push button, a scroll-bar part)
// is a CExtAnimationClient: before and after a change of its state it paints
// itself off-screen and keeps both pictures. Its CExtAnimationSite, usually
// the window that hosts it, runs a window timer that advances the client's
// step counter; on every step the element is repainted as the old picture
// with the new one blended over it at a growing opacity. How many steps, and
// how many milliseconds per step, the installed paint manager decides per
// kind of animation (CExtPmAnimationServices), so a theme can switch
// animations off or make them faster or slower. CExtAnimationSingleton is
// site and client at once, for controls with a single element.
//
// Everything runs on the thread that owns the host window.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/bitmap.h"
#include "toolkit/base/hook_sink.h"
#include "toolkit/base/pm_bridge.h"

class CExtAnimationClient;
class CExtAnimationSite;

// The number of steps of an animation and the milliseconds per step.
class CExtAnimationParameters
{
public:
    constexpr CExtAnimationParameters(int nStepCount = 0, int nStepTime = 0)
        : m_nStepCount(nStepCount), m_nStepTime(nStepTime)
    {}
    virtual ~CExtAnimationParameters() = default;

    virtual int GetStepCount() const;
    virtual void SetStepCount(int nStepCount);
    virtual int GetStepTime() const;
    virtual void SetStepTime(int nStepTime);

protected:
    int m_nStepCount;
    int m_nStepTime;
};

// The process-wide parameter sets (step count, milliseconds per step). The
// first means no animation: the base paint manager answers it for every
// request; themes answer one of the next three per kind of control.
extern CExtAnimationParameters g_AnimationParametersNone; // (0, 0)
extern CExtAnimationParameters g_AnimationParameters5x40; // (5, 40)
extern CExtAnimationParameters g_AnimationParameters6x40; // (6, 40)
extern CExtAnimationParameters g_AnimationParameters7x40; // (7, 40)
extern CExtAnimationParameters g_AnimationParameters4x80; // (4, 80)

// What animation asks of the paint-manager holder: the installed paint
// manager's animation parameters and whether desktop composition is on. The
// theme subsystem's holder offers them by deriving from this class beside
// CExtPmHolder.
class CExtPmAnimationServices
{
public:
    virtual ~CExtPmAnimationServices() = default;

    // The installed paint manager's parameters for a kind of animation of
    // an element (pHelperSrc: the element's window, or nullptr), or nullptr
    // when it has none.
    virtual const CExtAnimationParameters* PmGetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                                    const CExtAnimationClient* pClient,
                                                                    LPARAM lParam) = 0;
    // Whether the desktop window manager composes the screen.
    virtual bool PmIsCompositionEnabled() = 0;

    // The services of the process's holder, nullptr when it offers none.
    static CExtPmAnimationServices* Get();
    // PmGetAnimationParameters of the holder; nullptr without one.
    static const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind, CObject* pHelperSrc,
                                                                 const CExtAnimationClient* pClient, LPARAM lParam);
    // PmIsCompositionEnabled of the holder; false without one.
    static bool IsCompositionEnabled();
};

// An element that cross-fades between two looks.
class CExtAnimationClient
{
public:
    // Registers with the site (when given) unless it already lists the
    // client. nStepCount and nStepTime are the defaults used when the paint
    // manager gives no parameters; pRect is the element rectangle.
    explicit CExtAnimationClient(CExtAnimationSite* pSite = nullptr, bool bEnabled = true, bool bNonClient = false,
                                 int nStep = 0, int nStepCount = 0, int nStepTime = 0, const RECT* pRect = nullptr);
    // Unregisters from the site (without deleting) and frees both pictures.
    virtual ~CExtAnimationClient();
    CExtAnimationClient(const CExtAnimationClient&) = delete;
    CExtAnimationClient& operator=(const CExtAnimationClient&) = delete;

    // A locked client paints no animation frames.
    virtual void LockAnimation();
    // The new lock counter; an unlocked client stays at 0.
    virtual int UnlockAnimation();
    // Disabled, or locked.
    virtual bool IsAnimationLocked() const;

    virtual CExtAnimationSite* GetAnimationSite();
    // Leaves the old site and registers with the new one (unless it already
    // lists the client); nothing when unchanged.
    virtual void SetAnimationSite(CExtAnimationSite* pSite);

    // The picture before the change (false) or after it (true).
    virtual CExtBitmap& GetAnimationImage(bool bEnd);
    // Both pictures empty.
    virtual bool IsAnimationStateEmpty() const;
    // Empties both pictures and sets the step to 0.
    virtual void EmptyAnimationState();

    virtual int GetAnimationStep() const;
    virtual void SetAnimationStep(int nStep);
    // The defaults used when the paint manager gives no parameters.
    virtual int GetAnimationStepCount() const;
    virtual void SetAnimationStepCount(int nStepCount);
    virtual int GetAnimationStepTime() const;
    virtual void SetAnimationStepTime(int nStepTime);

    // The element lies in the host window's non-client area (its rectangle
    // is then in window coordinates). The setters answer whether the flag
    // changed.
    virtual bool IsNonClientElement() const;
    virtual bool SetNonClientElement(bool bNonClient);
    virtual bool IsAnimationEnabled() const;
    virtual bool EnableAnimation(bool bEnable);

    // Listed by its site, enabled, holding a picture, with a non-empty
    // element rectangle, and its step below the step count of the kind
    // (which is not 0).
    virtual bool IsAnimationRunning(int nAnimationKind);

    // In host-window client coordinates, or window coordinates for a
    // non-client element.
    virtual CRect GetElementRect() const;
    virtual void SetElementRect(const RECT& rcElement);

    // Takes the picture of what the DC shows within the rectangle: the old
    // end picture becomes the start picture, the new one the end picture;
    // the rectangle becomes the element rectangle and the step 0. With
    // bStart the site starts the animation, otherwise stops it. False when
    // the client cannot animate (no host window, not listed by a site,
    // disabled, no steps for the kind) or the picture cannot be taken.
    virtual bool CaptureFrame(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind);
    // Paints the element's current look into the DC (components do it; here
    // nothing).
    virtual void PaintAnimatedElement(CDC& dc, const RECT& rcElement, bool bStart, int nAnimationKind);
    // A new end picture was taken (nothing here).
    virtual void OnAnimationFrameCaptured(CExtBitmap& bmpEnd);
    // Invalidates the element in the host window (with erase): its client
    // rectangle, or for a non-client element that part of the frame.
    virtual void InvalidateElement();
    // Draws the current frame: the start picture with the end picture
    // blended over it at (step + 1) / step count. False when no frame is
    // to be drawn (locked, not running, a picture missing); true also when
    // the element lies outside the DC's clipping (nothing drawn).
    virtual bool PaintAnimationFrame(CDC& dc);

    // Step 0, or the step count of the kind (the last look).
    virtual void ResetAnimationStep(int nAnimationKind);
    virtual void FinishAnimationStep(int nAnimationKind);
    // From the paint manager's parameters of the kind, or the defaults.
    virtual int GetStepCountForKind(int nAnimationKind);
    virtual int GetStepTimeForKind(int nAnimationKind);
    // Asks the installed paint manager (with no window; components pass
    // their own window so that a theme can choose per kind of control).
    virtual const CExtAnimationParameters* GetAnimationParameters(int nAnimationKind);

    virtual int GetAnimationKind() const;
    virtual void SetAnimationKind(int nAnimationKind);

    // Paints the element off-screen in its host window and takes the
    // picture (CaptureWindowState with the site's host window and the
    // element rectangle).
    bool CaptureHostState(bool bStart, int nAnimationKind);
    // The same for a given window and rectangle: the element is painted into
    // an off-screen surface laid over the window's DC (the window DC for a
    // non-client element, its client area clipped away; else the client
    // DC), CaptureFrame takes the picture, and the surface is discarded
    // without touching the window.
    bool CaptureWindowState(HWND hWnd, const RECT& rcElement, bool bStart, int nAnimationKind);

protected:
    friend class CExtAnimationSite; // a site that goes away first clears m_pSite

    enum eAnimationClientFlags : DWORD
    {
        ACF_ENABLED = 0x01,
        ACF_NON_CLIENT = 0x02,
    };

    // The checks before a capture: a host window, a site that lists the
    // client, enabled, steps for the kind.
    bool CanCapture(HWND hWnd, int nAnimationKind);

    CExtAnimationSite* m_pSite;
    CExtBitmap m_bmpStart;
    CExtBitmap m_bmpEnd;
    int m_nStep;
    int m_nStepCount;
    int m_nStepTime;
    DWORD m_dwAnimationFlags;
    CRect m_rcElement;
    int m_nLockCount;
    int m_nAnimationKind;
};

// A window that hosts animated elements: keeps its clients, runs their
// timers (one per distinct step time, ids 8700 to 9699) and watches its host
// window's messages through a hook sink at the end of the window's chain.
class CExtAnimationSite : public CExtPmBridge
{
public:
    // The sink on the host window's chain; it belongs to the site and is
    // never deleted by the chain.
    class AnimationHookSink : public CExtHookSink
    {
    public:
        AnimationHookSink();
        ~AnimationHookSink() override;

        bool IsAutoDelete() override;
        // WM_DESTROY and WM_NCDESTROY of the host window tell the site it is
        // unhooked; its other messages go to the site's OnHostMessage.
        bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;

        CExtAnimationSite* GetSite() const { return m_pSite; }
        // With bAttach, attaches the sink at the end of the host window's
        // chain; tells the site either way. False without a site or host
        // window, or when the attachment fails.
        bool HookHost(bool bAttach);
        // Tells the site it is unhooked.
        void NotifyDetached();
        // Nothing when unchanged; otherwise tells the old site, takes the
        // new one and HookHost(bAttach).
        void SetSite(CExtAnimationSite* pSite, bool bAttach);

    private:
        CExtAnimationSite* m_pSite;
    };

    // Joins the paint-manager list at the tail.
    explicit CExtAnimationSite(bool bEnabled = true);
    // Leaves the list, unhooks the host window and removes all clients
    // without deleting them.
    ~CExtAnimationSite() override;

    // The bridge serves the host window.
    HWND GetBridgedHwnd() override;
    // Stops every animation and empties the pictures (the next change of
    // state captures fresh ones); then, for the installed paint manager,
    // re-frames and redraws the host window.
    void OnPaintManagerChanged(CExtPaintManager* pPM) override;

    virtual bool IsSiteAnimationEnabled() const;
    virtual void EnableSiteAnimation(bool bEnable);
    // Enabled, and the host window exists.
    virtual bool IsSiteAnimationActive();

    // The number of clients when both flags are true, else 0 (the site's
    // own operations ask with both).
    virtual INT_PTR GetClientCount(bool bCountClients = true, bool bCountElements = true) const;
    // nullptr when out of range.
    virtual CExtAnimationClient* GetClientAt(INT_PTR nIndex);
    // False for nullptr, an index outside 0..count, or a client already
    // listed.
    virtual bool InsertClient(INT_PTR nIndex, CExtAnimationClient* pClient);
    // -1 when not listed.
    virtual INT_PTR FindClient(const CExtAnimationClient* pClient) const;
    // Removes nCount clients from nIndex (-1: all from it), stopping their
    // animations and, with bDelete, deleting them; the number removed.
    virtual INT_PTR RemoveClients(INT_PTR nIndex, INT_PTR nCount = -1, bool bDelete = false);

    // The window whose timers and messages drive the animations. Each host
    // supplies it; nullptr here (also while the site is being destroyed, so
    // that nothing reaches a window whose owner is gone).
    virtual HWND GetAnimationHostWindow();
    virtual WORD GetFirstTimerId();
    virtual WORD GetLastTimerId();

    // Starts (or restarts) the client's animation of that kind on the timer
    // of its step time, taking the lowest free id for a new step time.
    virtual bool StartClientAnimation(CExtAnimationClient* pClient, int nAnimationKind);
    // Ends the client's animation: its timer is killed with its last user,
    // the element is invalidated and shows its last step.
    virtual void StopClientAnimation(CExtAnimationClient* pClient);
    // A message of the host window; true consumes it (lResult answers).
    virtual bool OnHostMessage(LRESULT& lResult, HWND hWnd, UINT nMessage, WPARAM wParam, LPARAM lParam);
    // One tick of an animation timer: false when the id is not one.
    virtual bool OnAnimationTimer(UINT_PTR nTimerId);
    virtual void OnHostHooked();
    virtual void OnHostUnhooked();
    // Puts the hook sink in the host window's chain (with bAttach) for this
    // site; answers whether it is there.
    virtual bool HookHostWindow(bool bAttach = true);
    // The sink forgets the site (it stays in the chain, passing everything on).
    virtual void UnhookHostWindow();
    virtual bool RequestClientAnimation(CExtAnimationClient* pClient, int nAnimationKind);
    // Dispatches the host window's pending timer messages, then its pending
    // mouse messages; when anything was dispatched, the pending paint
    // messages too, answering whether any was. False when disabled.
    virtual bool FlushAnimationMessages();
    // The timer of that id was killed (nothing here).
    virtual void OnAnimationTimerReleased(UINT_PTR nTimerId);

    // InsertClient at the end.
    bool RegisterClient(CExtAnimationClient* pClient);
    // True when exactly one client was removed.
    bool UnregisterClient(CExtAnimationClient* pClient, bool bDelete = false);

protected:
    enum eAnimationSiteFlags : DWORD
    {
        ASF_ENABLED = 0x01,
    };

    typedef CMap<CExtAnimationClient*, CExtAnimationClient*, WORD, WORD> ClientTimerMap_t;
    typedef CMap<WORD, WORD, WORD, WORD> StepTimeTimerMap_t;

    // Whether some step time uses the timer id.
    bool IsTimerIdInUse(WORD nTimerId) const;

    CTypedPtrArray<CPtrArray, CExtAnimationClient*> m_arrClients;
    ClientTimerMap_t m_mapClientTimers;     // client -> timer id
    StepTimeTimerMap_t m_mapStepTimeTimers; // milliseconds per step -> timer id
    DWORD m_dwSiteFlags;
    AnimationHookSink m_hookSink;
};

// Site and client at once: a control with a single animated element.
class CExtAnimationSingleton : public CExtAnimationSite, public CExtAnimationClient
{
public:
    // The client part registers with the site part.
    explicit CExtAnimationSingleton(bool bEnabled = true, int nStep = 0, int nStepCount = 0, int nStepTime = 0,
                                    const RECT* pRect = nullptr);
    ~CExtAnimationSingleton() override;
};
