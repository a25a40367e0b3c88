// CExtStatusControlBar: the toolkit's status bar. Besides the framework
// status bar's panes it can host a child window in a pane (a pane control):
// the control is kept over its pane whenever the bar is laid out.
//
// Thin: the bar draws as the platform's status-bar control (no themed
// background, no pane separators of the theme, no outer-rectangle options).
#pragma once

#include "framework/framework.h"

#include <vector>

class CExtStatusControlBar : public CStatusBar
{
    DECLARE_DYNAMIC(CExtStatusControlBar)
public:
    CExtStatusControlBar();
    ~CExtStatusControlBar() override;

    BOOL Create(CWnd* pParentWnd, DWORD dwStyle = WS_CHILD | WS_VISIBLE | CBRS_BOTTOM,
                UINT nID = AFX_IDW_STATUS_BAR) override;

    // The panes, each named by its indicator id (0: a separator pane, the
    // first of which stretches), as wide as the id's string. An id without a
    // string still gets its pane, with an empty text of no width. Pane
    // controls of ids no longer present are destroyed as AddPaneControl asked.
    // False for no ids or a bar without a window.
    bool SetIndicators(const UINT* lpIDArray, int nIDCount);
    // Adds a pane with that id at an index (-1 or past the end: last), as wide
    // as its string (no string needed). The other panes keep their ids,
    // styles, widths, texts and controls.
    bool AddPane(UINT nID, int nIndex = -1);
    // Removes the pane of that id with its control; false when there is none
    // or it is the last pane.
    bool RemovePane(UINT nID);

    // The framework's SetPaneInfo; the pane's control follows SBPS_DISABLED.
    void SetPaneInfo(int nIndex, UINT nID, UINT nStyle, int cxWidth);
    // Width of the pane's text area; the other attributes stay.
    bool SetPaneWidth(int nIndex, int cxWidth);
    int GetPaneWidth(int nIndex) const;
    // Stores the text and repaints the pane when it changed.
    BOOL SetPaneText(int nIndex, LPCTSTR lpszNewText, BOOL bUpdate = TRUE);

    // Places a window (normally a child of the bar) over the pane with id nID
    // and keeps it there; a control the pane had before is removed first.
    // With bAutoDestroy the bar destroys the control's window when it is
    // removed (RemovePaneControl, its pane goes, the bar is destroyed); the
    // object stays the caller's. False when no pane has that id.
    bool AddPaneControl(CWnd* pWnd, UINT nID, bool bAutoDestroy);
    bool AddPaneControl(HWND hWnd, UINT nID, bool bAutoDestroy);
    // Hides the pane's control (destroying it with auto-destroy) and forgets
    // it; false when the pane has none.
    bool RemovePaneControl(UINT nID);
    virtual void RemoveAllPaneControls();
    // The control of the pane with that id, nullptr when none.
    HWND GetPaneControl(UINT nID) const;
    // Enables or disables the control of the pane at nIndex; false when none.
    bool EnablePaneControl(int nIndex, bool bEnable = true);

    // Moves every pane control over its pane, inside the pane's edges.
    void RepositionPaneControls(bool bRedraw = false);

protected:
    struct PaneControl
    {
        UINT nID;
        HWND hWnd;
        bool bAutoDestroy;
    };
    std::vector<PaneControl> m_arrControls;

    struct PaneState
    {
        UINT nID;
        UINT nStyle;
        int cx;
        CString sText;
    };
    PaneState PaneFromString(UINT nID, int nIndex);
    std::vector<PaneState> GetPanes() const;
    bool ApplyPanes(const std::vector<PaneState>& panes);

    void DestroyOrphanControls();
    void ReleaseControl(const PaneControl& pc);

    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnDestroy();

    DECLARE_MESSAGE_MAP()
};
