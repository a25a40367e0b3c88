#include "toolkit/frame/check_box.h"

IMPLEMENT_DYNAMIC(CExtCheckBox, CButton)
