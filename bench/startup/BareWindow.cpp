// The yardstick for the viewer's start-up: a Qt main window and nothing else, at the outer size
// the viewer opens at with its default settings, so that the two differ only in what the viewer
// does on its way to the screen.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    // Without a window manager (as under the benchmark's Xvfb) the outer size is the widget's.
    window.resize(570, 410);
    window.show();
    return app.exec();
}
