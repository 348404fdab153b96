#include "app/MessungsListCtrl.h"

#include "app/VersucheApp.h"
#include "app/VersucheView.h"
#include "foundation/Codepage.h"
#include "foundation/Protokoll.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"
#include "foundation/Pruefarten.h"
#include "foundation/Spalten.h"
#include "foundation/TextUtil.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

#include <fmt/compile.h>
#include <fmt/printf.h>

#include <array>
#include <cmath>
#include <iterator>

namespace {

// Columns of measured values: taken from the measurement's value run, else from the test type's
// data.
bool IsMesswertSpalte(int key)
{
    return (key >= 17 && key <= 27) || (key >= 29 && key <= 36) || key == 60 || key == 61;
}

// Columns whose text depends on the measurement (station, layer, position and the measured
// values); every other column shows the same for all measurements of a protocol.
bool HaengtVonMessungAb(int key)
{
    return key == 4 || key == 5 || key == 6 || IsMesswertSpalte(key);
}

// A measurement's value run, read once. The list asks each row for some fifteen keys, and reading
// the run anew for each key (GetMesswert) costs more than everything else of the row. It finds
// what GetMesswert finds: an item runs from each "[" to the next "]" after it, an empty item ends
// the run, and the first item whose key matches gives the value (its second '|' field).
class CMesswerte {
public:
    void Lies(std::string_view run)
    {
        m_items.clear();
        for (std::size_t open = run.find('['); open != std::string_view::npos; open = run.find('[', open + 1)) {
            const std::size_t close = run.find(']', open + 1);
            if (close == std::string_view::npos) break;
            const std::string_view item = run.substr(open + 1, close - open - 1);
            if (item.empty()) break;
            const std::size_t strich = item.find('|');
            std::string_view wert;
            if (strich != std::string_view::npos) {
                wert = item.substr(strich + 1);
                wert = wert.substr(0, wert.find('|'));
            }
            m_items.emplace_back(item.substr(0, strich), wert);
        }
    }

    std::string_view Get(std::string_view schluessel) const
    {
        for (const auto& [key, wert] : m_items)
            if (key == schluessel) return wert;
        return {};
    }

private:
    std::vector<std::pair<std::string_view, std::string_view>> m_items;
};

// The sort key of a measured value: numbers as fixed-width texts, values near 0 and texts that
// are no number as they are.
void SortKeyOfNumber(std::string_view text, std::string& sortKey)
{
    const double x = ParseNumber(text);
    if (!(std::fabs(x) > 0.001)) {
        sortKey.assign(text);
    } else if (std::isfinite(x)) {
        sortKey.clear();
        fmt::format_to(std::back_inserter(sortKey), FMT_COMPILE("{:012.4f}"), x);
    } else {
        sortKey = fmt::sprintf("%012.4f", x);
    }
}

Qt::Alignment Ausrichtung(int format)
{
    // Text-drawing formats: 0 left, 1 centre, 2 right.
    if (format & 2) return Qt::AlignRight;
    if (format & 1) return Qt::AlignHCenter;
    return Qt::AlignLeft;
}

} // namespace

CMessungsListCtrl::CMessungsListCtrl(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent)
    : CAppListCtrl(protokolle, katalog, parent)
{
    m_bauer.mitArena = false;
    GetModel().SetTextQuelle([this](const CListenZeile& zeile, int column) { return AnzeigeText(zeile, column); });
    SetHintergrund(ColorFromRef(0x82DCDC));
    setFrameShape(QFrame::StyledPanel);
    header()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header(), &QHeaderView::customContextMenuRequested, this, &CMessungsListCtrl::OnHeaderRightClick);
}

CMessungsListCtrl::~CMessungsListCtrl()
{
    // The model outlives this part of the list by a little; it must not ask it for texts then.
    GetModel().SetTextQuelle(nullptr);
}

void CMessungsListCtrl::SetListNummer(int nummer, const std::string& prefix)
{
    CAppListCtrl::SetListNummer(nummer, prefix);
}

int CMessungsListCtrl::GetSpaltenAnzahl() const
{
    return GetSchemaSpaltenAnzahl(m_spaltenSchema);
}

int CMessungsListCtrl::GetSpaltenKey(int j) const
{
    return GetSchemaSpaltenKey(m_spaltenSchema, j);
}

void CMessungsListCtrl::BuildColumns()
{
    // The widths the user gave the columns of the scheme shown so far are kept before they go.
    Save();
    DeleteAllRows();

    std::vector<CListenSpalte> spalten;
    QString defaults;
    for (int j = 0; j < GetSpaltenAnzahl(); ++j) {
        const int key = GetSpaltenKey(j);
        const LISTENSPALTE& s = Listenspalten[key];
        spalten.push_back(CListenSpalte{QString::fromUtf8(s.titel.data(), static_cast<qsizetype>(s.titel.size())),
                                        s.breite, s.ausrichtung, key});
        defaults += QString::number(s.breite) + QLatin1Char(';');
    }
    SetSpalten(std::move(spalten));
    Restore(QStringLiteral("spaltenbreiten"), QStringLiteral("Messungsuebersicht_%1_%2").arg(m_listNummer).arg(m_spaltenSchema),
            defaults);
}

void CMessungsListCtrl::MakeZeilen(const CProtokoll& p, int protokollIndex, const std::vector<int>& messungen,
                                   const std::string& katalogName, const std::string& pfad, CZeilenBauer& bauer,
                                   std::vector<CListenZeile>& zeilen) const
{
    if (messungen.empty()) return;
    const auto& alle = p.GetMessungen();
    const int spalten = GetSpaltenAnzahl();
    std::array<int, kSchemaPositionen> keys{};
    for (int j = 0; j < spalten; ++j) keys[static_cast<std::size_t>(j)] = GetSpaltenKey(j);
    CSpaltenTexte::Builder& sortierung = bauer.sortierung;
    // Rows that know their protocol keep no texts to show (see AnzeigeText).
    const bool mitAnzeige = protokollIndex < 0;
    CSpaltenTexte::Builder keineAnzeige;
    CSpaltenTexte::Builder& anzeige = mitAnzeige ? bauer.anzeige : keineAnzeige;

    // The texts that are the same for every measurement of the protocol, made once.
    anzeige.Clear();
    sortierung.Clear();
    if (mitAnzeige) anzeige.Set(spalten - 1, {});
    sortierung.Set(spalten - 1, {});
    const MESSUNG leer;
    const auto messung = [&](int m) -> const MESSUNG& {
        return m >= 0 && m < static_cast<int>(alle.size()) ? alle[static_cast<std::size_t>(m)] : leer;
    };
    for (int j = 1; j < spalten; ++j) {
        const int key = keys[static_cast<std::size_t>(j)];
        if (key == 1) {
            if (mitAnzeige) {
                bauer.text.assign(katalogName).append("  ").append(p.GetPruefunterartKuerzel());
                anzeige.Set(j, bauer.text);
            }
            sortierung.Set(j, Utf8ToUpper(katalogName));
        } else if (key == 2) {
            if (mitAnzeige) anzeige.Set(j, pfad);
            sortierung.Set(j, Utf8ToUpper(pfad));
        } else if (!HaengtVonMessungAb(key)) {
            bauer.sortKey.clear();
            p.GetColumnTextAndKey(m_prefix, key, messung(messungen.front()), bauer.text, bauer.sortKey);
            if (mitAnzeige) anzeige.Set(j, bauer.text);
            sortierung.Set(j, bauer.sortKey);
        }
    }

    // The test type's own values of the measured columns, for measurements whose run lacks them.
    struct Ersatz {
        std::string text;
        std::string sortKey;
    };
    std::vector<Ersatz> ersatz(static_cast<std::size_t>(spalten));
    for (int j = 1; j < spalten; ++j) {
        const int key = keys[static_cast<std::size_t>(j)];
        if (!IsMesswertSpalte(key)) continue;
        Ersatz& e = ersatz[static_cast<std::size_t>(j)];
        p.GetSpeziellColumnValue(key, 0, e.text);
        SortKeyOfNumber(e.text, e.sortKey);
    }

    CMesswerte werte;
    const bool several = p.GetMessungCount() > 1;
    const bool proctor = p.GetPruefartNr() == Pruefart::Proctor;
    for (const int m : messungen) {
        const MESSUNG& me = messung(m);
        werte.Lies(me.text);
        for (int j = 1; j < spalten; ++j) {
            const int key = keys[static_cast<std::size_t>(j)];
            switch (key) {
            case 4:
                if (mitAnzeige) anzeige.Set(j, me.station);
                sortierung.Set(j, BuildSortKey(Utf8ToUpper(me.station)));
                break;
            case 5:
                if (mitAnzeige) anzeige.Set(j, me.schicht);
                sortierung.Set(j, Utf8ToUpper(me.schicht));
                break;
            case 6:
                if (mitAnzeige) anzeige.Set(j, me.lage);
                sortierung.Set(j, Utf8ToUpper(me.lage));
                break;
            default:
                if (!IsMesswertSpalte(key)) break;
                if (key == 29 && proctor) { // a Proctor test leaves RD empty
                    if (mitAnzeige) anzeige.Set(j, {});
                    sortierung.Set(j, {});
                    break;
                }
                if (const std::string_view wert = werte.Get(Listenspalten[key].schluessel); !wert.empty()) {
                    if (mitAnzeige) anzeige.Set(j, wert);
                    SortKeyOfNumber(wert, bauer.sortKey);
                    sortierung.Set(j, bauer.sortKey);
                } else {
                    const Ersatz& e = ersatz[static_cast<std::size_t>(j)];
                    if (mitAnzeige) anzeige.Set(j, e.text);
                    sortierung.Set(j, e.sortKey);
                }
                break;
            }
        }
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
        zeile.infos.several = several;
        zeile.infos.texts = bauer.Build(sortierung);
    }
}

std::vector<CListenZeile> CMessungsListCtrl::MakeZeilen(const CProtokoll& p, const std::vector<int>& messungen)
{
    CPruefartKatalog& katalog = *m_daten.katalog;
    katalog.Select(p.GetPruefartID(), p.GetPruefartVER());
    std::vector<CListenZeile> zeilen;
    MakeZeilen(p, -1, messungen, katalog.GetSelectedName(), GetTitelPfad(p.GetTitelID()), m_bauer, zeilen);
    return zeilen;
}

CListenZeile CMessungsListCtrl::MakeZeile(const CProtokoll& p, int messung)
{
    std::vector<CListenZeile> zeilen = MakeZeilen(p, {messung});
    return std::move(zeilen.front());
}

void CMessungsListCtrl::FillRow(int item, const CProtokoll* p, int messung)
{
    CListenZeile* zeile = GetModel().GetZeile(item);
    if (!zeile || !p) return;
    CListenZeile neu = MakeZeile(*p, messung);
    zeile->texte = std::move(neu.texte);
    zeile->protokoll = -1; // its own texts from now on
    zeile->infos.texts = std::move(neu.infos.texts);
    GetModel().ZeileGeaendert(item);
}

const std::string& CMessungsListCtrl::KatalogName(const CProtokoll& p) const
{
    auto [it, neu] = m_katalogNamen.try_emplace({p.GetPruefartID(), p.GetPruefartVER()});
    if (neu) {
        CPruefartKatalog& katalog = *m_daten.katalog;
        katalog.Select(p.GetPruefartID(), p.GetPruefartVER());
        it->second = katalog.GetSelectedName();
    }
    return it->second;
}

std::string CMessungsListCtrl::AnzeigeText(const CListenZeile& zeile, int column) const
{
    if (column <= 0 || column >= GetSpaltenAnzahl()) return {};
    // The row's protocol and measurement, found again by their keys should the project have
    // changed since the list was filled.
    const CProtokolle& protokolle = *m_daten.protokolle;
    const CProtokoll* p = protokolle.GetAt(zeile.protokoll);
    if (!p || p->GetID() != zeile.infos.key) p = protokolle.FindProtokoll(zeile.infos.key);
    if (!p) return {};
    const auto& alle = p->GetMessungen();
    const MESSUNG* messung = nullptr;
    if (zeile.messung >= 0 && zeile.messung < static_cast<int>(alle.size()) &&
        alle[static_cast<std::size_t>(zeile.messung)].lfdNr == zeile.infos.key2)
        messung = &alle[static_cast<std::size_t>(zeile.messung)];
    for (std::size_t m = 0; !messung && m < alle.size(); ++m)
        if (alle[m].lfdNr == zeile.infos.key2) messung = &alle[m];
    if (!messung) return {};

    const int key = GetSpaltenKey(column);
    if (key == 1) return KatalogName(*p) + "  " + p->GetPruefunterartKuerzel();
    if (key == 2) return GetTitelPfad(p->GetTitelID());
    std::string text;
    std::string sortKey;
    p->GetColumnTextAndKey(m_prefix, key, *messung, text, sortKey);
    return text;
}

void CMessungsListCtrl::OnHeaderRightClick(const QPoint& pos)
{
    if (m_listNummer != 2) return;
    // Outside every column there is no filter to set.
    const int column = header()->logicalIndexAt(pos);
    if (column < 0) return;
    const QString caption = QStringLiteral("Filter setzen");
    if (column == 0)
        KuvMessageBox(QStringLiteral("Für diese Spalte kann kein Filter gesetzt werden!"), caption, true);
    else if (column == 1)
        KuvMessageBox(QStringLiteral("Für diese Spalte kann kein Filter gesetzt werden.\nWählen Sie stattdessen bitte "
                                     "eine Prüfart in der Combobox \"Versuchsart\" aus!"),
                      caption, true);
    else if (column <= 18)
        emit filterAngefordert(column);
    else
        KuvMessageBox(QStringLiteral("Für diese Spalte kann (noch) kein Filter gesetzt werden"), caption, true);
}

void CMessungsListCtrl::DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    const bool ungerade = row % 2 != 0;
    const QColor textFarbe = DrawZeilenGrund(painter, option, index, ColorFromRef(ungerade ? 0x82DCDC : 0x92ECEC));
    if (IsSpalteGefiltert(column) && !(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, ColorFromRef(ungerade ? 0x2DEFEF : 0x3DFFFF));
    DrawSpaltenLinie(painter, option, index, ColorFromRef(0x62BCBC));
    painter->setPen(textFarbe);
    if (column > 0) {
        const auto& spalten = GetModel().GetSpalten();
        const int format = column < static_cast<int>(spalten.size()) ? spalten[static_cast<std::size_t>(column)].ausrichtung : 0;
        DrawZellText(painter, option.rect, QString::fromStdString(GetModel().GetText(row, column)), Ausrichtung(format), true);
    } else if (const ITEMINFOS* infos = GetItemInfos(row); infos && infos->several) {
        const QString m = painter->fontMetrics().elidedText(QStringLiteral("M"), Qt::ElideRight, option.rect.width());
        painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, m);
    }
}

void CMessungsListCtrl::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers().testFlag(Qt::ControlModifier) && (event->key() == Qt::Key_C || event->key() == Qt::Key_E)) {
        if (CVersucheApp* app = GetVersucheApp(); app != nullptr && app->m_pView != nullptr)
            app->m_pView->ExportMessungen(event->key() == Qt::Key_C);
        // The list's own Ctrl+C would put the current cell's text on the clipboard in place of the
        // measurements just copied.
        if (event->key() == Qt::Key_C) {
            event->accept();
            return;
        }
    }
    CAppListCtrl::keyPressEvent(event);
}
