// Reading a library's exported function into a typed function pointer, for
// the entry points the theme takes from system libraries that older systems
// lack (the visual styles, the desktop composition, layered windows).
#pragma once

#include <windows.h>

// pfn becomes the export pszName of hModule, or nullptr when the library has
// no such export or hModule is nullptr.
template <class Fn>
void ResolveEntryPoint(HMODULE hModule, const char* pszName, Fn& pfn)
{
    pfn = hModule != nullptr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(::GetProcAddress(hModule, pszName)))
                             : nullptr;
}
