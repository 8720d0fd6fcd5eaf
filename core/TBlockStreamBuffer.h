#pragma once

#include "core/TBlockFile.h"

#include <streambuf>

namespace varnolt {

/// A stream buffer that hands everything written to it to a block writer, so that a class
/// writing its block onto a standard stream is counted, shows progress and fails like every
/// other block. Errors of the writer (TBlockFileError) pass through; give the ostream
/// exceptions(std::ios::badbit) so that they reach the caller unchanged.
class TBlockWriterBuffer final : public std::streambuf {
public:
    explicit TBlockWriterBuffer(TBlockWriter& f) : FWriter(f) {}

protected:
    int_type overflow(int_type c) override;
    std::streamsize xsputn(const char* s, std::streamsize n) override;

private:
    TBlockWriter& FWriter;
};

/// A stream buffer that reads through a block reader: a class reading its block from a
/// standard stream sees the end of the file where the reader's file ends, and the reader's
/// position and progress follow. Reading past the end answers a short read (the stream then
/// fails); device errors throw TBlockFileError (pass through with exceptions(badbit)). Made
/// for read(): a character only looked at (peek) is already taken from the reader.
class TBlockReaderBuffer final : public std::streambuf {
public:
    explicit TBlockReaderBuffer(TBlockReader& f) : FReader(f) {}

protected:
    int_type underflow() override;
    std::streamsize xsgetn(char* s, std::streamsize n) override;
    /// What the reader's file still holds, so that a class reading its block can size its
    /// storage once (istream::rdbuf()->in_avail()).
    std::streamsize showmanyc() override;

private:
    TBlockReader& FReader;
    char FChar = 0;
};

} // namespace varnolt
