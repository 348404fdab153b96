// A report list that keeps its column widths and column order in the profile (QSettings of the
// reader), per list and column scheme: restored when the owner sets up the columns, saved before
// the columns are rebuilt and when the list goes away, reset to the owner's defaults on request.
#pragma once

#include <QString>
#include <QTreeView>

#include <vector>

class CPersListCtrl : public QTreeView {
    Q_OBJECT

public:
    explicit CPersListCtrl(QWidget* parent = nullptr);
    // Saves widths and order (when Restore was ever called).
    ~CPersListCtrl() override;

    // Remembers where the widths live and the default widths ("%d;" per column), then restores.
    void Restore(const QString& section, const QString& entry, const QString& defaults);
    // Writes the defaults as widths and an empty order, restores from them and repaints.
    void Reset();
    // Writes widths and order of the current columns; nothing while section or entry is empty.
    void Save();

    const QString& GetSection() const { return m_section; }
    const QString& GetEntry() const { return m_entry; }
    const QString& GetDefaults() const { return m_defaults; }

    int GetColumnCount() const;
    int GetColumnWidth(int column) const;
    // The column shown at each display position, left to right.
    std::vector<int> GetColumnOrderArray() const;
    // Puts column order[j] at display position j; false (and nothing moved) unless `order` is a
    // permutation of every column.
    bool SetColumnOrderArray(const std::vector<int>& order);

    // The profile: strings under a section of the reader's QSettings.
    static QString GetProfileString(const QString& section, const QString& entry, const QString& defaultValue);
    static void WriteProfileString(const QString& section, const QString& entry, const QString& value);

    // Widths "%d;" as the profile keeps them; nothing when the text does not give exactly
    // `columns` non-negative numbers before its first empty field.
    static bool ParseWidths(const QString& text, int columns, std::vector<int>& widths);
    // An order "%d;" that is a permutation of 0..columns-1; an empty text gives the identity;
    // anything else (short, duplicated, not numbers) gives false.
    static bool ParseOrder(const QString& text, int columns, std::vector<int>& order);

private:
    void RestoreFromProfile();

    QString m_section;
    QString m_entry;
    QString m_defaults;
};
