// The PCX decoder: run-length coded, 8 bits per plane, one plane with a palette or three planes.
#include "engine/res/image_codecs.h"

namespace {

constexpr size_t HEADER_SIZE = 128;
constexpr size_t PALETTE_SIZE = 768;

int32_t SignedWord(const uint8_t* bytes) {
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

// Reads the run-length code: a byte with both top bits set counts (low six bits) the byte after
// it; any other byte stands for itself once.
class TRunReader {
public:
    TRunReader(const uint8_t* at, const uint8_t* end) : at(at), end(end) {}

    // The next value, or false when the data ends first.
    bool Next(uint8_t& value) {
        while (left == 0) {
            if (at >= end) {
                return false;
            }
            const uint8_t byte = *at++;
            if ((byte & 0xC0) != 0xC0) {
                value = byte;
                return true;
            }
            if (at >= end) {
                return false;
            }
            left = byte & 0x3F; // a count of 0 yields nothing and the next code is read
            repeated = *at++;
        }
        --left;
        value = repeated;
        return true;
    }

    // Drops the rest of the current run.
    void CutRun() { left = 0; }

private:
    const uint8_t* at;
    const uint8_t* end;
    uint32_t left = 0;
    uint8_t repeated = 0;
};

// 256 colours: runs flow on from one row into the next; each index is looked up in the
// palette that closes the file.
bool DecodeIndexed(TRunReader& reader, const uint8_t* palette, uint8_t* out, int32_t width,
                   int32_t height, int32_t bytesPerLine) {
    for (int32_t row = 0; row < height; ++row) {
        for (int32_t column = 0; column < bytesPerLine; ++column) {
            uint8_t index = 0;
            if (!reader.Next(index)) {
                return false;
            }
            if (column < width) {
                const uint8_t* colour = palette + index * 3;
                out[0] = colour[0];
                out[1] = colour[1];
                out[2] = colour[2];
                out += 3;
            }
        }
    }
    return true;
}

// Red, green and blue planes one after the other in each row; a run is cut at the row's end.
bool DecodePlanes(TRunReader& reader, uint8_t* out, int32_t width, int32_t height,
                  int32_t bytesPerLine) {
    const size_t pitch = static_cast<size_t>(width) * 3;
    for (int32_t row = 0; row < height; ++row) {
        uint8_t* line = out + static_cast<size_t>(row) * pitch;
        for (int32_t plane = 0; plane < 3; ++plane) {
            for (int32_t column = 0; column < bytesPerLine; ++column) {
                uint8_t value = 0;
                if (!reader.Next(value)) {
                    return false;
                }
                if (column < width) {
                    line[static_cast<size_t>(column) * 3 + static_cast<size_t>(plane)] = value;
                }
            }
        }
        reader.CutRun();
    }
    return true;
}

} // namespace

bool DecodePcx(TImage& image, TStream& stream) {
    image.Clear();
    std::vector<uint8_t> file;
    if (!ReadRestOfStream(stream, file) || file.size() < HEADER_SIZE) {
        return false;
    }
    const uint8_t* header = file.data();
    const uint8_t planes = header[65];
    if (header[0] != 10 || header[1] != 5 || header[2] != 1 || header[3] != 8 ||
        (planes != 1 && planes != 3)) {
        return false;
    }
    const int32_t width = SignedWord(header + 8) - SignedWord(header + 4) + 1;
    const int32_t height = SignedWord(header + 10) - SignedWord(header + 6) + 1;
    const int32_t bytesPerLine = SignedWord(header + 66);
    // A row must hold the whole width; anything else would leave pixels undecoded.
    if (bytesPerLine < width || !ImageSizeAllowed(width, height, 3)) {
        return false;
    }
    const uint8_t* data = file.data() + HEADER_SIZE;
    const uint8_t* end = file.data() + file.size();
    const uint8_t* palette = nullptr;
    if (planes == 1) {
        // The palette is the last 768 bytes whatever marker precedes it; the image data
        // cannot reach into it.
        if (file.size() < HEADER_SIZE + PALETTE_SIZE) {
            return false;
        }
        palette = end - PALETTE_SIZE;
        end = palette;
    }
    // Two bytes of code give at most 63 values: data too short for the picture is refused
    // before its buffer is made.
    const int64_t values = int64_t{height} * bytesPerLine * planes;
    if (values > (end - data) * int64_t{32}) {
        return false;
    }
    if (!image.Create(width, height, 24)) {
        return false;
    }
    TRunReader reader(data, end);
    const bool decoded =
        planes == 1 ? DecodeIndexed(reader, palette, image.GetData(), width, height, bytesPerLine)
                    : DecodePlanes(reader, image.GetData(), width, height, bytesPerLine);
    if (!decoded) {
        image.Clear();
    }
    return decoded;
}
