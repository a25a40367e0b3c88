// The HTML attributes that rich content honours: presentational attributes
// that write into the rule being collected for an element, and the class
// attribute, which merges the style sheets' class rules at its place among
// the attributes. The names and handlers are a constant table, loaded on
// first use into a map that lives until exit.
#pragma once

#include "toolkit/text/rich_css_properties.h"

// The handler of an attribute name (lower case); nullptr for a name that is
// not in the table.
RichStyleHandler FindHtmlAttributeHandler(LPCTSTR pszName);
