// TImage: decoded pixels in the one layout every display backend starts from.
#pragma once

#include "engine/res/stream.h"

#include <cstdint>
#include <memory>

// The largest pixel block any image may have. Sizes come from file headers, so a few bytes of
// damaged data must not be able to ask for gigabytes.
constexpr int64_t IMAGE_MAX_BYTES = int64_t{256} << 20;

// Pixels top row first, rows without padding; 24 bits are red, green, blue, 32 bits add alpha,
// 8 bits are grey (only a greyscale TGA gives those).
class TImage {
public:
    TImage() = default;
    ~TImage() = default;
    TImage(const TImage&) = delete;
    TImage& operator=(const TImage&) = delete;
    TImage(TImage&& other) noexcept;
    TImage& operator=(TImage&& other) noexcept;

    // Frees any data and makes a buffer with undefined contents. False (and an empty buffer)
    // for a negative size, a depth other than 8, 16, 24 or 32, more than IMAGE_MAX_BYTES, or a
    // failed allocation. A width or height of 0 sets the fields and holds no data.
    bool Create(int32_t width, int32_t height, int32_t bpp);
    void Clear();
    // Exchanges the first and third byte of each pixel; only at 24 and 32 bits.
    void SwapRedBlue();
    void FlipVertical();
    // Places this buffer into target with its top-left corner at (x, y), cutting off what
    // falls outside; nothing is copied between buffers of different depths.
    void CopyTo(TImage& target, int32_t x, int32_t y) const;
    // A buffer of the new size keeping the overlapping top-left pixels; the rest is undefined.
    // False, with the old buffer kept, when Create would refuse the new size.
    bool Resize(int32_t width, int32_t height);

    // Decodes from the stream's current position; the decoder is picked by the first of
    // ".tga", ".pcx", ".png", ".jpg" found in the stream's name (letter case counts). False
    // with an empty buffer when no decoder fits or the data is not accepted. Never throws.
    bool Load(TStream& stream);
    // Writes a name containing ".tga" as TGA, else one containing ".png" as PNG; false for any
    // other name, an empty buffer, or a file that cannot be written whole.
    bool Save(const char* fileName) const;

    int32_t GetWidth() const { return width; }
    int32_t GetHeight() const { return height; }
    int32_t GetBpp() const { return bpp; }
    // Bytes per row.
    int32_t GetPitch() const { return width * ((bpp + 7) / 8); }
    uint8_t* GetData() { return data.get(); }
    const uint8_t* GetData() const { return data.get(); }
    bool IsEmpty() const { return data == nullptr; }

private:
    int32_t width = 0;
    int32_t height = 0;
    int32_t bpp = 0;
    std::unique_ptr<uint8_t[]> data;
};
