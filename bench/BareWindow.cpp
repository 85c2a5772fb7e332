// The yardstick for start-up cost: a bare Qt Widgets program that creates
// one window, shows it and closes it as soon as the event loop runs.
#include <QApplication>
#include <QTimer>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QWidget window;
    window.resize(333, 351);
    window.show();
    QTimer::singleShot(0, &window, &QWidget::close);
    return application.exec();
}
