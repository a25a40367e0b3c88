// Umbrella header of the framework layer: the rest of the program includes
// this one. Each topic header joins as soon as it exists.
#pragma once

#include "framework/platform.h"

#if __has_include("framework/object.h")
#include "framework/object.h"
#endif
#if __has_include("framework/exceptions.h")
#include "framework/exceptions.h"
#endif
#if __has_include("framework/module.h")
#include "framework/module.h"
#endif
#if __has_include("framework/string.h")
#include "framework/string.h"
#endif
#if __has_include("framework/collections.h")
#include "framework/collections.h"
#endif
#if __has_include("framework/file.h")
#include "framework/file.h"
#endif
#if __has_include("framework/archive.h")
#include "framework/archive.h"
#endif
#if __has_include("framework/sync.h")
#include "framework/sync.h"
#endif
#if __has_include("framework/datetime.h")
#include "framework/datetime.h"
#endif
#if __has_include("framework/geometry.h")
#include "framework/geometry.h"
#endif
#if __has_include("framework/constants.h")
#include "framework/constants.h"
#endif
#if __has_include("framework/handlemap.h")
#include "framework/handlemap.h"
#endif
#if __has_include("framework/msgmap.h")
#include "framework/msgmap.h"
#endif
#if __has_include("framework/cmdtarget.h")
#include "framework/cmdtarget.h"
#endif
#if __has_include("framework/gdi.h")
#include "framework/gdi.h"
#endif
#if __has_include("framework/wnd.h")
#include "framework/wnd.h"
#endif
#if __has_include("framework/menu.h")
#include "framework/menu.h"
#endif
#if __has_include("framework/thread.h")
#include "framework/thread.h"
#endif
#if __has_include("framework/app.h")
#include "framework/app.h"
#endif
#if __has_include("framework/dialog.h")
#include "framework/dialog.h"
#endif
#if __has_include("framework/controls.h")
#include "framework/controls.h"
#endif
#if __has_include("framework/imagelist.h")
#include "framework/imagelist.h"
#endif
#if __has_include("framework/frame.h")
#include "framework/frame.h"
#endif
#if __has_include("framework/controlbar.h")
#include "framework/controlbar.h"
#endif
#if __has_include("framework/view.h")
#include "framework/view.h"
#endif
