/*
 * A fixed-size modal About dialog: a sunken panel with the program icon, title and comment labels
 * and a rule, above an OK button that accepts the dialog.
 */
#include "editor/window/TfrmAbout.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "editor/window/Appearance.h"

namespace editor {

namespace {

// Moves the label to left, top in its parent, then adjustSize makes it exactly as large as its
// text; nothing else sizes these labels.
QLabel* FixedLabel(const QString& text, int left, int top, QWidget* parent, const char* name) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    label->move(left, top);
    label->adjustSize();
    return label;
}

}  // namespace

TfrmAbout::TfrmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("バージョン情報"));
    // Title bar with a close button only; with setFixedSize below, the box cannot be resized.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setFixedSize(160, 128);

    auto* panel = new QFrame(this);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setGeometry(8, 8, 145, 81);

    auto* icon = new QLabel(panel);
    icon->setObjectName(QStringLiteral("imgIcon"));
    icon->setGeometry(8, 8, 32, 32);
    icon->setPixmap(ProgramPicture(32));

    FixedLabel(QStringLiteral("Vorlake v2.1"), 48, 8, panel, "lblTitle");
    FixedLabel(QStringLiteral("..."), 56, 24, panel, "lblSubtitle");

    auto* rule = new QFrame(panel);
    rule->setObjectName(QStringLiteral("Bevel1"));
    rule->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    rule->setGeometry(8, 48, 129, 2);

    FixedLabel(QStringLiteral("..."), 16, 56, panel, "lblComment");

    btnOK_ = new QPushButton(QStringLiteral("OK"), this);
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnOK_->setGeometry(40, 96, 75, 25);
    // As the default button, Enter presses it wherever focus is in the dialog.
    btnOK_->setDefault(true);
    btnOK_->setFocus();
    connect(btnOK_, &QPushButton::clicked, this, &QDialog::accept);
}

// Other keys go on to QDialog, whose own Escape handling would reject; catching Escape first keeps
// the result Accepted.
void TfrmAbout::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace editor
