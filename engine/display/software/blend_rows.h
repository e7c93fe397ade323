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

// Rows copied as they are; width counts bytes. Short rows are copied inline in steps of Chunk
// bytes (a vector type), so a small sprite does not pay a library call per row.
template <typename Chunk>
void CopyRows(const TBlitRows& rows, uint32_t /*alpha*/, uint32_t /*key*/) {
    uint8_t* dst = rows.dst;
    const uint8_t* src = rows.src;
    if (rows.width > SHORT_ROW_BYTES) {
        for (int32_t y = rows.height; y > 0; --y) {
            std::memcpy(dst, src, static_cast<size_t>(rows.width));
            dst += rows.dstPitch;
            src += rows.srcPitch;
        }
        return;
    }
    constexpr int32_t STEP = sizeof(Chunk);
    for (int32_t y = rows.height; y > 0; --y) {
        int32_t i = 0;
        for (; i + STEP <= rows.width; i += STEP) {
            Chunk chunk;
            std::memcpy(&chunk, src + i, STEP);
            std::memcpy(dst + i, &chunk, STEP);
        }
        if (i < rows.width) {
            std::memcpy(dst + i, src + i, static_cast<size_t>(rows.width - i));
        }
        dst += rows.dstPitch;
        src += rows.srcPitch;
    }
}
