/*
 * Builds two kinds of text for the framework's exceptions. Each constructor composes a narrow
 * what() message. AfxDescribeException builds the user's sentence: it picks the exception's type
 * with dynamic_cast and words file causes through DescribeFileCause.
 */
#include "framework/Exceptions.h"

#include <new>

#include "framework/TextEncoding.h"

namespace {

std::string ArchiveMessage(int cause, std::uint64_t offset)
{
    switch (cause) {
    case CArchiveException::endOfFile:
        return "the data ends inside the value that starts at byte " + std::to_string(offset);
    case CArchiveException::readOnly: return "tried to write through an archive that is loading";
    case CArchiveException::writeOnly: return "tried to read through an archive that is storing";
    // Causes without their own wording show their number; badIndex, for example, gives "archive
    // error 5".
    default: return "archive error " + std::to_string(cause);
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
    // With fileNotFound, system error 2 and the name report.dat, the message reads "report.dat:
    // file not found (system error 2)"; without a name the prefix is left out.
    what += " (system error " + std::to_string(osError) + ")";
    if (!fileName.IsEmpty()) what = ToUtf8(fileName) + ": " + what;
    return what;
}

// The file an archive error is about, as the start of a sentence.
CString TheFile(const CString& path)
{
    return path.IsEmpty() ? CString(WIDE("A file")) : CString(WIDE("The file ")) + path;
}

} // namespace

CArchiveException::CArchiveException(int cause, CString fileName, std::uint64_t offset)
    : CException(ArchiveMessage(cause, offset)), m_cause(cause), m_strFileName(std::move(fileName)), m_offset(offset)
{
}

// The base is initialised first, so FileMessage reads fileName before it is moved into
// m_strFileName.
CFileException::CFileException(int cause, long osError, CString fileName)
    : CException(FileMessage(cause, osError, fileName)), m_cause(cause), m_lOsError(osError),
      m_strFileName(std::move(fileName))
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
    default:
        // The code is cast to unsigned long, so a code that became negative as a long prints as
        // its unsigned value.
        return FromUtf8("reading or writing it failed (system error " +
                        std::to_string(static_cast<unsigned long>(osError)) + ")");
    }
}

CString AfxDescribeException(const std::exception& e)
{
    if (auto* archive = dynamic_cast<const CArchiveException*>(&e)) {
        CString file = TheFile(archive->m_strFileName);
        // An archive that ran out of data gets its own sentence: with no file name and offset 128
        // it reads "A file is damaged or incomplete: its data ends at byte 128."
        if (archive->m_cause == CArchiveException::endOfFile)
            return file + WIDE(" is damaged or incomplete: its data ends at byte ") +
                FromUtf8(std::to_string(archive->m_offset)) + WIDE(".");
        // Other archive causes reuse the narrow what() text, widened from UTF-8.
        return file + WIDE(" could not be read or written: ") + FromUtf8(e.what()) + WIDE(".");
    }
    if (auto* file = dynamic_cast<const CFileException*>(&e)) {
        CString which =
            file->m_strFileName.IsEmpty() ? CString(WIDE("a file")) : CString(WIDE("the file ")) + file->m_strFileName;
        // For fileNotFound on report.dat this gives "Korvo could not use the file report.dat: it
        // does not exist."
        return CString(WIDE("Korvo could not use ")) + which + WIDE(": ") +
            DescribeFileCause(file->m_cause, file->m_lOsError) + WIDE(".");
    }
    // The framework's memory exception and std::bad_alloc both give the same sentence.
    if (dynamic_cast<const CMemoryException*>(&e) || dynamic_cast<const std::bad_alloc*>(&e))
        return WIDE("Korvo ran out of memory.");
    // Anything else falls back to its own what() text, read as UTF-8.
    return CString(WIDE("An unexpected error occurred: ")) + FromUtf8(e.what());
}
