// kuvrender: prints without a window, through the same device context and page loop as the
// reader's printing.
//
//   kuvrender FILE.kuv [--protocol ID]... [--anteil-prozent] [--ohne-protokollnr]
//             [-o OUT.pdf] [--png DIR] [--trace OUT.json]
//       the protocol sheets of the named protocols (all, in load order, when none is named), into
//       any of: one A4 portrait PDF page per job page, one PNG at 150 dpi per page
//       (DIR/seite-001.png, ...), and the JSON trace of every drawing call per page (Trace.h)
//   kuvrender FILE.kuv --zusammenstellung [--messung ID:LFDNR]... [--anteil-prozent]
//             [--ohne-protokollnr] [-o OUT.pdf] [--png DIR] [--trace OUT.json]
//       the results summary of the named measurements (every measurement of every protocol, in
//       load order, when none is named) on A4 landscape, into the same outputs
//   kuvrender --calibration OUT.pdf|OUT.png
//       one A4 page with what the sheets draw with, laid over the page grid (PNG at 150 dpi)
//   kuvrender --blatt CODE BLOCK2.txt OUT.pdf|OUT.png
//       one page of a sheet code through the sheet dispatcher, with an empty header block and
//       sheet block 1 and sheet block 2 read from a UTF-8 text file: for sheet codes that no test
//       type prints, such as the older diagram layouts 24 and 25

#include "drawing/Dib.h"
#include "foundation/AusgabeDatei.h"
#include "foundation/Codepage.h"
#include "foundation/Einstellungen.h"
#include "foundation/Message.h"
#include "foundation/OptionStore.h"
#include "foundation/Protokolle.h"
#include "foundation/Prozessschutz.h"
#include "foundation/Standardkanaele.h"
#include "foundation/SatzDatei.h"
#include "foundation/TextUtil.h"
#include "platform/gdi/RecordingDc.h"
#include "platform/qt/QtAusgabe.h"
#include "platform/qt/QtDc.h"
#include "platform/qt/QtDruckjob.h"
#include "platform/qt/QtFonts.h"
#include "platform/qt/QtOptionStore.h"
#include "platform/qt/Speicher.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/eckdaten/EckdatenDruck.h"
#include "sheets/eckdaten/EckdatenZeile.h"
#include "sheets/ProtokollBlatt.h"
#include "sheets/versuche/Versuch.h"
#include "tools/kuvrender/Kalibrierung.h"
#include "tools/kuvrender/Trace.h"

#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <functional>
#include <filesystem>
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
                 "            [-o AUSGABE.pdf] [--png ORDNER] [--trace AUSGABE.json]\n"
                 "      druckt die Protokollblätter der genannten Protokolle (ohne --protocol alle, in der\n"
                 "      Reihenfolge des Projekts) in mindestens eine der Ausgaben:\n"
                 "      -o        eine A4-Seite im Hochformat je Druckseite in eine PDF-Datei\n"
                 "      --png     je Druckseite ein PNG mit %d dpi (ORDNER/seite-001.png, ...)\n"
                 "      --trace   jeden Zeichenaufruf je Druckseite als JSON, in 0,01 mm (y nach oben)\n"
                 "      --anteil-prozent     Anteile in Prozent drucken\n"
                 "      --ohne-protokollnr   die Protokollnummer im Kopfblock nicht drucken\n"
                 "      ohne diese beiden Schalter gelten die Druckoptionen des Programms\n"
                 "  kuvrender DATEI.kuv --zusammenstellung [--messung ID:LFDNR]... [--anteil-prozent]\n"
                 "            [--ohne-protokollnr] [-o AUSGABE.pdf] [--png ORDNER] [--trace AUSGABE.json]\n"
                 "      druckt die Zusammenstellung der Prüfergebnisse der genannten Messungen (ohne\n"
                 "      --messung alle Messungen aller Protokolle, in der Reihenfolge des Projekts) im\n"
                 "      Querformat in dieselben Ausgaben\n"
                 "  kuvrender --calibration AUSGABE.pdf|AUSGABE.png\n"
                 "      zeichnet eine A4-Kalibrierseite (Seitenraster, Textausrichtungen, Formeltext,\n"
                 "      Stifte, Flächen, Firmenlogo); PNG mit %d dpi\n"
                 "  kuvrender --blatt CODE BLOCK2.txt AUSGABE.pdf|AUSGABE.png\n"
                 "      zeichnet eine Seite des Blattcodes mit leerem Kopfblock und Blattblock 1 und dem\n"
                 "      Blattblock 2 aus der Textdatei (etwa die älteren Diagrammblätter 24 und 25)\n",
                 kPngDpi, kPngDpi);
    return kAufruf;
}

int Fehler(const char* was, const std::string& name)
{
    std::fprintf(stderr, "kuvrender: %s: %s\n", was, name.c_str());
    return kFehler;
}

// An input that cannot be read, named with the reason.
int Lesefehler(const std::string& name, const LESEFEHLER& fehler)
{
    return Fehler("Datei kann nicht gelesen werden", name + ": " + LesefehlerText(fehler));
}

// The project as the reader loads it; false, with the reason on stderr, when the file cannot be
// read or holds nothing of a project. A damaged metadata record or title list is named on stderr
// too, but what is sound is loaded and printed, and the run ends with status 1 (Beschaedigt).
bool Lade(CProtokolle& projekt, const std::string& datei)
{
    const std::string fehler = LadeProjekt(projekt, datei);
    const std::vector<std::string> zeilen = fehler.empty() ? SchadensMeldungen(projekt, datei) : std::vector{fehler};
    for (const std::string& zeile : zeilen) std::fprintf(stderr, "kuvrender: %s\n", zeile.c_str());
    return fehler.empty();
}

// The status of a print job that was written: 1 when a record of its project is damaged.
int Beschaedigt(const CProtokolle& projekt) { return projekt.GetBeschaedigteSaetze().empty() ? 0 : kFehler; }

bool EndsWith(std::string_view text, std::string_view suffix)
{
    return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// A blank A4 page in pixels at the PNG resolution; every PNG page starts as a copy of it.
QImage NeuesPngBild(bool querformat = false)
{
    QSizeF mm = QPageSize(QPageSize::A4).size(QPageSize::Millimeter);
    if (querformat) mm.transpose();
    QImage image(qRound(mm.width() / 25.4 * kPngDpi), qRound(mm.height() / 25.4 * kPngDpi), QImage::Format_RGB32);
    image.setDotsPerMeterX(qRound(kPngDpi / 0.0254));
    image.setDotsPerMeterY(qRound(kPngDpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

// A4 without an unprintable margin: a PDF has none.
QPageLayout A4Layout(bool querformat = false)
{
    return QPageLayout(QPageSize(QPageSize::A4), querformat ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF());
}

// An output that could not be written, named with the reason.
int Ausgabefehler(const CAusgabeDatei& datei)
{
    std::fprintf(stderr, "kuvrender: %s\n", datei.GetMeldung("", datei.GetZiel()).c_str());
    return kFehler;
}

// The job's pages into one PDF, written whole or not at all and never over the project read.
int DruckePdf(CQtDruckjob& job, const std::string& out, const std::string& projekt,
              const CQtDruckjob::SeiteZeichnen& zeichne, bool querformat = false)
{
    CAusgabeDatei datei(out);
    datei.Schuetze(projekt);
    const bool ok = SchreibePdf(datei, A4Layout(querformat), 1200, QStringLiteral("kuvrender"),
                                [&](QPdfWriter& writer) { return job.Drucke(&writer, zeichne); });
    return ok ? 0 : Ausgabefehler(datei);
}

// The job's pages as PNGs, each starting as a copy of `leer`; `pfad` names the file of page n.
// Each file is written whole or not at all; the first that fails ends the job.
int DruckePngs(CQtDruckjob& job, const QImage& leer, const std::function<std::string(int)>& pfad,
               const std::string& projekt, const CQtDruckjob::SeiteZeichnen& zeichne)
{
    int ergebnis = 0;
    const bool ok = job.DruckeBilder(leer, zeichne, [&](int n, const QImage& bild) {
        CAusgabeDatei datei(pfad(n));
        datei.Schuetze(projekt);
        if (SchreibePng(datei, bild)) return true;
        ergebnis = Ausgabefehler(datei);
        return false;
    });
    return ok || ergebnis != 0 ? ergebnis : Fehler("Seite kann nicht gezeichnet werden", pfad(1));
}

// The PNG folder, made when it is missing; a file name for page n in it. Nothing, with the reason
// on stderr, when it cannot be made.
std::optional<std::function<std::string(int)>> PngOrdner(const std::string& ordner)
{
    std::error_code ec;
    std::filesystem::create_directories(ordner, ec);
    // A file of that name that is there already is no folder to write into.
    if (!ec && !std::filesystem::is_directory(ordner, ec) && !ec) ec = std::make_error_code(std::errc::not_a_directory);
    if (ec) {
        Fehler("Ordner kann nicht angelegt werden", ordner + ": " + CAusgabeDatei::Systemtext(ec.value(), ordner));
        return std::nullopt;
    }
    return [ordner](int n) { return (std::filesystem::path(ordner) / fmt::format("seite-{:03d}.png", n)).string(); };
}

// The page rectangle of a device with this printable area, as the view computes it.
CRect DruckRect(const DRUCKBEREICH& b) { return GetDruckRect(b.offsetX, b.offsetY, b.horzSize, b.vertSize); }

// The company logo from the program folder, as the reader loads it at start-up.
void LoadLogo(CDib& logo)
{
    std::string folder;
    LOGOFEHLER fehler;
    if (!GetProgramFolder(folder)) fehler.art = LOGOFEHLER::Art::Fehlt;
    if (fehler.art != LOGOFEHLER::Art::Keiner || !LoadFirmenlogo(logo, folder, &fehler))
        std::fprintf(stderr, "kuvrender: %s\n", LogoMeldung(fehler).c_str());
}

int DruckeKalibrierung(const std::string& out)
{
    CDib logo;
    LoadLogo(logo);
    CQtDruckjob job(1);
    const auto zeichne = [&](CDC* dc, int) {
        DrawKalibrierung(dc, logo);
        return true;
    };
    return EndsWith(out, ".pdf") ? DruckePdf(job, out, {}, zeichne)
                                 : DruckePngs(job, NeuesPngBild(), [&](int) { return out; }, {}, zeichne);
}

// What the command line asks to print.
struct Druckauftrag {
    std::string datei;
    std::vector<std::string> protokolle;
    bool zusammenstellung = false;
    std::vector<std::string> messungen; // ID:LFDNR
    std::string pdf;
    std::string pngOrdner;
    std::string trace;
    bool anteilProzent = false;
    bool ohneProtokollnr = false;
};

std::optional<Druckauftrag> LiesAufruf(const std::vector<std::string>& args)
{
    Druckauftrag auftrag;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool mitWert = arg == "--protocol" || arg == "--messung" || arg == "-o" || arg == "--png" ||
                             arg == "--trace";
        if (mitWert && i + 1 >= args.size()) return std::nullopt;
        if (arg == "--protocol") auftrag.protokolle.push_back(args[++i]);
        else if (arg == "--messung") auftrag.messungen.push_back(args[++i]);
        else if (arg == "--zusammenstellung") auftrag.zusammenstellung = true;
        else if (arg == "-o") auftrag.pdf = args[++i];
        else if (arg == "--png") auftrag.pngOrdner = args[++i];
        else if (arg == "--trace") auftrag.trace = args[++i];
        else if (arg == "--anteil-prozent") auftrag.anteilProzent = true;
        else if (arg == "--ohne-protokollnr") auftrag.ohneProtokollnr = true;
        else if (arg.starts_with("-") || !auftrag.datei.empty()) return std::nullopt;
        else auftrag.datei = arg;
    }
    if (auftrag.datei.empty() || (auftrag.pdf.empty() && auftrag.pngOrdner.empty() && auftrag.trace.empty()))
        return std::nullopt;
    // Protocols name sheets, measurements name summary rows.
    if (auftrag.zusammenstellung ? !auftrag.protokolle.empty() : !auftrag.messungen.empty()) return std::nullopt;
    return auftrag;
}

// Every page of the job on the recording device context, written as one JSON document as the
// pages are drawn. Texts are measured and laid out as the PDF's device does, so that the trace
// records the lines and positions the PDF shows.
int SchreibeTrace(CQtDruckjob& job, const std::string& pfad, const std::string& datei,
                  const std::function<bool(int, RecordingDc&, std::string&, int&)>& zeichne)
{
    CTraceDatei trace(pfad, datei, datei);
    if (!trace.Offen()) return Ausgabefehler(trace.GetDatei());
    CQtTextmetrik metrik;
    const bool gezeichnet = job.FuerJedeSeite([&](int n) {
        RecordingDc dc;
        dc.SetTextmetrik(&metrik);
        std::string protokoll;
        int seiteImProtokoll = 0;
        const bool ok = zeichne(n, dc, protokoll, seiteImProtokoll);
        return trace.Seite(n, protokoll, seiteImProtokoll, dc) && ok;
    });
    if (gezeichnet && trace.Schliesse()) return 0;
    return trace.GetDatei().GetFehlerart() != CAusgabeDatei::Fehlerart::Keiner ? Ausgabefehler(trace.GetDatei())
                                                                              : Fehler("Seite kann nicht gezeichnet werden", pfad);
}

// The two print options: from the command line when either switch is given, otherwise from the
// program's settings; the page loop reads them again before every page, as the reader does.
struct Druckoptionen {
    explicit Druckoptionen(const Druckauftrag& auftrag)
    {
        if (auftrag.anteilProzent || auftrag.ohneProtokollnr) {
            vorgabe.SetDword(kDruckOptionenSchluessel, kAnteilAlsProzentWert, auftrag.anteilProzent ? 1 : 0);
            vorgabe.SetDword(kDruckOptionenSchluessel, kProtokollnrDruckenWert, auftrag.ohneProtokollnr ? 0 : 1);
            store = &vorgabe;
        }
        scope.emplace(store);
    }
    CMemoryOptionStore vorgabe;
    CQtOptionStore einstellungen;
    IOptionStore* store = &einstellungen;
    std::optional<COptionStoreScope> scope;
};

// The company logo for the sheets and the summary while the job runs.
struct Logo {
    Logo()
    {
        LoadLogo(dib);
        SetFirmenlogo(dib.IsEmpty() ? nullptr : &dib);
    }
    ~Logo() { SetFirmenlogo(nullptr); }
    Logo(const Logo&) = delete;
    Logo& operator=(const Logo&) = delete;
    CDib dib;
};

int DruckeBlatt(const std::string& codeText, const std::string& block2Datei, const std::string& out)
{
    int code = 0;
    const auto [ende, fehler] = std::from_chars(codeText.data(), codeText.data() + codeText.size(), code);
    if (fehler != std::errc{} || ende != codeText.data() + codeText.size()) return Usage();
    std::string block2;
    LESEFEHLER lesefehler;
    if (!ReadWholeFile(block2Datei, block2, &lesefehler)) return Lesefehler(block2Datei, lesefehler);
    // The sheets take UTF-8; random bytes would be drawn as a page of replacement characters.
    if (!IsValidUtf8(block2)) return Fehler("Datei ist kein UTF-8-Text", block2Datei);
    while (!block2.empty() && (block2.back() == '\n' || block2.back() == '\r')) block2.pop_back();

    const Logo logo;
    CQtDruckjob job(1);
    const bool pdf = EndsWith(out, ".pdf");
    const CRect rect = DruckRect(pdf ? CQtDruckjob::GetDruckbereich(A4Layout())
                                     : CQtDruckjob::GetDruckbereich(NeuesPngBild()));
    const auto zeichne = [&](CDC* dc, int) {
        CProtokollBlatt blatt;
        blatt.Init(nullptr);
        blatt.DrawBlatt(dc, rect, code, {"", "", block2}, KOPFTEXT{}, "", "");
        return true;
    };
    return pdf ? DruckePdf(job, out, block2Datei, zeichne)
               : DruckePngs(job, NeuesPngBild(), [&](int) { return out; }, block2Datei, zeichne);
}

int DruckeProtokolle(const Druckauftrag& auftrag)
{
    CProtokolle projekt;
    if (!Lade(projekt, auftrag.datei)) return kFehler;

    CDruckseitenVerwaltung seiten;
    const DRUCKAUFTRAG_LUECKEN luecken = auftrag.protokolle.empty()
                                             ? BuildDruckseitenAlle(seiten, projekt)
                                             : BuildDruckseiten(seiten, projekt, auftrag.protokolle);
    for (const std::string& id : luecken.unbekannt)
        std::fprintf(stderr, "kuvrender: %s: Protokoll nicht gefunden: %s\n", auftrag.datei.c_str(), id.c_str());
    if (!luecken.unbekannt.empty()) return kFehler;
    for (const std::string& id : luecken.ohneBlatt)
        std::fprintf(stderr, "kuvrender: %s: Protokoll %s hat keine Prüfart mit Protokollblatt und wird übersprungen\n",
                     auftrag.datei.c_str(), id.c_str());
    if (seiten.GetDruckseitenCount() == 0) return Fehler("Der Druckauftrag hat keine Seiten", auftrag.datei);

    const Druckoptionen optionen(auftrag);
    const Logo logo;

    CQtDruckjob job(seiten.GetDruckseitenCount());

    // The trace is drawn on the page of the PDF.
    if (!auftrag.trace.empty()) {
        const CRect rect = DruckRect(CQtDruckjob::GetDruckbereich(A4Layout()));
        const auto zeichne = [&](int n, RecordingDc& dc, std::string& protokoll, int& seiteImProtokoll) {
            const bool ok = seiten.PrintDruckseite(n, &dc, rect);
            if (const DRUCKSEITE* seite = seiten.GetDruckseite(n)) {
                protokoll = seite->versuch->GetID();
                seiteImProtokoll = seite->seite;
            }
            return ok;
        };
        if (const int fehler = SchreibeTrace(job, auftrag.trace, auftrag.datei, zeichne)) return fehler;
    }

    if (!auftrag.pdf.empty()) {
        const CRect rect = DruckRect(CQtDruckjob::GetDruckbereich(A4Layout()));
        const auto zeichne = [&](CDC* dc, int n) { return seiten.PrintDruckseite(n, dc, rect); };
        if (const int fehler = DruckePdf(job, auftrag.pdf, auftrag.datei, zeichne)) return fehler;
    }

    if (!auftrag.pngOrdner.empty()) {
        const auto pfad = PngOrdner(auftrag.pngOrdner);
        if (!pfad) return kFehler;
        const QImage leer = NeuesPngBild();
        const CRect rect = DruckRect(CQtDruckjob::GetDruckbereich(leer));
        const auto zeichne = [&](CDC* dc, int n) { return seiten.PrintDruckseite(n, dc, rect); };
        if (const int fehler = DruckePngs(job, leer, *pfad, auftrag.datei, zeichne)) return fehler;
    }
    return Beschaedigt(projekt);
}

// The rows the command line names (ID:LFDNR, the first measurement with that running number), or
// every measurement of every protocol in load order. False, with the reason on stderr, when a
// name is malformed or names nothing of the project.
bool SummenZeilen(const CProtokolle& projekt, const std::string& datei, const std::vector<std::string>& namen,
                  std::vector<PROJEKTMESSUNG>& zeilen)
{
    if (namen.empty()) {
        zeilen = GetAlleMessungen(projekt);
        return true;
    }
    bool ok = true;
    for (const std::string& name : namen) {
        PROJEKTMESSUNG gefunden;
        switch (FindMessungNachName(projekt, name, gefunden)) {
        case MESSUNGSNAME::Gefunden: zeilen.push_back(gefunden); continue;
        case MESSUNGSNAME::Unlesbar:
            std::fprintf(stderr, "kuvrender: Messung nicht als ID:LFDNR angegeben: %s\n", name.c_str());
            break;
        case MESSUNGSNAME::KeinProtokoll:
            std::fprintf(stderr, "kuvrender: %s: Protokoll nicht gefunden: %s\n", datei.c_str(),
                         name.substr(0, name.rfind(':')).c_str());
            break;
        case MESSUNGSNAME::KeineMessung:
            std::fprintf(stderr, "kuvrender: %s: Messung nicht gefunden: %s\n", datei.c_str(), name.c_str());
            break;
        }
        ok = false;
    }
    return ok;
}

// Fills the summary printer as the view does for the selected measurements, then measures and
// paginates on the device context; returns the page count.
int BaueZusammenstellung(CEckdatenDruck& druck, CProtokolle& projekt, const std::vector<PROJEKTMESSUNG>& zeilen, CDC* dc)
{
    druck.RemoveAllRows();
    druck.SetBezeichnung(projekt.GetMetadatenValue("massnahme_bezeichnung"));
    druck.SetProtNrPraefix(projekt.GetMetadatenValue("massnahme_protNrPraefix"));
    for (const PROJEKTMESSUNG& z : zeilen) druck.AddRow(BuildEckdatenZeile(*z.protokoll, z.messung, false), *z.protokoll);
    // The rows are measured for the columns that the print options show.
    Einstellungen().ReadDruckOptionen();
    return druck.BuildPages(dc);
}

int DruckeZusammenstellung(const Druckauftrag& auftrag)
{
    CProtokolle projekt;
    if (!Lade(projekt, auftrag.datei)) return kFehler;
    std::vector<PROJEKTMESSUNG> zeilen;
    if (!SummenZeilen(projekt, auftrag.datei, auftrag.messungen, zeilen)) return kFehler;

    const Druckoptionen optionen(auftrag);
    const Logo logo;
    const CRect rect = DruckRect(CQtDruckjob::GetDruckbereich(A4Layout(true)));

    // One job for every output, measured as it is printed: the trace records the PDF's pages.
    // Texts are laid out independently of the resolution, so the measuring needs no device.
    CEckdatenDruck druck;
    CQtDc mess(nullptr, 1200);
    const int seiten = BaueZusammenstellung(druck, projekt, zeilen, &mess);
    if (seiten == 0) return Fehler("Der Druckauftrag hat keine Seiten", auftrag.datei);
    CQtDruckjob job(seiten);

    if (!auftrag.trace.empty()) {
        const auto zeichne = [&](int n, RecordingDc& dc, std::string&, int&) {
            druck.PrintPage(n, &dc, rect);
            return true;
        };
        if (const int fehler = SchreibeTrace(job, auftrag.trace, auftrag.datei, zeichne)) return fehler;
    }

    if (!auftrag.pdf.empty()) {
        const auto zeichne = [&](CDC* dc, int n) {
            druck.PrintPage(n, dc, rect);
            return true;
        };
        if (const int fehler = DruckePdf(job, auftrag.pdf, auftrag.datei, zeichne, true)) return fehler;
    }

    if (!auftrag.pngOrdner.empty()) {
        const auto pfad = PngOrdner(auftrag.pngOrdner);
        if (!pfad) return kFehler;
        const QImage leer = NeuesPngBild(true);
        const CRect pngRect = DruckRect(CQtDruckjob::GetDruckbereich(leer));
        const auto zeichne = [&](CDC* dc, int n) {
            druck.PrintPage(n, dc, pngRect);
            return true;
        };
        if (const int fehler = DruckePngs(job, leer, *pfad, auftrag.datei, zeichne)) return fehler;
    }
    return Beschaedigt(projekt);
}

// Qt's own log lines speak English of the environment ("QStandardPaths: XDG_RUNTIME_DIR not set",
// a plugin that cannot be loaded) and are none of the tool's messages: shown only when asked for
// with Qt's own variables. A fatal one still says why the program ends.
void QtMeldungenNurAufWunsch()
{
    for (const char* name : {"QT_LOGGING_RULES", "QT_MESSAGE_PATTERN", "QT_DEBUG_PLUGINS"})
        if (!qEnvironmentVariableIsEmpty(name)) return;
    static QtMessageHandler standard = nullptr;
    standard = qInstallMessageHandler([](QtMsgType typ, const QMessageLogContext& ort, const QString& text) {
        if (typ == QtFatalMsg) standard(typ, ort, text);
    });
}

// What a command line names to be read, whether or not it is right: every name but those of the
// outputs. No line of the run may reach one of them through a standard stream.
std::vector<std::string> Eingaben(const std::vector<std::string>& args)
{
    if (!args.empty() && args[0] == "--calibration") return {};
    if (!args.empty() && args[0] == "--blatt")
        return std::vector<std::string>(args.begin() + 1, args.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(args.size(), 3)));
    std::vector<std::string> eingaben;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "-o" || args[i] == "--png" || args[i] == "--trace") ++i;
        else eingaben.push_back(args[i]);
    }
    return eingaben;
}

} // namespace

int main(int argc, char** argv)
{
    SchuetzeProzess();
    // File names are the bytes given: a name that is no UTF-8 text stays the name it is.
    const std::vector<std::string> args(argv + 1, argv + argc);
    // Before anything is said (the usage text, Qt, the fonts): no line reaches a file this run
    // reads through a standard stream.
    const bool blatt = !args.empty() && args[0] == "--blatt";
    if (!StandardkanaeleSchonen(Eingaben(args), "kuvrender", blatt ? "eine Datei, die gelesen wird" : "die Projektdatei, die gelesen wird"))
        return kFehler;
    QtMeldungenNurAufWunsch();
    SetzeSpeicherSchwellen();
    // What the rest of the program has to say (an unreadable settings file) is one of the tool's lines.
    SetMessageHandler([](const std::string& text) { std::fprintf(stderr, "kuvrender: %s\n", text.c_str()); });
    // The tool draws into files only and needs no display, whatever the environment names.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt is given none of the arguments: they are the tool's, not options of Qt's.
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    SetUpFonts();

    if (!args.empty() && args[0] == "--calibration") {
        if (args.size() != 2) return Usage();
        const std::string& out = args[1];
        if (!EndsWith(out, ".pdf") && !EndsWith(out, ".png")) return Usage();
        return DruckeKalibrierung(out);
    }
    if (!args.empty() && args[0] == "--blatt") {
        if (args.size() != 4) return Usage();
        const std::string& out = args[3];
        if (!EndsWith(out, ".pdf") && !EndsWith(out, ".png")) return Usage();
        return DruckeBlatt(args[1], args[2], out);
    }
    const std::optional<Druckauftrag> auftrag = LiesAufruf(args);
    if (!auftrag) return Usage();
    return auftrag->zusammenstellung ? DruckeZusammenstellung(*auftrag) : DruckeProtokolle(*auftrag);
}
