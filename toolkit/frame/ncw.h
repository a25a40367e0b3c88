// CExtNCW<Base>: the non-client skin (CExtNcFrameImpl) joined to a frame or
// dialog class (CExtNCW<CMDIFrameWnd>, CExtNCW<CExtResizableDialog>): the
// window's caption, borders and caption buttons are drawn by the theme. The
// skin sees every message before and after the window's own procedure.
//
// An MDI frame hooks its watcher (nc_frame_watch_mdimf.h) to its MDI client
// when it is created: the children's rearrangements happen behind a cover,
// and so do the window-list commands; the watcher is released with the
// frame.
//
// Run-time class macros cannot name a template instance: a class derived
// from CExtNCW<X> names X in IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE, while
// BEGIN_MESSAGE_MAP may name CExtNCW<X> (its map is X's).
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/nc_frame_impl.h"
#include "toolkit/frame/nc_frame_watch_mdimf.h"
#include "toolkit/frame/resizable_dialog.h"

#include <type_traits>

// What a frame host adds to the skin: a new title or menu repaints the
// skinned caption at once.
// A resizable dialog host combines the skin's tracking limits with its own
// (the dialog never gets smaller than it first was).
template <class Base, int nKind = std::is_base_of<CFrameWnd, Base>::value ? 1
                                  : std::is_base_of<CExtWA, Base>::value  ? 2
                                                                          : 0>
class CExtNCWHostBase : public Base
{
public:
    using Base::Base;
    CExtNCWHostBase() = default;

protected:
    // The skin's own adjustment of the tracking limits.
    virtual bool OnHostAdjustSkinMinMax(MINMAXINFO*) { return false; }
};

template <class Base>
class CExtNCWHostBase<Base, 2> : public Base
{
public:
    using Base::Base;
    CExtNCWHostBase() = default;

    bool GetTrackSizeLimits(MINMAXINFO* pMMI) override
    {
        OnHostAdjustSkinMinMax(pMMI);
        return Base::GetTrackSizeLimits(pMMI);
    }

protected:
    virtual bool OnHostAdjustSkinMinMax(MINMAXINFO*) { return false; }
};

template <class Base>
class CExtNCWHostBase<Base, 1> : public Base
{
public:
    using Base::Base;
    CExtNCWHostBase() = default;

    void OnUpdateFrameTitle(BOOL bAddToTitle) override
    {
        Base::OnUpdateFrameTitle(bAddToTitle);
        if (::IsWindow(this->GetSafeHwnd()))
            this->SendMessage(WM_NCPAINT, 0, 0);
    }
    void OnUpdateFrameMenu(HMENU hMenuAlt) override
    {
        Base::OnUpdateFrameMenu(hMenuAlt);
        if (::IsWindow(this->GetSafeHwnd()))
            this->SendMessage(WM_NCPAINT, 0, 0);
    }

protected:
    virtual bool OnHostAdjustSkinMinMax(MINMAXINFO*) { return false; }
};

template <class Base>
class CExtNCW : public CExtNCWHostBase<Base>, public CExtNcFrameImpl
{
public:
    using CExtNCWHostBase<Base>::CExtNCWHostBase;
    CExtNCW() { m_wndWatchMDIMF.SetFrame(this, nullptr); }

    // Whether the skin paints the non-client area now.
    bool NcFrameImpl_IsSkinActive() const { return IsSkinActive(); }

    // The host side of the skin.
    HWND HostHwnd() const override { return this->GetSafeHwnd(); }

    // Both sides answer the same paint manager.
    CExtPaintManager* GetPaintManager() const override { return CExtNcFrameImpl::GetPaintManager(); }

    void PreSubclassWindow() override
    {
        if (m_bSubclassing)
            return;
        m_bSubclassing = true;
        Base::PreSubclassWindow();
        CExtNcFrameImpl::AttachToHost();
        m_bSubclassing = false;
    }
    void AttachToHost() override { PreSubclassWindow(); }

    // A dialog host answers the limits through its own tracking limits,
    // which take the skin's first; other hosts take the skin's alone.
    bool AdjustMinMaxInfo(MINMAXINFO* pMinMaxInfo) override
    {
        if constexpr (std::is_base_of<CExtWA, Base>::value)
            return this->GetTrackSizeLimits(pMinMaxInfo);
        else
            return CExtNcFrameImpl::AdjustMinMaxInfo(pMinMaxInfo);
    }

    void CalcWindowRect(LPRECT lpClientRect, UINT nAdjustType = CWnd::adjustBorder) override
    {
        if (IsSkinActive() && !IsDwmCaptionMode())
            AdjustFrameRect(lpClientRect, nAdjustType);
        else
            Base::CalcWindowRect(lpClientRect, nAdjustType);
    }

    BOOL DestroyWindow() override
    {
        m_wndWatchMDIMF.UnhookAllWindows();
        return Base::DestroyWindow();
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        const HWND hWnd = this->GetSafeHwnd();
        LRESULT lResult = 0;
        if (PreFilterRegisteredMsg(lResult, message, wParam, lParam) || !::IsWindow(hWnd))
            return lResult;
        if (!IsSkinActive())
        {
            DropSkinRegion();
            lResult = Base::WindowProc(message, wParam, lParam);
            // A menu bar created with the frame takes the platform menu
            // away: from then on the skin and its MDI watcher take over.
            if (message == WM_CREATE && lResult != -1 && ::IsWindow(hWnd) && IsSkinActive())
                this->TakeOverAfterCreate(hWnd, wParam, lParam);
            return lResult;
        }
        if (message == WM_DESTROY)
            m_wndWatchMDIMF.UnhookAllWindows();
        if (PreWindowProc(lResult, message, wParam, lParam))
            return lResult;
        lResult = Base::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
            PostWindowProc(lResult, message, wParam, lParam);
        if constexpr (std::is_base_of<CMDIFrameWnd, Base>::value)
        {
            // The watcher takes over the MDI client's rearrangements.
            if (message == WM_CREATE && lResult != -1 && ::IsWindow(hWnd))
                HookMdiWatcher(hWnd);
        }
        return lResult;
    }

    // The skin became active within the window's creation, which it did not
    // see: it takes the steps it takes around every creation (the window
    // counts as created, so a caption bridge such as the ribbon gets the
    // caption band; the frame laid out again), then the watcher hooks.
    void TakeOverAfterCreate(HWND hWnd, WPARAM wParam, LPARAM lParam)
    {
        LRESULT lSkin = 0;
        PostWindowProc(lSkin, WM_CREATE, wParam, lParam);
        if (!::IsWindow(hWnd))
            return;
        PreWindowProc(lSkin, WM_CREATE, wParam, lParam);
        HookMdiWatcher(hWnd);
    }

    // The watcher of an MDI frame takes over the MDI client (other hosts:
    // nothing).
    void HookMdiWatcher(HWND hWnd)
    {
        if constexpr (std::is_base_of<CMDIFrameWnd, Base>::value)
        {
            m_wndWatchMDIMF.SetFrame(this, hWnd);
            const HWND hWndMdiClient = FindMdiClientWindow(hWnd);
            if (hWndMdiClient != nullptr)
                m_wndWatchMDIMF.HookWindow(hWndMdiClient);
        }
    }

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        if constexpr (std::is_base_of<CMDIFrameWnd, Base>::value)
        {
            // The window list and the system commands of a maximized child
            // rearrange the children: behind the cover, without redrawing.
            const UINT nID = LOWORD(wParam);
            if (lParam == 0 && nID >= 0xF000)
            {
                CMDIChildWnd* pActiveChild = this->MDIGetActive();
                if (pActiveChild != nullptr && pActiveChild->SendMessage(WM_COMMAND, wParam, lParam) != 0)
                    return TRUE;
                if (this->CFrameWnd::OnCommand(wParam, lParam))
                    return TRUE;
                const HWND hWndMdiClient = FindMdiClientWindow(this->GetSafeHwnd());
                m_wndWatchMDIMF.ShowMdiClientCover(true);
                if (hWndMdiClient != nullptr)
                    ::SendMessage(hWndMdiClient, WM_SETREDRAW, FALSE, 0);
                this->DefWindowProc(WM_COMMAND, wParam, 0);
                if (hWndMdiClient != nullptr && ::IsWindow(hWndMdiClient))
                {
                    ::SendMessage(hWndMdiClient, WM_SETREDRAW, TRUE, 0);
                    ::RedrawWindow(hWndMdiClient, nullptr, nullptr,
                                   RDW_FRAME | RDW_ALLCHILDREN | RDW_ERASE | RDW_INVALIDATE);
                }
                m_wndWatchMDIMF.ShowMdiClientCover(false);
                return TRUE;
            }
        }
        return Base::OnCommand(wParam, lParam);
    }

    void PostNcDestroy() override
    {
        CExtNcFrameImpl::DetachFromHost();
        Base::PostNcDestroy();
    }

    CExtNcFrameWatchMDIMF m_wndWatchMDIMF;

protected:
    bool OnHostAdjustSkinMinMax(MINMAXINFO* pMinMaxInfo) override
    {
        return CExtNcFrameImpl::AdjustMinMaxInfo(pMinMaxInfo);
    }

private:
    bool m_bSubclassing = false;
};
