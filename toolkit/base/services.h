// Installed services: how a subsystem reaches what a later one provides.
//
// A lower subsystem declares, in its own folder, an interface with what it
// asks of a later one. Every interface carries its name (kServiceName) and,
// where callers want an answer even when nothing is installed, bodies that
// give that default answer. The later subsystem implements the interface and
// a program installs the implementations it uses in one visible place (its
// start-up, a test's main or fixture):
//
//     CExtServices::Install<CExtFramePopupServices>(&services);
//     CExtServices::Get<CExtFramePopupServices>().IsAnyMenuTracking();
//
// Get answers the installed implementation, or else one default object of
// the interface itself (the interface must then be a concrete class);
// Installed answers the installed one or nullptr. A test installs a fake for
// its own scope with CExtServices::Scope. Installing happens on the
// user-interface thread before or between uses; the slots are plain pointers,
// constant-initialised, so they may be read during static initialisation.
#pragma once

#include "framework/framework.h"

#include <vector>

class CExtServices
{
public:
    // One interface's slot; linked into the list of known services the first
    // time something is installed in it.
    struct Slot
    {
        const char* m_pszName;
        void* m_pInstalled;
        Slot* m_pNext;
        bool m_bListed;
    };

    // The installed implementation of I, else I's default answers.
    template <class I>
    static I& Get()
    {
        if (I* p = Installed<I>())
            return *p;
        static I s_default;
        return s_default;
    }

    // The installed implementation of I; nullptr when none is.
    template <class I>
    static I* Installed()
    {
        return static_cast<I*>(SlotOf<I>().m_pInstalled);
    }

    // Installs p (nullptr uninstalls) and answers what was installed before.
    template <class I>
    static I* Install(I* p)
    {
        Slot& slot = SlotOf<I>();
        I* pBefore = static_cast<I*>(slot.m_pInstalled);
        slot.m_pInstalled = p;
        Enlist(slot);
        return pBefore;
    }

    // Uninstalls p if it is the one installed (an implementation's
    // destructor calls this).
    template <class I>
    static void Uninstall(I* p)
    {
        Slot& slot = SlotOf<I>();
        if (slot.m_pInstalled == p)
            slot.m_pInstalled = nullptr;
    }

    // Installs p for the lifetime of the scope and puts back what was
    // installed before (tests; nullptr makes the defaults answer).
    template <class I>
    class Scope
    {
    public:
        explicit Scope(I* p) : m_pBefore(Install<I>(p)) {}
        ~Scope() { Install<I>(m_pBefore); }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        I* m_pBefore;
    };

    // The names of the services installed now, sorted.
    static std::vector<CString> ListInstalled();
    // One line per known service, "name: installed" or "name: default", for
    // a debug dump.
    static CString Dump();

private:
    template <class I>
    static Slot& SlotOf()
    {
        static Slot s_slot{I::kServiceName, nullptr, nullptr, false};
        return s_slot;
    }
    static void Enlist(Slot& slot);
};
