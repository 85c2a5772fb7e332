// The benchmarks that need windows share one QApplication per process on the
// offscreen platform, made by whichever of them runs first.
#pragma once

#include <QApplication>
#include <QByteArray>

inline void EnsureOffscreenApplication()
{
    if (QCoreApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "pelnor_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication application(argc, argv);
}
