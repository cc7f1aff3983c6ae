#!/usr/bin/env python3
"""Writes the widget library's icons and pictures; the glyphs come from the Fluent UI System Icons (MIT).

Run by hand after installing the icon package outside the repository:

    mkdir -p /tmp/fluent-icons && cd /tmp/fluent-icons && npm install @fluentui/svg-icons
    python3 tools/generate_fluent_resources.py /tmp/fluent-icons/node_modules/@fluentui/svg-icons

Every icon name of the library maps to one glyph of that set; the script writes
<name>_black.svg (#000000) and <name>_white.svg (#FFFFFF) into
resources/fluentqt/images/icons/ and removes any other file there. It also writes the small
pictures of the check box, spin box, tree view, table header, colour dialog and info bar, the colour
dialog's hue panel and the acrylic noise texture. The build only uses the committed files and
never needs npm.
"""

import random
import re
import struct
import sys
import zlib
from colorsys import hsv_to_rgb
from pathlib import Path

# icon name -> glyph of the Fluent UI System Icons ("<glyph>_<size>_<style>.svg").
# "Filled" or "Solid" names take the filled style, everything else the regular one.
GLYPHS = {
    "Up": "arrow_up",
    "Add": "add",
    "Bus": "vehicle_bus",
    "Car": "vehicle_car",
    "Cut": "cut",
    "IOT": "iot",
    "Pin": "pin",
    "Tag": "tag",
    "VPN": "shield_lock",
    "Cafe": "drink_coffee",
    "Chat": "chat",
    "Copy": "copy",
    "Code": "code",
    "Down": "arrow_down",
    "Edit": "edit",
    "Flag": "flag",
    "Font": "text_font",
    "Game": "games",
    "Help": "question_circle",
    "Hide": "eye_off",
    "Home": "home",
    "Info": "info",
    "Leaf": "leaf_two",
    "Link": "link",
    "Mail": "mail",
    "Menu": "navigation",
    "Mute": "speaker_mute",
    "More": "more_horizontal",
    "Move": "arrow_move",
    "Play": "play",
    "Save": "save",
    "Send": "send",
    "Sync": "arrow_sync",
    "Unit": "ruler",
    "View": "eye",
    "Wifi": "wifi_1",
    "Zoom": "zoom_fit",
    "Album": "image_multiple",
    "Brush": "paint_brush",
    "Broom": "broom",
    "Close": "dismiss",
    "Cloud": "cloud",
    "Embed": "code_block",
    "Globe": "globe",
    "Heart": "heart",
    "Label": "tag_multiple",
    "Media": "video_clip",
    "Movie": "movies_and_tv",
    "Music": "music_note_2",
    "Robot": "bot",
    "Pause": "pause",
    "Paste": "clipboard_paste",
    "Photo": "image",
    "Phone": "call",
    "Print": "print",
    "Share": "share",
    "Tiles": "grid",
    "Unpin": "pin_off",
    "Video": "video",
    "Train": "vehicle_subway",
    "AddTo": "add_square",
    "Accept": "checkmark",
    "Camera": "camera",
    "Cancel": "dismiss_circle",
    "Delete": "delete",
    "Folder": "folder",
    "Filter": "filter",
    "Market": "building_shop",
    "Scroll": "arrow_autofit_height",
    "Layout": "layout_row_two",
    "GitHub": "code_circle",
    "Update": "arrow_clockwise",
    "Remove": "subtract",
    "Return": "arrow_hook_up_left",
    "People": "people",
    "QRCode": "qr_code",
    "Ringer": "alert_on",
    "Rotate": "arrow_rotate_clockwise",
    "Search": "search",
    "Volume": "speaker_2",
    "Frigid": "weather_snowflake",
    "SaveAs": "save_edit",
    "ZoomIn": "zoom_in",
    "Connect": "plug_connected",
    "History": "history",
    "Setting": "settings",
    "Palette": "color",
    "Message": "chat_multiple",
    "FitPage": "document_fit",
    "ZoomOut": "zoom_out",
    "Airplane": "airplane",
    "Asterisk": "text_asterisk",
    "Calories": "food_apple",
    "Calendar": "calendar_ltr",
    "Feedback": "person_feedback",
    "BookShelf": "library",
    "Minimize": "subtract",
    "CheckBox": "checkbox_checked",
    "Document": "document",
    "Language": "local_language",
    "Download": "arrow_download",
    "Question": "question",
    "Speakers": "speaker_1",
    "DateTime": "calendar_clock",
    "FontSize": "text_font_size",
    "HomeFill": "home:filled",
    "PageLeft": "arrow_previous",
    "SaveCopy": "save_copy",
    "SendFill": "send:filled",
    "SkipBack": "previous",
    "SpeedOff": "timer_off",
    "Alignment": "align_left",
    "Bluetooth": "bluetooth",
    "Completed": "checkmark_circle",
    "Constract": "dark_theme",
    "Headphone": "headphones",
    "Megaphone": "megaphone",
    "Projector": "projection_screen",
    "Education": "hat_graduation",
    "LeftArrow": "arrow_left",
    "EraseTool": "eraser_tool",
    "PageRight": "arrow_next",
    "PlaySolid": "play:filled",
    "Highlight": "highlight",
    "FolderAdd": "folder_add",
    "PauseBold": "pause:filled",
    "PencilInk": "inking_tool",
    "PieSingle": "data_pie",
    "QuickNote": "note",
    "SpeedHigh": "top_speed",
    "StopWatch": "timer",
    "ZipFolder": "folder_zip",
    "Basketball": "sport_basketball",
    "Brightness": "brightness_high",
    "Dictionary": "book_open",
    "Microphone": "mic",
    "ChevronDown": "chevron_down",
    "FullScreen": "full_screen_maximize",
    "MixVolumes": "speaker_settings",
    "RemoveFrom": "subtract_square",
    "RightArrow": "arrow_right",
    "QuietHours": "weather_moon",
    "Fingerprint": "fingerprint",
    "Application": "app_generic",
    "Certificate": "certificate",
    "Transparent": "transparency_square",
    "ImageExport": "image_arrow_forward",
    "SpeedMedium": "gauge",
    "LibraryFill": "library:filled",
    "MusicFolder": "folder_open",
    "PowerButton": "power",
    "SkipForward": "next",
    "CareUpSolid": "caret_up:filled",
    "AcceptMedium": "checkmark:filled",
    "CancelMedium": "dismiss:filled",
    "ChevronRight": "chevron_right",
    "ClippingTool": "screenshot",
    "SearchMirror": "search_visual",
    "ShoppingCart": "cart",
    "FontIncrease": "font_increase",
    "BackToWindow": "full_screen_minimize",
    "CommandPrompt": "window_console",
    "CloudDownload": "cloud_arrow_down",
    "DictionaryAdd": "book_add",
    "CareDownSolid": "caret_down:filled",
    "CareLeftSolid": "caret_left:filled",
    "ClearSelection": "select_all_off",
    "DeveloperTools": "wrench",
    "BackgroundColor": "color_background",
    "CareRightSolid": "caret_right:filled",
    "ChevronDownMed": "chevron_down:filled",
    "ChevronRightMed": "chevron_right:filled",
    "EmojiTabSymbols": "emoji",
    "ExpressiveInputEntry": "keyboard",
}

# Pictures of the widgets: folder -> file stem -> glyph; each gets _black and _white files.
WIDGET_GLYPHS = {
    "check_box": {"Accept": "checkmark_16_filled", "PartialAccept": "subtract_16_filled"},
    "spin_box": {"Up": "chevron_up_12_filled", "Down": "chevron_down_12_filled"},
    "tree_view": {"TreeViewOpen": "chevron_down_12_regular", "TreeViewClose": "chevron_right_12_regular"},
    "table_view": {"Up": "chevron_up_12_regular", "Down": "chevron_down_12_regular"},
    "color_dialog": {"Clear": "dismiss_16_regular"},
}

# Info bar icons: a disc over the whole 2048 box with a glyph on it.
INFO_BAR = {
    "Info": (("#00b7c3", "#ffffff"), ("#29f7ff", "#000")),
    "Success": (("#0F7B0F", "#ffffff"), ("#6CCB5F", "#000")),
    "Warning": (("#9D5D00", "#ffffff"), ("#FCE100", "#000")),
    "Error": (("#C42B1C", "#ffffff"), ("#FF99A4", "#000")),
}
INFO_GLYPHS = {
    "Info": '<circle cx="1024" cy="600" r="112" fill="{g}"/>'
            '<rect x="928" y="832" width="192" height="704" rx="96" fill="{g}"/>',
    "Success": '<path d="M576 1056l320 320 608-640" fill="none" stroke="{g}" stroke-width="176" '
               'stroke-linecap="round" stroke-linejoin="round"/>',
    "Warning": '<rect x="928" y="480" width="192" height="704" rx="96" fill="{g}"/>'
               '<circle cx="1024" cy="1448" r="112" fill="{g}"/>',
    "Error": '<path d="M704 704l640 640M1344 704l-640 640" fill="none" stroke="{g}" stroke-width="176" '
             'stroke-linecap="round"/>',
}

SIZES = ("20", "24", "16")
COLORS = {"black": "#000000", "white": "#FFFFFF"}


def glyph_file(icons: Path, glyph: str) -> Path:
    name, _, style = glyph.partition(":")
    style = style or "regular"
    for size in SIZES:
        candidate = icons / f"{name}_{size}_{style}.svg"
        if candidate.is_file():
            return candidate
    raise SystemExit(f"glyph not found: {glyph}")


def colored(svg: str, color: str) -> str:
    # The set's paths carry no fill of their own; one fill on the root colours them all.
    svg = re.sub(r'\sfill="[^"]*"', "", svg)
    return svg.replace("<svg ", f'<svg fill="{color}" ', 1)


def png(width: int, height: int, rows) -> bytes:
    """An RGBA PNG from rows of bytes (4 per pixel)."""
    raw = b"".join(b"\x00" + bytes(row) for row in rows)

    def chunk(kind: bytes, data: bytes) -> bytes:
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def hue_panel() -> bytes:
    # Hue 0..359 from left to right, saturation 255 at the top row to 0 at the bottom, value 255.
    rows = []
    for y in range(256):
        s = (255 - y) / 255
        row = bytearray()
        for x in range(256):
            r, g, b = hsv_to_rgb((x * 359 / 255) / 360, s, 1.0)
            row += bytes((round(r * 255), round(g * 255), round(b * 255), 255))
        rows.append(row)
    return png(256, 256, rows)


def noise() -> bytes:
    # Fine grey grain on a few levels (keeps the file small), seeded so a rerun changes nothing.
    rng = random.Random(20240517)
    rows = []
    for _ in range(600):
        row = bytearray()
        for _ in range(800):
            v = max(0, min(255, 128 + 24 * round(rng.gauss(0, 1.6))))
            row += bytes((v, v, v, 255))
        rows.append(row)
    return png(800, 600, rows)


def write_pictures(icons: Path, images: Path) -> None:
    for folder, glyphs in WIDGET_GLYPHS.items():
        target_dir = images / folder
        target_dir.mkdir(parents=True, exist_ok=True)
        for stem, glyph in glyphs.items():
            svg = (icons / f"{glyph}.svg").read_text(encoding="utf-8")
            for variant, color in COLORS.items():
                (target_dir / f"{stem}_{variant}.svg").write_text(colored(svg, color) + "\n", encoding="utf-8")
    info = images / "info_bar"
    info.mkdir(parents=True, exist_ok=True)
    for name, themes in INFO_BAR.items():
        for suffix, (disc, glyph) in zip(("light", "dark"), themes):
            body = f'<circle cx="1024" cy="1024" r="1024" fill="{disc}"/>' + INFO_GLYPHS[name].format(g=glyph)
            svg = ('<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 2048 2048">'
                   + body + "</svg>\n")
            (info / f"{name}_{suffix}.svg").write_text(svg, encoding="utf-8")
    (images / "color_dialog" / "HuePanel.png").write_bytes(hue_panel())
    acrylic = images / "acrylic"
    acrylic.mkdir(parents=True, exist_ok=True)
    (acrylic / "noise.png").write_bytes(noise())


def main() -> None:
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    package = Path(sys.argv[1])
    icons = package / "icons"
    images = Path(__file__).resolve().parent.parent / "resources" / "fluentqt" / "images"
    write_pictures(icons, images)
    out = images / "icons"
    out.mkdir(parents=True, exist_ok=True)
    written = set()
    for name, glyph in GLYPHS.items():
        svg = glyph_file(icons, glyph).read_text(encoding="utf-8")
        for variant, color in COLORS.items():
            target = out / f"{name}_{variant}.svg"
            target.write_text(colored(svg, color) + "\n", encoding="utf-8")
            written.add(target.name)
    for stale in out.iterdir():
        if stale.name not in written:
            stale.unlink()
    print(f"{len(GLYPHS)} icons, {len(written)} files in {out}")


if __name__ == "__main__":
    main()
