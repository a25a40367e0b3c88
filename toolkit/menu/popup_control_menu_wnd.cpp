// The control-hosting popup menu.
#include "toolkit/menu/popup_control_menu_wnd.h"

#include "toolkit/menu/menu_messages.h"

IMPLEMENT_DYNCREATE(CExtPopupControlMenuWnd, CExtPopupMenuWnd)

const UINT CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate =
    ::RegisterWindowMessageA(ext_msg_name::kPopupControlMenuWndControlInputRetranslate);

CExtPopupControlMenuWnd::CExtPopupControlMenuWnd() = default;

CExtPopupControlMenuWnd::~CExtPopupControlMenuWnd() = default;
