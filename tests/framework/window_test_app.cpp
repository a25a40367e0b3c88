#include "tests/framework/window_test_app.h"

static CWindowTestApp theApp;

CWindowTestApp& TestApp()
{
    return theApp;
}
