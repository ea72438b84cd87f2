#pragma once
// Another program writing a file in the last moment of a save: the save's system calls, handed
// to the program, put `bytes` under `path` (by a rename of their own, as a program saving there
// does) once the save has closed its temporary file and before it replaces the target.

#include "platform/files.h"

#include <QByteArray>
#include <QString>

files::SaveCalls OtherWriterAtReplace(const QString& path, const QByteArray& bytes);
// How many times the other writer wrote since OtherWriterAtReplace.
int OtherWrites();
