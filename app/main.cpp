#include <QApplication>
#include <QMainWindow>

// Replaced by the real main window.
int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Vellumo"));
    window.show();
    return app.exec();
}
