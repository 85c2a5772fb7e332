// Every window's texts have the room they need: no label, button, group box
// title or table cell cut, no two controls on top of each other, none
// reaching out of its window. Each window is checked with realistic content
// in every language the program has a catalogue for, with the widest short
// dates that language's regional formats give, at the scale the run asks Qt
// for (QT_SCALE_FACTOR: ctest runs it at 100 % and at 200 %).
#include "support/FormsDrive.h"
#include "support/UnderCi.h"

#include "forms/ImportFormU.h"

#include "platform/core/LocaleFormats.h"
#include "platform/gui/Bevel.h"
#include "platform/gui/ErrorBox.h"
#include "platform/gui/FileDialog.h"
#include "platform/gui/Form.h"
#include "roster/DateText.h"
#include "roster/Listing.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QFontInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionGroupBox>
#include <QTableView>
#include <QtTest>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The scale this run asked Qt for.
qreal AskedScale()
{
    bool ok = false;
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&ok);
    return ok ? scale : 1.0;
}

// Where a control sits, for the messages: "MainForm/GroupBox1/AddBtn".
QString PathOf(const QWidget* widget)
{
    QStringList names;
    for (const QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        names.prepend(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    return names.join(u'/');
}

QString Quoted(const QString& text)
{
    return u'"' + QString(text).replace(u'\n', QLatin1String("\\n")) + u'"';
}

QString SizeText(QSizeF size)
{
    return QStringLiteral("%1 x %2").arg(size.width()).arg(size.height());
}

// The size text takes in `font`, lines and all, to the next whole pixel up:
// the painter places glyphs at fractions of a pixel when the scale is not 1.
QSize TextSize(const QFont& font, const QString& text, int flags = 0)
{
    const QSizeF size = QFontMetricsF(font).size(flags, text);
    return {static_cast<int>(std::ceil(size.width())), static_cast<int>(std::ceil(size.height()))};
}

void CheckFits(QStringList& faults, const QWidget* widget, const QString& text, QSize needed, QSize room)
{
    if (needed.width() > room.width() || needed.height() > room.height())
        faults << QStringLiteral("%1: %2 needs %3, has %4")
                      .arg(PathOf(widget), Quoted(text), SizeText(needed), SizeText(room));
}

// A label's text against its contents less its margin; a word-wrapped one
// must be tall enough for its lines at its width.
void CheckLabel(QStringList& faults, const QLabel* label)
{
    if (label->text().isEmpty())
        return;
    if (label->wordWrap()) {
        const int needed = label->heightForWidth(label->width());
        if (needed > label->height())
            faults << QStringLiteral("%1: %2 needs %3 px of height at its width of %4, has %5")
                          .arg(PathOf(label), Quoted(label->text()))
                          .arg(needed)
                          .arg(label->width())
                          .arg(label->height());
        return;
    }
    const int m = label->margin();
    const QRect room = label->contentsRect().adjusted(m, m, -m, -m);
    // An "&" is a shortcut's mark only in a label that names a field.
    const int flags = label->buddy() ? Qt::TextShowMnemonic : 0;
    CheckFits(faults, label, label->text(), TextSize(label->font(), label->text(), flags), room.size());
}

// A button's text against the part of it its style draws the text in.
void CheckButton(QStringList& faults, const QAbstractButton* button)
{
    if (button->text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QStyle* style = button->style();
    QRect room;
    if (const auto* push = qobject_cast<const QPushButton*>(button)) {
        if (push->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (push->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (push->isFlat())
            option.features |= QStyleOptionButton::Flat;
        // The contents less the margin the style adds around the text.
        const int margin = style->pixelMetric(QStyle::PM_ButtonMargin, &option, button);
        room = style->subElementRect(QStyle::SE_PushButtonContents, &option, button)
                   .adjusted(margin / 2, 0, -(margin - margin / 2), 0);
    } else {
        const bool radio = qobject_cast<const QRadioButton*>(button) != nullptr;
        // Right of the indicator, less the 2 px on either side that the
        // style's size of such a button gives its label.
        room = style->subElementRect(radio ? QStyle::SE_RadioButtonContents : QStyle::SE_CheckBoxContents,
                                     &option, button)
                   .adjusted(2, 0, -2, 0);
    }
    CheckFits(faults, button, button->text(), TextSize(button->font(), button->text(), Qt::TextShowMnemonic), room.size());
}

// A field the window fills (a name, a date) against the part of it the
// text shows in: the style's contents less the field's text margins and
// the 2 px it keeps beside the text.
void CheckLineEdit(QStringList& faults, const QLineEdit* edit)
{
    if (edit->text().isEmpty())
        return;
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->hasFrame() ? edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect room = edit->style()
                           ->subElementRect(QStyle::SE_LineEditContents, &option, edit)
                           .marginsRemoved(edit->textMargins())
                           .adjusted(2, 1, -2, -1);
    CheckFits(faults, edit, edit->text(), TextSize(edit->font(), edit->text()), room.size());
}

QStyleOptionGroupBox GroupBoxOption(const QGroupBox* box)
{
    QStyleOptionGroupBox option;
    option.initFrom(box);
    option.text = box->title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = box->alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!box->title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    if (box->isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (box->isFlat())
        option.features |= QStyleOptionFrame::Flat;
    return option;
}

// Where the style draws a group box's title, sized by the text.
QRect TitleRect(const QGroupBox* box)
{
    if (box->title().isEmpty())
        return {};
    const QStyleOptionGroupBox option = GroupBoxOption(box);
    return box->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, box);
}

// The title lies inside the box, with as much room on the right as the
// style gives it on the left.
void CheckGroupBox(QStringList& faults, const QGroupBox* box)
{
    const QRect title = TitleRect(box);
    if (title.isNull())
        return;
    const int indent = title.left();
    const QRect room = box->rect().adjusted(indent, 0, -indent, 0);
    if (!room.contains(title))
        faults << QStringLiteral("%1: title %2 needs %3 px from %4, has %5")
                      .arg(PathOf(box), Quoted(box->title()))
                      .arg(title.width())
                      .arg(indent)
                      .arg(room.width());
}

// Each heading and cell of a table against its column, less the margins
// its style keeps around the text; the columns within the table's viewport.
void CheckTable(QStringList& faults, const QTableView* table)
{
    const QHeaderView* header = table->horizontalHeader();
    const QAbstractItemModel* model = table->model();
    const int viewportWidth = table->viewport()->width();
    for (int col = 0; col < model->columnCount(); ++col) {
        const QString where = QStringLiteral("%1 column %2").arg(PathOf(table)).arg(col);
        const int right = header->sectionViewportPosition(col) + header->sectionSize(col);
        if (right > viewportWidth)
            faults << QStringLiteral("%1 ends at %2, past the table's viewport of %3 px")
                          .arg(where)
                          .arg(right)
                          .arg(viewportWidth);
        if (header->isVisible()) {
            const QString heading = model->headerData(col, Qt::Horizontal).toString();
            const int needed = header->sectionSizeHint(col);
            if (needed > header->sectionSize(col))
                faults << QStringLiteral("%1: heading %2 needs %3 px, has %4")
                              .arg(where, Quoted(heading))
                              .arg(needed)
                              .arg(header->sectionSize(col));
            // Height against the text alone: the heading row is as low as
            // the first design had it, and the text shows whole in it.
            const int textHeight = TextSize(header->font(), heading).height();
            if (textHeight > header->height())
                faults << QStringLiteral("%1: heading %2 needs %3 px of height, has %4")
                              .arg(where, Quoted(heading))
                              .arg(textHeight)
                              .arg(header->height());
        }
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, col);
            QStyleOptionViewItem option;
            option.initFrom(table);
            option.widget = table;
            option.font = table->font();
            option.rect = table->visualRect(index);
            const QSize needed = table->itemDelegateForIndex(index)->sizeHint(option, index);
            const QString text = index.data().toString();
            if (needed.width() > option.rect.width() || needed.height() > option.rect.height())
                faults << QStringLiteral("%1 row %2: %3 needs %4, has %5")
                              .arg(where)
                              .arg(row)
                              .arg(Quoted(text), SizeText(needed), SizeText(option.rect.size()));
        }
    }
}

// Controls laid over another on purpose: the note of what a merge brought
// in shows over the foot of the table for a while.
bool MeantToOverlap(const QWidget* a, const QWidget* b)
{
    const auto is = [](const QWidget* w, const char* name) { return w->objectName() == QLatin1String(name); };
    return (is(a, "MergeNote") && is(b, "Grid")) || (is(a, "Grid") && is(b, "MergeNote"));
}

// The part of its parent a control covers: a bevel draws only its bottom line.
QRect Covered(const QWidget* widget)
{
    const QRect rect = widget->geometry();
    if (qobject_cast<const platform::TBevel*>(widget))
        return QRect(rect.left(), rect.bottom() - 1, rect.width(), 2);
    return rect;
}

// Controls that hold other controls of their own making, which their own
// painting keeps in place: a table's header, a field's clear button.
bool HoldsItsOwnParts(const QWidget* widget)
{
    return qobject_cast<const QAbstractScrollArea*>(widget) || qobject_cast<const QLineEdit*>(widget);
}

void CheckControls(QStringList& faults, const QWidget* parent)
{
    std::vector<const QWidget*> shown;
    for (const QWidget* child : parent->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (!child->isWindow() && child->isVisibleTo(parent) && !child->geometry().isEmpty())
            shown.push_back(child);
    const auto* box = qobject_cast<const QGroupBox*>(parent);
    const QRect title = box ? TitleRect(box) : QRect();
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QWidget* control = shown[i];
        if (!parent->rect().contains(Covered(control)))
            faults << QStringLiteral("%1 (%2, %3, %4 x %5) reaches out of %6 (%7 x %8)")
                          .arg(PathOf(control))
                          .arg(control->x())
                          .arg(control->y())
                          .arg(control->width())
                          .arg(control->height())
                          .arg(PathOf(parent))
                          .arg(parent->width())
                          .arg(parent->height());
        if (!title.isNull() && title.intersects(Covered(control)))
            faults << QStringLiteral("%1 lies over the title of %2").arg(PathOf(control), PathOf(parent));
        for (std::size_t j = i + 1; j < shown.size(); ++j)
            if (Covered(control).intersects(Covered(shown[j])) && !MeantToOverlap(control, shown[j]))
                faults << QStringLiteral("%1 and %2 overlap").arg(PathOf(control), PathOf(shown[j]));

        if (const auto* label = qobject_cast<const QLabel*>(control))
            CheckLabel(faults, label);
        else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
            CheckButton(faults, button);
        else if (const auto* edit = qobject_cast<const QLineEdit*>(control))
            CheckLineEdit(faults, edit);
        else if (const auto* table = qobject_cast<const QTableView*>(control))
            CheckTable(faults, table);
        if (const auto* groupBox = qobject_cast<const QGroupBox*>(control))
            CheckGroupBox(faults, groupBox);

        if (const auto* scroll = qobject_cast<const QScrollArea*>(control); scroll && scroll->widget()) {
            // A list scrolls down, but an entry cut at the side hides what
            // ends it.
            const QWidget* contents = scroll->widget();
            if (contents->width() > scroll->viewport()->width())
                faults << QStringLiteral("%1 is %2 px wide, wider than the %3 px it shows")
                              .arg(PathOf(contents))
                              .arg(contents->width())
                              .arg(scroll->viewport()->width());
            CheckControls(faults, contents);
        } else if (!HoldsItsOwnParts(control)) {
            CheckControls(faults, control);
        }
    }
}

// Checks a window as it shows now: at the scale asked for, every control.
void CheckWindow(const QWidget* window)
{
    QVERIFY2(window->isVisible(), qPrintable(PathOf(window)));
    QCOMPARE(window->devicePixelRatio(), AskedScale());
    QStringList faults;
    CheckControls(faults, window);
    // One line each: QtTest cuts a long failure message short.
    for (const QString& fault : faults)
        qWarning().noquote() << fault;
    QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults in %2, each in a warning above")
                                              .arg(faults.size())
                                              .arg(PathOf(window))));
}

// The fixed moment is 15 December 2026, 12:00: days as the data file writes them.
constexpr int Dec7 = 46363;
constexpr int Nov7 = 46333;
constexpr int Dec16 = 46372;
const std::string Today = "46371";

// A roster as one keeps it: more persons than the table shows at once,
// names of some length, notes (one with a long first line), due persons
// and one put off with "Later" whose next contact was 7 December. Ann
// Lee's last contact as given.
std::string Roster(const std::string& annLastContact = "46300.5")
{
    const char* const names[] = {
        "Alexandra Fitzgerald", "Bartholomew Whitaker", "Christina Vandermeer", "Dominik Hoffmann",
        "Elisabeth Kowalczyk",  "Friedrich Baumgartner", "Gabriela Santos",     "Henrik Lindqvist",
        "Isabella Rossi",       "Jonathan Abernathy",    "Katarzyna Nowak",     "Leopold Gruber",
        "Magdalena Schneider",  "Nathaniel Brooks",      "Olivia Montgomery",   "Patrick O'Sullivan",
        "Rosalind Chambers",    "Sebastian Weber",       "Theodora Papadakis",  "Valentina Moretti",
        "Wilhelmina de Vries",  "Xavier Fontaine",       "Yusuf Demir",         "Zoe Harrington",
        "Amelia Thornton",      "Benedikt Kraus",        "Camille Dubois",      "Desmond O'Connell",
        "Emilia Johansson",     "Florian Steiner",       "Greta Lindholm",      "Hugo Marchetti",
        "Ingrid Halvorsen",     "Julian Castellano",     "Klara Novotny",       "Lorenzo Bianchi",
        "Ben Ortiz",            "Chloe Martin",          "David Kim",           "Eva Novak",
    };
    std::string data = "Name Ann Lee\r\nContactInterval 30\r\nLastContact " + annLastContact
        + "\r\nNote Ask how the move went and whether the new flat is quieter\\nShe starts the new job in January\r\n\r\n"
          "Name Margaret Okonkwo\r\nContactInterval 30\r\nLastContact " + std::to_string(Nov7)
        + "\r\nRemindFrom " + std::to_string(Dec16) + "\r\n\r\n";
    int i = 0;
    for (const char* name : names) {
        // Every fourth due, the others contacted lately; intervals up to four digits.
        const int interval = std::vector{7, 14, 30, 90, 365, 1000}[static_cast<std::size_t>(i % 6)];
        const int last = i % 4 == 0 ? 46371 - interval - 3 * i : 46371 - i;
        data += Block(name, interval, std::to_string(last));
        if (i % 7 == 3)
            data.insert(data.size() - 2, "Note Birthday in March\r\n");
        ++i;
    }
    return data;
}

// What a postponed person's next contact reads in the table under `formats`.
QString PostponedText(const roster::FormatSettings& formats)
{
    return QString::fromUtf8(roster::DateToText(Dec7, formats)) + QLatin1String(roster::DueMarker)
        + QLatin1String(roster::PostponedMarker);
}

// Of the regional formats for `language`, those whose short dates take the
// most room in the windows' font.
QLocale WidestDates(QLocale::Language language)
{
    const QFontMetricsF metrics(platform::FormFont());
    QLocale widest(language);
    qreal width = 0;
    for (const QLocale& locale : QLocale::matchingLocales(language, QLocale::AnyScript, QLocale::AnyTerritory)) {
        const qreal w = metrics.horizontalAdvance(PostponedText(platform::FormatSettingsFromLocale(locale)));
        if (w > width) {
            width = w;
            widest = locale;
        }
    }
    return widest;
}

// One row per language with a catalogue, each with the regional formats of
// that language whose dates are widest.
void LanguageRows()
{
    QTest::addColumn<QLocale>("language");
    QTest::addColumn<QLocale>("formats");
    const QStringList catalogues = QDir(QStringLiteral(":/i18n")).entryList({QStringLiteral("pelnor_*.qm")});
    QVERIFY(!catalogues.isEmpty());
    for (const QString& catalogue : catalogues) {
        const QLocale language(catalogue.section(u'_', 1).section(u'.', 0, 0));
        QVERIFY2(language.language() != QLocale::C, qPrintable(catalogue));
        const QLocale formats = WidestDates(language.language());
        const QString date = QString::fromUtf8(roster::DateToText(Dec7, platform::FormatSettingsFromLocale(formats)));
        QTest::newRow(qPrintable(language.name() + QLatin1String(", dates like ") + date)) << language << formats;
    }
}

// The windows made in the row's language around the roster, the roster
// window shown where it is the main one.
struct Windows : FormsFixture {
    Windows(const QLocale& language, const QLocale& formats, bool alert = false)
        : FormsFixture({.alert = alert,
                        .data = Roster(),
                        .formats = platform::FormatSettingsFromLocale(formats),
                        .language = language})
    {
        if (alert)
            return;
        MainForm->Show();
        if (!QTest::qWaitForWindowExposed(MainForm))
            qWarning("roster window not exposed");
    }
};

// Runs `check` on each message box a window shows, then answers it No (or
// OK): a box shows only from a handler, which waits for its answer.
class BoxWatch {
public:
    explicit BoxWatch(std::function<void(QMessageBox*)> check) : check_(std::move(check))
    {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last_)
                return;
            last_ = box;
            check_(box);
            ++seen;
            box->done(box->buttons().size() > 1 ? QMessageBox::No : QMessageBox::Ok);
        });
        timer_.start();
    }
    int seen = 0;

private:
    std::function<void(QMessageBox*)> check_;
    QTimer timer_;
    QPointer<QMessageBox> last_;
};

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The windows' pixel places were chosen for this face's widths: in
        // another the test would judge a layout nobody sees.
        const QString family = QFontInfo(platform::FormFont()).family();
        if (family != QLatin1String("Liberation Sans")) {
            const QByteArray reason = "the windows' font is " + family.toUtf8()
                + ", not Liberation Sans (Debian package fonts-liberation)";
            if (test::UnderCi())
                QFAIL(reason.constData());
            QSKIP(reason.constData());
        }
    }

    void rosterWindow_data() { LanguageRows(); }

    // Sorted either way, narrowed by the find field, and with the note of
    // what another computer's changes brought in.
    void rosterWindow()
    {
        QFETCH(QLocale, language);
        QFETCH(QLocale, formats);
        Windows w(language, formats);
        QVERIFY(Column(3).contains(PostponedText(platform::FormatSettingsFromLocale(formats))));
        // The table scrolls: its columns have the narrower room beside the scroll bar.
        QVERIFY(MainForm->Grid->verticalScrollBar()->isVisible());
        CheckWindow(MainForm);
        MainForm->RadioButton1->click();
        MainForm->EditFind->setText(QStringLiteral("a"));
        CheckWindow(MainForm);
        MainForm->EditFind->clear();

        // Another computer added a person and recorded a contact with Ann Lee.
        w.WriteData(Roster(Today) + Block("Quentin Marlowe-Hastings", 30, Today));
        MainForm->MergeFile();
        QVERIFY(MainForm->MergeNote->isVisible());
        CheckWindow(MainForm);
        QVERIFY(w.errors.isEmpty());
    }

    void personDialog_data() { LanguageRows(); }

    // On the person put off with "Later", and on one with a note.
    void personDialog()
    {
        QFETCH(QLocale, language);
        QFETCH(QLocale, formats);
        Windows w(language, formats);
        QVERIFY(MainForm->Persons[1].RemindFrom);
        QVERIFY(!MainForm->Persons[0].Note.empty());
        for (const std::size_t person : {1, 0}) {
            EditForm->Person = &MainForm->Persons[person];
            EditForm->Show();
            QVERIFY(QTest::qWaitForWindowExposed(EditForm));
            CheckWindow(EditForm);
            EditForm->Hide();
        }
    }

    void reminder_data() { LanguageRows(); }

    // As the daily start shows it, "Run" and all: more entries than it
    // shows at once, Ann Lee's with her note and her 88th birthday on
    // Monday 21 December, Bartholomew Whitaker's for a birthday without a
    // year alone; then one done and one put off, each with its "Undo".
    void reminder()
    {
        QFETCH(QLocale, language);
        QFETCH(QLocale, formats);
        Windows w(language, formats, true);
        MainForm->Persons[0].Birthday = roster::TBirthday{1938, 12, 21};
        MainForm->Persons[3].Birthday = roster::TBirthday{0, 12, 19};
        MessForm->Show();
        QVERIFY(QTest::qWaitForWindowExposed(MessForm));
        QVERIFY(MessForm->RunButton->isVisible());
        QVERIFY(MessForm->Box->verticalScrollBar()->isVisible());
        QVERIFY(MessForm->Entries()[0].BirthdayLabel && MessForm->Entries()[0].NoteLabel);
        QVERIFY(MessForm->Entries()[2].BirthdayLabel);
        CheckWindow(MessForm);
        QTest::mouseClick(MessForm->Entries()[0].DoneButton, Qt::LeftButton);
        QTest::mouseClick(MessForm->Entries()[1].LaterButton, Qt::LeftButton);
        QVERIFY(MessForm->Entries()[1].UndoButton->isVisible());
        CheckWindow(MessForm);
        QVERIFY(w.errors.isEmpty());
    }

    void importDialog_data() { LanguageRows(); }

    // With every line its summary can have under a long file name, names
    // wider than the list, and then narrowed with some chosen.
    void importDialog()
    {
        QFETCH(QLocale, language);
        QFETCH(QLocale, formats);
        Windows w(language, formats);
        const QString book = w.dir.filePath(QStringLiteral("Kontakte vom alten Telefon 2026-12-15 (Sicherung).vcf"));
        QByteArray cards = "BEGIN:VCARD\r\nFN:Ann Lee\r\nBDAY:1990-01-02\r\nEND:VCARD\r\nBEGIN:VCARD\r\nEMAIL:x@example.org\r\nEND:VCARD\r\n"
                           "BEGIN:VCARD\r\nFN;CHARSET=x-none:\xC8\r\nEND:VCARD\r\nBEGIN:VCARD\r\nFN:"
            + QByteArray(400, 'x') + "\r\nEND:VCARD\r\n";
        for (int i = 0; i < 80; ++i)
            cards += "BEGIN:VCARD\r\nFN:Maximiliane Friederike von Hohenzollern-Sigmaringen " + QByteArray::number(i)
                + "\r\nEND:VCARD\r\n";
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(cards);
        file.close();
        platform::SetFileDialogHook([book](const QString&) { return std::optional<QString>(book); });
        bool checked = false;
        WhenModal([&checked](QWidget* modal) {
            [&] {
                QCOMPARE(modal, ImportForm);
                QVERIFY(QTest::qWaitForWindowExposed(ImportForm));
                CheckWindow(ImportForm);
                ImportForm->EditFind->setText(QStringLiteral("1"));
                ImportForm->ButtonAll->click();
                CheckWindow(ImportForm);
                checked = true;
            }();
            ImportForm->ButtonCancel->click();
        });
        MainForm->ImportButton->click();
        platform::SetFileDialogHook({});
        QVERIFY(checked);
    }

    void messageBoxes_data() { LanguageRows(); }

    // The boxes the roster window and the person dialog ask and tell in:
    // the summary of an import, the offer of a sync tool's conflict copy,
    // a date the dialog cannot read.
    void messageBoxes()
    {
        QFETCH(QLocale, language);
        QFETCH(QLocale, formats);
        Windows w(language, formats);
        // The real boxes, not the fixture's stand-in for the error box.
        platform::SetErrorBoxHook({});
        BoxWatch watch([](QMessageBox* box) {
            QVERIFY(QTest::qWaitForWindowExposed(box));
            CheckWindow(box);
        });

        const QString book = w.dir.filePath(QStringLiteral("phone.vcf"));
        QFile file(book);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Nobody new: the summary comes in a box.
        file.write("BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ann Lee\r\nEND:VCARD\r\n"
                   "BEGIN:VCARD\r\nVERSION:3.0\r\nEMAIL:x@example.org\r\nEND:VCARD\r\n");
        file.close();
        platform::SetFileDialogHook([book](const QString&) { return std::optional<QString>(book); });
        MainForm->ImportButton->click();
        platform::SetFileDialogHook({});
        QCOMPARE(watch.seen, 1);

        QVERIFY(QFile::copy(QString::fromStdString(w.DataPath()),
                            w.dir.filePath(QStringLiteral("pelnor.sync-conflict-20261214-093012-ABCDEFG.txt"))));
        MainForm->OfferConflictCopies();
        QCOMPARE(watch.seen, 2);

        EditForm->Person = &MainForm->Persons[0];
        EditForm->Show();
        EditForm->EditLastContact->setText(QStringLiteral("31/31/2026"));
        EditForm->Button1->click();
        QCOMPARE(watch.seen, 3);
    }
};

QTEST_MAIN(LayoutTest)
#include "LayoutTest.moc"
