#include "toolkit/frame/group_box.h"

IMPLEMENT_DYNAMIC(CExtGroupBox, CButton)
