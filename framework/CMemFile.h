/*
 * CMemFile keeps its content in m_bytes and the read/write point in m_position, so it can be read
 * or written wherever a CFile is, with no file of the operating system.
 */
#pragma once
// A file held in memory: reads from given bytes or collects what is written.
#include <cstdint>
#include <vector>

#include "framework/CFile.h"

class CMemFile : public CFile {
public:
    CMemFile() = default;
    explicit CMemFile(std::vector<std::uint8_t> bytes) : m_bytes(std::move(bytes)) {}
    CMemFile(const void* data, std::size_t size);

    // Opening always fails and closing does nothing, so the bytes outlive Close and IsOpen is
    // always true.
    bool Open(PCXSTR, unsigned) override { return false; }
    void Close() override {}
    bool IsOpen() const override { return true; }

    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    void Flush() override {}

    std::uint64_t Seek(std::int64_t offset, unsigned from) override;
    std::uint64_t GetPosition() const override { return m_position; }
    std::uint64_t GetLength() const override { return m_bytes.size(); }

    // Returns the whole content, whatever the position.
    const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_position = 0;
};
