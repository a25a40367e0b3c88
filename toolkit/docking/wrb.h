// CExtWRB<Base>: the layer of a window that lives inside a resizable control
// bar (a dialog shown in a CExtControlBar).
//
// Thin: a pass-through; the bar itself keeps its child sized to its client
// area, so the hosted window needs nothing of its own yet.
#pragma once

#include "framework/framework.h"

template <class Base>
class CExtWRB : public Base
{
public:
    using Base::Base;
    CExtWRB() = default;
};
