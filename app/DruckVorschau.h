// The print preview: a window over the pages of a print job, one below the other on their paper.
// A page is drawn only when it comes into view, through the page loop onto an image at screen
// resolution, and a few drawn pages are kept; so a job of thousands of pages opens at once and
// scrolls without holding them all. Zoom in and out, whole page and page width; "Seite n von m"
// names the page at the top of the view; "Drucken..." asks the owner to print the job.
#pragma once

#include "platform/qt/QtDruckjob.h"

#include <QAbstractScrollArea>
#include <QImage>
#include <QPageLayout>
#include <QWidget>

#include <list>

class QLabel;
class QPushButton;

// The pages on their paper, in a scroll area of their own: only the pages in view are drawn.
class CVorschauSeiten : public QAbstractScrollArea {
    Q_OBJECT

public:
    // How the zoom follows the window: kept, the whole page in view, or the page's width.
    enum class Anpassung { Fest, GanzeSeite, Seitenbreite };

    CVorschauSeiten(int seiten, const QPageLayout& layout, CQtDruckjob::SeiteZeichnen zeichne, QWidget* parent = nullptr);

    int GetSeitenCount() const { return m_seiten; }
    // The page whose paper is at the top of the view (from 1).
    int GetAktuelleSeite() const;
    void ZeigeSeite(int n);

    // Zoom 1 is the paper's real size on the screen.
    double GetZoom() const { return m_zoom; }
    void SetZoom(double zoom);
    void SetAnpassung(Anpassung anpassung);
    Anpassung GetAnpassung() const { return m_anpassung; }

    // How many page images were drawn so far, and the last page drawn (0: none yet).
    int GetGezeichnet() const { return m_gezeichnet; }
    int GetZuletztGezeichnet() const { return m_zuletzt; }

signals:
    void aktuelleSeiteGeaendert(int seite);
    void seiteGezeichnet(int seite);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // Resolution of the page images at the current zoom: whole dots per inch, as images keep them.
    int BildDpi() const;
    QSize PapierPixel() const;
    int Abstand() const { return 12; }
    // Top of page n's paper in content pixels.
    int SeitenOben(int n) const;
    void UpdateBereich();
    void PasseZoomAn();
    // The image of the printable area of page n at the current resolution: from the cache, else
    // drawn now. A null image when the page could not be drawn.
    const QImage& SeitenBild(int n);

    struct Bild {
        int seite = 0;
        int dpi = 0;
        QImage bild;
    };

    int m_seiten = 0;
    QPageLayout m_layout;
    DRUCKBEREICH m_bereich;
    CQtDruckjob::SeiteZeichnen m_zeichne;
    // One job for every page drawn: the logo is decoded once for the whole preview.
    CQtDruckjob m_job;
    double m_zoom = 1.0;
    Anpassung m_anpassung = Anpassung::GanzeSeite;
    std::list<Bild> m_cache; // most recently used first
    QImage m_leer;
    int m_gezeichnet = 0;
    int m_zuletzt = 0;
    int m_letzteAktuelle = 0;
};

class CDruckVorschau : public QWidget {
    Q_OBJECT

public:
    // A preview of the `seiten` pages of a job printed on paper of `layout`; `zeichne` draws page n
    // on a device context whose origin is the top-left corner of the printable area.
    CDruckVorschau(int seiten, const QPageLayout& layout, CQtDruckjob::SeiteZeichnen zeichne, QWidget* parent = nullptr);
    ~CDruckVorschau() override;

    CVorschauSeiten& GetSeiten() const { return *m_seitenAnsicht; }
    int GetSeitenCount() const { return m_seitenAnsicht->GetSeitenCount(); }
    QString GetSeitenText() const;

    void Vergroessern();
    void Verkleinern();

signals:
    // "Drucken...": the owner prints the job (the preview closes first).
    void druckenAngefordert();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void UpdateSeitenText(int seite);
    void UpdateKnoepfe();

    CVorschauSeiten* m_seitenAnsicht = nullptr;
    QLabel* m_seitenText = nullptr;
    QPushButton* m_vorherige = nullptr;
    QPushButton* m_naechste = nullptr;
    QPushButton* m_groesser = nullptr;
    QPushButton* m_kleiner = nullptr;
};
