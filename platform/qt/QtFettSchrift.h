// A heavier copy of a TrueType font, made in memory: for stand-ins whose bold is not heavier than
// their regular, so that bold texts are drawn once, in a face of their own, and a PDF keeps them as
// text that readers can find and copy.
#pragma once

#include <QByteArray>
#include <QRawFont>
#include <QString>

// The font of `raw` with every outline widened by `widening` (per em) along the text, half to
// each side, so that stems grow by that much and the advances stay; its family is `family`.
// Hinting instructions and embedded bitmaps are left out. Empty when the font has no TrueType
// outlines (a CFF font) or its tables cannot be read.
QByteArray EmboldenedTrueType(const QRawFont& raw, const QString& family, double widening);
