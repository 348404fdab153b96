#include "foundation/Pruefarten.h"

namespace {

// One row per test type, in the order of the numbers (the catalogue keeps it). A catalogue row
// reads code, name, title, variant text, list title; an object reads code, sheet title.
constexpr PRUEFART kPruefarten[] = {
    {Pruefart::Kornverteilung, 7, 10000,
     {{{"KV", " Bestimmung der Korngrößenverteilung nach DIN 18123"}}},
     {{{"KV", "Korngrößenverteilung", "Bestimmung der Korngrößenverteilung", "", "Bestimmung der Korngrößenverteilung"}}}},
    {Pruefart::Proctor, 1, 10010,
     {{{"PV", " Proctorversuch nach DIN 18127"}}},
     {{{"PV", "Proctorversuch", "Proctorversuch nach DIN 18127", "", "Proctorversuch"}}}},
    {Pruefart::Verdichtung, 1, 10020,
     {{{"D?", "Bestimmung der Dichte des Bodens (Feldversuche) nach DIN 18125 Teil 2"}}},
     {{{"D_", "Verdichtung", "Bestimmung der Dichte des Bodens (Feldversuche)", "", "Bestimmung der Dichte des Bodens"}}}},
    {Pruefart::Lastplatte, 0, 10030,
     {{{"LD", " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3"}}},
     {{{"LD", "Fallgewicht", "Dynamischer Plattendruckversuch", "", "Dynamischer Plattendruckversuch"}}}},
    {Pruefart::Rammsondierung, 0, 10040,
     {{{"RS", " Erkundung durch Sondierung nach DIN 4094"}}},
     {{{"RS", "Rammsondierung", "Erkundung durch Sondierung", "", "Erkundung durch Sondierung"}}}},
    {Pruefart::Plattendruck, 0, 10050,
     {{{"LP", " Plattendruckversuch nach DIN 18134"}}},
     {{{"LP", "Lastplatte", "Plattendruckversuch", "", "Plattendruckversuch"}}}},
    {Pruefart::Zustandsgrenzen, 10, 10060,
     {{{"ZG", "Zustandsgrenzen nach DIN 18122 Teil 1"}}},
     {{{"ZG", "Zustandsgrenzen", "Zustandsgrenzen", "", "Zustandsgrenzen"}}}},
    {Pruefart::Troxler, 1, 10070,
     {{{"DT", " Radiometrische Dichtebestimmung des Boden nach TP BF-StB Teil B 4.3"}}},
     {{{"DT", "Troxler", "Radiometrische Dichtebestimmung des Bodens", "", "Radiometrische Dichtebestimmung des Bodens"}}}},
    {Pruefart::Korndichte, 4, 10080,
     {{{"KD", " Bestimmung der Rohdichte mit Pyknometer nach TPMin-StB Teil 3.2.1/2"}}},
     {{{"KD", "Korndichte", "Bestimmung der Rohdichte mit Pyknometer", "", "Bestimmung der Rohdichte mit Pyknometer"}}}},
    {Pruefart::Bindemittel, 2, 10090,
     {{{"BV", " Empfehlung für die Bindemittelmenge"}}},
     {{{"BV", "Bindemittelmenge", "Empfehlung für die Bindemittelmenge", "", "Empfehlung für die Bindemittelmenge"}}}},
    {Pruefart::Bodenaustausch, 3, 10100,
     {{{"BA", " Empfehlung für die Bodenaustauschdicke"}}},
     {{{"BA", "Bodenaustauschdicke", "Empfehlung für die Bodenaustauschdicke", "", "Empfehlung für die Bodenaustauschdicke"}}}},
    {Pruefart::Wassergehalt, 0, 10110,
     {{{"WG", " Bestimmung des Wassergehaltes nach DIN 18121"}}},
     {{{"WG", "Wassergehalt", "Bestimmung des Wassergehaltes", "", "Bestimmung des Wassergehaltes"}}}},
    {Pruefart::Lastplatte15kg, 0, 10120,
     {{{"L5", " Dynamischer Plattendruckversuch nach TP BF-StB Teil B 8.3 (15kg)"}}},
     {{{"L5", "Fallgewicht (15kg)", "Dynamischer Plattendruckversuch (15kg)", "", "Dynamischer Plattendruckversuch (15kg)"}}}},
    {Pruefart::Glueverlust, 9, 10130,
     {{{"GV", "Bestimmung des Glühverlustes nach DIN 18128"}}},
     {{{"GV", "Glühverlust", "Glühverlust nach DIN 18128", "", "Glühverlust nach DIN 18128"}}}},
    {Pruefart::Sedimentation, 0, 10140,
     {{{"SE", "Sedimentation nach DIN 18123-6 (Schlämmanalyse)"}}},
     {{{"SE", "Sedimentation", "Sedimentation nach DIN 18123", "", "Sedimentation nach DIN 18123"}}}},
    {Pruefart::Terzaghi, 6, 10150,
     {{{"FT", "Nachweis der Filterstabilität nach Terzaghi"}}},
     {{{"FT", "Filterstabilität", "Nachweis der Filterstabilität nach Terzaghi", "", "Nachweis der Filterstabilität nach Terzaghi"}}}},
    {Pruefart::Kalkgehalt, 8, 10160,
     {{{"CA", "Bestimmung des Kalkgehaltes nach DIN 18129"}}},
     {{{"CA", "Kalkgehalt", "Bestimmung des Kalkgehaltes nach DIN 18129", "", "Bestimmung des Kalkgehaltes nach DIN 18129"}}}},
    {Pruefart::Wasserdlkb, 5, 10170,
     {{{"WD", "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130"}}},
     {{{"WD", "Wasserdurchlässigkeitsbeiwert k", "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130 k",
        "konstantes Gefälle", "Bestimmung des Wasserdurchlässigkeitsbeiw."},
       {"WD", "Wasserdurchlässigkeitsbeiwert v", "Bestimmung des Wasserdurchlässigkeitsbeiwertes nach DIN 18130 v",
        "veränderliches Gefälle", "Bestimmung des Wasserdurchlässigkeitsbeiw."}}}},
    {Pruefart::Vergleich, 0, 10180,
     {{{"GK", " Kornverteilungen vergleichen"}, {"GP", " Proctorversuche vergleichen"}}},
     {{{"GK", "Kornverteilungen vergleichen", "Kornverteilungen vergleichen", "",
        "Kornverteilungen oder Proctorversuche vergl."},
       {"GP", "Proctorversuche vergleichen", "Proctorversuche vergleichen", "",
        "Kornverteilungen oder Proctorversuche vergl."}}}},
    {Pruefart::Notiz, 11, 10200,
     {{{"AN", " Aktennotiz"}}},
     {{{"AN", "Aktennotiz", "Aktennotiz", "", "Aktennotiz"}}}},
};

// By number, each once; and the nine page codes of one type never reach the base of the next.
constexpr bool BlattcodesGetrennt()
{
    for (std::size_t i = 1; i < std::size(kPruefarten); ++i)
        if (kPruefarten[i - 1].blattcodeBasis + 9 >= kPruefarten[i].blattcodeBasis) return false;
    return true;
}
static_assert(NachNummerGeordnet(std::span<const PRUEFART>(kPruefarten)) && BlattcodesGetrennt());

} // namespace

std::span<const PRUEFART> Pruefarten() { return kPruefarten; }

const PRUEFART* FindPruefart(int nr) { return FindNachNummer(Pruefarten(), nr); }
