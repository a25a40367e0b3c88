// The notice a dialog gives when one of its amount fields refused what the
// user pasted or typed: a balloon on the field, in Portuguese, that does not
// take the focus or stand in the way of typing (no modal box). It goes when
// the field changes or loses the focus, or when the dialog closes.
#pragma once

#include "framework/framework.h"

class CAmountNotice
{
public:
    CAmountNotice() = default;
    ~CAmountNotice();
    CAmountNotice(const CAmountNotice&) = delete;
    CAmountNotice& operator=(const CAmountNotice&) = delete;

    // The text of the notice, with an amount in the user's regional layout
    // as the example; for a percentage field one it can hold ("12,50").
    static CString RefusedPasteText(bool percentage = false);
    // The same for a refused key.
    static CString RefusedKeyText(bool percentage = false);

    // Shows the notice under a field of the dialog.
    void Show(HWND dialog, HWND field, LPCSTR text);
    void Hide();
    // The dialog's WM_COMMAND: a refusal (HEN_INVALID, HEN_REFUSEDKEY) from
    // one of its amount fields (ids, count of them) while the field has the
    // focus (a paste or a key; a commit as the focus leaves is told by the
    // dialog's own checks) shows the notice; a change or the focus leaving
    // the field the notice is on hides it. The fields from index
    // `firstPercentage` on are percentages (at most 100).
    void OnDialogCommand(HWND dialog, WPARAM wParam, LPARAM lParam, const int* ids, int count,
                         int firstPercentage = -1);

    bool IsShown() const;
    HWND GetField() const { return m_field; }
    HWND GetTipWindow() const { return m_tip; }
    const CString& GetText() const { return m_text; }

private:
    HWND m_tip = nullptr;
    HWND m_field = nullptr;
    CString m_text;
};
