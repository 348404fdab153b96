// Bitmaps on the Qt device context: every form of the logo file drawn upright, the decoded-image
// cache, and what a PDF keeps of a logo drawn on every page.
#include "drawing/Dib.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtDibCache.h"
#include "tests/TestFiles.h"
#include "tests/drawing/DibForms.h"

#include <QImage>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// At 2540 dpi one logical unit is one device pixel: device (x, y) is logical (x, -y).
constexpr double kOnePixel = 2540.0;
const QRgb kBackground = qRgb(0x80, 0x80, 0x80);

// A grey canvas and a device context on it.
struct Canvas {
    QImage image;
    std::unique_ptr<QPainter> painter;
    std::unique_ptr<CQtDc> dc;

    explicit Canvas(CQtDibCache* cache = nullptr, int width = 80, int height = 60, double dpi = kOnePixel)
        : image(width, height, QImage::Format_RGB32)
    {
        image.fill(kBackground);
        painter = std::make_unique<QPainter>(&image);
        dc = std::make_unique<CQtDc>(painter.get(), dpi);
        dc->SetDibCache(cache);
    }
    const QImage& Done()
    {
        dc.reset();
        painter.reset();
        return image;
    }
};

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Compares the picture with the canvas, `scale` device pixels per bitmap pixel from (left, top).
void ExpectPicture(const QImage& image, const dibforms::Picture& picture, int left, int top, int scale)
{
    for (std::size_t y = 0; y < picture.size(); ++y)
        for (std::size_t x = 0; x < picture[y].size(); ++x) {
            const char c = picture[y][x];
            const QRgb expected = c == '.' ? kBackground : (0xFF000000u | dibforms::Colour(c));
            const int px = left + static_cast<int>(x) * scale + scale / 2;
            const int py = top + static_cast<int>(y) * scale + scale / 2;
            EXPECT_EQ(image.pixel(px, py), expected) << "pixel " << x << ", " << y << " ('" << c << "')";
        }
    // Nothing beside the picture.
    EXPECT_EQ(image.pixel(left - 1, top - 1), kBackground);
    EXPECT_EQ(image.pixel(left + static_cast<int>(picture[0].size()) * scale,
                          top + static_cast<int>(picture.size()) * scale),
              kBackground);
}

TEST(QtDib, EveryFormLoadsAndDrawsUprightOnBothPaths)
{
    TempDir dir;
    for (const dibforms::DibForm& form : dibforms::kForms) {
        SCOPED_TRACE(form.name);
        std::string scrambled = dibforms::MakeDibFile(form);
        XorDescramble(reinterpret_cast<std::uint8_t*>(scrambled.data()), scrambled.size());
        WriteFileBytes(dir.File("kuv.sys"), scrambled);
        CDib logo;
        ASSERT_GT(logo.LoadScrambledFile(dir.File("kuv.sys")), 0u);
        const int w = logo.GetWidth();
        const int h = logo.GetHeight();
        const CRect whole{0, 0, w, h};

        for (const bool cached : {false, true}) {
            SCOPED_TRACE(cached ? "with a cache" : "without a cache");
            CQtDibCache cache;
            {
                // Stretched (StretchDIBits) into a box whose top lies above its bottom, as the sheets
                // pass it: ten device pixels per bitmap pixel.
                Canvas canvas(cached ? &cache : nullptr);
                EXPECT_EQ(logo.Draw(canvas.dc.get(), {10, -10, 10 + 10 * w, -10 - 10 * h}, whole), h);
                ExpectPicture(canvas.Done(), form.picture, 10, 10, 10);
            }
            {
                // One to one (SetDIBitsToDevice).
                Canvas canvas(cached ? &cache : nullptr);
                EXPECT_EQ(logo.Draw(canvas.dc.get(), {10, -10, 10 + w, -10 + h}, whole), h);
                ExpectPicture(canvas.Done(), form.picture, 10, 10, 1);
            }
        }
    }
}

// Source rectangles as GDI counts them: from the bottom row of a bottom-up bitmap, from the top
// row of a top-down one.
TEST(QtDib, PartsOfABitmapDrawRight)
{
    struct Case {
        const char* form;
        int xSrc, ySrc, wSrc, hSrc;
        dibforms::Picture expected;
    };
    const Case cases[] = {
        {"24 bit", 1, 1, 3, 2, {"KCW", "WWK"}},
        {"24 bit", 0, 0, 5, 1, {"BWWMY"}},
        {"top-down 24 bit", 1, 1, 3, 2, {"WWK", "WWM"}},
        {"RLE8", 3, 0, 2, 3, {"WG", "KK", "MY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        CDib dib;
        for (const dibforms::DibForm& form : dibforms::kForms)
            if (std::string(form.name) == c.form) dib.ReadFromHandle(Bytes(dibforms::MakeDibFile(form)));
        ASSERT_FALSE(dib.IsEmpty());
        CQtDibCache cache;
        const DibView view = dib.GetDibView();
        Canvas canvas(&cache);
        // The whole first, then the part over it elsewhere: the cached picture serves both.
        canvas.dc->StretchDIBits(0, 0, 5, -3, 0, 0, 5, 3, view, DIB_RGB_COLORS, SRCCOPY);
        EXPECT_EQ(canvas.dc->StretchDIBits(10, -10, 10 * c.wSrc, -10 * c.hSrc, c.xSrc, c.ySrc, c.wSrc, c.hSrc, view,
                                           DIB_RGB_COLORS, SRCCOPY),
                  c.hSrc);
        const int rows = c.hSrc;
        EXPECT_EQ(canvas.dc->SetDIBitsToDevice(60, -10, c.wSrc, rows, c.xSrc, c.ySrc, 0, dib.GetHeight(), view,
                                               DIB_RGB_COLORS),
                  rows);
        const QImage& image = canvas.Done();
        ExpectPicture(image, c.expected, 10, 10, 10);
        ExpectPicture(image, c.expected, 60, 10, 1);
        EXPECT_EQ(cache.Size(), 1u);
    }
}

// CDib::Draw counts source rows from the picture's top, whichever way the rows are stored.
TEST(QtDib, TopRowsOfEitherRowOrderDrawOneToOne)
{
    for (const char* name : {"24 bit", "top-down 24 bit", "core header, 8 bit"}) {
        SCOPED_TRACE(name);
        CDib dib;
        for (const dibforms::DibForm& form : dibforms::kForms)
            if (std::string(form.name) == name) dib.ReadFromHandle(Bytes(dibforms::MakeDibFile(form)));
        ASSERT_FALSE(dib.IsEmpty());
        Canvas canvas;
        EXPECT_EQ(dib.Draw(canvas.dc.get(), {10, -10, 13, -8}, {1, 0, 4, 2}), 2);
        ExpectPicture(canvas.Done(), {"KCW", "WWK"}, 10, 10, 1);
    }
}

TEST(QtDib, CacheFindsOnlyTheSameBytes)
{
    const std::string file = dibforms::MakeDibFile({"24 bit", 24});
    CDib one;
    CDib two; // the same bitmap at another address
    ASSERT_GT(one.ReadFromHandle(Bytes(file)), 0u);
    ASSERT_GT(two.ReadFromHandle(Bytes(file)), 0u);
    CQtDibCache cache;
    const QImage first = cache.Image(one.GetDibView());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(cache.Image(one.GetDibView()).cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.Image(two.GetDibView()).cacheKey(), first.cacheKey());
    EXPECT_EQ(cache.Size(), 1u);

    // Changed bits at the same address (a bitmap changed, or a freed buffer used again) are
    // decoded anew: the bottom-left pixel turns from blue to red.
    std::vector<std::uint8_t> info = one.GetHeaderBlock();
    std::vector<std::uint8_t> bits = one.GetBits();
    const DibView view{info.data(), info.size(), bits.data(), bits.size()};
    EXPECT_EQ(cache.Image(view).pixel(0, 2), qRgb(0, 0, 255));
    bits[0] = 0;
    bits[2] = 0xFF;
    const QImage changed = cache.Image(view);
    EXPECT_NE(changed.cacheKey(), first.cacheKey());
    EXPECT_EQ(changed.pixel(0, 2), qRgb(255, 0, 0));
    // A changed header too: the same bits read as 4 × 3 pixels are another picture.
    info[4] = 4;
    EXPECT_EQ(cache.Image(view).width(), 4);
    EXPECT_EQ(cache.Size(), 3u);

    // A bitmap that cannot be decoded stays undrawable, from the cache as without it.
    bits.resize(4);
    const DibView cut{info.data(), info.size(), bits.data(), bits.size()};
    EXPECT_TRUE(cache.Image(cut).isNull());
    Canvas canvas(&cache);
    EXPECT_EQ(canvas.dc->StretchDIBits(10, -10, 40, -30, 0, 0, 4, 3, cut, DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(canvas.dc->SetDIBitsToDevice(10, -10, 4, 3, 0, 0, 0, 3, cut, DIB_RGB_COLORS), 0);
    const QImage& image = canvas.Done();
    EXPECT_EQ(image.pixel(20, 20), kBackground);
}

// A page as kuvrender prints it to PNG: 300 dpi, smooth scaling; the logo in its box.
QImage PrintedPage(CDib& logo, CQtDibCache* cache, int halftone)
{
    Canvas canvas(cache, 900, 400, 300.0);
    canvas.painter->setRenderHint(QPainter::Antialiasing);
    canvas.painter->setRenderHint(QPainter::SmoothPixmapTransform);
    canvas.dc->SetStretchBltMode(halftone);
    for (int i = 0; i < 2; ++i) // drawn twice: the second time from the cache
        logo.Draw(canvas.dc.get(), {250 + 3000 * i, -162, 2750 + 3000 * i, -1462},
                  {0, 0, logo.GetWidth(), logo.GetHeight()});
    return canvas.Done().copy();
}

TEST(QtDib, CachedLogoDrawsTheSamePixels)
{
    for (const char* name : {"8 bit", "RLE4 with gaps", "top-down 24 bit"}) {
        SCOPED_TRACE(name);
        CDib logo;
        for (const dibforms::DibForm& form : dibforms::kForms)
            if (std::string(form.name) == name) logo.ReadFromHandle(Bytes(dibforms::MakeDibFile(form)));
        ASSERT_FALSE(logo.IsEmpty());
        for (const int mode : {3 /* COLORONCOLOR */, 4 /* HALFTONE */}) {
            CQtDibCache cache;
            const QImage direct = PrintedPage(logo, nullptr, mode);
            EXPECT_EQ(PrintedPage(logo, &cache, mode), direct);
            EXPECT_EQ(PrintedPage(logo, &cache, mode), direct);
            int drawn = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x)
                    drawn += direct.pixel(x, y) != kBackground;
            EXPECT_GT(drawn, 10000);
        }
    }
}

// The number of times `what` occurs in `text`.
int Count(const std::string& text, const std::string& what)
{
    int n = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++n;
    return n;
}

// Three pages, each with the logo in its box, through one cache.
std::string ThreePagePdf(CDib& logo, const std::string& path)
{
    {
        QPdfWriter writer(QString::fromStdString(path));
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(600);
        QPainter painter(&writer);
        CQtDibCache cache;
        for (int page = 0; page < 3; ++page) {
            if (page > 0) writer.newPage();
            CQtDc dc(&painter, writer.resolution());
            dc.SetDibCache(&cache);
            logo.Draw(&dc, {2500, -1620, 6500, -2920}, {0, 0, logo.GetWidth(), logo.GetHeight()});
        }
    }
    return ReadFileBytes(path);
}

TEST(QtDib, PdfStoresTheLogoOnceAndLossless)
{
    TempDir dir;
    for (const char* name : {"8 bit", "24 bit", "RLE8 with gaps"}) {
        SCOPED_TRACE(name);
        CDib logo;
        for (const dibforms::DibForm& form : dibforms::kForms)
            if (std::string(form.name) == name) logo.ReadFromHandle(Bytes(dibforms::MakeDibFile(form)));
        ASSERT_FALSE(logo.IsEmpty());
        const std::string pdf = ThreePagePdf(logo, dir.File("logo.pdf"));
        ASSERT_EQ(Count(pdf, "/Type /Page\n"), 3);
        // One image for all three pages (a picture with gaps has its transparency mask besides),
        // and no JPEG.
        const bool gaps = std::string(name).find("gaps") != std::string::npos;
        EXPECT_EQ(Count(pdf, "/Subtype /Image"), gaps ? 2 : 1);
        EXPECT_EQ(Count(pdf, "/DCTDecode"), 0);
    }
}

} // namespace
