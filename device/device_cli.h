// The two device commands of the command-line tool:
//   mamedot-conv send --port PORT [--baud N] [--pace-ms N] [--no-reset] [IN]
//   mamedot-conv check [IN]
// The caller parses the arguments and reads IN (or standard input) whole.
#pragma once

#include <ostream>
#include <string>

#include "device_check.h"
#include "device_sender.h"

namespace mamedot::device {

// Exit statuses of both commands.
inline constexpr int kExitOk = 0;        // sent and echoed; or nothing found by the check
inline constexpr int kExitDevice = 1;    // the port or the device failed
inline constexpr int kExitFindings = 3;  // the check found problems; nothing was sent

// Checks utf8Text and, when nothing is found, types it into the device on port at baud,
// waiting for the echo of every line, with the fallback pace paceMs per character; with
// reset, ESC and NEW go first. Findings, errors and the final count go to err. Creates a
// QCoreApplication if there is none and runs without showing anything.
int RunSend(const std::string& port, int baud, int paceMs, bool reset, const std::string& utf8Text,
            std::ostream& err, ProgramArea area = ProgramArea::k4KiB);

// The same with every sender option (rate, pace, echo wait, reset, line timeout).
int RunSend(const std::string& port, const SendOptions& options, const std::string& utf8Text,
            std::ostream& err, ProgramArea area = ProgramArea::k4KiB);

// Writes one line per finding (or one line saying the text is fit to send) to out.
int RunCheck(const std::string& utf8Text, std::ostream& out, ProgramArea area = ProgramArea::k4KiB);

}  // namespace mamedot::device
