// Resource ids of text drawing and rich content (toolkit/toolkit.rc).
#pragma once

// The default style sheet of rich content, of resource type "CSS".
#define IDR_EXT_RICH_DEFAULT_CSS 30810
