// The window classes the ribbon registers. A plain macro, because the
// resource compiler reads it too: the Options dialog's template names the
// tool box's class for its page list.
#pragma once

// The tool box window (CExtToolBoxWnd::g_szClassName).
#define EXT_TOOLBOX_WND_CLASS_NAME "Talvex-ToolBoxWnd"
