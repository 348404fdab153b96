// The settings files are inputs like any other: QSettings would wait for ever on a FIFO's writer
// and read a device such as /dev/zero without end. Before a QSettings object is made, the files it
// would read are looked at; one that is there but is no regular file of a settings file's size is
// named once per run (ShowMessage) and the settings are taken as missing. One that cannot be
// looked at (no rights to its folder) is left to QSettings, which cannot open it either.
#pragma once

#include <QString>

#include <string>

class QSettings;

// The files of `organisation` and `anwendung` that QSettings reads in the user's scope (with
// `rueckfall`, also the organisation's file and the system-wide ones, which QSettings opens even
// where its fall-backs are turned off): true when each is missing or readable as settings.
bool EinstellungenLesbar(const QString& organisation, const QString& anwendung, bool rueckfall);

// The settings are never written to a project: each file named here (a project read during this
// run) is held against the settings file before it is written, by whatever name, link or hard
// link the settings file reaches it.
void EinstellungenSchuetzen(const std::string& pfad);
// Whether the file of `settings` may be written: false where it is a file EinstellungenSchuetzen
// named, or the file now at such a name. That is said once per run for each such project
// (ShowMessage); the file is left as it is. Call before anything is set, or QSettings would keep the value for a later write.
bool EinstellungenSchreibbar(const QSettings& settings);
