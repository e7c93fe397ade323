// The TGA decoder (true colour raw and run-length, greyscale raw) and the 32-bit TGA writer.
#include "engine/res/disk_path.h"
#include "engine/res/image_codecs.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace {

constexpr size_t HEADER_SIZE = 18;
constexpr uint8_t TYPE_TRUE_COLOUR = 2;
constexpr uint8_t TYPE_GREY = 3;
constexpr uint8_t TYPE_TRUE_COLOUR_RLE = 10;

uint32_t Word(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0] | (bytes[1] << 8));
}

// One stored pixel (blue, green, red, alpha; or a 5-5-5 word) to red, green, blue (, alpha).
void StorePixel(const uint8_t* from, uint8_t* to, uint32_t fileBpp) {
    if (fileBpp == 16) {
        const uint32_t value = Word(from);
        to[0] = static_cast<uint8_t>(((value >> 10) & 0x1F) << 3);
        to[1] = static_cast<uint8_t>(((value >> 5) & 0x1F) << 3);
        to[2] = static_cast<uint8_t>((value & 0x1F) << 3);
        return;
    }
    to[0] = from[2];
    to[1] = from[1];
    to[2] = from[0];
    if (fileBpp == 32) {
        to[3] = from[3];
    }
}

// Packets until the image is full. Whatever follows the last pixel (TGA's extension area and
// footer) is not pixel data and is left alone; a packet that would run past the last pixel
// or past the end of the file rejects the image.
bool DecodeRunLength(const uint8_t* at, const uint8_t* end, uint8_t* out, size_t pixels,
                     uint32_t fileBpp) {
    const size_t inSize = fileBpp / 8;
    const size_t outSize = fileBpp == 32 ? 4 : 3;
    size_t done = 0;
    while (done < pixels) {
        if (at >= end) {
            // The packets describe fewer pixels than the header: the rest stays blank.
            std::memset(out + done * outSize, 0, (pixels - done) * outSize);
            return true;
        }
        const uint8_t header = *at++;
        const size_t count = (header & 0x7F) + 1u;
        if (count > pixels - done) {
            return false;
        }
        const bool repeated = header >= 128;
        const size_t needed = repeated ? inSize : count * inSize;
        if (static_cast<size_t>(end - at) < needed) {
            return false;
        }
        for (size_t i = 0; i < count; ++i) {
            StorePixel(repeated ? at : at + i * inSize, out + (done + i) * outSize, fileBpp);
        }
        at += needed;
        done += count;
    }
    return true;
}

} // namespace

bool DecodeTga(TImage& image, TStream& stream) {
    image.Clear();
    std::vector<uint8_t> file;
    if (!ReadRestOfStream(stream, file) || file.size() < HEADER_SIZE) {
        return false;
    }
    const uint8_t* header = file.data();
    const uint8_t type = header[2];
    if (type != TYPE_TRUE_COLOUR && type != TYPE_GREY && type != TYPE_TRUE_COLOUR_RLE) {
        return false;
    }
    const uint32_t width = Word(header + 12);
    const uint32_t height = Word(header + 14);
    const uint32_t fileBpp = header[16];

    bool accepted = false;
    int32_t bpp = 24;
    switch (type) {
    case TYPE_TRUE_COLOUR:
        accepted = fileBpp == 16 || fileBpp == 24 || fileBpp == 32;
        bpp = fileBpp == 32 ? 32 : 24;
        break;
    case TYPE_GREY:
        accepted = fileBpp == 8; // one byte per pixel is copied as it is
        bpp = 8;
        break;
    default:
        accepted = fileBpp == 24 || fileBpp == 32;
        bpp = static_cast<int32_t>(fileBpp);
        break;
    }
    if (!accepted || !ImageSizeAllowed(width, height, bpp / 8)) {
        return false;
    }

    size_t offset = HEADER_SIZE + header[0];
    const uint32_t mapLength = Word(header + 5);
    if (mapLength != 0) {
        offset += mapLength * header[7] / 8;
    }
    if (offset > file.size()) {
        return false;
    }
    const uint8_t* pixels = file.data() + offset;
    const uint8_t* end = file.data() + file.size();
    const size_t count = static_cast<size_t>(width) * height;

    if (type != TYPE_TRUE_COLOUR_RLE && static_cast<size_t>(end - pixels) / (fileBpp / 8) < count) {
        return false; // the file ends before the last pixel
    }
    if (!image.Create(static_cast<int32_t>(width), static_cast<int32_t>(height), bpp)) {
        return false;
    }
    uint8_t* out = image.GetData();
    bool decoded = true;
    if (type == TYPE_TRUE_COLOUR_RLE) {
        decoded = DecodeRunLength(pixels, end, out, count, fileBpp);
    } else if (type == TYPE_GREY) {
        std::memcpy(out, pixels, count);
    } else {
        const size_t inSize = fileBpp / 8;
        const size_t outSize = static_cast<size_t>(bpp / 8);
        for (size_t i = 0; i < count; ++i) {
            StorePixel(pixels + i * inSize, out + i * outSize, fileBpp);
        }
    }
    if (!decoded) {
        image.Clear();
        return false;
    }
    // Always stored bottom row first as far as this decoder is concerned; the descriptor's
    // origin bit is not consulted.
    image.FlipVertical();
    return true;
}

bool WriteTga(const TImage& image, const char* fileName) {
    const int32_t width = image.GetWidth();
    const int32_t height = image.GetHeight();
    const int32_t bpp = image.GetBpp();
    // The header has 16 bits for each size; a larger picture cannot be written truthfully.
    if (image.IsEmpty() || width > 0xFFFF || height > 0xFFFF ||
        (bpp != 8 && bpp != 24 && bpp != 32)) {
        return false;
    }
    const size_t pixelCount = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::unique_ptr<uint8_t[]> block(new (std::nothrow) uint8_t[pixelCount * 4]);
    if (block == nullptr) {
        return false;
    }
    uint8_t header[HEADER_SIZE] = {};
    header[2] = TYPE_TRUE_COLOUR;
    header[12] = static_cast<uint8_t>(width & 0xFF);
    header[13] = static_cast<uint8_t>(width >> 8);
    header[14] = static_cast<uint8_t>(height & 0xFF);
    header[15] = static_cast<uint8_t>(height >> 8);
    header[16] = 32;

    const size_t pixelBytes = static_cast<size_t>(bpp / 8);
    const size_t pitch = static_cast<size_t>(image.GetPitch());
    uint8_t* to = block.get();
    for (int32_t row = height - 1; row >= 0; --row) {
        const uint8_t* from = image.GetData() + static_cast<size_t>(row) * pitch;
        for (int32_t x = 0; x < width; ++x, from += pixelBytes, to += 4) {
            if (bpp == 8) {
                // A grey buffer is written as equal red, green and blue.
                to[0] = to[1] = to[2] = from[0];
                to[3] = 255;
                continue;
            }
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            // A picture without alpha is opaque; written with alpha 0 it would load back
            // invisible.
            to[3] = bpp == 32 ? from[3] : 255;
        }
    }

    FILE* file = OpenDiskFile(fileName, "wb");
    if (file == nullptr) {
        return false;
    }
    bool written = std::fwrite(header, 1, HEADER_SIZE, file) == HEADER_SIZE &&
                   std::fwrite(block.get(), 1, pixelCount * 4, file) == pixelCount * 4;
    written = std::fclose(file) == 0 && written;
    if (!written) {
        RemoveUnfinishedFile(fileName);
    }
    return written;
}
