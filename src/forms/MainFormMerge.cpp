// The roster window's words for what a merge brought in from the data file as
// another computer left it.
#include "forms/MainFormU.h"

#include "platform/core/NameText.h"

#include <QStringList>

using namespace platform;

namespace {
// More than this, and the rest is counted: the sentence is heard whole.
constexpr int NewsItems = 6;
} // namespace

QString TMainForm::MergeNews(const std::vector<roster::TMergeNews>& report)
{
    QStringList items;
    for (const roster::TMergeNews& news : report) {
        const QString name = DecodeName(news.Name);
        switch (news.Kind) {
        case roster::TMergeKind::Added:
            items << tr("%1 added").arg(name);
            break;
        case roster::TMergeKind::Restored:
            items << tr("%1 kept, as changed there").arg(name);
            break;
        case roster::TMergeKind::Deleted:
            items << tr("%1 deleted").arg(name);
            break;
        case roster::TMergeKind::NotDeleted:
            items << tr("%1 kept, as changed here").arg(name);
            break;
        case roster::TMergeKind::Contact:
            items << tr("a contact with %1").arg(name);
            break;
        case roster::TMergeKind::LastContact:
            items << tr("the last contact with %1").arg(name);
            break;
        case roster::TMergeKind::Postponed:
            items << tr("%1 put off until tomorrow").arg(name);
            break;
        case roster::TMergeKind::PostponementEnded:
            items << tr("%1 no longer put off").arg(name);
            break;
        case roster::TMergeKind::Interval:
            items << tr("the interval of %1").arg(name);
            break;
        case roster::TMergeKind::IntervalKept:
            items << tr("%1's interval of %n days there, not taken", nullptr, news.TheirInterval)
                         .arg(name);
            break;
        case roster::TMergeKind::Note:
            items << tr("the note on %1").arg(name);
            break;
        case roster::TMergeKind::NoteJoined:
            items << tr("the note on %1 there, kept after this one").arg(name);
            break;
        case roster::TMergeKind::Birthday:
            items << tr("the birthday of %1").arg(name);
            break;
        case roster::TMergeKind::BirthdayKept:
            items << tr("%1's birthday there, not taken").arg(name);
            break;
        case roster::TMergeKind::OtherLines:
        case roster::TMergeKind::OtherLinesKept:
            break;  // what this version does not show, it does not tell
        case roster::TMergeKind::Emptied:
            return tr("The data file was emptied by another program or on another computer; everyone here is kept "
                      "and saved to it.");
        }
    }
    if (items.isEmpty())
        return {};
    if (items.size() > NewsItems) {
        const int more = static_cast<int>(items.size()) - NewsItems;
        items = items.mid(0, NewsItems);
        items << tr("%n more changes", nullptr, more);
    }
    return tr("From another copy of the file: %1").arg(items.join(tr(", ")));
}
