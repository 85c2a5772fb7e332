#include "platform/core/Environment.h"

#include "platform/core/LocaleCollation.h"
#include "platform/core/LocaleFormats.h"
#include "platform/core/PathBytes.h"
#include "platform/core/ProgramDir.h"
#include "platform/core/SystemClock.h"
#include "platform/core/SystemLocaleChanges.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QLocale>
#include <QPointer>

#include <cmath>
#include <memory>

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
    const std::string fromSystem = ProgramDirFromSystem();
    if (!fromSystem.empty())
        return fromSystem;
    QString dir = QCoreApplication::applicationDirPath();
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return PathBytes(QDir::toNativeSeparators(dir));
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
        ForwardSystemLocaleChanges(QCoreApplication::instance());
    }
}

void SetExecutableDirForTest(std::optional<std::string> dir) { TheState().dirOverride = std::move(dir); }
void SetFormatsForTest(std::optional<roster::FormatSettings> formats) { TheState().formatsOverride = std::move(formats); }
void SetCollationForTest(const roster::Collation* collation) { TheState().collationOverride = collation; }
void SetClockForTest(const roster::Clock* clock) { TheState().clockOverride = clock; }

} // namespace platform
