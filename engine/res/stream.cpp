// Disk and memory streams.
#include "engine/res/stream.h"

#include <algorithm>
#include <cstring>

TFileStream::TFileStream(FILE* file, const char* name) : file(file), name(name) {}

TFileStream::~TFileStream() {
    std::fclose(file);
}

// The size is found by seeking to the end and then back to the saved position, so the read
// position is unchanged; a file longer than INT32_MAX reports INT32_MAX.
int32_t TFileStream::GetSize() {
    long here = std::ftell(file);
    std::fseek(file, 0, SEEK_END);
    long end = std::ftell(file);
    std::fseek(file, here, SEEK_SET);
    return static_cast<int32_t>(std::min<long>(end, INT32_MAX));
}

int32_t TFileStream::Read(void* buffer, int32_t count) {
    if (count <= 0) {
        return 0;
    }
    return static_cast<int32_t>(std::fread(buffer, 1, static_cast<size_t>(count), file));
}

void TFileStream::Seek(int32_t offset, int32_t origin) {
    static constexpr int whence[] = {SEEK_SET, SEEK_CUR, SEEK_END};
    // Origins outside 0 to 2 are ignored, and the position stays where it was; the table maps
    // TSeekOrigin values to the C library's whence values.
    if (origin >= 0 && origin <= 2) {
        std::fseek(file, offset, whence[origin]);
    }
}

int32_t TFileStream::Tell() {
    return static_cast<int32_t>(std::ftell(file));
}

char* TFileStream::ReadLine(char* buffer, int32_t capacity) {
    if (capacity <= 0) {
        return nullptr;
    }
    return std::fgets(buffer, capacity, file);
}

bool TFileStream::IsEOF() {
    return std::feof(file) != 0;
}

// A negative size is stored as 0, so an empty stream is at its end at once.
TMemoryStream::TMemoryStream(const char* name, uint8_t* data, int32_t size, bool ownsData)
    : name(name), ownsData(ownsData), data(data), size(std::max(size, 0)) {}

TMemoryStream::~TMemoryStream() {
    if (ownsData) {
        delete[] data;
    }
}

int32_t TMemoryStream::Read(void* buffer, int32_t count) {
    int32_t available = std::max(0, size - position);
    // A negative count reads nothing; with size 10, position 7 and count 5, only 3 bytes are
    // copied.
    int32_t taken = std::clamp(count, 0, available);
    if (taken > 0) {
        std::memcpy(buffer, data + position, static_cast<size_t>(taken));
        position += taken;
    }
    return taken;
}

void TMemoryStream::Seek(int32_t offset, int32_t origin) {
    int64_t base = origin == SEEK_FROM_CURRENT ? position : origin == SEEK_FROM_END ? size : 0;
    // The sum is formed in 64 bits so that it cannot overflow, then kept within 0 to size: from
    // the end with offset -130 on 100 bytes gives 0.
    position = static_cast<int32_t>(std::clamp<int64_t>(base + offset, 0, size));
}

char* TMemoryStream::ReadLine(char* buffer, int32_t capacity) {
    if (capacity <= 0) {
        return nullptr;
    }
    int32_t stored = 0;
    bool consumed = false;
    // One byte is left for the terminator; a longer line is split, and the next call returns its
    // rest.
    while (stored < capacity - 1 && position < size) {
        uint8_t byte = data[position];
        if (byte == 0) {
            // Text never holds a zero byte; treating it as a line end that is used up keeps a
            // text reader from stalling on it forever.
            ++position;
            consumed = true;
            break;
        }
        buffer[stored++] = static_cast<char>(byte);
        ++position;
        if (byte == '\n') {
            break;
        }
    }
    buffer[stored] = '\0';
    // Null only when nothing was stored and no zero byte was used up, which happens at the end of
    // the data.
    return stored > 0 || consumed ? buffer : nullptr;
}
