#include "platform/core/Environment.h"

#include "platform/core/LocaleCollation.h"
#include "platform/core/LocaleFormats.h"
#include "platform/core/SystemClock.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QPointer>

#include <cmath>
#include <filesystem>
#include <memory>
#include <system_error>

#if defined(Q_OS_WIN)
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace platform {

namespace {

struct State {
    std::optional<std::string> dirOverride;
    std::optional<roster::FormatSettings> formatsOverride;
    const roster::Collation* collationOverride = nullptr;
    const roster::Clock* clockOverride = nullptr;
    std::optional<roster::FormatSettings> formats;
    std::unique_ptr<LocaleCollation> collation;
    SystemClock clock;
};

State& TheState()
{
    static State state;
    return state;
}

void ReloadLocale()
{
    State& s = TheState();
    s.formats = FormatSettingsFromLocale(QLocale::system());
    s.collation = std::make_unique<LocaleCollation>(QLocale::system());
}

class LocaleWatcher final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::LocaleChange && watched == QCoreApplication::instance())
            ReloadLocale();
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::string ExecutableDir()
{
    const State& s = TheState();
    if (s.dirOverride)
        return *s.dirOverride;
#if defined(Q_OS_LINUX)
    // Read from the system itself, so that it is known before Qt is.
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error)
        return program.parent_path().string() + "/";
#elif defined(Q_OS_WIN)
    // Asked of the system too: the program block decides the data file
    // before any Qt application object exists to tell.
    std::wstring path(MAX_PATH, L'\0');
    while (path.size() <= 32768) {
        const DWORD length = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            break;
        if (length < path.size()) {
            QString program = QString::fromWCharArray(path.data(), static_cast<qsizetype>(length));
            program.truncate(program.lastIndexOf(u'\\') + 1);
            return QFile::encodeName(program).toStdString();
        }
        path.resize(path.size() * 2);
    }
#endif
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return QFile::encodeName(QDir::toNativeSeparators(dir)).toStdString();
}

const roster::FormatSettings& CurrentFormats()
{
    State& s = TheState();
    if (s.formatsOverride)
        return *s.formatsOverride;
    if (!s.formats)
        ReloadLocale();
    return *s.formats;
}

const roster::Collation& CurrentCollation()
{
    State& s = TheState();
    if (s.collationOverride)
        return *s.collationOverride;
    if (!s.collation)
        ReloadLocale();
    return *s.collation;
}

const roster::Clock& CurrentClock()
{
    const State& s = TheState();
    return s.clockOverride ? *s.clockOverride : s.clock;
}

int CurrentYear()
{
    const double now = CurrentClock().Now();
    return roster::CivilFromDays(static_cast<std::int64_t>(std::floor(now))).Year;
}

QString LowerCase(const QString& text)
{
    return QLocale::system().toLower(text);
}

void WatchLocaleChanges()
{
    // One per application object; a later one (as in tests) gets its own.
    static QPointer<LocaleWatcher> watcher;
    if (!watcher && QCoreApplication::instance()) {
        watcher = new LocaleWatcher(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watcher);
    }
}

void SetExecutableDirForTest(std::optional<std::string> dir) { TheState().dirOverride = std::move(dir); }
void SetFormatsForTest(std::optional<roster::FormatSettings> formats) { TheState().formatsOverride = std::move(formats); }
void SetCollationForTest(const roster::Collation* collation) { TheState().collationOverride = collation; }
void SetClockForTest(const roster::Clock* clock) { TheState().clockOverride = clock; }

} // namespace platform
