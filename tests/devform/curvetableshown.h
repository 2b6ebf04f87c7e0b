#pragma once
// What a curve-table screen (TABLE, EXTTBL) shows of a set, as a screen
// opened on the set shows it: the ELEMENT COUNT entry, the graph's nodes and
// the curve the graph draws, one point per table value the set holds.  The
// undo tests compare the screen with it after every Undo and Redo.

#include "lb/source/midi/ps/ps.h"
#include "ted/data/container/psdatacontainer.h"
#include "ted/gui/tables/curvetableeditors.h"

#include <QComboBox>
#include <QPoint>
#include <QStringList>

namespace formtest {

inline QString curveLayoutKey(int category, int block, int element) {
  return kiv::ted::data::PsDataContainer(kiv::lorb::sysex::PS::Category(category))
      .makeKey(0, kiv::lorb::sysex::BlockNumber{quint16(block)}, uint(element));
}

// The ELEMENT COUNT entry: the stored count (element count + 1) less one,
// none for a count the box does not offer, the form's own entry for a set
// without a count.
inline QString expectedCountText(int category, const kiv::ted::data::PsDataContainer::ValueMap &set) {
  const QString countKey = curveLayoutKey(category, 0, 3);
  if (!set.contains(countKey))
    return category == kiv::lorb::sysex::PS::EXTTBL ? QStringLiteral("2") : QStringLiteral("1");
  const int stored = set.value(countKey).toInt();
  return stored >= 1 && stored <= 6 ? QString::number(stored - 1) : QString();
}

// The nodes: those stored for blocks 0 up to the stored count while both
// coordinates are held; EXTTBL then places the first node and the last one
// (the element count + 1) on the stored FIRST and LAST VALUE levels.
inline QList<QPoint> expectedNodes(int category, const kiv::ted::data::PsDataContainer::ValueMap &set) {
  const int last = set.value(curveLayoutKey(category, 0, 3), QStringLiteral("0")).toInt();
  QList<QPoint> nodes;
  for (int k = 0; k <= qMin(last, 12); ++k) {
    const QString x = curveLayoutKey(category, k, 1), y = curveLayoutKey(category, k, 2);
    if (!set.contains(x) || !set.contains(y))
      break;
    nodes << kiv::ted::gui::boundedNode(QPoint(set.value(x).toInt(), set.value(y).toInt()));
  }
  if (category == kiv::lorb::sysex::PS::EXTTBL) {
    const auto level = [&](int element, const QString &fallback) {
      return 513 - (qBound(0, set.value(curveLayoutKey(category, 0, element), fallback).toInt(), 65535) >> 7);
    };
    const int c = expectedCountText(category, set).toInt();
    if (!nodes.isEmpty())
      nodes[0] = QPoint(0, level(4, QStringLiteral("256")));
    if (c + 1 < nodes.size())
      nodes[c + 1] = QPoint(512, level(5, QStringLiteral("65535")));
  }
  return nodes;
}

// The curve: one point per table value the set holds (a value it does not
// hold reads as 0), in a graph `height` pixels high.  TABLE value v of
// element j at (4 (j + 1), height - 4 (v + 1)), v held to 127; EXTTBL value
// v of block j at (2 (j + 1), height - v / 128), the top above 65535.
inline QList<QPoint> expectedCurve(int category, const kiv::ted::data::PsDataContainer::ValueMap &set,
                                   int height) {
  kiv::ted::data::PsDataContainer c{kiv::lorb::sysex::PS::Category(category)};
  c.values = set;
  QList<QPoint> points;
  if (category == kiv::lorb::sysex::PS::EXTTBL) {
    for (int j = 0; j < 256; ++j) {
      const uint v = c.uintValue(0, kiv::lorb::sysex::BlockNumber{quint16(j)}, 0);
      points << QPoint(2 * (j + 1), v > 65535 ? height - 512 : height - int(v / 128));
    }
  } else {
    for (int j = 0; j < 128; ++j)
      points << QPoint(4 * (j + 1), height - 4 * (int(qMin(c.uintValue(0, {}, uint(j)), 127u)) + 1));
  }
  return points;
}

inline QString pointsText(const QList<QPoint> &points) {
  QStringList t;
  for (const QPoint &p : points)
    t << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
  return t.join(QLatin1Char(' '));
}

// What the screen shows otherwise than the set stands for; empty when it
// shows the set.
inline QString curveScreenDifference(kiv::ted::gui::CurveTableEditorBase *screen,
                                     const kiv::ted::data::PsDataContainer::ValueMap &set) {
  const int category = int(screen->psCategory());
  QStringList wrong;
  const auto *count = screen->findChild<QComboBox *>(QStringLiteral("nodePointMaxWidget"));
  if (count->currentText() != expectedCountText(category, set))
    wrong << QStringLiteral("ELEMENT COUNT shows \"%1\", the set stands for \"%2\"")
                 .arg(count->currentText(), expectedCountText(category, set));
  const QList<QPoint> nodes = expectedNodes(category, set);
  if (screen->graph()->nodes() != nodes)
    wrong << QStringLiteral("the graph shows the nodes %1, the set holds %2")
                 .arg(pointsText(screen->graph()->nodes()), pointsText(nodes));
  const QList<QPoint> curve = expectedCurve(category, set, screen->graph()->height());
  const QList<QPoint> drawn = screen->graph()->curve();
  if (drawn != curve) {
    int i = 0;
    while (i < drawn.size() && i < curve.size() && drawn.at(i) == curve.at(i))
      ++i;
    wrong << QStringLiteral("the graph draws %1 curve points, the set holds %2 values; point %3 is %4, the set's %5")
                 .arg(drawn.size())
                 .arg(curve.size())
                 .arg(i)
                 .arg(i < drawn.size() ? pointsText({drawn.at(i)}) : QStringLiteral("missing"),
                      i < curve.size() ? pointsText({curve.at(i)}) : QStringLiteral("none"));
  }
  return wrong.join(QLatin1String("; "));
}

} // namespace formtest
