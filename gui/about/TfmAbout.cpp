#include "gui/about/TfmAbout.h"

#include "gui/about/EtchedBevel.h"
#include "gui/about/LinkLabel.h"

#include <QBitmap>
#include <QCloseEvent>
#include <QDate>
#include <QDesktopServices>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>
#include <QStringList>
#include <QUrl>
#include <QVersionNumber>

namespace vellumo {

namespace {

// Reserved example addresses: the makers publish no real ones. Both are short enough to show
// whole in their labels.
constexpr char kMailAddress[] = "brisvel@example.org";
constexpr char kWebAddress[] = "https://example.org";
// Already percent-encoded, and handed on exactly so.
constexpr char kMailSubject[] = "?subject=Brisvel%20Vellumo";

// The version as major.minor, the way the program has always named its releases.
QString versionLine() {
    const QVersionNumber version = QVersionNumber::fromString(QStringLiteral(VELLUMO_VERSION));
    return QStringLiteral("Vellumo v%1.%2 Final")
        .arg(version.majorVersion())
        .arg(version.minorVersion());
}

// The release date as day.month.year, day and month in two digits.
QString releaseLine() {
    const QDate date = QDate::fromString(QStringLiteral(VELLUMO_RELEASE_DATE), Qt::ISODate);
    return QStringLiteral("Release: ") + date.toString(QStringLiteral("dd.MM.yyyy"));
}

QFont windowFont() {
    // "Tahoma" at 11 pixels where it exists. Tahoma is close to a condensed Verdana, and
    // DejaVu Sans Condensed to a condensed Vera, its free twin: with it the texts fit the fixed
    // layout as they were measured for; plain DejaVu Sans is too wide. The size is in pixels so
    // that the layout holds at any screen resolution.
    QFont font;
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    return font;
}

// The logo with the color of its bottom-left pixel keyed out, so the window shows through.
// A picture larger than `box` is shrunk to fit it, keeping its proportions.
QPixmap logoPixmap(QSize box) {
    const QImage image =
        QImage(QStringLiteral(":/logo/about.png")).convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) {
        return {};
    }
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setMask(
        pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
    if (pixmap.width() > box.width() || pixmap.height() > box.height()) {
        pixmap = pixmap.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    return pixmap;
}

// The frame the window manager puts around a top-level window; none before it has framed it.
QMargins frameOf(const QWidget& window) {
    const QRect frame = window.frameGeometry();
    const QRect client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(),
            frame.right() - client.right(), frame.bottom() - client.bottom()};
}

void openLink(const QByteArray& encoded) {
    // Whether a program took the link is not looked at: one that cannot be opened is ignored.
    static_cast<void>(QDesktopServices::openUrl(QUrl::fromEncoded(encoded, QUrl::StrictMode)));
}

} // namespace

TfmAbout::TfmAbout(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("fmAbout"));
    setWindowTitle(QStringLiteral("About Vellumo"));
    setFont(windowFont());
    setFixedSize(268, 129);
    setModal(true);

    Image = new QLabel(this);
    Image->setObjectName(QStringLiteral("Image"));
    Image->setGeometry(6, 0, 100, 105);
    Image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Image->setPixmap(logoPixmap(Image->size()));

    Bevel = new EtchedBevel(this);
    Bevel->setObjectName(QStringLiteral("Bevel"));
    Bevel->setGeometry(0, height() - 19, width(), 19);

    lbInfo = new QLabel(this);
    lbInfo->setObjectName(QStringLiteral("lbInfo"));
    lbInfo->setGeometry(114, 12, 139, 85);
    lbInfo->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbInfo->setWordWrap(true);
    // Plain text: the "&" is a character here, not a mnemonic mark.
    lbInfo->setTextFormat(Qt::PlainText);
    const QStringList lines{
        versionLine(),
        releaseLine(),
        QStringLiteral("Brisvel / Vellumo team"),
        QString(),
        QStringLiteral("Simple NFO, DIZ & ASC"),
        QStringLiteral("file viewer in diff charsets"),
    };
    lbInfo->setText(lines.join(QLatin1Char('\n')));

    lbMailTo = new LinkLabel(QStringLiteral("mailto:") + QLatin1String(kMailAddress), this);
    lbMailTo->setObjectName(QStringLiteral("lbMailTo"));
    lbMailTo->setGeometry(120, 113, 145, 15);
    lbMailTo->setAlignment(Qt::AlignRight | Qt::AlignTop);
    connect(lbMailTo, &LinkLabel::clicked, this, &TfmAbout::lbMailToClick);

    lbURL = new LinkLabel(QLatin1String(kWebAddress), this);
    lbURL->setObjectName(QStringLiteral("lbURL"));
    lbURL->setGeometry(3, 113, 118, 17);
    lbURL->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    connect(lbURL, &LinkLabel::clicked, this, &TfmAbout::lbURLClick);
}

void TfmAbout::showAbout(QWidget* owner, QPointer<TfmAbout>& fmAbout) {
    if (!fmAbout) {
        fmAbout = new TfmAbout(owner);
    }
    const QPointer<TfmAbout> shown = fmAbout;
    // Placed before it is shown, so that Qt's own guess at where a dialog goes is not taken.
    shown->centreOnOwner();
    shown->exec();
    // The showing is over and no handler of the window is running any more: a released window
    // goes now rather than at the next turn of the event loop, so a showing that follows at
    // once cannot find it half-gone. A window that went with its owner is not touched, nor is
    // the owner's `fmAbout`.
    if (shown && shown->released_) {
        if (fmAbout == shown) {
            fmAbout = nullptr;
        }
        delete shown.data();
    }
}

void TfmAbout::centreOnOwner() {
    const QWidget* owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (!owner) {
        return;
    }
    QMargins frame = frameOf(*this);
    if (frame.isNull()) {
        frame = frameOf(*owner);
    }
    const QRect around = owner->frameGeometry();
    const QSize outer = size().grownBy(frame);
    centredWith_ = frame;
    // A top-level window's position is that of its outer frame.
    move(around.left() + (around.width() - outer.width()) / 2,
         around.top() + (around.height() - outer.height()) / 2);
}

bool TfmAbout::event(QEvent* event) {
    const bool handled = QDialog::event(event);
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
        // The window manager has framed the window, or framed it otherwise than guessed.
        if (isVisible() && !frameOf(*this).isNull() && frameOf(*this) != centredWith_) {
            centreOnOwner();
        }
        break;
    default:
        break;
    }
    return handled;
}

void TfmAbout::keyPressEvent(QKeyEvent* event) {
    FormKeyPress(event);
}

void TfmAbout::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event); // hides the window and ends the modal showing
    if (event->isAccepted()) {
        FormClose();
    }
}

void TfmAbout::FormKeyPress(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Every other key does nothing, Enter included: the window has no default button.
    event->accept();
}

void TfmAbout::FormClose() {
    released_ = true;
    deleteLater();
}

void TfmAbout::lbMailToClick() {
    openLink(QByteArray("mailto:") + kMailAddress + kMailSubject);
}

void TfmAbout::lbURLClick() {
    openLink(QByteArray(kWebAddress));
}

} // namespace vellumo
