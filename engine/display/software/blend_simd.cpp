// The blend rule with SSE2 (every x86-64 processor) and AVX2 (chosen at run time; built with a
// per-function target so the rest of the program stays baseline). Exact: the rule is rewritten
// so that every intermediate value fits a 16-bit lane.
#include "engine/display/software/blend_kernels.h"

#include "engine/display/software/blend_rows.h"

#include <immintrin.h>

#include <cstring>

// Marks a function to be compiled for AVX2. Such functions, and anything inlined into them, may
// use AVX2 instructions, so none of them may run before the processor is known to have AVX2.
#define VORN_AVX2 __attribute__((target("avx2")))

namespace {

// Scalar tails, the same rule as the plain loops.
uint32_t Blend32(uint32_t d, uint32_t s, uint32_t alpha) {
    // Blends the red, green and blue bytes separately with BlendChannel and leaves bits 24 to 31
    // of the result 0, the same top byte Blend4 and Blend8 produce.
    return (BlendChannel((d >> 16) & 0xFFu, (s >> 16) & 0xFFu, alpha) << 16) |
           (BlendChannel((d >> 8) & 0xFFu, (s >> 8) & 0xFFu, alpha) << 8) |
           BlendChannel(d & 0xFFu, s & 0xFFu, alpha);
}

uint16_t Blend565(uint32_t d, uint32_t s, uint32_t alpha) {
    // Takes red from the top five bits (the pixel is a widened uint16, so the shift needs no
    // mask), green from six bits and blue from five. Each channel is blended on its own and then
    // packed back into its own field.
    return static_cast<uint16_t>((BlendChannel(d >> 11, s >> 11, alpha) << 11) |
                                 (BlendChannel((d >> 5) & 63u, (s >> 5) & 63u, alpha) << 5) |
                                 BlendChannel(d & 31u, s & 31u, alpha));
}

// The scalar form of every 32-bit loop. A null opacity means one constant alpha for the whole run.
// Otherwise opacity[i] is pixel i's alpha and alpha is ignored. A count of 0 or less does nothing.
void Tail32(uint32_t* dst, const uint32_t* src, const uint8_t* opacity, int32_t count,
            uint32_t alpha, bool keyed, uint32_t key) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t a = opacity != nullptr ? opacity[i] : alpha;
        // A keyed source pixel or a zero alpha leaves the destination word untouched, its top byte
        // included.
        if ((keyed && src[i] == key) || a == 0) {
            continue;
        }
        // Only the opacity-map path copies the source verbatim at 255. A constant alpha of 255
        // still goes through Blend32.
        dst[i] = opacity != nullptr && a == 255 ? src[i] : Blend32(dst[i], src[i], a);
    }
}

// The 16-bit counterpart of Tail32, with the same skip and copy cases. Pixels widen to uint32 for
// the key compare and the blend.
void Tail565(uint16_t* dst, const uint16_t* src, const uint8_t* opacity, int32_t count,
             uint32_t alpha, bool keyed, uint32_t key) {
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t a = opacity != nullptr ? opacity[i] : alpha;
        if ((keyed && src[i] == key) || a == 0) {
            continue;
        }
        dst[i] = opacity != nullptr && a == 255 ? src[i] : Blend565(dst[i], src[i], a);
    }
}

// Copies each source pixel that differs from key and leaves the destination unchanged where it
// matches.
template <typename Pixel>
void TailKeyedCopy(Pixel* dst, const Pixel* src, int32_t count, uint32_t key) {
    for (int32_t i = 0; i < count; ++i) {
        if (src[i] != key) {
            dst[i] = src[i];
        }
    }
}

// ---- SSE2 ----

// d + floor((s - d) x a / 256) on eight 16-bit channel values of 0..255, written as
// (d x (256 - a) + s x a) / 256: the sum never exceeds 255 x 256, so 16-bit lanes hold it
// exactly and the floor is a plain shift.
inline __m128i BlendWords(__m128i d, __m128i s, __m128i a) {
    // With a = 128, d = 100 and s = 200, the sum is 100 x 128 + 200 x 128 = 38400, and the shift
    // gives 150. Sums can pass 32767, so the shift must be the logical one. An arithmetic shift
    // would read them as negative.
    const __m128i keep = _mm_sub_epi16(_mm_set1_epi16(256), a);
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(d, keep), _mm_mullo_epi16(s, a)), 8);
}

// Four X8R8G8B8 pixels; alphaLow and alphaHigh hold the alpha of pixels 0-1 and 2-3 in every
// channel word. The top byte of the result is 0.
inline __m128i Blend4(__m128i d, __m128i s, __m128i alphaLow, __m128i alphaHigh) {
    const __m128i zero = _mm_setzero_si128();
    // Unpacking against zero widens bytes 0 to 7 (pixels 0 and 1, four channel words each) to
    // 16-bit words. The unpackhi below does the same for pixels 2 and 3.
    const __m128i low =
        BlendWords(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero), alphaLow);
    const __m128i high =
        BlendWords(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero), alphaHigh);
    // Every blended word is at most 255, so packus never saturates. The mask drops the blended top
    // byte.
    return _mm_and_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(0x00FFFFFF));
}

inline __m128i Select(__m128i mask, __m128i whenSet, __m128i otherwise) {
    // A bitwise choice. The mask must be all ones or all zeros in each element, as the cmpeq
    // results passed to it are.
    return _mm_or_si128(_mm_and_si128(mask, whenSet), _mm_andnot_si128(mask, otherwise));
}

// One step of each SSE2 loop: four X8R8G8B8 or eight 5-6-5 pixels. The AVX2 loops use them too,
// for the part of a row too short for a whole AVX2 step.
inline void Sse2ConstantAlphaStep4(uint32_t* dst, const uint32_t* src, __m128i a) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // Unaligned loads and stores, so dst and src need no alignment.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), Blend4(d, s, a, a));
}

inline void Sse2ConstantAlphaKeyedStep4(uint32_t* dst, const uint32_t* src, __m128i a,
                                        __m128i keys) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i keyed = _mm_cmpeq_epi32(s, keys);
    // When all four pixels match the key, the destination is neither loaded nor stored.
    if (_mm_movemask_epi8(keyed) == 0xFFFF) {
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // Keyed pixels keep the whole destination word. The others take the blend.
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), Select(keyed, d, Blend4(d, s, a, a)));
}

inline void Sse2AlphaMapStep4(uint32_t* dst, const uint32_t* src, const uint8_t* opacity) {
    uint32_t four = 0;
    // memcpy reads the four opacity bytes as one word with no alignment or aliasing demands. Zero
    // means all four are clear, and 0xFFFFFFFF means all four are solid.
    std::memcpy(&four, opacity, 4);
    if (four == 0) {
        return;
    }
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    if (four == 0xFFFFFFFFu) {
        // Four solid pixels are copied verbatim, top bytes included.
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
        return;
    }
    const __m128i zero = _mm_setzero_si128();
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // Zero-extends opacity byte i into 32-bit lane i.
    const __m128i o32 = _mm_unpacklo_epi16(
        _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int32_t>(four)), zero), zero);
    // Puts each pixel's opacity in both 16-bit words of its lane. Unpacking lanes 0,0,1,1 then
    // gives eight words, four for pixel 0 and four for pixel 1, which is Blend4's low layout.
    // Lanes 2,2,3,3 give its high layout.
    const __m128i spread = _mm_or_si128(o32, _mm_slli_epi32(o32, 16));
    __m128i result =
        Blend4(d, s, _mm_unpacklo_epi32(spread, spread), _mm_unpackhi_epi32(spread, spread));
    // The blend alone is not exact at 255. For d = 0 and s = 255 it gives floor(255 x 255 / 256) =
    // 254, so solid pixels take the source word instead.
    result = Select(_mm_cmpeq_epi32(o32, _mm_set1_epi32(255)), s, result);
    // At opacity 0 the blend would still clear the top byte, so clear pixels keep the destination
    // word. The whole step then matches Tail32.
    result = Select(_mm_cmpeq_epi32(o32, zero), d, result);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), result);
}

inline void Sse2KeyedCopyStep4(uint32_t* dst, const uint32_t* src, __m128i keys) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i keyed = _mm_cmpeq_epi32(s, keys);
    const int mask = _mm_movemask_epi8(keyed);
    if (mask == 0xFFFF) {
        return;
    }
    __m128i* out = reinterpret_cast<__m128i*>(dst);
    // With no keyed pixel, the destination is stored without being read.
    _mm_storeu_si128(out, mask == 0 ? s : Select(keyed, _mm_loadu_si128(out), s));
}

// Eight 5-6-5 pixels, each with its own alpha word.
inline __m128i Blend8x565(__m128i d, __m128i s, __m128i a) {
    const __m128i six = _mm_set1_epi16(63);
    const __m128i five = _mm_set1_epi16(31);
    auto channel = [&](__m128i dc, __m128i sc) {
        // The difference lies in -63..63, and times an alpha of at most 256 it stays within
        // ±16128, so signed 16-bit lanes hold it. The arithmetic shift floors. dc = 1, sc = 0, a =
        // 1 gives -1 >> 8 = -1, so the result is 0. dc = 30, sc = 10, a = 128 gives -2560 >> 8 =
        // -10, so the result is 20.
        return _mm_add_epi16(dc, _mm_srai_epi16(_mm_mullo_epi16(_mm_sub_epi16(sc, dc), a), 8));
    };
    // The result lies between dc and sc, so each channel stays within its field and the ORs below
    // never spill into a neighbour.
    const __m128i red = channel(_mm_srli_epi16(d, 11), _mm_srli_epi16(s, 11));
    const __m128i green =
        channel(_mm_and_si128(_mm_srli_epi16(d, 5), six), _mm_and_si128(_mm_srli_epi16(s, 5), six));
    const __m128i blue = channel(_mm_and_si128(d, five), _mm_and_si128(s, five));
    return _mm_or_si128(_mm_or_si128(_mm_slli_epi16(red, 11), _mm_slli_epi16(green, 5)), blue);
}

template <bool KEYED>
inline void Sse2ConstantAlpha565Step8(uint16_t* dst, const uint16_t* src, __m128i a, __m128i keys) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i result = Blend8x565(d, s, a);
    if (KEYED) {
        // The 16-bit step has no all-keyed early out. It always loads and stores eight pixels.
        result = Select(_mm_cmpeq_epi16(s, keys), d, result);
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), result);
}

inline void Sse2AlphaMap565Step8(uint16_t* dst, const uint16_t* src, const uint8_t* opacity) {
    uint64_t eight = 0;
    // The same clear and solid tests as Sse2AlphaMapStep4, on eight bytes.
    std::memcpy(&eight, opacity, 8);
    if (eight == 0) {
        return;
    }
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    if (eight == ~uint64_t{0}) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), s);
        return;
    }
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    // Widens the eight opacity bytes to one 16-bit alpha per pixel.
    const __m128i o = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(opacity)),
                                        _mm_setzero_si128());
    // No select is needed at opacity 0. Blend8x565 adds (s - d) x 0 >> 8 = 0, so it returns d
    // exactly.
    const __m128i result = Select(_mm_cmpeq_epi16(o, _mm_set1_epi16(255)), s, Blend8x565(d, s, o));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), result);
}

inline void Sse2KeyedCopy16Step8(uint16_t* dst, const uint16_t* src, __m128i keys) {
    const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src));
    const __m128i keyed = _mm_cmpeq_epi16(s, keys);
    const int mask = _mm_movemask_epi8(keyed);
    if (mask == 0xFFFF) {
        return;
    }
    __m128i* out = reinterpret_cast<__m128i*>(dst);
    _mm_storeu_si128(out, mask == 0 ? s : Select(keyed, _mm_loadu_si128(out), s));
}

void Sse2ConstantAlpha32(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t alpha) {
    // The alpha is broadcast to every 16-bit word. Any value from 0 to 256 fits.
    const __m128i a = _mm_set1_epi16(static_cast<int16_t>(alpha));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Sse2ConstantAlphaStep4(dst + i, src + i, a);
    }
    // Takes the 0 to 3 pixels left after the whole groups of four.
    Tail32(dst + i, src + i, nullptr, count - i, alpha, false, 0);
}

void Sse2ConstantAlphaKeyed32(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t alpha,
                              uint32_t key) {
    const __m128i a = _mm_set1_epi16(static_cast<int16_t>(alpha));
    const __m128i keys = _mm_set1_epi32(static_cast<int32_t>(key));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Sse2ConstantAlphaKeyedStep4(dst + i, src + i, a, keys);
    }
    Tail32(dst + i, src + i, nullptr, count - i, alpha, true, key);
}

void Sse2AlphaMap32(uint32_t* dst, const uint32_t* src, const uint8_t* opacity, int32_t count) {
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Sse2AlphaMapStep4(dst + i, src + i, opacity + i);
    }
    // The alpha argument is 0 and unused, because the opacity pointer is not null.
    Tail32(dst + i, src + i, opacity + i, count - i, 0, false, 0);
}

void Sse2KeyedCopy32(uint32_t* dst, const uint32_t* src, int32_t count, uint32_t key) {
    const __m128i keys = _mm_set1_epi32(static_cast<int32_t>(key));
    int32_t i = 0;
    for (; i + 4 <= count; i += 4) {
        Sse2KeyedCopyStep4(dst + i, src + i, keys);
    }
    TailKeyedCopy(dst + i, src + i, count - i, key);
}

template <bool KEYED>
void Sse2ConstantAlpha565Any(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha,
                             uint32_t key) {
    const __m128i a = _mm_set1_epi16(static_cast<int16_t>(alpha));
    // The cast keeps only the low 16 bits of key.
    const __m128i keys = _mm_set1_epi16(static_cast<int16_t>(key));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Sse2ConstantAlpha565Step8<KEYED>(dst + i, src + i, a, keys);
    }
    Tail565(dst + i, src + i, nullptr, count - i, alpha, KEYED, key);
}

void Sse2ConstantAlpha565(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha) {
    Sse2ConstantAlpha565Any<false>(dst, src, count, alpha, 0);
}

void Sse2ConstantAlphaKeyed565(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t alpha,
                               uint32_t key) {
    Sse2ConstantAlpha565Any<true>(dst, src, count, alpha, key);
}

void Sse2AlphaMap565(uint16_t* dst, const uint16_t* src, const uint8_t* opacity, int32_t count) {
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Sse2AlphaMap565Step8(dst + i, src + i, opacity + i);
    }
    Tail565(dst + i, src + i, opacity + i, count - i, 0, false, 0);
}

void Sse2KeyedCopy16(uint16_t* dst, const uint16_t* src, int32_t count, uint32_t key) {
    const __m128i keys = _mm_set1_epi16(static_cast<int16_t>(key));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        Sse2KeyedCopy16Step8(dst + i, src + i, keys);
    }
    TailKeyedCopy(dst + i, src + i, count - i, key);
}

// ---- AVX2 ----

VORN_AVX2 inline __m256i BlendWords256(__m256i d, __m256i s, __m256i a) {
    // The same exact 16-bit arithmetic as BlendWords, on sixteen words.
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(256), a);
    return _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_mullo_epi16(d, keep), _mm256_mullo_epi16(s, a)), 8);
}

// Eight X8R8G8B8 pixels; the unpacks work within each 128-bit half, so alphaLow holds pixels
// 0, 1, 4, 5 and alphaHigh pixels 2, 3, 6, 7.
VORN_AVX2 inline __m256i Blend8(__m256i d, __m256i s, __m256i alphaLow, __m256i alphaHigh) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i low =
        BlendWords256(_mm256_unpacklo_epi8(d, zero), _mm256_unpacklo_epi8(s, zero), alphaLow);
    const __m256i high =
        BlendWords256(_mm256_unpackhi_epi8(d, zero), _mm256_unpackhi_epi8(s, zero), alphaHigh);
    // packus also works within each 128-bit half, so it puts the pixels back in their original
    // order.
    return _mm256_and_si256(_mm256_packus_epi16(low, high), _mm256_set1_epi32(0x00FFFFFF));
}

// The walk over a rectangle's rows for the AVX2 loops (the same as blend_rows.h, built for
// AVX2 so that the row loop is inlined into it).
template <typename Pixel, void (*ROW)(Pixel*, const Pixel*, int32_t, uint32_t), bool KEY>
VORN_AVX2 void Avx2RowsOfOne(const TBlitRows& rows, uint32_t alpha, uint32_t key) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    // KEY says whether the single extra argument of ROW is the key or the alpha.
    const uint32_t value = KEY ? key : alpha;
    for (int32_t y = rows.height; y > 0; --y) {
        ROW(reinterpret_cast<Pixel*>(dst), reinterpret_cast<const Pixel*>(src), rows.width, value);
        // Pitches are in bytes and are added to byte pointers, so rows may be padded. A height of
        // 0 or less draws nothing.
        dst += rows.dstPitch;
        src += rows.srcPitch;
    }
}

template <typename Pixel, void (*ROW)(Pixel*, const Pixel*, int32_t, uint32_t, uint32_t)>
VORN_AVX2 void Avx2RowsOfTwo(const TBlitRows& rows, uint32_t alpha, uint32_t key) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    for (int32_t y = rows.height; y > 0; --y) {
        ROW(reinterpret_cast<Pixel*>(dst), reinterpret_cast<const Pixel*>(src), rows.width, alpha,
            key);
        dst += rows.dstPitch;
        src += rows.srcPitch;
    }
}

template <typename Pixel, void (*ROW)(Pixel*, const Pixel*, const uint8_t*, int32_t)>
VORN_AVX2 void Avx2RowsWithOpacity(const TBlitRows& rows, uint32_t /*alpha*/, uint32_t /*key*/) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    const uint8_t* opacity = rows.opacity;
    for (int32_t y = rows.height; y > 0; --y) {
        ROW(reinterpret_cast<Pixel*>(dst), reinterpret_cast<const Pixel*>(src), opacity,
            rows.width);
        dst += rows.dstPitch;
        src += rows.srcPitch;
        // The opacity map walks by its own pitch, independent of the pixel rows.
        opacity += rows.opacityPitch;
    }
}

// Every AVX2 loop ends a row with at most one SSE2 step and then fewer pixels than that step
// takes, so a short row never runs more than a few scalar pixels.
VORN_AVX2 inline void Avx2ConstantAlpha32(uint32_t* dst, const uint32_t* src, int32_t count,
                                          uint32_t alpha) {
    const __m256i a = _mm256_set1_epi16(static_cast<int16_t>(alpha));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), Blend8(d, s, a, a));
    }
    if (i + 4 <= count) {
        // The low 128 bits of a 256-bit broadcast hold the same broadcast, so the SSE2 step sees
        // the same alpha.
        Sse2ConstantAlphaStep4(dst + i, src + i, _mm256_castsi256_si128(a));
        i += 4;
    }
    if (i < count) {
        Tail32(dst + i, src + i, nullptr, count - i, alpha, false, 0);
    }
}

VORN_AVX2 inline void Avx2ConstantAlphaKeyed32(uint32_t* dst, const uint32_t* src, int32_t count,
                                               uint32_t alpha, uint32_t key) {
    const __m256i a = _mm256_set1_epi16(static_cast<int16_t>(alpha));
    const __m256i keys = _mm256_set1_epi32(static_cast<int32_t>(key));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i keyed = _mm256_cmpeq_epi32(s, keys);
        // movemask returns all 32 bits set, which is -1 as int, when every pixel of the group is
        // keyed.
        if (_mm256_movemask_epi8(keyed) == -1) {
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // blendv takes the destination bytes wherever the keyed lane is all ones.
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_blendv_epi8(Blend8(d, s, a, a), d, keyed));
    }
    if (i + 4 <= count) {
        Sse2ConstantAlphaKeyedStep4(dst + i, src + i, _mm256_castsi256_si128(a),
                                    _mm256_castsi256_si128(keys));
        i += 4;
    }
    if (i < count) {
        Tail32(dst + i, src + i, nullptr, count - i, alpha, true, key);
    }
}

template <bool SKIP_UNIFORM>
VORN_AVX2 inline void Avx2AlphaMapLoop32(uint32_t* dst, const uint32_t* src, const uint8_t* opacity,
                                         int32_t count) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i full = _mm256_set1_epi32(255);
    // Opacity byte i to the four channel words of pixel i, in the order of Blend8's unpacks:
    // pixels 0, 1 | 4, 5 for the low words, 2, 3 | 6, 7 for the high ones.
    const __m256i toLow = _mm256_setr_epi8(0, -1, 0, -1, 0, -1, 0, -1, 1, -1, 1, -1, 1, -1, 1, -1,
                                           4, -1, 4, -1, 4, -1, 4, -1, 5, -1, 5, -1, 5, -1, 5, -1);
    const __m256i toHigh = _mm256_setr_epi8(2, -1, 2, -1, 2, -1, 2, -1, 3, -1, 3, -1, 3, -1, 3, -1,
                                            6, -1, 6, -1, 6, -1, 6, -1, 7, -1, 7, -1, 7, -1, 7, -1);
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        uint64_t eight = 0;
        std::memcpy(&eight, opacity + i, 8);
        // SKIP_UNIFORM only changes the work done, not the result. Without the tests, the selects
        // below still keep d at 0 and copy s at 255.
        if (SKIP_UNIFORM && eight == 0) {
            continue;
        }
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        if (SKIP_UNIFORM && eight == ~uint64_t{0}) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        // Repeats the eight opacity bytes in every 64-bit lane, so each 128-bit half holds
        // opacities 0 to 7 at bytes 0 to 7 and again at 8 to 15. The in-lane shuffles can then
        // reach pixels 4 to 7 from the upper half, where indices 4 to 7 pick opacities 4 to 7. A
        // shuffle index of -1 yields a zero byte, which zero-extends each opacity into a word.
        const __m256i all = _mm256_set1_epi64x(static_cast<int64_t>(eight));
        // Opacity i zero-extended into 32-bit lane i, in the same order as the pixels, for the
        // exact 255 and 0 selects.
        const __m256i o32 = _mm256_cvtepu8_epi32(_mm256_castsi256_si128(all));
        __m256i result =
            Blend8(d, s, _mm256_shuffle_epi8(all, toLow), _mm256_shuffle_epi8(all, toHigh));
        result = _mm256_blendv_epi8(result, s, _mm256_cmpeq_epi32(o32, full));
        result = _mm256_blendv_epi8(result, d, _mm256_cmpeq_epi32(o32, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), result);
    }
    if (i + 4 <= count) {
        Sse2AlphaMapStep4(dst + i, src + i, opacity + i);
        i += 4;
    }
    if (i < count) {
        Tail32(dst + i, src + i, opacity + i, count - i, 0, false, 0);
    }
}

// Whole groups of eight clear or solid pixels are skipped or copied: sprites have many.
VORN_AVX2 inline void Avx2AlphaMap32(uint32_t* dst, const uint32_t* src, const uint8_t* opacity,
                                     int32_t count) {
    Avx2AlphaMapLoop32<true>(dst, src, opacity, count);
}

// A mixed run of the run coding: groups of uniform pixels are rare, and testing for them costs
// more in mispredicted branches than it saves.
VORN_AVX2 inline void Avx2AlphaMixed32(uint32_t* dst, const uint32_t* src, const uint8_t* opacity,
                                       int32_t count) {
    Avx2AlphaMapLoop32<false>(dst, src, opacity, count);
}

VORN_AVX2 inline void Avx2KeyedCopy32(uint32_t* dst, const uint32_t* src, int32_t count,
                                      uint32_t key) {
    const __m256i keys = _mm256_set1_epi32(static_cast<int32_t>(key));
    int32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i keyed = _mm256_cmpeq_epi32(s, keys);
        const int mask = _mm256_movemask_epi8(keyed);
        if (mask == -1) {
            continue;
        }
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        // With no keyed pixel, the group is stored without reading the destination. Otherwise
        // keyed lanes keep the destination.
        _mm256_storeu_si256(out,
                            mask == 0 ? s : _mm256_blendv_epi8(s, _mm256_loadu_si256(out), keyed));
    }
    if (i + 4 <= count) {
        Sse2KeyedCopyStep4(dst + i, src + i, _mm256_castsi256_si128(keys));
        i += 4;
    }
    if (i < count) {
        TailKeyedCopy(dst + i, src + i, count - i, key);
    }
}

VORN_AVX2 inline __m256i Blend16x565(__m256i d, __m256i s, __m256i a) {
    const __m256i six = _mm256_set1_epi16(63);
    const __m256i five = _mm256_set1_epi16(31);
    const __m256i dr = _mm256_srli_epi16(d, 11);
    const __m256i dg = _mm256_and_si256(_mm256_srli_epi16(d, 5), six);
    const __m256i db = _mm256_and_si256(d, five);
    // Each channel is computed as in Blend8x565: d plus the floored (s - d) x a / 256, held in
    // signed 16-bit lanes.
    const __m256i red = _mm256_add_epi16(
        dr, _mm256_srai_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(_mm256_srli_epi16(s, 11), dr), a),
                              8));
    const __m256i green = _mm256_add_epi16(
        dg, _mm256_srai_epi16(
                _mm256_mullo_epi16(
                    _mm256_sub_epi16(_mm256_and_si256(_mm256_srli_epi16(s, 5), six), dg), a),
                8));
    const __m256i blue = _mm256_add_epi16(
        db, _mm256_srai_epi16(
                _mm256_mullo_epi16(_mm256_sub_epi16(_mm256_and_si256(s, five), db), a), 8));
    return _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(red, 11), _mm256_slli_epi16(green, 5)),
                           blue);
}

template <bool KEYED>
VORN_AVX2 inline void Avx2ConstantAlpha565Any(uint16_t* dst, const uint16_t* src, int32_t count,
                                              uint32_t alpha, uint32_t key) {
    const __m256i a = _mm256_set1_epi16(static_cast<int16_t>(alpha));
    const __m256i keys = _mm256_set1_epi16(static_cast<int16_t>(key));
    int32_t i = 0;
    // Groups of sixteen, then at most one SSE2 step of eight, then 0 to 7 scalar pixels.
    for (; i + 16 <= count; i += 16) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        __m256i result = Blend16x565(d, s, a);
        if (KEYED) {
            result = _mm256_blendv_epi8(result, d, _mm256_cmpeq_epi16(s, keys));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), result);
    }
    if (i + 8 <= count) {
        Sse2ConstantAlpha565Step8<KEYED>(dst + i, src + i, _mm256_castsi256_si128(a),
                                         _mm256_castsi256_si128(keys));
        i += 8;
    }
    if (i < count) {
        Tail565(dst + i, src + i, nullptr, count - i, alpha, KEYED, key);
    }
}

VORN_AVX2 inline void Avx2ConstantAlpha565(uint16_t* dst, const uint16_t* src, int32_t count,
                                           uint32_t alpha) {
    Avx2ConstantAlpha565Any<false>(dst, src, count, alpha, 0);
}

VORN_AVX2 inline void Avx2ConstantAlphaKeyed565(uint16_t* dst, const uint16_t* src, int32_t count,
                                                uint32_t alpha, uint32_t key) {
    Avx2ConstantAlpha565Any<true>(dst, src, count, alpha, key);
}

VORN_AVX2 inline void Avx2AlphaMap565(uint16_t* dst, const uint16_t* src, const uint8_t* opacity,
                                      int32_t count) {
    const __m256i full = _mm256_set1_epi16(255);
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m128i o8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(opacity + i));
        // The mask is 0xFFFF when all sixteen opacity bytes are 0.
        const int set = _mm_movemask_epi8(_mm_cmpeq_epi8(o8, _mm_setzero_si128()));
        if (set == 0xFFFF) {
            continue;
        }
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        // Comparing with -1 tests for bytes of 0xFF. All sixteen solid pixels are copied verbatim.
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(o8, _mm_set1_epi8(-1))) == 0xFFFF) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), s);
            continue;
        }
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst + i));
        const __m256i o = _mm256_cvtepu8_epi16(o8);
        // As in the SSE2 step, opacity 0 needs no select, because the blend returns d unchanged.
        const __m256i result =
            _mm256_blendv_epi8(Blend16x565(d, s, o), s, _mm256_cmpeq_epi16(o, full));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i), result);
    }
    if (i + 8 <= count) {
        Sse2AlphaMap565Step8(dst + i, src + i, opacity + i);
        i += 8;
    }
    if (i < count) {
        Tail565(dst + i, src + i, opacity + i, count - i, 0, false, 0);
    }
}

VORN_AVX2 inline void Avx2KeyedCopy16(uint16_t* dst, const uint16_t* src, int32_t count,
                                      uint32_t key) {
    const __m256i keys = _mm256_set1_epi16(static_cast<int16_t>(key));
    int32_t i = 0;
    for (; i + 16 <= count; i += 16) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i));
        const __m256i keyed = _mm256_cmpeq_epi16(s, keys);
        const int mask = _mm256_movemask_epi8(keyed);
        if (mask == -1) {
            continue;
        }
        __m256i* out = reinterpret_cast<__m256i*>(dst + i);
        _mm256_storeu_si256(out,
                            mask == 0 ? s : _mm256_blendv_epi8(s, _mm256_loadu_si256(out), keyed));
    }
    if (i + 8 <= count) {
        Sse2KeyedCopy16Step8(dst + i, src + i, _mm256_castsi256_si128(keys));
        i += 8;
    }
    if (i < count) {
        TailKeyedCopy(dst + i, src + i, count - i, key);
    }
}

// bytes bytes copied in 32-byte steps when short, by the library when long.
VORN_AVX2 inline void Avx2CopyBytes(uint8_t* dst, const uint8_t* src, int32_t bytes) {
    // SHORT_ROW_BYTES is the threshold. Only lengths above it go to memcpy.
    if (bytes > SHORT_ROW_BYTES) {
        std::memcpy(dst, src, static_cast<size_t>(bytes));
        return;
    }
    int32_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst + i),
                            _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src + i)));
    }
    // After the 32-byte steps, fewer than 32 bytes remain. One 16-byte copy leaves fewer than 16
    // for memcpy.
    if (i + 16 <= bytes) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i),
                         _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i)));
        i += 16;
    }
    if (i < bytes) {
        std::memcpy(dst + i, src + i, static_cast<size_t>(bytes - i));
    }
}

VORN_AVX2 void Avx2CopyRows(const TBlitRows& rows, uint32_t /*alpha*/, uint32_t /*key*/) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    for (int32_t y = rows.height; y > 0; --y) {
        // rows.width is passed here as a byte count, not a pixel count.
        Avx2CopyBytes(dst, src, rows.width);
        dst += rows.dstPitch;
        src += rows.srcPitch;
    }
}

// Positional aggregate initialisation, so the entries must follow the field order of
// TBlendKernels. The row walkers come from blend_rows.h and wrap the SSE2 row loops.
const TBlendKernels SSE2_KERNELS = {
    TSimdLevel::SSE2,
    Sse2ConstantAlpha32,
    Sse2ConstantAlphaKeyed32,
    Sse2AlphaMap32,
    Sse2KeyedCopy32,
    Sse2ConstantAlpha565,
    Sse2ConstantAlphaKeyed565,
    Sse2AlphaMap565,
    Sse2KeyedCopy16,
    RowsOfOne<uint32_t, Sse2ConstantAlpha32, false>,
    RowsOfTwo<uint32_t, Sse2ConstantAlphaKeyed32>,
    RowsWithOpacity<uint32_t, Sse2AlphaMap32>,
    RowsOfOne<uint32_t, Sse2KeyedCopy32, true>,
    RowsOfOne<uint16_t, Sse2ConstantAlpha565, false>,
    RowsOfTwo<uint16_t, Sse2ConstantAlphaKeyed565>,
    RowsWithOpacity<uint16_t, Sse2AlphaMap565>,
    RowsOfOne<uint16_t, Sse2KeyedCopy16, true>,
    CopyRows<__m128i>,
    RowsByRuns<uint32_t, Sse2AlphaMap32>,
    RowsByRuns<uint16_t, Sse2AlphaMap565>,
};

// The same layout with AVX2 entries. Run-coded 32-bit rows use Avx2AlphaMixed32, without the
// uniform-group tests, while 16-bit runs use Avx2AlphaMap565.
const TBlendKernels AVX2_KERNELS = {
    TSimdLevel::AVX2,
    Avx2ConstantAlpha32,
    Avx2ConstantAlphaKeyed32,
    Avx2AlphaMap32,
    Avx2KeyedCopy32,
    Avx2ConstantAlpha565,
    Avx2ConstantAlphaKeyed565,
    Avx2AlphaMap565,
    Avx2KeyedCopy16,
    Avx2RowsOfOne<uint32_t, Avx2ConstantAlpha32, false>,
    Avx2RowsOfTwo<uint32_t, Avx2ConstantAlphaKeyed32>,
    Avx2RowsWithOpacity<uint32_t, Avx2AlphaMap32>,
    Avx2RowsOfOne<uint32_t, Avx2KeyedCopy32, true>,
    Avx2RowsOfOne<uint16_t, Avx2ConstantAlpha565, false>,
    Avx2RowsOfTwo<uint16_t, Avx2ConstantAlphaKeyed565>,
    Avx2RowsWithOpacity<uint16_t, Avx2AlphaMap565>,
    Avx2RowsOfOne<uint16_t, Avx2KeyedCopy16, true>,
    Avx2CopyRows,
    RowsByRuns<uint32_t, Avx2AlphaMixed32>,
    RowsByRuns<uint16_t, Avx2AlphaMap565>,
};

} // namespace

const TBlendKernels& Sse2BlendKernels() {
    return SSE2_KERNELS;
}

// Returns the table without checking the processor. Its functions contain AVX2 instructions and
// must only be called where AVX2 is present.
const TBlendKernels& Avx2BlendKernels() {
    return AVX2_KERNELS;
}
