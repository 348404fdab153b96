/*
 * Sends the bytes of Qt's PDF and PNG writers into a CAusgabeDatei through a write-only,
 * sequential device. Each writer opens the file, writes through a CQtAusgabeGeraet in an inner
 * block, and then keeps the file with Schliesse or drops it with Verwirf.
 */
#include "platform/qt/QtAusgabe.h"

#include <QImage>
#include <QPageLayout>
#include <QPdfWriter>
#include <QString>

#include <string_view>

CQtAusgabeGeraet::CQtAusgabeGeraet(CAusgabeDatei& datei) : m_datei(datei)
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 CQtAusgabeGeraet::readData(char*, qint64) { return -1; }

qint64 CQtAusgabeGeraet::writeData(const char* data, qint64 len)
{
    if (len < 0) return -1;
    // A write the file refuses returns -1, so the Qt writer sees an error.
    return m_datei.Schreibe(std::string_view(data, static_cast<std::size_t>(len))) ? len : -1;
}

bool SchreibePdf(CAusgabeDatei& datei, const QPageLayout& layout, int dpi, const QString& ersteller,
                 const std::function<bool(QPdfWriter&)>& drucke)
{
    // The end mark is set before the file is opened.
    datei.SetSchluss(kPdfSchluss);
    if (!datei.Oeffne()) return false;
    bool ok = false;
    {
        // The device and writer live only in this block, so both are gone before the file is kept
        // or dropped.
        CQtAusgabeGeraet geraet(datei);
        QPdfWriter writer(&geraet);
        writer.setPageLayout(layout);
        writer.setResolution(dpi);
        writer.setCreator(ersteller);
        ok = drucke(writer);
    }
    if (!ok) {
        // Anything that failed leaves the target unchanged.
        datei.Verwirf();
        return false;
    }
    return datei.Schliesse();
}

bool SchreibePng(CAusgabeDatei& datei, const QImage& bild)
{
    if (!datei.Oeffne()) return false;
    bool ok = false;
    {
        CQtAusgabeGeraet geraet(datei);
        ok = bild.save(&geraet, "PNG");
    }
    if (!ok) {
        datei.Verwirf();
        return false;
    }
    return datei.Schliesse();
}
