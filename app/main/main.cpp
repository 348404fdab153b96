// kuvreader: the window on a project file. "kuvreader [project.kuv]".
#include "foundation/Prozessschutz.h"
#include "app/VersucheApp.h"
#include "platform/qt/Speicher.h"

#include <QApplication>

int main(int argc, char** argv)
{
    SchuetzeProzess();
    SetzeSpeicherSchwellen();
    QApplication qapp(argc, argv);
    CVersucheApp app;
    if (!app.InitInstance(QCoreApplication::arguments())) return 1;
    const int result = QApplication::exec();
    app.ExitInstance();
    return result;
}
