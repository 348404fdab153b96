/*
 * Shows protocols in a report list whose columns are set up once, by the first SetListNummer, with
 * widths restored from the profile per list number. Each row comes from MakeProtokollZeile with
 * the test-type name from the catalogue; UpdateRow rebuilds the texts of one row in place.
 * DrawCell paints the row background by list number and row parity and shades the filtered
 * columns. paintEvent extends the column lines below the last row.
 */
#include "app/ProtokollListCtrl.h"

#include "foundation/Protokoll.h"
#include "foundation/PruefartKatalog.h"

#include <QHeaderView>
#include <QPainter>

// One width per column; PersListCtrl falls back to these when the stored text does not give
// exactly one number per column.
const char* const CProtokollListCtrl::kDefaults = "25;116;163;113;73;80;101;61;90;82;0;82;64;66;81;0;0;0;0;100";

CProtokollListCtrl::CProtokollListCtrl(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent)
    : CAppListCtrl(protokolle, katalog, parent)
{
    m_bauer.mitArena = false;
    SetHintergrund(ColorFromRef(0xEFEFEF));
}

CProtokollListCtrl::~CProtokollListCtrl() = default;

void CProtokollListCtrl::SetListNummer(int nummer, const std::string& prefix)
{
    CAppListCtrl::SetListNummer(nummer, prefix);
    SetHintergrund(ColorFromRef(nummer == 1 ? 0xEFEFEF : 0x82DCDC));
    // The columns and their restored widths are set up only on the first call; later calls change
    // only the number, prefix and background.
    if (GetColumnCount() > 1) return;

    std::vector<CListenSpalte> spalten;
    for (int i = 0; i < kProtokollSpalten; ++i) {
        const std::string_view titel = ProtokollSpaltenTitel(i);
        spalten.push_back(CListenSpalte{QString::fromUtf8(titel.data(), static_cast<qsizetype>(titel.size())),
                                        i == 2 ? 220 : 200, 0, i});
    }
    SetSpalten(std::move(spalten));
    // The entry depends on the list number: list 2 keeps its widths under
    // "spaltenbreiten/protokolluebersicht_2".
    Restore(QStringLiteral("spaltenbreiten"), QStringLiteral("protokolluebersicht_%1").arg(nummer),
            QString::fromLatin1(kDefaults));
}

CListenZeile CProtokollListCtrl::MakeZeile(const CProtokoll& p)
{
    return MakeProtokollZeile(p, m_prefix, CPruefartKatalog::FindName(p.GetPruefartID(), p.GetPruefartVER()),
                              GetTitelPfad(p.GetTitelID()), m_bauer);
}

void CProtokollListCtrl::UpdateRow(int item, const CProtokoll* p)
{
    CListenZeile* zeile = GetModel().GetZeile(item);
    if (!zeile || !p) return;
    CListenZeile neu = MakeZeile(*p);
    // Only the texts are replaced; the rest of the stored row stays, and the model is told of the
    // change afterwards.
    zeile->texte = std::move(neu.texte);
    zeile->infos.texts = std::move(neu.infos.texts);
    GetModel().ZeileGeaendert(item);
}

void CProtokollListCtrl::DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const int row = index.row();
    const int column = index.column();
    // List 1 alternates its colour by row parity; any other number paints every row the same.
    const std::uint32_t zeilenFarbe = m_listNummer == 1 ? (row % 2 ? 0xEFEFEF : 0xFFFFFF) : 0x82DCDC;
    const QColor textFarbe = DrawZeilenGrund(painter, option, index, ColorFromRef(zeilenFarbe));
    // The filter shading is left off selected cells so that the selection stays visible.
    if (IsSpalteGefiltert(column) && !(option.state & QStyle::State_Selected))
        painter->fillRect(option.rect, ColorFromRef(0x80FFFF));
    DrawSpaltenLinie(painter, option, index, ColorFromRef(0xBFBFBF));
    // Column 0 gets background and line but never any text.
    if (column > 0) {
        painter->setPen(textFarbe);
        DrawZellText(painter, option.rect, QString::fromStdString(GetModel().GetText(row, column)), Qt::AlignLeft, false);
    }
}

void CProtokollListCtrl::paintEvent(QPaintEvent* event)
{
    CAppListCtrl::paintEvent(event);

    // The column lines run on below the last row, as far as 800 pixels.
    const int zeilen = GetItemCount();
    if (zeilen == 0 || GetColumnCount() == 0) return;
    const QRect letzte = visualRect(GetModel().index(zeilen - 1, 0));
    // When the last row reaches the bottom of the viewport, there is no room left below it to draw
    // on.
    if (!letzte.isValid() || letzte.bottom() >= viewport()->height()) return;
    QPainter painter(viewport());
    painter.setPen(ColorFromRef(0xBFBFBF));
    const int oben = letzte.bottom() + 1;
    for (int column = 1; column < GetColumnCount(); ++column) {
        // A column moved to display position 0 is skipped like column 0, so no line is drawn at
        // the list's left edge.
        if (header()->visualIndex(column) == 0 || header()->isSectionHidden(column)) continue;
        const int x = columnViewportPosition(column);
        painter.drawLine(x, oben, x, oben + 800);
    }
}
