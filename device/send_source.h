// What the sending window sends: the working field's text, or a program file read as check
// and send read one (text by its mark or as well-formed UTF-8, else the byte form, or as
// the user chooses), with a line that says which reading was taken and what it left out.
#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <string>

#include "files/file_reading.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace mamedot::device {

class SendSource : public QWidget {
  Q_OBJECT

 public:
  explicit SendSource(QWidget* parent = nullptr);

  // The working field's text: sent as it is shown, no reading to choose.
  void UseText(const QString& text);
  // A program file, read by the reading chosen; false, with the reason shown, when it
  // cannot be read (what was sent before stays).
  bool UseFile(const QString& path);

  // The byte form with LF line ends the device is to get.
  const QByteArray& Bytes() const { return bytes_; }

  QLabel* SourceLV = nullptr;
  QPushButton* FilePB = nullptr;
  QComboBox* ReadingPM = nullptr;

 signals:
  void changed();

 private:
  void FilePB_Action();
  void ReadingPM_Change();
  void ReadFile();
  static QString ReadingWords(files::FileKind kind);
  // What the reading lost, or empty.
  static QString LostWords(const MDOTModule::Losses& losses);

  QByteArray bytes_;
  std::string fileBytes_;  // the chosen file as read; empty name: the working text
  QString fileName_;
};

}  // namespace mamedot::device
