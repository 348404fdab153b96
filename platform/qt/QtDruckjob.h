// The page loop of a print job on any QPainter device: a PDF writer, a printer, the printer of a
// print preview, or one image per page. It knows nothing of what is printed: the caller gives the
// job's page count and a function that draws page n on a device context (for protocol sheets,
// CDruckseitenVerwaltung::PrintDruckseite with the page rectangle computed from GetDruckbereich).
//
// Before every page the two print options are read again (Einstellungen().ReadDruckOptionen()),
// so that a change made while a job runs counts from the next page on. Every page gets a device
// context of its own, in 0.01 mm with y upwards and the origin at the top-left corner of the
// printable area (where the painter's origin lies on a paged device), and the same render hints
// on every device.
#pragma once

#include "platform/qt/QtDibCache.h"

#include <functional>

class CDC;
class CFortschritt;
class QImage;
class QPageLayout;
class QPagedPaintDevice;
class QPainter;

// The printable area of a device, as the view's OnBeginPrinting takes it from a printer: the
// physical offsets of its top-left corner from the paper's corner and its size.
struct DRUCKBEREICH {
    int offsetX = 0;  // 0.01 mm
    int offsetY = 0;  // 0.01 mm
    int horzSize = 0; // mm
    int vertSize = 0; // mm
    friend bool operator==(const DRUCKBEREICH&, const DRUCKBEREICH&) = default;
};

// Where a page is laid out and how it is put on the device. The pages are made for A4, on a
// printable area that reaches to 10 mm before the paper's right and bottom edges and starts at
// most 10 mm from its left edge. A device whose printable area is smaller gets every page laid out
// on such an area and drawn smaller by `massstab`, the same across and down, so that nothing falls
// off; on any other the page is laid out on its own area and drawn as it is.
struct SEITENABBILDUNG {
    DRUCKBEREICH bereich; // what the page is laid out on
    double massstab = 1.0;
};

class CQtDruckjob {
public:
    // Draws page n of the job (from 1) on the device context; false stops the job.
    using SeiteZeichnen = std::function<bool(CDC* dc, int seite)>;
    // Takes a finished page image (for example to save it); false stops the job.
    using BildFertig = std::function<bool(int seite, const QImage& bild)>;

    // A job of `seiten` pages (1 to seiten), all of them printed until a range is set.
    explicit CQtDruckjob(int seiten);
    ~CQtDruckjob();
    CQtDruckjob(const CQtDruckjob&) = delete;
    CQtDruckjob& operator=(const CQtDruckjob&) = delete;

    int GetSeitenCount() const { return m_seiten; }
    // Prints only pages von to bis; 0 stands for the first or the last page (as QPrinter's
    // fromPage and toPage report "all pages"). The range is cut to the job's pages.
    void SetSeitenbereich(int von, int bis);
    // The first and last page printed; an empty range has erste > letzte.
    int GetErsteSeite() const;
    int GetLetzteSeite() const;

    // The printable area of a paged device: its page layout's paint rectangle within the full
    // page (offsets 0 for a PDF writer without margins), and of an image (offsets 0, its size at
    // its resolution).
    static DRUCKBEREICH GetDruckbereich(const QPagedPaintDevice& device);
    static DRUCKBEREICH GetDruckbereich(const QPageLayout& layout);
    static DRUCKBEREICH GetDruckbereich(const QImage& bild);
    // How pages are put on paper of this layout.
    static SEITENABBILDUNG GetSeitenabbildung(const QPageLayout& layout);
    // The scale of the pages that DruckeBilder draws (1: as they are); Drucke takes it from the
    // device's page layout.
    void SetMassstab(double massstab) { m_massstab = massstab; }

    // The pages of the range on one painter over the device, a new device page between pages.
    // False when the range is empty (the device is not touched), when the painter cannot begin
    // (an unwritable PDF), a new page fails or a page stops the job. Every page is reported to
    // `fortschritt` before it is drawn; when it asks to stop, the job ends there (the painter too)
    // and the result is false.
    bool Drucke(QPagedPaintDevice* device, const SeiteZeichnen& zeichne, CFortschritt* fortschritt = nullptr);
    // One image per page of the range: each starts as a copy of `leer` (size, resolution and
    // background), is drawn and handed to `fertig`. False when the range is empty or a page or
    // `fertig` stops the job.
    bool DruckeBilder(const QImage& leer, const SeiteZeichnen& zeichne, const BildFertig& fertig);
    // The loop alone, for device contexts that are no QPainter (the recording one): for each page
    // of the range the print options are read again, then `seite(n)` runs. False when the range
    // is empty or a page returns false.
    bool FuerJedeSeite(const std::function<bool(int seite)>& seite) const;

private:
    // Draws page n with `painter` active on a device of `dpi`, smaller by `massstab`.
    bool ZeichneSeite(QPainter& painter, double dpi, double massstab, int n, const SeiteZeichnen& zeichne);

    int m_seiten = 0;
    int m_von = 0;
    int m_bis = 0;
    double m_massstab = 1.0;
    // The job's decoded bitmaps: the company logo is decoded once per job, and a PDF stores it
    // once for all pages.
    CQtDibCache m_bilder;
};
