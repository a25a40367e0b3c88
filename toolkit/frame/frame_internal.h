// Small helpers shared by the sources of the frame library; not part of its
// interface (no header outside toolkit/frame includes this one).
#pragma once

#include "framework/framework.h"

#include <cctype>

namespace ext_frame_detail {

// A control's colour that is not set: the theme's colour is drawn instead.
constexpr COLORREF kNoColor = COLORREF(-1);

// Toolkit colour ids of the paint manager (CExtPaintManager::GetColor): the
// dialog face the controls' backgrounds take, and disabled text.
constexpr int kThemeColorBackground = 1000;
constexpr int kThemeColorDisabledText = 1017;

// The key was down when the message being handled was taken from the queue
// (the thread's key state, not the keyboard's state at handling time: a
// quick burst of modifier and key is read as it was typed).
inline bool KeyDown(int nVirtKey)
{
    return ::GetKeyState(nVirtKey) < 0;
}

// The window's class name in lower case.
inline CString LowerClassName(HWND hWnd)
{
    char sz[256] = "";
    ::GetClassNameA(hWnd, sz, sizeof sz);
    for (char* p = sz; *p != '\0'; ++p)
        *p = static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
    return CString(sz);
}

} // namespace ext_frame_detail
