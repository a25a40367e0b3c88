// CExtRibbonOptionsPageCustomizeQATB: the Options dialog's page on which the
// user edits the ribbon's quick access tool bar. The left list shows the
// commands of a chosen tab page (or of the file menu, or all of them); the
// right list shows a working copy of the bar's quick-access collection.
// Add, Remove and the two arrows change only the copy; the dialog's OK
// applies it to the bar (OnApply), Cancel drops it. A check box places the
// tool bar below the ribbon, and a button opens the keyboard page of the
// Customize dialog.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/check_box.h"
#include "toolkit/frame/combo_box.h"
#include "toolkit/frame/label.h"
#include "toolkit/ribbon/ribbon_options_page.h"

class CExtCustomizeCmdTreeNode;
class CExtCustomizeForm;
class CExtRibbonNodeQuickAccessButtonsCollection;

class CExtRibbonOptionsPageCustomizeQATB : public CExtRibbonOptionsPage
{
    DECLARE_DYNCREATE(CExtRibbonOptionsPageCustomizeQATB)
public:
    static constexpr UINT kTemplateId = 30525;

    CExtRibbonOptionsPageCustomizeQATB();
    ~CExtRibbonOptionsPageCustomizeQATB() override;

    UINT GetTemplateId() const override { return kTemplateId; }
    // Fills the sources and the working copy: false without a ribbon bar or
    // when the bar has no quick-access collection.
    bool OnInitPage() override;
    // Applies the placement and the working copy to the bar.
    void OnApply() override;

    // The source list shows the chosen source's commands (deeply).
    virtual void OnSourceChanged();
    // The selected source command, copied, enters the working copy after
    // the selected line (at the end without one).
    virtual void OnAdd();
    virtual void OnRemove();
    virtual void OnMoveUp();
    virtual void OnMoveDown();
    // After the question, the working copy becomes the bar's defaults again.
    virtual void OnReset();
    // The keyboard page of the Customize dialog, modeless over the disabled
    // Options dialog, until the user closes it.
    virtual void OnCustomizeKeyboard();
    // Enables Up, Down, Remove, Add and Reset for the current selections.
    virtual void UpdateButtons();

    // The working copy (nullptr before OnInitPage).
    CExtRibbonNodeQuickAccessButtonsCollection* GetWorkingCollection() const { return m_pWorking; }
    // True when the working copy differs from the bar's default buttons in
    // their order (what enables Reset, and what OnApply applies).
    bool IsWorkingCopyChanged();

    CConsistentLabel m_wndLabelSource;
    CExtComboBox m_comboSource;
    CSimpleButton m_btnAdd;
    CSimpleButton m_btnRemove;
    CConsistentLabel m_wndLabelTarget;
    CExtComboBox m_comboTarget;
    CSimpleButton m_btnReset;
    CSimpleButton m_btnModify;
    CSimpleMarlettButton m_btnUp;
    CSimpleMarlettButton m_btnDown;
    CExtCheckBox m_checkBelow;
    CExtLabel m_wndLabelKeyboard;
    CSimpleButton m_btnKeyboard;
    CSimpleCommandsListBox m_listSource;
    CSimpleCommandsListBox m_listWorking;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

    // The toolkit message box over the page (text, caption, MB_* style →
    // button id).
    virtual int ShowPageMessage(LPCTSTR lpszText, LPCTSTR lpszCaption, UINT nStyle);
    // The modeless Customize dialog with one keyboard page for the bar's
    // command profile, owned by hWndOwner and deleting itself with its
    // window; nullptr when it could not be made.
    virtual CExtCustomizeForm* CreateKeyboardSheet(HWND hWndOwner);
    // Runs the thread's messages until the sheet's window is gone; a close
    // request aimed at the sheet enables hWndDialog first. False when the
    // thread was asked to quit (the request is posted again).
    bool RunKeyboardSheetLoop(HWND hWndSheet, HWND hWndDialog);

    // Lists the working copy's children (not deeply) in the working list.
    void ListWorkingCopy();
    // Replaces the working copy by a fresh copy of the bar's collection;
    // bDropHidden leaves out the children whose bar button is hidden,
    // bDropUserAdded those the user added. False when the bar has none.
    bool CloneBarCollection(bool bDropHidden, bool bDropUserAdded);
    // The working-copy child shown by the working list's line, and its
    // index among the copy's children (-1: none).
    int WorkingIndexOfLine(int nLine) const;
    // Swaps the selected working line with the one nStep away.
    void MoveSelected(int nStep);
    // The selected source node, nullptr when none.
    CExtCustomizeCmdTreeNode* GetSelectedSourceNode() const;
    // The working copy has a child with the command.
    bool WorkingCopyHasCommand(UINT nCmdID) const;

    CExtRibbonNodeQuickAccessButtonsCollection* m_pWorking = nullptr;
};
