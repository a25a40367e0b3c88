#include "toolkit/frame/edit.h"

IMPLEMENT_DYNAMIC(CExtEdit, CEdit)
