/*
 * Sets the Windows window manager's backdrop and frame attributes for a top-level widget.
 * applyWindowBackdrop writes numbered attributes through DwmSetWindowAttribute and, when user32
 * exports it, through SetWindowCompositionAttribute, which is found once at run time;
 * applyNativeFrameStyle adds style bits to the native window. On other systems both are empty
 * functions. reapplyWindowBackdrop runs the backdrop twice after a theme change, and
 * fluentWindowBackground picks the matching fill.
 */
#include "fluentqt/window/windowbackdrop.h"

#include "fluentqt/foundation/thememanager.h"
#include "fluentqt/widgets/painttheme.h"

#include <QTimer>
#include <QWidget>

#ifdef Q_OS_WIN

#include <dwmapi.h>
#include <qt_windows.h>
#endif

namespace FluentQt {

#ifdef Q_OS_WIN

namespace {

struct CompositionData
{
    int attribute;
    void *data;
    SIZE_T size;
};

struct AccentPolicy
{
    int accentState;
    int accentFlags;
    unsigned int gradientColor;
    int animationId;
};

using SetWindowCompositionAttributeFn = BOOL(WINAPI *)(HWND, CompositionData *);

// Looked up once per process; it is null when user32 is not loaded or lacks the export, and
// callers then skip the composition steps.
SetWindowCompositionAttributeFn setWindowCompositionAttributeFunction()
{
    static const SetWindowCompositionAttributeFn function = [] {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        return user32 ? reinterpret_cast<SetWindowCompositionAttributeFn>(
                            GetProcAddress(user32, "SetWindowCompositionAttribute"))
                      : nullptr;
    }();
    return function;
}

void setDwmInt(HWND hwnd, DWORD attribute, int value)
{
    DwmSetWindowAttribute(hwnd, attribute, &value, sizeof(value));
}

} // namespace

void applyWindowBackdrop(QWidget *window, bool micaEnabled, bool resetFirst)
{
    if (!window)
        return;
    // winId gives the widget a native window if it has none yet.
    HWND hwnd = reinterpret_cast<HWND>(window->winId());
    if (resetFirst && micaEnabled) {
        // The reset writes the same values that the final two calls use with Mica off, before
        // those calls write the Mica values.
        setDwmInt(hwnd, 38, 1);
        setDwmInt(hwnd, 1029, 0);
    }
    const bool dark = ThemeManager::instance()->effectiveTheme() == Theme::Dark;
    const SetWindowCompositionAttributeFn setComposition = setWindowCompositionAttributeFunction();
    if (hwnd && setComposition) {
        int darkValue = dark ? 1 : 0;
        CompositionData data{26, &darkValue, sizeof(darkValue)};
        setComposition(hwnd, &data);
    }
    setDwmInt(hwnd, 20, dark ? 1 : 0);
    setDwmInt(hwnd, 33, 2);
    if (hwnd) {
        if (setComposition) {
            AccentPolicy policy{micaEnabled ? 5 : 0, 0, 0, 0};
            CompositionData data{19, &policy, sizeof(policy)};
            setComposition(hwnd, &data);
        }
        const int side = micaEnabled ? 0x00FFFFFF : 0;
        MARGINS margins{side, side, 0, 0};
        DwmExtendFrameIntoClientArea(hwnd, &margins);
    }
    setDwmInt(hwnd, 38, micaEnabled ? 2 : 1);
    setDwmInt(hwnd, 1029, micaEnabled ? 1 : 0);
}

void applyNativeFrameStyle(QWidget *window)
{
    if (!window)
        return;
    HWND hwnd = reinterpret_cast<HWND>(window->winId());
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    // The OR keeps every style bit that is already set.
    SetWindowLongPtrW(hwnd, GWL_STYLE, style | 0x00C70000);
}

#else

void applyWindowBackdrop(QWidget *, bool, bool) {}

void applyNativeFrameStyle(QWidget *) {}

#endif

void reapplyWindowBackdrop(QWidget *window)
{
    if (!window)
        return;
    applyWindowBackdrop(window, window->property("micaEffectEnabled").toBool(), false);
    window->update();
    // With window as the context, the delayed call is dropped if the window is destroyed first;
    // the property is read again when the call fires.
    QTimer::singleShot(100, window, [window] {
        applyWindowBackdrop(window, window->property("micaEffectEnabled").toBool(), true);
        window->update();
    });
}

QColor fluentWindowBackground(bool micaEnabled)
{
    if (micaEnabled)
        return QColor(0, 0, 0, 0);
    return themedColor(QColor(249, 249, 249), QColor(32, 32, 32));
}

} // namespace FluentQt
