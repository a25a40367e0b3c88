// CExtResizableDialog: the base of every toolkit and client dialog. Its
// children can be anchored to the dialog's edges (they move and stretch with
// it), its placement can be kept in the application profile, and it shows a
// size gripper in its bottom-right corner when it has a sizing border.
//
// It stands on the toolkit's dialog base CExtResDlg (templates through the
// resource manager, template hooks, paint-manager bridge). The template
// layers above it (CExtWS: saved placement and gripper, CExtWA: anchors) are
// folded into this one class for now; callers use the same member names.
//
// Thin: the dialog draws as the plain platform dialog (no themed background,
// no automatic subclassing of its controls into themed ones, no themed
// system menu, no nested Tab navigation or button mnemonics of its own).
#pragma once

#include "framework/framework.h"
#include "toolkit/base/res_dlg.h"
#include "toolkit/frame/placement.h"

#include <vector>

class CExtResizableDialog : public CExtResDlg
{
    DECLARE_DYNAMIC(CExtResizableDialog)
public:
    CExtResizableDialog();
    explicit CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = nullptr);
    explicit CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = nullptr);
    ~CExtResizableDialog() override;

    // "Dialog".
    LPCTSTR GetDialogKindName() const override;

    // ---- saved placement (CExtWS)
    // Remembers section and entry and restores the placement stored under
    // them (placement.h); the placement is saved there again when the window
    // is destroyed. With bForceHide the restored show command is SW_HIDE.
    // Answers whether a stored placement was applied.
    virtual bool EnableSaveRestore(LPCTSTR sSection, LPCTSTR sEntry, bool bForceHide = false);
    virtual void DisableSaveRestore() { m_bSaveRestore = false; }
    virtual bool SavePosition();
    virtual bool LoadPosition(bool bForceHide = false);

    // ---- size gripper (CExtWS)
    virtual void ShowSizeGripper(bool bShow = true);
    bool IsSizeGripperVisible() const { return m_bShowGripper; }

    // ---- anchors (CExtWA)
    // Each edge of the child sits at a percentage of the client width
    // (left, right) or height (top, bottom) plus the offset it had when it
    // was anchored: (0,0,100,0) stretches with the width, (100,100,100,100)
    // moves with the bottom-right corner. Right and bottom both -1 take the
    // left and top values (the child moves without being resized). False when
    // left and top are both -1, the dialog has no window or the window is no
    // descendant of it; a second anchor replaces the first.
    virtual bool AnchorByHwnd(HWND hWnd, int nLeftPercent, int nTopPercent, int nRightPercent, int nBottomPercent);
    bool AnchorControlById(UINT nCtrlID, int nLeftPercent, int nTopPercent, int nRightPercent, int nBottomPercent);
    // Moves every anchored child for a client size (negative: the current one).
    virtual void ArrangeAnchoredControls(int cx = -1, int cy = -1);
    // Track-size limits of the dialog (none are set in the thin layer); true.
    virtual bool GetTrackSizeLimits(MINMAXINFO* pMMI);

protected:
    struct Anchor
    {
        HWND hWnd;
        int nLeft, nTop, nLeftOffset, nTopOffset;
        int nRight, nBottom, nRightOffset, nBottomOffset;
    };
    std::vector<Anchor> m_arrAnchors;

    CString m_sSection, m_sEntry;
    bool m_bSaveRestore = false;
    bool m_bShowGripper = true;

    CRect GripperRect() const;
    bool IsGripperShown() const;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

    DECLARE_MESSAGE_MAP()
};
