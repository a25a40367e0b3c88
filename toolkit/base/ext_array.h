// CExtArray: the toolkit's growable array with a sort direction and a sorted
// flag. It sorts itself with a quicksort over two overridable element
// operations (compare and swap), finds elements by binary search and inserts
// keeping the order without duplicates. Rich-content span records and table
// models use it, and so do later components (grid cells, header filters).
#pragma once

#include "framework/framework.h"

#include <cstring>
#include <type_traits>
#include <utility>

// Whether elements of a type can be ordered with operator<.
template <class T, class = void>
struct ExtArrayHasLess : std::false_type
{};
template <class T>
struct ExtArrayHasLess<T, std::void_t<decltype(std::declval<const T&>() < std::declval<const T&>())>> : std::true_type
{};

template <class TYPE, class ARG_TYPE = const TYPE&>
class CExtArray : public CArray<TYPE, ARG_TYPE>
{
public:
    enum e_array_flags_t : BYTE
    {
        ARRAY_SORTED = 0x01,
        ARRAY_ASCENDING = 0x02, // clear: descending
    };

    CExtArray() : m_nArrayFlags(ARRAY_ASCENDING) {}

    // Negative, 0 or positive, as the first element sorts before, with or
    // after the second; the default compares with the element's operator<
    // (elements without one need an override).
    virtual int CompareElements(const TYPE& first, const TYPE& second) const
    {
        if constexpr (ExtArrayHasLess<TYPE>::value)
        {
            if (first < second)
                return -1;
            return second < first ? 1 : 0;
        }
        else
        {
            (void)first;
            (void)second;
            return 0;
        }
    }
    // Exchanges two elements of the array.
    virtual void SwapElements(TYPE& first, TYPE& second) { std::swap(first, second); }

    bool IsSorted() const { return (m_nArrayFlags & ARRAY_SORTED) != 0; }
    bool IsAscending() const { return (m_nArrayFlags & ARRAY_ASCENDING) != 0; }
    // Forgets that the array is sorted (after changes by the array's plain
    // operations).
    void SetUnsorted() { m_nArrayFlags &= static_cast<BYTE>(~ARRAY_SORTED); }

    // Stores the direction and sorts; an empty array only becomes sorted.
    // False, with the last error ERROR_INVALID_PARAMETER, when an element
    // operation raised an exception (the order is then unspecified).
    bool Sort(bool bAscending = true)
    {
        m_nArrayFlags = static_cast<BYTE>(bAscending ? ARRAY_ASCENDING : 0);
        try
        {
            if (this->GetSize() > 0)
                QuickSortRange(0, this->GetSize() - 1, bAscending);
        }
        catch (CException* pException)
        {
            pException->Delete();
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        m_nArrayFlags |= ARRAY_SORTED;
        return true;
    }

    // Quicksort of the elements from nLow to nHigh (inclusive); the middle
    // element is the pivot and follows its element when swapped.
    void QuickSortRange(INT_PTR nLow, INT_PTR nHigh, bool bAscending)
    {
        while (nLow <= nHigh)
        {
            INT_PTR p = (nLow + nHigh) / 2, i = nLow, j = nHigh;
            do
            {
                while (i < nHigh && IsBefore(i, p, bAscending))
                    ++i;
                while (j > nLow && IsBefore(p, j, bAscending))
                    --j;
                if (i > j)
                    break;
                if (i < j && CompareElements(this->ElementAt(i), this->ElementAt(j)) != 0)
                {
                    SwapElements(this->ElementAt(i), this->ElementAt(j));
                    if (p == i)
                        p = j;
                    else if (p == j)
                        p = i;
                }
                ++i;
                --j;
            } while (i <= j);
            // The smaller side by recursion, the larger by the loop: the
            // depth stays logarithmic whatever the input.
            if (j - nLow < nHigh - i)
            {
                if (nLow < j)
                    QuickSortRange(nLow, j, bAscending);
                if (i >= nHigh)
                    break;
                nLow = i;
            }
            else
            {
                if (i < nHigh)
                    QuickSortRange(i, nHigh, bAscending);
                if (nLow >= j)
                    break;
                nHigh = j;
            }
        }
    }

    // The index of an element equal to the value, -1 when none is found.
    INT_PTR BinarySearch(ARG_TYPE value) const
    {
        const INT_PTR nCount = this->GetSize();
        if (nCount == 0)
            return -1;
        INT_PTR nLower = 0, nUpper = nCount - 1, nProbe = nCount - 1;
        for (;;)
        {
            const int nCompare = CompareElements(value, this->GetAt(nProbe));
            if (nCompare == 0)
                return nProbe;
            if ((nCompare > 0) == IsAscending())
                nLower = nProbe;
            else
                nUpper = nProbe;
            const INT_PTR nNext = nLower + (nUpper - nLower) / 2;
            if (nNext == nProbe)
                return -1;
            nProbe = nNext;
        }
    }

    // Where the value goes to keep the array's order.
    INT_PTR FindInsertPosition(ARG_TYPE value) const
    {
        const INT_PTR nCount = this->GetSize();
        if (nCount == 0)
            return 0;
        if (nCount == 1)
            return IsAtOrAfter(value, this->GetAt(0)) ? 1 : 0;
        INT_PTR nLower = 0, nUpper = nCount - 1, nProbe = nCount - 1;
        for (;;)
        {
            const int nCompare = CompareElements(value, this->GetAt(nProbe));
            if (nCompare == 0)
                return nProbe;
            if ((nCompare > 0) == IsAscending())
                nLower = nProbe;
            else
                nUpper = nProbe;
            const INT_PTR nNext = nLower + (nUpper - nLower) / 2;
            if (nNext == nProbe)
                return IsAtOrAfter(value, this->GetAt(nProbe)) ? nProbe + 1 : nProbe;
            nProbe = nNext;
        }
    }

    // Inserts the value at its place unless an equal element is there; the
    // index of the value in the array.
    INT_PTR InsertSortedUnique(ARG_TYPE value)
    {
        if (this->GetSize() == 0)
        {
            this->Add(value);
            m_nArrayFlags |= ARRAY_SORTED;
            return 0;
        }
        const INT_PTR nPos = FindInsertPosition(value);
        const INT_PTR nCount = this->GetSize();
        if (nPos >= nCount)
        {
            if (CompareElements(this->GetAt(nCount - 1), value) == 0)
                return nCount - 1;
            this->Add(value);
            return nCount;
        }
        if (CompareElements(this->GetAt(nPos), value) != 0)
            this->InsertAt(nPos, value);
        return nPos;
    }

    // Appends every element of the other array; with bResort sorts again in
    // the stored direction. False when an exception interrupted it.
    bool AppendAll(const CExtArray& other, bool bResort)
    {
        try
        {
            for (INT_PTR i = 0; i < other.GetSize(); ++i)
                this->Add(other.GetAt(i));
        }
        catch (CException* pException)
        {
            pException->Delete();
            ::SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
        if (!bResort)
        {
            SetUnsorted();
            return true;
        }
        return Sort(IsAscending());
    }

protected:
    BYTE m_nArrayFlags;

private:
    bool IsBefore(INT_PTR nFirst, INT_PTR nSecond, bool bAscending)
    {
        const int nCompare = CompareElements(this->ElementAt(nFirst), this->ElementAt(nSecond));
        return bAscending ? nCompare < 0 : nCompare > 0;
    }
    bool IsAtOrAfter(ARG_TYPE value, const TYPE& element) const
    {
        const int nCompare = CompareElements(value, element);
        return IsAscending() ? nCompare >= 0 : nCompare <= 0;
    }
};

// Strings ordered byte by byte (unsigned bytes, so multibyte text keeps the
// order of its code units whatever the locale).
class CExtStringArray : public CExtArray<CString, LPCTSTR>
{
public:
    int CompareElements(const CString& first, const CString& second) const override
    {
        const int nCompare = std::strcmp(static_cast<LPCTSTR>(first), static_cast<LPCTSTR>(second));
        return nCompare < 0 ? -1 : (nCompare > 0 ? 1 : 0);
    }
};

// Signed 64-bit integers.
typedef CExtArray<LONGLONG, LONGLONG> CExtLongLongArray;
