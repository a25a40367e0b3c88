/*
 * Stores the object completely, then loads it into a new one; the copy's pointer is declared
 * outside the try block so that both handlers can delete it.
 */
#include "toolkit/theme/core/archive_clone.h"

CObject* CloneThroughArchive(const CObject& object)
{
    CObject* pCopy = nullptr;
    try
    {
        CMemFile file(1024);
        {
            CArchive ar(&file, CArchive::store, 4096);
            ar.WriteClass(object.GetRuntimeClass());
            const_cast<CObject&>(object).Serialize(ar);
            // Closing flushes the archive's buffer into the file; otherwise the load could find
            // the data incomplete.
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load, 4096);
        CRuntimeClass* pClass = ar.ReadClass(object.GetRuntimeClass());
        pCopy = pClass != nullptr ? pClass->CreateObject() : nullptr;
        if (pCopy == nullptr)
            return nullptr;
        pCopy->Serialize(ar);
        ar.Close();
        return pCopy;
    }
    catch (CException* pException)
    {
        pException->Delete();
        delete pCopy;
        return nullptr;
    }
    catch (...)
    {
        delete pCopy;
        return nullptr;
    }
}
