// Fuzzes one image decoder through TImage::Load, as the resource manager reaches it; the
// build gives each target the file name that picks its decoder (FUZZ_IMAGE_NAME).
#include "engine/res/image.h"
#include "engine/res/stream.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > (size_t{1} << 24)) {
        return 0;
    }
    // A copy of exactly the input, so that any read past its end is caught.
    auto* copy = new uint8_t[size];
    if (size > 0) {
        std::memcpy(copy, data, size);
    }
    TMemoryStream stream(FUZZ_IMAGE_NAME, copy, static_cast<int32_t>(size), true);
    TImage image;
    if (image.Load(stream)) {
        // A decoded buffer must be whole: touch its first and last byte.
        const int64_t bytes = int64_t{image.GetPitch()} * image.GetHeight();
        if (bytes > 0) {
            volatile uint8_t sum = image.GetData()[0];
            sum = static_cast<uint8_t>(sum + image.GetData()[bytes - 1]);
            (void)sum;
        }
    }
    return 0;
}
