// A grid for the in-place editing tests: it records the commits (with the
// last editing key), the applied edits with their save flag and the texts
// it is asked to validate, and lets a test decide the validation; a fixture
// with the grid in a top-level window and steps run from a timer, so that
// they also run inside the editing loop.
#pragma once

#include <gtest/gtest.h>

#include "tests/support/real_input.h"
#include "tests/support/test_window.h"
#include "toolkit/grid/cells/grid_cell_styles.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/grid_wnd.h"

#include <functional>
#include <string>
#include <vector>

class CEditorsTestGrid : public CExtGridWnd
{
public:
    // A theme of the test's own, when set.
    CExtPaintManager* m_pPaintManager = nullptr;
    CExtPaintManager* GetPaintManager() override
    {
        return m_pPaintManager != nullptr ? m_pPaintManager : CExtGridWnd::GetPaintManager();
    }
    struct Commit
    {
        int nColumn, nRow, nKey;
        bool bAdvance;
    };
    void OnInplaceEditCommitted(CExtGridCell* pCell, int nColumn, int nRow, int nColumnType, int nRowType,
                                bool bAdvance) override
    {
        m_vecCommits.push_back({nColumn, nRow, GetLastEditKey(), bAdvance});
        CExtGridWnd::OnInplaceEditCommitted(pCell, nColumn, nRow, nColumnType, nRowType, bAdvance);
    }
    void HookTextEdited(CExtGridCell& cell, HWND hWndEditor, LONG nVisibleColNo, LONG nVisibleRowNo, LONG nColNo,
                        LONG nRowNo, INT nColType, INT nRowType, const RECT& rcCellExtra, const RECT& rcCell,
                        const RECT& rcEditor, LPCTSTR pszText, bool bSaved) override
    {
        m_vecSaved.push_back(bSaved);
        CExtGridWnd::HookTextEdited(cell, hWndEditor, nVisibleColNo, nVisibleRowNo, nColNo, nRowNo, nColType, nRowType,
                                    rcCellExtra, rcCell, rcEditor, pszText, bSaved);
    }
    bool HookValidateEditedText(CExtGridCell&, HWND hWndEditor, LONG, LONG, LONG, LONG, INT, INT, const RECT&,
                                const RECT&, const RECT&, LPCTSTR, LPCTSTR, CString& strTextNew, bool bEndEdit) override
    {
        m_vecValidated.push_back(std::string(LPCTSTR(strTextNew)) + (bEndEdit ? " (final)" : ""));
        return !m_fnValidate || m_fnValidate(strTextNew, bEndEdit, hWndEditor);
    }

    std::vector<Commit> m_vecCommits;
    std::vector<bool> m_vecSaved;
    std::vector<std::string> m_vecValidated;
    std::function<bool(const CString&, bool, HWND)> m_fnValidate;
};

class EditorsTest : public ::testing::Test
{
public:
    void SetUp() override
    {
        test_support::MouseMoveTo({0, 0});
        m_pParent = new test_support::TestWindow(640, 400);
        m_pGrid = new CEditorsTestGrid;
        ASSERT_TRUE(m_pGrid->Create(CWnd::FromHandle(*m_pParent), CRect(10, 10, 410, 210), 1,
                                    CExtScrollItemWnd::SIWS_H_ITEMS | CExtScrollItemWnd::SIWS_V_ITEMS |
                                        GBS_UNIFORM_COLUMNS | GBS_UNIFORM_ROWS | GBS_FOCUS_UNIT_CELLS,
                                    WS_CHILD | WS_VISIBLE));
        m_pGrid->SetDefaultColumnWidth(80, false);
        m_pGrid->InsertColumns(0, 4, false);
        m_pGrid->InsertRows(0, 4, false);
        for (int nColumn = 0; nColumn < 4; ++nColumn)
            for (int nRow = 0; nRow < 4; ++nRow)
                Cell(nColumn, nRow)->SetText("ab");
        m_pGrid->ModifyBehaviourWord(0x08000010, 0x20 | 0x40 | 0x10000000, false);
        m_pGrid->RecalcScrollLayout();
        m_pParent->ShowAndPaint();
        m_pGrid->SetFocus();
        m_pGrid->SetFocusCell(CPoint(1, 1));
        test_support::PumpPending();
    }
    void TearDown() override
    {
        if (m_pGrid != nullptr)
        {
            m_pGrid->DestroyWindow();
            delete m_pGrid;
        }
        delete m_pParent;
        test_support::PumpPending();
    }
    CExtGridCell* Cell(int nColumn, int nRow, CRuntimeClass* pClass = RUNTIME_CLASS(CExtGridCellString))
    {
        return m_pGrid->GetCell(nColumn, nRow, 0, 0, pClass);
    }
    std::string CellText(int nColumn, int nRow)
    {
        CString strText;
        Cell(nColumn, nRow)->GetText(strText);
        return LPCTSTR(strText);
    }
    HWND Editor() { return m_pGrid->GetActiveEditorHwnd(); }
    static std::string WindowText(HWND hWnd)
    {
        char szText[512] = {};
        ::GetWindowTextA(hWnd, szText, 512);
        return szText;
    }
    static CPoint Selection(HWND hWnd)
    {
        DWORD dwStart = 0, dwEnd = 0;
        ::SendMessage(hWnd, EM_GETSEL, WPARAM(&dwStart), LPARAM(&dwEnd));
        return CPoint(int(dwStart), int(dwEnd));
    }
    // Runs the steps one at a time from a timer (a step that opens an
    // editor returns when its loop ends; the next steps run inside it);
    // an editing loop still running at the end is cancelled.
    void Run(const std::vector<std::function<void()>>& vecSteps)
    {
        test_support::StepScript script;
        for (const auto& fn : vecSteps)
            script.Add(fn);
        script.Run(
            [this] {
                if (HWND hWnd = Editor())
                    ::SendMessage(hWnd, WM_CANCELMODE, 0, 0);
            },
            25);
    }
    // Opens the editor of a cell as a step.
    std::function<void()> EditStep(int nColumn, int nRow, LPCTSTR pszText = nullptr)
    {
        return [this, nColumn, nRow, pszText] { m_pGrid->EditCell(nColumn, nRow, 0, 0, true, pszText); };
    }

    test_support::TestWindow* m_pParent = nullptr;
    CEditorsTestGrid* m_pGrid = nullptr;
};
