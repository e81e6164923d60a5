#pragma once

#include <QObject>
#include <QPointer>

class QKeyEvent;
class QWidget;
class QWindow;

namespace vellumo {

// Lets a top-level window see the keys pressed in it and the wheel turned over it before the
// widget that receives them, whichever child has the focus: the stand-in for a form's key
// preview. It watches the window's native window, where the window system delivers input before
// it is handed on to the focused widget (keys) or the widget under the mouse (wheel), so every
// event is seen exactly once however far it is passed on afterwards. Nothing is consumed.
class InputPreview : public QObject {
    Q_OBJECT

public:
    // Watches `window` (a top-level widget) for as long as both exist.
    explicit InputPreview(QWidget* window);

    // To be called when the window has been shown: its native window exists from then on, and
    // may have been made anew.
    void attach();

signals:
    // A key-down in the active window, auto-repeats included, before the focused widget has it.
    void keyPressed(int key);
    // A wheel turn over the window, in wheel units (120 a notch, positive away from the user).
    void wheelTurned(int angleDelta);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Keys belong to the window only while it is active and no menu, popup or other grab has
    // taken the keyboard.
    bool keysAreTheWindows() const;

    QWidget* window_;
    QPointer<QWindow> watched_;
};

} // namespace vellumo
