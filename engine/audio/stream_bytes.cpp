// Reading a whole stream into memory.
#include "engine/audio/stream_bytes.h"

#include "engine/res/stream.h"

std::vector<uint8_t> ReadStreamBytes(TStream& stream) {
    constexpr int32_t CHUNK = 64 * 1024;
    std::vector<uint8_t> bytes;
    // The reported size is only a hint: reads go on until the stream runs dry.
    int32_t hint = stream.GetSize() - stream.Tell();
    if (hint > 0)
        bytes.reserve(static_cast<size_t>(hint));
    for (;;) {
        size_t used = bytes.size();
        bytes.resize(used + CHUNK);
        int32_t got = stream.Read(bytes.data() + used, CHUNK);
        bytes.resize(used + static_cast<size_t>(got > 0 ? got : 0));
        if (got <= 0)
            break;
    }
    return bytes;
}
