// Decoding speed of TImage::Load for PNG and JPEG, as ratios against libpng's simplified API and
// a plain libjpeg decode of the same bytes in the same run.
#include "engine/res/image.h"
#include "engine/res/stream.h"

#include <benchmark/benchmark.h>
#include <png.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// A picture with the smooth areas and detail of real art: gradients, a few shapes, light noise.
std::vector<uint8_t> Picture(int width, int height, int channels) {
    // Rows are packed, width * channels bytes each; 1024 x 1024 RGBA is 4,194,304 bytes.
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * channels));
    // A fixed seed makes every run encode the same picture, so file sizes and times compare across
    // runs.
    uint32_t noise = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // One linear congruential step, wrapping modulo 2^32; the top two bits give a grain of
            // 0 to 3.
            noise = noise * 1664525u + 1013904223u;
            const int grain = static_cast<int>((noise >> 28) & 3);
            // A disc centred at (width/3, height/2) with radius width/5: for 1024 x 1024, centre
            // (341, 512) and radius 204.
            const bool disc =
                (x - width / 3) * (x - width / 3) + (y - height / 2) * (y - height / 2) <
                (width / 5) * (width / 5);
            // Diagonal stripes 64 pixels wide, alternating along x + y.
            const bool band = ((x + y) / 64) % 2 == 0;
            uint8_t* p = pixels.data() + static_cast<size_t>((y * width + x) * channels);
            p[0] = static_cast<uint8_t>(disc ? 230 : (x * 255 / width) + grain);
            p[1] = static_cast<uint8_t>(band ? 40 + grain : (y * 255 / height));
            p[2] = static_cast<uint8_t>(disc ? 60 : 128 + grain);
            if (channels == 4) {
                // Alpha is 128 in the bands outside the disc, so the PNG keeps a real alpha
                // channel to decode.
                p[3] = static_cast<uint8_t>(disc ? 255 : (band ? 128 : 255));
            }
        }
    }
    return pixels;
}

std::string EncodePng(int width, int height) {
    const std::vector<uint8_t> pixels = Picture(width, height, 4);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer the call only stores the needed size; the second call writes into a buffer of
    // that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) {
        throw std::runtime_error("png size");
    }
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        throw std::runtime_error("png write");
    }
    bytes.resize(size);
    return bytes;
}

std::string EncodeJpeg(int width, int height) {
    const std::vector<uint8_t> pixels = Picture(width, height, 3);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    // libjpeg's standard error handler ends the program on a fatal error, so no failure is checked
    // here or in the decoder below.
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // libjpeg allocates the output with malloc and grows it as it writes, hence std::free after
    // copying it out.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    // Quality 85; TRUE keeps the quantisation tables in baseline range.
    jpeg_set_quality(&info, 85, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        // Row next_scanline of the packed RGB picture; the cast only satisfies libjpeg's non-const
        // row type, and the rows are only read.
        JSAMPROW row = const_cast<JSAMPROW>(pixels.data() + info.next_scanline * width * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::string bytes(reinterpret_cast<char*>(buffer), size);
    std::free(buffer);
    return bytes;
}

bool LoadWithTImage(const std::string& bytes, const char* name) {
    // Borrowed bytes, as a pack entry's stream holds them.
    TMemoryStream stream(name, reinterpret_cast<uint8_t*>(const_cast<char*>(bytes.data())),
                         static_cast<int32_t>(bytes.size()), false);
    TImage image;
    const bool loaded = image.Load(stream);
    // DoNotOptimize on the pixel pointer keeps the compiler from discarding the decode as unused.
    benchmark::DoNotOptimize(image.GetData());
    return loaded;
}

bool LoadWithSimplifiedLibpng(const std::string& bytes) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return false;
    }
    // Set after the header is read, so libpng converts whatever the file holds to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    // Left uninitialised, as TImage's buffer is.
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[PNG_IMAGE_SIZE(image)]);
    // A row stride of 0 means packed rows; the call returns nonzero on success.
    const bool loaded = png_image_finish_read(&image, nullptr, pixels.get(), 0, nullptr) != 0;
    benchmark::DoNotOptimize(pixels.get());
    return loaded;
}

bool LoadWithPlainLibjpeg(const std::string& bytes) {
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    // Asked for before start_decompress, so every output row is width * 3 bytes, matching pitch.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const size_t pitch = static_cast<size_t>(info.output_width) * 3;
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[pitch * info.output_height]);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = pixels.get() + info.output_scanline * pitch;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    benchmark::DoNotOptimize(pixels.get());
    return true;
}

// Times ours and the reference alternately in each iteration, so that both see the same
// machine; the reported time is ours, "ratio" is ours over the reference.
void Compare(benchmark::State& state, const std::function<bool()>& ours,
             const std::function<bool()>& reference) {
    using Clock = std::chrono::steady_clock;
    // Sums over all iterations, for the ratio set once the loop ends.
    double oursSeconds = 0;
    double referenceSeconds = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        const bool oursLoaded = ours();
        const auto middle = Clock::now();
        const bool referenceLoaded = reference();
        const auto end = Clock::now();
        // Either side failing stops the loop and marks the benchmark as an error.
        if (!oursLoaded || !referenceLoaded) {
            state.SkipWithError("a decode failed");
            break;
        }
        const double oursTime = std::chrono::duration<double>(middle - start).count();
        oursSeconds += oursTime;
        referenceSeconds += std::chrono::duration<double>(end - middle).count();
        // With manual time registered, this becomes the time reported per iteration.
        state.SetIterationTime(oursTime);
    }
    // Guards the division when the loop ended before any timed iteration.
    if (referenceSeconds > 0) {
        // Below 1 means TImage is faster: 8 ms against 10 ms gives 0.8.
        state.counters["ratio"] = oursSeconds / referenceSeconds;
    }
}

void BM_PngRgba1024(benchmark::State& state) {
    // Static, so the file is encoded once on the first call and never inside the timed loop.
    static const std::string bytes = EncodePng(1024, 1024);
    Compare(
        state, [] { return LoadWithTImage(bytes, "bench.png"); },
        [] { return LoadWithSimplifiedLibpng(bytes); });
    // The encoded file's size in KiB, set after the timing.
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(BM_PngRgba1024)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_Jpeg640x480(benchmark::State& state) {
    static const std::string bytes = EncodeJpeg(640, 480);
    Compare(
        state, [] { return LoadWithTImage(bytes, "bench.jpg"); },
        [] { return LoadWithPlainLibjpeg(bytes); });
    state.counters["file_kB"] = static_cast<double>(bytes.size()) / 1024;
}
BENCHMARK(BM_Jpeg640x480)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
