#include "platform/qt/QtDruckjob.h"

#include "foundation/Einstellungen.h"
#include "foundation/OptionStore.h"
#include "platform/qt/QtDc.h"

#include <QBuffer>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The page objects of a PDF as Qt writes them ("/Type /Page", not "/Type /Pages").
int PdfSeiten(const QByteArray& pdf)
{
    const std::string_view text(pdf.constData(), static_cast<std::size_t>(pdf.size()));
    constexpr std::string_view kSeite = "/Type /Page";
    int seiten = 0;
    for (std::size_t pos = text.find(kSeite); pos != std::string_view::npos; pos = text.find(kSeite, pos + 1))
        if (pos + kSeite.size() < text.size() && text[pos + kSeite.size()] != 's') ++seiten;
    return seiten;
}

// An A4 PDF written into memory.
struct PdfInMemory {
    QBuffer buffer;
    QPdfWriter writer{&buffer};
    explicit PdfInMemory(QMarginsF margins = QMarginsF())
    {
        buffer.open(QIODevice::WriteOnly);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, margins, QPageLayout::Millimeter));
        writer.setResolution(600);
    }
};

// A small white page at 100 dpi.
QImage LeeresBild()
{
    QImage bild(200, 300, QImage::Format_RGB32);
    bild.setDotsPerMeterX(qRound(100 / 0.0254));
    bild.setDotsPerMeterY(qRound(100 / 0.0254));
    bild.fill(Qt::white);
    return bild;
}

} // namespace

TEST(QtDruckjobTest, PdfPagesComeInOrderAndEachReadsTheOptionsAfresh)
{
    CMemoryOptionStore store;
    store.SetDword(kDruckOptionenSchluessel, kProtokollnrDruckenWert, 0);
    const COptionStoreScope scope(&store);

    PdfInMemory pdf;
    CQtDruckjob job(3);
    std::vector<int> seiten;
    std::vector<bool> nummern;
    ASSERT_TRUE(job.Drucke(&pdf.writer, [&](CDC* dc, int n) {
        seiten.push_back(n);
        EXPECT_NE(dc, nullptr);
        const auto* qtDc = dynamic_cast<CQtDc*>(dc);
        EXPECT_TRUE(qtDc && qtDc->Dpi() == 600.0);
        nummern.push_back(Einstellungen().GetProtokollnrDrucken());
        // Another program turns the option over while this page prints; the next page sees it.
        store.SetDword(kDruckOptionenSchluessel, kProtokollnrDruckenWert, n % 2);
        dc->Rectangle(1000, -1000, 2000, -2000);
        return true;
    }));
    EXPECT_EQ(seiten, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(nummern, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(PdfSeiten(pdf.buffer.data()), 3);
}

TEST(QtDruckjobTest, OnlyThePagesOfTheRangeArePrinted)
{
    struct Case {
        int seiten;
        int von;
        int bis;
        std::vector<int> gedruckt;
    };
    const Case cases[] = {
        {5, 0, 0, {1, 2, 3, 4, 5}}, // the print dialog's "all pages"
        {5, 2, 4, {2, 3, 4}},
        {5, 4, 0, {4, 5}},
        {5, 0, 2, {1, 2}},
        {5, 3, 9, {3, 4, 5}}, // cut to the job
        {5, 5, 5, {5}},
        {5, 4, 2, {}},
        {5, 6, 8, {}},
        {0, 0, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.seiten) + " Seiten, " + std::to_string(c.von) + " bis " + std::to_string(c.bis));
        PdfInMemory pdf;
        CQtDruckjob job(c.seiten);
        job.SetSeitenbereich(c.von, c.bis);
        std::vector<int> gedruckt;
        const bool ok = job.Drucke(&pdf.writer, [&](CDC*, int n) {
            gedruckt.push_back(n);
            return true;
        });
        EXPECT_EQ(gedruckt, c.gedruckt);
        // An empty range is a failure and leaves the device untouched: no empty PDF page.
        EXPECT_EQ(ok, !c.gedruckt.empty());
        EXPECT_EQ(PdfSeiten(pdf.buffer.data()), static_cast<int>(c.gedruckt.size()));
    }
}

TEST(QtDruckjobTest, APageThatFailsStopsTheJob)
{
    PdfInMemory pdf;
    CQtDruckjob job(4);
    std::vector<int> gedruckt;
    EXPECT_FALSE(job.Drucke(&pdf.writer, [&](CDC*, int n) {
        gedruckt.push_back(n);
        return n != 2;
    }));
    EXPECT_EQ(gedruckt, (std::vector<int>{1, 2}));

    gedruckt.clear();
    std::vector<int> fertig;
    EXPECT_FALSE(job.DruckeBilder(
        LeeresBild(),
        [&](CDC*, int n) {
            gedruckt.push_back(n);
            return true;
        },
        [&](int n, const QImage&) {
            fertig.push_back(n);
            return n != 3; // the third image cannot be saved
        }));
    EXPECT_EQ(gedruckt, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(fertig, (std::vector<int>{1, 2, 3}));
}

// Each image page starts blank, is drawn at the image's resolution with the logical origin in its
// top-left corner, and reaches the caller with its page number.
TEST(QtDruckjobTest, EveryImagePageIsDrawnOnAFreshImage)
{
    CQtDruckjob job(3);
    std::vector<int> fertig;
    ASSERT_TRUE(job.DruckeBilder(
        LeeresBild(),
        [&](CDC* dc, int n) {
            // Page n: a black bar n × 2.54 mm wide and 2.54 mm high in the top-left corner.
            const CBrush schwarz(RGB(0, 0, 0));
            dc->FillRect(CRect{0, 0, 254 * n, -254}, schwarz);
            return true;
        },
        [&](int n, const QImage& bild) {
            fertig.push_back(n);
            EXPECT_EQ(bild.size(), QSize(200, 300));
            // 100 dpi: 2.54 mm are 10 pixels.
            EXPECT_EQ(qGray(bild.pixel(0, 0)), 0);
            EXPECT_EQ(qGray(bild.pixel(10 * n - 1, 9)), 0);
            EXPECT_EQ(qGray(bild.pixel(10 * n + 1, 5)), 255) << "page " << n << " shows an earlier page";
            EXPECT_EQ(qGray(bild.pixel(5, 11)), 255);
            return true;
        }));
    EXPECT_EQ(fertig, (std::vector<int>{1, 2, 3}));
}

TEST(QtDruckjobTest, ThePrintableAreaOfTheDevice)
{
    struct Case {
        const char* name;
        QMarginsF margins; // mm: left, top, right, bottom
        DRUCKBEREICH bereich;
    };
    const Case cases[] = {
        {"PDF ohne Rand", QMarginsF(), {0, 0, 210, 297}},
        {"Drucker mit Rand", QMarginsF(6.35, 4.2, 6.35, 12.7), {635, 420, 197, 280}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PdfInMemory pdf(c.margins);
        EXPECT_EQ(CQtDruckjob::GetDruckbereich(pdf.writer), c.bereich);
    }

    QImage a4(1240, 1754, QImage::Format_RGB32);
    a4.setDotsPerMeterX(qRound(150 / 0.0254));
    a4.setDotsPerMeterY(qRound(150 / 0.0254));
    EXPECT_EQ(CQtDruckjob::GetDruckbereich(a4), (DRUCKBEREICH{0, 0, 210, 297}));
}

TEST(QtDruckjobTest, APrintableAreaTooSmallForThePageGetsItSmaller)
{
    struct Case {
        const char* name;
        QPageSize::PageSizeId papier;
        QPageLayout::Orientation lage;
        QMarginsF margins; // mm: left, top, right, bottom
        DRUCKBEREICH bereich;
        double massstab;
    };
    const Case cases[] = {
        {"PDF ohne Rand", QPageSize::A4, QPageLayout::Portrait, QMarginsF(), {0, 0, 210, 297}, 1.0},
        {"10 mm", QPageSize::A4, QPageLayout::Portrait, QMarginsF(10, 10, 0, 0), {1000, 1000, 200, 287}, 1.0},
        {"quer ohne Rand", QPageSize::A4, QPageLayout::Landscape, QMarginsF(), {0, 0, 297, 210}, 1.0},
        // The area a page is made for, and drawn smaller by the narrower of the two sides.
        {"30 mm", QPageSize::A4, QPageLayout::Portrait, QMarginsF(30, 30, 30, 30), {0, 0, 200, 287}, 150.0 / 200},
        {"quer 30 mm", QPageSize::A4, QPageLayout::Landscape, QMarginsF(30, 30, 30, 30), {0, 0, 287, 200},
         150.0 / 200},
        {"unten 30 mm", QPageSize::A4, QPageLayout::Portrait, QMarginsF(0, 0, 0, 30), {0, 0, 200, 287}, 267.0 / 287},
        // Room enough, but the page would begin left of the printable area: it is laid out on it.
        {"A3, links 30 mm", QPageSize::A3, QPageLayout::Portrait, QMarginsF(30, 0, 0, 0), {0, 0, 200, 287}, 1.0},
        {"Letter", QPageSize::Letter, QPageLayout::Portrait, QMarginsF(), {0, 0, 200, 287}, 279.0 / 287},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QPageLayout layout(QPageSize(c.papier), c.lage, c.margins, QPageLayout::Millimeter);
        const SEITENABBILDUNG abbildung = CQtDruckjob::GetSeitenabbildung(layout);
        EXPECT_EQ(abbildung.bereich, c.bereich);
        EXPECT_NEAR(abbildung.massstab, c.massstab, 0.005);
    }
}
