/*
 * Empties the document's path, so the next reload gives an empty project.
 */
#include "app/VersucheDoc.h"

bool CVersucheDoc::OnNewDocument()
{
    m_pathName.clear();
    return true;
}
