/*
 * Turns a fixed list of "KEY={value}" lines into a lookup table of sheet labels and hands out
 * single '|'-separated fields of a value by key. BuiltinLines holds the list, and Fill must run on
 * a table before GetText is asked, since an unfilled table answers every key with the marker text.
 */
#include "foundation/BlattTexte.h"

#include "foundation/TextUtil.h"

// One function-local static list, built on the first call and shared by every table; its views
// point at string literals, so they stay valid for the life of the program and Fill can copy out
// of them at any time.
const std::vector<std::string_view>& CBlattTexte::BuiltinLines()
{
    // Kept as lines and parsed by Fill, so that the table and its parse rules stay one thing.
    static const std::vector<std::string_view> lines = {
        // Sheet titles after their standards; the leading blank is printed.
        "DIN_Plattendruck={ Plattendruckversuch nach DIN 18134}",
        "DIN_Fallplatte={ Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3}",
        "DIN_Fallplatte15kg={ Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3 (15kg)}",
        "DIN_Kornverteilung={ Bestimmung der Korngrößenverteilung nach DIN 18123}",
        "DIN_Proctor={ Proctorversuch nach DIN 18127}",
        "DIN_Verdichtungsgrad={ Bestimmung der Dichte des Bodens (Feldversuche) nach DIN 18125 Teil 2}",
        "DIN_Troxler={ Radiometrische Dichtebestimmung des Boden nach TP BF-StB Teil B 4.3}",
        "DIN_Rammsondierung={ Erkundung durch Sondierung nach DIN 4094}",
        "DIN_Zustandsgrenzen={ Zustandsgrenzen nach DIN 18122 Teil 1}",
        "DIN_Korndichte={ Bestimmung der Rohdichte mit Pyknometer nach TPMin-StB Teil 3.2.1/2}",
        "DIN_Bodenverbesserung={ Empfehlung für die Bindemittelzugabe}",
        "DIN_Bodenaustausch={ Empfehlung für die Bodenaustauschstärke}",
        "DIN_Wassergehalt={ Bestimmung des Wassergehaltes nach DIN 18121}",

        // Sample texts; nothing reads them.
        "MESSNAHME={Ausbau der Kreisstraße K 17 bei Musterdorf}",
        "FIRMA={Erdbaulabor Muster GmbH|Am Steinbruch 4|Musterstadt|12345}",

        // Project line of the sheet frame and the labels of the sheet header block.
        "KOPFBLOCK0={Baumaßnahme}",
        "KOPFBLOCK1={Bereich / Bauabschnitt|Station / Profil|Schicht / Höhe|Lage zur Achse|Bodenart|Bodenherkunft|Bodenzustand||Protokoll Nr.|Datum|von|bis|Prüfer|Bearbeiter|||}",

        // Quantities: label | symbol (caption mark-up) | unit | number format.
        "MASSE_FEUCHT={Feuchtmasse|m|[g]|%.1f}",
        "MASSE_TROCKEN={Trockenmasse|m<t>d|[g]|%.1f}",
        "MASSE_WASSER={Wassermasse|m<t>w|[g]|%.1f}",
        "VOLUMEN={Volumen|V|[cm³]|%.1f}",
        "DURCHMESSER={Durchmesser|d|[cm]|%.1f}",
        "HOEHE={Höhe|h|[cm]|%.1f}",
        "LÄNGE={Höhe|l|[cm]|%.1f}",
        "WASSERGEHALT={Wassergehalt|w|[-]|%.1f}",
        "WASSERGEHALT_KORR={Wassergehalt '|w'|[-]|%.1f}",
        "WASSERGEHALT_PROCTOR={opt. Wassergehalt|w<t>opt|[-]|%.1f}",
        "WASSERGEHALT_PROCTOR_KORR={opt. Wassergehalt '|w<t>opt<fn><n>'|[-]|%.1f}",
        "WASSERGEHALT_n12={w  für na = 12%|w<t>na12|[-]|%.1f}",
        "DICHTE_KORN={Korndichte|<fs>r<fn><t>s|[g/cm³]|%.1f}",
        "DICHTE_PROCTOR={Proctordichte|<fs>r<fn><t>Pr|[g/cm³]|%.1f}",
        "DICHTE_PROCTOR_KORR={Proctordichte '|<fs>r<fn>'<t>Pr|[g/cm³]|%.1f}",
        "DICHTE_FEUCHT={Feuchtdichte|<fs>r<fn><t>f|[g/cm³]|%.1f}",
        "DICHTE_TROCKEN={Trockendichte|<fs>r<fn><t>d|[g/cm³]|%.1f}",
        "DICHTE_TROCKEN_KORR={Trockendichte '|<fs>r<fn>'<t>d|[g/cm³]|%.1f}",
        "ANTEI_POREN_GESAMMT={Porenanteil|n|[-]|%.1f}",
        "ANTEI_POREN_LUFT={Luftporenanteil|na|[-]|%.1f}",
        "ANTEI_POREN_WASSER={Wasserporenanteil|nw|[-]|%.1f}",
        "UEBERKORN_ANTEIL={Überkornanteil|ü|[-]|%.1f}",
        "UEBERKORN_WASSERGEHALT={Wassergehalt ü|wü|[-]|%.1f}",
        "UEBERKORN_DICHTE={Korndichte ü|<fs>r<fn><t>ü|[g/cm³]|%.1f}",
        "PORENZAHL={Porenzahl|e|[-]|%.1f}",
        "SÄTTIGUNGSZAHL={Sättigungszahl|S<t>r|[-]|%.1f}",
        "VERDICHTUNGSGRAD={Verdichtungsgrad|D<t>Pr|[%]|%.1f}",
        "VERDICHTUNGSGRAD_IST={IST|D<t>Pr|[%]|%.1f}",
        "VERDICHTUNGSGRAD_SOLL={SOLL| |[%]|%.1f}",
        "PROCTOR_ZYLINDER_MASSE={Zylindermasse|m<t>z|[g]|%.1f}",

        // Proctor cylinder captions.
        "PROCTOR_ZYLINDER_DATEN={d<t>1|h<t>1|<fn>V|m<t>1|h<t>2|m<t>2|Schichten|Schläge|Größtkorn|Überkorn}",
        "PROCTOR_ZYLINDER_EINHEITEN={[mm]|[mm]|[cm³]|[g]|[mm]|[g]|[Stk]|[Stk]|[mm]|[%]}",
        "PROCTOR_VERSUCHSNUMMERN={1|2|3|4|5|6|7|8|9|10}",

        // Diagram axis titles.
        "DIA_ACHS_BESCHR_PROCTOR={Trockendichte [g/cm³]|Wassergehalt [-]||}",
        "DIA_ACHS_BESCHR_RAMMSONDE={Schläge für 0,1m Eindringtiefe  N10|Eindringtiefe T [m]||}",
        "DIA_ACHS_BESCHR_KORNVERT={Siebweite [mm]|Durchgangssumme [%]||}",
        "DIA_ACHS_BESCHR_PLATTENDR={Normalspannung [MN/m²]|Setzung [0,01mm]||}",
        "DIA_ACHS_BESCHR_ZUST_1_WL={Schlagzahl N [Stk]|Wassergehalt [-]||}",
        "DIA_ACHS_BESCHR_ZUST_2_WP={Wassergehalt [-]|||}",
        "DIA_ACHS_BESCHR_ZUST_3_IC={Konsistenzzahl [-]|||}",
        "DIA_ACHS_BESCHR_ZUST_4_IP={Fließgrenze wl[%]|Plastizitätszahl Ip[%]||}",
        "DIA_ACHS_BESCHR_WASSDLK={Wasserdurchlässigkeits-|beiwert [ m/s ]|Zeit [ h ]}",
    };
    return lines;
}

// Reads the lines in order and skips a line that starts with ';', has nothing before '=', or gives
// an empty value between its braces, so an empty value never enters the table. Keys are not
// checked against each other: with two lines for one key, insert_or_assign keeps the second, and
// calling Fill again rewrites the same entries.
bool CBlattTexte::Fill()
{
    for (const std::string_view line : BuiltinLines()) {
        if (!line.empty() && line.front() == ';') continue; // comment line
        std::string key = GetField(line, '=', 0);
        if (key.empty()) continue;
        // Blanks between '=' and '{' drop out; blanks inside the braces are part of the value.
        std::string value = GetEnclosedItem(line, "{", "}", 0);
        if (value.empty()) continue;
        m_texte.insert_or_assign(std::move(key), std::move(value));
    }
    // True even when every line was skipped; nothing in the loop reports a failure.
    return true;
}

// The fields of a quantity are label, symbol, unit and number format, counted from 0:
// GetText("MASSE_TROCKEN", 2) gives "[g]" and field 1 gives "m<t>d". Empty slots between two '|',
// as in the header-block labels or the axis titles, give an empty text, the same as a field past
// the end.
std::string CBlattTexte::GetText(std::string_view key, int n) const
{
    // find takes the string_view directly through the map's std::less<>, so a lookup builds no
    // temporary string.
    const auto it = m_texte.find(key);
    // Printed where the label would stand, so a missing text shows on the sheet.
    if (it == m_texte.end()) return "FEHLER";
    return GetDelimitedField(it->second, "|", n);
}
