// The buttons the menu bar shows for a maximized MDI child, in place of the
// child's hidden caption: CExtBarMdiDocButton (the child's icon, first; its
// drop-down is the child's system menu) and CExtBarMdiRightButton (the
// minimize, restore, maximize, help and close parts, last before the
// chevron). The menu bar creates and removes both (SyncMdiButtons). Neither
// ever looks disabled.
#pragma once

#include "framework/framework.h"

#include "toolkit/base/cmd_icon.h"
#include "toolkit/toolbar/bar_button.h"

class CExtMenuControlBar;

class CExtBarMdiDocButton : public CExtBarButton
{
    DECLARE_DYNCREATE(CExtBarMdiDocButton)
public:
    enum : BYTE
    {
        // A double click closes the child and the system menu is not
        // combined with the button.
        MDI_FLAG_CLOSE_ON_DBLCLK = 0x01,
    };
    // Strings of the chevron's entry and the caption parts' tips.
    enum : UINT
    {
        IDS_ACTIVE_DOCUMENT = 30003,
        IDS_TIP_HELP = 57669,
        IDS_TIP_RESTORE = 61202,
        IDS_TIP_MINIMIZE = 61186,
        IDS_TIP_MAXIMIZE = 61187,
        IDS_TIP_CLOSE = 61190,
    };

    explicit CExtBarMdiDocButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);

    // Stores the child (the cached icon is emptied when it changed); the
    // previous child.
    HWND SetMdiDocIconSource(HWND hWndChild);
    // The stored child while it is a window, else the MDI client's active
    // child when it is maximized.
    HWND GetChildHwnd() const;
    CWnd* GetCmdTargetWnd() const override;
    BYTE GetMdiFlags() const { return m_nMdiFlags; }
    void SetMdiFlags(BYTE nFlags) { m_nMdiFlags = nFlags; }

    DWORD GetStyle() const override;
    void SetStyle(DWORD dwStyle) override;
    void ModifyStyle(DWORD dwAdd, DWORD dwRemove = 0) override;
    bool IsDisabled() const override { return false; }
    // 16 x 16 (or the icon's size) plus 3 each way; not stored.
    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    // The child's icon, rebuilt when the child changed: the bars' icon
    // query, the small and big window icons, the class icons; 16 x 16.
    CExtCmdIcon* GetIconPtr() override;
    bool HasMenu(bool bForCustomize = false) const override;
    // The child's system menu through the menu bar.
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    bool OnDoubleClickVeto(CPoint point) override;
    void HandleClick(CPoint point, bool bDown) override;
    INT_PTR GetToolTipInfo(CPoint point, TOOLINFO* pTI) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;

protected:
    CExtMenuControlBar* GetMenuBar() const;

    CExtCmdIcon m_icon;
    HWND m_hWndChild = nullptr;
    HWND m_hWndIconSource = nullptr;
    BYTE m_nMdiFlags = MDI_FLAG_CLOSE_ON_DBLCLK;
};

class CExtBarMdiRightButton : public CExtBarMdiDocButton
{
    DECLARE_DYNCREATE(CExtBarMdiRightButton)
public:
    explicit CExtBarMdiRightButton(CExtToolControlBar* pBar = nullptr, UINT nCmdID = 0, DWORD dwStyle = 0);

    CSize MeasureButton(CDC& dc, int nMinCx, int nMinCy, bool bHorizontal) override;
    CExtCmdIcon* GetIconPtr() override { return nullptr; }
    bool HasMenu(bool bForCustomize = false) const override { return false; }
    UINT OnTrackPopup(CPoint point, bool bSelectAny, bool bNoAnimation) override;
    void PaintButton(CDC& dc, bool bPaintParents = false, bool bPaintChildren = false,
                     bool bChildFlag = false) override;
    void HandleClick(CPoint point, bool bDown) override;
    bool OnDoubleClickVeto(CPoint point) override;
    INT_PTR GetToolTipInfo(CPoint point, TOOLINFO* pTI) override;
    bool PutToPopupMenu(CExtPopupMenuWnd* pPopup) override;
    // The system command of the part under the point (client coordinates
    // of the bar), 0 outside every part.
    UINT HitTestPart(CPoint point);
};
