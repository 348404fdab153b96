#include "app/PersListCtrl.h"

#include "platform/qt/QtEinstellungsdatei.h"

#include <QHeaderView>
#include <QSettings>
#include <QStringList>

namespace {

// The reader's profile; the same names as the recent-file list.
QSettings Profil()
{
    return QSettings(QStringLiteral("Omrik Salde GmbH"), QStringLiteral("KUV Protokollübersicht"));
}

// A profile file that is no settings file is left alone, as if it were missing.
bool ProfilLesbar()
{
    return EinstellungenLesbar(QStringLiteral("Omrik Salde GmbH"), QStringLiteral("KUV Protokollübersicht"), true);
}

// The fields of a "%d;" text up to the first empty one; false when one of them is not a number
// from 0 to 32767 (widths pass as 16-bit values).
bool ParseZahlen(const QString& text, std::vector<int>& zahlen)
{
    zahlen.clear();
    const QStringList felder = text.split(QLatin1Char(';'));
    for (const QString& roh : felder) {
        const QString feld = roh.trimmed();
        if (feld.isEmpty()) break;
        for (const QChar c : feld)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
        bool ok = false;
        const int wert = feld.toInt(&ok);
        if (!ok || wert > 32767) return false;
        zahlen.push_back(wert);
    }
    return true;
}

QString ZahlenText(const std::vector<int>& zahlen)
{
    QString text;
    for (const int z : zahlen) text += QString::number(z) + QLatin1Char(';');
    return text;
}

} // namespace

CPersListCtrl::CPersListCtrl(QWidget* parent)
    : QTreeView(parent)
{
    // A report list: flat rows of one height, columns the user may move and resize down to
    // nothing (the profile and the defaults hold widths of 0 and 2 pixels).
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    // The rows are drawn by their owner, who draws no focus frame.
    setAllColumnsShowFocus(false);
    setSortingEnabled(false);
    header()->setSectionsMovable(true);
    header()->setSectionsClickable(true);
    header()->setStretchLastSection(false);
    header()->setMinimumSectionSize(0);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

CPersListCtrl::~CPersListCtrl()
{
    Save();
}

void CPersListCtrl::Restore(const QString& section, const QString& entry, const QString& defaults)
{
    m_section = section;
    m_entry = entry;
    m_defaults = defaults;
    RestoreFromProfile();
}

void CPersListCtrl::Reset()
{
    WriteProfileString(m_section, m_entry + QStringLiteral("_Order"), QString());
    WriteProfileString(m_section, m_entry, m_defaults);
    RestoreFromProfile();
    viewport()->update();
    header()->viewport()->update();
}

void CPersListCtrl::RestoreFromProfile()
{
    const int n = GetColumnCount();

    // A stored text that does not fit the columns (another program version, a hand edit) would
    // set some columns and leave the rest, or move columns onto each other: use the defaults.
    std::vector<int> breiten;
    if (ParseWidths(GetProfileString(m_section, m_entry, m_defaults), n, breiten) || ParseWidths(m_defaults, n, breiten))
        for (int i = 0; i < n; ++i) header()->resizeSection(i, breiten[static_cast<std::size_t>(i)]);

    std::vector<int> order;
    if (!ParseOrder(GetProfileString(m_section, m_entry + QStringLiteral("_Order"), QString()), n, order))
        ParseOrder(QString(), n, order);
    SetColumnOrderArray(order);
}

void CPersListCtrl::Save()
{
    if (m_section.isEmpty() || m_entry.isEmpty()) return;
    const int n = GetColumnCount();
    std::vector<int> breiten;
    for (int i = 0; i < n; ++i) breiten.push_back(GetColumnWidth(i));
    WriteProfileString(m_section, m_entry, ZahlenText(breiten));
    WriteProfileString(m_section, m_entry + QStringLiteral("_Order"), ZahlenText(GetColumnOrderArray()));
}

int CPersListCtrl::GetColumnCount() const
{
    return header()->count();
}

int CPersListCtrl::GetColumnWidth(int column) const
{
    return header()->sectionSize(column);
}

std::vector<int> CPersListCtrl::GetColumnOrderArray() const
{
    std::vector<int> order;
    for (int j = 0; j < header()->count(); ++j) order.push_back(header()->logicalIndex(j));
    return order;
}

bool CPersListCtrl::SetColumnOrderArray(const std::vector<int>& order)
{
    const int n = GetColumnCount();
    if (static_cast<int>(order.size()) != n) return false;
    std::vector<bool> gesehen(static_cast<std::size_t>(n), false);
    for (const int c : order) {
        if (c < 0 || c >= n || gesehen[static_cast<std::size_t>(c)]) return false;
        gesehen[static_cast<std::size_t>(c)] = true;
    }
    for (int j = 0; j < n; ++j) {
        const int von = header()->visualIndex(order[static_cast<std::size_t>(j)]);
        if (von != j) header()->moveSection(von, j);
    }
    return true;
}

QString CPersListCtrl::GetProfileString(const QString& section, const QString& entry, const QString& defaultValue)
{
    if (!ProfilLesbar()) return defaultValue;
    return Profil().value(section + QLatin1Char('/') + entry, defaultValue).toString();
}

void CPersListCtrl::WriteProfileString(const QString& section, const QString& entry, const QString& value)
{
    if (!ProfilLesbar()) return;
    QSettings profil = Profil();
    if (!EinstellungenSchreibbar(profil)) return;
    profil.setValue(section + QLatin1Char('/') + entry, value);
}

bool CPersListCtrl::ParseWidths(const QString& text, int columns, std::vector<int>& widths)
{
    std::vector<int> zahlen;
    if (!ParseZahlen(text, zahlen) || static_cast<int>(zahlen.size()) != columns) return false;
    widths = std::move(zahlen);
    return true;
}

bool CPersListCtrl::ParseOrder(const QString& text, int columns, std::vector<int>& order)
{
    if (text.trimmed().isEmpty()) {
        order.clear();
        for (int j = 0; j < columns; ++j) order.push_back(j);
        return true;
    }
    std::vector<int> zahlen;
    if (!ParseZahlen(text, zahlen) || static_cast<int>(zahlen.size()) != columns) return false;
    std::vector<bool> gesehen(static_cast<std::size_t>(columns), false);
    for (const int c : zahlen) {
        if (c >= columns || gesehen[static_cast<std::size_t>(c)]) return false;
        gesehen[static_cast<std::size_t>(c)] = true;
    }
    order = std::move(zahlen);
    return true;
}
