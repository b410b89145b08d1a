#include "file_list.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "marking_file_system.h"
#include "temp_folder.h"

namespace bastrel {

class FileListTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startsOnTheWorkingFolderWithEveryVisibleFile();
    void patternWriteListsAtOnceAndSignalsOnce_data();
    void patternWriteListsAtOnceAndSignalsOnce();
    void pathWriteSignalsOnceAfterReading();
    void writesOfTheSameValueReadAgainWithoutSignal_data();
    void writesOfTheSameValueReadAgainWithoutSignal();
    void showHiddenAndRefreshReadAgainWithoutSignal();
    void nonUtf8NameIsShownReadablyAndKeptExactly();
    void entryOutsideTheListIsEmpty_data();
    void entryOutsideTheListIsEmpty();
    void folderThatCannotBeReadListsNothing();

private:
    QStringList entries() const;
    std::string full(const char* name) const { return (folder_->root() / name).native(); }

    std::unique_ptr<testing::TempFolder> folder_;
    std::shared_ptr<testing::MarkingFileSystem> fileSystem_;
    std::unique_ptr<FileList> list_;
};

void FileListTest::init() {
    folder_ = std::make_unique<testing::TempFolder>();
    for (const char* name :
         {"a.jpg", "b.JPG", "c.txt", "img10.jpg", "img2.jpg", ".dot.jpg", "secret.jpg"}) {
        folder_->file(name);
    }
    folder_->folder("sub.jpg");
    folder_->file("sub.jpg/inner.jpg");
    fileSystem_ = std::make_shared<testing::MarkingFileSystem>();
    fileSystem_->hiddenFiles.insert(full("secret.jpg"));
    const testing::WorkingFolderScope working(folder_->root());
    list_ = std::make_unique<FileList>(fileSystem_);
}

void FileListTest::cleanup() {
    list_.reset();
    folder_.reset();
}

QStringList FileListTest::entries() const {
    QStringList names;
    for (std::int64_t i = 0; i < list_->count(); ++i) {
        names << QString::fromStdString(list_->entry(i).native());
    }
    return names;
}

void FileListTest::startsOnTheWorkingFolderWithEveryVisibleFile() {
    QCOMPARE(list_->path(), folder_->root());
    QCOMPARE(list_->pattern(), QStringLiteral("*.*"));
    QCOMPARE(list_->showHidden(), false);
    QCOMPARE(entries(), QStringList({"a.jpg", "b.JPG", "c.txt", "img2.jpg", "img10.jpg"}));
    QCOMPARE(list_->model()->rowCount(), 5);
}

void FileListTest::patternWriteListsAtOnceAndSignalsOnce_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("jpg in any case")
        << "*.jpg" << QStringList{"a.jpg", "b.JPG", "img2.jpg", "img10.jpg"};
    QTest::newRow("half typed") << "*.jp" << QStringList{};
    QTest::newRow("two parts") << "img*; *.txt" << QStringList{"c.txt", "img2.jpg", "img10.jpg"};
    QTest::newRow("one character") << "?.*" << QStringList{"a.jpg", "b.JPG", "c.txt"};
    QTest::newRow("empty") << "" << QStringList{};
}

void FileListTest::patternWriteListsAtOnceAndSignalsOnce() {
    QFETCH(QString, pattern);
    QFETCH(QStringList, listed);
    QSignalSpy patternSpy(list_.get(), &FileList::patternChanged);
    QSignalSpy folderSpy(list_.get(), &FileList::folderChanged);
    std::int64_t countWhenSignalled = -1;
    connect(list_.get(), &FileList::patternChanged, this,
            [&] { countWhenSignalled = list_->count(); });

    list_->setPattern(pattern);

    QCOMPARE(entries(), listed);
    QCOMPARE(list_->model()->rowCount(), listed.size());
    QCOMPARE(list_->pattern(), pattern);
    QCOMPARE(patternSpy.count(), 1);
    QCOMPARE(countWhenSignalled, listed.size());
    QCOMPARE(folderSpy.count(), 0);
}

void FileListTest::pathWriteSignalsOnceAfterReading() {
    QSignalSpy patternSpy(list_.get(), &FileList::patternChanged);
    QSignalSpy folderSpy(list_.get(), &FileList::folderChanged);
    QStringList listedWhenSignalled;
    connect(list_.get(), &FileList::folderChanged, this, [&] { listedWhenSignalled = entries(); });

    list_->setPath(folder_->root() / "sub.jpg/");

    QCOMPARE(list_->path(), folder_->root() / "sub.jpg");
    QCOMPARE(folderSpy.count(), 1);
    QCOMPARE(listedWhenSignalled, QStringList{"inner.jpg"});
    QCOMPARE(patternSpy.count(), 0);
}

void FileListTest::writesOfTheSameValueReadAgainWithoutSignal_data() {
    QTest::addColumn<QString>("write");
    QTest::newRow("same pattern") << "pattern";
    QTest::newRow("same folder") << "folder";
    QTest::newRow("same folder with a trailing slash") << "folder/";
    QTest::newRow("same folder by a detour") << "folder/sub.jpg/..";
}

void FileListTest::writesOfTheSameValueReadAgainWithoutSignal() {
    QFETCH(QString, write);
    QSignalSpy patternSpy(list_.get(), &FileList::patternChanged);
    QSignalSpy folderSpy(list_.get(), &FileList::folderChanged);
    folder_->file("new.jpg");

    if (write == "pattern") {
        list_->setPattern(QStringLiteral("*.*"));
    } else {
        const std::string detour = write.mid(QStringLiteral("folder").size()).toStdString();
        list_->setPath(folder_->root().native() + detour);
    }

    QVERIFY(entries().contains("new.jpg"));
    QCOMPARE(list_->path(), folder_->root());
    QCOMPARE(patternSpy.count(), 0);
    QCOMPARE(folderSpy.count(), 0);
}

void FileListTest::showHiddenAndRefreshReadAgainWithoutSignal() {
    QSignalSpy patternSpy(list_.get(), &FileList::patternChanged);
    QSignalSpy folderSpy(list_.get(), &FileList::folderChanged);
    list_->setPattern(QStringLiteral("*.jpg"));
    patternSpy.clear();

    list_->setShowHidden(true);
    QCOMPARE(entries(),
             QStringList({".dot.jpg", "a.jpg", "b.JPG", "img2.jpg", "img10.jpg", "secret.jpg"}));
    list_->setShowHidden(false);
    QCOMPARE(entries(), QStringList({"a.jpg", "b.JPG", "img2.jpg", "img10.jpg"}));

    folder_->file("img3.jpg");
    std::filesystem::remove(folder_->root() / "a.jpg");
    list_->refresh();
    QCOMPARE(entries(), QStringList({"b.JPG", "img2.jpg", "img3.jpg", "img10.jpg"}));

    QCOMPARE(patternSpy.count(), 0);
    QCOMPARE(folderSpy.count(), 0);
}

void FileListTest::nonUtf8NameIsShownReadablyAndKeptExactly() {
    const std::string name = "\xff\xfe-photo.jpg";
    folder_->file(name);
    list_->setPattern(QStringLiteral("*photo*"));

    QCOMPARE(list_->count(), 1);
    QCOMPARE(list_->entry(0).native(), name);
    QVERIFY(std::filesystem::is_regular_file(list_->path() / list_->entry(0)));
    const QString shown = list_->model()->index(0, 0).data().toString();
    QVERIFY(shown.contains(QChar(QChar::ReplacementCharacter)));
    QVERIFY(shown.endsWith(QStringLiteral("-photo.jpg")));
}

void FileListTest::entryOutsideTheListIsEmpty_data() {
    QTest::addColumn<qint64>("position");
    QTest::newRow("before the first") << qint64{-1};
    QTest::newRow("just after the last") << qint64{5};
    QTest::newRow("far after the last") << (qint64{1} << 40);
}

void FileListTest::entryOutsideTheListIsEmpty() {
    QFETCH(qint64, position);
    QCOMPARE(list_->count(), 5);
    QVERIFY(list_->entry(position).empty());
    QVERIFY(!list_->entry(4).empty());
}

void FileListTest::folderThatCannotBeReadListsNothing() {
    QSignalSpy folderSpy(list_.get(), &FileList::folderChanged);
    list_->setPath(folder_->root() / "missing");
    QCOMPARE(list_->count(), 0);
    QCOMPARE(folderSpy.count(), 1);
    list_->setPath(folder_->root() / "c.txt");
    QCOMPARE(list_->count(), 0);
}

}  // namespace bastrel

QTEST_MAIN(bastrel::FileListTest)
#include "file_list_test.moc"
