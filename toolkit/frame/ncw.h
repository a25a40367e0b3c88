// CExtNCW<Base>: the non-client skin (CExtNcFrameImpl) joined to a frame or
// dialog class (CExtNCW<CMDIFrameWnd>, CExtNCW<CExtResizableDialog>): the
// window's caption, borders and caption buttons are drawn by the theme. The
// skin sees every message before and after the window's own procedure.
//
// The MDI-client watcher is a hook sink on the real subclass chains,
// released with the frame; nothing attaches it to the MDI client yet.
//
// Run-time class macros cannot name a template instance: a class derived
// from CExtNCW<X> names X in IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE, while
// BEGIN_MESSAGE_MAP may name CExtNCW<X> (its map is X's).
#pragma once

#include "framework/framework.h"

#include "toolkit/base/hook_sink.h"
#include "toolkit/frame/nc_frame_impl.h"

// Watches the MDI client of an MDI frame for the skin.
class CExtNcFrameWatchMDIMF : public CExtHookSink
{
public:
    CExtNcFrameWatchMDIMF() : CExtHookSink(true) {}

    // Older name of the first client's code for UnhookAllWindows: detaches
    // the watcher from every window it watches.
    void RemoveAllWndHooks() { UnhookAllWindows(); }

    // The skin of the frame it serves.
    CExtNcFrameImpl* m_pNcFrameImpl = nullptr;
};

template <class Base>
class CExtNCW : public Base, public CExtNcFrameImpl
{
public:
    using Base::Base;
    CExtNCW() { m_wndWatchMDIMF.m_pNcFrameImpl = this; }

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
            return Base::WindowProc(message, wParam, lParam);
        }
        if (message == WM_DESTROY)
            m_wndWatchMDIMF.UnhookAllWindows();
        if (PreWindowProc(lResult, message, wParam, lParam))
            return lResult;
        lResult = Base::WindowProc(message, wParam, lParam);
        if (::IsWindow(hWnd) && CWnd::FromHandlePermanent(hWnd) == this)
            PostWindowProc(lResult, message, wParam, lParam);
        return lResult;
    }

    void PostNcDestroy() override
    {
        CExtNcFrameImpl::DetachFromHost();
        Base::PostNcDestroy();
    }

    CExtNcFrameWatchMDIMF m_wndWatchMDIMF;

private:
    bool m_bSubclassing = false;
};
