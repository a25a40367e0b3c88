#include "toolkit/frame/combo_box.h"

IMPLEMENT_DYNAMIC(CExtComboBox, CComboBox)
