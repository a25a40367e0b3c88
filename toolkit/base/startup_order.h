// The record of the toolkit's start-up order. Every process-wide holder,
// list, map and table is built on first use behind its accessor; each
// accessor keeps an ExtStartupMark beside its object, so the record notes
// when the object was built and, at exit, when it was destroyed, with the
// start-up step it belongs to (1 to 18, in the order the start-up sequence of
// toolkit/startup calls the accessors).
//
// An object built with a lower step than one built before it is out of
// order: an accessor ran before the sequence reached its step, so it may use
// an object that is built after it. The record reports that with
// OutputDebugString and counts it.
//
// The record is plain data that is never destroyed, so it is usable from the
// first static constructor to the last exit-list entry.
#pragma once

#include "framework/platform.h"

namespace ext_startup_order {

enum EventKind
{
    kStep = 0,      // the sequence entered a step
    kBuilt = 1,     // an accessor built its object
    kDestroyed = 2, // the object was destroyed at exit
};

struct Event
{
    int m_nKind;
    int m_nStep;
    LPCSTR m_lpszName; // a literal of the accessor
};

// Notes an event. Past the record's capacity (512) events are dropped.
void Note(EventKind eKind, int nStep, LPCSTR lpszName);

int EventCount();
const Event& EventAt(int nIndex);
// Objects built with a lower step than an object built before them.
int OutOfOrderCount();

// While set, every kDestroyed event is also appended as one line
// ("<step> <name>") to that file (nullptr stops it); for a child process
// whose teardown a test reads back.
void WriteTeardownTo(LPCSTR lpszPath);

} // namespace ext_startup_order

// Kept by an accessor beside its object, constructed just after it: notes
// the object built, and destroyed at exit just before the object goes.
class ExtStartupMark
{
public:
    ExtStartupMark(int nStep, LPCSTR lpszName) : m_nStep(nStep), m_lpszName(lpszName)
    {
        ext_startup_order::Note(ext_startup_order::kBuilt, nStep, lpszName);
    }
    ~ExtStartupMark() { ext_startup_order::Note(ext_startup_order::kDestroyed, m_nStep, m_lpszName); }

private:
    ExtStartupMark(const ExtStartupMark&) = delete;
    ExtStartupMark& operator=(const ExtStartupMark&) = delete;
    int m_nStep;
    LPCSTR m_lpszName;
};
