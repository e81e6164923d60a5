// The yardstick for the viewer's start-up: a Qt main window and nothing else, at the outer size
// the viewer opens at with its default settings, so that the two differ only in what the viewer
// does on its way to the screen.
//
// With --with-text it also shows the text the viewer's window opens with (its menu titles and
// its status line), and nothing behind them: what any Qt window pays to show text at all, fonts
// found, loaded and shaped, apart from what the viewer does.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QStatusBar>
#include <cstring>

int main(int argc, char* argv[]) {
    const bool withText = argc > 1 && std::strcmp(argv[1], "--with-text") == 0;
    QApplication app(argc, argv);
    QMainWindow window;
    // Without a window manager (as under the benchmark's Xvfb) the outer size is the widget's.
    window.resize(570, 410);
    if (withText) {
        for (const char* title : {"File", "Charset", "Options", "About"}) {
            window.menuBar()->addMenu(QString::fromLatin1(title));
        }
        window.statusBar()->addWidget(new QLabel(QStringLiteral("Double click for select file")),
                                      1);
    }
    window.show();
    return app.exec();
}
