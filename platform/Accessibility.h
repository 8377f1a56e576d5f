// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <QString>
#include <vector>

class QWidget;
class TImage;
class TLabel;
class TPaintBox;

// What screen readers are told of the controls that draw themselves and of the windows.
//
// A window is a frame when it is the application's main window and a dialog otherwise. A
// label is static text: its name is its accessible name, or its caption where it has none, and
// its text is its caption; a change of caption sends a text-changed event. A picture is a
// graphic, a paint box a list; either can be given parts (below). Only events that the
// platform's accessibility bridge can carry are sent: a value change only for a control that
// has a value, a text change only for one that has text.

// Installs, once, the accessible interfaces of the drawn controls and the windows. The controls
// and windows call it as they are made.
void InstallAccessibility();

// The parts of a drawn control: the cells of a grid or the items of a list, row and column
// counted from 0. `name` is what a screen reader says when it comes to a part; `description`,
// which may be left empty, is read after the name.
struct TAccessibleParts {
    int rows = 0;
    int columns = 1;
    std::function<QString(int row, int column)> name;
    std::function<QString(int row, int column)> description;
};

// The picture shows a grid: it is told as a table of rows × columns cells, each covering its
// share of the picture. A cell is a button (a tap presses it) in its place in the table: a
// screen reader then reads the one cell it comes to, where it reads a table's cells by the
// whole row. One cell is the current one (at first the top left): while the picture has the
// keyboard focus, that cell has the focus, and it is announced when the picture takes the
// focus and whenever SetAccessibleCurrentCell is called.
void SetAccessibleGrid(TImage* picture, TAccessibleParts cells);
void SetAccessibleCurrentCell(TImage* picture, int row, int column);

// The paint box draws a list of `rows` lines, one under another: it is told as a list of items.
// It takes the focus by Tab; while it has it, its current item (at first the first one) has the
// focus, and Up, Down, Home and End move it, each move announced as a focus move.
void SetAccessibleList(TPaintBox* box, TAccessibleParts items);
// The current part of a grid or list, counted row by row from 0; -1 for a control that has
// no parts.
int AccessibleCurrentPart(const QWidget* control);

// Tells that the given parts (counted row by row from 0) read otherwise now: a name change for
// each of `names`, a description change for each of `descriptions`. Called after the owner has
// changed what the control shows.
void TellAccessiblePartsChanged(QWidget* control, const std::vector<int>& names,
                                const std::vector<int>& descriptions);

// Every part is new, as on a new board: the parts are made anew, as new objects that no reader
// has read, and readers come to them afresh. A change of every part is not told part by part,
// as a screen reader flooded with events drops the ones that come next, the game's own message
// among them.
void MakeAccessiblePartsAnew(QWidget* control);

// While quiet, the label's changes of caption send no text-changed event: its owner announces
// the ones worth hearing with AnnounceText. Its text is always its caption.
void SetTextChangesQuiet(TLabel* label, bool quiet);
void AnnounceText(TLabel* label);

// Says `text` to a screen reader at once, as a status message of `window`: the window holds a
// notification, an object of one pixel named by its latest message, whose showing is told
// anew for each message. Orca speaks a notification as it shows.
void Announce(QWidget* window, const QString& text);

// Sent by a label when its caption changes; the platform's own controls call it.
void TellTextChanged(TLabel* label, const QString& before);
