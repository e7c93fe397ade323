// The walk over the rows of a rectangle, shared by the plain and SSE2 loop tables: the row loop
// is a template argument, so it is inlined and its constants are set up once per rectangle.
#pragma once

#include "engine/display/software/blend_kernels.h"

#include <cstring>

// Rows whose loop takes one value: the alpha, or the key when KEY is set.
template <typename Pixel, void (*ROW)(Pixel*, const Pixel*, int32_t, uint32_t), bool KEY>
void RowsOfOne(const TBlitRows& rows, uint32_t alpha, uint32_t key) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    const uint32_t value = KEY ? key : alpha;
    for (int32_t y = rows.height; y > 0; --y) {
        ROW(reinterpret_cast<Pixel*>(dst), reinterpret_cast<const Pixel*>(src), rows.width, value);
        dst += rows.dstPitch;
        src += rows.srcPitch;
    }
}

// Rows whose loop takes the alpha and the key.
template <typename Pixel, void (*ROW)(Pixel*, const Pixel*, int32_t, uint32_t, uint32_t)>
void RowsOfTwo(const TBlitRows& rows, uint32_t alpha, uint32_t key) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    for (int32_t y = rows.height; y > 0; --y) {
        ROW(reinterpret_cast<Pixel*>(dst), reinterpret_cast<const Pixel*>(src), rows.width, alpha,
            key);
        dst += rows.dstPitch;
        src += rows.srcPitch;
    }
}

// Rows blended by an alpha map.
template <typename Pixel, void (*ROW)(Pixel*, const Pixel*, const uint8_t*, int32_t)>
void RowsWithOpacity(const TBlitRows& rows, uint32_t /*alpha*/, uint32_t /*key*/) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    const uint8_t* opacity = rows.opacity;
    for (int32_t y = rows.height; y > 0; --y) {
        ROW(reinterpret_cast<Pixel*>(dst), reinterpret_cast<const Pixel*>(src), opacity,
            rows.width);
        dst += rows.dstPitch;
        src += rows.srcPitch;
        opacity += rows.opacityPitch;
    }
}

// Rows up to this many bytes are copied inline; longer ones by the library, which is faster
// on them.
constexpr int32_t SHORT_ROW_BYTES = 256;

// bytes bytes copied inline in steps of Chunk (a vector type) when short, by the library when
// long.
template <typename Chunk>
inline void CopyBytes(uint8_t* dst, const uint8_t* src, int32_t bytes) {
    if (bytes > SHORT_ROW_BYTES) {
        std::memcpy(dst, src, static_cast<size_t>(bytes));
        return;
    }
    constexpr int32_t STEP = sizeof(Chunk);
    int32_t i = 0;
    for (; i + STEP <= bytes; i += STEP) {
        Chunk chunk;
        std::memcpy(&chunk, src + i, STEP);
        std::memcpy(dst + i, &chunk, STEP);
    }
    if (i < bytes) {
        std::memcpy(dst + i, src + i, static_cast<size_t>(bytes - i));
    }
}

// Rows walked by an alpha map's runs (TRunsKernel): solid runs copied by the library (runs are
// long), mixed ones blended by ROW.
template <typename Pixel, void (*ROW)(Pixel*, const Pixel*, const uint8_t*, int32_t)>
void RowsByRuns(const TBlitRows& rows, const TAlphaRuns& runs, int32_t x1, int32_t y1) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    const uint8_t* opacity = rows.opacity;
    const int32_t x2 = x1 + rows.width;
    for (int32_t y = y1; y < y1 + rows.height; ++y) {
        TAlphaRuns::TRowRuns row = runs.rowFrom(y, x1);
        for (; row.code != row.end && *row.start < x2; ++row.code, ++row.start) {
            const TAlphaRuns::Kind kind = TAlphaRuns::CodeKind(*row.code);
            if (kind == TAlphaRuns::CLEAR) {
                continue;
            }
            const int32_t from = *row.start < x1 ? x1 : *row.start;
            const int32_t next = *row.start + TAlphaRuns::CodeLength(*row.code);
            const int32_t count = (next < x2 ? next : x2) - from;
            const ptrdiff_t column = from - x1;
            if (kind == TAlphaRuns::SOLID) {
                std::memcpy(dst + column * static_cast<ptrdiff_t>(sizeof(Pixel)),
                            src + column * static_cast<ptrdiff_t>(sizeof(Pixel)),
                            static_cast<size_t>(count) * sizeof(Pixel));
            } else {
                ROW(reinterpret_cast<Pixel*>(dst) + column,
                    reinterpret_cast<const Pixel*>(src) + column, opacity + column, count);
            }
        }
        dst += rows.dstPitch;
        src += rows.srcPitch;
        opacity += rows.opacityPitch;
    }
}

// Rows copied as they are; width counts bytes. Short rows are copied inline in steps of Chunk
// bytes (a vector type), so a small sprite does not pay a library call per row.
template <typename Chunk>
void CopyRows(const TBlitRows& rows, uint32_t /*alpha*/, uint32_t /*key*/) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    for (int32_t y = rows.height; y > 0; --y) {
        CopyBytes<Chunk>(dst, src, rows.width);
        dst += rows.dstPitch;
        src += rows.srcPitch;
    }
}
