/*
 * Builds the "Messungen" page: a test-type combo, two buttons, two read-only counters and the
 * measurement list, placed in dialog units. Changing the combo, setting a column filter or
 * removing all filters ends in RefillMessungen, which rebuilds the list from the chosen test type
 * and m_filters and then updates the counters. m_pruefarten runs parallel to the combo entries, so
 * a combo index maps straight to a test-type number. The filter dialog's result reaches both the
 * list's column marks (ApplyFilters) and the fill.
 */
#include "app/Page3.h"

#include "app/Dlu.h"
#include "app/FilterSetzenDlg.h"
#include "app/Listen.h"
#include "app/MessungsListCtrl.h"
#include "app/SchemeComboBox.h"
#include "foundation/Codepage.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

CPage3::CPage3(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent)
    : QWidget(parent)
    , m_protokolle(protokolle)
    , m_katalog(katalog)
{
    // The controls stand where the page's template puts them, in the window's dialog units; the
    // list takes the rest of the page (resizeEvent).
    auto* combo = new CSchemeComboBox(this);
    m_combo = combo;
    m_combo->setObjectName(QString::number(IDC_PRUEFART));
    m_combo->setGeometry(0, 0, DluX(250), m_combo->sizeHint().height());
    m_filterEntfernen = new QPushButton(QStringLiteral("alle Filter entfernen"), this);
    m_filterEntfernen->setObjectName(QString::number(IDC_FILTER_ENTFERNEN));
    m_filterEntfernen->setGeometry(DluRect(253, 0, 72, 16));
    m_allesMarkieren = new QPushButton(QStringLiteral("Alles markieren"), this);
    m_allesMarkieren->setObjectName(QString::number(IDC_ALLES_MARKIEREN));
    m_allesMarkieren->setGeometry(DluRect(329, 0, 62, 16));
    auto* aufgelistet = new QLabel(QStringLiteral("Aufgelistete Messungen:"), this);
    aufgelistet->setGeometry(DluRect(395, 1, 81, 10));
    auto* markiert = new QLabel(QStringLiteral("Markierte Messungen:"), this);
    markiert->setGeometry(DluRect(395, 13, 81, 10));
    m_aufgelistet = new QLineEdit(this);
    m_aufgelistet->setObjectName(QString::number(IDC_AUFGELISTET));
    m_aufgelistet->setGeometry(DluRect(478, 0, 32, 12));
    m_markiert = new QLineEdit(this);
    m_markiert->setObjectName(QString::number(IDC_MARKIERT));
    m_markiert->setGeometry(DluRect(478, 12, 32, 12));
    for (QLineEdit* zaehler : {m_aufgelistet, m_markiert})
        zaehler->setReadOnly(true);
    m_list = new CMessungsListCtrl(protokolle, katalog, this);
    m_list->setObjectName(QString::number(IDC_LISTE));

    m_combo->addItem(QStringLiteral("Alle Versuchsarten"));
    // Index 0 stays an empty number, matching "Alle Versuchsarten", so that m_pruefarten[i]
    // belongs to combo entry i.
    m_pruefarten.emplace_back();
    for (int i = 0; i < m_katalog.GetCount(); ++i) {
        m_combo->addItem(QString::fromStdString(m_katalog.GetKuerzel(i) + " " + m_katalog.GetTitel(i)));
        m_pruefarten.push_back(m_katalog.GetID(i));
    }
    // Set before the signal is connected, so building the page does not refill the list.
    m_combo->setCurrentIndex(0);

    connect(m_combo, &QComboBox::currentIndexChanged, this, [this] { RefillMessungen(); });
    connect(m_filterEntfernen, &QPushButton::clicked, this, &CPage3::AlleFilterEntfernen);
    connect(m_allesMarkieren, &QPushButton::clicked, this, &CPage3::AllesMarkieren);
    // Both buttons work on the list: the focus goes back to it, so that Ctrl+C and Ctrl+E reach it.
    for (QPushButton* knopf : {m_filterEntfernen, m_allesMarkieren})
        connect(knopf, &QPushButton::clicked, m_list, [this] { m_list->setFocus(Qt::OtherFocusReason); });
    // The counters follow every change of the selection, whether by mouse, keys or "Alles markieren".
    connect(m_list, &CAppListCtrl::auswahlGeaendert, this, &CPage3::UpdateCounters);
    connect(m_list, &CMessungsListCtrl::filterAngefordert, this, &CPage3::EditColumnFilter);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &CPage3::druckvorschauAngefordert);

    // The list is still unfilled here; the counters start from whatever it holds.
    UpdateCounters();
}

CPage3::~CPage3() = default;

std::string CPage3::GetPruefart() const
{
    // No choice at all counts as "Alle Versuchsarten".
    const int a = m_combo->currentIndex();
    // currentIndex is -1 when the combo has no current entry, which falls through to the empty
    // number.
    return a >= 0 && a < static_cast<int>(m_pruefarten.size()) ? m_pruefarten[static_cast<std::size_t>(a)] : std::string();
}

void CPage3::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // 20 pixels below the template's mark for the list's start (its bottom edge at 15 units).
    const int top = DluY(5 + 10) + 20;
    m_list->setGeometry(0, top, width(), std::max(0, height() - top));
}

void CPage3::RefillMessungen()
{
    // The list gets the filters by pointer and is rebuilt for the chosen number, empty meaning
    // every test type.
    FillMessungsListe(*m_list, GetPruefart(), &m_filters);
    UpdateCounters();
}

void CPage3::UpdateCounters()
{
    m_aufgelistet->setText(QString::number(m_list->GetItemCount()));
    m_markiert->setText(QString::number(m_list->GetSelectedCount()));
}

int CPage3::GetAufgelistet() const
{
    // The counters are read back from the fields' texts, so they show what UpdateCounters last
    // wrote.
    return m_aufgelistet->text().toInt();
}

int CPage3::GetMarkiert() const
{
    return m_markiert->text().toInt();
}

QString CPage3::FilterSpaltenTitel(int column)
{
    const std::string_view titel = ::FilterSpaltenTitel(column);
    return QString::fromUtf8(titel.data(), static_cast<qsizetype>(titel.size()));
}

std::vector<std::string> CPage3::FilterKandidaten(int column) const { return ::FilterKandidaten(m_protokolle, column); }

void CPage3::EditColumnFilter(int column)
{
    // Only the list's columns 0 to 18 have a filter; a click beside every column asks for none.
    if (column < 0 || column >= kFilterSpalten) return;
    // The dialog opens with the column's current filter and the values found in that column, at
    // the cursor.
    CFilterSetzenDlg dialog(FilterSpaltenTitel(column), m_filters[static_cast<std::size_t>(column)], FilterKandidaten(column),
                            QCursor::pos(), this);
    if (dialog.Run() != QDialog::Accepted) return;
    SetFilter(column, dialog.GetFilter());
}

void CPage3::SetFilter(int column, const CSpaltenFilter& filter)
{
    if (column < 0 || column >= kFilterSpalten) return;
    // An empty filter is stored as a default one, so it compares the same as a column that never
    // had a filter.
    m_filters[static_cast<std::size_t>(column)] = filter.IsEmpty() ? CSpaltenFilter{} : filter;
    ApplyFilters();
    RefillMessungen();
}

void CPage3::ApplyFilters()
{
    // The column flags are built from the whole filter list, so each call marks every filtered
    // column, not just the one changed.
    m_list->SetSpaltenFlags(BuildSpaltenFlags(m_filters));
}

void CPage3::AlleFilterEntfernen()
{
    m_filters = CSpaltenFilterListe{};
    // An empty flag string: no column is marked.
    m_list->SetSpaltenFlags(std::string());
    {
        // Without the blocker, resetting the index would fire currentIndexChanged and refill once
        // before the call below, which would make two rebuilds.
        const QSignalBlocker block(m_combo);
        m_combo->setCurrentIndex(0);
    }
    RefillMessungen();
}

void CPage3::AllesMarkieren()
{
    // The counters are updated here as well as through auswahlGeaendert.
    m_list->SelectAll();
    UpdateCounters();
}

void CPage3::ResetColumns()
{
    m_list->Reset();
}
