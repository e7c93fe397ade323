// The JPEG decoder, through libjpeg, reading the stream in 4096-byte blocks.
//
// libjpeg reports fatal errors by calling error_exit, which must not return; ours longjmps back
// to the setjmp of the function that called it. Nothing with a destructor lives in the frames a
// longjmp can cross.
#include "engine/res/image_codecs.h"

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

namespace {

constexpr size_t BLOCK_SIZE = 4096;

// libjpeg's own working memory (whole-image coefficient arrays of progressive files) is kept
// within the same bound as our pixels, with room for the larger coefficients.
constexpr long LIBJPEG_MAX_MEMORY = static_cast<long>(IMAGE_MAX_BYTES * 2);

struct TJpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

struct TJpegSource {
    jpeg_source_mgr manager;
    TStream* stream;
    JOCTET block[BLOCK_SIZE];
};

[[noreturn]] void OnJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1);
}

// Warnings (corrupt data, a missing end) are not worth a word: what can be decoded is kept.
void OnJpegMessage(j_common_ptr /*info*/) {}

void InitSource(j_decompress_ptr /*info*/) {}

boolean FillBlock(j_decompress_ptr info) {
    auto* source = reinterpret_cast<TJpegSource*>(info->src);
    int32_t got = source->stream->Read(source->block, static_cast<int32_t>(BLOCK_SIZE));
    if (got <= 0) {
        // The stream ran dry: an end-of-image marker lets libjpeg finish what it has.
        source->block[0] = 0xFF;
        source->block[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->block;
    source->manager.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void SkipData(j_decompress_ptr info, long count) {
    if (count <= 0) {
        return;
    }
    jpeg_source_mgr& manager = *info->src;
    auto left = static_cast<size_t>(count);
    while (left > manager.bytes_in_buffer) {
        left -= manager.bytes_in_buffer;
        FillBlock(info);
    }
    manager.next_input_byte += left;
    manager.bytes_in_buffer -= left;
}

void TermSource(j_decompress_ptr /*info*/) {}

bool CreateDecompressor(jpeg_decompress_struct& info) {
    if (setjmp(reinterpret_cast<TJpegErrors*>(info.err)->jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    info.mem->max_memory_to_use = LIBJPEG_MAX_MEMORY;
    return true;
}

bool ReadImage(jpeg_decompress_struct& info, TImage& image) {
    if (setjmp(reinterpret_cast<TJpegErrors*>(info.err)->jump)) {
        return false;
    }
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_calc_output_dimensions(&info);
    if (info.output_components != 3 ||
        !ImageSizeAllowed(info.output_width, info.output_height, 3)) {
        return false;
    }
    jpeg_start_decompress(&info);
    if (!image.Create(static_cast<int32_t>(info.output_width),
                      static_cast<int32_t>(info.output_height), 24)) {
        return false;
    }
    const size_t pitch = static_cast<size_t>(image.GetPitch());
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = image.GetData() + info.output_scanline * pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

} // namespace

bool DecodeJpeg(TImage& image, TStream& stream) {
    image.Clear();
    jpeg_decompress_struct info{};
    TJpegErrors errors{};
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = OnJpegError;
    errors.manager.output_message = OnJpegMessage;
    if (!CreateDecompressor(info)) {
        return false;
    }
    TJpegSource source{};
    source.manager.init_source = InitSource;
    source.manager.fill_input_buffer = FillBlock;
    source.manager.skip_input_data = SkipData;
    source.manager.resync_to_restart = jpeg_resync_to_restart;
    source.manager.term_source = TermSource;
    source.stream = &stream;
    info.src = &source.manager;

    const bool decoded = ReadImage(info, image);
    jpeg_destroy_decompress(&info);
    if (!decoded) {
        image.Clear();
    }
    return decoded;
}
