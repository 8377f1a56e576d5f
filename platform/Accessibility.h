// SPDX-License-Identifier: MIT
#pragma once

#include <functional>
#include <QString>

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
// share of the picture. One cell is the current one (at first the top left): while the picture
// has the keyboard focus, that cell has the focus, and it is announced when the picture takes
// the focus and whenever SetAccessibleCurrentCell is called.
void SetAccessibleGrid(TImage* picture, TAccessibleParts cells);
void SetAccessibleCurrentCell(TImage* picture, int row, int column);

// The paint box draws a list of `rows` lines, one under another: it is told as a list of items.
void SetAccessibleList(TPaintBox* box, TAccessibleParts items);

// Sends a name or description change for each part whose name or description a screen reader
// has read (or been told) and which now reads otherwise. Called after the owner has changed
// what the control shows. While no reader has read the parts, this only passes over them.
void TellAccessiblePartsChanged(QWidget* control);

// While quiet, the label's changes of caption send no text-changed event: its owner announces
// the ones worth hearing with AnnounceText. Its text is always its caption.
void SetTextChangesQuiet(TLabel* label, bool quiet);
void AnnounceText(TLabel* label);

// Sent by a label when its caption changes; the platform's own controls call it.
void TellTextChanged(TLabel* label, const QString& before);
