#pragma once
// The process-wide table of value-name providers: for a (category, item id)
// it tells which names the item's stored numbers carry.

#include "lb/source/midi/ps/blocknumber.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSharedPointer>
#include <QString>
#include <QStringList>

namespace kiv {
namespace ted {
namespace data {

class PsDataContainer;

class PsItemStringTable {
public:
  // A value-name provider.
  class Delegate {
  public:
    virtual ~Delegate();
    // Position i is the name of the i-th value.
    virtual QStringList names() const = 0;
    // The stored value of each name; empty when a name's value is its position.
    virtual QList<int> values() const = 0;
    // Optional (lowest, highest) range per name, both inclusive; when present a
    // stored value maps to a name by range instead of by equality.
    virtual QList<QPair<int, int>> auxiliaryList() const;
    // Lets a provider recompute its lists from other values of the container.
    virtual void update(PsDataContainer *container,
                        const kiv::lorb::sysex::BlockNumber &blocks,
                        int index) = 0;
    virtual bool hasDefaultValue() const;
    virtual int defaultValue() const;
    // Names the item's values are also known by besides the entries it
    // offers, as (name, value) pairs: the other keyboard model's names of a
    // list that follows the model.  A text naming one reads as its value,
    // and a value no entry names is named by it; it is never offered.
    virtual QList<QPair<QString, int>> otherNames() const;
    // Whether the entry at `position` stands in for a value without naming
    // it: "/ERROR" (a list that could not be read), "//NA" (a list filled
    // up to its size) and names generated to fill a list.  Which value such
    // an entry stands for changes once the developer's lists exist, so a
    // value is never stored under one.
    virtual bool isPlaceholder(int position) const;
  };

  // A fixed list of names with optional values.
  class NormalDelegate : public Delegate {
  public:
    NormalDelegate(const QStringList &names, const QList<int> &values);
    QStringList names() const override;
    QList<int> values() const override;
    void update(PsDataContainer *container,
                const kiv::lorb::sysex::BlockNumber &blocks,
                int index) override;
    virtual void setLists(const QStringList &names, const QList<int> &values);

  private:
    QStringList names_;
    QList<int> values_;
  };

  using Key = QPair<int, int>;
  using DelegatePtr = QSharedPointer<Delegate>;

  static bool contains(int category, int id);
  static bool contains(const Key &key);
  // Takes ownership; replaces (and releases) an earlier delegate of the key.
  static void insert(int category, int id, Delegate *delegate);
  static void registerList(int category, int id, const QStringList &names,
                           const QList<int> &values = QList<int>());
  // The fixed vocabulary: the lists given for the container and the lists
  // the editor screens show that are written in the program itself.  The
  // table registers it itself on its first use, before any screen opens;
  // calling this again puts back a fixed list that was replaced.
  static void registerFixedLists();
  // Whether the item's names are the fixed vocabulary (not replaced since
  // by another list): a text naming none of them is no value of the item.
  // Every other list is registered from the developer's files and sets and
  // may be another one than the list a set was written with.
  static bool isFixedList(int category, int id);

  static void update(int category, int id, PsDataContainer *container,
                     const kiv::lorb::sysex::BlockNumber &blocks, int index);
  static QStringList names(int category, int id);
  static bool hasValues(int category, int id);
  static QList<int> values(int category, int id);
  static QList<QPair<int, int>> auxiliaryList(int category, int id);
  static bool hasDefaultValue(int category, int id);
  static int defaultValue(int category, int id);

  static int toValue(int category, int id, const QString &name,
                     bool *ok = nullptr);
  static QString toName(int category, int id, int value, bool *ok = nullptr);
  // The name a value is stored under: its name when that reads back as the
  // value.  A name the list repeats (the "/ERROR" of an unreadable list, the
  // "//NA" of a filled-up one) reads back as its first entry, so for any
  // later value it names *ok is false, as for a value without a name: such
  // a value is stored as its number.
  // A placeholder entry (Delegate::isPlaceholder) names no value to store
  // either.
  static QString toStoredName(int category, int id, int value, bool *ok);
  // Whether `text` is a placeholder entry of the item's list (its first
  // entry of that text); *value is then the value the entry stands for,
  // the number it is stored as.  Asks the item's provider to update first.
  static bool isPlaceholderEntry(int category, int id, PsDataContainer *container,
                                 const kiv::lorb::sysex::BlockNumber &blocks, int index,
                                 const QString &text, int *value);

  // Registrations from list files and parameter-set name lists.
  static void registerPsList(int category, int id, int listCategory);
  static void registerTableList(int category, int id);
  static void registerFilterTableList(int category, int id);
  static void registerLfoWaveList(int category, int id);
  static void registerStretchTuneList(int category, int id);
  static void registerCategoryPsLists(int category, int id,
                                      const QList<int> &categories);
  static void registerMemoryAreaLists(int category, int id, int listCategory,
                                      const QList<int> &memoryTypes);
  // The registrations above with the item named as the schema names it
  // (registerTableList(PS::PIANO, "PIANO_TOUCH_TABLE")): a name the
  // category does not hold registers nothing and is reported
  // (PS::namedId).
  static void registerList(int category, const char *item, const QStringList &names,
                           const QList<int> &values = QList<int>());
  static void registerPsList(int category, const char *item, int listCategory);
  static void registerTableList(int category, const char *item);
  static void registerLfoWaveList(int category, const char *item);
  static void registerStretchTuneList(int category, const char *item);

  // The lines of a list file; the single entry "/ERROR" when it cannot be
  // read, and the user is then told which file could not be read and why
  // (once a run for each file; an empty path names none).
  static QStringList readListFile(const QString &path);

private:
  static DelegatePtr find(int category, int id);
  // The screens' lists of the fixed vocabulary (psitemstringtablescreens.cpp).
  static void registerScreenLists();
};

} // namespace data
} // namespace ted
} // namespace kiv
