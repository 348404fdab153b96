// The line layout of DrawText, shared by every device context: RecordingDc measures with its fixed
// metric, the Qt device context with its fonts, and both place their lines where this says, so
// what a test sees on one is what the other prints.
//
// Rules (y grows upwards, all positions in logical units):
//   - Prefixes: without DT_NOPREFIX, "&&" is one '&' and a single '&' is not drawn; the character
//     after it is the mnemonic, which is underlined. A '&' at the very end is dropped. Lines are
//     measured as they are drawn, without the prefixes. (GetTextExtent and TextOut never treat '&'
//     specially; only DrawText does.)
//   - Line ends: LF, CR and CR LF end a line. With DT_SINGLELINE the text is one line and CR and
//     LF are left out (they have no width and draw nothing).
//   - DT_WORDBREAK (not with DT_SINGLELINE) breaks a line at the blanks before a word that would
//     pass the rectangle's right edge, the width compared as GetTextExtent rounds it, so that a
//     text measured to fit does fit. The blanks at a break are dropped, and so are blanks at the
//     end of a paragraph; a paragraph's leading blanks are kept. A word wider than the rectangle
//     stands alone on its line, unbroken. Without DT_WORDBREAK a paragraph is one line.
//   - An empty text is one empty line, and so is an empty paragraph.
//   - Every line is one line height (the font's cell height) high and the lines run down from the
//     rectangle's top. With DT_SINGLELINE, DT_VCENTER centres the line between top and bottom and
//     DT_BOTTOM puts it on the bottom; without DT_SINGLELINE both are ignored. DT_CENTER and
//     DT_RIGHT place each line across the rectangle; a line wider than the rectangle sticks out
//     on both sides (centred) or on the left (right-aligned).
//   - DrawText returns the number of lines times the line height; DT_CALCRECT draws nothing and
//     sets right = left + the widest line and bottom = top − that height.
#pragma once

#include "platform/gdi/Gdi.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// How a device context measures text in its selected font.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // Width of the run in logical units, unrounded.
    virtual double Width(std::string_view text) const = 0;
    // Height of one line: the font's cell height.
    virtual double LineHeight() const = 0;
};

struct LaidOutText {
    struct Line {
        std::string text;   // as drawn: prefixes and line ends removed
        double left = 0.0;  // where the line starts
        double top = 0.0;   // the top of its cell
        double width = 0.0;
        // Byte offsets in `text` of the characters to underline (the mnemonics).
        std::vector<std::size_t> mnemonics;
    };
    std::vector<Line> lines;
    double lineHeight = 0.0;
    double widest = 0.0;

    double Height() const { return lineHeight * static_cast<double>(lines.size()); }
    // What DrawText returns.
    int Result() const;
    // The rectangle DT_CALCRECT gives back.
    CRect CalcRect(const CRect& rect) const;
};

LaidOutText LayOutText(const TextMeasure& measure, std::string_view text, const CRect& rect, unsigned format);

// Rounded to the nearest integer (halves away from zero), clamped to the range of int; NaN is 0.
int RoundToInt(double value);
