// Table sizing (toolkit/THIN.md): it does nothing yet.
#include "toolkit/text/rich_content_item.h"

void CExtRichContentItem::MeasureTable(HDC, const RECT&) {}

void CExtRichContentItem::LayoutTable(HDC, const RECT&, CExtRichContentItem*) {}

void CExtRichContentItem::ComputeTableBounds() {}
