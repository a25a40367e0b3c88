// VARIANT values of the cells: their comparison (equal types directly, the
// general case through the system's VarCmp, looked up once), clearing and
// copying (a VT_I8 value never goes through the system functions), and
// their archive form, exchanged through an IStream over the archive.
//
// The archive form of a VARIANT: the type word, then 1, 2, 4 or 8 value
// bytes; for VT_DISPATCH and VT_UNKNOWN the object in its OLE stream form or
// a null class id; for every other type the value as UTF-16 text: a 32-bit
// byte count and the text with its terminator.
#pragma once

#include "framework/framework.h"

#include <oaidl.h>
#include <objidl.h>

// VarCmp's codes: VARCMP_LT 0, VARCMP_EQ 1, VARCMP_GT 2, VARCMP_NULL 3.
// Equal types compare directly; VT_EMPTY and VT_NULL are equal; a null
// string comes before any other and an empty one before a longer one;
// objects answering one IUnknown are equal; the rest goes to VarCmp. With
// bNullAsEqual anything but less and greater is equal, also a missing
// VarCmp (without it a missing VarCmp answers VARCMP_NULL).
HRESULT CompareVariantsRaw(const VARIANT& varLeft, const VARIANT& varRight, LCID lcid = LOCALE_USER_DEFAULT,
                           ULONG dwFlags = 0, bool bNullAsEqual = true);
// -1, 0 or 1 of CompareVariantsRaw with nulls as equal.
int CompareVariants(const VARIANT& varLeft, const VARIANT& varRight, LCID lcid = LOCALE_USER_DEFAULT,
                    ULONG dwFlags = 0);

// VarCmp as the comparison finds it: the loader runs the first time it is
// needed and its answer is kept. SetVarCmpLoader installs another loader
// (null: the system's, from "OLEAUT32.DLL"), forgets the kept answer and
// answers the previous loader.
typedef HRESULT(STDAPICALLTYPE* PFN_VAR_CMP)(LPVARIANT pvarLeft, LPVARIANT pvarRight, LCID lcid, ULONG dwFlags);
typedef PFN_VAR_CMP (*PFN_VAR_CMP_LOADER)();
PFN_VAR_CMP_LOADER SetVarCmpLoader(PFN_VAR_CMP_LOADER pfnLoader);

// VariantClear and VariantCopy, except that a VT_I8 value (by reference or
// not) is cleared or copied as its type and 8 bytes. Null clears as S_OK;
// CopyVariantValue answers E_INVALIDARG for a null argument and clears the
// target first.
HRESULT ClearVariantValue(VARIANT* pVariant);
HRESULT CopyVariantValue(VARIANT* pTarget, const VARIANT* pSource);

// The text converted from the thread's code page to a new BSTR (an empty
// one for an empty text); null when it cannot be had.
BSTR AllocBstrFromText(LPCTSTR pszText);

// Answered when a stored object's class is not one the cells write
// (a picture or a font); SerializeVariantToArchive raises badClass for it.
constexpr HRESULT EXT_E_VARIANT_CLASS_REFUSED = CLASS_E_CLASSNOTAVAILABLE;

// Writes (bStore) or reads the VARIANT's archive form through the stream.
// A value whose text cannot be had (VT_NULL) is written with the byte count
// 0, and an object that cannot be saved as a null class id, so the record
// keeps its length; the failure is answered. A null value is read as no
// value (E_FAIL, the record goes on), with or without a text.
// pKnownType, when given, stands for the type word, which is then neither
// written nor read. Reading clears the VARIANT first and leaves it empty on
// any failure: a short read, a text byte count that is odd, below 2 or
// beyond the data (E_FAIL), a by-reference type (E_FAIL), an object class
// other than the null one, the standard picture and the standard font
// (EXT_E_VARIANT_CLASS_REFUSED). Text is read as it arrives, never
// allocated from its stored count.
HRESULT ExchangeVariantWithStream(VARIANT* pVariant, IStream* pStream, bool bStore,
                                  const VARTYPE* pKnownType = nullptr);

// ExchangeVariantWithStream over the archive (an adapter over it, so the
// bytes stay in order with what the archive buffers), in the archive's
// direction. Loading raises CArchiveException::endOfFile when the record
// ends early, badClass for a refused object class and genericException
// for a record whose end cannot be found (a by-reference type, a text count
// of 1 or an odd one, object data its object rejects or no object to read
// it): the rest of the archive would be read from the wrong place. A value
// that only does not convert, or the count 0 (a value stored without a
// text), answers the failure and the load goes on.
HRESULT SerializeVariantToArchive(VARIANT* pVariant, CArchive& ar);
