// What a user types and pastes, for the spreadsheet's window tests: a
// character as the keyboard types it, and text another program put on the
// clipboard.
#pragma once

#include "tests/support/real_input.h"

#include <cstring>
#include <string>

namespace formula_test {

// A character through SendInput: by its key of the keyboard layout (with
// Shift where the layout wants it), or, where no key types it alone, as
// itself (as AltGr or a dead key brings it).
inline void TypeCharacter(char ch)
{
    const SHORT nKey = ::VkKeyScanA(ch);
    if (nKey != -1 && (nKey & 0x0600) == 0)
    {
        if ((nKey & 0x0100) != 0)
            test_support::KeyPress(LOBYTE(nKey), {VK_SHIFT});
        else
            test_support::KeyPress(LOBYTE(nKey));
        return;
    }
    WCHAR wch = 0;
    ::MultiByteToWideChar(CP_ACP, 0, &ch, 1, &wch, 1);
    INPUT arrIn[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        arrIn[i].type = INPUT_KEYBOARD;
        arrIn[i].ki.wScan = wch;
        arrIn[i].ki.dwFlags = KEYEVENTF_UNICODE | (i == 1 ? KEYEVENTF_KEYUP : 0);
    }
    ::SendInput(2, arrIn, sizeof(INPUT));
}

inline void TypeCharacters(const std::string& strText)
{
    for (const char ch : strText)
        TypeCharacter(ch);
}

// The text alone on the clipboard, as another program puts it.
inline void PutTextOnClipboard(const std::string& strText)
{
    if (!::OpenClipboard(nullptr))
        return;
    ::EmptyClipboard();
    HGLOBAL h = ::GlobalAlloc(GMEM_MOVEABLE, strText.size() + 1);
    std::memcpy(::GlobalLock(h), strText.c_str(), strText.size() + 1);
    ::GlobalUnlock(h);
    ::SetClipboardData(CF_TEXT, h);
    ::CloseClipboard();
}

} // namespace formula_test
