// The device's glyphs as pictures: 8 by 8 glyph pictures and the two 16 by 16 grid
// pictures the picker shows, in both colour modes, built once from the glyph data text.
#pragma once

#include <QColor>
#include <QImage>

#include <string_view>

#include "picker/grid_geometry.h"

namespace CharModule {

// Colour modes of every picture.
inline constexpr int kInverted = 0;  // white glyph on black
inline constexpr int kNormal = 1;    // black glyph on white

// Builds all glyph and grid pictures from the glyph data text (2048 decimal row numbers,
// any line ends), replacing those built before. Missing rows read as 0.
void InitChar(std::string_view glyphText);

// The 8 by 8 glyph picture of a code (0 to 255) in a mode (0 or 1). A null picture before
// InitChar or for an argument out of range.
const QImage& gCPic(int mode, int code);

// The 290 by 290 grid picture of a mode; a null picture before InitChar or out of range.
const QImage& gCSel(int mode);

// Copies a picture into dst with its top-left at origin, every pixel as a scale by scale block.
void DrawScaled(QImage& dst, QPoint origin, const QImage& src, int scale);

// Paints the four grid lines around a cell of a grid picture in one colour.
void DrawCellFrame(QImage& grid, int code, QColor colour);

}  // namespace CharModule
