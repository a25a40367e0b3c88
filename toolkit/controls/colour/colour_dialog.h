// CExtColorDlg: the toolkit's modal colour chooser (template 30001). A colour
// picker control whose mode is chosen from fifteen colour models, a
// comparison control (the new colour above the current one) and nine
// numeric fields with up-down arrows for red, green, blue, cyan, magenta,
// yellow, hue, saturation and light, all kept in step. With a profile
// section it remembers its window position and colour model.
#pragma once

#include "framework/framework.h"

#include "toolkit/controls/colour/colour_ctrl.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/edit.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/resizable_dialog.h"
#include "toolkit/frame/spin_wnd.h"

class CExtColorDlg : public CExtNCW<CExtResizableDialog>
{
public:
    // Both callers in the system pass the same colour twice.
    CExtColorDlg(COLORREF clrInit = RGB(0, 0, 0), COLORREF clrNew = RGB(0, 0, 0), CWnd* pParent = nullptr);
    ~CExtColorDlg() override;

    // The reference colour (shown as Current) and the selected one (the
    // result after IDOK).
    COLORREF m_clrInit;
    COLORREF m_clrNew;
    // The caption (only its last line when it has several); empty keeps the
    // template's.
    CString m_strCaption;
    // The profile section and its two entries; the position is kept when the
    // section and the position entry are given, the colour model when the
    // section and a model entry different from the position entry are.
    CString m_strSection;
    CString m_strEntryPosition;
    CString m_strEntryColorModel;

    INT_PTR DoModal() override;
    BOOL OnInitDialog() override;

    virtual bool LoadColorModel();
    virtual bool SaveColorModel();

    // Writes clr into the groups asked for and into both controls; the
    // caller sets the updating flag around it.
    void UpdateFromColor(COLORREF clr, bool bRGB, bool bCMY, bool bHSL);

    // The nine value fields in the order red, green, blue, cyan, magenta,
    // yellow, hue, saturation, light.
    enum : int
    {
        FIELD_RED,
        FIELD_GREEN,
        FIELD_BLUE,
        FIELD_CYAN,
        FIELD_MAGENTA,
        FIELD_YELLOW,
        FIELD_HUE,
        FIELD_SATURATION,
        FIELD_LIGHT,
        FIELD_COUNT
    };
    static UINT GetFieldEditId(int nField);
    CExtEdit& GetFieldEdit(int nField) { return m_arrEdits[nField]; }
    CExtColorCtrl& GetPickerCtrl() { return m_wndColorCtrl; }
    CExtColorCtrl& GetComparisonCtrl() { return m_wndColorDiff; }
    CExtComboBox& GetModeCombo() { return m_wndComboColorModel; }
    bool IsReady() const { return m_bDialogReady; }

    // The leading decimal number of a text, 0 when there is none; values
    // beyond the int range are held at its ends.
    static int ReadLeadingNumber(LPCTSTR strText);

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;
    void OnCancel() override;

    afx_msg LRESULT OnColorChanged(WPARAM wParam, LPARAM lParam);
    afx_msg void OnSelEndOkColorModel();
    afx_msg void OnChangeRGB();
    afx_msg void OnChangeHSL();
    afx_msg void OnChangeCMY();
    afx_msg void OnSize(UINT nType, int cx, int cy);
    afx_msg void OnContextMenu(CWnd* pWnd, CPoint pt);
    DECLARE_MESSAGE_MAP()

    // Reads a group's three fields; false (after the range message, with the
    // focus on the offending field) when one is outside 0..255.
    bool ReadFieldGroup(const int (&arrFields)[3], int (&arrValues)[3]);
    bool CanPersistColorModel() const;

    CExtSpinWnd m_arrSpins[FIELD_COUNT];
    CExtEdit m_arrEdits[FIELD_COUNT];
    CExtComboBox m_wndComboColorModel;
    CExtButton m_wndButtonCancel, m_wndButtonOK;
    CExtLabel m_arrLabels[12];
    bool m_bDialogReady = false;
    bool m_bUpdating = false;
    HICON m_hIcon = nullptr;
    CExtColorCtrl m_wndColorCtrl;
    CExtColorCtrl m_wndColorDiff;
};
