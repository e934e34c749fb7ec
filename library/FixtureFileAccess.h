#pragma once
// A fixture file from its path to a record and back: the one way the
// plug-ins and the tool read and write whole fixture files.
#include <cstdint>
#include <optional>

#include "framework/CString.h"
#include "library/Fixture.h"
#include "library/SafeWrite.h"

struct FixtureReadResult {
    enum class Error {
        none,
        cannotOpen,  // the file cannot be opened or read (missing, a folder, in use, ...)
        damaged,     // its data ends before the record does
        outOfMemory, // it states a length too large to hold
    };

    Error error = Error::none;
    CString path;
    // The whole record: present exactly when error is none.
    std::optional<Fixture> fixture;
    // Damaged or outOfMemory: a new record holding what was read before the
    // read stopped (the fields read so far and the components read whole).
    // Never the whole fixture; it is kept apart so that nobody takes it for one.
    std::optional<Fixture> partlyRead;
    // The first int32 of a file read whole; any value is read like 1.
    std::int32_t formatVersion = 0;
    long osError = 0;           // cannotOpen: the system's error code
    bool isFolder = false;      // cannotOpen: the path names a folder
    std::uint64_t dataEnd = 0;  // damaged: the byte where the value cut off begins
    std::uint64_t fileSize = 0; // damaged, outOfMemory: the file's length in bytes

    explicit operator bool() const { return error == Error::none; }
    // Why, as the end of a sentence about the file: "its data ends at byte 161".
    CString Reason() const;
    // One sentence for the user, e.g. "The fixture file <path> is damaged or
    // incomplete: its data ends at byte 161."
    CString Message() const;
};

// Reads the whole fixture file at path (opened for reading with exclusive
// sharing) into a new record. Every failure of the read is in the result;
// only running out of memory outside it raises std::bad_alloc.
FixtureReadResult ReadFixtureFile(const CString& path);

// Writes the record as the whole fixture file at path through WriteFileSafely:
// either the new file is complete or the old one is as it was. Messages call
// it a fixture file. Raises only std::bad_alloc.
FileWriteResult WriteFixtureFile(const CString& path, const Fixture& fixture);
