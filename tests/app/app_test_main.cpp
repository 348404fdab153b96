// Main of the window's tests: a QApplication on the offscreen platform (unless the caller chose
// one), the process locale from the environment as in the other suites, a private settings folder,
// then every registered QtTest class in turn. "-class NAME" runs one class; the other arguments
// go to QTest.
#include "AppTest.h"

#include "app/VersucheApp.h"
#include "foundation/Message.h"
#include "tests/KuvFixture.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <map>

namespace apptest {

namespace {
std::map<std::string, TestFactory>& Registry()
{
    static std::map<std::string, TestFactory> registry;
    return registry;
}

QString& SettingsFolderPath()
{
    static QString path;
    return path;
}
} // namespace

int RegisterTest(const char* name, TestFactory make)
{
    Registry()[name] = std::move(make);
    return 0;
}

QString SampleProject() { return QStringLiteral(KUV_SAMPLE_PROJECT); }
QString SampleLogo() { return QStringLiteral(KUV_LOGO_FILE); }
QString SettingsFolder() { return SettingsFolderPath(); }

std::unique_ptr<CVersucheApp> StartApp(const QStringList& args, const QString& programmOrdner)
{
    auto app = std::make_unique<CVersucheApp>();
    const QString ordner = programmOrdner.isEmpty() ? QFileInfo(SampleProject()).absolutePath() : programmOrdner;
    app->SetProgrammOrdner(QFile::encodeName(ordner).toStdString());
    if (!app->InitInstance(QStringList{QStringLiteral("kuvreader")} + args)) return nullptr;
    return app;
}

void WriteProjekt(const QString& path, const std::string& metadatenInner, const std::vector<std::string>& titel,
                  const std::vector<std::string>& protokolle)
{
    std::vector<KuvRecord> records{{2, MetadatenXml(metadatenInner)}, {3, TitelListeXml(titel)}};
    for (const std::string& p : protokolle)
        records.push_back({1, p});
    WriteKuv(QFile::encodeName(path).toStdString(), records);
}

std::string ProtokollDokument(const std::string& id, const std::string& titelId, const std::string& allgemein,
                              const std::string& speziell)
{
    return "<protokoll version=\"0.0.2\" ID=\"" + id + "\" titel_ID=\"" + titelId +
           "\" pruefart_ID=\"1003\" pruefart_VER=\"1\" pruefunterartKuerzel=\"LD\"><daten><daten_allgemein>" +
           allgemein + "</daten_allgemein><daten_speziell>" + speziell +
           "</daten_speziell><daten_messungen><messung lfdNr=\"1\" station=\"0+100\" schicht=\"\" lage=\"\">"
           "[EVD|48,2]</messung></daten_messungen></daten></protokoll>";
}

void ClearProfile()
{
    QSettings settings(QStringLiteral("Omrik Salde GmbH"), QStringLiteral("KUV Protokollübersicht"));
    settings.clear();
    settings.sync();
}

MessageCatcher::MessageCatcher()
{
    auto collect = [this](const std::string& text) { m_messages.push_back(text); };
    m_previous = SetMessageHandler(collect);
    m_previousHook = SetMessageBoxHook([this](const QString& text) { m_messages.push_back(text.toStdString()); });
}

MessageCatcher::~MessageCatcher()
{
    SetMessageBoxHook(std::move(m_previousHook));
    SetMessageHandler(std::move(m_previous));
}

int MessageCatcher::Count(const std::string& text) const
{
    return static_cast<int>(std::count(m_messages.begin(), m_messages.end(), text));
}

} // namespace apptest

int main(int argc, char** argv)
{
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::setlocale(LC_ALL, "");

    // Settings go to a folder of this run only, never to the user's profile.
    QTemporaryDir settingsDir;
    if (!settingsDir.isValid()) {
        std::fprintf(stderr, "app_tests: no temporary folder for the settings\n");
        return 2;
    }
    setenv("XDG_CONFIG_HOME", settingsDir.path().toLocal8Bit().constData(), 1);
    // The message sockets go to a runtime folder of this run as well (only its owner may enter).
    const QString runtime = settingsDir.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    setenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit().constData(), 1);
    QStandardPaths::setTestModeEnabled(true);
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsDir.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    apptest::SettingsFolderPath() = settingsDir.path();

    // No test may ever wait on a message box: until a test catches messages, they are printed.
    SetMessageBoxHook([](const QString& text) {
        std::fprintf(stderr, "message: %s\n", text.toLocal8Bit().constData());
    });

    QApplication app(argc, argv);

    QStringList args = QCoreApplication::arguments();
    QString only;
    const auto classArg = args.indexOf(QStringLiteral("-class"));
    if (classArg >= 0 && classArg + 1 < args.size()) {
        only = args.at(classArg + 1);
        args.remove(classArg, 2);
    }

    int failed = 0;
    int ran = 0;
    for (const auto& [name, make] : apptest::Registry()) {
        if (!only.isEmpty() && only != QString::fromStdString(name)) continue;
        apptest::ClearProfile();
        std::unique_ptr<QObject> test = make();
        failed += QTest::qExec(test.get(), args);
        ++ran;
    }
    if (ran == 0 && !only.isEmpty()) {
        std::fprintf(stderr, "app_tests: no test class %s\n", only.toLocal8Bit().constData());
        return 2;
    }
    return failed == 0 ? 0 : 1;
}
