// Fuzzing the pack reader: the index of arbitrary bytes, then every entry it names inflated.
#include "engine/core/error.h"
#include "engine/res/pack_file.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // fmemopen wants a writable buffer even for reading.
    std::vector<uint8_t> bytes(data, data + size);
    FILE* file = fmemopen(bytes.data(), size, "rb");
    if (file == nullptr) {
        return 0; // an empty input, on C libraries that refuse a zero-sized stream
    }
    try {
        TPackFile pack(file);
        const std::vector<TPackEntry>& entries = pack.GetEntries();
        // Of names equal without regard to case, the later entry is the one found.
        std::unordered_map<std::string, uint32_t> found;
        for (const TPackEntry& entry : entries) {
            found[FoldCase(entry.name.CStr())] = entry.unpackedSize;
        }
        for (const TPackEntry& entry : entries) {
            try {
                auto stream = pack.Open(entry.name.CStr());
                // A listed name always opens, to exactly the size its record promises.
                if (stream == nullptr || static_cast<uint32_t>(stream->GetSize()) !=
                                             found[FoldCase(entry.name.CStr())]) {
                    std::abort();
                }
            } catch (const TError&) {
                // A damaged entry is reported by name; the others must still open.
            }
        }
    } catch (const TError&) {
        // An index that cannot be trusted: "Pack file fail".
    }
    return 0;
}
