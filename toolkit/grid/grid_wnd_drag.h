// Drag and drop of a grid's cells: the drop source a grid runs its drag
// with, and the drop target a grid registers while its drag word has the
// drop-target bit. Both only forward to the grid's hooks (CExtGridWnd's
// OnGrid… operations, grid_wnd_drag.cpp), where the drag block (the cell
// block of the drag kind, grid_wnd_clipboard.h) is written, read and put.
#pragma once

#include "framework/ole_drag_source.h"
#include "framework/ole_drop.h"

class CExtGridWnd;

class CExtGridOleDropSource : public COleDropSource
{
public:
    // Loads the three cursors (no drop, move, copy) with the toolkit's
    // resources current.
    explicit CExtGridOleDropSource(CExtGridWnd& wndGrid);
    ~CExtGridOleDropSource() override;

    // The grid's hook; an Escape that cancels is remembered.
    SCODE QueryContinueDrag(BOOL bEscapePressed, DWORD dwKeyState) override;
    // The effect remembered, the grid's hook asked; where it leaves the
    // cursors to the source, none, copy and move get the source's own.
    SCODE GiveFeedback(DROPEFFECT dropEffect) override;
    BOOL OnBeginDrag(CWnd* pWnd) override;

    CExtGridWnd& m_wndGrid;
    HCURSOR m_hCursorNoDrop = nullptr;
    HCURSOR m_hCursorMove = nullptr;
    HCURSOR m_hCursorCopy = nullptr;
    DROPEFFECT m_dwLastEffect = DROPEFFECT_NONE;
    bool m_bCancelledByEscape = false;
};

class CExtGridOleDropTarget : public COleDropTarget
{
public:
    explicit CExtGridOleDropTarget(CExtGridWnd& wndGrid) : m_wndGrid(wndGrid) {}

    // Registers the grid once (false without OLE on the thread or a
    // window); revoking only what was registered.
    bool RegisterGrid();
    void Revoke() override;
    bool IsRegistered() const { return m_bRegistered; }

    DROPEFFECT OnDragEnter(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    DROPEFFECT OnDragOver(CWnd* pWnd, COleDataObject* pDataObject, DWORD dwKeyState, CPoint point) override;
    BOOL OnDrop(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropEffect, CPoint point) override;
    // The grid's choice; where it leaves the drop to the default, the drop
    // runs here and answers the effect the grid really did (copy when a
    // move could not place every cell, so that the source keeps them).
    DROPEFFECT OnDropEx(CWnd* pWnd, COleDataObject* pDataObject, DROPEFFECT dropDefault, DROPEFFECT dropList,
                        CPoint point) override;
    void OnDragLeave(CWnd* pWnd) override;
    DROPEFFECT OnDragScroll(CWnd* pWnd, DWORD dwKeyState, CPoint point) override;

    CExtGridWnd& m_wndGrid;

private:
    bool m_bRegistered = false;
};
