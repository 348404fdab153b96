// The settings files are inputs like any other: QSettings would wait for ever on a FIFO's writer
// and read a device such as /dev/zero without end. Before a QSettings object is made, the files it
// would read are looked at; one that is there but is no regular file of a settings file's size is
// named once per run (ShowMessage) and the settings are taken as missing. One that cannot be
// looked at (no rights to its folder) is left to QSettings, which cannot open it either.
#pragma once

#include <QString>

// The files of `organisation` and `anwendung` that QSettings reads in the user's scope (with
// `rueckfall`, also the organisation's file and the system-wide ones, which QSettings opens even
// where its fall-backs are turned off): true when each is missing or readable as settings.
bool EinstellungenLesbar(const QString& organisation, const QString& anwendung, bool rueckfall);
