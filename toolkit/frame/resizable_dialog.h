// CExtResizableDialog: the base of every toolkit and client dialog. Its
// children can be anchored to the dialog's edges (they move and stretch with
// it), its placement can be kept in the application profile, and it shows a
// size gripper in its bottom-right corner that can be hidden.
//
// The toolkit's template layers of a dialog (CExtResDlg: modal run,
// CExtWA: anchors, CExtWS: saved placement and gripper) are folded into this
// one class for now; callers use the same member names.
//
// Thin: the dialog draws as the plain platform dialog (no themed background,
// no automatic subclassing of its controls into themed ones).
#pragma once

#include "framework/framework.h"

#include <vector>

class CExtResizableDialog : public CDialog
{
    DECLARE_DYNAMIC(CExtResizableDialog)
public:
    CExtResizableDialog();
    explicit CExtResizableDialog(UINT nIDTemplate, CWnd* pParentWnd = NULL);
    explicit CExtResizableDialog(LPCTSTR lpszTemplateName, CWnd* pParentWnd = NULL);
    ~CExtResizableDialog() override;

    // ---- anchors
    // Keeps the control's edges at these percentages (0..100) of the dialog's
    // size change since the anchor was set: left/right of the width change,
    // top/bottom of the height change. (0,0,100,0) stretches with the width,
    // (100,100,100,100) moves with the bottom-right corner. False when the
    // dialog has no such child.
    bool AnchorControlById(UINT nCtrlID, int nLeftPercent, int nTopPercent, int nRightPercent, int nBottomPercent);
    bool AnchorControl(HWND hWndCtrl, int nLeftPercent, int nTopPercent, int nRightPercent, int nBottomPercent);
    // Forgets the anchor of a control; false when it had none.
    bool RemoveAnchor(UINT nCtrlID);
    // Moves every anchored child for the current client size.
    void ArrangeLayout();

    // ---- saved placement
    // Remembers section and entry, restores the placement stored in the
    // application profile under them ("%d,%d,%d,%d,%d,%d": left, top, right,
    // bottom of the normal rectangle, show command, flags; with
    // bForceHideWindow the show command becomes SW_HIDE) and saves the
    // placement there again when the window is destroyed. Called before the
    // window exists, the restore happens when it is created. False when no
    // valid placement was restored.
    bool EnableSaveRestore(LPCTSTR sSection, LPCTSTR sEntry, bool bForceHideWindow = false);
    // Writes the current placement now; false without a window, entry or
    // application profile.
    bool SaveWindowRect() const;
    // Reads the stored placement and applies it; false when none is valid.
    bool LoadWindowRect(bool bForceHideWindow = false);

    // ---- size gripper
    void ShowSizeGripper(bool bShow = true);
    bool IsSizeGripperVisible() const { return m_bShowGripper; }

    // The placement text and its parser (exposed for the tests of the format).
    static CString FormatPlacement(const WINDOWPLACEMENT& wp);
    static bool ParsePlacement(LPCTSTR sText, WINDOWPLACEMENT& wp);

    BOOL OnInitDialog() override;

protected:
    struct Anchor
    {
        HWND hWnd;
        CRect rectInitial;  // in client coordinates when anchored
        CSize sizeClient;   // dialog client size when anchored
        int nLeft, nTop, nRight, nBottom;
    };
    std::vector<Anchor> m_arrAnchors;

    CString m_sSection, m_sEntry;
    bool m_bForceHide = false;
    bool m_bSaveRestore = false;
    bool m_bShowGripper = true;
    CSize m_sizeMin;  // minimal window size: the size at initialisation

    CRect GripperRect() const;

    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnPaint();
    afx_msg LRESULT OnNcHitTest(CPoint point);
    afx_msg void OnGetMinMaxInfo(MINMAXINFO* lpMMI);

    DECLARE_MESSAGE_MAP()
};

// The modal part of a resizable dialog, by its toolkit name.
typedef CExtResizableDialog CExtResDlg;
