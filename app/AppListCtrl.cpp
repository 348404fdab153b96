/*
 * Implements a table model whose rows stay where they were stored, while m_ordnung maps each
 * display position to a storage index. Inserting, sorting and clearing therefore move 32-bit
 * numbers, not rows. ParallelFuer splits index ranges over threads; Sort uses it to fold the sort
 * texts and then runs a parallel stable merge sort. CAppListCtrl shows the model in a view whose
 * delegate calls back into DrawCell, and a header click flips the direction and sorts. ClearZeilen
 * frees large row sets on a background thread, which is joined before the next clear.
 */
#include "app/AppListCtrl.h"

#include "foundation/Codepage.h"
#include "foundation/Protokolle.h"
#include "foundation/Spalten.h"
#include "foundation/TextUtil.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPainter>

#include <algorithm>
#include <bit>
#include <numeric>
#include <thread>

// Gives one thread per `mindestens` jobs, at least 1 and at most the core count or 8. Example:
// 100000 jobs with 16384 gives 6; 10000 jobs gives 0, raised to 1. hardware_concurrency may report
// 0, hence the max with 1.
std::size_t ListenThreads(std::size_t jobs, std::size_t mindestens)
{
    const std::size_t kerne = std::max(1u, std::thread::hardware_concurrency());
    return std::clamp<std::size_t>(jobs / std::max<std::size_t>(mindestens, 1), 1, std::min<std::size_t>(kerne, 8));
}

void ParallelFuer(std::size_t jobs, const std::function<void(std::size_t, std::size_t, std::size_t)>& arbeit,
                  std::size_t mindestens)
{
    const std::size_t anzahl = ListenThreads(jobs, mindestens);
    // Share t is [jobs*t/anzahl, jobs*(t+1)/anzahl), so the shares cover every job without gaps.
    // Example: jobs 10 and anzahl 3 give [0,3), [3,6) and [6,10).
    const auto teil = [&](std::size_t t) { arbeit(t, jobs * t / anzahl, jobs * (t + 1) / anzahl); };
    std::vector<std::jthread> threads;
    // Threads 1 to anzahl-1 start first and the caller runs share 0. The jthreads join when
    // `threads` is destroyed, so the function returns only after every share has finished.
    for (std::size_t t = 1; t < anzahl; ++t) threads.emplace_back(teil, t);
    teil(0);
}

// A COLORREF keeps red in the low byte, then green, then blue. Example: 0xFF0000 gives (0, 0,
// 255), which is blue.
QColor ColorFromRef(std::uint32_t colorref)
{
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

// --- CListenModel ---------------------------------------------------------------------------

CListenModel::CListenModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

CListenModel::~CListenModel() = default;

int CListenModel::GetRowCount() const
{
    // Counts display positions, so a row kept in m_zeilen but absent from m_ordnung is not
    // counted.
    return static_cast<int>(m_ordnung.size());
}

int CListenModel::rowCount(const QModelIndex& parent) const
{
    // A flat table: only the invisible root has rows.
    return parent.isValid() ? 0 : GetRowCount();
}

int CListenModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_spalten.size());
}

QVariant CListenModel::data(const QModelIndex& index, int role) const
{
    // Only display text is answered. QString::fromStdString reads the bytes as UTF-8.
    if (role != Qt::DisplayRole || !index.isValid()) return {};
    const std::string text = GetText(index.row(), index.column());
    return QString::fromStdString(text);
}

QVariant CListenModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only the horizontal header has captions; a vertical header gets nothing.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
    if (role == Qt::DisplayRole) return m_spalten[static_cast<std::size_t>(section)].titel;
    if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

Qt::ItemFlags CListenModel::flags(const QModelIndex& index) const
{
    // Rows can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void CListenModel::ClearZeilen()
{
    // m_ordnung goes first, so nothing shown refers to the storage that is about to be freed.
    m_ordnung.clear();
    m_ordnung.shrink_to_fit();
    // Waits for the previous background free, so at most one runs at a time.
    if (m_aufraeumer.joinable()) m_aufraeumer.join();
    // Rows and their arenas move together into the worker, because the rows' texts live in the
    // arenas. Lists under 10000 rows are freed inline.
    if (m_zeilen.size() >= 10000) {
        // Nothing else refers to these rows any more.
        m_aufraeumer = std::jthread([zeilen = std::move(m_zeilen), arenen = std::move(m_arenen)]() mutable {
            // Assigning an empty vector, rather than calling clear(), also releases the capacity,
            // so the memory is returned on the worker thread.
            zeilen = CZeilenVektor();
            arenen.clear();
        });
        // Moved-from containers are valid but unspecified; assigning fresh ones makes them
        // definitely empty.
        m_zeilen = CZeilenVektor();
        m_arenen.clear();
        return;
    }
    m_zeilen.clear();
    m_zeilen.shrink_to_fit();
    m_arenen.clear();
}

void CListenModel::SetSpalten(std::vector<CListenSpalte> spalten)
{
    // The column count changes, so the reset must enclose both dropping the rows and swapping the
    // columns.
    beginResetModel();
    ClearZeilen();
    m_spalten = std::move(spalten);
    endResetModel();
}

void CListenModel::DeleteAllRows()
{
    // An empty model skips the reset, so the modelReset-driven auswahlGeaendert does not fire
    // needlessly.
    if (m_zeilen.empty()) return;
    beginResetModel();
    ClearZeilen();
    endResetModel();
}

int CListenModel::InsertRow(int index, CListenZeile zeile)
{
    // Example: with 5 rows, index 9 becomes 5 (appended) and -1 becomes 0. The row is stored at
    // the end of m_zeilen, and its storage number goes into m_ordnung at `row`.
    const int row = std::clamp(index, 0, GetRowCount());
    beginInsertRows(QModelIndex(), row, row);
    m_zeilen.push_back(std::move(zeile));
    m_ordnung.insert(m_ordnung.begin() + row, static_cast<std::uint32_t>(m_zeilen.size() - 1));
    endInsertRows();
    return row;
}

namespace {

// Slots 0..n-1, each free or taken; finds the k-th free slot in O(log n).
class CFreieSlots {
public:
    // Fenwick tree over n ones, built in O(n): each node adds its count to its parent i +
    // lowbit(i), where ~i+1 is -i. Example: n=4 gives m_baum[1..4] = 1, 2, 1, 4.
    explicit CFreieSlots(std::size_t n)
        : m_baum(n + 1, 0)
    {
        for (std::size_t i = 1; i <= n; ++i) {
            m_baum[i] += 1;
            const std::size_t eltern = i + (i & (~i + 1));
            if (eltern <= n) m_baum[eltern] += m_baum[i];
        }
    }

    // Takes and returns the k-th free slot (k from 0).
    std::size_t Nimm(std::size_t k)
    {
        const std::size_t n = m_baum.size() - 1;
        std::size_t pos = 0;
        std::uint32_t rest = static_cast<std::uint32_t>(k + 1);
        // Binary descent finds the largest pos whose free-slot prefix sum is below k+1. Example
        // with 4 free slots and k=2: rest 3; step 4 is skipped (4 ≥ 3); step 2 is taken (pos 2,
        // rest 1); step 1 is skipped (1 ≥ 1). The result is slot 2. k must be below the number of
        // free slots.
        for (std::size_t schritt = std::bit_floor(n); schritt > 0; schritt >>= 1) {
            if (pos + schritt <= n && m_baum[pos + schritt] < rest) {
                pos += schritt;
                rest -= m_baum[pos];
            }
        }
        // Marks the slot taken by decrementing every tree node that covers it.
        for (std::size_t i = pos + 1; i <= n; i += i & (~i + 1)) m_baum[i] -= 1;
        return pos;
    }

private:
    std::vector<std::uint32_t> m_baum;
};

} // namespace

std::vector<std::uint32_t> ZielPlaetze(const std::vector<int>& indizes)
{
    const std::size_t n = indizes.size();
    std::vector<std::uint32_t> platz(n);
    bool nurAnhaengen = true;
    // When every index is at least its position t (negatives count as 0), each insert lands at the
    // end, so the result is the identity.
    for (std::size_t t = 0; t < n && nurAnhaengen; ++t)
        if (static_cast<std::size_t>(std::max(indizes[t], 0)) < t) nurAnhaengen = false;
    if (nurAnhaengen) {
        for (std::size_t t = 0; t < n; ++t) platz[t] = static_cast<std::uint32_t>(t);
        return platz;
    }
    // From the last inserted back: a row inserted at position p ends in the p-th slot still free
    // once every later row has its slot.
    CFreieSlots frei(n);
    // Each insert's position is clamped to t, the row count at that moment. Example: indizes
    // [0,1,1] give A at 0, B at 1, C at 1, so the list reads A C B. Backwards: C takes free slot
    // 1; B takes the second of {0,2}, which is 2; A takes 0. The result is [0,2,1].
    for (std::size_t t = n; t-- > 0;)
        platz[t] = static_cast<std::uint32_t>(frei.Nimm(std::min(static_cast<std::size_t>(std::max(indizes[t], 0)), t)));
    return platz;
}

void CListenModel::InsertRows(std::vector<CZeilenEinfuegung> zeilen)
{
    // These rows come without an arena, so the single packet's arena is default-constructed.
    std::vector<CZeilenPaket> pakete(1);
    pakete[0].zeilen.reserve(zeilen.size());
    pakete[0].indizes.reserve(zeilen.size());
    for (CZeilenEinfuegung& z : zeilen) {
        pakete[0].zeilen.push_back(std::move(z.zeile));
        pakete[0].indizes.push_back(z.index);
    }
    InsertRows(std::move(pakete));
}

void CListenModel::InsertRows(std::vector<CZeilenPaket> pakete)
{
    // The rows already there count as inserted first, each at the end.
    const std::size_t alt = m_ordnung.size();
    // Existing rows are simulated as inserted at their own positions, which keeps them in their
    // current order ahead of the new inserts.
    std::vector<int> indizes(alt);
    for (std::size_t e = 0; e < alt; ++e) indizes[e] = static_cast<int>(e);
    const std::size_t ersteNeue = m_zeilen.size();
    for (CZeilenPaket& paket : pakete) {
        for (std::size_t k = 0; k < paket.zeilen.size(); ++k) {
            // A row without a given index gets the current count, so it is appended.
            indizes.push_back(k < paket.indizes.size() ? paket.indizes[k] : static_cast<int>(indizes.size()));
            m_zeilen.push_back(std::move(paket.zeilen[k]));
        }
        m_arenen.push_back(std::move(paket.arena));
    }
    // m_zeilen may already have grown here, but views see rows only through m_ordnung, which
    // changes only inside the reset below.
    if (indizes.size() == alt) return;

    const std::vector<std::uint32_t> plaetze = ZielPlaetze(indizes);
    beginResetModel();
    std::vector<std::uint32_t> ordnung(indizes.size());
    // Existing rows keep their storage numbers and move to their new places; new row t is stored
    // at ersteNeue + t - alt. Example: two shown rows plus one inserted at 0 give plaetze [1,2,0],
    // so the new row shows first.
    for (std::size_t e = 0; e < alt; ++e) ordnung[plaetze[e]] = m_ordnung[e];
    for (std::size_t t = alt; t < indizes.size(); ++t) ordnung[plaetze[t]] = static_cast<std::uint32_t>(ersteNeue + t - alt);
    m_ordnung = std::move(ordnung);
    endResetModel();
}

void CListenModel::SetZeilen(CZeilenVektor zeilen, const std::vector<std::uint32_t>& plaetze, std::vector<CTextArena> arenen)
{
    beginResetModel();
    ClearZeilen();
    m_zeilen = std::move(zeilen);
    m_arenen = std::move(arenen);
    // plaetze must give each row a distinct position below the row count, as ZielPlaetze does.
    // Rows beyond plaetze stay at their own index t.
    m_ordnung.resize(m_zeilen.size());
    for (std::size_t t = 0; t < m_zeilen.size(); ++t)
        m_ordnung[t < plaetze.size() ? plaetze[t] : t] = static_cast<std::uint32_t>(t);
    endResetModel();
}

const CListenZeile* CListenModel::GetZeile(int row) const
{
    // Returns nullptr outside the rows. The pointer is into m_zeilen, so any later growth of it
    // may invalidate the pointer.
    return row >= 0 && row < GetRowCount() ? &m_zeilen[m_ordnung[static_cast<std::size_t>(row)]] : nullptr;
}

CListenZeile* CListenModel::GetZeile(int row)
{
    return row >= 0 && row < GetRowCount() ? &m_zeilen[m_ordnung[static_cast<std::size_t>(row)]] : nullptr;
}

std::string CListenModel::GetText(int row, int column) const
{
    const CListenZeile* zeile = GetZeile(row);
    if (!zeile) return {};
    // Rows with a protocol number take their text from the text source, when one is set; all
    // others use their own texts.
    if (zeile->protokoll >= 0 && m_textQuelle) return m_textQuelle(*zeile, column);
    return std::string(zeile->texte.Get(column));
}

void CListenModel::ZeileGeaendert(int row)
{
    // Without columns, columnCount() - 1 would give an invalid index.
    if (row < 0 || row >= GetRowCount() || m_spalten.empty()) return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

namespace {

using SortPuffer = std::basic_string<char, std::char_traits<char>, CGrossAllocator<char>>;

// Case folding for the sort as the lists have always compared: to lower case, so '_' and the
// like sort before the letters.
void FaltenAnhaengen(std::string_view text, SortPuffer& out)
{
    // Scratch buffer for one non-ASCII character, reused across the loop.
    std::string zeichen;
    for (std::size_t pos = 0; pos < text.size();) {
        const auto c = static_cast<unsigned char>(text[pos]);
        if (c < 0x80) {
            // ASCII is lowered byte by byte. Example: 'Z' becomes 'z' (0x7A), so '_' (0x5F) now
            // sorts before it, whereas 'A' to 'Z' (0x41 to 0x5A) would sort before '_'.
            out.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
            ++pos;
        } else {
            zeichen.clear();
            // Non-ASCII characters are decoded, lowered and re-encoded; here only Utf8Next moves
            // pos forward.
            Utf8Append(zeichen, ToLowerChar(Utf8Next(text, pos)));
            out.append(zeichen);
        }
    }
}

// One row's folded sort text; its first eight bytes, big-endian, decide most comparisons.
struct SortEintrag {
    // The first 8 folded bytes, zero-padded and big-endian, so comparing the numbers compares
    // those bytes. Example: "abc" becomes 0x6162630000000000.
    std::uint64_t praefix;
    std::uint32_t anfang;
    std::uint32_t laenge;
    std::uint32_t zeile;  // where the row is kept
    std::uint32_t puffer; // which thread's buffer holds the text
};

using SortEintraege = std::vector<SortEintrag, CGrossAllocator<SortEintrag>>;

// A stable sort on several threads: each sorts a share, then the shares are merged pairwise
// (a merge takes the first share's element of equal ones, so the whole stays stable).
template <typename Kleiner>
void StableSortParallel(SortEintraege& eintraege, Kleiner kleiner)
{
    const std::size_t n = eintraege.size();
    // Each share holds at least 16384 entries; below that a single std::stable_sort runs.
    const std::size_t teile = ListenThreads(n, 16384);
    if (teile == 1) {
        std::stable_sort(eintraege.begin(), eintraege.end(), kleiner);
        return;
    }
    std::vector<std::size_t> grenzen;
    for (std::size_t t = 0; t <= teile; ++t) grenzen.push_back(n * t / teile);
    // A minimum of 1 job per thread lets every share get its own thread.
    ParallelFuer(teile, [&](std::size_t, std::size_t anfang, std::size_t ende) {
        for (std::size_t t = anfang; t < ende; ++t)
            std::stable_sort(eintraege.begin() + static_cast<std::ptrdiff_t>(grenzen[t]),
                             eintraege.begin() + static_cast<std::ptrdiff_t>(grenzen[t + 1]), kleiner);
    }, 1);

    SortEintraege puffer(n);
    SortEintraege* quelle = &eintraege;
    SortEintraege* ziel = &puffer;
    while (grenzen.size() > 2) {
        // Merges adjacent shares in pairs, ceil(shares/2) pairs per round. With an odd count the
        // last share has an empty partner, so std::merge just copies it; every element must land
        // in ziel before the buffers swap.
        const std::size_t paare = (grenzen.size() - 1 + 1) / 2;
        std::vector<std::size_t> neu;
        // Every second boundary survives, and n closes the list. Example: [0,a,b,n] becomes
        // [0,b,n], then [0,n].
        for (std::size_t k = 0; k < grenzen.size(); k += 2) neu.push_back(grenzen[k]);
        if (neu.back() != n) neu.push_back(n);
        ParallelFuer(paare, [&](std::size_t, std::size_t anfang, std::size_t ende) {
            for (std::size_t k = anfang; k < ende; ++k) {
                const auto a = quelle->begin() + static_cast<std::ptrdiff_t>(grenzen[2 * k]);
                const auto mitte = quelle->begin() + static_cast<std::ptrdiff_t>(grenzen[std::min(2 * k + 1, grenzen.size() - 1)]);
                const auto e = quelle->begin() + static_cast<std::ptrdiff_t>(grenzen[std::min(2 * k + 2, grenzen.size() - 1)]);
                std::merge(a, mitte, mitte, e, ziel->begin() + (a - quelle->begin()), kleiner);
            }
        }, 1);
        grenzen = std::move(neu);
        std::swap(quelle, ziel);
    }
    // The rounds alternate buffers; if the result ended in puffer, it is swapped back.
    if (quelle != &eintraege) eintraege.swap(puffer);
}

} // namespace

void CListenModel::Sort(int column, bool absteigend)
{
    const std::size_t n = m_ordnung.size();
    if (n < 2) return;

    // Fold every sort text once, so the sort itself compares plain bytes. The rows are read where
    // they are kept, which is also where their texts lie one after the other; a long list is
    // folded on several threads, each into a buffer of its own.
    const std::size_t gehalten = m_zeilen.size();
    // Maps storage index to display row. UINT32_MAX marks rows that are kept but not shown.
    std::vector<std::uint32_t> anzeigeZeile(gehalten, UINT32_MAX);
    for (std::size_t row = 0; row < n; ++row) anzeigeZeile[m_ordnung[row]] = static_cast<std::uint32_t>(row);
    // Must equal the thread count ParallelFuer computes from the same arguments, because its t
    // indexes puffer.
    const std::size_t threads = ListenThreads(gehalten, 16384);
    std::vector<SortPuffer> puffer(threads);
    SortEintraege eintraege(n);
    // Splits over storage order, so each thread reads rows and their arena texts one after the
    // other. Each display row is written by exactly one thread.
    ParallelFuer(gehalten, [&](std::size_t t, std::size_t anfang, std::size_t ende) {
        SortPuffer& gefaltet = puffer[t];
        std::size_t groesse = 0;
        // Sort texts come from infos.texts, not from the text source GetText may use.
        for (std::size_t i = anfang; i < ende; ++i) groesse += m_zeilen[i].infos.texts.Get(column).size();
        // Reserves the raw size plus an eighth and 16 bytes, because lowering can change a
        // character's UTF-8 length.
        gefaltet.reserve(groesse + groesse / 8 + 16);
        for (std::size_t i = anfang; i < ende; ++i) {
            if (anzeigeZeile[i] == UINT32_MAX) continue; // not shown
            const std::size_t start = gefaltet.size();
            FaltenAnhaengen(m_zeilen[i].infos.texts.Get(column), gefaltet);
            const auto laenge = static_cast<std::uint32_t>(gefaltet.size() - start);
            std::uint64_t praefix = 0;
            for (std::uint32_t k = 0; k < 8; ++k)
                praefix = (praefix << 8) | (k < laenge ? static_cast<unsigned char>(gefaltet[start + k]) : 0u);
            eintraege[anzeigeZeile[i]] = SortEintrag{praefix, static_cast<std::uint32_t>(start), laenge,
                                                     static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(t)};
        }
    }, 16384);
    const auto text = [&puffer](const SortEintrag& e) { return std::string_view(puffer[e.puffer].data() + e.anfang, e.laenge); };
    const auto kleiner = [&text](const SortEintrag& a, const SortEintrag& b) {
        if (a.praefix != b.praefix) return a.praefix < b.praefix;
        // string_view compares chars as unsigned bytes, the same order as the big-endian prefix,
        // so both steps agree.
        return text(a) < text(b);
    };
    // Stable in the order shown: rows of equal sort text keep their order.
    if (absteigend)
        StableSortParallel(eintraege, [&kleiner](const SortEintrag& a, const SortEintrag& b) { return kleiner(b, a); });
    else
        StableSortParallel(eintraege, kleiner);

    // Must come before m_ordnung changes so views can store their persistent indexes.
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);

    // Only the order changes; the rows stay where they are kept.
    std::vector<int> neueZeile(n);
    for (std::size_t neu = 0; neu < n; ++neu) {
        // Maps old display rows to new ones. Example: shown storage [7,3] sorts to [3,7], giving
        // neueZeile[1]=0, neueZeile[0]=1 and m_ordnung [3,7].
        neueZeile[anzeigeZeile[eintraege[neu].zeile]] = static_cast<int>(neu);
        m_ordnung[neu] = eintraege[neu].zeile;
    }

    // The selection and the current index follow their rows, in the same column.
    const QModelIndexList alt = persistentIndexList();
    QModelIndexList verschoben;
    verschoben.reserve(alt.size());
    for (const QModelIndex& index : alt)
        verschoben.append(this->index(neueZeile[static_cast<std::size_t>(index.row())], index.column()));
    changePersistentIndexList(alt, verschoben);

    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

// --- CListenDelegate ------------------------------------------------------------------------

CListenDelegate::CListenDelegate(CAppListCtrl* liste)
    : QStyledItemDelegate(liste)
    , m_liste(liste)
{
}

void CListenDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // save/restore keeps DrawCell's pen and font changes from leaking into the next cell.
    painter->save();
    m_liste->DrawCell(painter, option, index);
    painter->restore();
}

QSize CListenDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // The width comes from the base delegate; every row gets the list's fixed height.
    return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_liste->GetZeilenHoehe());
}

// --- CAppListCtrl ---------------------------------------------------------------------------

CAppListCtrl::CAppListCtrl(CProtokolle& protokolle, CPruefartKatalog& katalog, QWidget* parent)
    : CPersListCtrl(parent)
    , m_daten{&protokolle, &katalog}
    , m_model(new CListenModel(this))
{
    // The model and the delegate have this list as parent, so they are destroyed with it.
    setModel(m_model);
    setItemDelegate(new CListenDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    connect(header(), &QHeaderView::sectionClicked, this, &CAppListCtrl::OnColumnClick);
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, &CAppListCtrl::auswahlGeaendert);
    // A reset drops the selection without a selectionChanged.
    connect(m_model, &QAbstractItemModel::modelReset, this, &CAppListCtrl::auswahlGeaendert);
}

CAppListCtrl::~CAppListCtrl() = default;

void CAppListCtrl::SetListNummer(int nummer, const std::string& prefix)
{
    m_listNummer = nummer;
    m_prefix = prefix;
}

void CAppListCtrl::SetSpaltenFlags(const std::string& flags)
{
    m_spaltenFlags = flags;
    viewport()->update();
}

bool CAppListCtrl::IsSpalteGefiltert(int column) const
{
    // Field `column` of the '|'-separated flags.
    return GetField(m_spaltenFlags, '|', column) == "1";
}

void CAppListCtrl::SetSpaltenSchemaFromPruefart(const std::string& pruefart)
{
    // The text is parsed to a number first.
    m_spaltenSchema = GetSpaltenSchemaOfPruefart(ParseInt(pruefart));
}

void CAppListCtrl::SelectAll()
{
    selectAll();
}

void CAppListCtrl::DeleteAllRows()
{
    m_model->DeleteAllRows();
}

int CAppListCtrl::GetItemCount() const
{
    return m_model->GetRowCount();
}

namespace {

// The selected rows as disjoint intervals [first, last], top to bottom.
std::vector<std::pair<int, int>> SelectedIntervals(const QItemSelectionModel* auswahl)
{
    std::vector<std::pair<int, int>> bereiche;
    if (!auswahl) return bereiche;
    for (const QItemSelectionRange& r : auswahl->selection())
        if (r.isValid()) bereiche.emplace_back(r.top(), r.bottom());
    // Selection ranges may overlap or touch, for example where rows were selected in separate
    // ranges. Merging then counts each row once. Example: [2,4], [5,7] and [3,3] become [2,7].
    std::sort(bereiche.begin(), bereiche.end());
    std::vector<std::pair<int, int>> vereint;
    for (const auto& b : bereiche) {
        if (!vereint.empty() && b.first <= vereint.back().second + 1)
            vereint.back().second = std::max(vereint.back().second, b.second);
        else
            vereint.push_back(b);
    }
    return vereint;
}

} // namespace

int CAppListCtrl::GetSelectedCount() const
{
    int anzahl = 0;
    // Example: the interval [2,7] counts 6 rows.
    for (const auto& [erste, letzte] : SelectedIntervals(selectionModel())) anzahl += letzte - erste + 1;
    return anzahl;
}

std::vector<int> CAppListCtrl::GetSelectedRows() const
{
    std::vector<int> zeilen;
    for (const auto& [erste, letzte] : SelectedIntervals(selectionModel()))
        for (int r = erste; r <= letzte; ++r) zeilen.push_back(r);
    return zeilen;
}

ITEMINFOS* CAppListCtrl::GetItemInfos(int row) const
{
    CListenZeile* zeile = m_model->GetZeile(row);
    // Points into the model's row storage; nullptr outside the rows.
    return zeile ? &zeile->infos : nullptr;
}

std::string CAppListCtrl::GetItemText(int row, int column) const
{
    return m_model->GetText(row, column);
}

void CAppListCtrl::SortItems(int parameter)
{
    // Example: 103 sorts column 3 descending, and 3 sorts it ascending.
    const bool absteigend = parameter >= 100;
    m_model->Sort(absteigend ? parameter - 100 : parameter, absteigend);
}

void CAppListCtrl::OnColumnClick(int column)
{
    // One direction per list, whichever column is clicked: the first click sorts descending.
    m_sortRichtung = m_sortRichtung == 0 ? 100 : 0;
    SortItems(m_sortRichtung + column);
}

const std::string& CAppListCtrl::GetTitelPfad(const std::string& titelId) const
{
    auto it = m_titelPfade.find(titelId);
    // A miss asks the project once. The reference points into a std::map node, which stays valid
    // until the cache is emptied.
    if (it == m_titelPfade.end()) it = m_titelPfade.emplace(titelId, m_daten.protokolle->GetTitelPfad(titelId)).first;
    return it->second;
}

int CAppListCtrl::GetZeilenHoehe() const
{
    // Font height plus 4 pixels, but never under 16.
    return std::max(fontMetrics().height() + 4, 16);
}

QColor CAppListCtrl::DrawZeilenGrund(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                     const QColor& zeilenFarbe) const
{
    // Selected rows get a blue fill (0xFF0000 as COLORREF) and white text. Other rows get the row
    // colour, dark grey text when marked, and black otherwise.
    if (option.state & QStyle::State_Selected) {
        painter->fillRect(option.rect, ColorFromRef(0xFF0000));
        return ColorFromRef(0xFFFFFF);
    }
    painter->fillRect(option.rect, zeilenFarbe);
    const ITEMINFOS* infos = GetItemInfos(index.row());
    return ColorFromRef(infos && infos->marked ? 0x404040 : 0x000000);
}

void CAppListCtrl::DrawSpaltenLinie(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                                    const QColor& farbe) const
{
    // Column 0 would get its line left of the row, where nothing of it shows.
    if (index.column() == 0 || header()->visualIndex(index.column()) == 0) return;
    painter->setPen(farbe);
    painter->drawLine(option.rect.left(), option.rect.top(), option.rect.left(), option.rect.bottom());
}

void CAppListCtrl::DrawZellText(QPainter* painter, const QRect& rect, const QString& text, Qt::Alignment horizontal,
                                bool rechtsEinruecken) const
{
    // Example: a 5-pixel cell with the right inset is left -1 wide, so nothing is drawn. Text too
    // long is cut with an ellipsis.
    const QRect r = rect.adjusted(3, 0, rechtsEinruecken ? -3 : 0, 0);
    if (r.width() <= 0 || text.isEmpty()) return;
    const QString gekuerzt = painter->fontMetrics().elidedText(text, Qt::ElideRight, r.width());
    painter->drawText(r, static_cast<int>(horizontal | Qt::AlignVCenter | Qt::TextSingleLine), gekuerzt);
}

void CAppListCtrl::SetHintergrund(const QColor& farbe)
{
    // Both the viewport and the widget get the colour as Base.
    QPalette palette = viewport()->palette();
    palette.setColor(QPalette::Base, farbe);
    viewport()->setPalette(palette);
    QPalette eigene = this->palette();
    eigene.setColor(QPalette::Base, farbe);
    setPalette(eigene);
}

void CAppListCtrl::SetSpalten(std::vector<CListenSpalte> spalten)
{
    std::vector<int> breiten;
    // The widths are copied first because `spalten` is moved into the model.
    for (const CListenSpalte& s : spalten) breiten.push_back(s.breite);
    m_model->SetSpalten(std::move(spalten));
    // The header sections exist only after the model reset, so widths are applied afterwards.
    for (int i = 0; i < static_cast<int>(breiten.size()); ++i) header()->resizeSection(i, breiten[static_cast<std::size_t>(i)]);
}
