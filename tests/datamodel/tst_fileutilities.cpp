/*
 * Checks the file helpers against real files, mostly in throw-away QTemporaryDir folders, so
 * results are read back from the disk as well as from return values. A slot whose name ends in
 * _data fills the table that the slot without that ending then runs through, once per row. Two
 * things outlast a single slot: the work folder, which its tests remove before they start and
 * again when done, and the icon resolver, which iconCache() installs and takes out again. The
 * workFolder() test also changes HOME and TMPDIR for the whole process and puts them back.
 */
#include "tests/support/testmain.h"

#include "lb/source/file/fileiconcache.h"
#include "lb/source/file/filenamerules.h"
#include "lb/source/file/fileutilities.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

using namespace kiv::lorb::file;

class TestFileUtilities : public QObject {
  Q_OBJECT

  static void touch(const QString &path, const QByteArray &content = QByteArray()) {
    // WriteOnly truncates, so a second touch() of the same path replaces the old content;
    // copyToWorkFolderKeepsTheName() uses this to turn "wave" into "newer". The file is flushed
    // and closed when f goes out of scope, before the caller looks at it.
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
      qFatal("cannot create %s", qPrintable(path));
    f.write(content);
  }

private slots:
  void validFileName_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("result");
    QTest::newRow("empty") << "" << "_";
    QTest::newRow(".") << "." << "_";
    // Two dots alone give one underscore, while in "..x" only the first dot is replaced and the
    // second stays.
    QTest::newRow("..") << ".." << "_";
    QTest::newRow(".hidden") << ".hidden" << "_hidden";
    QTest::newRow("..x") << "..x" << "_.x";
    QTest::newRow("<>:") << "1<2>3:4" << "1_2_3_4";
    QTest::newRow("slashes") << "x/y\\z" << "x_y_z";
    QTest::newRow("?*") << "what?*" << "what__";
    QTest::newRow("quote and bar") << "a\"b|c" << "a_b_c";
    // Device names get an underscore appended, whatever their case, and only when they are the
    // whole name: "com10" and "con.txt" pass unchanged.
    QTest::newRow("nul") << "nul" << "nul_";
    QTest::newRow("NUL") << "NUL" << "NUL_";
    QTest::newRow("Nul") << "Nul" << "Nul_";
    QTest::newRow("CON") << "CON" << "CON_";
    QTest::newRow("Lpt3") << "Lpt3" << "Lpt3_";
    QTest::newRow("com9") << "com9" << "com9_";
    QTest::newRow("com10") << "com10" << "com10";
    QTest::newRow("con.txt") << "con.txt" << "con.txt";
    QTest::newRow("aux?") << "aux?" << "aux_";
    QTest::newRow("spaces kept") << " a b " << " a b ";
    QTest::newRow("control kept") << "a\tb" << "a\tb";
    QTest::newRow("trailing dot kept") << "name." << "name.";
    QTest::newRow("non-ASCII kept") << QString::fromUtf8("Café ü") << QString::fromUtf8("Café ü");
    // The explicit length 3 carries the NUL into the string; without it fromLatin1 would stop
    // after "a".
    QTest::newRow("NUL character") << QString::fromLatin1("a\0b", 3) << "a_b";
    QTest::newRow("only NUL") << QString(QChar(0)) << "_";
    // Only the leading dot and the slashes change: dot to "_", second dot kept, slash to "_", two
    // dots kept, slash to "_", and so on. What is left has no separator and so names a single
    // entry.
    QTest::newRow("path traversal") << "../../etc/passwd" << "_._.._etc_passwd";
  }
  void validFileName() {
    QFETCH(QString, name);
    QFETCH(QString, result);
    // Qualified because the slot of the same name hides the function inside this class.
    QCOMPARE(kiv::lorb::file::validFileName(name), result);
  }

  void replaceUnprintable_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("plain") << "Piano 1" << "Piano 1";
    QTest::newRow("accent") << QString::fromUtf8("Café") << "Caf_";
    QTest::newRow("tab") << "a\tb" << "a_b";
    // NUL is the exception among the unprintable characters: it turns into a blank, so a
    // NUL-padded name becomes a blank-padded one of the same length. Tab, DEL and accented letters
    // become underscores, one per character.
    QTest::newRow("NUL padding") << QString::fromLatin1("ab\0\0", 4) << "ab  ";
    QTest::newRow("DEL") << QString::fromLatin1("a\x7f") << "a_";
    QTest::newRow("tilde and space") << "~ !" << "~ !";
  }
  void replaceUnprintable() {
    QFETCH(QString, text);
    QFETCH(QString, result);
    QCOMPARE(replaceUnprintableCharacters(text), result);
  }

  void printableTable() {
    const QString &t = printableCharacters();
    // 94 characters from '!' (0x21) to '~' (0x7E), then the blank at index 94. The blank is out of
    // ASCII order, so an index is the code minus 0x21 for all but the last entry.
    QCOMPARE(t.size(), 95);
    QCOMPARE(t.at(0), QLatin1Char('!'));
    QCOMPARE(t.at(93), QLatin1Char('~'));
    QCOMPARE(t.at(94), QLatin1Char(' '));
  }

  void uniqueNames() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QDir folder(dir.path());
    QCOMPARE(uniqueFileName(folder, "a", ".WAV", false), folder.absoluteFilePath("a.WAV"));
    // With the last argument false the name is only worked out; the folder must still be empty
    // afterwards.
    QVERIFY(folder.entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    touch(folder.absoluteFilePath("a.WAV"));
    touch(folder.absoluteFilePath("a(2).WAV"));
    // Numbering starts at 2 and goes on to the first free number: "a" and "a(2)" are taken, so
    // "a(3)" is next.
    QCOMPARE(uniqueFileName(folder, "a", ".WAV", false), folder.absoluteFilePath("a(3).WAV"));
    QCOMPARE(uniqueFileNameOnly(folder, "a", ".WAV", false), QStringLiteral("a(3).WAV"));
    // Reserving: two calls in a row give two names, the first now taken.
    const QString first = uniqueFileName(folder, "Song", ".WAV", true);
    const QString second = uniqueFileName(folder, "Song", ".WAV", true);
    QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("Song.WAV"));
    QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("Song(2).WAV"));
    QVERIFY(QFileInfo(first).isFile());
    QCOMPARE(QFileInfo(first).size(), qint64(0));
    // A folder blocks a name like a file does, and so does a dangling link.
    QVERIFY(folder.mkdir("b.WAV"));
    QCOMPARE(uniqueFileNameOnly(folder, "b", ".WAV", false), QStringLiteral("b(2).WAV"));
    // The link's target does not exist, and QFile::exists() follows links, so it would call
    // "c.WAV" free. The name counts as taken only if the link itself is looked at.
    QVERIFY(QFile::link(folder.absoluteFilePath("nowhere"), folder.absoluteFilePath("c.WAV")));
    QCOMPARE(uniqueFileNameOnly(folder, "c", ".WAV", false), QStringLiteral("c(2).WAV"));
  }

  void randomNames() {
    QTemporaryDir dir;
    const QDir folder(dir.path());
    const QRegularExpression wv7(QStringLiteral("^_[0-9A-F]{7}\\.WV7$"));
    const QRegularExpression tmp(QStringLiteral("^[0-9A-F]{8}\\.tmp$"));
    // Prefix and upper-case hex digits together make eight characters: "_" leaves room for seven
    // digits, no prefix for eight. Twenty rounds try the pattern on many random values, such as
    // ones with leading zeros.
    for (int i = 0; i < 20; ++i) {
      const QString a = randomFileName(folder, "WV7", false, "_");
      QVERIFY2(wv7.match(a).hasMatch(), qPrintable(a));
      const QString b = randomFileName(folder, "tmp", false);
      QVERIFY2(tmp.match(b).hasMatch(), qPrintable(b));
    }
    const QString reserved = randomFilePath(folder, "tmp", true);
    QVERIFY(QFileInfo(reserved).isFile());
    QCOMPARE(QFileInfo(reserved).absolutePath(), folder.absolutePath());
    // A prefix of more than seven characters is cut to seven.
    const QString cut = randomFileName(folder, "x", false, "abcdefghij");
    // The prefix is put in upper case while the extension keeps its case. Seven characters of
    // prefix leave one hex digit, so such a prefix has just sixteen names in a folder.
    QVERIFY2(QRegularExpression(QStringLiteral("^ABCDEFG[0-9A-F]\\.x$")).match(cut).hasMatch(), qPrintable(cut));
  }

  void copies() {
    QTemporaryDir src, dst;
    const QDir from(src.path()), to(dst.path());
    touch(from.absoluteFilePath("x.tar.gz"), "one");
    touch(to.absoluteFilePath("x.tar.gz"), "two");
    QVERIFY(copyFileUnique(from.absoluteFilePath("x.tar.gz"), to));
    // The number goes before the first dot, not the last, so the double extension "tar.gz" stays
    // whole.
    QVERIFY(QFile::exists(to.absoluteFilePath("x(2).tar.gz")));
    QFile kept(to.absoluteFilePath("x.tar.gz"));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("two"));
    // A name without a dot keeps its name.
    touch(from.absoluteFilePath("README"), "r");
    QVERIFY(copyFileFromFolder(from, "README", to));
    QVERIFY(QFile::exists(to.absoluteFilePath("README")));
    QVERIFY(copyFileIntoFolder(to, from.absoluteFilePath("README")));
    // Without a dot the number simply goes to the end of the name.
    QVERIFY(QFile::exists(to.absoluteFilePath("README(2)")));
    // Refusals copy nothing.
    const int before = to.entryList(QDir::Files).size();
    QVERIFY(!copyFileUnique(from.absolutePath(), to));                          // a folder
    QVERIFY(!copyFileUnique(from.absoluteFilePath("missing"), to));             // missing
    QVERIFY(!copyFileUnique(from.absoluteFilePath("README"), QDir(to.absoluteFilePath("none")))); // no folder
    QCOMPARE(to.entryList(QDir::Files).size(), before);
    // A missing file in the list does not undo the others: README is copied, as number 3 because
    // the plain name and number 2 are taken by now.
    copyFilesIntoFolder(to, {from.absoluteFilePath("README"), from.absoluteFilePath("missing")});
    QVERIFY(QFile::exists(to.absoluteFilePath("README(3)")));
  }

  void removeContents() {
    QTemporaryDir dir;
    const QDir root(dir.path());
    QVERIFY(root.mkpath("a/b/c"));
    touch(root.absoluteFilePath("a/b/c/f1"));
    touch(root.absoluteFilePath("a/f2"));
    touch(root.absoluteFilePath("f3"));
    QVERIFY(root.mkpath("keep"));
    // The hidden file keeps "keep" from being empty, which is why the folder has to survive along
    // with it.
    touch(root.absoluteFilePath("keep/.hidden"));
    // A link to a folder outside is neither followed nor removed.
    QTemporaryDir outside;
    touch(QDir(outside.path()).absoluteFilePath("precious"));
    QVERIFY(QFile::link(outside.path(), root.absoluteFilePath("link")));
    removeFolderContents(root);
    QVERIFY(root.exists());
    QVERIFY(!root.exists("a"));
    QVERIFY(!root.exists("f3"));
    QVERIFY(root.exists("keep/.hidden")); // hidden entries stay, with their folder
    QVERIFY(QFile::exists(QDir(outside.path()).absoluteFilePath("precious")));
    QVERIFY(QFileInfo(root.absoluteFilePath("link")).isSymLink());
  }

  // The work folder is the user's own, readable by nobody else.  Under
  // CTest a test's own home lies in the temporary folder; a home beside it,
  // as users have, shows that the work folder is not in the temporary folder.
  void workFolder_data() {
    QTest::addColumn<bool>("homeOutsideTemp");
    QTest::newRow("the test's home") << false;
    QTest::newRow("home outside the temporary folder") << true;
  }
  void workFolder() {
    QFETCH(bool, homeOutsideTemp);
    // The old values are taken before anything changes. tempSet tells an unset TMPDIR from an
    // empty one, since qgetenv() gives an empty array for both.
    const QByteArray oldHome = qgetenv("HOME");
    const bool tempSet = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray oldTemp = qgetenv("TMPDIR");
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    // QVERIFY and QCOMPARE return from the slot on failure, so the environment is restored by a
    // guard and not by code at the end. Declared after scratch, the guard runs first, and HOME no
    // longer points into scratch when that folder is deleted.
    const auto restore = qScopeGuard([&] {
      qputenv("HOME", oldHome);
      if (tempSet)
        qputenv("TMPDIR", oldTemp);
      else
        qunsetenv("TMPDIR");
    });
    if (homeOutsideTemp) {
      // Two folders side by side: the home and the temporary folder.
      const QDir root(scratch.path());
      QVERIFY(root.mkdir(QStringLiteral("home")) && root.mkdir(QStringLiteral("tmp")));
      qputenv("HOME", QFile::encodeName(root.absoluteFilePath(QStringLiteral("home"))));
      qputenv("TMPDIR", QFile::encodeName(root.absoluteFilePath(QStringLiteral("tmp"))));
    }
    removeWorkFolder();
    // Asked for only after HOME is set. Both rows run in one process, so the path has to follow
    // the present HOME; one remembered from the first row would fail the second.
    const QDir work = workFolderPath();
    // The added slash makes the prefix tests stop at a folder border: "/tmpx" does not count as
    // lying in "/tmp/".
    const QString home = QDir::homePath() + QLatin1Char('/');
    const QString temp = QDir::tempPath() + QLatin1Char('/');
    if (homeOutsideTemp)
      QVERIFY(!home.startsWith(temp));
    // Not in the temporary folder all users share (unless the home lies in
    // it).
    QVERIFY(home.startsWith(temp) || !work.absolutePath().startsWith(temp));
    QVERIFY(work.absolutePath().startsWith(home));
    // Asking for the path creates nothing; newWorkFile() below makes both the folder and the file.
    QVERIFY(!work.exists());
    const QString tmp = newWorkFile();
    QVERIFY(QFileInfo(tmp).isFile());
    QCOMPARE(QFileInfo(tmp).absolutePath(), work.absolutePath());
    QVERIFY(tmp.endsWith(QLatin1String(".tmp")));
    // The mask drops the owner's bits, so the comparison demands that group and others have no
    // access at all, however the umask is set.
    QCOMPARE(QFile::permissions(work.absolutePath()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    removeWorkFolder();
    QVERIFY(!QFileInfo::exists(work.absolutePath()));
  }

  // A named file of a folder copied into the work folder under its own
  // name (only the name's last part counts), whole; a file of that name
  // already there is never replaced, and a missing file copies nothing.
  void copyToWorkFolderKeepsTheName() {
    // A leftover "in.wav" would make the first copy below be refused, so the folder has to go
    // first.
    removeWorkFolder();
    const QDir work = workFolderPath();
    QTemporaryDir src;
    touch(QDir(src.path()).absoluteFilePath("in.wav"), "wave");
    const QString copy = copyToWorkFolder(QDir(src.path()), "../sub/in.wav");
    QCOMPARE(copy, work.absoluteFilePath("in.wav"));
    QFile made(copy);
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(made.readAll(), QByteArray("wave"));
    made.close();
    QCOMPARE(QFile::permissions(work.absolutePath()) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    // The same name again does not replace the copy, even with new contents.
    touch(QDir(src.path()).absoluteFilePath("in.wav"), "newer");
    // An empty string is the sign that nothing was copied, be it for a taken name, a missing
    // source or an empty name.
    QCOMPARE(copyToWorkFolder(QDir(src.path()), "in.wav"), QString());
    QVERIFY(made.open(QIODevice::ReadOnly));
    QCOMPARE(made.readAll(), QByteArray("wave"));
    made.close();
    QCOMPARE(copyToWorkFolder(QDir(src.path()), "missing.wav"), QString());
    QVERIFY(!work.exists("missing.wav"));
    QCOMPARE(copyToWorkFolder(QDir(src.path()), QString()), QString());
    // Hidden files are listed too, so the refused copies must not have left a partial file under
    // another name.
    QCOMPARE(work.entryList(QDir::Files | QDir::Hidden), QStringList{"in.wav"});
    removeWorkFolder();
    QVERIFY(!QFileInfo::exists(work.absolutePath()));
  }

  void iconCache() {
    int calls = 0;
    QStringList seen;
    // The lambda counts the questions put to the resolver and holds references to calls and seen,
    // so it must be uninstalled before this slot returns.
    setFileIconResolver([&](const QFileInfo &info) {
      ++calls;
      seen << info.fileName();
      // The temporary file exists while it is asked about.
      return info.exists() ? QIcon(QPixmap(4, 4)) : QIcon();
    });
    const QIcon a = fileIconForSuffix("wav");
    const QIcon b = wavFileIcon();
    QCOMPARE(calls, 1);
    QVERIFY(!a.isNull());
    QCOMPARE(a.cacheKey(), b.cacheKey());
    QVERIFY(seen.first().endsWith(QLatin1String(".wav")));
    QVERIFY(!QFile::exists(QDir(QDir::tempPath()).absoluteFilePath(seen.first()))); // removed again
    // The suffix is compared with its case, so "WAV" asks the resolver once more. The two MIDI
    // calls add just one question, which brings the count to 3.
    fileIconForSuffix("WAV");
    QCOMPARE(calls, 2); // another entry
    midiFileIcon();
    midiFileIcon();
    QCOMPARE(calls, 3);
    setFileIconResolver({});
    fileIconForSuffix("xyz"); // the default resolver may give a null icon; it never fails
  }
};

// iconCache() builds a QPixmap, which Qt allows only once a QGuiApplication exists, so the main
// function made here has to supply one.
VQ_TEST_MAIN(TestFileUtilities)
#include "tst_fileutilities.moc"
