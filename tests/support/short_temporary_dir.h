#pragma once
// A temporary folder with a short path, for the tests whose folders go into the settings record.
// The record keeps the last data folder in 100 characters and the program rightly refuses to
// remember a longer one, so a test that keeps its runs in a folder of the machine's temporary
// folder would pass or fail by how long that path is. This folder is made under the temporary
// folder when its path is short, else under the first short system temporary folder that can be
// written, so that it and the sub-folders the tests make in it always fit. Like any QTemporaryDir
// it is made with a name of its own (parallel test processes never share one) and removed with
// everything in it when it goes, or at any end of the program before that.

#include "support/run_folder.h"

#include <QString>
#include <functional>

// The template of a temporary folder ("<root>/ruroderu-XXXXXX") in the first of the temporary
// folder, /tmp, /var/tmp and /dev/shm that `fits` accepts as its root. When none does, the test
// fails saying `noneFits` and the template is in the temporary folder.
QString TemporaryFolderTemplate(const std::function<bool(const QString& root)>& fits,
                                const char* noneFits);

class ShortTemporaryDir : public TemporaryDirRemovedAtAnyEnd {
  public:
    // The longest path of the folder the tests are given: room for sub-folders within the
    // record's 100 characters.
    static constexpr int kLongestPath = 56;

    ShortTemporaryDir();

    // A new folder inside this one whose native path is exactly as long as the record's data
    // folder field holds: the longest folder the windows ever show as the last data folder.
    QString makeLongestRecordFolder() const;
};
