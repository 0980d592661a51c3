// Every reason the file and device layers give for a failure, worded once. The layers
// return codes with their details (an errno, a folder, a limit); this table turns them into
// words: English here, for the command line, and the same texts through the translation in
// the window (reason_text.h), so that no English sentence ends up inside a Japanese one.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "device/send_outcome.h"
#include "files/file_io.h"

namespace mamedot::reasons {

// The translation context of every text of the table.
inline constexpr char kContext[] = "mamedot::reasons";

// A reason in words: one text of the table with its details filled in, or a plain value (a
// path, a number) that reads the same in every language.
struct Words {
  const char* text = nullptr;  // the table's English, %1 to %9 standing for args; null: value
  std::string value;
  std::vector<Words> args;
};

Words WordsOf(const files::FileReason& reason);
// How a send or a receive ended, with what to do about it where something went wrong.
Words WordsOf(const device::Outcome& outcome);
// The same in a few words, for a list of several devices ("did not answer at its prompt");
// nothing for a send or a receive that went well.
Words ShortWordsOf(const device::Outcome& outcome);
// What the system's error number means; an errno the table lacks keeps the system's
// English, and in other languages its symbolic name.
Words WordsOfError(int error);

// The words in English, the details in place.
std::string English(const Words& words);
inline std::string EnglishOf(const files::FileReason& reason) { return English(WordsOf(reason)); }

// The table, row by row, for the test that words every reason in every language.
enum class Kind {
  File,
  SystemError,
  Device,
  DevicePart,
  DeviceShort,
  DeviceShortPart,
  DeviceAnswer,  // an error message of the device's own: its words, and what they mean
};
// Pieces of the device's messages that no reason has alone.
enum class DevicePart {
  Joined,            // a message and how far the lines went in (Reason::Stopped's words)
  StoppedReceiving,  // a receive stopped
  AnsweredAnyLine,   // an error the device answered, no line known
  PortDenied,        // a port the user may not open
  PortBusy,          // a port another program holds
  PortMissing,       // a port that is not there
};
// The few words that take another form than their reason's alone.
enum class ShortPart {
  StoppedReceiving,  // a receive stopped
  PortLostMidLines,  // lost while the lines went in: how far
  RefusedSomeLine,   // an error, no line known
};
struct Row {
  Kind kind;
  int code;  // a FileReasonCode, an errno, a device::Reason or a DevicePart
  const char* english;
};
std::span<const Row> AllRows();

}  // namespace mamedot::reasons
