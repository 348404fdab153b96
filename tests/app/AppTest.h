// The window's tests are QtTest classes. Each test file registers its class with KUV_APP_TEST;
// app_test_main.cpp runs every registered class (or only those named with -class NAME) in one
// QApplication on the offscreen platform, with a private settings folder.
#pragma once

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

} // namespace apptest

#define KUV_APP_TEST(Class)                                                                       \
    static const int kuvAppTestRegistered_##Class =                                               \
        apptest::RegisterTest(#Class, [] { return std::unique_ptr<QObject>(new Class); })
