#pragma once
// The date and time of a measured run, as every window, printed page and workbook shows it: one
// rule for every profile, whichever command put it in slot 1.

#include <QString>
#include <optional>

// Date and time carried in a data-file name behind "_Ref_", "_Tavo_" or "_PCB_" (searched in
// that order, exact case): AB12_K42HXZ_PCB_Ref_201231_1530.qpx gives "2020-12-31 15:30". Nothing
// when none of them occurs, or when the text behind the first one found is no date.
std::optional<QString> RunTimeFromName(const QString& path);

// The run's date and time: the name's date when the name carries one, otherwise the file's
// last-write time in local time ("2019-03-07  14:05:09"); empty when it has neither. A copied or
// re-saved file keeps the run's date its name gives.
QString RunTimeOf(const QString& path);
