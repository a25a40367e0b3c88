// CExtReportGridCategoryComboBox: the drop-down list of column categories
// above the report grid's field chooser. Choosing a category shows that
// category's inactive columns in the chooser; the report grid tells it about
// categories that come and go.
#pragma once

#include "toolkit/frame/combo_box.h"

class CExtReportGridWnd;

class CExtReportGridCategoryComboBox : public CExtComboBoxBase
{
    DECLARE_DYNCREATE(CExtReportGridCategoryComboBox)
public:
    explicit CExtReportGridCategoryComboBox(CExtReportGridWnd* pOwner = nullptr);

    // ---- its own operations, in slot order ------------------------------------------
    // A sorted drop-down list (id 257, drop-down height 400, the GUI font) in
    // the parent.
    virtual bool CreateComboBox(CWnd* pParent, bool bVisible);
    // The chooser shows the selected category (none: null).
    virtual void RefillChooser();

    void OnCategoryAdded(LPCTSTR pszCategory);
    void OnCategoryRemoved(LPCTSTR pszCategory);
    CExtReportGridWnd* GetOwnerGrid() const { return m_pOwner; }

protected:
    void PostNcDestroy() override;
    BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    CExtReportGridWnd* m_pOwner;
};
