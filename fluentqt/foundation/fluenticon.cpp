/*
 * Builds QIcons that draw one of the library's SVG icons, and maps each icon value to its resource
 * path. Each fluentIcon overload wraps a new FluentIconEngine, and the QIcon takes ownership of
 * it. The engine then calls fluentIconPath on every draw, which looks up the name table and picks
 * the white or black file for the resolved theme. screenDevicePixelRatio gives the engine a usable
 * pixel ratio even when no GUI application or screen exists.
 */
#include "fluentqt/foundation/fluenticon.h"

#include "fluentqt/foundation/fluenticonengine.h"
#include "fluentqt/foundation/thememanager.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>
#include <iterator>

namespace FluentQt {

namespace {

// Indexed by the integer value of FluentIcon, so the position of each name must match the order in
// which the enum is declared. Each name is the stem of an SVG file under :/fluentqt/images/icons/.
const char *const kIconNames[] = {
        "Up", "Add", "Bus", "Car", "Cut",
        "IOT", "Pin", "Tag", "VPN", "Cafe",
        "Chat", "Copy", "Code", "Down", "Edit",
        "Flag", "Font", "Game", "Help", "Hide",
        "Home", "Info", "Leaf", "Link", "Mail",
        "Menu", "Mute", "More", "Move", "Play",
        "Save", "Send", "Sync", "Unit", "View",
        "Wifi", "Zoom", "Album", "Brush", "Broom",
        "Close", "Cloud", "Embed", "Globe", "Heart",
        "Label", "Media", "Movie", "Music", "Robot",
        "Pause", "Paste", "Photo", "Phone", "Print",
        "Share", "Tiles", "Unpin", "Video", "Train",
        "AddTo", "Accept", "Camera", "Cancel", "Delete",
        "Folder", "Filter", "Market", "Scroll", "Layout",
        "GitHub", "Update", "Remove", "Return", "People",
        "QRCode", "Ringer", "Rotate", "Search", "Volume",
        "Frigid", "SaveAs", "ZoomIn", "Connect", "History",
        "Setting", "Palette", "Message", "FitPage", "ZoomOut",
        "Airplane", "Asterisk", "Calories", "Calendar", "Feedback",
        "BookShelf", "Minimize", "CheckBox", "Document", "Language",
        "Download", "Question", "Speakers", "DateTime", "FontSize",
        "HomeFill", "PageLeft", "SaveCopy", "SendFill", "SkipBack",
        "SpeedOff", "Alignment", "Bluetooth", "Completed", "Constract",
        "Headphone", "Megaphone", "Projector", "Education", "LeftArrow",
        "EraseTool", "PageRight", "PlaySolid", "BookShelf", "Highlight",
        "FolderAdd", "PauseBold", "PencilInk", "PieSingle", "QuickNote",
        "SpeedHigh", "StopWatch", "ZipFolder", "Basketball", "Brightness",
        "Dictionary", "Microphone", "ChevronDown", "FullScreen", "MixVolumes",
        "RemoveFrom", "RightArrow", "QuietHours", "Fingerprint", "Application",
        "Certificate", "Transparent", "ImageExport", "SpeedMedium", "LibraryFill",
        "MusicFolder", "PowerButton", "SkipForward", "CareUpSolid", "AcceptMedium",
        "CancelMedium", "ChevronRight", "ClippingTool", "SearchMirror", "ShoppingCart",
        "FontIncrease", "BackToWindow", "CommandPrompt", "CloudDownload", "DictionaryAdd",
        "CareDownSolid", "CareLeftSolid", "ClearSelection", "DeveloperTools", "BackgroundColor",
        "CareRightSolid", "ChevronDownMed", "ChevronRightMed", "EmojiTabSymbols", "ExpressiveInputEntry",
};
constexpr int kIconCount = int(std::size(kIconNames));
// Fails the build if a name is added or removed without this count being updated.
static_assert(kIconCount == 175);

} // namespace

QIcon fluentIcon(FluentIcon icon, Theme theme)
{
    // An invalid QColor tells the engine to draw the SVG's own colours, with no tint.
    return QIcon(new FluentIconEngine(icon, theme, QColor()));
}

QIcon fluentIcon(FluentIcon icon, const QColor &tint)
{
    // Auto leaves the choice of file to the theme in force when the icon is drawn. The tint then
    // recolours whatever that file draws.
    return QIcon(new FluentIconEngine(icon, Theme::Auto, tint));
}

QIcon fluentIcon(FluentIcon icon, Theme theme, const QColor &tint)
{
    return QIcon(new FluentIconEngine(icon, theme, tint));
}

QString fluentIconName(FluentIcon icon)
{
    const int id = int(icon);
    // Values outside the table, such as integers cast to FluentIcon, give the name "Icon" instead
    // of reading past the end of the array.
    if (id < 0 || id >= kIconCount)
        return QStringLiteral("Icon");
    return QString::fromLatin1(kIconNames[id]);
}

QString fluentIconPath(FluentIcon icon, Theme theme)
{
    // Auto is resolved first. For example, index 1 ("Add") gives
    // ":/fluentqt/images/icons/Add_white.svg" under Dark and "Add_black.svg" under any other
    // resolved theme.
    return QStringLiteral(":/fluentqt/images/icons/%1_%2.svg")
        .arg(fluentIconName(icon), resolvedTheme(theme) == Theme::Dark ? QStringLiteral("white") : QStringLiteral("black"));
}

qreal screenDevicePixelRatio()
{
    // Without a QGuiApplication there is no screen to ask about, so 1.0 is returned.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        return 1.0;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 1.0;
    const qreal ratio = screen->devicePixelRatio();
    // Rejects NaN, infinite, zero and negative ratios, so callers can use the result to size
    // pixmaps without checking it.
    return std::isfinite(ratio) && ratio > 0 ? ratio : 1.0;
}

} // namespace FluentQt
