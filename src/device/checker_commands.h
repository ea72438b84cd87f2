#pragma once
// The steps that the checker-setting windows (programming, calibration) share: opening the port
// for an operation and sending one command until the checker gives the expected reply.

#include <QByteArray>
#include <QString>

struct AppState;

namespace checker {

// Opens the port when it is closed (number `CommPortIdx` + 1), then gives it the line settings.
// A port that is already open keeps its number. False, with the port-open error shown, when the
// port cannot be opened or does not take the settings.
bool OpenPortFor(AppState& s, const QString& lineSettings);

enum class CommandEnd {
    Answered, // ReplyBuffer starts with the expected character
    Refused,  // a whole cycle went unanswered or refused (only when such a cycle ends the command)
    Stopped,  // the user's Close: the port is closed already
    PortError // the port failed; its message has been shown and the port closed
};
// Frames `text` and sends it until the reply starts with `expect` (ACK for a setting) and its
// first `fields` four-digit fields read as numbers (a damaged field is asked for again, as a
// damaged checksum is). When a whole cycle goes unanswered or refused: with a `fallback` that
// text is taken as the reply; otherwise with `refusedEnds` the command ends, and without it the
// frame is sent again.
CommandEnd SendUntil(AppState& s, const QByteArray& text, char expect, bool refusedEnds,
                     const char* fallback = nullptr, int fields = 0);

} // namespace checker
