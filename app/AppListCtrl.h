// The common part of the two overview lists: a model of ITEMINFOS rows with their cell texts, the
// owner drawing of the rows, the sort on a header click and the services both lists share (title
// paths, catalogue, selection).
#pragma once

#include "app/PersListCtrl.h"
#include "foundation/Listenmodell.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStyledItemDelegate>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

class CProtokoll;
class CProtokolle;
class CPruefartKatalog;
class CAppListCtrl;

// A Windows colour value (0x00BBGGRR) as a QColor.
QColor ColorFromRef(std::uint32_t colorref);

// A column of a list: caption, width when inserted, text alignment of its cells (0 left,
// 1 centre, 2 right) and the column key it shows (measurement list).
struct CListenSpalte {
    QString titel;
    int breite = 0;
    int ausrichtung = 0;
    int key = 0;
};

// A row to be inserted at `index` as the list control would: past the end it is appended, and
// rows inserted later at a lower index push it down.
struct CZeilenEinfuegung {
    int index = 0;
    CListenZeile zeile;
};

// Rows built together (on one thread): each with the index it is inserted at, and the arena
// that holds their texts.
struct CZeilenPaket {
    std::vector<CListenZeile> zeilen;
    std::vector<int> indizes;
    CTextArena arena;
};

using CZeilenVektor = std::vector<CListenZeile, CGrossAllocator<CListenZeile>>;

// Runs arbeit(t, anfang, ende) for contiguous shares of [0, jobs) on up to eight threads; t counts
// the threads from 0 to ListenThreads(jobs, mindestens) - 1, the calling thread being thread 0.
// Fewer than `mindestens` jobs per thread are not worth a thread. A whole project's rows are many
// (a measurement list of a large project has hundreds of thousands).
std::size_t ListenThreads(std::size_t jobs, std::size_t mindestens = 256);
void ParallelFuer(std::size_t jobs, const std::function<void(std::size_t t, std::size_t anfang, std::size_t ende)>& arbeit,
                  std::size_t mindestens = 256);

// Where rows inserted one after the other at these indexes into an empty list end up: row t at
// its index, or at the end when the list holds fewer rows, later rows at a lower index pushing
// it down. The list control has always inserted that way.
std::vector<std::uint32_t> ZielPlaetze(const std::vector<int>& indizes);

class CListenModel : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit CListenModel(QObject* parent = nullptr);
    ~CListenModel() override;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Replaces the columns; every row goes.
    void SetSpalten(std::vector<CListenSpalte> spalten);
    const std::vector<CListenSpalte>& GetSpalten() const { return m_spalten; }

    void DeleteAllRows();
    // Inserts one row; returns the index it got (the end when `index` lies past it).
    int InsertRow(int index, CListenZeile zeile);
    // Inserts the rows one after the other as InsertRow would, in one model reset.
    void InsertRows(std::vector<CZeilenEinfuegung> zeilen);
    // The same for the rows of the packets in turn. The arenas that hold the rows' texts stay
    // with the model until its rows go.
    void InsertRows(std::vector<CZeilenPaket> pakete);
    // Replaces every row, in one model reset (a list filled from scratch): row t is shown at
    // plaetze[t] (see ZielPlaetze).
    void SetZeilen(CZeilenVektor zeilen, const std::vector<std::uint32_t>& plaetze, std::vector<CTextArena> arenen);

    int GetRowCount() const;
    const CListenZeile* GetZeile(int row) const;
    CListenZeile* GetZeile(int row);
    // Where the texts of rows without texts of their own come from (the measurement list).
    using TextQuelle = std::function<std::string(const CListenZeile& zeile, int column)>;
    void SetTextQuelle(TextQuelle quelle) { m_textQuelle = std::move(quelle); }
    // The cell's text; empty outside the rows.
    std::string GetText(int row, int column) const;
    // Tells the views that a row's texts changed.
    void ZeileGeaendert(int row);

    // Sorts the rows by the sort texts of a column, without regard to case; `absteigend` swaps
    // the operands. Equal rows keep their order. Persistent indexes (the selection) move along.
    // Only the order of the rows changes, not where they are kept.
    void Sort(int column, bool absteigend);

private:
    // Empties the rows; a list of many rows is freed on a thread of its own while the list is
    // filled again.
    void ClearZeilen();

    std::vector<CListenSpalte> m_spalten;
    // The rows are kept where they were made; m_ordnung says which is shown at each position, so
    // sorting and inserting move 32-bit numbers, not rows.
    CZeilenVektor m_zeilen;
    std::vector<std::uint32_t> m_ordnung;
    std::vector<CTextArena> m_arenen; // freed only once no row needs them
    TextQuelle m_textQuelle;
    std::jthread m_aufraeumer; // frees the rows of the last fill; joined before the next and at the end
};

// Paints the cells the way the list owning it says (CAppListCtrl::DrawCell).
class CListenDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit CListenDelegate(CAppListCtrl* liste);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CAppListCtrl* m_liste;
};

// The project and catalogue a list reads its rows from.
struct CListenDaten {
    CProtokolle* protokolle = nullptr;
    CPruefartKatalog* katalog = nullptr;
};

class CAppListCtrl : public CPersListCtrl {
    Q_OBJECT

public:
    CAppListCtrl(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent = nullptr);
    ~CAppListCtrl() override;

    // List number (1 protocol list, 2 measurement list) and protocol-number prefix.
    virtual void SetListNummer(int nummer, const std::string& prefix);
    int GetListNummer() const { return m_listNummer; }
    const std::string& GetPrefix() const { return m_prefix; }

    // '|'-separated; field i equal to "1" marks column i as filtered.
    void SetSpaltenFlags(const std::string& flags);
    const std::string& GetSpaltenFlags() const { return m_spaltenFlags; }
    bool IsSpalteGefiltert(int column) const;

    // Column scheme of a test-type number text (measurement list), as the test-type table
    // (foundation/Pruefarten.cpp) gives it; 0 for a text that names no test type.
    void SetSpaltenSchemaFromPruefart(const std::string& pruefart);
    int GetSpaltenSchema() const { return m_spaltenSchema; }

    // Selects (and focuses) every row.
    void SelectAll();
    void DeleteAllRows();

    int GetItemCount() const;
    int GetSelectedCount() const;
    // Selected rows, top to bottom.
    std::vector<int> GetSelectedRows() const;
    ITEMINFOS* GetItemInfos(int row) const;
    std::string GetItemText(int row, int column) const;

    // Sorts with a sort parameter: the column, plus 100 for descending.
    void SortItems(int parameter);
    // A header click: the direction flips (the first click sorts descending), then the list is
    // sorted by that column.
    void OnColumnClick(int column);
    int GetSortRichtung() const { return m_sortRichtung; }

    // The title path of a title ID, looked up once per ID until the cache is emptied.
    const std::string& GetTitelPfad(const std::string& titelId) const;
    // Every load empties it, so a reload never shows the previous project's titles.
    void ClearTitelPfadCache() { m_titelPfade.clear(); }

    CListenModel& GetModel() { return *m_model; }
    const CListenModel& GetModel() const { return *m_model; }
    const CListenDaten& GetDaten() const { return m_daten; }

    // Owner drawing of one cell (the delegate calls it).
    virtual void DrawCell(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const = 0;
    // Row height of the owner-drawn rows.
    int GetZeilenHoehe() const;

signals:
    // Every change of the selection: mouse, keyboard, SelectAll, rows removed.
    void auswahlGeaendert();

protected:
    // Draws the parts every row has: fill, text colour; returns the text colour.
    QColor DrawZeilenGrund(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                           const QColor& zeilenFarbe) const;
    void DrawSpaltenLinie(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                          const QColor& farbe) const;
    // The text of a cell: 3 pixels in from the left (and from the right with `rechtsEinruecken`),
    // vertically centred on one line with an ellipsis at the end.
    void DrawZellText(QPainter* painter, const QRect& rect, const QString& text, Qt::Alignment horizontal,
                      bool rechtsEinruecken) const;
    // Background of the area without rows.
    void SetHintergrund(const QColor& farbe);
    void SetSpalten(std::vector<CListenSpalte> spalten);

    CListenDaten m_daten;
    int m_listNummer = 0;
    std::string m_prefix;
    std::string m_spaltenFlags;
    int m_spaltenSchema = 0;

private:
    CListenModel* m_model;
    int m_sortRichtung = 0; // 0 or 100
    mutable std::map<std::string, std::string, std::less<>> m_titelPfade;
};
