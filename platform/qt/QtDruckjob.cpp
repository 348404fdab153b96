#include "platform/qt/QtDruckjob.h"

#include "foundation/Einstellungen.h"
#include "foundation/Fortschritt.h"
#include "platform/qt/QtDc.h"

#include <QImage>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

constexpr double kMillimetresPerInch = 25.4;

// The printable area the pages are made for, in mm: A4 less 10 mm at the right and the bottom;
// its left edge lies at most 10 mm from the paper's.
constexpr int kSeiteBreite = 200;
constexpr int kSeiteHoehe = 287;
constexpr int kRandLinksMax = 1000; // 0.01 mm

// The hints every device is drawn with: smooth lines, texts and scaled pictures on screen and on
// images alike; a PDF or printer keeps its vectors either way.
void SetRenderHints(QPainter& painter)
{
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
}

} // namespace

CQtDruckjob::CQtDruckjob(int seiten) : m_seiten(std::max(seiten, 0)) {}

CQtDruckjob::~CQtDruckjob() = default;

void CQtDruckjob::SetSeitenbereich(int von, int bis)
{
    m_von = von;
    m_bis = bis;
}

int CQtDruckjob::GetErsteSeite() const { return m_von <= 0 ? 1 : m_von; }

int CQtDruckjob::GetLetzteSeite() const { return m_bis <= 0 ? m_seiten : std::min(m_bis, m_seiten); }

DRUCKBEREICH CQtDruckjob::GetDruckbereich(const QPagedPaintDevice& device)
{
    return GetDruckbereich(device.pageLayout());
}

DRUCKBEREICH CQtDruckjob::GetDruckbereich(const QPageLayout& layout)
{
    const QRectF voll = layout.fullRect(QPageLayout::Millimeter);
    const QRectF druck = layout.paintRect(QPageLayout::Millimeter);
    return {qRound((druck.left() - voll.left()) * 100.0), qRound((druck.top() - voll.top()) * 100.0),
            qRound(druck.width()), qRound(druck.height())};
}

DRUCKBEREICH CQtDruckjob::GetDruckbereich(const QImage& bild)
{
    const double dpmx = bild.dotsPerMeterX();
    const double dpmy = bild.dotsPerMeterY();
    if (dpmx <= 0 || dpmy <= 0) return {};
    return {0, 0, qRound(bild.width() * 1000.0 / dpmx), qRound(bild.height() * 1000.0 / dpmy)};
}

SEITENABBILDUNG CQtDruckjob::GetSeitenabbildung(const QPageLayout& layout)
{
    const DRUCKBEREICH eigener = GetDruckbereich(layout);
    const bool quer = layout.orientation() == QPageLayout::Landscape;
    const int breite = quer ? kSeiteHoehe : kSeiteBreite;
    const int hoehe = quer ? kSeiteBreite : kSeiteHoehe;
    if (eigener.offsetX <= kRandLinksMax && eigener.horzSize >= breite && eigener.vertSize >= hoehe) return {eigener, 1.0};
    const double massstab = std::min(static_cast<double>(std::max(eigener.horzSize, 0)) / breite,
                                     static_cast<double>(std::max(eigener.vertSize, 0)) / hoehe);
    return {DRUCKBEREICH{0, 0, breite, hoehe}, std::min(massstab, 1.0)};
}

bool CQtDruckjob::FuerJedeSeite(const std::function<bool(int)>& seite) const
{
    const int erste = GetErsteSeite();
    const int letzte = GetLetzteSeite();
    if (erste > letzte) return false;
    for (int n = erste; n <= letzte; ++n) {
        // A change of the options made while the job runs counts from the next page on.
        Einstellungen().ReadDruckOptionen();
        if (!seite(n)) return false;
    }
    return true;
}

bool CQtDruckjob::ZeichneSeite(QPainter& painter, double dpi, double massstab, int n, const SeiteZeichnen& zeichne)
{
    // Nothing a page leaves in the painter reaches the next one.
    painter.save();
    SetRenderHints(painter);
    // A page drawn smaller is drawn as on a device of a lower resolution: texts, lines and
    // pictures alike.
    CQtDc dc(&painter, dpi * massstab);
    dc.SetDibCache(&m_bilder);
    const bool ok = zeichne(&dc, n);
    painter.restore();
    return ok;
}

bool CQtDruckjob::Drucke(QPagedPaintDevice* device, const SeiteZeichnen& zeichne, CFortschritt* fortschritt)
{
    if (device == nullptr || GetErsteSeite() > GetLetzteSeite()) return false;
    QPainter painter;
    if (!painter.begin(device)) return false;
    // The device's resolution, not the screen's: a PDF writer or printer reports its own.
    const double dpi = device->logicalDpiX();
    const double massstab = GetSeitenabbildung(device->pageLayout()).massstab;
    bool erste = true;
    const int von = GetErsteSeite();
    const long long seiten = GetLetzteSeite() - von + 1;
    const bool ok = FuerJedeSeite([&](int n) {
        if (fortschritt != nullptr && !fortschritt->Weiter(n - von, seiten)) return false;
        if (!erste && !device->newPage()) return false;
        erste = false;
        return ZeichneSeite(painter, dpi, massstab, n, zeichne);
    });
    // A job that failed still ends the painter, so that the device is left complete.
    return painter.end() && ok;
}

bool CQtDruckjob::DruckeBilder(const QImage& leer, const SeiteZeichnen& zeichne, const BildFertig& fertig)
{
    if (leer.isNull()) return false;
    // An image keeps its resolution in whole dots per metre; the whole dpi it was made with is
    // what its pages are laid out in.
    const double dpi = std::round(leer.dotsPerMeterX() * kMillimetresPerInch / 1000.0);
    if (dpi <= 0) return false;
    return FuerJedeSeite([&](int n) {
        QImage bild = leer.copy();
        {
            QPainter painter;
            if (!painter.begin(&bild)) return false;
            if (!ZeichneSeite(painter, dpi, m_massstab, n, zeichne)) return false;
        }
        return fertig(n, bild);
    });
}
