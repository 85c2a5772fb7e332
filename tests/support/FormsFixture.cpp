#include "support/FormsFixture.h"

#include "forms/ImportFormU.h"
#include "forms/Startup.h"

#include "platform/core/Environment.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/Translations.h"

#include <QApplication>
#include <QTimer>

#include <fstream>
#include <sstream>

using namespace platform;

FormsFixture::FormsFixture(const FixtureOptions& options) : clock(options.now)
{
    SetClockForTest(&clock);
    SetCollationForTest(&collation);
    SetFormatsForTest(options.formats);
    SetErrorBoxHook([this](const QString& text, const QString& title, const QString& description) {
        errors << text;
        errorTitles << title;
        errorDescriptions << description;
    });
    if (options.data)
        WriteData(*options.data);

    application = std::make_unique<TApplication>(QStringLiteral("Pelnor"));
    LoadTranslations(options.language);
    CreateForms({options.alert ? TStartMode::Alert : TStartMode::Normal, DataPath(), nullptr});
    // Run shows the main window at once, which makes its controls.
    if (!options.alert)
        MainForm->EnsureWidgets();
    // Tests look at the dialog's controls before its first showing.
    EditForm->EnsureWidgets();
}

FormsFixture::~FormsFixture()
{
    // A wait for a modal window that never came ends with its test: it would
    // act on the next test's dialog with what this test has freed.
    for (QTimer* timer : QCoreApplication::instance()->findChildren<QTimer*>(QStringLiteral("WhenModal"),
                                                                           Qt::FindDirectChildrenOnly))
        delete timer;
    application.reset();  // destroys the windows
    EditForm = nullptr;
    ImportForm = nullptr;
    MessForm = nullptr;
    MainForm = nullptr;
    SetErrorBoxHook({});
    SetFormatsForTest(std::nullopt);
    SetCollationForTest(nullptr);
    SetClockForTest(nullptr);
}

std::string FormsFixture::DataPath() const
{
    return dir.path().toStdString() + "/pelnor.txt";
}

std::string FormsFixture::ReadData() const
{
    std::ifstream in(DataPath(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void FormsFixture::WriteData(const std::string& bytes) const
{
    std::ofstream(DataPath(), std::ios::binary) << bytes;
}

void WhenModal(std::function<void(QWidget* modal)> action)
{
    auto* timer = new QTimer(QCoreApplication::instance());
    timer->setObjectName(QStringLiteral("WhenModal"));
    timer->setInterval(1);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, action = std::move(action)] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            action(modal);
        }
    });
    timer->start();
}

std::string Block(const std::string& name, int interval, const std::string& lastContact)
{
    return "Name " + name + "\r\nContactInterval " + std::to_string(interval)
        + "\r\nLastContact " + lastContact + "\r\n\r\n";
}
