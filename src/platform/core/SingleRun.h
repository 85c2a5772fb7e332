// At most one running program per data file. Every run reads the whole file
// at its start and writes its whole roster back, so two runs on one file
// would each overwrite what the other recorded. A second start hands over to
// the run already there, which brings its window to the front, and ends.
// The run holds a QLockFile and listens where only the user may ask: a Unix
// socket of the user's own, or on Windows a named pipe for the user alone
// (plain system calls: Qt's local sockets would load a network library with
// Kerberos and proxy support into every start, which costs more than the
// whole check).
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace platform {

class SingleRun final : public QObject {
    Q_OBJECT

public:
    // The one request a second start sends, and the answers it gets.
    static constexpr char Request[] = "pelnor-show\n";
    static constexpr char Shown[] = "shown\n";
    static constexpr char NoWindow[] = "none\n";

    enum class Outcome {
        First,       // this run holds the data file; it goes on
        HandedOver,  // another run holds it and has shown its window: end, status 0
        NoAnswer,    // another run holds it but never answered: end without touching the file
    };

    // Settles which run works on the data file at `dataPath` (the link at it
    // followed, as the saves follow it) before anything reads or writes it.
    // `bringToFront` shows the running program's window to a later start and
    // says whether it had one to show. Blocks for at most a few seconds: a
    // run that is ending (an alert start with nobody due, which shows no
    // window) is waited for, and this start then becomes the first. A lock
    // this start already holds (`held`, from TryLock) settles it at once.
    SingleRun(const QString& dataPath, std::shared_ptr<QLockFile> held, std::function<bool()> bringToFront);
    ~SingleRun() override;

    Outcome Result() const noexcept { return outcome_; }

    // The lock for the data file at `dataPath` where no other run holds it
    // now, for a start that needs no window and answers nobody; null where
    // another run holds it or no lock can be made. Nothing waits.
    static std::shared_ptr<QLockFile> TryLock(const QString& dataPath);

    // The key, lock file and socket (a named pipe's name on Windows) that
    // stand for one data file.
    static QString KeyOf(const QString& dataPath);
    static QString LockPath(const QString& key);
    static QString SocketPath(const QString& key);

private:
    // What answers later starts while this run lives; each system's own.
    class Listener;
    struct ListenerEnd {
        void operator()(Listener* listener) const noexcept;
    };

    void Listen();
    // Asks the run that holds the data file to show its window; true when it did.
    static bool AskToShow(const QString& socketPath);

    std::function<bool()> bringToFront_;
    std::shared_ptr<QLockFile> lock_;
    QString socketPath_;
    std::unique_ptr<Listener, ListenerEnd> listener_;
    Outcome outcome_ = Outcome::NoAnswer;
};

} // namespace platform
