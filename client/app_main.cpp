// The program's one application object; the framework's entry point runs it.
#include "client/app.h"

CApp theApp;
