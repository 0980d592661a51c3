// The conversation with the device that types a program into it or reads it back, as one
// state machine over a Transport. Standard C++ only, and it owns no clock or thread: its
// owner calls Advance() with the time whenever bytes arrive and at WakeUs() at the latest,
// so one event loop (or a test's fake clock) can drive any number of them.
//
// A send runs: ESC (Break), a pause while the device clears its key buffer, the screen
// cleared with editing keys, NEW, and a question only a device at its prompt answers; then
// the lines, paced by a KeyPacer; then LIST, compared with what the lines make by the
// device's rules; then SAVE. A receive runs the same start without NEW, then LIST.
//
// The device answers a stored line with nothing and an error with its message, after which
// it empties its key buffer. Where it echoes, the echo names the line it refused; where it
// does not, the protocol asks the question again and reads LIST: the first line sent that
// is not there as sent is the one it refused.
//
// Every wait has an end: each answer its time once the device has the keys, and the whole
// operation a limit from the program's size at the device's rate. Output that goes on
// without the answer is a program that kept running through ESC, and says so.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device_rules.h"
#include "key_pacer.h"
#include "send_options.h"
#include "send_outcome.h"
#include "transport.h"

namespace mamedot::device {

class SendProtocol {
 public:
  enum class Phase {
    Idle,     // not started, or ended: outcome() says how
    Break,    // ESC sent; waiting for the device to settle
    Ask,      // clearing the screen (and NEW), then the question
    Lines,    // typing the program
    Confirm,  // the question again after the last line (no LIST wanted)
    Resync,   // after an error without echo: the half-typed line cleared, the question again
    List,     // reading LIST
    Save,     // SAVE N
  };

  SendProtocol(Transport& link, const SendOptions& options);

  // Starts typing a byte form (LF line ends; a last line without one gets one) or reading the
  // program back. Ends at once, with an outcome, for options the device cannot follow.
  void StartSend(std::string_view byteForm, std::int64_t nowUs);
  void StartReceive(std::int64_t nowUs);

  // Reads what has arrived, takes the device's answers, writes what the pacer allows, and
  // moves on when a wait is over.
  void Advance(std::int64_t nowUs);
  // Ends now: the device's half-typed line is cleared, so that the next command typed into
  // it starts clean, and the outcome says how far the lines got.
  void Stop(std::int64_t nowUs);

  bool Running() const { return phase_ != Phase::Idle; }
  Phase phase() const { return phase_; }
  const std::optional<Outcome>& outcome() const { return outcome_; }
  // Advance is due at this time at the latest (sooner when bytes arrive).
  std::int64_t WakeUs() const;

  int LineCount() const { return static_cast<int>(lines_.size()); }
  int LinesSent() const { return linesSent_; }
  bool EchoSeen() const { return echoSeen_; }
  // Everything the device has sent since the last call, as it came.
  std::string TakeHeard();
  // The program as LIST showed it; a byte form with LF line ends.
  const std::vector<ListedLine>& Listing() const { return listing_; }
  std::string Program() const;

 private:
  // What moves the machine: a line the device printed, or a moment.
  enum class Event {
    Line,        // line_ holds it
    AllWritten,  // the phase's keys are all with the device
    Settled,     // Break: the device has had its pause
    Deadline,    // the phase's answer did not come in time
  };
  struct Stay {};
  using Next = std::variant<Stay, Phase, Outcome>;

  Next Transition(Event event, const std::string& line);
  Next AfterAnswer();
  Next AfterListing();
  Next RefusedWithEcho(const std::string& said);
  Next NoAnswer(Reason reason) const;
  Outcome Make(Reason reason) const;
  Outcome Refused(int line, const std::string& said) const;

  void Begin(std::int64_t nowUs);
  void Apply(Next next);
  void Enter(Phase phase);
  void Take(const char* bytes, std::size_t size);
  void WriteDirect(std::string_view keys);
  void Type(std::string keys);
  void Write();
  void ArmDeadline();
  void Finish(Outcome outcome);
  void LinesTaken(int lines);
  int LinesWithin(std::size_t keys) const;
  int LinesWritten() const;
  int LinesEchoed() const;
  bool PacedByEcho() const;
  std::int64_t OverallLimitUs() const;

  Transport& link_;
  SendOptions options_;
  KeyPacer pacer_;
  bool receiving_ = false;
  Phase phase_ = Phase::Idle;
  std::optional<Outcome> outcome_;
  std::int64_t nowUs_ = 0;

  std::vector<std::string> lines_;  // the text's lines, without their LF
  std::string text_;                // and joined, each with its LF
  std::string keys_;                // what the current phase types
  std::size_t written_ = 0;         // of keys_
  std::string typed_;               // every key written, for matching the echo
  std::size_t linesFrom_ = 0;       // where the text begins in typed_
  bool allWritten_ = false;

  bool echoSeen_ = false;     // the device echoes (the question came back)
  bool echoWatched_ = false;  // match output against typed_ from echoed_
  std::size_t echoed_ = 0;
  OutputLines output_;
  std::string phaseOutput_;  // raw, for spotting the question's echo
  std::string heard_;
  bool heardAny_ = false;

  std::int64_t phaseStartUs_ = 0;
  std::int64_t lastOutputUs_ = 0;
  std::int64_t deadlineUs_ = -1;
  std::int64_t deadlineArmedUs_ = 0;
  std::int64_t overallUs_ = -1;
  std::int64_t overallLimitUs_ = 0;

  int asked_ = 0;         // questions asked so far
  std::string question_;  // the one asked now, and its answer
  std::string answer_;
  bool answered_ = false;
  bool listRest_ = false;  // LIST the lines above 16384 once the first LIST has ended
  bool placing_ = false;   // this LIST is to find the line the device refused
  std::string refusal_;    // what the device said to it
  std::vector<ListedLine> listing_;
  std::string saveAnswer_;
  int linesSent_ = 0;
};

}  // namespace mamedot::device
