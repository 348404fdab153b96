// Helpers of the diagram tests: the segments and texts a drawing left on the recording device
// context, the check that every coordinate lies on a page, and a fixture that records one drawing.
#pragma once

#include "foundation/Einstellungen.h"
#include "platform/gdi/RecordingDc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

namespace diagrammtest {

using Kind = RecordingDc::Kind;

// One line segment, from its start to its end.
struct Linie {
    CPoint from;
    CPoint to;
    friend bool operator==(const Linie&, const Linie&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Linie& l)
{
    return os << "(" << l.from.x << ", " << l.from.y << ")-(" << l.to.x << ", " << l.to.y << ")";
}

// A text and its reference point; alignment and escapement only where a test compares them.
struct Text {
    std::string text;
    CPoint at;
    unsigned align = 0;
    int escapement = 0;
    friend bool operator==(const Text&, const Text&) = default;
};

inline std::ostream& operator<<(std::ostream& os, const Text& t)
{
    os << "\"" << t.text << "\" at (" << t.at.x << ", " << t.at.y << ")";
    if (t.align != 0 || t.escapement != 0) os << " align " << t.align << " esc " << t.escapement;
    return os;
}

// A diagram string from its fields, joined with '|'.
template <std::size_t N>
std::string Verbinde(const std::array<std::string, N>& felder)
{
    std::string s;
    for (std::size_t i = 0; i < felder.size(); ++i) {
        if (i > 0) s += '|';
        s += felder[i];
    }
    return s;
}

// All segments drawn, in order.
inline std::vector<Linie> Linien(const RecordingDc& dc)
{
    std::vector<Linie> linien;
    for (const RecordingDc::Segment& s : dc.Lines()) linien.push_back({s.from, s.to});
    return linien;
}

// The segments drawn with one pen.
inline std::vector<Linie> LinienMit(const RecordingDc& dc, const CPen& stift)
{
    std::vector<Linie> linien;
    for (const RecordingDc::Segment& s : dc.Lines()) {
        if (s.pen == stift.GetLogPen()) linien.push_back({s.from, s.to});
    }
    return linien;
}

// The TextOut texts and their reference points, in order.
inline std::vector<Text> Texte(const RecordingDc& dc)
{
    std::vector<Text> t;
    for (const RecordingDc::Call& c : dc.TextOuts()) t.push_back({c.text, c.points[0]});
    return t;
}

// Every coordinate a call was drawn with lies on a page (or near it).
inline void ExpectOnPage(const RecordingDc& dc)
{
    const auto near = [](int v) { return v > -100000 && v < 100000; };
    for (const RecordingDc::Call& call : dc.Calls()) {
        for (const CPoint& p : call.points) {
            EXPECT_TRUE(near(p.x) && near(p.y)) << p.x << ", " << p.y;
        }
        EXPECT_TRUE(near(call.rect.left) && near(call.rect.top) && near(call.rect.right) && near(call.rect.bottom));
    }
}

// Shares printed as percent (or not) for the life of the object.
class AnteilProzent {
public:
    explicit AnteilProzent(bool an) : m_vorher(Einstellungen().GetAnteilAlsProzent())
    {
        Einstellungen().SetAnteilAlsProzent(an);
    }
    ~AnteilProzent() { Einstellungen().SetAnteilAlsProzent(m_vorher); }
    AnteilProzent(const AnteilProzent&) = delete;
    AnteilProzent& operator=(const AnteilProzent&) = delete;

private:
    bool m_vorher;
};

// A diagram test: draws on `dc` and asks it what was drawn.
class DiagrammTest : public ::testing::Test {
protected:
    std::vector<Linie> Linien() const { return diagrammtest::Linien(dc); }
    std::vector<Linie> LinienMit(const CPen& stift) const { return diagrammtest::LinienMit(dc, stift); }
    std::vector<Text> Texte() const { return diagrammtest::Texte(dc); }
    void ExpectOnPage() const { diagrammtest::ExpectOnPage(dc); }

    RecordingDc dc;
};

} // namespace diagrammtest
