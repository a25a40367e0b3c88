// CExtStatusControlBar: the toolkit's status bar. Besides the framework
// status bar's panes it can host a child window in a pane (a pane control):
// the control is kept over its pane whenever the bar is laid out. It paints
// itself through the installed theme (background, panes, separators, size
// gripper), keeps per-pane data by the pane's command id (_ED_: text format,
// tip text, colours), shows pane tips, and offers the frame's bars menu.
#pragma once

#include "framework/framework.h"
#include "toolkit/base/pm_bridge.h"
#include "toolkit/theme/core/theme_services.h"

#include <map>
#include <vector>

class CExtStatusControlBar : public CStatusBar, public CExtPmBridge, public CExtStatusBarThemeServices
{
    DECLARE_DYNCREATE(CExtStatusControlBar)
public:
    // Bits of the options.
    enum : BYTE
    {
        OPT_FIRST_PANE_BORDERS = 0x01,
        OPT_THEMED = 0x02,
        OPT_SEPARATORS = 0x04,
        OPT_HIDE_DISABLED_TEXT = 0x08,
        OPT_NO_PANE_ICONS = 0x10,
    };

    // The extended data of a pane, kept by the pane's command id.
    struct _ED_
    {
        int m_nTextFormat = 0;
        CString m_strTipText;
        // The kind offered to the theme; 0: derived from the pane.
        int m_nDrawKind = 0;
        COLORREF m_clrText = static_cast<COLORREF>(-1);
        COLORREF m_clrTextDisabled = static_cast<COLORREF>(-1);
        COLORREF m_clrBack = static_cast<COLORREF>(-1);
    };

    CExtStatusControlBar();
    ~CExtStatusControlBar() override;

    HWND GetBridgedHwnd() override { return m_hWnd; }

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

    // ---- extended pane data
    // The tip of the pane at an index (nullptr: none); the bar repaints when
    // it changes.
    void SetTipText(int nIndex, LPCTSTR lpszText);
    CString GetTipText(int nIndex) const;
    // The pane's record, nullptr for an unknown pane or (without bCreate) a
    // pane without one.
    _ED_* GetPaneExtendedData(int nIndex, bool bCreate);
    // -1 colours and format 0 are the bar's defaults.
    void SetPaneTextColor(int nIndex, COLORREF clrText, COLORREF clrTextDisabled = static_cast<COLORREF>(-1));
    void SetPaneBkColor(int nIndex, COLORREF clr);
    void SetPaneTextFormat(int nIndex, int nFormat);
    // The DrawText format a pane's text is drawn with.
    int GetPaneTextFormat(int nIndex) const;
    int GetDefaultTextFormat() const { return m_nDefaultTextFormat; }

    BYTE GetOptions() const { return m_nOptions; }
    void ModifyOptions(BYTE nRemove, BYTE nAdd);
    // 0: the framework's tool tips show the pane tips.
    int GetTipStyle() const { return m_nTipStyle; }
    void SetTipStyle(int nStyle) { m_nTipStyle = nStyle; }
    void EnablePainting(bool bEnable) { m_bPaintingOff = !bEnable; }

    // The rectangle a pane is painted in (the last pane's right edge as the
    // painting takes it).
    CRect GetPanePaintRect(int nIndex) const;

    // The pane's group as the theme paints it (1 main, 2 right-hand): the
    // pane's own kind, else 2 for a pane with a command id and 1 for one
    // without; 2 for a pane that does not exist.
    int GetPaneDrawKind(int nIndex) const override;

    // What the theme asks of the bar (see CExtStatusBarThemeServices).
    bool IsThemedPainting() override { return IsThemed(); }
    int CommandToPaneIndex(UINT nCommandId) override { return CommandToIndex(nCommandId); }
    bool GetPaneRect(int nPane, RECT& rc) override;
    int GetPaneCount() const override { return m_hWnd != nullptr ? GetCount() : 0; }
    bool IsDisabledPaneTextHidden() const override { return (m_nOptions & OPT_HIDE_DISABLED_TEXT) != 0; }
    virtual int HitTestPane(const CPoint& ptClient) const;
    virtual bool IsSeparatorMode() const;
    virtual void ShowPaneTip(const CRect& rcScreen, LPCTSTR lpszText);
    virtual void PaintBackground(CDC& dc, const CRect& rc);
    virtual void PaintPaneBackground(CDC& dc, int nIndex, const CRect& rc);
    virtual void PaintPane(CDC& dc, int nIndex, const CRect& rc, UINT nStyle, HICON hIcon, LPCTSTR lpszText,
                           UINT nFormat);
    virtual COLORREF GetPaneTextColor(int nIndex, bool bEnabled) const;
    virtual COLORREF GetPaneBkColor(int nIndex) const;
    virtual bool IsGripperVisible() const;
    virtual void PaintGripper(CDC& dc, const CRect& rc);
    virtual void PaintPaneSeparator(CDC& dc, int nIndex, const CRect& rcPrev, const CRect& rcPane);

    INT_PTR OnToolHitTest(CPoint point, TOOLINFO* pTI) const override;

    // The bar's own border (the border bits of its bar style) in the
    // theme's look of a status bar (border kind 1); unthemed, the
    // framework's lines. The rectangle shrinks by the border as the
    // framework's does.
    void DrawBorders(CDC* pDC, CRect& rect) override;

protected:
    void DoPaint(CDC* pDC) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    void PostNcDestroy() override;
    void RefreshColors();
    // The gripper box of the client area (empty when the frame cannot be
    // sized smaller or is maximized).
    CRect CalcGripperBox() const;
    bool IsThemed() const { return (m_nOptions & OPT_THEMED) != 0; }
    int LastPaneRight(int nIndex, const CRect& rcPane, const CRect& rcClient) const;

    std::map<UINT, _ED_> m_mapPaneData;
    bool m_bPaintingOff = false;
    int m_nTipStyle = 6;
    BYTE m_nOptions = OPT_THEMED | OPT_HIDE_DISABLED_TEXT;
    int m_nDefaultTextFormat = DT_SINGLELINE | DT_VCENTER;
    COLORREF m_clrBackground = static_cast<COLORREF>(-1);
    COLORREF m_clr1015 = static_cast<COLORREF>(-1);
    COLORREF m_clrBorder = static_cast<COLORREF>(-1);
    COLORREF m_clrText = static_cast<COLORREF>(-1);
    COLORREF m_clrTextDisabled = static_cast<COLORREF>(-1);
    int m_nLastTipPane = -1;

    // True when the pane holds a control that is shown.
    bool PaneControlShown(int nIndex) const;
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
