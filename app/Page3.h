// The page "Messungen": the measurement list with the test-type choice, "alle Filter entfernen",
// "Alles markieren", the two counters and one filter per list column.
#pragma once

#include "foundation/Filter.h"

#include <QWidget>

#include <string>
#include <vector>

class CMessungsListCtrl;
class CProtokolle;
class CPruefartKatalog;
class QComboBox;
class QLineEdit;
class QPushButton;

class CPage3 : public QWidget {
    Q_OBJECT

public:
    // Control ids of the page, kept as object names ("1060", ...) so that tests find them.
    enum : int {
        IDC_LISTE = 1034,
        IDC_PRUEFART = 1051,
        IDC_FILTER_ENTFERNEN = 1059,
        IDC_ALLES_MARKIEREN = 1060,
        IDC_AUFGELISTET = 1068,
        IDC_MARKIERT = 1069,
    };

    // Fills the test-type choice from the catalogue: "Alle Versuchsarten", then "<code> <title>"
    // of every catalogue row.
    CPage3(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent = nullptr);
    ~CPage3() override;

    CMessungsListCtrl& GetList() const { return *m_list; }
    QComboBox& GetCombo() const { return *m_combo; }
    QPushButton& GetFilterEntfernenButton() const { return *m_filterEntfernen; }
    QPushButton& GetAllesMarkierenButton() const { return *m_allesMarkieren; }

    // Rebuilds the list for the chosen test type with every column filter; no choice counts as
    // "Alle Versuchsarten".
    void RefillMessungen();
    // "Aufgelistete Messungen" and "Markierte Messungen".
    void UpdateCounters();
    int GetAufgelistet() const;
    int GetMarkiert() const;
    // The test-type number of the chosen entry (empty for "Alle Versuchsarten" and no choice).
    std::string GetPruefart() const;
    // The test-type number of every entry of the choice (empty for the first).
    const std::vector<std::string>& GetPruefarten() const { return m_pruefarten; }

    // Opens the filter dialog of a column under the cursor; on OK keeps its filter, marks the
    // filtered columns and refills. Columns outside 0..18 have no filter: nothing happens.
    void EditColumnFilter(int column);
    // Sets a column's filter as the dialog would and refills.
    void SetFilter(int column, const CSpaltenFilter& filter);
    const CSpaltenFilterListe& GetFilters() const { return m_filters; }
    // "alle Filter entfernen": every column filter goes, the choice returns to "Alle
    // Versuchsarten", the list is refilled.
    void AlleFilterEntfernen();
    // "Alles markieren".
    void AllesMarkieren();
    // "Spaltenanodnung zurücksetzen": the measurement list's columns back to their defaults.
    void ResetColumns();

    // The caption of a column in the filter dialog and the values it offers (distinct, not
    // empty, over all protocols of the project).
    static QString FilterSpaltenTitel(int column);
    std::vector<std::string> FilterKandidaten(int column) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

signals:
    // A double click in the list: print preview of the selected measurements' summary.
    void druckvorschauAngefordert();

private:
    void ApplyFilters();

    CProtokolle& m_protokolle;
    CPruefartKatalog& m_katalog;
    CSpaltenFilterListe m_filters;
    std::vector<std::string> m_pruefarten;
    QComboBox* m_combo = nullptr;
    QPushButton* m_filterEntfernen = nullptr;
    QPushButton* m_allesMarkieren = nullptr;
    QLineEdit* m_aufgelistet = nullptr;
    QLineEdit* m_markiert = nullptr;
    CMessungsListCtrl* m_list = nullptr;
};
