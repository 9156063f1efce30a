// The yardstick for the start-up benchmark (bench/startup.sh): plain Qt windows built from the
// same widgets as the programs' main windows, with the same captions, sizes and font, but
// without the programs' own work (settings, cores, bitmaps). Like the programs under
// VQ_EXIT_AFTER_FIRST_PAINT=1 it quits as soon as its window has been painted once, and says when
// on the error output.
// Usage: BareWindow vorlake|quindle

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <cstdio>
#include <cstring>
#include <memory>

#include "common/qt/ExitAfterFirstPaint.h"
#include "common/qt/WindowFont.h"

namespace {

// A picture control as the editor has one: a widget that draws an image stretched to its size.
class Picture : public QWidget {
public:
    // Takes its parent so that the group box owns the control and deletes it with itself, as with
    // every widget built below.
    explicit Picture(QWidget* parent) : QWidget(parent) {}

protected:
    // Fills its whole rectangle black at each paint, so the window's first paint includes this
    // control as well as the standard widgets.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), Qt::black);
    }
};

// The editor's page: file, entry, palette and image groups.
QWidget* EditorPage(int paletteItems) {
    // Built without a parent and returned; QTabWidget::addTab reparents the page, so the tab
    // widget owns and deletes it.
    auto* page = new QWidget;
    auto* fileGroup = new QGroupBox(QStringLiteral(" ファイル "), page);
    fileGroup->setGeometry(0, 0, 353, 41);
    (new QLabel(fileGroup))->setGeometry(16, 16, 329, 17);
    auto* entryGroup = new QGroupBox(QStringLiteral(" キャラクタ "), page);
    entryGroup->setGeometry(0, 48, 249, 49);
    auto* entries = new QComboBox(entryGroup);
    entries->setGeometry(16, 16, 225, 22);
    // A count of 0, as for EVTFACE.BIN and FONT.BIN, leaves the palette group out entirely; the
    // image group sits at y 48 either way.
    if (paletteItems > 0) {
        auto* paletteGroup = new QGroupBox(QStringLiteral(" パレット "), page);
        auto* buttons = new QButtonGroup(paletteGroup);
        // The height fits rows of two buttons: (paletteItems + 1) / 2 rows of 20 plus 24. Four
        // items give 2 rows and a height of 64; three also give 2 rows, the last holding one
        // button.
        paletteGroup->setGeometry(0, 104, 249, 24 + (paletteItems + 1) / 2 * 20);
        for (int i = 0; i < paletteItems; ++i) {
            auto* item = new QRadioButton(QStringLiteral("パレット%1").arg(i + 1), paletteGroup);
            // Buttons fill two columns 112 apart and go down a row every two: item i = 3 lands at
            // x 128, y 38.
            item->setGeometry(16 + (i % 2) * 112, 18 + (i / 2) * 20, 104, 18);
            // The group makes the radio buttons exclusive, QButtonGroup's default, and gives them
            // the ids 0 to paletteItems - 1.
            buttons->addButton(item, i);
        }
    }
    auto* imageGroup = new QGroupBox(QStringLiteral(" 画像 "), page);
    imageGroup->setGeometry(360, 48, 137, 137);
    (new Picture(imageGroup))->setGeometry(8, 16, 120, 112);
    return page;
}

std::unique_ptr<QWidget> EditorWindow() {
    auto window = std::make_unique<QMainWindow>();
    window->setWindowTitle(QStringLiteral("Vorlake"));
    QMenuBar* bar = window->menuBar();
    QMenu* file = bar->addMenu(QStringLiteral("ファイル(&F)"));
    for (const char* caption :
         {"UNIT 開く(&O)...", "UNIT 上書き保存(&S)", "UNIT 名前を付けて保存(&A)...",
          "画像 開く(&O)...", "画像 名前を付けて保存(&A)...", "選択パレット 開く(&O)...",
          "選択パレット 名前を付けて保存(&A)...", "終了(&X)"}) {
        // The captions are narrow literals decoded as UTF-8, so the Japanese text comes out right
        // only while the source is saved in UTF-8.
        file->addAction(QString::fromUtf8(caption));
    }
    QMenu* options = bar->addMenu(QStringLiteral("オプション(&O)"));
    options->addAction(QStringLiteral("縦横比を調整して表示(&A)"))->setCheckable(true);
    options->addAction(QStringLiteral("FONT 文字コードと文字の表示順を入替(&E)"))
        ->setCheckable(true);
    bar->addMenu(QStringLiteral("ヘルプ(&H)"))->addAction(QStringLiteral("バージョン情報(&V)"));

    auto* client = new QWidget;
    window->setCentralWidget(client);
    auto* pages = new QTabWidget(client);
    pages->setGeometry(8, 8, 505, 265);
    QPixmap symbol(16, 16);
    symbol.fill(Qt::white);
    const struct {
        const char* caption;
        int paletteItems;
    } kPages[] = {{"UNIT.BIN", 4}, {"WLDFACE.BIN", 3}, {"EVTFACE.BIN", 0}, {"FONT.BIN", 0}};
    for (const auto& page : kPages) {
        pages->addTab(EditorPage(page.paletteItems), QIcon(symbol),
                      QString::fromLatin1(page.caption));
    }
    // The client area is 521 x 281, an 8-pixel margin round the 505 x 265 tab widget; the menu
    // bar's height is added because setFixedSize covers the whole main window, menu bar included.
    window->setFixedSize(521, 281 + bar->sizeHint().height());
    return window;
}

std::unique_ptr<QWidget> ViewerWindow() {
    auto window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("Quindle"));
    // The rightmost group ends at x 617 and the lowest button at y 289, leaving margins of 7 and
    // 15 inside this fixed size.
    window->setFixedSize(624, 304);
    // Both helpers create each widget with a parent, which deletes it, so the pointers from new
    // need not be kept.
    const auto button = [](QWidget* parent, const char* text, QRect place) {
        (new QPushButton(QString::fromUtf8(text), parent))->setGeometry(place);
    };
    const auto list = [](QWidget* parent, QRect place) {
        (new QComboBox(parent))->setGeometry(place);
    };
    button(window.get(), "BATTLE.BIN 開く...", {8, 8, 145, 25});
    button(window.get(), "EVTCHR.BIN 開く...", {8, 40, 145, 25});
    list(window.get(), {8, 72, 145, 20});
    button(window.get(), "EVTCHR.BIN 上書き保存", {8, 264, 145, 25});
    auto* sheet = new QGroupBox(QStringLiteral(" 画像 "), window.get());
    sheet->setGeometry(160, 8, 273, 289);
    (new QLabel(sheet))->setGeometry(8, 16, 256, 200);
    list(sheet, {8, 224, 81, 20});
    button(sheet, "ビットマップ 開く...", {144, 224, 121, 25});
    button(sheet, "ビットマップ 保存...", {144, 256, 121, 25});
    auto* clip = new QGroupBox(QStringLiteral(" クリップ "), window.get());
    clip->setGeometry(440, 8, 177, 257);
    (new QLabel(clip))->setGeometry(8, 16, 160, 160);
    list(clip, {8, 224, 81, 20});
    return window;
}

}  // namespace

int main(int argc, char** argv) {
    // The arguments are checked on the raw argv before QApplication exists, so a Qt option such as
    // -platform makes argc differ from 2 and ends in the usage message; exit code 2 comes back
    // without any QApplication being built.
    const bool editor = argc == 2 && std::strcmp(argv[1], "vorlake") == 0;
    if (!editor && !(argc == 2 && std::strcmp(argv[1], "quindle") == 0)) {
        std::fprintf(stderr, "usage: BareWindow vorlake|quindle\n");
        return 2;
    }
    QApplication application(argc, argv);
    // Set before any widget is built, so that every widget of either window takes this font.
    QApplication::setFont(common::JapaneseWindowFont());
    // The filter lives on main's stack for the whole event loop and is installed on the
    // application, which passes it the events of every object, before the window is even made.
    common::ExitAfterFirstPaint exitAfterFirstPaint;
    QCoreApplication::instance()->installEventFilter(&exitAfterFirstPaint);
    // Owned here and destroyed after exec returns; every other widget hangs below it as a child.
    const std::unique_ptr<QWidget> window = editor ? EditorWindow() : ViewerWindow();
    window->show();
    return application.exec();
}
