// CExtWFF<Base>: flicker-free painting joined to a control class. WM_PAINT
// paints into an off-screen memory DC over the client area: the control is
// sent WM_ERASEBKGND and then WM_PAINT with that DC (standard controls paint
// into the DC a WM_PAINT carries), and the picture reaches the screen in one
// copy. A WM_ERASEBKGND from the system does nothing; the control's own
// background is erased inside the buffered paint.
#pragma once

#include "framework/framework.h"

#include "toolkit/frame/memory_dc.h"

template <class Base>
class CExtWFF : public Base
{
public:
    using Base::Base;
    CExtWFF() = default;

    // True while the control paints into the memory DC.
    bool IsBufferedPainting() const { return m_bBufferedPainting; }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message)
        {
        case WM_ERASEBKGND:
            if (!m_bBufferedPainting)
                return 0;
            break;
        case WM_PAINT:
            if (wParam == 0 && !m_bBufferedPainting)
            {
                PaintBuffered();
                return 0;
            }
            break;
        default:
            break;
        }
        return Base::WindowProc(message, wParam, lParam);
    }

    // The one buffered paint of a WM_PAINT from the system.
    void PaintBuffered()
    {
        CPaintDC dcPaint(this);
        CRect rcClient;
        this->GetClientRect(&rcClient);
        if (rcClient.IsRectEmpty())
            return;
        CExtMemoryDC dc(&dcPaint, &rcClient, CExtMemoryDC::MDC_OFFSCREEN | CExtMemoryDC::MDC_FILL_BACKGROUND);
        m_bBufferedPainting = true;
        const WPARAM wDC = reinterpret_cast<WPARAM>(dc.GetSafeHdc());
        this->SendMessage(WM_ERASEBKGND, wDC, 0);
        this->SendMessage(WM_PAINT, wDC, 0);
        m_bBufferedPainting = false;
    }

    bool m_bBufferedPainting = false;
};
