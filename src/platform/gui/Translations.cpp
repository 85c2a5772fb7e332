#include "platform/gui/Translations.h"

#include "platform/core/Environment.h"
#include "platform/core/PathBytes.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace platform {

namespace {
// Built into the program, so that no install step can lose it.
const QString CatalogueFolder = QStringLiteral(":/i18n");
const QString CatalogueName = QStringLiteral("pelnor");
// Qt's own texts: the standard buttons of the message boxes, the file
// dialogs, the text fields' menus.
const QString QtCatalogueName = QStringLiteral("qtbase_");
// The ones installed, replaced by a later call.
QPointer<QTranslator> installed;
QPointer<QTranslator> installedQt;

// Qt's catalogue for `language`: in a "translations" folder beside the
// program first, where a program that brings its own Qt keeps it, then where
// the system keeps Qt's. Nothing where neither has one.
QTranslator* QtCatalogue(const QString& language)
{
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    const QString name = QtCatalogueName + language;
    if (catalogue->load(name, PathText(ExecutableDir() + "translations"))
        || catalogue->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return catalogue;
    delete catalogue;
    return nullptr;
}
} // namespace

QString LoadTranslations(const QLocale& locale)
{
    delete installed;
    delete installedQt;
    auto* catalogue = new QTranslator(QCoreApplication::instance());
    // Walks the interface languages in the user's order, each as given and
    // then by its language alone ("de_AT", then "de").
    if (!catalogue->load(locale, CatalogueName, QStringLiteral("_"), CatalogueFolder)
        && !catalogue->load(CatalogueName + QStringLiteral("_en"), CatalogueFolder)) {
        delete catalogue;
        return QStringLiteral("en");
    }
    const QString language = catalogue->language().section(u'_', 0, 0);
    // Qt's texts in the program's language, not in the user's first one,
    // which the program may not have: a box says "Yes" and "No" in the
    // language of its question.
    installedQt = QtCatalogue(language);
    if (installedQt)
        QCoreApplication::installTranslator(installedQt);
    QCoreApplication::installTranslator(catalogue);
    installed = catalogue;
    return language;
}

} // namespace platform
