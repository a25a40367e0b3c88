// CExtCustomizeToolbarsListBox: the check list of the Customize dialog's
// Toolbars page. Each line stands for a control bar (its item data) and its
// check box means "shown": a click, a double click or a key that changes a
// check shows or hides the bar at once through the host's command for the
// bar; kMsgSyncChecks brings every check back in line with the bars.
#pragma once

#include "framework/framework.h"

#include "toolkit/toolbar/check_list_wnd.h"

class CExtControlBar;

class CExtCustomizeToolbarsListBox : public CExtCheckListWnd
{
    DECLARE_DYNCREATE(CExtCustomizeToolbarsListBox)
public:
    // Posted by the Customize dialog when bars were shown or hidden: every
    // check is brought in line with its bar (answer 0).
    static const UINT kMsgSyncChecks = WM_USER + 100;

    CExtCustomizeToolbarsListBox();
    ~CExtCustomizeToolbarsListBox() override;

    // The line of the bar (its check synchronised) when it has one; else a
    // new last line: the text without "&", else the display text of the
    // bar's command, else the bar's window text. -1 when none can be added.
    virtual int AddBar(CExtControlBar* pBar, LPCTSTR lpszText = nullptr);
    // The check of the line shows whether its bar is visible.
    virtual void SyncItemCheck(int nIndex);
    // The bar follows the line's check: the host's command for the bar runs
    // when the bar's shown state (its command's checked state when the host
    // updates it, else its visibility) differs from the check.
    virtual void ApplyItemCheck(int nIndex);
    // The first line of the bar; -1 when none.
    virtual int FindBar(CExtControlBar* pBar) const;
    // ApplyItemCheck for every line, first to last.
    void ApplyAllChecks();
    CExtControlBar* GetBarAt(int nIndex) const;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
};
