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
#include <QLabel>
#include <QPointer>

#include <optional>
#include <vector>

namespace {

constexpr char kToldText[] = "accessibleToldText";

// The parts given to a drawn control, kept beside it as its child, and what of them a screen
// reader has been told: a part's name or description counts as told once it has been read or
// announced, so a change is announced only where a reader may hold the old text.
class PartsData : public QObject {
public:
    PartsData(QWidget* control, TAccessibleParts parts, bool grid)
        : QObject(control), control_(control), parts_(std::move(parts)), grid_(grid) {
        const auto count = static_cast<std::size_t>(Count());
        toldNames_.resize(count);
        toldDescriptions_.resize(count);
        if (grid_)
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

    QString Name(int index) {
        QString name = parts_.name ? parts_.name(index / Columns(), index % Columns()) : QString();
        toldNames_.at(index) = name;
        return name;
    }

    QString Description(int index) {
        QString description = parts_.description
                                  ? parts_.description(index / Columns(), index % Columns())
                                  : QString();
        toldDescriptions_.at(index) = description;
        return description;
    }

    void SetCurrent(int index) {
        current_ = index;
        if (control_->hasFocus() && !focusPending_)
            TellFocus();
    }

    void TellChanges() {
        for (int index = 0; index < Count(); ++index) {
            Tell(index, toldNames_.at(index), parts_.name, QAccessible::NameChanged);
            Tell(index, toldDescriptions_.at(index), parts_.description,
                 QAccessible::DescriptionChanged);
        }
    }

protected:
    // Qt announces the control itself as focused after its focus-in event has been handled, so
    // the cell is announced after that.
    bool eventFilter(QObject* watched, QEvent* event) override {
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
    void TellFocus() {
        QAccessibleEvent event(control_, QAccessible::Focus);
        event.setChild(current_);
        QAccessible::updateAccessibility(&event);
    }

    void Tell(int index, std::optional<QString>& told, const std::function<QString(int, int)>& text,
              QAccessible::Event kind) {
        if (!told || !text)
            return;
        QString now = text(index / Columns(), index % Columns());
        if (now == *told)
            return;
        told = std::move(now);
        QAccessibleEvent event(control_, kind);
        event.setChild(index);
        QAccessible::updateAccessibility(&event);
    }

    QWidget* control_;
    TAccessibleParts parts_;
    bool grid_;
    int current_ = 0;
    bool focusPending_ = false;
    std::vector<std::optional<QString>> toldNames_;
    std::vector<std::optional<QString>> toldDescriptions_;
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
        return data && data->Grid() ? QAccessible::Cell : QAccessible::ListItem;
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
        if (data->Grid()) {
            state.focusable = true;
            state.focused = control_->hasFocus() && data->Current() == index_;
        }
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
        for (QAccessible::Id id : parts_)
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
        if (data && data->Grid() && widget()->hasFocus())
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

QAccessibleInterface* PlatformControls(const QString&, QObject* object) {
    if (auto* form = qobject_cast<TForm*>(object))
        return new FormAccessible(form);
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
    SetParts(box, std::move(items), false);
}

void TellAccessiblePartsChanged(QWidget* control) {
    if (PartsData* data = PartsData::Of(control))
        data->TellChanges();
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

void TellTextChanged(TLabel* label, const QString& before) {
    if (label->property(kToldText).isValid() || before == label->Caption())
        return;
    QAccessibleTextUpdateEvent event(label, 0, before, label->Caption());
    QAccessible::updateAccessibility(&event);
}
