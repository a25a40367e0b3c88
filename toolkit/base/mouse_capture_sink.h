// CExtMouseCaptureSink: the mix-in through which toolkit windows take the
// mouse capture. A window that carries it calls its SetCapture instead of the
// platform's, so that a class can step in when its window takes the capture.
#pragma once

#include "framework/framework.h"

class CExtMouseCaptureSink
{
public:
    CExtMouseCaptureSink() = default;
    virtual ~CExtMouseCaptureSink();

    // Gives the mouse capture to hWnd (on the thread that owns it); answers
    // the window that had it before, as the platform's SetCapture does.
    virtual HWND SetCapture(HWND hWnd);
};
