/*
 * Carries out the tool's send and check commands and gives their exit statuses. Both convert the
 * text to device bytes and put it through the same check, where a finding ends the command; after
 * that, send hands the bytes to a DeviceSender and check prints the counts. The check comes before
 * the port is used, so a refused text leaves the device as it was.
 */
#include "device_cli.h"

#include <QCoreApplication>
#include <memory>

namespace mamedot::device {

namespace {

// Prints the findings; true when there were any.
bool ReportFindings(const std::vector<Finding>& findings, std::ostream& out) {
  for (const Finding& f : findings) out << FindingText(f) << '\n';
  return !findings.empty();
}

// QSerialPort needs an event dispatcher, which comes with the application object.
std::unique_ptr<QCoreApplication> EnsureApplication() {
  // Null means that an application exists already and stays with its owner; otherwise the caller
  // owns the new one.
  if (QCoreApplication::instance()) return nullptr;
  // Static, because QCoreApplication goes on using argc and argv after this function has returned.
  static int argc = 1;
  static char name[] = "mamedot-conv";
  static char* argv[] = {name, nullptr};
  return std::make_unique<QCoreApplication>(argc, argv);
}

}  // namespace

int RunSend(const std::string& port, int baud, int paceMs, bool reset, const std::string& utf8Text,
            std::ostream& err, ProgramArea area) {
  SendOptions options;
  options.baud = baud;
  options.paceMs = paceMs;
  options.reset = reset;
  return RunSend(port, options, utf8Text, err, area);
}

int RunSend(const std::string& port, const SendOptions& options, const std::string& utf8Text,
            std::ostream& err, ProgramArea area) {
  const mdot::AsciiText bytes = DeviceBytesOf(mdot::Utf8Text(utf8Text));
  if (ReportFindings(CheckDeviceText(bytes.view(), area), err)) {
    err << "Nothing was sent.\n";
    return kExitFindings;
  }
  // Made before the sender, so that it is also destroyed after it.
  auto app = EnsureApplication();
  DeviceSender sender;
  QString message;
  const SendStatus status = sender.Send(
      QString::fromStdString(port),
      QByteArray(bytes.bytes().data(), static_cast<qsizetype>(bytes.size())), options, &message);
  err << message.toStdString() << '\n';
  // The message is printed either way; a status other than Done becomes kExitDevice.
  return status == SendStatus::Done ? kExitOk : kExitDevice;
}

int RunCheck(const std::string& utf8Text, std::ostream& out, ProgramArea area) {
  const mdot::AsciiText bytes = DeviceBytesOf(mdot::Utf8Text(utf8Text));
  if (ReportFindings(CheckDeviceText(bytes.view(), area), out)) return kExitFindings;
  const std::size_t lines = DeviceLines(bytes.view()).size();
  out << "Fit to send: " << lines << (lines == 1 ? " line, " : " lines, ")
      << ProgramBytes(bytes.view()) << " bytes of program.\n";
  return kExitOk;
}

}  // namespace mamedot::device
