#!/usr/bin/env python3
"""Writes the widget library's qss templates, one light and one dark file per template.

    python3 tools/generate_fluent_qss.py

Each template is one function below that returns its text for the light or the dark theme,
so both themes are kept side by side. The files land in resources/fluentqt/qss/{light,dark}/
and are committed; the build never runs this script. The style-sheet manager fills the
placeholders @accentColor, --ThemeColorPrimary .. --ThemeColorLight3 and --FontFamilies.

The look: Fluent — 4 to 8 px corners, 1 px subtle borders (a slightly darker bottom edge on
light controls, a lighter top edge on dark ones), accent-coloured focus lines and checked
states, translucent control fills over the window's mica-like background.
"""

from pathlib import Path


def sel(widget, *names, suffix=""):
    """A selector list: widget[fqw="Name"]suffix for each name."""
    return ",\n".join(f'{widget}[fqw="{n}"]{suffix}' for n in names)


def rule(selectors, body):
    lines = [line.strip() for line in body.strip().splitlines() if line.strip()]
    return selectors + " {\n" + "".join(f"    {line}\n" for line in lines) + "}\n"


class Theme:
    def __init__(self, dark):
        self.dark = dark

    def __call__(self, light, dark):
        return dark if self.dark else light

    # Shared values of the standard control fill.
    @property
    def text(self):
        return self("black", "white")

    @property
    def control(self):
        return self("rgba(255, 255, 255, 0.7)", "rgba(255, 255, 255, 0.0605)")

    @property
    def control_hover(self):
        return self("rgba(249, 249, 249, 0.5)", "rgba(255, 255, 255, 0.0837)")

    @property
    def control_border(self):
        # border colour, then the accented edge (bottom in light, top in dark)
        return self(("rgba(0, 0, 0, 0.073)", "border-bottom", "rgba(0, 0, 0, 0.183)"),
                    ("rgba(255, 255, 255, 0.053)", "border-top", "rgba(255, 255, 255, 0.08)"))

    @property
    def subtle_hover(self):
        return self("rgba(0, 0, 0, 9)", "rgba(255, 255, 255, 9)")

    @property
    def subtle_pressed(self):
        return self("rgba(0, 0, 0, 6)", "rgba(255, 255, 255, 6)")


# ---------------------------------------------------------------------------------------------

def global_(t):
    return rule("QWidget", f"""
        font-family: --FontFamilies;
        color: {t('#1f1f1f', '#f3f3f3')};
    """)


STANDARD_PUSH = ["PushButton", "TogglePushButton", "TransparentPushButton", "TransparentTogglePushButton",
                 "DropDownPushButton", "TransparentDropDownPushButton"]
STANDARD_TOOL = ["ToolButton", "ToggleToolButton", "TransparentToolButton", "TransparentToggleToolButton",
                 "DropDownToolButton", "TransparentDropDownToolButton"]
PRIMARY_PUSH = ["PrimaryPushButton", "PrimaryDropDownPushButton"]
PRIMARY_TOOL = ["PrimaryToolButton", "PrimaryDropDownToolButton"]
TOGGLE_PUSH = ["TogglePushButton", "TransparentTogglePushButton"]
TOGGLE_TOOL = ["ToggleToolButton", "TransparentToggleToolButton"]
TRANSPARENT_PUSH = ["TransparentPushButton", "TransparentTogglePushButton", "TransparentDropDownPushButton"]
TRANSPARENT_TOOL = ["TransparentToolButton", "TransparentToggleToolButton", "TransparentDropDownToolButton"]


def button(t):
    border, edge, edge_color = t.control_border
    std = (sel("QPushButton", *STANDARD_PUSH) + ",\n" + sel("QToolButton", *STANDARD_TOOL) + ",\n"
           + sel("QPushButton", "SplitDropButton") + ",\n" + sel("QToolButton", "SplitDropButton") + ",\n"
           + 'QPushButton#splitPushButton,\nQToolButton#splitToolButton')
    std_states = lambda s: (sel("QPushButton", *STANDARD_PUSH, suffix=s) + ",\n" + sel("QToolButton", *STANDARD_TOOL, suffix=s)
                            + ",\n" + sel("QToolButton", "SplitDropButton", suffix=s)
                            + f",\nQPushButton#splitPushButton{s},\nQToolButton#splitToolButton{s}")
    out = []
    # 1. Standard group.
    out.append(rule(std, f"""
        color: {t.text};
        background: {t.control};
        border: 1px solid {border};
        {edge}: 1px solid {edge_color};
        border-radius: 5px;
        padding: 5px 12px 6px 12px;
        outline: none;
    """))
    out.append(rule(std_states(":hover"), f"background: {t.control_hover};"))
    out.append(rule(std_states(":pressed"), t("""
        color: rgba(0, 0, 0, 0.63);
        background: rgba(249, 249, 249, 0.3);
        border-bottom: 1px solid rgba(0, 0, 0, 0.073);
    """, """
        color: rgba(255, 255, 255, 0.786);
        background: rgba(255, 255, 255, 0.0326);
        border-top: 1px solid rgba(255, 255, 255, 0.053);
    """)))
    out.append(rule(std_states(":disabled"), t("""
        color: rgba(0, 0, 0, 0.36);
        background: rgba(249, 249, 249, 0.3);
        border: 1px solid rgba(0, 0, 0, 0.06);
        border-bottom: 1px solid rgba(0, 0, 0, 0.06);
    """, """
        color: rgba(255, 255, 255, 0.3628);
        background: rgba(255, 255, 255, 0.0419);
        border: 1px solid rgba(255, 255, 255, 0.053);
        border-top: 1px solid rgba(255, 255, 255, 0.053);
    """)))
    # 2. Tool buttons of the standard group. Their 32 x 32 minimum is the widgets' own: a min-width or
    # min-height here would count the content only, grow by padding and border, and on every repolish
    # replace whatever minimum or fixed size the widget or its user set.
    out.append(rule(sel("QToolButton", *STANDARD_TOOL, "PillToolButton"), "padding: 5px 9px 6px 8px;"))
    # 3. Placeholder text.
    out.append(rule('QPushButton[fqw="PushButton"][isPlaceholderText="true"]',
                    f"color: {t('rgba(0, 0, 0, 0.6063)', 'rgba(255, 255, 255, 0.6063)')};"))
    # 4. Left padding by icon.
    with_icon = ["PushButton", "TransparentPushButton", "TogglePushButton", "TransparentTogglePushButton", "PillPushButton"]
    out.append(rule(sel("QPushButton", *with_icon, suffix='[hasIcon="false"]'), "padding: 5px 12px 6px 12px;"))
    out.append(rule(sel("QPushButton", *with_icon, "PrimaryPushButton", suffix='[hasIcon="true"]'), "padding: 5px 12px 6px 36px;"))
    # 5. Accent group, toggles while checked.
    acc = (sel("QPushButton", *PRIMARY_PUSH) + ",\n" + sel("QToolButton", *PRIMARY_TOOL) + ",\n"
           + sel("QPushButton", "PrimarySplitDropButton") + ",\n" + sel("QToolButton", "PrimarySplitDropButton") + ",\n"
           + "QPushButton#primarySplitPushButton,\nQToolButton#primarySplitToolButton,\n"
           + sel("QPushButton", *TOGGLE_PUSH, suffix=":checked") + ",\n" + sel("QToolButton", *TOGGLE_TOOL, suffix=":checked"))

    def acc_state(s):
        return (sel("QPushButton", *PRIMARY_PUSH, suffix=s) + ",\n" + sel("QToolButton", *PRIMARY_TOOL, suffix=s) + ",\n"
                + sel("QToolButton", "PrimarySplitDropButton", suffix=s) + ",\n"
                + f"QPushButton#primarySplitPushButton{s},\nQToolButton#primarySplitToolButton{s},\n"
                + sel("QPushButton", *TOGGLE_PUSH, suffix=":checked" + s) + ",\n"
                + sel("QToolButton", *TOGGLE_TOOL, suffix=":checked" + s))
    out.append(rule(acc, f"""
        color: {t('white', 'black')};
        background-color: --ThemeColorPrimary;
        border: 1px solid --ThemeColorLight1;
        border-bottom: 1px solid {t('--ThemeColorDark1', '--ThemeColorLight2')};
        border-radius: 5px;
        padding: 5px 12px 6px 12px;
        outline: none;
    """))
    out.append(rule(sel("QToolButton", *PRIMARY_TOOL), "padding: 5px 9px 6px 8px;"))
    out.append(rule(acc_state(":hover"), t("""
        background-color: --ThemeColorLight1;
        border: 1px solid --ThemeColorLight2;
        border-bottom: 1px solid --ThemeColorDark1;
    """, """
        background-color: --ThemeColorDark1;
        border: 1px solid --ThemeColorLight1;
        border-bottom: 1px solid --ThemeColorLight2;
    """)))
    out.append(rule(acc_state(":pressed"), t("""
        color: rgba(255, 255, 255, 0.63);
        background-color: --ThemeColorLight3;
        border: 1px solid --ThemeColorLight3;
    """, """
        color: rgba(0, 0, 0, 0.63);
        background-color: --ThemeColorDark2;
        border: 1px solid --ThemeColorDark2;
    """)))
    out.append(rule(acc_state(":disabled"), t("""
        color: rgba(255, 255, 255, 0.9);
        background-color: rgb(205, 205, 205);
        border: 1px solid rgb(205, 205, 205);
    """, """
        color: rgba(255, 255, 255, 0.43);
        background-color: rgb(52, 52, 52);
        border: 1px solid rgb(52, 52, 52);
    """)))
    # 6. Checked toggles keep their icon padding.
    out.append(rule(sel("QPushButton", *TOGGLE_PUSH, suffix='[hasIcon="true"]:checked'), "padding: 5px 12px 6px 36px;"))
    # 7. Hyperlink button.
    out.append(rule('QPushButton[fqw="HyperlinkButton"]', f"""
        padding: {t('6px 12px 6px 12px', '5px 12px 6px 12px')};
        color: @accentColor;
        border: none;
        border-radius: 6px;
        background-color: transparent;
    """))
    out.append(rule('QPushButton[fqw="HyperlinkButton"][hasIcon="true"]', "padding-left: 36px;"))
    out.append(rule('QPushButton[fqw="HyperlinkButton"]:hover', f"background-color: {t('rgba(0, 0, 0, 10)', 'rgba(255, 255, 255, 10)')};"))
    out.append(rule('QPushButton[fqw="HyperlinkButton"]:pressed', t("""
        color: @accentColor;
        background-color: rgba(0, 0, 0, 6);
    """, """
        color: --ThemeColorDark1;
        background-color: rgba(255, 255, 255, 7);
    """)))
    out.append(rule('QPushButton[fqw="HyperlinkButton"]:disabled', f"""
        color: {t('rgba(0, 0, 0, 0.43)', 'rgba(255, 255, 255, 0.43)')};
        background-color: transparent;
    """))
    # 8. Transparent group (after the standard group, so it wins).
    tr = sel("QPushButton", *TRANSPARENT_PUSH) + ",\n" + sel("QToolButton", *TRANSPARENT_TOOL)
    tr_state = lambda s: sel("QPushButton", *TRANSPARENT_PUSH, suffix=s) + ",\n" + sel("QToolButton", *TRANSPARENT_TOOL, suffix=s)
    out.append(rule(tr, f"""
        background-color: transparent;
        border: none;
        border-radius: {t('5px', '4px')};
        margin: 0;
    """))
    out.append(rule(tr_state(":hover"), f"background-color: {t.subtle_hover};"))
    out.append(rule(tr_state(":pressed"), f"background-color: {t.subtle_pressed};"))
    out.append(rule(tr_state(":disabled"), f"""
        color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.3628)')};
        background-color: transparent;
    """))
    # Transparent toggles take the accent look again once checked.
    out.append(rule(sel("QPushButton", "TransparentTogglePushButton", suffix=":checked") + ",\n"
                    + sel("QToolButton", "TransparentToggleToolButton", suffix=":checked"), f"""
        color: {t('white', 'black')};
        background-color: --ThemeColorPrimary;
        border: 1px solid --ThemeColorLight1;
        border-bottom: 1px solid {t('--ThemeColorDark1', '--ThemeColorLight2')};
    """))
    # Drop-down buttons make room for the chevron.
    out.append(rule(sel("QToolButton", "DropDownToolButton", "PrimaryDropDownToolButton", "TransparentDropDownToolButton"),
                    "padding: 5px 31px 6px 8px;"))
    dd_push = ["DropDownPushButton", "PrimaryDropDownPushButton", "TransparentDropDownPushButton"]
    out.append(rule(sel("QPushButton", *dd_push), "padding: 5px 31px 6px 12px;"))
    out.append(rule(sel("QPushButton", *dd_push, suffix='[hasIcon="true"]'), "padding: 5px 31px 6px 36px;"))
    # Split buttons: the drop half has no left edge, the main half no right corners.
    out.append(rule(sel("QToolButton", "SplitDropButton", "PrimarySplitDropButton"), """
        padding: 0;
        border-left: none;
        border-top-left-radius: 0;
        border-bottom-left-radius: 0;
    """))
    out.append(rule("QPushButton#splitPushButton,\nQToolButton#splitToolButton,\n"
                    "QPushButton#primarySplitPushButton,\nQToolButton#primarySplitToolButton", t("""
        border-top-right-radius: 0;
        border-bottom-right-radius: 0;
    """, """
        border-top-right-radius: 0;
        border-bottom-right-radius: 0;
        border-right-color: rgba(255, 255, 255, 0.08);
    """)))
    out.append(rule("QPushButton#splitPushButton:pressed,\nQToolButton#splitToolButton:pressed,\n"
                    + sel("QToolButton", "SplitDropButton", suffix=":pressed"),
                    t("border-bottom: 1px solid rgba(0, 0, 0, 0.183);", "border-top: 1px solid rgba(255, 255, 255, 0.08);")))
    out.append(rule("QPushButton#primarySplitPushButton,\nQToolButton#primarySplitToolButton",
                    t("border-right: 1px solid --ThemeColorLight3;", "border-right-color: --ThemeColorDark3;")))
    out.append(rule("QPushButton#primarySplitPushButton:pressed,\nQToolButton#primarySplitToolButton:pressed",
                    t("border-bottom: 1px solid --ThemeColorDark1;", "border-right: 1px solid --ThemeColorLight2;")))
    if not t.dark:
        out.append(rule(sel("QToolButton", "PrimarySplitDropButton", suffix=":pressed"), "border-bottom: 1px solid --ThemeColorDark1;"))
    # Pill buttons: the standard text and sizes, no frame in any state.
    pill = sel("QPushButton", "PillPushButton") + ",\n" + sel("QToolButton", "PillToolButton")
    out.append(rule(pill, f"""
        color: {t.text};
        background: transparent;
        border: none;
        border-radius: 5px;
        padding: 5px 12px 6px 12px;
        outline: none;
    """))
    out.append(rule(sel("QToolButton", "PillToolButton"), "padding: 5px 9px 6px 8px;"))
    out.append(rule(sel("QPushButton", "PillPushButton", suffix=":pressed") + ",\n"
                    + sel("QToolButton", "PillToolButton", suffix=":pressed"),
                    f"color: {t('rgba(0, 0, 0, 0.63)', 'rgba(255, 255, 255, 0.786)')};"))
    out.append(rule(sel("QPushButton", "PillPushButton", suffix=":disabled") + ",\n"
                    + sel("QToolButton", "PillToolButton", suffix=":disabled"),
                    f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.3628)')};"))
    # Self-painted faces: the style-name table sends them to the global template, so these rules
    # only reach a widget that registers for this template explicitly.
    faces = ["FilledPushButton", "FilledToolButton", "OutlinedPushButton", "OutlinedToolButton", "TextPushButton",
             "TextToolButton", "RoundPushButton", "RoundToolButton", "LuminaPushButton", "HyperlinkToolButton", "Tag", "Chip"]
    out.append(rule(sel("QAbstractButton", *faces), f"""
        color: {t.text};
        background: transparent;
        border: none;
        padding: 5px 12px 6px 12px;
        outline: none;
    """))
    out.append(rule(sel("QAbstractButton", "FilledPushButton", "FilledToolButton", "OutlinedPushButton", "OutlinedToolButton",
                        "TextPushButton", "TextToolButton", "Tag", suffix='[severity="error"]'),
                    f"color: {t('#c42b1c', '#ff99a4')};"))
    out.append(rule(sel("QAbstractButton", "FilledPushButton", "FilledToolButton", "OutlinedPushButton", "OutlinedToolButton",
                        "TextPushButton", "TextToolButton", "Tag", suffix='[severity="success"]'),
                    f"color: {t('#0f7b0f', '#6ccb5f')};"))
    out.append(rule(sel("QAbstractButton", "FilledPushButton", "FilledToolButton", "OutlinedPushButton", "OutlinedToolButton",
                        "TextPushButton", "TextToolButton", "Tag", suffix='[severity="warning"]'),
                    f"color: {t('#9d5d00', '#fce100')};"))
    out.append(rule(sel("QAbstractButton", "LuminaPushButton", "RoundPushButton", "Tag", "Chip", suffix='[hasIcon="true"]'),
                    "padding-left: 36px;"))
    # Radio buttons paint themselves; the rule sizes them and sets the font.
    out.append(rule('QRadioButton[fqw="RadioButton"]', f"""
        min-height: 24px;
        max-height: 24px;
        background-color: transparent;
        font: 14px --FontFamilies;
        color: {t.text};
        spacing: 8px;
    """))
    out.append(rule('QRadioButton[fqw="RadioButton"]:disabled', f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.3628)')};"))
    # Small frameless helpers of other widgets.
    helpers = ["FolderRemoveButton", "ExpandButton", "CommandButton", "MoreActionsButton"]
    out.append(rule(sel("QAbstractButton", *helpers), f"""
        background-color: transparent;
        border: none;
        border-radius: 5px;
        margin: 0;
        color: {t.text};
    """))
    out.append(rule(sel("QAbstractButton", *helpers, suffix=":hover"), f"background-color: {t.subtle_hover};"))
    out.append(rule(sel("QAbstractButton", *helpers, suffix=":pressed"), f"background-color: {t.subtle_pressed};"))
    out.append(rule(sel("QAbstractButton", *helpers, suffix=":checked"), f"background-color: {t('rgba(0, 0, 0, 12)', 'rgba(255, 255, 255, 12)')};"))
    out.append(rule(sel("QAbstractButton", *helpers, suffix=":disabled"), f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.3628)')};"))
    # A checked command button is accent-filled; its paint draws white (light) or black (dark) on it.
    out.append(rule('QAbstractButton[fqw="CommandButton"]:checked', f"""
        color: {t('white', 'black')};
        background-color: @accentColor;
        border: 1px solid --ThemeColorLight1;
        border-bottom: 1px solid {t('--ThemeColorDark1', '--ThemeColorLight2')};
        border-radius: 5px;
        padding: 5px 12px 6px 12px;
    """))
    out.append(rule('QAbstractButton[fqw="CommandButton"]:checked:hover',
                    f"background-color: {t('--ThemeColorLight1', '--ThemeColorDark1')};"))
    out.append(rule('QAbstractButton[fqw="CommandButton"]:checked:pressed', t("""
        color: rgba(255, 255, 255, 0.63);
        background-color: --ThemeColorLight3;
    """, """
        color: rgba(0, 0, 0, 0.63);
        background-color: --ThemeColorDark2;
    """)))
    out.append(rule('QAbstractButton[fqw="CommandButton"]:checked:disabled', t("""
        color: rgba(255, 255, 255, 0.9);
        background-color: rgb(205, 205, 205);
    """, """
        color: rgba(255, 255, 255, 0.43);
        background-color: rgb(52, 52, 52);
    """)))
    out.append(rule(sel("QWidget", "CommandBar", "CommandBarView", "CommandViewBar"), "background-color: transparent;\nborder: none;"))
    return "\n".join(out)


def label(t):
    names = ["BodyLabel", "StrongBodyLabel", "SubtitleLabel", "TitleLabel", "LargeTitleLabel", "DisplayLabel"]
    out = [rule(sel("QLabel", *names), f"""
        color: {t.text};
        background-color: transparent;
    """)]
    out.append(rule(sel("QLabel", *names, suffix=":disabled"), f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.3628)')};"))
    out.append(rule('QLabel[fqw="CaptionLabel"]', f"""
        color: {t('rgba(0, 0, 0, 0.6063)', 'rgba(255, 255, 255, 0.786)')};
        background-color: transparent;
    """))
    out.append(rule('QLabel[fqw="CaptionLabel"]:disabled', f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.3628)')};"))
    out.append(rule(sel("QWidget", "ImageLabel", "AcrylicLabel", "AvatarWidget"), "background-color: transparent;\nborder: none;"))
    out.append(rule('QLabel[fqw="BreadcrumbSeparator"]', f"""
        color: {t('rgba(0, 0, 0, 0.6063)', 'rgba(255, 255, 255, 0.6063)')};
        background-color: transparent;
    """))
    out.append(rule('QLabel[fqw="HyperlinkLabel"]', """
        color: @accentColor;
        border: none;
        background-color: transparent;
        text-align: left;
        padding: 0;
        margin: 0;
    """))
    out.append(rule('QLabel[fqw="HyperlinkLabel"][underline="true"]', "text-decoration: underline;"))
    out.append(rule('QLabel[fqw="HyperlinkLabel"][underline="false"]', "text-decoration: none;"))
    out.append(rule('QLabel[fqw="HyperlinkLabel"]:hover', f"color: {t('--ThemeColorDark1', '--ThemeColorLight1')};"))
    out.append(rule('QLabel[fqw="HyperlinkLabel"]:pressed', f"color: {t('--ThemeColorDark2', '--ThemeColorLight2')};"))
    return "\n".join(out)


def line_edit(t):
    all8 = ["LineEdit", "AcrylicLineEdit", "SearchLineEdit", "AcrylicSearchLineEdit", "PasswordLineEdit"]
    texts = ["TextEdit", "PlainTextEdit", "TextBrowser"]
    every = sel("QLineEdit", *all8) + ",\n" + sel("QTextEdit", "TextEdit", "TextBrowser") + ",\n" + sel("QPlainTextEdit", "PlainTextEdit")
    every_state = lambda s: (sel("QLineEdit", *all8, suffix=s) + ",\n" + sel("QTextEdit", "TextEdit", "TextBrowser", suffix=s)
                             + ",\n" + sel("QPlainTextEdit", "PlainTextEdit", suffix=s))
    # No min-height: the line edits fix their own height of 33 (a 32 px minimum plus the 1 px
    # borders would make them 34), and a caller's minimum on a text edit survives a theme change.
    out = [rule(every, t("""
        color: black;
        font: 14px --FontFamilies;
        border: 1px solid rgba(0, 0, 0, 13);
        border-bottom: 1px solid rgba(0, 0, 0, 100);
        border-radius: 5px;
        padding: 0px 10px;
        background-color: rgba(255, 255, 255, 0.7);
        selection-background-color: --ThemeColorLight1;
    """, """
        color: white;
        font: 14px --FontFamilies;
        border: 1px solid rgba(255, 255, 255, 0.08);
        border-bottom: 1px solid rgba(255, 255, 255, 0.5442);
        border-radius: 5px;
        padding: 0px 10px;
        background-color: rgba(255, 255, 255, 0.0605);
        selection-background-color: @accentColor;
        selection-color: black;
    """))]
    out.append(rule(every_state(":hover"), f"background-color: {t.control_hover};"))
    if t.dark:
        out.append(rule(sel("QLineEdit", *all8, suffix='[transparent="true"]:focus'), """
            background-color: rgba(30, 30, 30, 0.7);
            border-bottom: 1px solid rgba(255, 255, 255, 0.08);
        """))
        out.append(rule(sel("QLineEdit", *all8, suffix=":focus") + ",\n"
                        + sel("QLineEdit", *all8, suffix='[transparent="false"]:focus'), """
            background-color: rgb(31, 31, 31);
            border-bottom: 1px solid rgba(255, 255, 255, 0.08);
        """))
        # A transparent edit keeps its translucent focus fill; this rule wins by order.
        out.append(rule(sel("QLineEdit", *all8, suffix='[transparent="true"]:focus'), "background-color: rgba(30, 30, 30, 0.7);"))
    else:
        out.append(rule(sel("QLineEdit", *all8, suffix=":focus"), """
            border-bottom: 1px solid rgba(0, 0, 0, 13);
            background-color: white;
        """))
    out.append(rule(every_state(":disabled"), t("""
        color: rgba(0, 0, 0, 92);
        background-color: rgba(249, 249, 249, 0.3);
        border: 1px solid rgba(0, 0, 0, 13);
        border-bottom: 1px solid rgba(0, 0, 0, 13);
    """, """
        color: rgba(255, 255, 255, 92);
        background-color: rgba(255, 255, 255, 0.0419);
        border: 1px solid rgba(255, 255, 255, 0.0698);
    """)))
    out.append(rule("QToolButton#lineEditButton,\nQPushButton#lineEditButton", """
        background-color: transparent;
        border-radius: 4px;
        border: none;
        margin: 0;
    """))
    out.append(rule("QToolButton#lineEditButton:hover,\nQPushButton#lineEditButton:hover", f"background-color: {t.subtle_hover};"))
    out.append(rule("QToolButton#lineEditButton:pressed,\nQPushButton#lineEditButton:pressed", f"background-color: {t.subtle_pressed};"))
    # Text edits: inner padding and the accent focus edge.
    text_sel = sel("QTextEdit", "TextEdit", "TextBrowser") + ",\n" + sel("QPlainTextEdit", "PlainTextEdit")
    text_focus = sel("QTextEdit", "TextEdit", "TextBrowser", suffix=":focus") + ",\n" + sel("QPlainTextEdit", "PlainTextEdit", suffix=":focus")
    out.append(rule(text_sel, "padding: 2px 3px 2px 8px;"))
    out.append(rule(text_focus, f"""
        border-bottom: 1px solid @accentColor;
        background-color: {t('white', 'rgba(30, 30, 30, 0.7)')};
    """))
    return "\n".join(out)


def card_widget(t):
    return rule(sel("QWidget", "CardWidget", "SimpleCardWidget", "HeaderCardWidget"), """
        background-color: transparent;
        border: none;
    """)


def menu(t):
    out = [rule(sel("QMenu", "RoundMenu", "CheckableMenu", "SystemTrayMenu", "ComboBoxMenu", "AcrylicMenu", "AcrylicCheckableMenu",
                    "AcrylicSystemTrayMenu", "AcrylicCheckableSystemTrayMenu", "AcrylicLineEditMenu", "AcrylicCompleterMenu",
                    "AcrylicComboBoxMenu"), """
        background-color: transparent;
        border: none;
    """)]
    lw = 'QListWidget[fqw="MenuActionListWidget"]'
    out.append(rule(lw, f"""
        border: 1px solid {t('rgba(0, 0, 0, 0.1)', 'rgba(255, 255, 255, 0.1)')};
        border-radius: 9px;
        background-color: {t('rgb(249, 249, 249)', 'rgb(43, 43, 43)')};
        outline: none;
        font: 14px --FontFamilies;
    """))
    out.append(rule(f'{lw}[transparent="true"]', "background-color: transparent;"))
    out.append(rule(f"{lw}::item", f"""
        padding-left: 10px;
        padding-right: 10px;
        border-radius: 5px;
        margin-left: 6px;
        margin-right: 6px;
        border: none;
        color: {t.text};
    """))
    out.append(rule(f"{lw}::item:disabled", f"""
        padding-left: 10px;
        padding-right: 10px;
        border-radius: 5px;
        border: none;
        color: {t('rgba(0, 0, 0, 112)', 'rgba(255, 255, 255, 0.4)')};
    """))
    out.append(rule(f"{lw}::item:hover", f"background-color: {t('rgba(0, 0, 0, 9)', 'rgba(255, 255, 255, 0.08)')};"))
    out.append(rule(f"{lw}::item:selected", f"""
        background-color: {t('rgba(0, 0, 0, 7)', 'rgba(255, 255, 255, 0.08)')};
        color: {t.text};
    """))
    out.append(rule(f"{lw}::item:selected:active", f"""
        background-color: {t('rgba(0, 0, 0, 0.06)', 'rgba(255, 255, 255, 0.06)')};
        color: {t('rgba(0, 0, 0, 0.7)', 'rgba(255, 255, 255, 0.7)')};
    """))
    if not t.dark:
        out.append(rule("QListWidget#commandListWidget", "border-color: rgb(233, 233, 233);"))
    out.append(rule('QListWidget#completerListWidget[dropDown="true"],\n'
                    'QListWidget#commandListWidget[dropDown="true"][long="false"]', """
        border-top-left-radius: 0px;
        border-top-right-radius: 0px;
    """))
    out.append(rule('QListWidget#commandListWidget[dropDown="true"][long="true"]', """
        border-top-left-radius: 9px;
        border-top-right-radius: 0px;
    """))
    out.append(rule('QListWidget#commandListWidget[dropDown="false"][long="true"]', """
        border-bottom-left-radius: 9px;
        border-bottom-right-radius: 0px;
    """))
    out.append(rule('QListWidget#completerListWidget[dropDown="false"],\n'
                    'QListWidget#commandListWidget[dropDown="false"][long="false"]', """
        border-bottom-left-radius: 0px;
        border-bottom-right-radius: 0px;
    """))
    out.append(rule("QListWidget#completerListWidget::item,\nQListWidget#comboListWidget::item", "margin-top: 4px;"))
    out.append(rule("QListWidget#checkableListWidget::item", "padding-left: 36px;"))
    return "\n".join(out)


def combo_box(t):
    border, edge, edge_color = t.control_border
    names = ["ComboBox", "AcrylicComboBox", "ModelComboBox", "EditableComboBox", "AcrylicEditableComboBox", "EditableModelComboBox"]
    base = sel("QPushButton", *names) + ",\n" + sel("QLineEdit", *names)
    state = lambda s: sel("QPushButton", *names, suffix=s) + ",\n" + sel("QLineEdit", *names, suffix=s)
    out = [rule(base, f"""
        border: 1px solid {border};
        {edge}: 1px solid {edge_color};
        border-radius: 5px;
        padding: 5px 31px 6px 11px;
        font: 14px --FontFamilies;
        color: {t.text};
        background-color: {t.control};
        text-align: left;
        outline: none;
    """)]
    out.append(rule(state(":hover"), f"background-color: {t.control_hover};"))
    out.append(rule(state(":pressed"), t("""
        background-color: rgba(249, 249, 249, 0.3);
        border-bottom: 1px solid rgba(0, 0, 0, 0.073);
        color: rgba(0, 0, 0, 0.63);
    """, """
        background-color: rgba(255, 255, 255, 0.0326);
        border-top: 1px solid rgba(255, 255, 255, 0.053);
        color: rgba(255, 255, 255, 0.63);
    """)))
    out.append(rule(state(":disabled"), t("""
        color: rgba(0, 0, 0, 0.36);
        background: rgba(249, 249, 249, 0.3);
        border: 1px solid rgba(0, 0, 0, 0.06);
    """, """
        color: rgba(255, 255, 255, 0.3628);
        background: rgba(255, 255, 255, 0.0419);
        border: 1px solid rgba(255, 255, 255, 0.053);
    """)))
    out.append(rule(state('[isPlaceholderText="true"]'), f"color: {t('rgba(0, 0, 0, 0.6063)', 'rgba(255, 255, 255, 0.6063)')};"))
    # Editable boxes are line edits: an accent-free focus fill like the other edits.
    out.append(rule(sel("QLineEdit", "EditableComboBox", "AcrylicEditableComboBox", "EditableModelComboBox", suffix=":focus"),
                    t("border-bottom: 1px solid rgba(0, 0, 0, 13);\nbackground-color: white;",
                      "border-top: 1px solid rgba(255, 255, 255, 0.053);\nbackground-color: rgb(31, 31, 31);")))
    out.append(rule(sel("QMenu", "ComboBoxMenu", "AcrylicComboBoxMenu"), "background-color: transparent;\nborder: none;"))
    out.append(rule("QListWidget#comboListWidget::item", "margin-top: 4px;"))
    return "\n".join(out)


def check_box(t):
    # Qt adds the 1 px left margin to min-width: the box is at least 28 x 22.
    return "\n".join([
        rule('QCheckBox[fqw="CheckBox"]', f"""
            color: {t.text};
            font: 14px --FontFamilies;
            spacing: 8px;
            min-width: 27px;
            min-height: 22px;
            outline: none;
            margin-left: 1px;
        """),
        rule('QCheckBox[fqw="CheckBox"]::indicator', """
            width: 18px;
            height: 18px;
            border-radius: 5px;
            border: 1px solid transparent;
            background-color: transparent;
        """),
        rule('QCheckBox[fqw="CheckBox"]:disabled', f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.36)')};"),
    ])


def slider(t):
    names = ["Slider", "ClickableSlider"]

    def grad(a, b, back):
        return (f"qradialgradient(spread:pad, cx:0.5, cy:0.5, radius:0.5, fx:0.5, fy:0.5, "
                f"stop:0 @accentColor, stop:{a} @accentColor, stop:{b} {back}, stop:1 {back})")
    back = t("rgb(255, 255, 255)", "rgb(69, 69, 69)")
    out = []
    for orient, size, groove, page, margin in (("horizontal", "min-height", "height", "sub-page", "margin: -9px 0;"),
                                               ("vertical", "min-width", "width", "add-page", "margin: 0 -9px;")):
        s = lambda suffix: sel("QSlider", *names, suffix=suffix)
        out.append(rule(s(f":{orient}"), f"{size}: 24px;"))
        out.append(rule(s(f"::groove:{orient}"), f"""
            {groove}: 4px;
            background-color: {t('rgba(0, 0, 0, 100)', 'rgb(158, 159, 159)')};
            border-radius: 2px;
        """))
        out.append(rule(s(f"::{page}:{orient}"), f"""
            background: @accentColor;
            {groove}: 4px;
            border-radius: 2px;
        """))
        if orient == "horizontal":
            dims = t("width: 20px;\nmin-height: 24px;", "width: 21px;\nmin-height: 22px;")
        else:
            dims = t("height: 20px;\nmin-width: 24px;", "height: 20px;\nmin-width: 22px;")
        out.append(rule(s(f"::handle:{orient}"), f"""
            border: 1px solid {t('rgb(222, 222, 222)', 'rgb(58, 58, 58)')};
            {dims}
            {margin}
            border-radius: 11px;
            background: {grad(t('0.48', '0.5'), t('0.55', '0.6'), back)};
        """))
        out.append(rule(s(f"::handle:{orient}:hover"), f"background: {grad(t('0.55', '0.6'), t('0.65', '0.7'), back)};"))
        out.append(rule(s(f"::handle:{orient}:pressed"), f"background: {grad('0.4', '0.5', back)};"))
        if not t.dark:
            out.append(rule(s(f"::groove:{orient}:disabled"), "background-color: rgba(0, 0, 0, 75);"))
            out.append(rule(s(f"::handle:{orient}:disabled"), "background-color: #808080;\nborder: 5px solid #cccccc;"))
    return "\n".join(out)


SPIN_EDITORS = ["SpinBox", "DoubleSpinBox", "TimeEdit", "DateEdit", "DateTimeEdit"]
COMPACT_EDITORS = ["CompactSpinBox", "CompactDoubleSpinBox", "CompactTimeEdit", "CompactDateEdit", "CompactDateTimeEdit"]


def spin_box(t):
    editors = SPIN_EDITORS + COMPACT_EDITORS
    e = lambda s="": sel("QAbstractSpinBox", *editors, suffix=s)
    out = [rule(e(), t("""
        color: black;
        background-color: rgba(255, 255, 255, 0.7);
        border: 1px solid rgba(0, 0, 0, 13);
        border-bottom: 1px solid rgba(0, 0, 0, 100);
        border-radius: 5px;
        padding: 0px 80px 0 10px;
        font: 14px --FontFamilies;
        selection-background-color: --ThemeColorLight1;
    """, """
        color: white;
        background-color: rgba(255, 255, 255, 0.0605);
        border: 1px solid rgba(255, 255, 255, 0.08);
        border-bottom: 1px solid rgba(255, 255, 255, 0.5442);
        border-radius: 5px;
        padding: 0px 80px 0 10px;
        font: 14px --FontFamilies;
        selection-background-color: @accentColor;
        selection-color: black;
    """))]
    out.append(rule(sel("QAbstractSpinBox", *COMPACT_EDITORS), "padding: 0px 26px 0 10px;"))
    out.append(rule(e(":read-only") + ",\n" + e('[symbolVisible="false"]'), "padding: 0px 10px 0 10px;"))
    out.append(rule(e(":hover"), t("""
        background-color: rgba(249, 249, 249, 0.5);
        border: 1px solid rgba(0, 0, 0, 13);
        border-bottom: 1px solid rgba(0, 0, 0, 100);
    """, "background-color: rgba(255, 255, 255, 0.0837);")))
    if t.dark:
        out.append(rule(e(":focus") + ",\n" + e('[transparent="false"]:focus'), """
            background-color: rgb(31, 31, 31);
            border-bottom: 1px solid rgba(255, 255, 255, 0.08);
        """))
        out.append(rule(e('[transparent="true"]:focus'), """
            border-bottom: 1px solid rgba(255, 255, 255, 0.08);
            background-color: rgba(30, 30, 30, 0.7);
        """))
    else:
        out.append(rule(e(":focus"), "border-bottom: 1px solid rgba(0, 0, 0, 13);\nbackground-color: white;"))
    out.append(rule(e(":disabled"), t("""
        color: rgba(0, 0, 0, 92);
        background-color: rgba(249, 249, 249, 0.5);
        border: 1px solid rgba(0, 0, 0, 13);
        border-bottom: 1px solid rgba(0, 0, 0, 13);
    """, """
        color: rgba(255, 255, 255, 92);
        background-color: rgba(255, 255, 255, 0.0837);
        border: 1px solid rgba(255, 255, 255, 0.0698);
    """)))
    buttons = sel("QToolButton", "SpinButton", "CompactSpinButton")
    out.append(rule(buttons, """
        background-color: transparent;
        border-radius: 4px;
        border: none;
        margin: 0;
    """))
    out.append(rule(sel("QToolButton", "SpinButton", "CompactSpinButton", suffix=":hover"), f"background-color: {t.subtle_hover};"))
    out.append(rule(sel("QToolButton", "SpinButton", "CompactSpinButton", suffix=":pressed"), f"background-color: {t.subtle_pressed};"))
    return "\n".join(out)


def switch_button(t):
    return "\n".join([
        rule('QWidget[fqw="SwitchButton"]', """
            qproperty-spacing: 12;
            background-color: transparent;
        """),
        rule('QWidget[fqw="SwitchButton"] QLabel', f"""
            font: 14px --FontFamilies;
            color: {t('black', 'white')};
            background-color: transparent;
            border: none;
        """),
        rule('QWidget[fqw="SwitchButton"] QLabel:disabled', f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.36)')};"),
    ])


def scroll_bar(t):
    out = [rule(sel("QWidget", "ScrollBar", "SmoothScrollBar"), """
        border: none;
        background: transparent;
    """)]
    out.append(rule(sel("QWidget", "ScrollBar", "SmoothScrollBar", suffix='[expanded="true"]'), f"""
        background: {t('rgba(252, 252, 252, 0.85)', 'rgba(44, 44, 44, 0.96)')};
        border-radius: 6px;
    """))
    areas = ["ScrollArea", "SingleDirectionScrollArea", "SmoothScrollArea"]
    out.append(rule(sel("QAbstractScrollArea", *areas), "border: none;\nbackground: transparent;"))
    out.append(rule(sel("QAbstractScrollArea", *areas, suffix='[transparent="true"]'), "background: transparent;"))
    return "\n".join(out)


def tab_view(t):
    out = [rule(sel("QWidget", "TabWidget", "TabBar"), "background-color: transparent;")]
    # The tab items and buttons size themselves (minimum 64 x 36, fixed 24 x 24 and 32 x 28); a
    # minimum here would grow by padding and border and override theirs.
    out.append(rule('QPushButton[fqw="TabItem"]', f"""
        padding: 5px 32px 5px 12px;
        border: 1px solid transparent;
        border-radius: 6px;
        background-color: transparent;
        text-align: left;
        {t('', 'color: #f3f3f3;')}
    """))
    out.append(rule('QPushButton[fqw="TabItem"]:hover', f"background-color: {t('#f3f3f3', '#3b3b3b')};"))
    out.append(rule('QPushButton[fqw="TabItem"]:checked,\nQPushButton[fqw="TabItem"][selected="true"]', f"""
        background-color: {t('#ffffff', '#2d2d2d')};
        border: 1px solid {t('rgba(0, 0, 0, 0.08)', 'rgba(255, 255, 255, 0.12)')};
        border-bottom: 2px solid @accentColor;
    """))
    out.append(rule('QPushButton[fqw="TabItem"]:disabled', f"color: {t('#a0a0a0', '#777777')};"))
    out.append(rule('QToolButton[fqw="TabCloseButton"]', """
        padding: 0;
        border: 1px solid transparent;
        border-radius: 5px;
        background-color: transparent;
    """))
    out.append(rule('QToolButton[fqw="TabCloseButton"]:hover', f"background-color: {t('#e9e9e9', '#454545')};"))
    out.append(rule('QToolButton[fqw="TabAddButton"]', """
        padding: 0;
        border: 1px solid transparent;
        border-radius: 5px;
        background-color: transparent;
    """))
    out.append(rule('QToolButton[fqw="TabAddButton"]:hover', f"background-color: {t('#f3f3f3', '#3b3b3b')};"))
    return "\n".join(out)


def pips_pager(t):
    return rule(sel("QWidget", "PipsPager", "HorizontalPipsPager", "VerticalPipsPager", "PipsPagerScrollButton", "PipsPagerDot"), """
        border: none;
        background-color: transparent;
    """)


def item_view_common(t, names, border_color, item_rules):
    out = []
    views = sel("QAbstractItemView", *names)
    out.append(rule(views, f"""
        background-color: transparent;
        border: none;
        outline: none;
        selection-background-color: transparent;
        alternate-background-color: transparent;
        {t('color: black;', 'color: #f3f3f3;')}
        selection-color: {t('black', '#f3f3f3')};
    """))
    out.append(rule(sel("QAbstractItemView", *names, suffix='[isBorderVisible="true"]'), f"""
        border: 1px solid {border_color};
        border-radius: 6px;
    """))
    out.extend(item_rules)
    return out


def indicator(names, extra=""):
    return rule(sel("QAbstractItemView", *names, suffix="::indicator"), """
        width: 18px;
        height: 18px;
        border-radius: 5px;
        border: none;
        background-color: transparent;
    """ + extra)


def list_view(t):
    names = ["ListView", "ListWidget"]
    out = item_view_common(t, names, t("rgba(0, 0, 0, 0.057)", "rgba(255, 255, 255, 0.082)"), [])
    out.insert(1, rule(sel("QAbstractItemView", *names), "padding-left: 4px;\npadding-right: 4px;"))
    out.append(rule(sel("QAbstractItemView", *names, suffix="::item"), """
        height: 35px;
        padding-left: 11px;
        padding-right: 11px;
        border: none;
        background-color: transparent;
    """))
    out.append(indicator(names, "margin-right: 4px;"))
    return "\n".join(out)


def header_rules(t, view_sel):
    border = t("rgba(0, 0, 0, 0.059)", "rgba(255, 255, 255, 0.082)")
    return [
        # The font is the header's own, so the header measures its titles in the font they are painted in.
        rule("QHeaderView", "background-color: transparent;\nfont: 13px --FontFamilies;"),
        rule("QHeaderView::section", f"""
            background-color: transparent;
            color: {t('rgb(96, 96, 96)', 'rgb(203, 203, 203)')};
            padding-left: 8px;
            padding-right: 8px;
            border: 1px solid {border};
        """),
        rule("QHeaderView::section:horizontal", "border-left: none;\nheight: 33px;"),
        rule(f'{view_sel}[isBorderVisible="true"] QHeaderView::section:horizontal', "border-top: none;"),
        rule("QHeaderView::section:horizontal:last", "border-right: none;"),
        rule("QHeaderView::section:vertical", "border-top: none;"),
        rule("QHeaderView::section:checked", "background-color: transparent;"),
        rule("QHeaderView::down-arrow", f"""
            subcontrol-origin: padding;
            subcontrol-position: center right;
            margin-right: 6px;
            image: url(:/fluentqt/images/table_view/Down_{t('black', 'white')}.svg);
        """),
        rule("QHeaderView::up-arrow", f"""
            subcontrol-origin: padding;
            subcontrol-position: center right;
            margin-right: 6px;
            image: url(:/fluentqt/images/table_view/Up_{t('black', 'white')}.svg);
        """),
        rule("QTableCornerButton::section", f"""
            background-color: transparent;
            border: 1px solid {border};
        """),
        rule("QTableCornerButton::section:pressed", f"background-color: {t('rgba(0, 0, 0, 12)', 'rgba(255, 255, 255, 16)')};"),
    ]


def table_view(t):
    names = ["TableView", "TableWidget"]
    out = item_view_common(t, names, t("rgba(0, 0, 0, 0.059)", "rgba(255, 255, 255, 0.082)"), [])
    out.append(rule(sel("QTableView", *names), "gridline-color: transparent;"))
    out.append(rule(sel("QAbstractItemView", *names, suffix="::item"), """
        height: 35px;
        padding-left: 16px;
        padding-right: 16px;
        border: none;
        background-color: transparent;
    """))
    out.append(indicator(names))
    out.extend(header_rules(t, "QTableView"))
    return "\n".join(out)


def tree_view(t):
    names = ["TreeView", "TreeWidget"]
    out = item_view_common(t, names, t("rgba(0, 0, 0, 0.059)", "rgba(255, 255, 255, 0.082)"), [])
    out.append(rule(sel("QTreeView", *names), "border-radius: 5px;\npadding-right: 5px;"))
    out.append(rule(sel("QTreeView", *names, suffix="::item"), """
        padding: 4px;
        padding-left: 20px;
        margin-top: 2px;
        margin-bottom: 2px;
        border-radius: 5px;
        border: none;
        background-color: transparent;
    """))
    out.append(rule(sel("QTreeView", *names, suffix="::item:disabled"),
                    f"color: {t('rgba(0, 0, 0, 110)', 'rgba(255, 255, 255, 110)')};"))
    variant = t("black", "white")
    out.append(rule(sel("QTreeView", *names, suffix="::branch"), "background-color: transparent;"))
    out.append(rule(sel("QTreeView", *names, suffix="::branch:closed:has-children"),
                    f"image: url(:/fluentqt/images/tree_view/TreeViewClose_{variant}.svg);"))
    out.append(rule(sel("QTreeView", *names, suffix="::branch:open:has-children"),
                    f"image: url(:/fluentqt/images/tree_view/TreeViewOpen_{variant}.svg);"))
    out.append(indicator(names))
    out.extend(header_rules(t, "QTreeView"))
    return "\n".join(out)


def info_bar(t):
    return "\n".join([
        rule('QFrame[fqw="InfoBar"]', f"""
            border: 1px solid {t('rgb(229, 229, 229)', 'rgb(29, 29, 29)')};
            border-radius: 6px;
            background-color: {t('rgb(244, 244, 244)', 'rgb(39, 39, 39)')};
        """),
        rule("#titleLabel", f"""
            font: 14px --FontFamilies;
            font-weight: bold;
            color: {t.text};
            background-color: transparent;
        """),
        rule("#contentLabel", f"""
            font: 14px --FontFamilies;
            color: {t.text};
            background-color: transparent;
        """),
        rule('QFrame[fqw="InfoBar"][type="Info"]', f"background-color: {t('rgb(244, 244, 244)', 'rgb(39, 39, 39)')};"),
        rule('QFrame[fqw="InfoBar"][type="Success"]', f"background-color: {t('rgb(223, 246, 221)', 'rgb(57, 61, 27)')};"),
        rule('QFrame[fqw="InfoBar"][type="Warning"]', f"background-color: {t('rgb(255, 244, 206)', 'rgb(67, 53, 25)')};"),
        rule('QFrame[fqw="InfoBar"][type="Error"]', f"background-color: {t('rgb(253, 231, 233)', 'rgb(68, 39, 38)')};"),
        rule('QToolButton[fqw="InfoBarCloseButton"]', "background-color: transparent;\nborder-radius: 5px;"),
        rule('QToolButton[fqw="InfoBarCloseButton"]:hover', f"background-color: {t.subtle_hover};"),
        rule('QToolButton[fqw="InfoBarCloseButton"]:pressed', f"background-color: {t.subtle_pressed};"),
    ])


def info_badge(t):
    # The badge paints its pill itself; the text is white on the deep light-theme level colours
    # and black on the bright dark-theme ones, as the icon badges draw their icons.
    return rule(sel("QWidget", "InfoBadge", "DotInfoBadge", "IconInfoBadge"), f"""
        padding: 1px 3px 1px 3px;
        color: {t('white', 'black')};
        background-color: transparent;
    """)


def tool_tip(t):
    return "\n".join([
        rule(sel("QFrame", "ToolTip"), "border-radius: 4px;\nbackground-color: transparent;"),
        rule('QFrame[fqw="ToolTip"] QFrame#container', f"""
            border: 1px solid {t('rgba(0, 0, 0, 0.06)', 'rgb(28, 28, 28)')};
            border-radius: 4px;
            background-color: {t('rgb(243, 243, 243)', 'rgb(43, 43, 43)')};
        """),
        rule('QFrame[fqw="ToolTip"] QFrame#container[transparent="true"]',
             t("background-color: transparent;", "background-color: transparent;\nborder: 1px solid rgba(0, 0, 0, 50);")),
        rule('QFrame[fqw="ToolTip"] QLabel#contentLabel', f"""
            border: none;
            background-color: transparent;
            color: {t.text};
            font: 12px --FontFamilies;
        """),
        rule(sel("QFrame", "AcrylicToolTip"), "border-radius: 4px;\nbackground-color: transparent;"),
        rule('QFrame[fqw="AcrylicToolTip"] QFrame#container', f"""
            border: 1px solid {t('rgba(255, 255, 255, 0.55)', 'rgba(255, 255, 255, 0.08)')};
            border-radius: 4px;
            background-color: {t('rgba(255, 255, 255, 0.72)', 'rgba(32, 32, 32, 0.78)')};
        """),
        rule('QFrame[fqw="AcrylicToolTip"] QLabel#contentLabel', f"""
            border: none;
            background-color: transparent;
            color: {t.text};
            font: 12px --FontFamilies;
        """),
    ])


def state_tool_tip(t):
    return "\n".join([
        rule('QWidget[fqw="StateToolTip"]', """
            background-color: --ThemeColorDark1;
            border: none;
            border-radius: 7px;
        """),
        rule('QWidget[fqw="StateToolTip"] QLabel', f"""
            color: {t('white', 'black')};
            background-color: transparent;
            font-family: --FontFamilies;
            border: none;
        """),
        rule('QWidget[fqw="StateToolTip"] QLabel#titleLabel', "font-size: 14px;"),
        rule('QWidget[fqw="StateToolTip"] QLabel#contentLabel', "font-size: 13px;"),
    ])


def flyout(t):
    return "\n".join([
        rule(sel("QWidget", "Flyout", "AcrylicFlyout"), "border: none;\nbackground-color: transparent;"),
        rule(sel("QWidget", "FlyoutView", "FlyoutViewBase"), f"""
            border: 1px solid {t('#d8d8d8', '#474747')};
            border-radius: 8px;
            background-color: {t('#ffffff', '#2d2d2d')};
        """),
        rule(sel("QWidget", "AcrylicFlyoutView", "AcrylicFlyoutViewBase"), "border: none;\nbackground-color: transparent;"),
        rule('QWidget[fqw="FlyoutView"] QLabel#titleLabel,\nQWidget[fqw="AcrylicFlyoutView"] QLabel#titleLabel', f"""
            font: 14px --FontFamilies;
            font-weight: bold;
            color: {t.text};
            background-color: transparent;
        """),
        rule('QWidget[fqw="FlyoutView"] QLabel#contentLabel,\nQWidget[fqw="AcrylicFlyoutView"] QLabel#contentLabel', f"""
            font: 14px --FontFamilies;
            color: {t.text};
            background-color: transparent;
        """),
    ])


def teaching_tip(t):
    return "\n".join([
        rule(sel("QWidget", "TeachingTip", "TeachingTipView"), "border: none;\nbackground-color: transparent;"),
        rule("QLabel#titleLabel", f"""
            font: 14px 'Segoe UI', 'Microsoft YaHei', 'PingFang SC';
            font-weight: bold;
            color: {t.text};
            background-color: transparent;
        """),
        rule("QLabel#contentLabel", f"""
            font: 14px 'Segoe UI', 'Microsoft YaHei', 'PingFang SC';
            color: {t.text};
            background-color: transparent;
        """),
    ])


CARD_NAMES = ["SettingCard", "PushSettingCard", "PrimaryPushSettingCard", "HyperlinkCard", "SwitchSettingCard",
              "RangeSettingCard", "ComboBoxSettingCard", "ColorSettingCard", "HeaderSettingCard", "ExpandSettingCard",
              "ExpandGroupSettingCard", "SimpleExpandGroupSettingCard", "OptionsSettingCard", "FolderListSettingCard",
              "CustomColorSettingCard"]


def card_frame_rule(t):
    return rule(sel("QFrame", *CARD_NAMES), f"""
        background-color: {t('rgba(255, 255, 255, 0.72)', 'rgba(255, 255, 255, 0.055)')};
        border: 1px solid {t('rgba(0, 0, 0, 0.075)', 'rgba(255, 255, 255, 0.065)')};
        border-radius: 8px;
    """)


def setting_card(t):
    return "\n".join([
        card_frame_rule(t),
        rule("QLabel#SettingCardContent,\nQLabel#SettingCardValue,\nQLabel#SettingCardChoice,\nQLabel#FolderItemPath",
             f"color: {t('#616161', '#c8c8c8')};"),
        rule('QWidget[fqw="FolderItem"]', "background-color: transparent;"),
        rule(sel("QWidget", "GroupSeparator", "GroupWidget"), "background-color: transparent;"),
        rule('QToolButton[fqw="ColorPickerButton"]', f"""
            border: 1px solid {t('#d6d6d6', '#505050')};
            border-radius: 5px;
            background-color: transparent;
        """),
        rule('QFrame[fqw="FolderPickerDialog"]', f"""
            background-color: {t('rgb(249, 249, 249)', 'rgb(44, 44, 44)')};
            border: 1px solid {t('rgba(0, 0, 0, 0.14)', 'rgba(255, 255, 255, 0.1)')};
            border-radius: 7px;
        """),
    ])


def setting_card_group(t):
    return rule('QWidget[fqw="SettingCardGroup"]', "background-color: transparent;")


def expand_setting_card(t):
    return "\n".join([
        card_frame_rule(t),
        rule(sel("QScrollArea", "ExpandSettingCard", "ExpandGroupSettingCard", "SimpleExpandGroupSettingCard",
                 "OptionsSettingCard", "FolderListSettingCard", "CustomColorSettingCard"), """
            border: 1px solid transparent;
            border-radius: 6px;
            background-color: transparent;
        """),
        rule('QFrame[fqw="HeaderSettingCard"]', "border: none;\nbackground-color: transparent;"),
        rule("QFrame#view", f"""
            background-color: {t('rgba(255, 255, 255, 0.667)', 'rgba(255, 255, 255, 0.051)')};
            border: none;
            border-bottom-left-radius: 8px;
            border-bottom-right-radius: 8px;
        """),
        rule("QFrame#scrollWidget", "border: none;\nbackground-color: transparent;"),
        rule("QLabel#titleLabel", f"""
            font: 14px --FontFamilies;
            color: {t.text};
            padding: 0;
            background-color: transparent;
            border: none;
        """),
        rule("QLabel#contentLabel", f"""
            font: 11px --FontFamilies;
            color: {t('rgb(96, 96, 96)', 'rgb(208, 208, 208)')};
            padding: 0;
            background-color: transparent;
            border: none;
        """),
        rule("QLabel#titleLabel:disabled,\nQLabel#contentLabel:disabled",
             f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.36)')};"),
    ])


def secondary_button(t, button, padding):
    """The plain light/dark button of the dialogs (cancel and the message dialog's buttons)."""
    return [
        rule(button, t(f"""
            color: black;
            background: rgb(251, 251, 251);
            border: 1px solid rgb(229, 229, 229);
            border-bottom: 1px solid rgb(204, 204, 204);
            border-radius: 5px;
            font: 14px --FontFamilies;
            padding: {padding};
            outline: none;
        """, f"""
            color: white;
            background: rgb(45, 45, 45);
            border: 1px solid rgb(48, 48, 48);
            border-top: 1px solid rgb(53, 53, 53);
            border-radius: 5px;
            font: 14px --FontFamilies;
            padding: {padding};
            outline: none;
        """)),
        rule(f"{button}:hover", f"background: {t('rgb(246, 246, 246)', 'rgb(50, 50, 50)')};"),
        rule(f"{button}:pressed", t("""
            color: rgba(0, 0, 0, 0.63);
            background: rgb(245, 245, 245);
            border-bottom: 1px solid rgb(229, 229, 229);
        """, """
            color: rgba(255, 255, 255, 0.63);
            background: rgb(39, 39, 39);
            border: 1px solid rgb(48, 48, 48);
        """)),
        rule(f"{button}:disabled", t("""
            color: rgba(0, 0, 0, 0.63);
            background: rgb(252, 252, 252);
            border: 1px solid rgb(223, 223, 223);
        """, """
            color: rgba(255, 255, 255, 0.63);
            background: rgb(59, 59, 59);
            border: 1px solid rgb(80, 80, 80);
        """)),
    ]


def dialog_buttons(t, frame):
    """The strip of buttons under a dialog and its cancel button."""
    return [
        rule(f"{frame} QFrame#buttonGroup", f"""
            background-color: {t('rgb(243, 243, 243)', 'rgb(32, 32, 32)')};
            border-top: 1px solid {t('rgb(229, 229, 229)', 'rgb(29, 29, 29)')};
            border-left: none;
            border-right: none;
            border-bottom: none;
            border-bottom-left-radius: 8px;
            border-bottom-right-radius: 8px;
        """),
    ] + secondary_button(t, f"{frame} QPushButton#cancelButton", "5px 9px 6px 9px")


def color_dialog(t):
    out = [
        rule('QDialog[fqw="ColorDialogPopup"],\nQFrame[fqw="ColorDialog"],\nQWidget#ColorDialogScrollWidget', "background: transparent;"),
        rule('QScrollArea[fqw="ColorDialogScrollArea"]', """
            border: 1px solid transparent;
            border-radius: 8px;
            background: transparent;
        """),
        rule('QFrame[fqw="ColorDialog"]', f"""
            border: 1px solid {t('rgb(144, 144, 142)', 'rgb(58, 58, 58)')};
            border-radius: 10px;
            background-color: {t('white', 'rgb(43, 43, 43)')};
        """),
        rule('QFrame[fqw="ColorDialog"] QLabel', f"""
            font: 14px --FontFamilies;
            color: {t.text};
            background-color: transparent;
            border: none;
        """),
        rule("QLabel#titleLabel", "font-size: 19px;"),
        rule("QLabel#editLabel", "font-size: 16px;"),
        rule("QLabel#prefixLabel,\nQLabel#suffixLabel", "padding: 0;\nfont-size: 14px;"),
    ]
    out.extend(dialog_buttons(t, 'QFrame[fqw="ColorDialog"]'))
    # The brightness slider: hue 0 and full saturation here; the slider rebuilds its own sheet.
    out.append(rule("QSlider:horizontal", "min-width: 332px;\nmin-height: 24px;"))
    out.append(rule("QSlider::groove:horizontal", """
        border: none;
        height: 18px;
        background: qlineargradient(x1: 0, y1: 0, x2: 1, y2: 0, stop: 0 hsv(0, 255, 0), stop: 1 hsv(0, 255, 255));
        border-radius: 9px;
    """))
    out.append(rule("QSlider::handle:horizontal", f"""
        border: 1px solid {t('rgb(222, 222, 222)', 'rgb(58, 58, 58)')};
        width: 18px;
        height: 18px;
        border-radius: 9px;
        background: {t('rgb(255, 255, 255)', 'rgb(69, 69, 69)')};
    """))
    out.append(rule("QSlider::sub-page:horizontal,\nQSlider::add-page:horizontal", "background: transparent;"))
    return "\n".join(out)


def dialog(t):
    out = [
        rule(sel("QDialog", "DialogPopup", "MessageBoxPopup"), "background-color: transparent;"),
        rule(sel("QFrame", "Dialog", "MessageBox"), f"""
            background-color: {t('rgb(255, 255, 255)', 'rgb(43, 43, 43)')};
            border: 1px solid {t('rgb(144, 144, 142)', 'rgb(58, 58, 58)')};
            border-radius: 7px;
        """),
        rule("QLabel#windowTitleLabel", f"""
            font: 12px --FontFamilies;
            padding: 6px 6px 6px 12px;
            color: {t('black', 'white')};
            background-color: transparent;
            border: none;
        """),
        rule("QLabel#titleLabel", f"""
            font: 20px --FontFamilies;
            font-weight: 600;
            padding: 0;
            color: {t.text};
            background-color: transparent;
            border: none;
        """),
        rule("QLabel#contentLabel", f"""
            font: 14px --FontFamilies;
            padding: 0;
            color: {t.text};
            background-color: transparent;
            border: none;
        """),
        rule("QLabel", "background-color: transparent;"),
    ]
    for frame in ('QFrame[fqw="Dialog"]', 'QFrame[fqw="MessageBox"]'):
        out.extend(dialog_buttons(t, frame))
    return "\n".join(out)


def message_dialog(t):
    return "\n".join([
        rule('QDialog[fqw="MessageDialog"],\nQWidget[fqw="MessageDialog"]', "background-color: transparent;"),
        rule("QWidget#windowMask", f"background-color: {t('rgba(255, 255, 255, 0.6)', 'rgba(0, 0, 0, 0.6)')};"),
        rule('QWidget[fqw="MessageDialog"] QFrame#widget,\nQWidget[fqw="MessageDialog"] QWidget#widget', f"""
            background-color: {t('rgb(255, 255, 255)', 'rgb(43, 43, 43)')};
            border: 1px solid {t('rgb(200, 200, 200)', 'rgb(58, 58, 58)')};
            border-radius: 7px;
        """),
        rule('QWidget[fqw="MessageDialog"] QLabel#titleLabel', f"""
            font: 20px --FontFamilies;
            font-weight: 600;
            color: {t.text};
            background-color: transparent;
            border: none;
        """),
        rule('QWidget[fqw="MessageDialog"] QLabel#contentLabel', f"""
            font: 14px --FontFamilies;
            color: {t.text};
            background-color: transparent;
            border: none;
        """),
    ] + secondary_button(t, 'QWidget[fqw="MessageDialog"] QPushButton', "5px 12px 6px 12px"))


def folder_list_dialog(t):
    names = sel("QWidget", "FolderPickerDialog", "FolderListDialog")
    scoped = lambda s: ",\n".join(f'QWidget[fqw="{n}"] {s}' for n in ("FolderPickerDialog", "FolderListDialog"))
    return "\n".join([
        rule(names + ",\n" + scoped("QWidget"), f"""
            background-color: {t('white', 'rgb(23, 23, 23)')};
            border: 1px solid {t('rgb(200, 200, 200)', 'rgb(53, 53, 53)')};
        """),
        rule(scoped("QWidget#windowMask"), f"""
            background-color: {t('rgba(255, 255, 255, 0.6)', 'rgba(0, 0, 0, 0.6)')};
            border: none;
        """),
        rule(scoped("QLabel"), f"""
            color: {t.text};
            border: none;
            background-color: transparent;
        """),
        rule(scoped("QLabel#titleLabel"), f"font: {t('20px', '25px')} --FontFamilies;"),
        rule(scoped("QLabel#contentLabel"), f"font: {t('14px', '18px')} --FontFamilies;"),
        rule(scoped("QPushButton#completeButton"), t("""
            color: black;
            background-color: rgb(204, 204, 204);
            padding: 9px 51px 9px 51px;
            font: 15px --FontFamilies;
            border: none;
        """, """
            color: white;
            background-color: rgb(51, 51, 51);
            padding: 11px 64px 11px 64px;
            font: 19px --FontFamilies;
            border: none;
            height: 20px;
            width: 55px;
        """)),
        rule(scoped("QPushButton#completeButton:hover"), f"background-color: {t('rgb(230, 230, 230)', 'rgb(35, 35, 35)')};"),
        rule(scoped("QPushButton#completeButton:pressed:hover"), f"background-color: {t('rgb(153, 153, 153)', 'rgb(102, 102, 102)')};"),
        rule(scoped("QPushButton#completeButton:disabled"), f"""
            background-color: {t('rgb(204, 204, 204)', 'rgb(51, 51, 51)')};
            color: rgb(122, 122, 122);
        """),
        rule(scoped("QScrollArea"), t("border: none;", "border: none;\nbackground-color: rgb(23, 23, 23);")),
        rule(scoped("QWidget#scrollWidget"), "border: none;"),
    ])


def navigation_stack(t):
    """The page stack: a card under the title bar; both window templates style it."""
    return [
        rule('QWidget[fqw="NavigationStack"]', f"""
            border: 1px solid {t('rgba(0, 0, 0, 17)', 'rgba(0, 0, 0, 46)')};
            border-right: none;
            border-bottom: none;
            border-top-left-radius: 10px;
            border-bottom-right-radius: 8px;
            background-color: {t('rgba(255, 255, 255, 128)', 'rgba(255, 255, 255, 8)')};
        """),
        rule('QWidget[fqw="NavigationStack"][isTransparent="true"]', "background-color: transparent;\nborder: none;"),
    ]


def navigation_interface(t):
    panel = 'QFrame[fqw="NavigationPanel"]'
    return "\n".join([
        rule(sel("QWidget", "NavigationInterface"), "background-color: transparent;"),
        rule(f'{panel}[menu="true"]', f"""
            background-color: {t('rgb(243, 243, 243)', 'rgb(32, 32, 32)')};
            border: 1px solid {t('rgb(229, 229, 229)', 'rgb(57, 57, 57)')};
            border-left: none;
            border-top-right-radius: 7px;
            border-bottom-right-radius: 7px;
        """),
        rule(f'{panel}[menu="false"]', """
            background-color: transparent;
            border: 1px solid transparent;
            border-left: none;
            border-top-right-radius: 7px;
            border-bottom-right-radius: 7px;
        """),
        rule(f'{panel}[transparent="true"]', "background-color: transparent;"),
        rule(sel("QWidget", "NavigationBar", "NavigationScrollWidget"), "background-color: transparent;"),
        rule('QScrollArea[fqw="NavigationScrollWidget"],\nQWidget[fqw="NavigationScrollWidget"] > QWidget', "background-color: transparent;\nborder: none;"),
        rule('QWidget[fqw="NavigationSpacer"]', f"""
            background-color: {t('rgb(243, 243, 243)', 'rgb(32, 32, 32)')};
            border-top-left-radius: 8px;
            border-bottom-left-radius: 8px;
        """),
        rule(sel("QWidget", "NavigationSeparator", "NavigationBarPushButton"), "background-color: transparent;\nborder: none;"),
        *navigation_stack(t),
    ])


def fluent_window(t):
    return "\n".join([
        rule(sel("QWidget", "FluentWindow", "FluentWidget", "MSFluentWindow") + ",\nQWidget#FluentWindowContent",
             "background-color: transparent;"),
        *navigation_stack(t),
        rule('QWidget[fqw="FluentTitleBar"]', "background-color: transparent;"),
        rule('QWidget[fqw="FluentTitleBar"][navigationBackground="true"]', f"""
            background-color: {t('rgb(243, 243, 243)', 'rgb(32, 32, 32)')};
            border-top-right-radius: 8px;
        """),
        rule('QWidget[fqw="FluentTitleBar"] QLabel#titleLabel,\nQWidget[fqw="FluentTitleBar"] QLabel#centerTitleLabel', f"""
            color: {t.text};
            background-color: transparent;
            font: 13px --FontFamilies;
            padding: 0 4px;
        """),
    ])


def pivot(t):
    out = [rule(sel("QWidget", "Pivot", "SegmentedWidget", "SegmentedToolWidget", "BreadcrumbBar"), "background-color: transparent;")]
    out.append(rule(sel("QWidget", "SegmentedWidget", "SegmentedToolWidget"), f"""
        background-color: {t('rgba(0, 0, 0, 0.0241)', 'rgba(255, 255, 255, 0.0419)')};
        border: 1px solid {t('rgba(0, 0, 0, 0.0578)', 'rgba(255, 255, 255, 0.053)')};
        border-radius: 6px;
    """))
    out.append(rule('QPushButton[fqw="PivotItem"]', f"""
        padding: 10px 12px 10px 12px;
        color: {t.text};
        background-color: transparent;
        border: none;
        outline: none;
        margin: 0;
    """))
    out.append(rule('QPushButton[fqw="PivotItem"][hasIcon="true"]', "padding-left: 36px;"))
    out.append(rule('QPushButton[fqw="PivotItem"][isSelected="true"]', f"color: {t.text};"))
    out.append(rule('QPushButton[fqw="PivotItem"][isSelected="false"]:hover', f"color: {t('rgba(0, 0, 0, 0.63)', 'rgba(255, 255, 255, 0.63)')};"))
    out.append(rule('QPushButton[fqw="PivotItem"][isSelected="false"]:pressed', f"color: {t('rgba(0, 0, 0, 0.53)', 'rgba(255, 255, 255, 0.53)')};"))
    out.append(rule('QPushButton[fqw="PivotItem"]:disabled', f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.3628)')};"))
    seg = 'QPushButton[fqw="SegmentedItem"],\nQToolButton[fqw="SegmentedToolItem"]'
    out.append(rule(seg, f"""
        padding: 5px 12px 6px 12px;
        color: {t.text};
        background-color: transparent;
        border: none;
        border-radius: 5px;
        outline: none;
        margin: 0;
    """))
    out.append(rule('QToolButton[fqw="SegmentedToolItem"]', "padding: 5px 9px 6px 8px;"))
    out.append(rule('QPushButton[fqw="SegmentedItem"][isSelected="false"]:hover,\nQToolButton[fqw="SegmentedToolItem"][isSelected="false"]:hover',
                    f"background-color: {t('rgba(0, 0, 0, 9)', 'rgba(255, 255, 255, 9)')};"))
    out.append(rule('QPushButton[fqw="SegmentedItem"][isSelected="false"]:pressed,\nQToolButton[fqw="SegmentedToolItem"][isSelected="false"]:pressed',
                    f"background-color: {t('rgba(0, 0, 0, 6)', 'rgba(255, 255, 255, 6)')};"))
    out.append(rule('QPushButton[fqw="SegmentedItem"][isSelected="true"],\nQToolButton[fqw="SegmentedToolItem"][isSelected="true"]',
                    f"color: {t.text};"))
    out.append(rule('QPushButton[fqw="BreadcrumbItem"]', f"""
        color: {t('rgba(0, 0, 0, 0.6063)', 'rgba(255, 255, 255, 0.6063)')};
        background-color: transparent;
        border: none;
        padding: 0 4px;
        margin: 0;
    """))
    out.append(rule('QPushButton[fqw="BreadcrumbItem"]:hover', f"color: {t('rgba(0, 0, 0, 0.8)', 'rgba(255, 255, 255, 0.8)')};"))
    out.append(rule('QPushButton[fqw="BreadcrumbItem"]:pressed', f"color: {t('rgba(0, 0, 0, 0.45)', 'rgba(255, 255, 255, 0.45)')};"))
    out.append(rule('QPushButton[fqw="BreadcrumbItem"][selected="true"]', f"color: {t.text};"))
    return "\n".join(out)


def progress_bar(t):
    return rule(sel("QWidget", "ProgressBar", "IndeterminateProgressBar", "ProgressRing", "IndeterminateProgressRing"), f"""
        background-color: transparent;
        border: none;
        color: {t.text};
        font: 14px --FontFamilies;
    """)


def icon_widget(t):
    return rule('QWidget[fqw="IconWidget"]', "background-color: transparent;")


def calendar_picker(t):
    border, edge, edge_color = t.control_border
    btn = 'QPushButton[fqw="CalendarPicker"]'
    cal = 'QWidget[fqw="CalendarView"]'
    fast = 'QWidget[fqw="FastCalendarView"],\nQWidget[fqw="FastCalendarPage"]'
    hover = t("rgba(0, 0, 0, 0.035)", "rgba(255, 255, 255, 0.035)")
    # The picker keeps its own 32 px minimum height; one here would grow by padding and border to 45.
    return "\n".join([
        rule(btn, f"""
            color: {t('rgba(0, 0, 0, 0.6063)', 'rgba(255, 255, 255, 0.6063)')};
            background: {t.control};
            border: 1px solid {border};
            {edge}: 1px solid {edge_color};
            border-radius: 5px;
            font: 14px --FontFamilies;
            padding: 5px 32px 6px 12px;
            outline: none;
            text-align: left;
        """),
        rule(f"{btn}:hover", f"background: {t.control_hover};"),
        rule(f"{btn}:pressed", t("background: rgba(249, 249, 249, 0.3);\nborder-bottom: 1px solid rgba(0, 0, 0, 0.073);",
                                 "background: rgba(255, 255, 255, 0.0326);\nborder-top: 1px solid rgba(255, 255, 255, 0.053);")),
        rule(f"{btn}:disabled", t("""
            color: rgba(0, 0, 0, 0.36);
            background: rgba(249, 249, 249, 0.3);
            border: 1px solid rgba(0, 0, 0, 0.06);
            border-bottom: 1px solid rgba(0, 0, 0, 0.06);
        """, """
            color: rgba(255, 255, 255, 0.3628);
            background: rgba(255, 255, 255, 0.0419);
            border: 1px solid rgba(255, 255, 255, 0.053);
            border-top: 1px solid rgba(255, 255, 255, 0.053);
        """)),
        rule(f'{btn}[hasDate="true"]', f"color: {t.text};"),
        rule(sel("QWidget", "CalendarPickerPopup", "CalendarPickerCalendar"), "background-color: transparent;"),
        rule(cal, f"""
            background-color: {t('rgb(255, 255, 255)', 'rgb(37, 37, 37)')};
            border: 1px solid {t('rgba(0, 0, 0, 0.1)', 'rgba(255, 255, 255, 0.1)')};
            border-radius: 8px;
        """),
        rule('QAbstractButton[calendarTitle="true"]', f"""
            color: {t('rgb(32, 32, 32)', 'rgb(255, 255, 255)')};
            background-color: transparent;
            border: none;
            font: 600 14px --FontFamilies;
            padding-left: 4px;
            text-align: left;
        """),
        rule('QAbstractButton[calendarNavigation="true"]', """
            border: none;
            border-radius: 4px;
            background-color: transparent;
        """),
        rule('QAbstractButton[calendarNavigation="true"]:hover', f"background-color: {hover};"),
        rule('QAbstractButton[calendarNavigation="true"]:pressed', f"background-color: {t('rgba(0, 0, 0, 0.06)', 'rgba(255, 255, 255, 0.06)')};"),
        rule('QAbstractButton[calendarReset="true"]', "border: none;\nborder-radius: 4px;\nbackground-color: transparent;"),
        rule('QAbstractButton[calendarReset="true"]:hover', f"background-color: {hover};"),
        rule('QLabel[calendarWeekday="true"]', f"""
            color: {t('rgba(0, 0, 0, 0.62)', 'rgba(255, 255, 255, 0.62)')};
            background-color: transparent;
            border: none;
            font: 500 12px --FontFamilies;
        """),
        rule("QWidget#weekDayGroup", "background-color: transparent;"),
        rule('QAbstractButton[calendarItem="true"]', f"""
            color: {t('rgb(32, 32, 32)', 'rgb(255, 255, 255)')};
            border: 1px solid transparent;
            background-color: transparent;
            font: 14px --FontFamilies;
            padding: 0;
            outline: none;
        """),
        rule('QAbstractButton[calendarItem="true"]:hover', f"background-color: {hover};"),
        rule('QAbstractButton[calendarItem="true"]:pressed', f"""
            color: {t('rgba(0, 0, 0, 0.6)', 'rgba(255, 255, 255, 0.6)')};
            background-color: {t('rgba(0, 0, 0, 0.06)', 'rgba(255, 255, 255, 0.06)')};
        """),
        rule("QAbstractButton#dayButton", "border-radius: 22px;"),
        rule("QAbstractButton#monthButton,\nQAbstractButton#yearButton", "border-radius: 38px;"),
        rule('QAbstractButton[calendarItem="true"][outOfMonth="true"],\nQAbstractButton[calendarItem="true"][outOfRange="true"]',
             f"color: {t('rgba(0, 0, 0, 0.6)', 'rgba(255, 255, 255, 0.6)')};"),
        rule('QAbstractButton[calendarItem="true"][selected="true"]', "border-color: @accentColor;"),
        rule('QAbstractButton[calendarItem="true"][today="true"],\nQAbstractButton[calendarItem="true"][today="true"][selected="true"]', """
            color: white;
            background-color: @accentColor;
            border-color: @accentColor;
        """),
        rule(fast, "background-color: transparent;\nborder: none;"),
        rule('QAbstractButton[fastCalendarTitle="true"]', f"""
            color: {t.text};
            background-color: transparent;
            border: none;
            border-radius: 5px;
            font: 500 14px --FontFamilies;
            margin: 0;
            padding-left: 8px;
            text-align: left;
            outline: none;
        """),
        rule('QAbstractButton[fastCalendarTitle="true"]:hover,\nQAbstractButton[fastCalendarNavigation="true"]:hover', f"background-color: {hover};"),
        rule('QAbstractButton[fastCalendarTitle="true"]:pressed,\nQAbstractButton[fastCalendarNavigation="true"]:pressed',
             f"background-color: {t('rgba(0, 0, 0, 0.024)', 'rgba(255, 255, 255, 0.024)')};"),
        rule('QAbstractButton[fastCalendarTitle="true"]:disabled', f"""
            color: {t('rgba(0, 0, 0, 0.4)', 'rgba(255, 255, 255, 0.4)')};
            background-color: transparent;
        """),
        rule('QAbstractButton[fastCalendarNavigation="true"]', """
            background-color: transparent;
            border: none;
            border-radius: 5px;
            padding: 0;
        """),
        rule('QWidget[fqw="FastCalendarPage"] QLabel#weekDayLabel', f"""
            color: {t.text};
            background-color: transparent;
            border: none;
            font: 500 12px --FontFamilies;
        """),
        rule('QAbstractButton[fastCalendarItem="true"]', f"""
            color: {t.text};
            background-color: transparent;
            border: 1px solid transparent;
            font: 14px --FontFamilies;
            padding: 0;
            outline: none;
        """),
        rule('QAbstractButton[fastCalendarItem="true"]:hover', f"background-color: {hover};"),
        rule('QAbstractButton[fastCalendarItem="true"]:pressed', f"""
            color: {t('rgba(0, 0, 0, 0.6)', 'rgba(255, 255, 255, 0.6)')};
            background-color: {t('rgba(0, 0, 0, 0.027)', 'rgba(255, 255, 255, 0.027)')};
        """),
        rule('QAbstractButton[fastCalendarItem="true"][outOfRange="true"]', f"color: {t('rgba(0, 0, 0, 0.6)', 'rgba(255, 255, 255, 0.6)')};"),
        rule('QAbstractButton[fastCalendarItem="true"][selected="true"]', "border-color: @accentColor;"),
        rule('QAbstractButton[fastCalendarItem="true"][today="true"]', """
            color: white;
            background-color: @accentColor;
            border-color: @accentColor;
        """),
    ])


def picker(t, frame_name, panel_name, date):
    frame = f'QFrame[fqw="{frame_name}"]'
    col = f"{frame} QPushButton#pickerButton"
    view = f'QFrame[fqw="{panel_name}"]'
    border, edge, edge_color = t.control_border
    out = []
    # The pickers keep their own 32 px minimum height; one here would add the 1 px borders.
    if date:
        out.append(rule(frame, t("""
            color: black;
            border: 1px solid rgba(0, 0, 0, 13);
            border-bottom: 1px solid rgba(0, 0, 0, 100);
            border-radius: 5px;
            padding: 0 10px;
            background: rgba(255, 255, 255, 0.7);
            outline: none;
        """, """
            color: white;
            border: 1px solid rgba(255, 255, 255, 0.08);
            border-top: 1px solid rgba(255, 255, 255, 0.16);
            border-radius: 5px;
            padding: 0 10px;
            background: rgba(255, 255, 255, 0.0605);
            outline: none;
        """)))
    else:
        out.append(rule(frame, f"""
            font: 14px --FontFamilies;
            background: {t.control};
            border: 1px solid {border};
            {edge}: 1px solid {edge_color};
            border-radius: 5px;
            outline: none;
        """))
    out.append(rule(f"{frame}:hover", f"background: {t.control_hover};"))
    out.append(rule(f"{frame}:pressed", t("background: rgba(249, 249, 249, 0.3);\nborder-bottom: 1px solid rgba(0, 0, 0, 0.073);",
                                          ("" if date else "color: rgba(255, 255, 255, 0.786);\n")
                                          + "background: rgba(255, 255, 255, 0.0326);\nborder-top: 1px solid rgba(255, 255, 255, 0.053);")))
    out.append(rule(f"{frame}:disabled", t("""
        color: rgba(0, 0, 0, 0.36);
        background: rgba(255, 255, 255, 0.3);
        border: 1px solid rgba(0, 0, 0, 0.06);
        border-bottom: 1px solid rgba(0, 0, 0, 0.06);
    """, """
        color: rgba(255, 255, 255, 0.3628);
        background: rgba(255, 255, 255, 0.0419);
        border: 1px solid rgba(255, 255, 255, 0.053);
        border-top: 1px solid rgba(255, 255, 255, 0.053);
    """)))
    out.append(rule(col, f"""
        font: 14px --FontFamilies;
        color: {t('rgba(0, 0, 0, 0.6)', 'rgba(255, 255, 255, 0.786)')};
        background-color: transparent;
        border: none;
        outline: none;
        padding-left: 10px;
        padding-right: 10px;
    """))
    out.append(rule(f"{col}:disabled", f"color: {t('rgba(0, 0, 0, 0.36)', 'rgba(255, 255, 255, 0.3628)')};"))
    if t.dark:
        out.append(rule(f'{col}[hasBorder="true"],\n{col}[hasBorder="true"]:disabled', "border-right: 1px solid rgba(255, 255, 255, 0.053);"))
    else:
        out.append(rule(f'{col}[hasBorder="true"]:enabled', "border-right: 1px solid rgba(0, 0, 0, 0.073);"))
        out.append(rule(f'{col}[hasBorder="true"]:disabled', "border-right: 1px solid rgba(0, 0, 0, 0.06);"))
    out.append(rule(f'{col}[hasBorder="false"]', "border-right: 1px solid transparent;"))
    out.append(rule(f'{col}[enter="true"]:enabled,\n{col}[hasValue="true"]', f"color: {t('rgb(0, 0, 0)', 'rgba(255, 255, 255, 1)')};"))
    out.append(rule(f'{col}[pressed="true"]', f"color: {t('rgba(0, 0, 0, 0.63)', 'rgba(255, 255, 255, 0.537)')};"))
    for align in ("center", "left", "right"):
        out.append(rule(f'{col}[align="{align}"]', f"text-align: {align};"))
    out.append(rule(view, f"""
        background-color: {t('rgb(249, 249, 249)', 'rgb(44, 44, 44)')};
        border: 1px solid {t('rgba(0, 0, 0, 0.14)', 'rgba(255, 255, 255, 0.1)')};
        border-radius: 7px;
    """))
    sep = t("rgb(234, 234, 234)", "rgb(61, 61, 61)")
    out.append(rule(f'{view} QFrame[pickerSeparator="true"],\n{view} QWidget[pickerSeparator="true"]', f"""
        color: {sep};
        background-color: {sep};
        border: none;
        max-width: 1px;
        max-height: 1px;
    """))
    out.append(rule(f'{view} QToolButton[pickerOperation="true"]', """
        background-color: transparent;
        border: none;
        border-radius: 5px;
        min-height: 30px;
        padding: 0;
        margin: 0 2px;
    """))
    out.append(rule(f'{view} QToolButton[pickerOperation="true"]:hover', f"background-color: {t.subtle_hover};"))
    out.append(rule(f'{view} QToolButton[pickerOperation="true"]:pressed', f"background-color: {t.subtle_pressed};"))
    column = f'{view} QListWidget[cycleColumn="true"]'
    out.append(rule(column, f"""
        color: {t.text};
        background-color: transparent;
        border: none;
        outline: none;
        font: 14px --FontFamilies;
    """))
    out.append(rule(f"{column}::item", f"""
        color: {t.text};
        background-color: transparent;
        border: none;
        border-radius: 5px;
        margin: 0 4px;
        padding-left: 11px;
        padding-right: 11px;
    """))
    out.append(rule(f"{column}::item:hover,\n{column}::item:selected", f"background-color: {t.subtle_hover};"))
    out.append(rule(f"{column}::item:selected:active", f"background-color: {t.subtle_pressed};"))
    return "\n".join(out)


def date_picker(t):
    return picker(t, "DatePicker", "DatePickerPanel", True)


def time_picker(t):
    out = picker(t, "TimePicker", "TimePickerPanel", False)
    # The generic panel parts share the time picker's template.
    return out + "\n" + "\n".join([
        rule('QFrame[fqw="PickerPanel"]', f"""
            background-color: {t('rgb(249, 249, 249)', 'rgb(44, 44, 44)')};
            border: 1px solid {t('rgba(0, 0, 0, 0.14)', 'rgba(255, 255, 255, 0.1)')};
            border-radius: 7px;
        """),
        rule(sel("QWidget", "SeparatorWidget"), f"background-color: {t('rgb(234, 234, 234)', 'rgb(61, 61, 61)')};"),
        rule(sel("QWidget", "ItemMaskWidget", "CycleListWidget"), "background-color: transparent;\nborder: none;"),
        rule('QToolButton[fqw="ScrollButton"]', "background-color: transparent;\nborder: none;\nborder-radius: 4px;"),
        rule('QToolButton[fqw="ScrollButton"]:hover', f"background-color: {t.subtle_hover};"),
    ])


def flip_view(t):
    return rule('QWidget[fqw="FlipView"]', "background-color: transparent;\nborder: none;")


def media_player(t):
    return "\n".join([
        rule('QWidget[fqw="MediaPlayer"]', "background-color: transparent;\nborder: none;"),
        rule('QWidget[fqw="MediaPlayer"] QLabel', f"color: {t.text};\nbackground-color: transparent;\nfont: 12px --FontFamilies;"),
    ])


TEMPLATES = {
    "global": global_, "button": button, "label": label, "line_edit": line_edit, "card_widget": card_widget,
    "menu": menu, "combo_box": combo_box, "check_box": check_box, "slider": slider, "spin_box": spin_box,
    "switch_button": switch_button, "scroll_bar": scroll_bar, "tab_view": tab_view, "pips_pager": pips_pager,
    "list_view": list_view, "table_view": table_view, "tree_view": tree_view, "info_bar": info_bar,
    "info_badge": info_badge, "tool_tip": tool_tip, "state_tool_tip": state_tool_tip, "flyout": flyout,
    "teaching_tip": teaching_tip, "setting_card": setting_card, "setting_card_group": setting_card_group,
    "color_dialog": color_dialog, "dialog": dialog, "message_dialog": message_dialog,
    "folder_list_dialog": folder_list_dialog, "navigation_interface": navigation_interface,
    "fluent_window": fluent_window, "pivot": pivot, "progress_bar": progress_bar, "icon_widget": icon_widget,
    "calendar_picker": calendar_picker, "date_picker": date_picker, "time_picker": time_picker,
    "flip_view": flip_view, "media_player": media_player, "expand_setting_card": expand_setting_card,
}


def main():
    root = Path(__file__).resolve().parent.parent / "resources" / "fluentqt" / "qss"
    for theme in ("light", "dark"):
        folder = root / theme
        folder.mkdir(parents=True, exist_ok=True)
        for stale in folder.glob("*.qss"):
            if stale.stem not in TEMPLATES:
                stale.unlink()
        for stem, build in TEMPLATES.items():
            (folder / f"{stem}.qss").write_text(build(Theme(theme == "dark")), encoding="utf-8")
    print(f"{len(TEMPLATES)} templates per theme in {root}")


if __name__ == "__main__":
    main()
