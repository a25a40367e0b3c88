// Benchmark of the tree control on 10,000 nodes in two shapes (one root with
// 10,000 children; 100 roots with 100 children each):
//   toolkit_tree_bench.exe
// CExtTreeCtrl beside a plain SysTreeView32 in the same run, for: inserting
// every node, expanding every parent and painting, collapsing them, 20 Page
// Downs (each painted) and a selecting click on a label in single selection
// (the fastest of five).
// Prints milliseconds and the ratio to the platform's tree; the target is at
// most 2 for each.
#include "toolkit/controls/lists/tree_ctrl.h"
#include "toolkit/theme/core/paint_manager_holder.h"
#include "bench/bench_clock.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using bench_clock::Now;

struct Figures
{
    double insert = 0, expand = 0, collapse = 0, page = 0, click = 0;
};

struct Shape
{
    const char* name;
    int nRoots;
    int nChildren;
};

std::vector<HTREEITEM> Fill(CTreeCtrl& tree, const Shape& shape)
{
    std::vector<HTREEITEM> roots;
    for (int r = 0; r < shape.nRoots; ++r)
    {
        const std::string root = "Orgao " + std::to_string(r);
        const HTREEITEM hRoot = tree.InsertItem(root.c_str(), TVI_ROOT, TVI_LAST);
        roots.push_back(hRoot);
        for (int c = 0; c < shape.nChildren; ++c)
        {
            const std::string text = "Lote " + std::to_string(r * shape.nChildren + c) + " item";
            tree.InsertItem(text.c_str(), hRoot, TVI_LAST);
        }
    }
    return roots;
}

void Paint(CTreeCtrl& tree)
{
    tree.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

void PumpPending()
{
    MSG msg;
    while (::PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
    {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
}

Figures Measure(CTreeCtrl& tree, const Shape& shape)
{
    Figures f;
    tree.SetRedraw(FALSE);
    double t = Now();
    const std::vector<HTREEITEM> roots = Fill(tree, shape);
    f.insert = (Now() - t) * 1000.0;
    tree.SetRedraw(TRUE);
    Paint(tree);

    t = Now();
    for (HTREEITEM h : roots)
        tree.Expand(h, TVE_EXPAND);
    Paint(tree);
    f.expand = (Now() - t) * 1000.0;

    tree.SelectItem(roots[0]);
    tree.SetFocus();
    t = Now();
    for (int i = 0; i < 20; ++i)
    {
        tree.SendMessage(WM_KEYDOWN, VK_NEXT, 1);
        Paint(tree);
    }
    f.page = (Now() - t) * 1000.0;

    // Clicks on the labels of the fifth to ninth visible rows, the fastest
    // counted: the button up waits in the queue for the drag detection of
    // the button down.
    f.click = 1e9;
    for (int nRow = 4; nRow < 9; ++nRow)
    {
        HTREEITEM hTarget = tree.GetFirstVisibleItem();
        for (int i = 0; i < nRow && hTarget != nullptr; ++i)
            hTarget = tree.GetNextVisibleItem(hTarget);
        RECT rc = {};
        tree.GetItemRect(hTarget, &rc, TRUE);
        const LPARAM lPoint = MAKELPARAM(rc.left + 6, (rc.top + rc.bottom) / 2);
        PumpPending();
        t = Now();
        tree.PostMessage(WM_LBUTTONUP, 0, lPoint);
        tree.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, lPoint);
        PumpPending();
        Paint(tree);
        f.click = std::min(f.click, (Now() - t) * 1000.0);
        if (tree.GetSelectedItem() != hTarget)
            std::printf("  (the click did not select its item)\n");
        // Far enough in time and space from the next click: no double click.
        ::Sleep(::GetDoubleClickTime() + 10);
    }

    t = Now();
    for (HTREEITEM h : roots)
        tree.Expand(h, TVE_COLLAPSE);
    Paint(tree);
    f.collapse = (Now() - t) * 1000.0;

    tree.SetRedraw(FALSE);
    tree.DeleteAllItems();
    tree.SetRedraw(TRUE);
    return f;
}

void Print(const char* what, double dOwn, double dPlatform)
{
    std::printf("  %-22s %9.1f %9.1f   ratio %5.2f (target <= 2)\n", what, dPlatform, dOwn,
                dPlatform > 0 ? dOwn / dPlatform : 0.0);
}

} // namespace

int main()
{
    INITCOMMONCONTROLSEX icc = {sizeof icc, ICC_TREEVIEW_CLASSES};
    ::InitCommonControlsEx(&icc);
    g_PaintManager.InstallTheme(RUNTIME_CLASS(CExtPaintManager));
    CWnd host;
    if (!host.CreateEx(0, AfxRegisterWndClass(0), "bench", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 620), nullptr, 0))
        return 1;
    const DWORD dwStyle = WS_CHILD | WS_VISIBLE | TVS_HASLINES | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
    const Shape shapes[] = {{"1 x 10,000", 1, 10000}, {"100 x 100", 100, 100}};
    for (const Shape& shape : shapes)
    {
        CTreeCtrl plain;
        plain.Create(dwStyle, CRect(0, 0, 400, 600), &host, 1);
        const Figures p = Measure(plain, shape);
        plain.DestroyWindow();
        CExtTreeCtrl own;
        own.Create(dwStyle, CRect(0, 0, 400, 600), &host, 2);
        const Figures o = Measure(own, shape);
        own.DestroyWindow();
        std::printf("%s nodes; milliseconds      SysTreeView32  CExtTreeCtrl\n", shape.name);
        Print("insert", o.insert, p.insert);
        Print("expand + paint", o.expand, p.expand);
        Print("collapse + paint", o.collapse, p.collapse);
        Print("20 Page Downs, painted", o.page, p.page);
        Print("selecting click", o.click, p.click);
    }
    host.DestroyWindow();
    return 0;
}
