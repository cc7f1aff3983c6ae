/*
 * Runs a modal colour picker whose hue panel, brightness slider, hex field and red, green, blue
 * and opacity fields all edit one current colour, m_color. The constructor builds the widgets at
 * fixed positions inside a vertically scrolling page and then connects them. Every edit path ends
 * in setColor(color, movePicker), which pushes the colour to all the other views. OK accepts the
 * dialog and emits colorChanged only when the chosen colour differs from the starting one.
 */
#include "fluentqt/extra/colordialog.h"

#include "fluentqt/extra/brightnessslider.h"
#include "fluentqt/extra/colorcard.h"
#include "fluentqt/extra/colorhsv.h"
#include "fluentqt/extra/colorlineedit.h"
#include "fluentqt/extra/hexcolorlineedit.h"
#include "fluentqt/extra/huepanel.h"
#include "fluentqt/extra/opacitylineedit.h"
#include "fluentqt/foundation/stylesheet.h"
#include "fluentqt/widgets/primarypushbutton.h"
#include "fluentqt/widgets/pushbutton.h"
#include "fluentqt/widgets/singledirectionscrollarea.h"

#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace FluentQt {

namespace {

// The dialog's page; a class of its own so the template can address it.
class ColorDialogScrollArea : public SingleDirectionScrollArea
{
public:
    // Scrolls vertically only; the fixed style name lets style sheets target the page.
    explicit ColorDialogScrollArea(QWidget *parent)
        : SingleDirectionScrollArea(Qt::Vertical, parent)
    {
        setStyleName(this, QStringLiteral("ColorDialogScrollArea"));
    }
};

// The values are captured by the edit lambdas and switched on in onComponentEdited; Opacity is
// handled by its default branch.
enum Component { Red, Green, Blue, Opacity };

} // namespace

ColorDialog::ColorDialog(const QColor &color, const QString &title, QWidget *parent, bool alphaEnabled)
    : MaskDialogBase(parent)
    , m_alphaEnabled(alphaEnabled)
{
    m_oldColor = normalizedColor(color);
    // Without alpha, the start colour is forced opaque, so the OK comparison is not tripped by an
    // alpha the user could never edit.
    if (!alphaEnabled)
        m_oldColor.setAlpha(255);
    m_color = m_oldColor;
    setWindowTitle(title);

    setStyleName(this, QStringLiteral("ColorDialogPopup"));
    setCenterWidgetStyleName(QStringLiteral("ColorDialog"));
    setShadowEffect(60, QPoint(0, 10), QColor(0, 0, 0, 80));
    setMaskColor(QColor(0, 0, 0, 76));
    // The alpha layout is 40 px taller to make room for the opacity row; the scroll page grows by
    // the same 40.
    widget()->setFixedSize(488, alphaEnabled ? 736 : 696);

    setUpWidgets(title);
    placeWidgets();
    connectSignals();
}

void ColorDialog::setUpWidgets(const QString &title)
{
    auto *scrollArea = new ColorDialogScrollArea(widget());
    scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollArea->setViewportMargins(48, 24, 0, 24);
    m_scrollArea = scrollArea;
    // The page keeps its own fixed size instead of following the viewport, so the absolute
    // positions below stay valid and the area can scroll.
    scrollArea->setWidgetResizable(false);
    m_scrollWidget = new QWidget;
    m_scrollWidget->setObjectName(QStringLiteral("ColorDialogScrollWidget"));
    scrollArea->setWidget(m_scrollWidget);
    m_scrollWidget->resize(440, m_alphaEnabled ? 600 : 560);
    scrollArea->enableTransparentBackground(true);

    m_buttonGroup = new QFrame(widget());
    m_buttonGroup->setObjectName(QStringLiteral("buttonGroup"));
    m_buttonGroup->setFixedSize(486, 81);
    m_yesButton = new PrimaryPushButton(tr("OK"), m_buttonGroup);
    m_yesButton->setObjectName(QStringLiteral("yesButton"));
    m_cancelButton = new PushButton(tr("Cancel"), m_buttonGroup);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_yesButton->setFixedWidth(216);
    m_cancelButton->setFixedWidth(216);

    QWidget *page = m_scrollWidget;
    m_titleLabel = new QLabel(title, page);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_huePanel = new HuePanel(m_color, page);
    m_newColorCard = new ColorCard(m_color, page, m_alphaEnabled);
    m_oldColorCard = new ColorCard(m_oldColor, page, m_alphaEnabled);
    m_brightSlider = new BrightnessSlider(m_color, page);
    m_editLabel = new QLabel(tr("Edit Color"), page);
    m_editLabel->setObjectName(QStringLiteral("editLabel"));
    m_redLabel = new QLabel(tr("Red"), page);
    m_greenLabel = new QLabel(tr("Green"), page);
    m_blueLabel = new QLabel(tr("Blue"), page);
    m_opacityLabel = new QLabel(tr("Opacity"), page);
    m_hexLineEdit = new HexColorLineEdit(m_color, page, m_alphaEnabled);
    m_redLineEdit = new ColorLineEdit(m_color.red(), page);
    m_greenLineEdit = new ColorLineEdit(m_color.green(), page);
    m_blueLineEdit = new ColorLineEdit(m_color.blue(), page);
    m_opacityLineEdit = new OpacityLineEdit(m_color.alpha(), page);
}

void ColorDialog::placeWidgets()
{
    m_titleLabel->move(0, 0);
    m_huePanel->move(0, 46);
    m_newColorCard->move(288, 46);
    // QRect::bottom() is top + height - 1. A card at y 46 with a height of 128 has bottom 173, so
    // the old card starts at 174, touching the new one.
    m_oldColorCard->move(288, m_newColorCard->geometry().bottom() + 1);
    m_brightSlider->move(0, 324);
    m_editLabel->move(0, 385);
    m_hexLineEdit->move(196, 381);
    m_redLineEdit->move(0, 426);
    m_redLabel->move(144, 434);
    m_greenLineEdit->move(0, 470);
    m_greenLabel->move(144, 478);
    m_blueLineEdit->move(0, 515);
    m_blueLabel->move(144, 524);
    m_opacityLineEdit->move(0, 560);
    m_opacityLabel->move(144, 567);
    // The opacity edit is still created and connected when alpha is off; it is only hidden.
    m_opacityLineEdit->setVisible(m_alphaEnabled);
    m_opacityLabel->setVisible(m_alphaEnabled);

    auto *layout = new QVBoxLayout(widget());
    layout->setSpacing(0);
    layout->setAlignment(Qt::AlignTop);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scrollArea, 1);
    layout->addWidget(m_buttonGroup, 0, Qt::AlignBottom);
    m_yesButton->move(24, 25);
    m_cancelButton->move(250, 25);
}

void ColorDialog::connectSignals()
{
    connect(m_cancelButton, &QAbstractButton::clicked, this, &QDialog::reject);
    connect(m_yesButton, &QAbstractButton::clicked, this, &ColorDialog::onYesButtonClicked);
    connect(m_huePanel, &HuePanel::colorChanged, this, [this](const QColor &picked) {
        // Hue and saturation come from the panel, while brightness and alpha stay as they were.
        setColor(hsvColor(boundedHue(picked), picked.hsvSaturation(), m_color.value(), m_color.alpha()), true);
    });
    connect(m_brightSlider, &BrightnessSlider::colorChanged, this, [this](const QColor &bright) {
        // Only the slider's value is taken, and movePicker is false, so the hue panel is not
        // pushed back a colour whose hue and saturation did not change.
        setColor(hsvColor(boundedHue(m_color), m_color.hsvSaturation(), bright.value(), m_color.alpha()), false);
    });
    const struct
    {
        ColorLineEdit *edit;
        Component component;
    } edits[] = {{m_redLineEdit, Red}, {m_greenLineEdit, Green}, {m_blueLineEdit, Blue}, {m_opacityLineEdit, Opacity}};
    for (const auto &entry : edits) {
        const Component component = entry.component;
        connect(entry.edit, &ColorLineEdit::valueChanged, this,
                [this, component](const QString &text) { onComponentEdited(component, text); });
    }
    connect(m_hexLineEdit, &ColorLineEdit::valueChanged, this, [this](const QString &text) {
        // The field text has no '#', so one is added; text that does not parse yet, such as a
        // half-typed code, is ignored and the colour stays the same.
        const QColor parsed = QColor::fromString(QString(QLatin1Char('#') + text));
        if (parsed.isValid())
            setColor(parsed, true);
    });
}

void ColorDialog::onComponentEdited(int component, const QString &text)
{
    QColor c = m_color;
    // QString::toInt returns 0 for text that is not a number.
    const int value = text.toInt();
    switch (component) {
    case Red:
        c.setRed(value);
        break;
    case Green:
        c.setGreen(value);
        break;
    case Blue:
        c.setBlue(value);
        break;
    default:
        // Opacity is typed as a percent and converted to 0..255. For example, 50 gives 127.5,
        // which qRound makes 128; results outside the range are clamped.
        c.setAlpha(qBound(0, qRound(value / 100.0 * 255), 255));
        break;
    }
    setColor(c, true);
}

void ColorDialog::setColor(const QColor &color)
{
    setColor(color, true);
}

void ColorDialog::setColor(const QColor &color, bool movePicker)
{
    QColor c = normalizedColor(color);
    if (!m_alphaEnabled)
        c.setAlpha(255);
    m_color = c;
    m_brightSlider->setColor(c);
    m_newColorCard->setColor(c);
    m_hexLineEdit->setColor(c);
    {
        // All signals of the four edits are blocked while their text is rewritten, so the rewrite
        // cannot re-enter onComponentEdited through valueChanged.
        const QSignalBlocker red(m_redLineEdit);
        const QSignalBlocker green(m_greenLineEdit);
        const QSignalBlocker blue(m_blueLineEdit);
        const QSignalBlocker opacity(m_opacityLineEdit);
        m_redLineEdit->setText(QString::number(c.red()));
        m_greenLineEdit->setText(QString::number(c.green()));
        m_blueLineEdit->setText(QString::number(c.blue()));
        // The opacity field shows the alpha as a percent via alphaPercent.
        m_opacityLineEdit->setText(QString::number(alphaPercent(c.alpha())));
    }
    // Called after the text changes, outside the blocker scope.
    m_opacityLineEdit->updateSuffixPosition();
    if (movePicker)
        m_huePanel->setColor(c);
}

void ColorDialog::onYesButtonClicked()
{
    // The colour is copied before accept(), and only a change in the packed RGBA value counts.
    const QColor chosen = m_color;
    accept();
    // Compared by value: the same colour reached through HSV is no change.
    if (chosen.rgba() != m_oldColor.rgba())
        emit colorChanged(chosen);
}

void ColorDialog::updateStyle()
{
    repolishWidget(this);
    repolishWidget(widget());
    // Labels are resized after repolishing, so their sizes follow the fonts the refreshed style
    // sets.
    for (QLabel *label : {m_titleLabel, m_editLabel, m_redLabel, m_greenLabel, m_blueLabel, m_opacityLabel})
        label->adjustSize();
}

void ColorDialog::showEvent(QShowEvent *event)
{
    // Style and label sizes are refreshed before the base show handling, each time the dialog is
    // shown.
    updateStyle();
    MaskDialogBase::showEvent(event);
}

} // namespace FluentQt

#include "moc_colordialog.cpp"
