// Stand-ins for the painter tests, named after the classes of later
// subsystems that the themes recognise by their run-time class name:
//   LEILAO_NAMED_CLASS(CExtSpinWnd, CObject)
// declares the class with its run-time class and implements it (use it once,
// in one source, inside that source's unnamed namespace), and
//   LEILAO_NAMED_BAR_BUTTON(CExtBarButton)
// does the same for a bar button (a BarButtonStandIn).
#pragma once

#include "framework/framework.h"
#include "toolkit/theme/core/theme_services.h"

#define LEILAO_NAMED_CLASS(name, base) \
    class name : public base           \
    {                                  \
        DECLARE_DYNAMIC(name)          \
    };                                 \
    IMPLEMENT_DYNAMIC(name, base)

// A bar button as the painters see it: the bar it sits on and the button
// that contains it, both set by the test.
class BarButtonStandIn : public CObject, public CExtBarButtonThemeServices
{
public:
    CObject* GetBarOrNull() override { return m_pBar; }
    CObject* GetParentButton() override { return m_pParent; }
    CObject* m_pBar = nullptr;
    CObject* m_pParent = nullptr;
};

#define LEILAO_NAMED_BAR_BUTTON(name)    \
    class name : public BarButtonStandIn \
    {                                    \
        DECLARE_DYNAMIC(name)            \
    };                                   \
    IMPLEMENT_DYNAMIC(name, CObject)
