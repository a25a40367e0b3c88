// CExtNcFrameWatchMDIMF: the watcher a skinned MDI frame hooks to its MDI
// client. It arranges the MDI children itself (cascade, tile, icons) and
// hides every rearrangement behind a cover window, so that no intermediate
// child positions are seen. With it, the MDI arrangement functions.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/hook_sink.h"
#include "toolkit/base/pm_bridge.h"

#include <vector>

class CExtNcFrameImpl;

class CExtNcFrameWatchMDIMF : public CExtHookSink, public CExtPmBridge
{
public:
    CExtNcFrameWatchMDIMF();
    ~CExtNcFrameWatchMDIMF() override;

    // "CExtNcFrameWatchMDIMF::g_nMsgSurface": wParam non-zero shows the
    // cover over the MDI client, zero removes it; answered with 1.
    static UINT g_nMsgSurface;

    // The skin of the frame that owns the watcher and the frame's window;
    // the watcher does nothing while the skin is not set.
    void SetFrame(CExtNcFrameImpl* pFrame, HWND hWndFrame);
    CExtNcFrameImpl* GetFrame() const { return m_pFrame; }

    // Shows (creates) or removes (destroys) the cover over the frame's MDI
    // client.
    void ShowMdiClientCover(bool bShow);
    HWND GetCoverHwnd() const { return m_hWndCover; }

    // Older name of the first client's code for UnhookAllWindows.
    void RemoveAllWndHooks() { UnhookAllWindows(); }

    HWND GetBridgedHwnd() override { return m_hWndFrame; }

protected:
    bool OnHookWndMsg(LRESULT& lResult, HWND hWndHooked, UINT nMessage, WPARAM& wParam, LPARAM& lParam) override;
    void OnPostHookWndMsg(LRESULT lResult, HWND hWndHooked, UINT nMessage, WPARAM wParam, LPARAM lParam) override;

    HWND m_hWndCover = nullptr;
    CExtNcFrameImpl* m_pFrame = nullptr;
    HWND m_hWndFrame = nullptr;
};

// The first child of a frame whose lower-cased class name contains
// "mdiclient", nullptr when there is none.
HWND FindMdiClientWindow(HWND hWndFrame);

// Filters of CollectMdiChildren.
enum : DWORD
{
    MDI_COLLECT_ACTIVE_LAST = 0x0001,
    MDI_COLLECT_ENABLED = 0x0002,
    MDI_COLLECT_DISABLED = 0x0004,
    MDI_COLLECT_ICONIC = 0x0008,
    MDI_COLLECT_NON_ICONIC = 0x0010,
    MDI_COLLECT_OWNED = 0x0020,
    MDI_COLLECT_UNOWNED = 0x0040,
    MDI_COLLECT_VISIBLE = 0x0080,
    MDI_COLLECT_HIDDEN = 0x0100,
};

// The children of the MDI client in Z-order that every applying filter
// allows, leaving out the skip list and windows of the class "Static"; the
// active child last with MDI_COLLECT_ACTIVE_LAST.
void CollectMdiChildren(HWND hWndMdiClient, std::vector<HWND>& arrChildren, const std::vector<HWND>& arrSkip,
                        DWORD dwFilters);
// Lines the visible unowned minimized children up along the bottom of the
// MDI client; the height of one icon row (0: nothing to arrange).
int ArrangeIconicMdiChildren(HWND hWndMdiClient, const std::vector<HWND>& arrSkip);
// Cascades the visible unowned restored children (disabled ones only
// without MDITILE_SKIPDISABLED), the active one on top; nCount <= 0: 7
// windows a cascade.
void CascadeMdiChildren(HWND hWndMdiClient, const std::vector<HWND>& arrSkip, UINT nFlags, int nCount);
// Tiles the children as CascadeMdiChildren collects them, side by side
// (MDITILE_VERTICAL) or one above the other (MDITILE_HORIZONTAL), above the
// icon row.
void TileMdiChildren(HWND hWndMdiClient, const std::vector<HWND>& arrSkip, UINT nFlags);
