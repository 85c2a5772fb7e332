// A message for screen readers alone: announced each time it is given, as
// a desktop notification is, and never seen (it takes no room on screen).
#pragma once

#include <QWidget>

namespace platform {

class TNotice : public QWidget {
    Q_OBJECT

public:
    explicit TNotice(QWidget* parent);

    // Says `text` now: the notice shows afresh with it as its name.
    void Announce(const QString& text);
};

} // namespace platform
