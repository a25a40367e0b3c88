// The registered window message the page container sends to its page
// windows; a page registers it through this constant to answer it.
#pragma once

namespace ext_msg_name {

// Sent to a page window under a press (wParam: the container's
// HIT_TEST_INFO*): non-zero lets the press start drag-scrolling.
constexpr char kPageContainerQueryCancelResetDragCursor[] = "CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor";

} // namespace ext_msg_name
