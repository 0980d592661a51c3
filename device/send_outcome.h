// How a send or a receive ended, as data: a reason and the details it needs. Nothing here
// is worded; the window and the command line turn an outcome into their words at the
// edge (DeviceSender::Describe), so that every reason can be said in every language.
// Standard C++ only.
#pragma once

#include <string>

namespace mamedot::device {

// The four ways it can end for a caller that only branches.
enum class SendStatus {
  Done,         // every line taken (and, when verifying, listed back as sent)
  PortError,    // the port could not be opened, or failed or vanished on the way
  DeviceError,  // the device answered an error, did not answer, or holds something else
  Stopped,      // stopped on request
  BadOptions,   // a rate or pace the device cannot follow; nothing was sent
};

enum class Reason {
  // Done
  Sent,             // LIST shows every line as sent
  SentAndSaved,     // and SAVE answered: slot, deviceSaid (what it said, "Saved 120byte")
  SentUnverified,   // no LIST asked for; the device answered after the last line
  SentUnconfirmed,  // no LIST asked for, and nothing at all came back
  Received,         // listing holds the program
  // Stopped
  Stopped,  // linesHeld of lineCount went in (a send), the half-typed line cleared
  // BadOptions
  UnsupportedBaud,  // value
  PaceTooFast,      // value
  // PortError
  PortNotOpened,  // port, detail (the system's words)
  PortFailed,     // port, detail; linesHeld of lineCount
  // DeviceError
  NotAtPrompt,         // deviceSaid: what it answered the question with
  NoAnswerAtPrompt,    // nothing that answers the question within the time
  KeepsPrinting,       // output without end, ESC or not: a program turned Break off
  LineRefused,         // deviceSaid, line (of the text, from 1), sent (its bytes)
  AnsweredAfterLines,  // deviceSaid: an error once every line had been taken
  AnsweredList,        // deviceSaid: an error to LIST
  NoAnswerAfterLines,  // the question after the last line went unanswered
  ListUnfinished,      // LIST did not end within the time
  EchoStopped,         // the device stopped echoing keys: line
  ListMissing,         // number, sent: a line sent is not in the listing
  ListUnsent,          // shown: the listing holds a line that was not sent
  ListMoved,           // number, sent, shown: another line stands where it should
  ListDiffers,         // number, sent, shown: the line is there, but not as sent
  SaveRefused,         // slot, deviceSaid
  NoAnswerToSave,      // slot
  TookTooLong,         // value (the limit, ms); linesHeld of lineCount
};

struct Outcome {
  Reason reason = Reason::Sent;
  int lineCount = 0;        // lines in the text (a send)
  int linesHeld = 0;        // for a stop: the device holds the text's lines up to this one
  bool sending = true;      // a send, not a receive
  bool midLines = false;    // ended while the lines were going in (linesHeld says how far)
  int line = 0;             // a line of the text, from 1
  int number = 0;           // a line number
  long value = 0;           // a rate, a pace, a limit
  int slot = -1;            // SAVE's slot
  int timeoutMs = 0;        // the answer limit that ran out
  std::string port;         // the port's name
  std::string detail;       // the system's words for a port's failure
  std::string deviceSaid;   // the device's own line (device bytes)
  std::string sent, shown;  // a line as sent and as LIST shows it (device bytes)
};

constexpr SendStatus StatusOf(Reason reason) {
  switch (reason) {
    case Reason::Sent:
    case Reason::SentAndSaved:
    case Reason::SentUnverified:
    case Reason::SentUnconfirmed:
    case Reason::Received: return SendStatus::Done;
    case Reason::Stopped: return SendStatus::Stopped;
    case Reason::UnsupportedBaud:
    case Reason::PaceTooFast: return SendStatus::BadOptions;
    case Reason::PortNotOpened:
    case Reason::PortFailed: return SendStatus::PortError;
    default: return SendStatus::DeviceError;
  }
}

}  // namespace mamedot::device
