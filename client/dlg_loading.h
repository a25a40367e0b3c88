// The modeless loading dialog: the progress of the bulk transfer of the
// chosen rooms, with a Cancel button that closes the connection.
//
// There is at most one, the current loading dialog. Its owner (the main
// frame) keeps no pointer to it: it reaches it only through the static
// functions below, which do nothing when there is none. The dialog's object
// is deleted with its window, and the current dialog is forgotten at that
// moment, whoever destroyed it (Close, or a progress step after a cancel).
// After a cancel it shows "Encerrando operação" until one of them comes.
#pragma once

#include "framework/framework.h"
#include "toolkit/frame/button.h"
#include "toolkit/frame/label.h"
#include "toolkit/frame/ncw.h"
#include "toolkit/frame/progress_wnd.h"
#include "toolkit/frame/resizable_dialog.h"

class CServerConnection;

class CDlgLoading : public CExtNCW<CExtResizableDialog>
{
    DECLARE_DYNAMIC(CDlgLoading)

public:
    enum
    {
        IDD = 156
    };

    // Creates and shows a loading dialog over the parent and makes it the
    // current one (an earlier one is destroyed first). Null on failure.
    static CDlgLoading* Open(CWnd* pParent, CServerConnection& connection);
    // The current loading dialog, or null.
    static CDlgLoading* GetCurrent();
    // What a progress step counts: the packed bytes of the transfer, or the
    // records applied after it.
    enum ProgressUnit
    {
        kRecords,
        kBytes
    };
    // A progress step of the current dialog (done of total, in the unit).
    // After a cancel it destroys the dialog instead.
    static void SetProgress(unsigned done, unsigned total, ProgressUnit unit = kRecords);
    // Destroys the current dialog (end of the transfer); nothing without one.
    static void Close();
    // The same from a message of its own (WM_LOADING_DONE), once what the
    // caller still does has been done: the window answers in between (the
    // dialog's end repaints the frame it leaves active).
    static void CloseSoon();

    bool IsCancelled() const { return m_cancelled; }
    // The progress bar's position, and the position a step shows (percent,
    // 0 for an empty transfer, at most 100).
    int GetPosition() const;
    static int GetPositionFor(unsigned done, unsigned total);
    const CString& GetLine(int n) const { return n == 1 ? m_line1 : n == 2 ? m_line2 : m_line3; }

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    void OnOK() override;
    void PostNcDestroy() override;

    afx_msg void OnDestroy();
    afx_msg LRESULT OnLoadingDone(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    CDlgLoading(CServerConnection& connection);
    ~CDlgLoading() override;

    void Step(unsigned done, unsigned total, ProgressUnit unit);
    void BeginClosing();

    CServerConnection& m_connection;
    CString m_line1;
    CString m_line2;
    CString m_line3;
    bool m_cancelled = false;
    CExtButton m_cancel;
    CExtProgressWnd m_progress;
    CExtLabel m_labels[3];
    bool m_closing = false;

    static CDlgLoading* s_pCurrent;
};
