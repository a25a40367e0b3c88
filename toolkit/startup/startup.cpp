/*
 * Brings the toolkit up during static initialisation: constructing the static object at the bottom
 * calls Run, which goes through eighteen step functions in a fixed order. A step first notes its
 * number and name, then, as its subsystem needs, touches accessors so that what they hold is built
 * at that point and passes window messages and runtime classes to two helpers. The helpers do the
 * registering and append to two fixed tables, which the four functions at the end expose by count
 * and index. Reordering steps changes both the table order and the order in which the built
 * objects are destroyed at exit.
 */
#include "toolkit/startup/startup.h"

#include <cstdio>

#include "toolkit/base/cmd_manager.h"
#include "toolkit/base/hook_sink.h"
#include "toolkit/base/hook_spy.h"
#include "toolkit/base/resource_manager.h"
#include "toolkit/base/startup_order.h"
#include "toolkit/controls/colour/colour_ctrl.h"
#include "toolkit/controls/colour/colour_messages.h"
#include "toolkit/controls/lists/header_ctrl.h"
#include "toolkit/controls/lists/list_ctrl_data_sort_order.h"
#include "toolkit/controls/lists/lists_messages.h"
#include "toolkit/controls/lists/tree_ctrl.h"
#include "toolkit/docking/bars/control_bar.h"
#include "toolkit/docking/docking_messages.h"
#include "toolkit/docking/drag/drag_docking.h"
#include "toolkit/docking/drag/dragging_state.h"
#include "toolkit/docking/drag/dyn_dock_marker_wnd.h"
#include "toolkit/docking/state/dynamic_bar.h"
#include "toolkit/formula/formula_cell.h"
#include "toolkit/frame/frame_messages.h"
#include "toolkit/frame/nc_frame_impl.h"
#include "toolkit/frame/nc_frame_watch_mdimf.h"
#include "toolkit/frame/progress_wnd.h"
#include "toolkit/grid/cells/grid_cell.h"
#include "toolkit/grid/cells/grid_cell_check.h"
#include "toolkit/grid/cells/grid_cell_color.h"
#include "toolkit/grid/cells/grid_cell_combo.h"
#include "toolkit/grid/cells/grid_cell_date_time.h"
#include "toolkit/grid/cells/grid_cell_duration.h"
#include "toolkit/grid/cells/grid_cell_ex.h"
#include "toolkit/grid/cells/grid_cell_file.h"
#include "toolkit/grid/cells/grid_cell_font.h"
#include "toolkit/grid/cells/grid_cell_header_filter.h"
#include "toolkit/grid/cells/grid_cell_hyperlink.h"
#include "toolkit/grid/cells/grid_cell_lat_long.h"
#include "toolkit/grid/cells/grid_cell_number.h"
#include "toolkit/grid/cells/grid_cell_number_formats.h"
#include "toolkit/grid/cells/grid_cell_picture.h"
#include "toolkit/grid/cells/grid_cell_progress.h"
#include "toolkit/grid/cells/grid_cell_slider.h"
#include "toolkit/grid/cells/grid_cell_system_number.h"
#include "toolkit/grid/cells/grid_cell_text.h"
#include "toolkit/grid/cells/grid_cell_updown.h"
#include "toolkit/grid/cells/grid_cell_variant.h"
#include "toolkit/grid/property/property_grid.h"
#include "toolkit/grid/property/property_messages.h"
#include "toolkit/grid/property/property_store.h"
#include "toolkit/grid/report/report_grid_column.h"
#include "toolkit/grid/report/report_grid_item.h"
#include "toolkit/grid/report/report_grid_wnd.h"
#include "toolkit/grid/sort_order.h"
#include "toolkit/menu/cmd_tree_node.h"
#include "toolkit/menu/content_expand_wnd.h"
#include "toolkit/menu/date_picker_wnd.h"
#include "toolkit/menu/menu_messages.h"
#include "toolkit/menu/popup_base_wnd.h"
#include "toolkit/menu/popup_color_menu_wnd.h"
#include "toolkit/menu/popup_control_menu_wnd.h"
#include "toolkit/menu/popup_date_picker_menu_wnd.h"
#include "toolkit/menu/popup_list_box_menu_wnd.h"
#include "toolkit/menu/sound_player.h"
#include "toolkit/menu/popup_menu_inplace_edit.h"
#include "toolkit/menu/popup_menu_site.h"
#include "toolkit/menu/popup_menu_wnd.h"
#include "toolkit/pickers/date_time_wnd.h"
#include "toolkit/pickers/duration_wnd.h"
#include "toolkit/pickers/ll_properties.h"
#include "toolkit/pickers/page_container_messages.h"
#include "toolkit/pickers/page_container_wnd.h"
#include "toolkit/pickers/pickers_messages.h"
#include "toolkit/ribbon/ribbon_node.h"
#include "toolkit/ribbon/ribbon_node_kinds.h"
#include "toolkit/shell/shell_base.h"
#include "toolkit/shell/shell_combo_box.h"
#include "toolkit/shell/shell_list_ctrl.h"
#include "toolkit/shell/shell_messages.h"
#include "toolkit/tabs/tab_messages.h"
#include "toolkit/tabs/tab_page_container_wnd.h"
#include "toolkit/tabs/tab_wnd.h"
#include "toolkit/text/rich_doc_object.h"
#include "toolkit/text/rich_style_description.h"
#include "toolkit/theme/core/customize_cmd_key_tip.h"
#include "toolkit/theme/core/customize_cmd_screen_tip.h"
#include "toolkit/theme/core/glyph_image.h"
#include "toolkit/theme/core/theme_messages.h"
#include "toolkit/theme/paint_manager.h"
#include "toolkit/theme/themes/paint_manager_native_xp.h"
#include "toolkit/theme/themes/paint_manager_office2003.h"
#include "toolkit/theme/themes/paint_manager_office2007.h"
#include "toolkit/theme/themes/paint_manager_office2010.h"
#include "toolkit/theme/themes/paint_manager_studio.h"
#include "toolkit/theme/themes/paint_manager_xp.h"
#include "toolkit/toolbar/customize/customize_site.h"
#include "toolkit/toolbar/menu_control_bar.h"
#include "toolkit/toolbar/tool_control_bar.h"
#include "toolkit/toolbar/toolbar_messages.h"

namespace {

// Exactly the number of RegisterMessage and RegisterStartupClass calls in the steps below. The
// helpers leave out of the tables what does not fit, so a step that gains a registration needs the
// matching capacity raised, or the last entries go missing from the tables although they are
// registered.
const int kStartupMessageCapacity = 72;
const int kStartupClassCapacity = 108;

// Static storage that is zero before any constructor runs, so the tables and counters are ready
// whichever file's static objects are initialised first. Entries from the counter upwards stay
// null.
ext_startup::Message g_startupMessages[kStartupMessageCapacity];
int g_nStartupMessages = 0;
CRuntimeClass* g_startupClasses[kStartupClassCapacity];
int g_nStartupClasses = 0;
bool g_bStartupRan = false;

// Writes one line to the debugger and carries on, so a failed registration does not stop the
// program. The format must hold exactly one %s, which receives the name.
void StartupReport(LPCSTR lpszFormat, LPCSTR lpszName)
{
    // A longer text is cut to 319 characters and still terminated, so a long name costs only the
    // end of the line.
    char szText[320];
    std::snprintf(szText, sizeof szText, lpszFormat, lpszName);
    ::OutputDebugStringA(szText);
}

// Registers one message into its class's variable. A registration that
// fails leaves the variable 0, which matches no message.
void RegisterMessage(LPCSTR lpszName, UINT& nVariable)
{
    // The system returns the same number for the same name throughout a session, which lets
    // separately built modules agree on a message.
    const UINT nMessage = ::RegisterWindowMessageA(lpszName);
    // Neither reported case is fatal. A variable that already holds the same number passes
    // silently: with 0xC100 stored and 0xC100 returned nothing is reported, with 0xC101 returned
    // the second text is.
    if (nMessage == 0)
        StartupReport("Toolkit start-up: the window message \"%s\" could not be registered\n", lpszName);
    else if (nVariable != 0 && nVariable != nMessage)
        StartupReport("Toolkit start-up: the variable of \"%s\" held another number\n", lpszName);
    // The result is stored in every case, also over a different older number.
    nVariable = nMessage;
    // The table keeps the name pointer and the variable's address, not copies, so a local variable
    // must not be passed. A failed registration takes a slot too, so a reader of the table has to
    // test the number for 0.
    if (g_nStartupMessages < kStartupMessageCapacity)
        g_startupMessages[g_nStartupMessages++] = ext_startup::Message{lpszName, &nVariable};
}

// Registers the class with the framework, then lists it while there is room. Nothing looks for
// duplicates: a class passed twice would take two slots.
void RegisterStartupClass(CRuntimeClass* pClass)
{
    // This comes before the capacity check, so a class that finds the table full is still
    // registered and is missing from ClassAt alone.
    AfxClassInit(pClass);
    if (g_nStartupClasses < kStartupClassCapacity)
        g_startupClasses[g_nStartupClasses++] = pClass;
}

// Records that a step begins. The number is typed in by the step and not counted here, so moving a
// step within Run means renumbering the calls as well.
void Step(int nStep, LPCSTR lpszName)
{
    ext_startup_order::Note(ext_startup_order::kStep, nStep, lpszName);
}

// The results of both accessors are dropped; calling them is enough to have the chain map and the
// mouse list built now. Being first, they outlive what later steps build, because destruction at
// exit runs backwards.
void StepHooks()
{
    Step(1, "Hooks");
    CExtHookSink::BuildChainMap();
    CExtHookSpy::GetKindList(CExtHookSpy::HSF_MOUSE_ALL);
}

// Asking for the holder builds it, ahead of the menu, bar and customization steps that follow.
void StepCommandManager()
{
    Step(2, "Command manager");
    ExtCmdManagerHolder();
}

// The class is registered before the holder is asked for, so the framework already knows it while
// the holder is being built.
void StepResourceManager()
{
    Step(3, "Resource manager");
    RegisterStartupClass(RUNTIME_CLASS(CExtResourceManager));
    ExtResourceManagerHolder();
}

// Fills the first 26 slots of the message table and builds the menus' shared objects. Each
// constant is paired by hand with the variable beside it, and nothing checks that the two belong
// together, so a new line has to be compared on both sides.
void StepPopupMenus()
{
    Step(4, "Popup menus");
    using namespace ext_msg_name;
    CExtPopupMenuSite::GetSite();
    RegisterMessage(kPopupMenuWndPrepareMenu, CExtPopupMenuWnd::g_nMsgPrepareMenu);
    RegisterMessage(kPopupMenuWndPrepareOneMenuLevel, CExtPopupMenuWnd::g_nMsgPrepareOneMenuLevel);
    RegisterMessage(kPopupMenuWndPrepareDesktopBk, CExtPopupMenuWnd::g_nMsgPrepareDesktopBk);
    RegisterMessage(kPopupMenuWndPopupNext, CExtPopupMenuWnd::g_nMsgPopupNext);
    RegisterMessage(kPopupMenuWndPopupPrev, CExtPopupMenuWnd::g_nMsgPopupPrev);
    RegisterMessage(kPopupMenuWndNotifyMenuExpanded, CExtPopupMenuWnd::g_nMsgNotifyMenuExpanded);
    RegisterMessage(kPopupMenuWndNotifyMenuClosed, CExtPopupMenuWnd::g_nMsgNotifyMenuClosed);
    RegisterMessage(kPopupMenuWndPopupDrawItem, CExtPopupMenuWnd::g_nMsgPopupDrawItem);
    RegisterMessage(kPopupMenuWndPopupDrawLeftArea, CExtPopupMenuWnd::g_nMsgPopupDrawLeftArea);
    RegisterMessage(kPopupMenuWndPopupDrawBackground, CExtPopupMenuWnd::g_nMsgPopupDrawBackground);
    RegisterMessage(kPopupMenuWndCreateInplaceEdit, CExtPopupMenuWnd::g_nMsgCreateInplaceEdit);
    RegisterMessage(kPopupMenuWndRibbonFileMenuButtonInvocation,
                    CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonInvocation);
    RegisterMessage(kPopupMenuWndRibbonFileMenuButtonQuery, CExtPopupMenuWnd::g_nMsgRibbonFileMenuButtonQuery);
    RegisterMessage(kPopupMenuWndItemCoveringNotification, CExtPopupMenuWnd::g_nMsgItemCoveringNotification);
    RegisterMessage(kPopupMenuWndTearOff, CExtPopupMenuWnd::g_nMsgTearOff);
    RegisterMessage(kPopupMenuWndCustomFloatPos, CExtPopupMenuWnd::g_nMsgCustomFloatPos);
    RegisterMessage(kPopupMenuWndInstantiatePopupMenu, CExtPopupMenuWnd::g_nMsgInstantiatePopupMenu);
    // These three calls are made for what they build. They also fix the order of destruction: the
    // tracker map goes first, then the menu list, then the sound player.
    ExtSoundPlayerHolder();
    CExtPopupMenuWnd::GetAllMenus();
    CExtPopupMenuWnd::ItemFocusTracker_t::BuildTrackerMap();
    RegisterMessage(kPopupBaseWndTranslateKeyboardEvent, CExtPopupBaseWnd::g_nMsgTranslateKeyboardEvent);
    RegisterMessage(kPopupBaseWndTranslateMouseClickEvent, CExtPopupBaseWnd::g_nMsgTranslateMouseClickEvent);
    RegisterMessage(kPopupBaseWndTranslateMouseMoveEvent, CExtPopupBaseWnd::g_nMsgTranslateMouseMoveEvent);
    RegisterMessage(kPopupBaseWndTranslateMouseWheelEvent, CExtPopupBaseWnd::g_nMsgTranslateMouseWheelEvent);
    RegisterMessage(kPopupColorMenuWndNotifyColorChanged, CExtPopupColorMenuWnd::g_nMsgNotifyColorChanged);
    RegisterMessage(kPopupColorMenuWndNotifyColorChangedFinally,
                    CExtPopupColorMenuWnd::g_nMsgNotifyColorChangedFinally);
    RegisterMessage(kPopupColorMenuWndNotifyCustColor, CExtPopupColorMenuWnd::g_nMsgNotifyCustColor);
    // These two variables belong to the edit window class nested in CExtPopupMenuWnd and are
    // separate from the menu's own messages.
    RegisterMessage(kPopupMenuInPlaceEditDeleteSelection, CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgDeleteSelection);
    RegisterMessage(kPopupMenuInPlaceEditSelectAll, CExtPopupMenuWnd::CInPlaceEditWnd::g_nMsgSelectAll);
}

// Adds nine messages, slots 26 to 34 of the table, and one class. The bar cursors and the bar list
// are built before the drag and dock marker state, which is therefore destroyed before them.
void StepControlBars()
{
    Step(5, "Control bars");
    using namespace ext_msg_name;
    CExtControlBar::GetBarCursors();
    CExtControlBar::GetAllBars();
    RegisterMessage(kControlBarQueryFocusChangingEnabled, CExtControlBar::g_nMsgQueryFocusChangingEnabled);
    RegisterMessage(kControlBarQueryRepositionCalcEffect, CExtControlBar::g_nMsgQueryRepositionCalcEffect);
    RegisterMessage(kControlBarQueryIcon, CExtControlBar::g_nMsgQueryIcon);
    RegisterMessage(kControlBarPutToPopupMenu, CExtControlBar::g_nMsgPutToPopupMenu);
    RegisterMessage(kControlBarConstructPopupMenu, CExtControlBar::g_nMsgConstructPopupMenu);
    RegisterMessage(kControlBarCreateTabbedBar, CExtControlBar::g_nMsgCreateTabbedBar);
    RegisterMessage(kControlBarDrawTrackedArea, CExtControlBar::g_nMsgDrawTrackedArea);
    RegisterMessage(kControlBarCustomNcAreaQuery, CExtControlBar::g_nMsgCustomNcAreaQuery);
    // Asked without a frame and with the answer dropped: as with the accessors around it, the call
    // matters here and not the result.
    CExtControlBar::IsFrameStateSerializing(nullptr);
    // Built now although no drag is under way, so that the lifetime of this state does not depend
    // on when the user first drags a bar.
    ext_drag_docking::ShownState();
    ext_drag_docking::CandidateState();
    CExtDynDockMarkerWnd::FrameGroup();
    CExtDynDockMarkerWnd::AreaGroup();
    RegisterStartupClass(RUNTIME_CLASS(CExtDynamicControlBar));
    RegisterMessage(kDynamicBarSiteFindDynamicBarSite, CExtDynamicBarSite::g_nMsgFindDynamicBarSite);
}

// Registers 22 theme classes before this step asks for the paint manager holder, so the framework
// knows them when the holder is built. The holder is built while the argument of RegisterMessage
// is evaluated, before that function's body runs. By then the variable holds a number, and
// registering the same name again yields the same one, so no mismatch is reported.
void StepThemes()
{
    Step(6, "Themes");
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManager));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerXP));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2003));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2003NoThemes));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerStudio2005));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerStudio2008));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerStudio2010));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerNativeXP));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_R1));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_LunaBlue));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Obsidian));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_R2_Silver));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_LunaBlue));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Obsidian));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_R3_Silver));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_Blue));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_Black));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2007_Silver));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2010_R1));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Blue));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Silver));
    RegisterStartupClass(RUNTIME_CLASS(CExtPaintManagerOffice2010_R2_Black));
    // The holder registers its message as it is built.
    RegisterMessage(ext_msg_name::kPaintManagerAutoPtrPaintManagerChanged,
                    ExtPaintManagerHolder().m_nMsgPaintManagerChanged);
    // Touches the first glyph group alone; the glyph table is asked for in step 12, after the
    // frame skin, customization, ribbon, formula and rich content steps.
    ExtGlyphGroupFirst();
}

// The progress window's class and the tab window's cursor are handled here as well; the step names
// do not mark strict limits between subsystems.
void StepFrameSkin()
{
    Step(7, "Frame skin");
    RegisterMessage(ext_msg_name::kNcFrameImplFindExtNcFrameImpl, CExtNcFrameImpl::g_nMsgFindExtNcFrameImpl);
    RegisterMessage(ext_msg_name::kNcFrameWatchMDIMFSurface, CExtNcFrameWatchMDIMF::g_nMsgSurface);
    RegisterStartupClass(RUNTIME_CLASS(CExtProgressWnd));
    CExtTabWnd::TabWndCursor();
}

// Three command classes come first, then the site's window map, then eight messages: five for the
// site, two for tool bars and one for the menu bar. The map is built before those messages have
// numbers here, so building it must not depend on them.
void StepCustomization()
{
    Step(8, "Customization, tool bars and menu bar");
    using namespace ext_msg_name;
    RegisterStartupClass(RUNTIME_CLASS(CExtCustomizeCmdScreenTip));
    RegisterStartupClass(RUNTIME_CLASS(CExtCustomizeCmdKeyTip));
    RegisterStartupClass(RUNTIME_CLASS(CExtCustomizeCmdTreeNode));
    CExtCustomizeSite::BuildSiteWindowMap();
    RegisterMessage(kCustomizeSiteQueryCustomizeSite, CExtCustomizeSite::g_nMsgQueryCustomizeSite);
    RegisterMessage(kCustomizeSiteAssignAccelTable, CExtCustomizeSite::g_nMsgAssignAccelTable);
    RegisterMessage(kCustomizeSiteSyncAccelTable, CExtCustomizeSite::g_nMsgSyncAccelTable);
    RegisterMessage(kCustomizeSiteSyncContent, CExtCustomizeSite::g_nMsgSyncContent);
    RegisterMessage(kCustomizeSiteDelayCustomization, CExtCustomizeSite::g_nMsgDelayCustomization);
    RegisterMessage(kToolBarTrackButtonMenu, CExtToolControlBar::g_nMsgTrackButtonMenu);
    RegisterMessage(kToolControlBarContinueTrackMenu, CExtToolControlBar::g_nMsgContinueTrackMenu);
    RegisterMessage(kMenuControlBarPrepareSystemMenu, CExtMenuControlBar::g_nMsgPrepareSystemMenu);
}

// Registers the 14 ribbon node classes and builds nothing. A new node class that is to be created
// by name needs a line here and a class capacity raised by one.
void StepRibbon()
{
    Step(9, "Ribbon");
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNode));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeGroup));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeToolGroup));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeToolButton));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeLabel));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeContractExpand));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeMdiRightButtons));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeFile));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeQuickAccessButtonsCollection));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeDialogLauncher));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeRightButtonsCollection));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeTabPageCollection));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeTabPage));
    RegisterStartupClass(RUNTIME_CLASS(CExtRibbonNodeGallery));
}

// Registers one cell class, five steps ahead of the other grid cells, so it sits at index 42 of
// the class table, away from their block.
void StepFormulaGrid()
{
    Step(10, "Formula grid");
    RegisterStartupClass(RUNTIME_CLASS(CExtFormulaGridCell));
}

// The default style is asked for before the document object classes are registered, so it is in
// place before this registration lets one of them be created by name.
void StepRichContent()
{
    Step(11, "Rich content");
    CExtRichStyleDescription::GetDefault();
    RegisterStartupClass(RUNTIME_CLASS(CExtRichDocObjectBase));
    RegisterStartupClass(RUNTIME_CLASS(CExtRichDocObjectContainer));
    RegisterStartupClass(RUNTIME_CLASS(CExtRichDocObjectContainerGlobal));
    RegisterStartupClass(RUNTIME_CLASS(CExtRichDocObjectImage));
    RegisterStartupClass(RUNTIME_CLASS(CExtRichDocObjectLayoutKeeper));
}

// The second theme step. Its message variable is a static member of CExtPaintManager, while the
// one in step 6 is reached through the holder, so this one needs no paint manager object.
void StepThemesAgain()
{
    Step(12, "Themes again");
    ExtGlyphTable();
    RegisterMessage(ext_msg_name::kPaintManagerPaintInheritedBackground,
                    CExtPaintManager::g_nMsgPaintInheritedBackground);
}

// Adds ten messages, seven of them for the in-place list box, and builds the tab page container's
// cursor. The list box constants and variables are spelled slightly differently, so match them by
// their endings.
void StepPopupControls()
{
    Step(13, "Popup controls");
    using namespace ext_msg_name;
    RegisterMessage(kDatePickerWndSelectionNotification, CExtDatePickerWnd::g_nMsgSelectionNotification);
    RegisterMessage(kPopupControlMenuWndControlInputRetranslate,
                    CExtPopupControlMenuWnd::g_nMsgControlInputRetranslate);
    RegisterMessage(kPopupInplaceListBoxInitContent, CExtPopupInplaceListBox::g_nMsgPopupListBoxInitContent);
    RegisterMessage(kPopupInplaceListBoxItemMeasure, CExtPopupInplaceListBox::g_nMsgPopupListBoxItemMeasure);
    RegisterMessage(kPopupInplaceListBoxItemDraw, CExtPopupInplaceListBox::g_nMsgPopupListBoxItemDraw);
    RegisterMessage(kPopupInplaceListBoxSelEndOK, CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndOK);
    RegisterMessage(kPopupInplaceListBoxSelEndCancel, CExtPopupInplaceListBox::g_nMsgPopupListBoxSelEndCancel);
    RegisterMessage(kPopupInplaceListBoxSelChange, CExtPopupInplaceListBox::g_nMsgPopupListBoxSelChange);
    RegisterMessage(kPopupInplaceListBoxItemClick, CExtPopupInplaceListBox::g_nMsgPopupListBoxItemClick);
    RegisterMessage(kPopupInplaceDatePickerInitContent, CExtPopupInplaceDatePicker::g_nMsgPopupDatePickerInitContent);
    CExtTabPageContainerWnd::PageContainerCursor();
}

// The content expand window's message is registered here and not with the menus in step 4, so it
// is found at slot 59 of the table.
void StepListsAndTrees()
{
    Step(14, "Lists and trees");
    RegisterStartupClass(RUNTIME_CLASS(CExtListCtrlDataSortOrder));
    RegisterMessage(ext_msg_name::kHeaderCtrlHeaderButtonClick, CExtHeaderCtrl::g_nMsgHeaderButtonClick);
    RegisterMessage(ext_msg_name::kTreeCtrlItemDelayedFocus, CExtTreeCtrl::g_nMsgTreeItemDelayedFocus);
    RegisterMessage(ext_msg_name::kContentExpandWndPaintItemContent, CExtContentExpandWnd::g_nMsgPaintItemContent);
}

// Registers 49 classes, the largest block of the class table, at indexes 49 to 97. The order of
// the lines is the order ClassAt reports.
void StepGrid()
{
    Step(15, "Grid");
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCell));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellEx));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellIPAddress));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellString));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellStringMasked));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellSystemNumberCurrencyBase));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellSystemNumber));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellSystemCurrency));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellStringDM));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellHeader));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellHeaderFilter));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellColor));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellVariant));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellComboBox));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellDropListComboBox));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellCheckListComboBox));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellBool));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellPassword));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellFont));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellFolder));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellFile));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellFileImage));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellUpDown));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellHyperLink));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellCheckBox));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellRadioButton));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellDateTime));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellDuration));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellFontFaceName));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellUpDownFontWeight));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellUpDownRectPart));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellUpDownColorPart));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellProgress));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellNumberBase));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellNumber));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellCurrency));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellPercentage));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellFraction));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellScientific));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellSlider));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellPictureBase));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellPicture));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellPictureRef));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellInplaceSlider));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellHotKey));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellButton));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellObjectSize));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridDataSortOrder));
    RegisterStartupClass(RUNTIME_CLASS(CExtGridCellLL));
    // Shared texts and icons of two cell classes, built here so that their place in the
    // destruction order does not depend on which cell is used first.
    CExtGridCellCheckBox::GetDefaultTexts();
    CExtGridCellFontFaceName::GetFontTypeIcons();
}

// Adds five messages at slots 60 to 64 and two classes at indexes 98 and 99. The arrow cursor and
// the header bitmap are built in between and so have a fixed place in the sequence.
void StepValueEditors()
{
    Step(16, "Value editors");
    using namespace ext_msg_name;
    CExtDurationWnd::GetArrowCursor();
    RegisterMessage(kDurationWndChangingNotification, CExtDurationWnd::g_nMsgChangingNotification);
    RegisterMessage(kDateTimeWndChangingNotification, CExtDateTimeWnd::g_nMsgChangingNotification);
    RegisterStartupClass(RUNTIME_CLASS(CExtReportGridColumn));
    RegisterStartupClass(RUNTIME_CLASS(CExtReportGridItem));
    CExtReportGridWnd::GetHeaderBitmap();
    RegisterMessage(kPageContainerQueryCancelResetDragCursor, CExtPageContainerWnd::g_nMsgQueryCancelResetDragCursor);
    RegisterMessage(kColorCtrlColorChanged, CExtColorCtrl::g_nMsgColorChanged);
    RegisterMessage(kLLBaseControlPropertiesChangingNotification,
                    CExtLLBaseControlProperties::g_nMsgChangingNotification);
}

// Four messages of the shell base come first, then its shared image lists and overlay icons, then
// one message each for the combo box and the list. The last two both tell of a changed location
// but use separate variables, so a handler for both controls has to test for both.
void StepShell()
{
    Step(17, "Shell");
    using namespace ext_msg_name;
    RegisterMessage(kShellBaseDelayFocusPIDL, CExtShellBase::g_nMsgDelayFocusPIDL);
    RegisterMessage(kShellBaseUpdateItemContent, CExtShellBase::g_nMsgUpdateItemContent);
    RegisterMessage(kShellBaseChangeChildrenState, CExtShellBase::g_nMsgChangeChildrenState);
    RegisterMessage(kShellBaseShellItemExecute, CExtShellBase::g_nMsgShellItemExecute);
    CExtShellBase::GetSharedImageLists();
    CExtShellBase::GetSharedOverlayIcons();
    RegisterMessage(kShellComboLocationChanged, CExtShellComboBox::g_nMsgShellLocationChanged);
    RegisterMessage(kShellListLocationChanged, CExtShellListCtrl::g_nMsgShellLocationChanged);
}

// The last step: its eight classes fill indexes 100 to 107 and its message fills slot 71, the end
// of both tables. The message variable is a global and not a class member.
void StepPropertyGrid()
{
    Step(18, "Property grid");
    RegisterStartupClass(RUNTIME_CLASS(CExtPropertyGridCellArea));
    RegisterStartupClass(RUNTIME_CLASS(CExtPropertyGridCellCompound));
    RegisterStartupClass(RUNTIME_CLASS(CExtPropertyItem));
    RegisterStartupClass(RUNTIME_CLASS(CExtPropertyValue));
    RegisterStartupClass(RUNTIME_CLASS(CExtPropertyValueSingleCell));
    RegisterStartupClass(RUNTIME_CLASS(CExtPropertyValueCompound));
    RegisterStartupClass(RUNTIME_CLASS(CExtPropertyCategory));
    RegisterStartupClass(RUNTIME_CLASS(CExtPropertyStore));
    RegisterMessage(ext_msg_name::kPropertyGridCtrlInitPropertyGridCtrl, g_nMsgInitPropertyGridCtrl);
}

// The one static object of the start-up: linked into every program that
// links the toolkit, as an object file the linker always keeps.
struct ToolkitStartup
{
    // The whole sequence runs inside this constructor. The order of static objects in different
    // files is not fixed, so a step must not rely on the application object having been
    // constructed.
    ToolkitStartup() { ext_startup::Run(); }
};
// Nothing refers to this object by name, yet it must stay: its definition is what causes Run to be
// called at start-up.
ToolkitStartup g_toolkitStartup;

} // namespace

namespace ext_startup {

// Runs the steps in their numbered order. It is meant for one thread, since the flag is a plain
// bool without a lock.
void Run()
{
    // A second run would register the classes with the framework again and add nothing to the full
    // tables.
    if (g_bStartupRan)
        return;
    // Set before the steps, so a call to Run from inside a step returns at once instead of
    // starting over. Such a caller finds just what the steps so far have set up.
    g_bStartupRan = true;
    StepHooks();
    StepCommandManager();
    StepResourceManager();
    StepPopupMenus();
    StepControlBars();
    StepThemes();
    StepFrameSkin();
    StepCustomization();
    StepRibbon();
    StepFormulaGrid();
    StepRichContent();
    StepThemesAgain();
    StepPopupControls();
    StepListsAndTrees();
    StepGrid();
    StepValueEditors();
    StepShell();
    StepPropertyGrid();
}

// Gives 72 after a full run and less while the steps are still running.
int MessageCount()
{
    return g_nStartupMessages;
}

// The index must lie from 0 to MessageCount() - 1 and is not checked. The reference points into
// the table itself; follow m_pnVariable to read the message's current number.
const Message& MessageAt(int nIndex)
{
    return g_startupMessages[nIndex];
}

// Gives 108 after a full run; as with the messages, the count grows while the steps run.
int ClassCount()
{
    return g_nStartupClasses;
}

// The index must lie from 0 to ClassCount() - 1 and is not checked. The result is a static object
// of the class and not the caller's to delete; index 0 is CExtResourceManager, the first class
// registered.
CRuntimeClass* ClassAt(int nIndex)
{
    return g_startupClasses[nIndex];
}

} // namespace ext_startup
