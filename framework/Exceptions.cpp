#include "framework/Exceptions.h"

#include "framework/TextEncoding.h"

namespace {

std::string ArchiveMessage(int cause, std::uint64_t offset)
{
    switch (cause) {
    case CArchiveException::endOfFile:
        return "the data ends inside the value that starts at byte " + std::to_string(offset);
    case CArchiveException::readOnly:
        return "tried to write through an archive that is loading";
    case CArchiveException::writeOnly:
        return "tried to read through an archive that is storing";
    default:
        return "archive error " + std::to_string(cause);
    }
}

std::string FileMessage(int cause, long osError, const CString& fileName)
{
    std::string what;
    switch (cause) {
    case CFileException::fileNotFound: what = "file not found"; break;
    case CFileException::badPath: what = "bad path"; break;
    case CFileException::accessDenied: what = "access denied"; break;
    case CFileException::sharingViolation: what = "the file is in use"; break;
    case CFileException::diskFull: what = "the disk is full"; break;
    case CFileException::badSeek: what = "cannot seek"; break;
    default: what = "input/output error"; break;
    }
    what += " (system error " + std::to_string(osError) + ")";
    if (!fileName.IsEmpty()) what = ToUtf8(fileName) + ": " + what;
    return what;
}

} // namespace

CArchiveException::CArchiveException(int cause, CString fileName, std::uint64_t offset)
    : CException(ArchiveMessage(cause, offset)), m_cause(cause), m_strFileName(std::move(fileName)), m_offset(offset)
{
}

CFileException::CFileException(int cause, long osError, CString fileName)
    : CException(FileMessage(cause, osError, fileName)), m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
{
}

CString DescribeFileCause(int cause, long osError)
{
    switch (cause) {
    case CFileException::fileNotFound: return WIDE("it does not exist");
    case CFileException::badPath: return WIDE("the path is not valid");
    case CFileException::accessDenied: return WIDE("access to it was denied");
    case CFileException::sharingViolation:
    case CFileException::lockViolation: return WIDE("another program is using it");
    case CFileException::diskFull: return WIDE("the disk is full");
    case CFileException::tooManyOpenFiles: return WIDE("too many files are open");
    case CFileException::badSeek: return WIDE("a position in it could not be reached");
    case CFileException::endOfFile: return WIDE("it ends too early");
    default: return FromUtf8("reading or writing it failed (system error " + std::to_string(static_cast<unsigned long>(osError)) + ")");
    }
}
