/*
 * Turns a refused paste or key in an amount field into a tracking balloon under that field.
 * OnDialogCommand filters the dialog's notifications, picks the text and calls Show; an edit or
 * loss of focus in the same field leads to Hide. One tooltip window is created on first need and
 * reused, while its single tool is added by each new Show and deleted by Hide. The stored field
 * marks which tool is registered, so it must stay unchanged until Hide has run.
 */
#include "client/amount_notice.h"

#include "hedit/hedit.h"
#include "hedit/hedit_format.h"

#include <commctrl.h>

namespace {

const char kTitle[] = "Valor não aceito";

// The tooltip finds a tool by hwnd and uId together, so Show and Hide must pass the same pair.
// With TTF_TRACK the balloon appears only on TTM_TRACKACTIVATE, not on hovering.
TOOLINFOA ToolFor(HWND dialog, HWND field, LPSTR text)
{
    TOOLINFOA info = {};
    info.cbSize = TTTOOLINFOA_V2_SIZE;
    info.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = dialog;
    info.uId = reinterpret_cast<UINT_PTR>(field);
    info.lpszText = text;
    return info;
}

} // namespace

CAmountNotice::~CAmountNotice()
{
    // The tip is an owned window, which Windows destroys with its owner, so the handle may already
    // be dead here.
    if (m_tip != nullptr && ::IsWindow(m_tip))
        ::DestroyWindow(m_tip);
}

namespace {

// An amount in the user's regional layout: a thousand and more for an
// amount, a share below 100 for a percentage.
CString Example(bool percentage)
{
    const HEditLocale& locale = HEditGetLocale();
    // A zero separator would end the string early: the callers' %s would show just "1" instead of
    // "1.234,56".
    const char thousands = locale.thousandSep ? locale.thousandSep : '.';
    const char decimal = locale.decimalSep ? locale.decimalSep : ',';
    CString text;
    if (percentage)
        text.Format("12%c50", decimal);
    else
        text.Format("1%c234%c56", thousands, decimal);
    return text;
}

} // namespace

CString CAmountNotice::RefusedPasteText(bool percentage)
{
    CString text;
    text.Format("O texto colado não é um valor no formato deste campo.\r\nDigite ou cole o valor assim: %s",
                Example(percentage).GetString());
    return text;
}

CString CAmountNotice::RefusedKeyText(bool percentage)
{
    CString text;
    text.Format("A tecla digitada não é aceita neste campo; o valor não foi alterado.\r\nDigite o valor assim: %s",
                Example(percentage).GetString());
    return text;
}

void CAmountNotice::Show(HWND dialog, HWND field, LPCSTR text)
{
    // Shown already, for the same field and reason: it stays as it is.
    if (IsShown() && m_field == field && m_text == text)
        return;
    // Runs before the members are replaced, because Hide needs the old field to delete its tool.
    Hide();
    if (dialog == nullptr || field == nullptr)
        return;
    if (m_tip == nullptr || !::IsWindow(m_tip))
    {
        m_tip = ::CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_BALLOON,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, dialog, nullptr,
                                  ::GetModuleHandleA(nullptr), nullptr);
        if (m_tip == nullptr)
            return;
        ::SendMessageA(m_tip, TTM_SETMAXTIPWIDTH, 0, 360);
    }
    m_text = text;
    m_field = field;
    TOOLINFOA info = ToolFor(dialog, field, const_cast<LPSTR>(m_text.GetString()));
    ::SendMessageA(m_tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    ::SendMessageA(m_tip, TTM_SETTITLEA, TTI_WARNING, reinterpret_cast<LPARAM>(kTitle));
    RECT rect;
    ::GetWindowRect(field, &rect);
    ::SendMessageA(m_tip, TTM_TRACKPOSITION, 0, MAKELPARAM((rect.left + rect.right) / 2, rect.bottom));
    ::SendMessageA(m_tip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
}

void CAmountNotice::Hide()
{
    if (m_tip != nullptr && ::IsWindow(m_tip) && m_field != nullptr)
    {
        // The dialog isn't stored; the tip's owner is used in its place.
        TOOLINFOA info = ToolFor(::GetWindow(m_tip, GW_OWNER), m_field, nullptr);
        ::SendMessageA(m_tip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
        ::SendMessageA(m_tip, TTM_DELTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }
    m_field = nullptr;
    m_text.Empty();
}

void CAmountNotice::OnDialogCommand(HWND dialog, WPARAM wParam, LPARAM lParam, const int* ids, int count,
                                    int firstPercentage)
{
    const HWND field = reinterpret_cast<HWND>(lParam);
    const WORD code = HIWORD(wParam);
    if (field == nullptr)
        return;
    if (code == HEN_INVALID || code == HEN_REFUSEDKEY)
    {
        for (int i = 0; i < count; ++i)
        {
            if (ids[i] == LOWORD(wParam) && ::GetDlgItem(dialog, ids[i]) == field && ::GetFocus() == field)
            {
                // With firstPercentage 2 and four ids, indexes 2 and 3 are percentages; -1 means
                // none.
                const bool percentage = firstPercentage >= 0 && i >= firstPercentage;
                Show(dialog, field, code == HEN_REFUSEDKEY ? RefusedKeyText(percentage) : RefusedPasteText(percentage));
                return;
            }
        }
        // A refusal that matches no focused listed field leaves a notice already showing
        // untouched.
        return;
    }
    if (field == m_field && (code == EN_CHANGE || code == EN_KILLFOCUS))
        Hide();
}

bool CAmountNotice::IsShown() const
{
    return m_tip != nullptr && m_field != nullptr && ::IsWindowVisible(m_tip);
}
