#pragma once

#include <QDialog>

class QPushButton;

namespace editor {

// The About box: the program's name, version and icon; created hidden once and shown modally.
class TfrmAbout : public QDialog {
    Q_OBJECT
public:
    explicit TfrmAbout(QWidget* parent = nullptr);

protected:
    // Escape closes the box with the result OK, as the button does.
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* btnOK_ = nullptr;
};

}  // namespace editor
