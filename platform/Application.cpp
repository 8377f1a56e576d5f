// SPDX-License-Identifier: MIT
#include "platform/Application.h"

#include "platform/Dialogs.h"
#include "platform/Form.h"
#include "platform/Palette.h"

#include <QLibraryInfo>
#include <QTimer>
#include <QToolTip>
#include <QTranslator>

#include <algorithm>

TApplication* Application = nullptr;

namespace {

QString& UnknownFailureText() {
    static QString text = QStringLiteral("Unknown error");
    return text;
}

} // namespace

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    Application = this;
    setQuitOnLastWindowClosed(false);
    // A zero interval times out whenever the event loop has nothing else to do.
    idleTimer_.setInterval(0);
    connect(&idleTimer_, &QTimer::timeout, this, [this] { PrepareNextForm(); });
}

TApplication::~TApplication() {
    DestroyForms();
    Application = nullptr;
}

void TApplication::Adopt(TForm* form, std::function<void()> clearReference) {
    forms_.push_back({form, std::move(clearReference)});
    if (!mainForm_) {
        mainForm_ = form;
        form->installEventFilter(this);
        // Tool tips take the windows' light palette, not the desktop's (see LightPalette).
        QToolTip::setPalette(LightPalette());
    }
}

// The main window's first paint event: the rest of its frame is handed to the platform
// before the event loop takes the next timer, so the preparing starts after the frame.
bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (watched == mainForm_ && event->type() == QEvent::Paint) {
        mainForm_->removeEventFilter(this);
        if (prepareWhenIdle_)
            idleTimer_.start();
    }
    return false;
}

void TApplication::SetPrepareWhenIdle(bool enabled) {
    prepareWhenIdle_ = enabled;
    if (!enabled)
        idleTimer_.stop();
}

bool TApplication::FormsPrepared() const {
    return std::all_of(forms_.begin(), forms_.end(), [this](const Created& created) {
        return created.form == mainForm_ || created.form->IsPrepared();
    });
}

// Prepares the first window in the order of creation that is neither prepared nor shown.
// A window that cannot be built is left for its first show to report, when the player
// asks for it.
void TApplication::PrepareNextForm() {
    for (const Created& created : forms_) {
        TForm* form = created.form;
        if (form == mainForm_ || form->IsPrepared())
            continue;
        try {
            form->Prepare();
        } catch (...) {
        }
        return;
    }
    idleTimer_.stop();
}

void TApplication::BuildMainForm() {
    try {
        mainForm_->EnsureBuilt();
    } catch (...) {
        Created main = std::move(forms_.back());
        forms_.pop_back();
        mainForm_ = nullptr;
        delete main.form;
        main.clearReference();
        throw;
    }
}

void TApplication::Run() {
    if (!mainForm_)
        return;
    mainForm_->Show();
    exec();
}

void TApplication::Terminate() {
    QTimer::singleShot(0, this, [] { QCoreApplication::exit(0); });
}

void TApplication::DestroyForms() {
    idleTimer_.stop();
    if (mainForm_)
        mainForm_->removeEventFilter(this);
    while (!forms_.empty()) {
        Created last = std::move(forms_.back());
        forms_.pop_back();
        delete last.form;
        last.clearReference();
    }
    mainForm_ = nullptr;
}

void TApplication::ShowException(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(UnknownFailureText());
    }
}

void TApplication::SetUnknownFailureText(const QString& text) {
    UnknownFailureText() = text;
}

bool TApplication::LoadQtTranslation(const QString& name) {
    return LoadTranslation(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool TApplication::LoadTranslation(const QString& name, const QString& folder) {
    const QString path = folder + QLatin1Char('/') + name;
    if (std::find(translations_.begin(), translations_.end(), path) != translations_.end())
        return true;
    auto translator = std::make_unique<QTranslator>(this);
    if (!translator->load(name, folder))
        return false;
    installTranslator(translator.release());
    translations_.push_back(path);
    return true;
}

void CallHandler(const std::function<void()>& handler) {
    try {
        handler();
    } catch (...) {
        TApplication::ShowException(std::current_exception());
    }
}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowException(std::current_exception());
        return false;
    }
}
