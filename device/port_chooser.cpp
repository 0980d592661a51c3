/*
 * Keeps a table of serial ports, one row a path, from which the user ticks those to use. Refresh
 * gathers the system's ports and Show rebuilds the rows; the table is empty until one of them or
 * AddPort runs. The path in the first column is the key by which progress and results find their
 * row, and the check boxes are the only record of what is ticked. What must outlive a rebuild is
 * therefore read from the rows first or kept in seen_ and added_.
 */
#include "port_chooser.h"
#include "device/widget_names.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>

namespace mamedot::device {

// Names compared with the numbers in them as numbers: ttyUSB2 before ttyUSB10.
static bool NameBefore(const QString& a, const QString& b) {
  // Both names are walked together: ttyUSB2 and ttyUSB10 agree up to the digits, then 2 and 10 are
  // compared as whole numbers, where plain text order would put the 1 first.
  qsizetype i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      qsizetype ei = i, ej = j;
      while (ei < a.size() && a[ei].isDigit()) ++ei;
      while (ej < b.size() && b[ej].isDigit()) ++ej;
      const qulonglong x = a.mid(i, ei - i).toULongLong(), y = b.mid(j, ej - j).toULongLong();
      if (x != y) return x < y;
      // Runs of equal value are skipped whole even when their lengths differ, so tty01 and tty1
      // tie here and what follows decides.
      i = ei;
      j = ej;
      continue;
    }
    if (a[i] != b[j]) return a[i] < b[j];
    ++i;
    ++j;
  }
  // One name has ended: the one with less left goes first, ttyS before ttyS0. Equal remainders
  // give false, as a sort's comparison must.
  return a.size() - i < b.size() - j;
}

void SortPorts(std::vector<FoundPort>& ports) {
  // Names that tie, such as tty1 and tty01, keep the order they came in.
  std::stable_sort(ports.begin(), ports.end(), [](const FoundPort& a, const FoundPort& b) {
    if (a.usb != b.usb) return a.usb;
    return NameBefore(a.path, b.path);
  });
}

// Empty parts are left out, and so is a maker that only repeats the description. With nothing
// known, the text still tells a USB adapter from another port.
QString AdapterText(const FoundPort& port) {
  QStringList known;
  if (!port.description.isEmpty()) known << port.description;
  if (!port.maker.isEmpty() && port.maker != port.description) known << port.maker;
  if (!port.serialNumber.isEmpty()) known << PortChooser::tr("serial %1").arg(port.serialNumber);
  const QString what = known.join(PortChooser::tr(", "));
  if (port.usb)
    return what.isEmpty() ? PortChooser::tr("USB adapter") : PortChooser::tr("USB: %1").arg(what);
  return what.isEmpty() ? PortChooser::tr("serial port of this computer") : what;
}

PortChooser::PortChooser(QWidget* parent) : QWidget(parent) {
  PortsTW = Named(new QTreeWidget(this), "PortsTW");
  // kColumns stands last in the enum, so it is the number of columns, 4; the labels below follow
  // the enum's order.
  PortsTW->setColumnCount(kColumns);
  PortsTW->setHeaderLabels({tr("Port"), tr("Adapter"), tr("Progress"), tr("Result")});
  PortsTW->setRootIsDecorated(false);
  PortsTW->setUniformRowHeights(true);
  PortsTW->header()->setSectionResizeMode(kResult, QHeaderView::Stretch);
  PortsTW->header()->setStretchLastSection(true);
  // A few rows in view and a height that stays whatever the rows hold, so that the form
  // never moves under the user; a classroom's forty scroll.
  PortsTW->setFixedHeight(PortsTW->fontMetrics().lineSpacing() * 7);
  NoPortLV = Named(new QLabel(this), "NoPortLV");
  NoPortLV->setWordWrap(true);
  // The room its wrapped lines take, which a form's row does not ask a wrapped label for.
  NoPortLV->setMinimumHeight(NoPortLV->fontMetrics().lineSpacing() * 3);
  NoPortLV->setText(
      tr("No USB serial adapter was found. Connect the device to this computer with its USB "
         "serial cable (or a USB serial adapter on its TX, RX and GND pins), switch it on, then "
         "press Refresh."));
  PortTF = Named(new QLineEdit(this), "PortTF");
  PortTF->setPlaceholderText(tr("Another port by its path, such as /dev/pts/3"));
  AddPortPB = Named(new QPushButton(tr("Add"), this), "AddPortPB");
  RefreshPB = Named(new QPushButton(tr("Refresh"), this), "RefreshPB");

  auto* row = new QHBoxLayout;
  row->addWidget(PortTF, 1);
  row->addWidget(AddPortPB);
  row->addWidget(RefreshPB);
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->addWidget(PortsTW, 1);
  column->addWidget(NoPortLV);
  column->addLayout(row);

  connect(RefreshPB, &QPushButton::clicked, this, &PortChooser::Refresh);
  connect(AddPortPB, &QPushButton::clicked, this, &PortChooser::AddPortPB_Action);
  connect(PortTF, &QLineEdit::returnPressed, this, &PortChooser::AddPortPB_Action);
  // The signal's two items are not passed on; the slot asks CurrentPort() instead.
  connect(PortsTW, &QTreeWidget::currentItemChanged, this, &PortChooser::PortsTW_Current);
}

void PortChooser::Refresh() {
  std::vector<FoundPort> ports;
  // systemLocation() gives the full path, the same form a user types, so Row() can match a listed
  // port with an added one. A vendor identifier is what marks a port as USB.
  for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
    ports.push_back({.path = info.systemLocation(),
                     .description = info.description(),
                     .maker = info.manufacturer(),
                     .serialNumber = info.serialNumber(),
                     .usb = info.hasVendorIdentifier()});
  Show(std::move(ports));
}

void PortChooser::Show(std::vector<FoundPort> ports) {
  SortPorts(ports);
  QStringList ticked;
  // The ticks are collected before clear(), which deletes the rows that hold them.
  for (int i = 0; i < PortsTW->topLevelItemCount(); ++i)
    if (PortsTW->topLevelItem(i)->checkState(kPort) == Qt::Checked)
      ticked << PortsTW->topLevelItem(i)->text(kPort);
  PortsTW->clear();
  // A port seen before keeps its tick; a new one is ticked when it is a USB adapter (a
  // board plugged in since).
  for (const FoundPort& port : ports) {
    // If the user unticked ttyUSB0 and then plugs in ttyUSB1, the first stays unticked and the
    // second comes ticked. seen_ never shrinks, so a port missing from one listing comes back
    // unticked.
    AddRow(port.path, AdapterText(port),
           seen_.contains(port.path) ? ticked.contains(port.path) : port.usb);
    if (!seen_.contains(port.path)) seen_ << port.path;
  }
  // Added paths come after the listed ports, and one that the system lists too gets no second row.
  for (const QString& path : added_)
    if (!Row(path)) AddRow(path, tr("added by its path"), ticked.contains(path));
  // A computer's own serial ports alone are no device: the way to connect one is told.
  NoPortLV->setVisible(
      std::none_of(ports.begin(), ports.end(), [](const FoundPort& port) { return port.usb; }));
  PortsTW->resizeColumnToContents(kPort);
  PortsTW->resizeColumnToContents(kAdapter);
}

// Giving the tree to the constructor appends the row at the end and makes the tree its owner, so
// rows stand in the order of the calls.
QTreeWidgetItem* PortChooser::AddRow(const QString& path, const QString& adapter, bool ticked) {
  auto* item = new QTreeWidgetItem(PortsTW);
  item->setText(kPort, path);
  item->setText(kAdapter, adapter);
  item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
  item->setCheckState(kPort, ticked ? Qt::Checked : Qt::Unchecked);
  return item;
}

// Matches the exact path and gives null when no row has it. The pointer is good only until the
// next Show(), which deletes the rows.
QTreeWidgetItem* PortChooser::Row(const QString& port) const {
  for (int i = 0; i < PortsTW->topLevelItemCount(); ++i)
    if (PortsTW->topLevelItem(i)->text(kPort) == port) return PortsTW->topLevelItem(i);
  return nullptr;
}

void PortChooser::AddPort(const QString& path) {
  const QString port = path.trimmed();
  if (port.isEmpty()) return;
  // Remembered here so that the next Show() can make the row again; a repeated path is kept once.
  if (!added_.contains(port)) added_ << port;
  QTreeWidgetItem* item = Row(port);
  if (!item) item = AddRow(port, tr("added by its path"), true);
  // A row that was already there, listed or added, is ticked instead of doubled.
  item->setCheckState(kPort, Qt::Checked);
  PortsTW->resizeColumnToContents(kPort);
}

void PortChooser::AddPortPB_Action() {
  AddPort(PortTF->text());
  PortTF->clear();
}

// Not a plain query: it may add a row and it empties the path field. The paths come in row order,
// so a newly typed one is last; a blank field adds nothing.
QStringList PortChooser::Ticked() {
  AddPortPB_Action();  // a path typed and not yet added is meant too
  QStringList ports;
  for (int i = 0; i < PortsTW->topLevelItemCount(); ++i)
    if (PortsTW->topLevelItem(i)->checkState(kPort) == Qt::Checked)
      ports << PortsTW->topLevelItem(i)->text(kPort);
  return ports;
}

void PortChooser::ClearResults() {
  for (int i = 0; i < PortsTW->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = PortsTW->topLevelItem(i);
    for (int c : {kProgress, kResult}) {
      item->setText(c, QString());
      item->setToolTip(c, QString());
      // An empty brush takes away the item's own colour, so the dark red of a failed run does not
      // stay for the next one.
      item->setForeground(c, QBrush());
    }
  }
}

// A port that has no row is passed over, here and in ShowResult().
void PortChooser::ShowProgress(const QString& port, int linesSent, int lineCount) {
  if (lineCount == 0) return;  // a receive: nothing to count before LIST
  if (QTreeWidgetItem* item = Row(port))
    item->setText(kProgress, tr("%1 of %2 lines").arg(linesSent).arg(lineCount));
}

void PortChooser::ShowResult(const QString& port, const QString& result, bool ok) {
  QTreeWidgetItem* item = Row(port);
  if (!item) return;
  item->setText(kResult, result);
  item->setToolTip(kResult, result);
  item->setForeground(kResult, ok ? palette().text() : QBrush(Qt::darkRed));
}

// Refresh is disabled with the rest because a rebuild would drop the progress and results shown in
// the rows.
void PortChooser::SetBusy(bool busy) {
  for (QWidget* w : {static_cast<QWidget*>(PortTF), static_cast<QWidget*>(AddPortPB),
                     static_cast<QWidget*>(RefreshPB)})
    w->setEnabled(!busy);
  // The rows stay selectable, to see each device's answers; their ticks hold still.
  for (int i = 0; i < PortsTW->topLevelItemCount(); ++i) {
    QTreeWidgetItem* item = PortsTW->topLevelItem(i);
    // Only the flag changes, not the check state, so Ticked() gives the same ports while busy and
    // the user finds the ticks unchanged afterwards.
    item->setFlags(busy ? item->flags() & ~Qt::ItemIsUserCheckable
                        : item->flags() | Qt::ItemIsUserCheckable);
  }
}

QString PortChooser::CurrentPort() const {
  const QTreeWidgetItem* item = PortsTW->currentItem();
  return item ? item->text(kPort) : QString();
}

// Listeners get an empty string when no row is current.
void PortChooser::PortsTW_Current() { emit currentPortChanged(CurrentPort()); }

}  // namespace mamedot::device
