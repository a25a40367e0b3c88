/*
 * Holds the process-wide pointer, null at start, to the popup services.
 */
#include "toolkit/frame/popup_services.h"

CExtFramePopupServices* g_pFramePopupServices = nullptr;
