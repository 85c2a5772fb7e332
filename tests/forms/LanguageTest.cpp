// The program in the user's interface language: each window's texts, Qt's
// own buttons, counts in both plural forms and the core's messages in
// German; a language the program does not have shows English.
#include "support/FormsDrive.h"

#include "platform/core/LocaleFormats.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Guard.h"
#include "platform/gui/Translations.h"

#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QtTest>

#include <functional>
#include <optional>
#include <string>

namespace {

const QLocale German(QLocale::German, QLocale::Germany);
const QLocale French(QLocale::French, QLocale::France);

// A German user's: the language and the regional formats.
FixtureOptions InGerman(std::optional<std::string> data, bool alert = false)
{
    return {.alert = alert,
            .data = std::move(data),
            .formats = platform::FormatSettingsFromLocale(German),
            .language = German};
}

// What Qt's log received while `call` ran.
QStringList LoggedDuring(const std::function<void()>& call)
{
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    call();
    qInstallMessageHandler(previous);
    return logged;
}

// Due at the test's moment: last contacted long before it.
std::string Due(const std::string& name)
{
    return Block(name, 25, "46000");
}

} // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    // A few texts of each window as a German user sees and hears them; the
    // caption, the program's name, stays as it is.
    void windowsInGerman()
    {
        Shown f(InGerman(Due("Ann")));
        MessForm->Show();
        const TMessForm::TEntry& entry = MessForm->Entries().at(0);
        const QStringList shown = {
            MainForm->windowTitle(),
            MainForm->GroupBox1->title(),
            MainForm->AddBtn->text(),
            MainForm->Button1->text(),
            MainForm->Grid->Cell(3, 0),
            MainForm->Memo1->toPlainText().section(u'\n', 0, 0),
            EditForm->windowTitle(),
            EditForm->Button3->text(),
            EditForm->EditInterval->accessibleName(),
            MessForm->Label1->text(),
            MessForm->CloseButton->text(),
            entry.DoneButton->text(),
            entry.LaterButton->accessibleDescription(),
        };
        const QStringList german = {
            QStringLiteral("Quorvane"),
            QStringLiteral("Neue Person hinzufügen"),
            QStringLiteral("Hinzufügen"),
            QStringLiteral("Meldungen („Pelnor.exe -m“)"),
            QStringLiteral("Nächster Kontakt"),
            QStringLiteral("Sie haben Freunde, die Sie nur selten"),
            QStringLiteral("Person bearbeiten"),
            QStringLiteral("Person löschen"),
            QStringLiteral("Intervall in Tagen"),
            QStringLiteral("In Kontakt bleiben mit …"),
            QStringLiteral("Schließen"),
            QStringLiteral("Erledigt"),
            QStringLiteral("Morgen erneut erinnern"),
        };
        QCOMPARE(shown, german);
        QVERIFY(f.errors.isEmpty());
    }

    // The offer of a sync tool's conflict copy in a real box: its question
    // and Qt's buttons speak the same language, English where the program has not the user's, and
    // nothing warns of the missing one.
    void questionAndButtonsInOneLanguage_data()
    {
        QTest::addColumn<QLocale>("language");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QStringList>("buttons");
        QTest::newRow("German") << German << QStringLiteral("de")
                                << QStringLiteral("In Ihre Liste übernehmen? „Ja“ fügt hinzu, was Ihrer Liste fehlt, "
                                                  "speichert und benennt die Kopie in pelnor.sync-merged-20261214-"
                                                  "093012-ABCDEFG.txt.merged um. „Nein“ ändert nichts.")
                                << QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")};
        QTest::newRow("French, which Pelnor has not")
            << French << QStringLiteral("en")
            << QStringLiteral("Merge it into your roster? Yes adds what it holds that your roster lacks, saves, and "
                              "renames the copy to pelnor.sync-merged-20261214-093012-ABCDEFG.txt.merged. No "
                              "changes nothing.")
            << QStringList{QStringLiteral("No"), QStringLiteral("Yes")};
    }

    void questionAndButtonsInOneLanguage()
    {
        QFETCH(QLocale, language);
        QFETCH(QString, chosen);
        QFETCH(QString, question);
        QFETCH(QStringList, buttons);
        Shown f({.data = Due("Bob"), .language = language});
        QString loaded;
        QCOMPARE(LoggedDuring([&] { loaded = platform::LoadTranslations(language); }), QStringList());
        QCOMPARE(loaded, chosen);
        QVERIFY(QFile::copy(QString::fromStdString(f.DataPath()),
                            f.dir.filePath(QStringLiteral("pelnor.sync-conflict-20261214-093012-ABCDEFG.txt"))));
        QString text;
        QStringList shownButtons;
        WhenModal([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                modal->close();
                return;
            }
            text = box->text();
            for (const QAbstractButton* button : box->buttons())
                shownButtons << button->text().remove(u'&');
            box->button(QMessageBox::No)->click();
        });
        MainForm->OfferConflictCopies();
        QVERIFY2(text.endsWith(QStringLiteral("\n\n") + question), qPrintable(text));
        shownButtons.sort();
        QCOMPARE(shownButtons, buttons);
        QCOMPARE(MainForm->Persons.Count(), 1u);
    }

    // Both German plural forms: one person, and several.
    void countsInGerman_data()
    {
        QTest::addColumn<int>("due");
        QTest::addColumn<QString>("heard");
        QTest::newRow("one") << 1 << QStringLiteral("1 Person fällig");
        QTest::newRow("three") << 3 << QStringLiteral("3 Personen fällig");
    }

    void countsInGerman()
    {
        QFETCH(int, due);
        QFETCH(QString, heard);
        std::string data;
        for (int i = 0; i < due; ++i)
            data += Due("P" + std::to_string(i));
        FormsFixture f(InGerman(data, true));
        MessForm->Show();
        QCOMPARE(MessForm->accessibleDescription(), heard);
    }

    // The core words its messages in English alone: in German they come
    // through whole, alone and inside the message of the layer that caught
    // them.
    void coreMessagesInGerman()
    {
        {
            FormsFixture first(InGerman(std::nullopt));
            QCOMPARE(first.errors, QStringList{QStringLiteral("Datei nicht gefunden.")});
        }
        FormsFixture f(InGerman(Due("Ann")));
        f.WriteData(Block("Ann", 25, "46000") + "Name Bob\r\nContactInterval abc\r\n\r\n");
        QVERIFY(!platform::Guarded([] { MainForm->SaveFile(); }));
        QCOMPARE(f.errors,
                 QStringList{QDir::toNativeSeparators(QString::fromStdString(f.DataPath()))
                             + QStringLiteral(" wurde von einem anderen Programm oder auf einem anderen Computer "
                                              "geändert, und Pelnor kann die Datei jetzt nicht lesen:\n"
                                              "„abc“ ist keine gültige ganze Zahl\n\n"
                                              "Ihre Änderungen werden nicht darüber gespeichert. Reparieren Sie die "
                                              "Datei (oder stellen Sie sie wieder her) und schließen Sie dann "
                                              "erneut.")});
    }
};

QTEST_MAIN(LanguageTest)
#include "LanguageTest.moc"
