// SPDX-License-Identifier: MIT
#include "platform/Palette.h"

namespace {

// The disabled group is included, so every role set in Enabled() has a value there too, which
// LightPalette() then replaces for some roles.
constexpr QPalette::ColorGroup kGroups[] = {QPalette::Active, QPalette::Inactive,
                                            QPalette::Disabled};

// The colours of Qt's light palette, for the active and inactive groups alike.
QPalette Enabled() {
    QPalette palette;
    const auto set = [&palette](QPalette::ColorRole role, QRgb colour) {
        // fromRgba() keeps the alpha byte, which the half-transparent placeholder text (0x80)
        // needs.
        for (QPalette::ColorGroup group : kGroups)
            palette.setColor(group, role, QColor::fromRgba(colour));
    };
    set(QPalette::WindowText, 0xff000000);
    set(QPalette::Button, 0xffefefef);
    set(QPalette::Light, 0xffffffff);
    set(QPalette::Midlight, 0xffcacaca);
    set(QPalette::Dark, 0xff9f9f9f);
    set(QPalette::Mid, 0xffb8b8b8);
    set(QPalette::Text, 0xff000000);
    set(QPalette::BrightText, 0xffffffff);
    set(QPalette::ButtonText, 0xff000000);
    set(QPalette::Base, 0xffffffff);
    set(QPalette::Window, 0xffefefef);
    set(QPalette::Shadow, 0xff767676);
    // Qt's blue (48, 140, 198) under white selected text stands at 3.7:1; this one at 5.3:1.
    set(QPalette::Highlight, 0xff2670aa);
    set(QPalette::HighlightedText, 0xffffffff);
    set(QPalette::Link, 0xff0000ff);
    set(QPalette::LinkVisited, 0xffff00ff);
    set(QPalette::AlternateBase, 0xfff7f7f7);
    set(QPalette::NoRole, 0xff000000);
    set(QPalette::ToolTipBase, 0xffffffdc);
    set(QPalette::ToolTipText, 0xff000000);
    set(QPalette::PlaceholderText, 0x80000000);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    set(QPalette::Accent, 0xff2670aa);
#endif
    return palette;
}

} // namespace

QPalette LightPalette() {
    // Built at the first call and kept; callers get a copy, so their changes do not reach it.
    static const QPalette light = [] {
        QPalette palette = Enabled();
        // Qt's disabled grey (190) stands at 1.6:1 on a button; this one at about 4:1.
        const QColor disabledText(120, 120, 120);
        // Only these text roles turn grey; a role not named here or below, such as Button, looks
        // the same disabled as enabled.
        for (QPalette::ColorRole role :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(QPalette::Disabled, role, disabledText);
        // The same grey as Window and Button, so a disabled field loses its white ground.
        palette.setColor(QPalette::Disabled, QPalette::Base, QColor(0xef, 0xef, 0xef));
        palette.setColor(QPalette::Disabled, QPalette::Dark, QColor(0xbe, 0xbe, 0xbe));
        palette.setColor(QPalette::Disabled, QPalette::Shadow, QColor(0xb1, 0xb1, 0xb1));
        palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(0x91, 0x91, 0x91));
        return palette;
    }();
    return light;
}

QPalette LightPalette(const QColor& window) {
    QPalette palette = LightPalette();
    // Without a group, setColor() sets all three, so the background stays the same when the window
    // is inactive or disabled. Button and Base keep their light colours whatever `window` is.
    palette.setColor(QPalette::Window, window);
    return palette;
}
