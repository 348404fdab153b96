/*
 * Each setter stores the new value in the one State object and returns the old one, so a caller
 * can undo a change with a second call. SaveDC pushes a copy of that State onto a stack; RestoreDC
 * copies one back and then calls OnStateRestored so that an implementation can follow the change.
 */
#include "platform/gdi/DcBase.h"

CFont CDCBase::SelectObject(const CFont& font)
{
    // An uncreated object leaves the selection unchanged; the empty object returned tells the
    // caller that nothing was selected.
    if (!font.IsCreated()) return CFont();
    CFont previous = m_state.font;
    m_state.font = font;
    return previous;
}

CPen CDCBase::SelectObject(const CPen& pen)
{
    if (!pen.IsCreated()) return CPen();
    CPen previous = m_state.pen;
    m_state.pen = pen;
    return previous;
}

CBrush CDCBase::SelectObject(const CBrush& brush)
{
    if (!brush.IsCreated()) return CBrush();
    CBrush previous = m_state.brush;
    m_state.brush = brush;
    return previous;
}

CPoint CDCBase::MoveTo(int x, int y)
{
    const CPoint previous = m_state.position;
    m_state.position = {x, y};
    return previous;
}

unsigned CDCBase::SetTextAlign(unsigned align)
{
    const unsigned previous = m_state.align;
    m_state.align = align;
    return previous;
}

COLORREF CDCBase::SetTextColor(COLORREF color)
{
    const COLORREF previous = m_state.textColor;
    m_state.textColor = color;
    return previous;
}

int CDCBase::SetBkMode(int mode)
{
    // Any other mode is refused with 0 and leaves the state unchanged.
    if (mode != TRANSPARENT && mode != OPAQUE) return 0;
    const int previous = m_state.bkMode;
    m_state.bkMode = mode;
    return previous;
}

COLORREF CDCBase::SetBkColor(COLORREF color)
{
    const COLORREF previous = m_state.bkColor;
    m_state.bkColor = color;
    return previous;
}

int CDCBase::SetStretchBltMode(int mode)
{
    const int previous = m_state.stretchMode;
    m_state.stretchMode = mode;
    return previous;
}

int CDCBase::SaveDC()
{
    m_saved.push_back(m_state);
    return static_cast<int>(m_saved.size());
}

bool CDCBase::RestoreDC(int level)
{
    const int count = static_cast<int>(m_saved.size());
    // Negative levels count back from the newest: with 3 saved, -1 becomes 3 and -3 becomes 1.
    if (level < 0) level = count + 1 + level;
    if (level < 1 || level > count) return false;
    m_state = m_saved[static_cast<std::size_t>(level - 1)];
    // The restored level is dropped along with the later ones, so restoring level 2 of 3 leaves
    // one saved state.
    m_saved.resize(static_cast<std::size_t>(level - 1));
    OnStateRestored();
    return true;
}

LOGFONT CDCBase::GetEffectiveFont() const
{
    if (m_state.font.IsCreated()) return m_state.font.GetLogFont();
    LOGFONT lf;
    lf.faceName = "Tahoma";
    lf.height = 300;
    return lf;
}
