// Names of classes of later subsystems that the theme (and the subsystems
// between it and them) recognise by the name of their run-time class
// (CObject::IsKindOf by name, which needs no header of theirs), and the
// window classes recognised by name.
#pragma once

namespace ext_class_name {

// Constant narrow strings for testing what an object is without including its header.
// IsKindOfClassNamed in theme_services.h walks from the object's run-time class up through its
// bases and compares each name with strcmp, so spelling and case must match the class exactly; a
// mismatch still compiles and just makes the test false. Because bases count too, a name also
// accepts objects of derived classes. Each including source file gets its own copy of the arrays,
// so names are compared by text, not by address.
constexpr char kBarButton[] = "CExtBarButton";
constexpr char kBarCheckBoxButton[] = "CExtBarCheckBoxButton";
constexpr char kBarColorButton[] = "CExtBarColorButton";
constexpr char kBarContentExpandButton[] = "CExtBarContentExpandButton";
constexpr char kBarMdiDocButton[] = "CExtBarMdiDocButton";
constexpr char kBarMdiRightButton[] = "CExtBarMdiRightButton";
constexpr char kBarNcAreaButton[] = "CExtBarNcAreaButton";
constexpr char kBarNcAreaButtonMenu[] = "CExtBarNcAreaButtonMenu";
constexpr char kBarRadioBoxButton[] = "CExtBarRadioBoxButton";
constexpr char kBarTextFieldButton[] = "CExtBarTextFieldButton";
constexpr char kButton[] = "CExtButton";
constexpr char kControlBar[] = "CExtControlBar";
constexpr char kDatePickerWnd[] = "CExtDatePickerWnd";
constexpr char kDockOuterBar[] = "CExtDockOuterBar";
constexpr char kDurationWnd[] = "CExtDurationWnd";
constexpr char kDynAutoHideArea[] = "CExtDynAutoHideArea";
constexpr char kDynAutoHideSlider[] = "CExtDynAutoHideSlider";
constexpr char kDynControlBar[] = "CExtDynControlBar";
constexpr char kDynTabControlBar[] = "CExtDynTabControlBar";
constexpr char kDynTabWnd[] = "CExtDynTabWnd";
constexpr char kEdit[] = "CExtEdit";
constexpr char kMenuControlBar[] = "CExtMenuControlBar";
constexpr char kMiniDockFrameWnd[] = "CExtMiniDockFrameWnd";
constexpr char kPanelControlBar[] = "CExtPanelControlBar";
constexpr char kPopupBaseWnd[] = "CExtPopupBaseWnd";
// PopupMenuServices checks this name before its dynamic_cast, so an object has to pass both tests
// to be treated as a popup menu.
constexpr char kPopupMenuWnd[] = "CExtPopupMenuWnd";
constexpr char kResizableDialog[] = "CExtResizableDialog";
constexpr char kRibbonBar[] = "CExtRibbonBar";
constexpr char kRibbonButton[] = "CExtRibbonButton";
constexpr char kRibbonButtonDialogLauncher[] = "CExtRibbonButtonDialogLauncher";
constexpr char kRibbonButtonFile[] = "CExtRibbonButtonFile";
constexpr char kRibbonButtonGroup[] = "CExtRibbonButtonGroup";
constexpr char kRibbonButtonQuickAccessContentExpand[] = "CExtRibbonButtonQuickAccessContentExpand";
constexpr char kRibbonButtonTabPage[] = "CExtRibbonButtonTabPage";
constexpr char kRibbonButtonToolGroup[] = "CExtRibbonButtonToolGroup";
constexpr char kRibbonGalleryPopupMenuWnd[] = "CExtRibbonGalleryPopupMenuWnd";
constexpr char kRibbonGalleryWnd[] = "CExtRibbonGalleryWnd";
constexpr char kRibbonNodeQuickAccessButtonsCollection[] = "CExtRibbonNodeQuickAccessButtonsCollection";
constexpr char kRibbonNodeRightButtonsCollection[] = "CExtRibbonNodeRightButtonsCollection";
// Also matches a ribbon bar, which inherits from the page class; code that treats the two
// differently has to test kRibbonBar first.
constexpr char kRibbonPage[] = "CExtRibbonPage";
constexpr char kRibbonPopupMenuWnd[] = "CExtRibbonPopupMenuWnd";
constexpr char kScrollBar[] = "CExtScrollBar";
constexpr char kSpinWnd[] = "CExtSpinWnd";
constexpr char kStatusControlBar[] = "CExtStatusControlBar";
constexpr char kTabMdiWnd[] = "CExtTabMdiWnd";
constexpr char kThemedTabCtrl[] = "CExtThemedTabCtrl";
constexpr char kToolBoxWnd[] = "CExtToolBoxWnd";
constexpr char kToolControlBar[] = "CExtToolControlBar";
// A window class name, not a run-time class name, so a walk over CRuntimeClass records is not the
// way to match it.
constexpr char kWindowClassSizeGripper[] = "Talvex-SizeGripper";

} // namespace ext_class_name
