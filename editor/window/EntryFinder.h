#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>

class QComboBox;
class QCompleter;

namespace editor {

// Type-to-find on an entry list that is not editable: the typed text (a code such as "D4A0", or
// a word of a hint) opens a completer with every entry whose label holds it, and choosing one
// selects that entry in the list. The list itself keeps its look.
class EntryFinder : public QObject {
    Q_OBJECT
public:
    explicit EntryFinder(QComboBox* list);

    QCompleter* Completer() const { return completer_; }
    const QString& TypedText() const { return typed_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Type(const QString& text);
    bool Erase();
    void Find();
    void Choose(const QString& label);

    QComboBox* list_;
    QCompleter* completer_;
    QString typed_;
    QElapsedTimer sinceLastKey_;
};

}  // namespace editor
