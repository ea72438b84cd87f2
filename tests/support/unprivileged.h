#pragma once
// Work that must meet a folder its user cannot write. Root writes every folder whatever its
// mode, so the work runs in a child process that, when it would be root, becomes the user nobody
// first; the folders it must reach need to let others through (root's temporary folders let
// nobody in). What the work returns comes back as bytes.

#include "support/run_folder.h"

#include <QByteArray>
#include <functional>
#include <optional>

// The bytes `work` returned in the child; nullopt when the child could not run it.
std::optional<QByteArray> RunUnprivileged(const std::function<QByteArray()>& work);

// Makes `path` the property of the user the work runs as, as a user's own folders and files are
// theirs: nothing to do unless this process is root, whose work runs as nobody. False when it
// cannot be given.
bool GiveToTheUserOfTheWork(const QString& path);

// A temporary folder the work can reach: made in the temporary folder when every folder on its
// path lets others through, else in a system temporary folder that does (a TMPDIR inside root's
// home, as on a build machine that checks out there, lets nobody in). Others may pass through
// it and read it; what they may write is for the test to say.
class ReachableTemporaryDir : public TemporaryDirRemovedAtAnyEnd {
  public:
    ReachableTemporaryDir();
};
