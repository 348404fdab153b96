// kuvrender: prints without a window, through the same device context as the reader's printing.
//
//   kuvrender --calibration OUT.pdf|OUT.png
//       one A4 page with what the sheets draw with, laid over the page grid (PNG at 150 dpi)

#include "drawing/Dib.h"
#include "foundation/TextUtil.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtFonts.h"
#include "tools/kuvrender/Kalibrierung.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>

namespace {

constexpr int kFehler = 1;
constexpr int kAufruf = 2;
constexpr int kPngDpi = 150;

int Usage()
{
    std::fprintf(stderr,
                 "Aufruf:\n"
                 "  kuvrender --calibration AUSGABE.pdf|AUSGABE.png\n"
                 "      zeichnet eine A4-Kalibrierseite (Seitenraster, Textausrichtungen, Formeltext,\n"
                 "      Stifte, Flächen, Firmenlogo); PNG mit %d dpi\n",
                 kPngDpi);
    return kAufruf;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// One A4 portrait page drawn by `draw` into a PDF or a PNG. The logical origin is the page's
// top-left corner: a PDF has no unprintable margin.
bool RenderPage(const std::string& out, const std::function<void(CDC*)>& draw)
{
    const QString path = QString::fromStdString(out);
    if (EndsWith(out, ".pdf")) {
        QPdfWriter writer(path);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        writer.setResolution(1200);
        writer.setCreator(QStringLiteral("kuvrender"));
        QPainter painter;
        if (!painter.begin(&writer)) return false;
        CQtDc dc(&painter, writer.resolution());
        draw(&dc);
        return painter.end();
    }
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    QImage image(qRound(mm.width() / 25.4 * kPngDpi), qRound(mm.height() / 25.4 * kPngDpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(kPngDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kPngDpi / 0.0254));
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        CQtDc dc(&painter, kPngDpi);
        draw(&dc);
    }
    return image.save(path, "PNG");
}

// The company logo from the program folder, as the reader loads it at start-up.
void LoadLogo(CDib& logo)
{
    std::string folder;
    if (!GetProgramFolder(folder) || !LoadFirmenlogo(logo, folder))
        std::fprintf(stderr, "kuvrender: Datei mit Firmenlogo 'kuv.sys' nicht gefunden !!!\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetUpFonts();

    const QStringList args = QGuiApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QStringLiteral("--calibration")) {
        const std::string out = args[1].toStdString();
        if (!EndsWith(out, ".pdf") && !EndsWith(out, ".png")) return Usage();
        CDib logo;
        LoadLogo(logo);
        if (!RenderPage(out, [&](CDC* dc) { DrawKalibrierung(dc, logo); })) {
            std::fprintf(stderr, "kuvrender: kann nicht geschrieben werden: %s\n", out.c_str());
            return kFehler;
        }
        return 0;
    }
    return Usage();
}
