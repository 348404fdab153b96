/*
 * Draws the print preview: CVorschauSeiten lays the pages out one below another in content pixels,
 * each paper Abstand (12) pixels from the next, and paints only those crossing the viewport. Each
 * page comes from a small cache of images that the one CQtDruckjob renders at the current zoom's
 * dpi. The zoom is either fixed or refitted by PasseZoomAn on every resize. After any zoom change
 * UpdateBereich must rebuild the scroll ranges before ZeigeSeite, since every page position
 * derives from PapierPixel. CDruckVorschau adds the buttons and keys, and updates its counter from
 * aktuelleSeiteGeaendert, which paintEvent emits.
 */
#include "app/DruckVorschau.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;
// The steps that Vergroessern and Verkleinern move between; fitting may go below the lowest step,
// down to kZoomMin.
constexpr std::array<double, 10> kZoomStufen = {0.25, 0.33, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr double kZoomMin = 0.1;
constexpr double kZoomMax = 4.0;
// What the kept page images may take beyond the two most recent ones.
constexpr qsizetype kCacheBytes = 64 * 1024 * 1024;

// Millimetres to whole pixels, at least 1 so that no image is empty: 210 mm at 96 dpi is 210 /
// 25.4 * 96 = 793.7, so 794.
int Pixel(double mm, int dpi) { return std::max(1, qRound(mm / kMillimetresPerInch * dpi)); }

// Many pages at a high zoom pass INT_MAX in content pixels, more than a scroll bar holds, so
// heights are summed in qint64 and clamped here.
int ClampInt(qint64 v) { return static_cast<int>(std::clamp<qint64>(v, 0, INT_MAX)); }

} // namespace

// ---- CVorschauSeiten ----

CVorschauSeiten::CVorschauSeiten(int seiten, const QPageLayout& layout, CQtDruckjob::SeiteZeichnen zeichne,
                                 QWidget* parent)
    : QAbstractScrollArea(parent)
    , m_seiten(std::max(seiten, 0))
    , m_layout(layout)
    , m_bereich(CQtDruckjob::GetDruckbereich(layout))
    , m_zeichne(std::move(zeichne))
    , m_job(m_seiten)
{
    // The pages come smaller, as the printer gets them, when the printable area is too small.
    m_job.SetMassstab(CQtDruckjob::GetSeitenabbildung(layout).massstab);
    // paintEvent fills the whole viewport itself.
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(40);
    horizontalScrollBar()->setSingleStep(40);
    setFocusPolicy(Qt::StrongFocus);
    UpdateBereich();
}

int CVorschauSeiten::BildDpi() const
{
    const int bildschirm = viewport()->logicalDpiY() > 0 ? viewport()->logicalDpiY() : 96;
    // At 96 screen dpi, zoom 0.71875 gives 69 dpi; the floor of 8 keeps a tiny zoom from giving an
    // image of almost no pixels.
    return std::max(8, qRound(bildschirm * m_zoom));
}

QSize CVorschauSeiten::PapierPixel() const
{
    const QSizeF mm = m_layout.fullRect(QPageLayout::Millimeter).size();
    const int dpi = BildDpi();
    return QSize(Pixel(mm.width(), dpi), Pixel(mm.height(), dpi));
}

int CVorschauSeiten::SeitenOben(int n) const
{
    // With a paper 1123 pixels high, page 3 starts at 12 + 2 * (1123 + 12) = 2282.
    return ClampInt(Abstand() + static_cast<qint64>(n - 1) * (PapierPixel().height() + Abstand()));
}

void CVorschauSeiten::UpdateBereich()
{
    const QSize papier = PapierPixel();
    const QSize sicht = viewport()->size();
    // The paper with a gap on either side; the view scrolls sideways only when that is wider than
    // the viewport.
    const int breite = papier.width() + 2 * Abstand();
    const qint64 hoehe = Abstand() + static_cast<qint64>(m_seiten) * (papier.height() + Abstand());
    horizontalScrollBar()->setRange(0, std::max(0, breite - sicht.width()));
    horizontalScrollBar()->setPageStep(sicht.width());
    verticalScrollBar()->setRange(0, ClampInt(hoehe - sicht.height()));
    verticalScrollBar()->setPageStep(sicht.height());
    viewport()->update();
}

void CVorschauSeiten::PasseZoomAn()
{
    // A fixed zoom is left as the user set it.
    if (m_anpassung == Anpassung::Fest) return;
    const QSizeF mm = m_layout.fullRect(QPageLayout::Millimeter).size();
    const int bildschirm = viewport()->logicalDpiY() > 0 ? viewport()->logicalDpiY() : 96;
    const double breite1 = mm.width() / kMillimetresPerInch * bildschirm;
    const double hoehe1 = mm.height() / kMillimetresPerInch * bildschirm;
    if (breite1 <= 0 || hoehe1 <= 0) return;
    // Room for the scroll bar beside the pages, so that fitting does not make it come and go.
    const double platzBreite = viewport()->width() - 2.0 * Abstand();
    const double platzHoehe = viewport()->height() - 2.0 * Abstand();
    // A4 is 793.7 pixels wide at 96 dpi; a viewport 600 wide leaves 576, so zoom 0.7257, and the
    // rounding below makes it 69 / 96 = 0.71875.
    double zoom = platzBreite / breite1;
    if (m_anpassung == Anpassung::GanzeSeite) zoom = std::min(zoom, platzHoehe / hoehe1);
    // Page images have whole dots per inch: rounded down, the fitted page stays inside the view.
    zoom = std::floor(zoom * bildschirm) / bildschirm;
    m_zoom = std::clamp(zoom, kZoomMin, kZoomMax);
}

int CVorschauSeiten::GetAktuelleSeite() const
{
    // With no pages the clamp below would get 1 as its low bound and 0 as its high one, which
    // std::clamp does not allow.
    if (m_seiten == 0) return 0;
    const qint64 schritt = PapierPixel().height() + Abstand();
    // The page that covers the upper third of the view.
    const qint64 y = verticalScrollBar()->value() + viewport()->height() / 3;
    // Scroll value 1000 in a viewport 900 high gives y = 1300; with a step of 1135 that is page 2.
    return static_cast<int>(std::clamp<qint64>(y / schritt + 1, 1, m_seiten));
}

void CVorschauSeiten::ZeigeSeite(int n)
{
    if (m_seiten == 0) return;
    n = std::clamp(n, 1, m_seiten);
    // Leaves the gap above page n in view, at the viewport's top.
    verticalScrollBar()->setValue(SeitenOben(n) - Abstand());
}

void CVorschauSeiten::SetZoom(double zoom)
{
    m_anpassung = Anpassung::Fest;
    // Taken before the zoom changes: GetAktuelleSeite measures with the current paper size, and
    // the view returns to that page at the new size.
    const int seite = GetAktuelleSeite();
    m_zoom = std::clamp(zoom, kZoomMin, kZoomMax);
    UpdateBereich();
    ZeigeSeite(seite);
}

void CVorschauSeiten::SetAnpassung(Anpassung anpassung)
{
    const int seite = GetAktuelleSeite();
    m_anpassung = anpassung;
    PasseZoomAn();
    UpdateBereich();
    ZeigeSeite(seite);
}

void CVorschauSeiten::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    const int seite = GetAktuelleSeite();
    PasseZoomAn();
    UpdateBereich();
    // A fixed zoom keeps the scroll position as the scroll bar clamps it; only a fitted zoom
    // returns to the page.
    if (m_anpassung != Anpassung::Fest) ZeigeSeite(seite);
}

void CVorschauSeiten::scrollContentsBy(int, int)
{
    // Nothing is shifted on the screen: paintEvent places every page from the scroll values anew.
    viewport()->update();
}

const QImage& CVorschauSeiten::SeitenBild(int n)
{
    const int dpi = BildDpi();
    for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
        if (it->seite != n || it->dpi != dpi) continue;
        // A hit moves to the front, so the back holds the longest unused image for eviction.
        m_cache.splice(m_cache.begin(), m_cache, it);
        return m_cache.front().bild;
    }
    // Images of another zoom are of no more use.
    m_cache.remove_if([dpi](const Bild& b) { return b.dpi != dpi; });

    // The printable area of the page, blank, at the resolution of the current zoom.
    const int dpm = qRound(dpi / 0.0254);
    // The blank template is rebuilt only when the resolution changes: 96 dpi gives qRound(96 /
    // 0.0254) = 3780 dots per metre.
    if (m_leer.isNull() || m_leer.dotsPerMeterX() != dpm) {
        m_leer = QImage(Pixel(m_bereich.horzSize, dpi), Pixel(m_bereich.vertSize, dpi), QImage::Format_RGB32);
        m_leer.setDotsPerMeterX(dpm);
        m_leer.setDotsPerMeterY(dpm);
        m_leer.fill(Qt::white);
    }
    Bild neu{n, dpi, {}};
    // The job renders page n alone.
    m_job.SetSeitenbereich(n, n);
    // The callback keeps the image it receives for page n; if none comes, the cached image stays
    // null and paintEvent shows the paper blank.
    m_job.DruckeBilder(m_leer, m_zeichne, [&neu](int, const QImage& bild) {
        neu.bild = bild;
        return true;
    });
    m_cache.push_front(std::move(neu));
    ++m_gezeichnet;
    m_zuletzt = n;

    qsizetype bytes = 0;
    for (const Bild& b : m_cache) bytes += b.bild.sizeInBytes();
    // The two newest images stay whatever their size, so the page just drawn and the one before it
    // are never evicted during a paint.
    while (m_cache.size() > 2 && bytes > kCacheBytes) {
        bytes -= m_cache.back().bild.sizeInBytes();
        m_cache.pop_back();
    }
    emit seiteGezeichnet(n);
    return m_cache.front().bild;
}

void CVorschauSeiten::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), QColor(0x80, 0x80, 0x80));
    if (m_seiten == 0) return;

    const QSize papier = PapierPixel();
    const int dpi = BildDpi();
    const int sichtBreite = viewport()->width();
    // A paper narrower than the view is centred; a wider one follows the horizontal scroll bar.
    const int links = papier.width() + 2 * Abstand() <= sichtBreite ? (sichtBreite - papier.width()) / 2
                                                                     : Abstand() - horizontalScrollBar()->value();
    const qint64 oben = verticalScrollBar()->value();
    const qint64 schritt = papier.height() + Abstand();
    // First page reaching into view: at scroll 2000 with step 1135, (2000 - 12) / 1135 + 1 = 2,
    // and page 2 runs from 1147 to 2270.
    const int erste = static_cast<int>(std::clamp<qint64>((oben - Abstand()) / schritt + 1, 1, m_seiten));
    for (int n = erste; n <= m_seiten; ++n) {
        // Viewport y of page n's paper; the loop stops at the first paper below the viewport.
        const qint64 y = Abstand() + (n - 1) * schritt - oben;
        if (y >= viewport()->height()) break;
        const QRect blatt(links, static_cast<int>(y), papier.width(), papier.height());
        // The shadow goes down first, 3 pixels right and below, so the paper covers all of it but
        // its edges.
        painter.fillRect(blatt.translated(3, 3), QColor(0x40, 0x40, 0x40));
        painter.fillRect(blatt, Qt::white);
        const QImage& bild = SeitenBild(n);
        if (!bild.isNull()) {
            // The printable area's offset from the paper's corner, read in hundredths of a
            // millimetre (2540 to the inch).
            const QPoint versatz(qRound(m_bereich.offsetX / 2540.0 * dpi), qRound(m_bereich.offsetY / 2540.0 * dpi));
            painter.drawImage(blatt.topLeft() + versatz, bild);
        }
        painter.setPen(Qt::black);
        painter.drawRect(blatt.adjusted(0, 0, -1, -1));
    }

    // Emitted only on a change, from the paint after each scroll, so the counter follows what is
    // shown.
    const int aktuell = GetAktuelleSeite();
    if (aktuell != m_letzteAktuelle) {
        m_letzteAktuelle = aktuell;
        emit aktuelleSeiteGeaendert(aktuell);
    }
}

// ---- CDruckVorschau ----

CDruckVorschau::CDruckVorschau(int seiten, const QPageLayout& layout, CQtDruckjob::SeiteZeichnen zeichne,
                               QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(QStringLiteral("Seitenansicht"));
    m_seitenAnsicht = new CVorschauSeiten(seiten, layout, std::move(zeichne), this);

    auto* drucken = new QPushButton(QStringLiteral("&Drucken..."), this);
    m_vorherige = new QPushButton(QStringLiteral("&Vorherige Seite"), this);
    m_naechste = new QPushButton(QStringLiteral("&Nächste Seite"), this);
    m_groesser = new QPushButton(QStringLiteral("Ver&größern"), this);
    m_kleiner = new QPushButton(QStringLiteral("Ver&kleinern"), this);
    auto* ganz = new QPushButton(QStringLiteral("&Ganze Seite"), this);
    auto* breite = new QPushButton(QStringLiteral("Seiten&breite"), this);
    auto* schliessen = new QPushButton(QStringLiteral("&Schließen"), this);
    m_seitenText = new QLabel(this);
    drucken->setObjectName(QStringLiteral("drucken"));
    m_vorherige->setObjectName(QStringLiteral("vorherige"));
    m_naechste->setObjectName(QStringLiteral("naechste"));
    m_groesser->setObjectName(QStringLiteral("vergroessern"));
    m_kleiner->setObjectName(QStringLiteral("verkleinern"));
    ganz->setObjectName(QStringLiteral("ganzeSeite"));
    breite->setObjectName(QStringLiteral("seitenbreite"));
    schliessen->setObjectName(QStringLiteral("schliessen"));
    m_seitenText->setObjectName(QStringLiteral("seite"));

    auto* knoepfe = new QHBoxLayout;
    for (QWidget* w : std::initializer_list<QWidget*>{drucken, m_vorherige, m_naechste, m_groesser, m_kleiner, ganz,
                                                      breite, schliessen})
        knoepfe->addWidget(w);
    knoepfe->addSpacing(12);
    knoepfe->addWidget(m_seitenText, 1);
    auto* layoutV = new QVBoxLayout(this);
    layoutV->setContentsMargins(4, 4, 4, 4);
    layoutV->addLayout(knoepfe);
    layoutV->addWidget(m_seitenAnsicht, 1);

    connect(drucken, &QPushButton::clicked, this, [this] {
        // The preview closes before the owner hears the request.
        close();
        emit druckenAngefordert();
    });
    connect(schliessen, &QPushButton::clicked, this, &QWidget::close);
    connect(m_vorherige, &QPushButton::clicked, this,
            [this] { m_seitenAnsicht->ZeigeSeite(m_seitenAnsicht->GetAktuelleSeite() - 1); });
    connect(m_naechste, &QPushButton::clicked, this,
            [this] { m_seitenAnsicht->ZeigeSeite(m_seitenAnsicht->GetAktuelleSeite() + 1); });
    connect(m_groesser, &QPushButton::clicked, this, &CDruckVorschau::Vergroessern);
    connect(m_kleiner, &QPushButton::clicked, this, &CDruckVorschau::Verkleinern);
    connect(ganz, &QPushButton::clicked, this,
            [this] { m_seitenAnsicht->SetAnpassung(CVorschauSeiten::Anpassung::GanzeSeite); UpdateKnoepfe(); });
    connect(breite, &QPushButton::clicked, this,
            [this] { m_seitenAnsicht->SetAnpassung(CVorschauSeiten::Anpassung::Seitenbreite); UpdateKnoepfe(); });
    connect(m_seitenAnsicht, &CVorschauSeiten::aktuelleSeiteGeaendert, this, &CDruckVorschau::UpdateSeitenText);

    // Room for the job's longest counter, so that no page number is cut off while scrolling.
    const QString laengster = QStringLiteral("Seite %1 von %1").arg(seiten);
    m_seitenText->setMinimumWidth(m_seitenText->fontMetrics().horizontalAdvance(laengster) +
                                  2 * m_seitenText->margin() + 2 * m_seitenText->frameWidth());
    // 0 for an empty job, else page 1.
    UpdateSeitenText(std::min(1, seiten));
    UpdateKnoepfe();
    m_seitenAnsicht->setFocus();
}

CDruckVorschau::~CDruckVorschau() = default;

QString CDruckVorschau::GetSeitenText() const
{
    return m_seitenText->text();
}

void CDruckVorschau::UpdateSeitenText(int seite)
{
    m_seitenText->setText(QStringLiteral("Seite %1 von %2").arg(seite).arg(m_seitenAnsicht->GetSeitenCount()));
    // Page 1 disables "Vorherige Seite" and the last page disables "Nächste Seite"; with no pages
    // both stay off.
    m_vorherige->setEnabled(seite > 1);
    m_naechste->setEnabled(seite < m_seitenAnsicht->GetSeitenCount());
}

void CDruckVorschau::UpdateKnoepfe()
{
    m_groesser->setEnabled(m_seitenAnsicht->GetZoom() < kZoomMax);
    // Off at or below the lowest step, although fitting can go down to kZoomMin.
    m_kleiner->setEnabled(m_seitenAnsicht->GetZoom() > kZoomStufen.front());
}

void CDruckVorschau::Vergroessern()
{
    const double zoom = m_seitenAnsicht->GetZoom();
    // The first step above the current zoom, with 1e-6 so that a zoom equal to a step moves on:
    // 0.71875 goes to 0.75, and 0.75 goes to 1.0.
    const auto it = std::find_if(kZoomStufen.begin(), kZoomStufen.end(), [zoom](double z) { return z > zoom + 1e-6; });
    m_seitenAnsicht->SetZoom(it != kZoomStufen.end() ? *it : kZoomMax);
    UpdateKnoepfe();
}

void CDruckVorschau::Verkleinern()
{
    const double zoom = m_seitenAnsicht->GetZoom();
    // The last step below the current zoom: 0.71875 goes to 0.5; below every step it falls back to
    // the lowest, 0.25.
    const auto it = std::find_if(kZoomStufen.rbegin(), kZoomStufen.rend(), [zoom](double z) { return z < zoom - 1e-6; });
    m_seitenAnsicht->SetZoom(it != kZoomStufen.rend() ? *it : kZoomStufen.front());
    UpdateKnoepfe();
}

void CDruckVorschau::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    // Keys not handled here go on to QWidget's handling.
    case Qt::Key_Escape: close(); return;
    case Qt::Key_Plus: Vergroessern(); return;
    case Qt::Key_Minus: Verkleinern(); return;
    case Qt::Key_Home: m_seitenAnsicht->ZeigeSeite(1); return;
    case Qt::Key_End: m_seitenAnsicht->ZeigeSeite(m_seitenAnsicht->GetSeitenCount()); return;
    default: QWidget::keyPressEvent(event);
    }
}
