// The decoders and writers behind TImage::Load and TImage::Save, and what they share.
#pragma once

#include "engine/res/image.h"
#include "engine/res/stream.h"

#include <cstdint>
#include <vector>

// Each decoder reads from the stream's current position and fills image; on false the image is
// left empty. None of them throws.
bool DecodeTga(TImage& image, TStream& stream);
bool DecodePcx(TImage& image, TStream& stream);
bool DecodePng(TImage& image, TStream& stream);
bool DecodeJpeg(TImage& image, TStream& stream);

// Each writer creates fileName itself; a file that could not be written whole is removed.
bool WriteTga(const TImage& image, const char* fileName);
bool WritePng(const TImage& image, const char* fileName);

// The rest of the stream from its current position, as much as could be read. False only when
// the memory for it cannot be had.
bool ReadRestOfStream(TStream& stream, std::vector<uint8_t>& bytes);

// Whether a width x height buffer of bytesPerPixel fits IMAGE_MAX_BYTES (both sizes positive).
bool ImageSizeAllowed(int64_t width, int64_t height, int64_t bytesPerPixel);

// Removes a file a writer had to give up on, so no damaged picture is left behind.
void RemoveUnfinishedFile(const char* fileName);
