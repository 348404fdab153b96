// The window's tests are QtTest classes. Each test file registers its class with KUV_APP_TEST;
// app_test_main.cpp runs every registered class (or only those named with -class NAME) in one
// QApplication on the offscreen platform, with a private settings folder.
#pragma once

#include "foundation/Filter.h"
#include "app/Listen.h"
#include "app/Page1.h"
#include "app/Page3.h"
#include "foundation/Protokolle.h"
#include "foundation/PruefartKatalog.h"
#include "tests/TestFiles.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CVersucheApp;

namespace apptest {

using TestFactory = std::function<std::unique_ptr<QObject>()>;
int RegisterTest(const char* name, TestFactory make);

// The packed sample project and the sample logo beside the programs.
QString SampleProject();
QString SampleLogo();

// Starts the application as the program's main does, with these arguments after the program's
// name; the program folder is the sample's folder (with its logo) unless one is given.
std::unique_ptr<CVersucheApp> StartApp(const QStringList& args = {}, const QString& programmOrdner = {});

// Writes a project file: metadata (inner XML), title entries and protocol documents.
void WriteProjekt(const QString& path, const std::string& metadatenInner, const std::vector<std::string>& titel,
                  const std::vector<std::string>& protokolle);
// A protocol document of test type 1003 with one measurement.
std::string ProtokollDokument(const std::string& id, const std::string& titelId, const std::string& allgemein,
                              const std::string& speziell);

// A column filter of one condition, or of two joined by "oder" or "und".
inline CSpaltenFilter Filter(bool oder, int op1, const char* wert1, int op2 = 0, const char* wert2 = "")
{
    CSpaltenFilter f;
    f.oder = oder;
    f.operator1 = op1;
    f.wert1 = wert1;
    f.operator2 = op2;
    f.wert2 = wert2;
    return f;
}

// The two overview pages over a project: the test-type catalogue is filled, `lade` fills the
// project, then both pages are made and their lists filled as the view does.
struct ListenFixture {
    CProtokolle protokolle;
    CPruefartKatalog katalog;
    std::unique_ptr<CPage1> page1;
    std::unique_ptr<CPage3> page3;

    explicit ListenFixture(const std::function<void(CProtokolle&)>& lade)
    {
        katalog.Fill();
        lade(protokolle);
        page1 = std::make_unique<CPage1>(protokolle, katalog);
        page3 = std::make_unique<CPage3>(protokolle, katalog);
        FillListen(*page1, *page3);
    }
};

// The private settings folder of this run (emptied before the run).
QString SettingsFolder();
// Removes every value the program keeps in the profile, so a test starts from a fresh profile.
void ClearProfile();

// Collects the messages shown while it lives, in place of message boxes (foundation ShowMessage
// and the window's own message boxes alike), so that no test ever waits on a modal box.
class MessageCatcher {
public:
    MessageCatcher();
    ~MessageCatcher();
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;

    const std::vector<std::string>& Messages() const { return m_messages; }
    int Count(const std::string& text) const;
    void Clear() { m_messages.clear(); }

private:
    std::vector<std::string> m_messages;
    std::function<void(const std::string&)> m_previous;
    std::function<void(const QString&)> m_previousHook;
};

// A new folder `name` that anyone may enter and read; its path. It is made in `eltern` (which is
// opened to all too) where every folder on the way to `eltern` may be searched by anyone, else in
// a folder of the test's own in a place that may (TMPDIR may be its runner's alone). With a file
// in it that anyone may write (WriteFuerAlle), and FremderOrdner, it is a folder of another user
// with a file the user may write.
QString OrdnerFuerAlle(const QString& eltern, const QString& name);
void WriteFuerAlle(const QString& pfad, const std::string& inhalt);

// A folder in which the program may not create files, while it lives: its files that anyone may
// write stay writable. The tests run as root, whom no folder rights stop; so the main thread's
// file-system user becomes an ordinary one meanwhile (other threads keep theirs). Otherwise the
// folder loses its write right.
class FremderOrdner {
public:
    // `ordner` must exist; its files that are to stay writable must be writable by anyone.
    explicit FremderOrdner(const QString& ordner);
    ~FremderOrdner();
    FremderOrdner(const FremderOrdner&) = delete;
    FremderOrdner& operator=(const FremderOrdner&) = delete;

private:
    QString m_ordner;
    bool m_root = false;
    // The other user's own temporary folder, beside `ordner`, while it lives.
    std::unique_ptr<TmpdirFuer> m_tmp;
};

} // namespace apptest

#define KUV_APP_TEST(Class)                                                                       \
    static const int kuvAppTestRegistered_##Class =                                               \
        apptest::RegisterTest(#Class, [] { return std::unique_ptr<QObject>(new Class); })
