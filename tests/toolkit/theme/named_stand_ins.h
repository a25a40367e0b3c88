// Stand-ins for the painter tests, named after the classes of later
// subsystems that the themes recognise by their run-time class name:
//   LEILAO_NAMED_CLASS(CExtSpinWnd, CObject)
// declares the class with its run-time class and implements it (use it once,
// in one source, inside that source's unnamed namespace).
#pragma once

#include "framework/framework.h"

#define LEILAO_NAMED_CLASS(name, base) \
    class name : public base           \
    {                                  \
        DECLARE_DYNAMIC(name)          \
    };                                 \
    IMPLEMENT_DYNAMIC(name, base)
