// The character references that rich content decodes: the character entity
// references of HTML 4.01 (without alefsym, dArr, frasl, hArr, image, lArr,
// lang, rArr, rang, real, uArr and weierp), plus "apos". Names are
// case-sensitive: "Alpha" and "alpha" are two letters.
#pragma once

#include "framework/framework.h"

// The number of names in the table (241).
int GetCharacterReferenceCount();
// The code point of a reference name (without "&" and ";"); 0 when the name
// is not in the table.
int FindCharacterReference(LPCTSTR pszName);
