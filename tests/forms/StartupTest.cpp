// The program block run in this process with each command line. The program
// makes its own QApplication, so the test's settings go in from a routine Qt
// calls while that is constructed, and a timer there drives the windows.

#include "support/FormsFixture.h"

#include "program/Program.h"
#include "forms/Startup.h"
#include "support/TestMoment.h"

#include "platform/core/Environment.h"
#include "platform/core/FileStoreFaults.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/Form.h"
#include "platform/gui/QuestionBox.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

#include <csignal>
#include <fcntl.h>
#include <linux/capability.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <new>
#include <utility>
#include <vector>

using namespace platform;

namespace {

const std::string Due = Block("Ann", 25, "36960.375");      // long overdue
const std::string NotDue = Block("Bob", 25, test::TestMidnightText);  // contacted this morning

// One start of the program, seen from outside.
struct Start {
    QTemporaryDir dir;
    roster::FixedClock clock{test::TestMoment};
    // Called every few milliseconds while the message loop runs.
    std::function<void()> drive;

    QStringList errors;
    QStringList errorTitles;
    QStringList questions;
    bool answer = false;            // to each question
    std::map<QString, int> shows;   // Show events per window class
    int rosterControls = 0;         // controls made in the roster window
    QString program;                // the executable's file name as Qt tells it
    bool stuck = false;

    std::string DataPath() const { return dir.path().toStdString() + "/pelnor.txt"; }
    int ShowsOf(const char* formClass) const
    {
        const auto found = shows.find(QString::fromLatin1(formClass));
        return found == shows.end() ? 0 : found->second;
    }
    int AllShows() const
    {
        int sum = 0;
        for (const auto& [form, count] : shows)
            sum += count;
        return sum;
    }
};

Start* current = nullptr;

class ShowCounter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<TForm*>(watched))
            ++current->shows[QString::fromLatin1(watched->metaObject()->className())];
        if (event->type() == QEvent::ChildAdded && qobject_cast<TMainForm*>(watched))
            ++current->rosterControls;
        return QObject::eventFilter(watched, event);
    }
};

// Runs inside the program's QApplication constructor.
void InstallTestSurroundings()
{
    if (!current)
        return;
    SetClockForTest(&current->clock);
    SetFormatsForTest(roster::FormatSettings{});
    SetErrorBoxHook([](const QString& text, const QString& title, const QString&) {
        current->errors << text;
        current->errorTitles << title;
    });
    SetQuestionBoxHook([](const QString& text, const QString&) {
        current->questions << text;
        return current->answer;
    });
    current->program = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    QCoreApplication* app = QCoreApplication::instance();
    app->installEventFilter(new ShowCounter(app));
    // Timers need the event dispatcher, which the constructor has yet to make.
    QMetaObject::invokeMethod(app, [app] {
        auto* timer = new QTimer(app);
        QObject::connect(timer, &QTimer::timeout, timer, [timer, ticks = 0]() mutable {
            if (++ticks > 1000) {
                current->stuck = true;
                timer->stop();
                Application->Terminate();
                return;
            }
            if (current->drive)
                current->drive();
        });
        timer->start(10);
    }, Qt::QueuedConnection);
}

// Counts the times a file named pelnor.txt is put in place in a directory:
// every save renames a finished temporary file onto it.
class SaveCounter {
public:
    explicit SaveCounter(const QString& dir) : fd_(inotify_init1(IN_NONBLOCK))
    {
        if (fd_ >= 0)
            inotify_add_watch(fd_, QFile::encodeName(dir).constData(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~SaveCounter()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    SaveCounter(const SaveCounter&) = delete;
    SaveCounter& operator=(const SaveCounter&) = delete;

    bool Works() const { return fd_ >= 0; }

    int Saves()
    {
        alignas(inotify_event) char buffer[4096];
        ssize_t length;
        while ((length = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (char* p = buffer; p < buffer + length;) {
                const auto* event = reinterpret_cast<const inotify_event*>(p);
                if (event->len > 0 && std::string(event->name) == "pelnor.txt")
                    ++saves_;
                p += sizeof(inotify_event) + event->len;
            }
        }
        return saves_;
    }

private:
    int fd_;
    int saves_ = 0;
};

// Runs the program, its windows linked in, with the arguments after the
// program's name.
int RunProgram(Start& start, const QStringList& arguments)
{
    std::vector<QByteArray> bytes{"StartupTest"};
    for (const QString& argument : arguments)
        bytes.push_back(argument.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& argument : bytes)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    current = &start;
    // The program block decides the data file's place before Qt starts.
    SetExecutableDirForTest(start.dir.path().toStdString() + "/");
    const int status = ProgramMain(static_cast<int>(bytes.size()), argv.data(), GuiMain);
    current = nullptr;
    SetErrorBoxHook({});
    SetQuestionBoxHook({});
    SetFormatsForTest(std::nullopt);
    SetClockForTest(nullptr);
    SetExecutableDirForTest(std::nullopt);
    return status;
}

// UTF-16LE, as Windows' own calls write a settings file.
QByteArray Utf16(const QString& text)
{
    return QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    QFile file(QString::fromStdString(path));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes.data(), static_cast<qint64>(bytes.size())),
             static_cast<qint64>(bytes.size()));
}

std::string ReadFile(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string("(none)");
}

// Closes the main window once it is on the screen, noting which it was.
std::function<void()> CloseTheMainWindow(bool& alert)
{
    return [&alert] {
        TForm* main = Application->MainForm();
        if (main && main->isVisible()) {
            alert = main == MessForm;
            main->close();
        }
    };
}

// Root reads and writes every file. Without these two capabilities the
// permission bits bind it as they bind any user. They leave the effective
// set only, so they come back at the end; capabilities belong to a thread,
// and the program reads and writes its file on this one.
class AsAnyUser {
public:
    AsAnyUser()
    {
        if (::syscall(SYS_capget, &header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        lowered[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        lowered_ = ::syscall(SYS_capset, &header_, lowered) == 0;
    }
    ~AsAnyUser()
    {
        if (lowered_)
            ::syscall(SYS_capset, &header_, saved_);
    }
    AsAnyUser(const AsAnyUser&) = delete;
    AsAnyUser& operator=(const AsAnyUser&) = delete;

    // Whether the permission bits of `path` keep it from being read.
    static bool Unreadable(const std::string& path)
    {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
        return fd < 0 && errno == EACCES;
    }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool lowered_ = false;
};

// A click on a button that shows a window modally, made from the event
// loop: a timer's slot must return before that timer fires again, so a
// drive that clicked it itself would not run while the window is shown.
void ClickLater(QAbstractButton* button)
{
    QMetaObject::invokeMethod(button, &QAbstractButton::click, Qt::QueuedConnection);
}

// The Done buttons of the reminder, by the names they say.
QStringList DoneButtons()
{
    QStringList names;
    for (const auto& entry : MessForm->Entries())
        names << entry.DoneButton->accessibleName();
    return names;
}

} // namespace

class StartupTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { qAddPreRoutine(InstallTestSurroundings); }

    void theSwitchInTheFirstOrSecondArgumentChoosesAlertMode_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("alert");
        QTest::newRow("-M") << QStringList{"-M"} << true;
        QTest::newRow("x -m") << QStringList{"x", "-m"} << true;
        QTest::newRow("a b -m") << QStringList{"a", "b", "-m"} << false;
        QTest::newRow("-mx") << QStringList{"-mx"} << false;
        QTest::newRow("none") << QStringList{} << false;
        // Qt takes out its own options; the switch is looked for where the user typed it.
        QTest::newRow("-style fusion -m") << QStringList{"-style", "fusion", "-m"} << false;
        QTest::newRow("-reverse -m") << QStringList{"-reverse", "-m"} << true;
    }

    void theSwitchInTheFirstOrSecondArgumentChoosesAlertMode()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, alert);
        Start start;
        WriteFile(start.DataPath(), Due);
        bool alertSeen = !alert;
        start.drive = CloseTheMainWindow(alertSeen);

        QCOMPARE(RunProgram(start, arguments), 0);
        QVERIFY(!start.stuck);
        QCOMPARE(alertSeen, alert);
        QCOMPARE(start.AllShows(), 1);
        QVERIFY(start.errors.isEmpty());
        QCOMPARE(ReadFile(start.DataPath()), Due);
    }

    // Nobody to remind: nobody due, or everyone due postponed with "Later".
    void alertModeWithNobodyDueShowsNothingAndSavesTwice_data()
    {
        QTest::addColumn<QByteArray>("data");  // "-": no data file
        QTest::newRow("roster of one not due") << QByteArray::fromStdString(NotDue);
        QTest::newRow("the one due postponed to tomorrow")
            << QByteArray("Name Ann\r\nContactInterval 25\r\nLastContact 36960.375\r\nRemindFrom 46372\r\n\r\n");
        QTest::newRow("first start, no data file") << QByteArray("-");
    }

    void alertModeWithNobodyDueShowsNothingAndSavesTwice()
    {
        QFETCH(QByteArray, data);
        const bool fileExists = data != "-";
        Start start;
        if (fileExists)
            WriteFile(start.DataPath(), data.toStdString());
        SaveCounter saves(start.dir.path());
        QVERIFY(saves.Works());

        QCOMPARE(RunProgram(start, {"-m"}), 0);
        QVERIFY(!start.stuck);
        QCOMPARE(start.AllShows(), 0);
        QCOMPARE(start.rosterControls, 0);  // the unseen window never builds its table
        QCOMPARE(saves.Saves(), 2);
        QCOMPARE(ReadFile(start.DataPath()), fileExists ? data.toStdString() : std::string());
        QCOMPARE(start.errors,
                 fileExists ? QStringList() : QStringList{QStringLiteral("File not found.")});
    }

    void closingTheRosterWindowSavesTwiceAndEnds_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("messShows");
        QTest::newRow("normal mode") << QStringList{} << 0;
        QTest::newRow("alert mode after Run") << QStringList{"-m"} << 1;
    }

    void closingTheRosterWindowSavesTwiceAndEnds()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, messShows);
        Start start;
        WriteFile(start.DataPath(), Due);
        SaveCounter saves(start.dir.path());
        QVERIFY(saves.Works());
        int savesBeforeClose = -1;
        start.drive = [&] {
            if (MessForm->isVisible()) {
                MessForm->RunButton->click();
            } else if (MainForm->isVisible()) {
                savesBeforeClose = saves.Saves();
                MainForm->close();
            }
        };
        QCOMPARE(RunProgram(start, arguments), 0);
        QVERIFY(!start.stuck);
        QCOMPARE(savesBeforeClose, 0);
        QCOMPARE(saves.Saves(), 2);
        QCOMPARE(start.ShowsOf("TMessForm"), messShows);
        QCOMPARE(ReadFile(start.DataPath()), Due);
        QVERIFY(start.errors.isEmpty());
    }

    void firstStartInNormalModeShowsTheEmptyRosterWindow()
    {
        Start start;
        int rows = -1;
        int messShows = -1;
        start.drive = [&] {
            if (MainForm->isVisible()) {
                rows = MainForm->Grid->RowCount();
                messShows = start.ShowsOf("TMessForm");
                MainForm->close();
            }
        };
        QCOMPARE(RunProgram(start, {}), 0);
        QVERIFY(!start.stuck);
        QCOMPARE(start.errors, QStringList{QStringLiteral("File not found.")});
        QCOMPARE(rows, 1);
        QCOMPARE(messShows, 0);
        QCOMPARE(ReadFile(start.DataPath()), std::string());
    }

    // The desktop ends the run after "Done", as logging out does: the contact
    // is saved through the usual closes; a save that fails then is told on
    // stderr, never in a box nobody would answer, and the status is 1.
    void aSignalEndsTheRunThroughTheUsualSaves_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<bool>("saveFails");
        QTest::newRow("SIGTERM") << SIGTERM << false;
        QTest::newRow("SIGHUP") << SIGHUP << false;
        QTest::newRow("SIGTERM, the save fails") << SIGTERM << true;
    }

    void aSignalEndsTheRunThroughTheUsualSaves()
    {
        QFETCH(int, signal);
        QFETCH(bool, saveFails);
        Start start;
        WriteFile(start.DataPath(), Due + NotDue);
        bool signalled = false;
        start.drive = [&] {
            if (signalled || !MessForm->isVisible())
                return;
            signalled = true;
            MessForm->Entries().at(0).DoneButton->click();  // Ann's "Done"
            if (saveFails) {
                QFile::remove(QString::fromStdString(start.DataPath()));
                QDir().mkdir(QString::fromStdString(start.DataPath()));
            }
            std::raise(signal);
        };
        QCOMPARE(RunProgram(start, {"-m"}), saveFails ? 1 : 0);
        QVERIFY(!start.stuck);
        QVERIFY(signalled);
        QCOMPARE(start.errors, QStringList());
        if (!saveFails)
            QCOMPARE(ReadFile(start.DataPath()), Block("Ann", 25, test::TestMomentText) + NotDue);
    }

    // Whatever is at the data file's path that cannot be read as a file is
    // never replaced by the little the run then holds, and no start aborts
    // over it: the load says what is there, each save fails and says so
    // (the last after the loop), the status is 1, and the path is as it was.
    void whatCannotBeReadStaysAsItWas_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("setUp");
        QTest::addColumn<QString>("message");  // the box's first paragraph, then what follows %1 (the path)
        QTest::newRow("unreadable file, normal start") << QStringList{} << "mode 000"
                                                       << "File access denied.|%1 cannot be read.";
        // A file that may be written but not read: only the run knows not to replace it.
        QTest::newRow("write-only file, alert start") << QStringList{"-m"} << "mode 200"
                                                      << "File access denied.|%1 cannot be read.";
        QTest::newRow("link to a folder not there, alert start")
            << QStringList{"-m"} << "link to sync/pelnor.txt"
            << "File not found.|%1 is a link to %2/sync/pelnor.txt, which is not there";
        // Creating the file there would put an empty roster in a sync tool's way.
        QTest::newRow("link into a folder, its file not there, normal start")
            << QStringList{} << "link to folder/pelnor.txt"
            << "File not found.|%1 is a link to %2/folder/pelnor.txt, which is not there";
        QTest::newRow("link to itself, alert start") << QStringList{"-m"} << "link to pelnor.txt"
                                                     << "Invalid filename.|%1 is a link that leads back to itself.";
        QTest::newRow("folder, normal start") << QStringList{} << "folder"
                                              << "File access denied.|%1 is a folder, not a file.";
        QTest::newRow("memory failure, alert start") << QStringList{"-m"} << "no memory"
                                                     << "Out of memory.|There is not enough memory to read %1.";
    }

    void whatCannotBeReadStaysAsItWas()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, setUp);
        QFETCH(QString, message);
        Start start;
        const QString dir = start.dir.path();
        const std::string path = start.DataPath();
        QVERIFY(QDir(dir).mkdir(QStringLiteral("folder")));
        // What the path holds, to be the same after the run.
        const auto state = [&] {
            struct stat st {};
            if (::lstat(path.c_str(), &st) != 0)
                return QStringLiteral("(nothing)");
            return QStringLiteral("mode %1 link %2 bytes %3; folder: %4")
                .arg(st.st_mode, 0, 8)
                .arg(QFileInfo(QString::fromStdString(path)).symLinkTarget(),
                     QString::fromStdString(ReadFile(path)),
                     QDir(dir + QStringLiteral("/folder")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).join(u','));
        };
        faults::Hook hook = nullptr;
        if (setUp.startsWith(QStringLiteral("mode "))) {
            WriteFile(path, Due + NotDue);
            QCOMPARE(::chmod(path.c_str(), setUp.mid(5).toUInt(nullptr, 8)), 0);
        } else if (setUp.startsWith(QStringLiteral("link to "))) {
            QVERIFY(QFile::link(setUp.mid(8), QString::fromStdString(path)));
        } else if (setUp == QStringLiteral("folder")) {
            QVERIFY(QDir(dir).mkdir(QStringLiteral("pelnor.txt")));
        } else {
            WriteFile(path, Due + NotDue);
            hook = [](faults::Step step, std::size_t&) -> int {
                if (step == faults::Step::Read)
                    throw std::bad_alloc();
                return 0;
            };
        }
        const QString before = state();
        int status = -1;
        {
            const AsAnyUser user;
            if (setUp.startsWith(QStringLiteral("mode ")))
                QVERIFY2(AsAnyUser::Unreadable(path), "this test process reads files whatever their permission bits say");
            faults::hook = hook;
            bool alert = false;
            start.drive = CloseTheMainWindow(alert);
            status = RunProgram(start, arguments);
            faults::hook = nullptr;
        }
        QCOMPARE(status, 1);
        QVERIFY(!start.stuck);
        QCOMPARE(state(), before);
        // The load, then each close's save (a first failing close of the
        // roster window keeps it open, the next goes through), then the
        // final save.
        const QStringList parts = message.split(u'|');
        const QString said = parts[0] + QStringLiteral("\n\n")
            + parts[1].arg(QString::fromStdString(path), dir)
            + (parts[1].endsWith(u'.') ? QStringLiteral(" ") : QStringLiteral(" (a folder not synced yet, or a drive not connected?). "))
            + QStringLiteral("Pelnor leaves it as it is and saves nothing in this run.");
        QCOMPARE(start.errors.mid(0, start.errors.size() - 1), QStringList(arguments.isEmpty() ? 3 : 2, said));
        QVERIFY2(start.errors.last().endsWith(u'\n' + said), qPrintable(start.errors.last()));
        QCOMPARE(start.errorTitles.last(), QStringLiteral("Application Error"));
    }

    // A value that does not convert in the third block: the two persons
    // before it are listed and saved with the contact recorded, and the bad
    // block and everything after it come back byte for byte.
    void aBadValueKeepsTheRestOfTheFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("normal start, Messages") << QStringList{};
        QTest::newRow("alert start") << QStringList{"-m"};
    }

    void aBadValueKeepsTheRestOfTheFile()
    {
        QFETCH(QStringList, arguments);
        const std::string bob = Block("Bob", 30, "36960.5");
        const std::string rest = "Name Cid\r\nContactInterval abc\r\nLastContact 46000\r\n\r\n"
                                 "Name Dan\nContactInterval 3\r\nLastContact 1,5\r\n\r\n\xFF no line end";
        Start start;
        WriteFile(start.DataPath(), Due + bob + rest);
        QStringList rows;
        QStringList listed;
        bool messagesOpened = false;
        start.drive = [&] {
            if (MessForm->isVisible() && listed.isEmpty()) {
                listed = DoneButtons();
                MessForm->Entries().at(0).DoneButton->click();  // Ann's "Done"
                MessForm->CloseButton->click();
            } else if (MainForm->isVisible() && !MessForm->isVisible()) {
                if (std::exchange(messagesOpened, true)) {
                    MainForm->close();
                    return;
                }
                for (int row = MainForm->Grid->FixedRows(); row < MainForm->Grid->RowCount(); ++row)
                    rows << MainForm->Grid->Cell(0, row);
                ClickLater(MainForm->Button1);  // "Messages"
            }
        };
        QCOMPARE(RunProgram(start, arguments), 0);
        QVERIFY(!start.stuck);
        QCOMPARE(start.errors, QStringList{QStringLiteral("'abc' is not a valid integer value.")});
        QCOMPARE(listed, (QStringList{"Done: Ann", "Done: Bob"}));
        if (arguments.isEmpty())
            QCOMPARE(rows, (QStringList{"Ann", "Bob"}));
        QCOMPARE(ReadFile(start.DataPath()), Block("Ann", 25, test::TestMomentText) + bob + rest);
    }

    // The desktop ends the run while the person dialog is open after "Add":
    // the person added is saved.
    void aSignalWhileThePersonDialogIsOpenKeepsTheAddedPerson()
    {
        Start start;
        WriteFile(start.DataPath(), NotDue);
        bool added = false;
        bool signalled = false;
        start.drive = [&] {
            if (!added && MainForm->isVisible()) {
                added = true;
                MainForm->Edit1->setText(QStringLiteral("Eve"));
                ClickLater(MainForm->AddBtn);
            } else if (!signalled && EditForm->isVisible()) {
                signalled = true;
                std::raise(SIGTERM);
            }
        };
        QCOMPARE(RunProgram(start, {}), 0);
        QVERIFY(!start.stuck);
        QVERIFY(signalled);
        QCOMPARE(start.errors, QStringList());
        QCOMPARE(ReadFile(start.DataPath()), NotDue + Block("Eve", 25, test::TestMomentText));
    }

    // No data file, but what a cut-off save left beside it: no first start.
    // The user is asked before anything is read or written. No changes
    // nothing and ends the start, also an alert start; Yes makes the
    // leftover the data file, and only then do saves clear other leftovers.
    void aLeftoverBesideAMissingFileIsOfferedAndNeverOverwritten_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("answer");
        QTest::newRow("normal start, No") << QStringList{} << false;
        QTest::newRow("alert start, No") << QStringList{"-m"} << false;
        QTest::newRow("normal start, Yes") << QStringList{} << true;
        QTest::newRow("alert start, Yes") << QStringList{"-m"} << true;
    }

    void aLeftoverBesideAMissingFileIsOfferedAndNeverOverwritten()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, answer);
        Start start;
        start.answer = answer;
        const std::string dir = start.dir.path().toStdString() + "/";
        const std::string newest = dir + ".pelnor.txt.Ab12Cd";
        const std::string older = dir + ".pelnor.txt.Zz99zz";
        const std::string empty = dir + ".pelnor.txt.000000";
        WriteFile(older, NotDue);
        WriteFile(empty, "");
        WriteFile(newest, Due + NotDue);
        const QDateTime saved(QDate(2026, 12, 1), QTime(10, 32));
        for (const auto& [path, time] : {std::pair{older, saved.addDays(-1)}, std::pair{newest, saved}}) {
            QFile file(QString::fromStdString(path));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.setFileTime(time, QFileDevice::FileModificationTime));
        }
        bool alert = false;
        start.drive = CloseTheMainWindow(alert);

        QCOMPARE(RunProgram(start, arguments), 0);
        QVERIFY(!start.stuck);
        QCOMPARE(start.questions.size(), 1);
        const QString& question = start.questions.first();
        for (const QString& part : {QStringLiteral("pelnor.txt is missing"), QString::fromStdString(newest),
                                    QStringLiteral("saved on December 1, 2026 at"), QStringLiteral(", 2 persons:"),
                                    QStringLiteral("(One older such file beside it stays")})
            QVERIFY2(question.contains(part), qPrintable(question));
        QCOMPARE(start.errors, QStringList());
        if (!answer) {
            QCOMPARE(start.AllShows(), 0);
            QCOMPARE(ReadFile(start.DataPath()), std::string("(none)"));
            QCOMPARE(ReadFile(newest), Due + NotDue);
        } else {
            QCOMPARE(start.ShowsOf(arguments.isEmpty() ? "TMainForm" : "TMessForm"), 1);
            QCOMPARE(ReadFile(start.DataPath()), Due + NotDue);
            QCOMPARE(ReadFile(newest), std::string("(none)"));
        }
        // The older leftovers go only with a save of a file that was found.
        QCOMPARE(ReadFile(older), answer ? std::string("(none)") : NotDue);
        QCOMPARE(ReadFile(empty), answer ? std::string("(none)") : std::string());
    }

    // A sync tool's conflict copy beside the data file is offered at every
    // start, the alert start with nobody due too, before anything is written.
    // Yes merges it in, saves and renames it; No changes nothing.
    void aConflictCopyIsOfferedAndMergedOnYes_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("answer");
        QTest::newRow("normal start, Yes") << QStringList{} << true;
        QTest::newRow("alert start, nobody due, No") << QStringList{"-m"} << false;
        QTest::newRow("alert start, nobody due, Yes") << QStringList{"-m"} << true;
    }

    void aConflictCopyIsOfferedAndMergedOnYes()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, answer);
        Start start;
        start.answer = answer;
        const std::string dir = start.dir.path().toStdString() + "/";
        const std::string copy = dir + "pelnor.sync-conflict-20261215-101500-ABCDEFG.txt";
        const std::string cleo = Block("Cleo", 25, test::TestMidnightText);
        WriteFile(start.DataPath(), NotDue);
        WriteFile(copy, NotDue + cleo);
        bool alert = false;
        start.drive = CloseTheMainWindow(alert);

        QCOMPARE(RunProgram(start, arguments), 0);
        QVERIFY(!start.stuck);
        QCOMPARE(start.questions.size(), 1);
        QVERIFY2(start.questions.first().startsWith(
                     QStringLiteral("pelnor.sync-conflict-20261215-101500-ABCDEFG.txt lies beside pelnor.txt: a copy "
                                    "Syncthing kept when the file was changed on two computers at once. It holds 2 "
                                    "persons: 1 not in your roster, 0 with a later contact than yours.")),
                 qPrintable(start.questions.first()));
        QCOMPARE(start.errors, QStringList());
        const std::string merged = dir + "pelnor.sync-merged-20261215-101500-ABCDEFG.txt.merged";
        QCOMPARE(ReadFile(start.DataPath()), answer ? NotDue + cleo : NotDue);
        QCOMPARE(ReadFile(copy), answer ? std::string("(none)") : NotDue + cleo);
        QCOMPARE(ReadFile(merged), answer ? NotDue + cleo : std::string("(none)"));
    }

    // With no leftover that holds anything, a missing file is a first start,
    // and a save then leaves every leftover where it is.
    void anEmptyLeftoverIsNoRosterAndStays()
    {
        Start start;
        const std::string empty = start.dir.path().toStdString() + "/.pelnor.txt.000000";
        WriteFile(empty, "");
        bool alert = false;
        start.drive = CloseTheMainWindow(alert);
        QCOMPARE(RunProgram(start, {}), 0);
        QCOMPARE(start.questions, QStringList());
        QCOMPARE(start.errors, QStringList{QStringLiteral("File not found.")});
        QCOMPARE(ReadFile(start.DataPath()), std::string());
        QCOMPARE(ReadFile(empty), std::string());
    }

    // A pelnor.ini beside the program may name the data file's folder (the
    // Windows installer writes one, in UTF-16): every start reads and saves
    // the file there, and nothing beside the program. A folder that is not
    // there is never a first start, and is not made.
    void theFolderAnIniNamesHoldsTheDataFile_data()
    {
        QTest::addColumn<QByteArray>("ini");    // %1: the program's folder
        QTest::addColumn<QString>("folder");    // where the data file is then, from the program's folder
        QTest::addColumn<bool>("folderThere");
        QTest::newRow("UTF-8, relative") << QByteArray("[Pelnor]\nDataFolder = sync\n") << "sync" << true;
        QTest::newRow("UTF-16 as Windows writes it, absolute, quoted")
            << QByteArray("\xFF\xFE") + Utf16("; Where pelnor.txt is\r\n[Pelnor]\r\ndatafolder=\"%1/sync\"\r\n")
            << "sync" << true;
        QTest::newRow("names no folder") << QByteArray("; DataFolder=sync\n[Pelnor]\nDataFolder=\n") << "" << true;
        QTest::newRow("folder not there") << QByteArray("DataFolder=sync\n") << "sync" << false;
    }

    void theFolderAnIniNamesHoldsTheDataFile()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, folder);
        QFETCH(bool, folderThere);
        Start start;
        const QString dir = start.dir.path();
        WriteFile((dir + QStringLiteral("/pelnor.ini")).toStdString(),
                  QByteArray(ini).replace(Utf16(QStringLiteral("%1")), Utf16(dir)).replace("%1", dir.toUtf8()).toStdString());
        const QString file = folder.isEmpty() ? QString::fromStdString(start.DataPath())
                                              : dir + u'/' + folder + QStringLiteral("/pelnor.txt");
        if (folderThere) {
            QVERIFY(QDir(dir).mkpath(folder.isEmpty() ? QStringLiteral(".") : folder));
            WriteFile(file.toStdString(), Due);
        }
        QStringList listed;
        start.drive = [&] {
            if (MainForm->isVisible()) {
                for (int row = MainForm->Grid->FixedRows(); row < MainForm->Grid->RowCount(); ++row)
                    listed << MainForm->Grid->Cell(0, row);
                MainForm->close();
            }
        };
        const int status = RunProgram(start, {});
        QVERIFY(!start.stuck);
        if (folderThere) {
            QCOMPARE(status, 0);
            QCOMPARE(start.errors, QStringList());
            QCOMPARE(listed, QStringList{QStringLiteral("Ann")});
            QCOMPARE(ReadFile(file.toStdString()), Due);
            if (!folder.isEmpty())
                QCOMPARE(ReadFile(start.DataPath()), std::string("(none)"));
            return;
        }
        QCOMPARE(status, 1);
        QVERIFY(!start.errors.isEmpty());
        QCOMPARE(start.errors.first(),
                 QStringLiteral("File not found.\n\n%1 would be in the folder %2, which is not there (a folder not "
                                "synced yet, or a drive not connected?). Pelnor leaves it as it is and saves nothing "
                                "in this run.").arg(file, dir + u'/' + folder));
        QVERIFY(!QFileInfo::exists(dir + u'/' + folder));
        QCOMPARE(ReadFile(start.DataPath()), std::string("(none)"));
    }

    void failingFinalSaveGivesTheApplicationErrorAndStatusOne()
    {
        Start start;
        QVERIFY(QDir().mkdir(QString::fromStdString(start.DataPath())));

        QCOMPARE(RunProgram(start, {"-m"}), 1);
        QCOMPARE(start.AllShows(), 0);
        // The load and the reminder window's save are reported in the
        // ordinary box; the final save in the last-resort one.
        QCOMPARE(start.errors.size(), 3);
        const QString said = QStringLiteral("File access denied.\n\n%1 is a folder, not a file. "
                                            "Pelnor leaves it as it is and saves nothing in this run.")
                                 .arg(QString::fromStdString(start.DataPath()));
        QCOMPARE(start.errors.first(), said);
        const QRegularExpression shape(QStringLiteral("^Exception EInOutError in module %1 at [0-9A-F]+\\.\\n%2$")
                                           .arg(QRegularExpression::escape(start.program),
                                                QRegularExpression::escape(said)));
        QVERIFY2(shape.match(start.errors.last()).hasMatch(), qPrintable(start.errors.last()));
        QCOMPARE(start.errorTitles.last(), QStringLiteral("Application Error"));
        QVERIFY(QFileInfo(QString::fromStdString(start.DataPath())).isDir());
    }
};

QTEST_APPLESS_MAIN(StartupTest)
#include "StartupTest.moc"
