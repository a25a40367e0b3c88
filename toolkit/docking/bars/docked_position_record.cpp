/*
 * Resets, copies and archives a plain value record. Construction goes through Reset, and loading
 * fills a local record that reaches this one only through CopyFrom, so a field added to the type
 * has to be handled in Reset, CopyFrom and both halves of Serialize, in the same order.
 */
#include "toolkit/docking/bars/docked_position_record.h"

DockedPositionRecord::DockedPositionRecord()
{
    Reset();
}

void DockedPositionRecord::Reset()
{
    m_dwOrder = 0;
    ::SetRectEmpty(&m_rc);
    m_pt.x = m_pt.y = 0;
    m_dwValue = 1;
}

void DockedPositionRecord::CopyFrom(const DockedPositionRecord& other)
{
    m_dwOrder = other.m_dwOrder;
    m_rc = other.m_rc;
    m_pt = other.m_pt;
    m_dwValue = other.m_dwValue;
}

void DockedPositionRecord::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        // The order alone decides: a record with a filled rectangle but order 0 is written as the
        // single DWORD 1 and loads back as the reset record.
        if (IsEmpty())
        {
            ar << DWORD(1);
            return;
        }
        ar << DWORD(0) << m_dwOrder;
        ar << LONG(m_rc.left) << LONG(m_rc.top) << LONG(m_rc.right) << LONG(m_rc.bottom);
        ar << LONG(m_pt.x) << LONG(m_pt.y);
        ar << m_dwValue;
        return;
    }
    Reset();
    DWORD dwEmpty = 0;
    ar >> dwEmpty;
    if ((dwEmpty & 1) != 0)
        return;
    // Read into a copy, so that a short read leaves the empty record.
    DockedPositionRecord loaded;
    LONG l = 0, t = 0, r = 0, b = 0, x = 0, y = 0;
    ar >> loaded.m_dwOrder;
    ar >> l >> t >> r >> b;
    ar >> x >> y;
    ar >> loaded.m_dwValue;
    ::SetRect(&loaded.m_rc, l, t, r, b);
    loaded.m_pt.x = x;
    loaded.m_pt.y = y;
    CopyFrom(loaded);
}
