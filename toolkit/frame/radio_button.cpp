#include "toolkit/frame/radio_button.h"

IMPLEMENT_DYNAMIC(CExtRadioButton, CButton)
