#pragma once
// The steps that the checker operations share: opening the port for an operation and sending one
// command until the checker gives the expected reply, with a bounded give-up, and what the user
// is told when a command ends without its reply.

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
    Refused,  // a command whose refusal ends it had a cycle end in a NAK and the checker refused
              // it (RefusedTheCommand), or the checker kept answering something else
    Silent,   // no usable reply within the bound, and nothing at all came back for the last
              // cycle's worth of sends
    Damaged,  // no usable reply within the bound although the checker answered: damaged frames,
              // bad checksums, unreadable fields or NAKs
    Stopped,  // the user's Close: the port is closed already
    PortError // the port failed; its message has been shown and the port closed
};

// How long a command is tried before it gives up.
struct Patience {
    int cycles = 0;        // cycles of sends; 0: the device state's GiveUpCycles
    int sendsPerCycle = 6; // one for a single try
    // A whole reply of another kind (another letter, an ACK to a query) is the line's doing, as
    // a bad checksum is: the frame goes out again until the bound, and the command ends Damaged.
    bool otherRepliesDamaged = false;
};

// How long a command may go without a usable reply before it gives up, in milliseconds: the time
// the patience's cycles of sends take on a silent line (three cycles of six 2-s waits: 36 s).
long long GiveUpAfterMs(AppState& s, Patience patience = {});

// Frames `text` and sends it until the reply starts with `expect` (ACK for a setting) and its
// first `fields` four-digit fields read as numbers. A reply the line damaged (a broken frame, a
// bad checksum, an unreadable field), silence and NAKs only make the frame go out again, once
// the line is quiet (SerialLink::resendQuietMs): the command gives up when no usable reply has
// come for GiveUpAfterMs from the call (the link's own waits, for a marker or a quiet line,
// counted in), at that moment: Silent when the checker has sent nothing back for the last
// cycle's worth of sends (or since the frame first went out, when a marker before it left less
// time than that), Damaged otherwise (RefusedTheCommand tells a checker that refused it). While
// it waits, the link's onWaiting is told how long, once a second. When a cycle of sends ends in
// a NAK: with a `fallback` that text is taken as the reply; with `refusedEnds` the command ends
// Refused when the checker refused it (RefusedTheCommand), and goes out again otherwise. A
// checker that keeps answering something else (a whole frame of another letter) is given up as
// Refused after six times as many replies as the patience has cycles, unless the patience takes
// such replies for damage; an ACK alone to a command that no ACK answers is a stray byte whose
// reply did not follow, the line's doing.
CommandEnd SendUntil(AppState& s, const QByteArray& text, char expect, bool refusedEnds,
                     const char* fallback = nullptr, int fields = 0, Patience patience = {});

// The status texts of an operation's window while a command waits, and once it is given up.
namespace status {
// "Waiting for the checker: n s" (whole seconds without a usable reply).
inline constexpr const char* Waiting = "Waiting for the checker: %1 s";
inline constexpr const char* NoReply = "No reply!"; // given up as Silent or Damaged
inline constexpr const char* Refused = "Refused!";
} // namespace status
QString WaitingStatus(long long waitedMs);
// The checker refused the last command: it answered every send it answered with NAK, and left
// no more sends unanswered than it refused (a few lost to a noisy line do not hide a refusal;
// a checker mostly silent did not say no). Sends of the marker before the command count as its.
bool RefusedTheCommand(AppState& s);
// The status after the last command ended Refused, Silent or Damaged: "Refused!" when the
// checker refused it, "No reply!" when no usable reply came.
QString GaveUpStatus(AppState& s, CommandEnd end);

// What a command that ended Refused, Silent or Damaged met and what to check, for the message
// that reports it: the command, what the checker did, and for a silent checker its power, cable
// and port; for a damaged line its cable.
QString CommandFailureDetail(AppState& s, CommandEnd end, const QByteArray& command,
                             Patience patience = {});

// A setting the checker acknowledged and was then asked back with `query`, which ended `end`:
// when answered (the answer in ReplyBuffer), "The checker acknowledged "C1111" but does not hold
// it: asked with "c", it answers "c0000"."; otherwise that it could not be asked what it holds,
// and why. Empty for a query stopped or ended by a port error.
QString NotHeldDetail(AppState& s, const QByteArray& command, const QByteArray& query,
                      CommandEnd end);

// "Checker on RS-232 Port n does not answer !", "... refused the command !" or "... answers,
// but the line is damaging the replies !" (by how the command ended), followed by the detail.
QString CommandFailureText(AppState& s, CommandEnd end, const QByteArray& command,
                           Patience patience = {});
// That text in a message box.
void ShowCommandFailure(AppState& s, CommandEnd end, const QByteArray& command,
                        Patience patience = {});

// The port-open error of an operation whose key command ended without its reply (the port did
// open): "RS-232 Port n Open Error !" followed by what the checker did with the command.
void ShowKeyCommandFailure(AppState& s, CommandEnd end, const QByteArray& command,
                           Patience patience = {});

} // namespace checker
