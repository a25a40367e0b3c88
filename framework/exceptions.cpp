/*
 * Implements exception objects that are thrown by pointer, describe themselves in Portuguese and
 * are cleaned up through a per-thread chain of links. The AfxThrow helpers create the objects; a
 * CATCH block stores the pointer in its link, whose destructor calls Delete(). Delete() and the
 * detach functions clear that stored pointer, so that one owner is left to free the object. For
 * display, ReportError() asks the virtual GetErrorMessage(), which subclasses answer from a fixed
 * text, a table indexed by cause or the system's messages. CFileException also turns Win32 and
 * errno codes into its own causes.
 */
#include "framework/exceptions.h"

#include <cerrno>
#include <cstring>

#include "framework/module.h"
#include "framework/app.h"

// The second argument is the direct base. IsKindOf() follows these links at run time, and
// COleException::Process() depends on it to tell the classes apart.
IMPLEMENT_DYNAMIC(CException, CObject)
IMPLEMENT_DYNAMIC(CSimpleException, CException)
IMPLEMENT_DYNAMIC(CMemoryException, CSimpleException)
IMPLEMENT_DYNAMIC(CNotSupportedException, CSimpleException)
IMPLEMENT_DYNAMIC(CInvalidArgException, CSimpleException)
IMPLEMENT_DYNAMIC(CResourceException, CSimpleException)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)
IMPLEMENT_DYNAMIC(COleException, CException)
IMPLEMENT_DYNAMIC(CArchiveException, CException)
IMPLEMENT_DYNAMIC(CFileException, CException)

namespace {

// Shared last step of the GetErrorMessage() overrides. The result says whether there was a text to
// copy, not whether it fitted: "Disco cheio." with nMaxError 6 leaves "Disco" and still returns
// TRUE.
BOOL CopyMessage(LPCTSTR lpszText, LPTSTR lpszError, UINT nMaxError)
{
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    // lstrcpynA counts the terminator in its limit, so a long text is cut to nMaxError - 1
    // characters and stays terminated. A null text becomes an empty string, which keeps the
    // caller's buffer readable even when the result is FALSE.
    lstrcpynA(lpszError, lpszText != nullptr ? lpszText : "", static_cast<int>(nMaxError));
    return lpszText != nullptr && *lpszText != '\0';
}

} // namespace

// ---- CException --------------------------------------------------------------

CException::CException() : m_bAutoDelete(TRUE) {}
// FALSE is for objects that were not created with new; Delete() then leaves them in place.
CException::CException(BOOL bAutoDelete) : m_bAutoDelete(bAutoDelete) {}
CException::~CException() {}

// Handlers release exceptions through this rather than with delete, because the pointer may refer
// to the static out-of-memory object. For a heap object the pointer is dead afterwards.
void CException::Delete()
{
    if (m_bAutoDelete)
    {
        // Must come before the delete: a TRY link of this thread may still hold the pointer, and
        // its destructor would call Delete() on freed memory when the block is left.
        AfxDetachException(this);
        delete this;
    }
}

// The base class has no text, so it clears both outputs and returns FALSE. That answer sends
// ReportError() on to nMessageID.
BOOL CException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError != nullptr && nMaxError != 0)
        *lpszError = '\0';
    return FALSE;
}

// Tries three sources in turn: the exception's own message, the string resource nMessageID, then a
// fixed sentence. The last one also covers a resource that loads as empty, so the box is not shown
// blank.
int CException::ReportError(UINT nType, UINT nMessageID)
{
    TCHAR szMessage[512];
    CString strText;
    // The size is passed in bytes where a character count is expected; the two agree because TCHAR
    // is one byte here, as the lstrcpynA calls on the same buffers require.
    if (GetErrorMessage(szMessage, sizeof szMessage, nullptr))
        strText = szMessage;
    else if (nMessageID != 0)
        strText.LoadString(nMessageID);
    if (strText.IsEmpty())
        strText = "Ocorreu um erro inesperado.";
    // Through the application, which may show message boxes its own way.
    return AfxMessageBox(strText, nType);
}

// ---- simple exceptions ------------------------------------------------------------

CSimpleException::CSimpleException() {}
CSimpleException::CSimpleException(BOOL bAutoDelete) : CException(bAutoDelete) {}

// One implementation serves the whole family: the text comes from the virtual GetDefaultMessage(),
// so a subclass needs to override just that. The help context is cleared even if there is no
// buffer to fill.
BOOL CSimpleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    return CopyMessage(GetDefaultMessage(), lpszError, nMaxError);
}

// Used by a subclass that supplies no text of its own. Overrides return string literals, so the
// pointer stays valid after the exception is gone.
LPCTSTR CSimpleException::GetDefaultMessage() const
{
    return "Ocorreu um erro inesperado.";
}

CMemoryException::CMemoryException() {}
// AfxThrowMemoryException() uses this form with FALSE for its static object.
CMemoryException::CMemoryException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
LPCTSTR CMemoryException::GetDefaultMessage() const
{
    return "Memória insuficiente.";
}

CNotSupportedException::CNotSupportedException() {}
CNotSupportedException::CNotSupportedException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
LPCTSTR CNotSupportedException::GetDefaultMessage() const
{
    return "Operação não suportada.";
}

CInvalidArgException::CInvalidArgException() {}
CInvalidArgException::CInvalidArgException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
LPCTSTR CInvalidArgException::GetDefaultMessage() const
{
    return "Argumento inválido.";
}

CResourceException::CResourceException() {}
CResourceException::CResourceException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
LPCTSTR CResourceException::GetDefaultMessage() const
{
    return "Recurso do sistema esgotado ou não encontrado.";
}

CUserException::CUserException() {}
CUserException::CUserException(BOOL bAutoDelete) : CSimpleException(bAutoDelete) {}
LPCTSTR CUserException::GetDefaultMessage() const
{
    return "Operação cancelada.";
}

// ---- COleException -------------------------------------------------------------------

COleException::COleException() : m_sc(S_OK) {}
COleException::COleException(SCODE sc) : m_sc(sc) {}

// Asks Windows for the text of m_sc and falls back to showing the number when the system has none.
BOOL COleException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    if (lpszError == nullptr || nMaxError == 0)
        return FALSE;
    // FORMAT_MESSAGE_IGNORE_INSERTS is needed because no arguments are passed; without it a system
    // text with %1 would look for inserts that do not exist. Language 0 lets Windows choose by its
    // usual search order.
    DWORD n = ::FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                               static_cast<DWORD>(m_sc), 0, lpszError, nMaxError, nullptr);
    // Zero means failure, which includes a buffer too small for the system text as well as an
    // unknown code. The short form has eight hex digits, so a code of 5 reads "Erro OLE
    // 0x00000005.".
    if (n == 0)
    {
        CString s;
        s.Format("Erro OLE 0x%08lX.", static_cast<unsigned long>(m_sc));
        return CopyMessage(s, lpszError, nMaxError);
    }
    return TRUE;
}

// Reduces an exception to one status code, for callers that must return an SCODE instead of
// throwing. An OLE exception gives back its own code unchanged; the file, archive, resource and
// user exceptions have no case here and end as E_UNEXPECTED, like a null pointer. The object is
// neither changed nor released.
SCODE PASCAL COleException::Process(const CException* pAnyException)
{
    if (pAnyException == nullptr)
        return E_UNEXPECTED;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(COleException)))
        return static_cast<const COleException*>(pAnyException)->m_sc;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CMemoryException)))
        return E_OUTOFMEMORY;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CNotSupportedException)))
        return E_NOTIMPL;
    if (pAnyException->IsKindOf(RUNTIME_CLASS(CInvalidArgException)))
        return E_INVALIDARG;
    return E_UNEXPECTED;
}

// ---- CArchiveException -------------------------------------------------------------------

CArchiveException::CArchiveException(int cause, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_strFileName(lpszArchiveName)
{}

// Builds the text from the cause, preceded by the archive name and a line break when a name is
// known.
BOOL CArchiveException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // Indexed by m_cause, so the order must follow the enum in the class: endOfFile is 3 and
    // selects "Fim inesperado dos dados.". A new cause needs its text at the same position.
    static const char* const s_texts[] = {
        "Nenhum erro.",
        "Erro inesperado ao ler ou gravar os dados.",
        "Tentativa de gravar em um arquivo aberto para leitura.",
        "Fim inesperado dos dados.",
        "Tentativa de ler de um arquivo aberto para gravação.",
        "Os dados estão em um formato inválido.",
        "Os dados contêm um objeto inesperado.",
        "Os dados estão em uma versão não suportada.",
        "O buffer está cheio.",
    };
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    // m_cause is a public int and can hold a value outside the enum. With nine texts, -1 or 9
    // falls back to entry 1, the unexpected error, instead of reading outside the table.
    LPCTSTR text = (m_cause >= 0 && m_cause < static_cast<int>(sizeof s_texts / sizeof s_texts[0])) ? s_texts[m_cause]
                                                                                                    : s_texts[1];
    if (m_strFileName.IsEmpty())
        return CopyMessage(text, lpszError, nMaxError);
    CString s;
    s.Format("%s\n%s", static_cast<LPCTSTR>(m_strFileName), text);
    return CopyMessage(s, lpszError, nMaxError);
}

// ---- CFileException -------------------------------------------------------------------------

CFileException::CFileException(int cause, LONG lOsError, LPCTSTR lpszArchiveName)
    : m_cause(cause), m_lOsError(lOsError), m_strFileName(lpszArchiveName)
{}

// Same scheme as the archive version, with this class's own causes. The raw code in m_lOsError
// does not appear in the text.
BOOL CFileException::GetErrorMessage(LPTSTR lpszError, UINT nMaxError, PUINT pnHelpContext) const
{
    // The order is that of the enum in CFileException: diskFull is 13 and selects "Disco cheio.".
    // Inserting a cause in the middle of the enum without moving the texts would shift the
    // messages after it.
    static const char* const s_texts[] = {
        "Nenhum erro.",
        "Erro inesperado no arquivo.",
        "Arquivo não encontrado.",
        "Caminho inválido.",
        "Arquivos abertos demais.",
        "Acesso negado.",
        "Arquivo inválido.",
        "Não é possível remover a pasta atual.",
        "A pasta está cheia.",
        "Erro ao posicionar no arquivo.",
        "Erro de entrada e saída no dispositivo.",
        "Violação de compartilhamento.",
        "Violação de bloqueio.",
        "Disco cheio.",
        "Fim do arquivo.",
    };
    if (pnHelpContext != nullptr)
        *pnHelpContext = 0;
    LPCTSTR text = (m_cause >= 0 && m_cause < static_cast<int>(sizeof s_texts / sizeof s_texts[0])) ? s_texts[m_cause]
                                                                                                    : s_texts[1];
    if (m_strFileName.IsEmpty())
        return CopyMessage(text, lpszError, nMaxError);
    CString s;
    s.Format("%s\n%s", static_cast<LPCTSTR>(m_strFileName), text);
    return CopyMessage(s, lpszError, nMaxError);
}

// Many codes share one cause, so the result cannot be turned back into the Win32 code;
// ERROR_FILE_EXISTS and ERROR_WRITE_PROTECT both give accessDenied, for example. Callers that need
// the difference must look at m_lOsError.
int PASCAL CFileException::OsErrorToException(LONG lOsError)
{
    switch (lOsError)
    {
    case NO_ERROR:
        return none;
    case ERROR_FILE_NOT_FOUND:
        return fileNotFound;
    case ERROR_PATH_NOT_FOUND:
        return badPath;
    case ERROR_TOO_MANY_OPEN_FILES:
        return tooManyOpenFiles;
    case ERROR_ACCESS_DENIED:
        return accessDenied;
    case ERROR_INVALID_HANDLE:
        return fileNotFound;
    case ERROR_BAD_FORMAT:
        return invalidFile;
    case ERROR_INVALID_ACCESS:
        return accessDenied;
    case ERROR_INVALID_DRIVE:
        return badPath;
    case ERROR_CURRENT_DIRECTORY:
        return removeCurrentDir;
    case ERROR_NOT_SAME_DEVICE:
        return badPath;
    case ERROR_NO_MORE_FILES:
        return fileNotFound;
    case ERROR_WRITE_PROTECT:
        return accessDenied;
    case ERROR_BAD_UNIT:
        return hardIO;
    case ERROR_NOT_READY:
        return hardIO;
    case ERROR_BAD_COMMAND:
        return hardIO;
    case ERROR_CRC:
        return hardIO;
    case ERROR_BAD_LENGTH:
        return badSeek;
    case ERROR_SEEK:
        return badSeek;
    case ERROR_NOT_DOS_DISK:
        return invalidFile;
    case ERROR_SECTOR_NOT_FOUND:
        return badSeek;
    case ERROR_WRITE_FAULT:
        return accessDenied;
    case ERROR_READ_FAULT:
        return badSeek;
    case ERROR_SHARING_VIOLATION:
        return sharingViolation;
    case ERROR_LOCK_VIOLATION:
        return lockViolation;
    case ERROR_WRONG_DISK:
        return badPath;
    case ERROR_SHARING_BUFFER_EXCEEDED:
        return tooManyOpenFiles;
    case ERROR_HANDLE_EOF:
        return endOfFile;
    case ERROR_HANDLE_DISK_FULL:
        return diskFull;
    case ERROR_DUP_NAME:
        return badPath;
    case ERROR_BAD_NETPATH:
        return badPath;
    case ERROR_NETWORK_BUSY:
        return accessDenied;
    case ERROR_DEV_NOT_EXIST:
        return badPath;
    case ERROR_ADAP_HDW_ERR:
        return hardIO;
    case ERROR_BAD_NET_RESP:
        return accessDenied;
    case ERROR_UNEXP_NET_ERR:
        return hardIO;
    case ERROR_BAD_REM_ADAP:
        return invalidFile;
    case ERROR_NO_SPOOL_SPACE:
        return directoryFull;
    case ERROR_NETNAME_DELETED:
        return accessDenied;
    case ERROR_NETWORK_ACCESS_DENIED:
        return accessDenied;
    case ERROR_BAD_NET_NAME:
        return badPath;
    case ERROR_FILE_EXISTS:
        return accessDenied;
    case ERROR_CANNOT_MAKE:
        return accessDenied;
    case ERROR_INVALID_PASSWORD:
        return accessDenied;
    case ERROR_NET_WRITE_FAULT:
        return hardIO;
    case ERROR_DRIVE_LOCKED:
        return lockViolation;
    case ERROR_OPEN_FAILED:
        return fileNotFound;
    case ERROR_BUFFER_OVERFLOW:
        return badPath;
    case ERROR_DISK_FULL:
        return diskFull;
    case ERROR_INVALID_NAME:
        return badPath;
    case ERROR_FILENAME_EXCED_RANGE:
        return badPath;
    case ERROR_NEGATIVE_SEEK:
        return badSeek;
    case ERROR_SEEK_ON_DEVICE:
        return badSeek;
    case ERROR_DIR_NOT_EMPTY:
        return accessDenied;
    case ERROR_ALREADY_EXISTS:
        return accessDenied;
    case ERROR_DIRECTORY:
        return badPath;
    // An unlisted code is still an error, so it must not come out as none.
    default:
        return genericException;
    }
}

// The errno counterpart of OsErrorToException(). The two number spaces overlap with different
// meanings (2 is ENOENT here and ERROR_FILE_NOT_FOUND there, but 5 is EIO here and
// ERROR_ACCESS_DENIED there), so a value must go to the function that matches its source.
int PASCAL CFileException::ErrnoToException(int nErrno)
{
    switch (nErrno)
    {
    case 0:
        return none;
    case EPERM:
    case EACCES:
        return accessDenied;
    case EBADF:
        return invalidFile;
    case EDEADLOCK:
        return sharingViolation;
    case EMFILE:
        return tooManyOpenFiles;
    case ENOENT:
    case ENFILE:
        return fileNotFound;
    case ENOSPC:
        return diskFull;
    case EINVAL:
    case EIO:
        return hardIO;
    default:
        return genericException;
    }
}

// The code comes in as an argument, so the caller reads GetLastError() right after the failing
// call, before other work can overwrite it.
void PASCAL CFileException::ThrowOsError(LONG lOsError, LPCTSTR lpszFileName)
{
    AfxThrowFileException(OsErrorToException(lOsError), lOsError, lpszFileName);
}

void PASCAL CFileException::ThrowErrno(int nErrno, LPCTSTR lpszFileName)
{
    AfxThrowFileException(ErrnoToException(nErrno), nErrno, lpszFileName);
}

// ---- throw helpers ------------------------------------------------------------------------------

void AFXAPI AfxThrowMemoryException()
{
    // Static: throwing must not need memory. Delete() leaves it alone.
    static CMemoryException s_memoryException(FALSE);
    // The address is the same on each throw and shared between threads, so handlers should not
    // store anything in the object.
    throw &s_memoryException;
}

void AFXAPI AfxThrowNotSupportedException()
{
    // Created on the heap with m_bAutoDelete TRUE, as in the helpers below: the handler that
    // catches it becomes responsible for Delete(), which the TRY/CATCH macros do through their
    // link.
    throw new CNotSupportedException;
}

void AFXAPI AfxThrowInvalidArgException()
{
    throw new CInvalidArgException;
}

void AFXAPI AfxThrowResourceException()
{
    throw new CResourceException;
}

void AFXAPI AfxThrowUserException()
{
    throw new CUserException;
}

void AFXAPI AfxThrowOleException(SCODE sc)
{
    throw new COleException(sc);
}

void AFXAPI AfxThrowArchiveException(int cause, LPCTSTR lpszArchiveName)
{
    throw new CArchiveException(cause, lpszArchiveName);
}

void AFXAPI AfxThrowFileException(int cause, LONG lOsError, LPCTSTR lpszFileName)
{
    throw new CFileException(cause, lOsError, lpszFileName);
}

// ---- TRY / CATCH links ------------------------------------------------------------------------------

namespace {

// Top of this thread's chain of active TRY blocks, null outside of them. It returns a reference so
// that the link's constructor and destructor can replace the top. Being per thread, the chain
// needs no lock.
AFX_EXCEPTION_LINK*& LinkTop()
{
    static thread_local AFX_EXCEPTION_LINK* t_pTop = nullptr;
    return t_pTop;
}

} // namespace

// Pushes the link when its TRY block is entered. The exception pointer stays null until a CATCH
// stores one.
AFX_EXCEPTION_LINK::AFX_EXCEPTION_LINK() : m_pException(nullptr)
{
    AFX_EXCEPTION_LINK*& top = LinkTop();
    m_pLinkPrev = top;
    top = this;
}

AFX_EXCEPTION_LINK::~AFX_EXCEPTION_LINK()
{
    // Pops the link before the exception is deleted, so the search that Delete() makes along the
    // chain no longer meets this half-destroyed object. Setting the top straight to the previous
    // link relies on links being destroyed in reverse order of creation, which block scope gives.
    LinkTop() = m_pLinkPrev;
    // This also runs when a handler is left by throwing a different exception, so the one first
    // caught is freed during unwinding. The pointer is null if nothing was caught or if it was
    // detached.
    CException* e = m_pException;
    m_pException = nullptr;
    if (e != nullptr)
        e->Delete();
}

// Clears the innermost link that holds an exception and stops there. Links without one belong to
// TRY blocks that have caught nothing and are passed over; outer handlers keep theirs, since just
// the exception being re-thrown changes hands.
void AFXAPI AfxThrowLastCleanup()
{
    for (AFX_EXCEPTION_LINK* p = LinkTop(); p != nullptr; p = p->m_pLinkPrev)
    {
        if (p->m_pException != nullptr)
        {
            p->m_pException = nullptr;
            return;
        }
    }
}

// Unlike AfxThrowLastCleanup(), this goes by the pointer and walks the whole chain, so no link of
// the thread keeps a reference to it. The exception itself is not freed.
void AFXAPI AfxDetachException(CException* pException)
{
    if (pException == nullptr)
        return;
    for (AFX_EXCEPTION_LINK* p = LinkTop(); p != nullptr; p = p->m_pLinkPrev)
        if (p->m_pException == pException)
            p->m_pException = nullptr;
}
