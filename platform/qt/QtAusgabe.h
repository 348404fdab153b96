// Qt's writers on an output file that is written whole or not at all (CAusgabeDatei): a PDF
// writer made fresh for every document, and images.
#pragma once

#include "foundation/AusgabeDatei.h"

#include <QIODevice>

#include <functional>

class QImage;
class QPageLayout;
class QPdfWriter;
class QString;

// The bytes a Qt writer produces, handed to the output file; a write the file refuses fails.
class CQtAusgabeGeraet : public QIODevice {
public:
    // Opens for writing; `datei` must be open and outlive the device.
    explicit CQtAusgabeGeraet(CAusgabeDatei& datei);
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxlen) override;
    qint64 writeData(const char* data, qint64 len) override;

private:
    CAusgabeDatei& m_datei;
};

// The mark every complete PDF ends with.
inline constexpr const char* kPdfSchluss = "%%EOF";

// A PDF of the given layout and resolution into `datei`: `drucke` paints the document on a writer
// of its own (a writer keeps a failed write's state, so none serves two documents). The target
// takes the PDF only when `drucke` succeeded and the document is complete; otherwise it stays as
// it was. False when anything failed; the reason is in `datei`.
bool SchreibePdf(CAusgabeDatei& datei, const QPageLayout& layout, int dpi, const QString& ersteller,
                 const std::function<bool(QPdfWriter&)>& drucke);
// An image as PNG into `datei`, whole or not at all.
bool SchreibePng(CAusgabeDatei& datei, const QImage& bild);
