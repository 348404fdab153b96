// The rows of the two overview lists, made from the loaded project without the window: what each
// cell shows, its sort text and the row's record. The lists only show what is made here.
#pragma once

#include "foundation/ItemInfos.h"
#include "foundation/Spalten.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class CProtokoll;
class CProtokolle;
struct MESSUNG;

// One row: what its cells show, and its record. A measurement row of a whole list keeps no
// texts to show but where its measurement is (protocol and measurement index); the list makes the
// texts of the rows on the screen when they are drawn (MessungsAnzeigeText).
struct CListenZeile {
    CSpaltenTexte texte;
    ITEMINFOS infos;
    int protokoll = -1;
    int messung = -1;
};

// What making rows needs for itself: the two text collectors, the arena the rows' texts go to
// (when `mitArena`; otherwise each row's texts are blocks of their own), a measurement's values
// read once, and scratch texts. One per thread that makes rows.
struct CZeilenBauer {
    CSpaltenTexte::Builder anzeige;
    CSpaltenTexte::Builder sortierung;
    CTextArena arena;
    bool mitArena = true;
    CMesswerte werte;
    std::string text;
    std::string sortKey;

    CSpaltenTexte Build(const CSpaltenTexte::Builder& builder) { return builder.Build(mitArena ? &arena : nullptr); }
};

// The protocol list's columns.
inline constexpr int kProtokollSpalten = 20;
// The caption of a column of the protocol list: the column table's caption of the same key for
// columns 1 to 16, "interne Notiz" for 19, none for the others.
std::string_view ProtokollSpaltenTitel(int spalte);

// The row of a protocol in the protocol list. `katalogName` is the catalogue name of its test
// type (none when the catalogue has no row for it), `pfad` its title path, `prefix` the
// project's protocol-number prefix.
CListenZeile MakeProtokollZeile(const CProtokoll& p, std::string_view prefix, std::optional<std::string_view> katalogName,
                                std::string_view pfad, CZeilenBauer& bauer);

// Display text and sort key of the list column with key `key` for a measurement: key 1 the test
// type (catalogue name and sub-type), key 2 the title path, every other key the protocol's column
// rule (CProtokoll::GetColumnTextAndKey, with the measurement's values `werte` read beforehand).
// The protocol list's columns 1 and 2 are keys 1 and 2.
void GetListenSpalte(const CProtokoll& p, std::string_view prefix, int key, const MESSUNG& messung, CMesswerte& werte,
                     std::string_view katalogName, std::string_view pfad, std::string& text, std::string& sortKey);

// The rows of the measurements `messungen` (indexes into the protocol's measurements) in the
// columns of scheme `schema`, keyed with the protocol's ID and each measurement's running number,
// appended to `zeilen`. The texts that do not depend on the measurement are made once. With the
// protocol's index in the project the rows keep only their sort texts (their cells are made when
// shown, MessungsAnzeigeText); with -1 they keep both.
void MakeMessungsZeilen(const CProtokoll& p, int protokollIndex, const std::vector<int>& messungen, int schema,
                        std::string_view prefix, std::string_view katalogName, std::string_view pfad,
                        CZeilenBauer& bauer, std::vector<CListenZeile>& zeilen);

// The protocol and measurement a measurement row stands for, found again by the row's keys
// should the project have changed since the row was made; nulls when they are gone.
std::pair<const CProtokoll*, const MESSUNG*> FindZeilenMessung(const CProtokolle& protokolle, const CListenZeile& zeile);

// What the cell of column key `key` of a measurement row shows (see GetListenSpalte).
std::string MessungsAnzeigeText(const CProtokoll& p, const MESSUNG& messung, int key, std::string_view prefix,
                                std::string_view katalogName, std::string_view pfad);
