// The platform beneath the framework layer: the Win32 headers in the order
// they must be included, and the few basic macros every layer uses.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif

#include <winsock2.h> // before windows.h, which would otherwise pull in winsock 1
#include <ws2tcpip.h>
#include <windows.h>
#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>
#include <mbstring.h>
#include <tchar.h>

// Resource scripts include the framework's constant headers: the resource
// compiler gets the Win32 headers above and none of the C++ below.
#ifndef RC_INVOKED

#include <cstddef>
#include <cstdint>
#include <cstdarg>
#include <type_traits>

#ifndef ASSERT
#ifdef NDEBUG
#define ASSERT(f) ((void)0)
#else
#define ASSERT(f) ((void)((f) || (::OutputDebugStringA("Assertion failed: " #f "\n"), 0)))
#endif
#endif
#ifndef VERIFY
#define VERIFY(f) ((void)(f))
#endif
#ifndef ASSERT_VALID
#define ASSERT_VALID(p) ((void)0)
#endif
#ifndef TRACE
#define TRACE(...) ((void)0)
#endif

#define AFX_MANAGE_STATE(x)
#define AFXAPI __stdcall
#define AFX_CDECL __cdecl

template <typename T>
constexpr const T& AfxMin(const T& a, const T& b)
{
    return b < a ? b : a;
}
template <typename T>
constexpr const T& AfxMax(const T& a, const T& b)
{
    return a < b ? b : a;
}

// A message parameter from a number, an enumerator, a pointer or a handle:
// pointers and handles travel in the integer unchanged.
template <typename T>
inline WPARAM AfxToWParam(T value)
{
    if constexpr (std::is_null_pointer_v<T>)
        return 0;
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<WPARAM>(value);
    else
        return static_cast<WPARAM>(value);
}
template <typename T>
inline LPARAM AfxToLParam(T value)
{
    if constexpr (std::is_null_pointer_v<T>)
        return 0;
    else if constexpr (std::is_pointer_v<T>)
        return reinterpret_cast<LPARAM>(value);
    else
        return static_cast<LPARAM>(value);
}

#endif // RC_INVOKED
