// CExtNCW<Base>: the toolkit's non-client skin layer mixed into a frame or a
// dialog class (CExtNCW<CMDIFrameWnd>, CExtNCW<CExtResizableDialog>).
//
// Thin: a pass-through. The window keeps the platform's own caption, borders
// and system buttons; nothing of the skin (caption painting through the
// theme, composition, ribbon bridge) is present. The MDI-client watcher
// exists so that frames can release it as the full skin requires; it hooks
// nothing yet.
//
// Run-time class macros cannot name a template instance: a class derived
// from CExtNCW<X> names X in IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE, while
// BEGIN_MESSAGE_MAP may name CExtNCW<X> (its map is X's).
#pragma once

#include "framework/framework.h"

// Watches the MDI client of an MDI frame for the skin.
class CExtNcFrameWatchMDIMF
{
public:
    CExtNcFrameWatchMDIMF() = default;
    CExtNcFrameWatchMDIMF(const CExtNcFrameWatchMDIMF&) = delete;
    CExtNcFrameWatchMDIMF& operator=(const CExtNcFrameWatchMDIMF&) = delete;

    // Releases every window the watcher hooked (none in the thin layer).
    void UnhookAllWindows() { m_hWndMDIClient = nullptr; }
    // Older name of the first client's code.
    void RemoveAllWndHooks() { UnhookAllWindows(); }
    bool IsHooked() const { return m_hWndMDIClient != nullptr; }

    HWND m_hWndMDIClient = nullptr;
};

template <class Base>
class CExtNCW : public Base
{
public:
    using Base::Base;
    CExtNCW() = default;

    // Whether the skin paints the non-client area (never in the thin layer).
    bool NcFrameImpl_IsSkinActive() const { return false; }

    CExtNcFrameWatchMDIMF m_wndWatchMDIMF;
};
