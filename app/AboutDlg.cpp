/*
 * Builds the modal "Info" dialog: a grid with an optional logo image on the left and three text
 * lines on the right, above a single OK button that accepts the dialog. The logo comes from the
 * application object only when one is loaded. The fixed size is set after the layout is built.
 */
#include "app/AboutDlg.h"

#include "app/Label.h"
#include "app/VersucheApp.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Info"));
    setFont(DialogFont());

    auto* grid = new QGridLayout;
    auto* bild = new QLabel(this);
    bild->setObjectName(QStringLiteral("bild"));
    // The company logo, when the program found one.
    if (CVersucheApp* app = GetVersucheApp(); app != nullptr && !app->m_firmenlogo.IsEmpty()) {
        // The logo is held as BMP bytes. If decoding fails the label stays empty but still takes
        // its grid cell. A decoded image is scaled to fit 96 x 64 pixels, keeping its aspect
        // ratio.
        const std::vector<std::uint8_t> bmp = app->m_firmenlogo.CopyToHandle();
        QImage image;
        if (image.loadFromData(bmp.data(), static_cast<int>(bmp.size()), "BMP"))
            bild->setPixmap(QPixmap::fromImage(image.scaled(96, 64, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    }
    // The logo spans rows 0 to 2 of column 0, so the three text lines sit beside it, aligned to
    // its top.
    grid->addWidget(bild, 0, 0, 3, 1, Qt::AlignTop);
    grid->addWidget(new QLabel(QStringLiteral("KUV Reader 4.1.5 – © 2024 Omrik Salde GmbH"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Kundendienst der Omrik Salde GmbH"), this), 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("www.omrik-salde.example"), this), 2, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(buttons);
    // 237 x 94 dialog units.
    resize(356, 153);
}
