// The names of the registered window messages of the shell controls. They
// are registered once at start-up (CExtShellBase's statics); nobody spells
// them elsewhere.
#pragma once

namespace ext_msg_name {
// Posted by a folder-watch worker: a watched folder's own children changed
// (WPARAM: the watch client).
constexpr char kShellBaseChangeChildrenState[] = "CExtShellBase::g_nMsgChangeChildrenState";
// Posted by a folder-watch worker: a watched folder's content changed
// (WPARAM: the watch client).
constexpr char kShellBaseUpdateItemContent[] = "CExtShellBase::g_nMsgUpdateItemContent";
// Sent by a shell control to itself: focus the item-id list remembered for
// later focusing.
constexpr char kShellBaseDelayFocusPIDL[] = "CExtShellBase::g_nMsgDelayFocusPIDL";
// Sent by the tree and list controls to their parent: an item is about to
// be executed (LPARAM: ShellItemExecuteData*).
constexpr char kShellBaseShellItemExecute[] = "CExtShellBase::g_nMsgShellItemExecute";
} // namespace ext_msg_name

namespace ext_msg_name {
// Sent by the shell list to its parent after it filled an accessible folder
// (WPARAM: the list's CWnd*).
constexpr char kShellListLocationChanged[] = "CExtShellListCtrl::g_nMsgShellLocationChanged";
// Posted by the shell list's update worker to its list: a scan of the
// watched folder is done (the list takes it from the worker).
constexpr char kShellListUpdateScanDone[] = "CExtShellListCtrl::g_nMsgUpdateScanDone";
// Posted by the shell list to itself after it refused a new name typed for
// a row: it tells the reason once the label's editor is gone.
constexpr char kShellListTellRenameRefusal[] = "CExtShellListCtrl::g_nMsgTellRenameRefusal";
// Posted by the shell tree to itself after it refused a new name typed for
// an item: it tells the reason once the label's editor is gone.
constexpr char kShellTreeTellRenameRefusal[] = "CExtShellTreeCtrl::g_nMsgTellRenameRefusal";
// Sent by the location combo box to its parent when its location changed
// (WPARAM: the combo's CWnd*).
constexpr char kShellComboLocationChanged[] = "CExtShellComboBox::g_nMsgShellLocationChanged";
// Posted by the file dialog to itself when the user changed the list's
// selection: the name box and OK follow it before the next input is read.
constexpr char kShellDialogFileSelectionChanged[] = "CExtShellDialogFile::g_nMsgSelectionChanged";
} // namespace ext_msg_name
