// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <QObject>

// The shapes of the event handlers that windows bind to their components. Every handler
// receives the object that raised the event; the program's handlers never look at it.
using TObject = QObject;

// Runs a handler of the program for an event that the toolkit delivers. A failure that escapes
// the handler is shown in the error box here, and the program goes on: unwinding on through
// the toolkit's own frames would skip their clean-up, which is not built for exceptions.
void CallHandler(const std::function<void()>& handler);

using TNotifyEvent = std::function<void(TObject* Sender)>;

// What becomes of a closed window, which its close handler is given: it is hidden, the one
// action there is (the main window's close ends the program).
enum class TCloseAction { caHide };
using TCloseEvent = std::function<void(TObject* Sender, TCloseAction& Action)>;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

struct TShiftState {
    Qt::KeyboardModifiers keys;
    Qt::MouseButtons buttons;
};

using TMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// A key pressed on a control: Key is Qt's key code, and a handler that takes the key sets it
// to 0. Repeat tells a key that the keyboard repeats while it is held.
using TKeyEvent = std::function<void(TObject* Sender, int& Key, TShiftState Shift, bool Repeat)>;
