// A static text with its own text colour, background, font and flashing. The view's title line
// and its caption are labels.
#pragma once

#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <QString>

#include <cstdint>
#include <optional>

// A Windows colour value 0x00BBGGRR, as the program's colours are given.
using COLORREF = std::uint32_t;
QColor ColorRefToQColor(COLORREF colour);

// The font that stands in on the screen for a face the program names, at a pixel size (em).
QFont ScreenFont(const QString& face, int pixelSize, int weight = 400);
// The program's dialog font ("MS Sans Serif" 8 pt).
QFont DialogFont();

class CLabel : public QLabel {
    Q_OBJECT

public:
    explicit CLabel(QWidget* parent = nullptr);
    ~CLabel() override;

    // Each setter returns the label, so calls can be chained. The font setters change the font
    // description and redraw the label.
    CLabel& SetTextColor(COLORREF colour);
    CLabel& SetBkColor(COLORREF colour);
    CLabel& SetText(const QString& text);
    // At most 31 characters of the name are kept, as a font description holds no more.
    CLabel& SetFontName(const QString& face);
    CLabel& SetFontBold(bool bold);
    CLabel& SetFontItalic(bool italic);
    CLabel& SetFontUnderline(bool underline);
    // The character height in pixels.
    CLabel& SetFontSize(int size);
    CLabel& SetBorder(bool border);
    CLabel& SetSunken(bool sunken);
    // Whether the label reports clicks (clicked()).
    CLabel& SetNotify(bool notify);
    CLabel& SetHoverCursor(const QCursor& cursor);
    // Flashing on a 500 ms timer: the text blinks (FlashText) or the background switches to the
    // flash colour (FlashBackground). False stops it and brings the text back.
    CLabel& FlashText(bool on);
    CLabel& FlashBackground(bool on);

    QColor GetTextColor() const { return m_textColor; }
    QColor GetBkColor() const { return m_bkColor; }
    QString GetFontName() const { return m_faceName; }
    bool IsFlashing() const { return m_timerId != 0; }

signals:
    // A click on a label that reports clicks. The label does not act on its text itself: the
    // title line shows project data, which must never start a program or open a document.
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void RebuildFont();
    void StopFlash();

    enum class Flash { None, Text, Background };

    QColor m_textColor;
    QColor m_bkColor;
    QColor m_flashColor;
    QString m_faceName;
    int m_fontSize = 11;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QString m_savedText;
    bool m_flashState = false;
    int m_timerId = 0;
    bool m_notify = true;
    Flash m_flash = Flash::None;
};
