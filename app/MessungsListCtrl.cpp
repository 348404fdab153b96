/*
 * Lists one row per measurement in the columns of the current scheme, and paints each cell itself.
 * Cells of rows without texts of their own are filled on demand by AnzeigeText, which finds the
 * measurement through the row's keys. BuildColumns keeps the old scheme's widths, replaces all
 * columns with those named by the scheme's keys in Listenspalten, and restores the widths stored
 * for the new scheme. Header right clicks and Ctrl+C/Ctrl+E hand their work to the page or the
 * view.
 */
#include "app/MessungsListCtrl.h"

#include "app/VersucheApp.h"
#include "app/VersucheView.h"
#include "foundation/Protokoll.h"
#include "foundation/PruefartKatalog.h"
#include "foundation/Spalten.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace {

// The right bit wins over the centre bit, so format 3 aligns right.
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
    // The lambda captures this, which is why the destructor removes it.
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

// Save has to run while the old scheme's columns still exist; after SetSpalten their widths would
// be lost.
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
        // Each width is followed by a semicolon, so widths 40 and 120 give "40;120;".
        defaults += QString::number(s.breite) + QLatin1Char(';');
    }
    SetSpalten(std::move(spalten));
    // The key names both the list number and the scheme, so each scheme keeps its own widths, for
    // example "Messungsuebersicht_2_3" for list 2, scheme 3.
    Restore(QStringLiteral("spaltenbreiten"), QStringLiteral("Messungsuebersicht_%1_%2").arg(m_listNummer).arg(m_spaltenSchema),
            defaults);
}

CListenZeile CMessungsListCtrl::MakeZeile(const CProtokoll& p, int messung)
{
    std::vector<CListenZeile> zeilen;
    // Only one measurement is passed, so the wanted row is the first one made. The protocol index
    // is -1.
    MakeMessungsZeilen(p, -1, {messung}, m_spaltenSchema, m_prefix, KatalogName(p), GetTitelPfad(p.GetTitelID()), m_bauer,
                       zeilen);
    return std::move(zeilen.front());
}

void CMessungsListCtrl::FillRow(int item, const CProtokoll* p, int messung)
{
    CListenZeile* zeile = GetModel().GetZeile(item);
    // A missing row or a null protocol leaves the list unchanged.
    if (!zeile || !p) return;
    CListenZeile neu = MakeZeile(*p, messung);
    zeile->texte = std::move(neu.texte);
    zeile->protokoll = -1; // its own texts from now on
    zeile->infos.texts = std::move(neu.infos.texts);
    // The row was changed in place, so the model has to be told.
    GetModel().ZeileGeaendert(item);
}

std::string_view CMessungsListCtrl::KatalogName(const CProtokoll& p)
{
    return CPruefartKatalog::FindName(p.GetPruefartID(), p.GetPruefartVER()).value_or(std::string_view());
}

std::string CMessungsListCtrl::AnzeigeText(const CListenZeile& zeile, int column) const
{
    // Column 0 and columns outside the scheme have no text; DrawCell draws column 0 itself.
    if (column <= 0 || column >= GetSpaltenAnzahl()) return {};
    const auto [p, messung] = FindZeilenMessung(*m_daten.protokolle, zeile);
    if (!messung) return {};
    return MessungsAnzeigeText(*p, *messung, GetSpaltenKey(column), m_prefix, KatalogName(*p), GetTitelPfad(p->GetTitelID()));
}

void CMessungsListCtrl::OnHeaderRightClick(const QPoint& pos)
{
    // Only list number 2 takes filters; FillListen gives this list that number.
    if (m_listNummer != 2) return;
    // Outside every column there is no filter to set.
    const int column = header()->logicalIndexAt(pos);
    if (column < 0) return;
    const QString caption = QStringLiteral("Filter setzen");
    // Columns 0 and 1 explain why they have no filter, columns 2 to 18 request one, and higher
    // columns have none yet.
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
    // Row parity picks the shade: 0x82DCDC for odd rows and 0x92ECEC for even rows.
    const QColor textFarbe = DrawZeilenGrund(painter, option, index, ColorFromRef(ungerade ? 0x82DCDC : 0x92ECEC));
    // Filtered columns get a brighter fill, except in selected rows so that the selection colour
    // shows.
    if (IsSpalteGefiltert(column) && !(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, ColorFromRef(ungerade ? 0x2DEFEF : 0x3DFFFF));
    DrawSpaltenLinie(painter, option, index, ColorFromRef(0x62BCBC));
    painter->setPen(textFarbe);
    if (column > 0) {
        const auto& spalten = GetModel().GetSpalten();
        // A column beyond the model's column list is drawn left-aligned.
        const int format = column < static_cast<int>(spalten.size()) ? spalten[static_cast<std::size_t>(column)].ausrichtung : 0;
        DrawZellText(painter, option.rect, QString::fromStdString(GetModel().GetText(row, column)), Ausrichtung(format), true);
    } else if (const ITEMINFOS* infos = GetItemInfos(row); infos && infos->several) {
        const QString m = painter->fontMetrics().elidedText(QStringLiteral("M"), Qt::ElideRight, option.rect.width());
        painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, m);
    }
}

void CMessungsListCtrl::keyPressEvent(QKeyEvent* event)
{
    // Ctrl+C asks the view to copy to the clipboard and Ctrl+E asks it to save to a file. This
    // happens even when no view exists, and only Ctrl+C stops the list's own handling.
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
