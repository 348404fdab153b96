// make_corpus OUTDIR SEEDDIR [SAMPLE.kuv [SAMPLEDIR]]: writes the seed corpus of the fuzz targets.
// Sound records go through the record store's writers, damaged ones are appended as raw bytes; the
// readable seed documents of SEEDDIR (*.xml) each become a project of their own. The packed sample
// project is copied in as it is and, cut short and with an impossible length, damaged as a whole
// file. Every protocol of the sample project in readable form (SAMPLEDIR/protokolle/*.xml) becomes
// a project of its own, so that a mutation of one sheet's data stays small. Small print jobs cover
// the page list and the sheets' edge cases.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/Protokoll.h"
#include "foundation/Pruefarten.h"
#include "foundation/SatzDatei.h"
#include "foundation/Spalten.h"

namespace fs = std::filesystem;

namespace {

bool g_ok = true;

void Fail(const std::string& what)
{
    std::fprintf(stderr, "make_corpus: %s\n", what.c_str());
    g_ok = false;
}

std::string ReadText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) Fail("cannot read " + path.string());
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Length, type, deleted byte and the text bytes as they stand (no code-page conversion).
std::string RawRecord(std::uint32_t length, std::uint8_t type, std::uint8_t deleted, std::string_view bytes)
{
    std::string out;
    for (int i = 0; i < 4; ++i) out += static_cast<char>((length >> (8 * i)) & 0xFF);
    out += static_cast<char>(type);
    out += static_cast<char>(deleted);
    out += bytes;
    return out;
}

std::string RawRecord(std::uint8_t type, std::uint8_t deleted, std::string_view bytes)
{
    return RawRecord(static_cast<std::uint32_t>(bytes.size()), type, deleted, bytes);
}

std::string Protokoll(std::string_view id, std::string_view titelId, std::string_view version = "0.0.2",
    std::string_view allgemein = "{}{BA 1|km 0+350|1. Lage|Mitte|GU|Seitenentnahme|erdfeucht||12|20260310|08:00|11:30|Weiß|Berger}{}",
    std::string_view speziell = "{}{}{}{}{12,4@13,1|1,952@1,901}{300 mm}")
{
    // A static plate load test, as its row in the test-type table names it.
    const PRUEFART& art = *FindPruefart(Pruefart::Plattendruck);
    CProtokoll p;
    p.Create(id, titelId, std::to_string(art.nr));
    p.SetPruefunterartKuerzel(art.varianten[0].kuerzel);
    p.SetDaten(allgemein, speziell);
    MESSUNG m;
    m.lfdNr = "1";
    m.nLfdNr = 1;
    m.station = "0+350";
    m.schicht = "1. Lage";
    m.lage = "Mitte";
    // Ev2-Ist and Ev2-Soll, two measured-value columns of its scheme.
    m.text = "[" + std::string(Listenspalten[18].schluessel) + "|45,3][" + std::string(Listenspalten[30].schluessel) + "|45]";
    p.AddMessung(m);
    std::string xml = p.BuildXml();
    if (version != "0.0.2") {
        const std::string from = "version=\"0.0.2\"";
        xml.replace(xml.find(from), from.size(), "version=\"" + std::string(version) + "\"");
    }
    return xml;
}

const char* const kMetadaten =
    "<metadaten><ID>M-1</ID><bezeichnung>Korpus</bezeichnung><protNrPraefix>K</protNrPraefix><notiz>n</notiz>"
    "<auftraggeber>Landkreis|Straße 1|Ort</auftraggeber><unterschrift>Weiß</unterschrift></metadaten>";
const char* const kTitelListe =
    "<titel_liste><titel>1|Bauabschnitt 1|1|</titel><titel>2|Damm|2|</titel><titel>3|1. Lage|3|</titel>"
    "<titel>4|Bauabschnitt 2|1|</titel></titel_liste>";
const char* const kVorgabedaten = "<vorgabedaten><vorgabe ID=\"bemerkung\">Zeile 1\nZeile 2</vorgabe></vorgabedaten>";

// A project file being written: the store's writers, plus raw bytes at the end.
class Projekt {
public:
    explicit Projekt(fs::path path) : m_path(std::move(path))
    {
        std::error_code ec;
        fs::remove(m_path, ec);
        m_datei.SetPath(m_path.string());
        if (!m_datei.OpenWrite()) Fail("cannot create " + m_path.string());
    }
    ~Projekt() { m_datei.Close(); }
    Projekt(const Projekt&) = delete;
    Projekt& operator=(const Projekt&) = delete;

    CSatzDatei& Datei() { return m_datei; }

    Projekt& Basis()
    {
        Expect(m_datei.WriteMetadaten(kMetadaten) >= 0, "metadaten");
        Expect(m_datei.WriteTitelListe(kTitelListe) >= 0, "titel_liste");
        Expect(m_datei.WriteVorgabedaten(kVorgabedaten) >= 0, "vorgabedaten");
        return *this;
    }
    Projekt& Add(std::string_view key, std::string_view xml)
    {
        Expect(m_datei.AddProtokollRecord(std::string(key), xml), "protokoll");
        return *this;
    }
    Projekt& Raw(std::string_view bytes)
    {
        m_datei.Close();
        std::ofstream out(m_path, std::ios::binary | std::ios::app);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) Fail("cannot append to " + m_path.string());
        m_datei.OpenWrite();
        return *this;
    }
    void Expect(bool ok, const char* what)
    {
        if (!ok) Fail(std::string("writing ") + what + " to " + m_path.string() + " failed");
    }

private:
    fs::path m_path;
    CSatzDatei m_datei;
};

void WriteSeeds(const fs::path& out)
{
    { std::ofstream leer(out / "leer.kuv", std::ios::binary | std::ios::trunc); }

    // Live and deleted records of every type the reader knows and of two it skips.
    auto gemischt = [](Projekt& p) {
        p.Basis();
        p.Expect(p.Datei().WriteMetadaten("<metadaten><ID>M-2</ID><bezeichnung>zweite Fassung</bezeichnung></metadaten>") >= 0, "metadaten");
        p.Add("P-1", Protokoll("P-1", "1")).Add("P-2", Protokoll("P-2", "2")).Add("P-3", Protokoll("P-3", "3"));
        p.Expect(p.Datei().ReplaceProtokollRecord("P-2", Protokoll("P-2", "3")), "replacement");
        p.Expect(p.Datei().RemoveProtokollRecord("P-3"), "removal");
        for (std::uint8_t typ : {std::uint8_t{4}, std::uint8_t{5}}) {
            const std::int32_t offset = p.Datei().AppendRecord(typ, "<sonstiges/>", -1);
            p.Expect(offset >= 0, "type 4/5");
            p.Datei().AppendRecord(typ, "<sonstiges>neu</sonstiges>", offset);
        }
        p.Raw(RawRecord(6, 1, "<vorgabedaten><vorgabe ID=\"geloescht\">x</vorgabe></vorgabedaten>"));
        p.Raw(RawRecord(0, 0, "<protokoll ID=\"typ0\"/>"));
        p.Raw(RawRecord(255, 0, "<protokoll ID=\"typ255\"/>"));
    };
    { Projekt p(out / "gemischt.kuv"); gemischt(p); }
    { Projekt p(out / "abgeschnitten_kopf.kuv"); gemischt(p); p.Raw(RawRecord(1, 0, "").substr(0, 3)); }
    {
        Projekt p(out / "abgeschnitten_text.kuv");
        gemischt(p);
        const std::string ganz = Protokoll("P-9", "1");
        p.Raw(RawRecord(static_cast<std::uint32_t>(ganz.size()), 1, 0, ganz.substr(0, ganz.size() / 2)));
    }

    // Lengths at and beyond the limit; a sound record follows each, which the scan must not reach
    // after an impossible length.
    {
        Projekt p(out / "laenge_16383.kuv");
        p.Basis();
        const std::string kurz = Protokoll("P-L", "1", "0.0.2", "{}{}", "{}");
        const std::size_t luecke = CSatzDatei::kMaxTextLaenge - kurz.size();
        std::string speziell = "{";
        speziell.append(luecke, 'x');
        speziell += '}';
        const std::string lang = Protokoll("P-L", "1", "0.0.2", "{}{}", speziell);
        p.Expect(lang.size() == CSatzDatei::kMaxTextLaenge, "a text of exactly the longest length");
        p.Add("P-L", lang).Add("P-N", Protokoll("P-N", "2"));
    }
    for (const auto& [name, length] : {std::pair<const char*, std::uint32_t>{"laenge_16384.kuv", 16384u},
                                        std::pair<const char*, std::uint32_t>{"laenge_ffffffff.kuv", 0xFFFFFFFFu}}) {
        Projekt p(out / name);
        p.Basis().Add("P-1", Protokoll("P-1", "1"));
        p.Raw(RawRecord(length, 1, 0, std::string(length == 16384u ? 16384u : 64u, 'y')));
        p.Raw(RawRecord(1, 0, Protokoll("P-2", "2")));
    }
    {
        Projekt p(out / "laenge_0.kuv");
        for (std::uint8_t typ : {std::uint8_t{1}, std::uint8_t{2}, std::uint8_t{3}, std::uint8_t{6}}) p.Raw(RawRecord(typ, 0, ""));
        p.Add("", "");
    }

    {
        Projekt p(out / "alt_001.kuv");
        p.Basis();
        p.Add("P-7", Protokoll("P-7", "4", "0.0.1", "{}{a|b|c||||||P-12|d||}{x}"));
        p.Add("P-8", Protokoll("P-8", "4", "0.0.1", "{}{-5}"));
        p.Add("P-9", Protokoll("P-9", "4", "0.0.1", "{0}{1}{2}{3}{4}{5}{6}{7}{8}{9}{10}{11}{12}{13}{14}{15}{16}{17}{18}{19}{20}{21}"));
    }
    {
        // The same ID twice, in two titles, and once more behind the store's back.
        Projekt p(out / "doppelte_ids.kuv");
        p.Basis().Add("P-1", Protokoll("P-1", "1")).Add("P-1", Protokoll("P-1", "2"));
        p.Raw(RawRecord(1, 0, Protokoll("P-1", "0")));
        p.Add("P-2", Protokoll("P-2", "3")).Add("P-2", Protokoll("P-2", "3"));
    }
    {
        Projekt p(out / "titelbaum.kuv");
        p.Expect(p.Datei().WriteMetadaten(kMetadaten) >= 0, "metadaten");
        std::string liste = "<titel_liste>";
        int id = 1;
        for (int a = 0; a < 3; ++a) {
            liste += "<titel>" + std::to_string(id++) + "|Bauabschnitt " + std::to_string(a + 1) + "|1|</titel>";
            for (int b = 0; b < 3; ++b) {
                liste += "<titel>" + std::to_string(id++) + "|Damm " + std::to_string(b + 1) + "|2|</titel>";
                for (int c = 0; c < 2; ++c) liste += "<titel>" + std::to_string(id++) + "|Lage " + std::to_string(c + 1) + "|3|</titel>";
            }
        }
        liste += "</titel_liste>";
        p.Expect(p.Datei().WriteTitelListe(liste) >= 0, "titel_liste");
        for (int t = 0; t <= id; ++t) p.Add("P-" + std::to_string(t), Protokoll("P-" + std::to_string(t), std::to_string(t)));
    }
    {
        // Bytes that Windows-1252 leaves undefined, a NUL inside a text, and texts that are not
        // the documents they claim to be.
        Projekt p(out / "zeichen.kuv");
        p.Basis();
        p.Raw(RawRecord(1, 0, "<protokoll ID=\"P-\x80\x81\x9F\xFF\" titel_ID=\"1\"><daten><daten_allgemein>{\x8D\x90}</daten_allgemein></daten></protokoll>"));
        static constexpr char kMitNul[] = "<protokoll ID=\"P-nul\" titel_ID=\"1\"/>\0<rest/>";
        p.Raw(RawRecord(1, 0, std::string(kMitNul, sizeof kMitNul - 1)));
        p.Raw(RawRecord(1, 0, "<protokoll ID=\"offen\" titel_ID=\"1\"><daten>"));
        p.Raw(RawRecord(1, 0, "<metadaten/>"));
        p.Raw(RawRecord(2, 0, "<protokoll/>"));
        p.Raw(RawRecord(3, 0, "<titel_liste><titel>1|a|1|<titel></titel_liste>"));
    }
}

// Each readable seed document becomes a project around it: a protocol joins the base project, a
// title list or metadata record takes the place of the base one.
void WriteTextSeeds(const fs::path& out, const fs::path& seeds)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(seeds, ec))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    if (ec) Fail("cannot read " + seeds.string());
    std::sort(files.begin(), files.end());

    Projekt alle(out / "seeds_alle.kuv");
    for (const fs::path& file : files) {
        std::string text = ReadText(file);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        Projekt p(out / ("seed_" + file.stem().string() + ".kuv"));
        if (text.rfind("<protokoll", 0) == 0) {
            p.Basis().Add("seed", text);
            alle.Add("seed", text);
        } else if (text.rfind("<titel_liste", 0) == 0) {
            p.Expect(p.Datei().WriteMetadaten(kMetadaten) >= 0, "metadaten");
            p.Expect(p.Datei().WriteTitelListe(text) >= 0, file.string().c_str());
            for (const char* titel : {"0", "1", "3", "6", "7"}) p.Add(titel, Protokoll(std::string("P-") + titel, titel));
            alle.Expect(alle.Datei().WriteTitelListe(text) >= 0, file.string().c_str());
        } else if (text.rfind("<metadaten", 0) == 0) {
            p.Expect(p.Datei().WriteMetadaten(text) >= 0, file.string().c_str());
            p.Expect(p.Datei().WriteTitelListe(kTitelListe) >= 0, "titel_liste");
            p.Add("P-1", Protokoll("P-1", "1"));
            alle.Expect(alle.Datei().WriteMetadaten(text) >= 0, file.string().c_str());
        } else {
            Fail("unknown root element in " + file.string());
        }
    }
}

// ---- Print jobs ----

// A protocol document of any test-type number, version and short code.
std::string DruckProtokoll(std::string_view id, int pruefart, int version, std::string_view allgemein,
                           std::string_view speziell = "{}{}{}{}{}{}", std::string_view kuerzel = "")
{
    return "<protokoll version=\"0.0.2\" ID=\"" + std::string(id) + "\" titel_ID=\"1\" pruefart_ID=\"" +
           std::to_string(pruefart) + "\" pruefart_VER=\"" + std::to_string(version) + "\" pruefunterartKuerzel=\"" +
           std::string(kuerzel) + "\"><daten><daten_allgemein>" + std::string(allgemein) +
           "</daten_allgemein><daten_speziell>" + std::string(speziell) +
           "</daten_speziell><daten_messungen><messung lfdNr=\"1\" station=\"0+100\" schicht=\"\" lage=\"\">"
           "[EV2|45,3]</messung></daten_messungen></daten></protokoll>";
}

// A number among the test types' numbers that names none of them.
int NummerOhnePruefart()
{
    int nr = Pruefarten().front().nr;
    while (FindPruefart(nr) != nullptr) ++nr;
    return nr;
}

// daten_speziell whose sheet block 1 (item 4) is `block1`.
std::string MitBlatt1(std::string_view block1) { return "{}{}{}{}{" + std::string(block1) + "}{}"; }

std::string Zeilen(const char* name, int n)
{
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "#CRLF#" : "") + std::string(name) + " " + std::to_string(i);
    return text;
}

void WriteDruckSeeds(const fs::path& out)
{
    // A job of tests with and without a class, one page and several, as the print job tests use it.
    {
        Projekt p(out / "druck_auftrag.kuv");
        p.Expect(p.Datei().WriteMetadaten("<metadaten><bezeichnung>Los 1|Nord</bezeichnung><protNrPraefix>AB</protNrPraefix>"
                                          "<auftraggeber>Stadt|Rathausplatz 1|Musterstadt</auftraggeber>"
                                          "<fusstext>Fuß 1|Fuß 2|||0</fusstext></metadaten>") >= 0,
                 "metadaten");
        p.Expect(p.Datei().WriteTitelListe("<titel_liste><titel>1|A|1|</titel></titel_liste>") >= 0, "titel_liste");
        p.Add("P-1", DruckProtokoll("P-1", Pruefart::Wassergehalt, 0, "{}{a||||||||17|20260312}{|Bemerkung}{2}"));
        p.Add("P-2", DruckProtokoll("P-2", NummerOhnePruefart(), 0, "{|Ohne Klasse}"));
        p.Add("P-3", DruckProtokoll("P-3", Pruefart::Notiz, 0, "{|Notiz}"));
        // The comparison of Proctor tests: its second catalogue row.
        p.Add("P-4", DruckProtokoll("P-4", Pruefart::Vergleich, 2, "{|Vergleich}", "{}{}{}{}{}{}",
                                    FindPruefart(Pruefart::Vergleich)->varianten[1].kuerzel));
        p.Add("P-5", DruckProtokoll("P-5", Pruefart::Wasserdlkb, 2, "{|Durchlässigkeit}{}{}{3}"));
    }
    // Every test-type number around the catalogue, each with two pages and empty sheet data, and the
    // comparison in each of its versions.
    {
        Projekt p(out / "druck_pruefarten.kuv");
        p.Basis();
        for (int art = Pruefarten().front().nr - 1; art <= Pruefarten().back().nr + 1; ++art) {
            const std::string id = "P-" + std::to_string(art);
            p.Add(id, DruckProtokoll(id, art, 1, "{}{}{}{2}"));
        }
        for (int version : {0, 2, 3}) {
            const std::string id = "V-" + std::to_string(version);
            p.Add(id, DruckProtokoll(id, Pruefart::Vergleich, version, "{}{}{}{}"));
        }
    }
    // Page counts at and beyond their limits, for a sheet of the dispatcher, one with a body of its
    // own and the memo.
    {
        Projekt p(out / "druck_seitenzahlen.kuv");
        p.Basis();
        int n = 0;
        for (const char* seiten : {"3", "", "0", "-2", "x", "99", "150", "12"})
            for (const Pruefart::Nr art : {Pruefart::Wassergehalt, Pruefart::Glueverlust, Pruefart::Notiz}) {
                const std::string id = "S-" + std::to_string(n++);
                p.Add(id, DruckProtokoll(id, art, 0, std::string("{}{}{}{") + seiten + "}"));
            }
    }
    // The sheets' own fixtures, each as the one protocol of a project.
    {
        Projekt p(out / "blatt_korndichte.kuv");
        p.Basis().Add("K-1", DruckProtokoll("K-1", Pruefart::Korndichte, 1, "{}{BA 1|km 0+100}",
                                            MitBlatt1("K1@K2@K3|34,512@35,020@33,871|50,0@50,0@50,0|20,5@20,5@20,4|"
                                                      "0,9981@0,9981@0,9982|64,210@65,118@63,402|"
                                                      "118,930@119,771@118,093|2,650@2,655@2,651|nicht gedruckt|2,652")));
    }
    {
        Projekt p(out / "blatt_wassergehalt.kuv");
        p.Basis().Add("W-1", DruckProtokoll("W-1", Pruefart::Wassergehalt, 1, "{}{BA 1|km 0+100}",
                                            MitBlatt1("Schale 1@Schale 2|A 12@A 13|1,20@1,40|45,20@44,80|"
                                                      "112,35@109,71|101,90@99,32|Behälter|Probe|Tiefe [m]|"
                                                      "0,184@0,191|0,188")));
    }
    {
        // A memo whose body runs over its first page and whose attachments name the second.
        Projekt p(out / "blatt_notiz.kuv");
        const std::string block1 = "BA 2|Entwässerung|Rohrgraben Nord|17|20250918|Berger|" + Zeilen("Zeile", 70) + "|" +
                                   Zeilen("Anlage", 12) + "|||2||Baubesprechung vom 18.09.";
        p.Basis().Add("N-1", DruckProtokoll("N-1", Pruefart::Notiz, 0, "{|Aktennotiz}{}{}{2}", MitBlatt1(block1)));
    }
}

// ---- The sample project ----

// The record text of a readable file, as the packer stores it: without a byte-order mark, an XML
// declaration and surrounding blanks.
std::string RecordText(std::string text)
{
    const auto trim = [&text] {
        const std::size_t begin = text.find_first_not_of(" \t\r\n");
        text = begin == std::string::npos ? std::string() : text.substr(begin, text.find_last_not_of(" \t\r\n") - begin + 1);
    };
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    trim();
    if (text.rfind("<?xml", 0) == 0 && text.find("?>") != std::string::npos) text.erase(0, text.find("?>") + 2);
    trim();
    return text;
}

std::vector<fs::path> XmlFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.path().extension() == ".xml") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

std::string ProtokollId(const std::string& text)
{
    CProtokoll p;
    return p.ParseXml(text) ? p.GetID() : std::string();
}

// Each protocol of the sample project as a project of its own, with the sample's project records
// and the later versions of that protocol.
void WriteBeispielSeeds(const fs::path& out, const fs::path& folder)
{
    const std::vector<fs::path> protokolle = XmlFiles(folder / "protokolle");
    if (protokolle.empty()) Fail("no protocols in " + (folder / "protokolle").string());
    std::vector<std::string> nachtraege;
    for (const fs::path& file : XmlFiles(folder / "nachtraege")) nachtraege.push_back(RecordText(ReadText(file)));

    struct Satz {
        const char* file;
        std::int32_t (CSatzDatei::*write)(std::string_view);
    };
    const Satz basis[] = {
        {"metadaten.xml", &CSatzDatei::WriteMetadaten},
        {"titel_liste.xml", &CSatzDatei::WriteTitelListe},
        {"vorgabedaten.xml", &CSatzDatei::WriteVorgabedaten},
    };
    for (const fs::path& file : protokolle) {
        Projekt p(out / ("beispiel_" + file.stem().string() + ".kuv"));
        for (const Satz& b : basis) {
            std::error_code ec;
            if (fs::exists(folder / b.file, ec)) p.Expect((p.Datei().*b.write)(RecordText(ReadText(folder / b.file))) >= 0, b.file);
        }
        const std::string text = RecordText(ReadText(file));
        const std::string id = ProtokollId(text);
        p.Add(id, text);
        for (const std::string& nachtrag : nachtraege)
            if (nachtrag.rfind("<protokoll", 0) == 0 && !id.empty() && ProtokollId(nachtrag) == id)
                p.Expect(p.Datei().ReplaceProtokollRecord(id, nachtrag), "later version");
    }
}

// The packed sample project damaged as a whole file: cut inside its middle record, and with an
// impossible length there.
void WriteBeispielSchaeden(const fs::path& out, const fs::path& sample)
{
    const std::string bytes = ReadText(sample);
    std::vector<std::size_t> offsets;
    for (std::size_t pos = 0; bytes.size() - pos >= CSatzDatei::kKopfLaenge;) {
        offsets.push_back(pos);
        std::uint32_t length = 0;
        for (int i = 0; i < 4; ++i) length |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[pos + i])) << (8 * i);
        pos += CSatzDatei::kKopfLaenge + length;
    }
    if (offsets.size() < 3) {
        Fail("the sample project has too few records: " + sample.string());
        return;
    }
    const std::size_t mitte = offsets[offsets.size() / 2];
    const auto write = [&out](const char* name, std::string_view data) {
        std::ofstream file(out / name, std::ios::binary | std::ios::trunc);
        file.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!file) Fail(std::string("cannot write ") + name);
    };
    write("beispiel_abgeschnitten.kuv", std::string_view(bytes).substr(0, mitte + CSatzDatei::kKopfLaenge + 40));
    std::string laenge = bytes;
    for (int i = 0; i < 4; ++i) laenge[mitte + i] = '\xFF';
    write("beispiel_laenge_ffffffff.kuv", laenge);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3 || argc > 5) {
        std::fprintf(stderr, "usage: make_corpus OUTDIR SEEDDIR [SAMPLE.kuv [SAMPLEDIR]]\n");
        return 2;
    }
    const fs::path out = argv[1];
    std::error_code ec;
    fs::create_directories(out, ec);
    if (ec) {
        std::fprintf(stderr, "make_corpus: cannot create %s\n", argv[1]);
        return 1;
    }
    WriteSeeds(out);
    WriteTextSeeds(out, argv[2]);
    WriteDruckSeeds(out);
    if (argc >= 4) {
        if (!fs::copy_file(argv[3], out / "beispiel.kuv", fs::copy_options::overwrite_existing, ec))
            Fail(std::string("cannot copy ") + argv[3]);
        WriteBeispielSchaeden(out, argv[3]);
    }
    if (argc == 5) WriteBeispielSeeds(out, argv[4]);
    return g_ok ? 0 : 1;
}
