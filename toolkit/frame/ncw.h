// CExtNCW<Base>: the toolkit's non-client skin layer mixed into a frame or a
// dialog class (CExtNCW<CMDIFrameWnd>, CExtNCW<CExtResizableDialog>).
//
// Thin: a pass-through. The window keeps the platform's own caption, borders
// and system buttons; nothing of the skin (caption painting through the
// theme, composition, ribbon bridge) is present. The MDI-client watcher is a
// hook sink on the real subclass chains, so that frames release it as the
// full skin requires; nothing attaches it to the MDI client yet.
//
// Run-time class macros cannot name a template instance: a class derived
// from CExtNCW<X> names X in IMPLEMENT_DYNAMIC / IMPLEMENT_DYNCREATE, while
// BEGIN_MESSAGE_MAP may name CExtNCW<X> (its map is X's).
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/nc_frame_watch_mdimf.h"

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
