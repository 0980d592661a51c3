// The cost of a hover: one sweep of pointer moves over all 256 cells of the grid, each move
// entering a new cell, with the repaint it causes. The second row runs after a long history
// of hovers, which must not make a hover dearer.
#include <QtTest>

#include <QElapsedTimer>
#include <QMouseEvent>

#include "data/glyph_data.h"
#include "picker/char_module.h"
#include "picker/ij_char_panel.h"
#include "picker/picture_canvas.h"

namespace {

void MoveTo(mamedot::picker::PictureCanvas* grid, int code) {
  const QPointF p = CharModule::GlyphOrigin(code) + QPoint(8, 8);
  QMouseEvent move(QEvent::MouseMove, p, grid->mapToGlobal(p), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QCoreApplication::sendEvent(grid, &move);
}

void Sweep(mamedot::picker::PictureCanvas* grid, bool paint) {
  for (int code = 0; code < 256; ++code) {
    MoveTo(grid, code);
    if (paint) QCoreApplication::processEvents();  // paints the dirty cells
  }
}

}  // namespace

class BenchPickerHover : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() {
    CharModule::InitChar(mamedot::data::GlyphDataText(mamedot::data::GlyphTable::Japanese));
  }

  void sweep_data() {
    QTest::addColumn<int>("earlierSweeps");
    QTest::addColumn<bool>("paint");
    QTest::newRow("fresh panel, with painting") << 0 << true;
    QTest::newRow("fresh panel, handler only") << 0 << false;
    QTest::newRow("after 25600 hovers, with painting") << 100 << true;
  }
  void sweep() {
    QFETCH(int, earlierSweeps);
    QFETCH(bool, paint);
    IJCharPanel panel;
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* grid = panel.findChild<mamedot::picker::PictureCanvas*>(QStringLiteral("CharCV"));
    for (int i = 0; i < earlierSweeps; ++i) Sweep(grid, true);

    QElapsedTimer timer;
    qint64 sweeps = 0;
    timer.start();
    QBENCHMARK {
      Sweep(grid, paint);
      ++sweeps;
    }
    const double perHover =
        static_cast<double>(timer.nsecsElapsed()) / 1000.0 / static_cast<double>(sweeps * 256);
    qInfo("%s: %.2f microseconds per hover (%lld sweeps)", QTest::currentDataTag(), perHover,
          static_cast<long long>(sweeps));
    QCOMPARE(panel.HoveredCode(), 255);
  }
};

QTEST_MAIN(BenchPickerHover)
#include "bench_picker_hover.moc"
