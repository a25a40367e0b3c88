// The exception classes of the framework. Exceptions are thrown as pointers
// (throw new CMemoryException, or the AfxThrow... helpers), caught as
// pointers and released with Delete(). The TRY/CATCH macros release the
// caught exception at END_CATCH unless it is re-thrown with THROW_LAST().
#pragma once

#include "framework/object.h"
#include "framework/string.h"

class CException : public CObject
{
    DECLARE_DYNAMIC(CException)
public:
    CException();
    explicit CException(BOOL bAutoDelete);
    virtual ~CException();

    // Frees the object unless it is a static one (the out-of-memory exception).
    void Delete();

    // The text to show for the exception; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const;
    // Shows the message in a message box (nMessageID's text when there is none).
    virtual int ReportError(UINT nType = MB_OK, UINT nMessageID = 0);

protected:
    BOOL m_bAutoDelete;
};

// Exceptions with a fixed message.
class CSimpleException : public CException
{
    DECLARE_DYNAMIC(CSimpleException)
public:
    CSimpleException();
    explicit CSimpleException(BOOL bAutoDelete);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

protected:
    virtual LPCTSTR GetDefaultMessage() const;
};

class CMemoryException : public CSimpleException
{
    DECLARE_DYNAMIC(CMemoryException)
public:
    CMemoryException();
    explicit CMemoryException(BOOL bAutoDelete);

protected:
    LPCTSTR GetDefaultMessage() const override;
};

class CNotSupportedException : public CSimpleException
{
    DECLARE_DYNAMIC(CNotSupportedException)
public:
    CNotSupportedException();
    explicit CNotSupportedException(BOOL bAutoDelete);

protected:
    LPCTSTR GetDefaultMessage() const override;
};

class CInvalidArgException : public CSimpleException
{
    DECLARE_DYNAMIC(CInvalidArgException)
public:
    CInvalidArgException();
    explicit CInvalidArgException(BOOL bAutoDelete);

protected:
    LPCTSTR GetDefaultMessage() const override;
};

class CResourceException : public CSimpleException
{
    DECLARE_DYNAMIC(CResourceException)
public:
    CResourceException();
    explicit CResourceException(BOOL bAutoDelete);

protected:
    LPCTSTR GetDefaultMessage() const override;
};

// Signals an error the user has already been told about.
class CUserException : public CSimpleException
{
    DECLARE_DYNAMIC(CUserException)
public:
    CUserException();
    explicit CUserException(BOOL bAutoDelete);

protected:
    LPCTSTR GetDefaultMessage() const override;
};

class COleException : public CException
{
    DECLARE_DYNAMIC(COleException)
public:
    COleException();
    explicit COleException(SCODE sc);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;
    // The SCODE an exception stands for (E_OUTOFMEMORY, E_INVALIDARG, ...).
    static SCODE PASCAL Process(const CException* pAnyException);

    SCODE m_sc;
};

class CArchiveException : public CException
{
    DECLARE_DYNAMIC(CArchiveException)
public:
    enum
    {
        none,
        genericException,
        readOnly,
        endOfFile,
        writeOnly,
        badIndex,
        badClass,
        badSchema,
        bufferFull
    };

    explicit CArchiveException(int cause = CArchiveException::none, LPCTSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    int m_cause;
    CString m_strFileName;
};

class CFileException : public CException
{
    DECLARE_DYNAMIC(CFileException)
public:
    enum
    {
        none,
        genericException,
        fileNotFound,
        badPath,
        tooManyOpenFiles,
        accessDenied,
        invalidFile,
        removeCurrentDir,
        directoryFull,
        badSeek,
        hardIO,
        sharingViolation,
        lockViolation,
        diskFull,
        endOfFile
    };

    explicit CFileException(int cause = CFileException::none, LONG lOsError = -1, LPCTSTR lpszArchiveName = nullptr);
    BOOL GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext = nullptr) const override;

    // The cause for a Win32 error code / a C runtime errno value.
    static int PASCAL OsErrorToException(LONG lOsError);
    static int PASCAL ErrnoToException(int nErrno);
    [[noreturn]] static void PASCAL ThrowOsError(LONG lOsError, LPCTSTR lpszFileName = nullptr);
    [[noreturn]] static void PASCAL ThrowErrno(int nErrno, LPCTSTR lpszFileName = nullptr);

    int m_cause;
    LONG m_lOsError;
    CString m_strFileName;
};

[[noreturn]] void AFXAPI AfxThrowMemoryException();
[[noreturn]] void AFXAPI AfxThrowNotSupportedException();
[[noreturn]] void AFXAPI AfxThrowInvalidArgException();
[[noreturn]] void AFXAPI AfxThrowResourceException();
[[noreturn]] void AFXAPI AfxThrowUserException();
[[noreturn]] void AFXAPI AfxThrowOleException(SCODE sc);
[[noreturn]] void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName = nullptr);
[[noreturn]] void AFXAPI AfxThrowFileException(int cause, LONG lOsError = -1, LPCTSTR lpszFileName = nullptr);

// ---- TRY / CATCH ---------------------------------------------------------------
//
// Each TRY block keeps a link on a per-thread chain; the link owns the
// exception caught by its CATCH and deletes it when the block is left.
// THROW_LAST() hands the exception on instead, and Delete() called on the
// caught exception inside the block clears the link, so both styles are safe.

struct AFX_EXCEPTION_LINK
{
    AFX_EXCEPTION_LINK* m_pLinkPrev;
    CException* m_pException;
    AFX_EXCEPTION_LINK();
    ~AFX_EXCEPTION_LINK();
    AFX_EXCEPTION_LINK(const AFX_EXCEPTION_LINK&) = delete;
    AFX_EXCEPTION_LINK& operator=(const AFX_EXCEPTION_LINK&) = delete;
};

// Detaches the exception being handled from its TRY block before a re-throw.
void AFXAPI AfxThrowLastCleanup();
// Detaches pException from any TRY block of this thread that owns it.
void AFXAPI AfxDetachException(CException* pException);
template <class T>
inline T* AfxThrowDetached(T* pException)
{
    AfxDetachException(pException);
    return pException;
}

#define TRY                                   \
    {                                         \
        AFX_EXCEPTION_LINK _afxExceptionLink; \
        try                                   \
        {
#define CATCH(class_name, e) \
    }                        \
    catch (class_name * e)   \
    {                        \
        _afxExceptionLink.m_pException = e;
#define AND_CATCH(class_name, e) \
    }                            \
    catch (class_name * e)       \
    {                            \
        _afxExceptionLink.m_pException = e;
#define END_CATCH \
    }             \
    }
#define CATCH_ALL(e)       \
    }                      \
    catch (CException * e) \
    {                      \
        _afxExceptionLink.m_pException = e;
#define AND_CATCH_ALL(e)   \
    }                      \
    catch (CException * e) \
    {                      \
        _afxExceptionLink.m_pException = e;
#define END_CATCH_ALL \
    }                 \
    }
#define END_TRY                             \
    }                                       \
    catch (CException * e)                  \
    {                                       \
        _afxExceptionLink.m_pException = e; \
    }                                       \
    }
#define THROW(e) throw AfxThrowDetached(e)
#define THROW_LAST() (AfxThrowLastCleanup(), throw)

// ---- argument checks that throw -------------------------------------------------

#ifndef ENSURE
#define ENSURE_THROW(cond, exception) \
    do                                \
    {                                 \
        if (!(cond))                  \
        {                             \
            exception;                \
        }                             \
    } while (0)
#define ENSURE(cond) ENSURE_THROW(cond, ::AfxThrowInvalidArgException())
#define ENSURE_ARG(cond) ENSURE_THROW(cond, ::AfxThrowInvalidArgException())
#define ENSURE_VALID(pOb) ENSURE((pOb) != nullptr)
#endif
