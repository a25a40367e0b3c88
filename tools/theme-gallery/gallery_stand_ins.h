// The run-time classes of the gallery's stand-ins. A page that draws with
// stand-ins of the objects of a later subsystem (ribbon buttons, tool bars,
// text fields) gives each a C++ name of its own, so that it cannot be
// mistaken for the real class another page uses, and a run-time class that
// carries the real class's name: the themes recognise those classes by that
// name (IsKindOfClassNamed).
#pragma once

#include "framework/framework.h"

// Implements the run-time class of a class declared with
// DECLARE_DYNAMIC(class_name), derived from the run-time class of its base:
//   GALLERY_IMPLEMENT_STAND_IN(SampleRibbonBar, SampleRibbonPage, "CExtRibbonBar");
#define GALLERY_IMPLEMENT_STAND_IN(class_name, base_class_name, run_time_name) \
    CRuntimeClass* class_name::GetRuntimeClass() const                         \
    {                                                                          \
        return RUNTIME_CLASS(class_name);                                      \
    }                                                                          \
    const CRuntimeClass class_name::class##class_name = {                      \
        run_time_name, sizeof(class_name), AFX_NOSCHEMA, nullptr, RUNTIME_CLASS(base_class_name), nullptr}

// Declares and implements a stand-in that adds nothing to its base but its
// run-time class:
//   GALLERY_STAND_IN_CLASS(SampleRibbonButton, SampleRibbonBarButton, "CExtRibbonButton");
#define GALLERY_STAND_IN_CLASS(class_name, base_class_name, run_time_name) \
    class class_name : public base_class_name                              \
    {                                                                      \
        DECLARE_DYNAMIC(class_name)                                        \
    };                                                                     \
    GALLERY_IMPLEMENT_STAND_IN(class_name, base_class_name, run_time_name)

// The same for a stand-in that adds to its base one theme interface, whose
// defaults serve:
//   GALLERY_STAND_IN_SERVICES_CLASS(SampleRibbonPage, SampleRibbonMenuBar, CExtRibbonPageThemeServices,
//                                   "CExtRibbonPage");
#define GALLERY_STAND_IN_SERVICES_CLASS(class_name, base_class_name, services_name, run_time_name) \
    class class_name : public base_class_name, public services_name                                \
    {                                                                                              \
        DECLARE_DYNAMIC(class_name)                                                                \
    };                                                                                             \
    GALLERY_IMPLEMENT_STAND_IN(class_name, base_class_name, run_time_name)
