// The ports a send or receive goes to: every serial port the system lists, with what it
// knows of each (a USB adapter's product, maker and serial number, so that a teacher can
// label the boards), USB adapters first and ticked; another port (a pseudo-terminal) by its
// path. One row a device, which shows how far its send got and how it ended.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace mamedot::device {

// A serial port as the system describes it.
struct FoundPort {
  QString path;  // /dev/ttyUSB0
  QString description{}, maker{}, serialNumber{};
  bool usb = false;  // a USB adapter: the system knows its vendor
};

// USB adapters first, then the others, each in the order of their names with the numbers
// in them counted (ttyUSB2 before ttyUSB10).
void SortPorts(std::vector<FoundPort>& ports);
// What the system knows of a port, for its row: "USB: FT232R USB UART, FTDI, serial A1B2".
QString AdapterText(const FoundPort& port);

class PortChooser : public QWidget {
  Q_OBJECT

 public:
  explicit PortChooser(QWidget* parent = nullptr);

  // Lists the system's ports anew. Ticks stay where the port is still there; a port listed
  // for the first time is ticked when it is a USB adapter, and nothing else is: a
  // computer's own serial port (/dev/ttyS0) has no device on it.
  void Refresh();
  // The same with the ports given, as the system would list them.
  void Show(std::vector<FoundPort> ports);
  // The ticked ports, with the path typed below the list (added and ticked).
  QStringList Ticked();
  // Adds a port by its path (a pseudo-terminal the system does not list) and ticks it.
  void AddPort(const QString& path);

  // A device's row during a send: progress, then its result (the message in full as the
  // row's tip).
  void ClearResults();
  void ShowProgress(const QString& port, int linesSent, int lineCount);
  void ShowResult(const QString& port, const QString& result, bool ok);
  void SetBusy(bool busy);
  // The row the user chose, for the device's answers.
  QString CurrentPort() const;

 signals:
  void currentPortChanged(const QString& port);

 private:
  enum Column { kPort, kAdapter, kProgress, kResult, kColumns };

  QTreeWidgetItem* Row(const QString& port) const;
  QTreeWidgetItem* AddRow(const QString& path, const QString& adapter, bool ticked);
  void AddPortPB_Action();
  void PortsTW_Current();

  QTreeWidget* PortsTW = nullptr;
  QLabel* NoPortLV = nullptr;
  QLineEdit* PortTF = nullptr;
  QPushButton* AddPortPB = nullptr;
  QPushButton* RefreshPB = nullptr;
  QStringList seen_;   // ports listed before
  QStringList added_;  // ports added by their path
};

}  // namespace mamedot::device
