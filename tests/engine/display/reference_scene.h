// The reference scene that every display backend draws for the picture comparisons.
#pragma once

#include <string>

class TDisplay;

// Writes the scene's pictures as PNG files under directory/Escena/: a 640 x 480 background,
// an opaque box, a hard-edged ball, a soft-edged puff, an arrow and a strip of glyph shapes.
// Generated from formulas, so every run writes the same bytes.
void WriteReferenceSceneImages(const std::string& directory);

// Draws one frame of the scene on a display whose file system finds "Escena\..." (the caller
// adds directory + "/" as a search path): the background, opaque, keyed, alpha-mapped,
// mirrored, half-transparent, clipped and transformed sprites, translucent and opaque
// rectangles, lines and a row of glyphs. Loads the pictures with loadSurface, so the
// DirectDraw-style backend (which makes surfaces only from files) draws it too. Runs
// beginFrame and endFrame, not present; false when beginFrame refused.
bool DrawReferenceScene(TDisplay& display);
