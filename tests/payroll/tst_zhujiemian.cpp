/*
 * Drives the main window, shown through WindowRegistry as WindowId::zhujiemian, with Qt Test. The
 * tests cover its twip layout, colours and fonts, amount fields that shrink long text, frames,
 * accessibility, tab order, status-bar clock, banner image, error messages and closing.
 * initTestCase sets up the shell, registers the windows and points the program folder at a
 * temporary directory, all once. Before each test, init writes a default banner, clears the
 * histories of the scripted message box and file dialog, and opens a fresh window; cleanup ends
 * every window afterwards. Dialogs are answered and recorded by the scripted doubles, and the
 * clock is fixed only while a test has clock_ set.
 */
#include <QtTest/qtestspontaneevent.h>
#include <QAccessible>
#include <QApplication>
#include <QFontInfo>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextLayout>
#include <QTimer>
#include <QToolTip>
#include <QtTest>
#include <optional>

#include "FixedClock.h"
#include "ProgramFolderAt.h"
#include "ScriptedFileDialog.h"
#include "ScriptedMessageBox.h"
#include "app/AllWindows.h"
#include "shell/AppInfo.h"
#include "shell/AppMessageBox.h"
#include "shell/CaptionFrame.h"
#include "shell/FittingLabel.h"
#include "shell/Shell.h"
#include "shell/Twips.h"
#include "shell/WindowRegistry.h"

using lanchou::shell::AppMessageBox;
using lanchou::shell::WindowId;
using lanchou::shell::WindowRegistry;

namespace {

// Pixels of a widget's picture that differ from its background colour.
int inkPixels(const QImage& image, const QColor& background, int x0 = 0, int x1 = -1) {
    // x1 of -1 means up to the last column. Both ends are inclusive, so passing the last column
    // twice counts the ink in that column alone.
    if (x1 < 0) x1 = image.width() - 1;
    int ink = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = x0; x <= x1; ++x) ink += image.pixelColor(x, y) != background;
    return ink;
}

// Counts paint events of one widget.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    // Returns false, so the paint still reaches the widget; the filter only counts.
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++paints;
        return false;
    }
};

}  // namespace

class tst_zhujiemian : public QObject {
    Q_OBJECT

    ScriptedMessageBox box_;
    ScriptedFileDialog dialog_;
    std::optional<FixedClock> clock_;  // the system's clock while empty
    std::optional<ProgramFolderAt> programFiles_;

    // A QPointer, so cleanup and the exit test can see the window being destroyed.
    QPointer<QWidget> window_;
    // Holds the image folder the banner is read from; it must be valid before programFiles_ points
    // at it.
    QTemporaryDir programFolder_;

    // Controls are found by object name: Text n for entries, Label n for captions and results,
    // Command n for buttons.
    QLineEdit* text(int n) const {
        return window_->findChild<QLineEdit*>(QStringLiteral("Text%1").arg(n));
    }
    QLabel* label(int n) const {
        return window_->findChild<QLabel*>(QStringLiteral("Label%1").arg(n));
    }
    QPushButton* command(int n) const {
        return window_->findChild<QPushButton*>(QStringLiteral("Command%1").arg(n));
    }
    // Status panels are looked up inside StatusBar1, so a label of the same name elsewhere cannot
    // match.
    QLabel* panel(int n) const {
        return window_->findChild<QStatusBar*>(QStringLiteral("StatusBar1"))
            ->findChild<QLabel*>(QStringLiteral("Panel%1").arg(n));
    }
    void click(int n) { QTest::mouseClick(command(n), Qt::LeftButton); }

    // Writes the banner file under image in the temporary program folder; the tests store a PNG or
    // other bytes there whatever the file's name.
    void writeBanner(const QByteArray& bytes) {
        QDir(programFolder_.path()).mkpath(QStringLiteral("image"));
        QFile f(programFolder_.filePath(QStringLiteral("image/label.dll")));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    // Returns a solid dark-blue picture of the given pixel size, encoded as PNG in memory.
    QByteArray pngOfSize(int w, int h) {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkBlue);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    // Example A of the calculation, typed in field by field.
    void typeExampleA() {
        // The same entries as example A in the calculator tests, numbered as the Text fields;
        // entry 7 is left empty.
        const QList<QPair<int, const char*>> entries{
            {1, "5000"}, {2, "500"}, {3, "500"},   {4, "300"}, {5, "200"},  {6, "100"},
            {8, "150"},  {9, "250"}, {10, "1000"}, {12, "10"}, {13, "8"},   {14, "4"},
            {15, "1"},   {16, "2"},  {17, "1"},    {18, "2"},  {19, "100"}, {20, "50"},
        };
        // keyClicks types into each field as a user would, so the line edit's own editing rules
        // apply.
        for (const auto& [n, value] : entries) QTest::keyClicks(text(n), QString::fromUtf8(value));
    }

private slots:
    // The shell setup and window registration must happen before any window is shown.
    void initTestCase() {
        lanchou::shell::Shell::setUp();
        lanchou::app::registerAllWindows();
        QVERIFY(programFolder_.isValid());
        programFiles_.emplace(programFolder_.path());
    }

    // The default 490×80 banner is written again before each window opens, because the banner test
    // removes or replaces the file.
    void init() {
        writeBanner(pngOfSize(490, 80));
        box_.clearHistory();
        dialog_.clearHistory();
        clock_.reset();
        window_ = WindowRegistry::instance().show(WindowId::zhujiemian);
        QVERIFY(window_);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
    }

    void cleanup() {
        clock_.reset();
        // Ends every window the way the Exit button does; no event loop runs,
        // so nothing quits.
        WindowRegistry::instance().endProgram();
        QVERIFY(window_.isNull());
    }

    // The window has a fixed outer size of 614×712 pixels. Working days show the read-only default
    // 21.75, entries 1–20 start empty and editable, and results 34–45 start blank.
    void opensFramelessFixedAndReady() {
        QCOMPARE(window_->objectName(), QStringLiteral("zhujiemian"));
        QCOMPARE(window_->size(), QSize(614, 712));
        QVERIFY(window_->windowFlags() & Qt::FramelessWindowHint);
        // Not a tool window: those stay above every other window of the program.
        QCOMPARE(window_->windowType(), Qt::Window);
        QVERIFY(!window_->windowIcon().isNull());
        QCOMPARE(window_->palette().color(QPalette::Window), QColor(Qt::white));

        QCOMPARE(text(21)->text(), QStringLiteral("21.75"));
        QVERIFY(text(21)->isReadOnly());
        for (int n = 1; n <= 20; ++n) {
            QVERIFY(text(n)->text().isEmpty());
            QVERIFY(!text(n)->isReadOnly());
        }
        for (int n = 34; n <= 45; ++n) QVERIFY(label(n)->text().isEmpty());

        // The window opens centred on its screen.
        const QRect screen = window_->screen()->geometry();
        QCOMPARE(window_->geometry().center(), screen.center());
    }

    // Focus starts in the first entry once the window is active.
    void textOneHasFocusAtOpen() {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QCOMPARE(QApplication::focusWidget(), text(1));
    }

    // Each row gives the parent's object name and the geometry in twips, which the layout test
    // converts with twipsRect. Caption is empty where no text is checked.
    void layout_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QRect>("twipsGeometry");
        QTest::addColumn<QString>("caption");

        auto row = [](const char* name, const char* container, int x, int y, int w, int h,
                      const char* caption = "") {
            QTest::newRow(name) << QString::fromUtf8(name) << QString::fromUtf8(container)
                                << QRect(x, y, w, h) << QString::fromUtf8(caption);
        };
        const char* W = "zhujiemian";
        row("Image1", W, 840, 360, 7350, 1200);
        row("Frame1", W, 120, 1680, 4215, 1695, "标准薪资");
        row("Frame2", W, 120, 3480, 4215, 4095, "津贴-奖金-加项");
        row("Frame3", W, 4800, 1680, 4125, 1695, "加班-考勤-减项");
        row("Frame4", W, 4800, 3480, 4215, 4095, "考勤-减项");
        row("Frame5", W, 120, 7680, 4215, 2295, "计算结果");
        row("Command2", W, 4920, 7920, 1815, 495, "计算");
        row("Command3", W, 7200, 7920, 1695, 495, "附加功能");
        row("Command4", W, 4920, 8640, 1815, 495, "保存数据");
        row("Command5", W, 7200, 8640, 1695, 495, "关于");
        row("Command6", W, 4920, 9360, 1815, 495, "清除数据");
        row("Command7", W, 7200, 9340, 1695, 495, "退出");
        row("StatusBar1", W, 0, 10305, 9210, 375);

        row("Label1", "Frame1", 240, 360, 1215, 255, "基本薪资");
        row("Label2", "Frame1", 240, 840, 1215, 255, "应付房补");
        row("Label3", "Frame1", 240, 1320, 1335, 255, "考核岗位津贴");
        row("Text1", "Frame1", 2040, 240, 1935, 375);
        row("Text2", "Frame1", 2040, 720, 1935, 375);
        row("Text3", "Frame1", 2040, 1200, 1935, 390);

        // Frame2 rows are 480 twips apart, and each caption sits 120 twips below the top of its
        // field: the third row has Label6 at 1320 and Text6 at 1200.
        const char* frame2Captions[] = {"职务津贴", "地区津贴", "岗位津贴", "外租津贴",
                                        "住宿津贴", "伙食津贴", "奖金",     "补项"};
        for (int i = 0; i < 8; ++i) {
            const QByteArray l = "Label" + QByteArray::number(4 + i);
            const QByteArray t = "Text" + QByteArray::number(4 + i);
            row(l.constData(), "Frame2", 240, 360 + 480 * i, 1335, 255, frame2Captions[i]);
            row(t.constData(), "Frame2", 2040, 240 + 480 * i, 1935, 375);
        }

        row("Label12", "Frame3", 240, 360, 1215, 255, "平时加班");
        row("Label13", "Frame3", 240, 840, 1095, 255, "周六日加班");
        row("Label14", "Frame3", 240, 1320, 1575, 255, "法定节假日加班");
        // Each Frame3 row has an hours field, an "H" unit label (27–29) and a result label (34–36)
        // to its right.
        for (int i = 0; i < 3; ++i) {
            const QByteArray t = "Text" + QByteArray::number(12 + i);
            const QByteArray u = "Label" + QByteArray::number(27 + i);
            const QByteArray r = "Label" + QByteArray::number(34 + i);
            row(t.constData(), "Frame3", 2040, 240 + 480 * i, 735, 375);
            row(u.constData(), "Frame3", 2880, 360 + 480 * i, 135, 255, "H");
            row(r.constData(), "Frame3", 3120, 360 + 480 * i, 855, 255);
        }

        row("Label15", "Frame4", 240, 360, 1335, 255, "旷工天数");
        row("Label16", "Frame4", 240, 840, 1095, 255, "事假天数");
        row("Label17", "Frame4", 240, 1320, 975, 255, "病假天数");
        row("Label18", "Frame4", 240, 1800, 1335, 255, "迟到早退时数");
        const char* units[] = {"天", "天", "天", "H"};
        // Frame4's first four rows pair a field with a unit label (30–33) and a result label
        // (37–40); Label41, further down, shows the gross.
        for (int i = 0; i < 4; ++i) {
            const QByteArray t = "Text" + QByteArray::number(15 + i);
            const QByteArray u = "Label" + QByteArray::number(30 + i);
            const QByteArray r = "Label" + QByteArray::number(37 + i);
            row(t.constData(), "Frame4", 2040, 240 + 480 * i, 735, 375);
            row(u.constData(), "Frame4", 2880, 360 + 480 * i, 255, 255, units[i]);
            row(r.constData(), "Frame4", 3240, 360 + 480 * i, 735, 255);
        }
        row("Label19", "Frame4", 240, 2280, 1095, 255, "住宿服务费");
        row("Text19", "Frame4", 2040, 2160, 1935, 375);
        row("Label20", "Frame4", 240, 2760, 975, 255, "其他减项");
        row("Text20", "Frame4", 2040, 2640, 1935, 375);
        row("Label22", "Frame4", 240, 3240, 1095, 255, "应付总额");
        row("Label41", "Frame4", 2040, 3120, 1695, 375);
        row("Label21", "Frame4", 240, 3720, 1335, 255, "实际工作天数");
        row("Text21", "Frame4", 1680, 3720, 1215, 270);
        row("Command1", "Frame4", 3120, 3720, 855, 255, "修改");

        // These two captions hold U+E7AC, a private-use character, between their words.
        row("Label23", "Frame5", 240, 360, 1575, 375, "社保\uE7AC代缴");
        row("Label24", "Frame5", 240, 840, 1575, 375, "住房公积金");
        row("Label25", "Frame5", 240, 1320, 1575, 375, "个人所得税");
        row("Label26", "Frame5", 240, 1800, 1575, 375, "实发\uE7AC薪资");
        // Results 42–45 sit beside the four Frame5 captions.
        for (int i = 0; i < 4; ++i) {
            const QByteArray r = "Label" + QByteArray::number(42 + i);
            row(r.constData(), "Frame5", 2040, 360 + 480 * i, 1815, 375);
        }
    }

    // Geometry must equal the twips conversion exactly. Image1 is a label showing the banner, so
    // its text is not compared.
    void layout() {
        QFETCH(QString, name);
        QFETCH(QString, container);
        QFETCH(QRect, twipsGeometry);
        QFETCH(QString, caption);

        auto* w = window_->findChild<QWidget*>(name);
        QVERIFY2(w, qPrintable(name));
        QCOMPARE(w->parentWidget()->objectName(), container);
        QCOMPARE(w->geometry(),
                 lanchou::shell::twipsRect(twipsGeometry.x(), twipsGeometry.y(),
                                           twipsGeometry.width(), twipsGeometry.height()));
        QVERIFY(w->isVisible());
        if (auto* l = qobject_cast<QLabel*>(w)) {
            if (name != "Image1") QCOMPARE(l->text(), caption);
            // Captions and results never take focus; entries and buttons are the tab stops.
            QVERIFY(l->alignment() & Qt::AlignLeft);
            QCOMPARE(l->focusPolicy(), Qt::NoFocus);
        } else if (auto* b = qobject_cast<QPushButton*>(w)) {
            QCOMPARE(b->text(), caption);
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            QCOMPARE(g->title(), caption);
            QCOMPARE(g->focusPolicy(), Qt::NoFocus);
        }
    }

    // The private-use character is kept, not replaced, at position 2 of a five-character caption.
    void privateUseCharacterStaysInCaptions() {
        QCOMPARE(label(23)->text().size(), 5);
        QCOMPARE(label(23)->text().at(2), QChar(0xE7AC));
        QCOMPARE(label(26)->text().at(2), QChar(0xE7AC));
    }

    // The listed captions use 10.5-point 宋体 on white, and the two large Frame5 captions use 15
    // points. Results 34, 40 and 41 are grey in the default font. Social insurance and net pay, 42
    // and 45, are bold red on silver.
    void coloursAndFonts_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("foreground");  // invalid: the default
        QTest::addColumn<double>("songPoints");  // 0: the default font
        QTest::addColumn<bool>("bold");
        const QColor white(0xFF, 0xFF, 0xFF), grey(0xE0, 0xE0, 0xE0), silver(0xC0, 0xC0, 0xC0);
        for (int n : {1, 14, 21, 22, 27, 30, 33})
            QTest::addRow("Label%d", n) << n << white << QColor() << 10.5 << false;
        for (int n : {23, 26})
            QTest::addRow("Label%d", n) << n << white << QColor() << 15.0 << false;
        for (int n : {34, 40, 41})
            QTest::addRow("Label%d", n) << n << grey << QColor() << 0.0 << false;
        for (int n : {42, 45})
            QTest::addRow("Label%d", n) << n << silver << QColor(0xFF, 0, 0) << 10.5 << true;
    }

    void coloursAndFonts() {
        QFETCH(int, n);
        QFETCH(QColor, background);
        QFETCH(QColor, foreground);
        QFETCH(double, songPoints);
        QFETCH(bool, bold);

        QLabel* l = label(n);
        QVERIFY(l->autoFillBackground());
        QCOMPARE(l->palette().color(QPalette::Window), background);
        const QColor defaultText = QApplication::palette().color(QPalette::WindowText);
        QCOMPARE(l->palette().color(QPalette::WindowText),
                 foreground.isValid() ? foreground : defaultText);
        // The requested family is checked by its name, and the family actually resolved must equal
        // Shell::songFamily().
        const QFontInfo info(l->font());
        if (songPoints > 0) {
            QCOMPARE(l->font().family(), QStringLiteral("宋体"));
            QCOMPARE(l->font().pointSizeF(), songPoints);
            QCOMPARE(info.family(), lanchou::shell::Shell::songFamily());
        } else {
            QCOMPARE(l->font(), QApplication::font());
        }
        QCOMPARE(l->font().bold(), bold);
        // Every row also checks that each frame fills its background with white.
        for (int f = 1; f <= 5; ++f) {
            auto* frame = window_->findChild<QGroupBox*>(QStringLiteral("Frame%1").arg(f));
            QVERIFY(frame->autoFillBackground());
            QCOMPARE(frame->palette().color(QPalette::Window), QColor(Qt::white));
        }
    }

    // The longest amounts of each kind of field, drawn into the real field:
    // no ink may reach the last pixel column. Eight characters fit the
    // narrow fields in the default font; a longer text is drawn smaller and
    // carries the whole text as tooltip and accessible name.
    void longestAmountsStayClearOfTheRightEdge_data() {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("drawnSmaller");
        // Results 34–40 hold eight characters; 41–45 hold eleven, a sign or eight digits plus two
        // decimals. Only the two over-long rows expect the text to be drawn smaller.
        for (int n = 34; n <= 40; ++n)
            for (const char* amount : {"11034.48", "-1234.56", "93750000", "88888888"})
                QTest::addRow("Label%d %s", n, amount) << n << QString::fromLatin1(amount) << false;
        for (int n = 41; n <= 45; ++n)
            for (const char* amount : {"93750000.00", "-1234567.89", "88888888.88"})
                QTest::addRow("Label%d %s", n, amount) << n << QString::fromLatin1(amount) << false;
        QTest::newRow("Label37 too long") << 37 << QStringLiteral("1234567890.12") << true;
        QTest::newRow("Label45 too long") << 45 << QStringLiteral("9999999999999.99") << true;
    }

    void longestAmountsStayClearOfTheRightEdge() {
        QFETCH(int, n);
        QFETCH(QString, amount);
        QFETCH(bool, drawnSmaller);
        auto* field = qobject_cast<lanchou::shell::FittingLabel*>(label(n));
        QVERIFY(field);
        field->setText(amount);
        // grab paints the field as it appears on screen, so no ink may fall in the last pixel
        // column.
        const QImage image = field->grab().toImage();
        const QColor background = field->palette().color(QPalette::Window);
        QVERIFY2(inkPixels(image, background) > 20, "the amount is drawn");
        QCOMPARE(inkPixels(image, background, image.width() - 1, image.width() - 1), 0);
        QCOMPARE(field->isShrunk(), drawnSmaller);

        // The accessible name is the full text, whether or not it is drawn smaller.
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(field);
        QCOMPARE(a->text(QAccessible::Name), amount);
        // The help event goes straight to the field, so a tooltip appears only if the field
        // handles it. It is hidden afterwards so it cannot carry into the next row.
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), field->mapToGlobal(QPoint(2, 2)));
        QCoreApplication::sendEvent(field, &help);
        QCOMPARE(QToolTip::isVisible(), drawnSmaller);
        if (drawnSmaller) QCOMPARE(QToolTip::text(), amount);
        QToolTip::hideText();
    }

    // The serif unit "H" in its 9-pixel label keeps all of its ink, and the
    // height of the captions beside it (drawn narrower, not smaller).
    void unitLabelsKeepTheirInk() {
        // Labels 27–29 and 33 are the "H" units.
        for (int n : {27, 28, 29, 33}) {
            auto* unit = qobject_cast<lanchou::shell::FittingLabel*>(label(n));
            QVERIFY(unit);
            const QImage image = unit->grab().toImage();
            QVERIFY(inkPixels(image, Qt::white) > 5);
            QCOMPARE(inkPixels(image, Qt::white, image.width() - 1, image.width() - 1), 0);
            // drawnFont is the font actually used for painting, and it keeps 10.5 points.
            QCOMPARE(unit->drawnFont().pointSizeF(), 10.5);
        }
    }

    // U+E7AC stays in the text but draws exactly as an ideographic space
    // would: a blank one ideograph wide, never a missing-glyph box.
    void privateUseCharacterDrawsAsABlank() {
        // Renders the caption, swaps U+3000 in at the same position, renders again and then
        // restores the text. The two images must match pixel for pixel; the ink count shows they
        // are not two blank pictures.
        for (int n : {23, 26}) {
            QLabel* caption = label(n);
            const QString original = caption->text();
            const QImage shown = caption->grab().toImage();
            caption->setText(original.left(2) + QChar(0x3000) + original.mid(3));
            const QImage blank = caption->grab().toImage();
            caption->setText(original);
            QVERIFY(inkPixels(shown, Qt::white) > 50);
            QCOMPARE(shown, blank);
        }
    }

    // Frames are white inside, with one line through the middle of the caption
    // above every control.
    void framesAreWhiteAndTheirLineClearsTheControls() {
        for (int f = 1; f <= 5; ++f) {
            auto* frame =
                window_->findChild<lanchou::shell::CaptionFrame*>(QStringLiteral("Frame%1").arg(f));
            QVERIFY(frame);
            // Starting from black means any pixel the frame leaves unpainted shows up as not
            // white.
            QImage image(frame->size(), QImage::Format_RGB32);
            image.fill(Qt::black);
            frame->render(&image, {}, {}, QWidget::DrawWindowBackground);
            const int top = frame->lineTop();
            const int below = QFontMetrics(frame->font()).height() + 1;  // the caption
            // The inside leaves out the caption band at the top and a few border pixels on each
            // side.
            const QRect inside(3, below, frame->width() - 7, frame->height() - below - 4);
            int notWhite = 0;
            for (int y = inside.top(); y <= inside.bottom(); ++y)
                for (int x = inside.left(); x <= inside.right(); ++x)
                    notWhite += image.pixelColor(x, y) != QColor(Qt::white);
            QCOMPARE(notWhite, 0);
            // The frame line must be drawn at lineTop near the right edge.
            QVERIFY(image.pixelColor(frame->width() - 2, top) != QColor(Qt::white));
            // Every direct child must start at least two pixels below the line.
            for (QWidget* control : frame->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                QVERIFY2(control->y() > top + 1, qPrintable(control->objectName()));
        }
    }

    // An empty result is silent: empty name, the row's caption as description,
    // never the caption of the frame around it.
    void emptyResultsHaveEmptyNames() {
        // Computes and then clears, so every result field held a value before becoming empty.
        typeExampleA();
        click(2);
        click(6);
        for (int n = 34; n <= 45; ++n) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(label(n));
            QCOMPARE(a->text(QAccessible::Name), QString());
            QVERIFY(!a->text(QAccessible::Description).isEmpty());
        }
        // Label41's description is its row caption, the text of Label22, not Frame4's title.
        QCOMPARE(QAccessible::queryAccessibleInterface(label(41))->text(QAccessible::Description),
                 QStringLiteral("应付总额"));
    }

    // The zero-days message keeps each sentence on a line of its own, so no
    // word (such as 天数) is broken across lines.
    void zeroDaysMessageBreaksOnlyBetweenSentences() {
        // Command1 unlocks the working-days field so that 0 can be typed into it.
        click(1);
        text(21)->clear();
        QTest::keyClicks(text(21), QStringLiteral("0"));
        click(2);
        QCOMPARE(box_.history().size(), 1);
        const QString message = box_.history().first().text;

        // Laid out as the message box lays it out on this screen.
        QMessageBox box(QMessageBox::Warning, QString(), message, QMessageBox::Ok);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // qt_msgbox_label is the object name Qt gives a message box's text label.
        auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        QVERIFY(label);
        QTextOption option;
        option.setWrapMode(label->wordWrap() ? QTextOption::WrapAtWordBoundaryOrAnywhere
                                             : QTextOption::ManualWrap);
        QStringList lines;
        // Explicit line breaks are split first, and each part is then wrapped on its own.
        for (const QString& paragraph : label->text().split(QLatin1Char('\n'))) {
            QTextLayout part(paragraph, label->font());
            part.setTextOption(option);
            part.beginLayout();
            for (QTextLine line = part.createLine(); line.isValid(); line = part.createLine())
                line.setLineWidth(label->contentsRect().width());
            part.endLayout();
            for (int i = 0; i < part.lineCount(); ++i)
                lines << paragraph.mid(part.lineAt(i).textStart(), part.lineAt(i).textLength());
        }
        // At least two lines shows that several sentences are present, and each line must end at a
        // full stop 。.
        QVERIFY(lines.size() >= 2);
        for (const QString& line : lines)
            QVERIFY2(line.trimmed().endsWith(QStringLiteral("。")),
                     qPrintable(lines.join(QLatin1Char('|'))));
    }

    // Example A's figures, read back from the result labels after typing and computing.
    void exampleTypedThroughTheFields() {
        // Unlocking first shows the calculation locks the working days again.
        click(1);
        typeExampleA();
        click(2);

        const QList<QPair<int, const char*>> expected{
            {34, "517.24"}, {35, "551.72"}, {36, "413.79"}, {37, "275.86"},
            {38, "551.72"}, {39, "82.76"},  {40, "68.97"},  {41, "8353.44"},
            {42, "480.00"}, {43, "300.00"}, {44, "531.02"}, {45, "7042.42"},
        };
        for (const auto& [n, shown] : expected)
            QCOMPARE(label(n)->text(), QString::fromUtf8(shown));
        // Computing locks Text21 again, even though Command1 had unlocked it.
        QVERIFY(text(21)->isReadOnly());
        QCOMPARE(text(1)->text(), QStringLiteral("5000"));
        QCOMPARE(box_.history().size(), 0);
    }

    void clearKeepsWorkingDaysAndItsLock() {
        click(1);
        QVERIFY(!text(21)->isReadOnly());
        // selectAll makes typing 20 replace the default value.
        text(21)->selectAll();
        QTest::keyClicks(text(21), QStringLiteral("20"));
        QCOMPARE(text(21)->text(), QStringLiteral("20"));
        for (int n = 1; n <= 20; ++n) QTest::keyClicks(text(n), QString::number(n));
        // Results are set directly so that clearing has something to remove.
        for (int n = 34; n <= 45; ++n) label(n)->setText(QStringLiteral("1.00"));

        // Clearing asks nothing and leaves both the value and the lock of Text21 alone.
        click(6);
        for (int n = 1; n <= 20; ++n) QCOMPARE(text(n)->text(), QString());
        for (int n = 34; n <= 45; ++n) QCOMPARE(label(n)->text(), QString());
        QCOMPARE(text(21)->text(), QStringLiteral("20"));
        QVERIFY(!text(21)->isReadOnly());
        QCOMPARE(box_.history().size(), 0);

        // Cleared entries read as 0; the calculation locks the field again.
        click(2);
        for (int n = 34; n <= 45; ++n)
            QCOMPARE(label(n)->text(), n == 44 ? QStringLiteral("0") : QStringLiteral("0.00"));
        QVERIFY(text(21)->isReadOnly());
        // A read-only field ignores typing.
        QTest::keyClicks(text(21), QStringLiteral("9"));
        QCOMPARE(text(21)->text(), QStringLiteral("20"));
    }

    void clearWhileLockedKeepsTheLock() {
        click(6);
        QVERIFY(text(21)->isReadOnly());
        QCOMPARE(text(21)->text(), QStringLiteral("21.75"));
    }

    // Twenty-eight tabs: Text2 to Text21 (read-only Text21 included), then Command1 to Command7,
    // then back to Text1.
    void tabVisitsFieldsThenButtonsAndWraps() {
        window_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window_));
        QStringList expected;
        for (int n = 2; n <= 21; ++n) expected << QStringLiteral("Text%1").arg(n);
        for (int n = 1; n <= 7; ++n) expected << QStringLiteral("Command%1").arg(n);
        expected << QStringLiteral("Text1");
        QCOMPARE(QApplication::focusWidget(), text(1));
        QStringList visited;
        for (int i = 0; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited, expected);
    }

    // Each row expects year年month月day日, two spaces, then 24-hour time, with every part
    // zero-padded.
    void clock_data() {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("shown");
        QTest::newRow("morning") << QDateTime(QDate(2009, 3, 7), QTime(8, 5, 9))
                                 << QStringLiteral("2009年03月07日  08:05:09");
        QTest::newRow("afternoon in 24-hour form")
            << QDateTime(QDate(2026, 12, 31), QTime(14, 3, 7))
            << QStringLiteral("2026年12月31日  14:03:07");
        QTest::newRow("midnight") << QDateTime(QDate(2027, 1, 1), QTime(0, 0, 0))
                                  << QStringLiteral("2027年01月01日  00:00:00");
    }

    // Timer1 ticks every 60 ms. Once clock_ is set, the next tick shows the fixed time, which is
    // waited for for up to a second.
    void clock() {
        QFETCH(QDateTime, now);
        QFETCH(QString, shown);
        auto* timer = window_->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 60);
        clock_.emplace(now);
        QTRY_COMPARE_WITH_TIMEOUT(panel(3)->text(), shown, 1000);
    }

    // Panel widths are given in twips, and the middle panel must carry the home-page host and
    // chat-group constants.
    void statusBarPanels() {
        QCOMPARE(panel(1)->text(), QStringLiteral("*欢迎使用岚筹*"));
        QCOMPARE(panel(1)->width(), lanchou::shell::twips(1800));
        QCOMPARE(panel(3)->width(), lanchou::shell::twips(2400));
        QVERIFY(panel(2)->text().contains(QString::fromUtf8(lanchou::shell::kHomePageHost)));
        QVERIFY(panel(2)->text().contains(QString::fromUtf8(lanchou::shell::kChatGroupNumber)));
        QVERIFY(panel(1)->x() < panel(2)->x());
        QVERIFY(panel(2)->x() < panel(3)->x());
        // The whole clock panel lies inside the window.
        QVERIFY(panel(3)->mapTo(window_, QPoint(panel(3)->width(), 0)).x() <= window_->width());
        // The clock text fits its panel.
        clock_.emplace(QDateTime(QDate(2028, 12, 28), QTime(20, 48, 58)));
        QTRY_COMPARE(panel(3)->text(), QStringLiteral("2028年12月28日  20:48:58"));
        QVERIFY(panel(3)->fontMetrics().horizontalAdvance(panel(3)->text()) <=
                panel(3)->contentsRect().width());
    }

    // With the clock fixed every tick produces the same text, and a tick must repaint the panel
    // only when its text changed.
    void clockRepaintsOnlyWhenItsTextChanges() {
        PaintCounter counter;
        panel(3)->installEventFilter(&counter);
        clock_.emplace(QDateTime(QDate(2026, 5, 1), QTime(9, 0, 0)));
        QTRY_COMPARE(panel(3)->text(), QStringLiteral("2026年05月01日  09:00:00"));
        QTRY_VERIFY(counter.paints > 0);

        // Several ticks with the same second: nothing to draw.
        QTest::qWait(50);
        // Counting restarts after 50 ms so a repaint still queued for the new text is not counted.
        // The 400 ms wait then spans about six 60 ms ticks.
        counter.paints = 0;
        QTest::qWait(400);
        QCOMPARE(counter.paints, 0);
        panel(3)->removeEventFilter(&counter);
    }

    // Each row names the entry, the text typed into it and the caption the message must contain.
    void cannotCompute_data() {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("caption");
        QTest::newRow("working days 0")
            << 21 << QStringLiteral("0") << QStringLiteral("实际工作天数");
        QTest::newRow("working days emptied") << 21 << QString() << QStringLiteral("实际工作天数");
        QTest::newRow("basic salary beyond doubles")
            << 1 << QStringLiteral("1e999") << QStringLiteral("基本薪资");
    }

    void cannotCompute() {
        QFETCH(int, entry);
        QFETCH(QString, typed);
        QFETCH(QString, caption);

        // Earlier results and entries that must survive the failed press.
        for (int n = 34; n <= 45; ++n) label(n)->setText(QStringLiteral("12.34"));
        QTest::keyClicks(text(2), QStringLiteral("500"));
        // Command1 unlocks Text21, so every row can type into its entry, the working-days rows
        // included.
        click(1);
        text(entry)->clear();
        QTest::keyClicks(text(entry), typed);

        // The scripted box answers Ok without showing a dialog.
        box_.setNextAnswer(AppMessageBox::Ok);
        click(2);

        QCOMPARE(box_.history().size(), 1);
        const ScriptedMessageBox::Record& box = box_.history().first();
        QVERIFY2(box.text.contains(caption), qPrintable(box.text));
        QCOMPARE(box.icon, AppMessageBox::Icon::Exclamation);
        QCOMPARE(box.buttons, AppMessageBox::Buttons::Ok);
        // A refused calculation leaves earlier results and all entries untouched.
        for (int n = 34; n <= 45; ++n) QCOMPARE(label(n)->text(), QStringLiteral("12.34"));
        QCOMPARE(text(entry)->text(), typed);
        QCOMPARE(text(2)->text(), QStringLiteral("500"));
        // Left unlocked, so the entry can be put right straight away.
        QVERIFY(!text(21)->isReadOnly());
        // Focus moves to the entry the message named.
        QCOMPARE(window_->focusWidget(), text(entry));
    }

    // Without Command1 the field stays locked through the refused calculation.
    void failedCalculationLeavesALockedFieldLocked() {
        QTest::keyClicks(text(1), QStringLiteral("1e999"));
        click(2);
        QCOMPARE(box_.history().size(), 1);
        QVERIFY(text(21)->isReadOnly());
        QCOMPARE(text(21)->text(), QStringLiteral("21.75"));
    }

    // Entries are named by the caption of their row, so Text14 carries its long caption.
    void accessibleNamesAndTexts() {
        QAccessibleInterface* entry = QAccessible::queryAccessibleInterface(text(1));
        QVERIFY(entry);
        QCOMPARE(entry->role(), QAccessible::EditableText);
        QCOMPARE(entry->text(QAccessible::Name), QStringLiteral("基本薪资"));
        QCOMPARE(QAccessible::queryAccessibleInterface(text(21))->text(QAccessible::Name),
                 QStringLiteral("实际工作天数"));
        QCOMPARE(QAccessible::queryAccessibleInterface(text(14))->text(QAccessible::Name),
                 QStringLiteral("法定节假日加班"));

        QAccessibleInterface* button = QAccessible::queryAccessibleInterface(command(2));
        QCOMPARE(button->role(), QAccessible::Button);
        QCOMPARE(button->text(QAccessible::Name), QStringLiteral("计算"));

        QAccessibleInterface* caption = QAccessible::queryAccessibleInterface(label(22));
        QCOMPARE(caption->role(), QAccessible::StaticText);
        QCOMPARE(caption->text(QAccessible::Name), QStringLiteral("应付总额"));

        // After a calculation, a result's name is its value and its description is its caption.
        typeExampleA();
        click(2);
        QAccessibleInterface* result = QAccessible::queryAccessibleInterface(label(41));
        QCOMPARE(result->text(QAccessible::Name), QStringLiteral("8353.44"));
        QCOMPARE(result->text(QAccessible::Description), QStringLiteral("应付总额"));

        // The caption comes before its value when the frame is read out.
        QAccessibleInterface* frame = QAccessible::queryAccessibleInterface(label(41)->parent());
        QVERIFY(frame->indexOfChild(caption) < frame->indexOfChild(result));
    }

    // An invalid size means no picture is expected.
    void banner_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QSize>("shown");  // invalid: no banner
        QTest::newRow("PNG despite the name") << pngOfSize(490, 80) << QSize(490, 80);
        QTest::newRow("larger, drawn at its own size") << pngOfSize(800, 200) << QSize(800, 200);
        // The length is given explicitly because the bytes contain a NUL, where a plain C-string
        // constructor would stop.
        QTest::newRow("not a picture")
            << QByteArray("MZ\x90\0 not a picture", sizeof("MZ\x90\0 not a picture") - 1)
            << QSize();
        QTest::newRow("missing") << QByteArray() << QSize();
    }

    void banner() {
        QFETCH(QByteArray, bytes);
        QFETCH(QSize, shown);
        // The window opened by init is ended and a new one is shown after the file changes, so the
        // new window reads the new file.
        WindowRegistry::instance().endProgram();
        QFile::remove(programFolder_.filePath(QStringLiteral("image/label.dll")));
        // An empty row leaves the file missing.
        if (!bytes.isEmpty()) writeBanner(bytes);

        window_ = WindowRegistry::instance().show(WindowId::zhujiemian);
        QVERIFY(QTest::qWaitForWindowExposed(window_));
        auto* image = window_->findChild<QLabel*>(QStringLiteral("Image1"));
        // The label keeps its twip geometry whatever the picture size. A larger picture is drawn
        // unscaled from the top-left corner, not fitted to the label.
        QCOMPARE(image->geometry(), lanchou::shell::twipsRect(840, 360, 7350, 1200));
        if (shown.isValid())
            QCOMPARE(image->pixmap().size(), shown);
        else
            QVERIFY(image->pixmap().isNull());
        if (shown.isValid()) {
            QVERIFY(!image->hasScaledContents());
            QCOMPARE(image->alignment(), Qt::AlignLeft | Qt::AlignTop);
        }
    }

    // Command3 opens fujia and Command5 opens frmAbout; each row gives the class name used to
    // count top-level widgets.
    void otherWindowsOpenOnce_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("id");
        QTest::addColumn<QByteArray>("className");
        QTest::newRow("extras") << 3 << int(WindowId::fujia)
                                << QByteArray("lanchou::startup::fujia");
        QTest::newRow("about") << 5 << int(WindowId::frmAbout)
                               << QByteArray("lanchou::startup::frmAbout");
    }

    void otherWindowsOpenOnce() {
        QFETCH(int, button);
        QFETCH(int, id);
        QFETCH(QByteArray, className);
        // Pressing twice must not create a second window.
        click(button);
        click(button);
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (className == w->metaObject()->className()) ++count;
        QCOMPARE(count, 1);
        QWidget* other = WindowRegistry::instance().window(WindowId(id));
        QVERIFY(other && other->isVisible());
        // The other window is a top-level window with no parent, and the main window stays open.
        QVERIFY(!other->parentWidget());
        QVERIFY(window_->isVisible());
    }

    // When No is answered, the Yes/No/Cancel question has been asked and no file dialog opens.
    void saveAsksFirst() {
        box_.setNextAnswer(AppMessageBox::No);
        click(4);
        QCOMPARE(box_.history().size(), 1);
        QCOMPARE(box_.history().first().buttons, AppMessageBox::Buttons::YesNoCancel);
        QCOMPARE(dialog_.history().size(), 0);
    }

    // Only Exit ends the program: a close request from the window system
    // (Alt+F4) keeps the window and what was typed into it.
    void windowSystemCloseKeepsTheWindow() {
        QTest::keyClicks(text(1), QStringLiteral("5000"));
        QCloseEvent close;
        // Marking the close event spontaneous makes it look as if it came from the window system
        // rather than from close().
        QSpontaneKeyEvent::setSpontaneous(&close);
        QCoreApplication::sendEvent(window_->windowHandle(), &close);
        // Pending deferred deletions run now, so a window scheduled for deletion would already be
        // gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!window_.isNull());
        QVERIFY(window_->isVisible());
        // The registry still hands back the same window.
        QCOMPARE(WindowRegistry::instance().window(WindowId::zhujiemian), window_.data());
        QCOMPARE(text(1)->text(), QStringLiteral("5000"));
    }

    void exitEndsEveryWindow() {
        click(3);
        // Command3 has opened the extras window and the converter is shown through the registry,
        // so Exit has two other windows to end.
        QPointer<QWidget> extras = WindowRegistry::instance().window(WindowId::fujia);
        QPointer<QWidget> converter = WindowRegistry::instance().show(WindowId::hueilv);
        QVERIFY(extras && converter);
        click(7);
        // QTRY_VERIFY waits because ending the windows may pass through the event loop.
        QTRY_VERIFY(window_.isNull());
        QVERIFY(extras.isNull());
        QVERIFY(converter.isNull());
        // The converter's closing question is not asked.
        QCOMPARE(box_.history().size(), 0);
    }
};

// QTEST_MAIN builds the application and runs every private slot; the moc include is needed because
// the Q_OBJECT class is defined in this file.
QTEST_MAIN(tst_zhujiemian)
#include "tst_zhujiemian.moc"
