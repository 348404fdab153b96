/*
 * Builds the rows of the protocol list and the measurement list from a protocol. Each row gets a
 * display text block and, in its record, a sort text block. Both are collected in the reused
 * builders of a CZeilenBauer and packed by its Build, into its arena when mitArena is set.
 * GetListenSpalte makes a column's text and sort key: keys 1 and 2 from the catalogue name and
 * title path the caller gives, all other keys from the protocol. Measurement rows without display
 * texts are later found again by FindZeilenMessung and drawn cell by cell with
 * MessungsAnzeigeText.
 */
#include "foundation/Listenmodell.h"

#include "foundation/Codepage.h"
#include "foundation/Protokoll.h"
#include "foundation/Protokolle.h"
#include "foundation/TextUtil.h"

#include <array>

// --- protocol list --------------------------------------------------------------------------

std::string_view ProtokollSpaltenTitel(int spalte)
{
    // Only columns 1 to 16 index the column table; 0 and 17 to 19 stay outside it.
    if (spalte >= 1 && spalte <= 16) return Listenspalten[spalte].titel;
    return spalte == 19 ? "interne Notiz" : "";
}

CListenZeile MakeProtokollZeile(const CProtokoll& p, std::string_view prefix, std::optional<std::string_view> katalogName,
                                std::string_view pfad, CZeilenBauer& bauer)
{
    CSpaltenTexte::Builder& anzeige = bauer.anzeige;
    CSpaltenTexte::Builder& sortierung = bauer.sortierung;
    anzeige.Clear();
    sortierung.Clear();
    // Sets the count to kProtokollSpalten up front. Column 0 is never filled and stays empty.
    anzeige.Set(kProtokollSpalten - 1, {});
    sortierung.Set(kProtokollSpalten - 1, {});

    // The test type and the title as on the measurement list; without a catalogue row the test
    // type's column stays empty.
    static const MESSUNG keine;
    for (const int key : {1, 2}) {
        if (key == 1 && !katalogName) continue;
        GetListenSpalte(p, prefix, key, keine, bauer.werte, katalogName ? *katalogName : std::string_view(), pfad, bauer.text,
                        bauer.sortKey);
        anzeige.Set(key, bauer.text);
        sortierung.Set(key, bauer.sortKey);
    }

    const std::string item1 = GetEnclosedItem(p.GetDatenAllgemein(), "{", "}", 1);
    std::string_view rest = item1;
    // Fields of item 1 go to columns j+3. If item 1 has fewer than 16 fields, rest becomes empty
    // after the last '|' and the remaining columns stay empty: "A|B" fills columns 3 and 4.
    for (int j = 0; j < 16; ++j) {
        // The fields one after the other: field j is the text up to the next '|'.
        const std::size_t strich = rest.find('|');
        const std::string_view feld = rest.substr(0, strich);
        rest = strich == std::string_view::npos ? std::string_view() : rest.substr(strich + 1);
        // Field 8 (column 11) shows the protocol number with the project's prefix, and field 9
        // (column 12) a formatted date. Their sort texts stay the raw upper-cased field.
        if (j == 8) {
            bauer.text = FormatProtokollNr(prefix, feld);
            anzeige.Set(11, bauer.text);
        } else if (j == 9) {
            anzeige.Set(12, FormatDate(feld));
        } else {
            anzeige.Set(j + 3, feld);
        }
        // Field 2 (column 5) sorts by BuildSortKey of its text; all other columns sort by the text
        // itself.
        sortierung.Set(j + 3, Utf8ToUpper(j == 2 ? BuildSortKey(feld) : std::string(feld)));
    }

    // Column 19, the internal note, is field 0 of item 2.
    const std::string notiz = p.GetAllgemeinField(2, 0);
    anzeige.Set(19, notiz);
    sortierung.Set(19, Utf8ToUpper(notiz));

    CListenZeile zeile;
    zeile.texte = bauer.Build(anzeige);
    zeile.infos.key = p.GetID();
    zeile.infos.texts = bauer.Build(sortierung);
    return zeile;
}

// --- measurement list -----------------------------------------------------------------------

void GetListenSpalte(const CProtokoll& p, std::string_view prefix, int key, const MESSUNG& messung, CMesswerte& werte,
                     std::string_view katalogName, std::string_view pfad, std::string& text, std::string& sortKey)
{
    // The test type and the title come from the catalogue and the title tree, which the protocol
    // does not know.
    switch (key) {
    case 1:
        // Example: catalogue name "Druckprobe" with sub-type abbreviation "DP" shows "Druckprobe
        // DP"; the sort key is only the upper-cased name.
        text.assign(katalogName).append("  ").append(p.GetPruefunterartKuerzel());
        sortKey = Utf8ToUpper(katalogName);
        break;
    case 2:
        text.assign(pfad);
        sortKey = Utf8ToUpper(pfad);
        break;
    // For this key, werte must already hold the measurement's values.
    default: p.GetColumnTextAndKey(prefix, key, messung, werte, &text, sortKey); break;
    }
}

void MakeMessungsZeilen(const CProtokoll& p, int protokollIndex, const std::vector<int>& messungen, int schema,
                        std::string_view prefix, std::string_view katalogName, std::string_view pfad,
                        CZeilenBauer& bauer, std::vector<CListenZeile>& zeilen)
{
    if (messungen.empty()) return;
    const auto& alle = p.GetMessungen();
    // Column 0 of the scheme is never set here, so it stays empty in every row.
    const int spalten = GetSchemaSpaltenAnzahl(schema);
    std::array<int, kSchemaPositionen> keys{};
    std::array<bool, kSchemaPositionen> jeMessung{};
    for (int j = 0; j < spalten; ++j) {
        keys[static_cast<std::size_t>(j)] = GetSchemaSpaltenKey(schema, j);
        jeMessung[static_cast<std::size_t>(j)] = HaengtVonMessungAb(keys[static_cast<std::size_t>(j)]);
    }
    CSpaltenTexte::Builder& sortierung = bauer.sortierung;
    // Rows that know their protocol keep no texts to show (see MessungsAnzeigeText).
    const bool mitAnzeige = protokollIndex < 0;
    CSpaltenTexte::Builder keineAnzeige;
    // Without display texts, the local builder only receives Clear and the count and is never
    // built.
    CSpaltenTexte::Builder& anzeige = mitAnzeige ? bauer.anzeige : keineAnzeige;
    const MESSUNG leer;
    // An index outside the protocol's measurements yields an empty measurement, so the row still
    // gets made, with its keys.
    const auto messung = [&](int m) -> const MESSUNG& {
        return m >= 0 && m < static_cast<int>(alle.size()) ? alle[static_cast<std::size_t>(m)] : leer;
    };
    const auto setze = [&](int j) {
        if (mitAnzeige) anzeige.Set(j, bauer.text);
        sortierung.Set(j, bauer.sortKey);
    };

    // The texts that are the same for every measurement of the protocol, made once.
    anzeige.Clear();
    sortierung.Clear();
    // The count is fixed to the scheme's columns before any text is set.
    if (mitAnzeige) anzeige.Set(spalten - 1, {});
    sortierung.Set(spalten - 1, {});
    // The shared columns are made once, with the first listed measurement's values read.
    const MESSUNG& erste = messung(messungen.front());
    bauer.werte.SetProtokoll(p);
    bauer.werte.Lies(erste.text);
    for (int j = 1; j < spalten; ++j) {
        if (jeMessung[static_cast<std::size_t>(j)]) continue;
        GetListenSpalte(p, prefix, keys[static_cast<std::size_t>(j)], erste, bauer.werte, katalogName, pfad, bauer.text,
                        bauer.sortKey);
        setze(j);
    }

    // The rest for each measurement, its values read once.
    const bool several = p.GetMessungCount() > 1;
    // The builders are not cleared per measurement: the shared columns set above carry over into
    // every row, and only the columns that depend on the measurement are replaced.
    for (const int m : messungen) {
        const MESSUNG& me = messung(m);
        bauer.werte.Lies(me.text);
        for (int j = 1; j < spalten; ++j) {
            if (!jeMessung[static_cast<std::size_t>(j)]) continue;
            // With nullptr, no display text is made, only the sort key.
            p.GetColumnTextAndKey(prefix, keys[static_cast<std::size_t>(j)], me, bauer.werte, mitAnzeige ? &bauer.text : nullptr,
                                  bauer.sortKey);
            setze(j);
        }
        // The reference is used only until the next emplace_back, which may move the rows.
        CListenZeile& zeile = zeilen.emplace_back();
        if (mitAnzeige) {
            zeile.texte = bauer.Build(anzeige);
        } else {
            zeile.protokoll = protokollIndex;
            zeile.messung = m;
        }
        zeile.infos.key = p.GetID();
        zeile.infos.key2 = me.lfdNr;
        zeile.infos.messung = m;
        // Set from the protocol's total measurement count, not from how many of them are listed.
        zeile.infos.several = several;
        zeile.infos.texts = bauer.Build(sortierung);
    }
}

std::pair<const CProtokoll*, const MESSUNG*> FindZeilenMessung(const CProtokolle& protokolle, const CListenZeile& zeile)
{
    const CProtokoll* p = protokolle.GetAt(zeile.protokoll);
    // The stored index is trusted only while it still holds a protocol with the row's ID.
    // Otherwise the protocol is looked up by that ID.
    if (!p || p->GetID() != zeile.infos.key) p = protokolle.FindProtokoll(zeile.infos.key);
    if (!p) return {nullptr, nullptr};
    // The measurement at the row's index while it has the row's running number, else the first
    // that has it.
    const auto& alle = p->GetMessungen();
    if (zeile.messung >= 0 && zeile.messung < static_cast<int>(alle.size()) &&
        alle[static_cast<std::size_t>(zeile.messung)].lfdNr == zeile.infos.key2)
        return {p, &alle[static_cast<std::size_t>(zeile.messung)]};
    // Example: a row was made for index 3 with running number "7". After an earlier measurement
    // was removed, index 3 holds "8", so this scan finds "7" at index 2.
    for (const MESSUNG& m : alle)
        if (m.lfdNr == zeile.infos.key2) return {p, &m};
    return {p, nullptr};
}

std::string MessungsAnzeigeText(const CProtokoll& p, const MESSUNG& messung, int key, std::string_view prefix,
                                std::string_view katalogName, std::string_view pfad)
{
    // Reads the measurement's values anew for each call. The sort key made on the way is
    // discarded.
    CMesswerte werte;
    werte.SetProtokoll(p);
    werte.Lies(messung.text);
    std::string text;
    std::string sortKey;
    GetListenSpalte(p, prefix, key, messung, werte, katalogName, pfad, text, sortKey);
    return text;
}
