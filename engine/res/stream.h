// Input streams: one interface for disk files and inflated pack entries, so every loader is
// written once.
#pragma once

#include "engine/core/text_string.h"

#include <cstdint>
#include <cstdio>

enum TSeekOrigin : int32_t { SEEK_FROM_START = 0, SEEK_FROM_CURRENT = 1, SEEK_FROM_END = 2 };

class TStream {
public:
    virtual const char* GetName() const = 0;
    virtual int32_t GetSize() = 0;
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual void Seek(int32_t offset, int32_t origin) = 0;
    virtual int32_t Tell() = 0;
    // Reads one line as fgets does: the line feed is kept; null when nothing could be read.
    virtual char* ReadLine(char* buffer, int32_t capacity) = 0;
    virtual bool IsEOF() = 0;
    virtual ~TStream() = default;

    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
};

// A disk file read through the C library; its end-of-file flag is set only by a read that hit
// the end.
class TFileStream : public TStream {
public:
    // Takes ownership of file.
    TFileStream(FILE* file, const char* name);
    ~TFileStream() override;

    const char* GetName() const override { return name.CStr(); }
    int32_t GetSize() override;
    int32_t Read(void* buffer, int32_t count) override;
    void Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override;
    char* ReadLine(char* buffer, int32_t capacity) override;
    bool IsEOF() override;

private:
    FILE* file;
    TString name;
};

// A block of bytes in memory, owned or borrowed.
class TMemoryStream : public TStream {
public:
    // With ownsData the block must come from new[] and is freed with the stream.
    TMemoryStream(const char* name, uint8_t* data, int32_t size, bool ownsData);
    ~TMemoryStream() override;

    const char* GetName() const override { return name.CStr(); }
    int32_t GetSize() override { return size; }
    int32_t Read(void* buffer, int32_t count) override;
    void Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override { return position; }
    char* ReadLine(char* buffer, int32_t capacity) override;
    bool IsEOF() override { return position >= size; }

    const uint8_t* GetData() const { return data; }

private:
    TString name;
    bool ownsData;
    uint8_t* data;
    int32_t size;
    int32_t position = 0;
};
