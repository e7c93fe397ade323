// The image buffer, and the dispatch of Load and Save to the format of a file name.
#include "engine/res/image.h"

#include "engine/res/disk_path.h"
#include "engine/res/image_codecs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <utility>

// The source is left with zero sizes and no data, as after Clear.
TImage::TImage(TImage&& other) noexcept
    : width(std::exchange(other.width, 0)), height(std::exchange(other.height, 0)),
      bpp(std::exchange(other.bpp, 0)), data(std::move(other.data)) {}

TImage& TImage::operator=(TImage&& other) noexcept {
    if (this != &other) {
        width = std::exchange(other.width, 0);
        height = std::exchange(other.height, 0);
        bpp = std::exchange(other.bpp, 0);
        data = std::move(other.data);
    }
    return *this;
}

bool TImage::Create(int32_t newWidth, int32_t newHeight, int32_t newBpp) {
    // Clearing first means every false return below leaves an empty buffer.
    Clear();
    if (newWidth < 0 || newHeight < 0 ||
        (newBpp != 8 && newBpp != 16 && newBpp != 24 && newBpp != 32)) {
        return false;
    }
    // The size is computed in 64 bits from rounded-up bytes per pixel. For example, 100 x 50 at 16
    // bpp gives 100 * 50 * 2 = 10000 bytes, while 65536 x 65536 at 32 bpp would overflow 32 bits
    // and is refused by the limit.
    int64_t size = int64_t{newWidth} * newHeight * ((newBpp + 7) / 8);
    if (size > IMAGE_MAX_BYTES) {
        return false;
    }
    // A zero size allocates nothing, so data stays null and IsEmpty is true even though the sizes
    // are set.
    if (size > 0) {
        data.reset(new (std::nothrow) uint8_t[static_cast<size_t>(size)]);
        if (data == nullptr) {
            return false;
        }
    }
    width = newWidth;
    height = newHeight;
    bpp = newBpp;
    return true;
}

void TImage::Clear() {
    data.reset();
    width = 0;
    height = 0;
    bpp = 0;
}

void TImage::SwapRedBlue() {
    if ((bpp != 24 && bpp != 32) || data == nullptr) {
        return;
    }
    // A step of 3 at 24 bits and 4 at 32; alpha, the fourth byte, is left alone.
    const size_t step = static_cast<size_t>(bpp / 8);
    uint8_t* end = data.get() + static_cast<size_t>(width) * static_cast<size_t>(height) * step;
    for (uint8_t* pixel = data.get(); pixel < end; pixel += step) {
        std::swap(pixel[0], pixel[2]);
    }
}

void TImage::FlipVertical() {
    if (data == nullptr) {
        return;
    }
    const size_t pitch = static_cast<size_t>(GetPitch());
    // Rows swap in pairs from the outside in, and for an odd height the middle row stays put: 5
    // rows swap 0 with 4 and 1 with 3.
    for (int32_t row = 0; row < height / 2; ++row) {
        uint8_t* top = data.get() + static_cast<size_t>(row) * pitch;
        uint8_t* bottom = data.get() + static_cast<size_t>(height - 1 - row) * pitch;
        std::swap_ranges(top, top + pitch, bottom);
    }
}

void TImage::CopyTo(TImage& target, int32_t x, int32_t y) const {
    if (data == nullptr || target.data == nullptr || bpp != target.bpp || &target == this) {
        return;
    }
    // Work in 64 bits: x + width may not fit in 32.
    const int64_t left = std::max<int64_t>(x, 0);
    const int64_t top = std::max<int64_t>(y, 0);
    // Clipping example: x = -3 with a 10-pixel-wide source and a 5-pixel-wide target gives left 0
    // and right min(7, 5) = 5. Five pixels per row are copied, starting at source column left - x
    // = 3.
    const int64_t right = std::min<int64_t>(int64_t{x} + width, target.width);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, target.height);
    if (left >= right || top >= bottom) {
        return;
    }
    const int64_t pixelBytes = (bpp + 7) / 8;
    const size_t rowBytes = static_cast<size_t>((right - left) * pixelBytes);
    // Rows are copied one at a time because the two buffers can have different pitches.
    for (int64_t row = top; row < bottom; ++row) {
        const uint8_t* from = data.get() + ((row - y) * width + (left - x)) * pixelBytes;
        uint8_t* to = target.data.get() + (row * target.width + left) * pixelBytes;
        std::memcpy(to, from, rowBytes);
    }
}

bool TImage::Resize(int32_t newWidth, int32_t newHeight) {
    TImage resized;
    // The new buffer has this buffer's depth, so CopyTo accepts it. A zero new size gives a buffer
    // without data, and CopyTo then copies nothing.
    if (!resized.Create(newWidth, newHeight, bpp)) {
        return false;
    }
    CopyTo(resized, 0, 0);
    *this = std::move(resized);
    return true;
}

bool TImage::Load(TStream& stream) {
    // Clearing first means a nameless stream also ends with an empty buffer.
    Clear();
    const char* name = stream.GetName();
    if (name == nullptr) {
        return false;
    }
    bool decoded = false;
    // The first match in this order wins, wherever it appears in the name: "x.png.tga" goes to the
    // TGA decoder.
    if (std::strstr(name, ".tga") != nullptr) {
        decoded = DecodeTga(*this, stream);
    } else if (std::strstr(name, ".pcx") != nullptr) {
        decoded = DecodePcx(*this, stream);
    } else if (std::strstr(name, ".png") != nullptr) {
        decoded = DecodePng(*this, stream);
    } else if (std::strstr(name, ".jpg") != nullptr) {
        decoded = DecodeJpeg(*this, stream);
    }
    // Cleared again so that a decoder that fails part-way leaves nothing behind.
    if (!decoded) {
        Clear();
    }
    return decoded;
}

bool TImage::Save(const char* fileName) const {
    if (fileName == nullptr || data == nullptr) {
        return false;
    }
    // TGA is checked first, so a name containing both ".tga" and ".png" is written as TGA.
    if (std::strstr(fileName, ".tga") != nullptr) {
        return WriteTga(*this, fileName);
    }
    if (std::strstr(fileName, ".png") != nullptr) {
        return WritePng(*this, fileName);
    }
    return false;
}

bool ReadRestOfStream(TStream& stream, std::vector<uint8_t>& bytes) {
    const int32_t size = stream.GetSize();
    const int32_t position = stream.Tell();
    // A negative position, or one at or past the end, gives zero bytes rather than a negative
    // size.
    const int32_t rest = position >= 0 && position < size ? size - position : 0;
    try {
        bytes.resize(static_cast<size_t>(rest));
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return false;
    }
    const int32_t got = rest > 0 ? stream.Read(bytes.data(), rest) : 0;
    // The clamp covers both a short read and a negative return: the vector ends up holding only
    // the bytes read, and true is still returned.
    bytes.resize(static_cast<size_t>(std::clamp(got, 0, rest)));
    return true;
}

bool ImageSizeAllowed(int64_t width, int64_t height, int64_t bytesPerPixel) {
    // Each factor is checked before the product so that it cannot overflow.
    if (width <= 0 || height <= 0 || bytesPerPixel <= 0 || width > IMAGE_MAX_BYTES ||
        height > IMAGE_MAX_BYTES) {
        return false;
    }
    // Dividing the limit, instead of multiplying by bytesPerPixel, keeps the product at most 2^56.
    // For example, 8192 x 8192 at 4 bytes is exactly the 256 MiB limit and is allowed.
    return width * height <= IMAGE_MAX_BYTES / bytesPerPixel;
}

void RemoveUnfinishedFile(const char* fileName) {
    // The name goes through ResolveDiskPath, so backslashes and differing letter case still reach
    // the file found on disk.
    std::remove(ResolveDiskPath(fileName).c_str());
}
