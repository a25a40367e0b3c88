// The names of the registered window messages of the popup menus and the
// popup controls (those a button of the frame skin already handles are
// declared in toolkit/frame/frame_messages.h).
#pragma once

#include "toolkit/frame/frame_messages.h"

namespace ext_msg_name {

// The text is the message's identity: registering equal text gives the same number throughout a
// Windows session, so sender and receiver agree only while both use the same spelling. The number
// is known at run time only and cannot be a case label in a switch.
constexpr char kPopupMenuWndPrepareDesktopBk[] = "CExtPopupMenuWnd::g_nMsgPrepareDesktopBk";
constexpr char kPopupMenuWndCreateInplaceEdit[] = "CExtPopupMenuWnd::g_nMsgCreateInplaceEdit";
constexpr char kPopupMenuWndInstantiatePopupMenu[] = "CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu";
constexpr char kPopupMenuWndRibbonFileMenuButtonInvocation[] = "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation";
constexpr char kPopupMenuWndRibbonFileMenuButtonQuery[] = "CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery";
constexpr char kPopupMenuWndTearOff[] = "CExtPopupMenuWnd::g_nMsgTearOff";
// The one text of this group without the g_nMsg prefix. It has to be kept as it stands, since a
// more regular spelling would register a different message.
constexpr char kPopupMenuWndStartTearOff[] = "CExtPopupMenuWnd::StartTearOff";
constexpr char kPopupMenuWndCustomFloatPos[] = "CExtPopupMenuWnd::g_nMsgCustomFloatPos";
constexpr char kPopupMenuWndPopupDrawBackground[] = "CExtPopupMenuWnd::g_nMsgPopupDrawBackground";
constexpr char kPopupMenuWndItemCoveringNotification[] = "CExtPopupMenuWnd::g_nMsgItemCoveringNotification";
// The text names the nested class CInPlaceEditWnd, which the constant's own name does not spell
// out in full.
constexpr char kPopupMenuInPlaceEditDeleteSelection[] = "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection";
constexpr char kPopupMenuInPlaceEditSelectAll[] = "CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll";
// From here to the wheel event the texts carry the class name CExtPopupBaseWnd instead of
// CExtPopupMenuWnd.
constexpr char kPopupBaseWndTranslateKeyboardEvent[] = "CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent";
constexpr char kPopupBaseWndTranslateMouseClickEvent[] = "CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent";
constexpr char kPopupBaseWndTranslateMouseMoveEvent[] = "CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent";
constexpr char kPopupBaseWndTranslateMouseWheelEvent[] = "CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent";

// The month calendar and the popups that host controls.
constexpr char kDatePickerWndSelectionNotification[] = "CExtDatePickerWnd::g_nMsgSelectionNotification";
constexpr char kPopupControlMenuWndControlInputRetranslate[] = "CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate";
// The list box and date picker texts repeat "Popup" after g_nMsg, while the constants' names leave
// it out, so a search for one form does not find the other.
constexpr char kPopupInplaceListBoxInitContent[] = "CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent";
constexpr char kPopupInplaceListBoxItemMeasure[] = "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure";
constexpr char kPopupInplaceListBoxItemDraw[] = "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw";
constexpr char kPopupInplaceListBoxSelEndOK[] = "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK";
constexpr char kPopupInplaceListBoxSelEndCancel[] = "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel";
constexpr char kPopupInplaceListBoxSelChange[] = "CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange";
constexpr char kPopupInplaceListBoxItemClick[] = "CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick";
constexpr char kPopupInplaceDatePickerInitContent[] = "CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent";

// The colour menu.
constexpr char kPopupColorMenuWndNotifyColorChanged[] = "CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged";
// This text begins with the whole of the one before it, but registration compares complete
// strings, so the two are separate messages.
constexpr char kPopupColorMenuWndNotifyColorChangedFinally[] = "CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally";
constexpr char kPopupColorMenuWndNotifyCustColor[] = "CExtPopupColorMenuWnd::g_nMsgNotifyCustColor";

// The content-expansion popup.
constexpr char kContentExpandWndPaintItemContent[] = "CExtContentExpandWnd::g_nMsgPaintItemContent";

} // namespace ext_msg_name
