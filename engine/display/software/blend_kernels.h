// The row loops of the software blitters: the exact per-channel blend rule, written once as
// plain loops and again with SSE2 and AVX2, and the choice among them made once by CPUID.
//
// The rule, per channel c of a pixel: d' = d + floor((s - d) x a / 256). The result lies
// between d and s, so no channel spills into its neighbour. The vector loops compute exactly
// the same values, so every processor draws the same picture.
#pragma once

#include "engine/display/software/alpha_runs.h"
#include "engine/display/software/pixel_format.h"

#include <cstddef>
#include <cstdint>

enum class TSimdLevel : int32_t { SCALAR = 0, SSE2 = 1, AVX2 = 2 };

// The best level this processor runs (CPUID: AVX2 with the OS saving the YMM state).
TSimdLevel DetectSimdLevel();
const char* SimdLevelName(TSimdLevel level);

// A rectangle of a blit: height rows of width pixels; each pointer moves by its pitch in bytes
// from one row to the next. opacity is null for the jobs without an alpha map.
struct TBlitRows {
    uint8_t* dst;
    ptrdiff_t dstPitch;
    const uint8_t* src;
    ptrdiff_t srcPitch;
    const uint8_t* opacity;
    ptrdiff_t opacityPitch;
    int32_t width;
    int32_t height;
};

// A whole rectangle in one call, so a small sprite pays for the choice of loop and for its
// constants once rather than once per row. Arguments a job does not use are ignored.
using TRowsKernel = void (*)(const TBlitRows& rows, uint32_t alpha, uint32_t key);

// An alpha-map rectangle walked by the map's runs: clear runs skipped, solid ones copied, mixed
// ones blended. The rectangle's first pixel is column x, row y of the coded map. One call for
// the whole rectangle, so that a run costs a few instructions rather than a call.
using TRunsKernel = void (*)(const TBlitRows& rows, const TAlphaRuns& runs, int32_t x, int32_t y);

// One loop per job and pixel layout. Counts are pixels; rows never overlap.
struct TBlendKernels {
    TSimdLevel level;
    // X8R8G8B8: blended pixels get a zero top byte, skipped and copied ones keep theirs.
    void (*constantAlpha32)(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t alpha);
    void (*constantAlphaKeyed32)(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t alpha,
                                 uint32_t key);
    // Opacity 0 skips, 255 copies, anything else blends.
    void (*alphaMap32)(uint32_t* dst, const uint32_t* src, const uint8_t* opacity, int32_t count);
    void (*keyedCopy32)(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t key);
    // 5-6-5.
    void (*constantAlpha565)(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha);
    void (*constantAlphaKeyed565)(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha,
                                  uint32_t key);
    void (*alphaMap565)(uint16_t* dst, const uint16_t* src, const uint8_t* opacity, int32_t count);
    void (*keyedCopy16)(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t key);
    // The same jobs on rectangles.
    TRowsKernel constantAlphaRows32;
    TRowsKernel constantAlphaKeyedRows32;
    TRowsKernel alphaMapRows32;
    TRowsKernel keyedCopyRows32;
    TRowsKernel constantAlphaRows565;
    TRowsKernel constantAlphaKeyedRows565;
    TRowsKernel alphaMapRows565;
    TRowsKernel keyedCopyRows16;
    // A plain copy of rows that do not overlap; here width counts bytes, not pixels.
    TRowsKernel copyRows;
    TRunsKernel alphaRunRows32;
    TRunsKernel alphaRunRows565;
};

// The loops of a level; a level above what the processor runs gives the best one it does.
const TBlendKernels& GetBlendKernels(TSimdLevel level);

// The rule for one channel value.
inline uint32_t BlendChannel(uint32_t d, uint32_t s, uint32_t alpha) {
    const int32_t difference = static_cast<int32_t>(s) - static_cast<int32_t>(d);
    return static_cast<uint32_t>(static_cast<int32_t>(d) +
                                 ((difference * static_cast<int32_t>(alpha)) >> 8));
}

// The rule on every channel of a pixel of any layout; bits outside the masks become 0.
inline uint32_t BlendPixel(uint32_t d, uint32_t s, uint32_t alpha, const TPixelFormat& format) {
    const uint32_t red = BlendChannel((d & format.redMask) >> format.redShift,
                                      (s & format.redMask) >> format.redShift, alpha)
                         << format.redShift;
    const uint32_t green = BlendChannel((d & format.greenMask) >> format.greenShift,
                                        (s & format.greenMask) >> format.greenShift, alpha)
                           << format.greenShift;
    const uint32_t blue = BlendChannel((d & format.blueMask) >> format.blueShift,
                                       (s & format.blueMask) >> format.blueShift, alpha)
                          << format.blueShift;
    return red | green | blue;
}

// The 5-5-5 loops (no vector variants: no screen is made in that layout here, but the
// blitters still serve it).
void ConstantAlpha555(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha, bool keyed,
                      uint32_t key);
void AlphaMap555(uint16_t* dst, const uint16_t* src, const uint8_t* opacity, int32_t count);

// Row access for any depth of 16, 24 or 32 bits, used by the generic loops.
inline uint32_t ReadPixel(const uint8_t* p, int32_t bytes) {
    switch (bytes) {
    case 2:
        return static_cast<uint32_t>(p[0] | (p[1] << 8));
    case 3:
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16));
    default:
        return static_cast<uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16)) |
               (static_cast<uint32_t>(p[3]) << 24);
    }
}

inline void WritePixel(uint8_t* p, int32_t bytes, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
    if (bytes >= 3) {
        p[2] = static_cast<uint8_t>(value >> 16);
    }
    if (bytes == 4) {
        p[3] = static_cast<uint8_t>(value >> 24);
    }
}

// The generic loops: any layout, through the masks.
void ConstantAlphaGeneric(uint8_t* dst, const uint8_t* src, int32_t count, uint32_t alpha,
                          bool keyed, uint32_t key, const TPixelFormat& format);
void AlphaMapGeneric(uint8_t* dst, const uint8_t* src, const uint8_t* opacity, int32_t count,
                     const TPixelFormat& format);
void KeyedCopyGeneric(uint8_t* dst, const uint8_t* src, int32_t count, uint32_t key,
                      const TPixelFormat& format);

// The vector tables (blend_simd.cpp); filled for every level the compiler can build.
const TBlendKernels& Sse2BlendKernels();
const TBlendKernels& Avx2BlendKernels();
