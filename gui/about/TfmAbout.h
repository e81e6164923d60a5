#pragma once

#include <QDialog>
#include <QMargins>
#include <QPointer>

class QLabel;

namespace vellumo {

class EtchedBevel;
class LinkLabel;

// The About window: the program's name, version and a short description, with a mail link and
// a web link to its makers. It is shown modally and lives for one showing only.
class TfmAbout : public QDialog {
    Q_OBJECT

public:
    // Built hidden, owned by `owner` and centred on it when shown.
    explicit TfmAbout(QWidget* owner);

    // The About menu's command. When `fmAbout` is empty, builds a window owned by `owner` and
    // puts it there; then shows it modally and returns once it is closed. Closing releases the
    // window and empties `fmAbout`, so every showing builds a new one.
    static void showAbout(QWidget* owner, QPointer<TfmAbout>& fmAbout);

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // Puts the window's outer frame in the middle of its owner's outer frame. Until the window
    // manager has framed this window, its frame is taken to be like its owner's; once the real
    // one is known, the window is centred again with it.
    void centreOnOwner();

    void FormKeyPress(QKeyEvent* event);
    void FormClose();
    void lbMailToClick();
    void lbURLClick();

    QLabel* Image = nullptr;
    EtchedBevel* Bevel = nullptr;
    QLabel* lbInfo = nullptr;
    LinkLabel* lbMailTo = nullptr;
    LinkLabel* lbURL = nullptr;
    bool released_ = false;
    // The frame the window was last centred with.
    QMargins centredWith_;
};

} // namespace vellumo
