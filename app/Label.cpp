/*
 * Draws a plain-text label itself instead of through QLabel. It fills the whole rect with the
 * background or flash colour, draws the text word-wrapped in the contents rect, and paints a frame
 * over that only when one is set. Each font setter stores one property and rebuilds the whole font
 * from all stored properties. Flashing uses a single widget timer whose id marks the label as
 * flashing. StopFlash ends the timer and puts back any text the blinking removed.
 */
#include "app/Label.h"

#include "platform/qt/QtFonts.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTimerEvent>

// The low byte is red, the next is green and the third is blue; the top byte is dropped. For
// example, 0x82DCDC gives red 0xDC, green 0xDC and blue 0x82.
QColor ColorRefToQColor(COLORREF colour)
{
    return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                  static_cast<int>((colour >> 16) & 0xFF));
}

QFont ScreenFont(const QString& face, int pixelSize, int weight)
{
    SetUpFonts();
    QFont font(ResolveFace(face.toStdString()).family);
    font.setPixelSize(pixelSize);
    // Only two weights result: 700 and above is bold, and anything lower, such as 600, is normal.
    font.setWeight(weight >= 700 ? QFont::Bold : QFont::Normal);
    return font;
}

QFont DialogFont()
{
    // 8 points on a 96-dpi screen: an em of 11 pixels.
    return ScreenFont(QStringLiteral("MS Sans Serif"), 11);
}

CLabel::CLabel(QWidget* parent) : QLabel(parent)
{
    const QPalette palette = QApplication::palette();
    m_textColor = palette.color(QPalette::WindowText);
    m_bkColor = palette.color(QPalette::Button);
    m_flashColor = m_bkColor;
    m_faceName = QStringLiteral("MS Shell Dlg");
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    RebuildFont();
}

CLabel::~CLabel()
{
    StopFlash();
}

CLabel& CLabel::SetTextColor(COLORREF colour)
{
    m_textColor = ColorRefToQColor(colour);
    repaint();
    return *this;
}

CLabel& CLabel::SetBkColor(COLORREF colour)
{
    m_bkColor = ColorRefToQColor(colour);
    update();
    return *this;
}

CLabel& CLabel::SetText(const QString& text)
{
    setText(text);
    return *this;
}

CLabel& CLabel::SetFontName(const QString& face)
{
    m_faceName = face.left(31);
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontBold(bool bold)
{
    m_bold = bold;
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontItalic(bool italic)
{
    m_italic = italic;
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontUnderline(bool underline)
{
    m_underline = underline;
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetFontSize(int size)
{
    // A zero or negative size is clamped to 1 pixel, so the font always gets a valid pixel size.
    m_fontSize = size > 0 ? size : 1;
    RebuildFont();
    return *this;
}

CLabel& CLabel::SetBorder(bool border)
{
    setFrameShape(border ? QFrame::Box : QFrame::NoFrame);
    return *this;
}

CLabel& CLabel::SetSunken(bool sunken)
{
    setFrameShape(sunken ? QFrame::StyledPanel : QFrame::NoFrame);
    setFrameShadow(sunken ? QFrame::Sunken : QFrame::Plain);
    return *this;
}

CLabel& CLabel::SetNotify(bool notify)
{
    m_notify = notify;
    return *this;
}

CLabel& CLabel::SetHoverCursor(const QCursor& cursor)
{
    setCursor(cursor);
    return *this;
}

CLabel& CLabel::FlashText(bool on)
{
    // Any running flash is stopped first, so at most one timer runs. Switching from background to
    // text flashing also restores the previous state before the new text is saved.
    StopFlash();
    if (on) {
        m_savedText = text();
        m_flashState = false;
        // A nonzero id is what IsFlashing and StopFlash test.
        m_timerId = startTimer(500);
        m_flash = Flash::Text;
    }
    return *this;
}

CLabel& CLabel::FlashBackground(bool on)
{
    StopFlash();
    if (on) {
        m_flashState = false;
        m_timerId = startTimer(500);
        m_flash = Flash::Background;
    }
    return *this;
}

void CLabel::StopFlash()
{
    // With no timer running, the text and the flash mode are left untouched.
    if (m_timerId == 0) return;
    killTimer(m_timerId);
    m_timerId = 0;
    // The timer may have left the label blank in its off phase, so the saved text is put back.
    if (m_flash == Flash::Text) setText(m_savedText);
    m_flash = Flash::None;
    update();
}

void CLabel::RebuildFont()
{
    QFont font = ScreenFont(m_faceName, m_fontSize, m_bold ? 700 : 400);
    font.setItalic(m_italic);
    font.setUnderline(m_underline);
    setFont(font);
    repaint();
}

void CLabel::paintEvent(QPaintEvent* event)
{
    {
        QPainter painter(this);
        // The dark phase is while m_flashState is false, which is the first half-second after a
        // flash starts.
        const bool dark = m_flash == Flash::Background && !m_flashState;
        painter.fillRect(rect(), dark ? m_flashColor : m_bkColor);
        painter.setPen(m_textColor);
        painter.setFont(font());
        // Word wrap is always added to whatever alignment is set. The contents rect keeps the text
        // inside the frame.
        painter.drawText(contentsRect(), static_cast<int>(alignment()) | Qt::TextWordWrap, text());
    }
    // The frame, when one is set, over the background.
    if (frameShape() != QFrame::NoFrame) QFrame::paintEvent(event);
}

void CLabel::timerEvent(QTimerEvent* event)
{
    // Timers other than the flash timer belong to QLabel.
    if (event->timerId() != m_timerId) {
        QLabel::timerEvent(event);
        return;
    }
    // Text flashing goes blank on the first tick (false to true) and comes back on the second
    // tick.
    const bool wasState = m_flashState;
    m_flashState = !m_flashState;
    if (m_flash == Flash::Text)
        setText(wasState ? m_savedText : QString());
    else if (m_flash == Flash::Background)
        repaint();
}

void CLabel::mousePressEvent(QMouseEvent* event)
{
    // Clicks are reported only for the left button. The event still reaches QLabel either way.
    if (m_notify && event->button() == Qt::LeftButton) emit clicked();
    QLabel::mousePressEvent(event);
}
