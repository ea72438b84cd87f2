#pragma once
// The factory window's older data-file commands: open and save a measured-profile data file
// under the older extension qpd (the same eight 17012-byte channel records as *.qpx). Opening
// takes the file's header into the settings record and the factory window's fields.

#include <QString>

struct AppState;
class QWidget;

namespace qpd {

// Folder the file dialogs start in: the last data folder when it is an absolute path that
// exists, else the program folder.
QString StartFolder(const AppState& s);

enum class Outcome { Done, Cancelled, NoFile, Failed };

// `OpenQpdDataFile`: asks for a file and reads it into slot 1. The records are read into a
// scratch set and taken only when the file gave at least one whole record; channels beyond the
// file's end hold no samples. Header codes outside their tables are taken as 0.
Outcome OpenQpdDataFile(AppState& s, QWidget* parent = nullptr);
// `SaveQpdDataFile`: writes slot 1 to the current data file.
Outcome SaveQpdDataFile(AppState& s, QWidget* parent = nullptr);
// `SaveQpdDataFileAs`: asks for a name and writes slot 1 there; the current file stays.
Outcome SaveQpdDataFileAs(AppState& s, QWidget* parent = nullptr);

} // namespace qpd
