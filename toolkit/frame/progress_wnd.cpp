#include "toolkit/frame/progress_wnd.h"

IMPLEMENT_DYNAMIC(CExtProgressWnd, CProgressCtrl)
