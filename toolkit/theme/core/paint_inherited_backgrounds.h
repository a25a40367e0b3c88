// Inherited and docker backgrounds. A window on a themed surface continues
// the background of what lies behind it: either its ancestors paint their
// own background into its DC one after another (the inherited background,
// asked with CExtPaintManager::g_nMsgPaintInheritedBackground), or the theme
// paints the window's part of the docking area's band (the docker
// background). The theme bodies are in paint/paint_inherited_backgrounds.cpp.
#pragma once

#include "toolkit/theme/core/paint_manager.h"

// The request of an inherited background, on the asker's stack for one
// synchronous walk up the parent chain.
class CExtPaintManager::BarBackgroundPaintData
{
public:
    BarBackgroundPaintData(bool bClientArea, CDC* pDC, CWnd* pWnd, CObject* pObject, LPARAM lParam);

    // Sends g_nMsgPaintInheritedBackground (WPARAM: this record) to the host
    // window and then to each parent in turn, while the windows are child
    // windows. True as soon as a window set m_bPainted (that window is
    // recorded in m_pWndPainter); false when a window set m_bStopped (which
    // clears both), when a window that is no child window did not paint, and
    // without host window.
    bool Notify();

    // Bit 0: only the client area of the host window (else the whole window).
    bool m_bClientArea : 1;
    // Bit 1: set by the ancestor that painted.
    bool m_bPainted : 1;
    // Bit 2: set by an ancestor that refuses and ends the walk.
    bool m_bStopped : 1;
    bool m_bReserved3 : 1;
    bool m_bReserved4 : 1;
    bool m_bReserved5 : 1;
    bool m_bReserved6 : 1;
    bool m_bReserved7 : 1;
    // The window that painted, nullptr at first.
    CWnd* m_pWndPainter;
    CDC* m_pDC;
    // The window whose background is wanted.
    CWnd* m_pWnd;
    // The bar, button or window that asked.
    CObject* m_pObject;
    LPARAM m_lParam;
};

// Whether a child window is drawn transparently over its parent's
// background, so that the parent must not clip it out: size grippers, tab
// controls, track bars and statics, and buttons but user, owner-drawn, split
// and command-link ones (all buttons while the visual style's task-band
// colours are known).
bool IsBackgroundTransparentChild(HWND hWnd);
// The child filter of ExcludeChildAreas that keeps the transparent children
// in the parent's painting.
bool KeepTransparentChildFilter(HDC hDC, HWND hWndParent, HWND hWndChild, LPVOID pValue);
