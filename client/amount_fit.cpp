#include "client/amount_fit.h"

namespace {

const char kEllipsis[] = "…";

int TextWidth(HDC dc, const CString& text)
{
    SIZE size = {};
    ::GetTextExtentPoint32A(dc, text, text.GetLength(), &size);
    return size.cx;
}

} // namespace

CString FitAmountText(HDC dc, const CString& text, int width)
{
    if (text.IsEmpty() || TextWidth(dc, text) <= width)
        return text;
    // The fraction goes first, digit by digit, down to the decimal comma;
    // the whole part is never cut.
    const int comma = text.Find(',');
    if (comma >= 0)
    {
        for (int keep = text.GetLength() - 1; keep >= comma; --keep)
        {
            const CString cut = text.Left(keep) + kEllipsis;
            if (TextWidth(dc, cut) <= width)
                return cut;
        }
    }
    CString marks("#");
    while (TextWidth(dc, marks + "#") <= width)
        marks += "#";
    return marks;
}

CString FitAmountToEdit(HWND edit, const CString& text)
{
    if (edit == nullptr || !::IsWindow(edit))
        return text;
    RECT rect = {};
    ::SendMessageA(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
    if (rect.right <= rect.left)
        ::GetClientRect(edit, &rect);
    HDC dc = ::GetDC(edit);
    if (dc == nullptr)
        return text;
    HFONT font = reinterpret_cast<HFONT>(::SendMessageA(edit, WM_GETFONT, 0, 0));
    HGDIOBJ old = font != nullptr ? ::SelectObject(dc, font) : nullptr;
    // One pixel to spare: the edit draws a right-aligned text one pixel in.
    const CString fitted = FitAmountText(dc, text, rect.right - rect.left - 1);
    if (old != nullptr)
        ::SelectObject(dc, old);
    ::ReleaseDC(edit, dc);
    return fitted;
}
