// CExtImageList: the toolkit's image list, the framework's CImageList as it
// is. The image exchange uses it as a temporary to turn icons into bitmaps
// and back.
#pragma once

#include "framework/framework.h"

class CExtImageList : public CImageList
{};
