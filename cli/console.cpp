// console: the terminal as the device's screen and keyboard. The device's screen is
// mirrored from what it sends and what is typed (device/console_session.h) and drawn in
// readable characters inside a frame, at most once a frame; the keys go to the device as
// its keyboard sends them, paced as it takes them. Ctrl+] quits and leaves the device as
// it is. The serial port and the terminal are driven with termios directly: mamedot-conv
// links no Qt.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <iostream>
#include <string>

#include "command.h"
#include "data/editions.h"
#include "device/console_session.h"
#include "device/screen_model.h"
#include "device/send_options.h"
#include "options.h"
#include "quote.h"
#include "streams.h"
#include "terminal_keys.h"

namespace mamedot::cli {
namespace {

namespace dev = mamedot::device;

// The frame around the screen, and the status line under it.
constexpr int kNeedColumns = dev::kScreenWidth + 2;
// One row above the screen holds the top border and one below it the status line. No bottom border
// is drawn, so the status line sits at row kNeedRows - 1, right under the last row of the screen.
constexpr int kNeedRows = dev::kScreenHeight + 2;
constexpr std::int64_t kNoteShownUs = 4'000'000;

// The handlers only set these flags, which is all a signal handler can do here without risk to the
// state it interrupts; the loop in Run acts on them on its next pass.
volatile sig_atomic_t gResized = 0;
volatile sig_atomic_t gEnded = 0;

void OnResize(int) { gResized = 1; }
void OnEnd(int) { gEnded = 1; }

// A steady clock, so setting the system time cannot disturb the pacing. The session's due times,
// the note's end and the paint interval are all measured on it and must stay on the same one.
std::int64_t NowUs() {
  return std::chrono::duration_cast<std::chrono::microseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// 115200 has no case of its own: it is the default, as is any rate not listed.
speed_t SpeedOf(long baud) {
  switch (baud) {
    case 57600: return B57600;
    case 38400: return B38400;
    case 19200: return B19200;
    case 9600: return B9600;
    default: return B115200;
  }
}

// The serial port: 8 data bits, no parity, one stop bit, no flow control, raw.
int OpenPort(const std::string& path, long baud, std::string& reason) {
  // O_NOCTTY keeps the port from becoming our controlling terminal. O_NONBLOCK lets the open
  // return without waiting for a carrier, and it is why WriteAll and the read in Run must expect
  // EAGAIN.
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    reason = std::strerror(errno);
    return -1;
  }
  termios t{};
  if (tcgetattr(fd, &t) != 0) {
    // The reason is taken before close, which may change errno.
    reason = std::string("not a serial port: ") + std::strerror(errno);
    ::close(fd);
    return -1;
  }
  cfmakeraw(&t);
  // CLOCAL ignores the modem control lines and CREAD turns the receiver on. cfmakeraw has already
  // chosen 8 data bits without parity, but it does not touch the stop bits or the hardware flow
  // control, so those are cleared here.
  t.c_cflag |= CLOCAL | CREAD;
  t.c_cflag &= ~static_cast<tcflag_t>(CSTOPB | PARENB | CRTSCTS);
  // With both at zero a read does not wait for bytes and may return none. Run therefore reads the
  // port only after poll has reported it, and can take a zero there for a hang-up.
  t.c_cc[VMIN] = 0;
  t.c_cc[VTIME] = 0;
  cfsetispeed(&t, SpeedOf(baud));
  cfsetospeed(&t, SpeedOf(baud));
  tcsetattr(fd, TCSANOW, &t);
  return fd;
}

// True once every byte is taken, however many writes that needs. On false some bytes may already
// have gone out, and Run reads errno for the reason.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno == EAGAIN) {
      // The result of this wait does not matter: after room appears or 100 ms pass, the write is
      // tried again and decides.
      pollfd p{fd, POLLOUT, 0};
      ::poll(&p, 1, 100);
      continue;
    }
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// The terminal in raw mode on the alternate screen, with bracketed paste; put back as it
// was on every way out.
class Terminal {
 public:
  bool Enter() {
    if (tcgetattr(STDIN_FILENO, &saved_) != 0) return false;
    // saved_ stays untouched for the destructor; only the copy is made raw. Raw mode also stops
    // Ctrl+C from raising SIGINT, so it arrives as a byte and goes through TerminalKeys like other
    // keys.
    termios raw = saved_;
    cfmakeraw(&raw);
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    tcsetattr(STDIN_FILENO, TCSANOW, &raw);
    entered_ = true;
    Write("\x1b[?1049h\x1b[?2004h\x1b[2J");
    return true;
  }
  ~Terminal() {
    // If Enter failed, nothing was changed and saved_ holds no settings to put back.
    if (!entered_) return;
    Write("\x1b[0m\x1b[?2004l\x1b[?25h\x1b[?1049l");
    tcsetattr(STDIN_FILENO, TCSANOW, &saved_);
  }
  static void Write(std::string_view bytes) { WriteAll(STDOUT_FILENO, bytes); }
  static std::pair<int, int> Size() {
    winsize w{};
    // A terminal that does not tell its size, or gives zero columns, is taken as 80 by 24.
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &w) != 0 || w.ws_col == 0) return {80, 24};
    return {w.ws_col, w.ws_row};
  }

 private:
  termios saved_{};
  bool entered_ = false;
};

std::string MoveTo(int x, int y) {  // zero-based
  // The sequence wants the row first and counts from one: MoveTo(1, 3) gives "\x1b[4;2H".
  return "\x1b[" + std::to_string(y + 1) + ";" + std::to_string(x + 1) + "H";
}

// Draws the frame, the rows that changed since the last picture, the status line and the
// cursor where the device has it.
class Painter {
 public:
  Painter(std::string title) : title_(std::move(title)) {}

  // Draws nothing itself; the next Paint clears the terminal and draws everything. Needed after a
  // resize, when what the terminal shows may no longer match drawn_.
  void Invalidate() { valid_ = false; }

  void Paint(const dev::ScreenModel& screen, const std::string& status) {
    const auto [columns, rows] = Terminal::Size();
    // The cursor is hidden first so that it is not seen jumping about while rows are drawn. It is
    // shown again at the end only if the device has one.
    std::string out = "\x1b[?25l";
    if (columns < kNeedColumns || rows < kNeedRows) {
      // The message is written once, not on each call. A resize invalidates the picture, so the
      // message then comes again with the new size.
      if (!tooSmall_ || !valid_) {
        out += "\x1b[0m\x1b[2J\x1b[H";
        out += "The terminal is " + std::to_string(columns) + " by " + std::to_string(rows) +
               ";\r\nthe device's screen needs " + std::to_string(kNeedColumns) + " by " +
               std::to_string(kNeedRows) + ".\r\nEnlarge it, or press Ctrl+] to quit.";
        Terminal::Write(out);
      }
      tooSmall_ = true;
      valid_ = true;
      return;
    }
    if (tooSmall_ || !valid_) {
      out += "\x1b[0m\x1b[2J";
      out += MoveTo(0, 0) + "+" + Fit("- " + title_ + " ", kNeedColumns - 2, '-') + "+";
      for (int y = 0; y < dev::kScreenHeight; ++y)
        out += MoveTo(0, y + 1) + "|" + MoveTo(kNeedColumns - 1, y + 1) + "|";
      drawn_.fill(0xFF);  // nothing of the screen drawn yet
      drawnStatus_.clear();
      tooSmall_ = false;
      valid_ = true;
    }
    const dev::ScreenCells& cells = screen.Cells();
    for (int y = 0; y < dev::kScreenHeight; ++y) {
      const auto row = static_cast<std::size_t>(y * dev::kScreenWidth);
      // One changed cell redraws its whole row; an unchanged row costs no output.
      if (std::equal(cells.begin() + row, cells.begin() + row + dev::kScreenWidth,
                     drawn_.begin() + row))
        continue;
      out += MoveTo(1, y + 1) + "\x1b[97;40m";  // the device's white on black
      for (int x = 0; x < dev::kScreenWidth; ++x)
        out += dev::ReadableCell(cells[row + static_cast<std::size_t>(x)]);
      out += "\x1b[0m";
      std::copy(cells.begin() + row, cells.begin() + row + dev::kScreenWidth, drawn_.begin() + row);
    }
    if (status != drawnStatus_) {
      // The status stops one column short of the edge, so that writing it cannot make the terminal
      // wrap or scroll.
      out += MoveTo(0, kNeedRows - 1) + "\x1b[0m\x1b[2K" + Fit(status, columns - 1, ' ');
      drawnStatus_ = status;
    }
    // Placed last because the drawing above moves the cursor. The added ones step over the left
    // and top borders.
    if (screen.CursorY() >= 0)
      out += MoveTo(screen.CursorX() + 1, screen.CursorY() + 1) + "\x1b[?25h";
    Terminal::Write(out);
  }

 private:
  // Text cut or padded to a width, counting one column a character.
  static std::string Fit(const std::string& text, int width, char pad) {
    std::string out;
    int used = 0;
    for (std::size_t i = 0; i < text.size() && used < width; ++used) {
      // The lead byte tells how many bytes the character has, so a cut never splits one. For "é"
      // (C3 A9) it is 0xC3, hence two bytes but one column, and Fit("é", 3, '-') gives "é--".
      std::size_t length = 1;
      const auto lead = static_cast<unsigned char>(text[i]);
      if (lead >= 0xF0)
        length = 4;
      else if (lead >= 0xE0)
        length = 3;
      else if (lead >= 0xC0)
        length = 2;
      // append stops at the end of the text, so a sequence cut short there is copied as far as it
      // goes and the loop then ends.
      out.append(text, i, length);
      i += length;
    }
    out.append(static_cast<std::size_t>(std::max(0, width - used)), pad);
    return out;
  }

  std::string title_;
  // The cells and the status as last written to the terminal; Paint compares with them to find
  // what changed.
  dev::ScreenCells drawn_{};
  std::string drawnStatus_;
  bool valid_ = false;
  bool tooSmall_ = false;
};

// For example, U+3042 takes the three-byte branch and becomes E3 81 82.
std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

struct ConsoleOptions {
  std::string port;
  long baud = 115200;
  // An index into kFirmwareEditions, used for the title in the frame.
  long edition = 0;
  long frameUs = 16667;
  std::string dumpScreen;
};

// Run builds this on every pass and compares it with the last one painted, so a change in anything
// shown here is enough to cause a repaint.
std::string StatusLine(const ConsoleOptions& options, const dev::ConsoleSession& session,
                       const std::string& note) {
  std::string status = options.port + " " + std::to_string(options.baud) + " UART " +
                       std::to_string(session.UartMode());
  if (session.Echo()) status += " (echo)";
  if (session.Running()) status += " running";
  if (session.KeysWaiting() > 0) {
    status += ' ';
    status += std::to_string(session.KeysWaiting());
    status += " keys to type";
  }
  if (!session.Exact()) status += " | no screen codes: the screen is not mirrored exactly";
  if (!note.empty()) {
    status += " | ";
    status += note;
  }
  status += " | Ctrl+] quits";
  return status;
}

std::string LeftOutNote(const TerminalKeys::Keys& keys) {
  std::string note = std::to_string(keys.leftOut) + " left out, the device cannot show:";
  for (const char32_t cp : keys.firstLeftOut) {
    note += ' ';
    note += Utf8Of(cp);
  }
  return note;
}

int Run(const ConsoleOptions& options) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
    std::cerr << "mamedot-conv: console needs a terminal on standard input and output\n";
    return kExitUsage;
  }
  std::string reason;
  // The port is opened before the terminal is changed, so a failure is reported on the ordinary
  // screen.
  const int port = OpenPort(options.port, options.baud, reason);
  if (port < 0) {
    std::cerr << "mamedot-conv: cannot open " << options.port << ": " << reason << '\n';
    return kExitDevice;
  }
  dev::ConsoleOptions sessionOptions;
  sessionOptions.frameUs = options.frameUs;
  // Three frames: 50001 microseconds at the default frame of 16667.
  sessionOptions.settleUs = 3 * options.frameUs;
  dev::ConsoleSession session(sessionOptions);
  TerminalKeys keys;
  // The index is not checked here; RunConsole admits only 0 to 4.
  const auto& edition = mamedot::data::kFirmwareEditions[static_cast<std::size_t>(options.edition)];
  Painter painter("IchigoJam, " + std::string(edition.familyName));

  struct sigaction resize {
  }, end{};
  resize.sa_handler = OnResize;
  end.sa_handler = OnEnd;
  sigaction(SIGWINCH, &resize, nullptr);
  sigaction(SIGTERM, &end, nullptr);
  sigaction(SIGHUP, &end, nullptr);
  sigaction(SIGINT, &end, nullptr);

  // Kept outside the block below, so that the loss is reported after Terminal's destructor has
  // left the alternate screen, where the message would vanish.
  std::string lost;
  {
    Terminal terminal;
    if (!terminal.Enter()) {
      std::cerr << "mamedot-conv: cannot set up the terminal\n";
      ::close(port);
      return kExitDevice;
    }
    std::string note;
    std::int64_t noteUntil = 0;
    // Far enough back that the first pass may paint at once; the version below is likewise one
    // meant to differ from the session's.
    std::int64_t lastPaint = -1'000'000'000;
    std::uint64_t paintedVersion = ~0ull;
    std::string paintedStatus;
    bool quit = false;
    while (!quit && !gEnded) {
      const std::int64_t now = NowUs();
      if (gResized) {
        // Cleared before it is acted on, so a resize that arrives meanwhile sets it again and is
        // not lost.
        gResized = 0;
        painter.Invalidate();
        paintedVersion = ~0ull;
      }
      if (!note.empty() && now >= noteUntil) note.clear();
      const std::string status = StatusLine(options, session, note);
      // Drawing at most once a frame keeps up with any rate the device prints at.
      if ((session.ScreenVersion() != paintedVersion || status != paintedStatus) &&
          now - lastPaint >= options.frameUs) {
        painter.Paint(session.Screen(), status);
        paintedVersion = session.ScreenVersion();
        paintedStatus = status;
        lastPaint = now;
      }
      // Waking at least once a second also lets an expired note leave the status line when nothing
      // else happens.
      int timeout = 1000;
      const std::int64_t due = session.NextDueUs();
      // Rounded up to whole milliseconds, so poll does not wake just before the time and spin:
      // 1500 microseconds ahead waits 2 ms. A time already past gives 0.
      if (due >= 0)
        timeout = static_cast<int>(std::clamp<std::int64_t>((due - now + 999) / 1000, 0, 1000));
      // A picture held back by the frame limit must not wait for the next event, so the wait is
      // cut to about a frame, 17 ms by default.
      if (session.ScreenVersion() != paintedVersion || status != paintedStatus)
        timeout = std::min(timeout, static_cast<int>((options.frameUs + 999) / 1000));
      pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {port, POLLIN, 0}};
      // A signal interrupts the wait with EINTR. The revents are then still zero, so nothing is
      // read and the loop comes round to the flags.
      if (::poll(fds, 2, timeout) < 0 && errno != EINTR) break;
      char buf[4096];
      // A hang-up or an error is read too, since it is the read that tells what happened to the
      // port.
      if (fds[1].revents & (POLLIN | POLLHUP | POLLERR)) {
        const ssize_t n = ::read(port, buf, sizeof buf);
        if (n > 0) {
          session.Received(std::string_view(buf, static_cast<std::size_t>(n)), NowUs());
        } else if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
          lost = n == 0 ? "it hung up" : std::strerror(errno);
          break;
        }
      }
      if (fds[0].revents & POLLIN) {
        const ssize_t n = ::read(STDIN_FILENO, buf, sizeof buf);
        // The terminal has no more to give. lost stays empty, so this ends like a quit, not like a
        // lost port.
        if (n <= 0) break;
        const TerminalKeys::Keys typed =
            keys.Feed(std::string_view(buf, static_cast<std::size_t>(n)));
        session.Type(typed.keys, NowUs());
        if (typed.leftOut > 0) {
          note = LeftOutNote(typed);
          noteUntil = NowUs() + kNoteShownUs;
        }
        // The pass is still finished, so bytes due by now go out; keys due later are dropped with
        // the session.
        quit = typed.quit;
      }
      const std::string out = session.Due(NowUs());
      if (!out.empty() && !WriteAll(port, out)) {
        lost = std::strerror(errno);
        break;
      }
    }
  }
  ::close(port);
  int status = kExitOk;
  if (!lost.empty()) {
    std::cerr << "mamedot-conv: the port " << options.port << " was lost (" << lost << ")\n";
    status = kExitDevice;
  }
  // The screen is dumped even after the port was lost. If the dump fails, its error replaces the
  // status found so far.
  if (!options.dumpScreen.empty()) {
    Output dump;
    if (!dump.Open(options.dumpScreen) ||
        !dump.Write(dev::ReadableScreen(session.Screen().Cells())) || !dump.Finish())
      return kExitFileError;
  }
  return status;
}

}  // namespace

int RunConsole(const Parsed& args) {
  ConsoleOptions options;
  // The rate and the frame as send and receive take them.
  dev::SendOptions serial;
  for (const Given& option : args.options) {
    std::string problem;
    if (option.name == "port") {
      options.port = option.value;
    } else if (option.name == "baud" || option.name == "frame-us") {
      dev::TakeSendOption(option.name, option.value, serial, problem, Quoted);
    } else if (option.name == "edition") {
      // A single digit is required, so "3" gives 3, while "12" and an empty value are refused.
      // This check is what keeps the index in Run within bounds.
      const bool digit =
          option.value.size() == 1 && option.value[0] >= '0' && option.value[0] <= '4';
      if (!digit) problem = "edition must be 0 to 4, not " + Quoted(option.value);
      options.edition = digit ? option.value[0] - '0' : 0;
    } else if (option.name == "dump-screen") {
      options.dumpScreen = option.value;
    }
    if (!problem.empty()) return UsageError(problem);
  }
  if (options.port.empty()) return UsageError("console needs --port PORT");
  // Copied after the loop, so options not given keep the defaults of SendOptions rather than those
  // of ConsoleOptions.
  options.baud = serial.baud;
  options.frameUs = serial.frameUs;
  return Run(options);
}

}  // namespace mamedot::cli
