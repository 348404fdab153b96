/*
 * The create calls only record their arguments in the object and mark it created; each returns
 * true.
 */
#include "platform/gdi/Gdi.h"

bool CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, bool italic, bool underline,
                       bool strikeOut, const std::string& faceName)
{
    LOGFONT lf;
    lf.height = height;
    lf.width = width;
    lf.escapement = escapement;
    lf.orientation = orientation;
    lf.weight = weight;
    lf.italic = italic;
    lf.underline = underline;
    lf.strikeOut = strikeOut;
    lf.faceName = faceName;
    // Going through CreateFontIndirect means both ways of creating a font set the same fields.
    return CreateFontIndirect(lf);
}

bool CFont::CreateFontIndirect(const LOGFONT& lf)
{
    m_lf = lf;
    m_created = true;
    return true;
}

bool CPen::CreatePen(int style, int width, COLORREF color)
{
    m_lp.style = style;
    m_lp.width = width;
    m_lp.color = color;
    m_created = true;
    return true;
}

bool CBrush::CreateSolidBrush(COLORREF color)
{
    m_lb.style = BS_SOLID;
    m_lb.color = color;
    m_created = true;
    return true;
}

CBrush CBrush::Null()
{
    CBrush brush;
    brush.m_lb.style = BS_NULL;
    // Marked created so that SelectObject accepts it; an uncreated brush would be ignored.
    brush.m_created = true;
    return brush;
}
