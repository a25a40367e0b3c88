// Resource ids of the formula tests: the reference tables of the built-in
// functions, one per family.
#pragma once

#define IDR_FO_LOGICAL 400
#define IDR_FO_MATH 401
#define IDR_FO_STATISTICAL 402
#define IDR_FO_TEXT 403
#define IDR_FO_DATETIME 404
