#include "gui/TfmMain.h"

#include "core/ansi/AnsiArtFile.h"
#include "core/charsets/LineDecoder.h"
#include "core/document/DocumentReader.h"
#include "core/formats/ArtFileReader.h"
#include "core/settings/ProfileFile.h"
#include "core/settings/Settings.h"
#include "core/window/ErrorText.h"
#include "core/window/Mnemonics.h"
#include "gui/CustomColors.h"
#include "gui/ErrorReport.h"
#include "gui/InputPreview.h"
#include "gui/MenuIcon.h"
#include "gui/MenuStyle.h"
#include "gui/RegisterShellExtensionsCommand.h"
#include "gui/TextView.h"
#include "gui/WithoutQtPlugins.h"
#include "gui/about/TfmAbout.h"
#include "render/ColorConversion.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSessionManager>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

namespace vellumo {

namespace {

const QString kInitialStatus = QStringLiteral("Double click for select file");

// The filter's captions are shown as they stand; the patterns in the last parentheses are the
// ones the dialog applies ("*.*" would miss names without a dot here).
const QStringList kOpenFilters{
    QStringLiteral("NFO, DIZ, ASC files (*.nfo, *.diz, *.asc) (*.nfo *.diz *.asc)"),
    QStringLiteral("All files (*.*) (*)"),
};

constexpr int kStatusBarHeight = 19;

// What the status bar says of art that went on below the rows a screen holds: the rest is not
// shown, and the user should know. Empty for art shown whole.
QString cutNote(const AnsiScreen& screen) {
    if (!screen.wasCut()) {
        return {};
    }
    return QStringLiteral("Only the first %1 rows of the art are shown")
        .arg(static_cast<qulonglong>(screen.height()));
}

// The status of a file opened: its name, and what was left out of it.
QString openedStatus(const QString& file, const QString& note) {
    return note.isEmpty() ? file : file + QStringLiteral(" \u2014 ") + note;
}

// The title, author, group and date of a SAUCE record, its text fields read in code page 437
// as art tools write them; a date that is no calendar day is shown as it stands.
QString sauceToolTip(const SauceRecord& record) {
    const auto dos = makeLineDecoder(kOemCharset);
    const auto text = [&](const std::string& bytes) {
        std::u16string utf16;
        dos->appendUtf16(bytes, utf16);
        return QString::fromStdU16String(utf16);
    };
    return QStringLiteral("Title: ") + text(record.title) + QStringLiteral("\nAuthor: ") +
           text(record.author) + QStringLiteral("\nGroup: ") + text(record.group) +
           QStringLiteral("\nDate: ") + text(record.isoDate().value_or(record.date));
}
// The window's outer size before the stored one is applied: its designed client area inside
// its frame, which is also the first-run size. The start-up moves snap against the size the
// window really has, so a window stored flush with an edge reopens flush with it.
constexpr QSize kInitialOuterSize(Settings{}.width, Settings{}.height);

// Lines one wheel notch scrolls.
constexpr int kLinesPerNotch = 3;

// The font dialog's own font before the user picks one: the desktop's ordinary sans-serif face
// at 8 points, with no style or effects.
QFont initialDialogFont() {
    const QFont system = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    QFont font(QFontInfo(system).family());
    font.setPointSize(8);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // Named, so that the dialog selects the face's regular style instead of guessing one.
    font.setStyleName(QFontInfo(font).styleName());
    return font;
}

std::filesystem::path toPath(const QString& path) {
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

QString firstLocalFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) {
        return {};
    }
    for (const QUrl& url : mime->urls()) {
        if (url.isLocalFile()) {
            return url.toLocalFile();
        }
    }
    return {};
}

// Gives every entry of the menu bar and of its menus a mnemonic no sibling has.
void addMnemonics(const QList<QAction*>& actions) {
    std::vector<QAction*> entries;
    std::vector<std::string> captions;
    for (QAction* action : actions) {
        if (action->isSeparator()) {
            continue;
        }
        entries.push_back(action);
        captions.push_back(action->text().toStdString());
        if (QMenu* submenu = action->menu()) {
            addMnemonics(submenu->actions());
        }
    }
    const auto marked = withMnemonics(captions);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        entries[i]->setText(QString::fromStdString(marked[i]));
    }
}

// Notes, for the window's close, that the application has been told to quit - what the session
// manager does when the session ends, once the windows have saved - for as long as that request
// is being handled.
class QuitWatcher : public QObject {
public:
    QuitWatcher(QObject* parent, bool* quitting) : QObject(parent), quitting_(quitting) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::Quit) {
            *quitting_ = true;
            // Runs once the request has been handled, when it has not ended the program.
            QTimer::singleShot(0, this, [quitting = quitting_] { *quitting = false; });
        }
        return false;
    }

private:
    bool* quitting_;
};

void tellOnStandardError(const std::string& error) {
    std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()),
                 error.c_str());
}

} // namespace

TfmMain::TfmMain(std::filesystem::path settingsPath, std::filesystem::path firstArgument,
                 QWidget* parent)
    : QMainWindow(parent), settingsPath_(std::move(settingsPath)) {
    createComponents();
    {
        // The menu bar reads the picture of its overflow button as it is made. It is a PNG, which
        // Qt reads itself, yet to find out a picture's format Qt asks every image format plugin
        // it sees, which loads them all (and libjpeg with them).
        const WithoutQtPlugins noPlugins;
        createMenus();
    }
    FormCreate(firstArgument);
}

TfmMain::~TfmMain() = default;

void TfmMain::createComponents() {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(QStringLiteral("Vellumo"));
    // Not framed yet, so the widget's size is its outer size until the frame is known.
    resize(kInitialOuterSize);
    setAcceptDrops(true);

    Memo = new TextView(this);
    Memo->setObjectName(QStringLiteral("Memo"));
    setCentralWidget(Memo);
    connect(Memo, &TextView::doubleClicked, this, &TfmMain::mnuOpenClick);
    connect(Memo, &TextView::artRead, this, &TfmMain::tellArtCut);
    Memo->setOwnerScrollsVertically(true);

    inputPreview_ = new InputPreview(this);
    connect(inputPreview_, &InputPreview::keyPressed, this, &TfmMain::FormKeyDown);
    connect(inputPreview_, &InputPreview::wheelTurned, this, &TfmMain::gatherWheel);

    StatusBar = new QStatusBar(this);
    StatusBar->setObjectName(QStringLiteral("StatusBar"));
    StatusBar->setSizeGripEnabled(true);
    StatusBar->setFixedHeight(kStatusBarHeight);
    statusLabel_ = new QLabel(kInitialStatus, StatusBar);
    statusLabel_->setObjectName(QStringLiteral("StatusBarText"));
    // A long path must not widen the window.
    statusLabel_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    statusLabel_->setTextFormat(Qt::PlainText);
    StatusBar->addWidget(statusLabel_, 1);
    setStatusBar(StatusBar);

    lastOpenFilter_ = kOpenFilters.first();

#ifndef QT_NO_SESSIONMANAGER
    if (qGuiApp) {
        connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &TfmMain::commitData);
    }
#endif
    if (qApp) {
        qApp->installEventFilter(new QuitWatcher(this, &quitting_));
    }
}

void TfmMain::createMenus() {
    menuStyle_ = new MenuStyle;
    menuStyle_->setParent(this);
    QMenuBar* bar = menuBar();
    bar->setStyle(menuStyle_);

    const auto makeMenu = [this](QWidget* owner, const char* name, const QString& title) {
        auto* menu = new QMenu(title, owner);
        menu->setObjectName(QString::fromLatin1(name));
        menu->setStyle(menuStyle_);
        return menu;
    };
    const auto makeEntry = [this](QMenu* menu, const char* name, const QString& caption,
                                  const char* icon, void (TfmMain::*handler)()) {
        auto* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        if (icon) {
            menuPictures_.emplace_back(action, icon);
        }
        if (handler) {
            connect(action, &QAction::triggered, this, handler);
        }
        return action;
    };
    const auto makeSeparator = [](QMenu* menu, const char* name) {
        auto* separator = menu->addSeparator();
        separator->setObjectName(QString::fromLatin1(name));
        return separator;
    };

    mnuFile = makeMenu(bar, "mnuFile", QStringLiteral("File"));
    mnuOpen =
        makeEntry(mnuFile, "mnuOpen", QStringLiteral("Open"), "open.png", &TfmMain::mnuOpenClick);
    mnuSeparator1 = makeSeparator(mnuFile, "mnuSeparator1");
    mnuAssociate = makeMenu(mnuFile, "mnuAssociate", QStringLiteral("Associations"));
    mnuFile->addMenu(mnuAssociate);
    mnuShellExt =
        makeEntry(mnuAssociate, "mnuShellExt", QStringLiteral("Register Shell Extensions"),
                  "register.png", &TfmMain::mnuShellExtClick);
    mnuSeparator2 = makeSeparator(mnuFile, "mnuSeparator2");
    mnuExit =
        makeEntry(mnuFile, "mnuExit", QStringLiteral("E&xit"), "exit.png", &TfmMain::mnuExitClick);
    bar->addMenu(mnuFile);

    struct CharsetEntry {
        std::string_view component;
        QAction* TfmMain::*member;
        void (TfmMain::*handler)();
    };
    static constexpr CharsetEntry kEntries[] = {
        {"mnuOEM", &TfmMain::mnuOEM, &TfmMain::mnuOEMClick},
        {"mnuANSI", &TfmMain::mnuANSI, &TfmMain::mnuANSIClick},
        {"mnuSHIFTJIS", &TfmMain::mnuSHIFTJIS, &TfmMain::mnuSHIFTJISClick},
        {"mnuHANGEUL", &TfmMain::mnuHANGEUL, &TfmMain::mnuHANGEULClick},
        {"mnuGB2312", &TfmMain::mnuGB2312, &TfmMain::mnuGB2312Click},
        {"mnuCHINESEBIG5", &TfmMain::mnuCHINESEBIG5, &TfmMain::mnuCHINESEBIG5Click},
        {"mnuHEBREW", &TfmMain::mnuHEBREW, &TfmMain::mnuHEBREWClick},
        {"mnuARABIC", &TfmMain::mnuARABIC, &TfmMain::mnuARABICClick},
        {"mnuGREEK", &TfmMain::mnuGREEK, &TfmMain::mnuGREEKClick},
        {"mnuTURKISH", &TfmMain::mnuTURKISH, &TfmMain::mnuTURKISHClick},
        {"mnuVIETNAMESE", &TfmMain::mnuVIETNAMESE, &TfmMain::mnuVIETNAMESEClick},
        {"mnuTHAI", &TfmMain::mnuTHAI, &TfmMain::mnuTHAIClick},
        {"mnuEASTEUROPE", &TfmMain::mnuEASTEUROPE, &TfmMain::mnuEASTEUROPEClick},
        {"mnuRUSSIAN", &TfmMain::mnuRUSSIAN, &TfmMain::mnuRUSSIANClick},
        {"mnuMAC", &TfmMain::mnuMAC, &TfmMain::mnuMACClick},
        {"mnuBALTIC", &TfmMain::mnuBALTIC, &TfmMain::mnuBALTICClick},
    };
    mnuCharset = makeMenu(bar, "mnuCharset", QStringLiteral("Charset"));
    charsetGroup_ = new QActionGroup(this);
    charsetGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const Charset& charset : charsets()) {
        const auto entry =
            std::find_if(std::begin(kEntries), std::end(kEntries),
                         [&](const CharsetEntry& e) { return e.component == charset.component; });
        if (entry == std::end(kEntries)) {
            continue;
        }
        const std::string component(charset.component);
        QAction* action =
            makeEntry(mnuCharset, component.c_str(),
                      QString::fromUtf8(charset.caption.data(),
                                        static_cast<qsizetype>(charset.caption.size())),
                      nullptr, entry->handler);
        action->setCheckable(true);
        action->setData(static_cast<int>(charset.code));
        charsetGroup_->addAction(action);
        this->*(entry->member) = action;
        if (charset.code == kOemCharset) {
            Separator3 = makeSeparator(mnuCharset, "Separator3");
        }
    }
    mnuUnicodeSeparator = makeSeparator(mnuCharset, "mnuUnicodeSeparator");
    mnuUnicode = makeEntry(mnuCharset, "mnuUnicode", QStringLiteral("Unicode"), nullptr,
                           &TfmMain::mnuUnicodeClick);
    mnuUnicode->setCheckable(true);
    charsetGroup_->addAction(mnuUnicode);
    bar->addMenu(mnuCharset);

    mnuColor = makeMenu(bar, "mnuColor", QStringLiteral("Options"));
    nmuFontSize = makeEntry(mnuColor, "nmuFontSize", QStringLiteral("Font Size"), nullptr,
                            &TfmMain::nmuFontSizeClick);
    mnuFontColor = makeEntry(mnuColor, "mnuFontColor", QStringLiteral("Font Color"),
                             "font-color.png", &TfmMain::mnuFontColorClick);
    mnuOptionsSeparator = makeSeparator(mnuColor, "mnuOptionsSeparator");
    mnuBGColor = makeEntry(mnuColor, "mnuBGColor", QStringLiteral("Background Color"),
                           "background-color.png", &TfmMain::mnuBGColorClick);
    bar->addMenu(mnuColor);

    mnuAbout = makeMenu(bar, "mnuAbout", QStringLiteral("About"));
    mnuVellumo = makeEntry(mnuAbout, "mnuVellumo", QStringLiteral("Vellumo"), "about.png",
                           &TfmMain::mnuVellumoClick);
    bar->addMenu(mnuAbout);

    addMnemonics(bar->actions());
}

template <typename Command> void TfmMain::guarded(Command&& command) {
    try {
        command();
    } catch (const std::exception& error) {
        reportError(this, error.what());
    }
}

void TfmMain::FormCreate(const std::filesystem::path& firstArgument) {
    try {
        const ProfileFile file(settingsPath_);
        const Settings settings = loadSettings(file);
        placement_.restore(QPoint(settings.left, settings.top),
                           QSize(settings.width, settings.height));

        Memo->setFontPointSize(settings.fontSize);
        Memo->setTextColor(settings.fontColor);
        Memo->setBackgroundColor(settings.backgroundColor);
        selectCharsetAtStartUp(settings.charset);

        if (!firstArgument.empty()) {
            commandLineLoad(firstArgument);
        }
    } catch (const std::exception& error) {
        // The window is not shown yet: the report stands on its own.
        reportError(nullptr, error.what());
    }
}

QString TfmMain::statusText() const {
    return statusLabel_->text();
}

std::optional<std::string> TfmMain::saveSettingsNow() {
    try {
        const OuterBounds outer = placement_.outerBoundsToStore();
        Settings settings;
        settings.top = outer.position.y();
        settings.left = outer.position.x();
        settings.height = outer.size.height();
        settings.width = outer.size.width();
        settings.charset = Memo->charset();
        settings.fontSize = Memo->fontPointSize();
        settings.fontColor = Memo->textColor();
        settings.backgroundColor = Memo->backgroundColor();
        ProfileFile file(settingsPath_);
        saveSettings(file, settings);
        return std::nullopt;
    } catch (const std::exception& error) {
        return std::string(error.what());
    }
}

bool TfmMain::FormCloseQuery() {
    const auto error = saveSettingsNow();
    if (!error) {
        return true;
    }
    if (closeRefused_) {
        // The user has been told once: a window that cannot be closed is worse than settings
        // that are not kept. The write was tried again, in case the cause has gone meanwhile.
        tellOnStandardError(*error);
        return true;
    }
    closeRefused_ = true;
    reportError(this, withClosingFullStop(*error) +
                          "\nClosing the window again quits without saving the settings.");
    return false;
}

void TfmMain::closeEvent(QCloseEvent* event) {
    if (quitting_) {
        // The session is ending, and the session manager's save (commitData) has come first and
        // shown any failure: the window closes whatever the settings file does now, and no
        // message waits for a user who is logging out.
        if (const auto error = saveSettingsNow()) {
            tellOnStandardError(*error);
        }
        event->accept();
    } else if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

#ifndef QT_NO_SESSIONMANAGER
// The session manager's save before the session ends. The session ends whatever happens here:
// a failed save is shown where the session manager lets the program show it, but never stops
// the logout.
void TfmMain::commitData(QSessionManager& manager) {
    if (const auto error = saveSettingsNow()) {
        if (manager.allowsErrorInteraction()) {
            reportError(this, *error);
            manager.release();
        } else {
            tellOnStandardError(*error);
        }
    }
}
#endif

void TfmMain::mnuExitClick() {
    close();
}

void TfmMain::FormKeyDown(int key) {
    switch (key) {
    case Qt::Key_Escape:
        close();
        break;
    case Qt::Key_PageUp:
        Memo->scrollStep(TextView::ScrollStep::PageUp);
        break;
    case Qt::Key_PageDown:
        Memo->scrollStep(TextView::ScrollStep::PageDown);
        break;
    case Qt::Key_Up:
        Memo->scrollStep(TextView::ScrollStep::LineUp);
        break;
    case Qt::Key_Down:
        Memo->scrollStep(TextView::ScrollStep::LineDown);
        break;
    default:
        break;
    }
}

void TfmMain::FormMouseWheelDown() {
    for (int i = 0; i < kLinesPerNotch; ++i) {
        Memo->scrollStep(TextView::ScrollStep::LineDown);
    }
}

void TfmMain::FormMouseWheelUp() {
    for (int i = 0; i < kLinesPerNotch; ++i) {
        Memo->scrollStep(TextView::ScrollStep::LineUp);
    }
}

void TfmMain::gatherWheel(int angleDelta) {
    const int notches = wheelSum_.add(angleDelta);
    for (int i = 0; i < std::abs(notches); ++i) {
        if (notches > 0) {
            FormMouseWheelUp();
        } else {
            FormMouseWheelDown();
        }
    }
}

bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    // Placed as it is shown, at its final size and after the dialog has centred itself on the
    // window.
    if (watched == OpenDialog && event->type() == QEvent::Show) {
        placement_.placeOnMonitor(*OpenDialog);
    }
    return QMainWindow::eventFilter(watched, event);
}

QFileDialog* TfmMain::openDialog() {
    // Made at its first use: building the dialog costs more than the rest of the window.
    if (!OpenDialog) {
        OpenDialog = new QFileDialog(this);
        OpenDialog->setObjectName(QStringLiteral("OpenDialog"));
        OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
        OpenDialog->setOption(QFileDialog::HideNameFilterDetails);
        OpenDialog->setFileMode(QFileDialog::ExistingFile);
        OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
        OpenDialog->setNameFilters(kOpenFilters);
        OpenDialog->setFilter(OpenDialog->filter() | QDir::Hidden);
        OpenDialog->setSizeGripEnabled(true);
        OpenDialog->installEventFilter(this);
    }
    return OpenDialog;
}

void TfmMain::mnuOpenClick() {
    guarded([this] {
        QFileDialog* dialog = openDialog();
        // A cancelled showing leaves the next one where the last chosen file was.
        dialog->selectNameFilter(lastOpenFilter_);
        if (lastOpenPath_.isEmpty()) {
            dialog->selectFile(QString());
        } else {
            dialog->setDirectory(QFileInfo(lastOpenPath_).absolutePath());
            dialog->selectFile(lastOpenPath_);
        }
        if (dialog->exec() != QDialog::Accepted) {
            return;
        }
        const QStringList chosen = dialog->selectedFiles();
        if (chosen.isEmpty()) {
            return;
        }
        lastOpenPath_ = chosen.first();
        // The dialog names the filter by its shown caption; keep the full filter it came from.
        const QString shownFilter = dialog->selectedNameFilter();
        for (const QString& filter : kOpenFilters) {
            if (filter.startsWith(shownFilter)) {
                lastOpenFilter_ = filter;
            }
        }
        openFile(lastOpenPath_);
    });
}

void TfmMain::openFile(const QString& path) {
    guarded([&] {
        const QString absolute = QFileInfo(path).absoluteFilePath();
        const QString leftOut = showFile(toPath(absolute));
        shownFileName_ = absolute;
        statusLabel_->setText(openedStatus(absolute, leftOut));
    });
}

void TfmMain::commandLineLoad(const std::filesystem::path& path) {
    // The status bar goes on asking for a file, unless something was left out.
    shownFileName_.clear();
    if (const QString leftOut = showFile(path); !leftOut.isEmpty()) {
        statusLabel_->setText(leftOut);
    }
}

QString TfmMain::showFile(const std::filesystem::path& path) {
    OpenedArtFile art = openArtFile(path);
    if (art.reading) {
        showArtReading(std::move(art.reading));
    } else if (art.whole) {
        showArtScreen(std::move(*art.whole));
    } else {
        showDocument(openDocument(path));
        return {};
    }
    // The art is drawn all the same, in the text font: say why it does not look its own.
    artFontProblem_ = Memo->screenFontProblem();
    // Drawn in its screen font with glyphs of another font standing in: said on standard error
    // only, as the art looks much as it should.
    const QString note = Memo->screenFontNote();
    for (const QString& told : {artFontProblem_, note}) {
        if (!told.isEmpty() && !toldFontProblems_.contains(told)) {
            toldFontProblems_.append(told);
            tellOnStandardError(told.toStdString());
        }
    }
    const QString cut = cutNote(*Memo->ansiScreen());
    artCutTold_ = !cut.isEmpty();
    return artLeftOut(cut);
}

QString TfmMain::artLeftOut(const QString& cut) const {
    if (cut.isEmpty() || artFontProblem_.isEmpty()) {
        return cut.isEmpty() ? artFontProblem_ : cut;
    }
    return cut + QStringLiteral("; ") + artFontProblem_;
}

void TfmMain::tellArtCut() {
    const AnsiScreen* screen = Memo->ansiScreen();
    if (artCutTold_ || screen == nullptr || !screen->wasCut()) {
        return;
    }
    artCutTold_ = true;
    const QString leftOut = artLeftOut(cutNote(*screen));
    statusLabel_->setText(shownFileName_.isEmpty() ? leftOut
                                                   : openedStatus(shownFileName_, leftOut));
}

void TfmMain::showDocument(Document document) {
    const QString toolTip = document.sauce() ? sauceToolTip(*document.sauce()) : QString();
    Memo->setDocument(std::move(document));
    showShownTextDetails(toolTip);
}

void TfmMain::showArtScreen(ArtScreen art) {
    const QString toolTip = art.sauce ? sauceToolTip(*art.sauce) : QString();
    Memo->setArtScreen(std::move(art));
    showShownTextDetails(toolTip);
}

void TfmMain::showArtReading(std::unique_ptr<AnsiArtReading> reading) {
    const QString toolTip = reading->art().sauce ? sauceToolTip(*reading->art().sauce) : QString();
    Memo->setArtReading(std::move(reading));
    showShownTextDetails(toolTip);
}

void TfmMain::showShownTextDetails(const QString& toolTip) {
    StatusBar->setToolTip(toolTip);
    statusLabel_->setToolTip(toolTip);
    // ANSI art is bytes of a code page, never Unicode.
    mnuUnicode->setEnabled(Memo->ansiScreen() == nullptr);
    checkShownEntry();
}

void TfmMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!firstLocalFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TfmMain::dragMoveEvent(QDragMoveEvent* event) {
    if (!firstLocalFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TfmMain::dropEvent(QDropEvent* event) {
    const QString path = firstLocalFile(event->mimeData());
    if (path.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // Open once the drag has finished, so that an error report does not hold up the program
    // the file came from.
    QTimer::singleShot(0, this, [this, path] { openFile(path); });
}

void TfmMain::switchCharset(QAction* entry) {
    Memo->setCharset(static_cast<CharsetCode>(entry->data().toInt()));
    // A view that could not take the charset (it has said why) keeps its own, and the entry of
    // that one stays checked.
    checkShownEntry();
}

void TfmMain::mnuUnicodeClick() {
    Memo->showUnicode();
    checkShownEntry();
}

void TfmMain::checkShownEntry() {
    if (Memo->showsUnicode()) {
        mnuUnicode->setChecked(true);
    } else {
        checkCharsetEntry(Memo->charset());
    }
}

void TfmMain::checkCharsetEntry(CharsetCode code) {
    QAction* checked = mnuOEM;
    for (QAction* action : charsetGroup_->actions()) {
        if (action != mnuUnicode && action->data().toInt() == code) {
            checked = action;
        }
    }
    checked->setChecked(true);
}

void TfmMain::selectCharsetAtStartUp(CharsetCode code) {
    checkCharsetEntry(code);
    Memo->setCharset(code);
}

void TfmMain::mnuOEMClick() {
    switchCharset(mnuOEM);
}
void TfmMain::mnuANSIClick() {
    switchCharset(mnuANSI);
}
void TfmMain::mnuSHIFTJISClick() {
    switchCharset(mnuSHIFTJIS);
}
void TfmMain::mnuHANGEULClick() {
    switchCharset(mnuHANGEUL);
}
void TfmMain::mnuGB2312Click() {
    switchCharset(mnuGB2312);
}
void TfmMain::mnuCHINESEBIG5Click() {
    switchCharset(mnuCHINESEBIG5);
}
void TfmMain::mnuHEBREWClick() {
    switchCharset(mnuHEBREW);
}
void TfmMain::mnuARABICClick() {
    switchCharset(mnuARABIC);
}
void TfmMain::mnuGREEKClick() {
    switchCharset(mnuGREEK);
}
void TfmMain::mnuTURKISHClick() {
    switchCharset(mnuTURKISH);
}
void TfmMain::mnuVIETNAMESEClick() {
    switchCharset(mnuVIETNAMESE);
}
void TfmMain::mnuTHAIClick() {
    switchCharset(mnuTHAI);
}
void TfmMain::mnuEASTEUROPEClick() {
    switchCharset(mnuEASTEUROPE);
}
void TfmMain::mnuRUSSIANClick() {
    switchCharset(mnuRUSSIAN);
}
void TfmMain::mnuMACClick() {
    switchCharset(mnuMAC);
}
void TfmMain::mnuBALTICClick() {
    switchCharset(mnuBALTIC);
}

void TfmMain::mnuShellExtClick() {
    guarded([this] { registerShellExtensions(this); });
}

QFontDialog* TfmMain::fontDialog() {
    if (!FontDialog) {
        FontDialog = new QFontDialog(this);
        FontDialog->setObjectName(QStringLiteral("FontDialog"));
        FontDialog->setOption(QFontDialog::DontUseNativeDialog);
    }
    return FontDialog;
}

void TfmMain::nmuFontSizeClick() {
    guarded([this] {
        if (!fontDialogFont_) {
            fontDialogFont_ = initialDialogFont();
        }
        fontDialogFont_->setPointSize(Memo->shownPointSize());
        QFontDialog* dialog = fontDialog();
        dialog->setCurrentFont(*fontDialogFont_);
        if (dialog->exec() != QDialog::Accepted) {
            return;
        }
        // Face, style and effects stay in the dialog for the next time; the view takes only the
        // size, in whole points.
        fontDialogFont_ = dialog->selectedFont();
        const int points = qRound(fontDialogFont_->pointSizeF());
        if (points > 0) {
            Memo->setFontPointSize(points);
        }
    });
}

QColorDialog* TfmMain::colorDialog() {
    if (!ColorDialog) {
        ColorDialog = new QColorDialog(this);
        ColorDialog->setObjectName(QStringLiteral("ColorDialog"));
        ColorDialog->setOption(QColorDialog::DontUseNativeDialog);
        customColors_ = std::make_unique<CustomColors>();
    }
    return ColorDialog;
}

std::optional<ColorRef> TfmMain::pickColor(ColorRef current) {
    QColorDialog* dialog = colorDialog();
    // Custom colors defined in a cancelled showing must not outlive it.
    const QList<QColor> custom = CustomColors::offered();
    dialog->setCurrentColor(colorFromRef(current));
    if (dialog->exec() == QDialog::Accepted) {
        return colorRefFrom(dialog->selectedColor());
    }
    CustomColors::offer(custom);
    return std::nullopt;
}

void TfmMain::mnuFontColorClick() {
    guarded([this] {
        if (const auto color = pickColor(Memo->textColor())) {
            Memo->setTextColor(*color);
        }
    });
}

void TfmMain::mnuBGColorClick() {
    guarded([this] {
        if (const auto color = pickColor(Memo->backgroundColor())) {
            Memo->setBackgroundColor(*color);
        }
    });
}

void TfmMain::mnuVellumoClick() {
    guarded([this] { TfmAbout::showAbout(this, fmAbout_); });
}

void TfmMain::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    placement_.moved();
}

void TfmMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    placement_.resized();
}

void TfmMain::addPictures() {
    for (const auto& [entry, name] : menuPictures_) {
        entry->setIcon(menuIcon(QStringLiteral(":/icons/menu/") + QString::fromLatin1(name)));
    }
    menuPictures_.clear();
    QIcon icon;
    for (const auto* name : {":/icons/vellumo-16.png", ":/icons/vellumo-32.png",
                             ":/icons/vellumo-48.png", ":/icons/vellumo-256.png"}) {
        if (QFile::exists(QString::fromLatin1(name))) {
            icon.addFile(QString::fromLatin1(name));
        }
    }
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
}

void TfmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!picturesAdded_) {
        picturesAdded_ = true;
        // Once the window is on the screen: no picture is in its first frame, and decoding them,
        // then handing the window system the icon in all its sizes, takes as long as the rest of
        // the window's way to the screen.
        QTimer::singleShot(0, this, [this] {
            const WithoutQtPlugins noPlugins;
            addPictures();
        });
    }
    // No control has the focus until the user clicks into the view, so the window holds it
    // itself: the menu bar hands the focus back to whoever had it when it is walked by keyboard,
    // and with nobody to hand it to it would keep it, and the keys, for good.
    if (!focusWidget()) {
        setFocus(Qt::OtherFocusReason);
    }
    inputPreview_->attach();
    placement_.shown();
}

} // namespace vellumo
