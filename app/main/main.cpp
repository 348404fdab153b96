// kuvreader: the window on a project file. "kuvreader [project.kuv]".
#include "foundation/Prozessschutz.h"
#include "foundation/Standardkanaele.h"
#include "app/VersucheApp.h"
#include "platform/qt/QtPfad.h"
#include "platform/qt/Speicher.h"

#include <QApplication>
#include <QStringList>

int main(int argc, char** argv)
{
    SchuetzeProzess();
    // Before Qt says anything on a standard stream that is the project: the window only puts such
    // a stream on /dev/null and goes on.
    (void)StandardkanaeleSchonen(argc > 1 ? argv[1] : "", "kuvreader");
    SetzeSpeicherSchwellen();
    // The project's name is the bytes given, also where they are no UTF-8 text.
    QStringList args;
    for (int i = 0; i < argc; ++i) args << PfadAlsText(argv[i]);
    QApplication qapp(argc, argv);
    CVersucheApp app;
    if (!app.InitInstance(args)) return 1;
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
