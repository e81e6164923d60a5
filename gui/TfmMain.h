#pragma once

#include "core/ansi/AnsiArtFile.h"
#include "core/ansi/AnsiArtReading.h"
#include "core/ansi/ArtScreen.h"
#include "core/charsets/Charset.h"
#include "core/document/Document.h"
#include "core/settings/Settings.h"
#include "core/window/WheelAccumulator.h"
#include "gui/WindowPlacement.h"

#include <QFont>
#include <QMainWindow>
#include <QPointer>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class QAction;
class QActionGroup;
class QColorDialog;
class QFileDialog;
class QFontDialog;
class QLabel;
class QMenu;
class QSessionManager;
class QStatusBar;

namespace vellumo {

class CustomColors;
class InputPreview;
class MenuStyle;
class TextView;
class TfmAbout;

// The main window: the text view, the status bar and the menu, the settings file read at
// creation and written on every close request, and the commands behind the menu. Where it
// stands on the screen is its WindowPlacement's business.
class TfmMain : public QMainWindow {
    Q_OBJECT

public:
    // Runs the start-up sequence: the settings come from `settingsPath`, and `firstArgument`
    // (when not empty) is shown as the command line's file. A failure is reported before the
    // window is shown, and the window then opens with what was done up to it.
    explicit TfmMain(std::filesystem::path settingsPath, std::filesystem::path firstArgument = {},
                     QWidget* parent = nullptr);
    ~TfmMain() override;

    const std::filesystem::path& settingsPath() const { return settingsPath_; }
    QString statusText() const;

    // The save sequence: writes all eight settings. The first failure is reported (saying that
    // closing again quits without saving) and returns false; after that, a failure is only told
    // on standard error and returns true, so the window can always be closed.
    bool FormCloseQuery();

    // A key pressed in the window, seen before the focused control, which still gets it: Esc
    // asks the window to close, Page Up/Down and Up/Down scroll the view by a page or a line.
    // Held modifiers make no difference; every other key does nothing here.
    void FormKeyDown(int key);
    // One gathered wheel notch towards or away from the user: three lines each.
    void FormMouseWheelDown();
    void FormMouseWheelUp();

    // The components, named as the window's layout names them.
    TextView* Memo = nullptr;
    QStatusBar* StatusBar = nullptr;
    // Each made at its first use.
    QFileDialog* OpenDialog = nullptr;
    QColorDialog* ColorDialog = nullptr;
    QFontDialog* FontDialog = nullptr;

    QMenu* mnuFile = nullptr;
    QAction* mnuOpen = nullptr;
    QAction* mnuSeparator1 = nullptr;
    QMenu* mnuAssociate = nullptr;
    QAction* mnuShellExt = nullptr;
    QAction* mnuSeparator2 = nullptr;
    QAction* mnuExit = nullptr;

    QMenu* mnuCharset = nullptr;
    QAction* mnuOEM = nullptr;
    QAction* Separator3 = nullptr;
    QAction* mnuANSI = nullptr;
    QAction* mnuSHIFTJIS = nullptr;
    QAction* mnuHANGEUL = nullptr;
    QAction* mnuGB2312 = nullptr;
    QAction* mnuCHINESEBIG5 = nullptr;
    QAction* mnuHEBREW = nullptr;
    QAction* mnuARABIC = nullptr;
    QAction* mnuGREEK = nullptr;
    QAction* mnuTURKISH = nullptr;
    QAction* mnuVIETNAMESE = nullptr;
    QAction* mnuTHAI = nullptr;
    QAction* mnuEASTEUROPE = nullptr;
    QAction* mnuRUSSIAN = nullptr;
    QAction* mnuMAC = nullptr;
    QAction* mnuBALTIC = nullptr;
    // After the sixteen, in their group: the file shown as the Unicode it is written in.
    QAction* mnuUnicodeSeparator = nullptr;
    QAction* mnuUnicode = nullptr;

    QMenu* mnuColor = nullptr;
    QAction* nmuFontSize = nullptr;
    QAction* mnuFontColor = nullptr;
    QAction* mnuOptionsSeparator = nullptr;
    QAction* mnuBGColor = nullptr;

    QMenu* mnuAbout = nullptr;
    QAction* mnuVellumo = nullptr;

public slots:
    void mnuOpenClick();
    void mnuShellExtClick();
    void mnuExitClick();

    void mnuOEMClick();
    void mnuANSIClick();
    void mnuSHIFTJISClick();
    void mnuHANGEULClick();
    void mnuGB2312Click();
    void mnuCHINESEBIG5Click();
    void mnuHEBREWClick();
    void mnuARABICClick();
    void mnuGREEKClick();
    void mnuTURKISHClick();
    void mnuVIETNAMESEClick();
    void mnuTHAIClick();
    void mnuEASTEUROPEClick();
    void mnuRUSSIANClick();
    void mnuMACClick();
    void mnuBALTICClick();
    void mnuUnicodeClick();

    void nmuFontSizeClick();
    void mnuFontColorClick();
    void mnuBGColorClick();

    void mnuVellumoClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createComponents();
    void createMenus();
    // The window's icon and the menu entries' pictures.
    void addPictures();
    void FormCreate(const std::filesystem::path& firstArgument);

    // Runs a command; an error it raises is shown by the error report and the program goes on.
    template <typename Command> void guarded(Command&& command);

    // The window's settings, or the text of the error that kept them from the file.
    std::optional<std::string> saveSettingsNow();
#ifndef QT_NO_SESSIONMANAGER
    void commitData(QSessionManager& manager);
#endif

    // Charset selection.
    void switchCharset(QAction* entry);
    // Checks the entry of the code, or "OEM (DOS)" when no entry has it.
    void checkCharsetEntry(CharsetCode code);
    void selectCharsetAtStartUp(CharsetCode code);
    // Checks "Unicode" when the view shows its text as Unicode, else the charset's entry.
    void checkShownEntry();

    // Scrolling: wheel units are summed and handed on as whole notches.
    void gatherWheel(int angleDelta);

    // Appearance.
    QFontDialog* fontDialog();
    QColorDialog* colorDialog();
    // The color the user confirms, starting on `current`; none when the dialog is cancelled.
    std::optional<ColorRef> pickColor(ColorRef current);

    // Loading.
    QFileDialog* openDialog();
    void openFile(const QString& path);
    void commandLineLoad(const std::filesystem::path& path);
    // Reads a file and shows it, as ANSI art when it is art, else as a document; returns what
    // the status bar should say was left out of it or is missing to draw it (empty when
    // nothing was).
    QString showFile(const std::filesystem::path& path);
    // Shows a document just read: as Unicode when it is, with its SAUCE record in the status
    // bar's tooltip.
    void showDocument(Document document);
    // Shows ANSI art just read, the same way.
    void showArtScreen(ArtScreen art);
    // Shows ANSI art being read, the same way; the view reads the rest while it is shown.
    void showArtReading(std::unique_ptr<AnsiArtReading> reading);
    // What the status bar says was left out of the art shown: the cut, the missing font.
    QString artLeftOut(const QString& cut) const;
    // Says in the status bar, once, that art being read went on below the rows it may have.
    void tellArtCut();
    // The SAUCE record's tooltip, and the charset entries that apply to what is shown.
    void showShownTextDetails(const QString& toolTip);

    std::filesystem::path settingsPath_;
    WindowPlacement placement_{*this};
    MenuStyle* menuStyle_ = nullptr;
    QLabel* statusLabel_ = nullptr;
    QActionGroup* charsetGroup_ = nullptr;
    InputPreview* inputPreview_ = nullptr;
    WheelAccumulator wheelSum_;
    // What the font dialog shows: whatever the user last confirmed in it, at the view's size.
    // Made at the dialog's first showing: matching it against the installed fonts is work the
    // window's first frame does not need.
    std::optional<QFont> fontDialogFont_;
    // The color dialog's custom colors for this run; made with the dialog.
    std::unique_ptr<CustomColors> customColors_;
    // The About window while it is shown.
    QPointer<TfmAbout> fmAbout_;

    // The missing screen fonts already told of on standard error: each is told once a run.
    QStringList toldFontProblems_;

    // The file shown, as the status bar names it; empty for the command line's, which it does
    // not name.
    QString shownFileName_;
    // Why the art shown is not drawn in its own font; empty when it is.
    QString artFontProblem_;
    // The art shown has been said to be cut.
    bool artCutTold_ = false;

    QString lastOpenPath_;
    QString lastOpenFilter_;

    // The menu entries and the files of their pictures, until the pictures are added.
    std::vector<std::pair<QAction*, const char*>> menuPictures_;
    bool picturesAdded_ = false;

    // Once a close has been refused for a failed save: the next one closes whatever happens.
    bool closeRefused_ = false;

    // While the application is told to quit (the session is ending): a close is not refused.
    bool quitting_ = false;
};

} // namespace vellumo
