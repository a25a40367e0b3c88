// Lists the windows of the display's desktop, one a line, for the scripted
// session of ./run.sh and the smoke test, which check each step's effect by
// a window's class, title or rectangle rather than by a screen position:
//
//   window_probe.exe
//
// Every top-level window and, below a visible one, its child windows (in
// the order the platform enumerates them), as tab-separated fields:
//
//   depth  handle  parent  owner  visible  class  left  top  right  bottom  title  id  foreground
//
// depth 0 for a top-level window, 1 for its children and so on; handles in
// hexadecimal; visible 1 or 0 (the window's own style, and for a child that
// of its ancestors too); the rectangle in screen coordinates; the title in
// UTF-8, tabs and line breaks replaced by spaces; id the control id of a
// child window (GetDlgCtrlID, decimal), 0 for a top-level one; foreground 1
// for the foreground window (the one that takes the keyboard), else 0.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8(const wchar_t* text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1)
        return std::string();
    std::string out(static_cast<size_t>(size - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text, -1, &out[0], size, nullptr, nullptr);
    for (char& c : out)
    {
        if (c == '\t' || c == '\r' || c == '\n')
            c = ' ';
    }
    return out;
}

void PrintWindow(HWND hwnd, int depth)
{
    wchar_t class_name[256] = {};
    GetClassNameW(hwnd, class_name, 256);
    wchar_t title[512] = {};
    GetWindowTextW(hwnd, title, 512);
    RECT rect = {};
    GetWindowRect(hwnd, &rect);
    const int id = depth > 0 ? GetDlgCtrlID(hwnd) : 0;
    std::printf("%d\t%llx\t%llx\t%llx\t%d\t%s\t%ld\t%ld\t%ld\t%ld\t%s\t%d\t%d\n", depth,
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(hwnd)),
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetAncestor(hwnd, GA_PARENT))),
                static_cast<unsigned long long>(reinterpret_cast<UINT_PTR>(GetWindow(hwnd, GW_OWNER))),
                IsWindowVisible(hwnd) ? 1 : 0, Utf8(class_name).c_str(), rect.left, rect.top, rect.right, rect.bottom,
                Utf8(title).c_str(), id, hwnd == GetForegroundWindow() ? 1 : 0);
}

struct ChildWalk
{
    HWND parent;
    int depth;
};

BOOL CALLBACK OnChild(HWND hwnd, LPARAM param)
{
    const ChildWalk* walk = reinterpret_cast<const ChildWalk*>(param);
    // EnumChildWindows visits every descendant; each is printed below its
    // own parent.
    if (GetAncestor(hwnd, GA_PARENT) != walk->parent)
        return TRUE;
    PrintWindow(hwnd, walk->depth);
    ChildWalk inner = {hwnd, walk->depth + 1};
    EnumChildWindows(hwnd, OnChild, reinterpret_cast<LPARAM>(&inner));
    return TRUE;
}

BOOL CALLBACK OnTopLevel(HWND hwnd, LPARAM)
{
    PrintWindow(hwnd, 0);
    if (IsWindowVisible(hwnd))
    {
        ChildWalk walk = {hwnd, 1};
        EnumChildWindows(hwnd, OnChild, reinterpret_cast<LPARAM>(&walk));
    }
    return TRUE;
}

} // namespace

int main()
{
    EnumWindows(OnTopLevel, 0);
    std::fflush(stdout);
    return 0;
}
