// Fuzz target: the bytes are a project file. It is loaded as the reader loads it, the print job of
// every protocol is built as the view builds it, and the pages are printed on a recording device
// context with the company logo installed, so that every sheet code runs through the dispatcher,
// the sheet bodies, the diagrams and the frame's bitmap call.
//
// The two print options come from the input's length (bit 0: shares in percent, bit 1: protocol
// number left out), so that mutations reach all four combinations without touching the records.
//
// Work per input is bounded: a test prints at most 99 pages, and of those only the first ten and
// the last are drawn here. Only the memo has a body beyond page 1 (up to page 9), and the tests with
// a body of their own draw the same body on every page, so a later page draws what the tenth does.
// At most 200 pages are drawn per input: under the sanitizers a page takes a few milliseconds, and a
// file of some 500 small protocols would otherwise take ten seconds; smaller inputs reach every
// protocol.
//
// Then the results summary of the measurements (at most 300 rows) is paginated and every page of it
// printed in landscape, and every row's export line built (bit 2 of the length: for the clipboard).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "drawing/Dib.h"
#include "foundation/Einstellungen.h"
#include "foundation/Message.h"
#include "foundation/Protokolle.h"
#include "fuzz/FuzzDatei.h"
#include "platform/gdi/RecordingDc.h"
#include "sheets/ProtokollBlatt.h"
#include "sheets/druck/Druckauftrag.h"
#include "sheets/druck/Druckseiten.h"
#include "sheets/eckdaten/EckdatenDruck.h"
#include "sheets/eckdaten/EckdatenZeile.h"
#include "sheets/versuche/Versuch.h"
#include "tests/KleinesBmp.h"

namespace {

constexpr int kErsteSeiten = 10;
constexpr int kHoechstensSeiten = 200;
constexpr int kHoechstensZeilen = 300;

// Fails loudly: a fuzzer only notices what crashes.
void Check(bool ok, const char* what)
{
    if (ok) return;
    std::fprintf(stderr, "kuv_print_fuzz: %s\n", what);
    std::abort();
}

// What stays for the whole run: the logo, and no message on standard error for every damaged
// record of every input.
struct Umgebung {
    Umgebung()
    {
        SetMessageHandler([](const std::string&) {});
        Check(logo.ReadFromHandle(KleinesBmp()) > 0, "the logo cannot be read");
        SetFirmenlogo(&logo);
    }
    CDib logo;
};

bool IstLetzteSeite(const CDruckseitenVerwaltung& seiten, int n)
{
    const DRUCKSEITE* naechste = seiten.GetDruckseite(n + 1);
    return naechste == nullptr || naechste->versuch != seiten.GetDruckseite(n)->versuch;
}

bool IstGezeichnet(const CDruckseitenVerwaltung& seiten, int n)
{
    return seiten.GetDruckseite(n)->seite <= kErsteSeiten || IstLetzteSeite(seiten, n);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Umgebung umgebung;
    static FuzzDatei datei;
    const std::string& path = datei.Write(data, size);

    CProtokolle projekt;
    if (!projekt.Load(path)) return 0;

    Einstellungen().SetAnteilAlsProzent((size & 1) != 0);
    Einstellungen().SetProtokollnrDrucken((size & 2) == 0);

    CDruckseitenVerwaltung seiten;
    BuildDruckseitenAlle(seiten, projekt);
    const CRect rect = GetDruckRect(0, 0, 210, 297);
    int gezeichnet = 0;
    for (int n = 1; n <= seiten.GetDruckseitenCount() && gezeichnet < kHoechstensSeiten; ++n) {
        if (!IstGezeichnet(seiten, n)) continue;
        ++gezeichnet;
        RecordingDc dc;
        Check(seiten.PrintDruckseite(n, &dc, rect), "a page of the job does not print");
        Check(!dc.CallsOf(RecordingDc::Kind::StretchDIBits).empty(), "a page lacks the frame's logo");
        // The job counts a test's pages before it builds the test: the test must have as many.
        const DRUCKSEITE* seite = seiten.GetDruckseite(n);
        if (IstLetzteSeite(seiten, n))
            Check(seite->seite == seite->versuch->GetPageCount(), "a test has other pages than the job counted");
        // A preview repaints a page as often as it comes into view: printing must not change it.
        if (seite->seite == 1) {
            RecordingDc wieder;
            seiten.PrintDruckseite(n, &wieder, rect);
            Check(wieder.Calls().size() == dc.Calls().size() && wieder.Texts() == dc.Texts(),
                  "a page printed twice differs");
        }
    }

    // The results summary of the measurements, as the tab "Messungen" prints it: every row measured,
    // wrapped and hyphenated, then every page printed in landscape.
    CEckdatenDruck summe;
    summe.SetBezeichnung(projekt.GetMetadatenValue("massnahme_bezeichnung"));
    summe.SetProtNrPraefix(projekt.GetMetadatenValue("massnahme_protNrPraefix"));
    for (int i = 0; i < projekt.GetCount() && summe.GetRowCount() < kHoechstensZeilen; ++i) {
        const CProtokoll& p = *projekt.GetAt(i);
        const int messungen = std::max(p.GetMessungCount(), 1);
        for (int k = 0; k < messungen && summe.GetRowCount() < kHoechstensZeilen; ++k) {
            const std::string lfdNr = k < p.GetMessungCount() ? p.GetMessungen()[static_cast<std::size_t>(k)].lfdNr : "";
            summe.AddRow(BuildEckdatenZeile(p, MESSUNGSWAHL{lfdNr, k}, false), p);
            BuildExportZeile(p, MESSUNGSWAHL{lfdNr, k}, "K", (size & 4) != 0);
        }
    }
    RecordingDc mess;
    const int summenSeiten = summe.BuildPages(&mess);
    Check(summenSeiten <= summe.GetRowCount(), "the summary has more pages than rows");
    const CRect quer = GetDruckRect(0, 0, 297, 210);
    for (int n = 1; n <= summenSeiten; ++n) {
        RecordingDc dc;
        summe.PrintPage(n, &dc, quer);
    }
    return 0;
}
