// The plain loops of the blend rule (the reference every vector loop must match), the 5-5-5
// and generic loops, and the processor check that picks the vector loops.
#include "engine/display/software/blend_kernels.h"

#include "engine/display/software/blend_rows.h"

#include <cpuid.h>

namespace {

// Unpacks each channel with its mask and shift, blends it with BlendChannel and packs it back. Red
// sits at bit 11 in 5-6-5 (mask 0xF800) and at bit 10 in 5-5-5, while green at bit 5 and blue at
// bit 0 hold for both layouts. Each result lies between d and s, so it fits back in its field:
// with alpha 128, a red of 31 under a source red of 0 gives 31 + floor(-31 x 128 / 256) = 31 - 16
// = 15.
template <uint32_t RED, uint32_t GREEN, uint32_t BLUE>
uint16_t Blend16(uint32_t d, uint32_t s, uint32_t alpha) {
    constexpr uint32_t redShift = RED == 0xF800u ? 11 : 10;
    const uint32_t red = BlendChannel((d & RED) >> redShift, (s & RED) >> redShift, alpha);
    const uint32_t green = BlendChannel((d & GREEN) >> 5, (s & GREEN) >> 5, alpha);
    const uint32_t blue = BlendChannel(d & BLUE, s & BLUE, alpha);
    return static_cast<uint16_t>((red << redShift) | (green << 5) | blue);
}

// Shared by the 5-6-5 and 5-5-5 entry points; when keyed, a source pixel equal to key leaves the
// destination untouched.
template <uint32_t RED, uint32_t GREEN, uint32_t BLUE>
void ConstantAlpha16(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha, bool keyed,
                     uint32_t key) {
    for (int32_t i = 0; i < count; ++i) {
        if (keyed && src[i] == key) {
            continue;
        }
        dst[i] = Blend16<RED, GREEN, BLUE>(dst[i], src[i], alpha);
    }
}

// Opacity 255 copies rather than blends because the rule never quite reaches s: 0 under 31 at
// alpha 255 gives floor(31 x 255 / 256) = 30, not 31.
template <uint32_t RED, uint32_t GREEN, uint32_t BLUE>
void AlphaMap16(uint16_t* dst, const uint16_t* src, const uint8_t* opacity, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t o = opacity[i];
        if (o == 0) {
            continue;
        }
        dst[i] = o == 255 ? src[i] : Blend16<RED, GREEN, BLUE>(dst[i], src[i], o);
    }
}

// Only the three low bytes are blended, so every blended pixel gets a zero top byte.
uint32_t Blend32(uint32_t d, uint32_t s, uint32_t alpha) {
    return (BlendChannel((d >> 16) & 0xFFu, (s >> 16) & 0xFFu, alpha) << 16) |
           (BlendChannel((d >> 8) & 0xFFu, (s >> 8) & 0xFFu, alpha) << 8) |
           BlendChannel(d & 0xFFu, s & 0xFFu, alpha);
}

void ConstantAlpha32(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t alpha) {
    for (int32_t i = 0; i < count; ++i) {
        dst[i] = Blend32(dst[i], src[i], alpha);
    }
}

// The key is compared with all 32 bits of the source, top byte included.
void ConstantAlphaKeyed32(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t alpha,
                          uint32_t key) {
    for (int32_t i = 0; i < count; ++i) {
        if (src[i] != key) {
            dst[i] = Blend32(dst[i], src[i], alpha);
        }
    }
}

// Copied pixels keep the source's top byte; blended ones get zero there.
void AlphaMap32(uint32_t* dst, const uint32_t* src, const uint8_t* opacity, int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t o = opacity[i];
        if (o == 0) {
            continue;
        }
        dst[i] = o == 255 ? src[i] : Blend32(dst[i], src[i], o);
    }
}

// For 16-bit pixels the comparison is against the full 32-bit key, so a key above 0xFFFF matches
// nothing and every pixel is copied.
template <typename Pixel>
void KeyedCopy(Pixel* dst, const Pixel* src, int32_t count, uint32_t key) {
    for (int32_t i = 0; i < count; ++i) {
        if (src[i] != key) {
            dst[i] = src[i];
        }
    }
}

// Fixes the masks so that the table holds a plain pointer with the table's signature.
void ConstantAlpha565(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha) {
    ConstantAlpha16<0xF800u, 0x07E0u, 0x001Fu>(dst, src, count, alpha, false, 0);
}

void ConstantAlphaKeyed565(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha,
                           uint32_t key) {
    ConstantAlpha16<0xF800u, 0x07E0u, 0x001Fu>(dst, src, count, alpha, true, key);
}

// Used both as a table entry and as the row loop argument of the rectangle templates.
constexpr auto ALPHA_MAP_565 = AlphaMap16<0xF800u, 0x07E0u, 0x001Fu>;

// Aggregate initialisation is positional, so the entries must follow the field order of
// TBlendKernels. copyRows copies short rows inline in 8-byte steps.
const TBlendKernels SCALAR_KERNELS = {
    TSimdLevel::SCALAR,
    ConstantAlpha32,
    ConstantAlphaKeyed32,
    AlphaMap32,
    KeyedCopy<uint32_t>,
    ConstantAlpha565,
    ConstantAlphaKeyed565,
    ALPHA_MAP_565,
    KeyedCopy<uint16_t>,
    RowsOfOne<uint32_t, ConstantAlpha32, false>,
    RowsOfTwo<uint32_t, ConstantAlphaKeyed32>,
    RowsWithOpacity<uint32_t, AlphaMap32>,
    RowsOfOne<uint32_t, KeyedCopy<uint32_t>, true>,
    RowsOfOne<uint16_t, ConstantAlpha565, false>,
    RowsOfTwo<uint16_t, ConstantAlphaKeyed565>,
    RowsWithOpacity<uint16_t, ALPHA_MAP_565>,
    RowsOfOne<uint16_t, KeyedCopy<uint16_t>, true>,
    CopyRows<uint64_t>,
    RowsByRuns<uint32_t, AlphaMap32>,
    RowsByRuns<uint16_t, ALPHA_MAP_565>,
};

} // namespace

// Never returns SCALAR; every failed check falls back to SSE2.
TSimdLevel DetectSimdLevel() {
    unsigned int eax = 0;
    unsigned int ebx = 0;
    unsigned int ecx = 0;
    unsigned int edx = 0;
    // Leaf 7, which reports AVX2, exists only when the highest leaf is at least 7.
    if (__get_cpuid_max(0, nullptr) < 7) {
        return TSimdLevel::SSE2;
    }
    __cpuid(1, eax, ebx, ecx, edx);
    // Bit 27 means the OS has enabled XGETBV (OSXSAVE) and bit 28 means AVX; XGETBV faults without
    // bit 27, so this check must come first.
    const bool osSavesYmm = (ecx & (1u << 27)) != 0 && (ecx & (1u << 28)) != 0;
    if (!osSavesYmm) {
        return TSimdLevel::SSE2;
    }
    // XGETBV: the operating system must save both the XMM and the YMM registers.
    unsigned int xcrLow = 0;
    unsigned int xcrHigh = 0;
    __asm__("xgetbv" : "=a"(xcrLow), "=d"(xcrHigh) : "c"(0));
    // Bits 1 and 2 of XCR0 are the XMM and YMM states.
    if ((xcrLow & 6u) != 6u) {
        return TSimdLevel::SSE2;
    }
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    // Bit 5 of EBX in leaf 7, subleaf 0, is AVX2.
    return (ebx & (1u << 5)) != 0 ? TSimdLevel::AVX2 : TSimdLevel::SSE2;
}

const char* SimdLevelName(TSimdLevel level) {
    switch (level) {
    case TSimdLevel::SCALAR:
        return "scalar";
    case TSimdLevel::SSE2:
        return "SSE2";
    case TSimdLevel::AVX2:
        return "AVX2";
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

// An AVX2 request is checked against the processor on every call. SSE2 is returned without a
// check.
const TBlendKernels& GetBlendKernels(TSimdLevel level) {
    if (level == TSimdLevel::SCALAR) {
        return SCALAR_KERNELS;
    }
    if (level == TSimdLevel::AVX2 && DetectSimdLevel() == TSimdLevel::AVX2) {
        return Avx2BlendKernels();
    }
    return Sse2BlendKernels();
}

void ConstantAlpha555(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha, bool keyed,
                      uint32_t key) {
    ConstantAlpha16<0x7C00u, 0x03E0u, 0x001Fu>(dst, src, count, alpha, keyed, key);
}

void AlphaMap555(uint16_t* dst, const uint16_t* src, const uint8_t* opacity, int32_t count) {
    AlphaMap16<0x7C00u, 0x03E0u, 0x001Fu>(dst, src, opacity, count);
}

// The key is compared with the whole pixel as read, bits outside the masks included, while
// BlendPixel clears those bits.
void ConstantAlphaGeneric(uint8_t* dst, const uint8_t* src, int32_t count, uint32_t alpha,
                          bool keyed, uint32_t key, const TPixelFormat& format) {
    const int32_t bytes = format.BytesPerPixel();
    for (int32_t i = 0; i < count; ++i, dst += bytes, src += bytes) {
        const uint32_t s = ReadPixel(src, bytes);
        if (keyed && s == key) {
            continue;
        }
        WritePixel(dst, bytes, BlendPixel(ReadPixel(dst, bytes), s, alpha, format));
    }
}

void AlphaMapGeneric(uint8_t* dst, const uint8_t* src, const uint8_t* opacity, int32_t count,
                     const TPixelFormat& format) {
    const int32_t bytes = format.BytesPerPixel();
    for (int32_t i = 0; i < count; ++i, dst += bytes, src += bytes) {
        const uint32_t o = opacity[i];
        if (o == 0) {
            continue;
        }
        const uint32_t s = ReadPixel(src, bytes);
        // Copied pixels keep the source's bits outside the masks.
        WritePixel(dst, bytes, o == 255 ? s : BlendPixel(ReadPixel(dst, bytes), s, o, format));
    }
}

// Writes the raw pixel as read, so bits outside the masks are copied too.
void KeyedCopyGeneric(uint8_t* dst, const uint8_t* src, int32_t count, uint32_t key,
                      const TPixelFormat& format) {
    const int32_t bytes = format.BytesPerPixel();
    for (int32_t i = 0; i < count; ++i, dst += bytes, src += bytes) {
        const uint32_t s = ReadPixel(src, bytes);
        if (s != key) {
            WritePixel(dst, bytes, s);
        }
    }
}
