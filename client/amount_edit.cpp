#include "client/amount_edit.h"

#include "client/amount_fit.h"

#include <cstring>

void CAmountEdit::SetAmountText(const CString& text)
{
    m_whole = text;
    ShowFitted();
}

void CAmountEdit::ShowFitted()
{
    if (m_hWnd == nullptr)
        return;
    const CString fitted = FitAmountToEdit(m_hWnd, m_whole);
    // The edit repaints when its text is set: only a changed text is.
    CString shown;
    GetWindowText(shown);
    if (shown != fitted)
        SetWindowText(fitted);
}

bool CAmountEdit::CopyWhole()
{
    if (!::OpenClipboard(m_hWnd))
        return false;
    bool copied = false;
    const size_t size = static_cast<size_t>(m_whole.GetLength()) + 1;
    if (HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, size))
    {
        if (void* bytes = ::GlobalLock(memory))
        {
            std::memcpy(bytes, m_whole.GetString(), size);
            ::GlobalUnlock(memory);
            ::EmptyClipboard();
            copied = ::SetClipboardData(CF_TEXT, memory) != nullptr;
        }
        if (!copied)
            ::GlobalFree(memory);
    }
    ::CloseClipboard();
    return copied;
}

LRESULT CAmountEdit::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COPY)
    {
        // A field showing its amount cut copies the whole amount (the cut
        // text, "254.300…", is no amount at all); one showing it whole
        // copies what is selected, as any edit.
        CString shown;
        GetWindowText(shown);
        if (shown != m_whole && CopyWhole())
            return 0;
    }
    const LRESULT result = CExtEdit::WindowProc(message, wParam, lParam);
    // The field followed its dialog's width (the anchors moved it).
    if (message == WM_SIZE)
        ShowFitted();
    return result;
}
