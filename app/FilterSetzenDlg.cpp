/*
 * Builds the column filter dialog and reads it back. The constructor makes a read-only column
 * title, two operator boxes, two editable value boxes offering the same candidate values, and an
 * und/oder pair; each control's object name is its control id. On OK, accept turns the controls
 * into a CSpaltenFilter with its values trimmed and upper-cased. When shown, the dialog moves
 * itself with Position into the free area of the screen under its opening point. Run hands the
 * dialog to a process-wide runner when one is set, else runs exec; SetRunner swaps that runner.
 */
#include "app/FilterSetzenDlg.h"

#include "app/Dlu.h"
#include "foundation/Codepage.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// A function-local static: one runner shared by all dialogs, made on first use, so no order of
// static initialisation matters.
CFilterSetzenDlg::Runner& AktuellerRunner()
{
    static CFilterSetzenDlg::Runner runner;
    return runner;
}

QComboBox* OperatorCombo(QWidget* parent, int op)
{
    auto* combo = new QComboBox(parent);
    for (const char* text : kFilterOperatorTexte) combo->addItem(QString::fromUtf8(text));
    // A number outside the list leaves no operator chosen, which passes every value.
    combo->setCurrentIndex(op >= 0 && op < kFilterOperatorAnzahl ? op : -1);
    return combo;
}

QComboBox* WertCombo(QWidget* parent, const std::vector<std::string>& werte, const std::string& wert)
{
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // Typed text stays in the edit field and never joins the list of candidates.
    combo->setInsertPolicy(QComboBox::NoInsert);
    for (const std::string& w : werte) combo->addItem(QString::fromStdString(w));
    // No entry is selected before the text is set, so the edit shows the filter's own value even
    // when it matches no candidate, and also when `werte` is empty.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString::fromStdString(wert));
    return combo;
}

std::string Wert(const QComboBox* combo)
{
    // For example " abc " is trimmed to "abc" and then goes through Utf8ToUpper.
    return Utf8ToUpper(combo->currentText().trimmed().toStdString());
}

} // namespace

CFilterSetzenDlg::CFilterSetzenDlg(const QString& spaltenTitel, const CSpaltenFilter& filter,
                                   const std::vector<std::string>& werte, const QPoint& punkt, QWidget* parent)
    : QDialog(parent)
    , m_filter(filter)
    , m_punkt(punkt)
{
    setWindowTitle(QStringLiteral("Filter"));

    m_spalte = new QLineEdit(spaltenTitel, this);
    m_spalte->setObjectName(QString::number(IDC_SPALTE));
    m_spalte->setReadOnly(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    auto* abbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    connect(ok, &QPushButton::clicked, this, &CFilterSetzenDlg::accept);
    connect(abbrechen, &QPushButton::clicked, this, &CFilterSetzenDlg::reject);

    m_operator1 = OperatorCombo(this, filter.operator1);
    m_operator1->setObjectName(QString::number(IDC_OPERATOR1));
    m_operator2 = OperatorCombo(this, filter.operator2);
    m_operator2->setObjectName(QString::number(IDC_OPERATOR2));
    m_wert1 = WertCombo(this, werte, filter.wert1);
    m_wert1->setObjectName(QString::number(IDC_WERT1));
    m_wert2 = WertCombo(this, werte, filter.wert2);
    m_wert2->setObjectName(QString::number(IDC_WERT2));
    m_wert1->setMinimumWidth(DluX(287));
    m_wert2->setMinimumWidth(DluX(287));
    m_und = new QRadioButton(QStringLiteral("und"), this);
    m_und->setObjectName(QString::number(IDC_UND));
    m_oder = new QRadioButton(QStringLiteral("oder"), this);
    m_oder->setObjectName(QString::number(IDC_ODER));
    auto* gruppe = new QButtonGroup(this);
    // The group is exclusive, so checking one of und/oder unchecks the other.
    gruppe->addButton(m_und, 0);
    gruppe->addButton(m_oder, 1);
    (filter.oder ? m_oder : m_und)->setChecked(true);

    auto* kopf = new QHBoxLayout;
    kopf->addWidget(new QLabel(QStringLiteral(" Filter für Spalte"), this));
    kopf->addWidget(m_spalte, 1);
    kopf->addWidget(ok);
    kopf->addWidget(abbrechen);

    auto* bedingungen = new QGridLayout;
    bedingungen->addWidget(m_operator1, 0, 0);
    bedingungen->addWidget(m_wert1, 0, 1);
    auto* verknuepfung = new QHBoxLayout;
    verknuepfung->addWidget(m_und);
    verknuepfung->addWidget(m_oder);
    verknuepfung->addStretch(1);
    bedingungen->addLayout(verknuepfung, 1, 0, 1, 2);
    bedingungen->addWidget(m_operator2, 2, 0);
    bedingungen->addWidget(m_wert2, 2, 1);
    bedingungen->setColumnStretch(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(kopf);
    layout->addLayout(bedingungen);
}

CFilterSetzenDlg::~CFilterSetzenDlg() = default;

void CFilterSetzenDlg::accept()
{
    CSpaltenFilter filter;
    filter.oder = m_oder->isChecked();
    // An unchosen operator comes back as -1 and is stored as such.
    filter.operator1 = m_operator1->currentIndex();
    filter.wert1 = Wert(m_wert1);
    filter.operator2 = m_operator2->currentIndex();
    filter.wert2 = Wert(m_wert2);
    // When IsEmpty holds, a default filter replaces it, so the operators and the und/oder choice
    // are dropped too.
    m_filter = filter.IsEmpty() ? CSpaltenFilter{} : filter;
    QDialog::accept();
}

QPoint CFilterSetzenDlg::Position(const QPoint& punkt, const QSize& groesse, const QRect& bildschirm)
{
    int x = punkt.x();
    int y = punkt.y() + 10;
    // right() is the last pixel, so right() + 1 is the edge. On a 1920 by 1080 screen at the
    // origin, punkt (1800, 500) and size 300 by 200 give x = 1620; y = 510 fits and stays.
    if (x + groesse.width() > bildschirm.right() + 1) x = bildschirm.right() + 1 - groesse.width();
    if (y + groesse.height() > bildschirm.bottom() + 1) y = bildschirm.bottom() + 1 - groesse.height();
    // The clamp to left and top comes last, so a dialog larger than the screen keeps its top-left
    // corner on it.
    return QPoint(std::max(x, bildschirm.left()), std::max(y, bildschirm.top()));
}

void CFilterSetzenDlg::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // On the screen the point lies on, as a whole: near the right or bottom edge it would
    // otherwise open partly off the screen.
    QScreen* screen = QGuiApplication::screenAt(m_punkt);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return;
    // Placed after the base showEvent, so the frame size is known; it includes the window frame.
    move(Position(m_punkt, frameGeometry().size(), screen->availableGeometry()));
}

CFilterSetzenDlg::Runner CFilterSetzenDlg::SetRunner(Runner runner)
{
    // The old runner is moved out before the new one goes in, so the caller can set it back later.
    Runner vorher = std::move(AktuellerRunner());
    AktuellerRunner() = std::move(runner);
    return vorher;
}

int CFilterSetzenDlg::Run()
{
    // The runner gets the dialog already built, and its return value takes the place of exec's
    // result.
    if (const Runner& runner = AktuellerRunner()) return runner(*this);
    return exec();
}
