#include "editor/window/EntryFinder.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QInputMethodEvent>
#include <QKeyEvent>

namespace editor {

namespace {

// A pause longer than this starts a new search, as the list's own key search does.
constexpr qint64 kTypingPauseMs = 1500;

bool IsPlainText(const QKeyEvent& key) {
    const Qt::KeyboardModifiers commands = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return !(key.modifiers() & commands) && !key.text().isEmpty() && key.text().at(0).isPrint();
}

}  // namespace

EntryFinder::EntryFinder(QComboBox* list) : QObject(list), list_(list) {
    completer_ = new QCompleter(list->model(), this);
    completer_->setWidget(list);
    completer_->setCompletionMode(QCompleter::PopupCompletion);
    completer_->setFilterMode(Qt::MatchContains);
    completer_->setCaseSensitivity(Qt::CaseInsensitive);
    completer_->setMaxVisibleItems(list->maxVisibleItems());
    // Installed after the completer's own filter on its pop-up, so typing there reaches this
    // one first and extends the search instead of being handed to the list.
    list->installEventFilter(this);
    // Kana and kanji come from the input method, which a list that is not editable would not
    // otherwise ask for.
    list->setAttribute(Qt::WA_InputMethodEnabled);
    completer_->popup()->installEventFilter(this);
    connect(completer_, qOverload<const QString&>(&QCompleter::activated), this,
            &EntryFinder::Choose);
}

bool EntryFinder::eventFilter(QObject* watched, QEvent* event) {
    if (!list_->isEnabled()) {
        return QObject::eventFilter(watched, event);
    }
    if (event->type() == QEvent::InputMethod) {
        const QString committed = static_cast<QInputMethodEvent*>(event)->commitString();
        return committed.isEmpty() ? QObject::eventFilter(watched, event) : Type(committed);
    }
    if (event->type() != QEvent::KeyPress) {
        return QObject::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Backspace) {
        return Erase();
    }
    // A space that starts no search still opens the list, as it always did.
    const bool opensList = key->key() == Qt::Key_Space && !completer_->popup()->isVisible();
    if (IsPlainText(*key) && !opensList) {
        return Type(key->text());
    }
    return QObject::eventFilter(watched, event);
}

bool EntryFinder::Type(const QString& text) {
    if (!sinceLastKey_.isValid() || sinceLastKey_.elapsed() > kTypingPauseMs ||
        !completer_->popup()->isVisible()) {
        typed_.clear();
    }
    sinceLastKey_.start();
    typed_ += text;
    Find();
    return true;
}

bool EntryFinder::Erase() {
    if (typed_.isEmpty()) {
        return false;
    }
    typed_.chop(1);
    sinceLastKey_.start();
    Find();
    return true;
}

void EntryFinder::Find() {
    if (typed_.isEmpty()) {
        completer_->popup()->hide();
        return;
    }
    completer_->setCompletionPrefix(typed_);
    if (completer_->completionCount() == 0) {
        completer_->popup()->hide();
        return;
    }
    completer_->complete();
    completer_->popup()->setCurrentIndex(completer_->completionModel()->index(0, 0));
}

void EntryFinder::Choose(const QString& label) {
    typed_.clear();
    const int entry = list_->findText(label, Qt::MatchExactly);
    if (entry >= 0) {
        list_->setCurrentIndex(entry);
    }
}

}  // namespace editor
