#pragma once
// The steps that the checker operations share: opening the port for an operation and sending one
// command until the checker gives the expected reply, with a bounded give-up.

#include <QByteArray>
#include <QString>

struct AppState;

namespace checker {

// Opens the port when it is closed (number `CommPortIdx` + 1), then gives it the line settings.
// A port that is already open keeps its number. False, with the port-open error shown (and for
// a port that would not open, its device and the reason), when the port cannot be opened or does
// not take the settings.
bool OpenPortFor(AppState& s, const QString& lineSettings);

enum class CommandEnd {
    Answered, // ReplyBuffer starts with the expected character
    Refused,  // a whole cycle was refused, or the replies kept answering something else
    Silent,   // the checker sent nothing for the cycles allowed
    Stopped,  // the user's Close: the port is closed already
    PortError // the port failed; its message has been shown and the port closed
};

// How long a command is tried before it gives up.
struct Patience {
    int cycles = 0;        // failed cycles; 0: the device state's GiveUpCycles
    int sendsPerCycle = 6; // one for a single try
};

// Frames `text` and sends it until the reply starts with `expect` (ACK for a setting) and its
// first `fields` four-digit fields read as numbers (a damaged field is asked for again, as a
// damaged checksum is). When a whole cycle goes unanswered or refused: with a `fallback` that
// text is taken as the reply; otherwise with `refusedEnds` the command ends, and without it the
// frame is sent again. Never without end: after the patience's failed cycles, or six times as
// many replies that answer something else, the command gives up.
CommandEnd SendUntil(AppState& s, const QByteArray& text, char expect, bool refusedEnds,
                     const char* fallback = nullptr, int fields = 0, Patience patience = {});

} // namespace checker
