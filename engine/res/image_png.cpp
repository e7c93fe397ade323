// The PNG decoder and writer, both through libpng.
//
// libpng reports errors by longjmp back to the setjmp in the function that drives it. The
// functions holding a setjmp keep every object with a destructor outside the span a longjmp can
// cross, and the callbacks libpng calls hold none.
#include "engine/res/disk_path.h"
#include "engine/res/image_codecs.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

namespace {

// Errors end the decode or the write quietly: the result says enough.
[[noreturn]] void OnPngError(png_structp png, png_const_charp /*message*/) {
    png_longjmp(png, 1);
}

void OnPngWarning(png_structp /*png*/, png_const_charp /*message*/) {}

struct TPngSource {
    const uint8_t* data;
    size_t size;
    size_t position;
};

void ReadFromMemory(png_structp png, png_bytep to, size_t count) {
    auto* source = static_cast<TPngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->position) {
        png_error(png, "PNG data ends early");
    }
    std::memcpy(to, source->data + source->position, count);
    source->position += count;
}

// Every kind of PNG comes out as 8-bit red, green, blue and, where the file has any
// transparency, alpha: palettes and greys are expanded, 16-bit samples scaled down. Gives the
// number of passes to read.
int RequestCanonicalLayout(png_structp png, png_infop info) {
    const png_byte colourType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16) {
        png_set_scale_16(png);
    }
    png_set_expand(png); // palette to colours, grey below 8 bits to 8, transparency to alpha
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    const int passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
    return passes;
}

// True when every chunk up to IEND lies inside the file. A chunk may claim up to 2 GB, and
// libpng allocates what a chunk claims before it finds the file shorter.
bool ChunksFitTheFile(const std::vector<uint8_t>& file) {
    size_t at = 8; // past the signature
    while (at + 12 <= file.size()) {
        const size_t length = static_cast<size_t>(file[at]) << 24 |
                              static_cast<size_t>(file[at + 1]) << 16 |
                              static_cast<size_t>(file[at + 2]) << 8 | file[at + 3];
        if (length > file.size() - at - 12) {
            return false;
        }
        if (std::memcmp(file.data() + at + 4, "IEND", 4) == 0) {
            return true;
        }
        at += length + 12; // length, type, data, CRC
    }
    return false;
}

// Runs libpng over the whole file. On an error the image may hold a partial buffer, which the
// caller discards.
bool ReadPng(png_structp png, png_infop info, TPngSource& source, TImage& image) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);
    const int passes = RequestCanonicalLayout(png, info);

    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    const png_byte channels = png_get_channels(png, info);
    if ((channels != 3 && channels != 4) || png_get_bit_depth(png, info) != 8 ||
        png_get_rowbytes(png, info) != static_cast<size_t>(width) * channels ||
        !ImageSizeAllowed(width, height, channels)) {
        return false;
    }
    if (!image.Create(static_cast<int32_t>(width), static_cast<int32_t>(height), channels * 8)) {
        return false;
    }
    // Row by row straight into the buffer; each pass of an interlaced file fills in its share
    // of every row.
    const size_t pitch = static_cast<size_t>(image.GetPitch());
    for (int pass = 0; pass < passes; ++pass) {
        for (png_uint_32 row = 0; row < height; ++row) {
            png_read_row(png, image.GetData() + row * pitch, nullptr);
        }
    }
    png_read_end(png, nullptr);
    return true;
}

bool WriteRows(png_structp png, png_infop info, FILE* file, const TImage& image,
               const char* fileName) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    const int32_t bpp = image.GetBpp();
    const int colourType = bpp == 24   ? PNG_COLOR_TYPE_RGB
                           : bpp == 32 ? PNG_COLOR_TYPE_RGB_ALPHA
                                       : PNG_COLOR_TYPE_GRAY;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.GetWidth()),
                 static_cast<png_uint_32>(image.GetHeight()), 8, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Without the Paeth filter our pictures (the atlas pages above all) decode markedly faster
    // when a map loads, for files a few per cent larger.
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE | PNG_FILTER_SUB | PNG_FILTER_UP);

    char titleKey[] = "Title";
    char authorKey[] = "Author";
    char authorText[] = "Zam";
    char descriptionKey[] = "Description";
    char descriptionText[] = "This image file was generated by the Zam lib for packing surfaces";
    png_text texts[3] = {};
    texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[0].key = titleKey;
    texts[0].text = const_cast<char*>(fileName); // libpng copies and never writes it
    texts[1].compression = PNG_TEXT_COMPRESSION_NONE;
    texts[1].key = authorKey;
    texts[1].text = authorText;
    texts[2].compression = PNG_TEXT_COMPRESSION_zTXt;
    texts[2].key = descriptionKey;
    texts[2].text = descriptionText;
    png_set_text(png, info, texts, 3);

    png_write_info(png, info);
    const size_t pitch = static_cast<size_t>(image.GetPitch());
    for (int32_t row = 0; row < image.GetHeight(); ++row) {
        png_write_row(png, image.GetData() + static_cast<size_t>(row) * pitch);
    }
    png_write_end(png, info);
    return true;
}

} // namespace

bool DecodePng(TImage& image, TStream& stream) {
    image.Clear();
    std::vector<uint8_t> file;
    if (!ReadRestOfStream(stream, file) || file.size() < 8 || png_sig_cmp(file.data(), 0, 8) != 0 ||
        !ChunksFitTheFile(file)) {
        return false;
    }
    png_structp png =
        png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    if (png == nullptr) {
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    TPngSource source{file.data(), file.size(), 0};
    const bool decoded = ReadPng(png, info, source, image);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!decoded) {
        image.Clear();
    }
    return decoded;
}

bool WritePng(const TImage& image, const char* fileName) {
    const int32_t bpp = image.GetBpp();
    if (image.IsEmpty() || (bpp != 8 && bpp != 24 && bpp != 32)) {
        return false;
    }
    FILE* file = OpenDiskFile(fileName, "wb");
    if (file == nullptr) {
        return false;
    }
    png_structp png =
        png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnPngError, OnPngWarning);
    png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
    bool written = info != nullptr && WriteRows(png, info, file, image, fileName);
    png_destroy_write_struct(&png, &info);
    written = std::fclose(file) == 0 && written;
    if (!written) {
        RemoveUnfinishedFile(fileName);
    }
    return written;
}
