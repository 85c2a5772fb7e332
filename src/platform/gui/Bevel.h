// A separator drawn as a sunken line along its bottom edge, docked to the
// top of its parent: it keeps the parent's full width when that is resized.
#pragma once

#include <QWidget>

namespace platform {

class TBevel : public QWidget {
    Q_OBJECT

public:
    explicit TBevel(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace platform
