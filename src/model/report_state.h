#pragma once
// State of the printed report and exports.

struct ReportState {};
