// SPDX-License-Identifier: MIT
#include "platform/Accessibility.h"

#include "platform/Application.h"
#include "platform/Controls.h"
#include "platform/Form.h"
#include "platform/Image.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr char kToldText[] = "accessibleToldText";

// The parts given to a drawn control, kept beside it as its child.
class PartsData : public QObject {
public:
    PartsData(QWidget* control, TAccessibleParts parts, bool grid)
        : QObject(control), control_(control), parts_(std::move(parts)), grid_(grid) {
        control->installEventFilter(this);
    }

    static PartsData* Of(const QWidget* control) {
        if (!control)
            return nullptr;
        for (QObject* child : control->children())
            if (auto* data = dynamic_cast<PartsData*>(child))
                return data;
        return nullptr;
    }

    bool Grid() const { return grid_; }
    int Rows() const { return parts_.rows; }
    int Columns() const { return parts_.columns; }
    int Count() const { return parts_.rows * parts_.columns; }
    int Current() const { return current_; }

    QString Name(int index) const {
        return parts_.name ? parts_.name(index / Columns(), index % Columns()) : QString();
    }

    QString Description(int index) const {
        return parts_.description ? parts_.description(index / Columns(), index % Columns())
                                  : QString();
    }

    void SetCurrent(int index) {
        current_ = index;
        // The owner of a list marks its current item as it paints it.
        if (!grid_)
            control_->update();
        if (control_->hasFocus() && !focusPending_)
            TellFocus();
    }

    // Only while a reader listens: an event makes the part's object, which is wasted work on
    // every tap when nobody asks about it.
    void Tell(const std::vector<int>& parts, QAccessible::Event kind) const {
        if (!QAccessible::isActive())
            return;
        for (int index : parts) {
            if (index < 0 || index >= Count())
                continue;
            QAccessibleEvent event(control_, kind);
            event.setChild(index);
            QAccessible::updateAccessibility(&event);
        }
    }

    void MakePartsAnew();

protected:
    // Qt announces the control itself as focused after its focus-in event has been handled, so
    // the cell is announced after that.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == control_ && !grid_ && event->type() == QEvent::KeyPress)
            return MoveInList(static_cast<QKeyEvent*>(event)->key());
        if (watched == control_ && event->type() == QEvent::FocusIn && !focusPending_) {
            focusPending_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    focusPending_ = false;
                    if (control_->hasFocus())
                        TellFocus();
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    // The keys that walk a list; the others go on to the control.
    bool MoveInList(int key) {
        int index = current_;
        switch (key) {
        case Qt::Key_Up:
            index = std::max(0, current_ - 1);
            break;
        case Qt::Key_Down:
            index = std::min(Count() - 1, current_ + 1);
            break;
        case Qt::Key_Home:
            index = 0;
            break;
        case Qt::Key_End:
            index = Count() - 1;
            break;
        default:
            return false;
        }
        SetCurrent(index);
        return true;
    }

    void TellFocus() {
        QAccessibleEvent event(control_, QAccessible::Focus);
        event.setChild(current_);
        QAccessible::updateAccessibility(&event);
    }

    QWidget* control_;
    TAccessibleParts parts_;
    bool grid_;
    int current_ = 0;
    bool focusPending_ = false;
};

// A cell of a grid or an item of a list. It belongs to its control's interface, which makes it
// when it is first reached and removes it with itself.
class PartAccessible : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    PartAccessible(QWidget* control, int index) : control_(control), index_(index) {}

    bool isValid() const override {
        const PartsData* data = PartsData::Of(control_);
        return data && index_ < data->Count();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return control_ ? control_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(control_);
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text kind) const override {
        PartsData* data = PartsData::Of(control_);
        if (!data)
            return QString();
        if (kind == QAccessible::Name)
            return data->Name(index_);
        if (kind == QAccessible::Description)
            return data->Description(index_);
        return QString();
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        const PartsData* data = PartsData::Of(control_);
        if (!data || !data->Rows() || !data->Columns())
            return QRect();
        const int left = control_->width() * columnIndex() / data->Columns();
        const int right = control_->width() * (columnIndex() + 1) / data->Columns();
        const int top = control_->height() * rowIndex() / data->Rows();
        const int bottom = control_->height() * (rowIndex() + 1) / data->Rows();
        return QRect(control_->mapToGlobal(QPoint(left, top)), QSize(right - left, bottom - top));
    }

    QAccessible::Role role() const override {
        const PartsData* data = PartsData::Of(control_);
        return data && data->Grid() ? QAccessible::Button : QAccessible::ListItem;
    }

    QAccessible::State state() const override {
        QAccessible::State state;
        const PartsData* data = PartsData::Of(control_);
        if (!data)
            return state;
        state.readOnly = true;
        if (!control_->isVisible()) {
            state.invisible = true;
            state.offscreen = true;
        }
        state.focusable = true;
        state.focused = control_->hasFocus() && data->Current() == index_;
        return state;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        const PartsData* data = PartsData::Of(control_);
        if (type == QAccessible::TableCellInterface && data && data->Grid())
            return static_cast<QAccessibleTableCellInterface*>(this);
        return nullptr;
    }

    // The table cell.
    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override {
        const PartsData* data = PartsData::Of(control_);
        return data ? index_ % data->Columns() : 0;
    }
    int rowIndex() const override {
        const PartsData* data = PartsData::Of(control_);
        return data ? index_ / data->Columns() : 0;
    }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

private:
    QPointer<QWidget> control_;
    int index_;
};

// A picture or a paint box: a graphic or a list of its own, or, given parts, a table of cells or
// a list of items.
class DrawnAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    DrawnAccessible(QWidget* control, QAccessible::Role plainRole)
        : QAccessibleWidget(control, plainRole), plainRole_(plainRole) {}

    ~DrawnAccessible() override {
        DeleteParts(retiredParts_);
        DeleteParts(parts_);
    }

    // Those asked for from now on are new objects. The old ones stay until the next time, as
    // a screen reader may still ask about an object it was told of a moment ago, and an
    // object gone answers it with an error on the program's output.
    void ForgetParts() {
        DeleteParts(retiredParts_);
        retiredParts_ = std::move(parts_);
        parts_.clear();
    }

    static void DeleteParts(const std::vector<QAccessible::Id>& parts) {
        for (QAccessible::Id id : parts)
            if (id)
                QAccessible::deleteAccessibleInterface(id);
    }

    // A clickable picture is pressed as a button is.
    QStringList actionNames() const override {
        QStringList names = QAccessibleWidget::actionNames();
        if (const auto* picture = dynamic_cast<const TImage*>(widget());
            picture && picture->Clickable())
            names.prepend(QAccessibleActionInterface::pressAction());
        return names;
    }

    void doAction(const QString& name) override {
        auto* picture = dynamic_cast<TImage*>(widget());
        if (name == QAccessibleActionInterface::pressAction() && picture && picture->Clickable())
            picture->Click();
        else
            QAccessibleWidget::doAction(name);
    }

    QAccessible::Role role() const override {
        const PartsData* data = Data();
        if (!data)
            return plainRole_;
        return data->Grid() ? QAccessible::Table : QAccessible::List;
    }

    int childCount() const override {
        const PartsData* data = Data();
        return data ? data->Count() : 0;
    }

    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount())
            return nullptr;
        if (parts_.size() <= static_cast<std::size_t>(index))
            parts_.resize(static_cast<std::size_t>(childCount()));
        QAccessible::Id& id = parts_[static_cast<std::size_t>(index)];
        if (!id)
            id = QAccessible::registerAccessibleInterface(new PartAccessible(widget(), index));
        return QAccessible::accessibleInterface(id);
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        for (std::size_t index = 0; index < parts_.size(); ++index)
            if (parts_[index] && QAccessible::accessibleInterface(parts_[index]) == child)
                return static_cast<int>(index);
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        for (int index = 0; index < childCount(); ++index)
            if (QAccessibleInterface* part = child(index); part->rect().contains(x, y))
                return part;
        return nullptr;
    }

    QAccessibleInterface* focusChild() const override {
        const PartsData* data = Data();
        if (data && widget()->hasFocus())
            return child(data->Current());
        return nullptr;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        const PartsData* data = Data();
        if (type == QAccessible::TableInterface && data && data->Grid())
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The table: no caption, no headers, nothing to select.
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QAccessibleInterface* cellAt(int row, int column) const override {
        const PartsData* data = Data();
        if (!data || row < 0 || row >= data->Rows() || column < 0 || column >= data->Columns())
            return nullptr;
        return child(row * data->Columns() + column);
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int) const override { return QString(); }
    QString rowDescription(int) const override { return QString(); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override {
        const PartsData* data = Data();
        return data ? data->Columns() : 0;
    }
    int rowCount() const override {
        const PartsData* data = Data();
        return data ? data->Rows() : 0;
    }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

private:
    const PartsData* Data() const { return PartsData::Of(widget()); }

    QAccessible::Role plainRole_;
    mutable std::vector<QAccessible::Id> parts_;
    std::vector<QAccessible::Id> retiredParts_;
};

// A label: static text, named by its accessible name or else by its caption, whose text is its
// caption. Qt's own text labels (a message box's) are read the same way: from Qt 6.8 on they
// tell their text's changes, which the bridge drops and warns about unless the label has text.
class LabelAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit LabelAccessible(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
            return Caption();
        return QAccessibleWidget::text(kind);
    }

    // A label tied to a control labels it, as Qt's own labels tell.
    QList<QPair<QAccessibleInterface*, QAccessible::Relation>>
    relations(QAccessible::Relation match) const override {
        auto related = QAccessibleWidget::relations(match);
        const auto* label = qobject_cast<const QLabel*>(widget());
        if (label && label->buddy() && (match & QAccessible::Labelled))
            if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label->buddy()))
                related.append({buddy, QAccessible::Labelled});
        return related;
    }

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The text: read only, nothing selected, the caret at its start.
    void selection(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString caption = Caption();
        if (startOffset < 0 || endOffset > caption.size() || startOffset > endOffset)
            return QString();
        return caption.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return static_cast<int>(Caption().size()); }
    QRect characterRect(int offset) const override {
        const QString caption = Caption();
        if (offset < 0 || offset >= caption.size())
            return QRect();
        const QFontMetrics metrics(widget()->font());
        const int left = metrics.horizontalAdvance(caption.left(offset));
        const int width = metrics.horizontalAdvance(caption.at(offset));
        return QRect(widget()->mapToGlobal(QPoint(left, 0)), QSize(width, metrics.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        for (int offset = 0; offset < characterCount(); ++offset)
            if (characterRect(offset).contains(point))
                return offset;
        return -1;
    }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return QString();
    }

private:
    QString Caption() const {
        if (const auto* label = qobject_cast<const QLabel*>(widget()))
            return label->text();
        return static_cast<const TLabel*>(widget())->Caption();
    }
};

// A window: the main window is a frame, every other one a dialog.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(TForm* form) : QAccessibleWidget(form, QAccessible::Dialog) {}

    QAccessible::Role role() const override {
        const bool main = Application && Application->MainForm() == widget();
        return main ? QAccessible::Window : QAccessible::Dialog;
    }
};

// A window's latest status message: a notification of one pixel, named by the message. A
// message for a window that is not the active one waits until the window is active again: a
// screen reader passes over what an inactive window says, and a box that has just closed
// gives the activation back only after its owner has gone on.
class AnnouncementBox : public QWidget {
public:
    explicit AnnouncementBox(QWidget* window) : QWidget(window) {
        setGeometry(0, 0, 1, 1);
        setFocusPolicy(Qt::NoFocus);
        setAttribute(Qt::WA_TransparentForMouseEvents);
        window->installEventFilter(this);
        hide(); // until its first message, which its showing tells
    }

    void Say(const QString& text) {
        message = text;
        pending_ = !window()->isActiveWindow();
        if (!pending_)
            TellShown();
    }

    static AnnouncementBox* Of(QWidget* window) {
        for (QObject* child : window->children())
            if (auto* box = dynamic_cast<AnnouncementBox*>(child))
                return box;
        return new AnnouncementBox(window);
    }

    QString message;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window() && event->type() == QEvent::WindowActivate && pending_) {
            pending_ = false;
            // After the activation and the focus that Qt tells for it.
            QMetaObject::invokeMethod(this, &AnnouncementBox::TellShown, Qt::QueuedConnection);
        }
        return false;
    }

private:
    void TellShown() {
        if (message != toldName_) {
            // A screen reader may keep the name it read with the message before; it must have
            // the new one before the showing is told. A reader does not speak the name change
            // of an object without the focus, so the message is still spoken once.
            toldName_ = message;
            QAccessibleEvent named(this, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&named);
        }
        if (isHidden()) {
            show(); // which Qt tells
            return;
        }
        QAccessibleEvent event(this, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&event);
    }

    bool pending_ = false;
    QString toldName_;
};

class AnnouncementAccessible : public QAccessibleWidget {
public:
    explicit AnnouncementAccessible(AnnouncementBox* box)
        : QAccessibleWidget(box, QAccessible::Notification) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Name)
            return static_cast<const AnnouncementBox*>(widget())->message;
        return QString();
    }
};

// Warnings of Qt's bridge that say nothing about the program, left out of the error output:
// - the bridge passes each key to the screen reader and waits for its answer; a reader that is
//   slow to answer costs the player nothing (the key then goes to the window), but the bridge
//   warns of each such key;
// - a reader may ask to be told of kinds of events that the bridge does not know (Orca 48 asks
//   for windows' destruction), or ask for a part of an interface that it does not have (Orca 48
//   asks a slider for its value as text, then reads the number), and the bridge warns of each.
QtMessageHandler previousMessageHandler = nullptr;

bool BridgeNoise(QtMsgType type, const QString& message) {
    return type == QtWarningMsg &&
           (message.startsWith(QLatin1String("QSpiApplication::")) ||
            message.startsWith(QLatin1String("Subscription string not handled")) ||
            (message.startsWith(QLatin1String("AtSpiAdaptor::")) &&
             message.contains(QLatin1String(" does not implement "))));
}

void LeaveOutBridgeNoise(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
    if (BridgeNoise(type, message))
        return;
    // Qt gives the default handler as the previous one when none was installed.
    if (previousMessageHandler)
        previousMessageHandler(type, context, message);
}

void PartsData::MakePartsAnew() {
    if (auto* drawn =
            dynamic_cast<DrawnAccessible*>(QAccessible::queryAccessibleInterface(control_)))
        drawn->ForgetParts();
}

QAccessibleInterface* PlatformControls(const QString&, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object))
        return new FormAccessible(form);
    if (auto* box = dynamic_cast<AnnouncementBox*>(object))
        return new AnnouncementAccessible(box);
    auto* widget = qobject_cast<QWidget*>(object);
    if (auto* label = dynamic_cast<TLabel*>(widget))
        return new LabelAccessible(label);
    if (auto* label = qobject_cast<QLabel*>(widget); label && label->pixmap().isNull())
        return new LabelAccessible(label);
    if (dynamic_cast<TImage*>(widget))
        return new DrawnAccessible(widget, QAccessible::Graphic);
    if (dynamic_cast<TPaintBox*>(widget))
        return new DrawnAccessible(widget, QAccessible::List);
    return nullptr;
}

void SetParts(QWidget* control, TAccessibleParts parts, bool grid) {
    delete PartsData::Of(control);
    new PartsData(control, std::move(parts), grid);
}

} // namespace

void InstallAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(PlatformControls);
        previousMessageHandler = qInstallMessageHandler(LeaveOutBridgeNoise);
        return true;
    }();
    (void)installed;
}

void SetAccessibleGrid(TImage* picture, TAccessibleParts cells) {
    SetParts(picture, std::move(cells), true);
}

void SetAccessibleCurrentCell(TImage* picture, int row, int column) {
    PartsData* data = PartsData::Of(picture);
    if (!data || row < 0 || row >= data->Rows() || column < 0 || column >= data->Columns())
        return;
    data->SetCurrent(row * data->Columns() + column);
}

void SetAccessibleList(TPaintBox* box, TAccessibleParts items) {
    items.columns = 1;
    box->setFocusPolicy(Qt::StrongFocus);
    SetParts(box, std::move(items), false);
}

int AccessibleCurrentPart(const QWidget* control) {
    const PartsData* data = PartsData::Of(control);
    return data ? data->Current() : -1;
}

void TellAccessiblePartsChanged(QWidget* control, const std::vector<int>& names,
                                const std::vector<int>& descriptions) {
    if (const PartsData* data = PartsData::Of(control)) {
        data->Tell(names, QAccessible::NameChanged);
        data->Tell(descriptions, QAccessible::DescriptionChanged);
    }
}

void MakeAccessiblePartsAnew(QWidget* control) {
    if (PartsData* data = PartsData::Of(control))
        data->MakePartsAnew();
}

void SetTextChangesQuiet(TLabel* label, bool quiet) {
    label->setProperty(kToldText, quiet ? QVariant(label->Caption()) : QVariant());
}

void AnnounceText(TLabel* label) {
    const QVariant told = label->property(kToldText);
    const QString before = told.isValid() ? told.toString() : label->Caption();
    if (told.isValid())
        label->setProperty(kToldText, label->Caption());
    QAccessibleTextUpdateEvent event(label, 0, before, label->Caption());
    QAccessible::updateAccessibility(&event);
}

void Announce(QWidget* window, const QString& text) {
    AnnouncementBox::Of(window)->Say(text);
}

void TellTextChanged(TLabel* label, const QString& before) {
    if (label->property(kToldText).isValid() || before == label->Caption())
        return;
    QAccessibleTextUpdateEvent event(label, 0, before, label->Caption());
    QAccessible::updateAccessibility(&event);
}
