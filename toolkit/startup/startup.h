// The toolkit's start-up: one sequence, run once during the static
// initialisation of every program that links the whole toolkit (the
// `toolkit` target), before the application's InitInstance. In eighteen
// steps, subsystem by subsystem from the hooks to the property grid, it
// builds the process-wide holders, lists and tables by calling their
// accessors, registers the toolkit's named window messages into their
// classes' variables and registers the creatable classes with AfxClassInit.
// The language destroys what the accessors built in the reverse order at
// exit.
//
// It references every creatable class, so a program that links the toolkit
// carries them all and CRuntimeClass::FromName finds each.
#pragma once

#include "framework/object.h"

namespace ext_startup {

// One registered window message: its name and the variable of its class
// that holds its number (0 when the registration failed).
struct Message
{
    LPCSTR m_lpszName;
    UINT* m_pnVariable;
};

// Runs the sequence unless it has run (the static object of startup.cpp
// calls it).
void Run();

// The registered messages (72), in the order they were registered.
int MessageCount();
const Message& MessageAt(int nIndex);

// The creatable classes (108), in the order they were registered.
int ClassCount();
CRuntimeClass* ClassAt(int nIndex);

} // namespace ext_startup
