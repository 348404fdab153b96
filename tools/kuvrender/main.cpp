// kuvrender: prints without a window, through the same device context as the reader's printing.
//
//   kuvrender FILE.kuv [--protocol ID]... [--anteil-prozent] [--ohne-protokollnr] -o OUT.pdf | --png DIR
//       the protocol sheets of the named protocols (all, in load order, when none is named): one
//       A4 portrait PDF page per job page, or one PNG at 150 dpi per page (DIR/seite-001.png, ...)
//   kuvrender --calibration OUT.pdf|OUT.png
//       one A4 page with what the sheets draw with, laid over the page grid (PNG at 150 dpi)

#include "drawing/Dib.h"
#include "foundation/Einstellungen.h"
#include "foundation/OptionStore.h"
#include "foundation/Protokolle.h"
#include "foundation/TextUtil.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtOptionStore.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/ProtokollBlatt.h"
#include "tools/kuvrender/Kalibrierung.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kFehler = 1;
constexpr int kAufruf = 2;
constexpr int kPngDpi = 150;

int Usage()
{
    std::fprintf(stderr,
                 "Aufruf:\n"
                 "  kuvrender DATEI.kuv [--protocol ID]... [--anteil-prozent] [--ohne-protokollnr]\n"
                 "            -o AUSGABE.pdf | --png ORDNER\n"
                 "      druckt die Protokollblätter der genannten Protokolle (ohne --protocol alle, in der\n"
                 "      Reihenfolge des Projekts): eine A4-Seite im Hochformat je Druckseite in eine PDF-Datei,\n"
                 "      oder je Druckseite ein PNG mit %d dpi (ORDNER/seite-001.png, ...)\n"
                 "      --anteil-prozent     Anteile in Prozent drucken\n"
                 "      --ohne-protokollnr   die Protokollnummer im Kopfblock nicht drucken\n"
                 "      ohne diese beiden Schalter gelten die Druckoptionen des Programms\n"
                 "  kuvrender --calibration AUSGABE.pdf|AUSGABE.png\n"
                 "      zeichnet eine A4-Kalibrierseite (Seitenraster, Textausrichtungen, Formeltext,\n"
                 "      Stifte, Flächen, Firmenlogo); PNG mit %d dpi\n",
                 kPngDpi, kPngDpi);
    return kAufruf;
}

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// The size of an A4 page in pixels at the PNG resolution.
QImage NeuesPngBild()
{
    const QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    QImage image(qRound(mm.width() / 25.4 * kPngDpi), qRound(mm.height() / 25.4 * kPngDpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(kPngDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kPngDpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

bool ZeichnePng(const QString& path, const std::function<void(CDC*)>& draw)
{
    QImage image = NeuesPngBild();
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

// `seiten` A4 portrait pages into one PDF, page n (from 1) drawn by `draw`. The logical origin is
// the page's top-left corner: a PDF has no unprintable margin.
bool ZeichnePdf(const std::string& out, int seiten, const std::function<void(CDC*, int)>& draw)
{
    QPdfWriter writer(QString::fromStdString(out));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
    writer.setResolution(1200);
    writer.setCreator(QStringLiteral("kuvrender"));
    QPainter painter;
    if (!painter.begin(&writer)) return false;
    for (int n = 1; n <= seiten; ++n) {
        if (n > 1 && !writer.newPage()) return false;
        CQtDc dc(&painter, writer.resolution());
        draw(&dc, n);
    }
    return painter.end();
}

// One A4 portrait page drawn by `draw` into a PDF or a PNG.
bool RenderPage(const std::string& out, const std::function<void(CDC*)>& draw)
{
    if (EndsWith(out, ".pdf")) return ZeichnePdf(out, 1, [&](CDC* dc, int) { draw(dc); });
    return ZeichnePng(QString::fromStdString(out), draw);
}

// The company logo from the program folder, as the reader loads it at start-up.
void LoadLogo(CDib& logo)
{
    std::string folder;
    if (!GetProgramFolder(folder) || !LoadFirmenlogo(logo, folder))
        std::fprintf(stderr, "kuvrender: Datei mit Firmenlogo 'kuv.sys' nicht gefunden !!!\n");
}

// What the command line asks to print.
struct Druckauftrag {
    std::string datei;
    std::vector<std::string> protokolle;
    std::string pdf;
    std::string pngOrdner;
    bool anteilProzent = false;
    bool ohneProtokollnr = false;
};

std::optional<Druckauftrag> LiesAufruf(const QStringList& args)
{
    Druckauftrag auftrag;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const std::string arg = args[i].toStdString();
        const bool mitWert = arg == "--protocol" || arg == "-o" || arg == "--png";
        if (mitWert && i + 1 >= args.size()) return std::nullopt;
        if (arg == "--protocol") auftrag.protokolle.push_back(args[++i].toStdString());
        else if (arg == "-o") auftrag.pdf = args[++i].toStdString();
        else if (arg == "--png") auftrag.pngOrdner = args[++i].toStdString();
        else if (arg == "--anteil-prozent") auftrag.anteilProzent = true;
        else if (arg == "--ohne-protokollnr") auftrag.ohneProtokollnr = true;
        else if (arg.starts_with("-") || !auftrag.datei.empty()) return std::nullopt;
        else auftrag.datei = arg;
    }
    if (auftrag.datei.empty() || auftrag.pdf.empty() == auftrag.pngOrdner.empty()) return std::nullopt;
    return auftrag;
}

int DruckeProtokolle(const Druckauftrag& auftrag)
{
    CProtokolle projekt;
    if (!projekt.Load(auftrag.datei)) {
        std::fprintf(stderr, "kuvrender: Datei kann nicht gelesen werden: %s\n", auftrag.datei.c_str());
        return kFehler;
    }

    CDruckseitenVerwaltung seiten;
    const DRUCKAUFTRAG_LUECKEN luecken = auftrag.protokolle.empty()
                                             ? BuildDruckseitenAlle(seiten, projekt)
                                             : BuildDruckseiten(seiten, projekt, auftrag.protokolle);
    for (const std::string& id : luecken.unbekannt)
        std::fprintf(stderr, "kuvrender: Protokoll nicht gefunden: %s\n", id.c_str());
    if (!luecken.unbekannt.empty()) return kFehler;
    for (const std::string& id : luecken.ohneBlatt)
        std::fprintf(stderr, "kuvrender: Protokoll %s hat keine Prüfart mit Protokollblatt und wird übersprungen\n",
                     id.c_str());
    const int anzahl = seiten.GetDruckseitenCount();
    if (anzahl == 0) {
        std::fprintf(stderr, "kuvrender: Der Druckauftrag hat keine Seiten.\n");
        return kFehler;
    }

    // The two print options: from the command line when either switch is given, otherwise from
    // the program's settings, read again before every page as the program does.
    CMemoryOptionStore vorgabe;
    CQtOptionStore einstellungen;
    IOptionStore* store = &einstellungen;
    if (auftrag.anteilProzent || auftrag.ohneProtokollnr) {
        vorgabe.SetDword(kDruckOptionenSchluessel, kAnteilAlsProzentWert, auftrag.anteilProzent ? 1 : 0);
        vorgabe.SetDword(kDruckOptionenSchluessel, kProtokollnrDruckenWert, auftrag.ohneProtokollnr ? 0 : 1);
        store = &vorgabe;
    }
    const COptionStoreScope scope(store);

    CDib logo;
    LoadLogo(logo);
    SetFirmenlogo(logo.IsEmpty() ? nullptr : &logo);
    struct LogoZurueck {
        ~LogoZurueck() { SetFirmenlogo(nullptr); }
    } logoZurueck;

    // The page rectangle of A4 paper without an unprintable margin.
    const CRect rect = GetDruckRect(0, 0, 210, 297);
    const auto drucke = [&](CDC* dc, int n) {
        Einstellungen().ReadDruckOptionen();
        seiten.PrintDruckseite(n, dc, rect);
    };

    if (!auftrag.pdf.empty()) {
        if (!ZeichnePdf(auftrag.pdf, anzahl, drucke)) {
            std::fprintf(stderr, "kuvrender: kann nicht geschrieben werden: %s\n", auftrag.pdf.c_str());
            return kFehler;
        }
        return 0;
    }

    std::error_code ec;
    std::filesystem::create_directories(auftrag.pngOrdner, ec);
    if (!std::filesystem::is_directory(auftrag.pngOrdner, ec)) {
        std::fprintf(stderr, "kuvrender: Ordner kann nicht angelegt werden: %s\n", auftrag.pngOrdner.c_str());
        return kFehler;
    }
    for (int n = 1; n <= anzahl; ++n) {
        const QString path = QDir(QString::fromStdString(auftrag.pngOrdner)).filePath(QString::asprintf("seite-%03d.png", n));
        if (!ZeichnePng(path, [&](CDC* dc) { drucke(dc, n); })) {
            std::fprintf(stderr, "kuvrender: kann nicht geschrieben werden: %s\n", path.toStdString().c_str());
            return kFehler;
        }
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    SetUpFonts();

    const QStringList args = QGuiApplication::arguments().mid(1);
    if (!args.isEmpty() && args[0] == QStringLiteral("--calibration")) {
        if (args.size() != 2) return Usage();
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
    const std::optional<Druckauftrag> auftrag = LiesAufruf(args);
    if (!auftrag) return Usage();
    return DruckeProtokolle(*auftrag);
}
