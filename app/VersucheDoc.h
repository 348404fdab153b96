// The document of the window. It holds no data: the project lives in the application object;
// the document only carries the path of the project file that File -> Open chose.
#pragma once

#include <QString>

class CVersucheDoc {
public:
    CVersucheDoc() = default;
    virtual ~CVersucheDoc() = default;
    CVersucheDoc(const CVersucheDoc&) = delete;
    CVersucheDoc& operator=(const CVersucheDoc&) = delete;

    // File -> New: an empty path.
    bool OnNewDocument();
    const QString& GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }

private:
    QString m_pathName;
};
