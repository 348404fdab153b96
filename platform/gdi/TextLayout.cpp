/*
 * Lays out the text of a DrawText call for every device context. Prepare resolves '&' prefixes and
 * splits the text at line ends, BreakParagraph wraps each paragraph at blanks when DT_WORDBREAK
 * applies, and LayOutText stacks the lines downwards from the top (y grows upwards), aligns each
 * one and maps the mnemonics into it. The measure passed in decides all widths and the line
 * height; LaidOutText derives the result and the calculated rectangle from them.
 */
#include "platform/gdi/TextLayout.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// A range of the prepared text.
struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
};

// The text as it is drawn: prefixes resolved, line ends taken out. `paragraphs` are the ranges
// between line ends (one range with DT_SINGLELINE), `mnemonics` the offsets of the characters a
// single '&' marked.
struct Prepared {
    std::string text;
    std::vector<Span> paragraphs;
    std::vector<std::size_t> mnemonics;
};

Prepared Prepare(std::string_view text, unsigned format)
{
    // Example: "a&bc\r\nd" gives the text "abcd", paragraphs [0,3) and [3,4) and mnemonic offset
    // 1, while "&&" yields a plain '&'.
    const bool prefixes = (format & DT_NOPREFIX) == 0;
    const bool single = (format & DT_SINGLELINE) != 0;
    Prepared out;
    out.text.reserve(text.size());
    std::size_t paragraphStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        bool mnemonic = false;
        if (prefixes && c == '&') {
            if (i + 1 == text.size()) break; // a '&' at the end marks nothing
            c = text[++i];
            mnemonic = c != '&';
        }
        if (c == '\r' || c == '\n') {
            if (single) continue;
            out.paragraphs.push_back({paragraphStart, out.text.size()});
            paragraphStart = out.text.size();
            // CR LF is one line end; a lone CR or LF ends a paragraph, and DT_SINGLELINE drops it
            // without inserting a blank.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            continue;
        }
        if (mnemonic) out.mnemonics.push_back(out.text.size());
        out.text += c;
    }
    // The last paragraph is always added, so an empty text still gives one empty line.
    out.paragraphs.push_back({paragraphStart, out.text.size()});
    return out;
}

// Breaks one paragraph into lines at blanks.
void BreakParagraph(const TextMeasure& measure, const std::string& text, Span paragraph, long long available,
                    std::vector<Span>& lines)
{
    const auto fits = [&](std::size_t begin, std::size_t end) {
        const std::string_view run = std::string_view(text).substr(begin, end - begin);
        // Widths are rounded to whole units before they are compared with the space available.
        return static_cast<long long>(RoundToInt(measure.Width(run))) <= available;
    };
    Span line{paragraph.begin, paragraph.begin};
    bool started = false;
    std::size_t pos = paragraph.begin;
    while (true) {
        std::size_t wordBegin = pos;
        while (wordBegin < paragraph.end && text[wordBegin] == ' ') ++wordBegin;
        std::size_t wordEnd = wordBegin;
        while (wordEnd < paragraph.end && text[wordEnd] != ' ') ++wordEnd;
        if (wordBegin == wordEnd) {
            // Only blanks are left: they end the paragraph, unless they are all of it.
            if (!started) line.end = paragraph.end;
            break;
        }
        // A word joins the line while the run from the line's start still fits. A line's first
        // word is taken even when too wide, so words are never split. With a character width of
        // 150 and 600 available, "ab cd ef" gives three lines.
        if (!started || fits(line.begin, wordEnd)) {
            line.end = wordEnd;
            started = true;
        } else {
            lines.push_back(line);
            // A new line starts at the word, so blanks between lines are dropped; a paragraph's
            // leading blanks stay on its first line.
            line = {wordBegin, wordEnd};
        }
        pos = wordEnd;
    }
    lines.push_back(line);
}

} // namespace

int RoundToInt(double value)
{
    // NaN gives 0, and values beyond the int range saturate.
    if (std::isnan(value)) return 0;
    const double r = std::round(value);
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (r <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(r);
}

int LaidOutText::Result() const { return RoundToInt(Height()); }

CRect LaidOutText::CalcRect(const CRect& rect) const
{
    CRect out = rect;
    out.right = RoundToInt(static_cast<double>(rect.left) + widest);
    // y grows upwards, so the bottom lies the text's height below the top; left and top stay as
    // passed.
    out.bottom = RoundToInt(static_cast<double>(rect.top) - Height());
    return out;
}

LaidOutText LayOutText(const TextMeasure& measure, std::string_view text, const CRect& rect, unsigned format)
{
    const Prepared prepared = Prepare(text, format);
    const bool single = (format & DT_SINGLELINE) != 0;
    const bool wrap = (format & DT_WORDBREAK) != 0 && !single;
    // A rectangle whose right lies left of its left leaves 0 available.
    const long long available = std::max(0LL, static_cast<long long>(rect.right) - rect.left);

    std::vector<Span> spans;
    for (const Span& paragraph : prepared.paragraphs) {
        if (wrap)
            BreakParagraph(measure, prepared.text, paragraph, available, spans);
        else
            spans.push_back(paragraph);
    }

    LaidOutText out;
    out.lineHeight = measure.LineHeight();
    double top = rect.top;
    // Vertical placement applies only to DT_SINGLELINE: with top 1000, bottom 0 and a line height
    // of 300, DT_VCENTER puts the top at 650.
    if (single && (format & DT_VCENTER))
        top = (static_cast<double>(rect.top) + rect.bottom) / 2.0 + out.lineHeight / 2.0;
    else if (single && (format & DT_BOTTOM))
        top = static_cast<double>(rect.bottom) + out.lineHeight;

    out.lines.reserve(spans.size());
    for (const Span& span : spans) {
        LaidOutText::Line line;
        line.text = prepared.text.substr(span.begin, span.end - span.begin);
        line.width = line.text.empty() ? 0.0 : measure.Width(line.text);
        line.top = top - out.lineHeight * static_cast<double>(out.lines.size());
        line.left = rect.left;
        // DT_CENTER is tested first, so it wins over DT_RIGHT.
        if (format & DT_CENTER)
            line.left = (static_cast<double>(rect.left) + rect.right) / 2.0 - line.width / 2.0;
        else if (format & DT_RIGHT)
            line.left = static_cast<double>(rect.right) - line.width;
        // Mnemonic offsets become relative to the line; one that falls on a blank dropped between
        // lines is lost.
        for (const std::size_t m : prepared.mnemonics)
            if (m >= span.begin && m < span.end) line.mnemonics.push_back(m - span.begin);
        out.widest = std::max(out.widest, line.width);
        out.lines.push_back(std::move(line));
    }
    return out;
}
