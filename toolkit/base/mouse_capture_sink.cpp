/*
 * Passes capture requests straight to the platform, as the default for overrides.
 */
#include "toolkit/base/mouse_capture_sink.h"

CExtMouseCaptureSink::~CExtMouseCaptureSink() {}

HWND CExtMouseCaptureSink::SetCapture(HWND hWnd)
{
    // Without the leading :: this would call itself.
    return ::SetCapture(hWnd);
}
